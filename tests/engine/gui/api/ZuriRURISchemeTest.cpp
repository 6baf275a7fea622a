// Schemes loaded and unloaded through the host API, and the enumerations of their resources.

#include <string>
#include <vector>

#include "ApiTestSupport.h"
#include "OrvoGUIScheme.h"
#include "support/TempFolder.h"

using namespace ZURIRURI;

namespace {

// The enumeration callbacks receive an item and an index and no user data, so they leave their
// results in these globals. SetUp empties them once per test; a test that walks twice has to clear
// them itself, or the second walk appends to the first.
std::vector<std::string> g_Seen;
std::vector<unsigned> g_Indexes;
unsigned g_nStopAt = ~0u;

bool Collect(void* item, unsigned index) {
    // The name is copied at once, so nothing here relies on the pointer after the callback
    // returns.
    g_Seen.emplace_back(static_cast<const char*>(item));
    g_Indexes.push_back(index);
    // With g_nStopAt at 1 the first call computes 0 + 1 < 1 and refuses, so the walk ends after
    // one item. The initial ~0u is far beyond the few items of these tests and lets a walk finish.
    return index + 1 < g_nStopAt;
}

// Type walks pass an STypeInfo instead of a name, so they need this callback; Collect would read
// the struct as characters. The three names are joined as widget>target>look, so one string
// comparison covers all of them.
bool CollectType(void* item, unsigned index) {
    const STypeInfo* info = static_cast<const STypeInfo*>(item);
    g_Seen.push_back(std::string(info->p_widget_type) + ">" + info->p_target_type + ">" +
                     info->p_facade_type);
    g_Indexes.push_back(index);
    return true;
}

// SetUp writes the documents and loads none of them. Each test therefore starts with no scheme and
// decides itself what to load and in which order.
class SchemeApiTest : public apitest::ApiTest {
protected:
    void SetUp() override {
        apitest::ApiTest::SetUp();
        g_Seen.clear();
        g_Indexes.clear();
        g_nStopAt = ~0u;
        const std::string at = dir.Path() + "/";
        // The images are listed as B, then A. An enumeration that gives A before B is thus sorted
        // by name and does not follow the document.
        dir.Write("skin.xml", R"(<ImageSet Name="Skin" Imagefile="skin.tex">
            <Image Name="B" Width="4" Height="6"/><Image Name="A" Width="4" Height="6"/></ImageSet>)");
        dir.Write("glyphs.xml", R"(<ImageSet Name="Glyphs" Imagefile="glyphs.tex">
            <Image Name="G" Width="4" Height="6"/></ImageSet>)");
        // Loading this font also brings in the glyph set, which the scheme does not list. This is
        // why all image sets count 2 while the scheme's own count 1.
        dir.Write("pixel.xml", "<Font Name=\"Pixel\" Type=\"Static\" Filename=\"" + at +
                                   "glyphs.xml\"><Mapping Codepoint=\"65\" Image=\"G\"/></Font>");
        first = Scheme("first.xml", at, "Second");
        // This scheme holds a single mapping and no image set or font, which gives the
        // enumerations a loaded scheme with a count of 0.
        second = dir.Write("second.xml",
                           "<GUIScheme Name=\"Other\"><FacadeMapping WindowType=\"Orvo/Other\" "
                           "TargetType=\"DefaultWindow\" LookNFeel=\"Orvo/Other\"/></GUIScheme>");
        // Cleared last, after the base has started the GUI, so that a test can check for an empty
        // printer straight away.
        printer().lines.clear();
    }
    // A scheme "Demo" with one image set, one font and two mappings, the second of type last.
    std::string Scheme(const char* file, const std::string& at, const char* last) {
        return dir.Write(file, "<GUIScheme Name=\"Demo\"><ImageSet Name=\"Skin\" Filename=\"" + at +
                                   "skin.xml\"/><Font Name=\"Pixel\" Filename=\"" + at +
                                   "pixel.xml\"/><FacadeMapping WindowType=\"Orvo/Panel\" "
                                   "TargetType=\"DefaultWindow\" LookNFeel=\"Orvo/Panel\"/>"
                                   "<FacadeMapping WindowType=\"Orvo/" +
                                   last + "\" TargetType=\"DefaultWindow\" LookNFeel=\"Orvo/" + last +
                                   "\"/></GUIScheme>");
    }
    orvotest::TempFolder dir;
    std::string first, second;
};

TEST_F(SchemeApiTest, LoadAndUnloadCreateAndReleaseTheSchemesResources) {
    // A null name is refused without a report, unlike an unknown name, which is printed.
    EXPECT_FALSE(LoadScheme(nullptr));
    EXPECT_FALSE(UnloadScheme(nullptr));
    EXPECT_TRUE(printer().lines.empty());

    // The buffer starts with other text, so the comparison below passes only if the load wrote the
    // scheme's name into it.
    char name[64] = "unchanged";
    ASSERT_TRUE(LoadScheme(first.c_str(), name));
    EXPECT_STREQ(name, "Demo");
    EXPECT_TRUE(printer().Saw("GUI: loading scheme from file '" + first + "'."));
    EXPECT_TRUE(IsExistentScheme("Demo"));
    EXPECT_TRUE(ORVOGUI::CFontManager::GetSingleton().IsFontPresent(ORVOGUI::StringFromUTF8("Pixel")));

    EXPECT_FALSE(UnloadScheme("Nothing"));
    EXPECT_TRUE(printer().Saw("GUI: can't unload non-existent scheme 'Nothing'."));
    EXPECT_FALSE(printer().Saw("UnloadScheme - Nothing"));  // no exception report

    EXPECT_TRUE(UnloadScheme("Demo"));
    EXPECT_TRUE(printer().Saw("GUI: scheme 'Demo' has been unloaded."));
    EXPECT_FALSE(IsExistentScheme("Demo"));
    EXPECT_FALSE(ORVOGUI::CFontManager::GetSingleton().IsFontPresent(ORVOGUI::StringFromUTF8("Pixel")));
    EXPECT_FALSE(
        ORVOGUI::CImageSetManager::GetSingleton().IsImageSetPresent(ORVOGUI::StringFromUTF8("Skin")));
    EXPECT_EQ(GetSchemeNum(), 0u);
}

// Loading a document whose scheme is loaded fails at its first element: nothing is created,
// nothing of the loaded scheme goes, and the GUI keeps every factory it had.
TEST_F(SchemeApiTest, ASecondLoadOfALoadedSchemeFailsBeforeCreatingAnything) {
    ASSERT_TRUE(LoadScheme(first.c_str()));
    CWidget label("DefaultWindow", "label");
    // The document reuses the name "Demo" with a different second mapping. If part of it were
    // taken over, "Orvo/Again" would appear in the type list or raise the count above 2.
    const std::string again = Scheme("again.xml", dir.Path() + "/", "Again");
    printer().lines.clear();
    EXPECT_FALSE(LoadScheme(again.c_str()));
    EXPECT_TRUE(printer().Saw("A GUI Scheme named 'Demo' is already present in the system."));
    EXPECT_EQ(GetSchemeNum(), 1u);
    EXPECT_EQ(GetTypeNum("Demo", CollectType), 2u);
    EXPECT_EQ(g_Seen.back(), "Orvo/Second>DefaultWindow>Orvo/Second");
    EXPECT_EQ(GetTypeNum(nullptr, nullptr), 2u);
    EXPECT_TRUE(label.IsValid());
    // Creating a further window shows that the failed load did not take the window factories with
    // it.
    EXPECT_TRUE(CWidget("DefaultWindow", "another").IsValid());
}

// Two schemes listing one image set and one font: the resources stay until the last of them is
// unloaded.
TEST_F(SchemeApiTest, SharedImageSetsAndFontsLiveUntilTheirLastSchemeGoes) {
    const std::string at = dir.Path() + "/";
    const std::string sharing = dir.Write(
        "sharing.xml", "<GUIScheme Name=\"Sharing\"><ImageSet Name=\"Skin\" Filename=\"" + at +
                           "skin.xml\"/><Font Name=\"Pixel\" Filename=\"" + at + "pixel.xml\"/></GUIScheme>");
    ASSERT_TRUE(LoadScheme(first.c_str()));
    ASSERT_TRUE(LoadScheme(sharing.c_str()));
    auto present = [] {
        return ORVOGUI::CImageSetManager::GetSingleton().IsImageSetPresent(ORVOGUI::StringFromUTF8("Skin")) &&
               ORVOGUI::CFontManager::GetSingleton().IsFontPresent(ORVOGUI::StringFromUTF8("Pixel"));
    };
    // Each round unloads in one order and the next in the reverse, so neither the scheme that
    // loaded the resources first nor the one that came second may own them alone. The two loads at
    // the end of a round restore the state the next one starts from.
    for (const char* order : {"Demo", "Sharing"}) {
        const char* later = std::string(order) == "Demo" ? "Sharing" : "Demo";
        ASSERT_TRUE(UnloadScheme(order));
        EXPECT_TRUE(present()) << "after " << order;
        ASSERT_TRUE(UnloadScheme(later));
        EXPECT_FALSE(present()) << "after " << later;
        ASSERT_TRUE(LoadScheme(first.c_str()));
        ASSERT_TRUE(LoadScheme(sharing.c_str()));
    }
}

// Unloading a scheme whose windows live: the windows keep what is their own (properties of the
// look, their text), draw nothing of the look that went, and are deleted when destroyed although
// the scheme took the factories back.
TEST_F(SchemeApiTest, UnloadingASchemeLeavesItsLiveWindowsWorking) {
    const std::string at = dir.Path() + "/";
    dir.Write("looks.xml", R"(<Facade><WidgetLook name="Demo/Button">
        <PropertyDefinition name="Tint" initialValue="FF112233"/>
        <ImagerySection name="Face"><ImageryComponent><Area>
          <Dim type="LeftEdge"><AbsoluteDim value="0"/></Dim><Dim type="TopEdge"><AbsoluteDim value="0"/></Dim>
          <Dim type="Width"><UnifiedDim scale="1" type="Width"/></Dim>
          <Dim type="Height"><UnifiedDim scale="1" type="Height"/></Dim></Area>
          <Image imageSet="Skin" image="A"/><VertFormat type="Stretched"/><HorzFormat type="Stretched"/>
        </ImageryComponent></ImagerySection>
        <StateImagery name="Normal"><Layer><Section section="Face"/></Layer></StateImagery>
        </WidgetLook></Facade>)");
    const std::string widgets =
        dir.Write("widgets.xml",
                  "<GUIScheme Name=\"Widgets\"><ImageSet Name=\"Skin\" Filename=\"" + at +
                      "skin.xml\"/><WindowSet Filename=\"Builtin\"/><LookNFeel Filename=\"" + at +
                      "looks.xml\"/><FacadeMapping WindowType=\"Demo/Button\" TargetType=\"Orvo/Button\" "
                      "LookNFeel=\"Demo/Button\"/></GUIScheme>");
    ASSERT_TRUE(LoadScheme(widgets.c_str()));
    CWidget button = Make("Demo/Button", "button", 10, 10, 50, 20);
    ASSERT_TRUE(button.IsValid());
    // Drawing once while the scheme is loaded means the window has used the look and its image
    // before both go. The later Render then meets a window that was drawn earlier.
    Render();
    ASSERT_TRUE(UnloadScheme("Widgets"));
    // Lines of the load and unload are dropped here, so the final check covers what happens to the
    // live window afterwards.
    printer().lines.clear();
    EXPECT_STREQ(button.GetProperty("Tint"), "FF112233");
    // The property is defined by the look that has just been unloaded. Reading the old value and
    // then writing a new one shows that the window does not go back to the look for either.
    button.SetProperty("Tint", "FF445566");
    EXPECT_STREQ(button.GetProperty("Tint"), "FF445566");
    button.SetText("still here", false);
    button.RequestRedraw();
    Render();
    EXPECT_EQ(button.Destroy(), 1u);
    Render();
    // The pool is read after one more Render and must be empty by then: the destroyed window has
    // really been deleted and is not left waiting for a factory that is gone.
    EXPECT_EQ(ORVOGUI::CWindowManager::GetSingleton().GetDeadPoolSize(), 0u);
    // A failure report opens with a "<" line, so its absence stands for no report at all.
    EXPECT_FALSE(printer().Saw("<")) << "no failure was reported";
}

TEST_F(SchemeApiTest, AFailedLoadIsReportedAndLeavesNothingFiled) {
    // The document names an image set file that does not exist and also never closes its GUIScheme
    // element. The second load below fails earlier, as there is no document to read.
    const std::string broken = dir.Write("broken.xml",
                                         "<GUIScheme Name=\"Broken\"><ImageSet Name=\"Skin\" "
                                         "Filename=\"" +
                                             dir.Path() + "/missing.xml\"/>");
    EXPECT_FALSE(LoadScheme(broken.c_str()));
    EXPECT_FALSE(LoadScheme((dir.Path() + "/absent.xml").c_str()));
    EXPECT_FALSE(IsExistentScheme("Broken"));
    EXPECT_EQ(GetSchemeNum(), 0u);
    EXPECT_TRUE(printer().Saw("<"));
}

TEST_F(SchemeApiTest, EnumerationsCountOrWalkNamesWithOneRunningIndex) {
    ASSERT_TRUE(LoadScheme(first.c_str()));
    ASSERT_TRUE(LoadScheme(second.c_str()));

    EXPECT_EQ(GetSchemeNum(), 2u);
    EXPECT_EQ(GetSchemeNum(Collect), 2u);
    EXPECT_EQ(g_Seen, (std::vector<std::string>{"Demo", "Other"}));
    g_Seen.clear();
    g_Indexes.clear();
    g_nStopAt = 1;  // the refusing call counts
    // The count is the number of callback calls, including the one that answered false: 1 of the 2
    // loaded schemes.
    EXPECT_EQ(GetSchemeNum(Collect), 1u);
    g_nStopAt = ~0u;

    // Every image of every set, sets in name order, the index running on across sets.
    g_Seen.clear();
    g_Indexes.clear();
    // One glyph image and the skin's two make 3. The walk below gives the same number, so counting
    // without a callback and walking to the end agree.
    EXPECT_EQ(GetImageNum(), 3u);
    EXPECT_EQ(GetImageNum(nullptr, Collect), 3u);
    EXPECT_EQ(g_Seen, (std::vector<std::string>{"G", "A", "B"}));
    // Indexes do not restart at a new set: G has 0, then the skin's A and B have 1 and 2.
    EXPECT_EQ(g_Indexes, (std::vector<unsigned>{0, 1, 2}));
    EXPECT_EQ(GetImageNum("Skin"), 2u);

    g_Seen.clear();
    EXPECT_EQ(GetImageSetNum(), 2u);
    EXPECT_EQ(GetImageSetNum("Demo", Collect), 1u);  // the scheme declares the skin only
    EXPECT_EQ(g_Seen, (std::vector<std::string>{"Skin"}));
    EXPECT_EQ(GetImageSetNum("Other"), 0u);

    g_Seen.clear();
    EXPECT_EQ(GetFontNum(), 1u);
    EXPECT_EQ(GetFontNum("Demo", Collect), 1u);
    EXPECT_EQ(g_Seen, (std::vector<std::string>{"Pixel"}));

    g_Seen.clear();
    EXPECT_EQ(GetTypeNum("Demo", CollectType), 2u);
    EXPECT_EQ(g_Seen, (std::vector<std::string>{"Orvo/Panel>DefaultWindow>Orvo/Panel",
                                                "Orvo/Second>DefaultWindow>Orvo/Second"}));
    // Without a scheme name the mappings of both schemes are added up: 2 from "Demo" and 1 from
    // "Other".
    EXPECT_EQ(GetTypeNum(), 3u);
}

TEST_F(SchemeApiTest, UnknownNamesAreReportedAndCountNothing) {
    struct Case {
        // Lambdas that capture nothing convert to plain function pointers, which lets one table
        // hold calls to four different functions.
        unsigned (*call)();
        const char* report;
    };
    const Case cases[] = {
        {[] { return GetImageSetNum("Missing", Collect); }, "CSchemeManager::GetScheme - A Scheme object"},
        {[] { return GetFontNum("Missing", Collect); }, "CSchemeManager::GetScheme - A Scheme object"},
        {[] { return GetTypeNum("Missing", CollectType); }, "CSchemeManager::GetScheme - A Scheme object"},
        {[] { return GetImageNum("Missing", Collect); }, "Missing"},
    };
    for (const Case& c : cases) {
        printer().lines.clear();
        EXPECT_EQ(c.call(), 0u);
        EXPECT_TRUE(printer().Saw(c.report)) << c.report;
    }
    // The list is still empty after the four cases, so no callback ran for an unknown name.
    EXPECT_TRUE(g_Seen.empty());
    // With no scheme loaded a walk has nothing to visit. This is an ordinary answer of 0, unlike
    // the reported failures above.
    EXPECT_EQ(GetSchemeNum(Collect), 0u);
}

}  // namespace
