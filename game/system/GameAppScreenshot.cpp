// The application object's screenshots: the game window's picture as a PNG file (encoded and
// written by the screenshot writer's thread; a lossless picture, which shows the screen as it
// was), and a scene node with everything below it as a model file, both numbered 000 to 999
// through the resource group "Screenshot", in the player's pictures folder. Pictures are
// numbered in each run from 000, so that a run's pictures are told apart by their order,
// whatever earlier runs left; model snapshots continue past the files already in the folder.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Engine/OrvoRenderManager.h"
#include "Mesh/OrvoModel.h"
#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoNode.h"
#include "Render/OrvoRenderSystem.h"
#include "Render/OrvoRenderWindow.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoTexture.h"
#include "platform/File.h"
#include "platform/Path.h"
#include "platform/Report.h"
#include "platform/UserFolders.h"
#include "system/GameApp.h"
#include "system/ScreenOverlay.h"

namespace {

constexpr char kGroup[] = "Screenshot";
constexpr int kMaxNumber = 1000;
// The notices: the picture taken, not saved, no more numbers this run.
constexpr int32_t kSavedText = 44, kNotSavedText = 47, kNoMoreText = 48;

// The pixels of a 32-bit texture (blue, green, red, and alpha or unused, byte by byte), for the
// writer; false when the texture holds none it can write.
bool CopyPixels(const OrvoTexturePtr& texture, std::vector<uint8_t>& pixels, bool& opaque) {
    const ORVOPIXELFMT format = texture->GetPixelFormat();
    if (format != ORVOPF_X8R8G8B8 && format != ORVOPF_A8R8G8B8) {
        platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                          "Screenshot: pixel format %d cannot be written\n", int(format));
        return false;
    }
    OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(0, 0);
    if (buffer.IsNull()) return false;
    const void* data = buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_READ_ONLY);
    const size_t bytes = size_t(texture->GetWidth()) * texture->GetHeight() * 4;
    const bool copied = data != nullptr && buffer->GetSizeInBytes() >= bytes;
    if (copied) pixels.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + bytes);
    buffer->Unlock();
    // The unused byte of an X8R8G8B8 picture is not alpha: the picture is written opaque.
    opaque = format == ORVOPF_X8R8G8B8;
    return copied;
}

// The player's pictures folder (platform/UserFolders.h): never the installation, which is only
// read, nor a documents folder that a machine without HOME would place at the root.
std::string PictureFolder() {
    return platform::UserPicturesFolder();
}

void UseGroup(CGameApp& app, const std::string& folder) {
    if (app.m_bScreenshotGroup) return;
    OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr();
    if (groups == nullptr) return;
    groups->CreateResourceGroup(kGroup);
    groups->AddResourceLocation(folder.c_str(), kGroup, false);
    app.m_bScreenshotGroup = true;
    app.m_strScreenshotFolder = folder;
}

}  // namespace

std::string CGameApp::SaveScreenshot() {
    // The notice of an earlier picture, still showing, is no part of this one: the frame is
    // drawn again without it.
    OrvoRenderManager* manager = OrvoRenderManager::GetSingletonPtr();
    OrvoRenderSystem* system = manager != nullptr ? manager->GetRenderSystem() : nullptr;
    OrvoRenderWindow* window = system != nullptr ? system->GetPrimaryRenderWindow() : nullptr;
    CScreenOverlay* overlay = ScreenOverlay();
    const bool hidden = m_pHideScreenshotNotice != nullptr ? m_pHideScreenshotNotice()
                        : overlay != nullptr               ? overlay->HideBigNotice()
                                                           : false;
    if (m_nNextPicture >= kMaxNumber) {
        ShowScreenshotNotice(kNoMoreText);
        return "";
    }
    const std::string folder = PictureFolder();
    if (!platform::MakeUserFolder(folder) || window == nullptr) {
        ShowScreenshotNotice(kNotSavedText);
        return "";
    }
    UseGroup(*this, folder);
    const std::string target = m_strScreenshotFolder.empty() ? folder : m_strScreenshotFolder;
    if (hidden) window->Render();
    OrvoTexturePtr picture = window->CopyToTexture();
    std::vector<uint8_t> pixels;
    bool opaque = false;
    const bool copied = !picture.IsNull() && CopyPixels(picture, pixels, opaque);
    const uint32_t width = copied ? picture->GetWidth() : 0, height = copied ? picture->GetHeight() : 0;
    if (!picture.IsNull())
        if (OrvoResourceManager* owner = picture->GetManager())
            owner->Remove(owner->Get(picture->GetHandle()));
    if (!copied) {
        ShowScreenshotNotice(kNotSavedText);
        return "";
    }
    const std::string path =
        platform::JoinPath(target, platform::Formatf("%s_%03d.png", GetTextA(43), m_nNextPicture++));
    // Encoding a picture takes far longer than a frame: the writer's thread does it.
    if (!m_pScreenshotWriter) m_pScreenshotWriter = std::make_unique<CScreenshotWriter>();
    m_pScreenshotWriter->Write(std::move(pixels), width, height, opaque, path);
    if (m_Edition != 4) ShowScreenshotNotice(kSavedText);
    return path;
}

void CGameApp::CheckScreenshots() {
    if (m_pScreenshotWriter && m_pScreenshotWriter->TakeFailures() > 0) ShowScreenshotNotice(kNotSavedText);
}

void CGameApp::ShowScreenshotNotice(int32_t text) {
    if (m_pScreenshotNotice != nullptr) {
        m_pScreenshotNotice(text);
    } else if (CScreenOverlay* overlay = ScreenOverlay()) {
        overlay->ShowBigNoticeOf(text);
    }
}

void CGameApp::WaitForScreenshots() {
    if (m_pScreenshotWriter) m_pScreenshotWriter->Wait();
}

void CGameApp::SaveModelSnapshot(OrvoNode* node) {
    const std::string folder = PictureFolder();
    if (!platform::MakeUserFolder(folder)) return;
    UseGroup(*this, folder + "/");
    OrvoModelManager* models = OrvoModelManager::GetSingletonPtr();
    if (models == nullptr || node == nullptr) return;
    // The group writes where it was first placed, the pictures folder.
    const std::string target = m_strScreenshotFolder.empty() ? folder : m_strScreenshotFolder;
    for (int number = 0; number < kMaxNumber; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "rzk_%03d.ovm", number);
        if (models->Find(name, kGroup) != 0 || platform::PathExists(platform::JoinPath(target, name)))
            continue;
        OrvoModelPtr model(models->Create(name, kGroup, nullptr, nullptr));
        if (model.IsNull()) return;
        model->SetRoot(node);
        model->Save();
        model->SetRoot(nullptr);
        return;
    }
}
