/*
 * Checks how windows are named, created, renamed and destroyed, and how window types are resolved
 * through facade mappings and aliases. A factory that counts its windows is registered as
 * Test/Widget for each test, which lets a test tell a window that has left the registry from one
 * that has been deleted. DestroyWindow does the first and a later render the second, so tests call
 * Render before they expect memory to be released.
 */
#include "OrvoGUIException.h"
#include "OrvoGUIWidgetLook.h"
#include "OrvoGUIWindowFactory.h"
#include "engine/gui/GuiTestSupport.h"

using namespace guitest;

namespace {

// Counts the windows it makes and deletes; its windows may be told to fail while initialising.
class CountingWindow : public CWindow {
public:
    // The counter belongs to the factory and is reached by pointer, so it can be read after the
    // window is gone.
    CountingWindow(const CString& type, const CString& name, int* alive, bool fail)
        : CWindow(type, name), m_pAlive(alive), m_bFail(fail) {
        ++*m_pAlive;
    }
    ~CountingWindow() override { --*m_pAlive; }
    // The part is registered and attached before the throw, so a failing window leaves a child to
    // clean up too. Being a DefaultWindow, the part never shows in the factory's counts.
    void Initialise() override {
        // A child made during initialisation, as widgets make their parts.
        CWindow* part = CWindowManager::GetSingleton().CreateWindow(
            "DefaultWindow", StringToUTF8(GetName() + S("__auto_part__")));
        AddChildWindow(part);
        if (m_bFail) throw CInvalidRequestException(S("initialise failed"));
    }

private:
    int* m_pAlive;
    bool m_bFail;
};

class CountingFactory : public CWindowFactory {
public:
    explicit CountingFactory(const char* type) : CWindowFactory(S(type)) {}
    CWindow* CreateWindow(const CString& name) override {
        ++made;
        return new CountingWindow(m_strType, name, &alive, fail);
    }
    void DestroyWindow(CWindow* window) override {
        ++destroyed;
        delete window;
    }
    int alive = 0, made = 0, destroyed = 0;
    bool fail = false;
};

class WindowManagerTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        factories = &CWindowFactoryManager::GetSingleton();
        factories->AddFactory(&widgets);
    }
    void TearDown() override {
        GuiTest::TearDown();  // windows of the factory are deleted before it goes
        // The factory is a member of the fixture and outlives the base tear-down, so its count can
        // still be read; anything above 0 is a window that was not deleted.
        EXPECT_EQ(widgets.alive, 0);
    }
    CWindowFactoryManager* factories = nullptr;
    CountingFactory widgets{"Test/Widget"};
};

}  // namespace

TEST_F(WindowManagerTest, GeneratedNamesCountUpAndAreNotCheckedInAdvance) {
    EXPECT_EQ(windows->CreateWindow("DefaultWindow")->GetName(), S("__orvowin_uid_0"));
    EXPECT_EQ(windows->CreateWindow("DefaultWindow")->GetName(), S("__orvowin_uid_1"));
    // Takes by hand the name the counter gives next: after 0 and 1 the next unnamed window would
    // be __orvowin_uid_2, so creating it throws instead of moving on to 3.
    windows->CreateWindow("DefaultWindow", "__orvowin_uid_2");
    EXPECT_THROW(windows->CreateWindow("DefaultWindow"), CAlreadyExistsException);
    EXPECT_THROW(windows->CreateWindow("DefaultWindow", "root"), CAlreadyExistsException);
    EXPECT_THROW(windows->CreateWindow("No/Such", "x"), CUnknownObjectException);
    EXPECT_FALSE(windows->IsWindowPresent(S("x")));
}

TEST_F(WindowManagerTest, FacadeMappingsAndAliases) {
    CapturePrinter printer;
    CWidgetLookManager::GetSingleton().AddWidgetLook(S("Look/Frame"));
    factories->AddFacadeWindowMapping(S("Skin/Frame"), S("Test/Widget"), S("Look/Frame"));
    CWindow* frame = windows->CreateWindow("Skin/Frame", "frame");
    EXPECT_EQ(frame->GetLookNFeel(), S("Look/Frame"));
    EXPECT_EQ(frame->GetReportedType(), S("Skin/Frame"));
    EXPECT_FALSE(factories->IsFactoryPresent(S("Skin/Frame")));
    EXPECT_TRUE(factories->IsFacadeMappedType(S("Skin/Frame")));
    EXPECT_THROW(frame->SetLookNFeel(S("Skin/Frame"), S("Look/Frame")), CInvalidRequestException);

    windows->CreateWindow("Test/Widget", "plain");
    EXPECT_TRUE(printer.Saw("\"Test/Widget\" is not facade mapped type."));
    printer.lines.clear();
    windows->CreateWindow("DefaultWindow", "sheet2");
    EXPECT_TRUE(printer.lines.empty());

    EXPECT_THROW(factories->AddWindowTypeAlias(S("Alias"), S("Skin/Frame")), CUnknownObjectException);
    factories->AddWindowTypeAlias(S("Alias"), S("DefaultWindow"));
    // The newest target of an alias wins: Test/Widget answers until it is removed, then
    // DefaultWindow does again. Removing the last target drops the alias itself.
    factories->AddWindowTypeAlias(S("Alias"), S("Test/Widget"));
    EXPECT_EQ(factories->GetFactory(S("Alias")), &widgets);
    factories->RemoveWindowTypeAlias(S("Alias"), S("Test/Widget"));
    EXPECT_EQ(factories->GetDereferencedAliasType(S("Alias")), S("DefaultWindow"));
    factories->RemoveWindowTypeAlias(S("Alias"), S("DefaultWindow"));
    EXPECT_TRUE(factories->GetAliases().empty());
    // A loop of aliases ends instead of spinning.
    factories->AddWindowTypeAlias(S("Loop"), S("Test/Widget"));
    // Test/Widget is now a real factory and also an alias back to Loop; the call below only has to
    // return, its result is not checked.
    factories->AddWindowTypeAlias(S("Test/Widget"), S("Loop"));
    factories->GetDereferencedAliasType(S("Loop"));
    factories->RemoveWindowTypeAlias(S("Test/Widget"), S("Loop"));
    factories->RemoveFacadeWindowMapping(S("Skin/Frame"));
    factories->RemoveFacadeWindowMapping(S("Skin/Frame"));
    EXPECT_TRUE(printer.Saw("Can't remove facade mapping for type 'Skin/Frame'."));
}

TEST_F(WindowManagerTest, AWindowThatFailsWhileBeingMadeIsDeletedOnce) {
    widgets.fail = true;
    EXPECT_THROW(windows->CreateWindow("Test/Widget", "broken"), CInvalidRequestException);
    EXPECT_EQ(widgets.made, 1);
    EXPECT_EQ(widgets.destroyed, 1);
    EXPECT_EQ(widgets.alive, 0);
    EXPECT_FALSE(windows->IsWindowPresent(S("broken")));
    EXPECT_FALSE(windows->IsWindowPresent(S("broken__auto_part__")));
    system->Render();  // the part it had made is cleaned up with the frame
    // A second deletion of the broken window during the render's cleanup would show here as 2.
    EXPECT_EQ(widgets.destroyed, 1);
    // An unknown look fails the same way.
    widgets.fail = false;
    // The mapping is accepted although the look does not exist; the error comes when a window is
    // created through it.
    factories->AddFacadeWindowMapping(S("Skin/Missing"), S("Test/Widget"), S("Look/Missing"));
    EXPECT_THROW(windows->CreateWindow("Skin/Missing", "nolook"), CUnknownObjectException);
    EXPECT_EQ(widgets.made, 2);
    EXPECT_EQ(widgets.destroyed, 2);
}

TEST_F(WindowManagerTest, DestroyedWindowsLeaveTheRegistryAtOnceAndMemoryAfterTheRender) {
    CapturePrinter printer;
    CWindow* w = windows->CreateWindow("Test/Widget", "w");
    sheet->AddChildWindow(w);
    EXPECT_EQ(windows->DestroyWindow(S("w")), 2u);  // with its part
    EXPECT_FALSE(windows->IsWindowPresent(S("w")));
    // Two windows were destroyed but only w came from the counting factory, so alive is 1 until
    // the render and 0 after it.
    EXPECT_EQ(widgets.alive, 1);
    EXPECT_EQ(windows->DestroyWindow(S("w")), 0u);
    EXPECT_TRUE(printer.Saw("GUI: can't destroy non-existent window 'w'."));
    system->Render();
    EXPECT_EQ(widgets.alive, 0);
    // The cast picks the overload that takes a window rather than a name; null destroys nothing
    // and counts 0.
    EXPECT_EQ(windows->DestroyWindow(static_cast<CWindow*>(nullptr)), 0u);
}

TEST_F(WindowManagerTest, DestroyingTheSheetLeavesTheSystemWithoutOne) {
    Make("child", sheet, 0, 0, 10, 10);
    windows->DestroyWindow(sheet);
    EXPECT_EQ(system->GetGUISheet(), nullptr);
    // Emptied first, so that any quad found below comes from the render without a sheet.
    renderer->quads.clear();
    system->Render();
    EXPECT_TRUE(renderer->quads.empty());
    EXPECT_THROW(windows->GetWindow(S("root")), CUnknownObjectException);
}

TEST_F(WindowManagerTest, RenameRules) {
    CWindow* a = windows->CreateWindow("DefaultWindow", "a");
    windows->CreateWindow("DefaultWindow", "b");
    // The refused rename leaves the window under its old name, which the next call relies on to
    // find it.
    EXPECT_THROW(windows->RenameWindow(a, S("b")), CAlreadyExistsException);
    windows->RenameWindow(S("a"), S("c"));
    EXPECT_EQ(windows->GetWindow(S("c")), a);
    windows->RenameWindow(static_cast<CWindow*>(nullptr), S("z"));
    EXPECT_FALSE(windows->IsWindowPresent(S("z")));
}
