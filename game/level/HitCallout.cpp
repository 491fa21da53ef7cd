// Naming each counted hit beside the counter.
#include "game/level/HitCallout.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "game/world/CollisionCar.h"
#include "game/world/HitKinds.h"
#include "sdk/localization/Localization.h"

namespace game {

// Writes the name of each reported hit into the label, shows the badge and hides it again after
// `seconds`. The subscription lasts from OnEnable to OnDisable.
HitCallout::HitCallout() { RegisterInvokable("Hide", [this] { Hide(); }); }

void HitCallout::DescribeFields(engine::FieldList<HitCallout>& f) {
    f.Field("label", &HitCallout::label).Field("badge", &HitCallout::badge).Field("seconds", &HitCallout::seconds)
        .Field("hudScaler", &HitCallout::hudScaler);
}

void HitCallout::OnEnable() {
    listening = engine::Subscription(CollisionCar::Hit, [this](const CarHit& hit) {
        engine::Text* text = label.Get();
        if (!text) return;
        text->text = sdk::Localization::Instance().Format("hits.callout", {HitKinds::Name(hit.what)});
        engine::CanvasScaler* own = GetGameObject().GetComponent<engine::CanvasScaler>();
        // Copied at each hit, so a change made to the other scaler after OnEnable is still
        // followed.
        if (own && hudScaler) own->matchWidthOrHeight = hudScaler->matchWidthOrHeight;
        if (badge) badge->SetActive(true);
        // A new hit restarts the wait: with 1.5 seconds, hits at 0 and 1.0 hide the badge at 2.5.
        CancelInvoke("Hide");
        Invoke("Hide", seconds);
    });
}

void HitCallout::OnDisable() { listening = {}; }

void HitCallout::Hide() {
    if (badge) badge->SetActive(false);
}

}  // namespace game
