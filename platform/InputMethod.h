#pragma once

// The input method of this platform: keyboard layouts and text composition over SDL's text
// input.
//
// A keyboard layout is named by a 32-bit handle whose low word is its language (0x0409 English,
// 0x0804 Chinese, 0x0411 Japanese, 0x0412 Korean); a layout whose top nibble is 0xE is an input
// method (one that composes text). The process starts with the layout of its locale (LC_ALL,
// LC_CTYPE, LANG), an input method when the desktop runs one (XMODIFIERS "@im=...",
// SDL_IM_MODULE, GTK_IM_MODULE) for a language that composes. Layouts are loaded from their
// identifier texts ("00000409", "E0010804") as the user's preloaded list names them.
//
// Every input method reaches the program through SDL's text events, which the message pump
// hands here (a composition while the layout is no input method's makes it one, with the
// language-change message): composition updates (SDL_TEXTEDITING) and finished text (SDL_TEXTINPUT). While a
// composition runs they become composition window messages; text typed
// without composition becomes character messages. SDL reports no candidate lists; a host that
// has them (another input layer) can hand one in.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Window;

struct CandidateList {
    uint32_t selection = 0;
    uint32_t pageStart = 0;
    uint32_t pageSize = 0;
    std::vector<std::u16string> candidates;
};

class InputMethod {
public:
    static InputMethod& Instance();

    // Layouts.
    uint32_t GetCurrentLayout() const { return m_nLayout; }
    static bool IsImeLayout(uint32_t layout) { return (layout & 0xF0000000u) == 0xE0000000u; }
    // The input method's description; empty for a layout that is no input method.
    std::u16string GetDescription(uint32_t layout) const;
    // The handle of an identifier text of eight hexadecimal digits; 0 when it is malformed.
    static uint32_t LoadLayout(std::string_view identifier);
    // Makes the layout the process's; false for 0.
    bool ActivateLayout(uint32_t layout);
    // The desktop's input method ("fcitx", "ibus", ...); empty when it runs none.
    static std::string DesktopInputMethod();

    // The window whose text is composed: composition runs while one is attached; typed text
    // reaches the windows with or without one, so SDL's text input runs as long as a window
    // lives (KeepTextInput). Detaching returns the context (non-zero) for a later attach; 0 when
    // nothing was attached.
    uint32_t DetachContext(const Window* window);
    bool AttachContext(const Window* window, uint32_t context);
    bool HasContext(const Window* window) const;
    // Turns SDL's text input on where something turned it off (windows call it when made).
    static void KeepTextInput();
    // Where the composition is drawn, in client pixels of the attached window.
    void SetCompositionRect(int x, int y, int width, int height);

    // Composition.
    bool IsComposing() const { return m_bComposing; }
    const std::u16string& GetComposition() const { return m_strComposition; }
    const std::u16string& GetResult() const { return m_strResult; }
    bool IsOpen() const;
    // Bit 0 (native characters) while an input method is open.
    uint32_t GetConversionMode() const { return IsOpen() ? 1u : 0u; }
    uint32_t GetSentenceMode() const { return 0; }
    // Drops the running composition: it ends with nothing typed.
    void CancelComposition();

    const CandidateList* GetCandidates() const { return m_bHasCandidates ? &m_candidates : nullptr; }
    void SetCandidates(const CandidateList* list);

    // From the message pump: an SDL composition update and SDL finished text, for a window.
    void OnEditing(uint32_t window, std::string_view utf8);
    void OnText(uint32_t window, std::string_view utf8);

    // Back to the process's start (the end of a video session, tests).
    void Reset();

private:
    InputMethod() { Reset(); }

    uint32_t m_nLayout = 0;
    uint32_t m_nContextWindow = 0;
    uint32_t m_nNextContext = 1;
    uint32_t m_nContext = 0;
    bool m_bComposing = false;
    uint32_t m_nComposingWindow = 0;
    std::u16string m_strComposition;
    std::u16string m_strResult;
    bool m_bHasCandidates = false;
    CandidateList m_candidates;
};

}  // namespace platform
