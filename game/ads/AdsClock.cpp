// Local time from UTC and the zone's offset.
#include "game/ads/AdsClock.h"

#include <ctime>

namespace game {

AdsClock::TimePoint AdsClock::LocalNow() const {
    const TimePoint utc = UtcNow();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(utc);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return utc;
    return utc + std::chrono::seconds(local.tm_gmtoff);
}

double SecondsBetween(AdsClock::TimePoint from, AdsClock::TimePoint to) {
    return std::chrono::duration<double>(to - from).count();
}

}  // namespace game
