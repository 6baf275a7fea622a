#include "Math/OrvoRandom.h"

namespace {

unsigned int s_nRandState = 1u;

}  // namespace

void OrvoSRand(unsigned int seed) {
    s_nRandState = seed;
}

int OrvoRand() {
    s_nRandState = s_nRandState * 214013u + 2531011u;
    return static_cast<int>((s_nRandState >> 16) & 0x7FFFu);
}

int OrvoRandom::Next() {
    // 32-bit two's-complement wrap-around, done unsigned.
    m_nSeed = static_cast<int>(static_cast<unsigned int>(m_nSeed) * 69069u + 1u);
    return m_nSeed & 0x7FFF;
}

int OrvoRandom::RandomInt() {
    return Next();
}

int OrvoRandom::RandomInt(int max) {
    if (max == 0) {
        return 0;
    }
    // The remainder takes the sign of the non-negative draw, so a negative max works too.
    return Next() % max;
}

float OrvoRandom::RandomFloat() {
    return static_cast<float>(Next()) * (1.0f / 32768.0f);
}

float OrvoRandom::CRandomFloat() {
    return (static_cast<float>(Next()) / 32768.0f - 0.5f) * 2.0f;
}
