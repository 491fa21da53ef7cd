// Registers the advertising module's component types under the names scene files use.
#pragma once

#include <string>

namespace game {

class AdsComponents {
public:
    // "AdsController". Registers once per process.
    static void Register();
    // The command line's --ads FILE: the simulated networks' settings for this run, merged over the resource.
    // False with `error` set when the file does not exist.
    static bool UseSimulationFile(const std::string& file, std::string& error);
};

}  // namespace game
