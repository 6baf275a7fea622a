#include "guiwin/imewin.h"

#include <new>

#include "api/ZuriRURIMain.h"
#include "api/ZuriRURIWidgets.h"
#include "common/ORVO_KernelReport.h"
#include "kernel/Console.h"

namespace {

// One IME window as the manager sees it, over its GUI edit box. Positions and sizes are
// absolute GUI pixels.
class CImeEditWindow : public CImeWindow {
public:
    CImeEditWindow(const char* type, const char* name) : m_widget(type, name) {}

    ZURIRURI::CEditboxWidget& Widget() { return m_widget; }

    void SetPosition(float x, float y) override { m_widget.SetPosition(x, y, true); }
    void SetVisible(bool visible) override { m_widget.SetVisible(visible); }
    void SetText(const std::u16string& text) override {
        m_widget.SetTextW(reinterpret_cast<const unsigned short*>(text.c_str()), false);
    }
    void SetCaretToEnd() override { m_widget.SetCaratIndex(0xFFFFFFFFu); }
    void SetFollowCaret(bool follow) override { m_widget.SetFollowCarat(follow); }
    float GetTextExtent() const override { return m_widget.GetTextExtent(); }
    float GetWidth() const override { return m_widget.GetSize(true).width; }
    void SetWidth(float width) override { m_widget.SetSize(width, m_widget.GetSize(true).height, true); }

private:
    // The handle's queries are not const; the window they read is not changed by them.
    mutable ZURIRURI::CEditboxWidget m_widget;
};

enum EImeWindow { E_READING = 0, E_COMPOSITION = 1, E_CANDIDATE = 2 };

struct SLayout {
    float x, y, w, h;
};

constexpr SLayout kLayouts[] = {
    {0.05f, 0.0f, 0.1f, 0.05f},
    {0.05f, 0.9f, 0.2f, 0.05f},
    {0.05f, 0.95f, 0.8f, 0.05f},
};

CImeEditWindow*& Slot(EImeWindow which) {
    static CImeEditWindow* windows[3] = {nullptr, nullptr, nullptr};
    return windows[which];
}

// Puts window (or null) into the manager's slot of that kind, leaving the other two.
void Register(CIME& ime, EImeWindow which, CImeWindow* window) {
    ime.SetImeWindows(which == E_READING ? window : ime.GetReadingWindow(),
                      which == E_COMPOSITION ? window : ime.GetCompositionWindow(),
                      which == E_CANDIDATE ? window : ime.GetCandidateWindow());
}

bool Setup(EImeWindow which, const char* type, const char* name) {
    CIME& ime = CIME::GetInstance();
    if (type == nullptr || name == nullptr || Slot(which) != nullptr) return false;
    ZURIRURI::CWidget root = ZURIRURI::GetRootWidget();
    if (!root.IsValid()) return false;
    auto* window = new (std::nothrow) CImeEditWindow(type, name);
    if (window == nullptr) ORVO_KERNEL_FATAL();
    ZURIRURI::CEditboxWidget& widget = window->Widget();
    // A type the GUI does not know, or a name already taken, makes no window: refused.
    if (!widget.IsValid()) {
        ORVO_KERNEL_PRINT("ORVO: IME window [%s] of type [%s] can't be made.\n", name, type);
        delete window;
        return false;
    }
    root.AddChild(&widget);
    const SLayout& layout = kLayouts[which];
    widget.SetRelativePosition(layout.x, layout.y);
    widget.SetRelativeSize(layout.w, layout.h);
    widget.SetReadOnly(true, false);
    widget.SetAlwaysOnTop(true);
    widget.SetRiseOnClick(false, false);
    widget.SetVisible(false);
    Slot(which) = window;
    Register(ime, which, window);
    const ORVOGUI::CVector2 at = widget.GetPosition(true);
    switch (which) {
        case E_READING:
            // Negative: the reading window follows the composition window.
            ime.SetReadPos(-1.0f, -1.0f);
            break;
        case E_COMPOSITION:
            ime.SetCompPos(at.x, at.y, 0.0f);
            break;
        case E_CANDIDATE:
            ime.SetCandPos(at.x, at.y);
            break;
    }
    return true;
}

bool Close(EImeWindow which) {
    CIME& ime = CIME::GetInstance();
    CImeEditWindow*& window = Slot(which);
    if (window == nullptr) return false;
    Register(ime, which, nullptr);
    if (ZURIRURI::GetRootWidget().IsValid()) window->Widget().Destroy();
    delete window;
    window = nullptr;
    return true;
}

}  // namespace

bool ORVO_SetupImeReadingWin(const char* type, const char* name) {
    return Setup(E_READING, type, name);
}
bool ORVO_SetupImeCompositionWin(const char* type, const char* name) {
    return Setup(E_COMPOSITION, type, name);
}
bool ORVO_SetupImeCandidateWin(const char* type, const char* name) {
    return Setup(E_CANDIDATE, type, name);
}
bool ORVO_CloseImeReadingWin() {
    return Close(E_READING);
}
bool ORVO_CloseImeCompositionWin() {
    return Close(E_COMPOSITION);
}
bool ORVO_CloseImeCandidateWin() {
    return Close(E_CANDIDATE);
}

void KernelReleaseImeWindows() {
    CIME* ime = CIME::GetInstancePtr();
    for (EImeWindow which : {E_READING, E_COMPOSITION, E_CANDIDATE}) {
        CImeEditWindow*& window = Slot(which);
        if (window == nullptr) continue;
        if (ime != nullptr) Register(*ime, which, nullptr);
        if (ZURIRURI::GetRootWidget().IsValid()) window->Widget().Destroy();
        delete window;
        window = nullptr;
    }
}
