#pragma once
#include "Engine/Core/Env/envString.h"
#include "Engine/GUI/Gui/guiContainer.h"

#include <string>
#include <vector>

class coCoasterPiece;
class guiText;

// One figure of the piece panel: its label's number in "uils.tsf", its value as the panel shows it and
// the unit after it: none (an angle, whose label names it), the chosen length unit, or metres as stored.
struct coPieceFigure {
    enum class Unit { InLabel, Chosen, Stored };
    u32 label;
    f32 value;
    Unit unit;
};
// The panel's figures of a piece in its order, lengths in feet or, with metric units, metres.
std::vector<coPieceFigure> coPieceFigures(const coCoasterPiece& piece, bool metric);
// A figure's number as the panel writes it ("%.2f", never "-0.00").
std::string coPieceFigureNumber(f32 value);
// The number in "uils.tsf" of the unit word after a figure ("ft" or "m"); none for an angle.
constexpr u32 kPieceFigureNoUnit = ~0u;
u32 coPieceFigureUnitText(coPieceFigure::Unit unit, bool metric);

// The parameters of the selected piece in one text block, "Local Stats" of the script "uisp/uils",
// labelled from "uils.tsf".
class coLocalStatsPalette : public guiContainer {
  public:
    coLocalStatsPalette();
    ~coLocalStatsPalette() override;

    // Then the first two labels without values.
    void SetEnabled(bool enabled) override;
    // Slope, roll and length of any piece, then what its kind adds; three bare labels without one.
    void SetStats(const coCoasterPiece* piece);
    const guiText* GetText() const { return m_text; }

  private:
    guiText* m_text = nullptr;
    std::vector<envString> m_labels;
};
