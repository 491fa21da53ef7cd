// A level says what was hit: beside the counter for a moment on every counted hit, and on the fail popup for
// the hit that failed the level, in the player's language; the level keeps the last hit for its popups.
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/LevelController.h"
#include "game/world/CollisionCar.h"
#include "sdk/localization/Localization.h"
#include "tests/game/level/LevelWorld.h"
#include "tests/sdk/localization/ShownTexts.h"

namespace game::test {
namespace {

// Holds the car's body at `speed` along +Z every physics step (negative backs it off).
class Push : public engine::Component {
public:
    float speed = 0.0f;
    void FixedUpdate() override {
        if (auto* body = GetGameObject().GetComponent<engine::Rigidbody>()) {
            body->SetVelocity({0.0f, body->GetVelocity().y, speed});
        }
    }
};

class HitCalloutTest : public LevelWorld {
protected:
    void SetUp() override {
        LevelWorld::SetUp();
        sdk::Localization::Instance().Reset();
    }
    void TearDown() override {
        sdk::Localization::Instance().Reset();
        LevelWorld::TearDown();
    }
    // The level started, with a cone's worth of obstacle across the way 5 m ahead of the car.
    Push& StartWithConeAhead(int level) {
        OpenLevel(level);
        Level().StartLevel();
        engine::GameObject* cone = engine.GetSceneManager().GetActiveScene()->CreateGameObject("Cone");
        cone->GetTransform().SetPosition(Level().Car->GetTransform().GetPosition() + glm::vec3(0, 0.6f, 5.0f));
        cone->AddComponent<engine::BoxCollider>()->size = {4, 1.2f, 0.4f};
        cone->AddComponent<CollisionCar>()->what = "cone";
        return *Level().Car->AddComponent<Push>();
    }
    // Into the cone and back off it.
    void HitAndBackOff(Push& push) {
        push.speed = 4.0f;
        Run(1.5);
        push.speed = -4.0f;
        Run(0.5);
        push.speed = 0.0f;
    }
};

TEST_F(HitCalloutTest, EachHitIsNamedBesideTheCounterAndTheFailingOneOnTheFailPopupInThePlayersLanguage) {
    const struct {
        const char* language;
        const char* callout;
        const char* finalHit;
    } cases[] = {{"English", "Cone!", "Last hit: Cone"},
                 {"French", "Cône !", "Dernier choc : Cône"},
                 {"Japanese", "コーン！", "最後の衝突：コーン"},
                 {"Spanish", "¡Cono!", "Último golpe: Cono"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(sdk::Localization::Instance().SetCurrentLanguage(c.language));
        Push& push = StartWithConeAhead(3);
        EXPECT_FALSE(Shown("HitCallout/Badge"));
        EXPECT_FALSE(Level().LastHit());

        push.speed = 4.0f;
        Run(1.0);
        ASSERT_EQ(Level().hit_counter, 4);
        EXPECT_TRUE(Shown("HitCallout/Badge"));
        EXPECT_EQ(TextAt("HitCallout/Badge/Text"), c.callout);
        EXPECT_EQ(TextAt("IngameCanvas/Hud/HitCounter/Value"), "4") << "the count beside it as before";
        sdk::test::ExpectShownTextsFit(*engine.GetSceneManager().GetActiveScene(), "a hit");
        ASSERT_TRUE(Level().LastHit());
        EXPECT_EQ(Level().LastHit()->what, "cone");
        EXPECT_NEAR(Level().LastHit()->point.z, Level().Car->GetTransform().GetPosition().z, 3.0f);
        EXPECT_FALSE(Level().FinalHit()) << "a hit that only counts down does not fail";
        push.speed = -4.0f;
        Run(0.5);
        push.speed = 0.0f;
        Run(1.0);
        EXPECT_FALSE(Shown("HitCallout/Badge")) << "for a moment only";
        EXPECT_EQ(TextAt("IngameCanvas/Hud/HitCounter/Value"), "4");

        // With no hits left, the next one fails the level and is named while the level ends.
        Level().hit_counter = 0;
        push.speed = 4.0f;
        Run(1.0);
        ASSERT_STREQ(Level().StateName(), "failed");
        ASSERT_TRUE(Level().FinalHit());
        EXPECT_EQ(Level().FinalHit()->what, "cone");
        EXPECT_FALSE(Shown("IngameCanvas"));
        EXPECT_TRUE(Shown("HitCallout/Badge")) << "the failing hit is named too";
        Run(2.6);
        ASSERT_TRUE(Shown("Popups/Fail"));
        EXPECT_TRUE(Shown("Popups/Fail/Panel/FinalHit"));
        EXPECT_EQ(TextAt("Popups/Fail/Panel/FinalHit"), c.finalHit);
        sdk::test::ExpectShownTextsFit(*engine.GetSceneManager().GetActiveScene(), "failed on a hit");
    }
}

TEST_F(HitCalloutTest, AFailureThatIsNoHitLeavesTheFailPopupsHitLineOutAndARevivalForgetsTheFailingHit) {
    Push& push = StartWithConeAhead(3);
    HitAndBackOff(push);
    ASSERT_TRUE(Level().LastHit());
    Level().FailLevel();  // a mine, say
    Run(2.6);
    ASSERT_TRUE(Shown("Popups/Fail"));
    EXPECT_FALSE(Shown("Popups/Fail/Panel/FinalHit"));

    Push& again = StartWithConeAhead(4);
    Level().hit_counter = 0;
    again.speed = 4.0f;
    Run(1.0);
    ASSERT_TRUE(Level().FinalHit());
    Level().ContinueLevel();
    EXPECT_FALSE(Level().FinalHit());
}

}  // namespace
}  // namespace game::test
