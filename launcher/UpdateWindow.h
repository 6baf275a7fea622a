#pragma once

// The updater dialog in a window: the painted frame in a borderless window that any free
// point drags, its buttons, check box and keys (P or Enter plays, X or Escape exits, A turns
// Auto Play over), the fade in and out, and the dialog's questions as message boxes over it.
// When the window cannot be opened on a screen (PixelWindow.h), the view says so on the console
// and the dialog ends with Cancel: an update nobody sees would wait for a Play nobody presses.
//
// The dialog's questions may come from the engine's worker threads; they are shown on the
// dialog's thread, which runs the window, while the asking thread waits. A question is a panel
// painted over the dialog, whose buttons (or Enter for the first, Escape for No or Cancel, or a
// button's first letter) answer it. Once the dialog closes, or a quit signal came, a question
// still waiting is answered as a box nobody answers would be (No, Cancel); without a window the
// question is reported and answered the same way. Every question shown is also written to the debug
// output, so that a log tells what the user was asked.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "launcher/DlgBitmap.h"
#include "launcher/DlgFont.h"
#include "launcher/DlgSkin.h"
#include "launcher/UpdateDlg.h"
#include "launcher/UpdateDlgPainter.h"
#include "platform/PixelWindow.h"

class CUpdateWindowView : public CUpdateDlgView {
public:
    CUpdateWindowView();
    ~CUpdateWindowView() override;

    bool Open(CUpdateDlg& dialog) override;
    void Pump(CUpdateDlg& dialog) override;
    void Close(CUpdateDlg& dialog) override;
    int GetFrameMs() const override { return 20; }
    void Closing() override;
    void DescribeVideo(CVideoInfo& video) override;
    void Changed() override { m_bChanged = true; }
    // True once the dialog was shown in a window (also after it closed).
    bool HasWindow() const override { return m_bShown; }

    int Ask(const std::string& caption, const std::string& text, int buttons) override;
    bool AskDownloadFromWeb() override;
    void OpenAddress(const std::string& address) override;

    // The frame painted last (what the window shows), and the state it was painted from.
    const CDlgBitmap& GetFrame() const { return m_Frame; }
    const CDlgPaintState& GetPaintedState() const { return m_State; }
    const platform::PixelWindow& GetWindow() const { return m_Window; }
    // Where the buttons of the question shown now are; empty while none is shown. Any thread.
    std::vector<CDlgRect> GetQuestionButtons() const;

private:
    struct Question {
        std::string m_strCaption, m_strText;
        std::vector<std::string> m_vecButtons;
        int m_nEscape = 0;
        int m_nChosen = -1;
        bool m_bDone = false;
    };

    // The index of the button chosen; the escape button when nobody can answer.
    int ask(const std::string& caption, const std::string& text, std::vector<std::string> buttons,
            int escape);
    int show(const Question& question);
    int runQuestion(const Question& question);
    void serveQuestions();
    void onEvent(CUpdateDlg& dialog, const platform::WindowEvent& event);
    void paint(CUpdateDlg& dialog);

    CDlgSkin m_Skin;
    CDlgFont m_Font;
    CDlgFont m_Bold;
    CUpdateDlgPainter m_Painter;
    platform::PixelWindow m_Window;
    CDlgBitmap m_Frame;
    CDlgPaintState m_State;
    std::thread::id m_DialogThread;
    CUpdateDlg* m_pDialog = nullptr;
    bool m_bChanged = true;
    int m_nHover = 0;
    int m_nPressed = 0;
    int64_t m_nOpenedMs = 0;
    int64_t m_nOverallStartMs = 0;
    int64_t m_nFileStartMs = 0;
    bool m_bFading = false;
    bool m_bShown = false;
    bool m_bGlintShown = false;
    bool m_bRowShown = false;
    std::string m_strTitle;

    mutable std::mutex m_mutex;
    std::condition_variable m_cvAnswered;
    std::vector<CDlgRect> m_vecQuestionButtons;
    std::deque<std::shared_ptr<Question>> m_queQuestions;
    bool m_bClosing = false;
};
