#include "toolkit/process/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <system_error>
#include <utility>

#include "toolkit/process/child_reaper.h"

extern char** environ;

namespace toolkit {

namespace process_detail {

TFd& TFd::operator=(TFd&& other) noexcept {
  if (this != &other) {
    Reset();
    fd_ = other.Release();
  }
  return *this;
}

int TFd::Release() { return std::exchange(fd_, -1); }

void TFd::Reset() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

}  // namespace process_detail

namespace {

using process_detail::TFd;

// A write to a child that has already ended must fail with EPIPE instead of killing the application.
void IgnoreSigpipeOnce() {
  static const bool ignored = [] {
    std::signal(SIGPIPE, SIG_IGN);
    return true;
  }();
  (void)ignored;
}

std::string ErrnoText(int error) { return std::generic_category().message(error); }

[[noreturn]] void FailToStart(const std::string& executable, const std::string& reason) {
  throw EProcess("cannot start \"" + executable + "\": " + reason);
}

struct TPipe {
  TFd read;
  TFd write;
};

// Moves a descriptor above 2. When the application runs with a standard stream closed, a new pipe can get
// number 0, 1 or 2, and the child's dup2 onto one stream would then overwrite the pipe meant for another.
int AboveStandardStreams(TFd fd, TFd& result) {
  if (fd.Get() > 2) {
    result = std::move(fd);
    return 0;
  }
  const int moved = fcntl(fd.Get(), F_DUPFD_CLOEXEC, 3);
  if (moved < 0) return errno;
  result = TFd(moved);
  return 0;
}

// A pipe whose both ends close on exec: the child gets only the copies that its dup2 actions make.
int MakePipe(TPipe& pipe) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return errno;
  TFd read(ends[0]);
  TFd write(ends[1]);
  if (int error = AboveStandardStreams(std::move(read), pipe.read)) return error;
  return AboveStandardStreams(std::move(write), pipe.write);
}

int SetNonBlocking(const TFd& fd) {
  const int flags = fcntl(fd.Get(), F_GETFL);
  if (flags < 0 || fcntl(fd.Get(), F_SETFL, flags | O_NONBLOCK) != 0) return errno;
  return 0;
}

// Owns one of posix_spawn's setting objects between its init and destroy calls.
template <typename TObject, int (*Init)(TObject*), int (*Destroy)(TObject*)>
class TSpawnSettings {
 public:
  TSpawnSettings() { Init(&object_); }
  ~TSpawnSettings() { Destroy(&object_); }
  TSpawnSettings(const TSpawnSettings&) = delete;
  TSpawnSettings& operator=(const TSpawnSettings&) = delete;
  TObject* Get() { return &object_; }

 private:
  TObject object_;
};

using TSpawnActions =
    TSpawnSettings<posix_spawn_file_actions_t, posix_spawn_file_actions_init, posix_spawn_file_actions_destroy>;
using TSpawnAttributes = TSpawnSettings<posix_spawnattr_t, posix_spawnattr_init, posix_spawnattr_destroy>;

// The child sees exactly the three pipes as 0, 1 and 2 (or our own standard streams without pipes) and
// nothing else of ours: descriptors opened elsewhere without O_CLOEXEC are closed too.
int PrepareDescriptors(TSpawnActions& actions, const TPipe* pipes) {
  if (pipes) {
    for (int stream = 0; stream < 3; ++stream) {
      const TFd& childEnd = stream == 0 ? pipes[0].read : pipes[stream].write;
      if (int error = posix_spawn_file_actions_adddup2(actions.Get(), childEnd.Get(), stream)) return error;
    }
  }
  return posix_spawn_file_actions_addclosefrom_np(actions.Get(), 3);
}

// The application ignores SIGPIPE (and may ignore SIGXFSZ, to see a write past a file-size limit fail
// rather than die of it), and an ignored signal stays ignored across exec: give the child the defaults
// back so that it behaves as it would when started from a shell. Its signal mask starts empty whatever
// the calling thread blocks. With `ownGroup` it leads a new process group.
int PrepareAttributes(TSpawnAttributes& attributes, bool ownGroup) {
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGXFSZ);
  sigset_t noneBlocked;
  sigemptyset(&noneBlocked);
  if (int error = posix_spawnattr_setsigdefault(attributes.Get(), &defaults)) return error;
  if (int error = posix_spawnattr_setsigmask(attributes.Get(), &noneBlocked)) return error;
  int flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (ownGroup) {
    if (int error = posix_spawnattr_setpgroup(attributes.Get(), 0)) return error;
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  return posix_spawnattr_setflags(attributes.Get(), static_cast<short>(flags));
}

std::size_t Available(const TFd& fd) {
  int count = 0;
  if (fd.Get() < 0 || ioctl(fd.Get(), FIONREAD, &count) != 0 || count < 0) return 0;
  return static_cast<std::size_t>(count);
}

// What a pipe holds by default at most. Our read ends are non-blocking, so one read returns at once with
// what the pipe holds, up to the count: a limit within this size (a caller has usually just asked FIONREAD
// and passes that) needs no second FIONREAD; a larger one is first cut down to what the pipe holds, so
// that its buffer is not allocated in full.
constexpr std::size_t kDefaultPipeCapacity = 65536;

std::string ReadAvailable(const TFd& fd, std::size_t maxBytes) {
  if (fd.Get() < 0) return {};
  const std::size_t wanted = maxBytes <= kDefaultPipeCapacity ? maxBytes : std::min(Available(fd), maxBytes);
  if (wanted == 0) return {};
  std::string bytes(wanted, '\0');
  ssize_t got;
  do {
    got = read(fd.Get(), bytes.data(), wanted);
  } while (got < 0 && errno == EINTR);
  if (got <= 0) return {};
  bytes.resize(static_cast<std::size_t>(got));
  return bytes;
}

}  // namespace

TProcessUTF8::TProcessUTF8() { IgnoreSigpipeOnce(); }

TProcessUTF8::~TProcessUTF8() { Abandon(); }

TProcessUTF8::TProcessUTF8(TProcessUTF8&& other) noexcept
    : Executable(std::move(other.Executable)),
      Parameters(std::move(other.Parameters)),
      Options(std::move(other.Options)),
      pid_(std::exchange(other.pid_, 0)),
      watch_(std::move(other.watch_)),
      endAfter_(std::exchange(other.endAfter_, std::nullopt)),
      input_(std::move(other.input_)),
      output_(std::move(other.output_)),
      errors_(std::move(other.errors_)) {}

TProcessUTF8& TProcessUTF8::operator=(TProcessUTF8&& other) noexcept {
  if (this != &other) {
    Abandon();
    Executable = std::move(other.Executable);
    Parameters = std::move(other.Parameters);
    Options = std::move(other.Options);
    pid_ = std::exchange(other.pid_, 0);
    watch_ = std::move(other.watch_);
    endAfter_ = std::exchange(other.endAfter_, std::nullopt);
    input_ = std::move(other.input_);
    output_ = std::move(other.output_);
    errors_ = std::move(other.errors_);
  }
  return *this;
}

void TProcessUTF8::Execute() {
  if (pid_ != 0) FailToStart(Executable, "this process object already started a child");

  const bool usePipes = Options.count(ProcessOption::UsePipes) > 0;
  TPipe pipes[3];  // stdin, stdout, stderr of the child
  if (usePipes) {
    for (TPipe& pipe : pipes) {
      if (int error = MakePipe(pipe)) FailToStart(Executable, ErrnoText(error));
    }
    // Our stdin end must never block the GUI, even when the child stopped reading. Our read ends are read
    // only as far as FIONREAD reports; non-blocking they cannot hang even if that count were wrong.
    for (const TFd* ours : {&pipes[0].write, &pipes[1].read, &pipes[2].read}) {
      if (int error = SetNonBlocking(*ours)) FailToStart(Executable, ErrnoText(error));
    }
  }

  TSpawnActions actions;
  TSpawnAttributes attributes;
  if (int error = PrepareDescriptors(actions, usePipes ? pipes : nullptr)) FailToStart(Executable, ErrnoText(error));
  const bool ownGroup = Options.count(ProcessOption::OwnProcessGroup) > 0;
  if (int error = PrepareAttributes(attributes, ownGroup)) FailToStart(Executable, ErrnoText(error));

  std::vector<char*> argv;
  argv.reserve(Parameters.size() + 2);
  argv.push_back(Executable.data());
  for (std::string& parameter : Parameters) argv.push_back(parameter.data());
  argv.push_back(nullptr);

  // A bare name is looked up in PATH like a shell would; anything with a slash is taken as the path.
  const bool searchPath = Executable.find('/') == std::string::npos;
  pid_t pid = 0;
  const int error = searchPath
                        ? posix_spawnp(&pid, Executable.c_str(), actions.Get(), attributes.Get(), argv.data(), environ)
                        : posix_spawn(&pid, Executable.c_str(), actions.Get(), attributes.Get(), argv.data(), environ);
  // glibc reports a failed exec here and has already collected the short-lived child.
  if (error != 0) FailToStart(Executable, ErrnoText(error));

  pid_ = pid;
  // Watched from here on: nothing else collects the child, so it cannot have been collected yet.
  watch_ = TChildWatch(pid, ownGroup);
  if (usePipes) {
    input_ = std::move(pipes[0].write);
    output_ = std::move(pipes[1].read);
    errors_ = std::move(pipes[2].read);
  }
  // The child's ends close with `pipes`: the child holds its own copies, and once it ends our reads see
  // end of file and our writes fail with EPIPE.
}

bool TProcessUTF8::Running() const { return pid_ != 0 && !watch_.Ended(); }

int TProcessUTF8::ExitStatus() const { return watch_.Status(); }

std::size_t TProcessUTF8::OutputAvailable() const { return Available(output_); }

std::size_t TProcessUTF8::StderrAvailable() const { return Available(errors_); }

std::optional<std::size_t> TProcessUTF8::InputWaiting() const {
  // FIONREAD tells what a pipe holds through either of its ends.
  int count = 0;
  if (input_.Get() < 0 || ioctl(input_.Get(), FIONREAD, &count) != 0 || count < 0) return std::nullopt;
  return static_cast<std::size_t>(count);
}

std::string TProcessUTF8::ReadOutput(std::size_t maxBytes) { return ReadAvailable(output_, maxBytes); }

std::string TProcessUTF8::ReadStderr(std::size_t maxBytes) { return ReadAvailable(errors_, maxBytes); }

bool TProcessUTF8::WriteInput(std::string_view text) {
  if (input_.Get() < 0) return false;
  if (text.empty()) return true;
  ssize_t written;
  do {
    written = write(input_.Get(), text.data(), text.size());
  } while (written < 0 && errno == EINTR);
  return written >= 0 && static_cast<std::size_t>(written) == text.size();
}

void TProcessUTF8::Abandon() noexcept {
  input_.Reset();
  output_.Reset();
  errors_.Reset();
  watch_.Release(endAfter_);
  pid_ = 0;
  endAfter_.reset();
}

}  // namespace toolkit
