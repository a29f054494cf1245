#pragma once
// One run of the content tool over one description: indexes every id
// first, so references can be checked in any order, then writes each data
// file with its images and sounds.

#include "bkcontent/ContentTool.h"
#include "bkcontent/Description.h"
#include "bkcontent/Node.h"
#include "tdx/core/ComposedType.h"
#include "tdxwriter/TdxWriter.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace bkcontent {

class ContentBuilder {
public:
    // mainPath, when the description is a file, keeps that file from being
    // included again.
    ContentBuilder(Node game, std::string baseFolder, std::string outDir, ContentTool::Options options,
                   std::string mainPath = "");
    void build();

private:
    struct Behavior {
        std::string type;
        std::map<std::string, int> attributeIds;    // by id text, name and full name
        std::map<int, std::string> attributeTypes;  // by id
    };
    struct Tileset {
        int tileWidth = 32, tileHeight = 32;
        std::set<int> tiles;
        std::set<int> autotiles;
    };
    struct Scale {
        std::string name;
        double factor;
    };
    using Writer = std::shared_ptr<tdxwriter::TdxWriter>;

    void index();
    void indexResource(const Node& n, const std::string& kind);
    void writeBehaviors();
    void writeResources();
    void writeGame();
    void writeScenes();
    void writeScene(const Node& scene, Writer& headers, std::int32_t headerList, int index);
    void writeFonts();
    void writeConfig();
    void writeManifest();

    std::int32_t actorType(Writer& w, const Node& n);
    std::int32_t sprite(Writer& w, const Node& n);
    std::int32_t tileset(Writer& w, const Node& n);
    std::int32_t background(Writer& w, const Node& n);
    std::int32_t font(Writer& w, const Node& n);
    std::int32_t sound(Writer& w, const Node& n);

    // Writes the keys of n not yet used that name scalar fields of the type;
    // any other key is an unknown field.
    void scalars(Writer& w, const Node& n, const std::string& typeName, std::int32_t record);
    void set(Writer& w, const std::string& typeName, std::int32_t record, const std::string& field,
             const rt::Dynamic& value);
    // A list of records of the type, each element written by f(node, address).
    template <typename F>
    std::int32_t recordList(Writer& w, const std::string& typeName, const std::vector<Node>& nodes, F f);
    std::int32_t intList(Writer& w, const std::vector<int>& values);
    std::int32_t pointList(Writer& w, const std::vector<std::pair<double, double>>& points);
    std::vector<std::pair<double, double>> points(const Node& n);
    // A value stored as an attribute or map entry: lists become dynamic
    // lists, objects lists of map elements.
    void dynamicValue(Writer& w, std::int32_t at, const Node& value, const std::string& type);
    std::int32_t mapList(Writer& w, const Node& object);
    // The game attributes of every file of the description.
    std::int32_t attributeList(Writer& w);
    // A record list of every file of the description.
    const std::vector<Node>& list(const std::string& key) const;
    // " (also in FILE)" when an id given twice was first given in another file.
    static std::string also(const std::string& firstFile, const Node& second);
    // Behaviour attachments ("behaviors": [{"id", "enabled", "values"}]).
    std::int32_t snippets(Writer& w, const Node& list);
    // A shape record for a dynamic field: "box", "polygon" or "circle".
    void shapeField(Writer& w, std::int32_t at, const Node& owner, bool region);
    void writeFile(const std::string& relative, const std::vector<std::uint8_t>& bytes);

    void requireResource(const Node& n, int id, const std::string& kind, const std::string& key);
    void requireGroup(const Node& n, int id, const std::string& key);
    void requireAtlas(const Node& n, int id, const std::string& key);
    void requireBehavior(const Node& n, int id, const std::string& key);
    std::string graphics(const Scale& s, const std::string& name) const;

    Node game_;
    std::string base_;
    std::string mainPath_;
    std::unique_ptr<Description> parts_;
    std::string out_;
    ContentTool::Options options_;
    std::vector<Scale> scales_;
    std::map<int, std::string> resources_;  // id -> kind
    std::map<int, std::string> resourceFiles_;  // id -> file that gives it
    std::map<int, Behavior> behaviors_;
    std::map<int, Tileset> tilesets_;
    std::map<int, int> actorGroups_;  // actor type id -> group
    std::set<int> groups_, atlases_, shapes_, formats_, scenes_;
    std::map<int, std::set<int>> atlasMembers_;
    bool defaultAtlas_ = false;
    std::vector<Node> sceneNodes_;
};

}  // namespace bkcontent
