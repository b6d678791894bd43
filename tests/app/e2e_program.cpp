#include "tests/app/e2e_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "tests/support/file_read.h"

extern char** environ;

namespace e2e {

namespace {

// posix_spawn's file actions and their release in one place.
class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* Get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

// A file descriptor closed with its owner.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int Get() const { return fd_; }

 private:
  int fd_ = -1;
};

// The test's environment with HOME replaced: the program (and GTK's file chooser, which keeps its
// recently used files there) must not read or write the real home.
std::vector<std::string> EnvironmentWithHome(const std::string& home) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "HOME=", 5) != 0) env.emplace_back(*e);
  env.push_back("HOME=" + home);
  return env;
}

struct ProcStat {
  std::string Comm;
  char State = '?';
  pid_t Parent = 0;
};

// Name, state and parent from /proc/<pid>/stat; nothing when the process is gone.
std::optional<ProcStat> ReadStat(pid_t pid) {
  const std::string text = testsupport::ReadFile("/proc/" + std::to_string(pid) + "/stat");
  // The name stands in parentheses and may itself hold blanks or parentheses: the last ")" ends it.
  const auto open = text.find('(');
  const auto close = text.rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
  ProcStat stat;
  stat.Comm = text.substr(open + 1, close - open - 1);
  std::istringstream rest(text.substr(close + 1));
  rest >> stat.State >> stat.Parent;
  if (!rest) return std::nullopt;
  return stat;
}

std::vector<pid_t> ChildrenNamedMPlayer(pid_t parent, bool includeZombies) {
  std::vector<pid_t> found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(name));
    const auto stat = ReadStat(pid);
    if (!stat || stat->Parent != parent || stat->Comm != "mplayer") continue;
    if (!includeZombies && stat->State == 'Z') continue;
    found.push_back(pid);
  }
  return found;
}

}  // namespace

StartedProgram::StartedProgram(const std::string& path, const std::string& workDir, const std::string& homeDir,
                               const std::string& stdoutFile, const std::string& stderrFile,
                               std::vector<std::string> arguments)
    : stdout_file_(stdoutFile) {
  FileActions actions;
  posix_spawn_file_actions_addopen(actions.Get(), STDOUT_FILENO, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(actions.Get(), STDERR_FILENO, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addchdir_np(actions.Get(), workDir.c_str());
  std::vector<std::string> env = EnvironmentWithHome(homeDir);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  arguments.insert(arguments.begin(), path);
  std::vector<char*> argv;
  for (auto& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, path.c_str(), actions.Get(), nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
}

StartedProgram::~StartedProgram() {
  if (pid_ <= 0 || status_) return;
  kill(pid_, SIGKILL);
  int ignored = 0;
  waitpid(pid_, &ignored, 0);
}

bool StartedProgram::Ended() {
  if (status_) return true;
  int status = 0;
  if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
  return status_.has_value();
}

std::vector<std::string> StartedProgram::Lines() const {
  std::ifstream in(stdout_file_);
  std::vector<std::string> lines;
  std::string line;
  // A line still being written has no line end yet; it is read again complete on a later call.
  while (std::getline(in, line)) {
    if (in.eof()) break;
    lines.push_back(line);
  }
  return lines;
}

std::vector<pid_t> LiveMPlayerChildren(pid_t parent) { return ChildrenNamedMPlayer(parent, false); }

std::vector<pid_t> MPlayerChildren(pid_t parent) { return ChildrenNamedMPlayer(parent, true); }

bool MPlayerAlive(pid_t pid) {
  const auto stat = ReadStat(pid);
  return stat && stat->Comm == "mplayer" && stat->State != 'Z';
}

std::string CaptureOutput(std::vector<std::string> argv) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return "";
  Fd readEnd(fds[0]);
  Fd writeEnd(fds[1]);
  FileActions actions;
  posix_spawn_file_actions_adddup2(actions.Get(), writeEnd.Get(), STDOUT_FILENO);
  posix_spawn_file_actions_addopen(actions.Get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid = 0;
  const bool started = posix_spawnp(&pid, args[0], actions.Get(), nullptr, args.data(), environ) == 0;
  // Only the child may hold the write end now, so the reads below end when the child does.
  writeEnd = Fd();
  std::string out;
  char buffer[4096];
  for (ssize_t n; started && (n = read(readEnd.Get(), buffer, sizeof buffer)) != 0;) {
    if (n > 0)
      out.append(buffer, static_cast<std::size_t>(n));
    else if (errno != EINTR)
      break;
  }
  int status = 0;
  if (started) waitpid(pid, &status, 0);
  return out;
}

}  // namespace e2e
