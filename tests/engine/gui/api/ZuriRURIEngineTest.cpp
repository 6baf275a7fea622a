// The host API over a running engine: the render manager on the headless back end with two
// windows, a scene with a 2D view, and the GUI started through InitSystem, which then draws
// through the engine renderer. Screens are built through the API from a scheme whose skin is an
// engine texture the test fills in code.

#include <string>
#include <vector>

#include "Backend/OrvoHeadlessBackend.h"
#include "Backend/OrvoHeadlessRenderWindow.h"
#include "Engine/OrvoRenderManager.h"
#include "Object/Orvo2DView.h"
#include "Object/OrvoScene.h"
#include "OrvoGUIOrvoGLRenderer.h"
#include "OrvoGUIOrvoGLTexture.h"
#include "OrvoGUIWidgetLook.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "engine/gui/api/ApiTestSupport.h"
#include "support/Headless2DStage.h"
#include "support/TempFolder.h"

using namespace ZURIRURI;

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr unsigned kWidth = 256;
constexpr unsigned kHeight = 128;

// A look drawing the skin's "Face" image over the whole window, offset by `left` pixels, or at
// the image's own (scaled) size in the window's top left corner.
std::string ButtonLook(int left, bool ownSize = false) {
    return "<WidgetLook name=\"Skin/Button\"><ImagerySection name=\"face\"><ImageryComponent><Area>"
           "<Dim type=\"LeftEdge\"><AbsoluteDim value=\"" +
           std::to_string(left) +
           "\"/></Dim><Dim type=\"TopEdge\"><AbsoluteDim value=\"0\"/></Dim>"
           "<Dim type=\"Width\"><UnifiedDim scale=\"1\" type=\"Width\"/></Dim>"
           "<Dim type=\"Height\"><UnifiedDim scale=\"1\" type=\"Height\"/></Dim>"
           "</Area><Image imageSet=\"Skin\" image=\"Face\"/><VertFormat type=\"" +
           (ownSize ? "TopAligned" : "Stretched") + "\"/><HorzFormat type=\"" +
           (ownSize ? "LeftAligned" : "Stretched") +
           "\"/></ImageryComponent></ImagerySection>"
           "<StateImagery name=\"Normal\"><Layer><Section section=\"face\"/></Layer></StateImagery>"
           "</WidgetLook>";
}

class EngineApiTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.Write("Resources.xml", "<Resources/>");
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString((dir.Path() + "/Resources.xml").c_str()));
        OrvoWindowSystem::SetCurrent(&m_Windows);
        m_pManager = new OrvoRenderManager(nullptr);
        m_pBackend = new OrvoHeadlessBackend(OrvoHeadlessSettings());
        m_pBackend->Register();
        rs = m_pBackend->GetRenderSystem();
        window = Window("main", kWidth, kHeight);
        small = Window("small", 128, 64);
        scene = new OrvoScene("scene");
        view = new Orvo2DView(OrvoString("2d"));
        *scene << view;
        window->SetScene(scene);

        SetProtectedMode(true);
        printer().lines.clear();
        InitSystem(nullptr, nullptr, &printer(), false, 2, true);
        ASSERT_TRUE(IsInitialized());
        root = CWidget("DefaultWindow", "root");
        root.SetRoot();
    }
    void TearDown() override {
        TermSystem();
        window->SetScene(nullptr);
        delete scene;
        m_Textures.clear();
        delete m_pManager;
        delete m_pBackend;
        OrvoWindowSystem::SetCurrent(nullptr);
        OrvoResourceGroupManager::SetConfigurationFile(OrvoString("Resources.xml"));
    }

    static apitest::LinePrinter& printer() { return apitest::LinePrinter::Get(); }
    OrvoHeadlessRenderWindow* Window(const char* name, unsigned width, unsigned height) {
        auto* made = static_cast<OrvoHeadlessRenderWindow*>(
            rs->CreateRenderWindow(name, width, height, true, nullptr, nullptr));
        made->SetBackgroundColor(OrvoColor(0, 0, 0, 1));
        return made;
    }
    static ORVOGUI::COrvoGLRenderer* Renderer() {
        return dynamic_cast<ORVOGUI::COrvoGLRenderer*>(ORVOGUI::CSystem::GetSingleton().GetRenderer());
    }

    // The skin texture (16 x 16, red) and a scheme with the image set over it and the look;
    // setAttributes are added to the image set's element; ownSize as for ButtonLook.
    std::string WriteScheme(const std::string& setAttributes = "", bool ownSize = false) {
        m_Textures.push_back(orvotest::MakeCodeTexture("skin.tex", 16, 16, &m_Loader,
                                                       [](unsigned, unsigned) { return kRed; }));
        const std::string skin =
            dir.Write("skin.xml", "<ImageSet Name=\"Skin\" Imagefile=\"skin.tex\"" + setAttributes +
                                      "><Image Name=\"Face\" XPos=\"4\" YPos=\"2\" Width=\"10\" "
                                      "Height=\"12\"/></ImageSet>");
        const std::string looks =
            dir.Write("looks.xml", "<?xml version=\"1.0\"?><Facade>" + ButtonLook(0, ownSize) + "</Facade>");
        return dir.Write("scheme.xml",
                         "<GUIScheme Name=\"Skinned\"><ImageSet Name=\"Skin\" Filename=\"" + skin +
                             "\"/><LookNFeel Filename=\"" + looks +
                             "\"/><FacadeMapping WindowType=\"Skin/Button\" TargetType=\"Orvo/Button\" "
                             "LookNFeel=\"Skin/Button\"/></GUIScheme>");
    }
    // A button of the skin at a pixel rectangle of the root.
    CWidget Button(const char* name, float x, float y, float w, float h) {
        CWidget button("Skin/Button", name);
        root.AddChild(&button);
        button.SetSize(w, h, true);
        button.SetPosition(x, y, true);
        return button;
    }

    // The GUI's frame, then the engine's.
    void Frame() {
        Update();
        Render();
        scene->Update(1.0f / 60.0f, false, true);
        rs->RenderAllWindows();
    }
    // Pixels of [x0, x1) x [y0, y1) of the main window that are not the background.
    std::size_t Lit(unsigned x0, unsigned y0, unsigned x1, unsigned y1) const {
        std::size_t n = 0;
        for (unsigned y = y0; y < y1; ++y)
            for (unsigned x = x0; x < x1; ++x) n += window->ReadPixel(x, y) != kBlack;
        return n;
    }

    orvotest::TempFolder dir;
    OrvoMemoryWindowSystem m_Windows;
    orvotest::CodeTextureLoader m_Loader;
    OrvoRenderManager* m_pManager = nullptr;
    OrvoHeadlessBackend* m_pBackend = nullptr;
    OrvoHeadlessRenderSystem* rs = nullptr;
    OrvoHeadlessRenderWindow* window = nullptr;
    OrvoHeadlessRenderWindow* small = nullptr;
    OrvoScene* scene = nullptr;
    Orvo2DView* view = nullptr;
    std::vector<OrvoTexturePtr> m_Textures;
    CWidget root;
};

TEST_F(EngineApiTest, TheEngineRendererIsStartedAndTheHooksReachIt) {
    ORVOGUI::COrvoGLRenderer* renderer = Renderer();
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(printer().Saw("GUI: Create OrvoGL Renderer."));
    EXPECT_EQ(renderer->GetExtraGroupCount(), 2u);
    // The display starts at the primary window's size.
    EXPECT_EQ(root.GetSize(true), ORVOGUI::CSize(kWidth, kHeight));

    EXPECT_TRUE(SetOrvoGLLayerForRenderGrpEx(0, 820));
    EXPECT_TRUE(SetOrvoGLLayerForRenderGrpEx(1, 830));
    EXPECT_FALSE(SetOrvoGLLayerForRenderGrpEx(2, 840));
    EXPECT_EQ(renderer->GetGroupNode(0)->GetRenderLayer(), 820u);
    EXPECT_EQ(renderer->GetGroupNode(1)->GetRenderLayer(), 830u);

    OrvoNode* entity = ORVOGUI::COrvoGLRenderer::GetRenderEntity();
    EXPECT_EQ(GetOrvoGLRenderEntity(), entity);
    SetupOrvo2DView(static_cast<OrvoView*>(view));
    EXPECT_EQ(entity->GetParent(), view);
    CloseOrvo2DView();
    EXPECT_EQ(entity->GetParent(), nullptr);
    // A 2D view out of its 2D projection is reported; the entity stays attached to it.
    Orvo2DView other(OrvoString("other"));
    other.SetProjectionMode(OrvoView::PM_1);
    printer().lines.clear();
    SetupOrvo2DView(static_cast<OrvoView*>(&other));
    EXPECT_TRUE(
        printer().Saw("COrvoGLRenderer::Setup2DView - Projection mode is not 'PROJECT_ORTHOGRAPHIC2D'."));
    EXPECT_EQ(entity->GetParent(), &other);
    SetupOrvo2DView(nullptr);
    EXPECT_EQ(entity->GetParent(), nullptr);

    // The render target sets the display size; UpdateDisplayArea overrides it or goes back to it.
    SetOrvoGLRenderWin(static_cast<OrvoRenderTarget*>(small));
    EXPECT_EQ(root.GetSize(true), ORVOGUI::CSize(128, 64));
    UpdateDisplayArea(300, 200);
    EXPECT_EQ(root.GetSize(true), ORVOGUI::CSize(300, 200));
    UpdateDisplayArea(0, 600);
    EXPECT_EQ(root.GetSize(true), ORVOGUI::CSize(128, 64));
    printer().lines.clear();
    SetOrvoGLRenderWin(nullptr);
    EXPECT_TRUE(printer().Saw("<"));
    EXPECT_EQ(root.GetSize(true), ORVOGUI::CSize(128, 64));
}

TEST_F(EngineApiTest, AScreenBuiltThroughTheApiIsDrawnWhereItsAreasSay) {
    ASSERT_TRUE(LoadScheme(WriteScheme().c_str()));
    SetOrvoGLRenderWin(static_cast<OrvoRenderTarget*>(window));
    SetupOrvo2DView(static_cast<OrvoView*>(view));
    CWidget button = Button("ok", 40, 20, 60, 30);
    CWidget group = Button("grouped", 150, 80, 20, 10);
    group.SetRenderGroup(1);
    Frame();
    EXPECT_EQ(window->ReadPixel(70, 35), kRed);
    EXPECT_EQ(Lit(40, 20, 100, 50), 60u * 30u);
    EXPECT_EQ(Lit(150, 80, 170, 90), 20u * 10u);
    EXPECT_EQ(Lit(0, 0, kWidth, kHeight), 60u * 30u + 20u * 10u);
    EXPECT_EQ(Renderer()->GetGroupNode(1)->GetBatches().size(), 1u);

    // Moved and hidden through their handles, the next frame draws them anew.
    button.SetPosition(0, 0, true);
    group.SetVisible(false);
    Frame();
    EXPECT_EQ(Lit(0, 0, 60, 30), 60u * 30u);
    EXPECT_EQ(Lit(0, 0, kWidth, kHeight), 60u * 30u);
    // Closed, the view no longer holds the GUI.
    CloseOrvo2DView();
    Frame();
    EXPECT_EQ(Lit(0, 0, kWidth, kHeight), 0u);
}

TEST_F(EngineApiTest, TexturesAndTextureImagesHandOutTheEngineTextureHandle) {
    ASSERT_TRUE(LoadScheme(WriteScheme().c_str()));
    const auto* texture = dynamic_cast<const ORVOGUI::COrvoGLTexture*>(
        ORVOGUI::CImageSetManager::GetSingleton().GetImageSet(ORVOGUI::StringFromUTF8("Skin"))->GetTexture());
    ASSERT_NE(texture, nullptr);
    STexUV uv;
    void* handle = GetTexture("Skin", "Face", &uv);
    ASSERT_EQ(handle, texture->GetOrvoTexture());
    EXPECT_STREQ((*static_cast<OrvoTexturePtr*>(handle))->GetName().c_str(), "skin.tex");
    EXPECT_EQ(uv.u[0], 4.0f);
    EXPECT_EQ(uv.u[1], 14.0f);
    EXPECT_EQ(uv.v[0], 2.0f);
    EXPECT_EQ(uv.v[1], 14.0f);
    EXPECT_EQ(GetTexture("Skin", nullptr, &uv), handle);
    EXPECT_EQ(uv.u[1], 16.0f);

    CTexImage image("Skin", "Face");
    EXPECT_EQ(image.GetSysTexture(), handle);
    ASSERT_TRUE(image.SetTexUV(STexUV{{0, 8}, {0, 8}}));
    ASSERT_NE(GetTexture("Skin", "Face", &uv), nullptr);
    EXPECT_EQ(uv.u[1], 8.0f);
}

TEST_F(EngineApiTest, AMovedImageAreaIsScaledAgainAndDrawnAtItsNewSize) {
    // Made for half the display (256 x 128), the set doubles its images; the look draws the image
    // at its own size in the button's top left corner.
    ASSERT_TRUE(LoadScheme(
        WriteScheme(" NativeHorzRes=\"128\" NativeVertRes=\"64\" AutoScaled=\"true\"", true).c_str()));
    SetOrvoGLRenderWin(static_cast<OrvoRenderTarget*>(window));
    SetupOrvo2DView(static_cast<OrvoView*>(view));
    CWidget button = Button("ok", 40, 20, 60, 30);
    Frame();
    const ORVOGUI::CImage* face = ORVOGUI::CImageSetManager::GetSingleton()
                                      .GetImageSet(ORVOGUI::StringFromUTF8("Skin"))
                                      ->GetImage(ORVOGUI::StringFromUTF8("Face"));
    EXPECT_EQ(face->GetWidth(), 20.0f);
    EXPECT_EQ(face->GetHeight(), 24.0f);
    EXPECT_EQ(Lit(40, 20, 60, 44), 20u * 24u);
    EXPECT_EQ(Lit(0, 0, kWidth, kHeight), 20u * 24u);

    CTexImage image("Skin", "Face"), other("Skin", "Face");
    ASSERT_TRUE(image.SetTexUV(STexUV{{1, 8}, {2, 7}}));
    // Every view of the image has the new area and its scaled size...
    STexUV uv;
    ASSERT_NE(GetTexture("Skin", "Face", &uv), nullptr);
    EXPECT_EQ(uv.u[0], 1.0f);
    EXPECT_EQ(uv.u[1], 8.0f);
    EXPECT_EQ(uv.v[0], 2.0f);
    EXPECT_EQ(uv.v[1], 7.0f);
    ASSERT_TRUE(other.GetTexUV(&uv));
    EXPECT_EQ(uv.u[0], 1.0f);
    EXPECT_EQ(uv.v[1], 7.0f);
    EXPECT_EQ(face->GetWidth(), 14.0f);
    EXPECT_EQ(face->GetHeight(), 10.0f);
    // ...and the window showing it draws it at that size on the next frame.
    Frame();
    EXPECT_EQ(Lit(40, 20, 54, 30), 14u * 10u);
    EXPECT_EQ(Lit(0, 0, kWidth, kHeight), 14u * 10u);
    // A later display size scales the new area, not the one the document gave.
    UpdateDisplayArea(512, 256);
    EXPECT_EQ(face->GetWidth(), 28.0f);
    EXPECT_EQ(face->GetHeight(), 20.0f);
}

TEST_F(EngineApiTest, AWindowFollowsItsLookWhenReplacedAndDropsItWhenRemoved) {
    ASSERT_TRUE(LoadScheme(WriteScheme().c_str()));
    SetupOrvo2DView(static_cast<OrvoView*>(view));
    CWidget button = Button("ok", 40, 20, 60, 30);
    Frame();
    ORVOGUI::CWidgetLookManager& looks = ORVOGUI::CWidgetLookManager::GetSingleton();
    const ORVOGUI::CString name = ORVOGUI::StringFromUTF8("Skin/Button");

    // Replaced by a look drawing 10 pixels further right: the old one is freed.
    const std::string moved = dir.Write("moved.xml", "<Facade>" + ButtonLook(10) + "</Facade>");
    looks.ParseLookNFeelSpecification(ORVOGUI::StringFromUTF8(moved.c_str()), ORVOGUI::CString());
    const ORVOGUI::CWindow* window =
        ORVOGUI::CWindowManager::GetSingleton().GetWindow(ORVOGUI::StringFromUTF8("ok"));
    EXPECT_EQ(window->GetLook(), &looks.GetWidgetLook(name));
    char section[] = "face";
    EXPECT_TRUE(button.SetImgCompAreaOfs(ORVOGUI::CVector2(0, 0), section, 0));
    button.RequestRedraw();
    Frame();
    // Drawn 10 pixels right, clipped by the window.
    EXPECT_EQ(Lit(40, 20, 50, 50), 0u);
    EXPECT_EQ(Lit(50, 20, 100, 50), 50u * 30u);

    // Removed: the window holds no look, and asking for its parts is a reported failure.
    looks.EraseWidgetLook(name);
    EXPECT_EQ(window->GetLook(), nullptr);
    printer().lines.clear();
    EXPECT_FALSE(button.SetImgCompAreaOfs(ORVOGUI::CVector2(1, 1), section, 0));
    EXPECT_TRUE(printer().Saw("Widget look and feel 'Skin/Button' does not exist."));
    // Registered again under its name, it is found again.
    looks.ParseLookNFeelSpecification(ORVOGUI::StringFromUTF8(moved.c_str()), ORVOGUI::CString());
    EXPECT_EQ(window->GetLook(), &looks.GetWidgetLook(name));
}

}  // namespace
