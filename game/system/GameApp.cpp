/*
 * Opens the string tables beside the program and answers texts, language paths, edition and
 * processor speed from them. The constructor loads the tables first, derives the edition and
 * speed, and only then installs ShellServices, through which the data objects reach the same
 * answers; the destructor goes the other way. Text lookups share one path: the text module, then
 * the program's own table, then an empty text. Their results sit in buffers of the object, which
 * later calls overwrite.
 */
#include "system/GameApp.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "Common/OrvoString.h"
#include "api/ZuriRURIMain.h"
#include "data/GameObjects.h"
#include "data/GameShellServices.h"
#include "platform/Path.h"
#include "platform/Report.h"
#include "platform/SystemInfo.h"
#include "platform/TextCodec.h"
#include "state/GameContext.h"
#include "system/GuiShell.h"
#include "system/SoundManager.h"
#include "system/StartFailure.h"
#include "system/UserDataFolder.h"

namespace {

CGameApp* g_pGameApp = nullptr;

constexpr char kTextModule[] = "language";
constexpr char kSettingsModule[] = "Settings";

// Turns each 3 bytes into 4 characters and fills a short last group with "=". 16 bytes make five
// full groups and one of a single byte: 20 characters, then 4 ending in "==".
std::string Base64(const uint8_t* bytes, size_t size) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < size; i += 3) {
        const uint32_t b0 = bytes[i];
        const uint32_t b1 = i + 1 < size ? bytes[i + 1] : 0;
        const uint32_t b2 = i + 2 < size ? bytes[i + 2] : 0;
        const uint32_t word = (b0 << 16) | (b1 << 8) | b2;
        out += kAlphabet[(word >> 18) & 63];
        out += kAlphabet[(word >> 12) & 63];
        out += i + 1 < size ? kAlphabet[(word >> 6) & 63] : '=';
        out += i + 2 < size ? kAlphabet[word & 63] : '=';
    }
    return out;
}

// The hardware address of the first network interface that has one (loopback and all-zero
// addresses skipped, interfaces in name order).
bool FirstAdapterAddress(uint8_t address[6]) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code given, a folder that cannot be opened yields no entries instead of an
    // exception, and the function answers false.
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", error))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting makes the choice the same on each run with the same
    // interfaces.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::FILE* file = std::fopen(("/sys/class/net/" + name + "/address").c_str(), "r");
        if (file == nullptr) continue;
        unsigned v[6] = {};
        const int read =
            std::fscanf(file, "%2x:%2x:%2x:%2x:%2x:%2x", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
        std::fclose(file);
        // Fewer than six parsed pairs means the interface has no address of this form.
        if (read != 6) continue;
        bool zero = true;
        for (int i = 0; i < 6; ++i) {
            address[i] = uint8_t(v[i]);
            zero = zero && v[i] == 0;
        }
        // An all-zero address has been written to the output by now, so the output counts only
        // when the answer is true.
        if (!zero) return true;
    }
    return false;
}

}  // namespace

namespace {

// The configuration table of the game's context.
struct CConfigTablePart {
    CConfigTable m_Table;
};

}  // namespace

// CConfigTable is just a name for a std::map type; the wrapping struct gives the context's part a
// type of its own.
CConfigTable& GameConfigTable() {
    return OrvoGameContext().Part<CConfigTablePart>().m_Table;
}

CGameApp* GameApp() {
    return g_pGameApp;
}

// The buffer is ample: a 32-bit number has at most 10 digits and a terminating zero. The text
// passed in stays unchanged.
OrvoString AppendNumberText(const OrvoString& text, unsigned number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%u", number);
    OrvoString result(text);
    result += digits;
    return result;
}

// The application's answers to the data objects and the game's effect nodes: its texts,
// language folder, edition and processor speed, the sound table's volumes the option file gives,
// the GUI's display area after the render window changes size and the club screen's emblems.
class CGameApp::ShellServices final : public CGameShellServices {
public:
    // Holds a reference to the application, so it must not be used after that object is gone. Its
    // texts are returned as strings, copies that later lookups do not overwrite.
    explicit ShellServices(CGameApp& app) : m_App(app) {}
    std::string GetTextA(uint32_t id) const override { return m_App.GetTextA(int(id)); }
    std::u16string GetText(uint32_t id) const override { return m_App.GetText(int(id)); }
    std::string GetLanguageFolder() const override { return m_App.GetLanguageFolder(); }
    int GetEdition() const override { return m_App.m_Edition; }
    bool IsFastCpu() const override { return m_App.m_FastCpu; }
    void SetBgmVolume(int level) override {
        // Without a sound manager the level is dropped here, not kept for later.
        if (CSoundManager* sounds = SoundManager()) sounds->SetBgmVolume(unsigned(level));
    }
    void SetSeVolume(int level) override {
        if (CSoundManager* sounds = SoundManager()) sounds->SetSeVolume(unsigned(level));
    }
    void UpdateDisplayArea() override {
        if (ZURIRURI::IsInitialized()) ZURIRURI::UpdateDisplayArea(0.0f, 0.0f);
    }
    uint32_t GetClubEmblem(int32_t club) const override {
        return GuiShell() != nullptr ? GuiShell()->GetClubEmblem(club) : 0;
    }

private:
    CGameApp& m_App;
};

// The order matters: the edition comes from text 150, so the text module must be loaded before it,
// and the services are installed last, when the values they hand out are set. The services
// replaced are remembered for the destructor.
CGameApp::CGameApp(const std::string& folder) : m_strFolder(folder) {
    g_pGameApp = this;
    std::memset(m_WideText, 0, sizeof m_WideText);
    std::memset(m_NarrowText, 0, sizeof m_NarrowText);
    std::memset(m_LanguageId, 0, sizeof m_LanguageId);
    m_pTextModule = LoadModule(kTextModule);
    m_pSettingsModule = LoadModule(kSettingsModule);
    // Only the settings table is required here; without the text module the lookups fall back to
    // the program's own texts.
    if (!m_pSettingsModule) {
        platform::ShowMessageBox("Error", "File Missing \"Settings.dll\".", platform::MessageIcon::Error);
        platform::EndProcess(-1, "the numeric configuration module is missing");
    }
    LoadConfigTable();
    LoadTextFilters();
    // atoi gives 0 for an empty or non-numeric text, so a missing text 150 means edition 0.
    m_Edition = std::atoi(GetTextA(150));
    ReadProcessorSpeed();
    m_pShellServices = std::make_unique<ShellServices>(*this);
    m_pPreviousServices = SetGameShell(m_pShellServices.get());
}

CGameApp::~CGameApp() {
    // The earlier services go back first, before the modules that these ones read from are
    // released.
    SetGameShell(m_pPreviousServices);
    ClearTextFilters();
    m_pTextModule.reset();
    m_pSettingsModule.reset();
    if (g_pGameApp == this) g_pGameApp = nullptr;
}

// A module is the string-table file of that base name in the folder, or null when there is none;
// one that cannot be read or is refused ends the start (EndWithDamagedFile).
std::unique_ptr<platform::StringTable> CGameApp::LoadModule(const char* baseName) const {
    const std::string path =
        platform::JoinPath(m_strFolder, std::string(baseName) + platform::kStringTableSuffix);
    // A missing file is left to the caller to judge, unlike a damaged one.
    if (!platform::PathExists(path)) return nullptr;
    auto table = std::make_unique<platform::StringTable>();
    if (!table->Load(path)) {
        // A table that is there but cannot be used ends the start: the game would go on without
        // its words or numbers.
        EndWithDamagedFile(path, "cannot be used (" + table->Error() + ")");
        return nullptr;
    }
    return table;
}

// The output must hold kTextBufferUnits bytes. It is zeroed first, so an id that neither table
// knows gives an empty text.
void CGameApp::ReadText(int id, char* out) {
    std::memset(out, 0, kTextBufferUnits);
    if (m_pTextModule && m_pTextModule->CopyText(uint32_t(id), out, kTextBufferUnits) != 0) return;
    const char* own = GameShell_OwnText(uint32_t(id));
    if (own != nullptr) {
        // Copies at most 1023 bytes; the last byte keeps the zero from the memset, so a longer
        // text is cut but still terminated.
        std::strncpy(out, own, kTextBufferUnits - 1);
    }
}

// The same lookup order as ReadText, in UTF-16: the module's wide text, else the own text
// converted from UTF-8.
const char16_t* CGameApp::GetText(int id) {
    std::memset(m_WideText, 0, sizeof m_WideText);
    if (m_pTextModule && m_pTextModule->CopyWideText(uint32_t(id), m_WideText, kTextBufferUnits) != 0)
        return m_WideText;
    const char* own = GameShell_OwnText(uint32_t(id));
    if (own != nullptr) platform::Utf8ToUtf16(own, m_WideText, kTextBufferUnits);
    return m_WideText;
}

const char16_t* CGameApp::GetShownText(int id) {
    const char16_t* text = GetText(id);
    // The insert succeeds only for an id not seen before, so the set holds each missing id once
    // and the warning is not repeated every frame.
    if (*text == u'\0' && m_MissingTexts.insert(id).second)
        platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                          "GUI: the screens show text %d, which the text tables lack\n", id);
    return text;
}

const char* CGameApp::GetTextA(int id) {
    ReadText(id, m_NarrowText);
    return m_NarrowText;
}

// Text 109 serves both as a number here and as a path part below. These functions refill the same
// m_LanguageId buffer.
int CGameApp::GetLanguageId() {
    ReadText(109, m_LanguageId);
    return std::atoi(m_LanguageId);
}

// A text 109 of "3" gives "./Resource/3" here and "Resource/3.ovp" for the pack. Each path has a
// string of its own, so asking for one leaves the other's pointer valid.
const char* CGameApp::GetLanguageFolder() {
    ReadText(109, m_LanguageId);
    m_strLanguageFolder = std::string("./Resource/") + m_LanguageId;
    return m_strLanguageFolder.c_str();
}

const char* CGameApp::GetLanguagePack() {
    ReadText(109, m_LanguageId);
    m_strLanguagePack = std::string("Resource/") + m_LanguageId + ".ovp";
    return m_strLanguagePack.c_str();
}

// Either form is enough, the unpacked folder or the pack, both looked for under the application's
// folder and not the working directory.
bool CGameApp::HasLanguageFolder() {
    const std::string folder = platform::JoinPath(m_strFolder, GetLanguageFolder());
    const std::string pack = platform::JoinPath(m_strFolder, GetLanguagePack());
    return platform::PathExists(folder) || platform::PathExists(pack);
}

// The result is kept in a member because the pointer returned must outlive this call; the next
// call replaces it.
const char16_t* CGameApp::GetUserDataFolder() {
    m_strUserDataFolder = platform::Utf8ToUtf16(UserDataFolder(GetTextA(107)));
    return m_strUserDataFolder.c_str();
}

std::string CGameApp::GetMacAddressText() const {
    // Zeroed beforehand because all 16 bytes are encoded, not just the digits: with no adapter the
    // input is 16 zero bytes.
    char text[16] = {};
    uint8_t address[6];
    if (FirstAdapterAddress(address)) {
        std::snprintf(text, sizeof text, "%02x%02x%02x%02x%02x%02x", address[0], address[1], address[2],
                      address[3], address[4], address[5]);
    }
    return Base64(reinterpret_cast<const uint8_t*>(text), sizeof text);
}

void CGameApp::ReadProcessorSpeed() {
    const double mhz = platform::GetProcessorInfo().clockMhz;
    // The fraction is cut off, so 1900.7 becomes 1900; a reading of 0 or less is stored as -1,
    // unknown.
    SetProcessorSpeed(mhz > 0 ? int32_t(mhz) : -1);
}

// Both limits are exclusive: 1900 sets only m_MidCpu, 1901 sets both flags, and -1 sets neither.
void CGameApp::SetProcessorSpeed(int32_t mhz) {
    m_CpuMHz = mhz;
    m_FastCpu = m_CpuMHz > 1900;
    m_MidCpu = m_CpuMHz > 1450;
}

bool CGameApp::SwitchDataPack(int number) {
    // The leading "::" picks the free function; without it the name would find this member and
    // call itself without end.
    return ::SwitchDataPack(number);
}
