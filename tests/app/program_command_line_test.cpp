// The program's command line as a shell runs it, with no X display at all: what asks for no window
// (help, version, a wrong option) must not need one, and what does needs it and says so.
#include <glib.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct ProgramRun {
  int Status = -1;
  std::string Out, Err;
};

ProgramRun RunProgram(std::vector<std::string> words) {
  words.insert(words.begin(), VIDMORA_PROGRAM);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  gchar** env = g_environ_unsetenv(g_get_environ(), "DISPLAY");
  gchar* out = nullptr;
  gchar* err = nullptr;
  int wait_status = 0;
  ProgramRun run;
  if (g_spawn_sync(nullptr, argv.data(), env, G_SPAWN_DEFAULT, nullptr, nullptr, &out, &err, &wait_status, nullptr)) {
    run.Status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    run.Out = out;
    run.Err = err;
  }
  g_free(out);
  g_free(err);
  g_strfreev(env);
  return run;
}

TEST(ProgramCommandLineTest, WhatNeedsNoWindowEndsWithoutADisplay) {
  struct Case {
    std::vector<std::string> words;
    int status;
    std::string outStart, err;
  };
  const std::string wrong = "vidmora: unknown option \"--bogus\" (vidmora --help lists the options)\n";
  const std::vector<Case> cases = {
      {{"--help"}, 0, "Usage: vidmora [OPTION...] [FILE...]\n", ""},
      {{"-h", "clip.avi"}, 0, "Usage: vidmora", ""},
      // GTK's own options are taken first, without opening the display they name.
      {{"--display=:99", "--sync", "--help"}, 0, "Usage: vidmora", ""},
      {{"--version"}, 0, "vidmora ", ""},
      {{"--bogus"}, 2, "", wrong},
      {{"clip.avi", "--bogus", "--help"}, 2, "", wrong},
      {{"--", "--bogus"}, 1, "", "cannot open the X display\n"},
      {{}, 1, "", "cannot open the X display\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.empty() ? "no words" : c.words.front());
    const ProgramRun run = RunProgram(c.words);
    EXPECT_EQ(run.Status, c.status);
    EXPECT_EQ(run.Out.rfind(c.outStart, 0), 0u) << run.Out;
    if (c.outStart.empty()) {
      EXPECT_EQ(run.Out, "");
    }
    EXPECT_EQ(run.Err, c.err);
  }
}

}  // namespace
