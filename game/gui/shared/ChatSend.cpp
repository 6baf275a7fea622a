// Sending from the chat panel: the typed commands of "Export/ChatCmd.xml", emotion tokens, the
// allowed channels, the send rules of each channel with the cooldown and the block counters,
// club rights and yelling cards, the whisper echo, the error lines and the input history.
//
// Lines go out as UTF-16 with their terminator; their byte count travels in 8 bits, and the
// inputs' length limits (at most 90 characters) keep every line within it. The words typed are
// filtered before they leave; a command's words are only compared with what was typed.

#include <cstdlib>
#include <iterator>

#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "gui/shared/ChatPanel.h"
#include "gui/shared/GuiAccount.h"
#include "gui/shared/GuiMatch.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/GuiText.h"
#include "gui/shared/GuiWidgets.h"
#include "platform/TextCodec.h"
#include "system/GameApp.h"
#include "system/GameClient.h"

namespace {

// SendChat puts this into m_Limits.cooldown when a line goes out on the normal, team, whisper,
// club, official or yell channel. While that counter is above zero, SendChat refuses lines of
// every type, not just of the one sent last.
constexpr int32_t kSendCooldown = 60;
constexpr int32_t kShortMessageCooldown = 30;
// Tested against the own club rank flags before an official line may go out.
constexpr uint32_t kOfficerRight = 0x10000;
constexpr uint32_t kYellRequest = 0x400;
constexpr uint32_t kErrorColour = 0xFFFC7100;
constexpr uint32_t kWhisperColour = 0xFFE400E1;

// Works from left to right and does not search the replacement again, so a replacement containing
// the searched text cannot loop: "aaa" with "aa" turned into "b" gives "ba". An empty search text
// returns at once, since it would match at every position without moving on.
std::u16string ReplaceAll(const std::u16string& text, const std::u16string& from, const std::u16string& to) {
    if (from.empty()) return text;
    std::u16string out;
    size_t at = 0, found;
    while ((found = text.find(from, at)) != std::u16string::npos) {
        out.append(text, at, found - at);
        out += to;
        at = found + from.size();
    }
    out.append(text, at, std::u16string::npos);
    return out;
}

// The pointer reaches into the string's own buffer, so the string must outlive the call it is
// passed to and stay unchanged meanwhile.
const uint8_t* Bytes(const std::u16string& text) {
    return reinterpret_cast<const uint8_t*>(text.c_str());
}

// The words filtered with '*'; the filter works in place on a buffer of the text's own size.
std::u16string Filtered(const std::u16string& text) {
    std::u16string buffer = text;
    if (GameApp() != nullptr && !buffer.empty()) GameApp()->FilterChatText(&buffer[0], u'*');
    return buffer;
}

}  // namespace

// ---- Values of the account ----

int32_t CChatPanel::ClubId() const {
    return gui::OwnClubId();
}

uint32_t CChatPanel::ChannelNumber() const {
    return gui::CurrentChannelNumber();
}

// Adds up the stacks in the selected character's inventory, since cards may lie in more than one.
// Without a selected character the count is 0.
int32_t CChatPanel::YellingCards() const {
    const CAccountChar* own = SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
    int32_t cards = 0;
    if (own != nullptr)
        for (const auto& [id, object] : own->m_Inventory)
            if (object.GetItemId() == int32_t(kYellingCard)) cards += int16_t(object.GetCount());
    return cards;
}

// A zero in m_Channels marks an unused place, so type 0 is refused even when the list contains
// zeros.
bool CChatPanel::ChannelAllowed(int32_t type) const {
    for (int32_t channel : m_Channels)
        if (channel != 0 && channel == type) return true;
    return false;
}

// With the tab for everything, or with no tab mask set, the player's options decide what is shown;
// any other tab overrides them.
uint32_t CChatPanel::ShowMask() const {
    return m_nTabMask == kAllTabs || m_nTabMask == 0 ? m_nOptionsMask : m_nTabMask;
}

void CChatPanel::PostNotice(const std::u16string& text) {
    AddMessage(0, u"", text, 0, TYPE_NOTICE, 0);
}

// ---- Commands ----

int32_t CChatPanel::ParseChatCommand(const std::u16string& input, std::u16string& out) {
    // Returns 0 for ordinary chat, the command's id for a bare command, or the id plus 1000 when
    // ids 1 to 6 are followed by text. In the last case out holds just that text; otherwise it
    // holds the whole line with its emotion tokens replaced.
    out = input;
    const std::u16string token = GuiText(1199);
    // Counting down matters when the number ends the token: the token for 1 would otherwise match
    // the front of the one for 10 and leave a stray 0 behind. Emotion n becomes the single
    // character kEmotionBase + n - 1.
    for (int n = kEmotions; n >= 1; --n)
        out = ReplaceAll(out, GuiText_Format(token, {n}), std::u16string(1, char16_t(kEmotionBase + n - 1)));
    if (SYSTEMINFO == nullptr) return 0;
    const std::string typed = platform::Utf16ToUtf8(out);
    for (const ChatCmdEntry& command : SYSTEMINFO->m_ChatCmdTable) {
        const int32_t id = command.cmd_id;
        for (const OrvoString& word : command.Words) {
            const std::string keyword = word.c_str();
            // An empty keyword would be a prefix of every line, so it is skipped.
            if (keyword.empty() || typed.compare(0, keyword.size(), keyword) != 0) continue;
            const bool exact = typed.size() == keyword.size();
            const size_t space = typed.find(' ');
            // The first space must follow the keyword directly. For a keyword "/x", "/x" is exact,
            // "/x hello" is spaced with "hello" as its text, and "/xy hello" is neither, so the
            // search goes on with the next word.
            const bool spaced = space == keyword.size();
            if (id >= 1 && id <= 6) {
                if (exact) return id;
                if (spaced) {
                    out = platform::Utf8ToUtf16(typed.substr(space + 1));
                    return id + 1000;
                }
            } else if (id == 100 || id == 101) {
                // These two count only when typed alone; with anything behind them the line stays
                // ordinary chat.
                if (exact) return id;
            } else if (id == 4981) {
                if (exact) {
                    m_nTestValue = 0;
                    return id;
                }
                if (spaced) {
                    // The number is stored negated: 5 typed after the word gives -5. Text that
                    // does not start with a number gives 0.
                    m_nTestValue = -std::atoi(typed.c_str() + space + 1);
                    return id;
                }
            }
        }
    }
    return 0;
}

// ---- Submitting ----

bool CChatPanel::SubmitInput() {
    // Returns true when the line was empty or has been sent, and false when a command was carried
    // out or the line was refused.
    ZURIRURI::CEditboxWidget input = gui::Widget("gui_chat_input");
    if (!input.IsVisible(true)) input = gui::Widget("gui_chat_yelling_input");
    if ((input.GetTextLen() & 0xFF) == 0) return true;
    const std::u16string typed = gui::TextW(input);
    int32_t type = m_nChatMode;
    std::u16string text;
    const int32_t command = ParseChatCommand(typed, text);
    const int32_t mainStage = StateView() != nullptr ? StateView()->CurrentMainStage() : -1;
    const bool running = GuiMatch().IsMatchRunning();
    // Shared ending for commands that cannot be used now: the reason appears as a notice and the
    // input is emptied, unlike a line refused by SendChat, which stays in the input.
    auto refuse = [&](int32_t textId) {
        PostNotice(GuiText(textId));
        input.SetText("");
        return false;
    };
    // A bare channel command sends nothing; it changes the mode in which the following lines go
    // out.
    if (command >= 1 && command <= 6) {
        if (ChannelAllowed(command)) {
            m_nChatMode = command;
            input.SetText("");
            return false;
        }
        if (command == TYPE_TEAM) return refuse(mainStage == STAGE_ROOM ? 1171 : 1168);
        if (command == TYPE_YELL) return refuse(running ? 1169 : 1171);
        return refuse(command == TYPE_OFFICIAL ? 1170 : 1171);
    }
    if (command == 100 || command == 101) {
        if (GAMECLIENT != nullptr) {
            if (command == 100)
                GAMECLIENT->SendGuildExit(uint32_t(ClubId()));
            else
                GAMECLIENT->SendGuildErase(uint32_t(ClubId()));
        }
        if (StateView() != nullptr) StateView()->AwaitSecondAnswer();
        input.SetText("");
        return false;
    }
    if (command == 4981) {
        if (GAMECLIENT != nullptr) GAMECLIENT->SendBoxConfirm(uint32_t(m_nTestValue));
        input.SetText("");
        return false;
    }
    // A channel command with text sends this one line on its channel and leaves m_nChatMode alone:
    // 1002 sends as type 2. Whispering, 1003, is handled apart because its text begins with a
    // name.
    if (command > 1000 && command <= 1006 && command != 1003) {
        const int32_t oneShot = command - 1000;
        if (!ChannelAllowed(oneShot)) {
            if (oneShot == TYPE_TEAM) return refuse(mainStage == STAGE_ROOMLIST ? 1168 : 1171);
            return refuse(oneShot == TYPE_YELL && running ? 1169 : 1171);
        }
        // The length is taken from the whole typed line, so three more characters are allowed for
        // the command in front. With a limit of 30, a line of 33 characters passes and one of 34
        // is refused.
        if (oneShot == TYPE_YELL && typed.size() > m_nYellLimit + 3) {
            PostNotice(GuiText_Format(GuiText(1166), {int32_t(m_nYellLimit)}));
            input.SetText("");
            return false;
        }
        type = oneShot;
    }
    if (command == 1003) {
        const size_t space = text.find(u' ');
        // Both a name and a message are needed: "Bob hi" splits into "Bob" and "hi", while "Bob"
        // or "Bob " does not split. Without a split the line goes out as typed in the current
        // mode.
        if (space != std::u16string::npos && space >= 1 && space + 1 < text.size()) {
            gui::SetTextW(gui::Widget("gui_chat_friend_name"), text.substr(0, space));
            text = text.substr(space + 1);
            type = TYPE_WHISPER;
        } else {
            text = typed;
        }
    }
    // Outside a room and a match the ids stay zero, which makes SendChat use the lobby for normal
    // lines.
    uint32_t recipients[6] = {};
    if (m_nPlacement == 1) {
        if (StateView() != nullptr) guiview::RoomPlayerIds(*StateView(), recipients);
    } else if (m_nPlacement == 2) {
        GuiMatch().FillPlayerIds(recipients);
    }
    // Read only now, because the whisper command above may just have written a new name into this
    // widget. SendChat takes the target from the member, not from a parameter.
    m_strWhisperTarget = gui::TextW(gui::Widget("gui_chat_friend_name"));
    // Two bytes for each UTF-16 unit, terminator included: "hi" gives 6, and 90 characters give
    // 182, which still fits 8 bits.
    const int32_t result = SendChat(type, text, uint8_t((text.size() + 1) * 2), recipients);
    if (result != SEND_OK) {
        if (m_nOptionsMask & kWarnings) AppendToAll(GetSendErrorText(result), kErrorColour);
        // The refused line stays to be sent again with Enter; chosen whole, so that the next
        // line typed takes its place instead of running on from it.
        input.SetSelection(0, unsigned(typed.size()));
        return false;
    }
    // The line is remembered as typed, command and emotion tokens included, so that recalling it
    // and pressing Enter repeats the same action.
    AddHistory(typed);
    input.SetText("");
    m_bEmotions = false;
    if (type == TYPE_WHISPER) {
        const std::u16string echo = FormatWhisperTo(m_strWhisperTarget, text);
        // The general outputs follow the filter of the tab or options; the whisper output below
        // gets the echo regardless.
        if (ShowMask() & 0x8) {
            AppendLine("gui_chat_output", echo, kWhisperColour, 100);
            AppendLine("gui_chat_game_output", echo, kWhisperColour, 10);
        }
        AppendLine("gui_chat_output_w", echo, kWhisperColour, 100);
    }
    return true;
}

// The texts lie ten apart by chat mode: in mode 2 the cooldown gives 1131 and a block gives 1132.
// Other results give an empty text.
std::u16string CChatPanel::GetSendErrorText(int32_t result) const {
    if (result == SEND_COOLDOWN) return GuiText(1111 + 10 * m_nChatMode);
    if (result == SEND_BLOCKED) return GuiText(1112 + 10 * m_nChatMode);
    return u"";
}

// The filter runs over the finished line, so it covers the target's name as well as the message.
std::u16string CChatPanel::FormatWhisperTo(const std::u16string& target, const std::u16string& text) const {
    return Filtered(GuiText_Format(GuiText(1136), {target, text}));
}

// ---- Sending ----

int32_t CChatPanel::SendChat(int32_t type, const std::u16string& text, uint8_t bytes,
                             const uint32_t recipients[6]) {
    // Comes before the block counters, so a blocked player who is also cooling down is told about
    // the cooldown. SEND_OK means that the line was dealt with, not that it left: a missing club,
    // right or card shows its own message below and still returns SEND_OK.
    if (m_Limits.cooldown > 0) return SEND_COOLDOWN;
    // What goes out: the text with its terminator, the words filtered, as many bytes as given.
    std::u16string sent = Filtered(text);
    // Makes the buffer match the byte count, cutting it or filling it with zeros, so that the
    // client never reads past its end. 6 bytes give 3 units; an odd 7 is rounded up to 4.
    sent.resize((size_t(bytes) + 1) / 2, u'\0');
    CGameClient* client = GAMECLIENT;
    uint32_t ids[6] = {};
    uint16_t count = 0;
    // Closes the gaps between the ids; the resulting count decides between sending to players and
    // sending to the lobby.
    for (int i = 0; i < 6; ++i)
        if (recipients != nullptr && recipients[i] != 0) ids[count++] = recipients[i];
    const uint16_t channel = uint16_t(ChannelNumber());
    const auto blocked = [this](int counter) { return m_Limits.blocks[counter] > 0; };
    switch (type) {
        case TYPE_NORMAL:
            if (blocked(CChatLimits::BLOCK_NORMAL)) return SEND_BLOCKED;
            m_Limits.cooldown = kSendCooldown;
            if (client == nullptr) break;
            if (count > 0)
                client->SendChatToPlayers(count, ids, Bytes(sent), bytes, TYPE_NORMAL);
            else
                client->SendChatLobby(channel, Bytes(sent), bytes);
            break;
        // Team members sit in places of the same parity, so this case needs the original
        // recipients and not the closed-up ids. With {11, 12, 0, 14, 15, 0} and the own id 14 in
        // place 3, places 1, 3 and 5 are taken and the line goes to 12 and 14, the sender
        // included.
        case TYPE_TEAM: {
            if (blocked(CChatLimits::BLOCK_NORMAL)) return SEND_BLOCKED;
            m_Limits.cooldown = kSendCooldown;
            const int32_t own = SYSTEMINFO != nullptr ? SYSTEMINFO->GetLocalCharacterId() : -1;
            int index = -1;
            for (int i = 0; i < 6 && recipients != nullptr; ++i)
                if (int32_t(recipients[i]) == own && own != -1) {
                    index = i;
                    break;
                }
            if (index < 0 || client == nullptr) break;
            uint32_t team[3] = {};
            uint16_t members = 0;
            for (int i = index % 2; i < 6; i += 2)
                if (recipients[i] != 0) team[members++] = recipients[i];
            client->SendChatToPlayers(members, team, Bytes(sent), bytes, TYPE_TEAM);
            break;
        }
        case TYPE_WHISPER:
            if (blocked(CChatLimits::BLOCK_WHISPER)) return SEND_BLOCKED;
            m_Limits.cooldown = kSendCooldown;
            if (client != nullptr)
                client->SendChatWhisper(m_strWhisperTarget.c_str(), Bytes(sent), bytes, TYPE_WHISPER);
            break;
        case TYPE_CLUB:
        case TYPE_OFFICIAL: {
            if (blocked(CChatLimits::BLOCK_CLUB)) return SEND_BLOCKED;
            const int32_t club = ClubId();
            // Without a club the reason is shown in the general and club outputs, and no cooldown
            // begins because nothing was sent.
            if (club == -1) {
                const std::u16string line = GuiText(6126);
                AppendLine("gui_chat_output", line, kErrorColour, 100);
                AppendLine("gui_chat_output_c", line, kErrorColour, 100);
                AppendLine("gui_chat_output_co", line, kErrorColour, 100);
                break;
            }
            if (type == TYPE_OFFICIAL) {
                if ((gui::OwnClubRankFlags() & kOfficerRight) == 0) {
                    const std::u16string line = GuiText(6127);
                    AppendLine("gui_chat_output", line, kErrorColour, 100);
                    AppendLine("gui_chat_output_c", line, kErrorColour, 100);
                    AppendLine("gui_chat_output_co", line, kErrorColour, 100);
                    break;
                }
                m_Limits.cooldown = kSendCooldown;
                if (client != nullptr) client->SendChatWithItem(uint32_t(club), Bytes(sent), bytes);
                break;
            }
            m_Limits.cooldown = kSendCooldown;
            if (client != nullptr) client->SendChatClub(uint32_t(club), Bytes(sent), bytes);
            break;
        }
        case TYPE_YELL: {
            if (blocked(CChatLimits::BLOCK_YELL)) return SEND_BLOCKED;
            CAccountChar* own = SYSTEMINFO != nullptr ? SYSTEMINFO->m_Account.GetSelectedChar() : nullptr;
            auto card = own != nullptr ? own->m_Inventory.begin() : CItemObjectMap::iterator();
            if (own != nullptr)
                while (card != own->m_Inventory.end() && card->second.GetItemId() != int32_t(kYellingCard))
                    ++card;
            // The null test comes first because card is then a default iterator that must not be
            // compared.
            if (own == nullptr || card == own->m_Inventory.end()) {
                PostNotice(GuiText(1165));
                break;
            }
            m_Limits.cooldown = kSendCooldown;
            // Copied now, since card is no longer valid once its stack has been erased, and the
            // tab inventories are still to be searched by this id.
            const uint32_t objectId = card->first;
            if (client != nullptr) {
                client->SendChatShout(channel, Bytes(sent), bytes);
                client->m_PendingRequests |= kYellRequest;
                client->SendUseItem(objectId);
            }
            CItemObject& object = card->second;
            // The local stack is lowered at once. The count is written low byte first: 300 becomes
            // 299, or 0x012B, stored as 0x2B and 0x01.
            const int16_t left = int16_t(int16_t(object.GetCount()) - 1);
            object.m_Record[12] = uint8_t(uint16_t(left));
            object.m_Record[13] = uint8_t(uint16_t(left) >> 8);
            // A used-up stack leaves the main inventory and the tab inventories together, so that
            // none of them still lists it. Neither card nor object may be used after this.
            if (left <= 0) {
                own->m_Inventory.erase(card);
                for (CItemObjectMap& tab : own->m_TabInventories) tab.erase(objectId);
            }
            // Counts again over the remaining stacks, so the notice appears only when the last
            // card of all is gone.
            if (YellingCards() <= 0) PostNotice(GuiText(1167));
            break;
        }
        case TYPE_NOTICE:
            if (blocked(CChatLimits::BLOCK_NORMAL)) return SEND_BLOCKED;
            // A notice to players goes out without starting a cooldown. With no recipients it
            // falls through and is sent to the lobby like a short message, with the shorter
            // cooldown.
            if (count > 0) {
                if (client != nullptr) client->SendChatToPlayers(count, ids, Bytes(sent), bytes, TYPE_NOTICE);
                break;
            }
            [[fallthrough]];
        case TYPE_SHORT_MESSAGE:
            m_Limits.cooldown = kShortMessageCooldown;
            if (client == nullptr) break;
            if (count > 0)
                client->SendChatToPlayers(count, ids, Bytes(sent), bytes, uint8_t(type));
            else
                client->SendChatLobby(channel, Bytes(sent), bytes);
            break;
        default:
            return SEND_UNKNOWN_TYPE;
    }
    return SEND_OK;
}

// ---- History ----

void CChatPanel::AddHistory(const std::u16string& text) {
    // The last element is the blank line kept for new typing, so the line sent last is the one
    // before it. Sending the same line twice in a row stores it once.
    if (m_History.size() > 1 && *std::prev(std::prev(m_History.end())) == text) return;
    // The blank element takes the text and a new blank follows it. The list must therefore hold at
    // least one element here, which ResetHistory provides.
    m_History.back() = text;
    m_History.emplace_back();
    m_itCursor = std::prev(m_History.end());
    if (GetHistoryCount() > kHistoryLines) {
        // Erasing an element ends its iterator, so a cursor on the oldest line has to be set anew.
        const bool onOldest = m_itCursor == m_History.begin();
        m_History.pop_front();
        if (onOldest) m_itCursor = m_History.begin();
    }
}

void CChatPanel::RecallHistory(bool up) {
    // Stops at both ends. With "a", "b" and the blank line, up from the blank gives "b", then "a",
    // then "a" again; down leads back to the blank, which empties the input.
    if (up && m_itCursor != m_History.begin()) --m_itCursor;
    if (!up && std::next(m_itCursor) != m_History.end()) ++m_itCursor;
    ZURIRURI::CEditboxWidget input = gui::Widget("gui_chat_input");
    if (!input.IsVisible(true)) input = gui::Widget("gui_chat_yelling_input");
    gui::SetTextW(input, *m_itCursor);
    input.SetCaratIndex(unsigned(m_itCursor->size()));
}

// Leaves one blank line rather than an empty list, because AddHistory writes to the last element
// and RecallHistory reads through the cursor. The whisper partners are forgotten along with the
// lines.
void CChatPanel::ResetHistory() {
    m_History.clear();
    m_History.emplace_back();
    m_itCursor = m_History.begin();
    for (std::u16string& partner : m_Partners) partner.clear();
    m_nPartners = 0;
    ZURIRURI::CListboxWidget(gui::Widget("gui_chat_friend_list")).RemoveAllItems();
}
