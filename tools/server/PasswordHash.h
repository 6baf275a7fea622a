#pragma once

// Account passwords as the data folder stores them: never in clear, but as a salted, slow
// digest (PBKDF2 with HMAC-SHA-256):
//
//     pbkdf2-sha256$<iterations>$<salt, hex>$<derived key, hex>
//
// `orvo_server --hash-password` prints the stored form of a password read from standard input.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvoserver {

inline constexpr uint32_t kDefaultHashIterations = 100000;
// The most iterations a stored form may ask for: each log-on derives a key with them, so a data
// file cannot make one log-on cost seconds of work.
inline constexpr uint32_t kMaxHashIterations = 1000000;

// The stored form of a password, with a fresh random salt; empty when no random bytes could be
// had.
std::string HashPassword(std::string_view password, uint32_t iterations = kDefaultHashIterations);

// True when `stored` is a well-formed stored form (iterations 1 to kMaxHashIterations, salt of
// 8 to 64 bytes, key of 32 bytes).
bool IsPasswordHash(std::string_view stored);
// The iterations of a well-formed stored form; 0 for a malformed one.
uint32_t PasswordHashIterations(std::string_view stored);

// True when the password matches the stored form; false for a malformed stored form. The
// comparison takes the same time wherever the keys differ.
bool VerifyPassword(std::string_view stored, std::string_view password);

}  // namespace orvoserver
