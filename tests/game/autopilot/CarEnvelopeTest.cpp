// The planner's car covers every template: the longest reach each way, the widest body, the widest turn.
#include <gtest/gtest.h>

#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "game/autopilot/AutopilotComponents.h"
#include "game/autopilot/CarEnvelope.h"

namespace game::autopilot {
namespace {

class CarEnvelopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetDataRoot(VELMORA_TEST_DATA_DIR);
        // The templates are parsed, which checks every component type they name.
        AutopilotComponents::RegisterLevelTypes();
    }
    void TearDown() override { engine::Resources::ClearCache(); }
};

TEST_F(CarEnvelopeTest, EveryTemplateFitsInsideTheEnvelope) {
    const engine::Result<Envelope> envelope = LargestCar();
    ASSERT_TRUE(envelope) << envelope.Failure().message;
    const planning::CarShape& big = envelope.Get().shape;
    for (int i = 1; i <= 10; ++i) {
        const auto prefab = engine::Resources::LoadPrefab("Car/Car" + std::to_string(i));
        ASSERT_TRUE(prefab);
        const engine::Result<CarMeasure> car = MeasureCar(prefab->roots.front());
        ASSERT_TRUE(car) << car.Failure().message;
        const planning::CarShape& shape = car.Get().shape;
        SCOPED_TRACE(i);
        EXPECT_LE(shape.rearOverhang, big.rearOverhang);
        EXPECT_LE(shape.length - shape.rearOverhang, big.length - big.rearOverhang);
        EXPECT_LE(shape.width, big.width);
        EXPECT_LE(shape.minTurnRadius, big.minTurnRadius);
        // Real cars: 3.5 to 5.5 m long, axles inside the body, a turn of 3.5 to 7 m at the rear axle.
        EXPECT_GT(shape.length, 3.5);
        EXPECT_LT(shape.length, 5.5);
        EXPECT_GT(shape.rearOverhang, 0.5);
        EXPECT_GT(shape.minTurnRadius, 3.5);
        EXPECT_LT(shape.minTurnRadius, 7.0);
    }
    // The van is the longest; the widest car and the widest turn are named.
    EXPECT_EQ(envelope.Get().longest, "Car5");
    EXPECT_EQ(envelope.Get().widest, "Car9");
    EXPECT_FALSE(envelope.Get().widestTurn.empty());
}

TEST_F(CarEnvelopeTest, ATemplateWithoutWheelsIsRefusedWithAReason) {
    engine::Result<std::shared_ptr<engine::Prefab>> prefab =
        engine::Prefab::Parse(R"({"name": "Cart", "children": [{"name": "ColliderBox"}]})", "cart");
    ASSERT_TRUE(prefab.Ok()) << prefab.Failure().message;
    const engine::Result<CarMeasure> car = MeasureCar(prefab.Get()->roots.front());
    ASSERT_FALSE(car);
    EXPECT_NE(car.Failure().message.find("Cart"), std::string::npos);
}

}  // namespace
}  // namespace game::autopilot
