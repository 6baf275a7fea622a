#pragma once

// The objects of a match stage's scene. Props on model templates are scripted objects: each can
// load a script file, a list of commands run one per frame (with IF, ELSE, ENDIF, LABEL and
// GOTO) and events whose responses run when their conditions hold (the event set of
// ObjectEventSet.h). Effects on effect templates are effect objects. Templates are shared: one
// model or effect node per resource, kept under the stage scene's hidden "Resource" node and
// drawn once per object at the object's place.
//
// Script file: root "scripts"; its "script" children (attributes "command" and "parameter")
// form the main script, its "EVENT" children ("ID"; a "condition" child with "type",
// "actorType", "actorName" and "action"; a "response" child whose "script" children are the
// responses) are events. Commands are parsed once into fixed records; a command name that the
// list does not know keeps its place with code -1 and does nothing, so indices stay valid.
//
// Scripts are outside data: a jump (GOTOCOMMAND) whose target lies before the first command or
// beyond the last is refused and the script goes on with the next command; a file that does
// not parse leaves the object without commands and events.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include "Common/OrvoString.h"
#include "Math/OrvoAABB.h"
#include "Math/OrvoMat4.h"
#include "Object/OrvoModelNode.h"
#include "system/GameEffectNode.h"

class CMatchActor;
class CMatchMode;
class CObjectEventSet;
class CSceneNodeInfo;
class CSceneObjectInfo;
class CSceneEffectInfo;

// Script command codes.
enum EScriptCommand : int32_t {
    SCRIPT_UNKNOWN = -1,
    SCRIPT_WHILE = 0,
    SCRIPT_ADDCOLLISIONACTOR = 13,
    SCRIPT_HIDE = 15,
    SCRIPT_GOTOCOMMAND = 16,
    SCRIPT_IF = 17,
    SCRIPT_ELSE = 18,
    SCRIPT_ENDIF = 19,
    SCRIPT_LABEL = 20,
    SCRIPT_GOTO = 21,
    SCRIPT_PLAYANIMATION = 22,
    SCRIPT_RESPONSE_POOL = 23,
    SCRIPT_RESPONSE_EFFECT = 24,
    SCRIPT_RESPONSE_HIDEEFFECT = 25,
    SCRIPT_RESPONSE_SOUND = 26,
    SCRIPT_RESPONSE_HIDE = 27,
    SCRIPT_RESPONSE_ADDCOLOBJ = 28,
    SCRIPT_RESPONSE_MOVEBALLPOS = 29,
    SCRIPT_RESPONSE_HIDE_OBJ = 30,
    SCRIPT_RESPONSE_SHOW_OBJ = 31,
    SCRIPT_RESPONSE_SHOW_OBJ_RANDOM = 32,
    SCRIPT_RESPONSE_ADD_PLAYER_ITEM = 33,
    SCRIPT_RESPONSE_MOVE_BALL_TO_PLAYER = 34,
};

class CSceneScriptCommand {
public:
    int32_t m_Code = SCRIPT_UNKNOWN;
    int32_t m_Word = -1;
    int32_t m_Integer = 0;
    float m_Real = 0.0f;
    OrvoWString m_Text;
    int32_t m_Extra[3] = {};
};

// Parses one command as the main script (main true) or as a response lists it.
CSceneScriptCommand SceneScript_ParseCommand(const char* name, const char* parameter, bool main);

class CScriptEvent {
public:
    int32_t m_Id = 0;
    int32_t m_ConditionType = 0;
    int32_t m_ActorType = 0;
    OrvoString m_ActorName;
    OrvoString m_Action;
    std::vector<CSceneScriptCommand> m_Responses;
};

// What a scripted object registered to collide with: 1 a named actor, 2 the ball, 4 another
// scene object.
class CCollisionActorEntry {
public:
    const void* m_pActor = nullptr;  // a CMatchActor (kinds 1, 2) or a CSceneObject (kind 4)
    bool m_bColliding = false;
    bool m_bPending = false;
    int32_t m_Kind = 0;
    OrvoString m_Name;
};

// What the stage, the events and the mission mode use of either kind of scene object.
class CSceneObject : public OrvoNode {
public:
    explicit CSceneObject(const OrvoString& name);
    int32_t GetID() const { return m_Id; }
    bool IsTransparent() const { return m_bTransparent; }
    // The object's box in its own frame: its own box when asked and it has one, else its
    // template's.
    virtual OrvoAABB GetBox(bool useOwnBox) const = 0;
    const OrvoMat4A16& GetInitialMatrix() const { return m_InitialMatrix; }
    void SetInitialMatrix(const OrvoMat4A16& matrix);
    // The world position (of the current matrix).
    OrvoVec3 GetWorldPosition() const;
    // Rendering and updating on or off; for scripted objects the arrow stays hidden.
    virtual void SetShown(bool shown);
    virtual void SetPartShown(int32_t /*part*/, bool /*shown*/) {}
    // Moves the object back inside the field (x -28.5..28.5, z -16.5..14.5) in world space.
    void ClampToField();
    // The box moved by the current world matrix, axis-aligned.
    OrvoAABB WorldBox(bool useOwnBox) const;

protected:
    bool m_bTransparent = false;
    int32_t m_Id = 0;
    OrvoMat4A16 m_InitialMatrix;
};

class CSceneModelTemplate : public OrvoModelNode {
public:
    explicit CSceneModelTemplate(const CSceneObjectInfo& info);
    // The box of the first child's mesh (the model's root entity); zero without one.
    OrvoAABB GetMeshBox() const;
};

class CSceneEffectTemplate : public CGameEffectNode {
public:
    explicit CSceneEffectTemplate(const CSceneEffectInfo& info);
};

class CSceneEffectObject : public CSceneObject {
public:
    CSceneEffectObject(OrvoNode* scene, CSceneEffectTemplate* effectTemplate, const CSceneNodeInfo& info);
    int Update(float time, bool originOnly, bool descend) override;
    void Render() override;
    OrvoAABB GetBox(bool useOwnBox) const override;
    const OrvoMat4A16& GetCachedWorldMatrix() const { return m_WorldMatrix; }

private:
    OrvoMat4A16 m_WorldMatrix;
    OrvoAABB m_Box;
    CSceneEffectTemplate* m_pTemplate;
};

class CSceneScriptObject : public CSceneObject {
public:
    // Placed under the scene's sub-node named by the entry's "Parent" (made when missing); the
    // event set gets the mission mode as its mode and this object as its owner.
    CSceneScriptObject(OrvoNode* scene, CSceneModelTemplate* modelTemplate, const CSceneNodeInfo& info);
    ~CSceneScriptObject() override;

    int Update(float time, bool originOnly, bool descend) override;
    void Render() override;
    const OrvoMat4A16& GetCachedWorldMatrix() const { return m_WorldMatrix; }
    OrvoAABB GetBox(bool useOwnBox) const override;
    void IncrementUseCount() { ++m_UseCount; }
    int32_t GetUseCount() const { return m_UseCount; }
    bool GetMarkFlag() const { return m_bMark; }
    void SetMarkFlag(bool mark) { m_bMark = mark; }
    // False when the file does not parse (the object is then without commands and events).
    bool LoadScript(const char* file);
    void ClearScript();
    void StepScript();
    void ExecuteCommand(const CSceneScriptCommand& command);
    void SetRunning(bool running) { m_bRunning = running; }
    bool IsRunning() const { return m_bRunning; }
    void Reset();
    bool TestCollision(const OrvoString& name, bool raw);
    void ReportCollision(const OrvoString& name);
    OrvoModelNode* GetArrow() const { return m_pArrow; }
    void SetShown(bool shown) override;
    // Part 4 is the arrow.
    void SetPartShown(int32_t part, bool shown) override;
    void PlaceArrow();
    static bool EvaluateCondition(const OrvoWString& text);
    void SetCommandIndex(int32_t index) { m_CommandIndex = index; }
    int32_t GetCommandIndex() const { return m_CommandIndex; }
    int32_t FindLabel(const OrvoWString& text) const;

    CSceneModelTemplate* GetTemplate() const { return m_pTemplate; }
    CObjectEventSet* GetEventSet() const { return m_pEventSet.get(); }
    const std::vector<CSceneScriptCommand>& GetCommands() const { return m_Commands; }
    const std::map<OrvoString, CCollisionActorEntry>& GetCollisionActors() const { return m_CollisionActors; }
    const std::deque<bool>& GetConditions() const { return m_Conditions; }
    int32_t GetSkipDepth() const { return m_SkipDepth; }
    // Frame hash of what decides play here: the script state and the place.
    uint64_t HashState(uint64_t hash) const;

private:
    void AddCollisionActor(const CSceneScriptCommand& command);
    // The box of a registered collision actor in world space; false when it has none.
    bool ActorBox(const CCollisionActorEntry& entry, OrvoAABB& box) const;

    OrvoMat4A16 m_WorldMatrix;
    bool m_bMark = false;
    int32_t m_UseCount = 0;
    std::map<OrvoString, CCollisionActorEntry> m_CollisionActors;
    std::vector<CSceneScriptCommand> m_Commands;
    int32_t m_CommandIndex = -1;
    bool m_bRunning = false;
    bool m_bOwnBox = false;
    OrvoAABB m_OwnBox;
    std::unique_ptr<CObjectEventSet> m_pEventSet;
    std::deque<bool> m_Conditions;
    std::map<OrvoWString, int32_t> m_Labels;
    int32_t m_SkipDepth = 0;
    OrvoModelNode* m_pArrow = nullptr;
    CSceneModelTemplate* m_pTemplate;
};

// The marker model and its animation above a scripted object.
inline constexpr const char* kSceneArrowModel = "room_arrow_red.ovm";
inline constexpr const char* kSceneArrowAnimation = "room_arrow_red";
