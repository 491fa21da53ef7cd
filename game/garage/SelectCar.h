// The garage's navigation panel: the coin balance, and the way to the main panel, the level selection, the
// settings, the shop, the about page and the maker's other games.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class FieldList;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class LogController;
struct PlayerModel;

class SelectCar : public engine::Component {
public:
    engine::Ref<engine::GameObject> MainMenu, SelectMode, Setting, Shop, AboutUs;
    engine::Ref<engine::Text> txtCoin;
    std::shared_ptr<PlayerModel> _player;
    std::unique_ptr<LogController> _log;

    // Every handler is invokable by name, for the scene's buttons.
    SelectCar();
    ~SelectCar() override;
    static void DescribeFields(engine::FieldList<SelectCar>& fields);

    void Start() override;
    // The balance is current each time the panel opens.
    void OnEnable() override;

    void SetCoinText();
    // Opens this panel in the main panel's place.
    void Open();
    void BackMainMenu();
    void OnSelectMode();
    void OnSetting();
    void OnShop();
    void OnAbout();
    // The maker's developer page; the panel stays.
    void OnMoreGame();

private:
    void SwitchTo(engine::GameObject* target);
};

}  // namespace game
