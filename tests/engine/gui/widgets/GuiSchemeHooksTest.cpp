// Schemes read from files with the widget set running: their look files and window sets go
// through the widget set's hooks, and unloading takes back what they added.

#include <string>

#include "OrvoGUIException.h"
#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIRenderCache.h"
#include "OrvoGUIScheme.h"
#include "OrvoGUIWidgetLook.h"
#include "OrvoGUIWindowFactory.h"
#include "engine/gui/widgets/WidgetTestSupport.h"
#include "support/TempFolder.h"
#include "widgets/OrvoGUISchemeHooks.h"

using namespace guitest;

namespace {

const char* const kBuiltInTypes[] = {"Orvo/Button",        "Orvo/Checkbox",  "Orvo/Editbox",
                                     "Orvo/Thumb",         "Orvo/Scrollbar", "Orvo/Listbox",
                                     "Orvo/ComboDropList", "Orvo/Combobox",  "Orvo/MultiLineEditbox"};

// A look whose "Normal" state draws the skin's "Face" image over the whole window.
std::string ButtonLook(const char* name) {
    return std::string("<WidgetLook name=\"") + name +
           "\"><ImagerySection name=\"face\"><ImageryComponent><Area>"
           "<Dim type=\"LeftEdge\"><AbsoluteDim value=\"0\"/></Dim>"
           "<Dim type=\"TopEdge\"><AbsoluteDim value=\"0\"/></Dim>"
           "<Dim type=\"Width\"><UnifiedDim scale=\"1\" type=\"Width\"/></Dim>"
           "<Dim type=\"Height\"><UnifiedDim scale=\"1\" type=\"Height\"/></Dim>"
           "</Area><Image imageSet=\"Skin\" image=\"Face\"/><VertFormat type=\"Stretched\"/>"
           "<HorzFormat type=\"Stretched\"/></ImageryComponent></ImagerySection>"
           "<StateImagery name=\"Normal\"><Layer><Section section=\"face\"/></Layer></StateImagery>"
           "</WidgetLook>";
}

class SchemeHooksTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The widget set registered its factories when it started; the schemes here bring
        // their own, so start without them.
        for (const char* type : kBuiltInTypes) CWindowFactoryManager::GetSingleton().RemoveFactory(S(type));
    }
    void TearDown() override {
        for (const char* type : kBuiltInTypes) CFactoryModule(CString()).RegisterFactory(S(type));
        WidgetTest::TearDown();
    }

    // A scheme "Skinned" with an image set, a static font, a look file (one new look, one that
    // replaces a look already there) and a window set naming the given factories.
    std::string WriteScheme(const std::string& factories) {
        const std::string skin =
            Write("skin.xml",
                  "<ImageSet Name=\"Skin\" Imagefile=\"skin.tex\">"
                  "<Image Name=\"Face\" XPos=\"4\" Width=\"10\" Height=\"10\"/></ImageSet>");
        const std::string glyphs = Write("glyphs.xml",
                                         "<ImageSet Name=\"PixelGlyphs\" Imagefile=\"glyphs.tex\">"
                                         "<Image Name=\"A\" Width=\"4\" Height=\"6\"/></ImageSet>");
        const std::string pixel =
            Write("pixel.xml", "<Font Name=\"Pixel\" Type=\"Static\" Filename=\"" + glyphs +
                                   "\"><Mapping Codepoint=\"65\" Image=\"A\"/></Font>");
        const std::string looks =
            Write("looks.xml", "<?xml version=\"1.0\"?><Facade>" + ButtonLook("Skin/Button") +
                                   ButtonLook("Shared/Look") + "</Facade>");
        return Write("scheme.xml", "<GUIScheme Name=\"Skinned\"><ImageSet Name=\"Skin\" Filename=\"" + skin +
                                       "\"/><Font Name=\"Pixel\" Filename=\"" + pixel +
                                       "\"/><LookNFeel Filename=\"" + looks +
                                       "\"/><WindowSet Filename=\"OrvoWidgets\">" + factories +
                                       "</WindowSet><FacadeMapping WindowType=\"Skin/Button\" "
                                       "TargetType=\"Orvo/Button\" LookNFeel=\"Skin/Button\"/></GUIScheme>");
    }
    std::string Write(const std::string& name, const std::string& text) { return dir.Write(name, text); }
    static bool HasFactory(const char* type) {
        return CWindowFactoryManager::GetSingleton().IsFactoryPresent(S(type));
    }
    static bool HasLook(const char* name) {
        return CWidgetLookManager::GetSingleton().IsWidgetLookAvailable(S(name));
    }

    orvotest::TempFolder dir;
};

}  // namespace

TEST_F(SchemeHooksTest, SchemeFromFilesMakesWindowsThatDrawWithItsLooksAndTakesThemBack) {
    CWidgetLookManager::GetSingleton().AddWidgetLook(S("Shared/Look"));  // another scheme's look
    const std::string file =
        WriteScheme("<WindowFactory Name=\"Orvo/Button\"/><WindowFactory Name=\"Orvo/Checkbox\"/>");
    CSchemeManager& schemes = CSchemeManager::GetSingleton();
    CapturePrinter printer;
    schemes.LoadScheme(S(file.c_str()), CString());
    EXPECT_TRUE(
        printer.Saw("Widget look and feel 'Shared/Look' already exists.  Replacing previous definition."));
    EXPECT_TRUE(HasFactory("Orvo/Button"));
    EXPECT_TRUE(HasFactory("Orvo/Checkbox"));
    EXPECT_FALSE(HasFactory("Orvo/Editbox"));  // not named by the window set
    ASSERT_TRUE(HasLook("Skin/Button"));
    EXPECT_TRUE(CFontManager::GetSingleton().IsFontPresent(S("Pixel")));

    // The mapped type makes a button of the scheme's factory, drawn from the scheme's look.
    auto* button = Create<COrvoButton>("Skin/Button", "Play", 10, 10, 40, 20);
    EXPECT_EQ(button->GetLookNFeel(), S("Skin/Button"));
    button->GetRenderCache().ClearCachedImagery();
    button->PopulateRenderCache();
    const CImage* face = CImageSetManager::GetSingleton().GetImageSet(S("Skin"))->GetImage(S("Face"));
    ASSERT_EQ(button->GetRenderCache().GetImages().size(), 1u);
    EXPECT_EQ(button->GetRenderCache().GetImages()[0].m_pImage, face);
    EXPECT_EQ(button->GetRenderCache().GetImages()[0].m_TargetArea, CRect(0, 0, 40, 20));
    windows->DestroyWindow(button);
    system->Render();  // destroyed windows go at the end of the frame, through their factory

    EXPECT_TRUE(schemes.UnloadScheme(S("Skinned")));
    EXPECT_FALSE(HasLook("Skin/Button"));
    EXPECT_TRUE(HasLook("Shared/Look"));  // replaced, not added: it stays
    EXPECT_FALSE(HasFactory("Orvo/Button"));
    EXPECT_FALSE(HasFactory("Orvo/Checkbox"));
    EXPECT_TRUE(HasFactory("DefaultWindow"));
    EXPECT_FALSE(CWindowFactoryManager::GetSingleton().IsFacadeMappedType(S("Skin/Button")));
    EXPECT_FALSE(CImageSetManager::GetSingleton().IsImageSetPresent(S("Skin")));
    EXPECT_FALSE(CFontManager::GetSingleton().IsFontPresent(S("Pixel")));
}

TEST_F(SchemeHooksTest, AWindowSetWithoutNamesRegistersAllAndTakesBackEveryRegistration) {
    CWindowFactoryManager& factories = CWindowFactoryManager::GetSingleton();
    const auto before = factories.GetFactories();  // the system's own, such as "DefaultWindow"
    ASSERT_FALSE(before.empty());
    const std::string file = WriteScheme("");
    CSchemeManager::GetSingleton().LoadScheme(S(file.c_str()), CString());
    for (const char* type : kBuiltInTypes) EXPECT_TRUE(HasFactory(type)) << type;
    EXPECT_TRUE(CSchemeManager::GetSingleton().UnloadScheme(S("Skinned")));
    EXPECT_TRUE(factories.GetFactories().empty());
    for (const auto& entry : before) factories.AddFactory(entry.second);
}

TEST_F(SchemeHooksTest, AnUnknownFactoryEndsTheLoadingAndTheSchemeIsNotKept) {
    const std::string file =
        WriteScheme("<WindowFactory Name=\"Orvo/Button\"/><WindowFactory Name=\"Orvo/Slider\"/>");
    try {
        CSchemeManager::GetSingleton().LoadScheme(S(file.c_str()), CString());
        FAIL() << "the scheme loaded";
    } catch (const CUnknownObjectException& e) {
        EXPECT_EQ(
            U8(e.GetMessage()),
            "::RegisterFactory - The window factory for type 'Orvo/Slider' is not known in this module.");
    }
    EXPECT_FALSE(CSchemeManager::GetSingleton().IsSchemePresent(S("Skinned")));
    EXPECT_TRUE(HasFactory("Orvo/Button"));  // no rollback: what came before stays
    EXPECT_TRUE(HasLook("Skin/Button"));
}

TEST_F(SchemeHooksTest, TheHooksLiveAsLongAsTheWidgetSet) {
    ASSERT_NE(CSchemeManager::GetWidgetHooks(), nullptr);
    EXPECT_NE(dynamic_cast<CWidgetSetSchemeHooks*>(CSchemeManager::GetWidgetHooks()), nullptr);
    // A look file that fails part-way keeps the looks read before the error, and the listener
    // is taken back whatever way the reading ends.
    const std::string looks =
        Write("broken.xml", "<Facade><WidgetLook name=\"Early/Look\"/><Bogus/></Facade>");
    CVector<CString> added;
    EXPECT_ANY_THROW(CSchemeManager::GetWidgetHooks()->ParseLookFile(S(looks.c_str()), CString(), added));
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0], S("Early/Look"));
    EXPECT_EQ(CWidgetLookManager::GetSingleton().m_pLookAddedListener, nullptr);

    delete widgets;
    widgets = nullptr;
    EXPECT_EQ(CSchemeManager::GetWidgetHooks(), nullptr);
    widgets = new CWidgetSetModule();  // the fixture's windows go through its factories
}
