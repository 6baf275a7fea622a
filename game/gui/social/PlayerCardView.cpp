/*
 * Draws one player card from a raw byte record: fields are read at fixed offsets and written to
 * widgets whose names are a shared prefix plus a suffix. ShowCard is the gate. It shows or hides
 * the window and fills the texts, and its result tells the caller whether the record holds a
 * player. Level, club, manner, relation and the 3D model have separate calls, which ShowCard does
 * not make. The view holds a reference to the widget names and a pointer to the record, so both
 * must outlive it.
 */
#include "gui/social/PlayerCardView.h"

#include "Object/OrvoNode.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GuiStateView.h"
#include "gui/shared/SocialWidgets.h"
#include "gui/social/StageClub.h"
#include "gui/social/StageFriendList.h"

using namespace social;

namespace {

// Byte offsets into the card record. Name and comment take 32 units of 2 bytes each, so 4 + 64 =
// 68 and 68 + 64 = 132, where the birthday starts.
constexpr size_t kNameOffset = 4;
constexpr size_t kCommentOffset = 68;
constexpr size_t kBirthdayOffset = 132;
constexpr size_t kBirthdayBytes = 32;
constexpr size_t kCardSexOffset = 164;
constexpr size_t kItemsOffset = 168;
constexpr size_t kPlayedOffset = 332;
constexpr size_t kWonOffset = 336;
constexpr size_t kExperienceOffset = 340;
constexpr size_t kGoalsOffset = 344;
constexpr size_t kAssistsOffset = 348;
constexpr size_t kDisconnectsOffset = 368;
constexpr size_t kMannerOffset = 372;
constexpr size_t kClubOffset = 424;

// A value other than 1 or 2 gives an empty string, on which ShowTexts leaves the sex image as it
// stands.
std::string SexImage(uint8_t sex) {
    if (sex == 1) return "set:playerlist_07 image:boy";
    if (sex == 2) return "set:playerlist_07 image:girl";
    return std::string();
}

}  // namespace

uint32_t CPlayerCardView::Id() const {
    return ReadU32(m_pCard, 0);
}

// Hiding returns before the record is read, so the widgets keep their last contents. An id of 0
// shows the window with cleared widgets but still gives false.
bool CPlayerCardView::ShowCard(bool visible) const {
    gui::Show(m_Widgets.prefix, visible);
    if (!visible) return false;
    if (Id() == 0) {
        ShowEmpty();
        return false;
    }
    ShowTexts();
    return true;
}

void CPlayerCardView::ShowEmpty() const {
    for (const char* suffix : {"_birthday", "_goal", "_assist", "_disconnect", "_win", "_all", "_rate",
                               "_name", "_selfcomment", "_club_name"})
        gui::SetText(Name(suffix), u"");
    for (const char* suffix : {"_sex", "_emblem", "_manner", "_club_1", "_club_0"})
        gui::SetImage(Name(suffix), kDefaultImage);
}

void CPlayerCardView::ShowTexts() const {
    gui::SetText(Name("_name"), ReadName(m_pCard, kNameOffset));
    gui::SetText(Name("_selfcomment"), ReadName(m_pCard, kCommentOffset));
    gui::SetTextA(Name("_birthday"), ReadNarrow(m_pCard, kBirthdayOffset, kBirthdayBytes));
    const std::string sex = SexImage(m_pCard[kCardSexOffset]);
    if (!sex.empty()) gui::SetImage(Name("_sex"), sex);
    const struct {
        const char* suffix;
        int32_t text;
        size_t offset;
    } counts[] = {{"_goal", 2109, kGoalsOffset},
                  {"_assist", 2110, kAssistsOffset},
                  {"_disconnect", 2111, kDisconnectsOffset},
                  {"_all", 2106, kPlayedOffset},
                  {"_win", 2113, kWonOffset}};
    for (const auto& count : counts)
        gui::SetText(Name(count.suffix),
                     GuiText_Cut(TextWith(count.text, {ReadU32(m_pCard, count.offset)}), 100));
    gui::SetText(Name("_rate"), WinRateText(ReadU32(m_pCard, kWonOffset), ReadU32(m_pCard, kPlayedOffset)));
}

// The experience picks one icon item, and that item supplies both the image and the name, so the
// two agree.
void CPlayerCardView::ShowLevel() const {
    const int32_t item = LevelIconItem(ReadU32(m_pCard, kExperienceOffset));
    const std::string image = LevelIconImage(item);
    if (image.empty()) return;
    gui::SetImage(Name("_emblem"), image);
    gui::SetText(Name("_level"), ItemName(item));
}

void CPlayerCardView::ShowClub(CGuiStateView& state) const {
    const int32_t club = ReadI32(m_pCard, kClubOffset);
    CStageClub* screen = state.GetStageAs<CStageClub>(STAGE_CLUB);
    // The emblem packs two image numbers into 32 bits. For example, 0x00020005 puts image 5 into
    // "_club_1" and image 2 into "_club_0". Without a club screen both numbers are 0 and the name
    // is empty.
    const uint32_t emblem = screen != nullptr ? screen->GetClubEmblem(club) : 0;
    gui::SetImage(Name("_club_1"), NumberedIconImage(int32_t(emblem & 0xFFFF)));
    gui::SetImage(Name("_club_0"), NumberedIconImage(int32_t(emblem >> 16)));
    gui::SetText(Name("_club_name"), screen != nullptr ? screen->GetClubName(club) : std::u16string());
}

void CPlayerCardView::ShowManner() const {
    gui::SetImage(Name("_manner"), MannerImage(ReadI32(m_pCard, kMannerOffset)));
}

void CPlayerCardView::ShowRelation(CGuiStateView& state) const {
    CStageFriendList* friends = state.GetStageAs<CStageFriendList>(STAGE_FRIEND_LIST);
    const bool isFriend =
        friends != nullptr && friends->GetRelation(Id()) == CStageFriendList::RELATION_FRIEND;
    gui::SetImage(Name("_relationship"), isFriend ? "set:playerlist_07 image:friend" : kDefaultImage);
}

CGUICharacter* CPlayerCardView::BuildModel(CGUICharacter* previous, const CGUIAnimList& animations,
                                           const CStageBase& stage) const {
    // Item ids lie 4 bytes apart, so slot 2 is read at 168 + 8 = 176.
    uint32_t items[CGUICharacter::kSlots];
    for (int slot = 0; slot < CGUICharacter::kSlots; ++slot)
        items[slot] = ReadU32(m_pCard, kItemsOffset + 4 * size_t(slot));
    CGUICharacter* model =
        CGUICharacter::BuildFromItems(previous, items, previous != nullptr ? nullptr : &animations);
    if (model == nullptr) return nullptr;
    model->SetRenderLayer(kRenderLayer);
    if (model->GetParent() != nullptr) return model;  // it took the place of the previous one
    // The first scene part with the named node takes the model, and the break keeps it from being
    // added to a second parent. When no part has the node, the model is returned without a parent.
    for (int part = 0; part < CStageBase::kSceneParts; ++part) {
        OrvoNode* root = stage.GetScenePart(part).m_pRoot;
        OrvoHierarchy* node = root != nullptr ? root->GetSubHierarchy(OrvoString(m_Widgets.node)) : nullptr;
        if (node != nullptr) {
            node->AddChild(model);
            break;
        }
    }
    return model;
}
