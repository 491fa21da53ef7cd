// For the life of a test: the game's settings file is loaded and the device records the links it is asked to
// open instead of opening them. MenusWorld adds it to the sound player's world, with the interface's components.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Device.h"
#include "engine/core/Settings.h"
#include "engine/render/RenderModule.h"
#include "game/ui/UiComponents.h"
#include "tests/game/audio/AudioWorld.h"

namespace game::test {

class RecordedLinks {
public:
    RecordedLinks() : before(engine::Device::OpenedLinks().size()) {
        engine::Device::SetRecordLinks(true);
        EXPECT_TRUE(engine::Settings::Load(std::string(VELMORA_TEST_DATA_DIR) + "/Settings.json"));
    }
    ~RecordedLinks() {
        engine::Device::SetRecordLinks(false);
        engine::Settings::Clear();
    }
    RecordedLinks(const RecordedLinks&) = delete;
    RecordedLinks& operator=(const RecordedLinks&) = delete;

    // The links opened since it was made.
    [[nodiscard]] std::vector<std::string> Opened() const {
        const auto& all = engine::Device::OpenedLinks();
        return {all.begin() + static_cast<long>(before), all.end()};
    }

private:
    size_t before;
};

class MenusWorld : public AudioWorld {
protected:
    void SetUp() override {
        AudioWorld::SetUp();
        engine::RenderModule::Register();  // the popups' pictures
        UiComponents::Register();
        links = std::make_unique<RecordedLinks>();
    }
    void TearDown() override {
        links.reset();
        AudioWorld::TearDown();
    }
    [[nodiscard]] std::vector<std::string> Opened() const { return links->Opened(); }

    std::unique_ptr<RecordedLinks> links;
};

}  // namespace game::test
