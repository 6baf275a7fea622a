#include "system/DeferredEventTask.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "Common/OrvoStringUtil.h"

namespace {

CItemScreens g_NoScreens;

// What a run does before the screens are called.
enum EWaitRule : uint8_t {
    WAIT_KEEP,                // the wait bits stay as they are
    WAIT_ITEM_IF_GUI,         // the item wait is cleared when the GUI is loaded
    WAIT_ITEM_ALWAYS,         // the item wait is cleared in any case
    WAIT_END_UNLESS_LOTTERY,  // the general wait ends unless the lottery is the shop
};

// Who hears of an event.
enum ERouteKind : uint8_t {
    ROUTE_NONE,                // nobody
    ROUTE_SHOP,                // the screen of the GUI state's shop kind, GUI loaded or not
    ROUTE_SCREENS,             // with the GUI loaded: every active screen listed; else the match target
    ROUTE_ONLY_IF_GUI_ACTIVE,  // like ROUTE_SCREENS, without a match target
    ROUTE_IF_ACTIVE,           // every active screen listed, GUI loaded or not
};

constexpr int kMaxRouteScreens = 8;

struct CEventRoute {
    // Field kinds after the type: i signed, u unsigned, f floating, v the record's values.
    const char* fields;
    EWaitRule wait;
    ERouteKind kind;
    // With the mailbox active, only the mailbox hears of the event.
    bool mailboxFirst;
    EItemScreen screens[kMaxRouteScreens];
    // The match's receiver when the GUI is not loaded (ITEMSCREEN_NONE: none).
    EItemScreen match;
};

#define S(name) ITEMSCREEN_##name
constexpr EItemScreen N = ITEMSCREEN_NONE;
#define NO \
    { N }

const CEventRoute kRoutes[kDeferredEventTypeCount] = {
    /* 0 buy ok */ {"iuuiuv", WAIT_KEEP, ROUTE_SHOP, false, NO, N},
    /* 1 buy error */ {"iuu", WAIT_END_UNLESS_LOTTERY, ROUTE_SHOP, false, NO, N},
    /* 2 repair ok */ {"iuuuiuf", WAIT_ITEM_IF_GUI, ROUTE_ONLY_IF_GUI_ACTIVE, false, {S(CLOTH), N}, N},
    /* 3 repair error */ {"iuu", WAIT_ITEM_IF_GUI, ROUTE_NONE, false, NO, N},
    /* 4 sell ok */ {"iu", WAIT_KEEP, ROUTE_NONE, false, NO, N},
    /* 5 sell error */ {"iuu", WAIT_KEEP, ROUTE_NONE, false, NO, N},
    /* 6 drop ok */
    {"iu", WAIT_ITEM_IF_GUI, ROUTE_SCREENS, false, {S(CLOTH), S(BACKPACK), S(EMBLEM), N}, S(MATCH_MODE)},
    /* 7 drop error */
    {"iuu", WAIT_ITEM_IF_GUI, ROUTE_SCREENS, false, {S(BACKPACK), S(EMBLEM), N}, S(MATCH_MODE)},
    /* 8 equip ok */
    {"iiu",
     WAIT_KEEP,
     ROUTE_SCREENS,
     true,
     {S(CLOTH), S(EMBLEM), S(SKILL), S(BACKPACK), S(ROOM_CLOTH), S(ROOM_SKILL), S(ROOM_ITEM), S(COMMON_SHOP)},
     S(ACTION_BAR)},
    /* 9 equip error */
    {"iiu",
     WAIT_KEEP,
     ROUTE_SCREENS,
     true,
     {S(EMBLEM), S(SKILL), S(BACKPACK), S(ROOM_CLOTH), S(ROOM_SKILL), S(ROOM_ITEM), S(COMMON_SHOP), N},
     S(ACTION_BAR)},
    /* 10 unload ok */
    {"iiiu",
     WAIT_ITEM_IF_GUI,
     ROUTE_SCREENS,
     false,
     {S(CLOTH), S(EMBLEM), S(SKILL), S(BACKPACK), S(ROOM_CLOTH), S(ROOM_SKILL), S(ROOM_ITEM), N},
     S(ACTION_BAR)},
    /* 11 unload error */
    {"ii",
     WAIT_ITEM_IF_GUI,
     ROUTE_SCREENS,
     false,
     {S(EMBLEM), S(SKILL), S(BACKPACK), S(ROOM_CLOTH), S(ROOM_SKILL), S(ROOM_ITEM), N},
     S(ACTION_BAR)},
    /* 12 open ok */
    {"iu", WAIT_ITEM_IF_GUI, ROUTE_ONLY_IF_GUI_ACTIVE, true, {S(CLOTH), S(ROOM_CLOTH), S(COMMON_SHOP), N}, N},
    /* 13 open error */
    {"iu", WAIT_ITEM_IF_GUI, ROUTE_ONLY_IF_GUI_ACTIVE, true, {S(ROOM_CLOTH), S(COMMON_SHOP), N}, N},
    /* 14 move ok */
    {"iiuiu",
     WAIT_ITEM_IF_GUI,
     ROUTE_SCREENS,
     false,
     {S(CLOTH), S(EMBLEM), S(SKILL), S(BACKPACK), S(ROOM_CLOTH), S(ROOM_SKILL), S(ROOM_ITEM), N},
     S(ACTION_BAR)},
    /* 15 move error */
    {"iiu",
     WAIT_ITEM_IF_GUI,
     ROUTE_SCREENS,
     false,
     {S(EMBLEM), S(SKILL), S(BACKPACK), S(ROOM_CLOTH), S(ROOM_SKILL), S(ROOM_ITEM), N},
     S(ACTION_BAR)},
    /* 16 separate ok */
    {"iuiv", WAIT_ITEM_IF_GUI, ROUTE_ONLY_IF_GUI_ACTIVE, false, {S(BACKPACK), S(ROOM_ITEM), N}, N},
    /* 17 separate error */
    {"iuii", WAIT_ITEM_IF_GUI, ROUTE_ONLY_IF_GUI_ACTIVE, false, {S(BACKPACK), S(ROOM_ITEM), N}, N},
    /* 18 stack ok */
    {"iuiui", WAIT_ITEM_IF_GUI, ROUTE_ONLY_IF_GUI_ACTIVE, false, {S(BACKPACK), S(ROOM_ITEM), N}, N},
    /* 19 stack error */
    {"iuu", WAIT_ITEM_IF_GUI, ROUTE_ONLY_IF_GUI_ACTIVE, false, {S(BACKPACK), S(ROOM_ITEM), N}, N},
    /* 20 level-up ok */ {"iii", WAIT_ITEM_ALWAYS, ROUTE_ONLY_IF_GUI_ACTIVE, false, {S(TRAINING), N}, N},
    /* 21 level-up error */ {"ii", WAIT_ITEM_ALWAYS, ROUTE_ONLY_IF_GUI_ACTIVE, false, {S(TRAINING), N}, N},
    /* 22 item timed out */ {"iuu", WAIT_ITEM_ALWAYS, ROUTE_IF_ACTIVE, false, {S(CLOTH), N}, N},
};
#undef NO
#undef S

// A decimal field; text that is not a number (or does not fit) reads 0.
int64_t ReadInteger(const OrvoString& text, bool isUnsigned) {
    const char* s = text.c_str();
    if (s == nullptr || *s == '\0') return 0;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(s, &end, 10);
    if (errno != 0 || end == s || *end != '\0') return 0;
    if (isUnsigned) return v < 0 ? int64_t(uint32_t(int32_t(v))) : (v > 0xFFFFFFFFll ? 0 : v);
    return (v < INT32_MIN || v > INT32_MAX) ? 0 : v;
}

uint32_t ReadHandle(const OrvoString& text) {
    const char* s = text.c_str();
    if (s == nullptr || *s == '\0') return 0;
    char* end = nullptr;
    const unsigned long v = std::strtoul(s, &end, 16);
    return (*end != '\0' || v > 0xFFFFFFFFul) ? 0 : uint32_t(v);
}

}  // namespace

CDeferredEventText::CDeferredEventText(int32_t type) {
    Int(type);
}

CDeferredEventText& CDeferredEventText::Int(int64_t value) {
    char b[24];
    std::snprintf(b, sizeof b, "%s%lld", m_Text.c_str() && *m_Text.c_str() ? "@" : "", (long long)value);
    m_Text.Append(b);
    return *this;
}

CDeferredEventText& CDeferredEventText::UInt(uint32_t value) {
    return Int(int64_t(value));
}

CDeferredEventText& CDeferredEventText::Float(double value) {
    char b[64];
    std::snprintf(b, sizeof b, "@%f", value);
    m_Text.Append(b);
    return *this;
}

CDeferredEventTask::CDeferredEventTask()
    : ORVO_CTask(0, "Unknown"), m_pScreens(nullptr), m_NextAttachment(0) {}

CDeferredEventTask::~CDeferredEventTask() = default;

size_t CDeferredEventTask::Push(OrvoString& text, std::unique_ptr<CItemObject> attachment) {
    uint32_t handle = 0;
    if (attachment) {
        // Numbers are never reused while a copy waits; 0 means none.
        do {
            handle = ++m_NextAttachment;
        } while (handle == 0 || m_Attachments.count(handle) != 0);
        m_Attachments[handle] = std::move(attachment);
    }
    char b[16];
    std::snprintf(b, sizeof b, "@%08X", handle);
    text.Append(b);
    m_Queue.push_back(text);
    return m_Queue.size();
}

unsigned CDeferredEventTask::Execute(unsigned, unsigned, void*) {
    Run();
    return 0;
}

void CDeferredEventTask::Run() {
    if (m_Queue.empty()) return;
    // A receiver may cause a new reply to be queued; it waits for the next run.
    OrvoStringVector running;
    running.swap(m_Queue);
    for (const OrvoString& text : running) Dispatch(OrvoStringUtil::Split(text, "@"));
}

void CDeferredEventTask::RemoveAll() {
    m_Queue.clear();
    m_Attachments.clear();
}

void CDeferredEventTask::Dispatch(const OrvoStringVector& fields) {
    if (fields.empty()) return;
    // The attachment is always the last field; the copy it names is freed after the calls.
    std::unique_ptr<CItemObject> record;
    if (fields.size() >= 2) {
        auto it = m_Attachments.find(ReadHandle(fields.back()));
        if (it != m_Attachments.end()) {
            record = std::move(it->second);
            m_Attachments.erase(it);
        }
    }
    const int64_t type = ReadInteger(fields[0], false);
    if (type < 0 || type >= kDeferredEventTypeCount) return;
    const CEventRoute& route = kRoutes[type];

    CItemScreenEvent event;
    event.type = int32_t(type);
    event.record = record.get();
    size_t next = 1;
    const size_t last = fields.size() - 1;  // the attachment
    for (const char* k = route.fields; *k; ++k) {
        if (*k == 'v') {
            // As many values as the record says, never more than the string carries.
            if (!record) return;  // the record is gone: nobody can be told
            const size_t n = record->m_Record[137];
            for (size_t i = 0; i < n && next < last; ++i)
                event.values.push_back(uint16_t(ReadInteger(fields[next++], false)));
            continue;
        }
        const OrvoString empty;
        const OrvoString& f = next < last ? fields[next] : empty;
        ++next;
        if (*k == 'f')
            event.date = std::atof(f.c_str() ? f.c_str() : "");
        else
            event.fields.push_back(ReadInteger(f, *k == 'u'));
    }

    CItemScreens& screens = m_pScreens ? *m_pScreens : g_NoScreens;
    const bool gui = screens.IsGuiLoaded();
    switch (route.wait) {
        case WAIT_ITEM_IF_GUI:
            if (gui) screens.ClearWait(kGuiWaitItem);
            break;
        case WAIT_ITEM_ALWAYS:
            screens.ClearWait(kGuiWaitItem);
            break;
        case WAIT_END_UNLESS_LOTTERY:
            if (screens.GetShopKind() != 4) screens.ClearWait(kGuiWaitGeneral);
            break;
        case WAIT_KEEP:
            break;
    }

    switch (route.kind) {
        case ROUTE_NONE:
            return;
        case ROUTE_SHOP: {
            const int32_t kind = screens.GetShopKind();
            screens.Notify(kind == 3   ? ITEMSCREEN_ITEM_STORE
                           : kind == 4 ? ITEMSCREEN_LOTTERY
                           : kind == 6 ? ITEMSCREEN_ACTION_COACH
                                       : ITEMSCREEN_COMMON_SHOP,
                           event);
            return;
        }
        case ROUTE_SCREENS:
        case ROUTE_ONLY_IF_GUI_ACTIVE:
            if (!gui) {
                if (route.kind == ROUTE_SCREENS && route.match != ITEMSCREEN_NONE &&
                    screens.IsMatchModeActive())
                    screens.Notify(route.match, event);
                return;
            }
            break;
        case ROUTE_IF_ACTIVE:
            break;
    }
    if (route.mailboxFirst && screens.IsScreenActive(ITEMSCREEN_MAILBOX)) {
        screens.Notify(ITEMSCREEN_MAILBOX, event);
        return;
    }
    for (EItemScreen s : route.screens) {
        if (s == ITEMSCREEN_NONE) break;
        if (screens.IsScreenActive(s)) screens.Notify(s, event);
    }
}
