/*
 * Keeps named records of characters, texture definitions and slot definitions, and creates and
 * finds them by name and kind. A record owns one core object whose GetType decides the kind; each
 * class's core() tests that kind before casting, so accessors on a record without content fall
 * back to something empty. The typed Create calls go through make, which sets m_eCreating so that
 * createImpl picks the class, then gives the record a fresh core. The typed Get calls go through
 * find, which filters by the same kind.
 */
#include "Mesh/OrvoCharacter.h"

#include <cstdlib>

namespace {

OrvoCharacterNilResourceLoader g_NilLoader;

// The getters return references, so their fallback has to outlive the call. A function-local
// static does, and it is built on first use.
const OrvoString& EmptyString() {
    static const OrvoString empty;
    return empty;
}

}  // namespace

// ---- records ----

OrvoCharacterResource::OrvoCharacterResource(OrvoResourceManager* manager, const char* name,
                                             unsigned int handle, const char* group,
                                             OrvoManualResourceLoader* loader,
                                             const OrvoNameValuePairList* params)
    : OrvoResource(manager, name, group, handle, loader, params), m_pCore(nullptr) {}

OrvoCharacterResource::~OrvoCharacterResource() {
    Close();
}

// The kind belongs to the content, not to the C++ class: an OrvoCharacter reports TYPE_NONE until
// Create has run, and again after Close.
OrvoCharacterResource::TYPE OrvoCharacterResource::GetType() const {
    return m_pCore != nullptr ? m_pCore->GetType() : TYPE_NONE;
}

// Resetting the pointer makes a repeated Close harmless, which the destructor relies on when the
// record was closed earlier, and turns the kind back to TYPE_NONE.
void OrvoCharacterResource::Close() {
    delete m_pCore;
    m_pCore = nullptr;
}

// Takes ownership of core. The old content is deleted first, so core must not be the object
// already held.
void OrvoCharacterResource::setCore(OrvoCharacterResourceCore* core) {
    Close();
    m_pCore = core;
}

// ---- characters ----

struct OrvoCharacter::Core : public OrvoCharacterResourceCore {
    TYPE GetType() const override { return TYPE_CHARACTER; }
    OrvoString model, skeleton, textureDef, slotDef;
};

OrvoCharacter::~OrvoCharacter() {}

// The kind test is what makes the static_cast valid: a record without content reports TYPE_NONE
// and ends as null here, so callers must check the result.
OrvoCharacter::Core* OrvoCharacter::core() const {
    return GetType() == TYPE_CHARACTER ? static_cast<Core*>(m_pCore) : nullptr;
}

// Calling it again swaps in an empty core, which invalidates references the getters returned
// before.
void OrvoCharacter::Create() {
    setCore(new Core());
}

// Without content the value is silently dropped, so Create has to come first. The other three
// setters behave the same way.
void OrvoCharacter::SetModel(const OrvoString& model) {
    if (Core* c = core()) c->model = model;
}

void OrvoCharacter::SetSkeleton(const OrvoString& skeleton) {
    if (Core* c = core()) c->skeleton = skeleton;
}

void OrvoCharacter::SetTextureDef(const OrvoString& textureDef) {
    if (Core* c = core()) c->textureDef = textureDef;
}

void OrvoCharacter::SetSlotDef(const OrvoString& slotDef) {
    if (Core* c = core()) c->slotDef = slotDef;
}

const OrvoString& OrvoCharacter::GetModel() const {
    return core() != nullptr ? core()->model : EmptyString();
}

const OrvoString& OrvoCharacter::GetSkeleton() const {
    return core() != nullptr ? core()->skeleton : EmptyString();
}

const OrvoString& OrvoCharacter::GetTextureDef() const {
    return core() != nullptr ? core()->textureDef : EmptyString();
}

const OrvoString& OrvoCharacter::GetSlotDef() const {
    return core() != nullptr ? core()->slotDef : EmptyString();
}

// ---- texture definitions ----

struct OrvoCharacterTextureDef::Core : public OrvoCharacterResourceCore {
    TYPE GetType() const override { return TYPE_TEXTUREDEF; }
    TextureList textures;
};

OrvoCharacterTextureDef::~OrvoCharacterTextureDef() {}

OrvoCharacterTextureDef::Core* OrvoCharacterTextureDef::core() const {
    return GetType() == TYPE_TEXTUREDEF ? static_cast<Core*>(m_pCore) : nullptr;
}

void OrvoCharacterTextureDef::Create() {
    setCore(new Core());
}

OrvoCharacterTextureDef::TextureList& OrvoCharacterTextureDef::GetTextures() {
    static TextureList none;
    // One list serves all records without content, and callers can write to it. Clearing it on
    // each call keeps such entries from showing up in a later call.
    none.clear();
    return core() != nullptr ? core()->textures : none;
}

const OrvoCharacterTextureDef::TextureList& OrvoCharacterTextureDef::GetTextures() const {
    static const TextureList none;
    return core() != nullptr ? core()->textures : none;
}

// ---- slot definitions ----

struct OrvoCharacterSlotDef::Core : public OrvoCharacterResourceCore {
    TYPE GetType() const override { return TYPE_SLOTDEF; }
    SlotList slots;
};

OrvoCharacterSlotDef::~OrvoCharacterSlotDef() {}

OrvoCharacterSlotDef::Core* OrvoCharacterSlotDef::core() const {
    return GetType() == TYPE_SLOTDEF ? static_cast<Core*>(m_pCore) : nullptr;
}

void OrvoCharacterSlotDef::Create() {
    setCore(new Core());
}

OrvoCharacterSlotDef::SlotList& OrvoCharacterSlotDef::GetSlots() {
    static SlotList none;
    none.clear();
    return core() != nullptr ? core()->slots : none;
}

const OrvoCharacterSlotDef::SlotList& OrvoCharacterSlotDef::GetSlots() const {
    static const SlotList none;
    return core() != nullptr ? core()->slots : none;
}

// Parsing stops at the first character that does not fit: "12" gives 12, "7b" gives 7 and "b7"
// gives 0. That 0 looks like a real index 0, so where a field may be left empty the caller has to
// test for that first.
int OrvoCharacterSlotDef::ToIndex(const OrvoString& text) {
    return int(std::strtol(text.c_str(), nullptr, 10));
}

// ---- the manager ----

OrvoCharacterManager::OrvoCharacterManager() : m_eCreating(OrvoCharacterResource::TYPE_NONE) {}

OrvoCharacterManager::~OrvoCharacterManager() {
    RemoveAll();
}

OrvoResource* OrvoCharacterManager::createImpl(const OrvoString& name, unsigned int handle,
                                               const OrvoString& group, OrvoManualResourceLoader* loader,
                                               const OrvoNameValuePairList* params) {
    const char* n = name.c_str();
    const char* g = group.c_str();
    // The parameters carry no kind, so the class is chosen by m_eCreating, which make sets just
    // before it calls Create.
    switch (m_eCreating) {
        case OrvoCharacterResource::TYPE_CHARACTER:
            return new OrvoCharacter(this, n, handle, g, loader, params);
        case OrvoCharacterResource::TYPE_TEXTUREDEF:
            return new OrvoCharacterTextureDef(this, n, handle, g, loader, params);
        case OrvoCharacterResource::TYPE_SLOTDEF:
            return new OrvoCharacterSlotDef(this, n, handle, g, loader, params);
        // Reached by records made through plain Create: they get the base class and no content, so
        // find turns them away.
        default:
            return new OrvoCharacterResource(this, n, handle, g, loader, params);
    }
}

template <class T>
OrvoResourceHandleT<T> OrvoCharacterManager::make(const OrvoString& name, const OrvoString& group,
                                                  OrvoCharacterResource::TYPE type) {
    m_eCreating = type;
    OrvoResourceHandleT<T> record(Create(name, group, nullptr, nullptr));
    // Reset at once, or a later plain Create would make a record of this kind.
    m_eCreating = OrvoCharacterResource::TYPE_NONE;
    if (!record.IsNull()) record->Create();
    return record;
}

template <class T>
OrvoResourceHandleT<T> OrvoCharacterManager::find(const OrvoString& name, OrvoCharacterResource::TYPE type) {
    OrvoResourceHandleT<T> record(Get(name, OrvoString()));
    // Until this test passes, the handle's type T is unproven, so nothing beyond the base class's
    // GetType may be called through it. A record that exists but was closed, or is of another
    // kind, gives an empty handle, just like an unknown name.
    if (record.IsNull() || record->GetType() != type) return OrvoResourceHandleT<T>();
    return record;
}

OrvoCharacterPtr OrvoCharacterManager::CreateCharacter(const OrvoString& name, const OrvoString& group) {
    return make<OrvoCharacter>(name, group, OrvoCharacterResource::TYPE_CHARACTER);
}

void OrvoCharacterManager::CreateCharacter(OrvoCharacterPtr& out, const OrvoString& name,
                                           const OrvoString& group) {
    out = CreateCharacter(name, group);
}

OrvoCharacterTextureDefPtr OrvoCharacterManager::CreateTextureDef(const OrvoString& name,
                                                                  const OrvoString& group) {
    return make<OrvoCharacterTextureDef>(name, group, OrvoCharacterResource::TYPE_TEXTUREDEF);
}

void OrvoCharacterManager::CreateTextureDef(OrvoCharacterTextureDefPtr& out, const OrvoString& name,
                                            const OrvoString& group) {
    out = CreateTextureDef(name, group);
}

OrvoCharacterSlotDefPtr OrvoCharacterManager::CreateSlotDef(const OrvoString& name, const OrvoString& group) {
    return make<OrvoCharacterSlotDef>(name, group, OrvoCharacterResource::TYPE_SLOTDEF);
}

void OrvoCharacterManager::CreateSlotDef(OrvoCharacterSlotDefPtr& out, const OrvoString& name,
                                         const OrvoString& group) {
    out = CreateSlotDef(name, group);
}

OrvoCharacterPtr OrvoCharacterManager::GetCharacter(const OrvoString& name) {
    return find<OrvoCharacter>(name, OrvoCharacterResource::TYPE_CHARACTER);
}

OrvoCharacterTextureDefPtr OrvoCharacterManager::GetTextureDef(const OrvoString& name) {
    return find<OrvoCharacterTextureDef>(name, OrvoCharacterResource::TYPE_TEXTUREDEF);
}

OrvoCharacterSlotDefPtr OrvoCharacterManager::GetSlotDef(const OrvoString& name) {
    return find<OrvoCharacterSlotDef>(name, OrvoCharacterResource::TYPE_SLOTDEF);
}

OrvoCharacterNilResourceLoader* OrvoCharacterNilResourceLoader::GetInstance() {
    return &g_NilLoader;
}
