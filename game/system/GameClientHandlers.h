#pragma once

// Where the network library's handlers reach the game: the library calls a handler of its
// client for each message it has read, and the game's client hands it on to the receivers of
// the handler families it owns (items, social...). A receiver takes the handlers of its family
// and leaves every other one as the no-op it is here; a handler the game's client declares
// itself is its own and reaches no receiver. Receivers and routes follow the families of the
// handler tables (net/KOGHandlerList.h), one class each.

#include <vector>

#include "net/KOGClient.h"

// The receivers of one family each: every handler the library leaves to the game is a no-op.
// Nothing is destroyed through them (CClientReceiver is).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define ORVO_RECEIVER_OP(kind, name, params, args) ORVO_RECEIVER_OP_##kind(name, params)
#define ORVO_RECEIVER_OP_P(name, params) \
    virtual void name params {}
#define ORVO_RECEIVER_OP_S(name, params)

class CLogonReceiver {
public:
    KOG_LOGON_HANDLERS(ORVO_RECEIVER_OP)

protected:
    ~CLogonReceiver() = default;
};

class CLobbyReceiver {
public:
    KOG_LOBBY_HANDLERS(ORVO_RECEIVER_OP)

protected:
    ~CLobbyReceiver() = default;
};

class CShopReceiver {
public:
    KOG_SHOP_HANDLERS(ORVO_RECEIVER_OP)

protected:
    ~CShopReceiver() = default;
};

class CSocialReceiver {
public:
    KOG_SOCIAL_HANDLERS(ORVO_RECEIVER_OP)

protected:
    ~CSocialReceiver() = default;
};

class CPeerReceiver {
public:
    KOG_PEER_HANDLERS(ORVO_RECEIVER_OP)

protected:
    ~CPeerReceiver() = default;
};

class CGmReceiver {
public:
    KOG_GM_HANDLERS(ORVO_RECEIVER_OP)

protected:
    ~CGmReceiver() = default;
};

class CPlayerReceiver {
public:
    KOG_PLAYER_HANDLERS(ORVO_RECEIVER_OP)

protected:
    ~CPlayerReceiver() = default;
};

class CItemReceiver {
public:
    KOG_ITEM_HANDLERS(ORVO_RECEIVER_OP)

protected:
    ~CItemReceiver() = default;
};

class CMatchReceiver {
public:
    KOG_MATCH_HANDLERS(ORVO_RECEIVER_OP)

protected:
    ~CMatchReceiver() = default;
};

class CQuestReceiver {
public:
    KOG_QUEST_HANDLERS(ORVO_RECEIVER_OP)

protected:
    ~CQuestReceiver() = default;
};

class CClubReceiver {
public:
    KOG_CLUB_HANDLERS(ORVO_RECEIVER_OP)

protected:
    ~CClubReceiver() = default;
};

class CGmGameReceiver {
public:
    KOG_GM_GAME_HANDLERS(ORVO_RECEIVER_OP)

protected:
    ~CGmGameReceiver() = default;
};
#undef ORVO_RECEIVER_OP_S
#undef ORVO_RECEIVER_OP_P
#undef ORVO_RECEIVER_OP
#pragma GCC diagnostic pop

// A receiver of the library's handlers, of every family.
class CClientReceiver : public CLogonReceiver,
                        public CLobbyReceiver,
                        public CShopReceiver,
                        public CSocialReceiver,
                        public CPeerReceiver,
                        public CGmReceiver,
                        public CPlayerReceiver,
                        public CItemReceiver,
                        public CMatchReceiver,
                        public CQuestReceiver,
                        public CClubReceiver,
                        public CGmGameReceiver {
public:
    virtual ~CClientReceiver() = default;
};

// The library's client with the receivers registered, in the order they were registered.
class CClientReceiverList : public KOGClientSample {
public:
    explicit CClientReceiverList(KOGNetPort* core) : KOGClientSample(core) {}

    // The receiver takes every handler from now on; the caller keeps it alive while registered.
    void AddReceiver(CClientReceiver* receiver) { m_Receivers.push_back(receiver); }

protected:
    std::vector<CClientReceiver*> m_Receivers;
};

// The routes of one family each: every handler the library leaves to the game is handed to the
// registered receivers in their order (none registered: the handler does nothing). Each family
// stands on the one before it, so the last is the client with every route.
#define ORVO_ROUTE(kind, name, params, args) ORVO_ROUTE_##kind(name, params, args)
#define ORVO_ROUTE_P(name, params, args)                                    \
    void name params override {                                             \
        for (CClientReceiver * receiver : m_Receivers) receiver->name args; \
    }
#define ORVO_ROUTE_S(name, params, args)

class CLogonRoutes : public CClientReceiverList {
public:
    using CClientReceiverList::CClientReceiverList;
    KOG_LOGON_HANDLERS(ORVO_ROUTE)
};

class CLobbyRoutes : public CLogonRoutes {
public:
    using CLogonRoutes::CLogonRoutes;
    KOG_LOBBY_HANDLERS(ORVO_ROUTE)
};

class CShopRoutes : public CLobbyRoutes {
public:
    using CLobbyRoutes::CLobbyRoutes;
    KOG_SHOP_HANDLERS(ORVO_ROUTE)
};

class CSocialRoutes : public CShopRoutes {
public:
    using CShopRoutes::CShopRoutes;
    KOG_SOCIAL_HANDLERS(ORVO_ROUTE)
};

class CPeerRoutes : public CSocialRoutes {
public:
    using CSocialRoutes::CSocialRoutes;
    KOG_PEER_HANDLERS(ORVO_ROUTE)
};

class CGmRoutes : public CPeerRoutes {
public:
    using CPeerRoutes::CPeerRoutes;
    KOG_GM_HANDLERS(ORVO_ROUTE)
};

class CPlayerRoutes : public CGmRoutes {
public:
    using CGmRoutes::CGmRoutes;
    KOG_PLAYER_HANDLERS(ORVO_ROUTE)
};

class CItemRoutes : public CPlayerRoutes {
public:
    using CPlayerRoutes::CPlayerRoutes;
    KOG_ITEM_HANDLERS(ORVO_ROUTE)
};

class CMatchRoutes : public CItemRoutes {
public:
    using CItemRoutes::CItemRoutes;
    KOG_MATCH_HANDLERS(ORVO_ROUTE)
};

class CQuestRoutes : public CMatchRoutes {
public:
    using CMatchRoutes::CMatchRoutes;
    KOG_QUEST_HANDLERS(ORVO_ROUTE)
};

class CClubRoutes : public CQuestRoutes {
public:
    using CQuestRoutes::CQuestRoutes;
    KOG_CLUB_HANDLERS(ORVO_ROUTE)
};

class CGmGameRoutes : public CClubRoutes {
public:
    using CClubRoutes::CClubRoutes;
    KOG_GM_GAME_HANDLERS(ORVO_ROUTE)
};
#undef ORVO_ROUTE_S
#undef ORVO_ROUTE_P
#undef ORVO_ROUTE

// The library's client with every handler it leaves to the game handed to the registered
// receivers, in the order they were registered (none registered: the handler does nothing).
class CGameClientHandlers : public CGmGameRoutes {
public:
    explicit CGameClientHandlers(KOGNetPort* core) : CGmGameRoutes(core) {}
};
