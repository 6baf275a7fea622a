#include <string>

#include "OrvoGUIException.h"
#include "OrvoGUIListNodePool.h"
#include "OrvoGUIMouseCursor.h"
#include "OrvoGUIXmlParser.h"
#include "engine/gui/GuiTestSupport.h"
#include "platform/Clock.h"

using namespace guitest;

namespace {
using SystemTest = GuiTest;
}

TEST_F(SystemTest, OnlyOneSystemAndItsManagersExist) {
    RecordingRenderer second;
    EXPECT_THROW(CSystem another(&second), CAssertException);
    EXPECT_EQ(&CSystem::GetSingleton(), system);
    EXPECT_EQ(CMouseCursor::GetSingleton().GetPosition(), CVector2(400, 300));
    EXPECT_EQ(system->GetXmlParser()->GetIdentifier(), S("Libxml2 Parser"));
    EXPECT_EQ(system->GetHostClientSize(), CSize(800, 600));
}

TEST(GuiSystemLifetime, NothingIsLeftRegisteredAfterShutDown) {
    CapturePrinter printer;
    {
        CSystem system(new RecordingRenderer(1024, 768));
        EXPECT_EQ(CMouseCursor::GetSingleton().GetPosition(), CVector2(512, 384));
        EXPECT_TRUE(printer.Saw("GUI Version: 0.2.2.0102"));
    }
    EXPECT_THROW(CSystem::GetSingleton(), CAssertException);
    EXPECT_THROW(CWindowManager::GetSingleton(), CAssertException);
    EXPECT_THROW(CGlobalEventSet::GetSingleton(), CAssertException);
    CSystem again(new RecordingRenderer());
    EXPECT_NE(CWindowManager::GetSingletonPtr(), nullptr);
}

TEST_F(SystemTest, SheetChangesCarryThePreviousSheet) {
    std::vector<CWindow*> previous;
    struct Seen : CSubscriberInterface {
        std::vector<CWindow*>* previous;
        bool operator()(const CEventArgs& args) override {
            previous->push_back(static_cast<const CWindowEventArgs&>(args).m_pWindow);
            return false;
        }
    };
    auto* seen = new Seen;
    seen->previous = &previous;
    system->SubscribeEvent(S("GUISheetChanged"), seen);
    CWindow* next = windows->CreateWindow("DefaultWindow", "next");
    EXPECT_EQ(system->SetGUISheet(next), sheet);
    EXPECT_EQ(system->SetGUISheet(nullptr), next);
    EXPECT_EQ(previous, (std::vector<CWindow*>{sheet, next}));
}

TEST_F(SystemTest, RendersOnlyWhatAskedAndAlwaysReplays) {
    system->Render();
    const int clears = renderer->clearCalls;
    const int draws = renderer->drawCalls;
    system->Render();
    EXPECT_EQ(renderer->clearCalls, clears);
    EXPECT_EQ(renderer->drawCalls, draws + 1);
    EXPECT_FALSE(system->IsRedrawRequested());
    Make("w", sheet, 0, 0, 10, 10);
    EXPECT_TRUE(system->IsRedrawRequested());
}

TEST_F(SystemTest, UpdatePassesTimeSinceStart) {
    platform::FakeClock clock(1000000);
    platform::SetSystemClock(&clock);
    {
        CSystem* old = system;
        delete old;
        renderer = new RecordingRenderer();
        system = new CSystem(renderer);
    }
    clock.Advance(250000);
    EXPECT_EQ(system->GetElapsedMilliseconds(), 250u);
    clock.Advance(5000);
    system->Update();
    EXPECT_EQ(system->GetElapsedMilliseconds(), 255u);
    delete system;
    platform::SetSystemClock(nullptr);
    renderer = new RecordingRenderer();
    system = new CSystem(renderer);
}

TEST_F(SystemTest, DisplayModeChangesRescaleAndRelayout) {
    CapturePrinter printer;
    CWindow* half = windows->CreateWindow("DefaultWindow", "half");
    sheet->AddChildWindow(half);
    half->SetSize(CUVector2(CUDim(0.5f, 0), CUDim(0.5f, 0)));
    system->SetHostClientSize(400, 300);
    renderer->Resize(1200, 900);
    EXPECT_EQ(system->GetPixelFactor(), CVector2(3, 3));
    EXPECT_EQ(sheet->GetPixelSize(), CSize(1200, 900));
    EXPECT_EQ(half->GetPixelSize(), CSize(600, 450));
    EXPECT_TRUE(printer.Saw("GUI: The size of renderer display had been changed[1200,900]."));
}

TEST(GuiDebugPrint, CutsAt1023Characters) {
    CapturePrinter printer;
    DebugPrint("%s", std::string(5000, 'x').c_str());
    ASSERT_EQ(printer.lines.size(), 1u);
    EXPECT_EQ(printer.lines[0].size(), 1023u);
}

TEST(GuiNodePool, AcquiresAndReleasesWithoutAllocating) {
    std::vector<SListNode> nodes(4);
    CListNodePool pool;
    ASSERT_TRUE(pool.SetNodes(nodes.data(), 4));
    EXPECT_FALSE(pool.SetNodes(nodes.data(), 4));
    int a = 1, b = 2, c = 3;
    {
        CPooledList list(&pool);
        list.PushBack(&a);
        SListNode* middle = list.PushBack(&b);
        list.PushBack(&c);
        EXPECT_EQ(pool.GetUsedCount(), 3u);
        list.Remove(middle);
        EXPECT_EQ(list.GetCount(), 2u);
        EXPECT_EQ(CPooledList::GetNext(list.GetFirst())->m_pObject, &c);
        EXPECT_FALSE(pool.Shut());
        CPooledList other(&pool);
        SListNode* foreign = other.PushBack(&a);
        EXPECT_THROW(list.Remove(foreign), CGenericException);
    }
    EXPECT_EQ(pool.GetHighWaterMark(), 3u);
    EXPECT_EQ(pool.GetFreeCount(), 4u);
    EXPECT_THROW(pool.Acquire(nullptr), CGenericException);
    EXPECT_TRUE(pool.Shut());
}
