/*
 * Builds a game into a private temporary folder and points the engine's global state at the
 * result. Both build methods write to the "game" subfolder and then share one step that registers
 * the assets, sets the data folder and resets the engine. That state is static, so only one such
 * folder can be in use at a time, and the engine should be created after the build.
 */
#include "engine/BenchGameFolder.h"

#include "com/tessary/Config.h"
#include "com/tessary/Data.h"
#include "com/tessary/Engine.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/actor/Animation.h"
#include "framework/assets/AssetLibrary.h"
#include "framework/assets/AssetManifest.h"
#include "framework/assets/Assets.h"
#include "framework/tween/Actuate.h"
#include "runtime/Trace.h"

#include "bkcontent/ContentTool.h"

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace bench {

using namespace com::tessary;
namespace fs = std::filesystem;

// The process id keeps runs side by side apart; a folder left over under the same name is emptied
// first.
BenchGameFolder::BenchGameFolder(const std::string& name)
    : folder_(fs::temp_directory_path() / ("bk-" + name + "-bench-" + std::to_string(::getpid()))) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
}

void BenchGameFolder::build(const std::string& description, const fs::path& sources) {
    bkcontent::ContentTool::Options options;
    options.sounds = false;
    const fs::path out = folder_ / "game";
    bkcontent::ContentTool::buildText(description, "bench.json", out.string(), sources.string(), options);
    useBuilt();
}

void BenchGameFolder::buildFile(const fs::path& description) {
    bkcontent::ContentTool::Options options;
    options.sounds = false;
    bkcontent::ContentTool::buildFile(description.string(), (folder_ / "game").string(), options);
    useBuilt();
}

void BenchGameFolder::useBuilt() {
    const fs::path out = folder_ / "game";
    // The trailing slash is needed because the root is handed on as a plain string prefix.
    const std::string root = out.string() + "/";
    fw::Assets::registerLibrary("default", std::make_shared<fw::AssetLibrary>(fw::AssetManifest::scan(root, "assets"), root));
    Data::useFolder(out.string() + "/assets/data");
    Engine::resetStatics();
    Engine::IMG_BASE = "1x";
    rt::setTraceFunction([](const rt::Dynamic&, const rt::PosInfos&) {});
}

// Puts the shared state back for the next benchmark, and removes the files last, once the engine,
// data and assets have let go of them.
BenchGameFolder::~BenchGameFolder() {
    Engine::resetStatics();
    fw::Actuate::reset();
    rt::setTraceFunction(rt::defaultTrace);
    Config::initSceneID = 0;
    Config::physicsMode = 0;
    Data::resetStatics();
    Data::byteSource = nullptr;
    models::GameModel::resetStatics();
    models::actor::Animation::resetStatics();
    fw::Assets::reset();
    fs::remove_all(folder_);
}

fs::path BenchGameFolder::sampleContent() {
    return fs::path(BK_SOURCE_DIR) / "content";
}

// A file that cannot be opened gives an empty string, not an error.
std::string BenchGameFolder::readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace bench
