// A scene built and stepped the same way repeats bit for bit, whatever worlds ran in the process before it: no
// cache, counter or container order outlives a world and reaches the solver.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "PhysicsTestScene.h"

namespace engine::testing {
namespace {

class RepeatabilityTest : public PhysicsTest {
protected:
    static constexpr int kSteps = 150;

    // The box car at full throttle into a 3 × 3 × 3 pile of crates: every body's pose bits after each step;
    // `scattered` counts the crates that ended more than half a metre from where they stood.
    std::vector<std::uint32_t> KnockOverAPile(int& scattered) {
        Ground();
        std::vector<std::pair<GameObject*, glm::vec3>> crates;
        for (int layer = 0; layer < 3; ++layer) {
            for (int row = 0; row < 3; ++row) {
                for (int column = 0; column < 3; ++column) {
                    const glm::vec3 at(1.05f * static_cast<float>(column - 1), 0.5f + 1.01f * static_cast<float>(layer),
                                       6.0f + 1.05f * static_cast<float>(row));
                    crates.emplace_back(DynamicBox("Crate", at, {1, 1, 1}, 20.0f), at);
                }
            }
        }
        BoxCar car = MakeCar({0.3f, BoxCar::RestHeight(), 0});
        car.root->AddComponent<Driver>()->step = [car]() mutable { car.SetMotor(900.0f); };
        std::vector<std::uint32_t> bits;
        for (int step = 0; step < kSteps; ++step) {
            Steps(1);
            for (Rigidbody* body : scene->FindObjectsOfType<Rigidbody>()) {
                const glm::vec3 p = body->GetTransform().GetPosition();
                const glm::quat q = body->GetTransform().GetRotation();
                for (float value : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) {
                    std::uint32_t word = 0;
                    std::memcpy(&word, &value, sizeof word);
                    bits.push_back(word);
                }
            }
        }
        scattered = 0;
        for (const auto& [crate, start] : crates) {
            if (glm::length(crate->GetTransform().GetPosition() - start) > 0.5f) ++scattered;
        }
        return bits;
    }
    void Reload() {
        ASSERT_TRUE(engine.GetSceneManager().LoadSceneNow("Physics"));
        scene = engine.GetSceneManager().GetActiveScene();
    }
};

TEST_F(RepeatabilityTest, AFreshSceneRepeatsBitForBitWhateverRanBefore) {
    int scattered = 0;
    const std::vector<std::uint32_t> first = KnockOverAPile(scattered);
    ASSERT_GE(scattered, 5) << "the car knocks the pile over, so contacts between many bodies must repeat";
    // Other worlds in between: more bodies, pairs and contacts than the pile's, some of them removed midway.
    Reload();
    Ground();
    std::vector<GameObject*> clutter;
    for (int i = 0; i < 60; ++i) {
        const glm::vec3 at(0.37f * static_cast<float>(i % 7), 0.6f + 1.1f * static_cast<float>(i / 7), 0.0f);
        clutter.push_back(DynamicBox("Clutter", at, {0.8f, 0.8f, 0.8f}, 3.0f));
    }
    Seconds(0.5f);
    for (size_t i = 0; i < clutter.size(); i += 2) clutter[i]->SetActive(false);
    Seconds(0.5f);
    Reload();
    const std::vector<std::uint32_t> second = KnockOverAPile(scattered);
    ASSERT_EQ(first.size(), second.size());
    const auto difference = std::mismatch(first.begin(), first.end(), second.begin());
    EXPECT_TRUE(difference.first == first.end())
        << "first difference in step " << (difference.first - first.begin()) / (first.size() / kSteps);
}

}  // namespace
}  // namespace engine::testing
