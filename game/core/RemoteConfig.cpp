// Scene-file fields of the remote configuration record: its stored fields, under their keys.
#include "game/core/RemoteConfig.h"

#include "engine/core/FieldCodec.h"
#include "game/core/ProfileFields.h"

namespace game {

void RemoteConfig::DescribeFields(engine::StructFieldList<RemoteConfig>& fields) {
    RecordFields<RemoteConfig>::Visit([&fields](const char* key, auto member) { fields.Field(key, member); });
}

}  // namespace game
