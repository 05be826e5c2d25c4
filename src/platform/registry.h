// The occasions of a run that the machine's modules and the program take
// part in, and the one list of what each does then. A module registers its
// work where it starts: its reset beside its state, its ending work where
// it takes something the ending must give back, the program its close and
// hide work where it arms them. An occasion runs what is registered for
// it, the latest first, so what started last is ended first.
#pragma once

#include <type_traits>

namespace pixmora {

enum class Occasion {
    // A fresh machine (sim::reset between tests): every module back to
    // power-on. Registered before main; see platform_reset (reset.h).
    Reset,
    // The page the program runs in was hidden, which may be the last the
    // program sees of it: keep what would be lost; the program goes on.
    // Run on the program's own thread, from inside an input poll; hosts
    // with a window never hide.
    Hide,
    // The window was closed, the X server went away or an ending signal
    // came: run on the program's own thread, from inside an input poll,
    // before the program leaves; after it, or without any, the program
    // leaves graphics mode and exits with status 0 (request_close,
    // process_host.h).
    Close,
    // The program ends (exit_program): the last work before the host ends
    // the run.
    Exit,
    // A host asks for the picture as it stands (current_picture,
    // process.h): the work hands it out with hand_out_picture.
    Export,
};

using Work = void (*)();
// Work on an object of the registrant's (the program's state), passed
// back to it as it was registered.
using ObjectWork = void (*)(void* object, Work work);

// Registers work for an occasion. The same work (on the same object)
// registered again for the same occasion stays where it was, once. The
// list holds 32 registrations; one more ends the process (a fault of the
// code, not of the run).
void register_for(Occasion occasion, Work work);
// Takes work off again (what it would end is over already).
void unregister_for(Occasion occasion, Work work);

// The same for work on an object, which must outlive its registration:
//     register_for(Occasion::Close, program, [](Program& p) { close_requested(p); });
template <typename T>
void register_for(Occasion occasion, T& object, std::type_identity_t<void (*)(T&)> work);
template <typename T>
void unregister_for(Occasion occasion, T& object, std::type_identity_t<void (*)(T&)> work);

// Runs the work registered for an occasion, the latest first. Close and
// Exit, which happen once, take each work off before it runs it, so that
// work which ends the program, or fails and ends it another way, never
// runs twice; the other occasions keep their work.
void run_registered(Occasion occasion);

// Registers a module's work before main, from its own file:
//     const RegisteredAt registered{Occasion::Reset, kit_reset};
// Work registered so is kept by platform_reset, which drops the rest.
struct RegisteredAt {
    RegisteredAt(Occasion occasion, Work work);
};

// Drops every registration but the modules' own made through RegisteredAt
// (for platform_reset).
void drop_run_registrations();

// What the templates above come down to: the work kept as a plain
// function pointer (converting to another function pointer type and back
// gives the same function) and run by the runner made for its type.
void register_on_object(Occasion occasion, void* object, Work work, ObjectWork runner);
void unregister_on_object(Occasion occasion, void* object, Work work, ObjectWork runner);

template <typename T>
void run_on_object(void* object, Work work) {
    reinterpret_cast<void (*)(T&)>(work)(*static_cast<T*>(object));
}

template <typename T>
void register_for(Occasion occasion, T& object, std::type_identity_t<void (*)(T&)> work) {
    register_on_object(occasion, &object, reinterpret_cast<Work>(work), run_on_object<T>);
}

template <typename T>
void unregister_for(Occasion occasion, T& object, std::type_identity_t<void (*)(T&)> work) {
    unregister_on_object(occasion, &object, reinterpret_cast<Work>(work), run_on_object<T>);
}

} // namespace pixmora
