// A mission character dressed as a player: twelve item ids name the parts (head, face, upper
// and lower body, shoes, two carried items, face, hand, arm and foot accessories, an effect),
// whose models go under named nodes of the character's figure; then every body part gets a
// private copy of its mesh and of the shaders that carry the skin tone, the face and the
// colours. The item model groups are counted: each group loaded here is released once when the
// character goes. A part whose item, model, node or shader is missing is left out, and an id
// outside the item table stands for no item.

#include <cstdio>

#include "Common/OrvoRenderState.h"
#include "Common/OrvoStringUtil.h"
#include "Mesh/OrvoMesh.h"
#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoEntity.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureStage.h"
#include "data/SystemInfo.h"
#include "npc/MissionNpc.h"
#include "system/GameEffectNode.h"

namespace {

// The ids come from scripts and mission files: one outside the table names no record.
CItemInfo* ItemOf(uint32_t id) {
    if (SYSTEMINFO == nullptr || id == 0 || id >= uint32_t(kItemTableSize)) return nullptr;
    return SYSTEMINFO->GetItemInfo(int32_t(id));
}

OrvoString ModelOf(uint32_t id) {
    const CItemInfo* item = ItemOf(id);
    return item != nullptr ? item->Model : OrvoString();
}

bool LoadGroup(uint32_t id) {
    CItemInfo* item = ItemOf(id);
    return item != nullptr && item->LoadModelGroup();
}

OrvoString Formatted(const char* format, const OrvoString& text) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, text.c_str());
    return OrvoString(buffer);
}

// A copy of the item's model tree; null when the model is not there.
OrvoHierarchy* ModelCopy(uint32_t id) {
    const CItemInfo* item = ItemOf(id);
    OrvoModelManager* models = OrvoModelManager::GetSingletonPtr();
    if (item == nullptr || item->Model.IsEmpty() || models == nullptr) return nullptr;
    OrvoModelPtr model(models->Get(item->Model, OrvoString()));
    if (model.IsNull()) return nullptr;
    model->Load(0xFFFFFFFFu);
    return model->GetRoot() != nullptr ? model->GetRoot()->DuplicateHierarchies() : nullptr;
}

void Attach(OrvoHierarchy* node, OrvoHierarchy* part) {
    if (part == nullptr) return;
    if (node == nullptr) {
        delete part;
        return;
    }
    node->AddChild(part);
}

OrvoTextureStage* StageOf(const OrvoShaderPtr& shader) {
    if (shader.IsNull()) return nullptr;
    OrvoTechnique* technique = shader->GetBestTechnique();
    OrvoPass* pass = technique != nullptr ? technique->GetPass(0) : nullptr;
    return pass != nullptr ? pass->GetTextureStage(0) : nullptr;
}

// The texture goes on the clone's first stage and the clone leaves the manager: it stays with
// the mesh that uses it, and the next character's clones can take the same names.
void SetAndRelease(const OrvoShaderPtr& shader, const OrvoString& texture, bool animated) {
    OrvoTextureStage* stage = StageOf(shader);
    if (stage == nullptr) return;
    if (animated)
        stage->SetAnimTextures(texture, 10, 0.0f, OrvoTexture::TYPE_2D, -1);
    else
        stage->SetTexture(texture, OrvoTexture::TYPE_2D, -1);
    if (OrvoShaderManager* shaders = OrvoShaderManager::GetSingletonPtr()) {
        OrvoResourcePtr held = shaders->Get(shader->GetName(), OrvoString());
        if (!held.IsNull()) shaders->Remove(held);
    }
}

OrvoMeshPtr MeshCopy(OrvoHierarchy& root, const OrvoString& name) {
    OrvoEntity* entity = OrvoEntity::DynamicCast(root.GetSubHierarchy(name));
    if (entity == nullptr || entity->GetMesh().IsNull()) return OrvoMeshPtr();
    return entity->CloneMesh(OrvoString(), false);
}

OrvoShaderPtr Clone(const OrvoMeshPtr& mesh, const OrvoString& shader, const char* as) {
    if (mesh.IsNull()) return OrvoShaderPtr();
    return mesh->CloneShader(shader, OrvoString(as), false, OrvoString());
}

OrvoString ColourOf(uint32_t id) {
    const CItemInfo* item = ItemOf(id);
    return item != nullptr ? CMissionNpc::ItemTexture(item->Model, item->TextureOffset) : OrvoString();
}

}  // namespace

const char* CMissionNpc::SkinTexture(const OrvoString& faceModel) {
    static const char* const kTones[4] = {"bodyW.dds", "bodyY.dds", "bodyB.dds", "bodyD.dds"};
    const int n = faceModel.Length();
    const char last = n > 0 ? faceModel.c_str()[n - 1] : '0';
    return last >= '0' && last <= '3' ? kTones[last - '0'] : kTones[0];
}

OrvoString CMissionNpc::ItemTexture(const OrvoString& model, int32_t textureOffset) {
    char name[32];
    std::snprintf(name, sizeof name, "%05d", int(OrvoStringConverter::ToInt(model) + textureOffset));
    return OrvoString(name);
}

void CMissionNpc::SetAvatar(const OrvoWString& text) {
    m_bPlayerSkeleton = true;
    const OrvoWStringVector parts = OrvoStringUtil::Split(text, OrvoWString(u" "));
    for (size_t i = 0; i < size_t(kMissionAvatarSlots); ++i)
        m_AvatarItems[i] = i < parts.size() ? uint32_t(OrvoStringConverter::ToInt(parts[i].ToString())) : 0u;
    const uint32_t* slot = m_AvatarItems;
    auto node = [this](const char* name) { return GetSubHierarchy(OrvoString(name)); };
    auto pair = [&](uint32_t id) {
        OrvoHierarchy* copy = ModelCopy(id);
        if (copy == nullptr) return;
        OrvoHierarchy* left = copy->GetChild(0u);
        OrvoHierarchy* right = copy->GetChild(1u);
        if (left != nullptr) Attach(node("shoesL"), left->DuplicateHierarchies());
        if (right != nullptr) Attach(node("shoesR"), right->DuplicateHierarchies());
        delete copy;
    };
    if (LoadGroup(slot[2])) Attach(node("top"), ModelCopy(slot[2]));
    if (slot[3] != slot[2] && LoadGroup(slot[3])) Attach(node("top"), ModelCopy(slot[3]));
    if (slot[0] != slot[2] && LoadGroup(slot[0])) Attach(node("head"), ModelCopy(slot[0]));
    if (slot[4] != slot[3] && LoadGroup(slot[4])) pair(slot[4]);
    if (slot[5] != slot[2] && slot[5] != 0) {
        LoadGroup(slot[5]);
        Attach(node("item"), ModelCopy(slot[5]));
    }
    if (slot[6] != 0) {
        LoadGroup(slot[6]);
        OrvoHierarchy* copy = ModelCopy(slot[6]);
        if (OrvoRenderable* renderable = OrvoRenderable::DynamicCast(copy))
            renderable->SetRenderState(ORVORENDERSTATE_TOON, 0);
        Attach(node("head"), copy);
    }
    if (slot[7] != 0) {
        LoadGroup(slot[7]);
        if (const CItemInfo* item = ItemOf(slot[7]))
            Attach(node("item"),
                   new CGameEffectNode(OrvoStringConverter::ToString(int32_t(slot[7]) + item->TextureOffset),
                                       false));
    }
    static const struct {
        int m_Slot;
        const char* m_pNode;
    } kSingles[] = {{8, "shouzhiR7"}, {9, "shangbiL"}};
    for (const auto& single : kSingles) {
        if (slot[single.m_Slot] == 0) continue;
        LoadGroup(slot[single.m_Slot]);
        Attach(node(single.m_pNode), ModelCopy(slot[single.m_Slot]));
    }
    if (slot[10] != 0) {
        LoadGroup(slot[10]);
        pair(slot[10]);
    }
    if (slot[11] != 0) {
        LoadGroup(slot[11]);
        Attach(node("item"), ModelCopy(slot[11]));
    }
    LoadGroup(slot[1]);
    AssembleSkins();
}

void CMissionNpc::AssembleSkins() {
    const uint32_t* slot = m_AvatarItems;
    const OrvoString head = ModelOf(slot[0]), face = ModelOf(slot[1]), upper = ModelOf(slot[2]),
                     lower = ModelOf(slot[3]), shoes = ModelOf(slot[4]);
    const OrvoMeshPtr headMesh = MeshCopy(*this, head);
    const OrvoShaderPtr skinHead = Clone(headMesh, Formatted("%s/body", head), "skinHead");
    const OrvoShaderPtr skinHair = Clone(headMesh, Formatted("%s/hair", head), "skinHair");
    const OrvoShaderPtr newFace = Clone(headMesh, Formatted("%s/face", head), "newFace");
    const OrvoMeshPtr upperMesh = MeshCopy(*this, upper);
    const OrvoShaderPtr skinUpper = Clone(upperMesh, Formatted("%s/body", upper), "skinUpper");
    const OrvoShaderPtr skinCloth = Clone(upperMesh, Formatted("%s/upper", upper), "skinCloth");
    const OrvoMeshPtr lowerMesh = MeshCopy(*this, lower);
    const OrvoShaderPtr skinLower = Clone(lowerMesh, Formatted("%s/body", lower), "skinLower");
    const OrvoShaderPtr skinTrousers = Clone(lowerMesh, Formatted("%s/lower", lower), "skinTrousers");
    const OrvoString leftShoe = Formatted("%sL", shoes), rightShoe = Formatted("%sR", shoes);
    const OrvoShaderPtr shoesL = Clone(MeshCopy(*this, leftShoe), leftShoe + "/shoes", "skinShoesL");
    const OrvoShaderPtr shoesR = Clone(MeshCopy(*this, rightShoe), rightShoe + "/shoes", "skinShoesR");
    const OrvoString tone(SkinTexture(face));
    for (const OrvoShaderPtr* skin : {&skinHead, &skinUpper, &skinLower}) SetAndRelease(*skin, tone, false);
    SetAndRelease(newFace, Formatted("%s.dds", face), true);
    SetAndRelease(skinHair, ColourOf(slot[0]), false);
    SetAndRelease(skinCloth, ColourOf(slot[2]), false);
    SetAndRelease(skinTrousers, ColourOf(slot[3]), false);
    SetAndRelease(shoesL, ColourOf(slot[4]), false);
    SetAndRelease(shoesR, ColourOf(slot[4]), false);
    static const struct {
        int m_Slot;
        const char* m_pShader;
        const char* m_pClone;
    } kAccessories[] = {
        {6, "/ACC_FACE", "skinAccFace"}, {8, "/ACC_HAND", "skinAccHand"}, {9, "/ACC_ARM", "skinAccArm"}};
    for (const auto& accessory : kAccessories) {
        const OrvoString model = ModelOf(slot[accessory.m_Slot]);
        if (ItemOf(slot[accessory.m_Slot]) == nullptr) continue;
        SetAndRelease(Clone(MeshCopy(*this, model), model + accessory.m_pShader, accessory.m_pClone),
                      ColourOf(slot[accessory.m_Slot]), false);
    }
    if (ItemOf(slot[10]) == nullptr) return;
    for (const char* side : {"L", "R"}) {
        const OrvoString footNode = ModelOf(slot[10]) + side;
        SetAndRelease(Clone(MeshCopy(*this, footNode), footNode + "/ACC_FOOT",
                            side[0] == 'L' ? "skinAccFootL" : "skinAccFootR"),
                      ColourOf(slot[10]), false);
    }
}

void CMissionNpc::ReleaseAvatar() {
    const uint32_t* slot = m_AvatarItems;
    auto release = [](uint32_t id) {
        if (CItemInfo* item = ItemOf(id)) item->UnloadModelGroup();
    };
    if (slot[3] != slot[2]) release(slot[3]);
    if (slot[0] != slot[2]) release(slot[0]);
    if (slot[5] != slot[2] && slot[5] != 0) release(slot[5]);
    if (slot[4] != slot[3]) release(slot[4]);
    for (int i : {2, 1, 6, 7, 8, 9, 10, 11})
        if (slot[i] != 0) release(slot[i]);
}
