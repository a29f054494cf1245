/*
 * Turns JSON text into dynamic values and back, with one nesting limit for both directions.
 * Parsing first scans the brackets, then lets the parser send events to Builder, which assembles
 * the tree on a stack of open containers. Writing recurses through the value into an ordered JSON
 * tree, which keeps fields in their order, and dumps that. Failures found by the depth checks or
 * the parser are raised as ScriptError.
 */
#include "framework/utils/Json.h"

#include "runtime/Array.h"
#include "runtime/Map.h"
#include "runtime/Record.h"
#include "runtime/ScriptError.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

namespace fw {

namespace {

using nlohmann::json;

// Receives parser events in text order. The top of stack_ is the innermost open container, and
// put() is where each value finds its parent. Returning false from an event stops the parse.
class Builder : public json::json_sax_t {
public:
    rt::Dynamic result;
    std::string error;

    bool null() override { return put(rt::Dynamic()); }
    bool boolean(bool v) override { return put(rt::Dynamic(v)); }
    // The parser sends negative whole numbers here and the others to number_unsigned.
    bool number_integer(json::number_integer_t v) override {
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
            return put(rt::Dynamic(static_cast<std::int32_t>(v)));
        return put(rt::Dynamic(static_cast<double>(v)));
    }
    bool number_unsigned(json::number_unsigned_t v) override {
        // 2147483647 stays Int and 2147483648 becomes Float; beyond 2^53 a double may round the
        // number.
        if (v <= static_cast<json::number_unsigned_t>(std::numeric_limits<std::int32_t>::max()))
            return put(rt::Dynamic(static_cast<std::int32_t>(v)));
        return put(rt::Dynamic(static_cast<double>(v)));
    }
    bool number_float(json::number_float_t v, const json::string_t&) override { return put(rt::Dynamic(static_cast<double>(v))); }
    bool string(json::string_t& v) override { return put(rt::Dynamic(v)); }
    bool binary(json::binary_t&) override { return false; }
    bool start_object(std::size_t) override {
        auto rec = rt::Record::make();
        // Attached to the parent before its own frame is pushed; the other way round, put() would
        // store the record inside itself. Parent and frame hold the same record, so fields added
        // later show in both.
        bool ok = put(rt::Dynamic(rec));
        stack_.push_back({rt::Dynamic(rec), {}});
        return ok;
    }
    bool key(json::string_t& k) override {
        // Held until the value's event arrives, when put() uses it as the field name. A nested
        // object has its own frame, so its keys leave this one intact.
        stack_.back().key = k;
        return true;
    }
    bool end_object() override {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        auto arr = rt::Array::make();
        bool ok = put(rt::Dynamic(arr));
        stack_.push_back({rt::Dynamic(arr), {}});
        return ok;
    }
    bool end_array() override {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        // Keeps the parser's message for parse() to put in the error it raises.
        error = ex.what();
        return false;
    }

private:
    struct Frame {
        rt::Dynamic container;
        std::string key;
    };
    bool put(rt::Dynamic v) {
        // No open container means this is the root value, whether a plain value or the outermost
        // container.
        if (stack_.empty()) {
            result = std::move(v);
            return true;
        }
        Frame& top = stack_.back();
        if (auto rec = top.container.as<rt::Record>()) {
            rec->setField(top.key, std::move(v));
        } else {
            top.container.asArray()->push(std::move(v));
        }
        return true;
    }
    std::vector<Frame> stack_;
};

using ojson = nlohmann::ordered_json;

// Depth counts the containers around v, 0 for the root. With a limit of 512, the container at
// depth 511 is written and one at 512 raises the error, which also ends the recursion for a record
// that contains itself.
ojson toJson(const rt::Dynamic& v, int depth) {
    // A container at `depth` opens bracket level depth + 1: no deeper than parse reads.
    auto open = [depth] {
        if (depth >= Json::MAX_DEPTH) throw rt::ScriptError("JSON: value " + Json::depthError());
    };
    switch (v.kind()) {
    case rt::Dynamic::Kind::Null: return nullptr;
    case rt::Dynamic::Kind::Bool: return v.boolValue();
    case rt::Dynamic::Kind::Int: return v.intValue();
    case rt::Dynamic::Kind::Float: {
        double d = v.floatValue();
        // JSON has no NaN or infinity, so these are written as null and read back as null.
        if (!std::isfinite(d)) return nullptr;
        return d;
    }
    case rt::Dynamic::Kind::String: return v.stringValue();
    case rt::Dynamic::Kind::Array: {
        open();
        ojson out = ojson::array();
        for (const auto& e : v.asArray()->items()) out.push_back(toJson(e, depth + 1));
        return out;
    }
    case rt::Dynamic::Kind::Record: {
        open();
        ojson out = ojson::object();
        for (const auto& [k, e] : v.as<rt::Record>()->entries()) out[k] = toJson(e, depth + 1);
        return out;
    }
    case rt::Dynamic::Kind::Map: {
        open();
        ojson out = ojson::object();
        auto m = v.asMap();
        // Keys become text, so an Int key 5 is written as "5"; keys with equal text share one
        // entry and the later value stays.
        for (const auto& k : m->keys()) out[k.toString()] = toJson(m->get(k), depth + 1);
        return out;
    }
    default: return v.toString();
    }
}

}  // namespace

// Counts open brackets without checking that they match. "[[1]]" reaches depth 2, so it passes a
// limit of 2 and exceeds a limit of 1.
bool Json::nestedDeeperThan(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the character after a backslash, so an escaped quote does not end the string
            // and expose the brackets after it.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

std::string Json::depthError(int limit) {
    return "nested deeper than " + std::to_string(limit) + " levels";
}

rt::Dynamic Json::parse(const std::string& text) {
    if (nestedDeeperThan(text, MAX_DEPTH)) throw rt::ScriptError("Invalid JSON: " + depthError());
    Builder b;
    bool ok = json::sax_parse(text, &b);
    // The fallback text covers a parse stopped by an event that left no message.
    if (!ok) throw rt::ScriptError("Invalid JSON: " + (b.error.empty() ? std::string("parse error") : b.error));
    return b.result;
}

std::string Json::stringify(const rt::Dynamic& value) {
    return toJson(value, 0).dump();
}

}  // namespace fw
