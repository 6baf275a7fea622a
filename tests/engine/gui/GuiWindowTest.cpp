#include <map>
#include <ostream>

#include "OrvoGUIException.h"
#include "engine/gui/GuiTestSupport.h"

using namespace guitest;

namespace {

std::vector<std::string> Names(const CWindowList& list) {
    std::vector<std::string> names;
    for (CWindow* w : list) names.emplace_back(StringToUTF8(w->GetName()));
    return names;
}

using WindowTest = GuiTest;

}  // namespace

TEST_F(WindowTest, DrawListKeepsAlwaysOnTopWindowsLast) {
    CWindow* a = Make("A", sheet, 0, 0, 10, 10);
    CWindow* b = Make("B", sheet, 0, 0, 10, 10);
    b->SetAlwaysOnTop(true);
    CWindow* c = Make("C", sheet, 0, 0, 10, 10);
    EXPECT_EQ(Names(sheet->GetDrawList()), (std::vector<std::string>{"A", "C", "B"}));
    CWindow* d = windows->CreateWindow("DefaultWindow", "D");
    d->SetAlwaysOnTop(true);
    sheet->AddChildWindow(d);
    EXPECT_EQ(Names(sheet->GetDrawList()), (std::vector<std::string>{"A", "C", "B", "D"}));
    a->MoveToFront();
    EXPECT_EQ(Names(sheet->GetDrawList()), (std::vector<std::string>{"C", "A", "B", "D"}));
    d->MoveToBack();
    EXPECT_EQ(Names(sheet->GetDrawList()), (std::vector<std::string>{"C", "A", "D", "B"}));
    a->MoveToBack();
    EXPECT_EQ(Names(sheet->GetDrawList()), (std::vector<std::string>{"A", "C", "D", "B"}));
    EXPECT_EQ(sheet->GetChildAtIdx(2), c);
}

TEST_F(WindowTest, StateChangesFireOnlyWhenSomethingChanges) {
    CWindow* parent = Make("P", sheet, 0, 0, 100, 100);
    CWindow* child = Make("C", parent, 0, 0, 10, 10);
    EventLog log;
    for (const char* e : {"Enabled", "Disabled", "Shown", "Hidden", "AlphaChanged"}) {
        log.Watch(parent, e);
        log.Watch(child, e);
    }
    child->SetVisible(true);  // unchanged: nothing
    parent->SetEnabled(false);
    child->SetEnabled(false);
    child->SetEnabled(true);  // parent still disabled: silent
    EXPECT_TRUE(child->IsDisabled());
    EXPECT_FALSE(child->IsDisabled(true));
    child->SetAlpha(1.0f);  // same value still fires
    parent->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(child->GetEffectiveAlpha(), 0.5f);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"C:Disabled", "P:Disabled", "C:Disabled",
                                                     "C:AlphaChanged", "C:AlphaChanged", "P:AlphaChanged"}));
}

TEST_F(WindowTest, DestroyingAParentDestroysOnlyChildrenDestroyedByParent) {
    CWindow* parent = Make("P", sheet, 0, 0, 100, 100);
    Make("Gone", parent, 0, 0, 10, 10);
    CWindow* keeper = Make("Kept", parent, 0, 0, 10, 10);
    keeper->SetDestroyedByParent(false);
    EventLog log;
    log.Watch(parent, "DestructStart");
    EXPECT_EQ(windows->DestroyWindow(S("P")), 2u);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"P:DestructStart"}));
    EXPECT_FALSE(windows->IsWindowPresent(S("Gone")));
    EXPECT_TRUE(windows->IsWindowPresent(S("Kept")));
    EXPECT_EQ(keeper->GetParent(), nullptr);
    EXPECT_EQ(windows->GetDeadPoolSize(), 2u);  // still in memory until the render ends
    system->Render();
    EXPECT_EQ(windows->GetDeadPoolSize(), 0u);
}

TEST_F(WindowTest, RiseOnClickBringsTheRightWindowForward) {
    CWindow* back = Make("Back", sheet, 0, 0, 100, 100);
    CWindow* front = Make("Front", sheet, 0, 0, 100, 100);
    CWindow* child = Make("Child", back, 0, 0, 10, 10);
    child->SetRiseOnClick(false);
    CMouseEventArgs press(child);
    press.m_nButton = 0;
    child->OnMouseButtonDown(press);
    EXPECT_EQ(Names(sheet->GetDrawList()), (std::vector<std::string>{"Front", "Back"}));
    EXPECT_TRUE(back->IsActive());
    front->MoveToFront();
    child->SetRiseOnClick(false, true);  // blocked: nothing rises
    child->OnMouseButtonDown(press);
    EXPECT_EQ(Names(sheet->GetDrawList()), (std::vector<std::string>{"Back", "Front"}));
    EXPECT_FALSE(back->IsActive());
}

TEST_F(WindowTest, RestoringCaptureHandsItBack) {
    CWindow* first = Make("First", sheet, 0, 0, 50, 50);
    CWindow* second = Make("Second", sheet, 60, 0, 50, 50);
    first->MoveToFront();
    ASSERT_TRUE(first->CaptureInput());
    EventLog log;
    log.Watch(first, "CaptureLost");
    log.Watch(second, "CaptureGained");
    second->SetRestoreCapture(true);
    second->MoveToFront_impl(false);
    ASSERT_TRUE(second->CaptureInput());
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Second:CaptureGained"}));
    second->ReleaseInput();
    EXPECT_EQ(CWindow::GetCaptureWindow(), first);
    EXPECT_EQ(sheet->GetDrawList().back(), first);
    // A window that is not active cannot capture.
    CWindow* idle = Make("Idle", sheet, 0, 0, 5, 5);
    EXPECT_FALSE(idle->CaptureInput());
    first->ReleaseInput();
    EXPECT_EQ(CWindow::GetCaptureWindow(), nullptr);
}

// A window that held the capture and goes is no other window's old capture any more: the one
// that took the capture from it hands it back to nobody.
TEST_F(WindowTest, AWindowThatHeldTheCaptureAndGoesIsHandedNothingBack) {
    CWindow* first = Make("First", sheet, 0, 0, 50, 50);
    CWindow* second = Make("Second", sheet, 60, 0, 50, 50);
    CWindow* never = Make("Never", sheet, 0, 60, 50, 50);
    first->MoveToFront();
    ASSERT_TRUE(first->CaptureInput());
    second->SetRestoreCapture(true);
    second->MoveToFront_impl(false);
    ASSERT_TRUE(second->CaptureInput());
    windows->DestroyWindow(never);
    windows->DestroyWindow(first);
    EXPECT_EQ(CWindow::GetCaptureWindow(), second);
    second->ReleaseInput();
    EXPECT_EQ(CWindow::GetCaptureWindow(), nullptr);
}

TEST_F(WindowTest, RenameCarriesAutoChildren) {
    CWindow* owner = Make("D", sheet, 0, 0, 50, 50);
    Make("D__auto_thumb__", owner, 0, 0, 5, 5);
    Make("Dother", owner, 0, 0, 5, 5);
    owner->Rename(S("E"));
    EXPECT_TRUE(windows->IsWindowPresent(S("E")));
    EXPECT_TRUE(windows->IsWindowPresent(S("E__auto_thumb__")));
    EXPECT_TRUE(windows->IsWindowPresent(S("Dother")));
    EXPECT_FALSE(windows->IsWindowPresent(S("D")));
    EXPECT_THROW(owner->Rename(S("Dother")), CAlreadyExistsException);
    EXPECT_THROW(owner->GetUserString(S("missing")), CUnknownObjectException);
}

TEST_F(WindowTest, RenderWalkOrdersZAndInheritsGroups) {
    CWindow* a = Make("A", sheet, 0, 0, 10, 10);
    CWindow* b = Make("B", sheet, 0, 0, 10, 10);
    CWindow* bChild = Make("BC", b, 0, 0, 5, 5);
    CWindow* hidden = Make("H", sheet, 0, 0, 10, 10);
    CWindow* c = Make("C", sheet, 0, 0, 10, 10);
    hidden->SetVisible(false);
    sheet->SetRenderGroup(2);
    c->SetRenderGroup(5);
    system->Render();
    EXPECT_FLOAT_EQ(sheet->GetZAtDraw(), 1.0f);
    EXPECT_FLOAT_EQ(a->GetZAtDraw(), 0.999f);
    EXPECT_FLOAT_EQ(b->GetZAtDraw(), 0.998f);
    EXPECT_FLOAT_EQ(bChild->GetZAtDraw(), 0.997f);
    EXPECT_FLOAT_EQ(c->GetZAtDraw(), 0.996f);
    EXPECT_EQ(bChild->GetRenderGroup(), 2);
    EXPECT_TRUE(bChild->IsRenderGroupInherited());
    EXPECT_EQ(c->GetRenderGroup(), 5);
    sheet->SetRenderGroup(3);
    system->SignalRedraw();
    system->Render();
    EXPECT_EQ(a->GetRenderGroup(), 3);
    EXPECT_EQ(bChild->GetRenderGroup(), 3);
    EXPECT_EQ(c->GetRenderGroup(), 5);
}

TEST_F(WindowTest, UpdateWalkFollowsOpenedPathsOnly) {
    CWindow* a = Make("A", sheet, 0, 0, 10, 10);
    CWindow* b = Make("B", a, 0, 0, 10, 10);
    CWindow* other = Make("O", sheet, 0, 0, 10, 10);
    EventLog log;
    for (CWindow* w : {sheet, a, b, other}) log.Watch(w, "Updated");
    other->SetUpdated(true, true);  // its own flag only: the sheet stays closed
    system->Update();
    EXPECT_TRUE(log.entries.empty());
    b->SetUpdated(true);  // opens the path from the root
    system->Update();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"root:Updated", "A:Updated", "B:Updated", "O:Updated"}));
}

TEST_F(WindowTest, AWindowDestroyedByItsOwnHandlerOutlivesTheHandler) {
    CWindow* parent = Make("P", sheet, 0, 0, 100, 100);
    CWindow* victim = Make("V", parent, 0, 0, 10, 10);
    Make("Sibling", parent, 0, 0, 10, 10);
    parent->SetUpdated(true);
    for (CWindow* w : {victim, windows->GetWindow(S("Sibling"))}) w->SetUpdated(true, true);
    // Destroys itself, then runs a whole frame (render and dead-window cleanup) while still
    // inside its handler; it is only deleted by a later frame.
    struct SelfDestroy : CSubscriberInterface {
        CWindow* self;
        CSystem* system;
        bool operator()(const CEventArgs&) override {
            CWindowManager::GetSingleton().DestroyWindow(self);
            system->Render();
            EXPECT_EQ(CWindowManager::GetSingleton().GetDeadPoolSize(), 1u);
            self->SetText(S("still here"));
            return false;
        }
    };
    auto* subscriber = new SelfDestroy;
    subscriber->self = victim;
    subscriber->system = system;
    victim->SubscribeEvent(S("Updated"), subscriber);
    EventLog log;
    log.Watch(windows->GetWindow(S("Sibling")), "Updated");
    system->Update();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Sibling:Updated"}));
    EXPECT_EQ(parent->GetChildCount(), 1u);
    system->Render();
    EXPECT_EQ(windows->GetDeadPoolSize(), 0u);
}

TEST_F(WindowTest, SheetDefaults) {
    EXPECT_TRUE(sheet->TestClassName(S("CSheet")));
    EXPECT_TRUE(sheet->TestClassName(S("CWindow")));
    EXPECT_FALSE(sheet->TestClassName(S("CButton")));
    EXPECT_TRUE(sheet->IsMousePassThroughEnabled());
    EXPECT_EQ(sheet->GetPixelSize(), CSize(800, 600));
    EXPECT_FALSE(sheet->IsHit(CVector2(10, 10)));
}

// The 44 window events are there for every window, subscribed to and fired as events a window
// adds itself, while a window nobody subscribes to holds no event record at all.
TEST_F(WindowTest, EveryWindowEventIsThereThoughOnlySubscribedOnesKeepARecord) {
    CWindow* window = Make("W", sheet, 0, 0, 10, 10);
    EXPECT_TRUE(window->HasNoEvents());
    const char* const events[] = {
        "Updated",      "ParentSized",        "Sized",           "Moved", "Shown", "ZChanged", "MouseClick",
        "CharacterKey", "DragDropItemEnters", "MouseTripleClick"};
    for (const char* name : events) EXPECT_TRUE(window->IsEventPresent(StringFromUTF8(name))) << name;
    EXPECT_FALSE(window->IsEventPresent(StringFromUTF8("mouseclick")));
    EXPECT_THROW(window->AddEvent(StringFromUTF8("Sized")), CAlreadyExistsException);
    EXPECT_THROW(
        window->SubscribeEvent("Nothing", new CSimpleFuncBinder([](const CEventArgs&) { return true; })),
        CUnknownObjectException);
    CWindowEventArgs unheard(window);
    window->FireEvent(StringFromUTF8("Moved"), unheard, StringFromUTF8("Window"));
    EXPECT_FALSE(unheard.m_bHandled);
    EXPECT_TRUE(window->HasNoEvents());
    CWindowEventArgs unknown(window);
    EXPECT_THROW(window->FireEvent(StringFromUTF8("Nothing"), unknown, StringFromUTF8("Window")),
                 CUnknownObjectException);

    EventLog log;
    log.Watch(window, "Moved");
    log.Watch(window, "Sized");
    EXPECT_FALSE(window->HasNoEvents());
    window->SetArea(CURect(CUVector2(CUDim(0, 5), CUDim(0, 5)), CUVector2(CUDim(0, 25), CUDim(0, 25))));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"W:Moved", "W:Sized"}));
    // A subscription without a group comes after the ones before it on the same event.
    CWindowEventArgs moved(window);
    window->SubscribeEvent("Moved", new CSimpleFuncBinder([](const CEventArgs&) { return true; }));
    window->FireEvent(StringFromUTF8("Moved"), moved, StringFromUTF8("Window"));
    EXPECT_TRUE(moved.m_bHandled);
    EXPECT_EQ(log.entries.back(), "W:Moved");
}

// A z change is heard by the window itself and by every sibling whose place in the parent's
// draw list it moved, whether the sibling listened before it joined its parent or after, and
// by the global set's subscribers for the same windows; a sibling whose place stayed hears
// nothing. With nobody listening the change still asks the system for a redraw.
TEST_F(WindowTest, ZChangesReachTheSiblingsTheyMove) {
    CWindow* parent = Make("P", sheet, 0, 0, 100, 100);
    CWindow* early = windows->CreateWindow("DefaultWindow", "Early");
    EventLog log;
    log.Watch(early, "ZChanged");
    parent->AddChildWindow(early);  // early hears its own addition
    CWindow* quiet = Make("Quiet", parent, 0, 0, 10, 10);
    CWindow* late = Make("Late", parent, 0, 0, 10, 10);
    log.Watch(late, "ZChanged");
    Make("New", parent, 0, 0, 10, 10);  // on top: nobody below it moved
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Early:ZChanged"}));
    log.entries.clear();
    parent->RemoveChildWindow(late);  // late hears its own removal; only New was above it
    quiet->MoveToFront();             // Quiet passes New; Early stays at the bottom
    early->MoveToFront();             // Early passes Quiet and New
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Late:ZChanged", "Early:ZChanged"}));
    // A window added below one that stays on top moves that one up a place.
    log.entries.clear();
    CWindow* top = Make("Top", parent, 0, 0, 10, 10);
    top->SetAlwaysOnTop(true);
    log.Watch(top, "ZChanged");
    Make("Under", parent, 0, 0, 10, 10);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Top:ZChanged"}));
    // Without any listener among the siblings the system still redraws.
    log.entries.clear();
    CWindow* lone = Make("Lone", sheet, 0, 0, 10, 10);
    CWindow* child = Make("Child", lone, 0, 0, 5, 5);
    system->Render();
    ASSERT_FALSE(system->IsRedrawRequested());
    child->MoveToFront();
    Make("Other", lone, 0, 0, 5, 5);
    EXPECT_TRUE(system->IsRedrawRequested());
    // A global subscriber hears the windows that moved: the new one on top; then Third sent to
    // the back with Child and Other, which move up a place, and its parent Lone, which goes to
    // the back of the sheet behind P.
    int heard = 0;
    static int* s_pHeard = nullptr;
    s_pHeard = &heard;
    CConnection global = CGlobalEventSet::GetSingleton().SubscribeEvent(
        StringFromUTF8("Window/ZChanged"), new CSimpleFuncBinder([](const CEventArgs&) {
            ++*s_pHeard;
            return false;
        }));
    CWindow* third = Make("Third", lone, 0, 0, 5, 5);
    EXPECT_EQ(heard, 1);
    third->MoveToBack();
    EXPECT_EQ(heard, 1 + 3 + 2);
    global->Disconnect();
    // The listeners go before the log they write into.
    windows->DestroyWindow(parent);
    windows->DestroyWindow(late);
    system->Render();
}

namespace {

// What a listener of ZChanged learnt: the window told and its place in its parent's draw list
// at that moment (-1 without a parent).
struct ZHeard {
    std::string window;
    int place;
    bool operator==(const ZHeard& other) const { return window == other.window && place == other.place; }
};

std::ostream& operator<<(std::ostream& out, const ZHeard& heard) {
    return out << heard.window << "@" << heard.place;
}

int PlaceOf(const CWindow* window) {
    if (window->GetParent() == nullptr) return -1;
    const CWindowList& list = window->GetParent()->GetDrawList();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == window) return int(i);
    return -2;
}

class ZListener : public CSubscriberInterface {
public:
    explicit ZListener(std::vector<ZHeard>* heard) : m_pHeard(heard) {}
    bool operator()(const CEventArgs& args) override {
        const CWindow* window = static_cast<const CWindowEventArgs&>(args).m_pWindow;
        m_pHeard->push_back({StringToUTF8(window->GetName()), PlaceOf(window)});
        return false;
    }

private:
    std::vector<ZHeard>* m_pHeard;
};

}  // namespace

// Every z change of a parent of listening children, each told as it happens: the windows told
// are the changed one and exactly those whose place moved, bottom first, and each sees its new
// place (the removed one none).
TEST_F(WindowTest, ZChangesTellEachMovedWindowItsNewPlace) {
    struct Case {
        const char* change;
        std::vector<ZHeard> heard;
    };
    // The parent starts with A B C D and the always-on-top T.
    const Case cases[] = {
        {"add E", {{"E", 4}, {"T", 5}}},
        {"add E on top", {{"E", 5}}},
        {"remove B", {{"B", -1}, {"C", 1}, {"D", 2}, {"T", 3}}},
        {"remove T", {{"T", -1}}},
        {"A to the front", {{"B", 0}, {"C", 1}, {"D", 2}, {"A", 3}}},
        {"D to the front", {{"D", 3}}},
        {"C to the back", {{"C", 0}, {"A", 1}, {"B", 2}}},
        {"A to the back", {{"A", 0}}},
        {"B on top", {{"C", 1}, {"D", 2}, {"T", 3}, {"B", 4}}},
        {"T not on top", {{"T", 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        CWindow* parent = Make("P", sheet, 0, 0, 100, 100);
        std::vector<ZHeard> heard;
        std::map<std::string, CWindow*> named;
        for (const char* name : {"A", "B", "C", "D", "T", "E"}) {
            CWindow* window = windows->CreateWindow("DefaultWindow", name);
            window->SubscribeEvent(StringFromUTF8("ZChanged"), new ZListener(&heard));
            named[name] = window;
        }
        named["T"]->SetAlwaysOnTop(true);
        for (const char* name : {"A", "B", "C", "D", "T"}) parent->AddChildWindow(named[name]);
        heard.clear();
        const std::string change = c.change;
        if (change == "add E") parent->AddChildWindow(named["E"]);
        if (change == "add E on top") {
            named["E"]->SetAlwaysOnTop(true);
            parent->AddChildWindow(named["E"]);
        }
        if (change == "remove B") parent->RemoveChildWindow(named["B"]);
        if (change == "remove T") parent->RemoveChildWindow(named["T"]);
        if (change == "A to the front") named["A"]->MoveToFront();
        if (change == "D to the front") named["D"]->MoveToFront();
        if (change == "C to the back") named["C"]->MoveToBack();
        if (change == "A to the back") named["A"]->MoveToBack();
        if (change == "B on top") named["B"]->SetAlwaysOnTop(true);
        if (change == "T not on top") named["T"]->SetAlwaysOnTop(false);
        EXPECT_EQ(heard, c.heard);
        // The listeners go before the list they write into.
        windows->DestroyWindow(parent);
        for (const auto& [name, window] : named)
            if (windows->IsWindowPresent(S(name.c_str()))) windows->DestroyWindow(window);
        system->Render();
    }
}

// The children and the draw list keep each window's place as windows come and go at either
// end, in the middle, and move within their group: after every step each window is found at
// the place the list shows it, and the lists hold what a plain model of them holds.
TEST_F(WindowTest, ChildListsFindEveryWindowAfterChangesAnywhere) {
    std::vector<CWindow*> windows;
    for (int i = 0; i < 12; ++i)
        windows.push_back(Make(("W" + std::to_string(i)).c_str(), sheet, 0, 0, 4, 4));
    windows[3]->SetAlwaysOnTop(true);
    windows[7]->SetAlwaysOnTop(true);
    auto expectConsistent = [&](const char* step) {
        const CWindowList& draw = sheet->GetDrawList();
        ASSERT_EQ(draw.size(), sheet->GetChildCount()) << step;
        bool inTopGroup = false;
        for (std::size_t place = 0; place < draw.size(); ++place) {
            EXPECT_EQ(draw.PlaceOf(draw[place]), place) << step;
            if (draw[place]->IsAlwaysOnTop()) inTopGroup = true;
            EXPECT_EQ(draw[place]->IsAlwaysOnTop(), inTopGroup) << step << " at " << place;
        }
        for (std::size_t i = 0; i < sheet->GetChildCount(); ++i)
            EXPECT_EQ(sheet->GetChildAtIdx(i)->GetParent(), sheet) << step;
    };
    expectConsistent("built");
    // Children in the order added: W3 and W7 moved to the end when they went on top.
    std::vector<std::string> children;
    for (std::size_t i = 0; i < sheet->GetChildCount(); ++i)
        children.push_back(StringToUTF8(sheet->GetChildAtIdx(i)->GetName()));
    EXPECT_EQ(children, (std::vector<std::string>{"W0", "W1", "W2", "W4", "W5", "W6", "W8", "W9", "W10",
                                                  "W11", "W3", "W7"}));
    sheet->RemoveChildWindow(windows[0]);  // the first child, bottom of the draw list
    expectConsistent("first out");
    sheet->RemoveChildWindow(windows[7]);  // the last child, top of the draw list
    expectConsistent("last out");
    sheet->RemoveChildWindow(windows[5]);  // from the middle
    expectConsistent("middle out");
    windows[9]->MoveToBack();
    windows[2]->MoveToFront();
    windows[3]->MoveToBack();  // to the bottom of the top group
    expectConsistent("moved");
    EXPECT_EQ(Names(sheet->GetDrawList()),
              (std::vector<std::string>{"W9", "W1", "W4", "W6", "W8", "W10", "W11", "W2", "W3"}));
    sheet->AddChildWindow(windows[0]);
    windows[7]->SetAlwaysOnTop(false);
    sheet->AddChildWindow(windows[7]);
    expectConsistent("back in");
    EXPECT_EQ(Names(sheet->GetDrawList()),
              (std::vector<std::string>{"W9", "W1", "W4", "W6", "W8", "W10", "W11", "W2", "W0", "W7", "W3"}));
    EXPECT_EQ(sheet->GetDrawList().PlaceOf(windows[5]), sheet->GetDrawList().size());
    while (sheet->GetChildCount() > 0) {
        sheet->RemoveChildWindow(
            sheet->GetChildAtIdx(sheet->GetChildCount() % 3 == 0 ? 0 : sheet->GetChildCount() - 1));
        expectConsistent("emptying");
    }
}
