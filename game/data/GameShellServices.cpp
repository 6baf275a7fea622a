#include "data/GameShellServices.h"

#include <cstdlib>

#include "platform/TextCodec.h"

namespace {

struct OwnText {
    uint32_t id;
    const char* text;
};

// The texts of the program's own table that the data objects use.
const OwnText kOwnTexts[] = {
    {21, "times.ttf"},  // font file of the engine's 2D texts
    {23, "Can't find font resource:"},  // the start-up's font check
    {24, "RZK Check"},
    {22, "times_%d"},   // GUI font name by size
    {43, "VANT"},       // picture names and their folder
    {44, "Screenshot saved."},
    {101, "vant crash report"},  // subject of crash reports (their recipient, 100, is the installation's)
    {103, "Vant"},               // caption of the start-up's checks
    {105, "you must start game by launch.exe"},
    {107, "Vant"},      // the user data folder's name
    {108, "Can't find language folder!"},
    {109, "1033"},      // language id
    {110, "IDS_COMMUNICATE_ERROR"},
    {111, "IDS_COMMUNICATE_ERROR_TITLE"},
    {216, "Vant %d.%d.%d.%d%s"},  // window title with the file version
    {1206, "System"},             // sender of the game's own chat lines
    {2100, "Normal"},             // game-mode texts of replay file names
    {2101, "Item"},
    {2102, "Extreme"},
    {2112, "Friendly"},
    {2118, "Co-op"},
    // Refusals of the commands a quest locks, by command kind.
    {45007, "Can not move character in this quest."},
    {45008, "Can not use \"Normal Shoot\" in this quest."},
    {45009, "Can not use \"Auto Shoot\" in this quest."},
    {45010, "Can not use \"Auto Pass\" in this quest."},
    {45011, "Can not use \"Steal\" in this quest."},
    {45012, "Can not use \"Push\" in this quest."},
    {45013, "Can not use \"item\" in this quest."},
    {45014, "Can not use \"Special Action\" in this quest."},
    {45015, "Can not use \"Ultra Action\" in this quest."},
    {45016, "Can not open \"Skills Menu\" in this quest."},
};

CGameShellServices g_BuiltIn;
CGameShellServices* g_pServices = nullptr;

}  // namespace

const char* GameShell_OwnText(uint32_t id) {
    for (const OwnText& entry : kOwnTexts) {
        if (entry.id == id) return entry.text;
    }
    return nullptr;
}

std::string CGameShellServices::GetTextA(uint32_t id) const {
    const char* text = GameShell_OwnText(id);
    return text != nullptr ? text : "";
}

std::u16string CGameShellServices::GetText(uint32_t id) const {
    return platform::Utf8ToUtf16(GetTextA(id));
}

std::string CGameShellServices::GetLanguageFolder() const {
    return "./Resource/" + GetTextA(109);
}

int CGameShellServices::GetEdition() const {
    return std::atoi(GetTextA(150).c_str());
}

void CGameShellServices::SetBgmVolume(int) {}
void CGameShellServices::SetSeVolume(int) {}
void CGameShellServices::UpdateDisplayArea() {}
uint32_t CGameShellServices::GetClubEmblem(int32_t) const {
    return 0;
}
bool CGameShellServices::IsFastCpu() const {
    return false;
}

CGameShellServices& GameShell() {
    return g_pServices != nullptr ? *g_pServices : g_BuiltIn;
}

CGameShellServices* SetGameShell(CGameShellServices* services) {
    CGameShellServices* previous = g_pServices;
    g_pServices = services;
    return previous;
}
