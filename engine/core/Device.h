// Facts about the device and the few things it does for the game: identifiers, reachability, screen,
// vibration and opening links.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

// "NotReachable", "ReachableViaCarrierDataNetwork", "ReachableViaLocalAreaNetwork".
const char* ToString(NetworkReachability reachability);

class Device {
public:
    // The package name, from the setting "applicationIdentifier" (non-empty text; otherwise "com.velmora.parking").
    [[nodiscard]] static std::string ApplicationIdentifier();
    // Random, created once and kept in the user data folder.
    [[nodiscard]] static std::string DeviceIdentifier();
    // From the machine's network interfaces: any non-loopback interface that is up with an address.
    [[nodiscard]] static NetworkReachability InternetReachability();

    [[nodiscard]] static int ScreenWidth();
    [[nodiscard]] static int ScreenHeight();
    [[nodiscard]] static float ScreenDpi();
    // The platform layer reports the window's size here.
    static void SetScreen(int width, int height, float dpi);

    // Vibrates through the platform's hook (SDL haptics); without one, a log line. Silent while vibration is off.
    static void Vibrate();
    static void SetVibrationHook(std::function<void()> hook);
    // The player's haptics choice; on until switched off.
    static void SetVibrationEnabled(bool enabled);
    [[nodiscard]] static bool VibrationEnabled();
    // Vibrations actually given (none while vibration is off).
    [[nodiscard]] static int VibrationCount();

    // Opens a web or store link in the browser (xdg-open, no shell). Only http(s) and store schemes are accepted.
    static bool OpenURL(const std::string& url);
    // Tests record links instead of opening them.
    static void SetRecordLinks(bool record);
    [[nodiscard]] static const std::vector<std::string>& OpenedLinks();

    // The player asked to leave the game (the back key's quit); the platform ends the run after this frame.
    static void RequestQuit();
    [[nodiscard]] static bool QuitRequested();
    // A new run starts without a pending request.
    static void ClearQuitRequest();
};

}  // namespace engine
