// The loading state's screens: the normal screen with its background, front picture, gauge and
// player list, and the result screen with its scene model, cameras, clouds and result panel;
// their showing and their release.

#include <cstdlib>
#include <cstring>

#include "Animation/OrvoAnimation.h"
#include "Object/Orvo2DEntity.h"
#include "Object/Orvo2DView.h"
#include "Object/OrvoModelNode.h"
#include "Object/OrvoScene.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "data/GameSettings.h"
#include "data/ScreenSize.h"
#include "data/SystemInfo.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/StageKit.h"
#include "gui/shared/StagePicking.h"
#include "kernel/OrvoGLExt/OrvoGLBridge.h"
#include "kernel/ime.h"
#include "kernel/print.h"
#include "loading/LoadingPanel.h"
#include "loading/LoadingState.h"
#include "loading/MatchSetup.h"
#include "loading/ResultPanel.h"
#include "net/KOGClient.h"
#include "platform/Path.h"
#include "system/GameApp.h"
#include "system/GameSystem.h"
#include "system/ScreenOverlay.h"

namespace {

constexpr const char* kGroup = "Loading";
constexpr const char* kRootName = "gui_loading_root";
constexpr uint16_t kCooperativeCodes = 0x6000;
constexpr float kGaugeImageSize = 512.0f;

std::string LanguageFolder() {
    return GameApp() != nullptr ? GameApp()->GetLanguageFolder() : "./Resource/1033";
}

int32_t Edition() {
    return GameApp() != nullptr ? GameApp()->m_Edition : 0;
}

OrvoResourceGroupManager* Groups() {
    return OrvoResourceGroupManager::GetSingletonPtr();
}

// The mode code of the match the screen is built for.
uint16_t ModeCode() {
    // Without system info the type is MODE_NONE, and the code is then taken from that type's
    // set-up through m_ModeIndex.
    const int32_t type = SYSTEMINFO != nullptr ? SYSTEMINFO->m_ModeType : MODE_NONE;
    const CMatchModeSetup& setup = MatchSetup(type);
    return GetGameModeCode(uint32_t(type == MODE_NORMAL ? setup.m_RoomMode : setup.m_ModeIndex));
}

// The 2D view's y runs downwards as negative numbers, hence the minus on the height. The rectangle
// comes back unattached; once put into the view it belongs to the scene, and the members that
// point to it are mere references.
Orvo2DRect* FullScreenRect(const char* name) {
    auto* rect = name != nullptr ? new Orvo2DRect(OrvoString(name)) : new Orvo2DRect();
    rect->SetXY(0.0f, 0.0f, Settings_ScreenWidth(), -Settings_ScreenHeight());
    return rect;
}

}  // namespace

void CLoadingState::AddLocation(const std::string& folder) {
    // A location the installation lacks is left out rather than reported on every passage.
    if (!platform::IsFolder(folder)) {
        ORVO_Print("Loading: no folder %s\n", folder.c_str());
        return;
    }
    // Adding a location loads nothing yet. BuildScreen loads the whole group at its end, so
    // locations have to be added before that.
    if (Groups() != nullptr)
        Groups()->AddResourceLocation(OrvoString(folder.c_str()), OrvoString(kGroup), true);
}

// Works in two phases: true builds the screen for the current m_nLoadingKind, false puts the built
// screen on display and starts its panel. InitCB asks for the second phase alone, so the kind must
// be set and the build done before the state runs.
void CLoadingState::BuildScreen(bool build) {
    if (!build) {
        if (GameSystem() != nullptr) GameSystem()->SetScene(m_pScene.get());
        ZURIRURI::SetupOrvo2DView(m_p2DView);
        if (m_bHasRootWindow) m_RootWindow.SetRoot();
        // A match enters its panel in state 0, which lists the seats; the other non-result kinds
        // use state 1, without the list.
        if (m_nLoadingKind == KIND_MATCH && m_pPanel != nullptr) {
            m_pPanel->OnEnter(0);
        } else if (m_nLoadingKind == KIND_RESULT) {
            PlaySceneCamera(0, "camera_room", true);
            PlaySceneCamera(1, "camera_star", true);
            if (m_pPanel != nullptr) m_pPanel->OnEnter(0);
            // The script starts over at each showing, and a variant other than SCRIPT_SHORT falls
            // back to the long one.
            m_pScript = &Script(m_nScriptVariant == SCRIPT_SHORT ? SCRIPT_SHORT : SCRIPT_LONG);
            m_nScriptIndex = 0;
        } else if (m_pPanel != nullptr) {
            m_pPanel->OnEnter(1);
        }
        if (m_pPanel != nullptr) m_pPanel->SetShown(true, true);
        // The player's pointer, the server's notices and the shared count-downs go on over
        // the loading and result screens.
        if (ScreenOverlay() != nullptr) ScreenOverlay()->AttachToView(m_p2DView);
        ORVO_SetBackgroundColor("test", 0.0f, 0.58f, 0.96f, 1.0f);
        ORVO_SetImeActive(false);
        return;
    }
    // A left-over group counts as much as a left-over scene, because the group is created again
    // below under the same name. The panel is released first, while the windows and scene it was
    // built into still exist.
    if (m_pScene != nullptr || (Groups() != nullptr && Groups()->IsExistsResourceGroup(OrvoString(kGroup)))) {
        if (m_pPanel != nullptr) m_pPanel->Release();
        ReleaseScreen();
    }
    // A screen built before and never shown goes with its panel.
    m_pPanel.reset();
    if (Groups() != nullptr) Groups()->CreateResourceGroup(OrvoString(kGroup));
    m_pScene = std::make_unique<OrvoScene>(OrvoString("LOADING_SCENE"));
    m_pScene->SetAmbientLight(OrvoColor(1.0f, 1.0f, 1.0f, 1.0f));
    m_p2DView = new Orvo2DView(OrvoString("loading"));
    m_p2DView->SetProjectionMode(OrvoView::PM_3);
    *m_pScene << m_p2DView;
    // The root window must exist before the panel is built, as BuildLayout names it as the parent.
    m_RootWindow = ZURIRURI::CWidget("DefaultWindow", kRootName);
    m_bHasRootWindow = true;
    if (m_nLoadingKind == KIND_MATCH) BuildPlayers();
    if (m_nLoadingKind == KIND_RESULT)
        BuildResultScreen();
    else
        BuildNormalScreen();
    // Comes last so that the locations added by either branch are already in the group.
    if (Groups() != nullptr) Groups()->LoadResourceGroup(OrvoString(kGroup), ~0u);
}

void CLoadingState::BuildPlayers() {
    for (const auto& [key, player] : MatchSetup(MODE_NORMAL).m_Players) {
        // A seat from outside that is no seat has no character.
        if (key < 0 || key >= kPlayers) continue;
        // A seat marked unused loses its character, while a seat with no entry in the table is not
        // touched here.
        if (player.m_InUse == 0) {
            m_pPlayers[key].reset();
            continue;
        }
        uint32_t items[CMatchPlayerInfo::kLookItems];
        for (int i = 0; i < CMatchPlayerInfo::kLookItems; ++i) items[i] = player.LookItem(i);
        // The new character takes the previous one's place and lets it go.
        m_pPlayers[key].reset(CGUICharacter::BuildFromItems(m_pPlayers[key].release(), items, nullptr));
    }
}

void CLoadingState::BuildNormalScreen() {
    const std::string language = LanguageFolder();
    AddLocation(language + "/loading/common/");
    // Draws whose result is dropped still advance the shared random sequence, so removing one
    // changes which background the later draws select.
    std::rand();
    std::string background;
    // The top hex digit of the mode code decides: 0x6012 masked with 0xF000 gives 0x6000 and takes
    // the cooperative folder, whatever the lower digits are.
    if ((ModeCode() & 0xF000) == kCooperativeCodes) {
        std::rand();
        background = "cooperate_0/";
    } else if (std::rand() % 2 == 0) {
        // An even draw picks a folder by control type: type 1 and a next draw of 5 give "1_2/",
        // since 5 % 3 is 2. An odd draw picks one of the folders 0 to 13 instead. The folder
        // chosen supplies the pictures named below.
        const int32_t control = SYSTEMINFO != nullptr ? SYSTEMINFO->GetOption(OPTION_CONTROL_TYPE) : 0;
        background = std::to_string(control) + "_" + std::to_string(std::rand() % 3) + "/";
    } else {
        background = std::to_string(std::rand() % 14) + "/";
    }
    AddLocation(language + "/loading/" + background);
    std::rand();
    Orvo2DRect* back = FullScreenRect(nullptr);
    back->SetTexture(OrvoString("loading_bg.png"));
    // V ends at 0.75, so the bottom quarter of the image is not drawn.
    back->SetUV(0.0f, 0.0f, 1.0f, 0.75f);
    *m_p2DView << back;
    // Half-transparent black over the picture. StepMatchBuild switches it off when the stage is
    // built, except for a mission.
    m_pCover = FullScreenRect("LoadingCover");
    m_pCover->SetShader(OrvoString("common/fade_in_out"));
    m_pCover->SetColor(OrvoColor(0.0f, 0.0f, 0.0f, 0.5f));
    m_pCover->SetRenderLayer(800);
    *m_p2DView << m_pCover;
    auto* front = new Orvo2DRect();
    front->SetTexture(OrvoString("loading_front.png"));
    front->SetUV(0.109375f, 0.18164063f, 0.890625f, 0.8300781f);
    // In a match the picture spans x 26 to 538, otherwise 135 to 647; its height is 429 in both
    // cases.
    const float left = m_nLoadingKind == KIND_MATCH ? 26.0f : 135.0f;
    front->SetXY(left, -72.0f, left + 512.0f, -501.0f);
    *m_p2DView << front;
    // Both rectangles are still created and attached, so code that uses m_pCover works the same in
    // this edition.
    if (Edition() == 4) {
        front->EnableRender(false);
        m_pCover->EnableRender(false);
    }
    char name[64] = {};
    const std::string scheme = language + "/loading/common/GUI_scheme_loading_normal.xml";
    // The name is kept only after a successful load; ReleaseScreen takes an empty name to mean
    // that there is no scheme to unload.
    if (ZURIRURI::LoadScheme(scheme.c_str(), name, nullptr)) m_strSchemeName = name;
    m_pPanel = std::make_unique<CLoadingNormalPanel>();
    m_pPanel->BuildLayout(true, kRootName);
    m_pPanel->OnCreate();
    if (m_pPanel->Get2DView() != nullptr) *m_p2DView << m_pPanel->Get2DView();
    m_pGauge = new Orvo2DRect(OrvoString("LoadingGuage"));
    ZURIRURI::STexUV uv;
    // The texture comes back as an untyped pointer to an OrvoTexturePtr, and its corners come in
    // pixels. Dividing by the image size makes them fractions, for example 128 / 512 = 0.25.
    if (void* texture = ZURIRURI::GetTexture("loading_03", "loading1", &uv)) {
        m_pGauge->SetTexture(*static_cast<OrvoTexturePtr*>(texture));
        m_GaugeUV[0] = uv.u[0] / kGaugeImageSize;
        m_GaugeUV[1] = uv.v[0] / kGaugeImageSize;
        m_GaugeUV[2] = uv.u[1] / kGaugeImageSize;
        m_GaugeUV[3] = uv.v[1] / kGaugeImageSize;
    }
    m_pGauge->SetRenderLayer(825);
    *m_p2DView << m_pGauge;
    // Needs the gauge, its UVs and the panel's text widget, so it follows all of them.
    SetGauge(0.0f);
}

void CLoadingState::BuildResultScreen() {
    // Set before the cameras are made, because CLoadingCamera reads this option once, in its
    // constructor.
    if (SYSTEMINFO != nullptr) SYSTEMINFO->ReplaceOptionBits(OPTION_CARTOON, 2, 1);
    const std::string language = LanguageFolder();
    AddLocation(language + "/loading/Result/");
    AddLocation("./Resource/loading/");
    for (int k = 0; k < 2; ++k) {
        m_pCameras[k] = new CLoadingCamera(k);
        *m_pScene << m_pCameras[k];
    }
    m_pSceneModel = new OrvoModelNode(OrvoString("scene.ovm"));
    m_pSceneModel->ModelInstall();
    // The sub-hierarchy is searched after ModelInstall. A model without this node or animation is
    // still shown, only without the movement.
    if (OrvoNode* earth = OrvoNode::DynamicCast(m_pSceneModel->GetSubHierarchy(OrvoString("earth"))))
        if (OrvoAnimationController* controller = earth->CreateAnimation(OrvoString("earth")))
            controller->Play(0.0f).Loop(true);
    *m_pCameras[0] << m_pSceneModel;
    // Both clouds are 256 high, the second one 50 lower than the first.
    const float tops[2] = {-100.0f, -150.0f}, bottoms[2] = {-356.0f, -406.0f};
    for (int i = 0; i < 2; ++i) {
        m_pClouds[i] = stagekit::MakeCloud(i, Settings_ScreenWidth(), tops[i], bottoms[i]);
        *m_p2DView << m_pClouds[i];
    }
    char name[64] = {};
    const std::string scheme = language + "/loading/Result/GUI_scheme_loading_result.xml";
    if (ZURIRURI::LoadScheme(scheme.c_str(), name, nullptr)) m_strSchemeName = name;
    // The typed pointer is kept beside m_pPanel because GetScenePart belongs to the result panel,
    // not to the base type that m_pPanel holds.
    auto* panel = new CResultPanel;
    m_pPanel.reset(panel);
    panel->BuildLayout(true, kRootName);
    panel->OnCreate();
    // Part k of the panel's 3D content hangs under camera k, so it is seen through that camera; a
    // part without a root is skipped.
    for (int k = 0; k < 2; ++k)
        if (OrvoNode* root = panel->GetScenePart(k).m_pRoot) *m_pCameras[k] << root;
    if (panel->Get2DView() != nullptr) *m_p2DView << panel->Get2DView();
    m_pCover = FullScreenRect("LoadingCover");
    m_pCover->SetRenderLayer(850);
    m_pCover->SetShader(OrvoString("common/fade_in_out"));
    // Opaque at first: the result screen begins black and script code 27 fades the cover away.
    m_pCover->SetColor(OrvoColor(0.0f, 0.0f, 0.0f, 1.0f));
    *m_p2DView << m_pCover;
}

// Cuts the bar instead of squeezing it, by scaling width and U range with the same fraction. With
// the text widget at (100, 600), 400 by 20, and a fraction of 0.25, the bar runs from x 100 to 200
// and y -600 to -620, showing the left quarter of the image. If the widget is missing the bar has
// no area.
void CLoadingState::SetGauge(float fraction) {
    m_fGaugeFraction = fraction;
    if (m_pGauge == nullptr) return;
    float x = 0, y = 0, w = 0, h = 0;
    if (gui::Exists("gui_loading_Normal_load_text")) {
        ZURIRURI::CWidget text = gui::Widget("gui_loading_Normal_load_text");
        const ORVOGUI::CVector2 at = text.GetPosition(true);
        const ORVOGUI::CSize size = text.GetSize(true);
        x = at.x;
        y = at.y;
        w = size.width;
        h = size.height;
    }
    m_pGauge->SetXY(x, -y, x + fraction * w, -y - h);
    m_pGauge->SetUV(m_GaugeUV[0], m_GaugeUV[1], m_GaugeUV[0] + fraction * (m_GaugeUV[2] - m_GaugeUV[0]),
                    m_GaugeUV[3]);
}

void CLoadingState::PlaySceneCamera(int camera, const char* animation, bool forward) {
    // Moves asked for while the state is not running are dropped. InitCB therefore sets m_bActive
    // before it shows the screen, or the two opening camera moves would be lost.
    if (m_bActive) stagekit::PlayMove(stagekit::CameraNode(m_pSceneModel, camera), animation, forward);
}

// Takes the screen down from the users of the scene to the scene itself, then its resources. The
// panel is left to the caller. It can run again with nothing built, as when the destructor follows
// ExitCB, so the pointers are cleared and most steps test first.
void CLoadingState::ReleaseScreen() {
    // Must come while the view still exists, since the overlay was attached to it.
    if (ScreenOverlay() != nullptr) ScreenOverlay()->DetachFrom(m_p2DView);
    ZURIRURI::CloseOrvo2DView();
    if (m_bHasRootWindow) {
        m_RootWindow.Destroy();
        m_RootWindow = ZURIRURI::CWidget();
        m_bHasRootWindow = false;
    }
    // The GUI keeps an empty root until the next screen gives it its own.
    ZURIRURI::CWidget empty = gui::Exists("gui_loading_empty_root")
                                  ? gui::Widget("gui_loading_empty_root")
                                  : ZURIRURI::CWidget("DefaultWindow", "gui_loading_empty_root");
    empty.SetRoot();
    // Unloaded after the root window is destroyed, so that no window of this screen is left using
    // the scheme.
    if (!m_strSchemeName.empty() && ZURIRURI::IsExistentScheme(m_strSchemeName.c_str()))
        ZURIRURI::UnloadScheme(m_strSchemeName.c_str());
    m_strSchemeName.clear();
    for (std::unique_ptr<CGUICharacter>& player : m_pPlayers) player.reset();
    // The game system holds a plain pointer to the scene, so it is cleared before the scene dies,
    // but only if it is still this one; a scene set by another state stays.
    if (m_pScene != nullptr && GameSystem() != nullptr && GameSystem()->GetScene() == m_pScene.get())
        GameSystem()->SetScene(nullptr);
    m_pScene.reset();
    // These point to nodes that went with the scene, so they are cleared rather than deleted.
    // SetGauge and the script test them for null.
    m_p2DView = nullptr;
    m_pCover = m_pGauge = nullptr;
    m_pSceneModel = nullptr;
    for (Orvo2DRect*& cloud : m_pClouds) cloud = nullptr;
    for (CLoadingCamera*& camera : m_pCameras) camera = nullptr;
    if (Groups() != nullptr && Groups()->IsExistsResourceGroup(OrvoString(kGroup)))
        Groups()->DestroyResourceGroup(OrvoString(kGroup));
}
