/*
 * Keeps an item object as its raw record and decodes a field from fixed byte offsets at each
 * getter call, so a change to m_Record shows at once. A default object is all zero bytes: its
 * numbers read 0 and its member text is empty.
 */
#include "data/ItemObject.h"

#include <cstring>

#include "data/BlockField.h"

namespace {

constexpr size_t kMemberTextOffset = 37;
constexpr size_t kMemberTextEnd = 137;  // the value count follows the text field

}  // namespace

CItemObject::CItemObject() {
    std::memset(m_Record, 0, sizeof(m_Record));
}

CItemObject::CItemObject(const uint8_t* record) {
    std::memcpy(m_Record, record, sizeof(m_Record));
}

uint32_t CItemObject::GetObjectId() const {
    return Block_ReadU32(m_Record, 0);
}
int32_t CItemObject::GetItemId() const {
    return Block_ReadI32(m_Record, 4);
}
uint16_t CItemObject::GetCount() const {
    return Block_ReadU16(m_Record, 12);
}
uint8_t CItemObject::GetBagTab() const {
    return m_Record[14];
}
char CItemObject::GetKind() const {
    return char(m_Record[15]);
}
int16_t CItemObject::GetBagPosition() const {
    return int16_t(Block_ReadU16(m_Record, 20));
}

std::string CItemObject::GetMemberText() const {
    const char* text = reinterpret_cast<const char*>(m_Record + kMemberTextOffset);
    const size_t room = kMemberTextEnd - kMemberTextOffset;
    // A text that fills all 100 bytes (137 - 37) has no terminator; the field's size is then its
    // length.
    const void* end = std::memchr(text, 0, room);
    return std::string(text, end != nullptr ? static_cast<const char*>(end) - text : room);
}
