// The --help text, assembled from the flags, the scene registry and the input script's own format text.
#include "app/HelpText.h"

#include "app/CommandLine.h"
#include "engine/input/InputScript.h"

namespace app {

std::string SceneList(const std::vector<std::string>& sceneNames) {
    std::string list;
    for (const std::string& name : sceneNames) list += (list.empty() ? "" : ", ") + name;
    return list;
}

std::string HelpText(std::string_view program, const CommandLine& flags, const std::vector<std::string>& sceneNames) {
    std::string text = flags.HelpText(program);
    text += "\nscenes for --scene: " + SceneList(sceneNames) + "\n";
    text += "\ninput scripts for --script:\n";
    text += engine::InputScript::kFormat;
    return text;
}

}  // namespace app
