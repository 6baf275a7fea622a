#include <gtest/gtest.h>

#include <cmath>

#include "Math/OrvoBezierCurve.h"
#include "Math/OrvoMath.h"

namespace {

class Bezier : public ::testing::Test {};

typedef OrvoBezierCurve3D C3;

void ExpectVec(const OrvoVec3& v, float x, float y, float z, float eps = 1e-4f) {
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

// Knots a and b joined by a straight section with handles at a third and two thirds.
void MakeStraight(C3& c, const OrvoVec3& a, const OrvoVec3& b) {
    c.AppendControlPoint(a);
    c.AppendControlPoint(b);
    c.SetControlPointType(1, C3::FREE);
    c.SetControlPoint(2, OrvoVec3(a.x + (b.x - a.x) / 3, a.y + (b.y - a.y) / 3, a.z + (b.z - a.z) / 3));
    c.SetControlPointType(4, C3::FREE);
    c.SetControlPoint(
        3, OrvoVec3(a.x + 2 * (b.x - a.x) / 3, a.y + 2 * (b.y - a.y) / 3, a.z + 2 * (b.z - a.z) / 3));
}

TEST_F(Bezier, CountsAndEvaluation) {
    C3 c;
    EXPECT_EQ(c.GetControlPointCount(), 0);
    EXPECT_EQ(c.GetSectionCount(), -1);
    c.Close(true);
    EXPECT_EQ(c.GetSectionCount(), 0);
    c.Close(false);
    EXPECT_EQ(c.AppendControlPoint(OrvoVec3(0, 0, 0)), 1);
    EXPECT_EQ(c.GetControlPointCount(), 3);
    EXPECT_EQ(c.GetSectionCount(), 0);
    EXPECT_EQ(c.GetLength(), 0.0f);
    EXPECT_EQ(c.GetSegmentCount(), 0);
    c.Close(true);
    EXPECT_EQ(c.GetSectionCount(), 1);
    c.Close(false);
    EXPECT_EQ(c.AppendControlPoint(OrvoVec3(4, 0, 0)), 4);
    EXPECT_EQ(c.GetControlPointType(1), C3::CORNER);
    EXPECT_EQ(c.GetControlPointType(0), C3::IN_TANGENT);

    c.SetControlPointType(1, C3::FREE);
    c.SetControlPoint(2, OrvoVec3(1, 2, 0));
    c.SetControlPointType(4, C3::FREE);
    c.SetControlPoint(3, OrvoVec3(3, 2, 0));
    OrvoVec3 v;
    ExpectVec(c.Evaluate(0, v), 0, 0, 0);
    ExpectVec(c.Evaluate(1, v), 4, 0, 0);
    // (P0 + 3 P1 + 3 P2 + P3) / 8
    ExpectVec(c.Evaluate(0.5f, v), (0 + 3 + 9 + 4) / 8.0f, (6 + 6) / 8.0f, 0);

    c.AppendControlPoint(OrvoVec3(8, 0, 0));
    int section;
    float t = 0.5f;
    c.MapGlobalToLocal(section, t);
    EXPECT_EQ(section, 1);
    EXPECT_FLOAT_EQ(t, 0.0f);
    t = 1.7f;
    c.MapGlobalToLocal(section, t);
    EXPECT_EQ(section, 1);
    EXPECT_FLOAT_EQ(t, 1.0f);
}

TEST_F(Bezier, DerivativesAndTangents) {
    C3 c;
    MakeStraight(c, OrvoVec3(0, 0, 0), OrvoVec3(3, 0, 0));
    OrvoVec3 d;
    for (float t : {0.0f, 0.3f, 1.0f}) ExpectVec(c.Derivative(C3::FIRST_ORDER, t, d), 3, 0, 0);
    ExpectVec(c.Derivative(C3::SECOND_ORDER, 0.5f, d), 0, 0, 0);
    ExpectVec(c.Tangent(0.5f, d), 1, 0, 0);

    C3 point;
    point.AppendControlPoint(OrvoVec3(1, 1, 1));
    point.AppendControlPoint(OrvoVec3(1, 1, 1));
    ExpectVec(point.Tangent(0.5f, d), 0, 0, 1, 0.0f);

    // A 2D section whose out-handle lies on its knot takes the next candidate.
    OrvoBezierCurve2D c2;
    c2.AppendControlPoint(OrvoVec2(0, 0));
    c2.AppendControlPoint(OrvoVec2(3, 3));
    c2.SetControlPointType(4, OrvoBezierCurve2D::FREE);  // in-handle of knot 1 at (2.1, 2.1)
    EXPECT_NEAR(c2.GetFirstDerivativePoint(0).x, 3 * 2.1f, 1e-4f);
    EXPECT_NEAR(c2.GetFirstDerivativePoint(0).y, 3 * 2.1f, 1e-4f);

    OrvoBezierCurve1D c1;
    c1.AppendControlPoint(0);
    c1.AppendControlPoint(3);
    EXPECT_FLOAT_EQ(c1.Evaluate(1.0f), 3.0f);
    EXPECT_FLOAT_EQ(c1.Derivative(static_cast<OrvoSpline::DerivativeOrder>(7), 0.25f), 0.25f);
}

TEST_F(Bezier, Editing) {
    C3 c;
    c.AppendControlPoint(OrvoVec3(0, 0, 0));
    c.AppendControlPoint(OrvoVec3(10, 0, 0));
    c.AppendControlPoint(OrvoVec3(10, 10, 0));

    // CORNER to SMOOTH: handles spread 0.3 towards the neighbours, then aligned.
    c.SetControlPointType(4, C3::SMOOTH);
    const OrvoVec3 &in = c.GetControlPoint(3), &knot = c.GetControlPoint(4), &out = c.GetControlPoint(5);
    OrvoVec3 a(in.x - knot.x, in.y - knot.y, in.z - knot.z),
        b(out.x - knot.x, out.y - knot.y, out.z - knot.z);
    EXPECT_NEAR(a.x * b.y - a.y * b.x, 0.0f, 1e-4f);  // on one line
    EXPECT_LT(a * b, 0.0f);                           // on opposite sides
    EXPECT_NEAR(std::sqrt(a * a), 3.0f, 1e-3f);
    EXPECT_NEAR(std::sqrt(b * b), 3.0f, 1e-3f);

    // Moving a SMOOTH handle turns the other one and keeps its length.
    c.SetControlPoint(5, OrvoVec3(10, 5, 0));
    ExpectVec(c.GetControlPoint(3), 10, -3, 0, 1e-3f);

    // Moving a knot moves its handles by the same offset.
    c.SetControlPoint(4, OrvoVec3(11, 1, 0));
    ExpectVec(c.GetControlPoint(5), 11, 6, 0, 1e-3f);
    ExpectVec(c.GetControlPoint(3), 11, -2, 0, 1e-3f);

    // A handle of a CORNER knot does not move.
    c.SetControlPoint(0, OrvoVec3(5, 5, 5));
    ExpectVec(c.GetControlPoint(0), 0, 0, 0, 0.0f);

    // The last knot of an open curve: FREE keeps the out-handle on the knot.
    c.SetControlPointType(7, C3::FREE);
    ExpectVec(c.GetControlPoint(8), 10, 10, 0, 0.0f);
    ExpectVec(c.GetControlPoint(6), 10 + 0.3f * 1, 10 + 0.3f * (1 - 10), 0, 1e-4f);

    // SYMMETRIC mirrors the moved handle.
    c.SetControlPointType(4, C3::SYMMETRIC);
    c.SetControlPoint(5, OrvoVec3(13, 1, 0));
    ExpectVec(c.GetControlPoint(3), 9, 1, 0, 1e-4f);

    // Deleting an in-handle whose out-handle lies on the knot makes it CORNER.
    C3 d;
    d.AppendControlPoint(OrvoVec3(0, 0, 0));
    d.AppendControlPoint(OrvoVec3(5, 0, 0));
    d.SetControlPointType(4, C3::FREE);  // in-handle pulled, out-handle stays on the knot
    d.DeleteControlPoint(3);
    EXPECT_EQ(d.GetControlPointType(4), C3::CORNER);
    d.DeleteControlPoint(4);
    EXPECT_EQ(d.GetControlPointCount(), 3);
    d.DeleteControlPoint(99);  // outside the array: ignored
    EXPECT_EQ(d.GetControlPointCount(), 3);
}

TEST_F(Bezier, InsertKeepsTheShape) {
    for (bool closed : {false, true}) {
        C3 c;
        c.AppendControlPoint(OrvoVec3(0, 0, 0));
        c.AppendControlPoint(OrvoVec3(10, 0, 0));
        c.AppendControlPoint(OrvoVec3(10, 10, 5));
        c.SetControlPointType(4, C3::SMOOTH);
        c.SetControlPointType(1, C3::FREE);
        c.Close(closed);
        OrvoVec3 before[21];
        for (int i = 0; i <= 20; ++i) c.Evaluate(i / 20.0f, before[i]);
        int sections = c.GetSectionCount();
        c.InsertControlPoint(closed ? 0.9f : 0.3f);
        EXPECT_EQ(c.GetControlPointCount(), 12);
        EXPECT_EQ(c.GetSectionCount(), sections + 1);
        // Every old point still lies on the curve.
        for (const OrvoVec3& p : before) {
            float best = 1e30f;
            for (int i = 0; i <= 2000; ++i) {
                OrvoVec3 q;
                c.Evaluate(i / 2000.0f, q);
                OrvoVec3 d(q.x - p.x, q.y - p.y, q.z - p.z);
                best = std::fmin(best, d * d);
            }
            EXPECT_LT(best, 1e-3f);
        }
    }
}

TEST_F(Bezier, ArcLengthTables) {
    C3 c;
    MakeStraight(c, OrvoVec3(0, 0, 0), OrvoVec3(3, 0, 0));
    EXPECT_NEAR(c.GetLength(), 3.0f, 1e-5f);
    ASSERT_EQ(c.GetSegmentCount(), 16);
    for (int j = 0; j < 16; ++j) {
        EXPECT_NEAR(c.GetSegment(j).length, 1.0f, 1e-4f);
        EXPECT_NEAR(c.GetSegment(j).start, j / 16.0f, 1e-5f);
        EXPECT_NEAR(c.GetSegment(j).param, j / 16.0f, 1e-6f);
    }
    EXPECT_NEAR(c.Parameter(0.5f), 0.5f, 1e-5f);
    EXPECT_EQ(c.FindSegment(-1.0f), 0);
    EXPECT_EQ(c.FindSegment(1.0f), 15);
    EXPECT_EQ(c.FindSegment(0.5f), 8);

    C3 same;
    same.AppendControlPoint(OrvoVec3(1, 1, 1));
    same.AppendControlPoint(OrvoVec3(1, 1, 1));
    EXPECT_LT(same.GetLength(), 1e-6f);
    EXPECT_EQ(same.GetSegmentCount(), 0);
    EXPECT_EQ(same.Parameter(0.25f), 0.25f);  // no table: the fraction itself

    OrvoBezierCurve1D flat;
    flat.AppendControlPoint(2);
    flat.AppendControlPoint(2);
    EXPECT_EQ(flat.GetSegmentCount(), 16);
    EXPECT_EQ(flat.GetSegment(5).length, 0.0f);

    C3 ring;
    ring.AppendControlPoint(OrvoVec3(0, 0, 0));
    ring.AppendControlPoint(OrvoVec3(5, 0, 0));
    ring.Close(true);
    EXPECT_EQ(ring.GetSectionCount(), 2);
    EXPECT_EQ(ring.GetSegmentCount(), 32);
    EXPECT_NEAR(ring.GetLength(), 10.0f, 1e-4f);

    // Unevenly spaced handles: the parameter at half the length lies where the arc is half.
    C3 uneven;
    MakeStraight(uneven, OrvoVec3(0, 0, 0), OrvoVec3(3, 0, 0));
    uneven.SetControlPoint(2, OrvoVec3(0.2f, 0, 0));
    OrvoVec3 half;
    uneven.Evaluate(uneven.Parameter(0.5f), half);
    EXPECT_NEAR(half.x, 1.5f, 0.02f);
}

TEST_F(Bezier, RaysAndPicking) {
    float t1 = 9, t2 = 9;
    EXPECT_FALSE(C3::RayIntersectRay(OrvoVec3(0, 0, 0), OrvoVec3(1, 0, 0), OrvoVec3(0, 1, 0),
                                     OrvoVec3(2, 0, 0), 10, &t1, &t2));
    EXPECT_TRUE(C3::RayIntersectRay(OrvoVec3(0, 0, 0), OrvoVec3(1, 0, 0), OrvoVec3(0, 1, 0),
                                    OrvoVec3(0, 0, 1), 2, &t1, &t2));
    EXPECT_FLOAT_EQ(t1, 0.0f);
    EXPECT_FLOAT_EQ(t2, 0.0f);
    EXPECT_FALSE(C3::RayIntersectRay(OrvoVec3(0, 0, 0), OrvoVec3(1, 0, 0), OrvoVec3(0, 1, 0),
                                     OrvoVec3(0, 0, 1), 0.5f, &t1, &t2));
    EXPECT_FLOAT_EQ(C3::GetRayPointDistanceSqr(OrvoVec3(0, 0, 0), OrvoVec3(2, 0, 0), OrvoVec3(7, 0, 0)),
                    0.0f);
    EXPECT_FLOAT_EQ(C3::GetRayPointDistanceSqr(OrvoVec3(0, 0, 0), OrvoVec3(2, 0, 0), OrvoVec3(7, 3, 0)),
                    9.0f);
    EXPECT_EQ(C3::GetRayPointDistance(OrvoVec3(0, 0, 0), OrvoVec3(1, 0, 0), OrvoVec3(3, 1.5f, 0)), 0.0f);
    EXPECT_FLOAT_EQ(C3::GetRayPointDistance(OrvoVec3(0, 0, 0), OrvoVec3(1, 0, 0), OrvoVec3(3, 2, 0)), 2.0f);

    C3 c;
    c.AppendControlPoint(OrvoVec3(0, 0, 0));
    c.AppendControlPoint(OrvoVec3(10, 0, 0));
    c.AppendControlPoint(OrvoVec3(10, 10, 0));
    // A ray segment straight down through the middle knot.
    float t = c.GetNearesetPoint(OrvoVec3(10, 0, 5), OrvoVec3(0, 0, -10));
    EXPECT_NEAR(t, 0.5f, 0.01f);
    // Through a point inside the first section.
    t = c.GetNearesetPoint(OrvoVec3(2.5f, 0, 5), OrvoVec3(0, 0, -10));
    OrvoVec3 picked;
    c.Evaluate(t, picked);
    ExpectVec(picked, 2.5f, 0, 0, 0.01f);
    // Parallel to the straight first section and away from the second.
    C3 line;
    MakeStraight(line, OrvoVec3(0, 0, 0), OrvoVec3(3, 0, 0));
    EXPECT_EQ(line.GetNearesetPoint(OrvoVec3(0, 1, 0), OrvoVec3(3, 0, 0)), -1.0f);
    C3 none;
    EXPECT_EQ(none.GetNearesetPoint(OrvoVec3(0, 1, 0), OrvoVec3(3, 0, 0)), -1.0f);
}

TEST_F(Bezier, FromOneDimension) {
    OrvoBezierCurve1D c1;
    c1.AppendControlPoint(1);
    c1.AppendControlPoint(1);  // equal first and last values
    c1.AppendControlPoint(4);
    OrvoBezierCurve2D c2;
    c2.FromBezierCurve1D(c1);
    ASSERT_EQ(c2.GetControlPointCount(), 9);
    for (int i = 0; i <= 10; ++i) {
        OrvoVec2 p;
        c2.Evaluate(i / 10.0f, p);
        EXPECT_NEAR(p.x, i / 10.0f, 1e-5f);  // x is the global parameter
        EXPECT_NEAR(p.y, c1.Evaluate(i / 10.0f), 1e-5f);
    }
}

}  // namespace
