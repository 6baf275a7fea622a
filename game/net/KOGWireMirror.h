#pragma once

// The other end of the wire: a server, or a test standing in for one, writes the bodies the
// client reads and reads the bodies the client writes, from the same layout rows the client
// uses. Nothing here registers with the dispatch tables, so a server process needs no client.

#include <cstdint>
#include <vector>

#include "net/KOGCatalogue.h"
#include "net/KOGRequests.h"

// The catalogue row of an incoming message, looked up in the three registration lists (first
// row of an id wins, as in registration); null when the client does not accept the id.
const KOGMessageRow* KOGCatalogueRow(KOGTransport transport, uint16_t id);

// Writes the body of incoming message `id` from one value per field of its row (hidden fields
// included); false, with an empty body, when the client has no row for the id.
bool KOGEncodeIncoming(uint16_t id, const KOGValue* values, std::vector<uint8_t>& body,
                       KOGTransport transport = KOGTransport::Tcp);

// Reads a request body by its request row. False, with a reason, when no row exists or the body
// does not hold the row's fields.
bool KOGDecodeRequestBody(uint16_t id, bool udp, const uint8_t* body, uint32_t length, KOGFieldValues& out,
                          const char** reason);
