#pragma once

// Where the network library's handlers reach the game: the library calls a handler of its
// client for each message it has read, and the game's client hands it on to the receivers of
// the handler families it owns (items, social...). A receiver takes the handlers of its family
// and leaves every other one as the no-op it is here; a handler the game's client declares
// itself is its own and reaches no receiver.

#include <vector>

#include "net/KOGClient.h"

// A receiver of the library's handlers: every handler the library leaves to the game is a
// no-op here.
class CClientReceiver {
public:
    virtual ~CClientReceiver() = default;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define ORVO_RECEIVER_OP(kind, name, params, args) ORVO_RECEIVER_OP_##kind(name, params)
#define ORVO_RECEIVER_OP_P(name, params) \
    virtual void name params {}
#define ORVO_RECEIVER_OP_S(name, params)
    KOG_CLIENT_HANDLERS(ORVO_RECEIVER_OP)
    KOG_SAMPLE_HANDLERS(ORVO_RECEIVER_OP)
#undef ORVO_RECEIVER_OP_S
#undef ORVO_RECEIVER_OP_P
#undef ORVO_RECEIVER_OP
#pragma GCC diagnostic pop
};

// The library's client with every handler it leaves to the game handed to the registered
// receivers, in the order they were registered (none registered: the handler does nothing).
class CGameClientHandlers : public KOGClientSample {
public:
    explicit CGameClientHandlers(KOGNetPort* core) : KOGClientSample(core) {}

    // The receiver takes every handler from now on; the caller keeps it alive while registered.
    void AddReceiver(CClientReceiver* receiver) { m_Receivers.push_back(receiver); }

#define ORVO_ROUTE(kind, name, params, args) ORVO_ROUTE_##kind(name, params, args)
#define ORVO_ROUTE_P(name, params, args)                                    \
    void name params override {                                             \
        for (CClientReceiver * receiver : m_Receivers) receiver->name args; \
    }
#define ORVO_ROUTE_S(name, params, args)
    KOG_CLIENT_HANDLERS(ORVO_ROUTE)
    KOG_SAMPLE_HANDLERS(ORVO_ROUTE)
#undef ORVO_ROUTE_S
#undef ORVO_ROUTE_P
#undef ORVO_ROUTE

private:
    std::vector<CClientReceiver*> m_Receivers;
};
