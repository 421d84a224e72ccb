/*
 * Tests the script injector that drives the game. Each test builds a coInjector from a script text
 * and a callback, which is either nullptr or a lambda answering false. It then calls Step once per
 * frame until the result stops being Running, and reads what reached the test window host. The
 * fixture installs a test clock and a test window host as the services for the test's lifetime, so
 * injected input lands in host.GetInjectedInput() and waits follow time.Advance. A script that
 * cannot be read throws std::invalid_argument from the constructor. A step that fails at run time
 * yields Result::Failed and a text from GetFailure.
 */
#include "Source/App/coInjector.h"

#include "Engine/App/App/appClock.h"
#include "Engine/Platform/Os/plTimeSource.h"
#include "Engine/Platform/Window/plTestWindowHost.h"
#include "Engine/Platform/plServices.h"
#include "Source/Modes/coModeStack.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <tuple>
#include <vector>

namespace {

class coInjectorTest : public ::testing::Test {
  protected:
    // Installed here so every injector in the test finds the test clock and window. The destructor
    // installs an empty set so that no service still points at these members once they are gone.
    coInjectorTest() { plInstallServices({.time = &time, .window = &host}); }
    ~coInjectorTest() override { plInstallServices({}); }

    // Steps the script to its end or failure; the frames it took.
    int Run(coInjector& injector, coInjector::Result& result) {
        int frames = 0;
        // The 1000-frame cap ends a script that never finishes, and the result then stays Running.
        // Only Steps that returned Running are counted, so the Step that ends the script is not
        // counted.
        while ((result = injector.Step()) == coInjector::Result::Running && frames < 1000)
            ++frames;
        return frames;
    }

    plTestTimeSource time;
    plTestWindowHost host;
};

TEST_F(coInjectorTest, StepsThatCannotBeReadAreNamed) {
    // Each malformed step comes after "frame; ", so the error text must quote the step as written
    // even when it is not the first step.
    for (const char* step : {"hop",
                             "move 10",
                             "move 10 20",
                             "key",
                             "key Banana",
                             "key 0",
                             "key Ctrl+",
                             "key 1Ctrl+G",
                             "key Ctrl+Banana",
                             "frame 0",
                             "wait -1",
                             "wait mode",
                             "click",
                             "expect Menu",
                             "expect Menu Build",
                             "expect \"x\"",
                             "expect A \"",
                             "expect circuit open 8",
                             "expect checked",
                             "shot",
                             "motion 5",
                             "expect props",
                             "point"}) {
        try {
            coInjector injector(std::string("frame; ") + step, nullptr);
            // Reached only if the constructor accepted the step.
            ADD_FAILURE() << step;
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(step), std::string::npos) << error.what();
        }
    }
    // A repeat with a zero count, with no step, or with an unreadable step must also throw; its
    // message is not checked here.
    for (const char* step : {"repeat 0 up", "repeat 2", "repeat 2 hop"})
        EXPECT_THROW(coInjector(step, nullptr), std::invalid_argument) << step;
    // Accepted: "#" comments, blank lines, both newline and ";" as separators, quoted patterns and
    // a decimal time-out.
    EXPECT_NO_THROW(coInjector(
        "# a comment\nmove 1,2; key F7\n\nexpect A/B \"^x$\"; wait mode 6 2.5; expect checked A/Tool Tips",
        nullptr));
    EXPECT_NO_THROW(coInjector("expect Hud/Stats/Time Stat \"^[0-9]+:\"", nullptr));
}

// A builder's key by its letter or mark, alone or with the left Control key held down round it. The builder
// acts on a key's release and reads Control in that frame, so Control goes up a frame after the key.
TEST_F(coInjectorTest, AKeyWithCtrlHoldsControlRoundIt) {
    // Ctrl+G presses Control (0x1D) and then G (0x22) in frame 1, releases G in frame 2 and
    // releases Control in frame 3. "/" and "M" each take one down frame and one up frame. Frame 0
    // is the focus frame, which sends no key.
    coInjector injector("key Ctrl+G; key /; key M", nullptr);
    coInjector::Result result;
    std::vector<std::tuple<int, u8, bool>> keys;
    size_t seen = 0;
    // seen walks the host's growing input list, so each input is tagged with the frame of the Step
    // that produced it. Inputs that are not keys, such as the focus, are skipped.
    for (int frame = 0; (result = injector.Step()) == coInjector::Result::Running && frame < 100; ++frame)
        for (; seen < host.GetInjectedInput().size(); ++seen)
            if (const plInjectedInput& input = host.GetInjectedInput()[seen];
                input.kind == plInjectedInput::Kind::Key)
                keys.emplace_back(frame, input.scanCode, input.down);
    EXPECT_EQ(result, coInjector::Result::Done);
    EXPECT_EQ(keys, (std::vector<std::tuple<int, u8, bool>>{{1, 0x1D, true},
                                                            {1, 0x22, true},
                                                            {2, 0x22, false},
                                                            {3, 0x1D, false},
                                                            {4, 0x35, true},
                                                            {5, 0x35, false},
                                                            {6, 0x32, true},
                                                            {7, 0x32, false}}));
}

TEST_F(coInjectorTest, InputReachesTheWindowOneFrameAtATime) {
    coInjector injector("key Escape; type ab; down; motion 40,-3; up; repeat 3 frame; close", nullptr);
    coInjector::Result result;
    // Focus, key down, key up, text, down, motion, up, three frames, close.
    EXPECT_EQ(Run(injector, result), 11);
    EXPECT_EQ(result, coInjector::Result::Done);
    using Kind = plInjectedInput::Kind;
    const std::vector<std::pair<Kind, bool>> expected = {
        {Kind::Focus, false},       {Kind::Key, true},         {Kind::Key, false},
        {Kind::Text, false},        {Kind::MouseButton, true}, {Kind::MouseMotion, false},
        {Kind::MouseButton, false}, {Kind::Close, false}};
    ASSERT_EQ(host.GetInjectedInput().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(host.GetInjectedInput()[i].kind, expected[i].first) << i;
        EXPECT_EQ(host.GetInjectedInput()[i].down, expected[i].second) << i;
    }
    // Escape arrives as scan code 0x01, and "type ab" arrives as one text input holding both
    // letters.
    EXPECT_EQ(host.GetInjectedInput()[1].scanCode, 0x01);
    EXPECT_EQ(host.GetInjectedInput()[3].text, "ab");
    EXPECT_EQ(std::pair(host.GetInjectedInput()[5].dx, host.GetInjectedInput()[5].dy), std::pair(40, -3));
}

TEST_F(coInjectorTest, FailedStepsStopTheScriptAndSayWhy) {
    struct Case {
        const char* script;
        const char* failure;
    };
    // Each failure text quotes the step. A mode wait also names the mode that stayed current,
    // which is -1 here.
    const Case cases[] = {
        {"wait mode 6 0", "\"wait mode 6 0\": mode -1 stayed"},
        {"wait ride-end 0", "\"wait ride-end 0\": mode -1"},
        {"shot out.png", "\"shot out.png\": the picture was not written"},
    };
    for (const Case& c : cases) {
        // A step after a ";" is named as written, without the blank that follows the ";".
        coInjector injector(std::string("frame; ") + c.script + " ; close",
                            [](const std::string&) { return false; });
        coInjector::Result result;
        Run(injector, result);
        EXPECT_EQ(result, coInjector::Result::Failed) << c.script;
        EXPECT_EQ(injector.GetFailure(), c.failure);
        // Once a script has failed, every further Step keeps answering Failed.
        EXPECT_EQ(injector.Step(), coInjector::Result::Failed);
    }
    EXPECT_EQ(coInjector::FindWidget("Main Menu/Exit"), nullptr);
}

// Waits and time-outs count the application's time, so that a run whose clock moves by a fixed step a
// frame waits the same frames however long each frame takes on the machine.
TEST_F(coInjectorTest, WaitsLastTheApplicationsTimeNotTheMachines) {
    // Started so that the application's time reads the test source, which time.Advance moves by a
    // quarter second after each Running Step.
    appInitTime();
    coInjector::Result result = coInjector::Result::Running;
    // For "wait 1", the focus frame comes first, then four frames of 0.25 s, then the close frame,
    // giving 6. For "wait mode 6 0.5", the focus frame and one frame at 0.25 s run, and the step
    // fails once 0.5 s have passed.
    for (const auto& [script, frames, ending] :
         // The focus's frame, four frames of a quarter second, the close's frame.
         {std::tuple("wait 1; close", 1 + 4 + 1, coInjector::Result::Done),
          std::tuple("wait mode 6 0.5", 2, coInjector::Result::Failed)}) {
        coInjector injector(script, nullptr);
        int played = 0;
        for (; (result = injector.Step()) == coInjector::Result::Running && played < 100; ++played)
            time.Advance(0.25);
        EXPECT_EQ(played, frames) << script;
        EXPECT_EQ(result, ending) << script;
    }
}

// A mode of the table with nothing of its own to do.
struct IdleMode : coMode {
    void Think() override {}
    void Enter() override {}
    void Exit() override {}
};

TEST_F(coInjectorTest, AModeIsWaitedForUntilItWasEntered) {
    IdleMode builder;
    // The builder's mode id is given an idle mode that is pushed but not yet entered. The wait
    // fails until coModeManagerUpdate enters the mode.
    coSetMode(coModeIdBuilder, &builder);
    coModePush(&builder);
    coInjector::Result result;
    coInjector pushed("wait mode 6 0", nullptr);
    Run(pushed, result);
    EXPECT_EQ(result, coInjector::Result::Failed) << "pushed, not yet entered";
    coModeManagerUpdate();
    coInjector entered("wait mode 6 0", nullptr);
    Run(entered, result);
    EXPECT_EQ(result, coInjector::Result::Done);
    // The stack is emptied and the mode slot cleared so that later tests start with no builder
    // mode.
    coModeStackClear();
    coSetMode(coModeIdBuilder, nullptr);
}

} // namespace
