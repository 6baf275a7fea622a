#pragma once

// A small seeded generator whose whole state is its seed, independent of the C library's: two
// generators with the same seed give the same sequence.
//
// Beside it, the process-wide generator in the manner of the C run
// time's rand(): values 0 to 32767 from a 32-bit state (state = state x 214013 + 2531011, the
// value is bits 16 to 30), seeded 1 until the game seeds it. The particle system draws from it
// and the game seeds and draws from it, so the same seed replays the same effects on every
// peer. Main thread only.

#include "Common/OrvoExport.h"

class ORVO_EXPORT OrvoRandom {
public:
    static constexpr int MAX_RAND = 32767;

    explicit OrvoRandom(int seed = 0) : m_nSeed(seed) {}

    void SetSeed(int seed) { m_nSeed = seed; }
    int GetSeed() const { return m_nSeed; }

    // In [0, MAX_RAND].
    int RandomInt();
    // In [0, |max|); 0 for max 0, without advancing.
    int RandomInt(int max);
    // In [0, 1).
    float RandomFloat();
    // In [-1, 1).
    float CRandomFloat();

private:
    int Next();

    int m_nSeed;
};

// The process-wide generator (see above).
ORVO_EXPORT void OrvoSRand(unsigned int seed);
// In [0, 32767].
ORVO_EXPORT int OrvoRand();
