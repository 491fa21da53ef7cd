// Text forms of the .NET date type.
#include "engine/nrbf/Value.h"

#include <cstdio>

namespace engine::nrbf {
namespace {

// Civil date from days since 1970-01-01 (Howard Hinnant's algorithm).
void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day) {
    // The shift counts days from 0000-03-01, so a year starts in March and a leap day falls at its
    // end. Day 0 becomes 719468: era 4, day 135080 of it, year 369, day 306, mp 10, which gives
    // 1970-01-01.
    days += 719468;
    // Integer division truncates towards zero, so the subtraction makes negative days round down
    // to the era that holds them.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = unsigned(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = int64_t(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

}  // namespace

std::string DateTime::ToString() const {
    const int64_t sinceEpoch = ticks - UnixEpochTicks;
    int64_t seconds = sinceEpoch / TicksPerSecond;
    int64_t fraction = sinceEpoch % TicksPerSecond;
    // Ticks before 1970 leave negative remainders; borrowing from the next larger unit keeps both
    // time fields in range. One tick before the epoch becomes fraction 9999999 of second 86399 on
    // day -1: 1969-12-31T23:59:59.9999999.
    if (fraction < 0) {
        fraction += TicksPerSecond;
        --seconds;
    }
    int64_t days = seconds / 86400;
    int64_t secondOfDay = seconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(days, year, month, day);
    char text[64];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%07lld%s", (long long)year, month, day,
                  (long long)(secondOfDay / 3600), (long long)(secondOfDay / 60 % 60), (long long)(secondOfDay % 60),
                  (long long)fraction, kind == DateTimeKind::Utc ? "Z" : "");
    return text;
}

const char* DateTime::KindName(DateTimeKind kind) {
    switch (kind) {
        case DateTimeKind::Unspecified:
            return "Unspecified";
        case DateTimeKind::Utc:
            return "Utc";
        case DateTimeKind::Local:
            return "Local";
        case DateTimeKind::LocalAmbiguousDst:
            return "LocalAmbiguousDst";
    }
    // FromRaw yields only 0 to 3; a kind cast from a larger number ends here.
    return "unknown";
}

}  // namespace engine::nrbf
