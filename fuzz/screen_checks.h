// The targets' checks over whole screens copy and compare hundreds of
// kilobytes a run. These two are built without the sanitizers and without
// coverage (fuzz/CMakeLists.txt): their buffers are the framebuffer and
// copies of it, whole by construction, and the checks are not what is
// being fuzzed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pixmora::fuzzing {

bool same_bytes(const std::uint8_t* a, const std::uint8_t* b, std::size_t size);
void copy_bytes(std::uint8_t* to, const std::uint8_t* from, std::size_t size);

} // namespace pixmora::fuzzing
