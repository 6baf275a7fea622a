// The item screens of the demo data: the backpack, the action coach, the common shop and the
// item store, the prize draw and the emblem screen's layouts, the image sets their windows show (count digits, state marks, tab
// pictures, frames, payment icons) over one picture drawn here, two window types for them (an image window that draws its
// "Image" property and a cell check box that shows its selection), a small item catalogue with
// prices, and the pictures of its item icons.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>

#include "demo/DemoCatalogue.h"
#include "demo/DemoData.h"
#include "demo/DemoPaint.h"
#include "demo/DemoScreens.h"

namespace demo {

namespace {

// The window types of the item screens, as the system scheme maps them here.
constexpr char kImageType[] = "Orvo/ItemScreenImage";
constexpr char kCellType[] = "Orvo/ItemScreenCell";
constexpr char kScrollbarType[] = "Orvo/FacVScrollbarBigBlue";
constexpr char kComboboxType[] = "Orvo/FacCombobox";
constexpr char kMarksImage[] = "Resource/gui/demo_items.png";

std::string Box(float x, float y, float w, float h) {
    char text[80];
    std::snprintf(text, sizeof text, "%g %g %g %g", double(x), double(y), double(w), double(h));
    return text;
}

std::string N(const char* format, int n) {
    char text[96];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// Fills a screen entry: every window with its type, place and parent, events and captions.
class Builder {
public:
    explicit Builder(const std::string& layout) {
        s.layout = layout;
        s.windows.push_back("gui_" + layout);
    }
    Builder& Window(const std::string& name, const char* type, const std::string& place,
                    const std::string& parent = "") {
        s.windows.push_back(name);
        if (std::string(type) != kPlainWindowType) s.types[name] = type;
        s.places[name] = place;
        s.parents[name] = parent.empty() ? "gui_" + s.layout : parent;
        return *this;
    }
    Builder& Bind(const std::string& name, const char* event, const char* handler) {
        s.events.push_back({name, event, handler});
        return *this;
    }
    Builder& Caption(const std::string& name, const std::string& text) {
        s.captions[name] = text;
        return *this;
    }
    // A button with its caption that raises the handler when clicked.
    Builder& CaptionedButton(const std::string& name, const std::string& place, const std::string& caption,
                             const char* handler, const std::string& parent = "") {
        return Window(name, kButtonType, place, parent)
            .Caption(name, caption)
            .Bind(name, "MouseClick", handler);
    }
    // A handler's own button, placed in a window with its caption.
    Builder& HandlerButton(const char* handler, const std::string& parent, const std::string& place,
                           const std::string& caption) {
        s.parents[handler] = parent;
        s.places[handler] = place;
        s.captions[handler] = caption;
        return *this;
    }
    // Handlers the layout offers no window for.
    Builder& NoButton(std::initializer_list<const char*> handlers) {
        for (const char* handler : handlers) s.unbound.insert(handler);
        return *this;
    }
    ScreenEntry s;
};

// An item cell: its icon, a state mark, two count digits and the check box over them (the box
// is the last, so it takes the mouse).
void Cell(Builder& b, const std::string& cell, const std::string& digits, const std::string& mark, float x,
          float y, float w, float h) {
    b.Window(cell + "_label", kImageType, Box(x, y, w, h));
    if (!mark.empty()) b.Window(mark, kImageType, Box(x, y, w * 0.3f, h * 0.3f));
    b.Window(digits + "_1", kImageType, Box(x + w * 0.55f, y + h * 0.65f, w * 0.2f, h * 0.3f));
    b.Window(digits + "_2", kImageType, Box(x + w * 0.75f, y + h * 0.65f, w * 0.2f, h * 0.3f));
    b.Window(cell, kCellType, Box(x, y, w, h));
    for (const auto& [event, handler] : {std::pair{"MouseClick", "OnItemSelectClick"},
                                         {"MouseEnter", "OnItemSelectEnter"},
                                         {"MouseLeave", "OnItemSelectLeave"},
                                         {"MouseMove", "OnItemSelectMove"}})
        b.Bind(cell, event, handler);
}

ScreenEntry Backpack() {
    Builder b("backpack");
    b.Window("backpack_board", kPanelType, Box(0.03f, 0.06f, 0.52f, 0.62f));
    const char* const tabs[3][2] = {{"backpack_tab_01", "Items"}, {"backpack_tab_03", "Tickets"},
                                    {"backpack_tab_02", "Cards"}};
    for (int t = 0; t < 3; ++t) {
        b.Window(tabs[t][0], kButtonType, Box(0.05f + 0.11f * float(t), 0.08f, 0.1f, 0.05f))
            .Caption(tabs[t][0], tabs[t][1])
            .Bind(tabs[t][0], "MouseClick", "OnTabChanged");
    }
    const char* const fronts[3] = {"backpack_label_front01", "backpack_label_front03", "backpack_label_front02"};
    for (int t = 0; t < 3; ++t) b.Window(fronts[t], kImageType, Box(0.05f + 0.11f * float(t), 0.13f, 0.1f, 0.008f));
    b.Window("backpack_label_behind01", kImageType, Box(0.05f, 0.138f, 0.32f, 0.004f));
    b.Window("backpack_label_behind02", kImageType, Box(0.05f, 0.138f, 0.32f, 0.004f));
    const char* const says[3][2] = {{"gui_backpack_say0", "R-click: slot"},
                                    {"gui_backpack_say1", "Use them here"},
                                    {"gui_backpack_say2", "For a time"}};
    for (const auto& say : says) b.Window(say[0], kPanelType, Box(0.39f, 0.08f, 0.15f, 0.05f)).Caption(say[0], say[1]);
    for (int i = 0; i < 15; ++i) {
        const float x = 0.05f + 0.085f * float(i % 5), y = 0.16f + 0.115f * float(i / 5);
        Cell(b, N("backpack_select%d", i), N("backpack_item_number_%d", i), N("backpack_mod_label%d", i), x, y, 0.08f,
             0.105f);
    }
    b.Window("backpack_big_blue_scrollbar", kScrollbarType, Box(0.485f, 0.16f, 0.025f, 0.335f))
        .Bind("backpack_big_blue_scrollbar", "ScrollPosChanged", "OnMouseDragBigScrollBar");
    for (int k = 0; k < 3; ++k)
        Cell(b, N("backpack_say_item_select%d", k), N("backpack_say_item_number_%d", k), "",
             0.05f + 0.085f * float(k), 0.54f, 0.08f, 0.105f);
    // The information panel.
    b.Window("gui_backpack_item", kPanelType, Box(0.55f, 0.5f, 0.42f, 0.05f))
        .Caption("gui_backpack_item", "Item");
    b.Window("gui_backpack_ticket", kPanelType, Box(0.55f, 0.5f, 0.42f, 0.05f))
        .Caption("gui_backpack_ticket", "Ticket");
    b.Window("backpack_time", kImageType, Box(0.55f, 0.56f, 0.03f, 0.045f));
    b.Window("backpack_number", kImageType, Box(0.55f, 0.56f, 0.03f, 0.045f));
    b.Window("backpack_time_text", kMultiLineTextType, Box(0.59f, 0.555f, 0.3f, 0.05f));
    b.Window("backpack_itemname_left_text_shadow", kMultiLineTextType, Box(0.55f, 0.61f, 0.42f, 0.05f));
    b.Window("backpack_itemname_left_text", kMultiLineTextType, Box(0.55f, 0.61f, 0.42f, 0.05f));
    b.Window("backpack_itemdown_left_text0", kMultiLineTextType, Box(0.55f, 0.66f, 0.42f, 0.1f));
    b.Window("backpack_ticket_time", kImageType, Box(0.55f, 0.77f, 0.03f, 0.045f));
    b.Window("backpack_ticket_time_text", kMultiLineTextType, Box(0.59f, 0.765f, 0.12f, 0.05f));
    b.Window("backpack_ticket_number", kImageType, Box(0.72f, 0.77f, 0.03f, 0.045f));
    b.Window("backpack_ticket_mod", kImageType, Box(0.76f, 0.77f, 0.08f, 0.045f));
    b.CaptionedButton("backpack_ticket_delete", Box(0.85f, 0.765f, 0.12f, 0.05f), "Delete", "OnDelItem");
    const char* const buttons[4][3] = {{"backpack_equip", "Equip", "OnEquipItem"},
                                       {"backpack_remove", "Remove", "OnRemoveItem"},
                                       {"backpack_use", "Use", "OnUseItem"},
                                       {"backpack_present", "Gift", "OnGiftItem"}};
    for (int i = 0; i < 4; ++i)
        b.Window(buttons[i][0], kButtonType, Box(0.55f + 0.0925f * float(i), 0.83f, 0.09f, 0.05f))
            .Caption(buttons[i][0], buttons[i][1])
            .Bind(buttons[i][0], "MouseClick", buttons[i][2]);
    b.CaptionedButton("backpack_Back", Box(0.85f, 0.9f, 0.12f, 0.05f), "Back", "OnBackButtonMouseUp");
    // The message box and the use-on-player dialog.
    const std::string box = "gui_backpack_msg";
    b.Window(box, kPanelType, Box(0.3f, 0.35f, 0.4f, 0.26f));
    b.Window("backpack_message_text", kMultiLineTextType, Box(0.05f, 0.08f, 0.9f, 0.5f), box);
    const char* const answers[3][3] = {{"backpack_message_no", "No", "OnMessageNo"},
                                       {"backpack_message_ok", "OK", "OnMessageOk"},
                                       {"backpack_message_yes", "Yes", "OnMessageYes"}};
    for (int i = 0; i < 3; ++i)
        b.Window(answers[i][0], kButtonType, Box(0.05f + 0.31f * float(i), 0.68f, 0.28f, 0.22f), box)
            .Caption(answers[i][0], answers[i][1])
            .Bind(answers[i][0], "MouseClick", answers[i][2]);
    // The box offers no buying or giving here.
    b.NoButton({"OnMessageBuy", "OnMessageGift"});
    const std::string dialog = "gui_backpack_useitem_msg";
    // A plain window that rises on a click, so that the name box in it takes the keys, with the
    // dialog's look behind the rest.
    b.Window(dialog, kPlainWindowType, Box(0.3f, 0.3f, 0.4f, 0.32f));
    b.Window(dialog + "_look", kPanelType, Box(0, 0, 1, 1), dialog);
    b.Window("backpack_message_useitem_text", kMultiLineTextType, Box(0.05f, 0.05f, 0.9f, 0.3f), dialog);
    b.Window("backpack_message_useitem_friendlist", kComboboxType, Box(0.05f, 0.45f, 0.9f, 0.1f), dialog);
    b.CaptionedButton("backpack_message_useitem_confirm", Box(0.1f, 0.78f, 0.35f, 0.16f), "Confirm",
                      "OnMessageConfirm", dialog);
    b.CaptionedButton("backpack_message_useitem_cancel", Box(0.55f, 0.78f, 0.35f, 0.16f), "Cancel",
                      "OnMessageCancel", dialog);
    b.s.handlers = {"OnItemSelectClick", "OnItemSelectEnter", "OnItemSelectLeave", "OnItemSelectMove",
                    "OnBackButtonMouseUp", "OnTabChanged",      "OnMouseDragBigScrollBar", "OnEquipItem",
                    "OnRemoveItem",      "OnDelItem",         "OnGiftItem",        "OnUseItem",
                    "OnMessageYes",      "OnMessageOk",       "OnMessageNo",       "OnMessageBuy",
                    "OnMessageGift",     "OnMessageConfirm",  "OnMessageCancel"};
    return b.s;
}

ScreenEntry ActionCoach() {
    Builder b("actioncoach");
    b.Window("actioncoach_board", kPanelType, Box(0.03f, 0.06f, 0.48f, 0.56f));
    b.CaptionedButton("actioncoach_tap_button01", Box(0.05f, 0.08f, 0.12f, 0.05f), "Actions", "OnTabChanged");
    b.CaptionedButton("actioncoach_tap_button02", Box(0.18f, 0.08f, 0.12f, 0.05f), "Ultra", "OnTabChanged");
    b.Window("actioncoach_label_behind01", kImageType, Box(0.05f, 0.135f, 0.25f, 0.005f));
    b.Window("actioncoach_label_behind02", kImageType, Box(0.05f, 0.135f, 0.25f, 0.005f));
    b.Window("actioncoach_say0", kPanelType, Box(0.32f, 0.08f, 0.18f, 0.05f)).Caption("actioncoach_say0", "Learn an action");
    b.Window("actioncoach_say1", kPanelType, Box(0.32f, 0.08f, 0.18f, 0.05f)).Caption("actioncoach_say1", "Learn an ultra");
    for (int i = 0; i < 12; ++i) {
        const float x = 0.05f + 0.1f * float(i % 4), y = 0.16f + 0.13f * float(i / 4);
        const std::string slot = N("actioncoach_select%d", i);
        b.Window(N("actioncoach_select_label%d", i), kImageType, Box(x, y, 0.09f, 0.12f));
        b.Window(N("actioncoach_learned_label%d", i), kImageType, Box(x, y, 0.09f, 0.12f));
        b.Window(N("actioncoach_select_lock%d", i), kImageType, Box(x + 0.06f, y, 0.03f, 0.04f));
        b.Window(slot, kCellType, Box(x, y, 0.09f, 0.12f));
        for (const auto& [event, handler] : {std::pair{"MouseButtonDown", "OnClothIconSlotsButtonDown"},
                                             {"MouseButtonUp", "OnClothIconSlotsButtonUp"},
                                             {"MouseEnter", "OnMouseEnterClothIconSlot"},
                                             {"MouseLeave", "OnMouseLeaveClothIconSlot"},
                                             {"MouseMove", "OnMouseMoveClothIconSlot"}})
            b.Bind(slot, event, handler);
    }
    b.Window("actioncoach_big_blue_scrollbar", kScrollbarType, Box(0.46f, 0.16f, 0.025f, 0.38f));
    b.Window("actioncoach_gray_temp", kPanelType, Box(0.05f, 0.56f, 0.4f, 0.04f));
    // The details of the selected action below the figure: the information panel's two
    // backgrounds (one per tab), its texts over them, the price and the fury it takes.
    b.Window("actioncoach_skill_bg0", kPanelType, Box(0.53f, 0.51f, 0.44f, 0.24f));
    b.Window("actioncoach_skill_bg1", kPanelType, Box(0.53f, 0.51f, 0.44f, 0.24f));
    b.Window("actioncoach_name_text_shadow", kMultiLineTextType, Box(0.54f, 0.515f, 0.42f, 0.05f));
    b.Window("actioncoach_name_text", kMultiLineTextType, Box(0.54f, 0.515f, 0.42f, 0.05f));
    b.Window("actioncoach_info_text", kMultiLineTextType, Box(0.54f, 0.565f, 0.42f, 0.12f));
    b.Window("actioncoach_part", kImageType, Box(0.54f, 0.695f, 0.03f, 0.045f));
    b.Window("actioncoach_star", kImageType, Box(0.54f, 0.695f, 0.03f, 0.045f));
    b.Window("actioncoach_coin", kImageType, Box(0.54f, 0.695f, 0.03f, 0.045f));
    b.Window("actioncoach_star_text", kMultiLineTextType, Box(0.58f, 0.69f, 0.14f, 0.05f));
    b.Window("actioncoach_fury", kImageType, Box(0.74f, 0.695f, 0.03f, 0.045f));
    b.Window("actioncoach_fury_text", kMultiLineTextType, Box(0.78f, 0.69f, 0.14f, 0.05f));
    b.CaptionedButton("actioncoach_learn", Box(0.53f, 0.78f, 0.15f, 0.06f), "Learn", "MBU_Learn");
    // The move's demonstration, beside the figure (which the scene stands at the top right).
    b.Window("actioncoach_showarea", kPlainWindowType, Box(0.53f, 0.1f, 0.2f, 0.2f));
    b.Window("actioncoach_Back", kPlainWindowType, Box(0.7f, 0.9f, 0.12f, 0.05f));
    b.HandlerButton("MBU_Done", "gui_actioncoach", Box(0.85f, 0.9f, 0.12f, 0.05f), "Done");
    const std::string box = "gui_actioncoach_msg";
    b.Window(box, kPanelType, Box(0.3f, 0.35f, 0.4f, 0.25f));
    b.Window("actioncoach_message_text", kMultiLineTextType, Box(0.05f, 0.08f, 0.9f, 0.5f), box);
    b.HandlerButton("MSG_Learn", box, Box(0.1f, 0.68f, 0.35f, 0.22f), "Learn");
    b.HandlerButton("MSG_No", box, Box(0.55f, 0.68f, 0.35f, 0.22f), "No");
    b.s.handlers = {"OnClothIconSlotsButtonDown", "OnClothIconSlotsButtonUp", "OnMouseEnterClothIconSlot",
                    "OnMouseMoveClothIconSlot",  "OnMouseLeaveClothIconSlot", "MBU_Done",
                    "MBU_Learn",                 "MSG_Learn",                 "MSG_No",
                    "OnTabChanged"};
    return b.s;
}

ScreenEntry ItemStore() {
    Builder b("itemstore");
    b.Window("itemstore_board", kPanelType, Box(0.03f, 0.06f, 0.5f, 0.62f));
    const char* const tabs[3][2] = {
        {"itemstore_tab_01", "Items"}, {"itemstore_tab_03", "Tickets"}, {"itemstore_tab_02", "Cards"}};
    for (int t = 0; t < 3; ++t)
        b.Window(tabs[t][0], kButtonType, Box(0.05f + 0.11f * float(t), 0.08f, 0.1f, 0.05f))
            .Caption(tabs[t][0], tabs[t][1])
            .Bind(tabs[t][0], "MouseClick", "OnTabChanged");
    const char* const fronts[3] = {"itemstore_label_front01", "itemstore_label_front02",
                                   "itemstore_label_front03"};
    for (int t = 0; t < 3; ++t)
        b.Window(fronts[t], kImageType, Box(0.05f + 0.11f * float(t), 0.13f, 0.1f, 0.008f));
    b.Window("itemstore_label_behind01", kImageType, Box(0.05f, 0.138f, 0.32f, 0.004f));
    b.Window("itemstore_label_behind02", kImageType, Box(0.05f, 0.138f, 0.32f, 0.004f));
    const char* const says[3][2] = {{"itemstore_itemsay0", "For matches"},
                                    {"itemstore_ticketsay0", "For a time"},
                                    {"itemstore_cardsay0", "For the bag"}};
    for (const auto& say : says)
        b.Window(say[0], kPanelType, Box(0.385f, 0.08f, 0.135f, 0.05f)).Caption(say[0], say[1]);
    for (int n = 0; n < 6; ++n) {
        // The goods' name across the top of its cell, its icon and price below.
        const float x = 0.05f + 0.22f * float(n % 2), y = 0.16f + 0.16f * float(n / 2);
        b.Window(N("itemstore_select_label%d", n), kImageType, Box(x + 0.005f, y + 0.045f, 0.06f, 0.095f));
        b.Window(N("itemstore_status%d", n), kImageType, Box(x + 0.005f, y + 0.045f, 0.02f, 0.03f));
        b.Window(N("itemstore_itemname%d", n), kLabelType, Box(x, y, 0.21f, 0.04f));
        b.Window(N("itemstore_coin%d", n), kImageType, Box(x + 0.075f, y + 0.08f, 0.025f, 0.035f));
        b.Window(N("itemstore_money%d", n), kLabelType, Box(x + 0.105f, y + 0.075f, 0.1f, 0.045f));
        const std::string cell = N("itemstore_select%d", n);
        b.Window(cell, kCellType, Box(x, y, 0.21f, 0.15f));
        for (const auto& [event, handler] : {std::pair{"MouseButtonDown", "OnItemSelectDown"},
                                             {"MouseButtonUp", "OnItemSelectUp"},
                                             {"MouseEnter", "OnItemSelectEnter"},
                                             {"MouseLeave", "OnItemSelectLeave"},
                                             {"MouseMove", "OnItemSelectMove"}})
            b.Bind(cell, event, handler);
    }
    b.Window("itemstore_big_blue_scrollbar", kScrollbarType, Box(0.5f, 0.16f, 0.025f, 0.47f));
    // The detail panel, below the own character, which the scene stands at the top right.
    b.Window("itemstore_itemname_left_text_shadow", kMultiLineTextType, Box(0.6f, 0.52f, 0.35f, 0.05f));
    b.Window("itemstore_itemname_left_text", kMultiLineTextType, Box(0.6f, 0.52f, 0.35f, 0.05f));
    b.Window("itemstore_itemdown_left_text0", kMultiLineTextType, Box(0.6f, 0.58f, 0.35f, 0.14f));
    b.Window("itemstore_day_BG_text", kPanelType, Box(0.6f, 0.74f, 0.17f, 0.05f));
    b.Window("itemstore_day_combox", kComboboxType, Box(0.6f, 0.74f, 0.17f, 0.04f))
        .Bind("itemstore_day_combox", "ListSelectionAccepted", "OnComboSelectionChanged");
    b.Window("itemstore_coin", kImageType, Box(0.79f, 0.74f, 0.03f, 0.05f));
    b.Window("itemstore_coin_money_text", kMultiLineTextType, Box(0.83f, 0.74f, 0.12f, 0.05f));
    b.CaptionedButton("itemstore_buy", Box(0.6f, 0.81f, 0.12f, 0.05f), "Buy", "OnBuyItem");
    b.CaptionedButton("itemstore_present", Box(0.74f, 0.81f, 0.12f, 0.05f), "Gift", "OnGiftItem");
    b.CaptionedButton("itemstore_Back", Box(0.85f, 0.9f, 0.12f, 0.05f), "Back", "OnBackButtonMouseUp");
    // The store's message box.
    const std::string box = "gui_itemstore_msg";
    b.Window(box, kPanelType, Box(0.3f, 0.35f, 0.4f, 0.25f));
    b.Window("itemstore_message_text", kMultiLineTextType, Box(0.05f, 0.08f, 0.9f, 0.5f), box);
    const char* const answers[3][3] = {{"itemstore_message_ok", "OK", "OnMessageOk"},
                                       {"itemstore_message_no", "No", "OnMessageNo"},
                                       {"itemstore_message_buy", "Buy", "OnMessageBuy"}};
    for (int i = 0; i < 3; ++i)
        b.Window(answers[i][0], kButtonType, Box(0.05f + 0.31f * float(i), 0.68f, 0.28f, 0.22f), box)
            .Caption(answers[i][0], answers[i][1])
            .Bind(answers[i][0], "MouseClick", answers[i][2]);
    // The box offers no giving here.
    b.NoButton({"OnMessageGift"});
    b.s.handlers = {
        "OnItemSelectUp",          "OnItemSelectDown",    "OnItemSelectLeave", "OnItemSelectEnter",
        "OnItemSelectMove",        "OnBackButtonMouseUp", "OnMessageBuy",      "OnMessageNo",
        "OnMessageGift",           "OnMessageOk",         "OnBuyItem",         "OnTabChanged",
        "OnComboSelectionChanged", "OnGiftItem"};
    return b.s;
}

ScreenEntry Lottery() {
    Builder b("lottery");
    b.Window("lottery_kuang_lottery_temp", kImageType, Box(0.03f, 0.06f, 0.5f, 0.62f));
    // The two pages' buttons, the shown page's label under its button.
    b.CaptionedButton("lottery_label_empty", Box(0.05f, 0.08f, 0.12f, 0.05f), "Prize draw", "OnPageChange");
    b.CaptionedButton("exchange_label_empty", Box(0.18f, 0.08f, 0.12f, 0.05f), "Exchange", "OnPageChange");
    b.Window("lottery_label_01", kImageType, Box(0.05f, 0.132f, 0.12f, 0.022f));
    b.Window("lottery_label_02", kImageType, Box(0.18f, 0.132f, 0.12f, 0.022f));
    b.Window("lottery_say0_0", kImageType, Box(0.32f, 0.08f, 0.19f, 0.05f));
    b.Window("lottery_label_03", kImageType, Box(0.34f, 0.09f, 0.15f, 0.03f));
    b.Window("lottery_ball_bg", kPanelType, Box(0.08f, 0.16f, 0.4f, 0.3f));
    b.Window("lottery_emblem", kImageType, Box(0.2f, 0.2f, 0.12f, 0.16f));
    for (int i = 0; i < 3; ++i)
        b.Window(N("lottery_arrow_yellow_0%d", i + 1), kImageType, Box(0.12f + 0.1f * float(i), 0.4f, 0.05f, 0.05f));
    b.Window("lottery_coin", kImageType, Box(0.08f, 0.5f, 0.03f, 0.05f));
    b.Window("lottery_star", kImageType, Box(0.08f, 0.5f, 0.03f, 0.05f));
    b.s.images["lottery_coin"] = "set:shop_07 image:icon_coin";
    b.s.images["lottery_star"] = "set:shop_07 image:icon_star";
    b.Window("lottery_left_text_01", kMultiLineTextType, Box(0.12f, 0.5f, 0.12f, 0.05f));
    b.CaptionedButton("lottery_rotate", Box(0.3f, 0.5f, 0.15f, 0.06f), "Draw", "OnRotatePR");
    // The prize panel, below the figure. The screen puts the first bonus line at the panel's
    // top; the prize's name and rarity stand below the bonus lines.
    const std::string prize = "gui_rotate_msg_01";
    b.Window(prize, kPanelType, Box(0.55f, 0.52f, 0.42f, 0.36f));
    for (int i = 1; i <= 2; ++i) {
        const std::string panel = N("gui_message_lottery%d", i);
        b.Window(panel, kPanelType, Box(0.05f, 0.02f + 0.16f * float(i - 1), 0.9f, 0.15f), prize);
        b.Window(N("gui_message_lottery_sx_%02d", i), kImageType, Box(0.05f, 0.1f, 0.2f, 0.8f), panel);
        b.Window(N("gui_message_lottery_lv_%02d", i), kMultiLineTextType, Box(0.3f, 0.1f, 0.6f, 0.8f), panel);
    }
    b.Window("lottery_right_text_01_shadow", kMultiLineTextType, Box(0.05f, 0.36f, 0.6f, 0.14f), prize);
    b.Window("lottery_right_text_01", kMultiLineTextType, Box(0.05f, 0.36f, 0.6f, 0.14f), prize);
    const char* const rarities[4][2] = {{"lottery_words_normal", "set:demo_lottery image:normal"},
                                        {"lottery_words_rare", "set:demo_lottery image:rare"},
                                        {"lottery_words_v_rare", "set:demo_lottery image:very_rare"},
                                        {"lottery_words_e_rare", "set:demo_lottery image:extra_rare"}};
    for (const auto& [word, image] : rarities) {
        b.Window(word, kImageType, Box(0.66f, 0.39f, 0.3f, 0.08f), prize);
        b.s.images[word] = image;
    }
    b.CaptionedButton("lottery_take", Box(0.3f, 0.72f, 0.4f, 0.2f), "Take it", "OnTakePR", prize);
    b.Window("gui_rotate_msg_02", kPanelType, Box(0.55f, 0.52f, 0.42f, 0.1f))
        .Caption("gui_rotate_msg_02", "Draw a prize!");
    // Over the figure, which the scene stands at the screen's top right.
    b.Window("lottery_character", kPlainWindowType, Box(0.72f, 0.12f, 0.2f, 0.38f))
        .Bind("lottery_character", "MouseEnter", "OnMouseOverCharacter")
        .Bind("lottery_character", "MouseLeave", "OnMouseLeaveCharacter");
    b.CaptionedButton("lottery_Back", Box(0.85f, 0.9f, 0.12f, 0.05f), "Back", "OnBackButtonMouseUp");
    b.s.handlers = {"OnTakePR", "OnRotatePR", "OnPageChange", "OnBackButtonMouseUp", "OnMouseOverCharacter",
                    "OnMouseLeaveCharacter"};
    return b.s;
}

ScreenEntry Emblem() {
    Builder b("emblem");
    b.Window("emblem_board", kPanelType, Box(0.03f, 0.06f, 0.54f, 0.62f));
    b.CaptionedButton("emblem_butten_01", Box(0.05f, 0.08f, 0.12f, 0.05f), "Mine", "OnLabChange");
    b.CaptionedButton("emblem_butten_02", Box(0.18f, 0.08f, 0.12f, 0.05f), "All", "OnLabChange");
    b.Window("gui_emblem_myemblem", kPanelType, Box(0.32f, 0.08f, 0.2f, 0.05f)).Caption("gui_emblem_myemblem", "My emblems");
    b.Window("gui_emblem_allemblem", kPanelType, Box(0.32f, 0.08f, 0.2f, 0.05f)).Caption("gui_emblem_allemblem", "All emblems");
    for (int n = 0; n < 19; ++n) {
        const float x = n == 0 ? 0.05f : 0.05f + 0.075f * float((n - 1) % 6), y = n == 0 ? 0.15f : 0.25f + 0.11f * float((n - 1) / 6);
        b.Window(N("emblem_select%d", n), kImageType, Box(x, y, 0.07f, 0.1f));
        b.Window(N("emblem_select_label%d", n), kImageType, Box(x + 0.005f, y + 0.005f, 0.06f, 0.09f));
        b.Window(N("emblem_select_lock%d", n), kImageType, Box(x + 0.045f, y, 0.025f, 0.035f));
        const std::string check = N("emblem_select_check%d", n);
        b.Window(check, kCellType, Box(x, y, 0.07f, 0.1f));
        for (const auto& [event, handler] : {std::pair{"MouseClick", "OnEmblemSelect"},
                                             {"MouseEnter", "OnEmblemEnter"},
                                             {"MouseLeave", "OnEmblemLeave"},
                                             {"MouseMove", "OnEmblemMove"}})
            b.Bind(check, event, handler);
    }
    b.Window("emblem_big_blue_scrollbar", kScrollbarType, Box(0.52f, 0.25f, 0.025f, 0.33f))
        .Bind("emblem_big_blue_scrollbar", "ScrollPosChanged", "OnScroll");
    const std::string group = "gui_emblem_myemblem_atrribute";
    b.Window(group, kPlainWindowType, Box(0.14f, 0.15f, 0.3f, 0.09f));
    for (int k = 1; k <= 3; ++k) {
        const std::string line = N("gui_emblem_myemblem_atrribute%d", k);
        b.Window(line, kPlainWindowType, Box(0.0f, 0.33f * float(k - 1), 1.0f, 0.33f), group);
        b.Window(N("gui_emblem_myemblem_atrribute_sx_%02d", k), kImageType, Box(0.0f, 0.0f, 0.2f, 1.0f), line);
        b.Window(N("gui_emblem_myemblem_atrribute_lv_%02d", k), kMultiLineTextType, Box(0.25f, 0.0f, 0.7f, 1.0f), line);
    }
    b.Window("gui_emblem_myemblem_nomagic", kPanelType, Box(0.14f, 0.15f, 0.3f, 0.05f)).Caption("gui_emblem_myemblem_nomagic", "No bonus");
    // The info panel.
    b.Window("emblem_emblem", kImageType, Box(0.62f, 0.1f, 0.1f, 0.13f));
    b.Window("emblem_big_lock", kImageType, Box(0.73f, 0.1f, 0.05f, 0.06f));
    b.Window("emblem_name_text_shadow", kMultiLineTextType, Box(0.62f, 0.25f, 0.33f, 0.05f));
    b.Window("emblem_name_text", kMultiLineTextType, Box(0.62f, 0.25f, 0.33f, 0.05f));
    b.Window("emblem_info_text", kMultiLineTextType, Box(0.62f, 0.31f, 0.33f, 0.15f));
    b.Window("emblem_Use", kButtonType, Box(0.62f, 0.5f, 0.12f, 0.05f)).Caption("emblem_Use", "Wear").Bind("emblem_Use", "MouseClick", "OnUse");
    b.CaptionedButton("emblem_Remove", Box(0.76f, 0.5f, 0.12f, 0.05f), "Take off", "OnRemove");
    b.CaptionedButton("emblem_Back", Box(0.85f, 0.9f, 0.12f, 0.05f), "Back", "OnBack");
    // The level display and the tip box.
    b.Window("emblem_now", kImageType, Box(0.62f, 0.6f, 0.06f, 0.08f));
    b.Window("emblem_next", kImageType, Box(0.89f, 0.6f, 0.06f, 0.08f));
    b.Window("emblem_exp_name0", kMultiLineTextType, Box(0.62f, 0.69f, 0.15f, 0.04f));
    b.Window("emblem_exp_name1", kMultiLineTextType, Box(0.8f, 0.69f, 0.15f, 0.04f));
    b.Window("emblem_general_name", kMultiLineTextType, Box(0.7f, 0.6f, 0.18f, 0.04f));
    for (int i = 0; i < 3; ++i) b.Window(N("emblem_exp_on_%d", i), kImageType, Box(0.49f, 0.13f, 0.19f, 0.031666666f));
    // The extra emblems' note, three lines of it, above the way back.
    b.Window("emblem_extra_em", kMultiLineTextType, Box(0.62f, 0.74f, 0.33f, 0.04f));
    b.Window("emblem_extra_master", kMultiLineTextType, Box(0.62f, 0.78f, 0.35f, 0.115f));
    const std::string tip = "gui_emblem_tips";
    b.Window(tip, kPanelType, Box(0.0f, 0.0f, 0.255f, 0.3f));
    b.Window("emblem_tips_name", kMultiLineTextType, Box(0.05f, 0.0f, 0.9f, 0.05f), tip);
    b.Window("emblem_tips_lockorunlock", kMultiLineTextType, Box(0.05f, 0.0567f, 0.9f, 0.033f), tip);
    b.Window("emblem_tips_info", kMultiLineTextType, Box(0.05f, 0.09f, 0.9f, 0.1f), tip);
    for (int k = 1; k <= 3; ++k) {
        const std::string line = N("gui_emblem_tips_atrribute%d", k);
        b.Window(line, kPlainWindowType, Box(0.05f, 0.2f, 0.9f, 0.033f), tip);
        b.Window(N("gui_emblem_tips_atrribute_sx_%02d", k), kImageType, Box(0.0f, 0.0f, 0.2f, 1.0f), line);
        b.Window(N("gui_emblem_tips_atrribute_lv_%02d", k), kMultiLineTextType, Box(0.25f, 0.0f, 0.7f, 1.0f), line);
    }
    b.Window("gui_emblem_tips_nomagic", kPanelType, Box(0.05f, 0.2f, 0.9f, 0.033f), tip);
    for (int n = 3; n <= 8; ++n) b.Window(N("emblem_tips_%d", n), kImageType, Box(0.0f, 0.0f, 0.02f, 0.02f), tip);
    b.s.handlers = {"OnBack", "OnUse", "OnRemove", "OnEmblemSelect", "OnEmblemEnter", "OnEmblemLeave", "OnEmblemMove",
                    "OnScroll", "OnLabChange"};
    return b.s;
}

ScreenEntry CommonShop() {
    Builder b("common_shop");
    b.Window("common_shop_kuang_common_shop_temp", kImageType, Box(0.02f, 0.05f, 0.6f, 0.75f));
    // The seven tabs along the top: each its background, small icons, word and the mark of the
    // tab shown, with its button over the whole of them (the last, so it takes the pointer).
    for (int n = 0; n < 7; ++n) {
        const float x = 0.04f + 0.08f * float(n);
        b.Window(N("common_shop_lab_normal_bg%d", n), kPanelType, Box(x, 0.07f, 0.075f, 0.08f));
        b.Window(N("common_shop_lab_normal_icon%d", n), kImageType, Box(x + 0.005f, 0.076f, 0.02f, 0.027f));
        b.Window(N("common_shop_lab_up_icon%d", n), kImageType, Box(x + 0.05f, 0.076f, 0.02f, 0.027f));
        b.Window(N("common_shop_say_%d", n), kImageType, Box(x + 0.005f, 0.11f, 0.065f, 0.03f));
        b.Window(N("common_shop_lab_up%d", n), kImageType, Box(x, 0.145f, 0.075f, 0.006f));
        b.s.images[N("common_shop_lab_up%d", n)] = "set:demo_items image:tab_raised";
        const std::string empty = N("common_shop_lab_empty%d", n);
        b.Window(empty, kImageType, Box(x, 0.07f, 0.075f, 0.081f));
        b.Bind(empty, "MouseEnter", "TipsEnter")
            .Bind(empty, "MouseLeave", "TipsLeave")
            .Bind(empty, "MouseMove", "TipsMove");
    }
    // The try-on slots, one a tab, in a row below the goods: what the figure wears of each.
    for (int n = 0; n < 7; ++n) {
        const float x = 0.25f + 0.05f * float(n), y = 0.735f;
        b.Window(N("common_shop_say_select_label%d", n), kImageType, Box(x, y, 0.045f, 0.06f));
        b.Window(N("common_shop_say_select_label%d_rank", n), kImageType, Box(x, y, 0.015f, 0.02f));
        b.Window(N("common_shop_say_select_gray%d", n), kImageType, Box(x, y, 0.045f, 0.06f));
        const std::string tab = N("common_shop_say_select%d", n);
        b.Window(tab, kImageType, Box(x, y, 0.045f, 0.06f));
        b.Bind(tab, "MouseEnter", "OnItemTryEnter").Bind(tab, "MouseLeave", "OnItemTryLeave");
        b.Bind(tab, "MouseMove", "OnItemTryMove");
    }
    for (int n = 0; n < 6; ++n) {
        const float x = 0.05f + 0.28f * float(n % 2), y = 0.19f + 0.18f * float(n / 2);
        const std::string slot = N("common_shop_select%d", n);
        b.Window(N("common_shop_select_label%d", n), kImageType, Box(x + 0.02f, y + 0.02f, 0.1f, 0.12f));
        b.Window(slot, kImageType, Box(x, y, 0.26f, 0.16f));
        b.Bind(slot, "MouseEnter", "OnItemSelectEnter").Bind(slot, "MouseEnter", "TipsEnter");
        b.Bind(slot, "MouseLeave", "OnItemSelectLeave").Bind(slot, "MouseLeave", "TipsLeave");
        b.Bind(slot, "MouseMove", "OnItemSelectMove").Bind(slot, "MouseMove", "TipsMove");
        b.Bind(slot, "MouseButtonDown", "OnItemSelectDown");
        // The cell's price, days and badges beside its icon.
        b.Window(N("common_shop_money%d", n), kImageType, Box(x + 0.13f, y + 0.02f, 0.025f, 0.035f));
        b.Window(N("common_shop_money%d_text", n), kMultiLineTextType, Box(x + 0.16f, y + 0.02f, 0.09f, 0.04f));
        // Below the cell's middle, which stays the cell's own for a click.
        b.Window(N("common_shop_day%d", n), kImageType, Box(x + 0.13f, y + 0.105f, 0.12f, 0.04f));
        b.Window(N("common_shop_time%d_text", n), kMultiLineTextType, Box(0.0f, 0.0f, 0.6f, 1.0f),
                 N("common_shop_day%d", n));
        b.Window(N("common_shop_newsale%d", n), kImageType, Box(x, y, 0.04f, 0.04f));
        b.Window(N("common_shop_plus%d", n), kImageType, Box(x + 0.1f, y + 0.11f, 0.025f, 0.035f));
        b.Window(N("common_shop_select_label%d_rank", n), kImageType, Box(x + 0.02f, y + 0.11f, 0.025f, 0.035f));
    }
    for (int n = 0; n < 7; ++n) b.Bind(N("common_shop_lab_empty%d", n), "MouseClick", "OnTabChanged");
    for (int n = 0; n < 7; ++n) b.Bind(N("common_shop_say_select%d", n), "MouseButtonDown", "OnItemTryDown");
    // Over the figure (turned by a drag on it), below the info panel's windows, which lie over
    // its feet and take their clicks.
    b.Window("common_shop_character", kImageType, Box(0.65f, 0.08f, 0.32f, 0.45f))
        .Bind("common_shop_character", "MouseEnter", "OnMouseOverCharacter")
        .Bind("common_shop_character", "MouseLeave", "OnMouseLeaveCharacter");
    // The info panel of the selected item.
    b.Window("common_shop_name_text_shadow", kMultiLineTextType, Box(0.65f, 0.42f, 0.32f, 0.04f));
    b.Window("common_shop_name_text", kMultiLineTextType, Box(0.65f, 0.42f, 0.32f, 0.04f));
    b.Window("common_shop_money_info", kImageType, Box(0.65f, 0.47f, 0.03f, 0.04f));
    b.Window("common_shop_money_info_text", kMultiLineTextType, Box(0.69f, 0.47f, 0.1f, 0.04f));
    b.Window("common_shop_day", kMultiLineTextType, Box(0.8f, 0.47f, 0.12f, 0.04f));
    b.CaptionedButton("common_shop_day_arrow", Box(0.93f, 0.47f, 0.04f, 0.04f), "v", "OnPriceChange");
    const char* const kInfoCaptions[] = {"Try on", "Buy", "Give", "Colour", "Buy all"};
    const std::pair<const char*, const char*> infoButtons[] = {{"common_shop_Try", "OnTryItem"},
                                                               {"common_shop_Buy", "OnBuyItem"},
                                                               {"common_shop_present", "OnGiftItem"},
                                                               {"common_shop_color", "OnColorChange"},
                                                               {"common_shop_BuyAll", "OnBuyALLButtonClick"}};
    for (size_t i = 0; i < std::size(infoButtons); ++i)
        b.Window(infoButtons[i].first, kButtonType, Box(0.23f + 0.08f * float(i), 0.86f, 0.075f, 0.05f))
            .Caption(infoButtons[i].first, kInfoCaptions[i]);
    for (const auto& [name, handler] : infoButtons) b.Bind(name, "MouseClick", handler);
    b.Bind("common_shop_Remove", "MouseClick", "OnRemoveItem");
    b.Bind("common_shop_B", "MouseClick", "OnSexChange").Bind("common_shop_G", "MouseClick", "OnSexChange");
    b.Window("common_shop_scroll_big", kScrollbarType, Box(0.6f, 0.19f, 0.02f, 0.52f))
        .Bind("common_shop_scroll_big", "ScrollPosChanged", "OnBigBlueScrollbarPosChanged");
    b.Window("common_shop_B", kButtonType, Box(0.05f, 0.74f, 0.07f, 0.05f)).Caption("common_shop_B", "Boys");
    b.Window("common_shop_G", kButtonType, Box(0.05f, 0.74f, 0.07f, 0.05f)).Caption("common_shop_G", "Girls");
    b.Window("common_shop_Remove", kButtonType, Box(0.13f, 0.74f, 0.09f, 0.05f))
        .Caption("common_shop_Remove", "Remove");
    b.CaptionedButton("common_shop_Back", Box(0.85f, 0.92f, 0.12f, 0.05f), "Back", "OnBackButtonMouseUp");
    // Beside the item's own buttons: its information, taking everything off and turning round.
    const char* const bottom[][2] = {
        {"OnShowInfo", "Info"}, {"OnResetButtonClick", "Reset"}, {"OnChangePageClick", "Turn"}};
    for (int i = 0; i < 3; ++i)
        b.HandlerButton(bottom[i][0], "gui_common_shop", Box(0.63f + 0.08f * float(i), 0.86f, 0.075f, 0.05f),
                        bottom[i][1]);
    // The price choice and the coin display answer nothing of their own.
    b.NoButton({"OnPriceSelectSet", "OnMoney"});
    // The information window and the day list.
    b.Window("common_shop_info_root", kPanelType, Box(0.65f, 0.55f, 0.32f, 0.2f));
    b.Window("common_shop_info", kPanelType, Box(0.0f, 0.0f, 1.0f, 0.2f), "common_shop_info_root");
    b.Window("common_shop_info_text", kMultiLineTextType, Box(0.03f, 0.22f, 0.94f, 0.5f), "common_shop_info_root");
    b.HandlerButton("OnInfoWindowClosed", "common_shop_info_root", Box(0.6f, 0.78f, 0.35f, 0.18f), "Close");
    b.Window("common_shop_day_list", kPanelType, Box(0.65f, 0.3f, 0.3f, 0.22f));
    b.Window("common_shop_day_list_text", kListboxType, Box(0.03f, 0.05f, 0.94f, 0.9f), "common_shop_day_list")
        .Bind("common_shop_day_list_text", "MouseLeave", "OnPriceSelectClear")
        .Bind("common_shop_day_list_text", "MouseClick", "OnPriceSelect");
    // The prompt, the success window, the buy-all list and its results.
    const std::string message = "gui_common_shop_msg";
    b.Window(message, kPanelType, Box(0.25f, 0.35f, 0.5f, 0.25f));
    b.Window("common_shop_message_text", kMultiLineTextType, Box(0.05f, 0.08f, 0.9f, 0.5f), message);
    b.HandlerButton("OnMessageNo", message, Box(0.55f, 0.68f, 0.35f, 0.22f), "No");
    b.HandlerButton("OnMessageBuy", message, Box(0.1f, 0.68f, 0.35f, 0.22f), "Buy");
    const std::string success = "gui_common_shop_buy_success";
    b.Window(success, kPanelType, Box(0.25f, 0.35f, 0.5f, 0.25f));
    b.Window("common_shop_buy_success_text", kMultiLineTextType, Box(0.05f, 0.08f, 0.9f, 0.5f), success);
    b.CaptionedButton("common_shop_buy_success_wear", Box(0.1f, 0.68f, 0.35f, 0.22f), "Wear", "OnEquipItem",
                      success);
    b.CaptionedButton("common_shop_buy_success_put", Box(0.55f, 0.68f, 0.35f, 0.22f), "Later",
                      "OnNotEquipItem", success);
    const std::string list = "common_shop_shoplist";
    b.Window(list, kPanelType, Box(0.25f, 0.2f, 0.5f, 0.5f));
    b.Window("common_shop_shoplist_textinfo", kMultiLineTextType, Box(0.05f, 0.03f, 0.9f, 0.12f), list);
    for (int n = 1; n <= 5; ++n) {
        const std::string cancel = N("common_shop_shoplist_cancel0%d", n);
        b.CaptionedButton(cancel, Box(0.7f, 0.15f + 0.13f * float(n - 1), 0.2f, 0.1f), "Cancel",
                          "OnBuyAllCancelButtonClick", list);
    }
    b.Window("common_shop_shoplist_scroll", kScrollbarType, Box(0.93f, 0.15f, 0.04f, 0.65f), list)
        .Bind("common_shop_shoplist_scroll", "ScrollPosChanged", "OnShoplistScrollbarPosChanged");
    b.HandlerButton("OnBuyAllNoButtonClick", list, Box(0.55f, 0.86f, 0.35f, 0.1f), "Cancel");
    b.HandlerButton("OnBuyAllYesButtonClick", list, Box(0.1f, 0.86f, 0.35f, 0.1f), "Buy all");
    const std::string results = "common_shop_shopresult";
    b.Window(results, kPanelType, Box(0.25f, 0.2f, 0.5f, 0.5f));
    b.Window("common_shop_shopresult_textinfo", kMultiLineTextType, Box(0.05f, 0.03f, 0.9f, 0.12f), results);
    b.Window("common_shop_shopresult_scroll", kScrollbarType, Box(0.93f, 0.15f, 0.04f, 0.65f), results);
    for (const auto& [name, handler, x] : {std::tuple{"common_shop_shopresult_wear", "OnEquipItem", 0.05f},
                                           {"common_shop_shopresult_put", "OnNotEquipItem", 0.35f},
                                           {"common_shop_shopresult_close", "OnResultClose", 0.65f}})
        b.CaptionedButton(name, Box(x, 0.86f, 0.28f, 0.1f), std::string(name).substr(23), handler, results);
    // The rows of both lists and their totals, each total beside its money's icon.
    for (const char* panel : {"common_shop_shoplist", "common_shop_shopresult"}) {
        const std::string p(panel);
        for (int n = 1; n <= 5; ++n) {
            const float y = 0.15f + 0.13f * float(n - 1);
            b.Window(N((p + "_select_labe0%d").c_str(), n), kImageType, Box(0.03f, y, 0.08f, 0.1f), p);
            b.Window(N((p + "_name_text0%d").c_str(), n), kMultiLineTextType, Box(0.12f, y, 0.31f, 0.1f), p);
            b.Window(N((p + "_money_type0%d").c_str(), n), kImageType, Box(0.44f, y + 0.02f, 0.03f, 0.06f),
                     p);
            b.Window(N((p + "_money_text0%d").c_str(), n), kMultiLineTextType, Box(0.48f, y, 0.1f, 0.1f), p);
            b.Window(N((p + "_time_text0%d").c_str(), n), kMultiLineTextType, Box(0.58f, y, 0.1f, 0.1f), p);
            if (p == "common_shop_shopresult")
                b.Window(N("common_shop_shopresult_vx0%d", n), kImageType, Box(0.7f, y, 0.06f, 0.08f), p);
        }
        b.Window(p + "_star_icon", kImageType, Box(0.12f, 0.8f, 0.03f, 0.05f), p);
        b.s.images[p + "_star_icon"] = "set:shop_07 image:icon_star";
        b.Window(p + "_moneystar_text", kMultiLineTextType, Box(0.16f, 0.8f, 0.16f, 0.05f), p);
        b.Window(p + "_coin_icon", kImageType, Box(0.36f, 0.8f, 0.03f, 0.05f), p);
        b.s.images[p + "_coin_icon"] = "set:shop_07 image:icon_coin";
        b.Window(p + "_moneycoin_text", kMultiLineTextType, Box(0.4f, 0.8f, 0.16f, 0.05f), p);
    }
    const std::string resultMessage = "gui_common_shop_buyall_result_msg";
    b.Window(resultMessage, kPanelType, Box(0.25f, 0.35f, 0.5f, 0.25f));
    b.Window("common_shop_buyall_result_text", kMultiLineTextType, Box(0.05f, 0.08f, 0.9f, 0.5f), resultMessage);
    b.HandlerButton("OnMessageClose", resultMessage, Box(0.1f, 0.68f, 0.35f, 0.22f), "Close");
    b.HandlerButton("OnCharge", resultMessage, Box(0.55f, 0.68f, 0.35f, 0.22f), "Top up");
    b.s.handlers = {"OnBigBlueScrollbarPosChanged",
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
                    "OnMoney"};
    return b.s;
}

ScreenEntry Wardrobe() {
    Builder b("cloth");
    b.Window("gui_cloth_kuang_gui_cloth_temp", kImageType, Box(0.02f, 0.05f, 0.6f, 0.75f));
    for (int n = 0; n < 6; ++n) {
        const float x = 0.04f + 0.09f * float(n);
        b.Window(N("gui_cloth_lab_normal_bg%d", n), kPanelType, Box(x, 0.07f, 0.085f, 0.08f));
        b.Window(N("gui_cloth_lab_normal_icon%d", n), kImageType, Box(x + 0.005f, 0.076f, 0.02f, 0.027f));
        b.Window(N("gui_cloth_lab_up_icon%d", n), kImageType, Box(x + 0.06f, 0.076f, 0.02f, 0.027f));
        b.Window(N("gui_cloth_say_%d", n), kImageType, Box(x + 0.01f, 0.11f, 0.065f, 0.03f));
        b.Window(N("gui_cloth_lab_up%d", n), kImageType, Box(x, 0.145f, 0.085f, 0.006f));
        b.s.images[N("gui_cloth_lab_up%d", n)] = "set:demo_items image:tab_raised";
        // The tab's button over the whole of its picture.
        const std::string empty = N("gui_cloth_lab_empty%d", n);
        b.Window(empty, kImageType, Box(x, 0.07f, 0.085f, 0.081f));
        b.Bind(empty, "MouseClick", "MC_OnTabChanged").Bind(empty, "MouseEnter", "TipsEnter");
        b.Bind(empty, "MouseLeave", "TipsLeave").Bind(empty, "MouseMove", "TipsMove");
        // The worn item of the tab: icon, mark, lock and frame, the slot window over them.
        const float y = 0.6f;
        b.Window(N("gui_cloth_say_select_label%d", n), kImageType, Box(x, y, 0.085f, 0.1f));
        b.Window(N("gui_cloth_say_select_rate%d", n), kImageType, Box(x, y, 0.025f, 0.03f));
        b.Window(N("gui_cloth_say_select_lock%d", n), kImageType, Box(x + 0.06f, y, 0.025f, 0.03f));
        b.Window(N("gui_cloth_say_select_side%d", n), kImageType, Box(x, y, 0.085f, 0.1f));
        const std::string worn = N("gui_cloth_say_select%d", n);
        b.Window(worn, kCellType, Box(x, y, 0.085f, 0.1f));
        b.Bind(worn, "MouseButtonDown", "MD_Select").Bind(worn, "MouseEnter", "ME_Select");
        b.Bind(worn, "MouseLeave", "ML_Select").Bind(worn, "MouseMove", "MouseMove");
    }
    for (int n = 0; n < 15; ++n) {
        const float x = 0.05f + 0.105f * float(n % 5), y = 0.19f + 0.13f * float(n / 5);
        b.Window(N("gui_cloth_select_label%d", n), kImageType, Box(x, y, 0.1f, 0.12f));
        b.Window(N("gui_cloth_wrap%d", n), kImageType, Box(x, y, 0.1f, 0.12f));
        b.Window(N("gui_cloth_rate%d", n), kImageType, Box(x, y, 0.03f, 0.036f));
        b.Window(N("gui_cloth_select_side%d", n), kImageType, Box(x, y, 0.1f, 0.12f));
        const std::string cell = N("gui_cloth_select%d", n);
        b.Window(cell, kCellType, Box(x, y, 0.1f, 0.12f));
        b.Bind(cell, "MouseButtonDown", "MD_Select").Bind(cell, "MouseEnter", "ME_Select");
        b.Bind(cell, "MouseLeave", "ML_Select").Bind(cell, "MouseMove", "MouseMove");
    }
    b.Window("gui_cloth_scroll_big", kScrollbarType, Box(0.585f, 0.19f, 0.02f, 0.39f))
        .Bind("gui_cloth_scroll_big", "ScrollPosChanged", "SPC_OnBigBlue");
    b.Window("gui_cloth_character", kImageType, Box(0.65f, 0.08f, 0.32f, 0.4f))
        .Bind("gui_cloth_character", "MouseEnter", "ME_OnCharacter")
        .Bind("gui_cloth_character", "MouseLeave", "ML_OnCharacter");
    // The information panel of the selected item and its buttons.
    b.Window("gui_cloth_object_status", kImageType, Box(0.65f, 0.5f, 0.05f, 0.06f));
    b.Window("gui_cloth_name_text_shadow", kMultiLineTextType, Box(0.71f, 0.5f, 0.26f, 0.04f));
    b.Window("gui_cloth_name_text", kMultiLineTextType, Box(0.71f, 0.5f, 0.26f, 0.04f));
    b.Window("gui_cloth_time_text", kMultiLineTextType, Box(0.71f, 0.545f, 0.26f, 0.04f));
    b.Window("gui_cloth_sx_00", kImageType, Box(0.65f, 0.59f, 0.03f, 0.04f));
    for (const char* pair : {"01", "02", "03"}) {
        const float x = 0.69f + 0.08f * float(pair[1] - '1');
        b.Window(std::string("gui_cloth_sx_") + pair, kImageType, Box(x, 0.59f, 0.03f, 0.04f));
        b.Window(std::string("gui_cloth_lv_") + pair, kMultiLineTextType, Box(x + 0.03f, 0.59f, 0.04f, 0.04f));
    }
    b.Window("gui_cloth_down_right_BG03", kImageType, Box(0.65f, 0.635f, 0.32f, 0.005f));
    b.Window("gui_cloth_down_right_BG04", kImageType, Box(0.65f, 0.64f, 0.32f, 0.005f));
    b.Window("gui_cloth_info", kPanelType, Box(0.65f, 0.3f, 0.32f, 0.15f));
    const std::pair<const char*, const char*> buttons[] = {
        {"gui_cloth_Open", "MC_OnOpen"},     {"gui_cloth_Wear", "MC_OnWear"},   {"gui_cloth_Fix", "MC_OnFix"},
        {"gui_cloth_Remove", "MC_OnRemove"}, {"gui_cloth_Gift", "MC_OnGift"},   {"gui_cloth_Delete", "MC_OnDelete"},
        {"gui_cloth_Info", "MC_OnInfo"},     {"gui_cloth_Saparate", "MC_OnSaparate"}};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        const auto& [name, handler] = buttons[i];
        b.CaptionedButton(name,
                          Box(0.65f + 0.08f * float(i % 4), 0.66f + 0.06f * float(i / 4), 0.075f, 0.05f),
                          std::string(name).substr(10), handler);
    }
    b.HandlerButton("MC_OnReset", "gui_cloth", Box(0.65f, 0.84f, 0.075f, 0.05f), "Reset");
    b.HandlerButton("MC_OnGotoShop", "gui_cloth", Box(0.73f, 0.84f, 0.075f, 0.05f), "Shop");
    // The information panel closes with the next choice.
    b.NoButton({"MC_OnInfoClose"});
    b.CaptionedButton("gui_cloth_Back", Box(0.85f, 0.92f, 0.12f, 0.05f), "Back", "MC_OnBackButton");
    // The delete confirmation.
    const std::string message = "gui_cloth_msg";
    b.Window(message, kPanelType, Box(0.25f, 0.35f, 0.5f, 0.25f));
    b.Window("gui_cloth_message_text", kMultiLineTextType, Box(0.05f, 0.08f, 0.9f, 0.5f), message);
    for (const auto& [name, handler, caption, x] :
         {std::tuple{"gui_cloth_message_yes", "MC_OnMsgYes", "Yes", 0.1f},
          {"gui_cloth_message_no", "MC_OnMsgNo", "No", 0.55f},
          {"gui_cloth_message_ok", "MC_OnMsgNo", "OK", 0.32f}})
        b.CaptionedButton(name, Box(x, 0.68f, 0.35f, 0.22f), caption, handler, message);
    // The repair.
    const std::string fix = "gui_cloth_fix";
    b.Window(fix, kPanelType, Box(0.25f, 0.3f, 0.5f, 0.35f));
    b.Window("gui_cloth_fix_message", kMultiLineTextType, Box(0.05f, 0.05f, 0.9f, 0.2f), fix);
    b.Window("gui_cloth_fix_type", kImageType, Box(0.05f, 0.3f, 0.08f, 0.12f), fix);
    b.Window("gui_cloth_fix_price", kMultiLineTextType, Box(0.15f, 0.3f, 0.3f, 0.12f), fix);
    b.Window("gui_cloth_fix_day_combox", kComboboxType, Box(0.5f, 0.3f, 0.45f, 0.12f), fix)
        .Bind("gui_cloth_fix_day_combox", "ListSelectionAccepted", "CSC_OnComboBox");
    b.HandlerButton("MC_OnFixConfirm", fix, Box(0.1f, 0.8f, 0.35f, 0.15f), "Repair");
    b.HandlerButton("MC_OnFixCancel", fix, Box(0.55f, 0.8f, 0.35f, 0.15f), "Cancel");
    // The set separation.
    const std::string separate = "gui_cloth_saparate";
    b.Window(separate, kPanelType, Box(0.2f, 0.15f, 0.6f, 0.6f));
    b.Window("gui_cloth_saparate_textinfo", kMultiLineTextType, Box(0.05f, 0.03f, 0.9f, 0.12f), separate);
    for (int r = 1; r <= 5; ++r) {
        const float y = 0.17f + 0.12f * float(r - 1);
        b.Window(N("gui_cloth_saparate_select_labe0%d", r), kImageType, Box(0.05f, y, 0.08f, 0.1f), separate);
        b.Window(N("gui_cloth_saparate_name_text0%d", r), kMultiLineTextType, Box(0.15f, y, 0.35f, 0.1f), separate);
        b.Window(N("gui_cloth_saparate_type_text0%d", r), kMultiLineTextType, Box(0.52f, y, 0.2f, 0.1f), separate);
        b.Window(N("gui_cloth_saparate_time_text0%d", r), kMultiLineTextType, Box(0.74f, y, 0.15f, 0.1f), separate);
    }
    b.Window("gui_cloth_saparate_scroll", kScrollbarType, Box(0.92f, 0.17f, 0.04f, 0.6f), separate)
        .Bind("gui_cloth_saparate_scroll", "ScrollPosChanged", "SPC_OnSetlist");
    b.HandlerButton("MC_OnSetSaparate", separate, Box(0.1f, 0.85f, 0.35f, 0.1f), "Separate");
    b.HandlerButton("MC_OnSetClose", separate, Box(0.55f, 0.85f, 0.35f, 0.1f), "Close");
    // Composing a coordination set: the chosen set, its twelve slots, the candidates, the list of
    // sets, the description, the help and the new set.
    b.CaptionedButton("gui_cloth_compose", Box(0.65f, 0.78f, 0.1f, 0.05f), "Compose", "MC_OnCombine");
    const std::string root = "gui_cloth_combine_root";
    b.Window(root, kPanelType, Box(0.05f, 0.05f, 0.9f, 0.85f));
    b.Window("gui_cloth_combine_l_sel_item_label", kImageType, Box(0.02f, 0.02f, 0.06f, 0.08f), root);
    b.Window("gui_cloth_combine_l_sel_item_rank", kImageType, Box(0.02f, 0.02f, 0.02f, 0.03f), root);
    b.Window("gui_cloth_combine_l_sel_name", kMultiLineTextType, Box(0.09f, 0.02f, 0.3f, 0.05f), root);
    for (int i = 0; i < 12; ++i) {
        const float x = 0.02f + 0.075f * float(i % 6), y = 0.12f + 0.11f * float(i / 6);
        for (const char* format :
             {"gui_cloth_combine_l_coordslot_item_label%d", "gui_cloth_combine_l_coordslot_item_rank%d",
              "gui_cloth_combine_l_coordslot_item_gray%d", "gui_cloth_combine_l_coordslot_item_select_side%d"})
            b.Window(N(format, i), kImageType, Box(x, y, 0.07f, 0.1f), root);
        const std::string slot = N("gui_cloth_combine_l_coordslot_item_select%d", i);
        b.Window(slot, kCellType, Box(x, y, 0.07f, 0.1f), root);
        b.Bind(slot, "MouseButtonDown", "MC_OnSetSelect").Bind(slot, "MouseEnter", "ME_OnSetSelect");
        b.Bind(slot, "MouseLeave", "ML_OnSetSelect");
    }
    for (int j = 0; j < 18; ++j) {
        const float x = 0.02f + 0.075f * float(j % 6), y = 0.36f + 0.11f * float(j / 6);
        for (const char* format : {"gui_cloth_combine_l_coorditem_item_label%d", "gui_cloth_combine_l_coorditem_item_rank%d",
                                   "gui_cloth_combine_l_coorditem_item_select_side%d"})
            b.Window(N(format, j), kImageType, Box(x, y, 0.07f, 0.1f), root);
        const std::string cell = N("gui_cloth_combine_l_coorditem_item_select%d", j);
        b.Window(cell, kCellType, Box(x, y, 0.07f, 0.1f), root);
        b.Bind(cell, "MouseButtonDown", "MC_OnSetItem").Bind(cell, "MouseEnter", "ME_OnSetItem");
        b.Bind(cell, "MouseLeave", "ML_OnSetItem");
    }
    b.Window("gui_cloth_combine_l_coorditem_scroll_big", kScrollbarType, Box(0.47f, 0.36f, 0.02f, 0.33f), root)
        .Bind("gui_cloth_combine_l_coorditem_scroll_big", "ScrollPosChanged", "SPC_OnSetBigBlue");
    b.CaptionedButton("gui_cloth_combine_l_coordslot_compose", Box(0.02f, 0.9f, 0.14f, 0.07f), "Compose",
                      "MC_OnSetConbine", root);
    b.Window("gui_cloth_combine_r_iteminfo_name_bg", kMultiLineTextType, Box(0.52f, 0.02f, 0.45f, 0.05f), root);
    b.Window("gui_cloth_combine_r_iteminfo_name", kMultiLineTextType, Box(0.52f, 0.02f, 0.45f, 0.05f), root);
    b.Window("gui_cloth_combine_r_iteminfo_describe", kMultiLineTextType, Box(0.52f, 0.08f, 0.45f, 0.3f), root);
    b.Window("gui_cloth_combine_r_iteminfo_coord", kMultiLineTextType, Box(0.52f, 0.4f, 0.45f, 0.2f), root);
    b.Window("gui_cloth_combine_r_iteminfo_decompo", kMultiLineTextType, Box(0.52f, 0.62f, 0.45f, 0.2f), root);
    const std::string list = "gui_cloth_combine_r_itemlist";
    b.Window(list, kPanelType, Box(0.5f, 0.05f, 0.48f, 0.8f), root);
    for (const auto& [name, data] : {std::pair{"gui_cloth_combine_r_itemlist_boy", 0.02f},
                                     {"gui_cloth_combine_r_itemlist_girl", 0.2f}})
        b.CaptionedButton(name, Box(data, 0.02f, 0.16f, 0.07f), std::string(name).substr(29), "MD_OnSetSex",
                          list);
    for (int r = 0; r < 5; ++r) {
        const float y = 0.12f + 0.15f * float(r);
        const std::string row = N("gui_cloth_combine_r_itemlist_empty%d", r);
        b.Window(N("gui_cloth_combine_r_itemlist_item_label%d", r), kImageType, Box(0.02f, y, 0.12f, 0.13f), list);
        b.Window(N("gui_cloth_combine_r_itemlist_item_rank%d", r), kImageType, Box(0.02f, y, 0.04f, 0.04f), list);
        b.Window(N("gui_cloth_combine_r_itemlist_item_name_text%d", r), kMultiLineTextType,
                 Box(0.16f, y, 0.4f, 0.06f), list);
        b.Window(N("gui_cloth_combine_r_itemlist_item_l_text%d", r), kMultiLineTextType,
                 Box(0.16f, y + 0.07f, 0.2f, 0.06f), list);
        b.Window(N("gui_cloth_combine_r_itemlist_item_r_text%d", r), kMultiLineTextType,
                 Box(0.4f, y + 0.07f, 0.2f, 0.06f), list);
        b.Window(row, kCellType, Box(0.02f, y, 0.85f, 0.13f), list).Bind(row, "MouseClick", "MC_OnSetListSelect");
    }
    b.Window("gui_cloth_combine_r_itemlist_scroll_big", kScrollbarType, Box(0.9f, 0.12f, 0.05f, 0.75f), list)
        .Bind("gui_cloth_combine_r_itemlist_scroll_big", "ScrollPosChanged", "SPC_OnSetListBigBlue");
    b.HandlerButton("MC_OnSetListClose", list, Box(0.6f, 0.9f, 0.35f, 0.08f), "Close");
    for (const auto& [handler, x, caption] : {std::tuple{"MC_OnConbineClose", 0.17f, "Close"},
                                              {"MC_OnCombineSelect", 0.32f, "Compose"},
                                              {"MC_OnCombineReset", 0.47f, "Reset"},
                                              {"MC_OnSetHelp", 0.62f, "Help"},
                                              {"MC_OnSetTypeSort", 0.77f, "By kind"}})
        b.HandlerButton(handler, root, Box(x, 0.9f, 0.14f, 0.07f), caption);
    b.HandlerButton("MC_OnSetValueSort", root, Box(0.85f, 0.82f, 0.14f, 0.07f), "By value");
    b.HandlerButton("MC_OnCombineItemSelect", root, Box(0.32f, 0.82f, 0.14f, 0.07f), "Pick part");
    const std::string help = "gui_cloth_combine_sethelp";
    b.Window(help, kPanelType, Box(0.2f, 0.2f, 0.6f, 0.5f)).Caption(help, "Compose a set from its parts");
    b.HandlerButton("MC_OnSetHelpClose", help, Box(0.6f, 0.85f, 0.35f, 0.1f), "Close");
    const std::string get = "gui_cloth_combine_setget";
    b.Window(get, kPanelType, Box(0.25f, 0.25f, 0.5f, 0.45f));
    b.Window("gui_cloth_combine_setget_item_label", kImageType, Box(0.05f, 0.05f, 0.2f, 0.3f), get);
    b.Window("gui_cloth_combine_setget_name", kMultiLineTextType, Box(0.3f, 0.05f, 0.65f, 0.1f), get);
    b.Window("gui_cloth_combine_setget_describe", kMultiLineTextType, Box(0.3f, 0.18f, 0.65f, 0.5f), get);
    for (const auto& [handler, x, caption] : {std::tuple{"MC_OnSetWear", 0.05f, "Wear"},
                                              {"MC_OnSetGift", 0.37f, "Give"},
                                              {"MC_OnSetGetClose", 0.69f, "Close"}})
        b.HandlerButton(handler, get, Box(x, 0.8f, 0.28f, 0.15f), caption);
    b.s.handlers = {"SPC_OnBigBlue",   "MC_OnInfo",       "MC_OnSaparate",   "MC_OnOpen",       "MC_OnWear",
                    "MC_OnFix",        "MC_OnRemove",     "MC_OnGift",       "MC_OnDelete",     "MC_OnBackButton",
                    "MC_OnReset",      "MD_Select",       "ME_Select",       "ML_Select",       "MouseMove",
                    "MC_OnInfoClose",  "ME_OnCharacter",  "ML_OnCharacter",  "MC_OnTabChanged", "TipsEnter",
                    "TipsLeave",       "TipsMove",        "MC_OnFixConfirm", "MC_OnFixCancel",  "CSC_OnComboBox",
                    "MC_OnSetSaparate", "MC_OnSetClose",  "SPC_OnSetlist",   "MC_OnMsgYes",     "MC_OnMsgNo",
                    "MC_OnGotoShop",
                    "MC_OnSetHelp",    "MC_OnConbineClose", "MC_OnCombineSelect", "MC_OnCombineReset",
                    "MC_OnSetConbine", "MC_OnSetTypeSort",  "MC_OnSetValueSort",  "SPC_OnSetBigBlue",
                    "MD_OnSetSex",     "SPC_OnSetListBigBlue", "MC_OnSetListClose", "MC_OnSetHelpClose",
                    "MC_OnSetGetClose", "MC_OnSetGift",     "MC_OnSetWear",       "MC_OnSetSelect",
                    "ME_OnSetSelect",  "ML_OnSetSelect",    "MC_OnSetItem",       "ME_OnSetItem",
                    "ML_OnSetItem",    "MC_OnSetListSelect", "MC_OnCombineItemSelect", "MC_OnCombine"};
    return b.s;
}

// ---- Pictures ----

struct Rgba {
    uint8_t r, g, b, a;
};

void Fill(Picture& p, int x0, int y0, int w, int h, Rgba c) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            if (x < 0 || y < 0 || uint32_t(x) >= p.width || uint32_t(y) >= p.height) continue;
            uint8_t* px = &p.rgba[(size_t(y) * p.width + size_t(x)) * 4];
            px[0] = c.r;
            px[1] = c.g;
            px[2] = c.b;
            px[3] = c.a;
        }
}

void Frame(Picture& p, int x0, int y0, int w, int h, int t, Rgba c) {
    Fill(p, x0, y0, w, t, c);
    Fill(p, x0, y0 + h - t, w, t, c);
    Fill(p, x0, y0, t, h, c);
    Fill(p, x0 + w - t, y0, t, h, c);
}

// A digit of seven segments in a 12 x 16 cell.
void Digit(Picture& p, int x0, int y0, int digit, Rgba c) {
    static const uint8_t kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const struct {
        int x, y, w, h;
    } segment[7] = {{3, 1, 6, 2}, {8, 2, 2, 6}, {8, 8, 2, 6}, {3, 13, 6, 2}, {2, 8, 2, 6}, {2, 2, 2, 6}, {3, 7, 6, 2}};
    for (int s = 0; s < 7; ++s)
        if (kSegments[digit] & (1 << s)) Fill(p, x0 + segment[s].x, y0 + segment[s].y, segment[s].w, segment[s].h, c);
}

// The areas of the marks picture.
struct Area {
    const char* name;
    int x, y, w, h;
};
constexpr Area kStateAreas[] = {
    {"using", 0, 16, 16, 16},        {"overtime", 16, 16, 16, 16},   {"mod_using", 32, 16, 32, 16},
    {"mod_overdue", 64, 16, 32, 16}, {"mod_notuse", 96, 16, 32, 16}, {"gray", 128, 16, 16, 16},
    {"select", 144, 16, 16, 16},     {"side", 160, 16, 16, 16},      {"lock", 176, 16, 16, 16},
    {"tab", 0, 32, 16, 16},          {"normal", 16, 32, 16, 16},     {"raised", 32, 32, 16, 16},
    {"frame", 64, 32, 32, 32},       {"badge", 96, 32, 32, 32},
    // The room screens' marks.
    {"pitch", 0, 64, 160, 96},       {"items", 160, 64, 16, 16},     {"keeper", 176, 64, 16, 16},
    {"no_items", 192, 64, 16, 16},   {"no_keeper", 208, 64, 16, 16}, {"stake", 224, 64, 16, 16},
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
    const char* name;
    const char* text;
    int x, y, w, h;
};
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
    for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
            const int d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            if (d <= r * r && d >= (r - t) * (r - t)) Fill(p, x, y, 1, 1, c);
        }
}

// A diagonal cross over a 16 x 16 mark: the option is off.
void Crossed(Picture& p, int x0, int y0, Rgba c) {
    for (int i = 1; i < 15; ++i) {
        Fill(p, x0 + i, y0 + i, 2, 1, c);
        Fill(p, x0 + 15 - i, y0 + i, 2, 1, c);
    }
}

// The pitch seen from above: mown stripes, the touch lines, the half-way line with its circle,
// the penalty areas and the goals at both ends.
void DrawPitch(Picture& p, int x0, int y0) {
    const Rgba line = {240, 245, 240, 255};
    for (int stripe = 0; stripe < 10; ++stripe)
        Fill(p, x0 + 16 * stripe, y0, 16, 96, stripe % 2 == 0 ? Rgba{50, 140, 60, 255} : Rgba{60, 155, 70, 255});
    Frame(p, x0 + 6, y0 + 6, 148, 84, 2, line);
    Fill(p, x0 + 79, y0 + 6, 2, 84, line);
    Ring(p, x0 + 80, y0 + 48, 14, 2, line);
    Frame(p, x0 + 6, y0 + 28, 22, 40, 2, line);
    Frame(p, x0 + 132, y0 + 28, 22, 40, 2, line);
    Fill(p, x0 + 1, y0 + 40, 5, 16, {250, 250, 250, 255});
    Fill(p, x0 + 154, y0 + 40, 5, 16, {250, 250, 250, 255});
}

// A badge of 32 x 32: a five-pointed star on a blue disc with a golden rim.
void DrawBadge(Picture& p, int x0, int y0) {
    Ring(p, x0 + 16, y0 + 16, 15, 15, {40, 80, 170, 255});
    Ring(p, x0 + 16, y0 + 16, 15, 2, {230, 190, 60, 255});
    float px[10], py[10];
    for (int k = 0; k < 10; ++k) {
        const float angle = -1.5707963f + 0.6283185f * float(k), r = k % 2 == 0 ? 11.0f : 4.5f;
        px[k] = 16.0f + r * std::cos(angle);
        py[k] = 16.0f + r * std::sin(angle);
    }
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            bool inside = false;  // the even-odd rule over the star's ten edges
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
    for (int off = 0; off < 2; ++off) {
        const int items = x0 + 32 * off, keeper = items + 16;
        Fill(p, items + 2, y0 + 4, 12, 10, {230, 170, 50, 255});
        Fill(p, items + 7, y0 + 4, 2, 10, {160, 60, 40, 255});
        Fill(p, items + 2, y0 + 8, 12, 2, {160, 60, 40, 255});
        Fill(p, keeper + 4, y0 + 5, 8, 9, {240, 240, 240, 255});
        for (int finger = 0; finger < 4; ++finger) Fill(p, keeper + 4 + 2 * finger, y0 + 2, 1, 3, {240, 240, 240, 255});
        Fill(p, keeper + 1, y0 + 7, 3, 3, {240, 240, 240, 255});
        Frame(p, keeper + 4, y0 + 5, 8, 9, 1, {60, 90, 170, 255});
        if (off == 1) {
            Crossed(p, items, y0, {220, 40, 40, 255});
            Crossed(p, keeper, y0, {220, 40, 40, 255});
        }
    }
    Ring(p, x0 + 64 + 8, y0 + 8, 6, 6, {240, 200, 50, 255});
    Ring(p, x0 + 64 + 8, y0 + 8, 6, 1, {170, 120, 20, 255});
}

// The mail list's icons, the item marks, covers and row looks, the words and the tabs' icons.
void DrawScreenMarks(Picture& p) {
    namespace paint = demo::paint;
    const paint::Rgba white = {255, 255, 255, 255}, dark = {30, 30, 40, 255};
    auto envelope = [&](int x, Rgba paper, Rgba edge) {
        Fill(p, x + 1, 200, 14, 10, paper);
        Frame(p, x + 1, 200, 14, 10, 1, edge);
        for (int i = 0; i < 7; ++i) {  // the flap
            Fill(p, x + 1 + i, 201 + i * 2 / 3, 1, 1, edge);
            Fill(p, x + 14 - i, 201 + i * 2 / 3, 1, 1, edge);
        }
    };
    envelope(0, {250, 230, 120, 255}, {150, 100, 20, 255});
    envelope(16, {200, 200, 205, 255}, {110, 110, 120, 255});
    auto parcel = [&](int x, Rgba box, Rgba ribbon) {
        Fill(p, x + 2, 201, 12, 11, box);
        Fill(p, x + 7, 201, 2, 11, ribbon);
        Fill(p, x + 2, 205, 12, 2, ribbon);
        Fill(p, x + 5, 198, 6, 3, ribbon);
    };
    parcel(32, {230, 90, 80, 255}, {250, 220, 80, 255});
    parcel(48, {170, 150, 150, 255}, {210, 200, 170, 255});
    auto tick = [&](int x, Rgba c) {
        for (int i = 0; i < 4; ++i) Fill(p, x + 3 + i, 205 + i, 2, 2, c);
        for (int i = 0; i < 7; ++i) Fill(p, x + 6 + i, 208 - i, 2, 2, c);
    };
    tick(64, {60, 190, 80, 255});
    Fill(p, 83, 199, 2, 12, {80, 110, 210, 255});  // a flag: an invitation
    Fill(p, 85, 199, 9, 6, {80, 140, 240, 255});
    tick(96, {40, 200, 70, 255});
    Crossed(p, 112, 196, {230, 50, 50, 255});
    const Rgba grades[3] = {{70, 200, 110, 255}, {70, 130, 240, 255}, {190, 80, 230, 255}};
    for (int g = 0; g < 3; ++g) {
        const int x = 128 + 16 * g;
        Ring(p, x + 8, 204, 6, 6, grades[g]);
        Ring(p, x + 8, 204, 6, 1, {255, 255, 255, 255});
    }
    Fill(p, 176, 196, 16, 16, {250, 200, 80, 110});  // wrapped: a ribbon over the icon
    Fill(p, 183, 196, 2, 16, {220, 60, 60, 200});
    Fill(p, 176, 203, 16, 2, {220, 60, 60, 200});
    Fill(p, 192, 196, 16, 16, {60, 60, 60, 150});   // not for this character
    Fill(p, 208, 196, 16, 16, {120, 40, 30, 120});  // worn out
    Crossed(p, 208, 196, {230, 60, 40, 255});
    Ring(p, 232, 204, 3, 3, {170, 170, 180, 255});  // plain: no grade
    Ring(p, 248, 204, 7, 2, {240, 240, 240, 255});  // clock
    Fill(p, 247, 199, 2, 6, {240, 240, 240, 255});
    Fill(p, 247, 204, 5, 2, {240, 240, 240, 255});
    // Rows: a count, a chosen row, a clear one, own and official rows normal and under the pointer.
    paint::CentredText(p, 184, 232, 1, "x", white);
    Fill(p, 192, 224, 16, 16, {90, 160, 250, 120});
    Fill(p, 224, 224, 16, 16, {40, 70, 60, 255});
    Fill(p, 240, 224, 16, 16, {60, 110, 90, 255});
    Fill(p, 176, 240, 16, 16, {50, 50, 90, 255});
    Fill(p, 192, 240, 16, 16, {80, 80, 140, 255});
    parcel(208, {230, 170, 60, 255}, {200, 60, 50, 255});
    Fill(p, 224, 240, 16, 16, {200, 150, 40, 255});
    paint::CentredText(p, 232, 248, 1, "S", dark);
    const Rgba manners[5] = {{220, 50, 40, 255},
                             {240, 140, 40, 255},
                             {230, 220, 60, 255},
                             {70, 200, 90, 255},
                             {250, 200, 40, 255}};
    for (int m = 0; m < 5; ++m) {
        Ring(p, 16 * m + 8, 280, 7, 7, manners[m]);
        Ring(p, 16 * m + 8, 280, 7, 1, {255, 255, 255, 255});
    }
    Ring(p, 72, 280, 3, 3, {255, 255, 255, 255});  // the greatest: a star's light at its middle
    for (const Word& word : kWords) {
        if (word.w == 40) Fill(p, word.x + 1, word.y, word.w - 2, word.h, {200, 60, 60, 255});   // a badge
        if (word.w == 64) Fill(p, word.x + 1, word.y, word.w - 2, word.h, {150, 90, 200, 255});  // a rarity
        paint::CentredText(p, word.x + word.w / 2, word.y + word.h / 2, 1, word.text, white);
    }
    for (int t = 0; t < 11; ++t) {
        Fill(p, 16 * t + 1, 241, 14, 14, {150, 150, 160, 255});
        paint::CentredText(p, 16 * t + 8, 248, 1, kTabIconLetters[t], dark);
        Fill(p, 16 * t + 1, 225, 14, 14, {250, 200, 60, 255});
        paint::CentredText(p, 16 * t + 8, 232, 1, kTabIconLetters[t], dark);
    }
}

Picture DrawMarks() {
    Picture p;
    p.width = 256;
    p.height = 512;
    p.rgba.assign(size_t(p.width) * p.height * 4, 0);
    for (int d = 0; d < 10; ++d) Digit(p, 12 * d, 0, d, {255, 230, 60, 255});
    Fill(p, 2, 18, 12, 12, {60, 200, 90, 255});         // using
    Fill(p, 18, 18, 12, 12, {220, 60, 50, 255});        // overtime
    Fill(p, 32, 18, 32, 12, {60, 200, 90, 255});        // mod_using
    Fill(p, 64, 18, 32, 12, {220, 60, 50, 255});        // mod_overdue
    Fill(p, 96, 18, 32, 12, {150, 150, 160, 255});      // mod_notuse
    Fill(p, 128, 16, 16, 16, {70, 70, 70, 160});        // gray: learned
    Frame(p, 144, 16, 16, 16, 2, {255, 210, 40, 255});  // select
    Frame(p, 160, 16, 16, 16, 1, {80, 140, 230, 255});  // side
    Fill(p, 180, 20, 8, 10, {200, 170, 60, 255});       // lock
    Frame(p, 180, 16, 8, 6, 2, {200, 170, 60, 255});
    Fill(p, 0, 32, 16, 16, {70, 160, 170, 255});   // tab
    Fill(p, 16, 32, 16, 16, {150, 150, 150, 255});  // normal icon
    Fill(p, 32, 32, 16, 16, {240, 190, 60, 255});   // raised icon
    Frame(p, 64, 32, 32, 32, 3, {110, 80, 160, 255});
    DrawBadge(p, 96, 32);
    DrawPitch(p, 0, 64);
    DrawOptions(p, 160, 64);
    DrawScreenMarks(p);
    return p;
}

// An image of an image set: its name and its area of the marks picture.
struct Region {
    std::string name;
    int x, y, w, h;
};

std::string ImageSet(const std::string& name, const std::vector<Region>& areas) {
    std::string xml = std::string("<ImageSet Name=\"") + name +
                      "\" Imagefile=\"demo_items.png\" ResourceGroup=\"GUI\" NativeHorzRes=\"800\" "
                      "NativeVertRes=\"600\">\n";
    for (const Region& area : areas) {
        char line[200];
        std::snprintf(line, sizeof line, "  <Image Name=\"%s\" XPos=\"%d\" YPos=\"%d\" Width=\"%d\" Height=\"%d\"/>\n",
                      area.name.c_str(), area.x, area.y, area.w, area.h);
        xml += line;
    }
    return xml + "</ImageSet>\n";
}

Region Named(const std::string& name, const char* as) {
    for (const Area& area : kStateAreas)
        if (std::string(area.name) == as) return {name, area.x, area.y, area.w, area.h};
    for (const Area& area : kMarkAreas)
        if (std::string(area.name) == as) return {name, area.x, area.y, area.w, area.h};
    for (const Word& word : kWords)
        if (std::string(word.name) == as) return {name, word.x, word.y, word.w, word.h};
    return {name, 0, 0, 1, 1};
}

// A tab's icon (0 hair ... 10 set), normal or raised.
Region TabIcon(const std::string& name, int tab, bool raised) {
    return {name, 16 * tab, raised ? 224 : 240, 16, 16};
}

// The image sets the item screens name, by set: each image an area of the marks picture.
std::map<std::string, std::vector<Region>> ImageSets() {
    std::map<std::string, std::vector<Region>> sets;
    static const char* const kDigits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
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
    sets["change_cloth_10"] = {Named("side", "side"), Named("select", "select"), Named("rare", "rare"),
                               Named("very", "very"), Named("extra", "extra"),   Named("wrap", "wrap")};
    sets["change_cloth_11"] = {Named("set", "set_mark"), Named("very", "very")};
    sets["change_cloth_13"] = {Named("set", "set_mark")};
    // The frame of an empty slot in the room's pickers.
    sets["room_cloth_05"] = {Named("ring", "side")};
    sets["shop_09"] = {Named("select", "select"), Named("trial", "badge_trial"),
                       Named("unique", "badge_unique"), Named("set", "badge_set")};
    sets["actioncoach_07"] = {Named("select", "select")};
    // The tabs: a label with the tab's word, a small icon with its letters, normal and raised.
    const char* const kTabWords[11] = {"word_hair",  "word_face", "word_upper",   "word_lower",
                                       "word_shoes", "word_pr",   "word_glasses", "word_body",
                                       "word_hands", "word_feet", "word_set"};
    const char* const kLabels[6] = {"change_hair",  "change_face",  "change_upper",
                                    "change_lower", "change_shoes", "change_pr"};
    for (int t = 0; t < 6; ++t) sets["backpack_02"].push_back(Named(kLabels[t], kTabWords[t]));
    sets["backpack_02"].push_back(Named("change_set", "word_set"));
    const char* const kAccessories[4] = {"accessory_noface", "accessory_nobody", "accessory_nohands",
                                         "accessory_nofeet"};
    for (int t = 0; t < 4; ++t) sets["accessory_02"].push_back(Named(kAccessories[t], kTabWords[6 + t]));
    const char* const kIcons[11] = {"hair",  "face",   "upper", "lower", "shoes", "pr",
                                    "glass", "effect", "ring",  "foot",  "set"};
    for (int t = 0; t < 11; ++t) {
        sets["change_cloth_05"].push_back(TabIcon("icon_n_" + std::string(kIcons[t]), t, false));
        sets["change_cloth_06"].push_back(TabIcon("icon_b_" + std::string(kIcons[t]), t, true));
    }
    sets["itemstore_09"] = {Named("new", "using"), Named("hot", "overtime"), Named("sale", "select")};
    sets["emblem_08"] = {Named("small_lock", "lock"), Named("small_unlock", "select"), Named("big_lock", "lock"),
                         Named("big_unlock", "select")};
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
    sets["mailbox_08"] = {Named("list_icon_message", "mail_read"), Named("list_icon_gift", "gift_read"),
                          Named("list_icon_accept", "accept"), Named("list_icon_invite", "invite")};
    sets["mailbox_10"] = {Named("get_normal", "mail_new"), Named("get_on", "mail_new"),
                          Named("get_down", "mail_new")};
    // The replay browser's rows: own and official, normal and under the pointer, both halves.
    sets["replay_01"] = {Named("movie_my_normal_r", "my_row"), Named("movie_my_on_r", "my_row_on")};
    sets["replay_02"] = {Named("movie_official_normal_r", "official_row"),
                         Named("movie_official_on_r", "official_row_on")};
    sets["replay_03"] = {Named("movie_my_normal_l", "my_row")};
    sets["replay_04"] = {Named("movie_my_on_l", "my_row_on")};
    sets["replay_05"] = {Named("movie_official_normal_l", "official_row")};
    sets["replay_06"] = {Named("movie_official_on_l", "official_row_on")};
    for (int bonus = 0; bonus < 100; bonus += 10) sets["change_cloth_14"].push_back(Named(N("%03d", bonus), "raised"));
    sets["kuang_temp_02"] = {Named("kuang_luxury_temp", "frame"), Named("kuang_fashionplaza_temp", "frame"),
                             Named("kuang_lottery_temp", "frame")};
    sets["kuang_temp"] = {Named("kuang_cloth_temp", "frame")};
    sets["star_temp"] = {Named("kuang_accessory_temp", "frame"), Named("kuang_pr_temp", "frame"),
                         Named("kuang_dresser_temp", "frame")};
    // The room list's lobby badge (one for every kind of lobby) and its tabs' backgrounds: a
    // tab in use, an empty place.
    for (int kind = 0; kind < 6; ++kind) sets["star_temp"].push_back(Named(N("kuang%d", kind), "badge"));
    sets["roomlist_02"] = {Named("label_s_bg1", "tab"), Named("label_s_bg2", "side")};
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
int LevelEmblemId(int level) {
    static const int kGroup[5] = {100, 103, 101, 104, 102};
    return level <= 45 ? kGroup[(level - 1) % 5] + 10 * ((level - 1) / 5) : 200 + (level - 46);
}
std::string LevelEmblemItems() {
    std::string items;
    for (int level = 1; level <= 50; ++level) {
        char line[256];
        std::snprintf(
            line, sizeof line,
            "  <Item Index=\"%d\" Name=\"Level %d\" Description=\"The emblem of level %d.\" Type=\"12\" "
            "Icon=\"%s\" BuyLevel=\"0\" Fury=\"0\" CanExchange=\"0\" HasBall=\"1\"/>\n",
            LevelEmblemId(level), level, level, kLevelEmblemIcon);
        items += line;
    }
    return items;
}

std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '"' ? std::string("&quot;") : c == '&' ? std::string("&amp;") : std::string(1, c);
    return out;
}

Picture DrawIcon(int index) {
    Picture p;
    p.width = p.height = 64;
    p.rgba.assign(64 * 64 * 4, 0);
    const Rgba colour = {uint8_t(60 + (index * 37) % 180), uint8_t(60 + (index * 71) % 180),
                         uint8_t(60 + (index * 113) % 180), 255};
    Fill(p, 4, 4, 56, 56, colour);
    Frame(p, 4, 4, 56, 56, 3, {20, 20, 30, 255});
    return p;
}

}  // namespace

std::vector<ScreenEntry> ItemScreenEntries() {
    return {Backpack(), ActionCoach(), CommonShop(), ItemStore(), Lottery(), Emblem(), Wardrobe()};
}

void AddItemScreenDocuments(std::map<std::string, std::string>& docs) {
    // Two window types for the screens' images and cells, their looks and the image sets, in
    // the system scheme.
    std::string scheme;
    for (const auto& [set, areas] : ImageSets()) {
        docs["gui/imageset_" + set + ".xml"] = ImageSet(set, areas);
        scheme += "  <ImageSet Name=\"" + set + "\" Filename=\"/gui/imageset_" + set + "\"/>\n";
    }
    scheme +=
        "  <LookNFeel Filename=\"/gui/facade_items\"/>\n"
        "  <FacadeMapping WindowType=\"" + std::string(kImageType) +
        "\" TargetType=\"Orvo/Button\" LookNFeel=\"Orvo/ItemScreenImage\"/>\n"
        "  <FacadeMapping WindowType=\"" + std::string(kCellType) +
        "\" TargetType=\"Orvo/Checkbox\" LookNFeel=\"Orvo/ItemScreenCell\"/>\n";
    std::string& system = docs[kSchemeDocument];
    const size_t end = system.rfind("</GUIScheme>");
    if (end != std::string::npos) system.insert(end, scheme);

    const std::string whole =
        "<Area><Dim type=\"LeftEdge\"><AbsoluteDim value=\"0\"/></Dim><Dim type=\"TopEdge\"><AbsoluteDim "
        "value=\"0\"/></Dim><Dim type=\"Width\"><UnifiedDim scale=\"1\" type=\"Width\"/></Dim><Dim "
        "type=\"Height\"><UnifiedDim scale=\"1\" type=\"Height\"/></Dim></Area>";
    auto image = [&whole](const std::string& source, const char* colours) {
        return "<ImageryComponent>" + whole + source + (colours ? std::string(colours) : "") +
               "<VertFormat type=\"Stretched\"/><HorzFormat type=\"Stretched\"/></ImageryComponent>";
    };
    auto state = [](const char* name, const char* section) {
        return std::string("    <StateImagery name=\"") + name + "\"><Layer>" +
               (section ? std::string("<Section section=\"") + section + "\"/>" : "") + "</Layer></StateImagery>\n";
    };
    std::string facade = "<?xml version=\"1.0\"?>\n<Facade>\n  <WidgetLook name=\"Orvo/ItemScreenImage\">\n"
                         "    <PropertyDefinition name=\"Image\" initialValue=\"\" redrawOnWrite=\"true\"/>\n"
                         "    <PropertyDefinition name=\"Text\" initialValue=\"\"/>\n"
                         "    <ImagerySection name=\"image\">" +
                         image("<ImageProperty name=\"Image\"/>", nullptr) + "</ImagerySection>\n";
    for (const char* name : {"Normal", "Hover", "Pushed", "PushedOff", "Disabled"}) facade += state(name, "image");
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
    for (const char* name : {"Normal", "Hover", "Pushed", "PushedOff"}) facade += state(name, nullptr);
    facade += state("Disabled", "locked");
    for (const char* name : {"SelectedNormal", "SelectedHover", "SelectedPushed", "SelectedPushedOff"})
        facade += state(name, "selected");
    facade += state("SelectedDisabled", "locked");
    docs["gui/facade_items.xml"] = facade + "  </WidgetLook>\n</Facade>\n";

    // The catalogue and its prices.
    // A garment with a model names it (the model's folder and file carry the item's number).
    const std::vector<int> garments = GarmentModelItems();
    std::string items = "<ItemInfo>\n", prices = "<ItemPriceInfo>\n";
    for (const DemoItem& item : kCatalogue) {
        const bool modelled = std::find(garments.begin(), garments.end(), item.index) != garments.end();
        std::string model = modelled ? " Model=\"" + std::to_string(item.index) + "\"" : std::string();
        if (SetOf(item.index)) model += " SubType=\"" + std::to_string(kSetSubType) + "\"";
        char line[512];
        std::snprintf(
            line, sizeof line,
            "  <Item Index=\"%d\" Name=\"%s\" Description=\"%s\" Type=\"%d\" Icon=\"%s\"%s BuyLevel=\"%d\" "
            "Fury=\"%g\" CanExchange=\"1\" HasBall=\"%d\" Equip=\"%u\" ReqSex=\"%d\"/>\n",
            item.index, Escaped(item.name).c_str(), Escaped(item.description).c_str(), item.type, item.icon,
            model.c_str(), item.buyLevel, double(item.fury), item.type == 12 ? 1 : 0, EquipMask(item),
            item.reqSex);
        items += line;
        if (item.payment < 0) continue;
        for (int vip = 0; vip < 2; ++vip) {
            std::snprintf(line, sizeof line,
                          "  <Item Index=\"%d\"><ItemPrice VIP=\"%d\" ACTION=\"0\" PAYMENT=\"%d\" PRICE=\"%s\"/></Item>\n",
                          item.index, vip, item.payment, item.price);
            prices += line;
            if (*item.repair == '\0') continue;
            std::snprintf(line, sizeof line,
                          "  <Item Index=\"%d\"><ItemPrice VIP=\"%d\" ACTION=\"1\" PAYMENT=\"%d\" "
                          "PRICE=\"%s\"/></Item>\n",
                          item.index, vip, item.payment, item.repair);
            prices += line;
        }
    }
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
    for (const DemoSet& set : kSets) {
        std::string parts;
        for (int part : set.parts) {
            parts += (parts.empty() ? "" : ",") + std::to_string(part);
            members += "  <Node ITEMID=\"" + std::to_string(set.set) + "\" SubItemID=\"" +
                       std::to_string(part) + "\" SubBonus_1=\"0\" SubBonus_2=\"0\"/>\n";
        }
        combine += "  <Node SetID=\"" + std::to_string(set.set) + "\" ReqSlot=\"" +
                   std::to_string(EquipMask(*CatalogueItem(set.set))) + "\" Data=\"" + parts + "\"/>\n";
    }
    docs["Resource/xml/Export/SetCombine.xml"] = combine + "</SetCombine>\n";
    docs["Resource/xml/Export/ItemSet.xml"] = members + "</ItemSet>\n";
    docs[std::string(kLanguageFolder) + "/Export/ItemPriceInfo.xml"] = prices + "</ItemPriceInfo>\n";
}

bool AddItemScreenFiles(FileSet& files, std::string& error) {
    files[kMarksImage] = EncodePng(DrawMarks());
    for (const DemoItem& item : kCatalogue) files[std::string("Resource/gui/") + item.icon + "i.png"] = EncodePng(DrawIcon(item.index));
    files[std::string("Resource/gui/") + kResultMarksFile] = EncodePng(DrawResultMarks());
    files[std::string("Resource/gui/") + kLevelEmblemIcon + "i.png"] = EncodePng(DrawLevelEmblem());
    // The player tags name a level emblem's picture by the emblem's id.
    for (int level = 1; level <= 50; ++level)
        files["Resource/gui/" + N("%05d", LevelEmblemId(level)) + "i.png"] =
            files[std::string("Resource/gui/") + kLevelEmblemIcon + "i.png"];
    for (const auto& [path, bytes] : files) {
        if (!bytes.empty() || path.compare(0, 13, "Resource/gui/") != 0) continue;
        error = path + ": the PNG encoder failed";
        return false;
    }
    return true;
}

}  // namespace demo
