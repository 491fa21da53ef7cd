// The paint of a showroom car: which colours it offers and the texture each puts on its body material. The
// material is the shared one the car's level model renders with, so the paint carries into the level.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/List.h"

namespace engine {
template <typename T>
class FieldList;
class GameObject;
class Material;
class Texture;
}  // namespace engine

namespace game {

class CarColor : public engine::Component {
public:
    // Entry k is the paint texture of colour id k + 1; an empty entry: the car does not offer that colour.
    std::vector<std::shared_ptr<engine::Texture>> lstTexture;
    // The body material SetCarColor(int) paints.
    std::shared_ptr<engine::Material> carMat;
    // Alternative body materials, by order - 1, for SetCarColor(int, int).
    std::vector<std::shared_ptr<engine::Material>> lstMat;
    // Parent of the body parts whose first material slot SetCarColor(int, int) replaces.
    engine::Ref<engine::GameObject> bodyMat;

    static void DescribeFields(engine::FieldList<CarColor>& fields);

    // Puts colour `_color`'s texture on carMat. An id the car does not offer is refused with a log line.
    void SetCarColor(int32_t _color);
    // Paints material `order` with colour `_color` and puts it in slot 0 of each body part's renderer.
    void SetCarColor(int32_t _color, int32_t order);
    // The colour ids that have a texture, ascending.
    [[nodiscard]] List<int32_t> GetListCarColor() const;

private:
    [[nodiscard]] std::shared_ptr<engine::Texture> TextureOf(int32_t _color) const;
};

}  // namespace game
