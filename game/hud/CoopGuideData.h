#pragma once

// The co-op guide's tables, read from seven files under "Resource/xml/Export/" each time a
// co-op match builds its guide panel:
//   ButtonAnim.xml   <ButtonAnimInfo><Anim Name=""><Step File="" u1="" v1="" u2="" v2="" Delay=""/>x1..5
//   Half-Guide.xml   <Half-GuideInfo><Half-Guide Type="" Content="" Oper=""/>        (a list)
//   Co-Gui.xml       <Co-GuiInfo><Gui Index="" Title="" Color=""><Step Content="" Pic="" Delay=""/>x1..3
//   Co-Label.xml     <Co-LabelInfo><Label Index=""><Step Content="" type="" Delay=""/>x1..5
//   Co-Guide.xml     <Co-GuideInfo><Guide Index="" Event="" Range1..3="" Times="" Oper="" PlayerInfo="">
//                        <Info Range="" Ratio=""/>... <Content Type="" Index="" Ratio1..3=""/>x1..5
//   Co-MidGui.xml    <Co-MidGuiInfo><MidGui Index="" TextPic="" Pic="" Delay=""/>
//   MissionGuide.xml <MissionGuideInfo><MissionGuide Oper="0..2" MissionID="" No=""/>
// Numbers read as atoi/atof read them; keyed tables keep the first record of a key. Steps and
// contents beyond a record's room (5, 3, 5 and 5) are not read; a record without any step
// keeps a step count of 0, and the guide shows nothing of it. A file that cannot be read
// leaves its table empty. A rule's chance (Ratio) comes from its Info rows and the career
// statistic that PlayerInfo names (1 to 19: word k - 1 of the statistics, 20 to 25: word k).

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct CButtonAnimInfo {
    std::string File[5];
    float U1[5] = {}, V1[5] = {}, U2[5] = {}, V2[5] = {};
    int32_t Delay[5] = {};
    uint32_t StepCount = 0;
};

struct CHalfGuideInfo {
    int32_t Type = 0, Content = 0, Oper = 0;
};

struct CCoGuiInfo {
    std::string Color;
    int32_t Title = 0;
    std::string Pic[3];
    int32_t Content[3] = {};
    int32_t Delay[3] = {};
    uint32_t StepCount = 0;
};

struct CCoLabelInfo {
    int32_t StepType[5] = {};
    std::string Content[5];
    int32_t Delay[5] = {};
    uint32_t StepCount = 0;
};

struct CCoMidGuiInfo {
    std::string TextPic, Pic;
    int32_t Delay = 0;
};

struct CCoGuideInfo {
    int32_t Event = 0, Range1 = 0, Range2 = 0, Range3 = 0, Times = 0, Ratio = 0, Oper = 0;
    int32_t ContentType[5] = {};
    int32_t ContentIndex[5] = {};
    int32_t ContentRatio[5][3] = {};
    int32_t ContentCount = 0;
};

class CCoopGuideData {
public:
    // The career statistic that a PlayerInfo of 1 to 25 names (the caller reads the account).
    typedef std::function<uint32_t(int32_t playerInfo)> StatisticReader;

    // The seven files below the folder ("Resource/xml/Export" in the game), appending.
    void LoadAll(const std::string& folder, const StatisticReader& statistic);
    void LoadButtonAnims(const std::string& path);
    void LoadHalfGuides(const std::string& path);
    void LoadCoGuis(const std::string& path);
    void LoadCoLabels(const std::string& path);
    void LoadCoGuides(const std::string& path, const StatisticReader& statistic);
    void LoadCoMidGuis(const std::string& path);
    void LoadMissionGuides(const std::string& path);

    // Find-or-insert: an unknown name gets an empty record.
    CButtonAnimInfo& ButtonAnim(const std::string& name) { return m_ButtonAnims[name]; }

    // The rule's chance from its Info rows (range, ratio) and the statistic.
    static int32_t BaseChance(const std::vector<std::pair<int32_t, int32_t>>& rows, int32_t playerInfo,
                              uint32_t statistic);

    std::map<std::string, CButtonAnimInfo> m_ButtonAnims;
    std::list<CHalfGuideInfo> m_HalfGuides;
    std::map<int32_t, CCoGuiInfo> m_CoGuis;
    std::map<int32_t, CCoLabelInfo> m_CoLabels;
    std::map<int32_t, CCoGuideInfo> m_CoGuides;
    std::map<int32_t, CCoMidGuiInfo> m_CoMidGuis;
    std::map<std::string, int32_t> m_MissionGuides[3];
};
