#pragma once

// The demo's item catalogue: every item the client knows, with its kind, slot and price. The
// demo writes the client's item and price tables from it; the local server's tests check that
// every item the server sells or hands out stands here with the same kind, slot and price.

#include <cstddef>

namespace demo {

struct DemoItem {
    int index;
    const char* name;
    const char* description;
    int type;  // the bag tab: 0 to 11 an equipment kind (the slot it is worn in), then the item tabs
    // The icon's picture. Moves, emblems and the quick-slot items have five-digit numbers: the
    // skill screen, the match's bars and the players' cards read the icon as a number and name
    // the picture by it again ("set:01001 image:01001").
    const char* icon;
    int buyLevel;
    float fury;
    int payment;  // -1: no price; 0 star points, 1 stars, 2 coins
    // "amount/duration" pairs: the days a garment or ticket lasts, the units of an item or card
    // (moves last for ever: 0).
    const char* price;
    int reqSex;  // 0 either, 1 boys, 2 girls
    // The renewal of a worn-out object: "amount/days" pairs in the payment kind above (none when
    // empty); the wardrobe scales the amount by the object's grade.
    const char* repair = "";
    // A word of up to four letters that the icon shows across its square, so that the item bar's
    // items are told apart at a glance (an icon without one is a plain square of its colour).
    const char* badge = "";
};

// Equipment kinds (the wardrobe's and the shop's tabs 0 to 11).
inline constexpr int kHair = 0, kFace = 1, kUpper = 2, kLower = 3, kShoes = 4, kPR = 5, kAFace = 6,
                     kABody = 7, kAHand = 8, kAArm = 9, kAFoot = 10, kABack = 11;
inline constexpr int kLastEquipmentKind = kABack;

inline constexpr DemoItem kCatalogue[] = {
    // Clothes and accessories, one or more of every kind the wardrobe and the shop show.
    {10000, "Training shirt", "A plain shirt to train in.", kUpper, "demo_cloth_shirt", 0, 0.0f, 2, "40/30",
     0},
    {15000, "Striped shirt", "Stripes of the home side.", kUpper, "demo_cloth_stripes", 0, 0.0f, 2, "60/30",
     0},
    {20000, "Shorts", "Short and light.", kLower, "demo_cloth_shorts", 0, 0.0f, 2, "30/30", 0, "20/7;50/30"},
    {21000, "Pleated skirt", "A skirt that keeps up with a sprint.", kLower, "demo_cloth_skirt", 0, 0.0f, 2,
     "45/30", 2},
    {50000, "Boots", "Studs for a wet pitch.", kShoes, "demo_cloth_boots", 0, 0.0f, 2, "80/30", 0},
    {11000, "Spiky hair", "Hair that stands up to the wind.", kHair, "demo_cloth_hair", 0, 0.0f, 2, "25/30",
     0},
    {12000, "Grin", "A face that laughs at the keeper.", kFace, "demo_cloth_face", 0, 0.0f, 2, "25/30", 0},
    {13000, "Home flag", "Waved after a goal.", kPR, "demo_cloth_flag", 0, 0.0f, 2, "35/30", 0},
    {16000, "Sun glasses", "For the afternoon kick-off.", kAFace, "demo_cloth_glasses", 0, 0.0f, 2, "20/30",
     0},
    {17000, "Captain band", "Worn by the one who leads.", kABody, "demo_cloth_band", 0, 0.0f, 2, "20/30", 0},
    {18000, "Keeper gloves", "Gloves that hold on.", kAHand, "demo_cloth_gloves", 0, 0.0f, 2, "20/30", 0},
    // The wrist band is worn as a hand accessory and the wings as a body one: the arm and back
    // kinds are on no tab of the accessory shop or the wardrobe.
    {19000, "Wrist band", "Keeps the sweat away.", kAHand, "demo_cloth_wrist", 0, 0.0f, 2, "15/30", 0},
    {60000, "Socks", "Long socks over the shin pads.", kAFoot, "demo_cloth_socks", 0, 0.0f, 2, "10/30", 0},
    {22000, "Little wings", "Wings on the back of the shirt.", kABody, "demo_cloth_wings", 0, 0.0f, 2,
     "50/30", 0},
    // Items, tickets and cards.
    {7000, "Big mama whistle", "Calls the big mama onto the pitch.", 15, "07000", 0, 0.0f, 2, "20/1", 0, "",
     "MAMA"},
    {7001, "Monk bell", "Calls the chief monk.", 15, "07001", 0, 0.0f, 2, "30/1", 0, "", "BELL"},
    // The match's items, which the item boxes, the practice, the missions and the map's
    // characters hand out during a match (nobody sells them): the item bar shows those of 6000
    // to 8033, its icon named by the item's number.
    {6000, "Hot paste", "Makes the ball hot; its holder runs faster.", 15, "06000", 0, 0.0f, -1, "", 0, "",
     "HOT"},
    {6001, "Energy drink", "A sip for a quicker step.", 15, "06001", 0, 0.0f, -1, "", 0, "", "SIP"},
    {6002, "Slippery trap", "Left behind you: whoever runs into it slips.", 15, "06002", 0, 0.0f, -1, "", 0,
     "", "TRAP"},
    {6003, "Mama's call", "Mama calls the other players home.", 15, "06003", 0, 0.0f, -1, "", 0, "", "CALL"},
    {6004, "Tasty bone", "Sets the dog on an opponent.", 15, "06004", 0, 0.0f, -1, "", 0, "", "BONE"},
    {6005, "Dizzy glasses", "The other team sees double and slows down.", 15, "06005", 0, 0.0f, -1, "", 0, "",
     "DIZZ"},
    {6006, "Red gas", "A red cloud behind you: your side gains fury in it, the others lose it.", 15, "06006",
     0, 0.0f, -1, "", 0, "", "RED"},
    {6007, "Blue gas", "A blue cloud behind you: your side gains fury in it, the others lose it.", 15,
     "06007", 0, 0.0f, -1, "", 0, "", "BLUE"},
    {6008, "Mild paste", "A little hot paste; its holder runs a bit faster.", 15, "06008", 0, 0.0f, -1, "", 0,
     "", "MILD"},
    {6009, "Dance music", "Everyone else stops and dances to it.", 15, "06009", 0, 0.0f, -1, "", 0, "",
     "DANC"},
    {6010, "Ice cube", "Freezes the nearest opponent.", 15, "06010", 0, 0.0f, -1, "", 0, "", "ICE"},
    {6011, "Ink bottle", "Inks the nearest opponent.", 15, "06011", 0, 0.0f, -1, "", 0, "", "INK"},
    {6012, "Taunt horn", "Unsettles the other team's keeper.", 15, "06012", 0, 0.0f, -1, "", 0, "", "HORN"},
    {6013, "Power bar", "A bite of strength: harder kicks for a while.", 15, "06013", 0, 0.0f, -1, "", 0, "",
     "BAR"},
    {6014, "Lucky charm", "Your kicks fly true and rushes miss you for a while.", 15, "06014", 0, 0.0f, -1,
     "", 0, "", "LUCK"},
    {6015, "Fake item box", "Left behind you, it bursts under whoever opens it.", 15, "06015", 0, 0.0f, -1,
     "", 0, "", "FAKE"},
    {6016, "Wind fan", "A gust at your team's back: all of you run faster.", 15, "06016", 0, 0.0f, -1, "", 0,
     "", "FAN"},
    {6017, "Magnet", "Pulls the others toward you.", 15, "06017", 0, 0.0f, -1, "", 0, "", "MAG"},
    {6018, "Invisible cloak", "You vanish from sight for a while.", 15, "06018", 0, 0.0f, -1, "", 0, "",
     "HIDE"},
    // What the maps' characters drop on the pitch (the Han River's aunt, cyclist, ship, couple
    // and skateboarder, the Shaolin monks and gang, the Mexican dancer).
    {7002, "Snack", "A quick bite: you run faster.", 15, "07002", 0, 0.0f, -1, "", 0, "", "SNAK"},
    {7003, "Soft drink", "You run a little faster.", 15, "07003", 0, 0.0f, -1, "", 0, "", "SODA"},
    {7004, "Bicycle bell", "Stops the nearest opponent.", 15, "07004", 0, 0.0f, -1, "", 0, "", "RING"},
    {7005, "Crate", "A hot ball; its holder runs faster.", 15, "07005", 0, 0.0f, -1, "", 0, "", "BOX"},
    {7006, "Fishing net", "The other team slows down.", 15, "07006", 0, 0.0f, -1, "", 0, "", "NET"},
    {7007, "Flowers", "Pulls the others toward you.", 15, "07007", 0, 0.0f, -1, "", 0, "", "ROSE"},
    {7008, "Paint bag", "Inks the nearest opponent.", 15, "07008", 0, 0.0f, -1, "", 0, "", "BAG"},
    {7009, "Sleeper's tea", "You run faster.", 15, "07009", 0, 0.0f, -1, "", 0, "", "TEA"},
    {7010, "Training staff", "Unsettles the other team's keeper.", 15, "07010", 0, 0.0f, -1, "", 0, "",
     "STAF"},
    {7011, "Gang's stone", "Stops the nearest opponent.", 15, "07011", 0, 0.0f, -1, "", 0, "", "ROCK"},
    {7012, "Sombrero", "The other team slows down.", 15, "07012", 0, 0.0f, -1, "", 0, "", "HAT"},
    {8500, "Star point card", "6000 star points at once.", 17, "demo_card_star", 0, 0.0f, 2, "50/1", 0},
    {8501, "Empty star card", "One empty star more.", 17, "demo_card_empty", 0, 0.0f, 2, "10/1", 0},
    {8503, "Manner reset card", "Your manner back to its start.", 17, "demo_card_manner", 0, 0.0f, 2, "10/1",
     0},
    {8504, "Megaphone", "Yell to the whole lobby.", 17, "demo_card_yell", 0, 0.0f, 2, "5/1", 0},
    {8507, "Manner praise card", "Praise another player.", 17, "demo_card_praise", 0, 0.0f, 2, "10/1", 0},
    {8518, "Club Founding Card", "Pays for a club of your own.", 17, "demo_card_club", 0, 0.0f, -1, "", 0},
    {8530, "Brain card", "500 experience for the brain.", 17, "demo_card_brain", 0, 0.0f, 2, "40/1", 0},
    {9001, "Double point ticket", "Twice the points for 30 days.", 16, "demo_ticket_points", 0, 0.0f, 2,
     "100/30", 0},
    {9009, "Star bonus ticket", "Bonus star points for 7 days.", 16, "demo_ticket_bonus", 0, 0.0f, 2, "60/7",
     0},
    // A coordination set, which the wardrobe composes of the shirt, the shorts and the boots
    // (kSets below) and nobody sells.
    {70000, "Training kit", "The shirt, the shorts and the boots in one.", kUpper, "demo_set_kit", 0, 0.0f,
     -1, "", 0},
    // The prize draw and its prizes.
    {60010, "Prize draw", "One draw of the prize ball.", 5, "demo_draw", 0, 0.0f, 2, "30/1", 0},
    {60001, "Lucky cap", "A cap from the prize ball.", 5, "demo_prize_cap", 0, 0.0f, -1, "", 0},
    {60002, "Golden scarf", "A scarf from the prize ball.", 5, "demo_prize_scarf", 0, 0.0f, -1, "", 0},
    // Emblems, also the club emblems' fronts (5xx) and backs (52x).
    {501, "Rookie emblem", "Worn by those who start.", 12, "00501", 0, 0.0f, -1, "", 0},
    {502, "Striker emblem", "For a hundred goals.", 12, "00502", 0, 0.0f, -1, "", 0},
    {521, "Round shield", "The round back of a club emblem.", 12, "00521", 0, 0.0f, -1, "", 0},
    {522, "Star shield", "The star back of a club emblem.", 12, "00522", 0, 0.0f, -1, "", 0},
    // Special moves: the action coach's, and the second character's own.
    {1001, "Power kick", "A kick that flies straight and hard.", 14, "01001", 1, -20.0f, 2, "300/0", 0},
    {1002, "Rainbow flick", "Lifts the ball over the defender.", 14, "01002", 5, -30.0f, 0, "60000/0", 0},
    {1101, "Fire shot", "The ultra shot of fire.", 13, "01101", 1, -100.0f, 1, "2/0", 0},
    {30001, "Spin kick", "A kick out of a full turn.", 14, "30001", 1, -20.0f, -1, "", 0},
    {30002, "Scissor kick", "Over the head, both feet off the ground.", 14, "30002", 1, -25.0f, -1, "", 0},
    {30101, "Thunder shot", "The ultra shot of thunder.", 13, "30101", 1, -100.0f, -1, "", 0},
    // The computer players' own repertoire: the dash, the overhead kick and the ultimate they
    // use (the ultimate spends the whole gauge).
    {1000, "Dash", "A second at a sprinter's pace.", 14, "01000", 1, -15.0f, -1, "", 0},
    {2003, "Overhead kick", "Over the head, down at the goal.", 14, "02003", 1, -100.0f, -1, "", 0},
    {5000, "Hawk kick", "The ultimate kick, straight as a hawk.", 13, "05000", 1, -1000.0f, -1, "", 0},
};
inline constexpr size_t kCatalogueSize = sizeof kCatalogue / sizeof kCatalogue[0];

inline const DemoItem* CatalogueItem(int index) {
    for (const DemoItem& item : kCatalogue)
        if (item.index == index) return &item;
    return nullptr;
}

// The coordination sets: each set item of the catalogue with the items it is composed of (the
// local server's items.xml names the same parts).
struct DemoSet {
    int set;
    int parts[3];
};
inline constexpr DemoSet kSets[] = {{70000, {10000, 20000, 50000}}};
inline constexpr int kSetSubType = 100;  // the item table's mark of a set

inline const DemoSet* SetOf(int index) {
    for (const DemoSet& set : kSets)
        if (set.set == index) return &set;
    return nullptr;
}

// The equipment mask of an item: the bit of its kind for clothes, the bits of its parts' kinds
// for a set, none for the rest.
inline constexpr int kPrizeDrawTicket = 60010;
inline unsigned EquipMask(const DemoItem& item) {
    if (item.index == kPrizeDrawTicket) return 0;
    if (const DemoSet* set = SetOf(item.index)) {
        unsigned mask = 0;
        for (int part : set->parts)
            if (const DemoItem* p = CatalogueItem(part)) mask |= 1u << p->type;
        return mask;
    }
    return item.type >= 0 && item.type <= kLastEquipmentKind ? 1u << item.type : 0u;
}

}  // namespace demo
