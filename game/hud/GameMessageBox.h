#pragma once

// The modal notice of a running match or replay (the mode's panel 17): one text with an OK
// button or Yes and No, and a kind that decides what the answer does:
//   0 a peer lags, 1 the server connection is lost (OK quits the program), 2 to 4 the result
//   step's notices (OK lets the mode go on to its next step), 5 save the replay (Yes saves),
//   6 leave the replay (Yes ends the match), 7 abandon the quest (Yes abandons).
// The mode shows it (CMatchPanels::ShowNotice) only while its kind is 0 and closes it by kind
// (CMatchPanels::HideNotice), so an old close request never closes a newer message. While it
// is shown no key-up reaches the panels below; Enter answers as OK or Yes would. The
// save-replay question stays until it is answered.

#include <string>

#include "hud/MatchPanelSlot.h"

class CGameMessageBox : public CInMatchPanel {
public:
    static constexpr int kEnter = 28;

    CGameMessageBox();
    const char* GetName() override { return "gui_game_message"; }
    const char* LayoutTail() const override { return "/gamegui/Common/gui_layout_game_message.xml"; }
    void OnCreate() override;
    int OnKeyUp(ORVO_UEvent* event) override;

    // Front, buttons by flag (0 OK, 1 yes and no), font, text and kind.
    void ShowNotice(const char16_t* text, const char* font, int32_t kind, int32_t buttons) override;
    int32_t GetNoticeKind() const override { return m_Kind; }
    void SetNoticeKind(int32_t kind) override { m_Kind = kind; }
    const std::u16string& GetText() const { return m_strText; }

    bool OnOk(const ORVOGUI::CEventArgs& args);
    bool OnYes(const ORVOGUI::CEventArgs& args);
    bool OnNo(const ORVOGUI::CEventArgs& args);

private:
    void Quit();
    void Yes();
    void Close();

    int32_t m_Kind = 0;
    std::u16string m_strText;
};
