// The IME windows: set up under the GUI's root and registered with the IME manager, then filled
// by a composition typed through SDL's text-editing events (start, update, candidates with their
// pages, commit, cancel), and closed again.

#include "engine/guiwin/GuiWinFixture.h"
#include "platform/InputMethod.h"
#include "platform/MessagePump.h"
#include "platform/WindowMessage.h"

namespace guiwintest {
namespace {

// All three IME windows are made from this one edit box type, which is why the checks below can
// wrap any of them in a CEditboxWidget.
constexpr const char* kEdit = "Orvo/Editbox";

// Holds copies, so a snapshot keeps its values when a later frame changes the widget.
struct SShown {
    bool visible;
    std::string text;
    float x, y;
};

// A null text becomes an empty string, because building a std::string from null is undefined. The
// position is read in pixels, so it can be compared with places on the 800 by 600 root.
SShown Shown(const char* name) {
    ZURIRURI::CWidget widget = ZURIRURI::GetWidget(name);
    const char* text = widget.GetText();
    const ORVOGUI::CVector2 at = widget.GetPosition(true);
    return SShown{widget.IsVisible(), text != nullptr ? text : "", at.x, at.y};
}

// The strings are single letters counted up from 'A', so a count of 12 gives A to L. The page size
// is fixed at 9: pageStart 0 covers A to I, and pageStart 9 leaves J to L.
platform::CandidateList Candidates(uint32_t count, uint32_t selection, uint32_t pageStart) {
    platform::CandidateList list;
    for (uint32_t i = 0; i < count; ++i)
        list.candidates.push_back(std::u16string(1, static_cast<char16_t>(u'A' + i)));
    list.selection = selection;
    list.pageStart = pageStart;
    list.pageSize = 9;
    return list;
}

class ImeWinTest : public GuiWinTest {
protected:
    // The base set-up has to come first, because the windows are placed under the root it
    // provides.
    void SetUp() override {
        GuiWinTest::SetUp();
        ASSERT_TRUE(ORVO_SetupImeReadingWin(kEdit, "reading"));
        ASSERT_TRUE(ORVO_SetupImeCompositionWin(kEdit, "comp"));
        ASSERT_TRUE(ORVO_SetupImeCandidateWin(kEdit, "cand"));
    }
    // The input method is one shared instance, so a list left in it would still be there for the
    // next test.
    void TearDown() override {
        platform::InputMethod::Instance().SetCandidates(nullptr);
        GuiWinTest::TearDown();
    }
    // What an input layer that has candidate lists does: hands the list in and notifies.
    void Notify(uint32_t notice, const platform::CandidateList* list = nullptr) {
        // The list goes in before the notice is posted, so it is already in place when the notice
        // is handled. Without a list, as on closing, the one handed in earlier stays set.
        if (list != nullptr) platform::InputMethod::Instance().SetCandidates(list);
        platform::MessagePump::Instance().Post(
            platform::WindowMessage{WindowId(), platform::wm::ImeNotify, notice, 0});
        // Posting only queues the notice; this frame handles it, so a caller can look at the
        // windows straight away.
        Frame();
    }
    // Takes the events gathered so far and joins the character ones. Each code is cut to one
    // UTF-16 unit, which is enough for the characters typed here.
    std::u16string Typed() {
        std::u16string typed;
        for (const ORVO_UEvent& e : OfKind(TakeEvents(), E_BE_K_CHAR))
            typed += static_cast<char16_t>(e.key.unicode);
        return typed;
    }
};

TEST_F(ImeWinTest, TheWindowsStartHiddenAtTheirPlacesAndRegistered) {
    CIME& ime = CIME::GetInstance();
    EXPECT_NE(ime.GetReadingWindow(), nullptr);
    EXPECT_NE(ime.GetCompositionWindow(), nullptr);
    EXPECT_NE(ime.GetCandidateWindow(), nullptr);
    struct Case {
        const char* name;
        float x, y, w, h;
    };
    // Places and sizes are fractions of the root: "comp" at 0.05 and 0.9 of 800 by 600 stands at
    // (40, 540) and measures 160 by 30.
    const Case cases[] = {
        {"reading", 0.05f, 0.0f, 0.1f, 0.05f},
        {"comp", 0.05f, 0.9f, 0.2f, 0.05f},
        {"cand", 0.05f, 0.95f, 0.8f, 0.05f},
    };
    for (const Case& c : cases) {
        ZURIRURI::CEditboxWidget box(ZURIRURI::GetWidget(c.name));
        ASSERT_TRUE(box.IsValid()) << c.name;
        EXPECT_FALSE(box.IsVisible(true)) << c.name;
        EXPECT_TRUE(box.IsReadOnly()) << c.name;
        EXPECT_TRUE(box.IsAlwaysOnTop()) << c.name;
        EXPECT_FALSE(box.IsRiseOnClick()) << c.name;
        EXPECT_EQ(box.GetParent().GetHandle(), m_root.GetHandle()) << c.name;
        EXPECT_FLOAT_EQ(box.GetPosition(true).x, c.x * 800) << c.name;
        EXPECT_FLOAT_EQ(box.GetPosition(true).y, c.y * 600) << c.name;
        EXPECT_FLOAT_EQ(box.GetSize(true).width, c.w * 800) << c.name;
        EXPECT_FLOAT_EQ(box.GetSize(true).height, c.h * 600) << c.name;
    }
    // The manager has to hold the same pixels as the widgets, since it places the windows again
    // once a composition runs.
    EXPECT_FLOAT_EQ(ime.GetCompX(), 40);
    EXPECT_FLOAT_EQ(ime.GetCompY(), 540);
    EXPECT_FLOAT_EQ(ime.GetCandX(), 40);
    EXPECT_FLOAT_EQ(ime.GetCandY(), 570);
    // For the reading window the manager holds negative coordinates, although the window itself
    // stands at (40, 0).
    EXPECT_LT(ime.GetReadX(), 0);
    EXPECT_LT(ime.GetReadY(), 0);

    // A second set-up changes nothing.
    EXPECT_FALSE(ORVO_SetupImeCompositionWin(kEdit, "comp2"));
    // The refusal comes without a stray widget being left behind.
    EXPECT_FALSE(ZURIRURI::IsExistentWidget("comp2"));
    // The variable gives the null a const char* type, which a bare nullptr does not have.
    const char* noName = nullptr;
    EXPECT_FALSE(ORVO_SetupImeCandidateWin(kEdit, noName));
}

TEST_F(ImeWinTest, ACompositionShowsItsStringAndCandidatePagesAndCommitsAsCharacters) {
    // These 6 pixels are added to the width of the candidate text in both width checks below.
    ORVO_SetImeCandWinAdjWidth(6);
    PushEditing("zhong");
    Frame();
    ASSERT_TRUE(CIME::GetInstance().IsComposing());
    SShown comp = Shown("comp");
    EXPECT_TRUE(comp.visible);
    EXPECT_EQ(comp.text, "zhong");
    EXPECT_FLOAT_EQ(comp.x, 40);
    EXPECT_FLOAT_EQ(comp.y, 540);
    // The carat follows the typed text: five letters put it at index 5, behind the last one.
    EXPECT_EQ(ZURIRURI::CEditboxWidget(ZURIRURI::GetWidget("comp")).GetCaratIndex(), 5u);

    // Each editing event carries the whole composition, so the text is replaced and not appended
    // to.
    PushEditing("zhongw");
    Frame();
    EXPECT_EQ(Shown("comp").text, "zhongw");

    // The first page of twelve candidates, then the second.
    const platform::CandidateList first = Candidates(12, 0, 0);
    Notify(platform::ime::NotifyOpenCandidate, &first);
    SShown cand = Shown("cand");
    EXPECT_TRUE(cand.visible);
    EXPECT_EQ(cand.text, "1.A 2.B 3.C 4.D 5.E 6.F 7.G 8.H 9.I");
    EXPECT_FLOAT_EQ(cand.x, 40);
    EXPECT_FLOAT_EQ(cand.y, 570);
    // Nine entries of three characters and eight spaces make 35 characters; at 10 pixels each,
    // plus the 6 set above, that is 356.
    EXPECT_FLOAT_EQ(ZURIRURI::GetWidget("cand").GetSize(true).width, 35 * 10 + 6);
    // The twelve strings are the same; only the selection and the page start move. The labels
    // start again at 1, so J, the tenth candidate, is shown as "1.J".
    const platform::CandidateList second = Candidates(12, 9, 9);
    Notify(platform::ime::NotifyChangeCandidate, &second);
    EXPECT_EQ(Shown("cand").text, "1.J 2.K 3.L");
    EXPECT_FLOAT_EQ(ZURIRURI::GetWidget("cand").GetSize(true).width, 11 * 10 + 6);
    // Drops what the composition has produced so far, so that Typed() below sees only the commit.
    TakeEvents();

    // The text gets no frame of its own: the one run inside Notify serves both the commit and the
    // closing notice.
    PushText("中");
    Notify(platform::ime::NotifyCloseCandidate);
    EXPECT_FALSE(Shown("comp").visible);
    EXPECT_FALSE(Shown("cand").visible);
    EXPECT_FALSE(CIME::GetInstance().IsComposing());
    EXPECT_EQ(Typed(), u"中");
}

TEST_F(ImeWinTest, ACancelledCompositionHidesTheWindowAndTypesNothing) {
    PushEditing("abc");
    Frame();
    ASSERT_TRUE(Shown("comp").visible);
    TakeEvents();
    // An empty editing text with no committed text beside it is how a cancel arrives.
    PushEditing("");
    Frame();
    EXPECT_FALSE(Shown("comp").visible);
    // Hiding is not enough: the old string must go too, or it would still be in the box at the
    // next composition.
    EXPECT_EQ(Shown("comp").text, "");
    EXPECT_FALSE(CIME::GetInstance().IsComposing());
    EXPECT_EQ(Typed(), u"");
}

TEST_F(ImeWinTest, PositionsSetLaterOverrideTheSetUpOnes) {
    ORVO_SetImeCompWinPos(100, 200, 30);
    PushEditing("a");
    Frame();
    const platform::CandidateList list = Candidates(2, 0, 0);
    Notify(platform::ime::NotifyOpenCandidate, &list);
    EXPECT_FLOAT_EQ(Shown("comp").x, 100);
    EXPECT_FLOAT_EQ(Shown("comp").y, 200);
    EXPECT_FLOAT_EQ(Shown("cand").x, 100);
    // The candidate window takes the composition's x and stands below it by the third argument:
    // 200 + 30 = 230.
    EXPECT_FLOAT_EQ(Shown("cand").y, 230);
}

TEST_F(ImeWinTest, ClosedWindowsAreLeftAloneAndCharactersStillArrive) {
    EXPECT_TRUE(ORVO_CloseImeCompositionWin());
    // The registration must go together with the widget, or the manager would keep a pointer to a
    // window that no longer exists.
    EXPECT_EQ(CIME::GetInstance().GetCompositionWindow(), nullptr);
    EXPECT_NE(CIME::GetInstance().GetCandidateWindow(), nullptr);
    EXPECT_FALSE(ZURIRURI::IsExistentWidget("comp"));
    EXPECT_FALSE(ORVO_CloseImeCompositionWin());

    // With no window to fill, the composition still has to run through to its character event.
    PushEditing("hao");
    PushText("好");
    Frame();
    EXPECT_EQ(Typed(), u"好");

    EXPECT_TRUE(ORVO_CloseImeCandidateWin());
    EXPECT_FALSE(ORVO_CloseImeCandidateWin());
    EXPECT_TRUE(ORVO_CloseImeReadingWin());
    EXPECT_EQ(CIME::GetInstance().GetReadingWindow(), nullptr);
    // A candidate list with no window to show it in.
    PushEditing("a");
    Frame();
    const platform::CandidateList list = Candidates(3, 0, 0);
    Notify(platform::ime::NotifyOpenCandidate, &list);
    EXPECT_FALSE(ZURIRURI::IsExistentWidget("cand"));
}

TEST_F(GuiWinTest, WithoutTheImeManagerTheImeWindowsAreFatal) {
    // Takes the IME manager away. From here set-up and closing are fatal, where a second close
    // with the manager present merely returns false.
    ORVO_TerminateSystem();
    EXPECT_THROW(ORVO_SetupImeCompositionWin(kEdit, "comp"), kerneltest::FatalCaught);
    EXPECT_THROW(ORVO_CloseImeCandidateWin(), kerneltest::FatalCaught);
}

// The host's set of windows over the frames of a game.
TEST_F(GuiWinTest, TheHostOpensUpdatesAndClosesTheWholeSet) {
    SKernelGuiWindowsDesc desc;
    desc.outputVisible = true;
    ASSERT_TRUE(CKernelGuiWindows::Open(desc));
    for (const char* name :
         {desc.outputName, desc.runtimeCodeName, desc.readingName, desc.compositionName, desc.candidateName})
        EXPECT_TRUE(ZURIRURI::IsExistentWidget(name)) << name;
    EXPECT_TRUE(CKernelGuiWindows::Open(desc));  // again: the same windows
    ORVO_KERNEL_PRINT("hello window\n");
    // Checked before Update(): printed text reaches the output window without waiting for the next
    // update.
    EXPECT_NE(Text(desc.outputName).find("hello window"), std::string::npos);
    CKernelGuiWindows::Update();
    EXPECT_TRUE(KernelHasOutputWin());

    CKernelGuiWindows::Close();
    EXPECT_FALSE(KernelHasOutputWin());
    EXPECT_FALSE(KernelHasRuntimeCodeWin());
    EXPECT_EQ(CIME::GetInstance().GetCompositionWindow(), nullptr);
    EXPECT_FALSE(ZURIRURI::IsExistentWidget(desc.outputName));

    // With the console closed first the debug windows still go, without a fatal close.
    ASSERT_TRUE(CKernelGuiWindows::Open(desc));
    CConsole::Instance().Close();
    CKernelGuiWindows::Close();
    // Opened again because the steps below open the windows and print once more.
    CConsole::Instance().Open();
    EXPECT_FALSE(KernelHasOutputWin());
    EXPECT_FALSE(ZURIRURI::IsExistentWidget(desc.outputName));
    EXPECT_FALSE(ZURIRURI::IsExistentWidget(desc.runtimeCodeName));

    // The GUI shut down under open windows: the next update lets go of them.
    ASSERT_TRUE(CKernelGuiWindows::Open(desc));
    // Destroys the widgets while the kernel and the IME manager still have them registered.
    // Update() has to notice and drop both registrations; the print and the composition that
    // follow would otherwise reach windows that are gone.
    ZURIRURI::TermSystem();
    CKernelGuiWindows::Update();
    EXPECT_FALSE(KernelHasOutputWin());
    EXPECT_EQ(CIME::GetInstance().GetCandidateWindow(), nullptr);
    ORVO_KERNEL_PRINT("after the GUI\n");
    PushEditing("a");
    Frame();
    EXPECT_FALSE(CKernelGuiWindows::Open(desc));  // no GUI root
}

}  // namespace
}  // namespace guiwintest
