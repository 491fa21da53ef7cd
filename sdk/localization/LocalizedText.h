// Shows a table text in the object's Text, in the current language: written when the component is enabled and
// again whenever the language changes.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
template <typename T>
class FieldList;
}  // namespace engine

namespace sdk {

class LocalizedText : public engine::Component {
public:
    // The table key, "level.paused".
    std::string key;

    static void DescribeFields(engine::FieldList<LocalizedText>& fields);

    void OnEnable() override;
    void OnDisable() override;
    // Writes the key's current text into the object's Text (one error line when the object has none).
    void Refresh();

private:
    engine::Subscription languageChanged;
};

}  // namespace sdk
