// The time of day as the program reads it: the host's clock in hundredths
// of a second.

#include "platform/clock.h"

#include "platform/host.h"

#include <cmath>

namespace pixmora {

namespace {
constexpr double kSecondsPerDay = 86400.0;
}

float seconds_since_midnight() {
    host::poll(host::PollSource::Clock);
    double now_s = host::time_of_day_s();
    if (now_s < 0.0 || now_s >= kSecondsPerDay) {
        now_s = std::fmod(std::fmod(now_s, kSecondsPerDay) + kSecondsPerDay, kSecondsPerDay);
    }
    // Truncated, not rounded, so that the reading never runs ahead of the
    // clock and 23:59:59.999 does not show as the next day's 86400.
    return static_cast<float>(std::floor(now_s * 100.0) / 100.0);
}

double seconds_since(double start_s) {
    double elapsed_s = static_cast<double>(seconds_since_midnight()) - start_s;
    if (elapsed_s < 0.0) {
        elapsed_s += kSecondsPerDay;
    }
    return elapsed_s;
}

void spin_for(double seconds) {
    const double start_s = seconds_since_midnight();
    while (seconds_since(start_s) < seconds) {
    }
}

} // namespace pixmora
