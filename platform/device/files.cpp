/*
 * Reads, writes, checks and deletes files and folders through POSIX calls and std::filesystem.
 * Both readers go through readAll() and both writers through writeAtomically(), so text and bytes
 * follow the same path and differ only in the container. Failed system calls are turned into text
 * by reason(), which reads errno and therefore has to run before another call can change it.
 */
#include "platform/device/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/core/log.h"

namespace fs = std::filesystem;

namespace oto {

namespace {

std::string reason() {
    return std::strerror(errno);
}

// write() may take only part of the data: if 60 of 100 bytes go out, data moves on by 60 and the
// loop tries again with 40. An empty buffer succeeds without a call.
bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

std::optional<Bytes> readAll(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Log::warning("cannot read " + path + ": " + reason());
        return std::nullopt;
    }
    Bytes out;
    uint8_t buf[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            Log::warning("cannot read " + path + ": " + reason());
            ::close(fd);
            return std::nullopt;
        }
        // Zero bytes means the end of the file, so an empty file gives empty Bytes and not
        // nullopt.
        if (n == 0)
            break;
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return out;
}

bool writeAtomically(const std::string& path, const uint8_t* data, size_t size) {
    if (path.empty()) {
        Log::warning("cannot write a file without a name");
        return false;
    }
    static std::atomic<unsigned> counter{0};
    // The temporary name stays in the target's folder because rename() cannot cross file systems.
    // Process id and counter keep writers apart, as in list.json.tmp-4321-0, and O_EXCL refuses a
    // name already there.
    std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::warning("cannot write " + path + ": " + reason());
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete contents.
    bool ok = writeAll(fd, data, size) && ::fsync(fd) == 0;
    // Saved now, since close() and unlink() below may overwrite errno.
    std::string why = ok ? "" : reason();
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = reason();
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        why = reason();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Log::warning("cannot write " + path + ": " + why);
        return false;
    }
    // The rename itself is durable once the folder's entry is on disk too.
    std::string dir = fs::path(path).parent_path().string();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace

bool File::Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

std::optional<Bytes> File::ReadAllBytes(const std::string& path) {
    return readAll(path);
}

bool File::WriteAllBytes(const std::string& path, const Bytes& bytes) {
    return writeAtomically(path, bytes.data(), bytes.size());
}

std::optional<std::string> File::ReadAllText(const std::string& path) {
    std::optional<Bytes> b = readAll(path);
    if (!b)
        return std::nullopt;
    return std::string(b->begin(), b->end());
}

bool File::WriteAllText(const std::string& path, const std::string& text) {
    return writeAtomically(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

bool File::Delete(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) {
        Log::warning("cannot delete " + path + ": " + ec.message());
        return false;
    }
    return true;
}

bool Directory::Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool Directory::CreateDirectory(const std::string& path) {
    std::error_code ec;
    if (!path.empty())
        fs::create_directories(path, ec);
    // Success is judged by whether the folder exists, because create_directories() also returns
    // false for one already there. The separate code keeps the creation error in ec for the
    // warning.
    std::error_code check;
    if (!path.empty() && fs::is_directory(path, check))
        return true;
    Log::warning("cannot create the folder " + path + ": " + (ec ? ec.message() : "a file is in the way"));
    return false;
}

}  // namespace oto
