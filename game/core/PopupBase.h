// The base of every popup: a scene object shown and hidden as a whole, which refreshes what it shows from the
// profile each time it opens.
#pragma once

#include "engine/core/Component.h"

namespace game {

class PopupBase : public engine::Component {
public:
    // Show and Hide are invokable by name on every popup, for the buttons that open and close it.
    PopupBase();

    // Activates the popup's object; OnShown runs from its activation (also when the scene activates it).
    void Show();
    void Hide();
    [[nodiscard]] bool IsShown() const;

    void OnEnable() final { OnShown(); }
    void OnDisable() final { OnHidden(); }

protected:
    // Every time the popup becomes active: re-read the profile and refresh the widgets.
    virtual void OnShown() {}
    // Every time it becomes inactive (hidden, or its scene closing).
    virtual void OnHidden() {}
};

}  // namespace game
