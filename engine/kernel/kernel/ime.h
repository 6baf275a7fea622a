#pragma once

// The kernel's input method editor: it drives the input method of the game window itself, so
// that text in Chinese and other composing languages can be typed inside a full-screen game,
// with the kernel's own composition, reading and candidate windows.
//
// The game window's procedure hands every message it does not handle to HandleMessage, which
// tells whether the message was consumed. The manager recognises the current input method by
// its description and picks a behaviour for it; composition results become character events and
// composition notices become IME events. An input method that matches no known description is
// "unsupported" while filtering is on: its composition is kept from the program and a notice
// shows in the candidate window.
//
// On this platform every input method speaks through SDL's text events (platform/InputMethod.h),
// whose messages follow the pattern of the first behaviour; its description names that, so it is
// supported like the input methods the table lists.
//
// The kernel's IME windows are GUI edit boxes made by the host's GUI; they reach the manager
// through the CImeWindow interface and may be absent.

#include <cstdint>
#include <string>
#include <vector>

#include "common/ORVO_Export.h"
#include "common/Utility.h"

namespace platform {
class Window;
struct CandidateList;
}  // namespace platform

enum ORVO_EImeInputState {
    E_IME_IS_ENGLISH = 0,
    E_IME_IS_CHINESE = 1,
    E_IME_IS_JAPANESE = 2,
    E_IME_IS_LAST_VALUE = 3
};

// One of the kernel's IME windows (reading, composition or candidates).
class ORVO_KERNEL_EXPORT CImeWindow {
public:
    virtual ~CImeWindow() = default;
    virtual void SetPosition(float x, float y) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetText(const std::u16string& text) = 0;
    virtual void SetCaretToEnd() = 0;
    virtual void SetFollowCaret(bool follow) = 0;
    // Width of the current text, and the window's own width.
    virtual float GetTextExtent() const = 0;
    virtual float GetWidth() const = 0;
    virtual void SetWidth(float width) = 0;
};

class CIME;

// What an input method's messages do; the base consumes nothing.
class ORVO_KERNEL_EXPORT CIMEBase {
public:
    explicit CIMEBase(CIME* owner) : m_pOwner(owner) {}
    virtual ~CIMEBase() = default;
    virtual bool OnImeChar(platform::Window*, uint32_t, uintptr_t, intptr_t) { return false; }
    virtual bool OnSetContext(platform::Window*, uint32_t, uintptr_t, intptr_t) { return false; }
    virtual bool OnInputLangChangeRequest(platform::Window*, uint32_t, uintptr_t, intptr_t) { return false; }
    virtual bool OnInputLangChange(platform::Window*, uint32_t, uintptr_t, intptr_t) { return false; }
    virtual bool OnStartComposition(platform::Window*, uint32_t, uintptr_t, intptr_t) { return false; }
    virtual bool OnEndComposition(platform::Window*, uint32_t, uintptr_t, intptr_t) { return false; }
    virtual bool OnComposition(platform::Window*, uint32_t, uintptr_t, intptr_t) { return false; }
    virtual bool OnNotify(platform::Window*, uint32_t, uintptr_t, intptr_t) { return false; }

protected:
    CIME* m_pOwner;
    const platform::CandidateList* m_pCandidates = nullptr;
    bool m_bSkipNextChar = false;
};

class ORVO_KERNEL_EXPORT CMsPyIme2003 : public CIMEBase {
public:
    explicit CMsPyIme2003(CIME* owner) : CIMEBase(owner) {}
    bool OnImeChar(platform::Window*, uint32_t, uintptr_t, intptr_t) override;
    bool OnStartComposition(platform::Window*, uint32_t, uintptr_t, intptr_t) override;
    bool OnEndComposition(platform::Window*, uint32_t, uintptr_t, intptr_t) override;
    bool OnComposition(platform::Window*, uint32_t, uintptr_t, intptr_t) override;
    bool OnNotify(platform::Window*, uint32_t, uintptr_t, intptr_t) override;
    virtual uint32_t GetCandidatePageTop(const platform::CandidateList& list) const;
    // The candidate window's text of a list: "1.A 2.B 3.C", numbered 1 to 9 and 0.
    std::u16string ConvertCandidateList(const platform::CandidateList& list) const;
    bool IsSkippingNextChar() const { return m_bSkipNextChar; }

private:
    void ChangeCandidates();
};

class ORVO_KERNEL_EXPORT CMsPy30 : public CMsPyIme2003 {
public:
    explicit CMsPy30(CIME* owner) : CMsPyIme2003(owner) {}
    bool OnStartComposition(platform::Window*, uint32_t, uintptr_t, intptr_t) override;
    bool OnEndComposition(platform::Window*, uint32_t, uintptr_t, intptr_t) override;
};

class ORVO_KERNEL_EXPORT CZnAbc50 : public CMsPyIme2003 {
public:
    explicit CZnAbc50(CIME* owner) : CMsPyIme2003(owner) {}
    uint32_t GetCandidatePageTop(const platform::CandidateList& list) const override;
};

class ORVO_KERNEL_EXPORT CIME : public TCSingleton<CIME> {
public:
    CIME();
    virtual ~CIME();
    CIME(const CIME&) = delete;
    CIME& operator=(const CIME&) = delete;

    // The system start's creation (fatal when present) and the shut-down's deletion.
    static void Start();
    static void Stop();

    bool HandleMessage(platform::Window* window, uint32_t message, uintptr_t& wParam, intptr_t& lParam);
    // Layout 0: the current layout.
    void RefreshInputLanguage(platform::Window* window, uint32_t layout);
    bool DetectIme(uint32_t layout);
    void RefreshConversionStatus(platform::Window* window);
    int32_t AdjustCompositionCount(bool increment);
    void ResetImeWindows();
    bool LoadInputLanguage(bool front, int32_t language);
    // The start-up's attachment to the game window.
    void Attach(platform::Window* window);
    void SetActive(bool active);

    bool IsComposing() const { return m_bComposing; }
    void SetComposing(bool composing) { m_bComposing = composing; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    bool IsActive() const { return m_bActive; }
    bool IsSystemUI() const { return m_bSystemUI; }
    bool IsShowWindows() const { return m_bShowWindows; }
    bool IsFilterIme() const { return m_bFilterIme; }
    bool IsSupported() const { return m_bSupported; }
    bool IsIme() const { return m_bIsIme; }
    uint16_t GetPrimaryLanguage() const { return m_nPrimaryLanguage; }
    int32_t GetConversionMode() const { return m_nConversionMode; }
    bool IsOpen() const { return m_bOpen; }
    const std::u16string& GetDescription() const { return m_strDescription; }
    CIMEBase* GetBehaviour() const { return m_pBehaviour; }
    void SetAware(bool aware);
    ORVO_EImeInputState GetInputState() const;

    void SetCompPos(float x, float y, float height);
    void SetCandPos(float x, float y);
    void SetCandWidthAdjust(float adjust) { m_fCandWidthAdjust = adjust; }
    // Both negative: the reading window follows the composition window.
    void SetReadPos(float x, float y) {
        m_fReadX = x;
        m_fReadY = y;
    }
    bool SetChangeCandPageSize(bool on, uint32_t size);
    uint32_t GetPageSize() const { return m_nPageSize; }
    bool IsCustomPageSize() const { return m_bCustomPageSize; }
    float GetCompX() const { return m_fCompX; }
    float GetCompY() const { return m_fCompY; }
    float GetCandX() const { return m_fCandX; }
    float GetCandY() const { return m_fCandY; }
    float GetCandWidthAdjust() const { return m_fCandWidthAdjust; }
    float GetReadX() const { return m_fReadX; }
    float GetReadY() const { return m_fReadY; }

    void SetImeWindows(CImeWindow* reading, CImeWindow* composition, CImeWindow* candidate);
    CImeWindow* GetReadingWindow() const { return m_pReadingWindow; }
    CImeWindow* GetCompositionWindow() const { return m_pCompositionWindow; }
    CImeWindow* GetCandidateWindow() const { return m_pCandidateWindow; }

    // The composition and result strings of the last composition message.
    const std::u16string& GetCompositionString() const { return m_strComposition; }
    const std::u16string& GetResultString() const { return m_strResult; }
    void SetCompositionString(const std::u16string& text) { m_strComposition = text; }
    void SetResultString(const std::u16string& text) { m_strResult = text; }

    static constexpr size_t kStringBufferBytes = 512;
    static constexpr size_t kCandidateBufferBytes = 102400;
    static constexpr size_t kPageTextSize = 256;

private:
    void UnsupportedNotice();

    bool m_bIsIme;
    uint16_t m_nPrimaryLanguage;
    int32_t m_nConversionMode;
    int32_t m_nSentenceMode;
    bool m_bOpen;
    CImeWindow* m_pReadingWindow;
    CImeWindow* m_pCompositionWindow;
    CImeWindow* m_pCandidateWindow;
    bool m_bEnabled;
    bool m_bActive;
    bool m_bSystemUI;
    bool m_bShowWindows;
    bool m_bFilterIme;
    bool m_bSupported;
    uint32_t m_nLayout;
    uint32_t m_nSavedContext;
    bool m_bComposing;
    float m_fReadX, m_fReadY;
    float m_fCompX, m_fCompY;
    float m_fCandX, m_fCandY;
    float m_fCandWidthAdjust;
    bool m_bCustomPageSize;
    uint32_t m_nPageSize;
    std::u16string m_strDescription;
    bool m_bLanguagesRead;
    std::vector<std::string> m_vecInputLanguages;
    CIMEBase* m_pBehaviour;
    CMsPyIme2003 m_msPy2003;
    CMsPy30 m_msPy30;
    CZnAbc50 m_znAbc50;
    std::u16string m_strComposition;
    std::u16string m_strResult;
};

ORVO_KERNEL_EXPORT bool ORVO_IsImeEnabled();
ORVO_KERNEL_EXPORT void ORVO_SetImeEnabled(bool enabled);
ORVO_KERNEL_EXPORT bool ORVO_IsImeActive();
ORVO_KERNEL_EXPORT void ORVO_SetImeActive(bool active);
ORVO_KERNEL_EXPORT void ORVO_SetImeAware(bool aware);
ORVO_KERNEL_EXPORT ORVO_EImeInputState ORVO_GetImeInputState();
ORVO_KERNEL_EXPORT void ORVO_SetImeCompWinPos(float x, float y, float height);
ORVO_KERNEL_EXPORT void ORVO_SetImeCandWinPos(float x, float y);
ORVO_KERNEL_EXPORT void ORVO_SetImeCandWinAdjWidth(float adjust);
ORVO_KERNEL_EXPORT bool ORVO_SetImeChangeCandPageSize(bool on, uint32_t size);
ORVO_KERNEL_EXPORT bool ORVO_PreLoadInputLanguage(bool front, ORVO_EImeInputState state);
