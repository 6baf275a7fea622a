/*
 * Turns table rows into living map characters: a row's flags and strings decide what happens when
 * a character starts, on each update, at a kick-off and when its overlays are attached. A plain
 * row is started by the public constructor, while a kind with its own class goes through the
 * protected one, finds its place and then calls Start() itself. Both ways end in the same Start(),
 * so a kind's own constructor needs to add only what the row cannot say. The table at the end is
 * the data all of this reads.
 */
#include "npc/MapCharacter.h"

#include "actor/ActorWorld.h"
#include "npc/MexicoNpcs.h"
#include "npc/Passers.h"
#include "npc/TrainingNpcs.h"

// Delegates to the protected constructor and then starts at once, which suits a row whose maker is
// null and which has no place of its own to find first.
CMapCharacter::CMapCharacter(const CMapNpcDesc& desc, const CMapCharacterRow& row)
    : CMapCharacter(desc, row, kPlacedByKind) {
    Start();
}

// The row is kept by reference, so it must outlive the character; the rows of kMapCharacters are
// static and do.
CMapCharacter::CMapCharacter(const CMapNpcDesc& desc, const CMapCharacterRow& row, CPlacedByKind)
    : CMapNpc(desc), m_Row(row), m_strKind(row.m_pName) {
    m_bGrounded = Has(CMapCharacterRow::kGrounded);
    // The flag can only switch this on. Without it the value left by the CMapNpc constructor
    // stands.
    if (Has(CMapCharacterRow::kHittable)) m_bHittable = true;
}

// Call it once the character stands where it belongs: the snap and the ground probe work from the
// place it has at that moment. A derived kind that forgets the call gets no clip and no first
// action.
void CMapCharacter::Start() {
    if (m_Row.m_pClip != nullptr) StartClip(m_Row.m_pClip, true, m_Row.m_fFade);
    if (Has(CMapCharacterRow::kSnap)) SnapToGround();
    if (m_Row.m_pAction != nullptr) AddAction(m_Row.m_pAction);
    if (Has(CMapCharacterRow::kProbe)) CreateGroundProbe();
    if (Has(CMapCharacterRow::kRename)) Rename(m_strKind);
    if (Has(CMapCharacterRow::kShown)) EnableRender(true);
}

void CMapCharacter::PlaceAt(const CMapLocation& spot, bool turn) {
    Translate(spot.m_Position);
    if (turn) RotateY(spot.GetAngle());
}

int CMapCharacter::Update(float time, bool originOnly, bool descend) {
    StepInPlay(time);
    if (Has(CMapCharacterRow::kTimedEffects)) UpdateTimedEffects();
    if (Has(CMapCharacterRow::kBallContact)) Npc_BallContactTest(*this);
    return CMapNpc::Update(time, originOnly, descend);
}

// The base reset runs for kResetActor alone. kResetBall clears the character's own ball state and
// does not touch the ball itself.
void CMapCharacter::ResetForKickOff() {
    switch (m_Row.m_Reset) {
        case CMapCharacterRow::kResetActor:
            CMapNpc::ResetForKickOff();
            break;
        case CMapCharacterRow::kResetBall:
            m_BallState = 0;
            break;
        case CMapCharacterRow::kResetNothing:
            break;
    }
}

void CMapCharacter::AttachOverlays() {
    // The row's action goes in before the base class attaches the overlays. A row with the flag
    // but no action adds nothing here.
    if (Has(CMapCharacterRow::kOverlayAction) && m_Row.m_pAction != nullptr) AddAction(m_Row.m_pAction);
    CMapNpc::AttachOverlays();
}

namespace {

typedef CMapCharacterRow R;
constexpr uint32_t kGrounded = R::kGrounded, kHittable = R::kHittable, kSnap = R::kSnap, kProbe = R::kProbe,
                   kRename = R::kRename, kShown = R::kShown, kOverlay = R::kOverlayAction,
                   kBallContact = R::kBallContact, kTimed = R::kTimedEffects;
// Who stands on a spot of his own: his idle clip, on the ground, probed, named.
constexpr uint32_t kStands = kSnap | kProbe | kRename;

}  // namespace

// Flags combine by OR: the sand man's kGrounded | kStands | kOverlay is 1 + (4 + 8 + 16) + 64 =
// 93, so he has no kHittable (2) and his row leaves that setting alone. A null maker is enough for
// a kind without state of its own.
const CMapCharacterRow kMapCharacters[] = {
    // The training pitch.
    {"BigMama", nullptr, 0.0f, nullptr, kRename | kTimed, R::kResetActor, &Character_Make<CBigMama>},
    {"Coach", "tr_jiaolianA_1", 1.0f, nullptr, kStands, R::kResetNothing, &Character_Make<CCoach>},
    {"Ballman", "tr_ballmanA", 1.0f, nullptr, kStands | kShown, R::kResetNothing, nullptr},
    // Mexico.
    {"MexicoChief", "s_02_chief_standard", 5.0f, "MexicoChiefStay", kRename | kOverlay, R::kResetNothing,
     &Character_Make<CMexicoChief>},
    {"SandMan", "s_02_sandman_lay", 5.0f, "SandManLay", kGrounded | kStands | kOverlay, R::kResetNothing,
     &Character_Make<CSandMan>},
    {"DanceGuy", "noaction_P", 1.0f, "DanceGuyEyeCatch", kGrounded | kHittable | kStands | kOverlay,
     R::kResetNothing, &Character_Make<CDanceGuy>},
    {"GuitarMan", "noaction_P", 5.0f, "GuitarManPlay", kGrounded | kSnap | kRename | kOverlay | kBallContact,
     R::kResetNothing, nullptr},
    {"ScubaBoy", "noaction_P", 5.0f, "ScubaBoySleep", kRename | kOverlay, R::kResetBall, nullptr},
    {"PlayBoy", "s_02_playballman_playball", 5.0f, nullptr, kGrounded | kSnap | kRename | kBallContact,
     R::kResetNothing, nullptr},
    // Shaolin.
    {"TraningMonk", "noaction_P", 1.0f, "TraningMonkStand", kHittable | kStands | kOverlay, R::kResetNothing,
     &Character_Make<CTraningMonk>},
    {"ChiefMonk", "noaction_P", 1.0f, nullptr, kHittable | kStands | kTimed, R::kResetNothing,
     &Character_Make<CChiefMonk>},
    {"MonkShooter", "noaction_P", 1.0f, "MonkShooterStand", kGrounded | kSnap | kRename | kOverlay,
     R::kResetBall, nullptr},
    // The defence monk's node keeps the name his file gives.
    {"DefenceMonk", "noaction_P", 1.0f, "DefenceMonkStand", kGrounded | kHittable | kSnap | kProbe | kOverlay,
     R::kResetBall, &Character_Make<CDefenceMonk>},
    {"SleepMonk", "noaction_P", 1.0f, "SleepMonkSleep", kGrounded | kHittable | kStands | kOverlay,
     R::kResetNothing, &Character_Make<CSleepMonk>},
    {"ShaolinGang", nullptr, 0.0f, nullptr, kHittable | kSnap | kRename, R::kResetNothing,
     &Character_Make<CShaolinGang>},
    // The Han River.
    {"BackAunt", "noaction_P", 1.0f, "BackAuntActive", kGrounded | kHittable | kStands, R::kResetActor,
     &Character_Make<CBackAunt>},
    {"BicycleRider", "noaction_P", 1.0f, "BicycleRiderMove", kGrounded | kHittable | kStands, R::kResetActor,
     &Character_Make<CBicycleRider>},
    {"Couple", "noaction_P", 1.0f, "CoupleSitdown", kHittable | kStands, R::kResetActor,
     &Character_Make<CCouple>},
    {"SlipBoy", "noaction_P", 1.0f, "SlipBoySlip", kGrounded | kStands, R::kResetActor,
     &Character_Make<CSlipBoy>},
    {"TourShip", "noaction_P", 1.0f, "TourShipMove", kHittable | kStands, R::kResetActor,
     &Character_Make<CTourShip>},
    // Any map with a line of passers-by.
    {"Passers", nullptr, 0.0f, nullptr, kHittable | kSnap | kProbe | kRename, R::kResetNothing,
     &Character_Make<CPassers>},
};
// Other files see the table as an array without a size and rely on kMapCharacterCount, so a row
// added or removed here must change that constant too.
static_assert(sizeof kMapCharacters / sizeof kMapCharacters[0] == kMapCharacterCount, "the table's size");
