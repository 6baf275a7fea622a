#include "Object/OrvoNode.h"

#include "Math/OrvoStack.h"
#include "Math/OrvoMath.h"
#include "Object/OrvoView.h"

ORVO_IMPLEMENT_DYNCREATE(OrvoNode, OrvoRenderable)

namespace {

// Stands in for the matrix of a node whose matrix block could not be allocated.
OrvoMat4A16 g_matUnallocated;

OrvoMatrixStack* CurrentMatrixStack() {
    return static_cast<OrvoMatrixStack*>(OrvoStack<OrvoMat4A16>::GetCurrent());
}

OrvoVec3 NormalizedFast(const OrvoVec3& v) {
    const float lengthSqr = v.x * v.x + v.y * v.y + v.z * v.z;
    if (!(lengthSqr > 0.0f)) return OrvoVec3(0.0f, 0.0f, 0.0f);
    const float f = OrvoMath::InvSqrt(lengthSqr);
    return OrvoVec3(v.x * f, v.y * f, v.z * f);
}

OrvoVec3 Cross(const OrvoVec3& a, const OrvoVec3& b) {
    return OrvoVec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

}  // namespace

OrvoNode::OrvoNode() : m_pMatrix(nullptr), m_nOriginFlags(0) {}

OrvoNode::OrvoNode(const OrvoString& name) : OrvoRenderable(name), m_pMatrix(nullptr), m_nOriginFlags(0) {}

OrvoNode::OrvoNode(const OrvoNode& other)
    : OrvoRenderable(other),
      m_pMatrix(other.m_pMatrix != nullptr ? new OrvoMat4A16(*other.m_pMatrix) : nullptr),
      m_nOriginFlags(other.m_nOriginFlags) {}

OrvoNode& OrvoNode::operator=(const OrvoNode& other) {
    if (this == &other) return *this;
    OrvoRenderable::operator=(other);
    if (other.m_pMatrix != nullptr)
        SetMatrix(*other.m_pMatrix);
    else
        ReleaseMatrix();
    m_nOriginFlags = other.m_nOriginFlags;
    return *this;
}

OrvoNode::~OrvoNode() {
    delete m_pMatrix;
}

OrvoMat4A16& OrvoNode::matrix() {
    if (m_pMatrix == nullptr) {
        m_pMatrix = new OrvoMat4A16(mat4_identity);
        if (m_pMatrix == nullptr) {
            g_matUnallocated = mat4_identity;
            return g_matUnallocated;
        }
    }
    return *m_pMatrix;
}

void OrvoNode::updateNode() {
    if (m_pMatrix == nullptr) return;
    if (OrvoMatrixStack* stack = CurrentMatrixStack()) stack->MultMatrix(*m_pMatrix);
}

int OrvoNode::Update(float time, bool originOnly, bool descend) {
    updateNode();
    return OrvoHierarchy::Update(time, originOnly, descend);
}

void OrvoNode::RenderBegin() {
    OrvoRenderable::RenderBegin();
    if (m_pMatrix == nullptr) return;
    if (OrvoMatrixStack* stack = CurrentMatrixStack()) stack->MultMatrix(*m_pMatrix);
}

float OrvoNode::GetWidth() const {
    return 0.0f;
}

float OrvoNode::GetHeight() const {
    return 0.0f;
}

float OrvoNode::GetDepth() const {
    return 0.0f;
}

OrvoMat4A16 OrvoNode::GetWorldMatrix() const {
    const OrvoHierarchy* above = m_pParent;
    while (above != nullptr && !above->IsKindOf(ORVO_RUNTIME_CLASS(OrvoNode))) above = above->GetParent();
    if (above == nullptr) return m_pMatrix != nullptr ? *m_pMatrix : mat4_identity;
    const OrvoMat4A16 parentWorld = static_cast<const OrvoNode*>(above)->GetWorldMatrix();
    if (m_pMatrix == nullptr) return parentWorld;
    return *m_pMatrix * parentWorld;
}

OrvoMat4A16& OrvoNode::GetMatrix() {
    return matrix();
}

void OrvoNode::GetMatrix(OrvoMat4& out) const {
    out = m_pMatrix != nullptr ? static_cast<const OrvoMat4&>(*m_pMatrix) : mat4_identity;
}

void OrvoNode::GetMatrix(OrvoMat4A16& out) const {
    out = m_pMatrix != nullptr ? *m_pMatrix : mat4_identity;
}

void OrvoNode::SetMatrix(const OrvoMat4& m) {
    matrix() = m;
}

void OrvoNode::SetMatrix(const OrvoMat4A16& m) {
    matrix() = m;
}

void OrvoNode::ReleaseMatrix() {
    delete m_pMatrix;
    m_pMatrix = nullptr;
}

OrvoVec3 OrvoNode::GetPosition() const {
    if (m_pMatrix == nullptr) return OrvoVec3(0.0f, 0.0f, 0.0f);
    const OrvoVec4& t = (*m_pMatrix)[3];
    return OrvoVec3(t.x, t.y, t.z);
}

OrvoAngles OrvoNode::GetAngles() const {
    const OrvoMat4& m = m_pMatrix != nullptr ? static_cast<const OrvoMat4&>(*m_pMatrix) : mat4_identity;
    return m.ToMat3().ToAngles();
}

OrvoMat4A16 OrvoNode::GetOffsetMatrix(const OrvoNode& other) const {
    return other.GetWorldMatrix() * GetWorldMatrix().Inverse();
}

OrvoVec3A16 OrvoNode::ProjectVector(const OrvoVec3& point) const {
    const OrvoVec4A16 p = ProjectVector(OrvoVec4(point.x, point.y, point.z, 1.0f));
    return OrvoVec3A16(p.x, p.y, p.z);
}

OrvoVec4A16 OrvoNode::ProjectVector(const OrvoVec4& point) const {
    const OrvoView* view = GetView();
    if (view == nullptr) return OrvoVec4A16(0.0f, 0.0f, 0.0f, 0.0f);
    const OrvoMat4A16 full = GetWorldMatrix() * view->GetViewMatrix() * view->GetProjectionMatrix();
    const OrvoVec4A16 p = full * point;
    const float f = 1.0f / p.w;
    return OrvoVec4A16(p.x * f, p.y * f, p.z * f, p.w);
}

void OrvoNode::Identity() {
    matrix() = mat4_identity;
}

void OrvoNode::MultMatrix(const OrvoMat4& m) {
    OrvoMat4A16& l = matrix();
    l = m * l;
}

void OrvoNode::MultMatrix(const OrvoMat4A16& m) {
    OrvoMat4A16& l = matrix();
    l = m * l;
}

void OrvoNode::WMultMatrix(const OrvoMat4& m) {
    matrix() *= m;
}

void OrvoNode::WMultMatrix(const OrvoMat4A16& m) {
    matrix() *= m;
}

void OrvoNode::RotateX(float angle) {
    matrix().RotateX(angle);
}

void OrvoNode::RotateY(float angle) {
    matrix().RotateY(angle);
}

void OrvoNode::RotateZ(float angle) {
    matrix().RotateZ(angle);
}

void OrvoNode::RotateXYZ(float x, float y, float z) {
    matrix().RotateXYZ(x, y, z);
}

void OrvoNode::Rotate(const OrvoAngles& angles) {
    matrix().Rotate(angles);
}

void OrvoNode::Rotate(const OrvoRotation& rotation) {
    matrix().Rotate(rotation);
}

void OrvoNode::Rotate(const OrvoQuat& rotation) {
    matrix().Rotate(rotation);
}

void OrvoNode::WRotateX(float angle) {
    matrix().WRotateX(angle);
}

void OrvoNode::WRotateY(float angle) {
    matrix().WRotateY(angle);
}

void OrvoNode::WRotateZ(float angle) {
    matrix().WRotateZ(angle);
}

void OrvoNode::WRotateXYZ(float x, float y, float z) {
    matrix().WRotateXYZ(x, y, z);
}

void OrvoNode::WRotate(const OrvoAngles& angles) {
    matrix().WRotate(angles);
}

void OrvoNode::WRotate(const OrvoRotation& rotation) {
    matrix().WRotate(rotation);
}

void OrvoNode::WRotate(const OrvoQuat& rotation) {
    matrix().WRotate(rotation);
}

void OrvoNode::TranslateX(float d) {
    matrix().TranslateX(d);
}

void OrvoNode::TranslateY(float d) {
    matrix().TranslateY(d);
}

void OrvoNode::TranslateZ(float d) {
    matrix().TranslateZ(d);
}

void OrvoNode::Translate(float x, float y, float z) {
    matrix().Translate(x, y, z);
}

void OrvoNode::Translate(const OrvoVec3& offset) {
    matrix().Translate(offset);
}

void OrvoNode::WTranslateX(float d) {
    matrix().WTranslateX(d);
}

void OrvoNode::WTranslateY(float d) {
    matrix().WTranslateY(d);
}

void OrvoNode::WTranslateZ(float d) {
    matrix().WTranslateZ(d);
}

void OrvoNode::WTranslate(float x, float y, float z) {
    matrix().WTranslate(x, y, z);
}

void OrvoNode::WTranslate(const OrvoVec3& offset) {
    matrix().WTranslate(offset);
}

void OrvoNode::ScaleX(float s) {
    matrix().ScaleX(s);
}

void OrvoNode::ScaleY(float s) {
    matrix().ScaleY(s);
}

void OrvoNode::ScaleZ(float s) {
    matrix().ScaleZ(s);
}

void OrvoNode::Scale(float x, float y, float z) {
    matrix().Scale(x, y, z);
}

void OrvoNode::WScaleX(float s) {
    matrix().WScaleX(s);
}

void OrvoNode::WScaleY(float s) {
    matrix().WScaleY(s);
}

void OrvoNode::WScaleZ(float s) {
    matrix().WScaleZ(s);
}

void OrvoNode::WScale(float x, float y, float z) {
    OrvoMat4A16& l = matrix();
    for (int row = 0; row < 3; ++row) {
        l[row].x *= x;
        l[row].y *= y;
        l[row].z *= z;
    }
}

void OrvoNode::LookAt(const OrvoVec3& eye, const OrvoVec3& target, const OrvoVec3& up) {
    const OrvoVec3 d(target.x - eye.x, target.y - eye.y, target.z - eye.z);
    const OrvoVec3 right = Cross(up, d);
    const OrvoVec3 upper = Cross(d, right);
    const OrvoVec3 r = NormalizedFast(right), u = NormalizedFast(upper), f = NormalizedFast(d);
    OrvoMat4A16& l = matrix();
    l[0] = OrvoVec4(r.x, r.y, r.z, 0.0f);
    l[1] = OrvoVec4(u.x, u.y, u.z, 0.0f);
    l[2] = OrvoVec4(f.x, f.y, f.z, 0.0f);
    l[3] = OrvoVec4(eye.x, eye.y, eye.z, 1.0f);
}

void OrvoNode::SetAnimationOrigin(bool enable, const OrvoString& axes) {
    m_nOriginFlags = 0;
    if (!enable) return;
    for (int i = 0; i < axes.Length(); ++i) {
        switch (axes[i]) {
            case 'X':
                m_nOriginFlags |= ORIGIN_X;
                break;
            case 'Y':
                m_nOriginFlags |= ORIGIN_Y;
                break;
            case 'Z':
                m_nOriginFlags |= ORIGIN_Z;
                break;
            case 'Q':
                m_nOriginFlags |= ORIGIN_Q;
                break;
            default:
                break;
        }
    }
}

void OrvoNode::CopyNodeTo(OrvoNode& target) const {
    if (&target == this) return;
    if (m_pMatrix != nullptr)
        target.SetMatrix(*m_pMatrix);
    else
        target.ReleaseMatrix();
}
