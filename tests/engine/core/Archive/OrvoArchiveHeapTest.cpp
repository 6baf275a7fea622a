#include <gtest/gtest.h>

#include "Archive/OrvoArchive.h"
#include "Archive/OrvoLoadManager.h"
#include "support/ArchiveFiles.h"
#include "support/GlobalNewCounter.h"
#include "support/ReportCapture.h"

namespace {

using orvotest::PackBuilder;
using orvotest::TextBytes;
using orvotest::ToBytes;
using orvotest::ZipBuilder;

// Reads a stream to its end; answers the bytes read.
unsigned int Drain(const OrvoDataStreamPtr& stream) {
    static char buffer[4096];
    unsigned int total = 0;
    if (stream.IsNull()) return 0;
    for (unsigned int got; (got = stream->Read(buffer, sizeof(buffer))) > 0;) total += got;
    return total;
}

// Everything the archives keep (the manager's map, a folder's children, the pack and zip
// indexes and names, the lists they hand out, a zip stream's buffers and checkpoints) lives on
// the engine heap: not one block of the process-wide operator new is held.
TEST(ArchiveHeap, WhatTheArchivesKeepLivesOnTheEngineHeap) {
    orvotest::TempFolder dir;
    orvotest::ReportCapture reports;
    PackBuilder pack;
    pack.Add("x.ovm", ToBytes("model"));
    pack.Add("sub/y.ovm", TextBytes(70000));
    ZipBuilder zip;
    zip.Add("big.txt", TextBytes(3 * 1024 * 1024));
    zip.Add("small.txt", ToBytes("small"), 0);
    dir.Write("media/Chars.ovp", pack.Build());
    dir.Write("media/More/props.zip", zip.Build());
    dir.Write("media/scene.xml", "<scene/>");
    const OrvoString media((dir / "media").c_str());

    const long before = orvotest::LiveGlobalNews();
    unsigned int read = 0;
    {
        OrvoLoadProcess process;
        OrvoArchive* archive = OrvoArchiveManager::GetSingleton().Open(media);
        ASSERT_NE(archive, nullptr);
        const OrvoStringVectorPtr names = archive->List(true);
        const OrvoFileInfoListPtr infos = archive->ListFileInfo(true);
        EXPECT_EQ(names->size(), 5u);
        EXPECT_EQ(infos->size(), 5u);
        EXPECT_EQ(archive->Find("*.txt", true)->size(), 2u);
        EXPECT_EQ(archive->FindFileInfo("*.ovm", true)->size(), 2u);
        OrvoDataStreamPtr streams[10];
        int held = 0;
        for (const char* path :
             {"scene.xml", "chars/x.ovm", "chars/sub/y.ovm", "more/props/big.txt", "more/props/small.txt"}) {
            EXPECT_FALSE(archive->GetFileInfo(path).IsNull()) << path;
            streams[held] = archive->Open(path, 0);
            read += Drain(streams[held++]);
            streams[held] = archive->Open(path, 0xFFFFFFFFu);
            EXPECT_TRUE(!streams[held].IsNull() && streams[held]->IsReady()) << path;
            ++held;
        }
        // A read far into the deflated entry, then one back: checkpoints are made and used.
        OrvoDataStreamPtr& stream = streams[6];
        static char piece[64];
        stream->Seek(2600000, 0);
        EXPECT_EQ(stream->Read(piece, sizeof(piece)), sizeof(piece));
        stream->Seek(1200000, 0);
        EXPECT_EQ(stream->Read(piece, sizeof(piece)), sizeof(piece));
        EXPECT_EQ(orvotest::LiveGlobalNews(), before);
        OrvoArchiveManager::GetSingleton().Close(archive);
    }
    EXPECT_EQ(orvotest::LiveGlobalNews(), before);
    EXPECT_EQ(read, 8u + 5u + 70000u + 3u * 1024u * 1024u + 5u);
    EXPECT_TRUE(reports.Text().empty()) << reports.Text();
}

}  // namespace
