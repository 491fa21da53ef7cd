// The directional light (the sun): it shines along its object's +Z and may cast shadows. The renderer uses
// the last enabled one (of the active scene, the latest made); a scene without one is lit by the ambient light
// alone.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

class Light : public Component {
public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.75f;  // 0 no darkening, 1 only ambient light in shadow
    float shadowDistance = 45.0f;  // shadows are drawn this far along the main camera's view

    static void DescribeFields(FieldList<Light>& fields) {
        fields.Field("color", &Light::color)
            .Field("intensity", &Light::intensity)
            .Field("shadows", &Light::shadows)
            .Field("shadowStrength", &Light::shadowStrength)
            .Field("shadowDistance", &Light::shadowDistance);
    }
};

}  // namespace engine
