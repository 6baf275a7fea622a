/*
 * Serves texts by id from fixed tables, and gives neutral answers for the rest of the
 * application's services. GameShell() is the way in: it picks the installed object, or the
 * built-in one when none is installed, and the call is dispatched virtually from there. In the
 * base class the UTF-16 text, the language folder and the edition number all start from GetTextA,
 * which asks GameShell_OwnText, which in turn tries this table, the social part and the item part.
 * An application class that overrides GetTextA alone therefore changes those other answers too.
 * The installed pointer is the one piece of state that changes.
 */
#include "data/GameShellServices.h"

#include <cstdlib>
#include <utility>

#include "platform/TextCodec.h"

namespace {

// The texts of the program's own table that the data objects and the screens use.
const CShellText kOwnTexts[] = {
    {0, "//short message.ini"},         // the user's quick-message file
    {21, "times.ttf"},                  // font file of the engine's 2D texts
    {23, "Can't find font resource:"},  // the start-up's font check
    {24, "RZK Check"},
    // Payment kinds of the item tooltips' skill costs.
    {25, "Starpoint"},
    {26, "Fullstar"},
    {27, "Coin"},
    // The fatal error's hint.
    {30, "HINT:"},
    {31, "1. Install the current DirectX 9.0c. 2. Install the current driver of your graphics card."},
    {32, "Detail"},
    {22, "times_%d"},  // GUI font name by size
    {43, "VANT"},      // picture names and their folder
    {44, "Screenshot saved."},
    {47, "The screenshot could not be saved."},
    {48, "No more screenshots: this session took 1000."},
    // The match camera's focus and mode in the tips.
    {50, "Auto"},
    {51, "Ball"},
    {52, "Me"},
    {53, "Auto"},
    {54, "Vertical"},
    {55, "Horizontal"},
    {101, "vant crash report"},  // subject of crash reports (their recipient, 100, is the installation's)
    {103, "Vant"},               // caption of the start-up's checks
    {105, "you must start game by launch.exe"},
    {107, "Vant"},  // the user data folder's name
    {108, "Can't find language folder!"},
    {109, "1033"},  // language id
    {110, "The match could not be set up with the other players. The game ends; please start it again."},
    {111, "Connection error"},
    {216, "Vant %d.%d.%d.%d%s"},  // window title with the file version
    {230, "You are disconnected from server."},
    {231, "You are disconnected from server by msg error"},
    {234, "You are disconnected from server: it stopped answering."},
    {236, "The server did not send the data of your account, please try it later."},
    // The item tooltips.
    {630, "Attribute bonus:"},
    {631, "Required level: Lv.%d"},
    {632, "Skill type: "},
    {633, "Common"},
    {634, "No ball"},
    {635, "Has ball"},
    {636, "Required fury: %d"},
    {637, "Cost: %d%s"},
    {638, "Item Price:"},
    {639, "Can't be fixed"},
    {640, "Can't be sent as gift"},
    {641, "Number: %d"},
    {642, "Duration: %s"},
    {660, "Item State:"},
    {661, "Normal"},
    {662, "Wrapped"},
    {663, "Using"},
    {664, "Worn Out"},
    {670, "Right click to try on"},
    {671, "Right click to remove"},
    {672, "Right click to open"},
    {673, "Right click to fix"},
    {674, "Right click to equip / remove"},
    {680, "Star Points: %d - days: %d"},
    {681, "Full Stars: %d - days: %d"},
    {682, "Coins: %d - days: %d"},
    {683, "Club Coins: %d - days: %d"},
    {690, "Star Points: %d - units: %d"},
    {691, "Full Stars: %d - units: %d"},
    {692, "Coins: %d - units: %d"},
    {693, "Club Coins: %d - units: %d"},
    {709, "No Attribute Bonus"},
    {710, "Pass Power + Lv.%d"},
    {711, "Star Point + Lv.%d"},
    {712, "Kick Power + Lv.%d"},
    {713, "Kick Precision + Lv.%d"},
    {714, "Dribble Speed + Lv.%d"},
    {715, "Ball Control + Lv.%d"},
    {716, "Running Speed + Lv.%d"},
    {717, "Balance + Lv.%d"},
    {718, "A-zone Effect + Lv.%d"},
    {719, "A-zone Activation + Lv.%d"},
    {720, "Fury Increase + Lv.%d"},
    {721, "Initial Fury + Lv.%d"},
    {722, "IDS_BONUS12 + %d"},
    {723, "IDS_BONUS13 + %d"},
    {724, "IDS_BONUS14 + %d"},
    {725, "IDS_BONUS15 + %d"},
    // The common shop's prompts.
    {601, "Do you want to buy this?"},
    {602, "You can not wear this. Do you really want to buy this?"},
    {613, "You need to buy this first. Do you want to buy?"},
    {614, "Do you want to buy all of them?"},
    {620, "You can not wear this. Do you want to buy and send it?"},
    {621, "You can not wear this. Do you really want to buy this?"},
    {622, "You need to buy this first. Do you want to buy?"},
    {623, "You need to buy this first. Do you want to buy?"},
    {2728, "You can't send this item to others as a gift."},
    // The action coach: results, prices, buy errors 0 to 16 and the tab hints.
    {1308, "Congratulation! You've learned a new Action!"},
    {1309, "You don't have enough full stars to learn this. Please play more."},
    {1310, "%d full stars are needed to learn this. Do you want to learn it?"},
    {1311, "%d star point are needed to learn this. Do you want to learn it?"},
    {1312, "%d coin are needed to learn this. Do you want to learn it?"},
    {1313, " You don't have enough full stars to learn this. Please play more."},
    {1314, "You don't have enough coins to learn this. Please play more."},
    {1316, "Buying Type Error"},
    {1317, "Not enough Buying Fee"},
    {1318, "Can not buy inexistent item"},
    {1319, "Shop doesn't exist"},
    {1320, "Wrong Equiping Position"},
    {1321, "Can't buy items while playing game"},
    {1322, "Buying quantity is overload"},
    {1323, "Not enough level to buy"},
    {1324, "Can't sell item which is not belonged to you"},
    {1325, "This item can not be sold"},
    {1326, "Can't delete item which is not belonged to you"},
    {1327, "Can't delete this item"},
    {1328, "The item status is Equiping"},
    {1329, "Wrong Fix Type"},
    {1330, "Not enough Fixing Fee"},
    {1331, "Can not fix inexistent item"},
    {1332, "Can not fix item which is not overdue"},
    {1359, "I can go to \"Skill\" interface to equip the actions I learnt."},
    {1360, "I can go to \"Skill\" interface to equip the Ultra Action I learnt."},
    // The item store: its questions, results and suffixes.
    {1101, "This feature is coming soon."},
    {1300, "Thank you for buying,you can check it in Equip-->Item."},
    {1301, "You don't have enough coins to buy this,Please charge coins."},
    {1302, "Do you want to buy this item?"},
    {1305, " units"},
    {1306, " days"},
    {1307, "You don't have enough fullstar to buy this,Please charge fullstar."},
    {1315, "You don't have enough starpoint to buy this,Please charge starpoint."},
    // The emblem screen and its tip.
    {13, "Emblem Extra"},
    {14, "If you achieve the conditions of each Extra Emblem listed here, you will get it."},
    {15, "Lock"},
    {16, "Unlock"},
    {1403, "Empty"},
    // The prize draw.
    {604, "You don't have enough coins or full stars."},
    {702, "You can check this item in Equip-->Clothes."},
    // The backpack: its units, its dialogs and the rules of the usable cards and tickets.
    {1303, " units"},
    {1333,
     "You can not use this Card while you don't have any empty star. Please go charging Empty Stars first."},
    {1334, "You current Full Star number reaches its maximum, you can not use this card now."},
    {1335, "Your Manner is higher than default value, do you still want to use this card?"},
    {1336, "Please select or input a player's Nickname to use this card"},
    {1337, "You deccreased %s manner point by 5"},
    {1338, "You increased %s manner point by 1"},
    {1339, "You can only use this Card in Waiting Room. "},
    {1340, "Do you want to use this card?"},
    {1343, "Please input a Nickname."},
    {1345, "You can only use this card while you are chatting in yelling Channel."},
    {1346, "Your current Empty Star number reaches its maximum, you can not use this card now. "},
    {1349, "Using Successfully."},
    {1350, "You've reset your Manner Point to default value."},
    {1351, "Can not use this card to self."},
    {1352, "Do you want to use this card?"},
    {1358, "Do you want to del this tickets?"},
    {1363, "You can not use 2 same tickets together."},
    {1366, "Your %s attribute increased %d experience."},
    {1367, "Congratulations! Your %s attribute upgraded to Lv %d."},
    {1368, "You %s attribute already reached the maximum."},
    {1369, "foot"},
    {1370, "heart"},
    {1371, "brain"},
    {1372, "leg"},
    {1374,
     "The new Star Points Bonus Card will totally replace the effect of current one, do you want to use?"},
    {2701, "The content is not existing or you input a wrong ID."},
    // The lobby kinds in the tips.
    {1007, "ALL"},
    {1008, "TOWN"},
    {1009, "CITY"},
    {1010, "WATION"},
    {1011, "WORLD"},
    // The chat: send errors by chat mode, notices, whisper lines, refusals, tags.
    {1121, "You are sending messages too quick.\n"},
    {1122, "You are blocked by system, you can not chat now.\n"},
    {1131, "You are sending messages too quick.\n"},
    {1132, "You are blocked by system, you can not chat now.\n"},
    {1133, "The player you want to talk is disconnected.\n"},
    {1135, "From[%s]:>%s\n"},
    {1136, "To[%s]:>%s\n"},
    {1141, "You are sending messages too quick.\n"},
    {1142, "You are blocked by system, you can not chat now.\n"},
    {1151, "You are sending messages too quick.\n"},
    {1152, "You are blocked by system, you can not chat now.\n"},
    {1161, "You are sending messages too quick.\n"},
    {1162, "You are blocked by system, you can not chat now.\n"},
    {1164, "Yelling cards you hold: %d. Please keep your text within %d letters."},
    {1165, "You have not yelling."},
    {1166, "Please limit your contents within %d letters."},
    {1167, "You have already used up yell card."},
    {1168, "You can not change Team channel in lobby."},
    {1169, "You can not change Yelling channel in game."},
    {1170, "You can not change Official channel."},
    {1171, "You can not chat in channel currently.\n"},
    {1199, "#%d"},
    {1200, "N"},
    {1201, "T"},
    {1202, "W"},
    {1203, "C"},
    {1204, "O"},
    {1205, "Y"},
    {1206, "System"},  // sender of the game's own chat lines
    {1207, "GM"},
    {1208, "warning"},
    {1209, "Normal"},
    {1210, "Normal"},
    {1211, "system"},
    {2100, "Normal"},  // game-mode texts of replay file names
    {2101, "Item"},
    {2102, "Extreme"},
    {2104, "Practice Hard"},
    {2112, "Friendly"},
    {2118, "Co-op"},
    // The lobby, the room list and the waiting room.
    {59, "Index"},
    {60, "Lobby"},
    {61, "Status"},
    {80, "Welcome to All Class"},
    {81, "Welcome to Town Class"},
    {82, "Welcome to City Class"},
    {83, "Welcome to Country Class"},
    {84, "Welcome to World Class"},
    {85, "Welcome to "},
    {401, "This lobby is full, please select another one."},
    {402, "The lobby could not be entered. Please try again."},
    {403, "This lobby is not open yet, please enter another one."},
    {501, "The ground is full. Please select other ground."},
    {502, "The password you input is wrong, you can't enter this ground."},
    {503, "The game is already started. Please select other ground."},
    {504, "The ground could not be entered. Please try again."},
    {505, "The ground does not exist. Please select other ground."},
    {506, "Please select ground first."},
    {507, "The ground does not exist.Please select other ground."},
    {508, "You can play against AI in Co-op mode now. You can play real game if you get Lv3. "},
    // A request the server has not answered within the bound (seconds).
    {520,
     "The server has not answered for %d seconds. Your request still waits for its answer; please try "
     "again later if none comes."},
    {1000, "Require Level: Lv.%d ~ Lv.%d "},
    {1001, "Sorry, You are not match for this channel's Level limitation."},
    {1002, "Star Points:100% / EXP 100%"},
    {1003, "Star Points:100% / EXP 100%"},
    {1004, "Star Points:110% / EXP 120%"},
    {1005, "Star Points:120% / EXP 140%"},
    {1006, "Star Points:130% / EXP 160%"},
    {1012, "Sorry,you can't enter this event since your didn't achieve its requirement."},
    {1013, "No Events Now"},
    {1014, "There's no events avalible now."},
    {1353, "You can not use this Card on yourself."},
    {1354, "You can't use more Yellow Cards on this player today. "},
    {1356, "You can't use more Green Cards on this player today. "},
    {1357, "You can't use more Red Cards on this player today. "},
    {1400, "You can't wear this!"},
    {1412, "Sex not match. You can't open this item. You can send it to your frient as gift."},
    {2103, "Bet"},
    {2105, "Room Name: There has forbidden words in your Room Name, please make it again."},
    {2106, "%d"},
    {2107, "%.1f%%"},
    {2108, "0%%"},
    {2109, "%d"},
    {2110, "%d"},
    {2111, "%d"},
    {2120, "You can not play this mode in this channel. After you achieve Lv.3, enjoy more modes."},
    {2150, "New room 0"},
    {2151, "New room 1"},
    {2152, "New room 2"},
    {2153, "New room 3"},
    {2154, "New room 4"},
    {2160, "Captain changed game mode."},
    {2161, "Captain changed ground."},
    {2162, "Captain changed ground setting."},
    {2163, "Captain changed ground name."},
    {2164, "captain changed players'number."},
    {2165, "%s entered."},
    {2166, "%s exited."},
    {2167, "%s changes to be the captain."},
    {2168, "Seconds to the start: %d."},
    {2169, "[Secret]"},
    {2170, "You can not change to this VS mode with current player number."},
    {8999, "Random"},
    {6126, "You can't chat in club channel until you join a club\n"},
    {6127, "You don't have right to chat in official channel\n"},
    // The log-on and character screens: questions, refusals, the random name's stem and the
    // default characters' tips; the options' quit question.
    {45, "Default Position:"},
    {46, "Description:"},
    {300, "Do you want to exit?"},
    {301, "The character could not be made: the server could not record it. Please try again later."},
    {302, "This nickname is already existed, please use another one."},
    {303, "There is no free slot left for a new character."},
    {304, "You can not create more than 1 character at this time."},
    {305, "The character could not be deleted: the server could not record it. Please try again later."},
    {306, "Unknown error happen, please try it later."},
    {307, "The character could not be chosen: the server could not read it. Please try again later."},
    {308, "The server does not let this character play. Please choose it again, or another one."},
    {309, "This character is already playing in another game."},
    {310, "Do you really want to delete this character?"},
    {311, "The Name you input is existing, please change for another one."},
    {312, "Nick Name: There has forbidden words in your Name, please make it again."},
    {313, "The code you input is wrong."},
    {320, "Vant"},
    {1900, "Do you want to quit the game?"},
    {1901, "Do you want to go back to character selection?"},
    // Text tips by tip id.
    {20000, "Current star point:%d (%3.1f%%)"},
    {20082, "Time Left: %ds"},
    {20089, "Fury: %d%%"},
    {20090, "Camera Focus [F2]: %s"},
    {20091, "Camera Mode [F1]: %s"},
    // Refusals of the commands a quest locks, by command kind.
    {45007, "Can not move character in this quest."},
    // The quick messages of the number keys and the late peer's notice.
    {3701, "Pass!"},
    {3702, "Shoot!"},
    {3703, "Nice!"},
    {3704, "Thanks!"},
    {3705, "Sorry!"},
    {3706, "Watch out!"},
    {3707, "Defense!"},
    {3708, "Offence!"},
    {3709, "Cheer up!"},
    {45008, "Can not use \"Normal Shoot\" in this quest."},
    {45009, "Can not use \"Auto Shoot\" in this quest."},
    {45010, "Can not use \"Auto Pass\" in this quest."},
    {45011, "Can not use \"Steal\" in this quest."},
    {45012, "Can not use \"Push\" in this quest."},
    {45013, "Can not use \"item\" in this quest."},
    {45014, "Can not use \"Special Action\" in this quest."},
    {45015, "Can not use \"Ultra Action\" in this quest."},
    {45016, "Can not open \"Skills Menu\" in this quest."},
};

// The fallback object has no data members of its own, so one instance can serve every caller
// without any set-up. It is not const because GameShell() hands out a non-const reference, through
// which the volume and display calls are made.
CGameShellServices g_BuiltIn;
// Null means that no services are installed and g_BuiltIn answers. Null is a constant initializer,
// so it is in place before any dynamic initialization runs, and a constructor of a global object
// that calls GameShell() early finds null here, not an undefined value. The pointer is borrowed:
// nothing here deletes what it points to.
CGameShellServices* g_pServices = nullptr;

}  // namespace

// Three tables act as one, searched in a fixed order, and the first that knows the id wins. The
// result is null when none does, so a caller that builds a string from it has to check first, as
// GetTextA does. The texts found in kOwnTexts and in the item table are string literals, so those
// pointers stay valid for the whole run and must not be freed.
const char* GameShell_OwnText(uint32_t id) {
    // Id 109 ends here with "1033", while 1304 has no row in kOwnTexts and goes on to the next
    // table. The test is for a null pointer, not for an empty text, so a row holding "" would also
    // end the search. Rows are grouped by subject and not sorted by number (22 stands after 32,
    // and 45007 before 3701), so the lookup has to walk them one by one; a binary search would
    // miss rows.
    if (const char* own = GameShell_FindText(kOwnTexts, id)) return own;
    // The social part comes before the item part, so an id present in both would give the social
    // text. A new id should therefore be checked against all three tables, or its row may be
    // hidden by an earlier one.
    if (const char* social = GameShell_SocialText(id)) return social;
    // The last table's answer is passed on unchecked, and its null becomes the null of the whole
    // search.
    return GameShell_ItemText(id);
}

// The base version looks only at the program's own tables; a class that has a language module must
// override this and can fall back to the base version for ids the module lacks. The text goes out
// as stored, with its placeholders unfilled: id 637 gives "Cost: %d%s" and id 2108 gives "0%%",
// still with both percent signs. Filling them in is left to the caller.
std::string CGameShellServices::GetTextA(uint32_t id) const {
    const char* text = GameShell_OwnText(id);
    // Constructing a std::string from a null pointer is undefined, so a missing id is turned into
    // "" first. The caller gets its own copy, but cannot tell an unknown id from a text that is
    // empty.
    return text != nullptr ? text : "";
}

// The call to GetTextA is virtual, so services that override only the narrow text get a matching
// wide one from here. The narrow text must then be UTF-8, since that is what the conversion
// expects; an override that returns text in another encoding has to override this method as well.
std::u16string CGameShellServices::GetText(uint32_t id) const {
    return platform::Utf8ToUtf16(GetTextA(id));
}

// With the table's own text 109, "1033", the result is "./Resource/1033". There is no slash at the
// end, so a caller adds one before a file name. The path is relative and depends on the process's
// working directory. Nothing checks here that the folder exists.
std::string CGameShellServices::GetLanguageFolder() const {
    return "./Resource/" + GetTextA(109);
}

// kOwnTexts and the item table have no row 150, so the number has to come from the social part or
// from an overriding GetTextA. When no source has it, the text is empty and the edition is 0.
int CGameShellServices::GetEdition() const {
    // atoi reads the leading digits and stops at the first other character: "4" and "4 x" both
    // give 4, while "" or "x4" gives 0. A result of 0 can thus mean a missing text, a text without
    // a leading number or a real "0". The temporary string lives until the end of the full
    // expression, so the pointer from c_str() is still valid while atoi reads it.
    return std::atoi(GetTextA(150).c_str());
}

// The level is dropped, not remembered. If a volume is set while the built-in services answer,
// installing others later does not pass it on, so it has to be set again after SetGameShell.
void CGameShellServices::SetBgmVolume(int) {}
void CGameShellServices::SetSeVolume(int) {}
// There is no GUI behind the built-in services, so there is no area to update and the call may be
// made at any time.
void CGameShellServices::UpdateDisplayArea() {}
// With no club list to search, each id gets the "not found" value, and callers need no separate
// case for the built-in services.
uint32_t CGameShellServices::GetClubEmblem(int32_t) const {
    return 0;
}
bool CGameShellServices::IsFastCpu() const {
    return false;
}

// The choice is made anew on each call, so services installed later take effect at the next call.
// A reference kept from before SetGameShell still leads to the old object; call this each time
// instead of storing the result.
CGameShellServices& GameShell() {
    return g_pServices != nullptr ? *g_pServices : g_BuiltIn;
}

// The return value allows nesting. The first install returns null, because the built-in services
// were in use, and passing that null back later brings them into use again; a second install
// returns the first object, and passing that back restores it. Undo installs in reverse order. An
// object must be uninstalled before it is destroyed, or GameShell() would return a reference to a
// dead object.
CGameShellServices* SetGameShell(CGameShellServices* services) {
    // std::exchange stores the new pointer and yields the old one in a single expression, but it
    // is not atomic. Install services while no other thread is calling GameShell().
    return std::exchange(g_pServices, services);
}
