// A text holder for the loading label until the UI module's text widget takes its place; it keeps the text it
// is given (headless runs and tests read it).
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/core/TextTarget.h"

namespace engine {
template <typename T>
class FieldList;
}

namespace game {

class TextLabel : public engine::Component, public TextTarget {
public:
    std::string text;

    void SetText(std::string_view value) override { text = value; }

    static void DescribeFields(engine::FieldList<TextLabel>& fields);
};

}  // namespace game
