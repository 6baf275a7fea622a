/*
 * Fills the guide tables from seven XML files, one loader per file. EachRecord walks the records
 * under a root element, EachChild walks a record's sub-elements up to a limit, and the loader's
 * lambda builds one entry and stores it. A file that can't be read or lacks its records leaves its
 * table as it was, without an error. Just the Co-Guide file needs more than its own data: its base
 * chance depends on a statistic asked for during loading.
 */
#include "hud/CoopGuideData.h"

#include <cstdlib>
#include <vector>

#include "kernel/parsexml.h"

namespace {

// A missing attribute and text that is no number both give 0, so callers can't tell them from a
// written 0.
int32_t Int(ORVO_CXmlElem& element, const char* name) {
    const char* text = element.Attr(name);
    return text != nullptr ? int32_t(std::atoi(text)) : 0;
}

float Float(ORVO_CXmlElem& element, const char* name) {
    const char* text = element.Attr(name);
    return text != nullptr ? float(std::atof(text)) : 0.0f;
}

std::string Text(ORVO_CXmlElem& element, const char* name) {
    const char* text = element.Attr(name);
    return text != nullptr ? std::string(text) : std::string();
}

// Each record element under the root, with its index in the list for its sub-elements.
template <class Visit>
void EachRecord(const std::string& path, const char* root, const char* tag, Visit visit) {
    // Either failure ends the walk before the first visit.
    ORVO_CXmlElemList document, records;
    if (!document.ParseFile(path.c_str()) || !document.GetChildElemList(root, tag, records)) return;
    for (unsigned i = 0; i < records.GetElemNum(); ++i) {
        ORVO_CXmlElem element;
        // The visitor gets the position in the list, not a count of visits, because EachChild uses
        // it to find this record's children again.
        if (records.GetElem(i, element)) visit(records, i, element);
    }
}

// The sub-elements of a record, at most `limit`, each visited with its position.
template <class Visit>
unsigned EachChild(const ORVO_CXmlElemList& records, unsigned index, const char* tag, unsigned limit,
                   Visit visit) {
    ORVO_CXmlElemList children;
    if (!records.GetChildElemList(index, tag, children)) return 0;
    unsigned count = 0;
    // The limit protects the fixed arrays the visitors write to: with a limit of 5 the positions
    // are 0 to 4, and further children are ignored.
    for (unsigned k = 0; k < children.GetElemNum() && count < limit; ++k) {
        ORVO_CXmlElem child;
        // An unreadable child uses up no position. If the second of three fails, the others are
        // visited as 0 and 1, so the returned count covers entries without gaps.
        if (!children.GetElem(k, child)) continue;
        visit(count, child);
        ++count;
    }
    return count;
}

}  // namespace

// Each loader fills its own table, so the order of the calls is free. The tables are not cleared
// first; a second call adds to what is there.
void CCoopGuideData::LoadAll(const std::string& folder, const StatisticReader& statistic) {
    LoadButtonAnims(folder + "/ButtonAnim.xml");
    LoadHalfGuides(folder + "/Half-Guide.xml");
    LoadCoGuis(folder + "/Co-Gui.xml");
    LoadCoLabels(folder + "/Co-Label.xml");
    LoadCoGuides(folder + "/Co-Guide.xml", statistic);
    LoadCoMidGuis(folder + "/Co-MidGui.xml");
    LoadMissionGuides(folder + "/MissionGuide.xml");
}

void CCoopGuideData::LoadButtonAnims(const std::string& path) {
    EachRecord(path, "ButtonAnimInfo", "Anim",
               [this](const ORVO_CXmlElemList& list, unsigned i, ORVO_CXmlElem& e) {
                   CButtonAnimInfo info;
                   info.StepCount = EachChild(list, i, "Step", 5, [&info](unsigned s, ORVO_CXmlElem& step) {
                       info.File[s] = Text(step, "File");
                       info.U1[s] = Float(step, "u1");
                       info.V1[s] = Float(step, "v1");
                       info.U2[s] = Float(step, "u2");
                       info.V2[s] = Float(step, "v2");
                       info.Delay[s] = Int(step, "Delay");
                   });
                   // Stored after the steps are read, since the entry is copied in. emplace does
                   // not replace an entry already held under the same name.
                   m_ButtonAnims.emplace(Text(e, "Name"), info);
               });
}

void CCoopGuideData::LoadHalfGuides(const std::string& path) {
    EachRecord(path, "Half-GuideInfo", "Half-Guide",
               [this](const ORVO_CXmlElemList&, unsigned, ORVO_CXmlElem& e) {
                   // Kept in file order without a key. The braces fill the fields by position, so
                   // they must follow the order of the struct.
                   m_HalfGuides.push_back({Int(e, "Type"), Int(e, "Content"), Int(e, "Oper")});
               });
}

void CCoopGuideData::LoadCoGuis(const std::string& path) {
    EachRecord(path, "Co-GuiInfo", "Gui",
               [this](const ORVO_CXmlElemList& list, unsigned i, ORVO_CXmlElem& e) {
                   CCoGuiInfo info;
                   info.Color = Text(e, "Color");
                   info.Title = Int(e, "Title");
                   info.StepCount = EachChild(list, i, "Step", 3, [&info](unsigned s, ORVO_CXmlElem& step) {
                       // Content is a number here, while the labels below store theirs as text.
                       info.Content[s] = Int(step, "Content");
                       info.Pic[s] = Text(step, "Pic");
                       info.Delay[s] = Int(step, "Delay");
                   });
                   m_CoGuis.emplace(Int(e, "Index"), info);
               });
}

void CCoopGuideData::LoadCoLabels(const std::string& path) {
    EachRecord(path, "Co-LabelInfo", "Label",
               [this](const ORVO_CXmlElemList& list, unsigned i, ORVO_CXmlElem& e) {
                   CCoLabelInfo info;
                   info.StepCount = EachChild(list, i, "Step", 5, [&info](unsigned s, ORVO_CXmlElem& step) {
                       info.Content[s] = Text(step, "Content");
                       // This attribute is written with a small t, unlike Type in the other files,
                       // and XML names are case-sensitive.
                       info.StepType[s] = Int(step, "type");
                       info.Delay[s] = Int(step, "Delay");
                   });
                   m_CoLabels.emplace(Int(e, "Index"), info);
               });
}

// Picks the ratio of the last row whose range v has reached; the rows must ascend by range. With
// rows (10, 5), (50, 20), (100, 40), v = 7 gives 0, 10 gives 5, 60 gives 20 and 100 or more gives
// 40. A playerInfo of 0 ignores v and takes the first ratio, here 5. Ranges are compared unsigned,
// so a negative one counts as very large.
int32_t CCoopGuideData::BaseChance(const std::vector<std::pair<int32_t, int32_t>>& rows, int32_t playerInfo,
                                   uint32_t v) {
    if (rows.empty()) return 0;
    if (playerInfo == 0) return rows[0].second;
    if (v < uint32_t(rows[0].first)) return 0;
    for (size_t i = 1; i < rows.size(); ++i)
        if (uint32_t(rows[i].first) > v) return rows[i - 1].second;
    return rows.back().second;
}

void CCoopGuideData::LoadCoGuides(const std::string& path, const StatisticReader& statistic) {
    EachRecord(
        path, "Co-GuideInfo", "Guide", [&](const ORVO_CXmlElemList& list, unsigned i, ORVO_CXmlElem& e) {
            CCoGuideInfo info;
            info.Event = Int(e, "Event");
            info.Range1 = Int(e, "Range1");
            info.Range2 = Int(e, "Range2");
            info.Range3 = Int(e, "Range3");
            info.Times = Int(e, "Times");
            info.Oper = Int(e, "Oper");
            const int32_t playerInfo = Int(e, "PlayerInfo");
            std::vector<std::pair<int32_t, int32_t>> rows;
            // No limit is needed, as these rows go into a vector that grows.
            EachChild(list, i, "Info", ~0u, [&rows](unsigned, ORVO_CXmlElem& row) {
                rows.emplace_back(Int(row, "Range"), Int(row, "Ratio"));
            });
            // Numbers outside 1 to 25 are passed on as 0, so the guide gets its first ratio
            // whatever the player's statistics.
            const bool known = playerInfo >= 1 && playerInfo <= 25;
            // Worked out once, at load: a statistic that changes later does not alter the stored
            // ratio. Without a reader a known number is judged with the value 0, which earns a
            // ratio only if the first range is 0.
            info.Ratio =
                BaseChance(rows, known ? playerInfo : 0, known && statistic ? statistic(playerInfo) : 0u);
            info.ContentCount =
                int32_t(EachChild(list, i, "Content", 5, [&info](unsigned c, ORVO_CXmlElem& content) {
                    info.ContentType[c] = Int(content, "Type");
                    info.ContentIndex[c] = Int(content, "Index");
                    info.ContentRatio[c][0] = Int(content, "Ratio1");
                    info.ContentRatio[c][1] = Int(content, "Ratio2");
                    info.ContentRatio[c][2] = Int(content, "Ratio3");
                }));
            m_CoGuides.emplace(Int(e, "Index"), info);
        });
}

void CCoopGuideData::LoadCoMidGuis(const std::string& path) {
    EachRecord(path, "Co-MidGuiInfo", "MidGui", [this](const ORVO_CXmlElemList&, unsigned, ORVO_CXmlElem& e) {
        // One flat entry per record, with no steps; the braces again fill the fields by position.
        m_CoMidGuis.emplace(Int(e, "Index"),
                            CCoMidGuiInfo{Text(e, "TextPic"), Text(e, "Pic"), Int(e, "Delay")});
    });
}

void CCoopGuideData::LoadMissionGuides(const std::string& path) {
    EachRecord(path, "MissionGuideInfo", "MissionGuide",
               [this](const ORVO_CXmlElemList&, unsigned, ORVO_CXmlElem& e) {
                   const int32_t oper = Int(e, "Oper");
                   // Oper chooses one of three tables, so the same mission may have an entry in
                   // each. Other values are dropped, while a missing Oper reads as 0 and lands in
                   // the first table.
                   if (oper >= 0 && oper <= 2)
                       m_MissionGuides[oper].emplace(Text(e, "MissionID"), Int(e, "No"));
               });
}
