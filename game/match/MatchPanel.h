#pragma once

// What the match modes ask of their in-match panels and of the screens' global layers. The
// panels themselves (the HUD, the bars, the option menu, the notice box) are screens of the
// in-match GUI; each implements this interface, so the modes route input to them and show
// notices without knowing how they are drawn.
//
// Input operations answer true when the event may go on to the panels below and false when
// this panel consumed it: the modes visit the panels from the topmost slot (17) down and stop
// at the first false.

#include <cstdint>
#include <string>
#include <vector>

union ORVO_UEvent;

class CMatchPanel {
public:
    virtual ~CMatchPanel() = default;

    virtual void OnEnter(int32_t /*value*/) {}
    virtual void SetShown(bool /*visible*/, bool /*active*/) {}
    virtual void Release() {}
    // The panel's per-frame hook.
    virtual void OnFrame() {}

    virtual bool OnMouseDragStart(ORVO_UEvent*) { return true; }
    virtual bool OnMouseDragMove(ORVO_UEvent*) { return true; }
    virtual bool OnMouseDragEnd(ORVO_UEvent*) { return true; }
    virtual bool OnKeyUp(ORVO_UEvent*) { return true; }
    virtual bool OnKeyEvent(ORVO_UEvent*) { return true; }
    virtual bool OnMouseWheel(ORVO_UEvent*) { return true; }
    virtual bool OnMouseClick(ORVO_UEvent*) { return true; }
    virtual bool OnPadKeyDown(ORVO_UEvent*) { return true; }
    virtual bool OnPadKeyUp(ORVO_UEvent*) { return true; }

    // The notice panel (slot 17): the kind of the notice it shows (0 none), and a notice to
    // show with its font, kind and buttons (flag 0: OK; 1: yes and no).
    virtual int32_t GetNoticeKind() const { return 0; }
    virtual void SetNoticeKind(int32_t /*kind*/) {}
    virtual void SetNotice(const char16_t* /*text*/, const char* /*font*/, int32_t /*kind*/,
                           int32_t /*flag*/) {}

    // The option panel (slot 16): one of its option values, and its controls refreshed.
    virtual void SetOptionValue(int32_t /*option*/, int32_t /*value*/) {}
    virtual void FillControls() {}

    // The special-action bar (slot 0): the server's answer to its item request, as the
    // deferred event of that answer (type 8 to 15 and its fields).
    virtual void OnItemEvent(int32_t /*type*/, const std::vector<int64_t>& /*fields*/) {}
};

// The screens' global layers as the match uses them: the chat layer (0) and the tips layer (1).
class CMatchGuiHooks {
public:
    virtual ~CMatchGuiHooks() = default;
    // The chat layer's input line is open.
    virtual bool IsChatInputOpen() const { return false; }
    virtual bool IsLayerEnabled(int32_t /*layer*/) const { return false; }
    // A layer's key-up hook: false consumes the key.
    virtual bool OfferKeyUp(int32_t /*layer*/, ORVO_UEvent*) { return true; }
    // A key-up that the layers and every panel passed on (a question up takes its keys first):
    // true when it opened the chat's input line.
    virtual bool OpenChatLine(ORVO_UEvent*) { return false; }
    // The tips layer drops its pending or shown tip.
    virtual void TipsLeave() {}
    // A quick message goes to the chat as a line of kind 11 to the players of both teams.
    virtual void SendQuickMessage(const std::u16string& /*text*/) {}
};
