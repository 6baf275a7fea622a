// The item screens played by the real game program, as a player plays them, on the data `make run`
// serves and against the local server: the common shop's try-on, a purchase and wearing it, a
// gift bought and mailed, the prize draw and the item store (scripts/a-shop.script), and at the
// next log-on the shirt still worn (scripts/a-shop-again.script); the wardrobe's unwrapping and
// wearing, a repair and a gift through the mailbox (scripts/a-wardrobe.script); the waiting
// room's pickers (scripts/a-room-pickers.script). Each outcome is checked on both sides: what
// the script saw on the screens (its printed lines, the pictures it took and their window
// sheets) and what the server did (its log).
#include <functional>

#include "ScriptedPictures.h"
#include "ScriptedPlayerSupport.h"

namespace {

namespace fs = std::filesystem;
using scriptedtest::ScriptedPlayer;
using namespace scriptedpictures;

// The pixels of the figure's chest (the screens stand the own character at the top right) that
// are of a colour.
size_t ChestPixels(const Picture& picture, const std::function<bool(int, int, int)>& colour) {
    size_t count = 0;
    const uint32_t x0 = picture.width * 72 / 100, x1 = picture.width * 90 / 100;
    const uint32_t y0 = picture.height * 14 / 100, y1 = picture.height * 34 / 100;
    for (uint32_t y = y0; y < y1 && y < picture.height; ++y)
        for (uint32_t x = x0; x < x1; ++x) {
            const uint8_t* p = &picture.rgba[(size_t(y) * picture.width + x) * 4];
            if (colour(p[0], p[1], p[2])) ++count;
        }
    return count;
}

bool StripeRed(int r, int g, int b) {
    return r > 170 && g < 90 && b < 90;
}
// The plain figure's own shirt (the sky behind it is lighter and greener).
bool FigureBlue(int r, int g, int b) {
    return r < 100 && g < 125 && b > 150;
}

// The coins the menu's digits show ("set:menu_01 image:<digit>" from the highest place down).
std::string MenuCoins(const std::map<std::string, SheetEntry>& sheet) {
    std::string coins;
    for (int place = 8; place >= 1; --place) {
        const auto found = sheet.find("gui_menu_money_" + std::to_string(place));
        if (found == sheet.end()) continue;
        const std::string& image = found->second.image;
        const std::string prefix = "set:menu_01_image:";
        if (image.rfind(prefix, 0) == 0 && image.size() == prefix.size() + 1) coins += image.back();
    }
    return coins;
}

// Whether a window's rectangle holds another's.
bool Holds(const SheetEntry& outer, const SheetEntry& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// Each tab shown of a sheet: its button (the window that takes the click) holds the whole of
// its picture, so a click anywhere on what is drawn of the tab reaches it.
void ExpectTabsHitWhereDrawn(const std::map<std::string, SheetEntry>& sheet, const std::string& prefix,
                             int tabs) {
    int shown = 0;
    for (int n = 0; n < tabs; ++n) {
        const std::string at = std::to_string(n);
        const auto button = sheet.find(prefix + "lab_empty" + at);
        if (button == sheet.end()) continue;
        ++shown;
        for (const char* part : {"lab_normal_bg", "lab_normal_icon", "lab_up_icon", "say_"}) {
            const auto picture = sheet.find(prefix + part + at);
            ASSERT_NE(picture, sheet.end()) << prefix << part << at;
            EXPECT_TRUE(Holds(button->second, picture->second)) << prefix << part << at;
        }
    }
    EXPECT_GE(shown, 4) << prefix;
}

bool Begins(const std::string& text, const std::string& start) {
    return text.rfind(start, 0) == 0;
}

}  // namespace

// The striped shirt: tried on the figure, bought for its 60 coins and worn at once; the training
// shirt bought for 40 coins as a gift and mailed to Lee; the wardrobe shows the striped shirt
// worn; one draw of the prize ball for 30 coins gives the lucky cap; the item store sells a
// whistle for 20 coins; the accessory shop the sun glasses, which the wardrobe's accessory page
// then shows. At the next log-on the shirt is still worn.
TEST_F(ScriptedPlayer, TriesOnBuysAndWearsAShirtAndDrawsAPrize) {
    // The data `make run` serves, and its server.
    orvotest::LocalServer demo(ORVO_SERVER_DATA_DIR);
    m_pServer = &demo;
    m_Data.Write("server.cfg",
                 "http://127.0.0.1/\nLocal 127.0.0.1 " + std::to_string(demo.Port()) + "\nend 0.0.0.0 0\n");
    Spawn(m_Run, std::string(ORVO_SCRIPTS_DIR) + "/a-shop.script", "player1", m_Game);
    const int status = WaitEnd();
    m_pServer = &m_Server;
    const std::string output = Output();
    ASSERT_EQ(status, 0) << output;
    for (const char* line :
         {"script: the striped shirt is bought\n", "script: the training shirt is Lee's\n",
          "script: the striped shirt is worn\n", "script: the draw gave a lucky cap\n",
          "script: the whistle is bought\n", "script: the sun glasses are bought\n",
          "script: the sun glasses are on the wardrobe's accessory page\n", "errors reported: 0\n"})
        EXPECT_NE(output.find(line), std::string::npos) << line << output;

    // The server's side: the purchases, the shirt put on, the gift, the draw, each paid.
    EXPECT_TRUE(demo.Logged("character 5001 bought item 15000 (object ")) << "the purchase";
    EXPECT_TRUE(demo.Logged(") for 60 coins"));
    EXPECT_TRUE(demo.Logged("(item 15000) in slot 2")) << "worn as the upper garment";
    EXPECT_TRUE(demo.Logged("character 5001 bought item 10000 (object ")) << "the gift's purchase";
    EXPECT_TRUE(demo.Logged(") for 40 coins"));
    EXPECT_TRUE(demo.Logged("(item 10000) to character 5101")) << "the gift";
    EXPECT_TRUE(demo.Logged("character 5001 drew item 60001 (object ")) << "the draw";
    EXPECT_TRUE(demo.Logged("bonuses for 30 coins"));
    EXPECT_TRUE(demo.Logged("character 5001 bought item 7000 (object ")) << "the item store's whistle";
    EXPECT_TRUE(demo.Logged(") for 20 coins"));
    EXPECT_TRUE(demo.Logged("character 5001 bought item 16000 (object ")) << "the accessory shop's glasses";

    // The screen's side: the coins the menu shows go down with each payment.
    EXPECT_EQ(MenuCoins(SheetOf(output, "shop")), "1000");
    EXPECT_EQ(MenuCoins(SheetOf(output, "wardrobe")), "900");
    EXPECT_EQ(MenuCoins(SheetOf(output, "prize")), "870");
    EXPECT_EQ(MenuCoins(SheetOf(output, "store")), "850");
    EXPECT_EQ(SheetOf(output, "prize")["lottery_right_text_01"].text, "Lucky_cap_");
    // The cap's one bonus, as the server gave it: its level and its rarity.
    auto prizeSheet = SheetOf(output, "prize");
    EXPECT_TRUE(Begins(prizeSheet["gui_message_lottery_lv_01"].text, "1"))
        << prizeSheet["gui_message_lottery_lv_01"].text;
    EXPECT_EQ(prizeSheet.count("lottery_words_rare"), 1u);
    EXPECT_EQ(prizeSheet.count("lottery_words_normal"), 0u);
    // The shop's tabs take a click on any part of their pictures (the script clicked the
    // shirts' tab on its icon).
    ExpectTabsHitWhereDrawn(SheetOf(output, "shop"), "common_shop_", 7);
    // The offers' durations: the shirt for 30 days (in its cell and its details), the whistle
    // by the unit.
    auto shopSheet = SheetOf(output, "shop"), storeSheet = SheetOf(output, "store");
    EXPECT_EQ(shopSheet["common_shop_time0_text"].text, "30_");
    EXPECT_EQ(shopSheet["common_shop_day"].text, "30__days_");
    EXPECT_EQ(storeSheet["itemstore_money0"].text, "20/1_pc.");
    EXPECT_EQ(storeSheet["itemstore_day_combox"].text, "1_pc.");

    // The figure: its plain blue shirt in the shop, the red stripes once tried on, and worn in
    // the wardrobe and in the prize draw.
    const Picture shop = PictureOf(output, "shop"), tryOn = PictureOf(output, "try-on");
    const Picture wardrobe = PictureOf(output, "wardrobe"), prize = PictureOf(output, "prize");
    EXPECT_LT(ChestPixels(shop, StripeRed), 50u);
    EXPECT_GT(ChestPixels(shop, FigureBlue), 1500u);
    for (const auto* picture : {&tryOn, &wardrobe, &prize}) {
        EXPECT_GT(ChestPixels(*picture, StripeRed), 1500u);
        EXPECT_LT(ChestPixels(*picture, FigureBlue), ChestPixels(shop, FigureBlue) / 2);
    }

    // A new log-on, the server still running (scripts/a-shop-again.script): the striped shirt
    // is in the worn slot and on the figure, and the coins stay spent.
    Spawn(m_Run, std::string(ORVO_SCRIPTS_DIR) + "/a-shop-again.script", "player1", m_Game);
    m_pServer = &demo;
    const int again = WaitEnd();
    m_pServer = &m_Server;
    const std::string next = Output();
    ASSERT_EQ(again, 0) << next;
    EXPECT_NE(next.find("script: the striped shirt is still worn\n"), std::string::npos) << next;
    EXPECT_NE(next.find("errors reported: 0\n"), std::string::npos) << next;
    const Picture worn = PictureOf(next, "worn-again");
    EXPECT_GT(ChestPixels(worn, StripeRed), 1500u);
    EXPECT_LT(ChestPixels(worn, FigureBlue), ChestPixels(shop, FigureBlue) / 2);
    EXPECT_EQ(MenuCoins(SheetOf(next, "worn-again")), "830") << "the store's 850 less the glasses' 20";
}

// The wardrobe: the wrapped training shirt unwrapped and worn, the worn-out shorts repaired for
// 7 days at half their 20-coin renewal, the wrapped boots given to Lee by mail.
TEST_F(ScriptedPlayer, UnwrapsAndWearsRepairsAndGivesGarments) {
    // The data `make run` serves, and its server.
    orvotest::LocalServer demo(ORVO_SERVER_DATA_DIR);
    m_pServer = &demo;
    m_Data.Write("server.cfg",
                 "http://127.0.0.1/\nLocal 127.0.0.1 " + std::to_string(demo.Port()) + "\nend 0.0.0.0 0\n");
    Spawn(m_Run, std::string(ORVO_SCRIPTS_DIR) + "/a-wardrobe.script", "player1", m_Game);
    const int status = WaitEnd();
    m_pServer = &m_Server;
    const std::string output = Output();
    ASSERT_EQ(status, 0) << output;
    for (const char* line :
         {"script: the training shirt is worn\n", "script: the shorts are repaired\n",
          "script: the boots are Lee's\n", "script: the note is answered\n", "script: the note is deleted\n",
          "script: the sun glasses are worn\n", "errors reported: 0\n"})
        EXPECT_NE(output.find(line), std::string::npos) << line << output;

    EXPECT_TRUE(demo.Logged("0x800B SendOpenPackage")) << "unwrapped first";
    EXPECT_TRUE(demo.Logged("(item 10000) in slot 2")) << "worn as the upper garment";
    EXPECT_TRUE(demo.Logged("repaired for 7 days at 10 coins"));
    EXPECT_TRUE(demo.Logged("character 5001 gave object ")) << "the gift";
    EXPECT_TRUE(demo.Logged("(item 50000) to character 5101"));
    // The mails to herself: the glasses' gift, taken from its mail and worn as a face
    // accessory; the note and its answer.
    EXPECT_TRUE(demo.Logged("(item 16000) to character 5001")) << "the gift to herself";
    EXPECT_TRUE(demo.Logged(": item 16000 (object ")) << "taken from its mail";
    EXPECT_TRUE(demo.Logged(") of mail "));
    EXPECT_TRUE(demo.Logged("(item 16000) in slot 6")) << "worn";
    // The mailbox's panels as they showed: every button with its words.
    auto send = SheetOf(output, "send"), mail = SheetOf(output, "mail"), question = SheetOf(output, "delete"),
         gift = SheetOf(output, "gift");
    EXPECT_TRUE(Begins(send["gui_mailbox_senditem_item_send"].text, "Send"));
    EXPECT_TRUE(Begins(send["gui_mailbox_senditem_item_name"].text, "Sun_glasses"));
    EXPECT_TRUE(Begins(mail["gui_mailbox_readmail_reply"].text, "Reply"));
    EXPECT_TRUE(Begins(mail["gui_mailbox_readmail_delete"].text, "Delete"));
    EXPECT_TRUE(Begins(mail["gui_mailbox_readmail_from"].text, "Kim"));
    EXPECT_TRUE(Begins(question["gui_mailbox_message_yes"].text, "Yes"));
    EXPECT_TRUE(Begins(question["gui_mailbox_message_no"].text, "No"));
    EXPECT_TRUE(Begins(question["gui_mailbox_message_text"].text, "Do_you_want_to_delete"));
    EXPECT_TRUE(Begins(gift["gui_mailbox_reciveitem_item_equip"].text, "Wear_it"));
    EXPECT_TRUE(Begins(gift["gui_mailbox_reciveitem_item_name"].text, "Sun_glasses"));
    // The wardrobe's tabs take a click on any part of their pictures.
    ExpectTabsHitWhereDrawn(SheetOf(output, "wardrobe"), "gui_cloth_", 6);

    // The repair's price as the panel showed it, and the figure in its white shirt.
    EXPECT_EQ(SheetOf(output, "repair")["gui_cloth_fix_price"].text, "10_");
    const Picture before = PictureOf(output, "wardrobe"), worn = PictureOf(output, "worn");
    EXPECT_GT(ChestPixels(before, FigureBlue), 1500u);
    EXPECT_LT(ChestPixels(worn, FigureBlue), ChestPixels(before, FigureBlue) / 2);
}

// The waiting room's pickers (scripts/a-room-pickers.script) list what the character owns as the
// wardrobe, the backpack and the skill screen do, and Escape closes each: Kim's wrapped shirt
// under the top's tab, unwrapped and worn by two right clicks (its slot and the room's own
// figure show it), her sun glasses on the accessories' page, her whistles and the item in her
// first slot; Mira's two special actions and, on the second tab, her ultra action.
TEST_F(ScriptedPlayer, TheRoomsPickersListWhatThePlayerOwns) {
    orvotest::LocalServer demo(ORVO_SERVER_DATA_DIR);
    m_pServer = &demo;
    m_Data.Write("server.cfg",
                 "http://127.0.0.1/\nLocal 127.0.0.1 " + std::to_string(demo.Port()) + "\nend 0.0.0.0 0\n");
    Spawn(m_Run, std::string(ORVO_SCRIPTS_DIR) + "/a-room-pickers.script", "player1", m_Game);
    const int status = WaitEnd();
    m_pServer = &m_Server;
    const std::string output = Output();
    ASSERT_EQ(status, 0) << output;
    for (const char* line : {"script: the clothes picker is closed\n", "script: the items picker is closed\n",
                             "script: the skills picker is closed\n", "errors reported: 0\n"})
        EXPECT_NE(output.find(line), std::string::npos) << line << output;
    EXPECT_TRUE(demo.Logged("0x800B SendOpenPackage")) << "unwrapped first";
    EXPECT_TRUE(demo.Logged("(item 10000) in slot 2")) << "worn as the upper garment";

    const struct {
        const char* picture;
        const char* window;
        const char* image;
    } shown[] = {
        {"room-clothes", "gui_room_cloth_select_label0", "set:demo_cloth_shirt_image:demo_cloth_shirt"},
        {"room-clothes", "gui_room_cloth_wrap0", "set:change_cloth_10_image:wrap"},
        {"room-clothes-worn", "gui_room_cloth_say_select_label2",
         "set:demo_cloth_shirt_image:demo_cloth_shirt"},
        {"room-accessories", "gui_room_cloth_select_label0",
         "set:demo_cloth_glasses_image:demo_cloth_glasses"},
        {"room-items", "gui_room_item_select_label0", "set:07000_image:07000"},
        {"room-items", "gui_room_item_number_0_2", "set:backpack_10_image:5"},
        {"room-items", "gui_room_item_say_select_label0", "set:07001_image:07001"},
        {"room-skills", "gui_room_skill_select_label0", "set:30001_image:30001"},
        {"room-skills", "gui_room_skill_select_label1", "set:30002_image:30002"},
        {"room-ultra", "gui_room_skill_select_label0", "set:30101_image:30101"},
    };
    for (const auto& s : shown) EXPECT_EQ(SheetOf(output, s.picture)[s.window].image, s.image) << s.picture;
    // The icons are drawn where the cells are: the whistle's pink, the spin kick's lilac.
    EXPECT_GT(ShareIn(PictureOf(output, "room-items"),
                      SheetOf(output, "room-items")["gui_room_item_select_label0"], Near(220, 80, 140, 20)),
              0.4);
    EXPECT_GT(
        ShareIn(PictureOf(output, "room-skills"),
                SheetOf(output, "room-skills")["gui_room_skill_select_label0"], Near(217, 191, 233, 20)),
        0.4);
    // The own figure beside the picker (seat 0, at the left) changes its blue shirt for the white.
    const SheetEntry chest = {125, 345, 190, 405, "", ""};
    const auto white = Near(244, 244, 244, 10);
    EXPECT_GT(ShareIn(PictureOf(output, "room-clothes-worn"), chest, white),
              ShareIn(PictureOf(output, "room-clothes"), chest, white) + 0.4);
}
