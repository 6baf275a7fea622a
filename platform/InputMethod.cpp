/*
 * Tracks the process's keyboard layout, the window whose text is composed, and the running
 * composition. MessagePump passes SDL's editing and text events to OnEditing and OnText, which
 * store the strings here and queue window messages that carry only flags; the window then fetches
 * the text through the getters. A composition goes from its start message through updates to
 * either a result or a cancellation, and both end with the end message. The starting layout comes
 * from environment variables, read again on each Reset.
 */
#include "platform/InputMethod.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/MessagePump.h"
#include "platform/ProcessHooks.h"
#include "platform/TextCodec.h"
#include "platform/Window.h"

namespace platform {

namespace {

const char* LocaleName() {
    // Goes from the strongest locale variable to the weakest, as POSIX orders them; one that is
    // set but empty counts as unset.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return value;
    }
    return "";
}

uint16_t LanguageOfLocale(const char* locale) {
    // Compares prefixes, so "zh_TW.UTF-8" matches. These must be tested before plain "zh", which
    // would otherwise give them 0x0804. Other locales, including an empty name, end as 0x0409.
    if (std::strncmp(locale, "zh_TW", 5) == 0 || std::strncmp(locale, "zh_HK", 5) == 0) return 0x0404;
    if (std::strncmp(locale, "zh", 2) == 0) return 0x0804;
    if (std::strncmp(locale, "ja", 2) == 0) return 0x0411;
    if (std::strncmp(locale, "ko", 2) == 0) return 0x0412;
    return 0x0409;
}

bool LanguageComposes(uint16_t language) {
    // The low ten bits are the primary language, so 0x0404 and 0x0804 both reduce to 0x04.
    const uint16_t primary = language & 0x3FF;
    return primary == 0x04 || primary == 0x11 || primary == 0x12;
}

uint32_t StartLayout() {
    const uint16_t language = LanguageOfLocale(LocaleName());
    // A Japanese locale gives 0xE0010411 with a desktop input method and 0x04110411 without one.
    if (!InputMethod::DesktopInputMethod().empty() && LanguageComposes(language))
        return 0xE0010000u | language;
    return (static_cast<uint32_t>(language) << 16) | language;
}

}  // namespace

InputMethod& InputMethod::Instance() {
    detail::ProcessHooks& hooks = detail::Hooks();
    // Guards the creation, not later use of the object. The constructor runs Reset under this
    // lock, so nothing Reset calls may come back to Instance.
    std::lock_guard<std::mutex> lock(hooks.windowMutex);
    if (hooks.inputMethod == nullptr) hooks.inputMethod = new InputMethod;
    return *static_cast<InputMethod*>(hooks.inputMethod);
}

// Posts no messages, so a running composition vanishes without its end message. m_nNextContext is
// left alone, and context numbers go on from where they were.
void InputMethod::Reset() {
    m_nLayout = StartLayout();
    m_nContextWindow = 0;
    m_nContext = 0;
    m_bComposing = false;
    m_nComposingWindow = 0;
    m_strComposition.clear();
    m_strResult.clear();
    m_bHasCandidates = false;
    m_candidates = CandidateList();
}

std::string InputMethod::DesktopInputMethod() {
    if (const char* modifiers = std::getenv("XMODIFIERS")) {
        // Skips the four characters of "@im=", so "@im=fcitx" gives "fcitx". An empty name or
        // "none" does not end the search; the other two variables are still tried.
        const char* name = std::strstr(modifiers, "@im=");
        if (name != nullptr && name[4] != '\0' && std::strcmp(name + 4, "none") != 0) return name + 4;
    }
    for (const char* variable : {"SDL_IM_MODULE", "GTK_IM_MODULE"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return std::string();
}

std::u16string InputMethod::GetDescription(uint32_t layout) const {
    if (!IsImeLayout(layout)) return std::u16string();
    std::string name = DesktopInputMethod();
    if (name.empty()) name = "input method";
    // The kernel knows how to drive an input method by this part of its description: every one
    // of this platform speaks through SDL's text events.
    return Utf8ToUtf16(name + " (SDL text input)");
}

uint32_t InputMethod::LoadLayout(std::string_view identifier) {
    if (identifier.size() != 8) return 0;
    uint32_t value = 0;
    for (char c : identifier) {
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else
            return 0;
        value = (value << 4) | digit;
    }
    // A zero language word is refused, which keeps 0 free as the failure value. An input method's
    // handle is kept whole, as with "E0010804"; for other layouts the upper half is replaced by
    // the language, so "00000409" and "00010409" both give 0x04090409.
    if ((value & 0xFFFFu) == 0) return 0;
    if (IsImeLayout(value)) return value;
    const uint32_t language = value & 0xFFFFu;
    return (language << 16) | language;
}

bool InputMethod::ActivateLayout(uint32_t layout) {
    if (layout == 0) return false;
    m_nLayout = layout;
    return true;
}

uint32_t InputMethod::DetachContext(const Window* window) {
    // Only the attached window can detach; a call for another one returns 0 and changes nothing.
    if (window == nullptr || m_nContextWindow == 0 || m_nContextWindow != window->GetId()) return 0;
    m_nContextWindow = 0;
    // SDL's text input stays on: without a context the window still gets what is typed as
    // plain characters (nothing composes). Stopping it would lose the text of keys pressed
    // before the next attach, and SDL drops the text events already queued when it stops.
    const uint32_t context = m_nContext;
    m_nContext = 0;
    return context;
}

bool InputMethod::AttachContext(const Window* window, uint32_t context) {
    if (window == nullptr || window->IsDestroyed()) return false;
    m_nContextWindow = window->GetId();
    // Passing back the number from DetachContext restores that context, while 0 asks for a new
    // one. Numbering starts at 1 because 0 means none.
    m_nContext = context != 0 ? context : m_nNextContext++;
    KeepTextInput();
    return true;
}

bool InputMethod::HasContext(const Window* window) const {
    return window != nullptr && m_nContextWindow != 0 && m_nContextWindow == window->GetId();
}

void InputMethod::SetCompositionRect(int x, int y, int width, int height) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    SDL_Rect rect{x, y, width, height};
    SDL_SetTextInputRect(&rect);
}

bool InputMethod::IsOpen() const {
    return m_nContextWindow != 0 && IsImeLayout(m_nLayout);
}

void InputMethod::CancelComposition() {
    if (!m_bComposing) return;
    // The state is cleared before the messages are queued, so a window handling them finds an
    // empty composition, and a second cancel does nothing.
    m_strComposition.clear();
    m_bComposing = false;
    MessagePump& pump = MessagePump::Instance();
    pump.Post(WindowMessage{m_nComposingWindow, wm::ImeComposition, 0, ime::CompString});
    pump.Post(WindowMessage{m_nComposingWindow, wm::ImeEndComposition, 0, 0});
}

void InputMethod::SetCandidates(const CandidateList* list) {
    m_bHasCandidates = list != nullptr;
    // Keeps its own copy, so the caller's list may go away after the call.
    m_candidates = list != nullptr ? *list : CandidateList();
}

void InputMethod::KeepTextInput() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && !SDL_IsTextInputActive()) SDL_StartTextInput();
}

void InputMethod::OnEditing(uint32_t window, std::string_view utf8) {
    MessagePump& pump = MessagePump::Instance();
    // Without a context nothing composes: what the desktop's input method finishes comes as
    // plain text.
    if (m_nContextWindow == 0 && !m_bComposing) return;
    // An empty update means the composition was given up; with none running there is nothing to
    // end.
    if (utf8.empty()) {
        if (!m_bComposing) return;
        CancelComposition();
        return;
    }
    // Keeps the language word and changes only the upper half: 0x04110411 becomes 0xE0010411. The
    // language message is queued ahead of the start message, so the window knows the new layout
    // before text arrives.
    if (!m_bComposing && !IsImeLayout(m_nLayout)) {
        // Something composes, so the input language is an input method's after all.
        m_nLayout = 0xE0010000u | (m_nLayout & 0xFFFFu);
        pump.PostText(WindowMessage{window, wm::InputLangChange, 0, static_cast<intptr_t>(m_nLayout)});
    }
    if (!m_bComposing) {
        m_bComposing = true;
        m_nComposingWindow = window;
        // The last result stays readable until the next composition starts.
        m_strResult.clear();
        pump.PostText(WindowMessage{window, wm::ImeStartComposition, 0, 0});
    }
    // There is one string for all queued updates: a window that handles several late sees the
    // newest text each time.
    m_strComposition = Utf8ToUtf16(utf8);
    pump.PostText(WindowMessage{window, wm::ImeComposition, 0, ime::CompString});
}

// Finished text ends a running composition as its result; otherwise it goes out byte by byte, so
// "é" becomes two character messages, 0xC3 and 0xA9. The loop variable is unsigned to keep such
// bytes from turning negative.
void InputMethod::OnText(uint32_t window, std::string_view utf8) {
    MessagePump& pump = MessagePump::Instance();
    if (m_bComposing) {
        m_strResult = Utf8ToUtf16(utf8);
        m_strComposition.clear();
        m_bComposing = false;
        pump.PostText(WindowMessage{window, wm::ImeComposition, 0, ime::ResultString});
        pump.PostText(WindowMessage{window, wm::ImeEndComposition, 0, 0});
        return;
    }
    // Typed without composition: the bytes of the text in the window's code page, UTF-8.
    for (unsigned char byte : utf8) pump.PostText(WindowMessage{window, wm::Char, byte, 1});
}

}  // namespace platform
