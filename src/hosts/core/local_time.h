// The time of day on the host's own clock, shared by the window and the
// web page's hosts.
#pragma once

namespace pixmora::core {

// Seconds since local midnight, with the clock's full precision; the local
// date is worked out once a second, not on every reading.
double local_time_of_day_s();

} // namespace pixmora::core
