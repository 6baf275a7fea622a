#include "data/GameShellServices.h"

#include <cstdlib>

namespace {

struct OwnText {
    uint32_t id;
    const char* text;
};

// The texts of the program's own table that the data objects use.
const OwnText kOwnTexts[] = {
    {21, "times.ttf"},  // font file of the engine's 2D texts
    {22, "times_%d"},   // GUI font name by size
    {109, "1033"},      // language id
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

CGameShellServices& GameShell() {
    return g_pServices != nullptr ? *g_pServices : g_BuiltIn;
}

CGameShellServices* SetGameShell(CGameShellServices* services) {
    CGameShellServices* previous = g_pServices;
    g_pServices = services;
    return previous;
}
