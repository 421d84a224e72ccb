#pragma once

struct SDL_Window;
struct _XDisplay;

// When the X display goes away under the running game (the server ends or the connection breaks), the
// display library would end the process with exit(), running every static destructor in the middle of a
// frame. This makes it end the process at once instead, with a line on stderr, as a crash would.
void plEndProcessOnLostDisplay();

// While one stands, a lost connection to the window's X display ends nothing: IsLost() turns true, and
// whoever waits on the window (a box the game draws) gives up its wait and sends nothing more to the
// display. Every later call on that display does nothing, and once lost, no later loss of a connection
// ends the process through the display library. One at a time; off X it never reports a loss.
class plLostDisplayWatch {
  public:
    explicit plLostDisplayWatch(SDL_Window* window);
    ~plLostDisplayWatch();
    plLostDisplayWatch(const plLostDisplayWatch&) = delete;
    plLostDisplayWatch& operator=(const plLostDisplayWatch&) = delete;

    bool IsLost() const;

  private:
    int (*m_previous)(_XDisplay*) = nullptr;
    bool m_watching = false;
};

// True once a watched display was lost: windows on it are left as they are, since SDL would wait
// forever on the server to answer their closing.
bool plDisplayWasLost();
