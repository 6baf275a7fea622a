// The player's look: the item models of the worn parts on the bones of the figure, the skin
// (private copies of the meshes and shaders of hair, face, body and feet, with the character's
// skin tone and the items' textures), the face animator and the small head portrait of the
// match overlay. Item model groups are counted: every group SetAvatar loads is released once
// when the player goes. A part whose item, model, node or material is missing is left out.

#include "Common/OrvoRenderState.h"
#include "Common/OrvoStringUtil.h"
#include "Math/OrvoMath.h"
#include "Object/OrvoEntity.h"
#include "actor/AvatarParts.h"
#include "actor/FaceAnimator.h"
#include "actor/Player.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "system/GameEffectNode.h"

namespace {}  // namespace

const char* CPlayer::SkinTexture(const OrvoString& faceModel) {
    return avatar::SkinTexture(faceModel);
}

OrvoString CPlayer::ItemTexture(const OrvoString& model, int32_t textureOffset) {
    return avatar::ItemTexture(model, textureOffset);
}

void CPlayer::SetAvatar(const int32_t items[kEquipSlots]) {
    // The ids are kept because ReleaseAvatar works out from them which groups to give back;
    // changing them in between upsets the counts. A null list empties every slot.
    for (int i = 0; i < kEquipSlots; ++i) m_EquipItems[i] = items != nullptr ? items[i] : 0;
    const int32_t* slot = m_EquipItems;
    auto bone = [this](const char* name) { return GetSubHierarchy(OrvoString(name)); };
    auto shoes = [&](int32_t id) {
        // A shoe model holds the left shoe as its first child and the right one as its second, and
        // they go to different bones. The holder is deleted last, which relies on Attach having
        // taken the shoes out of it.
        OrvoHierarchy* copy = avatar::ModelCopy(id);
        if (copy == nullptr) return;
        OrvoHierarchy* left = copy->GetChild(0u);
        OrvoHierarchy* right = copy->GetChild(1u);
        if (left != nullptr) avatar::Attach(bone("shoesL"), left);
        if (right != nullptr) avatar::Attach(bone("shoesR"), right);
        delete copy;
    };
    if (avatar::LoadGroup(slot[2])) avatar::Attach(bone("top"), avatar::ModelCopy(slot[2]));
    // One item can fill several slots, such as a suit as both upper and lower part. If slots 2 and
    // 3 hold the same id, it is loaded and hung on once. ReleaseAvatar makes the same comparisons,
    // so change them together.
    if (slot[3] != slot[2] && avatar::LoadGroup(slot[3]))
        avatar::Attach(bone("top"), avatar::ModelCopy(slot[3]));
    if (slot[0] != slot[2] && avatar::LoadGroup(slot[0]))
        avatar::Attach(bone("head"), avatar::ModelCopy(slot[0]));
    // Compared with the lower part, not the upper: shoes that belong to slot 3's item are not
    // loaded a second time.
    if (slot[4] != slot[3] && avatar::LoadGroup(slot[4])) shoes(slot[4]);
    if (slot[5] != slot[2] && slot[5] != 0) {
        avatar::LoadGroup(slot[5]);
        avatar::Attach(bone("item"), avatar::ModelCopy(slot[5]));
    }
    if (slot[6] != 0 && avatar::LoadGroup(slot[6])) {
        OrvoHierarchy* copy = avatar::ModelCopy(slot[6]);
        // This part is drawn without toon shading, so the state is changed on the copy before it
        // is attached.
        if (OrvoRenderable* renderable = OrvoRenderable::DynamicCast(copy))
            renderable->SetRenderState(ORVORENDERSTATE_TOON, 0);
        avatar::Attach(bone("head"), copy);
    }
    if (slot[7] != 0 && avatar::LoadGroup(slot[7])) {
        const CItemInfo* item = avatar::Item(slot[7]);
        // Slot 7 hangs up an effect instead of a model. Its name is a number: an index of 700 with
        // a texture offset of 3 gives "703".
        avatar::Attach(
            bone("item"),
            new CGameEffectNode(OrvoStringConverter::ToString(item->Index + item->TextureOffset), false));
    }
    if (slot[8] != 0 && avatar::LoadGroup(slot[8]))
        avatar::Attach(bone("shouzhiR7"), avatar::ModelCopy(slot[8]));
    if (slot[9] != 0 && avatar::LoadGroup(slot[9]))
        avatar::Attach(bone("shangbiL"), avatar::ModelCopy(slot[9]));
    if (slot[10] != 0 && avatar::LoadGroup(slot[10])) shoes(slot[10]);
    if (slot[11] != 0 && avatar::LoadGroup(slot[11]))
        avatar::Attach(bone("item"), avatar::ModelCopy(slot[11]));
    // Nothing is attached for slot 1. Its model name picks the skin tone and the face texture
    // below, and its group is still counted for release.
    avatar::LoadGroup(slot[1]);

    // The skin.
    const OrvoString m[11] = {avatar::Model(slot[0]), avatar::Model(slot[1]), avatar::Model(slot[2]),
                              avatar::Model(slot[3]), avatar::Model(slot[4]), OrvoString(),
                              avatar::Model(slot[6]), OrvoString(),           avatar::Model(slot[8]),
                              avatar::Model(slot[9]), avatar::Model(slot[10])};
    // One tone, chosen by the face model, is later put on head, upper body, lower body and both
    // feet, so bare skin matches across separately worn items.
    const OrvoString tone(SkinTexture(m[1]));
    const OrvoMeshPtr head = avatar::MeshCopy(*this, m[0]);
    // Materials are found by path, the model's name and then the part: a model "abc" is asked for
    // "abc/body", "abc/hair" and "abc/face".
    const OrvoShaderPtr skinHead = avatar::CloneShader(head, avatar::Formatted("%s/body", m[0]), "skinHead");
    const OrvoShaderPtr skinHair = avatar::CloneShader(head, avatar::Formatted("%s/hair", m[0]), "skinHair");
    const OrvoShaderPtr newFace = avatar::CloneShader(head, avatar::Formatted("%s/face", m[0]), "newFace");
    m_pFaceAnimator.reset();  // the old animator goes before the new one is made
    // The animator works on the cloned face shader, so it can only be made after newFace.
    m_pFaceAnimator = std::make_unique<CFaceAnimator>(this, newFace);
    const OrvoMeshPtr upper = avatar::MeshCopy(*this, m[2]);
    const OrvoShaderPtr skinUpper =
        avatar::CloneShader(upper, avatar::Formatted("%s/body", m[2]), "skinUpper");
    const OrvoShaderPtr skinCloth =
        avatar::CloneShader(upper, avatar::Formatted("%s/upper", m[2]), "skinCloth");
    const OrvoMeshPtr lower = avatar::MeshCopy(*this, m[3]);
    const OrvoShaderPtr skinLower =
        avatar::CloneShader(lower, avatar::Formatted("%s/body", m[3]), "skinLower");
    const OrvoShaderPtr skinTrousers =
        avatar::CloneShader(lower, avatar::Formatted("%s/lower", m[3]), "skinTrousers");
    // The two shoes are separate meshes, named after the model with L or R added, and each gets
    // its own shoe and foot shaders.
    const OrvoString leftShoe = avatar::Formatted("%sL", m[4]), rightShoe = avatar::Formatted("%sR", m[4]);
    const OrvoMeshPtr left = avatar::MeshCopy(*this, leftShoe);
    const OrvoShaderPtr shoesL = avatar::CloneShader(left, leftShoe + "/shoes", "skinShoesL");
    const OrvoShaderPtr footL = avatar::CloneShader(left, leftShoe + "/body", "skinFootL");
    const OrvoMeshPtr right = avatar::MeshCopy(*this, rightShoe);
    const OrvoShaderPtr shoesR = avatar::CloneShader(right, rightShoe + "/shoes", "skinShoesR");
    const OrvoShaderPtr footR = avatar::CloneShader(right, rightShoe + "/body", "skinFootR");
    for (const OrvoShaderPtr* skin : {&skinHead, &skinUpper, &skinLower, &footL, &footR})
        avatar::SetTexture(*skin, tone, false);
    // The face is the one texture named after slot 1's model itself; hair and clothes take the
    // colour of the item in their own slot.
    avatar::SetTexture(newFace, avatar::Formatted("%s.dds", m[1]), true);
    avatar::SetTexture(skinHair, avatar::ItemColour(slot[0]), false);
    avatar::SetTexture(skinCloth, avatar::ItemColour(slot[2]), false);
    avatar::SetTexture(skinTrousers, avatar::ItemColour(slot[3]), false);
    avatar::SetTexture(shoesL, avatar::ItemColour(slot[4]), false);
    avatar::SetTexture(shoesR, avatar::ItemColour(slot[4]), false);
    // An empty accessory slot is skipped, while the basic parts above are always tried.
    if (slot[6] != 0) {
        const OrvoMeshPtr face = avatar::MeshCopy(*this, m[6]);
        // Both face materials come from the same mesh copy and receive the same colour.
        avatar::SetTexture(avatar::CloneShader(face, m[6] + "/ACC_FACE", "skinAccFace"),
                           avatar::ItemColour(slot[6]), false);
        avatar::SetTexture(avatar::CloneShader(face, m[6] + "/ACC_FACE_B", "skinAccFace_B"),
                           avatar::ItemColour(slot[6]), false);
    }
    if (slot[8] != 0)
        avatar::SetTexture(
            avatar::CloneShader(avatar::MeshCopy(*this, m[8]), m[8] + "/ACC_HAND", "skinAccHand"),
            avatar::ItemColour(slot[8]), false);
    if (slot[9] != 0)
        avatar::SetTexture(
            avatar::CloneShader(avatar::MeshCopy(*this, m[9]), m[9] + "/ACC_ARM", "skinAccArm"),
            avatar::ItemColour(slot[9]), false);
    if (slot[10] != 0) {
        // Each side is a mesh of its own, with L or R ending its name, so both the mesh and the
        // shader are copied twice.
        for (const char* suffix : {"L", "R"}) {
            const OrvoString node = m[10] + suffix;
            avatar::SetTexture(avatar::CloneShader(avatar::MeshCopy(*this, node), node + "/ACC_FOOT",
                                                   suffix[0] == 'L' ? "skinAccFootL" : "skinAccFootR"),
                               avatar::ItemColour(slot[10]), false);
        }
    }

    // The head portrait of the overlay.
    OrvoHierarchy* headBone = bone("head");
    // Taken after the parts are attached and the skin is set, so the portrait is copied from the
    // dressed head.
    OrvoHierarchy* face = headBone != nullptr ? headBone->GetChild(0u) : nullptr;
    OrvoNode* portrait = face != nullptr ? OrvoNode::DynamicCast(face->DuplicateHierarchies()) : nullptr;
    // Without a head to copy, a portrait from an earlier call stays in place.
    if (portrait == nullptr) return;
    OrvoNode* old = m_Marks.m_pIndicator;
    // The new portrait is stored before the old one is deleted, so the member does not point at a
    // deleted node in between.
    m_Marks.m_pIndicator = portrait;
    delete old;
    const float width = SETTINGS != nullptr ? float(SETTINGS->GetScreenWidth()) : 800.0f;
    const float height = SETTINGS != nullptr ? float(SETTINGS->GetScreenHeight()) : 600.0f;
    portrait->Identity();
    portrait->Scale(111.0f, 111.0f, 111.0f);
    portrait->RotateX(-OrvoMath::PI / 2.0f);
    // The place follows the screen size, near the right edge: at 800 x 600 it is 710, -560 and
    // -100.
    portrait->WTranslate(width - 90.0f, 40.0f - height, -100.0f);
    portrait->SetRenderPriority(210);
    portrait->SetRenderState(ORVORENDERSTATE_TOON, 1);
    portrait->SetRenderState(ORVORENDERSTATE_OUTLINEWIDTH, 0x3CF5C28Fu);
}

// Mirrors the loads of SetAvatar, which releases nothing itself, so this has to run while
// m_EquipItems still holds the ids that were loaded.
void CPlayer::ReleaseAvatar() {
    const int32_t* slot = m_EquipItems;
    // A group shared between two slots was loaded for one of them only, so it is given back once:
    // with slots 2 and 3 both 41, this line skips it and the loop below releases it through slot
    // 2.
    if (slot[3] != slot[2]) avatar::ReleaseGroup(slot[3]);
    if (slot[0] != slot[2]) avatar::ReleaseGroup(slot[0]);
    if (slot[5] != slot[2]) avatar::ReleaseGroup(slot[5]);
    if (slot[4] != slot[3]) avatar::ReleaseGroup(slot[4]);
    // These slots are not compared with one another, here or when loading, so two of them with the
    // same id count as two loads and two releases. Empty slots are passed over.
    for (int i : {2, 1, 6, 7, 8, 9, 10, 11})
        if (slot[i] != 0) avatar::ReleaseGroup(slot[i]);
}
