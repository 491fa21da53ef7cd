// Counting hits on an obstacle, and its red flash.
#include "game/world/CollisionCar.h"

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/world/PlayerTag.h"

namespace game {

namespace {
constexpr float kFlashStepSeconds = 0.15f;

// Picks the contact with the smallest separation: of 0.01, -0.03 and -0.02 it keeps -0.03, and on
// a tie the earlier one stays. With no contacts at all, the point is the obstacle's own position
// and the normal keeps CarHit's default.
CarHit DescribeHit(const engine::Collision& collision, engine::GameObject& obstacle, const std::string& what) {
    CarHit hit;
    hit.what = what;
    hit.obstacle = &obstacle;
    hit.car = collision.gameObject;
    hit.point = obstacle.GetTransform().GetPosition();
    float deepest = 0.0f;
    bool found = false;
    for (const engine::ContactPoint& contact : collision.contacts) {
        // The found flag lets the first contact through whatever its separation; comparing with
        // the initial 0 alone would drop contacts that have a positive gap.
        if (found && contact.separation >= deepest) continue;
        found = true;
        deepest = contact.separation;
        hit.point = contact.point;
        hit.normal = -contact.normal;  // the contact's normal points from the car towards the obstacle here
    }
    return hit;
}
}  // namespace

engine::Event<const CarHit&> CollisionCar::Hit;

CollisionCar::CollisionCar() {
    RegisterInvokable("ChangeRed", [this] { ChangeRed(); });
    RegisterInvokable("ChangeOrg", [this] { ChangeOrg(); });
    RegisterInvokable("Rearm", [this] { _isCollision = false; });
}

void CollisionCar::Start() {
    render = GetGameObject().GetComponent<engine::Renderer>();
    _isCollision = false;
}

void CollisionCar::OnEnable() { _isCollision = false; }

void CollisionCar::OnCollisionEnter(const engine::Collision& collision) {
    if (!IsPlayer(collision)) return;
    // Comes before the armed check, so a car that returns within rearmDelay stops the pending
    // rearm and the obstacle stays disarmed until the next clean leave.
    CancelInvoke("Rearm");
    if (_isCollision) return;
    WorldLevelLink* level = UnshieldedLevel();
    // Leaving here keeps the obstacle armed, so a touch that does not count does not use up the
    // hit.
    if (!level) return;
    // Set before the event goes out, so listeners already find IsArmed() false.
    _isCollision = true;
    engine::Device::Vibrate();
    Hit.Raise(DescribeHit(collision, GetGameObject(), what));
    level->CrashCar();
    ChangeRed();
}

void CollisionCar::OnCollisionExit(const engine::Collision& collision) {
    if (!IsPlayer(collision) || !UnshieldedLevel() || !_isCollision) return;
    if (rearmDelay > 0.0f) {
        Invoke("Rearm", rearmDelay);
    } else {
        _isCollision = false;
    }
}

void CollisionCar::ChangeRed() {
    ChangeMaterial(engine::Color::Red());
    Invoke("ChangeOrg", kFlashStepSeconds);
}

// On the first hit, with maxChange 3, red comes at 0, 0.3 and 0.6 s and white at 0.15, 0.45 and
// 0.75 s; the third white brings changeMat to 3 and ends the chain.
void CollisionCar::ChangeOrg() {
    ++changeMat;
    ChangeMaterial(engine::Color::White());
    if (changeMat < maxChange) Invoke("ChangeRed", kFlashStepSeconds);
}

void CollisionCar::ChangeMaterial(const engine::Color& colour) {
    engine::Renderer* renderer = render.Get();
    if (!renderer) return;
    engine::MaterialPropertyBlock block;
    // Reads the current block first, so writing it back changes colorParam and keeps the other
    // overrides.
    renderer->GetPropertyBlock(block);
    block.SetColor(colorParam, colour);
    renderer->SetPropertyBlock(block);
}

void CollisionCar::DescribeFields(engine::FieldList<CollisionCar>& f) {
    f.Field("colorParam", &CollisionCar::colorParam).Field("rearmDelay", &CollisionCar::rearmDelay)
        .Field("what", &CollisionCar::what);
}

}  // namespace game
