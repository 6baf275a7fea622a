/*
 * Provides the objects placed in a mission's scene: shared model and effect templates, effect
 * objects, and objects that run a small command script. LoadScript turns a document into commands,
 * labels and events; each Update of a running object then executes at most one command through
 * StepScript and ExecuteCommand and updates the event set. Commands steer the script through
 * m_CommandIndex and the condition stack, and register actors whose boxes TestCollision compares
 * with the object's own. ReportCollision passes a new contact on to the mission mode.
 */
#include "match/SceneObjects.h"

#include <cmath>
#include <string>

#include "Animation/OrvoAnimation.h"
#include "Common/OrvoRenderState.h"
#include "Common/OrvoStringUtil.h"
#include "Object/OrvoEntity.h"
#include "data/DataTableReader.h"
#include "data/SystemInfo.h"
#include "match/MatchActors.h"
#include "match/MatchHash.h"
#include "match/MatchMode.h"
#include "match/ObjectEventSet.h"
#include "match/StageData.h"
#include "match/StageScene.h"

namespace {

// A box of zero size at the local origin. Overlap treats it as a point, so it can still touch
// another box.
const OrvoAABB kEmptyBox(OrvoVec3(0.0f, 0.0f, 0.0f), OrvoVec3(0.0f, 0.0f, 0.0f));
constexpr float kFieldMinX = -28.5f, kFieldMaxX = 28.5f, kFieldMinZ = -16.5f, kFieldMaxZ = 14.5f;

OrvoWString Wide(const char* text) {
    const char16_t* wide = Utf8ToWide(text != nullptr ? text : "");
    return OrvoWString(wide != nullptr ? wide : u"");
}

OrvoString Narrow(const OrvoWString& text) {
    return OrvoString(WideToUtf8(text.c_str()));
}

CMatchMode* MissionModeObject() {
    return CMatchMode::ForType(MODE_MISSION);
}

// An empty parent name means the scene itself. A missing parent is made and added at once, so the
// next object that names it finds the same node. A null scene gives null, and the object
// constructors use the result directly, so they need a scene.
OrvoNode* ParentFor(OrvoNode* scene, const OrvoString& parent) {
    if (scene == nullptr || parent.IsEmpty()) return scene;
    if (OrvoNode* found = OrvoNode::DynamicCast(scene->GetSubHierarchy(parent))) return found;
    OrvoNode* made = new OrvoNode(parent);
    scene->AddChild(made);
    return made;
}

// One axis with a gap is enough for false. The comparisons are strict, so boxes that only touch,
// such as 0 to 1 and 1 to 2, do overlap.
bool Overlap(const OrvoAABB& a, const OrvoAABB& b) {
    for (int i = 0; i < 3; ++i)
        if (a.GetMax()[i] < b.GetMin()[i] || b.GetMax()[i] < a.GetMin()[i]) return false;
    return true;
}

// Commands the main script or a response knows, with their codes and how each reads its
// parameter; a name of the other list only gets -1.
enum EParameter { PARAM_NONE, PARAM_INTEGER, PARAM_REAL, PARAM_TEXT, PARAM_KIND_NAME, PARAM_WHILE };
struct CCommandName {
    const char* name;
    int32_t code;
    EParameter main;      // PARAM_NONE with code -1 in main: not a main command
    EParameter response;  // likewise for responses
    // These flags alone decide which list accepts the name; PARAM_NONE can't, since HIDE takes no
    // parameter and belongs to both.
    bool inMain, inResponse;
};
const CCommandName kCommands[] = {
    {"WHILE", SCRIPT_WHILE, PARAM_NONE, PARAM_WHILE, false, true},
    {"ADDCOLLISIONACTOR", SCRIPT_ADDCOLLISIONACTOR, PARAM_KIND_NAME, PARAM_INTEGER, true, true},
    {"HIDE", SCRIPT_HIDE, PARAM_NONE, PARAM_NONE, true, true},
    {"GOTOCOMMAND", SCRIPT_GOTOCOMMAND, PARAM_INTEGER, PARAM_INTEGER, true, true},
    {"IF", SCRIPT_IF, PARAM_TEXT, PARAM_NONE, true, false},
    {"ELSE", SCRIPT_ELSE, PARAM_NONE, PARAM_NONE, true, false},
    {"ENDIF", SCRIPT_ENDIF, PARAM_NONE, PARAM_NONE, true, false},
    {"LABEL", SCRIPT_LABEL, PARAM_TEXT, PARAM_NONE, true, false},
    {"GOTO", SCRIPT_GOTO, PARAM_TEXT, PARAM_NONE, true, false},
    {"PLAYANIMATION", SCRIPT_PLAYANIMATION, PARAM_TEXT, PARAM_TEXT, true, true},
    {"SCRIPTCOMMAND_RESPONSE_POOL", SCRIPT_RESPONSE_POOL, PARAM_NONE, PARAM_REAL, false, true},
    {"SCRIPTCOMMAND_RESPONSE_EFFECT", SCRIPT_RESPONSE_EFFECT, PARAM_NONE, PARAM_TEXT, false, true},
    {"SCRIPTCOMMAND_RESPONSE_HIDEEFFECT", SCRIPT_RESPONSE_HIDEEFFECT, PARAM_NONE, PARAM_TEXT, false, true},
    {"SCRIPTCOMMAND_RESPONSE_SOUND", SCRIPT_RESPONSE_SOUND, PARAM_NONE, PARAM_TEXT, false, true},
    {"SCRIPTCOMMAND_RESPONSE_HIDE", SCRIPT_RESPONSE_HIDE, PARAM_NONE, PARAM_NONE, false, true},
    {"SCRIPTCOMMAND_RESPONSE_ADDCOLOBJ", SCRIPT_RESPONSE_ADDCOLOBJ, PARAM_NONE, PARAM_NONE, false, true},
    {"SCRIPTCOMMAND_RESPONSE_MOVEBALLPOS", SCRIPT_RESPONSE_MOVEBALLPOS, PARAM_NONE, PARAM_TEXT, false, true},
    {"SCRIPTCOMMAND_RESPONSE_HIDE_OBJ", SCRIPT_RESPONSE_HIDE_OBJ, PARAM_NONE, PARAM_TEXT, false, true},
    {"SCRIPTCOMMAND_RESPONSE_SHOW_OBJ", SCRIPT_RESPONSE_SHOW_OBJ, PARAM_NONE, PARAM_TEXT, false, true},
    {"SCRIPTCOMMAND_RESPONSE_SHOW_OBJ_RANDOM", SCRIPT_RESPONSE_SHOW_OBJ_RANDOM, PARAM_NONE, PARAM_TEXT, false,
     true},
    {"SCRIPTCOMMAND_RESPONSE_ADD_PLAYER_ITEM", SCRIPT_RESPONSE_ADD_PLAYER_ITEM, PARAM_NONE, PARAM_TEXT, false,
     true},
    {"SCRIPTCOMMAND_RESPONSE_MOVE_BALL_TO_PLAYER", SCRIPT_RESPONSE_MOVE_BALL_TO_PLAYER, PARAM_NONE,
     PARAM_TEXT, false, true},
};

// The template an object was made from is one node that every object of its kind shares, so
// each object draws it in its own place before its children.
void RenderTemplate(OrvoNode* shared) {
    if (shared == nullptr) return;
    shared->RenderBegin();
    shared->Render();
    shared->RenderEnd();
}

}  // namespace

// The name has to match exactly, including case. A null or unknown name, or one that belongs only
// to the other list, gives the default command, which LoadScript recognises by SCRIPT_UNKNOWN.
CSceneScriptCommand SceneScript_ParseCommand(const char* name, const char* parameter, bool main) {
    CSceneScriptCommand command;
    const std::string text = parameter != nullptr ? parameter : "";
    for (const CCommandName& entry : kCommands) {
        if (name == nullptr || std::string(name) != entry.name) continue;
        if (!(main ? entry.inMain : entry.inResponse)) return command;
        command.m_Code = entry.code;
        switch (main ? entry.main : entry.response) {
            case PARAM_INTEGER:
                command.m_Integer = OrvoStringConverter::ToInt(OrvoString(text.c_str()));
                break;
            case PARAM_REAL:
                command.m_Real = OrvoStringConverter::ToFloat(OrvoString(text.c_str()));
                break;
            case PARAM_TEXT:
                command.m_Text = Wide(text.c_str());
                break;
            case PARAM_KIND_NAME: {
                // "4,gate" gives the integer 4 and the text "gate". Without a comma, as in "2",
                // the whole text is the number and the name is empty.
                const size_t comma = text.find(',');
                command.m_Integer = OrvoStringConverter::ToInt(OrvoString(text.substr(0, comma).c_str()));
                command.m_Text = Wide(comma == std::string::npos ? "" : text.substr(comma + 1).c_str());
                break;
            }
            case PARAM_WHILE:
            case PARAM_NONE:
                break;
        }
        return command;
    }
    return command;
}

// ---- The common part ----

CSceneObject::CSceneObject(const OrvoString& name) : OrvoNode(name), m_InitialMatrix(mat4_identity) {
    Dependent(false);
}

void CSceneObject::SetInitialMatrix(const OrvoMat4A16& matrix) {
    m_InitialMatrix = matrix;
}

OrvoVec3 CSceneObject::GetWorldPosition() const {
    const OrvoMat4A16 world = GetWorldMatrix();
    return OrvoVec3(world[3].x, world[3].y, world[3].z);
}

// Rendering and updating are switched together, so a hidden object also has no collisions:
// TestCollision needs IsUpdate.
void CSceneObject::SetShown(bool shown) {
    EnableRender(shown);
    EnableUpdate(shown);
}

void CSceneObject::ClampToField() {
    const OrvoVec3 at = GetWorldPosition();
    const float x = std::fmin(std::fmax(at.x, kFieldMinX), kFieldMaxX);
    const float z = std::fmin(std::fmax(at.z, kFieldMinZ), kFieldMaxZ);
    // Moves by the difference only: x = 30 is brought to 28.5 by a shift of -1.5, and the height
    // stays. An object already inside keeps its matrix untouched.
    if (x != at.x || z != at.z) WTranslate(x - at.x, 0.0f, z - at.z);
}

OrvoAABB CSceneObject::WorldBox(bool useOwnBox) const {
    return GetBox(useOwnBox).Transform(GetWorldMatrix());
}

// ---- Templates ----

CSceneModelTemplate::CSceneModelTemplate(const CSceneObjectInfo& info) : OrvoModelNode(info.m_Model) {
    Rename(info.m_Name);
    ModelInstall();
    if (!info.m_Animation.IsEmpty()) {
        // The controller belongs to the shared template, so the objects drawn from it show the
        // same animation.
        if (OrvoAnimationController* controller = CreateAnimation(info.m_Animation))
            controller->Play(0.0f).Loop(true);
    }
    if (info.m_Projection) SetRenderState(ORVORENDERSTATE_SHADOW, 1);
}

OrvoAABB CSceneModelTemplate::GetMeshBox() const {
    const OrvoEntity* entity = OrvoEntity::DynamicCast(GetChild(0u));
    if (entity == nullptr || entity->GetMesh().IsNull()) return kEmptyBox;
    return entity->GetMesh()->GetAABB();
}

CSceneEffectTemplate::CSceneEffectTemplate(const CSceneEffectInfo& info)
    : CGameEffectNode(info.m_Effect, false) {
    Rename(info.m_Name);
}

// ---- Effect objects ----

CSceneEffectObject::CSceneEffectObject(OrvoNode* scene, CSceneEffectTemplate* effectTemplate,
                                       const CSceneNodeInfo& info)
    : CSceneObject(info.m_Name), m_WorldMatrix(mat4_identity), m_pTemplate(effectTemplate) {
    ParentFor(scene, info.m_Parent)->AddChild(this);
    m_bTransparent = info.m_Transparent;
    m_Id = info.m_Id;
    m_Box = OrvoAABB(OrvoStringConverter::ToVec3(info.m_BoxMin), OrvoStringConverter::ToVec3(info.m_BoxMax));
}

int CSceneEffectObject::Update(float time, bool originOnly, bool descend) {
    const int result = OrvoNode::Update(time, originOnly, descend);
    // Read after the base update, so the stored matrix includes what that update moved.
    m_WorldMatrix = GetWorldMatrix();
    return result;
}

void CSceneEffectObject::Render() {
    RenderTemplate(m_pTemplate);
    OrvoNode::Render();
}

OrvoAABB CSceneEffectObject::GetBox(bool) const {
    return m_Box;
}

// ---- Scripted objects ----

CSceneScriptObject::CSceneScriptObject(OrvoNode* scene, CSceneModelTemplate* modelTemplate,
                                       const CSceneNodeInfo& info)
    : CSceneObject(info.m_Name),
      m_WorldMatrix(mat4_identity),
      m_OwnBox(kEmptyBox),
      m_pEventSet(std::make_unique<CObjectEventSet>()),
      m_pTemplate(modelTemplate) {
    m_pEventSet->SetMode(MissionModeObject());
    m_pEventSet->SetOwner(this);
    OrvoNode* parent = ParentFor(scene, info.m_Parent);
    parent->AddChild(this);
    m_bTransparent = info.m_Transparent;
    m_Id = info.m_Id;
    // Both corners have to be given; with either missing, the object keeps using its template's
    // mesh box.
    if (!info.m_BoxMin.IsEmpty() && !info.m_BoxMax.IsEmpty()) {
        m_bOwnBox = true;
        m_OwnBox =
            OrvoAABB(OrvoStringConverter::ToVec3(info.m_BoxMin), OrvoStringConverter::ToVec3(info.m_BoxMax));
    }
    m_pArrow = new OrvoModelNode(OrvoString(kSceneArrowModel));
    if (OrvoAnimationController* controller = m_pArrow->CreateAnimation(OrvoString(kSceneArrowAnimation)))
        controller->Play(0.0f).Loop(true);
    // The arrow is a sibling and not a child, so it doesn't follow the object by itself;
    // PlaceArrow moves it and SetPartShown switches it.
    parent->AddChild(m_pArrow);
    m_pArrow->EnableRender(false);
    m_pArrow->EnableUpdate(false);
}

CSceneScriptObject::~CSceneScriptObject() {
    m_pEventSet.reset();  // first, before the script and its conditions
}

int CSceneScriptObject::Update(float time, bool originOnly, bool descend) {
    const int result = OrvoNode::Update(time, originOnly, descend);
    m_WorldMatrix = GetWorldMatrix();
    if (m_pArrow != nullptr && m_pArrow->IsRender()) PlaceArrow();
    if (m_bRunning) {
        StepScript();
        // IsUpdate is asked after the script step, because a HIDE command may just have switched
        // the object off.
        if (m_pEventSet != nullptr && IsUpdate()) m_pEventSet->Update();
    }
    return result;
}

void CSceneScriptObject::Render() {
    RenderTemplate(m_pTemplate);
    OrvoNode::Render();
}

OrvoAABB CSceneScriptObject::GetBox(bool useOwnBox) const {
    if (useOwnBox && m_bOwnBox) return m_OwnBox;
    return m_pTemplate != nullptr ? m_pTemplate->GetMeshBox() : kEmptyBox;
}

// Replaces commands, labels, events and collision actors. The old ones are dropped before parsing,
// so a failed load returns false and leaves an empty script. m_CommandIndex isn't touched here;
// ClearScript and Reset set it to -1.
bool CSceneScriptObject::LoadScript(const char* file) {
    m_CollisionActors.clear();
    m_Commands.clear();
    m_Labels.clear();
    m_pEventSet->Clear();
    CDataRows document;
    CDataRow root;
    const bool parsed =
        document.ParseDocument(file != nullptr ? file : "", "scripts") && document.Read(0, root);
    if (parsed) {
        CDataRows scripts, events;
        CDataRow row;
        root.Children("script", scripts);
        for (unsigned i = 0; i < scripts.Count(); ++i) {
            if (!scripts.Read(i, row)) continue;
            // Each attribute is copied: an element's attribute text lasts only until its next read.
            const OrvoString name = row.String("command"), parameter = row.String("parameter");
            CSceneScriptCommand command = SceneScript_ParseCommand(name.c_str(), parameter.c_str(), true);
            if (command.m_Code == SCRIPT_UNKNOWN && row.Has("command"))
                row.Report("command %s is not a script command; it does nothing", name.c_str());
            // The label gets the index its own command is about to take, 2 for the third command.
            // emplace keeps the first entry, so a repeated name still leads to its first place.
            if (command.m_Code == SCRIPT_LABEL && !command.m_Text.IsEmpty())
                m_Labels.emplace(command.m_Text, int32_t(m_Commands.size()));
            // An unknown command is stored too, so the places that GOTOCOMMAND counts stay those
            // of the written script.
            m_Commands.push_back(command);
        }
        root.Children("EVENT", events);
        for (unsigned i = 0; i < events.Count(); ++i) {
            if (!events.Read(i, row)) continue;
            CScriptEvent event;
            event.m_Id = row.Integer("ID");
            CDataRows conditions, responses, commands;
            CDataRow condition, response, script;
            row.Children("condition", conditions);
            // Only the first condition and the first response of an event are read, though that
            // response may hold several commands.
            if (conditions.Count() > 0 && conditions.Read(0, condition)) {
                event.m_ConditionType = condition.Integer("type");
                event.m_ActorType = condition.Integer("actorType");
                event.m_ActorName = condition.String("actorName");
                event.m_Action = condition.String("action");
            }
            row.Children("response", responses);
            if (responses.Count() > 0 && responses.Read(0, response)) {
                response.Children("script", commands);
                for (unsigned k = 0; k < commands.Count(); ++k) {
                    if (!commands.Read(k, script)) continue;
                    const OrvoString name = script.String("command"), parameter = script.String("parameter");
                    event.m_Responses.push_back(
                        SceneScript_ParseCommand(name.c_str(), parameter.c_str(), false));
                }
            }
            m_pEventSet->AddEvent(event);
        }
    }
    m_CollisionActors.clear();
    return parsed;
}

// Puts the index before the first command, so a script loaded afterwards starts at its top.
// Collision actors and m_bRunning are kept.
void CSceneScriptObject::ClearScript() {
    m_CommandIndex = -1;
    m_Labels.clear();
    m_pEventSet->Clear();
    m_Commands.clear();
}

void CSceneScriptObject::Reset() {
    SetMatrix(GetInitialMatrix());
    m_CommandIndex = -1;
    m_Labels.clear();
    m_bRunning = false;
}

void CSceneScriptObject::StepScript() {
    // The signed cast makes an empty list give -1, so nothing runs. The index moves before the
    // command does, which lets a jump simply overwrite it: a jump that leaves 4 makes command 5
    // run next. After the last command the script rests.
    if (m_CommandIndex < int32_t(m_Commands.size()) - 1) {
        ++m_CommandIndex;
        // A copy: the command may reload or clear the script.
        const CSceneScriptCommand command = m_Commands[size_t(m_CommandIndex)];
        ExecuteCommand(command);
    }
}

void CSceneScriptObject::ExecuteCommand(const CSceneScriptCommand& command) {
    // The front of m_Conditions is the innermost evaluated IF. While it is false, only IF, ELSE
    // and ENDIF are handled, since they are needed to find the matching end.
    const bool skipping = !m_Conditions.empty() && !m_Conditions.front();
    const int32_t code = command.m_Code;
    if (skipping && code != SCRIPT_IF && code != SCRIPT_ELSE && code != SCRIPT_ENDIF) return;
    switch (code) {
        case SCRIPT_ADDCOLLISIONACTOR:
            AddCollisionActor(command);
            break;
        case SCRIPT_HIDE:
            SetShown(false);
            break;
        case SCRIPT_GOTOCOMMAND: {
            // The next step runs the command that many places after this one; a target before
            // the first command or beyond the last is refused.
            const int64_t target = int64_t(m_CommandIndex) + int64_t(command.m_Integer);
            if (target < 0 || target >= int64_t(m_Commands.size())) break;
            // One less than the target, as StepScript adds one: at index 5 with parameter 3 the
            // target is 8, 7 is stored and 8 runs next. Parameter 0 repeats this command.
            m_CommandIndex = int32_t(target - 1);
            break;
        }
        case SCRIPT_IF:
            if (skipping) {
                // An IF inside a skipped block is only counted and its condition isn't evaluated;
                // its own ENDIF takes the count back.
                ++m_SkipDepth;
            } else if (m_SkipDepth == 0) {
                m_Conditions.push_front(EvaluateCondition(command.m_Text));
            }
            break;
        case SCRIPT_ELSE:
            // At a depth above 0 the ELSE belongs to a skipped inner IF and must not flip the
            // outer condition.
            if (m_SkipDepth == 0 && !m_Conditions.empty()) m_Conditions.front() = !m_Conditions.front();
            break;
        case SCRIPT_ENDIF:
            // The pop is tested before the count goes down, so one ENDIF never does both for a
            // nested block. With IF FALSE, IF A, ENDIF, ENDIF the inner IF raises the depth to 1,
            // the first ENDIF only lowers it to 0, and the second pops the outer condition.
            if (m_SkipDepth == 0 && !m_Conditions.empty()) m_Conditions.pop_front();
            if (!m_Conditions.empty() && !m_Conditions.front() && m_SkipDepth > 0) --m_SkipDepth;
            break;
        case SCRIPT_LABEL: {
            // Passing a label forgets all open conditions, so an ENDIF after it no longer closes a
            // block opened before it. With a unique name the index stays as it is.
            const int32_t index = FindLabel(command.m_Text);
            if (index >= 0) {
                m_CommandIndex = index;
                m_Conditions.clear();
            }
            break;
        }
        case SCRIPT_GOTO: {
            const int32_t index = FindLabel(command.m_Text);
            // Leaves the index on the label, so the command after it runs next. The label itself
            // isn't executed, and open conditions therefore stay. An unknown label makes this
            // command do nothing.
            if (index >= 0) m_CommandIndex = index;
            break;
        }
        case SCRIPT_PLAYANIMATION:
            if (m_pTemplate != nullptr) {
                // This acts on the shared template, so the animation changes for every object
                // drawn from it.
                m_pTemplate->RemoveAllAnimations();
                if (OrvoAnimationController* controller =
                        m_pTemplate->CreateAnimation(Narrow(command.m_Text)))
                    controller->Play(0.0f).Loop(true);
            }
            break;
        default:
            break;
    }
}

// Registers an actor by name for TestCollision, only while the mission mode is active. The kind
// picks the lookup here and the cast in ActorBox: 1 is a named actor, 2 the ball, 4 a stage
// object; another kind registers nothing.
void CSceneScriptObject::AddCollisionActor(const CSceneScriptCommand& command) {
    CMatchMode* mission = MissionModeObject();
    if (mission == nullptr || !mission->IsActive()) return;
    const OrvoString name = Narrow(command.m_Text);
    const void* actor = nullptr;
    switch (command.m_Integer) {
        case 1:
            actor = mission->FindNamedActor(name.c_str());
            break;
        case 2:
            // Converted to CMatchActor before it becomes a void pointer, because ActorBox casts it
            // back to exactly that type and a base class may lie at another address than the whole
            // object.
            actor = static_cast<const CMatchActor*>(mission->GetBall());
            break;
        case 4:
            actor = mission->FindStageObject(name.c_str());
            break;
        default:
            return;
    }
    // The first registration of a name stays, with its contact flags, even when its lookup gave
    // null; ActorBox answers false for such an entry.
    if (m_CollisionActors.count(name) != 0) return;
    CCollisionActorEntry entry;
    entry.m_pActor = actor;
    entry.m_Kind = command.m_Integer;
    entry.m_Name = name;
    m_CollisionActors.emplace(name, entry);
}

bool CSceneScriptObject::ActorBox(const CCollisionActorEntry& entry, OrvoAABB& box) const {
    if (entry.m_pActor == nullptr) return false;
    if (entry.m_Kind == 1 || entry.m_Kind == 2) {
        box = static_cast<const CMatchActor*>(entry.m_pActor)->GetWorldBox();
        return true;
    }
    if (entry.m_Kind == 4) {
        box = static_cast<const CSceneObject*>(entry.m_pActor)->WorldBox(false);
        return true;
    }
    return false;
}

// Turns a lasting overlap into one pending contact. The first overlapping test sets both flags and
// answers true; once ReportCollision has cleared m_bPending, further tests answer false while the
// boxes still overlap, unless raw is set. A test that finds them apart clears both flags, so the
// next touch counts as new.
bool CSceneScriptObject::TestCollision(const OrvoString& name, bool raw) {
    if (!IsUpdate()) return false;
    const auto found = m_CollisionActors.find(name);
    if (found == m_CollisionActors.end() || !(found->second.m_Name == name)) return false;
    CCollisionActorEntry& entry = found->second;
    OrvoAABB other(kEmptyBox);
    const bool overlap = ActorBox(entry, other) && Overlap(WorldBox(true), other);
    if (!overlap) {
        entry.m_bColliding = false;
        entry.m_bPending = false;
    } else if (!entry.m_bColliding) {
        entry.m_bColliding = true;
        entry.m_bPending = true;
    }
    return raw ? overlap : entry.m_bPending;
}

void CSceneScriptObject::ReportCollision(const OrvoString& name) {
    CMatchMode* mission = MissionModeObject();
    if (mission == nullptr || !mission->IsActive()) return;
    const auto found = m_CollisionActors.find(name);
    if (found == m_CollisionActors.end() || !found->second.m_bPending) return;
    const CCollisionActorEntry& entry = found->second;
    // A stage object, kind 4, isn't a CMatchActor, so the mode is told of it with a null actor.
    CMatchActor* actor = entry.m_Kind == 1 || entry.m_Kind == 2
                             ? const_cast<CMatchActor*>(static_cast<const CMatchActor*>(entry.m_pActor))
                             : nullptr;
    mission->OnSceneObjectCollided(this, actor);
    found->second.m_bPending = false;
}

void CSceneScriptObject::SetShown(bool shown) {
    CSceneObject::SetShown(shown);
    // The arrow is hidden in both cases; showing it takes a separate SetPartShown(4, true)
    // afterwards.
    SetPartShown(4, false);
}

void CSceneScriptObject::SetPartShown(int32_t part, bool shown) {
    if (part != 4 || m_pArrow == nullptr) return;
    m_pArrow->EnableRender(shown);
    m_pArrow->EnableUpdate(shown);
}

void CSceneScriptObject::PlaceArrow() {
    if (m_pArrow == nullptr) return;
    const OrvoMat4A16& local = GetMatrix();
    // The turn about the y axis comes from the matrix's third axis: (1, 0, 0) gives atan2(1, 0),
    // about 1.571, a quarter turn. Tilt is left out, so the arrow stays upright.
    const float heading = std::atan2(local[2].x, local[2].z);
    // Rebuilt from identity each time, so turns and shifts don't add up. Local coordinates fit
    // because arrow and object share a parent.
    m_pArrow->Identity();
    m_pArrow->RotateY(heading);
    m_pArrow->WTranslate(local[3].x, local[3].y + 1.5f, local[3].z);
}

bool CSceneScriptObject::EvaluateCondition(const OrvoWString& text) {
    // Only the exact text FALSE is false; an empty text or a lower-case false counts as true.
    return !(text == u"FALSE");
}

int32_t CSceneScriptObject::FindLabel(const OrvoWString& text) const {
    const auto found = m_Labels.find(text);
    return found != m_Labels.end() ? found->second : -1;
}

// Folds the script position, flags, conditions, contacts and pose into the running hash. The order
// of the calls and the bit values are part of the result, so changing either changes the match
// hash. Running and rendered but not updating, with no mark, gives 1 + 4 = 5 for the flags.
uint64_t CSceneScriptObject::HashState(uint64_t hash) const {
    hash = MatchHash_I32(hash, m_CommandIndex);
    hash = MatchHash_U32(
        hash, (m_bRunning ? 1u : 0u) | (IsUpdate() ? 2u : 0u) | (IsRender() ? 4u : 0u) | (m_bMark ? 8u : 0u));
    hash = MatchHash_I32(hash, m_UseCount);
    hash = MatchHash_I32(hash, m_SkipDepth);
    hash = MatchHash_U32(hash, uint32_t(m_Conditions.size()));
    for (bool condition : m_Conditions) hash = MatchHash_U32(hash, condition ? 1u : 0u);
    for (const auto& [name, entry] : m_CollisionActors) {
        hash = MatchHash_Text(hash, name.c_str());
        hash = MatchHash_U32(hash, (entry.m_bColliding ? 1u : 0u) | (entry.m_bPending ? 2u : 0u));
    }
    if (m_pEventSet != nullptr) hash = MatchHash_U32(hash, m_pEventSet->GetLatch() ? 1u : 0u);
    return MatchHash_Matrix(hash, GetWorldMatrix());
}
