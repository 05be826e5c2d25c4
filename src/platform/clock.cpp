// The time of day as the program reads it: the host's clock in hundredths
// of a second.

#include "platform/clock.h"

#include "platform/host.h"

#include <cmath>

namespace pixmora {

namespace {

constexpr double kSecondsPerDay = 86400.0;

// The seconds from start_s to now_s, both times of day, past midnight.
double elapsed_s(double start_s, double now_s) {
    const double elapsed = now_s - start_s;
    return elapsed < 0.0 ? elapsed + kSecondsPerDay : elapsed;
}

} // namespace

double precise_seconds_since_midnight() {
    host::poll(host::PollSource::Clock);
    const double now_s = host::time_of_day_s();
    if (now_s < 0.0 || now_s >= kSecondsPerDay) {
        return std::fmod(std::fmod(now_s, kSecondsPerDay) + kSecondsPerDay, kSecondsPerDay);
    }
    return now_s;
}

double precise_seconds_since(double start_s) {
    return elapsed_s(start_s, precise_seconds_since_midnight());
}

float seconds_since_midnight() {
    // Truncated, not rounded, so that the reading never runs ahead of the
    // clock and 23:59:59.999 does not show as the next day's 86400.
    return static_cast<float>(std::floor(precise_seconds_since_midnight() * 100.0) / 100.0);
}

double seconds_since(double start_s) {
    return elapsed_s(start_s, static_cast<double>(seconds_since_midnight()));
}

void spin_for(double seconds) {
    const double start_s = seconds_since_midnight();
    while (seconds_since(start_s) < seconds) {
    }
}

} // namespace pixmora
