// Writes missions on the reference circuits of the track tests, with every chunk and every kind of
// objective, into a folder: the seed corpus of coMissionFuzz. Usage: coMissionFuzzSeeds <folder>
#include "Engine/App/Fs/fsNativePath.h"
#include "Engine/App/Gf/gfTextSet.h"
#include "Source/Career/coFlythroughPath.h"
#include "Source/Career/coMissionFile.h"
#include "Source/Career/coObjectiveSet.h"
#include "Source/Ride/coRideStats.h"

#include "Fuzz/fuzzSeedRun.h"
#include "Source/Track/coCircuitTestSupport.h"

#include <filesystem>
#include <string>

namespace {

// Creates an empty text set the objectives can be built with, then builds each reference circuit
// in turn and writes it as a mission file named after the circuit. Each mission holds one
// objective of every kind, spread over levels 0 to 3.
void WriteSeeds(const std::string& folder) {
    fsLocator textsFile;
    // The text set is written into the output folder, loaded, and removed at once, so only the
    // mission files stay behind as seeds.
    fsLocatorFromNativePath((folder + "/uiop.tsf").c_str(), textsFile);
    gfWriteTextSet(textsFile, gfTextSetNumber, {});
    const gfTextSet texts(textsFile, gfTextSetNumber, true);
    std::filesystem::remove(folder + "/uiop.tsf");

    coRecordingTrackBuilder builder;
    coFakePark park;
    park.startPosition = maVector3d(0.0f, 2.0f, 0.0f);
    int number = 0;
    for (const coReferenceCircuit& circuit : coReferenceCircuits) {
        coBuildReference(circuit);
        // The stats are computed for each circuit after it is built and before its mission is
        // written.
        coRideComputeStats();
        coMissionBudgets budgets;
        // Every budget entry is set to the circuit's index, so the first circuit's budgets are all
        // 0, the second's all 1, and so on, giving the corpus a range of budget values.
        budgets.fill(number);
        coMissionLocks locks{true, false, 2, {}};
        coFlythroughPath path;
        path.AddPoint(maVector3d(0, 30, -40), maVector3d(0, 0, 0));
        path.AddPoint(maVector3d(40, 20, 0), maVector3d(0, 5, 0));
        coObjectiveSet objectives;
        // The index modulo 13 cycles the stat argument through 0 to 12, so with 15 circuits the
        // fourteenth circuit uses 0 again.
        objectives.Add(std::make_unique<coStatObjective>(number % 13, true, 10.0f, texts), 0);
        objectives.Add(std::make_unique<coTrackCountObjective>(0, 2, true, texts), 0);
        objectives.Add(std::make_unique<coRingObjective>(texts), 1);
        objectives.Add(std::make_unique<coPropProximityObjective>(nullptr, 2.0f, texts), 2);
        objectives.Add(std::make_unique<coPropActivationEventObjective>(nullptr, 2.0f, 1, texts), 2);
        objectives.Add(std::make_unique<coPropOrderingObjective>(nullptr, 1, texts), 3);
        fsLocator locator;
        // Each seed file is named after its circuit, so two circuits with the same name would
        // leave only the later file.
        fsLocatorFromNativePath((folder + "/" + circuit.name + ".cmi").c_str(), locator);
        coWriteMissionFile(locator, budgets, objectives, locks, path);
        ++number;
    }
    // Leaves no circuit loaded once the last seed is written.
    coCircuitClear();
}

} // namespace

int main(int argc, char** argv) {
    return fuzzWriteSeeds(argc, argv, WriteSeeds);
}
