#include "modes/StorePowerTask.h"

#include "actor/Action.h"
#include "actor/Player.h"

CStorePowerTask::CStorePowerTask(CPlayer* player, const OrvoVec3& point, float power, CStorePowerTask** owner)
    : CMatchTask(0, "StorePowerTask"), m_pPlayer(player), m_Point(point), m_fPower(power), m_ppOwner(owner) {
    CMatchTask::Start(0);
    if (m_pPlayer == nullptr) return;
    m_pPlayer->StartCharge(m_Point, 0);
}

CStorePowerTask::~CStorePowerTask() {
    if (m_ppOwner != nullptr && *m_ppOwner == this) *m_ppOwner = nullptr;
}

void CStorePowerTask::Detach() {
    m_pPlayer = nullptr;
    m_ppOwner = nullptr;
    Stop(false);
}

void CStorePowerTask::Update(float dt) {
    if (m_TaskState == TASK_RUNNING) {
        if (m_pPlayer == nullptr) {
            Stop(false);
        } else {
            // Stored, or storing no more: at the player's kick power the charge grows no
            // further, and a suspended charge (a tackle, a fall) not at all.
            const float charge = m_pPlayer->m_fCharge;
            const CAction* charging = m_pPlayer->GetAction(2);
            const bool stopped = charging == nullptr || charging->GetState() == CAction::STATE_SUSPENDED;
            if (charge >= m_fPower || charge >= m_pPlayer->GetAttribute(2) || stopped) {
                m_pPlayer->PassOrKick(m_Point, 1);
                Stop(true);
            } else {
                ++m_Count;
            }
        }
    }
    CMatchTask::Update(dt);
}
