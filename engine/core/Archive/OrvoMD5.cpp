/*
 * Computes the MD5 digest of data handed over in pieces of any size. MD5Init sets the starting
 * state, MD5Update hashes full 64-byte blocks and keeps the remainder in the context, and MD5Final
 * pads, adds the bit count and writes the 16 bytes. Where the input is cut does not change the
 * digest. MD5Digest runs the three in that order for data held in one piece.
 */
#include "Archive/OrvoMD5.h"

#include <cstring>

#include "platform/ByteOrder.h"

namespace {

// One constant per step, in step order: each of Transform's four rounds reads its own run of 16,
// so the order must not change.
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

// n must lie between 1 and 31, since a shift by 32 is undefined; the steps use 4 to 23.
inline uint32_t RotateLeft(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

// A bitwise choice without a branch: where a bit of x is 1 the result takes y, otherwise z. G
// chooses in the same way between x and y by the bits of z.
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) {
    return z ^ (x & (y ^ z));
}
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) {
    return y ^ (z & (x ^ y));
}
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) {
    return x ^ y ^ z;
}
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) {
    return y ^ (x | ~z);
}

// One step of a round: a = b + ((a + f(b, c, d) + x + t) <<< s).
#define ORVO_MD5_STEP(f, a, b, c, d, x, t, s) \
    a += f(b, c, d) + (x) + (t);              \
    a = RotateLeft(a, s) + b;

void Transform(uint32_t state[4], const uint8_t block[64]) {
    uint32_t x[16];
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // MD5 reads its words in little-endian order, so on such a machine a plain copy is enough, and
    // it puts no alignment demand on the block.
    std::memcpy(x, block, 64);
#else
    for (int i = 0; i < 16; ++i) x[i] = platform::LoadU32LE(block + 4 * i);
#endif
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    const uint32_t* t = kSine;
    // Each step changes only its first argument. Rotating the argument names replaces moving the
    // four values, and after four steps they are back in their first order.
    for (int i = 0; i < 16; i += 4) {
        ORVO_MD5_STEP(F, a, b, c, d, x[i], t[i], 7)
        ORVO_MD5_STEP(F, d, a, b, c, x[i + 1], t[i + 1], 12)
        ORVO_MD5_STEP(F, c, d, a, b, x[i + 2], t[i + 2], 17)
        ORVO_MD5_STEP(F, b, c, d, a, x[i + 3], t[i + 3], 22)
    }
    // The mask wraps the word index within the block: i = 0 reads words 1, 6, 11, 0 and i = 4
    // reads 5, 10, 15, 4. Each round visits all 16 words once.
    for (int i = 0; i < 16; i += 4) {
        ORVO_MD5_STEP(G, a, b, c, d, x[(5 * i + 1) & 15], t[16 + i], 5)
        ORVO_MD5_STEP(G, d, a, b, c, x[(5 * i + 6) & 15], t[17 + i], 9)
        ORVO_MD5_STEP(G, c, d, a, b, x[(5 * i + 11) & 15], t[18 + i], 14)
        ORVO_MD5_STEP(G, b, c, d, a, x[(5 * i) & 15], t[19 + i], 20)
    }
    for (int i = 0; i < 16; i += 4) {
        ORVO_MD5_STEP(H, a, b, c, d, x[(3 * i + 5) & 15], t[32 + i], 4)
        ORVO_MD5_STEP(H, d, a, b, c, x[(3 * i + 8) & 15], t[33 + i], 11)
        ORVO_MD5_STEP(H, c, d, a, b, x[(3 * i + 11) & 15], t[34 + i], 16)
        ORVO_MD5_STEP(H, b, c, d, a, x[(3 * i + 14) & 15], t[35 + i], 23)
    }
    for (int i = 0; i < 16; i += 4) {
        ORVO_MD5_STEP(I, a, b, c, d, x[(7 * i) & 15], t[48 + i], 6)
        ORVO_MD5_STEP(I, d, a, b, c, x[(7 * i + 7) & 15], t[49 + i], 10)
        ORVO_MD5_STEP(I, c, d, a, b, x[(7 * i + 14) & 15], t[50 + i], 15)
        ORVO_MD5_STEP(I, b, c, d, a, x[(7 * i + 21) & 15], t[51 + i], 21)
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

#undef ORVO_MD5_STEP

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
    // Taken before the count grows: the bytes already buffered follow from the old total. After
    // 100 bytes the count is 800 bits, and 100 & 63 = 36 are waiting.
    unsigned int used = (context->count[0] >> 3) & 63;
    const uint32_t bits = uint32_t(length) << 3;
    context->count[0] += bits;
    // A sum smaller than what was added has wrapped, so a carry goes to the high word. The next
    // line adds the three bits that the shift by 3 pushed out.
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
    while (length >= 64) {
        Transform(context->state, input);
        input += 64;
        length -= 64;
    }
    if (length != 0) std::memcpy(context->buffer, input, length);
}

void MD5Final(OrvoMD5Context* context, uint8_t digest[16]) {
    uint8_t bits[8];
    // The count is saved before padding, because MD5Update would add the padding to it.
    platform::StoreU32LE(bits, context->count[0]);
    platform::StoreU32LE(bits + 4, context->count[1]);
    static const uint8_t kPadding[64] = {0x80};
    const unsigned int used = (context->count[0] >> 3) & 63;
    // Padding stops 8 bytes short of a block end, leaving room for the bit count: 36 used bytes
    // get 20, while 60 are too many for this block and get 60 more, reaching into the next. It
    // ranges from 1 to 64 bytes.
    const unsigned int padLength = used < 56 ? 56 - used : 120 - used;
    MD5Update(context, kPadding, padLength);
    MD5Update(context, bits, 8);
    for (int i = 0; i < 4; ++i) platform::StoreU32LE(digest + 4 * i, context->state[i]);
    // Wipes the state as well, so the context needs MD5Init before it is used again.
    std::memset(context, 0, sizeof(*context));
}

void MD5Digest(const void* bytes, unsigned int length, uint8_t digest[16]) {
    OrvoMD5Context context;
    MD5Init(&context);
    MD5Update(&context, bytes, length);
    MD5Final(&context, digest);
}
