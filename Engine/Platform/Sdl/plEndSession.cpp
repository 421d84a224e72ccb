#include "Engine/Platform/Sdl/plEndSession.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <new>

namespace {

volatile std::sig_atomic_t g_signalled = 0;

// Shared between the program and the children it forks, so that either side sees what the other did:
// the child records itself before it looks for the signal, the handler the signal before it looks for
// the child.
struct ForkedBox {
    std::atomic<int> watching{0};
    std::atomic<int> signalled{0};
    std::atomic<pid_t> child{0};
};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free,
              "the signal handler reads these");

ForkedBox* g_forkedBox = nullptr;

void OnTerminationSignal(int signal) {
    if (g_signalled) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_signalled = 1;
    if (!g_forkedBox)
        return;
    g_forkedBox->signalled = 1;
    // The box's process has nothing to save: it ends at once.
    if (const pid_t child = g_forkedBox->child; g_forkedBox->watching && child > 0)
        kill(child, SIGKILL);
}

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

void OnForkedChild() {
    if (!g_forkedBox || !g_forkedBox->watching)
        return;
    // The box's process ends by a signal of its own as any process does.
    for (const int signal : kEndSignals)
        std::signal(signal, SIG_DFL);
    g_forkedBox->child = getpid();
    if (g_forkedBox->signalled)
        _exit(EXIT_FAILURE);
}

const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// Whether an X server answers at the display named; far cheaper than starting SDL's video to see.
bool XServerAnswers(const char* display) {
    Display* connection = XOpenDisplay(display);
    if (!connection)
        return false;
    XCloseDisplay(connection);
    return true;
}

// The driver SDL picks on its own, or empty when none starts.
std::string ChosenVideoDriver() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return std::string();
    const std::string driver = SDL_GetCurrentVideoDriver();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return driver;
}

} // namespace

void plCatchEndSessionSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Without the shared page a box's process is left to end with its box.
    if (void* shared =
            mmap(nullptr, sizeof(ForkedBox), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        shared != MAP_FAILED) {
        g_forkedBox = new (shared) ForkedBox;
        pthread_atfork(nullptr, nullptr, OnForkedChild);
    }
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : kEndSignals)
        sigaction(signal, &action, nullptr);
    // After a hang-up stderr may lead nowhere: a log line written there must not end the game first.
    std::signal(SIGPIPE, SIG_IGN);
}

plForkedBoxWatch::plForkedBoxWatch() {
    if (g_forkedBox)
        g_forkedBox->watching = 1;
}

plForkedBoxWatch::~plForkedBoxWatch() {
    if (!g_forkedBox)
        return;
    g_forkedBox->watching = 0;
    g_forkedBox->child = 0;
}

bool plEndSessionSignalled() {
    return g_signalled != 0;
}

std::string plDisplayProblem() {
    // A driver asked for by name is the user's choice, the dummy of headless runs among them.
    if (Variable("SDL_VIDEODRIVER"))
        return std::string();
    const char* x11 = Variable("DISPLAY");
    const char* wayland = Variable("WAYLAND_DISPLAY");
    if (!x11 && !wayland)
        return "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
    if (x11 && XServerAnswers(x11))
        return std::string();
    const std::string driver = ChosenVideoDriver();
    if (driver == "offscreen" || driver == "dummy" || driver.empty())
        return std::string("no display answers at ") + (x11 ? "DISPLAY=" : "WAYLAND_DISPLAY=") +
               (x11 ? x11 : wayland);
    return std::string();
}
