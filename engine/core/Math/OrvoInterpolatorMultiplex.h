/*
 * Evaluates a vector value by letting each channel write its component straight into a scratch
 * member. GetValue copies the caller's value into m_Value, runs the active channels over it and
 * copies the result back. The derived class X is a template argument, so the channels can be
 * handed an X pointer from which ValueAddress finds m_Value. The AB, ABC and ABCD layers fix how
 * many axis names a split uses, and a macro stamps out the concrete classes.
 */
#pragma once

// Multiplex interpolators: a vector value (colour, position, scaling, plain floats) produced by
// one independent 1-D interpolator per channel. The multiplex is an interpolator and a controller
// at once: its channels are bound by name ("Red" ... "Alpha", "X" ... "W").

#include <cstring>

#include "Common/OrvoExport.h"
#include "Math/OrvoInterpolator.h"
#include "Math/OrvoInterpolatorController.h"

class ORVO_EXPORT OrvoInterpolatorMultiplex : public OrvoInterpolator, public OrvoInterpolatorController {
public:
    ORVO_DECLARE_DYNAMIC(OrvoInterpolatorMultiplex)

    OrvoInterpolatorMultiplex();
    OrvoInterpolatorMultiplex(const OrvoInterpolatorMultiplex& o);
    OrvoInterpolatorMultiplex& operator=(const OrvoInterpolatorMultiplex& o);
    ~OrvoInterpolatorMultiplex() override;

    // The qualified call picks the controller's range; a bare GetMinTime() here would call this
    // override again without end.
    float GetMinTime() const override { return OrvoInterpolatorController::GetMinTime(); }
    float GetMaxTime() const override { return OrvoInterpolatorController::GetMaxTime(); }
    OrvoInterpolatorController* GetController() override { return this; }
    void ConvertFrom(const OrvoInterpolator* source, const float* defaults) override;
    virtual void SplitFrom(const OrvoInterpolator* source) = 0;

protected:
    // Splits a keyed source into count channels named by names (in channel order).
    void SplitChannels(const OrvoInterpolator* source, const char* const* names, int count);
};

template <class X, class T>
class OrvoInterpolatorMultiplexT : public OrvoInterpolatorControllerT<X, OrvoInterpolatorMultiplex> {
public:
    // T must be trivially copyable, since this and GetValue treat it as raw bytes. Until the first
    // GetValue, GetCurrentValue returns zeros.
    OrvoInterpolatorMultiplexT() { std::memset(&m_Value, 0, sizeof(m_Value)); }

    // value is input and output and must point to a T, because it supplies the components no
    // channel writes. With (1, 1, 1, 1) coming in and only the first component's channel running
    // at 0.25, the caller gets (0.25, 1, 1, 1).
    void GetValue(void* value, float time, OrvoInterpolator::INFINITY_MODE after,
                  OrvoInterpolator::INFINITY_MODE before) const override {
        std::memcpy(&m_Value, value, sizeof(T));
        // The pointer is converted to X before it becomes void, because ValueAddress casts it
        // straight back to X and a void pointer carries no base-class adjustment.
        void* owner = const_cast<X*>(static_cast<const X*>(this));
        for (const OrvoInterpolatorEntry& e : this->m_listInterpolatorEntry) {
            const OrvoInterpolatorContext* c = e.m_pContext;
            const OrvoInterpolator* channel = e.m_pInterpolator.IsNull() ? nullptr : e.m_pInterpolator.Get();
            if (!(c->m_nFlags & OrvoInterpolatorContext::FLAG_UPDATE) || !channel) continue;
            // A channel without keys has nothing to sample, so its component stays as it came in;
            // a controller is run even with no keys of its own.
            if (channel->GetKeyFrameCount() <= 0 && !channel->IsController()) continue;
            channel->GetValue(c->GetAddress(owner), time, after, before);
        }
        std::memcpy(value, &m_Value, sizeof(T));
    }

    const T& GetCurrentValue() const { return m_Value; }

    // Where the channels write: the value member of an owner.
    static void* ValueAddress(void* owner) { return &static_cast<X*>(owner)->m_Value; }

protected:
    // Mutable because the const GetValue writes it, so evaluations of one object must not overlap.
    mutable T m_Value;
};

namespace Interpolator {

extern ORVO_EXPORT const char* const g_szAxisChannels[4];
extern ORVO_EXPORT const char* const g_szColorChannels[4];

template <class X, class T>
class OrvoInterpolatorMultiplexAB : public OrvoInterpolatorMultiplexT<X, T> {
public:
    void SplitFrom(const OrvoInterpolator* source) override {
        this->SplitChannels(source, g_szAxisChannels, 2);
    }
};

template <class X, class T>
class OrvoInterpolatorMultiplexABC : public OrvoInterpolatorMultiplexT<X, T> {
public:
    void SplitFrom(const OrvoInterpolator* source) override {
        this->SplitChannels(source, g_szAxisChannels, 3);
    }
};

template <class X, class T>
class OrvoInterpolatorMultiplexABCD : public OrvoInterpolatorMultiplexT<X, T> {
public:
    void SplitFrom(const OrvoInterpolator* source) override {
        this->SplitChannels(source, g_szAxisChannels, 4);
    }
};

// Extra adds members to a leaf and may be empty. The macro already ends the class with a
// semicolon, so its uses carry none.
#define ORVO_DECLARE_MULTIPLEX_LEAF(Name, Base, Value, Extra)             \
    class ORVO_EXPORT Name : public Base<Name, Value> {                   \
    public:                                                               \
        ORVO_DECLARE_DYNCREATE(Name)                                      \
        static OrvoInterpolatorDescription s_Description;                 \
        static const OrvoInterpolatorContext s_listInterpolatorContext[]; \
        Extra                                                             \
    };

// The colour leaves override the axis-name split they would otherwise inherit from ABC and ABCD.
#define ORVO_COLOR_SPLIT void SplitFrom(const OrvoInterpolator* source) override;
ORVO_DECLARE_MULTIPLEX_LEAF(OrvoInterpolatorColorRGB, OrvoInterpolatorMultiplexABC, OrvoVec3,
                            ORVO_COLOR_SPLIT)
ORVO_DECLARE_MULTIPLEX_LEAF(OrvoInterpolatorColorRGBA, OrvoInterpolatorMultiplexABCD, OrvoVec4,
                            ORVO_COLOR_SPLIT)
#undef ORVO_COLOR_SPLIT
ORVO_DECLARE_MULTIPLEX_LEAF(OrvoInterpolatorPositionXY, OrvoInterpolatorMultiplexAB, OrvoVec2, )
ORVO_DECLARE_MULTIPLEX_LEAF(OrvoInterpolatorPositionXYZ, OrvoInterpolatorMultiplexABC, OrvoVec3, )
ORVO_DECLARE_MULTIPLEX_LEAF(OrvoInterpolatorScalingXY, OrvoInterpolatorMultiplexAB, OrvoVec2, )
ORVO_DECLARE_MULTIPLEX_LEAF(OrvoInterpolatorScalingXYZ, OrvoInterpolatorMultiplexABC, OrvoVec3, )
ORVO_DECLARE_MULTIPLEX_LEAF(OrvoInterpolatorFloatXY, OrvoInterpolatorMultiplexAB, OrvoVec2, )
ORVO_DECLARE_MULTIPLEX_LEAF(OrvoInterpolatorFloatXYZ, OrvoInterpolatorMultiplexABC, OrvoVec3, )
ORVO_DECLARE_MULTIPLEX_LEAF(OrvoInterpolatorFloatXYZW, OrvoInterpolatorMultiplexABCD, OrvoVec4, )

}  // namespace Interpolator
