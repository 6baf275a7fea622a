/*
 * Checks MD5 in two ways: one-call digests against known answers, then the Init, Update, Final
 * sequence against the one-call result for the same bytes. Digests are compared as lowercase hex
 * text, so a failure prints readably.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "pack/OrvoMD5.h"

namespace {

std::string Hex(const uint8_t digest[16]) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        // High four bits first: the byte 0xd4 becomes "d4".
        text += kDigits[digest[i] >> 4];
        text += kDigits[digest[i] & 15];
    }
    return text;
}

std::string DigestOf(const std::string& text) {
    uint8_t digest[16];
    MD5Digest(text.data(), unsigned(text.size()), digest);
    return Hex(digest);
}

TEST(OrvoMD5Test, MatchesTheReferenceSuite) {
    struct Case {
        const char* input;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) EXPECT_EQ(DigestOf(c.input), c.digest) << '"' << c.input << '"';
}

TEST(OrvoMD5Test, PiecesOfAnySizeGiveTheSameDigest) {
    std::string data;
    // The cast wraps the values, and the pattern repeats only after 256 bytes, so four
    // neighbouring 64-byte blocks all differ and a swapped one would show.
    for (int i = 0; i < 1000; ++i) data += char(i * 31 + 7);
    const std::string whole = DigestOf(data);
    // Sizes around the 64-byte block: 64 fills it exactly, 63 and 65 shift the fill by one at each
    // call, and 999 leaves a last piece of 1 byte.
    for (unsigned piece : {1u, 3u, 55u, 56u, 63u, 64u, 65u, 127u, 999u}) {
        OrvoMD5Context context;
        MD5Init(&context);
        for (size_t at = 0; at < data.size(); at += piece) {
            MD5Update(&context, data.data() + at, unsigned(std::min<size_t>(piece, data.size() - at)));
        }
        uint8_t digest[16];
        MD5Final(&context, digest);
        EXPECT_EQ(Hex(digest), whole) << "piece " << piece;
    }
}

}  // namespace
