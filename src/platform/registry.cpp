// The registrations in a list of fixed size: registering before main and
// running an ending never allocate (an ending may come from exhausted
// memory).
#include "platform/registry.h"

#include <array>
#include <cstdlib>

namespace pixmora {

namespace {

constexpr int kMaxRegistrations = 32;

struct Registration {
    Occasion occasion = Occasion::Reset;
    Work work = nullptr;
    // Work on an object: run by the runner, given the object.
    void* object = nullptr;
    ObjectWork runner = nullptr;
    // A module's own, made before main: kept by drop_run_registrations.
    bool module = false;

    bool same(const Registration& other) const {
        return occasion == other.occasion && work == other.work && object == other.object &&
               runner == other.runner;
    }
    void run() const {
        if (runner != nullptr) {
            runner(object, work);
        } else {
            work();
        }
    }
};

struct Registry {
    std::array<Registration, kMaxRegistrations> list{};
    int count = 0;
};

// Constant-initialised, so that registrations made while other files are
// initialised find it ready.
constinit Registry registry;

int find(const Registration& wanted) {
    for (int i = 0; i < registry.count; ++i) {
        if (registry.list[static_cast<std::size_t>(i)].same(wanted)) {
            return i;
        }
    }
    return -1;
}

void take_out(int index) {
    for (int i = index; i + 1 < registry.count; ++i) {
        registry.list[static_cast<std::size_t>(i)] = registry.list[static_cast<std::size_t>(i + 1)];
    }
    --registry.count;
}

void add(const Registration& wanted) {
    if (find(wanted) >= 0) {
        return;
    }
    if (registry.count == kMaxRegistrations) {
        std::abort();
    }
    registry.list[static_cast<std::size_t>(registry.count++)] = wanted;
}

void remove(const Registration& wanted) {
    const int index = find(wanted);
    if (index >= 0) {
        take_out(index);
    }
}

// The latest registration for an occasion, or -1.
int latest(Occasion occasion) {
    for (int i = registry.count - 1; i >= 0; --i) {
        if (registry.list[static_cast<std::size_t>(i)].occasion == occasion) {
            return i;
        }
    }
    return -1;
}

} // namespace

void register_for(Occasion occasion, Work work) {
    add({occasion, work, nullptr, nullptr});
}

void unregister_for(Occasion occasion, Work work) {
    remove({occasion, work, nullptr, nullptr});
}

void register_on_object(Occasion occasion, void* object, Work work, ObjectWork runner) {
    add({occasion, work, object, runner});
}

void unregister_on_object(Occasion occasion, void* object, Work work, ObjectWork runner) {
    remove({occasion, work, object, runner});
}

void run_registered(Occasion occasion) {
    if (occasion == Occasion::Close || occasion == Occasion::Exit) {
        for (int i = latest(occasion); i >= 0; i = latest(occasion)) {
            const Registration taken = registry.list[static_cast<std::size_t>(i)];
            take_out(i);
            taken.run();
        }
        return;
    }
    // A copy: the work may register or take off work of its own.
    const Registry now = registry;
    for (int i = now.count - 1; i >= 0; --i) {
        const Registration& r = now.list[static_cast<std::size_t>(i)];
        if (r.occasion == occasion) {
            r.run();
        }
    }
}

RegisteredAt::RegisteredAt(Occasion occasion, Work work) {
    add({occasion, work, nullptr, nullptr, true});
}

void drop_run_registrations() {
    int kept = 0;
    for (int i = 0; i < registry.count; ++i) {
        if (registry.list[static_cast<std::size_t>(i)].module) {
            registry.list[static_cast<std::size_t>(kept++)] =
                registry.list[static_cast<std::size_t>(i)];
        }
    }
    registry.count = kept;
}

} // namespace pixmora
