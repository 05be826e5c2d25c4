// The time of day.
#pragma once

namespace pixmora {

// Seconds since midnight with hundredths, in single precision; falls back
// to 0 at midnight.
float seconds_since_midnight();

} // namespace pixmora
