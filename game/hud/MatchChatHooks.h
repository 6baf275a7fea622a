#pragma once

// The chat layer as a running match uses it (CMatchGuiHooks): whether its input line is open,
// which keeps the number keys typed into it from sending short messages, and the short message
// of a number key, sent to the chat as a line of kind 11 to the human players of both teams
// (team 0 into recipients 0, 2, 4, team 1 into 1, 3, 5). The builder gives every mode it builds
// one of these for its time; without a chat layer, or without another player to hear it, nothing
// is sent.

#include <cstdint>
#include <string>

#include "match/MatchPanel.h"

class CMatchMode;

class CMatchChatHooks final : public CMatchGuiHooks {
public:
    explicit CMatchChatHooks(const CMatchMode& mode) : m_Mode(mode) {}

    bool IsChatInputOpen() const override;
    void SendQuickMessage(const std::u16string& text) override;

    // The recipients of a match line by the mode's set-up; false when there are none.
    bool FillRecipients(uint32_t ids[6]) const;

private:
    const CMatchMode& m_Mode;
};
