#pragma once

// What a character is made of, as named resources of the character manager:
// - a character: its base model, the skeleton node inside that model, and the names of its
//   texture and slot definitions;
// - a texture definition: the textures the character composes at run time, each with its
//   size and named rectangular regions;
// - a slot definition: the slots, each listing the textures it paints into regions, the
//   section models it hangs under the skeleton and the attachment models it hangs at nodes.
// Definitions are built in memory: the manager makes an empty record of the wanted kind (an
// object of that kind's class) and the caller fills it. The kind of a record is the kind of its
// content, which Create makes and Close drops; typed lookups find only records of their kind.
//
// The nil loader makes resources that exist only in memory: they are loaded the moment Load is
// called and keep whatever their creator puts into them.

#include <list>
#include <vector>

#include "Common/OrvoExport.h"
#include "Common/OrvoHeap.h"
#include "Common/OrvoSingleton.h"
#include "Common/OrvoStdContainers.h"
#include "Common/OrvoString.h"
#include "Resource/OrvoResource.h"
#include "Resource/OrvoResourceHandle.h"
#include "Resource/OrvoResourceManager.h"

class OrvoCharacterResourceCore;

class ORVO_EXPORT OrvoCharacterResource : public OrvoResource {
public:
    ORVO_HEAP_OPERATORS

    enum TYPE { TYPE_NONE = 0, TYPE_CHARACTER = 1, TYPE_TEXTUREDEF = 2, TYPE_SLOTDEF = 3 };

    OrvoCharacterResource(OrvoResourceManager* manager, const char* name, unsigned int handle,
                          const char* group, OrvoManualResourceLoader* loader,
                          const OrvoNameValuePairList* params);
    ~OrvoCharacterResource() override;

    bool IsValid() const { return m_pCore != nullptr; }
    TYPE GetType() const;
    // Drops the content.
    void Close();
    void SetOrigin(const OrvoString& origin) { m_strOrigin = origin; }
    const OrvoString& GetOrigin() const { return m_strOrigin; }

protected:
    void loadEndImpl() override {}
    void saveImpl(const OrvoString&, const OrvoString&) override {}
    unsigned int calculateSize() override { return 0; }
    // The new content, which replaces (deletes) the old.
    void setCore(OrvoCharacterResourceCore* core);

    OrvoString m_strOrigin;
    OrvoCharacterResourceCore* m_pCore;
};

// The content of a record.
class ORVO_EXPORT OrvoCharacterResourceCore {
public:
    ORVO_HEAP_OPERATORS
    virtual ~OrvoCharacterResourceCore() {}
    virtual OrvoCharacterResource::TYPE GetType() const = 0;
};

class ORVO_EXPORT OrvoCharacter : public OrvoCharacterResource {
public:
    using OrvoCharacterResource::OrvoCharacterResource;
    ~OrvoCharacter() override;

    // Fresh content: four empty names.
    void Create();
    void SetModel(const OrvoString& model);
    void SetSkeleton(const OrvoString& skeleton);
    void SetTextureDef(const OrvoString& textureDef);
    void SetSlotDef(const OrvoString& slotDef);
    // Empty without content.
    const OrvoString& GetModel() const;
    const OrvoString& GetSkeleton() const;
    const OrvoString& GetTextureDef() const;
    const OrvoString& GetSlotDef() const;

private:
    struct Core;
    Core* core() const;
};

class ORVO_EXPORT OrvoCharacterTextureDef : public OrvoCharacterResource {
public:
    struct Region {
        OrvoString name;
        uint16_t x = 0, y = 0, width = 0, height = 0;
    };
    struct Texture {
        OrvoString name;
        uint16_t width = 0, height = 0;
        // Empty: the texture is not composed; a slot texture stands for it whole.
        OrvoStdVector<Region> regions;
    };
    typedef OrvoStdVector<Texture> TextureList;

    using OrvoCharacterResource::OrvoCharacterResource;
    ~OrvoCharacterTextureDef() override;

    void Create();
    // Empty (and not to be filled) without content.
    TextureList& GetTextures();
    const TextureList& GetTextures() const;

private:
    struct Core;
    Core* core() const;
};

class ORVO_EXPORT OrvoCharacterSlotDef : public OrvoCharacterResource {
public:
    struct TextureEntry {
        OrvoString name;
        OrvoString texture;           // the texture resource; empty for none
        OrvoString target;            // decimal: index of the composed texture
        OrvoString region;            // decimal: index of the region in it
        int layer = 0;                // painting order, lower first
        uint32_t tint = 0xFFFFFFFFu;  // 0xAARRGGBB; blue, green and red scale the texel
    };
    struct SectionEntry {
        OrvoString name;  // also the node looked for in the model
        OrvoString model;
        OrvoString node;     // not empty: only the model's node named like the section
        OrvoString texture;  // decimal: composed texture shown; empty for none
    };
    struct AttachmentEntry {
        OrvoString name;
        OrvoString attachPoint;
        OrvoString model;
        OrvoString node;
        OrvoString texture;
    };
    struct Slot {
        OrvoString name;
        OrvoStdList<TextureEntry> textures;
        OrvoStdList<SectionEntry> sections;
        OrvoStdList<AttachmentEntry> attachments;
    };
    typedef OrvoStdList<Slot> SlotList;

    using OrvoCharacterResource::OrvoCharacterResource;
    ~OrvoCharacterSlotDef() override;

    void Create();
    SlotList& GetSlots();
    const SlotList& GetSlots() const;

    // A decimal text as the C library reads it: blanks, a sign, digits; 0 without digits.
    static int ToIndex(const OrvoString& text);

private:
    struct Core;
    Core* core() const;
};

// Typed handles share the use count of the manager's own handles.
typedef OrvoResourceHandleT<OrvoCharacter> OrvoCharacterPtr;
typedef OrvoResourceHandleT<OrvoCharacterTextureDef> OrvoCharacterTextureDefPtr;
typedef OrvoResourceHandleT<OrvoCharacterSlotDef> OrvoCharacterSlotDefPtr;

class ORVO_EXPORT OrvoCharacterManager : public OrvoResourceManager,
                                         public OrvoSingleton<OrvoCharacterManager> {
public:
    // Names ordered byte by byte.
    struct PatternLessByte {
        bool operator()(const OrvoString& a, const OrvoString& b) const {
            return OrvoString::Cmp(a.c_str(), b.c_str()) < 0;
        }
    };

    OrvoCharacterManager();
    ~OrvoCharacterManager() override;

    // A new record of that kind with fresh content.
    OrvoCharacterPtr CreateCharacter(const OrvoString& name, const OrvoString& group);
    void CreateCharacter(OrvoCharacterPtr& out, const OrvoString& name, const OrvoString& group);
    OrvoCharacterTextureDefPtr CreateTextureDef(const OrvoString& name, const OrvoString& group);
    void CreateTextureDef(OrvoCharacterTextureDefPtr& out, const OrvoString& name, const OrvoString& group);
    OrvoCharacterSlotDefPtr CreateSlotDef(const OrvoString& name, const OrvoString& group);
    void CreateSlotDef(OrvoCharacterSlotDefPtr& out, const OrvoString& name, const OrvoString& group);

    // The record of that name (letter case aside) when it is of that kind and has content;
    // empty otherwise.
    OrvoCharacterPtr GetCharacter(const OrvoString& name);
    OrvoCharacterTextureDefPtr GetTextureDef(const OrvoString& name);
    OrvoCharacterSlotDefPtr GetSlotDef(const OrvoString& name);

protected:
    OrvoResource* createImpl(const OrvoString& name, unsigned int handle, const OrvoString& group,
                             OrvoManualResourceLoader* loader, const OrvoNameValuePairList* params) override;

private:
    template <class T>
    OrvoResourceHandleT<T> make(const OrvoString& name, const OrvoString& group,
                                OrvoCharacterResource::TYPE type);
    template <class T>
    OrvoResourceHandleT<T> find(const OrvoString& name, OrvoCharacterResource::TYPE type);

    // The kind the next createImpl makes (records made through plain Create have none).
    OrvoCharacterResource::TYPE m_eCreating;
};

class ORVO_EXPORT OrvoCharacterNilResourceLoader : public OrvoManualResourceLoader {
public:
    OrvoResource::STATE loadBeginImpl(OrvoResource*, unsigned int) override {
        return OrvoResource::STATE_LOADED;
    }
    OrvoResource::STATE loadingImpl(OrvoResource*) override { return OrvoResource::STATE_LOADED; }
    void loadEndImpl(OrvoResource*) override {}
    void unloadImpl(OrvoResource*) override {}

    // The one instance, alive while the library is loaded.
    static OrvoCharacterNilResourceLoader* GetInstance();
};
