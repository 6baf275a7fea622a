#pragma once

// The global layers as a running match uses them (CMatchGuiHooks), and the match's keys.
//
// The chat layer: whether its input line is open (which keeps the keys typed into it from
// steering the player and from sending short messages), its key hook before the panels', and
// Return or the pad's Enter, which opens the line when the layer takes no key itself (not in a
// lobby whose channels take no typing, nor once the match has ended: the whistle puts the line
// away); the short message of a number key goes to the chat as a line of kind 11 to the human
// players of both teams (team 0 into recipients 0, 2, 4, team 1 into 1, 3, 5). Without a chat
// layer, or without a human player to hear it, nothing is sent. A short message the chat's
// cooldown holds back (a line was just sent) waits for its end and then goes, the latest of
// those keyed meanwhile; the match's end drops it.
//
// CMatchKeyRouter is the kernel's key handler while a match's GUI is built: its key-downs go to
// the mode's panels, its key-ups to the layers and then the panels (CMatchPanels). The builder
// gives every mode it builds one of each for its time.

#include <cstdint>
#include <string>

#include "kernel/handler.h"
#include "match/MatchPanel.h"

class CMatchMode;
class CMatchPanels;

class CMatchChatHooks final : public CMatchGuiHooks {
public:
    static constexpr uint8_t kKeyReturn = 28;
    static constexpr uint8_t kKeyPadEnter = 156;

    explicit CMatchChatHooks(const CMatchMode& mode) : m_Mode(mode) {}

    bool IsChatInputOpen() const override;
    bool IsLayerEnabled(int32_t layer) const override;
    bool OfferKeyUp(int32_t layer, ORVO_UEvent* event) override;
    bool OpenChatLine(ORVO_UEvent* event) override;
    void TipsLeave() override;
    void SendQuickMessage(const std::u16string& text) override;
    // Each frame of the match: the held-back short message, once the cooldown allows.
    void Step();
    // The match is over: a held-back short message is dropped.
    void DropQuickMessage() { m_strHeldBack.clear(); }

    // The recipients of a match line by the mode's set-up; false when there are none.
    bool FillRecipients(uint32_t ids[6]) const;

private:
    // False when the cooldown held it back.
    bool Send(const std::u16string& text);

    const CMatchMode& m_Mode;
    std::u16string m_strHeldBack;
    // The key last offered to the chat layer found its line closed.
    bool m_bLineWasClosed = false;
};

// The human players of a match's set-up by character: team 0 into 0, 2, 4, team 1 into 1, 3, 5;
// false when there are none.
bool MatchChat_FillRecipients(const CMatchMode& mode, uint32_t ids[6]);

class CMatchKeyRouter final : public ORVO_COnBasicEvent {
public:
    explicit CMatchKeyRouter(CMatchPanels& panels) : ORVO_COnBasicEvent(0, "MatchKeys"), m_Panels(panels) {}
    ~CMatchKeyRouter() override;
    CMatchKeyRouter(const CMatchKeyRouter&) = delete;
    CMatchKeyRouter& operator=(const CMatchKeyRouter&) = delete;

    unsigned OnKeyboardKeyDown(ORVO_UEvent* event) override;
    unsigned OnKeyboardKeyUp(ORVO_UEvent* event) override;

private:
    CMatchPanels& m_Panels;
};
