// What the start-up asks of the analytics subsystem, which sits above the core: one plain event by name.
#pragma once

#include <string>

namespace game {

class AnalyticsLink {
public:
    virtual ~AnalyticsLink() = default;
    // LogController.RegularEvent(name) through a new analytics front.
    virtual void RegularEvent(const std::string& name) = 0;
};

}  // namespace game
