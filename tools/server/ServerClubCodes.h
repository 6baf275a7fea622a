#pragma once

// What the server's two club parts (ServerClubs.cpp and ServerClubOwn.cpp) share: the error
// codes both answer club requests with, whose texts the client shows, and the time as the
// clubs' records keep it.

#include <cstdint>
#include <ctime>

namespace orvoserver {
namespace clubcodes {

inline constexpr uint32_t kErrorNoClub = 1;          // "This club is not exist."
inline constexpr uint32_t kErrorInClub = 5;          // "This player is a formal member of another club."
inline constexpr uint32_t kErrorFull = 11;           // "The player number already reaches the maximum ..."
inline constexpr uint32_t kErrorNoCharacter = 13;    // "This character is not existing."
inline constexpr uint32_t kErrorNoApplication = 14;  // "The application is not existing."
inline constexpr uint32_t kErrorNoRight = 20;  // "Your current class doesn't have the right to do this."

// Now as an OLE automation date: days since 30 December 1899.
inline double OleNow() {
    return double(std::time(nullptr)) / 86400.0 + 25569.0;
}

}  // namespace clubcodes
}  // namespace orvoserver
