/*
 * Shows one item at a time as a slowly turning model under a preview node with its own render
 * layer and outline. Replace drops the old model, loads the new item's model group and builds a
 * CPreviewModelNode, which clones the mesh and its shaders and textures them for the item. The
 * model's matrix is carried from one item to the next, so the turn goes on where it was. Each
 * model node releases in its destructor the group that Replace loaded for it.
 */
#include "gui/shared/ItemPreview.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Mesh/OrvoMesh.h"
#include "Object/OrvoEntity.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureStage.h"
#include "data/SystemInfo.h"

namespace {

constexpr int kLayer = 810;
constexpr float kOutline = 0.01f;

// One shader of the preview mesh: which one to clone, the name its clone gets, and how the clone's
// texture name is formed.
struct CPart {
    const char* shader;  // "%s" is the model's name
    // Also the key under which the clone is found in the shader registry when it is taken out
    // again.
    const char* clone;
    enum ETexture { SKIN, EXPRESSION, NUMBER, ICON } texture;
    bool forgotten;  // taken out of the shader registry after texturing
};

// In texturing order.
const CPart kParts[] = {
    {"%s/body", "skinBody", CPart::SKIN, true},
    {"%s/expr", "skinExpr", CPart::EXPRESSION, false},
    {"%s/hair", "skinHair", CPart::NUMBER, true},
    {"%s/face", "skinFace", CPart::SKIN, true},
    {"%s/upper", "skinCloth", CPart::NUMBER, true},
    {"%s/lower", "skinTrousers", CPart::NUMBER, true},
    {"%s/shoes", "skinShoes", CPart::NUMBER, true},
    {"ItemPrevp/item", "skinItem", CPart::NUMBER, true},
    {"set_box/set_icon", "skinSet", CPart::ICON, true},
    {"%s/ACC_HAND", "skinAccHand", CPart::NUMBER, true},
    {"%s/ACC_FACE", "skinAccFace", CPart::NUMBER, true},
    {"%s/ACC_FACE_B", "skinAccFace_B", CPart::NUMBER, true},
    {"%s/ACC_ARM", "skinAccArm", CPart::NUMBER, true},
    {"%s/ACC_CLOTH", "skinAccBody", CPart::NUMBER, true},
    {"%s/ACC_FOOT", "skinAccFoot", CPart::NUMBER, true},
};
// The order the clones are made in (rows of kParts, from 0).
const int kCloneOrder[] = {2, 3, 4, 5, 6, 7, 8, 0, 1, 9, 10, 11, 12, 13, 14};

// Render states take a 32-bit integer, so the float's bit pattern is passed unchanged rather than
// converted: 1.0f becomes 0x3F800000, not 1.
uint32_t FloatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The number is the model's leading digits plus the item's texture offset. Model "00120" with
// offset 3 gives "00123" for a plain part, "0012300" for the expression and "00123i" for the icon.
// Skins ignore it and go by the model's last character.
OrvoString TextureOf(const CItemInfo& item, CPart::ETexture kind) {
    const int number = std::atoi(item.Model.c_str()) + item.TextureOffset;
    char name[32];
    switch (kind) {
        case CPart::SKIN: {
            static const char* const kSkins[] = {"bodyW.dds", "bodyY.dds", "bodyB.dds", "bodyD.dds"};
            // An empty model name yields 0 here instead of reading before its start; anything but
            // '0' to '3' gives an empty texture name.
            const char last = item.Model.Length() > 0 ? item.Model.c_str()[item.Model.Length() - 1] : 0;
            return last >= '0' && last <= '3' ? OrvoString(kSkins[last - '0']) : OrvoString();
        }
        case CPart::EXPRESSION:
            std::snprintf(name, sizeof name, "%05d00", number);
            break;
        case CPart::ICON:
            std::snprintf(name, sizeof name, "%05di", number);
            break;
        default:
            std::snprintf(name, sizeof name, "%05d", number);
            break;
    }
    return OrvoString(name);
}

// Replaces the first "%s" by plain text search, not by printf: "%s/hair" with "00120p" gives
// "00120p/hair", while "ItemPrevp/item" passes through unchanged.
OrvoString ShaderName(const char* pattern, const OrvoString& model) {
    const std::string text = pattern;
    const size_t at = text.find("%s");
    return OrvoString(at == std::string::npos
                          ? text.c_str()
                          : (text.substr(0, at) + model.c_str() + text.substr(at + 2)).c_str());
}

}  // namespace

// ---- The preview model ----

CPreviewModelNode::CPreviewModelNode(int32_t itemId, bool, const OrvoString& name)
    : OrvoModelNode(name), m_nItemId(itemId) {
    ModelInstall();
    const CItemInfo* item = SYSTEMINFO != nullptr ? SYSTEMINFO->GetItemInfo(itemId) : nullptr;
    OrvoEntity* entity = OrvoEntity::DynamicCast(GetSubHierarchy(name));
    // Without an item, an entity or a mesh the node stays as installed, with no clones made. The
    // destructor still runs its release.
    if (item == nullptr || entity == nullptr || entity->GetMesh().IsNull()) return;
    entity->CloneMesh(OrvoString(), false);
    // Indexed by row of kParts, not by cloning order, so the texturing loop below can walk the
    // table from the top.
    OrvoShaderPtr clones[sizeof kParts / sizeof kParts[0]];
    for (int row : kCloneOrder)
        clones[row] = entity->GetMesh()->CloneShader(ShaderName(kParts[row].shader, name),
                                                     OrvoString(kParts[row].clone), false, OrvoString());
    OrvoShaderManager* shaders = OrvoShaderManager::GetSingletonPtr();
    for (size_t row = 0; row < sizeof kParts / sizeof kParts[0]; ++row) {
        // A shader that could not be cloned leaves its row null, and the other rows go on.
        if (clones[row].IsNull()) continue;
        OrvoTechnique* technique = clones[row]->GetBestTechnique();
        OrvoPass* pass =
            technique != nullptr && technique->GetNumPasses() > 0 ? technique->GetPass(0) : nullptr;
        if (pass != nullptr && pass->GetNumTextureStages() > 0)
            pass->GetTextureStage(0)->SetTexture(TextureOf(*item, kParts[row].texture), OrvoTexture::TYPE_2D,
                                                 -1);
        // Clone names are the same for every preview, so an entry is removed once textured. The
        // clones array still holds a reference while this loop runs.
        if (!kParts[row].forgotten || shaders == nullptr) continue;
        OrvoResourcePtr registered = shaders->Get(OrvoString(kParts[row].clone), OrvoString());
        if (!registered.IsNull()) shaders->Remove(registered);
    }
}

// Balances the LoadModelGroup call in Replace, which creates this node only after a successful
// load. The item is looked up again by id, as no pointer to it is kept.
CPreviewModelNode::~CPreviewModelNode() {
    CItemInfo* item = SYSTEMINFO != nullptr ? SYSTEMINFO->GetItemInfo(m_nItemId) : nullptr;
    if (item != nullptr) item->UnloadModelGroup();
}

// ---- The preview ----

CItemPreview::CItemPreview() : OrvoNode(OrvoString("GUIPrevRoot")), m_SavedMatrix(mat4_identity) {
    SetRenderState(ORVORENDERSTATE_OUTLINEWIDTH, FloatBits(kOutline));
    SetRenderLayer(kLayer);
}

CItemPreview::~CItemPreview() {
    delete m_pModel;
}

// The matrix has to be read before the old model is deleted. If the item is unknown or its group
// fails to load, the preview stays empty, but the saved matrix waits for the next model.
void CItemPreview::Replace(int32_t itemId, bool face) {
    if (m_pModel != nullptr) {
        m_SavedMatrix = m_pModel->GetMatrix();
        delete m_pModel;
        m_pModel = nullptr;
    }
    CItemInfo* item = SYSTEMINFO != nullptr ? SYSTEMINFO->GetItemInfo(itemId) : nullptr;
    if (item == nullptr) return;
    OrvoString name = item->Model + "p";
    if (!item->LoadModelGroup()) return;
    // SubType 100 wins over face. Otherwise the name stays the item's model plus "p", such as
    // "00120p".
    if (item->SubType == 100)
        name = OrvoString("set_box");
    else if (face)
        name = OrvoString("PrevFace");
    m_pModel = new CPreviewModelNode(itemId, face, name);
    *this << m_pModel;
    m_pModel->SetMatrix(m_SavedMatrix);
}

void CItemPreview::ShowItemById(int32_t itemId) {
    const CItemInfo* item = SYSTEMINFO != nullptr ? SYSTEMINFO->GetItemInfo(itemId) : nullptr;
    Replace(itemId, item != nullptr && item->Type == 1);
}

// A null object empties the preview. Clear does not save the matrix itself, so it is saved here
// first for the next item to take up.
void CItemPreview::ShowItem(const CItemObject* object) {
    if (object == nullptr) {
        if (m_pModel != nullptr) m_SavedMatrix = m_pModel->GetMatrix();
        Clear();
        return;
    }
    Replace(object->GetItemId(), object->GetKind() == 1);
}

void CItemPreview::Clear() {
    delete m_pModel;
    m_pModel = nullptr;
}

// The turn is a fixed step per call, whatever the time passed, and comes before the base update so
// that the new rotation is in place when the node updates.
int CItemPreview::Update(float time, bool originOnly, bool descend) {
    if (m_pModel != nullptr) m_pModel->RotateY(kTurn);
    return OrvoNode::Update(time, originOnly, descend);
}
