// The settings demo's one job: open the popup once the bootstrap has the profile, so the popup shows it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class FieldList;
}

namespace game {
class pupSetting;
}  // namespace game

namespace dev {

class SettingsDemoController : public engine::Component {
public:
    engine::Ref<game::pupSetting> popup;

    // Before the first frame; the scene lists it after the GameController, whose Start loads the profile.
    void Start() override;

    static void DescribeFields(engine::FieldList<SettingsDemoController>& fields);
};

}  // namespace dev
