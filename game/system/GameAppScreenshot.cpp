// The application object's screenshots: the game window's picture as a PNG file (encoded and
// written by the screenshot writer's thread), and a scene node with everything below it as a
// model file, both numbered 000 to 999 through the resource group "Screenshot", in the player's
// pictures folder. Numbering
// continues past the files already in the folder, so a picture or a model of an earlier run is
// never overwritten.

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
    const std::string folder = PictureFolder();
    if (!platform::MakeUserFolder(folder)) return "";
    UseGroup(*this, folder);
    const std::string target = m_strScreenshotFolder.empty() ? folder : m_strScreenshotFolder;
    OrvoRenderManager* manager = OrvoRenderManager::GetSingletonPtr();
    OrvoRenderSystem* system = manager != nullptr ? manager->GetRenderSystem() : nullptr;
    OrvoRenderWindow* window = system != nullptr ? system->GetPrimaryRenderWindow() : nullptr;
    // The notice of an earlier picture, still showing, is no part of this one: the frame is
    // drawn again without it.
    CScreenOverlay* overlay = ScreenOverlay();
    const bool hidden = m_pHideScreenshotNotice != nullptr ? m_pHideScreenshotNotice()
                        : overlay != nullptr               ? overlay->HideBigNotice()
                                                           : false;
    if (hidden && window != nullptr) window->Render();
    if (m_Edition != 4) {
        if (m_pScreenshotNotice != nullptr) {
            m_pScreenshotNotice();
        } else if (overlay != nullptr) {
            overlay->ShowBigNotice(true);
        }
    }
    const std::string prefix = GetTextA(43);
    std::string path;
    for (; m_nNextPicture < kMaxNumber; ++m_nNextPicture) {
        path = platform::JoinPath(target, platform::Formatf("%s_%03d.png", prefix.c_str(), m_nNextPicture));
        if (!platform::PathExists(path)) break;
    }
    if (m_nNextPicture >= kMaxNumber) return "";
    ++m_nNextPicture;
    if (window == nullptr) return "";
    OrvoTexturePtr picture = window->CopyToTexture();
    if (picture.IsNull()) return "";
    std::vector<uint8_t> pixels;
    bool opaque = false;
    const bool copied = CopyPixels(picture, pixels, opaque);
    const uint32_t width = picture->GetWidth(), height = picture->GetHeight();
    if (OrvoResourceManager* owner = picture->GetManager()) owner->Remove(owner->Get(picture->GetHandle()));
    if (!copied) return "";
    // Encoding a picture takes far longer than a frame: the writer's thread does it.
    if (!m_pScreenshotWriter) m_pScreenshotWriter = std::make_unique<CScreenshotWriter>();
    m_pScreenshotWriter->Write(std::move(pixels), width, height, opaque, path);
    return path;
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
