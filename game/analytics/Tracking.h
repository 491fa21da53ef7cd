// The start-up of the outside services, in SplashScene: the social SDK, IronSource with the app key of its
// settings resource, and the analytics SDK's dependency check, which leads to the ad controller's analytics
// front and the remote configuration fetch. It also lends the core its analytics (StepLoading's events).
//
// It stays for the whole run (a second copy destroys itself): the SDKs answer whenever the network does, often
// after the splash has moved on, and their completions need a live receiver on the main thread.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "game/core/AnalyticsLink.h"

namespace engine {
template <typename T>
class FieldList;
}

namespace sdk {
class FirebaseApp;
class MainThreadHandoff;
enum class DependencyStatus;
}  // namespace sdk

namespace game {

class RemoteConfigFetch;

class Tracking : public engine::Component, public engine::SingleInstance<Tracking>, public AnalyticsLink {
public:
    bool logDebug = false;

    static void DescribeFields(engine::FieldList<Tracking>& fields);

    Tracking();
    ~Tracking() override;

    // Claims the instance (a second copy destroys its object) and survives scene changes.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Before the first frame: InitComponent, then InitializeFirebaseAndStart.
    void Start() override;
    // Closes the hand-off first, so no SDK completion reaches this component after it.
    void OnDestroy() override;

    // The social SDK, then IronSource with the settings resource's Android app key.
    void InitComponent();
    // Initialises the social SDK (or, when it already is, only sends the activation event).
    void InitFacebook();
    // Time stops while the social SDK's own interface hides the game.
    void OnHideGame(bool isGameShown);
    // The dependency check; its outcome is handled on the main thread.
    void InitializeFirebaseAndStart();
    // Remote configuration: the bootstrap's defaults and the first fetch.
    void InitializeFirebase();
    // Another fetch. No part of the game calls it.
    void FetchFireBase();

    // AnalyticsLink: a regular event through a fresh analytics front.
    void RegularEvent(const std::string& name) override;

    // The remote configuration in use, once InitializeFirebase ran (tests and tools read it).
    [[nodiscard]] RemoteConfigFetch* GetRemoteConfigFetch() const { return remoteFetch.get(); }

private:
    void OnDependenciesChecked(sdk::DependencyStatus status);

    std::shared_ptr<sdk::MainThreadHandoff> handoff;
    std::unique_ptr<sdk::FirebaseApp> firebase;
    std::unique_ptr<RemoteConfigFetch> remoteFetch;
};

}  // namespace game
