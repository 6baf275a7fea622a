#pragma once

// The tuning parameters of match play, one line each, in the order in which they are
// registered in the parameter dictionary "setting" (so also the order of its parameter list),
// one table per family; each family is a settings group of GameSettings.h, and
// ORVO_GAME_SETTINGS is all of them in that order:
//
//     X(member, read accessor, name in the settings file, type code, kind, built-in default)
//
// The kind decides how a value text is converted (GameSettings.h); the type code only
// describes the parameter in the dictionary's list. SETTING_ANGLE holds the cosine of an angle
// given in degrees, and its default is that angle.

// clang-format off
// Match set-up and timing
#define ORVO_MATCH_SETTINGS(X) \
    X(version,                   GetVersion,                   "version",                   0, TEXT,     "Ver 2006") \
    X(singleVersionPlayerNumber, GetSingleVersionPlayerNumber, "singleVersionPlayerNumber", 4, UNSIGNED, 6u) \
    X(gravity,                   GetGravity,                   "gravity",                   9, REAL,     9.8f * kPerSecondSquaredToPerFrame) \
    X(fps,                       GetFps,                       "fps",                       4, UNSIGNED, 60u) \
    X(periodNumber,              GetPeriodNumber,              "periodNumber",              4, UNSIGNED, 2u) \
    X(periodTime,                GetPeriodTime,                "periodTime",                4, UNSIGNED, 300u) \
    X(redZoneRatio,              GetRedZoneRatio,              "redZoneRatio",              4, REAL,     0.1f) \
    X(halfTime,                  GetHalfTime,                  "halfTime",                  4, UNSIGNED, 20u) \
    X(fadeTime,                  GetFadeTime,                  "fadeTime",                  4, UNSIGNED, 3u)

// Ball physics
#define ORVO_BALL_SETTINGS(X) \
    X(kickYAngleA,               GetKickYAngleA,               "kickYAngleA",               4, REAL,     7.0f) \
    X(kickYAngleB,               GetKickYAngleB,               "kickYAngleB",               4, REAL,     5.0f) \
    X(ballWeight,                GetBallWeight,                "ballWeight",                4, REAL,     5.0f) \
    X(airFriction,               GetAirFriction,               "airFriction",               4, REAL,     0.007f) \
    X(resistence,                GetResistence,                "resistence",                4, REAL,     0.1f) \
    X(mResistence,               GetMResistence,               "mResistence",               4, REAL,     3.2f) \
    X(rResistence,               GetRResistence,               "rResistence",               4, REAL,     4.9f)

// Match cameras
#define ORVO_CAMERA_SETTINGS(X) \
    X(cameraTranY,               GetCameraTranY,               "cameraTranY",               9, REAL,     0.0f) \
    X(cameraDistance,            GetCameraDistance,            "cameraDistance",            9, REAL,     -20.0f) \
    X(cameraDistanceMax,         GetCameraDistanceMax,         "cameraDistanceMax",         9, REAL,     -10.0f) \
    X(cameraDistanceMin,         GetCameraDistanceMin,         "cameraDistanceMin",         9, REAL,     -30.0f) \
    X(cameraDistanceStep,        GetCameraDistanceStep,        "cameraDistanceStep",        9, REAL,     2.0f) \
    X(cameraTopDistance,         GetCameraTopDistance,         "cameraTopDistance",         9, REAL,     -60.0f) \
    X(cameraTopPitch,            GetCameraTopPitch,            "cameraTopPitch",            9, REAL,     90.0f) \
    X(cameraTopYaw,              GetCameraTopYaw,              "cameraTopYaw",              9, REAL,     0.0f) \
    X(cameraTopTranY,            GetCameraTopTranY,            "cameraTopTranY",            9, REAL,     0.0f) \
    X(cameraTopDuration,         GetCameraTopDuration,         "cameraTopDuration",         9, UNSIGNED, 5000u) \
    X(cameraZoomNormal,          GetCameraZoomNormal,          "cameraZoomNormal",          9, REAL,     -25.0f) \
    X(cameraZoomIn1,             GetCameraZoomIn1,             "cameraZoomIn1",             9, REAL,     -10.0f) \
    X(cameraZoomIn2,             GetCameraZoomIn2,             "cameraZoomIn2",             9, REAL,     -15.0f) \
    X(cameraZoomInCeremony1,     GetCameraZoomInCeremony1,     "cameraZoomInCeremony1",     9, REAL,     -7.0f) \
    X(cameraPitch,               GetCameraPitch,               "cameraPitch",               9, REAL,     25.0f)

// Fury and the A-zone
#define ORVO_FURY_SETTINGS(X) \
    X(furyInit,                  GetFuryInit,                  "furyInit",                  9, REAL,     500.0f) \
    X(furyMin,                   GetFuryMin,                   "furyMin",                   9, REAL,     0.0f) \
    X(furyMax,                   GetFuryMax,                   "furyMax",                   9, REAL,     1000.0f) \
    X(furyIncrease,              GetFuryIncrease,              "furyIncrease",              9, REAL,     3.0f) \
    X(AzoneEnable,               GetAzoneEnable,               "AzoneEnable",               2, BOOL,     true) \
    X(AZoneHeight,               GetAZoneHeight,               "AZoneHeight",               9, REAL,     0.5f) \
    X(AZoneEffectArea,           GetAZoneEffectArea,           "AZoneEffectArea",           9, REAL,     1.0f) \
    X(AZoneActiveArea,           GetAZoneActiveArea,           "AZoneActiveArea",           9, REAL,     3.0f) \
    X(AZoneAngle,                GetAZoneAngle,                "AZoneAngle",                9, ANGLE,    90.0f) \
    X(BallSpeedCamera,           GetBallSpeedCamera,           "BallSpeedCamera",           9, REAL,     0.02f)

// Player movement, kicks, passes and steals
#define ORVO_PLAYER_SETTINGS(X) \
    X(NearDistance,              GetNearDistance,              "NearDistance",              9, REAL,     0.6f) \
    X(FarDistance,               GetFarDistance,               "FarDistance",               9, REAL,     1.0f) \
    X(Line,                      GetLine,                      "Line",                      9, REAL,     0.015f) \
    X(ExpenseSpeed,              GetExpenseSpeed,              "ExpenseSpeed",              9, REAL,     0.65f) \
    X(PlayerLowSpeed,            GetPlayerLowSpeed,            "PlayerLowSpeed",            9, REAL,     1.1f) \
    X(PlayerSpeedupRate,         GetPlayerSpeedupRate,         "PlayerSpeedupRate",         9, REAL,     0.0367f) \
    X(PlayerHighSpeed,           GetPlayerHighSpeed,           "PlayerHighSpeed",           9, REAL,     1.4f) \
    X(PlayerSpeedupRateHigh,     GetPlayerSpeedupRateHigh,     "PlayerSpeedupRateHigh",     9, REAL,     0.0467f) \
    X(StrongKickPrecise,         GetStrongKickPrecise,         "StrongKickPrecise",         9, REAL,     30.0f) \
    X(WeakKickPrecise,           GetWeakKickPrecise,           "WeakKickPrecise",           9, REAL,     50.0f) \
    X(KickPowerMax,              GetKickPowerMax,              "KickPowerMax",              9, REAL,     50.0f) \
    X(KickPowerMin,              GetKickPowerMin,              "KickPowerMin",              9, REAL,     15.0f) \
    X(WeakKickLimit,             GetWeakKickLimit,             "WeakKickLimit",             9, REAL,     0.5f) \
    X(BallSpeedLimit,            GetBallSpeedLimit,            "BallSpeedLimit",            9, REAL,     0.04f) \
    X(StealBallMissRate,         GetStealBallMissRate,         "StealBallMissRate",         9, REAL,     0.2f) \
    X(PassAreaLimit,             GetPassAreaLimit,             "PassAreaLimit",             9, REAL,     0.6f) \
    X(PassPowerLimit,            GetPassPowerLimit,            "PassPowerLimit",            9, REAL,     25.0f) \
    X(SuddenKickRate,            GetSuddenKickRate,            "SuddenKickRate",            9, REAL,     1.0f) \
    X(LoopKickRate,              GetLoopKickRate,              "LoopKickRate",              9, REAL,     1.0f) \
    X(PushMissRate,              GetPushMissRate,              "PushMissRate",              9, REAL,     0.2f)

// Action timings
#define ORVO_ACTION_SETTINGS(X) \
    X(TaskPassDelay,             GetTaskPassDelay,             "TaskPassDelay",             9, REAL,     9.0f) \
    X(TaskKickDelay,             GetTaskKickDelay,             "TaskKickDelay",             9, REAL,     24.0f) \
    X(TaskSuperKickDelay,        GetTaskSuperKickDelay,        "TaskSuperKickDelay",        9, REAL,     78.0f) \
    X(TaskSnatchDelay,           GetTaskSnatchDelay,           "TaskSnatchDelay",           9, REAL,     15.0f) \
    X(TaskSnatchContinue,        GetTaskSnatchContinue,        "TaskSnatchContinue",        9, REAL,     15.0f) \
    X(TaskSnatchEnd,             GetTaskSnatchEnd,             "TaskSnatchEnd",             9, REAL,     30.0f) \
    X(TaskSuddenKickDelay,       GetTaskSuddenKickDelay,       "TaskSuddenKickDelay",       9, REAL,     24.0f) \
    X(TaskLoopKickDelay,         GetTaskLoopKickDelay,         "TaskLoopKickDelay",         9, REAL,     9.0f) \
    X(TaskHeadHoldContinue,      GetTaskHeadHoldContinue,      "TaskHeadHoldContinue",      9, REAL,     360.0f) \
    X(TaskPassSignDelay,         GetTaskPassSignDelay,         "TaskPassSignDelay",         9, REAL,     81.0f) \
    X(PlayerCoolTime,            GetPlayerCoolTime,            "PlayerCoolTime",            9, REAL,     1.0f) \
    X(PlayerPowerSpeed,          GetPlayerPowerSpeed,          "PlayerPowerSpeed",          9, REAL,     1.2f)

// Points and SP
#define ORVO_POINT_SETTINGS(X) \
    X(AssistAvailibleSec,        GetAssistAvailibleSec,        "AssistAvailibleSec",        4, UNSIGNED, 10u) \
    X(AverageSP,                 GetAverageSP,                 "AverageSP",                 9, REAL,     400.0f) \
    X(m_1vs1TSPRatio,            Get1vs1TSPRatio,              "1vs1TSPRatio",              9, REAL,     0.7f) \
    X(m_2vs2TSPRatio,            Get2vs2TSPRatio,              "2vs2TSPRatio",              9, REAL,     0.85f) \
    X(m_3vs3TSPRatio,            Get3vs3TSPRatio,              "3vs3TSPRatio",              9, REAL,     1.0f) \
    X(GoalPoint,                 GetGoalPoint,                 "GoalPoint",                 9, REAL,     100.0f) \
    X(GoalGetterBonusRatio,      GetGoalGetterBonusRatio,      "GoalGetterBonusRatio",      9, REAL,     1.0f) \
    X(PassComboPoint,            GetPassComboPoint,            "PassComboPoint",            9, REAL,     20.0f) \
    X(AssistPoint,               GetAssistPoint,               "AssistPoint",               9, REAL,     50.0f) \
    X(PassPoint,                 GetPassPoint,                 "PassPoint",                 9, REAL,     15.0f) \
    X(StealPoint,                GetStealPoint,                "StealPoint",                9, REAL,     5.0f) \
    X(PushPoint,                 GetPushPoint,                 "PushPoint",                 9, REAL,     10.0f) \
    X(UsingItemPoint,            GetUsingItemPoint,            "UsingItemPoint",            9, REAL,     20.0f) \
    X(UsingUAPointDivisor,       GetUsingUAPointDivisor,       "UsingUAPointDivisor",       9, REAL,     20.0f) \
    X(UsingSAPointDivisor,       GetUsingSAPointDivisor,       "UsingSAPointDivisor",       9, REAL,     20.0f) \
    X(WinSPRatio,                GetWinSPRatio,                "WinSPRatio",                9, REAL,     2.0f) \
    X(LoseSPRatio,               GetLoseSPRatio,               "LoseSPRatio",               9, REAL,     1.0f)

// Option defaults
#define ORVO_OPTION_SETTINGS(X) \
    X(ControlType,               GetControlType,               "ControlType",               4, UNSIGNED, 0u) \
    X(BGMSound,                  GetBGMSound,                  "BGMSound",                  4, UNSIGNED, 5u) \
    X(SESound,                   GetSESound,                   "SESound",                   4, UNSIGNED, 5u) \
    X(GraphicAntialiasing,       GetGraphicAntialiasing,       "GraphicAntialiasing",       4, UNSIGNED, 0u) \
    X(GraphicShadow,             GetGraphicShadow,             "GraphicShadow",             4, UNSIGNED, 0u) \
    X(GraphicCartoonRendering,   GetGraphicCartoonRendering,   "GraphicCartoonRendering",   4, UNSIGNED, 1u)

// Fury in practice
#define ORVO_PRACTICE_SETTINGS(X) \
    X(PractiseFuryIncMultiple,   GetPractiseFuryIncMultiple,   "PractiseFuryIncMultiple",   9, REAL,     10.0f)

// Goalkeeper
#define ORVO_KEEPER_SETTINGS(X) \
    X(GKMoveSpdUpper,            GetGKMoveSpdUpper,            "GKMoveSpdUpper",            9, REAL,     100.0f) \
    X(GKMoveSpdLower,            GetGKMoveSpdLower,            "GKMoveSpdLower",            9, REAL,     -50.0f)

// Every parameter, family by family.
#define ORVO_GAME_SETTINGS(X) \
    ORVO_MATCH_SETTINGS(X) \
    ORVO_BALL_SETTINGS(X) \
    ORVO_CAMERA_SETTINGS(X) \
    ORVO_FURY_SETTINGS(X) \
    ORVO_PLAYER_SETTINGS(X) \
    ORVO_ACTION_SETTINGS(X) \
    ORVO_POINT_SETTINGS(X) \
    ORVO_OPTION_SETTINGS(X) \
    ORVO_PRACTICE_SETTINGS(X) \
    ORVO_KEEPER_SETTINGS(X)
// clang-format on
