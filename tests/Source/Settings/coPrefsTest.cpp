/*
 * Exercises coPrefs' load, save and defaults against a prefs.bin kept in a temporary folder that
 * the fixture mounts as the saves root. The helpers build expected files byte by byte. File writes
 * the magic and header bytes, then the chunks. Chunk wraps a body with its id, size and version.
 * Counted and PathBody lay out the counted arrays. FileOf assembles BOLP, INTP, FLOP and LLOP in
 * that order. Each test loads through the fixture, then checks the values, the files left in the
 * folder and the captured log lines.
 */
#include "Source/Settings/coPrefs.h"

#include "Engine/App/Ch/chTestBytes.h"
#include "Engine/App/Fs/fsExceptions.h"
#include "Engine/App/Fs/fsRootTable.h"
#include "Engine/App/Fs/fsTestFolder.h"
#include "Engine/App/Fs/fsWriteCalls.h"
#include "Engine/App/Gf/gfTextSet.h"
#include "Engine/Audio/Sn/snSoundManager.h"
#include "Engine/Core/Env/dbgLogCapture.h"
#include "Source/Settings/coPaths.h"

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <sys/stat.h>
#include <tuple>
#include <vector>

namespace {

// The file's defaults, written out from the table of settings.
const std::vector<u8> kBools = {1, 1, 0, 1, 0, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0};
// Three ints and twelve floats, matching the counts FileOf writes into INTP and FLOP; kBools holds
// 43 entries to match BOLP's count.
const std::vector<i32> kInts = {0, 16, 0};
const std::vector<float> kFloats = {1.0f,  1.0f, 1.0f, 0.5f,  0.5f,  0.5f,
                                    0.72f, 0.5f, 0.8f, 0.85f, 0.85f, 0.6f};

// The header's size is the body's real byte length, so the chunk framing always stays consistent;
// only a count inside the body can claim more or fewer entries than follow.
std::string Chunk(const char* id, u16 version, const std::string& body) {
    return chTestBytes().Chunk(id, static_cast<u32>(body.size()), version).Text(body).Str();
}

// The count is written apart from the values so a test can make it disagree with them, e.g.
// Counted<u8>(0xFFFF, bools) with only 43 bytes behind it.
template <class T> std::string Counted(u16 count, const std::vector<T>& values) {
    chTestBytes bytes;
    bytes.U16(count);
    for (T value : values)
        bytes.Le(value);
    return bytes.Str();
}

// Writes the path count, then the component count, then each component as its length followed by
// one u16 per char.
std::string PathBody(u16 count, const std::vector<std::string>& components) {
    chTestBytes bytes;
    bytes.U16(count).U32(static_cast<u32>(components.size()));
    for (const std::string& component : components) {
        bytes.U32(static_cast<u32>(component.size()));
        for (char c : component)
            bytes.U16(static_cast<u16>(c));
    }
    return bytes.Str();
}

// The magic is followed by a 2 and three zero bytes, then the chunks back to back with nothing
// between them.
std::string File(const std::vector<std::string>& chunks) {
    std::string file = chTestBytes().Text("KSFB").U8(2).U8(0).U8(0).U8(0).Str();
    for (const std::string& chunk : chunks)
        file += chunk;
    return file;
}

// The counts are fixed at 43, 3, 12 and one path whatever the vectors hold; BOLP and FLOP carry
// chunk version 2, while INTP and LLOP carry 0.
std::string FileOf(const std::vector<u8>& bools, const std::vector<i32>& ints,
                   const std::vector<float>& floats, const std::vector<std::string>& path) {
    return File({Chunk("BOLP", 2, Counted<u8>(43, bools)), Chunk("INTP", 0, Counted<i32>(3, ints)),
                 Chunk("FLOP", 2, Counted<float>(12, floats)), Chunk("LLOP", 0, PathBody(1, path))});
}

// The bytes of a freshly made file: the defaults plus one path with no components.
const std::string kDefaultFile = FileOf(kBools, kInts, kFloats, {});

struct coPrefsTest : ::testing::Test {
    fsTestFolder folder;
    dbgLogCapture log;

    // coPrefs is used through static calls, so each test starts by pointing coRootSaves at its own
    // folder and clearing the adapter description a previous test may have set.
    void SetUp() override {
        fsResetRootTable();
        fsAddRootDirectory(coRootSaves, folder.Locator());
        coPrefs::SetAdapterDescription("");
    }
    void TearDown() override { fsResetRootTable(); }
    // Loading straight after writing makes each case read exactly the given bytes rather than what
    // an earlier Load saved.
    void LoadFile(const std::string& bytes) {
        folder.Write("prefs.bin", bytes);
        coPrefs::Load();
    }
};

} // namespace

// No file: the defaults are made and saved, exactly as the format lays them out; the path is written
// component by component.
TEST_F(coPrefsTest, AMissingFileIsMadeFromTheDefaults) {
    coPrefs::Load();
    EXPECT_EQ(folder.Read("prefs.bin"), kDefaultFile);
    // Gamma is float 3 in the file, which is why floats[3] is the one changed below.
    coPrefs::SetFloat(coPrefGamma, 0.25f);
    fsLocator music;
    music.AppendComponent("Music");
    music.AppendComponent("Song.mp3");
    coPrefs::SetPath(coPrefBuilderOwnTrack, music);
    coPrefs::Save();
    std::vector<float> floats = kFloats;
    floats[3] = 0.25f;
    EXPECT_EQ(folder.Read("prefs.bin"), FileOf(kBools, kInts, floats, {"Music", "Song.mp3"}));
    // Reloading the saved file gives back an equal locator, and the save's temporary prefs.bin.tmp
    // is not left behind.
    coPrefs::Load();
    EXPECT_EQ(coPrefs::GetPath(coPrefBuilderOwnTrack), music);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("prefs.bin.tmp")));

    // The units default follows basic string 16.
    for (const char* units : {"Metric Units: true", "Metric Units: false"}) {
        // An empty file is created for gfTextSet to open; the braces end the set's lifetime before
        // the strings are loaded from it.
        folder.Write("basicstr.tsf", "");
        {
            gfTextSet set(folder.Locator("basicstr.tsf"), gfTextSetNumber, false);
            set.SetText(16, envString(units));
        }
        // Pointing coRootProgram at the folder makes LoadBasicStrings read this basicstr.tsf.
        fsSetRootDirectory(coRootProgram, folder.Locator());
        coPaths::LoadBasicStrings();
        coPrefs::SetDefaults();
        // units[14] is the letter after "Metric Units: ", either 't' or 'f'.
        EXPECT_EQ(coPrefs::GetBool(coPrefMetricUnits), units[14] == 't') << units;
    }

    // Indices 6 and -1 fall outside the table and give 800 by 600, the same as index 0.
    const int sizes[][3] = {{0, 800, 600},   {1, 1024, 768}, {2, 1152, 864}, {3, 1280, 960},
                            {4, 1600, 1200}, {5, 640, 480},  {6, 800, 600},  {-1, 800, 600}};
    for (const auto& [index, width, height] : sizes) {
        int w = 0, h = 0;
        coPrefs::GetResolution(index, w, h);
        // Width and height are packed into one number so a single expectation compares both, e.g.
        // 1024 by 768 gives 10240768.
        EXPECT_EQ(w * 10000 + h, width * 10000 + height) << index;
    }
}

// Fresh settings and loaded ones against the adapter: bools 29, 9, 30, 32 and int 1.
TEST_F(coPrefsTest, AdapterWorkarounds) {
    // fresh holds the values after a Load with no file, loaded the values after reading stored;
    // both follow read's order.
    struct Case {
        const char* adapter;
        std::array<int, 5> fresh, loaded;
    };
    const Case cases[] = {{"Mesa llvmpipe", {0, 1, 0, 1, 16}, {0, 1, 0, 1, 32}},
                          {"Matrox Millennium G400 DualHead", {1, 0, 1, 1, 16}, {1, 0, 0, 1, 32}},
                          {"ATI Radeon 7500", {0, 1, 1, 1, 16}, {0, 1, 0, 1, 32}},
                          {"NVIDIA GeForce 2 GTS/AGP/SSE", {0, 1, 1, 1, 16}, {0, 1, 0, 1, 32}},
                          {"3dfx Voodoo3 3000", {0, 1, 0, 0, 16}, {0, 1, 0, 0, 16}},
                          {"nvidia geforce 2 gts", {0, 1, 0, 1, 16}, {0, 1, 0, 1, 32}}};
    std::vector<u8> bools = kBools;
    // stored sets bool 29 and a colour depth of 32, so loaded shows what each adapter lets
    // through, e.g. the Voodoo3 keeps 16 with deep colour not offered.
    bools[29] = 1;
    const std::string stored = FileOf(bools, {0, 32, 0}, kFloats, {});
    for (const Case& c : cases) {
        coPrefs::SetAdapterDescription(c.adapter);
        const auto read = [] {
            return std::array<int, 5>{
                coPrefs::GetBool(coPrefMultitextureLocked), coPrefs::GetBool(coPrefMultitexture),
                coPrefs::GetBool(coPrefVerticalSync), coPrefs::GetBool(coPrefDeepColourOffered),
                coPrefs::GetInt(coPrefColourDepth)};
        };
        // Removing the file makes this Load build defaults for the current adapter; LoadFile then
        // reads stored under the same adapter.
        std::filesystem::remove(folder.Path("prefs.bin"));
        coPrefs::Load();
        EXPECT_EQ(read(), c.fresh) << c.adapter;
        LoadFile(stored);
        EXPECT_EQ(read(), c.loaded) << c.adapter;
    }
}

// Short, long and old chunks, missing chunks and odd values; each case lists settings as (kind, index,
// value): 'b' bool, 'i' int, 'f' float.
TEST_F(coPrefsTest, ChunksArePatchedAndOverlaidOnTheDefaults) {
    struct Setting {
        char kind;
        int index;
        float value;
    };
    // GetBool and GetInt results are converted to float by the conditional, so a case's 1 matches
    // true.
    const auto read = [](const Setting& s) {
        return s.kind == 'b'   ? coPrefs::GetBool(s.index)
               : s.kind == 'i' ? coPrefs::GetInt(s.index)
                               : coPrefs::GetFloat(s.index);
    };
    // Forty of the 43 bools: bools 40 to 42 keep their defaults, so 40 and 42 read 1, and a stored
    // 2 is not read as true.
    std::vector<u8> forty(40, 0);
    forty[0] = 2; // reads as false
    forty[1] = 1;
    // Non-finite floats are refused one at a time: NaN at 2, +inf at 3 and -inf at 7 read back
    // their defaults of 1.0, 0.5 and 0.5, while the finite 0.25 values are kept.
    std::vector<float> odd(12, 0.25f);
    odd[2] = std::numeric_limits<float>::quiet_NaN();
    odd[3] = std::numeric_limits<float>::infinity();
    odd[7] = -std::numeric_limits<float>::infinity();
    // Each case loads over the defaults, so whatever a file omits reads its default; e.g. the last
    // file's FLOP holds two floats, which leaves float 2 at 1.0, and its unknown XTRA chunk is
    // passed over.
    const std::pair<std::string, std::vector<Setting>> cases[] = {
        {File({Chunk("BOLP", 2, Counted<u8>(40, forty))}),
         {{'b', 0, 0}, {'b', 1, 1}, {'b', 39, 0}, {'b', 40, 1}, {'b', 42, 1}}},
        {File({Chunk("BOLP", 0, Counted<u8>(43, std::vector<u8>(43, 0)))}),
         {{'b', 8, 1}, {'b', 9, 1}, {'b', 10, 0}}},
        {File({Chunk("BOLP", 2, Counted<u8>(0, std::vector<u8>{}))}), {{'b', 2, 1}, {'b', 42, 1}}},
        {File({Chunk("BOLP", 2, Counted<u8>(44, std::vector<u8>(44, 0))),
               Chunk("INTP", 0, Counted<i32>(1, {5}))}),
         {{'b', 42, 0}, {'i', 0, 5}, {'i', 1, 1}, {'i', 2, 1}}},
        {File({Chunk("FLOP", 0, Counted<float>(12, std::vector<float>(12, 0.25f)))}),
         {{'f', 3, 0.25f}, {'f', 4, 0.8f}, {'f', 5, 0.5f}}},
        {File({Chunk("FLOP", 2, Counted<float>(12, odd))}),
         {{'f', 2, 1.0f}, {'f', 3, 0.5f}, {'f', 7, 0.5f}, {'f', 4, 0.25f}}},
        {File({Chunk("XTRA", 0, "junk"), Chunk("FLOP", 2, Counted<float>(2, {0.25f, 0.25f}))}),
         {{'f', 1, 0.25f}, {'f', 2, 1.0f}, {'b', 0, 1}, {'i', 1, 16}}},
    };
    for (const auto& [bytes, settings] : cases) {
        // Cases are told apart in failure output by their byte size.
        SCOPED_TRACE(bytes.size());
        LoadFile(bytes);
        for (const Setting& setting : settings)
            EXPECT_EQ(read(setting), setting.value) << setting.kind << setting.index;
        // None of these files counts as damaged, so nothing is set aside.
        EXPECT_FALSE(std::filesystem::exists(folder.Path("prefs.bin.bad")));
    }
    // Paths beyond the first are dropped.
    LoadFile(File({Chunk("LLOP", 0, PathBody(2, {"Song.mp3"}) + "a second path")}));
    EXPECT_EQ(coPrefs::GetPath(coPrefBuilderOwnTrack).GetLastComponent(), envString("Song.mp3"));
}

// Every truncation, impossible counts and a wrong magic: the file is either read (each value the file's
// or its default) or set aside as "prefs.bin.bad" and replaced by the chunks read whole before the damage
// over the defaults.
TEST_F(coPrefsTest, DamagedFilesAreSetAsideKeepingTheWholeChunks) {
    // The ints and floats differ from kInts and kFloats in every slot, so each value read shows
    // whether it came from the file or from the default.
    const std::vector<u8> bools(43, 0);
    const std::vector<i32> ints = {7, 8, 9};
    const std::vector<float> floats(12, 0.25f);
    const std::string good = FileOf(bools, ints, floats, {"Music"});
    // The byte count through the end of INTP; any prefix at least this long holds the whole int
    // chunk.
    const size_t intsEnd =
        File({Chunk("BOLP", 2, Counted<u8>(43, bools)), Chunk("INTP", 0, Counted<i32>(3, ints))}).size();
    // A count of 0xFFFF bools, four ints where only three follow, 0xFFFFFFFF components, a
    // component of 0xFFFFFFFF chars, and the good file with its magic replaced.
    std::vector<std::string> damaged = {
        File({Chunk("BOLP", 2, Counted<u8>(0xFFFF, bools))}), File({Chunk("INTP", 0, Counted<i32>(4, ints))}),
        File({Chunk("LLOP", 0, chTestBytes().U16(1).U32(0xFFFFFFFF).U32(1).U16('a').Str())}),
        File({Chunk("LLOP", 0, chTestBytes().U16(1).U32(1).U32(0xFFFFFFFF).U16('a').Str())}),
        "BRFX" + good.substr(4)};
    // Plus every proper prefix of good, from empty to one byte short.
    for (size_t size = 0; size < good.size(); ++size)
        damaged.push_back(good.substr(0, size));
    int read = 0;
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes.size());
        // The .bad file and the log are cleared so each case's checks see only its own load.
        std::filesystem::remove(folder.Path("prefs.bin.bad"));
        log.lines.clear();
        LoadFile(bytes);
        const bool setAside = std::filesystem::exists(folder.Path("prefs.bin.bad"));
        read += setAside ? 0 : 1;
        // Either way the given bytes survive: moved to prefs.bin.bad when set aside, otherwise
        // left untouched as prefs.bin.
        EXPECT_EQ(folder.Read(setAside ? "prefs.bin.bad" : "prefs.bin"), bytes);
        EXPECT_EQ(log.Holds("is damaged"), setAside);
        // The ints survive every cut after their chunk.
        if (bytes.size() < good.size() && bytes == good.substr(0, bytes.size())) {
            EXPECT_EQ(coPrefs::GetInt(coPrefResolution), bytes.size() >= intsEnd ? 7 : 0);
        }
        if (setAside) {
            // What was kept is saved and reads back whole.
            const float kept = coPrefs::GetFloat(coPrefRideMusicVolume);
            std::filesystem::remove(folder.Path("prefs.bin.bad"));
            coPrefs::Load();
            EXPECT_FALSE(std::filesystem::exists(folder.Path("prefs.bin.bad")));
            EXPECT_EQ(coPrefs::GetFloat(coPrefRideMusicVolume), kept);
        }
        // Every setting is either its default or the good file's value; nothing else may appear.
        for (int i = 0; i < coPrefs::kBoolCount; ++i)
            EXPECT_TRUE(coPrefs::GetBool(i) == (kBools[i] == 1) || coPrefs::GetBool(i) == (bools[i] == 1))
                << i;
        for (int i = 0; i < coPrefs::kIntCount; ++i)
            EXPECT_TRUE(coPrefs::GetInt(i) == kInts[i] || coPrefs::GetInt(i) == ints[i]) << i;
        for (int i = 0; i < coPrefs::kFloatCount; ++i)
            EXPECT_TRUE(coPrefs::GetFloat(i) == kFloats[i] || coPrefs::GetFloat(i) == floats[i]) << i;
    }
    // The count also shows that an empty prefix, or one ending right after the header, is set
    // aside.
    EXPECT_EQ(read, 3); // the truncations after the first, the second and the third whole chunk

    // A pipe in the file's place is never waited on: it is set aside, and the defaults are saved.
    std::filesystem::remove(folder.Path("prefs.bin"));
    std::filesystem::remove(folder.Path("prefs.bin.bad"));
    // Opening a FIFO for reading blocks until a writer appears; the test expects Load to return
    // anyway, move it to prefs.bin.bad and write a regular prefs.bin.
    ASSERT_EQ(mkfifo(folder.Path("prefs.bin").c_str(), 0600), 0);
    coPrefs::Load();
    EXPECT_EQ(std::filesystem::status(folder.Path("prefs.bin.bad")).type(), std::filesystem::file_type::fifo);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path("prefs.bin")));
    EXPECT_EQ(coPrefs::GetInt(coPrefResolution), kInts[coPrefResolution]);
}

// A save whose writes fail leaves the old file as it was, and no temporary file.
TEST_F(coPrefsTest, AFailedSaveKeepsTheOldFile) {
    coPrefs::Load();
    coPrefs::SetFloat(coPrefRideMusicVolume, 0.3f);
    {
        // Within this block writes fail with EIO, which Save is expected to raise as fsUnknownX.
        const fsWriteCalls failing(EIO);
        EXPECT_THROW(coPrefs::Save(), fsUnknownX);
    }
    EXPECT_EQ(folder.Read("prefs.bin"), kDefaultFile);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("prefs.bin.tmp")));
    // Once writes work again, the pending volume change is saved.
    coPrefs::Save();
    EXPECT_NE(folder.Read("prefs.bin"), kDefaultFile);
}

// The defaults' save of a first start on a full disc, before any box exists: the failure, naming
// prefs.bin and its cause, is held until a box shows it; only that spends "told once". A save that works
// drops what was held.
TEST_F(coPrefsTest, ASaveFailureIsHeldUntilABoxShowsIt) {
    // The reporter is a lambda without captures, so it reaches told and boxes through statics.
    static std::vector<std::string> told; // the file and errno of each failure the reporter was given
    static bool boxes;
    told.clear();
    boxes = false;
    // The reporter is expected to be called while a failure is being handled, so the bare throw
    // rethrows it to read its locator and errno; its return says whether a box showed it.
    coPrefs::SetSaveFailureReporter([] {
        try {
            throw;
        } catch (const fsFileFailureX& failure) {
            told.push_back(envStringToNarrow(failure.GetLocator().GetLastComponent()) + " " +
                           std::to_string(failure.GetSystemError()));
        }
        return boxes;
    });
    {
        const fsWriteCalls noRoom(ENOSPC);
        // With no file, Load saves the defaults and fails with ENOSPC; the reporter returns false,
        // so the failure is held.
        coPrefs::Load();
        // The held failure is offered again, which is told's second entry; the reporter still
        // returns false, so it stays held.
        coPrefs::TellHeldSaveFailure();
    }
    // The successful save drops the held failure, so the Tell with boxes set reports nothing.
    coPrefs::Save(); // room again: nothing is left to tell
    boxes = true;
    coPrefs::TellHeldSaveFailure();
    const std::string full = "prefs.bin " + std::to_string(ENOSPC);
    EXPECT_EQ(told, (std::vector<std::string>{full, full}));
    {
        const fsWriteCalls noRoom(ENOSPC);
        // The reporter returns true, so this failure is shown and becomes the third entry; after
        // that, the next failing save and the Tell add nothing.
        coPrefs::SaveOnItsOwn();
        boxes = false;
        coPrefs::SaveOnItsOwn();
        coPrefs::TellHeldSaveFailure();
    }
    EXPECT_EQ(told, (std::vector<std::string>{full, full, full}));
    // Clearing the reporter keeps later tests from calling into this test's statics.
    coPrefs::SetSaveFailureReporter(nullptr);
}

TEST_F(coPrefsTest, VolumesAndIndicesOutOfRange) {
    coPrefs::Load();
    snSoundManager::Init();
    const std::pair<int, float> volumes[] = {{1, 0.1f}, {2, 0.2f}, {6, 0.6f}, {10, 0.9f}, {0, 0.0f}};
    for (const auto& [index, volume] : volumes)
        coPrefs::SetFloat(index, volume);
    // ApplyVolumes moves the float settings into the sound manager's categories, which are read
    // back by category bit.
    coPrefs::ApplyVolumes();
    const std::pair<int, float> categories[] = {{8, 1.0f}, {32, 0.2f}, {1, 0.1f}, {4, 0.6f}, {2, 0.9f}};
    for (const auto& [bits, volume] : categories)
        EXPECT_EQ(snSoundManager::GetCategoryVolume(snSoundManager::CategoryIndex(bits)), volume) << bits;
    snSoundManager::Shutdown();

    // Out-of-range indices stop a debug build with this message; in a release build the getters
    // give false, 0 and an empty path instead.
    EXPECT_DEBUG_DEATH(coPrefs::GetBool(coPrefs::kBoolCount), "preference index out of range");
    EXPECT_DEBUG_DEATH(coPrefs::SetFloat(-1, 1.0f), "preference index out of range");
#ifdef NDEBUG
    EXPECT_EQ(std::tuple(coPrefs::GetBool(-1), coPrefs::GetInt(coPrefs::kIntCount)), std::tuple(false, 0));
    EXPECT_EQ(coPrefs::GetPath(coPrefs::kPathCount).GetComponentCount(), 0u);
#endif
}
