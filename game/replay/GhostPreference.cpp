// The ghost preference in the key/value store.
#include "game/replay/GhostPreference.h"

#include "engine/core/KeyValueStore.h"

namespace game::replay {

engine::Event<bool> GhostPreference::Changed;

bool GhostPreference::Shown() { return engine::KeyValueStore::Default().GetInt(Key, 1) != 0; }

void GhostPreference::SetShown(bool shown) {
    (void)engine::KeyValueStore::Default().SetInt(Key, shown ? 1 : 0);
    Changed.Raise(shown);
}

}  // namespace game::replay
