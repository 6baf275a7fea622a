#pragma once

// The message record of this platform's windows and the message numbers they carry. The numbers
// are the classic window-message numbers, because the game's window hook switches
// on them; the record names its window by the window's id (platform::Window::GetId).

#include <cstdint>

namespace platform {

namespace wm {
constexpr uint32_t Create = 0x0001;
constexpr uint32_t Destroy = 0x0002;
constexpr uint32_t Move = 0x0003;
constexpr uint32_t Size = 0x0005;
constexpr uint32_t Activate = 0x0006;
constexpr uint32_t Close = 0x0010;
constexpr uint32_t Quit = 0x0012;
constexpr uint32_t ActivateApp = 0x001C;
constexpr uint32_t InputLangChangeRequest = 0x0050;
constexpr uint32_t InputLangChange = 0x0051;
constexpr uint32_t KeyDown = 0x0100;
constexpr uint32_t KeyUp = 0x0101;
constexpr uint32_t Char = 0x0102;
constexpr uint32_t ImeStartComposition = 0x010D;
constexpr uint32_t ImeEndComposition = 0x010E;
constexpr uint32_t ImeComposition = 0x010F;
constexpr uint32_t Timer = 0x0113;
constexpr uint32_t MouseMove = 0x0200;
constexpr uint32_t LButtonDown = 0x0201;
constexpr uint32_t LButtonUp = 0x0202;
constexpr uint32_t RButtonDown = 0x0204;
constexpr uint32_t RButtonUp = 0x0205;
constexpr uint32_t MButtonDown = 0x0207;
constexpr uint32_t MButtonUp = 0x0208;
constexpr uint32_t MouseWheel = 0x020A;
constexpr uint32_t ImeSetContext = 0x0281;
constexpr uint32_t ImeNotify = 0x0282;
constexpr uint32_t ImeChar = 0x0286;
}  // namespace wm

// What a size message's wParam says.
namespace size_type {
constexpr uint32_t Restored = 0;
constexpr uint32_t Minimized = 1;
constexpr uint32_t Maximized = 2;
}  // namespace size_type

// The parts of a composition message's lParam, and the notifications of the input method.
namespace ime {
constexpr uint32_t CompReadString = 0x0001;
constexpr uint32_t CompString = 0x0008;
constexpr uint32_t ResultString = 0x0800;
constexpr uint32_t NotifyChangeCandidate = 3;
constexpr uint32_t NotifyCloseCandidate = 4;
constexpr uint32_t NotifyOpenCandidate = 5;
constexpr uint32_t NotifySetConversionMode = 6;
constexpr uint32_t NotifySetSentenceMode = 7;
constexpr uint32_t NotifySetOpenStatus = 8;
}  // namespace ime

// Window style bits as the kernel keeps them.
namespace style {
constexpr uint32_t Popup = 0x80000000u;
constexpr uint32_t Visible = 0x10000000u;
constexpr uint32_t Caption = 0x00C00000u;
constexpr uint32_t SysMenu = 0x00080000u;
constexpr uint32_t ThickFrame = 0x00040000u;
constexpr uint32_t MinimizeBox = 0x00020000u;
constexpr uint32_t MaximizeBox = 0x00010000u;
constexpr uint32_t OverlappedWindow = 0x00CF0000u;
constexpr uint32_t ExTopmost = 0x00000008u;
}  // namespace style

struct WindowMessage {
    uint32_t window = 0;  // the window's id; 0 for a message to the thread (the quit message)
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// Two 16-bit halves in one parameter, low first, as size and mouse messages carry them.
inline intptr_t MakeLParam(int low, int high) {
    return static_cast<intptr_t>((static_cast<uint32_t>(low) & 0xFFFFu) |
                                 ((static_cast<uint32_t>(high) & 0xFFFFu) << 16));
}
inline int LowWord(intptr_t value) {
    return static_cast<int>(static_cast<uint32_t>(value) & 0xFFFFu);
}
inline int HighWord(intptr_t value) {
    return static_cast<int>((static_cast<uint32_t>(value) >> 16) & 0xFFFFu);
}

}  // namespace platform
