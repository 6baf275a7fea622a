#include "gui/shared/StageKit.h"

#include <cmath>

#include "Common/OrvoStringUtil.h"
#include "Object/Orvo2DEntity.h"
#include "api/ZuriRURICommon.h"
#include "data/GameSettings.h"
#include "data/GameShellServices.h"
#include "gui/shared/GuiText.h"
#include "kernel/event.h"
#include "kernel/window.h"
#include "lockstep/FrameSync.h"
#include "platform/MessagePump.h"
#include "platform/Window.h"
#include "sound/OrvoSound.h"
#include "system/GameApp.h"

namespace stagekit {

namespace {

constexpr uint32_t kWindowClose = 0x10;
// The clouds' picture is repeated this many times across them; their drift starts again after
// this many frames.
constexpr float kCloudSpan = 1.5625f;
constexpr int32_t kCloudPeriod = 2000;

// The window's close, posted: the window must outlive the rest of this frame, and the game
// then shuts down in its order.
void CloseGameWindow() {
    if (platform::Window* window = KernelGamePlatformWindow())
        platform::MessagePump::Instance().Post(platform::WindowMessage{window->GetId(), kWindowClose, 0, 0});
}

std::function<void()>& QuitHandler() {
    static std::function<void()> handler = CloseGameWindow;
    return handler;
}

}  // namespace

int KeyCode(const ORVO_UEvent* event) {
    return event != nullptr ? int(event->key.scan_code) : 0;
}

bool IsEnterKey(int code) {
    return code == kKeyEnter || code == kKeyPadEnter;
}

std::u16string Text(int32_t id) {
    return GuiText(id);
}

int32_t Edition() {
    return GameApp() != nullptr ? GameApp()->m_Edition : GameShell().GetEdition();
}

int32_t FrameRate() {
    return SETTINGS != nullptr && SETTINGS->GetFps() > 0 ? int32_t(SETTINGS->GetFps()) : 60;
}

float LobbyStarRate() {
    return 1.0f;
}

void QuitGame() {
    ORVO_SetSeVolAllEx(0);
    ORVO_SetBgmVolAllEx(0);
    if (FRAMESYNC != nullptr) FRAMESYNC->Stop();
    if (QuitHandler()) QuitHandler()();
}

void SetQuitHandler(std::function<void()> handler) {
    QuitHandler() = handler ? std::move(handler) : std::function<void()>(CloseGameWindow);
}

Orvo2DRect* MakeCloud(int index, float width, float top, float bottom) {
    const OrvoString name = OrvoString("gui/cloud") + OrvoStringConverter::ToString(index);
    auto* cloud = new Orvo2DRect(name);
    cloud->SetShader(name);
    cloud->SetAlignment(ORVOALIGNMENT(0));
    cloud->SetRenderLayer(0);
    cloud->SetUV(0.0f, 0.0f, kCloudSpan, 1.0f);
    cloud->SetXY(0.0f, top, width, bottom);
    return cloud;
}

int32_t NextCloudFrame(int32_t frame) {
    return (frame + 1) % kCloudPeriod;
}

void ShiftClouds(Orvo2DRect* const clouds[2], int32_t frame) {
    const float speed[2] = {0.0005f, 0.001f};
    for (int i = 0; i < 2; ++i) {
        if (clouds[i] == nullptr) continue;
        float shift = float(frame) * speed[i];
        // The drift moves the band by whole pixels (of the screen's width it spans), a half or a
        // quarter of a pixel a frame: a fraction of one would have the whole band drawn again
        // every frame, each time blurred a little differently between two texels, for a motion
        // nobody sees; at whole pixels the frames between the steps are the frame before.
        const float pixelsPerUnit = clouds[i]->GetWidth() / kCloudSpan;
        if (pixelsPerUnit >= 1.0f) shift = std::floor(shift * pixelsPerUnit) / pixelsPerUnit;
        clouds[i]->SetUV(shift, 0.0f, shift + kCloudSpan, 1.0f);
    }
}

}  // namespace stagekit
