// Listing prop kinds per theme on a generated installation.
#include "Engine/App/Fs/fsExceptions.h"
#include "coPropTreeTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>

namespace {

using coPropTemplateListTest = coPropTreeTest;

// Zero-padded to two digits so name order matches number order: p09 comes before p10.
std::string Name(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "p%02d", i);
    return name;
}

// 25 files in one theme: the list keeps 24 and the last kept is p23, so the first 24 by name are
// taken.
TEST_F(coPropTemplateListTest, EachThemeListsItsFilesOnceUpToTheCap) {
    for (int i = 0; i < 25; ++i)
        Write("Themes/Ironvale/Data/" + Name(i) + ".prd", coPropFile("m.mx"));
    // The second argument makes lamp a track prop, checked below. lamp.v2.prd adds no second
    // entry: Mountain lists lamp once.
    Write("Themes/Mountain/Data/lamp.prd", coPropFile("a.mx", 1));
    Write("Themes/Mountain/Data/lamp.v2.prd", coPropFile("b.mx", 0));
    // A version 2 file, a file cut to 9 bytes, an empty file and one naming no model each draw one
    // warning and stay off the list.
    Write("Themes/Mountain/Data/newer.prd", coPropChunk("CPRP", "", 2));
    Write("Themes/Mountain/Data/cut.prd", coPropFile("c.mx").substr(0, 9));
    // Nothing, or no model: the prop could never be placed.
    Write("Themes/Mountain/Data/empty.prd", "");
    Write("Themes/Mountain/Data/unnamed.prd", coPropFile("", 1));
    // Not a .prd, so neither listed nor warned.
    Write("Themes/Mountain/Data/readme.txt", coPropFile("d.mx"));
    // Entry 0 of the set becomes lamp's display name; post's set is damaged, which warns once and
    // leaves post with an empty name.
    WriteSet("Mountain/lamp.tsf", {{0, "Street lamp"}});
    Write("Themes/Mountain/Data/post.prd", coPropFile("e.mx"));
    Write("Data/Text/Eng/Mountain/post.tsf", "damaged");
    Start();
    // Build only lists the props; lamp is not loaded by it.
    coPropTemplateList::Build(false);

    EXPECT_EQ(std::tuple(Names("Ironvale").size(), Names("Ironvale").back()), std::tuple(24u, "p23"));
    EXPECT_EQ(Names("Mountain"), (std::vector<std::string>{"lamp", "post"}));
    const coPropTemplate* lamp = coPropTemplateList::GetTemplate(0, Category("Mountain"));
    EXPECT_TRUE(lamp->IsTrackProp() && !lamp->IsLoaded());
    EXPECT_EQ(std::tuple(envStringToNarrow(lamp->GetName()),
                         coPropTemplateList::GetTemplate(1, Category("Mountain"))->GetName().GetLength()),
              std::tuple("Street lamp", 0u));
    for (const char* warned : {"cut.prd", "newer.prd", "empty.prd", "unnamed.prd", "post.tsf"})
        EXPECT_EQ(log.Count(warned), 1u) << warned;
    // 26 matches the 24 Ironvale and 2 Mountain props listed.
    EXPECT_EQ(screens.shown, 26);

    // Lookup by file name fills category and index; the name match is case-sensitive, and a miss
    // gives -1 for both.
    int category = 0, index = 0;
    coFindPropTemplate(envString("lamp"), category, index);
    EXPECT_EQ(std::pair(category, index), std::pair(Category("Mountain"), 0));
    coFindPropTemplate(envString("LAMP"), category, index);
    EXPECT_EQ(std::pair(category, index), std::pair(-1, -1));
}

// Styles come from Tracks/<style>/Model: loaddock.mx marks a dock style and carlead.mx a lead car
// style, each only for its own style. The fanfare is found as fanfare.wav but not as Fanfare.wav.
TEST_F(coPropTemplateListTest, StylesAndTheFanfareAreFoundOnlyWithStyleFolders) {
    Write("Themes/Ironvale/Tracks/Steel/Model/loaddock.mx", "");
    Write("Themes/Ironvale/Tracks/Wood/Model/carlead.mx", "");
    Write("Themes/Ironvale/Sound/fanfare.wav", "");
    Write("Themes/Mountain/Sound/Fanfare.wav", "");
    Start();
    coPropTemplateList::Build(false);
    const int iron = Category("Ironvale"), mountain = Category("Mountain");
    EXPECT_EQ(std::tuple(coPropTemplateList::HasDockStyle(iron, envString("Steel")),
                         coPropTemplateList::HasDockStyle(iron, envString("Wood"))),
              std::tuple(true, false));
    EXPECT_EQ(std::tuple(coPropTemplateList::HasLeadCarStyle(iron, envString("Wood")),
                         coPropTemplateList::HasLeadCarStyle(iron, envString("Steel"))),
              std::tuple(true, false));
    EXPECT_EQ(std::tuple(coPropTemplateList::HasFanfare(iron), coPropTemplateList::HasFanfare(mountain)),
              std::tuple(true, false));
}

TEST_F(coPropTemplateListTest, UnlockedPropsJoinTheirThemeAfterItsOwn) {
    Write("Themes/Ironvale/Data/bench.prd", coPropFile("m.mx"));
    Write("Themes/Mountain/Data/bench.prd", coPropFile("m.mx"));
    Start();
    // Unlocked props are read from this folder under the saves path, in a subfolder named after
    // the theme.
    const std::string unlocked = Saves() + "/Directory For Unlocked Props/Ironvale/";
    folder.Write(unlocked + "arch.prd", coPropFile("m.mx"));
    folder.Write(unlocked + "bench.prd", coPropFile("m.mx"));
    coPropTemplateList::Build(false);
    // The theme's own props come first; bench, already in the theme, is not listed a second time.
    EXPECT_EQ(Names("Ironvale"), (std::vector<std::string>{"bench", "arch"}));

    folder.Write(unlocked + "crate.prd", coPropFile("m.mx"));
    // A rescan picks up the file written after Build and appends it, and the screens record one
    // restart for it.
    coPropTemplateList::RescanUnlocked();
    EXPECT_EQ(Names("Ironvale"), (std::vector<std::string>{"bench", "arch", "crate"}));
    EXPECT_EQ(screens.restarts, 1);
}

TEST_F(coPropTemplateListTest, APropLoadsFromItsOwnTheme) {
    Write("Themes/Ironvale/Data/lamp.prd", coPropFile("iron.mx"));
    Write("Themes/Mountain/Data/lamp.prd", coPropFile("stone.mx"));
    // Both Model folders exist but hold no file, so the load fails on the model alone.
    for (const char* theme : {"Ironvale", "Mountain"})
        folder.MakeFolder(std::string("install/Themes/") + theme + "/Model");
    Start();
    coPropTemplateList::Build(false);
    coPropTemplate& second = *coPropTemplateList::GetTemplate(0, Category("Mountain"));
    try {
        // Mountain's lamp asks for stone.mx from its own theme, not Ironvale's iron.mx; the
        // failure leaves it unloaded.
        coLoadPropTemplate(second);
        FAIL() << "loaded a missing model";
    } catch (const fsFileDoesntExistX& e) {
        EXPECT_EQ(envStringToNarrow(e.GetLocator().GetLastComponent()), "stone.mx");
    }
    EXPECT_FALSE(second.IsLoaded());
}

} // namespace
