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

namespace fw {

namespace {

using json = nlohmann::ordered_json;
constexpr const char* kFormat = "bramblekeep-shared-object";
constexpr int kVersion = 1;

[[noreturn]] void malformed(const std::string& why) {
    throw rt::ScriptError("Malformed shared object: " + why);
}

class Encoder {
public:
    // `depth` counts the containers around `v`; at most MAX_DEPTH nest.
    json value(const rt::Dynamic& v, int depth) {
        using K = rt::Dynamic::Kind;
        if (depth >= fw::Json::MAX_DEPTH && v.isObject()) throw rt::ScriptError("Shared object value " + fw::Json::depthError());
        switch (v.kind()) {
        case K::Null: return nullptr;
        case K::Bool: return v.boolValue();
        case K::String: return v.stringValue();
        case K::Int: return json{{"t", "int"}, {"v", v.intValue()}};
        case K::Float: {
            double d = v.floatValue();
            json out{{"t", "float"}};
            if (std::isnan(d)) out["v"] = "NaN";
            else if (std::isinf(d)) out["v"] = d > 0 ? "Infinity" : "-Infinity";
            else out["v"] = d;
            return out;
        }
        case K::Enum: {
            auto e = v.as<rt::EnumValue>();
            json params = json::array();
            for (const auto& p : e->params()) params.push_back(value(p, depth + 1));
            return json{{"t", "enum"}, {"e", e->enumInfo().fullName}, {"c", e->constructorName()}, {"p", params}};
        }
        case K::Array:
        case K::Map:
        case K::Record:
        case K::Object: return reference(v, depth);
        default: return nullptr;
        }
    }

private:
    json reference(const rt::Dynamic& v, int depth) {
        const rt::Object* key = v.identity();
        auto it = ids_.find(key);
        if (it != ids_.end()) return json{{"t", "ref"}, {"id", it->second}};
        int id = static_cast<int>(ids_.size());
        using K = rt::Dynamic::Kind;
        switch (v.kind()) {
        case K::Array: {
            ids_[key] = id;
            json items = json::array();
            for (const auto& e : v.asArray()->items()) items.push_back(value(e, depth + 1));
            return json{{"t", "list"}, {"id", id}, {"v", items}};
        }
        case K::Map: {
            ids_[key] = id;
            auto m = v.asMap();
            const char* kind = m->keyKind() == rt::Map::KeyKind::String ? "smap" : m->keyKind() == rt::Map::KeyKind::Int ? "imap" : "omap";
            json keys = json::array(), values = json::array();
            for (const auto& k : m->keys()) {
                keys.push_back(value(k, depth + 1));
                values.push_back(value(m->get(k), depth + 1));
            }
            return json{{"t", kind}, {"id", id}, {"k", keys}, {"v", values}};
        }
        case K::Record: {
            ids_[key] = id;
            return json{{"t", "rec"}, {"id", id}, {"f", fields(*v.as<rt::Record>(), depth)}};
        }
        default: {
            const rt::ObjectPtr& o = v.objectValue();
            const rt::ClassInfo* info = o->getClass();
            if (!info) return nullptr;  // no class to rebuild it from
            ids_[key] = id;
            json f = json::array();
            for (const rt::ClassInfo* c = info; c; c = c->base()) {
                for (const rt::FieldInfo& fi : c->fields) f.push_back(json::array({fi.name, value(fi.get(*o), depth + 1)}));
            }
            return json{{"t", "obj"}, {"id", id}, {"c", info->fullName}, {"f", f}};
        }
        }
    }

    json fields(const rt::Record& r, int depth) {
        json f = json::array();
        for (const auto& [name, v] : r.entries()) f.push_back(json::array({name, value(v, depth + 1)}));
        return f;
    }

    std::unordered_map<const rt::Object*, int> ids_;
};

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
            for (const json& f : array(j, "f")) {
                if (!f.is_array() || f.size() != 2 || !f[0].is_string()) malformed("field");
                rt::Dynamic v = value(f[1], depth + 1);
                if (!out) continue;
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

    std::unordered_map<std::int64_t, rt::Dynamic> refs_;
};

}  // namespace

std::string SharedObjectCodec::encode(const rt::Record& data) {
    Encoder enc;
    json fields = json::array();
    for (const auto& [name, v] : data.entries()) fields.push_back(json::array({name, enc.value(v, 0)}));
    json doc{{"format", kFormat}, {"version", kVersion}, {"data", fields}};
    return doc.dump() + "\n";
}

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
        auto partial = rt::Array::make();
        partial->push(std::move(out));
        dec.handOver(*partial);
        rt::Dynamic root(std::move(partial));
        rt::ValueRelease::freeGraph(root);
        throw;
    }
    return out;
}

}  // namespace fw
