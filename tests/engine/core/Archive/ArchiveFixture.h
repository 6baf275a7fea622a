/*
 * Gives archive tests a folder on disk, captured reports and a running load process, along with
 * helpers that turn engine lists and streams into standard strings. Names and paths come back
 * sorted, so tests can compare them without depending on the order in which an archive lists its
 * files.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Archive/OrvoArchive.h"
#include "Archive/OrvoLoadManager.h"
#include "Resource/OrvoResource.h"
#include "support/ArchiveFiles.h"
#include "support/ReportCapture.h"

namespace orvotest {

// A temporary folder and the engine's file machinery (load process with its archive,
// packet, zip and load managers).
class ArchiveFixture : public ::testing::Test {
protected:
    OrvoArchiveManager& Archives() { return *OrvoArchiveManager::GetSingletonPtr(); }
    OrvoString At(const std::string& relative) const { return OrvoString((m_dir / relative).c_str()); }

    static std::vector<std::string> Sorted(const OrvoStringVectorPtr& names) {
        std::vector<std::string> out;
        for (const OrvoString& name : *names) out.push_back(name.c_str());
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::string> Paths(const OrvoFileInfoListPtr& infos) {
        std::vector<std::string> out;
        for (const OrvoFileInfoPtr& info : *infos) out.push_back(info->GetPath().c_str());
        std::sort(out.begin(), out.end());
        return out;
    }
    // Reads piece by piece until a read returns 0, so content longer than the buffer takes several
    // reads. A null stream gives an empty string, the same as an empty file.
    static std::string ReadAll(const OrvoDataStreamPtr& stream) {
        std::string out;
        if (stream.IsNull()) return out;
        char buffer[777];
        unsigned int got;
        while ((got = stream->Read(buffer, sizeof(buffer))) > 0) out.append(buffer, got);
        return out;
    }

    TempFolder m_dir;
    ReportCapture m_reports;
    // Declared last, so it is destroyed first, while the folder and the report capture still
    // exist.
    OrvoLoadProcess m_process;
};

}  // namespace orvotest
