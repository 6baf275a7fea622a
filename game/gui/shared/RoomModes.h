#pragma once

// The room modes as the waiting room shows them: 1 Normal, 2 Item, 3 Extreme, 4 Bet, 6
// Friendly, 8 to 10 (named as 1 to 3, without player numbers), 16 to 20 the co-op modes
// (humans against computer players); and the player-number texts " 1 v 1" (a user limit of 2)
// to " 3 v 3" (6).

#include <cstdint>
#include <string>
#include <vector>

namespace roommodes {

// The waiting room's texts by mode: the three tips of a mode m (its players, grounds and rules)
// are kTipTexts + 3 m + 1 to + 3; a computer player of a co-op room says one of kHintCount game
// tips from kHintTexts, from kPartnerHintTexts in mode 18, where each player has one beside him.
inline constexpr int32_t kTipTexts = 2600, kTipsPerMode = 3;
inline constexpr int32_t kHintTexts = 2300, kPartnerHintTexts = 2320, kHintCount = 20;

inline int32_t TipText(uint32_t mode, int32_t tip) {
    return kTipTexts + kTipsPerMode * int32_t(mode) + tip;
}

// The modes of the room list's create dialog: each one's name, the option icons it shows, the
// note under the map (-1 leaves the one shown) and the first of its three tips.
struct CCreateMode {
    int32_t mode;
    int32_t nameText;
    bool itemo, gko, itemx, gkx, stake;
    int32_t description;
    int32_t firstTip;
};
inline constexpr CCreateMode kCreateModes[] = {
    {1, 2100, true, true, false, false, false, 2114, 2504},
    {2, 2101, true, true, false, false, false, 2115, 2507},
    {3, 2102, false, false, true, true, false, 2116, 2510},
    {4, 2103, true, true, false, false, true, -1, 2513},
    {6, 2112, true, true, false, false, false, 2117, 2519},
    {15, 2118, true, true, false, false, false, 2119, 2546},
};
// The create mode of a mode; null for a mode the table lacks.
inline const CCreateMode* FindCreateMode(int32_t mode) {
    for (const CCreateMode& m : kCreateModes)
        if (m.mode == mode) return &m;
    return nullptr;
}
// The first of the create dialog's three tips of a mode: the table's, else 2501 + 3 x mode.
inline int32_t CreateTipText(int32_t mode) {
    const CCreateMode* m = FindCreateMode(mode);
    return m != nullptr ? m->firstTip : 3 * mode + 2501;
}

inline bool IsCoop(uint32_t mode) {
    return mode >= 16 && mode <= 20;
}

// The text id of the mode's name; 0 for a mode without a name.
inline int32_t NameText(uint32_t mode) {
    switch (mode) {
        case 1:
        case 8:
            return 2100;
        case 2:
        case 9:
            return 2101;
        case 3:
        case 10:
            return 2102;
        case 4:
            return 2103;
        case 6:
            return 2112;
        default:
            return IsCoop(mode) ? 2118 : 0;
    }
}

// The text id of a played mode's name as an invitation and a replay read it: 2 Item, 3
// Extreme, 5 and 6 by their own texts; 0 for any other mode, which each reader names its own way.
inline int32_t PlayedNameText(uint32_t mode) {
    switch (mode) {
        case 2:
            return 2101;
        case 3:
            return 2102;
        case 5:
            return 2104;
        case 6:
            return 2112;
        default:
            return 0;
    }
}

// What the room's title adds to its counts.
inline int32_t TitleBonus(uint32_t mode) {
    return mode == 16 ? 1 : mode == 17 || mode == 18 ? 2 : 0;
}

inline const std::u16string& NumberText(int32_t userLimit) {
    static const std::u16string kTexts[] = {u"", u" 1 v 1", u" 2 v 1", u" 2 v 2", u" 3 v 2", u" 3 v 3"};
    return userLimit >= 2 && userLimit <= 6 ? kTexts[userLimit - 1] : kTexts[0];
}

// The user limit of a player-number text; 0 for any other text.
inline int32_t LimitOfText(const std::u16string& text) {
    for (int32_t limit = 2; limit <= 6; ++limit)
        if (text == NumberText(limit)) return limit;
    return 0;
}

// The co-op mode a player-number text chooses: " 2 v 1" 16, " 2 v 2" 17, " 1 v 1" 18, else 16.
inline uint16_t CoopModeOfText(const std::u16string& text) {
    const int32_t limit = LimitOfText(text);
    return limit == 4 ? 17 : limit == 2 ? 18 : 16;
}

// The player-number items of a mode's combo box.
inline std::vector<int32_t> NumberItems(uint32_t mode) {
    if (mode >= 1 && mode <= 4) return {2, 4, 6};
    if (mode == 6) return {2, 3, 4, 5, 6};
    if (IsCoop(mode)) return {2, 3, 4};
    return {};
}

}  // namespace roommodes
