#pragma once

// A small file system of a test's own: a tmpfs of so many kilobytes mounted on a folder (mounting
// one takes root: a test without it is skipped), that the test fills to the last block and frees
// again; unmounted with the object.

#include <sys/mount.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace orvotest {

class SmallDisk {
public:
    SmallDisk(const std::string& path, int kilobytes) : m_path(path) {
        mkdir(path.c_str(), 0700);
        const std::string options = "size=" + std::to_string(kilobytes) + "k";
        m_mounted = mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        if (m_mounted) umount2(m_path.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Mounted() const { return m_mounted; }
    // Fills what is left of it with a file of its own, and frees it again.
    void Fill() {
        std::ofstream filler(m_path + "/filler", std::ios::binary);
        const std::string block(4096, '\0');
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
        }
    }
    void Free() { std::remove((m_path + "/filler").c_str()); }

private:
    std::string m_path;
    bool m_mounted = false;
};

}  // namespace orvotest
