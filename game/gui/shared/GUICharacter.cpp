/*
 * Builds the character shown in the GUI, either from a named model or from a skeleton dressed with
 * the items in its slots, and plays its chain of clips. Dressing runs in a fixed order: the slots
 * are filled, the parts are copied under the skeleton's nodes, and then those parts get private
 * meshes and shaders with the textures of their items. The slots also decide which model groups
 * the destructor gives back, so they must not change after the parts are attached. A rebuilt
 * character can carry on the clip, time, parent and matrix of the one it replaces, which is then
 * deleted. Each Update starts the following clip when the current one has stopped.
 */
#include "gui/shared/GUICharacter.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

#include "Animation/OrvoAnimation.h"
#include "Effect/OrvoEffect.h"
#include "Effect/OrvoEffectManager.h"
#include "Mesh/OrvoMesh.h"
#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoEntity.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureManager.h"
#include "Shader/OrvoTextureStage.h"
#include "data/SystemInfo.h"
#include "kernel/print.h"
#include "system/GameClient.h"

namespace {

constexpr const char* kSkeleton = "PlayerOrigin";
constexpr const char* kSourceFile = "Source\\gui\\GUICharacter";
// Passed to GameFatalError as fixed numbers; they do not follow the code when it moves.
constexpr int kNullItemsLine = 22;
constexpr int kNullBaseItemsLine = 184;
constexpr unsigned kExpressionFrames = 10;

// Id 0 stands for an empty slot and gives null, as does missing SYSTEMINFO, so callers need a
// single test.
CItemInfo* Item(uint32_t id) {
    return id != 0 && SYSTEMINFO != nullptr ? SYSTEMINFO->GetItemInfo(int32_t(id)) : nullptr;
}

// The texture name of an item: Model's leading number plus TextureOffset, at least five digits.
OrvoString TextureNumberName(const CItemInfo& item) {
    // atoi stops at the first character that is not a digit: "01234_a" with an offset of 2 gives
    // "01236". A Model without a leading number leaves the offset alone, so 3 gives "00003".
    char name[32];
    std::snprintf(name, sizeof name, "%05d", std::atoi(item.Model.c_str()) + item.TextureOffset);
    return OrvoString(name);
}

// The skin by the last character of the face item's Model text; empty for another character.
OrvoString SkinTexture(const CItemInfo* face) {
    static const char* const kSkins[] = {"bodyW.dds", "bodyY.dds", "bodyB.dds", "bodyD.dds"};
    if (face == nullptr || face->Model.Length() == 0) return OrvoString();
    // A Model ending in '2' gives "bodyB.dds". For an empty result ApplySkins leaves the skin
    // textures as they are.
    const char last = face->Model.c_str()[face->Model.Length() - 1];
    return last >= '0' && last <= '3' ? OrvoString(kSkins[last - '0']) : OrvoString();
}

// Null when any step of the way is missing, so that a shader without passes or stages is skipped
// instead of dereferenced.
OrvoTextureStage* FirstStage(const OrvoShaderPtr& shader) {
    if (shader.IsNull()) return nullptr;
    OrvoTechnique* technique = shader->GetBestTechnique();
    OrvoPass* pass = technique != nullptr && technique->GetNumPasses() > 0 ? technique->GetPass(0) : nullptr;
    return pass != nullptr && pass->GetNumTextureStages() > 0 ? pass->GetTextureStage(0) : nullptr;
}

// The clone keeps living in the mesh copy that uses it; the registry forgets its name, so the
// next character can clone under the same name.
void ForgetClone(const OrvoString& name) {
    OrvoShaderManager* shaders = OrvoShaderManager::GetSingletonPtr();
    if (shaders == nullptr) return;
    OrvoResourcePtr registered = shaders->Get(name, OrvoString());
    if (!registered.IsNull()) shaders->Remove(registered);
}

void TextureClone(const OrvoShaderPtr& clone, const OrvoString& cloneName, const OrvoString& texture) {
    if (clone.IsNull()) return;
    // The name is given up below even when the clone has no stage to texture; otherwise it would
    // remain taken for the next character.
    if (OrvoTextureStage* stage = FirstStage(clone)) stage->SetTexture(texture, OrvoTexture::TYPE_2D, -1);
    ForgetClone(cloneName);
}

// Whether every frame of the animated face texture exists: a missing frame would stop the game
// through the engine's error report, so such a face keeps its model's own texture.
bool ExpressionFramesExist(const OrvoString& base) {
    OrvoTextureManager* textures = OrvoTextureManager::GetSingletonPtr();
    const int dot = base.RFind('.');
    if (textures == nullptr || dot < 0) return false;
    for (unsigned i = 0; i < kExpressionFrames; ++i) {
        // The two-digit frame number goes in front of the extension: "face12.dds" gives
        // "face1200.dds" to "face1209.dds". A name without a dot has no place for it and was
        // turned away above.
        const OrvoString frame =
            base.Left(dot) + OrvoStringConverter::ToString(i, 2, '0') + base.Mid(dot, base.Length() - dot);
        if (textures->Get(frame, OrvoString()).IsNull()) {
            ORVO_Print("GUICharacter: the expression frame %s is missing\n", frame.c_str());
            return false;
        }
    }
    return true;
}

// A private copy of the node's mesh, when the node is an entity with a mesh.
OrvoEntity* PrivateMeshEntity(OrvoHierarchy* node) {
    OrvoEntity* entity = OrvoEntity::DynamicCast(node);
    if (entity == nullptr || entity->GetMesh().IsNull()) return nullptr;
    // Textures are about to be changed through this entity's mesh. On a shared mesh the change
    // would also show on other characters wearing the same item.
    entity->CloneMesh(OrvoString(), false);
    return entity;
}

OrvoShaderPtr Clone(OrvoEntity* entity, const OrvoString& shader, const char* cloneName) {
    // A missing part yields a null shader, which the texturing steps skip, so ApplySkins can run
    // through its whole list for an incompletely dressed character.
    if (entity == nullptr || entity->GetMesh().IsNull()) return OrvoShaderPtr();
    return entity->GetMesh()->CloneShader(shader, OrvoString(cloneName), false, OrvoString());
}

void AttachCopy(OrvoHierarchy* source, OrvoHierarchy* at) {
    if (source == nullptr || at == nullptr) return;
    // The source hierarchy belongs to a shared model or effect, so a duplicate is attached and the
    // source stays available for the next character.
    if (OrvoHierarchy* copy = source->DuplicateHierarchies()) at->AddChild(copy);
}

OrvoModelPtr ModelOf(const OrvoString& name) {
    OrvoModelManager* models = OrvoModelManager::GetSingletonPtr();
    OrvoModelPtr model(models != nullptr ? models->Get(name, OrvoString()) : OrvoResourcePtr());
    // Loaded on the spot, because AttachSlot reads the model's root right after this call. Callers
    // still have to test for a null or unloaded model.
    if (!model.IsNull() && !model->IsLoaded()) model->Load(0xFFFFFFFFu);
    return model;
}

}  // namespace

// ---- Construction ----

CGUICharacter::CGUICharacter(const char* model, const CGUIAnimList* list)
    : CGUICharacter(OrvoString(model != nullptr ? model : ""), list) {}

CGUICharacter::CGUICharacter(const OrvoString& model, const CGUIAnimList* list) : OrvoModelNode(model) {
    Init();
    if (list != nullptr && list->GetCount() > 0) SetAnimationList(*list);
}

// Starts from the bare skeleton. m_bAssembled marks a character dressed from slots; without it
// HoldsGroup answers false and ApplySkins does nothing.
CGUICharacter::CGUICharacter() : OrvoModelNode(OrvoString(kSkeleton)) {
    Init();
    m_bAssembled = true;
}

void CGUICharacter::Init() {
    ModelInstall();
    Rename(OrvoString("GuiCharacter"));
    // Gives the iterator a defined place until a clip is played; m_bHasCurrent tells whether it
    // may be followed.
    m_itCurrent = m_Clips.end();
}

CGUICharacter* CGUICharacter::BuildFromItems(CGUICharacter* previous, const uint32_t* items,
                                             const CGUIAnimList* list) {
    if (items == nullptr) GameFatalError(kSourceFile, kNullItemsLine);
    auto* character = new CGUICharacter();
    // Fills the slots before Finish, which attaches whatever they hold. The caller must not use
    // previous afterwards, since Finish deletes it.
    if (SYSTEMINFO != nullptr) SYSTEMINFO->ExpandItemSets(items, character->m_Slots);
    return Finish(character, previous, list);
}

CGUICharacter* CGUICharacter::BuildFromObjects(CGUICharacter* previous, const uint32_t* objects,
                                               const uint32_t* baseItems, const CGUIAnimList* list) {
    if (baseItems == nullptr) GameFatalError(kSourceFile, kNullBaseItemsLine);
    auto* character = new CGUICharacter();
    if (SYSTEMINFO != nullptr) {
        if (objects != nullptr) SYSTEMINFO->ExpandEquipTokens(objects, character->m_Slots);
        SYSTEMINFO->ExpandItemSets(baseItems, character->m_Slots);
    }
    // Slots that are still 0 take the base item of the same place, so baseItems needs kSlots
    // entries. A slot already holding 500 keeps it, and an empty one whose base item is 100 gets
    // 100.
    for (int i = 0; i < kSlots; ++i)
        if (character->m_Slots[i] == 0) character->m_Slots[i] = baseItems[i];
    return Finish(character, previous, list);
}

CGUICharacter* CGUICharacter::Finish(CGUICharacter* character, CGUICharacter* previous,
                                     const CGUIAnimList* list) {
    // The parts must be attached first: ApplySkins finds them by their item's model name among
    // this character's nodes.
    character->AttachSlots();
    character->ApplySkins();
    // A new list starts its clips afresh and takes neither parent nor matrix from previous, so
    // placing the character is then up to the caller. Without a list TakeOver copies all of that,
    // which has to happen before the delete. In both cases the new character has loaded its model
    // groups before the old one unloads its own.
    if (previous != nullptr && list != nullptr) {
        character->SetAnimationList(*list);
        delete previous;
    } else if (previous != nullptr) {
        character->TakeOver(*previous);
        delete previous;
    } else if (list != nullptr) {
        character->SetAnimationList(*list);
    }
    // A step of zero time brings the freshly attached parts up to date before the character is
    // shown. The base class's Update is called directly, so no change of clip is considered yet.
    character->OrvoModelNode::Update(0.0f, false, true);
    return character;
}

CGUICharacter::~CGUICharacter() {
    // Uses the same HoldsGroup test as AttachSlot, so an item filling several slots is unloaded
    // through the one slot that loaded it. The face, loaded separately in AttachSlots, is covered
    // by the default case.
    for (int slot = 0; slot < kSlots; ++slot)
        if (HoldsGroup(slot))
            if (CItemInfo* item = Item(m_Slots[slot])) item->UnloadModelGroup();
    m_ExpressionShader.SetNull();
    m_Clips.clear();
}

// ---- Slots ----

bool CGUICharacter::HoldsGroup(int slot) const {
    if (!m_bAssembled || m_Slots[slot] == 0) return false;
    // A set item can fill several slots but is loaded and attached once. With 700 as upper, lower
    // and shoes, the upper slot holds the group, lower equals upper and shoes equal lower, so
    // neither of those two loads it again.
    switch (slot) {
        case SLOT_HAIR:
        case SLOT_LOWER:
            return m_Slots[slot] != m_Slots[SLOT_UPPER];
        case SLOT_PR:
            return m_Slots[SLOT_PR] != m_Slots[SLOT_UPPER];
        case SLOT_SHOES:
            return m_Slots[SLOT_SHOES] != m_Slots[SLOT_LOWER];
        default:
            return true;
    }
}

void CGUICharacter::AttachSlots() {
    static const int kOrder[] = {SLOT_UPPER,   SLOT_LOWER,    SLOT_HAIR,     SLOT_SHOES,
                                 SLOT_PR,      SLOT_ACC_FACE, SLOT_ACC_BODY, SLOT_ACC_HAND,
                                 SLOT_ACC_ARM, SLOT_ACC_FOOT, SLOT_ACC_BACK};
    for (int slot : kOrder) AttachSlot(slot);
    // The face is absent from the order above because it brings no part of its own. Its group is
    // loaded for the textures that ApplySkins puts on the hair part.
    if (CItemInfo* face = Item(m_Slots[SLOT_FACE])) face->LoadModelGroup();
}

void CGUICharacter::AttachSlot(int slot) {
    if (!HoldsGroup(slot)) return;
    CItemInfo* item = Item(m_Slots[slot]);
    if (item == nullptr) return;
    const bool loaded = item->LoadModelGroup();
    // Slots up to SLOT_SHOES give up when their group fails to load; the slots numbered after it
    // still try to find their model or effect.
    if (!loaded && slot <= SLOT_SHOES) return;
    // Indexed by slot. Shoes and foot accessories use the nodes "shoesL" and "shoesR" instead, and
    // the face is not attached here.
    static const char* const kAttachNodes[kSlots] = {"head",      nullptr,    "top",   "top",
                                                     nullptr,     "item",     "head",  "item",
                                                     "shouzhiR7", "shangbiL", nullptr, "item"};
    if (slot == SLOT_ACC_BODY) {
        OrvoEffectManager* effects = OrvoEffectManager::GetSingletonPtr();
        // The body accessory is an effect rather than a model, and its name is a sum: Index 4000
        // with TextureOffset 2 looks up "4002".
        const OrvoString name = OrvoStringConverter::ToString(item->Index + item->TextureOffset);
        OrvoEffectPtr effect(effects != nullptr ? effects->Get(name, OrvoString()) : OrvoResourcePtr());
        if (!effect.IsNull()) AttachCopy(effect->GetRoot(), GetSubHierarchy(OrvoString(kAttachNodes[slot])));
        return;
    }
    OrvoModelPtr model = ModelOf(item->Model);
    if (model.IsNull() || !model->IsLoaded() || model->GetRoot() == nullptr) return;
    if (slot == SLOT_SHOES || slot == SLOT_ACC_FOOT) {
        // One model holds both sides as children named after it: for Model "00123" these are
        // "00123L" and "00123R". A missing side is skipped by AttachCopy without affecting the
        // other.
        AttachCopy(model->GetRoot()->GetChild(item->Model + "L"), GetSubHierarchy(OrvoString("shoesL")));
        AttachCopy(model->GetRoot()->GetChild(item->Model + "R"), GetSubHierarchy(OrvoString("shoesR")));
        return;
    }
    AttachCopy(model->GetRoot(), GetSubHierarchy(OrvoString(kAttachNodes[slot])));
}

void CGUICharacter::ApplySkins() {
    if (!m_bAssembled) return;
    const CItemInfo* hair = Item(m_Slots[SLOT_HAIR]);
    const CItemInfo* face = Item(m_Slots[SLOT_FACE]);
    const CItemInfo* upper = Item(m_Slots[SLOT_UPPER]);
    const CItemInfo* lower = Item(m_Slots[SLOT_LOWER]);
    const CItemInfo* shoes = Item(m_Slots[SLOT_SHOES]);
    // Finds an attached part by its item's Model plus a side suffix. Null for an empty slot, which
    // the helpers below pass on as a null entity and a null shader.
    auto node = [this](const CItemInfo* item, const char* suffix) -> OrvoHierarchy* {
        return item != nullptr ? GetSubHierarchy(item->Model + suffix) : nullptr;
    };
    // Mesh copies and clones first, then textures, each clone forgotten by the registry after.
    OrvoEntity* hairNode = PrivateMeshEntity(node(hair, ""));
    OrvoEntity* upperNode = PrivateMeshEntity(node(upper, ""));
    OrvoEntity* lowerNode = PrivateMeshEntity(node(lower, ""));
    OrvoEntity* shoesL = PrivateMeshEntity(node(shoes, "L"));
    OrvoEntity* shoesR = PrivateMeshEntity(node(shoes, "R"));
    const OrvoString hairModel = hair != nullptr ? hair->Model : OrvoString();
    // The hair part also carries the skin of the head and the face, so three shaders are cloned
    // from it. For Model "01234" the first is "01234/body".
    const OrvoShaderPtr skinHead = Clone(hairNode, hairModel + "/body", "skinHead");
    const OrvoShaderPtr skinHair = Clone(hairNode, hairModel + "/hair", "skinHair");
    const OrvoShaderPtr newFace = Clone(hairNode, hairModel + "/face", "newFace");
    const OrvoString upperModel = upper != nullptr ? upper->Model : OrvoString();
    const OrvoShaderPtr skinUpper = Clone(upperNode, upperModel + "/body", "skinUpper");
    const OrvoShaderPtr skinCloth = Clone(upperNode, upperModel + "/upper", "skinCloth");
    const OrvoString lowerModel = lower != nullptr ? lower->Model : OrvoString();
    const OrvoShaderPtr skinLower = Clone(lowerNode, lowerModel + "/body", "skinLower");
    const OrvoShaderPtr skinTrousers = Clone(lowerNode, lowerModel + "/lower", "skinTrousers");
    const OrvoString shoesModel = shoes != nullptr ? shoes->Model : OrvoString();
    const OrvoShaderPtr skinShoesL = Clone(shoesL, shoesModel + "L/shoes", "skinShoesL");
    const OrvoShaderPtr skinFootL = Clone(shoesL, shoesModel + "L/body", "skinFootL");
    const OrvoShaderPtr skinShoesR = Clone(shoesR, shoesModel + "R/shoes", "skinShoesR");
    const OrvoShaderPtr skinFootR = Clone(shoesR, shoesModel + "R/body", "skinFootR");

    // All bare skin takes its tone from the face item, so that head, arms, legs and feet match
    // whatever clothes are worn. The names in the list must equal those used for cloning, since
    // the registry is searched by them.
    const OrvoString skin = SkinTexture(face);
    for (const auto& [clone, name] : {std::pair{&skinHead, "skinHead"},
                                      {&skinUpper, "skinUpper"},
                                      {&skinLower, "skinLower"},
                                      {&skinFootL, "skinFootL"},
                                      {&skinFootR, "skinFootR"}})
        if (skin.Length() > 0) TextureClone(*clone, OrvoString(name), skin);
    if (!newFace.IsNull() && face != nullptr) {
        const OrvoString expression = face->Model + ".dds";
        OrvoTextureStage* stage = FirstStage(newFace);
        if (stage != nullptr && ExpressionFramesExist(expression))
            stage->SetAnimTextures(expression, kExpressionFrames, 0.0f, OrvoTexture::TYPE_2D, -1);
        // Kept even when the frames are missing, in which case the face stays on its model's
        // texture. SetExpressionFrame works through this pointer.
        m_ExpressionShader = newFace;
        ForgetClone(OrvoString("newFace"));
    }
    if (hair != nullptr) TextureClone(skinHair, OrvoString("skinHair"), TextureNumberName(*hair));
    if (upper != nullptr) TextureClone(skinCloth, OrvoString("skinCloth"), TextureNumberName(*upper));
    if (lower != nullptr) TextureClone(skinTrousers, OrvoString("skinTrousers"), TextureNumberName(*lower));
    if (shoes != nullptr) {
        TextureClone(skinShoesL, OrvoString("skinShoesL"), TextureNumberName(*shoes));
        TextureClone(skinShoesR, OrvoString("skinShoesR"), TextureNumberName(*shoes));
    }

    // Accessories, each node with its own mesh copy and its own item's texture.
    auto accessory = [&](int slot, const char* suffix,
                         std::initializer_list<std::pair<const char*, const char*>> clones) {
        const CItemInfo* item = Item(m_Slots[slot]);
        if (item == nullptr) return;
        // The part may be missing, for example when its model failed to load; the clones are then
        // null and the texturing loop passes over them.
        OrvoEntity* entity = PrivateMeshEntity(node(item, suffix));
        std::vector<std::pair<OrvoShaderPtr, const char*>> made;
        for (const auto& [shader, cloneName] : clones)
            made.emplace_back(Clone(entity, item->Model + suffix + shader, cloneName), cloneName);
        for (const auto& [clone, cloneName] : made)
            TextureClone(clone, OrvoString(cloneName), TextureNumberName(*item));
    };
    accessory(SLOT_ACC_FACE, "", {{"/ACC_FACE", "skinAccFace"}, {"/ACC_FACE_B", "skinAccFace_B"}});
    accessory(SLOT_ACC_HAND, "", {{"/ACC_HAND", "skinAccHand"}});
    accessory(SLOT_ACC_ARM, "", {{"/ACC_ARM", "skinAccArm"}});
    // Left and right are separate parts, so each needs its own mesh copy and clone name. For Model
    // "00123" the left shader is "00123L/ACC_FOOT".
    accessory(SLOT_ACC_FOOT, "L", {{"/ACC_FOOT", "skinAccFootL"}});
    accessory(SLOT_ACC_FOOT, "R", {{"/ACC_FOOT", "skinAccFootR"}});
}

// ---- Clips ----

void CGUICharacter::SetAnimationList(const CGUIAnimList& list) {
    // Merges into the clips already present: a number that exists is overwritten, and others stay.
    // The first clip of the map then starts, even if another one was playing.
    for (int i = 0; i < list.GetCount(); ++i) {
        CClip& clip = m_Clips[list[i].m_nIndex];
        clip.name = list[i].m_strName;
        clip.next = list[i].m_nNext;
    }
    if (!m_Clips.empty()) PlayEntry(m_Clips.begin());
}

void CGUICharacter::PlayAnimationById(int32_t number) {
    // An unknown number changes nothing, and the current clip plays on.
    ClipMap::iterator entry = m_Clips.find(number);
    if (entry != m_Clips.end()) PlayEntry(entry);
}

void CGUICharacter::PlayEntry(ClipMap::iterator entry) {
    m_itCurrent = entry;
    m_bHasCurrent = true;
    if (m_Clips.empty()) return;
    const int32_t next = entry->second.next;
    // A clip loops when it names itself or a clip that is not in the map. In the idle list clip 4
    // names 5, which exists, so it plays once and Update then starts 5; a clip naming 99 would
    // loop.
    const bool loop = next == entry->first || m_Clips.count(next) == 0;
    // The old controller must be told to fade before the pointer is overwritten. It fades out
    // while the new clip rises from weight 0, so the two blend over kFade.
    if (m_pController != nullptr) m_pController->FadeOut(kFade, true);
    m_pController = CreateAnimation(entry->second.name);
    if (m_pController != nullptr) m_pController->Weight(0.0f).Play(0.0f).Loop(loop).FadeIn(kFade, false);
}

void CGUICharacter::TakeOver(CGUICharacter& previous) {
    m_Clips = previous.m_Clips;
    if (previous.m_bHasCurrent) {
        // The iterator of previous points into its own map, so the clip is looked up by number in
        // the copy.
        m_itCurrent = m_Clips.find(previous.m_itCurrent->first);
        m_bHasCurrent = m_itCurrent != m_Clips.end();
    }
    if (m_bHasCurrent) {
        // The clip continues where it stood and without a fade, so a change of clothes does not
        // interrupt the movement: 1.5 into clip 3 on the old character becomes 1.5 into clip 3 on
        // the new one.
        const float time = previous.m_pController != nullptr ? previous.m_pController->GetTime() : 0.0f;
        const int32_t next = m_itCurrent->second.next;
        const bool loop = next == m_itCurrent->first || m_Clips.count(next) == 0;
        m_pController = CreateAnimation(m_itCurrent->second.name);
        if (m_pController != nullptr) {
            m_pController->SetTime(time);
            m_pController->Play(time).Loop(loop);
        }
    }
    if (OrvoHierarchy* parent = previous.GetParent()) *parent << this;
    SetMatrix(previous.GetMatrix());
}

void CGUICharacter::SetExpressionFrame(uint32_t frame) {
    // Without a face shader the call does nothing. The face texture has frames 0 to 9, and the
    // number is passed on unchecked.
    if (!m_ExpressionShader.IsNull()) m_ExpressionShader->SetCurrentFrame(frame);
}

int CGUICharacter::Update(float time, bool originOnly, bool descend) {
    // A controller the node has let go of is forgotten; one still waiting for its animation
    // to load is the node's too.
    bool live = false;
    // Only pointers are compared here, because m_pController may already be gone and must not be
    // followed until the node is found to hold it still.
    for (const auto& [handle, controller] : GetAnimations()) live = live || controller == m_pController;
    for (const OrvoAnimationController* pending : GetPendingAnimations())
        live = live || pending == m_pController;
    if (!live) m_pController = nullptr;
    // Looping clips do not stop by themselves, so this concerns clips with a successor. It runs
    // before the base Update, so that the new controller already gets this frame's time.
    if (m_pController != nullptr && m_pController->IsStop() && !m_Clips.empty() && m_bHasCurrent)
        PlayAnimationById(m_itCurrent->second.next);
    return OrvoModelNode::Update(time, originOnly, descend);
}
