// Per-vertex lighting as the render state says: normals under non-uniform scale, fading with
// distance, spot cones, highlights seen from a near or a distant viewer.

#include <gtest/gtest.h>

#include <cmath>

#include "render/Raster/RasterTestUtil.h"

namespace raster_test {
namespace {

constexpr float kDegree = 3.14159265358979f / 180.0f;

// Lights one vertex with the state's lights and nothing else (no ambient, white material).
ClipVertex LightOne(const RenderState& state, const float position[3], const float normal[3]) {
    Vertex v;
    for (int i = 0; i < 3; ++i) {
        v.position[i] = position[i];
        v.normal[i] = normal[i];
    }
    v.hasNormal = true;
    ClipVertex out;
    ProcessVertices(state, &v, 1, &out);
    return out;
}

RenderState LitState(const Light& light) {
    RenderState st;
    st.lighting = true;
    st.ambient = Color{0, 0, 0, 1};
    st.lights[0] = light;
    st.lightCount = 1;
    return st;
}

TEST(RasterLighting, NormalsFollowTheInverseTransposeOfTheWorldMatrix) {
    // Light from +y onto a surface whose object-space normal is (1, 1, 0) / sqrt 2.
    Light light;
    light.type = kLightDirectional;
    light.direction[1] = -1;
    light.direction[2] = 0;
    struct Case {
        Mat4 world;
        float lit;
    };
    const Case cases[] = {
        {Scaling(4, 1, 1), 0.9701425f},   // stretched along x, the surface turns towards +y
        {Scaling(3, 3, 3), 0.7071068f},   // uniform scale keeps the normal
        {Scaling(-1, 1, 1), 0.7071068f},  // a mirror keeps it facing out
        {Scaling(1, 4, 1), 0.2425356f},
    };
    const float position[3] = {0, 0, 0};
    const float normal[3] = {0.7071068f, 0.7071068f, 0};
    for (const Case& c : cases) {
        RenderState st = LitState(light);
        st.world = c.world;
        EXPECT_NEAR(LightOne(st, position, normal).diffuse.r, c.lit, 1e-5f) << c.world.m[0][0];
    }
}

TEST(RasterLighting, PointAndSpotLightsFadeWithDistanceAndCone) {
    struct Case {
        uint32_t type;
        float range, angle, falloff;
        float attenuation[3];
        float reach;
    };
    // The light sits at (0, 0, -2); the vertex lies 2 away from it at `angle` off the spot's
    // axis (+z), facing the light. Ambient 0.2 and diffuse 0.8 of the light both fade.
    const Case cases[] = {
        {kLightPoint, 100, 0, 1, {1, 0.5f, 0.25f}, 1.0f / 3},
        {kLightPoint, 1.5f, 0, 1, {1, 0, 0}, 0},
        {kLightPoint, 100, 30 * kDegree, 1, {0, 0, 0}, 1},  // no fading when the sum is 0
        {kLightSpot, 100, 0, 1, {1, 0, 0}, 1},
        {kLightSpot, 100, 15 * kDegree, 1, {1, 0, 0}, 0.5814724f},
        {kLightSpot, 100, 15 * kDegree, 2, {1, 0, 0}, 0.3381102f},
        {kLightSpot, 100, 15 * kDegree, 1, {0.5f, 0, 0}, 2 * 0.5814724f},
        {kLightSpot, 100, 30 * kDegree, 1, {1, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        Light light;
        light.type = c.type;
        light.position[2] = -2;
        light.range = c.range;
        light.theta = 20 * kDegree;
        light.phi = 40 * kDegree;
        light.falloff = c.falloff;
        for (int i = 0; i < 3; ++i) light.attenuation[i] = c.attenuation[i];
        light.ambient = Color{0.2f, 0.2f, 0.2f, 1};
        light.diffuse = Color{0.8f, 0.8f, 0.8f, 1};
        const RenderState st = LitState(light);
        const float position[3] = {2 * std::sin(c.angle), 0, -2 + 2 * std::cos(c.angle)};
        const float normal[3] = {-std::sin(c.angle), 0, -std::cos(c.angle)};
        const float expected = std::min(1.0f, c.reach);
        EXPECT_NEAR(LightOne(st, position, normal).diffuse.r, expected, 1e-5f)
            << c.type << " " << c.angle << " " << c.falloff;
    }
}

TEST(RasterLighting, HighlightsFollowTheViewer) {
    // A light shining along +z onto a surface facing -z; material specular 0.5.
    Light light;
    light.diffuse = Color{0, 0, 0, 1};
    light.specular = Color{1, 1, 1, 1};
    struct Case {
        bool local;
        Mat4 view;
        float x, z, power, normalZ;
        float highlight;
    };
    const Case cases[] = {
        {true, Identity(), 0, 5, 10, -1, 0.5f},                  // straight ahead: N.H = 1
        {true, Identity(), 5, 5, 10, -1, 0.2265288f},            // 45 degrees off: N.H = cos 22.5
        {false, Identity(), 5, 5, 10, -1, 0.5f},                 // a distant viewer looks along the axis
        {true, Translation(0, 0, 5), 5, 0, 10, -1, 0.2265288f},  // the eye comes from the view
        {true, Identity(), 0, 5, 0, -1, 0},                      // no power, no highlight
        {true, Identity(), 0, 5, 10, 1, 0},                      // facing away
    };
    for (const Case& c : cases) {
        RenderState st = LitState(light);
        st.localViewer = c.local;
        st.view = c.view;
        st.material.specular = Color{0.5f, 0.5f, 0.5f, 1};
        st.material.power = c.power;
        const float position[3] = {c.x, 0, c.z};
        const float normal[3] = {0, 0, c.normalZ};
        const ClipVertex v = LightOne(st, position, normal);
        EXPECT_NEAR(v.specular.g, c.highlight, 1e-5f) << c.local << " " << c.x << " " << c.power;
        EXPECT_NEAR(v.diffuse.g, 0, 1e-6f);
    }
}

TEST(RasterLighting, SpecularIsAddedToThePixelWhenEnabled) {
    Light light;
    light.specular = Color{1, 1, 1, 1};
    for (bool enabled : {true, false}) {
        Framebuffer fb;
        Resize(fb, 4, 4);
        RenderState st = LitState(light);
        st.localViewer = false;
        st.specularEnable = enabled;
        st.material.diffuse = Color{0.25f, 0, 0, 1};
        st.material.specular = Color{0.5f, 0.5f, 0.5f, 1};
        st.material.power = 4;
        std::vector<Vertex> q = Quad(-1, -1, 1, 1, 0.5f, Color{1, 1, 1, 1});
        for (Vertex& v : q) {
            v.hasDiffuse = false;
            v.hasNormal = true;
            v.normal[2] = -1;
        }
        Draw(fb, st, kTriangleList, q);
        EXPECT_EQ(ReadPixel(fb, 1, 1), enabled ? 0xFFBF8080u : 0xFF400000u);
    }
}

}  // namespace
}  // namespace raster_test
