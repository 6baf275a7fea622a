#pragma once

// The request catalogue: the body layout of every message the client sends, written once.
// The senders fill the values of a row; the test peer decodes request bodies with the same rows.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "net/KOGFieldLayout.h"
#include "net/KOGNetPort.h"

struct KOGRequestRow {
    uint16_t id;
    const char* sender;
    KOGLayout layout;
    bool udp;
};

const KOGRequestRow* KOGFindRequest(uint16_t id, bool udp = false);
const KOGRequestRow* KOGRequestRows(size_t* count);

// Writes the body of request `id` from one value per field of its layout.
void KOGWriteRequestBody(uint16_t id, const KOGValue* values, std::vector<uint8_t>& body, bool udp = false);

// Value builders, so that a sender's argument list reads like its layout.
namespace kogv {
inline KOGValue V(int64_t i) {
    KOGValue v;
    v.i = i;
    return v;
}
inline KOGValue P(const void* p) {
    KOGValue v;
    v.p = p;
    return v;
}
// A block and its length.
inline KOGValue PL(const void* p, uint32_t length) {
    KOGValue v;
    v.p = p;
    v.i = length;
    return v;
}
}  // namespace kogv

// Sends a UDP message of the request table (values for the visible fields).
void KOGSendUdpRequest(const KOGAddress& to, uint16_t id, std::initializer_list<KOGValue> visible);
