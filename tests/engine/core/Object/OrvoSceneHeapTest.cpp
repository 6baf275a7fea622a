// What the scene, its nodes, materials and GPU programs keep lives on the engine heap: not one
// block of the process-wide operator new is held.

#include "Animation/OrvoAnimation.h"
#include "Gpu/OrvoGpuProgramParameters.h"
#include "Object/OrvoLight.h"
#include "engine/core/Object/SceneFixture.h"
#include "support/GlobalNewCounter.h"

namespace scenetest {
namespace {

using SceneHeap = SceneFixture;

TEST_F(SceneHeap, WhatNodesPassesProgramsAndLightsKeepLivesOnTheEngineHeap) {
    OrvoShaderPtr shader = UnlitShader("held");
    *camera << QuadEntity("held", -1, -1, 1, 1, 2, kRed, shader);
    OrvoAnimationPtr clip(
        OrvoAnimationManager::GetSingleton().Create(OrvoString("walk"), OrvoString(), nullptr, nullptr));
    clip->Load(0xFFFFFFFFu);
    OrvoKeyGroup* move = clip->CreateTrack(OrvoString("walker"))->CreateKeyGroup(ORVOKEYTYPE_TRANSLATE);
    move->CreateKeyFrame(0.0f)->SetTransform(OrvoVec3(0, 0, 0));
    move->CreateKeyFrame(30.0f)->SetTransform(OrvoVec3(3, 0, 0));
    Frame();
    // The pending clip below is one no data holds: that is told, once, into the fixture's report
    // capture, whose lines are the capture's and not the scene's, so it is told before the count.
    OrvoNode asker(OrvoString("asker"));
    asker.CreateAnimation(OrvoString("not_loaded_yet"));

    const long before = orvotest::LiveGlobalNews();
    {
        // Controllers, pending controllers and the previous keys of an origin node.
        OrvoNode* holder = new OrvoNode(OrvoString("holder"));
        *camera << holder;
        OrvoNode* walker = new OrvoNode(OrvoString("walker"));
        walker->SetAnimationOrigin(true, OrvoString("X"));
        walker->CreateAnimation(clip)->Loop(true).Play(1.0f);
        walker->CreateAnimation(OrvoString("not_loaded_yet"));
        *holder << walker;
        // A light in the scene's list, and a pass in the set of passes to hash again.
        *holder << new OrvoLight(OrvoString("lamp"));
        PassOf(UnlitShader("fresh"))->SetAmbient(OrvoColor(0.5f, 0.5f, 0.5f, 1));
        // Constants of a program's parameters.
        OrvoGpuProgramParameters parameters;
        const float four[4] = {1, 2, 3, 4};
        const int ints[4] = {1, 2, 3, 4};
        parameters.SetConstant(3, four, 1);
        parameters.SetConstant(5, ints, 1);
        parameters.SetAutoConstant(8, OrvoGpuProgramParameters::AUTO_WORLD_MATRIX_ARRAY_3x4, 0u);
        scene->Update(1.0f / 60.0f, false, true);
        scene->Update(1.0f / 60.0f, false, true);
        EXPECT_EQ(scene->GetNumLights(), 1u);
        EXPECT_EQ(orvotest::LiveGlobalNews(), before);
        delete holder;
    }
    EXPECT_EQ(orvotest::LiveGlobalNews(), before);
}

}  // namespace
}  // namespace scenetest
