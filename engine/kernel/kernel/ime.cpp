/*
 * Turns input-method window messages into kernel character events and IME events, and keeps the
 * kernel's composition, reading and candidate windows in step. CIME::HandleMessage checks the
 * enabled, active and supported flags, then passes the message to the behaviour that DetectIme
 * last chose. The behaviour takes strings and candidate lists from platform::InputMethod, not from
 * the message, and writes state back through m_pOwner. RefreshInputLanguage has to run before
 * compositions are accepted, because it sets m_bSupported, which starts false. The composition
 * count is kept by the kernel outside the class and links the start, result and character
 * handlers.
 */
#include "kernel/ime.h"

#include <cstring>
#include <new>

#include "kernel/Console.h"
#include "kernel/KernelSeams.h"
#include "kernel/event.h"
#include "kernel/window.h"
#include "platform/InputMethod.h"
#include "platform/SettingsStore.h"
#include "platform/TextCodec.h"
#include "platform/Window.h"
#include "platform/WindowMessage.h"

namespace {

namespace wm = platform::wm;

// DetectIme maps these to the behaviour objects inside CIME; a value it does not test for ends at
// m_msPy2003, so a new behaviour needs a branch there as well as a row in the table.
enum EBehaviour { kMsPy2003, kMsPy30, kZnAbc50 };

// The fragment is searched for as an exact substring, so case, spaces and full-width characters
// have to match the description.
struct SupportedIme {
    const char16_t* fragment;
    EBehaviour behaviour;
};

// Input methods the kernel knows how to drive, by a fragment of their description; the first
// match in this order decides. The last row is this platform's text input, through which every
// input method reaches the program.
const SupportedIme kSupportedImes[] = {
    {u"Microsoft Pinyin IME 2003", kMsPy2003},
    {u"微软拼音输入法 2003", kMsPy2003},
    {u"全拼输入法 5.0 版", kMsPy2003},
    {u"智能ABC输入法 5.0 版", kZnAbc50},
    {u"紫光华宇拼音输入法V5", kMsPy2003},
    {u"海峰五笔86版 9.2", kMsPy2003},
    {u"极品五笔输入法 版本6.6", kMsPy2003},
    {u"搜狗拼音输入法 1.0 正式版", kMsPy2003},
    {u"极点五笔 6.0版", kMsPy2003},
    {u"极点五笔5.1版", kMsPy2003},
    {u"加加输入法 4.1", kMsPy2003},
    {u"王码五笔型输入法86版", kMsPy2003},
    {u"五笔部首输入法 版本0.92", kMsPy2003},
    {u"微软拼音输入法 3.0", kMsPy30},
    {u"智能ABC输入法 5.", kZnAbc50},
    {u"(SDL text input)", kMsPy2003},
};

// Counted in UTF-16 units. DetectIme searches the shortened description, so a fragment that lies
// beyond this point is not found.
constexpr size_t kDescriptionLimit = 127;

// The low ten bits of a layout hold the primary language: 0x0804 & 0x3FF is 4, and 0x0411 & 0x3FF
// is 17. Languages without a case are logged as ENGLISH, so the text is for the log and not for
// decisions.
const char* LanguageName(uint32_t layout) {
    switch (layout & 0x3FF) {
        case 4:
            return "CHINESE";
        case 17:
            return "JAPANESE";
        case 18:
            return "KOREAN";
        default:
            return "ENGLISH";
    }
}

// The result may not be null where it is used: SetActive treats null as fatal itself, while
// SetAware and LoadInputLanguage pass it on until RefreshConversionStatus does so.
platform::Window* GameWindow() {
    return KernelGamePlatformWindow();
}

// The byte size of a candidate list in the kernel's layout: a header of six 32-bit fields, an
// offset per candidate, then the candidates with their terminators.
size_t CandidateListBytes(const platform::CandidateList& list) {
    // Two candidates of one and two units take 24 + 8 + 4 + 6 = 42 bytes. ChangeCandidates
    // compares the sum with kCandidateBufferBytes.
    size_t bytes = 24 + 4 * list.candidates.size();
    for (const std::u16string& candidate : list.candidates) bytes += 2 * (candidate.size() + 1);
    return bytes;
}

// Sends one event per UTF-16 unit, so a character above 0xFFFF arrives as two events, high
// surrogate first.
void PostText(const std::u16string& text) {
    for (char16_t unit : text) PostWinMsgCharEvent(unit, true);
}

}  // namespace

// =============================================================================================
// Behaviours

bool CMsPyIme2003::OnStartComposition(platform::Window*, uint32_t, uintptr_t, intptr_t) {
    // While the count is above zero OnImeChar posts the characters it receives. A non-empty result
    // in OnComposition puts it back to zero, as does ResetImeWindows during a composition.
    m_pOwner->AdjustCompositionCount(true);
    if (m_pOwner->IsShowWindows())
        if (CImeWindow* window = m_pOwner->GetCompositionWindow()) {
            // The position is read when a composition starts, so a SetCompPos call made during one
            // moves this window only at the next start.
            window->SetPosition(m_pOwner->GetCompX(), m_pOwner->GetCompY());
            window->SetVisible(true);
            window->SetFollowCaret(true);
        }
    PostImeEvent(E_IME_START_COMPOSITION);
    m_pOwner->SetComposing(true);
    return true;
}

// Hides the window but keeps its text. Clearing the composing flag also changes how later messages
// are treated: OnImeChar stops consuming characters, and under the system UI OnComposition may
// stop posting results.
bool CMsPyIme2003::OnEndComposition(platform::Window*, uint32_t, uintptr_t, intptr_t) {
    if (m_pOwner->IsShowWindows())
        if (CImeWindow* window = m_pOwner->GetCompositionWindow()) window->SetVisible(false);
    PostImeEvent(E_IME_END_COMPOSITION);
    m_pOwner->SetComposing(false);
    return true;
}

bool CMsPyIme2003::OnComposition(platform::Window*, uint32_t, uintptr_t, intptr_t lParam) {
    // lParam is a set of flags, so one message can carry the composition string, the result string
    // or both; the composition part is handled first.
    const uint32_t parts = static_cast<uint32_t>(lParam);
    const platform::InputMethod& input = platform::InputMethod::Instance();
    if (parts & platform::ime::CompString) {
        PostImeEvent(E_IME_COMPOSITION_CUR_STR);
        // A string too long for the kernel's buffer is left alone.
        if (2 * (input.GetComposition().size() + 1) > CIME::kStringBufferBytes) return true;
        m_pOwner->SetCompositionString(input.GetComposition());
        if (m_pOwner->IsShowWindows())
            if (CImeWindow* window = m_pOwner->GetCompositionWindow()) {
                // The caret is moved after the text is set, so that it stands behind the new text
                // and not the old one.
                window->SetText(input.GetComposition());
                window->SetCaretToEnd();
            }
    }
    if (parts & platform::ime::ResultString) {
        PostImeEvent(E_IME_COMPOSITION_RES_STR);
        // The limit includes the terminator: 255 units need 2 * 256 = 512 bytes and pass, 256
        // units need 514 and are dropped whole.
        if (2 * (input.GetResult().size() + 1) > CIME::kStringBufferBytes) return true;
        m_pOwner->SetResultString(input.GetResult());
        // Without the system UI the result is posted in every case. With it, a composition must be
        // open or the lowest conversion bit set; the value -1, used when the layout is not an
        // input method, has that bit set too.
        if (!m_pOwner->IsSystemUI() || m_pOwner->IsComposing() || (m_pOwner->GetConversionMode() & 1) != 0)
            PostText(input.GetResult());
        // The text has just been handled as a result, so character messages that follow must not
        // enter it again. The flag swallows the next one, and the zero count keeps OnImeChar from
        // posting later ones until another composition starts.
        if (!input.GetResult().empty()) {
            KernelSetImeCompositionCount(0);
            m_bSkipNextChar = true;
        }
    }
    return true;
}

// Tries the skip flag first, which is used up by one message; then posts the character if the
// composition count is not zero. Whether the message counts as consumed depends on the composing
// flag, not on whether anything was posted.
bool CMsPyIme2003::OnImeChar(platform::Window*, uint32_t, uintptr_t wParam, intptr_t) {
    if (m_bSkipNextChar) {
        m_bSkipNextChar = false;
        return true;
    }
    if (KernelGetImeCompositionCount() != 0) {
        // This platform's input-method characters carry their code point.
        std::u16string units;
        // A code point above 0xFFFF becomes a surrogate pair here and so reaches PostText as two
        // units.
        platform::AppendUtf16(units, static_cast<char32_t>(wParam));
        PostText(units);
    }
    return m_pOwner->IsComposing();
}

// Relies on the page start the input method reports; CZnAbc50 overrides this to work it out from
// the selection.
uint32_t CMsPyIme2003::GetCandidatePageTop(const platform::CandidateList& list) const {
    return list.pageStart;
}

// Builds the text of the visible page only. With candidates A to G, a page start of 5 and a page
// size of 5, the loop takes entries 5 and 6 and returns "1.F 2.G". A selection outside the list,
// which includes any selection in an empty list, gives an empty string.
std::u16string CMsPyIme2003::ConvertCandidateList(const platform::CandidateList& list) const {
    const uint32_t count = static_cast<uint32_t>(list.candidates.size());
    ORVO_KERNEL_PRINT("ORVO: IME_ConvertCandidateList - cnt=%u, sel=%u, p_start=%u, p_size=%u\n", count,
                      list.selection, list.pageStart, list.pageSize);
    std::u16string text;
    if (list.selection >= count) return text;
    // Each entry gets a single digit as its label, so a page can hold at most ten; a size of zero
    // describes no page at all.
    if (list.pageSize == 0 || list.pageSize > 10) {
        ORVO_KERNEL_PRINT("ORVO: IME candidate page of %u entries ignored.\n", list.pageSize);
        return text;
    }
    const uint32_t top = GetCandidatePageTop(list);
    for (uint32_t i = 0; top + i < count && i < list.pageSize; ++i) {
        // i = 0 gives '1', i = 8 gives '9', and i = 9 gives 10 % 10, the label '0'.
        text += static_cast<char16_t>(u'0' + (i + 1) % 10);
        text += u'.';
        text += list.candidates[top + i];
        text += u' ';
    }
    // Removes the blank after the last entry. The text is still empty when the page top lies past
    // the end of the list, and pop_back on an empty string is undefined.
    if (!text.empty()) text.pop_back();
    // kPageTextSize counts a terminator, so at most 255 units are kept.
    if (text.size() + 1 > CIME::kPageTextSize) {
        ORVO_KERNEL_PRINT("ORVO: IME candidate text cut to %u characters.\n",
                          static_cast<unsigned>(CIME::kPageTextSize - 1));
        text.resize(CIME::kPageTextSize - 1);
    }
    return text;
}

// Asks the input method for the current list each time. No list, or an empty one, clears the
// window; a list over the byte limit leaves the earlier text standing.
void CMsPyIme2003::ChangeCandidates() {
    CImeWindow* window = m_pOwner->GetCandidateWindow();
    if (!m_pOwner->IsShowWindows() || window == nullptr) return;
    const platform::CandidateList* list = platform::InputMethod::Instance().GetCandidates();
    const size_t bytes = list != nullptr ? CandidateListBytes(*list) : 0;
    if (bytes > CIME::kCandidateBufferBytes) {
        ORVO_KERNEL_PRINT("ORVO: IME candidate list of %zu bytes ignored.\n", bytes);
        return;
    }
    ORVO_KERNEL_PRINT("ORVO: IME_OnNotifyChangeCandidate - all_bytes=%zu, list_count=%d, need_bytes=%zu.\n",
                      bytes, list != nullptr ? 1 : 0, bytes);
    if (list == nullptr || list->candidates.empty()) {
        window->SetText(std::u16string());
        return;
    }
    window->SetText(ConvertCandidateList(*list));
    // GetTextExtent measures the text the window holds now, so the width can be set only after
    // SetText.
    window->SetWidth(window->GetTextExtent() + m_pOwner->GetCandWidthAdjust());
}

// wParam says which notification this is. The conversion, sentence and open-status codes all lead
// to the same full re-read of the modes; a code without a case is reported as not consumed.
bool CMsPyIme2003::OnNotify(platform::Window* target, uint32_t, uintptr_t wParam, intptr_t) {
    CImeWindow* window = m_pOwner->GetCandidateWindow();
    switch (wParam) {
        case platform::ime::NotifyOpenCandidate:
            if (m_pOwner->IsShowWindows() && window != nullptr) {
                // The candidate position is taken only on opening, so a SetCandPos call made while
                // the list is showing takes effect the next time it opens.
                window->SetPosition(m_pOwner->GetCandX(), m_pOwner->GetCandY());
                window->SetVisible(true);
                m_pCandidates = platform::InputMethod::Instance().GetCandidates();
                ChangeCandidates();
            }
            return true;
        case platform::ime::NotifyChangeCandidate:
            ChangeCandidates();
            return true;
        case platform::ime::NotifyCloseCandidate:
            if (m_pOwner->IsShowWindows() && window != nullptr) {
                window->SetVisible(false);
                m_pCandidates = nullptr;
            }
            return true;
        case platform::ime::NotifySetConversionMode:
            ORVO_KERNEL_PRINT("ORVO: WM_IME_NOTIFY ==>> IMN_SETCONVERSIONMODE.\n");
            m_pOwner->RefreshConversionStatus(target);
            return true;
        case platform::ime::NotifySetSentenceMode:
            ORVO_KERNEL_PRINT("ORVO: WM_IME_NOTIFY ==>> IMN_SETSENTENCEMODE.\n");
            m_pOwner->RefreshConversionStatus(target);
            return true;
        case platform::ime::NotifySetOpenStatus:
            ORVO_KERNEL_PRINT("ORVO: WM_IME_NOTIFY ==>> IMN_SETOPENSTATUS.\n");
            m_pOwner->RefreshConversionStatus(target);
            return true;
        default:
            return false;
    }
}

bool CMsPy30::OnStartComposition(platform::Window* window, uint32_t message, uintptr_t wParam,
                                 intptr_t lParam) {
    // The base call comes first: it raises the count, posts the start event and places the
    // composition window, which the code below may then move.
    CMsPyIme2003::OnStartComposition(window, message, wParam, lParam);
    CImeWindow* reading = m_pOwner->GetReadingWindow();
    if (!m_pOwner->IsShowWindows() || reading == nullptr) return true;
    // Both coordinates negative puts the reading window at the composition point and the
    // composition window to its right: with the point at (100, 40) and a reading width of 60, they
    // land at x = 100 and x = 160. The coordinates start at 0, so this layout applies only after
    // SetReadPos asks for it.
    if (m_pOwner->GetReadX() < 0 && m_pOwner->GetReadY() < 0) {
        reading->SetPosition(m_pOwner->GetCompX(), m_pOwner->GetCompY());
        if (CImeWindow* composition = m_pOwner->GetCompositionWindow())
            composition->SetPosition(m_pOwner->GetCompX() + reading->GetWidth(), m_pOwner->GetCompY());
    } else {
        reading->SetPosition(m_pOwner->GetReadX(), m_pOwner->GetReadY());
    }
    reading->SetVisible(true);
    reading->SetFollowCaret(true);
    return true;
}

// The base hides the composition window, posts the end event and clears the composing flag; only
// the reading window is left to hide here.
bool CMsPy30::OnEndComposition(platform::Window* window, uint32_t message, uintptr_t wParam,
                               intptr_t lParam) {
    CMsPyIme2003::OnEndComposition(window, message, wParam, lParam);
    if (m_pOwner->IsShowWindows())
        if (CImeWindow* reading = m_pOwner->GetReadingWindow()) reading->SetVisible(false);
    return true;
}

uint32_t CZnAbc50::GetCandidatePageTop(const platform::CandidateList& list) const {
    // Rounds the selection down to the start of its page and ignores list.pageStart: with nine per
    // page, selection 13 gives 9 * (13 / 9) = 9. The zero test prevents a division by zero.
    const uint32_t top = list.pageSize != 0 ? list.pageSize * (list.selection / list.pageSize) : 0;
    ORVO_KERNEL_PRINT("ORVO: CandidateWinPageTopIndex = %u\n", top);
    return top;
}

// =============================================================================================
// The manager

CIME::CIME()
    : m_bIsIme(false),
      m_nPrimaryLanguage(0),
      m_nConversionMode(-1),
      m_nSentenceMode(-1),
      m_bOpen(false),
      m_pReadingWindow(nullptr),
      m_pCompositionWindow(nullptr),
      m_pCandidateWindow(nullptr),
      m_bEnabled(true),
      m_bActive(true),
      m_bSystemUI(false),
      m_bShowWindows(true),
      m_bFilterIme(true),
      m_bSupported(false),
      m_nLayout(0),
      m_nSavedContext(0),
      m_bComposing(false),
      m_fReadX(0),
      m_fReadY(0),
      m_fCompX(0),
      m_fCompY(0),
      m_fCandX(0),
      m_fCandY(0),
      m_fCandWidthAdjust(0),
      m_bCustomPageSize(false),
      m_nPageSize(9),
      m_bLanguagesRead(false),
      m_pBehaviour(nullptr),
      m_msPy2003(this),
      m_msPy30(this),
      m_znAbc50(this) {}

CIME::~CIME() {
    // Clears the singleton pointer only if it refers to this object, so destroying a different
    // CIME leaves the registered one in place.
    if (GetInstancePtr() == this) SetInstance(nullptr);
}

void CIME::Start() {
    if (GetInstancePtr() != nullptr) ORVO_KERNEL_FATAL();
    // The nothrow form returns null on failure, which lets the fatal check below deal with it in
    // place of an exception.
    CIME* ime = new (std::nothrow) CIME;
    if (ime == nullptr) ORVO_KERNEL_FATAL();
    SetInstance(ime);
}

void CIME::Stop() {
    // Deleting null does nothing, so stopping without an instance is harmless.
    delete GetInstancePtr();
    SetInstance(nullptr);
}

// The window must not be null, since the refresh ends in RefreshConversionStatus, where null is
// fatal.
void CIME::Attach(platform::Window* window) {
    platform::InputMethod::Instance().AttachContext(window, 0);
    RefreshInputLanguage(window, 0);
}

// The order matters: m_bIsIme is set before RefreshConversionStatus, which branches on it, and the
// old behaviour is remembered before DetectIme can replace it.
void CIME::RefreshInputLanguage(platform::Window* window, uint32_t layout) {
    if (layout == 0) layout = platform::InputMethod::Instance().GetCurrentLayout();
    m_nLayout = layout;
    m_bIsIme = platform::InputMethod::IsImeLayout(layout);
    m_nPrimaryLanguage = static_cast<uint16_t>(layout & 0x3FF);
    CIMEBase* previous = m_pBehaviour;
    m_bSupported = DetectIme(layout);
    RefreshConversionStatus(window);
    ORVO_KERNEL_PRINT("ORVO: primary language id = %d.\n\n", m_nPrimaryLanguage);
    // The windows are reset only when the behaviour object changes. Switching between two input
    // methods that share a behaviour leaves an open composition alone, and so does the first
    // detection, when there was no previous behaviour.
    if (previous != nullptr && previous != m_pBehaviour) ResetImeWindows();
}

// Returns whether the layout can be used, which is also true for a plain keyboard layout; in that
// case the behaviour and description stay as they were. For an input method it sets m_pBehaviour,
// to null if filtering is on and no fragment matches.
bool CIME::DetectIme(uint32_t layout) {
    if (!platform::InputMethod::IsImeLayout(layout)) {
        ORVO_KERNEL_PRINT("ORVO: there is not IME in current state.\n");
        return true;
    }
    std::u16string description = platform::InputMethod::Instance().GetDescription(layout);
    const size_t realLength = description.size();
    // The description comes from the desktop: a long one is cut rather than trusted.
    if (description.size() > kDescriptionLimit) description.resize(kDescriptionLimit);
    ORVO_KERNEL_PRINT("ORVO: IME Description ret_len=%zu, real_len=%zu\n", description.size(), realLength);
    // "Unknown" goes only into the member shown in the notice. The local string stays empty, so
    // the table search is skipped and a nameless input method is unsupported while filtering is
    // on.
    m_strDescription = description.empty() ? u"Unknown" : description;
    // With filtering off the table is not consulted, and every input method gets the first
    // behaviour.
    if (!m_bFilterIme) {
        m_pBehaviour = &m_msPy2003;
        return true;
    }
    if (!description.empty())
        for (const SupportedIme& ime : kSupportedImes)
            if (description.find(ime.fragment) != std::u16string::npos) {
                // The casts are needed because pointers to the two sibling classes have no common
                // type in a conditional expression. The pointer refers to a member of this object,
                // so it is never deleted and lives as long as the manager.
                m_pBehaviour = ime.behaviour == kMsPy30    ? static_cast<CIMEBase*>(&m_msPy30)
                               : ime.behaviour == kZnAbc50 ? static_cast<CIMEBase*>(&m_znAbc50)
                                                           : static_cast<CIMEBase*>(&m_msPy2003);
                ORVO_KERNEL_PRINT("ORVO: find the supported IME.\n");
                return true;
            }
    m_pBehaviour = nullptr;
    ORVO_KERNEL_PRINT("ORVO: no supporting the IME.\n");
    return false;
}

// Copies the current modes from the platform and tells the program about conversion changes. For a
// plain layout both modes become -1 and the event is posted every time; for an input method it is
// posted only when the conversion mode differs from the stored one. The window is only checked for
// null.
void CIME::RefreshConversionStatus(platform::Window* window) {
    if (window == nullptr) ORVO_KERNEL_FATAL();
    if (!m_bIsIme) {
        m_nConversionMode = m_nSentenceMode = -1;
        PostImeEvent(E_IME_UPDATE_CONVERSION);
        return;
    }
    const platform::InputMethod& input = platform::InputMethod::Instance();
    m_bOpen = input.IsOpen();
    ORVO_KERNEL_PRINT("ORVO: Ime open status[%s].\n", m_bOpen ? "true" : "false");
    const int32_t conversion = static_cast<int32_t>(input.GetConversionMode());
    if (conversion != m_nConversionMode) {
        m_nConversionMode = conversion;
        PostImeEvent(E_IME_UPDATE_CONVERSION);
    }
    m_nSentenceMode = static_cast<int32_t>(input.GetSentenceMode());
    // Picks out one bit of the mode for the log: a conversion value of 9, binary 1001, prints
    // SHP=1 and NAT=1 and zero for the rest.
    auto bit = [conversion](int n) { return (conversion >> n) & 1; };
    ORVO_KERNEL_PRINT("ORVO: SHP=%d SYM=%d NAT=%d ROM=%d SOF=%d CHA=%d EUD=%d FIX=%d HAN=%d KAT=%d NOC=%d\n",
                      bit(3), bit(10), bit(0), bit(4), bit(7), bit(5), bit(9), bit(11), bit(6), bit(1),
                      bit(8));
}

// Lowering stops at zero, so an extra decrement cannot make the count negative, which OnImeChar
// would take for an open composition.
int32_t CIME::AdjustCompositionCount(bool increment) {
    const int count = KernelGetImeCompositionCount();
    KernelSetImeCompositionCount(increment ? count + 1 : (count > 0 ? count - 1 : 0));
    return KernelGetImeCompositionCount();
}

void CIME::ResetImeWindows() {
    // Closes an open composition on the program's side, so that whoever saw the start event also
    // gets an end event. It stands before the visibility test because the events are due even when
    // the kernel's windows are not in use.
    if (m_bComposing) {
        KernelSetImeCompositionCount(0);
        PostImeEvent(E_IME_END_COMPOSITION);
        m_bComposing = false;
    }
    if (!m_bShowWindows) return;
    for (CImeWindow* window : {m_pCompositionWindow, m_pCandidateWindow}) {
        if (window == nullptr) continue;
        window->SetText(std::u16string());
        window->SetVisible(false);
    }
}

// Borrows the candidate window but places it at the composition point. HandleMessage clears and
// hides it when the unsupported composition ends.
void CIME::UnsupportedNotice() {
    if (!m_bShowWindows || m_pCandidateWindow == nullptr) return;
    m_pCandidateWindow->SetPosition(m_fCompX, m_fCompY);
    m_pCandidateWindow->SetVisible(true);
    m_pCandidateWindow->SetText(u"Now no supporting " + m_strDescription);
    m_pCandidateWindow->SetWidth(m_pCandidateWindow->GetTextExtent() + m_fCandWidthAdjust);
    std::string units;
    for (char16_t unit : m_strDescription) {
        // The longest entry, "0xffff, ", takes eight characters and a terminator, so it fits.
        char hex[16];
        std::snprintf(hex, sizeof(hex), "0x%x, ", static_cast<unsigned>(unit));
        units += hex;
    }
    ORVO_KERNEL_PRINT("\nNow no supporting IME unicode: %s\n\n", units.c_str());
}

// True means consumed. A disabled manager consumes nothing, whereas an inactive one swallows the
// input-method messages, apart from the unsupported cases that are tested earlier. The parameters
// are references, but no case changes them.
bool CIME::HandleMessage(platform::Window* window, uint32_t message, uintptr_t& wParam, intptr_t& lParam) {
    if (!m_bEnabled) return false;
    CIMEBase* behaviour = m_pBehaviour;
    // Under the system UI the behaviour still runs and keeps events and state current, but the
    // message is reported as not consumed.
    auto answer = [this](bool consumed) { return m_bSystemUI ? false : consumed; };
    switch (message) {
        case wm::InputLangChangeRequest:
            if (!m_bActive) return true;
            ORVO_KERNEL_PRINT("ORVO: Request input language change ==>> %s\n",
                              LanguageName(static_cast<uint32_t>(lParam)));
            return behaviour != nullptr &&
                   answer(behaviour->OnInputLangChangeRequest(window, message, wParam, lParam));
        case wm::InputLangChange:
            if (!m_bActive) return true;
            ORVO_KERNEL_PRINT("ORVO: Input language change ==>> %s\n",
                              LanguageName(static_cast<uint32_t>(lParam)));
            RefreshInputLanguage(window, static_cast<uint32_t>(lParam));
            // The refresh may have picked another behaviour, so the local pointer is read again;
            // otherwise the message would go to the previous one.
            behaviour = m_pBehaviour;
            return behaviour != nullptr &&
                   answer(behaviour->OnInputLangChange(window, message, wParam, lParam));
        case wm::ImeSetContext:
            if (!m_bActive) return true;
            // A non-zero wParam means the context has become active. The layout may have changed
            // in the meantime, so it is detected again before the message is passed on.
            if (wParam != 0) {
                ORVO_KERNEL_PRINT("\nORVO: IME_SETCONTEXT reports active status[%x].\n",
                                  static_cast<unsigned>(lParam));
                RefreshInputLanguage(window, 0);
                behaviour = m_pBehaviour;
            } else {
                ORVO_KERNEL_PRINT("\nORVO: IME_SETCONTEXT reports inactive status[%x].\n",
                                  static_cast<unsigned>(lParam));
            }
            return behaviour != nullptr && answer(behaviour->OnSetContext(window, message, wParam, lParam));
        case wm::ImeStartComposition: {
            // Tested before m_bActive, so the notice does not depend on the active flag.
            // m_bSupported starts false, which sends compositions here until the first
            // RefreshInputLanguage.
            if (!m_bSupported) {
                UnsupportedNotice();
                return true;
            }
            if (!m_bActive) return true;
            // The result is kept and not returned at once, because the system UI branch still has
            // to place the platform's window after the behaviour has run.
            const bool consumed =
                behaviour != nullptr && behaviour->OnStartComposition(window, message, wParam, lParam);
            if (m_bSystemUI) {
                // The platform's own composition window goes where the kernel's would be.
                platform::InputMethod::Instance().SetCompositionRect(static_cast<int>(m_fCompX),
                                                                     static_cast<int>(m_fCompY), 1, 1);
                return false;
            }
            return consumed;
        }
        case wm::ImeEndComposition:
            if (!m_bSupported) {
                // Takes down the text that UnsupportedNotice put into the candidate window at the
                // start.
                if (m_bShowWindows && m_pCandidateWindow != nullptr) {
                    m_pCandidateWindow->SetText(std::u16string());
                    m_pCandidateWindow->SetVisible(false);
                }
                return true;
            }
            if (!m_bActive) return true;
            return behaviour != nullptr &&
                   answer(behaviour->OnEndComposition(window, message, wParam, lParam));
        case wm::ImeComposition:
            if (!m_bActive || !m_bSupported) return true;
            return behaviour != nullptr && answer(behaviour->OnComposition(window, message, wParam, lParam));
        case wm::ImeNotify:
            if (!m_bActive || !m_bSupported) return true;
            return behaviour != nullptr && answer(behaviour->OnNotify(window, message, wParam, lParam));
        case wm::ImeChar:
            if (!m_bActive) return true;
            // The behaviour's own answer stands here, even under the system UI, so a skipped
            // character is still reported as consumed.
            return behaviour != nullptr && behaviour->OnImeChar(window, message, wParam, lParam);
        default:
            return false;
    }
}

// Switches input by detaching the window's input context and later putting the same one back. A
// call that changes nothing returns before the window is looked up.
void CIME::SetActive(bool active) {
    if (active == m_bActive) return;
    platform::Window* window = GameWindow();
    if (window == nullptr) ORVO_KERNEL_FATAL();
    platform::InputMethod& input = platform::InputMethod::Instance();
    auto deactivate = [&] {
        m_bActive = false;
        if (input.HasContext(window)) {
            // The context is kept for activate, where zero means that nothing was saved; a zero
            // from the detach could not be told from that and is fatal.
            m_nSavedContext = input.DetachContext(window);
            if (m_nSavedContext == 0) ORVO_KERNEL_FATAL();
            ORVO_KERNEL_PRINT("\nORVO: system close IME.\n\n");
            input.CancelComposition();
        }
        ResetImeWindows();
    };
    auto activate = [&] {
        m_bActive = true;
        // Without a saved context there is nothing to put back and only the flag changes.
        // Otherwise the layout is detected again, since it may have changed while input was off.
        if (m_nSavedContext != 0) {
            input.AttachContext(window, m_nSavedContext);
            m_nSavedContext = 0;
            ORVO_KERNEL_PRINT("\nORVO: system open IME.\n\n");
            RefreshInputLanguage(window, 0);
        }
    };
    if (active) {
        activate();
    } else if (m_bSystemUI) {
        // The context is detached, put back and detached again. The last step has to be a
        // deactivation, so that m_bActive ends false and the context stays saved for the next
        // activation.
        deactivate();
        activate();
        deactivate();
    } else {
        deactivate();
    }
}

// Chooses between the kernel's windows with filtering and the platform's own windows without it.
// m_bFilterIme is changed before RefreshInputLanguage because DetectIme reads it, and the refresh
// is left out when filtering already has the wanted value.
void CIME::SetAware(bool aware) {
    platform::Window* window = GameWindow();
    if (aware) {
        m_bSystemUI = false;
        m_bShowWindows = true;
        if (!m_bFilterIme) {
            ORVO_KERNEL_PRINT("ORVO: %s.\n", "Filter IME");
            m_bFilterIme = true;
            RefreshInputLanguage(window, 0);
        }
    } else {
        m_bSystemUI = true;
        m_bShowWindows = false;
        if (m_bFilterIme) {
            ORVO_KERNEL_PRINT("ORVO: %s.\n", "No Filter IME");
            m_bFilterIme = false;
            RefreshInputLanguage(window, 0);
        }
    }
}

// Reports what typing would produce now, not just the layout. Chinese needs the lowest conversion
// bit, so a Chinese input method with mode 0 counts as English; Japanese needs the open status.
// Other languages, Korean included, count as English.
ORVO_EImeInputState CIME::GetInputState() const {
    if (!m_bIsIme) return E_IME_IS_ENGLISH;
    if (m_nPrimaryLanguage == 4 && m_nConversionMode >= 0 && (m_nConversionMode & 1) != 0)
        return E_IME_IS_CHINESE;
    if (m_nPrimaryLanguage == 17 && m_bOpen) return E_IME_IS_JAPANESE;
    return E_IME_IS_ENGLISH;
}

// A negative coordinate discards the whole call. A positive height also puts the candidate window
// just below the line: (100, 200) with height 20 places it at (100, 220), replacing an earlier
// SetCandPos.
void CIME::SetCompPos(float x, float y, float height) {
    if (x < 0 || y < 0) return;
    m_fCompX = x;
    m_fCompY = y;
    if (height > 0) {
        m_fCandX = x;
        m_fCandY = y + height;
    }
}

void CIME::SetCandPos(float x, float y) {
    if (x < 0 || y < 0) return;
    m_fCandX = x;
    m_fCandY = y;
}

// Limits the size to 1 to 10 and returns false if it had to: 0 is stored as 1 and 12 as 10, with
// the switch still on. Turning it off keeps the stored size. ConvertCandidateList does not use
// this value; it pages by the list's own size.
bool CIME::SetChangeCandPageSize(bool on, uint32_t size) {
    m_bCustomPageSize = on;
    if (!on) return true;
    if (size < 1) {
        m_nPageSize = 1;
        return false;
    }
    if (size > 10) {
        m_nPageSize = 10;
        return false;
    }
    m_nPageSize = size;
    return true;
}

// The windows are borrowed, not owned: the destructor does not delete them, so the host must pass
// null here before it destroys one.
void CIME::SetImeWindows(CImeWindow* reading, CImeWindow* composition, CImeWindow* candidate) {
    m_pReadingWindow = reading;
    m_pCompositionWindow = composition;
    m_pCandidateWindow = candidate;
}

bool CIME::LoadInputLanguage(bool front, int32_t language) {
    if (m_bLanguagesRead) return false;
    platform::SettingsStore store(platform::SettingsStore::DefaultPath("user"));
    std::string identifier;
    if (store.GetText("Keyboard Layout/Preload/1", identifier) != platform::SettingStatus::Ok) {
        ORVO_KERNEL_PRINT("\nORVO: can't load the input language information ==>> Error!\n\n");
        return false;
    }
    // Set only once the first entry has been read, so a failed attempt can be repeated while a
    // successful one is not.
    m_bLanguagesRead = true;
    // Entries are numbered from 1 without gaps; the first number that cannot be read ends the
    // list.
    for (int n = 1;; ++n) {
        const std::string key = "Keyboard Layout/Preload/" + std::to_string(n);
        if (store.GetText(key, identifier) != platform::SettingStatus::Ok) break;
        identifier.resize(identifier.size() < 15 ? identifier.size() : 15);
        // Inserting at the front reverses the order: entries A, B, C are stored as C, B, A,
        // otherwise as A, B, C.
        if (front)
            m_vecInputLanguages.insert(m_vecInputLanguages.begin(), identifier);
        else
            m_vecInputLanguages.push_back(identifier);
    }
    platform::InputMethod& input = platform::InputMethod::Instance();
    uint32_t lastLoaded = 0;
    int counter = 0;
    // Walks backwards, so front mode tries A, B, C and can stop early, while the other mode tries
    // C, B, A and leaves the first entry, A, active at the end. A layout that fails to load or
    // activate is skipped.
    for (auto it = m_vecInputLanguages.rbegin(); it != m_vecInputLanguages.rend(); ++it) {
        const uint32_t layout = platform::InputMethod::LoadLayout(*it);
        if (layout == 0) {
            ORVO_KERNEL_PRINT("\nORVO: LoadKeyboardLayout Fail ==>> Error!\n\n");
            continue;
        }
        if (!input.ActivateLayout(layout)) {
            ORVO_KERNEL_PRINT("\nORVO: ActivateKeyboardLayout Fail ==>> Error!\n\n");
            continue;
        }
        lastLoaded = layout;
        ORVO_KERNEL_PRINT("ORVO: input language [%d] - (%s)\n", ++counter, it->c_str());
        // Only front mode looks for a language: the first input method that has it stays active,
        // and later entries are not loaded.
        if (front && static_cast<int32_t>(layout & 0x3FF) == language &&
            platform::InputMethod::IsImeLayout(layout))
            break;
    }
    RefreshInputLanguage(GameWindow(), 0);
    // A mismatch is only logged; the function still returns true, even if no layout could be
    // loaded.
    if (lastLoaded == 0 || input.GetCurrentLayout() != lastLoaded)
        ORVO_KERNEL_PRINT("\nORVO: CIME - LoadInputLanguageInfoFromReg is abnormal.\n\n");
    return true;
}

// =============================================================================================
// Exports

namespace {
CIME& Ime() {
    return CIME::GetInstance();
}
}  // namespace

bool ORVO_IsImeEnabled() {
    return Ime().IsEnabled();
}
void ORVO_SetImeEnabled(bool enabled) {
    // Only flips the flag that HandleMessage tests first; the input context stays attached, unlike
    // with ORVO_SetImeActive.
    Ime().SetEnabled(enabled);
}
bool ORVO_IsImeActive() {
    return Ime().IsActive();
}
void ORVO_SetImeActive(bool active) {
    Ime().SetActive(active);
}
void ORVO_SetImeAware(bool aware) {
    Ime().SetAware(aware);
}
ORVO_EImeInputState ORVO_GetImeInputState() {
    return Ime().GetInputState();
}
void ORVO_SetImeCompWinPos(float x, float y, float height) {
    Ime().SetCompPos(x, y, height);
}
void ORVO_SetImeCandWinPos(float x, float y) {
    Ime().SetCandPos(x, y);
}
void ORVO_SetImeCandWinAdjWidth(float adjust) {
    Ime().SetCandWidthAdjust(adjust);
}
bool ORVO_SetImeChangeCandPageSize(bool on, uint32_t size) {
    return Ime().SetChangeCandPageSize(on, size);
}
bool ORVO_PreLoadInputLanguage(bool front, ORVO_EImeInputState state) {
    // Gives the primary language number that LoadInputLanguage compares with the low ten bits of a
    // layout: 9, 17, or 4 for any other state. It has an effect only when front is true.
    const int32_t language = state == E_IME_IS_ENGLISH ? 9 : (state == E_IME_IS_JAPANESE ? 17 : 4);
    return Ime().LoadInputLanguage(front, language);
}
