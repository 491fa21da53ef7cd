// One on-screen pedal or button: pressing raises its input toward 1, releasing lets it fall back to 0. Its
// picture shows how far it is pressed: darker and a little smaller as the input rises.
#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class UiImage;
}

namespace game {

class Valtro_Settings;

class Valtro_UIController : public engine::Component,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler {
public:
    std::shared_ptr<Valtro_Settings> ValtroSettingsInstance;
    float input = 0.0f;  // 0..1
    bool pressing = false;

    [[nodiscard]] Valtro_Settings& ValtroSettings();
    void OnPress(bool isPressing) { pressing = isPressing; }

    // Input step: a finger goes down on the pedal / lifts (wherever it is then).
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    // Creation: takes its picture and its resting size.
    void Awake() override;
    // Every frame: the input rises at twice the settings' sensitivity while pressed, else falls at the gravity;
    // the picture follows it.
    void Update() override;
    // Disabled: released and back to 0 at once.
    void OnDisable() override;

    static void DescribeFields(engine::FieldList<Valtro_UIController>& fields);

private:
    void ShowTravel();

    engine::Ref<engine::UiImage> picture;
    glm::vec3 restingScale{1.0f};
    float shownInput = 0.0f;  // the input the picture shows
};

}  // namespace game
