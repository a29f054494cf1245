/*
 * Writes a record as one JSON document and reads it back. Null, booleans and strings stand for
 * themselves; other values are objects whose "t" tag names their kind. Containers and class
 * objects get an id where they first appear and a ref afterwards, so shared and cyclic values can
 * be rebuilt. The encoder walks with its own stack while the decoder recurses, and the two must
 * agree on tags and on how depth is counted. A load that fails part way frees what it had built
 * before the error goes on.
 */
#include "framework/storage/SharedObjectCodec.h"

#include "framework/utils/Json.h"

#include "runtime/Array.h"
#include "runtime/ClassInfo.h"
#include "runtime/ClassRegistry.h"
#include "runtime/EnumValue.h"
#include "runtime/Map.h"
#include "runtime/ScriptError.h"
#include "runtime/ValueRelease.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

namespace fw {

namespace {

using json = nlohmann::ordered_json;
// Written by encode and demanded by decodeDocument, so changing this or the version makes files
// already stored fail to load.
constexpr const char* kFormat = "bramblekeep-shared-object";
constexpr int kVersion = 1;

// Raises the error type that SharedObject::getLocal catches to open the object empty; noreturn
// lets functions that return a value end with this call.
[[noreturn]] void malformed(const std::string& why) {
    throw rt::ScriptError("Malformed shared object: " + why);
}

// Writes the document's text straight from the values, walking them with a
// list of pending steps instead of recursion: a value nested as deep as the
// limit needs no deep stack in any build, sanitized ones included.
class Encoder {
public:
    // Appends `v`, which sits inside `depth` containers; at most MAX_DEPTH nest.
    void value(const rt::Dynamic& v, int depth) {
        pending_.push_back(Step{v, depth, {}});
        while (!pending_.empty()) {
            // Taken out before it is run, since write may push to pending_ and move its elements.
            Step step = std::move(pending_.back());
            pending_.pop_back();
            if (step.depth < 0)
                out_ += step.text;
            else
                write(step.value, step.depth);
        }
    }
    void text(const std::string& t) { out_ += t; }
    std::string& out() { return out_; }

private:
    struct Step {
        rt::Dynamic value;
        int depth;  // -1: `text` is written as it is
        std::string text;
    };

    static std::string quoted(const std::string& s) { return json(s).dump(); }

    // Steps run last pushed first: the parts of one value are pushed in reverse.
    class Parts {
    public:
        void text(std::string t) { parts_.push_back(Step{rt::Dynamic(), -1, std::move(t)}); }
        void value(const rt::Dynamic& v, int depth) { parts_.push_back(Step{v, depth, {}}); }
        // Parts are gathered in reading order and turned round here. For a list of 1 and 2, the
        // opening text ends on top of pending_, and whatever the first item expands to is written
        // before the comma.
        void moveTo(std::vector<Step>& pending) {
            for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) pending.push_back(std::move(*it));
        }

    private:
        std::vector<Step> parts_;
    };

    void write(const rt::Dynamic& v, int depth) {
        using K = rt::Dynamic::Kind;
        // Values of the top record have depth 0, so containers may sit at depths 0 to MAX_DEPTH -
        // 1; the decoder applies the same limit.
        if (depth >= fw::Json::MAX_DEPTH && v.isObject()) throw rt::ScriptError("Shared object value " + fw::Json::depthError());
        switch (v.kind()) {
        case K::Null: out_ += "null"; return;
        case K::Bool: out_ += v.boolValue() ? "true" : "false"; return;
        case K::String: out_ += quoted(v.stringValue()); return;
        // The tag keeps the kind: the integer 3 becomes {"t":"int","v":3} and the float 3 becomes
        // {"t":"float","v":3.0}. The decoder refuses a bare number as untagged.
        case K::Int: out_ += R"({"t":"int","v":)" + json(v.intValue()).dump() + "}"; return;
        case K::Float: {
            double d = v.floatValue();
            // JSON has no NaN or infinity and the library would write null for them, so they go
            // out as strings.
            std::string number = std::isnan(d) ? R"("NaN")" : std::isinf(d) ? (d > 0 ? R"("Infinity")" : R"("-Infinity")") : json(d).dump();
            out_ += R"({"t":"float","v":)" + number + "}";
            return;
        }
        // An enum value gets no id, so one that is used twice is written out twice.
        case K::Enum: {
            auto e = v.as<rt::EnumValue>();
            Parts parts;
            parts.text(R"({"t":"enum","e":)" + quoted(e->enumInfo().fullName) + R"(,"c":)" + quoted(e->constructorName()) + R"(,"p":[)");
            list(parts, e->params(), depth);
            parts.text("]}");
            parts.moveTo(pending_);
            return;
        }
        case K::Array:
        case K::Map:
        case K::Record:
        case K::Object: reference(v, depth); return;
        // A kind without a form in the file becomes null, so it does not stop the rest from being
        // stored.
        default: out_ += "null"; return;
        }
    }

    static void list(Parts& parts, const std::vector<rt::Dynamic>& items, int depth) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0) parts.text(",");
            parts.value(items[i], depth + 1);
        }
    }

    // The first visit gives the object an id before its contents are written, so a cycle ends in a
    // ref: a list holding itself becomes {"t":"list","id":0,"v":[{"t":"ref","id":0}]}. Contents
    // are written depth first, so a definition precedes its refs in the text.
    void reference(const rt::Dynamic& v, int depth) {
        const rt::Object* key = v.identity();
        auto it = ids_.find(key);
        if (it != ids_.end()) {
            out_ += R"({"t":"ref","id":)" + std::to_string(it->second) + "}";
            return;
        }
        // The id is entered in the cases below rather than here, because an object without a class
        // is written as null and must not be referred to later.
        const std::string id = std::to_string(ids_.size());
        const int number = static_cast<int>(ids_.size());
        Parts parts;
        using K = rt::Dynamic::Kind;
        switch (v.kind()) {
        case K::Array: {
            ids_[key] = number;
            parts.text(R"({"t":"list","id":)" + id + R"(,"v":[)");
            list(parts, v.asArray()->items(), depth);
            parts.text("]}");
            break;
        }
        case K::Map: {
            ids_[key] = number;
            auto m = v.asMap();
            const char* kind = m->keyKind() == rt::Map::KeyKind::String ? "smap" : m->keyKind() == rt::Map::KeyKind::Int ? "imap" : "omap";
            // Keys and values go out as two lists, since the keys of a JSON object could only be
            // strings. The values are looked up in the order of this list, so that equal indexes
            // belong together.
            const std::vector<rt::Dynamic> keys = m->keys();
            std::vector<rt::Dynamic> values;
            values.reserve(keys.size());
            for (const auto& k : keys) values.push_back(m->get(k));
            parts.text(std::string(R"({"t":")") + kind + R"(","id":)" + id + R"(,"k":[)");
            list(parts, keys, depth);
            parts.text(R"(],"v":[)");
            list(parts, values, depth);
            parts.text("]}");
            break;
        }
        case K::Record: {
            ids_[key] = number;
            parts.text(R"({"t":"rec","id":)" + id + R"(,"f":[)");
            bool first = true;
            for (const auto& [name, field] : v.as<rt::Record>()->entries()) fieldPart(parts, first, name, field, depth);
            parts.text("]}");
            break;
        }
        default: {
            const rt::ObjectPtr& o = v.objectValue();
            const rt::ClassInfo* info = o->getClass();
            if (!info) {  // no class to rebuild it from
                out_ += "null";
                return;
            }
            ids_[key] = number;
            parts.text(R"({"t":"obj","id":)" + id + R"(,"c":)" + quoted(info->fullName) + R"(,"f":[)");
            bool first = true;
            for (const rt::ClassInfo* c = info; c; c = c->base())
                for (const rt::FieldInfo& fi : c->fields) fieldPart(parts, first, fi.name, fi.get(*o), depth);
            parts.text("]}");
            break;
        }
        }
        parts.moveTo(pending_);
    }

    // The caller's flag is shared by the fields of one value, so the comma is left out before the
    // first one, even when an object's fields come from several classes.
    static void fieldPart(Parts& parts, bool& first, const std::string& name, const rt::Dynamic& field, int depth) {
        parts.text((first ? "[" : ",[") + quoted(name) + ",");
        parts.value(field, depth + 1);
        parts.text("]");
        first = false;
    }

    std::string out_;
    std::vector<Step> pending_;
    std::unordered_map<const rt::Object*, int> ids_;
};

// Rebuilds values by recursion, which the depth test in value() keeps bounded. One decoder must
// serve the whole document, because refs_ fills up as the text is read.
class Decoder {
public:
    // `depth` counts as the encoder's does, so that what one writes the other reads.
    rt::Dynamic value(const json& j, int depth) {
        if (j.is_null()) return rt::Dynamic();
        if (j.is_boolean()) return j.get<bool>();
        if (j.is_string()) return j.get<std::string>();
        if (!j.is_object()) malformed("untagged value");
        const std::string t = text(j, "t");
        if (t == "int") {
            const json& v = at(j, "v");
            // The unsigned test comes before the conversion to a signed type: 18446744073709551615
            // would turn into -1 there and pass the range check below.
            if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<std::uint64_t>() > INT32_MAX)) malformed("int");
            auto n = v.get<std::int64_t>();
            if (n < INT32_MIN || n > INT32_MAX) malformed("int range");
            return rt::Dynamic(static_cast<std::int32_t>(n));
        }
        if (t == "float") {
            const json& v = at(j, "v");
            if (v.is_number()) return rt::Dynamic(v.get<double>());
            if (v == "NaN") return rt::Dynamic(std::nan(""));
            if (v == "Infinity") return rt::Dynamic(HUGE_VAL);
            if (v == "-Infinity") return rt::Dynamic(-HUGE_VAL);
            malformed("float");
        }
        if (t == "ref") {
            auto it = refs_.find(number(j, "id"));
            if (it == refs_.end()) malformed("dangling reference");
            return it->second;
        }
        if (depth >= fw::Json::MAX_DEPTH) malformed(fw::Json::depthError());
        if (t == "enum") {
            const rt::EnumInfo* info = rt::ClassRegistry::instance().resolveEnum(text(j, "e"));
            if (!info) return rt::Dynamic();
            std::vector<rt::Dynamic> params;
            for (const json& p : array(j, "p")) params.push_back(value(p, depth + 1));
            auto e = info->create(text(j, "c"), std::move(params));
            return e ? rt::Dynamic(e) : rt::Dynamic();
        }
        if (t == "list") {
            auto out = rt::Array::make();
            // Registered before its items are read, so that an item can refer back to the list;
            // the map, record and object branches do the same.
            remember(j, out);
            for (const json& e : array(j, "v")) out->push(value(e, depth + 1));
            return out;
        }
        if (t == "smap" || t == "imap" || t == "omap") {
            auto kind = t == "smap" ? rt::Map::KeyKind::String : t == "imap" ? rt::Map::KeyKind::Int : rt::Map::KeyKind::Object;
            auto out = rt::Map::make(kind);
            remember(j, out);
            const json& keys = array(j, "k");
            const json& values = array(j, "v");
            // The loop indexes both lists by i, and reading past the end of the shorter one is
            // undefined.
            if (keys.size() != values.size()) malformed("map sizes");
            for (std::size_t i = 0; i < keys.size(); ++i) out->set(value(keys[i], depth + 1), value(values[i], depth + 1));
            return out;
        }
        if (t == "rec") {
            auto out = rt::Record::make();
            remember(j, out);
            for (const json& f : array(j, "f")) {
                if (!f.is_array() || f.size() != 2 || !f[0].is_string()) malformed("field");
                out->setField(f[0].get<std::string>(), value(f[1], depth + 1));
            }
            return out;
        }
        if (t == "obj") {
            const rt::ClassInfo* info = rt::ClassRegistry::instance().resolveClass(text(j, "c"));
            rt::ObjectPtr out = info && info->constructEmpty ? info->createEmpty() : nullptr;
            if (out) remember(j, out);
            // The fields are read even when the object cannot be made, so that ids first defined
            // inside them are known to later refs.
            for (const json& f : array(j, "f")) {
                if (!f.is_array() || f.size() != 2 || !f[0].is_string()) malformed("field");
                rt::Dynamic v = value(f[1], depth + 1);
                if (!out) continue;
                // A stored field the class does not have is dropped, and one missing from the file
                // keeps what createEmpty gave it.
                if (const rt::FieldInfo* fi = info->findField(f[0].get<std::string>())) fi->set(*out, v);
            }
            return out ? rt::Dynamic(out) : rt::Dynamic();
        }
        malformed("unknown tag " + t);
    }

private:
    static const json& at(const json& j, const char* key) {
        auto it = j.find(key);
        if (it == j.end()) malformed(std::string("missing ") + key);
        return *it;
    }
    static std::string text(const json& j, const char* key) {
        const json& v = at(j, key);
        if (!v.is_string()) malformed(key);
        return v.get<std::string>();
    }
    static std::int64_t number(const json& j, const char* key) {
        const json& v = at(j, key);
        if (!v.is_number_integer()) malformed(key);
        return v.get<std::int64_t>();
    }
    static const json& array(const json& j, const char* key) {
        const json& v = at(j, key);
        if (!v.is_array()) malformed(key);
        return v;
    }
    void remember(const json& j, rt::ObjectPtr o) { refs_[number(j, "id")] = rt::Dynamic(std::move(o)); }

public:
    // Everything read so far, for freeing after a failure part way: values
    // that refer to themselves would not go on their own.
    void handOver(rt::Array& out) {
        for (auto& entry : refs_) out.push(std::move(entry.second));
        refs_.clear();
    }

private:

    // Also holds these objects while decoding goes on, so that a failure can reach those not yet
    // attached to the result.
    std::unordered_map<std::int64_t, rt::Dynamic> refs_;
};

}  // namespace

// For one integer field n of 3 the text is
// {"format":"bramblekeep-shared-object","version":1,"data":[["n",{"t":"int","v":3}]]} and a line
// end.
std::string SharedObjectCodec::encode(const rt::Record& data) {
    Encoder enc;
    enc.text(std::string(R"({"format":")") + kFormat + R"(","version":)" + std::to_string(kVersion) + R"(,"data":[)");
    bool first = true;
    for (const auto& [name, v] : data.entries()) {
        enc.text((first ? "[" : ",[") + json(name).dump() + ",");
        enc.value(v, 0);
        enc.text("]");
        first = false;
    }
    enc.text("]}\n");
    return std::move(enc.out());
}

// Library exceptions, such as the one for a format entry that is not a string, become ScriptError
// here, so that callers deal with one type.
rt::RecordPtr SharedObjectCodec::decode(const std::string& text) {
    try {
        return decodeDocument(text);
    } catch (const nlohmann::json::exception& e) {
        malformed(e.what());
    }
}

rt::RecordPtr SharedObjectCodec::decodeDocument(const std::string& text) {
    // Each container takes at most three JSON levels (a record: its object,
    // its field list, a field); the document and a tagged number a few more.
    if (fw::Json::nestedDeeperThan(text, 3 * fw::Json::MAX_DEPTH + 8)) malformed(fw::Json::depthError());
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) malformed("not JSON");
    if (doc.value("format", std::string()) != kFormat) malformed("format");
    // Compared as a number: a float version has no integer value to compare.
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number() || version->get<double>() != kVersion) malformed("version");
    auto it = doc.find("data");
    if (it == doc.end() || !it->is_array()) malformed("data");
    Decoder dec;
    auto out = rt::Record::make();
    try {
        for (const json& f : *it) {
            if (!f.is_array() || f.size() != 2 || !f[0].is_string()) malformed("field");
            out->setField(f[0].get<std::string>(), dec.value(f[1], 0));
        }
    } catch (...) {
        // Values in a cycle keep each other alive, so just dropping the result and the decoder
        // would leak them. What was read so far is put under one array and freed as a graph, and
        // then the first error goes on to the caller.
        auto partial = rt::Array::make();
        partial->push(std::move(out));
        dec.handOver(*partial);
        rt::Dynamic root(std::move(partial));
        rt::ValueRelease::freeGraph(root);
        throw;
    }
    // Cycles in a finished graph are the owner's to free, as SharedObject's destructor does.
    return out;
}

}  // namespace fw
