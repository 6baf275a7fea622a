// The texts of the program's own table that the item screens show, by id; the language
// module's win over them.

#include "data/GameShellServices.h"

namespace {

const CShellText kItemTexts[] = {
    // The common error's box, by the error's code (120 + code): the server's answer to an item
    // request it refused or could not keep.
    {120, "The request was carried out."},
    {121, "The request failed for a reason the server did not name. Please try again."},
    {122, "You have as many items of this kind as you may hold."},
    {123, "That place is already taken."},
    {124, "This item does not exist."},
    {125, "This set does not exist."},
    {126, "You do not have this item."},
    {127, "The owner of this item could not be found."},
    {128, "You don't have enough money for this."},
    {129,
     "The server could not save this (database error), so nothing was changed. Please try again "
     "later."},
    {130, "The server cannot reach its database just now. Please try again later."},
    {608, "Thank you for buying! "},
    {615, "Do you want to equip all of them now?"},
    {616, "Do you want to equip all of them now?"},
    {617, "You don't have enough coins or full stars to buy these items."},
    {618, "You don't have enough coins or full stars."},
    {1304, " days"},
    {1401, "Do you want to dump this item?"},
    {1402, "Congratulations! This is a magical item!"},
    {1404, "Please select duration:"},
    {1405, "Your cloths becomes shinny again.Thank you for fixing."},
    {1411, " days"},
    {1413, "Notice that the set bonus is not active even you equip all of decomposed parts of a set item."},
    {1414, "Basic:\nThe set item which is worn out or wrapped can't be decomposed directly."},
    {1415, "Basic:\nPlayers have to compose set item base on the set item list."},
    {1416, "Boy's"},
    {1417, "Girl's"},
    {1418, "%d pieces"},
    {2722, "You need 1 Star Piece to send this."},
    {2723, "You can only send wrapped item as a gift."},
};

}  // namespace

const char* GameShell_ItemText(uint32_t id) {
    return GameShell_FindText(kItemTexts, id);
}
