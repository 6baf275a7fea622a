/*
 * Runs the hint as a small message-driven model and shows it as a modal box that is asked again
 * after each answer. Show fills the controls, reports the whole text, then loops: BoxText and
 * BoxButtons render the current state, ChoiceOf maps the answered button to a choice, and Choose
 * turns that into a message or tells Show to open the link. The loop ends once the close message
 * has set m_bEnded.
 */
#include "system/HintDialog.h"

#include <cctype>

#include "data/GameShellServices.h"
#include "platform/PixelWindow.h"
#include "platform/Report.h"
#include "platform/TextCodec.h"

// The order matters: other methods reach the controls by index, 0 title, 1 context, 2 link, 3
// button and 4 details.
CHintDialog::CHintDialog(int32_t fullHeight)
    : m_Controls{{kTitle, {15, 7, 156, 10}, u"", true},
                 {kContext, {17, 19, 152, 36}, u"", true},
                 {kLink, {17, 64, 106, 9}, u"", true},
                 {kButton, {162, 62, 42, 15}, u"", true},
                 {kDetails, {7, 83, 197, 91}, u"", true}},
      m_FullHeight(fullHeight),
      m_Height(fullHeight) {}

const CHintDialog::CControl& CHintDialog::Control(int32_t id) const {
    for (const CControl& control : m_Controls)
        if (control.m_Id == id) return control;
    // An unknown id yields the title control, so the returned reference is valid for every id.
    return m_Controls[0];
}

bool CHintDialog::HandleMessage(uint32_t message, int32_t control, int32_t& result) {
    switch (message) {
        case kInitDialog: {
            const CGameShellServices& shell = GameShell();
            m_Controls[0].m_Text = shell.GetText(30);
            m_Controls[1].m_Text = shell.GetText(31);
            m_Controls[3].m_Text = shell.GetText(32);
            // The link's text is narrow; it becomes the hyperlink's address as it is.
            const std::string link = shell.GetTextA(33);
            // Each char becomes one UTF-16 unit without decoding, which is exact for ASCII text
            // only.
            m_strLink.assign(link.begin(), link.end());
            m_Controls[2].m_Text = m_strLink;
            m_Controls[4].m_Text = m_strDetails;
            m_bExpanded = false;
            Relayout();
            return true;
        }
        case kCommand:
            if (control != kButton) return false;
            m_bExpanded = !m_bExpanded;
            Relayout();
            return true;
        case kClose:
            m_bEnded = true;
            // The end code is written for a close alone; after other messages the caller's value
            // is unchanged.
            result = kResource;
            return true;
        default:
            return false;
    }
}

void CHintDialog::Relayout() {
    m_Controls[4].m_bVisible = m_bExpanded;
    // With the default full height of 297 the collapsed window is 297 - 148 = 149 high.
    m_Height = m_bExpanded ? m_FullHeight : m_FullHeight - kCollapse;
}

namespace {

// Only a page of the web goes to the browser: the address is configuration, not a command.
bool IsWebAddress(const std::u16string& address) {
    std::string start = platform::Utf16ToUtf8(address.substr(0, 8));
    for (char& c : start) c = char(std::tolower(static_cast<unsigned char>(c)));
    return start.rfind("http://", 0) == 0 || start.rfind("https://", 0) == 0;
}

}  // namespace

std::string CHintDialog::BoxText() const {
    std::u16string text = m_Controls[0].m_Text + u"\n" + m_Controls[1].m_Text + u"\n\n" + m_strLink;
    if (m_Controls[4].m_bVisible && !m_strDetails.empty()) text += u"\n\n" + m_strDetails;
    return platform::Utf16ToUtf8(text);
}

std::vector<std::string> CHintDialog::BoxButtons() const {
    if (m_strLink.empty()) return {platform::Utf16ToUtf8(m_Controls[3].m_Text), "OK"};
    return {platform::Utf16ToUtf8(m_Controls[3].m_Text), platform::Utf16ToUtf8(m_strLink), "OK"};
}

int32_t CHintDialog::ChoiceOf(int32_t button) const {
    if (button == CHOICE_DETAIL) return CHOICE_DETAIL;
    // Without a link the box has two buttons and OK sits at index 1, the value of CHOICE_LINK. The
    // test on the link sends that answer to the close, as it does 2 and -1.
    if (button == CHOICE_LINK && !m_strLink.empty()) return CHOICE_LINK;
    return CHOICE_CLOSE;
}

bool CHintDialog::Choose(int32_t choice) {
    int32_t result = 0;
    switch (choice) {
        case CHOICE_DETAIL:
            HandleMessage(kCommand, kButton, result);
            return false;
        case CHOICE_LINK:
            // Neither outcome ends the dialog: Show opens a web address or ignores any other, then
            // asks again.
            return IsWebAddress(m_strLink);
        default:
            HandleMessage(kClose, 0, result);
            return false;
    }
}

int32_t CHintDialog::Show() {
    int32_t result = 0;
    HandleMessage(kInitDialog, 0, result);
    std::u16string text = m_Controls[0].m_Text + u"\n" + m_Controls[1].m_Text + u"\n" + m_strLink;
    // The report carries the details although the dialog starts collapsed; BoxText adds them only
    // while they are visible.
    if (!m_strDetails.empty()) text += u"\n\n" + m_strDetails;
    platform::ShowMessageBox(u"Hint", text, platform::MessageIcon::Error);
    // With no display nobody can answer the loop below, so the close is chosen here and m_bEnded
    // is set as after a normal run.
    if (!platform::HasDisplay()) {
        Choose(CHOICE_CLOSE);
        return kResource;
    }
    const platform::PixelWindow screen;
    while (!m_bEnded)
        if (Choose(ChoiceOf(screen.Ask("Hint", BoxText(), BoxButtons(), -1))))
            platform::PixelWindow::OpenAddress(platform::Utf16ToUtf8(m_strLink));
    return kResource;
}
