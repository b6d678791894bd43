// A helper process for the stored-file tests: saves one of two texts to a file over and over through
// StoredKeyFile, writing "saved" on standard output after each save, so that a test can kill it in the
// middle of a save or run two of them at once.
//   key_file_writer PATH SAVES [--nobody] [--max-file-size BYTES]
// SAVES 0 saves until killed. --nobody drops root's rights first (a read-only folder stops only
// others); --max-file-size sets a file-size limit (ulimit -f), past which every write fails as on a
// full disk.
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/storage/key_file_store.h"
#include "tests/app/key_file_writer_texts.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string path = argv[1];
  const long saves = std::strtol(argv[2], nullptr, 10);
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--nobody") == 0 && geteuid() == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) return 3;
    } else if (std::strcmp(argv[i], "--max-file-size") == 0 && i + 1 < argc) {
      const rlim_t limit = std::strtoul(argv[++i], nullptr, 10);
      const rlimit r{limit, limit};
      if (setrlimit(RLIMIT_FSIZE, &r) != 0) return 3;
      // SIGXFSZ keeps its default: the stored file itself must keep a write past the limit from
      // killing the process.
    }
  }
  app::StoredKeyFile file(path);
  for (long n = 0; saves == 0 || n < saves; ++n) {
    file.Save(keyfilewriter::Text(static_cast<int>(n % 2)));
    std::printf("saved\n");
    std::fflush(stdout);
  }
  return 0;
}
