/*
 * Checks how named parameters of an owner object are bound to interpolators, evaluated at a time
 * and written back. Each owner publishes a table of contexts. SetInterpolator looks a name up
 * there and stores an entry, UpdateData writes results into the owner, and UpdateDataManual hands
 * a result to the caller by ID instead. Multiplex interpolators reuse the same machinery, with a
 * controller inside the interpolator whose parameters are one-dimensional channels. The fixture
 * creates the interpolator manager before a test body runs, because Make and Ramp create their
 * interpolators through it. Conversions between keyed and multiplex interpolators come last.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cfloat>
#include <cstring>
#include <memory>

#include "Common/OrvoAssert.h"
#include "Math/OrvoInterpolatorController.h"
#include "Math/OrvoInterpolatorManager.h"
#include "Math/OrvoInterpolatorMultiplex.h"
#include "Math/OrvoMath.h"
#include "pack/OrvoHashString.h"
#include "platform/Report.h"

namespace {

using I = OrvoInterpolator;

// An owner with a colour member (addressed in place), a translation behind accessors and a
// frame number for manual update.
class TestOwner : public OrvoInterpolatorControllerT<TestOwner, OrvoInterpolatorController> {
public:
    // Names resolve through this table, so a member of the class can be bound by name once it has
    // a row here or in a linked table.
    static const OrvoInterpolatorContext s_listInterpolatorContext[];

    TestOwner() : m_vTranslate(0, 0), m_fFrame(0), m_nSetCalls(0) {
        for (float& c : m_Color) c = 0.0f;
    }
    // Counts its calls, so a test can tell that a translation arrived through the accessor and how
    // many updates have reached the owner.
    void SetTranslate(const OrvoVec2& v) {
        m_vTranslate = v;
        ++m_nSetCalls;
    }
    const OrvoVec2& GetTranslate() const { return m_vTranslate; }

    // Two parameters share this array: "diffuse" covers elements 0 to 2 and "alpha" element 3.
    // Writing one must leave the other's elements alone.
    float m_Color[4];
    OrvoVec2 m_vTranslate;
    float m_fFrame;
    int m_nSetCalls;
};

// The offset 12 of "alpha" is in bytes: three floats of 4 bytes lead to m_Color[3]. Component
// counts decide which interpolators fit, so "diffuse" with 3 takes linear_3d and refuses
// linear_1d. "frame" has ID 1 in place of FLAG_UPDATE, which keeps it out of UpdateData and makes
// it reachable through UpdateDataManual. The closing Link passes the search on to the base
// controller's table.
const OrvoInterpolatorContext TestOwner::s_listInterpolatorContext[] = {
    OrvoInterpolatorContext::Member("diffuse", OrvoInterpolatorContext::FLAG_UPDATE, 2, 3,
                                    &OrvoContextMemberAddress<TestOwner, float[4], &TestOwner::m_Color>, 0,
                                    I::INFINITY_CYCLE, I::INFINITY_CYCLE),
    OrvoInterpolatorContext::Member("alpha", OrvoInterpolatorContext::FLAG_UPDATE, 2, 1,
                                    &OrvoContextMemberAddress<TestOwner, float[4], &TestOwner::m_Color>, 12,
                                    I::INFINITY_CONSTANT, I::INFINITY_CONSTANT),
    OrvoInterpolatorContext::Accessor("translate", OrvoInterpolatorContext::FLAG_UPDATE, 3, 2,
                                      &OrvoContextCallSetter<TestOwner, OrvoVec2, &TestOwner::SetTranslate>,
                                      &OrvoContextCallGetter<TestOwner, OrvoVec2, &TestOwner::GetTranslate>,
                                      I::INFINITY_CONSTANT, I::INFINITY_CONSTANT),
    OrvoInterpolatorContext::Member("frame", OrvoInterpolatorController::FLAG_ID(1), 0, 1,
                                    &OrvoContextMemberAddress<TestOwner, float, &TestOwner::m_fFrame>, 0,
                                    I::INFINITY_CONSTANT, I::INFINITY_CONSTANT),
    OrvoInterpolatorContext::Link(OrvoInterpolatorController::s_sInterpolatorContext),
};

// A derived owner offers its own parameter and, through the link, its base's.
class DerivedOwner : public TestOwner {
public:
    static const OrvoInterpolatorContext s_listInterpolatorContext[];
    // The template argument of the base is TestOwner, so the derived class has to return its own
    // table here for "extra" to be found.
    const OrvoInterpolatorContext* GetInterpolatorContextList() const override {
        return s_listInterpolatorContext;
    }
    float m_fExtra = 0;
};

// The search runs from this table into TestOwner's through the link. Nothing leads the other way,
// so a plain TestOwner does not know "extra".
const OrvoInterpolatorContext DerivedOwner::s_listInterpolatorContext[] = {
    OrvoInterpolatorContext::Member("extra", OrvoInterpolatorContext::FLAG_UPDATE, 0, 1,
                                    &OrvoContextMemberAddress<DerivedOwner, float, &DerivedOwner::m_fExtra>,
                                    0, I::INFINITY_CONSTANT, I::INFINITY_CONSTANT),
    OrvoInterpolatorContext::Link(TestOwner::s_listInterpolatorContext),
};

class Controllers : public ::testing::Test {
protected:
    void SetUp() override { m_pManager.reset(new OrvoInterpolatorManager()); }
    // Interpolators held by a test body are locals and are already released when this runs. The
    // manager goes next and the assert singleton last; deleting a null singleton pointer has no
    // effect.
    void TearDown() override {
        m_pManager.reset();
        delete OrvoSingleton<OrvoAssert>::GetSingletonPtr();
    }
    OrvoInterpolatorPtr Make(const char* type) { return m_pManager->CreateInterpolator(OrvoString(type)); }
    // Linear keys at times 0 and 1 from a to b, n components.
    OrvoInterpolatorPtr Ramp(const char* type, int n, float a, float b, float t1 = 1.0f) {
        OrvoInterpolatorPtr p = Make(type);
        float va[4] = {a, a, a, a}, vb[4] = {b, b, b, b};
        // Component i starts i higher, so mixed-up components show in the results:
        // Ramp("linear_3d", 3, 0, 10) has keys (0, 1, 2) and (10, 11, 12). The arrays hold four
        // floats, so n must not exceed 4.
        for (int i = 0; i < n; ++i) va[i] = a + i, vb[i] = b + i;
        p->AddKeyFrame(0, va);
        p->AddKeyFrame(t1, vb);
        return p;
    }
    std::unique_ptr<OrvoInterpolatorManager> m_pManager;
};

TEST(HashString, TableAndCase) {
    // The table's words from 261 on are also the start of the xdb pack's table.
    EXPECT_EQ(g_listOrvoHashBuffer[261], 0xC9D18AF8u);
    EXPECT_EQ(g_listOrvoHashBuffer[262], 0xE828060Eu);
    EXPECT_EQ(g_listOrvoHashBuffer[263], 0x91CADA2Eu);
    EXPECT_EQ(g_listOrvoHashBuffer[264], 0x5CCBF9B7u);
    EXPECT_EQ(g_listOrvoHashBuffer[261 + 511], 0x39791013u);
    // Compares addresses, not contents: the controller has to use the shared table itself and not
    // a copy.
    EXPECT_EQ(OrvoInterpolatorController::s_listHashBuffer, g_listOrvoHashBuffer.data());

    EXPECT_EQ(OrvoHashString(0, ""), 0x7FED7FEDu);
    EXPECT_EQ(OrvoHashString(0, "Diffuse"), OrvoHashString(0, "DIFFUSE"));
    // The first argument selects a block of 256 table words, so one name gives different hashes
    // for types 0 and 1.
    EXPECT_NE(OrvoHashString(0, "diffuse"), OrvoHashString(1, "diffuse"));
    EXPECT_NE(OrvoHashString(0, "diffuse"), OrvoHashString(0, "ambient"));
    // One step by hand: h = (h + s) ^ T[c], for the single byte 'A'.
    uint32_t h = (0x7FED7FEDu + 0xEEEEEEEEu) ^ g_listOrvoHashBuffer[256 * 1 + 'A'];
    // The lower-case "a" must match the step computed with 'A', because letters are raised to
    // upper case before the lookup. For type 1 the index is 256 + 65 = 321.
    EXPECT_EQ(OrvoInterpolatorController::HashString(1, "a"), h);
}

TEST_F(Controllers, BindingByName) {
    TestOwner owner;
    EXPECT_EQ(owner.SetInterpolator("diffuse", Make("linear_1d")), nullptr);  // wrong dimension
    EXPECT_EQ(owner.SetInterpolator("nothing", Make("linear_3d")), nullptr);
    EXPECT_EQ(owner.SetInterpolator("diffuse", OrvoInterpolatorPtr()), nullptr);
    OrvoInterpolatorPtr first = Make("linear_3d");
    // The name matches without regard to case, while the entry points at the context and so
    // reports the table's own spelling.
    OrvoInterpolatorEntry* e = owner.SetInterpolator("DIFFUSE", first);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->m_pContext->m_pName, "diffuse");
    EXPECT_EQ(e->m_eBefore, I::INFINITY_CYCLE);
    // One reference is the local pointer and the other belongs to the entry.
    EXPECT_EQ(first.UseCount(), 2u);

    OrvoInterpolatorPtr second = Make("linear_3d");
    // Rebinding keeps the entry and exchanges its interpolator. The same address comes back, and
    // the old interpolator drops to the local reference.
    EXPECT_EQ(owner.SetInterpolator("diffuse", second), e);
    EXPECT_EQ(first.UseCount(), 1u);
    EXPECT_EQ(owner.GetInterpolator("Diffuse").Get(), second.Get());
    EXPECT_EQ(owner.SetInterpolator("diffuse", Make("linear_2d")), nullptr);  // entry kept
    EXPECT_EQ(owner.GetInterpolator("diffuse").Get(), second.Get());
    // A null result also stands for a successful unbind, so the return value alone does not tell
    // it from a failure. The two lines below check the effect itself.
    EXPECT_EQ(owner.SetInterpolator("diffuse", OrvoInterpolatorPtr()), nullptr);  // unbinds
    EXPECT_TRUE(owner.GetInterpolator("diffuse").IsNull());
    EXPECT_TRUE(owner.GetInterpolatorEntryList().empty());

    // This overload takes a type name and creates the interpolator itself. A type that is not
    // registered gives null.
    EXPECT_NE(owner.SetInterpolator("alpha", "linear_1d"), nullptr);
    EXPECT_EQ(owner.SetInterpolator("alpha", "unknown_type"), nullptr);
    EXPECT_EQ(owner.GetMinTime(), FLT_MAX);  // bound, but without keys

    DerivedOwner derived;
    EXPECT_NE(derived.SetInterpolator("extra", "linear_1d"), nullptr);
    // "translate" is found one link further on, in TestOwner's table, and its setter is called on
    // the derived object through the base class.
    EXPECT_NE(derived.SetInterpolator("translate", "linear_2d"), nullptr);
    EXPECT_NE(derived.GetInterpolatorContext("diffuse"), nullptr);
    EXPECT_EQ(owner.GetInterpolatorContext("extra"), nullptr);
}

TEST_F(Controllers, UpdateWritesTheOwner) {
    TestOwner owner;
    // With nothing bound the range is inverted, minimum above maximum, so a real key time replaces
    // both limits when ranges are merged.
    EXPECT_EQ(owner.GetMinTime(), FLT_MAX);
    EXPECT_EQ(owner.GetMaxTime(), -FLT_MAX);
    owner.SetInterpolator("diffuse", Ramp("linear_3d", 3, 0, 10));
    // Keys are (0, 1) at time 0 and (2, 3) at time 4, so the owner's range is set by two
    // interpolators of different length.
    owner.SetInterpolator("translate", Ramp("linear_2d", 2, 0, 2, 4));
    owner.m_Color[3] = 0.75f;
    EXPECT_EQ(owner.GetMinTime(), 0.0f);
    EXPECT_EQ(owner.GetMaxTime(), 4.0f);

    // The diffuse colour cycles: clock 1.5 evaluates as 0.5.
    owner.UpdateData(1.5f, 0);
    EXPECT_EQ(owner.GetTime(), 1.5f);
    // Halfway through the ramp the components are 0 + 5, 1 + 5 and 2 + 5.
    EXPECT_FLOAT_EQ(owner.m_Color[0], 5.0f);
    EXPECT_FLOAT_EQ(owner.m_Color[1], 6.0f);
    EXPECT_FLOAT_EQ(owner.m_Color[2], 7.0f);
    EXPECT_EQ(owner.m_Color[3], 0.75f);  // the next member is untouched
    // This ramp is four long, so 1.5 lies inside it: 2 * 1.5 / 4 = 0.75.
    EXPECT_FLOAT_EQ(owner.m_vTranslate.x, 0.75f);
    EXPECT_EQ(owner.m_nSetCalls, 1);

    // Bit 0: the time as it is, the clock unchanged.
    owner.UpdateData(0.25f, 1);
    EXPECT_EQ(owner.GetTime(), 1.5f);
    EXPECT_FLOAT_EQ(owner.m_Color[0], 2.5f);

    owner.Stop();
    EXPECT_TRUE(owner.IsStop());
    // A stopped controller evaluates nothing: the clock stays at 1.5, the colour at 2.5 from the
    // update before, and the setter count at 2 from the two earlier updates.
    owner.UpdateData(0.5f, 0);
    EXPECT_EQ(owner.GetTime(), 1.5f);
    EXPECT_FLOAT_EQ(owner.m_Color[0], 2.5f);
    EXPECT_EQ(owner.m_nSetCalls, 2);
    EXPECT_TRUE(owner.IsLoop());

    float rgb[3] = {1, 2, 3};
    // Writes straight through the context, without evaluating the bound interpolator, and works
    // while the controller is stopped.
    owner.SetInterpolatorData("diffuse", rgb);
    EXPECT_EQ(owner.m_Color[2], 3.0f);
    OrvoVec2 t(7, 8), got(0, 0);
    // Data passes as a plain pointer, so the caller must supply the type the accessor was declared
    // with, here an OrvoVec2.
    owner.SetInterpolatorData("translate", &t);
    owner.GetInterpolatorData("translate", &got);
    EXPECT_EQ(got.y, 8.0f);
    owner.GetInterpolatorData("nothing", &got);  // not published: nothing happens
    EXPECT_EQ(got.y, 8.0f);
}

TEST_F(Controllers, ManualUpdateAndCopies) {
    TestOwner plain;
    plain.m_fFrame = 3;
    float value = 42.0f;
    {
        // Collects the reports raised in this scope, so the test can count and read them. The
        // refused call must raise exactly one and leave value at its 42.
        platform::ReportCapture capture;
        plain.UpdateDataManual(&value, 1, 0.5f);
        ASSERT_EQ(capture.Boxes().size(), 1u);
        EXPECT_NE(capture.Boxes()[0].text.find("Invalid interpolator ID or Manual Update is disabled"),
                  std::string::npos);
        EXPECT_NE(capture.Boxes()[0].text.find(".\\Math\\OrvoInterpolatorController"), std::string::npos);
    }
    EXPECT_EQ(value, 42.0f);

    TestOwner owner;
    owner.m_fFrame = 3;
    owner.EnableManualUpdate();
    EXPECT_EQ(owner.GetManualReferenceCount(), 1);
    // The 1 is the parameter's ID from FLAG_ID(1) in the table, not an index into it.
    owner.UpdateDataManual(&value, 1, 0.5f);
    EXPECT_EQ(value, 3.0f);  // no interpolator yet: the current value
    ASSERT_NE(owner.SetInterpolator("frame", Ramp("linear_1d", 1, 0, 8)), nullptr);
    owner.UpdateDataManual(&value, 1, 0.5f);
    // The ramp runs from 0 to 8 over one time unit, so time 0.5 gives 4. The result goes to the
    // caller's buffer.
    EXPECT_EQ(value, 4.0f);
    EXPECT_EQ(owner.m_fFrame, 3.0f);  // the owner is not written
    owner.UpdateData(0.5f, 0);        // not part of the per-frame update
    EXPECT_EQ(owner.m_fFrame, 3.0f);

    // Unbinding a parameter with an ID keeps its entry for the manual reference.
    owner.SetInterpolator("frame", OrvoInterpolatorPtr());
    // Without an interpolator the manual update falls back to the owner's current m_fFrame, which
    // is still 3.
    owner.UpdateDataManual(&value, 1, 0.5f);
    EXPECT_EQ(value, 3.0f);

    owner.SetInterpolator("frame", Ramp("linear_1d", 1, 0, 8));
    OrvoInterpolatorPtr diffuse = Ramp("linear_3d", 3, 0, 1);
    owner.SetInterpolator("diffuse", diffuse);
    // Copying shares the interpolators but not the entries. Manual update comes along too: the
    // copy answers by ID without its own EnableManualUpdate call.
    TestOwner copy(owner);
    // The references are the local pointer, the owner's entry and the copy's entry.
    EXPECT_EQ(diffuse.UseCount(), 3u);  // shared by both controllers
    copy.UpdateDataManual(&value, 1, 0.25f);
    EXPECT_EQ(value, 2.0f);
    owner.RemoveAllInterpolators();
    EXPECT_EQ(diffuse.UseCount(), 2u);
    // Must still give 0.25 * 8 = 2 after the owner has dropped its entries; a reference into the
    // owner's list would no longer find the ramp.
    copy.UpdateDataManual(&value, 1, 0.25f);  // the copy's references are its own
    EXPECT_EQ(value, 2.0f);
}

TEST_F(Controllers, MultiplexChannels) {
    OrvoInterpolatorPtr rgb = Make("color_rgb");
    OrvoInterpolatorController* c = rgb->GetController();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->SetInterpolator("Green", Make("linear_2d")), nullptr);  // channels are 1-D
    EXPECT_EQ(c->SetInterpolator("W", Make("linear_1d")), nullptr);      // not a colour channel
    ASSERT_NE(c->SetInterpolator("green", Ramp("linear_1d", 1, 0, 1)), nullptr);
    // GetValue writes the bound channels and leaves the rest of the buffer, so the caller has to
    // fill it first. With green alone bound, red and blue keep 0.2 and 0.4.
    float v[3] = {0.2f, 0.9f, 0.4f};
    rgb->GetValue(v, 0.5f, I::INFINITY_CONSTANT, I::INFINITY_CONSTANT);
    EXPECT_FLOAT_EQ(v[0], 0.2f);
    EXPECT_FLOAT_EQ(v[1], 0.5f);
    EXPECT_FLOAT_EQ(v[2], 0.4f);

    OrvoInterpolatorPtr rgba = Make("color_rgba");
    float w[4] = {1, 2, 3, 4};
    rgba->GetValue(w, 0.5f, I::INFINITY_CONSTANT, I::INFINITY_CONSTANT);
    EXPECT_EQ(w[3], 4.0f);
    EXPECT_EQ(rgba->GetMinTime(), FLT_MAX);

    OrvoInterpolatorPtr xy = Make("float_xy");
    xy->GetController()->SetInterpolator("X", Ramp("linear_1d", 1, 0, 2, 2));
    xy->GetController()->SetInterpolator("Y", Ramp("linear_1d", 1, 0, 1, 1));
    float p[2] = {0, 0};
    // X is still on its ramp at 1.5, while Y ended at time 1 and holds its last value. The
    // multiplex's end time is the later of the two, 2.
    xy->GetValue(p, 1.5f, I::INFINITY_CONSTANT, I::INFINITY_CONSTANT);
    EXPECT_FLOAT_EQ(p[0], 1.5f);
    EXPECT_FLOAT_EQ(p[1], 1.0f);
    EXPECT_EQ(xy->GetMaxTime(), 2.0f);

    // A multiplex drives an owner's parameter like any interpolator, without keys of its own.
    TestOwner owner;
    OrvoInterpolatorPtr col = Make("color_rgb");
    col->GetController()->SetInterpolator("Blue", Ramp("linear_1d", 1, 0, 1));
    ASSERT_NE(owner.SetInterpolator("diffuse", col), nullptr);
    // Red has no channel, so the update must start from the owner's present colour for 0.3 to
    // survive. Blue follows its ramp to 0.25.
    owner.m_Color[0] = 0.3f;
    owner.UpdateData(0.25f, 1);
    EXPECT_FLOAT_EQ(owner.m_Color[0], 0.3f);
    EXPECT_FLOAT_EQ(owner.m_Color[2], 0.25f);
}

TEST_F(Controllers, MultiplexConversions) {
    OrvoInterpolatorPtr lin = Make("linear_3d");
    float a[3] = {1, 2, 3}, b[3] = {4, 5, 6};
    lin->AddKeyFrame(0, a);
    lin->AddKeyFrame(2, b);
    OrvoInterpolatorPtr pos = Make("position_xyz");
    // Splits the keys by component into one linear_1d per channel with the key times kept: X runs
    // 1 to 4, Y 2 to 5 and Z 3 to 6.
    pos->ConvertFrom(lin.Get(), nullptr);
    const OrvoInterpolatorPtr& z = pos->GetController()->GetInterpolator("Z");
    ASSERT_FALSE(z.IsNull());
    EXPECT_STREQ(z->GetDescription()->m_pTypeName, "linear_1d");
    ASSERT_EQ(z->GetKeyFrameCount(), 2);
    EXPECT_EQ(z->GetKeyFrame(1)->GetTime(), 2.0f);
    EXPECT_EQ(reinterpret_cast<const float*>(z->GetKeyFrame(1)->GetData())[0], 6.0f);

    OrvoInterpolatorPtr her = Make("hermite_2d");
    // A 2-D cubic key holds both values first, then two pairs of tangents. Component Y therefore
    // gathers elements 1, 3 and 5: 2, 0.2 and 0.4.
    float h0[6] = {1, 2, 0.1f, 0.2f, 0.3f, 0.4f};
    her->AddKeyFrame(0, h0);
    OrvoInterpolatorPtr fxy = Make("float_xy");
    fxy->ConvertFrom(her.Get(), nullptr);
    const OrvoInterpolatorPtr& y = fxy->GetController()->GetInterpolator("Y");
    ASSERT_FALSE(y.IsNull());
    EXPECT_STREQ(y->GetDescription()->m_pTypeName, "hermite_1d");
    const float* yd = reinterpret_cast<const float*>(y->GetKeyFrame(0)->GetData());
    EXPECT_EQ(yd[0], 2.0f);
    EXPECT_EQ(yd[1], 0.2f);
    EXPECT_EQ(yd[2], 0.4f);

    // Back to keys: one key per distinct channel time, each with every channel's value.
    pos->GetController()->SetInterpolator("Y", Ramp("linear_1d", 1, 0, 10, 1));
    OrvoInterpolatorPtr back = Make("linear_3d");
    back->ConvertFrom(pos.Get(), nullptr);
    // X and Z have keys at 0 and 2 and the new Y at 0 and 1, so the distinct times are 0, 1 and 2.
    // Channels without a key at a time are evaluated there: at time 1, X is 2.5 and Z is 4.5.
    ASSERT_EQ(back->GetKeyFrameCount(), 3);
    const float* mid = reinterpret_cast<const float*>(back->GetKeyFrame(1)->GetData());
    EXPECT_EQ(back->GetKeyFrame(1)->GetTime(), 1.0f);
    EXPECT_FLOAT_EQ(mid[0], 2.5f);
    EXPECT_FLOAT_EQ(mid[1], 10.0f);
    EXPECT_FLOAT_EQ(mid[2], 4.5f);
    OrvoInterpolatorPtr backH = Make("hermite_3d");
    backH->ConvertFrom(pos.Get(), nullptr);
    EXPECT_EQ(backH->GetKeyFrameCount(), 3);

    // Multiplex to multiplex shares the channels; a channel the source lacks is unbound.
    OrvoInterpolatorPtr other = Make("position_xyz");
    other->GetController()->SetInterpolator("X", Ramp("linear_1d", 1, 0, 1));
    OrvoInterpolatorPtr copy = Make("position_xyz");
    copy->ConvertFrom(pos.Get(), nullptr);
    // The pointers are equal, so a change to this channel's keys through one multiplex is visible
    // in the other.
    EXPECT_EQ(copy->GetController()->GetInterpolator("Y").Get(),
              pos->GetController()->GetInterpolator("Y").Get());
    // The copy still holds Y from the conversion above, which makes the null below proof of
    // unbinding and not of a channel that was never set.
    copy->ConvertFrom(other.Get(), nullptr);
    EXPECT_TRUE(copy->GetController()->GetInterpolator("Y").IsNull());

    // A source wider than the channels can take: only what fits is written.
    OrvoInterpolatorPtr wide = Make("hermite_4d");
    float wk[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    wide->AddKeyFrame(0, wk);
    OrvoInterpolatorPtr two = Make("float_xy");
    two->ConvertFrom(wide.Get(), nullptr);
    const OrvoInterpolatorPtr& x = two->GetController()->GetInterpolator("X");
    ASSERT_FALSE(x.IsNull());
    EXPECT_EQ(reinterpret_cast<const float*>(x->GetKeyFrame(0)->GetData())[1], 3.0f);
    OrvoInterpolatorPtr rgba = Make("color_rgba");
    rgba->ConvertFrom(lin.Get(), nullptr);
    const OrvoInterpolatorPtr& blue = rgba->GetController()->GetInterpolator("Blue");
    const OrvoInterpolatorPtr& alpha = rgba->GetController()->GetInterpolator("Alpha");
    // With a keyed source that is too narrow, the extra channel is still bound and its keys are
    // zero, unlike a multiplex source, where a missing channel ends up unbound.
    ASSERT_FALSE(alpha.IsNull());
    EXPECT_EQ(reinterpret_cast<const float*>(blue->GetKeyFrame(1)->GetData())[0], 6.0f);
    EXPECT_EQ(reinterpret_cast<const float*>(alpha->GetKeyFrame(1)->GetData())[0], 0.0f);
}

}  // namespace
