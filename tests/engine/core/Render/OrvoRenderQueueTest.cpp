// The render work and packet buffers, filing units in the render queue, and the far-to-near
// order of transparent units.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "Common/OrvoMergeSort.h"
#include "Render/OrvoRenderQueue.h"
#include "Render/OrvoRenderWorkBuffer.h"
#include "engine/core/Object/SceneFixture.h"

namespace scenetest {
namespace {

// Checks the memory and the ordering behind a rendered frame. Packet buffers hand out memory up to
// a bound until they are reset, a work buffer gives memory back through a stack of positions, and
// the render queue files units by layer, group, transparency and pass before sorting the
// transparent ones. The first tests use buffers and units made by hand; the Queue fixture brings
// up a scene, where filed units take packet memory. The packet buffer is reached through a global
// pointer, so one built inside a test takes the place of the scene's.
TEST(OrvoRenderBuffers, ABlockEndingAtTheEndIsRefusedAndOneByteLessIsGranted) {
    orvotest::ReportCapture reports;
    {
        OrvoRenderPacketBuffer packets(64, 1);
        EXPECT_EQ(OrvoRenderPacketBuffer::GetSingletonPtr(), &packets);
        EXPECT_NE(packets.Get(63), nullptr);
        packets.Reset();
        // With 64 bytes in all, a request must end before the last byte's end: 63 passes, 64 does
        // not, even in an empty buffer.
        EXPECT_EQ(packets.Get(64), nullptr);
        EXPECT_TRUE(reports.Contains("Render packet buffer overflow!"));
        EXPECT_EQ(packets.Get(1), nullptr) << "refused until the buffer is rewound";
        packets.Reset();
        ASSERT_NE(packets.Get(1), nullptr);
        EXPECT_NE(packets.Get(1, 16), nullptr);
        EXPECT_EQ(packets.GetUsed(), 32u);  // 1, aligned to 16, then 16 more
    }
    // The inner scope exists for this check: destroying the buffer clears the global pointer.
    EXPECT_EQ(OrvoRenderPacketBuffer::GetSingletonPtr(), nullptr);
}

// The search resumes one character after each hit, so overlapping matches count: "aa" is found
// twice in "aaa".
size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(OrvoRenderBuffers, AFullPacketBlockGoesOnInFurtherBlocksUpToTheBoundAndReportsOnceAFrame) {
    orvotest::ReportCapture reports;
    OrvoRenderPacketBuffer packets(64, 3);
    unsigned char* first = static_cast<unsigned char*>(packets.Get(48, 16));
    ASSERT_NE(first, nullptr);
    // 32 more do not fit the first block: they start the second.
    unsigned char* second = static_cast<unsigned char*>(packets.Get(32, 16));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(second) % 16, 0u);
    EXPECT_EQ(packets.GetNumBlocks(), 2u);
    // The sum of the bytes granted, 48 + 32; the 16 left at the end of the first block are not
    // counted.
    EXPECT_EQ(packets.GetUsed(), 80u);
    // Larger than a block: a block of its own, the last one allowed.
    unsigned char* large = static_cast<unsigned char*>(packets.Get(200));
    ASSERT_NE(large, nullptr);
    // Touches the last byte granted, so that a memory checker would notice a block shorter than
    // 200 bytes.
    large[199] = 1;
    EXPECT_EQ(packets.GetNumBlocks(), 3u);
    EXPECT_FALSE(reports.Contains("overflow"));
    // Past the bound: every further request of the frame is refused, with one report.
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(packets.Get(64), nullptr);
    EXPECT_EQ(packets.Get(1), nullptr);
    EXPECT_EQ(Occurrences(reports.Text(), "Render packet buffer overflow!"), 1u);

    // The next frame reuses the blocks, and may report once again.
    packets.Reset();
    EXPECT_EQ(packets.Get(48, 16), first);
    EXPECT_EQ(packets.Get(32, 16), second);
    // Reset keeps all three blocks, although only two have been needed again so far.
    EXPECT_EQ(packets.GetNumBlocks(), 3u);
    for (int i = 0; i < 10; ++i) packets.Get(300);
    // The captured text was not cleared in between, so this is the first frame's report plus one
    // for the ten requests above.
    EXPECT_EQ(Occurrences(reports.Text(), "Render packet buffer overflow!"), 2u);
}

TEST(OrvoRenderBuffers, TheWorkBufferStackHoldsSixteenPositions) {
    orvotest::ReportCapture reports;
    OrvoRenderWorkBuffer work(1024);
    // Popping an empty stack gives back nothing and is reported, without failing otherwise.
    EXPECT_EQ(work.Pop(), 0u);
    EXPECT_TRUE(reports.Contains("Failed to pop render work buffer, stack underflow!"));
    // Saves the positions 0, 10, 20 up to 150, taking 10 bytes after each, which leaves 160 bytes
    // in use at a depth of 16.
    for (int i = 0; i < 16; ++i) {
        work.Push();
        ASSERT_NE(work.Get(10), nullptr);
    }
    reports.Clear();
    // A seventeenth position is not stored: the depth stays at 16, and the next pop goes back to
    // 150.
    work.Push();
    EXPECT_TRUE(reports.Contains("Failed to push render work buffer, stack overflow!"));
    EXPECT_EQ(work.GetDepth(), 16);
    // Pop returns the number of bytes it released, here 160 - 150.
    EXPECT_EQ(work.Pop(), 10u);
    EXPECT_EQ(work.Get(2000), nullptr);
    EXPECT_TRUE(reports.Contains("Render work buffer overflow!"));
    // The refused request still moved the position from 150 to 2150, and the pop returns to the
    // saved 140: 2150 - 140 = 2010.
    EXPECT_EQ(work.Pop(), 2010u) << "the refused block stays taken until the pop";
    EXPECT_EQ(work.GetUsed(), 140u);
}

// Units of transparent entries, made by hand.
struct Sorted : public ::testing::Test {
    // The unit holds the addresses of its matrix and box, so both must outlive it. With an
    // identity view matrix, depth in view space is simply z in world space.
    OrvoRenderUnit Unit(const OrvoMat4A16* world, const OrvoAABB* box) {
        OrvoRenderUnit unit;
        unit.pWorldMatrix = world;
        unit.pViewMatrix = &mat4_identity;
        unit.pBoundingBox = box;
        return unit;
    }
    static OrvoMat4A16 At(float x, float y, float z) {
        OrvoMat4A16 m = mat4_identity;
        m[3] = OrvoVec4(x, y, z, 1);
        return m;
    }
};

TEST_F(Sorted, TransparentUnitsGoFarToNear) {
    // Larger z is farther away, so the unit at 5 has to be drawn before the one at 1.
    const OrvoMat4A16 near = At(0, 0, 1), far = At(0, 0, 5);
    const OrvoAABB small(OrvoVec3(-1, -1, 0), OrvoVec3(1, 1, 0.5f));
    const OrvoAABB inside(OrvoVec3(-0.5f, -0.5f, 0.1f), OrvoVec3(0.5f, 0.5f, 0.2f));
    const OrvoAABB behind(OrvoVec3(-1, -1, 2), OrvoVec3(1, 1, 3));
    OrvoRenderUnit noBoxNear = Unit(&near, &OrvoAABB::ZERO), noBoxFar = Unit(&far, &OrvoAABB::ZERO);
    OrvoRenderUnit boxNear = Unit(&near, &small), boxFar = Unit(&far, &small);
    // Both use the same matrix as boxNear, so their boxes are compared within one space: one lies
    // inside that box, the other starts at z 2, beyond its end at 0.5.
    OrvoRenderUnit sameSpaceInside = Unit(&near, &inside), sameSpaceBehind = Unit(&near, &behind);
    auto first = [](OrvoRenderUnit& a, OrvoRenderUnit& b) {
        return OrvoRenderGroup::ComesFirst({nullptr, &a}, {nullptr, &b});
    };
    EXPECT_TRUE(first(noBoxFar, noBoxNear));  // by the depth of their origins
    EXPECT_FALSE(first(noBoxNear, noBoxFar));
    // The far sides are at z 5.5 and 1.5.
    EXPECT_TRUE(first(boxFar, boxNear));           // by the far side of their boxes in view space
    EXPECT_TRUE(first(sameSpaceInside, boxNear));  // a box inside the other goes first
    EXPECT_FALSE(first(boxNear, sameSpaceInside));
    EXPECT_TRUE(first(sameSpaceBehind, boxNear));  // apart along the view direction
    EXPECT_FALSE(first(boxNear, sameSpaceBehind));
}

TEST(OrvoMergeSort, MatchesStdStableSortWhereTheOrderIsConsistent) {
    std::mt19937 random(12345);
    // Covers empty and single-element input, powers of two and odd lengths.
    for (int n : {0, 1, 2, 3, 7, 16, 33, 100, 1000}) {
        std::vector<std::pair<int, int>> items(n);
        // Ten possible keys give many ties in the longer runs. The comparison ignores the second
        // member, which holds the starting index, so equal keys that change places show up as a
        // difference.
        for (int i = 0; i < n; ++i) items[i] = {int(random() % 10), i};
        auto byKey = [](const std::pair<int, int>& a, const std::pair<int, int>& b) {
            return a.first < b.first;
        };
        // The scratch space has room for as many elements as the input.
        std::vector<std::pair<int, int>> expected = items, scratch(n);
        std::stable_sort(expected.begin(), expected.end(), byKey);
        std::vector<std::pair<int, int>> merged = items, inserted = items;
        OrvoStableMergeSort(merged.data(), merged.size(), scratch.data(), byKey);
        // Without scratch space the sort has to manage in place, and must still be stable.
        OrvoStableMergeSort(inserted.data(), inserted.size(), static_cast<std::pair<int, int>*>(nullptr),
                            byKey);
        EXPECT_EQ(merged, expected) << n;
        EXPECT_EQ(inserted, expected) << n;
    }
}

TEST(OrvoMergeSort, AnInconsistentOrderStillGivesAPermutation) {
    std::mt19937 random(99);
    std::vector<int> items(500), scratch(500);
    // The values are 0 to 499, once each, so an element lost or duplicated by the sort breaks the
    // comparison with the index below.
    for (int i = 0; i < 500; ++i) items[i] = i;
    // Each answer is a coin toss: no strict weak ordering at all.
    auto coin = [&random](int, int) { return (random() & 1) != 0; };
    // The standard sorts require a consistent ordering; this one must at least keep all the
    // elements when the answers contradict each other.
    OrvoStableMergeSort(items.data(), items.size(), scratch.data(), coin);
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 500; ++i) ASSERT_EQ(sorted[i], i);
}

// Adds one shared primitive to the scene fixture: six vertices as a triangle list, which is two
// triangles per draw. The triangle counts in the tests rest on that.
class Queue : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        OrvoBufferManager& buffers = OrvoBufferManager::GetSingleton();
        m_pSixVertices = buffers.CreateVertexBuffer(12, 6, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
        m_pBinding = buffers.CreateVertexBufferBinding();
        m_pBinding->Bind(0, m_pSixVertices);
        m_Primitive.eType = ORVOPT_TRIANGLELIST;
        m_Primitive.pVertexBufferBinding = m_pBinding;
        m_pQueue = scene->GetRenderQueue();
    }
    void TearDown() override {
        // The queue is emptied before the packet memory behind its units is rewound. The base
        // fixture goes last, because the steps before it still use the queue and the buffer
        // manager.
        m_pQueue->Clear();
        // The global pointer is null after a test that built and deleted a packet buffer of its
        // own.
        if (OrvoRenderPacketBuffer* packets = OrvoRenderPacketBuffer::GetSingletonPtr()) packets->Reset();
        OrvoBufferManager::GetSingleton().DestroyVertexBufferBinding(m_pBinding);
        m_pSixVertices.SetNull();
        SceneFixture::TearDown();
    }
    // A null shader is allowed: the queue accepts such a unit and finds a pass for it. The
    // primitive is shared by address, so units must be gone before the fixture is.
    OrvoRenderUnit Unit(OrvoShader* shader, const OrvoColor* color = nullptr) {
        OrvoRenderUnit unit;
        unit.pShader = shader;
        unit.pColor = color;
        unit.pPrimitive = &m_Primitive;
        unit.pWorldMatrix = &mat4_identity;
        unit.pBoundingBox = &OrvoAABB::ZERO;
        return unit;
    }
    // Looks the group up without creating it, and gives null when the layer or the group is
    // absent, so a test can tell that nothing was filed.
    const OrvoRenderGroup* Group(int layer, uint32_t group) const {
        auto found = m_pQueue->GetLayers().find(layer);
        if (found == m_pQueue->GetLayers().end()) return nullptr;
        const auto& groups = found->second->GetGroups();
        for (unsigned int i = 0; i < groups.nCount; ++i)
            if (groups[i].nKey == group) return groups[i].pGroup;
        return nullptr;
    }

    OrvoVertexBufferPtr m_pSixVertices;
    OrvoVertexBufferBinding* m_pBinding = nullptr;
    OrvoRenderPrimitive m_Primitive;
    OrvoRenderQueue* m_pQueue = nullptr;
};

TEST_F(Queue, LayersAtOrBelow100AndFrom800OnGetNoStencilShadows) {
    EXPECT_EQ(m_pQueue->GetLayers().count(500), 1u);  // made with the queue
    // One key on each side of both limits; a layer comes into being when its first unit is added.
    for (int key : {100, 101, 799, 800}) ASSERT_TRUE(m_pQueue->AddRenderUnit(Unit(nullptr), key, 1));
    const auto& layers = m_pQueue->GetLayers();
    EXPECT_FALSE(layers.at(100)->IsStencilShadow());
    EXPECT_TRUE(layers.at(101)->IsStencilShadow());
    EXPECT_TRUE(layers.at(799)->IsStencilShadow());
    EXPECT_FALSE(layers.at(800)->IsStencilShadow());
    EXPECT_TRUE(layers.at(500)->IsStencilShadow());
}

TEST_F(Queue, UnitsAreFiledByTransparencyAndPassAndCountTheirTriangles) {
    const OrvoColor half(1, 1, 1, 0.5f);
    OrvoShaderPtr twoPasses = UnlitShader("two");
    OrvoPass* second = twoPasses->GetTechnique(0)->CreatePass();
    second->SetDepthBias(1.0f);  // another hash
    // Has to follow the change of depth bias and come before filing, because the opaque passes are
    // kept in order of their hashes.
    OrvoPass::UpdateHashes();
    OrvoShaderPtr volume = UnlitShader("common/shadow_volume_zfail");
    OrvoShaderPtr empty(
        OrvoShaderManager::GetSingleton().Create(OrvoString("empty"), OrvoString(), nullptr, nullptr));

    ASSERT_TRUE(m_pQueue->AddRenderUnit(Unit(nullptr, &half), 500, 100));
    ASSERT_TRUE(m_pQueue->AddRenderUnit(Unit(twoPasses.Get()), 500, 100));
    ASSERT_TRUE(m_pQueue->AddRenderUnit(Unit(volume.Get()), 500, 100));
    EXPECT_FALSE(m_pQueue->AddRenderUnit(Unit(empty.Get()), 500, 100));  // nothing to draw with
    // The unit with two passes counts twice: 2 + 4 + 2 = 8. The refused unit adds nothing.
    EXPECT_EQ(m_pQueue->GetNumTriangles(), 8u);                          // six vertices each

    const OrvoRenderGroup* group = Group(500, 100);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->GetTransparentEntries().nCount, 1u);  // the tint's alpha, not the technique
    const OrvoRenderPassMap& opaque = group->GetShadowedUnits();
    ASSERT_EQ(opaque.GetNumPasses(), 2u);  // one copy of the unit per pass
    EXPECT_LE(opaque.GetEntry(0).pPass->GetHash(), opaque.GetEntry(1).pPass->GetHash());
    for (unsigned int i = 0; i < 2; ++i) {
        ASSERT_EQ(opaque.GetEntry(i).units.nCount, 1u);
        // Each copy carries the pass it was filed under, though all come from a single
        // AddRenderUnit call.
        EXPECT_EQ(opaque.GetEntry(i).units[0]->pPass, opaque.GetEntry(i).pPass);
        EXPECT_EQ(opaque.GetEntry(i).units[0]->pShader, twoPasses.Get());
    }
    // The unit with the shadow volume shader is kept apart, which is why the opaque map holds just
    // the two passes above.
    EXPECT_EQ(group->GetShadowVolumeUnits().GetNumPasses(), 1u);

    OrvoIndexBufferPtr nine = OrvoBufferManager::GetSingleton().CreateIndexBuffer(
        OrvoIndexBuffer::FMT_INDEX16, 9, OrvoBuffer::USAGE_STATIC_WRITE_ONLY, false);
    OrvoRenderPrimitive indexed = m_Primitive;
    indexed.bIndexed = true;
    indexed.pIndexBuffer = nine.Get();
    EXPECT_EQ(OrvoRenderQueue::CountTriangles(&indexed), 3u);  // 0: the whole index buffer
    // An explicit count overrides the buffer's length: 6 / 3 = 2, although nine indices are there.
    indexed.nIndexCount = 6;
    EXPECT_EQ(OrvoRenderQueue::CountTriangles(&indexed), 2u);

    m_pQueue->Clear();
    EXPECT_EQ(m_pQueue->GetNumTriangles(), 0u);
    // Clearing empties the layer but keeps the layer itself, so at(500) still finds it.
    EXPECT_EQ(m_pQueue->GetLayers().at(500)->GetGroups().nCount, 0u);
}

TEST_F(Queue, SortingGivesTheSameOrderWithOrWithoutRoomForItsKeys) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> spread(-10.0f, 10.0f);
    // Sized in full before the loop: units keep pointers to these matrices, and a growing vector
    // would move them.
    std::vector<OrvoMat4A16> worlds(300, mat4_identity);
    const OrvoAABB box(OrvoVec3(-1, -1, -1), OrvoVec3(1, 1, 1));
    const OrvoColor half(1, 1, 1, 0.5f);
    for (size_t i = 0; i < worlds.size(); ++i) {
        // Pairs at one depth keep their submission order.
        worlds[i][3] = OrvoVec4(spread(random), spread(random), float(int(i / 2)), 1.0f);
        OrvoRenderUnit unit = Unit(nullptr, &half);
        unit.pWorldMatrix = &worlds[i];
        // Mixes units without a box (0, 3, 6 and so on) with boxed ones.
        unit.pBoundingBox = i % 3 == 0 ? &OrvoAABB::ZERO : &box;
        ASSERT_TRUE(m_pQueue->AddRenderUnit(unit, 500, 100));
    }
    OrvoRenderGroup* group = const_cast<OrvoRenderGroup*>(Group(500, 100));
    ASSERT_NE(group, nullptr);
    // A reference to the live array, so order() sees whatever the latest sort left there. The copy
    // taken next is what allows the same submission order to be sorted a second time.
    const auto& entries = group->GetTransparentEntries();
    const std::vector<OrvoRenderGroup::TransparentEntry> submitted(entries.pData,
                                                                   entries.pData + entries.nCount);
    auto order = [&]() {
        std::vector<const OrvoRenderUnit*> units;
        for (unsigned int i = 0; i < entries.nCount; ++i) units.push_back(entries[i].pUnit);
        return units;
    };
    // Units without boxes against boxed ones compare by their boxes' far sides: consistent here.
    std::vector<OrvoRenderGroup::TransparentEntry> expected = submitted;
    // Sorting by the comparison itself gives the reference for SortUnits, ties included.
    std::stable_sort(expected.begin(), expected.end(), &OrvoRenderGroup::ComesFirst);
    group->SortUnits();
    std::vector<const OrvoRenderUnit*> keyed = order();
    ASSERT_EQ(keyed.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(keyed[i], expected[i].pUnit) << i;

    // A work buffer all but full: no room for keys or a merge.
    std::copy(submitted.begin(), submitted.end(), entries.pData);
    OrvoRenderWorkBuffer* work = OrvoRenderWorkBuffer::GetSingletonPtr();
    work->Push();
    // Leaves about 200 bytes for 300 entries, less than one byte each. Push and Pop around the
    // sort give the memory back afterwards.
    ASSERT_NE(work->Get(work->GetCapacity() - 200), nullptr);
    group->SortUnits();
    work->Pop();
    EXPECT_EQ(order(), keyed);
}

// The sort against the merge sort of the order itself, over groups that the one-key road takes
// (every unit in a space of its own, with and without boxes, few and many, ties of depth) and
// groups that it must not (units sharing a space, several passes of one unit).
TEST_F(Queue, SortingMatchesTheMergeSortOfTheOrderWhetherOneKeyOrdersTheGroupOrNot) {
    OrvoShaderPtr twoPasses = UnlitShader("twice");
    // A second pass on the technique puts each unit in the group under more than one pass.
    twoPasses->GetTechnique(0)->CreatePass()->SetLightEnabled(false);
    const OrvoAABB box(OrvoVec3(-1, -1, -1), OrvoVec3(1, 1, 1)),
        flat(OrvoVec3(-2, -2, 0), OrvoVec3(2, 2, 0.5f));
    const OrvoColor half(1, 1, 1, 0.5f);
    const struct {
        const char* name;
        unsigned int count;
        unsigned int noBoxEvery;  // every n-th unit has no box (0: none)
        unsigned int shareEvery;  // every n-th unit shares the previous unit's space (0: none)
        bool twoPasses;
        bool ties;
    } cases[] = {
        {"few boxes", 7, 0, 0, false, false},       {"many boxes", 500, 0, 0, false, true},
        {"mixed", 300, 3, 0, false, true},          {"no boxes", 200, 1, 0, false, true},
        {"shared spaces", 120, 4, 2, false, false}, {"shared, no boxes", 60, 1, 3, false, true},
        {"two passes", 50, 0, 0, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded from the case's own count, so a case gives the same data whatever runs before it.
        std::mt19937 random(c.count);
        std::uniform_real_distribution<float> spread(-10.0f, 10.0f);
        std::vector<OrvoMat4A16> worlds(c.count, mat4_identity);
        for (unsigned int i = 0; i < c.count; ++i) {
            // With ties, three neighbours share a depth: units 0 to 2 are at z 0, units 3 to 5 at
            // z 1.
            worlds[i][3] =
                OrvoVec4(spread(random), spread(random), c.ties ? float(int(i / 3)) : spread(random), 1.0f);
            OrvoRenderUnit unit = Unit(c.twoPasses ? twoPasses.Get() : nullptr, &half);
            // With shareEvery at 2, unit 2 uses the matrix of unit 1 and unit 4 that of unit 3.
            // Sharing means the same address, not just equal values.
            const bool shares = c.shareEvery != 0 && i > 0 && i % c.shareEvery == 0;
            unit.pWorldMatrix = shares ? &worlds[i - 1] : &worlds[i];
            // A noBoxEvery of 1 leaves every unit without a box, and 4 does so for units 0, 4, 8
            // and so on. Of the rest, odd units get the cube and even ones the thinner box.
            unit.pBoundingBox = c.noBoxEvery != 0 && i % c.noBoxEvery == 0 ? &OrvoAABB::ZERO
                                : i % 2                                    ? &box
                                                                           : &flat;
            ASSERT_TRUE(m_pQueue->AddRenderUnit(unit, 500, 100));
        }
        OrvoRenderGroup* group = const_cast<OrvoRenderGroup*>(Group(500, 100));
        ASSERT_NE(group, nullptr);
        const auto& entries = group->GetTransparentEntries();
        std::vector<OrvoRenderGroup::TransparentEntry> expected(entries.pData,
                                                                entries.pData + entries.nCount);
        std::vector<OrvoRenderGroup::TransparentEntry> scratch(expected.size());
        // Units in one space are compared by other rules than units in different spaces, so the
        // order need not be consistent over a mixed group. The expected result therefore comes
        // from the merge sort, not from std::stable_sort.
        OrvoStableMergeSort(expected.data(), expected.size(), scratch.data(), &OrvoRenderGroup::ComesFirst);
        group->SortUnits();
        ASSERT_EQ(entries.nCount, expected.size());
        for (unsigned int i = 0; i < entries.nCount; ++i) {
            ASSERT_EQ(entries[i].pUnit, expected[i].pUnit) << i;
            // The pass is checked as well, since entries of one unit may differ in nothing else.
            ASSERT_EQ(entries[i].pPass, expected[i].pPass) << i;
        }
        // All cases file into group 100 of layer 500, so leftovers would join the next case. The
        // queue is cleared before its packet memory is rewound.
        m_pQueue->Clear();
        OrvoRenderPacketBuffer::GetSingletonPtr()->Reset();
    }
}

TEST_F(Queue, AFullPacketBufferIsReportedAndTheUnitLeftOut) {
    OrvoRenderPacketBuffer* packets = OrvoRenderPacketBuffer::GetSingletonPtr();
    // Ends at the first refusal; from then on even small requests fail until the buffer is reset.
    while (packets->Get(4096) != nullptr) {
    }
    EXPECT_TRUE(m_reports.Contains("Render packet buffer overflow!"));
    m_reports.Clear();
    EXPECT_FALSE(m_pQueue->AddRenderUnit(Unit(nullptr), 500, 100));
    EXPECT_FALSE(m_reports.Contains("overflow")) << "once a frame";
    // The failed call does not leave an empty group behind.
    EXPECT_EQ(Group(500, 100), nullptr);
}

TEST_F(Queue, AFrameOfThousandsOfEntitiesDrawsThemAllAndPastTheBoundReportsOnce) {
    OrvoShaderPtr shader = UnlitShader("plain");
    OrvoMeshPtr mesh = Quad("quad", -1, -1, 1, 1, 2, kRed, shader);
    // All entities share one mesh, so each should account for one traced draw call, and 3000 calls
    // mean that none was dropped.
    for (int i = 0; i < 3000; ++i) {
        OrvoEntity* entity = new OrvoEntity();
        entity->SetMesh(mesh);
        *camera << entity;
    }
    rs->EnableTrace(true);
    Frame();
    EXPECT_EQ(TraceCount("RenderPrimitive"), 3000u);
    EXPECT_FALSE(m_reports.Contains("overflow"));
    // The quad spans -1 to 1 on both axes and covers the whole 16 by 16 target.
    EXPECT_EQ(Count(kRed), 16u * 16u);
    // The next frame starts with an empty buffer again.
    EXPECT_EQ(OrvoRenderPacketBuffer::GetSingletonPtr()->GetUsed(), 0u);

    // A packet buffer of two small blocks: what fits is drawn, and each frame reports once.
    OrvoRenderPacketBuffer* small = new OrvoRenderPacketBuffer(64 * 1024, 2);
    // Without this, the 3000 calls of the first frame would be counted again.
    rs->ClearTrace();
    Frame();
    const size_t drawn = TraceCount("RenderPrimitive");
    EXPECT_GT(drawn, 100u);
    EXPECT_LT(drawn, 3000u);
    EXPECT_EQ(Occurrences(m_reports.Text(), "Render packet buffer overflow!"), 1u);
    // One quad is enough to fill the target, so the picture stays complete although units were
    // left out.
    EXPECT_EQ(Count(kRed), 16u * 16u);
    Frame();
    // The reports are not cleared between the frames: one from the previous frame and one from
    // this.
    EXPECT_EQ(Occurrences(m_reports.Text(), "Render packet buffer overflow!"), 2u);
    delete small;  // the render manager's buffer is no longer the global one: no more frames
}

}  // namespace
}  // namespace scenetest
