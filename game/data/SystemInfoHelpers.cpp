// The program helpers beside the data object: the program folder, the file version and the
// text conversions into shared buffers.

#include <cstring>
#include <string>

#include "data/SystemInfo.h"
#include "platform/Path.h"
#include "platform/TextCodec.h"

namespace {

// Works out the program's folder once and caches it, holds a version block that is registered
// first and read in parts later, and converts text between UTF-16 and UTF-8 in static buffers.
// GetProgramFolder and SetWorkingFolderToProgram share the cached folder until
// SystemInfo_ResetProgramFolder drops it. A registered version reaches the GetVersion functions
// only after ReadFileVersion has copied it from g_Registered to g_FileVersion. Each converter
// returns a pointer into its own buffer, which its next call overwrites, so text that must last
// has to be copied.
constexpr size_t kNarrowUnits = 1024;
constexpr size_t kWideUnits = 1024;
constexpr uint32_t kVersionSignature = 0xFEEF04BDu;

struct CProgramFolder {
    bool computed = false;
    std::string text;
    std::string programPath;  // a stand-in for the program file's path (tests); empty: the real one
};
CProgramFolder g_Folder;

// The fixed file information of a version resource: 13 words, 52 bytes.
struct CFileVersionBlock {
    uint32_t signature = 0;
    uint32_t structVersion = 0;
    uint32_t fileVersionMS = 0;
    uint32_t fileVersionLS = 0;
    uint32_t productVersionMS = 0;
    uint32_t productVersionLS = 0;
    uint32_t flagsMask = 0;
    uint32_t flags = 0;
    uint32_t os = 0;
    uint32_t type = 0;
    uint32_t subtype = 0;
    uint32_t dateMS = 0;
    uint32_t dateLS = 0;
};
static_assert(sizeof(CFileVersionBlock) == 52, "the fixed file information is 52 bytes");

bool g_HasVersionResource = false;
CFileVersionBlock g_Registered;
CFileVersionBlock g_FileVersion;

char g_Narrow[kNarrowUnits];
char16_t g_Wide[kWideUnits];

const std::string& ProgramFolder() {
    if (g_Folder.computed) return g_Folder.text;
    std::string path = g_Folder.programPath.empty() ? platform::ExecutablePath() : g_Folder.programPath;
    // Cuts at the last separator of either kind: "C:\game\run.exe" becomes "C:\game". An empty
    // path never enters the loop.
    for (size_t i = path.size(); i-- > 1;) {
        if (path[i] == '/' || path[i] == '\\') {
            path.resize(i);
            break;
        }
    }
    g_Folder.text = path;
    g_Folder.computed = true;
    return g_Folder.text;
}

}  // namespace

// Returns the size including the closing zero, so "C:\game" needs 8. A null buffer or a size of 0
// only asks for that size; a buffer that is too small is left untouched and gives 0.
uint32_t GetProgramFolder(char* buffer, uint32_t size) {
    const std::string& folder = ProgramFolder();
    const uint32_t needed = uint32_t(folder.size() + 1);
    if (buffer == nullptr || size == 0) return needed;
    if (size < needed) return 0;
    std::memcpy(buffer, folder.c_str(), needed);
    return needed;
}

bool SetWorkingFolderToProgram() {
    const std::string& folder = ProgramFolder();
    return !folder.empty() && platform::ChangeCurrentFolder(folder);
}

void SystemInfo_ResetProgramFolder(const char* programPath) {
    // The whole cache goes first, as this assignment would also wipe a path set before it; the
    // next ProgramFolder call computes afresh.
    g_Folder = CProgramFolder();
    g_Folder.programPath = programPath ? programPath : "";
}

void SystemInfo_RegisterFileVersion(uint16_t major, uint16_t minor, uint16_t build, uint16_t revision) {
    g_Registered = CFileVersionBlock();
    g_Registered.signature = kVersionSignature;
    g_Registered.structVersion = 0x00010000u;
    g_Registered.fileVersionMS = uint32_t(major) << 16 | minor;
    g_Registered.fileVersionLS = uint32_t(build) << 16 | revision;
    g_Registered.productVersionMS = g_Registered.fileVersionMS;
    g_Registered.productVersionLS = g_Registered.fileVersionLS;
    g_HasVersionResource = true;
}

void SystemInfo_ClearFileVersion() {
    g_HasVersionResource = false;
    g_Registered = CFileVersionBlock();
    g_FileVersion = CFileVersionBlock();
}

void ReadFileVersion() {
    // No version resource: the parts stay as they were (0 from the start).
    if (!g_HasVersionResource) return;
    g_FileVersion = g_Registered;
}

uint16_t GetVersionMajor() {
    return uint16_t(g_FileVersion.fileVersionMS >> 16);
}
uint16_t GetVersionMinor() {
    return uint16_t(g_FileVersion.fileVersionMS & 0xFFFFu);
}
uint16_t GetVersionBuild() {
    return uint16_t(g_FileVersion.fileVersionLS >> 16);
}
uint16_t GetVersionRevision() {
    return uint16_t(g_FileVersion.fileVersionLS & 0xFFFFu);
}

// Null gives an empty text, so the result is never null, unlike that of Utf8ToWide.
const char* WideToUtf8(const char16_t* text) {
    std::memset(g_Narrow, 0, sizeof g_Narrow);
    if (text == nullptr) return g_Narrow;
    platform::Utf16ToUtf8(std::u16string_view(text), g_Narrow, kNarrowUnits);
    return g_Narrow;
}

// Null means there is no usable text: the input was null or did not fit. In both cases the buffer
// is zeroed, so a pointer kept from an earlier call then reads as empty.
const char16_t* Utf8ToWide(const char* text) {
    std::memset(g_Wide, 0, sizeof g_Wide);
    if (text == nullptr) return nullptr;
    bool truncated = false;
    platform::Utf8ToUtf16(std::string_view(text), g_Wide, kWideUnits, &truncated);
    if (truncated) {
        std::memset(g_Wide, 0, sizeof g_Wide);
        return nullptr;
    }
    return g_Wide;
}
