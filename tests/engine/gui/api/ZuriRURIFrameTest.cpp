// The API's frame: host objects, the error convention, the module lifecycle and input.

#include <cstring>
#include <string>

#include "engine/gui/api/ApiTestSupport.h"

namespace apitest {
namespace {

using namespace ZURIRURI;

// The length limit is inclusive: a name of exactly ORVO_MAX_INST_NAME_SIZE characters is kept, one
// more is refused. The constructor cannot report a refusal, so it falls back to "Unknown", while
// SetName returns false and leaves the stored name as it was.
TEST(ZuriObject, NamesOutsideTheLimitsBecomeUnknownAndAreRefused) {
    const std::string longest(ORVO_MAX_INST_NAME_SIZE, 'n');
    const std::string tooLong(ORVO_MAX_INST_NAME_SIZE + 1, 'n');
    // The table holds bare pointers into the two strings above, so those strings must stay alive
    // and unchanged until the loop is done.
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {{nullptr, "Unknown"},
                 {"", "Unknown"},
                 {longest.c_str(), longest.c_str()},
                 {tooLong.c_str(), "Unknown"},
                 {"panel", "panel"}};
    for (const Case& c : cases) EXPECT_STREQ(CObject(1, c.name).GetName(), c.expected);

    CObject object(7, "first");
    EXPECT_FALSE(object.SetName(tooLong.c_str()));
    EXPECT_FALSE(object.SetName(nullptr));
    EXPECT_STREQ(object.GetName(), "first");
    EXPECT_TRUE(object.SetName(longest.c_str()));
    // Renaming the copy must not reach the original. The last check would fail if both objects
    // shared one name buffer, while the id is carried over by the copy.
    CObject copy(object);
    copy.SetName("copy");
    EXPECT_EQ(copy.GetId(), 7u);
    EXPECT_STREQ(object.GetName(), longest.c_str());
}

// A mouse event has a button and no scan code, a key event the reverse, and the system keys are
// read from both. For a value the arguments do not carry, the number readers answer with all bits
// set, the position is (-1, -1) and the key check is false.
TEST(ZuriEventArgs, ReadersAnswerTheirNeutralValuesForOtherKinds) {
    const CWidgetEventArgs none(nullptr);
    EXPECT_EQ(none.GetMousePosition(), ORVOGUI::CVector2(-1, -1));
    EXPECT_EQ(none.GetMouseButton(), 0xFFFFFFFFu);
    EXPECT_EQ(none.GetKeyScanCode(), 0xFFFFFFFFu);
    // The mask asks for every key bit at once, so false here does not depend on which key was
    // chosen.
    EXPECT_FALSE(none.CheckSysKeys(~0u));

    ORVOGUI::CMouseEventArgs mouse(nullptr);
    mouse.m_Position = ORVOGUI::CVector2(3, 4);
    mouse.m_nButton = 1;
    mouse.m_nSysKeys = CWidgetEventArgs::SK_SHIFT;
    const CWidgetEventArgs readMouse(&mouse);
    EXPECT_EQ(readMouse.GetMousePosition(), ORVOGUI::CVector2(3, 4));
    EXPECT_EQ(readMouse.GetMouseButton(), 1u);
    EXPECT_EQ(readMouse.GetKeyScanCode(), 0xFFFFFFFFu);
    // One shared bit is enough. The event holds SK_SHIFT alone, yet the mask SHIFT | ALT answers
    // true; a check that wanted all the bits would answer false.
    EXPECT_TRUE(readMouse.CheckSysKeys(CWidgetEventArgs::SK_SHIFT | CWidgetEventArgs::SK_ALT));
    EXPECT_FALSE(readMouse.CheckSysKeys(CWidgetEventArgs::SK_CONTROL));

    ORVOGUI::CKeyEventArgs key(nullptr);
    key.m_nScanCode = 56;
    key.m_nSysKeys = CWidgetEventArgs::SK_ALT;
    EXPECT_EQ(CWidgetEventArgs(&key).GetKeyScanCode(), 56u);
    EXPECT_TRUE(CWidgetEventArgs(&key).CheckSysKeys(CWidgetEventArgs::SK_ALT));
    EXPECT_EQ(CWidgetEventArgs(&key).GetMouseButton(), 0xFFFFFFFFu);
}

// Each coordinate has two elements, so 1 is the last good index. SetV(2, 9) must leave v[0] and
// v[1] at their initial 0, and GetV(2) answers 0 instead of reading past the array.
TEST(ZuriTexUV, IndicesAboveOnePrintTheSoftCheckAndTouchNothing) {
    STexUV uv;
    uv.SetU(1, 5.0f);
    uv.SetV(2, 9.0f);
    EXPECT_EQ(uv.GetU(1), 5.0f);
    EXPECT_EQ(uv.GetV(2), 0.0f);
    EXPECT_EQ(uv.v[0], 0.0f);
    EXPECT_EQ(uv.v[1], 0.0f);
}

TEST_F(ApiTest, AnEmptyHandleRecordsUnknownExceptionAndPrintsNothing) {
    CWidget empty;
    // Starting the GUI has already printed lines, so they are dropped here for the empty check
    // below to speak of these calls alone.
    printer().lines.clear();
    EXPECT_EQ(empty.GetName(), nullptr);
    EXPECT_TRUE(empty.IsErr());
    EXPECT_STREQ(empty.GetErr(), "Unknown Exception");
    EXPECT_EQ(empty.GetAlpha(), -1.0f);
    EXPECT_EQ(empty.GetSpecialZ(E_WSZ_DOWN_Z), -9999.99f);
    EXPECT_TRUE(printer().lines.empty());

    // A later call on a valid handle clears the flag; the text stays stored.
    CWidget copy = root;
    empty = copy;
    EXPECT_FALSE(empty.IsErr());
    EXPECT_STREQ(empty.GetName(), "root");
    EXPECT_EQ(empty.GetErr(), nullptr);
}

// A report is a bracketed run of lines: "<", the header, the message, an empty line, ">". The
// whole check runs once per protected mode because the report and the empty handle must be the
// same in both.
TEST_F(ApiTest, GuiFailuresArePrintedInBracketsAndNeverLeaveTheCall) {
    for (bool protectedMode : {true, false}) {
        SetProtectedMode(protectedMode);
        printer().lines.clear();
        CWidget missing;
        EXPECT_NO_THROW(missing = GetWidget("nowhere"));
        EXPECT_FALSE(missing.IsValid());
        // This has to stop the test on a short report, since the checks below index lines[1],
        // lines[2] and size() - 2.
        ASSERT_GE(printer().lines.size(), 5u);
        EXPECT_EQ(printer().lines.front(), "<");
        EXPECT_EQ(printer().lines[1], "\n==>> GUI Exception:");
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this is a starts-with test: 0 on a match, npos otherwise. Text after the prefix is left
        // open.
        EXPECT_EQ(printer().lines[2].rfind(
                      "CWindowManager::GetWindow - A Window object with the name 'nowhere'", 0),
                  0u);
        EXPECT_EQ(printer().lines[printer().lines.size() - 2], "");
        EXPECT_EQ(printer().lines.back(), ">");
    }
    // A null name is refused quietly.
    printer().lines.clear();
    // The cast gives the null the type const char*, so the call is resolved as a lookup by name.
    EXPECT_FALSE(GetWidget(static_cast<const char*>(nullptr)).IsValid());
    EXPECT_TRUE(printer().lines.empty());
}

// The handler throws an int, which a catch clause for an exception class does not match, so the
// GUI needs a catch-all around handlers. The report then names the window, its type and the event,
// and the click counts as not handled.
TEST_F(ApiTest, AHandlerThrowingItsOwnExceptionIsReportedNotPassedOn) {
    struct Thrower : ORVOGUI::CEventFunctor {
        bool operator()(const ORVOGUI::CEventArgs&) override { throw 42; }
    } thrower;
    // The button covers x 10 to 110 and y 10 to 60, so the click at (20, 20) lands on it.
    CWidget button = Make("DefaultWindow", "button", 10, 10, 100, 50);
    button.SubscribeEvent("MouseClick", thrower);
    ASSERT_FALSE(button.IsErr());
    for (bool protectedMode : {true, false}) {
        SetProtectedMode(protectedMode);
        printer().lines.clear();
        EXPECT_NO_THROW(EXPECT_FALSE(Click(20, 20)));
        EXPECT_TRUE(
            printer().Saw("CEventSet::FireEvent - unknown exception 'button' [DefaultWindow] <MouseClick>"));
    }
}

// The fixture has started the GUI before the body runs, hence one start line already. A second
// InitSystem on a running GUI must add none, and after TermSystem a new start must work again.
TEST_F(ApiTest, StartingTwiceStartsOnceAndStoppedEntryPointsRefuse) {
    EXPECT_EQ(printer().Count("GUI: InitSystem[Development] - start......"), 1);
    InitSystem(nullptr, nullptr, &printer(), false, 2, true);
    EXPECT_EQ(printer().Count("GUI: InitSystem[Development] - start......"), 1);
    EXPECT_TRUE(printer().Saw("GUI: Create OrvoGL Renderer."));

    TermSystem();
    EXPECT_TRUE(printer().Saw("GUI: TermSystem Finished."));
    EXPECT_FALSE(IsInitialized());
    ORVOGUI::UEvent move{};
    move.type = ORVOGUI::E_BE_M_MOVE;
    EXPECT_FALSE(Inject(move));
    // The host's printer still receives lines after TermSystem, so a host has to keep it alive
    // beyond the stop.
    EXPECT_TRUE(printer().Saw("GUI: InjectEvent - InitSystem had not been finished.\n"));
    EXPECT_FALSE(IsExecReloadSysScp());
    EXPECT_TRUE(printer().Saw("GUI: IsExecReloadSysScp - InitSystem had not been finished.\n"));
    // Entry points without a start-up check fail on the missing system and return quietly.
    printer().lines.clear();
    EXPECT_NO_THROW(Update());
    EXPECT_NO_THROW(Render());
    EXPECT_EQ(GetSysUEvtReg(), nullptr);
    EXPECT_TRUE(printer().Saw("CAssertException: OrvoGUIBase"));
    // The handle of a window of the stopped GUI is empty.
    EXPECT_FALSE(root.IsValid());

    InitSystem(nullptr, nullptr, &printer(), false, 2, true);
    EXPECT_TRUE(IsInitialized());
}

TEST_F(ApiTest, EventsAreCopiedToTheRegisterAndSystemDebugSetsTheReloadSwitch) {
    ORVOGUI::UEvent user{};
    user.type = ORVOGUI::E_BE_USER;
    // A byte far behind the type field is set so that the memcmp below fails if just the head of
    // the event is copied.
    user.bytes[39] = 0x5A;
    EXPECT_FALSE(Inject(user));
    ASSERT_NE(GetSysUEvtReg(), nullptr);
    EXPECT_EQ(std::memcmp(GetSysUEvtReg(), &user, sizeof(user)), 0);

    ORVOGUI::UEvent debug{};
    debug.sysdebug.type = ORVOGUI::E_BE_SYS_DEBUG;
    debug.sysdebug.debug_id = 1;
    debug.sysdebug.reg[0] = 1;
    // The debug_id decides whether the event concerns this switch. With 1 the same reg[0] leaves
    // it off and Inject answers false; with 0 it goes on and Inject answers true. The ignored
    // event comes first, while the switch is still off and a wrong change would show.
    EXPECT_FALSE(Inject(debug));
    EXPECT_FALSE(IsExecReloadSysScp());
    debug.sysdebug.debug_id = 0;
    EXPECT_TRUE(Inject(debug));
    EXPECT_TRUE(printer().Saw("GUI: Reload Embedded System Script [True]"));
    EXPECT_TRUE(IsExecReloadSysScp());
    SetExecReloadUserScp(true);
    EXPECT_TRUE(IsExecReloadUserScp());
}

// A handler reaches the handled flag of the arguments it is given by their pointer-sized
// address while its firing runs. Any other number (a made-up one, arguments the GUI never gave
// out, an address kept after the firing) is refused with a word to the host's printer.
TEST_F(ApiTest, HandledFlagsAreReachedOnlyAtAddressesTheGuiGaveOut) {
    struct Marker : ORVOGUI::CEventFunctor {
        bool operator()(const ORVOGUI::CEventArgs& args) override {
            address = reinterpret_cast<std::uintptr_t>(&args);
            static_assert(sizeof(address) == sizeof(void*), "addresses cross whole");
            before = IsEventHandled(address);
            SetEventHandled(address, true);
            after = IsEventHandled(address);
            // Returning false leaves the flag set by address as the one thing that can make Click
            // answer true.
            return false;
        }
        std::uintptr_t address = 0;
        // Both start at the opposite of the expected result, so a handler that never ran fails
        // both checks.
        bool before = true, after = false;
    } marker;
    CWidget button = Make("DefaultWindow", "button", 10, 10, 100, 50);
    button.SubscribeEvent("MouseClick", marker);
    printer().lines.clear();
    EXPECT_TRUE(Click(20, 20)) << "the flag set by address is the firing's";
    EXPECT_FALSE(marker.before);
    EXPECT_TRUE(marker.after);
    EXPECT_TRUE(printer().lines.empty());

    ORVOGUI::CEventArgs kept;
    // The marker's address was accepted during the click above and must be refused now. The array
    // therefore has to be filled after that Click, as before it the member still holds 0.
    const std::uintptr_t refused[] = {0, 0x1234, reinterpret_cast<std::uintptr_t>(&kept), marker.address};
    for (const std::uintptr_t address : refused) {
        printer().lines.clear();
        EXPECT_FALSE(IsEventHandled(address));
        SetEventHandled(address, true);
        EXPECT_TRUE(printer().Saw("were not given out by the GUI: refused.")) << address;
        EXPECT_TRUE(printer().Saw("ASSERT: ZuriRURIMain")) << address;
    }
    // The loop passed this live object's address to SetEventHandled. A flag still false shows that
    // the refusal comes before any write through the address.
    EXPECT_FALSE(kept.m_bHandled);
}

TEST_F(ApiTest, EngineHooksKeepGroupsLayersAndTheDisplaySize) {
    EXPECT_TRUE(SetOrvoGLLayerForRenderGrpEx(0, 820));
    EXPECT_TRUE(SetOrvoGLLayerForRenderGrpEx(1, 830));
    EXPECT_FALSE(SetOrvoGLLayerForRenderGrpEx(2, 840));
    EXPECT_NE(GetOrvoGLRenderEntity(), nullptr);

    UpdateDisplayArea(1024, 768);
    // The root window takes the new size at once, with no Render in between.
    EXPECT_EQ(root.GetSize(true), ORVOGUI::CSize(1024, 768));
    UpdateDisplayArea(0, 600);  // not above 0: the render target's own size
    EXPECT_EQ(root.GetSize(true), ORVOGUI::CSize(800, 600));

    ORVOGUI::CVector2 factor;
    EXPECT_TRUE(GetCurrentPixelFactor(factor));
    EXPECT_EQ(factor, ORVOGUI::CVector2(1, 1));
    SetDynamicRenderZ(false);
    Render();
    // This is a valid window's answer. It lies close to the -9999.99 an empty handle gives, so the
    // two must not be compared loosely.
    EXPECT_EQ(root.GetSpecialZ(E_WSZ_DOWN_Z), -10000.0f);
}

// Both first calls return p, for different reasons: a new name returns the pointer just filed, a
// replacement returns the one it displaced. An empty or null name files nothing and returns null.
TEST_F(ApiTest, NamedPointersReplaceAndDeleteAllWithANullName) {
    char p[10], q[20];
    EXPECT_EQ(SetPointer("icons", p, sizeof(p)), p);
    EXPECT_EQ(SetPointer("icons", q, sizeof(q)), p);
    EXPECT_EQ(SetPointer("", q, sizeof(q)), nullptr);
    EXPECT_EQ(SetPointer(nullptr, q, sizeof(q)), nullptr);
    EXPECT_TRUE(IsExistentPointer("icons"));
    EXPECT_FALSE(DelPointer("other"));
    // Null means every entry here, although SetPointer refuses it as a name.
    EXPECT_TRUE(DelPointer(nullptr));
    EXPECT_FALSE(IsExistentPointer("icons"));
}

TEST_F(ApiTest, TexturesAndTextureImagesReportImageAreas) {
    using namespace ORVOGUI;
    CTexture* texture = CSystem::GetSingleton().GetRenderer()->CreateTexture();
    texture->LoadFromMemory(nullptr, 512, 256, false);
    CImageSet* set = CImageSetManager::GetSingleton().CreateImageSet(StringFromUTF8("Icons"), texture);
    // Areas are in texture pixels, not fractions: the left edge 16 comes back as u[0] and the
    // bottom edge 64 as v[1]. Without an image name the area is the whole 512 x 256 texture.
    set->DefineImage(StringFromUTF8("star"), CRect(16, 32, 48, 64), CVector2());

    STexUV uv;
    EXPECT_EQ(ZURIRURI::GetTexture("Icons", nullptr, &uv), texture);
    EXPECT_EQ(uv.u[1], 512.0f);
    EXPECT_EQ(uv.v[1], 256.0f);
    EXPECT_EQ(ZURIRURI::GetTexture("Icons", "star", &uv), texture);
    EXPECT_EQ(uv.u[0], 16.0f);
    EXPECT_EQ(uv.v[1], 64.0f);
    EXPECT_EQ(ZURIRURI::GetTexture("Missing", "star", &uv), nullptr);

    // The third object names a set but no image, so it has a texture and no area.
    CTexImage image("Icons", "star"), other("Icons", "star"), bare("Icons", nullptr);
    EXPECT_EQ(bare.GetSysTexture(), texture);
    EXPECT_FALSE(bare.GetTexUV(&uv));
    EXPECT_FALSE(image.GetTexUV(nullptr));
    STexUV moved{{1, 2}, {3, 4}};
    // The new area is written to the shared image, not kept in this object: the second handle,
    // connected earlier to the same image, reads 1, 2, 3, 4.
    EXPECT_TRUE(image.SetTexUV(moved));
    ASSERT_TRUE(other.GetTexUV(&uv));
    EXPECT_EQ(uv.u[0], 1.0f);
    EXPECT_EQ(uv.u[1], 2.0f);
    EXPECT_EQ(uv.v[0], 3.0f);
    EXPECT_EQ(uv.v[1], 4.0f);
    image.Connect(nullptr, "star");
    EXPECT_EQ(image.GetSysTexture(), nullptr);

    // The three objects above are still in scope here, so their destructors run after the GUI has
    // stopped.
    TermSystem();
    CTexImage early("Icons", "star");
    EXPECT_EQ(early.GetSysTexture(), nullptr);
    EXPECT_FALSE(early.GetTexUV(&uv));
}

TEST_F(ApiTest, PackLoadsReportFailuresSynchronouslyOrOnTheirPoll) {
    EXPECT_FALSE(LoadXdbPack("/nonexistent/data00.dll", true));
    EXPECT_TRUE(printer().Saw("LoadXdbPack - XDB_LOAD_ERROR!\n"));
    EXPECT_FALSE(LoadXdbPack("/nonexistent/data01.dll", false));
    // These polls have side effects and their order matters: the first answers true, the second
    // false together with the report, the third true again. Merging or repeating a call shifts the
    // answers.
    EXPECT_TRUE(IsLoadingXdbPack());
    EXPECT_FALSE(IsLoadingXdbPack());
    EXPECT_TRUE(printer().Saw("IsLoadingXdbPack - XDB_LOAD_ERROR!\n"));
    EXPECT_TRUE(IsLoadingXdbPack());
}

TEST_F(ApiTest, FacadeMappingsAreEnumeratedUntilTheCallbackStops) {
    EXPECT_EQ(GetTypeNum(), 0u);
    printer().lines.clear();
    // The callback would accept every item, so the 0 comes from the unknown scheme and not from an
    // early stop.
    EXPECT_EQ(GetTypeNum("NotLoaded", [](void*, unsigned) { return true; }), 0u);
    EXPECT_TRUE(printer().Saw("NotLoaded"));
    EXPECT_FALSE(UnloadScheme("NotLoaded"));
    EXPECT_TRUE(printer().Saw("GUI: can't unload non-existent scheme 'NotLoaded'."));
}

}  // namespace
}  // namespace apitest
