// Base of every visible interface element (UiImage, Text): a colour, whether touches hit it, and the quads it
// draws. Graphics draw and receive touches only under an active canvas.
#pragma once

#include <array>
#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Canvas;
class RectTransform;
class GlyphAtlas;
class Texture;

class Graphic : public Component {
public:
    Color color = Color::White();
    // Touches stop at this graphic (even a fully transparent one) when true.
    bool raycastTarget = true;

    // Adds the RectTransform the graphic is laid out by, when the object has none.
    void Awake() override;

    [[nodiscard]] RectTransform* GetRectTransform() const;
    // The outermost canvas above this graphic; null when it is not under one.
    [[nodiscard]] Canvas* GetCanvas() const;

    // A second colour multiplied in, for state looks (a pressed or disabled button); white when unused.
    void SetTint(const Color& value) { tint = value; }
    [[nodiscard]] const Color& GetTint() const { return tint; }

    // Appends this graphic's quads in screen pixels, with the canvas groups' `alpha` multiplied in.
    virtual void BuildMesh(UiMesh& mesh, float alpha) const = 0;
    // Whether a touch at the screen point hits this graphic (its rectangle by default).
    [[nodiscard]] virtual bool IsRaycastHit(const glm::vec2& screen) const;

protected:
    // color × tint, with `alpha` multiplied into the alpha channel.
    [[nodiscard]] Color VertexColor(float alpha) const;
    // Adds a quad given in local units (bottom-left, top-left, top-right, bottom-right), mapped to the screen.
    void AddLocalQuad(UiMesh& mesh, const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& uvs,
                      const Color& vertexColor, const std::shared_ptr<Texture>& texture,
                      const GlyphAtlas* atlas = nullptr) const;

private:
    Color tint = Color::White();
};

}  // namespace engine
