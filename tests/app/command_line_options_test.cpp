// The program's command line: what each list of words asks for, the usage text and the version.
#include "app/logic/command_line_options.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/logic/application_id.h"

namespace {

using app::CommandLineRequest;
using Kind = CommandLineRequest::Kind;

// One row of the table below. `what` labels failures through SCOPED_TRACE, `words` are the
// arguments after the program name, and `files` are the absolute names expected. Rows that expect
// Run, Help or Version leave `message` at its empty default, so they also check that no message is
// set.
struct Case {
  std::string what;
  std::vector<std::string> words;
  Kind kind;
  std::vector<std::string> files;
  std::string message = "";
};

// Every row is parsed against the same working directory. A relative name becomes that directory
// plus the name, with "." and ".." folded, so "../y.avi" lands in the directory's parent. The rows
// show that Help and an unknown option win over file names wherever they stand, and that an
// unknown option met before "--help" gives an Error. After "--", each word is a file name, even a
// second "--" or "--help".
TEST(CommandLineTest, EachListOfWordsAsksForOneThing) {
  const std::string cwd = "/home/ana/films";
  const std::vector<Case> cases = {
      {"no words", {}, Kind::Run, {}},
      {"a relative name", {"clip.avi"}, Kind::Run, {"/home/ana/films/clip.avi"}},
      {"names in their order",
       {"b.avi", "/m/a.avi", "sub/c.mkv"},
       Kind::Run,
       {"/home/ana/films/b.avi", "/m/a.avi", "/home/ana/films/sub/c.mkv"}},
      {"dots folded as the file chooser gives names",
       {"./x.avi", "../y.avi", "/m//z.avi"},
       Kind::Run,
       {"/home/ana/films/x.avi", "/home/ana/y.avi", "/m/z.avi"}},
      {"a name with blanks and non-ASCII letters", {"Été à Paris.avi"}, Kind::Run, {"/home/ana/films/Été à Paris.avi"}},
      {"--help", {"--help"}, Kind::Help, {}},
      {"-h after files", {"a.avi", "-h"}, Kind::Help, {}},
      {"--version", {"--version"}, Kind::Version, {}},
      {"an unknown long option",
       {"--fullscreen", "a.avi"},
       Kind::Error,
       {},
       "vidmora: unknown option \"--fullscreen\" (vidmora --help lists the options)"},
      {"an unknown short option",
       {"a.avi", "-x"},
       Kind::Error,
       {},
       "vidmora: unknown option \"-x\" (vidmora --help lists the options)"},
      {"an unknown option before --help",
       {"-z", "--help"},
       Kind::Error,
       {},
       "vidmora: unknown option \"-z\" (vidmora --help lists the options)"},
      {"-- makes a file of what follows",
       {"--", "-x", "--help"},
       Kind::Run,
       {"/home/ana/films/-x", "/home/ana/films/--help"}},
      {"a second -- is a file", {"--", "--"}, Kind::Run, {"/home/ana/films/--"}},
      {"a lone dash is a file, never MPlayer's standard input", {"-"}, Kind::Run, {"/home/ana/films/-"}},
      {"an empty word",
       {"a.avi", ""},
       Kind::Error,
       {},
       "vidmora: an empty file name (vidmora --help lists the options)"},
  };
  // SCOPED_TRACE attaches the row's label to any failing EXPECT below. Without it, every row would
  // report the same source line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandLineRequest request = app::ParseCommandLine(c.words, cwd);
    EXPECT_EQ(request.What, c.kind);
    EXPECT_EQ(request.Files, c.files);
    EXPECT_EQ(request.Message, c.message);
    // No row here uses "--enqueue" or "--new-window", so both flags must stay false; the next test
    // covers them.
    EXPECT_FALSE(request.Enqueue || request.NewWindow);
  }
}

// The two flags may come before or after the files and may be combined. Once "--" has been seen,
// "--enqueue" is read as a file name instead.
TEST(CommandLineTest, TheWindowToPlayInAndTheWordsThatHandFilesOver) {
  const std::string cwd = "/home/ana/films";
  struct WindowCase {
    std::vector<std::string> words;
    bool enqueue, newWindow;
    std::vector<std::string> files;
  };
  for (const WindowCase& c : {
           WindowCase{{"--enqueue", "a.avi"}, true, false, {"/home/ana/films/a.avi"}},
           WindowCase{{"a.avi", "--new-window"}, false, true, {"/home/ana/films/a.avi"}},
           WindowCase{{"--new-window", "--enqueue"}, true, true, {}},
           WindowCase{{"--", "--enqueue"}, false, false, {"/home/ana/films/--enqueue"}},
       }) {
    const CommandLineRequest request = app::ParseCommandLine(c.words, cwd);
    EXPECT_EQ(request.What, Kind::Run);
    EXPECT_EQ(request.Enqueue, c.enqueue);
    EXPECT_EQ(request.NewWindow, c.newWindow);
    EXPECT_EQ(request.Files, c.files);
  }
  // A help request still wins over "--enqueue", so the flag does not turn the words into a Run.
  EXPECT_EQ(app::ParseCommandLine({"--enqueue", "--help"}, cwd).What, Kind::Help);

  // Handed over and read back by the window already open, even names that look like options.
  const std::vector<std::string> files = {"/m/-x.avi", "/m/--help", "/m/a b.avi"};
  // Round trip: HandOverArguments builds the words an already open window receives. Parsing them
  // from another working directory must give back the same absolute names and the same enqueue
  // flag, even for names that start with "-" or hold a blank. NewWindow is false for both values.
  for (const bool enqueue : {false, true}) {
    const CommandLineRequest back = app::ParseCommandLine(app::HandOverArguments(files, enqueue), "/elsewhere");
    EXPECT_EQ(back.What, Kind::Run);
    EXPECT_EQ(back.Files, files);
    EXPECT_EQ(back.Enqueue, enqueue);
    EXPECT_FALSE(back.NewWindow);
  }
}

// The id is built from the display name. The screen number after the last "." is dropped, and ":",
// "/", "-" and the "." inside a host path become underscores, as the rows show.
TEST(CommandLineTest, OneApplicationIdPerDisplay) {
  EXPECT_EQ(app::ApplicationId(":0"), "org.quillmarsh.Vidmora.Display_0");
  EXPECT_EQ(app::ApplicationId(":0.1"), "org.quillmarsh.Vidmora.Display_0");
  EXPECT_EQ(app::ApplicationId(":99"), "org.quillmarsh.Vidmora.Display_99");
  EXPECT_EQ(app::ApplicationId("localhost:10.0"), "org.quillmarsh.Vidmora.Display_localhost_10");
  EXPECT_EQ(app::ApplicationId("/tmp/launch-x/org.x:0"), "org.quillmarsh.Vidmora.Display__tmp_launch_x_org_x_0");
  // Each result must pass GLib's own check of application ids, including those built from an empty
  // display name and from a non-ASCII one.
  for (const char* display : {":0", "localhost:10.0", "/tmp/launch-x/org.x:0", "", "é:1"})
    EXPECT_TRUE(g_application_id_is_valid(app::ApplicationId(display).c_str())) << display;
}

// rfind(…, 0) == 0 is a starts-with test for the synopsis line. The padded words such as "  [ "
// check that those short keys appear as entries of their own, not only inside other words.
TEST(CommandLineTest, UsageNamesTheOptionsAndEveryKey) {
  const std::string usage = app::UsageText();
  EXPECT_EQ(usage.rfind("Usage: vidmora [OPTION...] [FILE...]\n", 0), 0u);
  for (const char* word : {"--help",     "--version",   "--enqueue",    "--new-window",
                           "--",         "Space",       "Left",         "Right",
                           "Shift+Left", "Shift+Right", "Down",         "Up",
                           "Home",       "Ctrl+O",      "F, F11",       "double-click",
                           "Escape",     "9, /",        "0, *",         "M",
                           "N",          "P",           "Ctrl+Q",       "wheel",
                           "  [ ",       "  ] ",        "  Backspace ", "  L ",
                           "  S ",       "  Ctrl+I ",   "  Ctrl+L "})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  // The version text must begin with the program's name and a space, and end with a newline.
  EXPECT_EQ(app::VersionText().rfind("vidmora ", 0), 0u);
  EXPECT_EQ(app::VersionText().back(), '\n');
}

}  // namespace
