// The player's look: the item models of the worn parts on the bones of the figure, the skin
// (private copies of the meshes and shaders of hair, face, body and feet, with the character's
// skin tone and the items' textures), the face animator and the small head portrait of the
// match overlay. Item model groups are counted: every group SetAvatar loads is released once
// when the player goes. A part whose item, model, node or material is missing is left out.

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
#include "actor/FaceAnimator.h"
#include "actor/Player.h"
#include "data/GameSettings.h"
#include "data/SystemInfo.h"
#include "system/GameEffectNode.h"

namespace {

constexpr float kPi = 3.14159265358979f;

CItemInfo* ItemOf(int32_t id) {
    return SYSTEMINFO != nullptr && id > 0 && id < kItemTableSize ? SYSTEMINFO->GetItemInfo(id) : nullptr;
}

OrvoString ModelOf(int32_t id) {
    const CItemInfo* item = ItemOf(id);
    return item != nullptr ? item->Model : OrvoString();
}

OrvoString Formatted(const char* format, const OrvoString& text) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, text.c_str());
    return OrvoString(buffer);
}

// A copy of the item's model tree; null when the model is not there.
OrvoHierarchy* ModelCopy(const CItemInfo& item) {
    OrvoModelManager* models = OrvoModelManager::GetSingletonPtr();
    if (models == nullptr) return nullptr;
    OrvoModelPtr model(models->Get(item.Model, OrvoString()));
    if (model.IsNull()) return nullptr;
    model->Load(0xFFFFFFFFu);
    return model->GetRoot() != nullptr ? model->GetRoot()->DuplicateHierarchies() : nullptr;
}

void Attach(OrvoHierarchy* bone, OrvoHierarchy* node) {
    if (node == nullptr) return;
    if (bone == nullptr) {
        delete node;
        return;
    }
    bone->AddChild(node);
}

OrvoTextureStage* StageOf(const OrvoShaderPtr& shader) {
    if (shader.IsNull()) return nullptr;
    OrvoTechnique* technique = shader->GetBestTechnique();
    OrvoPass* pass = technique != nullptr ? technique->GetPass(0) : nullptr;
    return pass != nullptr ? pass->GetTextureStage(0) : nullptr;
}

// The texture goes on the shader's first stage and the shader leaves the manager, so that the
// next player's copies can take the same names.
void Texture(const OrvoShaderPtr& shader, const OrvoString& texture, bool animated) {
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

// The private mesh of a node of the figure.
OrvoMeshPtr CloneMeshOf(OrvoHierarchy* root, const OrvoString& name) {
    OrvoEntity* entity = OrvoEntity::DynamicCast(root->GetSubHierarchy(name));
    if (entity == nullptr || entity->GetMesh().IsNull()) return OrvoMeshPtr();
    return entity->CloneMesh(OrvoString(), false);
}

OrvoShaderPtr CloneShaderOf(const OrvoMeshPtr& mesh, const OrvoString& material, const char* shader) {
    if (mesh.IsNull()) return OrvoShaderPtr();
    return mesh->CloneShader(material, OrvoString(shader), false, OrvoString());
}

}  // namespace

const char* CPlayer::SkinTexture(const OrvoString& faceModel) {
    static const char* const kTones[4] = {"bodyW.dds", "bodyY.dds", "bodyB.dds", "bodyD.dds"};
    const int n = faceModel.Length();
    const char last = n > 0 ? faceModel.c_str()[n - 1] : '0';
    return last >= '0' && last <= '3' ? kTones[last - '0'] : kTones[0];
}

OrvoString CPlayer::ItemTexture(const OrvoString& model, int32_t textureOffset) {
    char name[32];
    std::snprintf(name, sizeof name, "%05d", int(OrvoStringConverter::ToInt(model) + textureOffset));
    return OrvoString(name);
}

void CPlayer::SetAvatar(const int32_t avatar[kEquipSlots]) {
    for (int i = 0; i < kEquipSlots; ++i) m_EquipItems[i] = avatar != nullptr ? avatar[i] : 0;
    const int32_t* slot = m_EquipItems;
    auto loads = [](int32_t id) {
        CItemInfo* item = ItemOf(id);
        return item != nullptr && item->LoadModelGroup();
    };
    auto bone = [this](const char* name) { return GetSubHierarchy(OrvoString(name)); };
    auto model = [](int32_t id) {
        const CItemInfo* item = ItemOf(id);
        return item != nullptr ? ModelCopy(*item) : nullptr;
    };
    auto shoes = [&](int32_t id) {
        OrvoHierarchy* copy = model(id);
        if (copy == nullptr) return;
        OrvoHierarchy* left = copy->GetChild(0u);
        OrvoHierarchy* right = copy->GetChild(1u);
        if (left != nullptr) Attach(bone("shoesL"), left);
        if (right != nullptr) Attach(bone("shoesR"), right);
        delete copy;
    };
    if (loads(slot[2])) Attach(bone("top"), model(slot[2]));
    if (slot[3] != slot[2] && loads(slot[3])) Attach(bone("top"), model(slot[3]));
    if (slot[0] != slot[2] && loads(slot[0])) Attach(bone("head"), model(slot[0]));
    if (slot[4] != slot[3] && loads(slot[4])) shoes(slot[4]);
    if (slot[5] != slot[2] && slot[5] != 0) {
        loads(slot[5]);
        Attach(bone("item"), model(slot[5]));
    }
    if (slot[6] != 0 && loads(slot[6])) {
        OrvoHierarchy* copy = model(slot[6]);
        if (OrvoRenderable* renderable = OrvoRenderable::DynamicCast(copy))
            renderable->SetRenderState(ORVORENDERSTATE_TOON, 0);
        Attach(bone("head"), copy);
    }
    if (slot[7] != 0 && loads(slot[7])) {
        const CItemInfo* item = ItemOf(slot[7]);
        Attach(bone("item"),
               new CGameEffectNode(OrvoStringConverter::ToString(item->Index + item->TextureOffset), false));
    }
    if (slot[8] != 0 && loads(slot[8])) Attach(bone("shouzhiR7"), model(slot[8]));
    if (slot[9] != 0 && loads(slot[9])) Attach(bone("shangbiL"), model(slot[9]));
    if (slot[10] != 0 && loads(slot[10])) shoes(slot[10]);
    if (slot[11] != 0 && loads(slot[11])) Attach(bone("item"), model(slot[11]));
    loads(slot[1]);

    // The skin.
    const OrvoString m[11] = {ModelOf(slot[0]), ModelOf(slot[1]), ModelOf(slot[2]), ModelOf(slot[3]),
                              ModelOf(slot[4]), OrvoString(),     ModelOf(slot[6]), OrvoString(),
                              ModelOf(slot[8]), ModelOf(slot[9]), ModelOf(slot[10])};
    auto texture = [](int32_t id) {
        const CItemInfo* item = ItemOf(id);
        return item != nullptr ? ItemTexture(item->Model, item->TextureOffset) : OrvoString();
    };
    const OrvoString tone(SkinTexture(m[1]));
    const OrvoMeshPtr head = CloneMeshOf(this, m[0]);
    const OrvoShaderPtr skinHead = CloneShaderOf(head, Formatted("%s/body", m[0]), "skinHead");
    const OrvoShaderPtr skinHair = CloneShaderOf(head, Formatted("%s/hair", m[0]), "skinHair");
    const OrvoShaderPtr newFace = CloneShaderOf(head, Formatted("%s/face", m[0]), "newFace");
    delete m_pFaceAnimator;
    m_pFaceAnimator = new CFaceAnimator(this, newFace);
    const OrvoMeshPtr upper = CloneMeshOf(this, m[2]);
    const OrvoShaderPtr skinUpper = CloneShaderOf(upper, Formatted("%s/body", m[2]), "skinUpper");
    const OrvoShaderPtr skinCloth = CloneShaderOf(upper, Formatted("%s/upper", m[2]), "skinCloth");
    const OrvoMeshPtr lower = CloneMeshOf(this, m[3]);
    const OrvoShaderPtr skinLower = CloneShaderOf(lower, Formatted("%s/body", m[3]), "skinLower");
    const OrvoShaderPtr skinTrousers = CloneShaderOf(lower, Formatted("%s/lower", m[3]), "skinTrousers");
    const OrvoString leftShoe = Formatted("%sL", m[4]), rightShoe = Formatted("%sR", m[4]);
    const OrvoMeshPtr left = CloneMeshOf(this, leftShoe);
    const OrvoShaderPtr shoesL = CloneShaderOf(left, leftShoe + "/shoes", "skinShoesL");
    const OrvoShaderPtr footL = CloneShaderOf(left, leftShoe + "/body", "skinFootL");
    const OrvoMeshPtr right = CloneMeshOf(this, rightShoe);
    const OrvoShaderPtr shoesR = CloneShaderOf(right, rightShoe + "/shoes", "skinShoesR");
    const OrvoShaderPtr footR = CloneShaderOf(right, rightShoe + "/body", "skinFootR");
    for (const OrvoShaderPtr* skin : {&skinHead, &skinUpper, &skinLower, &footL, &footR})
        Texture(*skin, tone, false);
    Texture(newFace, Formatted("%s.dds", m[1]), true);
    Texture(skinHair, texture(slot[0]), false);
    Texture(skinCloth, texture(slot[2]), false);
    Texture(skinTrousers, texture(slot[3]), false);
    Texture(shoesL, texture(slot[4]), false);
    Texture(shoesR, texture(slot[4]), false);
    if (slot[6] != 0) {
        const OrvoMeshPtr face = CloneMeshOf(this, m[6]);
        Texture(CloneShaderOf(face, m[6] + "/ACC_FACE", "skinAccFace"), texture(slot[6]), false);
        Texture(CloneShaderOf(face, m[6] + "/ACC_FACE_B", "skinAccFace_B"), texture(slot[6]), false);
    }
    if (slot[8] != 0)
        Texture(CloneShaderOf(CloneMeshOf(this, m[8]), m[8] + "/ACC_HAND", "skinAccHand"), texture(slot[8]),
                false);
    if (slot[9] != 0)
        Texture(CloneShaderOf(CloneMeshOf(this, m[9]), m[9] + "/ACC_ARM", "skinAccArm"), texture(slot[9]),
                false);
    if (slot[10] != 0) {
        for (const char* suffix : {"L", "R"}) {
            const OrvoString node = m[10] + suffix;
            Texture(CloneShaderOf(CloneMeshOf(this, node), node + "/ACC_FOOT",
                                  suffix[0] == 'L' ? "skinAccFootL" : "skinAccFootR"),
                    texture(slot[10]), false);
        }
    }

    // The head portrait of the overlay.
    OrvoHierarchy* headBone = bone("head");
    OrvoHierarchy* face = headBone != nullptr ? headBone->GetChild(0u) : nullptr;
    OrvoNode* portrait = face != nullptr ? OrvoNode::DynamicCast(face->DuplicateHierarchies()) : nullptr;
    if (portrait == nullptr) return;
    OrvoNode* old = m_pIndicator;
    m_pIndicator = portrait;
    delete old;
    const float width = SETTINGS != nullptr ? float(SETTINGS->GetScreenWidth()) : 800.0f;
    const float height = SETTINGS != nullptr ? float(SETTINGS->GetScreenHeight()) : 600.0f;
    portrait->Identity();
    portrait->Scale(111.0f, 111.0f, 111.0f);
    portrait->RotateX(-kPi / 2.0f);
    portrait->WTranslate(width - 90.0f, 40.0f - height, -100.0f);
    portrait->SetRenderPriority(210);
    portrait->SetRenderState(ORVORENDERSTATE_TOON, 1);
    portrait->SetRenderState(ORVORENDERSTATE_OUTLINEWIDTH, 0x3CF5C28Fu);
}

void CPlayer::ReleaseAvatar() {
    const int32_t* slot = m_EquipItems;
    auto release = [](int32_t id) {
        if (CItemInfo* item = ItemOf(id)) item->UnloadModelGroup();
    };
    if (slot[3] != slot[2]) release(slot[3]);
    if (slot[0] != slot[2]) release(slot[0]);
    if (slot[5] != slot[2]) release(slot[5]);
    if (slot[4] != slot[3]) release(slot[4]);
    for (int i : {2, 1, 6, 7, 8, 9, 10, 11})
        if (slot[i] != 0) release(slot[i]);
}
