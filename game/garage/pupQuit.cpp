// Quitting from the garage.
#include "game/garage/pupQuit.h"

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "game/garage/GarageCalls.h"

namespace game {

// Binds the popup's handlers to names and plays a click for either choice: quitting logs and asks
// the device to end the program, staying only hides the popup.
pupQuit::pupQuit() {
    RegisterInvokable("OnQuit", [this] { OnQuit(); });
    RegisterInvokable("OnClose", [this] { OnClose(); });
    RegisterInvokable("Show", [this] { Show(); });
}

void pupQuit::OnQuit() {
    GarageCalls::Click();
    engine::Log::Info("garage: the player quits the game");
    engine::Device::RequestQuit();
}

void pupQuit::OnClose() {
    GarageCalls::Click();
    Hide();
}

}  // namespace game
