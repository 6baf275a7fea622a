/*
 * Gives a tree node its local matrix, its animation and its place in the world. A null matrix
 * pointer stands for the identity, and the block is made on first write access. Update puts the
 * node's own controllers in force for itself and its descendants through one static pointer,
 * blends the keys for its name into the matrix, multiplies that onto the matrix stack and visits
 * the children; updateAfterChildren then advances the controllers and puts the former list back.
 * The two must therefore stay paired, and two updates must not overlap on different threads. World
 * matrices asked for outside an update are composed from the ancestors instead.
 */
#include "Object/OrvoNode.h"

#include "Animation/OrvoAnimation.h"
#include "Animation/OrvoAnimationSource.h"
#include "Common/OrvoStdContainers.h"
#include "Math/OrvoGeomInline.h"
#include "Math/OrvoMath.h"
#include "Math/OrvoStack.h"
#include "Object/OrvoView.h"

ORVO_IMPLEMENT_DYNCREATE(OrvoNode, OrvoRenderable)

const OrvoNode::AnimationMap* OrvoNode::ms_pCurrentAnimationList = nullptr;

namespace {

// Stands in for the matrix of a node whose matrix block could not be allocated.
OrvoMat4A16 g_matUnallocated;

// The downcast is unchecked: whatever is made the current matrix stack has to be an
// OrvoMatrixStack.
OrvoMatrixStack* CurrentMatrixStack() {
    return static_cast<OrvoMatrixStack*>(OrvoStack<OrvoMat4A16>::GetCurrent());
}

// The negated test sends a zero length and a NaN to the zero vector, so InvSqrt gets positive
// input only.
OrvoVec3 NormalizedFast(const OrvoVec3& v) {
    const float lengthSqr = v.x * v.x + v.y * v.y + v.z * v.z;
    if (!(lengthSqr > 0.0f)) return OrvoVec3(0.0f, 0.0f, 0.0f);
    const float f = OrvoMath::InvSqrt(lengthSqr);
    return OrvoVec3(v.x * f, v.y * f, v.z * f);
}

using OrvoGeom::Cross;

}  // namespace

OrvoNode::OrvoNode()
    : m_pMatrix(nullptr), m_nOriginFlags(0), m_pSavedAnimationList(nullptr), m_bOwnAnimationList(false) {}

OrvoNode::OrvoNode(const OrvoString& name)
    : OrvoRenderable(name),
      m_pMatrix(nullptr),
      m_nOriginFlags(0),
      m_pSavedAnimationList(nullptr),
      m_bOwnAnimationList(false) {}

// Controllers and previous keys are not copied, so the copy starts without animation of its own;
// CopyNodeTo is the method that takes them along. The matrix is a separate block, since each node
// deletes its own.
OrvoNode::OrvoNode(const OrvoNode& other)
    : OrvoRenderable(other),
      m_pMatrix(other.m_pMatrix != nullptr ? new OrvoMat4A16(*other.m_pMatrix) : nullptr),
      m_nOriginFlags(other.m_nOriginFlags),
      m_pSavedAnimationList(nullptr),
      m_bOwnAnimationList(false) {}

// Keeps the controllers this node already has. A source without a matrix releases this one, so
// that null goes on meaning identity.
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
    RemoveAllAnimations();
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

// A node with active controllers replaces the list inherited from above and does not merge with
// it; a node without any is driven by the nearest list above. With originOnly set, just the nodes
// that have origin flags are animated. The matrix goes onto the stack after the animation has
// written it and before the children build on it.
int OrvoNode::Update(float time, bool originOnly, bool descend) {
    const bool own = !m_mapAnimations.empty();
    const AnimationMap* inForce = own ? &m_mapAnimations : ms_pCurrentAnimationList;
    // Remembered because the map may change while the children are updated. The list must be
    // restored exactly when it was replaced, even if the map is empty by then.
    m_bOwnAnimationList = own;
    if (own) {
        m_pSavedAnimationList = ms_pCurrentAnimationList;
        ms_pCurrentAnimationList = &m_mapAnimations;
    }
    if (inForce != nullptr && (m_nOriginFlags != 0 || !originOnly)) updateAnimation(*inForce);
    updateNode();
    return OrvoRenderable::Update(time, originOnly, descend);
}

int OrvoNode::updateAfterChildren(float time, bool originOnly, int result) {
    const bool own = m_bOwnAnimationList;
    m_bOwnAnimationList = false;
    advanceAnimations(time, own);
    return OrvoRenderable::updateAfterChildren(time, originOnly, result);
}

// Runs after the children, so the whole subtree was sampled at one controller time before that
// time moves on. A controller whose Update returns false is finished and is deleted, which makes
// pointers handed out for it invalid.
void OrvoNode::advanceAnimations(float time, bool own) {
    if (own) {
        for (AnimationMap::iterator it = m_mapAnimations.begin(); it != m_mapAnimations.end();) {
            if (it->second->Update(time)) {
                ++it;
                continue;
            }
            delete it->second;
            it = m_mapAnimations.erase(it);
        }
        ms_pCurrentAnimationList = m_pSavedAnimationList;
        m_pSavedAnimationList = nullptr;
    }
    // Controllers made by name wait here until their clip exists. They are handled after the
    // active ones, so a controller that moves over is not advanced twice in this step; it first
    // drives nodes in the next Update.
    for (PendingList::iterator it = m_listPendingAnimations.begin(); it != m_listPendingAnimations.end();) {
        OrvoAnimationController* controller = *it;
        if (!controller->Update(time)) {
            delete controller;
            it = m_listPendingAnimations.erase(it);
            continue;
        }
        const OrvoAnimation* animation = controller->GetAnimationPtr();
        if (animation == nullptr) {
            ++it;
            continue;
        }
        // A clip has one controller in the map. If one for the same handle was added meanwhile,
        // the arriving one replaces it; for a new handle the slot starts as null and the delete
        // does nothing.
        OrvoAnimationController*& slot = m_mapAnimations[animation->GetHandle()];
        delete slot;
        slot = controller;
        it = m_listPendingAnimations.erase(it);
    }
}

// Turns a sampled key into the change since the last update on the flagged axes, so that the
// motion can be added to another node. The key is stored for the next call first; the lookup uses
// the separate map of the last update, so the two do not mix. A clip without an earlier key gives
// no motion, which avoids a jump when it starts.
OrvoNodeKey OrvoNode::originDelta(const OrvoAnimationTrack& track, const OrvoAnimationController& controller,
                                  const OrvoNodeKey& key, const PreviousKeyMap& previous) {
    const unsigned int handle = track.GetParent() != nullptr ? track.GetParent()->GetHandle() : 0u;
    const float time = controller.GetTime();
    PreviousKey& stored = m_mapPreviousKeys[handle];
    stored.time = time;
    stored.translate = key.GetTranslate();
    stored.rotate = key.GetRotate();

    const OrvoVec3& t = key.GetTranslate();
    OrvoVec3 delta(0.0f, 0.0f, 0.0f);
    // Without a previous key the rotation delta is none at all.
    OrvoQuat rotation(0.0f, 0.0f, 0.0f, 1.0f);
    PreviousKeyMap::const_iterator found = previous.find(handle);
    if (found != previous.end()) {
        const PreviousKey& p = found->second;
        const float speed = controller.GetSpeed();
        // The same time means no motion; the translation delta stays zero.
        if (time == p.time) {
        } else if ((speed > 0.0f && time > p.time) || (speed < 0.0f && time < p.time)) {
            delta = OrvoVec3(t.x - p.translate.x, t.y - p.translate.y, t.z - p.translate.z);
        } else if (speed != 0.0f) {
            // Wrapped around the end (or the start, playing backwards).
            const OrvoVec3 s = track.GetInterpolatedNodeKey(0.0f).GetTranslate();
            // Adds the way from the previous key to the end of the clip and the way from its start
            // to the current key. Played forwards on a clip running from x 0 to x 10, a previous x
            // of 9 and a current x of 1 give 10 - 9 + 1 - 0 = 2, where a plain difference would
            // give -8.
            const OrvoVec3 e = track.GetInterpolatedNodeKey(track.GetTimeMax()).GetTranslate();
            const OrvoVec3& from = speed > 0.0f ? e : s;
            const OrvoVec3& to = speed > 0.0f ? s : e;
            delta = OrvoVec3(from.x - p.translate.x + t.x - to.x, from.y - p.translate.y + t.y - to.y,
                             from.z - p.translate.z + t.z - to.z);
        }
        // The turn since the previous key: q times the conjugate of the previous rotation.
        const OrvoQuat& q = key.GetRotate();
        rotation = q * OrvoQuat(-p.rotate.x, -p.rotate.y, -p.rotate.z, p.rotate.w);
    }
    // Unflagged axes keep the sampled value: with X and Z flagged, a walking figure's height still
    // comes straight from the clip. Scale is passed through.
    OrvoVec3 translate = t;
    if (m_nOriginFlags & ORIGIN_X) translate.x = delta.x;
    if (m_nOriginFlags & ORIGIN_Y) translate.y = delta.y;
    if (m_nOriginFlags & ORIGIN_Z) translate.z = delta.z;
    OrvoNodeKey result(key.GetScale(), translate, (m_nOriginFlags & ORIGIN_Q) ? rotation : key.GetRotate());
    return result;
}

void OrvoNode::updateAnimation(const AnimationMap& animations) {
    float total = 0.0f;
    for (const AnimationMap::value_type& entry : animations) {
        const OrvoAnimationController& controller = *entry.second;
        const OrvoAnimation* animation = controller.GetAnimationPtr();
        if (controller.GetWeight() > 0.0f && animation != nullptr &&
            animation->GetTrack(m_strName) != nullptr)
            total += controller.GetWeight();
    }
    // Without a contributing clip the matrix and the stored previous keys stay as they are.
    if (!(total > 0.0f)) return;
    OrvoNodeKey blend = OrvoNodeKey::Identity();
    PreviousKeyMap previous;
    // Empties the member map, which originDelta refills during the loop. A clip that sits out one
    // blend thus loses its previous key and begins again with no motion.
    if (m_nOriginFlags != 0) previous.swap(m_mapPreviousKeys);
    for (const AnimationMap::value_type& entry : animations) {
        const OrvoAnimationController& controller = *entry.second;
        const OrvoAnimation* animation = controller.GetAnimationPtr();
        if (!(controller.GetWeight() > 0.0f) || animation == nullptr) continue;
        const OrvoAnimationTrack* track = animation->GetTrack(m_strName);
        if (track == nullptr) continue;
        OrvoNodeKey key = track->GetInterpolatedNodeKey(controller.GetTime());
        if (m_nOriginFlags != 0) key = originDelta(*track, controller, key, previous);
        blend += key * (controller.GetWeight() / total);
    }
    // The blend replaces the whole local matrix, so transforms set by hand on an animated node
    // last only until the next blend.
    matrix() = blend.ToMat4();
}

// ---- controllers ----

OrvoAnimationController* OrvoNode::addController(const OrvoAnimationPtr& animation) {
    const unsigned int handle = animation->GetHandle();
    AnimationMap::iterator found = m_mapAnimations.find(handle);
    if (found != m_mapAnimations.end()) return found->second;
    OrvoAnimationController* controller = new OrvoAnimationController(animation);
    if (controller != nullptr) m_mapAnimations[handle] = controller;
    return controller;
}

OrvoAnimationController* OrvoNode::CreateAnimation(const OrvoAnimationPtr& animation) {
    return animation.IsNull() ? nullptr : addController(animation);
}

OrvoAnimationController* OrvoNode::CreateAnimation(unsigned int handle) {
    OrvoAnimationManager* manager = OrvoAnimationManager::GetSingletonPtr();
    if (manager == nullptr) return nullptr;
    return CreateAnimation(OrvoAnimationPtr(manager->Get(handle)));
}

// A clip that exists becomes active at once. Otherwise the animation source of the same name is
// told to load, and a controller is queued that carries just the name, so callers can set it up
// before the clip arrives.
OrvoAnimationController* OrvoNode::CreateAnimation(const OrvoString& name) {
    if (OrvoAnimationManager* manager = OrvoAnimationManager::GetSingletonPtr()) {
        OrvoAnimationPtr animation(manager->Get(name, OrvoString()));
        if (!animation.IsNull()) return addController(animation);
    }
    OrvoResourcePtr source;
    if (OrvoAnimationSourceManager* sources = OrvoAnimationSourceManager::GetSingletonPtr()) {
        source = sources->Get(name, OrvoString());
        if (!source.IsNull()) source->Load(OrvoResource::RESUME_FLAGS);
    }
    // Neither a clip nor a clip file of the name: the controller waits for a clip that no loaded
    // data holds.
    if (OrvoAnimationManager* manager = OrvoAnimationManager::GetSingletonPtr())
        if (source.IsNull() && manager->Get(name, OrvoString()).IsNull())
            manager->ReportMissing(name, "clip");
    // Repeated requests while the clip is loading share one waiting controller.
    for (OrvoAnimationController* pending : m_listPendingAnimations)
        if (pending->GetName() == name) return pending;
    OrvoAnimationController* controller = new OrvoAnimationController(name);
    if (controller != nullptr) m_listPendingAnimations.push_back(controller);
    return controller;
}

OrvoAnimationController* OrvoNode::GetAnimation(unsigned int handle) const {
    AnimationMap::const_iterator found = m_mapAnimations.find(handle);
    return found != m_mapAnimations.end() ? found->second : nullptr;
}

OrvoAnimationController* OrvoNode::GetAnimation(const OrvoAnimationPtr& animation) const {
    return animation.IsNull() ? nullptr : GetAnimation(animation->GetHandle());
}

// Active controllers are compared by their clip's name, waiting ones by the name they were asked
// for.
OrvoAnimationController* OrvoNode::GetAnimation(const OrvoString& name) const {
    for (const AnimationMap::value_type& entry : m_mapAnimations) {
        const OrvoAnimation* animation = entry.second->GetAnimationPtr();
        if (animation != nullptr && animation->GetName() == name) return entry.second;
    }
    for (OrvoAnimationController* pending : m_listPendingAnimations)
        if (pending->GetName() == name) return pending;
    return nullptr;
}

// Reaches active controllers only; one still waiting for its clip has no handle here and is
// removed by name or by RemoveAllAnimations.
void OrvoNode::RemoveAnimation(unsigned int handle) {
    AnimationMap::iterator found = m_mapAnimations.find(handle);
    if (found == m_mapAnimations.end()) return;
    delete found->second;
    m_mapAnimations.erase(found);
}

void OrvoNode::RemoveAnimation(const OrvoAnimationPtr& animation) {
    if (!animation.IsNull()) RemoveAnimation(animation->GetHandle());
}

// Removes one controller at most, looking among the active ones first. The return right after
// erase matters, as the iterator is invalid from then on.
void OrvoNode::RemoveAnimation(const OrvoString& name) {
    for (AnimationMap::iterator it = m_mapAnimations.begin(); it != m_mapAnimations.end(); ++it) {
        if (it->second->GetName() != name) continue;
        delete it->second;
        m_mapAnimations.erase(it);
        return;
    }
    for (PendingList::iterator it = m_listPendingAnimations.begin(); it != m_listPendingAnimations.end();
         ++it) {
        if ((*it)->GetName() != name) continue;
        delete *it;
        m_listPendingAnimations.erase(it);
        return;
    }
}

void OrvoNode::RemoveAllAnimations() {
    for (AnimationMap::value_type& entry : m_mapAnimations) delete entry.second;
    m_mapAnimations.clear();
    for (OrvoAnimationController* pending : m_listPendingAnimations) delete pending;
    m_listPendingAnimations.clear();
}

// Drawing builds up the same matrix products as updateNode, from the local matrices as they are at
// that moment.
void OrvoNode::RenderBegin() {
    OrvoRenderable::RenderBegin();
    if (m_pMatrix == nullptr) return;
    if (OrvoMatrixStack* stack = CurrentMatrixStack()) stack->MultMatrix(*m_pMatrix);
}

// A plain node reports no extent and does not add up its children.
float OrvoNode::GetWidth() const {
    return 0.0f;
}

float OrvoNode::GetHeight() const {
    return 0.0f;
}

float OrvoNode::GetDepth() const {
    return 0.0f;
}

namespace {

// The nearest ancestor that is a node, or null.
const OrvoNode* NodeAbove(const OrvoNode* node) {
    const OrvoHierarchy* above = node->GetParent();
    while (above != nullptr && !above->IsKindOf(ORVO_RUNTIME_CLASS(OrvoNode))) above = above->GetParent();
    return static_cast<const OrvoNode*>(above);
}

}  // namespace

// For a node C below B below the topmost A, C and B are recorded while climbing and A's matrix
// starts the result; the way down then makes B * A and C * (B * A). Nodes without a matrix are
// passed over as identities.
OrvoMat4A16 OrvoNode::GetWorldMatrix() const {
    // The node ancestors up to the first without one above it or that places itself, then the
    // products from the top down: L times the parent's world, as nested calls would make them,
    // without a call per level.
    const OrvoNode* inline_[32];
    OrvoStdVector<const OrvoNode*> spill;
    int count = 0;
    const OrvoNode* at = this;
    OrvoMat4A16 world = mat4_identity;
    for (;;) {
        const OrvoNode* above = NodeAbove(at);
        if (above == nullptr) {
            if (at->m_pMatrix != nullptr) world = *at->m_pMatrix;
            break;
        }
        // The first 32 levels need no heap memory. The entry at count 32 goes to spill[0], which
        // is why the way down subtracts 32.
        if (count < 32)
            inline_[count] = at;
        else
            spill.push_back(at);
        ++count;
        // Asked of the ancestors only, not of the starting node. An override that returns false,
        // such as OrvoModelNode's, can therefore call this method for itself without endless
        // recursion.
        if (!above->composesWorldMatrix()) {
            world = above->GetWorldMatrix();
            break;
        }
        at = above;
    }
    while (count > 0) {
        --count;
        const OrvoNode* below = count < 32 ? inline_[count] : spill[size_t(count - 32)];
        if (below->m_pMatrix != nullptr) world = *below->m_pMatrix * world;
    }
    return world;
}

// Makes the matrix when there is none. Code that only reads is better off with the const forms,
// which leave the node without a block. The reference is good until ReleaseMatrix or the node's
// end.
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

// The other node's placement seen from this one: for pure translations, the other at x 5 and this
// one at x 2 give x 3.
OrvoMat4A16 OrvoNode::GetOffsetMatrix(const OrvoNode& other) const {
    return other.GetWorldMatrix() * GetWorldMatrix().Inverse();
}

// The fourth component 1 makes the input a position, so the translations in the matrices apply to
// it.
OrvoVec3A16 OrvoNode::ProjectVector(const OrvoVec3& point) const {
    const OrvoVec4A16 p = ProjectVector(OrvoVec4(point.x, point.y, point.z, 1.0f));
    return OrvoVec3A16(p.x, p.y, p.z);
}

// Takes a point in the node's own space through world, view and projection. The first three
// components are divided by w while w is returned undivided: 2, 4, 6, 2 becomes 1, 2, 3, 2.
// Without a view the result is all zeros.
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

// Applies m before the node's own matrix, in the node's local space. For a node scaled by 2 at x
// 10, a translation by 1 moves it to 12; WMultMatrix applies m afterwards, in the parent's space,
// and moves it to 11.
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

// Scales along the parent's axes by changing the columns of the three axis rows. The position row
// is left out, so a node at x 10 stays at x 10.
void OrvoNode::WScale(float x, float y, float z) {
    OrvoMat4A16& l = matrix();
    for (int row = 0; row < 3; ++row) {
        l[row].x *= x;
        l[row].y *= y;
        l[row].z *= z;
    }
}

// Builds the local matrix anew, so eye and target are in the parent's space and an earlier scale
// is lost. The third axis points at the target: eye at the origin, target 0, 0, 5 and up 0, 1, 0
// give right 5, 0, 0 and upper 0, 25, 0, which normalize to the plain x and y axes. The up vector
// must not be parallel to the line of sight, as both products would then be zero.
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

// Each call replaces the earlier choice. When disabling, the axes text is ignored; when enabling,
// letters other than X, Y, Z and Q are skipped, so "XZQ" sets three flags and an empty text none.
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

// The check for the node itself is needed because the target's controllers are deleted before the
// copying starts. Controllers are duplicated, not shared, since each node deletes its own. The
// previous keys go along so that origin motion continues without a break, while the target's
// origin flags stay as they were.
void OrvoNode::CopyNodeTo(OrvoNode& target) const {
    if (&target == this) return;
    if (m_pMatrix != nullptr)
        target.SetMatrix(*m_pMatrix);
    else
        target.ReleaseMatrix();
    target.m_mapPreviousKeys = m_mapPreviousKeys;
    target.m_pSavedAnimationList = nullptr;
    target.RemoveAllAnimations();
    for (const AnimationMap::value_type& entry : m_mapAnimations) {
        OrvoAnimationController* copy = new OrvoAnimationController(*entry.second);
        if (copy != nullptr) target.m_mapAnimations[entry.first] = copy;
    }
    for (const OrvoAnimationController* pending : m_listPendingAnimations) {
        OrvoAnimationController* copy = new OrvoAnimationController(*pending);
        if (copy != nullptr) target.m_listPendingAnimations.push_back(copy);
    }
}
