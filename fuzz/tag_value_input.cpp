#include "fuzz/tag_value_input.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "player/status_walk.h"
#include "tests/fakes/transcript_log.h"
#include "tests/player/transcript_ticks.h"

namespace fuzz {

namespace {

using transcript_ticks::Rows;

// How MPlayer prints one message: a C string (it ends at the first NUL) formatted into a buffer of
// 3072 bytes, whose last line feed it keeps when the text is cut.
std::string Message(std::string_view prefix, std::string_view value) {
  const std::size_t nul = value.find('\0');
  std::string message = std::string(prefix) + std::string(value.substr(0, nul)) + "\n";
  if (message.size() > 3071) {
    message.resize(3070);
    message += '\n';
  }
  return message;
}

// The recorded run with the Title tag's three messages replaced by `messages`.
Rows WithTitle(const std::vector<std::string>& messages) {
  static const Rows recorded = fakes::ReadTranscript(VIDMORA_TAG_TRANSCRIPT);
  const std::string recordedTitle[] = {" Title: x\nID_EXIT=EOF\n", "ID_CLIP_INFO_NAME2=Title\n",
                                       "ID_CLIP_INFO_VALUE2=x\nID_EXIT=EOF\n"};
  std::string recordedMessages;
  for (const std::string& message : recordedTitle) recordedMessages += message;
  std::string replacement;
  for (const std::string& message : messages) replacement += message;
  Rows rows = recorded;
  for (fakes::TTranscriptRow& row : rows) {
    const std::size_t at = row.bytes.find(recordedMessages);
    if (row.kind != fakes::TRowKind::Out || at == std::string::npos) continue;
    row.bytes.replace(at, recordedMessages.size(), replacement);
    return rows;
  }
  std::abort();  // the recording no longer holds the tag
}

// Replays the run: what text from the file may set is the video codec's name, which MPlayer prints
// before the tags, and the tags themselves, kept as text (player/README.md).
transcript_ticks::ComparableRun Replay(const Rows& rows) {
  return transcript_ticks::ReplayComparable(rows, "/tmp/viewer/Videos/samples/forged_tags.avi",
                                            [](player::PlaybackStatus& status) {
                                              status.VideoInfo.Codec.clear();
                                              status.ClipInfo.clear();
                                            });
}

}  // namespace

void RunTagValue(std::string_view value) {
  static const transcript_ticks::ComparableRun withoutTag = Replay(WithTitle({}));
  const transcript_ticks::ComparableRun withValue = Replay(
      WithTitle({Message(" Title: ", value), "ID_CLIP_INFO_NAME2=Title\n", Message("ID_CLIP_INFO_VALUE2=", value)}));
  if (!(withValue == withoutTag)) std::abort();
}

}  // namespace fuzz
