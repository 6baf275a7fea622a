#pragma once

// A small seeded generator whose whole state is its seed, independent of the C library's: two
// generators with the same seed give the same sequence.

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
