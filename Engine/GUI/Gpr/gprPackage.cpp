/*
 * Starts and stops the gpr package under a reference count. The first gprInit brings up env, dbg
 * and ch, then fills the keyword table, the parser registry, the widget-state names and the error
 * text-set registration. The gprShutdown that ends the count tears these down in roughly the
 * reverse order. The package also owns a table from state names to values, with lookups both ways.
 * It holds at most one current text set, which guiLoadScript pushes for the length of a load.
 */
#include "Engine/GUI/Gpr/gprPackage.h"

#include "Engine/App/Ch/chPackage.h"
#include "Engine/App/Gf/gfErrorHandler.h"
#include "Engine/App/Gf/gfTextSet.h"
#include "Engine/Core/Env/dbgLog.h"
#include "Engine/Core/Env/envEnvironment.h"
#include "Engine/Core/Env/envPackageCount.h"
#include "Engine/GUI/Gpr/gprAssociatedControlParser.h"
#include "Engine/GUI/Gpr/gprButtonParser.h"
#include "Engine/GUI/Gpr/gprComboBoxParser.h"
#include "Engine/GUI/Gpr/gprContainerParser.h"
#include "Engine/GUI/Gpr/gprDialogParser.h"
#include "Engine/GUI/Gpr/gprEditFieldParser.h"
#include "Engine/GUI/Gpr/gprImageParser.h"
#include "Engine/GUI/Gpr/gprKeyPrototypeParser.h"
#include "Engine/GUI/Gpr/gprKeyboardLayoutParser.h"
#include "Engine/GUI/Gpr/gprKeyboardParser.h"
#include "Engine/GUI/Gpr/gprKeywords.h"
#include "Engine/GUI/Gpr/gprListBoxParser.h"
#include "Engine/GUI/Gpr/gprParserUtil.h"
#include "Engine/GUI/Gpr/gprScrollBoxParser.h"
#include "Engine/GUI/Gpr/gprSliderParser.h"
#include "Engine/GUI/Gpr/gprTextParser.h"
#include "Engine/GUI/Gpr/gprWidgetTargets.h"
#include "Engine/GUI/Gui/guiImage.h"
#include "Engine/GUI/Gui/guiPackage.h"
#include "Engine/GUI/Gui/guiScrollingText.h"
#include "Engine/GUI/Gui/guiWindow.h"

#include <memory>

namespace {

// Only the call that IsFirstStart recognises does setup, and only a CountDown that reports true
// does teardown; every other call just adjusts the count.
envPackageCount g_count("gpr");
// Holds the built-in states plus any names added by gprSetNamedValue. Several names may share one
// value.
std::map<std::string, i32> g_stateNames;
// At most one text set at a time: pushing replaces the current one rather than stacking on it.
std::unique_ptr<gfTextSet> g_textSet;

// The widget list puts every derived widget's parser before its base's.
void RegisterParsers() {
    // FindWidgetParser and SaveChild both take the first parser in this list that accepts, so the
    // order here decides which parser wins when more than one would.
    gprParserUtil::RegisterWidgetParser(std::make_unique<gprEditFieldFloatParser>());
    gprParserUtil::RegisterWidgetParser(std::make_unique<gprEditFieldIntegerParser>());
    gprParserUtil::RegisterWidgetParser(std::make_unique<gprEditFieldParser>());
    gprParserUtil::RegisterWidgetParser(std::make_unique<gprComboBoxTextParser>());
    gprParserUtil::RegisterWidgetParser(std::make_unique<gprComboBoxParser>());
    gprParserUtil::RegisterWidgetParser(std::make_unique<gprFileBrowseDialogParser>());
    gprParserUtil::RegisterWidgetParser(std::make_unique<gprDialogParser>());
    gprParserUtil::RegisterWidgetParser(std::make_unique<gprCheckboxParser>());
    gprParserUtil::RegisterWidgetParser(std::make_unique<gprButtonParser>());
    gprParserUtil::RegisterWidgetParser(std::make_unique<gprRadioGroupParser>());
    gprParserUtil::RegisterWidgetParser(std::make_unique<gprSliderCompositeParser>());
    gprParserUtil::RegisterWidgetParser(std::make_unique<gprSliderParser>());
    gprParserUtil::RegisterWidgetParser(std::make_unique<gprOrderedKeyboardParser>());
    gprParserUtil::RegisterWidgetParser(std::make_unique<gprKeyboardSelectorParser>());
    gprParserUtil::RegisterWidgetParser(std::make_unique<gprListBoxParser>());
    gprParserUtil::RegisterWidgetParser(std::make_unique<gprScrollBoxParser>());
    gprParserUtil::RegisterWidgetParser(std::make_unique<gprContainerParser>());
    gprParserUtil::RegisterWidgetParser(std::make_unique<gprImageParser>());
    gprParserUtil::RegisterWidgetParser(std::make_unique<gprScrollingTextParser>());
    gprParserUtil::RegisterWidgetParser(std::make_unique<gprTextParser>());
    // Auxiliary parsers are only kept alive here. The widget lookups never search this list.
    gprParserUtil::RegisterAuxiliaryParser(std::make_unique<gprAssociatedControlDeltaFloatParser>());
    gprParserUtil::RegisterAuxiliaryParser(std::make_unique<gprAssociatedControlParser>());
    gprParserUtil::RegisterAuxiliaryParser(std::make_unique<gprKeyPrototypeToggleParser>());
    gprParserUtil::RegisterAuxiliaryParser(std::make_unique<gprKeyPrototypeSpecialParser>());
    gprParserUtil::RegisterAuxiliaryParser(std::make_unique<gprKeyPrototypeStandardParser>());
    gprParserUtil::RegisterAuxiliaryParser(std::make_unique<gprKeyTogglePropertiesParser>());
    gprParserUtil::RegisterAuxiliaryParser(std::make_unique<gprKeyboardLayoutGridParser>());
    gprParserUtil::RegisterAuxiliaryParser(std::make_unique<gprKeyboardLayoutParser>());
    // Each widget class name is paired with a lambda that returns a new object of that class.
    gprSetWidgetMaker("Material", [] { return new guiMaterial; });
    gprSetWidgetMaker("Image", [] { return new guiImage; });
    gprSetWidgetMaker("Text", [] { return new guiText; });
    gprSetWidgetMaker("ScrollingText", [] { return new guiScrollingText; });
}

void FillStateNames() {
    // insert keeps any value already stored under one of these names.
    g_stateNames.insert({{"Idle", guiStateIdle},
                         {"Over", guiStateOver},
                         {"Released", guiStateReleased},
                         {"Pressed", guiStatePressed},
                         {"Held", guiStateHeld},
                         {"Disabled", guiStateDisabled}});
}

} // namespace

// The dependencies start before the keywords and parsers that use them. CountUp runs after the
// setup block, so the first call counts itself as well.
void gprInit() {
    if (g_count.IsFirstStart()) {
        guiLogStartStep("env");
        envInit();
        guiLogStartStep("dbg");
        dbgInit();
        guiLogStartStep("ch");
        chInit();
        guiLogStartStep("keywords");
        gprFillKeywords();
        guiLogStartStep("parsers");
        RegisterParsers();
        guiLogStartStep("names");
        FillStateNames();
        guiLogStartStep("errors");
        // Registers the error package against its text-set file, "gprErrors.tsf".
        gfErrorHandler::RegisterPackage(gprErrorPackage, "gprErrors.tsf");
    }
    g_count.CountUp();
}

void gprShutdown() {
    if (g_count.CountDown()) {
        guiLogStartStep("names");
        // The text set and state names are dropped first, then the parsers, so no parser is freed
        // while this package still holds its data.
        g_textSet.reset();
        g_stateNames.clear();
        guiLogStartStep("parsers");
        gprParserUtil::DeleteAllParsers();
        guiLogStartStep("keywords");
        gprClearKeywords();
        guiLogStartStep("ch");
        chShutdown();
        guiLogStartStep("dbg");
        dbgShutdown();
        guiLogStartStep("env");
        envShutdown();
    }
}

// Returns the live table, so a caller can change the names that every lookup sees.
std::map<std::string, i32>& gprGetStateNames() {
    return g_stateNames;
}

void gprSetNamedValue(const char* name, i32 value) {
    g_stateNames[name] = value;
}

i32 gprGetNamedValue(const std::string& name) {
    const auto found = g_stateNames.find(name);
    // An unknown name gives -1, which cannot be told apart from a name stored with the value -1.
    return found == g_stateNames.end() ? -1 : found->second;
}

i32 gprStateNameToNumber(const std::string& name) {
    return gprGetNamedValue(name);
}

// The search runs in name order, so when several names share a value the one that sorts first
// wins. An unknown state gives "Idle".
std::string gprStateNumberToName(i32 state) {
    for (const auto& [name, value] : g_stateNames)
        if (value == state)
            return name;
    return "Idle";
}

void gprPushTextSet(const fsLocator& file) {
    // The old set is released before the new one is opened. If the new one throws, no set remains
    // current.
    g_textSet.reset();
    // The set is always read-only and uses the game's fixed set number.
    g_textSet = std::make_unique<gfTextSet>(file, gfTextSetNumber, true);
}

void gprPopTextSet() {
    g_textSet.reset();
}

// Null when no text set has been pushed.
const gfTextSet* gprGetTextSet() {
    return g_textSet.get();
}
