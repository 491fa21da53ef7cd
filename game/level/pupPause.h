// The pause popup: the score the attempt would get now, and resume, restart or the way home.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "game/core/PopupBase.h"

namespace engine {
template <typename T>
class FieldList;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class LogController;
struct PlayerModel;

class pupPause : public PopupBase {
public:
    pupPause();
    ~pupPause() override;

    engine::Ref<engine::GameObject> Loading;
    engine::Ref<engine::GameObject> Hint;  // the "show me" popup (pupHint)
    std::unique_ptr<LogController> _log;
    std::shared_ptr<PlayerModel> _player;
    int32_t excellence = 150;
    int32_t totalScore = 0;
    int32_t hitpoint = 0;
    engine::Ref<engine::Text> txtTotalScore, txtHitpoint;

    static void DescribeFields(engine::FieldList<pupPause>& fields);

    void Start() override;

    void Resume();
    // The hint in place of this popup: the way to the slot from where the car stands.
    void ShowMe();
    // Reloads the level, after an interstitial once the profile has finished StartInter levels.
    void Restart();
    // Back to the garage, after an interstitial once the profile has finished StartInter levels.
    void Home();

protected:
    // The score the attempt would get now.
    void OnShown() override;
    void OnHidden() override;
};

}  // namespace game
