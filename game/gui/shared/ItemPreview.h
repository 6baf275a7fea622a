#pragma once

// The try-on preview of the item screens: a scene node holding at most one preview model, the
// model of one item ("<Model>p", "set_box" for set items, "PrevFace" for faces) whose parts get
// private shader copies with textures from the item's data, turning slowly. A new model takes
// the turn of the one it replaces; each model holds its item's model group while it is shown.

#include <cstdint>

#include "Math/OrvoMat4.h"
#include "Object/OrvoModelNode.h"
#include "Object/OrvoNode.h"

class CItemObject;

class CPreviewModelNode : public OrvoModelNode {
public:
    CPreviewModelNode(int32_t itemId, bool face, const OrvoString& name);
    ~CPreviewModelNode() override;
    CPreviewModelNode(const CPreviewModelNode&) = delete;
    CPreviewModelNode& operator=(const CPreviewModelNode&) = delete;

    int32_t GetItemId() const { return m_nItemId; }

private:
    int32_t m_nItemId;
};

class CItemPreview : public OrvoNode {
public:
    // Radians turned every update.
    static constexpr float kTurn = 0.1f;

    CItemPreview();
    ~CItemPreview() override;
    CItemPreview(const CItemPreview&) = delete;
    CItemPreview& operator=(const CItemPreview&) = delete;

    // The model of the item; an id without an item, or whose model group does not load, leaves
    // the preview empty.
    void ShowItemById(int32_t itemId);
    // The same for an object's item (the face flag is its kind byte); null only empties it.
    void ShowItem(const CItemObject* object);
    // Empties the preview without keeping the model's turn.
    void Clear();
    int Update(float time, bool originOnly, bool descend) override;

    CPreviewModelNode* GetModel() const { return m_pModel; }

private:
    void Replace(int32_t itemId, bool face);

    CPreviewModelNode* m_pModel = nullptr;
    OrvoMat4 m_SavedMatrix;
};
