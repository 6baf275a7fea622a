/*
 * Wraps the dynamic loader: a path is normalised and matched to the file's real letter case, then
 * opened, and failures come back as text. The free functions do that work on a bare handle. The
 * class keeps one handle and the last error on top of them, and a move empties its source, so two
 * objects do not release the same load.
 */
#include "platform/Module.h"

#include <dlfcn.h>

#include <utility>

#include "platform/Path.h"

namespace platform {

namespace {

// dlerror clears the pending text as it returns it, so it is read once and copied; callers empty
// it beforehand to keep an older failure out of the reason.
std::string LoaderError(const char* fallback) {
    const char* text = ::dlerror();
    return text ? std::string(text) : std::string(fallback);
}

}  // namespace

ModuleHandle LoadModule(std::string_view path, std::string* error) {
    std::string file = ToForwardSlashes(path);
    if (file.empty()) {
        if (error) *error = "empty library path";
        return nullptr;
    }
    if (file.find('/') == std::string::npos) {
        // A bare name is looked for in the current folder first; the loader would not look in the
        // current folder at all for a bare name.
        if (auto local = ResolvePathCase("./" + file)) file = *local;
    } else if (auto resolved = ResolvePathCase(file)) {
        file = *resolved;
    }
    ::dlerror();
    // Immediate binding makes a library with an unresolved function fail here, not at the first
    // call into it.
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) *error = LoaderError("cannot load library");
        return nullptr;
    }
    return static_cast<ModuleHandle>(handle);
}

void* FindModuleExport(ModuleHandle module, const char* name) {
    if (!module || !name) return nullptr;
    return ::dlsym(static_cast<void*>(module), name);
}

bool ReleaseModule(ModuleHandle module, std::string* error) {
    if (!module) return true;
    ::dlerror();
    if (::dlclose(static_cast<void*>(module)) != 0) {
        if (error) *error = LoaderError("cannot release library");
        return false;
    }
    return true;
}

Module::Module(Module&& other) noexcept
    : m_pHandle(std::exchange(other.m_pHandle, nullptr)), m_strError(std::move(other.m_strError)) {}

Module& Module::operator=(Module&& other) noexcept {
    if (this != &other) {
        Release();
        m_pHandle = std::exchange(other.m_pHandle, nullptr);
        m_strError = std::move(other.m_strError);
    }
    return *this;
}

bool Module::Load(std::string_view path) {
    Release();
    // Drops any reason that a refused release has just left, so Error() speaks of this load alone.
    m_strError.clear();
    m_pHandle = LoadModule(path, &m_strError);
    return m_pHandle != nullptr;
}

void Module::Release() {
    if (m_pHandle) {
        ReleaseModule(m_pHandle, &m_strError);
        m_pHandle = nullptr;
    }
}

std::string ModuleFileOf(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) return std::string();
    return info.dli_fname;
}

}  // namespace platform
