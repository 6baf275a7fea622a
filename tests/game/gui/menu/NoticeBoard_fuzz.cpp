// Notice boards as they come: the reader never reads past its text, keeps every item's
// attributes within the element that gave them, and leaves no item behind a malformed board.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "gui/menu/NoticeBoard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // An image "opens" when its name is short and has no dot first.
    const CNoticeBoardDocument board =
        NoticeBoard_Parse(text, [](const std::string& file) { return file.size() < 16 && file[0] != '.'; });
    if (board.error && !board.items.empty()) std::abort();
    for (const CNoticeBoardItem& item : board.items) {
        if (item.type != CNoticeBoardItem::IMAGE && item.type != CNoticeBoardItem::TEXT) std::abort();
        if (item.context.size() > size) std::abort();
        NoticeBoard_TextLines(item.context);
    }
    for (const CNoticeBoardRead& link : board.links) {
        if (link.link.empty() || link.link.size() > size) std::abort();
        NoticeBoard_IsWebAddress(link.link);
    }
    return 0;
}
