#pragma once

// The rules of clubs that the local server enforces and the demo data hands the client as its
// club tables (rights of each class, the levels, the attribute prices), written once so that the
// two sides cannot disagree.

#include <cstdint>

namespace orvoclub {

// Classes of a member.
inline constexpr uint16_t kClassNormal = 0;
inline constexpr uint16_t kClassPrison = 1;
inline constexpr uint16_t kClassFirstString = 2;
inline constexpr uint16_t kClassOfficer = 3;
inline constexpr uint16_t kClassLeader = 4;
inline constexpr int kClassCount = 5;

// Rights, one bit each.
inline constexpr uint32_t kRightPermit = 1u << 0;
inline constexpr uint32_t kRightKick = 1u << 1;
inline constexpr uint32_t kRightInvite = 1u << 2;
inline constexpr uint32_t kRightLeave = 1u << 3;
inline constexpr uint32_t kRightNewLeader = 1u << 4;
inline constexpr uint32_t kRightClass = 1u << 5;
inline constexpr uint32_t kRightDisband = 1u << 6;
inline constexpr uint32_t kRightWriteNote = 1u << 7;
inline constexpr uint32_t kRightDeleteNote = 1u << 8;
inline constexpr uint32_t kRightPlacard = 1u << 9;
inline constexpr uint32_t kRightDeletePlacard = 1u << 10;
inline constexpr uint32_t kRightUniform = 1u << 11;
inline constexpr uint32_t kRightAttributes = 1u << 12;
inline constexpr uint32_t kRightLevelUp = 1u << 13;
inline constexpr uint32_t kRightInformation = 1u << 14;
inline constexpr uint32_t kRightBuyBonus = 1u << 15;
inline constexpr uint32_t kRightOfficialChat = 1u << 16;

inline constexpr uint32_t kMemberRights = kRightLeave | kRightWriteNote | kRightBuyBonus;
inline constexpr uint32_t kOfficerRights = kMemberRights | kRightPermit | kRightKick | kRightInvite |
                                           kRightClass | kRightDeleteNote | kRightPlacard |
                                           kRightDeletePlacard | kRightInformation | kRightOfficialChat;
// The leader may do everything but leave a club that has other members (the server's rule,
// not a right: it hands the leadership over first).
inline constexpr uint32_t kLeaderRights =
    kOfficerRights | kRightNewLeader | kRightDisband | kRightUniform | kRightAttributes | kRightLevelUp;

// Rights of each class, indexed by class.
inline constexpr uint32_t kClassRights[kClassCount] = {kMemberRights, kRightLeave, kMemberRights,
                                                       kOfficerRights, kLeaderRights};

inline uint32_t RightsOfClass(int32_t klass) {
    return klass >= 0 && klass < kClassCount ? kClassRights[klass] : 0;
}

inline constexpr int kAttributeCount = 8;
inline constexpr int kAttributeLevels = 10;

// A level: its name, what the next level needs (members, club coins; no item in the demo), the
// member limit and each attribute's cap.
struct Level {
    uint16_t level;
    const char* name;
    uint16_t membersForNext;
    int32_t coinsForNext;
    int32_t itemForNext;  // -1 none
    uint16_t itemCountForNext;
    uint16_t memberLimit;
    uint8_t caps[kAttributeCount];
};

inline constexpr Level kLevels[] = {
    {1, "Rookie Club", 2, 5000, -1, 0, 20, {3, 3, 3, 3, 3, 3, 3, 3}},
    {2, "Rising Club", 3, 20000, -1, 0, 30, {6, 6, 6, 6, 6, 6, 6, 6}},
    {3, "Star Club", 0, 0, -1, 0, 40, {10, 10, 10, 10, 10, 10, 10, 10}},
};
inline constexpr int kTopLevel = 3;

inline const Level* LevelOf(int32_t level) {
    for (const Level& l : kLevels)
        if (l.level == level) return &l;
    return nullptr;
}

// Prices of attribute levels 1 to 10: what a member pays (from the club's coins) for a personal
// bonus of that level, and what the club pays to raise its own attribute to that level.
inline int32_t PersonalPrice(int attribute, int level) {
    return level <= 0 || level > kAttributeLevels ? 0 : 100 * level + 10 * attribute;
}
inline int32_t ClubPrice(int attribute, int level) {
    return level <= 0 || level > kAttributeLevels ? 0 : 500 * level + 50 * attribute;
}

inline constexpr uint32_t kFoundingCard = 8518;  // the item that pays for a new club, one spent each
inline constexpr int32_t kEmblemChangeCost = 2000;
inline constexpr int32_t kUniformItemCost = 2000;
inline constexpr int32_t kFoundingCoins =
    30000;  // a new club's coins, so that its screens have something to spend
inline constexpr double kBonusDays = 7.0;

}  // namespace orvoclub
