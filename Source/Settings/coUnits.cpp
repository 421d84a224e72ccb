/*
 * Converts simulation metres and metres per second to display units, reading the metric-units
 * preference unless the caller passes the choice.
 */
#include "coUnits.h"

#include "coPrefs.h"

float coToDisplayLength(float metres) {
    return coToDisplayLength(metres, coPrefs::GetBool(coPrefMetricUnits));
}

float coToDisplayLength(float metres, bool metric) {
    return metric ? metres : metres * 3.28084f;
}

float coToDisplaySpeed(float metresPerSecond) {
    return metresPerSecond * (coPrefs::GetBool(coPrefMetricUnits) ? 3.6f : 2.236936f);
}
