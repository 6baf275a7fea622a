#include <gtest/gtest.h>

#include "server/PasswordHash.h"

namespace {

using orvoserver::HashPassword;
using orvoserver::IsPasswordHash;
using orvoserver::VerifyPassword;

TEST(PasswordHash, KnownDigestAndRoundTrip) {
    // PBKDF2-HMAC-SHA-256 of a published test vector (4096 iterations, the first 32 bytes).
    const std::string salt = "73616c7453414c5473616c7453414c5473616c7453414c5473616c7453414c5473616c74";
    const std::string stored =
        "pbkdf2-sha256$4096$" + salt + "$348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1";
    EXPECT_TRUE(VerifyPassword(stored, "passwordPASSWORDpassword"));
    EXPECT_FALSE(VerifyPassword(stored, "passwordPASSWORDpassworD"));

    const std::string a = HashPassword("orvo", 1000), b = HashPassword("orvo", 1000);
    EXPECT_TRUE(IsPasswordHash(a));
    EXPECT_NE(a, b);  // a fresh salt each time
    EXPECT_TRUE(VerifyPassword(a, "orvo"));
    EXPECT_FALSE(VerifyPassword(a, "Orvo"));
    EXPECT_FALSE(VerifyPassword(a, ""));
    EXPECT_EQ(a.find("orvo"), std::string::npos);  // the password is nowhere in its stored form
    EXPECT_TRUE(HashPassword("x", 0).empty());
    EXPECT_TRUE(HashPassword("x", orvoserver::kMaxHashIterations + 1).empty());
    EXPECT_EQ(orvoserver::PasswordHashIterations(a), 1000u);
    EXPECT_EQ(orvoserver::PasswordHashIterations("orvo"), 0u);
}

TEST(PasswordHash, MalformedStoredFormsNeverMatch) {
    const std::string key = "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1";
    const std::string salt = "0011223344556677";
    for (const std::string& stored : {
             std::string("orvo"),  // a password in clear
             std::string(""),
             "pbkdf2-sha1$1000$" + salt + "$" + key,        // another scheme
             "pbkdf2-sha256$0$" + salt + "$" + key,         // no iterations
             "pbkdf2-sha256$99999999$" + salt + "$" + key,  // too many
             "pbkdf2-sha256$10000000$" + salt + "$" + key,  // more than a log-on may cost
             "pbkdf2-sha256$1000001$" + salt + "$" + key,
             "pbkdf2-sha256$-5$" + salt + "$" + key,
             "pbkdf2-sha256$1000$00112233$" + key,                // salt too short
             "pbkdf2-sha256$1000$0011223344556g77$" + key,        // not hexadecimal
             "pbkdf2-sha256$1000$" + salt + "$" + key.substr(2),  // key too short
             "pbkdf2-sha256$1000$" + salt + "$" + key + "$",      // a fifth part
             "pbkdf2-sha256$1000$" + salt,
         }) {
        SCOPED_TRACE(stored);
        EXPECT_FALSE(IsPasswordHash(stored));
        EXPECT_FALSE(VerifyPassword(stored, "orvo"));
    }
}

}  // namespace
