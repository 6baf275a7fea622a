#include "data/GameObjects.h"

#include <string>

#include "data/GameDataReport.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "kernel/parsexml.h"
#include "platform/Path.h"

void GameData_CreateSystemObjects() {
    CGameSettings* settings = OrvoGameContext().Make<CGameSettings>();
    settings->m_ScreenWidth = 800;
    settings->m_ScreenHeight = 600;
}

void GameData_CreateGameObjects() {
    OrvoGameContext().Make<CSystemInfo>();
}

void GameData_DestroyGameObjects() {
    OrvoGameContext().Drop<CSystemInfo>();
    OrvoGameContext().Drop<CGameSettings>();
}

bool SwitchDataPack(int number) {
    const std::string pack =
        number < 0 ? std::string("data00.dll") : "data" + std::to_string(number) + ".dll";
    if (number >= 0 && !platform::IsRegularFile(pack)) return false;
    const int32_t width = SETTINGS != nullptr ? SETTINGS->m_ScreenWidth : 0;
    const int32_t height = SETTINGS != nullptr ? SETTINGS->m_ScreenHeight : 0;
    ORVO_UnloadAllXdbPack();
    if (!ORVO_LoadXdbPack(pack.c_str(), true)) GameData_Report("data pack %s cannot be loaded", pack.c_str());
    CGameSettings* settings = OrvoGameContext().Make<CGameSettings>();
    settings->m_ScreenWidth = width;
    settings->m_ScreenHeight = height;
    return true;
}
