// What the simulated ad networks put on screen, above everything, from the persistent scene: one full-screen
// test ad at a time (an interstitial that can be closed after a countdown, a rewarded ad whose reward is earned
// when its countdown ends and lost when it is closed early, an app-open card) and the banners at their places.
// Each says it is a test ad and names its network, format and placement. It also keeps the simulation's clock:
// every frame it advances the simulated networks on unscaled time, since ads run while the game's time is
// stopped.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace sdk::ads {

// A simulated network the screen advances.
class AdSimulationClient {
public:
    virtual ~AdSimulationClient() = default;
    // Runs what is due at `now` (seconds of the running engine's unscaled time). Main thread, frame step 5.
    virtual void Advance(double now) = 0;
};

enum class FullScreenKind { Interstitial, Rewarded, AppOpen };

struct FullScreenAd {
    FullScreenKind kind = FullScreenKind::Interstitial;
    std::string network;    // "AdMob", "IronSource"
    std::string format;     // "Interstitial", "Rewarded", "App open"
    std::string placement;
    double closeDelay = 0.0;   // seconds before the close button appears
    double rewardAfter = 0.0;  // rewarded: seconds until the reward is earned
    std::function<void()> rewardEarned;       // rewarded: once, when its countdown ends
    std::function<void(bool earned)> closed;  // when the player closes it

    // An interstitial whose close button appears after `closeDelay` seconds.
    [[nodiscard]] static FullScreenAd Interstitial(std::string network, std::string_view placement, double closeDelay);
    // A rewarded ad, closable at any time, earned after `duration` seconds.
    [[nodiscard]] static FullScreenAd Rewarded(std::string network, std::string format, std::string_view placement,
                                               double duration);
};

// A banner's place in screen pixels from the top-left corner, and what it says.
struct BannerView {
    bool visible = false;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    std::string network;
    std::string format;
    std::string placement;
};

enum class BannerSlot { AdMob = 0, IronSource = 1 };

class TestAdScreen : public engine::Component {
public:
    // The object's name in the persistent scene; the close button is "TestAds/FullScreen/Close" for scripts.
    static constexpr const char* ObjectName = "TestAds";

    // The running engine's screen, made in its persistent scene on first use; null when no engine runs.
    [[nodiscard]] static TestAdScreen* Get();
    // The screen if it exists, never making one (for teardown paths).
    [[nodiscard]] static TestAdScreen* Find();
    // The simulation's clock: the running engine's unscaled seconds (0 without an engine).
    [[nodiscard]] static double Now();
    static void AddClient(AdSimulationClient* client);
    static void RemoveClient(AdSimulationClient* client);

    // Puts a full-screen ad over everything; a second one waits behind the first until it closes.
    void Show(FullScreenAd ad);
    // The full-screen ad on screen, or null.
    [[nodiscard]] const FullScreenAd* Current() const;
    [[nodiscard]] bool CanClose() const;
    // Closes the ad on screen as its close button does; false when there is none or it cannot close yet.
    bool Close();

    void SetBanner(BannerSlot slot, BannerView view);
    [[nodiscard]] const BannerView& GetBanner(BannerSlot slot) const;

    void Awake() override;
    void Update() override;

private:
    struct Showing {
        FullScreenAd ad;
        double shownFor = 0.0;
        bool earned = false;
    };
    struct BannerWidgets {
        engine::Ref<engine::RectTransform> rect;
        engine::Ref<engine::Text> label;
    };
    void Build();
    // Brings the widgets in line with the state.
    void Refresh();

    std::vector<Showing> queue;
    std::array<BannerView, 2> banners;
    std::array<BannerWidgets, 2> bannerWidgets;
    engine::Ref<engine::GameObject> fullScreen;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> detail;
    engine::Ref<engine::Text> countdown;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::Text> closeLabel;
};

}  // namespace sdk::ads
