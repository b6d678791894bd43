// The caption of a file without pictures from the tags MPlayer reported: which tags give the title and
// the artist, and how outside text is made safe to show.
#include "app/logic/sound_only_caption.h"

#include <string>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>

namespace {

using app::SoundOnlyCaption;
using Tags = std::vector<player::TClipInfo>;

struct TagCase {
  const char* Name;
  Tags Info;
  std::string Caption;  // for the file "/music/piste 1.ogg"
};

class SoundOnlyCaptionTest : public testing::TestWithParam<TagCase> {};

TEST_P(SoundOnlyCaptionTest, TakesTheTitleAndArtistOrTheFileName) {
  EXPECT_EQ(SoundOnlyCaption(GetParam().Info, "/music/piste 1.ogg"), GetParam().Caption);
}

const std::string kLong(300, 'a');

INSTANTIATE_TEST_SUITE_P(
    Tags, SoundOnlyCaptionTest,
    testing::Values(
        // libavformat's names, lower case, among others.
        TagCase{"Lavf",
                {{"major_brand", "M4A "}, {"title", "Chanson d'été"}, {"artist", "Zoë & Co"}, {"encoder", "Lavf59"}},
                "Chanson d'été\nZoë & Co"},
        // MPlayer's own MP3 reader, ID3v1: capitalised, and empty fields are reported too.
        TagCase{"ID3v1", {{"Title", "Mp3 Title"}, {"Artist", ""}, {"Album", "Disque"}}, "Mp3 Title"},
        TagCase{"AnyLetterCase", {{"ARTIST", "Quelqu'un"}, {"TiTlE", "Bas de casse"}}, "Bas de casse\nQuelqu'un"},
        // Entries no line named (numbers MPlayer skipped), and a blank title before one that shows.
        TagCase{"FirstTitleThatShows", {{}, {"title", "  "}, {}, {"title", "Le titre"}}, "Le titre"},
        TagCase{"NoTags", {}, "piste 1.ogg"},
        TagCase{"OtherTagsOnly", {{"album", "Pas le titre"}, {"comment", "Pas l'artiste"}}, "piste 1.ogg"},
        TagCase{"ArtistWithoutTitle", {{"artist", "Quelqu'un"}}, "piste 1.ogg\nQuelqu'un"},
        TagCase{"NameThatOnlyBeginsLikeTitle", {{"titles", "x"}, {"title2", "y"}}, "piste 1.ogg"},
        // Outside text: bytes that are not UTF-8 become replacement characters, control characters
        // blanks, and a long line is cut with an ellipsis; markup stays as written.
        TagCase{"NotUtf8", {{"title", "Caf\xe9 <b>noir</b>"}}, "Caf\xef\xbf\xbd <b>noir</b>"},
        TagCase{"ControlCharacters", {{"title", "A\tB\x1b[31mC\r"}}, "A B [31mC"},
        TagCase{"Long", {{"title", kLong}}, std::string(app::kCaptionLineCharacters - 1, 'a') + "…"}),
    [](const testing::TestParamInfo<TagCase>& param) { return std::string(param.param.Name); });

TEST(SoundOnlyCaption, AFileNameThatIsNotUtf8IsShownReadably) {
  const std::string caption = SoundOnlyCaption({}, "/music/caf\xe9.mp3");
  EXPECT_FALSE(caption.empty());
  EXPECT_TRUE(g_utf8_validate(caption.c_str(), -1, nullptr)) << caption;
  EXPECT_EQ(caption.find('/'), std::string::npos) << caption;
}

}  // namespace
