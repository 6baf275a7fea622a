/*
 * Makes and checks salted password digests. HashPassword draws a salt, derives a key and writes
 * both as hex beside the scheme and the iteration count. Parse is the one reader of that text:
 * IsPasswordHash, PasswordHashIterations and VerifyPassword go through it, so they accept the same
 * strings. Verification derives a key again with the stored salt and iterations and compares it
 * with the stored one.
 */
#include "server/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdio>
#include <vector>

namespace orvoserver {

namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
constexpr size_t kKeySize = 32;
constexpr size_t kSaltSize = 16;

struct Parsed {
    uint32_t iterations = 0;
    std::vector<uint8_t> salt;
    std::vector<uint8_t> key;
};

std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 15]);
    }
    return text;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Two digits make a byte: "a3" gives 10 << 4 | 3 = 163. On an odd length or a character that is no
// hex digit it fails, and out may then hold the bytes read so far.
bool FromHex(std::string_view text, std::vector<uint8_t>& out) {
    if (text.size() % 2) return false;
    out.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = HexValue(text[i]), lo = HexValue(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(uint8_t(hi << 4 | lo));
    }
    return true;
}

bool Parse(std::string_view stored, Parsed& out) {
    std::string_view parts[4];
    for (int i = 0; i < 4; ++i) {
        // The first three parts end at a '$' and the fourth takes the rest, so a further '$' lands
        // in the key part and fails in FromHex.
        const size_t end = i < 3 ? stored.find('$') : stored.size();
        if (end == std::string_view::npos) return false;
        parts[i] = stored.substr(0, end);
        stored.remove_prefix(i < 3 ? end + 1 : end);
    }
    // At most eight digits keep the sum below far from overflow; 99999999 gets through here and
    // fails the range check.
    if (parts[0] != kScheme || parts[1].empty() || parts[1].size() > 8) return false;
    uint64_t iterations = 0;
    for (char c : parts[1]) {
        if (c < '0' || c > '9') return false;
        iterations = iterations * 10 + uint64_t(c - '0');
    }
    if (iterations < 1 || iterations > kMaxHashIterations) return false;
    out.iterations = uint32_t(iterations);
    if (!FromHex(parts[2], out.salt) || out.salt.size() < 8 || out.salt.size() > 64) return false;
    // VerifyPassword compares kKeySize bytes of this key, so a shorter one must not get through.
    return FromHex(parts[3], out.key) && out.key.size() == kKeySize;
}

bool Derive(std::string_view password, const std::vector<uint8_t>& salt, uint32_t iterations, uint8_t* key) {
    return PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), salt.data(), int(salt.size()),
                             int(iterations), EVP_sha256(), int(kKeySize), key) == 1;
}

}  // namespace

std::string HashPassword(std::string_view password, uint32_t iterations) {
    if (iterations < 1 || iterations > kMaxHashIterations) return {};
    std::vector<uint8_t> salt(kSaltSize);
    if (RAND_bytes(salt.data(), int(salt.size())) != 1) return {};
    std::vector<uint8_t> key(kKeySize);
    if (!Derive(password, salt, iterations, key.data())) return {};
    char count[16];
    std::snprintf(count, sizeof count, "%u", iterations);
    std::string stored = std::string(kScheme) + "$" + count + "$" + Hex(salt) + "$" + Hex(key);
    OPENSSL_cleanse(key.data(), key.size());
    return stored;
}

bool IsPasswordHash(std::string_view stored) {
    Parsed parsed;
    return Parse(stored, parsed);
}

// 0 can stand for a malformed form because Parse refuses 0 iterations.
uint32_t PasswordHashIterations(std::string_view stored) {
    Parsed parsed;
    return Parse(stored, parsed) ? parsed.iterations : 0;
}

bool VerifyPassword(std::string_view stored, std::string_view password) {
    Parsed parsed;
    if (!Parse(stored, parsed)) return false;
    uint8_t key[kKeySize];
    if (!Derive(password, parsed.salt, parsed.iterations, key)) return false;
    const bool same = CRYPTO_memcmp(key, parsed.key.data(), kKeySize) == 0;
    OPENSSL_cleanse(key, sizeof key);
    return same;
}

}  // namespace orvoserver
