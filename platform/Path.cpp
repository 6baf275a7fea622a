/*
 * Turns names written with either slash and any letter case into paths that exist on a
 * case-sensitive disk. Resolve does the work: it tries the name as written, then walks it
 * component by component, searching a folder's entries only where the exact spelling is missing.
 * The public lookups differ in what they make of an incomplete result: ResolvePathCase gives
 * nothing, while ResolvePathCaseForCreate and NativePath keep the partly corrected path. No
 * results are cached, so each call sees the disk as it is then.
 */
#include "platform/Path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {

namespace {

// Folds only 'A' to 'Z', whatever the locale; the bytes of a UTF-8 name outside ASCII must match
// exactly.
char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

// lstat does not follow a final symbolic link, so a link whose target is gone still counts as
// existing.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `folder` (empty: the current folder) that matches `name` ignoring case: the
// byte-wise smallest of them, so the choice does not depend on the order the disk lists them.
std::optional<std::string> FindInFolder(const std::string& folder, std::string_view name) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view entry(e->d_name);
        if (entry == "." || entry == "..") continue;
        if (EqualIgnoringAsciiCase(entry, name) && (!found || entry < *found)) found = std::string(entry);
    }
    ::closedir(dir);
    return found;
}

struct Resolved {
    std::string path;
    bool complete;  // every component was found
};

// With "data/maps" on disk and no such file in it, "Data\Maps\New.txt" becomes "data/maps/New.txt"
// with complete false.
Resolved Resolve(std::string_view input) {
    std::string path = ToForwardSlashes(input);
    if (path.empty()) return {path, false};
    if (Exists(path)) return {path, true};

    const bool trailingSlash = path.back() == '/';
    std::vector<std::string> parts;
    // Empty components are dropped, so "a//b" gives "a" and "b". The last component sets end to
    // the size, which moves start past it and ends the loop.
    for (std::size_t start = 0; start <= path.size();) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }

    std::string current = path[0] == '/' ? "/" : "";
    bool complete = true;
    for (const std::string& part : parts) {
        if (!current.empty() && current.back() != '/') current += '/';
        // After the first missing component there is no folder left to search, so the rest is
        // appended as written. "." and ".." are never looked up, as FindInFolder skips them.
        if (!complete || part == "." || part == "..") {
            current += part;
            continue;
        }
        const std::string exact = current + part;
        if (Exists(exact)) {
            current = exact;
            continue;
        }
        if (auto found = FindInFolder(current, part)) {
            current += *found;
        } else {
            complete = false;
            current += part;
        }
    }
    if (trailingSlash && !current.empty() && current.back() != '/') current += '/';
    return {current, complete};
}

// Unlike Exists, this follows links: a link to a folder reports as a folder, and a dangling one
// fails here although its name resolves.
bool Stat(std::string_view path, struct stat& st) {
    const auto resolved = ResolvePathCase(path);
    return resolved && ::stat(resolved->c_str(), &st) == 0;
}

}  // namespace

std::string ToForwardSlashes(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

bool IsAbsolutePath(std::string_view path) {
    return !path.empty() && (path[0] == '/' || path[0] == '\\');
}

std::string JoinPath(std::string_view base, std::string_view relative) {
    if (base.empty() || IsAbsolutePath(relative)) return ToForwardSlashes(relative);
    std::string out = ToForwardSlashes(base);
    if (relative.empty()) return out;
    if (out.back() != '/') out += '/';
    out += ToForwardSlashes(relative);
    return out;
}

std::optional<std::string> ResolvePathCase(std::string_view path) {
    Resolved r = Resolve(path);
    if (!r.complete) return std::nullopt;
    // The move is needed to avoid a copy, since a member of a local is not moved implicitly on
    // return.
    return std::move(r.path);
}

std::string ResolvePathCaseForCreate(std::string_view path) {
    return Resolve(path).path;
}

std::string NativePath(std::string_view path) {
    return Resolve(path).path;
}

std::FILE* OpenFile(std::string_view path, const char* mode) {
    if (!mode) return nullptr;
    const bool reads = mode[0] == 'r';
    const std::string resolved =
        reads ? ResolvePathCase(path).value_or(ToForwardSlashes(path)) : ResolvePathCaseForCreate(path);
    return std::fopen(resolved.c_str(), mode);
}

bool PathExists(std::string_view path) {
    return ResolvePathCase(path).has_value();
}

bool IsFolder(std::string_view path) {
    struct stat st {};
    return Stat(path, st) && S_ISDIR(st.st_mode);
}

bool IsRegularFile(std::string_view path) {
    struct stat st {};
    return Stat(path, st) && S_ISREG(st.st_mode);
}

std::optional<std::uint64_t> FileSize(std::string_view path) {
    struct stat st {};
    if (!Stat(path, st) || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::uint64_t>(st.st_size);
}

std::string CurrentFolder() {
    std::vector<char> buf(256);
    // Doubles from 256 bytes up to 1 MiB, and only while getcwd reports ERANGE, a buffer too
    // small.
    while (buf.size() <= (1u << 20)) {
        if (::getcwd(buf.data(), buf.size())) return std::string(buf.data());
        if (errno != ERANGE) break;
        buf.resize(buf.size() * 2);
    }
    return std::string();
}

std::string ExecutablePath() {
    std::vector<char> buf(256);
    while (buf.size() <= (1u << 20)) {
        const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return std::string();
        // readlink cuts a long path silently and adds no terminator, so a completely filled buffer
        // may hold a shortened path and is retried at twice the size.
        if (static_cast<std::size_t>(n) < buf.size())
            return std::string(buf.data(), static_cast<std::size_t>(n));
        buf.resize(buf.size() * 2);
    }
    return std::string();
}

std::string ExecutableFolder() {
    const std::string path = ExecutablePath();
    const std::size_t slash = path.rfind('/');
    // "/opt/game/run" gives "/opt/game"; for "/run" the slash itself is kept, giving "/" rather
    // than an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

bool ChangeCurrentFolder(std::string_view path) {
    const auto resolved = ResolvePathCase(path);
    return resolved && ::chdir(resolved->c_str()) == 0;
}

}  // namespace platform
