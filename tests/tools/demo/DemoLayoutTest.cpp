// The screens' layouts, read from the data pack with the kernel's XML element reader as the
// screens' layout builder reads them, and built into windows of the GUI over the demo scheme
// and the widget set: every window a screen looks up exists under the screen's root, and every
// handler it registers is bound to a button's click.

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIScheme.h"
#include "OrvoGUIWidgetLook.h"
#include "OrvoGUIWindowManager.h"
#include "OrvoGUIXmlParser.h"
#include "demo/DemoData.h"
#include "demo/DemoScreens.h"
#include "engine/gui/GuiTestSupport.h"
#include "kernel/parsexml.h"
#include "platform/Path.h"
#include "support/DemoFolder.h"
#include "widgets/OrvoGUIFacLook.h"
#include "widgets/OrvoGUIWidgetSet.h"
#include "widgets/OrvoGUIXmlFacadeHandler.h"

using namespace guitest;

namespace {

// One control as the layout document gives it.
struct ReadControl {
    std::string type, name, parent;
    float place[4] = {};  // posX, posY, sizeX, sizeY: shares of the parent
    std::vector<std::pair<std::string, std::string>> events;  // event, handler
    std::string caption;                                      // the "Text" property
    std::string image;                                        // the "Image" property
};
struct ReadLayout {
    std::string name;
    std::vector<ReadControl> controls;
};

class DemoLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir.path = orvotest::SharedDemoFolder();
        ASSERT_FALSE(m_dir.path.empty());
        m_strPreviousFolder = platform::CurrentFolder();
        ASSERT_TRUE(platform::ChangeCurrentFolder(m_dir.Path()));
        ASSERT_TRUE(ORVO_LoadXdbPack(demo::kDataPack, true));
        ORVO_SetLoadXmlFromPack(true);
    }
    void TearDown() override {
        delete m_pSystem;
        delete m_pWidgets;
        UnloadAllXdbPacks();
        ORVO_UnloadAllXdbPack();
        ORVO_SetLoadXmlFromPack(false);
        platform::ChangeCurrentFolder(m_strPreviousFolder);
        EXPECT_EQ(orvotest::SharedDemoFolderChanges(), "") << "a case wrote into the shared demo folder";
    }
    // The GUI with the demo scheme, the widget set and the button look, as the game has them
    // when it builds its screens.
    void StartGui() {
        m_pSystem = new CSystem(new RecordingRenderer(), nullptr, NewObject<CXdbParser>());
        m_pWidgets = new CWidgetSetModule();
        ASSERT_TRUE(LoadXdbPack((m_dir / demo::kDataPack).c_str()));
        CFontManager::GetSingleton().SetCommonFontPath(S((m_dir / "Resource/font/").c_str()));
        std::string scheme = std::string("/") + demo::kSchemeDocument;
        scheme.resize(scheme.size() - 4);  // packs keep paths without the extension
        ASSERT_NE(CSchemeManager::GetSingleton().LoadScheme(S(scheme.c_str()), S("")), nullptr);
        // The in-match panels' sets (the practice's scheme names every one, the tutorial
        // book's too).
        const std::string match = std::string("/") + demo::kLanguageFolder + "/gamegui/GUI_Practise_scheme";
        ASSERT_NE(CSchemeManager::GetSingleton().LoadScheme(S(match.c_str()), S("")), nullptr);
        std::string facade = std::string("/") + demo::kFacadeDocument;
        facade.resize(facade.size() - 4);
        ParseLookNFeelSpecification(CWidgetLookManager::GetSingleton(), S(facade.c_str()), S(""));
    }
    // The layout document of a screen, as the game names it, through the kernel's reader.
    static bool Read(const demo::ScreenEntry& screen, ReadLayout& out) {
        const std::string path = "./" + demo::LayoutPath(screen);
        ORVO_CXmlElemList document, controls;
        ORVO_CXmlElem root;
        if (!document.ParseFile(path.c_str()) || !document.GetElem("layout", root)) return false;
        out.name = root["name"] ? root["name"] : "";
        if (!document.GetChildElemList("layout", "control", controls)) return true;
        for (unsigned i = 0; i < controls.GetElemNum(); ++i) {
            ORVO_CXmlElem element;
            if (!controls.GetElem(i, element)) return false;
            ReadControl control;
            for (auto [field, key] :
                 {std::pair{&control.type, "type"}, {&control.name, "name"}, {&control.parent, "parent"}})
                *field = element[key] ? element[key] : "";
            const char* const placeKeys[4] = {"posX", "posY", "sizeX", "sizeY"};
            for (int k = 0; k < 4; ++k)
                control.place[k] = element[placeKeys[k]] ? std::stof(element[placeKeys[k]]) : 0.0f;
            ORVO_CXmlElemList properties;
            if (controls.GetChildElemList(i, "property", properties))
                for (unsigned p = 0; p < properties.GetElemNum(); ++p) {
                    ORVO_CXmlElem property;
                    properties.GetElem(p, property);
                    const std::string name = property["name"] ? property["name"] : "";
                    const std::string value = property["value"] ? property["value"] : "";
                    if (name == "Text") control.caption = value;
                    if (name == "Image") control.image = value;
                }
            ORVO_CXmlElemList events;
            if (controls.GetChildElemList(i, "subscribeEvent", events)) {
                for (unsigned e = 0; e < events.GetElemNum(); ++e) {
                    ORVO_CXmlElem event;
                    events.GetElem(e, event);
                    const std::string name = event["name"] ? event["name"] : "";
                    control.events.emplace_back(name, event["function"] ? event["function"] : "");
                }
            }
            out.controls.push_back(control);
        }
        return true;
    }
    // The layout's windows made as the screens' builder makes them: the root under no parent,
    // each control attached to a window that exists when it is made.
    static void Build(const ReadLayout& layout) {
        CWindowManager& windows = CWindowManager::GetSingleton();
        windows.CreateWindow("DefaultWindow", ("gui_" + layout.name).c_str());
        for (const ReadControl& control : layout.controls) {
            CWindow* window = windows.CreateWindow(control.type.c_str(), control.name.c_str());
            if (windows.IsWindowPresent(S(control.parent.c_str())))
                windows.GetWindow(S(control.parent.c_str()))->AddChildWindow(window);
        }
    }

    const demo::FileSet& m_files = orvotest::DemoFiles();
    orvotest::DemoFolderPath m_dir;
    std::string m_strPreviousFolder;
    CSystem* m_pSystem = nullptr;
    CWidgetSetModule* m_pWidgets = nullptr;
};

TEST_F(DemoLayoutTest, EveryScreenFindsItsWindowsAndHandlersInItsLayout) {
    ASSERT_NO_FATAL_FAILURE(StartGui());
    ASSERT_FALSE(demo::ScreenEntries().empty());
    CWindowManager& windows = CWindowManager::GetSingleton();
    for (const demo::ScreenEntry& screen : demo::ScreenEntries()) {
        SCOPED_TRACE(screen.layout);
        ReadLayout layout;
        ASSERT_TRUE(Read(screen, layout));
        EXPECT_EQ(layout.name, screen.layout);
        ASSERT_NO_THROW(Build(layout));
        const std::string rootName = demo::RootWindow(screen);
        CWindow* root = windows.GetWindow(S(rootName.c_str()));
        for (const std::string& name : screen.windows) {
            SCOPED_TRACE(name);
            ASSERT_TRUE(windows.IsWindowPresent(S(name.c_str())));
            CWindow* window = windows.GetWindow(S(name.c_str()));
            EXPECT_TRUE(window == root || window->IsAncestor(root));
        }
        for (const auto& [name, type] : screen.types) {
            if (type != demo::kMultiLineTextType) continue;
            EXPECT_NE(dynamic_cast<CMultiLineEditbox*>(windows.GetWindow(S(name.c_str()))), nullptr) << name;
        }
        // Every handler bound unless the entry says the layout offers it no window, each
        // subscription naming one of them; a handler's own button is a button bound on its click.
        std::map<std::string, int> bound;
        std::set<std::string> handlers(screen.handlers.begin(), screen.handlers.end());
        for (const ReadControl& control : layout.controls) {
            for (const auto& [event, handler] : control.events) {
                EXPECT_EQ(handlers.count(handler), 1u) << control.name << " names " << handler;
                ++bound[handler];
                CWindow* window = windows.GetWindow(S(control.name.c_str()));
                EXPECT_TRUE(window->IsAncestor(root)) << control.name;
                if (control.name != demo::HandlerButton(screen, handler)) continue;
                EXPECT_EQ(event, "MouseClick");
                EXPECT_NE(dynamic_cast<COrvoButton*>(window), nullptr) << control.name;
            }
        }
        for (const std::string& handler : screen.handlers) {
            if (screen.unbound.count(handler) != 0)
                EXPECT_EQ(bound[handler], 0) << handler << " is bound though listed as left without a window";
            else
                EXPECT_GE(bound[handler], 1) << handler << " has no window";
        }
        for (const std::string& handler : screen.unbound) EXPECT_EQ(handlers.count(handler), 1u) << handler;
    }
}

// What a player reads on the screens is words of the game, never the name of the handler a
// window raises: no caption of a screen's layout is one of its handlers' names, unless that name
// is itself one plain word ("Close"). (The in-match panels' layouts are not checked here.)
TEST_F(DemoLayoutTest, NoCaptionIsTheNameOfAHandler) {
    for (const demo::ScreenEntry& screen : demo::ScreenEntries()) {
        if (screen.folder.rfind("gamegui", 0) == 0) continue;
        SCOPED_TRACE(screen.layout);
        ReadLayout layout;
        ASSERT_TRUE(Read(screen, layout));
        std::set<std::string> handlers;
        for (const std::string& handler : screen.handlers) {
            bool word = !handler.empty() && std::isupper(static_cast<unsigned char>(handler[0]));
            for (size_t i = 1; i < handler.size(); ++i)
                word = word && std::islower(static_cast<unsigned char>(handler[i]));
            if (!word) handlers.insert(handler);
        }
        for (const ReadControl& control : layout.controls)
            EXPECT_EQ(handlers.count(control.caption), 0u)
                << control.name << " reads \"" << control.caption << "\"";
    }
}

// The pictures the data names by "set:<image set> image:<image>": the layouts' own pictures of
// their image windows and the maps' icons and images (every map has both, the previews the room
// screens show). Each is an image of the scheme's image sets with an area of its picture, and the
// window a layout gives one to is of a type that draws it.
TEST_F(DemoLayoutTest, EveryPictureTheLayoutsAndTheMapsNameIsAnImageOfTheScheme) {
    ASSERT_NO_FATAL_FAILURE(StartGui());
    // The loading and result screens load schemes of their own before they build their layouts.
    for (const char* own :
         {"/loading/Result/GUI_scheme_loading_result", "/loading/common/GUI_scheme_loading_normal"})
        ASSERT_NE(CSchemeManager::GetSingleton().LoadScheme(
                      S((std::string("/") + demo::kLanguageFolder + own).c_str()), S("")),
                  nullptr)
            << own;
    std::vector<std::pair<std::string, std::string>> pictures;  // where, picture
    CWindowManager& windows = CWindowManager::GetSingleton();
    for (const demo::ScreenEntry& screen : demo::ScreenEntries()) {
        ReadLayout layout;
        ASSERT_TRUE(Read(screen, layout)) << screen.layout;
        for (const ReadControl& control : layout.controls) {
            if (control.image.empty()) continue;
            pictures.emplace_back(control.name, control.image);
            EXPECT_EQ(control.type, demo::kImageWindowType) << control.name;
            CWindow* window =
                windows.CreateWindow(control.type.c_str(), ("picture_of_" + control.name).c_str());
            window->SetProperty(S("Image"), S(control.image.c_str()));
            EXPECT_EQ(StringToUTF8(window->GetProperty(S("Image"))), control.image) << control.name;
        }
    }
    // The map table through the kernel's reader, as the game reads it.
    ORVO_CXmlElemList document, lists, maps;
    ASSERT_TRUE(document.ParseFile((std::string("./") + demo::kMapTable).c_str()));
    ASSERT_TRUE(document.GetChildElemList("Maps", "List", lists));
    ASSERT_TRUE(lists.GetChildElemList(0u, "Map", maps));
    const unsigned mapCount = maps.GetElemNum();
    for (unsigned i = 0; i < mapCount; ++i) {
        ORVO_CXmlElem map;
        ASSERT_TRUE(maps.GetElem(i, map));
        const std::string where = std::string("map ") + (map["Id"] ? map["Id"] : "?");
        for (const char* key : {"Icon", "Image"}) {
            const std::string value = map[key] ? map[key] : "";
            EXPECT_FALSE(value.empty()) << where << " has no " << key;
            if (!value.empty()) pictures.emplace_back(where, value);
        }
    }
    EXPECT_GT(mapCount, 0u);
    EXPECT_GE(pictures.size(), size_t(2 * mapCount + 1));
    CImageSetManager& sets = CImageSetManager::GetSingleton();
    for (const auto& [where, picture] : pictures) {
        SCOPED_TRACE(where + ": " + picture);
        const size_t image = picture.find(" image:");
        ASSERT_EQ(picture.rfind("set:", 0), 0u);
        ASSERT_NE(image, std::string::npos);
        const std::string set = picture.substr(4, image - 4), name = picture.substr(image + 7);
        ASSERT_TRUE(sets.IsImageSetPresent(S(set.c_str())));
        CImageSet* images = sets.GetImageSet(S(set.c_str()));
        ASSERT_TRUE(images->IsImageDefined(S(name.c_str())));
        const CRect& area = images->GetImage(S(name.c_str()))->GetSourceArea();
        EXPECT_GT(area.Width(), 0.0f);
        EXPECT_GT(area.Height(), 0.0f);
    }
}

TEST_F(DemoLayoutTest, ControlsComeAfterTheirParentsAndNamesAreUnique) {
    std::set<std::string> names;
    for (const demo::ScreenEntry& screen : demo::ScreenEntries()) {
        SCOPED_TRACE(screen.layout);
        ReadLayout layout;
        ASSERT_TRUE(Read(screen, layout));
        std::set<std::string> made = {"gui_" + layout.name};
        EXPECT_TRUE(names.insert("gui_" + layout.name).second);  // window names are global
        for (const ReadControl& control : layout.controls) {
            EXPECT_EQ(made.count(control.parent), 1u) << control.name << " under " << control.parent;
            EXPECT_TRUE(names.insert(control.name).second) << control.name;
            made.insert(control.name);
        }
    }
}

// A window the screen gives no place of its own is laid out inside its parent, however many
// siblings share it.
TEST_F(DemoLayoutTest, WindowsWithoutAPlaceOfTheirOwnLieInsideTheirParents) {
    for (const demo::ScreenEntry& screen : demo::ScreenEntries()) {
        SCOPED_TRACE(screen.layout);
        ReadLayout layout;
        ASSERT_TRUE(Read(screen, layout));
        std::set<std::string> placed;
        for (const demo::LayoutControl& control : demo::LayoutControls(screen))
            if (screen.places.count(control.handler.empty() ? control.name : control.handler) != 0)
                placed.insert(control.name);
        for (const ReadControl& control : layout.controls) {
            if (placed.count(control.name) != 0) continue;
            const float* p = control.place;
            EXPECT_TRUE(p[0] >= 0.0f && p[1] >= 0.0f && p[0] + p[2] <= 1.0f && p[1] + p[3] <= 1.0f)
                << control.name << " at " << p[0] << " " << p[1] << " " << p[2] << " " << p[3];
        }
    }
}

// Window names nest: a window named after an earlier one sits inside it unless placed.
// A handler gets a button of its own only where its entry places one, with its caption.
TEST(DemoLayoutRules, NamesNestUnderTheLongestEarlierPrefixAndPlacedHandlersGetButtons) {
    demo::ScreenEntry screen;
    screen.layout = "shop";
    screen.windows = {"gui_shop_list", "gui_shop_list_item", "gui_shop_listing", "gui_shop_tip"};
    screen.handlers = {"MC_buy", "MC_sell", "MC_nothing"};
    screen.types = {{"gui_shop_list", "Orvo/Listbox"}};
    screen.parents = {{"gui_shop_tip", "gui_shop_list"}, {"MC_sell", "gui_shop_list"}};
    screen.places = {{"MC_buy", "0.1 0.8 0.2 0.1"}, {"MC_sell", "0.5 0.8 0.2 0.1"}};
    screen.captions = {{"MC_sell", "Sell it"}};
    screen.unbound = {"MC_nothing"};
    std::vector<std::string> placed;
    for (const demo::LayoutControl& control : demo::LayoutControls(screen))
        placed.push_back(control.name + ">" + control.parent + ":" + control.type + ":" + control.handler);
    EXPECT_EQ(placed, (std::vector<std::string>{
                          "gui_shop_list>gui_shop:Orvo/Listbox:",
                          "gui_shop_list_item>gui_shop_list:DefaultWindow:",
                          "gui_shop_listing>gui_shop:DefaultWindow:",
                          "gui_shop_tip>gui_shop_list:DefaultWindow:",
                          "gui_shop_mc_buy>gui_shop:Orvo/FacButton:MC_buy",
                          "gui_shop_mc_sell>gui_shop_list:Orvo/FacButton:MC_sell",
                      }));
    EXPECT_EQ(demo::LayoutPath(screen), "Resource/1033/gui/gui_layout_shop.xml");
    const std::string document = demo::LayoutDocument(screen);
    EXPECT_NE(document.find("<subscribeEvent name=\"MouseClick\" function=\"MC_buy\"/>"), std::string::npos);
    EXPECT_NE(document.find("<property name=\"Text\" value=\"Buy\"/>"), std::string::npos) << document;
    EXPECT_NE(document.find("<property name=\"Text\" value=\"Sell it\"/>"), std::string::npos) << document;
    EXPECT_EQ(document.find("MC_nothing"), std::string::npos) << document;
}

}  // namespace
