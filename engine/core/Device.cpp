// Device facts on desktop Linux.
#include "engine/core/Device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// In the browser the page opens a link, in a tab of its own that cannot reach back into the game's page.
EM_JS(void, velmora_open_link, (const char* url), { window.open(UTF8ToString(url), '_blank', 'noopener'); });
#endif

#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/UserData.h"

// Answers questions about the device and carries out vibration, link opening and quit requests.
// The changeable facts sit in one DeviceState that the static methods share without a lock:
// setters store the screen size, vibration hook and switches, and the other calls read them or act
// on them. The device identifier and reachability are not cached there; each call works them out
// again from a file in the user data folder or from the network interfaces.
extern char** environ;

namespace engine {
namespace {

// The screen values are defaults that hold until SetScreen is called. Switching recordLinks off
// stops recording but keeps the links gathered so far.
struct DeviceState {
    int width = 1280;
    int height = 720;
    float dpi = 96.0f;
    std::function<void()> vibration;
    int vibrations = 0;
    bool vibrationEnabled = true;
    bool recordLinks = false;
    std::vector<std::string> links;
    bool quitRequested = false;
};

DeviceState& State() {
    static DeviceState state;
    return state;
}

// Accepts just the form DeviceIdentifier writes, 32 lowercase hex digits, so a truncated or edited
// file is not taken for an identifier.
bool IsHexIdentifier(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

const char* ToString(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable: return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "NotReachable";
}

std::string Device::ApplicationIdentifier() {
    // The key of the saved profile: a setting that is empty or not text must not move it.
    return Settings::GetNonEmptyText("applicationIdentifier", "com.velmora.parking");
}

std::string Device::DeviceIdentifier() {
    const std::filesystem::path file = UserData::Directory() / "device-id";
    {
        // The inner scope closes this reader before the same path is opened for writing below.
        std::ifstream stream(file);
        std::string stored;
        if (stream >> stored && IsHexIdentifier(stored)) return stored;
    }
    std::random_device entropy;
    std::ostringstream text;
    for (int i = 0; i < 4; ++i) {
        // Eight hex digits and the terminator. The zero padding matters: 0x1f becomes 0000001f, so
        // four parts make the 32 characters that IsHexIdentifier demands.
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(entropy()));
        text << part;
    }
    // Replaces a missing or malformed file. The identifier is returned whether or not the write
    // succeeds, so it lasts beyond this call only if the folder is writable.
    std::ofstream(file) << text.str() << '\n';
    return text.str();
}

// Looks at local interfaces and contacts no host, so a positive answer means a network is
// attached, not that a server responds. Carrier and local networks are not told apart: both give
// ReachableViaLocalAreaNetwork.
NetworkReachability Device::InternetReachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool reachable = false;
    for (ifaddrs* at = list; at; at = at->ifa_next) {
        // ifa_addr can be null for an interface without an address, so it is tested before its
        // family is read.
        if (!at->ifa_addr || (at->ifa_flags & IFF_LOOPBACK) || !(at->ifa_flags & IFF_UP)) continue;
        if (at->ifa_addr->sa_family == AF_INET || at->ifa_addr->sa_family == AF_INET6) reachable = true;
    }
    freeifaddrs(list);
    return reachable ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

int Device::ScreenWidth() { return State().width; }
int Device::ScreenHeight() { return State().height; }
float Device::ScreenDpi() { return State().dpi; }

void Device::SetScreen(int width, int height, float dpi) {
    State().width = width;
    State().height = height;
    State().dpi = dpi;
}

void Device::Vibrate() {
    if (!State().vibrationEnabled) return;
    // Counted before the hook is looked up, so a call that only logs counts too.
    ++State().vibrations;
    if (State().vibration) {
        State().vibration();
    } else {
        Log::Info("vibrate (no vibration device)");
    }
}

void Device::SetVibrationHook(std::function<void()> hook) { State().vibration = std::move(hook); }

void Device::SetVibrationEnabled(bool enabled) { State().vibrationEnabled = enabled; }

bool Device::VibrationEnabled() { return State().vibrationEnabled; }

int Device::VibrationCount() { return State().vibrations; }

bool Device::OpenURL(const std::string& url) {
    // Only web and store links: a local path or another scheme would make xdg-open run or show local files.
    const bool allowed = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("market://", 0) == 0 ||
                         url.rfind("itms-apps://", 0) == 0;
    if (!allowed) {
        Log::Error("refusing to open a link that is not a web or store address");
        return false;
    }
    // Comes after the scheme test, so a refused link is not recorded and tests see the same result
    // as real use.
    if (State().recordLinks) {
        State().links.push_back(url);
        return true;
    }
#ifdef __EMSCRIPTEN__
    velmora_open_link(url.c_str());
    return true;
#else
    pid_t child = 0;
    // The argument list needs pointers to mutable characters, hence the local copies of the
    // program name and link; both must live until the spawn call returns.
    char program[] = "xdg-open";
    std::string argument = url;
    char* argv[] = {program, argument.data(), nullptr};
    if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Error("cannot start xdg-open to open a link");
        return false;
    }
    // xdg-open returns quickly after handing over; reap it so no zombie stays.
    int status = 0;
    // Blocks the calling thread until xdg-open exits. The status is not examined, so true means
    // that it was started, not that a page was shown.
    waitpid(child, &status, 0);
    return true;
#endif
}

void Device::SetRecordLinks(bool record) { State().recordLinks = record; }

void Device::RequestQuit() { State().quitRequested = true; }

bool Device::QuitRequested() { return State().quitRequested; }

// The request stays set until this is called; reading it through QuitRequested does not reset it.
void Device::ClearQuitRequest() { State().quitRequested = false; }

const std::vector<std::string>& Device::OpenedLinks() { return State().links; }

}  // namespace engine
