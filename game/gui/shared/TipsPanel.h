#pragma once

// The tips panel, layer 1 of the global layer: two tooltip boxes over every screen.
//
// The text tip shows a short text by tip id once the mouse has rested over a widget for 15
// frames (TipsEnter and TipsMove restart the count, TipsLeave cancels it), above and to the
// left of the mouse, or on the other side near the left and top edges; either box is kept on the
// screen, below the pointer where keeping it there would bring it under it. It is built once when it
// shows, so a tip of the match's time shows the time of that moment. The item tip is a title
// and a body filled at once (ShowTip, or the item tooltip builders ShowItemTip and
// ShowItemObjectTip), placed beside the mouse and moved with it. Showing either box hides the
// other. The panel never consumes input.
//
// A box goes with what it tells of: the text tip when the window that started it is hidden or
// gone (a click that changed the screen under a resting mouse sends no leave), and both boxes
// when the GUI state's screen or overlays change. The item box takes the size of what it shows,
// so that none of its place lies under the mouse.
//
// Windows: "gui_tips" (the panel), "gui_tips_root" with "gui_tips_text" and the nine pieces
// "gui_tips_bg_1" to "gui_tips_bg_9" (the text tip), "gui_tips2_root" with "gui_tips2_title",
// "gui_tips2_text" and the pieces "gui_tips2_bg_1" to "gui_tips2_bg_9" (the item tip); the
// chat's hidden "gui_chat_input_hide" measures lines.

#include <cstdint>
#include <string>
#include <vector>

#include "Common/OrvoString.h"
#include "OrvoGUIGeometry.h"
#include "api/ZuriRURIMain.h"
#include "gui/shared/GlobalGUI.h"

namespace ORVOGUI {
class CEventArgs;
}

// What ShowTip takes (UTF-8 texts, the body's lines separated by "\n").
struct CTipRecord {
    OrvoString title;
    OrvoString text;
    float x = 0.0f;
    float y = 0.0f;
    bool show = false;
};

// The common shop's offers of an item: per payment kind 0 to 3 (star points, full stars,
// coins, club coins) a list of {price, days}.
struct CShopOffer {
    int32_t price = 0;
    int32_t days = 0;
};
struct CShopPriceRecord {
    std::vector<CShopOffer> lists[4];
};

class CTipsPanel : public CGlobalLayer {
public:
    static constexpr int kDelay = 15;
    static constexpr size_t kTextUnits = 300;

    CTipsPanel() = default;

    void OnCreate() override;
    void Update() override;
    const char* GetLayoutFile() override { return MakeLayoutPath("/GlobalGUI/gui_layout_tips.xml"); }
    const char* GetName() override { return "gui_tips"; }

    // The window the tip is of, when the caller knows it (Tips_Enter does).
    void TipsEnter(int32_t tip, float x, float y, const ZURIRURI::CWidget& carrier = ZURIRURI::CWidget());
    void TipsLeave() {
        m_nDelay = -1;
        m_Carrier = ZURIRURI::CWidget();
    }
    void TipsMove(float x, float y);
    // A click or a double click puts the text tip away (what it tells of is being acted on: a
    // room's tip would stand over the password question its double click opens) until the mouse
    // rests again; the click goes on to the screens.
    int OnMouseClick(ORVO_UEvent*) override {
        TipsLeave();
        return 1;
    }
    int OnMouseDoubleClick(ORVO_UEvent*) override {
        TipsLeave();
        return 1;
    }
    void ShowTip(CTipRecord record);
    void PlaceSecondTip(float x, float y);
    void ClearTip();
    // The item tooltip builders; false, showing nothing, without such an item or object.
    bool ShowItemTip(int32_t itemId, float x, float y, const CShopPriceRecord* offers, int32_t rate,
                     int32_t hint);
    bool ShowItemObjectTip(uint32_t objectId, int32_t category, float x, float y, int32_t hint);

    // The text of a text tip by id; false when the tip hides the box.
    bool BuildTipText(int32_t tip, std::u16string& text) const;

    bool m_bShown = true;
    int32_t m_nTip = 0;
    int32_t m_nDelay = -1;
    ORVOGUI::CVector2 m_Mouse{0.0f, 0.0f};
    ZURIRURI::CWidget m_Carrier;
    // The GUI state's screen and overlays as the last update saw them.
    int32_t m_nSeenStage = -1;
    uint32_t m_nSeenMask = 0;

private:
    // Drops what a changed screen or a hidden carrier leaves behind.
    void DropStaleTips();
    void UpdateTextTip();
    void LayOutTextTip(const std::u16string& text);
    // The GUI state's current main stage; -1 without the state's view.
    int32_t MainStage() const;
};

// The global layer's tips panel; null before the global GUI is made.
CTipsPanel* Tips();
// What the TipsEnter, TipsMove and TipsLeave handlers of the screens and panels do: a text tip
// started at the mouse by the tip id above the low 16 bits of the event window's user data,
// moved with the mouse, dropped. Nothing happens without the panel.
void Tips_Enter(const ORVOGUI::CEventArgs& args);
void Tips_Move(const ORVOGUI::CEventArgs& args);
void Tips_Leave();
