// A scene's environment: ambient light (sky and ground colours), fog and sky colours. The renderer uses the
// last enabled one of the active scene (a level's own, made after the scene's); without one, these defaults.
#pragma once

#include "engine/core/Color.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

class RenderSettings : public Component {
public:
    Color ambientSkyColor{0.60f, 0.65f, 0.74f, 1.0f};
    Color ambientGroundColor{0.40f, 0.38f, 0.35f, 1.0f};
    bool fog = true;
    Color fogColor{0.74f, 0.83f, 0.92f, 1.0f};
    float fogStartDistance = 40.0f;
    float fogEndDistance = 160.0f;
    Color skyTopColor{0.33f, 0.55f, 0.85f, 1.0f};
    Color skyHorizonColor{0.74f, 0.83f, 0.92f, 1.0f};
    Color skyGroundColor{0.45f, 0.47f, 0.50f, 1.0f};

    static void DescribeFields(FieldList<RenderSettings>& fields) {
        fields.Field("ambientSkyColor", &RenderSettings::ambientSkyColor)
            .Field("ambientGroundColor", &RenderSettings::ambientGroundColor)
            .Field("fog", &RenderSettings::fog)
            .Field("fogColor", &RenderSettings::fogColor)
            .Field("fogStartDistance", &RenderSettings::fogStartDistance)
            .Field("fogEndDistance", &RenderSettings::fogEndDistance)
            .Field("skyTopColor", &RenderSettings::skyTopColor)
            .Field("skyHorizonColor", &RenderSettings::skyHorizonColor)
            .Field("skyGroundColor", &RenderSettings::skyGroundColor);
    }
};

}  // namespace engine
