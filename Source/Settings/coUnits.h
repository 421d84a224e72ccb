#pragma once

// The simulation's metres and metres per second in the units the player chose (bool preference
// "metric units"): feet and miles per hour, or metres and kilometres per hour.
float coToDisplayLength(float metres);
// The same in the units of that choice, whatever the preference says now.
float coToDisplayLength(float metres, bool metric);
float coToDisplaySpeed(float metresPerSecond);
