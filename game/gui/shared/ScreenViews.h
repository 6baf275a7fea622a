#pragma once

// What screens of one family ask of the screens of another. Each screen that others reach
// implements its view below and is found by its slot, e.g.
//     View().GetStageAs<CMenuView>(STAGE_MENU)
// so no family includes another's headers: the menu with its message, attribute and option
// boxes, the character screen, the lobby, the room list, the room, the mailbox, the club screen,
// the friend and player lists, the quest screen, the achievements and the wardrobe. A view also carries the
// enter arguments and values its screen shares with the others.

#include <cstdint>
#include <map>
#include <string>

#include "gui/shared/GuiStateView.h"
#include "gui/shared/StageBase.h"
#include "gui/shared/StageInfo.h"

// ---- The main menu ----
class CMenuView {
public:
    // A menu command, as a click on its button gives it (a stage id 0 to 29 or a MENU_ command).
    virtual void ChangeStage(uint32_t command) = 0;
    // The back button over the item screens.
    virtual void ShowBackButton(bool show) = 0;
    // The edition whose prize draw shows the other layout.
    virtual bool IsKqEdition() const = 0;
    // The achievement notice looks for new achievements again.
    virtual void CheckAchievementNotice() = 0;
    // A camera flight on GUI camera 0 starts (the current tab slides out) or ends (back in).
    virtual void OnCameraFlight(bool started) = 0;
    // A room invitation: the inviter's name and the 80-byte invitation record.
    virtual void ReceiveInvite(const std::u16string& inviter, const uint8_t* record) = 0;
    // The waiting indicator follows the GUI state's waits.
    virtual void UpdateWaitIndicator() = 0;

protected:
    ~CMenuView() = default;
};

// ---- The message box, the attribute box and the option screen (the GUI state's own) ----
class CMessageBoxView {
public:
    // The text, UTF-8 or UTF-16, in the font.
    virtual void SetTextA(const char* text, const char* font) = 0;
    virtual void SetText(const std::u16string& text, const char* font) = 0;
    // OK ends the program (never undone while the box is up).
    virtual void SetQuitOnOk(bool quit) = 0;
    virtual bool QuitsOnOk() const = 0;

protected:
    ~CMessageBoxView() = default;
};

class CAttributeBoxView {
public:
    // A line of the box: the item, its kind and its two bonuses.
    virtual void AddEntry(int32_t itemId, int32_t kind, int32_t firstBonus, int32_t secondBonus) = 0;

protected:
    ~CAttributeBoxView() = default;
};

class COptionView {
public:
    // The cartoon rendering's mode as the option page shows it.
    virtual void SetCartoonMode(int32_t mode) = 0;

protected:
    ~COptionView() = default;
};

// ---- The character screen ----
class CCharacterView {
public:
    // The screen's states, its enter argument: the log-on, the lobby and the screen itself
    // enter them.
    enum EState {
        STATE_AFTER_LOGON = 0,       // waits for the log-on screen's camera flight
        STATE_TO_LOBBY = 1,          // flies back, then the lobby is made current
        STATE_BACK_TO_SLOTS = 2,     // flies back, then the slot view
        STATE_BEHIND_LOBBY = 3,      // the lobby's and room list's background
        STATE_SLOTS = 4,             // the slot view
        STATE_FLYING = 5,            // waits for a flight, then the slot view
        STATE_TO_NEXT_SLOT = 6,      // first leg towards the next slot
        STATE_TO_PREVIOUS_SLOT = 7,  // first leg towards the previous slot
        STATE_TO_CHOOSER = 8,        // into the creation chooser, or back from the name entry
        STATE_CHOOSER = 9,
        STATE_TO_NAME_ENTRY = 10,
        STATE_NAME_ENTRY = 11,
        STATE_NAME_CONFIRM = 12,
        STATE_NAME_SHOWN = 13,  // waits for the create button
    };

protected:
    ~CCharacterView() = default;
};

// ---- The lobby ----
class CLobbyView {
public:
    // A lobby of the screen's lists by its id (false for none).
    virtual bool FindLobby(int32_t lobbyId, CLobbyRecord& record) = 0;

protected:
    ~CLobbyView() = default;
};

// ---- The room list ----
class CRoomlistView {
public:
    // The states of the screen; the enter argument names the screen that hands over, or the
    // screen's own sub-state. 3, 5, 6 and 15 are returns like the named ones; any other value
    // flies the camera to the shops.
    enum EState {
        STATE_FROM_LOBBY = 0,
        STATE_LOBBY_LEFT = 1,
        STATE_FROM_CLOTH = 2,
        STATE_FROM_EMBLEM = 4,
        STATE_FROM_COMMON_SHOP = 7,  // also the menu's room-list command
        STATE_FROM_LOTTERY = 8,
        STATE_KICKED = 10,
        STATE_FROM_CLUB = 11,
        STATE_FROM_ACTION_COACH = 12,
        STATE_FROM_ITEM_STORE = 13,
        STATE_FROM_BACKPACK = 14,
        STATE_FROM_TRAINING = 16,
        STATE_CREATE_OPENING = 17,
        STATE_CREATE_CLOSING = 18,
        STATE_ROOM_LEFT = 19,
        STATE_LIST = 20,
        STATE_CREATE = 21,
        STATE_PASSWORD = 22,
    };

    // A row of the list's page (false for none).
    virtual bool GetRoomRow(int32_t row, CRoomRow& out) = 0;

protected:
    ~CRoomlistView() = default;
};

// ---- The waiting room ----
class CRoomView {
public:
    static constexpr int kSeats = 6;
    static constexpr int kInviteRecordSize = 80;

    // Entering and leaving are the arguments every screen shares (STAGEENTER_ENTERING, _LEAVING).
    enum EState { STATE_ENTERING = STAGEENTER_ENTERING, STATE_IN_ROOM = 3 };

    // The own player gets ready by itself after a while (on), or not.
    virtual void EnableAutoReady(bool on) = 0;
    // The six seats' character ids (0 for a free seat).
    virtual void FillPlayerIds(uint32_t ids[kSeats]) = 0;
    // The invitation record of the room (0 emblem item id, 70 room serial, 72 players, 76 map
    // id, 78 room mode).
    virtual void GetInviteInfo(uint8_t record[kInviteRecordSize]) = 0;

protected:
    ~CRoomView() = default;
};

// ---- The mailbox ----
class CMailboxView {
public:
    enum EPanel {
        PANEL_LIST = 0,
        PANEL_NEW = 1,
        PANEL_READ = 2,
        PANEL_SYSTEM = 3,
        PANEL_REPLY = 4,
        PANEL_SEND_ITEM = 5,
        PANEL_GIFT = 6,
        PANEL_WRITE_TO = 7,
        PANEL_SYSTEM_ITEM = 8,
        PANEL_CLUB_LIST = 9,
        PANEL_CLUB_ENTRY = 10,
    };

    // The item (its object id and bag tab) the mail being written sends.
    virtual void SetAttachment(uint32_t objectId, int32_t tab) = 0;
    // A new mail to the name (the id when known, else 0).
    virtual void WriteTo(const std::u16string& name, uint32_t id) = 0;
    // The id of a chat partner's name, recording `id` when it is not 0 (0 for an unknown name).
    virtual uint32_t RecordChatPartner(const std::u16string& name, uint32_t id) = 0;
    // Forgets the listed mails: 0 the mails, 1 the club entries, 2 both.
    virtual void ClearMailLists(int kinds) = 0;

protected:
    ~CMailboxView() = default;
};

// ---- The club screen ----
class CClubView {
public:
    // From the client's copy of the club list; 0 and empty for an unknown club.
    virtual uint32_t GetClubEmblem(int32_t club) const = 0;
    virtual std::u16string GetClubName(int32_t club) const = 0;
    // Asks the server for the club's information (without holding the screens).
    virtual void LookUpClub(int32_t club) = 0;
    virtual void SetLoggedOn(bool on) = 0;

protected:
    ~CClubView() = default;
};

// ---- The friend list ----
// A friend or blocked character of the list.
struct CRelationInfo {
    uint32_t id = 0;
    std::u16string name;
    std::u16string comment;
    uint8_t isFriend = 0;  // 1 friend, 0 blocked
    uint8_t online = 0;
    uint8_t sex = 0;
    uint8_t whereabouts = 6;  // 0 lobby, 1 shop, 2 ground, 3 game
    uint32_t played = 0;
    uint32_t won = 0;
    uint32_t experience = 0;
    int16_t group = -1;

    // The sex, whereabouts, group, match counts and experience of a 24-byte status block.
    void TakeStatus(const uint8_t* status);
};

class CFriendListView {
public:
    enum ERelation { RELATION_NONE = 0, RELATION_FRIEND = 1, RELATION_BLOCKED = 2 };
    // Where the list was opened from, its enter argument.
    enum EContext { CONTEXT_ROOMLIST = 0, CONTEXT_ROOM = 1, CONTEXT_ELSEWHERE = 2 };

    // The relation to a character by id or name, and whether it is on line.
    virtual int32_t GetRelation(uint32_t id, uint8_t* online = nullptr) const = 0;
    virtual int32_t GetRelationByName(const std::u16string& name, uint8_t* online = nullptr) const = 0;
    int32_t GetRelation(const std::u16string& name) const { return GetRelationByName(name); }
    virtual const std::map<uint32_t, CRelationInfo>& GetRelations() const = 0;
    // The lobby group of a row of the list; -1 for none.
    virtual int32_t GetRowGroup(int32_t row) const = 0;
    // Asks the server to befriend or block the character, after the player's confirmation
    // when `confirm`.
    virtual void AddFriend(uint32_t id, bool confirm) = 0;
    virtual void AddEnemy(uint32_t id, bool confirm) = 0;

protected:
    ~CFriendListView() = default;
};

// ---- The player list ----
class CPlayerListView {
public:
    // Where the list was opened from, its enter argument.
    enum EEnter { ENTER_FROM_LIST = 0, ENTER_FROM_ROOM = 1 };

protected:
    ~CPlayerListView() = default;
};

// ---- The quest screen ----
class CQuestView {
public:
    // The quest the screen holds selected (the one a quest room is made for).
    virtual int32_t GetSelectedQuest() const = 0;

protected:
    ~CQuestView() = default;
};

// ---- The achievements ----
class CAchievementView {
public:
    // Builds the pages again; the number of new achievements.
    virtual int32_t CheckNewAchievements() = 0;

protected:
    ~CAchievementView() = default;
};

// ---- The wardrobe ----
class CWardrobeView {
public:
    // The wardrobe's page: MENU_WARDROBE_CLOTHES or MENU_WARDROBE_ACCESSORIES.
    virtual int32_t SubPage() const = 0;
    virtual void SetSubPage(int32_t page) = 0;

protected:
    ~CWardrobeView() = default;
};
