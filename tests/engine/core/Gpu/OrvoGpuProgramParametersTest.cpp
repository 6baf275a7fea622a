/*
 * Exercises the store of shader constants, which keeps written registers as blocks of consecutive
 * registers, four values to each. Tests write through the various SetConstant forms, then look at
 * the result in two ways: FloatBlocks shows how the writes were grouped, and Register finds a
 * single component whichever block holds it. Later tests add names, copying between sets and
 * automatic constants, which are first registered and then filled from matrices by
 * UpdateAutoConstants.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "Gpu/OrvoGpuProgramParameters.h"
#include "Math/OrvoMat3.h"
#include "Math/OrvoMat4.h"
#include "Math/OrvoVector.h"
#include "support/ReportCapture.h"

namespace {

// Each pair is a first register and a count, unlike the writes of MergeCase, which are a first and
// a last register.
typedef std::vector<std::pair<unsigned, unsigned>> Blocks;

// Blocks are listed in the order the set holds them, so comparisons with an expected list check
// that order too.
Blocks FloatBlocks(const OrvoGpuProgramParameters& p) {
    Blocks blocks;
    for (const OrvoGpuProgramParameters::ConstantF* b : p.GetFloatConstants())
        blocks.push_back({b->nStart, b->nCount});
    return blocks;
}

// Component c of register r, wherever its block lies; -1 when no block holds it.
float Register(const OrvoGpuProgramParameters& p, unsigned r, int c) {
    // The range test comes first because the unsigned subtraction would wrap for a register below
    // the block. Register 12, component 3, in a block starting at 10 is element (12 - 10) * 4 + 3
    // = 11.
    for (const OrvoGpuProgramParameters::ConstantF* b : p.GetFloatConstants())
        if (r >= b->nStart && r < b->nStart + b->nCount) return b->pData[(r - b->nStart) * 4 + c];
    return -1.0f;
}

// Both ends are included: 2 to 4 writes 3 registers, or 12 floats, all of the same value. The last
// register must not be below the first, since the count is unsigned.
void WriteRange(OrvoGpuProgramParameters& p, unsigned first, unsigned last, float value) {
    std::vector<float> v(4 * (last - first + 1), value);
    p.SetConstant(first, v.data(), last - first + 1);
}

struct MergeCase {
    const char* name;
    std::vector<std::pair<unsigned, unsigned>> writes;  // inclusive register ranges, in order
    Blocks expected;
};

// In the bridge case the first two writes leave blocks {0, 2} and {5, 2}. Writing registers 2 to 4
// touches both, and one block of seven registers remains.
TEST(GpuProgramParameters, WritesMergeTouchingAndOverlappingBlocks) {
    const MergeCase cases[] = {
        {"touching", {{0, 1}, {2, 3}}, {{0, 4}}},      {"inside", {{0, 3}, {1, 1}}, {{0, 4}}},
        {"apart", {{0, 1}, {5, 6}}, {{0, 2}, {5, 2}}}, {"bridge", {{0, 1}, {5, 6}, {2, 4}}, {{0, 7}}},
        {"cover", {{2, 3}, {0, 5}}, {{0, 6}}},
    };
    for (const MergeCase& c : cases) {
        OrvoGpuProgramParameters p;
        float value = 1.0f;
        // Each write gets its own value, 1, 2, 3 and so on. After the loop value is one past the
        // last one written, hence the value - 1 below.
        for (const auto& w : c.writes) WriteRange(p, w.first, w.second, value++);
        EXPECT_EQ(FloatBlocks(p), c.expected) << c.name;
        // The last write's values are where it put them.
        EXPECT_EQ(Register(p, c.writes.back().first, 0), value - 1.0f) << c.name;
    }
}

TEST(GpuProgramParameters, MergedBlockKeepsEarlierValues) {
    OrvoGpuProgramParameters p;
    WriteRange(p, 0, 1, 1.0f);
    WriteRange(p, 5, 6, 2.0f);
    WriteRange(p, 2, 4, 3.0f);
    // One entry per register: 0 and 1 from the first write, 2 to 4 from the third, 5 and 6 from
    // the second. Reading the fourth component checks the far end of each register.
    const float expected[] = {1, 1, 3, 3, 3, 2, 2};
    for (unsigned r = 0; r < 7; ++r) EXPECT_EQ(Register(p, r, 3), expected[r]) << r;
    // A write inside an existing block changes only that register.
    WriteRange(p, 1, 1, 9.0f);
    EXPECT_EQ(FloatBlocks(p), (Blocks{{0, 7}}));
    EXPECT_EQ(Register(p, 0, 0), 1.0f);
    EXPECT_EQ(Register(p, 1, 0), 9.0f);
    EXPECT_EQ(Register(p, 2, 0), 3.0f);
}

TEST(GpuProgramParameters, IntegerBlocksMergeLikeFloatBlocks) {
    OrvoGpuProgramParameters p;
    const int a[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    p.SetConstant(0u, a, 1);
    // The second register takes the values 5 to 8, so element 5 of the merged block is its second
    // component, 6.
    p.SetConstant(1u, a + 4, 1);
    ASSERT_EQ(p.GetIntConstants().size(), 1u);
    const OrvoGpuProgramParameters::ConstantI* b = p.GetIntConstants().front();
    EXPECT_EQ(b->nCount, 2u);
    EXPECT_EQ(b->pData[5], 6);
}

TEST(GpuProgramParameters, MatrixLayouts) {
    // The arguments are given row by row, so row 3 is (10, 11, 12, 1). Transposed, register 0
    // holds the first column, (1, 4, 7, 10).
    OrvoMat4 m(1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1);
    OrvoGpuProgramParameters p;
    p.SetConstant(0u, m);
    // Transposed: the translation of row 3 lands in the fourth component of registers 0..2.
    EXPECT_EQ(Register(p, 0, 3), 10.0f);
    EXPECT_EQ(Register(p, 1, 3), 11.0f);
    EXPECT_EQ(Register(p, 2, 3), 12.0f);
    EXPECT_EQ(Register(p, 0, 1), 4.0f);

    // With transposing off, rows go out as they are: row 3 lands in register 4 + 3 = 7 and starts
    // with 10.
    p.SetTransposeMatrices(false);
    p.SetConstant(4u, m);
    EXPECT_EQ(Register(p, 7, 0), 10.0f);

    // A 3x3 matrix still takes whole registers, and the fourth component is filled with zero:
    // register 10 is (1, 2, 3, 0). Transposed, register 20 starts with 1, 4, 7.
    OrvoMat3 r(1, 2, 3, 4, 5, 6, 7, 8, 9);
    p.SetConstant(10u, r);
    EXPECT_EQ(Register(p, 10, 1), 2.0f);
    EXPECT_EQ(Register(p, 10, 3), 0.0f);
    p.SetTransposeMatrices(true);
    p.SetConstant(20u, r);
    EXPECT_EQ(Register(p, 20, 1), 4.0f);

    // 4x3 forms are always transposed: three registers per matrix.
    const OrvoMat4 bones[3] = {m, m, m};
    OrvoGpuProgramParameters q;
    // Turned off to show that the 4x3 form ignores the setting. Three matrices take 9 registers
    // from 10 on, and register 12 is the first one's third column, (3, 6, 9, 12).
    q.SetTransposeMatrices(false);
    q.SetConstantMat4x3Array(10, bones, 3);
    EXPECT_EQ(FloatBlocks(q), (Blocks{{10, 9}}));
    EXPECT_EQ(Register(q, 12, 3), 12.0f);
}

TEST(GpuProgramParameters, VectorsFillFourComponents) {
    OrvoGpuProgramParameters p;
    p.SetConstant(0u, OrvoVec3(1, 2, 3));
    p.SetConstant(1u, OrvoVec2(4, 5));
    p.SetConstant(2u, OrvoVec4(6, 7, 8, 9));
    const float expected[3][4] = {{1, 2, 3, 0}, {4, 5, 0, 0}, {6, 7, 8, 9}};
    for (unsigned r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(Register(p, r, c), expected[r][c]);
}

TEST(GpuProgramParameters, NamesAreExactAndMissingNamesWriteNothing) {
    orvotest::ReportCapture reports;
    OrvoGpuProgramParameters p;
    p.GetNameIndexMap().Set(OrvoString("worldViewProj"), 4);
    p.GetNameIndexMap().Set(OrvoString("WorldViewProj"), 8);
    EXPECT_EQ(p.GetIndexByName(OrvoString("worldViewProj")), 4u);
    EXPECT_EQ(p.GetIndexByName(OrvoString("WorldViewProj")), 8u);
    p.SetConstant(OrvoString("WorldViewProj"), OrvoVec4(1, 1, 1, 1));
    EXPECT_EQ(FloatBlocks(p), (Blocks{{8, 1}}));
    EXPECT_FALSE(reports.Contains("Cannot find"));

    p.SetConstant(OrvoString("missing"), OrvoVec4(2, 2, 2, 2));
    p.SetConstant(OrvoString("missing"), OrvoMat4(mat4_identity));
    EXPECT_TRUE(reports.Contains("Cannot find a parameter named missing"));
    EXPECT_EQ(FloatBlocks(p), (Blocks{{8, 1}}));
}

TEST(GpuProgramParameters, OutOfRangeRegistersAreReportedAndDropped) {
    orvotest::ReportCapture reports;
    OrvoGpuProgramParameters p;
    const float v[4] = {1, 2, 3, 4};
    // Here first + count wraps round to 0, so a limit check on that sum alone would let it
    // through. The next write starts at the last register below the limit and runs one past it,
    // and not even its first register is stored.
    p.SetConstant(0xFFFFFFFFu, v, 1);
    p.SetConstant(OrvoGpuProgramParameters::kMaxRegisters - 1, v, 2);
    EXPECT_TRUE(p.GetFloatConstants().empty());
    EXPECT_TRUE(reports.Contains("out of range"));
}

TEST(GpuProgramParameters, CopyMergesBlocksAndDropsExtraValues) {
    OrvoGpuProgramParameters source, target;
    WriteRange(source, 2, 3, 5.0f);
    source.SetAutoConstant(0, OrvoGpuProgramParameters::AUTO_LIGHT_POSITION, 2.0f);
    WriteRange(target, 0, 1, 1.0f);
    target.CopyConstantsFrom(source);
    // The target's registers 0 and 1 touch the copied 2 and 3, so the copy merges like a direct
    // write.
    EXPECT_EQ(FloatBlocks(target), (Blocks{{0, 4}}));
    ASSERT_EQ(target.GetAutoConstants().size(), 1u);
    const OrvoGpuProgramParameters::AutoConstant* a = target.GetAutoConstants().front();
    EXPECT_EQ(a->eType, OrvoGpuProgramParameters::AUTO_LIGHT_POSITION);
    EXPECT_EQ(a->nData, 0u);
}

TEST(GpuProgramParameters, AutoConstantsFollowTheUnitsMatrices) {
    // World moves x by 1, view moves y by 2 and projection scales x by 3, so each matrix leaves
    // its own mark in the product.
    OrvoMat4 world(mat4_identity), view(mat4_identity), projection(mat4_identity);
    world[3] = OrvoVec4(1, 0, 0, 1);
    view[3] = OrvoVec4(0, 2, 0, 1);
    projection[0] = OrvoVec4(3, 0, 0, 0);
    const OrvoMat4 bones[2] = {world, view};

    OrvoGpuProgramParameters untouched;
    untouched.UpdateAutoConstants(world, view, projection, bones, 2);
    EXPECT_TRUE(untouched.GetFloatConstants().empty());

    OrvoGpuProgramParameters p;
    p.SetAutoConstant(0, OrvoGpuProgramParameters::AUTO_WORLD_VIEW_PROJECT_MATRIX, 0u);
    p.SetAutoConstant(4, OrvoGpuProgramParameters::AUTO_WORLD_MATRIX_ARRAY_3x4, 0u);
    p.SetAutoConstant(20, OrvoGpuProgramParameters::AUTO_LIGHT_DIRECTION, 1.0f);
    p.UpdateAutoConstants(world, view, projection, bones, 2);
    // Row-vector order: the origin goes to (1, 2, 0) by world then view, then x is tripled.
    EXPECT_EQ(Register(p, 0, 3), 3.0f);
    EXPECT_EQ(Register(p, 1, 3), 2.0f);
    // The matrix takes registers 0 to 3 and the two bones three each, 4 to 9, which makes one
    // block of ten.
    EXPECT_EQ(FloatBlocks(p), (Blocks{{0, 10}}));
    EXPECT_EQ(Register(p, 4, 3), 1.0f);    // first bone's translation
    EXPECT_EQ(Register(p, 8, 3), 2.0f);    // second bone's y translation
    EXPECT_EQ(Register(p, 20, 0), -1.0f);  // light kinds are not written
}

}  // namespace
