/*
 * Gives arbitrary bytes to one loader per entry and then uses what was read, so that faults
 * surfacing only after loading are reached too. Where an entry catches ScriptError, that is the
 * accepted answer to bad input; other exceptions leave the entry. Inputs follow one another in one
 * process, so config and data clear the static state they filled before returning. The data entry
 * needs a complete game around its input, which comes from sample files built on first use and
 * kept in memory.
 */
#include "loaderfuzz/LoaderFuzz.h"

#include "bkcontent/ContentTool.h"
#include "com/tessary/Config.h"
#include "com/tessary/Data.h"
#include "com/tessary/engine/box2d/BodyInertia.h"
#include "com/tessary/models/GameModel.h"
#include "com/tessary/models/Scene.h"
#include "com/tessary/models/actor/Animation.h"
#include "com/tessary/models/actor/Sprite.h"
#include "com/tessary/models/collision/Masklist.h"
#include "com/tessary/models/physics/FixtureDefinition.h"
#include "framework/assets/AssetManifest.h"
#include "framework/display/BitmapData.h"
#include "framework/media/VorbisStream.h"
#include "framework/storage/SharedObjectCodec.h"
#include "framework/utils/Json.h"
#include "runtime/Record.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "runtime/ValueRelease.h"
#include "tdx/io/ByteBuffer.h"

#include <array>
#include <box2d/box2d.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <unistd.h>

namespace loaderfuzz {

namespace {

// The length is passed on, so zero bytes inside the input are kept.
std::string text(const std::uint8_t* data, std::size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// Traces of bad input are expected by the thousand: kept, not printed.
struct Quiet {
    rt::TraceCapture capture;
};

// The order matters: the first byte of a data input is an index into this list, so reordering it
// changes which file a stored input replaces.
constexpr std::array<const char*, 4> kDataFiles = {"assets/data/game.tdx", "assets/data/scenes.tdx", "assets/data/resources.tdx",
                                                   "assets/data/behaviors.tdx"};

// The sample game's four data files, built once.
const std::map<std::string, std::vector<std::uint8_t>>& sampleFiles() {
    static const auto files = [] {
        std::map<std::string, std::vector<std::uint8_t>> out;
        // The process id keeps fuzzers running side by side out of each other's folder.
        auto folder = std::filesystem::temp_directory_path() / ("bk-loaderfuzz-" + std::to_string(::getpid()));
        bkcontent::ContentTool::Options options;
        // Only the four data files are read back, so no sounds are needed.
        options.sounds = false;
        bkcontent::ContentTool::buildFile(std::string(BK_SOURCE_DIR) + "/content/game.json", folder.string(), options);
        for (const char* path : kDataFiles) {
            std::ifstream in(folder / path, std::ios::binary);
            out[path] = std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        std::error_code ec;
        // This overload reports through ec instead of throwing, so a folder that cannot be removed
        // does not stop the run.
        std::filesystem::remove_all(folder, ec);
        return out;
    }();
    return files;
}

// Masks of simple physics as an actor builds them, measured and collided
// with themselves; the fixtures of normal physics on a body in a world.
void useShapes(const std::shared_ptr<com::tessary::models::actor::Animation>& animation) {
    namespace collision = com::tessary::models::collision;
    // An animation entry may hold no object, as may the hitboxes and fixtures below.
    if (!animation) return;
    std::vector<collision::MaskPtr> masks;
    for (const auto& [key, hitbox] : animation->simpleShapes)
        if (hitbox) masks.push_back(hitbox->clone());
    auto list = std::make_shared<collision::Masklist>(masks);
    auto other = std::make_shared<collision::Masklist>(masks);
    (void)list->collideMasklist(*other);
    b2World world(b2Vec2(0, 10));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    b2Body* body = world.CreateBody(&def);
    // As an actor adds them: a body whose inertia would be lost to
    // rounding stops turning first.
    for (const auto& [key, fixture] : animation->physicsShapes) {
        if (!fixture || !fixture->def.shape) continue;
        // Must come before CreateFixture, which adds the fixture's mass to the body. Once rotation
        // is fixed it stays so, and later fixtures skip the test.
        if (!body->IsFixedRotation() && !com::tessary::engine::BodyInertia::holds(*body, &fixture->def)) body->SetFixedRotation(true);
        body->CreateFixture(&fixture->def);
    }
    // One short step makes the solver work with the masses and shapes just added.
    world.Step(0.01f, 3, 3);
}

}  // namespace

int LoaderFuzz::config(const std::uint8_t* data, std::size_t size) {
    Quiet quiet;
    using com::tessary::Config;
    try {
        Config::loadFromString(text(data, size), false);
        (void)fw::Json::stringify(Config::data);
    } catch (const rt::ScriptError&) {
    }
    // Done after success and failure alike, so the next input does not start with this one's
    // settings.
    Config::data = nullptr;
    return 0;
}

int LoaderFuzz::manifest(const std::uint8_t* data, std::size_t size) {
    try {
        auto m = fw::AssetManifest::parse(text(data, size), "fuzz.json");
        auto again = fw::AssetManifest::parse(m.toJson(), "fuzz-again.json");
        // A manifest written out and parsed again must list as many assets. The trap kills the
        // process, which makes libFuzzer keep the input.
        if (again.assets.size() != m.assets.size()) __builtin_trap();
    } catch (const rt::ScriptError&) {
    }
    return 0;
}

int LoaderFuzz::slot(const std::uint8_t* data, std::size_t size) {
    rt::RecordPtr first;
    try {
        first = fw::SharedObjectCodec::decode(text(data, size));
    } catch (const rt::ScriptError&) {
        return 0;
    }
    // What was read can be written, and reads back.
    rt::RecordPtr second = fw::SharedObjectCodec::decode(fw::SharedObjectCodec::encode(*first));
    // Each pointer is moved into root, so the locals no longer hold the records when freeGraph
    // takes the graph apart.
    for (rt::RecordPtr* r : {&first, &second}) {
        rt::Dynamic root(std::move(*r));
        rt::ValueRelease::freeGraph(root);
    }
    return 0;
}

int LoaderFuzz::png(const std::uint8_t* data, std::size_t size) {
    Quiet quiet;
    auto image = fw::BitmapData::fromPngBytes(std::vector<std::uint8_t>(data, data + size));
    // The last pixel is the one at the far end of the image, (15, 15) for 16 by 16, so a buffer
    // shorter than the stated size shows up here.
    if (image) (void)image->getPixel32(image->get_width() - 1, image->get_height() - 1);
    return 0;
}

int LoaderFuzz::ogg(const std::uint8_t* data, std::size_t size) {
    Quiet quiet;
    // The decoder reads files: one per process, rewritten for each input.
    static const std::string path =
        (std::filesystem::temp_directory_path() / ("bk-loaderfuzz-" + std::to_string(::getpid()) + ".ogg")).string();
    {
        // The inner block closes the stream, which flushes the bytes before the decoder opens the
        // path.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    (void)fw::VorbisStream::decodeWhole(path);
    if (auto stream = fw::VorbisStream::open(path)) {
        // Room for 1024 frames of all channels: 2048 floats for stereo.
        std::vector<float> out(1024 * static_cast<std::size_t>(stream->channels()));
        // At most eight reads, so a long stream cannot hold up the run; zero or a negative result
        // ends it sooner.
        for (int i = 0; i < 8 && stream->read(out.data(), 1024) > 0; ++i) {
        }
        // Reads again from the middle, or from the start when no positive length is known.
        if (stream->seek(stream->lengthFrames() > 0 ? stream->lengthFrames() / 2 : 0)) (void)stream->read(out.data(), 1024);
    }
    std::remove(path.c_str());
    return 0;
}

int LoaderFuzz::data(const std::uint8_t* data, std::size_t size) {
    using com::tessary::Data;
    // The selector byte below needs at least one byte.
    if (size == 0) return 0;
    Quiet quiet;
    const auto& files = sampleFiles();
    // The first byte picks the file and the rest becomes its content: 6 % 4 = 2 replaces
    // resources.tdx, while the other three come from the sample game.
    const std::string replaced = kDataFiles[data[0] % kDataFiles.size()];
    auto input = tdx::io::ByteBuffer::make(std::vector<std::uint8_t>(data + 1, data + size), replaced);
    // Captures locals by reference, so it must not outlive this call; it is cleared at the end.
    Data::byteSource = [&](const std::string& path) -> std::shared_ptr<const tdx::io::ByteBuffer> {
        if (path == replaced) return input;
        auto it = files.find(path);
        return it == files.end() ? nullptr : tdx::io::ByteBuffer::make(it->second, path);
    };
    try {
        auto d = Data::get();
        // Each lookup has its own try, so one broken resource does not keep the others from being
        // read.
        for (const auto& entry : d->resourceLookup) {
            try {
                (void)d->resource(entry.first);
            } catch (const rt::ScriptError&) {
            }
        }
        for (const auto& entry : d->behaviorLookup) {
            try {
                (void)d->behavior(entry.first);
            } catch (const rt::ScriptError&) {
            }
        }
        auto game = com::tessary::models::GameModel::get();
        // What the program does next with what was read: masks and bodies
        // built from every animation's shapes, every scene read whole.
        for (const auto& entry : d->resourceLookup) {
            rt::Dynamic r;
            try {
                r = rt::Dynamic(std::static_pointer_cast<rt::Object>(d->resource(entry.first)));
            } catch (const rt::ScriptError&) {
                // Already tried above; a resource that does not load has no shapes to use.
                continue;
            }
            if (auto sprite = r.as<com::tessary::models::actor::Sprite>())
                for (const auto& [id, animation] : sprite->animations) useShapes(animation);
        }
        game->loadScenes();
        for (const auto& [id, scene] : game->scenes) {
            try {
                if (scene) (void)scene->load();
            } catch (const rt::ScriptError&) {
            }
        }
    } catch (const rt::ScriptError&) {
    }
    // Without these resets the next input would meet the game and data of this one instead of
    // loading its own.
    com::tessary::models::GameModel::resetStatics();
    com::tessary::models::actor::Animation::resetStatics();
    Data::resetStatics();
    Data::byteSource = nullptr;
    return 0;
}

// LoaderFuzzMain compares these names with LOADER_FUZZ_TARGET and aborts when none matches, so
// renaming one means changing the build's name as well.
const std::vector<LoaderFuzz::Target>& LoaderFuzz::targets() {
    static const std::vector<Target> list = {{"config", &LoaderFuzz::config}, {"manifest", &LoaderFuzz::manifest},
                                             {"slot", &LoaderFuzz::slot},     {"png", &LoaderFuzz::png},
                                             {"ogg", &LoaderFuzz::ogg},       {"data", &LoaderFuzz::data}};
    return list;
}

std::string LoaderFuzz::corpusFolder(const std::string& target) { return std::string(BK_SOURCE_DIR) + "/tools/loaderfuzz/corpus/" + target; }

}  // namespace loaderfuzz
