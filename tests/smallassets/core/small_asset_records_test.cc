// The stored records: the card's normal form, keys and the conversion of
// older layouts, and the movement kinds' access flags by type.
#include "records/smallassets/small_asset_records.h"

#include <cstring>

#include "common/codepage.h"
#include "common/dates.h"
#include "common/periods.h"
#include "recfile/key_encoders.h"
#include "smallassets_core_fixture.h"

namespace orb::smallassets::test {
namespace {

using SmallAssetRecordsTest = SmallAssetsCoreTest;

// Checks the stored form of cards and movement kinds directly in memory, without a posting or
// closing run. Cards are normalised and their keys built from the result; older card images are
// assembled byte by byte, converted and compared field by field; movement kinds get their access
// flags from their type. The conversion depends on shared state, a context with a note callback
// and a running internal number, which its test sets first. This helper writes a value at a byte
// offset of such an image; it does not check the bounds, and memcpy lets it use odd offsets such
// as 281.
template <class T>
void Put(std::string& image, size_t offset, const T& v) {
  std::memcpy(image.data() + offset, &v, sizeof v);
}

TEST_F(SmallAssetRecordsTest, NormalFormAndKeys) {
  TSmallAssetCard c{};
  // The inputs are short or untidy so that each rule shows: codes are right-aligned in their
  // width, leading zeros of the inventory number go ("0042" becomes "      42"), DMSKLPOL is
  // trimmed and filled with zeros to 15, and an empty DMUMISTEN3 becomes a right-aligned "0".
  c.DMDRUH = "3";
  c.DMINVCIS = "0042";
  c.DMNAZEV = "Židle kancelářská otočná s područkami"_kam;
  c.DMSKLPOL = " 123 ";
  c.DMUMISTEN3 = "";
  c.DMSTREDISK = "12";
  c.DMINTCIS = 7;
  NormaliseSmallAssetCard(c);
  EXPECT_EQ(c.DMDRUH.view(), " 3");
  EXPECT_EQ(c.DMINVCIS.view(), "      42");
  EXPECT_EQ(c.DMSKLPOL.view(), "123" + std::string(12, '0'));
  EXPECT_EQ(c.DMUMISTEN3.view(), "     0");
  EXPECT_EQ(c.DMSTREDISK.view(), "   12");
  EXPECT_EQ(c.DMNAZEV.view().size(), 55u);

  const auto* r = reinterpret_cast<const uint8_t*>(&c);
  std::string k;
  // Only the first 25 characters of the name enter the sort key, so longer names that agree up to
  // there get the same key 2.
  const std::string sort = common::MakeSortKey(c.DMNAZEV.view().substr(0, 25));
  BuildSmallAssetCardKey(k, r, 1);
  EXPECT_EQ(k, "      42");
  // The same string is used for every key, so the builder has to replace its contents and not
  // append to them.
  BuildSmallAssetCardKey(k, r, 2);
  EXPECT_EQ(k, sort);
  BuildSmallAssetCardKey(k, r, 6);
  EXPECT_EQ(k, "     0" + sort);
  BuildSmallAssetCardKey(k, r, 9);
  EXPECT_EQ(k, "   12      42");
  BuildSmallAssetCardKey(k, r, 10);
  EXPECT_EQ(k, recfile::LongKey(7));
  // A key may come out empty for a card, although its descriptor below gives key 11 a length of
  // 40.
  BuildSmallAssetCardKey(k, r, 11);
  EXPECT_TRUE(k.empty());
  recfile::TKeyDescriptors d{};
  DescribeSmallAssetCardKeys(d);
  // Key 10, the internal number, must be unique; key 1, the inventory number, may occur more than
  // once.
  EXPECT_EQ(d[10].duplicates, 0);
  EXPECT_EQ(d[10].complete, 1);
  EXPECT_EQ(d[1].duplicates, 1);
  EXPECT_EQ(d[11].length, 40);
}

TEST_F(SmallAssetRecordsTest, ConversionOfVersionsZeroAndOne) {
  std::vector<std::pair<std::string, std::string>> notes;
  // The callback below captures nothing, so it reaches the local list through this static pointer,
  // which is set again on each run.
  static std::vector<std::pair<std::string, std::string>>* kept;
  kept = &notes;
  SmallAssetConversionContext().notesInPeriod = true;
  SmallAssetConversionContext().keepNote = [](std::string_view inv, std::string_view note) {
    kept->emplace_back(std::string(inv), std::string(note));
  };
  // The counter holds the next number to give out: the first converted card gets 1 and the two
  // after it 2 and 3.
  SmallAssetInternalNumberCounter() = 1;

  // Version 0: a disposed card with a note and its old trailer.
  std::string old(kSmallAssetCardVersion0Length, '\0');
  // Writes a string as the old layout stores it, a length byte followed by the characters. The
  // caller must keep it within the field, as nothing is cut here.
  auto text = [&old](size_t at, std::string_view t) {
    old[at] = char(t.size());
    std::memcpy(old.data() + at + 1, t.data(), t.size());
  };
  text(9, " 2");
  text(12, "      15");
  text(21, "Lampa");
  Put(old, 114, TReal48(0.0));
  Put(old, 120, TReal48(350.0));
  const common::TDayNumber classified = common::DMYToDate(1, 2, 2020);
  // The two dates are stored differently in this layout: the first as a short date that the
  // conversion has to widen to a day number, the disposal date already as a day number.
  Put(old, 132, common::DayNumberToShortDate(classified));
  const common::TDayNumber disposed = common::DMYToDate(10, 5, 2023);
  Put(old, 146, disposed);
  text(150, "stara poznamka");
  // From here on the old trailer is filled with values that differ from one another, so a field
  // read from the wrong offset shows up in the checks of DMSTANICE, DMPOCETDOK and the periods.
  old[280] = 3;
  Put(old, 281, int16_t(4));
  Put(old, 283, int16_t(common::PeriodNumber("01-20")));
  Put(old, 285, int16_t(19999));
  old[291] = 1;

  // The target is filled with 0xAA, not zeros, so that a field the conversion forgets to write
  // cannot pass as an empty one.
  std::string target(kSmallAssetCardLength, '\xAA');
  // The length goes in as the size of the old record and comes back as the size of the new one, so
  // it has to be set again before a conversion from another size.
  uint16_t length = kSmallAssetCardVersion0Length;
  ASSERT_TRUE(ConvertSmallAssetCard(reinterpret_cast<const uint8_t*>(old.data()),
                                    reinterpret_cast<uint8_t*>(target.data()), length));
  EXPECT_EQ(length, kSmallAssetCardLength);
  TSmallAssetCard c{};
  std::memcpy(&c, target.data(), sizeof c);
  EXPECT_EQ(int(c.Version), 2);
  EXPECT_EQ(c.DMINVCIS.view(), "      15");
  EXPECT_EQ(int(c.DMDZARAZEN), classified);
  EXPECT_EQ(int(c.DMDVYRAZEN), disposed);
  EXPECT_DOUBLE_EQ(double(c.DMJEDNCENA), 350.0);
  EXPECT_EQ(c.DMPOSLPOHY.view(), "0");
  EXPECT_EQ(c.DMPOSLDOKL.view(), "0");
  EXPECT_EQ(c.DMFAKTURA.view(), "0");
  EXPECT_EQ(int(c.DMINTCIS), 1);
  EXPECT_EQ(int(c.DMSTANICE), 3);
  EXPECT_EQ(int(c.DMPOCETDOK), 4);
  EXPECT_EQ(int(c.DMOBDOBIOD), common::PeriodNumber("01-20"));
  // Held to 19999 with a zero quantity: the period of the disposal date.
  EXPECT_EQ(int(c.DMOBDOBIDO), common::PeriodNumber("05-23"));
  EXPECT_EQ(int(c.Disposed), 1);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].first, "      15");
  EXPECT_EQ(notes[0].second, "stara poznamka");

  // Version 1: the count goes on within the run; version 2 is copied.
  TSmallAssetCard v1{};
  // The same source is converted twice and must get a new internal number each time, which shows
  // that the number comes from the counter and not from the record. Its DMFAKTURA "F99" is not
  // taken over and becomes "0".
  v1.Version = 1;
  v1.DMINVCIS = "16";
  v1.DMFAKTURA = "F99";
  for (int32_t want : {2, 3}) {
    length = kSmallAssetCardLength;
    ASSERT_TRUE(ConvertSmallAssetCard(reinterpret_cast<const uint8_t*>(&v1), reinterpret_cast<uint8_t*>(target.data()),
                                      length));
    std::memcpy(&c, target.data(), sizeof c);
    EXPECT_EQ(int(c.DMINTCIS), want);
    EXPECT_EQ(c.DMFAKTURA.view(), "0");
  }
  // The number 77 is one the counter would not give next, so a current record that was renumbered
  // by mistake would fail the byte comparison.
  c.DMINTCIS = 77;
  ASSERT_TRUE(
      ConvertSmallAssetCard(reinterpret_cast<const uint8_t*>(&c), reinterpret_cast<uint8_t*>(target.data()), length));
  EXPECT_EQ(std::memcmp(target.data(), &c, sizeof c), 0);
  // A deleted slot is not converted.
  old[0] = 1;
  EXPECT_FALSE(ConvertSmallAssetCard(reinterpret_cast<const uint8_t*>(old.data()),
                                     reinterpret_cast<uint8_t*>(target.data()), length));
  // The context is shared with other tests and its callback writes into the local notes, so it
  // must not outlive this test.
  SmallAssetConversionContext() = TSmallAssetConversionContext{};
}

// The 17 flags 51..67 by type as the flag string of offsets 45..67.
TEST_F(SmallAssetRecordsTest, DefaultAccessByType) {
  // The first six digits are offsets 45 to 50, the same for each type; the other 17 begin at
  // offset 51. A 0 is full access and a 1 read-only.
  struct {
    uint8_t type;
    std::string flags;  // offsets 45 .. 67
  } const cases[] = {
      {smReceipt,
       "110100"
       "00000000000001001"},
      {smIssue,
       "110100"
       "11011111110011100"},
      {smTransfer,
       "110100"
       "11011111110011100"},
      {smChange,
       "110100"
       "00000000000111000"},
      {smCancelledReceipt,
       "110100"
       "11011111110111111"},
      {smGenerated,
       "110100"
       "11011111110111111"},
      {smUnitPriceChange,
       "110100"
       "11011111110101101"},
  };
  for (const auto& c : cases) {
    TSmallAssetMovementKind k{};
    k.Type = c.type;
    DefaultKindAccess(k);
    std::string got;
    for (size_t o = 45; o <= 67; ++o) got += char('0' + KindFlag(k, o));
    EXPECT_EQ(got, c.flags) << int(c.type);
  }
  // A change of type replaces hand-made flags by the new type's defaults.
  TSmallAssetMovementKind k{};
  k.Type = smReceipt;
  DefaultKindAccess(k);
  // Offsets 54 and 45 stand for the two groups: 54 depends on the type, 45 is fixed. Both have to
  // return to read-only, whatever was set by hand.
  KindFlag(k, 54) = faHidden;
  KindFlag(k, 45) = faFull;
  k.Type = smIssue;
  DefaultKindAccess(k);
  EXPECT_EQ(KindFlag(k, 54), faReadOnly);
  EXPECT_EQ(KindFlag(k, 45), faReadOnly);
  EXPECT_EQ(KindFlag(k, 53), faFull);
  // An unknown type keeps the 17 flags, the fixed ones still set.
  k.Type = 9;
  // With type 9 the hidden flag at 55 has to survive, whereas 61 and 64 are among the fixed ones;
  // they have the same digit in each row of the table above.
  KindFlag(k, 55) = faHidden;
  DefaultKindAccess(k);
  EXPECT_EQ(KindFlag(k, 55), faHidden);
  EXPECT_EQ(KindFlag(k, 61), faFull);
  EXPECT_EQ(KindFlag(k, 64), faReadOnly);

  EXPECT_EQ(SmallAssetMovementTypeText(4), std::string("Storno příjem"_kam) + std::string(17, ' '));
  EXPECT_EQ(SmallAssetMovementTypeText(0), std::string(30, ' '));
  EXPECT_EQ(SmallAssetMovementTypeText(9), std::string(30, ' '));
  EXPECT_EQ(SmallAssetPostingAmountText(1), std::string("Změna celkové ceny"_kam) + std::string(32, ' '));
  EXPECT_EQ(SmallAssetPostingAmountText(3), "???");
  // The screen offset is not a constant shift of the argument: 9 gives 52, which is 43 more, while
  // 13 gives 55, which is 42 more.
  EXPECT_EQ(KindAccessScreenOffset(9), 52u);
  EXPECT_EQ(KindAccessScreenOffset(13), 55u);
}

}  // namespace
}  // namespace orb::smallassets::test
