// The input method editor: its settings, candidate pages, the preloaded input languages, turning
// it off during a composition, and the platform's own composition when the host asks for it.

#include <cstdlib>

#include "engine/kernel/kernel/WindowFixture.h"
#include "kernel/ime.h"
#include "platform/InputMethod.h"
#include "platform/SettingsStore.h"
#include "platform/WindowMessage.h"

namespace kerneltest {
namespace {

namespace wm = platform::wm;

// Selection and page start are zero-based indexes into the whole list, not into the visible page.
platform::CandidateList List(std::vector<std::u16string> candidates, uint32_t selection, uint32_t pageStart,
                             uint32_t pageSize) {
    platform::CandidateList list;
    list.candidates = std::move(candidates);
    list.selection = selection;
    list.pageStart = pageStart;
    list.pageSize = pageSize;
    return list;
}

TEST_F(WindowTest, CandidatePagesAreNumberedOneToNineAndZero) {
    CMsPyIme2003 pinyin(nullptr);
    CZnAbc50 abc(nullptr);
    struct Case {
        // The base pointer lets both behaviours share one loop, with the conversion chosen by the
        // object's real type.
        const CMsPyIme2003* behaviour;
        platform::CandidateList list;
        std::u16string text;
    };
    // Labels restart at 1 on every page, and the tenth entry is labelled 0. A selection past the
    // end, such as 2 in a list of two, gives an empty text. For abc, selection 3 with page size 2
    // lies on page 3 / 2 = 1, which starts at index 2, so C and D appear although the given page
    // start is 0.
    const Case cases[] = {
        {&pinyin, List({u"A", u"B", u"C"}, 0, 0, 9), u"1.A 2.B 3.C"},
        {&pinyin, List({u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i", u"j"}, 0, 0, 10),
         u"1.a 2.b 3.c 4.d 5.e 6.f 7.g 8.h 9.i 0.j"},
        {&pinyin, List({u"A", u"B"}, 2, 0, 9), u""},
        {&pinyin, List({u"A", u"B", u"C", u"D"}, 3, 2, 2), u"1.C 2.D"},
        // This behaviour finds the page from the selection instead of the page start.
        {&abc, List({u"A", u"B", u"C", u"D", u"E"}, 3, 0, 2), u"1.C 2.D"},
        // A page size no input method should send gives an empty page, not an end.
        {&pinyin, List({u"A"}, 0, 0, 12), u""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.behaviour->ConvertCandidateList(c.list), c.text);
    // The label and 300 letters would make 302 characters; the result is cut at 255.
    const std::u16string longer(300, u'x');
    EXPECT_EQ(pinyin.ConvertCandidateList(List({longer}, 0, 0, 1)).size(), 255u);
}

TEST_F(WindowTest, ImeSettingsKeepTheirLimits) {
    StartWindow();
    // An out-of-range size is clamped to 1 to 10 and still stored; false tells the caller that it
    // was changed. With the first argument false, 12 is accepted and the size still reads 10.
    EXPECT_FALSE(ORVO_SetImeChangeCandPageSize(true, 0));
    EXPECT_EQ(CIME::GetInstance().GetPageSize(), 1u);
    EXPECT_FALSE(ORVO_SetImeChangeCandPageSize(true, 12));
    EXPECT_EQ(CIME::GetInstance().GetPageSize(), 10u);
    EXPECT_TRUE(ORVO_SetImeChangeCandPageSize(false, 12));
    EXPECT_EQ(CIME::GetInstance().GetPageSize(), 10u);

    // The candidate window goes below the composition: 20 + 30 = 50. A negative coordinate rejects
    // the whole position, so the valid 5 isn't taken for Y either. The candidate X of 10 comes
    // from this first call and survives the refused one below.
    ORVO_SetImeCompWinPos(10, 20, 30);
    EXPECT_EQ(CIME::GetInstance().GetCandY(), 50.0f);
    ORVO_SetImeCompWinPos(-1, 5, 20);
    EXPECT_EQ(CIME::GetInstance().GetCompX(), 10.0f);
    EXPECT_EQ(CIME::GetInstance().GetCompY(), 20.0f);
    ORVO_SetImeCandWinPos(3, -1);
    EXPECT_EQ(CIME::GetInstance().GetCandX(), 10.0f);
}

// Points the user's settings at a temporary folder for one test, so that it neither reads nor
// changes the real ones.
class PreloadTest : public WindowTest {
protected:
    // Runs before the test body opens the store, whose path depends on this variable. The old
    // value is copied because the pointer from getenv may not survive setenv.
    PreloadTest() {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_bHadConfig = old != nullptr;
        if (old) m_strConfig = old;
        ::setenv("XDG_CONFIG_HOME", (m_config / "").c_str(), 1);
    }
    // The body runs before the members are destroyed, so the variable is restored while the folder
    // still exists.
    ~PreloadTest() override {
        if (m_bHadConfig)
            ::setenv("XDG_CONFIG_HOME", m_strConfig.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
    orvotest::TempFolder m_config;
    // Tells a variable that was unset from one that was set but empty, as the two are restored
    // differently.
    bool m_bHadConfig = false;
    std::string m_strConfig;
};

TEST_F(PreloadTest, ThePreloadedLanguagesAreReadOnceAndTheWantedOneIsActivated) {
    StartWindow();
    // Nothing is stored yet. This failure doesn't use up the single read, since the call after the
    // store is filled succeeds.
    EXPECT_FALSE(ORVO_PreLoadInputLanguage(true, E_IME_IS_CHINESE));
    EXPECT_TRUE(m_reports.Contains("can't load the input language information"));

    platform::SettingsStore store(platform::SettingsStore::DefaultPath("user"));
    // In registry order with "front": the malformed one, English, then the Chinese input method,
    // where the walk stops.
    ASSERT_TRUE(store.SetText("Keyboard Layout/Preload/1", "0000041"));
    ASSERT_TRUE(store.SetText("Keyboard Layout/Preload/2", "00000409"));
    ASSERT_TRUE(store.SetText("Keyboard Layout/Preload/3", "E0010804"));
    ASSERT_TRUE(ORVO_PreLoadInputLanguage(true, E_IME_IS_CHINESE));
    // The primary language is the low ten bits of the language identifier: 0x0804 & 0x3FF = 4.
    EXPECT_EQ(CIME::GetInstance().GetPrimaryLanguage(), 4);
    EXPECT_TRUE(CIME::GetInstance().IsIme());
    EXPECT_TRUE(CIME::GetInstance().IsSupported());
    EXPECT_EQ(ORVO_GetImeInputState(), E_IME_IS_CHINESE);
    // Comes from the first entry, which has seven digits instead of eight; it is reported and the
    // walk goes on.
    EXPECT_TRUE(m_reports.Contains("ORVO: LoadKeyboardLayout Fail"));
    EXPECT_FALSE(ORVO_PreLoadInputLanguage(true, E_IME_IS_CHINESE));
}

TEST_F(WindowTest, TurningTheImeOffEndsTheCompositionAndKeepsTheLanguage) {
    StartWindow();
    PushEditing("zhong");
    Frame();
    ASSERT_TRUE(CIME::GetInstance().IsComposing());
    // Drops the events of the composition's start, so that the notices collected below come from
    // turning the input method off.
    TakeEvents();
    ORVO_SetImeActive(false);
    EXPECT_FALSE(ORVO_IsImeActive());
    EXPECT_FALSE(CIME::GetInstance().IsComposing());
    EXPECT_TRUE(m_reports.Contains("ORVO: system close IME."));
    Frame();
    std::vector<uint32_t> notices;
    for (const ORVO_UEvent& e : OfKind(TakeEvents(), E_BE_IME)) notices.push_back(e.ime.msg);
    // Other notices may come along with the end, so it is searched for rather than compared by
    // position.
    EXPECT_NE(std::find(notices.begin(), notices.end(), E_IME_END_COMPOSITION), notices.end());
    // While off, a request to change the input language is refused (consumed).
    uintptr_t w = 0;
    intptr_t l = 0x04090409;
    EXPECT_TRUE(
        CIME::GetInstance().HandleMessage(KernelGamePlatformWindow(), wm::InputLangChangeRequest, w, l));

    // Turning it on again must also give the window an input context, not just flip the flag.
    ORVO_SetImeActive(true);
    EXPECT_TRUE(m_reports.Contains("ORVO: system open IME."));
    EXPECT_TRUE(platform::InputMethod::Instance().HasContext(KernelGamePlatformWindow()));
}

TEST_F(WindowTest, WithThePlatformsOwnImeTheResultComesAsCharacters) {
    StartWindow();
    ORVO_SetImeAware(false);
    EXPECT_TRUE(CIME::GetInstance().IsSystemUI());
    EXPECT_TRUE(m_reports.Contains("ORVO: No Filter IME."));
    PushEditing("hao");
    PushText("好");
    Frame();
    Frame();
    // The character fits in one UTF-16 unit, so one event is expected; the unfinished "hao" must
    // add no characters of its own.
    std::u16string typed;
    for (const ORVO_UEvent& e : OfKind(TakeEvents(), E_BE_K_CHAR))
        typed += static_cast<char16_t>(e.key.unicode);
    EXPECT_EQ(typed, u"好");
}

TEST_F(WindowTest, WithTheImeDisabledNothingIsConsumed) {
    StartWindow();
    ORVO_SetImeEnabled(false);
    uintptr_t w = 0;
    intptr_t l = 0;
    // False means the message was left for others to handle, even one that starts a composition.
    EXPECT_FALSE(
        CIME::GetInstance().HandleMessage(KernelGamePlatformWindow(), wm::ImeStartComposition, w, l));
    // Switched back on so that the disabled state isn't left behind for the tests that follow.
    ORVO_SetImeEnabled(true);
}

}  // namespace
}  // namespace kerneltest
