#pragma once
#include "Engine/App/Fs/fsLocator.h"

#include <string>

// A file as the player finds it, for the boxes and the log: a pak's entry inside its pak
// ("Track.def in /games/loopvane/Tracks/Wooden.pak"); a file of a search root inside the pak that reads of it
// look in, else in the root's directory that holds it (or its first); any other by its path.
std::string gfFileName(const fsLocator& file);

// The locator of the entry `entry` of the pak `pak`, which names the pak with it.
fsLocator gfPakEntryLocator(const fsLocator& pak, const fsLocator& entry);
