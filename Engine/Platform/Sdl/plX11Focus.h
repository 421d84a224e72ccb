#pragma once

struct SDL_Window;

// True when the window is on an X display whose keyboard focus is held by no window in particular
// (PointerRoot, where keys go to the window under the pointer, or None); false off X.
bool plX11FocusIsFree(SDL_Window* window);
