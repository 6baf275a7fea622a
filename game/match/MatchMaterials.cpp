/*
 * Builds a table of surface records from an XML file and answers lookups by resource path. Load
 * fills one hash table with the records and, through ParseNpcs, a second with the name/value
 * pairs, both keyed by the material's name as the file writes it. The lookups cut their argument
 * to the part after the last "/", so a stored name that itself holds a "/" is not found by them.
 * Load adds to both tables and overwrites equal names; Clear is what empties them. References and
 * pointers handed out point into these tables and end with Clear.
 */
#include "match/MatchMaterials.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "data/XmlElems.h"
#include "kernel/parsexml.h"
#include "system/SoundManager.h"

OrvoString CMatchMaterials::LastComponent(const OrvoString& name) {
    const char* text = name.c_str();
    const char* slash = std::strrchr(text, '/');
    return OrvoString(slash != nullptr ? slash + 1 : text);
}

// The loop runs while start is at most the size, so a separator at the very end still yields its
// empty last part: "a|" gives "a" and "", and an empty text gives one empty part.
std::vector<OrvoString> CMatchMaterials::Split(const OrvoString& text, char separator) {
    std::vector<OrvoString> parts;
    const std::string whole = text.c_str();
    size_t start = 0;
    while (start <= whole.size()) {
        const size_t end = whole.find(separator, start);
        const size_t stop = end == std::string::npos ? whole.size() : end;
        parts.emplace_back(whole.substr(start, stop - start).c_str());
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return parts;
}

void CMatchMaterials::Clear() {
    m_pMaterials.reset(new CTable());
    m_pNpcs.reset(new CNpcTables());
}

namespace {

OrvoString Text(ORVO_CXmlElem& element, const char* name) {
    const char* value = element.Attr(name);
    return OrvoString(value != nullptr ? value : "");
}

// A missing attribute and a text that does not begin with a number both give 0.
float Number(ORVO_CXmlElem& element, const char* name) {
    const char* value = element.Attr(name);
    return value != nullptr ? float(std::strtod(value, nullptr)) : 0.0f;
}

// Split keeps empty parts, so they are dropped here: "a||b" becomes two effects.
std::vector<OrvoString> Effects(const OrvoString& text) {
    std::vector<OrvoString> effects;
    if (text.IsEmpty()) return effects;
    for (const OrvoString& part : CMatchMaterials::Split(text, '|'))
        if (!part.IsEmpty()) effects.push_back(part);
    return effects;
}

// Returns the index that PlaySound later plays, or -1 for no sound: the attribute is empty or the
// game runs without a sound manager.
int32_t RegisterSound(const OrvoString& folder, const OrvoString& file) {
    CSoundManager* sounds = SoundManager();
    if (file.IsEmpty() || sounds == nullptr) return -1;
    OrvoString path = folder;
    path += file.c_str();
    return sounds->RegisterMaterialSe(path.c_str());
}

}  // namespace

void CMatchMaterials::Load(const char* path) {
    ORVO_CXmlElemList document;
    if (path == nullptr || !document.ParseFile(path)) return;
    ORVO_CXmlElemList materials;
    if (!document.GetChildElemList("Materials", "Material", materials)) return;
    // The group must exist before RegisterSound adds to it. Each material can bring two sounds,
    // ball and track, so 10 materials reserve 20 places.
    if (CSoundManager* sounds = SoundManager()) sounds->CreateMaterialSeGroup(2 * materials.GetElemNum());
    Xml_ForEachElem(materials, [&](ORVO_CXmlElem& element, unsigned) {
        MatchMaterial material;
        material.m_strName = Text(element, "Name");
        material.m_fSpring = Number(element, "SpringCoeff");
        material.m_fFriction = Number(element, "FrictionCoeff");
        material.m_BallEffects = Effects(Text(element, "Eff_Ball"));
        material.m_TrackEffects = Effects(Text(element, "Eff_Track"));
        material.m_BallSound = RegisterSound(material.m_strBallSoundFolder, Text(element, "SE_Ball"));
        material.m_TrackSound = RegisterSound(material.m_strTrackSoundFolder, Text(element, "SE_Track"));
        material.m_strMapNpc = Text(element, "MapNPC");
        material.m_strSpectator = Text(element, "Spectator");
        material.m_strPlayer = Text(element, "Player");
        material.m_strKeeper = Text(element, "GK");
        ParseNpcs(material.m_strName, material.m_strMapNpc);
        m_pMaterials->FindOrAdd(material.m_strName) = material;
    });
}

bool CMatchMaterials::Has(const OrvoString& name) const {
    return m_pMaterials->Find(LastComponent(name)) != nullptr;
}

// Not const, because the first unknown name may add an empty "Default" record; that record then
// counts in Num() too.
const MatchMaterial& CMatchMaterials::Get(const OrvoString& name) {
    if (const MatchMaterial* found = m_pMaterials->Find(LastComponent(name))) return *found;
    const OrvoString fallback("Default");
    MatchMaterial* standIn = m_pMaterials->Find(fallback);
    if (standIn == nullptr) {
        MatchMaterial& made = m_pMaterials->FindOrAdd(fallback);
        made.m_strName = fallback;
        standIn = &made;
    }
    return *standIn;
}

// Unlike Get, an unknown name does not fall back to "Default": it stays silent.
void CMatchMaterials::PlaySound(const OrvoString& name, const OrvoVec3& at, int32_t kind) {
    const MatchMaterial* material = m_pMaterials->Find(LastComponent(name));
    CSoundManager* sounds = SoundManager();
    if (material == nullptr || sounds == nullptr || (kind != 1 && kind != 2)) return;
    const int32_t sound = kind == 1 ? material->m_TrackSound : material->m_BallSound;
    const float position[3] = {at.x, at.y, at.z};
    if (sound >= 0) sounds->PlaySe3D(sounds->m_MaterialGroup, sound, position, false);
}

// Adds to the material's table, where a repeated key takes the later value. The key ends at the
// first ":" and the value starts after the last one, so "a:b:c" stores "c" under "a"; a part
// without ":" is skipped.
void CMatchMaterials::ParseNpcs(const OrvoString& material, const OrvoString& text) {
    if (text.IsEmpty()) return;
    CMaterialNpcTable& table = m_pNpcs->FindOrAdd(material);
    for (const OrvoString& part : Split(text, '|')) {
        const std::string entry = part.c_str();
        const size_t first = entry.find(':');
        if (first == std::string::npos) continue;
        const size_t last = entry.rfind(':');
        table[OrvoString(entry.substr(0, first).c_str())] = OrvoString(entry.substr(last + 1).c_str());
    }
}

const CMaterialNpcTable* CMatchMaterials::FindNpcs(const OrvoString& name) {
    return m_pNpcs->Find(LastComponent(name));
}
