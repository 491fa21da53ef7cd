// Checks every text a scene shows now: the table's text in the current language where a LocalizedText names a
// key, every glyph found (Japanese from the CJK face), and inside its box (after best fit).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/localization/Localization.h"
#include "sdk/localization/LocalizedText.h"

namespace sdk::test {

inline std::string PathOf(const engine::GameObject& object) {
    std::string path = object.name;
    for (const engine::Transform* at = object.GetTransform().GetParent(); at; at = at->GetParent()) {
        path = at->GetGameObject().name + "/" + path;
    }
    return path;
}

// Returns how many texts were checked; `moment` names the step in failures.
inline int ExpectShownTextsFit(const engine::Scene& scene, const std::string& moment) {
    SCOPED_TRACE(moment + " in " + Localization::Instance().CurrentLanguage());
    int checked = 0;
    for (engine::Text* text : scene.FindObjectsOfType<engine::Text>()) {
        const std::string where = PathOf(text->GetGameObject()) + " \"" + text->text + "\"";
        const engine::TextLayout& layout = text->GetLayout();
        const glm::vec2 box = text->GetRectTransform()->GetSize();
        EXPECT_EQ(layout.missingGlyphs, 0) << where;
        EXPECT_TRUE(layout.Fits(box)) << where << " at size " << layout.fontSize << " needs " << layout.GetExtent().x
                                      << " x " << layout.GetExtent().y << " in " << box.x << " x " << box.y;
        if (const auto* localized = text->GetGameObject().GetComponent<LocalizedText>()) {
            EXPECT_EQ(text->text, Localization::Instance().Text(localized->key)) << where;
        }
        ++checked;
    }
    return checked;
}

// For a fixture that switches languages: the default language before and after its test.
class ScopedLanguage {
public:
    ScopedLanguage() { Localization::Instance().Reset(); }
    ~ScopedLanguage() { Localization::Instance().Reset(); }
    ScopedLanguage(const ScopedLanguage&) = delete;
    ScopedLanguage& operator=(const ScopedLanguage&) = delete;
};

}  // namespace sdk::test
