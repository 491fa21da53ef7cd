// The SDK start-up sequence.
#include "game/analytics/Tracking.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Link.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "game/analytics/AdsStartLink.h"
#include "game/analytics/IronSourceMediationSettings.h"
#include "game/analytics/LogController.h"
#include "game/analytics/RemoteConfigFetch.h"
#include "game/core/GameController.h"
#include "sdk/analytics/FirebaseApp.h"
#include "sdk/core/MainThreadHandoff.h"
#include "sdk/social/FacebookSdk.h"

namespace game {

void Tracking::DescribeFields(engine::FieldList<Tracking>& fields) { fields.Field("logDebug", &Tracking::logDebug); }

Tracking::Tracking() = default;
Tracking::~Tracking() = default;

void Tracking::Awake() {
    if (!ClaimInstance(this)) {
        engine::GameObject::Destroy(&GetGameObject());
        return;
    }
    engine::GameObject::DontDestroyOnLoad(&GetGameObject());
    handoff = sdk::MainThreadHandoff::ForCurrentEngine();
}

void Tracking::OnEnable() {
    if (Instance() == this) engine::Link<AnalyticsLink>::Provide(this, this);
}

void Tracking::OnDisable() { engine::Link<AnalyticsLink>::Withdraw(this); }

void Tracking::Start() {
    // A second copy is destroyed at the end of its first frame but would still get Start.
    if (Instance() != this) return;
    InitComponent();
    InitializeFirebaseAndStart();
}

void Tracking::OnDestroy() {
    if (handoff) handoff->Close();
    remoteFetch.reset();
    firebase.reset();
    ReleaseInstance(this);
}

void Tracking::InitComponent() {
    InitFacebook();
    // A missing resource is a build without IronSource: nothing is started and nothing is reported.
    const auto settings = IronSourceMediationSettings::Load();
    if (!settings) return;
    const std::string& appKey = settings->AndroidAppKey;
    engine::Log::Debug(logDebug, "Ironsource", "App key: " + appKey);
    if (!appKey.empty()) {
        if (auto* ads = engine::Link<AdsStartLink>::Get()) ads->InitIronSource(appKey);
        return;
    }
    engine::Log::Debug(logDebug, "IronSource", "Initilizer Cannot init without AppKey");
    if (GameController* game = GameController::Instance()) game->StepLoading(1, "init_irs_success");
}

void Tracking::InitFacebook() {
    if (sdk::FacebookSdk::IsInitialized()) {
        sdk::FacebookSdk::ActivateApp();
        return;
    }
    // The SDK keeps its callbacks for the run; they reach this component only while it exists.
    const engine::Ref<Tracking> self(this);
    sdk::FacebookSdk::Init(
        [self] {
            if (Tracking* tracking = self.Get()) engine::Log::Debug(tracking->logDebug, "Facebook", "Init facebook Completed");
            sdk::FacebookSdk::ActivateApp();
        },
        [self](bool isGameShown) {
            if (Tracking* tracking = self.Get()) tracking->OnHideGame(isGameShown);
        });
}

void Tracking::OnHideGame(bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

void Tracking::InitializeFirebaseAndStart() {
    if (!handoff) return;
    if (!firebase) firebase = std::make_unique<sdk::FirebaseApp>();
    // The check completes on the SDK's worker; only the hand-off is touched there. The posted step runs on the
    // main thread, and never once this component went (the hand-off is closed in OnDestroy).
    firebase->CheckAndFixDependenciesAsync([toMain = handoff, this](sdk::DependencyStatus status) {
        toMain->Post([this, status] { OnDependenciesChecked(status); });
    });
}

void Tracking::OnDependenciesChecked(sdk::DependencyStatus status) {
    if (status != sdk::DependencyStatus::Available) {
        if (GameController* game = GameController::Instance()) game->StepLoading(1, "");
        engine::Log::Debug(logDebug, "Firebase",
                           std::string("Could not resolve all Firebase dependencies: ") + sdk::ToString(status));
        return;
    }
    engine::Log::Debug(logDebug, "Firebase", "Init firebase successful");
    if (auto* ads = engine::Link<AdsStartLink>::Get()) ads->InitLog();
    InitializeFirebase();
}

void Tracking::InitializeFirebase() {
    if (!handoff) return;
    const GameController* game = GameController::Instance();
    const RemoteConfig bootstrap = game && game->remoteConfig ? *game->remoteConfig : RemoteConfig{};
    remoteFetch = std::make_unique<RemoteConfigFetch>(
        std::make_unique<sdk::FirebaseRemoteConfig>(sdk::RemoteConfigOptions::FromSettings()), handoff, logDebug);
    remoteFetch->InitializeFirebase(bootstrap);
}

void Tracking::FetchFireBase() {
    if (remoteFetch) remoteFetch->FetchDataAsync();
}

void Tracking::RegularEvent(const std::string& name) { LogController().RegularEvent(name); }

}  // namespace game
