// The claim popup: says which kind of item a rewarded ad just granted; next starts the garage afresh, close goes
// back to the main panel.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/ads/ADTYPE.h"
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

class pupClaim : public PopupBase {
public:
    engine::Ref<engine::GameObject> MainMenu;
    engine::Ref<engine::GameObject> Loading;
    engine::Ref<engine::Text> txtDescription;
    std::shared_ptr<PlayerModel> _player;
    std::unique_ptr<LogController> _log;

    // OnNext and OnClose are invokable by name, for the popup's buttons.
    pupClaim();
    ~pupClaim() override;
    static void DescribeFields(engine::FieldList<pupClaim>& fields);

    void Start() override;

    // The success message of the granted kind; empty for any other value.
    void SetTxtClaim(ADTYPE type);
    // Reloads the active scene, so the garage starts afresh.
    void OnNext();
    // Back to the main panel.
    void OnClose();

    // "PURCHASE CAR SUCCESS!", "PURCHASE COLOR SUCCESS!", "PURCHASE VOLANT SUCCESS!", in the player's language.
    [[nodiscard]] static std::string purchaseCar();
    [[nodiscard]] static std::string purchaseColor();
    [[nodiscard]] static std::string purchaseSteering();
};

}  // namespace game
