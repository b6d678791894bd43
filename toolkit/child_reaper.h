#pragma once
// Collects children whose owner let go of them without waiting, so that none stays a zombie.
//
// The work is done by sources on GLib's default main context: a child watch collects the child when it
// ends, and optional timeouts end a child that outlives its grace period. Nothing happens while that
// context is not iterated (the GTK main loop iterates it).

#include <sys/types.h>

#include <chrono>
#include <optional>

namespace toolkit {

// Takes over `pid`, a child of this process that nobody has collected and nobody else will wait for.
// With `endAfter`, a child still alive that long from now gets SIGTERM, and SIGKILL one second later if
// it still lives. A child that has been collected is never signalled, even if its pid is reused.
// Must be called on the thread that runs the default main context.
void AdoptChild(pid_t pid, std::optional<std::chrono::milliseconds> endAfter = std::nullopt);

// Runs the default main context until every adopted child has been collected, or `limit` has passed;
// true when none is left. A program calls it on its way out, after its main loop has ended: the timers
// that end a player which ignored "quit" only run while the context is iterated, and a child left
// behind would outlive the program.
bool FinishAdoptedChildren(std::chrono::milliseconds limit);

}  // namespace toolkit
