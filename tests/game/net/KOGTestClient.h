/*
 * Lets tests drive the client without a socket. A body built by KOGEncode goes through KOGFeed
 * into the dispatcher, and the handler calls that follow are kept as text in the client's call
 * list. What the client sends goes the other way, into the fake port, where KOGDecodeRequest can
 * read it back. Time, connect result and status are plain fields that the test sets. The client
 * has to be constructed before anything is fed, because that registers the messages.
 */
#pragma once

// Test support: a client that records every handler call with its arguments, a port that
// records what the client sends, and body encoders derived from the catalogue's layouts.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "net/KOGCatalogue.h"
#include "net/KOGClient.h"
#include "net/KOGNetData.h"
#include "net/KOGRequests.h"
#include "net/KOGWireMirror.h"

// Works on UTF-16 units: each unit from 128 up becomes one '?', so a surrogate pair gives two.
inline std::string KOGNarrow(const char16_t* t) {
    if (!t) return "null";
    std::string s;
    for (; *t; ++t) s.push_back(*t < 128 ? char(*t) : '?');
    return s;
}

struct KOGRecordedCall {
    std::string name;
    std::vector<std::string> args;
    std::string Text() const {
        std::string s = name + "(";
        for (size_t i = 0; i < args.size(); ++i) s += (i ? "," : "") + args[i];
        return s + ")";
    }
};

class KOGRecordingClient : public KOGClientSample {
public:
    explicit KOGRecordingClient(KOGNetPort* port) : KOGClientSample(port) {}
    std::vector<KOGRecordedCall> calls;

    struct Builder {
        // Points into the call list, so it is valid only until the next Record; the macros below
        // use it up in the same statement.
        KOGRecordedCall& call;
        // The comma fold pushes the arguments from left to right, and a handler without parameters
        // adds nothing.
        template <class... A>
        void Add(A... a) {
            (call.args.push_back(Format(a)), ...);
        }
    };
    Builder Record(const char* name) {
        calls.push_back(KOGRecordedCall{name, {}});
        return Builder{calls.back()};
    }
    // Pointers other than the two text types are reduced to "ptr" or "null", which keeps addresses
    // out of expected strings.
    template <class T>
    static std::string Format(T v) {
        if constexpr (std::is_same_v<T, bool>)
            return v ? "1" : "0";
        else if constexpr (std::is_integral_v<T>)
            return std::to_string(v);
        else if constexpr (std::is_floating_point_v<T>) {
            char b[64];
            // Six significant digits hide the noise of widening a float: 0.1f prints as 0.1.
            std::snprintf(b, sizeof b, "%g", double(v));
            return b;
        } else if constexpr (std::is_same_v<T, const char16_t*>)
            return v ? "'" + KOGNarrow(v) + "'" : "null";
        else if constexpr (std::is_same_v<T, const char*>)
            return v ? "\"" + std::string(v) + "\"" : "null";
        else
            return v ? "ptr" : "null";
    }
    // The names of the calls, in order, joined with spaces.
    std::string Names() const {
        std::string s;
        for (auto& c : calls) s += (s.empty() ? "" : " ") + c.name;
        return s;
    }
    // How often the handler `name` has been called.
    size_t Count(const std::string& name) const {
        size_t n = 0;
        for (const KOGRecordedCall& c : calls) n += c.name == name;
        return n;
    }
    // Searches from the newest call back. The pointer goes stale once another call is recorded or
    // the list is cleared.
    const KOGRecordedCall* Last(const std::string& name) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }

// Pastes the kind, P or S, onto the macro name to choose one of the two overrides below.
#define KOG_RECORD(kind, name, params, args) KOG_RECORD_##kind(name, params, args)
#define KOG_RECORD_P(name, params, args) \
    void name params override {          \
        Record(#name).Add args;          \
    }
// Records first and then runs the base handler, so a handler that this one triggers appears after
// it in the list.
#define KOG_RECORD_S(name, params, args) \
    void name params override {          \
        Record(#name).Add args;          \
        KOGClientSample::name args;      \
    }
    // Each list entry becomes an override, so an entry whose signature matches no virtual of the
    // base fails to compile.
    KOG_CLIENT_HANDLERS(KOG_RECORD)
    KOG_SAMPLE_HANDLERS(KOG_RECORD)
#undef KOG_RECORD_S
#undef KOG_RECORD_P
#undef KOG_RECORD
};

struct KOGSent {
    uint16_t id;
    std::vector<uint8_t> body;
    bool udp;
    // Filled for UDP only; a TCP send leaves it default-constructed.
    KOGAddress to;
};

class KOGFakePort : public KOGNetPort {
public:
    std::vector<KOGSent> sent;
    std::vector<std::string> log;
    bool connectResult = true;
    int status = KOG_STATUS_NONE;
    // At 1000 ticks a second, adding 3000 moves the clock on by three seconds. It stands still
    // until a test changes it.
    uint64_t counter = 1000;
    uint64_t frequency = 1000;
    void SetServerAddress(const char* host, uint16_t port) override {
        log.push_back("address " + std::string(host) + ":" + std::to_string(port));
    }
    bool Connect() override {
        log.push_back("connect");
        return connectResult;
    }
    uint32_t GetConnectError() override { return 10061; }
    void CloseTcp() override { log.push_back("close"); }
    bool OpenUdp(uint16_t port) override {
        log.push_back("udp " + std::to_string(port));
        return true;
    }
    void CloseUdp() override { log.push_back("close udp"); }
    void Send(uint16_t id, const uint8_t* body, uint32_t length) override {
        // The body is copied, because the caller's buffer need not outlive the call.
        sent.push_back({id, std::vector<uint8_t>(body, body + length), false, {}});
    }
    void SendUdp(const KOGAddress& to, uint16_t id, const uint8_t* body, uint32_t length) override {
        sent.push_back({id, std::vector<uint8_t>(body, body + length), true, to});
    }
    void Poll() override { log.push_back("poll"); }
    int GetStatus() override { return status; }
    // Wipes the value the test put in, so a status has to be set again before it can be seen
    // twice.
    void ClearStatus() override { status = KOG_STATUS_NONE; }
    uint64_t Counter() override { return counter; }
    uint64_t Frequency() override { return frequency; }

    const KOGSent* Last(uint16_t id) const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->id == id) return &*it;
        return nullptr;
    }
};

// Values for the fields of a layout, set by index.
struct KOGBodyValues {
    KOGValue v[KOGFieldValues::kMaxFields];
    // The setters return the object so that they chain, as in I(0, 5).D(1, 0.5). The index is not
    // checked and must stay below kMaxFields.
    KOGBodyValues& I(int n, int64_t i) {
        v[n].i = i;
        return *this;
    }
    KOGBodyValues& D(int n, double d) {
        v[n].d = d;
        return *this;
    }
    KOGBodyValues& P(int n, const void* p, int64_t length = 0) {
        v[n].p = p;
        v[n].i = length;
        return *this;
    }
};

// The body of incoming message `id` encoded from its catalogue layout.
inline std::vector<uint8_t> KOGEncode(uint16_t id, const KOGBodyValues& values,
                                      KOGTransport t = KOGTransport::Tcp) {
    std::vector<uint8_t> out;
    KOGEncodeIncoming(id, values.v, out, t);
    return out;
}

// Decodes a request body by its request layout; false when it does not hold it.
inline bool KOGDecodeRequest(const KOGSent& s, KOGFieldValues& out) {
    const char* reason = "";
    return KOGDecodeRequestBody(s.id, s.udp, s.body.data(), uint32_t(s.body.size()), out, &reason);
}

// Feeds as TCP with no sender address; a UDP message needs KOGDispatch called directly with one.
inline KOGDispatchResult KOGFeed(uint16_t id, const std::vector<uint8_t>& body,
                                 KOGReplyPath* reply = nullptr) {
    return KOGDispatch(KOGTransport::Tcp, id, body.data(), uint32_t(body.size()), reply, nullptr);
}
