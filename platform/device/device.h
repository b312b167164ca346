#pragma once
// What the game asks of the device: its data folder, the network, the system language, opening a
// link, quitting. One DeviceSystem per engine holds the state (so each test's engine starts clean)
// and owns the HTTP worker, which it stops and joins when the engine ends.
//
//   Application::OpenURL(star);                 // the store page, in the desktop's browser
//   if (Application::internetReachability() != NetworkReachability::NotReachable) ...
//   std::string dir = Application::persistentDataPath() + "/TEP Games";
#include <sys/types.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/device/http.h"

namespace oto {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Starts a link opener with an argument vector (argv[0] is the program, found on PATH).
using LinkOpener = std::function<void(const std::vector<std::string>& argv)>;

class DeviceSystem : public EngineSystem {
  public:
    DeviceSystem();
    ~DeviceSystem() override;
    void endFrame() override { reapChildren(); }

    HttpBackend& http();  // libcurl, started on first use, unless replaced
    void setHttpBackend(std::unique_ptr<HttpBackend> backend);

    std::string persistentDataPath();

    std::optional<NetworkReachability> reachabilityOverride;
    std::optional<std::string> languageOverride;
    LinkOpener linkOpener;                                   // empty: spawn linkOpenerCommand
    std::vector<std::string> linkOpenerCommand{"xdg-open"};  // the URL is appended as the last argument
    bool quitRequested = false;

    // The default opener: starts the command without a shell and without waiting for it; the child
    // is reaped at a later frame's end. False (and a warning) when it cannot be started.
    bool spawn(const std::vector<std::string>& argv);
    size_t childrenRunning() const { return m_children.size(); }
    void reapChildren();

  private:
    std::unique_ptr<HttpBackend> m_http;
    std::vector<pid_t> m_children;
    std::string m_scratchDataDir;  // for engines without a data folder: removed with the system
};

// The engine's device system (installed with the other systems by installEngineSystems).
DeviceSystem& deviceSystem();

struct Application {
    // The engine's data folder (--data-dir), created if missing. An engine without one (tests) gets a
    // fresh scratch folder of its own, removed when the engine ends.
    static std::string persistentDataPath();

    // A cheap local guess, no traffic: reachable through the local network when some interface other
    // than loopback is up and has an address (IPv4, or IPv6 beyond link-local). It cannot tell
    // whether that network reaches the internet; the requests themselves say so. Mobile data is
    // never reported on the desktop. Tests and the runner can set the answer.
    static NetworkReachability internetReachability();
    static void setInternetReachabilityOverride(std::optional<NetworkReachability> value);

    // The English name of the system language from the locale (LC_ALL, then LC_MESSAGES, then LANG):
    // "Turkish", "German", "English"; simplified Chinese is "Chinese", traditional
    // "ChineseTraditional"; anything unknown (and the C locale) "Unknown".
    static std::string systemLanguage();
    static void setSystemLanguageOverride(std::optional<std::string> name);

    // Opens an http://, https:// or market:// link with the desktop's opener (xdg-open), started
    // with an argument vector, never through a shell, and not waited for. Any other link, or one
    // with whitespace, control or shell characters in it, is refused with a warning and nothing is
    // started. With no desktop to show it on (no DISPLAY or WAYLAND_DISPLAY), the link is logged
    // instead. True when the link was accepted.
    static bool OpenURL(const std::string& url);
    // Replaces what is started for an accepted link (tests watch it); an empty function restores the
    // desktop's opener.
    static void setLinkOpener(LinkOpener opener);

    // Asks the game to end: the main loop reads quitRequested() and stops after the frame.
    static void Quit();
    static bool quitRequested();
};

// The same folder under the device's name, for code that thinks of it as a device fact.
struct Device {
    static std::string persistentDataPath() { return Application::persistentDataPath(); }
};

}  // namespace oto
