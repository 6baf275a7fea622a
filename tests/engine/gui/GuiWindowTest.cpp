#include "engine/gui/GuiTestSupport.h"
#include "OrvoGUIException.h"

using namespace guitest;

namespace {

std::vector<std::string> Names(const CVector<CWindow*>& list) {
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

// A z change of a window is heard by every sibling that listens to ZChanged, whether it listened
// before it joined its parent or after, and by the global set's subscribers; with nobody
// listening it still asks the system for a redraw.
TEST_F(WindowTest, ZChangesReachEverySiblingThatListens) {
    CWindow* parent = Make("P", sheet, 0, 0, 100, 100);
    CWindow* early = windows->CreateWindow("DefaultWindow", "Early");
    EventLog log;
    log.Watch(early, "ZChanged");
    parent->AddChildWindow(early);  // early hears its own addition
    CWindow* quiet = Make("Quiet", parent, 0, 0, 10, 10);
    CWindow* late = Make("Late", parent, 0, 0, 10, 10);
    log.Watch(late, "ZChanged");
    Make("New", parent, 0, 0, 10, 10);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Early:ZChanged", "Early:ZChanged", "Early:ZChanged",
                                                     "Early:ZChanged", "Late:ZChanged"}));
    log.entries.clear();
    parent->RemoveChildWindow(late);  // late alone hears its own removal
    quiet->MoveToFront();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Late:ZChanged", "Early:ZChanged"}));
    // Without any listener among the siblings the system still redraws.
    log.entries.clear();
    CWindow* lone = Make("Lone", sheet, 0, 0, 10, 10);
    CWindow* child = Make("Child", lone, 0, 0, 5, 5);
    system->Render();
    ASSERT_FALSE(system->IsRedrawRequested());
    child->MoveToFront();
    Make("Other", lone, 0, 0, 5, 5);
    EXPECT_TRUE(system->IsRedrawRequested());
    // A global subscriber hears every sibling.
    int heard = 0;
    static int* s_pHeard = nullptr;
    s_pHeard = &heard;
    CConnection global = CGlobalEventSet::GetSingleton().SubscribeEvent(
        StringFromUTF8("Window/ZChanged"), new CSimpleFuncBinder([](const CEventArgs&) {
            ++*s_pHeard;
            return false;
        }));
    Make("Third", lone, 0, 0, 5, 5);
    EXPECT_EQ(heard, 3);
    global->Disconnect();
    // The listeners go before the log they write into.
    windows->DestroyWindow(parent);
    windows->DestroyWindow(late);
    system->Render();
}
