#pragma once

// What the chat and the tips read of the account: the selected character's club, its club
// rank's rights, and the current lobby record (lobby id first, then the channel number whose
// low 16 bits go with channel lines and yells), which the lobby fills when it is entered.

#include <cstdint>

#include "data/BlockField.h"
#include "data/SystemInfo.h"

namespace gui {

// The club rank's field in the character block, after the club number.
inline constexpr size_t kClubRankOffset = 1060;
// The event lobby.
inline constexpr uint32_t kEventLobby = 6;

inline const CAccountChar* OwnCharacter() {
    return SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
}

// -1 without a club (or a character).
inline int32_t OwnClubId() {
    const CAccountChar* own = OwnCharacter();
    return own != nullptr ? own->GetClubNumber() : -1;
}

// The rights of the selected character's club rank (0 without a club).
inline uint32_t OwnClubRankFlags() {
    const CAccountChar* own = OwnCharacter();
    if (own == nullptr || own->GetClubNumber() == -1) return 0;
    const auto duty = SYSTEMINFO->m_GuildDutyTable.find(Block_ReadI32(own->m_Data, kClubRankOffset));
    return duty != SYSTEMINFO->m_GuildDutyTable.end() ? uint32_t(duty->second) : 0;
}

inline uint32_t CurrentLobbyId() {
    return SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.m_OwnPlayer.m_ClientWords[0] : 0;
}

inline uint32_t CurrentChannelNumber() {
    return SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.m_OwnPlayer.m_ClientWords[1] : 0;
}

}  // namespace gui
