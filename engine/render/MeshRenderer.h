// Draws a mesh with the renderer's materials under the object's transform.
#pragma once

#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;

    [[nodiscard]] std::shared_ptr<Mesh> GetDrawMesh() const override { return mesh; }

    // Prefab fields: "mesh" (resource path, e.g. "Builtin/Box" or an OBJ), "materials" (paths), "castShadows".
    static void DescribeFields(FieldList<MeshRenderer>& fields) {
        // Inherited fields name their type: a base-class member pointer does not deduce.
        fields.Field("mesh", &MeshRenderer::mesh)
            .Field<std::vector<std::shared_ptr<Material>>>("materials", &MeshRenderer::materials)
            .Field<bool>("castShadows", &MeshRenderer::castShadows);
    }
};

}  // namespace engine
