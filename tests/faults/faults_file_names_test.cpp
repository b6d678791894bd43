// File names that are not plain words, played by the real MPlayer from the main window: each reaches
// MPlayer as one argument naming the right file, which plays, and the window shows the name as it is.
// A name holding a line feed is a legal file name that MPlayer plays like any other; only MPlayer's
// identification line for it arrives cut in two at that line feed.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/faults/faults_support.h"
#include "tests/player/gtk2/player_view_fixture.h"

namespace faults {
namespace {

using surfacetest::ChildProcesses;
using surfacetest::ProcessArguments;
using testsupport::TempDir;
using testsupport::WaitUntil;

struct NameCase {
  const char* Test;
  std::string Name;  // the file's name in the media folder
  bool Relative;     // opened by its relative name, from the media folder
};

std::string PrintName(const testing::TestParamInfo<NameCase>& info) { return info.param.Test; }
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.Test; }

// Whether `lines` holds `expected` cut at its line feeds into consecutive lines.
bool HoldsInOrder(const std::vector<std::string>& lines, const std::string& expected) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t end; (end = expected.find('\n', start)) != std::string::npos; start = end + 1) {
    parts.push_back(expected.substr(start, end - start));
  }
  parts.push_back(expected.substr(start));
  return std::search(lines.begin(), lines.end(), parts.begin(), parts.end()) != lines.end();
}

class OddFileName : public WindowTest, public testing::WithParamInterface<NameCase> {};

TEST_P(OddFileName, TheRightFilePlays) {
  const NameCase& c = GetParam();
  TempDir media;
  std::filesystem::copy_file(VideoClip(), media.File(c.Name));
  ASSERT_EQ(chdir(media.Path().c_str()), 0);  // the fixture returns to the start folder
  const std::string file = c.Relative ? c.Name : media.File(c.Name);
  // MPlayer would take a name beginning with "-" for an option; the control puts "./" in front.
  const std::string argument = file.starts_with('-') ? "./" + file : file;

  const pid_t pid = Open(file);
  ASSERT_NE(pid, 0);
  const std::vector<std::string> argv = ProcessArguments(pid);
  ASSERT_FALSE(argv.empty());
  EXPECT_EQ(argv.back(), argument);

  ASSERT_TRUE(WaitUntil([&] { return Plays > 0 || Stops > 0; }));
  EXPECT_EQ(Plays, 1) << "MPlayer did not play it";
  EXPECT_NEAR(Control->Duration(), 3.0f, 0.15f);
  EXPECT_EQ(Form->Caption(), file);
  EXPECT_TRUE(HoldsInOrder(Feedback, "ID_FILENAME=" + argument)) << "MPlayer opened another file";
  StopAndCollect(pid);
  EXPECT_EQ(Form->Caption(), app::kProductCaption);
  EXPECT_TRUE(ChildProcesses().empty());
  EXPECT_TRUE(Errors().empty()) << Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Faults, OddFileName,
                         testing::Values(NameCase{"Blanks", " clip  with blanks .avi", false},
                                         NameCase{"BothQuotes", "clip \"double\" and 'single'.avi", false},
                                         NameCase{"Utf8", "clip été 日本 ü.avi", false},
                                         NameCase{"LeadingDash", "-clip.avi", true},
                                         NameCase{"LeadingDashAbsolute", "-clip.avi", false},
                                         NameCase{"LineFeed", "clip\nsecond line.avi", false}),
                         PrintName);

}  // namespace
}  // namespace faults
