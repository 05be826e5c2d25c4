/*
 * Keeps the second of day worked out for the last clock second, so further readings within it add
 * only their nanoseconds.
 */
#include "hosts/core/local_time.h"

#include <ctime>

namespace pixmora::core {

namespace {

struct LocalTime {
    std::time_t second = -1;
    double second_of_day = 0.0;
};

LocalTime g;

} // namespace

double local_time_of_day_s() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // Unequal rather than later, so a clock set back also refreshes the cache.
    if (ts.tv_sec != g.second) {
        std::tm local{};
        localtime_r(&ts.tv_sec, &local);
        g.second = ts.tv_sec;
        // 13:30:05 gives 46800 + 1800 + 5 = 48605.
        g.second_of_day = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    }
    return g.second_of_day + static_cast<double>(ts.tv_nsec) * 1e-9;
}

} // namespace pixmora::core
