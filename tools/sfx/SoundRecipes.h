// The game's sound effects and music, each made by a recipe from oscillators, noise and filters.
#pragma once

#include <span>

#include "tools/sfx/Sound.h"

namespace sfx {

struct SoundRecipe {
    // The file name under Sounds/, so the resource path is "Sounds/" + name.
    const char* name;
    // What the game plays it for.
    const char* purpose;
    Sound (*make)();
};

// Every sound the game uses, in a fixed order.
std::span<const SoundRecipe> AllSounds();

}  // namespace sfx
