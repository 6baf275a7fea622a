#pragma once

// The screen-space view under which 2D entities hang. Its fixed projection (mode 2) and the
// scale it puts on the matrix stack let children give coordinates in pixels (metrics mode 0:
// origin at the top-left of the render target, y up, so the visible area runs from 0 down to
// -height) or in relative units (mode 1: the target spans 0 to 1 and 0 to -1). Its scissor
// rectangle is given in the same units and placed from an alignment point of the target.

#include "Object/OrvoView.h"

enum ORVOMETRICS { ORVOMETRICS_PIXEL = 0, ORVOMETRICS_RELATIVE = 1 };

class ORVO_EXPORT Orvo2DView : public OrvoView {
    ORVO_DECLARE_DYNAMIC(Orvo2DView)

public:
    Orvo2DView();
    explicit Orvo2DView(const OrvoString& name);
    Orvo2DView(const Orvo2DView& other);
    Orvo2DView& operator=(const Orvo2DView& other);
    ~Orvo2DView() override;

    void SetMetricsMode(ORVOMETRICS mode) { m_eMetricsMode = mode; }
    ORVOMETRICS GetMetricsMode() const { return m_eMetricsMode; }

    // 1 in relative units, else the current render target's size in pixels.
    float GetWidth() const override;
    float GetHeight() const override;

    // The view's begin, then the unit scale on the top of the matrix stack and the scissor
    // rectangle in pixels.
    void RenderBegin() override;

private:
    void init();

    ORVOMETRICS m_eMetricsMode;
};
