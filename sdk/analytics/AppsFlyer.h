// The attribution SDK as the game calls it: an event by name with text values, from any thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace sdk {

class AppsFlyer {
public:
    // Key/value pairs in the order given.
    using Values = std::vector<std::pair<std::string, std::string>>;
    static void SendEvent(const std::string& name, const Values& values);
};

}  // namespace sdk
