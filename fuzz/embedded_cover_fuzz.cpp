// libFuzzer target: the search for a sound file's cover over any bytes. It must stay within the bytes
// (AddressSanitizer watches every read), end, and give back at most as many bytes as the file holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/logic/embedded_cover.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> cover = app::FindEmbeddedCover([&](std::uint64_t offset, std::size_t length) {
    return offset >= file.size() ? std::string() : file.substr(static_cast<std::size_t>(offset), length);
  });
  if (cover && (cover->empty() || cover->size() > file.size())) std::abort();
  return 0;
}
