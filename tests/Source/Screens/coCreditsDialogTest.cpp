/*
 * Checks the credits dialog: how its table takes texts from "Credits.tsf", where its lines start
 * and what font size they get for each resolution setting, that its modal run leaves the clock
 * alone and ends on Escape, that its lines are drawn after the 3D frame, and that a script without
 * its scroll box is reported. Some tests point the text or GUI roots at temporary folders and
 * write their own data there.
 */
#include "Source/Screens/coCreditsDialog.h"

#include "Engine/App/Gf/gfTextSet.h"
#include "Engine/GUI/Gui/guiTableBox.h"
#include "Engine/GUI/Gui/guiText.h"
#include "Engine/Platform/Window/plDirectInputKeys.h"
#include "Source/Screens/coScreenScript.h"
#include "coScreenTestKit.h"

#include <algorithm>
#include <map>

namespace {

using coCreditsDialogTest = coScreenTest;

// Takes the first text of the cell's window, which must be a guiText.
std::string CellText(guiTableBox* table, i32 row, i32 column) {
    return envStringToNarrow(dynamic_cast<guiText*>(table->GetCellWindow(row, column))->GetText(0));
}

TEST_F(coCreditsDialogTest, RowsTakeFiveTextsAtStridesOf16) {
    fsTestFolder texts;
    std::map<u32, envString> credits;
    // Texts 0 to 4 get ids 0 to 4, and texts 5 to 11 get ids 16 to 22; row 1 starts at id 16 and
    // takes ids 16 to 20, which leaves ids 21 and 22 beyond its five columns.
    for (u32 i = 0; i < 12; ++i)
        credits[i < 5 ? i : 11 + i] = envString(("text " + std::to_string(i)).c_str());
    gfWriteTextSet(texts.Locator("Credits.tsf"), gfTextSetNumber, credits);
    // An empty display text set, so the dialog has no lines.
    gfWriteTextSet(texts.Locator("uicdcdsp.tsf"), gfTextSetNumber, {});
    SetRoot(coRootText, texts.Path());
    coCreditsDialog dialog;
    // Only the strides starting at 0 and 16 hold texts, so there are two rows.
    EXPECT_EQ(dialog.GetRowCount(), 2);
    EXPECT_EQ(CellText(dialog.GetTable(), 0, 0), "text 0");
    EXPECT_EQ(CellText(dialog.GetTable(), 1, 0), "text 5"); // id 16
    EXPECT_EQ(CellText(dialog.GetTable(), 1, 4), "text 9"); // id 20
    EXPECT_TRUE(dialog.GetDisplayLines().empty());
    EXPECT_EQ(dialog.GetTable()->GetVisibleRows(), 27);
    // A new dialog starts hidden and disabled.
    EXPECT_FALSE(dialog.IsVisible() || dialog.IsEnabled());
}

TEST_F(coCreditsDialogTest, LinesStartByTheConfiguredResolution) {
    struct Case {
        i32 resolution, x, y, size;
    } const cases[] = {{5, 120, 384, 14}, {0, 150, 480, 14}, {1, 192, 614, 14},
                       {2, 216, 691, 14}, {3, 240, 768, 26}, {4, 300, 960, 26}};
    for (const Case& c : cases) {
        i32 x = 0, y = 0;
        // The origin is a static lookup by the given resolution, but the font is chosen from the
        // preference when the dialog is built, so SetInt comes before the constructor.
        coCreditsDialog::GetLineOrigin(c.resolution, x, y);
        EXPECT_EQ(x, c.x) << c.resolution;
        EXPECT_EQ(y, c.y) << c.resolution;
        coPrefs::SetInt(coPrefResolution, c.resolution);
        coCreditsDialog dialog;
        envString face;
        i32 size = 0, textId = 0;
        g2dFont::GetInfo(dialog.GetDisplayFont(), face, size, textId);
        EXPECT_EQ(size, c.size) << c.resolution;
    }
}

TEST_F(coCreditsDialogTest, TheModalRunLeavesTheClock) {
    auto* dialog = new coCreditsDialog;
    guiWindowMgr::AddWindow(dialog);
    SetTime(5.0f);
    // The credits' own frame function, started from the mode's modal frame start.
    coCreditsDialogFunction frame(mode.ModalFrameStart());
    frame.SetDialog(dialog);
    struct Counting : guiFunction {
        coCreditsDialogFunction& frame;
        coCreditsDialog* dialog;
        int frames = 0;
        Counting(coCreditsDialogFunction& f, coCreditsDialog* d) : frame(f), dialog(d) {}
        // Runs the real credits frame on each modal frame and ends the dialog with true on the
        // tenth, which DoModal returns as 1.
        void Execute() override {
            frame.Execute();
            if (++frames == 10)
                dialog->EndDialog(true);
        }
    } counting(frame, dialog);
    dialog->SetThinkFunction(&counting);
    const u32 presents = Presents();
    EXPECT_EQ(dialog->DoModal(), 1);
    // The time is still 5 s after ten frames, and each frame presents once.
    EXPECT_EQ(appClock::GetTime(), 5.0f);
    EXPECT_EQ(Presents() - presents, 10u);
    guiWindowMgr::DeleteWindow(dialog);
}

// With no Cancel button, Escape leaves the credits as Ok does.
TEST_F(coCreditsDialogTest, EscapeLeaves) {
    auto* dialog = new coCreditsDialog;
    guiWindowMgr::AddWindow(dialog);
    coTestFrameFunction frame([&](int f) {
        // Escape is down on frame 1 only; DoModal ends at the release on frame 2, so three frames
        // run.
        input.GetScript(1).keys[plDik::Escape] = f == 1 ? 0x80 : 0;
        PointerFrame(nullptr, false);
    });
    dialog->SetThinkFunction(&frame);
    EXPECT_EQ(dialog->DoModal(), 1);
    EXPECT_EQ(frame.frames, 3);
    guiWindowMgr::DeleteWindow(dialog);
}

// The lines go over the 3D frame: drawn before it, the menu's full-screen picture would cover them.
TEST_F(coCreditsDialogTest, TheLinesAreDrawnOverTheFrame) {
    auto* dialog = new coCreditsDialog;
    // The default display texts must give lines, or there would be nothing to order.
    ASSERT_FALSE(dialog->GetDisplayLines().empty());
    guiWindowMgr::AddWindow(dialog);
    coCreditsDialogFunction frame(mode.ModalFrameStart());
    frame.SetDialog(dialog);
    d3d.GetLog().clear();
    frame.Execute();
    const std::vector<std::string>& calls = d3d.GetLog();
    // Gives the position just past the last logged call that starts with the prefix (rfind at 0
    // tests this); a missing call gives the log's start, so the comparison fails.
    const auto at = [&calls](const char* call) {
        return std::find_if(calls.rbegin(), calls.rend(),
                            [call](const std::string& line) { return line.rfind(call, 0) == 0; })
            .base();
    };
    // The 3D frame begins by clearing the depth buffer; the lines' glyphs come after it.
    EXPECT_GT(at("DrawPrimitiveUP"), at("Clear 2 "));
    guiWindowMgr::DeleteWindow(dialog);
}

TEST_F(coCreditsDialogTest, AScriptWithoutItsScrollBoxIsReported) {
    fsTestFolder gui;
    // The right Id, but no ScrollBox child.
    gui.Write("uicd/uicd.gst", "Dialog { Id \"uicd\" }");
    SetRoot(coRootGui, gui.Path());
    EXPECT_THROW(coCreditsDialog(), coScreenScriptX);
    EXPECT_TRUE(log.Holds("\"uicd\" has no ScrollBox named \"ScrollBox\""));
}

} // namespace
