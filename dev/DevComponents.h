// Registers the development scenes' component types under the names their scene files use.
#pragma once

namespace dev {

class DevComponents {
public:
    // "DriveTestController". Once per process.
    static void Register();
};

}  // namespace dev
