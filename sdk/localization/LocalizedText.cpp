// The localised label's refresh.
#include "sdk/localization/LocalizedText.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "sdk/localization/Localization.h"

namespace sdk {

// Keeps a label in step with the current language. Enabling subscribes to LanguageChanged and
// writes the text at once, which also picks up changes missed while disabled; disabling drops the
// subscription.
void LocalizedText::DescribeFields(engine::FieldList<LocalizedText>& fields) { fields.Field("key", &LocalizedText::key); }

void LocalizedText::OnEnable() {
    languageChanged = engine::Subscription(Localization::LanguageChanged, [this] { Refresh(); });
    Refresh();
}

void LocalizedText::OnDisable() { languageChanged.Reset(); }

void LocalizedText::Refresh() {
    engine::Text* label = GetGameObject().GetComponent<engine::Text>();
    if (!label) {
        engine::Log::Error("LocalizedText on " + GetGameObject().name + " has no Text to write \"" + key + "\" into");
        return;
    }
    std::string value = Localization::Instance().Text(key);
    // An equal text is not assigned, so a repeated refresh leaves the label untouched.
    if (label->text != value) label->text = std::move(value);
}

}  // namespace sdk
