#pragma once

// The mail to the game masters (stage 25, an overlay): a subject and a text, both passed
// through the mail word filter before they go; after a mail has gone another is refused for
// 9000 frames (counted down by the screen overlay's timer node). The server gives no answer.

#include <cstdint>
#include <string>
#include <vector>

#include "gui/shared/StageBase.h"

class CStageGMMail : public CStageBase {
public:
    static constexpr unsigned kSubjectLimit = 50;
    static constexpr unsigned kTextLimit = 2000;
    static constexpr int32_t kResendFrames = 9000;

    CStageGMMail();

    int OnKeyUp(ORVO_UEvent* event) override;
    void OnEnter(int argument) override;
    void OnCreate() override;
    const char* GetName() override { return "gui_gmmail"; }
    const char* GetLayoutFile() override { return MakeLayoutPath("gmmail"); }

    void CheckSend();
    void Send();
    void Close();
    // The frames until the next mail may go; 0 without the overlay.
    static int32_t ResendBlock();

    // Handlers, bound by name (the layout's events reach them through the GUI).
    bool OnSend(const ORVOGUI::CEventArgs& args);
    bool OnClose(const ORVOGUI::CEventArgs& args);
    bool OnTextCheck(const ORVOGUI::CEventArgs& args);
};
