// What the level selection tells the garage: that it is no longer the panel in front. The garage controller
// provides it through engine::Link while it is the garage, so this module does not depend on the garage.
#pragma once

namespace game {

class SelectLevelGarageLink {
public:
    virtual ~SelectLevelGarageLink() = default;
    // The garage's isSelectLevel flag.
    virtual void SetSelectLevel(bool isSelectLevel) = 0;
};

}  // namespace game
