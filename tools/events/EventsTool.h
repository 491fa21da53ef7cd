// The commands of velmora-events, separate from main() so tests can run them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tools {

class EventsTool {
public:
    // velmora-events [--data-dir DIR | --log FILE] [--event NAME]... [--sdk firebase|appsflyer|facebook]
    // Prints the event log as a table (time in UTC, SDK, event, parameters in order), only the named events
    // when --event is given. Lines that are not whole events are counted on `err`. Returns 0, 1 when the log
    // cannot be read, 2 on wrong usage.
    static int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
};

}  // namespace tools
