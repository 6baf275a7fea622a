/*
 * Creates, switches and deletes the two data objects held in the game context, the settings and
 * the system information. Start-up makes the settings and gives them the window's size before the
 * system information is made; shut-down runs in reverse. Switching a pack first replaces the
 * loaded packs and then rebuilds the settings, whose constructor reads from the new data.
 */
#include "data/GameObjects.h"

#include <string>

#include "Render/OrvoRenderTarget.h"
#include "data/GameDataReport.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "kernel/OrvoGLExt/OrvoGLBridge.h"
#include "kernel/parsexml.h"
#include "platform/Path.h"

void GameData_CreateSystemObjects() {
    OrvoGameContext().Make<CGameSettings>();
    GameData_TakeWindowScreenSize();
}

void GameData_TakeWindowScreenSize() {
    if (SETTINGS == nullptr) return;
    const auto* window = static_cast<const OrvoRenderTarget*>(ORVO_GetMainRenderWindow());
    const bool sized = window != nullptr && window->GetWidth() > 0 && window->GetHeight() > 0;
    SETTINGS->m_ScreenWidth = sized ? int32_t(window->GetWidth()) : 800;
    SETTINGS->m_ScreenHeight = sized ? int32_t(window->GetHeight()) : 600;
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
    // Both sizes are taken now because the new object's constructor sets its own to 0; without an
    // old object they stay 0.
    const int32_t width = SETTINGS != nullptr ? SETTINGS->m_ScreenWidth : 0;
    const int32_t height = SETTINGS != nullptr ? SETTINGS->m_ScreenHeight : 0;
    ORVO_UnloadAllXdbPack();
    if (!ORVO_LoadXdbPack(pack.c_str(), true)) GameData_Report("data pack %s cannot be loaded", pack.c_str());
    CGameSettings* settings = OrvoGameContext().Make<CGameSettings>();
    settings->m_ScreenWidth = width;
    settings->m_ScreenHeight = height;
    return true;
}
