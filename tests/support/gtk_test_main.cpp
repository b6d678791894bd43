// Test entry point for programs that need GTK: connects to the X display (tests run under a private
// Xvfb) before any test runs.
#include <cstdio>

#include <gtest/gtest.h>
#include <gtk/gtk.h>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!testing::GTEST_FLAG(list_tests)) {
    if (!gtk_init_check(&argc, &argv)) {
      std::fprintf(stderr, "no X display: run the tests under scripts/with-xvfb.sh\n");
      return 1;
    }
  }
  return RUN_ALL_TESTS();
}
