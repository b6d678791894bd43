#include "app/window/cover_loader.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <utility>

#include "app/storage/cover_file.h"

namespace app {

namespace {

// How much of the picture the decoder is given at a time: a picture found too large stops it early.
constexpr std::size_t kDecodeChunkBytes = 64u << 10;

using LoaderPtr = GlibOwned<GdkPixbufLoader, g_object_unref>;

struct DecodeSize {
  bool refused = false;
};

// Told the picture's size before its pixels: one too large is refused (a size of 0 stops GdkPixbuf's
// decoders), a large one scaled down as it is decoded.
void SizePrepared(GdkPixbufLoader* loader, gint width, gint height, gpointer data) {
  auto* size = static_cast<DecodeSize*>(data);
  if (width <= 0 || height <= 0 || static_cast<long>(width) * height > kCoverDecodedPixels) {
    size->refused = true;
    gdk_pixbuf_loader_set_size(loader, 0, 0);
    return;
  }
  const double scale =
      std::min({1.0, static_cast<double>(kCoverShownPixels) / width, static_cast<double>(kCoverShownPixels) / height});
  if (scale < 1.0)
    gdk_pixbuf_loader_set_size(loader, std::max(1, static_cast<int>(width * scale)),
                               std::max(1, static_cast<int>(height * scale)));
}

// What a load hands from the main loop to its worker and back.
struct LoadJob {
  std::string path;
  CoverLoader::Loaded loaded;
};

void ReadAndDecode(GTask* task, gpointer /*source*/, gpointer data, GCancellable* cancellable) {
  const auto* job = static_cast<const LoadJob*>(data);
  player::ViewPicture picture;
  if (!g_cancellable_is_cancelled(cancellable))
    if (const std::optional<std::string> bytes = ReadEmbeddedCover(job->path)) picture = DecodeCover(*bytes);
  // The reference goes to the main loop; the task drops it when nobody takes it.
  g_task_return_pointer(task, picture ? g_object_ref(picture.get()) : nullptr, g_object_unref);
}

void Finished(GObject* /*source*/, GAsyncResult* result, gpointer /*data*/) {
  GTask* task = G_TASK(result);
  // A cancelled task answers with an error and no picture: its loader moved on or is gone.
  const player::ViewPicture picture =
      player::AdoptViewPicture(static_cast<GdkPixbuf*>(g_task_propagate_pointer(task, nullptr)));
  if (!picture) return;
  const auto* job = static_cast<const LoadJob*>(g_task_get_task_data(task));
  try {
    job->loaded(picture);
  } catch (const std::exception& error) {
    // Nothing may leave a GLib callback: the cover is left out.
    std::fprintf(stderr, "vidmora: the cover could not be shown: %s\n", error.what());
  }
}

}  // namespace

player::ViewPicture DecodeCover(const std::string& bytes) {
  const LoaderPtr loader(gdk_pixbuf_loader_new());
  DecodeSize size;
  g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(SizePrepared), &size);
  bool written = true;
  for (std::size_t at = 0; at < bytes.size() && written && !size.refused; at += kDecodeChunkBytes) {
    const std::size_t length = std::min(kDecodeChunkBytes, bytes.size() - at);
    written =
        gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes.data() + at), length, nullptr);
  }
  // Closed in every case: a loader must be, before it goes.
  const bool closed = gdk_pixbuf_loader_close(loader.get(), nullptr);
  if (!written || !closed || size.refused) return {};
  GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
  return pixbuf ? player::AdoptViewPicture(GDK_PIXBUF(g_object_ref(pixbuf))) : player::ViewPicture();
}

void CoverLoader::Load(const std::string& path, Loaded loaded) {
  Cancel();
  cancellable_.reset(g_cancellable_new());
  GTask* task = g_task_new(nullptr, cancellable_.get(), &Finished, nullptr);
  g_task_set_task_data(task, std::make_unique<LoadJob>(LoadJob{path, std::move(loaded)}).release(),
                       [](gpointer job) { delete static_cast<LoadJob*>(job); });
  g_task_run_in_thread(task, &ReadAndDecode);
  // The running thread and the callback to come hold the task.
  g_object_unref(task);
}

void CoverLoader::Cancel() {
  if (cancellable_) g_cancellable_cancel(cancellable_.get());
  cancellable_.reset();
}

}  // namespace app
