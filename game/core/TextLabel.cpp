// Scene-file fields of the text holder.
#include "game/core/TextLabel.h"

#include "engine/core/ComponentRegistry.h"

namespace game {

void TextLabel::DescribeFields(engine::FieldList<TextLabel>& fields) {
    fields.Field("text", &TextLabel::text);
}

}  // namespace game
