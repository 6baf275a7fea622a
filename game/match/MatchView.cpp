// The match view of a mode: picking on the pitch, edge scrolling, the goal view and camera
// switching.

#include "match/MatchView.h"

#include <cmath>

#include "Animation/OrvoAnimation.h"
#include "OrvoGUIGeometry.h"
#include "Physics/OrvoPhyBaseGeom.h"
#include "api/ZuriRURIMain.h"
#include "data/GameSettings.h"
#include "match/MatchActors.h"
#include "match/MatchCamera.h"
#include "match/MatchMode.h"
#include "match/ReplayPlayback.h"
#include "match/StageData.h"
#include "match/StageScene.h"
#include "system/InputMap.h"

namespace {

// Without settings the screen counts as 800 by 600, so the divisions by width and height further
// down still have a sensible divisor.
float ScreenWidth() {
    return SETTINGS != nullptr ? float(SETTINGS->GetScreenWidth()) : 800.0f;
}

float ScreenHeight() {
    return SETTINGS != nullptr ? float(SETTINGS->GetScreenHeight()) : 600.0f;
}

}  // namespace

// The velocities start at zero because ComputeEdgeScroll leaves them alone while slot 7 is
// current; a drift begun before it has run then stands still. The return task is only created
// here, and OnMouseMove schedules it.
CMatchView::CMatchView(CMatchMode& mode) : m_Mode(mode) {
    for (OrvoVec3& velocity : m_EdgeVelocities) velocity = OrvoVec3(0.0f, 0.0f, 0.0f);
    m_pCameraReturnTask = new CCameraReturnTask();
}

CMatchView::~CMatchView() {
    if (m_pCameraReturnTask == nullptr) return;
    // The destructor asks for an immediate end (true), where the other callers pass false. The
    // task is deleted only once its status is E_TASK_INVALID, as the scheduler may still hold it
    // otherwise.
    if (m_pCameraReturnTask->GetStatus() != E_TASK_INVALID) m_pCameraReturnTask->Terminate(true);
    if (m_pCameraReturnTask->GetStatus() == E_TASK_INVALID) delete m_pCameraReturnTask;
}

bool CMatchView::PickFromScreen(const int32_t point[2], OrvoVec3& out) {
    const float p[2] = {float(point[0]), float(point[1])};
    return PickPitchPoint(p, out);
}

bool CMatchView::PickGroundLevel(const int32_t point[2], OrvoVec3& out) const {
    if (m_pCurrentCamera == nullptr) return false;
    // Screen y grows downwards and the camera's normalised y upwards, hence the flip: on an 800 by
    // 600 screen the point (400, 150) becomes (0.5, 0.75).
    const OrvoVec2 normalised(float(point[0]) / ScreenWidth(), 1.0f - float(point[1]) / ScreenHeight());
    OrvoVec3 o(0.0f, 0.0f, 0.0f), d(0.0f, 0.0f, 0.0f);
    // Refusing d.y >= 0 drops rays that never come down and also keeps the division below from
    // dividing by zero.
    if (!m_pCurrentCamera->CaptureRay(normalised, o, d) || d.y >= 0.0f) return false;
    // Solves o.y + t * d.y = 0. From a height of 10 with d.y = -0.5, t is 20.
    const float t = -o.y / d.y;
    out = OrvoVec3(o.x + t * d.x, 0.0f, o.z + t * d.z);
    return true;
}

bool CMatchView::GetScreenAxesOnGround(OrvoVec3& right, OrvoVec3& up) const {
    if (m_pCurrentCamera == nullptr) return false;
    // The same ground intersection as PickGroundLevel, but taking normalised coordinates, so no
    // screen size is involved.
    auto ground = [this](float x, float y, OrvoVec3& at) {
        OrvoVec3 o(0.0f, 0.0f, 0.0f), d(0.0f, 0.0f, 0.0f);
        if (!m_pCurrentCamera->CaptureRay(OrvoVec2(x, y), o, d) || d.y >= 0.0f) return false;
        const float t = -o.y / d.y;
        at = OrvoVec3(o.x + t * d.x, 0.0f, o.z + t * d.z);
        return true;
    };
    OrvoVec3 centre, r, u;
    // All three rays must reach the ground before right and up are written, so a failed call
    // leaves the caller's values as they were. The results are differences of ground points and
    // are not unit length: the flatter the view, the longer they get.
    if (!ground(0.5f, 0.5f, centre) || !ground(0.6f, 0.5f, r) || !ground(0.5f, 0.6f, u)) return false;
    right = r - centre;
    up = u - centre;
    return true;
}

// Unlike PickGroundLevel this tests the stage's collision geometry, so the answer may lie above or
// below y = 0. The out point is written only when there is a hit.
bool CMatchView::PickPitchPoint(const float point[2], OrvoVec3& out) {
    if (m_pCurrentCamera == nullptr) return false;
    const OrvoVec2 normalised(point[0] / ScreenWidth(), 1.0f - point[1] / ScreenHeight());
    OrvoVec3 o(0.0f, 0.0f, 0.0f), d(0.0f, 0.0f, 0.0f);
    if (!m_pCurrentCamera->CaptureRay(normalised, o, d)) return false;
    if (d.y == 0.0f) return false;
    // -o.y / d.y is where the ray crosses y = 0, and the extra 100 carries the segment on through
    // the ground so that its end does not stop right at the surface. From a height of 10 with d.y
    // = -0.5, t is 120 and the segment ends at y = -50.
    const float t = 100.0f - o.y / d.y;
    const OrvoVec3 e(o.x + t * d.x, o.y + t * d.y, o.z + t * d.z);
    if (m_Mode.m_pStageScene == nullptr) return false;
    OrvoSharedPtr<OrvoPhyMap> map = m_Mode.m_pStageScene->GetCollisionMap(1);
    if (map.IsNull()) return false;
    OrvoSharedPtr<OrvoPhyBaseGeom> segment = OrvoPhyGeomCreator::CreateSegment(o, e);
    if (segment.IsNull()) return false;
    // Both ends are already in the coordinates of the answer, so the matrix is the identity. It is
    // set before the bounding box is updated, and both come before the collision query.
    segment->UpdateMatrix(mat4_identity);
    segment->UpdateAABB();
    // The pitch point is the hit nearest the camera.
    OrvoTriColResBufSharedPtr hits = map->CalcCollideRes(segment.Get());
    const OrvoTriColResData* nearest = nullptr;
    float best = 0.0f;
    for (int i = 0; i < hits->GetNum(); ++i) {
        const OrvoTriColResData* hit = hits->GetData(i);
        const OrvoVec3 d2(hit->pos.x - o.x, hit->pos.y - o.y, hit->pos.z - o.z);
        // Squared distances are enough for finding the smallest, so no root is taken. Of two equal
        // hits the first one stays.
        const float distance = d2.x * d2.x + d2.y * d2.y + d2.z * d2.z;
        if (nearest == nullptr || distance < best) {
            nearest = hit;
            best = distance;
        }
    }
    if (nearest == nullptr) return false;
    out = nearest->pos;
    return true;
}

int32_t CMatchView::GetEdgeRegion(int32_t x, int32_t y) const {
    ORVOGUI::CVector2 factor(1.0f, 1.0f);
    // The factor is divided by below, so a missing or non-positive one falls back to 1.
    if (!ZURIRURI::IsInitialized() || !ZURIRURI::GetCurrentPixelFactor(factor) || factor.x <= 0.0f ||
        factor.y <= 0.0f)
        factor = ORVOGUI::CVector2(1.0f, 1.0f);
    // Sizes are converted to GUI pixels, the unit of the cursor position. With a width of 1600 and
    // a factor of 2, w is 800 and the corner length e is 75.
    const int32_t w = int32_t(ScreenWidth() / factor.x), h = int32_t(ScreenHeight() / factor.y);
    const int32_t e = int32_t(150.0f / factor.x);
    // Regions 0 to 3 are the right, left, bottom and top edges; 4 to 7 are the top right, top
    // left, bottom right and bottom left corners. An edge is two pixels deep at the top and left,
    // and one at the right and bottom: with w = 800 only x = 799 and beyond passes x > w - 2.
    if (x > w - 2 && e < y && y < h - e) return 0;
    if (y < 2 && x < e) return 5;
    if (x < 2 && y < e) return 5;
    if (x < 2 && e < y && y < h - e) return 1;
    if ((y < 2 && x > w - e) || (x > w - 2 && y < e)) return 4;
    if (y > h - 2 && e < x && x < w - e) return 2;
    if ((x < 2 && y > h - e) || (y > h - 2 && x < e)) return 7;
    if (y < 2 && e < x && x < 650) return 3;
    if ((x > w - 2 && y > h - e) || (y > h - 2 && x > w - e)) return 6;
    return 8;
}

void CMatchView::ComputeEdgeScroll() {
    // Only slots 0 and 1 refresh the velocities. Once the drift camera is current they keep the
    // directions of the view it was entered from.
    if (m_CurrentCameraSlot != 0 && m_CurrentCameraSlot != 1) return;
    if (m_Mode.Controls().m_pInputMap == nullptr) return;
    // An empty slot 7 casts to null and is skipped, while the velocities are still computed. The
    // drift camera takes over yaw, distance and pitch so that it starts with the framing of the
    // view being left.
    if (CDriftCamera* drift = dynamic_cast<CDriftCamera*>(m_Cameras[7])) {
        drift->m_fDriftYaw = m_Mode.Controls().m_pInputMap->m_Yaw;
        if (m_pCurrentCamera != nullptr) {
            drift->m_fBaseDistance = m_pCurrentCamera->GetTargetDistance();
            drift->m_fDriftPitch = m_pCurrentCamera->GetTargetPitch();
        }
    }
    const float* F = m_Mode.Controls().m_pInputMap->m_Forward;
    const float* S = m_Mode.Controls().m_pInputMap->m_Side;
    // One row per region number, as factors of F and S. A corner is the sum of its two edges:
    // region 4 is {0.2, 0.2}, region 0 plus region 3.
    const float weights[8][2] = {{0.2f, 0.0f}, {-0.2f, 0.0f}, {0.0f, -0.2f}, {0.0f, 0.2f},
                                 {0.2f, 0.2f}, {-0.2f, 0.2f}, {0.2f, -0.2f}, {-0.2f, -0.2f}};
    for (int r = 0; r < 8; ++r)
        for (int i = 0; i < 3; ++i) m_EdgeVelocities[r][i] = weights[r][0] * F[i] + weights[r][1] * S[i];
}

int32_t CMatchView::OnMouseMove(ORVO_UEvent* event) {
    if (m_pCurrentCamera == nullptr || m_pCurrentCamera->GetCameraKind() == CAMERA_CEREMONY ||
        event == nullptr)
        return 1;
    // A slot number out of range is treated as the drift camera's.
    if (m_CurrentCameraSlot < 0 || m_CurrentCameraSlot >= kMatchCameraSlots) m_CurrentCameraSlot = 7;
    const int32_t slot = m_CurrentCameraSlot;
    if (slot != 0 && slot != 1 && slot != 7) return 1;
    // From the player's view the edges scroll as that view shows them.
    ComputeEdgeScroll();
    CDriftCamera* drift = dynamic_cast<CDriftCamera*>(m_Cameras[7]);
    const int32_t r = GetEdgeRegion(event->mmove.x, event->mmove.y);
    if (r != 8) {
        if (drift == nullptr) return 1;
        drift->m_vDriftVelocity = m_EdgeVelocities[r];
        // Entering the drift happens once; further moves along an edge only change the velocity.
        // The drift position is set before the switch so that the camera starts from the player.
        if (slot != 7) {
            if (const CMatchPlayer* player = m_Mode.GetLocalPlayer())
                drift->m_vDriftPosition = player->GetPosition();
            // The camera's kind is stored as the slot to return to, and RestorePreviousCamera uses
            // it as an index, so for slots 0 and 1 kind and slot number have to agree.
            m_PreviousCameraSlot = m_pCurrentCamera->GetCameraKind();
            SwitchCamera(7, true, 1);
        }
        return 1;
    }
    if (slot == 7) {
        if (drift != nullptr) drift->m_vDriftVelocity = OrvoVec3(0.0f, 0.0f, 0.0f);
        // Away from the edges the drift stops and the return is scheduled. The status test keeps
        // further mouse moves from scheduling a task that is already waiting.
        if (m_pCameraReturnTask != nullptr && m_pCameraReturnTask->GetStatus() == E_TASK_INVALID)
            ORVO_ScheduleTaskS(E_TASK_TIME, m_pCameraReturnTask, 600, 1, 1, nullptr);
    }
    return 1;
}

int32_t CMatchView::SetFollowFlag(bool value, int32_t slot) {
    if (slot == m_Mode.m_LocalSlot && m_pCurrentCamera != nullptr) m_pCurrentCamera->m_bFollow = value;
    return slot;
}

void CMatchView::RestorePreviousCamera() {
    // Marked only: the task may be the one running now, and the scheduler lets it go after.
    if (m_pCameraReturnTask != nullptr && m_pCameraReturnTask->GetStatus() != E_TASK_INVALID)
        m_pCameraReturnTask->Terminate(false);
    // Passing true makes the slot being left the saved one, so after a return from the drift
    // camera the saved slot is 7.
    SwitchCamera(m_PreviousCameraSlot, true, 1);
}

void CMatchView::ShowGoalView(int32_t goalIndex) {
    // The cast also gives null when there is no current camera, so one test covers both cases.
    CCeremonyCamera* camera = dynamic_cast<CCeremonyCamera*>(m_pCurrentCamera);
    if (camera == nullptr) return;
    camera->SetDistancePresets(-8.0f, -10.0f, -5.0f);
    camera->SetPitchPresets(0.0f, 0.2f, 0.0f);
    camera->SetHeightPresets(1.0f, 1.0f, 1.0f);
    const OrvoVec3 zero(0.0f, 0.0f, 0.0f);
    const OrvoVec3 g =
        m_Mode.m_pStageData != nullptr ? m_Mode.m_pStageData->GetGoalPositionAt(goalIndex) : zero;
    const OrvoVec3 dir =
        m_Mode.m_pStageData != nullptr ? m_Mode.m_pStageData->GetGoalDirectionAt(goalIndex) : zero;
    const CMatchActor* holder = m_Mode.m_pBall != nullptr ? m_Mode.m_pBall->GetHolder() : nullptr;
    // Without a ball holder the shots use the origin and a heading of 0.
    const OrvoVec3 H = holder != nullptr ? holder->GetPosition() : zero;
    // Yaws are atan2(x, z), so 0 looks along +z. The first looks against the goal's direction: (1,
    // 0, 0) gives -pi/2. The second looks from the holder to the goal: an offset of (10, 0, 10)
    // gives pi/4. The third is the holder's heading turned back by 135 degrees, then wrapped.
    const float a0 = std::atan2(-dir.x, -dir.z);
    const float a1 = std::atan2(g.x - H.x, g.z - H.z);
    const float a2 =
        MatchCamera_WrapAngle((holder != nullptr ? holder->GetHeading() : 0.0f) - 135.0f * 0.017453292f);
    camera->SetYawPresets(a0, a1, a2);
    // The first preset is centred on the goal, the other two on the ball holder. All presets are
    // set before ShakeShot is called.
    camera->SetPositionPresets(g, H, H);
    camera->ShakeShot();
}

void CMatchView::SetCameraTracking(int32_t kind) {
    if (m_Mode.Controls().m_pInputMap == nullptr) return;
    // The kind is stored first, so UpdateBasis runs with the new one in place.
    m_Mode.Controls().m_pInputMap->m_ViewKind = kind;
    FollowCameraView();
}

void CMatchView::FollowCameraView() {
    if (m_Mode.Controls().m_pInputMap != nullptr && m_pCurrentCamera != nullptr)
        m_Mode.Controls().m_pInputMap->UpdateBasis(m_pCurrentCamera->m_fYaw);
}

// A non-zero value also saves the slot being left, so repeated calls swap two cameras: with slot 4
// current and 0 saved, the first call goes to 0 and the next back to 4.
void CMatchView::SwitchToSavedCamera(int32_t value) {
    SwitchCamera(m_SavedCameraSlot, value != 0, 1);
}

void CMatchView::SwitchCamera(int32_t index, bool flag, int32_t value) {
    if (index < 0 || index >= kMatchCameraSlots || m_Cameras[index] == nullptr) return;
    CMatchCamera* next = m_Cameras[index];
    CMatchCamera* old = m_pCurrentCamera;
    // Switching to the camera already in use only resets its initialised flag; the saved slot and
    // the return task are untouched.
    if (old == next) {
        next->m_bInitialised = value != 0;
        return;
    }
    if (old != nullptr) {
        // Leaving any camera but the drift one cancels a pending return, which would otherwise
        // pull the view away from the new camera later.
        if (old->GetCameraKind() != CAMERA_DRIFT && m_pCameraReturnTask != nullptr &&
            m_pCameraReturnTask->GetStatus() != E_TASK_INVALID)
            m_pCameraReturnTask->Terminate(false);
        if (flag) m_SavedCameraSlot = m_CurrentCameraSlot;
        old->m_bEnabled = false;
        old->EnableUpdate(false);
        old->EnableRender(false);
        // The children, the world root among them, hang under one camera at a time and move on
        // with each switch. Only the first switch, with no old camera, attaches the root from the
        // scene.
        old->SendChildrenTo(next);
    } else if (m_Mode.Scene().m_pWorldRoot != nullptr) {
        next->AddChild(m_Mode.Scene().m_pWorldRoot);
    }
    next->EnableUpdate(true);
    next->EnableRender(true);
    next->m_bEnabled = true;
    next->m_bInitialised = value != 0;
    m_pCurrentCamera = next;
    m_CurrentCameraSlot = index;
    // This has to follow the assignment of m_pCurrentCamera, because the basis is taken from the
    // current camera's yaw.
    if (m_Mode.Controls().m_pInputMap != nullptr) SetCameraTracking(next->GetCameraKind());
    if (CMatchPlayer* player = m_Mode.GetLocalPlayer()) next->SetTarget(player);
    // A camera that starts afresh is placed at once: the frame of the switch is drawn from its
    // view, not from wherever it stood when it last ran (never, for the side view after the
    // intro's flight).
    if (value == 0) next->Update(0.0f, false, false);
}

void CMatchView::PlaceCameras() {
    CMatchPlayer* player = m_Mode.GetLocalPlayer();
    for (CMatchCamera* camera : m_Cameras) {
        if (camera == nullptr || camera->m_bPlaced || camera->GetCameraKind() == CAMERA_ANIMATED) continue;
        if (player != nullptr) camera->SetTarget(player);
        camera->UpdateView();
        // The qualified call runs the base class's Update and bypasses any override in the
        // camera's own class.
        camera->OrvoCamera::Update(0.0f, false, false);
    }
    // A following camera tells the view which way it looks as it computes; the current one's
    // stays the view the keys run by.
    if (m_pCurrentCamera != nullptr) SetCameraTracking(m_pCurrentCamera->GetCameraKind());
}
