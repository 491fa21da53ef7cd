// A page-turning panel with the level selection's slide and a progress bar, but no tiles.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/PageSlide.h"

namespace engine {
class Button;
class GameObject;
class Slider;
template <typename T>
class FieldList;
}  // namespace engine

namespace game {

class cSelectLevel : public engine::Component {
public:
    // The menu panel shown again on close (may be unset).
    engine::Ref<engine::GameObject> MainMenu;
    // Its previous and next buttons, bound in the scene (to OnPre and OnNext).
    engine::Ref<engine::Button> btnPre, btnNext;
    // The sliding container.
    engine::Ref<engine::GameObject> levels;
    engine::Ref<engine::Slider> levelsProcess;

    // OnPre, OnNext and OnClose are invokable by name, for the scene's buttons.
    cSelectLevel();
    static void DescribeFields(engine::FieldList<cSelectLevel>& fields);

    // Sets the slide to its values (−2000, 0, 2000, 0.5 s).
    void Start() override;

    void OnPreNext(bool isNext);
    // The bar to 0 below ten cleared levels and to 1 from ten on, over a second.
    void SetLevelProcess(int32_t levelCleared);
    // Refills the page: the bar back to 0 over a second.
    void LoadLevelsInfo();
    void OnClose();

    // SetLevelProcess's target.
    [[nodiscard]] static float ProgressFor(int32_t levelCleared);

private:
    void MoveBar(float to);

    PageSlide slide;
};

}  // namespace game
