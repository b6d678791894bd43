// How the program itself ends when something outside ends it: Ctrl+C (SIGINT) closes the window as its
// close button does, ends the player with what the player started and then the program by that
// signal; under a file-size limit of 0 (ulimit -f 0) closing fails to save, says so once, and ends
// normally with the old settings file and nothing beside it.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/logic/settings.h"
#include "tests/app/e2e_session.h"
#include "tests/support/process_probe.h"
#include "tests/support/text.h"

namespace {

using testsupport::ReadFile;
using testsupport::ShellQuote;
using testsupport::TempDir;
using testsupport::WaitUntil;

// Sets environment variables while it lives; the programs started meanwhile inherit them.
class ScopedEnvironment {
 public:
  void Set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    setenv(name, value.c_str(), 1);
  }
  ScopedEnvironment() = default;
  ~ScopedEnvironment() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first, it->second->c_str(), 1);
      } else {
        unsetenv(it->first);
      }
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// A folder for one run of the program: home, working folder and the XDG folders inside it.
class ProgramFolders {
 public:
  ProgramFolders() {
    for (const char* name : {"home", "work", "config", "state", "data"}) mkdir(dir_.File(name).c_str(), 0755);
    env_.Set("XDG_CONFIG_HOME", dir_.File("config"));
    env_.Set("XDG_STATE_HOME", dir_.File("state"));
    env_.Set("XDG_DATA_HOME", dir_.File("data"));
  }
  std::string File(const std::string& name) const { return dir_.File(name); }
  std::string Settings() const { return dir_.File("config/vidmora/settings.conf"); }
  ScopedEnvironment& Environment() { return env_; }

 private:
  TempDir dir_;
  ScopedEnvironment env_;
};

// Whether the process has ended (a zombie has; whoever adopted it collects it).
bool Ended(pid_t pid) { return testsupport::ProcessGone(pid) || testsupport::ProcessState(pid) == 'Z'; }

pid_t PidIn(const std::string& file) {
  const std::string text = ReadFile(file);
  return text.ends_with("\n") ? static_cast<pid_t>(std::stol(text)) : 0;
}

TEST(ProgramEnds, CtrlCClosesTheWindowAndEndsThePlayerWithWhatItStartedThenTheProgram) {
  ProgramFolders folders;
  // MPlayer on PATH: a script that leaves a helper running and becomes the fake player.
  mkdir(folders.File("bin").c_str(), 0755);
  const std::string player = folders.File("bin/mplayer");
  std::ofstream(player) << "#!/bin/sh\necho $$ > " << ShellQuote(folders.File("player")) << "\nsleep 600 &\necho $! > "
                        << ShellQuote(folders.File("helper")) << "\nexec " << ShellQuote(FAKE_CHILD)
                        << " --print ID_LENGTH=125.50 --print 'Starting playback...' --quit-on-line quit -- \"$@\"\n";
  ASSERT_EQ(chmod(player.c_str(), 0755), 0);
  folders.Environment().Set("PATH", folders.File("bin") + ":" + std::getenv("PATH"));
  std::ofstream(folders.File("work/clip.avi")) << "";

  e2e::StartedProgram program(VIDMORA_PROGRAM, folders.File("work"), folders.File("home"), folders.File("out"),
                              folders.File("err"), {"clip.avi"});
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(WaitUntil([&] { return e2e::FindTopLevel(program.Pid(), folders.File("work/clip.avi")) != 0; }))
      << ReadFile(folders.File("err"));
  ASSERT_TRUE(WaitUntil([&] { return PidIn(folders.File("helper")) != 0; }));
  const pid_t fake = PidIn(folders.File("player"));
  const pid_t helper = PidIn(folders.File("helper"));

  ASSERT_EQ(kill(program.Pid(), SIGINT), 0);
  ASSERT_TRUE(WaitUntil([&] { return program.Ended(); }, std::chrono::seconds(30)));
  EXPECT_TRUE(WIFSIGNALED(program.WaitStatus()) && WTERMSIG(program.WaitStatus()) == SIGINT)
      << "wait status " << program.WaitStatus();
  EXPECT_TRUE(WaitUntil([&] { return Ended(fake) && Ended(helper); })) << "the player or its helper lives on";
  if (!Ended(helper)) kill(helper, SIGKILL);
  // Closed as by its close button: the window's place was saved.
  const app::SettingsReading stored = app::ReadSettings(ReadFile(folders.Settings()), {{0, 0, 1280, 1024}}, 2);
  EXPECT_TRUE(stored.Problems.empty()) << app::JoinProblems(stored.Problems);
  EXPECT_TRUE(stored.Values.Place.has_value()) << ReadFile(folders.Settings());
}

TEST(ProgramEnds, UnderAFileSizeLimitOfZeroClosingSaysOnceItCannotSaveAndEndsNormally) {
  ProgramFolders folders;
  mkdir(folders.File("config/vidmora").c_str(), 0755);
  const std::string old = "[Player]\nVolume=80\n";
  std::ofstream(folders.Settings()) << old;
  // Standard error through a pipe, which no file-size limit stops; read end first, so that the
  // program's side opens at once.
  const std::string errors = folders.File("err");
  ASSERT_EQ(mkfifo(errors.c_str(), 0600), 0);
  const int reader = open(errors.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  std::string said;
  auto drain = [&] {
    char buffer[4096];
    for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
  };

  // The program inherits the limit this process has while it starts it (ulimit -f 0).
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit zero{0, limit.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &zero), 0);
  std::optional<e2e::StartedProgram> program;
  program.emplace(VIDMORA_PROGRAM, folders.File("work"), folders.File("home"), "/dev/null", errors);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  ASSERT_TRUE(program->Started());

  e2e::XWindow window = 0;
  ASSERT_TRUE(WaitUntil([&] {
    drain();
    return program->Ended() || (window = e2e::FindTopLevel(program->Pid(), e2e::kProduct)) != 0;
  })) << said;
  ASSERT_NE(window, 0u) << "the program ended before its window showed: " << said;
  e2e::RequestClose(window);
  ASSERT_TRUE(WaitUntil([&] {
    drain();
    return program->Ended();
  }));
  drain();
  close(reader);
  EXPECT_TRUE(WIFEXITED(program->WaitStatus()) && WEXITSTATUS(program->WaitStatus()) == 0)
      << "wait status " << program->WaitStatus();
  const std::string cannot = "cannot save " + folders.Settings();
  EXPECT_NE(said.find(cannot), std::string::npos) << said;
  EXPECT_EQ(said.find(cannot), said.rfind(cannot)) << said;
  EXPECT_EQ(ReadFile(folders.Settings()), old);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folders.File("config/vidmora")))
    names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"settings.conf"});
}

}  // namespace
