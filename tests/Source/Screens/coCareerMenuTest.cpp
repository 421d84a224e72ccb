/*
 * Drives the career menu through a subclass whose objective reader is scripted, feeding it
 * completion bitmasks, grade arrays and counts through SetCareerResults and letting Think apply
 * them. Helpers reach the "Classic" mission group on the "Vantorex1" page, encode each mission
 * button's state as one character, and pick a mission by checking its button and then calling
 * Think. The tests cover which missions open and which one is selected, the medal, ranking and
 * objective texts, the track types each career page offers, an unreadable mission file, buttons
 * beyond the eighth, and reading mission numbers from file names.
 */
#include "Source/Screens/coCareerMenu.h"
#include "Source/Career/coMissionFile.h"

#include "Engine/App/Fs/fsExceptions.h"
#include "Engine/App/Gf/gfTextSet.h"
#include "Engine/GUI/Gui/guiCheckbox.h"
#include "Engine/GUI/Gui/guiRadioGroup.h"
#include "Engine/GUI/Gui/guiText.h"
#include "Source/Screens/coScreenScript.h"
#include "coScreenTestKit.h"

namespace {

// The career menu with its objectives made by the test: `hidden` proximity objectives and one statistic
// objective, or the reader's failure for a mission named "Mission4.cmi".
struct coTestCareerMenu : coCareerMenu {
    void ReadObjectives(const fsLocator& file,
                        std::vector<std::unique_ptr<coMissionObjective>>& out) override {
        // Counted before the throw, so a failed read still counts; the damaged-mission test relies
        // on this to see that each selection reads the file again.
        ++reads;
        if (file.GetLastComponent() == envString("Mission4.cmi"))
            throw fsFileDoesntExistX(file);
        // The objectives' texts come from the screen text set "uiop.tsf", looked up by number; the
        // ranking test builds the same set to predict the statistic's description.
        const gfTextSet texts(coScreenTextSet("uiop.tsf"), gfTextSetNumber, true);
        // The proximity objectives go first and the statistic last; with `hidden` at 2 the
        // objectives text lists only the statistic and says that two more appear at start.
        for (int i = 0; i < hidden; ++i)
            out.push_back(std::make_unique<coPropProximityObjective>(nullptr, 1.0f, texts));
        out.push_back(std::make_unique<coStatObjective>(0, true, 10.0f, texts));
    }
    // Number of proximity objectives each successful read adds; at zero only the statistic is
    // read.
    int hidden = 0;
    int reads = 0;
};

struct coCareerMenuTest : coScreenTest {
    // Career 1's results for "Classic": the missions done and their grades.
    static void SetResults(coCareerMenu& menu, u32 done, std::array<coMissionGrade, 8> grades = {},
                           std::vector<i32> counts = {0, 0}) {
        // Indexed by career; only career 1 gets a "Classic" entry, so career 0 has no completion
        // or grade data.
        std::vector<coCareerCompletionMap> completion(2);
        std::vector<coCareerGradeMap> gradeMaps(2);
        // Bit n-1 of `done` marks mission n complete; in the openings table, 0b1011 shows the text
        // on missions 1, 2 and 4.
        completion[1][envString("Classic")] = done;
        // grades[n-1] is mission n's grade; the default array is zero for every mission.
        gradeMaps[1][envString("Classic")] = grades;
        menu.SetCareerResults(completion, gradeMaps, counts);
    }
    static guiRadioGroup* Missions(coCareerMenu& menu) {
        return dynamic_cast<guiRadioGroup*>(
            dynamic_cast<guiContainer*>(menu.FindChild("Vantorex1"))->FindChild("Classic"));
    }
    // 'o' an open mission, '-' a closed one, capitals when its "Text" shows.
    static std::string Openings(coCareerMenu& menu) {
        std::string marks;
        guiRadioGroup* group = Missions(menu);
        for (int n = 1; n <= 8; ++n) {
            // Buttons are found by file name for 1 to 8, so extra buttons added by a test never
            // enter the marks.
            const guiWindow* button = group->FindChild(("Mission" + std::to_string(n) + ".cmi").c_str());
            const bool shown = dynamic_cast<const guiContainer*>(button)->FindChild("Text")->IsVisible();
            // A disabled button is '-' whatever its text; in the openings table the text shows on
            // the completed missions.
            marks += button->IsEnabled() ? (shown ? 'O' : 'o') : '-';
        }
        return marks;
    }
    // The player's pick of a mission, seen at the next frame.
    static void Pick(coCareerMenu& menu, int number) {
        dynamic_cast<guiCheckbox*>(
            Missions(menu)->FindChild(("Mission" + std::to_string(number) + ".cmi").c_str()))
            ->SetChecked(true);
        // The checked box becomes the selected mission only through Think, as it would on the next
        // frame.
        menu.Think();
    }
    static std::string TextOf(coCareerMenu& menu, const char* name) {
        return envStringToNarrow(dynamic_cast<guiText*>(menu.FindChild(name))->GetText(0));
    }
};

TEST_F(coCareerMenuTest, MissionsOpenByTheResults) {
    // In the table, missions open up to one past the highest complete one, never fewer than three,
    // and the first incomplete mission is selected, or the last when all eight are done; e.g.
    // 0b1011 opens five and selects mission 3.
    const std::tuple<u32, const char*, const char*> cases[] = {{0b0, "Mission1.cmi", "ooo-----"},
                                                               {0b11, "Mission3.cmi", "OOo-----"},
                                                               {0b111, "Mission4.cmi", "OOOo----"},
                                                               {0b1011, "Mission3.cmi", "OOoOo---"},
                                                               {0b11111111, "Mission8.cmi", "OOOOOOOO"}};
    for (const auto& [done, selected, openings] : cases) {
        coTestCareerMenu menu;
        SetResults(menu, done);
        menu.Think();
        EXPECT_EQ(menu.GetSelectedTrackType(), "Classic");
        EXPECT_EQ(menu.GetSelectedMission(), selected) << done;
        EXPECT_EQ(Openings(menu), openings) << done;
    }
    // Back from a launch, the launched mission stays chosen.
    coTestCareerMenu menu;
    SetResults(menu, 0b11);
    // Reopens career 1 on mission 2, which is already complete; this choice overrides the first
    // incomplete mission, 3.
    menu.SetCareerPage(1, "Classic", "Mission2.cmi");
    menu.Think();
    EXPECT_EQ(menu.GetSelectedMission(), "Mission2.cmi");
}

TEST_F(coCareerMenuTest, ResultsMedalsRankingAndGrade) {
    coTestCareerMenu menu;
    menu.SetTrackwright(envString("Ann"));
    EXPECT_EQ(TextOf(menu, "Trackwright Ranking"), "");
    // Mission 1 gets grade 4 and mission 2 gets grade 7; with counts {3, 7} the ranking reads
    // Novice on career 1 and Expert on career 0.
    SetResults(menu, 0b11, {4, 7, 0, 0, 0, 0, 0, 0}, {3, 7});
    menu.hidden = 2;
    menu.Think(); // selects mission 3, grade 0
    EXPECT_TRUE(menu.FindChild("InComplete")->IsVisible());
    EXPECT_EQ(TextOf(menu, "Trackwright Ranking"), " - Novice");
    auto* vantorex = dynamic_cast<guiContainer*>(menu.FindChild("Vantorex1"));
    // Only mission 1's grade 4 is gold, so the career 1 page counts one gold medal.
    EXPECT_EQ(envStringToNarrow(dynamic_cast<guiText*>(vantorex->FindChild("NumGold"))->GetText(0)), "1");
    // Career 0 has three track types complete: its final is offered.
    auto* coaster = dynamic_cast<guiContainer*>(menu.FindChild("Coaster"));
    auto* finalType = dynamic_cast<guiContainer*>(coaster->FindChild("TrackType"))->FindChild("Final");
    EXPECT_TRUE(finalType->IsEnabled() && finalType->IsVisible());
    const coStatObjective statistic(0, true, 10.0f,
                                    gfTextSet(coScreenTextSet("uiop.tsf"), gfTextSetNumber, true));
    // The expected text uses a statistic built like the reader's, so only the layout is tested:
    // one starred line per listed objective and one line counting the hidden ones.
    EXPECT_EQ(TextOf(menu, "Objectives"), "*" + envStringToNarrow(statistic.GetDescription()) +
                                              "\n*2 more objectives are shown when you start\n");
    // Mission 3 is not complete, so it cannot be started again and is not a mission being closed.
    EXPECT_FALSE(menu.FindChild("Start Again")->IsEnabled());
    EXPECT_FALSE(menu.IsClosingMission());

    // A gold mission shows its label; a grade outside the labels shows none.
    Pick(menu, 1);
    EXPECT_TRUE(menu.FindChild("Gold")->IsVisible());
    EXPECT_FALSE(menu.FindChild("InComplete")->IsVisible());
    // Grade 0 showed InComplete and grade 4 showed Gold; grade 7 matches none of the five labels.
    Pick(menu, 2);
    for (const char* label : {"InComplete", "Complete", "Bronze", "Silver", "Gold"})
        EXPECT_FALSE(menu.FindChild(label)->IsVisible()) << label;

    // The other career: titles swap.
    ClickOn(menu, "Increase");
    // Increase moves from career 1 to career 0.
    EXPECT_EQ(menu.GetCareerIndex(), 0);
    EXPECT_TRUE(menu.FindChild("Coaster Title")->IsVisible());
    EXPECT_FALSE(menu.FindChild("Vantorex1 Title")->IsVisible());
    EXPECT_EQ(TextOf(menu, "Trackwright Ranking"), " - Expert");
}

// "Final" opens once three track types of a career are complete: each page offers three, each with its
// eight missions.
TEST_F(coCareerMenuTest, EachCareerOffersThreeTrackTypesBeforeItsFinal) {
    coTestCareerMenu menu;
    for (const char* name : {"Coaster", "Vantorex1"}) {
        auto* page = dynamic_cast<guiContainer*>(menu.FindChild(name));
        auto* types = dynamic_cast<guiRadioGroup*>(page->FindChild("TrackType"));
        int offered = 0;
        // The track types come from the radio group's children, so the test follows whatever the
        // script lists; each name must also name a mission group on the same page.
        for (i32 i = 0; i < types->GetChildCount(); ++i) {
            const std::string type = types->GetChild(i)->GetName();
            auto* missions = dynamic_cast<guiRadioGroup*>(page->FindChild(type.c_str()));
            ASSERT_NE(missions, nullptr) << name << " " << type;
            if (type != "Final") {
                EXPECT_EQ(missions->GetButtonCount(), 8) << name << " " << type;
                ++offered;
            }
        }
        // At least three, because the final may or may not be among the children.
        EXPECT_GE(offered, 3) << name;
    }
}

TEST_F(coCareerMenuTest, DamagedMissionsAndOddButtons) {
    coTestCareerMenu menu;
    SetResults(menu, 0b111);
    // Two buttons past the eighth take no part.
    for (const char* extra : {"Mission9.cmi", "Mission10.cmi"}) {
        // Added after the eight scripted missions and named like missions beyond the eighth.
        auto* button = new guiCheckbox;
        Missions(menu)->AddButton(button);
        button->SetName(extra);
    }
    // With 0b111 the first incomplete mission is 4, whose read throws; the objectives stay empty
    // and the menu goes on.
    menu.Think(); // mission 4, whose file cannot be read
    EXPECT_EQ(menu.GetSelectedMission(), "Mission4.cmi");
    EXPECT_EQ(TextOf(menu, "Objectives"), "");
    Pick(menu, 1);
    Pick(menu, 4);
    // One read for each selection: mission 4, then 1, then 4 again, so a failed read is not
    // remembered.
    EXPECT_EQ(menu.reads, 3);
    // The failure is shown once, although mission 4's read failed twice.
    EXPECT_EQ(displayer.shown.size(), 1u);

    SetResults(menu, 0xFF);
    // Selects one of the extra buttons by index, not a mission of the results.
    Missions(menu)->SetSelection(9);
    // A button past the eighth is no mission of the results: the done set alone decides.
    EXPECT_TRUE(menu.IsClosingMission());

    // Only "Mission<n>.cmi" with n from 1 to 8 yields n, and a leading zero is accepted; 9, a
    // negative, a non-digit, a missing number, a longer extension or an empty name yields 0.
    const std::pair<const char*, i32> numbers[] = {{"Mission1.cmi", 1},
                                                   {"Mission8.cmi", 8},
                                                   {"Mission9.cmi", 0},
                                                   {"MissionX.cmi", 0},
                                                   {"Mission.cmi", 0},
                                                   {"Mission1.cmix", 0},
                                                   {"", 0},
                                                   {"Mission-1.cmi", 0},
                                                   {"Mission01.cmi", 1}};
    for (const auto& [name, number] : numbers)
        EXPECT_EQ(coMissionNumber(name), number) << name;
}

} // namespace
