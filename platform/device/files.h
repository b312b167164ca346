#pragma once
// Files and folders, for the caches the game keeps in its data folder. Failures never throw: they
// come back as false / nullopt with a warning that names the path and the reason.
#include <optional>
#include <string>

#include "platform/device/picture.h"

namespace oto {

struct File {
    static bool Exists(const std::string& path);  // a regular file (not a folder)
    static std::optional<Bytes> ReadAllBytes(const std::string& path);
    // Replaces the file as a whole: the bytes go to a temporary file beside it, which is flushed to
    // disk and then renamed over the old one, so a crash or a full disk leaves either the old file
    // or the new one, never half a picture. The folder must exist.
    static bool WriteAllBytes(const std::string& path, const Bytes& bytes);
    static std::optional<std::string> ReadAllText(const std::string& path);
    static bool WriteAllText(const std::string& path, const std::string& text);
    static bool Delete(const std::string& path);  // true when the file is gone (or was never there)
};

struct Directory {
    static bool Exists(const std::string& path);
    // Creates the folder and any missing parents; true when it exists afterwards.
    static bool CreateDirectory(const std::string& path);
};

}  // namespace oto
