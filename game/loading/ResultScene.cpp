// The result screen's scene: the players' characters and name tags, the map preview, and the
// poses and award effects of the steps.

#include <algorithm>
#include <string>

#include "Object/OrvoNode.h"
#include "Resource/OrvoResourceGroupManager.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/GuiAccount.h"
#include "gui/shared/GuiWidgets.h"
#include "gui/shared/PlayerTag.h"
#include "gui/shared/StageKit.h"
#include "gui/shared/StagePicking.h"
#include "loading/MatchSetup.h"
#include "loading/ResultPanel.h"
#include "platform/TextCodec.h"
#include "system/GameEffectNode.h"

namespace {

// Builds the models and tags that stand in scene part 0 and moves them between their places as the
// steps go by. BuildCharacters gives each used slot a character and a tag from MatchPlayers, and
// the pose methods then work on what stands in the slots, passing over those without a character.
// The poses of outcome, award and rank read m_Slot, m_bBest and m_nLocalSlot, so FillResult has to
// run before them. Characters, tags and preview models belong to the panel through unique_ptr,
// while the award effects are raw pointers that DropAwardEffects deletes.
constexpr const char* kPreviewGroup = "map_preview_result";
constexpr const char* kWinnerNode = "player_result_node";
constexpr const char* kWinnerTagNode = "name_result_node";

// The size of a seat's name on the result stage: the tags' size for a name of up to eight
// characters, smaller for a longer one, so that the name (after its badge) stays within the
// seat's share of the row and never runs into the next seat's tag.
float ResultTagSize(const std::string& utf8) {
    constexpr float kSize = 14.0f, kLeast = 9.0f;
    constexpr size_t kFits = 8;
    size_t characters = 0;
    // Counts characters rather than bytes: UTF-8 continuation bytes have the form 10xxxxxx and are
    // passed over, so a letter of three bytes counts once.
    for (unsigned char c : utf8) characters += (c & 0xC0u) != 0x80u ? 1 : 0;
    // Beyond eight characters the size shrinks in proportion: ten give 14 * 8 / 10 = 11.2, while
    // thirteen would give about 8.6 and are held at 9.
    return characters <= kFits ? kSize : std::max(kLeast, kSize * float(kFits) / float(characters));
}
constexpr uint32_t kFaceLookUp = 0;
constexpr uint32_t kFaceAward = 7;

// The preview's models and the nodes they go under.
struct CPreviewPart {
    const char* model;
    const char* group;
    const char* node;
};
// The order matches the index of m_pMapPreview. The node is looked up below its group node, not
// directly below the scene root.
const CPreviewPart kPreview[CResultPanel::kPreviewModels] = {
    {"land_map_l.ovm", "l_node", "land_l_node"}, {"land_map_m.ovm", "m_node", "land_m_node"},
    {"land_map_r.ovm", "r_node", "land_r_node"}, {"room_map_l.ovm", "l_node", "map_l_node"},
    {"room_map_r.ovm", "r_node", "map_r_node"},
};

// The clip of a pose: the first number for an even (blue) slot, the second for an odd one.
int32_t Clip(int slot, int32_t even, int32_t odd) {
    // With the pair 40 and 45, slot 2 plays 40 and slot 3 plays 45.
    return slot % 2 == 0 ? even : odd;
}

}  // namespace

// The result can be null, so test it before adding a child to it.
OrvoNode* CResultPanel::PartNode(int part, const std::string& name) const {
    return OrvoNode::DynamicCast(stagekit::Below(m_Parts[part].m_pRoot, name));
}

// Character and tag are placed independently: a missing node or a missing tag skips that half and
// leaves the other to go ahead. Ownership stays with the slot's unique_ptr; the scene node just
// gets the raw pointer.
void CResultPanel::PlaceAt(int slot, const std::string& character, const std::string& tag) {
    if (OrvoNode* place = PartNode(0, character))
        if (m_pCharacters[slot] != nullptr) place->AddChild(m_pCharacters[slot].get());
    if (OrvoNode* place = PartNode(0, tag))
        if (m_pTags[slot] != nullptr && m_pTags[slot]->GetRoot() != nullptr)
            place->AddChild(m_pTags[slot]->GetRoot());
}

// Returns null when the node is missing, so a caller has to test the result before setting
// anything on it, as PoseAward does with the strength.
OrvoEffectNode* CResultPanel::AddEffect(const char* effect, const char* node) {
    // An effect only where the scene has its place: one without a parent would belong to nobody.
    OrvoNode* place = PartNode(0, node);
    if (place == nullptr) return nullptr;
    auto* made = new CGameEffectNode(OrvoString(effect), false);
    place->AddChild(made);
    return made;
}

// ---- Characters and tags ----

void CResultPanel::BuildCharacters() {
    for (const auto& [key, player] : MatchPlayers()) {
        // A key from outside that names no slot has no place in the scene.
        if (key < 0 || key >= kSlots) continue;
        const int k = key;
        // An entry marked as not in use empties its slot, so that a rebuild does not leave the
        // former player's model and tag standing there.
        if (player.m_InUse == 0) {
            m_pCharacters[k].reset();
            m_pTags[k].reset();
            continue;
        }
        uint32_t items[CMatchPlayerInfo::kLookItems];
        for (int i = 0; i < CMatchPlayerInfo::kLookItems; ++i) items[i] = player.LookItem(i);
        // The old model is released into the builder before reset takes the result, so the slot
        // itself has nothing left to delete. Swapping this for a plain get() would make reset
        // delete a model the builder was also given.
        m_pCharacters[k].reset(CGUICharacter::BuildFromItems(m_pCharacters[k].release(), items, &m_AnimList));
        if (m_pCharacters[k] != nullptr) {
            if (player.BodyKind() == 1) m_pCharacters[k]->PlayAnimationById(0);
            if (player.BodyKind() == 2) m_pCharacters[k]->PlayAnimationById(10);
            if (OrvoNode* place = PartNode(0, gui::Named("player%d_room_node", k)))
                place->AddChild(m_pCharacters[k].get());
        }
        const OrvoColor colour =
            k % 2 == 1 ? OrvoColor(1.0f, 0.0f, 0.0f, 1.0f) : OrvoColor(0.0f, 0.0f, 1.0f, 1.0f);
        // The old tag is destroyed before its successor is made and hung under the same name node.
        // A tag is made even if the character could not be built.
        m_pTags[k].reset();
        const std::string name = platform::Utf16ToUtf8(player.Name());
        m_pTags[k] = std::make_unique<CPlayerTag>(OrvoString(name.c_str()), colour, ResultTagSize(name),
                                                  SETTINGS != nullptr ? SETTINGS->GetFontFile() : "");
        // Only positions 0 to 2 get a badge; a player with another value keeps a tag without one.
        if (player.m_Position >= 0 && player.m_Position <= 2) m_pTags[k]->SetPositionBadge(player.m_Position);
        uint32_t icons[CPlayerTag::kIcons];
        for (int i = 0; i < CPlayerTag::kIcons; ++i) icons[i] = uint32_t(player.m_IconIds[i]);
        m_pTags[k]->SetIcons(icons);
        if (OrvoNode* place = PartNode(0, gui::Named("player%d_name_node", k)))
            if (m_pTags[k]->GetRoot() != nullptr) place->AddChild(m_pTags[k]->GetRoot());
    }
}

// ---- The map preview ----

void CResultPanel::BuildMapPreview(bool release) {
    // Stays true only if all five models were there, which is the state a finished build leaves
    // behind. It therefore tells whether there is a loaded group to take down.
    bool all = true;
    for (auto& preview : m_pMapPreview) {
        all = all && preview != nullptr;
        preview.reset();
    }
    OrvoResourceGroupManager* groups = OrvoResourceGroupManager::GetSingletonPtr();
    // The group goes after the models have been reset, so no preview model outlives the resources
    // it was built from. The existence test covers a group that is already gone.
    if (all && groups != nullptr && groups->IsExistsResourceGroup(OrvoString(kPreviewGroup)))
        groups->DestroyResourceGroup(OrvoString(kPreviewGroup));
    // With release set the method ends here, as a pure teardown. Otherwise it goes on to build
    // anew, so a second call replaces the preview instead of adding to it.
    if (release || SYSTEMINFO == nullptr || groups == nullptr) return;
    const auto map = SYSTEMINFO->m_MapInfoTable.find(MatchSetup(1).m_MapId);
    // An unknown map or one without a preview location leaves the screen with no preview, and no
    // group is created for it.
    if (map == SYSTEMINFO->m_MapInfoTable.end() || map->second.PreViewRoom.Length() == 0) return;
    groups->CreateResourceGroup(OrvoString(kPreviewGroup));
    groups->AddResourceLocation(map->second.PreViewRoom, OrvoString(kPreviewGroup), true);
    // The group has to be loaded before the models below are made, since they are named by file
    // alone and come from it.
    groups->LoadResourceGroup(OrvoString(kPreviewGroup), ~0u);
    for (int i = 0; i < kPreviewModels; ++i) {
        m_pMapPreview[i] = std::make_unique<CGUICharacter>(kPreview[i].model, nullptr);
        if (OrvoNode* place =
                OrvoNode::DynamicCast(stagekit::Below(PartNode(0, kPreview[i].group), kPreview[i].node)))
            place->AddChild(m_pMapPreview[i].get());
        m_pMapPreview[i]->SetRenderState(ORVORENDERSTATE_TOON, 0);
    }
}

// ---- Poses ----

void CResultPanel::DropAwardEffects() {
    // Both pointers are cleared after the delete, so a repeated call deletes null, which does
    // nothing.
    delete m_pAwardEffect;
    m_pAwardEffect = nullptr;
    delete m_pPositionEffect;
    m_pPositionEffect = nullptr;
}

// Changes clip and face but leaves everybody where they stand; PoseRoom is the one that also puts
// them back in their own places.
void CResultPanel::PoseLookUp() {
    for (int k = 0; k < kSlots; ++k) {
        if (m_pCharacters[k] == nullptr) continue;
        m_pCharacters[k]->PlayAnimationById(Clip(k, 40, 45));
        m_pCharacters[k]->SetExpressionFrame(kFaceLookUp);
    }
}

void CResultPanel::PoseRoom(bool dropEffects) {
    if (dropEffects) DropAwardEffects();
    for (int k = 0; k < kSlots; ++k) {
        if (m_pCharacters[k] == nullptr) continue;
        // Brings a winner back from the shared winner node to the slot's own room and name nodes.
        PlaceAt(k, gui::Named("player%d_room_node", k), gui::Named("player%d_name_node", k));
        m_pCharacters[k]->PlayAnimationById(Clip(k, 40, 45));
        m_pCharacters[k]->SetExpressionFrame(kFaceLookUp);
    }
}

void CResultPanel::PoseOutcome() {
    for (int k = 0; k < kSlots; ++k) {
        if (m_pCharacters[k] == nullptr) continue;
        const int8_t outcome = m_Slot[k].outcome;
        // Outcomes 0 and 1 share a clip and differ in the face alone; other values take the second
        // pair. Slot 3 with outcome 1 plays 25 with face 1, with outcome 2 it plays 35 with face
        // 0.
        m_pCharacters[k]->PlayAnimationById(outcome == 0 || outcome == 1 ? Clip(k, 20, 25) : Clip(k, 30, 35));
        m_pCharacters[k]->SetExpressionFrame(outcome == 0 ? 7 : outcome == 1 ? 1 : 0);
    }
}

void CResultPanel::PoseAward(int kind, int position) {
    static const int kFlag[4] = {FIRST_ATTACKER, FIRST_HELPER, FIRST_DEFENDER, FIRST_PLAYER};
    static const int32_t kClips[4][2] = {{50, 55}, {70, 75}, {60, 65}, {80, 85}};
    // Kind counts from 1 in the order of kFlag: attacker, helper, defender, player. Both tables
    // are indexed by kind - 1, so other values must be turned away here.
    if (kind < 1 || kind > 4) return;
    for (int k = 0; k < kSlots; ++k) {
        if (m_pCharacters[k] == nullptr) continue;
        if (m_bBest[kFlag[kind - 1]][k]) {
            PlaceAt(k, kWinnerNode, kWinnerTagNode);
            // The effects need a winner whose own position is the one asked for, except for the
            // player award, which has no position and gets the first effect alone.
            const bool effects = kind == 4 || m_Slot[k].position == position;
            if (effects) {
                // The earlier effects must go first, because the assignments below overwrite the
                // pointers that are needed to delete them.
                DropAwardEffects();
                m_pAwardEffect = AddEffect("eff_lihua", kWinnerNode);
            }
            if (effects && kind != 4) {
                m_pPositionEffect = AddEffect("eff_Position_Bonus", "player_result_effect_node");
                if (m_pPositionEffect != nullptr) m_pPositionEffect->SetStrength(0.6f);
            }
            // For kind 2 a winner in slot 4 plays 70 and one in slot 1 plays 75; everybody else
            // takes 30 or 35.
            m_pCharacters[k]->PlayAnimationById(Clip(k, kClips[kind - 1][0], kClips[kind - 1][1]));
        } else {
            m_pCharacters[k]->PlayAnimationById(Clip(k, 30, 35));
        }
        m_pCharacters[k]->SetExpressionFrame(kFaceAward);
    }
}

void CResultPanel::PoseRank() {
    for (int k = 0; k < kSlots; ++k) {
        if (m_pCharacters[k] == nullptr) continue;
        // The winner's place goes to the local player here, whatever the awards were.
        if (k == m_nLocalSlot) {
            PlaceAt(k, kWinnerNode, kWinnerTagNode);
            // This one stays with the scene when the screen goes.
            m_pAwardEffect = AddEffect("eff_lihua", kWinnerNode);
            m_pCharacters[k]->PlayAnimationById(Clip(k, 20, 25));
        } else {
            m_pCharacters[k]->PlayAnimationById(Clip(k, 30, 35));
        }
        m_pCharacters[k]->SetExpressionFrame(kFaceAward);
    }
}
