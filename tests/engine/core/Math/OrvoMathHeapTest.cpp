#include <gtest/gtest.h>

#include "Math/OrvoBezierCurve.h"
#include "Math/OrvoInterpolatorController.h"
#include "Math/OrvoInterpolatorManager.h"
#include "Math/OrvoMath.h"
#include "support/GlobalNewCounter.h"

namespace {

// An owner with one parameter that can also be updated by hand.
class Owner : public OrvoInterpolatorControllerT<Owner, OrvoInterpolatorController> {
public:
    static const OrvoInterpolatorContext s_listInterpolatorContext[];
    float m_fValue = 0.0f;
};

const OrvoInterpolatorContext Owner::s_listInterpolatorContext[] = {
    OrvoInterpolatorContext::Member(
        "value", OrvoInterpolatorContext::FLAG_UPDATE | OrvoInterpolatorController::FLAG_ID(1), 0, 1,
        &OrvoContextMemberAddress<Owner, float, &Owner::m_fValue>, 0, OrvoInterpolator::INFINITY_CONSTANT,
        OrvoInterpolator::INFINITY_CONSTANT),
    OrvoInterpolatorContext::Link(OrvoInterpolatorController::s_sInterpolatorContext),
};

// What curves, the interpolator manager and controllers keep (control points, derivative and
// arc-length tables, the registry of types, the bound entries and manual references) lives on
// the engine heap: not one block of the process-wide operator new is held.
TEST(MathHeap, WhatCurvesAndControllersKeepLivesOnTheEngineHeap) {
    const long before = orvotest::LiveGlobalNews();
    {
        OrvoBezierCurve3D curve;
        for (int i = 0; i < 5; ++i) curve.AppendControlPoint(OrvoVec3(float(i), float(i * i), 0.0f));
        EXPECT_GT(curve.GetLength(), 0.0f);
        OrvoInterpolatorManager manager;
        OrvoSharedPtr<OrvoInterpolator> ramp = manager.CreateInterpolator(OrvoString("linear_1d"));
        ASSERT_FALSE(ramp.IsNull());
        const float a = 0.0f, b = 8.0f;
        ramp->AddKeyFrame(0.0f, &a);
        ramp->AddKeyFrame(1.0f, &b);
        Owner owner;
        owner.EnableManualUpdate();
        ASSERT_NE(owner.SetInterpolator("value", ramp), nullptr);
        owner.UpdateData(0.5f, 0);
        EXPECT_EQ(owner.m_fValue, 4.0f);
        Owner copy(owner);
        EXPECT_EQ(orvotest::LiveGlobalNews(), before);
    }
    EXPECT_EQ(orvotest::LiveGlobalNews(), before);
}

}  // namespace
