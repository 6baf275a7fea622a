/*
 * Runs the updater dialog's window on the dialog's thread: Open creates it, Pump handles events
 * and repaints, Close fades it out. paint copies the dialog's present state into m_State, and the
 * hit tests read that same state, so a click is judged against what was painted last. Questions
 * from other threads pass through a queue guarded by m_mutex; Pump takes them out and runs a
 * nested event loop for each. Closing ends that loop and wakes the waiting threads, so it comes
 * before the window goes.
 */
#include "launcher/UpdateWindow.h"

#include <algorithm>
#include <cctype>
#include <random>

#include "launcher/QuitSignal.h"
#include "platform/Clock.h"
#include "platform/GraphicsInfo.h"
#include "platform/Report.h"

namespace {

// Debian's DejaVu (package fonts-dejavu-core): the dialog's font at its size in pixels.
const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const int kFontPixels = 12;
const int64_t kFadeInMs = 750;
const int64_t kFadeOutMs = 500;
const int64_t kFadeStepMs = 20;

const char* const kContinueText =
    "Dear user, your client version is too old. please select if you want to keep on updating with the "
    "current client or re-download the lastest client.";

int64_t NowMs() {
    return platform::NowMilliseconds();
}

bool IsWebAddress(const std::string& address) {
    std::string start = address.substr(0, 8);
    for (char& c : start) c = char(std::tolower(static_cast<unsigned char>(c)));
    return start.rfind("http://", 0) == 0 || start.rfind("https://", 0) == 0;
}

}  // namespace

CUpdateWindowView::CUpdateWindowView() : m_Painter(m_Skin, m_Font, m_Bold) {
    if (!m_Font.Load(kFontFile, kFontPixels)) {
        platform::Reportf(platform::ReportLevel::Warning, platform::ReportChannel::Debug,
                          "No font at %s: the window shows no texts\n", kFontFile);
    }
    if (!m_Bold.Load(kBoldFontFile, kFontPixels)) m_Bold.Load(kFontFile, kFontPixels);
}

// Threads still waiting in ask() are woken first; after this nobody could answer them.
CUpdateWindowView::~CUpdateWindowView() {
    Closing();
    m_Window.Close();
}

bool CUpdateWindowView::Open(CUpdateDlg& dialog) {
    // Set before the window is opened: even if that fails, a question asked on this thread goes
    // straight to show(). Queued, it would make the thread wait for itself.
    m_DialogThread = std::this_thread::get_id();
    m_pDialog = &dialog;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_bClosing = false;
    }
    m_bRowShown = dialog.IsFileRowShown();
    if (!m_Window.Open(dialog.GetTitle(), CUpdateDlgPainter::kWidth,
                       CUpdateDlgPainter::ClientHeight(m_bRowShown))) {
        platform::ShowMessageBox(
            "", "The update window cannot be shown (" + m_Window.GetProblem() + "): the update ends.");
        return false;
    }
    m_bShown = true;
    // True means that the point drags the window. While a question is shown that is everything
    // outside its panel, otherwise any point where HitTest finds no control (0).
    m_Window.SetDragTest([this](int x, int y) {
        if (m_State.m_Question.m_bShown) return !m_Painter.QuestionRect(m_State).Contains(x, y);
        return CUpdateDlgPainter::HitTest(x, y, m_State) == 0;
    });
    // Each bar's glint starts at its own random point of a second.
    std::random_device random;
    m_nOpenedMs = NowMs();
    // The start lies up to 999 ms ahead, so paint holds the phase at 0 until it is reached.
    m_nOverallStartMs = m_nOpenedMs + int64_t(random() % 1000);
    m_nFileStartMs = m_nOpenedMs + int64_t(random() % 1000);
    // When the opacity cannot be set, m_bFading stays false and Pump leaves the opacity alone.
    m_bFading = m_Window.SetOpacity(0.0f);
    m_bChanged = true;
    // The first frame is ready before the window is shown, so it does not appear empty.
    paint(dialog);
    m_Window.Show();
    return true;
}

// Serving a question runs its own event loop, so this call can last until the user has answered.
// The window is tested again after the events, before anything is drawn.
void CUpdateWindowView::Pump(CUpdateDlg& dialog) {
    serveQuestions();
    platform::WindowEvent event;
    while (m_Window.PollEvent(event)) onEvent(dialog, event);
    if (!m_Window.IsOpen()) return;
    const int64_t now = NowMs();
    if (m_bFading) {
        const int64_t elapsed = now - m_nOpenedMs;
        // 375 ms after opening gives 375 / 750 = 0.5. The cap at kFadeInMs makes a late last step
        // end at exactly 1.0 before the fading flag drops.
        m_Window.SetOpacity(float(std::min<int64_t>(elapsed, kFadeInMs)) / float(kFadeInMs));
        m_bFading = elapsed < kFadeInMs;
    }
    const bool glint = CUpdateDlgPainter::IsGlintVisible(now - m_nOverallStartMs) ||
                       (m_bRowShown && CUpdateDlgPainter::IsGlintVisible(now - m_nFileStartMs));
    // A glint moves every frame; the frame after it went still erases it.
    if (m_bChanged || glint || m_bGlintShown) paint(dialog);
    m_bGlintShown = glint;
}

// Blocks for about half a second where opacity works: 25 steps of 20 ms, from 0.96 at t = 20 down
// to 0 at t = 500. Waiting threads are released before the fade, not after it.
void CUpdateWindowView::Close(CUpdateDlg&) {
    Closing();
    if (!m_Window.IsOpen()) return;
    if (m_Window.SetOpacity(1.0f)) {
        for (int64_t t = kFadeStepMs; t <= kFadeOutMs; t += kFadeStepMs) {
            m_Window.SetOpacity(1.0f - float(t) / float(kFadeOutMs));
            platform::SleepMilliseconds(kFadeStepMs);
        }
    }
    m_Window.Hide();
    m_Window.Close();
}

// The flag is set and the queue emptied under the lock that ask() takes, so no question slips in
// between: a later one sees m_bClosing and returns its escape answer at once.
void CUpdateWindowView::Closing() {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_bClosing = true;
    m_queQuestions.clear();
    m_cvAnswered.notify_all();
}

// Without a display the structure is left untouched. m_bExamined without m_bHasOpenGl means that a
// display was there but the query gave nothing.
void CUpdateWindowView::DescribeVideo(CVideoInfo& video) {
    if (!platform::HasDisplay()) return;
    video.m_bExamined = true;
    const std::optional<platform::OpenGlInfo> gl = platform::QueryOpenGl();
    if (!gl) return;
    video.m_bHasOpenGl = true;
    video.m_strRenderer = gl->renderer;
    video.m_nMajor = gl->major;
    video.m_nMinor = gl->minor;
    video.m_bCore33 = gl->core33;
}

// Takes a new copy of the dialog's state at each call. Size and title are passed to the window
// only when they differ from the last ones, and the size is set before the frame is painted.
void CUpdateWindowView::paint(CUpdateDlg& dialog) {
    const int64_t now = NowMs();
    m_State.m_mapControls = dialog.GetControls();
    m_State.m_strTitle = dialog.GetTitle();
    m_State.m_bFileRowShown = dialog.IsFileRowShown();
    m_State.m_vecNews = dialog.GetNews();
    m_State.m_nHover = m_nHover;
    m_State.m_nPressed = m_nPressed;
    m_State.m_nOverallPhaseMs = std::max<int64_t>(0, now - m_nOverallStartMs);
    m_State.m_nFilePhaseMs = std::max<int64_t>(0, now - m_nFileStartMs);
    if (m_State.m_bFileRowShown != m_bRowShown) {
        m_bRowShown = m_State.m_bFileRowShown;
        m_Window.SetSize(CUpdateDlgPainter::kWidth, CUpdateDlgPainter::ClientHeight(m_bRowShown));
    }
    if (m_State.m_strTitle != m_strTitle) {
        m_strTitle = m_State.m_strTitle;
        m_Window.SetTitle(m_strTitle);
    }
    m_Painter.Paint(m_State, m_Frame);
    m_Window.Present(m_Frame.GetPixels(), m_Frame.GetWidth(), m_Frame.GetHeight());
    m_bChanged = false;
}

void CUpdateWindowView::onEvent(CUpdateDlg& dialog, const platform::WindowEvent& event) {
    using platform::WindowEvent;
    switch (event.kind) {
        case WindowEvent::Close:
            dialog.PostCommand(IDC_CLOSE);
            break;
        case WindowEvent::MouseMove:
        case WindowEvent::MouseLeave: {
            const int hover = event.kind == WindowEvent::MouseMove
                                  ? CUpdateDlgPainter::HitTest(event.x, event.y, m_State)
                                  : 0;
            // A move within the same control asks for no repaint.
            m_bChanged = m_bChanged || hover != m_nHover;
            m_nHover = hover;
            break;
        }
        case WindowEvent::MouseDown:
            if (!event.left) break;
            m_nHover = m_nPressed = CUpdateDlgPainter::HitTest(event.x, event.y, m_State);
            m_bChanged = true;
            break;
        case WindowEvent::MouseUp: {
            if (!event.left) break;
            const int id = CUpdateDlgPainter::HitTest(event.x, event.y, m_State);
            // A button acts on release, and only if the press began on the same control; sliding
            // off before letting go cancels it.
            if (id != 0 && id == m_nPressed) {
                if (id == IDC_MINIMISE) {
                    m_Window.Minimise();
                } else {
                    dialog.PostCommand(id);  // a disabled Play is ignored by the dialog
                }
            }
            m_nPressed = 0;
            m_bChanged = true;
            break;
        }
        case WindowEvent::KeyDown:
            if (event.key == platform::kKeyEnter || event.key == 'P') dialog.PostCommand(IDC_PLAY);
            if (event.key == platform::kKeyEscape || event.key == 'X') dialog.PostCommand(IDC_EXIT);
            if (event.key == 'A') dialog.PostCommand(IDC_AUTOPLAY);
            break;
        default:
            m_bChanged = true;  // shown again, restored or uncovered
            break;
    }
}

// Tries the panel over the open dialog, then a box of the window's own. A negative result from
// that box means that it got no answer.
int CUpdateWindowView::show(const Question& question) {
    if (m_Window.IsOpen() && m_pDialog != nullptr) return runQuestion(question);
    const int chosen =
        m_Window.Ask(question.m_strCaption, question.m_strText, question.m_vecButtons, question.m_nEscape);
    if (chosen >= 0) return chosen;
    // Nobody can answer: the question is told and answered as a closed box would be.
    platform::ShowMessageBox(question.m_strCaption, question.m_strText);
    return question.m_nEscape;
}

// Shows the question over the dialog and runs the window until it is answered, or until the
// dialog closes or a quit signal came (the escape button then).
int CUpdateWindowView::runQuestion(const Question& question) {
    // A reference into m_State: each change made here is seen by the next paint, and resetting it
    // at the end removes the panel.
    CDlgQuestion& shown = m_State.m_Question;
    shown = CDlgQuestion();
    shown.m_bShown = true;
    shown.m_strCaption = question.m_strCaption;
    shown.m_strText = question.m_strText;
    shown.m_vecButtons = question.m_vecButtons;
    // A press begun on the dialog must not be completed by a release after the question.
    m_nHover = m_nPressed = 0;
    platform::Reportf(platform::ReportLevel::Print, platform::ReportChannel::Debug, "%s\n",
                      BoxLine(question.m_strCaption, question.m_strText).c_str());
    int chosen = -1;
    // For "Yes" and "No", 'Y' gives 0 and 'N' gives 1. Any other key gives -1, which keeps the
    // loop running; of two buttons with the same letter the first wins.
    const auto byKey = [&](int key) {
        if (key == platform::kKeyEnter) return 0;
        if (key == platform::kKeyEscape) return question.m_nEscape;
        for (size_t i = 0; i < question.m_vecButtons.size(); ++i) {
            const std::string& text = question.m_vecButtons[i];
            if (!text.empty() && std::toupper(static_cast<unsigned char>(text[0])) == key) return int(i);
        }
        return -1;
    };
    m_bChanged = true;
    while (chosen < 0) {
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            if (m_bClosing) break;
        }
        if (!m_Window.IsOpen() || CQuitSignal::GetRequest() != 0) break;
        paint(*m_pDialog);
        {
            // Where the buttons are now: the panel follows the window's size.
            std::lock_guard<std::mutex> guard(m_mutex);
            m_vecQuestionButtons.clear();
            for (size_t i = 0; i < question.m_vecButtons.size(); ++i)
                m_vecQuestionButtons.push_back(m_Painter.QuestionButtonRect(m_State, int(i)));
        }
        platform::WindowEvent event;
        // The wait ends after 50 ms at the latest, so the closing flag and a quit signal are
        // noticed, and the dialog beneath is repainted, without any input.
        if (!m_Window.WaitEvent(event, 50)) continue;
        switch (event.kind) {
            case platform::WindowEvent::Close:
                chosen = question.m_nEscape;
                break;
            case platform::WindowEvent::MouseMove:
                shown.m_nHover = m_Painter.HitTestQuestion(event.x, event.y, m_State);
                break;
            case platform::WindowEvent::MouseDown:
                if (event.left)
                    shown.m_nHover = shown.m_nPressed = m_Painter.HitTestQuestion(event.x, event.y, m_State);
                break;
            case platform::WindowEvent::MouseUp: {
                if (!event.left) break;
                const int button = m_Painter.HitTestQuestion(event.x, event.y, m_State);
                if (button >= 0 && button == shown.m_nPressed) chosen = button;
                shown.m_nPressed = -1;
                break;
            }
            case platform::WindowEvent::KeyDown:
                chosen = byKey(event.key);
                break;
            default:
                break;
        }
    }
    shown = CDlgQuestion();
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_vecQuestionButtons.clear();
    }
    m_bChanged = true;
    if (m_Window.IsOpen()) paint(*m_pDialog);
    // chosen is still negative when the loop was left by a break.
    return chosen < 0 ? question.m_nEscape : chosen;
}

std::vector<CDlgRect> CUpdateWindowView::GetQuestionButtons() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_vecQuestionButtons;
}

int CUpdateWindowView::ask(const std::string& caption, const std::string& text,
                           std::vector<std::string> buttons, int escape) {
    // Shared, because on closing the asking thread may return while the dialog's thread is still
    // busy with the question; the last holder frees it.
    auto question = std::make_shared<Question>();
    question->m_strCaption = caption;
    question->m_strText = text;
    question->m_vecButtons = std::move(buttons);
    question->m_nEscape = escape;
    if (std::this_thread::get_id() == m_DialogThread) return show(*question);
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_bClosing) return escape;
    m_queQuestions.push_back(question);
    // The predicate guards against spurious wake-ups. An answer already given counts even if the
    // dialog is closing by then.
    m_cvAnswered.wait(lock, [&] { return question->m_bDone || m_bClosing; });
    return question->m_bDone ? question->m_nChosen : escape;
}

void CUpdateWindowView::serveQuestions() {
    for (;;) {
        std::shared_ptr<Question> question;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            if (m_queQuestions.empty()) return;
            question = m_queQuestions.front();
            m_queQuestions.pop_front();
        }
        // Called without the lock: runQuestion takes m_mutex itself, and the other threads must be
        // able to queue questions meanwhile.
        const int chosen = show(*question);
        std::lock_guard<std::mutex> guard(m_mutex);
        question->m_nChosen = chosen;
        question->m_bDone = true;
        m_cvAnswered.notify_all();
    }
}

// Index 1 is both the second button and the escape answer, so a closed box gives No or Cancel;
// only index 0 agrees.
int CUpdateWindowView::Ask(const std::string& caption, const std::string& text, int buttons) {
    switch (buttons) {
        case BUTTONS_YES_NO:
            return ask(caption, text, {"Yes", "No"}, 1) == 0 ? ANSWER_YES : ANSWER_NO;
        case BUTTONS_RETRY_CANCEL:
            return ask(caption, text, {"Retry", "Cancel"}, 1) == 0 ? ANSWER_RETRY : ANSWER_CANCEL;
        default:
            ask(caption, text, {"OK"}, 0);
            return ANSWER_OK;
    }
}

bool CUpdateWindowView::AskDownloadFromWeb() {
    // "Continue" is the escape answer, so an unanswered question keeps the current client.
    return ask("Continue update", kContinueText, {"Download From Web", "Continue"}, 1) == 0;
}

void CUpdateWindowView::OpenAddress(const std::string& address) {
    // The address comes from the server: only a web page is opened, nothing that would run.
    if (IsWebAddress(address) && platform::PixelWindow::OpenAddress(address)) return;
    platform::ShowMessageBox("", "The whole client can be downloaded from " + address,
                             platform::MessageIcon::None, platform::ReportLevel::Print);
}
