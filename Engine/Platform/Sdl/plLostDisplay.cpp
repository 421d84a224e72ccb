#include "Engine/Platform/Sdl/plLostDisplay.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool g_lost = false;

int EndProcess(Display*) {
    std::fputs("The connection to the display was lost: the game ends.\n", stderr);
    std::_Exit(EXIT_FAILURE);
}

// Called once for the display that broke; by returning, both leave the process to the watcher.
int NoteLoss(Display*) {
    g_lost = true;
    return 0;
}

void GoOn(Display*, void*) {}

} // namespace

void plEndProcessOnLostDisplay() {
    XSetIOErrorHandler(EndProcess);
}

plLostDisplayWatch::plLostDisplayWatch(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    g_lost = false;
    m_watching = true;
    m_previous = XSetIOErrorHandler(NoteLoss);
    // Xlib's last word after a loss is exit() unless the display has a handler of its own, which stays:
    // the display is not to be used again once lost.
    XSetIOErrorExitHandler(info.info.x11.display, GoOn, nullptr);
}

plLostDisplayWatch::~plLostDisplayWatch() {
    // After a loss SDL's other connections to the same server break too, whenever they are next used:
    // they end nothing either.
    if (m_watching && !g_lost)
        XSetIOErrorHandler(m_previous);
}

bool plLostDisplayWatch::IsLost() const {
    return m_watching && g_lost;
}

bool plDisplayWasLost() {
    return g_lost;
}
