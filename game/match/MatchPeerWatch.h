#pragma once

// The watch over the peers' frames in a match: once per frame the frame exchange says which
// peers' frames of the frame are missing; a peer missing for more than 45 frames in a row is
// named in the notice box (text 3710), which goes again once every peer is back. The counters
// live for the whole program.
//
// Owned by its match mode, whose peer count, peer names and notice box it uses. Main thread
// only.

#include <cstdint>

class CMatchMode;

inline constexpr int kPeerDelayLimit = 45;

class CMatchPeerWatch {
public:
    explicit CMatchPeerWatch(CMatchMode& mode) : m_Mode(mode) {}
    CMatchPeerWatch(const CMatchPeerWatch&) = delete;
    CMatchPeerWatch& operator=(const CMatchPeerWatch&) = delete;

    void CheckPeerDelay();
    // The frames a peer has been missing in a row (0 for a peer beyond the six); each game
    // counts from 0.
    static int32_t PeerDelayCounter(int32_t peer);

private:
    CMatchMode& m_Mode;
};
