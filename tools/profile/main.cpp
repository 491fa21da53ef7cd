// velmora-profile: inspects and repairs stored profiles.
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "tools/profile/ProfileTool.h"

int main(int argc, char** argv) {
    // The game's settings name the store key (the application identifier); the log stays quiet unless it matters.
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Settings::Load(VELMORA_SETTINGS_FILE);
    return tools::ProfileTool::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
