// Waiting on a condition while the GLib main loop runs; needs GLib only, no GTK and no X display.
#pragma once

#include <chrono>
#include <functional>

namespace testsupport {

using namespace std::chrono_literals;

// Runs the GLib main loop until `condition` holds or `timeout` has passed; returns the condition.
// Tests wait with this and a generous timeout, never with a fixed sleep.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 20s);

// Processes the events that are pending now, without waiting for more.
void PumpEvents();

}  // namespace testsupport
