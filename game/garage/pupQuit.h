// The small popup the back key opens in the garage when nothing else is open: quit the game, or stay.
#pragma once

#include "game/core/PopupBase.h"

namespace game {

class pupQuit : public PopupBase {
public:
    // OnQuit, OnClose and Show are invokable by name, for the popup's buttons and the back key.
    pupQuit();

    // Ends the program after this frame.
    void OnQuit();
    void OnClose();
};

}  // namespace game
