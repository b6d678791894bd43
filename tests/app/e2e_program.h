// The program under test, started the way a person starts it: no arguments, its own working
// directory and home, its standard output (the debug lines) and error kept in files the test reads.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace e2e {

class StartedProgram {
 public:
  // Starts `path` with `arguments` in `workDir` with HOME set to `homeDir`; standard output and error
  // go to the files.
  StartedProgram(const std::string& path, const std::string& workDir, const std::string& homeDir,
                 const std::string& stdoutFile, const std::string& stderrFile, std::vector<std::string> arguments = {});
  // Kills and collects a program the test leaves behind (a failed test), so no run outlives it.
  ~StartedProgram();
  StartedProgram(const StartedProgram&) = delete;
  StartedProgram& operator=(const StartedProgram&) = delete;

  bool Started() const { return pid_ > 0; }
  pid_t Pid() const { return pid_; }
  // Collects the program if it has ended, without waiting.
  bool Ended();
  int WaitStatus() const { return *status_; }

  // The debug lines written so far, without their line ends.
  std::vector<std::string> Lines() const;

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string stdout_file_;
};

// The live (not zombie) MPlayer processes whose parent is `parent`.
std::vector<pid_t> LiveMPlayerChildren(pid_t parent);
// Every MPlayer process whose parent is `parent`, zombies included: one the program has not collected.
std::vector<pid_t> MPlayerChildren(pid_t parent);
// Whether `pid` is still an MPlayer process that has not ended (a zombie has ended).
bool MPlayerAlive(pid_t pid);

// Runs a program to its end and returns what it wrote to standard output ("" when it cannot start).
std::string CaptureOutput(std::vector<std::string> argv);

}  // namespace e2e
