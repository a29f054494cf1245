/*
 * Loads a file's text and parses it into a record, sending faults through refuse, which throws and
 * so ends the calling method too.
 */
#include "com/tessary/io/JsonObjectFile.h"

#include "framework/system/FileSystem.h"
#include "framework/utils/Json.h"
#include "runtime/Record.h"
#include "runtime/ScriptError.h"

#include <filesystem>

namespace com::tessary::io {

void JsonObjectFile::refuse(const std::string& label, const std::string& what) { throw rt::ScriptError(label + ": " + what); }

std::string JsonObjectFile::readText(const std::string& path, const std::string& label) {
    // With an error code the lookup does not throw: a directory or a failed lookup is refused like
    // a missing file.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) refuse(label, "no such file");
    try {
        return fw::FileSystem::readText(path);
    } catch (const rt::ScriptError& e) {
        refuse(label, "cannot be read: " + e.message());
    }
}

rt::RecordPtr JsonObjectFile::parseObject(const std::string& text, const std::string& label) {
    rt::Dynamic parsed;
    try {
        parsed = fw::Json::parse(text);
    } catch (const rt::ScriptError& e) {
        refuse(label, e.message());
    }
    // Valid JSON is not enough: [1, 2] parses but is no Record.
    auto root = parsed.as<rt::Record>();
    if (!root) refuse(label, "not a JSON object");
    return root;
}

}  // namespace com::tessary::io
