/*
 * Turns a game description into TDX data, tile layers, pictures, fonts, sounds, configuration and
 * a manifest. build() runs index() first, which records the ids that others refer to, and the
 * write steps then check references against those maps. Records mostly follow one pattern:
 * defaults are set, scalars() writes the description's own values over them and refuses unknown
 * keys, and computed values that must win are set last. Paths start from out_, which points to a
 * staging folder while the steps run, and the finished folders replace the old ones at the end.
 */
#include "bkcontent/ContentBuilder.h"

#include "bkcontent/AutotileLayout.h"
#include "bkcontent/Canvas.h"
#include "bkcontent/Painter.h"
#include "bkcontent/PixelFont.h"
#include "bkcontent/TileLayerFile.h"
#include "bkcontent/ToneEncoder.h"
#include "com/tessary/io/tdx/Typedefs.h"
#include "framework/assets/AssetManifest.h"
#include "tdx/core/TdxTypes.h"
#include "tdx/io/TdxDynamicHelper.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using tdx::core::ComposedType;
using tdx::core::TdxTypes;

namespace bkcontent {

namespace {

// Group ids that may be referred to without being declared. index() starts the known groups from
// this set, and writeGame() refuses a described group that takes one of these ids.
const std::set<int> BUILT_IN_GROUPS = {-2, 0, 1, 2, 3};

// Makes the parent folders first and replaces an existing file. Binary mode keeps line ends as
// written on every platform.
void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

// Returns 0 for a name it does not know, which index() reports as an error. Names must match
// exactly, so "2.0x" is refused although "2x" is accepted.
double scaleFactor(const std::string& name) {
    if (name == "1x") return 1;
    if (name == "1.5x") return 1.5;
    if (name == "2x") return 2;
    if (name == "3x") return 3;
    if (name == "4x") return 4;
    return 0;
}

// Compares addresses, as each basic type is one shared object in TdxTypes. Fields of other types,
// such as lists, records and dynamics, are left for the caller to write.
bool isScalar(const tdx::core::TdxType* t) {
    return t == TdxTypes::BOOLEAN.get() || t == TdxTypes::INTEGER.get() || t == TdxTypes::FLOAT.get() ||
           t == TdxTypes::STRING.get();
}

// A JSON value of a scalar field, converted by the field's type.
rt::Dynamic scalarValue(const Node& v, const tdx::core::TdxType* t, const std::string& field) {
    if (t == TdxTypes::BOOLEAN.get()) return v.asBool();
    if (t == TdxTypes::INTEGER.get()) {
        // Text in an integer field is read as a colour only if the field's name begins with
        // "color", so "color1" counts too. The cast keeps the 32 bits, so a colour with its top
        // bit set is stored as a negative number.
        if (v.isString() && field.rfind("color", 0) == 0) return static_cast<std::int32_t>(v.asColor());
        return v.asInt();
    }
    if (t == TdxTypes::FLOAT.get()) return v.asDouble();
    return v.asString();
}

// The game's image loader takes no image of more pixels than this (8192 x
// 8192); a picture asking for more is refused with the field that asks.
constexpr double MAX_IMAGE_PIXELS = 8192.0 * 8192.0;

// Works in double, so a huge size cannot overflow an int before it is refused. The limit itself is
// allowed: a 4096 by 4096 picture passes at 2x, where it is exactly 8192 by 8192, and fails at 3x.
// Callers run this before they create the canvas, which would otherwise allocate the memory first.
void checkImageSize(const Node& n, const std::string& field, const std::string& kind, double width, double height, double scale) {
    const double w = std::round(width * scale), h = std::round(height * scale);
    if (w * h <= MAX_IMAGE_PIXELS) return;
    const std::string name = n.has("name") && n.at("name").isString() ? " \"" + n.at("name").asString() + "\"" : "";
    n.failAt(field, kind + name + ": " + std::to_string(static_cast<long long>(w)) + " \u00d7 " +
                        std::to_string(static_cast<long long>(h)) + " is larger than the " +
                        std::to_string(static_cast<long long>(MAX_IMAGE_PIXELS)) + " pixels an image may have");
}

}  // namespace

// Only stores its arguments. Reading the parts of the description, checking them and writing files
// all begin in build().
ContentBuilder::ContentBuilder(Node game, std::string baseFolder, std::string outDir, ContentTool::Options options,
                               std::string mainPath)
    : game_(std::move(game)), base_(std::move(baseFolder)), mainPath_(std::move(mainPath)), out_(std::move(outDir)),
      options_(options) {}

// ---------------------------------------------------------------- helpers

std::string ContentBuilder::graphics(const Scale& s, const std::string& name) const {
    // Built from out_, so during build() the path lies in the staging folder. It only forms the
    // path and does not make the folder.
    return out_ + "/assets/graphics/" + s.name + "/" + name;
}

// The path is relative to out_, and missing parent folders are made on the way. Used for the
// binary data files; text files go through the free function writeText() with a full path.
void ContentBuilder::writeFile(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
    const std::string path = out_ + "/" + relative;
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

// The record must be an address allocated by the same writer. This matters in writeScene(), which
// works with two writers at once, one for the scene and one for the shared headers.
void ContentBuilder::set(Writer& w, const std::string& typeName, std::int32_t record, const std::string& field,
                         const rt::Dynamic& value) {
    w->setField(w->recordType(typeName), record, field, value);
}

// Copies each key of the node that names a scalar field of the type, then closes the node so that
// any key nobody handled becomes an error. Call it after the defaults are set and after the keys
// with special meaning are read or marked with use(), because it overwrites the first and would
// refuse the second.
void ContentBuilder::scalars(Writer& w, const Node& n, const std::string& typeName, std::int32_t record) {
    const ComposedType& type = w->recordType(typeName);
    // Keys the caller handled are marked used; a schema key it also read
    // is simply written again with the same value.
    for (const auto& key : n.keys()) {
        const tdx::core::TdxField* f = type.findField(key);
        // A key that is no field, or a field holding a list, record or dynamic, is passed over
        // here. Unless the caller has dealt with it, close() below then reports it.
        if (!f || !isScalar(f->getType())) continue;
        Node v = n.at(key);
        w->setField(type, record, key, scalarValue(v, f->getType(), key));
    }
    try {
        n.close();
    } catch (const ContentError& e) {
        // Keeps the file and position of the fault but replaces the text, so the message names the
        // record type whose field is unknown.
        throw ContentError(e.file(), e.where(), std::string("unknown field of ") + typeName);
    }
}

// Allocates the list at its full length and then calls f once per node, in order, with the address
// of the matching element. The callback may allocate further lists and records of its own. An
// empty vector still gives a list, of length 0.
template <typename F>
std::int32_t ContentBuilder::recordList(Writer& w, const std::string& typeName, const std::vector<Node>& nodes, F f) {
    const ComposedType& type = w->recordType(typeName);
    const std::int32_t list = w->allocateList(type, static_cast<std::int32_t>(nodes.size()));
    for (std::size_t i = 0; i < nodes.size(); ++i) f(nodes[i], w->elementAt(list, static_cast<std::int32_t>(i)));
    return list;
}

std::int32_t ContentBuilder::intList(Writer& w, const std::vector<int>& values) {
    std::vector<rt::Dynamic> d(values.begin(), values.end());
    return w->writeList(*TdxTypes::INTEGER, d);
}

// Points lie directly in the list's elements, so x and y are set at the element's address. This
// differs from the lists of dynamics further down, whose slots hold a typecode and an address.
std::int32_t ContentBuilder::pointList(Writer& w, const std::vector<std::pair<double, double>>& pts) {
    const ComposedType& point = w->recordType("TdxPoint");
    const std::int32_t list = w->allocateList(point, static_cast<std::int32_t>(pts.size()));
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const std::int32_t at = w->elementAt(list, static_cast<std::int32_t>(i));
        w->setField(point, at, "x", pts[i].first);
        w->setField(point, at, "y", pts[i].second);
    }
    return list;
}

// Each point must be an array of exactly two numbers. How many points are enough is left to the
// caller: shapeField() asks for three for a polygon, while other callers set no minimum.
std::vector<std::pair<double, double>> ContentBuilder::points(const Node& n) {
    std::vector<std::pair<double, double>> out;
    for (const auto& p : n.elements()) {
        if (!p.isArray() || p.size() != 2) p.fail("expected a point [x, y]");
        out.emplace_back(p.at(0).asDouble(), p.at(1).asDouble());
    }
    return out;
}

// Fills a dynamic slot: the typecode goes at its start and, for a list, the address 4 bytes on.
// The type argument is compared only with "list" and "map", and nested values pass an empty type,
// so their contents are free. For [1, "a"] it allocates two slots, fills one with an integer and
// one with a string, and then points this slot at the list.
void ContentBuilder::dynamicValue(Writer& w, std::int32_t at, const Node& v, const std::string& type) {
    const auto& j = v.json();
    if (type == "list" && !j.is_array()) v.fail("expected a list for an attribute of type list");
    if (type == "map" && !j.is_object()) v.fail("expected an object for an attribute of type map");
    if (j.is_array()) {
        const std::int32_t list = w->allocateList(*TdxTypes::DYNAMIC, static_cast<std::int32_t>(j.size()));
        for (std::size_t i = 0; i < j.size(); ++i)
            dynamicValue(w, w->elementAt(list, static_cast<std::int32_t>(i)), v.at(i), "");
        w->writeTypecode(at, TdxTypes::LIST.get());
        w->writeInt(at + 4, list);
    } else if (j.is_object()) {
        // An object is also stored under the list typecode; its elements are key and value records
        // instead of plain dynamics.
        const std::int32_t list = mapList(w, v);
        w->writeTypecode(at, TdxTypes::LIST.get());
        w->writeInt(at + 4, list);
    } else if (j.is_boolean()) {
        tdx::io::TdxDynamicHelper::writeDynamic(*w, at, j.get<bool>());
    } else if (j.is_number_integer()) {
        // Must be tested before the general number case, which is true for integers as well. So 3
        // is stored as an integer and 3.0 as a double.
        tdx::io::TdxDynamicHelper::writeDynamic(*w, at, v.asInt());
    } else if (j.is_number()) {
        tdx::io::TdxDynamicHelper::writeDynamic(*w, at, j.get<double>());
    } else if (j.is_string()) {
        tdx::io::TdxDynamicHelper::writeDynamic(*w, at, j.get<std::string>());
    } else {
        // What remains is JSON null, written as an empty dynamic.
        tdx::io::TdxDynamicHelper::writeDynamic(*w, at, rt::Dynamic());
    }
}

// Writes one key and value element per member, in the order keys() gives. It calls dynamicValue(),
// which calls back here for an object inside an object, so nesting may go to any depth the stack
// allows.
std::int32_t ContentBuilder::mapList(Writer& w, const Node& object) {
    const ComposedType& el = w->recordType("TdxMapElement");
    const auto keys = object.keys();
    const std::int32_t list = w->allocateList(el, static_cast<std::int32_t>(keys.size()));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::int32_t at = w->elementAt(list, static_cast<std::int32_t>(i));
        w->setField(el, at, "key", keys[i]);
        dynamicValue(w, w->fieldAt(el, at, "value"), object.at(keys[i]), "");
    }
    return list;
}

// Writes the behaviours attached to an actor type, a placed actor or a scene. Attribute values are
// checked against what index() recorded of the behaviour's definition, so the definitions may
// stand anywhere in the description.
std::int32_t ContentBuilder::snippets(Writer& w, const Node& list) {
    return recordList(w, "TdxSnippet", list.elements(), [&](const Node& s, std::int32_t at) {
        const int id = s.at("id").asInt();
        // Comes before the lookup on the next line, so an unknown id is reported at its place in
        // the description and not as a bare out-of-range exception.
        requireBehavior(s, id, "id");
        const Behavior& b = behaviors_.at(id);
        set(w, "TdxSnippet", at, "id", id);
        set(w, "TdxSnippet", at, "enabled", s.boolOr("enabled", true));
        if (s.has("values")) {
            Node values = s.at("values");
            const auto keys = values.keys();
            // recordList() takes one node per element, but here the elements come from the keys of
            // a single object. The copies only supply the count, and k walks the real keys, which
            // relies on the callback being called once per element and in order.
            std::vector<Node> dummy(keys.size(), values);
            std::size_t k = 0;
            const std::int32_t props = recordList(w, "TdxAttribute", dummy, [&](const Node&, std::int32_t a) {
                const std::string& key = keys[k++];
                // The key may be the attribute's id written as text, its name or its full name.
                // With an attribute of id 5 named "Speed", both "5" and "Speed" lead to id 5.
                auto it = b.attributeIds.find(key);
                if (it == b.attributeIds.end())
                    values.failAt(key, "behaviour " + std::to_string(id) + " has no attribute " + key);
                const std::string& type = b.attributeTypes.at(it->second);
                set(w, "TdxAttribute", a, "id", it->second);
                set(w, "TdxAttribute", a, "type", type);
                // The declared type is passed along, so a value for a list or map attribute is
                // refused when it has another form.
                dynamicValue(w, w->fieldAt(w->recordType("TdxAttribute"), a, "value"), values.at(key), type);
            });
            set(w, "TdxSnippet", at, "properties", props);
        }
        s.close();
    });
}

// Writes a shape into the dynamic slot at the given address: the geometry becomes a record of its
// own, and the slot gets that record's type and address. With region set, a box is given by its
// size alone and the outline is stored as TdxPolyRegion with a width and height; otherwise it is a
// TdxPolygon. A circle is the same record in both cases.
void ContentBuilder::shapeField(Writer& w, std::int32_t at, const Node& n, bool region) {
    auto writeRef = [&](const std::string& typeName, std::int32_t record) {
        w->writeTypecode(at, &w->recordType(typeName));
        w->writeInt(at + 4, record);
    };
    if (n.has("circle")) {
        Node c = n.at("circle");
        const std::int32_t r = w->allocateRecord(w->recordType("TdxCircle"));
        const ComposedType& circle = w->recordType("TdxCircle");
        const ComposedType& point = w->recordType("TdxPoint");
        const std::int32_t pos = w->fieldAt(circle, r, "position");
        // A plain number is the radius, and the position keeps what the new record holds. The
        // object form may add x and y, each 0 when left out, and is closed here, so an unknown key
        // inside it is refused.
        if (c.isNumber()) {
            w->setField(circle, r, "radius", c.asDouble());
        } else {
            w->setField(circle, r, "radius", c.at("radius").asDouble());
            w->setField(point, pos, "x", c.doubleOr("x", 0));
            w->setField(point, pos, "y", c.doubleOr("y", 0));
            c.close();
        }
        writeRef("TdxCircle", r);
        return;
    }
    std::vector<std::pair<double, double>> pts;
    if (n.has("box")) {
        Node b = n.at("box");
        std::vector<double> v;
        for (const auto& e : b.elements()) v.push_back(e.asDouble());
        // A region's box has two numbers and starts at 0, 0; any other box has four. The region
        // box [64, 32] becomes the corners (0, 0), (64, 0), (64, 32) and (0, 32). The length is
        // checked before the values are indexed below.
        if (region ? v.size() != 2 : v.size() != 4) b.fail(region ? "expected [width, height]" : "expected [x, y, width, height]");
        const double x = region ? 0 : v[0], y = region ? 0 : v[1], bw = v[region ? 0 : 2], bh = v[region ? 1 : 3];
        pts = {{x, y}, {x + bw, y}, {x + bw, y + bh}, {x, y + bh}};
    } else if (n.has("polygon")) {
        pts = points(n.at("polygon"));
        if (pts.size() < 3) n.failAt("polygon", "needs at least three points");
    } else {
        n.fail("needs a shape: \"box\", \"polygon\" or \"circle\"");
    }
    const std::string typeName = region ? "TdxPolyRegion" : "TdxPolygon";
    const ComposedType& t = w->recordType(typeName);
    const std::int32_t r = w->allocateRecord(t);
    w->setField(t, r, "points", pointList(w, pts));
    if (region) {
        // These are the largest coordinates measured from 0, not the distance between the
        // outermost points. A region whose points run from x 10 to x 50.5 gets the width 51, as
        // fractions are rounded up to whole units.
        double maxX = 0, maxY = 0;
        for (auto& p : pts) maxX = std::max(maxX, p.first), maxY = std::max(maxY, p.second);
        w->setField(t, r, "width", static_cast<std::int32_t>(std::ceil(maxX)));
        w->setField(t, r, "height", static_cast<std::int32_t>(std::ceil(maxY)));
    }
    writeRef(typeName, r);
}

// An empty kind accepts a resource of any sort, as the atlas members need. Otherwise the text must
// equal the one index() stored, so the kind names there and in these calls have to stay the same.
void ContentBuilder::requireResource(const Node& n, int id, const std::string& kind, const std::string& key) {
    auto it = resources_.find(id);
    if (it == resources_.end() || (!kind.empty() && it->second != kind))
        n.failAt(key, "no " + (kind.empty() ? std::string("resource") : kind) + " with id " + std::to_string(id));
}

// The value -1000 passes without being in the set of groups. It is the group sprite() gives an
// animation shape that names none.
void ContentBuilder::requireGroup(const Node& n, int id, const std::string& key) {
    if (id != -1000 && !groups_.count(id)) n.failAt(key, "no group with id " + std::to_string(id));
}

void ContentBuilder::requireAtlas(const Node& n, int id, const std::string& key) {
    if (!atlases_.count(id)) n.failAt(key, "no atlas with id " + std::to_string(id));
}

void ContentBuilder::requireBehavior(const Node& n, int id, const std::string& key) {
    if (!behaviors_.count(id)) n.failAt(key, "no behaviour with id " + std::to_string(id));
}

// Needs the parts that index() creates, so it cannot be called earlier.
const std::vector<Node>& ContentBuilder::list(const std::string& key) const { return parts_->list(key); }

// Names the first file only if the second use of an id stands in another one; for two uses in the
// same file it adds nothing to the message.
std::string ContentBuilder::also(const std::string& firstFile, const Node& second) {
    return firstFile == second.file() ? std::string() : " (also in " + firstFile + ")";
}

// Gives the same key and value layout as mapList(), but from the pairs that the parts of the
// description hold together, not from a single JSON object.
std::int32_t ContentBuilder::attributeList(Writer& w) {
    const ComposedType& el = w->recordType("TdxMapElement");
    const auto& attributes = parts_->attributes();
    const std::int32_t list = w->allocateList(el, static_cast<std::int32_t>(attributes.size()));
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        const std::int32_t at = w->elementAt(list, static_cast<std::int32_t>(i));
        w->setField(el, at, "key", attributes[i].first);
        dynamicValue(w, w->fieldAt(el, at, "value"), attributes[i].second, "");
    }
    return list;
}

// ---------------------------------------------------------------- index

void ContentBuilder::indexResource(const Node& n, const std::string& kind) {
    // All six kinds share one map, so ids must be unique across them: a sprite and a sound cannot
    // both be 7.
    const int id = n.at("id").asInt();
    if (resources_.count(id)) n.failAt("id", "resource id " + std::to_string(id) + " is used twice" + also(resourceFiles_[id], n));
    resources_[id] = kind;
    resourceFiles_[id] = n.file();
    // Without an atlasID the resource counts as a member of atlas 0. writeGame() uses the gathered
    // sets for each atlas that does not list its own members. Whether the atlas exists is checked
    // at the end of index(), once the atlases are known.
    const int atlas = n.intOr("atlasID", 0);
    atlasMembers_[atlas].insert(id);
}

// Gathers ids and the few properties other steps need, before anything is written, so a fault
// found here leaves the game folder untouched. The parts must be created first, because list() and
// the replaced game_ both come from them. References are mostly checked later, in the write steps,
// so the order of sections in a description does not matter.
void ContentBuilder::index() {
    parts_ = std::make_unique<Description>(game_, base_, mainPath_);
    // Over another description, the configuration is the lowest one's.
    game_ = parts_->main();
    // Two scales are used when the description names none. The order given is kept, and the sheets
    // in tileset() are matched to the scales by position.
    Node scales = game_.has("scales") ? game_.at("scales") : Node::parse("[\"1x\", \"2x\"]", game_.file());
    for (const auto& s : scales.elements()) {
        const std::string name = s.asString();
        if (scaleFactor(name) == 0) s.fail("unknown asset scale " + name);
        scales_.push_back({name, scaleFactor(name)});
    }
    groups_ = BUILT_IN_GROUPS;
    std::map<int, std::string> groupFiles;
    for (const auto& g : list("groups")) {
        // The map of files exists only to find a second use of an id and to name the file of the
        // first one. A clash with a built-in group is not found here but in writeGame().
        const int id = g.at("id").asInt();
        if (!groupFiles.emplace(id, g.file()).second)
            g.failAt("id", "group id " + std::to_string(id) + " is used twice" + also(groupFiles[id], g));
        groups_.insert(id);
    }
    // Without this section the id 0 is known, matching the default square that writeGame() then
    // writes. Once the section is present, even if it is empty, only the ids it lists are known.
    if (parts_->has("collisionShapes")) {
        for (const auto& s : list("collisionShapes")) shapes_.insert(s.at("id").asInt());
    } else {
        shapes_.insert(0);
    }
    for (const auto& f : list("autotileFormats")) formats_.insert(f.at("id").asInt());
    // The same rule as for the shapes: with no section there is one atlas of id 0, and the flag
    // tells writeGame() to write it. A description with its own atlases must declare 0 itself if
    // any resource relies on the default atlasID.
    if (parts_->has("atlases")) {
        for (const auto& a : list("atlases")) atlases_.insert(a.at("id").asInt());
    } else {
        defaultAtlas_ = true;
        atlases_.insert(0);
    }
    {
        std::map<int, std::string> behaviorFiles;
        for (const auto& b : list("behaviors")) {
            const int id = b.at("id").asInt();
            if (!behaviorFiles.emplace(id, b.file()).second)
                b.failAt("id", "behaviour id " + std::to_string(id) + " is used twice" + also(behaviorFiles[id], b));
            // Keeps what snippets() needs later: the type of each attribute by id, and the id
            // behind each name. The behaviour's own type is checked only when it is written.
            Behavior& def = behaviors_[id];
            def.type = b.stringOr("type", "actor");
            if (b.has("attributes"))
                for (const auto& a : b.at("attributes").elements()) {
                    const int aid = a.at("id").asInt();
                    def.attributeTypes[aid] = a.stringOr("type", "number");
                    // Three kinds of key share one map. If two attributes give the same key, the
                    // later one takes it over.
                    def.attributeIds[std::to_string(aid)] = aid;
                    if (a.has("name")) def.attributeIds[a.at("name").asString()] = aid;
                    if (a.has("fullname")) def.attributeIds[a.at("fullname").asString()] = aid;
                }
        }
    }
    // The second text of each pair is stored as the resource's kind. It serves both for the
    // comparison in requireResource() and for the wording of the messages.
    const std::vector<std::pair<std::string, std::string>> kinds = {
        {"actorTypes", "actor type"}, {"sprites", "sprite"}, {"tilesets", "tileset"},
        {"backgrounds", "background"}, {"fonts", "font"}, {"sounds", "sound"}};
    for (const auto& [key, kind] : kinds)
        for (const auto& n : list(key)) indexResource(n, kind);
    // Kept so that a placed actor can start from its type's group. The default of 3 must match the
    // one in actorType().
    for (const auto& n : list("actorTypes")) actorGroups_[n.at("id").asInt()] = n.intOr("groupID", 3);
    for (const auto& n : list("tilesets")) {
            // Scenes need the tile sizes and ids to check their legends, and tileset() reads the
            // sizes from here too. That the sizes are positive is checked in tileset(), before any
            // sheet is made.
            Tileset& t = tilesets_[n.at("id").asInt()];
            t.tileWidth = n.intOr("tileWidth", 32);
            t.tileHeight = n.intOr("tileHeight", 32);
            if (n.has("tiles"))
                for (const auto& tile : n.at("tiles").elements()) {
                    const int tid = tile.at("id").asInt();
                    if (t.tiles.count(tid)) tile.failAt("id", "tile id " + std::to_string(tid) + " is used twice");
                    t.tiles.insert(tid);
                    // Only these tiles get a neighbour pattern in writeScene(). A missing or
                    // negative autotile means an ordinary tile.
                    if (tile.intOr("autotile", -1) >= 0) t.autotiles.insert(tid);
                }
        }
    {
        std::map<int, std::string> sceneFiles;
        for (const auto& scene : parts_->scenes()) {
            // Keeps the scenes in the order the parts give them. The scene headers follow it, and
            // the first scene becomes the starting one when the configuration names none.
            sceneNodes_.push_back(scene);
            const int id = scene.at("id").asInt();
            if (!sceneFiles.emplace(id, scene.file()).second)
                scene.failAt("id", "scene id " + std::to_string(id) + " is used twice" + also(sceneFiles[id], scene));
            scenes_.insert(id);
        }
    }
    // Resources name atlases that must exist.
    for (const auto& [key, kind] : kinds)
        for (const auto& n : list(key)) requireAtlas(n, n.intOr("atlasID", 0), "atlasID");
}

// ---------------------------------------------------------------- behaviours

void ContentBuilder::writeBehaviors() {
    auto w = tdxwriter::TdxWriter::create(com::tessary::io::tdx::Typedefs::get());
    // Taken before the local variable named list, which hides the method of that name from its own
    // declaration on.
    const std::vector<Node>& nodes = list("behaviors");
    const std::int32_t list = recordList(w, "TdxSnippetDef", nodes, [&](const Node& b, std::int32_t at) {
        set(w, "TdxSnippetDef", at, "type", b.stringOr("type", "actor"));
        const std::string type = b.stringOr("type", "actor");
        if (type != "actor" && type != "scene") b.failAt("type", "expected \"actor\" or \"scene\"");
        set(w, "TdxSnippetDef", at, "actorID", -1);
        set(w, "TdxSnippetDef", at, "sceneID", -1);
        if (b.has("attributes")) {
            const std::int32_t attrs =
                recordList(w, "TdxAttributeDef", b.at("attributes").elements(), [&](const Node& a, std::int32_t aa) {
                    const std::string atype = a.stringOr("type", "number");
                    set(w, "TdxAttributeDef", aa, "type", atype);
                    // A given default is checked against the attribute's type. A list or map
                    // attribute without one gets an empty list, so its slot has a value of the
                    // right form; for the other types the slot stays as it was allocated.
                    if (a.has("defaultValue"))
                        dynamicValue(w, w->fieldAt(w->recordType("TdxAttributeDef"), aa, "defaultValue"),
                                     a.at("defaultValue"), atype);
                    else if (atype == "list" || atype == "map")
                        dynamicValue(w, w->fieldAt(w->recordType("TdxAttributeDef"), aa, "defaultValue"),
                                     Node::parse(atype == "list" ? "[]" : "{}", a.file()), atype);
                    // Comes after the default value has been read. That field is a dynamic, which
                    // scalars() does not write, and the node is closed there.
                    scalars(w, a, "TdxAttributeDef", aa);
                });
            set(w, "TdxSnippetDef", at, "attributes", attrs);
        }
        b.use("attributes");
        scalars(w, b, "TdxSnippetDef", at);
    });
    w->setRootList(list);
    writeFile("assets/data/behaviors.tdx", w->finish());
}

// ---------------------------------------------------------------- resources

std::int32_t ContentBuilder::actorType(Writer& w, const Node& n) {
    // The defaults go in first and scalars() puts the described values over them. An actor type
    // without a groupID keeps 3, and one with 5 ends with 5, after requireGroup() has checked it.
    const char* T = "TdxActorType";
    const std::int32_t at = w->allocateRecord(w->recordType(T));
    set(w, T, at, "eventSnippetID", -1);
    set(w, T, at, "bodyType", 2);
    set(w, T, at, "groupID", 3);
    set(w, T, at, "pausable", true);
    set(w, T, at, "friction", 1.0);
    set(w, T, at, "mass", 1.0);
    set(w, T, at, "inertia", 1.0);
    requireResource(n, n.at("sprite").asInt(), "sprite", "sprite");
    requireGroup(n, n.intOr("groupID", 3), "groupID");
    // A negative id means no event behaviour, so only ids from 0 up must exist.
    const int event = n.intOr("eventSnippetID", -1);
    if (event >= 0) requireBehavior(n, event, "eventSnippetID");
    const int mode = n.intOr("physicsMode", 0);
    if (mode < 0 || mode > 2) n.failAt("physicsMode", "expected 0, 1 or 2");
    // Must come before scalars(), which closes the node and would refuse the key if nobody had
    // read it.
    if (n.has("behaviors")) set(w, T, at, "snippets", snippets(w, n.at("behaviors")));
    scalars(w, n, T, at);
    return at;
}

std::int32_t ContentBuilder::sprite(Writer& w, const Node& n) {
    // Each animation goes through the same steps: sizes and frame count are settled, shapes are
    // written, and then one sheet is drawn per scale. The sprite's own fields follow once all
    // animations are known, as they depend on the largest frame and on the set of ids.
    const char* T = "TdxSprite";
    const int id = n.at("id").asInt();
    const std::int32_t at = w->allocateRecord(w->recordType(T));
    set(w, T, at, "readableImages", true);
    std::vector<Node> anims = n.at("animations").elements();
    if (anims.empty()) n.failAt("animations", "a sprite needs at least one animation");
    std::set<int> animIds;
    int spriteW = 0, spriteH = 0;
    const std::int32_t list = recordList(w, "TdxAnimation", anims, [&](const Node& a, std::int32_t aa) {
        const char* A = "TdxAnimation";
        const int aid = a.at("id").asInt();
        if (!animIds.insert(aid).second) a.failAt("id", "animation id " + std::to_string(aid) + " is used twice");
        const int fw = a.at("frameWidth").asInt(), fh = a.at("frameHeight").asInt();
        if (fw <= 0 || fh <= 0) a.fail("frame sizes must be positive");
        std::vector<int> durations;
        if (a.has("durations")) {
            for (const auto& d : a.at("durations").elements()) durations.push_back(d.asInt());
        }
        // The count comes from "frames", else from the number of durations, else it is 1. Three
        // durations alone give three frames; "frames" 4 without durations gives four frames of
        // "duration", or 100. If both are given they must agree.
        const int frames = a.intOr("frames", durations.empty() ? 1 : static_cast<int>(durations.size()));
        if (frames <= 0) a.failAt("frames", "needs at least one frame");
        if (durations.empty()) durations.assign(static_cast<std::size_t>(frames), a.intOr("duration", 100));
        if (static_cast<int>(durations.size()) != frames)
            a.failAt("durations", "has " + std::to_string(durations.size()) + " entries for " + std::to_string(frames) + " frames");
        const int across = a.intOr("across", frames);
        if (across <= 0) a.failAt("across", "must be positive");
        // Rounds up, so a last row that is not full still has room: 5 frames with 3 across need (5
        // + 2) / 3 = 2 rows.
        const int down = (frames + across - 1) / across;
        // The sprite takes the largest frame width and the largest frame height over its
        // animations, which may come from two different ones.
        spriteW = std::max(spriteW, fw);
        spriteH = std::max(spriteH, fh);
        set(w, A, aa, "loop", true);
        set(w, A, aa, "originX", fw / 2);
        set(w, A, aa, "originY", fh / 2);
        set(w, A, aa, "durations", intList(w, durations));
        // Collision shapes; a frame-sized box when none are given.
        std::vector<Node> shapes =
            a.has("shapes") ? a.at("shapes").elements() : std::vector<Node>{Node::parse("{\"id\":0}", a.file())};
        const std::int32_t shapeList = recordList(w, "TdxAnimShape", shapes, [&](const Node& s, std::int32_t sa) {
            const char* S = "TdxAnimShape";
            set(w, S, sa, "groupID", -1000);
            set(w, S, sa, "density", 1.0);
            // A shape without geometry takes the whole frame. For a frame of 32 by 48 the text
            // {"box":[0,0,32,48]} is parsed and goes through the same code as a written box. This
            // also serves an animation with no shapes, for which one such shape was made up above.
            if (!s.has("box") && !s.has("polygon") && !s.has("circle")) {
                std::ostringstream box;
                box << "{\"box\":[0,0," << fw << "," << fh << "]}";
                shapeField(w, w->fieldAt(w->recordType(S), sa, "shape"), Node::parse(box.str(), s.file()), false);
            } else {
                shapeField(w, w->fieldAt(w->recordType(S), sa, "shape"), s, false);
            }
            // Marks the three geometry keys as handled, because scalars() below closes the node
            // and does not itself write them.
            s.use("box");
            s.use("polygon");
            s.use("circle");
            requireGroup(s, s.intOr("groupID", -1000), "groupID");
            scalars(w, s, S, sa);
        });
        set(w, A, aa, "shapes", shapeList);
        // The picture, one frame per cell, at every scale.
        Node picture = a.has("picture") ? a.at("picture") : Node::parse("{}", a.file());
        Painter::check(picture, "figure");
        // Checks the whole sheet, not one frame, and does so for every scale before the first
        // canvas is created. With several scales, the largest one usually decides.
        for (const auto& sc : scales_) checkImageSize(a, "frameWidth", "animation", double(fw) * across, double(fh) * down, sc.factor);
        for (const auto& sc : scales_) {
            Canvas c(fw * across, fh * down, sc.factor);
            // Frames fill the sheet row by row. With 3 across, frame 4 lands in column 4 % 3 = 1
            // and row 4 / 3 = 1.
            for (int f = 0; f < frames; ++f)
                Painter::figure(c, picture, (f % across) * fw, (f / across) * fh, fw, fh, f, frames);
            c.savePng(graphics(sc, "sprite-" + std::to_string(id) + "-" + std::to_string(aid) + ".png"));
        }
        // Some of these keys are read only in certain cases. For example, "duration" is never
        // looked at when durations are given, and without this mark close() would refuse it. The
        // values after scalars() are computed from the sheet, so they are set last and a
        // description cannot replace them.
        a.use("frameWidth");
        a.use("frameHeight");
        a.use("durations");
        a.use("duration");
        a.use("frames");
        a.use("shapes");
        scalars(w, a, A, aa);
        set(w, A, aa, "numFrames", frames);
        set(w, A, aa, "across", across);
        set(w, A, aa, "down", down);
        set(w, A, aa, "width", fw * across);
        set(w, A, aa, "height", fh * down);
    });
    set(w, T, at, "animations", list);
    set(w, T, at, "defaultAnimation", anims.front().at("id").asInt());
    // Reads the id again only to check it. The first animation was set as the default above, and
    // scalars() writes the described one over it. The width and height are set before scalars() as
    // well, so a sprite may give its own.
    const int def = n.intOr("defaultAnimation", anims.front().at("id").asInt());
    if (!animIds.count(def)) n.failAt("defaultAnimation", "no animation with id " + std::to_string(def));
    set(w, T, at, "width", spriteW);
    set(w, T, at, "height", spriteH);
    scalars(w, n, T, at);
    return at;
}

std::int32_t ContentBuilder::tileset(Writer& w, const Node& n) {
    const char* T = "TdxTileset";
    const int id = n.at("id").asInt();
    // Filled by index() for every tileset, so the lookup finds its entry.
    const Tileset& info = tilesets_.at(id);
    const int tw = info.tileWidth, th = info.tileHeight;
    if (tw <= 0 || th <= 0) n.fail("tile sizes must be positive");
    const std::int32_t at = w->allocateRecord(w->recordType(T));
    std::vector<Node> tiles = n.has("tiles") ? n.at("tiles").elements() : std::vector<Node>{};
    const int count = static_cast<int>(tiles.size());
    // By default the sheet is as wide as the number of tiles, kept between 1 and 8: no tiles give
    // 1, five give 5 and twenty give 8.
    const int across = n.intOr("across", std::max(1, std::min(8, count)));
    if (across <= 0) n.failAt("across", "must be positive");
    int pictures = count;
    // Here "frames" is the tile's picture position in the sheet, not a count, and it defaults to
    // the place in the list. The sheet must reach the highest position: three tiles with one at
    // position 9 need 10 pictures, which at 3 across makes 4 rows.
    for (std::size_t i = 0; i < tiles.size(); ++i)
        pictures = std::max(pictures, tiles[i].intOr("frames", static_cast<int>(i)) + 1);
    const int down = std::max(1, (pictures + across - 1) / across);
    set(w, T, at, "readableImages", true);
    set(w, T, at, "tileWidth", tw);
    set(w, T, at, "tileHeight", th);
    // One sheet per scale stays open while the list is written, and each tile paints its cell into
    // all of them. The position in this vector matches the position in scales_.
    std::vector<Canvas> sheets;
    for (const auto& sc : scales_) sheets.emplace_back(tw * across, th * down, sc.factor);
    int index = 0;
    const std::int32_t list = recordList(w, "TdxTile", tiles, [&](const Node& t, std::int32_t ta) {
        const char* E = "TdxTile";
        const int tid = t.at("id").asInt();
        // The counter goes up for every tile, even one that gives its position, since the argument
        // is evaluated either way. So the default is always the tile's place in the list, as in
        // the size calculation above.
        const int frame = t.intOr("frames", index++);
        set(w, E, ta, "collision", -1);
        set(w, E, ta, "autotile", -1);
        set(w, E, ta, "frames", frame);
        // For both collision and autotile, -1 means none. Any other value must be an id that
        // index() has recorded.
        const int collision = t.intOr("collision", -1);
        if (collision != -1 && !shapes_.count(collision))
            t.failAt("collision", "no collision shape with id " + std::to_string(collision));
        const int autotile = t.intOr("autotile", -1);
        if (autotile != -1 && !formats_.count(autotile))
            t.failAt("autotile", "no autotile format with id " + std::to_string(autotile));
        std::vector<int> durations;
        if (t.has("durations"))
            for (const auto& d : t.at("durations").elements()) durations.push_back(d.asInt());
        // An empty list is treated like a missing one, so a tile has at least one frame, and the
        // frame count below is never 0.
        if (durations.empty()) durations.push_back(100);
        set(w, E, ta, "durations", intList(w, durations));
        if (t.has("autotileMerge")) {
            std::vector<int> merge;
            // The ids are looked up in the set that index() filled, so a tile may name one that
            // comes later in the same tileset.
            for (const auto& m : t.at("autotileMerge").elements()) {
                if (!info.tiles.count(m.asInt())) m.fail("no tile with id " + std::to_string(m.asInt()));
                merge.push_back(m.asInt());
            }
            set(w, E, ta, "autotileMerge", intList(w, merge));
        }
        Node picture = t.has("picture") ? t.at("picture") : Node::parse("{}", t.file());
        Painter::check(picture, "tile");
        const int frames = static_cast<int>(durations.size());
        for (std::size_t s = 0; s < scales_.size(); ++s) {
            Canvas& sheet = sheets[s];
            const double x = (frame % across) * tw, y = (frame / across) * th;
            // Without colours the tile is a mid grey, and its border is the fill at 0.6 strength:
            // 0x80 is 128, times 0.6 is 76.8, rounded to 77 or 0x4D in each channel.
            const std::uint32_t fill = picture.has("color") ? Canvas::opaque(picture.at("color").asColor()) : 0xFF808080u;
            const std::uint32_t border =
                picture.has("border") ? Canvas::opaque(picture.at("border").asColor()) : Canvas::shade(fill, 0.6);
            // For an autotile the sheet shows only the island picture. The full source goes to a
            // file named by tileset and tile, with the frames side by side, each 2 tiles by 3: 32
            // by 32 tiles with three frames give 192 by 96 pixels at 1x.
            if (autotile != -1) {
                AutotileLayout::drawIsland(sheet, x, y, tw, th, fill, border);
                Canvas src(tw * AutotileLayout::ACROSS * frames, th * AutotileLayout::DOWN, scales_[s].factor);
                for (int f = 0; f < frames; ++f) {
                    // Frames run from 0.8 to 1.2 times the fill, so three frames use 0.8, 1.0 and
                    // 1.2. A single frame keeps the plain fill, which also avoids dividing by
                    // zero.
                    const std::uint32_t ff = frames > 1 ? Canvas::shade(fill, 0.8 + 0.4 * f / (frames - 1)) : fill;
                    AutotileLayout::drawFrame(src, f * tw * AutotileLayout::ACROSS, 0, tw, th, ff, border);
                }
                src.savePng(graphics(scales_[s], "tileset-" + std::to_string(id) + "-" + std::to_string(tid) + ".png"));
            } else {
                // The sheet always shows the tile as frame 0 of 1. Only an animated tile also gets
                // a strip with its frames in one row, under the same file name pattern as an
                // autotile's source.
                Painter::tile(sheet, picture, x, y, tw, th, 0, 1);
                if (frames > 1) {
                    Canvas strip(tw * frames, th, scales_[s].factor);
                    for (int f = 0; f < frames; ++f) Painter::tile(strip, picture, f * tw, 0, tw, th, f, frames);
                    strip.savePng(graphics(scales_[s], "tileset-" + std::to_string(id) + "-" + std::to_string(tid) + ".png"));
                }
            }
        }
        t.use("durations");
        t.use("autotileMerge");
        t.use("picture");
        scalars(w, t, E, ta);
    });
    set(w, T, at, "tiles", list);
    n.use("tiles");
    // The across and down values are set after this, so the record always agrees with the layout
    // the sheets were drawn with.
    scalars(w, n, T, at);
    set(w, T, at, "across", across);
    set(w, T, at, "down", down);
    // Saved only now, because each tile has painted its part into these sheets while the list was
    // written.
    for (std::size_t s = 0; s < scales_.size(); ++s)
        sheets[s].savePng(graphics(scales_[s], "tileset-" + std::to_string(id) + ".png"));
    return at;
}

std::int32_t ContentBuilder::background(Writer& w, const Node& n) {
    const char* T = "TdxBackground";
    const int id = n.at("id").asInt();
    const std::int32_t at = w->allocateRecord(w->recordType(T));
    const int width = n.intOr("width", 640), height = n.intOr("height", 480);
    if (width <= 0 || height <= 0) n.fail("background sizes must be positive");
    set(w, T, at, "xParallaxFactor", 1.0);
    set(w, T, at, "yParallaxFactor", 1.0);
    std::vector<int> durations;
    if (n.has("durations"))
        for (const auto& d : n.at("durations").elements()) durations.push_back(d.asInt());
    set(w, T, at, "durations", intList(w, durations));
    set(w, T, at, "numFrames", durations.size() > 1 ? static_cast<int>(durations.size()) : 0);
    Node picture = n.has("picture") ? n.at("picture") : Node::parse("{}", n.file());
    Painter::check(picture, "background");
    // With one duration or none, a single picture numbered 0 is drawn, although the record's
    // numFrames is then 0. From two durations on, both numbers are the same and there is one file
    // per frame.
    const int frames = durations.size() > 1 ? static_cast<int>(durations.size()) : 1;
    // Every scale is checked before any picture is drawn, with the size of one frame, as frames go
    // to separate files here.
    for (const auto& sc : scales_) checkImageSize(n, "width", "background", width, height, sc.factor);
    for (const auto& sc : scales_)
        for (int f = 0; f < frames; ++f) {
            Canvas c(width, height, sc.factor);
            Painter::background(c, picture, width, height, f);
            c.savePng(graphics(sc, "background-" + std::to_string(id) + "-" + std::to_string(f) + ".png"));
        }
    n.use("durations");
    // The width and height are set once more after this from the values the pictures were drawn
    // with, which also covers the defaults of 640 and 480.
    scalars(w, n, T, at);
    set(w, T, at, "width", width);
    set(w, T, at, "height", height);
    return at;
}

namespace {

// An AngelCode BMFont description and its sheet for the tool's glyphs
// drawn at `size` pixels per glyph pixel.
void writeFont(const std::string& fntPath, const std::string& pngPath, const std::string& face, double size,
               std::uint32_t ink) {
    const auto codes = PixelFont::codes();
    const int cols = 16;
    // A cell is one glyph pixel wider and higher than the glyph, which leaves the gap between
    // letters and lines. The result is rounded to whole pixels once, so that all cells are equal.
    const int cellW = static_cast<int>(std::lround((PixelFont::WIDTH + 1) * size));
    const int cellH = static_cast<int>(std::lround((PixelFont::HEIGHT + 1) * size));
    const int rows = (static_cast<int>(codes.size()) + cols - 1) / cols;
    Canvas sheet(cols * cellW, rows * cellH, 1.0);
    std::ostringstream chars;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // Cells are filled row by row, 16 to a row, in the order of the codes: glyph 18 goes to
        // column 2 of row 1.
        const int cx = static_cast<int>(i % cols) * cellW, cy = static_cast<int>(i / cols) * cellH;
        const auto g = PixelFont::glyph(codes[i]);
        for (int r = 0; r < PixelFont::HEIGHT; ++r)
            for (int c = 0; c < PixelFont::WIDTH; ++c)
                if (g[r][c] == '#') sheet.fill(cx + c * size, cy + r * size, size, size, ink);
        // Each character covers its whole cell and advances by the cell width, so the font has a
        // fixed pitch and the gap needs no offsets.
        chars << "    <char id=\"" << codes[i] << "\" x=\"" << cx << "\" y=\"" << cy << "\" width=\"" << cellW
              << "\" height=\"" << cellH << "\" xoffset=\"0\" yoffset=\"0\" xadvance=\"" << cellW
              << "\" page=\"0\" chnl=\"15\"/>\n";
    }
    sheet.savePng(pngPath);
    std::ostringstream xml;
    // The line height is the full cell, gap included, while the base is the glyph height alone.
    // The page names only the file, without its folder, so the description and the picture must
    // stay side by side.
    xml << "<?xml version=\"1.0\"?>\n<font>\n"
        << "  <info face=\"" << face << "\" size=\"" << cellH << "\" bold=\"0\" italic=\"0\" charset=\"\" unicode=\"0\" "
        << "stretchH=\"100\" smooth=\"0\" aa=\"1\" padding=\"0,0,0,0\" spacing=\"0,0\" lspace=\"0\"/>\n"
        << "  <common lineHeight=\"" << cellH << "\" base=\"" << static_cast<int>(std::lround(PixelFont::HEIGHT * size))
        << "\" scaleW=\"" << sheet.pixelWidth() << "\" scaleH=\"" << sheet.pixelHeight() << "\" pages=\"1\" packed=\"0\"/>\n"
        << "  <pages>\n    <page id=\"0\" file=\"" << fs::path(pngPath).filename().string() << "\"/>\n  </pages>\n"
        << "  <chars count=\"" << codes.size() << "\">\n"
        << chars.str() << "  </chars>\n</font>\n";
    writeText(fntPath, xml.str());
}

}  // namespace

std::int32_t ContentBuilder::font(Writer& w, const Node& n) {
    const char* T = "TdxFont";
    const int id = n.at("id").asInt();
    const std::int32_t at = w->allocateRecord(w->recordType(T));
    const double size = n.doubleOr("size", 2);
    if (size <= 0) n.failAt("size", "must be positive");
    const std::uint32_t ink = n.has("color") ? Canvas::opaque(n.at("color").asColor()) : 0xFFFFFFFFu;
    // Each scale gets its own description and sheet, drawn at the size times the scale, not by
    // enlarging a picture: size 2 at 1.5x uses 3 pixels per glyph pixel.
    for (const auto& sc : scales_)
        writeFont(graphics(sc, "font-" + std::to_string(id) + ".fnt"), graphics(sc, "font-" + std::to_string(id) + ".png"),
                  n.stringOr("name", "font"), size * sc.factor, ink);
    std::string alphabet;
    // The alphabet lists the characters in the same order as the glyphs in the sheet.
    for (int c : PixelFont::codes()) alphabet += static_cast<char>(c);
    // The record holds the height at scale 1, with the same gap of one glyph pixel that
    // writeFont() leaves below each glyph.
    const int height = static_cast<int>(std::lround((PixelFont::HEIGHT + 1) * size));
    set(w, T, at, "alphabet", alphabet);
    set(w, T, at, "height", height);
    set(w, T, at, "rowHeight", height);
    set(w, T, at, "prerendered", true);
    n.use("size");
    n.use("color");
    scalars(w, n, T, at);
    return at;
}

std::int32_t ContentBuilder::sound(Writer& w, const Node& n) {
    const char* T = "TdxMusic";
    const int id = n.at("id").asInt();
    const std::int32_t at = w->allocateRecord(w->recordType(T));
    set(w, T, at, "volume", 100);
    set(w, T, at, "type", "ogg");
    // Without a "tone" the defaults of this structure are encoded, so a sound always has something
    // to play. With one, every field has its own fallback here.
    ToneEncoder::Tone tone;
    if (n.has("tone")) {
        Node t = n.at("tone");
        tone.wave = t.stringOr("wave", "sine");
        if (!ToneEncoder::validWave(tone.wave)) t.failAt("wave", "unknown wave " + tone.wave);
        tone.frequency = t.doubleOr("frequency", 440);
        tone.endFrequency = t.doubleOr("endFrequency", 0);
        tone.seconds = t.doubleOr("seconds", 0.25);
        // A length of exactly 30 seconds is still accepted, while 0 is not. The end frequency is
        // passed on without a check.
        if (tone.frequency <= 0 || tone.seconds <= 0 || tone.seconds > 30) t.fail("needs a positive frequency and 0 to 30 seconds");
        t.close();
    }
    const bool stream = n.boolOr("stream", false);
    // Turning sounds off skips only the encoding. The tone has been checked by then and the record
    // is still written. The stream setting picks the folder, music or sfx, and the file name is
    // the same in both.
    if (options_.sounds) {
        const std::string folder = out_ + (stream ? "/assets/music" : "/assets/sfx");
        fs::create_directories(folder);
        ToneEncoder::write(tone, folder + "/sound-" + std::to_string(id) + ".ogg");
    }
    scalars(w, n, T, at);
    return at;
}

void ContentBuilder::writeResources() {
    auto w = tdxwriter::TdxWriter::create(com::tessary::io::tdx::Typedefs::get());
    struct Item {
        std::string type;
        std::int32_t address;
    };
    // The root list needs its length when it is allocated, so the records are written first and
    // their types and addresses are kept here until all are known.
    std::vector<Item> items;
    // Calls one of the member functions for each node of a section and notes the address it
    // returns. The records end up in the order of the calls below, and within a section in the
    // order of the description.
    auto each = [&](const std::string& key, const std::string& type, auto fn) {
        for (const auto& n : list(key)) items.push_back({type, (this->*fn)(w, n)});
    };
    each("actorTypes", "TdxActorType", &ContentBuilder::actorType);
    each("sprites", "TdxSprite", &ContentBuilder::sprite);
    each("tilesets", "TdxTileset", &ContentBuilder::tileset);
    each("backgrounds", "TdxBackground", &ContentBuilder::background);
    each("fonts", "TdxFont", &ContentBuilder::font);
    each("sounds", "TdxMusic", &ContentBuilder::sound);
    // The records have different types, so the list holds dynamics: each slot gets the typecode of
    // its record and, 4 bytes on, the record's address.
    const std::int32_t list = w->allocateList(*TdxTypes::DYNAMIC, static_cast<std::int32_t>(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::int32_t at = w->elementAt(list, static_cast<std::int32_t>(i));
        w->writeTypecode(at, &w->recordType(items[i].type));
        w->writeInt(at + 4, items[i].address);
    }
    w->setRootList(list);
    writeFile("assets/data/resources.tdx", w->finish());
}

// ---------------------------------------------------------------- game

void ContentBuilder::writeGame() {
    auto w = tdxwriter::TdxWriter::create(com::tessary::io::tdx::Typedefs::get());
    const char* G = "TdxGame";
    const std::int32_t game = w->allocateRecord(w->recordType(G));

    // The fallback is a square of side 1 around the origin with id 0, the same id index()
    // registers when the section is missing. The two must change together.
    const std::vector<Node> shapes =
        parts_->has("collisionShapes")
            ? list("collisionShapes")
            : Node::parse("[{\"id\":0,\"points\":[[-0.5,-0.5],[0.5,-0.5],[0.5,0.5],[-0.5,0.5]]}]", game_.file()).elements();
    set(w, G, game, "shapes", recordList(w, "TdxCollisionShape", shapes, [&](const Node& s, std::int32_t at) {
            set(w, "TdxCollisionShape", at, "points", pointList(w, points(s.at("points"))));
            scalars(w, s, "TdxCollisionShape", at);
        }));

    // The flag comes from index(), where a missing section also made atlas 0 known. The made-up
    // atlas lists no members, so it receives the ones gathered by atlasID.
    const std::vector<Node> atlases =
        defaultAtlas_ ? Node::parse("[{\"id\":0,\"name\":\"Default\",\"allScenes\":true}]", game_.file()).elements()
                      : list("atlases");
    set(w, G, game, "atlases", recordList(w, "TdxAtlas", atlases, [&](const Node& a, std::int32_t at) {
            std::vector<int> members;
            // A members list replaces the gathered set instead of adding to it. Its ids may be of
            // any kind but must exist.
            if (a.has("members")) {
                for (const auto& m : a.at("members").elements()) {
                    requireResource(m, m.asInt(), "", "");
                    members.push_back(m.asInt());
                }
            } else {
                // An atlas that no resource names gets an empty set here, and so an empty list.
                const auto& ids = atlasMembers_[a.at("id").asInt()];
                members.assign(ids.begin(), ids.end());
            }
            set(w, "TdxAtlas", at, "members", intList(w, members));
            scalars(w, a, "TdxAtlas", at);
        }));

    const std::vector<Node>& formats = list("autotileFormats");
    set(w, G, game, "autotileFormats", recordList(w, "TdxAutotileFormat", formats, [&](const Node& f, std::int32_t at) {
            const char* F = "TdxAutotileFormat";
            // Every format gets the same corner sets and flags; formats differ only in the fields
            // their description gives. Scenes store an index into these corner sets, so the tables
            // here and the ones used by writeScene() must be the same.
            const auto& corners = AutotileLayout::corners();
            const ComposedType& ct = w->recordType("TdxCorners");
            const ComposedType& pt = w->recordType("TdxPoint");
            const std::int32_t list = w->allocateList(ct, static_cast<std::int32_t>(corners.size()));
            // The order must follow the one of the Corners array, as q indexes both.
            static const char* names[] = {"topLeft", "topRight", "bottomLeft", "bottomRight"};
            for (std::size_t i = 0; i < corners.size(); ++i) {
                const std::int32_t c = w->elementAt(list, static_cast<std::int32_t>(i));
                for (int q = 0; q < 4; ++q) {
                    const std::int32_t p = w->fieldAt(ct, c, names[q]);
                    w->setField(pt, p, "x", corners[i][q].x);
                    w->setField(pt, p, "y", corners[i][q].y);
                }
            }
            set(w, F, at, "corners", list);
            set(w, F, at, "flags", intList(w, AutotileLayout::flags()));
            set(w, F, at, "across", AutotileLayout::ACROSS);
            set(w, F, at, "down", AutotileLayout::DOWN);
            scalars(w, f, F, at);
        }));

    const std::vector<Node>& groups = list("groups");
    set(w, G, game, "groups", recordList(w, "TdxCollisionGroup", groups, [&](const Node& g, std::int32_t at) {
            // index() has let such an id through, since its set of groups already held it. This is
            // where the clash is refused.
            if (BUILT_IN_GROUPS.count(g.at("id").asInt())) g.failAt("id", "group id " + std::to_string(g.at("id").asInt()) + " is built in");
            scalars(w, g, "TdxCollisionGroup", at);
        }));

    const std::vector<Node>& pairs = list("collisions");
    set(w, G, game, "cgroups", recordList(w, "TdxCollisionPair", pairs, [&](const Node& p, std::int32_t at) {
            if (!p.isArray() || p.size() != 2) p.fail("expected a pair of group ids [a, b]");
            // The last argument is the place in the pair, so that a message points at the wrong
            // one of the two ids.
            requireGroup(p, p.at(0).asInt(), "0");
            requireGroup(p, p.at(1).asInt(), "1");
            set(w, "TdxCollisionPair", at, "group1", p.at(0).asInt());
            set(w, "TdxCollisionPair", at, "group2", p.at(1).asInt());
        }));

    // Without attributes the field is not written at all, rather than given an empty list.
    if (!parts_->attributes().empty()) set(w, G, game, "gameAttributes", attributeList(w));
    w->setRootRecord(w->recordType(G), game);
    writeFile("assets/data/game.tdx", w->finish());
}

// ---------------------------------------------------------------- scenes

void ContentBuilder::writeScene(const Node& s, Writer& headers, std::int32_t headerList, int index) {
    const int id = s.at("id").asInt();
    const std::string name = s.stringOr("name", "Scene " + std::to_string(id));
    {
        // The header goes into the writer shared by all scenes, at this scene's place in the list.
        // Everything after this block belongs to the scene's own writer, and addresses must not be
        // mixed between the two.
        const std::int32_t h = headers->elementAt(headerList, index);
        set(headers, "TdxSceneHeader", h, "id", id);
        set(headers, "TdxSceneHeader", h, "name", name);
        set(headers, "TdxSceneHeader", h, "description", s.stringOr("description", ""));
        set(headers, "TdxSceneHeader", h, "format", s.stringOr("format", ""));
    }
    auto w = tdxwriter::TdxWriter::create(com::tessary::io::tdx::Typedefs::get());
    const char* S = "TdxScene";
    const std::int32_t scene = w->allocateRecord(w->recordType(S));
    const int width = s.at("width").asInt(), height = s.at("height").asInt();
    const int tw = s.intOr("tileWidth", 32), th = s.intOr("tileHeight", 32);
    if (width <= 0 || height <= 0 || tw <= 0 || th <= 0) s.fail("scene and tile sizes must be positive");
    // Only whole tiles count: a scene 650 wide with 32 wide tiles has 20 columns, and the last 10
    // units have no cells.
    const int cols = width / tw, rows = height / th;
    set(w, S, scene, "eventSnippetID", -1);
    set(w, S, scene, "name", name);
    set(w, S, scene, "tileWidth", tw);
    set(w, S, scene, "tileHeight", th);
    const int event = s.intOr("eventSnippetID", -1);
    if (event >= 0) requireBehavior(s, event, "eventSnippetID");

    // Layers, with the tile grids of interactive layers.
    std::set<int> layerIds;
    std::vector<TileLayerFile::Layer> tileLayers;
    std::vector<Node> layers = s.has("layers") ? s.at("layers").elements() : std::vector<Node>{};
    std::vector<std::pair<std::string, std::int32_t>> layerRecords;
    int order = 0;
    for (const auto& l : layers) {
        const int lid = l.at("id").asInt();
        if (!layerIds.insert(lid).second) l.failAt("id", "layer id " + std::to_string(lid) + " is used twice");
        // The "image" key alone decides whether the layer shows a background resource or is an
        // interactive layer. The defaults that follow are set on both types under the same field
        // names.
        const std::string typeName = l.has("image") ? "TdxImageBackground" : "TdxInteractiveLayer";
        const std::int32_t at = w->allocateRecord(w->recordType(typeName));
        set(w, typeName, at, "order", order++);
        set(w, typeName, at, "opacity", 100);
        set(w, typeName, at, "blendmode", "normal");
        set(w, typeName, at, "scrollFactorX", 1.0);
        set(w, typeName, at, "scrollFactorY", 1.0);
        set(w, typeName, at, "visible", true);
        set(w, typeName, at, "name", "Layer " + std::to_string(lid));
        if (l.has("image")) {
            if (l.has("tiles")) l.failAt("tiles", "an image layer holds no tiles");
            const int bg = l.at("image").asInt();
            requireResource(l, bg, "background", "image");
            set(w, typeName, at, "resourceID", bg);
        } else if (l.has("tiles")) {
            Node t = l.at("tiles");
            TileLayerFile::Layer tl;
            tl.id = lid;
            // The counter has already been raised for this layer, hence the minus one. The default
            // is the layer's place among all layers, image layers included.
            tl.zOrder = l.intOr("order", order - 1);
            tl.cols = cols;
            tl.rows = rows;
            // The grid covers the whole scene, so rows that are left out or shorter simply leave
            // their cells at the default. The pass below skips a cell whose tileset is -1.
            tl.cells.assign(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows), {});
            std::map<char, TileLayerFile::Cell> legend;
            Node lg = t.at("legend");
            for (const auto& key : lg.keys()) {
                // The length is counted in bytes, so a character that takes several bytes in UTF-8
                // is refused too. The rows below are read byte by byte in the same way.
                if (key.size() != 1) lg.failAt(key, "legend keys are single characters");
                Node v = lg.at(key);
                if (!v.isArray() || v.size() != 2) v.fail("expected [tileset id, tile id]");
                const int ts = v.at(0).asInt(), tile = v.at(1).asInt();
                requireResource(v, ts, "tileset", "0");
                if (!tilesets_.at(ts).tiles.count(tile))
                    v.failAt("1", "tileset " + std::to_string(ts) + " has no tile " + std::to_string(tile));
                // A layer has one grid with the scene's tile size, so each tileset in its legend
                // must have exactly that size.
                if (tilesets_.at(ts).tileWidth != tw || tilesets_.at(ts).tileHeight != th)
                    v.failAt("0", "tileset " + std::to_string(ts) + " has another tile size than the scene");
                legend[key[0]] = {ts, tile, 0};
            }
            // Moves the whole block of rows within the scene. With x 2 and y 1, the first
            // character of the first row goes to column 2 of row 1, which is cell 22 in a scene 20
            // columns wide.
            const int ox = t.intOr("x", 0), oy = t.intOr("y", 0);
            Node rowsNode = t.at("rows");
            const auto rowNodes = rowsNode.elements();
            for (std::size_t r = 0; r < rowNodes.size(); ++r) {
                const std::string text = rowNodes[r].asString();
                for (std::size_t c = 0; c < text.size(); ++c) {
                    const char ch = text[c];
                    auto it = legend.find(ch);
                    if (it == legend.end()) {
                        // A dot or space means an empty cell only when the legend does not define
                        // it, because the legend is asked first. Such characters skip the bounds
                        // check below, so blank padding may run past the scene's edge.
                        if (ch == '.' || ch == ' ') continue;
                        rowNodes[r].fail(std::string("character '") + ch + "' is not in the legend");
                    }
                    const int row = oy + static_cast<int>(r), col = ox + static_cast<int>(c);
                    if (row < 0 || col < 0 || row >= rows || col >= cols)
                        rowNodes[r].fail("runs past the scene's " + std::to_string(cols) + " by " + std::to_string(rows) + " tiles");
                    tl.cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(col)] = it->second;
                }
            }
            // Autotile indices from the neighbours: the same tile joins.
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c) {
                    // Runs only after all rows are placed, since a pattern also looks at
                    // neighbours to the right and below.
                    auto& cell = tl.cells[static_cast<std::size_t>(r * cols + c)];
                    if (cell.tileset == -1 || !tilesets_.at(cell.tileset).autotiles.count(cell.tile)) continue;
                    // Builds the eight neighbour bits and turns them into a corner set index. A
                    // tile with eight different neighbours has the pattern 255 and shows its
                    // border all round.
                    const int p = AutotileLayout::pattern([&](int dc, int dr) {
                        const int nc = c + dc, nr = r + dr;
                        // Cells outside the scene do not break the autotile, so ground that
                        // reaches the edge runs on without a border there.
                        if (nc < 0 || nr < 0 || nc >= cols || nr >= rows) return false;
                        const auto& o = tl.cells[static_cast<std::size_t>(nr * cols + nc)];
                        return !(o.tileset == cell.tileset && o.tile == cell.tile);
                    });
                    cell.autotileIndex = AutotileLayout::flags()[static_cast<std::size_t>(p)];
                }
            t.use("x");
            t.use("y");
            t.close();
            tileLayers.push_back(std::move(tl));
        }
        l.use("image");
        l.use("tiles");
        const std::string mode = l.stringOr("blendmode", "normal");
        static const std::set<std::string> modes = {"add",    "alpha",   "darken",   "difference", "erase",
                                                    "hardlight", "invert", "lighten", "multiply", "normal",
                                                    "overlay", "screen",  "subtract"};
        // Checked here because scalars() would write any text. The default set earlier is in the
        // list too.
        if (!modes.count(mode)) l.failAt("blendmode", "unknown blend mode " + mode);
        scalars(w, l, typeName, at);
        layerRecords.emplace_back(typeName, at);
    }
    // Interactive layers keep the tile layer's z order in step with the record.
    for (auto& tl : tileLayers)
        for (std::size_t i = 0; i < layers.size(); ++i)
            if (layers[i].at("id").asInt() == tl.id) tl.zOrder = layers[i].intOr("order", static_cast<int>(i));
    // The scene's background joins the same list as the layers, always as the last entry. It has
    // no layer id, so actors cannot be placed on it. A gradient is preferred to a plain colour,
    // and the closing call then refuses a key that was not read.
    if (s.has("background")) {
        Node b = s.at("background");
        if (b.has("gradient")) {
            Node g = b.at("gradient");
            if (g.size() != 2) g.fail("expected two colours");
            const std::int32_t at = w->writeRecord("TdxGradientBackground",
                                                   {{"color1", static_cast<std::int32_t>(g.at(0).asColor())},
                                                    {"color2", static_cast<std::int32_t>(g.at(1).asColor())}});
            layerRecords.emplace_back("TdxGradientBackground", at);
        } else {
            const std::int32_t at =
                w->writeRecord("TdxColorBackground", {{"color", static_cast<std::int32_t>(b.at("color").asColor())}});
            layerRecords.emplace_back("TdxColorBackground", at);
        }
        b.close();
    }
    {
        // Layers and backgrounds are records of several types, so each is listed through a dynamic
        // slot with its typecode and address, as in writeResources().
        const std::int32_t list = w->allocateList(*TdxTypes::DYNAMIC, static_cast<std::int32_t>(layerRecords.size()));
        for (std::size_t i = 0; i < layerRecords.size(); ++i) {
            const std::int32_t at = w->elementAt(list, static_cast<std::int32_t>(i));
            w->writeTypecode(at, &w->recordType(layerRecords[i].first));
            w->writeInt(at + 4, layerRecords[i].second);
        }
        set(w, S, scene, "layers", list);
    }

    // Actors.
    std::set<int> aids;
    // One more than the highest element id so far. Three actors with no id, id 5 and no id get 0,
    // 5 and 6. An explicit id that was already handed out is refused, so a fixed id is best placed
    // on an early actor or chosen high.
    int nextAid = 0;
    std::vector<Node> actors = s.has("actors") ? s.at("actors").elements() : std::vector<Node>{};
    set(w, S, scene, "actorInstances", recordList(w, "TdxActorInstance", actors, [&](const Node& a, std::int32_t at) {
            const char* A = "TdxActorInstance";
            const int aid = a.intOr("aid", nextAid);
            nextAid = std::max(nextAid, aid + 1);
            if (!aids.insert(aid).second) a.failAt("aid", "actor element id " + std::to_string(aid) + " is used twice");
            const int type = a.at("type").asInt();
            requireResource(a, type, "actor type", "type");
            // An actor names its layer by id, not by position, and that id is what the record's z
            // field receives.
            const int layer = a.at("layer").asInt();
            if (!layerIds.count(layer)) a.failAt("layer", "no layer with id " + std::to_string(layer));
            set(w, A, at, "aid", aid);
            set(w, A, at, "id", type);
            set(w, A, at, "z", layer);
            set(w, A, at, "scaleX", 1.0);
            set(w, A, at, "scaleY", 1.0);
            set(w, A, at, "groupID", actorGroups_.at(type));
            // Only an actor with behaviours of its own is marked as customized and gets a list of
            // snippets.
            if (a.has("behaviors")) {
                set(w, A, at, "customized", true);
                set(w, A, at, "snippets", snippets(w, a.at("behaviors")));
            }
            a.use("type");
            a.use("layer");
            a.use("aid");
            // This only checks the group. The record already has the group of the actor type, and
            // scalars() below writes the given one over it.
            if (a.has("groupID")) requireGroup(a, a.at("groupID").asInt(), "groupID");
            scalars(w, a, A, at);
        }));

    // Regions, terrain regions and terrain outlines.
    std::set<int> regionIds;
    // One builder for both kinds of region. Each call has its own set of ids, so a region and a
    // terrain region may share a number, but two of the same kind may not.
    auto regionList = [&](const std::string& key, const std::string& typeName, bool terrain) {
        std::vector<Node> nodes = s.has(key) ? s.at(key).elements() : std::vector<Node>{};
        std::set<int> ids;
        return recordList(w, typeName, nodes, [&](const Node& r, std::int32_t at) {
            const int rid = r.at("id").asInt();
            if (!ids.insert(rid).second) r.failAt("id", "region id " + std::to_string(rid) + " is used twice");
            shapeField(w, w->fieldAt(w->recordType(typeName), at, "shape"), r, true);
            r.use("box");
            r.use("polygon");
            r.use("circle");
            // Terrain regions belong to group 1 unless they name another. Plain regions get no
            // group here.
            if (terrain) {
                set(w, typeName, at, "groupID", 1);
                requireGroup(r, r.intOr("groupID", 1), "groupID");
            }
            scalars(w, r, typeName, at);
        });
    };
    set(w, S, scene, "regions", regionList("regions", "TdxRegion", false));
    set(w, S, scene, "terrainRegions", regionList("terrain", "TdxTerrainRegion", true));
    // The names cross over: the record field "terrain" holds the wireframes, while the
    // description's "terrain" section was written to "terrainRegions" above.
    std::vector<Node> wires = s.has("wireframes") ? s.at("wireframes").elements() : std::vector<Node>{};
    set(w, S, scene, "terrain", recordList(w, "TdxWireframe", wires, [&](const Node& f, std::int32_t at) {
            const ComposedType& wt = w->recordType("TdxWireframe");
            const ComposedType& pt = w->recordType("TdxPoint");
            w->setField(wt, at, "points", pointList(w, points(f.at("points"))));
            const std::int32_t pos = w->fieldAt(wt, at, "position");
            w->setField(pt, pos, "x", f.doubleOr("x", 0));
            w->setField(pt, pos, "y", f.doubleOr("y", 0));
            // Closed directly instead of through scalars(), so an outline takes only points, x and
            // y.
            f.close();
        }));

    // Joints.
    std::vector<Node> joints = s.has("joints") ? s.at("joints").elements() : std::vector<Node>{};
    {
        // Handled after the actors, since a joint refers to their element ids and those must be
        // complete. The three kinds are different record types, so they are collected with their
        // type names and listed through dynamics.
        std::vector<std::pair<std::string, std::int32_t>> records;
        for (const auto& j : joints) {
            const std::string kind = j.at("kind").asString();
            const std::string typeName = kind == "stick"   ? "TdxStickJoint"
                                         : kind == "hinge" ? "TdxHingeJoint"
                                         : kind == "sliding" ? "TdxSlidingJoint"
                                                             : "";
            if (typeName.empty()) j.failAt("kind", "expected \"stick\", \"hinge\" or \"sliding\"");
            const int a1 = j.at("actor1").asInt(), a2 = j.at("actor2").asInt();
            if (!aids.count(a1)) j.failAt("actor1", "no placed actor with element id " + std::to_string(a1));
            // A hinge or sliding joint may have -1 as its second actor, but a stick joint needs
            // two placed actors. The first actor must always exist.
            if (!aids.count(a2) && !(a2 == -1 && kind != "stick"))
                j.failAt("actor2", "no placed actor with element id " + std::to_string(a2));
            const std::int32_t at = w->allocateRecord(w->recordType(typeName));
            scalars(w, j, typeName, at);
            records.emplace_back(typeName, at);
        }
        const std::int32_t list = w->allocateList(*TdxTypes::DYNAMIC, static_cast<std::int32_t>(records.size()));
        for (std::size_t i = 0; i < records.size(); ++i) {
            const std::int32_t at = w->elementAt(list, static_cast<std::int32_t>(i));
            w->writeTypecode(at, &w->recordType(records[i].first));
            w->writeInt(at + 4, records[i].second);
        }
        set(w, S, scene, "joints", list);
    }

    if (s.has("behaviors")) set(w, S, scene, "snippets", snippets(w, s.at("behaviors")));
    std::vector<int> atlasIds;
    if (s.has("atlases")) {
        // The ids listed here replace the default choice, and each must exist. Without the key,
        // the scene gets every known atlas.
        for (const auto& a : s.at("atlases").elements()) {
            requireAtlas(a, a.asInt(), "");
            atlasIds.push_back(a.asInt());
        }
    } else {
        atlasIds.assign(atlases_.begin(), atlases_.end());
    }
    set(w, S, scene, "atlasMembers", intList(w, atlasIds));
    set(w, S, scene, "depth", static_cast<int>(tileLayers.size()));
    // These keys have been handled in this method, partly in other forms: the description and
    // format went to the scene's header. They are marked here so that the closing check in
    // scalars() accepts them.
    for (const char* key : {"layers", "background", "actors", "regions", "terrain", "wireframes", "joints", "behaviors",
                            "atlases", "description", "format"})
        s.use(key);
    // The depth is the number of layers with tiles, set above. It is refused in the description
    // because scalars() would write the given value over the counted one.
    if (s.has("depth")) s.failAt("depth", "is counted by the tool");
    scalars(w, s, S, scene);
    w->setRootRecord(w->recordType(S), scene);
    writeFile("assets/data/scene-" + std::to_string(id) + ".tdx", w->finish());
    // The tile grids go into a file of their own beside the scene's data, under the same id. The
    // order of tileLayers follows the order of the layers.
    writeFile("assets/data/scene-" + std::to_string(id) + ".scn", TileLayerFile::encode(tileLayers));
}

void ContentBuilder::writeScenes() {
    auto headers = tdxwriter::TdxWriter::create(com::tessary::io::tdx::Typedefs::get());
    // The list is allocated at full length before any scene is written, and each writeScene() call
    // fills the element with its index. The headers can be finished only after the last call.
    const std::int32_t list =
        headers->allocateList(headers->recordType("TdxSceneHeader"), static_cast<std::int32_t>(sceneNodes_.size()));
    for (std::size_t i = 0; i < sceneNodes_.size(); ++i) writeScene(sceneNodes_[i], headers, list, static_cast<int>(i));
    headers->setRootList(list);
    writeFile("assets/data/scenes.tdx", headers->finish());
}

// ---------------------------------------------------------------- the rest

void ContentBuilder::writeFonts() {
    // The default font lies outside the scale folders and is drawn once, white, at one pixel per
    // glyph pixel. It does not depend on the fonts in the description.
    writeFont(out_ + "/assets/graphics/default-font.fnt", out_ + "/assets/graphics/default-font.png", "default", 1,
              0xFFFFFFFFu);
}

void ContentBuilder::writeConfig() {
    nlohmann::json config = game_.has("config") ? game_.at("config").json() : nlohmann::json::object();
    if (!config.is_object()) game_.failAt("config", "expected an object");
    // A given starting scene must exist. Otherwise the first scene is taken, and with no scenes at
    // all the setting is left out.
    if (config.contains("initSceneID")) {
        Node c = game_.at("config");
        const int init = c.at("initSceneID").asInt();
        if (!scenes_.count(init)) c.failAt("initSceneID", "no scene with id " + std::to_string(init));
    } else if (!scenes_.empty()) {
        config["initSceneID"] = sceneNodes_.front().at("id").asInt();
    }
    // The names of the built scales are filled in only when the configuration has no list of its
    // own; a given list is kept as it is.
    if (!config.contains("scales")) {
        config["scales"] = nlohmann::json::array();
        for (const auto& s : scales_) config["scales"].push_back(s.name);
    }
    writeText(out_ + "/config/game-config.json", config.dump(2) + "\n");
    // Each variant is the configuration with some settings replaced, for a
    // run that picks another file (another physics mode, say).
    std::map<std::string, std::string> variantFiles;
    // Goes through every main description, not only the one in game_, so descriptions on top of
    // another can add variants. The base configuration for all of them is the one completed above.
    for (const Node& main : parts_->mains()) {
        if (!main.has("configVariants")) continue;
        Node variants = main.at("configVariants");
        if (!variants.isObject()) variants.fail("expected an object of variant name to settings");
        for (const auto& name : variants.keys()) {
            // The name becomes part of a file name, so separators, dots and spaces are refused.
            // The cast is needed because isalnum() is undefined for negative values, which bytes
            // above 127 can be.
            const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char ch) {
                return std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_';
            });
            if (!plain) variants.failAt(name, "variant names are letters, digits, '-' and '_'");
            auto [first, fresh] = variantFiles.emplace(name, variants.file());
            if (!fresh) variants.failAt(name, "configuration variant \"" + name + "\" is given twice (also in " + first->second + ")");
            Node v = variants.at(name);
            if (!v.isObject()) v.fail("expected an object of settings");
            if (v.has("initSceneID") && !scenes_.count(v.at("initSceneID").asInt()))
                v.failAt("initSceneID", "no scene with id " + std::to_string(v.at("initSceneID").asInt()));
            // Starts from the finished configuration, so a variant also has the filled-in starting
            // scene and scales. Settings are replaced whole: a nested object in the variant takes
            // the place of the old one and is not merged with it.
            nlohmann::json variant = config;
            for (const auto& [key, value] : v.json().items()) variant[key] = value;
            writeText(out_ + "/config/game-config-" + name + ".json", variant.dump(2) + "\n");
        }
    }

    // One path per line. The file is written even when there are none, and is then empty.
    std::string preload;
    if (game_.has("preloadPaths"))
        for (const auto& p : game_.at("preloadPaths").elements()) preload += p.asString() + "\n";
    writeText(out_ + "/config/preloadPaths.txt", preload);

    const int w = config.value("stageWidth", 1136), h = config.value("stageHeight", 640);
    // The stage size is used as it is, with at least one pixel each way, and drawn at scale 1
    // only.
    Canvas bg(std::max(1, w), std::max(1, h), 1.0);
    Node picture = game_.has("preloader") ? game_.at("preloader") : Node::parse("{\"gradient\":[\"#203040\",\"#101820\"]}", game_.file());
    Painter::check(picture, "background");
    Painter::background(bg, picture, bg.pixelWidth(), bg.pixelHeight(), 0);
    bg.savePng(out_ + "/config/preloader-bg.png");
}

void ContentBuilder::writeManifest() {
    // Lists the files found under assets at this moment, so it must run after the steps that write
    // them. During build() out_ is the staging folder, so files of an earlier run are not picked
    // up.
    const fw::AssetManifest manifest = fw::AssetManifest::scan(out_, "assets", "default");
    writeText(out_ + "/manifest/default.json", manifest.toJson());
}

void ContentBuilder::build() {
    index();
    // Everything is written beside the folders it replaces and moved into
    // place only when all of it is written: a fault found while writing
    // leaves the game folder as it was.
    const std::string target = out_;
    // Lies inside the game folder, so that the renames at the end normally stay within one file
    // system, which a rename needs.
    const std::string staging = target + "/.bkcontent-partial";
    std::error_code ec;
    // Clears what an interrupted run may have left, so that old files cannot slip into the new
    // folders. The error code keeps a failure here from throwing.
    fs::remove_all(staging, ec);
    // From here on the path helpers and write steps lead into the staging folder. It must be set
    // back on both ways out of this method.
    out_ = staging;
    try {
        // The graphics folders have to exist beforehand because saving a PNG does not make them.
        // The data folder is made here for the same reason of order, so that each step finds its
        // place ready.
        fs::create_directories(out_ + "/assets/data");
        for (const auto& s : scales_) fs::create_directories(out_ + "/assets/graphics/" + s.name);
        // The manifest comes last, as it scans the results of the other steps. The steps before it
        // take their ids from index() and not from each other's files.
        writeBehaviors();
        writeResources();
        writeGame();
        writeScenes();
        writeFonts();
        writeConfig();
        writeManifest();
    } catch (...) {
        // Removes the unfinished output and restores the path before passing the exception on. The
        // error code form is used so that a failed removal does not hide the original fault.
        fs::remove_all(staging, ec);
        out_ = target;
        throw;
    }
    out_ = target;
    for (const char* dir : {"assets", "manifest", "config"}) {
        // The old folder has to go first, since a folder cannot be renamed onto one that is not
        // empty. Each of the three is replaced whole, so files added to them by hand are lost,
        // while the rest of the game folder is left alone.
        fs::remove_all(target + "/" + dir);
        fs::rename(staging + "/" + dir, target + "/" + dir);
    }
    fs::remove_all(staging);
}

}  // namespace bkcontent
