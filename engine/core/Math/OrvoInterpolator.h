/*
 * Evaluates and converts tables of packed keys, whose size comes from the type's
 * OrvoInterpolatorDescription, so they are walked by byte stride and not by array index. A
 * concrete kind supplies Interpolate for one key and for a pair, and where needed an Extrapolate
 * that adds to a value already computed. Step and linear kinds convert by sampling the source at
 * its key times. Cubic kinds can convert through four power-basis coefficients per segment, which
 * lets Hermite and Bezier keys turn into each other. DIM and the description's data size describe
 * the same block and must agree.
 */
#pragma once

// Key-frame interpolators: a table of keys (a time followed by a fixed-size block of value data)
// evaluated at any time by blending the two keys around it, with out-of-range modes for times
// before the first and after the last key; and the typed step, linear, Hermite and Bezier
// interpolators of one to four components.

#include <cmath>
#include <cstring>

#include "Common/OrvoExport.h"
#include "Common/OrvoObject.h"
#include "Common/OrvoSharedPtr.h"
#include "Math/OrvoVector.h"

class OrvoInterpolatorController;

// Head of one key: the time, immediately followed by the type's data.
class ORVO_EXPORT OrvoInterpolatorKeyFrame {
public:
    OrvoInterpolatorKeyFrame() {}
    explicit OrvoInterpolatorKeyFrame(float time) : m_fTime(time) {}
    // Copies the time and not the data behind it, because the object does not know how long its
    // block is. To copy a whole key, follow up with SetData and the interpolator's GetDataSize.
    OrvoInterpolatorKeyFrame& operator=(const OrvoInterpolatorKeyFrame& o) {
        m_fTime = o.m_fTime;
        return *this;
    }

    float GetTime() const { return m_fTime; }
    void SetTime(float time) { m_fTime = time; }
    // The data starts right after the four-byte time, outside the declared object, so this is
    // valid for keys that lie in a table or a buffer with room for the block, not for a plain
    // local variable. For the same reason key + 1 moves by four bytes and not by a whole key; step
    // with GetNextKeyFrame or GetKeyFrame.
    const unsigned char* GetData() const {
        return reinterpret_cast<const unsigned char*>(this) + sizeof(float);
    }
    unsigned char* GetData() { return reinterpret_cast<unsigned char*>(this) + sizeof(float); }
    // length is in bytes and is not checked against the key's block.
    void SetData(const void* data, int length) { std::memcpy(GetData(), data, length); }

private:
    float m_fTime;
};

// One interpolator type: a static record every interpolator of the type points to.
struct OrvoInterpolatorDescription {
    // IsController asks for both bits together, so FLAG_CONTROLLER alone (2 & 3 = 2) does not
    // count as a controller; such a type has to set 3.
    enum { FLAG_WHOLE_TIME = 1, FLAG_CONTROLLER = 2 };

    unsigned int m_nFlags;
    // Number of float components in the value. OrvoInterpolatorController compares it with the
    // parameter's component count before it binds an interpolator.
    int m_nDimension;
    unsigned char m_nComponentSize;
    unsigned char m_nUsage;
    // Bytes of data per key without the time. It must match what the class reads: DIM floats for
    // step and linear kinds, 3 * DIM for Hermite and Bezier. With three components that is 12
    // bytes for a linear key and 36 for a Hermite key.
    unsigned char m_nDataSize;
    OrvoRuntimeClass* m_pRuntimeClass;
    const char* m_pTypeName;
    const char* m_pKindName;
};

class ORVO_EXPORT OrvoInterpolator : public OrvoObject {
public:
    // Out-of-range modes, one for the side before the first key and one after the last (the
    // type is not called INFINITY, which is the C library's macro).
    enum INFINITY_MODE : int {
        INFINITY_CYCLE = 0,
        // Adds the change in value from first to last key once per whole cycle, so a repeating
        // curve climbs instead of jumping back; see AddCycleOffset.
        INFINITY_CYCLE_OFFSET = 1,
        INFINITY_OSCILLATE = 2,
        // Carries on in a straight line: the linear kinds take the slope of the two end keys, the
        // cubic kinds the tangent or handle of the end key.
        INFINITY_LINEAR = 3,
        INFINITY_CONSTANT = 4,
    };

    ORVO_DECLARE_DYNAMIC(OrvoInterpolator)

    OrvoInterpolator();
    OrvoInterpolator(const OrvoInterpolator& o);
    OrvoInterpolator& operator=(const OrvoInterpolator& o);

    ~OrvoInterpolator() override;
    virtual float GetMinTime() const;
    virtual float GetMaxTime() const;
    // The mode for the far side comes first here and in the other evaluation calls, while the
    // OrvoInterpolatorContext factories take before and then after. Both have the same enum type,
    // so swapped arguments still compile.
    virtual void GetValue(void* value, float time, INFINITY_MODE after, INFINITY_MODE before) const;
    virtual OrvoInterpolatorController* GetController();
    virtual void ConvertFrom(const OrvoInterpolator* source, const float* defaults);

    int AddKeyFrame(float time, const void* data);
    int AddKeyFrame(const OrvoInterpolatorKeyFrame* keys, int count);
    int InsertKeyFrame(float time, const void* data);
    void SetKeyFrame(int index, float time, const void* data);
    void RemoveKeyFrame(int index, int count);
    // Resets the count and leaves buffer and capacity as they are, so the table can be refilled in
    // the same memory.
    void RemoveAllKeyFrames() { m_nKeyFrameCount = 0; }
    void SetCapacity(int capacity);
    void SetKeyFrameCount(int count);
    int GetCapacity() const { return m_nCapacity; }
    int GetKeyFrameCount() const { return m_nKeyFrameCount; }
    // Zero without a description, which leaves GetKeyFrameSize at the four bytes of the time.
    int GetDataSize() const { return m_pDescription ? m_pDescription->m_nDataSize : 0; }
    int GetKeyFrameSize() const { return GetDataSize() + GetTimeSize(); }
    int GetTimeSize() const { return static_cast<int>(sizeof(float)); }

    // Address of key index; null outside the table.
    OrvoInterpolatorKeyFrame* GetKeyFrame(int index);
    const OrvoInterpolatorKeyFrame* GetKeyFrame(int index) const;
    const OrvoInterpolatorKeyFrame* GetFirstKeyFrame() const { return GetKeyFrame(0); }
    // An empty table asks for index -1 and so gets null.
    const OrvoInterpolatorKeyFrame* GetLastKeyFrame() const { return GetKeyFrame(m_nKeyFrameCount - 1); }
    const OrvoInterpolatorKeyFrame* GetPrevKeyFrame(const OrvoInterpolatorKeyFrame* key) const;
    const OrvoInterpolatorKeyFrame* GetNextKeyFrame(const OrvoInterpolatorKeyFrame* key) const;

    const OrvoInterpolatorDescription* GetDescription() const { return m_pDescription; }
    // A different type has a different key size: keys of the old one are dropped.
    void SetDescription(const OrvoInterpolatorDescription* description);
    bool IsController() const { return m_pDescription && (m_pDescription->m_nFlags & 3u) == 3u; }
    int GetDimension() const { return m_pDescription ? m_pDescription->m_nDimension : 0; }
    int SendInterpolatorMessage(int a, int b, int c) { return ProcessInterplatorMessage(a, b, c); }

protected:
    // fraction is the position between the two keys, 0 at from and 1 at to.
    virtual void Interpolate(void* value, float fraction, const OrvoInterpolatorKeyFrame* from,
                             const OrvoInterpolatorKeyFrame* to) const;
    virtual void Interpolate(void* value, const OrvoInterpolatorKeyFrame* key) const;
    virtual void Interpolate(void* value, float time) const;
    virtual bool ProcessTime(float& time, float minTime, float maxTime, INFINITY_MODE after,
                             INFINITY_MODE before) const;
    // Corrects a result already stored in value: the overrides in the typed kinds add to it, and
    // leave it alone when time lies between first and last. They therefore need the time as it was
    // asked for, not one already folded into the key range.
    virtual void Extrapolate(void* value, float time, const OrvoInterpolatorKeyFrame* first,
                             const OrvoInterpolatorKeyFrame* last, INFINITY_MODE after,
                             INFINITY_MODE before) const;
    virtual int ProcessInterplatorMessage(int, int, int) { return 0; }

    const OrvoInterpolatorKeyFrame* FindKeyFrame(float time, int& lower, int& upper) const;

    // Samples source at time into buffer (both modes constant); buffer holds at least 16 floats.
    static void Sample(const OrvoInterpolator* source, float time, float* buffer, const float* defaults);
    // The key times of every channel of a controller-carrying source, one key per distinct time.
    void CollectChannelTimes(const OrvoInterpolator* source);

    const OrvoInterpolatorDescription* m_pDescription;
    // Packed keys, GetKeyFrameSize() bytes apart. The stride follows the description, so bytes
    // written under one type cannot be read under a type of another size.
    unsigned char* m_pKeyFrames;
    int m_nCapacity;
    int m_nKeyFrameCount;
};

typedef OrvoSharedPtr<OrvoInterpolator> OrvoInterpolatorPtr;

namespace Interpolator {

// Value-only keys of T (float or a vector of 2 to 4 floats).
template <class T>
class OrvoInterpolatorSimple : public OrvoInterpolator {
public:
    // Taken from the size of T, so T must consist of floats with no padding or extra members:
    // OrvoVec3 has to be 12 bytes for DIM to be 3.
    enum { DIM = sizeof(T) / sizeof(float) };

    void ConvertFrom(const OrvoInterpolator* source, const float* defaults) override;

protected:
    // Overriding one Interpolate hides the other overloads of that name; the using line below
    // brings them back for derived kinds.
    void Interpolate(void* value, const OrvoInterpolatorKeyFrame* key) const override {
        std::memcpy(value, key->GetData(), DIM * sizeof(float));
    }
    using OrvoInterpolator::Interpolate;
};

template <class T>
class OrvoInterpolatorStep : public OrvoInterpolatorSimple<T> {
protected:
    using OrvoInterpolatorSimple<T>::Interpolate;
    // Holds the value of from over the whole segment; the fraction and the next key play no part.
    void Interpolate(void* value, float, const OrvoInterpolatorKeyFrame* from,
                     const OrvoInterpolatorKeyFrame*) const override {
        std::memcpy(value, from->GetData(), OrvoInterpolatorSimple<T>::DIM * sizeof(float));
    }
};

template <class T>
class OrvoInterpolatorLinear : public OrvoInterpolatorSimple<T> {
protected:
    using OrvoInterpolatorSimple<T>::Interpolate;
    void Interpolate(void* value, float fraction, const OrvoInterpolatorKeyFrame* from,
                     const OrvoInterpolatorKeyFrame* to) const override;
    void Extrapolate(void* value, float time, const OrvoInterpolatorKeyFrame* first,
                     const OrvoInterpolatorKeyFrame* last, OrvoInterpolator::INFINITY_MODE after,
                     OrvoInterpolator::INFINITY_MODE before) const override;
};

}  // namespace Interpolator

// Keys with a value and two more vectors (tangents or control points) per key.
class ORVO_EXPORT OrvoInterpolatorCubic : public OrvoInterpolator {
public:
    ORVO_DECLARE_DYNAMIC(OrvoInterpolatorCubic)

    void ConvertFrom(const OrvoInterpolator* source, const float* defaults) override;

    virtual void ConvertFromController(const OrvoInterpolator* source, const float* defaults);
    // Does nothing by default. OrvoInterpolatorCubicT overrides it, since the copy needs the
    // component count.
    virtual void ConvertFromCubic(const OrvoInterpolator*) {}
    virtual void ConvertFromKeys(const OrvoInterpolator* source);
    // Fills a whole key block from a bare value, with tangents or handles that make the curve
    // level at that key. data needs room for three times the value's size.
    virtual void MakeKeyData(void* data, const void* value) const = 0;
    // Power-basis coefficients P0, c, b, a of a segment, each with all components in a row.
    virtual void GetSegmentCoefficients(void*, const OrvoInterpolatorKeyFrame*,
                                        const OrvoInterpolatorKeyFrame*) const {}
};

template <class T>
class OrvoInterpolatorCubicT : public OrvoInterpolatorCubic {
public:
    enum { DIM = sizeof(T) / sizeof(float) };
    void ConvertFromCubic(const OrvoInterpolator* source) override;

protected:
    using OrvoInterpolatorCubic::Interpolate;
    // The value comes first in the block of both cubic kinds, so copying DIM floats keeps tangents
    // and handles out of the caller's buffer.
    void Interpolate(void* value, const OrvoInterpolatorKeyFrame* key) const override {
        std::memcpy(value, key->GetData(), DIM * sizeof(float));
    }
    void Interpolate(void* value, float fraction, const OrvoInterpolatorKeyFrame* from,
                     const OrvoInterpolatorKeyFrame* to) const override;
    // Writes a target key's outgoing (out) or incoming part from the segment's coefficients.
    virtual void SetOutFromCoefficients(float* data, const float* coefficients) const = 0;
    // A cubic key holds value, incoming part and outgoing part, DIM floats each; with three
    // components these are floats 0-2, 3-5 and 6-8. The out setter is called on the key that
    // starts a segment, this one on the key that ends it.
    virtual void SetInFromCoefficients(float* data, const float* coefficients) const = 0;
};

template <class T>
class OrvoInterpolatorHermite : public OrvoInterpolatorCubicT<T> {
public:
    using OrvoInterpolatorCubicT<T>::DIM;
    void MakeKeyData(void* data, const void* value) const override;
    void GetSegmentCoefficients(void* coefficients, const OrvoInterpolatorKeyFrame* from,
                                const OrvoInterpolatorKeyFrame* to) const override;

protected:
    void Extrapolate(void* value, float time, const OrvoInterpolatorKeyFrame* first,
                     const OrvoInterpolatorKeyFrame* last, OrvoInterpolator::INFINITY_MODE after,
                     OrvoInterpolator::INFINITY_MODE before) const override;
    void SetOutFromCoefficients(float* data, const float* coefficients) const override;
    void SetInFromCoefficients(float* data, const float* coefficients) const override;
};

template <class T>
class OrvoInterpolatorBezier : public OrvoInterpolatorCubicT<T> {
public:
    using OrvoInterpolatorCubicT<T>::DIM;
    void MakeKeyData(void* data, const void* value) const override;
    void GetSegmentCoefficients(void* coefficients, const OrvoInterpolatorKeyFrame* from,
                                const OrvoInterpolatorKeyFrame* to) const override;

protected:
    using OrvoInterpolatorCubicT<T>::Interpolate;
    // Replaces the coefficient evaluation of the base with a direct one. Both must describe the
    // same curve, because ConvertFromCubic works from GetSegmentCoefficients.
    void Interpolate(void* value, float fraction, const OrvoInterpolatorKeyFrame* from,
                     const OrvoInterpolatorKeyFrame* to) const override;
    void Extrapolate(void* value, float time, const OrvoInterpolatorKeyFrame* first,
                     const OrvoInterpolatorKeyFrame* last, OrvoInterpolator::INFINITY_MODE after,
                     OrvoInterpolator::INFINITY_MODE before) const override;
    void SetOutFromCoefficients(float* data, const float* coefficients) const override;
    void SetInFromCoefficients(float* data, const float* coefficients) const override;
};

// Registered leaves: one run-time class record and creator each.
#define ORVO_DECLARE_INTERPOLATOR_LEAF(Name, Base)        \
    class ORVO_EXPORT Name : public Base {                \
        ORVO_DECLARE_DYNCREATE(Name)                      \
        static OrvoInterpolatorDescription s_Description; \
    };

namespace Interpolator {
// Each leaf declares its own s_Description, so a new leaf also needs a definition of it in a
// source file, with a data size that fits the base: 8 bytes for OrvoInterpolatorStep2D, 24 for
// OrvoInterpolatorHermite2D.
ORVO_DECLARE_INTERPOLATOR_LEAF(OrvoInterpolatorStep1D, OrvoInterpolatorStep<float>)
ORVO_DECLARE_INTERPOLATOR_LEAF(OrvoInterpolatorStep2D, OrvoInterpolatorStep<OrvoVec2>)
ORVO_DECLARE_INTERPOLATOR_LEAF(OrvoInterpolatorStep3D, OrvoInterpolatorStep<OrvoVec3>)
ORVO_DECLARE_INTERPOLATOR_LEAF(OrvoInterpolatorStep4D, OrvoInterpolatorStep<OrvoVec4>)
ORVO_DECLARE_INTERPOLATOR_LEAF(OrvoInterpolatorLinear1D, OrvoInterpolatorLinear<float>)
ORVO_DECLARE_INTERPOLATOR_LEAF(OrvoInterpolatorLinear2D, OrvoInterpolatorLinear<OrvoVec2>)
ORVO_DECLARE_INTERPOLATOR_LEAF(OrvoInterpolatorLinear3D, OrvoInterpolatorLinear<OrvoVec3>)
ORVO_DECLARE_INTERPOLATOR_LEAF(OrvoInterpolatorLinear4D, OrvoInterpolatorLinear<OrvoVec4>)
ORVO_DECLARE_INTERPOLATOR_LEAF(OrvoInterpolatorHermite1D, OrvoInterpolatorHermite<float>)
ORVO_DECLARE_INTERPOLATOR_LEAF(OrvoInterpolatorHermite2D, OrvoInterpolatorHermite<OrvoVec2>)
ORVO_DECLARE_INTERPOLATOR_LEAF(OrvoInterpolatorHermite3D, OrvoInterpolatorHermite<OrvoVec3>)
ORVO_DECLARE_INTERPOLATOR_LEAF(OrvoInterpolatorHermite4D, OrvoInterpolatorHermite<OrvoVec4>)
ORVO_DECLARE_INTERPOLATOR_LEAF(OrvoInterpolatorBezier1D, OrvoInterpolatorBezier<float>)
ORVO_DECLARE_INTERPOLATOR_LEAF(OrvoInterpolatorBezier2D, OrvoInterpolatorBezier<OrvoVec2>)
ORVO_DECLARE_INTERPOLATOR_LEAF(OrvoInterpolatorBezier3D, OrvoInterpolatorBezier<OrvoVec3>)
ORVO_DECLARE_INTERPOLATOR_LEAF(OrvoInterpolatorBezier4D, OrvoInterpolatorBezier<OrvoVec4>)
}  // namespace Interpolator

// Easing curves on [0, 1].
class ORVO_EXPORT OrvoInterpolateType {
public:
    static float CONSTANT(float x);
    static float LINEAR(float x);
    static float LINEAR_BACK(float x);
    static float LINEAR_GOBACK(float x);
    static float SQUARE(float x);
    static float CUBIC(float x);
    static float QUARTIC(float x);
    static float SQUARE_ROOT(float x);
    static float CUBIC_ROOT(float x);
    static float QUARTIC_ROOT(float x);
    static float PARABOLA(float x);
    static float CIRCLE_1ST(float x);
    static float CIRCLE_2ND(float x);
    static float CIRCLE_3RD(float x);
    static float CIRCLE_4TH(float x);
    static float SIN_H1(float x);
    static float SIN_H2(float x);
    static float COS_H1(float x);
    static float COS_H2(float x);
    static float COS(float x);
};

// ---- template members ----

namespace Interpolator {

template <class T>
void OrvoInterpolatorSimple<T>::ConvertFrom(const OrvoInterpolator* source, const float* defaults) {
    // The self check matters because the steps below overwrite the very table that would be
    // sampled. A null source leaves the present keys unchanged.
    if (!source || source == this) return;
    float sample[16];
    const int dataSize = this->GetDataSize();
    if (source->IsController()) {
        CollectChannelTimes(source);
    } else {
        // Count and times are taken over as they are, and the times must be in place before the
        // loop below samples at them. The result meets the source at its keys; between them it
        // follows this type's own blending.
        SetKeyFrameCount(source->GetKeyFrameCount());
        for (int i = 0; i < m_nKeyFrameCount; ++i) GetKeyFrame(i)->SetTime(source->GetKeyFrame(i)->GetTime());
    }
    for (int i = 0; i < m_nKeyFrameCount; ++i) {
        OrvoInterpolatorKeyFrame* key = GetKeyFrame(i);
        Sample(source, key->GetTime(), sample, defaults);
        key->SetData(sample, dataSize);
    }
}

template <class T>
void OrvoInterpolatorLinear<T>::Interpolate(void* value, float fraction, const OrvoInterpolatorKeyFrame* from,
                                            const OrvoInterpolatorKeyFrame* to) const {
    const float* p0 = reinterpret_cast<const float*>(from->GetData());
    const float* p1 = reinterpret_cast<const float*>(to->GetData());
    float* out = static_cast<float*>(value);
    // With two separate weights, fraction 0 gives exactly p0 and fraction 1 exactly p1. For p0 =
    // 2, p1 = 6 and fraction 0.25 the result is 1.5 + 1.5 = 3.
    for (int i = 0; i < OrvoInterpolatorSimple<T>::DIM; ++i)
        out[i] = (1.0f - fraction) * p0[i] + fraction * p1[i];
}

}  // namespace Interpolator

namespace OrvoInterpolatorDetail {

inline const float* Floats(const OrvoInterpolatorKeyFrame* key) {
    return reinterpret_cast<const float*>(key->GetData());
}

// Whole cycles of value change added by the cycle-offset mode; zero for an empty range.
inline float CycleCount(float time, float reference, float range) {
    // Keeps a single key, or keys that share one time, from dividing by zero; the negated test
    // also catches NaN.
    if (!(range > 0.0f)) return 0.0f;
    // trunc rounds toward zero, and the count is negative before the first key. With keys from 0
    // to 10, time 25 against reference 0 gives 2, and time -5 against reference 10 gives
    // trunc(-1.5) = -1.
    return std::trunc((time - reference) / range);
}

// The offset extrapolation shared by the linear and cubic kinds: true when it applied.
inline bool AddCycleOffset(float* out, int dim, float time, const OrvoInterpolatorKeyFrame* first,
                           const OrvoInterpolatorKeyFrame* last, OrvoInterpolator::INFINITY_MODE after,
                           OrvoInterpolator::INFINITY_MODE before) {
    // The count is measured from the far end of the range, the last key for early times and the
    // first key for late ones, so it reaches one whole cycle as soon as time leaves the range.
    float range = last->GetTime() - first->GetTime();
    float n;
    if (time < first->GetTime() && before == OrvoInterpolator::INFINITY_CYCLE_OFFSET)
        n = CycleCount(time, last->GetTime(), range);
    else if (time > last->GetTime() && after == OrvoInterpolator::INFINITY_CYCLE_OFFSET)
        n = CycleCount(time, first->GetTime(), range);
    else
        return false;
    const float* p0 = Floats(first);
    const float* p1 = Floats(last);
    // Only the leading dim floats are read, which is the value in each key layout here. With end
    // values 1 and 4 and n = 2 the component rises by 6.
    for (int i = 0; i < dim; ++i) out[i] += n * (p1[i] - p0[i]);
    // Also true when an empty range made n zero: the mode has been dealt with, and the caller
    // stops.
    return true;
}

}  // namespace OrvoInterpolatorDetail

namespace Interpolator {

template <class T>
void OrvoInterpolatorLinear<T>::Extrapolate(void* value, float time, const OrvoInterpolatorKeyFrame* first,
                                            const OrvoInterpolatorKeyFrame* last,
                                            OrvoInterpolator::INFINITY_MODE after,
                                            OrvoInterpolator::INFINITY_MODE before) const {
    using namespace OrvoInterpolatorDetail;
    const int dim = OrvoInterpolatorSimple<T>::DIM;
    float* out = static_cast<float*>(value);
    if (AddCycleOffset(out, dim, time, first, last, after, before)) return;
    if (time < first->GetTime() && before == OrvoInterpolator::INFINITY_LINEAR) {
        // The base class depends on T, so the call needs this-> to be found. With a single key
        // there is no neighbour, span becomes 0 and the value stays as it is.
        const OrvoInterpolatorKeyFrame* second = this->GetNextKeyFrame(first);
        float span = second ? second->GetTime() - first->GetTime() : 0.0f;
        if (!(span > 0.0f)) return;
        const float *p0 = Floats(first), *p1 = Floats(second);
        // The distance to the first key is negative here. Keys (0, 2) and (2, 6) at time -1 add 4
        // * -1 / 2 = -2, which takes a stored value of 2 to 0.
        for (int i = 0; i < dim; ++i) out[i] += (p1[i] - p0[i]) * (time - first->GetTime()) / span;
    } else if (time > last->GetTime() && after == OrvoInterpolator::INFINITY_LINEAR) {
        const OrvoInterpolatorKeyFrame* penultimate = this->GetPrevKeyFrame(last);
        float span = penultimate ? last->GetTime() - penultimate->GetTime() : 0.0f;
        if (!(span > 0.0f)) return;
        const float *p0 = Floats(penultimate), *p1 = Floats(last);
        // The distance now runs from the last key and is positive: the same two keys at time 3 add
        // 4 * 1 / 2 = 2.
        for (int i = 0; i < dim; ++i) out[i] += (p1[i] - p0[i]) * (time - last->GetTime()) / span;
    }
}

}  // namespace Interpolator

template <class T>
void OrvoInterpolatorCubicT<T>::Interpolate(void* value, float f, const OrvoInterpolatorKeyFrame* from,
                                            const OrvoInterpolatorKeyFrame* to) const {
    // The base GetSegmentCoefficients writes nothing, so a kind that uses this evaluation must
    // override it, or k would be read unset.
    float k[4 * DIM];
    GetSegmentCoefficients(k, from, to);
    float* out = static_cast<float*>(value);
    // Horner evaluation, reading the rows from a back to P0. With P0 = 0, c = 0, b = 3, a = -2 and
    // f = 0.5 the steps are 2, 1 and 0.5.
    for (int i = 0; i < DIM; ++i)
        out[i] = ((k[3 * DIM + i] * f + k[2 * DIM + i]) * f + k[DIM + i]) * f + k[i];
}

template <class T>
void OrvoInterpolatorCubicT<T>::ConvertFromCubic(const OrvoInterpolator* source) {
    // The cast is unchecked, so the caller must pass a cubic source. It must also be another
    // object, because the table is resized and cleared before the source's keys are read.
    const OrvoInterpolatorCubic* cubic = static_cast<const OrvoInterpolatorCubic*>(source);
    const int count = source->GetKeyFrameCount();
    const int srcDim = source->GetDimension();
    // Components that both sides have: surplus ones of the source are dropped, missing ones become
    // 0.
    const int dim = srcDim < DIM ? srcDim : DIM;
    SetKeyFrameCount(count);
    // No segment writes the first key's incoming part or the last key's outgoing part, so clearing
    // gives them a defined zero. Segment blending and linear extrapolation do not read those two.
    if (count > 0) std::memset(m_pKeyFrames, 0, size_t(count) * GetKeyFrameSize());
    if (count == 1) {
        // A single key has no segment: keep its time and value, with flat tangents or handles.
        float value[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        std::memcpy(value, source->GetKeyFrame(0)->GetData(), dim * sizeof(float));
        GetKeyFrame(0)->SetTime(source->GetKeyFrame(0)->GetTime());
        MakeKeyData(GetKeyFrame(0)->GetData(), value);
        return;
    }
    float k[16];
    // An inner key is visited twice, as the end of one segment and then as the start of the next.
    // The second visit rewrites time, value and outgoing part and leaves the incoming part from
    // the first visit alone.
    for (int i = 0; i + 1 < count; ++i) {
        cubic->GetSegmentCoefficients(k, source->GetKeyFrame(i), source->GetKeyFrame(i + 1));
        // Coefficients of this type's components, taken from the source's layout.
        float c[4 * DIM];
        // Rows are as long as the component count of their side: the second row starts at k[3] for
        // a three-component source but at c[1] for a one-component target.
        for (int part = 0; part < 4; ++part)
            for (int j = 0; j < DIM; ++j) c[part * DIM + j] = j < dim ? k[part * srcDim + j] : 0.0f;
        OrvoInterpolatorKeyFrame* k0 = GetKeyFrame(i);
        OrvoInterpolatorKeyFrame* k1 = GetKeyFrame(i + 1);
        k0->SetTime(source->GetKeyFrame(i)->GetTime());
        k1->SetTime(source->GetKeyFrame(i + 1)->GetTime());
        float* d0 = reinterpret_cast<float*>(k0->GetData());
        float* d1 = reinterpret_cast<float*>(k1->GetData());
        for (int j = 0; j < DIM; ++j) {
            d0[j] = c[j];
            // The four coefficients add up to the curve at fraction 1, which is the end key's
            // value.
            d1[j] = c[j] + c[DIM + j] + c[2 * DIM + j] + c[3 * DIM + j];
        }
        SetOutFromCoefficients(d0, c);
        SetInFromCoefficients(d1, c);
    }
}

template <class T>
void OrvoInterpolatorHermite<T>::MakeKeyData(void* data, const void* value) const {
    float* d = static_cast<float*>(data);
    std::memcpy(d, value, DIM * sizeof(float));
    for (int i = DIM; i < 3 * DIM; ++i) d[i] = 0.0f;
}

template <class T>
void OrvoInterpolatorHermite<T>::GetSegmentCoefficients(void* coefficients,
                                                        const OrvoInterpolatorKeyFrame* from,
                                                        const OrvoInterpolatorKeyFrame* to) const {
    const float* a = OrvoInterpolatorDetail::Floats(from);
    const float* b = OrvoInterpolatorDetail::Floats(to);
    float* k = static_cast<float*>(coefficients);
    for (int i = 0; i < DIM; ++i) {
        // The segment uses the outgoing tangent of from and the incoming tangent of to. They enter
        // a polynomial in the fraction directly, so they count change per whole segment, not per
        // unit of time.
        float p0 = a[i], p1 = b[i], m0 = a[2 * DIM + i], m1 = b[DIM + i];
        k[i] = p0;
        k[DIM + i] = m0;
        // This and the next row follow from the values and derivatives required at fractions 0 and
        // 1. For p0 = 0, p1 = 1 and zero tangents they give 3 and -2, the smooth ease 3f^2 - 2f^3.
        k[2 * DIM + i] = 3.0f * (p1 - p0) - 2.0f * m0 - m1;
        k[3 * DIM + i] = m0 + m1 - 2.0f * (p1 - p0);
    }
}

template <class T>
void OrvoInterpolatorHermite<T>::Extrapolate(void* value, float time, const OrvoInterpolatorKeyFrame* first,
                                             const OrvoInterpolatorKeyFrame* last,
                                             OrvoInterpolator::INFINITY_MODE after,
                                             OrvoInterpolator::INFINITY_MODE before) const {
    using namespace OrvoInterpolatorDetail;
    float* out = static_cast<float*>(value);
    if (AddCycleOffset(out, DIM, time, first, last, after, before)) return;
    if (time < first->GetTime() && before == OrvoInterpolator::INFINITY_LINEAR) {
        const float* d = Floats(first);
        // The outgoing tangent is the side of the first key that faces the curve; the incoming one
        // is left at zero by ConvertFromCubic.
        for (int i = 0; i < DIM; ++i) out[i] += (time - first->GetTime()) * d[2 * DIM + i];
    } else if (time > last->GetTime() && after == OrvoInterpolator::INFINITY_LINEAR) {
        const float* d = Floats(last);
        // At the last key the incoming tangent faces the curve, so the other row is used.
        for (int i = 0; i < DIM; ++i) out[i] += (time - last->GetTime()) * d[DIM + i];
    }
}

template <class T>
void OrvoInterpolatorHermite<T>::SetOutFromCoefficients(float* data, const float* c) const {
    for (int i = 0; i < DIM; ++i) data[2 * DIM + i] = c[DIM + i];
}

template <class T>
void OrvoInterpolatorHermite<T>::SetInFromCoefficients(float* data, const float* c) const {
    // The derivative c + 2b + 3a at fraction 1. With c = 0, b = 3 and a = -2 it is 0 + 6 - 6 = 0,
    // the flat tangent such a segment was built from.
    for (int i = 0; i < DIM; ++i) data[DIM + i] = c[DIM + i] + 2.0f * c[2 * DIM + i] + 3.0f * c[3 * DIM + i];
}

template <class T>
void OrvoInterpolatorBezier<T>::MakeKeyData(void* data, const void* value) const {
    float* d = static_cast<float*>(data);
    // Handles are positions, so placing both on the value makes the curve level at the key. Two
    // such keys with values 0 and 1 give 3f^2 - 2f^3, the same curve as Hermite keys with zero
    // tangents.
    for (int part = 0; part < 3; ++part) std::memcpy(d + part * DIM, value, DIM * sizeof(float));
}

template <class T>
void OrvoInterpolatorBezier<T>::GetSegmentCoefficients(void* coefficients,
                                                       const OrvoInterpolatorKeyFrame* from,
                                                       const OrvoInterpolatorKeyFrame* to) const {
    const float* a = OrvoInterpolatorDetail::Floats(from);
    const float* b = OrvoInterpolatorDetail::Floats(to);
    float* k = static_cast<float*>(coefficients);
    for (int i = 0; i < DIM; ++i) {
        float p0 = a[i], p1 = b[i], c0 = a[2 * DIM + i], c1 = b[DIM + i];
        k[i] = p0;
        k[DIM + i] = 3.0f * (c0 - p0);
        k[2 * DIM + i] = 3.0f * p0 - 6.0f * c0 + 3.0f * c1;
        k[3 * DIM + i] = 3.0f * c0 - 3.0f * c1 - p0 + p1;
    }
}

template <class T>
void OrvoInterpolatorBezier<T>::Interpolate(void* value, float f, const OrvoInterpolatorKeyFrame* from,
                                            const OrvoInterpolatorKeyFrame* to) const {
    const float* a = OrvoInterpolatorDetail::Floats(from);
    const float* b = OrvoInterpolatorDetail::Floats(to);
    float* out = static_cast<float*>(value);
    float u = 1.0f - f;
    // The four weights add up to 1, and f = 0 or f = 1 returns the key values themselves. Points
    // 0, 1, 2 and 3 at f = 0.5 give 0 + 0.375 + 0.75 + 0.375 = 1.5.
    for (int i = 0; i < DIM; ++i)
        out[i] = u * u * u * a[i] + 3.0f * f * u * u * a[2 * DIM + i] + 3.0f * f * f * u * b[DIM + i] +
                 f * f * f * b[i];
}

template <class T>
void OrvoInterpolatorBezier<T>::Extrapolate(void* value, float time, const OrvoInterpolatorKeyFrame* first,
                                            const OrvoInterpolatorKeyFrame* last,
                                            OrvoInterpolator::INFINITY_MODE after,
                                            OrvoInterpolator::INFINITY_MODE before) const {
    using namespace OrvoInterpolatorDetail;
    float* out = static_cast<float*>(value);
    if (AddCycleOffset(out, DIM, time, first, last, after, before)) return;
    if (time < first->GetTime() && before == OrvoInterpolator::INFINITY_LINEAR) {
        const float* d = Floats(first);
        // The handle is a position, so the key's value is subtracted to turn it into a direction.
        for (int i = 0; i < DIM; ++i) out[i] += (time - first->GetTime()) * (d[2 * DIM + i] - d[i]);
    } else if (time > last->GetTime() && after == OrvoInterpolator::INFINITY_LINEAR) {
        const float* d = Floats(last);
        // The incoming handle lies on the curve's side, so handle minus value points backwards and
        // the time difference is reversed to match. With value 5, handle 4 and a time 2 past the
        // last key, -2 * -1 adds 2.
        for (int i = 0; i < DIM; ++i) out[i] += (last->GetTime() - time) * (d[DIM + i] - d[i]);
    }
}

template <class T>
void OrvoInterpolatorBezier<T>::SetOutFromCoefficients(float* data, const float* c) const {
    // Undoes c = 3 * (c0 - p0): P0 = 0 and c = 3 put the handle at 1.
    for (int i = 0; i < DIM; ++i) data[2 * DIM + i] = c[i] + c[DIM + i] / 3.0f;
}

template <class T>
void OrvoInterpolatorBezier<T>::SetInFromCoefficients(float* data, const float* c) const {
    // Solves the b row for the incoming handle with the outgoing one substituted. P0 = 0, c = 3
    // and b = 0 give 0 + 2 + 0 = 2, the third of the points 0, 1, 2, 3.
    for (int i = 0; i < DIM; ++i) data[DIM + i] = c[i] + 2.0f * c[DIM + i] / 3.0f + c[2 * DIM + i] / 3.0f;
}
