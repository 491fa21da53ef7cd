// How the level world recognises the car: by the "Player" tag alone, and how it asks the open level.
#pragma once

#include <string_view>

#include "engine/core/Link.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/world/WorldLevelLink.h"

namespace game {

inline constexpr std::string_view kPlayerTag = "Player";

// A contact: the other party's body object carries the tag.
[[nodiscard]] inline bool IsPlayer(const engine::Collision& collision) {
    return collision.gameObject && collision.gameObject->CompareTag(kPlayerTag);
}
// A trigger crossing: the entering collider's own object carries the tag.
[[nodiscard]] inline bool IsPlayer(const engine::Collider& collider) {
    return collider.GetGameObject().CompareTag(kPlayerTag);
}

// The open level, or null when none runs (a dev scene, a test without one).
[[nodiscard]] inline WorldLevelLink* OpenLevel() { return engine::Link<WorldLevelLink>::Get(); }

// A level is running and its shield is down: hits and hazards count.
[[nodiscard]] inline WorldLevelLink* UnshieldedLevel() {
    WorldLevelLink* level = OpenLevel();
    return level && !level->IsShielded() ? level : nullptr;
}

}  // namespace game
