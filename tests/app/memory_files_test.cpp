// The program's stored files without a display: settings and positions read from good, bad and
// hostile key files, the position rule and limit, and the stored file's atomic saving under kills,
// two writers, a read-only folder and a full one.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/logic/resume_positions.h"
#include "app/logic/settings.h"
#include "app/storage/key_file_store.h"
#include "tests/app/key_file_writer_texts.h"
#include "tests/support/gtk_test_support.h"

// Declared here so posix_spawn can hand this process's own environment on to the writer helper.
extern char** environ;

namespace {

using app::ScreenArea;
using app::Settings;
using app::WindowPlace;
using testsupport::ReadFile;
using testsupport::TempDir;

// Two monitors side by side.
const std::vector<ScreenArea> kMonitors{{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}};

// Settings with the values given, the others absent.
Settings S(std::optional<WindowPlace> place = {}, std::optional<int> volume = {}, std::optional<bool> mute = {},
           std::optional<std::string> folder = {}, std::optional<int> filter = {}) {
  // The two trailing Settings fields are always absent here, so every case built with S compares
  // them as nullopt.
  return Settings{place, volume, mute, folder, filter, std::nullopt, std::nullopt};
}

// An ASSERT inside a void helper returns only from this helper, so the calling test goes on after
// a failed open.
void WriteFile(const std::string& path, const std::string& text) {
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

TEST(SettingsFile, GoodValuesAreKeptAndEachBadOneIsDroppedAndNamed) {
  TempDir dir;
  const std::string folder = dir.Path();
  const std::string folder_uri = "file://" + folder;
  struct Case {
    const char* name;
    std::string text;
    Settings expected;
    std::size_t problems;
  };
  const WindowPlace place{100, 50, 800, 600};
  const std::string good_window = "[Window]\nLeft=100\nTop=50\nWidth=800\nHeight=600\n";
  const std::vector<Case> cases = {
      {"empty file", "", {}, 0},
      {"all good", good_window + "[Player]\nVolume=80\nMute=true\n[OpenDialog]\nFolder=" + folder_uri + "\nFilter=2\n",
       S(place, 80, true, folder, 2), 0},
      {"unknown groups and keys are ignored", good_window + "Colour=red\n[Later]\nX=1\n", S(place), 0},
      {"garbage", "\x01\x02 this is no key file \xff\n", {}, 1},
      {"truncated in a group name", "[Window]\nLeft=100\n[Pla", {}, 1},
      {"not UTF-8", "[Player]\nVolume=\xff\xfe\n", {}, 1},
      {"volume not a number", good_window + "[Player]\nVolume=loud\n", S(place), 1},
      {"volume negative", good_window + "[Player]\nVolume=-5\n", S(place), 1},
      {"volume huge", good_window + "[Player]\nVolume=99999999999999999999\n", S(place), 1},
      {"volume above the range", "[Player]\nVolume=201\nMute=false\n", S(std::nullopt, std::nullopt, false), 1},
      {"mute not a boolean", "[Player]\nVolume=0\nMute=perhaps\n", S(std::nullopt, 0), 1},
      {"width a fraction", "[Window]\nLeft=100\nTop=50\nWidth=800.5\nHeight=600\n", {}, 1},
      {"height too small", "[Window]\nLeft=100\nTop=50\nWidth=800\nHeight=-600\n", {}, 1},
      {"width huge", "[Window]\nLeft=100\nTop=50\nWidth=2147483647\nHeight=600\n", {}, 1},
      {"half a place", "[Window]\nLeft=100\nTop=50\n", {}, 2},
      {"off every screen, right", "[Window]\nLeft=3200\nTop=0\nWidth=800\nHeight=600\n", {}, 1},
      {"off every screen, above", "[Window]\nLeft=0\nTop=-600\nWidth=800\nHeight=600\n", {}, 1},
      {"on the second monitor", "[Window]\nLeft=2000\nTop=400\nWidth=800\nHeight=600\n",
       S(WindowPlace{2000, 400, 800, 600}), 0},
      {"only a sliver on screen", "[Window]\nLeft=1250\nTop=1060\nWidth=800\nHeight=600\n", {}, 1},
      {"folder gone", "[OpenDialog]\nFolder=" + folder_uri + "/gone\nFilter=1\n",
       S(std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1), 1},
      {"folder not a URI", "[OpenDialog]\nFolder=" + folder + "\n", {}, 1},
      {"folder a remote URI", "[OpenDialog]\nFolder=http://example.invalid/\n", {}, 1},
      {"filter beyond the entries", "[OpenDialog]\nFilter=3\n", {}, 1},
      {"filter zero", "[OpenDialog]\nFilter=0\n", {}, 1},
  };
  // Every case runs under SCOPED_TRACE, so a failure names the case that failed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // With 2 filter entries, Filter=1 and Filter=2 are accepted, while 0 and 3 are each expected
    // to be one problem.
    const app::SettingsReading reading = app::ReadSettings(c.text, kMonitors, 2);
    EXPECT_EQ(reading.Values, c.expected);
    // Only the count of problems is compared; their joined text is printed when the count is
    // wrong.
    EXPECT_EQ(reading.Problems.size(), c.problems) << app::JoinProblems(reading.Problems);
  }
}

// Settings written by SettingsText and read back must come out equal, with no problems, for an
// empty set, a full set and a partial set.
TEST(SettingsFile, WrittenValuesReadBackTheSameAndAbsentOnesStayAbsent) {
  TempDir dir;
  // A folder name with brackets, an equals sign and a non-ASCII letter checks that the written
  // text escapes what the key file format treats as special.
  const std::string odd_folder = dir.File("é [x] = 1");
  // The folder must really exist, because a folder that is gone is dropped on reading.
  ASSERT_EQ(mkdir(odd_folder.c_str(), 0700), 0);
  for (const Settings& s : {Settings{}, S(WindowPlace{-300, 20, 640, 480}, 0, false, odd_folder, 2),
                            S(std::nullopt, 200, std::nullopt, std::nullopt, 1)}) {
    // A single monitor at negative x keeps the place at Left=-300 on screen, so the place survives
    // the read.
    const app::SettingsReading back = app::ReadSettings(app::SettingsText(s), {{-1280, 0, 1280, 1024}}, 2);
    EXPECT_TRUE(back.Problems.empty()) << app::JoinProblems(back.Problems);
    EXPECT_EQ(back.Values, s);
  }
}

// The cases put the edges at 5 seconds and length minus 10. Position 5.0 and position 90.0 of 100
// are both refused, while 5.001 and 89.9 are accepted. NaN, negative or zero lengths, and negative
// positions are all refused.
TEST(ResumePositions, LeftBetweenFiveSecondsAfterTheStartAndTenBeforeTheEnd) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double position, length;
    bool worth;
  } cases[] = {{5.0, 100.0, false},  {5.001, 100.0, true}, {89.9, 100.0, true},  {90.0, 100.0, false},
               {99.0, 100.0, false}, {20.0, 20.0, false},  {30.0, -1.0, false},  {30.0, 0.0, false},
               {nan, 100.0, false},  {30.0, nan, false},   {-30.0, 100.0, false}};
  for (const Case& c : cases)
    EXPECT_EQ(app::WorthResuming(c.position, c.length), c.worth) << c.position << " of " << c.length;
}

// 205 distinct files are remembered, then /m/100 again. The list is expected to hold
// kMaxRememberedFiles entries, newest first.
TEST(ResumePositions, NewestFirstOneEntryPerFileAndTheOldestGoBeyondTwoHundred) {
  app::ResumePositions positions;
  // The position of entry i is 10 + i, so /m/5 is expected to read back as 15.0.
  for (int i = 0; i < 205; ++i) positions.Remember("/m/" + std::to_string(i), 10.0 + i);
  // Remembering a file again moves its single entry to the front with the new position, rather
  // than adding a second entry.
  positions.Remember("/m/100", 7.5);
  ASSERT_EQ(positions.Entries().size(), app::kMaxRememberedFiles);
  EXPECT_EQ(positions.Entries().front(), (app::LeftPosition{"/m/100", 7.5}));
  EXPECT_EQ(positions.Entries()[1].File, "/m/204");
  // Files /m/0 to /m/4 were the oldest of the 205, so they are the ones pushed past the limit.
  EXPECT_FALSE(positions.Find("/m/4"));  // the five oldest went
  EXPECT_EQ(positions.Find("/m/5"), 15.0);
  // Forget reports true only when an entry was removed, so a second Forget of the same file
  // returns false.
  EXPECT_TRUE(positions.Forget("/m/5"));
  EXPECT_FALSE(positions.Find("/m/5"));
  EXPECT_FALSE(positions.Forget("/m/5"));

  // Written and read back: the same entries in the same order, odd names included.
  positions.Remember("/m/é [1]=\n\xff", 12.25);
  const app::PositionsReading back = app::ReadPositions(app::PositionsText(positions));
  EXPECT_TRUE(back.Problems.empty()) << app::JoinProblems(back.Problems);
  EXPECT_EQ(back.Positions.Entries(), positions.Entries());
}

TEST(ResumePositions, BadEntriesAreDroppedAndGoodOnesKeptInOrder) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<app::LeftPosition> expected;
    bool problem;
  };
  const std::string a = "[1]\nFile=file:///m/a.avi\nPosition=12.5\n";
  const std::string b = "[2]\nFile=file:///m/b.avi\nPosition=30\n";
  const std::vector<app::LeftPosition> ab{{"/m/a.avi", 12.5}, {"/m/b.avi", 30.0}};
  // 203 entries, numbered from 0, are built to overflow the limit on reading.
  std::string too_many;
  for (int i = 0; i < 203; ++i)
    too_many += "[" + std::to_string(i) + "]\nFile=file:///m/" + std::to_string(i) + "\nPosition=10\n";
  const std::vector<Case> cases = {
      {"empty", "", {}, false},
      {"good", a + b, ab, false},
      {"a file that no longer exists is kept",
       "[1]\nFile=file:///nowhere/gone.avi\nPosition=8\n",
       {{"/nowhere/gone.avi", 8.0}},
       false},
      {"garbage", "garbage\x01\n", {}, true},
      {"truncated mid-entry", a + b + "[3]\nFile=file:///m/c", ab, true},
      {"position not a number", a + "[x]\nFile=file:///m/c\nPosition=soon\n" + b, ab, true},
      {"position negative", a + "[x]\nFile=file:///m/c\nPosition=-4\n" + b, ab, true},
      {"position huge", a + "[x]\nFile=file:///m/c\nPosition=1e308\n" + b, ab, true},
      {"position not finite", a + "[x]\nFile=file:///m/c\nPosition=nan\n" + b, ab, true},
      {"file missing", a + "[x]\nPosition=20\n" + b, ab, true},
      {"file a relative name", a + "[x]\nFile=m/c.avi\nPosition=20\n" + b, ab, true},
      {"a file twice: the first one counts", a + b + "[3]\nFile=file:///m/a.avi\nPosition=50\n", ab, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const app::PositionsReading reading = app::ReadPositions(c.text);
    EXPECT_EQ(reading.Positions.Entries(), c.expected);
    // Here only whether any problem was reported is checked, not how many.
    EXPECT_EQ(!reading.Problems.empty(), c.problem) << app::JoinProblems(reading.Problems);
  }
  const app::PositionsReading surplus = app::ReadPositions(too_many);
  EXPECT_EQ(surplus.Positions.Entries().size(), app::kMaxRememberedFiles);
  // On overflow the reading keeps the entries that come first in the file, so /m/0 stays at the
  // front, and the surplus is reported.
  EXPECT_EQ(surplus.Positions.Entries().front().File, "/m/0");
  EXPECT_FALSE(surplus.Problems.empty());
}

TEST(StoredKeyFile, MissingReadsEmptyUnreadableIsSaidAndKeptAsBadBeforeTheNewFile) {
  TempDir dir;
  // The sub folder does not exist yet, which checks both a missing file and the folder being made
  // on the first Save.
  app::StoredKeyFile missing(dir.File("sub/missing.conf"));
  // A missing file is not a problem: it reads as empty text with an empty ReadProblem.
  EXPECT_EQ(missing.Read().Text, "");
  EXPECT_EQ(missing.Read().ReadProblem, "");
  // The folder is made on saving.
  EXPECT_TRUE(missing.Save("[A]\nB=1\n"));
  EXPECT_EQ(ReadFile(dir.File("sub/missing.conf")), "[A]\nB=1\n");

  // A folder where the file should be cannot be read; it is moved aside, content and all.
  const std::string path = dir.File("settings.conf");
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
  WriteFile(path + "/inside", "kept");
  app::StoredKeyFile unreadable(path);
  EXPECT_NE(unreadable.Read().ReadProblem, "");
  // Asks that the unreadable entry be moved to path + ".bad" when the next Save happens.
  unreadable.KeepAsBadBeforeSaving();
  EXPECT_TRUE(unreadable.Save("[New]\n"));
  EXPECT_EQ(ReadFile(path), "[New]\n");
  // The whole folder was renamed aside, so the file inside it is still there under the new name.
  EXPECT_EQ(ReadFile(path + ".bad/inside"), "kept");
  // Kept once: the next save replaces the new file and leaves the kept one alone.
  EXPECT_FALSE(unreadable.KeepsAsBad());
  EXPECT_TRUE(unreadable.Save("[Newer]\n"));
  EXPECT_EQ(ReadFile(path + ".bad/inside"), "kept");
}

// What a stored file's name may lead to besides a file: each is refused at once, without waiting for a
// writer or reading on and on, said as the problem, and kept aside as it was when the next save comes.
TEST(StoredKeyFile, OnlyARegularFileOfASaneSizeIsReadAndAnythingElseIsKeptAsBad) {
  // Each case makes a different kind of entry at the path, then reads it, saves over it, and
  // checks what was kept aside.
  TempDir dir;
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    std::string problem;  // "" for a file that reads
    std::size_t size;     // of the text read, or of the file kept aside
  };
  const std::vector<Case> cases = {
      {"a named pipe nobody writes to", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       "is a named pipe, not a file", 0},
      {"a link to an endless device", [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); },
       "is a device, not a file", 0},
      {"a file of a million entries",
       [](const std::string& p) {
         WriteFile(p, "[1]\nFile=file:///m/a.avi\nPosition=12.5\n");
         // Truncating upward makes a 68 MiB file filled with zeros without writing that much data.
         ASSERT_EQ(truncate(p.c_str(), 68 * 1024 * 1024), 0);
       },
       "larger than 1 MiB", 68 * 1024 * 1024},
      {"a file at the limit",
       [](const std::string& p) {
         WriteFile(p, "");
         // A file exactly kMaxStoredFileBytes long is expected to read without a problem, so the
         // limit is inclusive.
         ASSERT_EQ(truncate(p.c_str(), static_cast<off_t>(app::kMaxStoredFileBytes)), 0);
       },
       "", app::kMaxStoredFileBytes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own file, named after the case.
    const std::string path = dir.File(std::string(c.name) + ".conf");
    c.make(path);
    app::StoredKeyFile file(path);
    const app::StoredText read = file.Read();
    EXPECT_EQ(read.ReadProblem, c.problem);
    // A file that reads well has nothing kept aside, so only its text size is checked.
    if (c.problem.empty()) {
      EXPECT_EQ(read.Text.size(), c.size);
      continue;
    }
    EXPECT_EQ(read.Text, "");
    struct stat before;
    // lstat rather than stat, so the link itself is recorded and not /dev/zero.
    ASSERT_EQ(lstat(path.c_str(), &before), 0);
    file.KeepAsBadBeforeSaving();
    ASSERT_TRUE(file.Save("[New]\n"));
    EXPECT_EQ(ReadFile(path), "[New]\n");
    // Kept as it was: the same entry of the same kind, a link still a link.
    struct stat kept;
    ASSERT_EQ(lstat((path + ".bad").c_str(), &kept), 0);
    // The same inode and mode show the entry was renamed as it was, not copied or followed.
    EXPECT_EQ(kept.st_ino, before.st_ino);
    EXPECT_EQ(kept.st_mode, before.st_mode);
    // Only a regular file has a size worth comparing. The 68 MiB case checks that it was kept
    // whole.
    if (S_ISREG(kept.st_mode)) {
      EXPECT_EQ(static_cast<std::size_t>(kept.st_size), c.size);
    }
  }
}

TEST(StoredKeyFile, TellsWhetherTheFileChangedSinceItWasReadOrSaved) {
  TempDir dir;
  const std::string path = dir.File("positions.conf");
  // Two objects on one path stand in for two instances of the program sharing the file.
  app::StoredKeyFile mine(path);
  app::StoredKeyFile other(path);
  // Missing, and still missing.
  EXPECT_EQ(mine.Read().Text, "");
  EXPECT_FALSE(mine.ChangedOnDisk());
  // Another instance saves: changed, until read again.
  ASSERT_TRUE(other.Save("[A]\n"));
  EXPECT_TRUE(mine.ChangedOnDisk());
  EXPECT_EQ(mine.Read().Text, "[A]\n");
  EXPECT_FALSE(mine.ChangedOnDisk());
  // Its own save is what it knows; the same text saved again by another is another file.
  ASSERT_TRUE(mine.Save("[B]\n"));
  EXPECT_FALSE(mine.ChangedOnDisk());
  // Saving the same text again still counts as a change, so the check does not rest on comparing
  // text alone.
  ASSERT_TRUE(other.Save("[B]\n"));
  EXPECT_TRUE(mine.ChangedOnDisk());
  EXPECT_EQ(mine.Read().Text, "[B]\n");
  // Replaced by a named pipe, or removed.
  ASSERT_EQ(unlink(path.c_str()), 0);
  EXPECT_TRUE(mine.ChangedOnDisk());
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  EXPECT_NE(mine.Read().ReadProblem, "");
  // Even a failed read of the named pipe records what is now at the path, so no change is reported
  // after it.
  EXPECT_FALSE(mine.ChangedOnDisk());
}

// The writer helper as a child process with its standard output and error in pipes.
class Writer {
 public:
  // The helper's path is put first as argv[0]. argv points into args, which lives until
  // posix_spawn has returned.
  explicit Writer(std::vector<std::string> args) {
    args.insert(args.begin(), KEY_FILE_WRITER);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2], err[2];
    // O_CLOEXEC keeps the parent's pipe ends out of the child, while the dup2 file actions still
    // give the child its own stdout and stderr. If this fails, pid_ and both read ends stay -1.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    // posix_spawn returns an error number instead of setting errno. On failure pid_ is reset to -1
    // so the destructor will not signal or wait.
    if (posix_spawn(&pid_, KEY_FILE_WRITER, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its write ends. Otherwise reads would never see end of file when the
    // child exits, and Errors would block forever.
    close(out[1]);
    close(err[1]);
    out_ = out[0];
    err_ = err[0];
  }
  // A child not yet waited for is killed and reaped, so no writer outlives the test or keeps
  // touching its folder.
  ~Writer() {
    if (pid_ > 0 && !collected_) {
      kill(pid_, SIGKILL);
      Wait();
    }
    if (out_ >= 0) close(out_);
    if (err_ >= 0) close(err_);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Waits (with a generous limit) until the helper has reported `count` saves in all.
  bool SavedAtLeast(int count) {
    while (saves_ < count) {
      pollfd p{out_, POLLIN, 0};
      if (poll(&p, 1, 20000) <= 0) return false;
      char buffer[256];
      const ssize_t n = read(out_, buffer, sizeof buffer);
      if (n <= 0) return false;
      for (ssize_t i = 0; i < n; ++i) saves_ += buffer[i] == '\n';
    }
    return true;
  }
  // Blocks until the child ends and returns the raw wait status, for the WIFEXITED and WIFSIGNALED
  // checks.
  int Wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    collected_ = true;
    return status;
  }
  // Reads stderr until end of file, so it should be called after Wait, once the child has closed
  // its stderr.
  std::string Errors() {
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = read(err_, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  int err_ = -1;
  // Saves counted so far across all calls to SavedAtLeast.
  int saves_ = 0;
  // Set by Wait, so the destructor neither kills nor waits a second time.
  bool collected_ = false;
};

// True only if the file holds exactly one of the helper's two texts. A torn, empty or mixed file
// fails.
bool IsOneWholeText(const std::string& text) {
  return text == keyfilewriter::Text(0) || text == keyfilewriter::Text(1);
}

TEST(StoredKeyFile, AKillDuringSavesLeavesTheOldOrTheNewFileNeverATornOne) {
  TempDir dir;
  const std::string path = dir.File("positions.conf");
  // round % 7 + 1 gives 1 to 7 saves before the kill; for example round 6 waits for 7 and round 7
  // for 1.
  for (int round = 1; round <= 40; ++round) {
    SCOPED_TRACE(round);
    Writer writer({path, "0"});
    // Killed after a varying number of saves, while it goes on saving.
    ASSERT_TRUE(writer.SavedAtLeast(round % 7 + 1));
    kill(writer.Pid(), SIGKILL);
    const int status = writer.Wait();
    // Checks that the child died from the signal while saving, rather than having finished on its
    // own.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(IsOneWholeText(ReadFile(path)));
  }
}

TEST(StoredKeyFile, TwoWritersSavingTogetherLeaveOneWholeFile) {
  TempDir dir;
  const std::string path = dir.File("settings.conf");
  for (int round = 0; round < 5; ++round) {
    // Both helpers run on the same path at once, and each must still exit with status 0.
    Writer first({path, "25"});
    Writer second({path, "24"});
    EXPECT_EQ(first.Wait(), 0);
    EXPECT_EQ(second.Wait(), 0);
    EXPECT_TRUE(IsOneWholeText(ReadFile(path)));
  }
}

TEST(StoredKeyFile, AReadOnlyOrFullFolderIsSaidOnceAndTheProgramGoesOn) {
  TempDir dir;
  const std::string folder = dir.File("ro");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  WriteFile(folder + "/settings.conf", "[Old]\n");
  // With the folder read-only, the old file can neither be replaced nor have a new file made
  // beside it.
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  // As root the folder's rights stop nobody: the helper runs as nobody then.
  Writer read_only({folder + "/settings.conf", "3", "--nobody"});
  EXPECT_EQ(read_only.Wait(), 0);
  const std::string said = read_only.Errors();
  EXPECT_NE(said.find("cannot save " + folder + "/settings.conf"), std::string::npos) << said;
  // find equals rfind only when "cannot save" appears exactly once, since the line above already
  // checked that it appears.
  EXPECT_EQ(said.find("cannot save"), said.rfind("cannot save")) << said;
  EXPECT_EQ(ReadFile(folder + "/settings.conf"), "[Old]\n");
  // Gives the folder its write right back, so its contents can be removed afterwards.
  chmod(folder.c_str(), 0755);

  // A full disk: writes longer than a few bytes fail; the old file stays whole.
  const std::string full = dir.File("full.conf");
  WriteFile(full, "[Old]\n");
  Writer full_disk({full, "3", "--max-file-size", "100"});
  EXPECT_EQ(full_disk.Wait(), 0);
  const std::string full_said = full_disk.Errors();
  EXPECT_NE(full_said.find("cannot save " + full), std::string::npos) << full_said;
  EXPECT_EQ(full_said.find("cannot save"), full_said.rfind("cannot save")) << full_said;
  EXPECT_EQ(ReadFile(full), "[Old]\n");
}

// ulimit -f 0: the writer is not killed by SIGXFSZ; the save fails, is said once, and leaves the old file
// and nothing else.
TEST(StoredKeyFile, AFileSizeLimitOfZeroFailsTheSaveWhichIsSaidOnceAndLeavesOnlyTheOldFile) {
  TempDir dir;
  const std::string folder = dir.File("limited");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const std::string path = folder + "/settings.conf";
  WriteFile(path, "[Old]\n");
  Writer limited({path, "3", "--max-file-size", "0"});
  const int status = limited.Wait();
  // A normal exit with status 0 shows SIGXFSZ did not end the helper.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
  const std::string said = limited.Errors();
  EXPECT_NE(said.find("cannot save " + path), std::string::npos) << said;
  EXPECT_EQ(said.find("cannot save"), said.rfind("cannot save")) << said;
  EXPECT_EQ(ReadFile(path), "[Old]\n");
  std::vector<std::string> names;
  // Lists the folder to show that the failed save left no stray file beside the old one.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"settings.conf"});
}

}  // namespace
