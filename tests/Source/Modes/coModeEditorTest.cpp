/*
 * Tests coModeEditor in two fixtures. coEditorCommandTest runs palette commands by button name on
 * the real circuit and checks piece counts, the selection, world bounds and the sound codes the
 * recording host collects. coModeEditorTest drives the editor as a mode through Enter, Think and
 * Exit, with scripted input, saves rooted in a test folder and a scripted test-ride mode at id 9.
 * Across these tests it checks the Modified flag, tooltips, the pointer, saving and reverting,
 * keys, and the tool modes started from the palettes. A separate test checks the action table, the
 * marker scale and coaster-name validation.
 */
#include "Source/Modes/coModeEditor.h"

#include "Engine/App/App/appEvent.h"
#include "Engine/App/Fs/fsRootTable.h"
#include "Engine/App/Fs/fsTestFolder.h"
#include "Engine/App/Fs/fsWriteCalls.h"
#include "Source/Collision/coTrackCollision.h"
#include "Source/Modes/coEditorSelection.h"
#include "Source/Modes/coModeManipulateDock.h"
#include "Source/Modes/coModeManipulateProp.h"
#include "Source/Modes/coModePlaceProp.h"
#include "Source/Park/coCoasterPackage.h"
#include "Source/Park/coWorldSwitches.h"
#include "Source/Ride/coTrain.h"
#include "Source/SavedCoaster/coSavedCoasterServices.h"
#include "Source/Scene/coObject.h"
#include "Source/Screens/coReportException.h"
#include "Source/Settings/coDefaultInput.h"
#include "Source/Settings/coPaths.h"
#include "Source/Settings/coPrefs.h"
#include "Source/Track/coCircuit.h"
#include "Source/Track/coCoasterDefinition.h"
#include "Source/TrackGeom/coTrackColorizer.h"
#include "Source/World/coPropTemplate.h"
#include "Source/World/coTrackProp.h"

#include "Source/Modes/coEditorTestSupport.h"
#include "Source/Modes/coModeTestSupport.h"
#include "Source/Screens/coPointerShapes.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

// Every object is a prop in a unit box at the origin.
struct coDockWorld : coPropsOnlyEditorWorld {
    // Every object reports the box from (0,0,0) to (1,1,1), so a deleted prop's rebuild area is
    // known exactly; DeletingAPropRebuildsAroundItsBox expects that box.
    bool GetObjectBox(const coObject*, maBoundingBox& box) const override {
        box.Set(maVector3d(0.0f, 0.0f, 0.0f), maVector3d(1.0f, 1.0f, 1.0f));
        return true;
    }
    // The prop is only recorded, so a test can compare its address with the selected object.
    void RemoveProp(coProp* prop) override { removed.push_back(prop); }
    // Counted so a test can check that deleting the dock over the only piece frees it once.
    void FreeDock() override { ++docksFreed; }
    int docksFreed = 0;
    std::vector<coProp*> removed;
};

// Has an empty bounding box and never answers a ray test; it exists only to be selected as a
// non-piece object and deleted.
struct coInertObject : coObject {
    maBoundingBox GetBoundingBox() const override { return {}; }
    bool RayTest(const maVector3d&, const maVector3d&, f32&) const override { return false; }
};

// The editor on the real circuit, with scripted input and a recording host.
class coEditorCommandTest : public coCircuitFixture {
  protected:
    coEditorCommandTest() {
        park.dock = &dock;
        park.startPosition = maVector3d(0.0f, 2.0f, 0.0f);
    }
    ~coEditorCommandTest() override { coCollisionClearMarkers(); }

    // Every command in these tests must return 1; on failure the button name is printed.
    void Run(const char* button) { EXPECT_EQ(editor.RunPaletteCommand(button), 1) << button; }
    // Returns the sounds recorded since the last call and empties the record, so each check sees
    // only the sounds of the commands run after the previous take.
    std::vector<int> TakeSounds() { return std::exchange(host.sounds, {}); }

    coScriptedEditorInput input;
    coRecordingEditorHost host;
    coDockWorld world;
    coFakeDock dock;
    // Declared last, so it is constructed after the input, host, world and dock it may use and
    // destroyed before them.
    coModeEditor editor;
};

TEST_F(coEditorCommandTest, PieceCommandsAppendAtTheEndAndSelectTheNewPiece) {
    const char* names[] = {"Short Straightaway",
                           "Long Straightaway",
                           "Curved Left",
                           "Curved Right",
                           "Loop",
                           "Corkscrew",
                           "STurn",
                           "Half Loop",
                           "HalfCork Right",
                           "HalfCork Left",
                           "Straight Up",
                           "Shallow Right",
                           "Shallow Left"};
    for (const char* name : names) {
        // The first piece is selected before each command to show that a piece command appends at
        // the end whatever is selected.
        if (coCircuitPieceCount() > 0)
            coSelectionSetPiece(coCircuitFirstPiece());
        const int before = coCircuitPieceCount();
        Run(name);
        EXPECT_EQ(coCircuitPieceCount(), before + 1) << name;
        EXPECT_EQ(coSelectionGetObject(), coCircuitLastPiece()) << name;
    }
    // One sound of code 0 for each of the 13 piece commands.
    EXPECT_EQ(TakeSounds(), std::vector<int>(13, 0));
    EXPECT_TRUE(editor.IsModified());
    EXPECT_EQ(editor.GetCommands().size(), 33u);
}

TEST_F(coEditorCommandTest, TurnsTakeTheirAnglesAndBank) {
    Run("Short Straightaway");
    Run("Curved Right");
    const auto* right = dynamic_cast<coCoasterPieceTurn*>(coCircuitLastPiece());
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->GetAngle(), -maHalfPiF);
    // Both kinds of right turn are checked for the same starting roll.
    EXPECT_EQ(right->GetRoll(0), 0.47123894f);
    Run("Short Straightaway");
    Run("Shallow Right");
    const auto* shallow = dynamic_cast<coCoasterPieceShallowTurn*>(coCircuitLastPiece());
    ASSERT_NE(shallow, nullptr);
    // The shallow right turn's angle is -π/12, a twelfth of the quarter turn's magnitude in the
    // other direction... compared with a float tolerance.
    EXPECT_FLOAT_EQ(shallow->GetAngle(), -0.2617994f);
    EXPECT_EQ(shallow->GetRoll(0), 0.47123894f);
}

TEST_F(coEditorCommandTest, PitchStepsByModifier) {
    // The expected slope step for each set of held modifiers: plain is 0.03π, Shift is about
    // 0.15π, and Control alone or with Shift is π/180. The last row shows that Control wins over
    // Shift.
    const struct {
        std::set<i32> modifiers;
        float step;
    } cases[] = {{{}, maPiF * 0.03f},
                 {{coActionShift}, 0.47123891f},
                 {{coActionControl}, 0.017453292f},
                 {{coActionControl, coActionShift}, 0.017453292f}};
    for (const auto& c : cases) {
        // Each case starts from a cleared circuit, so the steps of earlier cases do not add up.
        coCircuitClear();
        Run("Short Straightaway");
        Run("Short Straightaway");
        input.down = c.modifiers;
        const float before = coCircuitLastPiece()->GetBaseSlope();
        Run("Pitch Up");
        EXPECT_FLOAT_EQ(coCircuitLastPiece()->GetBaseSlope() - before, c.step);
        input.down.clear();
        EXPECT_EQ(TakeSounds().back(), 2);
    }
    // With nothing selected, Pitch Down still returns 1, but it plays no sound.
    coSelectionClear();
    Run("Pitch Down");
    EXPECT_TRUE(TakeSounds().empty()) << "no target, no sound";
}

TEST_F(coEditorCommandTest, RefusedParameterChangesSoundTheError) {
    Run("Short Straightaway");
    coCoasterPiece* piece = coCircuitLastPiece();
    input.down = {coActionShift};
    // Widens with Shift until the normalised parameter reaches 1. The loop is capped at 100 tries
    // so that a parameter that never reaches 1 cannot hang the test.
    for (int i = 0; i < 100 && piece->GetParamANormalised() < 1.0f; ++i)
        Run("Widen");
    TakeSounds();
    // One more Widen at the limit is refused with sound 18 alone.
    Run("Widen");
    EXPECT_EQ(TakeSounds(), std::vector<int>{18}) << "at its limit";
    input.down.clear();

    // Three pieces in a row; the world ends 3 past the second one's end, which the third piece's start
    // would pass when the first grows by 5.
    coCircuitClear();
    Run("Short Straightaway");
    Run("Short Straightaway");
    Run("Short Straightaway");
    coCoasterPiece* first = coCircuitFirstPiece();
    const maVector3d end = first->GetNext()->GetEnd();
    // The world's x and z bounds enclose the first piece's start and the second piece's end with a
    // margin of 3. Growing the first piece by 5 would push the third piece's start outside those
    // bounds.
    park.minX = std::min(first->GetStart().x, end.x) - 3.0f;
    park.maxX = std::max(first->GetStart().x, end.x) + 3.0f;
    park.minZ = std::min(first->GetStart().z, end.z) - 3.0f;
    park.maxZ = std::max(first->GetStart().z, end.z) + 3.0f;
    coSelectionSetPiece(first);
    const float remembered = first->GetParamANormalised();
    TakeSounds();
    input.down = {coActionShift};
    Run("Widen");
    // A refused change puts back exactly the remembered value, not an approximation.
    EXPECT_EQ(first->GetParamANormalised(), remembered);
    EXPECT_EQ(TakeSounds(), std::vector<int>{18});
    EXPECT_TRUE(coCircuitInsideWorld());
}

TEST_F(coEditorCommandTest, DeleteFollowsTheSelectionRules) {
    Run("Short Straightaway");
    Run("Short Straightaway");
    Run("Short Straightaway");
    // Only the last piece can be deleted, so the middle one is refused.
    coSelectionSetPiece(coCircuitFirstPiece()->GetNext());
    EXPECT_FALSE(editor.CanDeleteSelection()) << "only the last piece";
    coSelectionSetPiece(coCircuitLastPiece());
    EXPECT_TRUE(editor.CanDeleteSelection());
    TakeSounds();
    Run("Delete");
    EXPECT_EQ(coSelectionGetObject(), coCircuitLastPiece()) << "its predecessor";
    Run("Delete");
    // After two deletes one piece is left, and the selection falls back to the dock standing over
    // it. Deleting the dock then removes that piece and frees the dock.
    EXPECT_EQ(coSelectionGetKind(), coSelectionDock);
    EXPECT_EQ(coCircuitPieceCount(), 1);
    EXPECT_TRUE(editor.CanDeleteSelection()) << "the dock over the only piece";
    Run("Delete");
    EXPECT_EQ(coCircuitPieceCount(), 0);
    EXPECT_EQ(world.docksFreed, 1);
    EXPECT_EQ(coSelectionGetKind(), coSelectionNone);
    // Each of the three deletes plays sound 3.
    EXPECT_EQ(TakeSounds(), (std::vector<int>{3, 3, 3}));

    // The new straight is selected as it is appended, so Delete removes it directly and leaves
    // nothing selected.
    Run("Short Straightaway");
    Run("Delete");
    EXPECT_EQ(coSelectionGetKind(), coSelectionNone) << "the only piece";
    EXPECT_EQ(coCircuitPieceCount(), 0);
}

TEST_F(coEditorCommandTest, DeletingAPropRebuildsAroundItsBox) {
    coInertObject object;
    // An object that is not a piece is deleted as a prop; the world records the same address as a
    // coProp pointer.
    coSelectionSetObject(&object);
    ASSERT_TRUE(editor.CanDeleteSelection());
    Run("Delete");
    ASSERT_EQ(world.removed.size(), 1u);
    EXPECT_EQ(world.removed[0], reinterpret_cast<coProp*>(&object));
    ASSERT_EQ(builder.nearBoxes.size(), 1u);
    // The rebuild area is coDockWorld's unit box, 0 to 1 along each axis.
    EXPECT_EQ(builder.nearBoxes[0], (coWorldBox{0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(coSelectionGetKind(), coSelectionNone);
    EXPECT_EQ(TakeSounds(), std::vector<int>{7});
}

TEST_F(coEditorCommandTest, FinishClosesOnlyWhenTheEndsMeet) {
    // A single straight leaves the ends far apart, so Finish does nothing and plays nothing.
    Run("Short Straightaway");
    TakeSounds();
    Run("Finish Coaster");
    EXPECT_TRUE(TakeSounds().empty());
    EXPECT_FALSE(coCircuitIsClosed());

    coCircuitClear();
    coBuildR1();
    Run("Finish Coaster");
    EXPECT_TRUE(coCircuitIsClosed());
    EXPECT_EQ(TakeSounds(), std::vector<int>{1});

    // Near enough to try, too far for the last bend's drags: the player is told, and the bend stays.
    coCircuitClear();
    // A straight of 40, a half turn of radius 10, a straight of 40 back, and a half turn of radius
    // 5 the same way. The last bend comes back only 10 of the 20 units needed, so its end stands
    // 10 to the side of the start. The circuit stays open, the radius stays 5, and message 17 is
    // shown.
    coAppendStraight(40.0f, coElementNone, false);
    coAppendTurn(coDegrees(180.0f), 10.0f, coElementNone, false);
    coAppendStraight(40.0f, coElementNone, false);
    const coCoasterPieceTurn* bend = coAppendTurn(coDegrees(180.0f), 5.0f, coElementNone, false);
    host.messages.clear();
    Run("Finish Coaster");
    EXPECT_FALSE(coCircuitIsClosed());
    EXPECT_EQ(bend->GetRadius(), 5.0f);
    EXPECT_EQ(host.messages, std::vector<u32>{17});
    EXPECT_TRUE(TakeSounds().empty());
}

TEST_F(coEditorCommandTest, ElementsReplaceEachOtherAndTheDockMeansTheStation) {
    Run("Short Straightaway");
    Run("Short Straightaway");
    TakeSounds();
    coCoasterPiece* last = coCircuitLastPiece();
    Run("Add Chain");
    Run("Add Brake");
    Run("Add Tube Decoration");
    // The brake replaces the chain as the element (2), while the tube is kept separately (1).
    // Removing the brake leaves no element.
    EXPECT_EQ(last->GetElement(), 2);
    EXPECT_EQ(last->GetTube(), 1);
    Run("Remove Brake");
    EXPECT_EQ(last->GetElement(), 0);
    coSelectLoadingDock();
    // With the dock selected, the accelerator goes on the first piece, the station.
    Run("Add Accelerator");
    EXPECT_EQ(coCircuitFirstPiece()->GetElement(), 3);
    // One sound for each of the five element commands, in order.
    EXPECT_EQ(TakeSounds(), (std::vector<int>{8, 12, 9, 17, 10}));
}

TEST_F(coEditorCommandTest, STurnIsFittedToTheJoinPoint) {
    const float lengths[4] = {20.0f, 20.0f, 30.0f, 20.0f};
    coBuildR1(lengths);
    maVector3d join;
    ASSERT_TRUE(coCircuitFindJoinPoint(5.0f, 20.0f, join));
    Run("STurn");
    const maVector3d end = coCircuitLastPiece()->GetEnd();
    // The S-turn must end within 0.5 of the join point that coCircuitFindJoinPoint gives for the
    // same arguments.
    EXPECT_LT((end - join).Length(), 0.5f);
}

TEST(coModeEditorTables, ActionsMarkerAndNames) {
    std::vector<i32> expected;
    // The expected bound actions are 117 to 151 without 142 to 146: 25 and 5, so 30 entries in
    // order.
    for (i32 id = 117; id <= 151; ++id)
        if (id <= 141 || id >= 147)
            expected.push_back(id);
    std::vector<i32> bound;
    for (const coActionButton& entry : coEditorActionButtons())
        bound.push_back(entry.action);
    EXPECT_EQ(bound, expected);

    const maVector3d scale = coModeEditor::MarkerScale(
        maBoundingBox(maVector3d(0.0f, 0.0f, 0.0f), maVector3d(10.0f, 2.0f, 20.0f)));
    EXPECT_FLOAT_EQ(scale.x, -6.0f);
    EXPECT_FLOAT_EQ(scale.y, 2.4f);
    EXPECT_FLOAT_EQ(scale.z, 12.0f);

    const struct {
        const char* name;
        bool valid;
    } names[] = {{"Thunder", true}, {"../x", false}, {"a/b", false},    {"a\\b", false}, {"..", false},
                 {".", false},      {"", false},     {"tab\tx", false}, {"x.csa", true}};
    for (const auto& n : names)
        EXPECT_EQ(coIsValidCoasterName(envString(n.name)), n.valid) << n.name;
    // 251 characters is the longest name accepted; 252 is refused.
    EXPECT_TRUE(coIsValidCoasterName(envString(std::string(251, 'a').c_str())));
    EXPECT_FALSE(coIsValidCoasterName(envString(std::string(252, 'a').c_str())));
}

// The editor as a mode: flags across sub-modes and world clears, the saves and the keyboard.
class coModeEditorTest : public coModeTest {
  protected:
    // Resets the global circuit, selection and root table, roots the saves in this test's folder,
    // and registers testRide as mode 9. TearDown clears the same globals so no state passes to the
    // next test.
    void SetUp() override {
        coModeTest::SetUp();
        coCircuitClear();
        coSelectionClear();
        fsResetRootTable();
        fsAddRootDirectory(coRootSaves, folder.Locator());
        coSetMode(9, &testRide);
    }
    void TearDown() override {
        coCircuitClear();
        coSelectionClear();
        coCollisionClearMarkers();
        fsResetRootTable();
        coModeTest::TearDown();
    }
    // Delivers a key through OnChar, as typing it would.
    void Key(u16 code) {
        appCharEvent event(code);
        editor.OnChar(&event);
    }

    fsTestFolder folder;
    coRecordingTrackBuilder builder;
    coFakePark park;
    coScriptedEditorInput input;
    coRecordingEditorHost host;
    coScriptedMode testRide{"test ride", journal};
    coModeEditor editor;
};

TEST_F(coModeEditorTest, UnsavedChangesSurviveATestRideButNotAWorldClear) {
    editor.Enter();
    EXPECT_FALSE(editor.IsModified());
    EXPECT_EQ(editor.RunPaletteCommand("Short Straightaway"), 1);
    // The Test button is pressed while the palette holds the left click. The switch to the test
    // ride is checked after the second Think.
    host.mainButton = coMainButton::Test;
    input.claimed = {coMouseRecordLeft}; // the click landed on the palette
    editor.Think();
    editor.Think();
    EXPECT_EQ(editor.GetResult(), coMode::Switch);
    EXPECT_EQ(coCurrentMode(), &testRide);
    // Leaving for the test ride and coming back keeps Modified and clears TestRideRequested.
    editor.Exit();
    editor.Enter();
    EXPECT_TRUE(editor.IsModified());
    EXPECT_FALSE(editor.TestFlag(coModeEditor::TestRideRequested));

    editor.Think();
    EXPECT_NE(editor.GetStatsPiece(), nullptr);
    // Clearing the scene drops the Modified flag, the stats piece and the selection together.
    coGetSavedCoasterServices().ClearScene();
    EXPECT_FALSE(editor.IsModified());
    EXPECT_EQ(editor.GetStatsPiece(), nullptr);
    EXPECT_EQ(coSelectionGetKind(), coSelectionNone);

    // The Delete key changes the coaster as the palette's Delete does.
    editor.RunPaletteCommand("Short Straightaway");
    editor.RunPaletteCommand("Short Straightaway");
    // Modified is cleared by hand so that only the Delete key can set it again.
    editor.SetFlag(coModeEditor::Modified, false);
    coSelectionSetPiece(coCircuitLastPiece());
    Key(0xE018);
    EXPECT_EQ(coCircuitPieceCount(), 1);
    EXPECT_TRUE(editor.IsModified());
    editor.Exit();
}

// The builder shows the untextured building view unless "Texture In Build" is on; leaving it gives the world
// its textures back.
TEST_F(coModeEditorTest, TheBuildingViewIsUntexturedUnlessTexturesAreKept) {
    // For each value of the preference, entering shows texturing as the preference says, and
    // leaving always gives the textures back. The preference is reset to false afterwards.
    for (const bool kept : {false, true}) {
        coPrefs::SetBool(coPrefTextureInBuild, kept);
        editor.Enter();
        EXPECT_EQ(coIsWorldTextured(), kept);
        editor.Exit();
        EXPECT_TRUE(coIsWorldTextured());
    }
    coPrefs::SetBool(coPrefTextureInBuild, false);
}

// The tooltip follows the pointer only with "Tool Tips" on and the interface shown.
TEST_F(coModeEditorTest, TheTooltipNeedsItsOptionAndTheInterface) {
    editor.Enter();
    const struct {
        bool option;
        bool hidden;
        int updates;
    } cases[] = {{true, false, 1}, {false, false, 0}, {true, true, 0}};
    for (const auto& c : cases) {
        coPrefs::SetBool(coPrefToolTips, c.option);
        if (c.hidden)
            Key(9);
        coModeTest::host.toolTipUpdates = 0;
        editor.Think();
        EXPECT_EQ(coModeTest::host.toolTipUpdates, c.updates) << c.option << c.hidden;
    }
    editor.Exit();
}

// A tip shown while building goes with the builder, whichever way it is left (test ride, ride, a tool, for
// good).
TEST_F(coModeEditorTest, LeavingTakesTheTooltipDown) {
    coPrefs::SetBool(coPrefToolTips, true);
    // Each flag is one way of leaving. In every case the tip is up after Think and down after
    // Exit.
    for (const auto flag : {coModeEditor::TestRideRequested, coModeEditor::RideRequested,
                            coModeEditor::PlacePropStarted, coModeEditor::Modified}) {
        editor.Enter();
        editor.Think();
        ASSERT_TRUE(coModeTest::host.toolTipUp);
        editor.SetFlag(flag);
        editor.Exit();
        EXPECT_FALSE(coModeTest::host.toolTipUp) << flag;
    }
}

TEST_F(coModeEditorTest, RevertAndSaveFailuresAreReportedAndKeepTheWork) {
    editor.Enter();
    editor.RunPaletteCommand("Short Straightaway");
    editor.RunPaletteCommand("Short Straightaway");
    // A file of the lower-case name holds text that is not a coaster.
    folder.Write("broken.csa", "not a coaster");
    // "Broken" has no file: "broken" is another coaster.
    host.name = envString("Broken");
    // Key 0xE000 reverts. "Broken" finds no file, which gives one error but no damaged file;
    // "broken" finds the bad file, which is reported as a damaged coaster. In both cases the two
    // pieces and the Modified flag stay.
    Key(0xE000);
    EXPECT_EQ(std::tuple(host.errors, host.damagedFiles.size()), std::tuple(1, 0u));
    host.errors = 0;
    host.name = envString("broken");
    Key(0xE000);
    EXPECT_EQ(host.damagedFiles, std::vector<u32>{coErrorDamagedCoaster});
    EXPECT_EQ(coCircuitPieceCount(), 2);
    EXPECT_TRUE(editor.IsModified());

    {
        // Writes fail with ENOSPC only inside this block. The save fails with one error and the
        // work stays modified. The next save succeeds without a new error and clears Modified.
        fsWriteCalls full(ENOSPC);
        Key(0xE001);
    }
    EXPECT_EQ(host.errors, 1);
    EXPECT_TRUE(editor.IsModified());
    Key(0xE001);
    EXPECT_EQ(host.errors, 1);
    EXPECT_FALSE(editor.IsModified());
    EXPECT_TRUE(std::filesystem::exists(folder.Path("broken.csa")));
    editor.Exit();
}

TEST_F(coModeEditorTest, SaveAsRefusesBadNamesAndAsksBeforeOverwriting) {
    folder.Write("a.csa", "");
    folder.Write("x.csa.bak", "");
    folder.Write("ab", "");
    // Only "a" is listed: "x.csa.bak" and "ab" lack the ".csa" ending, and the listed name has no
    // extension.
    std::vector<envString> listed = coListSavedCoasterNames();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(envStringToNarrow(listed[0]), "a");

    editor.Enter();
    editor.RunPaletteCommand("Short Straightaway");
    host.sounds.clear();
    // The typed names are tried in order. "../x" and "a/b" are refused with sound 18 each. "a"
    // exists, so question 6 is asked and answer 2 declines the overwrite. "fresh" is then saved.
    host.typed = {envString("../x"), envString("a/b"), envString("a"), envString("fresh")};
    host.answer = 2;
    editor.SaveAs();
    EXPECT_EQ(host.sounds, (std::vector<int>{18, 18}));
    EXPECT_EQ(host.questions, std::vector<u32>{6});
    EXPECT_EQ(envStringToNarrow(host.name), "fresh");
    EXPECT_TRUE(std::filesystem::exists(folder.Path("fresh.csa")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("../x.csa")));
    EXPECT_EQ(host.messages.back(), 14u);
    EXPECT_FALSE(editor.IsModified());
    editor.Exit();
}

TEST_F(coModeEditorTest, KeysPressThePaletteButtons) {
    editor.Enter();
    editor.BindActionWindows();
    // A held action only shows its button held; nothing is added until an action is released.
    input.held = {coActionShortStraightaway};
    editor.Think();
    EXPECT_EQ(host.buttons["Short Straightaway"]->GetState(), guiStateHeld);
    EXPECT_EQ(coCircuitPieceCount(), 0);
    const struct {
        i32 action;
        int pieces;
        i32 element;
    } steps[] = {{131, 1, 0}, {132, 2, 0}, {144, 2, 1}, {144, 2, 0}};
    for (const auto& step : steps) {
        input.Clear();
        input.released = {step.action};
        editor.Think();
        EXPECT_EQ(coCircuitPieceCount(), step.pieces) << step.action;
        ASSERT_NE(coCircuitLastPiece(), nullptr);
        EXPECT_EQ(coCircuitLastPiece()->GetElement(), step.element) << step.action;
    }
    EXPECT_TRUE(host.palettes.testEnabled);
    EXPECT_FALSE(host.palettes.rideEnabled);
    EXPECT_EQ(host.palettes.piece, coCircuitLastPiece());
    EXPECT_TRUE(editor.IsModified());
    editor.Exit();
}

TEST_F(coModeEditorTest, SteppingThroughTheCircuitPassesTheStationAsTheDock) {
    coFakeDock dock;
    park.dock = &dock;
    editor.Enter();
    for (int i = 0; i < 3; ++i)
        editor.RunPaletteCommand("Short Straightaway");
    coCoasterPiece* second = coCircuitPieceAt(1);
    coCoasterPiece* third = coCircuitPieceAt(2);
    // The dock stands for the station, the first piece, so stepping from it moves to the second
    // piece and stepping back from the second piece returns to the dock.
    coSelectLoadingDock();
    // nullptr stands for the dock.
    const struct {
        bool next;
        coCoasterPiece* expected;
    } steps[] = {{true, second}, {true, third},   {true, nullptr},
                 {false, third}, {false, second}, {false, nullptr}};
    for (const auto& step : steps) {
        step.next ? editor.SelectNext() : editor.SelectPrevious();
        EXPECT_EQ(coSelectionGetObject(), step.expected);
        EXPECT_EQ(coSelectionGetKind(), step.expected ? coSelectionPiece : coSelectionDock);
    }
    // From the dock, a wheel of 2 steps forward twice, to the third piece.
    input.wheel = 2;
    editor.Think();
    EXPECT_EQ(coSelectionGetObject(), third);
    EXPECT_EQ(host.shownPiece, third);
    input.Clear();
    input.down = {coActionSelectDock};
    editor.Think();
    EXPECT_EQ(coSelectionGetKind(), coSelectionDock);
    // The dock shows the station's piece.
    EXPECT_EQ(host.shownPiece, coCircuitFirstPiece());
    input.down = {coActionSelectLast};
    editor.Think();
    EXPECT_EQ(coSelectionGetObject(), third);
    // Nothing selected after a refresh: the figures of the piece shown last are cleared.
    input.Clear();
    host.pieceStatsCleared = false;
    coSelectionClear();
    editor.RunPaletteCommand("Delete");
    editor.Think();
    EXPECT_TRUE(host.pieceStatsCleared);
    EXPECT_EQ(host.shownPiece, nullptr);
    editor.Exit();
}

TEST_F(coModeEditorTest, RideSettingsMarkTheCoasterChangedForWhatItsSaveKeeps) {
    const u8 drag = coGetTrainDragOn();
    const bool metric = coPrefs::GetBool(coPrefMetricUnits);
    const int cars = coGetCoasterDefinition().GetNumCars();
    const std::string carType = coGetThemeName();
    const coColorScheme colours = coTrackColorizer::GetCurrentScheme();
    // Puts back every setting a row can change; it runs after each row.
    const auto restore = [&] {
        coSetTrainDragOn(drag);
        coPrefs::SetBool(coPrefMetricUnits, metric);
        coCoasterDefinitionStore().SetNumCars(cars);
        coSetThemeName(carType);
        coTrackColorizer::SetCurrentScheme(colours);
        coGetCoasterPackageHooks().LoadEnvironment(0);
    };
    coSchemeMaterial red;
    red.diffuse = {1.0f, 0.0f, 0.0f, 1.0f};
    // Each row makes its change while the editor pauses for a main button: mode 0 for Options and
    // 2 for Ride. Unit changes do not mark the coaster changed; every other row does.
    const struct {
        const char* change;
        coMainButton button;
        std::function<void()> during;
        bool changed;
    } rows[] = {
        {"nothing", coMainButton::Options, [] {}, false},
        {"units", coMainButton::Options, [&] { coPrefs::SetBool(coPrefMetricUnits, !metric); }, false},
        {"air drag", coMainButton::Options, [&] { coSetTrainDragOn(drag ? 0 : 1); }, true},
        {"a rail's colour", coMainButton::Options, [&] { coTrackColorizer::SetCurrentPart("Rail", red); },
         true},
        {"night", coMainButton::Options, [] { coGetCoasterPackageHooks().LoadEnvironment(1); }, true},
        {"cars", coMainButton::Options, [&] { coCoasterDefinitionStore().SetNumCars(cars + 1); }, true},
        {"cars for the ride", coMainButton::Ride, [&] { coCoasterDefinitionStore().SetNumCars(cars + 1); },
         true},
        {"car type", coMainButton::Ride, [] { coSetThemeName("Other"); }, true},
    };
    input.claimed = {coMouseRecordLeft};
    for (const auto& row : rows) {
        // A fresh editor for each row, so one row's Modified flag cannot carry into the next.
        coModeEditor fresh;
        fresh.Enter();
        host.duringRidePause = [&row](int mode) {
            EXPECT_EQ(mode, row.button == coMainButton::Options ? 0 : 2) << row.change;
            row.during();
        };
        host.mainButton = row.button;
        fresh.Think();
        EXPECT_EQ(fresh.IsModified(), row.changed) << row.change;
        fresh.Exit();
        restore();
    }
}

// The menu that led into the builder left the wait pointer: the builder shows the arrow, and leaves the
// wait pointer for what comes next unless a tool of its own takes over.
TEST_F(coModeEditorTest, TheBuilderShowsTheArrowAndLeavesTheWaitPointer) {
    // Entry shows the arrow. Leaving with PlacePropStarted keeps the arrow for the tool, and a
    // plain exit puts back the wait pointer.
    host.pointerShape = coPointerWait;
    editor.Enter();
    EXPECT_EQ(host.pointerShape, coPointerArrow);
    editor.SetFlag(coModeEditor::PlacePropStarted);
    editor.Exit();
    EXPECT_EQ(host.pointerShape, coPointerArrow);
    editor.Enter();
    editor.Exit();
    EXPECT_EQ(host.pointerShape, coPointerWait);
}

TEST_F(coModeEditorTest, TabOnlyWithoutAModalDialog) {
    Key(9);
    EXPECT_TRUE(host.interfaceShown) << "no dialog flag before entry";
    editor.Enter();
    // Tab pressed while the Save As dialog is up is ignored; after the dialog, Tab hides the
    // interface and then shows it again.
    host.duringDialog = [this] { Key(9); };
    editor.SaveAs(); // cancelled
    EXPECT_TRUE(host.interfaceShown) << "a modal dialog was up";
    Key(9);
    EXPECT_FALSE(host.interfaceShown);
    Key(9);
    EXPECT_TRUE(host.interfaceShown);
    editor.Exit();
}

TEST_F(coModeEditorTest, EscapeAsksAndOkLeavesForTheMainMenuWithTheWorldCleared) {
    coScriptedMode mainMenu("main menu", journal);
    coSetMode(0, &mainMenu);
    editor.Enter();
    editor.RunPaletteCommand("Short Straightaway");
    input.released = {coActionEscape};
    // Answer 2 stays with the piece; answer 1 leaves for mode 0 with the circuit and the selection
    // cleared. Question 13 is asked both times.
    host.answer = 2;
    editor.Think();
    EXPECT_EQ(editor.GetResult(), coMode::Stay);
    EXPECT_EQ(coCircuitPieceCount(), 1);
    host.answer = 1;
    editor.Think();
    EXPECT_EQ(host.questions, (std::vector<u32>{13, 13}));
    EXPECT_EQ(editor.GetResult(), coMode::Leave);
    EXPECT_EQ(coCurrentMode(), &mainMenu);
    EXPECT_EQ(coCircuitPieceCount(), 0);
    EXPECT_EQ(coSelectionGetKind(), coSelectionNone);
    editor.Exit();
    // The leave pushed the main menu, so the mode stack is cleared before teardown.
    coModeStackClear();
}

TEST_F(coModeEditorTest, PalettesStartTheToolsWithTheEditorsCamera) {
    coModePlaceProp place;
    coModeRotateProp rotate;
    coModeTranslateTrackProp slide;
    coModeManipulateDock dock;
    const std::pair<i32, coMode*> tools[] = {{coModeIdPlaceProp, &place},
                                             {coModeIdRotateProp, &rotate},
                                             {coModeIdTranslateTrackProp, &slide},
                                             {coModeIdManipulateDock, &dock}};
    for (const auto& [id, mode] : tools)
        coSetMode(id, mode);
    coPropTemplate rock(envString("rock"), envString("Rock"), false);
    coPropTemplate flag(envString("flag"), envString("Flag"), true);
    editor.Enter();
    input.claimed = {coMouseRecordLeft};

    // A track prop with no pieces gives message 16, and the placing tool is not started.
    host.chosenProp = &flag; // a track prop wants two pieces
    editor.Think();
    EXPECT_EQ(host.messages.back(), 16u);
    EXPECT_EQ(place.GetCamera(), nullptr);
    host.chosenProp = &rock;
    editor.Think();
    // An Escape in the frame the placing tool takes over is not the editor's: no leave under the tool.
    input.released = {coActionEscape};
    editor.Think();
    input.released.clear();
    EXPECT_TRUE(host.questions.empty());
    EXPECT_EQ(place.GetCamera(), &editor.GetCamera());
    EXPECT_EQ(editor.GetResult(), coMode::Switch);
    EXPECT_TRUE(editor.IsModified());

    const struct {
        std::string press;
        bool trackProp;
        coModeTool* tool;
    } presses[] = {{"Rotate", false, &rotate}, {"Translate", true, &slide}};
    // Rotate on a plain prop starts the rotating tool, and Translate on a track prop starts the
    // sliding tool; each is given the editor's camera.
    for (const auto& p : presses) {
        editor.Exit();
        editor.Enter();
        coTrackProp prop(rock);
        coProp plain(rock);
        coSelectionSetProp(p.trackProp ? &prop : &plain);
        host.manipulatePress = p.press;
        editor.Think();
        EXPECT_EQ(p.tool->GetCamera(), &editor.GetCamera()) << p.press;
        EXPECT_TRUE(editor.TestFlag(coModeEditor::ManipulateStarted));
        coSelectionClear();
    }

    // The selected prop's tool box stands beside it as the editor's camera sees it; "Choose Anim" runs
    // the list of its events and counts as a change.
    editor.Exit();
    editor.Enter();
    coProp plain(rock);
    coSelectionSetProp(&plain);
    editor.Think();
    EXPECT_EQ(host.palettes.manipulatePalette, 4);
    EXPECT_EQ(host.palettes.selection, &plain);
    EXPECT_EQ(host.palettes.camera, &editor.GetCamera());
    editor.SetFlag(coModeEditor::Modified, false);
    host.manipulateButton = "Choose Anim";
    editor.Think();
    EXPECT_EQ(host.animationsOf, &plain);
    EXPECT_TRUE(editor.IsModified());
    coSelectionClear();

    editor.Exit();
    editor.Enter();
    // After two Thinks, the dock tool holds the chosen type and the editor's camera.
    host.chosenDock = "Wooden";
    editor.Think();
    editor.Think();
    EXPECT_EQ(dock.GetDockType(), "Wooden");
    EXPECT_EQ(dock.GetCamera(), &editor.GetCamera());
    editor.Exit();
    editor.Enter(); // back from the tool: the final exit gives back the sounds the first entry loaded
    editor.Exit();
}

} // namespace
