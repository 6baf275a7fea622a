#pragma once

// Stage 29, the common message box: one text and an OK button over every out-of-match screen,
// opened through the GUI state's openers and closed by its own OK (the left button on "MC_ok",
// Escape, Enter or keypad Enter while the message part shows). A terminal box (opened by the
// GUI state's locked openers) ends the game on OK instead: it mutes all sound, stops a running
// frame exchange and closes the game window. Every key release is consumed while the box is
// visible. The box also holds the waiting indicator that the main menu drives; showing a text
// hides it. A match start closes the box, terminal or not.
//
// Windows: "gui_message" (root), "gui_message_common" (text and OK), "gui_message_text" (a
// read-only multi-line edit box), "gui_message_waiting".

#include <string>
#include <vector>

#include "gui/shared/ScreenViews.h"
#include "gui/shared/StageBase.h"

class CStageMessage : public CStageBase, public CMessageBoxView {
public:
    CStageMessage();

    static std::vector<std::string> HandlerNames();

    int OnKeyUp(ORVO_UEvent* event) override;
    void OnCreate() override;
    void OnGameStart() override;
    const char* GetName() override { return "gui_message"; }
    const char* GetLayoutFile() override { return MakeLayoutPath("message"); }

    // The text in place of the one shown (narrow texts are UTF-8); a font, when given, replaces
    // the text's font.
    void SetTextA(const char* text, const char* font) override;
    void SetText(const std::u16string& text, const char* font) override;
    // Set by the terminal openers after the text; cleared only when a match start closes the
    // box, so that a later ordinary box closes on OK instead of ending the game.
    void SetQuitOnOk(bool quit) override { m_bQuitOnOk = m_bQuitOnOk || quit; }
    bool QuitsOnOk() const override { return m_bQuitOnOk; }
    void OnOk();

    // The text last given (also before the GUI was loaded), its font, and whether OK ends the
    // game.
    std::u16string m_strText;
    std::string m_strFont;
    bool m_bQuitOnOk = false;

private:
    bool OnOkClick(const ORVOGUI::CEventArgs& args);
};
