// Seeded answers of one simulated ad format.
#include "sdk/ads/FormatSimulator.h"

namespace sdk::ads {
namespace {

// splitmix64: small, fast and the same on every standard library, unlike the library's distributions.
std::uint64_t Next(std::uint64_t& state) {
    // Only this fixed step changes the state; the lines below mix a copy of it. Unsigned
    // arithmetic wraps, as the algorithm needs.
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t Fnv1a(std::string_view text) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (char c : text) {
        // Without the cast, a byte above 127 would sign-extend where char is signed and change the
        // hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

}  // namespace

AdError MakeAdError(int code) {
    switch (code) {
        case kAdMobNoFill: return {code, "No fill."};
        case kAdMobMediationNoFill: return {code, "Mediation no fill."};
        case kIronSourceNoFill: return {code, "No ads to show"};
        default: return {code, "Simulated failure " + std::to_string(code)};
    }
}

FormatSimulator::FormatSimulator(const AdFormatSimulation& formatSettings, std::uint64_t seed, std::string_view stream,
                                 int networkNoFillCode)
    : settings(formatSettings), noFillCode(networkNoFillCode), state(seed ^ Fnv1a(stream)) {}

// Keeps the top 53 bits, a double's precision, so the largest result is 1 - 2^-53 and never 1.
double FormatSimulator::Draw() { return static_cast<double>(Next(state) >> 11) * 0x1.0p-53; }

std::optional<AdError> FormatSimulator::NextLoad() {
    if (!settings.fill) return MakeAdError(noFillCode);
    // A rate of 0 returns without drawing; a rate of 1 always fails, as Draw stays below 1.
    if (settings.loadFailureRate <= 0.0 || Draw() >= settings.loadFailureRate) return std::nullopt;
    if (settings.loadFailureCodes.empty()) return MakeAdError(noFillCode);
    // A second draw picks the code: 7 with three codes gives index 1.
    const auto index = static_cast<size_t>(Next(state) % settings.loadFailureCodes.size());
    return MakeAdError(settings.loadFailureCodes[index]);
}

// Shares its state with NextLoad, so a replay needs the same order of loads and shows.
std::optional<AdError> FormatSimulator::NextShow() {
    if (settings.showFailureRate <= 0.0 || Draw() >= settings.showFailureRate) return std::nullopt;
    return MakeAdError(settings.showFailureCode);
}

}  // namespace sdk::ads
