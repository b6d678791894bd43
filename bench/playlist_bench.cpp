// Cost of a long playlist: reading it from disk into the list's entries, and adding those to the list
// (in its own order and shuffled). The cost per entry must not grow with the playlist's length.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <glib/gstdio.h>

#include <string>
#include <vector>

#include "app/logic/play_queue.h"
#include "app/storage/playlist_on_disk.h"

namespace {

// A playlist file of `entries` entries as a music program writes them, in a folder of its own.
class PlaylistOnDisk {
 public:
  explicit PlaylistOnDisk(long entries) {
    gchar* dir = g_dir_make_tmp("vidmora-bench-XXXXXX", nullptr);
    folder_ = dir;
    g_free(dir);
    path_ = folder_ + "/list.m3u8";
    std::string text = "#EXTM3U\n";
    for (long i = 0; i < entries; ++i)
      text += "#EXTINF:" + std::to_string(180 + i % 120) + ",Artiste " + std::to_string(i % 97) + " - Morceau, n°" +
              std::to_string(i) + "\nMusique/Album " + std::to_string(i / 12) + "/" + std::to_string(i % 12) +
              " - Morceau n°" + std::to_string(i) + ".flac\n";
    g_file_set_contents(path_.c_str(), text.data(), static_cast<gssize>(text.size()), nullptr);
  }
  ~PlaylistOnDisk() {
    g_remove(path_.c_str());
    g_rmdir(folder_.c_str());
  }
  PlaylistOnDisk(const PlaylistOnDisk&) = delete;
  PlaylistOnDisk& operator=(const PlaylistOnDisk&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string folder_;
  std::string path_;
};

void SetEntryCounters(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}

// Reading the file and turning each entry into a local file name with its title and length.
void BM_ReadPlaylist(benchmark::State& state) {
  const PlaylistOnDisk playlist(state.range(0));
  for (auto _ : state) {
    app::ListFromNames list = app::ReadNamesAndPlaylists({playlist.Path()});
    benchmark::DoNotOptimize(list.Entries.data());
  }
  SetEntryCounters(state);
}
BENCHMARK(BM_ReadPlaylist)->RangeMultiplier(10)->Range(100, 100000)->Complexity();

std::vector<std::string> FilesOf(const PlaylistOnDisk& playlist) {
  std::vector<std::string> files;
  for (app::PlaylistEntry& entry : app::ReadNamesAndPlaylists({playlist.Path()}).Entries)
    files.push_back(std::move(entry.File));
  return files;
}

// The entries becoming the list, as a playlist given to the window does, and the next file asked for.
void BM_ReplaceList(benchmark::State& state) {
  const PlaylistOnDisk playlist(state.range(0));
  const std::vector<std::string> files = FilesOf(playlist);
  app::PlayQueue queue;
  for (auto _ : state) {
    queue.Replace(files);
    benchmark::DoNotOptimize(queue.Next());
  }
  SetEntryCounters(state);
}
BENCHMARK(BM_ReplaceList)->RangeMultiplier(10)->Range(100, 100000)->Complexity();

// The same list shuffled: a new random order of every entry.
void BM_ReplaceShuffledList(benchmark::State& state) {
  const PlaylistOnDisk playlist(state.range(0));
  const std::vector<std::string> files = FilesOf(playlist);
  app::PlayQueue queue;
  queue.SetShuffle(true);
  for (auto _ : state) {
    queue.Replace(files);
    benchmark::DoNotOptimize(queue.Next());
  }
  SetEntryCounters(state);
}
BENCHMARK(BM_ReplaceShuffledList)->RangeMultiplier(10)->Range(100, 100000)->Complexity();

}  // namespace
