#pragma once

// Keys or buttons as the message pump's events give them and as a polled device reads them.
//
// A device reads a sequence, not a snapshot: each read takes, per code, the oldest change that
// no read has taken yet. So a press and a release that both fall between two reads (a quick
// click, a tapped key, the events of a busy frame) are seen down by one read and up by the next,
// and input that changes at most once between reads reads as a snapshot would. A code keeps at
// most kMaxPending changes: a longer burst loses its oldest press-release pairs, never its final
// state.
//
// Every change carries the event sequence number it was given, so that text typed after a click
// can wait until the click has been read, and a key pressed after that text until the text has
// been posted (MessagePump). Codes that no device reads (none acquired) hold nothing back.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {

template <size_t N>
class PolledCodes {
public:
    static constexpr uint8_t kMaxPending = 6;
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    PolledCodes() { Reset(); }
    void Reset() {
        std::memset(m_read, 0, sizeof(m_read));
        std::memset(m_pending, 0, sizeof(m_pending));
        std::memset(m_sequence, 0, sizeof(m_sequence));
    }
    // The state as the events last gave it.
    bool IsDown(size_t code) const { return code < N && (m_read[code] != 0) != ((m_pending[code] & 1) != 0); }
    // An event numbered `sequence`: the code went down or up. A repeated state (a key's repeat)
    // changes nothing.
    void Set(size_t code, bool down, uint32_t sequence) {
        if (code >= N || IsDown(code) == down) return;
        uint32_t* changes = m_sequence[code];
        if (m_pending[code] == kMaxPending) {
            std::memmove(changes, changes + 2, sizeof(uint32_t) * (kMaxPending - 2));
            m_pending[code] -= 2;
        }
        changes[m_pending[code]++] = sequence;
    }
    // The state held now, with nothing left to read (what is held when a window is activated).
    void Assign(size_t code, bool down) {
        if (code >= N) return;
        m_read[code] = down ? 0x80 : 0;
        m_pending[code] = 0;
    }
    // A device's read: per code 0x80 while down, one change further than the last read. Changes
    // numbered from `before` on stay for a later read (they came after text not yet posted).
    void Read(uint8_t* out, uint32_t before = kNone) {
        for (size_t code = 0; code < N; ++code) {
            if (m_pending[code] != 0 && m_sequence[code][0] < before) {
                m_read[code] ^= 0x80;
                std::memmove(m_sequence[code], m_sequence[code] + 1, sizeof(uint32_t) * (kMaxPending - 1));
                --m_pending[code];
            }
            out[code] = m_read[code];
        }
    }
    // Whether a device reads the codes (it is acquired).
    void SetRead(bool read) { m_bRead = read; }
    // Whether taking `down` as the code's state now (Assign) loses a change that no read has
    // taken: more than one waits, or the one that waits does not leave the code `down` (a press
    // read, its release waiting and the button up now: the next read sees the release all the
    // same).
    bool Loses(size_t code, bool down) const {
        if (code >= N || m_pending[code] == 0) return false;
        return m_pending[code] > 1 || (m_read[code] != 0) == down;
    }
    // The sequence number of the oldest change no read has taken; kNone when every change has
    // been read or no device reads.
    uint32_t OldestUnread() const {
        if (!m_bRead) return kNone;
        uint32_t oldest = kNone;
        for (size_t code = 0; code < N; ++code)
            if (m_pending[code] != 0 && m_sequence[code][0] < oldest) oldest = m_sequence[code][0];
        return oldest;
    }

private:
    uint8_t m_read[N];                    // what the last read reported
    uint8_t m_pending[N];                 // changes since then, alternating from that state
    uint32_t m_sequence[N][kMaxPending];  // their event numbers, oldest first
    bool m_bRead = false;
};

}  // namespace platform
