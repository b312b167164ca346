#pragma once
// Faults of the machine under the game, made real for tests: a small disk that fills up, a read-only
// folder, too few file descriptors.
//
// Disks and read-only folders are mounts (a tmpfs of a given size; a read-only bind mount) inside a
// private mount namespace of the test process, so they vanish with it and no one else sees them. As
// root that needs only CLONE_NEWNS; other users get a user namespace too, where they may mount. Inside
// either, file permissions do not stop the process (root, or root of its namespace), which is why a
// read-only folder is a read-only mount and not a chmod. The namespace needs a single-threaded
// process: enter it before starting threads.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace oto::test {

namespace detail {
inline bool writeText(const char* path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return bool(out.flush());
}
}  // namespace detail

// Enters a private mount namespace once per process. False and `why` when the machine allows none.
inline bool privateMounts(std::string& why) {
    static int state = 0;  // 0 not tried, 1 in, -1 impossible
    static std::string reason;
    if (state == 0) {
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        int flags = CLONE_NEWNS;
        if (uid != 0)
            flags |= CLONE_NEWUSER;
        if (unshare(flags) != 0) {
            reason = std::string("unshare: ") + std::strerror(errno);
            state = -1;
        } else {
            if (uid != 0) {
                detail::writeText("/proc/self/setgroups", "deny");
                detail::writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
                detail::writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
            }
            // Nothing mounted here may reach the machine's own mount table.
            if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
                reason = std::string("making mounts private: ") + std::strerror(errno);
                state = -1;
            } else {
                state = 1;
            }
        }
    }
    why = reason;
    return state == 1;
}

// A tmpfs of `bytes` (rounded to pages) at a fresh folder; unmounted and removed at the end.
class TinyDisk {
  public:
    explicit TinyDisk(size_t bytes) {
        std::string pattern = (std::filesystem::temp_directory_path() / "otopark-disk-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            m_why = "mkdtemp failed";
            return;
        }
        m_path = pattern;
        if (!privateMounts(m_why))
            return;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (mount("tmpfs", m_path.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            m_why = std::string("mount tmpfs: ") + std::strerror(errno);
            return;
        }
        m_mounted = true;
    }
    ~TinyDisk() {
        if (m_mounted)
            umount2(m_path.c_str(), MNT_DETACH);
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;

    bool ok() const { return m_mounted; }
    const std::string& why() const { return m_why; }
    const std::string& path() const { return m_path; }

    size_t freeBytes() const {
        struct statvfs s {};
        statvfs(m_path.c_str(), &s);
        return size_t(s.f_bavail) * size_t(s.f_frsize);
    }
    // Fills the disk with a file of its own until at most `leave` bytes stay free.
    void fillLeaving(size_t leave) {
        const std::string filler = m_path + "/.filler";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        const std::string block(4096, 'f');
        while (fd >= 0 && freeBytes() > leave) {
            const size_t want = std::min(block.size(), freeBytes() - leave);
            if (::write(fd, block.data(), want) <= 0)
                break;
        }
        if (fd >= 0)
            ::close(fd);
    }
    void unfill() {
        std::error_code ec;
        std::filesystem::remove(m_path + "/.filler", ec);
    }

  private:
    std::string m_path, m_why;
    bool m_mounted = false;
};

// `dir` (or a single file) read-only for as long as this lives: a read-only bind mount over it.
class ReadOnlyMount {
  public:
    explicit ReadOnlyMount(const std::string& path) : m_path(path) {
        if (!privateMounts(m_why))
            return;
        if (mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            m_why = std::string("bind mount: ") + std::strerror(errno);
            return;
        }
        m_mounted = true;
        if (mount(nullptr, path.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            m_why = std::string("read-only remount: ") + std::strerror(errno);
        else
            m_readOnly = true;
    }
    ~ReadOnlyMount() { release(); }
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;
    void release() {
        if (m_mounted)
            umount2(m_path.c_str(), MNT_DETACH);
        m_mounted = m_readOnly = false;
    }
    bool ok() const { return m_readOnly; }
    const std::string& why() const { return m_why; }

  private:
    std::string m_path, m_why;
    bool m_mounted = false, m_readOnly = false;
};

// The highest open descriptor plus one: what RLIMIT_NOFILE must allow for no new one to open.
inline int descriptorsInUse() {
    int top = -1;
    for (int fd = 0; fd < 65536; ++fd)
        if (fcntl(fd, F_GETFD) != -1)
            top = fd;
    return top + 1;
}

// At most `spare` more descriptors for as long as this lives (counted above the highest in use; the
// process's lower free ones, if any, come on top).
class DescriptorLimit {
  public:
    explicit DescriptorLimit(int spare) {
        getrlimit(RLIMIT_NOFILE, &m_original);
        const int top = descriptorsInUse();
        // Free numbers below the highest one in use would be spare descriptors too: fill them.
        for (;;) {
            const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                break;
            if (fd >= top) {
                ::close(fd);
                break;
            }
            m_fillers.push_back(fd);
        }
        rlimit limit = m_original;
        limit.rlim_cur = rlim_t(top + spare);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    ~DescriptorLimit() { release(); }
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;
    void release() {
        setrlimit(RLIMIT_NOFILE, &m_original);
        for (const int fd : m_fillers)
            ::close(fd);
        m_fillers.clear();
    }

  private:
    rlimit m_original{};
    std::vector<int> m_fillers;
};

}  // namespace oto::test
