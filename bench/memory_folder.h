// The current folder for one benchmark, in memory where there is one, so
// that the disk's own sync is left out of what a save or a load costs.
#pragma once

#include "support/editor_session.h"

#include <filesystem>

namespace pixmora::bench {

struct MemoryFolder : test::ScratchFolder {
    MemoryFolder()
        : ScratchFolder(std::filesystem::is_directory("/dev/shm")
                            ? std::filesystem::path("/dev/shm")
                            : std::filesystem::temp_directory_path()) {}
};

} // namespace pixmora::bench
