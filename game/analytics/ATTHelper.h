// The tracking-authorisation step: an iOS build asks for it here; this build only keeps its timing (one frame).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {
template <typename T>
class FieldList;
}

namespace game {

class ATTHelper : public engine::Component {
public:
    // Run the step when the object is created.
    bool checkAtAwake = false;

    static void DescribeFields(engine::FieldList<ATTHelper>& fields);

    void Awake() override;
    // Waits one frame and ends; on this platform it requests nothing.
    engine::Routine DOCheckATT();
};

}  // namespace game
