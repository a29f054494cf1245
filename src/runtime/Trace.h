#pragma once
// Tracing: a message with the position of its source, through one
// replaceable function (release mode swaps in a function that drops it).

#include "runtime/Dynamic.h"

#include <functional>
#include <string>
#include <vector>

namespace rt {

struct PosInfos {
    std::string fileName;  // the source file's name without folder or extension
    int lineNumber = 0;
    std::string className;
    std::string methodName;
};

// A position made of literals, for paths that trace only when something
// fails: it costs nothing until it is turned into a PosInfos.
struct PosRef {
    const char* fileName = "";
    int lineNumber = 0;
    const char* className = "";
    const char* methodName = "";
    PosInfos infos() const {
        const auto text = [](const char* s) { return std::string(s ? s : ""); };
        return PosInfos{text(fileName), lineNumber, text(className), text(methodName)};
    }
};

using TraceFunction = std::function<void(const Dynamic& value, const PosInfos& pos)>;

void trace(const Dynamic& value, const PosInfos& pos);
// The function in use; the default prints "file:line: text" on stdout.
const TraceFunction& traceFunction();
void setTraceFunction(TraceFunction fn);
void defaultTrace(const Dynamic& value, const PosInfos& pos);

// "src/com/tessary/Engine.cpp" -> "Engine"
std::string fileStem(const char* path);

// Captures every trace while it lives, then puts the old function back.
class TraceCapture {
public:
    struct Line {
        std::string text;
        PosInfos pos;
    };
    TraceCapture();
    ~TraceCapture();
    TraceCapture(const TraceCapture&) = delete;
    TraceCapture& operator=(const TraceCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    std::vector<std::string> texts() const;
    void clear() { lines_.clear(); }

private:
    TraceFunction old_;
    std::vector<Line> lines_;
};

}  // namespace rt

// Traces from inside a method of the named class.
#define RT_TRACE(className, value) ::rt::trace((value), ::rt::PosInfos{::rt::fileStem(__FILE__), __LINE__, (className), __func__})
