/*
 * Encodes incoming bodies and decodes request bodies by looking a row up and handing its layout to
 * the shared field writer or reader. Incoming rows come from an index by transport and id, built
 * on first use; request rows come from KOGFindRequest. A missing row ends either call with false.
 */
#include "net/KOGWireMirror.h"

#include <map>
#include <utility>

namespace {

using RowIndex = std::map<std::pair<KOGTransport, uint16_t>, const KOGMessageRow*>;

void IndexRows(RowIndex& index, KOGRowList list) {
    for (size_t i = 0; i < list.count; ++i) {
        const KOGMessageRow& row = list.rows[i];
        if (row.id == 0xFFFF) continue;
        index.emplace(std::make_pair(row.transport, row.id), &row);  // keeps the first row of an id
    }
}

const RowIndex& Rows() {
    static const RowIndex index = [] {
        // The list order decides which row an id keeps, since a later duplicate is not inserted.
        RowIndex built;
        IndexRows(built, KOGPlatformTcpRows());
        IndexRows(built, KOGPlatformUdpRows());
        IndexRows(built, KOGGameTcpRows());
        return built;
    }();
    return index;
}

}  // namespace

const KOGMessageRow* KOGCatalogueRow(KOGTransport transport, uint16_t id) {
    const RowIndex& rows = Rows();
    auto it = rows.find({transport, id});
    return it == rows.end() ? nullptr : it->second;
}

bool KOGEncodeIncoming(uint16_t id, const KOGValue* values, std::vector<uint8_t>& body,
                       KOGTransport transport) {
    const KOGMessageRow* row = KOGCatalogueRow(transport, id);
    if (!row) {
        body.clear();
        return false;
    }
    KOGWriteFields(row->layout, values, body);
    return true;
}

bool KOGDecodeRequestBody(uint16_t id, bool udp, const uint8_t* body, uint32_t length, KOGFieldValues& out,
                          const char** reason) {
    const KOGRequestRow* row = KOGFindRequest(id, udp);
    if (!row) {
        *reason = "no such request";
        return false;
    }
    static const uint8_t kEmpty[1] = {0};
    // A null body is read as an empty one: the reader gets a valid pointer and length 0, whatever
    // length was passed.
    if (!body) {
        body = kEmpty;
        length = 0;
    }
    return KOGReadFields(row->layout, body, length, out, reason);
}
