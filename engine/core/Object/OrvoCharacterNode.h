#pragma once

// The scene node that assembles one character from its definitions: the base model shown
// through a model node child, the skeleton node inside it, composed textures into which the
// slot textures are painted region by region and layer by layer with their tints, and one slot
// per slot definition entry, which hangs section models under the skeleton and attachment
// models at named nodes and gives their meshes private shaders showing a composed texture.
//
// Every change only sets bits of the update flags; the next update does the work, step by step
// in a fixed order. Flags that would rebuild the model node while the slots keep parts hung
// inside it (the model step without the slot step) are refused with a report.

#include <map>
#include <vector>

#include "Common/OrvoStdContainers.h"
#include "Mesh/OrvoCharacter.h"
#include "Object/OrvoNode.h"
#include "Shader/OrvoShader.h"
#include "Shader/OrvoTexture.h"

class OrvoCharacterNode;
class OrvoModelNode;

class ORVO_EXPORT OrvoCharacterSlot {
public:
    ORVO_HEAP_OPERATORS

    struct Texture {
        OrvoString name;
        OrvoTexturePtr texture;
        unsigned int target = 0;
        int region = -1;  // -1: the texture stands for the whole composed texture
        int layer = -1;
        uint32_t tint = 0xFFFFFFFFu;
    };
    struct Section {
        OrvoString name;
        OrvoString model;
        OrvoString marker;  // not empty: only the model's node named like the section
        OrvoHierarchy* node = nullptr;
        int texture = -1;
    };
    struct Attachment {
        OrvoString name;
        OrvoString attachPoint;
        OrvoString model;
        OrvoString marker;
        OrvoHierarchy* node = nullptr;
        int texture = -1;
    };

    static constexpr unsigned int kNone = 0xFFFFFFFFu;

    virtual ~OrvoCharacterSlot();
    OrvoCharacterSlot(const OrvoCharacterSlot&) = delete;
    OrvoCharacterSlot& operator=(const OrvoCharacterSlot&) = delete;

    const OrvoString& GetName() const { return m_strName; }
    void SetName(const OrvoString& name) { m_strName = name; }
    bool IsEnabled() const { return m_bEnabled; }
    const OrvoStdVector<Texture>& GetTextures() const { return m_vecTextures; }
    const OrvoStdVector<Section>& GetSections() const { return m_vecSections; }
    const OrvoStdVector<Attachment>& GetAttachments() const { return m_vecAttachments; }

    void Enable(bool enable);
    unsigned int GetTexureIndex(const OrvoString& name) const;
    unsigned int GetSectionIndex(const OrvoString& name) const;
    unsigned int GetAttachmentIndex(const OrvoString& name) const;
    // Indexes come from the lookups above; one out of range changes nothing.
    void SetTexture(unsigned int index, const OrvoString& name);
    void SetTexture(unsigned int index, const OrvoTexturePtr& texture);
    void SetSection(unsigned int index, const OrvoString& model, const OrvoString& marker);
    void SetAttachment(unsigned int index, const OrvoString& model, const OrvoString& marker);

protected:
    friend class OrvoCharacterNode;
    explicit OrvoCharacterSlot(OrvoCharacterNode* owner);

    void AddTexture(const Texture& texture) { m_vecTextures.push_back(texture); }
    void AddSection(const Section& section) { m_vecSections.push_back(section); }
    void AddAttachment(const Attachment& attachment) { m_vecAttachments.push_back(attachment); }
    void RemoveAllTextures() { m_vecTextures.clear(); }
    void RemoveAllSections();
    void RemoveAllAttachments();
    bool LoadSectionModel(unsigned int index);
    bool LoadAttachmentModel(unsigned int index);

    OrvoCharacterNode* m_pOwner;
    OrvoString m_strName;
    OrvoStdVector<Texture> m_vecTextures;
    OrvoStdVector<Section> m_vecSections;
    OrvoStdVector<Attachment> m_vecAttachments;
    bool m_bEnabled;
};

class ORVO_EXPORT OrvoCharacterNode : public OrvoNode {
    ORVO_DECLARE_DYNAMIC(OrvoCharacterNode)

public:
    enum UPDATE_FLAG : unsigned int {
        UPDATE_CHARACTER = 0x01,
        UPDATE_SLOT = 0x02,
        UPDATE_TEXTURELIST = 0x04,
        UPDATE_MODEL = 0x08,
        UPDATE_SECTION = 0x10,
        UPDATE_ATTACHMENT = 0x20,
        UPDATE_TEXTURE = 0x40,
    };

    explicit OrvoCharacterNode(const OrvoCharacterPtr& character);
    explicit OrvoCharacterNode(const OrvoString& name);
    // Copies would share slots, parts and private shaders; nodes are not copied.
    OrvoCharacterNode(const OrvoCharacterNode&) = delete;
    OrvoCharacterNode& operator=(const OrvoCharacterNode&) = delete;
    ~OrvoCharacterNode() override;

    // False (reported, nothing changed) when the result would rebuild the model node without
    // rebuilding the slots whose parts hang inside it.
    bool AddFlags(unsigned int flags);
    bool RemoveFlags(unsigned int flags);
    unsigned int GetFlags() const { return m_nUpdateFlags; }
    unsigned int GetNumSlots() const { return unsigned(m_vecSlots.size()); }
    OrvoCharacterSlot* GetSlot(unsigned int index) const {
        return index < m_vecSlots.size() ? m_vecSlots[index] : nullptr;
    }
    const OrvoCharacterPtr& GetCharacter() const { return m_pCharacter; }
    const OrvoStdVector<OrvoTexturePtr>& GetComposedTextures() const { return m_vecTextures; }
    OrvoModelNode* GetModelNode() const { return m_pModelNode; }
    OrvoHierarchy* GetSkeleton() const { return m_pSkeleton; }

    // Runs the requested steps.
    void Update();
    int Update(float time, bool originOnly, bool descend) override;

    // One texel of a slot texture painted onto a composed one (bytes blue, green, red, alpha).
    static void BlendTexel(const uint8_t* source, uint8_t* target, uint32_t tint);

private:
    typedef std::pair<unsigned int, OrvoShaderPtr> ShaderEntry;
    typedef OrvoStdMap<OrvoString, ShaderEntry, OrvoCharacterManager::PatternLessByte> ShaderMap;

    bool orphansParts(unsigned int flags) const;
    void UpdateCharacter();
    void UpdateTextureList();
    void UpdateSlot();
    void UpdateModel();
    void UpdateTexture();
    void UpdateSection();
    void UpdateAttachment();
    bool CreateTexture(OrvoTexturePtr& texture, unsigned int width, unsigned int height);
    void AddSkinnedShader(OrvoHierarchy* node, unsigned int index);
    void DeleteAllSlots();
    void paint(unsigned int target, const std::vector<const OrvoCharacterSlot::Texture*>& entries);

    OrvoCharacterPtr m_pCharacter;
    OrvoCharacterSlotDefPtr m_pSlotDef;
    OrvoCharacterTextureDefPtr m_pTextureDef;
    OrvoStdVector<OrvoTexturePtr> m_vecTextures;
    OrvoStdVector<OrvoCharacterSlot*> m_vecSlots;
    ShaderMap m_mapShaders;
    OrvoModelNode* m_pModelNode;
    OrvoHierarchy* m_pSkeleton;
    unsigned int m_nUpdateFlags;
};
