/*
 * Builds game folders with the content tool and can make one of them the running game's content.
 * The unedited sample game and the full pack go through copyOfBuild, which runs the tool once per
 * key and hands out copies, while a description given as text is built anew on each call.
 * useAsContent points the global asset and data state at one folder; dropContent has to follow
 * before other code relies on that state being empty.
 */
#include "support/ContentFolder.h"

#include "bkcontent/ContentTool.h"
#include "com/tessary/Config.h"
#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/actor/Animation.h"
#include "framework/assets/AssetLibrary.h"
#include "framework/assets/AssetManifest.h"
#include "framework/assets/Assets.h"
#include "com/tessary/io/tdx/Typedefs.h"
#include "tdx/io/ByteBuffer.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace testsupport {

ContentFolder::ContentFolder(const std::string& description, bool sounds) : scratch("content") {
    bkcontent::ContentTool::Options options;
    options.sounds = sounds;
    bkcontent::ContentTool::buildText(description, "test.json", scratch.path(), scratch.path(), options);
}

ContentFolder::ContentFolder() : scratch("content") {}

// The key alone decides what comes back: once a build has succeeded under a key, later calls with
// that key never run their own `build`, so two different builds need two keys. If `build` throws,
// the entry stays null and the next call tries again.
std::unique_ptr<ContentFolder> ContentFolder::copyOfBuild(const std::string& key,
                                                          const std::function<std::unique_ptr<ContentFolder>()>& build) {
    // Kept until the process ends; the pack took seconds to build under
    // the sanitizers, a copy takes milliseconds.
    static std::map<std::string, std::unique_ptr<ContentFolder>> built;
    std::unique_ptr<ContentFolder>& first = built[key];
    if (!first) first = build();
    // The constructor without arguments is private and make_unique cannot reach it, hence the
    // plain new here and in the factories below.
    std::unique_ptr<ContentFolder> copy(new ContentFolder());
    // Without the recursive option the subfolders, assets/data among them, would not be copied.
    std::filesystem::copy(first->path(), copy->path(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    return copy;
}

std::unique_ptr<ContentFolder> ContentFolder::sampleGame() {
    return copyOfBuild("sample", [] {
        std::unique_ptr<ContentFolder> folder(new ContentFolder());
        bkcontent::ContentTool::Options options;
        options.sounds = false;
        bkcontent::ContentTool::buildFile(std::string(BK_SOURCE_DIR) + "/content/game.json", folder->path(), options);
        return folder;
    });
}

// Built on every call, since no key could tell one edit from another. The source content folder is
// passed along with the changed text, so the scene files are still found there although the
// description now comes from memory.
std::unique_ptr<ContentFolder> ContentFolder::sampleGame(const std::function<void(std::string&)>& edit, bool sounds) {
    const std::string folder = std::string(BK_SOURCE_DIR) + "/content";
    std::ifstream in(folder + "/game.json", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string description((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (edit) edit(description);
    std::unique_ptr<ContentFolder> out(new ContentFolder());
    bkcontent::ContentTool::Options options;
    options.sounds = sounds;
    bkcontent::ContentTool::buildText(description, "game.json", out->path(), folder, options);
    return out;
}

std::unique_ptr<ContentFolder> ContentFolder::gamePack(bool sounds) {
    // The two variants have separate keys; under a shared one, whichever was built first would be
    // served for both.
    return copyOfBuild(sounds ? "pack with sounds" : "pack", [sounds] {
        std::unique_ptr<ContentFolder> folder(new ContentFolder());
        bkcontent::ContentTool::Options options;
        options.sounds = sounds;
        bkcontent::ContentTool::buildFile(std::string(BK_SOURCE_DIR) + "/content/game/game.json", folder->path(), options);
        return folder;
    });
}

bool ContentFolder::exists(const std::string& relative) const { return std::filesystem::exists(file(relative)); }

std::vector<std::uint8_t> ContentFolder::bytes(const std::string& relative) const {
    std::ifstream in(file(relative), std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::shared_ptr<tdx::io::TdxReader> ContentFolder::read(const std::string& relative) const {
    auto reader = std::make_shared<tdx::io::TdxReader>(com::tessary::io::tdx::Typedefs::get(), false, true);
    reader->readData(tdx::io::ByteBuffer::make(bytes(relative), relative));
    return reader;
}

void ContentFolder::useAsContent() const {
    const std::string root = path() + "/";
    fw::Assets::registerLibrary("default", std::make_shared<fw::AssetLibrary>(fw::AssetManifest::scan(root, "assets"), root));
    com::tessary::Data::useFolder(file("assets/data"));
}

// Everything cleared here is global, so the call needs no folder object and clears whatever folder
// was in use.
void ContentFolder::dropContent() {
    using namespace com::tessary;
    Config::initSceneID = 0;
    Data::resetStatics();
    Data::byteSource = nullptr;
    models::GameModel::resetStatics();
    models::actor::Animation::resetStatics();
    fw::Assets::reset();
    Engine::IMG_BASE.clear();
}

}  // namespace testsupport
