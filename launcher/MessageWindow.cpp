/*
 * Shows a caption, a text and an OK button by drawing the update dialog's question panel and
 * presenting only that part in a window of its own. Open() lays out the panel, sizes the window to
 * it and paints it; Run() then takes window events, changes the hover and press state and paints
 * again until there is an answer, a close or a quit request. Open() must succeed before Run(),
 * since the panel rectangle and the window come from it. Show() does both for a box on the stack.
 */
#include "launcher/MessageWindow.h"

#include "launcher/QuitSignal.h"
#include "platform/Report.h"

namespace {

// Debian's DejaVu (package fonts-dejavu-core), as in the updater window.
const char* const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const int kFontPixels = 12;

}  // namespace

CMessageWindow::CMessageWindow() : m_Painter(m_Skin, m_Font, m_Bold) {
    m_Font.Load(kFontFile, kFontPixels);
    // When the bold file does not load, the regular one fills m_Bold instead.
    if (!m_Bold.Load(kBoldFontFile, kFontPixels)) m_Bold.Load(kFontFile, kFontPixels);
}

bool CMessageWindow::Open(const std::string& caption, const std::string& text) {
    m_State = CDlgPaintState();
    m_State.m_Question.m_bShown = true;
    m_State.m_Question.m_strCaption = caption;
    m_State.m_Question.m_strText = text;
    m_State.m_Question.m_vecButtons = {"OK"};
    // The panel is laid out over the dialog's client area; the window shows the panel alone.
    m_Panel = m_Painter.QuestionRect(m_State);
    if (!m_Window.Open(caption, m_Panel.m_nWidth, m_Panel.m_nHeight)) return false;
    // A drag may start anywhere but on the button, where a press has to reach Run() as a click.
    m_Window.SetDragTest([this](int x, int y) { return !GetButton().Contains(x, y); });
    paint();
    m_Window.Show();
    return true;
}

CDlgRect CMessageWindow::GetButton() const {
    CDlgRect button = m_Painter.QuestionButtonRect(m_State, 0);
    // The painter answers in dialog coordinates: with the panel at x 100, a button at x 140 lies
    // at 40 in the window.
    button.m_nX -= m_Panel.m_nX;
    button.m_nY -= m_Panel.m_nY;
    return button;
}

void CMessageWindow::paint() {
    CDlgBitmap full;
    m_Painter.Paint(m_State, full);
    m_Frame = CDlgBitmap(m_Panel.m_nWidth, m_Panel.m_nHeight);
    m_Frame.Stretch(full, m_Panel, {0, 0, m_Panel.m_nWidth, m_Panel.m_nHeight});
    m_Window.Present(m_Frame.GetPixels(), m_Frame.GetWidth(), m_Frame.GetHeight());
}

bool CMessageWindow::Run() {
    platform::Reportf(platform::ReportLevel::Print, platform::ReportChannel::Debug, "%s\n",
                      BoxLine(m_State.m_Question.m_strCaption, m_State.m_Question.m_strText).c_str());
    CDlgQuestion& shown = m_State.m_Question;
    bool answered = false, closed = false;
    while (!answered && !closed && m_Window.IsOpen() && CQuitSignal::GetRequest() == 0) {
        platform::WindowEvent event;
        // The limited wait comes back to the loop condition even without input, so a quit request
        // is noticed while nothing happens.
        if (!m_Window.WaitEvent(event, 50)) continue;
        const int hit = GetButton().Contains(event.x, event.y) ? 0 : -1;
        switch (event.kind) {
            case platform::WindowEvent::Close:
                closed = true;
                break;
            case platform::WindowEvent::KeyDown:
                answered = event.key == platform::kKeyEnter || event.key == platform::kKeyEscape ||
                           event.key == platform::kKeySpace || event.key == 'O';
                break;
            case platform::WindowEvent::MouseMove:
                shown.m_nHover = hit;
                break;
            case platform::WindowEvent::MouseDown:
                if (event.left) shown.m_nHover = shown.m_nPressed = hit;
                break;
            case platform::WindowEvent::MouseUp:
                // A press and a release must both be on OK, so moving off the button before
                // letting go cancels the click.
                if (event.left) answered = hit == 0 && shown.m_nPressed == 0;
                shown.m_nPressed = -1;
                break;
            default:
                break;
        }
        if (!answered && !closed) paint();
    }
    m_Window.Close();
    return answered;
}

bool CMessageWindow::Show(const std::string& caption, const std::string& text) {
    CMessageWindow box;
    if (!box.Open(caption, text)) return false;
    box.Run();
    return true;
}
