// The GUI documents of the demo data pack, loaded by the GUI as the game loads them: the scheme
// from the pack brings up its image set over the drawn skin and its font over the DejaVu copy.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIScheme.h"
#include "OrvoGUIWidgetLook.h"
#include "OrvoGUIWindowFactory.h"
#include "OrvoGUIXmlParser.h"
#include "cximage/CxImage.h"
#include "demo/DemoData.h"
#include "engine/gui/GuiTestSupport.h"
#include "support/DemoFolder.h"
#include "widgets/OrvoGUIFacLook.h"
#include "widgets/OrvoGUIWidgetSet.h"
#include "widgets/OrvoGUIXmlFacadeHandler.h"

using namespace guitest;

namespace {

class DemoGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir.path = orvotest::SharedDemoFolder();
        ASSERT_FALSE(m_dir.path.empty());
        m_pSystem = new CSystem(new RecordingRenderer(), nullptr, NewObject<CXdbParser>());
        // The widget set, whose types the scheme's aliases and mappings name.
        m_pWidgets = new CWidgetSetModule();
        ASSERT_TRUE(LoadXdbPack((m_dir / demo::kDataPack).c_str()));
        CFontManager::GetSingleton().SetCommonFontPath(S((m_dir / "Resource/font/").c_str()));
    }
    // The windows go with the system, through the widget set's factories, which go last.
    void TearDown() override {
        delete m_pSystem;
        delete m_pWidgets;
        UnloadAllXdbPacks();
        EXPECT_EQ(orvotest::SharedDemoFolderChanges(), "") << "a case wrote into the shared demo folder";
    }
    CScheme* LoadScheme() {
        std::string path = "/";
        path += demo::kSchemeDocument;
        path.resize(path.size() - 4);  // packs store paths without the extension
        return CSchemeManager::GetSingleton().LoadScheme(S(path.c_str()), S(""));
    }

    const demo::FileSet& m_files = orvotest::DemoFiles();
    orvotest::DemoFolderPath m_dir;
    CSystem* m_pSystem = nullptr;
    CWidgetSetModule* m_pWidgets = nullptr;
};

TEST_F(DemoGuiTest, TheSchemeLoadsItsImageSetAndFontFromThePack) {
    CapturePrinter printer;
    CScheme* scheme = LoadScheme();
    ASSERT_NE(scheme, nullptr);
    EXPECT_EQ(scheme->GetName(), S("DemoScheme"));
    EXPECT_EQ(CWindowFactoryManager::GetSingleton().GetDereferencedAliasType(S("Orvo/Frame")),
              S("DefaultWindow"));

    // Every image lies inside the skin picture, whose file the GUI group's folder holds.
    CImageSet* images = CImageSetManager::GetSingleton().GetImageSet(S("DemoSkin"));
    ASSERT_NE(images, nullptr);
    const std::string file = StringToUTF8(images->GetImageFileName());
    EXPECT_EQ(std::string("Resource/gui/") + file, demo::kSkinImage);
    CxImagePixels skin;
    std::string error;
    const demo::Bytes& bytes = m_files.at(demo::kSkinImage);
    ASSERT_TRUE(cximage::DecodePNG(bytes.data(), bytes.size(), skin, error)) << error;
    EXPECT_GE(images->GetImages().size(), 10u);
    for (const char* name : {"ButtonNormal", "ButtonHover", "ButtonPushed", "EditBox", "Panel", "CheckOn"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(images->IsImageDefined(S(name)));
        const CRect& area = images->GetImage(S(name))->GetSourceArea();
        EXPECT_GT(area.Width(), 0.0f);
        EXPECT_LE(area.right, float(skin.width));
        EXPECT_LE(area.bottom, float(skin.height));
    }

    // The font is a real face: its glyphs have width.
    ASSERT_TRUE(CFontManager::GetSingleton().IsFontPresent(S("DemoSans-12")));
    CFont* font = CFontManager::GetSingleton().GetFont(S("DemoSans-12"));
    EXPECT_TRUE(font->IsDynamic());
    EXPECT_GT(font->GetTextExtent(S("Log on")), 20.0f);
    EXPECT_GT(font->GetLineSpacing(), 10.0f);
    EXPECT_TRUE(CSchemeManager::GetSingleton().UnloadScheme(S("DemoScheme")));
}

TEST_F(DemoGuiTest, TheButtonLookReadsFromThePackOverTheSkinsImages) {
    LoadScheme();
    std::string path = "/";
    path += demo::kFacadeDocument;
    path.resize(path.size() - 4);
    CWidgetLookManager& looks = CWidgetLookManager::GetSingleton();
    ParseLookNFeelSpecification(looks, S(path.c_str()), S(""));
    ASSERT_TRUE(looks.IsWidgetLookAvailable(S("Orvo/Button")));
    const CWidgetLookFeel& look = looks.GetWidgetLook(S("Orvo/Button"));
    for (const char* state : {"Normal", "Hover", "Pushed", "Disabled"}) {
        SCOPED_TRACE(state);
        EXPECT_NO_THROW(GetStateImagery(look, S(state)));
        EXPECT_NO_THROW(GetImagerySection(look, S(state)));
    }
    // A button made by the widget set takes the look (the scheme maps the plain type too, for the
    // buttons that scroll bars and drop lists make of themselves), and its caption is the
    // layouts' "Text".
    CWindow* button = CWindowManager::GetSingleton().CreateWindow(S("Orvo/Button"), S("ok"));
    EXPECT_EQ(button->GetLookNFeel(), S("Orvo/Button"));
    EXPECT_NO_THROW(button->SetProperty(S("Text"), S("Enter")));
    EXPECT_EQ(button->GetProperty(S("Text")), S("Enter"));
    // Beside the caption the label draws the window's own text, which the screens write.
    for (const char* name : {"Orvo/Button", "Orvo/Panel"}) {
        const CImagerySection& label = GetImagerySection(looks.GetWidgetLook(S(name)), S("label"));
        ASSERT_EQ(label.m_Texts.size(), 2u) << name;
        EXPECT_EQ(label.m_Texts[0].m_strTextProperty, S("Text")) << name;
        EXPECT_TRUE(label.m_Texts[1].m_strTextProperty.empty()) << name;
        EXPECT_TRUE(label.m_Texts[1].m_strText.empty()) << name;
    }
    // The game's window types map to the widget set's, the panels and edit boxes with looks.
    CWindowManager& windows = CWindowManager::GetSingleton();
    EXPECT_NE(
        dynamic_cast<CMultiLineEditbox*>(windows.CreateWindow(S("Orvo/FacMultiLineEditbox"), S("text"))),
        nullptr);
    EXPECT_NE(dynamic_cast<COrvoEditbox*>(windows.CreateWindow(S("Orvo/FacEditbox"), S("edit"))), nullptr);
    EXPECT_NE(dynamic_cast<COrvoButton*>(windows.CreateWindow(S("Orvo/FacImage"), S("panel"))), nullptr);
    EXPECT_TRUE(looks.IsWidgetLookAvailable(S("Orvo/Panel")));
    EXPECT_TRUE(looks.IsWidgetLookAvailable(S("Orvo/Editbox")));
    // The check box and the multi-line texts have looks of their own; the drop list keeps none (it
    // lays out its parts itself), but its field and button take the edit box's and the button's.
    for (const auto& [type, look] : {std::pair{"Orvo/FacCheckbox", "Orvo/Checkbox"},
                                     {"Orvo/FacMultiLineEditbox2", "Orvo/MultiLineField"},
                                     {"Orvo/FacCombobox", ""}}) {
        CWindow* window = windows.CreateWindow(S(type), S((std::string("made ") + type).c_str()));
        EXPECT_EQ(window->GetLookNFeel(), S(look)) << type;
    }
    for (const char* part : {"made Orvo/FacCombobox__auto_editbox__", "made Orvo/FacCombobox__auto_button__"})
        EXPECT_FALSE(windows.GetWindow(S(part))->GetLookNFeel().empty()) << part;
}

}  // namespace
