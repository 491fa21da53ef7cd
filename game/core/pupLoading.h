// The loading popup: animates "Loading" with dots and, in SplashScene, moves on to GarageScene after its minimum
// time; meanwhile it gives the start-game ad its first chance to show.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "game/core/PopupBase.h"

namespace engine {
template <typename T>
class FieldList;
class Text;
}  // namespace engine

namespace game {

class pupLoading : public PopupBase {
public:
    bool loaded = false;
    float timeLoad = 3.0f;
    bool timerLoad = true;
    float currentTime = 0.0f;
    int32_t numerChangeText = 0;
    float tempTime = 0.0f;
    std::string txt = "Loading";
    float timeChangeTxtLoading = 0.5f;
    engine::Ref<engine::Text> txtLoading;
    float targetLoad = 0.0f;

    static void DescribeFields(engine::FieldList<pupLoading>& fields);

    // Takes txt from the localisation tables ("loading.text") and shows it; shows the first network's banner
    // while the popup is up, when the ad controller exists.
    void OnShown() override;
    void OnHidden() override;
    // The timing (splash move, start-game ad), then the label.
    void Update() override;

    void ChangeTxtLoading(const std::string& value);
};

}  // namespace game
