// Typed text and input-method composition through the pump and the window procedure into the
// kernel's character and input-method events.

#include <algorithm>

#include "engine/kernel/kernel/WindowFixture.h"
#include "kernel/ime.h"
#include "platform/MessagePump.h"
#include "platform/WindowMessage.h"

namespace kerneltest {
namespace {

namespace wm = platform::wm;

std::u16string Characters(const std::vector<ORVO_UEvent>& events, std::vector<bool>* marks = nullptr) {
    std::u16string text;
    for (const ORVO_UEvent& e : events) {
        if (e.type != E_BE_K_CHAR) continue;
        text += static_cast<char16_t>(e.key.unicode);
        if (marks) marks->push_back((e.key.orvo_mod & ORVO_MOD_WINDOW_MESSAGE) != 0);
    }
    return text;
}

TEST_F(WindowTest, TypedTextBecomesCharacterEvents) {
    StartWindow();
    PushText("ab1");
    PushText("é€😀");
    Frame();
    EXPECT_EQ(Characters(TakeEvents()), u"ab1é€😀");

    // Bytes that are no UTF-8 are dropped with a report; what follows them is typed.
    m_reports.Clear();
    PushText("\xC3(x\xFFy\xE2\x82");
    PushText("z");
    Frame();
    EXPECT_EQ(Characters(TakeEvents()), u"(xyz");
    EXPECT_TRUE(m_reports.Contains("ORVO: typed text dropped"));
}

TEST_F(WindowTest, CompositionMarksItsKeysAndPostsItsResult) {
    StartWindow();
    PushEditing("ni");
    Frame();
    auto events = TakeEvents();
    ASSERT_TRUE(CIME::GetInstance().IsComposing());
    std::vector<uint32_t> notices;
    for (const ORVO_UEvent& e : OfKind(events, E_BE_IME)) notices.push_back(e.ime.msg);
    EXPECT_NE(std::find(notices.begin(), notices.end(), E_IME_START_COMPOSITION_I), notices.end());
    EXPECT_NE(std::find(notices.begin(), notices.end(), E_IME_COMPOSITION_CUR_STR_I), notices.end());
    EXPECT_EQ(CIME::GetInstance().GetCompositionString(), u"ni");
    EXPECT_EQ(KernelGetImeCompositionCount(), 1);

    // Keys while composing: letters plain, the rest marked; Enter and arrows as marked keys.
    platform::Window* window = KernelGamePlatformWindow();
    for (char c : std::string("ab1")) KernelGameWndProc(window, wm::Char, static_cast<uintptr_t>(c), 0);
    KernelGameWndProc(window, wm::KeyDown, 0x25, 0);
    std::vector<bool> marks;
    events = TakeEvents();
    EXPECT_EQ(Characters(events, &marks), u"ab1");
    EXPECT_EQ(marks, (std::vector<bool>{false, false, true}));
    const auto keys = OfKind(events, E_BE_KB_DOWN);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].key.scan_code, 203);

    PushText("你好吗");
    Frame();
    events = TakeEvents();
    marks.clear();
    EXPECT_EQ(Characters(events, &marks), u"你好吗");
    EXPECT_EQ(marks, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(CIME::GetInstance().IsComposing());
    // The input-method character that follows a result is taken without an event.
    KernelGameWndProc(window, wm::ImeChar, 0x4F60, 0);
    EXPECT_TRUE(OfKind(TakeEvents(), E_BE_K_CHAR).empty());

    // Outside composition an arrow posts nothing from its message.
    KernelGameWndProc(window, wm::KeyDown, 0x25, 0);
    EXPECT_TRUE(OfKind(TakeEvents(), E_BE_KB_DOWN).empty());
}

// The kinds of the events with each character event as its character, in the order posted:
// "D" a button down, "U" a button up, "C" a click, "k" a key down, "K" a key up.
std::string Order(const std::vector<ORVO_UEvent>& events) {
    std::string order;
    for (const ORVO_UEvent& e : events) {
        switch (e.type) {
            case E_BE_K_CHAR:
                order += static_cast<char>(e.key.unicode);
                break;
            case E_BE_MB_DOWN:
                order += 'D';
                break;
            case E_BE_MB_UP:
                order += 'U';
                break;
            case E_BE_M_CLICK:
                order += 'C';
                break;
            case E_BE_KB_DOWN:
                order += 'k';
                break;
            case E_BE_KB_UP:
                order += 'K';
                break;
            default:
                break;
        }
    }
    return order;
}

// Typing at once after a click (one frame holds both): the click that focuses an edit box must
// reach the screens before what is typed into it, and a line's Return between the typed text
// before and after it, as a hand made them.
TEST_F(WindowTest, TypedTextKeepsItsPlaceAmongClicksAndKeysOfTheSameFrame) {
    StartWindow();
    ORVO_SetupMouseDefaultClick();
    std::string order;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
            order += Order(TakeEvents());
        }
    };
    PushButton(SDL_BUTTON_LEFT, true, 10, 10);
    PushButton(SDL_BUTTON_LEFT, false, 10, 10);
    PushText("hi");
    PushKey(SDL_SCANCODE_RETURN, true);
    PushKey(SDL_SCANCODE_RETURN, false);
    PushText("yo");
    frames(8);
    EXPECT_EQ(order, "DUChikKyo");
    EXPECT_EQ(platform::MessagePump::Instance().HeldTextCount(), 0u);

    // Text with nothing unread before it is not held back.
    PushText("z");
    Frame();
    EXPECT_EQ(Order(TakeEvents()), "z");
}

// Switching the input method off (no edit box has the focus any more) keeps the typed text
// coming: a character typed just before the switch, and every one after it.
TEST_F(WindowTest, TypedTextOutlivesTheInputMethodBeingSwitchedOff) {
    StartWindow();
    ORVO_SetImeActive(true);
    PushText("ab");
    ORVO_SetImeActive(false);
    PushText("c");
    Frame();
    EXPECT_EQ(Characters(TakeEvents()), u"abc");
    EXPECT_TRUE(SDL_IsTextInputActive());
    ORVO_SetImeActive(true);
    PushText("d");
    Frame();
    EXPECT_EQ(Characters(TakeEvents()), u"d");

    // Without a context nothing composes: what the desktop's input method finishes is typed.
    ORVO_SetImeActive(false);
    PushEditing("ni");
    PushText("你");
    Frame();
    const auto events = TakeEvents();
    EXPECT_FALSE(CIME::GetInstance().IsComposing());
    for (const ORVO_UEvent& e : OfKind(events, E_BE_IME))
        EXPECT_NE(e.ime.msg, uint32_t(E_IME_START_COMPOSITION_I));
    EXPECT_EQ(Characters(events), u"你");
}

}  // namespace
}  // namespace kerneltest
