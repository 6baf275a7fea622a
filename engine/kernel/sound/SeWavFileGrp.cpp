/*
 * Keeps sound effects in groups and tracks the copies that sound. A group owns the buffers
 * registered in it; a play starts a copy of one and takes a CSePlayBufUnit from the shared pool,
 * which then sits in the group's playing list. Service is the one place that takes units off that
 * list, once a copy has gone quiet or a limited loop has run out, so stopping a group means
 * pausing its copies and then servicing it. Public calls resolve a group id through Find and treat
 * an unknown id as failure.
 */
#include "sound/SeWavFileGrp.h"

#include <algorithm>

#include "sound/DirectSound.h"
#include "sound/SoundModule.h"
#include "sound/SoundReport.h"

namespace {

// Needs low <= high. With -10000 and 0 as bounds, -12000 becomes -10000 and 50 becomes 0.
long ClampRange(long value, long low, long high) {
    return value < low ? low : (value > high ? high : value);
}

}  // namespace

// =============================================================================================
// CSePlayBufUnitMgr

CSePlayBufUnitMgr::CSePlayBufUnitMgr() {
    // Ids go in from 255 down to 0 because Take pops from the back, so the first unit handed out
    // is 0.
    for (unsigned i = kUnitCount; i-- > 0;) m_vecFree.push_back(i);
}

CSePlayBufUnitMgr::~CSePlayBufUnitMgr() = default;

// Returns null once all 256 units are out, and callers must allow for that. The unit is wiped to
// its defaults before its id is set, so nothing from an earlier play shows through.
CSePlayBufUnit* CSePlayBufUnitMgr::Take() {
    if (m_vecFree.empty()) return nullptr;
    const unsigned index = m_vecFree.back();
    m_vecFree.pop_back();
    m_used[index] = true;
    m_units[index] = CSePlayBufUnit();
    m_units[index].id = index;
    return &m_units[index];
}

CSePlayBufUnit* CSePlayBufUnitMgr::Find(unsigned id) {
    if (id >= kUnitCount || !m_used[id]) return nullptr;
    return &m_units[id];
}

void CSePlayBufUnitMgr::GiveBack(CSePlayBufUnit* unit) {
    if (!unit || unit->id >= kUnitCount || !m_used[unit->id]) return;
    // The index is copied first because resetting the unit overwrites its id with 0xFFFFFFFF. That
    // value also makes a repeated return of an idle unit fail the range test above, so its id does
    // not enter the free list twice.
    const unsigned index = unit->id;
    m_used[index] = false;
    *unit = CSePlayBufUnit();
    m_vecFree.push_back(index);
}

// =============================================================================================
// CSeWavFileGrpMgr

CSeWavFileGrpMgr::CSeWavFileGrpMgr() = default;

// Freeing the groups uses the command system and, for sounding copies, the unit pool, so both must
// still exist when the manager is destroyed.
CSeWavFileGrpMgr::~CSeWavFileGrpMgr() {
    FreeAllSeGroup();
}

CSeWavFileGrp* CSeWavFileGrpMgr::Find(unsigned group) {
    if (group >= m_vecGroups.size()) return nullptr;
    return m_vecGroups[group];
}

// Bounded by count, not capacity: slots set up but not yet registered count as missing. A unit's
// default effect of -1 fails as well.
CDSBuffer* CSeWavFileGrpMgr::Effect(CSeWavFileGrp& group, int effect) {
    if (effect < 0 || effect >= group.count) return nullptr;
    return group.sounds[effect];
}

// Takes the lowest empty slot and appends the id to the creation order. After creating 0, 1 and 2
// and freeing 1, the next group gets id 1 and the order reads 0, 2, 1.
unsigned CSeWavFileGrpMgr::CreateSeGroup() {
    unsigned id = 0;
    while (id < m_vecGroups.size() && m_vecGroups[id]) ++id;
    if (id == m_vecGroups.size()) m_vecGroups.push_back(nullptr);
    m_vecGroups[id] = new CSeWavFileGrp;
    m_vecOrder.push_back(id);
    return id;
}

bool CSeWavFileGrpMgr::SetupSeGroup(unsigned group, unsigned slots) {
    CSeWavFileGrp* g = Find(group);
    // A table that already exists is refused, so the slot count is fixed for the group's life and
    // a second setup cannot overwrite registered buffers.
    if (!g || !g->sounds.empty() || slots == 0) return false;
    g->sounds.assign(slots, nullptr);
    g->capacity = slots;
    g->count = 0;
    g->mailbox.valid = true;
    return true;
}

bool CSeWavFileGrpMgr::SetSeEnable3D(unsigned group, bool enable, int algorithm) {
    CSeWavFileGrp* g = Find(group);
    if (!g) return false;
    g->enable3D = enable;
    // Disabling leaves the stored algorithm alone. Existing buffers are not touched; only later
    // RegisterSe calls read these two fields.
    if (enable) g->algorithm = algorithm;
    return true;
}

// Creates one buffer with its duplicates and puts it in the next slot. Indexes run 0, 1, 2 in
// order of registration and are not reused while the group lives, because no call removes a single
// effect. A failed creation uses up no slot.
int CSeWavFileGrpMgr::RegisterSe(unsigned group, const void* source, const char* type, long length,
                                 unsigned duplicates, bool globalFocus) {
    CSeWavFileGrp* g = Find(group);
    if (!source || !g) return -1;
    bool isOgg = false;
    bool fromFile = true;
    if (!SndParseSourceType(static_cast<const char*>(source), type, length, &isOgg, &fromFile)) return -1;
    if (g->sounds.empty() || g->count >= static_cast<int>(g->capacity)) return -1;
    // The limit of 16 voices is one base copy plus at most 15 duplicates; a request for 40 is cut
    // to 15.
    CDSBuffer* buffer = SndGetDirectSound()->CreateBuffer(
        source, isOgg, fromFile, length, g->enable3D, g->algorithm, std::min(duplicates, 15u), globalFocus);
    if (!buffer) return -1;
    g->sounds[g->count] = buffer;
    return g->count++;
}

// The order matters: StopGroup looks up buffers through the sounds table to pause them and return
// their units, so the buffers are deleted only after it.
void CSeWavFileGrpMgr::ReleaseGroup(CSeWavFileGrp& group) {
    SndGetCmdSystem()->Drain(group.mailbox);
    group.mailbox.valid = false;
    StopGroup(group);
    for (CDSBuffer*& buffer : group.sounds) {
        delete buffer;
        buffer = nullptr;
    }
    group.sounds.clear();
    group.capacity = 0;
    group.count = 0;
}

bool CSeWavFileGrpMgr::FreeSeGroup(unsigned group) {
    CSeWavFileGrp* g = Find(group);
    if (!g) return false;
    // An id must leave the order list whenever its slot becomes null, because loops such as
    // ServiceAll dereference the slot without a null test.
    m_vecOrder.erase(std::remove(m_vecOrder.begin(), m_vecOrder.end(), group), m_vecOrder.end());
    m_vecGroups[group] = nullptr;
    ReleaseGroup(*g);
    delete g;
    return true;
}

// Ends because each FreeSeGroup call removes the front id from m_vecOrder; that relies on the list
// holding only ids of live groups.
void CSeWavFileGrpMgr::FreeAllSeGroup() {
    while (!m_vecOrder.empty()) FreeSeGroup(m_vecOrder.front());
}

// Sweeps the playing list: units of silent copies go back to the pool, and looping copies with a
// pass limit have their passes counted. A suspended group is skipped unless forced, as its stopped
// copies would look finished and Resume would no longer find their units.
void CSeWavFileGrpMgr::Service(CSeWavFileGrp& group, bool forced) {
    if ((group.suspended && !forced) || group.playing.empty()) return;
    CSePlayBufUnitMgr* units = SndGetPlayBufUnitMgr();
    // i stays put after a drop, since the erase moves the next unit into its place.
    for (size_t i = 0; i < group.playing.size();) {
        CSePlayBufUnit* unit = group.playing[i];
        CDSBuffer* buffer = Effect(group, unit->effect);
        const int index = static_cast<int>(unit->playBuffer);
        bool drop = !buffer || !buffer->IsPlaying(index);
        if (!drop && unit->loop && unit->remainingPlays > 0) {
            unsigned cursor = 0;
            // A size of 0 would make the end test below true at every cursor.
            if (!buffer->GetCurrentPosition(&cursor, index) || unit->size == 0) {
                SND_FATAL(ORVO_SND_SRC_MGR);
                return;
            }
            // A pass is seen when the cursor has fallen behind the last one noted, or stands at
            // the final byte. With size 1000 and lastPosition 900, a cursor of 50 means the loop
            // wrapped; remainingPlays goes from 2 to 1, and on reaching 0 the copy is paused and
            // dropped.
            if (cursor < unit->lastPosition || cursor + 1 >= unit->size) {
                if (--unit->remainingPlays == 0) {
                    buffer->Pause(index);
                    drop = true;
                }
            }
            unit->lastPosition = cursor;
        }
        if (drop) {
            group.playing.erase(group.playing.begin() + static_cast<long>(i));
            units->GiveBack(unit);
        } else {
            ++i;
        }
    }
}

void CSeWavFileGrpMgr::ServiceAll() {
    for (unsigned id : m_vecOrder) Service(*m_vecGroups[id], false);
}

int CSeWavFileGrpMgr::PlaySe(unsigned group, int effect, long volume, bool loop, long pan, long frequency) {
    CSeWavFileGrp* g = Find(group);
    if (!g) return -1;
    CDSBuffer* buffer = Effect(*g, effect);
    if (!buffer) return -1;
    // Units of finished copies are returned before Play picks a copy; otherwise an old unit could
    // still point at the copy about to start, and the pool could run out sooner.
    Service(*g, true);
    const int index = buffer->Play(volume, loop, pan, frequency);
    if (index < 0) return index;
    CSePlayBufUnit* unit = SndGetPlayBufUnitMgr()->Take();
    // The copy is already sounding at this point. Without a unit, neither Service nor StopGroup
    // would know of it, so it is paused again and the play fails.
    if (!unit) {
        buffer->Pause(index);
        SndConsolePrint("ORVO: no enough resource to play se.\n");
        return -1;
    }
    // Lets ResetEffect get from a copy index back to its unit.
    buffer->SetUnitId(index, static_cast<int>(unit->id));
    unit->effect = effect;
    unit->playBuffer = static_cast<unsigned>(index);
    if (!buffer->GetSize(&unit->size)) SND_FATAL(ORVO_SND_SRC_MGR);
    unit->loop = loop;
    // Matters only if loop is set, since Service tests both; 0 means no limit.
    unit->remainingPlays = static_cast<int>(g->pendingPlayTimes);
    unit->lastPosition = 0;
    g->playing.push_back(unit);
    // The limit is spent by this one play. The failing returns above leave it waiting for the next
    // attempt.
    g->pendingPlayTimes = 0;
    return index;
}

int CSeWavFileGrpMgr::PlaySeEx(unsigned group, int effect, unsigned char linear, bool loop, long pan,
                               long frequency) {
    return PlaySe(group, effect, SndLinearToVolume(linear), loop, pan, frequency);
}

int CSeWavFileGrpMgr::PlaySeS(unsigned group, int effect, bool loop) {
    CSeWavFileGrp* g = Find(group);
    if (!g) return -1;
    return PlaySe(group, effect, g->volume, loop, g->pan, g->frequency);
}

bool CSeWavFileGrpMgr::SetSePlayTimes(unsigned group, unsigned times) {
    CSeWavFileGrp* g = Find(group);
    if (!g) return false;
    g->pendingPlayTimes = times;
    return true;
}

// The unit is not removed here; it stays in the playing list until a later Service finds the copy
// silent.
bool CSeWavFileGrpMgr::StopSe(unsigned group, int effect, int buffer) {
    CSeWavFileGrp* g = Find(group);
    CDSBuffer* b = g ? Effect(*g, effect) : nullptr;
    return b ? b->Pause(buffer) : false;
}

bool CSeWavFileGrpMgr::IsPlayingSe(unsigned group, int effect, int buffer) {
    CSeWavFileGrp* g = Find(group);
    CDSBuffer* b = g ? Effect(*g, effect) : nullptr;
    return b ? b->IsPlaying(buffer) : false;
}

// Rewinds through Reset and then brings the units into line. A valid buffer index restricts the
// loop to that copy; any other value covers every copy that is sounding.
bool CSeWavFileGrpMgr::ResetEffect(CSeWavFileGrp& group, int effect, int buffer) {
    CDSBuffer* b = Effect(group, effect);
    if (!b || !b->Reset(buffer)) return false;
    unsigned count = 0;
    b->GetBufferCount(&count);
    for (int i = 0; i < static_cast<int>(count); ++i) {
        if (b->IsValidIndex(buffer) && i != buffer) continue;
        if (!b->IsPlaying(i)) continue;
        CSePlayBufUnit* unit = SndGetPlayBufUnitMgr()->Find(static_cast<unsigned>(b->GetUnitId(i)));
        if (!unit) {
            SND_FATAL(ORVO_SND_SRC_MGR);
            return false;
        }
        // Without this, the next Service would see the cursor jump back, say from 900 to 0, and
        // count a pass that never finished.
        unit->lastPosition = 0;
    }
    return true;
}

bool CSeWavFileGrpMgr::ResetSe(unsigned group, int effect, int buffer) {
    CSeWavFileGrp* g = Find(group);
    return g ? ResetEffect(*g, effect, buffer) : false;
}

int CSeWavFileGrpMgr::GetSeVolEx(unsigned group, int effect, int buffer) {
    CSeWavFileGrp* g = Find(group);
    if (!g) return -1;
    CDSBuffer* b = Effect(*g, effect);
    long value = 0;
    if (!b || !b->GetVolume(&value, buffer)) {
        SndConsolePrint("ORVO: GetVolEx Abnormal.\n");
        return -1;
    }
    return SndVolumeToLinear(value);
}

long CSeWavFileGrpMgr::GetSeVol(unsigned group, int effect, int buffer) {
    CSeWavFileGrp* g = Find(group);
    // -20000 lies outside both the volume and the pan range, so callers can tell failure from
    // silence at -10000.
    if (!g) return -20000;
    CDSBuffer* b = Effect(*g, effect);
    long value = 0;
    if (!b || !b->GetVolume(&value, buffer)) {
        SndConsolePrint("ORVO: GetVol Abnormal.\n");
        return -20000;
    }
    return value;
}

long CSeWavFileGrpMgr::GetSePan(unsigned group, int effect, int buffer) {
    CSeWavFileGrp* g = Find(group);
    if (!g) return -20000;
    CDSBuffer* b = Effect(*g, effect);
    long value = 0;
    if (!b || !b->GetPan(&value, buffer)) {
        SndConsolePrint("ORVO: GetPan Abnormal.\n");
        return -20000;
    }
    return value;
}

long CSeWavFileGrpMgr::GetSeFreq(unsigned group, int effect, int buffer) {
    CSeWavFileGrp* g = Find(group);
    // Failure cannot be -1 here, as that stands for the sound's own rate.
    if (!g) return -9900;
    CDSBuffer* b = Effect(*g, effect);
    long value = 0;
    if (!b || !b->GetFrequency(&value, buffer)) {
        SndConsolePrint("ORVO: GetFreq Abnormal.\n");
        return -9900;
    }
    return value;
}

bool CSeWavFileGrpMgr::SetSeVolEx(unsigned char linear, unsigned group, int effect, int buffer) {
    return SetSeVol(SndLinearToVolume(linear), group, effect, buffer);
}

bool CSeWavFileGrpMgr::SetSeVol(long value, unsigned group, int effect, int buffer) {
    CSeWavFileGrp* g = Find(group);
    CDSBuffer* b = g ? Effect(*g, effect) : nullptr;
    return b ? b->SetVolume(value, buffer) : false;
}

bool CSeWavFileGrpMgr::SetSePan(long value, unsigned group, int effect, int buffer) {
    CSeWavFileGrp* g = Find(group);
    CDSBuffer* b = g ? Effect(*g, effect) : nullptr;
    return b ? b->SetPan(value, buffer) : false;
}

bool CSeWavFileGrpMgr::SetSeFreq(long value, unsigned group, int effect, int buffer) {
    CSeWavFileGrp* g = Find(group);
    CDSBuffer* b = g ? Effect(*g, effect) : nullptr;
    return b ? b->SetFrequency(value, buffer) : false;
}

int CSeWavFileGrpMgr::GetSeVolGroupAllEx(unsigned group) {
    CSeWavFileGrp* g = Find(group);
    return g ? g->linearVolume : -1;
}

long CSeWavFileGrpMgr::GetSeVolGroupAll(unsigned group) {
    CSeWavFileGrp* g = Find(group);
    return g ? g->volume : -20000;
}

long CSeWavFileGrpMgr::GetSePanGroupAll(unsigned group) {
    CSeWavFileGrp* g = Find(group);
    return g ? g->pan : -20000;
}

long CSeWavFileGrpMgr::GetSeFreqGroupAll(unsigned group) {
    CSeWavFileGrp* g = Find(group);
    return g ? g->frequency : -9900;
}

bool CSeWavFileGrpMgr::SetSeVolGroupAllEx(unsigned char linear, unsigned group) {
    CSeWavFileGrp* g = Find(group);
    if (!g) return false;
    g->linearVolume = linear;
    return SetSeVolGroupAll(SndLinearToVolume(linear), group);
}

bool CSeWavFileGrpMgr::SetSeVolGroupAll(long value, unsigned group) {
    CSeWavFileGrp* g = Find(group);
    if (!g) return false;
    g->volume = ClampRange(value, -10000, 0);
    bool ok = true;
    for (CSePlayBufUnit* unit : g->playing) {
        CDSBuffer* b = Effect(*g, unit->effect);
        // The call stands left of the && so that every copy gets the new volume even after one has
        // failed; ok then remains false.
        ok = (b && b->SetVolume(value, static_cast<int>(unit->playBuffer))) && ok;
    }
    return ok;
}

bool CSeWavFileGrpMgr::SetSePanGroupAll(long value, unsigned group) {
    CSeWavFileGrp* g = Find(group);
    if (!g) return false;
    g->pan = ClampRange(value, -10000, 10000);
    bool ok = true;
    for (CSePlayBufUnit* unit : g->playing) {
        CDSBuffer* b = Effect(*g, unit->effect);
        ok = (b && b->SetPan(value, static_cast<int>(unit->playBuffer))) && ok;
    }
    return ok;
}

bool CSeWavFileGrpMgr::SetSeFreqGroupAll(long value, unsigned group) {
    CSeWavFileGrp* g = Find(group);
    if (!g) return false;
    // Any negative value means the sound's own rate. Only the default is reset; copies already
    // sounding keep their present frequency.
    if (value < 0) {
        g->frequency = -1;
        return true;
    }
    g->frequency = ClampRange(value, 100, 200000);
    bool ok = true;
    for (CSePlayBufUnit* unit : g->playing) {
        CDSBuffer* b = Effect(*g, unit->effect);
        ok = (b && b->SetFrequency(value, static_cast<int>(unit->playBuffer))) && ok;
    }
    return ok;
}

bool CSeWavFileGrpMgr::SetSeVolAllEx(unsigned char linear) {
    bool ok = true;
    // All groups are visited even after a failure, and having no groups counts as success.
    for (unsigned id : m_vecOrder) ok = SetSeVolGroupAllEx(linear, id) && ok;
    return ok;
}

bool CSeWavFileGrpMgr::SetSeVolAll(long value) {
    bool ok = true;
    for (unsigned id : m_vecOrder) ok = SetSeVolGroupAll(value, id) && ok;
    return ok;
}

bool CSeWavFileGrpMgr::SetSePanAll(long value) {
    bool ok = true;
    for (unsigned id : m_vecOrder) ok = SetSePanGroupAll(value, id) && ok;
    return ok;
}

bool CSeWavFileGrpMgr::SetSeFreqAll(long value) {
    bool ok = true;
    for (unsigned id : m_vecOrder) ok = SetSeFreqGroupAll(value, id) && ok;
    return ok;
}

// Pauses every listed copy, then has Service return the units. The list must be empty afterwards,
// as ReleaseGroup deletes the buffers next; a unit left over is treated as fatal.
bool CSeWavFileGrpMgr::StopGroup(CSeWavFileGrp& group) {
    bool ok = true;
    for (CSePlayBufUnit* unit : group.playing) {
        CDSBuffer* b = Effect(group, unit->effect);
        ok = (b && b->Pause(static_cast<int>(unit->playBuffer))) && ok;
    }
    Service(group, true);
    if (!group.playing.empty()) {
        SND_FATAL(ORVO_SND_SRC_MGR);
        return false;
    }
    return ok;
}

bool CSeWavFileGrpMgr::StopSeGroupAll(unsigned group) {
    CSeWavFileGrp* g = Find(group);
    return g ? StopGroup(*g) : false;
}

bool CSeWavFileGrpMgr::ResetSeGroupAll(unsigned group) {
    CSeWavFileGrp* g = Find(group);
    if (!g) return false;
    bool ok = true;
    const std::vector<CSePlayBufUnit*> units = g->playing;
    for (CSePlayBufUnit* unit : units)
        ok = ResetEffect(*g, unit->effect, static_cast<int>(unit->playBuffer)) && ok;
    return ok;
}

bool CSeWavFileGrpMgr::StopSeAll() {
    bool ok = true;
    for (unsigned id : m_vecOrder) ok = StopSeGroupAll(id) && ok;
    return ok;
}

bool CSeWavFileGrpMgr::ResetSeAll() {
    bool ok = true;
    for (unsigned id : m_vecOrder) ok = ResetSeGroupAll(id) && ok;
    return ok;
}

// Gate for the 3D calls: yields null for a missing group or effect and for one that is not 3D, so
// those calls return false.
CDSBuffer* CSeWavFileGrpMgr::Effect3D(unsigned group, int effect) {
    CSeWavFileGrp* g = Find(group);
    CDSBuffer* b = g ? Effect(*g, effect) : nullptr;
    return b && b->Is3D() ? b : nullptr;
}

bool CSeWavFileGrpMgr::SetSe3DProcMode(unsigned group, int effect, int mode) {
    CDSBuffer* b = Effect3D(group, effect);
    if (!b || mode < E_DS3DMODE_DISABLE || mode > E_DS3DMODE_NORMAL) return false;
    // Values collect in the buffer's pending set, one per effect rather than one per copy, until
    // CommitSe3DPara calls Commit3D.
    b->Pending3D().mode = static_cast<platform::Audio3DMode>(mode);
    return true;
}

bool CSeWavFileGrpMgr::SetSe3DPosition(unsigned group, int effect, float x, float y, float z) {
    CDSBuffer* b = Effect3D(group, effect);
    if (!b) return false;
    b->Pending3D().position = {x, y, z};
    return true;
}

bool CSeWavFileGrpMgr::SetSe3DVelocity(unsigned group, int effect, float x, float y, float z) {
    CDSBuffer* b = Effect3D(group, effect);
    if (!b) return false;
    b->Pending3D().velocity = {x, y, z};
    return true;
}

bool CSeWavFileGrpMgr::SetSe3DDistance(unsigned group, int effect, float minimum, float maximum) {
    CDSBuffer* b = Effect3D(group, effect);
    if (!b) return false;
    // Equal distances are accepted; a minimum above the maximum leaves both pending values as they
    // were.
    if (minimum > maximum) {
        SndConsolePrint("ORVO: DSound_Set3DDistance Fail\n");
        return false;
    }
    b->Pending3D().minDistance = minimum;
    b->Pending3D().maxDistance = maximum;
    return true;
}

bool CSeWavFileGrpMgr::SetSePlay3D(unsigned group, int effect, bool value) {
    CDSBuffer* b = Effect3D(group, effect);
    return b ? b->Set3DPlay(value) : false;
}

bool CSeWavFileGrpMgr::CommitSe3DPara(unsigned group, int effect, int buffer, bool now) {
    CDSBuffer* b = Effect3D(group, effect);
    return b ? b->Commit3D(buffer, now) : false;
}

// ---- suspension ------------------------------------------------------------------------------

bool CSeWavFileGrpMgr::Suspend(CSeWavFileGrp& group) {
    if (group.suspended) return false;
    Service(group, true);
    for (CSePlayBufUnit* unit : group.playing) {
        CDSBuffer* b = Effect(group, unit->effect);
        const int index = static_cast<int>(unit->playBuffer);
        if (b && b->IsPlaying(index)) {
            // The unit stays in the list, and that list is what Resume walks to restart the
            // copies.
            b->Stop(index);
        } else {
            SndDetailPrint("ORVO: SystemSuspend reports that SE[%d][%d] had been stopped in playing list.\n",
                           unit->effect, index);
        }
    }
    group.suspended = true;
    SndDetailPrint("ORVO: SE SystemSuspend.\n");
    return true;
}

bool CSeWavFileGrpMgr::Resume(CSeWavFileGrp& group) {
    if (!group.suspended) return true;
    for (CSePlayBufUnit* unit : group.playing) {
        CDSBuffer* b = Effect(group, unit->effect);
        const int index = static_cast<int>(unit->playBuffer);
        if (!b) continue;
        if (b->IsPlaying(index)) {
            SndDetailPrint("ORVO: SystemResume reports that SE[%d][%d] had been played in playing list.\n",
                           unit->effect, index);
            continue;
        }
        bool restored = false;
        b->Resume(index, &restored);
        if (restored) {
            SndDetailPrint("ORVO: SystemResume reports that SE[%d][%d] had been restored.\n", unit->effect,
                           index);
            // The old position no longer fits a restored copy and would make Service count a pass
            // that was not played.
            unit->lastPosition = 0;
        }
    }
    group.suspended = false;
    Service(group, true);
    SndDetailPrint("ORVO: SE SystemResume.\n");
    return true;
}

// Turns each sounding copy into a mailbox record and ends it, so the units go back to the shared
// pool meanwhile. The suspended flag is not set; the waiting records are the state. While records
// of an earlier call remain, the group is refused, so two sets never mix.
bool CSeWavFileGrpMgr::PseudoSuspend(CSeWavFileGrp& group) {
    if (!group.mailbox.valid || !group.mailbox.events.empty()) return false;
    Service(group, true);
    CSndCmdSystem* commands = SndGetCmdSystem();
    for (CSePlayBufUnit* unit : group.playing) {
        CDSBuffer* b = Effect(group, unit->effect);
        const int index = static_cast<int>(unit->playBuffer);
        if (!b || !b->IsPlaying(index)) {
            SndDetailPrint("ORVO: PseudoSuspend reports that SE[%d][%d] had been stopped in playing list.\n",
                           unit->effect, index);
            continue;
        }
        // A 3D effect has no pan: it is recorded centred.
        long volume = 0;
        long pan = 0;
        long frequency = -1;
        b->GetVolume(&volume, index);
        b->GetPan(&pan, index);
        b->GetFrequency(&frequency, index);
        if (CSndCmdUnit* record = commands->Take()) {
            record->soundIndex = unit->effect;
            record->volume = volume;
            record->pan = pan;
            record->frequency = frequency;
            record->loop = b->GetLoopFlag(index);
            group.mailbox.events.push_back(record);
        }
        b->Pause(index);
    }
    // The listed copies are now paused or were silent before, so this sweep has to empty the list.
    Service(group, true);
    if (!group.playing.empty()) {
        SND_FATAL(ORVO_SND_SRC_MGR);
        return false;
    }
    SndDetailPrint("ORVO: SE PseudoSuspend[%d].\n", static_cast<int>(group.mailbox.events.size()));
    return true;
}

// Replays the records in the order they were taken, as new plays. A sound may get a different
// buffer index than before, so indexes that callers kept from before the suspension do not carry
// over.
bool CSeWavFileGrpMgr::PseudoResume(CSeWavFileGrp& group) {
    if (!group.mailbox.valid) return false;
    SndDetailPrint("ORVO: SE PseudoResume...[%d].\n", static_cast<int>(group.mailbox.events.size()));
    CSndCmdSystem* commands = SndGetCmdSystem();
    // PlaySe takes an id while only the group itself is at hand, so the id is found from its place
    // in the table.
    const unsigned id = static_cast<unsigned>(std::find(m_vecGroups.begin(), m_vecGroups.end(), &group) -
                                              m_vecGroups.begin());
    while (!group.mailbox.events.empty()) {
        CSndCmdUnit* record = group.mailbox.events.front();
        group.mailbox.events.pop_front();
        PlaySe(id, record->soundIndex, record->volume, record->loop, record->pan, record->frequency);
        commands->GiveBack(record);
    }
    return true;
}

bool CSeWavFileGrpMgr::Restore(CSeWavFileGrp& group) {
    bool ok = true;
    for (CSePlayBufUnit* unit : group.playing) {
        CDSBuffer* b = Effect(group, unit->effect);
        bool restored = false;
        const int index = static_cast<int>(unit->playBuffer);
        ok = (b && b->Restore(index, &restored)) && ok;
        if (restored) {
            SndDetailPrint("ORVO: SystemRestore reports that SE[%d][%d] had been restored.\n", unit->effect,
                           index);
            unit->lastPosition = 0;
        }
    }
    Service(group, true);
    return ok;
}

// Every group is handled even after one fails. SystemResume needs the same flag: PseudoResume does
// not clear suspended, and Resume does not look at the mailbox.
bool CSeWavFileGrpMgr::SystemSuspend(bool pseudo) {
    bool ok = true;
    for (unsigned id : m_vecOrder)
        ok = (pseudo ? PseudoSuspend(*m_vecGroups[id]) : Suspend(*m_vecGroups[id])) && ok;
    return ok;
}

bool CSeWavFileGrpMgr::SystemResume(bool pseudo) {
    bool ok = true;
    for (unsigned id : m_vecOrder)
        ok = (pseudo ? PseudoResume(*m_vecGroups[id]) : Resume(*m_vecGroups[id])) && ok;
    return ok;
}

bool CSeWavFileGrpMgr::SystemRestore() {
    bool ok = true;
    for (unsigned id : m_vecOrder) ok = Restore(*m_vecGroups[id]) && ok;
    return ok;
}
