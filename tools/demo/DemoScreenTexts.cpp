// The language table's texts of the out-of-match screens that the program's own table does not
// hold: the tips the screens' windows carry (20000 + tip id), the lobby's greetings, the room
// list's and the waiting room's mode tips, the game tips the computer players of a co-op room
// say, the result's award names and a few club and mission words.

#include <string>

#include "demo/DemoScreens.h"

namespace demo {

namespace {

struct Text {
    uint32_t id;
    const char* text;
};

// The tips the screens' windows carry, by tip id + 20000.
const Text kTips[] = {
    // The top bar's displays: the star gauge, the full stars, the coins, the empty stars.
    {20000, "Current star point:%d (%3.1f%%)"},
    {20001, "Full stars: the stars you have filled"},
    {20002, "Coins: what the shops take"},
    {20003, "Empty stars: 30000 star points fill one"},
    // The wardrobe's and the shop's item kinds (16 + kind).
    {20016, "Hair"},
    {20017, "Faces"},
    {20018, "Tops"},
    {20019, "Shorts and trousers"},
    {20020, "Shoes"},
    {20021, "Kits"},
    {20022, "Glasses"},
    {20023, "Body effects"},
    {20024, "Rings"},
    {20025, "Arm bands"},
    {20026, "Socks"},
    {20027, "Back pieces"},
    // The room's clothes picker's tabs (28 + tab).
    {20028, "Hair"},
    {20029, "Faces"},
    {20030, "Tops"},
    {20031, "Shorts and trousers"},
    {20032, "Shoes"},
    {20033, "Kits"},
    {20034, "Glasses"},
    {20035, "Body effects"},
    {20036, "Rings"},
    {20037, "Arm bands"},
    {20038, "Socks"},
    {20039, "Back pieces"},
    // The common shop's goods.
    {20093, "Click to try it on"},
    // The sets tab of the wardrobe and the shop (kind 12).
    {20094, "Sets: whole outfits"},
    // The menu's commands and the chat panel's buttons.
    {20070, "Your mailbox"},
    {20071, "Your mailbox: new mail!"},
    {20072, "Send the line you typed"},
    {20073, "Emotions to put in a line"},
    {20074, "Every line"},
    {20075, "The lines of the channel"},
    {20076, "Whispers"},
    {20077, "Your team's lines"},
    {20078, "Your club's lines"},
    {20079, "Options: picture, sound and controls"},
    {20080, "Write to the game masters"},
    // The menu's commands (220 + the command).
    {20223, "Back to the room list"},
    {20226, "Your emblems"},
    {20228, "The prize draw: a ticket for a prize"},
    {20229, "The action coach: learn special moves"},
    {20230, "The item store: items for the match"},
    {20231, "Your backpack: cards, tickets and items"},
    {20232, "Your special moves and their slots"},
    {20233, "Training: raise your attributes"},
    {20234, "The players in this lobby"},
    {20235, "Your friends"},
    {20237, "Your status: level, records and attributes"},
    {20239, "Replays of your matches"},
    {20240, "Clubs"},
    {20242, "Special moves for this match"},
    {20243, "Items to take into this match"},
    {20251, "Your wardrobe: dress your character"},
    {20252, "Your sets of clothes"},
    {20253, "The shop: clothes"},
    {20254, "The shop: extras"},
    {20255, "The shop: special moves"},
    {20256, "Clothes to wear in this room"},
    {20257, "Outfits to wear in this room"},
    {20258, "Missions: play on your own"},
    {20259, "Top up your coins"},
    {20260, "Practice on your own"},
    // The menu's tabs (261 + the tab) and its help.
    {20261, "Back to the first row"},
    {20262, "Status, missions, practice, friends, replays and clubs"},
    {20263, "Emblems, skills, the wardrobe, the backpack and training"},
    {20264, "The coach, the shops, the prize draw and the item store"},
    {20265, "Players, friends and clubs"},
    {20266, "Emblems, skills, the wardrobe, the backpack and your status"},
    {20267, "The coach, the shops, the prize draw and the item store"},
    {20268, "Help: the tutorial and mail to the game masters"},
    // The mission list's cells (137 + 5 x row + column, seven rows of two).
    {20137, "A basic mission: clear it to open the one beside it"},
    {20138, "A warm-up mission"},
    {20142, "A basic mission: clear it to open the one beside it"},
    {20143, "An advanced mission: the basic one beside it made harder"},
    {20147, "A basic mission: clear it to open the one beside it"},
    {20148, "An advanced mission: the basic one beside it made harder"},
    {20152, "A basic mission: clear it to open the one beside it"},
    {20153, "An advanced mission: the basic one beside it made harder"},
    {20157, "A basic mission: clear it to open the one beside it"},
    {20158, "An advanced mission: the basic one beside it made harder"},
    {20162, "A basic mission: clear it to open the one beside it"},
    {20163, "An advanced mission: the basic one beside it made harder"},
    {20167, "A basic mission: clear it to open the one beside it"},
    {20168, "An advanced mission: the basic one beside it made harder"},
    // The room list's tabs (181 + the rooms' mode).
    {20181, "Rooms of every mode"},
    {20182, "Normal rooms"},
    {20183, "Item rooms"},
    {20184, "Extreme rooms"},
    {20185, "Bet rooms"},
    {20186, "Practice rooms"},
    {20187, "Friendly rooms"},
    {20196, "Co-op rooms: play beside others against the computer's stars"},
    // The quest screen's kinds of quest.
    {20212, "Quests of every kind"},
    {20213, "Quests that train the heart"},
    {20214, "Quests that train the brain"},
    {20215, "Quests that train the legs"},
    {20216, "Quests that train the feet"},
};

// The lobby's welcome (79 + type) and greeting (89 + type) where the program's own table has
// none: type 0 has no tab and no welcome of its own.
const Text kLobbyTexts[] = {
    {79, "Welcome"},
    {89, "Hi! Choose a lobby to play in."},
    {90, "Hi! The All class lobbies are open to every player."},
    {91, "Hi! The Town lobbies are for new players, levels 1 to 3."},
    {92, "Hi! The City lobbies: levels 3 to 16, more star points."},
    {93, "Hi! The Country lobbies: levels 16 to 36."},
    {94, "Hi! The World lobbies: the best players, levels 36 to 50."},
    {95, "Hi! The Event lobbies play matches with rules of their own."},
};

// The notes of the modes under the map (the create dialog's and the waiting room's), and the
// create dialog's tips of each mode (2501 + 3 x mode and the two after it).
const Text kCreateTexts[] = {
    {2114, "Two halves; the side with more goals wins."},
    {2115, "Items come back often on the item spots."},
    {2116, "No special moves and no items but the push."},
    {2117, "An exhibition: no record is kept and no reward given."},
    {2119, "Team up against the computer."},
    {2504, "1 Vs 1, 2 Vs 2, 3 Vs 3 is showing the number of players for each team."},
    {2505, "In this mode, you can select every ground for playing game."},
    {2506,
     "In this mode, you can use special actions and items, and can get items by kicking the ball to walking "
     "spectator."},
    {2507, "1 Vs 1, 2 Vs 2, 3 Vs 3 is showing the number of players for each team."},
    {2508, "In this mode, you can select every ground for playing game."},
    {2509,
     "In this mode, you can use special actions and items, and can get items easily regenerated on item "
     "spots."},
    {2510, "1 Vs 1, 2 Vs 2, 3 Vs 3 is showing the number of players for each team."},
    {2511, "In this mode, you can select every ground for playing game."},
    {2512,
     "In Extreme mode, you can not use special action or item except Push, so you just need to depend on own "
     "play skills."},
    {2513, "Every player stakes coins on the match before it starts."},
    {2514, "The winning side shares the coins the losing side staked."},
    {2515, "Special actions and items work as in a normal match."},
    {2516, "You and your side against strong computer players."},
    {2517, "In this mode, you can select every ground for playing game."},
    {2518, "A practice: no record is kept and no reward is given."},
    {2519, "In Friendly mode, there are more Vs mode like 2 Vs 3, 1 Vs 2, or 1 Vs 3."},
    {2520, "In this mode, you can select every ground for playing game."},
    {2521,
     "Friendly mode is not normal match but exhibition, so no record will be saved, and no reward will be "
     "given."},
    {2546,
     "1 vs 1: one player and one computer player a side. 2 vs 1: two players against one computer star. "
     "2 vs 2: two players against two."},
    {2547, "In Co-op mode you choose the ground; more grounds open as you level up."},
    {2548,
     "In Co-op mode, you can play as team with other player against world famous soccer star, which is "
     "controlled by AI."},
};

// The waiting room's three tips of a mode m (Players?, Grounds?, Rules?): 2601 + 3 m and the
// two after it, for every mode a room can have.
struct ModeTips {
    uint32_t mode;
    const char* players;
    const char* grounds;
    const char* rules;
};
const char kEveryGround[] = "Any ground can be chosen for this match.";
const char kSides[] = "1 v 1, 2 v 2 or 3 v 3: the players each side fields.";
const char kCoopGrounds[] = "The co-op grounds; more open as you level up.";
const char kCoopRules[] =
    "Beat the computer's stars as a team: every goal of either of you counts for your side.";
const ModeTips kRoomTips[] = {
    {1, kSides, kEveryGround,
     "Special actions and items are on; kick the ball to a walking spectator for an item."},
    {2, kSides, kEveryGround, "Special actions and items are on; items come back soon on the item spots."},
    {3, kSides, kEveryGround, "No special action and no item but the push: only your own play counts."},
    {4, "Two, four or six players, each staking coins on the match.", kEveryGround,
     "The winning side shares the coins the losing side staked."},
    {5, "You and your side against strong computer players.", kEveryGround,
     "A practice: no record is kept and no reward is given."},
    {6, "Uneven sides too: 2 v 3, 1 v 2 or 1 v 3.", kEveryGround,
     "An exhibition: no record is kept and no reward is given."},
    {8, kSides, kEveryGround, "An event match: special actions and items are on."},
    {9, kSides, kEveryGround, "An event match: items come back soon on the item spots."},
    {10, kSides, kEveryGround, "An event match: only your own play counts."},
    {15, "Players beside computer players, against the computer's stars.", kCoopGrounds, kCoopRules},
    {16, "2 v 1: two players together against one computer star.", kCoopGrounds, kCoopRules},
    {17, "2 v 2: two players together against two computer stars.", kCoopGrounds, kCoopRules},
    {18, "1 v 1: each side one player with a computer player beside him.", kCoopGrounds, kCoopRules},
    {19, "Players beside computer players, against the computer's stars.", kCoopGrounds, kCoopRules},
    {20, "Players beside computer players, against the computer's stars.", kCoopGrounds, kCoopRules},
};

// What the computer players of a co-op room say: game tips, 2300 on, and in the 1 v 1 mode,
// where each player has one beside him, a partner's words, 2320 on.
const char* const kHints[] = {
    "Hold the left button to run where the pointer points.",
    "A right click shoots toward the pointer when you have the ball.",
    "Z, X and C start the special moves of your skill bar.",
    "Ctrl uses the item you picked up.",
    "F1 changes the camera's view, F2 what it follows.",
    "Fury fills as you play; the special moves need it.",
    "Stay spread out: a free teammate is an easy pass.",
    "Shoot from close in: the keeper saves most long shots.",
    "After a save get back: the keeper throws the ball out fast.",
    "Take the item boxes on the pitch before the other side does.",
    "Defend as a team: one presses, the other covers.",
    "Push an opponent off the ball when he comes too close.",
    "A pass across the goal draws the keeper out.",
    "The clock at the top left tells the time left.",
    "Star points fill your stars: win matches to earn them.",
    "Press Start when you are set to play.",
    "Clothes in the menu bar dresses you for this room.",
    "Skills in the menu bar chooses your special moves for the match.",
    "Items in the menu bar takes items into the match.",
    "Choose a role: attacker, helper or defender.",
    "It is the two of us: stay close and pass often.",
    "I will cover the back, you go forward.",
    "Their star is quick: do not dive in, wait for him.",
    "Shoot early when the keeper is off his line.",
    "Win the ball back in their half and we score.",
    "Pass to me when they close you down.",
    "A special move at the right time beats their star.",
    "Keep some fury for the last minutes.",
    "Use the items: they even the odds.",
    "If they score, keep calm: there is time.",
    "Their keeper is strong: aim for the corners.",
    "Run into space, I will find you.",
    "Do not both chase the ball: hold your place.",
    "A push in time stops their counter.",
    "Watch their star: he shoots from far out.",
    "One good pass beats two defenders.",
    "Win this one and the stars are ours.",
    "Be in front of the goal when the ball comes across.",
    "Let the ball do the running.",
    "Together we beat them. Let's go!",
};
constexpr uint32_t kFirstHint = 2300;

const Text kOtherTexts[] = {
    // The award pages' name boxes of an award nobody won.
    {10, "None"},
    // The mission's coach.
    {4000, "Coach"},
    // The club's member menu: its last entry, and the emblem page's note.
    {6079, "Close"},
    {6136, "A new emblem costs club coins; every member's tag shows it at once."},
    // The program's own texts in the language's words: a count reads right for one as for
    // many, and a sent mail says so.
    {680, "Star Points: %d - days: %d"},
    {681, "Full Stars: %d - days: %d"},
    {682, "Coins: %d - days: %d"},
    {683, "Club Coins: %d - days: %d"},
    {690, "Star Points: %d - units: %d"},
    {691, "Full Stars: %d - units: %d"},
    {692, "Coins: %d - units: %d"},
    {693, "Club Coins: %d - units: %d"},
    {1164, "Yelling cards you hold: %d. Please keep your text within %d letters."},
    {1310, "Learning this takes full stars: %d. Do you want to learn it?"},
    {1311, "Learning this takes star points: %d. Do you want to learn it?"},
    {1312, "Learning this takes coins: %d. Do you want to learn it?"},
    {1366, "Your %s attribute gained experience: %d."},
    {1418, "Pieces: %d"},
    {1303, " pc."},
    {1305, " pc."},
    {2168, "Seconds to the start: %d."},
    {2721, "Your mail is sent."},
    {6122, "Cost in club coins: %d"},
};

}  // namespace

std::map<uint32_t, std::string> ScreenTexts() {
    std::map<uint32_t, std::string> texts;
    auto add = [&texts](const auto& table) {
        for (const Text& t : table) texts[t.id] = t.text;
    };
    add(kTips);
    add(kLobbyTexts);
    add(kCreateTexts);
    add(kOtherTexts);
    for (const ModeTips& m : kRoomTips) {
        texts[2601 + 3 * m.mode] = m.players;
        texts[2602 + 3 * m.mode] = m.grounds;
        texts[2603 + 3 * m.mode] = m.rules;
    }
    uint32_t id = kFirstHint;
    for (const char* hint : kHints) texts[id++] = hint;
    return texts;
}

}  // namespace demo
