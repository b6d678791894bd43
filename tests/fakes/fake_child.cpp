// A scripted child program for the tests, able to stand in for MPlayer.
//
// Steps run in the order given:
//   --print TEXT        TEXT and a line feed on stdout
//   --stderr TEXT       TEXT and a line feed on stderr
//   --flood N           N bytes 'x' on stdout
//   --pipe-size N       make the pipe on stdout hold N bytes (F_SETPIPE_SZ), so that a reader finds
//                       that much waiting at once
//   --sleep-ms N        sleep N milliseconds
//   --argv-to FILE      write every argv element, each followed by a NUL byte
//   --fds-to FILE       write one line "N TARGET" per open descriptor (from /proc/self/fd)
//   --signals-to FILE   write "SIGPIPE=default|ignored|caught" and "blocked=none|N,N,..."
//   --exit N            exit with code N
//   --raise SIG         die by signal SIG
// Settings, wherever they stand:
//   --ignore-term       survive SIGTERM
//   --signal-log FILE   append the name of each SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGUSR2 and SIGWINCH received
//                       (SIGWINCH changes nothing else: tests send it as a marker; the signals are handled one
//                       at a time, lowest number first, so a marker logged means earlier signals are logged)
//   --echo              copy each stdin line to stdout
//   --record FILE       append each stdin line to FILE as soon as it is read
//   --reply SUFFIX TEXT print TEXT and a line feed on stdout for each stdin line ending in SUFFIX; a TEXT
//                       that is MPlayer's exit line ("ID_EXIT=...") ends the fake with 0 right after, as
//                       MPlayer exits right after printing it
//   --reply-stderr SUFFIX TEXT
//                       as --reply, on stderr (where MPlayer says that a query failed or a file was refused)
//   --volume-answers N  answer each "get_property volume" with the last volume set ("volume V 1") plus N,
//                       as MPlayer does through a mixer that rounds (PulseAudio answers 94 for 95); no
//                       answer before a volume is set
//   --quit-on-line WORD exit 0 on a stdin line ending in WORD (a CR before the LF is ignored)
//   --sub-loads N       answer each "sub_load NAME" line as MPlayer does: for a file that can be opened,
//                       "ID_FILE_SUB_ID=" (N, then N+1, ...) and "ID_FILE_SUB_FILENAME=NAME" on stdout; else
//                       "Cannot load subtitles 'NAME'." on stderr (NAME unquoted when given in double quotes)
//   --subtitle-file-shown N
//                       answer "get_property sub_source" and "get_property sub_file" as MPlayer does while it
//                       shows the loaded subtitle file N (-1: none): 0 and N, or -1 and -1; "sub_file M"
//                       shows file M, "sub_source -1" and "sub_demux M" show no file
//   --replay LOG        after the steps, write the OUT/ERR rows of an MPlayer transcript at their time
//                       offsets and end as its EXIT row says; stdin is read meanwhile
//   --time-scale F      multiply the replay's time offsets by F (0: as fast as possible)
//   --                  ends the options; what follows is ignored (room for arbitrary argv content)
// Words that do not begin with "--" are ignored, so the fake can be started with MPlayer's command line
// (-slave -quiet ... -wid N, the media file) around its own options. A value is taken as it is, dashes too.
// After the steps it serves stdin (when a stdin setting or --replay is given) until end of file, then exits 0.
// Output is written with plain write() calls, so nothing waits in a buffer when the program ends.

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "transcript_log.h"

namespace {

// Read by the signal handler, which can see nothing else; set once before the handler is installed.
int gSignalLogFd = -1;
bool gIgnoreTerm = false;

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // the reader is gone (with SIGPIPE ignored by whoever started us)
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

[[noreturn]] void Usage(const std::string& problem) {
  WriteAll(2, "fake_child: " + problem + "\n");
  _exit(2);
}

int OpenOrDie(const std::string& path, int flags) {
  const int fd = open(path.c_str(), flags | O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) Usage("cannot open " + path);
  return fd;
}

void WriteFile(const std::string& path, std::string_view content) {
  const int fd = OpenOrDie(path, O_TRUNC);
  WriteAll(fd, content);
  close(fd);
}

template <typename Number>
Number ParseNumberOrDie(const std::string& text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) Usage("not a number: " + text);
  return value;
}

// Ends the program the way a raw wait status says: exit code in bits 8-15, or a signal in bits 0-6.
[[noreturn]] void EndLike(int rawStatus) {
  const int signalNumber = rawStatus & 0x7f;
  if (signalNumber == 0) _exit((rawStatus >> 8) & 0xff);
  std::signal(signalNumber, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signalNumber);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signalNumber);
  _exit(128 + signalNumber);  // a signal that does not kill by default
}

void SleepMs(long milliseconds) {
  timespec left{milliseconds / 1000, (milliseconds % 1000) * 1000000};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

const char* SignalName(int signalNumber) {
  switch (signalNumber) {
    case SIGTERM: return "TERM\n";
    case SIGINT: return "INT\n";
    case SIGHUP: return "HUP\n";
    case SIGUSR1: return "USR1\n";
    case SIGUSR2: return "USR2\n";
    case SIGWINCH: return "WINCH\n";
    default: return "OTHER\n";
  }
}

void OnSignal(int signalNumber) {
  if (gSignalLogFd >= 0) {
    const char* name = SignalName(signalNumber);
    std::size_t length = 0;
    while (name[length] != '\0') ++length;
    [[maybe_unused]] const ssize_t ignored = write(gSignalLogFd, name, length);
  }
  if (signalNumber == SIGWINCH || (signalNumber == SIGTERM && gIgnoreTerm)) return;
  std::signal(signalNumber, SIG_DFL);
  raise(signalNumber);  // blocked while this handler runs, so it ends the program as soon as we return
}

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigfillset(&action.sa_mask);  // one handler at a time, lowest signal number first
  action.sa_flags = SA_RESTART;
  for (int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGUSR2, SIGWINCH}) {
    sigaction(signalNumber, &action, nullptr);
  }
}

std::string ListDescriptors() {
  std::vector<std::pair<int, std::string>> found;
  DIR* directory = opendir("/proc/self/fd");
  if (!directory) Usage("cannot list /proc/self/fd");
  const int own = dirfd(directory);
  while (const dirent* entry = readdir(directory)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || std::stoi(name) == own) continue;
    char target[512];
    const ssize_t length = readlink(("/proc/self/fd/" + name).c_str(), target, sizeof target);
    found.emplace_back(std::stoi(name), std::string(target, length > 0 ? static_cast<std::size_t>(length) : 0));
  }
  closedir(directory);
  std::sort(found.begin(), found.end());
  std::string text;
  for (const auto& [fd, where] : found) text += std::to_string(fd) + " " + where + "\n";
  return text;
}

std::string DescribeSignals() {
  struct sigaction pipeAction {};
  sigaction(SIGPIPE, nullptr, &pipeAction);
  std::string text = "SIGPIPE=";
  if (pipeAction.sa_handler == SIG_DFL) {
    text += "default";
  } else if (pipeAction.sa_handler == SIG_IGN) {
    text += "ignored";
  } else {
    text += "caught";
  }
  sigset_t blocked;
  sigprocmask(SIG_BLOCK, nullptr, &blocked);
  std::string numbers;
  for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber) {
    if (sigismember(&blocked, signalNumber) == 1)
      numbers += (numbers.empty() ? "" : ",") + std::to_string(signalNumber);
  }
  return text + "\nblocked=" + (numbers.empty() ? "none" : numbers) + "\n";
}

bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

struct TStdinRules {
  bool echo = false;
  int recordFd = -1;
  struct TReply {
    std::string suffix;
    std::string text;
    int fd;  // 1 or 2
  };
  std::vector<TReply> replies;
  std::string quitWord;
  bool volumeAnswers = false;
  int volumeOffset = 0;
  int volumeSet = -1;       // the last volume set, -1 before any
  int nextSubtitleId = -1;  // the id of the next subtitle file loaded; -1: "sub_load" is not answered
  bool subtitleAnswers = false;
  int subtitleFileShown = -1;
  bool Any() const {
    return echo || recordFd >= 0 || !replies.empty() || !quitWord.empty() || volumeAnswers || nextSubtitleId >= 0 ||
           subtitleAnswers;
  }
};

// "... volume V 1": the volume V; -1 for any other line.
int VolumeSetBy(std::string_view line) {
  const std::size_t at = line.rfind(" volume ");
  if (at == std::string_view::npos || !EndsWith(line, " 1")) return -1;
  int volume = -1;
  const char* last = line.data() + line.size() - 2;  // where " 1" begins
  if (line.data() + at + 8 >= last) return -1;
  const auto [end, error] = std::from_chars(line.data() + at + 8, last, volume);
  return error == std::errc() && end == last ? volume : -1;
}

void TakeLine(TStdinRules& rules, std::string_view line) {
  if (rules.recordFd >= 0) WriteAll(rules.recordFd, std::string(line) + "\n");
  if (rules.echo) WriteAll(1, std::string(line) + "\n");
  std::string_view bare = line;
  if (EndsWith(bare, "\r")) bare.remove_suffix(1);
  for (const auto& [suffix, text, fd] : rules.replies) {
    if (!EndsWith(bare, suffix)) continue;
    WriteAll(fd, text + "\n");
    if (fd == 1 && text.starts_with("ID_EXIT=")) _exit(0);
  }
  if (rules.volumeAnswers) {
    if (const int volume = VolumeSetBy(bare); volume >= 0) rules.volumeSet = volume;
    if (EndsWith(bare, "get_property volume") && rules.volumeSet >= 0)
      WriteAll(1, "ANS_volume=" + std::to_string(rules.volumeSet + rules.volumeOffset) + ".000000\n");
  }
  if (const std::size_t at = bare.find("sub_load "); rules.nextSubtitleId >= 0 && at != std::string_view::npos) {
    std::string_view name = bare.substr(at + 9);
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    const std::string file(name);
    if (const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
      close(fd);
      WriteAll(1, "ID_FILE_SUB_ID=" + std::to_string(rules.nextSubtitleId++) + "\nID_FILE_SUB_FILENAME=" + file + "\n");
    } else {
      WriteAll(2, "Cannot load subtitles '" + file + "'.\n");
    }
  }
  if (rules.subtitleAnswers) {
    if (const std::size_t at = bare.rfind(" sub_file "); at != std::string_view::npos)
      rules.subtitleFileShown = std::atoi(std::string(bare.substr(at + 10)).c_str());
    if (EndsWith(bare, " sub_source -1") || bare.find(" sub_demux ") != std::string_view::npos)
      rules.subtitleFileShown = -1;
    const std::string shown = std::to_string(rules.subtitleFileShown);
    if (EndsWith(bare, "get_property sub_source"))
      WriteAll(1, "ANS_sub_source=" + std::string(rules.subtitleFileShown >= 0 ? "0" : "-1") + "\n");
    if (EndsWith(bare, "get_property sub_file")) WriteAll(1, "ANS_sub_file=" + shown + "\n");
  }
  if (!rules.quitWord.empty() && EndsWith(bare, rules.quitWord)) _exit(0);
}

// Reads stdin and plays the transcript side by side; returns at the end of both.
void Serve(TStdinRules& rules, const std::vector<fakes::TTranscriptRow>& rows, double timeScale) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto dueAt = [&](const fakes::TTranscriptRow& row) {
    return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(row.seconds * timeScale));
  };
  std::size_t next = 0;
  bool stdinOpen = true;
  std::string pending;
  while (stdinOpen || next < rows.size()) {
    int timeoutMs = -1;
    if (next < rows.size()) {
      const auto wait = dueAt(rows[next]) - Clock::now();
      timeoutMs = static_cast<int>(std::max<long long>(0, std::chrono::ceil<std::chrono::milliseconds>(wait).count()));
    }
    pollfd input{0, POLLIN, 0};
    const int ready = poll(&input, stdinOpen ? 1 : 0, timeoutMs);
    if (ready < 0 && errno != EINTR) Usage("poll failed");
    if (ready > 0) {
      char chunk[4096];
      const ssize_t got = read(0, chunk, sizeof chunk);
      if (got > 0) {
        pending.append(chunk, static_cast<std::size_t>(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
          TakeLine(rules, std::string_view(pending).substr(0, end));
        }
      } else if (got == 0 || errno != EINTR) {
        stdinOpen = false;
      }
    }
    for (; next < rows.size() && Clock::now() >= dueAt(rows[next]); ++next) {
      const fakes::TTranscriptRow& row = rows[next];
      if (row.kind == fakes::TRowKind::Out) WriteAll(1, row.bytes);
      if (row.kind == fakes::TRowKind::Err) WriteAll(2, row.bytes);
      if (row.kind == fakes::TRowKind::Exit) EndLike(row.rawStatus);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::vector<std::function<void()>> steps;
  TStdinRules rules;
  std::string replayLog;
  double timeScale = 1.0;
  bool handleSignals = false;

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& option = args[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) Usage(option + " needs a value");
      return args[++i];
    };
    if (option == "--") break;
    if (option == "--print") {
      steps.push_back([text = value()] { WriteAll(1, text + "\n"); });
    } else if (option == "--stderr") {
      steps.push_back([text = value()] { WriteAll(2, text + "\n"); });
    } else if (option == "--flood") {
      steps.push_back([count = ParseNumberOrDie<std::size_t>(value())] { WriteAll(1, std::string(count, 'x')); });
    } else if (option == "--pipe-size") {
      steps.push_back([size = ParseNumberOrDie<int>(value())] {
        if (fcntl(1, F_SETPIPE_SZ, size) < size) Usage("cannot make the output pipe hold " + std::to_string(size));
      });
    } else if (option == "--sleep-ms") {
      steps.push_back([ms = ParseNumberOrDie<long>(value())] { SleepMs(ms); });
    } else if (option == "--argv-to") {
      steps.push_back([path = value(), argc, argv] {
        std::string all;
        for (int k = 0; k < argc; ++k) all += std::string(argv[k]) + '\0';
        WriteFile(path, all);
      });
    } else if (option == "--fds-to") {
      steps.push_back([path = value()] { WriteFile(path, ListDescriptors()); });
    } else if (option == "--signals-to") {
      steps.push_back([path = value()] { WriteFile(path, DescribeSignals()); });
    } else if (option == "--exit") {
      steps.push_back([code = ParseNumberOrDie<int>(value())] { _exit(code); });
    } else if (option == "--raise") {
      steps.push_back([signalNumber = ParseNumberOrDie<int>(value())] { EndLike(signalNumber & 0x7f); });
    } else if (option == "--ignore-term") {
      gIgnoreTerm = true;
      handleSignals = true;
    } else if (option == "--signal-log") {
      gSignalLogFd = OpenOrDie(value(), O_APPEND);
      handleSignals = true;
    } else if (option == "--echo") {
      rules.echo = true;
    } else if (option == "--record") {
      rules.recordFd = OpenOrDie(value(), O_APPEND);
    } else if (option == "--reply" || option == "--reply-stderr") {
      std::string suffix = value();
      rules.replies.push_back({std::move(suffix), value(), option == "--reply" ? 1 : 2});
    } else if (option == "--volume-answers") {
      rules.volumeAnswers = true;
      rules.volumeOffset = ParseNumberOrDie<int>(value());
    } else if (option == "--subtitle-file-shown") {
      rules.subtitleAnswers = true;
      rules.subtitleFileShown = ParseNumberOrDie<int>(value());
    } else if (option == "--sub-loads") {
      rules.nextSubtitleId = ParseNumberOrDie<int>(value());
    } else if (option == "--quit-on-line") {
      rules.quitWord = value();
    } else if (option == "--replay") {
      replayLog = value();
    } else if (option == "--time-scale") {
      timeScale = ParseNumberOrDie<double>(value());
    } else if (option.rfind("--", 0) == 0) {
      Usage("unknown option " + option);
    }
    // Anything else is MPlayer's own (-slave, -wid 123, the media file, ...) and is ignored.
  }

  std::vector<fakes::TTranscriptRow> rows;
  if (!replayLog.empty()) {
    try {
      rows = fakes::ReadTranscript(replayLog);
    } catch (const std::exception& error) {
      Usage(error.what());
    }
  }
  if (handleSignals) InstallSignalHandlers();
  for (const auto& step : steps) step();
  if (rules.Any() || !replayLog.empty()) Serve(rules, rows, timeScale);
  return 0;
}
