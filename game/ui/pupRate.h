// The rating popup, offered once in the game's life by the results popup after level LocalConfig::levelRate:
// its rate button asks the store's in-app review and falls back to the game's store page; either button goes
// back to the results popup.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "game/core/PopupBase.h"

namespace engine {
class GameObject;
template <typename T>
class FieldList;
}  // namespace engine

namespace game {

class pupRate : public PopupBase {
public:
    // The results popup, shown again when this one closes.
    engine::Ref<engine::GameObject> Complete;

    // OnClickRate and OnClickIgnore are invokable by name, for the scene's buttons.
    pupRate();
    static void DescribeFields(engine::FieldList<pupRate>& fields);

    // The first time it opens: marks the profile's showRate and saves, whatever the player then taps.
    void Start() override;

    // Skips the next app-open ad once (the player comes back from the store), starts the review and goes back
    // to the results popup; a review that cannot be shown opens the store page.
    void OnClickRate();
    void OnClickIgnore();

    // Asks the in-app review service for a flow and launches it. `onDone` gets whether the flow was shown; it
    // runs later, from the service's completions on the main thread, and may outlive this popup, so it touches
    // only the log and the link opener.
    static void RequestReview(std::function<void(bool)> onDone);

private:
    void BackToComplete();
};

}  // namespace game
