#pragma once

// The message catalogue: every message the client accepts, with its id, name, body layout and
// the handler it reaches, in registration order. The rows are data; readers, dispatch and the
// test peer's encoders are derived from them.

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

#include "net/KOGFieldLayout.h"
#include "net/KOGNetPort.h"

class KOGClientSample;

enum class KOGTransport : uint8_t { Tcp, Udp };

struct KOGEmitContext {
    uint16_t id = 0;
    const uint8_t* body = nullptr;
    uint32_t length = 0;
    KOGReplyPath* reply = nullptr;       // TCP: the connection the message came on
    const KOGAddress* sender = nullptr;  // UDP: the sender's address
};

// Calls the handler with the fields read; false when the message is dropped.
using KOGEmitCall = bool (*)(KOGClientSample& client, const KOGFieldValues& values,
                             const KOGEmitContext& ctx);

enum KOGRowFlags : uint8_t {
    KOG_ROW_NOOP = 1,         // accepted and ignored
    KOG_ROW_CLOSE_TCP = 2,    // the TCP connection is closed before the handler runs
    KOG_ROW_CLEAR_PEERS = 4,  // the peer map is emptied before the handler runs
    // A message the game cannot go on without (the log-on's steps, the data the log-on screen
    // waits for, the character screen's and the lobby's answers, a room's first lists): a
    // damaged one, too short or with a value out of its range, is not dropped but breaks the
    // session off, as a framing error does, so the player meets the game's own message of a
    // lost connection, not a screen that waits for data that never comes.
    KOG_ROW_NEEDED = 8,
};

struct KOGMessageRow {
    uint16_t id;
    KOGTransport transport;
    const char* name;
    KOGLayout layout;
    KOGEmitCall call;
    uint8_t flags;
};

// The three registration lists, in registration order.
struct KOGRowList {
    const KOGMessageRow* rows;
    size_t count;
};
KOGRowList KOGPlatformTcpRows();
KOGRowList KOGPlatformUdpRows();
KOGRowList KOGGameTcpRows();

// Hands the rows to the package codec's dispatch tables (one callback serves every id).
void KOGRegisterWithDispatch(KOGRowList rows);

// Registration: each registers its list once per process; later calls change nothing.
void OrvoClientMessageInit();
void OrvoClientVantMessageInit();

// The row registered for an id, or null.
const KOGMessageRow* KOGFindRow(KOGTransport transport, uint16_t id);

enum class KOGDispatchResult { Handled, Unregistered, Dropped };

// Decodes one message body by its row and calls the client's handler.
KOGDispatchResult KOGDispatch(KOGTransport transport, uint16_t id, const uint8_t* body, uint32_t length,
                              KOGReplyPath* reply, const KOGAddress* sender);

// Number of messages dropped because their bodies did not hold their layouts.
uint64_t KOGDroppedMessageCount();

// A message the game needs whose value the game itself finds out of its range (an answer that
// names a character the account does not hold): reported and the session broken off, as for a
// damaged body of that message. Called from the message's handler.
void KOGRefuseNeededMessage(uint16_t id, const char* reason);

// Conversion of a read value to a handler's parameter type.
template <class T>
T KOGArg(const KOGValue& v) {
    if constexpr (std::is_same_v<T, bool>)
        return v.i != 0;
    else if constexpr (std::is_integral_v<T>)
        return static_cast<T>(v.i);
    else if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(v.d);
    else
        return static_cast<T>(const_cast<void*>(v.p));
}

template <class F>
struct KOGMemberTraits;
template <class C, class... A>
struct KOGMemberTraits<void (C::*)(A...)> {
    using Class = C;
    static constexpr size_t kArity = sizeof...(A);
    template <size_t... I>
    static void Invoke(C& c, void (C::*f)(A...), const KOGValue* a, std::index_sequence<I...>) {
        (c.*f)(KOGArg<A>(a[I])...);
    }
};

template <auto F>
bool KOGCall(KOGClientSample& client, const KOGFieldValues& v, const KOGEmitContext&) {
    using Tr = KOGMemberTraits<decltype(F)>;
    if (size_t(v.argCount) != Tr::kArity) return false;
    Tr::Invoke(static_cast<typename Tr::Class&>(client), F, v.args, std::make_index_sequence<Tr::kArity>{});
    return true;
}

template <size_t N>
constexpr size_t KOGArgCount(const KOGField (&f)[N]) {
    size_t n = 0;
    for (size_t i = 0; i < N; ++i) n += f[i].hidden ? 0 : 1;
    return n;
}

// A row whose handler takes exactly the layout's visible fields, checked when compiled.
template <auto F, const auto& L>
constexpr KOGMessageRow KOGRow(uint16_t id, const char* name, KOGTransport t = KOGTransport::Tcp,
                               uint8_t flags = 0) {
    static_assert(KOGArgCount(L) == KOGMemberTraits<decltype(F)>::kArity, "layout does not match handler");
    return KOGMessageRow{id, t, name, KOGMakeLayout(L), &KOGCall<F>, flags};
}
