#pragma once

// The tuning of an AI agent: the keys of an "AIPlayer" entry of "AIConfig.xml", one line each in
// file order, with their types and the values of an agent before any entry is loaded.
//
//     X(key, type, default)      type: INT (the "n" keys), FLOAT ("f"), BOOL ("b")
//
// The key names the situation the value is used in ("NoBody"/"Noboby" a free ball, "Self" the
// ball carrier, "Teammate", "OppTeam", "GoalKeeper" whose ball it is) and its use ("WaitFrames"
// a wait in frames, "Probability" a modulus or weight of a draw, "MinDis" mostly a squared
// distance, "RotateDeg" degrees, "Noise" a jitter radius, "Fury" a fury bound).

#include <cstdint>

// clang-format off
#define ORVO_AI_TUNING(X) \
    X(nUseKiciProbability, INT, 1) \
    X(bUseAutoPass, BOOL, true) \
    X(bUseDash, BOOL, true) \
    X(bUsePush, BOOL, true) \
    X(bUseItem, BOOL, true) \
    X(fMinRandomKickBallOffset, FLOAT, 0.4f) \
    X(fMaxRandomKickBallOffset, FLOAT, 1.0f) \
    X(nNoBodyEnterWaitFramesMin, INT, 20) \
    X(nNoBodyEnterWaitFramesMax, INT, 30) \
    X(nNobodyMoveWaitFrames, INT, 10) \
    X(nNobobyDashProbability, INT, 10) \
    X(fNobobyPushMinDisSq, FLOAT, 2.0f) \
    X(nSelfShootProbability, INT, 20) \
    X(nSelfShootingWaitFrames, INT, 20) \
    X(fSelfAutoPassMinDisSq, FLOAT, 16.0f) \
    X(nSelfAutoPassWaitFrames, INT, 5) \
    X(nSelfKickBallClosestGKWaitFrames, INT, 10) \
    X(nSelfKickBallClosestShootPointWaitFrames, INT, 5) \
    X(nSelfAutoPassThreat, INT, 60) \
    X(nSelfAutoPassProbability, INT, 5) \
    X(nSelfDashProbability, INT, 5) \
    X(fSelfThreatAutoPassMinDisSq, FLOAT, 36.0f) \
    X(nSelfThreatAutoPassWaitFrames, INT, 5) \
    X(nSelfUseDashMinFury, INT, 100) \
    X(nSelfUseDashWaitFrames, INT, 10) \
    X(fSelfFrontAngle, FLOAT, 0.0f) \
    X(fSelfPayAttentionMinDis, FLOAT, 9.0f) \
    X(nSelfPayAttentionWaitFrames, INT, 5) \
    X(fSelfShirkLeftRotateDeg, FLOAT, -75.0f) \
    X(fSelfShirkRightRotateDeg, FLOAT, 75.0f) \
    X(fSelfShirkMoveDis, FLOAT, 3.0f) \
    X(nSelfShirkWaitFrames, INT, 10) \
    X(fSelfBehindShirkMinDis, FLOAT, 4.0f) \
    X(fSelfBehindShirkLeftRotateDeg, FLOAT, -60.0f) \
    X(fSelfBehindShirkRightRotateDeg, FLOAT, 60.0f) \
    X(fSelfBehindShirkMoveDis, FLOAT, 3.0f) \
    X(nSelfBehindShirkMovWaitFrames, INT, 2) \
    X(nSelfBehindNoShirkWaitFrames, INT, 5) \
    X(nSelfMoveToItemBoxWaitFrames, INT, 15) \
    X(nTeammatePushProbability, INT, 10) \
    X(nTeammateGazeProbability, INT, 7) \
    X(fTeammatePushMinDis, FLOAT, 1.44f) \
    X(nTeammatePushMinFury, INT, 10) \
    X(nTeammatePushWaitFrames, INT, 10) \
    X(fTeammateKeepMoveNoise, FLOAT, 3.0f) \
    X(nTeammateKeepMoveWaitFrames, INT, 15) \
    X(fTeammateShootZoneMinDisSq, FLOAT, 25.0f) \
    X(fTeammateInShootZonePushMinDis, FLOAT, 9.0f) \
    X(nTeammateInShootZonePushWaitFrames, INT, 10) \
    X(nTeammateInShootZonePushProbability, INT, 30) \
    X(fTeammateInShootZoneNoise, FLOAT, 2.0f) \
    X(nTeammateSupportAttackWaitFrames, INT, 10) \
    X(nTeammateCalcBestSupportSpotWaitFrames, INT, 15) \
    X(nOppTeamUsePushProbability, INT, 2) \
    X(fOppTeamUsePushMinfury, FLOAT, 50.0f) \
    X(fOppTeamUsePushMinDis, FLOAT, 6.5f) \
    X(fOppTeamUsePushAngle, FLOAT, 0.8f) \
    X(nOppTeamUsePushWaitFrames, INT, 5) \
    X(fOppTeamStealingAngle, FLOAT, 0.2f) \
    X(fOppTeamStealingMinDisSq, FLOAT, 4.0f) \
    X(fOppTeamStealingLeftRotateDeg, FLOAT, -75.0f) \
    X(fOppTeamStealingRightRotateDeg, FLOAT, 75.0f) \
    X(fOppTeamStealingMoveSideDis, FLOAT, 1.5f) \
    X(fOppTeamStealingMoveFrontDis, FLOAT, 1.7f) \
    X(nOppTeamStealingWaitFrames, INT, 5) \
    X(nOppTeamStealingKeepMoveWaitFrames, INT, 3) \
    X(fOppTeamStealingMoveFrontOppPlayerDis, FLOAT, 0.8f) \
    X(nOppTeamStealingMoveFrontOppPlayerWaitFrames, INT, 3) \
    X(fOppTeamSupportMoveNoise, FLOAT, 1.0f) \
    X(nOppTeamSupportMoveWaitFrames, INT, 5) \
    X(fOppTeamMoveToItemBoxNoise, FLOAT, 1.0f) \
    X(nOppTeamMoveToItemBoxWaitFrames, INT, 5) \
    X(nGoalKeeperMoveToGazePlayerWaitFrames, INT, 8) \
    X(fGoalKeeperMoveToGazeNoise, FLOAT, 4.0f)
// clang-format on

typedef int32_t AITuning_INT;
typedef float AITuning_FLOAT;
typedef bool AITuning_BOOL;

struct AITuning {
#define ORVO_AI_TUNING_MEMBER(key, type, def) AITuning_##type key = def;
    ORVO_AI_TUNING(ORVO_AI_TUNING_MEMBER)
#undef ORVO_AI_TUNING_MEMBER
    // No key sets these two: the special abilities (dash, overhead kick) and the ultimate.
    bool bUseSA = true;
    bool bUseUltimate = true;
};
