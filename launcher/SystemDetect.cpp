#include "launcher/SystemDetect.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

CDetectResult DetectSystem(const CDetectParams& params) {
    CDetectResult r{DETECT_OS, "", false};
    utsname name;
    if (::uname(&name) != 0) return r;
    r.m_strText = std::string(name.sysname) + " " + name.release;
    const unsigned major = unsigned(std::strtoul(name.release, nullptr, 10));
    const char* dot = std::strchr(name.release, '.');
    const unsigned minor = dot != nullptr ? unsigned(std::strtoul(dot + 1, nullptr, 10)) : 0;
    r.m_bMet = ((major << 16) | (minor & 0xFFFF)) >= params.m_nMinOsVersion;
    return r;
}

CDetectResult DetectProcessor(const CDetectParams& params) {
    CDetectResult r{DETECT_CPU, "", false};
    std::ifstream in("/proc/cpuinfo");
    std::string line, model;
    double mhz = 0;
    int processors = 0;
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = line.substr(0, line.find_last_not_of(" \t", colon - 1) + 1);
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        if (key == "processor") ++processors;
        if (processors == 1 && key == "model name") model = value;
        if (processors == 1 && key == "cpu MHz") mhz = std::strtod(value.c_str(), nullptr);
    }
    unsigned clock = unsigned(mhz);
    if (clock == 0) {
        r.m_strText = "Unknown CPU";
        return r;
    }
    r.m_strText = model.empty() ? "Unknown CPU " + std::to_string(clock) + "MHz" : model;
    if (processors > 1) clock *= 2;  // a second processor counts the clock double
    r.m_bMet = clock >= params.m_nMinMhz;
    return r;
}

CDetectResult DetectMemory(const CDetectParams& params) {
    CDetectResult r{DETECT_MEMORY, "", false};
    struct sysinfo info;
    if (::sysinfo(&info) != 0) return r;
    const uint64_t bytes = uint64_t(info.totalram) * uint64_t(info.mem_unit);
    r.m_strText = std::to_string(bytes >> 20) + " MB";
    r.m_bMet = bytes >= params.m_nMinMemory;
    return r;
}

}  // namespace

std::string DirectXText(uint32_t version) {
    if (version == 0) return std::string();
    char text[32];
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
    auto failed = [&r](int error) {
        r.m_strText = "Failed " + std::to_string(error);
        return r;
    };
    sockaddr_in to;
    std::memset(&to, 0, sizeof(to));
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    if (::inet_pton(AF_INET, address.c_str(), &to.sin_addr) != 1) return failed(EINVAL);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return failed(errno);
    int error = 0;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) != 0) {
        error = errno;
        if (error == EINPROGRESS) {
            error = ETIMEDOUT;
            // Waits in short steps so that a stop is noticed.
            for (int waited = 0; waited < timeoutMs; waited += 100) {
                if (stopped && stopped()) break;
                pollfd p = {fd, POLLOUT, 0};
                const int ready = ::poll(&p, 1, 100);
                if (ready < 0 && errno != EINTR) {
                    error = errno;
                    break;
                }
                if (ready == 1) {
                    socklen_t length = sizeof(error);
                    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
                    break;
                }
            }
        }
    }
    ::close(fd);
    if (error != 0) return failed(error);
    r.m_strText = "OK";
    r.m_bMet = true;
    return r;
}

void RunSystemDetection(const CDetectParams& params, const std::function<int(int, const void*)>& notify,
                        const std::function<bool()>& stopped) {
    const int order[] = {DETECT_OS, DETECT_CPU, DETECT_MEMORY, DETECT_VIDEO, DETECT_DIRECTX};
    for (int index : order) {
        const int32_t item = index;
        notify(17, &item);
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
            default:
                // The render back end is the program's own: there is no adapter test and no
                // DirectX here, so neither requirement can fail.
                break;
        }
        notify(18, &r);
        if (stopped()) return;
    }
    const int32_t item = DETECT_NETWORK;
    notify(17, &item);
    const CDetectResult net = ProbeNetwork(params.m_strProbeAddress, params.m_nProbePort, 10000, stopped);
    notify(18, &net);
    notify(19, nullptr);
}
