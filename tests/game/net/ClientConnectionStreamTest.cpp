/*
 * Feeds hand-made packages into a client connection that has no socket and checks what it
 * dispatches. A codec in the server's role wraps messages into packages, Feeder passes the bytes
 * on in chosen cuts, and the recorded messages are compared with the ones packed. The remaining
 * tests cover refused packages, the queue that a flush turns into one package, and the layout of
 * message bodies. Package indices start at 1 on a fresh connection, so the bytes for each one come
 * from a codec that starts there too.
 */
#include <gtest/gtest.h>

#include "net/TcpConnection.h"
#include "support/NetTestSupport.h"

namespace {

using orvotest::Bytes;
using orvotest::MessageBytes;
using orvotest::SeenMessages;

// A connection without a socket, fed received bytes the way the frame driver hands them over.
class Feeder {
public:
    Feeder() : m_connection(ONC::NetAddress(), nullptr) {}

    // Carried bytes go first, so the view begins where the unfinished package does and the new
    // bytes continue it. Returns false when the connection refuses the data.
    bool Feed(const uint8_t* bytes, size_t length) {
        KOGBuffer view;
        view.Append(m_connection.CarryBuffer().Data(), m_connection.CarryBuffer().Length());
        view.Append(bytes, static_cast<uint32_t>(length));
        return m_connection.onReceive(view);
    }
    ONC::ClientConnection& Connection() { return m_connection; }

private:
    ONC::ClientConnection m_connection;
};

struct Stream {
    Bytes bytes;
    std::vector<orvotest::Seen> expected;
};

// Several packages of several messages, one deflated, one empty package among them.
Stream MakeStream() {
    // One codec packs all five, so their indices run on. Package p holds p messages: 0 + 1 + 2 + 3
    // + 4 = 10, with ids 0x50 to 0x59.
    ONC::PackageCodec server;
    Stream s;
    std::vector<Bytes> packages;
    uint16_t id = 0x50;
    for (int p = 0; p < 5; ++p) {
        std::vector<Bytes> messages;
        for (int m = 0; m < p; ++m) {
            const Bytes body =
                orvotest::PatternBytes(static_cast<size_t>(m * 7 + p), static_cast<uint8_t>(id));
            // With p = 3 and m = 1 this is id 0x54 with a body of 1 * 7 + 3 = 10 bytes. The
            // expected entry keeps the plain body, so the message must arrive inflated.
            messages.push_back(p == 3 && m == 1 ? orvotest::DeflatedMessageBytes(id, body)
                                                : MessageBytes(id, body));
            s.expected.push_back({id, body, 0, {}});
            ++id;
        }
        packages.push_back(orvotest::PackageOf(server, orvotest::Concat(messages)));
    }
    s.bytes = orvotest::Concat(packages);
    return s;
}

// Sixteen ids, of which the stream uses the first ten; an unregistered id would be refused as
// unknown.
std::vector<uint16_t> StreamIds() {
    std::vector<uint16_t> ids;
    for (uint16_t id = 0x50; id < 0x60; ++id) ids.push_back(id);
    return ids;
}

TEST(ClientConnectionStream, EverySplitPointGivesTheSameMessages) {
    const Stream stream = MakeStream();
    // At both ends of the range one of the two feeds is empty, and an empty feed must still return
    // true.
    for (size_t split = 0; split <= stream.bytes.size(); ++split) {
        SCOPED_TRACE(split);
        // Made anew for each split, since the comparison needs a list of seen messages and a
        // connection that start empty.
        orvotest::ScopedEmits emits(StreamIds());
        Feeder feeder;
        ASSERT_TRUE(feeder.Feed(stream.bytes.data(), split));
        ASSERT_TRUE(feeder.Feed(stream.bytes.data() + split, stream.bytes.size() - split));
        ASSERT_EQ(SeenMessages(), stream.expected);
        EXPECT_EQ(feeder.Connection().CarryBuffer().Length(), 0u);
    }
}

TEST(ClientConnectionStream, ByteByByteAndThreeWayCutsGiveTheSameMessages) {
    const Stream stream = MakeStream();
    {
        orvotest::ScopedEmits emits(StreamIds());
        Feeder feeder;
        for (uint8_t b : stream.bytes) ASSERT_TRUE(feeder.Feed(&b, 1));
        EXPECT_EQ(SeenMessages(), stream.expected);
    }
    const size_t n = stream.bytes.size();
    for (size_t a = 0; a <= n; a += 7) {
        for (size_t b = a; b <= n; b += 5) {
            orvotest::ScopedEmits emits(StreamIds());
            Feeder feeder;
            ASSERT_TRUE(feeder.Feed(stream.bytes.data(), a));
            ASSERT_TRUE(feeder.Feed(stream.bytes.data() + a, b - a));
            ASSERT_TRUE(feeder.Feed(stream.bytes.data() + b, n - b));
            ASSERT_EQ(SeenMessages(), stream.expected) << a << " " << b;
        }
    }
}

TEST(ClientConnectionStream, PackageLargerThanTheCarryBufferGrowsItAsBytesArrive) {
    orvotest::ScopedEmits emits({0x60});
    ONC::PackageCodec server;
    // Over three times the first capacity, so the carry has to grow while the package is still
    // incomplete.
    const Bytes body = orvotest::PatternBytes(3 * ONC::TcpConnection::kInitialCarryCapacity + 11, 9);
    const Bytes package = orvotest::PackageOf(server, MessageBytes(0x60, body));
    Feeder feeder;
    const size_t chunk = 40000;
    for (size_t at = 0; at < package.size(); at += chunk) {
        const size_t n = std::min(chunk, package.size() - at);
        ASSERT_TRUE(feeder.Feed(package.data() + at, n));
        // Checked only while the package is unfinished. Once two chunks, 80000 bytes, have come,
        // the capacity may be 160000 or the initial one, whichever is greater.
        if (at + n < package.size()) {
            // Never more room than twice what has arrived, whatever the length field says.
            EXPECT_LE(feeder.Connection().CarryBuffer().Capacity(),
                      std::max<size_t>(2 * (at + n), ONC::TcpConnection::kInitialCarryCapacity));
        }
    }
    ASSERT_EQ(SeenMessages().size(), 1u);
    EXPECT_EQ(SeenMessages()[0].body, body);
}

TEST(ClientConnectionStream, RejectedPackagesAreReportedWithTheirResultName) {
    struct Case {
        const char* name;
        Bytes bytes;
        const char* text;
    };
    // Each package gets a codec of its own and so carries the first index, which leaves the
    // altered field as the only thing wrong with it.
    ONC::PackageCodec server;
    Bytes wrongTag = orvotest::PackageOf(server, MessageBytes(0x70, {1}));
    wrongTag[4] = 'I';
    ONC::PackageCodec server2;
    Bytes hugeLength = orvotest::PackageOf(server2, {});
    ONC::StoreUInt32(hugeLength.data(), 0xFFFFFFF0u);
    ONC::PackageCodec server3;
    Bytes tinyLength = orvotest::PackageOf(server3, {});
    // 8 is less than the 12 bytes a package has besides its messages.
    ONC::StoreUInt32(tinyLength.data(), 8);
    ONC::PackageCodec server4;
    const Bytes unknown = orvotest::PackageOf(server4, MessageBytes(0x1000, {}));
    const Case cases[] = {
        {"wrong tag", wrongTag, "onReceive error:: RESULT_UNKNOW_PACKAGE"},
        {"huge length, refused before its body", Bytes(hugeLength.begin(), hugeLength.begin() + 8),
         "onReceive error:: RESULT_MODIFY"},
        {"length below the header", tinyLength, "onReceive error:: RESULT_MODIFY"},
        {"unregistered id", unknown, "onReceive error:: RESULT_UNKNOW_MESSAGE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orvotest::RecordingReporter reporter;
        orvotest::ScopedEmits emits({0x70});
        Feeder feeder;
        EXPECT_FALSE(feeder.Feed(c.bytes.data(), c.bytes.size()));
        ASSERT_FALSE(reporter.boxes().empty());
        EXPECT_EQ(reporter.boxes().back().caption, "OrvoNet Client ERROR");
        EXPECT_EQ(reporter.boxes().back().text, c.text);
        EXPECT_EQ(reporter.lines().back(), std::string(c.text) + " ");
        EXPECT_LE(feeder.Connection().CarryBuffer().Capacity(), ONC::TcpConnection::kInitialCarryCapacity);
        EXPECT_TRUE(reporter.ends().empty());
    }
}

TEST(ClientConnectionQueue, MessagesOfAFrameLeaveInOnePackageInQueueOrder) {
    ONC::ClientConnection connection(ONC::NetAddress(), nullptr);
    KOGMessage first(0x8000);
    first.WriteUInt32(7);
    first.WriteFixedText(u"abc", 8);
    KOGMessage second(0x8001);
    connection.QueueMessage(first);
    connection.QueueMessage(second);
    EXPECT_EQ(connection.MessagesQueued(), 2u);
    EXPECT_EQ(connection.LastQueuedMessageId(), 0x8001);
    // The first message's header of 12, its body of 4 + 8, and the second message's bare header:
    // 36, without the package's own 12.
    EXPECT_EQ(connection.PendingLength(), 12u + 12u + 12u);
    EXPECT_TRUE(connection.HasPendingOutput());
    // Without a socket nothing can go out: the package waits, whole, for the next flush.
    EXPECT_FALSE(connection.Flush());
    // Flush packs before it tries to send, so the queue is empty and index 1 is spent although it
    // returned false.
    EXPECT_EQ(connection.PendingLength(), 0u);
    EXPECT_EQ(connection.UnsentLength(), 12u + 36u);
    EXPECT_EQ(connection.Codec().SendIndex(), 2);
}

TEST(KOGMessageWriting, FieldsAreLittleEndianAlignedAndTextsCutAndPadded) {
    KOGMessage message(0x8000);
    message.WriteUInt8(1);
    message.AlignTo(4);
    message.WriteUInt32(0x11223344);
    message.WriteInt16(-2);
    // Offsets count from the start of the body, not of the message: the body is 10 bytes long
    // here, and the double goes to 16.
    message.AlignTo(8);
    message.WriteDouble(1.5);
    message.WriteFixedText(u"abcdef", 8);  // three units and the terminator
    message.WriteCountedText(u"xy");
    EXPECT_EQ(message.m_size, 12u + message.BodyLength());
    ONC::BodyReader body(message.Body().Data(), message.BodyLength());
    EXPECT_EQ(body.UInt8(0), 1);
    EXPECT_EQ(body.UInt8(1), 0);
    EXPECT_EQ(body.UInt32(4), 0x11223344u);
    EXPECT_EQ(body.Int16(8), -2);
    EXPECT_EQ(body.Double(16), 1.5);
    EXPECT_EQ(body.FixedText(24, 8), u"abc");
    uint32_t next = 0;
    EXPECT_EQ(body.CountedText(32, &next), u"xy");
    EXPECT_EQ(next, message.BodyLength());
    EXPECT_TRUE(body.Ok());
    // Reads past the end give zero and mark the reader.
    EXPECT_EQ(body.UInt32(message.BodyLength() - 2), 0u);
    EXPECT_FALSE(body.Ok());
    // The counted text takes six bytes: a two-byte count and two units of two bytes. With five the
    // count claims more than there is, so the text comes back empty and the reader is marked.
    ONC::BodyReader counted(message.Body().Data() + 32, 6);
    counted.CountedText(0);
    EXPECT_TRUE(counted.Ok());
    ONC::BodyReader lying(message.Body().Data() + 32, 5);
    EXPECT_EQ(lying.CountedText(0), u"");
    EXPECT_FALSE(lying.Ok());
}

}  // namespace
