// The records a passage reads from the server and from replay files, as they come: a block too
// short for a record is refused and leaves it as it was, a whole one reads back to the same bytes
// it writes, and the single-player room takes room data of any length without reading past it.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "loading/MatchPlayerInfo.h"
#include "loading/MatchResultRecord.h"
#include "loading/SingleRoom.h"
#include "net/KOGClient.h"

namespace {

template <class Record>
void ReadBack(const uint8_t* data, size_t size) {
    Record record;
    if (!Record::Unpack(data, size, record)) {
        if (size >= Record::kSize) std::abort();
        return;
    }
    if (size < Record::kSize) std::abort();
    std::vector<uint8_t> first(Record::kSize), second(Record::kSize);
    record.Pack(first.data());
    Record again;
    if (!Record::Unpack(first.data(), first.size(), again)) std::abort();
    again.Pack(second.data());
    if (first != second) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ReadBack<CMatchResultRecord>(data, size);
    ReadBack<CMatchPlayerInfo>(data, size);
    // The room data in a block of its own size, so that a read past it is seen.
    std::vector<uint8_t> block(data, data + size);
    KOGRoomInfo info;
    info.data = block.empty() ? nullptr : block.data();
    info.dataLength = uint32_t(block.size());
    CSingleRoom room;
    room.OnMSG_Room_DataInfo(&info);
    if ((room.GetRoomRecord().valid != 0) != (size >= 4)) std::abort();
    return 0;
}
