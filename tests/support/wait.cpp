#include "tests/support/wait.h"

#include <glib.h>

namespace testsupport {

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    // Wake at least every 10 ms so that conditions on other processes are seen promptly.
    const guint wake = g_timeout_add(
        10, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr);
    g_main_context_iteration(nullptr, TRUE);
    // The wake-up source may have fired (and gone) or may still wait; remove it only in the second case.
    if (GSource* source = g_main_context_find_source_by_id(nullptr, wake)) g_source_destroy(source);
  }
  return true;
}

void PumpEvents() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

}  // namespace testsupport
