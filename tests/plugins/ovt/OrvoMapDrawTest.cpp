// A rendering map read from a file, drawn in a scene on the headless back end: its leaves'
// meshes reach the window, and a camera leaf with a visible-node list draws only what it lists.

#include <gtest/gtest.h>

#include "engine/core/Object/SceneFixture.h"
#include "plugins/ovt/MapBuilder.h"

namespace {

using namespace ovttest;
using scenetest::kGreen;
using scenetest::kRed;

class MapDraw : public scenetest::SceneFixture {
protected:
    // A quad facing the camera at depth 2 from x0 to x1, coloured per vertex.
    static CABTNode* QuadLeaf(float x0, float x1, uint32_t colour) {
        CABTNode* leaf = Leaf({Mesh({x0, 1, 2, x1, 1, 2, x0, -1, 2, x1, -1, 2},
                                    {{{0, 1, 2, 1, 3, 2}, "unlit"}}, {colour, colour, colour, colour})});
        SetBox(leaf, x0, -1, 2, x1, 1, 2);
        return leaf;
    }
    // Red on the left, green on the right, and a leaf around the camera that lists `seen`.
    CMap* Scenery(bool listRed) {
        UnlitShader("unlit");
        CMapForRendering map;
        CABTNode* red = QuadLeaf(-1, 0, kRed);
        CABTNode* green = QuadLeaf(0, 1, kGreen);
        CABTNode* around = Leaf();
        SetBox(around, -0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);
        if (listRed) around->m_VisibleNodes.push_back(red);
        CABTNode* quads = Inner(red, green);
        SetBox(quads, -1, -1, 2, 1, 1, 2);
        CABTNode* root = Inner(quads, around);
        SetBox(root, -1, -1, -1, 1, 1, 2);
        Give(map, Tree("scenery", root));
        CMap* read = Read(Write(map));
        if (read != nullptr) *camera << read;
        return read;
    }
};

TEST_F(MapDraw, TheWholeTreeWhenTheCameraLeafListsNothing) {
    ASSERT_NE(Scenery(false), nullptr);
    Frame();
    EXPECT_GT(Count(kRed), 100u);
    EXPECT_GT(Count(kGreen), 100u);
}

TEST_F(MapDraw, OnlyWhatTheCameraLeafSees) {
    ASSERT_NE(Scenery(true), nullptr);
    Frame();
    EXPECT_GT(Count(kRed), 100u);
    EXPECT_EQ(Count(kGreen), 0u);
}

}  // namespace
