/*
 * Exercises two kinds of stream, one holding its bytes in memory and one working on a file,
 * through seeks, reads, skips, line reads and writes. Memory streams come from a helper that
 * writes a temporary file and loads it whole; file streams are built directly with mode 0, 1 or 2.
 * A target before the start ends up at the end in memory but at 0 on a file, and an unknown origin
 * moves a memory stream but not a file stream.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Archive/OrvoDataStream.h"
#include "Archive/OrvoLoadManager.h"
#include "Resource/OrvoResource.h"
#include "support/ArchiveFiles.h"
#include "support/ReportCapture.h"

namespace {

using orvotest::TempFolder;

// Memory streams are made the way the engine makes them: a whole-file load.
OrvoDataStreamPtr Memory(const std::string& bytes) {
    static int counter = 0;
    TempFolder dir;
    const std::string name = "m" + std::to_string(++counter);
    dir.Write(name, bytes);
    OrvoLoadManager manager;
    OrvoDataStreamPtr stream;
    // Priority 0xFFFFFFFF makes the load finish inside the call; a queued one would not be ready
    // until Update, which nothing calls here.
    manager.Load(stream, OrvoString((dir / name).c_str()), OrvoLoadClientPtr(), 0xFFFFFFFFu);
    return stream;
}

TEST(OrvoMemoryStreamTest, ReadsAreCutAtTheEnd) {
    OrvoDataStreamPtr stream = Memory("0123456789");
    stream->Seek(8, 0);
    char out[8] = {};
    EXPECT_EQ(stream->Read(out, 5), 2u);
    EXPECT_EQ(std::string(out, 2), "89");
    EXPECT_TRUE(stream->Eof());
    EXPECT_EQ(stream->Read(out, 5), 0u);
}

TEST(OrvoMemoryStreamTest, SeekTakesTargetsAsUnsigned) {
    OrvoDataStreamPtr stream = Memory("0123456789");
    struct Case {
        int offset;
        unsigned origin;
        unsigned start;
        unsigned expected;
    };
    // Targets are compared as unsigned, so one below zero wraps to a huge number and is cut to the
    // size: -5 from 2 gives 4294967293, hence 10. From the end, -2 gives 8. Origin 7 is not
    // refused; the move still lands on 6.
    const Case cases[] = {
        {-1, 0, 0, 10}, {4, 0, 0, 4},   {3, 1, 4, 7}, {-2, 2, 0, 8},
        {20, 0, 0, 10}, {-5, 1, 2, 10}, {6, 7, 0, 6},
    };
    for (const Case& c : cases) {
        stream->Seek(int(c.start), 0);
        stream->Seek(c.offset, c.origin);
        EXPECT_EQ(stream->Tell(), c.expected) << c.offset << " from " << c.origin;
    }
}

TEST(OrvoMemoryStreamTest, ReadLineHandlesDelimitersAndCarriageReturns) {
    // ReadLine puts a zero byte after the characters it counts, so 100 characters need 101 bytes.
    char line[101];
    OrvoDataStreamPtr stream = Memory("ab\r\ncd");
    EXPECT_EQ(stream->ReadLine(line, 100, "\n"), 2u);
    EXPECT_STREQ(line, "ab");
    EXPECT_EQ(stream->ReadLine(line, 100, "\n"), 2u);
    EXPECT_STREQ(line, "cd");

    stream = Memory("ab\r\ncd");
    EXPECT_EQ(stream->ReadLine(line, 100, "\t"), 6u);
    EXPECT_STREQ(line, "ab\r\ncd");

    stream = Memory("\nx");
    EXPECT_EQ(stream->ReadLine(line, 100, "\n"), 0u);
    EXPECT_STREQ(line, "");
    EXPECT_EQ(stream->Tell(), 1u);

    // A line cut at the largest count keeps the rest in the stream.
    stream = Memory("abcdef\n");
    EXPECT_EQ(stream->ReadLine(line, 4, "\n"), 4u);
    EXPECT_STREQ(line, "abcd");
    // The second call takes "ef" and also consumes the line feed, which is why the stream is then
    // at its end.
    EXPECT_EQ(stream->ReadLine(line, 4, "\n"), 2u);
    EXPECT_STREQ(line, "ef");
    EXPECT_TRUE(stream->Eof());
}

TEST(OrvoMemoryStreamTest, GetLineJoinsLongLinesAndTrims) {
    const std::string body(300, 'x');
    // Two spaces, 300 letters, a space and a carriage return make 304 characters before the line
    // feed; the joined line keeps just the letters.
    OrvoDataStreamPtr stream = Memory("  " + body + " \r\nnext\n");
    EXPECT_STREQ(stream->GetLine(true).c_str(), body.c_str());
    EXPECT_STREQ(stream->GetLine(true).c_str(), "next");
    // A line of exactly 255 characters followed by its line feed stays one line.
    const std::string exact(255, 'y');
    stream = Memory(exact + "\nz");
    EXPECT_STREQ(stream->GetLine(true).c_str(), exact.c_str());
    EXPECT_STREQ(stream->GetLine(true).c_str(), "z");
}

TEST(OrvoMemoryStreamTest, WriteAndSkipStayInsideTheBlock) {
    OrvoDataStreamPtr stream = Memory("0123456789");
    stream->Seek(7, 0);
    // From 7 there is room for 3 of the 6 bytes; the block does not grow.
    EXPECT_EQ(stream->Write("abcdef", 6), 3u);
    EXPECT_EQ(std::string(static_cast<char*>(stream->Buffer()), 10), "0123456abc");
    stream->Seek(5, 0);
    EXPECT_EQ(stream->Skip(100), 5u);
    stream->Seek(0, 0);
    // The count leaves out the delimiter, yet the position moves past it: 4 skipped, then Tell
    // gives 5.
    EXPECT_EQ(stream->SkipLine("4"), 4u);
    EXPECT_EQ(stream->Tell(), 5u);
    unsigned int words[3];
    stream->Seek(0, 0);
    EXPECT_EQ(stream->Read(words, 4, 3), 2u);  // 10 bytes hold two whole 4-byte elements
    EXPECT_EQ(stream->Read(words, 0, 3), 0u);
}

TEST(OrvoFileStreamTest, ReadModeClampsSeeksAndSkips) {
    TempFolder dir;
    dir.Write("f.bin", std::string(50, 'q'));
    OrvoFileStream stream(OrvoString((dir / "f.bin").c_str()), 0);
    EXPECT_EQ(stream.Size(), 50u);
    stream.Seek(-1, 0);
    EXPECT_EQ(stream.Tell(), 0u);
    stream.Seek(40, 0);
    EXPECT_EQ(stream.Skip(100), 10u);
    EXPECT_EQ(stream.Tell(), 50u);
    stream.Seek(-100, 2);
    EXPECT_EQ(stream.Tell(), 0u);
    stream.Seek(-20, 1);
    EXPECT_EQ(stream.Tell(), 0u);
    EXPECT_EQ(stream.Write("x", 1), 0u);
    char line[8];
    // The position is 0 with 50 bytes ahead, yet both line calls give an empty result on this
    // stream.
    EXPECT_EQ(stream.ReadLine(line, 7, "\n"), 0u);
    EXPECT_STREQ(line, "");
    EXPECT_STREQ(stream.GetLine(true).c_str(), "");
    EXPECT_EQ(orvotest::ReadFileBytes(dir / "f.bin").size(), 50u);
}

TEST(OrvoFileStreamTest, WriteAndAppendTrackTheSize) {
    TempFolder dir;
    {
        OrvoFileStream out(OrvoString((dir / "w.txt").c_str()), 1);
        EXPECT_EQ(out.Size(), 0u);
        EXPECT_EQ(out.Write("hello", 5), 5u);
        EXPECT_EQ(out.Size(), 5u);
    }
    {
        // Mode 2 keeps the 5 bytes already there and counts them in the size: 5 + 6 = 11. The
        // first stream has left its scope by then, so the two never hold the file together.
        OrvoFileStream out(OrvoString((dir / "w.txt").c_str()), 2);
        EXPECT_EQ(out.Write(" world", 6), 6u);
        EXPECT_EQ(out.Size(), 11u);
    }
    const orvotest::Bytes bytes = orvotest::ReadFileBytes(dir / "w.txt");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "hello world");
}

TEST(OrvoFileStreamTest, MissingFileAndBadOriginAreReported) {
    TempFolder dir;
    // The capture must exist before the stream, because the constructor itself reports the failed
    // open.
    orvotest::ReportCapture capture;
    OrvoFileStream stream(OrvoString((dir / "missing.bin").c_str()), 0);
    EXPECT_TRUE(capture.Contains("Cannot Open File:"));
    EXPECT_FALSE(stream.IsOpen());
    char out[4];
    EXPECT_EQ(stream.Size(), 0u);
    EXPECT_EQ(stream.Read(out, 4), 0u);
    EXPECT_EQ(stream.Skip(4), 0u);

    dir.MakeFolder("folder");
    capture.Clear();
    OrvoFileStream folder(OrvoString((dir / "folder").c_str()), 0);
    EXPECT_FALSE(folder.IsOpen());
    EXPECT_TRUE(folder.Eof());
    EXPECT_TRUE(capture.Contains("Cannot Open File:"));

    dir.Write("f.bin", std::string(10, 'q'));
    OrvoFileStream good(OrvoString((dir / "f.bin").c_str()), 0);
    good.Seek(3, 0);
    good.Seek(1, 9);
    EXPECT_TRUE(capture.Contains("Unrecognized org value"));
    EXPECT_EQ(good.Tell(), 3u);
}

}  // namespace
