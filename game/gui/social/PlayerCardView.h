#pragma once

// The player card as the friend list and the player list draw it: the 464-byte card record of
// the server (name, self comment, birthday, sex, the twelve worn items, match statistics,
// manner, club) in the card's windows, named after one prefix ("gui_friendlist_player"), and
// the card's 3D model under a node of the screen's scene.
//
// Card record: 0 character id (0: no player); 4 name and 68 self comment (32 UTF-16 units
// each); 132 birthday (narrow, 32 bytes); 164 sex (1 boy, 2 girl); 168 twelve item ids;
// 332 matches played; 336 matches won; 340 experience; 344 goals; 348 assists;
// 368 disconnects; 372 manner (signed); 424 club id.

#include <cstdint>
#include <string>

class CGUIAnimList;
class CGuiStateView;
class CGUICharacter;
class CStageBase;

struct CPlayerCardWidgets {
    const char* prefix;
    // The scene node the model hangs under.
    const char* node;
    // The card shows the relation icon ("<prefix>_relationship").
    bool relation;
};

class CPlayerCardView {
public:
    static constexpr int kRenderLayer = 825;

    CPlayerCardView(const CPlayerCardWidgets& widgets, const uint8_t* card)
        : m_Widgets(widgets), m_pCard(card) {}

    uint32_t Id() const;
    // The card's window (named as the prefix) shown or hidden, and a shown card's texts, empty
    // ones for a card that holds no player. True when a player's card is shown.
    bool ShowCard(bool visible) const;
    // Empty texts and default images, for a card that holds no player.
    void ShowEmpty() const;
    // Name, self comment, birthday, sex and the statistics with the win rate.
    void ShowTexts() const;
    // The level icon and the level's name (both left as they were when the icon does not load).
    void ShowLevel() const;
    // The club's emblem halves and name, and the relation, as the club screen and the friend list
    // of the GUI state know them.
    void ShowClub(CGuiStateView& state) const;
    void ShowManner() const;
    void ShowRelation(CGuiStateView& state) const;
    // A new model in the card's clothes, handed the previous one (or, without one, the list),
    // on the card's render layer under the node of the stage's scene.
    CGUICharacter* BuildModel(CGUICharacter* previous, const CGUIAnimList& animations,
                              const CStageBase& stage) const;

private:
    std::string Name(const char* suffix) const { return std::string(m_Widgets.prefix) + suffix; }

    const CPlayerCardWidgets& m_Widgets;
    const uint8_t* m_pCard;
};
