// One tile of the level selection: the level's number, whether it is cleared, current or locked, its stars and
// the two path arrows; an unlocked tile enters its level.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
class UiImage;
struct Sprite;
template <typename T>
class FieldList;
}  // namespace engine

namespace game {

struct PlayerModel;

// The tile's object has its Button; its children 1 and 2 are the arrow images, each with its circle image as
// first child.
class LevelItem : public engine::Component {
public:
    // Arrow colour of locked and cleared tiles.
    engine::Color cLockAndClear = engine::Color::White();
    // Arrow colour of the current tile, and the circles' colour.
    engine::Color cCurrent = engine::Color::White();
    engine::Ref<engine::Text> lvName;
    // Its children are the star images, in order.
    engine::Ref<engine::GameObject> stars;
    // The level shown, 1-based within the mode.
    int32_t Level = 0;
    engine::Ref<engine::UiImage> bgLevelItem;
    std::shared_ptr<engine::Sprite> imgLock, imgCurrent, imgClear;
    std::shared_ptr<engine::Sprite> imgStarYellow, imgStarGray;
    // Shown on a tile that cannot be entered (the popup's hint says that clearing a level opens the next).
    engine::Ref<engine::GameObject> lockMark;
    std::shared_ptr<PlayerModel> _player;
    // Levels of the modes before the profile's mode (0 in mode 1, the only one the game uses).
    int32_t baseLevel = 0;

    // IntoLevel is invokable by name, for the tile's button.
    LevelItem();
    static void DescribeFields(engine::FieldList<LevelItem>& fields);

    // Takes the profile and works out baseLevel.
    void OnEnable() override;

    // Shows level `lv` as the profile has it; needs a GameController (without one the tile is left as it is).
    void SetLevelData(int32_t lv);
    void SetColorArrow(const engine::Color& arrow, const engine::Color& circle);
    // The unlock flag of the profile's record of level lv + baseLevel.
    [[nodiscard]] bool CheckUnlockLevel(int32_t lv) const;
    void SetStars(int32_t star, bool starCurrentLevel);
    // Makes the level current and loads MainScene (the profile is not saved: GameController keeps it). A tile
    // that is locked is refused with one log line.
    void IntoLevel();

    // The sum of the level counts of the modes before `currentMode` (LocalConfig::numberLevel).
    [[nodiscard]] static int32_t BaseLevelFor(int32_t currentMode);

private:
    void TakeProfile();
};

}  // namespace game
