/*
 * Shows a model by hanging a private duplicate of its tree below the node, and turns the animated
 * motion of one descendant into motion of the whole node. Each constructor tries install at once;
 * if the model is not loaded yet, Update asks for it again and retries. A link to an origin node
 * needs those children, so it waits as pending until they exist. After the children are updated,
 * the origin's motion moves up, the top of the matrix stack is rebuilt, and the result is kept in
 * m_matWorld for the position and angle getters.
 */
#include "Object/OrvoModelNode.h"

#include "Math/OrvoMat3.h"
#include "Math/OrvoStack.h"
#include "Mesh/OrvoModelManager.h"
#include "Object/OrvoView.h"

ORVO_IMPLEMENT_DYNAMIC(OrvoModelNode, OrvoNode)

namespace {

// An asynchronous read under this order key; repeated each update until the model is loaded.
const unsigned int kBackgroundLoad = 0xF0000;
// Used by ModelInstall, which installs straight after the load call and does not wait for a later
// update.
const unsigned int kLoadNow = 0xFFFFFFFFu;

// A node made before its model exists never shows it: the name is told as missing.
OrvoModelPtr ModelByName(const OrvoString& name) {
    OrvoModelManager* manager = OrvoModelManager::GetSingletonPtr();
    if (manager == nullptr) return OrvoModelPtr();
    OrvoModelPtr model(manager->Get(name, OrvoString()));
    if (model.IsNull()) manager->ReportMissing(name, "model");
    return model;
}

// Unlike the lookup by name, an unknown handle is not reported; the node just stays without a
// model.
OrvoModelPtr ModelByHandle(unsigned int handle) {
    OrvoModelManager* manager = OrvoModelManager::GetSingletonPtr();
    return manager != nullptr ? OrvoModelPtr(manager->Get(handle)) : OrvoModelPtr();
}

}  // namespace

OrvoModelNode::OrvoModelNode(const OrvoString& modelName)
    : m_pModel(ModelByName(modelName)),
      m_pOriginNode(nullptr),
      m_bLinkPending(false),
      m_bInstalled(false),
      m_matWorld(mat4_identity) {
    install();
}

OrvoModelNode::OrvoModelNode(unsigned int modelHandle)
    : m_pModel(ModelByHandle(modelHandle)),
      m_pOriginNode(nullptr),
      m_bLinkPending(false),
      m_bInstalled(false),
      m_matWorld(mat4_identity) {
    install();
}

OrvoModelNode::OrvoModelNode(const OrvoModelPtr& model)
    : m_pModel(model),
      m_pOriginNode(nullptr),
      m_bLinkPending(false),
      m_bInstalled(false),
      m_matWorld(mat4_identity) {
    install();
}

OrvoModelNode::OrvoModelNode(const OrvoModelNode& other)
    : OrvoNode(other),
      m_pModel(other.m_pModel),
      m_pOriginNode(nullptr),
      m_bLinkPending(false),
      m_bInstalled(other.m_bInstalled),
      m_matWorld(other.m_matWorld) {
    // The duplicate has to be a child before LinkOrigin runs, because the link is searched by name
    // among this node's own descendants. The origin pointer itself cannot be copied: it points
    // into the other node's tree.
    if (other.m_bInstalled) {
        if (OrvoHierarchy* duplicate = OrvoHierarchy::DuplicateHierarchies(other.GetChild(0u))) {
            AddChild(duplicate);
            if (duplicate->GetParent() != this) delete duplicate;
        }
        LinkOrigin(other.m_strOriginName, other.m_strOriginAxes);
    } else {
        m_strOriginName = other.m_strOriginName;
        m_strOriginAxes = other.m_strOriginAxes;
        m_bLinkPending = m_strOriginName.Length() > 0;
    }
}

// The old origin gets its flags cleared before the pointer is dropped; otherwise it would go on
// producing deltas that nobody moves up. The new link is resolved after the next update of the
// children.
OrvoModelNode& OrvoModelNode::operator=(const OrvoModelNode& other) {
    if (this == &other) return *this;
    OrvoNode::operator=(other);
    if (m_pModel.Get() != other.m_pModel.Get()) m_pModel = other.m_pModel;
    if (m_pOriginNode != nullptr) m_pOriginNode->SetAnimationOrigin(false, OrvoString("XYZ"));
    m_pOriginNode = nullptr;
    m_strOriginName = other.m_strOriginName;
    m_strOriginAxes = other.m_strOriginAxes;
    m_bLinkPending = true;
    m_matWorld = other.m_matWorld;
    return *this;
}

OrvoModelNode::~OrvoModelNode() {}

// Does its work once. A duplicate that AddChild did not take has no owner and is deleted here. A
// loaded model without a root still counts as installed, so the attempt is not repeated each
// update.
bool OrvoModelNode::install() {
    if (m_bInstalled) return true;
    if (m_pModel.IsNull() || !m_pModel->IsLoaded()) return false;
    if (OrvoNode* duplicate = m_pModel->GetDuplicatedRoot()) {
        AddChild(duplicate);
        if (duplicate->GetParent() != this) delete duplicate;
    }
    m_bInstalled = true;
    return true;
}

void OrvoModelNode::ModelInstall() {
    if (m_bInstalled || m_pModel.IsNull()) return;
    m_pModel->Load(kLoadNow);
    install();
}

bool OrvoModelNode::hasAxis(char axis) const {
    return m_strOriginAxes.Find(axis) >= 0;
}

// The old origin is released before the new one is set, since both may be the same node and the
// release clears its flags. A name that is not found leaves no origin and ends the pending state,
// so the search is not repeated.
void OrvoModelNode::resolveLink() {
    if (m_pOriginNode != nullptr) m_pOriginNode->SetAnimationOrigin(false, OrvoString("XYZ"));
    m_pOriginNode = nullptr;
    if (m_strOriginName.Length() > 0) {
        m_pOriginNode = OrvoNode::DynamicCast(GetSubHierarchy(m_strOriginName));
        if (m_pOriginNode != nullptr) m_pOriginNode->SetAnimationOrigin(true, m_strOriginAxes);
    }
    m_bLinkPending = false;
}

void OrvoModelNode::LinkOrigin(const OrvoString& name, const OrvoString& axes) {
    m_strOriginName = name;
    m_strOriginAxes = axes;
    if (!m_bInstalled) {
        m_bLinkPending = true;
        return;
    }
    resolveLink();
}

int OrvoModelNode::Update(float time, bool originOnly, bool descend) {
    if (!m_bInstalled && !m_pModel.IsNull()) {
        m_pModel->Load(kBackgroundLoad);
        install();
    }
    return OrvoNode::Update(time, originOnly, descend);
}

int OrvoModelNode::updateAfterChildren(float time, bool originOnly, int childResult) {
    const int result = OrvoNode::updateAfterChildren(time, originOnly, childResult);
    // Waits for the model's children, and comes before the motion step so that a link found now
    // takes part in this update.
    if (m_bLinkPending && m_bInstalled) resolveLink();
    OrvoMatrixStack* stack = static_cast<OrvoMatrixStack*>(OrvoStack<OrvoMat4A16>::GetCurrent());
    if (m_pOriginNode != nullptr) {
        // While a clip drives the linked origin, its matrix holds the change since the last update
        // on the chosen axes, not the place in the clip. With axes "X" and a clip going from x 4
        // to x 7, this node moves by 3 and the origin's x goes back to 0.
        OrvoMat4A16& origin = m_pOriginNode->GetMatrix();
        float x = origin[3].x, y = origin[3].y, z = origin[3].z;
        if (hasAxis('X')) {
            TranslateX(x);
            x = 0.0f;
        }
        if (hasAxis('Y')) {
            TranslateY(y);
            y = 0.0f;
        }
        if (hasAxis('Z')) {
            TranslateZ(z);
            z = 0.0f;
        }
        if (hasAxis('Q')) {
            const OrvoQuat q = origin.ToMat3().ToQuat();
            Rotate(q);
            // The inverse rotation (the conjugate) takes the rotation out of the origin; the
            // quaternion with all four components negated is the same rotation as q.
            origin.Rotate(OrvoQuat(-q.x, -q.y, -q.z, q.w));
        }
        // Axes that were not taken keep their value. The zeros on the others matter when no clip
        // rewrites the origin's matrix next time: the same motion would be added again.
        origin[3].x = x;
        origin[3].y = y;
        origin[3].z = z;
        // The top still includes this node's matrix from before the move. Pop goes back to the
        // parent's matrix, and Push and the product put the moved matrix in its place, keeping the
        // depth as it was.
        if (stack != nullptr) {
            stack->Pop();
            stack->Push();
            stack->MultMatrix(GetMatrix());
        }
    }
    if (stack != nullptr) m_matWorld = stack->GetTop();
    return result;
}

// Refreshes m_matWorld as well, so the getters below agree with a matrix asked for between
// updates.
OrvoMat4A16 OrvoModelNode::GetWorldMatrix() const {
    m_matWorld = OrvoNode::GetWorldMatrix();
    return m_matWorld;
}

OrvoVec3 OrvoModelNode::GetWorldPosition() const {
    return OrvoVec3(m_matWorld[3].x, m_matWorld[3].y, m_matWorld[3].z);
}

OrvoAngles OrvoModelNode::GetWorldAngles() const {
    return m_matWorld.ToMat3().ToAngles();
}

// Without a view the world position is returned as it is.
OrvoVec3 OrvoModelNode::GetViewPosition() const {
    const OrvoView* view = GetView();
    const OrvoVec4& row = m_matWorld[3];
    if (view == nullptr) return OrvoVec3(row.x, row.y, row.z);
    const OrvoVec4A16 p = view->GetViewMatrix() * row;
    return OrvoVec3(p.x, p.y, p.z);
}

// World times view, in the same order as in ProjectVector: the node's matrix first.
OrvoAngles OrvoModelNode::GetViewAngles() const {
    const OrvoView* view = GetView();
    const OrvoMat4A16 m = view != nullptr ? m_matWorld * view->GetViewMatrix() : m_matWorld;
    return m.ToMat3().ToAngles();
}
