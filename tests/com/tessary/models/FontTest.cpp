// Font resources: which files a font reads at each asset scale, the shared
// default font, unloading to it and the failures of damaged files.

#include "com/tessary/models/Font.h"

#include "com/tessary/Engine.h"
#include "com/tessary/graphics/fonts/BitmapFont.h"
#include "framework/assets/Assets.h"
#include "framework/display/BitmapData.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Function.h"
#include "runtime/ScriptError.h"
#include "runtime/Trace.h"
#include "support/content/ContentFiles.h"
#include "support/content/ImageAssets.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <string>

namespace font_test {

namespace {

using com::tessary::Engine;
using com::tessary::models::Font;
using com::tessary::models::FontPtr;

// A description of `count` glyphs 'A', 'B', ... of the given height.
std::string description(int count, int height) {
    std::string chars;
    // Glyph i is a 4-pixel-wide cell at x = 4 * i, all in one row, which matches the sheet of 4 *
    // count by height pixels that serve() makes: three glyphs sit at x 0, 4 and 8 of a 12-pixel
    // sheet.
    for (int i = 0; i < count; ++i)
        chars += "<char id=\"" + std::to_string('A' + i) + "\" x=\"" + std::to_string(4 * i) + "\" y=\"0\" width=\"4\" height=\"" +
                 std::to_string(height) + "\" xoffset=\"0\" yoffset=\"0\" xadvance=\"5\"/>";
    // The info element carries lspace, the attribute that isBitmapFont() looks for.
    return "<?xml version=\"1.0\"?><font><info face=\"f\" lspace=\"0\"/><chars count=\"" + std::to_string(count) + "\">" + chars +
           "</chars></font>";
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.install();
        Engine::SCALE = 1;
        Engine::IMG_BASE = "1x";
    }
    // The default font and the engine's scale and folder are static and outlive the fixture.
    // Without this reset, a default font loaded by one test would still be there for the check in
    // another that none is loaded yet.
    void TearDown() override {
        Font::resetStatics();
        Engine::SCALE = 1;
        Engine::IMG_BASE.clear();
    }
    // Font files at `folder` ("" for the default font's place).
    void serve(const std::string& stem, int count, int height) {
        // The description and the sheet share one stem, which includes the scale folder for
        // content fonts. The tests call this before assets.install().
        assets.addFile("assets/graphics/" + stem + ".fnt", description(count, height));
        assets.add("assets/graphics/" + stem + ".png", fw::BitmapData(4 * count, height, true, 0xFFFFFFFF));
    }
    static FontPtr content(int id) { return std::make_shared<Font>(id, -1, "Font " + std::to_string(id), false); }
    static FontPtr defaultResource() { return std::make_shared<Font>(-1, 0, "", true); }

    testsupport::ContentFiles files;
    testsupport::ImageAssets assets;
};

// Each set of files has its own glyph count and height, so the values read back tell which set was
// loaded: 2 and 6 for 1x, 3 and 12 for 2x, 4 and 8 for the default font.
TEST_F(FontTest, ReadsTheFilesOfItsScaleFolder) {
    serve("1x/font-7", 2, 6);
    serve("2x/font-7", 3, 12);
    serve("default-font", 4, 8);
    assets.install();
    struct Case {
        bool isDefault;
        std::string scaleFolder;
        double scale;
        int letters, height;
        double fontScale;
    };
    const std::vector<Case> cases = {
        {false, "1x", 1, 2, 6, 1.0},
        {false, "2x", 2, 3, 12, 1.0},
        {true, "1x", 1, 4, 8, 1.0},
        {true, "2x", 2, 4, 8, 2.0},  // no scale folder; the scale goes into fontScale
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.isDefault ? "default " : "content ") << c.scaleFolder);
        // Folder and scale are set before the resource is made and loaded, so both steps see this
        // case's values.
        Engine::IMG_BASE = c.scaleFolder;
        Engine::SCALE = c.scale;
        auto font = c.isDefault ? defaultResource() : content(7);
        EXPECT_FALSE(font->graphicsLoaded) << "no atlas, no load at construction";
        EXPECT_FALSE(font->font);
        // The load throws this spacing away, hence the 0 expected below.
        font->setLetterSpacing(3);
        font->loadGraphics();
        EXPECT_TRUE(font->graphicsLoaded);
        ASSERT_TRUE(font->font);
        EXPECT_EQ(font->font->get_numLetters(), c.letters);
        EXPECT_EQ(font->getHeight(), c.height);
        EXPECT_DOUBLE_EQ(font->fontScale, c.fontScale);
        EXPECT_EQ(font->letterSpacing, 0);
        // Loading a default resource installs its glyphs as the shared default font. Loading a
        // content font leaves the shared one alone, and here it is still null in the content cases
        // because they run first.
        EXPECT_EQ(Font::defaultFont == font->font, c.isDefault);
        EXPECT_EQ(font->font->isDefault, c.isDefault);
    }
}

TEST_F(FontTest, LetterSpacingIsClearedByEveryLoadAndUnload) {
    serve("1x/font-7", 2, 6);
    assets.install();
    auto font = content(7);
    font->loadGraphics();
    font->setLetterSpacing(3);
    EXPECT_EQ(font->letterSpacing, 3);
    // A reload goes through the same reset of the spacing as a first load, and leaves the font
    // loaded.
    font->reloadGraphics(-1);
    EXPECT_EQ(font->letterSpacing, 0);
    EXPECT_TRUE(font->graphicsLoaded);
    font->setLetterSpacing(-2);
    font->unloadGraphics();
    EXPECT_EQ(font->letterSpacing, 0);
}

TEST_F(FontTest, UnloadingFallsBackToTheDefaultFont) {
    serve("1x/font-7", 2, 6);
    serve("default-font", 4, 8);
    assets.install();
    auto font = content(7);
    font->loadGraphics();
    // With no default font to fall back to, unloading leaves the glyph pointer null, and
    // getHeight() has to answer 0 instead of reading through it.
    font->unloadGraphics();
    EXPECT_FALSE(font->graphicsLoaded);
    EXPECT_FALSE(font->font) << "no default font loaded yet";
    EXPECT_EQ(font->getHeight(), 0);

    // A default resource loaded at scale 2 gets a fontScale of 2.0, as the table in the first test
    // shows. The content font that falls back to the same glyphs takes their height of 8 but keeps
    // its own fontScale of 1.0. IMG_BASE stays at 1x, so the content font still finds its files.
    Engine::SCALE = 2;
    auto def = defaultResource();
    def->loadGraphics();
    font->loadGraphics();
    font->unloadGraphics();
    EXPECT_EQ(font->font, Font::defaultFont);
    EXPECT_EQ(font->getHeight(), 8);
    EXPECT_DOUBLE_EQ(font->fontScale, 1.0);

    // Each load of a default-font resource installs a new default font,
    // over the one sheet the asset cache keeps.
    auto before = Font::defaultFont;
    auto second = defaultResource();
    second->loadGraphics();
    EXPECT_NE(Font::defaultFont, before);
    EXPECT_EQ(Font::defaultFont->getTileset()->get_bitmapData(), before->getTileset()->get_bitmapData());

    // Scripts reach resetStatics by class and function name, so the lookup is tested along with
    // its effect on the shared default font.
    auto rt = rt::ClassRegistry::instance().resolveClass("com.tessary.models.Font")->getStaticFunction("resetStatics");
    ASSERT_TRUE(rt);
    rt->call({});
    EXPECT_FALSE(Font::defaultFont);
}

TEST_F(FontTest, AContentSheetIsAFreshCopyEachLoad) {
    serve("1x/font-7", 2, 6);
    assets.install();
    auto a = content(7), b = content(7);
    a->loadGraphics();
    b->loadGraphics();
    // Two fonts over the same file must not share pixels, or a change to one sheet would show in
    // the other. The default font's sheet, in contrast, is shared between loads.
    EXPECT_NE(a->font->getTileset()->get_bitmapData(), b->font->getTileset()->get_bitmapData());
}

TEST_F(FontTest, LoadingTwiceReadsTheFilesOnce) {
    serve("1x/font-7", 2, 6);
    assets.install();
    auto font = content(7);
    font->loadGraphics();
    auto glyphs = font->font;
    // Gone from disk: a second read would trace that they are missing.
    std::filesystem::remove(fw::Assets::getPath("assets/graphics/1x/font-7.fnt").value());
    std::filesystem::remove(fw::Assets::getPath("assets/graphics/1x/font-7.png").value());
    // The capture starts after the first load, so an empty trace speaks for the second load alone.
    // The unchanged glyph pointer shows that nothing was rebuilt either.
    rt::TraceCapture traces;
    font->loadGraphics();
    EXPECT_EQ(font->font, glyphs);
    EXPECT_TRUE(traces.texts().empty());
}

TEST_F(FontTest, DamagedFilesFailByName) {
    // Font 8 has a sheet but a description cut off in the middle of a tag, font 9 has a good
    // description and no sheet, and font 10 has no files at all.
    assets.addFile("assets/graphics/1x/font-8.fnt", "<font><chars><char id=\"65\"");
    assets.add("assets/graphics/1x/font-8.png", fw::BitmapData(4, 4));
    assets.addFile("assets/graphics/1x/font-9.fnt", description(2, 6));
    assets.install();
    struct Case {
        int id;
        std::string file;
    };
    for (const auto& c : std::vector<Case>{{8, "assets/graphics/1x/font-8.fnt"}, {10, "assets/graphics/1x/font-10.fnt"}}) {
        auto font = content(c.id);
        rt::TraceCapture traces;
        try {
            font->loadGraphics();
            ADD_FAILURE() << "no error for font " << c.id;
        } catch (const rt::ScriptError& e) {
            EXPECT_NE(e.message().find(c.file), std::string::npos) << e.message();
        }
        // A failed load leaves the font in its unloaded state, without half-built glyphs.
        EXPECT_FALSE(font->graphicsLoaded);
        EXPECT_FALSE(font->font);
    }

    // A missing sheet: the asset library's trace and a font without glyphs.
    auto font = content(9);
    rt::TraceCapture traces;
    font->loadGraphics();
    // Unlike a bad description, a missing sheet does not throw. The load counts as done, but the
    // font has no letters and a height of 0 although its description lists two glyphs.
    ASSERT_EQ(traces.texts().size(), 1u);
    EXPECT_NE(traces.texts()[0].find("assets/graphics/1x/font-9.png"), std::string::npos);
    EXPECT_TRUE(font->graphicsLoaded);
    ASSERT_TRUE(font->font);
    EXPECT_EQ(font->font->get_numLetters(), 0);
    EXPECT_EQ(font->getHeight(), 0);
}

TEST(FontDescription, IsBitmapFontLooksForLspaceInTheInfoOfAFont) {
    struct Case {
        const char* xml;
        bool want;
    };
    // The info must be a direct child of a font element, which need not be the root. The presence
    // of lspace is what counts, so an empty value passes, while an info beside the font, under
    // pages or inside a comment does not.
    const std::vector<Case> cases = {
        {"<font><info lspace=\"0\"/></font>", true},
        {"<?xml version=\"1.0\"?><font><common/><info face=\"x\" lspace=\"2\"/></font>", true},
        {"<root><font><info lspace=\"\"/></font></root>", true},
        {"<font><info face=\"x\"/></font>", false},
        {"<font/><info lspace=\"0\"/>", false},
        {"<other><info lspace=\"0\"/></other>", false},
        {"<font><pages><info lspace=\"0\"/></pages></font>", false},
        {"<font><!-- <info lspace=\"0\"/> --></font>", false},
    };
    auto font = std::make_shared<Font>();
    for (const auto& c : cases) {
        pugi::xml_document doc;
        doc.load_string(c.xml);
        EXPECT_EQ(font->isBitmapFont(doc), c.want) << c.xml;
    }
    // Called from a script, the function takes the XML as text and parses it first. Text that does
    // not parse gives false, not an error.
    EXPECT_TRUE(font->getFieldByName("isBitmapFont").asFunction()->call({rt::Dynamic("<font><info lspace=\"1\"/></font>")}).toBool());
    EXPECT_FALSE(font->getFieldByName("isBitmapFont").asFunction()->call({rt::Dynamic("<font><info lspace")}).toBool());
}

}  // namespace

}  // namespace font_test
