#pragma once

// A 3D character of the screens: an engine model node that may be assembled from the twelve
// equipment slots of a player character (hair, face, upper, lower, shoes, pr and the six
// accessories), plays numbered clips that chain into each other with a cross-fade, shows an
// expression frame of its animated face texture, and, when rebuilt after an equipment change,
// takes over the place, matrix and running clip of the character it replaces.
//
// Assembly hangs each slot item's model (its Model text names the model; slot 7 an effect
// named by Index + TextureOffset) under a fixed node of the skeleton "PlayerOrigin", and gives
// the attached meshes private shader copies with textures from the item data: the skin by the
// last digit of the face item's Model text ("bodyW.dds", "bodyY.dds", "bodyB.dds",
// "bodyD.dds"), cloth and accessories by texture number (Model + TextureOffset, "%05d"), the
// face by the 10-frame animated texture Model + ".dds". An item standing in several slots
// (upper and lower, lower and shoes, upper and hair or pr) is attached once. Each loaded item
// model group is held, counted, until the character is destroyed.

#include <cstdint>
#include <map>

#include "Object/OrvoModelNode.h"
#include "Shader/OrvoShader.h"
#include "gui/shared/GUIAnimList.h"

class OrvoAnimationController;

class CGUICharacter : public OrvoModelNode {
public:
    static constexpr int kSlots = 12;
    enum ESlot {
        SLOT_HAIR,
        SLOT_FACE,
        SLOT_UPPER,
        SLOT_LOWER,
        SLOT_SHOES,
        SLOT_PR,
        SLOT_ACC_FACE,
        SLOT_ACC_BODY,
        SLOT_ACC_HAND,
        SLOT_ACC_ARM,
        SLOT_ACC_FOOT,
        SLOT_ACC_BACK,
    };
    // Clip fades, in the animation controller's time unit.
    static constexpr float kFade = 15.0f;

    // A character of a model (scenery, or node type 2 of the scene documents); null gives an
    // empty name.
    CGUICharacter(const char* model, const CGUIAnimList* list);
    CGUICharacter(const OrvoString& model, const CGUIAnimList* list);
    ~CGUICharacter() override;
    CGUICharacter(const CGUICharacter&) = delete;
    CGUICharacter& operator=(const CGUICharacter&) = delete;

    // A player character from twelve item ids (set items spread over their members' slots).
    // Null item ids end the program through the game's fatal report. With a previous
    // character the new one takes its place, matrix and clip, and the previous one is deleted.
    static CGUICharacter* BuildFromItems(CGUICharacter* previous, const uint32_t* items,
                                         const CGUIAnimList* list);
    // The same from twelve equipped item-object ids, the base items filling what the objects
    // leave empty. Null base items end the program through the game's fatal report.
    static CGUICharacter* BuildFromObjects(CGUICharacter* previous, const uint32_t* objects,
                                           const uint32_t* baseItems, const CGUIAnimList* list);

    // Copies the entries (a later one of the same number wins) and plays the smallest number.
    void SetAnimationList(const CGUIAnimList& list);
    // Plays that clip with a cross-fade; a number the character lacks changes nothing.
    void PlayAnimationById(int32_t clip);
    // The expression frame of the face texture; nothing without an expression shader.
    void SetExpressionFrame(uint32_t frame);
    int Update(float time, bool originOnly, bool descend) override;

    const uint32_t* GetSlots() const { return m_Slots; }
    // The number of the clip playing; -1 before any.
    int32_t GetCurrentClip() const { return m_bHasCurrent ? m_itCurrent->first : -1; }
    OrvoAnimationController* GetController() const { return m_pController; }
    const OrvoShaderPtr& GetExpressionShader() const { return m_ExpressionShader; }

private:
    struct CClip {
        OrvoString name;
        int32_t next = -1;
    };
    typedef std::map<int32_t, CClip> ClipMap;

    // An assembling character: "PlayerOrigin" with its slots still to fill.
    CGUICharacter();
    static CGUICharacter* Finish(CGUICharacter* character, CGUICharacter* previous, const CGUIAnimList* list);
    void Init();
    void AttachSlots();
    void AttachSlot(int slot);
    void ApplySkins();
    void TakeOver(CGUICharacter& previous);
    void PlayEntry(ClipMap::iterator entry);
    // Whether the slot's model group was loaded at assembly (and is held).
    bool HoldsGroup(int slot) const;

    uint32_t m_Slots[kSlots] = {};
    OrvoAnimationController* m_pController = nullptr;
    ClipMap m_Clips;
    ClipMap::iterator m_itCurrent;
    bool m_bHasCurrent = false;
    OrvoShaderPtr m_ExpressionShader;
    bool m_bAssembled = false;
};
