// The demo's moving parts.
#include "app/demo/EngineDemoController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace app {

void EngineDemoController::Start() {
    // The property block recolours one box; the other boxes share its material and stay as they are.
    if (engine::MeshRenderer* box = tinted.Get()) {
        engine::MaterialPropertyBlock block;
        box->GetPropertyBlock(block);
        block.SetColor(engine::Material::kDiffuseColorProperty, engine::Color{0.86f, 0.12f, 0.10f, 1.0f});
        box->SetPropertyBlock(block);
    }
    nextChange = engine::Time::CurrentTime() + paintSeconds;
    ApplyPaint();
}

void EngineDemoController::Update() {
    if (paintSeconds > 0.0f && engine::Time::CurrentTime() >= nextChange) NextPaint();
    if (engine::GameObject* table = turntable.Get()) {
        table->GetTransform().Rotate({0.0f, turntableDegreesPerSecond * engine::Time::DeltaTime(), 0.0f});
    }
}

void EngineDemoController::NextPaint() {
    if (paints.empty()) return;
    paintIndex = (paintIndex + 1) % static_cast<int>(paints.size());
    nextChange = engine::Time::CurrentTime() + paintSeconds;
    ApplyPaint();
}

void EngineDemoController::ApplyPaint() {
    // One call on the shared material repaints every renderer that uses it.
    if (paint && !paints.empty()) paint->SetMainTexture(paints[static_cast<size_t>(paintIndex)]);
}

}  // namespace app
