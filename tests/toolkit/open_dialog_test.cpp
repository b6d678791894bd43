// The file-open dialog: the filter text split into named pattern lists, the entries offered in order
// with FilterIndex choosing the selected one (counted from 1), and Execute driven through a real
// GtkFileChooserDialog: a chosen file comes back in FileName, a cancelled dialog changes nothing.
#include "toolkit/open_dialog.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/gtk_test_support.h"

namespace toolkit {
namespace {

const char* const kVideo = "*.AVI;*.avi;*.WMV;*.wmv;*.MOV;*.mov;*.MKV;*.mkv;*.MP4;*.mp4";
const char* const kAudio = "*.MP3;*.mp3;*.OGG;*.ogg";

TEST(OpenDialog, ParseFilterSplitsNamesAndPatternLists) {
  struct Case {
    std::string filter;
    std::vector<FileFilter> expected;
  };
  const Case cases[] = {
      {"", {}},
      {std::string("Vidéo|") + kVideo + "|Audio|" + kAudio,
       {{"Vidéo", {"*.AVI", "*.avi", "*.WMV", "*.wmv", "*.MOV", "*.mov", "*.MKV", "*.mkv", "*.MP4", "*.mp4"}},
        {"Audio", {"*.MP3", "*.mp3", "*.OGG", "*.ogg"}}}},
      {"All files|*", {{"All files", {"*"}}}},
      // Empty patterns between separators are dropped; a name without its list is no entry.
      {"Text|*.txt;;*.TXT;|Lonely", {{"Text", {"*.txt", "*.TXT"}}}},
      {"Nothing|", {{"Nothing", {}}}},
      {"|*.a", {{"", {"*.a"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    const std::vector<FileFilter> parsed = ParseFilter(c.filter);
    ASSERT_EQ(parsed.size(), c.expected.size());
    for (std::size_t i = 0; i < parsed.size(); ++i) {
      EXPECT_EQ(parsed[i].Name, c.expected[i].Name);
      EXPECT_EQ(parsed[i].Patterns, c.expected[i].Patterns);
    }
  }
}

bool Accepts(GtkFileFilter* filter, const char* name) {
  GtkFileFilterInfo info{};
  info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
  info.display_name = name;
  return gtk_file_filter_filter(filter, &info);
}

// Answers the dialog from the main loop once it runs: optionally selects a file, waits until the
// chooser reports it selected, then gives the response.
struct Answer {
  std::string Select;
  int Response = GTK_RESPONSE_ACCEPT;
  GtkWidget* Dialog = nullptr;
  // Chosen in the dialog before the file, as the user picks an entry of the filter box.
  std::string UseFilter;
  bool Selecting = false;
  bool Answered = false;
  int Steps = 0;
  // The entry in effect when the answer was given ("" for none).
  std::string FilterAtAnswer;

  static gboolean Step(gpointer data) {
    auto* self = static_cast<Answer*>(data);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(self->Dialog);
    if (++self->Steps > 1000) {
      // The file never showed as selected: give up (Answered stays false) rather than hang.
      gtk_dialog_response(GTK_DIALOG(self->Dialog), GTK_RESPONSE_CANCEL);
      return G_SOURCE_REMOVE;
    }
    if (!self->Select.empty()) {
      if (!self->Selecting) {
        self->Selecting = true;
        if (!self->UseFilter.empty()) {
          GSList* filters = gtk_file_chooser_list_filters(chooser);
          for (GSList* f = filters; f; f = f->next)
            if (self->UseFilter == gtk_file_filter_get_name(GTK_FILE_FILTER(f->data)))
              gtk_file_chooser_set_filter(chooser, GTK_FILE_FILTER(f->data));
          g_slist_free(filters);
        }
        gtk_file_chooser_set_filename(chooser, self->Select.c_str());
        return G_SOURCE_CONTINUE;
      }
      gchar* now = gtk_file_chooser_get_filename(chooser);
      const bool selected = now && self->Select == now;
      g_free(now);
      if (!selected) return G_SOURCE_CONTINUE;
    }
    self->Answered = true;
    GtkFileFilter* filter = gtk_file_chooser_get_filter(chooser);
    self->FilterAtAnswer = filter ? gtk_file_filter_get_name(filter) : "";
    gtk_dialog_response(GTK_DIALOG(self->Dialog), self->Response);
    return G_SOURCE_REMOVE;
  }
};

struct DialogFixture {
  testsupport::TempDir Dir;
  Owned<TOpenDialog> Dialog = MakeComponent<TOpenDialog>();
  std::vector<std::string> FilterNames;
  std::string SelectedFilter;
  bool Modal = false;
  Answer Reply;

  DialogFixture() {
    for (const char* name : {"clip.avi", "song.mp3"}) std::ofstream(Dir.File(name)) << "x";
    Dialog->Filter = std::string("Vidéo|") + kVideo + "|Audio|" + kAudio;
    Dialog->OnShow = [this](GtkWidget* dialog) {
      GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
      GSList* filters = gtk_file_chooser_list_filters(chooser);
      for (GSList* f = filters; f; f = f->next)
        FilterNames.push_back(gtk_file_filter_get_name(GTK_FILE_FILTER(f->data)));
      g_slist_free(filters);
      if (GtkFileFilter* selected = gtk_file_chooser_get_filter(chooser)) {
        SelectedFilter = gtk_file_filter_get_name(selected);
        EXPECT_EQ(Accepts(selected, "clip.AVI"), SelectedFilter == "Vidéo");
        EXPECT_EQ(Accepts(selected, "song.mp3"), SelectedFilter == "Audio");
        EXPECT_FALSE(Accepts(selected, "notes.txt"));
      }
      Modal = gtk_window_get_modal(GTK_WINDOW(dialog));
      Reply.Dialog = dialog;
      g_timeout_add(20, &Answer::Step, &Reply);
    };
  }
};

TEST(OpenDialog, ExecuteReturnsTheChosenFileWithTheFirstEntrySelected) {
  DialogFixture f;
  f.Reply.Select = f.Dir.File("clip.avi");
  EXPECT_EQ(f.Dialog->FilterIndex, 1);
  ASSERT_TRUE(f.Dialog->Execute());
  EXPECT_TRUE(f.Reply.Answered);
  EXPECT_EQ(f.Dialog->FileName, f.Dir.File("clip.avi"));
  EXPECT_EQ(f.FilterNames, (std::vector<std::string>{"Vidéo", "Audio"}));
  EXPECT_EQ(f.SelectedFilter, "Vidéo");
  EXPECT_TRUE(f.Modal);
}

TEST(OpenDialog, FilterIndexTwoSelectsTheSecondEntry) {
  DialogFixture f;
  f.Dialog->FilterIndex = 2;
  f.Reply.Select = f.Dir.File("song.mp3");
  ASSERT_TRUE(f.Dialog->Execute());
  EXPECT_EQ(f.SelectedFilter, "Audio");
  EXPECT_EQ(f.Dialog->FileName, f.Dir.File("song.mp3"));
}

TEST(OpenDialog, CancelledOrClosedDialogReturnsFalseAndKeepsFileName) {
  for (int response : {GTK_RESPONSE_CANCEL, GTK_RESPONSE_DELETE_EVENT}) {
    SCOPED_TRACE(response);
    DialogFixture f;
    f.Dialog->FileName = f.Dir.File("clip.avi");
    f.Reply.Response = response;
    EXPECT_FALSE(f.Dialog->Execute());
    EXPECT_TRUE(f.Reply.Answered);
    EXPECT_EQ(f.Dialog->FileName, f.Dir.File("clip.avi"));
  }
}

// "Open" pressed with no file chosen (the empty "Recently Used" view) is no choice: the dialog stays
// open, and cancelling it then returns false with FileName as it was.
TEST(OpenDialog, OpenWithNoFileChosenIsNotAccepted) {
  DialogFixture f;
  struct Presses {
    GtkWidget* Dialog = nullptr;
    int Count = 0;
    bool OpenAfterEmptyOpen = false;
    static gboolean Press(gpointer data) {
      auto* self = static_cast<Presses*>(data);
      if (self->Count++ == 0) {
        gtk_file_chooser_unselect_all(GTK_FILE_CHOOSER(self->Dialog));
        gtk_dialog_response(GTK_DIALOG(self->Dialog), GTK_RESPONSE_ACCEPT);
        return G_SOURCE_CONTINUE;
      }
      self->OpenAfterEmptyOpen = GTK_WIDGET_VISIBLE(self->Dialog);
      gtk_dialog_response(GTK_DIALOG(self->Dialog), GTK_RESPONSE_CANCEL);
      return G_SOURCE_REMOVE;
    }
  } presses;
  f.Dialog->OnShow = [&presses](GtkWidget* dialog) {
    presses.Dialog = dialog;
    g_timeout_add(50, &Presses::Press, &presses);
  };
  EXPECT_FALSE(f.Dialog->Execute());
  EXPECT_EQ(presses.Count, 2);
  EXPECT_TRUE(presses.OpenAfterEmptyOpen);
  EXPECT_EQ(f.Dialog->FileName, "");
}

// A file chosen through the "Audio" entry: the next opening shows that entry, in effect, with the
// file selected, instead of a blank filter box listing every file.
TEST(OpenDialog, TheEntryAFileWasChosenThroughIsTheOneInEffectNextTime) {
  DialogFixture f;
  f.Reply.UseFilter = "Audio";
  f.Reply.Select = f.Dir.File("song.mp3");
  ASSERT_TRUE(f.Dialog->Execute());
  EXPECT_EQ(f.Reply.FilterAtAnswer, "Audio");
  EXPECT_EQ(f.Dialog->FilterIndex, 2);

  f.Reply = Answer{};
  f.Reply.Select = f.Dir.File("song.mp3");
  f.Reply.Response = GTK_RESPONSE_CANCEL;
  EXPECT_FALSE(f.Dialog->Execute());
  EXPECT_TRUE(f.Reply.Answered);
  EXPECT_EQ(f.Reply.FilterAtAnswer, "Audio");
  EXPECT_EQ(f.Dialog->FilterIndex, 2);
}

}  // namespace
}  // namespace toolkit
