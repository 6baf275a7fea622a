#pragma once

// What a stage needs before a match is played on it, asked at the start of the stage's build:
// a scene to build, a start place for every player, a goalkeeper and a goal of each team in
// each half (the map's files), a collision map with ground in front of every goal's mouth (one
// without is off the pitch), the pitch's model, the players' and the goalkeepers' models. A
// stage that lacks one is not built: the check reports why and the mode keeps the reason to
// tell the player (CMatchMode::m_strBuildFailure). While the check lives, each report of the
// build is given once, however many actors read the same damaged file in turn (the AI's
// tuning, a keeper's file).

#include <string>

#include "data/GameDataReport.h"

class CMatchMode;
struct CStageBuildOptions;

class CStageCheck {
public:
    CStageCheck(CMatchMode& mode, const CStageBuildOptions& options);
    CStageCheck(const CStageCheck&) = delete;
    CStageCheck& operator=(const CStageCheck&) = delete;

    bool Passed() const { return m_strFailure.empty(); }

private:
    CGameDataReportOnce m_Once;
    std::string m_strFailure;
};
