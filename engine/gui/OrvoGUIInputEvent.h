/*
 * Declares one tagged union for input. Each event struct begins with the same 16-bit type, so a
 * reader checks type first and then uses the union member that belongs to that kind. Nothing here
 * runs or converts: the record is read in place, which makes field order, widths and padding part
 * of the contract with the host.
 */
#pragma once

// The 40-byte input record the host injects. It has the layout and kind numbers of the
// kernel's event record, so the host passes every kernel event through unchanged; the GUI reads
// only the fields named here.

#include <cstdint>

namespace ORVOGUI {

// The numbers are written out because they arrive from outside in the type field. The underlying
// type has the same 16 bits as that field, and renumbering or inserting a kind would make injected
// events be taken for others.
enum EBasicEvent : std::uint16_t {
    E_BE_KB_DOWN = 0,
    E_BE_KB_UP = 1,
    E_BE_KB_PRESS = 2,
    E_BE_K_CLICK = 3,
    E_BE_K_DCLICK = 4,
    E_BE_K_CHAR = 5,
    E_BE_MB_DOWN = 6,
    E_BE_MB_UP = 7,
    E_BE_M_MOVE = 8,
    E_BE_M_WHEELROLL = 9,
    E_BE_M_DRAG_START = 10,
    E_BE_M_DRAG_MOVE = 11,
    E_BE_M_DRAG_END = 12,
    E_BE_M_CLICK = 13,
    E_BE_M_DCLICK = 14,
    E_BE_JB_DOWN = 15,
    E_BE_JB_UP = 16,
    E_BE_JB_PRESS = 17,
    E_BE_J_CLICK = 18,
    E_BE_J_DCLICK = 19,
    E_BE_FRAME = 20,
    E_BE_WIN_ACTIVE = 21,
    E_BE_APP_ACTIVE = 22,
    E_BE_WIN_SIZE = 23,
    E_BE_IME = 24,
    E_BE_SYS_DEBUG = 25,
    E_BE_USER = 26,
};

enum { E_IME_START_COMPOSITION = 0, E_IME_END_COMPOSITION = 1 };
enum { E_SD_RELOAD_EMPY_SCP = 0 };

struct SKeyboardEvent {
    std::uint16_t type;
    std::uint8_t scan_code;
    std::uint32_t orvo_key;
    std::uint32_t orvo_mod;
    std::uint32_t unicode;
};

struct SMouseBtnEvent {
    std::uint16_t type;
    std::uint8_t btn;
    std::int32_t x, y;
};

struct SMouseMoveEvent {
    std::uint16_t type;
    std::int32_t x, y, delta_x, delta_y;
};

struct SMouseWheelRollEvent {
    std::uint16_t type;
    float z;
    std::uint32_t orvo_mod;
};

struct SMouseDragEvent {
    std::uint16_t type;
    std::uint8_t btn;
    std::int32_t old_x, old_y, new_x, new_y;
};

struct SMouseClickEvent {
    std::uint16_t type;
    std::uint8_t key;
    std::int32_t down_x, down_y, up_x, up_y;
    std::uint32_t on_time;
};

// With 4-byte alignment alias sits at offset 4, the two keys at 8 and 9, and the coordinates start
// at 12, after two bytes of padding.
struct SMouseDClickEvent {
    std::uint16_t type;
    std::uint32_t alias;
    std::uint8_t key0, key1;
    std::int32_t x0, y0, x1, y1;
    bool b_second_key_on;
};

struct SWinSizeEvent {
    std::uint16_t type;
    std::uint32_t attr;
    std::int32_t client_width, client_height;
};

struct SImeEvent {
    std::uint16_t type;
    std::uint32_t msg;
};

// The largest event: 2 bytes of type, 2 of padding, 4 of id and 8 * 4 of registers make exactly
// 40, so another field here would break the size check.
struct SSysDebugEvent {
    std::uint16_t type;
    std::uint32_t debug_id;
    std::uint32_t reg[8];
};

union UEvent {
    std::uint16_t type;
    SKeyboardEvent key;
    SMouseBtnEvent mbtn;
    SMouseMoveEvent mmove;
    SMouseWheelRollEvent mwheelroll;
    SMouseDragEvent mdrag;
    SMouseClickEvent mclick;
    SMouseDClickEvent mdclick;
    SWinSizeEvent wsize;
    SImeEvent ime;
    SSysDebugEvent sysdebug;
    std::uint8_t bytes[40];
};

// Checks the total size only. Swapping two fields of equal width still compiles, yet changes what
// the host's bytes mean.
static_assert(sizeof(UEvent) == 40, "the input record is 40 bytes");

}  // namespace ORVOGUI
