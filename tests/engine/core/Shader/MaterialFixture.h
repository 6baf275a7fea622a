#pragma once

// The managers the material model works with, without a render back end: shaders, stand-in
// textures and programs, and interpolators.

#include <gtest/gtest.h>

#include <memory>

#include "Common/OrvoAssert.h"
#include "Math/OrvoInterpolatorManager.h"
#include "Math/OrvoMath.h"
#include "Shader/OrvoPass.h"
#include "Shader/OrvoShader.h"
#include "Shader/OrvoShaderManager.h"
#include "Shader/OrvoTechnique.h"
#include "Shader/OrvoTextureStage.h"
#include "engine/core/Shader/MaterialTestTypes.h"
#include "support/ReportCapture.h"

namespace orvotest {

class MaterialFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_pInterpolators.reset(new OrvoInterpolatorManager());
        m_pTextures.reset(new FakeTextureManager());
        m_pPrograms.reset(new FakeProgramManager());
        m_pShaders.reset(new OrvoShaderManager());
    }
    void TearDown() override {
        m_pShaders.reset();
        m_pPrograms.reset();
        m_pTextures.reset();
        m_pInterpolators.reset();
        delete OrvoAssert::GetSingletonPtr();
    }

    OrvoShaderPtr MakeShader(const char* name) {
        return OrvoShaderPtr(m_pShaders->Create(OrvoString(name), OrvoString(), nullptr, nullptr));
    }
    // A shader with one technique of one pass.
    OrvoPass* MakePass(const char* shaderName, OrvoShaderPtr& shader) {
        shader = MakeShader(shaderName);
        return shader->CreateTechnique()->CreatePass();
    }
    // Keys at times 0 and 1 with every component going from a to b.
    OrvoSharedPtr<OrvoInterpolator> Ramp(const char* type, float a, float b) {
        OrvoSharedPtr<OrvoInterpolator> p = m_pInterpolators->CreateInterpolator(OrvoString(type));
        const float va[4] = {a, a, a, a}, vb[4] = {b, b, b, b};
        p->AddKeyFrame(0.0f, va);
        p->AddKeyFrame(1.0f, vb);
        return p;
    }

    ReportCapture m_reports;
    std::unique_ptr<OrvoInterpolatorManager> m_pInterpolators;
    std::unique_ptr<FakeTextureManager> m_pTextures;
    std::unique_ptr<FakeProgramManager> m_pPrograms;
    std::unique_ptr<OrvoShaderManager> m_pShaders;
};

}  // namespace orvotest
