/*
 * Turns an item category into the look and the user data of one tab. SetUpTab drives it: Images
 * picks the category's row from a fixed table, the window names are built from the prefix and the
 * position, and the tip from TipOf is packed beside the category for the empty part of the tab.
 * Nothing is kept between calls, so a tab can be set up again at a position with another category.
 */
#include "gui/items/TabImages.h"

#include "gui/shared/ItemScreenTools.h"

namespace itemtabs {

namespace {

constexpr const char* kBlank = itemscreen::kEmptyImage;

// Indexed directly by category, so the order of the rows is the mapping. The blank rows 9 and 11
// hold their places; without them the foot images would leave index 10 and the sets index 12.
const CImages kImages[kCategories] = {
    {"set:backpack_02 image:change_hair", "set:change_cloth_05 image:icon_n_hair",
     "set:change_cloth_06 image:icon_b_hair"},
    {"set:backpack_02 image:change_face", "set:change_cloth_05 image:icon_n_face",
     "set:change_cloth_06 image:icon_b_face"},
    {"set:backpack_02 image:change_upper", "set:change_cloth_05 image:icon_n_upper",
     "set:change_cloth_06 image:icon_b_upper"},
    {"set:backpack_02 image:change_lower", "set:change_cloth_05 image:icon_n_lower",
     "set:change_cloth_06 image:icon_b_lower"},
    {"set:backpack_02 image:change_shoes", "set:change_cloth_05 image:icon_n_shoes",
     "set:change_cloth_06 image:icon_b_shoes"},
    {"set:backpack_02 image:change_pr", "set:change_cloth_05 image:icon_n_pr",
     "set:change_cloth_06 image:icon_b_pr"},
    {"set:accessory_02 image:accessory_noface", "set:change_cloth_05 image:icon_n_glass",
     "set:change_cloth_06 image:icon_b_glass"},
    {"set:accessory_02 image:accessory_nobody", "set:change_cloth_05 image:icon_n_effect",
     "set:change_cloth_06 image:icon_b_effect"},
    {"set:accessory_02 image:accessory_nohands", "set:change_cloth_05 image:icon_n_ring",
     "set:change_cloth_06 image:icon_b_ring"},
    {kBlank, kBlank, kBlank},
    {"set:accessory_02 image:accessory_nofeet", "set:change_cloth_05 image:icon_n_foot",
     "set:change_cloth_06 image:icon_b_foot"},
    {kBlank, kBlank, kBlank},
    {"set:backpack_02 image:change_set", "set:change_cloth_05 image:icon_n_set",
     "set:change_cloth_06 image:icon_b_set"},
};

// Images returns a reference, so the fallback needs an object that outlives the call.
const CImages kBlankImages = {kBlank, kBlank, kBlank};

}  // namespace

int32_t TipOf(int32_t category) {
    constexpr int32_t kSetsTip = 94;
    return category == kSetsCategory ? kSetsTip : category + 16;
}

const CImages& Images(int32_t category) {
    return category >= 0 && category < kCategories ? kImages[category] : kBlankImages;
}

void SetUpTab(const std::string& prefix, int position, int32_t category) {
    const CImages& images = Images(category);
    const std::string at = std::to_string(position);
    gui::SetImage(prefix + "say_" + at, images.label);
    itemscreen::SetData(prefix + "say_select" + at, category);
    gui::SetImage(prefix + "lab_normal_icon" + at, images.normal);
    gui::SetImage(prefix + "lab_up_icon" + at, images.raised);
    // The low 16 bits hold the category and the bits above them the tip: category 3 has tip 19,
    // which gives 19 * 65536 + 3 = 1245187. The category must not be negative here, since its sign
    // bits would fill the tip's half.
    itemscreen::SetData(prefix + "lab_empty" + at, intptr_t(category) | intptr_t(TipOf(category)) << 16);
}

}  // namespace itemtabs
