// The batcher the renderers share: quads go into as few batches of one key as the picture
// allows, and wherever two quads overlap the earlier one is still drawn first.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "OrvoGUIQuadRenderer.h"

using namespace ORVOGUI;

namespace {

struct SQuad {
    std::uintptr_t key;
    CRect rect;
};

// The quads batch by batch, as a renderer draws them.
std::vector<std::size_t> DrawOrder(const std::vector<SQuad>& quads, std::size_t* batches = nullptr) {
    CQuadBatcher batcher;
    batcher.Reset(CRect(0, 0, 256, 128));
    for (const SQuad& q : quads) batcher.Add(q.key, q.rect);
    batcher.Finish();
    std::vector<std::size_t> order;
    for (const CQuadBatcher::SBatch& batch : batcher.GetBatches())
        for (std::uint32_t i = 0; i < batch.m_nCount; ++i) {
            const std::uint32_t quad = batcher.GetOrder()[batch.m_nFirst + i];
            EXPECT_EQ(quads[quad].key, batch.m_nKey) << "a batch holds one key";
            order.push_back(quad);
        }
    if (batches != nullptr) *batches = batcher.GetBatches().size();
    return order;
}

bool Overlap(const CRect& a, const CRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

TEST(GuiQuadBatcher, QuadsJoinTheLastBatchOfTheirKeyUnlessALaterBatchCoversThem) {
    const CRect left(0, 0, 10, 10), middle(5, 5, 15, 15), right(20, 0, 30, 10), edge(10, 0, 20, 10);
    struct Case {
        const char* what;
        std::vector<SQuad> quads;
        std::vector<std::size_t> order;
        std::size_t batches;
    } cases[] = {
        {"apart",
         {{1, left}, {2, right}, {1, CRect(40, 0, 50, 10)}, {2, CRect(60, 0, 70, 10)}},
         {0, 2, 1, 3},
         2},
        {"the middle quad lies between", {{1, left}, {2, middle}, {1, CRect(8, 8, 12, 12)}}, {0, 1, 2}, 3},
        {"past the middle quad", {{1, left}, {2, middle}, {1, right}}, {0, 2, 1}, 2},
        {"edges only touch", {{1, left}, {2, edge}, {1, CRect(20, 0, 30, 10)}}, {0, 2, 1}, 2},
        {"one key", {{7, left}, {7, middle}, {7, left}}, {0, 1, 2}, 1},
        {"none", {}, {}, 0},
    };
    for (const Case& c : cases) {
        std::size_t batches = 0;
        EXPECT_EQ(DrawOrder(c.quads, &batches), c.order) << c.what;
        EXPECT_EQ(batches, c.batches) << c.what;
    }
}

// Random scenes, with quads also outside the bounds and crowds in one cell: every pair of
// overlapping quads keeps its order, and a screen of separate windows costs one batch per key.
TEST(GuiQuadBatcher, OverlappingQuadsKeepTheirOrderInRandomScenes) {
    std::mt19937 random(7);
    for (int scene = 0; scene < 40; ++scene) {
        std::vector<SQuad> quads;
        const int count = 50 + scene * 10;
        for (int i = 0; i < count; ++i) {
            const bool crowd = scene % 4 == 0;
            const float x = crowd ? float(random() % 30) : float(int(random() % 340) - 40);
            const float y = crowd ? float(random() % 30) : float(int(random() % 200) - 40);
            quads.push_back(SQuad{std::uintptr_t(random() % 4 + 1),
                                  CRect(x, y, x + float(random() % 40 + 1), y + float(random() % 20 + 1))});
        }
        const std::vector<std::size_t> order = DrawOrder(quads);
        ASSERT_EQ(order.size(), quads.size());
        std::vector<std::size_t> position(quads.size());
        for (std::size_t i = 0; i < order.size(); ++i) position[order[i]] = i;
        for (std::size_t a = 0; a < quads.size(); ++a)
            for (std::size_t b = a + 1; b < quads.size(); ++b) {
                if (!Overlap(quads[a].rect, quads[b].rect)) continue;
                ASSERT_LT(position[a], position[b]) << "scene " << scene << ": quads " << a << ", " << b;
            }
    }
    // 200 windows of a frame and a label each.
    std::vector<SQuad> screen;
    for (int i = 0; i < 200; ++i) {
        const float x = float(i % 20) * 12.8f, y = float(i / 20) * 12.8f;
        screen.push_back(SQuad{1, CRect(x, y, x + 12, y + 12)});
        for (int g = 0; g < 3; ++g)
            screen.push_back(SQuad{2, CRect(x + 1 + 3 * g, y + 2, x + 4 + 3 * g, y + 9)});
    }
    std::size_t batches = 0;
    DrawOrder(screen, &batches);
    EXPECT_EQ(batches, 2u);
}
