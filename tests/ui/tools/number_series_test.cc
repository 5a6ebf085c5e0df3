/*
 * Checks the register of number series on three levels: its record functions on a real file in a
 * test directory, the texts it builds for lists and printouts, and the interactive list driven by
 * scripted keys. The functions under test share NumberSeriesState and NumberSeriesHooks, so the
 * fixtures reset both before and after a test. OpenNumberSeriesFile must come before most record
 * operations, and its index picks the module whose series the list offers. The later fixtures
 * store a small set of series, queue keys, run ChooseNumberSeries until the script ends it, then
 * compare the stored records and the captured screen with what the keys should have done.
 */
#include "ui/tools/number_series.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "base/kamenicky.h"
#include "recfile/record_layer_fixture.h"
#include "common/paths.h"
#include "common/report_hooks.h"
#include "ui/lists/browser_rows.h"
#include "common/number_text.h"

namespace orb::ui {
using namespace orb::common;
namespace {

using namespace orb::recfile;
using namespace orb::recfile::testing;

class NumberSeriesTest : public RecordLayerTest {
 protected:
  void SetUp() override {
    RecordLayerTest::SetUp();
    ResetNumberSeriesState();
    ResetNumberSeriesHooks();
    // The lambda reads dir from this fixture object, so TearDown has to reset the hook before the
    // object is destroyed.
    ProgramDirectoryOptionHook.Set([this] { return dir; });
  }
  void TearDown() override {
    // The close call takes no argument and finds its file through NumberSeriesState, so it has to
    // run before the state is reset.
    CloseNumberSeriesFile();
    ResetNumberSeriesState();
    ResetNumberSeriesHooks();
    ProgramDirectoryOptionHook.Reset();
    RecordLayerTest::TearDown();
  }
  // Builds a raw, unnormalised record: a key of "7" stays one character long. Only series slots 0
  // and 2 can be given; the others stay empty from the value initialisation, which lets tests see
  // how blank slots are filled.
  static TNumberSeries Series(std::string_view key, std::string_view station, int32_t owner, int32_t index,
                              std::string_view s1 = "", std::string_view s3 = "") {
    TNumberSeries r{};
    r.key = key;
    r.station = station;
    r.owner = owner;
    r.index = index;
    r.description = "Faktury";
    r.series[0] = s1;
    r.series[2] = s3;
    return r;
  }
  // Reads the whole file in the order of key 1 without applying the list filter, so records of
  // other owners, stations and modules are returned too. The position is cleared first to start
  // before the first record, and the loop ends when no next record can be read.
  std::vector<TNumberSeries> All() {
    std::vector<TNumberSeries> out;
    TRecordFile* t = NumberSeriesState.File;
    ClearKeyPosition(t, 1);
    TNumberSeries r{};
    int32_t n = 0;
    std::string key;
    while (ReadNextByKey(t, reinterpret_cast<uint8_t*>(&r), 1, n, key)) out.push_back(r);
    // The loop ends on a failed read, so the engine status is cleared here to keep that expected
    // end from showing up in later calls.
    ResetEngineStatus();
    return out;
  }
};

// Normalising gives fields their stored widths: the key is zero-filled to 6 digits, the
// description space-filled to 40 characters (7 letters and 33 spaces), and each series
// right-aligned in 10. An empty slot and "000" both end as a single 0 after nine spaces.
TEST_F(NumberSeriesTest, NormalisesKeyDescriptionAndSeries) {
  TNumberSeries r = Series("7", "00", 0, 2000, "15", "");
  r.series[1] = "000";
  NormalizeNumberSeries(r);
  EXPECT_EQ(r.key.view(), "000007");
  EXPECT_EQ(r.description.view(), std::string("Faktury") + std::string(33, ' '));
  EXPECT_EQ(r.series[0].view(), "        15");
  EXPECT_EQ(r.series[1].view(), "         0");
  EXPECT_EQ(r.series[2].view(), "         0");
  EXPECT_EQ(r.series[3].view(), "         0");
}

// Keys are normalised before the write, so "7" and "000007" name the same record. The second write
// therefore replaces the first, leaving one record with series 16 instead of two.
TEST_F(NumberSeriesTest, WriteStoresNormalisedAndRewritesSameKey) {
  OpenNumberSeriesFile(2000);
  EXPECT_EQ(NumberSeriesState.File->Name, JoinPath(dir, "CIS_RADY"));
  TNumberSeries r = Series("7", "00", 0, 2000, "15");
  ASSERT_TRUE(WriteNumberSeries(r));
  TNumberSeries again = Series("000007", "00", 0, 2000, "16");
  ASSERT_TRUE(WriteNumberSeries(again));
  auto all = All();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].key.view(), "000007");
  EXPECT_EQ(all[0].series[0].view(), "        16");
  EXPECT_EQ(all[0].series[2].view(), "         0");
  // The stored image is 118 bytes with the key at 16 as a length byte and text.
  const std::string bytes = FileBytes("CIS_RADY.DAT");
  // The literal is split because a hex escape takes in every hex digit that follows it; "\x06"
  // joined to "000007" would be read as one oversized escape. The explicit length 7 is the length
  // byte plus six digits.
  EXPECT_NE(bytes.find(std::string("\x06"
                                   "000007",
                                   7)),
            std::string::npos);
}

// Four records share the key "1" and differ only in owner, station or index, so all of those
// fields must take part in the unique key. If one were left out, a write would replace a neighbour
// and fewer than four would remain.
TEST_F(NumberSeriesTest, OwnersAndStationsKeepSeparateSeries) {
  OpenNumberSeriesFile(2000);
  TNumberSeries a = Series("1", "00", 11, 2000, "5");
  TNumberSeries b = Series("1", "00", 22, 2000, "9");
  TNumberSeries c = Series("1", "01", 11, 2000, "3");
  TNumberSeries other = Series("1", "00", 11, 5000, "4");
  ASSERT_TRUE(WriteNumberSeries(a));
  ASSERT_TRUE(WriteNumberSeries(b));
  ASSERT_TRUE(WriteNumberSeries(c));
  ASSERT_TRUE(WriteNumberSeries(other));
  auto all = All();
  ASSERT_EQ(all.size(), 4u);

  NumberSeriesHooks.Station.Set([] { return std::string("00"); });
  NumberSeriesHooks.Owner.Set([] { return int32_t(11); });
  // With station 00 and owner 11 current, mode 0 passes only a. Mode 1 drops the station condition
  // and passes a and c. Mode 2 also drops the owner for an administrator, giving a, b and c; for
  // anyone else it counts as mode 1. The record of index 5000 is never counted, because the file
  // was opened for 2000.
  struct Case {
    uint8_t mode;
    bool admin;
    int shown;  // of the three series of index 2000
  } cases[] = {{0, false, 1}, {1, false, 2}, {2, true, 3}, {2, false, 2}};
  for (const Case& k : cases) {
    NumberSeriesState.FilterMode = k.mode;
    NumberSeriesHooks.IsAdministrator.Set([&k] { return k.admin; });
    int shown = 0;
    for (const auto& r : all) shown += NumberSeriesPassesFilter(r) ? 1 : 0;
    EXPECT_EQ(shown, k.shown) << int(k.mode) << " admin " << k.admin;
  }
}

TEST_F(NumberSeriesTest, UpdateAddsMissingAndChangesStored) {
  OpenNumberSeriesFile(5000);
  // std::stoi skips leading spaces but throws on an empty string. The callback thus relies on the
  // record being normalised before it is called, since Series leaves slot 0 empty in the first
  // update.
  auto bump = [](TNumberSeries& r, void* arg) {
    r.series[0] = std::to_string(std::stoi(std::string(r.series[0].view())) + *static_cast<int*>(arg));
  };
  int step = 1;
  TNumberSeries r = Series("3", "00", 0, 5000);
  // No record exists yet, so the caller's own values are the starting point: the blank slot
  // becomes 0, the callback adds 1, and the result is stored as a new record.
  ASSERT_TRUE(UpdateNumberSeries(r, bump, &step));
  EXPECT_EQ(r.series[0].view(), "         1");
  // The update reads the stored record into the caller's variable before the callback runs, so 999
  // is lost and the result is 1 + 5 = 6. The caller also gets the saved values back.
  TNumberSeries probe = Series("3", "00", 0, 5000, "999");  // stored copy wins over the caller's
  step = 5;
  ASSERT_TRUE(UpdateNumberSeries(probe, bump, &step));
  EXPECT_EQ(probe.series[0].view(), "         6");
  auto all = All();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].series[0].view(), "         6");
}

TEST_F(NumberSeriesTest, NewRecordAndClosedRegister) {
  TNumberSeries r = Series("1", "00", 0, 1);
  // With no file open both calls report failure through their result. The null callback is
  // harmless here because the update gives up before it would need it.
  EXPECT_FALSE(WriteNumberSeries(r));
  EXPECT_FALSE(UpdateNumberSeries(r, nullptr, nullptr));
  NewNumberSeriesRecord();  // nothing to do, no crash
  NumberSeriesHooks.Station.Set([] { return std::string("07"); });
  NumberSeriesHooks.Owner.Set([] { return int32_t(1234); });
  OpenNumberSeriesFile(2000);
  // A leftover key shows that a new record starts blank: the key is cleared, while station and
  // owner come from the hooks and the index from the open call.
  NumberSeriesState.Work->key = "123";
  NewNumberSeriesRecord();
  EXPECT_EQ(NumberSeriesState.Work->key.view(), "");
  EXPECT_EQ(NumberSeriesState.Work->station.view(), "07");
  EXPECT_EQ(int32_t(NumberSeriesState.Work->owner), 1234);
  EXPECT_EQ(int32_t(NumberSeriesState.Work->index), 2000);
  EXPECT_EQ(MaskedOwnerText(1234), "******");
  // Closing also releases the work record, so pointers taken from Work must not be used after this
  // call.
  CloseNumberSeriesFile();
  EXPECT_EQ(NumberSeriesState.OpenIndex, 0);
  EXPECT_EQ(NumberSeriesState.Work, nullptr);
}

TEST_F(NumberSeriesTest, ConvertsShortRecordAndDropsDeleted) {
  // A short record of 100 bytes, with its key as a length byte at offset 16 and the text from 17.
  // Conversion has to lengthen it to 118 bytes as well as normalise it.
  std::string old(100, '\0');
  old[16] = 1;
  old[17] = '5';
  // The output is filled with a nonzero pattern so that bytes the conversion fails to write are
  // noticed. The module[9] check below would read 0x55 instead of 0 if the added tail were left
  // alone.
  std::string out(118, '\x55');
  // The length goes both ways: it enters as the size of the old record and comes back as the size
  // of the converted one.
  uint16_t length = 100;
  ASSERT_TRUE(ConvertNumberSeries(reinterpret_cast<const uint8_t*>(old.data()), reinterpret_cast<uint8_t*>(out.data()),
                                  length));
  EXPECT_EQ(length, 118);
  TNumberSeries r;
  std::memcpy(&r, out.data(), sizeof r);
  EXPECT_EQ(r.key.view(), "000005");
  EXPECT_EQ(r.series[3].view(), "         0");
  EXPECT_EQ(r.module[9], 0);
  old[0] = 1;  // a deleted record carries a link
  EXPECT_FALSE(ConvertNumberSeries(reinterpret_cast<const uint8_t*>(old.data()), reinterpret_cast<uint8_t*>(out.data()),
                                   length));
}

TEST_F(NumberSeriesTest, ListTexts) {
  TNumberSeries r = Series("42", "03", 7, 2000);
  // The text is longer than the list column. Rows give it 27 characters, counting the space after
  // "a", so the last word drops out. The _kam literals hold one byte per letter, which keeps byte
  // counts equal to screen columns.
  r.description = "Přijaté faktury tuzemsko a zahraničí"_kam;
  NormalizeNumberSeries(r);
  EXPECT_EQ(NumberSeriesRowText(r, 1),
            std::string(" 000042 03 ") + std::string("Přijaté faktury tuzemsko a "_kam) + "    2000");
  EXPECT_EQ(NumberSeriesRowText(r, 2),
            std::string(" ") + std::string("Přijaté faktury tuzemsko a "_kam) + " 000042 03" + "    2000");
  EXPECT_EQ(NumberSeriesHeading(1), std::string(" KLÍČ   ST POPIS "_kam) + std::string(24, ' ') + "INDEX ");
  EXPECT_EQ(NumberSeriesHeading(2),
            std::string(" POPIS ") + std::string(24, ' ') + std::string("KLÍČ   ST INDEX "_kam));
  // With nothing marked the text is empty, so nothing is drawn in the frame; otherwise the count
  // is right-aligned in five columns, as 12 is after three spaces.
  EXPECT_EQ(NumberSeriesMarkedText(0), "");
  EXPECT_EQ(NumberSeriesMarkedText(12), std::string(" Vybráno :   12"_kam));
  NumberSeriesHooks.Station.Set([] { return std::string("05"); });
  // The bytes for the Enter arrow stand outside the _kam literals because they are already screen
  // codes and need no conversion. The breaks after "\x01" keep the F of F2, F3 and the others, and
  // the E of ESC, from being read as further hex digits.
  EXPECT_EQ(NumberSeriesHints(), std::string("\x01"
                                             "F2\x02-Filtr \x01") +
                                     "\x11\xC4\xD9" +
                                     std::string("\x02-Převzít údaj \x01"
                                                 "F3\x02-Nový \x01"
                                                 "F4\x02-Oprava \x01"
                                                 "F7\x02-Třídění \x01"
                                                 "F8\x02-Zruš \x01"
                                                 "ESC\x02-Únik"_kam));
  EXPECT_EQ(NumberSeriesFilterMenuItems()[0], std::string("1. Aktuální stanice [05] + aktuální heslo"_kam));
}

TEST_F(NumberSeriesTest, PrintedListLinesFollowTheKeyOrder) {
  OpenNumberSeriesFile(2000);
  std::vector<std::string> lines;
  WriteReportLineHook.Set([&](std::string_view t) { lines.emplace_back(t); });
  SetEmphasisHook.Set([&](bool on) { lines.emplace_back(on ? "<E+>" : "<E->"); });
  TRecordFile* t = NumberSeriesState.File;
  TNumberSeries r = Series("5", "00", 0, 2000);
  NormalizeNumberSeries(r);
  for (int key : {1, 2}) {
    // The file's current key selects both the column order of the heading and that of the row, so
    // it must be set before either callback runs.
    t->CurrentKey = uint16_t(key);
    lines.clear();
    t->ListPageHeader();
    ASSERT_TRUE(t->ListPrintRecord(t, reinterpret_cast<const uint8_t*>(&r)));
    // The heading stands between the emphasis codes, then the record's row.
    ASSERT_GE(lines.size(), 4u);
    // Only the last four lines are compared, because the page header may print lines of its own
    // before the column heading.
    const std::vector<std::string> tail(lines.end() - 4, lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"<E+>", NumberSeriesHeading(key), "<E->", NumberSeriesRowText(r, key)}));
  }
  // The hooks write into the local vector by reference, so they are removed before it goes out of
  // scope.
  ResetReportHooks();
}

TEST_F(NumberSeriesTest, LockedRowShowsTheLockedMessageInPlaceOfStaleData) {
  TNumberSeries r = Series("5", "00", 0, 2000);
  NormalizeNumberSeries(r);
  TBrowseRow row;
  row.record = 3;
  // A record number above zero marks a row that was read, so its text comes from the buffer. The
  // same buffer is passed again below with -1, and there the key 000005 must not reach the screen.
  BuildNumberSeriesRow(row, reinterpret_cast<const uint8_t*>(&r), 1);
  EXPECT_EQ(row.text, NumberSeriesRowText(r, 1));
  row.record = -1;  // another user holds the record: the buffer holds the previous row's image
  BuildNumberSeriesRow(row, reinterpret_cast<const uint8_t*>(&r), 1);
  const std::string message("* Data jsou blokována jiným uživatelem * "_kam);
  ASSERT_EQ(row.text.size(), 250u);
  EXPECT_EQ(row.text.substr(0, message.size()), message);
  EXPECT_EQ(row.text.find(std::string(r.key.view())), std::string::npos);
}

TEST_F(NumberSeriesTest, TextFilterWithTheSwitchOffSearchesTheWholeRecord) {
  OpenNumberSeriesFile(2000);
  TNumberSeries other = Series("7", "05", 99, 5000);  // outside every filter mode
  other.description = "Faktury prijate";
  NormalizeNumberSeries(other);
  // This slot is set after normalising, so it is right-aligned by hand to the stored width of ten.
  other.series[3] = RightAlignNumber("4711", 10);
  // The search looks in several fields: "prijate" is in the description, "4711" in the fourth
  // series, "000007" in the key and "05" in the station. An empty search passes everything, and
  // "vydane" occurs nowhere.
  const struct {
    const char* search;
    bool passes;
  } cases[] = {{"", true}, {"prijate", true}, {"4711", true}, {"000007", true}, {"05", true}, {"vydane", false}};
  for (const auto& c : cases) {
    BrowseRowsState().TextFilterSearch = c.search;
    EXPECT_EQ(NumberSeriesRowPasses(other, false), c.passes) << c.search;
    EXPECT_FALSE(NumberSeriesRowPasses(other, true)) << c.search;  // the switch on: the filter mode decides
  }
  // This fixture's SetUp does not touch the browse rows state, so the search text is cleared here
  // to keep it out of later tests.
  BrowseRowsState().TextFilterSearch.clear();
}

// Menu choices count from 1 and modes from 0, so choice 2 gives mode 1. A refused choice returns
// false and leaves the mode as it was, while choice 0 counts as success without a change.
TEST_F(NumberSeriesTest, AllUsersFilterNeedsAdministrator) {
  EXPECT_TRUE(ChooseNumberSeriesFilter(2));
  EXPECT_EQ(NumberSeriesState.FilterMode, 1);
  EXPECT_FALSE(ChooseNumberSeriesFilter(3));
  EXPECT_EQ(NumberSeriesState.FilterMode, 1);
  EXPECT_TRUE(ChooseNumberSeriesFilter(0));  // Esc keeps the mode
  EXPECT_EQ(NumberSeriesState.FilterMode, 1);
  NumberSeriesHooks.IsAdministrator.Set([] { return true; });
  EXPECT_TRUE(ChooseNumberSeriesFilter(3));
  EXPECT_EQ(NumberSeriesState.FilterMode, 2);
  // A mode kept from an administrator's session does not widen another user's list.
  NumberSeriesHooks.IsAdministrator.Reset();
  // The stored mode is still 2 here; the limit is applied when the mode is used, so losing the
  // administrator's right takes effect without rewriting the state.
  EXPECT_EQ(EffectiveFilterMode(), 1);
}

}  // namespace
}  // namespace orb::ui

#include "ui/lists/browse_module_fixture.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browse_loop.h"

namespace orb::ui::testing {
namespace {

// Stores four series at station 00 so that each exclusion has one example: key 1 belongs to owner
// 22 and key 3 to module 5000. For owner 11 in module 2000 the list offers only 000002 and 000004,
// the pair on which the later key scripts count.
class NumberSeriesListTest : public BrowseModuleTest {
 protected:
  void SetUp() override {
    BrowseModuleTest::SetUp();
    ResetBrowseLoop();
    ResetBrowseCommands();
    // A fatal assertion in SetUp makes GoogleTest skip the test body, so no key script runs
    // against a list without its commands.
    ASSERT_TRUE(SetBrowseKeyCommands());
    recfile::OpenSelectionFile();
    ResetNumberSeriesState();
    ResetNumberSeriesHooks();
    ProgramDirectoryOptionHook.Set([this] { return dir; });
    NumberSeriesHooks.Owner.Set([] { return int32_t(11); });
    OpenNumberSeriesFile(2000);
    for (auto [key, owner, index] :
         {std::tuple{"1", 22, 2000}, std::tuple{"2", 11, 2000}, std::tuple{"3", 11, 5000}, std::tuple{"4", 11, 2000}}) {
      TNumberSeries r{};
      r.key = key;
      r.station = "00";
      r.owner = owner;
      r.index = index;
      r.description = std::string("Řada "_kam) + key;
      // Gives a value that can be traced to its owner: owner 11 gets 1100, which the form tests
      // look for on the screen.
      r.series[0] = std::to_string(owner * 100);
      ASSERT_TRUE(WriteNumberSeries(r));
    }
  }
  // The stored series of the current user at station 00 in module 2000.
  static TNumberSeries StoredSeries(std::string_view key) {
    // All four key fields must be filled, and the key in its six-digit stored form, because the
    // lookup works on the record image as given. On success the read replaces the probe with the
    // stored record.
    TNumberSeries probe{};
    probe.key = key;
    probe.station = "00";
    probe.owner = 11;
    probe.index = 2000;
    int32_t n = 0;
    // EXPECT is used because ASSERT macros return without a value and cannot be used in a function
    // that returns a record.
    EXPECT_TRUE(ReadRecordByKeyRef(NumberSeriesState.File, reinterpret_cast<uint8_t*>(&probe), 1, n)) << key;
    return probe;
  }
  void TearDown() override {
    CloseNumberSeriesFile();
    ResetNumberSeriesState();
    ResetNumberSeriesHooks();
    ProgramDirectoryOptionHook.Reset();
    ResetBrowseLoop();
    ResetBrowseCommands();
    BrowseModuleTest::TearDown();
  }
};

TEST_F(NumberSeriesListTest, ShowsOnlyTheUsersSeriesOfTheModuleAndTakesOne) {
  // Down moves from 000002 to 000004 and Enter takes it into Work. The checks below also expect
  // the filter callback and the window pointer to be gone from the file once the list has closed.
  Keys().Key(platform::kKeyDown).Key(platform::kKeyEnter);
  std::string shown;
  ASSERT_TRUE(ChooseNumberSeries(true));
  EXPECT_EQ(NumberSeriesState.Work->key.view(), "000004");
  EXPECT_EQ(int32_t(NumberSeriesState.Work->owner), 11);
  EXPECT_EQ(NumberSeriesState.File->MarkTest, nullptr);
  EXPECT_EQ(NumberSeriesState.File->BrowseWindow, nullptr);

  Keys().Key(platform::kKeyEsc);
  EXPECT_FALSE(ChooseNumberSeries(true));
}

TEST_F(NumberSeriesListTest, FilterModeDecidesWhichSeriesTheListOffers) {
  // downs is the number of Down keys sent before Enter. With two series offered, the second Down
  // has nowhere to go, so two presses still end on 000004.
  struct Case {
    uint8_t mode;
    bool admin;
    int downs;
    const char* key;
  } cases[] = {
      {0, false, 0, "000002"},  // owner 22's series 1 and module 5000's series 3 are not offered
      {0, false, 2, "000004"},  // the list ends at the last series offered
      {2, false, 0, "000002"},  // all users only for an administrator
      {2, true, 0, "000001"},
  };
  for (const Case& c : cases) {
    NumberSeriesState.FilterMode = c.mode;
    NumberSeriesHooks.IsAdministrator.Set([&c] { return c.admin; });
    // The file remembers where the last list stood. Clearing both the record and the key text
    // makes each case start at the first series offered.
    NumberSeriesState.File->CurrentRecord = 0;
    NumberSeriesState.File->CurrentKeyText.clear();
    for (int i = 0; i < c.downs; ++i) Keys().Key(platform::kKeyDown);
    Keys().Key(platform::kKeyEnter);
    ASSERT_TRUE(ChooseNumberSeries(true)) << int(c.mode);
    EXPECT_EQ(NumberSeriesState.Work->key.view(), c.key) << int(c.mode) << " admin " << c.admin << " downs " << c.downs;
    // No keys left over proves that the list used the whole script; a leftover key would also
    // disturb the next case.
    EXPECT_EQ(Keys().Pending(), 0u);
  }
}

TEST_F(NumberSeriesListTest, FilterMenuChangesTheOffer) {
  // Choice 3 widens the list for an administrator, so owner 22's 000001 comes first. Without that
  // right the choice is refused and mode 0 stays. Choice 2 sets mode 1, which still hides other
  // owners, so 000002 is first.
  struct Case {
    bool admin;
    char choice;
    uint8_t mode;
    const char* key;
  } cases[] = {{true, '3', 2, "000001"}, {false, '3', 0, "000002"}, {true, '2', 1, "000002"}};
  for (const Case& c : cases) {
    NumberSeriesState.FilterMode = 0;
    NumberSeriesHooks.IsAdministrator.Set([&c] { return c.admin; });
    NumberSeriesState.File->CurrentRecord = 0;
    NumberSeriesState.File->CurrentKeyText.clear();
    // The menu's hot key chooses at once; the list starts again at its top.
    Keys()
        .Key(KeyF(2))
        .Pause(1)
        .Type(std::string(1, c.choice))
        .Pause(1)
        .Key(platform::kKeyHome)
        .Key(platform::kKeyEnter);
    ASSERT_TRUE(ChooseNumberSeries(true)) << c.choice;
    EXPECT_EQ(NumberSeriesState.FilterMode, c.mode) << c.choice << " admin " << c.admin;
    EXPECT_EQ(NumberSeriesState.Work->key.view(), c.key) << c.choice << " admin " << c.admin;
    EXPECT_EQ(Keys().Pending(), 0u);
  }
}

TEST_F(NumberSeriesListTest, NewSeriesFromTheFormIsStoredNormalised) {
  // In both form modes; below the list the saved series is followed at once
  // by the next new one (left unchanged with Esc), the dialog saves one.
  for (bool below : {false, true}) {
    SCOPED_TRACE(below ? "form below the list" : "form as a dialog");
    NumberSeriesState.FormBelowList = below;
    platform::SetFlushTypeAhead(false);  // as a fresh start: the key script's pauses count on it
    // Each pass needs its own key because both write to the same file, and the second would
    // otherwise meet the record saved by the first.
    const std::string key = below ? "8" : "9";
    Keys().Key(KeyF(3));
    for (int i = 0; i < 8; ++i) Keys().Pause(1);
    // Enter leaves the key field, and the second Enter passes one more field unchanged, so the
    // next texts land in the description and the first series.
    Keys().Type(key).Key(platform::kKeyEnter).Key(platform::kKeyEnter).Type("Nova").Key(platform::kKeyEnter).Type("5");
    // F2 depends on where it is pressed: in the form it saves, while in the list it opens the
    // filter menu.
    Keys().Key(KeyF(2)).Pause(1).Pause(1);
    if (below) Keys().Key(platform::kKeyEsc).Pause(1).Pause(1);
    Keys().Key(platform::kKeyEsc);
    EXPECT_FALSE(ChooseNumberSeries(false));
    EXPECT_EQ(Keys().Pending(), 0u);
    const TNumberSeries probe = StoredSeries("00000" + key);
    EXPECT_EQ(probe.description.view(), "Nova" + std::string(36, ' '));
    EXPECT_EQ(probe.series[0].view(), "         5");
    EXPECT_EQ(probe.series[1].view(), "         0");
    EXPECT_EQ(NumberSeriesState.File->Form, nullptr);
    EXPECT_EQ(NumberSeriesState.File->FormWindow, nullptr);
  }
}

// The form below the list: the screen and the windows each time the list
// waits for a key.
class NumberSeriesFormBelowTest : public NumberSeriesListTest {
 protected:
  // What was visible at one wait for a key. The windows are copied by value because the list and
  // form are closed by the time the test looks at them.
  struct TShot {
    std::vector<std::string> form;  // the form window's rows 16 to 23, columns 14 to 66
    std::string listBottom;         // row 15, columns 14 to 79
    TWindow list, formWindow;
    int windows = 0;
  };
  void SetUp() override {
    NumberSeriesListTest::SetUp();
    TRecordFile* t = NumberSeriesState.File;
    t->CurrentRecord = 0;  // the list starts at its first series
    t->CurrentKeyText.clear();
    t->WindowRow = 1;
    auto read = BrowserState().BrowseReadKey;
    // Wraps the existing key reader and takes its picture before asking for the key. Shot 0 thus
    // shows the untouched list, and shot n the effect of the first n keys read by the list.
    BrowserState().BrowseReadKey = [this, read] {
      TShot s;
      s.form = SnapText(14, 16, 66, 23);
      s.listBottom = SnapText(14, 15, 79, 15)[0];
      TRecordFile* t = NumberSeriesState.File;
      if (t->BrowseWindow != nullptr) s.list = *static_cast<TWindow*>(t->BrowseWindow);
      if (t->FormWindow != nullptr) s.formWindow = *static_cast<TWindow*>(t->FormWindow);
      s.windows = WindowCount();
      shots.push_back(s);
      return read();
    };
  }
  static bool Has(const std::vector<std::string>& rows, std::string_view utf8) {
    for (const auto& r : rows)
      if (r.find(utf8) != std::string::npos) return true;
    return false;
  }
  // The two windows meet without overlapping: the list ends on row 15 and the form takes rows 16
  // to 23. A count of two windows rules out a dialog as well.
  static void ExpectPlaces(const TShot& s) {
    EXPECT_EQ((std::array<int, 4>{s.list.left, s.list.top, s.list.right, s.list.bottom}),
              (std::array<int, 4>{14, 3, 79, 15}))
        << "the list gives up its bottom rows to the form";
    EXPECT_EQ((std::array<int, 4>{s.formWindow.left, s.formWindow.top, s.formWindow.right, s.formWindow.bottom}),
              (std::array<int, 4>{14, 16, 66, 23}));
    EXPECT_EQ(s.windows, 2) << "no dialog over the list";
  }
  std::vector<TShot> shots;
};

TEST_F(NumberSeriesFormBelowTest, TheFormBelowTheShortenedListFollowsTheCursor) {
  // The user's series of the module: 000002 and 000004.
  Keys().Key(platform::kKeyDown).Key(platform::kKeyUp).Key(platform::kKeyEsc);
  EXPECT_FALSE(ChooseNumberSeries(false));
  ASSERT_EQ(shots.size(), 3u);
  for (const TShot& s : shots) ExpectPlaces(s);
  // The list's frame closes on row 15; the form's frame with its title is
  // row 16, its fields the rows below, its frame bottom row 23.
  EXPECT_EQ(shots[0].listBottom.substr(0, 3), "╚");
  EXPECT_NE(shots[0].form[0].find("číselné řady"), std::string::npos);
  EXPECT_EQ(shots[0].form[0].substr(0, 3), "╔");
  EXPECT_EQ(shots[0].form[7].substr(0, 3), "╚");
  // Element 0 is the frame on row 16, so element 1 is the first line of fields, holding the key
  // and the index.
  const std::string first = shots[0].form[1], second = shots[1].form[1];
  EXPECT_NE(first.find(" Klíč   : 000002"), std::string::npos) << first;
  EXPECT_NE(first.find("Index : 2000"), std::string::npos) << first;
  EXPECT_TRUE(Has(shots[0].form, " Popis  : Řada 2"));
  EXPECT_TRUE(Has(shots[0].form, " Řada 1 :       1100"));
  EXPECT_NE(second.find(" Klíč   : 000004"), std::string::npos) << "Down: the form shows the next series";
  EXPECT_TRUE(Has(shots[1].form, " Popis  : Řada 4"));
  EXPECT_NE(shots[2].form[1].find(" Klíč   : 000002"), std::string::npos) << "Up: back to the first";
  EXPECT_EQ(NumberSeriesState.File->Form, nullptr);
  EXPECT_EQ(NumberSeriesState.File->FormWindow, nullptr);
  EXPECT_EQ(WindowCount(), 0);
}

TEST_F(NumberSeriesFormBelowTest, F4EditsTheSeriesInPlaceAndTheFormShowsTheSavedValues) {
  Keys().Key(platform::kKeyDown).Key(KeyF(4));
  // Typing into a filled field replaces its content: "Upravena" and 32 spaces make up the 40
  // characters with nothing left of "Řada 4", and 77 takes the place of 1100.
  Keys().Key(platform::kKeyEnter).Key(platform::kKeyEnter).Type("Upravena").Key(platform::kKeyEnter).Type("77");
  Keys().Key(KeyF(2)).Pause(1).Pause(1).Key(platform::kKeyEsc);
  EXPECT_FALSE(ChooseNumberSeries(false));
  EXPECT_EQ(Keys().Pending(), 0u);
  const TNumberSeries probe = StoredSeries("000004");
  EXPECT_EQ(probe.description.view(), "Upravena" + std::string(32, ' '));
  EXPECT_EQ(probe.series[0].view(), "        77");
  // The list waited three times: before Down, before F4, and after the save.
  ASSERT_EQ(shots.size(), 3u);
  for (const TShot& s : shots) ExpectPlaces(s);
  EXPECT_TRUE(Has(shots[1].form, " Popis  : Řada 4"));
  EXPECT_TRUE(Has(shots[2].form, " Popis  : Upravena"));
  EXPECT_TRUE(Has(shots[2].form, " Řada 1 :         77"));
  EXPECT_NE(shots[2].form[1].find("000004"), std::string::npos);
}

// The list's hint line, the marked count in its frame, and F9: the marked
// series printed under the page header and the emphasised column heading.
TEST_F(NumberSeriesFormBelowTest, TheListShowsItsHintsAndMarkedCountAndPrintsTheMarkedSeries) {
  std::vector<std::string> frames, hints, lines;
  auto read = BrowserState().BrowseReadKey;
  // This wraps the reader the fixture has already wrapped, so the shots go on being taken beneath
  // it.
  BrowserState().BrowseReadKey = [&, read] {
    frames.push_back(ScreenRow(15));  // the list's bottom frame row above the form
    hints.push_back(ScreenRow(ScreenRows() - 1));
    return read();
  };
  std::string report;
  ListReportHooks.Open.Set([&](std::string_view name, recfile::TPlainProc header) {
    report = std::string(name);
    if (header) header();
    return true;
  });
  ListReportHooks.ListFolder.Set([] { return std::string("LST\\"); });
  std::vector<std::string> viewed;
  ListReportHooks.View.Set([&](std::string_view name) { viewed.emplace_back(name); });
  WriteReportLineHook.Set([&](std::string_view t) { lines.emplace_back(t); });
  SetEmphasisHook.Set([&](bool on) { lines.emplace_back(on ? "<E+>" : "<E->"); });
  // Ins marks the series under the cursor, 000002, F9 prints and Esc leaves. The list therefore
  // waits three times, and frames[2] is the one taken after the print.
  Keys().Key(platform::kKeyIns).Key(KeyF(9)).Key(platform::kKeyEsc);
  EXPECT_FALSE(ChooseNumberSeries(false));
  ResetReportHooks();
  ASSERT_GE(frames.size(), 3u);
  // The frame takes the count when the loop starts its next pass (here
  // after the print).
  EXPECT_EQ(frames[0].find("Vybráno"), std::string::npos) << frames[0];
  EXPECT_NE(frames[2].find(" Vybráno :    1"), std::string::npos) << frames[2];
  EXPECT_NE(hints[0].find("F2-Filtr ◄─┘-Převzít údaj F3-Nový F4-Oprava F7-Třídění F8-Zruš ESC-Únik"), std::string::npos)
      << hints[0];
  EXPECT_EQ(report, "LST\\CIS_RADY.LST");
  EXPECT_EQ(viewed, std::vector<std::string>{report});
  TNumberSeries marked = StoredSeries("000002");
  const std::vector<std::string> body = {"<E+>", NumberSeriesHeading(1), "<E->", NumberSeriesRowText(marked, 1)};
  // The heading and row are searched for as a block because page header lines come before them.
  auto at = std::search(lines.begin(), lines.end(), body.begin(), body.end());
  ASSERT_NE(at, lines.end()) << "the heading in emphasis, then the marked series";
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l == body[3]; }), 1);
  // The total of 4 counts every record in the file, including the two the list does not offer to
  // this user.
  EXPECT_EQ(lines.back(), std::string("Výpis : [1 z 4] záznamů."_kam));
}

TEST_F(NumberSeriesFormBelowTest, AListWithoutRoomForTheFormUsesTheDialog) {
  // A list that keeps nearly all its height leaves the form no room below
  // it: the loop runs the form as a dialog over the list for the edit.
  NumberSeriesState.File->WindowHeight = 16;
  Keys().Key(KeyF(4));
  Keys().Key(platform::kKeyEnter).Key(platform::kKeyEnter).Type("Dialog").Key(KeyF(2)).Pause(1).Pause(1);
  Keys().Key(platform::kKeyEsc);
  EXPECT_FALSE(ChooseNumberSeries(false));
  // The list waits before F4 and again after the save. Both waits fall outside the dialog, so the
  // first shot sees a single window.
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0].list.bottom, 20) << "the list keeps its whole height";
  EXPECT_EQ(shots[0].windows, 1);
  EXPECT_EQ(NumberSeriesState.File->WindowHeight, 0);
  const TNumberSeries probe = StoredSeries("000002");
  EXPECT_EQ(probe.description.view(), "Dialog" + std::string(34, ' '));
}

}  // namespace
}  // namespace orb::ui::testing
