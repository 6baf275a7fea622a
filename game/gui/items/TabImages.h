#pragma once

// The item category tabs of the wardrobe and the shop: each category's label image, its icon on
// a tab at rest and on the raised tab. Categories 0 to 5 are the clothes (hair, face, upper and
// lower body, shoes, the pair), 6 to 10 the accessories (face, body, hands, none, feet), 11 has
// no tab of its own and 12 is the shop's sets.
//
// A tab at a position shows its category's images in the windows <prefix>say_<position> (label),
// <prefix>lab_normal_icon<position> and <prefix>lab_up_icon<position>; <prefix>say_select<position>
// holds the category as user data and <prefix>lab_empty<position> the category with its tip in
// the high half: category + 16 (text 20016 + category), but the sets' own tip 94, since tip 28
// is the room's clothes picker's first tab.

#include <cstdint>
#include <string>

namespace itemtabs {

inline constexpr int kCategories = 13;
inline constexpr int32_t kSetsCategory = 12;

// The tip of a category's tab.
int32_t TipOf(int32_t category);

struct CImages {
    const char* label;
    const char* normal;
    const char* raised;
};

// The images of a category; blank images for one out of range.
const CImages& Images(int32_t category);

// Puts a category's images and user data on the tab windows at a position ("gui_cloth_" or
// "common_shop_" for the prefix).
void SetUpTab(const std::string& prefix, int position, int32_t category);

}  // namespace itemtabs
