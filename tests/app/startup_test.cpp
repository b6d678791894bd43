// The program itself: started as a user starts it, on a fresh home, it shows its one window where it
// puts it, and closing that window ends it normally.
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/app/e2e_session.h"

namespace {

TEST(StartUp, ProgramShowsItsWindowAndEndsWhenTheWindowIsClosed) {
  // The program keeps what it saves in the session's fresh home, whatever folders this process's
  // environment names: it starts as on a new account.
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
    unsetenv(variable);
  e2e::Session session(VIDMORA_PROGRAM);
  ASSERT_TRUE(session.FindWindow()) << "the program showed no window titled \"" << e2e::kProduct << "\"";

  // No window manager runs here, so the window sits exactly where the program put it.
  const e2e::Rect& window = session.Window().Client;
  EXPECT_EQ(window.X, 360);
  EXPECT_EQ(window.Y, 119);
  EXPECT_EQ(window.W, 600);
  EXPECT_EQ(window.H, 300);

  // Closed as a window manager closes it: the program ends by itself with 0.
  EXPECT_TRUE(session.CloseAndWaitForExit());
}

}  // namespace
