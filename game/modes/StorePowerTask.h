#pragma once

// A scripted powered pass ("POWERPASS x y z power" of a player's script, as tutorials and
// mission scenes give it): the player charges its kick as a held pass key charges it (from the
// least kick power, at the charge's own rate), until the charge reaches the script's power, the
// player's kick power (past which no charge grows) or an end (a tackle or a fall suspends it),
// and then lets go toward the point as the key's release does: a charge within the player's
// pass power passes, a stronger one kicks, and a charge that was lost (below the least kick
// power) lets go of nothing. A charge held off meanwhile (the ball on the player's hand node
// zeroes it) waits.
//
// The task is a match task of the game client, which steps it once per simulated frame and
// deletes it when it is done; its count is the frames it has charged, so the frame hash sees
// it. One runs for a player at a time: its owner slot is the stage's, which detaches it when the
// player or the stage goes. Main thread only.

#include "Math/OrvoVector.h"
#include "system/MatchTask.h"

class CPlayer;

class CStorePowerTask : public CMatchTask {
public:
    // Registers with the game client and starts charging. `owner` (may be null) is cleared when
    // the task goes.
    CStorePowerTask(CPlayer* player, const OrvoVec3& point, float power, CStorePowerTask** owner);
    ~CStorePowerTask() override;
    void Update(float dt) override;
    // The player goes before the task: the task stops, passes nothing and forgets its owner.
    void Detach();

private:
    CPlayer* m_pPlayer;
    OrvoVec3 m_Point;
    float m_fPower;
    CStorePowerTask** m_ppOwner;
};
