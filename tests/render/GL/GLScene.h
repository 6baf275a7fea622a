#pragma once

// A stage for the OpenGL back end's tests: the back end opened on the offscreen driver with one
// full-screen window, as the headless tests' stage has it.

#include <gtest/gtest.h>

#include "GL/OrvoGLBackend.h"
#include "GL/OrvoGLRenderWindow.h"
#include "render/Scenes/RenderScenes.h"

namespace gl_test {

// How far an OpenGL picture may stray from the headless one: steps per channel, compared only
// where no neighbour differs from the pixel by more than the edge step in either picture (an
// edge may fall a pixel apart on the card).
constexpr int kCompareTolerance = 8;
constexpr int kCompareEdge = 24;

class GLScene : public ::testing::Test {
protected:
    // Every frame surveyed where the driver draws on the processor: what a frame does is then
    // the frame's own, not what the frames before it cost (as with the default, Auto).
    static OrvoGLSettings Surveyed() {
        OrvoGLSettings settings;
        settings.survey = OrvoGLSettings::Survey::On;
        return settings;
    }
    void SetUp() override { Open(Surveyed()); }
    void TearDown() override { Close(); }

    void Open(const OrvoGLSettings& settings) {
        OrvoWindowSystem::SetCurrent(&m_Windows);
        std::string why;
        m_pBackend = OrvoGLBackend::Create(settings, why);
        ASSERT_NE(m_pBackend, nullptr) << "no OpenGL: " << why;
        rs = m_pBackend->GetRenderSystem();
        window = static_cast<OrvoGLRenderWindow*>(rs->CreateRenderWindow(
            "test", render_scenes::kSize, render_scenes::kSize, true, nullptr, nullptr));
        window->SetBackgroundColor(OrvoColor(0, 0, 0, 1));
        window->Render();
    }
    void Close() {
        delete m_pBackend;
        m_pBackend = nullptr;
        OrvoWindowSystem::SetCurrent(nullptr);
    }

    OrvoMemoryWindowSystem m_Windows;
    OrvoGLBackend* m_pBackend = nullptr;
    OrvoGLRenderSystem* rs = nullptr;
    OrvoGLRenderWindow* window = nullptr;
};

}  // namespace gl_test
