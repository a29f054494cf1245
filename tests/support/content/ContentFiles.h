#pragma once
// The four content data files written with the TDX writer, served to the
// content registry in place of the asset library. Records are written
// through the schema views on the files' writers; install() finishes the
// files and points the registry at them.

#include "com/tessary/io/tdx/game/TdxGame.h"
#include "tdx/io/ByteBuffer.h"
#include "tdxwriter/TdxWriter.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace com::tessary::io::tdx::scene {
class TdxScene;
}

namespace testsupport {

class ContentFiles {
public:
    ContentFiles();
    // Drops the registry and the game model and forgets the files.
    ~ContentFiles();

    // A view of the record type on the resources file, allocated and
    // entered in the resource list.
    template <class View>
    std::shared_ptr<View> resource(int id, const std::string& name, int atlasID = 0) {
        auto v = std::make_shared<View>(resources);
        v->allocateNew();
        v->setId(id);
        v->setName(name);
        v->setAtlasID(atlasID);
        resourceRecords.push_back(v);
        return v;
    }
    // An extra element of the resource list (a record of no resource type, say).
    void addResourceValue(const rt::Dynamic& value) { resourceRecords.push_back(value); }

    // Scene headers (id, name) written on install.
    std::vector<std::pair<int, std::string>> sceneHeaders;
    // The record of a scene data file, allocated on its own writer and
    // written as "assets/data/scene-<id>.tdx" on install.
    std::shared_ptr<com::tessary::io::tdx::scene::TdxScene> sceneRecord(int id);

    // Finishes the four files (behaviour list: `behaviorCount` records
    // filled by fillBehavior) and serves them.
    void install();
    // Reads of each path since install.
    int reads(const std::string& path) const;

    std::shared_ptr<tdxwriter::TdxWriter> game, scenes, resources, behaviors;
    std::shared_ptr<com::tessary::io::tdx::game::TdxGame> gameRecord;
    // Filled by the test before install: a behaviour list of this many
    // records, each handed to fillBehavior.
    int behaviorCount = 0;
    std::function<void(int index, rt::Object& snippetDef)> fillBehavior;

    std::map<std::string, std::shared_ptr<const tdx::io::ByteBuffer>> files;
    std::map<std::string, int> readCounts;

private:
    std::vector<rt::Dynamic> resourceRecords;
    std::map<int, std::pair<std::shared_ptr<tdxwriter::TdxWriter>, std::shared_ptr<com::tessary::io::tdx::scene::TdxScene>>>
        sceneRecords;
};

}  // namespace testsupport
