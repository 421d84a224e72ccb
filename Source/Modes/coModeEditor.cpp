/*
 * Runs the coaster builder mode. Each frame, Think first carries out any switch asked for in an
 * earlier frame, then reads keys and palette clicks, updates the camera, selection marker and
 * palettes, and renders. The input handlers share one flag set. Most hand-offs to other modes only
 * set a flag that the next Think acts on, while the prop and manipulate tools are pushed at once.
 * Enter and Exit read the same tool and ride flags to decide whether cameras, sound effects and
 * unsaved changes survive the trip. BeginModal and EndModal bracket every dialog so that character
 * keys and palette clicks stay off while it runs.
 */
#include "Source/Modes/coModeEditor.h"

#include "Engine/App/App/appClock.h"
#include "Engine/App/App/appEvent.h"
#include "Engine/App/App/appKeyChars.h"
#include "Engine/App/Fs/fsExceptions.h"
#include "Engine/App/Fs/fsFileEnum.h"
#include "Engine/App/Fs/fsFileSystem.h"
#include "Engine/App/Fs/fsNativePath.h"
#include "Engine/App/Fs/fsResolveRoot.h"
#include "Engine/App/In/inDeviceManager.h"
#include "Engine/Core/Env/envExceptionX.h"
#include "Engine/Core/Env/envUtf.h"
#include "Engine/GUI/Gui/guiWindow.h"
#include "Source/Collision/coTrackCollision.h"
#include "Source/Modes/coCameraManipFocus.h"
#include "Source/Modes/coCameraManipFree.h"
#include "Source/Modes/coEditorHost.h"
#include "Source/Modes/coEditorInput.h"
#include "Source/Modes/coEditorPick.h"
#include "Source/Modes/coEditorSelection.h"
#include "Source/Modes/coEditorWorld.h"
#include "Source/Modes/coModeManipulateDock.h"
#include "Source/Modes/coModeManipulateProp.h"
#include "Source/Modes/coModePlaceProp.h"
#include "Source/Modes/coModeStack.h"
#include "Source/Modes/coRideSettings.h"
#include "Source/Park/coCoasterPackage.h"
#include "Source/Park/coWorldSwitches.h"
#include "Source/Ride/coRideStats.h"
#include "Source/Ride/coTrain.h"
#include "Source/SavedCoaster/coSavedCoaster.h"
#include "Source/SavedCoaster/coSavedCoasterServices.h"
#include "Source/Screens/coPointerShapes.h"
#include "Source/Screens/coQuestionTexts.h"
#include "Source/Screens/coReportException.h"
#include "Source/Settings/coDefaultInput.h"
#include "Source/Settings/coPaths.h"
#include "Source/Settings/coPrefs.h"
#include "Source/Sound/coMusic.h"
#include "Source/Sound/coRideSounds.h"
#include "Source/Sound/coSoundEffects.h"
#include "Source/Track/coCircuit.h"
#include "Source/Track/coCircuitPieceList.h"
#include "Source/Track/coCoasterDefinition.h"
#include "Source/Track/coCoasterPiece.h"
#include "Source/Track/coParkWorld.h"
#include "Source/Track/coPlacement.h"
#include "Source/TrackGeom/coTrackColorizer.h"
#include "Source/World/coLoadingDock.h"
#include "Source/World/coPropList.h"
#include "Source/World/coPropTemplate.h"
#include "Source/World/coPropTemplateList.h"
#include "Source/World/coTrackProp.h"

#include <algorithm>
#include <cstdlib>

namespace {
// Sound played when the save dialog gets a name that coIsValidCoasterName rejects.
constexpr int kSoundError = 18;

// The main palette's feedback messages the builder shows, each with how long it stays.
constexpr u32 kMessagePlaceDock = 0;
constexpr float kMessagePlaceDockSeconds = 60.0f;
// Both collision messages share kMessageCollisionSeconds; GiveCollisionFeedback picks
// kMessageMeetsStart when the only collision is where an open circuit's end reaches its start.
constexpr u32 kMessageCollision = 1;
constexpr u32 kMessageMeetsStart = 15;
constexpr float kMessageCollisionSeconds = 15.0f;
constexpr u32 kMessageSaved = 14;
constexpr float kMessageSavedSeconds = 5.0f;
constexpr u32 kMessageTrackPropsNeedTrack = 16;
constexpr float kMessageTrackPropsSeconds = 10.0f;

// Held as an envString so file names can be matched and trimmed against it character by character.
const envString kCoasterExtension(coSavedCoasterExtension);

// Builds the save locator as one component under the saves root: the name with the extension
// appended, so "Loopy" becomes that root plus "Loopy" followed by the extension. The name is not
// validated here.
fsLocator CoasterFile(const envString& name) {
    fsLocator locator(coRootSaves);
    envString file(name);
    file.Append(kCoasterExtension);
    locator.AppendComponent(file);
    return locator;
}

// The file is there under its own name, not only under one that differs in case.
bool ExistsAsNamed(const fsLocator& file) {
    // Works on a copy so the caller's locator keeps its root form. The copy's root is resolved to
    // make a native path, and only an exact string match with what the file search reports counts.
    fsLocator resolved = file;
    fsResolveRoot(resolved);
    std::string exact;
    fsLocatorToNativePath(resolved, exact);
    return fsFindFilePath(resolved) == exact;
}

// Compares the last n characters one by one; an empty suffix always matches, and a text shorter
// than the suffix never does.
bool EndsWith(const envString& text, const envString& suffix) {
    const u32 n = suffix.GetLength();
    if (text.GetLength() < n)
        return false;
    for (u32 i = 0; i < n; ++i)
        if (text[text.GetLength() - n + i] != suffix[i])
            return false;
    return true;
}

// Collects saved coaster names into the caller's vector during a file enumeration, keeping only
// entries that end with the coaster extension, and storing them with the extension cut off.
class CoasterNameTarget : public fsFileEnum::EnumTarget {
  public:
    explicit CoasterNameTarget(std::vector<envString>& names) : m_names(names) {}
    // Returns true for every entry, kept or not. A file named exactly as the extension is skipped,
    // because the length check needs at least one character before the extension.
    bool OnEntry(const fsLocator&, const fsLocator& entry) override {
        const envString& file = entry.GetLastComponent();
        if (EndsWith(file, kCoasterExtension) && file.GetLength() > kCoasterExtension.GetLength())
            m_names.emplace_back(0, file.GetLength() - kCoasterExtension.GetLength(), file);
        return true;
    }

  private:
    std::vector<envString>& m_names;
};

// Pushes the mode registered under id. Returns false and pushes nothing when no mode is found, so
// callers can drop the request that asked for it.
bool PushMode(i32 id) {
    coMode* mode = coGetMode(id);
    if (mode == nullptr)
        return false;
    coModePush(mode);
    return true;
}
} // namespace

// Pairs each action with the label of the button it presses. The array size must match the entry
// count, because std::array zero-fills any entries left out. BindActionWindows looks each label
// up, and entries whose button is not found stay unbound.
const std::array<coActionButton, 30>& coEditorActionButtons() {
    static const std::array<coActionButton, 30> table = {{
        {coActionLoad, "Load", 0},
        {coActionSave, "Save", 0},
        {coActionCamera, "Camera", 0},
        {coActionGrid, "Grid", 0},
        {coActionTest, "Test", 0},
        {coActionRide, "Ride", 0},
        {coActionOptions, "Options", 0},
        {coActionBack, "Back", 0},
        {coActionStraightUp, "Straight Up", 2},
        {coActionShallowRight, "Shallow Right", 2},
        {coActionShallowLeft, "Shallow Left", 2},
        {coActionHalfLoop, "Half Loop", 2},
        {coActionHalfCorkRight, "HalfCork Right", 2},
        {coActionHalfCorkLeft, "HalfCork Left", 2},
        {coActionShortStraightaway, "Short Straightaway", 1},
        {coActionLongStraightaway, "Long Straightaway", 1},
        {coActionCurvedRight, "Curved Right", 1},
        {coActionCurvedLeft, "Curved Left", 1},
        {coActionLoop, "Loop", 1},
        {coActionCorkscrew, "Corkscrew", 1},
        {coActionSTurn, "STurn", 1},
        {coActionPitchUp, "Pitch Up", 1},
        {coActionPitchDown, "Pitch Down", 1},
        {coActionBankLeft, "Bank Left", 1},
        {coActionBankRight, "Bank Right", 1},
        {coActionFinishCoaster, "Finish Coaster", 1},
        {coActionBendRight, "Bend Right", 1},
        {coActionBendLeft, "Bend Left", 1},
        {coActionWiden, "Widen", 1},
        {coActionNarrow, "Narrow", 1},
    }};
    return table;
}

bool coIsValidCoasterName(const envString& name) {
    if (!coIsPlainFolderName(name))
        return false;
    // Rejects every character below 0x20 and the DEL character 0x7F.
    for (u32 i = 0; i < name.GetLength(); ++i)
        if (name[i] < 0x20 || name[i] == 0x7F)
            return false;
    const std::string utf8 = envUtf16ToUtf8(std::u16string_view(name.GetData(), name.GetLength()));
    // Caps the UTF-8 byte length of the name plus the extension's length at 255. With an extension
    // of n characters, an ASCII name may be 255 − n characters long, and a name whose characters
    // take two or three UTF-8 bytes each is allowed fewer.
    return utf8.size() + kCoasterExtension.GetLength() <= 255;
}

// Lists the save folder once and returns the names without the extension, in enumeration order;
// SaveAs checks for replacements against this snapshot.
std::vector<envString> coListSavedCoasterNames() {
    std::vector<envString> names;
    CoasterNameTarget target(names);
    fsEnumerateFiles(fsLocator(coRootSaves), target);
    return names;
}

// Character events stay off until Enter. The palette states set here are what EndModal restores
// after each dialog.
coModeEditor::coModeEditor() {
    appCharEventHandler::SetEnabled(false);
    m_paletteStates.Set({coPaletteStats, coPaletteProps, coPaletteTrackManip, coPaletteMain, coPaletteDock},
                        3);
    m_paletteStates.Set({coPaletteGlobalStats, coPaletteLocalStats}, 2);
    // Each command is keyed by its exact button label, which RunPaletteCommand looks up, so a
    // label changed on one side only leaves its button doing nothing.
    BindCommand("Short Straightaway", &coModeEditor::ShortStraightaway);
    BindCommand("Long Straightaway", &coModeEditor::LongStraightaway);
    BindCommand("Loop", &coModeEditor::Loop);
    BindCommand("Corkscrew", &coModeEditor::Corkscrew);
    BindCommand("STurn", &coModeEditor::STurn);
    BindCommand("Curved Left", &coModeEditor::CurvedLeft);
    BindCommand("Curved Right", &coModeEditor::CurvedRight);
    BindCommand("Pitch Up", &coModeEditor::PitchUp);
    BindCommand("Pitch Down", &coModeEditor::PitchDown);
    BindCommand("Bank Left", &coModeEditor::BankLeft);
    BindCommand("Bank Right", &coModeEditor::BankRight);
    BindCommand("Widen", &coModeEditor::Widen);
    BindCommand("Narrow", &coModeEditor::Narrow);
    BindCommand("Bend Left", &coModeEditor::BendLeft);
    BindCommand("Bend Right", &coModeEditor::BendRight);
    BindCommand("Delete", &coModeEditor::Delete);
    BindCommand("Finish Coaster", &coModeEditor::FinishCoaster);
    BindCommand("Add Tube Decoration", &coModeEditor::AddTubeDecoration);
    BindCommand("Remove Tube Decoration", &coModeEditor::RemoveTubeDecoration);
    BindCommand("Add Retarder", &coModeEditor::AddRetarder);
    BindCommand("Remove Retarder", &coModeEditor::RemoveRetarder);
    BindCommand("Add Accelerator", &coModeEditor::AddAccelerator);
    BindCommand("Remove Accelerator", &coModeEditor::RemoveAccelerator);
    BindCommand("Add Brake", &coModeEditor::AddBrake);
    BindCommand("Remove Brake", &coModeEditor::RemoveBrake);
    BindCommand("Add Chain", &coModeEditor::AddChain);
    BindCommand("Remove Chain", &coModeEditor::RemoveChain);
    BindCommand("Half Loop", &coModeEditor::HalfLoop);
    BindCommand("HalfCork Right", &coModeEditor::HalfCorkRight);
    BindCommand("HalfCork Left", &coModeEditor::HalfCorkLeft);
    BindCommand("Straight Up", &coModeEditor::StraightUp);
    BindCommand("Shallow Right", &coModeEditor::ShallowRight);
    BindCommand("Shallow Left", &coModeEditor::ShallowLeft);
    // Registers a callback keyed by this object so that a scene clear also drops the editor's
    // selection and pending requests; the destructor removes it by the same key.
    coAddClearSceneStep(coClearStep::Holders, this, [this] { OnSceneCleared(); });
}

coModeEditor::~coModeEditor() {
    // Must run before the object is gone, or a later scene clear would call OnSceneCleared on a
    // destroyed editor.
    coRemoveClearSceneSteps(this);
}

scCameraManip* coModeEditor::GetCurrentCamera() {
    // Exit sets the index to -1 when it drops the cameras, so this returns null until Enter
    // creates them again.
    if (m_cameraIndex < 0 || m_cameraIndex >= static_cast<i32>(m_cameras.size()))
        return nullptr;
    return m_cameras[static_cast<size_t>(m_cameraIndex)].get();
}

void coModeEditor::OnSceneCleared() {
    // The cleared scene took its pieces with it, so the remembered statistics piece would dangle,
    // and the pending ride requests and the modified mark no longer refer to anything.
    coSelectionClear();
    m_statsPiece = nullptr;
    m_flags.reset(TestRideRequested);
    m_flags.reset(RideRequested);
    m_flags.reset(Modified);
}

void coModeEditor::Enter() {
    appCharEventHandler::SetEnabled(true);
    EnterCommon();
    // The ride hid the props far from its camera; the builder shows the whole park.
    coPropList::UncullAll();
    // After a full leave Exit left -1 here. A return from a tool keeps the old index and cameras,
    // so the camera the player chose stays in use.
    m_cameraIndex = std::max(m_cameraIndex, 0);
    // Runs only on a fresh entry. The focus camera becomes index 0 and is attached, the free
    // camera waits for SwitchCamera, and the view starts from a default matrix.
    if (m_cameras.empty()) {
        m_cameras.push_back(std::make_unique<coCameraManipFocus>());
        m_cameras.push_back(std::make_unique<coCameraManipFree>());
        m_cameraIndex = 0;
        m_cameras[0]->Attach(&m_camera, false);
        m_camera.SetViewMatrix(maMatrix4d());
    }
    // Exit kept the sound effects loaded when it left for a tool, so they are loaded only when
    // coming back from elsewhere.
    const bool fromTool =
        m_flags.test(PlacePropStarted) || m_flags.test(DockModeRequested) || m_flags.test(ManipulateStarted);
    if (!fromTool)
        coLoadSoundEffects();
    // Clears every request from the last visit so that none of them triggers a switch on the first
    // frame.
    for (Flag flag : {TestRideRequested, RideRequested, PlacePropStarted, DockModeRequested,
                      ManipulateStarted, QuitRequested, CareerQuitRequested})
        m_flags.reset(flag);
    m_flags.set(NoModalDialog);
    coCollisionShowMarkers(true);
    m_markerVisible = true;

    coEditorHost& host = coGetEditorHost();
    // The grid follows the host's stored state. GridAutomatic starts off so that
    // GiveCollisionFeedback never hides a grid the player turned on.
    m_flags.set(GridShown, host.GetGridState());
    m_flags.reset(GridAutomatic);
    Refresh();
    ShowBuildingView();
    coMusicRequestContext(coMusicBuilder);
    coMusicApplyContext(false);
    host.ShowBuildPalettes(true);
    // An empty circuit gets the place-dock hint for a minute; otherwise collisions in a loaded or
    // returning coaster are reported at once.
    if (coCircuitPieceCount() == 0)
        host.ShowMessage(kMessagePlaceDock, kMessagePlaceDockSeconds);
    else
        GiveCollisionFeedback();
    // No action key stays mid-press across a mode change.
    m_heldAction = -1;
    m_heldWindow = nullptr;
    // The menu that led here left the wait pointer up.
    host.SetPointerShape(coPointerArrow);
}

void coModeEditor::Exit() {
    ExitCommon();
    appCharEventHandler::SetEnabled(false);
    m_markerVisible = false;
    coGetEditorWorld().FreeSelectionMarker();
    // Same test as in Enter: a tool returns here, so the state it needs must be kept.
    const bool toTool =
        m_flags.test(PlacePropStarted) || m_flags.test(DockModeRequested) || m_flags.test(ManipulateStarted);
    // A builder left for good starts its next coaster unchanged; one left for a tool, the test ride or the
    // ride keeps its unsaved changes, and a builder entered from a ride takes on the changes it made.
    if (!toTool && !m_flags.test(TestRideRequested) && !m_flags.test(RideRequested)) {
        m_cameras.clear();
        m_cameraIndex = -1;
        m_flags.reset(Modified);
    }
    // Leaving for anything other than a tool shows the wait pointer, frees the sound effects Enter
    // loaded, and puts back the world textures that ShowBuildingView turned off.
    if (!toTool) {
        coGetEditorHost().SetPointerShape(coPointerWait);
        coReleaseSoundEffects();
        if (!coPrefs::GetBool(coPrefTextureInBuild))
            coSetWorldTextured(true);
    }
    coGetModeHost().HideToolTip();
    // A hidden interface is shown again so the next mode does not inherit it.
    if (m_flags.test(InterfaceHidden)) {
        m_flags.reset(InterfaceHidden);
        coGetEditorHost().ShowInterface(true);
    }
}

void coModeEditor::AskToLeave() {
    BeginModal();
    // The code leaves only on answer 1, the first of the two labels.
    if (coGetEditorHost().AskQuestion(coQuestionLeaveBuilder, coLabelYes, coLabelNo) == 1) {
        coMusicStop();
        // The selection is cleared before the scene so that no selection outlives its object.
        PushMode(coModeIdMainMenu);
        coSelectionClear();
        coGetSavedCoasterServices().ClearScene();
        SetResult(Leave);
        EndModal();
        // EndModal hid the interface again if it had been hidden, so it is shown here before the
        // builder is left.
        if (m_flags.test(InterfaceHidden)) {
            m_flags.reset(InterfaceHidden);
            coGetEditorHost().ShowInterface(true);
        }
    } else {
        // On any other answer the Back request is dropped, so Think does not ask again next frame.
        m_flags.reset(QuitRequested);
        EndModal();
    }
}

void coModeEditor::Think() {
    // Read once, so tooltips, props and the scene all step by the same time this frame.
    const float time = appClock::GetTime();
    BeginFrame();
    inDeviceManager::PollAll();
    // The prop placement mode was pushed by the props palette already (no mode id here). A switch asked
    // for goes first: the mode it pushed must not stay under a leave.
    const struct {
        Flag flag;
        i32 mode;
    } switches[] = {{TestRideRequested, coModeIdTestRide},
                    {RideRequested, coModeIdRide},
                    {PlacePropStarted, -1},
                    {DockModeRequested, coModeIdManipulateDock}};
    // At most one switch per frame: the first set flag in table order wins and the frame ends
    // there. For example, with TestRideRequested and DockModeRequested both set, only the test
    // ride is pushed.
    for (const auto& s : switches) {
        if (!m_flags.test(s.flag))
            continue;
        // Supports are rebuilt only before the two ride modes.
        if (s.flag == TestRideRequested || s.flag == RideRequested)
            coCircuitRebuildSupports();
        if (s.flag == TestRideRequested)
            coMusicStop();
        // The dock tool is told to place a new dock, with this camera and no existing dock, before
        // it is pushed. The dynamic_cast skips this when the registered mode is of another type.
        if (auto* dock = dynamic_cast<coModeManipulateDock*>(coGetMode(coModeIdManipulateDock));
            dock != nullptr && s.flag == DockModeRequested) {
            dock->SetKind(coModeManipulateDock::PlaceNew);
            dock->SetCamera(&m_camera);
            dock->SetDock(nullptr);
        }
        // A mode id of -1 means the mode is already pushed, so only the result is set. When a push
        // fails the flag is cleared; otherwise the same failing push would be retried every frame.
        if (s.mode < 0 || PushMode(s.mode))
            SetResult(Switch);
        else
            m_flags.reset(s.flag);
        return;
    }
    coEditorInput* input = coGetEditorInput();
    // Escape, or a Back press from an earlier frame, opens the leave question and the rest of the
    // frame is skipped.
    if ((input != nullptr && input->WasReleased(coActionEscape)) || m_flags.test(QuitRequested)) {
        AskToLeave();
        return;
    }
    coModeHost& host = coGetModeHost();
    host.UpdateGui();
    if (coPrefs::GetBool(coPrefToolTips) && !m_flags.test(InterfaceHidden))
        host.UpdateToolTip(time);
    // A result of 2 ends the frame here, skipping the camera, picking and rendering.
    if (HandleInput() == 2)
        return;
    // GetCurrentCamera is null while no cameras exist, hence the guard.
    if (scCameraManip* camera = GetCurrentCamera())
        camera->Update();
    // Picking uses the camera as just updated.
    coEditorClickPick(m_camera);
    UpdatePalettes();
    coPropList::UpdateAll(time);
    UpdateSelectionDisplay();
    coGetEditorWorld().ShowSelectionMarker(m_markerVisible, m_markerPosition, m_markerScale);
    host.UpdateScene(m_camera, time);
    RenderFrame(&m_camera);
}

// Returns 0 when nothing was handled, 1 when input was handled and the frame goes on, 2 when the
// frame must stop, and 3 when an action key is driving a button. Handlers are tried in a fixed
// order, and the first other nonzero result is returned.
int coModeEditor::HandleInput() {
    int result = 0;
    // With the interface hidden no action key presses a button, but the palettes can still be read
    // below.
    if (!m_flags.test(InterfaceHidden)) {
        result = HandleActions();
        // A result of 3 falls through, so the button a key pressed still reaches the palette code
        // that reads its release.
        if (result != 0 && result != 3)
            return result;
    }
    const coEditorInput* input = coGetEditorInput();
    // Palettes are read only when the left mouse record is claimed or a key is driving a button.
    if (input != nullptr && !input->IsMouseClaimed(coMouseRecordLeft) && result != 3)
        return 0;
    result = RunPaletteCommand(coGetEditorHost().TakeReleasedTrackButton());
    if (result != 0)
        return result;
    result = HandleManipulatePalettes();
    // Any handled manipulate button marks the coaster modified, the Choose Anim dialog included.
    if (result != 0) {
        m_flags.set(Modified);
        return result;
    }
    // The order is props, then main, then dock; a later palette is not read in a frame where an
    // earlier one acted.
    result = HandlePropsPalette();
    if (result == 0)
        result = HandleMainPalette();
    if (result == 0)
        result = HandleDockPalette();
    return result;
}

void coModeEditor::BindActionWindows() {
    // Rebuilt from scratch so that buttons which are gone leave no stale pointers. An action whose
    // label has no button gets no entry, and GetActionWindow returns null for it.
    m_actionWindows.clear();
    for (const coActionButton& entry : coEditorActionButtons())
        if (guiWindow* window = coGetEditorHost().FindButton(entry.button))
            m_actionWindows[entry.action] = window;
}

guiWindow* coModeEditor::GetActionWindow(i32 action) {
    // The element keys press whichever of the Add and Remove buttons the selected piece shows.
    static const struct {
        const char* add;
        const char* remove;
        i32 element;
    } elements[] = {{"Add Accelerator", "Remove Accelerator", 3},
                    {"Add Brake", "Remove Brake", 2},
                    {"Add Chain", "Remove Chain", 1},
                    {"Add Retarder", "Remove Retarder", 4},
                    {"Add Tube Decoration", "Remove Tube Decoration", -1}};
    // Element actions are resolved against the selection on each call, not from the map. The table
    // row is the action minus coActionAccelerator, so the actions from Accelerator to
    // TubeDecoration must keep this order. For example, the second row is Brake: a piece whose
    // element is 2 yields the Remove Brake button, and any other piece the Add Brake button.
    if (action >= coActionAccelerator && action <= coActionTubeDecoration) {
        coCoasterPiece* piece =
            coSelectionGetKind() == coSelectionDock ? coCircuitFirstPiece() : coSelectionGetObject();
        if (piece == nullptr)
            return nullptr;
        const auto& e = elements[action - coActionAccelerator];
        // The tube row has element -1 and tests the tube value instead: nonzero means a tube is
        // present.
        const bool present = e.element < 0 ? piece->GetTube() != 0 : piece->GetElement() == e.element;
        return coGetEditorHost().FindButton(present ? e.remove : e.add);
    }
    const auto found = m_actionWindows.find(action);
    return found == m_actionWindows.end() ? nullptr : found->second;
}

// Mirrors the action's key state onto its button. Held, down or released each set the matching
// state and return 3; any other state, a missing or disabled button, or no input returns 0.
int coModeEditor::PressActionWindow(i32 action, guiWindow* window) {
    const coEditorInput* input = coGetEditorInput();
    if (input == nullptr || window == nullptr || !window->IsEnabled())
        return 0;
    // Held is checked first, so when both held and down report true the button shows as held.
    if (input->IsHeld(action)) {
        window->SetState(guiStateHeld);
    } else if (input->IsDown(action)) {
        window->SetState(guiStatePressed);
    } else if (input->WasReleased(action)) {
        // The release ends the press, and the pair is cleared so that the next frame scans all
        // actions again.
        window->SetState(guiStateReleased);
        m_heldAction = -1;
        m_heldWindow = nullptr;
        return 3;
    } else {
        return 0;
    }
    // The pair is remembered so that the next frame keeps pressing this same button first, even if
    // the selection has since changed which Add or Remove button the action maps to.
    m_heldAction = action;
    m_heldWindow = window;
    return 3;
}

int coModeEditor::HandleActions() {
    // Served before the scan, so a press continues on the window it began on.
    if (m_heldAction >= 0) {
        if (const int result = PressActionWindow(m_heldAction, m_heldWindow))
            return result;
    }
    // Scans every action from Load to Narrow by enum value. The first one with an active key wins,
    // so of two keys pressed together only the lower-numbered action moves its button.
    for (i32 action = coActionLoad; action <= coActionNarrow; ++action)
        if (const int result = PressActionWindow(action, GetActionWindow(action)))
            return result;
    const coEditorInput* input = coGetEditorInput();
    if (input == nullptr)
        return 0;
    // Dock and last-piece selection need track; SelectNext and SelectPrevious check for
    // themselves.
    const bool hasPieces = coCircuitPieceCount() > 0;
    int result = 0;
    if (input->IsDown(coActionSelectDock) && hasPieces) {
        coSelectLoadingDock();
        result = 1;
    } else if (input->IsDown(coActionSelectLast) && hasPieces) {
        // With one piece, the last piece is the first, which the dock stands for.
        if (coCircuitPieceCount() == 1)
            coSelectLoadingDock();
        else
            coSelectionSetPiece(coCircuitLastPiece());
        result = 1;
    } else if (input->WasReleased(coActionSelectNext)) {
        SelectNext();
        result = 1;
    } else if (input->WasReleased(coActionSelectPrevious)) {
        SelectPrevious();
        result = 1;
    }
    // A selection key also ends any button press that was being tracked.
    if (result != 0) {
        m_heldAction = -1;
        m_heldWindow = nullptr;
        return result;
    }
    // The wheel steps through the circuit unless a window scrolls with it.
    const i32 steps = input->GetAxisZ();
    if (steps != 0 && !input->IsMouseClaimed(coMouseRecordWheel)) {
        // One selection step per wheel notch, so -3 calls SelectPrevious three times.
        for (i32 i = 0; i < std::abs(steps); ++i) {
            if (steps > 0)
                SelectNext();
            else
                SelectPrevious();
        }
    }
    return 0;
}

int coModeEditor::HandleManipulatePalettes() {
    coEditorHost& host = coGetEditorHost();
    // Rotating and moving hand over to the prop and dock tools; a ring has no tool, so there is
    // nothing to do for it, nor for a spot object.
    if (StartManipulateTool(host.TakeManipulatePress()))
        return 2;
    // Taken whatever the selection is, so a button pressed with nothing suitable selected is
    // dropped.
    const std::string released = host.TakeManipulateButton();
    // Choose Anim acts only with a prop selected; the dialog runs modal so the palettes ignore
    // clicks meanwhile.
    if (coProp* prop = coSelectionGetProp(); prop != nullptr && released == "Choose Anim") {
        BeginModal();
        host.RunChooseAnimDialog(*prop);
        EndModal();
        return 2;
    }
    // Delete is honoured only when CanDeleteSelection allows it; otherwise the press falls through
    // to 0.
    if (released == "Delete" && CanDeleteSelection()) {
        Delete();
        return 2;
    }
    return 0;
}

// Returns true only when a tool was found and pushed. Any other button, an unsuitable selection or
// a missing mode returns false and changes nothing.
bool coModeEditor::StartManipulateTool(const std::string& button) {
    const bool rotate = button == "Rotate";
    if (!rotate && button != "Translate")
        return false;
    coModeTool* tool = nullptr;
    // A track prop moves with its own translate mode, while rotation uses the same rotate mode for
    // every prop.
    if (coProp* prop = coSelectionGetProp(); prop != nullptr && CanManipulateProp()) {
        if (rotate) {
            auto* mode = dynamic_cast<coModeRotateProp*>(coGetMode(coModeIdRotateProp));
            if (mode != nullptr)
                mode->SetProp(prop);
            tool = mode;
        } else if (auto* trackProp = dynamic_cast<coTrackProp*>(prop)) {
            auto* mode = dynamic_cast<coModeTranslateTrackProp*>(coGetMode(coModeIdTranslateTrackProp));
            if (mode != nullptr)
                mode->SetProp(trackProp);
            tool = mode;
        } else {
            auto* mode = dynamic_cast<coModeTranslateProp*>(coGetMode(coModeIdTranslateProp));
            if (mode != nullptr)
                mode->SetProp(prop);
            tool = mode;
        }
    } else if (coLoadingDock* dock = coSelectionGetDock();
               dock != nullptr && coCircuitPieceCount() == 1 && CanManipulateDock()) {
        // A dock can be moved or turned only while the circuit has exactly one piece, the same
        // rule UpdatePalettes uses to choose the dock's manipulate palette.
        auto* mode = dynamic_cast<coModeManipulateDock*>(coGetMode(coModeIdManipulateDock));
        if (mode != nullptr) {
            mode->SetKind(rotate ? coModeManipulateDock::Turn : coModeManipulateDock::Move);
            mode->SetDock(dock);
        }
        tool = mode;
    }
    if (tool == nullptr)
        return false;
    // Pushed at once rather than through Think. ManipulateStarted makes Exit keep the cameras and
    // sound effects, and makes Enter skip reloading them on return.
    tool->SetCamera(&m_camera);
    coModePush(tool);
    SetResult(Switch);
    m_flags.set(ManipulateStarted);
    return true;
}

int coModeEditor::HandlePropsPalette() {
    coEditorHost& host = coGetEditorHost();
    coPropTemplate* chosen = host.TakeChosenProp();
    // With no pick this frame the result is 0, so the main and dock palettes are read next.
    if (chosen == nullptr)
        return 0;
    // A track prop needs at least two pieces; otherwise the message is shown for ten seconds and
    // the pick is dropped.
    if (chosen->IsTrackProp() && coCircuitPieceCount() < 2) {
        host.ShowMessage(kMessageTrackPropsNeedTrack, kMessageTrackPropsSeconds);
        return 2;
    }
    // The first prop of a kind loads its model and animations; without them there is nothing to place.
    try {
        coLoadPropTemplate(*chosen);
    } catch (const envExceptionX& failure) {
        host.ReportError(failure);
        return 2;
    }
    coModeTool* tool = nullptr;
    if (chosen->IsTrackProp()) {
        auto* mode = dynamic_cast<coModePlaceTrackProp*>(coGetMode(coModeIdPlaceTrackProp));
        if (mode != nullptr)
            mode->SetTemplate(chosen);
        tool = mode;
    } else {
        auto* mode = dynamic_cast<coModePlaceProp*>(coGetMode(coModeIdPlaceProp));
        if (mode != nullptr)
            mode->SetTemplate(chosen);
        tool = mode;
    }
    // With no matching mode registered, nothing is placed and 0 lets the other palettes run.
    if (tool == nullptr)
        return 0;
    tool->SetCamera(&m_camera);
    // Think sees this flag next frame and, since its table has -1 for it, only sets the Switch
    // result.
    m_flags.set(PlacePropStarted);
    coModePush(tool);
    m_flags.set(Modified);
    return 2;
}

int coModeEditor::HandleDockPalette() {
    const std::string type = coGetEditorHost().TakeChosenDock();
    // An empty type means no dock was chosen.
    if (type.empty())
        return 0;
    // Only the type is set here; Think configures and pushes the dock tool next frame when it sees
    // DockModeRequested.
    if (auto* mode = dynamic_cast<coModeManipulateDock*>(coGetMode(coModeIdManipulateDock)))
        mode->SetDockType(type.c_str());
    m_flags.set(DockModeRequested);
    m_flags.set(Modified);
    return 2;
}

void coModeEditor::UpdatePalettes() {
    // Gathers what the palettes need into one state and hands it to the host every frame.
    coEditorPaletteState state;
    const i32 kind = coSelectionGetKind();
    state.empty = coCircuitPieceCount() == 0;
    state.pieceOrDock = kind == coSelectionPiece || kind == coSelectionDock;
    // As elsewhere, a selected dock stands for the first piece, so isFirst is true for it.
    coCoasterPiece* piece = kind == coSelectionDock ? coCircuitFirstPiece() : coSelectionGetObject();
    state.piece = piece;
    if (piece != nullptr) {
        state.isFirst = piece == coCircuitFirstPiece();
        state.element = piece->GetElement();
        state.tube = piece->GetTube();
    }
    state.canEdit = CanEditSelectedPiece();
    state.canDelete = CanDeleteSelection();
    state.closed = coCircuitIsClosed();
    state.collides = coCollisionHasMarkers();
    // Closing is offered only while the open end reaches the start.
    state.canClose = coCircuitEndMeetsStart() && !coCircuitIsClosed();
    UpdateTrackManipPalette(state);
    state.testEnabled = !state.empty;
    // Riding needs a closed circuit with no collision markers; testing needs only one piece.
    state.rideEnabled = state.closed && !state.collides;
    // The manipulate palette value follows the selection kind and stays 0 when none fits, in which
    // case no selection or camera is passed.
    if (kind == coSelectionProp && CanManipulateProp())
        state.manipulatePalette = 4;
    else if (kind == coSelectionDock && coCircuitPieceCount() == 1 && CanManipulateDock())
        state.manipulatePalette = 5;
    else if (kind == coSelectionRing)
        state.manipulatePalette = 6;
    else if (kind == coSelectionSpot)
        state.manipulatePalette = 7;
    if (state.manipulatePalette != 0) {
        // A dock the park handed over without its pickable object is an object all the same.
        state.selection = coSelectionGetObjectBase();
        if (state.selection == nullptr)
            state.selection = coSelectionGetDock();
        state.camera = &m_camera;
    }
    coGetEditorHost().UpdatePalettes(state);
}

int coModeEditor::HandleMainPalette() {
    return HandleMainButton(coGetEditorHost().TakeMainButton());
}

// Returns 1 when a dialog or toggle was handled and the frame continues, and 2 when a request was
// set or a mode pushed.
int coModeEditor::HandleMainButton(coMainButton button) {
    coEditorHost& host = coGetEditorHost();
    switch (button) {
    case coMainButton::None:
        return 0;
    case coMainButton::Ride: {
        BeginModal();
        const bool metric = coPrefs::GetBool(coPrefMetricUnits);
        // The settings are copied before the dialog and compared after it, so only a real change
        // marks the coaster modified. Dialog result 1 requests the ride, which Think pushes next
        // frame.
        const coStoredRideSettings stored;
        if (host.RunRidePauseDialog(2) == 1)
            m_flags.set(RideRequested);
        if (!(coStoredRideSettings() == stored))
            m_flags.set(Modified);
        // When the units changed, the statistics are sent again in the new units.
        if (coPrefs::GetBool(coPrefMetricUnits) != metric)
            Refresh();
        EndModal();
        return 1;
    }
    case coMainButton::Back:
        // Think opens the leave question next frame.
        m_flags.set(QuitRequested);
        return 2;
    case coMainButton::Test:
        m_flags.set(TestRideRequested);
        return 2;
    case coMainButton::Grid:
        // A manual toggle; GridAutomatic is left as it is.
        m_flags.flip(GridShown);
        host.SetGridState(m_flags.test(GridShown));
        return 1;
    case coMainButton::Camera:
        SwitchCamera();
        return 1;
    case coMainButton::Load:
        BeginModal();
        // The player confirms first. If the load menu cannot be pushed, the builder stays.
        if (host.AskQuestion(coQuestionLoadFromBuilder, coLabelYes, coLabelNo) == 1 &&
            PushMode(coModeIdLoadMenu)) {
            SetResult(Switch);
            EndModal();
            return 2;
        }
        EndModal();
        return 1;
    case coMainButton::Save:
        SaveAs();
        return 1;
    case coMainButton::Options: {
        BeginModal();
        // Drag and units are recorded before the dialog so that a change in either triggers a
        // refresh afterwards.
        const u8 drag = coGetTrainDragOn();
        const bool metric = coPrefs::GetBool(coPrefMetricUnits);
        const coStoredRideSettings stored;
        host.RunRidePauseDialog(0);
        if (!(coStoredRideSettings() == stored))
            m_flags.set(Modified);
        // Air drag changes the ride and its statistics; the units only how they are shown.
        if (coGetTrainDragOn() != drag || coPrefs::GetBool(coPrefMetricUnits) != metric)
            Refresh();
        EndModal();
        return 1;
    }
    }
    return 0;
}

void coModeEditor::SwitchCamera() {
    // Needs both cameras. The old one is detached before the other attaches to the same view
    // camera, and the index alternates between 0 and 1.
    if (m_cameras.size() < 2)
        return;
    m_cameras[static_cast<size_t>(m_cameraIndex)]->Detach();
    m_cameraIndex = m_cameraIndex == 0 ? 1 : 0;
    m_cameras[static_cast<size_t>(m_cameraIndex)]->Attach(&m_camera, false);
}

int coModeEditor::RunPaletteCommand(const std::string& button) {
    // The button label is the key into the table the constructor filled; an unknown label returns
    // 0.
    const auto found = m_commands.find(button);
    if (found == m_commands.end())
        return 0;
    // Any bound command marks the coaster modified, even one that then changes nothing.
    m_flags.set(Modified);
    (this->*found->second)();
    // The command may change the collision markers, so feedback follows it.
    GiveCollisionFeedback();
    // Returns 2 when the command asked for the dock tool, so the frame stops and Think pushes the
    // tool next frame; otherwise returns 1.
    return m_flags.test(DockModeRequested) ? 2 : 1;
}

void coModeEditor::GiveCollisionFeedback() {
    coEditorHost& host = coGetEditorHost();
    if (coCollisionHasMarkers()) {
        // The meets-start message replaces the collision message when the only collision is at the
        // joint of an open circuit whose end reaches its start.
        const bool atJoint = coCollisionOnlyAtJoint() && coCircuitEndMeetsStart() && !coCircuitIsClosed();
        host.ShowMessage(atJoint ? kMessageMeetsStart : kMessageCollision, kMessageCollisionSeconds);
    }
    // A kind four marker shows the grid and marks it automatic. For example, with the grid off,
    // such a marker turns it on, and once the marker is gone the next call turns it off again. A
    // grid the player already had on is never marked automatic, so it stays on.
    const bool kindFour = coCollisionHasKindFourMarker();
    if (kindFour && !m_flags.test(GridShown)) {
        host.SetGridState(true);
        m_flags.set(GridShown);
        m_flags.set(GridAutomatic);
    }
    if (m_flags.test(GridAutomatic) && !kindFour) {
        m_flags.reset(GridAutomatic);
        if (m_flags.test(GridShown)) {
            host.SetGridState(false);
            m_flags.reset(GridShown);
        }
    }
}

void coModeEditor::Refresh() {
    // Forgetting the statistics piece makes UpdateSelectionDisplay send fresh per-piece figures
    // next frame.
    m_statsPiece = nullptr;
    coRideComputeStats();
    const coRideStats& stats = coGetRideStats();
    // Nine of the ride statistics, taken by fixed index, are what the global palette receives.
    const float values[9] = {stats[0], stats[1],  stats[2],  stats[4], stats[8],
                             stats[9], stats[10], stats[11], stats[12]};
    coGetEditorHost().SetGlobalStats(values);
}

void coModeEditor::UpdateSelectionDisplay() {
    coEditorHost& host = coGetEditorHost();
    coCoasterPiece* piece = coSelectionGetObject();
    if (coSelectionGetKind() == coSelectionDock)
        piece = coCircuitFirstPiece();
    // Every frame: pitching or widening changes the selected piece without a new selection.
    host.SetSelectedPiece(piece);
    if (piece != nullptr) {
        // Piece statistics are sent only when the selected piece changes, and an unmeasured piece
        // sends none.
        if (piece != m_statsPiece) {
            const coRidePieceStats& stats = coRideStatsFind(piece);
            host.SetPieceStats(stats.measured ? &stats : nullptr, coGetRideStats()[coStatRideTime]);
            m_statsPiece = piece;
        }
        PlaceSelectionMarker(coGetEditorWorld().GetPieceBox(*piece));
        return;
    }
    // Unconditionally: a refresh forgets the statistics piece while its figures are still shown.
    host.SetPieceStats(nullptr, 0.0f);
    m_statsPiece = nullptr;
    maBoundingBox box;
    const coObject* object = coSelectionGetObjectBase();
    // A non-piece selection without a box hides the marker.
    if (object != nullptr && coGetEditorWorld().GetObjectBox(object, box))
        PlaceSelectionMarker(box);
    else
        m_markerVisible = false;
}

// Each extent is raised to at least 4 and scaled by 0.6, with the x scale negated. For example, a
// box of 2 by 10 by 5 gives (-2.4, 6, 3).
maVector3d coModeEditor::MarkerScale(const maBoundingBox& box) {
    const maVector3d extent = box.GetMax() - box.GetMin();
    return maVector3d(-std::max(extent.x, 4.0f) * 0.6f, std::max(extent.y, 4.0f) * 0.6f,
                      std::max(extent.z, 4.0f) * 0.6f);
}

// Only stores the marker; Think hands it to the world each frame.
void coModeEditor::PlaceSelectionMarker(const maBoundingBox& box) {
    m_markerVisible = true;
    m_markerPosition = box.GetCenter();
    m_markerScale = MarkerScale(box);
}

void coModeEditor::BeginModal() {
    // Character keys are off during a dialog, so F1, F2, Delete and Tab do nothing; clearing
    // NoModalDialog also blocks Tab.
    appCharEventHandler::SetEnabled(false);
    m_flags.reset(NoModalDialog);
    // The interface is shown for the dialog, but InterfaceHidden is kept so that EndModal hides it
    // again.
    if (m_flags.test(InterfaceHidden))
        coGetEditorHost().ShowInterface(true);
    // Behind a dialog the palettes stay on screen but take no clicks; the dialog's own go on top.
    coPaletteStates modal;
    modal.Set({coPaletteStats, coPaletteProps, coPaletteTrackManip, coPaletteMain}, 2);
    const guiWindow* global = coPaletteManager::GetPalette(coPaletteGlobalStats);
    // The stats palettes get state 2 when the global statistics palette is visible; otherwise the
    // dock palette does.
    if (global != nullptr && global->IsVisible())
        modal.Set({coPaletteGlobalStats, coPaletteLocalStats}, 2);
    else
        modal.Set({coPaletteDock}, 2);
    coPaletteManager::ApplyStates(modal);
}

void coModeEditor::EndModal() {
    // Undoes BeginModal: keys back on, a hidden interface hidden again, and the constructor's
    // palette states restored.
    appCharEventHandler::SetEnabled(true);
    m_flags.set(NoModalDialog);
    if (m_flags.test(InterfaceHidden))
        coGetEditorHost().ShowInterface(false);
    coPaletteManager::ApplyStates(m_paletteStates);
    coGetEditorHost().ShowBuildPalettes(true);
}

void coModeEditor::SelectNext() {
    // A dock selection starts from the first piece, so stepping forward from the dock selects the
    // second piece. Stepping past the last piece, or onto a next that wraps to the first, selects
    // the dock; with one piece, the dock stays selected.
    coCoasterPiece* piece = coSelectionGetObject();
    if (piece == nullptr && coSelectionGetKind() == coSelectionDock)
        piece = coCircuitFirstPiece();
    if (piece == nullptr)
        return;
    coCoasterPiece* next = piece->GetNext();
    if (next != nullptr && next != coCircuitFirstPiece())
        coSelectionSetPiece(next);
    else
        coSelectLoadingDock();
}

void coModeEditor::SelectPrevious() {
    // Stepping back onto the first piece selects the dock instead, since the dock stands for it.
    // For example, with pieces A, B and C in an open circuit: from B the previous is A, so the
    // dock is chosen; from the dock, A has no previous, so C, the last piece, is chosen.
    coCoasterPiece* first = coCircuitFirstPiece();
    coCoasterPiece* result = nullptr;
    if (coCoasterPiece* piece = coSelectionGetObject())
        result = piece->GetPrevious();
    else if (coSelectionGetKind() == coSelectionDock && first != nullptr)
        result = coCircuitPieceCount() == 1 ? first : first->GetPrevious();
    else
        return;
    if (result == first && first != nullptr)
        coSelectLoadingDock();
    else if (result == nullptr)
        coSelectionSetPiece(coCircuitLastPiece());
    else
        coSelectionSetPiece(result);
}

void coModeEditor::OnChar(appCharEvent* event) {
    // F2 saves only when there are unsaved changes, Delete marks the coaster modified before
    // deleting, and Tab toggles the interface only while no dialog is open.
    switch (event->GetChar()) {
    case appKeyCharF1:
        // F1 reloads the named coaster, dropping unsaved changes.
        Revert();
        break;
    case appKeyCharF2:
        if (m_flags.test(Modified))
            Save();
        break;
    case appKeyCharDelete:
        if (CanDeleteSelection()) {
            m_flags.set(Modified);
            Delete();
        }
        break;
    case appKeyCharTab:
        if (m_flags.test(NoModalDialog)) {
            m_flags.flip(InterfaceHidden);
            coGetEditorHost().ShowInterface(!m_flags.test(InterfaceHidden));
        }
        break;
    default:
        break;
    }
}

void coModeEditor::Revert() {
    coEditorHost& host = coGetEditorHost();
    const envString name = host.GetCoasterName();
    // An unnamed coaster has no file, so nothing happens.
    if (name.GetLength() == 0)
        return;
    const fsLocator file = CoasterFile(name);
    try {
        // Reads take a name that differs only in case, but that is another coaster, not this one's file.
        if (!ExistsAsNamed(file))
            throw fsFileDoesntExistX(file);
        coLoadCoasterFile(file);
    } catch (const envExceptionX& failure) {
        // The loader keeps the coaster it had when the file cannot be read whole.
        ReportLoadFailure(failure, file, coErrorDamagedCoaster);
        return;
    }
    // After a successful load the coaster matches its file, so the modified mark is cleared and
    // the dock is selected if there is track.
    m_flags.reset(Modified);
    ShowBuildingView();
    if (coCircuitPieceCount() > 0)
        coSelectLoadingDock();
    Refresh();
}

// Must be called inside a catch handler: std::current_exception yields the exception being handled
// only there and is null elsewhere.
void coModeEditor::ReportLoadFailure(const envExceptionX& failure, const fsLocator& file, u32 damagedText) {
    coEditorHost& host = coGetEditorHost();
    // A damaged game file that the coaster needs is named as the game's by the general report.
    if (coIsDamageOf(std::current_exception(), file))
        host.ReportDamagedFile(damagedText, file);
    else
        host.ReportError(failure);
}

void coModeEditor::ShowBuildingView() {
    // Without the textures-in-build preference, the world is drawn untextured while building; Exit
    // puts the textures back.
    if (!coPrefs::GetBool(coPrefTextureInBuild))
        coSetWorldTextured(false);
}

void coModeEditor::Save() {
    coEditorHost& host = coGetEditorHost();
    const envString name = host.GetCoasterName();
    // With no name there is no file to write, so the player is asked for one.
    if (name.GetLength() == 0) {
        SaveAs();
        return;
    }
    try {
        coSaveCoasterFile(CoasterFile(name));
    } catch (const envExceptionX& failure) {
        host.ReportError(failure);
        // On failure the modified mark stays, so F2 still offers the save.
        return;
    }
    m_flags.reset(Modified);
}

void coModeEditor::SaveAs() {
    coEditorHost& host = coGetEditorHost();
    // Listed before the dialog opens, so files added while it is open are not seen as taken.
    const std::vector<envString> existing = coListSavedCoasterNames();
    BeginModal();
    envString name = host.GetCoasterName();
    for (;;) {
        // Any result other than 1 cancels without saving.
        if (host.RunKeyboardDialog(name) != 1) {
            EndModal();
            return;
        }
        // An invalid name plays the error sound and opens the dialog again.
        if (!coIsValidCoasterName(name)) {
            host.PlaySound(kSoundError);
            continue;
        }
        // Exact match against the saved names. If the player declines to replace, the dialog opens
        // again.
        const bool taken = std::find(existing.begin(), existing.end(), name) != existing.end();
        if (!taken || host.AskQuestion(coQuestionReplaceCoaster, coLabelYes, coLabelNo) == 1)
            break;
    }
    // The name and the modified mark change only after the save succeeds; on failure the coaster
    // keeps its old name and stays modified.
    try {
        coSaveCoasterFile(CoasterFile(name));
        m_flags.reset(Modified);
        host.SetCoasterName(name);
        host.ShowMessage(kMessageSaved, kMessageSavedSeconds);
    } catch (const envExceptionX& failure) {
        host.ReportError(failure);
    }
    EndModal();
}
