/*
 * Shows the selected coaster piece's parameters as one text block, written into the "Local Stats"
 * text of the script "uisp/uils" with labels from "uils.tsf". coPieceFigures chooses the figures
 * by piece kind, coPieceFigureNumber formats each value, coPieceFigureUnitText picks the unit
 * word, and SetStats joins them one per line. The constructor loads the script and finds m_text,
 * which SetEnabled and SetStats then write through.
 */
#include "Source/Palettes/coLocalStatsPalette.h"

#include "Engine/GUI/Gui/guiText.h"
#include "Source/Palettes/coStatsPalette.h"
#include "Source/Screens/coScreenScript.h"
#include "Source/Settings/coPrefs.h"
#include "Source/Settings/coUnits.h"
#include "Source/Track/coCoasterPieceCorkscrew.h"
#include "Source/Track/coCoasterPieceHalfLoop.h"
#include "Source/Track/coCoasterPieceLoop.h"
#include "Source/Track/coCoasterPieceSTurn.h"
#include "Source/Track/coCoasterPieceTurn.h"
#include "Source/Track/coCoasterPieceUp.h"

#include <cstdio>
#include <numbers>

namespace {

constexpr const char* kTextSet = "uils.tsf";
// Converts radians to degrees; slopes, rolls and angles are multiplied by it.
constexpr f32 kDegrees = 180.0f / std::numbers::pi_v<f32>;
// The unit words after the values: feet and metres.
constexpr u32 kFeetText = 7;
constexpr u32 kMetresText = 8;

} // namespace

coLocalStatsPalette::coLocalStatsPalette() {
    // The script builds this palette's children, so the "Local Stats" text found next must be
    // among them.
    coLoadScreenScript("uisp/uils", nullptr, this);
    m_text = coFindWidget<guiText>(*this, "uisp/uils", "Local Stats", "Text");
    m_labels = coReadTexts(kTextSet);
}

coLocalStatsPalette::~coLocalStatsPalette() {
    DeleteAllChildren();
}

// Replaces any piece figures with labels 0 and 1 on their own lines, without values.
void coLocalStatsPalette::SetEnabled(bool enabled) {
    guiContainer::SetEnabled(enabled);
    envString text;
    for (u32 label : {0u, 1u}) {
        text.Append(coTextOrEmpty(m_labels, label, kTextSet));
        text.AppendChar(u'\n');
    }
    m_text->SetText(text, 0);
}

// Every piece starts with labels 0 to 2: slope, roll and length. Only the first matching cast in
// the chain adds figures, so a piece matching an earlier kind never reaches a later one. Values
// passed through chosen are converted to the display unit; Stored ones are left raw.
std::vector<coPieceFigure> coPieceFigures(const coCoasterPiece& piece, bool metric) {
    using Unit = coPieceFigure::Unit;
    const auto chosen = [metric](f32 metres) { return coToDisplayLength(metres, metric); };
    std::vector<coPieceFigure> figures{{0, piece.GetBaseSlope() * kDegrees, Unit::InLabel},
                                       {1, piece.GetRoll(0) * kDegrees, Unit::InLabel},
                                       {2, chosen(piece.GetLength()), Unit::Chosen}};
    // Straights and shallow turns add nothing. Radii, the S-turn's offset and the climb's length stay in
    // stored units.
    if (const auto* turn = dynamic_cast<const coCoasterPieceTurn*>(&piece)) {
        figures.push_back({3, turn->GetAngle() * kDegrees, Unit::InLabel});
        figures.push_back({4, turn->GetRadius(), Unit::Stored});
    } else if (const auto* sTurn = dynamic_cast<const coCoasterPieceSTurn*>(&piece)) {
        figures.push_back({6, sTurn->GetSlide(), Unit::Stored});
    } else if (const auto* loop = dynamic_cast<const coCoasterPieceLoop*>(&piece)) {
        figures.push_back({5, chosen(loop->GetHeight()), Unit::Chosen});
    } else if (const auto* cork = dynamic_cast<const coCoasterPieceCorkscrew*>(&piece)) {
        figures.push_back({4, cork->GetRadius(), Unit::Stored});
    } else if (const auto* halfLoop = dynamic_cast<const coCoasterPieceHalfLoop*>(&piece)) {
        // The ratio times 180 gives degrees directly: a ratio of 0.5 reads 90.00.
        figures.push_back({3, halfLoop->GetRatio() * 180.0f, Unit::InLabel});
        figures.push_back({5, chosen(halfLoop->GetHeight()), Unit::Chosen});
    } else if (const auto* halfCork = dynamic_cast<const coCoasterPieceHalfCorkscrew*>(&piece)) {
        figures.push_back({3, halfCork->GetAngle() * kDegrees, Unit::InLabel});
        figures.push_back({4, chosen(halfCork->GetRadius()), Unit::Chosen});
    } else if (const auto* up = dynamic_cast<const coCoasterPieceUp*>(&piece)) {
        figures.push_back({4, up->GetRunLength(), Unit::Stored});
    }
    return figures;
}

std::string coPieceFigureNumber(f32 value) {
    char number[64];
    // A slope pitched back to level may be a hair below zero: it reads 0.00, not -0.00.
    std::snprintf(number, sizeof number, "%.2f", coDropNegativeZero(value, 2));
    return number;
}

// Angles get no unit word. Stored lengths always get metres, even when feet are chosen, so a
// turn's radius reads in m. Chosen lengths follow the metric setting.
u32 coPieceFigureUnitText(coPieceFigure::Unit unit, bool metric) {
    if (unit == coPieceFigure::Unit::InLabel)
        return kPieceFigureNoUnit;
    return unit == coPieceFigure::Unit::Stored || metric ? kMetresText : kFeetText;
}

void coLocalStatsPalette::SetStats(const coCoasterPiece* piece) {
    envString text;
    // With no piece selected, labels 0 to 2 are shown bare.
    if (!piece) {
        for (u32 label : {0u, 1u, 2u}) {
            text.Append(coTextOrEmpty(m_labels, label, kTextSet));
            text.AppendChar(u'\n');
        }
        m_text->SetText(text, 0);
        return;
    }
    // Angles carry their unit in their labels; a length names the chosen unit or, kept as stored, metres.
    const bool metric = coPrefs::GetBool(coPrefMetricUnits);
    for (const coPieceFigure& figure : coPieceFigures(*piece, metric)) {
        text.Append(coTextOrEmpty(m_labels, figure.label, kTextSet));
        text.Append(envString(coPieceFigureNumber(figure.value).c_str()));
        // Each line is the label, the number and, for lengths, a space and the unit word: a metric
        // length of 12.5 gives label 2, "12.50", a space and text 8.
        if (const u32 unit = coPieceFigureUnitText(figure.unit, metric); unit != kPieceFigureNoUnit) {
            text.AppendChar(u' ');
            text.Append(coTextOrEmpty(m_labels, unit, kTextSet));
        }
        text.AppendChar(u'\n');
    }
    m_text->SetText(text, 0);
}
