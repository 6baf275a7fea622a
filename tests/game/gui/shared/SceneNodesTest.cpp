// The screens' 3D nodes on the demo data: the try-on preview drawn in front of a GUI camera
// and read back, its turn carried from model to model, its model groups held while shown; the
// GUI character's clips chaining and looping, an equipment rebuild taking over place, matrix
// and clip, and its item model groups held once per item; the player tag's badge, ping and
// icons.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Animation/OrvoAnimation.h"
#include "Animation/OrvoAnimationSource.h"
#include "Buffer/OrvoBuffer.h"
#include "Buffer/OrvoVertexDeclaration.h"
#include "Mesh/OrvoMesh.h"
#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoEntity.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "data/SystemInfo.h"
#include "game/gui/GuiStage.h"
#include "gui/shared/GUICharacter.h"
#include "gui/shared/ItemPreview.h"
#include "gui/shared/PlayerTag.h"

namespace {

// Puts the screens' 3D nodes on a GuiStage and judges them by the red pixels drawn, by their clips
// and matrices, and by the use counts in SYSTEMINFO->m_ModelRefs. QuadModel registers a model made
// in code, and SceneNodes places test items in the global item table that lead to such models. The
// table and the managers outlast a single object, so both helpers undo their entries: QuadModel in
// its destructor, the fixture in TearDown.
constexpr uint32_t kRed = 0xFFFF0000u;

// The layout the vertex declaration in Quad() describes by hand: position at byte 0, normal at 12,
// colour at 24, 28 bytes in all. A change here needs the same change there.
struct QuadVertex {
    float x, y, z;
    float nx, ny, nz;
    uint32_t color;
};

// A model built in code: one red unlit quad, an entity named as the model (as the try-on
// models name theirs), centred on the model's origin.
class QuadModel : public OrvoManualResourceLoader {
public:
    // Light is off so the quad's pixels keep the exact colour RedPixels() looks for, and culling
    // is off so the quad can be seen from both sides as it turns. The model is created with this
    // object as its loader, so the object has to live for as long as the model may still be
    // loaded.
    explicit QuadModel(const char* name) : m_strName(name) {
        m_ShaderResource = OrvoShaderManager::GetSingleton().Create(
            OrvoString((m_strName + "_shader").c_str()), OrvoString(), nullptr, nullptr);
        m_Shader = OrvoShaderPtr(m_ShaderResource);
        OrvoPass* pass = m_Shader->CreateTechnique()->CreatePass();
        pass->SetLightEnabled(false);
        pass->SetCullingMode(ORVOCULL_NONE);
        m_Model = OrvoModelManager::GetSingleton().Create(OrvoString(name), OrvoString(), this, nullptr);
    }
    // The model goes first, as its submesh uses the shader. The typed pointer is then let go
    // before the manager removes the shader's resource.
    ~QuadModel() override {
        OrvoModelManager::GetSingleton().Remove(m_Model);
        m_Shader.SetNull();
        OrvoShaderManager::GetSingleton().Remove(m_ShaderResource);
    }
    // There is no file to read, so nothing is prepared here and loadEndImpl does the work.
    OrvoResource::STATE loadBeginImpl(OrvoResource*, unsigned int) override {
        return OrvoResource::STATE_LOADED;
    }
    // Builds the tree of a root node with one entity and hands it to the model. The cast holds
    // because this loader is given to the model manager alone, so the resource is a model.
    void loadEndImpl(OrvoResource* resource) override {
        OrvoNode* root = new OrvoNode(OrvoString("root"));
        auto* entity = new OrvoEntity(OrvoString(m_strName.c_str()));
        entity->SetMesh(Quad());
        *root << entity;
        static_cast<OrvoModel*>(resource)->SetRoot(root);
    }

private:
    OrvoMeshPtr Quad() const {
        OrvoBufferManager& buffers = OrvoBufferManager::GetSingleton();
        OrvoMeshPtr mesh(new OrvoMesh(OrvoString(m_strName.c_str())));
        OrvoVertexDeclaration* declaration = buffers.CreateVertexDeclaration();
        // The second figure is the byte offset within QuadVertex.
        declaration->AddElement(0, 0, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_POSITION, 0);
        declaration->AddElement(0, 12, ORVODECLTYPE_FLOAT3, ORVODECLUSAGE_NORMAL, 0);
        declaration->AddElement(0, 24, ORVODECLTYPE_COLOR, ORVODECLUSAGE_COLOR, 0);
        const QuadVertex vertices[4] = {{-1, 1, 0, 0, 0, -1, kRed},
                                        {1, 1, 0, 0, 0, -1, kRed},
                                        {-1, -1, 0, 0, 0, -1, kRed},
                                        {1, -1, 0, 0, 0, -1, kRed}};
        OrvoVertexBufferPtr vb =
            buffers.CreateVertexBuffer(sizeof(QuadVertex), 4, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
        vb->Write(0, sizeof vertices, vertices, true);
        OrvoVertexBufferBinding* binding = buffers.CreateVertexBufferBinding();
        binding->Bind(0, vb);
        mesh->SetVertexDeclaration(declaration);
        mesh->SetVertexBufferBinding(binding);
        // Two triangles sharing the edge from corner 1 to corner 2, both wound the same way.
        const uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
        OrvoIndexBufferPtr ib = buffers.CreateIndexBuffer(OrvoIndexBuffer::FMT_INDEX16, 6,
                                                          OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
        ib->Write(0, sizeof indices, indices, true);
        OrvoSubmesh* submesh = mesh->CreateSubmesh(OrvoString("part"));
        submesh->SetIndexBuffer(ib, 0, 6, true);
        submesh->SetShader(m_Shader);
        // The quad is flat, so the box has no depth. It is set on the submesh and on the mesh,
        // since nothing here works it out from the vertices.
        const OrvoAABB box(OrvoVec3(-1, -1, 0), OrvoVec3(1, 1, 0));
        submesh->SetAABB(box);
        mesh->SetAABB(box);
        return mesh;
    }

    std::string m_strName;
    // Both hold the same shader: this one is what the manager's Remove takes, the typed one is
    // what the submesh uses.
    OrvoResourcePtr m_ShaderResource;
    OrvoShaderPtr m_Shader;
    OrvoResourcePtr m_Model;
};

// The fixture for the tests below. It lends them items of their own and two measures, the users of
// a model group and the count of red pixels.
class SceneNodes : public guitest::GuiStage {
protected:
    // Deletes the test's items and puts the data's own back, before the base class takes the stage
    // down.
    void TearDown() override {
        for (auto& [id, previous] : m_Replaced) {
            delete SYSTEMINFO->m_ItemTable[id];
            SYSTEMINFO->m_ItemTable[id] = previous;
        }
        GuiStage::TearDown();
    }

    // An item whose model is `model` (its folder made in the data), replacing the data's item.
    CItemInfo& AddItem(int32_t id, const char* model) {
        // Use an id once per test: a second call would note the first test item as the one to put
        // back.
        std::filesystem::create_directories(m_Data / (std::string("Resource/model/") + model));
        auto* item = new CItemInfo;
        item->Index = id;
        item->Model = model;
        // Noted before the table is overwritten, or the data's item would be lost.
        m_Replaced.emplace_back(id, SYSTEMINFO->m_ItemTable[id]);
        SYSTEMINFO->m_ItemTable[id] = item;
        return *item;
    }
    // Users of the item model's folder, whose path is the key. The key is looked up first and a
    // missing one counts as 0, so a group nobody has taken and one given back read the same.
    static int32_t GroupUsers(const char* model) {
        const std::string key = std::string("./Resource/model/") + model + "/";
        CNamedRefTable& refs = SYSTEMINFO->m_ModelRefs;
        return refs.Find(key.c_str()) >= 0 ? refs[key.c_str()] : 0;
    }
    size_t RedPixels() const {
        size_t n = 0;
        // Compares the full colour, so a pixel blended with the background isn't counted.
        for (unsigned y = 0; y < kHeight; ++y)
            for (unsigned x = 0; x < kWidth; ++x) n += Pixel(x, y) == kRed;
        return n;
    }

    // Item ids with what the table held before the test.
    std::vector<std::pair<int32_t, CItemInfo*>> m_Replaced;
};

TEST_F(SceneNodes, TheTryOnPreviewIsDrawnAndTurnsAndCarriesItsTurnToTheNextModel) {
    // The quads are named "capp" and "bootp" while the items name the folders "cap" and "boot".
    // Red pixels therefore also show that the preview got from the item to the right model.
    QuadModel capModel("capp"), bootModel("bootp");
    AddItem(20001, "cap");
    AddItem(20002, "boot");
    auto* preview = new CItemPreview;
    preview->TranslateZ(4.0f);  // in front of the camera, which looks along its +z
    *GUIState()->GetCamera(0) << preview;

    preview->ShowItemById(99999);  // no such item
    // An unknown id must leave the preview empty, and the draw after it must get by without a
    // model.
    EXPECT_EQ(preview->GetModel(), nullptr);
    Draw();
    EXPECT_EQ(RedPixels(), 0u);

    preview->ShowItemById(20001);
    ASSERT_NE(preview->GetModel(), nullptr);
    EXPECT_EQ(preview->GetModel()->GetItemId(), 20001);
    EXPECT_EQ(GroupUsers("cap"), 1);
    Draw();
    Save("preview_cap.png");
    // The measure for the turn: the next draws are compared with this count, so it is taken right
    // after the first draw.
    const size_t facing = RedPixels();
    EXPECT_GT(facing, 2000u) << "the quad in front of the camera";
    // Turning, the quad narrows on screen; the next model starts at the turn reached.
    for (int i = 0; i < 5; ++i) Draw();
    const size_t turned = RedPixels();
    EXPECT_LT(turned, facing);
    // A copy of the matrix, taken before the next call replaces the model it belongs to.
    const OrvoMat4 turn = preview->GetModel()->GetMatrix();
    preview->ShowItemById(20002);
    ASSERT_NE(preview->GetModel(), nullptr);
    EXPECT_EQ(preview->GetModel()->GetItemId(), 20002);
    EXPECT_EQ(GroupUsers("cap"), 0) << "the replaced model gave its group back";
    EXPECT_EQ(GroupUsers("boot"), 1);
    // Read without a draw in between, as drawing turns the model further and the two matrices
    // would no longer match.
    const OrvoMat4 carried = preview->GetModel()->GetMatrix();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(carried[r][c], turn[r][c]);

    preview->Clear();
    EXPECT_EQ(preview->GetModel(), nullptr);
    EXPECT_EQ(GroupUsers("boot"), 0);
    Draw();
    EXPECT_EQ(RedPixels(), 0u);
    delete preview;
}

TEST_F(SceneNodes, CharacterClipsChainLoopAndStay) {
    // An entry is a clip's number, its animation and the number that follows it: 2 kicks once and
    // goes on to 1, and 1 follows itself. Number 2 is put first so that the start with 1 can't
    // come from the order of the list.
    CGUIAnimList list;
    list.Append(CGUIAnimEntry(2, OrvoString("player_kick"), 1));
    list.Append(CGUIAnimEntry(1, OrvoString("player_run"), 1));
    list.Append(CGUIAnimEntry(1, OrvoString("player_idle"), 1));  // the later entry wins
    // The demo figure and its clips ("Resource/animation/player.ova").
    ASSERT_FALSE(OrvoResourcePtr(OrvoAnimationSourceManager::GetSingleton().Load(
                                     OrvoString("player.ova"), OrvoString("Animation"), 0xFFFFFFFFu))
                     .IsNull());
    // The animations and the model are loaded before the character is made, as its constructor is
    // given the model by file name.
    ASSERT_FALSE(OrvoResourcePtr(OrvoModelManager::GetSingleton().Load(OrvoString("player.ovm"),
                                                                       OrvoString("Model"), 0xFFFFFFFFu))
                     .IsNull());
    auto* character = new CGUICharacter("player.ovm", &list);
    *GUIState()->GetCamera(0) << character;
    EXPECT_EQ(character->GetCurrentClip(), 1) << "the smallest number plays first";
    ASSERT_NE(character->GetController(), nullptr);
    // An unknown number must leave the running clip as it is.
    character->PlayAnimationById(7);  // a number it lacks
    EXPECT_EQ(character->GetCurrentClip(), 1);
    character->PlayAnimationById(2);
    EXPECT_EQ(character->GetCurrentClip(), 2);
    // The scene's updates run the clips (no drawing needed).
    OrvoScene* scene = GUIState()->GetScene();
    int frames = 0;
    // The bound of 3000 updates, 50 seconds at 60 a second, ends the loop if the kick never does;
    // the check after it then fails instead of the test hanging.
    while (character->GetCurrentClip() == 2 && frames < 3000) {
        scene->Update(1.0f / 60.0f, false, true);
        ++frames;
    }
    EXPECT_EQ(character->GetCurrentClip(), 1) << "the kick ended into the loop it names";
    // More than 20 updates, a third of a second, rules out a kick that was skipped straight into
    // the next clip.
    EXPECT_GT(frames, 20) << "the kick played its length";
    ASSERT_NE(character->GetController(), nullptr);
    EXPECT_NE(character->GetController()->GetAnimationPtr(), nullptr);
    EXPECT_TRUE(character->GetController()->IsLoop());
    // Ten seconds of updates, to see that clip 1 goes on following itself.
    for (int i = 0; i < 600; ++i) scene->Update(1.0f / 60.0f, false, true);
    EXPECT_EQ(character->GetCurrentClip(), 1) << "a clip naming itself loops";
    character->SetExpressionFrame(3);  // no expression shader: nothing happens

    // A rebuild takes the place, matrix and clip of the character it replaces.
    character->TranslateX(1.5f);
    // Copied before the rebuild, so that the checks below don't have to ask the character that was
    // handed over.
    const OrvoMat4 matrix = character->GetMatrix();
    // Zero in a slot means no item, so this rebuild wears nothing and has to take its place,
    // matrix and clip from the old character.
    const uint32_t none[CGUICharacter::kSlots] = {};
    CGUICharacter* rebuilt = CGUICharacter::BuildFromItems(character, none, nullptr);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->GetCurrentClip(), 1);
    EXPECT_EQ(rebuilt->GetParent(), GUIState()->GetCamera(0));
    // The two entries are where a translation can sit, in the last row or the last column.
    // Checking both covers the move of 1.5 in either convention.
    EXPECT_FLOAT_EQ(rebuilt->GetMatrix()[3][0], matrix[3][0]);
    EXPECT_FLOAT_EQ(rebuilt->GetMatrix()[0][3], matrix[0][3]);
    delete rebuilt;
}

TEST_F(SceneNodes, ACharacterHoldsEachItemsModelGroupOnceUntilItGoes) {
    AddItem(30001, "kit");    // upper and lower at once
    AddItem(30002, "shoes");  // lower would be shoes too, here shoes alone
    AddItem(30003, "face0");
    AddItem(30004, "band");
    // Starts with all slots empty. Item 30001 is then put in both upper and lower, so a count kept
    // per slot would give 2 for "kit" instead of 1.
    uint32_t items[CGUICharacter::kSlots] = {};
    items[CGUICharacter::SLOT_UPPER] = 30001;
    items[CGUICharacter::SLOT_LOWER] = 30001;
    items[CGUICharacter::SLOT_SHOES] = 30002;
    items[CGUICharacter::SLOT_FACE] = 30003;
    items[CGUICharacter::SLOT_ACC_HAND] = 30004;
    CGUICharacter* character = CGUICharacter::BuildFromItems(nullptr, items, nullptr);
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(character->GetSlots()[CGUICharacter::SLOT_LOWER], 30001u);
    EXPECT_EQ(GroupUsers("kit"), 1) << "one item in two slots is held once";
    EXPECT_EQ(GroupUsers("shoes"), 1);
    EXPECT_EQ(GroupUsers("face0"), 1);
    EXPECT_EQ(GroupUsers("band"), 1);
    // Base items fill what the objects leave empty.
    uint32_t objects[CGUICharacter::kSlots] = {};
    // The objects are all zero, so the slots are filled from the base items. The two characters
    // count separately, which takes "kit" from 1 to 2 though both wear the same item.
    CGUICharacter* second = CGUICharacter::BuildFromObjects(nullptr, objects, items, nullptr);
    EXPECT_EQ(second->GetSlots()[CGUICharacter::SLOT_SHOES], 30002u);
    EXPECT_EQ(GroupUsers("kit"), 2);
    delete second;
    delete character;
    // With both characters deleted no group may have a user left, the one worn in two slots
    // included.
    for (const char* model : {"kit", "shoes", "face0", "band"}) EXPECT_EQ(GroupUsers(model), 0) << model;
}

TEST_F(SceneNodes, PlayerTagBadgePingAndIcons) {
    CPlayerTag tag(OrvoString("Kim"), OrvoColor(1, 1, 1, 1), 12.0f, "simhei");
    EXPECT_EQ(tag.GetNameLabel()->GetText(), OrvoString("Kim"));
    EXPECT_EQ(tag.GetBadge(), nullptr);
    tag.SetPositionBadge(1);
    EXPECT_EQ(tag.GetBadgeState(), 1);
    ASSERT_NE(tag.GetBadge(), nullptr);
    EXPECT_EQ(tag.GetBadge()->GetParent(), tag.GetRoot());
    // The event lobby shows no badge change.
    SYSTEMINFO->m_Account.m_OwnPlayer.m_ClientWords[0] = 6;
    tag.SetPositionBadge(2);
    EXPECT_EQ(tag.GetBadgeState(), 1);
    // The same call as before now takes effect, so it was the client word that held the badge back
    // and not the value 2.
    SYSTEMINFO->m_Account.m_OwnPlayer.m_ClientWords[0] = 1;
    tag.SetPositionBadge(2);
    EXPECT_EQ(tag.GetBadgeState(), 2);

    // Before a first latency has come, zero and negative figures leave the label empty. After 75
    // has been shown, a 0 leaves the 75 standing.
    for (int32_t ping : {0, -1, -5}) {
        tag.SetPing(ping);
        EXPECT_EQ(tag.GetPingLabel()->GetText(), OrvoString("")) << ping;
    }
    tag.SetPing(75);
    EXPECT_EQ(tag.GetPingLabel()->GetText(), OrvoString("75"));
    tag.SetPing(0);
    EXPECT_EQ(tag.GetPingLabel()->GetText(), OrvoString("75")) << "figures stay until the next latency";

    // Items without an icon give no image.
    const uint32_t ids[CPlayerTag::kIcons] = {99999, 0, 0, 0};
    tag.SetIcons(ids);
    for (int slot = 0; slot < CPlayerTag::kIcons; ++slot) EXPECT_EQ(tag.GetIcon(slot), nullptr);
    EXPECT_EQ(tag.GetSecondLayer(2), nullptr);
}

}  // namespace
