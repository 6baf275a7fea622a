/*
 * Resets the primary render window to a new size, keeping its full-screen state and handle, then
 * has the shell update its display area; without a manager, render system or window neither is
 * done.
 */
#include "Engine/OrvoRenderManager.h"
#include "Render/OrvoRenderSystem.h"
#include "Render/OrvoRenderWindow.h"
#include "data/GameShellServices.h"
#include "data/SystemInfo.h"

void CSystemInfo::ResetRenderWindow(int32_t width, int32_t height) {
    OrvoRenderManager* manager = OrvoRenderManager::GetSingletonPtr();
    OrvoRenderSystem* system = manager != nullptr ? manager->GetRenderSystem() : nullptr;
    OrvoRenderWindow* window = system != nullptr ? system->GetPrimaryRenderWindow() : nullptr;
    if (window == nullptr) return;
    window->Reset(unsigned(width), unsigned(height), window->IsFullScreen(), window->GetHandle(),
                  &m_OptionStrings);
    GameShell().UpdateDisplayArea();
}
