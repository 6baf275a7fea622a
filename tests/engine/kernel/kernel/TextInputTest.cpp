// Typed text and input-method composition through the pump and the window procedure into the
// kernel's character and input-method events.

#include <algorithm>

#include "engine/kernel/kernel/WindowFixture.h"
#include "kernel/ime.h"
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

}  // namespace
}  // namespace kerneltest
