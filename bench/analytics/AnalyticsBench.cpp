// Main-thread cost of analytics. Goals: logging one event through the front costs the main thread < 20 µs (the
// event log's writer thread does the formatting and the disk); a remote fetch in progress adds nothing
// measurable to a frame (compare the two frame figures: the fetch waits on a server that never answers).
#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/UserData.h"
#include "game/analytics/LogController.h"
#include "game/analytics/RemoteConfigFetch.h"
#include "game/analytics/Tracking.h"
#include "game/core/GameController.h"
#include "sdk/analytics/EventSink.h"

namespace {

// A private user data folder, so the bench's events do not land in the player's log.
class BenchFolder {
public:
    BenchFolder() : path(std::filesystem::temp_directory_path() / ("velmora-bench-analytics-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path);
        engine::UserData::SetDirectory(path);
        engine::KeyValueStore::ResetDefault();
    }
    ~BenchFolder() {
        sdk::SetEventSink(nullptr);
        engine::KeyValueStore::ResetDefault();
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// A TCP port that accepts connections (the kernel's backlog does) and never answers.
class SilentServer {
public:
    SilentServer() {
        socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(socket, 16);
        socklen_t length = sizeof address;
        ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(socket); }
    int socket = -1;
    int port = 0;
};

void BM_LogOneLevelEvent(benchmark::State& state) {
    BenchFolder folder;
    game::LogController log;
    for (auto _ : state) log.LevelStart(0, 7, 2);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogOneLevelEvent)->Unit(benchmark::kMicrosecond);

void BM_LogOneAdEvent(benchmark::State& state) {
    BenchFolder folder;
    game::LogController log;
    for (auto _ : state) log.InterShow("ironsrc", "Level_complete", 12, 1);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogOneAdEvent)->Unit(benchmark::kMicrosecond);

// Something for every frame to do.
class Ticker : public engine::Component {
public:
    int frames = 0;
    void Update() override { benchmark::DoNotOptimize(++frames); }
};

// A frame of a scene holding the bootstrap, the start-up and 500 idle objects; with `fetching`, the start-up's
// remote fetch is waiting on a server that never answers for the whole measurement.
void RunFrames(benchmark::State& state, bool fetching) {
    BenchFolder folder;
    SilentServer silent;
    engine::Settings::Override("remoteConfig.source",
                               fetching ? "http://127.0.0.1:" + std::to_string(silent.port) + "/config" : "");
    engine::Settings::Override("remoteConfig.timeoutSeconds", "600");
    {
        engine::Engine engine;
        engine::Scene& scene = engine.GetSceneManager().GetPersistentScene();
        scene.CreateGameObject("GameController")->AddComponent<game::GameController>();
        game::Tracking* tracking = scene.CreateGameObject("Tracking")->AddComponent<game::Tracking>();
        for (int i = 0; i < 500; ++i) scene.CreateGameObject("Object" + std::to_string(i))->AddComponent<Ticker>();
        // The dependency check answers from its own thread; the fetch starts on the frame after.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!tracking->GetRemoteConfigFetch() && std::chrono::steady_clock::now() < until) {
            engine.Frame(1.0f / 60.0f);
            std::this_thread::yield();
        }
        engine.RunFrames(10);
        for (auto _ : state) engine.Frame(1.0f / 60.0f);
        game::RemoteConfigFetch* fetch = tracking->GetRemoteConfigFetch();
        const bool pending = fetch && fetch->Service().Info().lastFetchStatus == sdk::LastFetchStatus::Pending;
        if (fetching && !pending) state.SkipWithError("the fetch was not in progress during the measurement");
    }
    engine::Settings::Clear();
}

void BM_FrameWithoutFetch(benchmark::State& state) { RunFrames(state, false); }
void BM_FrameWithFetchInProgress(benchmark::State& state) { RunFrames(state, true); }
BENCHMARK(BM_FrameWithoutFetch)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithFetchInProgress)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
