#pragma once

// Helpers shared by the network library's tests: a reporter that records, emit callbacks that
// record what they were given, and builders of raw messages and packages.

#include <cstdint>
#include <string>
#include <vector>

#include "net/KOGBuffer.h"
#include "net/KOGMessage.h"
#include "net/MessageDispatch.h"
#include "net/NetAddress.h"
#include "net/NetReport.h"
#include "net/PackageCodec.h"

namespace orvotest {

using Bytes = std::vector<uint8_t>;

// Records every report while installed.
class RecordingReporter final : public ONC::NetReporter {
public:
    struct Box {
        std::string caption;
        std::string text;
    };
    RecordingReporter() { m_previous = ONC::SetNetReporter(this); }
    ~RecordingReporter() override { ONC::SetNetReporter(m_previous); }

    void MessageBox(std::string_view caption, std::string_view text) override {
        boxes.push_back({std::string(caption), std::string(text)});
    }
    void StandardOutput(std::string_view text) override { lines.emplace_back(text); }
    void DebugOutput(std::string_view text) override { debug.emplace_back(text); }
    void EndProcess(int exitCode) override { endCodes.push_back(exitCode); }

    std::vector<Box> boxes;
    std::vector<std::string> lines;
    std::vector<std::string> debug;
    std::vector<int> endCodes;

private:
    ONC::NetReporter* m_previous;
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
