/*
 * Tests how a screen script is loaded from its text form (".gst") or its compiled binary form
 * (".gsf") in a test folder. The fixture writes both forms, sets their modification times, and
 * loads script "s" into a fresh container. The screen's name then tells which form was read, and
 * the file's bytes tell whether the binary was rewritten. Further tests check that damaged or
 * empty input throws chInvalidChunkX without leaving children or changed global state behind, that
 * nesting is bounded, that paths resolve against the script directory, and that the compiler tool
 * writes the same bytes as Compile.
 */
#include "Engine/App/Ch/chExceptions.h"
#include "Engine/App/Fs/fsExceptions.h"
#include "Engine/App/Fs/fsFileSystem.h"
#include "Engine/App/Gf/gfTextSet.h"
#include "gprTestScripts.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <typeinfo>

namespace {

// The binary form is built by hand from chunk helpers and names the screen "fromBinary", so a
// loaded name shows that this file was read and not a compile of kFromText.
const std::string kFromBinary = gprChunk("CNTR", gprChunk("IDNM", gprString("fromBinary")));
const char* kFromText = "Container { Id \"fromText\" }";

class gprScriptLoadTest : public gprTestScripts {
  protected:
    // Sets the file's last-write time to `seconds` past a fixed moment.
    void SetTime(const std::string& name, i64 seconds) {
        // utimensat takes the access time and then the modification time; both are set alike, so
        // only the difference in seconds between the two files matters.
        const timespec times[2] = {{1700000000 + seconds, 0}, {1700000000 + seconds, 0}};
        // ASSERT_EQ in a void helper leaves only this helper on failure, not the calling test.
        ASSERT_EQ(utimensat(AT_FDCWD, folder.Path(name).c_str(), times, 0), 0);
    }
    // Loads script "s" into a new screen and returns the screen's name.
    std::string LoadName() {
        // A fresh container each call, so no name or children from an earlier load can leak into
        // the result.
        guiContainer screen;
        // The script is named without an extension; the loader picks between s.gst and s.gsf.
        gprParserUtil::LoadScript(folder.Locator(), u"s", &screen);
        return screen.GetName();
    }
};

// Reads a sample from the directory given by the build's LV_GPR_SAMPLES; binary mode keeps the
// bytes unchanged, and a file that cannot be opened yields an empty string.
std::string ReadSample(const std::string& name) {
    std::ifstream in(std::string(LV_GPR_SAMPLES) + "/" + name, std::ios::binary);
    // The braced empty argument is the end-of-stream iterator, so the whole file is read.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST_F(gprScriptLoadTest, CompilesOnlyANewerTextForm) {
    const struct {
        i64 textNewerBy;
        const char* loaded;
    } cases[] = {{3, "fromBinary"}, {4, "fromText"}, {-100, "fromBinary"}, {0, "fromBinary"}};
    for (const auto& c : cases) {
        // Both files are rewritten each pass, because a pass that compiled the text has
        // overwritten s.gsf.
        folder.Write("s.gst", kFromText);
        folder.Write("s.gsf", kFromBinary);
        SetTime("s.gsf", 0);
        SetTime("s.gst", c.textNewerBy);
        EXPECT_EQ(LoadName(), c.loaded) << c.textNewerBy;
        // A kept binary must stay byte for byte as written, not be recompiled.
        if (c.loaded == std::string("fromBinary")) {
            EXPECT_EQ(folder.Read("s.gsf"), kFromBinary) << c.textNewerBy;
        }
    }
    // With no binary form the text is compiled and the result written to s.gsf, equal to what
    // Compile gives.
    std::filesystem::remove(folder.Path("s.gsf"));
    EXPECT_EQ(LoadName(), "fromText");
    EXPECT_EQ(folder.Read("s.gsf"), Compile(kFromText));
    // Once the text is gone, the binary written above still loads on its own.
    std::filesystem::remove(folder.Path("s.gst"));
    EXPECT_EQ(LoadName(), "fromText");
    std::filesystem::remove(folder.Path("s.gsf"));
    // With neither form present the load throws fsFileDoesntExistX.
    EXPECT_THROW(LoadName(), fsFileDoesntExistX);
}

TEST_F(gprScriptLoadTest, FailedCompileKeepsTheBinaryForm) {
    folder.Write("s.gst", kFromText);
    folder.Write("s.gsf", kFromBinary);
    SetTime("s.gst", 10);
    SetTime("s.gsf", 0);
    // A newer text with a read-only binary makes the rewrite fail: the load throws fsReadOnlyX,
    // logs the message, and leaves the old binary untouched.
    chmod(folder.Path("s.gsf").c_str(), 0444);
    EXPECT_THROW(LoadName(), fsReadOnlyX);
    EXPECT_TRUE(log.Holds("is read only when it is required that it be writable! Please make it writable"));
    EXPECT_EQ(folder.Read("s.gsf"), kFromBinary);

    chmod(folder.Path("s.gsf").c_str(), 0644);
    // A text that fails to compile at its third line; the log line below expects the path followed
    // by ":3".
    folder.Write("s.gst", "Container {\n Id \"broken\"\n Size 1\n}");
    SetTime("s.gst", 10);
    // A failed compile falls back to the old binary, which stays unchanged.
    EXPECT_EQ(LoadName(), "fromBinary");
    EXPECT_TRUE(log.Holds(folder.Path("s.gst") + ":3; loading the old binary script"));
    EXPECT_EQ(folder.Read("s.gsf"), kFromBinary);
    // Cut short: the screen's body is never closed, so it would compile into part of the screen.
    folder.Write("s.gst", "Container {\n Id \"cut\"\n Text { Id \"a\" }\n");
    SetTime("s.gst", 10);
    EXPECT_EQ(LoadName(), "fromBinary");
    EXPECT_EQ(folder.Read("s.gsf"), kFromBinary);

    // Without a binary to fall back on, the broken text throws chInvalidChunkX, and neither s.gsf
    // nor the temporary s.gsf.tmp is left behind.
    std::filesystem::remove(folder.Path("s.gsf"));
    EXPECT_THROW(LoadName(), chInvalidChunkX);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("s.gsf")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("s.gsf.tmp")));
}

// A script holding no chunk (empty, or comments only) holds no screen: cut short, naming the file, in
// its binary form and in its text form, which then compiles into nothing; so is a text whose body is
// never closed.
TEST_F(gprScriptLoadTest, AScriptWithNoChunkIsCutShort) {
    const struct {
        const char* name;
        const char* bytes;
    } cases[] = {
        {"s.gsf", ""},
        {"s.gst", ""},
        {"s.gst", "# only a comment\n\n"},
        {"s.gst", "Container {\n Id \"cut\"\n"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(folder.Path("s.gsf"));
        std::filesystem::remove(folder.Path("s.gst"));
        folder.Write(c.name, c.bytes);
        // A try block rather than EXPECT_THROW, so the exception's damage kind and locator can be
        // checked.
        try {
            LoadName();
            ADD_FAILURE() << c.name << " " << c.bytes;
        } catch (const chInvalidChunkX& e) {
            EXPECT_EQ(e.GetDamage(), gfDamage::CutShort) << c.name << " " << c.bytes;
            EXPECT_EQ(e.GetLocator(), folder.Locator(c.name)) << c.name << " " << c.bytes;
        }
        // Only the case that wrote s.gsf itself finds one afterward; a text that compiles into
        // nothing leaves no binary.
        EXPECT_EQ(std::filesystem::exists(folder.Path("s.gsf")), c.name == std::string("s.gsf")) << c.bytes;
    }
}

TEST_F(gprScriptLoadTest, FailedLoadPutsEverythingBack) {
    // Entry 3 of this text set supplies the tooltip named by ToolTipNum 3 in the script below.
    gfWriteTextSet(folder.Locator("t.tsf"), gfTextSetNumber, {{3, u"Tip three"}});
    folder.Write("s.gsf", Compile("Container { ToolTipNum 3 Text { Id \"a\" } Image { Id \"b\" } }"));
    guiContainer screen;
    guiLoadScript(folder.Locator(), u"s", folder.Locator("t.tsf"), &screen);
    EXPECT_EQ(screen.GetToolTipText(), envString("Tip three"));
    EXPECT_EQ(screen.GetChildCount(), 2);
    // guiLoadScript installs the text set only for the load; afterward none is installed.
    EXPECT_EQ(gprGetTextSet(), nullptr);

    // A good child, then one that runs past the end of the file.
    const std::string good = gprChunk("TEXT", gprChunk("IDNM", gprString("new")));
    std::string bad = gprChunk("CNTR", good + gprChunk("IMGE", gprChunk("PSTN", gprFloat(1.0f))));
    // Dropping the last two bytes cuts the image chunk short, after the good TEXT child has
    // already been read.
    bad.resize(bad.size() - 2);
    folder.Write("s.gsf", bad);
    guiContainer owner;
    // The owner holds one named child before the load; after the failure it must still hold
    // exactly that one, so the partly read "new" child is removed again.
    owner.AddChild(new guiContainer);
    owner.GetChild(0)->SetName("Ok");
    fsLocator before;
    before.AppendComponent("before");
    // A known script directory set before the load must be back in place after the failure.
    gprParserUtil::SetScriptDirectory(before);
    EXPECT_THROW(guiLoadScript(folder.Locator(), u"s", folder.Locator("t.tsf"), &owner), chInvalidChunkX);
    ASSERT_EQ(owner.GetChildCount(), 1);
    EXPECT_EQ(owner.GetChild(0)->GetName(), "Ok");
    EXPECT_EQ(gprParserUtil::GetScriptDirectory(), before);
    EXPECT_EQ(gprGetTextSet(), nullptr);
    EXPECT_TRUE(log.Holds("Could not load gui script " + folder.Path("s.gsf")));

    // A text set file that does not exist throws envExceptionX and also leaves no text set
    // installed.
    EXPECT_THROW(guiLoadScript(folder.Locator(), u"s", folder.Locator("none.tsf"), &owner), envExceptionX);
    EXPECT_EQ(gprGetTextSet(), nullptr);
}

TEST_F(gprScriptLoadTest, NestingIsBounded) {
    // Exactly gprMaxNesting levels load; one level more throws and leaves the screen with no
    // children.
    for (const u32 levels : {gprMaxNesting, gprMaxNesting + 1}) {
        std::string bytes = gprChunk("CNTR", gprChunk("IDNM", gprString("deepest")));
        // Each pass wraps one more CNTR around the bytes, so the loop ends with `levels` nested
        // containers, the innermost named "deepest".
        for (u32 i = 1; i < levels; ++i)
            bytes = gprChunk("CNTR", bytes);
        guiContainer screen;
        if (levels <= gprMaxNesting)
            EXPECT_NO_THROW(LoadBytes(bytes, &screen));
        else
            EXPECT_THROW(LoadBytes(bytes, &screen), chInvalidChunkX);
        EXPECT_EQ(screen.GetChildCount(), levels <= gprMaxNesting ? 1 : 0);
    }
}

// Names resolve against gui/uisp: backslashes and doubled separators count as one separator, ".."
// steps up but never above the root, an empty name gives the directory itself, and a bare ".." is
// kept as a component.
TEST_F(gprScriptLoadTest, ScriptPathsResolveAgainstTheScriptDirectory) {
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {"a.png", "gui/uisp/a.png"},
        {"..\\common\\a.png", "gui/common/a.png"},
        {"../../../../x.png", "x.png"},
        {"sub//deeper\\\\b.png", "gui/uisp/sub/deeper/b.png"},
        {"", "gui/uisp"},
        {"..", "gui/uisp/.."},
    };
    fsLocator scripts;
    scripts.AppendComponent("gui");
    scripts.AppendComponent("uisp");
    gprParserUtil::SetScriptDirectory(scripts);
    for (const auto& c : cases) {
        fsLocator out, expected;
        gprParserUtil::ResolveScriptPath(c.name, out);
        fsLocatorFromNativePath(c.path, expected);
        EXPECT_EQ(out, expected) << c.name;
    }
}

// Each sample is compiled and then damaged in many ways; every damaged file must load or throw
// envExceptionX or std::bad_cast, and any other exception fails the test.
TEST_F(gprScriptLoadTest, DamagedSamplesLoadOrThrow) {
    gfWriteTextSet(folder.Locator("t.tsf"), gfTextSetNumber, {{1, u"One"}, {3, u"Three"}});
    for (const char* sample : {"texts.gst", "window.gst", "scrolling.gst", "controls.gst", "lists.gst",
                               "keyboard.gst", "dialogs.gst"}) {
        const std::string good = Compile(ReadSample(sample));
        // The sample must be longer than the 64 bytes walked one by one below.
        ASSERT_GT(good.size(), 100u) << sample;
        std::vector<std::string> damaged;
        // Cut and changed at every byte of the header and the first chunk, then at a sample of about 150
        // places spread over the rest, the three kinds of change taking turns (the fuzz target goes further):
        // every byte of every script would take minutes under the sanitizers on a busy machine.
        const size_t stride = std::max<size_t>(1, good.size() / 150);
        // `i` steps by 1 below byte 64 and by `stride` after it; `n` counts the places so the kind
        // of change rotates.
        for (size_t i = 0, n = 0; i < good.size(); i += i < 64 ? 1 : stride, ++n) {
            // The cut at `i`; at `i` = 0 this is an empty file.
            damaged.push_back(good.substr(0, i));
            std::string bytes = good;
            const size_t kind = n % 3;
            // Kind 0 writes a zero byte, kind 1 writes 0xFF, and kind 2 adds one, which wraps 0xFF
            // around to zero.
            bytes[i] = kind == 0 ? '\0' : kind == 1 ? '\xFF' : static_cast<char>(bytes[i] + 1);
            damaged.push_back(bytes);
        }
        for (const std::string& bytes : damaged) {
            // A new file each time: rewriting one in place waits for the disc on some file systems.
            std::filesystem::remove(folder.Path("d.gsf"));
            folder.Write("d.gsf", bytes);
            guiContainer screen;
            try {
                guiLoadScript(folder.Locator(), u"d", folder.Locator("t.tsf"), &screen);
            } catch (const envExceptionX&) {
            } catch (const std::bad_cast&) {
            }
        }
    }
}

TEST_F(gprScriptLoadTest, CompilerToolWritesWhatTheLoaderCompiles) {
    // Runs the compiler tool named by the build's LV_GUI_SCRIPT_COMPILER through the shell,
    // sending its error output to stderr.txt.
    const auto run = [&](const std::string& arguments) {
        const std::string command =
            std::string(LV_GUI_SCRIPT_COMPILER) + " " + arguments + " 2>" + folder.Path("stderr.txt");
        const int status = std::system(command.c_str());
        // Gives the tool's exit code, or -1 when it did not exit normally, for example when killed
        // by a signal.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const std::string sample = std::string(LV_GPR_SAMPLES) + "/scrolling.gst";
    EXPECT_EQ(run(sample + " " + folder.Path("tool.gsf")), 0);
    // The tool's output must equal the in-process Compile byte for byte.
    EXPECT_EQ(folder.Read("tool.gsf"), Compile(ReadSample("scrolling.gst")));

    folder.Write("typo.gst", "Image { Colour 1 2 3 Idle }");
    // An unknown keyword only warns: the tool still exits with 0.
    EXPECT_EQ(run(folder.Path("typo.gst") + " " + folder.Path("typo.gsf")), 0);
    EXPECT_NE(folder.Read("stderr.txt").find("\"Colo\" is no keyword"), std::string::npos);

    folder.Write("bad.gst", "Image {\n Id \"x\"\n Size 1\n}\n");
    // An error exits with 1, names the file and line, and leaves no output file.
    EXPECT_EQ(run(folder.Path("bad.gst") + " " + folder.Path("bad.gsf")), 1);
    EXPECT_NE(folder.Read("stderr.txt").find(folder.Path("bad.gst") + ":3:"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("bad.gsf")));
}
