// An effect, clip, model or picture that the program asks for by name and that no loaded data
// holds is told once, by name, as a warning on the report path: where each kind is looked up
// (an effect node, a node's clip, a model node, a texture stage). A name the data holds is not
// told, and neither is an empty one.

#include <gtest/gtest.h>

#include <string>

#include "Animation/OrvoAnimation.h"
#include "Effect/OrvoEffectManager.h"
#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoEffectNode.h"
#include "Object/OrvoModelNode.h"
#include "Shader/OrvoTextureManager.h"
#include "Shader/OrvoTextureStage.h"
#include "engine/core/Object/SceneFixture.h"

namespace {

enum AssetKind { EFFECT, CLIP, MODEL, PICTURE };
const char* const kWords[] = {"effect", "clip", "model", "picture"};

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class MissingAssetTest : public scenetest::SceneFixture, public ::testing::WithParamInterface<AssetKind> {
protected:
    // What the data would hold under the name.
    void Provide(const OrvoString& name) {
        OrvoResourceManager* managers[] = {
            OrvoEffectManager::GetSingletonPtr(), OrvoAnimationManager::GetSingletonPtr(),
            OrvoModelManager::GetSingletonPtr(), OrvoTextureManager::GetSingletonPtr()};
        managers[GetParam()]->Create(name, OrvoString(), nullptr, nullptr);
    }
    // The name asked for as the program asks for it.
    void Ask(const OrvoString& name) {
        switch (GetParam()) {
            case EFFECT:
                scene->AddChild(new OrvoEffectNode(name, false));
                break;
            case CLIP: {
                OrvoNode* node = new OrvoNode(OrvoString("figure"));
                scene->AddChild(node);
                node->CreateAnimation(name);
                break;
            }
            case MODEL:
                scene->AddChild(new OrvoModelNode(name));
                break;
            case PICTURE:
                PassOf(UnlitShader(("shader " + std::to_string(++m_nShaders)).c_str()))
                    ->CreateTextureStage()
                    ->SetTexture(name);
                break;
        }
    }
    int m_nShaders = 0;
};

TEST_P(MissingAssetTest, IsToldOnceByNameAndAHeldOneNot) {
    orvotest::ReportCapture reports;
    Provide(OrvoString("held_one"));
    for (const char* name : {"lacking_one", "held_one", "Lacking_One", "lacking_one", "", "other_lacking"})
        Ask(OrvoString(name));
    const std::string text = reports.Text();
    const std::string told = std::string("lacks the ") + kWords[GetParam()] + " \"";
    EXPECT_EQ(Occurrences(text, told + "lacking_one\""), 1u) << text;
    EXPECT_EQ(Occurrences(text, told + "other_lacking\""), 1u) << text;
    // Neither the held name, nor the same name in other letters, nor the empty one.
    EXPECT_EQ(Occurrences(text, "lacks the "), 2u) << text;
    for (const auto& entry : reports.Platform().Entries()) {
        if (entry.text.find("lacks the ") != std::string::npos) {
            EXPECT_EQ(entry.level, platform::ReportLevel::Warning);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, MissingAssetTest, ::testing::Values(EFFECT, CLIP, MODEL, PICTURE),
                         [](const ::testing::TestParamInfo<AssetKind>& info) {
                             return std::string(kWords[info.param]);
                         });

}  // namespace
