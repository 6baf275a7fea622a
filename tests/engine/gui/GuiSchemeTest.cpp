// Schemes and script sets read from files and from an Xdb pack, with the script functions run by
// the embedded Python interpreter.

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include "OrvoGUIException.h"
#include "OrvoGUIFont.h"
#include "OrvoGUIImage.h"
#include "OrvoGUIScheme.h"
#include "OrvoGUIScriptModule.h"
#include "OrvoGUIWindowFactory.h"
#include "OrvoGUIXmlParser.h"
#include "engine/gui/GuiTestSupport.h"
#include "support/TempFolder.h"
#include "xdbwriter/XdbWriter.h"

using namespace guitest;

namespace {

// Names of modules are unique in the process: the interpreter keeps every module it loaded.
std::string UniqueModule(const char* stem) {
    static int s_nCounter = 0;
    return std::string(stem) + "_" + std::to_string(++s_nCounter);
}

class SchemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Py_IsInitialized()) Py_InitializeEx(0);
        const std::string path =
            "import sys\nsys.path.insert(0, r'" + std::string(dir.Path().c_str()) + "')\n";
        PyRun_SimpleString(path.c_str());
    }
    void TearDown() override {
        delete system;
        UnloadAllXdbPacks();
    }
    void Start(CXmlParser* parser = nullptr) {
        renderer = new RecordingRenderer();
        system = new CSystem(renderer, nullptr, parser);
    }
    std::string Write(const std::string& name, const std::string& text) { return dir.Write(name, text); }

    // The documents of one scheme by base name; each names the others as prefix + base + ext.
    std::map<std::string, std::string> Documents(const std::string& prefix, const std::string& ext,
                                                 const std::string& module) {
        auto ref = [&](const char* base) { return prefix + base + ext; };
        return {
            {"skin",
             R"(<ImageSet Name="Skin" Imagefile="skin.tex"><Image Name="A" Width="4" Height="6" YOffset="-6"/></ImageSet>)"},
            {"glyphs",
             R"(<ImageSet Name="Glyphs" Imagefile="glyphs.tex"><Image Name="A" Width="4" Height="6"/></ImageSet>)"},
            {"pixel", "<Font Name=\"Pixel\" Type=\"Static\" Filename=\"" + ref("glyphs") +
                          "\"><Mapping Codepoint=\"65\" Image=\"A\"/></Font>"},
            {"menu",
             "<ScriptSet Name=\"Menu\"><Script Name=\"Main\" Filename=\"" + module + ".py\"/></ScriptSet>"},
            {"demo", "<GUIScheme Name=\"Demo\"><ScriptSet Name=\"Menu\" Filename=\"" + ref("menu") +
                         "\"/><ImageSet Name=\"Skin\" Filename=\"" + ref("skin") +
                         "\"/><Font Name=\"Pixel\" Filename=\"" + ref("pixel") +
                         "\"/><WindowAlias Alias=\"Panel\" Target=\"DefaultWindow\"/>"
                         "<FacadeMapping WindowType=\"Orvo/Panel\" TargetType=\"DefaultWindow\" "
                         "LookNFeel=\"Orvo/Panel\"/>"
                         "</GUIScheme>"},
        };
    }
    void WriteModule(const std::string& module, const std::string& source) { Write(module + ".py", source); }

    void CheckLoadedAndUnload(CSchemeManager& schemes, const CString& file) {
        CapturePrinter printer;
        CScheme* scheme = schemes.LoadScheme(file, S(""));
        EXPECT_EQ(scheme->GetName(), S("Demo"));
        EXPECT_TRUE(printer.Saw("GUI: loading scheme from file '"));
        EXPECT_TRUE(CImageSetManager::GetSingleton().IsImageSetPresent(S("Skin")));
        EXPECT_TRUE(CFontManager::GetSingleton().IsFontPresent(S("Pixel")));
        EXPECT_TRUE(CImageSetManager::GetSingleton().IsImageSetPresent(S("Glyphs")));  // the font's own set
        EXPECT_EQ(system->GetDefaultFontQuiet(), CFontManager::GetSingleton().GetFont(S("Pixel")));
        CWindowFactoryManager& factories = CWindowFactoryManager::GetSingleton();
        EXPECT_EQ(factories.GetDereferencedAliasType(S("Panel")), S("DefaultWindow"));
        EXPECT_TRUE(factories.IsFacadeMappedType(S("Orvo/Panel")));
        const CScript& script =
            CScriptSetManager::GetSingleton().GetScriptSet(S("Menu"))->GetScript(S("Main"));
        EXPECT_EQ(script.ExecuteFunc(S("handled"), 7), 1);

        // The same document again fails at its name, before anything is created.
        EXPECT_THROW(schemes.LoadScheme(file, S("")), CAlreadyExistsException);
        EXPECT_TRUE(schemes.UnloadScheme(S("Demo")));
        EXPECT_TRUE(printer.Saw("GUI: scheme 'Demo' has been unloaded."));
        EXPECT_FALSE(CImageSetManager::GetSingleton().IsImageSetPresent(S("Skin")));
        EXPECT_FALSE(CFontManager::GetSingleton().IsFontPresent(S("Pixel")));
        EXPECT_FALSE(CImageSetManager::GetSingleton().IsImageSetPresent(S("Glyphs")));
        EXPECT_EQ(system->GetDefaultFontQuiet(), nullptr);
        EXPECT_FALSE(CScriptSetManager::GetSingleton().IsScriptSetPresent(S("Menu")));
        EXPECT_FALSE(factories.IsFacadeMappedType(S("Orvo/Panel")));
        EXPECT_EQ(factories.GetAliases().count(S("Panel")), 0u);
        EXPECT_FALSE(schemes.UnloadScheme(S("Demo")));
        EXPECT_TRUE(printer.Saw("GUI: can't unload non-existent scheme 'Demo'."));
    }

    orvotest::TempFolder dir;
    RecordingRenderer* renderer = nullptr;
    CSystem* system = nullptr;
};

}  // namespace

TEST_F(SchemeTest, ASchemeFromFilesLoadsAndReleasesItsResources) {
    Start();
    ASSERT_NE(system->GetScriptModule(), nullptr);  // the interpreter runs: a Python module is made
    const std::string module = UniqueModule("menu");
    WriteModule(module, "def handled(address):\n    return address == 7\n");
    for (const auto& doc : Documents(dir.Path() + "/", ".xml", module)) Write(doc.first + ".xml", doc.second);
    CheckLoadedAndUnload(CSchemeManager::GetSingleton(), S((dir / "demo.xml").c_str()));
}

TEST_F(SchemeTest, ASchemeFromAnXdbPackLoadsAndReleasesItsResources) {
    Start(NewObject<CXdbParser>());
    const std::string module = UniqueModule("menu");
    WriteModule(module, "def handled(address):\n    return True\n");
    xdbwriter::XdbWriter writer;
    for (const auto& doc : Documents("/gui/", "", module))
        ASSERT_TRUE(writer.AddDocument("gui/" + doc.first + ".xml", doc.second));
    const std::vector<std::uint8_t> pack = writer.Build();
    const std::string bytes(pack.begin(), pack.end());
    ASSERT_TRUE(LoadXdbPack(Write("gui.pack", bytes).c_str()));
    CheckLoadedAndUnload(CSchemeManager::GetSingleton(), S("/gui/demo"));
}

TEST_F(SchemeTest, SchemeMismatchesAndMissingDocumentsAreRefused) {
    Start();
    Write("skin.xml", R"(<ImageSet Name="Other" Imagefile="skin.tex"/>)");
    Write("wrong.scheme", "<GUIScheme Name=\"Wrong\"><ImageSet Name=\"Skin\" Filename=\"" +
                              (dir / "skin.xml") + "\"/></GUIScheme>");
    try {
        CSchemeManager::GetSingleton().LoadScheme(S((dir / "wrong.scheme").c_str()), S(""));
        FAIL();
    } catch (const CInvalidRequestException& e) {
        EXPECT_NE(std::string(e.what()).find("is named 'Other', not 'Skin' as required by Scheme 'Wrong'."),
                  std::string::npos);
    }
    EXPECT_FALSE(CImageSetManager::GetSingleton().IsImageSetPresent(S("Other")));
    EXPECT_FALSE(CSchemeManager::GetSingleton().IsSchemePresent(S("Wrong")));
    EXPECT_THROW(CSchemeManager::GetSingleton().LoadScheme(S(""), S("")), CInvalidRequestException);
    EXPECT_ANY_THROW(CSchemeManager::GetSingleton().LoadScheme(S((dir / "none.scheme").c_str()), S("")));
    // A document without a GUIScheme element loads with an empty name.
    Write("empty.scheme", "<Nothing/>");
    EXPECT_EQ(CSchemeManager::GetSingleton().LoadScheme(S((dir / "empty.scheme").c_str()), S(""))->GetName(),
              S(""));
}

TEST_F(SchemeTest, ScriptFunctionsReturnTheirResultAndReloadOnRequest) {
    Start();
    const std::string module = UniqueModule("tools");
    WriteModule(
        module,
        "def five(a):\n    return 5\ndef yes(a):\n    return True\ndef nothing(a):\n    return None\n");
    Write("tools.scripts",
          "<ScriptSet Name=\"Tools\"><Script Name=\"T\" Filename=\"" + module + ".py\"/></ScriptSet>");
    CScriptSetManager& sets = CScriptSetManager::GetSingleton();
    CScriptSet* set = sets.CreateScriptSet(S((dir / "tools.scripts").c_str()), S(""));
    const CScript& script = set->GetScript(S("T"));
    EXPECT_EQ(script.ExecuteFunc(S("five"), 0), 5);
    EXPECT_EQ(script.ExecuteFunc(S("yes"), 0), 1);
    EXPECT_EQ(script.ExecuteFunc(S("nothing"), 0), 0);
    EXPECT_THROW(script.ExecuteFunc(S("absent"), 0), CScriptException);
    EXPECT_THROW(script.ExecuteFunc(S(""), 0), CScriptException);
    EXPECT_THROW(set->GetScript(S("U")), CScriptException);

    // A function added to the file is found once the reload switch is on.
    WriteModule(module, "def added(a):\n    return a + 1\ndef added_flag(a):\n    return a != 0\n");
    EXPECT_THROW(script.ExecuteFunc(S("added"), 1), CScriptException);
    system->SetReloadSystemScripts(true);
    EXPECT_EQ(script.ExecuteFunc(S("added"), 1), 2);
    system->SetReloadSystemScripts(false);

    // A second set of the same name is refused; a script defined twice fails the whole load.
    EXPECT_THROW(sets.CreateScriptSet(S((dir / "tools.scripts").c_str()), S("")), CAlreadyExistsException);
    EXPECT_EQ(sets.GetScriptSet(S("Tools")), set);
    Write("twice.scripts", "<ScriptSet Name=\"Twice\"><Script Name=\"T\" Filename=\"" + module +
                               ".py\"/><Script Name=\"T\" Filename=\"" + module + ".py\"/></ScriptSet>");
    EXPECT_THROW(sets.CreateScriptSet(S((dir / "twice.scripts").c_str()), S("")), CAlreadyExistsException);
    EXPECT_FALSE(sets.IsScriptSetPresent(S("Twice")));
    Write(
        "broken.scripts",
        "<ScriptSet Name=\"Broken\"><Script Name=\"B\" Filename=\"no_such_module_at_all.py\"/></ScriptSet>");
    EXPECT_THROW(sets.CreateScriptSet(S((dir / "broken.scripts").c_str()), S("")), CScriptException);

    // An event reaches a script function through a script subscriber, with its arguments' address.
    CEventSet events;
    events.AddEvent(S("Clicked"));
    events.SubscribeEvent(S("Clicked"), new CScriptFuncBinder(S("Tools"), S("T"), S("added_flag")));
    CEventArgs args;
    events.FireEvent(S("Clicked"), args, S(""));
    EXPECT_TRUE(args.m_bHandled);
    EXPECT_THROW(CScriptFuncBinder(S("Tools"), S("Missing"), S("added")), CScriptException);

    CapturePrinter printer;
    sets.DestroyScriptSet(S("Never"));
    EXPECT_TRUE(printer.Saw("CScriptSetManager::DestroyScriptSet - ScriptSet 'Never' did not exist."));
}
