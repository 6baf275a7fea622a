#pragma once

// Helpers shared by the network library's tests: a reporter that records, emit callbacks that
// record what they were given, and builders of raw messages and packages.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "net/KOGBuffer.h"
#include "net/KOGMessage.h"
#include "net/MessageDispatch.h"
#include "net/NetAddress.h"
#include "net/NetReport.h"
#include "net/PackageCodec.h"
#include "platform/Report.h"

namespace orvotest {

using Bytes = std::vector<uint8_t>;

// What the network library reported while installed, read from the platform's capture: boxes,
// standard-output lines and debug texts; process ends reach a fatal-error handler that records
// their reasons instead of ending the test program.
class RecordingReporter {
public:
    RecordingReporter()
        : m_fatal([this](std::string_view reason) {
              std::lock_guard<std::mutex> lock(m_mutex);
              m_ends.emplace_back(reason);
          }) {}

    std::vector<platform::ReportCapture::Box> boxes() const { return m_capture.Boxes(); }
    std::vector<std::string> lines() const { return m_capture.ConsoleTexts(); }
    std::vector<std::string> debug() const { return m_capture.DebugTexts(); }
    std::vector<std::string> ends() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_ends;
    }

private:
    platform::ReportCapture m_capture;
    mutable std::mutex m_mutex;
    std::vector<std::string> m_ends;
    platform::ScopedFatalErrorHandler m_fatal;
};

// One message as a callback saw it.
struct Seen {
    uint16_t id;
    Bytes body;
    uint32_t size;
    std::string sender;  // UDP only
    bool operator==(const Seen& other) const { return id == other.id && body == other.body; }
};

// What the recording callbacks saw, in order.
std::vector<Seen>& SeenMessages();

void RecordTcp(const uint8_t* body, uint32_t length, ONC::ClientConnection* connection,
               const ONC::MessageHeader& header, uint32_t size);
void RecordUdp(const uint8_t* body, uint32_t length, ONC::ClientUdpEndpoint* endpoint,
               const ONC::NetAddress& sender, const ONC::MessageHeader& header, uint32_t size);

// Routes ids to a callback for one scope, restoring the entries afterwards; clears SeenMessages.
class ScopedEmits {
public:
    ScopedEmits(std::vector<uint16_t> tcpIds, std::vector<uint16_t> udpIds = {},
                ONC::TcpEmitCallback tcp = &RecordTcp, ONC::UdpEmitCallback udp = &RecordUdp);
    ~ScopedEmits();

private:
    std::vector<uint16_t> m_tcpIds;
    std::vector<uint16_t> m_udpIds;
    std::vector<ONC::TcpEmitCallback> m_tcpPrevious;
    std::vector<ONC::UdpEmitCallback> m_udpPrevious;
};

// A message's wire bytes: 12-byte header and body.
Bytes MessageBytes(uint16_t id, const Bytes& body);
// A message whose body is deflated, as servers send large bodies.
Bytes DeflatedMessageBytes(uint16_t id, const Bytes& body);
Bytes Concat(const std::vector<Bytes>& parts);
// One package of the given message bytes, packed with the codec.
Bytes PackageOf(ONC::PackageCodec& codec, const Bytes& messages);
Bytes PatternBytes(size_t length, uint8_t seed);

KOGMessage& FillMessage(KOGMessage& message, const Bytes& body);

}  // namespace orvotest
