// The development scene "AdsTest" (velmora --scene AdsTest): the ad controller over the simulated networks,
// started at once, with buttons for an interstitial, a rewarded ad, the popup banner and a trip out of the app,
// and a line saying what came back. Optional timed requests let a headless run photograph each test ad.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class FieldList;
class SceneManager;
class Text;
}  // namespace engine

namespace dev {

class AdsTestBench : public engine::Component {
public:
    static constexpr const char* kName = "AdsTest";
    static constexpr const char* kResourcePath = "Scenes/AdsTest";
    static constexpr int kBuildIndex = 30;

    // Seconds of unscaled time after which the bench asks for an interstitial or a rewarded ad by itself;
    // negative: never.
    float interstitialAt = -1.0f;
    float rewardedAt = -1.0f;
    engine::Ref<engine::Text> status;

    AdsTestBench();
    static void DescribeFields(engine::FieldList<AdsTestBench>& fields);
    // Registers the scene, the module's components and the bench.
    static void Register(engine::SceneManager& scenes);

    void OnEnable() override;
    void OnDisable() override;
    // Starts both networks and the analytics front.
    void Start() override;
    void Update() override;

    void ShowInterstitial();
    void ShowRewarded();
    void ToggleBanner();
    // Leaves the app and comes back, as minimising the window does.
    void LeaveAndReturn();

private:
    void Say(const std::string& line);

    engine::Subscription rewards;
    int interstitials = 0;
    bool bannerShown = false;
};

}  // namespace dev
