// Something that shows a line of text; the loading label writes to one.
#pragma once

#include <string_view>

namespace game {

class TextTarget {
public:
    virtual ~TextTarget() = default;
    virtual void SetText(std::string_view text) = 0;
};

}  // namespace game
