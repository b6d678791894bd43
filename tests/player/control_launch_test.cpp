// Starting the player: the argument list the child receives, the debug and feedback lines, the executable
// lookup and its failure, and what Play does on a running or an ended player.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "player/executable_lookup.h"
#include "tests/player/control_test_support.h"
#include "toolkit/component.h"

namespace controltest {
namespace {

using testsupport::ReadFile;
using testsupport::WaitUntil;

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// The arguments the fake child wrote with --argv-to, once all `count` of them are there.
std::vector<std::string> WaitForArgv(const std::string& path, std::size_t count) {
  std::string text;
  WaitUntil([&] {
    text = ReadFile(path);
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\0')) >= count;
  });
  std::vector<std::string> argv;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1) {
    argv.push_back(text.substr(start, end - start));
  }
  return argv;
}

std::vector<std::string> LinesStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& line : lines) {
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  }
  return found;
}

using ControlLaunch = ControlTest;

TEST_F(ControlLaunch, ChildGetsEachArgumentWholeAndTheLineIsLoggedAndFedBack) {
  ShowInForm();
  RecordEvents();
  const std::string argvFile = Dir.File("argv");
  const std::string media = Dir.File("my \"odd\" 'clip'.avi");
  Control->SetVolume(42);  // no player yet: stored, and given to the next start
  Control->SetFilename(media);
  PlayFake("--argv-to " + argvFile + " --  'one two'\t\"three  four\" five ");

  const std::string xid = std::to_string(SurfaceXid());
  ASSERT_NE(xid, "0");
  const std::vector<std::string> expected = {kFake, "-slave",     "-quiet",      "-identify", "-volume",   "42",
                                             "-vf", "screenshot", "-wid",        xid,         "--argv-to", argvFile,
                                             "--",  "one two",    "three  four", "five",      media};
  EXPECT_EQ(WaitForArgv(argvFile, expected.size()), expected);

  const std::string rendered = "-slave -quiet -identify -volume 42 -vf screenshot -wid " + xid + " --argv-to " +
                               argvFile + " -- \"one two\" \"three  four\" five \"" + Dir.Path() +
                               "/my \"\"odd\"\" 'clip'.avi\"";
  EXPECT_EQ(LinesStartingWith(DebugLines(), "TCustomMPlayerControl."),
            (std::vector<std::string>{"TCustomMPlayerControl.Play ", "TCustomMPlayerControl.Play " + rendered}));
  ASSERT_FALSE(FeedbackLists.empty());
  EXPECT_EQ(FeedbackLists.front(), (std::vector<std::string>{kFake + " " + rendered, ""}));
  EXPECT_EQ(Events.front(), "feedback");
  EXPECT_TRUE(Control->PollTimer()->Enabled());
}

TEST_F(ControlLaunch, BareNameFoundOnPathBecomesTheFullPath) {
  ShowInForm();
  RecordEvents();
  const std::string directory = kFake.substr(0, kFake.rfind('/'));
  const ScopedEnv path("PATH", "/nonexistent/vidmora-bin::" + directory);
  Control->SetImagePath(Dir.Path());  // the working directory, where no "fake_child" lies
  const std::string argvFile = Dir.File("argv");
  Control->SetPlayerPath("fake_child");
  Control->SetStartArguments("--argv-to " + argvFile);
  Control->Play();
  ASSERT_NE(Control->PlayerProcess(), nullptr);

  EXPECT_EQ(Control->PlayerPath(), kFake);
  const std::vector<std::string> argv = WaitForArgv(argvFile, 13);
  ASSERT_FALSE(argv.empty());
  EXPECT_EQ(argv.front(), kFake);
  EXPECT_EQ(argv.back(), "") << "an empty Filename is an empty last argument";
  ASSERT_FALSE(FeedbackLists.empty());
  EXPECT_EQ(FeedbackLists.front().at(0).rfind(kFake + " -slave ", 0), 0u) << FeedbackLists.front().at(0);
}

// The screenshot folder (ImagePath) becomes the working directory, and anyone may put a file named
// "mplayer" in it: relative names and relative PATH entries count from the folder the process was in
// before, and the file found there is what starts.
TEST_F(ControlLaunch, RelativeNamesCountFromTheFolderBeforeTheScreenshotFolder) {
  ShowInForm();
  testsupport::TempDir start, pictures;
  const std::string planted = pictures.File("mplayer");
  {
    std::ofstream script(planted);
    script << "#!/bin/sh\ntouch " << pictures.File("planted-ran") << "\n";
  }
  ASSERT_EQ(chmod(planted.c_str(), 0755), 0);
  ASSERT_EQ(chdir(start.Path().c_str()), 0);  // the fixture returns to its own folder
  Control->SetImagePath(pictures.Path());
  const ScopedEnv path("PATH", ".");

  // Nothing in the start folder: not found, and the planted file is not run.
  EXPECT_THROW(Control->Play(), toolkit::Exception);
  EXPECT_EQ(Control->PlayerProcess(), nullptr);

  ASSERT_EQ(symlink(kFake.c_str(), start.File("mplayer").c_str()), 0);
  const std::string argvFile = Dir.File("argv");
  Control->SetStartArguments("--argv-to " + argvFile);
  for (const std::string& name : {std::string("mplayer"), std::string("./mplayer")}) {
    SCOPED_TRACE(name);
    std::remove(argvFile.c_str());
    Control->SetPlayerPath(name);
    Control->Play();
    ASSERT_NE(Control->PlayerProcess(), nullptr);
    const std::vector<std::string> argv = WaitForArgv(argvFile, 13);
    ASSERT_FALSE(argv.empty());
    EXPECT_EQ(player::NormalisePath("/", argv.front()), start.File("mplayer"));
    // A name the start folder holds stays as it was given.
    EXPECT_EQ(Control->PlayerPath(), name);
    Control->Stop();
  }
  EXPECT_FALSE(std::filesystem::exists(pictures.File("planted-ran")));
}

TEST_F(ControlLaunch, MissingExecutableThrowsAndStartsNothing) {
  struct TCase {
    std::string playerPath;
    std::string message;
    std::string pathAfter;
  };
  // PATH is an empty directory and no "mplayer" folder lies beside the test program.
  const TCase cases[] = {
      {"/nonexistent/vidmora/nothing", "/nonexistent/vidmora/nothing not found", "/nonexistent/vidmora/nothing"},
      {"", "mplayer not found", "mplayer"},
  };
  ShowInForm();
  RecordEvents();
  const ScopedEnv path("PATH", Dir.Path());
  for (const TCase& c : cases) {
    SCOPED_TRACE("PlayerPath \"" + c.playerPath + "\"");
    const std::size_t debugBefore = DebugLines().size();
    Control->SetPlayerPath(c.playerPath);
    try {
      Control->Play();
      ADD_FAILURE() << "Play did not throw";
    } catch (const toolkit::Exception& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
    EXPECT_EQ(Control->PlayerPath(), c.pathAfter);
    EXPECT_EQ(Control->PlayerProcess(), nullptr);
    EXPECT_FALSE(Control->PollTimer()->Enabled());
    const std::vector<std::string> debug = DebugLines();
    EXPECT_EQ(std::vector<std::string>(debug.begin() + static_cast<std::ptrdiff_t>(debugBefore), debug.end()),
              std::vector<std::string>{"TCustomMPlayerControl.Play "});
  }
  EXPECT_TRUE(Events.empty());
}

TEST_F(ControlLaunch, PlayWithoutNativeWindowDoesNothing) {
  RecordEvents();
  Control->SetPlayerPath("/nonexistent/vidmora/nothing");  // would throw if Play got as far as the lookup
  EXPECT_NO_THROW(Control->Play());
  EXPECT_EQ(Control->PlayerProcess(), nullptr);
  EXPECT_FALSE(Control->PollTimer()->Enabled());
  EXPECT_TRUE(DebugLines().empty());
  EXPECT_TRUE(Events.empty());
}

TEST_F(ControlLaunch, PlayOnARunningPlayerOnlyResumesOrResetsTheSpeed) {
  ShowInForm();
  RecordEvents();
  PlayFake(RecordOption());
  Control->PollTimer()->SetEnabled(false);  // no poll queries among the recorded lines
  const pid_t pid = Control->PlayerProcess()->ProcessId();

  Control->Play();  // running, not paused, speed 1.0: nothing
  Control->SetPaused(true);
  Control->Play();
  EXPECT_FALSE(Control->Paused());
  Control->SetRate(2.0f);
  Control->Play();
  EXPECT_EQ(Control->Rate(), 1.0f);
  Control->SendPlayerCommand("end of test");
  ASSERT_TRUE(WaitForLastRecorded("pausing_keep_force end of test"));

  EXPECT_EQ(Recorded(), (std::vector<std::string>{"pause", "pause", "pausing_keep_force set_property speed 2.000",
                                                  "pausing_keep_force set_property speed 1.000",
                                                  "pausing_keep_force end of test"}));
  EXPECT_EQ(Control->PlayerProcess()->ProcessId(), pid);
  EXPECT_EQ(LinesStartingWith(DebugLines(), "TCustomMPlayerControl.Play").size(), 2u) << "one start only";
  EXPECT_EQ(CountEvents("stop"), 0);
}

TEST_F(ControlLaunch, PlayAfterTheChildEndedReplacesItWithoutOnStop) {
  ShowInForm();
  RecordEvents();
  PlayFake("--exit 0");
  // No tick may see the ended child first: it would call Stop.
  Control->PollTimer()->SetEnabled(false);
  const pid_t first = Control->PlayerProcess()->ProcessId();
  ASSERT_TRUE(WaitUntil([&] { return !Control->IsRunning(); }));
  ASSERT_NE(Control->PlayerProcess(), nullptr) << "the ended child's object stays until Stop or Play";

  Control->SetStartArguments(RecordOption());
  Control->Play();
  ASSERT_TRUE(Control->IsRunning());
  EXPECT_NE(Control->PlayerProcess()->ProcessId(), first);
  EXPECT_TRUE(Control->PollTimer()->Enabled());
  EXPECT_EQ(CountEvents("stop"), 0);
  EXPECT_TRUE(LinesStartingWith(DebugLines(), "ExitStatus=").empty());
  EXPECT_EQ(LinesStartingWith(DebugLines(), "TCustomMPlayerControl.Play").size(), 4u);
}

}  // namespace
}  // namespace controltest
