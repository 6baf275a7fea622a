/*
 * Compares the machine with the game's minimum requirements and reports each item as a text to
 * show and a met flag. RunSystemDetection drives the checks: it announces an item, runs its check,
 * hands the result to `notify` and then asks `stopped`. The operating system, processor and memory
 * checks begin with an unmet result and return it early when the system gives them no facts. The
 * network probe comes last and may wait up to 10 seconds.
 */
#include "launcher/SystemDetect.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Socket.h"
#include "platform/SystemInfo.h"

namespace {

CDetectResult DetectSystem(const CDetectParams& params) {
    CDetectResult r{DETECT_OS, "", false};
    const std::optional<platform::OperatingSystemInfo> os = platform::GetOperatingSystemInfo();
    if (!os) return r;
    r.m_strText = os->name + " " + os->release;
    const unsigned major = unsigned(std::strtoul(os->release.c_str(), nullptr, 10));
    const char* dot = std::strchr(os->release.c_str(), '.');
    const unsigned minor = dot != nullptr ? unsigned(std::strtoul(dot + 1, nullptr, 10)) : 0;
    // Packs both numbers into one value so that a single comparison orders them: release "5.15.0"
    // gives 0x5000F and meets 0x50000, "4.19" gives 0x40013 and does not.
    r.m_bMet = ((major << 16) | (minor & 0xFFFF)) >= params.m_nMinOsVersion;
    return r;
}

CDetectResult DetectProcessor(const CDetectParams& params) {
    CDetectResult r{DETECT_CPU, "", false};
    const platform::ProcessorInfo cpu = platform::GetProcessorInfo();
    unsigned clock = unsigned(cpu.clockMhz);
    // A clock of 0 leaves nothing to compare, so the item stays unmet even when the model is
    // known.
    if (clock == 0) {
        r.m_strText = "Unknown CPU";
        return r;
    }
    r.m_strText = cpu.model.empty() ? "Unknown CPU " + std::to_string(clock) + "MHz" : cpu.model;
    if (cpu.processors > 1) clock *= 2;  // a second processor counts the clock double
    // Two processors of 600 MHz count as 1200 and meet the default of 980; four of them still
    // count as 1200.
    r.m_bMet = clock >= params.m_nMinMhz;
    return r;
}

CDetectResult DetectMemory(const CDetectParams& params) {
    CDetectResult r{DETECT_MEMORY, "", false};
    const std::optional<uint64_t> bytes = platform::GetTotalMemoryBytes();
    if (!bytes) return r;
    // The text is cut to whole megabytes but the test uses exact bytes: the default minimum is 200
    // MB, and one byte less shows "199 MB" and fails.
    r.m_strText = std::to_string(*bytes >> 20) + " MB";
    r.m_bMet = *bytes >= params.m_nMinMemory;
    return r;
}

}  // namespace

CDetectResult DetectVideo(const CVideoInfo& video) {
    CDetectResult r{DETECT_VIDEO, video.m_strRenderer, true};
    if (!video.m_bExamined) return r;
    if (!video.m_bHasOpenGl || !video.m_bCore33) {
        r.m_strText += r.m_strText.empty() ? "(Unsupport OpenGL 3.3)" : " (Unsupport OpenGL 3.3)";
        r.m_bMet = false;
    }
    return r;
}

std::string DirectXText(uint32_t version) {
    if (version == 0) return std::string();
    char text[32];
    // The low byte is the letter's place in the alphabet: 0x90003 gives "DirectX 9.0c", 0x90000
    // gives "DirectX 9.0".
    const int letter = int(version & 0xFF);
    if (letter == 0) {
        std::snprintf(text, sizeof(text), "DirectX %d.%d", int(version >> 16), int((version >> 8) & 0xFF));
    } else {
        std::snprintf(text, sizeof(text), "DirectX %d.%d%c", int(version >> 16), int((version >> 8) & 0xFF),
                      char('a' + letter - 1));
    }
    return text;
}

CDetectResult ProbeNetwork(const std::string& address, uint16_t port, int timeoutMs,
                           const std::function<bool()>& stopped) {
    CDetectResult r{DETECT_NETWORK, "", false};
    const int error = platform::ProbeTcpConnection(address, port, timeoutMs, stopped);
    if (error != 0) {
        r.m_strText = "Failed " + std::to_string(error);
        return r;
    }
    r.m_strText = "OK";
    r.m_bMet = true;
    return r;
}

void RunSystemDetection(const CDetectParams& params, const std::function<int(const CUpdateEvent&)>& notify,
                        const std::function<bool()>& stopped) {
    const int order[] = {DETECT_OS, DETECT_CPU, DETECT_MEMORY, DETECT_VIDEO, DETECT_DIRECTX};
    for (int index : order) {
        notify(CDetectStartArgs{index});
        // Begins as met and without text, which is what the DirectX item reports, as its case
        // assigns nothing.
        CDetectResult r{index, "", true};
        switch (index) {
            case DETECT_OS:
                r = DetectSystem(params);
                break;
            case DETECT_CPU:
                r = DetectProcessor(params);
                break;
            case DETECT_MEMORY:
                r = DetectMemory(params);
                break;
            case DETECT_VIDEO:
                r = DetectVideo(params.m_Video);
                break;
            default:
                // There is no DirectX here: the graphics interface is judged with the adapter.
                break;
        }
        notify(r);
        if (stopped()) return;
    }
    notify(CDetectStartArgs{DETECT_NETWORK});
    // Without a probe address (no "Detect" element) there is nothing to judge the network by.
    const CDetectResult net =
        params.m_strProbeAddress.empty()
            ? CDetectResult{DETECT_NETWORK, "Not checked", true}
            : ProbeNetwork(params.m_strProbeAddress, params.m_nProbePort, 10000, stopped);
    notify(net);
    notify(CDetectEndArgs{});
}
