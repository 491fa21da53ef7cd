// velmora-events: prints the analytics event log.
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tools/events/EventsTool.h"

// Keeps engine messages below errors quiet, passes on the arguments without the program name, and
// exits with the tool's result.
int main(int argc, char** argv) {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    return tools::EventsTool::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
