/*
 * Computes MD5 digests of data fed in pieces of any length. Updating counts the input bits,
 * gathers partial blocks in the context's buffer and transforms each full 64-byte block into the
 * state; finishing pads the tail, appends the bit count and writes the state out as 16 bytes. All
 * progress lives in the context, so the calls must come in the order init, updates, final, which
 * the one-call form does on a local context.
 */
#include "pack/OrvoMD5.h"

#include <cstring>

#include "platform/ByteOrder.h"

namespace {

// One constant per step, indexed 0 to 63 across the four rounds of 16.
const uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// n must be 1 to 31, since a shift by 32 is undefined; the steps here use 4 to 23.
inline uint32_t RotateLeft(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

// One step of a round: a = b + ((a + f(b, c, d) + x + t) <<< s). The message word and the
// constant are added first, as they do not wait for b, c and d, and the round function's value
// last, so that each step's chain through the registers is as short as it can be. G's two
// halves have no bit in common, so they are added one after the other instead of being or-ed.
#define ORVO_MD5_STEP_F(a, b, c, d, k, s, i) \
    a += x[k] + kSine[i];                    \
    a += d ^ (b & (c ^ d));                  \
    a = RotateLeft(a, s) + b;
// Each bit of d picks the bit of b where it is 1 and of c where it is 0.
#define ORVO_MD5_STEP_G(a, b, c, d, k, s, i) \
    a += x[k] + kSine[i];                    \
    a += ~d & c;                             \
    a += d & b;                              \
    a = RotateLeft(a, s) + b;
#define ORVO_MD5_STEP_H(a, b, c, d, k, s, i) \
    a += x[k] + kSine[i];                    \
    a += b ^ c ^ d;                          \
    a = RotateLeft(a, s) + b;
#define ORVO_MD5_STEP_I(a, b, c, d, k, s, i) \
    a += x[k] + kSine[i];                    \
    a += c ^ (b | ~d);                       \
    a = RotateLeft(a, s) + b;

void Transform(uint32_t state[4], const uint8_t block[64]) {
    uint32_t x[16];
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // The copy also lets the block start at any address, as MD5Update passes the caller's bytes
    // directly.
    std::memcpy(x, block, 64);
#else
    for (int i = 0; i < 16; ++i) x[i] = platform::LoadU32LE(block + 4 * i);
#endif
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    // Unrolled whole, every word index and constant is known where it is used.
#pragma GCC unroll 4
    for (int i = 0; i < 16; i += 4) {
        // The registers change roles through the argument order instead of moving values, so after
        // four steps each is back in its place.
        ORVO_MD5_STEP_F(a, b, c, d, i, 7, i)
        ORVO_MD5_STEP_F(d, a, b, c, i + 1, 12, i + 1)
        ORVO_MD5_STEP_F(c, d, a, b, i + 2, 17, i + 2)
        ORVO_MD5_STEP_F(b, c, d, a, i + 3, 22, i + 3)
    }
#pragma GCC unroll 4
    for (int i = 0; i < 16; i += 4) {
        // The mask wraps the word index: i = 4 takes words 5, 10, 15 and 4.
        ORVO_MD5_STEP_G(a, b, c, d, (5 * i + 1) & 15, 5, 16 + i)
        ORVO_MD5_STEP_G(d, a, b, c, (5 * i + 6) & 15, 9, 17 + i)
        ORVO_MD5_STEP_G(c, d, a, b, (5 * i + 11) & 15, 14, 18 + i)
        ORVO_MD5_STEP_G(b, c, d, a, (5 * i) & 15, 20, 19 + i)
    }
#pragma GCC unroll 4
    for (int i = 0; i < 16; i += 4) {
        // Here i = 4 takes words 1, 4, 7 and 10.
        ORVO_MD5_STEP_H(a, b, c, d, (3 * i + 5) & 15, 4, 32 + i)
        ORVO_MD5_STEP_H(d, a, b, c, (3 * i + 8) & 15, 11, 33 + i)
        ORVO_MD5_STEP_H(c, d, a, b, (3 * i + 11) & 15, 16, 34 + i)
        ORVO_MD5_STEP_H(b, c, d, a, (3 * i + 14) & 15, 23, 35 + i)
    }
#pragma GCC unroll 4
    for (int i = 0; i < 16; i += 4) {
        // Here i = 4 takes words 12, 3, 10 and 1.
        ORVO_MD5_STEP_I(a, b, c, d, (7 * i) & 15, 6, 48 + i)
        ORVO_MD5_STEP_I(d, a, b, c, (7 * i + 7) & 15, 10, 49 + i)
        ORVO_MD5_STEP_I(c, d, a, b, (7 * i + 14) & 15, 15, 50 + i)
        ORVO_MD5_STEP_I(b, c, d, a, (7 * i + 21) & 15, 21, 51 + i)
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

#undef ORVO_MD5_STEP_F
#undef ORVO_MD5_STEP_G
#undef ORVO_MD5_STEP_H
#undef ORVO_MD5_STEP_I

}  // namespace

void MD5Init(OrvoMD5Context* context) {
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
    context->count[0] = 0;
    context->count[1] = 0;
    std::memset(context->buffer, 0, sizeof(context->buffer));
}

void MD5Update(OrvoMD5Context* context, const void* bytes, unsigned int length) {
    const uint8_t* input = static_cast<const uint8_t*>(bytes);
    // Bytes waiting in the buffer: after 100 bytes the count is 800 bits, so 36 are waiting.
    unsigned int used = (context->count[0] >> 3) & 63;
    const uint32_t bits = uint32_t(length) << 3;
    context->count[0] += bits;
    // A sum smaller than what was added has wrapped, so one is carried. The next line adds the
    // three length bits that the shift by 3 lost: a length of 0x20000000 gives 0 low bits and 1 in
    // the high word.
    if (context->count[0] < bits) ++context->count[1];
    context->count[1] += uint32_t(length) >> 29;

    if (used != 0) {
        const unsigned int room = 64 - used;
        if (length < room) {
            std::memcpy(context->buffer + used, input, length);
            return;
        }
        std::memcpy(context->buffer + used, input, room);
        Transform(context->state, context->buffer);
        input += room;
        length -= room;
    }
    // Whole blocks are read straight from the input; only a tail under 64 bytes is buffered.
    while (length >= 64) {
        Transform(context->state, input);
        input += 64;
        length -= 64;
    }
    if (length != 0) std::memcpy(context->buffer, input, length);
}

void MD5Final(OrvoMD5Context* context, uint8_t digest[16]) {
    uint8_t bits[8];
    // The bit count is saved before padding, because the MD5Update calls below add the padding to
    // it.
    platform::StoreU32LE(bits, context->count[0]);
    platform::StoreU32LE(bits + 4, context->count[1]);
    static const uint8_t kPadding[64] = {0x80};
    const unsigned int used = (context->count[0] >> 3) & 63;
    // Padding is 1 to 64 bytes and leaves 8 free for the count. With 10 bytes waiting it is 46,
    // ending at 56; with 60 waiting it is 60, ending at 120 and so taking a second block.
    const unsigned int padLength = used < 56 ? 56 - used : 120 - used;
    MD5Update(context, kPadding, padLength);
    MD5Update(context, bits, 8);
    for (int i = 0; i < 4; ++i) platform::StoreU32LE(digest + 4 * i, context->state[i]);
    // The wiped context holds no valid start state, so it needs MD5Init before it is used again.
    std::memset(context, 0, sizeof(*context));
}

void MD5Digest(const void* bytes, unsigned int length, uint8_t digest[16]) {
    OrvoMD5Context context;
    MD5Init(&context);
    MD5Update(&context, bytes, length);
    MD5Final(&context, digest);
}
