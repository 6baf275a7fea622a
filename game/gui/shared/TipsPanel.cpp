// The tips panel's text tip and item box. The item tooltip builders are in ItemTips.cpp.

#include "gui/shared/TipsPanel.h"

#include <algorithm>
#include <cmath>

#include "api/ZuriRURIInspect.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "gui/shared/ChatPanel.h"
#include "gui/shared/GuiMatch.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/GuiWidgets.h"
#include "platform/TextCodec.h"
#include "system/GameClient.h"

namespace {

// Side in pixels of the text tip's corner pieces, and so also the inset of its text from the
// frame's top-left corner.
constexpr float kPiece = 6.0f;
constexpr float kItemBoxWidth = 274.0f;
// The moving box changes sides 30 pixels sooner than the one just shown: on an 800 wide screen
// PlaceSecondTip puts it left of the mouse from x = 496, ShowTip only from x = 526.
constexpr float kItemBoxMoveMargin = 304.0f;
// The overlay bits of waits and slides (0 to 3), which change nothing under the mouse.
constexpr uint32_t kPassingBits = 0xF;
// The item box's height beyond its text: the title above it and the frame's pieces.
constexpr float kItemBoxFrame = 34.0f;

// How far below the pointer's tip a box goes that would otherwise lie under it: clear of the
// pointer's arrow.
constexpr float kBelowPointer = 24.0f;

float ScreenWidth() {
    return SETTINGS != nullptr && SETTINGS->m_ScreenWidth > 0 ? float(SETTINGS->m_ScreenWidth) : 800.0f;
}

// A box placed beside the pointer is kept on the screen; where that brings what it draws (its
// top-left `drawn` part) back under the pointer (a wide tip at the top edge), it goes below the
// pointer's arrow instead.
void KeepBesidePointer(ZURIRURI::CWidget& box, const ORVOGUI::CSize& drawn, float x, float y) {
    if (!box.KeepInsideDisplay()) return;
    const ORVOGUI::CVector2 at = box.GetPosition(true);
    // Only the drawn part counts here. The text tip's root is wider than its frame, and the mouse
    // over that empty strip at the right is no reason to move the box.
    if (!ORVOGUI::CRect(at.x, at.y, at.x + drawn.width, at.y + drawn.height).IsPointInRect({x, y})) return;
    box.SetPosition(at.x, y + kBelowPointer, true);
    // The lowered box may now run past the bottom edge, so it is brought back onto the screen once
    // more.
    box.KeepInsideDisplay();
}

std::u16string Ascii(const std::string& text) {
    return platform::Utf8ToUtf16(text);
}

// The tip of a lobby: "%s - %03d - %s" with the lobby kind's text, number and name.
std::u16string LobbyTip(const CLobbyRecord& lobby) {
    // The kinds' texts follow each other from 1006, so id 2 reads text 1008; a number 7 is written
    // 007.
    return GuiText_Format(u"%s - %03d - %s", {GuiText(int32_t(1006 + lobby.id)), lobby.number, lobby.name});
}

// Modes without a text of their own, 0 and 4 among them, share text 2100.
std::u16string ModeText(uint16_t mode) {
    switch (mode) {
        case 2:
            return GuiText(2101);
        case 3:
            return GuiText(2102);
        case 5:
            return GuiText(2104);
        case 6:
            return GuiText(2112);
        default:
            return mode >= 15 && mode <= 20 ? GuiText(2118) : GuiText(2100);
    }
}

}  // namespace

// m_bShown starts true while no tip is due (m_nDelay is -1), so this first UpdateTextTip sees a
// change and hides the text box. With a false start it would return early and leave the box as the
// layout has it. ClearTip does the same for the item box.
void CTipsPanel::OnCreate() {
    if (GlobalGUI() != nullptr) GlobalGUI()->EnableLayer(CGlobalGUI::LAYER_TIPS, true);
    UpdateTextTip();
    ClearTip();
}

// m_nDelay is -1 with no tip, above 0 while counting and 0 while a tip is due. TipsEnter sets 15,
// so the fifteenth update reaches 0 and shows the tip in that same update. Stale tips are dropped
// before the count, or a tip whose window has just been hidden could still come up.
void CTipsPanel::Update() {
    DropStaleTips();
    if (m_nDelay != 0 && m_nDelay != -1) --m_nDelay;
    UpdateTextTip();
}

// The carrier is checked first because that needs no state view; the comparison of screen and
// overlays is skipped without one.
void CTipsPanel::DropStaleTips() {
    if (m_Carrier.IsValid() && !m_Carrier.IsVisible(false)) TipsLeave();
    const CGuiStateView* view = StateView();
    if (view == nullptr) return;
    // The waits for an answer and the menu's slides come and go over the same screen.
    const uint32_t mask = view->OverlayMask() & ~kPassingBits;
    const int32_t stage = view->CurrentMainStage();
    if (stage == m_nSeenStage && mask == m_nSeenMask) return;
    // The first look only records the screen and overlays, as there is nothing earlier to compare
    // them with.
    const bool first = m_nSeenStage == -1;
    m_nSeenStage = stage;
    m_nSeenMask = mask;
    if (first) return;
    // TipsLeave only cancels the count; the text box itself is hidden by the UpdateTextTip that
    // follows in the same Update. The item box has no count and is hidden at once.
    TipsLeave();
    ClearTip();
}

int32_t CTipsPanel::MainStage() const {
    return StateView() != nullptr ? StateView()->CurrentMainStage() : -1;
}

// A tip already on screen is not touched here. The restarted count makes the next update hide it,
// and the new id's text is built when the count runs out.
void CTipsPanel::TipsEnter(int32_t tip, float x, float y, const ZURIRURI::CWidget& carrier) {
    m_nTip = tip;
    m_nDelay = kDelay;
    m_Mouse = ORVOGUI::CVector2(x, y);
    m_Carrier = carrier;
}

// The tip id is kept, even over a TipsLeave, so moving the mouse after a click starts the same tip
// again.
void CTipsPanel::TipsMove(float x, float y) {
    m_nDelay = kDelay;
    m_Mouse = ORVOGUI::CVector2(x, y);
}

// An empty text with a true result still shows a frame, as for ids 95 to 136; only false keeps the
// box away.
bool CTipsPanel::BuildTipText(int32_t tip, std::u16string& text) const {
    text.clear();
    if (tip == 0) {
        const CAccountChar* own = SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
        const int32_t points = own != nullptr ? own->GetStarPoints() : 0;
        // The integer division gives tenths of a percent of 30000, cut and not rounded: 12345
        // points give 411, shown as 41.1.
        text = GuiText_Format(GuiText(20000), {points, double(points * 1000 / 30000) * 0.1});
    } else if (tip >= 10 && tip <= 15) {
        CRoomRow row;
        // Ids 10 to 15 stand for room rows 0 to 5. A map id missing from the table leaves the name
        // empty but keeps the tip.
        if (StateView() == nullptr || !guiview::RoomRow(*StateView(), tip - 10, row)) return false;
        const std::u16string map = SYSTEMINFO != nullptr && SYSTEMINFO->m_MapInfoTable.count(row.mapId) != 0
                                       ? Ascii(SYSTEMINFO->m_MapInfoTable[row.mapId].Name.c_str())
                                       : std::u16string();
        text = GuiText_Format(u"[%s]\n[%s][%s]", {row.name, map, ModeText(row.mode)});
    } else if (tip >= 40 && tip <= 69) {
        // The id only says that an emotion is meant; which one comes from the chat panel's hovered
        // emotion, whatever the id in the range.
        const int32_t emotion =
            GlobalGUI() != nullptr ? GlobalGUI()->GetChatPanel()->GetHoveredEmotion() : -1;
        if (emotion == -1) return false;
        text = GuiText_Format(u"#%d", {emotion});
    } else if (tip == 81) {
        return false;
    } else if (tip == 82) {
        if (!GuiMatch().IsMatchRunning()) return false;
        // The fallback to 60 also keeps the division below from a zero rate. At 60, 5400 frames
        // left read as 90 seconds.
        const int32_t fps = SETTINGS != nullptr && SETTINGS->GetFps() > 0 ? SETTINGS->GetFps() : 60;
        uint32_t seconds = uint32_t(GuiMatch().GetFramesLeft()) / uint32_t(fps);
        if (seconds > 999) seconds = 999;
        text = GuiText_Format(GuiText(20082), {seconds});
        if (GAMECLIENT != nullptr && GAMECLIENT->m_LockstepMode == 2) text += u".";
    } else if (tip == 89) {
        if (!GuiMatch().IsMatchRunning()) return false;
        text = GuiText_Format(GuiText(20089), {int32_t(GuiMatch().GetLocalFury()) / 10});
    } else if (tip == 90) {
        if (!GuiMatch().IsMatchRunning()) return false;
        const int32_t target = GuiMatch().GetCameraTarget();
        // A following camera reads text 50 whatever its target; the target chooses between 52, 51
        // and 50 only when it is not following.
        const int32_t focus = GuiMatch().IsCameraFollowing() ? 50 : target == 1 ? 52 : target == 2 ? 51 : 50;
        text = GuiText_Format(GuiText(20090), {GuiText(focus)});
    } else if (tip == 91) {
        if (!GuiMatch().IsMatchRunning()) return false;
        const int32_t view = GuiMatch().GetCameraViewMode();
        text = GuiText_Format(GuiText(20091), {GuiText(view == 0 ? 54 : view == 1 ? 55 : 53)});
    } else if (tip >= 95 && tip <= 136) {
        // An empty box.
    } else if (tip == 172 || (tip >= 173 && tip <= 180)) {
        int32_t lobbyId =
            SYSTEMINFO != nullptr ? int32_t(SYSTEMINFO->m_Account.m_OwnPlayer.m_ClientWords[0]) : 0;
        if (tip != 172) {
            // Ids 173 to 180 stand for friend rows 0 to 7, and a group of -1 means there is no
            // lobby to tell of. Id 172 keeps the own player's lobby id read above.
            lobbyId = StateView() != nullptr ? guiview::FriendRowGroup(*StateView(), tip - 173) : -1;
            if (lobbyId == -1) return false;
        }
        CLobbyRecord record;
        if (StateView() == nullptr || !guiview::FindLobby(*StateView(), lobbyId, record)) return false;
        text = LobbyTip(record);
    } else {
        text = GuiText(20000 + tip);
    }
    text = GuiText_Cut(text, kTextUnits);
    return true;
}

void CTipsPanel::UpdateTextTip() {
    // Work is done only when the wanted state changes, which is why the text is built once per
    // showing and not in each frame.
    const bool wanted = m_nDelay == 0;
    if (wanted == m_bShown) return;
    m_bShown = wanted;
    gui::Show("gui_tips_root", wanted);
    if (!wanted) return;
    std::u16string text;
    if (!BuildTipText(m_nTip, text)) {
        // m_bShown stays true although the box is hidden: it holds the wanted state, so a tip
        // without text is not tried again until the count restarts.
        gui::Show("gui_tips_root", false);
        return;
    }
    LayOutTextTip(text);
    gui::Show("gui_tips2_root", false);
}

void CTipsPanel::LayOutTextTip(const std::u16string& text) {
    ZURIRURI::CWidget measure = gui::Widget("gui_chat_input_hide");
    float widest = 0.0f;
    size_t start = 0;
    // Each line is measured alone in the hidden widget. An empty text or a trailing line break
    // gives a line of its own, so the loop runs at least once.
    for (;;) {
        const size_t end = text.find(u'\n', start);
        gui::SetTextW(measure,
                      text.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
        const float extent = measure.GetTextExtent();
        if (extent > widest) widest = extent;
        if (end == std::u16string::npos) break;
        start = end + 1;
    }
    const float w0 = widest + 0.5f;
    // The box and the pieces are placed in pixels of the root as it is when they are placed, and
    // keep their share of it: the root takes its size first, wide enough for the box and the
    // pieces, so that nothing of the box (its scroll bar neither) reaches past it.
    ZURIRURI::CWidget root = gui::Widget("gui_tips_root");
    root.SetPosition(0.0f, 0.0f, true);
    // With w0 = 100.5 the text box needs 6 + 100.5 + 20 = 126.5 pixels and the pieces 112, so the
    // root becomes 127 wide.
    const float width = std::ceil(std::max(kPiece + w0 + 20.0f, 2.0f * kPiece + float(int(w0))));
    root.SetSize(width, root.GetSize(true).height, true);
    ZURIRURI::CMultiLineEditboxWidget box = gui::Widget("gui_tips_text");
    box.SetSize(1.0f, 1.0f, false);
    gui::SetTextW(box, text);
    // The height can be read only once the text is in the box, so the root gets its final height
    // after this, and before the box and pieces are placed in it.
    const float h0 = gui::LinesHeight(box) + 0.5f;
    root.SetSize(width, std::ceil(h0 + 2.0f * kPiece), true);
    box.SetSize(w0 + 20.0f, h0, true);
    box.SetPosition(kPiece, kPiece, true);
    const float w = float(int(w0)), h = float(int(h0));
    const float xs[3] = {0.0f, kPiece, kPiece + w}, ws[3] = {kPiece, w, kPiece};
    const float ys[3] = {0.0f, kPiece, kPiece + h}, hs[3] = {kPiece, h, kPiece};
    // n % 3 is the column and n / 3 the row. With w = 100, piece 6 (n = 5) is in column 2, row 1:
    // 6 wide at x = 106, y = 6.
    for (int n = 0; n < 9; ++n) {
        ZURIRURI::CWidget piece = gui::Widget("gui_tips_bg_" + std::to_string(n + 1));
        piece.SetPosition(xs[n % 3], ys[n / 3], true);
        piece.SetSize(ws[n % 3], hs[n / 3], true);
    }
    // The box goes above and left of the mouse with a gap of 12. With w0 = 100.5, h0 = 20.5 and
    // the mouse at (50, 300), left would be -62.5, so the box starts at x = 50 and stays above at
    // y = 267.5. With no room either way it goes 32 to the right, beside the pointer.
    float left = m_Mouse.x - w0 - 12.0f, top = m_Mouse.y - h0 - 12.0f;
    if (left < 0.0f && top < 0.0f) {
        left = m_Mouse.x + 32.0f;
        top = m_Mouse.y;
    } else if (left < 0.0f) {
        left = m_Mouse.x;
    } else if (top < 0.0f) {
        top = m_Mouse.y;
    }
    root.SetPosition(left, top, true);
    KeepBesidePointer(root, {w + 2.0f * kPiece, h + 2.0f * kPiece}, m_Mouse.x, m_Mouse.y);
    root.SetRenderGroup(1);
}

// ---- The item box ----

void CTipsPanel::ShowTip(CTipRecord record) {
    ZURIRURI::CWidget root = gui::Widget("gui_tips2_root");
    if (!record.show) {
        root.SetVisible(false);
        return;
    }
    root.SetPosition(0.0f, 0.0f, true);
    gui::Widget("gui_tips2_title").SetText(record.title.c_str());
    ZURIRURI::CMultiLineEditboxWidget body = gui::Widget("gui_tips2_text");
    body.SetText(record.text.c_str());
    // All that follows hangs on this height, so the body's text must be set first.
    const float h = gui::LinesHeight(body) + 0.5f;
    body.SetSize(body.GetSize(true).width, h, true);
    root.SetSize(root.GetSize(true).width, std::ceil(h + kItemBoxFrame), true);
    // Pieces 4 to 6 are the stretched middle row, 7 to 9 the bottom row moved below it. With h =
    // 100 the middle is 122 high, the bottom starts at 128 and the root is 134 high.
    for (int n = 4; n <= 9; ++n) {
        ZURIRURI::CWidget piece = gui::Widget("gui_tips2_bg_" + std::to_string(n));
        if (n <= 6)
            piece.SetSize(piece.GetSize(true).width, h + 22.0f, true);
        else
            piece.SetPosition(piece.GetPosition(true).x, h + 28.0f, true);
    }
    const float x = record.x >= ScreenWidth() - kItemBoxWidth ? record.x - kItemBoxWidth : record.x + 34.0f;
    // With h = 100 a mouse at y = 300 puts the box at 164, above it; at y = 100 there is no room
    // above and the box goes to 134.
    const float y = record.y >= h + 36.0f ? record.y - (h + 36.0f) : record.y + 34.0f;
    root.SetPosition(x, y, true);
    KeepBesidePointer(root, root.GetSize(true), record.x, record.y);
    root.SetRenderGroup(1);
    root.SetVisible(true);
    // m_bShown is left alone, so a text tip hidden here does not return by itself; its count has
    // to restart first.
    gui::Show("gui_tips_root", false);
}

void CTipsPanel::PlaceSecondTip(float x, float y) {
    ZURIRURI::CWidget root = gui::Widget("gui_tips2_root");
    if (!root.IsVisible(true)) return;
    // The height is measured again from the text ShowTip left in the body, so a move needs no
    // record.
    const float h = gui::LinesHeight(gui::Widget("gui_tips2_text")) + 0.5f;
    const float left = x >= ScreenWidth() - kItemBoxMoveMargin ? x - kItemBoxWidth : x + 34.0f;
    const float top = y >= h + 36.0f ? y - (h + 36.0f) : y + 34.0f;
    root.SetPosition(left, top, true);
    KeepBesidePointer(root, root.GetSize(true), x, y);
}

void CTipsPanel::ClearTip() {
    // A default record has show false, so ShowTip only hides the box and leaves its old texts in
    // place.
    ShowTip(CTipRecord());
}

CTipsPanel* Tips() {
    return GlobalGUI() != nullptr ? GlobalGUI()->GetTipsPanel() : nullptr;
}

void Tips_Enter(const ORVOGUI::CEventArgs& args) {
    const ORVOGUI::CVector2 mouse = gui::MousePosition(args);
    // The tip id is in the upper bits of the window's user data: 0x00520003 gives 0x52, tip 82.
    const ZURIRURI::CWidget window = gui::EventWindow(args);
    if (CTipsPanel* tips = Tips())
        tips->TipsEnter(int32_t(gui::UserData(window) >> 16), mouse.x, mouse.y, window);
}

void Tips_Move(const ORVOGUI::CEventArgs& args) {
    const ORVOGUI::CVector2 mouse = gui::MousePosition(args);
    if (CTipsPanel* tips = Tips()) tips->TipsMove(mouse.x, mouse.y);
}

// The text box goes away at the panel's next Update, not within this call.
void Tips_Leave() {
    if (CTipsPanel* tips = Tips()) tips->TipsLeave();
}
