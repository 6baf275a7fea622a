#pragma once

// The three command objects of the match network layer, one for each channel that carries a
// match's commands: 0 the control commands, 1 the special-action uses, 2 the item uses. The
// program's start-up makes them after the two match networks, in channel order, and its
// shut-down deletes them in reverse order before the networks. Each names its channel and its
// command kind; the commands themselves travel through the networks' channels.
//
// Main thread only.

#include <cstdint>

inline constexpr uint32_t kMatchCommandChannels = 3;

class CMatchCommandObject {
public:
    // A second object of a channel is not the channel's (ForChannel keeps the first).
    explicit CMatchCommandObject(uint32_t channel);
    virtual ~CMatchCommandObject();
    CMatchCommandObject(const CMatchCommandObject&) = delete;
    CMatchCommandObject& operator=(const CMatchCommandObject&) = delete;

    uint32_t GetChannel() const { return m_Channel; }
    // The room-data type of the channel (26-28).
    uint8_t GetChannelId() const { return uint8_t(26 + m_Channel); }
    // What the channel carries: "Control", "SpecialAction" or "Item".
    const char* GetKindName() const;

    // The object of a channel 0-2; null when none exists or for another channel.
    static CMatchCommandObject* ForChannel(uint32_t channel);

private:
    uint32_t m_Channel;
};

// The start-up's three objects, channels 0 to 2 (those that exist already stay), and the
// shut-down's deletion of what that made, channel 2 first.
void MatchCommandObjects_Create();
void MatchCommandObjects_Destroy();
