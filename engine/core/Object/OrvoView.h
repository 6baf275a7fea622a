#pragma once

// A view: the node that says how its subtree is projected (projection mode, field of view in
// degrees, aspect, near and far clip, an optional screen rectangle and scissor rectangle).
// While a view is updated or drawn it is the current view, and every drawable below it takes
// its projection matrix, view matrix and scissor rectangle from the current view when it queues
// a render unit. A plain view has the identity view matrix and draws its children as they are;
// cameras (OrvoCamera) take their view matrix from their own transform.
//
// The projection matrix comes from the render system's builder for the mode and is recomputed
// on the first update after a setting changed.

#include "Math/OrvoFrustum.h"
#include "Math/OrvoRect.h"
#include "Object/OrvoNode.h"

// Nine anchors: column a / 3 (left, centre, right) and row a % 3 (top, middle, bottom).
enum ORVOALIGNMENT {
    ORVOALIGN_LEFT_TOP = 0,
    ORVOALIGN_LEFT_MIDDLE = 1,
    ORVOALIGN_LEFT_BOTTOM = 2,
    ORVOALIGN_CENTER_TOP = 3,
    ORVOALIGN_CENTER_MIDDLE = 4,
    ORVOALIGN_CENTER_BOTTOM = 5,
    ORVOALIGN_RIGHT_TOP = 6,
    ORVOALIGN_RIGHT_MIDDLE = 7,
    ORVOALIGN_RIGHT_BOTTOM = 8,
};

class ORVO_EXPORT OrvoView : public OrvoNode {
    ORVO_DECLARE_DYNCREATE(OrvoView)

public:
    // The render system's projection builders 0 to 3.
    enum PROJECTMODE { PM_0 = 0, PM_1 = 1, PM_2 = 2, PM_3 = 3 };

    OrvoView();
    explicit OrvoView(const OrvoString& name);
    // Settings and matrices by value; the copy owns its own screen matrix and scissor record.
    OrvoView(const OrvoView& other);
    OrvoView& operator=(const OrvoView& other);
    ~OrvoView() override;

    int Update(float time, bool originOnly, bool descend) override;
    OrvoView* GetView() override { return this; }
    const OrvoView* GetView() const override { return this; }
    void RenderBegin() override;
    void RenderEnd() override;
    // The current render target's size.
    float GetWidth() const override;
    float GetHeight() const override;
    // A view draws its children in its own space: the identity.
    OrvoMat4A16 GetWorldMatrix() const override;
    virtual const OrvoMat4A16& GetViewMatrix() const;

    void SetProjectionMode(PROJECTMODE mode);
    PROJECTMODE GetProjectionMode() const { return m_eProjectionMode; }
    void SetFov(float degrees);
    float GetFov() const { return m_fFov; }
    void SetAspect(float aspect);
    float GetAspect() const { return m_fAspect; }
    void SetNearClip(float distance);
    float GetNearClip() const { return m_fNearClip; }
    void SetFarClip(float distance);
    float GetFarClip() const { return m_fFarClip; }
    const OrvoMat4A16& GetProjectionMatrix() const { return m_matProjection; }
    const OrvoFrustum& GetFrustum() const { return m_Frustum; }
    bool IsChanged() const { return m_bChanged; }

    // The part of the image between left and right, top and bottom (fractions of the target,
    // origin top-left) fills the whole target; null removes the screen matrix.
    void SetScreenRect(const OrvoRect<float>* rect);
    // A scissor rectangle anchored at an alignment point of the target, its y axis pointing up
    // from the anchor; null removes it. Placed in pixels when the view is drawn.
    void SetScissorRect(const OrvoRect<float>* rect, ORVOALIGNMENT alignment);
    // The pixel rectangle, or null without one; drawables copy the pointer into their units.
    const OrvoRect<unsigned int>* GetScissorRect() const;

    // The view being updated or drawn, else null.
    static OrvoView* GetCurrent() { return ms_pCurrent; }
    static unsigned int GetRenderTargetWidth() { return m_nRenderTargetWidth; }
    static unsigned int GetRenderTargetHeight() { return m_nRenderTargetHeight; }

protected:
    bool composesWorldMatrix() const override { return false; }
    int updateAfterChildren(float time, bool originOnly, int result) override;
    void invalidate() { m_bChanged = true; }
    void computeProjection();

    struct Scissor {
        ORVO_HEAP_OPERATORS
        ORVOALIGNMENT eAlignment;
        OrvoRect<float> rect;
        OrvoRect<unsigned int> pixels;
    };

    PROJECTMODE m_eProjectionMode;
    float m_fFov;
    float m_fAspect;
    float m_fNearClip;
    float m_fFarClip;
    OrvoMat4A16 m_matProjection;
    OrvoMat4A16* m_pScreenMatrix;
    Scissor* m_pScissor;
    OrvoFrustum m_Frustum;
    bool m_bChanged;
    // The view that was current when this one became current: nested views hand it back.
    OrvoView* m_pPreviousView;

    static OrvoView* ms_pCurrent;
    static unsigned int m_nRenderTargetWidth;
    static unsigned int m_nRenderTargetHeight;
};

// A view placed by its own transform: its view matrix is the inverse of its local matrix, and
// it turns screen points into picking rays and plane hits. Its children are drawn in world
// space, not relative to the camera.
class ORVO_EXPORT OrvoCamera : public OrvoView {
    ORVO_DECLARE_DYNCREATE(OrvoCamera)

public:
    // Stored for the game; the engine does not read it.
    typedef int CAMERA_MODE;

    OrvoCamera();
    explicit OrvoCamera(const OrvoString& name);
    OrvoCamera(const OrvoCamera& other);
    OrvoCamera& operator=(const OrvoCamera& other);
    ~OrvoCamera() override;

    int Update(float time, bool originOnly, bool descend) override;
    void RenderBegin() override;
    const OrvoMat4A16& GetViewMatrix() const override { return m_matView; }

    void SetCameraMode(CAMERA_MODE mode) { m_eCameraMode = mode; }
    CAMERA_MODE GetCameraMode() const { return m_eCameraMode; }
    // When set (the default) the view matrix follows the node's transform at every update.
    void SetFollowNode(bool follow) { m_bFollowNode = follow; }
    bool IsFollowNode() const { return m_bFollowNode; }

    // The ray through a screen point ((0, 0) bottom-left, (0.5, 0.5) the centre) from the near
    // plane, in world space.
    bool CaptureRay(const OrvoVec2& point, OrvoVec3& start, OrvoVec3& direction) const;
    // Where that ray from the camera position meets the plane a x + b y + c z + d = 0; false
    // for a ray parallel to the plane or a plane behind the camera.
    bool CapturePlane(const OrvoVec2& point, const OrvoVec4& plane, OrvoVec3& hit) const;

protected:
    // The normalised ray direction in view space and the point on the near plane.
    void viewRay(const OrvoVec2& point, OrvoVec3& nearPoint, OrvoVec3& direction) const;

    CAMERA_MODE m_eCameraMode;
    OrvoMat4A16 m_matView;
    bool m_bFollowNode;
};
