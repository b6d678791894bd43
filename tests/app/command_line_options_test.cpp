// The program's command line: what each list of words asks for, the usage text and the version.
#include "app/logic/command_line_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::CommandLineRequest;
using Kind = CommandLineRequest::Kind;

struct Case {
  std::string what;
  std::vector<std::string> words;
  Kind kind;
  std::vector<std::string> files;
  std::string message = "";
};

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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CommandLineRequest request = app::ParseCommandLine(c.words, cwd);
    EXPECT_EQ(request.What, c.kind);
    EXPECT_EQ(request.Files, c.files);
    EXPECT_EQ(request.Message, c.message);
  }
}

TEST(CommandLineTest, UsageNamesTheOptionsAndEveryKey) {
  const std::string usage = app::UsageText();
  EXPECT_EQ(usage.rfind("Usage: vidmora [OPTION...] [FILE...]\n", 0), 0u);
  for (const char* word :
       {"--help",       "--version", "--",   "Space",     "Left",     "Right",        "Shift+Left", "Shift+Right",
        "Down",         "Up",        "Home", "Ctrl+O",    "F, F11",   "double-click", "Escape",     "9, /",
        "0, *",         "M",         "N",    "P",         "Ctrl+Q",   "wheel",        "  [ ",       "  ] ",
        "  Backspace ", "  L ",      "  S ", "  Ctrl+I ", "  Ctrl+L "})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  EXPECT_EQ(app::VersionText().rfind("vidmora ", 0), 0u);
  EXPECT_EQ(app::VersionText().back(), '\n');
}

}  // namespace
