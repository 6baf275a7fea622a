/*
 * Checks how PackageCodec frames runs of messages and takes them apart again. Messages are built
 * as bytes, packed by a sending codec, sometimes spoiled, then unpacked by a second codec, and
 * what reaches a callback is read from SeenMessages. Each codec carries its own send and receive
 * index, both starting at 1, so sender and receiver have to start fresh together for TCP. A
 * package is a 4-byte length, a tag, a key byte, a 2-byte index, the payload and a 4-byte
 * checksum, which makes 12 bytes around the messages.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "net/PackageCodec.h"
#include "support/NetTestSupport.h"

namespace {

using orvotest::Bytes;
using orvotest::MessageBytes;
using orvotest::PackageOf;
using orvotest::SeenMessages;

KOGBuffer BufferOf(const Bytes& bytes) {
    KOGBuffer buffer;
    buffer.Append(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return buffer;
}

// Starts at offset 0 of a new buffer on each call, while the codec keeps its index and counters
// from one call to the next.
uint32_t UnpackAll(ONC::PackageCodec& codec, const Bytes& bytes, uint32_t* position = nullptr) {
    KOGBuffer buffer = BufferOf(bytes);
    uint32_t p = 0;
    const uint32_t result = codec.UnpackTcp(buffer, p, nullptr);
    if (position) *position = p;
    return result;
}

TEST(PackageChecksum, IsCrc32FromZeroWithoutFinalInversion) {
    const char* check = "123456789";
    // Common CRC-32 gives 0xCBF43926 for these nine digits; starting at zero and leaving out the
    // last inversion gives this value instead.
    EXPECT_EQ(ONC::PackageChecksum(reinterpret_cast<const uint8_t*>(check), 9), 0x2DFD2D88u);
    EXPECT_EQ(ONC::PackageChecksum(nullptr, 0), 0u);
    // Running form: two halves give the whole.
    const auto* bytes = reinterpret_cast<const uint8_t*>(check);
    // The first sum serves as the seed of the second call. That works because the result is the
    // bare register, with no inversion to undo.
    EXPECT_EQ(ONC::PackageChecksum(ONC::PackageChecksum(bytes, 4), bytes + 4, 5), 0x2DFD2D88u);
}

TEST(PackageCodec, PackWritesHeaderChecksumAndScramblesWholeWordsOnly) {
    ONC::PackageCodec codec;
    codec.SetKeyByte(41);
    const Bytes messages = MessageBytes(0x1234, {1, 2, 3, 4, 5, 6, 7});  // 19 bytes: 3 tail bytes
    const Bytes package = PackageOf(codec, messages);
    ASSERT_EQ(package.size(), messages.size() + 12);
    // The length counts the whole package, itself and the checksum included: 8 + 19 + 4 = 31.
    EXPECT_EQ(ONC::LoadUInt32(package.data()), package.size());
    EXPECT_EQ(package[4], 0x71);
    EXPECT_EQ(package[5], 42);  // the key byte is raised before it is used
    // The package carries the index from before the increment, so SendIndex names the one the next
    // package will use.
    EXPECT_EQ(ONC::LoadUInt16(package.data() + 6), 1);
    EXPECT_EQ(codec.SendIndex(), 2);
    // The last 19 % 4 payload bytes travel as they are.
    EXPECT_TRUE(std::equal(messages.end() - 3, messages.end(), package.end() - 7));
    // Scrambling again with the key byte from the header restores the payload, which starts at
    // offset 8.
    Bytes plain = package;
    ONC::ScramblePayload(plain.data() + 8, messages.size(), 42);
    EXPECT_TRUE(std::equal(messages.begin(), messages.end(), plain.begin() + 8));
    // The checksum covers the header and the unscrambled payload, 27 bytes here, and is itself not
    // scrambled. A receiver therefore has to unscramble before it can compare.
    EXPECT_EQ(ONC::LoadUInt32(plain.data() + plain.size() - 4),
              ONC::PackageChecksum(plain.data(), plain.size() - 4));
}

TEST(PackageCodec, RoundTripDispatchesMessagesInOrderAndEmptyPackagesAreAccepted) {
    orvotest::ScopedEmits emits({0x10, 0x11, 0x12});
    ONC::PackageCodec sender;
    ONC::PackageCodec receiver;
    const Bytes empty = PackageOf(sender, {});
    ASSERT_EQ(empty.size(), 12u);
    uint32_t position = 0;
    EXPECT_EQ(UnpackAll(receiver, empty, &position), ONC::RESULT_OK);
    EXPECT_EQ(position, 12u);
    // An empty package still uses up an index; otherwise the next one, which carries 2, would be
    // refused.
    EXPECT_EQ(receiver.ReceiveIndex(), 2);
    EXPECT_TRUE(SeenMessages().empty());

    const Bytes three = orvotest::Concat(
        {MessageBytes(0x10, {}), MessageBytes(0x11, {9}), MessageBytes(0x12, {7, 7, 7, 7, 7})});
    const Bytes package = PackageOf(sender, three);
    EXPECT_EQ(UnpackAll(receiver, package, &position), ONC::RESULT_OK);
    EXPECT_EQ(position, package.size());
    ASSERT_EQ(SeenMessages().size(), 3u);
    EXPECT_EQ(SeenMessages()[0].id, 0x10);
    EXPECT_EQ(SeenMessages()[1].body, Bytes({9}));
    EXPECT_EQ(SeenMessages()[2].body, Bytes({7, 7, 7, 7, 7}));
    // The size includes the 12-byte message header: 12 + 5.
    EXPECT_EQ(SeenMessages()[2].size, 17u);
    // Counts messages and not packages, so the empty package added nothing.
    EXPECT_EQ(receiver.MessageCount(), 3u);
    EXPECT_EQ(receiver.LastMessageId(), 0x12);
}

// Faulty packages: what each gives and whether a callback ran first.
TEST(PackageCodec, RejectsFaultyPackagesWithTheirResult) {
    struct Case {
        const char* name;
        void (*spoil)(Bytes& package);
        uint32_t result;
        size_t seenBefore;
    };
    // The checksum also covers the tag and the index, so changing either breaks it too. That these
    // cases give their own results shows that both are tested before the checksum. A length of one
    // byte more than was received is refused outright, not treated as a package still arriving.
    const Case cases[] = {
        {"wrong tag", [](Bytes& p) { p[4] = 0x49; }, ONC::RESULT_UNKNOW_PACKAGE, 0},
        {"index ahead", [](Bytes& p) { ONC::StoreUInt16(p.data() + 6, 2); }, ONC::RESULT_INDEXERROR, 0},
        {"payload bit flipped", [](Bytes& p) { p[9] ^= 0x04; }, ONC::RESULT_MODIFY, 0},
        {"checksum flipped", [](Bytes& p) { p[p.size() - 1] ^= 0x80; }, ONC::RESULT_MODIFY, 0},
        {"length below header", [](Bytes& p) { ONC::StoreUInt32(p.data(), 11); }, ONC::RESULT_MODIFY, 0},
        {"length past the bytes",
         [](Bytes& p) { ONC::StoreUInt32(p.data(), static_cast<uint32_t>(p.size() + 1)); },
         ONC::RESULT_MODIFY, 0},
        {"length above the maximum", [](Bytes& p) { ONC::StoreUInt32(p.data(), ONC::kMaxPackageLength + 1); },
         ONC::RESULT_MODIFY, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orvotest::RecordingReporter reporter;
        // Both ids are registered, so an empty SeenMessages can only come from the package being
        // refused.
        orvotest::ScopedEmits emits({0x20, 0x21});
        ONC::PackageCodec sender;
        ONC::PackageCodec receiver;
        Bytes package =
            PackageOf(sender, orvotest::Concat({MessageBytes(0x20, {1, 2, 3, 4}), MessageBytes(0x21, {5})}));
        c.spoil(package);
        EXPECT_EQ(UnpackAll(receiver, package), c.result);
        EXPECT_EQ(SeenMessages().size(), c.seenBefore);
        // A refused index does not move the receiver on: it still expects package 1.
        if (c.result == ONC::RESULT_INDEXERROR) {
            EXPECT_EQ(receiver.ReceiveIndex(), 1);
        }
    }
}

// Messages whose own header lies: the ones before them have already been delivered.
TEST(PackageCodec, RejectsMessagesThatRunPastThePackageBeforeReadingThem) {
    struct Case {
        const char* name;
        Bytes payload;
        uint32_t result;
        size_t delivered;
    };
    // 12 header bytes and 3 body bytes make 15; the size field sits at offset 8 of the message.
    Bytes oversized = MessageBytes(0x30, {1, 2, 3});
    ONC::StoreUInt32(oversized.data() + 8, 16);  // one byte more than there is
    Bytes undersized = MessageBytes(0x30, {1, 2, 3});
    // One less than the 12 bytes of the header, so the message could not even contain itself.
    ONC::StoreUInt32(undersized.data() + 8, 11);
    // Messages are checked one at a time during delivery, so a good first message has already
    // reached its callback when the second is refused. Five stray bytes are too few for a header
    // and count as a fault, not as padding.
    const Case cases[] = {
        {"second message too long", orvotest::Concat({MessageBytes(0x30, {9}), oversized}),
         ONC::RESULT_MODIFY, 1},
        {"size below the header", undersized, ONC::RESULT_MODIFY, 0},
        {"five stray bytes after a message", orvotest::Concat({MessageBytes(0x30, {9}), Bytes(5, 0x30)}),
         ONC::RESULT_MODIFY, 1},
        {"unregistered id after a good one",
         orvotest::Concat({MessageBytes(0x30, {9}), MessageBytes(0x1000, {})}), ONC::RESULT_UNKNOW_MESSAGE,
         1},
        {"id 0xFFFF", MessageBytes(0xFFFF, {}), ONC::RESULT_UNKNOW_MESSAGE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orvotest::RecordingReporter reporter;
        orvotest::ScopedEmits emits({0x30});
        ONC::PackageCodec sender;
        ONC::PackageCodec receiver;
        // Packing happens after the sizes were altered, so checksum and framing are valid and only
        // the check of the message itself can refuse.
        EXPECT_EQ(UnpackAll(receiver, PackageOf(sender, c.payload)), c.result);
        EXPECT_EQ(SeenMessages().size(), c.delivered);
        EXPECT_TRUE(reporter.ends().empty());
    }
}

TEST(PackageCodec, UnregisteredTcpIdIsReportedAndUdpIdIsSilent) {
    orvotest::ScopedEmits emits({});
    // Shared by both blocks, so the second package carries index 2 to a fresh receiver. UDP does
    // not compare the index, which is why the result there is still the unknown message.
    ONC::PackageCodec sender;
    {
        orvotest::RecordingReporter reporter;
        ONC::PackageCodec receiver;
        EXPECT_EQ(UnpackAll(receiver, PackageOf(sender, MessageBytes(0x1000, {1, 2}))),
                  ONC::RESULT_UNKNOW_MESSAGE);
        ASSERT_EQ(reporter.boxes().size(), 1u);
        EXPECT_EQ(reporter.boxes()[0].caption, "OrvoNet Client ERROR");
        // 0x1000 is 4096 in decimal, and the size is the 12-byte header plus two body bytes.
        EXPECT_EQ(reporter.boxes()[0].text, "MessageID = 4096, MessageSize = 14,");
        ASSERT_EQ(reporter.lines().size(), 1u);
        EXPECT_EQ(reporter.lines()[0], "Msg_head->m_messageID = 4096\n");
    }
    {
        // A new reporter for this block, so the box and line from the TCP case are not counted
        // here.
        orvotest::RecordingReporter reporter;
        ONC::PackageCodec receiver;
        KOGBuffer buffer;
        const Bytes package = PackageOf(sender, MessageBytes(0x1000, {}));
        buffer.Append(package.data(), static_cast<uint32_t>(package.size()));
        uint32_t position = 0;
        EXPECT_EQ(receiver.UnpackUdp(buffer, position, nullptr, ONC::NetAddress()),
                  ONC::RESULT_UNKNOW_MESSAGE);
        EXPECT_TRUE(reporter.boxes().empty());
        EXPECT_TRUE(reporter.lines().empty());
    }
}

TEST(PackageCodec, UdpIgnoresTheIndexButCountsPackages) {
    // The second list registers ids for UDP, the first for TCP.
    orvotest::ScopedEmits emits({}, {0x2000});
    ONC::PackageCodec sender;
    ONC::PackageCodec receiver;
    PackageOf(sender, {});  // a lost datagram: the next carries index 2
    KOGBuffer buffer = BufferOf(PackageOf(sender, MessageBytes(0x2000, {3})));
    uint32_t position = 0;
    EXPECT_EQ(receiver.UnpackUdp(buffer, position, nullptr, ONC::NetAddress("127.0.0.1", 5)), ONC::RESULT_OK);
    EXPECT_EQ(position, buffer.Length());
    // The receiver counts from 1 to 2 for the one package that came; taking over the carried index
    // would have given 3.
    EXPECT_EQ(receiver.ReceiveIndex(), 2);
    ASSERT_EQ(SeenMessages().size(), 1u);
    EXPECT_EQ(SeenMessages()[0].sender, "127.0.0.1:5");
}

TEST(PackageCodec, DeflatedBodiesArePassedAsTheyInflateOrRejectedWhenTheyDoNot) {
    // 65,535 bytes, the most a header can state, filling the inflate buffer.
    Bytes body(65535);
    // A period of 251 shares no factor with 256, so a block copied to the wrong power-of-two
    // offset would show up as a difference.
    for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i % 251);
    {
        orvotest::ScopedEmits emits({0x40});
        ONC::PackageCodec sender;
        ONC::PackageCodec receiver;
        EXPECT_EQ(UnpackAll(receiver, PackageOf(sender, orvotest::DeflatedMessageBytes(0x40, body))),
                  ONC::RESULT_OK);
        ASSERT_EQ(SeenMessages().size(), 1u);
        EXPECT_EQ(SeenMessages()[0].body, body);
    }
    // The spoiling is done to the message before it is packed, so the package around it stays
    // valid and the inflate step has to find the fault.
    struct Case {
        const char* name;
        void (*spoil)(Bytes& message);
        uint32_t result;
    };
    // In the message header the packed length is at offset 4 and the stated inflated size at
    // offset 6, both 16 bits wide. The stream begins at offset 12, so byte 14 is its third.
    const Case cases[] = {
        // A stated size that lies: the body goes on with the length it inflated to.
        {"stated size larger",
         [](Bytes& m) { ONC::StoreUInt16(m.data() + 6, ONC::LoadUInt16(m.data() + 6) + 1); }, ONC::RESULT_OK},
        {"stated size smaller",
         [](Bytes& m) { ONC::StoreUInt16(m.data() + 6, ONC::LoadUInt16(m.data() + 6) - 1); }, ONC::RESULT_OK},
        {"stated size zero", [](Bytes& m) { ONC::StoreUInt16(m.data() + 6, 0); }, ONC::RESULT_OK},
        // A body that does not inflate completely is refused.
        {"packed length past the message",
         [](Bytes& m) { ONC::StoreUInt16(m.data() + 4, ONC::LoadUInt16(m.data() + 4) + 1); },
         ONC::RESULT_MODIFY},
        {"stream cut short",
         [](Bytes& m) { ONC::StoreUInt16(m.data() + 4, ONC::LoadUInt16(m.data() + 4) - 3); },
         ONC::RESULT_MODIFY},
        {"corrupt stream", [](Bytes& m) { m[14] ^= 0xFF; }, ONC::RESULT_MODIFY},
    };
    const Bytes inflated = orvotest::PatternBytes(300, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        orvotest::ScopedEmits emits({0x40});
        ONC::PackageCodec sender;
        ONC::PackageCodec receiver;
        Bytes message = orvotest::DeflatedMessageBytes(0x40, inflated);
        c.spoil(message);
        EXPECT_EQ(UnpackAll(receiver, PackageOf(sender, message)), c.result);
        // Whether 301, 299 or 0 was stated, the callback must get all 300 original bytes.
        if (c.result == ONC::RESULT_OK) {
            ASSERT_EQ(SeenMessages().size(), 1u);
            EXPECT_EQ(SeenMessages()[0].body, inflated);
        } else {
            EXPECT_TRUE(SeenMessages().empty());
        }
    }
}

TEST(PackageCodec, IndicesWrapAndResetTogether) {
    ONC::PackageCodec codec;
    // The key byte is raised before use, so the first package already wraps it to 0.
    codec.SetKeyByte(255);
    for (int i = 0; i < 65535; ++i) PackageOf(codec, {});
    EXPECT_EQ(codec.SendIndex(), 0);  // 1 + 65535 wraps
    // 255 + 65535 = 65790, which leaves 254 in eight bits.
    EXPECT_EQ(codec.KeyByte(), static_cast<uint8_t>(255 + 65535));
    // Goes back to the values a new codec starts with. The TCP peer has to restart as well, since
    // a package whose index is not the expected one is refused.
    codec.ResetIndices();
    EXPECT_EQ(codec.SendIndex(), 1);
    EXPECT_EQ(codec.ReceiveIndex(), 1);
}

}  // namespace
