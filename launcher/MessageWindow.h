#pragma once

// The launcher's message boxes before its dialog opens ("Game is running", "Failed on starting
// program(%d)", ...): the text and an OK button on a panel of the dialog's look, in a small
// window of its own. Enter, Escape, a click on OK or closing the window answer it. A quit
// signal (QuitSignal.h) that comes while it shows closes it as closing the window would: the
// launcher then ends cleanly, where a box of the display's own would have kept the signal
// from being handled and let it end the program at once.

#include <string>

#include "launcher/DlgFont.h"
#include "launcher/DlgSkin.h"
#include "launcher/UpdateDlgPainter.h"
#include "platform/PixelWindow.h"

class CMessageWindow {
public:
    CMessageWindow();

    // Opens the window with the box; false when no window can be made.
    bool Open(const std::string& caption, const std::string& text);
    // Runs the window until the box is answered, closed, or a quit signal came; the window is
    // closed then. True when it was answered by the user (false: closed or a signal).
    bool Run();
    // Open and Run: true when the box was shown at all.
    static bool Show(const std::string& caption, const std::string& text);

    const platform::PixelWindow& GetWindow() const { return m_Window; }
    // Where the OK button is, in the window.
    CDlgRect GetButton() const;
    // The picture shown last.
    const CDlgBitmap& GetFrame() const { return m_Frame; }

private:
    void paint();

    CDlgSkin m_Skin;
    CDlgFont m_Font;
    CDlgFont m_Bold;
    CUpdateDlgPainter m_Painter;
    CDlgPaintState m_State;  // only its question, over a dialog nobody sees
    CDlgRect m_Panel;        // the question's panel in the dialog's client area
    platform::PixelWindow m_Window;
    CDlgBitmap m_Frame;
};
