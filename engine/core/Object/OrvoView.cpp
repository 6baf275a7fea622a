/*
 * Keeps each view's projection and culling volume in step with its lens settings and records which
 * view is active while it updates or renders. The setters only mark the view changed, and the next
 * update rebuilds both results through the render system. The update and render passes each save
 * the active view on entry and put it back on exit, so both halves of a pass must run. The camera
 * adds a view matrix taken from its node's placement and turns screen points into world rays and
 * plane hits.
 */
#include "Object/OrvoView.h"

#include <cmath>

#include "Math/OrvoMath.h"
#include "Math/OrvoStack.h"
#include "Render/OrvoRenderSystem.h"

ORVO_IMPLEMENT_DYNCREATE(OrvoView, OrvoNode)
ORVO_IMPLEMENT_DYNCREATE(OrvoCamera, OrvoView)

OrvoView* OrvoView::ms_pCurrent = nullptr;
// Shared by all views: these hold the size of the target seen by the last view to begin rendering,
// and stay at 0 until then.
unsigned int OrvoView::m_nRenderTargetWidth = 0;
unsigned int OrvoView::m_nRenderTargetHeight = 0;

namespace {

OrvoRenderSystem* CurrentRenderSystem() {
    return OrvoRenderSystem::GetCurrent();
}

// The comparison is exact, so setting the value already held costs no rebuild. The flag is only
// ever raised here; computeProjection lowers it.
template <class T>
void SetChanged(T& stored, T value, bool& changed) {
    if (stored == value) return;
    stored = value;
    changed = true;
}

}  // namespace

// ---- OrvoView

OrvoView::OrvoView()
    : m_eProjectionMode(PM_0),
      m_fFov(60.0f),
      m_fAspect(1.0f),
      m_fNearClip(0.1f),
      m_fFarClip(10000.0f),
      m_matProjection(mat4_identity),
      m_pScreenMatrix(nullptr),
      m_pScissor(nullptr),
      m_bChanged(true),
      m_pPreviousView(nullptr) {}

// The view starts out changed, so its first update builds the projection and the identity matrix
// is only a placeholder until then.
OrvoView::OrvoView(const OrvoString& name)
    : OrvoNode(name),
      m_eProjectionMode(PM_0),
      m_fFov(60.0f),
      m_fAspect(1.0f),
      m_fNearClip(0.1f),
      m_fFarClip(10000.0f),
      m_matProjection(mat4_identity),
      m_pScreenMatrix(nullptr),
      m_pScissor(nullptr),
      m_bChanged(true),
      m_pPreviousView(nullptr) {}

// The screen matrix and scissor are cloned because each view deletes its own. The previous-view
// link belongs to a pass in progress, so a copy starts without one.
OrvoView::OrvoView(const OrvoView& other)
    : OrvoNode(other),
      m_eProjectionMode(other.m_eProjectionMode),
      m_fFov(other.m_fFov),
      m_fAspect(other.m_fAspect),
      m_fNearClip(other.m_fNearClip),
      m_fFarClip(other.m_fFarClip),
      m_matProjection(other.m_matProjection),
      m_pScreenMatrix(other.m_pScreenMatrix != nullptr ? new OrvoMat4A16(*other.m_pScreenMatrix) : nullptr),
      m_pScissor(other.m_pScissor != nullptr ? new Scissor(*other.m_pScissor) : nullptr),
      m_Frustum(other.m_Frustum),
      m_bChanged(other.m_bChanged),
      m_pPreviousView(nullptr) {}

OrvoView& OrvoView::operator=(const OrvoView& other) {
    // Without this test, self-assignment would delete the screen matrix and scissor and then read
    // them. The previous-view link is left alone below, since this view may be active right now.
    if (this == &other) return *this;
    OrvoNode::operator=(other);
    m_eProjectionMode = other.m_eProjectionMode;
    m_fFov = other.m_fFov;
    m_fAspect = other.m_fAspect;
    m_fNearClip = other.m_fNearClip;
    m_fFarClip = other.m_fFarClip;
    m_matProjection = other.m_matProjection;
    delete m_pScreenMatrix;
    m_pScreenMatrix = other.m_pScreenMatrix != nullptr ? new OrvoMat4A16(*other.m_pScreenMatrix) : nullptr;
    delete m_pScissor;
    m_pScissor = other.m_pScissor != nullptr ? new Scissor(*other.m_pScissor) : nullptr;
    m_Frustum = other.m_Frustum;
    m_bChanged = other.m_bChanged;
    return *this;
}

OrvoView::~OrvoView() {
    // A view destroyed while active hands its place back, so the static pointer does not dangle.
    if (ms_pCurrent == this) ms_pCurrent = m_pPreviousView;
    delete m_pScissor;
    delete m_pScreenMatrix;
}

void OrvoView::SetProjectionMode(PROJECTMODE mode) {
    SetChanged(m_eProjectionMode, mode, m_bChanged);
}

void OrvoView::SetFov(float degrees) {
    SetChanged(m_fFov, degrees, m_bChanged);
}

void OrvoView::SetAspect(float aspect) {
    SetChanged(m_fAspect, aspect, m_bChanged);
}

void OrvoView::SetNearClip(float distance) {
    SetChanged(m_fNearClip, distance, m_bChanged);
}

void OrvoView::SetFarClip(float distance) {
    SetChanged(m_fFarClip, distance, m_bChanged);
}

// Rebuilds the projection from the lens settings, then the culling volume. Returning early leaves
// the changed flag raised, so each later update tries again until a render system exists.
void OrvoView::computeProjection() {
    OrvoRenderSystem* system = CurrentRenderSystem();
    // Without a render system the projection waits for the first update that has one.
    if (system == nullptr) return;
    switch (m_eProjectionMode) {
        case PM_1:
            system->MakeProjectionMatrix1(m_matProjection, m_fFov, m_fAspect, m_fNearClip, m_fFarClip);
            break;
        case PM_2:
            system->MakeProjectionMatrix2(m_matProjection, m_fFov, m_fAspect, m_fNearClip, m_fFarClip);
            break;
        case PM_3:
            system->MakeProjectionMatrix3(m_matProjection, m_fFov, m_fAspect, m_fNearClip, m_fFarClip);
            break;
        default:
            system->MakeProjectionMatrix0(m_matProjection, m_fFov, m_fAspect, m_fNearClip, m_fFarClip);
            break;
    }
    // The projection was built afresh above, so the screen rectangle is applied exactly once and
    // does not pile up over rebuilds. Multiplying on the right makes it act on the projected
    // result.
    if (m_pScreenMatrix != nullptr) m_matProjection = m_matProjection * *m_pScreenMatrix;
    // Whether the field of view spans the width or the height is the projection builder's
    // choice; the culling volume covers both readings, so nothing on screen is culled.
    const float h = m_fFarClip * std::tan(m_fFov * OrvoMath::M_DEG2RAD * 0.5f);
    // An aspect of zero or less counts as 1, which also keeps the division below valid. With a
    // half extent h at the far plane, an aspect of 2 gives 2h by h and an aspect of 0.5 gives h by
    // 2h.
    const float aspect = m_fAspect > 0.0f ? m_fAspect : 1.0f;
    const float left = aspect > 1.0f ? h * aspect : h;
    const float up = aspect < 1.0f ? h / aspect : h;
    m_Frustum.SetSize(m_fNearClip, m_fFarClip, left, up);
    m_bChanged = false;
}

int OrvoView::Update(float time, bool originOnly, bool descend) {
    // The projection is brought up to date before this view becomes the active one, so whatever
    // reads the active view during the update finds current values.
    if (m_bChanged) computeProjection();
    m_pPreviousView = ms_pCurrent;
    ms_pCurrent = this;
    // A view is placed by its own matrices: the node's animation step is not its own.
    return OrvoRenderable::Update(time, originOnly, descend);
}

// The closing half of Update: the earlier view becomes active again before the base class
// finishes. The same link also serves RenderBegin and RenderEnd, so the two passes of one view
// must not overlap.
int OrvoView::updateAfterChildren(float time, bool originOnly, int result) {
    ms_pCurrent = m_pPreviousView;
    m_pPreviousView = nullptr;
    return OrvoRenderable::updateAfterChildren(time, originOnly, result);
}

void OrvoView::RenderBegin() {
    OrvoRenderable::RenderBegin();
    m_pPreviousView = ms_pCurrent;
    ms_pCurrent = this;
    OrvoRenderSystem* system = CurrentRenderSystem();
    const OrvoRenderTarget* target = system != nullptr ? system->GetCurrentRenderTarget() : nullptr;
    // With no render system or target the size becomes 0, and the scissor anchor below then falls
    // at the origin.
    m_nRenderTargetWidth = target != nullptr ? target->GetWidth() : 0;
    m_nRenderTargetHeight = target != nullptr ? target->GetHeight() : 0;
    if (m_pScissor == nullptr) return;
    // The alignment encodes an anchor on a three by three grid: the quotient by 3 picks left,
    // centre or right, and the remainder picks the row. On an 800 by 600 target, alignment 4 gives
    // the anchor (400, 300).
    const unsigned int a = static_cast<unsigned int>(m_pScissor->eAlignment);
    const float x0 = static_cast<float>(a / 3) * 0.5f * static_cast<float>(m_nRenderTargetWidth);
    const float y0 = static_cast<float>(a % 3) * 0.5f * static_cast<float>(m_nRenderTargetHeight);
    const OrvoRect<float>& r = m_pScissor->rect;
    m_pScissor->pixels.left = static_cast<unsigned int>(static_cast<int>(x0 + r.left));
    m_pScissor->pixels.right = static_cast<unsigned int>(static_cast<int>(x0 + r.right));
    // The rectangle's y runs upwards while pixel rows run downwards, hence the subtraction: a top
    // of 50 at anchor row 300 becomes row 250. Casting through int drops the fraction and avoids
    // converting a negative float straight to unsigned, which C++ leaves undefined.
    m_pScissor->pixels.top = static_cast<unsigned int>(static_cast<int>(y0 - r.top));
    m_pScissor->pixels.bottom = static_cast<unsigned int>(static_cast<int>(y0 - r.bottom));
}

void OrvoView::RenderEnd() {
    ms_pCurrent = m_pPreviousView;
    m_pPreviousView = nullptr;
    OrvoRenderable::RenderEnd();
}

float OrvoView::GetWidth() const {
    return static_cast<float>(m_nRenderTargetWidth);
}

float OrvoView::GetHeight() const {
    return static_cast<float>(m_nRenderTargetHeight);
}

// A plain view has no placement of its own, so it reports identity whatever its node's matrix
// says.
OrvoMat4A16 OrvoView::GetWorldMatrix() const {
    return mat4_identity;
}

const OrvoMat4A16& OrvoView::GetViewMatrix() const {
    return mat4_identity;
}

// Selects the part of the screen, in fractions from the top left corner, that is stretched over
// the whole output. Null removes it. Either change takes effect when the next update rebuilds the
// projection.
void OrvoView::SetScreenRect(const OrvoRect<float>* rect) {
    if (rect == nullptr) {
        if (m_pScreenMatrix == nullptr) return;
        delete m_pScreenMatrix;
        m_pScreenMatrix = nullptr;
        m_bChanged = true;
        return;
    }
    if (m_pScreenMatrix == nullptr) {
        m_pScreenMatrix = new OrvoMat4A16(mat4_identity);
        if (m_pScreenMatrix == nullptr) return;
    }
    const float a = rect->left, b = rect->top, c = rect->right, d = rect->bottom;
    OrvoMat4A16& m = *m_pScreenMatrix;
    m = mat4_identity;
    // The rectangle's width and height must not be zero, as both are divisors. For left 0.5 and
    // right 1 the scale is 2 and the offset -1, so projected x from 0 to 1 spreads over -1 to 1.
    // The full rectangle 0, 0, 1, 1 gives identity.
    m[0].x = 1.0f / (c - a);
    m[1].y = 1.0f / (d - b);
    m[3].x = -(2.0f * a - 1.0f) / (c - a) - 1.0f;
    m[3].y = 1.0f - (1.0f - 2.0f * b) / (d - b);
    m_bChanged = true;
}

void OrvoView::SetScissorRect(const OrvoRect<float>* rect, ORVOALIGNMENT alignment) {
    if (rect == nullptr) {
        if (m_pScissor == nullptr) return;
        delete m_pScissor;
        m_pScissor = nullptr;
        m_bChanged = true;
        return;
    }
    if (m_pScissor == nullptr) {
        m_pScissor = new Scissor();
        if (m_pScissor == nullptr) return;
    }
    m_pScissor->eAlignment = alignment;
    m_pScissor->rect = *rect;
    // These pixels are provisional, measured from an anchor at the origin. RenderBegin replaces
    // them once the target's size is known.
    m_pScissor->pixels.left = static_cast<unsigned int>(static_cast<int>(rect->left));
    m_pScissor->pixels.right = static_cast<unsigned int>(static_cast<int>(rect->right));
    m_pScissor->pixels.top = static_cast<unsigned int>(static_cast<int>(-rect->top));
    m_pScissor->pixels.bottom = static_cast<unsigned int>(static_cast<int>(-rect->bottom));
}

// Null means no scissor is set. The pointer refers to storage the view owns, so it is dead after
// the scissor is removed or the view destroyed.
const OrvoRect<unsigned int>* OrvoView::GetScissorRect() const {
    return m_pScissor != nullptr ? &m_pScissor->pixels : nullptr;
}

// ---- OrvoCamera

OrvoCamera::OrvoCamera() : m_eCameraMode(0), m_matView(mat4_identity), m_bFollowNode(true) {}

OrvoCamera::OrvoCamera(const OrvoString& name)
    : OrvoView(name), m_eCameraMode(0), m_matView(mat4_identity), m_bFollowNode(true) {}

OrvoCamera::OrvoCamera(const OrvoCamera& other)
    : OrvoView(other),
      m_eCameraMode(other.m_eCameraMode),
      m_matView(other.m_matView),
      m_bFollowNode(other.m_bFollowNode) {}

OrvoCamera& OrvoCamera::operator=(const OrvoCamera& other) {
    if (this == &other) return *this;
    OrvoView::operator=(other);
    m_eCameraMode = other.m_eCameraMode;
    m_matView = other.m_matView;
    m_bFollowNode = other.m_bFollowNode;
    return *this;
}

OrvoCamera::~OrvoCamera() {}

int OrvoCamera::Update(float time, bool originOnly, bool descend) {
    // While following, the view matrix is overwritten from the node on every update; otherwise it
    // and the frustum's placement stay as they were. The frustum takes the node's matrix directly,
    // not its inverse, because it sits in the space the camera is placed in.
    if (m_bFollowNode) {
        const OrvoMat4A16& local = GetMatrix();
        m_matView = local.Inverse();
        m_Frustum.SetOrigin(OrvoVec3(local[3].x, local[3].y, local[3].z));
        m_Frustum.SetAxis(local.ToMat3());
    }
    return OrvoView::Update(time, originOnly, descend);
}

void OrvoCamera::RenderBegin() {
    OrvoView::RenderBegin();
    // Overwrites the top entry instead of pushing one, so drawing under the camera starts from
    // identity and not from the camera's own placement.
    if (OrvoStack<OrvoMat4A16>* stack = OrvoStack<OrvoMat4A16>::GetCurrent()) stack->SetTop(mat4_identity);
}

void OrvoCamera::viewRay(const OrvoVec2& point, OrvoVec3& nearPoint, OrvoVec3& direction) const {
    // The ray runs through what the projection shows at the point: a perspective projection the
    // render system built gives the half extents of the near plane itself, since whether its
    // field of view spans the width or the height is the builder's choice. Before there is one,
    // the field of view is taken across the width.
    const OrvoMat4A16& p = m_matProjection;
    // The identity matrix held before the first build fails this test, since its third row has w
    // of 0, and the field of view is used instead.
    const bool perspective = p[0].x > 0.0f && p[1].y > 0.0f && p[2].w == 1.0f && p[3].w == 0.0f;
    const float h = std::tan(m_fFov * OrvoMath::M_DEG2RAD * 0.5f) * m_fNearClip;
    const float halfWidth = perspective ? m_fNearClip / p[0].x : h;
    const float halfHeight = perspective ? m_fNearClip / p[1].y : h / m_fAspect;
    // Points run from 0 to 1 with y upwards: (0.5, 0.5) gives (0, 0, near) and the direction (0,
    // 0, 1), while x of 1 reaches the full half width.
    nearPoint =
        OrvoVec3((2.0f * point.x - 1.0f) * halfWidth, (2.0f * point.y - 1.0f) * halfHeight, m_fNearClip);
    const float lengthSqr = nearPoint.x * nearPoint.x + nearPoint.y * nearPoint.y + nearPoint.z * nearPoint.z;
    // A zero-length vector yields a zero direction instead of a division by zero.
    const float f = lengthSqr > 0.0f ? OrvoMath::InvSqrt(lengthSqr) : 0.0f;
    direction = OrvoVec3(nearPoint.x * f, nearPoint.y * f, nearPoint.z * f);
}

bool OrvoCamera::CaptureRay(const OrvoVec2& point, OrvoVec3& start, OrvoVec3& direction) const {
    OrvoVec3 nearPoint, dir;
    viewRay(point, nearPoint, dir);
    const OrvoMat4A16 inverse = m_matView.Inverse();
    // The start point needs the whole inverse, translation included. The direction below is
    // combined from the rotation axes alone, because moving the camera must not alter it.
    const OrvoVec3A16 s = inverse * nearPoint;
    start = OrvoVec3(s.x, s.y, s.z);
    const OrvoMat3 axes = inverse.ToMat3();
    direction = OrvoVec3(dir.x * axes[0].x + dir.y * axes[1].x + dir.z * axes[2].x,
                         dir.x * axes[0].y + dir.y * axes[1].y + dir.z * axes[2].y,
                         dir.x * axes[0].z + dir.y * axes[1].z + dir.z * axes[2].z);
    return true;
}

// The plane is a normal in x, y, z and an offset in w, with points on it satisfying n·p + w = 0.
// When this returns false, hit is left untouched.
bool OrvoCamera::CapturePlane(const OrvoVec2& point, const OrvoVec4& plane, OrvoVec3& hit) const {
    OrvoVec3 start, direction;
    CaptureRay(point, start, direction);
    const OrvoMat4A16 inverse = m_matView.Inverse();
    const OrvoVec3 origin(inverse[3].x, inverse[3].y, inverse[3].z);
    const float nd = plane.x * direction.x + plane.y * direction.y + plane.z * direction.z;
    // A ray parallel to the plane has no single crossing, and t could not be computed.
    if (nd == 0.0f) return false;
    // Distance is measured from the eye, which lies on the same line as the near point. From (0,
    // 10, 0) looking along (0, -1, 0) at the plane (0, 1, 0, 0), nd is -1 and t is 10, so the hit
    // is the origin. A negative t lies behind the eye.
    const float t = -(plane.x * origin.x + plane.y * origin.y + plane.z * origin.z + plane.w) / nd;
    if (t < 0.0f) return false;
    hit = OrvoVec3(origin.x + t * direction.x, origin.y + t * direction.y, origin.z + t * direction.z);
    return true;
}
