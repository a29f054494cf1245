/*
 * Exercises the path from files on disk to assets in use: a folder is scanned into a manifest, the
 * manifest is read into a library, and the library serves bytes, text, images and sounds directly
 * or through a Preloader. The fixture writes a small game folder and points the static fw::Assets
 * at it, so a test that adds files must write the manifest again before it calls loadLibrary. Two
 * kinds of failure are kept apart: a bad manifest raises a ScriptError, while an asset that is
 * missing or unusable gives an empty result and a trace.
 */
#include "framework/assets/AssetLibrary.h"
#include "framework/assets/AssetManifest.h"
#include "framework/assets/BitmapDataLoader.h"
#include "framework/assets/Assets.h"
#include "framework/assets/Preloader.h"
#include "framework/display/BitmapData.h"
#include "framework/events/Event.h"
#include "framework/events/EventDispatcher.h"
#include "framework/events/ProgressEvent.h"
#include "framework/media/Sound.h"

#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "support/OggFiles.h"
#include "support/Reproducers.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace assets_test {

namespace {

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The length is passed because the text contains zero bytes, which would otherwise end it
        // at once. The first four bytes are a big-endian 1, read back later with readInt.
        root.write("assets/data/game.tdx", std::string("\x00\x00\x00\x01tdx", 7));
        root.write("assets/graphics/default-font.fnt", "<font/>");
        root.write("assets/graphics/1x/tileset-1.png", "not really a png");
        root.write("assets/music/sound-2.ogg", "ogg");
        // Scanned before the manifest is written. Tests can extend this copy by hand and write it
        // out again.
        manifest = fw::AssetManifest::scan(root.path(), "assets");
        root.write("manifest/default.json", manifest.toJson());
        // Assets keeps its state in statics, so it is cleared before the paths are set, and again
        // in TearDown so that the next test starts empty.
        fw::Assets::reset();
        fw::Assets::defaultRootPath() = root.path() + "/";
        fw::Assets::libraryPaths()["default"] = root.path() + "/manifest/default.json";
    }
    void TearDown() override { fw::Assets::reset(); }

    testsupport::ScratchFolder root{"assets"};
    fw::AssetManifest manifest;
};

TEST_F(AssetsTest, ScannedManifestTypesAndRoundTrip) {
    auto back = fw::AssetManifest::parse(manifest.toJson(), "test");
    ASSERT_EQ(back.assets.size(), 4u);
    // Entries are expected in path order, with "1x" ahead of "default-font" because digits sort
    // before letters.
    std::vector<std::pair<std::string, fw::AssetType>> expected = {
        {"assets/data/game.tdx", fw::AssetType::BINARY},
        {"assets/graphics/1x/tileset-1.png", fw::AssetType::IMAGE},
        {"assets/graphics/default-font.fnt", fw::AssetType::TEXT},
        {"assets/music/sound-2.ogg", fw::AssetType::MUSIC},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(back.assets[i].id, expected[i].first);
        EXPECT_EQ(back.assets[i].type, expected[i].second);
        // Music is the one type here that the scan does not mark for preloading.
        EXPECT_EQ(back.assets[i].preload, expected[i].second != fw::AssetType::MUSIC);
    }
    EXPECT_EQ(back.assets[0].size, 7);
    // In turn: no text at all, an array instead of an object, no asset list, an entry without an
    // id, and an unknown type.
    for (const char* bad : {"", "[]", R"({"name":"d"})", R"({"name":"d","assets":[{"path":"x"}]})",
                            R"({"name":"d","assets":[{"id":"x","type":"video"}]})"}) {
        EXPECT_THROW(fw::AssetManifest::parse(bad, "m.json"), rt::ScriptError) << bad;
    }
}

TEST_F(AssetsTest, LibraryIsUnknownUntilLoadedThenLookupsWork) {
    EXPECT_EQ(fw::Assets::getLibrary("default"), nullptr);
    auto lib = fw::Assets::loadLibrary("default");
    EXPECT_EQ(fw::Assets::getLibrary("default"), lib);
    auto bytes = fw::Assets::getBytes("assets/data/game.tdx");
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes->length(), 7);
    EXPECT_EQ(bytes->readInt(), 1);
    // The four bytes read above moved only the first array's cursor; a second lookup starts at 0.
    EXPECT_EQ(fw::Assets::getBytes("assets/data/game.tdx")->position(), 0) << "each lookup has its own cursor";
    EXPECT_EQ(fw::Assets::getText("assets/graphics/default-font.fnt"), "<font/>");
    // A library name and a colon may come before the id; without them the default library is used.
    EXPECT_EQ(fw::Assets::getText("default:assets/graphics/default-font.fnt"), "<font/>");

    rt::TraceCapture traces;
    // Failed lookups do not raise. Each gives null or an empty optional and leaves one trace, and
    // the list below checks their order and wording.
    EXPECT_EQ(fw::Assets::getBytes("assets/data/scene-9.scn"), nullptr);
    EXPECT_FALSE(fw::Assets::getText("nope.fnt").has_value());
    EXPECT_EQ(fw::Assets::getMusic("assets/music/sound-2.ogg"), nullptr) << "no Ogg Vorbis data in the file";
    EXPECT_EQ(fw::Assets::getSound("assets/sfx/sound-3.ogg"), nullptr);
    EXPECT_EQ(traces.texts(), (std::vector<std::string>{"Asset not found: assets/data/scene-9.scn", "Asset not found: nope.fnt",
                                                         "Asset is no sound: assets/music/sound-2.ogg",
                                                         "Asset not found: assets/sfx/sound-3.ogg"}));

    // This text has already been read twice, so the empty result shows that getText goes back to
    // the disk and not to a kept copy.
    std::remove((root.path() + "/assets/graphics/default-font.fnt").c_str());
    EXPECT_FALSE(fw::Assets::getText("assets/graphics/default-font.fnt").has_value()) << "listed but gone from disk";
}

TEST_F(AssetsTest, MissingOrInvalidManifestRaises) {
    fw::Assets::libraryPaths()["default"] = root.path() + "/manifest/absent.json";
    EXPECT_THROW(fw::Assets::loadLibrary("default"), rt::ScriptError);
    root.write("manifest/bad.json", "{oops");
    fw::Assets::libraryPaths()["default"] = root.path() + "/manifest/bad.json";
    fw::Preloader p;
    p.addLibraryName("default");
    // Adding the name alone raises nothing; the manifest is read in load, and that is where the
    // error comes out.
    EXPECT_THROW(p.load(), rt::ScriptError);
    // This name has no entry in libraryPaths, which raises just as an unreadable manifest does.
    EXPECT_THROW(fw::Assets::loadLibrary("other"), rt::ScriptError);
}

// Returns the error message, or "parsed" when nothing was raised, so input wrongly accepted shows
// up as a plain string mismatch.
std::string manifestError(const std::string& text) {
    try {
        fw::AssetManifest::parse(text, "m.json");
    } catch (const rt::ScriptError& e) {
        return e.message();
    }
    return "parsed";
}

// Sizes that have no integer value, and nesting past the limit, fail with
// the file and the entry named.
TEST_F(AssetsTest, DamagedManifestsNameTheFileAndTheField) {
    using testsupport::Reproducers;
    EXPECT_EQ(manifestError(Reproducers::text("manifest-size-1e300.json")), "Invalid asset manifest m.json: size of a out of range");
    EXPECT_EQ(manifestError(Reproducers::text("manifest-fuzz-ub.json")), "Invalid asset manifest m.json: size of t.txt out of range");
    const std::string head = R"({"name":"default","assets":[{"id":"a","size":)";
    // 9223372036854775808 is 2^63, one more than a signed 64-bit integer holds. -0.5e-300 would be
    // cut to 0, so the sign has to be checked before the fraction is dropped.
    for (const char* size : {"1.5e19", "-1", "9223372036854775808", "-0.5e-300"}) {
        EXPECT_EQ(manifestError(head + size + "}]}"), "Invalid asset manifest m.json: size of a out of range") << size;
    }
    // Fractions are cut, not rounded: 12.75 becomes 12. The second size is the largest 64-bit
    // value, which a double cannot hold exactly, so whole numbers must not pass through one.
    auto ok = fw::AssetManifest::parse(head + "12.75}, {\"id\":\"b\",\"size\":9223372036854775807}]}", "m.json");
    EXPECT_EQ(ok.assets[0].size, 12);
    EXPECT_EQ(ok.assets[1].size, 9223372036854775807);
    // 100000 open brackets are far past the limit of 512. The parser has to stop at the limit,
    // since one that recursed all the way could run out of stack.
    std::string deep = head + "0, \"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}]}";
    EXPECT_EQ(manifestError(deep), "Invalid asset manifest m.json: nested deeper than 512 levels");
}

TEST_F(AssetsTest, PreloaderReportsProgressThenCompletesAndHidesTheDisplay) {
    auto display = std::make_shared<fw::EventDispatcher>();
    std::vector<std::string> log;
    display->addEventListener("progress", rt::makeClosure("p", 1, [&](std::vector<rt::Dynamic>& a) {
                                  auto e = a[0].as<fw::ProgressEvent>();
                                  log.push_back("progress " + std::to_string(int(e->bytesLoaded)) + "/" + std::to_string(int(e->bytesTotal)));
                                  return rt::Dynamic();
                              }));
    display->addEventListener("complete", rt::makeClosure("c", 1, [&](auto&) {
                                  log.push_back("complete");
                                  return rt::Dynamic();
                              }));
    fw::Preloader p(display);
    // An asset is always loaded whole, so even a budget of 1 byte lets one through in each frame.
    p.setBytesPerFrame(1);  // one asset per frame
    p.setDisplayHooks([&](auto&) { log.push_back("show"); }, [&](auto&) { log.push_back("hide"); });
    p.onComplete.add(rt::makeClosure("done", 0, [&](auto&) {
        log.push_back("onComplete");
        return rt::Dynamic();
    }));
    auto lib = fw::Assets::loadLibrary("default");
    // Only the image of 16 bytes and the font of 7 are left to preload, 23 in total. The image is
    // first in the manifest, hence 16/23 and then 23/23.
    lib->preload()->set("assets/data/game.tdx", false);  // marks are writable before loading starts
    p.addLibrary(lib);
    p.load();
    // Bounded, so a preloader that never completes fails the test instead of hanging it.
    for (int frame = 0; frame < 5 && !p.complete(); ++frame) p.update();
    EXPECT_TRUE(p.complete());
    // The display hears complete before it is hidden, and onComplete comes last, when the loading
    // screen is already gone.
    EXPECT_EQ(log, (std::vector<std::string>{"show", "progress 16/23", "progress 23/23", "complete", "hide", "onComplete"}));
    EXPECT_TRUE(lib->isCached("assets/graphics/default-font.fnt"));
    // Never marked for preloading, so it is not in the cache even though loading has completed.
    EXPECT_FALSE(lib->isCached("assets/music/sound-2.ogg"));
}

TEST_F(AssetsTest, AMadeDisplayIsMadeOnlyWhenLoadingOutlastsTheFirstFrame) {
    // Per frame budget in bytes, and what the display sees: made in the
    // first frame that leaves work, shown, then the same events as a display
    // given at the start; never made when the first frame loads it all.
    struct Case {
        // With 1 byte the first frame loads the 16 byte image and leaves 7 bytes, so a display is
        // needed. With 1e6 both assets fit into the first frame.
        double bytesPerFrame;
        std::vector<std::string> log;
    } cases[] = {
        {1, {"make", "show", "progress 16/23", "progress 23/23", "complete", "hide", "onComplete"}},
        {1e6, {"onComplete"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> log;
        // Naming the DisplayMaker type selects the constructor that takes a maker rather than a
        // finished display.
        fw::Preloader p(fw::Preloader::DisplayMaker([&] {
            // Logged when the maker runs, so its place in the list shows when the display came
            // into being.
            log.push_back("make");
            auto display = std::make_shared<fw::EventDispatcher>();
            display->addEventListener("progress", rt::makeClosure("p", 1, [&](std::vector<rt::Dynamic>& a) {
                                          auto e = a[0].as<fw::ProgressEvent>();
                                          log.push_back("progress " + std::to_string(int(e->bytesLoaded)) + "/" +
                                                        std::to_string(int(e->bytesTotal)));
                                          return rt::Dynamic();
                                      }));
            display->addEventListener("complete", rt::makeClosure("c", 1, [&](auto&) { return log.push_back("complete"), rt::Dynamic(); }));
            return display;
        }));
        p.setBytesPerFrame(c.bytesPerFrame);
        p.setDisplayHooks([&](auto&) { log.push_back("show"); }, [&](auto&) { log.push_back("hide"); });
        p.onComplete.add(rt::makeClosure("done", 0, [&](auto&) { return log.push_back("onComplete"), rt::Dynamic(); }));
        auto lib = fw::Assets::loadLibrary("default");
        lib->preload()->set("assets/data/game.tdx", false);
        p.addLibrary(lib);
        p.load();
        // Calling load makes no display; that is decided in update, once the first frame has shown
        // whether work remains.
        EXPECT_EQ(p.display(), nullptr);
        for (int frame = 0; frame < 5 && !p.complete(); ++frame) p.update();
        EXPECT_TRUE(p.complete());
        EXPECT_EQ(log, c.log) << c.bytesPerFrame;
    }
}

TEST_F(AssetsTest, EmptyPreloadCompletesInTheFirstFrame) {
    // The only entry is not to be preloaded, and no file named "a" is written, so nothing may be
    // read from disk either.
    auto m = fw::AssetManifest::parse(R"({"name":"default","assets":[{"id":"a","path":"a","type":"text","size":3,"preload":false}]})", "t");
    auto display = std::make_shared<fw::EventDispatcher>();
    int progress = 0, complete = 0;
    display->addEventListener("progress", rt::makeClosure("p", 1, [&](auto&) { return ++progress, rt::Dynamic(); }));
    display->addEventListener("complete", rt::makeClosure("c", 1, [&](auto&) { return ++complete, rt::Dynamic(); }));
    fw::Preloader p(display);
    p.addLibrary(std::make_shared<fw::AssetLibrary>(m, root.path() + "/"));
    p.load();
    // Even with nothing to load, completion waits for the first update, so listeners added after
    // load still hear it.
    EXPECT_FALSE(p.complete());
    p.update();
    EXPECT_TRUE(p.complete());
    EXPECT_EQ(progress, 0);
    EXPECT_EQ(complete, 1);
    // Updating after completion must do nothing; the complete event is sent once.
    p.update();
    EXPECT_EQ(complete, 1);
}

}  // namespace

namespace {

fw::BitmapDataPtr sampleImage() {
    auto bd = std::make_shared<fw::BitmapData>(3, 2, true, 0x00000000);
    // Opaque, half transparent and fully clear pixels with different channels, so swapped channels
    // or lost alpha would show. Index i lies at column i % 3 and row i / 3: i = 4 is 0x7F0000FF at
    // column 1, row 1.
    const std::uint32_t px[6] = {0xFF112233, 0x80FF0000, 0x00000000, 0xFF00FF00, 0x7F0000FF, 0xFFFFFFFF};
    for (int i = 0; i < 6; ++i) bd->setPixel32(i % 3, i / 3, px[i]);
    return bd;
}

void expectSamplePixels(const fw::BitmapDataPtr& bd) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller carries
    // on after it.
    ASSERT_NE(bd, nullptr);
    ASSERT_EQ(bd->get_width(), 3);
    ASSERT_EQ(bd->get_height(), 2);
    // Compared with a newly made sample and not with the raw numbers, so anything setPixel32 does
    // to a colour applies to both sides.
    auto ref = sampleImage();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(bd->getPixel32(x, y), ref->getPixel32(x, y)) << x << "," << y;
}

TEST_F(AssetsTest, ImagesComeBackWithTheirExactPixelsSharedOrFresh) {
    auto png = sampleImage()->encodePng();
    root.write("assets/graphics/default-font.png", std::string(png.begin(), png.end()));
    // The fixture's manifest was written before this PNG existed, so the folder is scanned again
    // before the library is loaded.
    root.write("manifest/default.json", fw::AssetManifest::scan(root.path(), "assets").toJson());
    fw::Assets::loadLibrary("default");
    auto shared = fw::Assets::getBitmapData("assets/graphics/default-font.png");
    expectSamplePixels(shared);
    EXPECT_EQ(fw::Assets::getBitmapData("assets/graphics/default-font.png"), shared);
    // Passing false asks for a copy of its own: equal pixels, but a new object on each call, so
    // changing it leaves the shared image alone.
    auto fresh = fw::Assets::getBitmapData("assets/graphics/default-font.png", false);
    expectSamplePixels(fresh);
    EXPECT_NE(fresh, shared);
    EXPECT_NE(fw::Assets::getBitmapData("assets/graphics/default-font.png", false), fresh);
    rt::TraceCapture traces;
    EXPECT_EQ(fw::Assets::getBitmapData("assets/graphics/1x/tileset-1.png"), nullptr) << "bytes that are no image";
    EXPECT_EQ(fw::Assets::getBitmapData("assets/graphics/none.png"), nullptr);
    // One trace for the file that does not decode and one for the id that is not listed.
    EXPECT_EQ(traces.lines().size(), 2u);
}

// A content file reached through a link that leads out of the game folder
// is refused naming it; a link within the folder is read.
TEST_F(AssetsTest, AFileLinkedFromOutsideTheGameFolderIsRefusedNamingIt) {
    testsupport::ScratchFolder outside{"outside"};
    outside.write("secret.tdx", "outside bytes");
    std::filesystem::create_symlink(outside.file("secret.tdx"), root.file("assets/data/scenes.tdx"));
    // The link is followed, not banned: its target lies within the root, so this one must be
    // readable.
    std::filesystem::create_symlink(root.file("assets/data/game.tdx"), root.file("assets/data/copy.tdx"));
    std::filesystem::create_directories(root.file("assets/sfx"));
    std::filesystem::create_symlink(outside.file("secret.tdx"), root.file("assets/sfx/sound-1.ogg"));
    // Here the folder is the link and the file inside it is an ordinary one, so checking the last
    // part of the path alone would miss it.
    std::filesystem::create_symlink(outside.path(), root.file("assets/linked"));
    // Listed by hand: the scan names a linked file by where it leads.
    auto scanned = manifest;
    for (const char* id : {"assets/data/copy.tdx", "assets/data/scenes.tdx", "assets/sfx/sound-1.ogg", "assets/linked/secret.tdx"}) {
        fw::AssetManifest::Entry e;
        e.id = e.path = id;
        // The .ogg entry is listed as a sound so that the refusal is also tried through getSound,
        // not just through getBytes.
        e.type = std::string(id).find(".ogg") != std::string::npos ? fw::AssetType::SOUND : fw::AssetType::BINARY;
        scanned.assets.push_back(e);
    }
    root.write("manifest/default.json", scanned.toJson());
    fw::Assets::loadLibrary("default");
    rt::TraceCapture traces;
    EXPECT_TRUE(fw::Assets::getBytes("assets/data/copy.tdx"));
    // A permitted link is read without any trace, so the traces that follow come from refusals.
    EXPECT_TRUE(traces.texts().empty());
    for (const char* id : {"assets/data/scenes.tdx", "assets/linked/secret.tdx"}) {
        // Cleared for each id, so the single trace counted below belongs to this lookup.
        traces.clear();
        EXPECT_EQ(fw::Assets::getBytes(id), nullptr) << id;
        ASSERT_EQ(traces.texts().size(), 1u) << id;
        EXPECT_NE(traces.texts()[0].find(std::string("Asset ") + id + " refused"), std::string::npos) << traces.texts()[0];
        EXPECT_NE(traces.texts()[0].find("outside the game folder"), std::string::npos) << traces.texts()[0];
    }
    traces.clear();
    EXPECT_EQ(fw::Assets::getSound("assets/sfx/sound-1.ogg"), nullptr);
    // Only the first trace is checked here; the sound lookup may add others after the refusal.
    ASSERT_FALSE(traces.texts().empty());
    EXPECT_NE(traces.texts()[0].find("Asset assets/sfx/sound-1.ogg refused"), std::string::npos) << traces.texts()[0];
}

TEST_F(AssetsTest, ImageFilesLoadThroughASettledFuture) {
    auto png = sampleImage()->encodePng();
    root.write("config/preloader-bg.png", std::string(png.begin(), png.end()));
    auto ok = fw::BitmapDataLoader::loadFromFile(root.file("config/preloader-bg.png"));
    // The future is settled when loadFromFile returns, so a callback added afterwards runs at
    // once. The lines below rely on this when they use got straight away.
    EXPECT_TRUE(ok->isComplete());
    fw::BitmapDataPtr got;
    ok->onComplete([&](const rt::Dynamic& v) { got = v.as<fw::BitmapData>(); });
    expectSamplePixels(got);
    // then gives a new future holding the function's result, here the width of 3.
    auto bitmapSize = ok->then([](const rt::Dynamic& v) { return rt::Dynamic(v.as<fw::BitmapData>()->get_width()); });
    EXPECT_EQ(bitmapSize->value().toInt(), 3);

    auto missing = fw::BitmapDataLoader::loadFromFile(root.file("config/absent.png"));
    std::string error;
    bool completed = false;
    missing->onComplete([&](const rt::Dynamic&) { completed = true; });
    // A failure passes through then without calling its function, so an onError at the end of the
    // chain still gets the original message.
    missing->then([](const rt::Dynamic& v) { return v; })->onError([&](const rt::Dynamic& e) { error = e.toString(); });
    EXPECT_FALSE(completed);
    EXPECT_EQ(error, "Cannot load image: " + root.file("config/absent.png"));
    // The direct form reports the same failure as null, with no future to carry an error.
    EXPECT_EQ(fw::BitmapDataLoader::loadBitmapData(root.file("config/absent.png")), nullptr);
}

}  // namespace

TEST(AssetSounds, EffectsDecodeWholeAndMusicStreamsAnewOnEachLookup) {
    // The tone is generated by sox, so without that tool there is nothing to decode.
    if (!testsupport::OggFiles::available()) GTEST_SKIP() << "sox is not installed";
    testsupport::ScratchFolder root{"asset-sounds"};
    const std::string tone = testsupport::OggFiles::tone("asset-tone", 0.25);
    ASSERT_FALSE(tone.empty());
    std::ifstream in(tone, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    root.write("assets/sfx/sound-1.ogg", bytes);
    // The same bytes are written under both folders, so the two assets differ only in their path.
    root.write("assets/music/sound-2.ogg", bytes);
    // The library is built directly from a scan, without the static Assets and its paths.
    fw::AssetLibrary library(fw::AssetManifest::scan(root.path(), "assets"), root.path() + "/");

    auto effect = std::dynamic_pointer_cast<fw::Sound>(library.getSound("assets/sfx/sound-1.ogg"));
    ASSERT_TRUE(effect);
    // The length is in milliseconds: a tone of 0.25 seconds gives 250.
    EXPECT_EQ(effect->get_length(), 250);
    auto first = library.getMusic("assets/music/sound-2.ogg");
    auto second = library.getMusic("assets/music/sound-2.ogg");
    ASSERT_TRUE(first && second);
    // Two lookups of the same music must not share an object, unlike images, which are shared by
    // default.
    EXPECT_NE(first, second);
    EXPECT_EQ(std::dynamic_pointer_cast<fw::Sound>(first)->get_length(), 250);
}

}  // namespace assets_test
