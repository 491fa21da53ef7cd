// The device clock the ad controller reads: UTC for the load timings of its debug lines, local time for the
// pacing of interstitials. Tests replace `utcNow` to step time exactly.
#pragma once

#include <chrono>
#include <functional>

namespace game {

struct AdsClock {
    using TimePoint = std::chrono::system_clock::time_point;

    std::function<TimePoint()> utcNow = [] { return std::chrono::system_clock::now(); };

    [[nodiscard]] TimePoint UtcNow() const { return utcNow(); }
    // The wall-clock reading of the device's time zone at this moment, as a time point: a change of zone or of
    // daylight saving moves it, as it moves the device's local clock.
    [[nodiscard]] TimePoint LocalNow() const;
};

// Seconds from `from` to `to`, with fractions.
[[nodiscard]] double SecondsBetween(AdsClock::TimePoint from, AdsClock::TimePoint to);

}  // namespace game
