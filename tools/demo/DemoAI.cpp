// The AI's file of the demo pitch: the zones of each of its maps, where the computer players carry the
// ball before they shoot, and the tuning every computer player starts with. A shoot point is
// drawn from the bottom-right corner across the zone's width and depth toward the top-left, so
// the corners are given that way round: the points fall 10 to 14 from the centre line in front
// of the goal, within its width. The tuning is the agents' own defaults but for the waits after
// a shot, a pass and a charge, which outlast the demo figure's kick, pass and charge (one asked
// for again before the ball leaves the foot starts it over, and a pass started over goes out
// without its power; a charge asked for again turns the player anew and starts another rush,
// paying its fury again: at waits of 5 and 10 frames the styles that charge a marked player or
// a close free ball kept their players charging all match). A charge is the turn and a rush of
// at most 60 frames (the charge's most, 30, against the kick power 60).

#include <string>
#include <vector>

#include "demo/DemoData.h"
#include "demo/DemoNpcs.h"

namespace demo {

namespace {

const struct {
    const char* key;
    const char* value;
} kTuning[] = {
    {"nUseKiciProbability", "1"},
    {"bUseAutoPass", "True"},
    {"bUseDash", "True"},
    {"bUsePush", "True"},
    {"bUseItem", "True"},
    {"fMinRandomKickBallOffset", "0.4"},
    {"fMaxRandomKickBallOffset", "1.0"},
    {"nNoBodyEnterWaitFramesMin", "20"},
    {"nNoBodyEnterWaitFramesMax", "30"},
    {"nNobodyMoveWaitFrames", "10"},
    {"nNobobyDashProbability", "10"},
    {"fNobobyPushMinDisSq", "2.0"},
    {"nSelfShootProbability", "20"},
    {"nSelfShootingWaitFrames", "45"},
    {"fSelfAutoPassMinDisSq", "9.0"},
    {"nSelfAutoPassWaitFrames", "14"},
    {"nSelfKickBallClosestGKWaitFrames", "10"},
    {"nSelfKickBallClosestShootPointWaitFrames", "5"},
    {"nSelfAutoPassThreat", "20"},
    {"nSelfAutoPassProbability", "8"},
    {"nSelfDashProbability", "2"},
    {"fSelfThreatAutoPassMinDisSq", "9.0"},
    {"nSelfThreatAutoPassWaitFrames", "14"},
    {"nSelfUseDashMinFury", "100"},
    {"nSelfUseDashWaitFrames", "10"},
    {"fSelfFrontAngle", "0.0"},
    {"fSelfPayAttentionMinDis", "9.0"},
    {"nSelfPayAttentionWaitFrames", "5"},
    {"fSelfShirkLeftRotateDeg", "-75.0"},
    {"fSelfShirkRightRotateDeg", "75.0"},
    {"fSelfShirkMoveDis", "3.0"},
    {"nSelfShirkWaitFrames", "10"},
    {"fSelfBehindShirkMinDis", "4.0"},
    {"fSelfBehindShirkLeftRotateDeg", "-60.0"},
    {"fSelfBehindShirkRightRotateDeg", "60.0"},
    {"fSelfBehindShirkMoveDis", "3.0"},
    {"nSelfBehindShirkMovWaitFrames", "2"},
    {"nSelfBehindNoShirkWaitFrames", "5"},
    {"nSelfMoveToItemBoxWaitFrames", "15"},
    {"nTeammatePushProbability", "10"},
    {"nTeammateGazeProbability", "7"},
    {"fTeammatePushMinDis", "1.44"},
    {"nTeammatePushMinFury", "10"},
    {"nTeammatePushWaitFrames", "60"},
    {"fTeammateKeepMoveNoise", "3.0"},
    {"nTeammateKeepMoveWaitFrames", "15"},
    {"fTeammateShootZoneMinDisSq", "25.0"},
    {"fTeammateInShootZonePushMinDis", "9.0"},
    {"nTeammateInShootZonePushWaitFrames", "10"},
    {"nTeammateInShootZonePushProbability", "30"},
    {"fTeammateInShootZoneNoise", "2.0"},
    {"nTeammateSupportAttackWaitFrames", "10"},
    {"nTeammateCalcBestSupportSpotWaitFrames", "15"},
    {"nOppTeamUsePushProbability", "2"},
    {"fOppTeamUsePushMinfury", "50.0"},
    {"fOppTeamUsePushMinDis", "6.5"},
    {"fOppTeamUsePushAngle", "0.8"},
    {"nOppTeamUsePushWaitFrames", "60"},
    {"fOppTeamStealingAngle", "0.2"},
    {"fOppTeamStealingMinDisSq", "4.0"},
    {"fOppTeamStealingLeftRotateDeg", "-75.0"},
    {"fOppTeamStealingRightRotateDeg", "75.0"},
    {"fOppTeamStealingMoveSideDis", "1.5"},
    {"fOppTeamStealingMoveFrontDis", "1.7"},
    {"nOppTeamStealingWaitFrames", "5"},
    {"nOppTeamStealingKeepMoveWaitFrames", "3"},
    {"fOppTeamStealingMoveFrontOppPlayerDis", "0.8"},
    {"nOppTeamStealingMoveFrontOppPlayerWaitFrames", "3"},
    {"fOppTeamSupportMoveNoise", "1.0"},
    {"nOppTeamSupportMoveWaitFrames", "5"},
    {"fOppTeamMoveToItemBoxNoise", "1.0"},
    {"nOppTeamMoveToItemBoxWaitFrames", "5"},
    {"nGoalKeeperMoveToGazePlayerWaitFrames", "8"},
    {"fGoalKeeperMoveToGazeNoise", "4.0"},
};

}  // namespace

std::string AIConfigDocument() {
    const int goal = int(kGoalHalfWidth);
    const int length = int(kPitchHalfLength), width = int(kPitchHalfWidth);
    // Every map of the demo stands on the same pitch, so each has the same zones.
    std::vector<int> maps{kStageMapId};
    for (const NpcMap& map : kNpcMaps) maps.push_back(map.id);
    maps.push_back(kMissionMapId);
    std::string xml = "<AIConfig>\n";
    for (int id : maps)
        xml += "  <MapInfo Id=\"" + std::to_string(id) + "\" ShootZoneLT=\"14," + std::to_string(goal) +
               "\" ShootZoneRB=\"10," + std::to_string(-goal) + "\" MapLeftTop=\"" + std::to_string(-length) +
               "," + std::to_string(-width) + "\" MapRightBottom=\"" + std::to_string(length) + "," +
               std::to_string(width) + "\"/>\n";
    xml += "  <AIPlayer Id=\"1001\"";
    for (const auto& entry : kTuning) xml += std::string(" ") + entry.key + "=\"" + entry.value + "\"";
    return xml + "/>\n</AIConfig>\n";
}

}  // namespace demo
