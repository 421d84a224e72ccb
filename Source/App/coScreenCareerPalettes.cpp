/*
 * Mirrors career state into the on-screen palettes. Most setters first hand the values to the
 * coCareerPalettes base and then show them on the matching palette. ForgetSelectedPiece and
 * EnableSaveButton call no base and only touch a palette. Every palette is looked up again on each
 * call, and a palette that is missing or of another type is skipped without error. The two dialog
 * methods each run a coQuestionDialog through coRunModeDialog, and return or discard its answer.
 */
#include "Source/App/coScreenCareerPalettes.h"

#include "Engine/GUI/Gui/guiButton.h"
#include "Source/App/coModeDialog.h"
#include "Source/Palettes/coMainPalette.h"
#include "Source/Palettes/coObjectivesPalette.h"
#include "Source/Palettes/coPaletteManager.h"
#include "Source/Palettes/coPropMarks.h"
#include "Source/Palettes/coTrackManipPalette.h"
#include "Source/Screens/coQuestionDialog.h"
#include "Source/Screens/coQuestionTexts.h"
#include "Source/Screens/coScreenScript.h"

namespace {

// A mission's hint says each piece to lay, its presses and the sizes they give: its box grows to show it whole,
// up to the most letters a hint may take.
constexpr size_t kHintRows = 20;

// These lookups return null when the manager holds no such palette or holds one of a different
// class, because they use dynamic_cast; every caller tests for null before using the result.
coTrackManipPalette* TrackManip() {
    return dynamic_cast<coTrackManipPalette*>(coPaletteManager::GetPalette(coPaletteTrackManip));
}
coObjectivesPalette* Objectives() {
    return dynamic_cast<coObjectivesPalette*>(coPaletteManager::GetPalette(coPaletteObjectives));
}
coMainPalette* Main() {
    return dynamic_cast<coMainPalette*>(coPaletteManager::GetPalette(coPaletteMain));
}

} // namespace

void coScreenCareerPalettes::SetBudgetCount(int index, i32 count) {
    coCareerPalettes::SetBudgetCount(index, count);
    if (coTrackManipPalette* palette = TrackManip()) {
        // A negative count hides that index's counter, while zero or more shows it, so a budget of
        // 0 still appears as "0".
        if (count < 0)
            palette->HideConstraintCount(index);
        else
            palette->SetConstraintCount(index, count);
    }
}

void coScreenCareerPalettes::HideBudgetCounts() {
    coCareerPalettes::HideBudgetCounts();
    if (coTrackManipPalette* palette = TrackManip())
        palette->HideConstraintCounts();
}

void coScreenCareerPalettes::ForgetSelectedPiece() {
    if (coTrackManipPalette* palette = TrackManip())
        palette->ClearSelectedPiece();
}

void coScreenCareerPalettes::ClearObjectives() {
    coCareerPalettes::ClearObjectives();
    if (coObjectivesPalette* palette = Objectives())
        palette->ClearObjectives();
}

void coScreenCareerPalettes::SetObjectives(const std::vector<std::pair<envString, bool>>& rows) {
    coCareerPalettes::SetObjectives(rows);
    // Row i of the vector becomes objective row i on the palette; rows beyond the vector's size
    // are not touched here.
    if (coObjectivesPalette* palette = Objectives())
        for (size_t row = 0; row < rows.size(); ++row)
            palette->SetObjective(static_cast<i32>(row), rows[row].first, rows[row].second);
}

void coScreenCareerPalettes::ShowHintKey(bool shown) {
    coCareerPalettes::ShowHintKey(shown);
    if (coObjectivesPalette* palette = Objectives())
        palette->ShowHintKey(shown);
}

void coScreenCareerPalettes::SetPropMarks(const std::vector<std::pair<maVector2d, i32>>& marks) {
    coCareerPalettes::SetPropMarks(marks);
    if (coPropMarks* shown = coPaletteManager::GetPropMarks())
        shown->SetMarks(marks);
}

void coScreenCareerPalettes::EnableSaveButton() {
    if (coMainPalette* palette = Main())
        if (guiWindow* save = palette->FindChild("Save"))
            save->SetEnabled(true);
}

void coScreenCareerPalettes::AllowFeedbackVoice(bool allowed) {
    coCareerPalettes::AllowFeedbackVoice(allowed);
    if (coMainPalette* palette = Main())
        palette->SetFeedbackVoice(allowed);
}

i32 coScreenCareerPalettes::RunMedalDialog(i32 level, const envString& text, bool& menu) {
    // This is cleared before the dialog runs, so the caller sees false unless the dialog itself
    // reports that the menu was chosen.
    menu = false;
    return coRunModeDialog<coQuestionDialog>(
        "Dialog",
        [&](coQuestionDialog& dialog) {
            dialog.SetPrimaryText(text);
            dialog.SetOkTextNum(coLabelYes);
            dialog.SetCancelTextNum(coLabelNo);
            const i32 answer = dialog.DoModal();
            // The flag is read only after DoModal has returned, once the player has answered.
            menu = dialog.WasMenuChosen();
            return answer;
        },
        level);
}

void coScreenCareerPalettes::ShowHint(const envString& text) {
    coRunModeDialog<coQuestionDialog>("Dialog", [&](coQuestionDialog& dialog) {
        // A hint may run long, so the box may grow up to kHintRows rows.
        dialog.SetLongPrimaryText(text, kHintRows);
        dialog.SetOkTextNum(coLabelOk);
        // With the cancel button hidden, OK is the only answer; the answer is returned to
        // coRunModeDialog but ShowHint discards it.
        coShowWidget(dialog.GetCancel(), false);
        return dialog.DoModal();
    });
}
