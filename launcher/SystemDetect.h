#pragma once

// What the launcher shows beside each minimum requirement of the game: operating system,
// processor, DirectX, memory, video adapter and whether the game's network service answers.
// It changes nothing on the system.

#include <cstdint>
#include <functional>
#include <string>

#include "launcher/UpdateEvent.h"

// The display's OpenGL, judged for the video adapter item: the hardware render back end needs
// a 3.3 core context. Not examined (met, no text) where there is no display, as a system
// without a loadable graphics interface was met before.
struct CVideoInfo {
    bool m_bExamined = false;
    bool m_bHasOpenGl = false;  // a context could be made at all
    std::string m_strRenderer;
    int m_nMajor = 0, m_nMinor = 0;
    bool m_bCore33 = false;
};

struct CDetectParams {
    uint32_t m_nMinOsVersion = 0x50000;  // (major << 16) | minor
    uint32_t m_nMinMhz = 980;
    uint32_t m_nMinDirectX = 0x90003;  // (major << 16) | (minor << 8) | letter number
    uint64_t m_nMinMemory = 0xC800000;
    std::string m_strProbeAddress;
    uint16_t m_nProbePort = 0;
    CVideoInfo m_Video;
};

enum EDetectItem {
    DETECT_OS = 0,
    DETECT_CPU = 1,
    DETECT_DIRECTX = 2,
    DETECT_MEMORY = 3,
    DETECT_VIDEO = 4,
    DETECT_NETWORK = 5,
};

// The video adapter item: the renderer, followed by "(Unsupport OpenGL 3.3)" when the display
// cannot give a 3.3 core context; met unless it was examined and cannot.
CDetectResult DetectVideo(const CVideoInfo& video);

// "DirectX %d.%d" or "DirectX %d.%d%c" of an encoded version (empty for 0).
std::string DirectXText(uint32_t version);

// The TCP probe: "OK" or "Failed %d" with the socket error; it gives up after `timeoutMs`
// or as soon as `stopped` says so.
CDetectResult ProbeNetwork(const std::string& address, uint16_t port, int timeoutMs,
                           const std::function<bool()>& stopped);

// Runs the items in their order (0, 1, 3, 4, 2, 5) with a CDetectStartArgs before and a
// CDetectResult after each and a CDetectEndArgs at the end; ends at once, without the end, when
// `stopped` says so after one of the first five.
// Without a probe address the network item is "Not checked" and met: nothing judges it.
void RunSystemDetection(const CDetectParams& params, const std::function<int(const CUpdateEvent&)>& notify,
                        const std::function<bool()>& stopped);
