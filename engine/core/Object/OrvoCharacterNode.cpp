/*
 * Builds a character out of a model, composed textures and slot parts, and redoes the steps whose
 * flags are set. The setters of a slot store the new choice, drop a part that no longer fits and
 * raise a flag on the owning node; loading parts, painting and hanging wait for the node's Update.
 * The steps share one flag word, and a step can raise flags for later steps of the same call.
 * Slots own the part nodes even while these hang in the model's tree, so the parts have to go
 * before the model node does.
 */
#include "Object/OrvoCharacterNode.h"

#include <algorithm>

#include "Buffer/OrvoPixelBuffer.h"
#include "Common/OrvoAssert.h"
#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoModelNode.h"
#include "Object/OrvoSkinnedEntity.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureManager.h"
#include "Shader/OrvoTextureStage.h"

ORVO_IMPLEMENT_DYNAMIC(OrvoCharacterNode, OrvoNode)

namespace {

const char* const kSource = ".\\Object\\OrvoCharacterNode";

OrvoCharacterNilResourceLoader* NilLoader() {
    return OrvoCharacterNilResourceLoader::GetInstance();
}

// BlendTexel steps through blue, green, red and a fourth byte, so paint takes only these two
// layouts as a source.
bool FourByteTexels(ORVOPIXELFMT format) {
    return format == ORVOPF_A8R8G8B8 || format == ORVOPF_X8R8G8B8;
}

OrvoTexturePtr TextureByName(const OrvoString& name) {
    OrvoTextureManager* manager = OrvoTextureManager::GetSingletonPtr();
    if (manager == nullptr || name.Length() == 0) return OrvoTexturePtr();
    return OrvoTexturePtr(manager->Get(name, OrvoString()));
}

void LoadNow(const OrvoTexturePtr& texture) {
    if (!texture.IsNull() && !texture->IsLoaded()) texture->Load(0xFFFFFFFFu);
}

// Accepts null, so a part that was never loaded can be hidden without a check. Updating is
// switched on every node passed in, drawing only if the node itself is a renderable.
void Show(OrvoHierarchy* node, bool show) {
    if (node == nullptr) return;
    if (OrvoRenderable* renderable = OrvoRenderable::DynamicCast(node)) renderable->EnableRender(show);
    node->EnableUpdate(show);
}

// The part of a model a section or attachment uses, as a deep duplicate, or null.
OrvoHierarchy* LoadPart(const OrvoString& modelName, const OrvoString& marker, const OrvoString& name) {
    // The caller owns the duplicate, so a character can hang, hide and delete its part without
    // touching the model held by the manager.
    OrvoModelManager* models = OrvoModelManager::GetSingletonPtr();
    if (modelName.Length() == 0 || models == nullptr) return nullptr;
    OrvoModelPtr model(models->Get(modelName, OrvoString()));
    if (model.IsNull()) return nullptr;
    if (!model->IsLoaded()) model->Load(0xFFFFFFFFu);
    // The marker is only a switch: its text plays no part in the lookup, which goes by the section
    // or attachment name. Without a marker the whole model is duplicated.
    if (marker.Length() == 0) return model->GetDuplicatedRoot();
    OrvoNode* root = model->GetRoot();
    if (root == nullptr) return nullptr;
    const OrvoHierarchy* found = root->GetSubHierarchy(name);
    return found != nullptr ? OrvoHierarchy::DuplicateHierarchies(found) : nullptr;
}

}  // namespace

// ---- slots ----

OrvoCharacterSlot::OrvoCharacterSlot(OrvoCharacterNode* owner) : m_pOwner(owner), m_bEnabled(true) {}

// Deletes the part nodes too, wherever they hang at that time.
OrvoCharacterSlot::~OrvoCharacterSlot() {
    RemoveAllSections();
    RemoveAllAttachments();
}

void OrvoCharacterSlot::RemoveAllSections() {
    for (Section& section : m_vecSections) delete section.node;
    m_vecSections.clear();
}

void OrvoCharacterSlot::RemoveAllAttachments() {
    for (Attachment& attachment : m_vecAttachments) delete attachment.node;
    m_vecAttachments.clear();
}

void OrvoCharacterSlot::Enable(bool enable) {
    // Repeating the present state costs no update. On a real change only the kinds of content this
    // slot has are flagged: a slot with nothing but sections raises 0x10 and causes no repaint.
    if (enable == m_bEnabled) return;
    m_bEnabled = enable;
    unsigned int flags = 0;
    if (!m_vecTextures.empty()) flags |= OrvoCharacterNode::UPDATE_TEXTURE;
    if (!m_vecSections.empty()) flags |= OrvoCharacterNode::UPDATE_SECTION;
    if (!m_vecAttachments.empty()) flags |= OrvoCharacterNode::UPDATE_ATTACHMENT;
    m_pOwner->AddFlags(flags);
}

unsigned int OrvoCharacterSlot::GetTexureIndex(const OrvoString& name) const {
    for (size_t i = 0; i < m_vecTextures.size(); ++i)
        if (m_vecTextures[i].name == name) return unsigned(i);
    // kNone lies beyond the end of the list, so handing it on to SetTexture fails the range check
    // there and changes nothing.
    return kNone;
}

unsigned int OrvoCharacterSlot::GetSectionIndex(const OrvoString& name) const {
    for (size_t i = 0; i < m_vecSections.size(); ++i)
        if (m_vecSections[i].name == name) return unsigned(i);
    return kNone;
}

unsigned int OrvoCharacterSlot::GetAttachmentIndex(const OrvoString& name) const {
    for (size_t i = 0; i < m_vecAttachments.size(); ++i)
        if (m_vecAttachments[i].name == name) return unsigned(i);
    return kNone;
}

void OrvoCharacterSlot::SetTexture(unsigned int index, const OrvoString& name) {
    if (index >= m_vecTextures.size()) return;
    Texture& entry = m_vecTextures[index];
    if (name.Length() == 0) {
        if (entry.texture.IsNull()) return;
        entry.texture.SetNull();
    } else {
        // Names are compared without regard to case. Asking for the texture already in place
        // raises no flag and so avoids a repaint.
        if (!entry.texture.IsNull() && OrvoString::ICmp(entry.texture->GetName().c_str(), name.c_str()) == 0)
            return;
        entry.texture = TextureByName(name);
        LoadNow(entry.texture);
    }
    m_pOwner->AddFlags(OrvoCharacterNode::UPDATE_TEXTURE);
}

void OrvoCharacterSlot::SetTexture(unsigned int index, const OrvoTexturePtr& texture) {
    if (index >= m_vecTextures.size() || m_vecTextures[index].texture.Get() == texture.Get()) return;
    m_vecTextures[index].texture = texture;
    LoadNow(texture);
    m_pOwner->AddFlags(OrvoCharacterNode::UPDATE_TEXTURE);
}

void OrvoCharacterSlot::SetSection(unsigned int index, const OrvoString& model, const OrvoString& marker) {
    if (index >= m_vecSections.size()) return;
    Section& section = m_vecSections[index];
    if (OrvoString::ICmp(section.model.c_str(), model.c_str()) == 0 &&
        OrvoString::ICmp(section.marker.c_str(), marker.c_str()) == 0)
        return;
    // The old part is dropped at once, and the null pointer left behind is what makes
    // UpdateSection load the new model. SetAttachment works the same way for UpdateAttachment.
    delete section.node;
    section.node = nullptr;
    section.model = model;
    section.marker = marker;
    m_pOwner->AddFlags(OrvoCharacterNode::UPDATE_SECTION);
}

void OrvoCharacterSlot::SetAttachment(unsigned int index, const OrvoString& model, const OrvoString& marker) {
    if (index >= m_vecAttachments.size()) return;
    Attachment& attachment = m_vecAttachments[index];
    if (OrvoString::ICmp(attachment.model.c_str(), model.c_str()) == 0 &&
        OrvoString::ICmp(attachment.marker.c_str(), marker.c_str()) == 0)
        return;
    delete attachment.node;
    attachment.node = nullptr;
    attachment.model = model;
    attachment.marker = marker;
    m_pOwner->AddFlags(OrvoCharacterNode::UPDATE_ATTACHMENT);
}

// The previous node must be deleted beforehand, because the pointer is simply overwritten. On
// failure it is null, and the next section step that runs for an enabled slot tries again.
bool OrvoCharacterSlot::LoadSectionModel(unsigned int index) {
    Section& section = m_vecSections[index];
    section.node = LoadPart(section.model, section.marker, section.name);
    return section.node != nullptr;
}

bool OrvoCharacterSlot::LoadAttachmentModel(unsigned int index) {
    Attachment& attachment = m_vecAttachments[index];
    attachment.node = LoadPart(attachment.model, attachment.marker, attachment.name);
    return attachment.node != nullptr;
}

// ---- the node ----

OrvoCharacterNode::OrvoCharacterNode(const OrvoCharacterPtr& character)
    : m_pCharacter(character),
      m_pModelNode(nullptr),
      m_pSkeleton(nullptr),
      m_nUpdateFlags(UPDATE_CHARACTER) {}

// With an empty name or no character manager the character stays null, and Update then returns at
// once.
OrvoCharacterNode::OrvoCharacterNode(const OrvoString& name)
    : m_pModelNode(nullptr), m_pSkeleton(nullptr), m_nUpdateFlags(UPDATE_CHARACTER) {
    OrvoCharacterManager* manager = OrvoCharacterManager::GetSingletonPtr();
    if (name.Length() > 0 && manager != nullptr) m_pCharacter = manager->GetCharacter(name);
}

OrvoCharacterNode::~OrvoCharacterNode() {
    // Slots go first: their destructors delete parts that hang in the model's tree, and the base
    // class destructor has not run yet at this point.
    DeleteAllSlots();
    m_mapShaders.clear();
    m_vecTextures.clear();
    m_pTextureDef.SetNull();
    m_pSlotDef.SetNull();
    m_pCharacter.SetNull();
}

bool OrvoCharacterNode::orphansParts(unsigned int flags) const {
    // The model bit 0x08 without the slot bit matters only while some part is loaded. 0x0A passes,
    // because the slot step runs first and deletes the parts. After that step 0x08 stands alone,
    // but the new slots hold no nodes yet.
    if ((flags & UPDATE_MODEL) == 0 || (flags & UPDATE_SLOT) != 0) return false;
    for (const OrvoCharacterSlot* slot : m_vecSlots) {
        for (const OrvoCharacterSlot::Section& section : slot->GetSections())
            if (section.node != nullptr) return true;
        for (const OrvoCharacterSlot::Attachment& attachment : slot->GetAttachments())
            if (attachment.node != nullptr) return true;
    }
    return false;
}

bool OrvoCharacterNode::AddFlags(unsigned int flags) {
    // The test looks at the flags as they would be after the change, so a slot request that is
    // already pending lets a later model request through.
    if (orphansParts(m_nUpdateFlags | flags)) {
        OrvoAssert::Report("(nFlags & 0x02) != 0",
                           "Rebuilding the model without the slots would leave their parts on deleted nodes.",
                           kSource, "OrvoCharacterNode::AddFlags", __LINE__);
        return false;
    }
    m_nUpdateFlags |= flags;
    return true;
}

bool OrvoCharacterNode::RemoveFlags(unsigned int flags) {
    // Removing a bit can be refused as well: taking 0x02 from 0x0A would leave 0x08 while parts
    // are still loaded.
    if (orphansParts(m_nUpdateFlags & ~flags)) {
        OrvoAssert::Report("(nFlags & 0x02) != 0",
                           "Rebuilding the model without the slots would leave their parts on deleted nodes.",
                           kSource, "OrvoCharacterNode::RemoveFlags", __LINE__);
        return false;
    }
    m_nUpdateFlags &= ~flags;
    return true;
}

void OrvoCharacterNode::Update() {
    if (m_pCharacter.IsNull()) return;
    // The flags are read anew before each step, so bits raised by one step are served later in the
    // same call. A new node starts at 0x01; the character step makes that 0x0E, the texture list
    // step 0x0A, the slot step 0x08, the model step 0x70, the texture step 0x30, the section step
    // 0x20 and the attachment step 0. Painting comes before the parts so that AddSkinnedShader
    // binds the current composed textures.
    if (m_nUpdateFlags & UPDATE_CHARACTER) UpdateCharacter();
    if (m_nUpdateFlags & UPDATE_TEXTURELIST) UpdateTextureList();
    if (m_nUpdateFlags & UPDATE_SLOT) UpdateSlot();
    if (m_nUpdateFlags & UPDATE_MODEL) UpdateModel();
    if (m_nUpdateFlags & UPDATE_TEXTURE) UpdateTexture();
    if (m_nUpdateFlags & UPDATE_SECTION) UpdateSection();
    if (m_nUpdateFlags & UPDATE_ATTACHMENT) UpdateAttachment();
}

int OrvoCharacterNode::Update(float time, bool originOnly, bool descend) {
    // Pending changes are applied before the base update, so that new parts are already in the
    // tree when it runs.
    if (m_nUpdateFlags != 0) Update();
    return OrvoNode::Update(time, originOnly, descend);
}

void OrvoCharacterNode::UpdateCharacter() {
    OrvoCharacterManager* manager = OrvoCharacterManager::GetSingletonPtr();
    // Without a manager both definitions become null, which the later steps take as no slots and
    // no composed textures.
    m_pSlotDef =
        manager != nullptr ? manager->GetSlotDef(m_pCharacter->GetSlotDef()) : OrvoCharacterSlotDefPtr();
    m_pTextureDef = manager != nullptr ? manager->GetTextureDef(m_pCharacter->GetTextureDef())
                                       : OrvoCharacterTextureDefPtr();
    m_nUpdateFlags =
        (m_nUpdateFlags & ~unsigned(UPDATE_CHARACTER)) | UPDATE_SLOT | UPDATE_TEXTURELIST | UPDATE_MODEL;
}

void OrvoCharacterNode::UpdateTextureList() {
    // The list keeps one entry per definition, in the same order, because slot entries and shaders
    // refer to it by index. An entry without regions gets no surface here; a slot texture takes
    // its place in UpdateTexture. This step does not request painting itself: after a character
    // change UpdateModel raises that flag.
    const size_t n = m_pTextureDef.IsNull() ? 0 : m_pTextureDef->GetTextures().size();
    m_vecTextures.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const OrvoCharacterTextureDef::Texture& texture = m_pTextureDef->GetTextures()[i];
        if (!texture.regions.empty()) CreateTexture(m_vecTextures[i], texture.width, texture.height);
    }
    m_nUpdateFlags &= ~unsigned(UPDATE_TEXTURELIST);
}

bool OrvoCharacterNode::CreateTexture(OrvoTexturePtr& texture, unsigned int width, unsigned int height) {
    OrvoTextureManager* manager = OrvoTextureManager::GetSingletonPtr();
    texture = manager != nullptr
                  ? OrvoTexturePtr(manager->Create(OrvoString(), OrvoString(), NilLoader(), nullptr))
                  : OrvoTexturePtr();
    if (texture.IsNull()) return false;
    // Private to this node.
    manager->Remove(texture.ToResource());
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetNumMipmaps(0);
    texture->SetPixelFormat(ORVOPF_A8R8G8B8);
    texture->CreateInternalResources();
    return true;
}

void OrvoCharacterNode::DeleteAllSlots() {
    for (OrvoCharacterSlot* slot : m_vecSlots) delete slot;
    m_vecSlots.clear();
}

void OrvoCharacterNode::UpdateSlot() {
    DeleteAllSlots();
    if (!m_pSlotDef.IsNull()) {
        const OrvoCharacterTextureDef::TextureList* composed =
            m_pTextureDef.IsNull() ? nullptr : &m_pTextureDef->GetTextures();
        for (const OrvoCharacterSlotDef::Slot& definition : m_pSlotDef->GetSlots()) {
            OrvoCharacterSlot* slot = new OrvoCharacterSlot(this);
            if (slot == nullptr) continue;
            slot->SetName(definition.name);
            m_vecSlots.push_back(slot);
            for (const OrvoCharacterSlotDef::TextureEntry& entry : definition.textures) {
                OrvoCharacterSlot::Texture texture;
                texture.name = entry.name;
                texture.texture = TextureByName(entry.texture);
                // A negative index turns into a huge unsigned value and so fails the later tests
                // against the number of composed textures.
                texture.target = unsigned(OrvoCharacterSlotDef::ToIndex(entry.target));
                // Region, layer and tint count only for a target that is painted from regions.
                // Otherwise region stays -1 and the slot texture replaces the composed one as a
                // whole.
                if (composed != nullptr && texture.target < composed->size() &&
                    !(*composed)[texture.target].regions.empty()) {
                    texture.region = OrvoCharacterSlotDef::ToIndex(entry.region);
                    texture.layer = entry.layer;
                    texture.tint = entry.tint;
                }
                slot->AddTexture(texture);
            }
            for (const OrvoCharacterSlotDef::SectionEntry& entry : definition.sections) {
                OrvoCharacterSlot::Section section;
                section.name = entry.name;
                section.model = entry.model;
                section.marker = entry.node;
                // With -1 the section keeps its own shaders, as UpdateSection then leaves out
                // AddSkinnedShader.
                section.texture =
                    entry.texture.Length() == 0 ? -1 : OrvoCharacterSlotDef::ToIndex(entry.texture);
                slot->AddSection(section);
            }
            for (const OrvoCharacterSlotDef::AttachmentEntry& entry : definition.attachments) {
                OrvoCharacterSlot::Attachment attachment;
                attachment.name = entry.name;
                attachment.attachPoint = entry.attachPoint;
                attachment.model = entry.model;
                attachment.marker = entry.node;
                attachment.texture =
                    entry.texture.Length() == 0 ? -1 : OrvoCharacterSlotDef::ToIndex(entry.texture);
                slot->AddAttachment(attachment);
            }
        }
    }
    m_nUpdateFlags &= ~unsigned(UPDATE_SLOT);
}

void OrvoCharacterNode::UpdateModel() {
    // Parts that would go with the old model node are dropped first (the slot step has normally
    // deleted them already).
    for (OrvoCharacterSlot* slot : m_vecSlots) {
        for (OrvoCharacterSlot::Section& section : slot->m_vecSections) {
            delete section.node;
            section.node = nullptr;
        }
        for (OrvoCharacterSlot::Attachment& attachment : slot->m_vecAttachments) {
            delete attachment.node;
            attachment.node = nullptr;
        }
    }
    delete m_pModelNode;
    m_pModelNode = new OrvoModelNode(m_pCharacter->GetModel());
    // The old pointer led into the model node just deleted. If the lookup below finds no skeleton,
    // the section step stays pending.
    m_pSkeleton = nullptr;
    if (m_pModelNode != nullptr) {
        m_pModelNode->ModelInstall();
        AddChild(m_pModelNode);
        m_pSkeleton = m_pModelNode->GetSubHierarchy(m_pCharacter->GetSkeleton());
    }
    // The new model node carries none of the slot parts, so both kinds are requested again,
    // together with painting.
    m_nUpdateFlags =
        (m_nUpdateFlags & ~unsigned(UPDATE_MODEL)) | UPDATE_SECTION | UPDATE_ATTACHMENT | UPDATE_TEXTURE;
}

void OrvoCharacterNode::BlendTexel(const uint8_t* s, uint8_t* d, uint32_t tint) {
    const float c = 1.0f / 255.0f;
    const long double a = (long double)s[3] * c;
    // Goes through red, green and blue, whose tint values sit at bits 16, 8 and 0; the top byte of
    // the tint is not read. Example: source 200 with alpha 128 over target 100, tint channel 255,
    // gives 100.39 + 49.80 + 0.5 = 150.69, stored as 150. The added half makes the truncating cast
    // round to nearest, and a full 255 comes to about 255.5, which still fits the byte.
    for (int i = 2; i >= 0; --i) {
        const long double k = (long double)((tint >> (8 * i)) & 0xFFu) * c;
        const long double value = (long double)s[i] * a * k + (long double)d[i] * (1.0L - a) + 0.5L;
        d[i] = static_cast<uint8_t>(static_cast<int>(value));
    }
    // The composed texture stays opaque, whatever the alpha of the painted texels.
    d[3] = 255;
}

void OrvoCharacterNode::paint(unsigned int target,
                              const std::vector<const OrvoCharacterSlot::Texture*>& entries) {
    OrvoTexturePtr& composed = m_vecTextures[target];
    const OrvoStdVector<OrvoCharacterTextureDef::Region>& regions =
        m_pTextureDef->GetTextures()[target].regions;
    const unsigned int W = composed->GetWidth(), H = composed->GetHeight();
    OrvoSharedPtr<OrvoPixelBuffer> surface = composed->GetBuffer(0, 0);
    if (surface.IsNull()) return;
    const OrvoPixelBox& locked =
        surface->Lock(OrvoBox<unsigned int>(0, 0, 0, W, H, 1), OrvoBuffer::LOCK_NORMAL);
    uint8_t* base = static_cast<uint8_t*>(locked.m_pData);
    // A pitch of 0 is taken to mean tightly packed rows: 256 texels make 1024 bytes.
    const unsigned int pitch = locked.m_nRowPitch != 0 ? locked.m_nRowPitch : W * 4;
    for (const OrvoCharacterSlot::Texture* entry : entries) {
        // A null base skips the entries instead of returning, so the Unlock at the end is still
        // reached.
        if (base == nullptr || entry->region < 0 || size_t(entry->region) >= regions.size()) continue;
        LoadNow(entry->texture);
        const OrvoCharacterTextureDef::Region& r = regions[size_t(entry->region)];
        // The region must lie inside the composed texture and the slot texture must cover it
        // with 4-byte texels.
        const OrvoTexture& source = *entry->texture;
        if (unsigned(r.x) + r.width > W || unsigned(r.y) + r.height > H || r.width == 0 || r.height == 0 ||
            source.GetWidth() < r.width || source.GetHeight() < r.height ||
            !FourByteTexels(source.GetPixelFormat()))
            continue;
        OrvoSharedPtr<OrvoPixelBuffer> from = const_cast<OrvoTexture&>(source).GetBuffer(0, 0);
        // The loop below steps by 4 bytes, so the format check on the texture must hold for the
        // locked buffer as well.
        if (from.IsNull() || from->GetFormat() != source.GetPixelFormat()) continue;
        const OrvoPixelBox& box =
            from->Lock(OrvoBox<unsigned int>(0, 0, 0, r.width, r.height, 1), OrvoBuffer::LOCK_NORMAL);
        const uint8_t* texels = static_cast<const uint8_t*>(box.m_pData);
        const unsigned int sourcePitch = box.m_nRowPitch != 0 ? box.m_nRowPitch : unsigned(r.width) * 4;
        // The slot texture is read from its first texel on and is not scaled. For a region at x =
        // 64, y = 32 and a pitch of 1024, the first texel lands at byte 32 * 1024 + 4 * 64 =
        // 33024.
        for (unsigned int y = 0; texels != nullptr && y < r.height; ++y)
            for (unsigned int x = 0; x < r.width; ++x)
                BlendTexel(texels + size_t(y) * sourcePitch + 4 * x,
                           base + size_t(r.y + y) * pitch + 4 * (size_t(r.x) + x), entry->tint);
        from->Unlock();
    }
    surface->Unlock();
}

void OrvoCharacterNode::UpdateTexture() {
    // One paint list per composed texture. The pointers lead into the slots' own vectors, so those
    // must not grow or shrink during this step.
    std::vector<std::vector<const OrvoCharacterSlot::Texture*>> lists(m_vecTextures.size());
    for (const OrvoCharacterSlot* slot : m_vecSlots) {
        if (!slot->IsEnabled()) continue;
        for (const OrvoCharacterSlot::Texture& entry : slot->GetTextures()) {
            if (entry.target >= m_vecTextures.size()) continue;
            if (entry.region == -1) {
                LoadNow(entry.texture);
                // Takes effect at once, so if several enabled slots replace the same target, the
                // last one wins.
                m_vecTextures[entry.target] = entry.texture;
            } else if (!entry.texture.IsNull()) {
                lists[entry.target].push_back(&entry);
            }
        }
    }
    for (size_t k = 0; k < lists.size(); ++k) {
        if (lists[k].empty() || m_vecTextures[k].IsNull() || m_pTextureDef.IsNull()) continue;
        // Lower layers are painted first and higher ones over them. The sort has to be stable so
        // that equal layers keep slot order: A, B, C with layers 2, 0, 2 are painted as B, A, C.
        std::stable_sort(lists[k].begin(), lists[k].end(),
                         [](const OrvoCharacterSlot::Texture* a, const OrvoCharacterSlot::Texture* b) {
                             return a->layer < b->layer;
                         });
        paint(unsigned(k), lists[k]);
    }
    for (ShaderMap::iterator it = m_mapShaders.begin(); it != m_mapShaders.end();) {
        // A count of 1 means that only this map still holds the shader, as happens once the parts
        // that showed it are deleted. Erasing returns the next iterator, hence no increment in
        // this branch.
        if (it->second.second.UseCount() == 1) {
            it = m_mapShaders.erase(it);
            continue;
        }
        // The composed texture behind the stored index may be another object by now, so shaders
        // that are still in use are bound again.
        OrvoTechnique* technique = it->second.second->GetBestTechnique();
        OrvoPass* pass = technique != nullptr ? technique->GetPass(0) : nullptr;
        OrvoTextureStage* stage = pass != nullptr ? pass->GetTextureStage(0u) : nullptr;
        const unsigned int index = it->second.first;
        if (stage != nullptr && index < m_vecTextures.size())
            stage->SetTexture(m_vecTextures[index], OrvoTexture::TYPE_2D, -1);
        ++it;
    }
    m_nUpdateFlags &= ~unsigned(UPDATE_TEXTURE);
}

void OrvoCharacterNode::UpdateSection() {
    if (m_pSkeleton == nullptr) return;  // again at the next update
    for (OrvoCharacterSlot* slot : m_vecSlots) {
        for (size_t j = 0; j < slot->m_vecSections.size(); ++j) {
            OrvoCharacterSlot::Section& section = slot->m_vecSections[j];
            // A disabled slot loads nothing and merely hides what it has, so enabling it again
            // needs no reload.
            if (!slot->IsEnabled()) {
                Show(section.node, false);
            } else if (section.node != nullptr) {
                Show(section.node, true);
            } else if (slot->LoadSectionModel(unsigned(j))) {
                m_pSkeleton->AddChild(section.node);
                if (section.texture != -1) AddSkinnedShader(section.node, unsigned(section.texture));
            }
        }
    }
    m_nUpdateFlags &= ~unsigned(UPDATE_SECTION);
}

void OrvoCharacterNode::UpdateAttachment() {
    for (OrvoCharacterSlot* slot : m_vecSlots) {
        for (size_t j = 0; j < slot->m_vecAttachments.size(); ++j) {
            OrvoCharacterSlot::Attachment& attachment = slot->m_vecAttachments[j];
            if (!slot->IsEnabled()) {
                Show(attachment.node, false);
                continue;
            }
            if (attachment.node == nullptr) {
                if (!slot->LoadAttachmentModel(unsigned(j))) continue;
                // The search starts at this node and runs after the section step, so attach points
                // inside section models are covered too. If none is found, the part stays without
                // a parent but still belongs to the slot, and the branch below tries again when
                // the step next runs.
                if (OrvoHierarchy* point = GetSubHierarchy(attachment.attachPoint))
                    point->AddChild(attachment.node);
                if (attachment.texture != -1) AddSkinnedShader(attachment.node, unsigned(attachment.texture));
            } else if (attachment.node->GetParent() == nullptr) {
                if (OrvoHierarchy* point = GetSubHierarchy(attachment.attachPoint))
                    point->AddChild(attachment.node);
            }
            Show(attachment.node, true);
        }
    }
    m_nUpdateFlags &= ~unsigned(UPDATE_ATTACHMENT);
}

void OrvoCharacterNode::AddSkinnedShader(OrvoHierarchy* node, unsigned int index) {
    if (OrvoEntity* entity = OrvoEntity::DynamicCast(node)) {
        if (!entity->GetMesh().IsNull()) {
            // The shaders are set on a clone, since changing the entity's original mesh would also
            // affect others that share it.
            OrvoMeshPtr mesh = entity->CloneMesh(OrvoString(), false);
            for (unsigned int i = 0; i < mesh->GetNumSubmeshes(); ++i) {
                OrvoSubmesh* submesh = mesh->GetSubmesh(i);
                const OrvoShaderPtr own = submesh->GetShader();
                if (own.IsNull()) continue;
                // Private shaders are shared by the name of the original, across all parts of this
                // character. The submesh that first brings in a name therefore fixes the composed
                // texture index for it, and later ones reuse the same copy.
                ShaderMap::iterator found = m_mapShaders.find(own->GetName());
                if (found == m_mapShaders.end()) {
                    // The original has to be loaded before its best technique is asked for and
                    // copied.
                    if (!own->IsLoaded()) own->Load(0xFFFFFFFFu);
                    OrvoShaderPtr copy(new OrvoShader(nullptr, "", 1, "", NilLoader(), nullptr));
                    if (copy.IsNull()) continue;
                    if (OrvoTechnique* best = own->GetBestTechnique()) copy->CreateTechnique(*best);
                    if (own->IsUpdate()) copy->EnableUpdate(true);
                    found =
                        m_mapShaders.insert(ShaderMap::value_type(own->GetName(), ShaderEntry(index, copy)))
                            .first;
                    OrvoTechnique* technique = copy->GetBestTechnique();
                    OrvoPass* pass = technique != nullptr ? technique->GetPass(0) : nullptr;
                    if (pass != nullptr) {
                        OrvoTextureStage* stage = pass->GetNumTextureStages() > 0
                                                      ? pass->GetTextureStage(0u)
                                                      : pass->CreateTextureStage();
                        if (stage != nullptr && index < m_vecTextures.size())
                            stage->SetTexture(m_vecTextures[index], OrvoTexture::TYPE_2D, -1);
                    }
                }
                submesh->SetShader(found->second.second);
            }
            if (OrvoSkinnedEntity* skinned = OrvoSkinnedEntity::DynamicCast(entity))
                skinned->SetMesh(mesh);
            else
                entity->SetMesh(mesh);
        }
    }
    // Covers the children and their descendants but not the siblings of the node passed in, which
    // may be other parts under the same parent.
    for (OrvoHierarchy* child = node->GetChild(0u); child != nullptr; child = child->GetSibling())
        AddSkinnedShader(child, index);
}
