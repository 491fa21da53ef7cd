// The whole --help text: the flags, the scenes a run may start in and the input-script format.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

class CommandLine;

// `sceneNames` as the scene registry lists them, so the help never names a scene a run cannot start in.
// "SplashScene, GarageScene, ...": the scene names as the help and the unknown-scene refusal list them.
[[nodiscard]] std::string SceneList(const std::vector<std::string>& sceneNames);

[[nodiscard]] std::string HelpText(std::string_view program, const CommandLine& flags, const std::vector<std::string>& sceneNames);

}  // namespace app
