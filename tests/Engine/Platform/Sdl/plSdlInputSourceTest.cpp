/*
 * Tests the SDL input layer in DirectInput terms: the scancode-to-key and hat-to-angle tables, and
 * how keyboard and mouse devices made by plSdlInputSource read queued SDL events. Events are
 * pushed onto the SDL queue with the test helpers and take effect at the next GetDeviceState.
 * Acquire succeeds only while a window has the focus; losing it costs the acquisition and lets go
 * of everything held. The last test checks that plSdlWindowHost serves the instance guard's raise
 * request once a window exists.
 */
#include "Engine/Platform/Sdl/plSdlInputSource.h"
#include "Engine/Platform/Os/plInstanceGuard.h"
#include "Engine/Platform/Sdl/plSdlWindowHost.h"
#include "Engine/Platform/Window/plDirectInputKeys.h"
#include "Engine/Platform/plServices.h"
#include "plSdlTestEvents.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Enumerates devices of the given kind and creates the first; gives a null pointer when none is
// found, so callers check before use.
std::unique_ptr<plInputDevice> Make(plSdlInputSource& source, plInputDeviceKind kind) {
    std::vector<plInputDeviceInstance> found;
    EXPECT_EQ(source.EnumDevices(kind, found), plDi::Ok);
    std::unique_ptr<plInputDevice> device;
    if (!found.empty()) {
        EXPECT_EQ(source.CreateDevice(found[0], device), plDi::Ok);
    }
    return device;
}

} // namespace

TEST(plInputSource, SdlKeysAndHatsInDirectInputTerms) {
    EXPECT_EQ(plSdlScancodeToDik(SDL_SCANCODE_A), plDik::A);
    EXPECT_EQ(plSdlScancodeToDik(SDL_SCANCODE_Q), plDik::Q);
    EXPECT_EQ(plSdlScancodeToDik(SDL_SCANCODE_0), plDik::D0);
    EXPECT_EQ(plSdlScancodeToDik(SDL_SCANCODE_KP_ENTER), plDik::NumpadEnter);
    EXPECT_EQ(plSdlScancodeToDik(SDL_SCANCODE_RALT), plDik::RMenu);
    EXPECT_EQ(plSdlScancodeToDik(SDL_SCANCODE_PRINTSCREEN), plDik::SysRq);
    // Keys without a DirectInput number and codes outside the scancode range all give 0.
    EXPECT_EQ(plSdlScancodeToDik(SDL_SCANCODE_F13), 0);
    EXPECT_EQ(plSdlScancodeToDik(-1), 0);
    EXPECT_EQ(plSdlScancodeToDik(9999), 0);
    // No two SDL keys share a key number, but for the two backslash positions.
    u32 seen[256] = {};
    // The loop can index `seen` by the result because the key number is a u8, below 256.
    for (i32 code = 0; code < SDL_NUM_SCANCODES; ++code)
        if (const u8 dik = plSdlScancodeToDik(code); dik != 0)
            ++seen[dik];
    for (u32 dik = 0; dik < 256; ++dik)
        EXPECT_LE(seen[dik], dik == plDik::Backslash ? 2u : 1u) << dik;

    // Angles are in hundredths of a degree clockwise from up; centered, and the contradictory
    // up-plus-down, give 0xFFFFFFFF.
    EXPECT_EQ(plSdlHatToPov(SDL_HAT_CENTERED), 0xFFFFFFFFu);
    EXPECT_EQ(plSdlHatToPov(SDL_HAT_UP), 0u);
    EXPECT_EQ(plSdlHatToPov(SDL_HAT_RIGHT), 9000u);
    EXPECT_EQ(plSdlHatToPov(SDL_HAT_LEFTDOWN), 22500u);
    EXPECT_EQ(plSdlHatToPov(SDL_HAT_LEFTUP), 31500u);
    EXPECT_EQ(plSdlHatToPov(SDL_HAT_UP | SDL_HAT_DOWN), 0xFFFFFFFFu);
}

TEST(plSdlInputSource, EventsReachTheDevicesWhileTheWindowHasTheFocus) {
    plSdlInputSource source;
    ASSERT_EQ(source.Create(), plDi::Ok);
    const auto keyboard = Make(source, plInputDeviceKind::Keyboard);
    const auto mouse = Make(source, plInputDeviceKind::Mouse);
    ASSERT_TRUE(keyboard && mouse);
    std::vector<plInputDeviceInstance> pads;
    // Only the result is checked; the list may be empty when no controller is attached.
    EXPECT_EQ(source.EnumDevices(plInputDeviceKind::GameController, pads), plDi::Ok);
    plKeyboardState keys;
    plMouseState motion;
    plJoystickState joystick;
    // A keyboard refuses a joystick state and axis properties with InvalidParam.
    EXPECT_EQ(keyboard->GetDeviceState(joystick), plDi::InvalidParam);
    EXPECT_EQ(keyboard->SetAxisProperties({}), plDi::InvalidParam);

    // No window of the program has the focus yet: nothing can be acquired.
    EXPECT_EQ(keyboard->Acquire(), plDi::OtherAppHasPrio);
    EXPECT_EQ(keyboard->GetDeviceState(keys), plDi::NotAcquired);
    plPushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(keyboard->Acquire(), plDi::Ok);
    EXPECT_EQ(mouse->Acquire(), plDi::Ok);

    plPushScancode(SDL_KEYDOWN, SDL_SCANCODE_A);
    plPushScancode(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER);
    plPushScancode(SDL_KEYDOWN, SDL_SCANCODE_F13); // a key the engine does not read
    // Two moves of (3, -4) sum to (6, -8) in one read.
    plPushMotion(0, 0, 3, -4);
    plPushMotion(0, 0, 3, -4);
    // One notch of the wheel reads 120 in z; the flipped two notches below read -240.
    plPushWheel(1);
    plPushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    plPushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1);
    ASSERT_EQ(keyboard->GetDeviceState(keys), plDi::Ok);
    EXPECT_EQ(keys.keys[plDik::A], 0x80);
    EXPECT_EQ(keys.keys[plDik::NumpadEnter], 0x80);
    EXPECT_EQ(keys.keys[plDik::Return], 0);
    ASSERT_EQ(mouse->GetDeviceState(motion), plDi::Ok);
    EXPECT_EQ(motion.x, 6);
    EXPECT_EQ(motion.y, -8);
    EXPECT_EQ(motion.z, 120);
    // Right reads at index 1, X1 at index 3, and left at index 0.
    EXPECT_EQ(motion.buttons[1], 0x80);
    EXPECT_EQ(motion.buttons[3], 0x80);
    EXPECT_EQ(motion.buttons[0], 0);

    // Movement is summed per read; buttons and keys stay until let go.
    plPushWheel(2, SDL_MOUSEWHEEL_FLIPPED);
    plPushScancode(SDL_KEYUP, SDL_SCANCODE_A);
    plPushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_X1);
    ASSERT_EQ(mouse->GetDeviceState(motion), plDi::Ok);
    // Movement was cleared by the previous read, while the right button is still held.
    EXPECT_EQ(motion.x, 0);
    EXPECT_EQ(motion.z, -240);
    EXPECT_EQ(motion.buttons[1], 0x80);
    EXPECT_EQ(motion.buttons[3], 0);
    ASSERT_EQ(keyboard->GetDeviceState(keys), plDi::Ok);
    EXPECT_EQ(keys.keys[plDik::A], 0);

    // The window loses the focus: the input is lost, and what was held is let go.
    plPushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // This move arrives after the focus is gone and is dropped, so x reads 0 after acquiring
    // again.
    plPushMotion(0, 0, 50, 50);
    // The first read after the loss reports InputLost; later reads report NotAcquired until the
    // focus comes back.
    EXPECT_EQ(keyboard->GetDeviceState(keys), plDi::InputLost);
    EXPECT_EQ(keyboard->GetDeviceState(keys), plDi::NotAcquired);
    EXPECT_EQ(keyboard->Acquire(), plDi::OtherAppHasPrio);
    plPushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(keyboard->Acquire(), plDi::Ok);
    EXPECT_EQ(mouse->Acquire(), plDi::Ok);
    ASSERT_EQ(keyboard->GetDeviceState(keys), plDi::Ok);
    EXPECT_EQ(keys.keys[plDik::NumpadEnter], 0);
    ASSERT_EQ(mouse->GetDeviceState(motion), plDi::Ok);
    EXPECT_EQ(motion.x, 0);
    EXPECT_EQ(motion.buttons[1], 0);

    // Where no focus event comes back, a click into the window wakes the input, and counts.
    plPushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    plPushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    // The left click alone lets the mouse be acquired, with no focus-gained event.
    EXPECT_EQ(mouse->Acquire(), plDi::Ok);
    ASSERT_EQ(mouse->GetDeviceState(motion), plDi::Ok);
    EXPECT_EQ(motion.buttons[0], 0x80);
}

// A tap's press and release often arrive between two reads: the press reads down once, then up; a press
// still held reads down in both reads; losing the focus forgets a press not yet read.
TEST(plSdlInputSource, APressLetGoBeforeTheReadIsReadDownOnce) {
    plSdlInputSource source;
    ASSERT_EQ(source.Create(), plDi::Ok);
    const auto keyboard = Make(source, plInputDeviceKind::Keyboard);
    const auto mouse = Make(source, plInputDeviceKind::Mouse);
    ASSERT_TRUE(keyboard && mouse);
    plPushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_EQ(keyboard->Acquire(), plDi::Ok);
    ASSERT_EQ(mouse->Acquire(), plDi::Ok);

    enum Step { Press, Release, LoseFocus };
    const struct {
        const char* what;
        std::vector<Step> before;  // the events queued before the first read
        std::vector<Step> between; // between the first read and the second
        u8 first, second;          // what the two reads give
    } cases[] = {
        {"tap", {Press, Release}, {}, 0x80, 0},
        {"two taps", {Press, Release, Press, Release}, {}, 0x80, 0},
        {"held", {Press}, {}, 0x80, 0x80},
        {"tapped, then held", {Press, Release, Press}, {}, 0x80, 0x80},
        {"held, let go after the read", {Press}, {Release}, 0x80, 0},
        {"tapped, then tapped again after the read", {Press, Release}, {Press, Release}, 0x80, 0x80},
        {"tapped in a window that then lost the focus", {Press, Release, LoseFocus}, {}, 0, 0},
        {"let go without a press", {Release}, {}, 0, 0},
    };
    for (const auto& c : cases) {
        // Each Press or Release goes to both the space key and the left button, so both devices
        // see the same sequence.
        const auto queue = [](const std::vector<Step>& steps) {
            for (const Step step : steps) {
                if (step == LoseFocus) {
                    // Gaining the focus right after losing it lets the read below acquire again.
                    plPushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
                    plPushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
                    continue;
                }
                plPushScancode(step == Press ? SDL_KEYDOWN : SDL_KEYUP, SDL_SCANCODE_SPACE);
                plPushButton(step == Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
            }
        };
        plKeyboardState keys;
        plMouseState buttons;
        queue(c.before);
        for (const u8 expected : {c.first, c.second}) {
            // A lost focus costs the acquisition.
            if (keyboard->GetDeviceState(keys) != plDi::Ok) {
                ASSERT_EQ(keyboard->Acquire(), plDi::Ok);
                ASSERT_EQ(mouse->Acquire(), plDi::Ok);
                ASSERT_EQ(keyboard->GetDeviceState(keys), plDi::Ok);
            }
            ASSERT_EQ(mouse->GetDeviceState(buttons), plDi::Ok);
            EXPECT_EQ(keys.keys[plDik::Space], expected) << c.what;
            EXPECT_EQ(buttons.buttons[0], expected) << c.what;
            // Keys and buttons that were never touched must stay up in every case.
            EXPECT_EQ(keys.keys[plDik::Return], 0) << c.what;
            EXPECT_EQ(buttons.buttons[1], 0) << c.what;
            queue(c.between);
        }
        // Every case ends with nothing held for the next.
        plPushScancode(SDL_KEYUP, SDL_SCANCODE_SPACE);
        plPushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
        ASSERT_EQ(keyboard->GetDeviceState(keys), plDi::Ok);
        ASSERT_EQ(mouse->GetDeviceState(buttons), plDi::Ok);
    }
}

TEST(plSdlWindowHost, ARaiseRequestIsServedOnceTheWindowExists) {
    plTestInstanceGuard guard;
    plServices services;
    services.instanceGuard = &guard;
    // Installs services holding only the test guard so the host can see its raise request; the
    // empty install at the end removes them again.
    plInstallServices(services);
    {
        plSdlWindowHost host;
        guard.raiseRequested = true;
        plMessage message;
        host.PeekMessage(message);
        EXPECT_TRUE(guard.raiseRequested); // no window to raise yet: the request waits
        ASSERT_TRUE(host.CreateWindow(0, 0, 32, 32, u"raise", false));
        // Minimizing first makes the raise visible: after all messages are drained the window must
        // no longer be minimized.
        SDL_MinimizeWindow(host.GetSdlWindow());
        while (host.PeekMessage(message)) {
        }
        EXPECT_FALSE(guard.raiseRequested);
        EXPECT_EQ(SDL_GetWindowFlags(host.GetSdlWindow()) & SDL_WINDOW_MINIMIZED, 0u);
    }
    plInstallServices({});
}
