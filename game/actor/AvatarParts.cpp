/*
 * Turns item ids into the models, meshes, shaders and textures that dress a figure. Item lookups
 * go through one range-checked function, and a failed lookup comes back as null, false or an empty
 * value that the later steps accept, so calls can be chained without checks between them. A model
 * copy passes from ModelCopy to Attach, while a mesh copy passes through CloneShader to
 * SetTexture.
 */
#include "actor/AvatarParts.h"

#include <cstdio>

#include "Common/OrvoStringUtil.h"
#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoEntity.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureStage.h"
#include "data/SystemInfo.h"
#include "platform/Report.h"

namespace avatar {

namespace {

OrvoTextureStage* StageOf(const OrvoShaderPtr& shader) {
    if (shader.IsNull()) return nullptr;
    OrvoTechnique* technique = shader->GetBestTechnique();
    OrvoPass* pass = technique != nullptr ? technique->GetPass(0) : nullptr;
    return pass != nullptr ? pass->GetTextureStage(0) : nullptr;
}

}  // namespace

CItemInfo* Item(int64_t id) {
    // The range is tested on the 64-bit id, before the cast: 4294967297 would otherwise narrow to
    // 1 and name a real item.
    if (SYSTEMINFO == nullptr || id <= 0 || id >= kItemTableSize) return nullptr;
    return SYSTEMINFO->GetItemInfo(int32_t(id));
}

OrvoString Model(int64_t id) {
    const CItemInfo* item = Item(id);
    return item != nullptr ? item->Model : OrvoString();
}

bool LoadGroup(int64_t id) {
    CItemInfo* item = Item(id);
    return item != nullptr && item->LoadModelGroup();
}

void ReleaseGroup(int64_t id) {
    if (CItemInfo* item = Item(id)) item->UnloadModelGroup();
}

// The format must take exactly one string argument, as the text is all that is passed.
OrvoString Formatted(const char* format, const OrvoString& text) {
    return OrvoString(platform::Formatf(format, text.c_str()).c_str());
}

OrvoHierarchy* ModelCopy(int64_t id) {
    const CItemInfo* item = Item(id);
    OrvoModelManager* models = OrvoModelManager::GetSingletonPtr();
    if (item == nullptr || item->Model.IsEmpty() || models == nullptr) return nullptr;
    OrvoModelPtr model(models->Get(item->Model, OrvoString()));
    if (model.IsNull()) return nullptr;
    model->Load(0xFFFFFFFFu);
    // The manager's model is shared, so its tree is duplicated; the caller owns the copy until
    // Attach takes it.
    return model->GetRoot() != nullptr ? model->GetRoot()->DuplicateHierarchies() : nullptr;
}

void Attach(OrvoHierarchy* node, OrvoHierarchy* part) {
    if (part == nullptr) return;
    if (node == nullptr) {
        // Attach owns the part from the call on, so without a node it must be freed here; the
        // caller must not use it afterwards.
        delete part;
        return;
    }
    node->AddChild(part);
}

OrvoMeshPtr MeshCopy(OrvoHierarchy& root, const OrvoString& name) {
    OrvoEntity* entity = OrvoEntity::DynamicCast(root.GetSubHierarchy(name));
    if (entity == nullptr || entity->GetMesh().IsNull()) return OrvoMeshPtr();
    return entity->CloneMesh(OrvoString(), false);
}

OrvoShaderPtr CloneShader(const OrvoMeshPtr& mesh, const OrvoString& shader, const char* as) {
    if (mesh.IsNull()) return OrvoShaderPtr();
    return mesh->CloneShader(shader, OrvoString(as), false, OrvoString());
}

void SetTexture(const OrvoShaderPtr& shader, const OrvoString& texture, bool animated) {
    OrvoTextureStage* stage = StageOf(shader);
    if (stage == nullptr) return;
    if (animated)
        stage->SetAnimTextures(texture, 10, 0.0f, OrvoTexture::TYPE_2D, -1);
    else
        stage->SetTexture(texture, OrvoTexture::TYPE_2D, -1);
    // The shader is not null here, since StageOf found a stage in it.
    if (OrvoShaderManager* shaders = OrvoShaderManager::GetSingletonPtr()) {
        OrvoResourcePtr held = shaders->Get(shader->GetName(), OrvoString());
        if (!held.IsNull()) shaders->Remove(held);
    }
}

const char* SkinTexture(const OrvoString& faceModel) {
    static const char* const kTones[4] = {"bodyW.dds", "bodyY.dds", "bodyB.dds", "bodyD.dds"};
    const int n = faceModel.Length();
    // An empty name counts as ending in '0'. A name ending in "2" gives bodyB.dds.
    const char last = n > 0 ? faceModel.c_str()[n - 1] : '0';
    return last >= '0' && last <= '3' ? kTones[last - '0'] : kTones[0];
}

OrvoString ItemTexture(const OrvoString& model, int32_t textureOffset) {
    char name[32];
    // Model "1200" with offset 3 gives "01203"; five is the least width, so longer numbers keep
    // all their digits.
    std::snprintf(name, sizeof name, "%05d", int(OrvoStringConverter::ToInt(model) + textureOffset));
    return OrvoString(name);
}

OrvoString ItemColour(int64_t id) {
    const CItemInfo* item = Item(id);
    return item != nullptr ? ItemTexture(item->Model, item->TextureOffset) : OrvoString();
}

}  // namespace avatar
