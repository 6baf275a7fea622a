// Characters: the definitions in the character manager, and character nodes that build a body
// from them, paint composed textures and hang and exchange parts.

#include "Mesh/OrvoCharacter.h"
#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoCharacterNode.h"
#include "Object/OrvoModelNode.h"
#include "Shader/OrvoTextureManager.h"
#include "Shader/OrvoTextureStage.h"
#include "engine/core/Object/SceneFixture.h"

namespace scenetest {
namespace {

// Checks character definitions as plain records, the blending of single texels, and whole
// characters built in a scene. For the last, the fixture registers three models with a loader that
// makes their node trees in code, and describes a hero by records that refer to each other by
// name. A test then hangs a character node below the camera and calls Frame, which loads the
// models, attaches the parts and paints the composed texture. Changes requested later also take
// effect in the next Frame. The loader is a member of the fixture, so the models must be removed
// before the fixture ends.
class CharacterDefinitions : public SceneFixture {};

TEST_F(CharacterDefinitions, LookupsFindOnlyRecordsOfTheirKind) {
    OrvoCharacterManager& manager = OrvoCharacterManager::GetSingleton();
    // The name "body" is taken by a texture definition, so asking for a character of that name
    // gives null instead of a record of the wrong kind. Lookups ignore case.
    OrvoCharacterTextureDefPtr body = manager.CreateTextureDef(OrvoString("body"), OrvoString());
    ASSERT_FALSE(body.IsNull());
    EXPECT_TRUE(manager.GetCharacter(OrvoString("body")).IsNull());
    EXPECT_EQ(manager.GetTextureDef(OrvoString("BODY")).Get(), body.Get());
    // The record is an object of its kind.
    EXPECT_NE(dynamic_cast<OrvoCharacterTextureDef*>(manager.Get(OrvoString("body"), OrvoString()).Get()),
              nullptr);

    OrvoCharacterPtr hero = manager.CreateCharacter(OrvoString("hero"), OrvoString());
    hero->SetModel(OrvoString("m"));
    // Create resets the record, so the model set just before is gone. Values have to be set after
    // it.
    hero->Create();
    EXPECT_EQ(hero->GetModel(), "");
    // Closing takes the kind away from the record. The lookup by kind then no longer finds "hero",
    // although nothing here removed it from the manager.
    hero->Close();
    EXPECT_EQ(hero->GetType(), OrvoCharacterResource::TYPE_NONE);
    EXPECT_TRUE(manager.GetCharacter(OrvoString("hero")).IsNull());
    // Leading spaces are skipped and reading stops at the first character that is no digit. An
    // empty text gives 0, the same index as "0".
    for (const char* text : {"7", " 7", "7abc"})
        EXPECT_EQ(OrvoCharacterSlotDef::ToIndex(OrvoString(text)), 7) << text;
    EXPECT_EQ(OrvoCharacterSlotDef::ToIndex(OrvoString("")), 0);
}

// A source alpha of 0 keeps the target's colour and 255 replaces it, and the result is opaque in
// every row, even where the target's alpha was 40. In the last row the tint keeps only the third
// byte, 50, since bits 16 to 23 of the tint belong to it. The tint's own top byte is 0 there and
// does not make the paint transparent.
TEST(CharacterTexels, PaintingBlendsByAlphaAndTint) {
    struct Case {
        uint8_t source[4], target[4];
        uint32_t tint;
        uint8_t expected[4];
    } cases[] = {
        {{200, 100, 50, 0}, {10, 20, 30, 40}, 0xFFFFFFFFu, {10, 20, 30, 255}},
        {{200, 100, 50, 255}, {10, 20, 30, 40}, 0xFFFFFFFFu, {200, 100, 50, 255}},
        {{200, 100, 50, 255}, {10, 20, 30, 40}, 0x00FF0000u, {0, 0, 50, 255}},
    };
    for (const Case& c : cases) {
        uint8_t target[4];
        // BlendTexel writes its result over the target, so it works on a copy of the row's bytes.
        std::memcpy(target, c.target, 4);
        OrvoCharacterNode::BlendTexel(c.source, target, c.tint);
        EXPECT_EQ(std::memcmp(target, c.expected, 4), 0)
            << int(target[0]) << " " << int(target[1]) << " " << int(target[2]) << " " << int(target[3]);
    }
}

// Models built in code: "body" (a root with the skeleton node "Bip" and a "Hand"), "shirt"
// (an entity named "shirt" with a shaded quad) and "hat".
class PartModels : public OrvoManualResourceLoader {
public:
    PartModels() {}
    // The first two loading stages only report success; the node tree is made in loadEndImpl.
    OrvoResource::STATE loadBeginImpl(OrvoResource*, unsigned int) override {
        return OrvoResource::STATE_LOADED;
    }
    OrvoResource::STATE loadingImpl(OrvoResource*) override { return OrvoResource::STATE_LOADED; }
    void loadEndImpl(OrvoResource* resource) override;
    OrvoShaderPtr cloth;
    // A pointer to the fixture's quad builder, which is declared further down. It has to be set,
    // together with cloth, before the "shirt" model is loaded.
    OrvoEntity* (*makeShirt)(const OrvoShaderPtr&) = nullptr;
};

// Gives every test a complete hero: a body model, a 4 x 4 skin texture with one region, and one
// slot with two paints, a shirt section and a hat attachment.
class CharacterNodes : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        models.cloth = UnlitShader("cloth");
        models.makeShirt = &Shirt;
        for (const char* name : {"body", "shirt", "hat"})
            OrvoModelManager::GetSingleton().Create(OrvoString(name), OrvoString(), &models, nullptr);
        OrvoCharacterManager& manager = OrvoCharacterManager::GetSingleton();
        OrvoCharacterPtr hero = manager.CreateCharacter(OrvoString("hero"), OrvoString());
        hero->SetModel(OrvoString("body"));
        hero->SetSkeleton(OrvoString("Bip"));
        // Only names are stored here. The two records they refer to are created further down, and
        // have to exist by the time a character node is built.
        hero->SetTextureDef(OrvoString("hero_tex"));
        hero->SetSlotDef(OrvoString("hero_slots"));
        OrvoCharacterTextureDefPtr textures = manager.CreateTextureDef(OrvoString("hero_tex"), OrvoString());
        OrvoCharacterTextureDef::Texture skin;
        skin.name = "skin";
        skin.width = 4;
        skin.height = 4;
        OrvoCharacterTextureDef::Region chest;
        chest.name = "chest";
        // The region covers x and y from 1 to 2, which leaves a border of one texel around it in
        // the 4 x 4 skin.
        chest.x = 1;
        chest.y = 1;
        chest.width = 2;
        chest.height = 2;
        skin.regions.push_back(chest);
        textures->GetTextures().push_back(skin);
        OrvoCharacterSlotDefPtr slots = manager.CreateSlotDef(OrvoString("hero_slots"), OrvoString());
        OrvoCharacterSlotDef::Slot upper;
        upper.name = "upper";
        // The upper layer is listed first on purpose: the paint order has to come from the layer
        // numbers and not from the order in the list.
        upper.textures.push_back(Paint("over", "red", 5));
        upper.textures.push_back(Paint("under", "blue", 1));
        OrvoCharacterSlotDef::SectionEntry shirt;
        shirt.name = "shirt";
        shirt.model = "shirt";
        // An index written as text: the shirt shows the first composed texture.
        shirt.texture = "0";
        upper.sections.push_back(shirt);
        OrvoCharacterSlotDef::AttachmentEntry hat;
        hat.name = "hat";
        hat.attachPoint = "Hand";
        hat.model = "hat";
        upper.attachments.push_back(hat);
        slots->GetSlots().push_back(upper);
        // Both textures are 2 x 2, just large enough for the chest region, and carry the names the
        // two paint entries use.
        red = Texture("red", 0xFFFF0000u, 2);
        blue = Texture("blue", 0xFF0000FFu, 2);
    }
    void TearDown() override {
        // The scene goes first, while the models, textures and definitions its character nodes
        // were built from still exist. The pointer is cleared so that the base class does not meet
        // a deleted scene.
        delete scene;
        scene = nullptr;
        red.SetNull();
        blue.SetNull();
        // The models were created with a pointer to the models member, so they have to go while
        // that member is alive.
        OrvoModelManager::GetSingleton().RemoveAll();
        OrvoCharacterManager::GetSingleton().RemoveAll();
        models.cloth.SetNull();
        SceneFixture::TearDown();
    }
    static OrvoCharacterSlotDef::TextureEntry Paint(const char* name, const char* texture, int layer) {
        OrvoCharacterSlotDef::TextureEntry entry;
        entry.name = name;
        entry.texture = texture;
        // Target and region are indices as text, here the skin and its chest region.
        entry.target = "0";
        entry.region = "0";
        entry.layer = layer;
        return entry;
    }
    static OrvoTexturePtr Texture(const char* name, uint32_t argb, unsigned int size) {
        OrvoTexturePtr texture(OrvoTextureManager::GetSingleton().Create(
            OrvoString(name), OrvoString(), OrvoCharacterNilResourceLoader::GetInstance(), nullptr));
        texture->Load(0xFFFFFFFFu);
        texture->SetWidth(size);
        texture->SetHeight(size);
        texture->SetNumMipmaps(0);
        texture->SetPixelFormat(ORVOPF_A8R8G8B8);
        // Size, mipmap count and format have to be set by now, because the pixel buffer locked
        // below is made from them.
        texture->CreateInternalResources();
        OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(0, 0);
        uint32_t* texels =
            static_cast<uint32_t*>(buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_DISCARD));
        for (unsigned int i = 0; i < size * size; ++i) texels[i] = argb;
        buffer->Unlock();
        return texture;
    }
    // Rows are taken to follow each other without padding: (2, 2) in a texture 4 wide is element
    // 10. The value is read before Unlock, since the pointer counts only while the buffer is
    // locked.
    static uint32_t Texel(const OrvoTexturePtr& texture, unsigned int x, unsigned int y) {
        OrvoSharedPtr<OrvoPixelBuffer> buffer = texture->GetBuffer(0, 0);
        const uint32_t* texels = static_cast<const uint32_t*>(
            buffer->Lock(0, buffer->GetSizeInBytes(), OrvoBuffer::LOCK_READ_ONLY));
        const uint32_t texel = texels[y * texture->GetWidth() + x];
        buffer->Unlock();
        return texel;
    }
    static OrvoEntity* Shirt(const OrvoShaderPtr& cloth) {
        return QuadEntity("shirt", -1, -1, 1, 1, 3, kWhite, cloth);
    }
    PartModels models;
    OrvoTexturePtr red, blue;
};

void PartModels::loadEndImpl(OrvoResource* resource) {
    const OrvoString& name = resource->GetName();
    OrvoNode* root = new OrvoNode(name + "_root");
    // "Bip" and "Hand" have to match the hero's skeleton name and the hat's attach point. A "hat"
    // matches neither branch and consists of its root alone.
    if (name == "body") {
        OrvoNode* bip = new OrvoNode(OrvoString("Bip"));
        *bip << new OrvoNode(OrvoString("Hand"));
        *root << bip;
    } else if (name == "shirt") {
        *root << makeShirt(cloth);
    }
    static_cast<OrvoModel*>(resource)->SetRoot(root);
}

TEST_F(CharacterNodes, ABodyIsAssembledPaintedAndChangedPartByPart) {
    OrvoCharacterNode* hero = new OrvoCharacterNode(OrvoString("hero"));
    *camera << hero;
    Frame();
    // No flags left means that this one frame finished all pending building.
    EXPECT_EQ(hero->GetFlags(), 0u);
    ASSERT_NE(hero->GetSkeleton(), nullptr);
    ASSERT_EQ(hero->GetNumSlots(), 1u);
    OrvoCharacterSlot* upper = hero->GetSlot(0);
    ASSERT_NE(upper->GetSections()[0].node, nullptr);
    EXPECT_EQ(upper->GetSections()[0].node->GetParent(), hero->GetSkeleton());
    ASSERT_NE(upper->GetAttachments()[0].node, nullptr);
    EXPECT_EQ(upper->GetAttachments()[0].node->GetParent()->GetName(), "Hand");

    // Layer 1 (blue) first, layer 5 (red) over it; outside the region the texture is as made.
    ASSERT_EQ(hero->GetComposedTextures().size(), 1u);
    const OrvoTexturePtr& skin = hero->GetComposedTextures()[0];
    // The two texels are opposite corners of the region. Red is opaque, so nothing of the blue
    // below it remains.
    EXPECT_EQ(Texel(skin, 1, 1), 0xFFFF0000u);
    EXPECT_EQ(Texel(skin, 2, 2), 0xFFFF0000u);
    // The shirt's mesh shows the composed texture through a private copy of its shader.
    const OrvoEntity* shirt =
        OrvoEntity::DynamicCast(upper->GetSections()[0].node->GetSubHierarchy(OrvoString("shirt")));
    ASSERT_NE(shirt, nullptr);
    const OrvoShaderPtr& own = shirt->GetMesh()->GetSubmesh(0u)->GetShader();
    ASSERT_FALSE(own.IsNull());
    // With a shader of its own, the shirt can show this hero's skin without changing the cloth
    // shader that the model was made with.
    EXPECT_NE(own.Get(), models.cloth.Get());
    EXPECT_EQ(PassOf(own)->GetTextureStage(0u)->GetTexture().Get(), skin.Get());

    // Hidden and shown again without reloading.
    OrvoHierarchy* part = upper->GetSections()[0].node;
    upper->Enable(false);
    Frame();
    EXPECT_FALSE(part->IsUpdate());
    upper->Enable(true);
    Frame();
    // The same pointer as before shows that the part was kept while hidden.
    EXPECT_EQ(upper->GetSections()[0].node, part);
    EXPECT_TRUE(part->IsUpdate());

    // The same model in other letters changes nothing; another model is loaded anew.
    upper->SetSection(0, OrvoString("SHIRT"), OrvoString());
    EXPECT_EQ(hero->GetFlags(), 0u);
    // "over" names a paint entry of this slot and not a section; 0xFFFFFFFF is the answer for a
    // name that is not found.
    EXPECT_EQ(upper->GetSectionIndex(OrvoString("over")), 0xFFFFFFFFu);

    // Rebuilding the model alone would strand the parts: refused.
    m_reports.Clear();
    // The sections and attachments hang in the model's tree and would be deleted with it. Asking
    // for the slots in the same call gets the parts rebuilt as well.
    EXPECT_FALSE(hero->AddFlags(OrvoCharacterNode::UPDATE_MODEL));
    EXPECT_TRUE(m_reports.Contains("deleted nodes"));
    EXPECT_TRUE(hero->AddFlags(OrvoCharacterNode::UPDATE_MODEL | OrvoCharacterNode::UPDATE_SLOT));
    Frame();
    // The slot is fetched from the hero again, because pointers taken before the rebuild may no
    // longer hold.
    EXPECT_NE(hero->GetSlot(0)->GetSections()[0].node, nullptr);
}

TEST_F(CharacterNodes, ARegionLargerThanItsSlotTextureIsNotPainted) {
    // The red texture shrinks to one texel: it cannot cover the 2 x 2 region and is passed over.
    OrvoTextureManager::GetSingleton().Remove(red.ToResource());
    // The new texture takes the same name, so the paint entry finds it, and it has to be in place
    // before the first Frame builds the hero.
    red = Texture("red", 0xFFFF0000u, 1);
    OrvoCharacterNode* hero = new OrvoCharacterNode(OrvoString("hero"));
    *camera << hero;
    Frame();
    EXPECT_EQ(Texel(hero->GetComposedTextures()[0], 1, 1), 0xFF0000FFu);  // blue only
}

}  // namespace
}  // namespace scenetest
