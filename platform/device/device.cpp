/*
 * Answers the game's questions about its surroundings and starts the program that opens a link.
 * The static Application calls go through deviceSystem() to the current engine's DeviceSystem,
 * where the overrides, the quit flag, the HTTP backend and the child process ids live. An accepted
 * link passes from OpenURL() to a replacement opener, a log line or spawn(), which records the new
 * pid. reapChildren() later collects finished children, at the end of a frame and once more on
 * destruction.
 */
#include "platform/device/device.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/device/curl_http_backend.h"
#include "platform/device/links.h"
#include "platform/device/system_language.h"

extern char** environ;

namespace oto {

namespace fs = std::filesystem;

namespace {

bool hasDesktop() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

NetworkReachability probeInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        // An interface can be listed without an address, so the null check has to come before
        // sa_family is read below.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK))
            continue;
        if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING))
            continue;
        if (i->ifa_addr->sa_family == AF_INET) {
            up = true;
        } else if (i->ifa_addr->sa_family == AF_INET6) {
            const auto* a6 = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr);
            // An IPv6 address in fe80::/10 is link-local and leaves up false, so the loop goes on
            // to the next entry; a global one sets it and ends the loop.
            up = !IN6_IS_ADDR_LINKLOCAL(&a6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&a6->sin6_addr);
        }
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

}  // namespace

// --- system

DeviceSystem::DeviceSystem() = default;

DeviceSystem::~DeviceSystem() {
    m_http.reset();  // stops and joins the HTTP worker before anything else goes
    // An opener still running now is left to finish on its own; the operating system reaps it once the game
    // has exited.
    reapChildren();
    // Only a folder that mkdtemp() made is ever named here, so a configured dataDir survives the
    // engine.
    if (!m_scratchDataDir.empty()) {
        std::error_code ec;
        fs::remove_all(m_scratchDataDir, ec);
    }
}

HttpBackend& DeviceSystem::http() {
    if (!m_http)
        m_http = std::make_unique<CurlHttpBackend>();
    return *m_http;
}

// The previous backend is destroyed here, so a reference kept from http() no longer holds
// afterwards. Passing null makes the next http() call create a CurlHttpBackend.
void DeviceSystem::setHttpBackend(std::unique_ptr<HttpBackend> backend) {
    m_http = std::move(backend);
}

std::string DeviceSystem::persistentDataPath() {
    std::string dir = Engine::get().config().dataDir;
    if (dir.empty()) {
        if (m_scratchDataDir.empty()) {
            // mkdtemp() overwrites the six X characters in this buffer, which is why the pattern
            // is a mutable string and is stored only after success.
            std::string pattern = (fs::temp_directory_path() / "otopark-data-XXXXXX").string();
            if (mkdtemp(pattern.data())) {
                m_scratchDataDir = pattern;
            } else {
                Log::error(std::string("cannot create a scratch data folder: ") + std::strerror(errno));
                return "";
            }
        }
        return m_scratchDataDir;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec)
        Log::error("cannot create the data folder " + dir + ": " + ec.message());
    return dir;
}

bool DeviceSystem::spawn(const std::vector<std::string>& argv) {
    if (argv.empty())
        return false;
    // The pointers borrow the strings in argv, which outlive the posix_spawnp() call; the list
    // must end with a null pointer.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // STDERR_FILENO + 1 is 3, so descriptors from 3 upward are closed while stdout and stderr stay
    // shared with the game.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);  // no game files or sockets
#endif
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The browser gets ordinary signals, not whatever the game blocks or ignores, and a session of
    // its own so that stopping the game from its terminal leaves the browser open.
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGCHLD);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
    flags |= POSIX_SPAWN_SETSID;
#endif
    // The mask, the default signals and the new session take effect only through these flags;
    // setting the attributes alone changes nothing.
    posix_spawnattr_setflags(&attr, flags);

    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::warning("cannot start " + argv[0] + " to open a link: " + std::strerror(rc));
        return false;
    }
    m_children.push_back(pid);
    return true;
}

// waitpid() with WNOHANG returns 0 for a child still running, which keeps it in the list. A
// finished child gives back its pid, and ECHILD means there is nothing left to wait for, so both
// are dropped.
void DeviceSystem::reapChildren() {
    std::erase_if(m_children, [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

DeviceSystem& deviceSystem() {
    return Engine::get().requiredSystem<DeviceSystem>("DeviceSystem");
}

// --- facade

std::string Application::persistentDataPath() {
    return deviceSystem().persistentDataPath();
}

NetworkReachability Application::internetReachability() {
    const DeviceSystem& d = deviceSystem();
    if (d.reachabilityOverride)
        return *d.reachabilityOverride;
    return probeInterfaces();
}

void Application::setInternetReachabilityOverride(std::optional<NetworkReachability> value) {
    deviceSystem().reachabilityOverride = value;
}

std::string Application::systemLanguage() {
    const DeviceSystem& d = deviceSystem();
    if (d.languageOverride)
        return *d.languageOverride;
    return languageFromLocale(messagesLocaleFromEnvironment());
}

void Application::setSystemLanguageOverride(std::optional<std::string> name) {
    deviceSystem().languageOverride = std::move(name);
}

bool Application::OpenURL(const std::string& url) {
    std::string why = linkRefusal(url);
    if (!why.empty()) {
        Log::warning("refused to open the link \"" + printableLink(url) + "\": " + why);
        return false;
    }
    DeviceSystem& d = deviceSystem();
    // Works on a copy so that the stored command does not grow: {"xdg-open"} becomes {"xdg-open",
    // url} for this call alone.
    std::vector<std::string> argv = d.linkOpenerCommand;
    argv.push_back(url);
    // Checked before the desktop test, so a replacement opener sees accepted links even where no
    // display exists.
    if (d.linkOpener) {
        d.linkOpener(argv);
        return true;
    }
    if (!hasDesktop()) {
        Log::info("no desktop to open links on; the link was " + url);
        return true;
    }
    d.spawn(argv);
    return true;
}

void Application::setLinkOpener(LinkOpener opener) {
    deviceSystem().linkOpener = std::move(opener);
}

void Application::Quit() {
    Log::info("quit requested");
    deviceSystem().quitRequested = true;
}

bool Application::quitRequested() {
    return deviceSystem().quitRequested;
}

}  // namespace oto
