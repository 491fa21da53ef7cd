// The browser page's side of a run (browser build only): the user data folder
// copied to IndexedDB after every change, the "ready" signal once the first frame is on screen, and the hooks
// window.velmora offers the page and its tests (the level trace line, where a widget is, the autopilot, the
// stored profile).
#pragma once

namespace app {

class Application;
class AutopilotRun;

class WebPage {
public:
    // After Application::Start. The hooks reach `application` and `autopilot` while this lives.
    WebPage(Application& application, AutopilotRun& autopilot);
    ~WebPage();
    WebPage(const WebPage&) = delete;
    WebPage& operator=(const WebPage&) = delete;

    // After every frame: tells the page once the first frame is drawn, and starts a sync of the user data
    // folder when something in it changed (one at a time; a change during a sync is synced after it).
    void AfterFrame();

    [[nodiscard]] Application& GetApplication() { return application; }
    [[nodiscard]] AutopilotRun& GetAutopilot() { return autopilot; }

private:
    Application& application;
    AutopilotRun& autopilot;
    bool shown = false;
};

}  // namespace app
