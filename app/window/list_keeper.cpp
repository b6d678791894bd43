/*
 * Reads the kept list when the window starts and writes it back, with its current index, when the
 * window closes, reporting problems on standard error.
 */
#include "app/window/list_keeper.h"

#include <glib.h>

#include <cstdio>
#include <utility>

#include "app/storage/playlist_on_disk.h"
#include "app/window/playback_coordinator.h"

namespace app {

std::string DefaultKeptListFile() { return std::string(g_get_user_state_dir()) + "/vidmora/list.m3u8"; }

ListKeeper::ListKeeper(PlaybackCoordinator& playback, std::string path)
    : playback_(playback), path_(std::move(path)), subscription_(playback.Watch(*this)) {}

void ListKeeper::ShowKeptList() {
  KeptList kept = ReadKeptList(path_);
  // Problems are reported, yet whatever entries were read are still shown.
  for (const std::string& problem : kept.List.Problems) std::fprintf(stderr, "vidmora: %s\n", problem.c_str());
  std::fflush(stderr);
  // An empty list leaves the window as it is, without a call to ShowList.
  if (kept.List.Entries.empty()) return;
  playback_.ShowList(std::move(kept.List.Entries), kept.Current);
}

void ListKeeper::WindowClosing() {
  // A failed save is only reported; closing goes on.
  const std::string problem = SaveKeptList(path_, playback_.ListEntries(), playback_.Queue().CurrentIndex());
  if (!problem.empty())
    std::fprintf(stderr, "vidmora: cannot keep the list in %s: %s\n", path_.c_str(), problem.c_str());
}

}  // namespace app
