/*
 * Sends traced values through one process-wide function, which current() holds from first use. A
 * TraceCapture saves that function, installs its own recorder and restores the saved one when
 * destroyed, so overlapping captures must end in reverse order.
 */
#include "runtime/Trace.h"

#include <cstdio>
#include <cstring>

namespace rt {

namespace {
TraceFunction& current() {
    static TraceFunction fn = &defaultTrace;
    return fn;
}
}  // namespace

void defaultTrace(const Dynamic& value, const PosInfos& pos) {
    std::string text = value.toString();
    std::printf("%s:%d: %s\n", pos.fileName.c_str(), pos.lineNumber, text.c_str());
    std::fflush(stdout);
}

void trace(const Dynamic& value, const PosInfos& pos) {
    const TraceFunction& fn = current();
    // An empty function silences tracing; calling it would throw.
    if (fn) fn(value, pos);
}

const TraceFunction& traceFunction() {
    return current();
}

void setTraceFunction(TraceFunction fn) {
    current() = std::move(fn);
}

std::string fileStem(const char* path) {
    const char* slash = std::strrchr(path, '/');
    std::string name = slash ? slash + 1 : path;
    auto dot = name.rfind('.');
    // Only the last extension goes: "a/b.test.cpp" gives "b.test".
    return dot == std::string::npos ? name : name.substr(0, dot);
}

TraceCapture::TraceCapture() : old_(traceFunction()) {
    // The recorder holds `this`, so the capture must stay at its address. The text is made at
    // once, whatever later happens to the value.
    setTraceFunction([this](const Dynamic& value, const PosInfos& pos) { lines_.push_back({value.toString(), pos}); });
}

TraceCapture::~TraceCapture() {
    setTraceFunction(std::move(old_));
}

std::vector<std::string> TraceCapture::texts() const {
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const Line& l : lines_) out.push_back(l.text);
    return out;
}

}  // namespace rt
