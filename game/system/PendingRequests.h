#pragma once

// The bits of the game client's pending item requests (CGameClient::m_PendingRequests), one per
// kind of request: a screen sets its bit when it sends the request and the answer clears it.

#include <cstdint>

enum EPendingRequest : uint32_t {
    PENDING_BUY = 0x1,
    PENDING_SELL = 0x2,
    PENDING_DROP = 0x4,
    PENDING_EQUIP = 0x8,
    PENDING_UNLOAD = 0x10,
    PENDING_OPEN = 0x20,
    PENDING_MOVE = 0x40,
    PENDING_SEPARATE = 0x80,
    PENDING_STACK = 0x100,
    PENDING_FIX = 0x200,
    PENDING_USE = 0x400,
    PENDING_USE_TO_CHAR = 0x800,
    PENDING_SET_SEPARATE = 0x1000,
    PENDING_SET_COMBINE = 0x2000,
};
