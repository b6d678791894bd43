#include "app/storage/playlist_on_disk.h"

#include <fcntl.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "app/logic/display_text.h"
#include "app/logic/glib_memory.h"
#include "app/storage/open_file.h"

namespace app {

namespace {

// One file on disk, for telling a playlist already being read.
struct FileIdentity {
  dev_t Device = 0;
  ino_t Inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct ReadFile {
  std::string Bytes;
  FileIdentity Identity;
  std::string Problem;  // why nothing was read, in the window's words
};

std::string Quoted(const std::string& path) {
  const GCharsPtr base(g_path_get_basename(path.c_str()));
  return "« " + DisplayedFileName(base.get()) + " »";
}

ReadFile ReadBounded(const std::string& path) {
  ReadFile result;
  // Not blocking: a named pipe would wait for a writer. What is read is looked at through the open
  // descriptor, so it is what was looked at; a device is not even opened.
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    result.Problem = S_ISDIR(st.st_mode) ? "c'est un dossier" : "ce n'est pas un fichier ordinaire";
    return result;
  }
  const OpenFile file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.Get() < 0 || fstat(file.Get(), &st) != 0) {
    result.Problem = std::string("impossible de l'ouvrir (") + std::strerror(errno) + ")";
    return result;
  }
  if (!S_ISREG(st.st_mode)) {
    result.Problem = "ce n'est pas un fichier ordinaire";
    return result;
  }
  result.Identity = FileIdentity{st.st_dev, st.st_ino};
  const std::string too_large = "plus de " + std::to_string(kMostPlaylistBytes / (1024 * 1024)) + " Mio";
  if (static_cast<std::size_t>(st.st_size) > kMostPlaylistBytes) {
    result.Problem = too_large;
    return result;
  }
  // Up to one byte past the bound: a file that grew since fstat is refused too, never read on and on.
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(st.st_size) + 1);
  char buffer[64 * 1024];
  while (bytes.size() <= kMostPlaylistBytes) {
    const ssize_t n = read(file.Get(), buffer, std::min(sizeof buffer, kMostPlaylistBytes + 1 - bytes.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.Problem = std::string("impossible de la lire (") + std::strerror(errno) + ")";
      return result;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  if (bytes.size() > kMostPlaylistBytes) {
    result.Problem = too_large;
    return result;
  }
  result.Bytes = std::move(bytes);
  return result;
}

class ListReader {
 public:
  explicit ListReader(ListFromNames& list) : list_(list) {}

  void Name(const std::string& name, PlaylistEntry entry) {
    if (Full()) return;
    const std::optional<PlaylistFormat> format = PlaylistFormatOf(name);
    if (!format) {
      entry.File = name;
      list_.Entries.push_back(std::move(entry));
      return;
    }
    Playlist(name, *format);
  }

 private:
  void Playlist(const std::string& path, PlaylistFormat format) {
    if (list_.PlaylistsRead >= kMostPlaylistsRead) {
      full_ = true;
      return;
    }
    if (reading_.size() >= kMostNestedPlaylists) {
      list_.Problems.push_back(Quoted(path) + " : trop de listes les unes dans les autres, ignorée.");
      return;
    }
    const ReadFile file = ReadBounded(path);
    if (!file.Problem.empty()) {
      list_.Problems.push_back("La liste " + Quoted(path) + " n'a pas pu être lue : " + file.Problem + ".");
      return;
    }
    if (std::find(reading_.begin(), reading_.end(), file.Identity) != reading_.end()) {
      list_.Problems.push_back("La liste " + Quoted(path) +
                               " se contient elle-même, directement ou par une autre : " + "ignorée à cet endroit.");
      return;
    }
    const GCharsPtr folder(g_path_get_dirname(path.c_str()));
    PlaylistContent content = ReadPlaylist(file.Bytes, format, folder.get());
    ++list_.PlaylistsRead;
    if (content.NotText) {
      list_.Problems.push_back(Quoted(path) + " n'est pas une liste de lecture (ce n'est pas du texte).");
      return;
    }
    if (content.LongLines > 0)
      list_.Problems.push_back(
          "La liste " + Quoted(path) + " : " + std::to_string(content.LongLines) +
          (content.LongLines == 1 ? " ligne trop longue ignorée." : " lignes trop longues ignorées."));
    if (content.NotLocal > 0 && list_.NotLocal == 0) list_.FirstNotLocal = content.FirstNotLocal;
    list_.NotLocal += content.NotLocal;
    reading_.push_back(file.Identity);
    for (PlaylistEntry& entry : content.Entries) {
      const std::string name = entry.File;
      Name(name, std::move(entry));
    }
    reading_.pop_back();
  }

  // Past the bounds the rest is left, and said once.
  bool Full() {
    if (!full_ && list_.Entries.size() >= kMostListEntries) full_ = true;
    if (full_ && !said_full_) {
      said_full_ = true;
      list_.Problems.push_back("La liste s'arrête à " + std::to_string(list_.Entries.size()) +
                               " fichiers : ce qui suit n'a pas été lu.");
    }
    return full_;
  }

  ListFromNames& list_;
  bool full_ = false;
  bool said_full_ = false;
  std::vector<FileIdentity> reading_;  // the playlists being read, the outermost first
};

}  // namespace

std::string ListFromNames::Message() const {
  std::string text;
  // A few lines at most: the window's bar is no log.
  constexpr std::size_t kShown = 3;
  for (std::size_t i = 0; i < Problems.size() && i < kShown; ++i) text += (text.empty() ? "" : "\n") + Problems[i];
  if (Problems.size() > kShown) text += "\n… et " + std::to_string(Problems.size() - kShown) + " autres.";
  if (NotLocal > 0)
    text += (text.empty() ? "" : "\n") + std::to_string(NotLocal) +
            (NotLocal == 1 ? " entrée n'est pas un fichier local et a été ignorée : "
                           : " entrées ne sont pas des fichiers locaux et ont été ignorées, dont : ") +
            ValidUtf8(FirstNotLocal);
  return text;
}

ListFromNames ReadNamesAndPlaylists(const std::vector<std::string>& names) {
  ListFromNames list;
  ListReader reader(list);
  for (const std::string& name : names) reader.Name(name, PlaylistEntry{});
  return list;
}

namespace {

std::string SaveText(const std::string& path, const std::string& text) {
  GError* raw_error = nullptr;
  // A new file beside the old one, synced and renamed over it; a failed write leaves the old one.
  if (!g_file_set_contents(path.c_str(), text.data(), static_cast<gssize>(text.size()), &raw_error)) {
    const GErrorPtr error(raw_error);
    return ValidUtf8(error->message);
  }
  return "";
}

}  // namespace

std::string SavePlaylist(const std::string& path, const std::vector<PlaylistEntry>& entries) {
  return SaveText(path, WriteM3u8(entries));
}

KeptList ReadKeptList(const std::string& path) {
  KeptList kept;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0 && errno == ENOENT) return kept;
  const ReadFile file = ReadBounded(path);
  if (!file.Problem.empty()) {
    kept.List.Problems.push_back("La liste gardée " + Quoted(path) + " n'a pas pu être lue : " + file.Problem + ".");
    return kept;
  }
  kept.Current = KeptListCurrent(file.Bytes);
  kept.List = ReadNamesAndPlaylists({path});
  // The entries read from the bytes looked at above: the file may have changed since, its list then
  // says which is current as best it can.
  if (kept.Current >= kept.List.Entries.size()) kept.Current = 0;
  return kept;
}

std::string SaveKeptList(const std::string& path, const std::vector<PlaylistEntry>& entries, std::size_t current) {
  if (entries.empty()) {
    if (g_remove(path.c_str()) != 0 && errno != ENOENT) return std::strerror(errno);
    return "";
  }
  const GCharsPtr folder(g_path_get_dirname(path.c_str()));
  if (g_mkdir_with_parents(folder.get(), 0700) != 0) return std::strerror(errno);
  return SaveText(path, WriteKeptList(entries, current));
}

}  // namespace app
