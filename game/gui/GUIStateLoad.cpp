// The GUI state's stepwise load and its release, the GUI cameras and the notice board.

#include <cstdio>
#include <cstring>

#include "Animation/OrvoAnimation.h"
#include "Object/Orvo2DEntity.h"
#include "Object/Orvo2DString.h"
#include "Object/Orvo2DView.h"
#include "Object/OrvoModelNode.h"
#include "Object/OrvoScene.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoTechnique.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "gui/GUIState.h"
#include "gui/menu/NoticeBoard.h"
#include "gui/shared/GlobalGUI.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/StageBase.h"
#include "gui/shared/StageKit.h"
#include "gui/shared/TipsPanel.h"
#include "kernel/print.h"
#include "platform/PixelWindow.h"
#include "system/GameApp.h"
#include "system/GameSystem.h"
#include "system/ScreenOverlay.h"

namespace {

// Builds the GUI's scene, windows and screens one step per call and takes them down again.
// LoadStep counts the steps, and each builds on earlier ones: the scene comes first, then the
// cameras hung in it, then the scene model and the screens' nodes hung on the cameras. The scene
// owns what is hung in it, while the state keeps plain pointers beside it. Release therefore first
// takes out what others own, then deletes the scene and nulls those pointers. Between the two, the
// cameras copy their places from the scene model and the notice board turns clicks into opened
// pages.
constexpr const char* kGroup = "GraphicUserInterface";
constexpr const char* kBoardFolder = "./Resource/tempboard/";
constexpr const char* kBoardFile = "./Resource/tempboard/TempBoard.xml";
// The step ranges must join without overlap. Schemes take steps 4 to 29 (4 + 26 = 30), the thirty
// screens 30 to 59 and the board 60; steps 61 to 100 load nothing. A change to one of these
// constants moves the ones after it.
constexpr int kFirstScheme = 4;
constexpr int kSchemes = 26;
constexpr int kFirstScreen = 30;
constexpr int kBoardStep = 60;
constexpr float kCameraAspect = 1.3333334f;
constexpr float kCameraFov = 40.0f;
constexpr float kCameraOutline = 0.02f;

CGUIState::AddressOpener& Opener() {
    // A static inside the function is made at the first call, so the opener exists even when it is
    // asked for during the start of other globals.
    static CGUIState::AddressOpener opener = [](const std::string& address) {
        return platform::PixelWindow::OpenAddress(address);
    };
    return opener;
}

uint32_t FloatBits(float value) {
    uint32_t bits = 0;
    // Render states take 32-bit integers, so the float's bit pattern is passed on. A plain cast
    // would turn the outline width 0.02 into 0.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::string LanguageFolder() {
    return GameApp() != nullptr ? GameApp()->GetLanguageFolder() : "./Resource/1033";
}

float ScreenWidth() {
    // Without usable settings the size falls back to 800 by 600, the height at which
    // LoadDecorations' cloud bands are unscaled.
    return SETTINGS != nullptr && SETTINGS->m_ScreenWidth > 0 ? float(SETTINGS->m_ScreenWidth) : 800.0f;
}

float ScreenHeight() {
    return SETTINGS != nullptr && SETTINGS->m_ScreenHeight > 0 ? float(SETTINGS->m_ScreenHeight) : 600.0f;
}

OrvoString CameraNodeName(int index) {
    return OrvoString("camera") + OrvoStringConverter::ToString(index) + "_node";
}

bool FileOpens(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

// The board's whole text; false when it cannot be read or is longer than a board may be.
bool ReadBoard(std::string& text) {
    std::FILE* file = std::fopen(kBoardFile, "r");
    if (file == nullptr) return false;
    text.clear();
    char chunk[4096];
    size_t read = 0;
    bool fits = true;
    while ((read = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        // The size is tested before the chunk is added, so the text never grows past the limit,
        // and a board of exactly the limit still fits. On a false return the text may hold the
        // part read so far, which the caller must not use.
        if (text.size() + read > kNoticeBoardMaxBytes) {
            fits = false;
            break;
        }
        text.append(chunk, read);
    }
    std::fclose(file);
    if (!fits)
        ORVO_Print("The notice board %s is longer than %d bytes; it stays empty\n", kBoardFile,
                   int(kNoticeBoardMaxBytes));
    return fits;
}

Orvo2DRect* MakeImage(const CNoticeBoardItem& item) {
    auto* rect = new Orvo2DRect();
    if (item.context.find(".gif") != std::string::npos) {
        rect->SetShader(OrvoString(item.context.c_str()));
        // The shader is named first and the rectangle updated once before the shader is read back.
        // A shader that is missing, or has no technique or pass, just keeps its blending. The test
        // for the extension is case-sensitive.
        rect->Update(0.0f, false, true);
        const OrvoShaderPtr& shader = rect->GetShader();
        OrvoTechnique* technique = shader.IsNull() ? nullptr : shader->GetBestTechnique();
        if (technique != nullptr && technique->GetNumPasses() > 0)
            technique->GetPass(0)->SetBlending(ORVOBLENDTYPE(0));
    } else {
        rect->SetTexture(OrvoString(item.context.c_str()));
    }
    rect->SetUV(0.0f, 0.0f, 1.0f, 1.0f);
    // Board coordinates grow downwards and the 2D view's grow upwards, so y changes sign. An item
    // at x 10, y 20, 100 wide and 50 high gets the corners (10, -20) and (110, -70).
    rect->SetXY(item.x, -item.y, item.x + item.w, -item.y - item.h);
    return rect;
}

Orvo2DString* MakeText(const CNoticeBoardItem& item) {
    auto* text = new Orvo2DString();
    const char* font = SETTINGS != nullptr ? SETTINGS->GetFontFile() : "";
    const float size = float(item.fontSize);
    text->Font(OrvoString(font)).Size(size, size, -1.0f);
    text->SetColor(item.link ? OrvoColor(0.0f, 0.0f, 1.0f, 1.0f) : OrvoColor(0.0f, 0.0f, 0.0f, 1.0f));
    text->TranslateX(item.x);
    text->TranslateY(-item.y);
    *text = OrvoString(NoticeBoard_TextLines(item.context).c_str());
    return text;
}

}  // namespace

void CGUIState::SetAddressOpener(AddressOpener opener) {
    // An empty opener puts the default back, so the stored function can be called without a test;
    // calling an empty std::function throws.
    Opener() = opener ? std::move(opener) : [](const std::string& address) {
        return platform::PixelWindow::OpenAddress(address);
    };
}

// ---- GUI cameras ----

CGUICamera::CGUICamera(const OrvoString& name, int index) : OrvoCamera(name), m_nIndex(index) {
    // The option is read once, when the camera is made. LoadGUIResources sets it at step 0, ahead
    // of the cameras at step 2.
    const int32_t cartoon = SYSTEMINFO != nullptr ? SYSTEMINFO->GetOption(OPTION_CARTOON) : 0;
    SetRenderState(ORVORENDERSTATE_TOON, uint32_t(cartoon));
    SetRenderState(ORVORENDERSTATE_OUTLINEWIDTH, FloatBits(kCameraOutline));
}

int CGUICamera::Update(float time, bool originOnly, bool descend) {
    // The base update runs first, and the matrix of the followed node then replaces the camera's
    // own. Without a state, a scene model or the node, the base result stands and the animating
    // flag keeps its value.
    const int result = OrvoCamera::Update(time, originOnly, descend);
    CGUIState* state = GUIState();
    OrvoModelNode* model = state != nullptr ? state->GetSceneModel() : nullptr;
    OrvoNode* node =
        model != nullptr ? OrvoNode::DynamicCast(model->GetSubHierarchy(CameraNodeName(m_nIndex))) : nullptr;
    if (node == nullptr) return result;
    bool running = false;
    // One controller that has not stopped is enough to count as a flight, so a node with several
    // animations ends its flight with the last of them.
    for (const auto& [handle, controller] : node->GetAnimations()) running = running || !controller->IsStop();
    if (running) {
        m_bAnimating = true;
        SetMatrix(node->GetMatrix());
        return result;
    }
    // The flag falls before the state is told, so code run by the notification already sees the
    // camera at rest. The old value limits the notice to the one update in which the flight ends.
    // The node is read again afterwards, so the notification must leave the scene model alive.
    const bool wasAnimating = m_bAnimating;
    m_bAnimating = false;
    if (wasAnimating && state != nullptr) state->NotifyCameraAnimationOver(m_nIndex);
    SetMatrix(node->GetMatrix());
    return result;
}

// ---- The load ----

int CGUIState::LoadStep() {
    // The counter starts at -1, so the first call runs step 0.
    ++m_nLoadStep;
    ORVO_Print("m_nLoadStep=%d", m_nLoadStep);
    const int step = m_nLoadStep;
    if (step == 0) LoadGUIResources();
    if (step == 1) LoadBaseObjects();
    if (step == 2) LoadCameras();
    if (step == 3) LoadDecorations();
    if (step >= kFirstScheme && step < kFirstScheme + kSchemes) {
        // Step 4 loads GUI_scheme0.xml and step 29 loads GUI_scheme25.xml, each from the
        // language's folder.
        const std::string path =
            LanguageFolder() + "/gui/GUI_scheme" + std::to_string(step - kFirstScheme) + ".xml";
        ZURIRURI::LoadScheme(path.c_str(), nullptr, nullptr);
    }
    if (step >= kFirstScreen && step < kFirstScreen + STAGE_COUNT) LoadScreen(step - kFirstScreen);
    if (step == kBoardStep) LoadNoticeBoard();
    if (step >= kLastLoadStep) {
        // Setting the counter back lets the next call begin a new load at step 0, so the caller
        // must stop calling at the first -1.
        m_nLoadStep = -1;
        return -1;
    }
    return step;
}

void CGUIState::LoadGUIResources() {
    if (SYSTEMINFO != nullptr) SYSTEMINFO->ReplaceOptionBits(OPTION_CARTOON, 2, 1);
    OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr();
    if (groups == nullptr) return;
    // A load that was not released keeps the group it made.
    if (groups->IsExistsResourceGroup(OrvoString(kGroup))) return;
    groups->CreateResourceGroup(OrvoString(kGroup));
    const std::string language = LanguageFolder() + "/gui/";
    for (const std::string& location : {std::string("./Resource/gui/"), language, std::string(kBoardFolder)})
        groups->AddResourceLocation(OrvoString(location.c_str()), OrvoString(kGroup), true);
    groups->LoadResourceGroup(OrvoString(kGroup), ~0u);
    // The figures' clips (the characters' breathing and the screens' rest, cheer and result
    // clips) are in the data's clip group, which a match loads too and keeps: the screens'
    // figures play them from the first screen on, before any match.
    const OrvoString clips("Animation");
    if (groups->IsExistsResourceGroup(clips)) groups->LoadResourceGroup(clips, ~0u);
}

void CGUIState::LoadBaseObjects() {
    m_nCloudCounter = 0;
    m_pScene = new OrvoScene(OrvoString("GUI_SCENE"));
    m_pScene->SetAmbientLight(OrvoColor(1.0f, 1.0f, 1.0f, 1.0f));
    // LoadScreen passes this window's name to the screens as a literal, so the two must stay the
    // same. The flag beside it tells Release that there is a window to destroy.
    m_RootWindow = ZURIRURI::CWidget("DefaultWindow", "gui_root");
    m_bHasRootWindow = true;
    // The engine's own orthographic 2D projection, which the GUI's renderer draws in.
    m_p2DView = new Orvo2DView(OrvoString("GUI_3D_VIEW"));
    m_p2DView->SetProjectionMode(OrvoView::PM_2);
    *m_pScene << m_p2DView;
}

void CGUIState::LoadCameras() {
    for (int k = 0; k < kCameras; ++k) {
        // The cameras share one name; the index alone tells them apart and picks the node each
        // follows.
        m_pCameras[k] = new CGUICamera(OrvoString("GUI_CAMERA"), k);
        m_pCameras[k]->SetAspect(kCameraAspect);
        m_pCameras[k]->SetFov(kCameraFov);
        if (m_pScene != nullptr) *m_pScene << m_pCameras[k];
    }
}

void CGUIState::LoadDecorations() {
    const float w = ScreenWidth(), h = ScreenHeight();
    // The bands are written for a height of 600 and scaled to the real one, with y negative
    // downwards. At a height of 900 the first cloud runs from -1.5 to -534 and the second from
    // -225 to -609.
    const float tops[kClouds] = {-h / 600.0f, -150.0f * h / 600.0f};
    const float bottoms[kClouds] = {-356.0f * h / 600.0f, -406.0f * h / 600.0f};
    for (int i = 0; i < kClouds; ++i) {
        m_pClouds[i] = stagekit::MakeCloud(i, w, tops[i], bottoms[i]);
        if (m_p2DView != nullptr) *m_p2DView << m_pClouds[i];
    }
    m_pCover = new Orvo2DRect(OrvoString("LoadingCover"));
    m_pCover->SetXY(0.0f, 0.0f, w, -h);
    m_pCover->SetShader(OrvoString("common/fade_in_out"));
    m_pCover->SetColor(OrvoColor(0.0f, 0.0f, 0.0f, 1.0f));
    m_pCover->SetRenderLayer(1000);
    // A fade may have been asked for before the cover existed, so the cover takes up the current
    // flag here.
    m_pCover->EnableRender(m_bFade);
    m_pCover->EnableUpdate(m_bFade);
    if (m_p2DView != nullptr) *m_p2DView << m_pCover;

    m_pSceneModel = new OrvoModelNode(OrvoString("scene.ovm"));
    m_pSceneModel->ModelInstall();
    // The model is installed before its parts are looked up. A scene without the node or its clip
    // loads all the same and only lacks the motion.
    if (OrvoNode* earth = OrvoNode::DynamicCast(m_pSceneModel->GetSubHierarchy(OrvoString("earth")))) {
        if (OrvoAnimationController* controller = earth->CreateAnimation(OrvoString("earth")))
            controller->Play(0.0f).Loop(true);
    }
    if (m_pCameras[0] != nullptr) *m_pCameras[0] << m_pSceneModel;
}

void CGUIState::LoadScreen(int id) {
    CStageBase* stage = m_Slots[id].stage;
    if (stage == nullptr) return;
    // The layout is built before OnCreate runs, and the scene parts and the 2D view are fetched
    // after both, so that nodes made by either call are attached. Part k goes under camera k, and
    // a part without a root is skipped.
    stage->BuildLayout(m_bFirstLoad, "gui_root");
    stage->OnCreate();
    for (int k = 0; k < kCameras; ++k) {
        OrvoNode* root = stage->GetScenePart(k).m_pRoot;
        if (root != nullptr && m_pCameras[k] != nullptr) *m_pCameras[k] << root;
    }
    if (stage->Get2DView() != nullptr && m_p2DView != nullptr) *m_p2DView << stage->Get2DView();
    // Only the first load switches the screen off. Later loads leave the slot's flags alone, which
    // is how a screen comes back as it was before a match.
    if (m_bFirstLoad) SetSlot(id, false);
}

// ---- The notice board ----

void CGUIState::LoadNoticeBoard() {
    m_pNoticeBoard.reset();
    m_pNoticeBoard = std::make_unique<Orvo2DRect>();
    m_pNoticeBoard->SetRenderLayer(790);
    // The board starts hidden, and NoticeBoardClick ignores clicks until it is rendered. It exists
    // even when its file cannot be read, so other code finds an empty board and no null.
    m_pNoticeBoard->EnableRender(false);
    std::string text;
    if (!ReadBoard(text)) return;
    // The parser gets the text and a test for files, which resolves names against the board's
    // folder.
    const CNoticeBoardDocument board = NoticeBoard_Parse(
        text, [](const std::string& file) { return FileOpens(std::string(kBoardFolder) + file); });
    int number = 0;
    for (const CNoticeBoardRead& read : board.links) {
        CNoticeBoardLink link;
        link.left = read.left;
        link.top = read.top;
        link.width = read.width;
        link.height = read.height;
        link.link = OrvoString(read.link.c_str());
        m_NoticeLinks.emplace(number++, link);  // a number already stored keeps its entry
    }
    for (const CNoticeBoardItem& item : board.items) {
        if (item.type == CNoticeBoardItem::IMAGE)
            *m_pNoticeBoard << MakeImage(item);
        else
            *m_pNoticeBoard << MakeText(item);
    }
    if (board.error) ORVO_Print("The notice board %s is malformed; it stays empty\n", kBoardFile);
}

void CGUIState::NoticeBoardClick(float x, float y) {
    if (m_pNoticeBoard == nullptr || !m_pNoticeBoard->IsRender()) return;
    // A visible character dialog keeps clicks from reaching the links behind it.
    for (const char* dialog : {"gui_character_msg", "gui_character_del"})
        if (gui::Exists(dialog) && gui::Widget(dialog).IsVisible()) return;
    ORVOGUI::CVector2 factor(1.0f, 1.0f);
    ZURIRURI::GetCurrentPixelFactor(factor);
    // Clicks come in window pixels and links are stored in display pixels. With a factor of 0.5 a
    // click at (800, 300) becomes (400, 150), which hits a link at left 380, top 140, 60 wide and
    // 20 high. The edges count as inside.
    const float px = x * factor.x, py = y * factor.y;
    for (const auto& [number, link] : m_NoticeLinks) {
        if (!link.active || px < link.left || px > link.left + link.width || py < link.top ||
            py > link.top + link.height)
            continue;
        // Only web pages go to the browser, and only on a click: a board link is outside text.
        if (NoticeBoard_IsWebAddress(link.link.c_str())) Opener()(link.link.c_str());
    }
}

// ---- The release ----

void CGUIState::DestroyGUIResourceGroup() {
    OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr();
    if (groups != nullptr && groups->IsExistsResourceGroup(OrvoString(kGroup)))
        groups->DestroyResourceGroup(OrvoString(kGroup));
}

void CGUIState::Release(bool keepScreens) {
    // The board and the tutorial book may hang in the scene that goes below; they are not
    // the scene's to delete.
    if (m_pNoticeBoard != nullptr && m_pNoticeBoard->GetParent() != nullptr)
        m_pNoticeBoard->GetParent()->RemoveChild(m_pNoticeBoard.get());
    if (m_pTutorial != nullptr) CloseTutorial();
    // The overlay's nodes are the overlay's, also when the program ends without leaving the GUI.
    if (ScreenOverlay() != nullptr) ScreenOverlay()->DetachFrom(m_p2DView);
    m_strInfoPath.clear();
    m_nUnplayedFlights = 0;
    m_nMailIndicator = 3;
    if (GlobalGUI() != nullptr && GlobalGUI()->GetTipsPanel() != nullptr)
        GlobalGUI()->GetTipsPanel()->TipsLeave();
    // The chat and the tips (and the chat's view a club screen holds) outlive the screens.
    if (m_bHasRootWindow && GlobalGUI() != nullptr) GlobalGUI()->TakeBackFrom(m_RootWindow);
    // The screens let go while the root window and the scene still exist, since their windows and
    // nodes hang there. The screen objects themselves stay.
    for (CSlot& slot : m_Slots)
        if (slot.stage != nullptr) slot.stage->Release();
    if (GameSystem() != nullptr) {
        GameSystem()->CloseImeWindows();
        GameSystem()->CloseDebugWindows();
    }
    ZURIRURI::CloseOrvo2DView();
    // The hook is unregistered on every release, but its object is deleted only when the screens
    // go too.
    if (m_pInputHook != nullptr) m_pInputHook->RequestUnregister(true);
    if (m_bHasRootWindow) {
        m_RootWindow.Destroy();
        m_RootWindow = ZURIRURI::CWidget();
        m_bHasRootWindow = false;
    }
    for (int i = 0; i < kSchemes; ++i) {
        char name[32];
        // Schemes are unloaded by their registered name, not by file name, and only after the
        // windows are gone. The existence test lets a load that stopped halfway be released as
        // well.
        std::snprintf(name, sizeof name, "Scheme_gui_%d", i);
        if (ZURIRURI::IsExistentScheme(name)) ZURIRURI::UnloadScheme(name);
    }
    DestroyGUIResourceGroup();
    // The game system must drop its pointer before the scene is deleted, or it would be left
    // pointing at freed memory.
    if (m_pScene != nullptr && GameSystem() != nullptr && GameSystem()->GetScene() == m_pScene)
        GameSystem()->SetScene(nullptr);
    delete m_pScene;  // with the 2D view, the cameras, clouds, cover, scene model and screens' nodes
    m_pScene = nullptr;
    m_p2DView = nullptr;
    // Nulling the pointers makes the getters answer null and shuts the input gate until the next
    // load.
    for (Orvo2DRect*& cloud : m_pClouds) cloud = nullptr;
    for (CGUICamera*& camera : m_pCameras) camera = nullptr;
    m_pSceneModel = nullptr;
    m_pCover = nullptr;
    if (SYSTEMINFO != nullptr)
        for (CItemInfo* item : SYSTEMINFO->m_ItemTable)
            if (item != nullptr) item->ForceUnloadIconScheme();
    // Leaving for a match ends here: the slots keep their screens and flags, and the board object
    // stays until LoadNoticeBoard replaces it.
    if (keepScreens) return;
    for (CSlot& slot : m_Slots) {
        // The slots own their screens, so a stage deleted here must not be held elsewhere. The
        // fresh slot also clears the shown and active flags.
        delete slot.stage;
        slot = CSlot();
    }
    m_pInputHook.reset();
    m_pNoticeBoard.reset();
}
