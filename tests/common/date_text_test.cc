/*
 * Checks how dates and times are written and read by pictures, in which runs of letters mark the
 * fields and other characters stand for themselves. The same pictures serve both directions, and
 * the standard ones are chosen by the shared DateTextSettings. Reading also depends on the global
 * working date, which supplies a month or year left blank, so the fixture sets that date before
 * each test.
 */
#include "common/date_text.h"

#include <gtest/gtest.h>

#include "base/kamenicky.h"

namespace orb::common {
namespace {

class DateText : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDateTextSettings();
    // The expected month 12 and year 2026 for blank fields come from this date.
    SetWorkingDate(DMYToDate(21, 12, 2026));
  }
  void TearDown() override { ResetDateTextSettings(); }
  static TDayNumber D(int d, int m, int y) { return DMYToDate(int16_t(d), int16_t(m), int16_t(y)); }
};

// The length of a run is the width of the field. Lower-case day and month letters pad with zeros
// and upper-case ones with blanks, while a two-digit year keeps its zero either way: "DDMMRR" for
// 9 January 2000 gives " 9", " 1" and "00". Names are cut or padded to the width, and their case
// follows the letters. Date 0 leaves the fields blank but keeps the separators.
TEST_F(DateText, FormattingByPictures) {
  const struct {
    const char* picture;
    TDayNumber date;
    std::string text;
  } cases[] = {
      {"dd.mm.rrrr", D(5, 3, 2024), "05.03.2024"},
      {"d.m.rrrr", D(5, 3, 2024), "5.3.2024"},
      {"DD.MM.RR", D(5, 3, 2024), " 5. 3.24"},
      {"dd.mm.rrrr", 0, "  .  .    "},
      {"MM-RR", D(1, 5, 2004), " 5-04"},
      {"mm-rr", D(1, 5, 2004), "05-04"},
      {"DDMMRR", D(9, 1, 2000), " 9 100"},
      {"dd/mm/rr", D(31, 12, 1999), "31/12/99"},
      {"nnn rrrr", D(1, 5, 2024), std::string("kvě 2024"_kam)},
      {"NNN rrrr", D(1, 5, 2024), std::string("KVĚ 2024"_kam)},
      {"wwwwwww dd.mm.", D(5, 5, 2024), std::string("neděle  05.05."_kam)},  // a Sunday
      {"w dd", D(5, 5, 2024), "n 05"},
      {"WW dd", D(5, 5, 2024), "NE 05"},
      {"WW dd", D(8, 5, 2024), std::string("ST 08"_kam)},
      {"nnnnnnnnnn", D(7, 7, 2024), std::string("červenec  "_kam)},
      {"dd.mm. dd", D(5, 3, 2024), "05.03. dd"},  // only the first run is a field
      {"rrrrr", D(5, 3, 2024), "02024"},
  };
  for (const auto& c : cases) EXPECT_EQ(DateToText(c.picture, c.date), c.text) << c.picture;
  EXPECT_EQ(DMYToText("dd.mm.rrrr", 5, 3, 24), "05.03.2024");
  EXPECT_EQ(DateToTextWorking("dd.mm.rrrr"), "21.12.2026");
  // The result is limited to 40 characters, however long the picture is.
  std::string longPic(50, 'x');
  EXPECT_EQ(DateToText(longPic, D(1, 1, 2024)).size(), 40u);
}

TEST_F(DateText, ReadingDates) {
  const struct {
    const char* picture;
    const char* text;
    TDayNumber date;
  } cases[] = {
      {"dd.mm.rrrr", "05.03.2024", D(5, 3, 2024)},
      {"dd.mm.rrrr", "5 .3 .2024", D(5, 3, 2024)},  // blanks inside a field are skipped
      {"dd.mm.rr", "05.03.  ", D(5, 3, 2026)},      // the working date's year
      {"dd.mm.rr", "05.  .24", D(5, 12, 2024)},     // the working date's month
      {"dd.mm.rr", "05.03.", 0},                    // shorter than the picture
      {"dd.mm.rr", "  .03.24", 0},                  // no day
      {"dd.mm.rr", "31.04.24", 0},
      {"dd.mm.rr", "05.03.50", D(5, 3, 1950)},
      {"dd.mm.rr", "0x.03.24", 0},  // not a number
      {"DDMMRR", "010524", D(1, 5, 2024)},
      {"rrrr-mm-dd", "2024-02-29", D(29, 2, 2024)},
      {"rrrr-mm-dd", "2023-02-29", 0},
  };
  // An unreadable or impossible date gives 0, the value for no date. A blank month or year is
  // filled in, but a blank day or a text shorter than the picture is refused.
  for (const auto& c : cases) EXPECT_EQ(TextToDate(c.picture, c.text), c.date) << c.picture << " " << c.text;

  EXPECT_TRUE(IsDateTextBlank("dd.mm.rrrr", "  .  .    "));
  EXPECT_TRUE(IsDateTextBlank("dd.mm.rrrr", "00.00.0000"));
  // Fields that hold no number count as blank, just like zeros; a single usable field is enough to
  // make the text not blank.
  EXPECT_TRUE(IsDateTextBlank("dd.mm.rrrr", "ab.cd.efgh"));
  EXPECT_FALSE(IsDateTextBlank("dd.mm.rrrr", "  .03.    "));
}

TEST_F(DateText, FieldPrimitives) {
  // The last two arguments are the results for a field that is not a number (-1) and for one that
  // is blank or absent from the picture (7). The letter also finds an upper-case run.
  EXPECT_EQ(PictureFieldValue("dd.mm", "12.34", 'm', -1, 7), 34);
  EXPECT_EQ(PictureFieldValue("dd.mm", "12.  ", 'm', -1, 7), 7);
  EXPECT_EQ(PictureFieldValue("dd.mm", "12.3x", 'm', -1, 7), -1);
  EXPECT_EQ(PictureFieldValue("dd.mm", "12.34", 'h', -1, 7), 7);
  EXPECT_EQ(PictureFieldValue("dd.MM", "12.34", 'm', -1, 7), 34);
  std::string buf(5, '\0');
  FillPictureField("DD.dd", buf, 'd', 5);
  // The literal is split because "\005" would be read as one octal escape, and the length is given
  // because the text begins with zero bytes. Those zeros show that only the field's own two
  // positions were written.
  EXPECT_EQ(buf, std::string("\0\0\0"
                             "05",
                             5));  // the lower-case run is the field
  EXPECT_EQ(ReplacePictureLetter("dD.mm", 'd', '_'), "__.mm");
}

TEST_F(DateText, Times) {
  EXPECT_EQ(TimeToText("hh:mm:ss", HMSToTime(9, 5, 7)), "09:05:07");
  EXPECT_EQ(TimeToText("HH:MM", HMSToTime(9, 5, 7)), " 9: 5");
  EXPECT_EQ(TimeToText("hh:mm:ss", -1), "  :  :  ");
  // The h in "hod" is a second run of that letter, so it stays plain text.
  EXPECT_EQ(TimeToText("hh:mmhod", HMSToTime(14, 30, 0)), "14:30hod");
  // "te" switches to the twelve-hour clock, where hour 0 and hour 12 are both written as 12.
  EXPECT_EQ(TimeToText("hh:mm te", HMSToTime(13, 5, 0)), "01:05 pm");
  EXPECT_EQ(TimeToText("hh:mm te", HMSToTime(0, 30, 0)), "12:30 am");
  EXPECT_EQ(TimeToText("hh:mm te", HMSToTime(12, 0, 0)), "12:00 pm");

  const struct {
    const char* picture;
    const char* text;
    TTimeOfDay time;
  } cases[] = {
      {"hh:mm", "  :  ", 0},  // blank fields take their default 0
      {"hh:mm:ss", "23:59:59", 86399},
      {"hh:mm:ss", "23:60:00", 0},  // a 60 is accepted and carries: past midnight
      {"hh:mm:ss", "23:00:60", 23 * 3600 + 60},
      {"hh:mm:ss", "23:61:00", -1},
      {"hh:mm:ss", "24:00:00", -1},
      {"hh:mm:ss", "1x:00:00", -1},
      {"hh:mm te", "12:30 am", 1800},
      {"hh:mm te", "12:30 pm", 45000},
      {"hh:mm te", "01:05 PM", 13 * 3600 + 300},
      {"hh:mm te", "00:30 am", -1},
      {"hh:mm te", "13:00 pm", -1},
      {"hh:mm te", "11:00 xm", -1},
      {"hh:mm te", "11:00 ax", -1},
      {"hh:mm te", "11:00   ", 11 * 3600},
      {"hh:mmhod", "07:15hod", 7 * 3600 + 15 * 60},
  };
  // Failure is -1 here, because 0 is midnight. With "te" the hour must be 1 to 12, and 12 am means
  // hour 0, so "12:30 am" gives 1800. A blank "te" leaves the hour as typed.
  for (const auto& c : cases) EXPECT_EQ(TextToTime(c.picture, c.text), c.time) << c.picture << " " << c.text;
}

TEST_F(DateText, CurrentTimeUsesTheClock) {
  THookScope<TClockReading()> clock(SystemClockHook, [] {
    TClockReading c;
    c.year = 2026;
    c.month = 12;
    c.day = 21;
    c.hours = 8;
    c.minutes = 4;
    c.seconds = 3;
    return c;
  });
  EXPECT_EQ(CurrentTimeText("hh:mm:ss"), "08:04:03");
}

// Settings 0 and 9 are not among the known formats and fall back to the first picture.
TEST_F(DateText, StandardPicturesFollowTheSettings) {
  const struct {
    uint8_t date, time;
    const char *longPic, *shortPic, *timePic;
  } cases[] = {
      {1, 1, "dd.mm.rrrr", "dd.mm.rr", "hh:mm:ss"},
      {2, 2, "dd-mm-rrrr", "dd-mm-rr", "hh:mmhod"},
      {3, 3, "dd/mm/rrrr", "dd/mm/rr", "        "},
      {0, 9, "dd.mm.rrrr", "dd.mm.rr", "hh:mm:ss"},
  };
  for (const auto& c : cases) {
    DateTextSettings.formatDatumu = c.date;
    DateTextSettings.formatCasu = c.time;
    EXPECT_EQ(LongDatePicture(), c.longPic);
    EXPECT_EQ(ShortDatePicture(), c.shortPic);
    EXPECT_EQ(TimePicture(), c.timePic);
  }
  // Time format 3 hides the time: its picture is eight blanks without a field, so any time comes
  // out blank at the usual width.
  DateTextSettings.formatCasu = 3;
  EXPECT_EQ(TimeToText(TimePicture(), HMSToTime(10, 11, 12)), "        ");
}

}  // namespace
}  // namespace orb::common
