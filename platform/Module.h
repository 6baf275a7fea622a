#pragma once

// Loadable libraries: plug-ins and the render back end. The platform's file suffix is written
// once, here; plug-in searches use kModulePattern where data names "*.dll".

#include <string>
#include <string_view>

#define ORVO_PLATFORM_MODULE_SUFFIX ".so"

namespace platform {

inline constexpr char kModuleSuffix[] = ORVO_PLATFORM_MODULE_SUFFIX;
inline constexpr char kModulePattern[] = "*" ORVO_PLATFORM_MODULE_SUFFIX;
// The render back ends, loaded from this folder below the plug-in root. Every back end's file
// follows one pattern: the folder, the stem, the back end's tag and the suffix. The headless
// back end has the empty tag, so its file is the plain "Render/OrvoPlugin_Render.so"; the
// OpenGL one is tagged "GL".
#define ORVO_PLATFORM_RENDER_MODULE_STEM "OrvoPlugin_Render"
inline constexpr char kRenderModuleFolder[] = "Render/";
inline constexpr char kRenderModuleFileName[] = ORVO_PLATFORM_RENDER_MODULE_STEM ORVO_PLATFORM_MODULE_SUFFIX;
inline constexpr char kRenderModulePath[] =
    "Render/" ORVO_PLATFORM_RENDER_MODULE_STEM ORVO_PLATFORM_MODULE_SUFFIX;
inline constexpr char kRenderModuleTagGL[] = "GL";
// The path below the plug-in root of the back end with the given tag.
inline std::string RenderModulePath(std::string_view tag) {
    return std::string(kRenderModuleFolder) + ORVO_PLATFORM_RENDER_MODULE_STEM + std::string(tag) +
           kModuleSuffix;
}

// An opaque handle of a loaded library; null is no library. Handles order like pointers, so
// they can be kept in ordered sets.
struct ModuleRecord;
using ModuleHandle = ModuleRecord*;

// Loads a library by path ('\\' accepted, letter case resolved as in Path.h; a bare file name
// is taken from the current folder when it is there, else searched as the system does). Its
// symbols stay private to it. On failure returns null and, when `error` is given, the loader's
// reason.
ModuleHandle LoadModule(std::string_view path, std::string* error = nullptr);
// The address of an exported symbol, or null.
void* FindModuleExport(ModuleHandle module, const char* name);
// Releases a library loaded by LoadModule; false (with the reason) when the loader refuses.
bool ReleaseModule(ModuleHandle module, std::string* error = nullptr);
// The file of the loaded library (or program) whose code or data holds `address`; empty when
// none does.
std::string ModuleFileOf(const void* address);

// Owns one loaded library and releases it when destroyed.
class Module {
public:
    Module() = default;
    ~Module() { Release(); }
    Module(Module&& other) noexcept;
    Module& operator=(Module&& other) noexcept;
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    // Releases the library held, then loads `path`; on failure Error() tells why.
    bool Load(std::string_view path);
    void Release();

    bool IsLoaded() const { return m_pHandle != nullptr; }
    ModuleHandle Handle() const { return m_pHandle; }
    const std::string& Error() const { return m_strError; }

    void* FindExport(const char* name) const { return FindModuleExport(m_pHandle, name); }
    // An exported function, typed by the caller: FindFunction<void (*)()>("DllStartPlugin").
    template <typename Function>
    Function FindFunction(const char* name) const {
        return reinterpret_cast<Function>(FindExport(name));
    }

private:
    ModuleHandle m_pHandle = nullptr;
    std::string m_strError;
};

}  // namespace platform
