/*
 * Checks the keyword table and the compiler from the text form to the binary form. It tests the
 * table's size, order and lookups and the exact bytes compiled for sample scripts. It also checks
 * that unreadable values throw chInvalidChunkX with their line and leave no output file.
 */
#include "Engine/App/Ch/chExceptions.h"
#include "Engine/App/Fs/fsFileSystem.h"
#include "gprTestScripts.h"

#include <set>

namespace {

using gprFormatTest = gprTestScripts;

} // namespace

TEST_F(gprFormatTest, KeywordTableHoldsEachKeywordAndIdOnce) {
    std::set<std::string> keywords, ids;
    for (const auto& [keyword, id] : gprKeywordTable) {
        keywords.insert(keyword);
        ids.insert(id);
        EXPECT_EQ(std::strlen(id), 4u) << keyword;
    }
    // With 112 distinct keywords and 112 distinct ids, no keyword or id repeats; the tag map from
    // gprGetKeywords has the same size.
    EXPECT_EQ(keywords.size(), 112u);
    EXPECT_EQ(ids.size(), 112u);
    EXPECT_EQ(gprGetKeywords().size(), 112u);
    const char* leading[] = {"Window",       "Id",         "State",         "Position",
                             "Orientation",  "PivotPoint", "Scale",         "Size",
                             "Render",       "Enable",     "Justification", "ToolTipText",
                             "ToolTipNum",   "Material",   "Tile",          "MakeTransparencyMap",
                             "Transparency", "Color"};
    for (size_t i = 0; i < std::size(leading); ++i)
        EXPECT_STREQ(gprKeywordTable[i].first, leading[i]);
    EXPECT_STREQ(gprKeywordTable.back().first, "ScrollBox");
    EXPECT_EQ(gprLookUpKeyword("Window"), 0x444E4957u);
    EXPECT_EQ(gprLookUpKeyword("Id"), chMakeId('I', 'D', 'N', 'M'));
    // Lookup is case-sensitive, and an unknown word gives 0.
    EXPECT_EQ(gprLookUpKeyword("window"), 0u);
}

TEST_F(gprFormatTest, TextFormCompilesToTheseBytes) {
    // The raw case shows the layout: a 4-byte id, a little-endian 4-byte payload size, two zero
    // bytes, then the payload. The outer size 12 is the child's 10-byte header plus "x" and its
    // terminating zero. Render and Enable values are cut to one byte (256 to 0, -1 to 0xFF). Only
    // the first top-level object is compiled, and a Window compiles to nothing. A quoted state
    // name equals a bare one, and a Material inside a Container compiles to an empty chunk.
    const struct {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"Image {}", gprChunk("IMGE")},
        {"Image { Id \"abc\" }", gprChunk("IMGE", gprChunk("IDNM", gprString("abc")))},
        {"Image { Position 1 2.5 -3 }",
         gprChunk("IMGE", gprChunk("PSTN", gprFloat(1.0f) + gprFloat(2.5f) + gprFloat(-3.0f)))},
        {"Image { Id \"x\" }",
         std::string("\x49\x4D\x47\x45\x0C\x00\x00\x00\x00\x00\x49\x44\x4E\x4D\x02\x00\x00\x00"
                     "\x00\x00\x78\x00",
                     22)},
        // Unknown words are empty chunks named by their first characters; their values become words too.
        {"Image { Foo 1 2 }", gprChunk("IMGE", gprChunk("Foo") + gprChunk("1") + gprChunk("2"))},
        {"Image { Render 256 Enable -1 }",
         gprChunk("IMGE", gprChunk("RNDR", std::string(1, '\0')) + gprChunk("ENBL", std::string(1, '\xFF')))},
        {"# a comment\nImage { } Text { Id \"second\" }", gprChunk("IMGE")},
        {"Window { Id \"w\" }", ""},
        {"Container { Text { StateColor 1 2 3 \"Over\" } Material { Color 1 2 3 Idle } }",
         gprChunk("CNTR",
                  gprChunk("TEXT", gprChunk("SCLR", gprInt(1) + gprInt(2) + gprInt(3) + gprString("Over"))) +
                      gprChunk("MTRL"))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Compile(c.text), c.bytes) << c.text;
}

// A value missing, or a word or a number run into one where a number belongs, is damage, told with its line.
TEST_F(gprFormatTest, UnreadableTextThrowsWithItsLine) {
    for (const char* value : {"Position 1", "SIZE 10 abc", "Position 1 2.5x -3", "SIZE 1.5 2"}) {
        folder.Write("bad.gst", "Image {\n  Id \"x\"\n  " + std::string(value) + "\n}\n");
        u32 line = 0;
        EXPECT_THROW(
            gprParserUtil::CompileScript(folder.Locator("bad.gst"), folder.Locator("bad.gsf"), &line),
            chInvalidChunkX)
            << value;
        EXPECT_EQ(line, 3u) << value;
        // A failed compile leaves no output file.
        EXPECT_FALSE(fsFileExists(folder.Locator("bad.gsf"))) << value;
    }
}
