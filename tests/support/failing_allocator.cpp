// The replaceable global allocation functions of the test binary, with a
// way to exhaust memory (failing_allocator.h).
#include "support/failing_allocator.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace pixmora::test {
namespace {

// Shared by all the operators below, and atomic because several threads may allocate at once.
struct Exhaustion {
    // Whether memory runs out at all, and the allocations still allowed
    // before it does.
    std::atomic<bool> armed{false};
    std::atomic<long> allowed{0};
    std::atomic<bool> exhausted{false};
    // Bytes freed since memory ran out, which later allocations may use.
    std::atomic<long> room{0};
    std::atomic<bool> freed_comes_back{true};
    std::atomic<long> failed{0};
};
// The initial values are constants, so this is ready even for allocations made by static
// constructors elsewhere.
Exhaustion exhaustion;

bool may_allocate(std::size_t size) {
    if (!exhaustion.armed.load()) {
        return true;
    }
    if (!exhaustion.exhausted.load()) {
        // fetch_sub gives the old value: with 2 allowed, two calls see 2 and 1 and pass, and the
        // third sees 0 and marks memory exhausted.
        if (exhaustion.allowed.fetch_sub(1) > 0) {
            return true;
        }
        exhaustion.exhausted.store(true);
    }
    const long wanted = static_cast<long>(size);
    long room = exhaustion.room.load();
    while (room >= wanted) {
        // When another thread changed room first, the exchange reloads it and the loop checks
        // again, so the same bytes are not handed out twice.
        if (exhaustion.room.compare_exchange_weak(room, room - wanted)) {
            return true;
        }
    }
    // Counts refused attempts, so one allocation retried by a handler can add several.
    ++exhaustion.failed;
    return false;
}

void* allocate(std::size_t size) {
    for (;;) {
        if (may_allocate(size)) {
            // malloc(0) may return null, which would look like a failure here, so one byte is
            // asked for.
            if (void* block = std::malloc(size == 0 ? 1 : size)) {
                return block;
            }
        }
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        // A handler that returns causes another try. It must free memory, change the handler or
        // throw, or the loop goes on.
        handler();
    }
}

void release(void* block) {
    if (block != nullptr && exhaustion.exhausted.load() && exhaustion.freed_comes_back.load()) {
        // Read before the free, while the block is still valid; the usable size may exceed what
        // was asked for.
        exhaustion.room += static_cast<long>(malloc_usable_size(block));
    }
    std::free(block);
}

} // namespace

void exhaust_memory_after(long allowed, bool freed_comes_back) {
    exhaustion.freed_comes_back.store(freed_comes_back);
    exhaustion.exhausted.store(false);
    exhaustion.room.store(0);
    exhaustion.failed.store(0);
    exhaustion.allowed.store(allowed);
    // Set last, so that an allocation that finds it newly armed also finds the new counts.
    exhaustion.armed.store(true);
}

// Leaves the failure count alone, so it can still be read afterwards.
void restore_memory() {
    exhaustion.armed.store(false);
    exhaustion.exhausted.store(false);
}

long failed_allocations() {
    return exhaustion.failed.load();
}

} // namespace pixmora::test

void* operator new(std::size_t size) {
    return pixmora::test::allocate(size);
}
void* operator new[](std::size_t size) {
    return pixmora::test::allocate(size);
}
void operator delete(void* block) noexcept {
    pixmora::test::release(block);
}
void operator delete[](void* block) noexcept {
    pixmora::test::release(block);
}
// The size is not needed, as release asks malloc for it.
void operator delete(void* block, std::size_t) noexcept {
    pixmora::test::release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    pixmora::test::release(block);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        // The handler loop runs here too; only bad_alloc becomes null, and any other exception
        // would end the program at noexcept.
        return pixmora::test::allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return pixmora::test::allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* block, const std::nothrow_t&) noexcept {
    pixmora::test::release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    pixmora::test::release(block);
}
