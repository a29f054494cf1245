/*
 * Turns asset lists into entries and back: parse reads JSON text, load hands it a file's text,
 * toJson writes the form parse accepts, and scan builds the list from a folder on disk. parse
 * insists on the name, the asset list and each id, and raises an error naming the source without
 * them; other fields fall back to the defaults of Entry when they are absent or of another JSON
 * type. typeName holds the words for the types and typeFromName searches through it, so reading
 * and writing agree.
 */
#include "framework/assets/AssetManifest.h"

#include "framework/system/FileSystem.h"
#include "framework/utils/Json.h"

#include "runtime/ScriptError.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

namespace fw {

namespace {
using json = nlohmann::ordered_json;

// The cast to unsigned char keeps tolower defined for bytes above 127, which are negative where
// char is signed.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
// A byte count: a whole number from 0 up, written as an integer or a float.
// Anything else is refused, since a float beyond the integer range has no
// integer value.
template <class Bad>
std::int64_t sizeOf(const json& v, Bad bad) {
    // This case has to come first: is_number_integer is true for unsigned values too.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) throw bad();
        return v.get<std::int64_t>();
    }
    if (v.is_number_integer()) {
        if (v.get<std::int64_t>() < 0) throw bad();
        return v.get<std::int64_t>();
    }
    // An integer literal too long for 64 bits also arrives as a double. The negated test below
    // refuses NaN as well, for which both comparisons are false.
    double d = v.get<double>();
    // 2^63 is the first double past the range.
    if (!(d >= 0.0 && d < 9223372036854775808.0)) throw bad();
    // The cast drops a fraction: 12.7 gives 12.
    return static_cast<std::int64_t>(d);
}

}  // namespace

const char* AssetManifest::typeName(AssetType type) {
    switch (type) {
    case AssetType::TEXT: return "text";
    case AssetType::IMAGE: return "image";
    case AssetType::SOUND: return "sound";
    case AssetType::MUSIC: return "music";
    default: return "binary";
    }
}

// The match is exact, including case. A new type needs a place in this list and in typeName's
// switch, or its word is refused here and it is written as "binary".
AssetType AssetManifest::typeFromName(const std::string& name) {
    for (AssetType t : {AssetType::BINARY, AssetType::TEXT, AssetType::IMAGE, AssetType::SOUND, AssetType::MUSIC}) {
        if (name == typeName(t)) return t;
    }
    throw rt::ScriptError("Unknown asset type: " + name);
}

AssetManifest AssetManifest::parse(const std::string& text, const std::string& source) {
    auto bad = [&](const std::string& why) { return rt::ScriptError("Invalid asset manifest " + source + ": " + why); };
    // Nesting is measured on the raw text, so a document that is too deep is refused before any of
    // it is built.
    if (Json::nestedDeeperThan(text, Json::MAX_DEPTH)) throw bad(Json::depthError());
    // With exceptions off, malformed text gives a discarded value, which the next line turns into
    // the same kind of error as the other faults.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw bad(text.empty() ? "missing or empty" : "not a JSON object");
    AssetManifest m;
    auto name = doc.find("name");
    if (name == doc.end() || !name->is_string()) throw bad("no name");
    m.name = name->get<std::string>();
    auto list = doc.find("assets");
    if (list == doc.end() || !list->is_array()) throw bad("no asset list");
    for (const json& a : *list) {
        if (!a.is_object()) throw bad("asset entry is no object");
        Entry e;
        auto id = a.find("id");
        if (id == a.end() || !id->is_string()) throw bad("asset without id");
        e.id = id->get<std::string>();
        auto path = a.find("path");
        // Without a path the file is taken to lie at its id.
        e.path = path != a.end() && path->is_string() ? path->get<std::string>() : e.id;
        auto type = a.find("type");
        try {
            // An unknown word fails the whole manifest. typeFromName does not know the source, so
            // its error is raised again with the source named.
            e.type = type != a.end() && type->is_string() ? typeFromName(type->get<std::string>()) : AssetType::BINARY;
        } catch (const rt::ScriptError& err) {
            throw bad(err.message());
        }
        auto size = a.find("size");
        if (size != a.end() && size->is_number()) e.size = sizeOf(*size, [&] { return bad("size of " + e.id + " out of range"); });
        auto preload = a.find("preload");
        e.preload = preload != a.end() && preload->is_boolean() && preload->get<bool>();
        m.assets.push_back(std::move(e));
    }
    return m;
}

AssetManifest AssetManifest::load(const std::string& path) {
    return parse(FileSystem::readText(path), path);
}

std::string AssetManifest::toJson() const {
    json list = json::array();
    for (const Entry& e : assets) {
        list.push_back(json{{"id", e.id}, {"path", e.path}, {"type", typeName(e.type)}, {"size", e.size}, {"preload", e.preload}});
    }
    return json{{"name", name}, {"assets", list}}.dump(1) + "\n";
}

AssetManifest AssetManifest::scan(const std::string& root, const std::string& folder, const std::string& name) {
    namespace fs = std::filesystem;
    AssetManifest m;
    m.name = name;
    fs::path base(root);
    std::error_code ec;
    // With the error_code overload a folder that does not exist gives an empty list instead of an
    // exception.
    for (fs::recursive_directory_iterator it(base / folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        Entry e;
        // generic_string writes "/" on each platform, so ids do not depend on where the scan ran.
        e.id = fs::relative(it->path(), base).generic_string();
        e.path = e.id;
        e.size = static_cast<std::int64_t>(it->file_size());
        std::string ext = lower(it->path().extension().string());
        // The slash put in front lets a folder directly under the root match: "music/a.ogg" is
        // searched as "/music/a.ogg".
        bool inMusic = ("/" + e.id).find("/music/") != std::string::npos;
        if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") e.type = AssetType::IMAGE;
        else if (ext == ".ogg" && inMusic) e.type = AssetType::MUSIC;
        else if (ext == ".ogg" || ext == ".wav") e.type = AssetType::SOUND;
        else if (ext == ".txt" || ext == ".fnt" || ext == ".json" || ext == ".xml" || ext == ".frag" || ext == ".vert" || ext == ".glsl")
            e.type = AssetType::TEXT;
        e.preload = e.type != AssetType::MUSIC;
        m.assets.push_back(std::move(e));
    }
    // Directory order is unspecified; sorting gives the same list for the same files.
    std::sort(m.assets.begin(), m.assets.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
    return m;
}

}  // namespace fw
