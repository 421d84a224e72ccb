// Writes the default career missions and their text sets into an installation tree, from the circuits
// laid by the track code. Usage: lvMissionWriter <data folder> (its text folder must hold "uiop.tsf").
#include "Engine/App/Fs/fsNativePath.h"
#include "Engine/App/Fs/fsRootTable.h"
#include "Engine/App/Gf/gfTextSet.h"
#include "Source/Settings/coPaths.h"
#include "Source/Track/coCircuit.h"
#include "Source/Track/coCoasterDefinition.h"
#include "Tools/Mission/lvMissionRecipes.h"

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A coaster definition whose only override reports the type name "Steel"; main installs it for the
// whole run so that laying and writing missions see that type.
class SteelDefinition : public coCoasterDefinition {
  public:
    std::string GetCoasterTypeName() const override { return "Steel"; }
};

// Turns the native folder into a locator and registers it under the root number, so later locators
// built from that root resolve inside the folder.
void AddRoot(i32 root, const std::string& folder) {
    fsLocator locator;
    fsLocatorFromNativePath(folder.c_str(), locator);
    fsAddRootDirectory(root, locator);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    const std::string data = argv[1];
    // Both roots are added before the text set is read or any mission is written, since the later
    // steps reach their files through these root numbers.
    AddRoot(coRootText, data + "/Data/Text/Eng");
    AddRoot(coRootMissions, data + "/Data/Missions");
    SteelDefinition definition;
    // Installed before any recipe is checked or laid, and reset to null on both exit paths, so the
    // pointer never outlives this local object.
    coSetCoasterDefinition(&definition);

    fsLocator textsFile(coRootText);
    textsFile.AppendComponent("uiop.tsf");
    const gfTextSet texts(textsFile, gfTextSetNumber, true);
    std::vector<std::string> hints;
    try {
        // For each recipe the order is check, lay, then write; the first runtime_error stops all
        // later recipes and skips the track-type texts.
        for (const lvMissionRecipe& recipe : lvMissionRecipes()) {
            lvCheckMissionRecipe(recipe);
            lvLayMissionSolution(recipe);
            // The string each written mission returns is collected in recipe order for the single
            // call that follows.
            hints.push_back(lvWriteMission(recipe, texts));
        }
    } catch (const std::runtime_error& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        coSetCoasterDefinition(nullptr);
        return 1;
    }
    // Reached only when every recipe was written.
    lvWriteTrackTypeTexts(hints);

    coSetCoasterDefinition(nullptr);
    return 0;
}
