/*
 * Plays a text script of input steps into the running game a frame at a time, for test runs. The
 * constructor cuts the script into lines and ';'-separated steps, skipping blank and '#' lines,
 * and Parse turns each step into an Action ("repeat N" copies one). Each call of Step first gives
 * the window focus, then lets go a key held since the last call (and Control a call later), then
 * plays actions through Play until one takes the frame. Clicks move through phases (find, reach,
 * press, release, widget acts), while waits and expectations poll the game until they hold or
 * their time runs out. A failure is kept as a message naming the step and ends the run.
 */
#include "Source/App/coInjector.h"

#include "Engine/App/App/appClock.h"
#include "Engine/Core/Env/envString.h"
#include "Engine/Core/Env/envUtf.h"
#include "Engine/GUI/Gui/guiCheckbox.h"
#include "Engine/GUI/Gui/guiContainer.h"
#include "Engine/GUI/Gui/guiCursor.h"
#include "Engine/GUI/Gui/guiMaterial.h"
#include "Engine/GUI/Gui/guiScreen.h"
#include "Engine/GUI/Gui/guiText.h"
#include "Engine/GUI/Gui/guiWindowMgr.h"
#include "Engine/Graphics/G2d/private/g2dScreenPAC.h"
#include "Engine/Platform/Window/plDirectInputKeys.h"
#include "Engine/Platform/Window/plWindowHost.h"
#include "Engine/Platform/plServices.h"
#include "Source/Modes/coModeStack.h"
#include "Source/Ride/coRide.h"
#include "Source/Screens/coKeyboardDialog.h"
#include "Source/Track/coCircuit.h"
#include "Source/World/coPropList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace {

// Seconds a "wait mode" step polls when the script gives no limit after the mode.
constexpr f64 kDefaultTimeout = 30.0;
// A ride of a long coaster outlasts the usual wait.
constexpr f64 kRideTimeout = 300.0;
// Seconds an expectation, or a click's search for its widget and the pointer's travel to it, may
// take before the step fails.
constexpr f64 kFindTimeout = 10.0;
// A key step's prefix that holds the left Control key down with the key.
constexpr std::string_view kCtrl = "Ctrl+";

// A key a script may write by name, with its DirectInput scan code.
struct NamedKey {
    const char* name;
    u8 scanCode;
};
constexpr NamedKey kKeys[] = {{"Return", plDik::Return}, {"Escape", plDik::Escape}, {"F7", plDik::F7},
                              {"Minus", plDik::Minus},   {"Equals", plDik::Equals}, {"Tab", plDik::Tab}};

// The keys of the letter rows by their own character, as a player names the builder's keys.
constexpr std::pair<const char*, u8> kRows[] = {
    {"QWERTYUIOP", plDik::Q}, {"ASDFGHJKL;'", plDik::A}, {"ZXCVBNM,./", plDik::Z}};

// Tries names first, then a single character of the letter rows, then a decimal scan code; -1 when
// nothing fits.
i32 ScanCode(const std::string& name) {
    for (const NamedKey& key : kKeys)
        if (name == key.name)
            return key.scanCode;
    if (name.size() == 1)
        for (const auto& [row, first] : kRows)
            if (const char* at = std::strchr(row, name[0]); at && name[0] != '\0')
                return first + static_cast<i32>(at - row);
    i32 number = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    // The whole name must be the number and lie in 1..255, so "12a", "0" and "256" all give -1.
    return error == std::errc() && end == name.data() + name.size() && number > 0 && number < 256 ? number
                                                                                                  : -1;
}

// With no window host the input is dropped without a word.
void Deliver(const plInjectedInput& input) {
    if (plWindowHost* host = plGetServices().window)
        host->InjectInput(input);
}

void Inject(plInjectedInput::Kind kind, bool down = false, u8 scanCode = 0, const std::string& text = {}) {
    plInjectedInput input;
    input.kind = kind;
    input.down = down;
    input.scanCode = scanCode;
    input.text = text;
    Deliver(input);
}

// The rest of the step after its leading blanks; empty when nothing is left.
std::string Rest(std::istringstream& words) {
    std::string rest;
    std::getline(words >> std::ws, rest);
    return rest;
}

// Depth first, in child order, the first visible window with that name below from; a hidden window
// is skipped with everything under it. A window that is no container has no descendants.
guiWindow* FindDescendant(guiWindow* from, const std::string& name) {
    auto* container = dynamic_cast<guiContainer*>(from);
    if (!container)
        return nullptr;
    for (i32 i = 0; i < container->GetChildCount(); ++i) {
        guiWindow* child = container->GetChild(i);
        if (!child->IsEffectivelyVisible())
            continue;
        if (child->GetName() == name)
            return child;
        if (guiWindow* found = FindDescendant(child, name))
            return found;
    }
    return nullptr;
}

// The screen boxes of a widget's drawn parts joined, in device coordinates.
struct ScreenRect {
    f32 minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    bool any = false;

    // A box of zero width or height adds nothing; `any` makes the first real box set all four
    // edges rather than mixing with the zero defaults.
    void Join(const guiWindow* window) {
        if (!window->IsEffectivelyVisible())
            return;
        if (const auto* material = dynamic_cast<const guiMaterial*>(window)) {
            const maBoundingBox& box = material->GetScreenBox();
            if (box.maxX > box.minX && box.maxY > box.minY) {
                minX = any ? std::min(minX, box.minX) : box.minX;
                maxX = any ? std::max(maxX, box.maxX) : box.maxX;
                minY = any ? std::min(minY, box.minY) : box.minY;
                maxY = any ? std::max(maxY, box.maxY) : box.maxY;
                any = true;
            }
        }
        if (const auto* container = dynamic_cast<const guiContainer*>(window))
            for (i32 i = 0; i < container->GetChildCount(); ++i)
                Join(container->GetChild(i));
    }
};

// The first text a widget shows in its idle state: its own, or its first text part's.
bool TextOf(guiWindow* window, std::string& out) {
    // Only text slot 0 is read.
    if (auto* text = dynamic_cast<guiText*>(window)) {
        out = envStringToNarrow(text->GetText(0));
        return true;
    }
    if (auto* container = dynamic_cast<guiContainer*>(window))
        for (i32 i = 0; i < container->GetChildCount(); ++i)
            if (TextOf(container->GetChild(i), out))
                return true;
    return false;
}

// The system's pointer moves, as the player's mouse moves it; the GUI reads it at its next update.
void MovePointer(f32 x, f32 y) {
    // Without a device the pointer stays where it is.
    if (!g_pdevice)
        return;
    // GUI pixels to screen pixels, rounded to the nearest whole pixel.
    const maVector2d pixels = guiGuiToScreen({x, y});
    g_pdevice->SetCursorPosition(static_cast<i32>(std::lround(pixels.x)),
                                 static_cast<i32>(std::lround(pixels.y)), 0);
}

// Whether the widget that the path (before the line end) names shows a text that the pattern (after it)
// finds; what it shows otherwise.
bool Shows(const std::string& pathAndPattern, std::string& seen) {
    // Parse builds the argument as path, '\n', pattern.
    const size_t split = pathAndPattern.find('\n');
    guiWindow* widget = coInjector::FindWidget(pathAndPattern.substr(0, split));
    std::string shown;
    const bool hasText = widget && TextOf(widget, shown);
    seen = widget ? "it shows \"" + shown + "\"" : "no such widget on screen";
    // The pattern is a std::regex searched anywhere in the text, not matched whole; a widget with
    // no text part never passes.
    return hasText && std::regex_search(shown, std::regex(pathAndPattern.substr(split + 1)));
}

// The current mode's index in the mode table, or -1 when there is none or it is not in the table.
i32 CurrentModeId() {
    const coMode* current = coCurrentMode();
    for (i32 id = 0; id < coModeTableSize; ++id)
        if (current && coGetMode(id) == current)
            return id;
    return -1;
}

} // namespace

coInjector::coInjector(const std::string& script, ShotWriter shot) : m_shot(std::move(shot)) {
    std::string step;
    std::istringstream steps(script);
    while (std::getline(steps, step)) {
        // Blank lines and lines whose first non-blank character is '#' are skipped; the second
        // test is reached only when the line has a non-blank.
        if (step.find_first_not_of(" \t") == std::string::npos || step[step.find_first_not_of(" \t")] == '#')
            continue;
        std::istringstream parts(step);
        std::string part;
        // One line may hold several steps split by ';'; '\r' is trimmed too, so scripts with CRLF
        // line ends read the same.
        while (std::getline(parts, part, ';')) {
            // A failure names the step as written, without the blanks around it.
            const size_t first = part.find_first_not_of(" \t\r");
            if (first != std::string::npos)
                AddStep(part.substr(first, part.find_last_not_of(" \t\r") - first + 1));
        }
    }
}

void coInjector::AddStep(const std::string& step) {
    std::istringstream words(step);
    std::string verb;
    words >> verb;
    if (verb != "repeat") {
        m_actions.push_back(Parse(step));
        return;
    }
    int count = 0;
    // "repeat 3 key Tab" reads 3 and "key Tab", which is parsed once and copied three times.
    const std::string repeated = words >> count ? Rest(words) : std::string();
    if (count < 1 || repeated.empty())
        throw std::invalid_argument("cannot read the step \"" + step + "\"");
    m_actions.insert(m_actions.end(), static_cast<size_t>(count), Parse(repeated));
}

coInjector::Action coInjector::Parse(const std::string& step) {
    std::istringstream words(step);
    std::string verb, word;
    words >> verb;
    // Starts as a one-frame step, so a bare "frame" waits one frame.
    Action action{Verb::Frame, step, {}};
    action.number = 1;
    char comma = 0;
    const auto bad = [&step] { return std::invalid_argument("cannot read the step \"" + step + "\""); };
    if (verb == "move" || verb == "motion") {
        // "move 320,240" and "motion 5,-3": the comma must sit between the two numbers.
        if (!(words >> action.x >> comma >> action.y) || comma != ',')
            throw bad();
        action.verb = verb == "move" ? Verb::Move : Verb::Motion;
    } else if (verb == "down" || verb == "up" || verb == "close") {
        action.verb = verb == "down" ? Verb::Down : verb == "up" ? Verb::Up : Verb::Close;
    } else if (verb == "key") {
        // "Ctrl+" alone is not taken as a prefix, so ScanCode gets "Ctrl+" and the step is
        // refused.
        if (words >> word && word.starts_with(kCtrl) && word.size() > kCtrl.size()) {
            action.argument = kCtrl;
            word.erase(0, kCtrl.size());
        }
        // The scan code is stored in number by this very test; a "key" with no word is refused.
        if (word.empty() || (action.number = ScanCode(word)) < 0)
            throw bad();
        action.verb = Verb::Key;
    } else if (verb == "type") {
        action.verb = Verb::Type;
        action.argument = Rest(words);
    } else if (verb == "frame") {
        // The count is optional, but when given it must read as an integer of at least 1.
        if (words >> word &&
            (std::from_chars(word.data(), word.data() + word.size(), action.number).ec != std::errc() ||
             action.number < 1))
            throw bad();
    } else if (verb == "wait") {
        action.seconds = kDefaultTimeout;
        // Three forms: "wait mode N [seconds]", "wait ride-end [seconds]" and "wait S".
        if (words >> word && word == "mode") {
            action.verb = Verb::WaitMode;
            if (!(words >> action.number))
                throw bad();
            words >> action.seconds;
        } else if (word == "ride-end") {
            action.verb = Verb::WaitRideEnd;
            action.seconds = kRideTimeout;
            // The limit is read into a local so a missing or unreadable one leaves the ride's
            // timeout in place.
            if (f64 seconds = 0.0; words >> seconds)
                action.seconds = seconds;
        } else {
            action.verb = Verb::Wait;
            std::istringstream seconds(word);
            // A plain wait needs a non-negative number of seconds; with no word at all the read
            // fails and the step is refused.
            if (!(seconds >> action.seconds) || action.seconds < 0.0)
                throw bad();
        }
    } else if (verb == "click" || verb == "point" || verb == "shot") {
        // The argument is a widget path for click and point, and what the shot writer is handed
        // for shot.
        action.verb = verb == "click" ? Verb::Click : verb == "point" ? Verb::Point : Verb::Shot;
        action.argument = Rest(words);
        if (action.argument.empty())
            throw bad();
    } else if (verb == "expect") {
        if (!(words >> word))
            throw bad();
        if (word == "checked" || word == "unchecked") {
            // The rest names the box, so its path may hold blanks.
            action.verb = Verb::ExpectChecked;
            action.number = word == "checked" ? 1 : 0;
            action.argument = Rest(words);
            if (action.argument.empty())
                throw bad();
        } else if (word == "circuit") {
            action.verb = Verb::ExpectCircuit;
            // "expect circuit closed N": the circuit closed with at least N pieces.
            if (!(words >> word) || word != "closed" || !(words >> action.number))
                throw bad();
        } else if (word == "props") {
            action.verb = Verb::ExpectProps;
            if (!(words >> action.number))
                throw bad();
        } else {
            // Widget names hold spaces ("Time Stat"): the path runs up to the quoted pattern.
            action.verb = Verb::Expect;
            const std::string more = Rest(words);
            const std::string rest = more.empty() ? word : word + ' ' + more;
            const size_t quote = rest.find('"');
            // There must be a path before the first quote, at least two characters from it to the
            // end, and a closing quote last. For `Time Stat "0:0"` the quote is at 10, the path
            // becomes "Time Stat" and the pattern "0:0".
            if (quote == std::string::npos || quote == 0 || rest.size() - quote < 2 || rest.back() != '"')
                throw bad();
            action.argument = rest.substr(0, rest.find_last_not_of(' ', quote - 1) + 1);
            action.argument += '\n' + rest.substr(quote + 1, rest.size() - quote - 2);
        }
        // Every form of expect polls for the find timeout.
        action.seconds = kFindTimeout;
    } else {
        throw bad();
    }
    return action;
}

coInjector::Result coInjector::Step() {
    // A failure is final: each later call reports it again without playing anything.
    if (!m_failure.empty())
        return Result::Failed;
    // The first call only gives focus and starts the clock; the script proper starts with the next
    // call.
    if (!m_focused) {
        // Without the focus the game reads no input at all.
        Inject(plInjectedInput::Kind::Focus);
        m_focused = true;
        m_started = appGetTime();
        return Result::Running;
    }
    // A key pressed last call is let go now, so each key step spans two calls.
    if (m_heldKey != 0) {
        Inject(plInjectedInput::Kind::Key, false, m_heldKey);
        m_heldKey = 0;
        return Result::Running;
    }
    if (m_heldCtrl) {
        // Let go a frame after the key, as a player does: the builder acts on a key's release and reads
        // Control in that frame.
        Inject(plInjectedInput::Kind::Key, false, plDik::LControl);
        m_heldCtrl = false;
        return Result::Running;
    }
    // Play returns true when the action has used this frame; false means it finished at once and
    // the next action plays in the same frame.
    while (m_next < m_actions.size())
        if (Play(m_actions[m_next]))
            return m_failure.empty() ? Result::Running : Result::Failed;
    return Result::Done;
}

// The frame count, click phase and clock are per step; resetting the clock makes each step's
// timeout count from its own start.
void coInjector::Advance() {
    ++m_next;
    m_framesPlayed = 0;
    m_click = ClickPhase::FindWidget;
    m_started = appGetTime();
}

// Returns true so the frame ends here and Step reports Failed.
bool coInjector::Fail(const Action& action, const std::string& why) {
    m_failure = "\"" + action.text + "\": " + why;
    return true;
}

// In the application's time, which a run with a fixed frame step moves by the step each frame: waits
// then last the same frames however busy the machine is.
bool coInjector::TimedOut(f64 seconds) const {
    return appGetTime() - m_started >= seconds;
}

// Names split by '/', each looked for at any depth below the window found for the one before, not
// only among its direct children; null once a name is not found.
guiWindow* coInjector::FindWidget(const std::string& path) {
    guiWindow* window = guiWindowMgr::GetRoot();
    std::istringstream names(path);
    std::string name;
    while (window && std::getline(names, name, '/'))
        window = FindDescendant(window, name);
    return window;
}

bool coInjector::Play(Action& action) {
    switch (action.verb) {
    case Verb::Move:
        // Placing the pointer takes no frame, so the following step plays at once.
        MovePointer(action.x, action.y);
        Advance();
        return false;
    case Verb::Motion:
    case Verb::Down:
    case Verb::Up:
    case Verb::Key:
    case Verb::Type:
    case Verb::Close:
        SendInput(action);
        Advance();
        return true;
    case Verb::Frame:
        // "frame 3" holds for three calls of Step before the next step.
        if (++m_framesPlayed >= action.number)
            Advance();
        return true;
    case Verb::Wait:
        if (TimedOut(action.seconds))
            Advance();
        return true;
    case Verb::Point:
    case Verb::Click:
        return PlayClick(action);
    case Verb::WaitMode:
    case Verb::WaitRideEnd:
    case Verb::Expect:
    case Verb::ExpectCircuit:
    case Verb::ExpectChecked:
    case Verb::ExpectProps:
        return Await(action);
    case Verb::Shot:
        // A missing writer fails the step just as a writer that reports false.
        if (!m_shot || !m_shot(action.argument))
            return Fail(action, "the picture was not written");
        Advance();
        return false;
    }
    return false;
}

void coInjector::SendInput(const Action& action) {
    switch (action.verb) {
    case Verb::Motion: {
        plInjectedInput motion;
        motion.kind = plInjectedInput::Kind::MouseMotion;
        // A relative move; fractions are cut off toward zero.
        motion.dx = static_cast<i32>(action.x);
        motion.dy = static_cast<i32>(action.y);
        Deliver(motion);
        break;
    }
    case Verb::Down:
    case Verb::Up:
        Inject(plInjectedInput::Kind::MouseButton, action.verb == Verb::Down);
        break;
    case Verb::Key:
        // Pressed now, and let go by Step on its next call; Control goes down first and comes up a
        // call after the key.
        m_heldKey = static_cast<u8>(action.number);
        m_heldCtrl = action.argument == kCtrl;
        if (m_heldCtrl)
            Inject(plInjectedInput::Kind::Key, true, plDik::LControl);
        Inject(plInjectedInput::Kind::Key, true, m_heldKey);
        break;
    case Verb::Type:
        // The name keyboard reads the keys, not typed characters: the text goes to it as its keys type.
        if (auto* keyboard = dynamic_cast<coKeyboardDialog*>(FindWidget("Keyboard Dialog")))
            keyboard->Type(envString(envUtf8ToUtf16(action.argument).c_str()));
        else
            Inject(plInjectedInput::Kind::Text, false, 0, action.argument);
        break;
    case Verb::Close:
        Inject(plInjectedInput::Kind::Close);
        break;
    default:
        break;
    }
}

// Every phase but finding the widget takes a frame of its own, so a click spans at least four more
// calls.
bool coInjector::PlayClick(Action& action) {
    switch (m_click) {
    case ClickPhase::FindWidget:
        return AimAtWidget(action);
    // As a player waits for the pointer to reach the widget before pressing; pointing ends there.
    case ClickPhase::ReachWidget: {
        const maVector2d at = guiCursorMgr::GetPosition();
        // A pixel and a half of slack allows for the rounding done in both directions.
        if (std::fabs(at.x - action.x) > 1.5f || std::fabs(at.y - action.y) > 1.5f)
            return TimedOut(kFindTimeout) ? Fail(action, "the pointer stays off the widget") : true;
        if (action.verb == Verb::Point)
            Advance();
        else
            m_click = ClickPhase::Press;
        return true;
    }
    case ClickPhase::Press:
        Inject(plInjectedInput::Kind::MouseButton, true);
        m_click = ClickPhase::Release;
        return true;
    case ClickPhase::Release:
        Inject(plInjectedInput::Kind::MouseButton, false);
        m_click = ClickPhase::WidgetActs;
        return true;
    // The frame after the release is the widget's to act on it, so the next step follows the click's work
    // (text typed after a click on Clear stays).
    case ClickPhase::WidgetActs:
        Advance();
        return true;
    }
    return true;
}

bool coInjector::AimAtWidget(Action& action) {
    ScreenRect box;
    if (guiWindow* widget = FindWidget(action.argument))
        box.Join(widget);
    // A widget that is absent or shows no drawn part is looked for again each call until the find
    // timeout since the step's start.
    if (!box.any)
        return TimedOut(kFindTimeout) ? Fail(action, "no such widget on screen") : true;
    i32 width = 0, height = 0;
    guiGetScreenSize(width, height);
    // The box's centre from device coordinates back to GUI pixels.
    action.x = ((box.minX + box.maxX) / 2.0f + 1.0f) * static_cast<f32>(width) / 2.0f + 0.5f;
    action.y = (1.0f - (box.minY + box.maxY) / 2.0f) * static_cast<f32>(height) / 2.0f + 0.5f;
    MovePointer(action.x, action.y);
    m_click = ClickPhase::ReachWidget;
    return true;
}

bool coInjector::Await(const Action& action) {
    std::string seen;
    // A condition that holds ends the step without using the frame.
    if (Holds(action, seen)) {
        Advance();
        return false;
    }
    // On timeout the failure message is what the condition last saw.
    return TimedOut(action.seconds) ? Fail(action, seen) : true;
}

bool coInjector::Holds(const Action& action, std::string& seen) {
    switch (action.verb) {
    // A mode counts once it has been entered: a pushed mode enters only at the manager's next update.
    case Verb::WaitMode:
        // The message is set before the test so a timeout can report it.
        seen = "mode " + std::to_string(CurrentModeId()) + " stayed";
        return CurrentModeId() == action.number && !coModeStackIsNewlyCurrent();
    case Verb::WaitRideEnd:
        seen = "mode " + std::to_string(CurrentModeId()) + (coRideIsRunning() ? ", the ride running" : "");
        // The ride mode must have been entered and its ride no longer running.
        return CurrentModeId() == coModeIdRide && !coModeStackIsNewlyCurrent() && !coRideIsRunning();
    case Verb::Expect:
        return Shows(action.argument, seen);
    case Verb::ExpectCircuit:
        seen =
            std::to_string(coCircuitPieceCount()) + " pieces, " + (coCircuitIsClosed() ? "closed" : "open");
        // At least the given number of pieces, and the circuit closed.
        return coCircuitIsClosed() && coCircuitPieceCount() >= action.number;
    case Verb::ExpectChecked: {
        const auto* box = dynamic_cast<const guiCheckbox*>(FindWidget(action.argument));
        seen = box ? (box->IsChecked() ? "it is checked" : "it is unchecked") : "no such box on screen";
        // number is 1 for "checked" and 0 for "unchecked".
        return box && box->IsChecked() == (action.number == 1);
    }
    case Verb::ExpectProps: {
        std::vector<coProp*> props;
        coPropList::CollectAll(props);
        seen = std::to_string(props.size()) + " props";
        // The count of every prop must equal the given number exactly.
        return static_cast<i32>(props.size()) == action.number;
    }
    default:
        return false;
    }
}
