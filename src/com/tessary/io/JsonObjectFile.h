#pragma once
// The reading the run files share (playthroughs, roads): a file's text and
// the JSON object in it. Every fault is a ScriptError "<label>: <what>",
// the label naming the kind and the file ("Road roads/whole.json").

#include "runtime/Dynamic.h"

#include <string>

namespace com::tessary::io {

class JsonObjectFile {
public:
    JsonObjectFile() = delete;

    [[noreturn]] static void refuse(const std::string& label, const std::string& what);
    // "no such file", or "cannot be read: " and the reader's message.
    static std::string readText(const std::string& path, const std::string& label);
    // The parser's message, or "not a JSON object".
    static rt::RecordPtr parseObject(const std::string& text, const std::string& label);
};

}  // namespace com::tessary::io
