// The item screens of the demo data: the backpack, the action coach, the common shop and the
// item store, the prize draw and the emblem screen's layouts, the image sets their windows show (count
// digits, state marks, tab pictures, frames, payment icons) over one picture drawn here, two window types for
// them (an image window that draws its "Image" property and a cell check box that shows its selection), a
// small item catalogue with prices, and the pictures of its item icons.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "demo/DemoCatalogue.h"
#include "demo/DemoData.h"
#include "demo/DemoLayoutBuilder.h"
#include "demo/DemoPaint.h"
#include "demo/DemoScreens.h"

namespace demo {

namespace {

// The window types of the item screens, as the system scheme maps them here.
constexpr char kImageType[] = "Orvo/ItemScreenImage";
// AddItemScreenDocuments maps this type to a check box with a look of the same name. That look
// paints nothing while the cell is unselected, so the icon and mark windows listed before a cell
// stay in sight while the cell above them takes the mouse.
constexpr char kCellType[] = "Orvo/ItemScreenCell";
// AddItemScreenDocuments adds mappings for the image and cell types alone, so this type and the
// combobox below have to be known to the system scheme already.
constexpr char kScrollbarType[] = "Orvo/FacVScrollbarBigBlue";
constexpr char kComboboxType[] = "Orvo/FacCombobox";
// The file name after the last slash is written out again in ImageSet as the Imagefile of the
// generated sets. The two have to change together, or the sets point to a picture that
// AddItemScreenFiles does not write.
constexpr char kMarksImage[] = "Resource/gui/demo_items.png";

// clang-format off
ScreenEntry Backpack() {
    // Named as the parent of the text and the three answer buttons, whose places are therefore
    // fractions of the box and not of the screen. The box is 0.4 wide at 0.3, so a button at 0.05
    // starts at 0.3 + 0.05 * 0.4 = 0.32 of the screen.
    const char* const box = "gui_backpack_msg";
    // A plain window that rises on a click, so that the name box in it takes the keys, with the
    // dialog's look behind the rest.
    const char* const dialog = "gui_backpack_useitem_msg";
    // An item cell: its icon, a state mark, two count digits and the check box over them (the
    // box is the last, so it takes the mouse).
    const std::vector<TableEvent> cell = {{"MouseClick", "OnItemSelectClick"},
                                          {"MouseEnter", "OnItemSelectEnter"},
                                          {"MouseLeave", "OnItemSelectLeave"},
                                          {"MouseMove", "OnItemSelectMove"}};
    // The size of one cell, kept a little below the grid step of 0.085 by 0.115 so that neighbours
    // do not touch. The marks and digits are given as shares of it: the second digit starts at
    // 0.75 * 0.08 = 0.06 and ends at 0.076, still inside the cell. A new size therefore moves them
    // along, but the grid step has to be adjusted by hand.
    const float w = 0.08f, h = 0.105f;
    // A repeated group starts with the number of copies, the first number put into the names, the
    // columns, the origin and the step. The fifteen cells stand in five columns, so number 7 is in
    // column 2 of row 1, at 0.05 + 2 * 0.085 = 0.22 and 0.16 + 0.115 = 0.275. The scroll bar's
    // height of 0.335 matches the three rows, which end at 0.16 + 2 * 0.115 + 0.105 = 0.495. Order
    // matters too: a later window lies over an earlier one at the same place.
    const ScreenTable table = {
        "backpack",
        {
            Once({{"backpack_board", kPanelType, 0.03f, 0.06f, 0.52f, 0.62f},
                  {"backpack_tab_01", kButtonType, 0.05f, 0.08f, 0.1f, 0.05f, "", "Items",
                   {{"MouseClick", "OnTabChanged"}}},
                  {"backpack_tab_03", kButtonType, 0.16f, 0.08f, 0.1f, 0.05f, "", "Tickets",
                   {{"MouseClick", "OnTabChanged"}}},
                  {"backpack_tab_02", kButtonType, 0.27f, 0.08f, 0.1f, 0.05f, "", "Cards",
                   {{"MouseClick", "OnTabChanged"}}},
                  {"backpack_label_front01", kImageType, 0.05f, 0.13f, 0.1f, 0.008f},
                  {"backpack_label_front03", kImageType, 0.16f, 0.13f, 0.1f, 0.008f},
                  {"backpack_label_front02", kImageType, 0.27f, 0.13f, 0.1f, 0.008f},
                  {"backpack_label_behind01", kImageType, 0.05f, 0.138f, 0.32f, 0.004f},
                  {"backpack_label_behind02", kImageType, 0.05f, 0.138f, 0.32f, 0.004f},
                  {"gui_backpack_say0", kPanelType, 0.39f, 0.08f, 0.15f, 0.05f, "", "R-click: slot"},
                  {"gui_backpack_say1", kPanelType, 0.39f, 0.08f, 0.15f, 0.05f, "", "Use them here"},
                  {"gui_backpack_say2", kPanelType, 0.39f, 0.08f, 0.15f, 0.05f, "", "For a time"}}),
            {15, 0, 5, 0.05f, 0.16f, 0.085f, 0.115f,
             {{"backpack_select%d_label", kImageType, 0.0f, 0.0f, w, h},
              {"backpack_mod_label%d", kImageType, 0.0f, 0.0f, w * 0.3f, h * 0.3f},
              {"backpack_item_number_%d_1", kImageType, w * 0.55f, h * 0.65f, w * 0.2f, h * 0.3f},
              {"backpack_item_number_%d_2", kImageType, w * 0.75f, h * 0.65f, w * 0.2f, h * 0.3f},
              {"backpack_select%d", kCellType, 0.0f, 0.0f, w, h, "", "", cell}}},
            Once({{"backpack_big_blue_scrollbar", kScrollbarType, 0.485f, 0.16f, 0.025f, 0.335f, "", "",
                   {{"ScrollPosChanged", "OnMouseDragBigScrollBar"}}}}),
            {3, 0, 3, 0.05f, 0.54f, 0.085f, 0.0f,
             {{"backpack_say_item_select%d_label", kImageType, 0.0f, 0.0f, w, h},
              {"backpack_say_item_number_%d_1", kImageType, w * 0.55f, h * 0.65f, w * 0.2f, h * 0.3f},
              {"backpack_say_item_number_%d_2", kImageType, w * 0.75f, h * 0.65f, w * 0.2f, h * 0.3f},
              {"backpack_say_item_select%d", kCellType, 0.0f, 0.0f, w, h, "", "", cell}}},
            Once({// The information panel.
                  {"gui_backpack_item", kPanelType, 0.55f, 0.5f, 0.42f, 0.05f, "", "Item"},
                  {"gui_backpack_ticket", kPanelType, 0.55f, 0.5f, 0.42f, 0.05f, "", "Ticket"},
                  {"backpack_time", kImageType, 0.55f, 0.56f, 0.03f, 0.045f},
                  {"backpack_number", kImageType, 0.55f, 0.56f, 0.03f, 0.045f},
                  {"backpack_time_text", kMultiLineTextType, 0.59f, 0.555f, 0.3f, 0.05f},
                  {"backpack_itemname_left_text_shadow", kMultiLineTextType, 0.55f, 0.61f, 0.42f, 0.05f},
                  {"backpack_itemname_left_text", kMultiLineTextType, 0.55f, 0.61f, 0.42f, 0.05f},
                  {"backpack_itemdown_left_text0", kMultiLineTextType, 0.55f, 0.66f, 0.42f, 0.1f},
                  {"backpack_ticket_time", kImageType, 0.55f, 0.77f, 0.03f, 0.045f},
                  {"backpack_ticket_time_text", kMultiLineTextType, 0.59f, 0.765f, 0.12f, 0.05f},
                  {"backpack_ticket_number", kImageType, 0.72f, 0.77f, 0.03f, 0.045f},
                  {"backpack_ticket_mod", kImageType, 0.76f, 0.77f, 0.08f, 0.045f},
                  {"backpack_ticket_delete", kButtonType, 0.85f, 0.765f, 0.12f, 0.05f, "", "Delete",
                   {{"MouseClick", "OnDelItem"}}},
                  {"backpack_equip", kButtonType, 0.55f, 0.83f, 0.09f, 0.05f, "", "Equip",
                   {{"MouseClick", "OnEquipItem"}}},
                  {"backpack_remove", kButtonType, 0.6425f, 0.83f, 0.09f, 0.05f, "", "Remove",
                   {{"MouseClick", "OnRemoveItem"}}},
                  {"backpack_use", kButtonType, 0.735f, 0.83f, 0.09f, 0.05f, "", "Use",
                   {{"MouseClick", "OnUseItem"}}},
                  {"backpack_present", kButtonType, 0.8275f, 0.83f, 0.09f, 0.05f, "", "Gift",
                   {{"MouseClick", "OnGiftItem"}}},
                  {"backpack_Back", kButtonType, 0.85f, 0.9f, 0.12f, 0.05f, "", "Back",
                   {{"MouseClick", "OnBackButtonMouseUp"}}},
                  // The message box and the use-on-player dialog.
                  {box, kPanelType, 0.3f, 0.35f, 0.4f, 0.26f},
                  {"backpack_message_text", kMultiLineTextType, 0.05f, 0.08f, 0.9f, 0.5f, box},
                  {"backpack_message_no", kButtonType, 0.05f, 0.68f, 0.28f, 0.22f, box, "No",
                   {{"MouseClick", "OnMessageNo"}}},
                  {"backpack_message_ok", kButtonType, 0.36f, 0.68f, 0.28f, 0.22f, box, "OK",
                   {{"MouseClick", "OnMessageOk"}}},
                  {"backpack_message_yes", kButtonType, 0.67f, 0.68f, 0.28f, 0.22f, box, "Yes",
                   {{"MouseClick", "OnMessageYes"}}},
                  {dialog, kPlainWindowType, 0.3f, 0.3f, 0.4f, 0.32f},
                  {"gui_backpack_useitem_msg_look", kPanelType, 0.0f, 0.0f, 1.0f, 1.0f, dialog},
                  {"backpack_message_useitem_text", kMultiLineTextType, 0.05f, 0.05f, 0.9f, 0.3f, dialog},
                  {"backpack_message_useitem_friendlist", kComboboxType, 0.05f, 0.45f, 0.9f, 0.1f, dialog},
                  {"backpack_message_useitem_confirm", kButtonType, 0.1f, 0.78f, 0.35f, 0.16f, dialog,
                   "Confirm", {{"MouseClick", "OnMessageConfirm"}}},
                  {"backpack_message_useitem_cancel", kButtonType, 0.55f, 0.78f, 0.35f, 0.16f, dialog,
                   "Cancel", {{"MouseClick", "OnMessageCancel"}}}}),
        },
        {},
        // The box offers no buying or giving here.
        {"OnMessageBuy", "OnMessageGift"},
        {"OnItemSelectClick", "OnItemSelectEnter", "OnItemSelectLeave", "OnItemSelectMove",
         "OnBackButtonMouseUp", "OnTabChanged", "OnMouseDragBigScrollBar", "OnEquipItem", "OnRemoveItem",
         "OnDelItem", "OnGiftItem", "OnUseItem", "OnMessageYes", "OnMessageOk", "OnMessageNo",
         "OnMessageBuy", "OnMessageGift", "OnMessageConfirm", "OnMessageCancel"}};
    // In this table a handler of the last list is either bound to a window in the groups or named
    // in the short list before it, which holds the two that no window here fires. When a button is
    // added or taken away, its handler has to move between these lists as well.
    return FromTable(table);
}

// The twelve actions stand in four columns and three rows; number 5 is at 0.05 + 0.1 = 0.15 and
// 0.16 + 0.13 = 0.29. Windows that are alternatives share one rectangle, such as the two hints,
// the two backgrounds and the part, star and coin icons, so shown together they would cover one
// another.
ScreenEntry ActionCoach() {
    // Needed by name as the parent of the Done button, whose entry stands outside the groups and
    // spells out its parent.
    const char* const root = "gui_actioncoach";
    // The box's text is an ordinary window in the groups, while its two buttons come from the
    // handler list further down. Both use this name as parent, so their places are fractions of
    // the box.
    const char* const box = "gui_actioncoach_msg";
    // The name's shadow is listed right before the name, in the same rectangle. Turned round, the
    // shadow would lie over the letters.
    const ScreenTable table = {
        "actioncoach",
        {
            Once({{"actioncoach_board", kPanelType, 0.03f, 0.06f, 0.48f, 0.56f},
                  {"actioncoach_tap_button01", kButtonType, 0.05f, 0.08f, 0.12f, 0.05f, "", "Actions",
                   {{"MouseClick", "OnTabChanged"}}},
                  {"actioncoach_tap_button02", kButtonType, 0.18f, 0.08f, 0.12f, 0.05f, "", "Ultra",
                   {{"MouseClick", "OnTabChanged"}}},
                  {"actioncoach_label_behind01", kImageType, 0.05f, 0.135f, 0.25f, 0.005f},
                  {"actioncoach_label_behind02", kImageType, 0.05f, 0.135f, 0.25f, 0.005f},
                  {"actioncoach_say0", kPanelType, 0.32f, 0.08f, 0.18f, 0.05f, "", "Learn an action"},
                  {"actioncoach_say1", kPanelType, 0.32f, 0.08f, 0.18f, 0.05f, "", "Learn an ultra"}}),
            {12, 0, 4, 0.05f, 0.16f, 0.1f, 0.13f,
             {{"actioncoach_select_label%d", kImageType, 0.0f, 0.0f, 0.09f, 0.12f},
              {"actioncoach_learned_label%d", kImageType, 0.0f, 0.0f, 0.09f, 0.12f},
              {"actioncoach_select_lock%d", kImageType, 0.06f, 0.0f, 0.03f, 0.04f},
              {"actioncoach_select%d", kCellType, 0.0f, 0.0f, 0.09f, 0.12f, "", "",
               {{"MouseButtonDown", "OnClothIconSlotsButtonDown"},
                {"MouseButtonUp", "OnClothIconSlotsButtonUp"},
                {"MouseEnter", "OnMouseEnterClothIconSlot"},
                {"MouseLeave", "OnMouseLeaveClothIconSlot"},
                {"MouseMove", "OnMouseMoveClothIconSlot"}}}}},
            Once({{"actioncoach_big_blue_scrollbar", kScrollbarType, 0.46f, 0.16f, 0.025f, 0.38f},
                  {"actioncoach_gray_temp", kPanelType, 0.05f, 0.56f, 0.4f, 0.04f},
                  // The details of the selected action below the figure: the information panel's
                  // two backgrounds (one per tab), its texts over them, the price and the fury it
                  // takes.
                  {"actioncoach_skill_bg0", kPanelType, 0.53f, 0.51f, 0.44f, 0.24f},
                  {"actioncoach_skill_bg1", kPanelType, 0.53f, 0.51f, 0.44f, 0.24f},
                  {"actioncoach_name_text_shadow", kMultiLineTextType, 0.54f, 0.515f, 0.42f, 0.05f},
                  {"actioncoach_name_text", kMultiLineTextType, 0.54f, 0.515f, 0.42f, 0.05f},
                  {"actioncoach_info_text", kMultiLineTextType, 0.54f, 0.565f, 0.42f, 0.12f},
                  {"actioncoach_part", kImageType, 0.54f, 0.695f, 0.03f, 0.045f},
                  {"actioncoach_star", kImageType, 0.54f, 0.695f, 0.03f, 0.045f},
                  {"actioncoach_coin", kImageType, 0.54f, 0.695f, 0.03f, 0.045f},
                  {"actioncoach_star_text", kMultiLineTextType, 0.58f, 0.69f, 0.14f, 0.05f},
                  {"actioncoach_fury", kImageType, 0.74f, 0.695f, 0.03f, 0.045f},
                  {"actioncoach_fury_text", kMultiLineTextType, 0.78f, 0.69f, 0.14f, 0.05f},
                  {"actioncoach_learn", kButtonType, 0.53f, 0.78f, 0.15f, 0.06f, "", "Learn",
                   {{"MouseClick", "MBU_Learn"}}},
                  // The move's demonstration, beside the figure (which the scene stands at the top
                  // right).
                  {"actioncoach_showarea", kPlainWindowType, 0.53f, 0.1f, 0.2f, 0.2f},
                  {"actioncoach_Back", kPlainWindowType, 0.7f, 0.9f, 0.12f, 0.05f},
                  {box, kPanelType, 0.3f, 0.35f, 0.4f, 0.25f},
                  {"actioncoach_message_text", kMultiLineTextType, 0.05f, 0.08f, 0.9f, 0.5f, box}}),
        },
        {{"MBU_Done", root, 0.85f, 0.9f, 0.12f, 0.05f, "Done"},
         {"MSG_Learn", box, 0.1f, 0.68f, 0.35f, 0.22f, "Learn"},
         {"MSG_No", box, 0.55f, 0.68f, 0.35f, 0.22f, "No"}},
        {},
        {"OnClothIconSlotsButtonDown", "OnClothIconSlotsButtonUp", "OnMouseEnterClothIconSlot",
         "OnMouseMoveClothIconSlot", "OnMouseLeaveClothIconSlot", "MBU_Done", "MBU_Learn", "MSG_Learn",
         "MSG_No", "OnTabChanged"}};
    // MBU_Done, MSG_Learn and MSG_No have no window of their own in the groups. The list after the
    // groups gives for each of them the handler, the parent, the place and the caption. The other
    // handlers of the last list are bound as events above, and the list of unused handlers is
    // empty.
    return FromTable(table);
}

// Six goods in two columns and three rows. The check box is the last window of a cell and covers
// it whole, 0.21 by 0.15, so a press on the name, the icon or the price reaches the cell's own
// handlers. The tabs' numbers do not follow their places: from left to right they are 01, 03 and
// 02.
ScreenEntry ItemStore() {
    // The parent of the message text and of the three answers. The OK button overlaps both Buy and
    // No, so it must not be shown together with them.
    const char* const box = "gui_itemstore_msg";
    // The step of 0.22 by 0.16 leaves a gap of 0.01 around a cell both ways. The day list's
    // background panel is listed before the combobox at the same place, so that the box lies over
    // it and takes the clicks.
    const ScreenTable table = {
        "itemstore",
        {
            Once({{"itemstore_board", kPanelType, 0.03f, 0.06f, 0.5f, 0.62f},
                  {"itemstore_tab_01", kButtonType, 0.05f, 0.08f, 0.1f, 0.05f, "", "Items",
                   {{"MouseClick", "OnTabChanged"}}},
                  {"itemstore_tab_03", kButtonType, 0.16f, 0.08f, 0.1f, 0.05f, "", "Tickets",
                   {{"MouseClick", "OnTabChanged"}}},
                  {"itemstore_tab_02", kButtonType, 0.27f, 0.08f, 0.1f, 0.05f, "", "Cards",
                   {{"MouseClick", "OnTabChanged"}}},
                  {"itemstore_label_front01", kImageType, 0.05f, 0.13f, 0.1f, 0.008f},
                  {"itemstore_label_front02", kImageType, 0.16f, 0.13f, 0.1f, 0.008f},
                  {"itemstore_label_front03", kImageType, 0.27f, 0.13f, 0.1f, 0.008f},
                  {"itemstore_label_behind01", kImageType, 0.05f, 0.138f, 0.32f, 0.004f},
                  {"itemstore_label_behind02", kImageType, 0.05f, 0.138f, 0.32f, 0.004f},
                  {"itemstore_itemsay0", kPanelType, 0.385f, 0.08f, 0.135f, 0.05f, "", "For matches"},
                  {"itemstore_ticketsay0", kPanelType, 0.385f, 0.08f, 0.135f, 0.05f, "", "For a time"},
                  {"itemstore_cardsay0", kPanelType, 0.385f, 0.08f, 0.135f, 0.05f, "", "For the bag"}}),
            // The goods' name across the top of its cell, its icon and price below.
            {6, 0, 2, 0.05f, 0.16f, 0.22f, 0.16f,
             {{"itemstore_select_label%d", kImageType, 0.005f, 0.045f, 0.06f, 0.095f},
              {"itemstore_status%d", kImageType, 0.005f, 0.045f, 0.02f, 0.03f},
              {"itemstore_itemname%d", kLabelType, 0.0f, 0.0f, 0.21f, 0.04f},
              {"itemstore_coin%d", kImageType, 0.075f, 0.08f, 0.025f, 0.035f},
              {"itemstore_money%d", kLabelType, 0.105f, 0.075f, 0.1f, 0.045f},
              {"itemstore_select%d", kCellType, 0.0f, 0.0f, 0.21f, 0.15f, "", "",
               {{"MouseButtonDown", "OnItemSelectDown"},
                {"MouseButtonUp", "OnItemSelectUp"},
                {"MouseEnter", "OnItemSelectEnter"},
                {"MouseLeave", "OnItemSelectLeave"},
                {"MouseMove", "OnItemSelectMove"}}}}},
            Once({{"itemstore_big_blue_scrollbar", kScrollbarType, 0.5f, 0.16f, 0.025f, 0.47f},
                  // The detail panel, below the own character, which the scene stands at the top
                  // right.
                  {"itemstore_itemname_left_text_shadow", kMultiLineTextType, 0.6f, 0.52f, 0.35f, 0.05f},
                  {"itemstore_itemname_left_text", kMultiLineTextType, 0.6f, 0.52f, 0.35f, 0.05f},
                  {"itemstore_itemdown_left_text0", kMultiLineTextType, 0.6f, 0.58f, 0.35f, 0.14f},
                  {"itemstore_day_BG_text", kPanelType, 0.6f, 0.74f, 0.17f, 0.05f},
                  {"itemstore_day_combox", kComboboxType, 0.6f, 0.74f, 0.17f, 0.04f, "", "",
                   {{"ListSelectionAccepted", "OnComboSelectionChanged"}}},
                  {"itemstore_coin", kImageType, 0.79f, 0.74f, 0.03f, 0.05f},
                  {"itemstore_coin_money_text", kMultiLineTextType, 0.83f, 0.74f, 0.12f, 0.05f},
                  {"itemstore_buy", kButtonType, 0.6f, 0.81f, 0.12f, 0.05f, "", "Buy",
                   {{"MouseClick", "OnBuyItem"}}},
                  {"itemstore_present", kButtonType, 0.74f, 0.81f, 0.12f, 0.05f, "", "Gift",
                   {{"MouseClick", "OnGiftItem"}}},
                  {"itemstore_Back", kButtonType, 0.85f, 0.9f, 0.12f, 0.05f, "", "Back",
                   {{"MouseClick", "OnBackButtonMouseUp"}}},
                  // The store's message box. An answer shows alone in the middle (OK), or the
                  // question's two as the shop has them: Buy at the left, No at the right.
                  {box, kPanelType, 0.3f, 0.35f, 0.4f, 0.25f},
                  {"itemstore_message_text", kMultiLineTextType, 0.05f, 0.08f, 0.9f, 0.5f, box},
                  {"itemstore_message_ok", kButtonType, 0.325f, 0.68f, 0.35f, 0.22f, box, "OK",
                   {{"MouseClick", "OnMessageOk"}}},
                  {"itemstore_message_no", kButtonType, 0.55f, 0.68f, 0.35f, 0.22f, box, "No",
                   {{"MouseClick", "OnMessageNo"}}},
                  {"itemstore_message_buy", kButtonType, 0.1f, 0.68f, 0.35f, 0.22f, box, "Buy",
                   {{"MouseClick", "OnMessageBuy"}}}}),
        },
        {},
        // The box offers no giving here.
        {"OnMessageGift"},
        {"OnItemSelectUp", "OnItemSelectDown", "OnItemSelectLeave", "OnItemSelectEnter", "OnItemSelectMove",
         "OnBackButtonMouseUp", "OnMessageBuy", "OnMessageNo", "OnMessageGift", "OnMessageOk", "OnBuyItem",
         "OnTabChanged", "OnComboSelectionChanged", "OnGiftItem"}};
    // OnMessageGift is in the last list but no window above fires it, which is why it is also
    // named in the list of exceptions. The list of extra buttons is empty, as the other handlers
    // are bound to named windows.
    return FromTable(table);
}

// The two pages share the board; their buttons both fire OnPageChange, so the handler has to tell
// them apart by the window. The coin and the star stand at one place before the price, and the
// four rarity words at one place in the prize panel, as alternatives.
ScreenEntry Lottery() {
    // The prize panel, below the figure. The screen puts the first bonus line at the panel's
    // top; the prize's name and rarity stand below the bonus lines.
    const char* const prize = "gui_rotate_msg_01";
    // A pattern and not a finished name: the copy's number goes into it as it goes into the
    // child's own name. Copy 2 of the icon is gui_message_lottery_sx_02 and its parent
    // gui_message_lottery2. The numbering of the group therefore has to fit both.
    const char* const line = "gui_message_lottery%d";
    // The two bonus lines start at 0.02 and 0.02 + 0.16 = 0.18 of the prize panel and are 0.15
    // high, so they end at 0.33, just above the prize's name at 0.36. Their icons and texts carry
    // kFromParent, because their places count from the line, which the group's step has moved
    // already.
    const ScreenTable table = {
        "lottery",
        {
            Once({{"lottery_kuang_lottery_temp", kImageType, 0.03f, 0.06f, 0.5f, 0.62f},
                  // The two pages' buttons, the shown page's label under its button.
                  {"lottery_label_empty", kButtonType, 0.05f, 0.08f, 0.12f, 0.05f, "", "Prize draw",
                   {{"MouseClick", "OnPageChange"}}},
                  {"exchange_label_empty", kButtonType, 0.18f, 0.08f, 0.12f, 0.05f, "", "Exchange",
                   {{"MouseClick", "OnPageChange"}}},
                  {"lottery_label_01", kImageType, 0.05f, 0.132f, 0.12f, 0.022f},
                  {"lottery_label_02", kImageType, 0.18f, 0.132f, 0.12f, 0.022f},
                  {"lottery_say0_0", kImageType, 0.32f, 0.08f, 0.19f, 0.05f},
                  {"lottery_label_03", kImageType, 0.34f, 0.09f, 0.15f, 0.03f},
                  {"lottery_ball_bg", kPanelType, 0.08f, 0.16f, 0.4f, 0.3f},
                  {"lottery_emblem", kImageType, 0.2f, 0.2f, 0.12f, 0.16f}}),
            {3, 1, 3, 0.12f, 0.4f, 0.1f, 0.0f,
             {{"lottery_arrow_yellow_0%d", kImageType, 0.0f, 0.0f, 0.05f, 0.05f}}},
            Once({{"lottery_coin", kImageType, 0.08f, 0.5f, 0.03f, 0.05f, "", "", {},
                   "set:shop_07 image:icon_coin"},
                  {"lottery_star", kImageType, 0.08f, 0.5f, 0.03f, 0.05f, "", "", {},
                   "set:shop_07 image:icon_star"},
                  {"lottery_left_text_01", kMultiLineTextType, 0.12f, 0.5f, 0.12f, 0.05f},
                  {"lottery_rotate", kButtonType, 0.3f, 0.5f, 0.15f, 0.06f, "", "Draw",
                   {{"MouseClick", "OnRotatePR"}}},
                  {prize, kPanelType, 0.55f, 0.52f, 0.42f, 0.36f}}),
            {2, 1, 1, 0.0f, 0.0f, 0.0f, 0.16f,
             {{"gui_message_lottery%d", kPanelType, 0.05f, 0.02f, 0.9f, 0.15f, prize},
              {"gui_message_lottery_sx_%02d", kImageType, 0.05f, 0.1f, 0.2f, 0.8f, line, "", {}, "",
               kFromParent},
              {"gui_message_lottery_lv_%02d", kMultiLineTextType, 0.3f, 0.1f, 0.6f, 0.8f, line, "", {}, "",
               kFromParent}}},
            Once({{"lottery_right_text_01_shadow", kMultiLineTextType, 0.05f, 0.36f, 0.6f, 0.14f, prize},
                  {"lottery_right_text_01", kMultiLineTextType, 0.05f, 0.36f, 0.6f, 0.14f, prize},
                  {"lottery_words_normal", kImageType, 0.66f, 0.39f, 0.3f, 0.08f, prize, "", {},
                   "set:demo_lottery image:normal"},
                  {"lottery_words_rare", kImageType, 0.66f, 0.39f, 0.3f, 0.08f, prize, "", {},
                   "set:demo_lottery image:rare"},
                  {"lottery_words_v_rare", kImageType, 0.66f, 0.39f, 0.3f, 0.08f, prize, "", {},
                   "set:demo_lottery image:very_rare"},
                  {"lottery_words_e_rare", kImageType, 0.66f, 0.39f, 0.3f, 0.08f, prize, "", {},
                   "set:demo_lottery image:extra_rare"},
                  {"lottery_take", kButtonType, 0.3f, 0.72f, 0.4f, 0.2f, prize, "Take it",
                   {{"MouseClick", "OnTakePR"}}},
                  {"gui_rotate_msg_02", kPanelType, 0.55f, 0.52f, 0.42f, 0.1f, "", "Draw a prize!"},
                  // Over the figure, which the scene stands at the screen's top right.
                  {"lottery_character", kPlainWindowType, 0.72f, 0.12f, 0.2f, 0.38f, "", "",
                   {{"MouseEnter", "OnMouseOverCharacter"}, {"MouseLeave", "OnMouseLeaveCharacter"}}},
                  {"lottery_Back", kButtonType, 0.85f, 0.9f, 0.12f, 0.05f, "", "Back",
                   {{"MouseClick", "OnBackButtonMouseUp"}}}}),
        },
        {},
        {},
        {"OnTakePR", "OnRotatePR", "OnPageChange", "OnBackButtonMouseUp", "OnMouseOverCharacter",
         "OnMouseLeaveCharacter"}};
    // The rarity words name their images outright, as normal, rare, very_rare and extra_rare of
    // the set demo_lottery. ImageSets has to define the set with exactly these names.
    return FromTable(table);
}

// The same four windows make up the single emblem and the grid. The first group gives them number
// 0 and the second numbers 1 to 18, so together they form one run without a gap or a repeated
// name. A change of the first group's count has to shift the second group's first number.
ScreenEntry Emblem() {
    // The parent of the three bonus lines, which divide its height in thirds. An icon and a text
    // in turn have their line as parent, so this window is two levels above them.
    const char* const group = "gui_emblem_myemblem_atrribute";
    // The parent of the tip box's texts, bonus lines and small images. Their places are fractions
    // of a box of 0.255 by 0.3, so they follow it as a whole when it is moved.
    const char* const tip = "gui_emblem_tips";
    // The first emblem stands alone above the others.
    const std::vector<TableWindow> emblem = {
        {"emblem_select%d", kImageType, 0.0f, 0.0f, 0.07f, 0.1f},
        {"emblem_select_label%d", kImageType, 0.005f, 0.005f, 0.06f, 0.09f},
        {"emblem_select_lock%d", kImageType, 0.045f, 0.0f, 0.025f, 0.035f},
        {"emblem_select_check%d", kCellType, 0.0f, 0.0f, 0.07f, 0.1f, "", "",
         {{"MouseClick", "OnEmblemSelect"},
          {"MouseEnter", "OnEmblemEnter"},
          {"MouseLeave", "OnEmblemLeave"},
          {"MouseMove", "OnEmblemMove"}}}};
    // Number 8 is the eighth of the grid, in column 1 of row 1, at 0.05 + 0.075 = 0.125 and 0.25 +
    // 0.11 = 0.36. Groups with a step of zero, such as the three emblem_exp_on images and the
    // tip's bonus lines, put their copies on one and the same place in this layout. The tip box
    // comes after the panel's windows, so it lies over them.
    const ScreenTable table = {
        "emblem",
        {
            Once({{"emblem_board", kPanelType, 0.03f, 0.06f, 0.54f, 0.62f},
                  {"emblem_butten_01", kButtonType, 0.05f, 0.08f, 0.12f, 0.05f, "", "Mine",
                   {{"MouseClick", "OnLabChange"}}},
                  {"emblem_butten_02", kButtonType, 0.18f, 0.08f, 0.12f, 0.05f, "", "All",
                   {{"MouseClick", "OnLabChange"}}},
                  {"gui_emblem_myemblem", kPanelType, 0.32f, 0.08f, 0.2f, 0.05f, "", "My emblems"},
                  {"gui_emblem_allemblem", kPanelType, 0.32f, 0.08f, 0.2f, 0.05f, "", "All emblems"}}),
            {1, 0, 1, 0.05f, 0.15f, 0.0f, 0.0f, emblem},
            {18, 1, 6, 0.05f, 0.25f, 0.075f, 0.11f, emblem},
            Once({{"emblem_big_blue_scrollbar", kScrollbarType, 0.52f, 0.25f, 0.025f, 0.33f, "", "",
                   {{"ScrollPosChanged", "OnScroll"}}},
                  {group, kPlainWindowType, 0.14f, 0.15f, 0.3f, 0.09f}}),
            {3, 1, 1, 0.0f, 0.0f, 0.0f, 0.33f,
             {{"gui_emblem_myemblem_atrribute%d", kPlainWindowType, 0.0f, 0.0f, 1.0f, 0.33f, group},
              {"gui_emblem_myemblem_atrribute_sx_%02d", kImageType, 0.0f, 0.0f, 0.2f, 1.0f,
               "gui_emblem_myemblem_atrribute%d", "", {}, "", kFromParent},
              {"gui_emblem_myemblem_atrribute_lv_%02d", kMultiLineTextType, 0.25f, 0.0f, 0.7f, 1.0f,
               "gui_emblem_myemblem_atrribute%d", "", {}, "", kFromParent}}},
            Once({{"gui_emblem_myemblem_nomagic", kPanelType, 0.14f, 0.15f, 0.3f, 0.05f, "", "No bonus"},
                  // The info panel.
                  {"emblem_emblem", kImageType, 0.62f, 0.1f, 0.1f, 0.13f},
                  {"emblem_big_lock", kImageType, 0.73f, 0.1f, 0.05f, 0.06f},
                  {"emblem_name_text_shadow", kMultiLineTextType, 0.62f, 0.25f, 0.33f, 0.05f},
                  {"emblem_name_text", kMultiLineTextType, 0.62f, 0.25f, 0.33f, 0.05f},
                  {"emblem_info_text", kMultiLineTextType, 0.62f, 0.31f, 0.33f, 0.15f},
                  {"emblem_Use", kButtonType, 0.62f, 0.5f, 0.12f, 0.05f, "", "Wear",
                   {{"MouseClick", "OnUse"}}},
                  {"emblem_Remove", kButtonType, 0.76f, 0.5f, 0.12f, 0.05f, "", "Take off",
                   {{"MouseClick", "OnRemove"}}},
                  {"emblem_Back", kButtonType, 0.85f, 0.9f, 0.12f, 0.05f, "", "Back",
                   {{"MouseClick", "OnBack"}}},
                  // The level display and the tip box.
                  {"emblem_now", kImageType, 0.62f, 0.6f, 0.06f, 0.08f},
                  {"emblem_next", kImageType, 0.89f, 0.6f, 0.06f, 0.08f},
                  {"emblem_exp_name0", kMultiLineTextType, 0.62f, 0.69f, 0.15f, 0.04f},
                  {"emblem_exp_name1", kMultiLineTextType, 0.8f, 0.69f, 0.15f, 0.04f},
                  {"emblem_general_name", kMultiLineTextType, 0.7f, 0.6f, 0.18f, 0.04f}}),
            {3, 0, 1, 0.0f, 0.0f, 0.0f, 0.0f,
             {{"emblem_exp_on_%d", kImageType, 0.49f, 0.13f, 0.19f, 0.031666666f}}},
            Once({// The extra emblems' note, three lines of it, above the way back.
                  {"emblem_extra_em", kMultiLineTextType, 0.62f, 0.74f, 0.33f, 0.04f},
                  {"emblem_extra_master", kMultiLineTextType, 0.62f, 0.78f, 0.35f, 0.115f},
                  {tip, kPanelType, 0.0f, 0.0f, 0.255f, 0.3f},
                  {"emblem_tips_name", kMultiLineTextType, 0.05f, 0.0f, 0.9f, 0.05f, tip},
                  {"emblem_tips_lockorunlock", kMultiLineTextType, 0.05f, 0.0567f, 0.9f, 0.033f, tip},
                  {"emblem_tips_info", kMultiLineTextType, 0.05f, 0.09f, 0.9f, 0.1f, tip}}),
            {3, 1, 1, 0.0f, 0.0f, 0.0f, 0.0f,
             {{"gui_emblem_tips_atrribute%d", kPlainWindowType, 0.05f, 0.2f, 0.9f, 0.033f, tip},
              {"gui_emblem_tips_atrribute_sx_%02d", kImageType, 0.0f, 0.0f, 0.2f, 1.0f,
               "gui_emblem_tips_atrribute%d", "", {}, "", kFromParent},
              {"gui_emblem_tips_atrribute_lv_%02d", kMultiLineTextType, 0.25f, 0.0f, 0.7f, 1.0f,
               "gui_emblem_tips_atrribute%d", "", {}, "", kFromParent}}},
            Once({{"gui_emblem_tips_nomagic", kPanelType, 0.05f, 0.2f, 0.9f, 0.033f, tip}}),
            {6, 3, 1, 0.0f, 0.0f, 0.0f, 0.0f,
             {{"emblem_tips_%d", kImageType, 0.0f, 0.0f, 0.02f, 0.02f, tip}}},
        },
        {},
        {},
        {"OnBack", "OnUse", "OnRemove", "OnEmblemSelect", "OnEmblemEnter", "OnEmblemLeave", "OnEmblemMove",
         "OnScroll", "OnLabChange"}};
    // Both lists before the handlers are empty: every handler named last is bound as an event of a
    // window in the groups.
    return FromTable(table);
}
// clang-format on

constexpr char kRaisedTab[] = "set:demo_items image:tab_raised";

// The screen is built from the back to the front: board, tabs, try-on slots, goods, the selected
// item's panel, then the windows that open over them. A goods cell binds two handlers to the same
// mouse event, one for the selection and one for the tip, and both are needed. The Boys and Girls
// buttons share one rectangle as alternatives.
ScreenEntry CommonShop() {
    // Named for the Info, Reset and Turn buttons, which stand outside the groups and continue the
    // row of buttons at 0.86. The windows in the groups leave the parent empty instead.
    const char* const root = "gui_common_shop";
    // The prompt's text is a window of the groups, its Buy and No buttons come from the handler
    // list. It shares its rectangle with the success window and the result message, so these are
    // meant to be shown one at a time.
    const char* const message = "gui_common_shop_msg";
    // Wear and Later fire OnEquipItem and OnNotEquipItem, the same handlers as the first two
    // buttons of the results window. A handler therefore cannot take for granted which of the two
    // windows it was called from.
    const char* const success = "gui_common_shop_buy_success";
    // Five rows numbered 01 to 05 start at 0.15 and are 0.13 apart, so the last runs from 0.67 to
    // 0.77, above the totals at 0.8 and the buttons at 0.86. The rows' Cancel buttons are a group
    // of their own with the same origin and step. Both groups have to be changed together to stay
    // in line.
    const char* const list = "common_shop_shoplist";
    // It has the list's rectangle, rows and totals, with a result mark at 0.7 of the width where
    // the list has its Cancel buttons. Its own three buttons stand at the bottom, side by side, in
    // steps of 0.3.
    const char* const results = "common_shop_shopresult";
    // Listed last among the groups, so it lies over the results it speaks of. Close and Top up are
    // not in the groups but in the handler list, with this name as parent.
    const char* const resultMessage = "gui_common_shop_buyall_result_msg";
    // clang-format off
    const ScreenTable table = {
        "common_shop",
        {
            Once({{"common_shop_kuang_common_shop_temp", kImageType, 0.02f, 0.05f, 0.6f, 0.75f}}),
            // The seven tabs along the top: each its background, small icons, word and the mark
            // of the tab shown, with its button over the whole of them (the last, so it takes
            // the pointer).
            {7, 0, 7, 0.04f, 0.0f, 0.08f, 0.0f,
             {{"common_shop_lab_normal_bg%d", kPanelType, 0.0f, 0.07f, 0.075f, 0.08f},
              {"common_shop_lab_normal_icon%d", kImageType, 0.005f, 0.076f, 0.02f, 0.027f},
              {"common_shop_lab_up_icon%d", kImageType, 0.05f, 0.076f, 0.02f, 0.027f},
              {"common_shop_say_%d", kImageType, 0.005f, 0.11f, 0.065f, 0.03f},
              {"common_shop_lab_up%d", kImageType, 0.0f, 0.145f, 0.075f, 0.006f, "", "", {}, kRaisedTab},
              {"common_shop_lab_empty%d", kImageType, 0.0f, 0.07f, 0.075f, 0.081f, "", "",
               {{"MouseEnter", "TipsEnter"},
                {"MouseLeave", "TipsLeave"},
                {"MouseMove", "TipsMove"},
                {"MouseClick", "OnTabChanged"}}}}},
            // The try-on slots, one a tab, in a row below the goods: what the figure wears of each.
            {7, 0, 7, 0.25f, 0.735f, 0.05f, 0.0f,
             {{"common_shop_say_select_label%d", kImageType, 0.0f, 0.0f, 0.045f, 0.06f},
              {"common_shop_say_select_label%d_rank", kImageType, 0.0f, 0.0f, 0.015f, 0.02f},
              {"common_shop_say_select_gray%d", kImageType, 0.0f, 0.0f, 0.045f, 0.06f},
              {"common_shop_say_select%d", kImageType, 0.0f, 0.0f, 0.045f, 0.06f, "", "",
               {{"MouseEnter", "OnItemTryEnter"},
                {"MouseLeave", "OnItemTryLeave"},
                {"MouseMove", "OnItemTryMove"},
                {"MouseButtonDown", "OnItemTryDown"}}}}},
            // The goods: each cell's icon, its price, days and badges beside it (the days below
            // the cell's middle, which stays the cell's own for a click).
            {6, 0, 2, 0.05f, 0.19f, 0.28f, 0.18f,
             {{"common_shop_select_label%d", kImageType, 0.02f, 0.02f, 0.1f, 0.12f},
              {"common_shop_select%d", kImageType, 0.0f, 0.0f, 0.26f, 0.16f, "", "",
               {{"MouseEnter", "OnItemSelectEnter"},
                {"MouseEnter", "TipsEnter"},
                {"MouseLeave", "OnItemSelectLeave"},
                {"MouseLeave", "TipsLeave"},
                {"MouseMove", "OnItemSelectMove"},
                {"MouseMove", "TipsMove"},
                {"MouseButtonDown", "OnItemSelectDown"}}},
              {"common_shop_money%d", kImageType, 0.13f, 0.02f, 0.025f, 0.035f},
              {"common_shop_money%d_text", kMultiLineTextType, 0.16f, 0.02f, 0.09f, 0.04f},
              {"common_shop_day%d", kImageType, 0.13f, 0.105f, 0.12f, 0.04f},
              {"common_shop_time%d_text", kMultiLineTextType, 0.0f, 0.0f, 0.6f, 1.0f, "common_shop_day%d", "",
               {}, "", kFromParent},
              {"common_shop_newsale%d", kImageType, 0.0f, 0.0f, 0.04f, 0.04f},
              {"common_shop_plus%d", kImageType, 0.1f, 0.11f, 0.025f, 0.035f},
              {"common_shop_select_label%d_rank", kImageType, 0.02f, 0.11f, 0.025f, 0.035f}}},
            Once({
                // Over the figure (turned by a drag on it), below the info panel's windows,
                // which lie over its feet and take their clicks.
                {"common_shop_character", kImageType, 0.65f, 0.08f, 0.32f, 0.45f, "", "",
                 {{"MouseEnter", "OnMouseOverCharacter"}, {"MouseLeave", "OnMouseLeaveCharacter"}}},
                // The info panel of the selected item.
                {"common_shop_name_text_shadow", kMultiLineTextType, 0.65f, 0.42f, 0.32f, 0.04f},
                {"common_shop_name_text", kMultiLineTextType, 0.65f, 0.42f, 0.32f, 0.04f},
                {"common_shop_money_info", kImageType, 0.65f, 0.47f, 0.03f, 0.04f},
                {"common_shop_money_info_text", kMultiLineTextType, 0.69f, 0.47f, 0.1f, 0.04f},
                {"common_shop_day", kMultiLineTextType, 0.8f, 0.47f, 0.12f, 0.04f},
                {"common_shop_day_arrow", kButtonType, 0.93f, 0.47f, 0.04f, 0.04f, "", "v",
                 {{"MouseClick", "OnPriceChange"}}},
                {"common_shop_Try", kButtonType, 0.23f, 0.86f, 0.075f, 0.05f, "", "Try on",
                 {{"MouseClick", "OnTryItem"}}},
                {"common_shop_Buy", kButtonType, 0.31f, 0.86f, 0.075f, 0.05f, "", "Buy",
                 {{"MouseClick", "OnBuyItem"}}},
                {"common_shop_present", kButtonType, 0.39f, 0.86f, 0.075f, 0.05f, "", "Give",
                 {{"MouseClick", "OnGiftItem"}}},
                {"common_shop_color", kButtonType, 0.47f, 0.86f, 0.075f, 0.05f, "", "Colour",
                 {{"MouseClick", "OnColorChange"}}},
                {"common_shop_BuyAll", kButtonType, 0.55f, 0.86f, 0.075f, 0.05f, "", "Buy all",
                 {{"MouseClick", "OnBuyALLButtonClick"}}},
                {"common_shop_scroll_big", kScrollbarType, 0.6f, 0.19f, 0.02f, 0.52f, "", "",
                 {{"ScrollPosChanged", "OnBigBlueScrollbarPosChanged"}}},
                {"common_shop_B", kButtonType, 0.05f, 0.74f, 0.07f, 0.05f, "", "Boys",
                 {{"MouseClick", "OnSexChange"}}},
                {"common_shop_G", kButtonType, 0.05f, 0.74f, 0.07f, 0.05f, "", "Girls",
                 {{"MouseClick", "OnSexChange"}}},
                {"common_shop_Remove", kButtonType, 0.13f, 0.74f, 0.09f, 0.05f, "", "Remove",
                 {{"MouseClick", "OnRemoveItem"}}},
                {"common_shop_Back", kButtonType, 0.85f, 0.92f, 0.12f, 0.05f, "", "Back",
                 {{"MouseClick", "OnBackButtonMouseUp"}}},
                // The information window and the day list.
                {"common_shop_info_root", kPanelType, 0.65f, 0.55f, 0.32f, 0.2f},
                {"common_shop_info", kPanelType, 0.0f, 0.0f, 1.0f, 0.2f, "common_shop_info_root"},
                {"common_shop_info_text", kMultiLineTextType, 0.03f, 0.22f, 0.94f, 0.5f,
                 "common_shop_info_root"},
                {"common_shop_day_list", kPanelType, 0.65f, 0.3f, 0.3f, 0.22f},
                {"common_shop_day_list_text", kListboxType, 0.03f, 0.05f, 0.94f, 0.9f,
                 "common_shop_day_list", "",
                 {{"MouseLeave", "OnPriceSelectClear"}, {"MouseClick", "OnPriceSelect"}}},
                // The prompt, the success window, the buy-all list and its results.
                {message, kPanelType, 0.25f, 0.35f, 0.5f, 0.25f},
                {"common_shop_message_text", kMultiLineTextType, 0.05f, 0.08f, 0.9f, 0.5f, message},
                {success, kPanelType, 0.25f, 0.35f, 0.5f, 0.25f},
                {"common_shop_buy_success_text", kMultiLineTextType, 0.05f, 0.08f, 0.9f, 0.5f, success},
                {"common_shop_buy_success_wear", kButtonType, 0.1f, 0.68f, 0.35f, 0.22f, success, "Wear",
                 {{"MouseClick", "OnEquipItem"}}},
                {"common_shop_buy_success_put", kButtonType, 0.55f, 0.68f, 0.35f, 0.22f, success, "Later",
                 {{"MouseClick", "OnNotEquipItem"}}},
                {list, kPanelType, 0.25f, 0.2f, 0.5f, 0.5f},
                {"common_shop_shoplist_textinfo", kMultiLineTextType, 0.05f, 0.03f, 0.9f, 0.12f, list},
            }),
            {5, 1, 1, 0.0f, 0.15f, 0.0f, 0.13f,
             {{"common_shop_shoplist_cancel0%d", kButtonType, 0.7f, 0.0f, 0.2f, 0.1f, list, "Cancel",
               {{"MouseClick", "OnBuyAllCancelButtonClick"}}}}},
            Once({{"common_shop_shoplist_scroll", kScrollbarType, 0.93f, 0.15f, 0.04f, 0.65f, list, "",
                   {{"ScrollPosChanged", "OnShoplistScrollbarPosChanged"}}},
                  {results, kPanelType, 0.25f, 0.2f, 0.5f, 0.5f},
                  {"common_shop_shopresult_textinfo", kMultiLineTextType, 0.05f, 0.03f, 0.9f, 0.12f, results},
                  {"common_shop_shopresult_scroll", kScrollbarType, 0.93f, 0.15f, 0.04f, 0.65f, results},
                  {"common_shop_shopresult_wear", kButtonType, 0.05f, 0.86f, 0.28f, 0.1f, results, "wear",
                   {{"MouseClick", "OnEquipItem"}}},
                  {"common_shop_shopresult_put", kButtonType, 0.35f, 0.86f, 0.28f, 0.1f, results, "put",
                   {{"MouseClick", "OnNotEquipItem"}}},
                  {"common_shop_shopresult_close", kButtonType, 0.65f, 0.86f, 0.28f, 0.1f, results, "close",
                   {{"MouseClick", "OnResultClose"}}}}),
            // The rows of both lists and their totals, each total beside its money's icon.
            {5, 1, 1, 0.0f, 0.15f, 0.0f, 0.13f,
             {{"common_shop_shoplist_select_labe0%d", kImageType, 0.03f, 0.0f, 0.08f, 0.1f, list},
              {"common_shop_shoplist_name_text0%d", kMultiLineTextType, 0.12f, 0.0f, 0.31f, 0.1f, list},
              {"common_shop_shoplist_money_type0%d", kImageType, 0.44f, 0.02f, 0.03f, 0.06f, list},
              {"common_shop_shoplist_money_text0%d", kMultiLineTextType, 0.48f, 0.0f, 0.1f, 0.1f, list},
              {"common_shop_shoplist_time_text0%d", kMultiLineTextType, 0.58f, 0.0f, 0.1f, 0.1f, list}}},
            Once({{"common_shop_shoplist_star_icon", kImageType, 0.12f, 0.8f, 0.03f, 0.05f, list, "", {},
                   "set:shop_07 image:icon_star"},
                  {"common_shop_shoplist_moneystar_text", kMultiLineTextType, 0.16f, 0.8f, 0.16f, 0.05f,
                   list},
                  {"common_shop_shoplist_coin_icon", kImageType, 0.36f, 0.8f, 0.03f, 0.05f, list, "", {},
                   "set:shop_07 image:icon_coin"},
                  {"common_shop_shoplist_moneycoin_text", kMultiLineTextType, 0.4f, 0.8f, 0.16f, 0.05f,
                   list}}),
            {5, 1, 1, 0.0f, 0.15f, 0.0f, 0.13f,
             {{"common_shop_shopresult_select_labe0%d", kImageType, 0.03f, 0.0f, 0.08f, 0.1f, results},
              {"common_shop_shopresult_name_text0%d", kMultiLineTextType, 0.12f, 0.0f, 0.31f, 0.1f, results},
              {"common_shop_shopresult_money_type0%d", kImageType, 0.44f, 0.02f, 0.03f, 0.06f, results},
              {"common_shop_shopresult_money_text0%d", kMultiLineTextType, 0.48f, 0.0f, 0.1f, 0.1f, results},
              {"common_shop_shopresult_time_text0%d", kMultiLineTextType, 0.58f, 0.0f, 0.1f, 0.1f, results},
              {"common_shop_shopresult_vx0%d", kImageType, 0.7f, 0.0f, 0.06f, 0.08f, results}}},
            Once({{"common_shop_shopresult_star_icon", kImageType, 0.12f, 0.8f, 0.03f, 0.05f, results, "", {},
                   "set:shop_07 image:icon_star"},
                  {"common_shop_shopresult_moneystar_text", kMultiLineTextType, 0.16f, 0.8f, 0.16f, 0.05f,
                   results},
                  {"common_shop_shopresult_coin_icon", kImageType, 0.36f, 0.8f, 0.03f, 0.05f, results, "", {},
                   "set:shop_07 image:icon_coin"},
                  {"common_shop_shopresult_moneycoin_text", kMultiLineTextType, 0.4f, 0.8f, 0.16f, 0.05f,
                   results},
                  {resultMessage, kPanelType, 0.25f, 0.35f, 0.5f, 0.25f},
                  {"common_shop_buyall_result_text", kMultiLineTextType, 0.05f, 0.08f, 0.9f, 0.5f,
                   resultMessage}}),
        },
        {// Beside the item's own buttons: its information, taking everything off and turning round.
         {"OnShowInfo", root, 0.63f, 0.86f, 0.075f, 0.05f, "Info"},
         {"OnResetButtonClick", root, 0.71f, 0.86f, 0.075f, 0.05f, "Reset"},
         {"OnChangePageClick", root, 0.79f, 0.86f, 0.075f, 0.05f, "Turn"},
         {"OnInfoWindowClosed", "common_shop_info_root", 0.6f, 0.78f, 0.35f, 0.18f, "Close"},
         {"OnMessageNo", message, 0.55f, 0.68f, 0.35f, 0.22f, "No"},
         {"OnMessageBuy", message, 0.1f, 0.68f, 0.35f, 0.22f, "Buy"},
         {"OnBuyAllNoButtonClick", list, 0.55f, 0.86f, 0.35f, 0.1f, "Cancel"},
         {"OnBuyAllYesButtonClick", list, 0.1f, 0.86f, 0.35f, 0.1f, "Buy all"},
         {"OnMessageClose", resultMessage, 0.1f, 0.68f, 0.35f, 0.22f, "Close"},
         {"OnCharge", resultMessage, 0.55f, 0.68f, 0.35f, 0.22f, "Top up"}},
        // The price choice and the coin display answer nothing of their own.
        {"OnPriceSelectSet", "OnMoney"},
        {"OnBigBlueScrollbarPosChanged",
                    "OnShoplistScrollbarPosChanged",
                    "OnBuyItem",
                    "OnGiftItem",
                    "OnMessageNo",
                    "OnShowInfo",
                    "OnInfoWindowClosed",
                    "OnPriceChange",
                    "OnPriceSelectClear",
                    "OnChangePageClick",
                    "OnBuyALLButtonClick",
                    "OnBuyAllCancelButtonClick",
                    "OnBuyAllNoButtonClick",
                    "OnEquipItem",
                    "OnNotEquipItem",
                    "OnResultClose",
                    "OnMessageClose",
                    "OnCharge",
                    "OnBackButtonMouseUp",
                    "OnItemSelectEnter",
                    "OnItemSelectLeave",
                    "OnItemTryEnter",
                    "OnItemTryLeave",
                    "OnItemSelectMove",
                    "OnItemTryMove",
                    "OnMouseOverCharacter",
                    "OnMouseLeaveCharacter",
                    "TipsEnter",
                    "TipsLeave",
                    "TipsMove",
                    "OnTabChanged",
                    "OnSexChange",
                    "OnItemSelectDown",
                    "OnColorChange",
                    "OnTryItem",
                    "OnRemoveItem",
                    "OnResetButtonClick",
                    "OnItemTryDown",
                    "OnPriceSelect",
                    "OnPriceSelectSet",
                    "OnMessageBuy",
                    "OnBuyAllYesButtonClick",
                    "OnMoney"}};
    // clang-format on
    return FromTable(table);
}

ScreenEntry Wardrobe() {
    // The parent of Reset and Shop, which continue the rows of the item's buttons below them at
    // 0.84.
    const char* const root = "gui_cloth";
    // The OK button fires MC_OnMsgNo, the same handler as No, so a box that shows OK alone can
    // never be taken for a confirmed deletion. It also overlaps both other buttons and is not
    // meant to be shown with them.
    const char* const message = "gui_cloth_msg";
    // The parent of the repair's text, price and day list. Its Repair and Cancel buttons are in
    // the handler list, so moving the window means no change there, as their places are fractions
    // of it.
    const char* const fix = "gui_cloth_fix";
    // Five rows from 0.17 in steps of 0.12 end at 0.17 + 4 * 0.12 + 0.1 = 0.75, beside a scroll
    // bar that ends at 0.77 and above the buttons at 0.85. A sixth row would run into the buttons.
    const char* const separate = "gui_cloth_saparate";
    // Nearly the whole screen, 0.9 by 0.85, with its own grids: twelve slots in two rows from 0.12
    // and eighteen candidates in three rows from 0.36. The slots end at 0.12 + 0.11 + 0.1 = 0.33,
    // which leaves the candidates' first row free. The buttons along the bottom stand in steps of
    // 0.15.
    const char* const combine = "gui_cloth_combine_root";
    // A window inside the composing window, so its own children are two levels down: its width of
    // 0.48 is 0.48 * 0.9 = 0.432 of the screen. It is listed after the description texts at the
    // same side and covers them while it is shown.
    const char* const sets = "gui_cloth_combine_r_itemlist";
    // Unlike the list of sets, this window has no parent in the table, so its place is a fraction
    // of the screen. It is listed after the composing window and lies over it.
    const char* const help = "gui_cloth_combine_sethelp";
    // The window of the new set, listed last of all and so above the composing window and the
    // help. Its three buttons are 0.28 wide, at 0.05, 0.37 and 0.69, which leaves gaps of 0.04.
    const char* const get = "gui_cloth_combine_setget";
    // Shared by the six worn slots and the fifteen goods cells. Both grids thus fire the same four
    // handlers, which have to tell them apart by the window the event comes from.
    const std::vector<TableEvent> select = {{"MouseButtonDown", "MD_Select"},
                                            {"MouseEnter", "ME_Select"},
                                            {"MouseLeave", "ML_Select"},
                                            {"MouseMove", "MouseMove"}};
    // clang-format off
    const ScreenTable table = {
        "cloth",
        {
            Once({{"gui_cloth_kuang_gui_cloth_temp", kImageType, 0.02f, 0.05f, 0.6f, 0.75f}}),
            // The tabs, each with its button over the whole of its picture, and below the goods
            // the worn item of each: icon, mark, lock and frame, the slot window over them.
            {6, 0, 6, 0.04f, 0.0f, 0.09f, 0.0f,
             {{"gui_cloth_lab_normal_bg%d", kPanelType, 0.0f, 0.07f, 0.085f, 0.08f},
              {"gui_cloth_lab_normal_icon%d", kImageType, 0.005f, 0.076f, 0.02f, 0.027f},
              {"gui_cloth_lab_up_icon%d", kImageType, 0.06f, 0.076f, 0.02f, 0.027f},
              {"gui_cloth_say_%d", kImageType, 0.01f, 0.11f, 0.065f, 0.03f},
              {"gui_cloth_lab_up%d", kImageType, 0.0f, 0.145f, 0.085f, 0.006f, "", "", {}, kRaisedTab},
              {"gui_cloth_lab_empty%d", kImageType, 0.0f, 0.07f, 0.085f, 0.081f, "", "",
               {{"MouseClick", "MC_OnTabChanged"},
                {"MouseEnter", "TipsEnter"},
                {"MouseLeave", "TipsLeave"},
                {"MouseMove", "TipsMove"}}},
              {"gui_cloth_say_select_label%d", kImageType, 0.0f, 0.6f, 0.085f, 0.1f},
              {"gui_cloth_say_select_rate%d", kImageType, 0.0f, 0.6f, 0.025f, 0.03f},
              {"gui_cloth_say_select_lock%d", kImageType, 0.06f, 0.6f, 0.025f, 0.03f},
              {"gui_cloth_say_select_side%d", kImageType, 0.0f, 0.6f, 0.085f, 0.1f},
              {"gui_cloth_say_select%d", kCellType, 0.0f, 0.6f, 0.085f, 0.1f, "", "", select}}},
            {15, 0, 5, 0.05f, 0.19f, 0.105f, 0.13f,
             {{"gui_cloth_select_label%d", kImageType, 0.0f, 0.0f, 0.1f, 0.12f},
              {"gui_cloth_wrap%d", kImageType, 0.0f, 0.0f, 0.1f, 0.12f},
              {"gui_cloth_rate%d", kImageType, 0.0f, 0.0f, 0.03f, 0.036f},
              {"gui_cloth_select_side%d", kImageType, 0.0f, 0.0f, 0.1f, 0.12f},
              {"gui_cloth_select%d", kCellType, 0.0f, 0.0f, 0.1f, 0.12f, "", "", select}}},
            Once({{"gui_cloth_scroll_big", kScrollbarType, 0.585f, 0.19f, 0.02f, 0.39f, "", "",
                   {{"ScrollPosChanged", "SPC_OnBigBlue"}}},
                  {"gui_cloth_character", kImageType, 0.65f, 0.08f, 0.32f, 0.4f, "", "",
                   {{"MouseEnter", "ME_OnCharacter"}, {"MouseLeave", "ML_OnCharacter"}}},
                  // The information panel of the selected item and its buttons.
                  {"gui_cloth_object_status", kImageType, 0.65f, 0.5f, 0.05f, 0.06f},
                  {"gui_cloth_name_text_shadow", kMultiLineTextType, 0.71f, 0.5f, 0.26f, 0.04f},
                  {"gui_cloth_name_text", kMultiLineTextType, 0.71f, 0.5f, 0.26f, 0.04f},
                  {"gui_cloth_time_text", kMultiLineTextType, 0.71f, 0.545f, 0.26f, 0.04f},
                  {"gui_cloth_sx_00", kImageType, 0.65f, 0.59f, 0.03f, 0.04f}}),
            {3, 1, 3, 0.69f, 0.0f, 0.08f, 0.0f,
             {{"gui_cloth_sx_%02d", kImageType, 0.0f, 0.59f, 0.03f, 0.04f},
              {"gui_cloth_lv_%02d", kMultiLineTextType, 0.03f, 0.59f, 0.04f, 0.04f}}},
            Once({
                {"gui_cloth_down_right_BG03", kImageType, 0.65f, 0.635f, 0.32f, 0.005f},
                {"gui_cloth_down_right_BG04", kImageType, 0.65f, 0.64f, 0.32f, 0.005f},
                {"gui_cloth_info", kPanelType, 0.65f, 0.3f, 0.32f, 0.15f},
                {"gui_cloth_Open", kButtonType, 0.65f, 0.66f, 0.075f, 0.05f, "", "Open",
                 {{"MouseClick", "MC_OnOpen"}}},
                {"gui_cloth_Wear", kButtonType, 0.73f, 0.66f, 0.075f, 0.05f, "", "Wear",
                 {{"MouseClick", "MC_OnWear"}}},
                {"gui_cloth_Fix", kButtonType, 0.81f, 0.66f, 0.075f, 0.05f, "", "Fix",
                 {{"MouseClick", "MC_OnFix"}}},
                {"gui_cloth_Remove", kButtonType, 0.89f, 0.66f, 0.075f, 0.05f, "", "Remove",
                 {{"MouseClick", "MC_OnRemove"}}},
                {"gui_cloth_Gift", kButtonType, 0.65f, 0.72f, 0.075f, 0.05f, "", "Gift",
                 {{"MouseClick", "MC_OnGift"}}},
                {"gui_cloth_Delete", kButtonType, 0.73f, 0.72f, 0.075f, 0.05f, "", "Delete",
                 {{"MouseClick", "MC_OnDelete"}}},
                {"gui_cloth_Info", kButtonType, 0.81f, 0.72f, 0.075f, 0.05f, "", "Info",
                 {{"MouseClick", "MC_OnInfo"}}},
                {"gui_cloth_Saparate", kButtonType, 0.89f, 0.72f, 0.075f, 0.05f, "", "Saparate",
                 {{"MouseClick", "MC_OnSaparate"}}},
                {"gui_cloth_Back", kButtonType, 0.85f, 0.92f, 0.12f, 0.05f, "", "Back",
                 {{"MouseClick", "MC_OnBackButton"}}},
                // The delete confirmation.
                {message, kPanelType, 0.25f, 0.35f, 0.5f, 0.25f},
                {"gui_cloth_message_text", kMultiLineTextType, 0.05f, 0.08f, 0.9f, 0.5f, message},
                {"gui_cloth_message_yes", kButtonType, 0.1f, 0.68f, 0.35f, 0.22f, message, "Yes",
                 {{"MouseClick", "MC_OnMsgYes"}}},
                {"gui_cloth_message_no", kButtonType, 0.55f, 0.68f, 0.35f, 0.22f, message, "No",
                 {{"MouseClick", "MC_OnMsgNo"}}},
                {"gui_cloth_message_ok", kButtonType, 0.32f, 0.68f, 0.35f, 0.22f, message, "OK",
                 {{"MouseClick", "MC_OnMsgNo"}}},
                // The repair.
                {fix, kPanelType, 0.25f, 0.3f, 0.5f, 0.35f},
                {"gui_cloth_fix_message", kMultiLineTextType, 0.05f, 0.05f, 0.9f, 0.2f, fix},
                {"gui_cloth_fix_type", kImageType, 0.05f, 0.3f, 0.08f, 0.12f, fix},
                {"gui_cloth_fix_price", kMultiLineTextType, 0.15f, 0.3f, 0.3f, 0.12f, fix},
                {"gui_cloth_fix_day_combox", kComboboxType, 0.5f, 0.3f, 0.45f, 0.12f, fix, "",
                 {{"ListSelectionAccepted", "CSC_OnComboBox"}}},
                // The set separation.
                {separate, kPanelType, 0.2f, 0.15f, 0.6f, 0.6f},
                {"gui_cloth_saparate_textinfo", kMultiLineTextType, 0.05f, 0.03f, 0.9f, 0.12f, separate},
            }),
            {5, 1, 1, 0.0f, 0.17f, 0.0f, 0.12f,
             {{"gui_cloth_saparate_select_labe0%d", kImageType, 0.05f, 0.0f, 0.08f, 0.1f, separate},
              {"gui_cloth_saparate_name_text0%d", kMultiLineTextType, 0.15f, 0.0f, 0.35f, 0.1f, separate},
              {"gui_cloth_saparate_type_text0%d", kMultiLineTextType, 0.52f, 0.0f, 0.2f, 0.1f, separate},
              {"gui_cloth_saparate_time_text0%d", kMultiLineTextType, 0.74f, 0.0f, 0.15f, 0.1f, separate}}},
            // Composing a coordination set: the chosen set, its twelve slots, the candidates, the
            // list of sets, the description, the help and the new set.
            Once({{"gui_cloth_saparate_scroll", kScrollbarType, 0.92f, 0.17f, 0.04f, 0.6f, separate, "",
                   {{"ScrollPosChanged", "SPC_OnSetlist"}}},
                  {"gui_cloth_compose", kButtonType, 0.65f, 0.78f, 0.1f, 0.05f, "", "Compose",
                   {{"MouseClick", "MC_OnCombine"}}},
                  {combine, kPanelType, 0.05f, 0.05f, 0.9f, 0.85f},
                  {"gui_cloth_combine_l_sel_item_label", kImageType, 0.02f, 0.02f, 0.06f, 0.08f, combine},
                  {"gui_cloth_combine_l_sel_item_rank", kImageType, 0.02f, 0.02f, 0.02f, 0.03f, combine},
                  {"gui_cloth_combine_l_sel_name", kMultiLineTextType, 0.09f, 0.02f, 0.3f, 0.05f, combine}}),
            {12, 0, 6, 0.02f, 0.12f, 0.075f, 0.11f,
             {{"gui_cloth_combine_l_coordslot_item_label%d", kImageType, 0.0f, 0.0f, 0.07f, 0.1f, combine},
              {"gui_cloth_combine_l_coordslot_item_rank%d", kImageType, 0.0f, 0.0f, 0.07f, 0.1f, combine},
              {"gui_cloth_combine_l_coordslot_item_gray%d", kImageType, 0.0f, 0.0f, 0.07f, 0.1f, combine},
              {"gui_cloth_combine_l_coordslot_item_select_side%d", kImageType, 0.0f, 0.0f, 0.07f, 0.1f,
               combine},
              {"gui_cloth_combine_l_coordslot_item_select%d", kCellType, 0.0f, 0.0f, 0.07f, 0.1f, combine, "",
               {{"MouseButtonDown", "MC_OnSetSelect"},
                {"MouseEnter", "ME_OnSetSelect"},
                {"MouseLeave", "ML_OnSetSelect"}}}}},
            {18, 0, 6, 0.02f, 0.36f, 0.075f, 0.11f,
             {{"gui_cloth_combine_l_coorditem_item_label%d", kImageType, 0.0f, 0.0f, 0.07f, 0.1f, combine},
              {"gui_cloth_combine_l_coorditem_item_rank%d", kImageType, 0.0f, 0.0f, 0.07f, 0.1f, combine},
              {"gui_cloth_combine_l_coorditem_item_select_side%d", kImageType, 0.0f, 0.0f, 0.07f, 0.1f,
               combine},
              {"gui_cloth_combine_l_coorditem_item_select%d", kCellType, 0.0f, 0.0f, 0.07f, 0.1f, combine, "",
               {{"MouseButtonDown", "MC_OnSetItem"}, {"MouseEnter", "ME_OnSetItem"}, {"MouseLeave",
                "ML_OnSetItem"}}}}},
            Once({{"gui_cloth_combine_l_coorditem_scroll_big", kScrollbarType, 0.47f, 0.36f, 0.02f, 0.33f,
             combine, "",
                   {{"ScrollPosChanged", "SPC_OnSetBigBlue"}}},
                  {"gui_cloth_combine_l_coordslot_compose", kButtonType, 0.02f, 0.9f, 0.14f, 0.07f, combine,
                   "Compose",
                   {{"MouseClick", "MC_OnSetConbine"}}},
                  {"gui_cloth_combine_r_iteminfo_name_bg", kMultiLineTextType, 0.52f, 0.02f, 0.45f, 0.05f,
                   combine},
                  {"gui_cloth_combine_r_iteminfo_name", kMultiLineTextType, 0.52f, 0.02f, 0.45f, 0.05f,
                   combine},
                  {"gui_cloth_combine_r_iteminfo_describe", kMultiLineTextType, 0.52f, 0.08f, 0.45f, 0.3f,
                   combine},
                  {"gui_cloth_combine_r_iteminfo_coord", kMultiLineTextType, 0.52f, 0.4f, 0.45f, 0.2f,
                   combine},
                  {"gui_cloth_combine_r_iteminfo_decompo", kMultiLineTextType, 0.52f, 0.62f, 0.45f, 0.2f,
                   combine},
                  {sets, kPanelType, 0.5f, 0.05f, 0.48f, 0.8f, combine},
                  {"gui_cloth_combine_r_itemlist_boy", kButtonType, 0.02f, 0.02f, 0.16f, 0.07f, sets, "boy",
                   {{"MouseClick", "MD_OnSetSex"}}},
                  {"gui_cloth_combine_r_itemlist_girl", kButtonType, 0.2f, 0.02f, 0.16f, 0.07f, sets, "girl",
                   {{"MouseClick", "MD_OnSetSex"}}}}),
            {5, 0, 1, 0.0f, 0.12f, 0.0f, 0.15f,
             {{"gui_cloth_combine_r_itemlist_item_label%d", kImageType, 0.02f, 0.0f, 0.12f, 0.13f, sets},
              {"gui_cloth_combine_r_itemlist_item_rank%d", kImageType, 0.02f, 0.0f, 0.04f, 0.04f, sets},
              {"gui_cloth_combine_r_itemlist_item_name_text%d", kMultiLineTextType, 0.16f, 0.0f, 0.4f,
               0.06f, sets},
              {"gui_cloth_combine_r_itemlist_item_l_text%d", kMultiLineTextType, 0.16f, 0.07f, 0.2f, 0.06f,
               sets},
              {"gui_cloth_combine_r_itemlist_item_r_text%d", kMultiLineTextType, 0.4f, 0.07f, 0.2f, 0.06f,
               sets},
              {"gui_cloth_combine_r_itemlist_empty%d", kCellType, 0.02f, 0.0f, 0.85f, 0.13f, sets, "",
               {{"MouseClick", "MC_OnSetListSelect"}}}}},
            Once({{"gui_cloth_combine_r_itemlist_scroll_big", kScrollbarType, 0.9f, 0.12f, 0.05f, 0.75f,
             sets, "",
                   {{"ScrollPosChanged", "SPC_OnSetListBigBlue"}}},
                  {help, kPanelType, 0.2f, 0.2f, 0.6f, 0.5f, "", "Compose a set from its parts"},
                  {get, kPanelType, 0.25f, 0.25f, 0.5f, 0.45f},
                  {"gui_cloth_combine_setget_item_label", kImageType, 0.05f, 0.05f, 0.2f, 0.3f, get},
                  {"gui_cloth_combine_setget_name", kMultiLineTextType, 0.3f, 0.05f, 0.65f, 0.1f, get},
                  {"gui_cloth_combine_setget_describe", kMultiLineTextType, 0.3f, 0.18f, 0.65f, 0.5f, get}}),
        },
        {{"MC_OnReset", root, 0.65f, 0.84f, 0.075f, 0.05f, "Reset"},
         {"MC_OnGotoShop", root, 0.73f, 0.84f, 0.075f, 0.05f, "Shop"},
         {"MC_OnFixConfirm", fix, 0.1f, 0.8f, 0.35f, 0.15f, "Repair"},
         {"MC_OnFixCancel", fix, 0.55f, 0.8f, 0.35f, 0.15f, "Cancel"},
         {"MC_OnSetSaparate", separate, 0.1f, 0.85f, 0.35f, 0.1f, "Separate"},
         {"MC_OnSetClose", separate, 0.55f, 0.85f, 0.35f, 0.1f, "Close"},
         {"MC_OnSetListClose", sets, 0.6f, 0.9f, 0.35f, 0.08f, "Close"},
         {"MC_OnConbineClose", combine, 0.17f, 0.9f, 0.14f, 0.07f, "Close"},
         {"MC_OnCombineSelect", combine, 0.32f, 0.9f, 0.14f, 0.07f, "Compose"},
         {"MC_OnCombineReset", combine, 0.47f, 0.9f, 0.14f, 0.07f, "Reset"},
         {"MC_OnSetHelp", combine, 0.62f, 0.9f, 0.14f, 0.07f, "Help"},
         {"MC_OnSetTypeSort", combine, 0.77f, 0.9f, 0.14f, 0.07f, "By kind"},
         {"MC_OnSetValueSort", combine, 0.85f, 0.82f, 0.14f, 0.07f, "By value"},
         {"MC_OnCombineItemSelect", combine, 0.32f, 0.82f, 0.14f, 0.07f, "Pick part"},
         {"MC_OnSetHelpClose", help, 0.6f, 0.85f, 0.35f, 0.1f, "Close"},
         {"MC_OnSetWear", get, 0.05f, 0.8f, 0.28f, 0.15f, "Wear"},
         {"MC_OnSetGift", get, 0.37f, 0.8f, 0.28f, 0.15f, "Give"},
         {"MC_OnSetGetClose", get, 0.69f, 0.8f, 0.28f, 0.15f, "Close"}},
        // The information panel closes with the next choice.
        {"MC_OnInfoClose"},
        {"SPC_OnBigBlue",   "MC_OnInfo",       "MC_OnSaparate",   "MC_OnOpen",       "MC_OnWear",
                    "MC_OnFix",        "MC_OnRemove",     "MC_OnGift",       "MC_OnDelete",
                         "MC_OnBackButton",
                    "MC_OnReset",      "MD_Select",       "ME_Select",       "ML_Select",       "MouseMove",
                    "MC_OnInfoClose",  "ME_OnCharacter",  "ML_OnCharacter",  "MC_OnTabChanged", "TipsEnter",
                    "TipsLeave",       "TipsMove",        "MC_OnFixConfirm", "MC_OnFixCancel",
                      "CSC_OnComboBox",
                    "MC_OnSetSaparate", "MC_OnSetClose",  "SPC_OnSetlist",   "MC_OnMsgYes",     "MC_OnMsgNo",
                    "MC_OnGotoShop",
                    "MC_OnSetHelp",    "MC_OnConbineClose", "MC_OnCombineSelect", "MC_OnCombineReset",
                    "MC_OnSetConbine", "MC_OnSetTypeSort",  "MC_OnSetValueSort",  "SPC_OnSetBigBlue",
                    "MD_OnSetSex",     "SPC_OnSetListBigBlue", "MC_OnSetListClose", "MC_OnSetHelpClose",
                    "MC_OnSetGetClose", "MC_OnSetGift",     "MC_OnSetWear",       "MC_OnSetSelect",
                    "ME_OnSetSelect",  "ML_OnSetSelect",    "MC_OnSetItem",       "ME_OnSetItem",
                    "ML_OnSetItem",    "MC_OnSetListSelect", "MC_OnCombineItemSelect", "MC_OnCombine"}};
    // clang-format on
    return FromTable(table);
}

// ---- Pictures ----

struct Rgba {
    // Channels run from 0 to 255. Alpha is kept as it is given, so a value below 255 makes a
    // translucent mark in the finished picture. The type is separate from paint::Rgba, which the
    // text functions take.
    uint8_t r, g, b, a;
};

// Writes a solid rectangle and is the base of the other shapes here. It replaces the pixels, alpha
// included, and mixes nothing: of two overlapping shapes the later one wins, so the order of calls
// decides the picture. A width or height of zero or less paints nothing.
void Fill(Picture& p, int x0, int y0, int w, int h, Rgba c) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            // Parts outside the picture are dropped, so a shape may hang over an edge. The signs
            // are tested first, because a negative number cast to unsigned would turn into a huge
            // one. The test looks at width and height only; the pixel buffer must have its full
            // size before the first call.
            if (x < 0 || y < 0 || uint32_t(x) >= p.width || uint32_t(y) >= p.height) continue;
            // Rows follow one another without padding, four bytes a pixel: x = 3, y = 2 in a
            // picture 256 wide starts at (2 * 256 + 3) * 4 = 2060. The casts come first so that
            // the product is formed in size_t.
            uint8_t* px = &p.rgba[(size_t(y) * p.width + size_t(x)) * 4];
            px[0] = c.r;
            px[1] = c.g;
            px[2] = c.b;
            px[3] = c.a;
        }
}

// Four bars drawn inwards from the edge, so the outer size stays w by h whatever the thickness.
// The inside is left as it was: on an empty picture it remains transparent, over a filled one the
// filling shows. The bars overlap in the corners, which is harmless because Fill replaces and does
// not blend.
void Frame(Picture& p, int x0, int y0, int w, int h, int t, Rgba c) {
    Fill(p, x0, y0, w, t, c);
    Fill(p, x0, y0 + h - t, w, t, c);
    Fill(p, x0, y0, t, h, c);
    Fill(p, x0 + w - t, y0, t, h, c);
}

// A digit of seven segments in a 12 x 16 cell.
void Digit(Picture& p, int x0, int y0, int digit, Rgba c) {
    // One mask for each digit, picked by the digit itself, which therefore has to be from 0 to 9.
    // Bit s of a mask switches on entry s of the segment table below, so the two tables depend on
    // one another's order.
    static const uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    // The bars' places inside the cell. Together they cover columns 2 to 9 and rows 1 to 14 of the
    // 12 by 16, so there is an empty margin on every side and digits set side by side do not run
    // into each other.
    const struct {
        int x, y, w, h;
    } segment[7] = {{3, 1, 6, 2}, {8, 2, 2, 6}, {8, 8, 2, 6}, {3, 13, 6, 2},
                    {2, 8, 2, 6}, {2, 2, 2, 6}, {3, 7, 6, 2}};
    for (int s = 0; s < 7; ++s)
        if (kSegments[digit] & (1 << s))
            Fill(p, x0 + segment[s].x, y0 + segment[s].y, segment[s].w, segment[s].h, c);
}

// The areas of the marks picture.
struct Area {
    // The key that Named looks up, by its text. It is not what the screens ask for: the same area
    // can go into several sets under other names.
    const char* name;
    // In pixels of the marks picture, from its top left corner.
    int x, y, w, h;
};
// These places are written a second time as plain numbers in DrawMarks, DrawBadge, DrawPitch and
// DrawOptions' calls. Moving an area means moving its drawing too. The rows here reach from 16
// down to 160, where the words begin.
constexpr Area kStateAreas[] = {
    {"using", 0, 16, 16, 16},
    {"overtime", 16, 16, 16, 16},
    {"mod_using", 32, 16, 32, 16},
    {"mod_overdue", 64, 16, 32, 16},
    {"mod_notuse", 96, 16, 32, 16},
    {"gray", 128, 16, 16, 16},
    {"select", 144, 16, 16, 16},
    {"side", 160, 16, 16, 16},
    {"lock", 176, 16, 16, 16},
    {"tab", 0, 32, 16, 16},
    {"normal", 16, 32, 16, 16},
    {"raised", 32, 32, 16, 16},
    {"frame", 64, 32, 32, 32},
    {"badge", 96, 32, 32, 32},
    // The room screens' marks.
    {"pitch", 0, 64, 160, 96},
    {"items", 160, 64, 16, 16},
    {"keeper", 176, 64, 16, 16},
    {"no_items", 192, 64, 16, 16},
    {"no_keeper", 208, 64, 16, 16},
    {"stake", 224, 64, 16, 16},
};

// The mail list's icons, the item marks and covers, and the lists' row looks.
constexpr Area kMarkAreas[] = {
    {"mail_new", 0, 196, 16, 16},
    {"mail_read", 16, 196, 16, 16},
    {"gift_new", 32, 196, 16, 16},
    {"gift_read", 48, 196, 16, 16},
    {"accept", 64, 196, 16, 16},
    {"invite", 80, 196, 16, 16},
    {"yes", 96, 196, 16, 16},
    {"no", 112, 196, 16, 16},
    {"rare", 128, 196, 16, 16},
    {"very", 144, 196, 16, 16},
    {"extra", 160, 196, 16, 16},
    {"wrap", 176, 196, 16, 16},
    {"disabled", 192, 196, 16, 16},
    {"wornout", 208, 196, 16, 16},
    {"plain", 224, 196, 16, 16},
    {"clock", 240, 196, 16, 16},
    {"count", 176, 224, 16, 16},
    {"row_chosen", 192, 224, 16, 16},
    {"row_clear", 208, 224, 16, 16},
    {"my_row", 224, 224, 16, 16},
    {"my_row_on", 240, 224, 16, 16},
    {"official_row", 176, 240, 16, 16},
    {"official_row_on", 192, 240, 16, 16},
    {"wrapped", 208, 240, 16, 16},
    {"set_mark", 224, 240, 16, 16},
    // The manner marks, from red to gold.
    {"manner_mark0", 0, 272, 16, 16},
    {"manner_mark1", 16, 272, 16, 16},
    {"manner_mark2", 32, 272, 16, 16},
    {"manner_mark3", 48, 272, 16, 16},
    {"manner_mark4", 64, 272, 16, 16},
};

// The words the item screens' tabs, labels and badges show, each in an area of its own of the
// marks picture: a tab's label (48 x 12), the shop's badges (40 x 12).
struct Word {
    // Looked up by Named after the two area tables, so a name must not occur in those; the
    // prefixes word_, badge_ and rarity_ keep them apart.
    const char* name;
    // The letters painted into the picture. Two entries may have the same text, as word_set and
    // badge_set do, because they are told apart by name and look.
    const char* text;
    // The width also chooses the look in DrawScreenMarks: 40 gets a red plate, 64 a violet one,
    // any other width plain letters. Changing a width can therefore change the background as well.
    int x, y, w, h;
};
// Five tab labels of 48 fill a row up to 240, six badges of 40 likewise, and four rarities of 64
// take the full 256. The badges at 212 end at 224, where the raised tab icons begin, and the
// rarities start at 256, below the normal ones.
constexpr Word kWords[] = {
    {"word_hair", "HAIR", 0, 160, 48, 12},
    {"word_face", "FACE", 48, 160, 48, 12},
    {"word_upper", "UPPER", 96, 160, 48, 12},
    {"word_lower", "LOWER", 144, 160, 48, 12},
    {"word_shoes", "SHOES", 192, 160, 48, 12},
    {"word_pr", "PR", 0, 172, 48, 12},
    {"word_glasses", "GLASSES", 48, 172, 48, 12},
    {"word_body", "BODY", 96, 172, 48, 12},
    {"word_hands", "HANDS", 144, 172, 48, 12},
    {"word_feet", "FEET", 192, 172, 48, 12},
    {"word_set", "SET", 0, 184, 48, 12},
    {"word_draw", "DRAW", 48, 184, 48, 12},
    {"word_exchange", "EXCHANGE", 96, 184, 48, 12},
    {"word_lucky", "LUCKY", 144, 184, 48, 12},
    {"badge_new", "NEW", 0, 212, 40, 12},
    {"badge_hot", "HOT", 40, 212, 40, 12},
    {"badge_sale", "SALE", 80, 212, 40, 12},
    {"badge_trial", "TRIAL", 120, 212, 40, 12},
    {"badge_unique", "UNIQUE", 160, 212, 40, 12},
    {"badge_set", "SET", 200, 212, 40, 12},
    {"rarity_normal", "COMMON", 0, 256, 64, 12},
    {"rarity_rare", "RARE", 64, 256, 64, 12},
    {"rarity_very", "VERY RARE", 128, 256, 64, 12},
    {"rarity_extra", "EXTRA RARE", 192, 256, 64, 12},
};
// The tabs' small icons (two letters on a key, 16 x 16), normal in the row at 240 and raised in
// the row at 224, by tab: hair, face, upper, lower, shoes, PR, glasses, body, hands, feet, set.
constexpr const char* kTabIconLetters[11] = {"HA", "FA", "UP", "LO", "SH", "PR",
                                             "GL", "BO", "HN", "FT", "ST"};

// A ring around a centre, of radius r and thickness t.
void Ring(Picture& p, int cx, int cy, int r, int t, Rgba c) {
    // The square around the centre is 2r + 1 pixels wide, so a ring of radius 7 in the middle of a
    // 16 x 16 cell, at 8, reaches from 1 to 15. With t equal to r the inner bound is zero and the
    // ring becomes a full disc, which several marks use. The thickness must not exceed the radius,
    // since the square of the negative difference would open a hole again.
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            // Compared as squares, in whole numbers, so no root is needed. With r = 7 and t = 2
            // the painted pixels have d from 25 to 49: one 5 to the right of the centre is
            // painted, one 4 to the right, with 16, is not.
            const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (d <= r * r && d >= (r - t) * (r - t)) Fill(p, x, y, 1, 1, c);
        }
}

// A diagonal cross over a 16 x 16 mark: the option is off.
void Crossed(Picture& p, int x0, int y0, Rgba c) {
    // The strokes are two pixels wide, so the ends 0 and 15 are left out. At i = 0 the rising
    // stroke would start at column 15 and spill into the next cell, and at i = 15 the falling one
    // would do the same.
    for (int i = 1; i < 15; ++i) {
        Fill(p, x0 + i, y0 + i, 2, 1, c);
        Fill(p, x0 + 15 - i, y0 + i, 2, 1, c);
    }
}

// The pitch seen from above: mown stripes, the touch lines, the half-way line with its circle,
// the penalty areas and the goals at both ends.
void DrawPitch(Picture& p, int x0, int y0) {
    // The grass goes down first and the lines over it, because Fill replaces what is there. The
    // numbers assume the area of 160 x 96 that the table calls pitch.
    const Rgba line = {240, 245, 240, 255};
    // Ten stripes of 16 fill the width of 160 exactly; even ones are the darker green and odd ones
    // the lighter.
    for (int stripe = 0; stripe < 10; ++stripe)
        Fill(p, x0 + 16 * stripe, y0, 16, 96,
             stripe % 2 == 0 ? Rgba{50, 140, 60, 255} : Rgba{60, 155, 70, 255});
    // A margin of 6 remains on every side: 6 + 148 = 154 of 160 and 6 + 84 = 90 of 96. The goals
    // fit into the margins at the left and right.
    Frame(p, x0 + 6, y0 + 6, 148, 84, 2, line);
    // Two pixels at 79 and 80, so that the line lies evenly about the middle of 160.
    Fill(p, x0 + 79, y0 + 6, 2, 84, line);
    Ring(p, x0 + 80, y0 + 48, 14, 2, line);
    Frame(p, x0 + 6, y0 + 28, 22, 40, 2, line);
    // The mirror of the left area: 132 + 22 = 154, the outer edge of the touch line, just as the
    // left one starts at 6.
    Frame(p, x0 + 132, y0 + 28, 22, 40, 2, line);
    // Columns 1 to 5, right outside the line that begins at 6. The right goal takes 154 to 158 in
    // the same way, and both are 16 high around the middle at 48.
    Fill(p, x0 + 1, y0 + 40, 5, 16, {250, 250, 250, 255});
    Fill(p, x0 + 154, y0 + 40, 5, 16, {250, 250, 250, 255});
}

// A badge of 32 x 32: a five-pointed star on a blue disc with a golden rim.
void DrawBadge(Picture& p, int x0, int y0) {
    // The thickness equals the radius, which makes this a full disc. The next ring has the same
    // radius and replaces the disc's outer two pixels with the rim, so it has to come second.
    Ring(p, x0 + 16, y0 + 16, 15, 15, {40, 80, 170, 255});
    Ring(p, x0 + 16, y0 + 16, 15, 2, {230, 190, 60, 255});
    float px[10], py[10];
    for (int k = 0; k < 10; ++k) {
        // Ten corners, a tenth of a turn apart, take turns between the points at radius 11 and the
        // notches at 4.5. The start is a quarter turn back, which is upwards as y grows downwards:
        // corner 0 lies at (16, 5).
        const float angle = -1.5707963f + 0.6283185f * float(k), r = k % 2 == 0 ? 11.0f : 4.5f;
        px[k] = 16.0f + r * std::cos(angle);
        py[k] = 16.0f + r * std::sin(angle);
    }
    // The star is tested pixel by pixel at the pixels' centres, hence the 0.5 added below. The
    // corners are kept relative to the badge, and x0 and y0 are added only when a pixel is
    // painted.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            bool inside = false;  // the even-odd rule over the star's ten edges
            // j trails k by one corner and starts at 9, so that the edge from the last corner to
            // the first is tested too. An edge counts only if its ends lie on different sides of
            // the pixel's row, which also keeps the division from meeting a zero height. A pixel
            // with an odd number of edges to its right is inside.
            for (int k = 0, j = 9; k < 10; j = k++)
                if ((py[k] > float(y) + 0.5f) != (py[j] > float(y) + 0.5f) &&
                    float(x) + 0.5f < (px[j] - px[k]) * (float(y) + 0.5f - py[k]) / (py[j] - py[k]) + px[k])
                    inside = !inside;
            if (inside) Fill(p, x0 + x, y0 + y, 1, 1, {250, 220, 70, 255});
        }
}

// The room's option marks: a parcel for items, a glove for goalkeepers (each crossed out when
// off) and a coin for a stake.
void DrawOptions(Picture& p, int x0, int y0) {
    // The first pass draws the marks of options that are on, the second draws the same two 32
    // pixels further right and crosses them out. Called at 160, the marks come to stand at 160,
    // 176, 192 and 208, as the table has items, keeper, no_items and no_keeper.
    for (int off = 0; off < 2; ++off) {
        const int items = x0 + 32 * off, keeper = items + 16;
        // Box first, then the two ribbons over it; the other way round the box would hide them.
        Fill(p, items + 2, y0 + 4, 12, 10, {230, 170, 50, 255});
        Fill(p, items + 7, y0 + 4, 2, 10, {160, 60, 40, 255});
        Fill(p, items + 2, y0 + 8, 12, 2, {160, 60, 40, 255});
        Fill(p, keeper + 4, y0 + 5, 8, 9, {240, 240, 240, 255});
        // Four fingers one pixel wide with one pixel between them, on rows 2 to 4, ending right on
        // top of the palm that starts at row 5.
        for (int finger = 0; finger < 4; ++finger)
            Fill(p, keeper + 4 + 2 * finger, y0 + 2, 1, 3, {240, 240, 240, 255});
        Fill(p, keeper + 1, y0 + 7, 3, 3, {240, 240, 240, 255});
        // Drawn after the palm and the thumb, so the outline stays whole where the thumb meets the
        // hand.
        Frame(p, keeper + 4, y0 + 5, 8, 9, 1, {60, 90, 170, 255});
        // The cross must follow the mark it covers.
        if (off == 1) {
            Crossed(p, items, y0, {220, 40, 40, 255});
            Crossed(p, keeper, y0, {220, 40, 40, 255});
        }
    }
    // The fifth cell, at 224 when x0 is 160. A full disc and then its darker rim.
    Ring(p, x0 + 64 + 8, y0 + 8, 6, 6, {240, 200, 50, 255});
    Ring(p, x0 + 64 + 8, y0 + 8, 6, 1, {170, 120, 20, 255});
}

// The mail list's icons, the item marks, covers and row looks, the words and the tabs' icons.
void DrawScreenMarks(Picture& p) {
    namespace paint = demo::paint;
    // These two have the type that CentredText takes. Fill, Frame and Ring take the Rgba of this
    // file, so the colours for shapes are written separately.
    const paint::Rgba white = {255, 255, 255, 255}, dark = {30, 30, 40, 255};
    // Takes only the left edge of the cell, as the rows are fixed: the paper covers 200 to 209
    // inside the cells that start at 196. The edge is drawn after the paper, and the flap after
    // both.
    auto envelope = [&](int x, Rgba paper, Rgba edge) {
        Fill(p, x + 1, 200, 14, 10, paper);
        Frame(p, x + 1, 200, 14, 10, 1, edge);
        // Two slanting lines from the upper corners meet in the middle, at columns 7 and 8. The
        // whole-number division gives the slope of two down for three across: for i = 0 to 6 the
        // rows are 201, 201, 202, 203, 203, 204 and 205.
        for (int i = 0; i < 7; ++i) {  // the flap
            Fill(p, x + 1 + i, 201 + i * 2 / 3, 1, 1, edge);
            Fill(p, x + 14 - i, 201 + i * 2 / 3, 1, 1, edge);
        }
    };
    envelope(0, {250, 230, 120, 255}, {150, 100, 20, 255});
    envelope(16, {200, 200, 205, 255}, {110, 110, 120, 255});
    // The box is filled first and the ribbon's bands over it, for they would vanish under it
    // otherwise.
    auto parcel = [&](int x, Rgba box, Rgba ribbon) {
        Fill(p, x + 2, 201, 12, 11, box);
        Fill(p, x + 7, 201, 2, 11, ribbon);
        Fill(p, x + 2, 205, 12, 2, ribbon);
        Fill(p, x + 5, 198, 6, 3, ribbon);
    };
    parcel(32, {230, 90, 80, 255}, {250, 220, 80, 255});
    parcel(48, {170, 150, 150, 255}, {210, 200, 170, 255});
    // A short stroke of four steps down and a long one of seven up. The first ends at (x + 6,
    // 208), where the second begins, so there is no gap at the corner.
    auto tick = [&](int x, Rgba c) {
        for (int i = 0; i < 4; ++i) Fill(p, x + 3 + i, 205 + i, 2, 2, c);
        for (int i = 0; i < 7; ++i) Fill(p, x + 6 + i, 208 - i, 2, 2, c);
    };
    tick(64, {60, 190, 80, 255});
    // The pole and the cloth stand in the cell from 80 to 95, which the table calls invite. The
    // cloth starts at 85, right beside the pole's two pixels.
    Fill(p, 83, 199, 2, 12, {80, 110, 210, 255});  // a flag: an invitation
    Fill(p, 85, 199, 9, 6, {80, 140, 240, 255});
    tick(96, {40, 200, 70, 255});
    Crossed(p, 112, 196, {230, 50, 50, 255});
    // In the order of the areas rare, very and extra, at 128, 144 and 160. The loop finds the
    // place by the index, so another order here would swap the grades' colours.
    const Rgba grades[3] = {{70, 200, 110, 255}, {70, 130, 240, 255}, {190, 80, 230, 255}};
    for (int g = 0; g < 3; ++g) {
        const int x = 128 + 16 * g;
        // A disc in the grade's colour; the white ring of the same radius that follows replaces
        // only its outermost pixels.
        Ring(p, x + 8, 204, 6, 6, grades[g]);
        Ring(p, x + 8, 204, 6, 1, {255, 255, 255, 255});
    }
    // The tint has an alpha of 110, so an icon below it shows through. The ribbon's two bands
    // replace the tint where they cross it, with 200 instead, and are thus nearly opaque.
    Fill(p, 176, 196, 16, 16, {250, 200, 80, 110});  // wrapped: a ribbon over the icon
    Fill(p, 183, 196, 2, 16, {220, 60, 60, 200});
    Fill(p, 176, 203, 16, 2, {220, 60, 60, 200});
    // An alpha of 150 darkens the icon below and still lets its shape be made out.
    Fill(p, 192, 196, 16, 16, {60, 60, 60, 150});   // not for this character
    Fill(p, 208, 196, 16, 16, {120, 40, 30, 120});  // worn out
    Crossed(p, 208, 196, {230, 60, 40, 255});
    Ring(p, 232, 204, 3, 3, {170, 170, 180, 255});  // plain: no grade
    // The rim reaches from 241 to 255, the last column of the picture. The two hands meet at the
    // centre, around (248, 204).
    Ring(p, 248, 204, 7, 2, {240, 240, 240, 255});  // clock
    Fill(p, 247, 199, 2, 6, {240, 240, 240, 255});
    Fill(p, 247, 204, 5, 2, {240, 240, 240, 255});
    // Rows: a count, a chosen row, a clear one, own and official rows normal and under the pointer.
    paint::CentredText(p, 184, 232, 1, "x", white);
    // The chosen row is a translucent blue. The cell next to it, row_clear at 208, is left alone
    // on purpose of its look: it keeps the transparent zeros that DrawMarks starts with, so an
    // unchosen row shows nothing of its own.
    Fill(p, 192, 224, 16, 16, {90, 160, 250, 120});
    // The pairs for own and official rows are plain opaque cells, the second of a pair lighter
    // than the first. Being of one colour, they can be drawn out to any row size without showing
    // it.
    Fill(p, 224, 224, 16, 16, {40, 70, 60, 255});
    Fill(p, 240, 224, 16, 16, {60, 110, 90, 255});
    Fill(p, 176, 240, 16, 16, {50, 50, 90, 255});
    Fill(p, 192, 240, 16, 16, {80, 80, 140, 255});
    parcel(208, {230, 170, 60, 255}, {200, 60, 50, 255});
    Fill(p, 224, 240, 16, 16, {200, 150, 40, 255});
    paint::CentredText(p, 232, 248, 1, "S", dark);
    // In the order of manner_mark0 to manner_mark4. ImageSets ties these to the names from
    // manner_verybad to manner_great, so the order carries the meaning.
    const Rgba manners[5] = {{220, 50, 40, 255},
                             {240, 140, 40, 255},
                             {230, 220, 60, 255},
                             {70, 200, 90, 255},
                             {250, 200, 40, 255}};
    // Mark m takes the cell at 16 * m in the row at 272, with its centre at 16 * m + 8 and 280;
    // mark 3 is centred at 56. The white rim is drawn over the disc and so has to follow it.
    for (int m = 0; m < 5; ++m) {
        Ring(p, 16 * m + 8, 280, 7, 7, manners[m]);
        Ring(p, 16 * m + 8, 280, 7, 1, {255, 255, 255, 255});
    }
    // 72 is the centre of the fifth mark, 16 * 4 + 8, so this belongs after the loop that paints
    // the disc under it.
    Ring(p, 72, 280, 3, 3, {255, 255, 255, 255});  // the greatest: a star's light at its middle
    // The plate is chosen by the width alone and painted before the letters, which it would cover
    // otherwise. Tab labels, 48 wide, match neither width and stay on a transparent ground.
    for (const Word& word : kWords) {
        // One pixel is left free at both ends, which keeps two pixels between the plates of
        // neighbouring words in the same row.
        if (word.w == 40) Fill(p, word.x + 1, word.y, word.w - 2, word.h, {200, 60, 60, 255});   // a badge
        if (word.w == 64) Fill(p, word.x + 1, word.y, word.w - 2, word.h, {150, 90, 200, 255});  // a rarity
        // The text is placed by the middle of its area and not by a left edge: for badge_hot that
        // is (40 + 20, 212 + 6) = (60, 218).
        paint::CentredText(p, word.x + word.w / 2, word.y + word.h / 2, 1, word.text, white);
    }
    // Eleven icons take columns 0 to 175 of both rows; the marks from count and official_row on
    // begin at 176. A twelfth tab would run into them.
    for (int t = 0; t < 11; ++t) {
        // The normal look is at 240 and the raised one, in gold, at 224. TabIcon works out the
        // same places, so the two have to agree.
        Fill(p, 16 * t + 1, 241, 14, 14, {150, 150, 160, 255});
        paint::CentredText(p, 16 * t + 8, 248, 1, kTabIconLetters[t], dark);
        Fill(p, 16 * t + 1, 225, 14, 14, {250, 200, 60, 255});
        paint::CentredText(p, 16 * t + 8, 232, 1, kTabIconLetters[t], dark);
    }
}

// Everything lies on a grid of cells without a scheme for finding free ones: the drawing calls and
// the area tables share the layout by their numbers. The manner marks end at 288, and the rest of
// the height is empty.
Picture DrawMarks() {
    Picture p;
    p.width = 256;
    p.height = 512;
    // Gives the buffer its full size, which Fill relies on, and makes every pixel transparent.
    // Marks that leave part of their cell open, such as frames, depend on these zeros.
    p.rgba.assign(size_t(p.width) * p.height * 4, 0);
    // Digit d starts at 12 * d, so the row ends at 120. ImageSets cuts the digits out again with
    // the same step.
    for (int d = 0; d < 10; ++d) Digit(p, 12 * d, 0, d, {255, 230, 60, 255});
    Fill(p, 2, 18, 12, 12, {60, 200, 90, 255});         // using
    Fill(p, 18, 18, 12, 12, {220, 60, 50, 255});        // overtime
    // A double mark: the fill runs over the whole width of 32, while the single marks before it
    // leave two pixels free at the sides.
    Fill(p, 32, 18, 32, 12, {60, 200, 90, 255});        // mod_using
    Fill(p, 64, 18, 32, 12, {220, 60, 50, 255});        // mod_overdue
    Fill(p, 96, 18, 32, 12, {150, 150, 160, 255});      // mod_notuse
    // An alpha of 160 lets the icon beneath show. The same area also serves as the room's cover,
    // as an unused tab's background and as the shops' icon_part, so a change here shows in those
    // places too.
    Fill(p, 128, 16, 16, 16, {70, 70, 70, 160});        // gray: learned
    // Only the border is painted. The middle stays transparent, so the mark can lie over an icon
    // without hiding it.
    Frame(p, 144, 16, 16, 16, 2, {255, 210, 40, 255});  // select
    Frame(p, 160, 16, 16, 16, 1, {80, 140, 230, 255});  // side
    // The body on rows 20 to 29. The shackle after it is an open frame on rows 16 to 21, whose
    // lower bar falls on the body in the same colour, so that the two look joined.
    Fill(p, 180, 20, 8, 10, {200, 170, 60, 255});       // lock
    Frame(p, 180, 16, 8, 6, 2, {200, 170, 60, 255});
    Fill(p, 0, 32, 16, 16, {70, 160, 170, 255});    // tab
    Fill(p, 16, 32, 16, 16, {150, 150, 150, 255});  // normal icon
    Fill(p, 32, 32, 16, 16, {240, 190, 60, 255});   // raised icon
    // The border is three pixels of 32 and the inside is empty. The image look stretches a picture
    // to its window, so in a large window the border grows along with it.
    Frame(p, 64, 32, 32, 32, 3, {110, 80, 160, 255});
    DrawBadge(p, 96, 32);
    DrawPitch(p, 0, 64);
    DrawOptions(p, 160, 64);
    // Paints the cells from row 160 down, apart from what the calls above have drawn, on the
    // picture that already has its size.
    DrawScreenMarks(p);
    return p;
}

// An image of an image set: its name and its area of the marks picture.
struct Region {
    // The name under which the layouts and the screens ask for the image. It is a string and not a
    // pointer to a literal, because some names are put together at run time, such as icon_n_hair.
    std::string name;
    int x, y, w, h;
};

// Writes one set as a document. All the sets made here cut their images from the same picture, so
// a set costs no picture of its own. The names go into the attributes as they are and must not
// hold quotes, ampersands or angle brackets.
std::string ImageSet(const std::string& name, const std::vector<Region>& areas) {
    std::string xml = std::string("<ImageSet Name=\"") + name +
                      "\" Imagefile=\"demo_items.png\" ResourceGroup=\"GUI\" NativeHorzRes=\"800\" "
                      "NativeVertRes=\"600\">\n";
    for (const Region& area : areas) {
        // The fixed part of a line is 54 characters and the four numbers here need at most 12,
        // which leaves room for a name of about 130. snprintf would cut off a longer one silently,
        // and with it the end of the tag.
        char line[200];
        std::snprintf(line, sizeof line,
                      "  <Image Name=\"%s\" XPos=\"%d\" YPos=\"%d\" Width=\"%d\" Height=\"%d\"/>\n",
                      area.name.c_str(), area.x, area.y, area.w, area.h);
        xml += line;
    }
    return xml + "</ImageSet>\n";
}

// Pairs a name the screens use with an area known here under another one: Named("hot",
// "badge_hot") is the image hot at the place of the word HOT. The tables are searched in the order
// states, marks, words, and the first match wins, so a key must not appear in two of them.
Region Named(const std::string& name, const char* as) {
    // Making a string of the table's name compares the letters; two plain pointers would be
    // compared by address.
    for (const Area& area : kStateAreas)
        if (std::string(area.name) == as) return {name, area.x, area.y, area.w, area.h};
    for (const Area& area : kMarkAreas)
        if (std::string(area.name) == as) return {name, area.x, area.y, area.w, area.h};
    for (const Word& word : kWords)
        if (std::string(word.name) == as) return {name, word.x, word.y, word.w, word.h};
    // A key that is in no table raises no error. It gives the single pixel at the top left, which
    // the margin of the digit 0 leaves transparent, so a misspelt key shows as an image that is
    // not there.
    return {name, 0, 0, 1, 1};
}

// A tab's icon (0 hair ... 10 set), normal or raised.
Region TabIcon(const std::string& name, int tab, bool raised) {
    // The icon's place follows from its number: tab 3 raised is at 48 and 224. The number has to
    // be from 0 to 10, as beyond that the row holds other marks.
    return {name, 16 * tab, raised ? 224 : 240, 16, 16};
}

// The image sets the item screens name, by set: each image an area of the marks picture.
std::map<std::string, std::vector<Region>> ImageSets() {
    // Some sets are assigned as a whole and others are filled one image at a time. An assignment
    // replaces what the set held, so where both happen to one set, the assignment has to come
    // first.
    std::map<std::string, std::vector<Region>> sets;
    static const char* const kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // Cuts ten cells of 12 x 16 from the top row, named by the digit they show; the 7 is at 84. It
    // has to run before the next set, which is a copy of this one.
    for (int d = 0; d < 10; ++d) sets["backpack_10"].push_back({kDigits[d], 12 * d, 0, 12, 16});
    // The main menu's coin and star digits.
    sets["menu_01"] = sets["backpack_10"];
    sets["actioncoach_02"] = {Named("using", "using"), Named("mod_using", "mod_using"),
                              Named("mod_overdue", "mod_overdue"), Named("mod_notuse", "mod_notuse"),
                              Named("gray", "gray")};
    // The wardrobe's marks: a grade by the bonuses, the state of an object, its covers.
    sets["change_cloth_08"] = {Named("overtime", "overtime"),
                               Named("extra", "extra"),
                               Named("rare", "rare"),
                               Named("normal", "plain"),
                               Named("wornout", "wornout"),
                               Named("wrapped", "wrapped"),
                               Named("item_big_disable", "disabled")};
    // side and select are open frames and wrap a translucent cover, so they can lie over an item's
    // icon.
    sets["change_cloth_10"] = {Named("side", "side"), Named("select", "select"), Named("rare", "rare"),
                               Named("very", "very"), Named("extra", "extra"),   Named("wrap", "wrap")};
    sets["change_cloth_11"] = {Named("set", "set_mark"), Named("very", "very")};
    sets["change_cloth_13"] = {Named("set", "set_mark")};
    // The frame of an empty slot in the room's pickers.
    sets["room_cloth_05"] = {Named("ring", "side")};
    // Three of the shop's badge words go in here under short names; the remaining ones are in
    // shop_07.
    sets["shop_09"] = {Named("select", "select"), Named("trial", "badge_trial"),
                       Named("unique", "badge_unique"), Named("set", "badge_set")};
    sets["actioncoach_07"] = {Named("select", "select")};
    // The tabs: a label with the tab's word, a small icon with its letters, normal and raised.
    const char* const kTabWords[11] = {"word_hair",  "word_face", "word_upper",   "word_lower",
                                       "word_shoes", "word_pr",   "word_glasses", "word_body",
                                       "word_hands", "word_feet", "word_set"};
    // In the order of the first six words above, since the loop below pairs them by index. The
    // set's word is the eleventh and is added by itself.
    const char* const kLabels[6] = {"change_hair",  "change_face",  "change_upper",
                                    "change_lower", "change_shoes", "change_pr"};
    for (int t = 0; t < 6; ++t) sets["backpack_02"].push_back(Named(kLabels[t], kTabWords[t]));
    sets["backpack_02"].push_back(Named("change_set", "word_set"));
    const char* const kAccessories[4] = {"accessory_noface", "accessory_nobody", "accessory_nohands",
                                         "accessory_nofeet"};
    // The accessories' words follow the six of the clothes, hence the 6: t = 0 is the glasses and
    // t = 3 the feet, entry 9.
    for (int t = 0; t < 4; ++t) sets["accessory_02"].push_back(Named(kAccessories[t], kTabWords[6 + t]));
    // By the same index as kTabIconLetters and the places in TabIcon. Some names differ from the
    // words there: entry 7 is effect here and body in the list of words.
    const char* const kIcons[11] = {"hair",  "face",   "upper", "lower", "shoes", "pr",
                                    "glass", "effect", "ring",  "foot",  "set"};
    for (int t = 0; t < 11; ++t) {
        // One icon in two sets: the normal look with the prefix icon_n_ and the raised look, on
        // the next line, with icon_b_ in a set of its own.
        sets["change_cloth_05"].push_back(TabIcon("icon_n_" + std::string(kIcons[t]), t, false));
        sets["change_cloth_06"].push_back(TabIcon("icon_b_" + std::string(kIcons[t]), t, true));
    }
    // The store's small state marks borrow plain shapes: new is the green square, hot the red one
    // and sale the golden frame.
    sets["itemstore_09"] = {Named("new", "using"), Named("hot", "overtime"), Named("sale", "select")};
    // The small and the big images are the same areas, as their windows set the size. An unlocked
    // emblem shows the golden frame in place of the lock.
    sets["emblem_08"] = {Named("small_lock", "lock"), Named("small_unlock", "select"),
                         Named("big_lock", "lock"), Named("big_unlock", "select")};
    sets["lottery_09"] = {Named("lottery_say_bg01", "my_row")};
    sets["lottery_01"] = {Named("lottery_say_bg01", "my_row")};
    // The shown tab's mark on the item screens' tabs.
    sets["demo_items"] = {Named("tab_raised", "raised")};
    // The words of a prize's rarity, which the prize draw's layout shows.
    sets["demo_lottery"] = {Named("normal", "rarity_normal"), Named("rare", "rarity_rare"),
                            Named("very_rare", "rarity_very"), Named("extra_rare", "rarity_extra")};
    // The prize draw's page labels, in both looks of the menu.
    for (const char* set : {"lottery_04", "lottery_08"})
        sets[set] = {Named("lottery_label_01", "word_draw"), Named("lottery_label_01temp", "word_draw"),
                     Named("lottery_label_02", "word_exchange"), Named("lottery_label_03", "word_lucky")};
    // The shops' badges of new, popular and cheaper goods.
    sets["shop_07"] = {Named("icon_part", "gray"), Named("icon_star", "side"), Named("icon_coin", "lock"),
                       Named("new", "badge_new"),  Named("hot", "badge_hot"),  Named("sale", "badge_sale")};
    // Assigned as a whole, so it has to stand before the manner marks, which are added to the same
    // set further down; afterwards it would wipe them out.
    sets["actioncoach_03"] = {Named("icon_part", "gray"), Named("icon_star", "side"),
                              Named("icon_coin", "lock"), Named("icon_number", "count"),
                              Named("icon_time", "clock")};
    // The manner marks of the status and room screens and the player cards, from red to gold.
    for (const auto& [manner, mark] : {std::pair{"manner_verybad", "manner_mark0"},
                                       {"manner_bad", "manner_mark1"},
                                       {"manner_normal", "manner_mark2"},
                                       {"manner_good", "manner_mark3"},
                                       {"manner_great", "manner_mark4"}})
        sets["actioncoach_03"].push_back(Named(manner, mark));
    // A bought line and a refused one of the shop's results.
    sets["club_11"] = {Named("yes", "yes"), Named("no", "no")};
    // The mailbox: a mail's and a gift's icon, unread (04) and read (08), a club entry's, the
    // rows chosen and not, the read buttons.
    sets["mailbox_04"] = {Named("list_icon_message", "mail_new"), Named("list_icon_gift", "gift_new"),
                          Named("list_select01", "row_chosen"),   Named("list_select02", "row_chosen"),
                          Named("list_unselect01", "row_clear"),  Named("list_unselect02", "row_clear"),
                          Named("read_normal", "mail_read"),      Named("read_on", "mail_read"),
                          Named("read_down", "mail_read")};
    // Here the message and the gift have the names they have in mailbox_04 but the read pictures,
    // so the choice of the set alone decides between unread and read.
    sets["mailbox_08"] = {Named("list_icon_message", "mail_read"), Named("list_icon_gift", "gift_read"),
                          Named("list_icon_accept", "accept"), Named("list_icon_invite", "invite")};
    sets["mailbox_10"] = {Named("get_normal", "mail_new"), Named("get_on", "mail_new"),
                          Named("get_down", "mail_new")};
    // The replay browser's rows: own and official, normal and under the pointer, both halves.
    sets["replay_01"] = {Named("movie_my_normal_r", "my_row"), Named("movie_my_on_r", "my_row_on")};
    sets["replay_02"] = {Named("movie_official_normal_r", "official_row"),
                         Named("movie_official_on_r", "official_row_on")};
    // The left halves are in four sets of one image each, while the right halves share two. Both
    // halves use the same cell of one colour, so no seam shows between them.
    sets["replay_03"] = {Named("movie_my_normal_l", "my_row")};
    sets["replay_04"] = {Named("movie_my_on_l", "my_row_on")};
    sets["replay_05"] = {Named("movie_official_normal_l", "official_row")};
    sets["replay_06"] = {Named("movie_official_on_l", "official_row_on")};
    // Ten images named by the tens from 000 to 090, all of them the same golden cell; only the
    // names differ.
    for (int bonus = 0; bonus < 100; bonus += 10)
        sets["change_cloth_14"].push_back(Named(N("%03d", bonus), "raised"));
    // The large frames of the boards are one small picture under several names.
    sets["kuang_temp_02"] = {Named("kuang_luxury_temp", "frame"), Named("kuang_fashionplaza_temp", "frame"),
                             Named("kuang_lottery_temp", "frame")};
    sets["kuang_temp"] = {Named("kuang_cloth_temp", "frame")};
    // Has to stay before the lobby badges, which are added to this set below; the assignment drops
    // whatever the set held.
    sets["star_temp"] = {Named("kuang_accessory_temp", "frame"), Named("kuang_pr_temp", "frame"),
                         Named("kuang_dresser_temp", "frame")};
    // The room list's lobby badge (one for every kind of lobby) and its tabs' backgrounds: a
    // tab in use, an empty place.
    for (int kind = 0; kind < 6; ++kind) sets["star_temp"].push_back(Named(N("kuang%d", kind), "badge"));
    sets["roomlist_02"] = {Named("label_s_bg1", "tab"), Named("label_s_bg2", "gray")};
    // For the room's marks the name in the set is the same as the key in the table, so the one
    // list serves for both. The next two lines add images whose names differ from their areas.
    for (const char* mark : {"pitch", "items", "keeper", "no_items", "no_keeper", "stake"})
        sets["demo_room"].push_back(Named(mark, mark));
    sets["demo_room"].push_back(Named("cover", "gray"));
    sets["demo_room"].push_back(Named("chosen", "raised"));
    return sets;
}

// ---- The catalogue ----

// The level emblems the screens name a character's level by: one item per level, with the id
// the level gives (levels 1 to 45 in groups of five of ids 100 to 104 a ten apart, then 200 to 204),
// all with one icon. The character screen names an emblem's picture by the number its icon
// reads as ("set:00<number>"), so the icon is that number's name.
constexpr char kLevelEmblemIcon[] = "00900";
// Levels count from 1. A level of 0 or less would give a negative index into the group, and the
// ids above 50 would simply run on from 204.
int LevelEmblemId(int level) {
    // The order inside a group is not the order of the ids: the five levels of a group take 100,
    // 103, 101, 104 and 102.
    static const int kGroup[5] = {100, 103, 101, 104, 102};
    // Level 7 is the second of the second group: (7 - 1) % 5 = 1 gives 103 and (7 - 1) / 5 = 1
    // adds 10, so the id is 113. Level 45 gives 102 + 80 = 182, and level 46 starts the last group
    // at 200.
    return level <= 45 ? kGroup[(level - 1) % 5] + 10 * ((level - 1) / 5) : 200 + (level - 46);
}
// Returns the fifty lines for ItemInfo.xml without the enclosing tag, so that
// AddItemScreenDocuments can add them after the catalogue. They are given no prices.
std::string LevelEmblemItems() {
    std::string items;
    for (int level = 1; level <= 50; ++level) {
        char line[256];
        // Type 12 goes with HasBall 1, the same pairing that HasBallOf keeps for the catalogue.
        // The texts contain nothing but words and numbers, so they need no escaping.
        std::snprintf(
            line, sizeof line,
            "  <Item Index=\"%d\" Name=\"Level %d\" Description=\"The emblem of level %d.\" Type=\"12\" "
            "Icon=\"%s\" BuyLevel=\"0\" Fury=\"0\" CanExchange=\"0\" HasBall=\"1\"/>\n",
            LevelEmblemId(level), level, level, kLevelEmblemIcon);
        items += line;
    }
    return items;
}

// Whether a move of the skill bar needs the ball at the player's feet (1), needs it elsewhere
// (0) or does not care (-1), as the bar lets it fire: the ultimate kicks take the ball along, and
// the bar must not stop them with it. Other items keep the rule they had.
int HasBallOf(const DemoItem& item) {
    // Tested before the type, so these two answer 1 whatever type the catalogue gives them.
    if (item.index == 5000 || item.index == 5001) return 1;
    return item.type == 12 ? 1 : 0;
}

// Makes a text fit to stand between double quotes in an attribute. It goes over the text once and
// builds a new one, so the ampersand of an entity it has just written is not escaped again: A&B
// becomes A&amp;B and no more. An angle bracket passes through unchanged, so the catalogue's texts
// have to do without one.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '"' ? std::string("&quot;") : c == '&' ? std::string("&amp;") : std::string(1, c);
    return out;
}

// An item's icon: a square of the item's own colour; an item with a badge word shows it across
// the square, in dark letters or, on a dark colour, light ones.
Picture DrawIcon(int index) {
    namespace paint = demo::paint;
    // Takes the size of 64 x 64 that IconFile later puts into a corner of a larger file. The
    // square leaves a margin of 4 on every side.
    Picture p = paint::Blank(64, 64);
    // The colour is worked out from the index, so it is the same at every run and needs no table.
    // A channel lies between 60 and 239, never black and never white. Index 5000 gives 60 + 140 =
    // 200, 60 + 40 = 100 and 60 + 160 = 220.
    const Rgba colour = {uint8_t(60 + (index * 37) % 180), uint8_t(60 + (index * 71) % 180),
                         uint8_t(60 + (index * 113) % 180), 255};
    Fill(p, 4, 4, 56, 56, colour);
    Frame(p, 4, 4, 56, 56, 3, {20, 20, 30, 255});
    // An index outside the catalogue is allowed and gives the plain square. The badge must be a
    // valid string; an empty one means there is none.
    const DemoItem* item = CatalogueItem(index);
    if (item == nullptr || *item->badge == '\0') return p;
    // Weights of 3, 6 and 1 give a sum from 600 to 2390 for the colours above. The example of
    // index 5000 gives 600 + 600 + 220 = 1420, which is over 1300, so its letters are dark.
    const int light = 3 * colour.r + 6 * colour.g + colour.b;  // tenths of the luminance
    const paint::Rgba letters = light > 1300 ? paint::Rgba{20, 20, 30, 255} : paint::Rgba{250, 250, 245, 255};
    paint::CentredText(p, 32, 32, 2, item->badge, letters);
    return p;
}

// An item's icon file: the 64 x 64 icon at the top left of a picture twice as wide and high. The
// icon scheme takes that corner for the screens; a player's tag draws the whole file 64 units
// wide, so that the icons stand at half that size, 27 units apart, above the name.
Picture IconFile(const Picture& icon) {
    // A 64 x 64 icon becomes a file of 128 x 128, of which three quarters are transparent. The
    // zeros assigned below make up that empty part.
    Picture file;
    file.width = 2 * icon.width;
    file.height = 2 * icon.height;
    file.rgba.assign(size_t(file.width) * file.height * 4, 0);
    // Row by row, because the rows of the two pictures differ in length: for a 64 wide icon, row 1
    // is read at byte 256 and written at byte 512. One copy of the whole block would shear the
    // icon.
    for (uint32_t y = 0; y < icon.height; ++y)
        std::copy_n(icon.rgba.begin() + ptrdiff_t(y) * icon.width * 4, icon.width * 4,
                    file.rgba.begin() + ptrdiff_t(y) * file.width * 4);
    return file;
}

}  // namespace

// The entries are built anew at every call and handed over by value. A new screen of this file has
// to be added to this list to be seen outside.
std::vector<ScreenEntry> ItemScreenEntries() {
    return {Backpack(), ActionCoach(), CommonShop(), ItemStore(), Lottery(), Emblem(), Wardrobe()};
}

// Adds its documents to the map and extends one that is there already, the system scheme, so it
// has to run after the scheme was put in. The layouts of ItemScreenEntries depend on the window
// types and image sets it registers.
void AddItemScreenDocuments(std::map<std::string, std::string>& docs) {
    // Two window types for the screens' images and cells, their looks and the image sets, in
    // the system scheme.
    std::string scheme;
    // A set needs both steps: its own document, and a line in the scheme that names it. The
    // document's key ends in .xml, while the file name in the scheme is written without it.
    for (const auto& [set, areas] : ImageSets()) {
        docs["gui/imageset_" + set + ".xml"] = ImageSet(set, areas);
        scheme += "  <ImageSet Name=\"" + set + "\" Filename=\"/gui/imageset_" + set + "\"/>\n";
    }
    // The two window types reuse behaviour that exists: an image window acts as a button, so it
    // can take clicks, and a cell acts as a check box, so it keeps a selected state. Only the
    // looks, written below, are new.
    scheme +=
        "  <LookNFeel Filename=\"/gui/facade_items\"/>\n"
        "  <FacadeMapping WindowType=\"" +
        std::string(kImageType) +
        "\" TargetType=\"Orvo/Button\" LookNFeel=\"Orvo/ItemScreenImage\"/>\n"
        "  <FacadeMapping WindowType=\"" +
        std::string(kCellType) + "\" TargetType=\"Orvo/Checkbox\" LookNFeel=\"Orvo/ItemScreenCell\"/>\n";
    // A reference into the map, so the insertion changes the stored document itself.
    std::string& system = docs[kSchemeDocument];
    // The new lines go before the last closing tag, so they end up inside the scheme. If the
    // document is not in the map, the lookup makes an empty one, the tag is not found and nothing
    // is inserted; no error is raised.
    const size_t end = system.rfind("</GUIScheme>");
    if (end != std::string::npos) system.insert(end, scheme);

    // An area from the window's upper left corner over its full width and height, shared by the
    // image components below.
    const std::string whole =
        "<Area><Dim type=\"LeftEdge\"><AbsoluteDim value=\"0\"/></Dim><Dim type=\"TopEdge\"><AbsoluteDim "
        "value=\"0\"/></Dim><Dim type=\"Width\"><UnifiedDim scale=\"1\" type=\"Width\"/></Dim><Dim "
        "type=\"Height\"><UnifiedDim scale=\"1\" type=\"Height\"/></Dim></Area>";
    // Wraps a picture source so that it is stretched over the whole window, whatever the size of
    // the picture. The colours are optional; nullptr leaves them out. The area is captured by
    // reference and has to outlive the lambda, which it does within this function.
    auto image = [&whole](const std::string& source, const char* colours) {
        return "<ImageryComponent>" + whole + source + (colours ? std::string(colours) : "") +
               "<VertFormat type=\"Stretched\"/><HorzFormat type=\"Stretched\"/></ImageryComponent>";
    };
    // With nullptr as section the layer is empty: the state exists and draws nothing.
    auto state = [](const char* name, const char* section) {
        return std::string("    <StateImagery name=\"") + name + "\"><Layer>" +
               (section ? std::string("<Section section=\"") + section + "\"/>" : "") +
               "</Layer></StateImagery>\n";
    };
    // The Image property is declared with redrawOnWrite, so that a window is drawn again when a
    // screen gives it another picture. It starts empty, and the section below draws whatever the
    // property names.
    std::string facade =
        "<?xml version=\"1.0\"?>\n<Facade>\n  <WidgetLook name=\"Orvo/ItemScreenImage\">\n"
        "    <PropertyDefinition name=\"Image\" initialValue=\"\" redrawOnWrite=\"true\"/>\n"
        "    <PropertyDefinition name=\"Text\" initialValue=\"\"/>\n"
        "    <ImagerySection name=\"image\">" +
        image("<ImageProperty name=\"Image\"/>", nullptr) + "</ImagerySection>\n";
    // The five states share one section, so the picture stays the same under the pointer, when
    // pressed and when disabled.
    for (const char* name : {"Normal", "Hover", "Pushed", "PushedOff", "Disabled"})
        facade += state(name, "image");
    // The tints are set by the first two hex digits of the colours: 60 is 96 of 255 for a chosen
    // cell, 80 is 128 of 255 for a locked one. Both are translucent, as the cell lies above its
    // icon.
    facade +=
        "  </WidgetLook>\n  <WidgetLook name=\"Orvo/ItemScreenCell\">\n"
        "    <ImagerySection name=\"selected\">" +
        // A light tint: the icon below a chosen cell stays in sight.
        image("<Image imageSet=\"DemoSkin\" image=\"Selection\"/>",
              "<Colors topLeft=\"60FFFFFF\" topRight=\"60FFFFFF\" bottomLeft=\"60FFFFFF\" "
              "bottomRight=\"60FFFFFF\"/>") +
        "</ImagerySection>\n    <ImagerySection name=\"locked\">" +
        image("<Image imageSet=\"DemoSkin\" image=\"ButtonDisabled\"/>",
              "<Colors topLeft=\"80FFFFFF\" topRight=\"80FFFFFF\" bottomLeft=\"80FFFFFF\" "
              "bottomRight=\"80FFFFFF\"/>") +
        "</ImagerySection>\n";
    // An unselected cell has empty states, for anything drawn here would cover the icon and marks
    // beneath it.
    for (const char* name : {"Normal", "Hover", "Pushed", "PushedOff"}) facade += state(name, nullptr);
    facade += state("Disabled", "locked");
    for (const char* name : {"SelectedNormal", "SelectedHover", "SelectedPushed", "SelectedPushedOff"})
        facade += state(name, "selected");
    // For a cell that is both selected and disabled the lock wins; the selection's tint is not
    // shown.
    facade += state("SelectedDisabled", "locked");
    docs["gui/facade_items.xml"] = facade + "  </WidgetLook>\n</Facade>\n";

    // The catalogue and its prices.
    // A garment with a model names it (the model's folder and file carry the item's number); a
    // body accessory names the folder of the effect it is worn as (DemoEffects.h).
    const std::vector<int> garments = GarmentModelItems();
    // The two documents grow side by side in the loop below and get their closing tags only when
    // they are stored.
    std::string items = "<ItemInfo>\n", prices = "<ItemPriceInfo>\n";
    for (const DemoItem& item : kCatalogue) {
        // A body accessory counts as modelled even if it is not in the list of garments, since its
        // Model names an effect. For other items the list decides, and without a match the
        // attribute is left out altogether.
        const bool modelled =
            std::find(garments.begin(), garments.end(), item.index) != garments.end() || item.type == kABody;
        std::string model = modelled ? " Model=\"" + std::to_string(item.index) + "\"" : std::string();
        // Added to the same string, so an item can carry a Model, a SubType, both or neither. The
        // string begins with a blank where it is not empty, as the format puts it straight after
        // the icon's closing quote.
        if (SetOf(item.index)) model += " SubType=\"" + std::to_string(kSetSubType) + "\"";
        // The buffer is used again for the price lines. An item's escaped name and description
        // have to fit into it with the other attributes, because snprintf cuts a longer line
        // silently and the end of the tag would be lost.
        char line[512];
        std::snprintf(
            line, sizeof line,
            "  <Item Index=\"%d\" Name=\"%s\" Description=\"%s\" Type=\"%d\" Icon=\"%s\"%s BuyLevel=\"%d\" "
            "Fury=\"%g\" CanExchange=\"1\" HasBall=\"%d\" Equip=\"%u\" ReqSex=\"%d\"/>\n",
            item.index, Escaped(item.name).c_str(), Escaped(item.description).c_str(), item.type, item.icon,
            model.c_str(), item.buyLevel, double(item.fury), HasBallOf(item), EquipMask(item), item.reqSex);
        items += line;
        // A negative payment marks an item that is not sold: it is in ItemInfo.xml all the same,
        // but has no line in the prices.
        if (item.payment < 0) continue;
        // The same price is written for VIP 0 and for VIP 1. An item for sale has two lines, and
        // four if it can also be repaired.
        for (int vip = 0; vip < 2; ++vip) {
            std::snprintf(line, sizeof line,
                          "  <Item Index=\"%d\"><ItemPrice VIP=\"%d\" ACTION=\"0\" PAYMENT=\"%d\" "
                          "PRICE=\"%s\"/></Item>\n",
                          item.index, vip, item.payment, item.price);
            prices += line;
            // An empty repair price means no line with ACTION 1, leaving only the purchase with
            // ACTION 0.
            if (*item.repair == '\0') continue;
            std::snprintf(line, sizeof line,
                          "  <Item Index=\"%d\"><ItemPrice VIP=\"%d\" ACTION=\"1\" PAYMENT=\"%d\" "
                          "PRICE=\"%s\"/></Item>\n",
                          item.index, vip, item.payment, item.repair);
            prices += line;
        }
    }
    // Appended after the catalogue and before the closing tag. The emblems' ids, 100 to 204, share
    // one index space with the catalogue's items, so no catalogue item may use one of them.
    items += LevelEmblemItems();
    // The bonuses an object can carry, by id (the prize draw's prizes carry 11, and 21 with 22:
    // the local server's shop 4): the icon number, the attribute it raises and by how much.
    docs[std::string(kLanguageFolder) + "/Export/Bonus.xml"] =
        "<BonusInfo>\n"
        "  <Bonus Index=\"11\" Type=\"2\" Plus=\"1\" Description=\"Kick Power +1\"/>\n"
        "  <Bonus Index=\"21\" Type=\"6\" Plus=\"2\" Description=\"Running Speed +2\"/>\n"
        "  <Bonus Index=\"22\" Type=\"4\" Plus=\"1\" Description=\"Dribble Speed +1\"/>\n"
        "</BonusInfo>\n";
    docs[std::string(kLanguageFolder) + "/Export/ItemInfo.xml"] = items + "</ItemInfo>\n";
    // The sets: the slots each fills and its parts (the wardrobe composes them), and the parts a
    // worn set shows.
    std::string combine = "<SetCombine>\n", members = "<ItemSet>\n";
    // A set goes into two documents at once: one line with all its parts in SetCombine.xml, and
    // one line for each part in ItemSet.xml.
    for (const DemoSet& set : kSets) {
        std::string parts;
        for (int part : set.parts) {
            // The comma is put before every part but the first, so none is left over at the end:
            // parts 7 and 8 give Data="7,8", and a set without parts gives an empty Data.
            parts += (parts.empty() ? "" : ",") + std::to_string(part);
            members += "  <Node ITEMID=\"" + std::to_string(set.set) + "\" SubItemID=\"" +
                       std::to_string(part) + "\" SubBonus_1=\"0\" SubBonus_2=\"0\"/>\n";
        }
        // The slots come from the catalogue item with the set's own number. Each set in kSets
        // therefore needs its entry in the catalogue, as the item found is used directly.
        combine += "  <Node SetID=\"" + std::to_string(set.set) + "\" ReqSlot=\"" +
                   std::to_string(EquipMask(*CatalogueItem(set.set))) + "\" Data=\"" + parts + "\"/>\n";
    }
    // The two set documents lie under Resource/xml and not in the language folder, where the
    // items, bonuses and prices go: they hold numbers only and no text to translate.
    docs["Resource/xml/Export/SetCombine.xml"] = combine + "</SetCombine>\n";
    docs["Resource/xml/Export/ItemSet.xml"] = members + "</ItemSet>\n";
    docs[std::string(kLanguageFolder) + "/Export/ItemPriceInfo.xml"] = prices + "</ItemPriceInfo>\n";
}

// Draws and encodes the pictures that the documents refer to, then checks them all in one pass at
// the end. It returns false with the first failing path in error; the files added by then stay in
// the map, so the caller must not go on with them.
bool AddItemScreenFiles(FileSet& files, std::string& error) {
    files[kMarksImage] = EncodePng(DrawMarks());
    // The file is named by the item's icon with an i before the extension. Items with the same
    // icon name share one file, and the last of them decides its colour and badge.
    for (const DemoItem& item : kCatalogue)
        files[std::string("Resource/gui/") + item.icon + "i.png"] = EncodePng(IconFile(DrawIcon(item.index)));
    files[std::string("Resource/gui/") + kResultMarksFile] = EncodePng(DrawResultMarks());
    // Drawn and encoded once. The loop below copies the bytes to fifty more names made from the
    // ids, such as 00100i.png for level 1 and 00113i.png for level 7, so it has to come after this
    // line.
    files[std::string("Resource/gui/") + kLevelEmblemIcon + "i.png"] = EncodePng(IconFile(DrawLevelEmblem()));
    // The player tags name a level emblem's picture by the emblem's id.
    for (int level = 1; level <= 50; ++level)
        files["Resource/gui/" + N("%05d", LevelEmblemId(level)) + "i.png"] =
            files[std::string("Resource/gui/") + kLevelEmblemIcon + "i.png"];
    // An encoder that fails leaves empty bytes behind, which is what the pass looks for. It covers
    // every file under Resource/gui/, including any that were in the map before the call, and
    // skips other folders, where an empty file may be in order.
    for (const auto& [path, bytes] : files) {
        if (!bytes.empty() || path.compare(0, 13, "Resource/gui/") != 0) continue;
        error = path + ": the PNG encoder failed";
        return false;
    }
    return true;
}

}  // namespace demo
