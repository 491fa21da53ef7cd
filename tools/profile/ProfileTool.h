// The commands of velmora-profile, separate from main() so tests can run them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tools {

class ProfileTool {
public:
    // velmora-profile [--data-dir DIR] show | export [FILE] | import FILE | decode FILE
    // Output goes to `out`; a failure is one line on `err`. Returns the exit status: 0, 1 on failure, 2 on
    // wrong usage.
    static int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);
};

}  // namespace tools
