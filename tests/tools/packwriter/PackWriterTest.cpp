/*
 * Packs the same files with PackWriter and with the tests' PackBuilder, requires identical bytes,
 * then opens the result through the engine's archives and compares each file's contents. The
 * read-back would also show a mistake both builders shared.
 */
#include <cctype>

#include "engine/core/Archive/ArchiveFixture.h"
#include "packwriter/PackWriter.h"

namespace {

using orvotest::Bytes;

class PackWriterTest : public orvotest::ArchiveFixture {};

// Empty, short, exactly one unit, just over a unit and several units, in nested folders.
std::vector<std::pair<std::string, Bytes>> Files() {
    return {{"empty.txt", Bytes()},
            {"a/one.bin", Bytes(1, 7)},
            {"a/b/unit.bin", orvotest::NoiseBytes(512, 1)},
            {"a/b/over.bin", orvotest::NoiseBytes(513, 2)},
            {"models/Char/Big.ovm", orvotest::TextBytes(5000)}};
}

TEST_F(PackWriterTest, WritesTheLayoutByteForByteAndTheEngineReadsItBack) {
    packwriter::PackWriter writer;
    orvotest::PackBuilder builder;
    for (const auto& file : Files()) {
        ASSERT_TRUE(writer.Add(file.first, file.second));
        // Rounds the size up to whole 512-byte units, with one unit as the least: 0 and 512 give
        // 512, 513 gives 1024, 5000 gives 5120.
        const uint32_t length = std::max(512u, (uint32_t(file.second.size()) + 511u) / 512u * 512u);
        builder.Add(file.first, file.second, length);
    }
    const Bytes bytes = writer.Build();
    EXPECT_EQ(bytes, builder.Build());

    m_dir.Write("made.ovp", bytes);
    OrvoArchive* archive = Archives().Open(At("made"));
    ASSERT_NE(archive, nullptr);
    for (const auto& file : Files()) {
        SCOPED_TRACE(file.first);
        // Lookups are by the lower-cased path.
        std::string path = file.first;
        // The cast keeps a negative char out of tolower, where it is undefined; only
        // "models/Char/Big.ovm" changes here.
        for (char& c : path) c = char(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(ReadAll(archive->Open(path.c_str(), 0)),
                  std::string(file.second.begin(), file.second.end()));
    }
    // Reading back must also leave no report behind.
    EXPECT_TRUE(m_reports.Text().empty()) << m_reports.Text();

    // An empty pack is still a pack.
    m_dir.Write("none.ovp", packwriter::PackWriter().Build());
    ASSERT_NE(Archives().Open(At("none")), nullptr);
}

}  // namespace
