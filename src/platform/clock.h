// The time of day.
#pragma once

namespace pixmora {

// Seconds since midnight with hundredths, in single precision; falls back
// to 0 at midnight.
float seconds_since_midnight();

// The seconds from start_s, an earlier reading of seconds_since_midnight,
// to now, in double precision. A reading below the start counts from the
// start of the next day, so a wait across midnight ends too.
double seconds_since(double start_s);

// Reads the clock again and again until the seconds have passed: a pause
// that leaves the keyboard and the mouse unread.
void spin_for(double seconds);

// The time of day in seconds at the clock's own precision, not cut to
// hundredths, read as seconds_since_midnight reads it: for timing what the
// program shows, as the frames of an animation.
double precise_seconds_since_midnight();
// The seconds from start_s, an earlier reading of it, to now; past
// midnight as seconds_since counts.
double precise_seconds_since(double start_s);

} // namespace pixmora
