/*
 * Asks the X server, through an SDL window's display, whether any particular window holds the
 * keyboard focus.
 */
#include "Engine/Platform/Sdl/plX11Focus.h"

#include <SDL.h>
#include <SDL_syswm.h>

bool plX11FocusIsFree(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo requires the version filled in beforehand.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    Window focus = None;
    int revertTo = 0;
    XGetInputFocus(info.info.x11.display, &focus, &revertTo);
    return focus == PointerRoot || focus == None;
}
