/*
 * Checks the image and text content parsers end to end. A script's text form is loaded into the
 * test widgets, and the test then inspects their per-state looks and text records and counts the
 * logged warnings. It also saves the widget, loads those bytes back and compares the two. The
 * gprTestScripts fixture supplies the folder, the log and the LoadText, LoadBytes, Save and
 * Compile steps, and PropertyIds reads the saved binary form by walking its chunk headers.
 */
#include "Engine/App/Gf/gfTextSet.h"
#include "gprTestScripts.h"

#include <typeinfo>

namespace {

using gprContentParsersTest = gprTestScripts;

// The ids of the chunks inside the first object chunk, in order.
std::string PropertyIds(const std::string& bytes) {
    // Each chunk header is a 4-byte id, a 4-byte payload size and two more bytes, so starting at
    // 10 skips the outer object's header and each step jumps a header plus its payload; for the
    // compiled bytes of Image { Id "x" } the child at 10 has size 2, at becomes 22, the end, and
    // the result is "IDNM ". Fewer than 10 bytes left ends the walk.
    std::string ids;
    for (size_t at = 10; at + 10 <= bytes.size();) {
        u32 size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        ids += bytes.substr(at, 4) + " ";
        at += 10 + size;
    }
    return ids;
}

} // namespace

TEST_F(gprContentParsersTest, MaterialLookPerState) {
    guiContainer screen;
    LoadText(
        "Container { Image { Color 300 0 -1 Over Transparency 0.5 Idle Tile 2 2 Over Color 7 7 7 Nonsense\n"
        "  ImageState \"a.png\" Pressed Tile 3 4 Pressed MakeTransparencyMap 0.25 Pressed\n"
        "  Transparency 1e99 Pressed } }",
        &screen);
    auto& image = dynamic_cast<gprTestImage&>(*screen.GetChild(0));
    // Colour values wrap into a byte: 300 becomes 44 and -1 becomes 255.
    EXPECT_EQ(image.looks.at(1).rgb, (std::array<u8, 3>{44, 0, 255}));
    EXPECT_EQ(image.looks.at(0).alpha, 0.5f);
    EXPECT_EQ(image.looks.at(1).u, 1.0f); // no texture: not tiled
    EXPECT_TRUE(log.Holds("Tile for state 1, which has no texture"));
    EXPECT_EQ(image.looks.at(3).u, 3.0f);
    EXPECT_EQ(image.looks.at(3).threshold, 0.25f);
    // A transparency of 1e99 is held at 1.
    EXPECT_EQ(image.looks.at(3).alpha, 1.0f);
    EXPECT_EQ(image.files.at(3), folder.Locator("a.png"));

    // Untextured states save their colour only, textured ones colour, tiling and alpha.
    const std::string saved = Save(&image);
    // There are four COLR chunks, one for each state with a look (-1, 0, 1 and 3), but TILE and
    // TRAN appear only once, for the textured Pressed state; the window keywords follow.
    EXPECT_EQ(PropertyIds(saved),
              "SIMG COLR COLR COLR COLR TILE TRAN IDNM PSTN ORTN PVPT SIZE SCLE RNDR ENBL JUST ");

    // The default look comes back as the default look.
    gprTestImage again;
    LoadBytes(saved, &again);
    // The state name "Nonsense" put colour 7 7 7 on the default look -1, and the round trip keeps
    // it there.
    EXPECT_EQ(again.looks.at(-1).rgb, (std::array<u8, 3>{7, 7, 7}));
    EXPECT_EQ(Save(&again), saved);
}

TEST_F(gprContentParsersTest, TextKeywords) {
    gfWriteTextSet(folder.Locator("texts.tsf"), gfTextSetNumber, {{5, u"Five"}});
    for (const char* kind : {"Text", "ScrollingText"}) {
        guiContainer screen;
        const std::string body =
            std::string("Container { ") + kind +
            " { Id \"T\" StaticText \"Hi\" Over StateColor 300 2 3 Over StaticText \"?\" "
            "Bogus DefaultColor 9 8 7 DefaultXOffset 4 WordWrap 2 TextureSize 2048 128 "
            "DefaultFont \"Sans\" 0 StateFontNum 1 601 Over StateFont \"Sans\" 12 Over StaticTextNum 5 Idle "
            "} }";
        // The numbered text resolves only while a text set is pushed, so both the load and the
        // save are bracketed by a push and a pop.
        gprPushTextSet(folder.Locator("texts.tsf"));
        LoadText(body, &screen);
        gprPopTextSet();
        auto& text = dynamic_cast<gprTestText&>(*screen.GetChild(0));
        // Over is state 1 and Idle is state 0, and the unknown state Bogus lands on the default
        // record -1.
        EXPECT_EQ(text.records.at(1).text, envString("Hi")) << kind;
        EXPECT_EQ(text.records.at(1).rgb, (std::array<u8, 3>{44, 2, 3})) << kind;
        EXPECT_EQ(text.records.at(-1).text, envString("?")) << kind;
        EXPECT_EQ(text.records.at(0).text, envString("Five")) << kind;
        EXPECT_EQ(text.defaultColor, (std::array<u8, 3>{9, 8, 7})) << kind;
        EXPECT_EQ(text.xOffset, 4) << kind;
        EXPECT_EQ(text.wordWrap, 1) << kind;
        // A 2048 by 128 texture is kept, even with the aspect-ratio warning counted below.
        EXPECT_EQ(text.width, 2048) << kind;
        // Size 0 here and size 601 in StateFontNum each give no font and one log line; only
        // StateFont "Sans" 12 gives record 1 a font.
        EXPECT_FALSE(text.defaultFont) << kind;
        EXPECT_TRUE(text.records.at(1).font) << kind;
        EXPECT_EQ(dynamic_cast<gprTestScrollingText*>(&text) != nullptr,
                  std::string(kind) == "ScrollingText");

        // The state texts and colours come back as they were loaded; the numbered text by its number.
        gprPushTextSet(folder.Locator("texts.tsf"));
        const std::string saved = Save(&text);
        gprPopTextSet();
        EXPECT_EQ(saved.substr(0, 4), kind == std::string("Text") ? "TEXT" : "SCTX");
        // The saved form is the number 5 with its state name, not the resolved "Five".
        EXPECT_NE(saved.find(gprChunk("STNM", gprInt(5) + gprString("Idle"))), std::string::npos) << kind;
        EXPECT_NE(saved.find(gprChunk("SFNT", gprString("Sans") + gprInt(12) + gprString("Over"))),
                  std::string::npos)
            << kind;
        EXPECT_NE(saved.find(gprChunk("SCLR", gprInt(44) + gprInt(2) + gprInt(3) + gprString("Over"))),
                  std::string::npos)
            << kind;
    }
    // Each warning appears twice, once per widget kind in the loop.
    EXPECT_EQ(log.Count("which is too great an aspect ratio, must be 8 or less."), 2u);
    EXPECT_EQ(log.Count("Text w/ ID: T asks for a font of size 0"), 2u);
    EXPECT_EQ(log.Count("Text w/ ID: T asks for a font of size 601"), 2u);
}

TEST_F(gprContentParsersTest, TextureSizesAndMissingTextSet) {
    const struct {
        i32 width, height;
        i32 keptWidth, keptHeight;
        bool warns;
    } cases[] = {
        {1024, 128, 1024, 128, false}, {1100, 128, 1100, 128, false}, {2048, 128, 2048, 128, true},
        {128, 2048, 128, 2048, true},  {0, 0, 256, 128, false},       {-5, 7, 256, 128, false},
    };
    for (const auto& c : cases) {
        // Clearing the log for each case keeps Holds to that case's warnings.
        log.lines.clear();
        guiContainer screen;
        LoadText("Container { Text { TextureSize " + std::to_string(c.width) + " " +
                     std::to_string(c.height) + " StaticTextNum 3 Idle } }",
                 &screen);
        auto& text = dynamic_cast<gprTestText&>(*screen.GetChild(0));
        // A 1100 by 128 texture keeps its size with no warning, 2048 by 128 and 128 by 2048 warn
        // but keep theirs, and zero or negative sizes fall back to 256 by 128.
        EXPECT_EQ(text.width, c.keptWidth) << c.width;
        EXPECT_EQ(text.height, c.keptHeight) << c.width;
        EXPECT_EQ(log.Holds("too great an aspect ratio"), c.warns) << c.width;
        // No text set is pushed here, so StaticTextNum 3 adds no Idle record and a line is logged
        // instead.
        EXPECT_FALSE(text.records.count(0));
        EXPECT_TRUE(log.Holds("no text set is installed"));
    }
}

TEST_F(gprContentParsersTest, ImageNamesRelativeToTheScript) {
    fsLocator scripts = folder.Locator();
    scripts.AppendComponent("gui");
    scripts.AppendComponent("uisp");
    guiContainer screen;
    // Backslashes, ".." and doubled slashes in the names are all resolved against the script's own
    // folder, gui/uisp.
    folder.Write("gui/uisp/i.gsf",
                 Compile("Container { Image { ImageState \"..\\\\common\\\\a.png\" Idle "
                         "ImageState \"../../x//b.png\" Over ImageState \"c.png\" Nonsense } }"));
    gprParserUtil::LoadScript(scripts, u"i", &screen);
    auto& image = dynamic_cast<gprTestImage&>(*screen.GetChild(0));
    fsLocator a = folder.Locator("gui/common/a.png"), b = folder.Locator("x/b.png"), c = scripts;
    c.AppendComponent("c.png");
    EXPECT_EQ(image.files.at(0), a);
    EXPECT_EQ(image.files.at(1), b);
    // The unknown state Nonsense again means the default state -1.
    EXPECT_EQ(image.files.at(-1), c);

    // Save writes names relative to this directory and with backslashes, as the loop below checks.
    gprParserUtil::SetScriptDirectory(scripts);
    const std::string saved = Save(&image);
    for (const char* name : {"..\\common\\a.png", "..\\..\\x\\b.png", "c.png"})
        EXPECT_NE(saved.find(gprString(name)), std::string::npos) << name;
}

TEST_F(gprContentParsersTest, WrongWidgetClassIsABadCast) {
    guiContainer screen;
    // A top-level Text or Image chunk cannot load into a guiContainer, and the failure surfaces as
    // std::bad_cast.
    EXPECT_THROW(LoadText("Text { StaticText \"x\" Idle }", &screen), std::bad_cast);
    EXPECT_THROW(LoadText("Image { Color 1 2 3 Idle }", &screen), std::bad_cast);
}
