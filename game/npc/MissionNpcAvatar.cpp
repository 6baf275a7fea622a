// A mission character dressed as a player: twelve item ids name the parts (head, face, upper
// and lower body, shoes, two carried items, face, hand, arm and foot accessories, an effect),
// whose models go under named nodes of the character's figure; then every body part gets a
// private copy of its mesh and of the shaders that carry the skin tone, the face and the
// colours. The item model groups are counted: each group loaded here is released once when the
// character goes. A part whose item, model, node or shader is missing is left out, and an id
// outside the item table stands for no item.

#include <memory>

#include "Common/OrvoRenderState.h"
#include "Common/OrvoStringUtil.h"
#include "Object/OrvoEntity.h"
#include "actor/AvatarParts.h"
#include "data/SystemInfo.h"
#include "npc/MissionNpc.h"
#include "system/GameEffectNode.h"

// Turns a list of item ids into a dressed figure and undoes the loading when the character goes.
// SetAvatar stores the ids, loads the item groups and hangs copies of the models on the figure's
// nodes. AssembleSkins runs last, since it looks up the attached meshes by model name to recolour
// them. ReleaseAvatar works from the same stored ids, so they must stay unchanged between loading
// and release, and its conditions must mirror those of SetAvatar.
const char* CMissionNpc::SkinTexture(const OrvoString& faceModel) {
    return avatar::SkinTexture(faceModel);
}

OrvoString CMissionNpc::ItemTexture(const OrvoString& model, int32_t textureOffset) {
    return avatar::ItemTexture(model, textureOffset);
}

void CMissionNpc::SetAvatar(const OrvoWString& text) {
    // From here on the actions choose the player clips and the player's way of holding the ball.
    m_bPlayerSkeleton = true;
    const OrvoWStringVector parts = OrvoStringUtil::Split(text, OrvoWString(u" "));
    // The text "101 102" fills slots 0 and 1 and sets the other ten to 0; ids after the twelfth
    // are ignored.
    for (size_t i = 0; i < size_t(kMissionAvatarSlots); ++i)
        m_AvatarItems[i] = i < parts.size() ? uint32_t(OrvoStringConverter::ToInt(parts[i].ToString())) : 0u;
    const uint32_t* slot = m_AvatarItems;
    auto node = [this](const char* name) { return GetSubHierarchy(OrvoString(name)); };
    // Shoes and foot accessories are one model with the left part as first child and the right
    // part as second. The children are duplicated because the copy they belong to is destroyed
    // when the lambda returns.
    auto pair = [&](uint32_t id) {
        const std::unique_ptr<OrvoHierarchy> copy(avatar::ModelCopy(id));
        if (copy == nullptr) return;
        OrvoHierarchy* left = copy->GetChild(0u);
        OrvoHierarchy* right = copy->GetChild(1u);
        if (left != nullptr) avatar::Attach(node("shoesL"), left->DuplicateHierarchies());
        if (right != nullptr) avatar::Attach(node("shoesR"), right->DuplicateHierarchies());
    };
    // The upper body comes first because the lower body, head and first carried item are compared
    // with it. An id repeated in those slots is one item covering several parts: with 500 in slots
    // 2 and 3, the group is loaded and its model attached only once.
    if (avatar::LoadGroup(slot[2])) avatar::Attach(node("top"), avatar::ModelCopy(slot[2]));
    if (slot[3] != slot[2] && avatar::LoadGroup(slot[3]))
        avatar::Attach(node("top"), avatar::ModelCopy(slot[3]));
    if (slot[0] != slot[2] && avatar::LoadGroup(slot[0]))
        avatar::Attach(node("head"), avatar::ModelCopy(slot[0]));
    // Shoes are compared with the lower body instead, so an item that covers both is not attached
    // a second time.
    if (slot[4] != slot[3] && avatar::LoadGroup(slot[4])) pair(slot[4]);
    if (slot[5] != slot[2] && slot[5] != 0) {
        avatar::LoadGroup(slot[5]);
        avatar::Attach(node("item"), avatar::ModelCopy(slot[5]));
    }
    if (slot[6] != 0) {
        avatar::LoadGroup(slot[6]);
        OrvoHierarchy* copy = avatar::ModelCopy(slot[6]);
        // Toon rendering is switched off on this copy before it joins the figure, and only when
        // the root of the model is itself renderable.
        if (OrvoRenderable* renderable = OrvoRenderable::DynamicCast(copy))
            renderable->SetRenderState(ORVORENDERSTATE_TOON, 0);
        avatar::Attach(node("head"), copy);
    }
    // This slot shows an effect instead of a model. The effect is named by the id plus the item's
    // texture offset: id 5000 with offset 3 gives "5003". The group is loaded even when the item
    // is missing, matching the release by id.
    if (slot[7] != 0) {
        avatar::LoadGroup(slot[7]);
        if (const CItemInfo* item = avatar::Item(slot[7]))
            avatar::Attach(node("item"),
                           new CGameEffectNode(
                               OrvoStringConverter::ToString(int32_t(slot[7]) + item->TextureOffset), false));
    }
    static const struct {
        int m_Slot;
        const char* m_pNode;
    } kSingles[] = {{8, "shouzhiR7"}, {9, "shangbiL"}};
    for (const auto& single : kSingles) {
        if (slot[single.m_Slot] == 0) continue;
        avatar::LoadGroup(slot[single.m_Slot]);
        avatar::Attach(node(single.m_pNode), avatar::ModelCopy(slot[single.m_Slot]));
    }
    // Foot accessories go through the same helper as the shoes, so they hang under the two shoe
    // nodes beside them.
    if (slot[10] != 0) {
        avatar::LoadGroup(slot[10]);
        pair(slot[10]);
    }
    if (slot[11] != 0) {
        avatar::LoadGroup(slot[11]);
        avatar::Attach(node("item"), avatar::ModelCopy(slot[11]));
    }
    // The face has no model to attach: AssembleSkins puts its texture on the head's face shader.
    avatar::LoadGroup(slot[1]);
    AssembleSkins();
}

// Each part goes through the same order: copy the mesh, clone a shader on that copy, then set the
// texture on the clone. Setting it on a shared shader would recolour every figure that uses the
// same item. Shader names start with the model name, so head model "00123" yields "00123/body",
// "00123/hair" and "00123/face".
void CMissionNpc::AssembleSkins() {
    const uint32_t* slot = m_AvatarItems;
    const OrvoString head = avatar::Model(slot[0]), face = avatar::Model(slot[1]),
                     upper = avatar::Model(slot[2]), lower = avatar::Model(slot[3]),
                     shoes = avatar::Model(slot[4]);
    const OrvoMeshPtr headMesh = avatar::MeshCopy(*this, head);
    const OrvoShaderPtr skinHead =
        avatar::CloneShader(headMesh, avatar::Formatted("%s/body", head), "skinHead");
    const OrvoShaderPtr skinHair =
        avatar::CloneShader(headMesh, avatar::Formatted("%s/hair", head), "skinHair");
    const OrvoShaderPtr newFace =
        avatar::CloneShader(headMesh, avatar::Formatted("%s/face", head), "newFace");
    const OrvoMeshPtr upperMesh = avatar::MeshCopy(*this, upper);
    const OrvoShaderPtr skinUpper =
        avatar::CloneShader(upperMesh, avatar::Formatted("%s/body", upper), "skinUpper");
    const OrvoShaderPtr skinCloth =
        avatar::CloneShader(upperMesh, avatar::Formatted("%s/upper", upper), "skinCloth");
    const OrvoMeshPtr lowerMesh = avatar::MeshCopy(*this, lower);
    const OrvoShaderPtr skinLower =
        avatar::CloneShader(lowerMesh, avatar::Formatted("%s/body", lower), "skinLower");
    const OrvoShaderPtr skinTrousers =
        avatar::CloneShader(lowerMesh, avatar::Formatted("%s/lower", lower), "skinTrousers");
    // One shoe item has two meshes, told apart by an L or R after the model name, and both later
    // take the same colour.
    const OrvoString leftShoe = avatar::Formatted("%sL", shoes), rightShoe = avatar::Formatted("%sR", shoes);
    const OrvoShaderPtr shoesL =
        avatar::CloneShader(avatar::MeshCopy(*this, leftShoe), leftShoe + "/shoes", "skinShoesL");
    const OrvoShaderPtr shoesR =
        avatar::CloneShader(avatar::MeshCopy(*this, rightShoe), rightShoe + "/shoes", "skinShoesR");
    // The face decides the skin tone for head, upper and lower body alike, so that bare skin
    // matches across the parts.
    const OrvoString tone(SkinTexture(face));
    for (const OrvoShaderPtr* skin : {&skinHead, &skinUpper, &skinLower})
        avatar::SetTexture(*skin, tone, false);
    avatar::SetTexture(newFace, avatar::Formatted("%s.dds", face), true);
    avatar::SetTexture(skinHair, avatar::ItemColour(slot[0]), false);
    avatar::SetTexture(skinCloth, avatar::ItemColour(slot[2]), false);
    avatar::SetTexture(skinTrousers, avatar::ItemColour(slot[3]), false);
    avatar::SetTexture(shoesL, avatar::ItemColour(slot[4]), false);
    avatar::SetTexture(shoesR, avatar::ItemColour(slot[4]), false);
    static const struct {
        int m_Slot;
        const char* m_pShader;
        const char* m_pClone;
    } kAccessories[] = {
        {6, "/ACC_FACE", "skinAccFace"}, {8, "/ACC_HAND", "skinAccHand"}, {9, "/ACC_ARM", "skinAccArm"}};
    for (const auto& accessory : kAccessories) {
        const OrvoString model = avatar::Model(slot[accessory.m_Slot]);
        // An empty slot or unknown id ends here, before any mesh is copied.
        if (avatar::Item(slot[accessory.m_Slot]) == nullptr) continue;
        avatar::SetTexture(avatar::CloneShader(avatar::MeshCopy(*this, model), model + accessory.m_pShader,
                                               accessory.m_pClone),
                           avatar::ItemColour(slot[accessory.m_Slot]), false);
    }
    // Returns from the whole method, so steps that do not depend on the foot accessory have to
    // stand above this line.
    if (avatar::Item(slot[10]) == nullptr) return;
    for (const char* side : {"L", "R"}) {
        const OrvoString footNode = avatar::Model(slot[10]) + side;
        avatar::SetTexture(avatar::CloneShader(avatar::MeshCopy(*this, footNode), footNode + "/ACC_FOOT",
                                               side[0] == 'L' ? "skinAccFootL" : "skinAccFootR"),
                           avatar::ItemColour(slot[10]), false);
    }
}

// Repeats the comparisons of SetAvatar so that a group loaded once for several slots is released
// once. With 500 in slots 2 and 3, the first test skips slot 3 and the loop releases slot 2. A
// change to a loading condition needs the same change here.
void CMissionNpc::ReleaseAvatar() {
    const uint32_t* slot = m_AvatarItems;
    if (slot[3] != slot[2]) avatar::ReleaseGroup(slot[3]);
    if (slot[0] != slot[2]) avatar::ReleaseGroup(slot[0]);
    if (slot[5] != slot[2] && slot[5] != 0) avatar::ReleaseGroup(slot[5]);
    if (slot[4] != slot[3]) avatar::ReleaseGroup(slot[4]);
    for (int i : {2, 1, 6, 7, 8, 9, 10, 11})
        if (slot[i] != 0) avatar::ReleaseGroup(slot[i]);
}
