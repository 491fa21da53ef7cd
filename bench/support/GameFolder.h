// What a benchmark of a real game scene sets up before its engine loads one: a private user data folder (named
// for the benchmark and the process) with a fresh store, the data root, the render and interface components and
// the screen size. The folder and its store go when the object does.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "engine/core/Device.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Resources.h"
#include "engine/core/UserData.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/UiRegistration.h"

namespace bench {

class GameFolder {
public:
    GameFolder(const std::string& name, const std::filesystem::path& dataRoot, int width, int height)
        : folder(std::filesystem::temp_directory_path() / ("velmora-bench-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder);
        engine::UserData::SetDirectory(folder);
        engine::KeyValueStore::ResetDefault();
        engine::Resources::SetDataRoot(dataRoot);
        engine::RenderModule::Register();
        engine::RegisterUiComponents();
        engine::Device::SetScreen(width, height, 96.0f);
    }
    ~GameFolder() {
        engine::KeyValueStore::ResetDefault();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

private:
    std::filesystem::path folder;
};

}  // namespace bench
