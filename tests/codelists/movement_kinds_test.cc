// The stock movement kinds: the stored record and its keys, the default
// access flags of each movement type, the normalising of transfer kinds,
// the lookups on an open and a closed list, and SK_DRPOH.DBF read by
// python3-dbfread and imported back.
#include "codelists/core/movement_kinds.h"

#include "base/kamenicky.h"
#include "codelists/screens/movement_kinds_screens.h"
#include "dimension_lists_fixture.h"

namespace orb::codelists::test {
namespace {

// Covers the movement kinds, whose records carry a type, a table of access flags and, for
// transfers, a target kind with a warehouse range. Kind builds a record as the list would hold it,
// and the tests then change single flags or fields and normalise again to see what is kept. One
// flag, mkRNSklad, decides whether a kind is a transfer, and through that whether its warehouses
// survive. Lookups and the access table work on the shared list Record, and the DBF test compares
// an external dump and a round trip.
TMovementKindRecord Kind(std::string_view number, std::string_view name, uint8_t type) {
  TMovementKindRecord r{};
  r.CisDrPoh = number;
  r.NazDrPoh = name;
  r.TypPohybu = type;
  SetDefaultFieldAccess(r, type);
  // Normalising comes after the flags, because it reads them to decide whether the warehouses are
  // kept.
  NormalizeMovementKindRecord(r);
  return r;
}

class MovementKindsTest : public TCodeListTest {
 protected:
  void SetUp() override {
    TCodeListTest::SetUp();
    OpenMovementKinds();
  }
  // The lookup test closes the list itself, so a second close must do no harm.
  void TearDown() override {
    CloseMovementKinds();
    TCodeListTest::TearDown();
  }
};

TEST_F(MovementKindsTest, RecordsAreNormalisedWithTheirTwoKeys) {
  struct {
    std::string_view number, stored;
  } numbers[] = {{"", " 0"}, {"0", " 0"}, {"7", " 7"}, {"07", " 7"}, {"12", "12"}};
  for (const auto& c : numbers) EXPECT_EQ(Kind(c.number, "Prijem", 1).CisDrPoh.str(), c.stored) << c.number;
  const TMovementKindRecord r = Kind("5", "Prodej", 2);
  EXPECT_EQ(r.NazDrPoh.str(), "Prodej" + std::string(24, ' '));
  // An empty target kind is stored as " 0" and its name as 30 blanks.
  EXPECT_EQ(r.CisDrPohPr.str(), " 0");
  EXPECT_EQ(r.NazDrPohPr.str(), std::string(30, ' '));
  recfile::TKeyDescriptors keys{};
  DescribeMovementKindKeys(keys);
  EXPECT_EQ(keys[1].length, 2);
  // Unlike the machine number, the kind number may repeat in its index.
  EXPECT_EQ(keys[1].duplicates, 1);
  EXPECT_EQ(keys[2].length, 31);
  std::string key;
  BuildMovementKindKey(key, reinterpret_cast<const uint8_t*>(&r), 1);
  EXPECT_EQ(key, " 5");
  BuildMovementKindKey(key, reinterpret_cast<const uint8_t*>(&r), 2);
  // The name index holds a sort key made from the name, not the name itself; compare its length of
  // 31 with the field's 30 characters.
  EXPECT_EQ(key, common::MakeSortKey(r.NazDrPoh.view()));
  EXPECT_EQ(FormatMovementKindListLine(r, 1), "      5  Prodej" + std::string(24, ' '));
  EXPECT_EQ(FormatMovementKindListLine(r, 2), "  Prodej" + std::string(24, ' ') + "      5");

  // A shorter stored record is converted and normalised; a deleted slot is skipped.
  uint8_t old[60] = {};
  // The number is stored as a length byte followed by its characters, here 1 and "3" from offset
  // 4. The literal is split because "\x013" would be read as a single hexadecimal escape.
  std::memcpy(old + 4,
              "\x01"
              "3",
              2);
  uint8_t image[140];
  uint16_t length = 60;
  ASSERT_TRUE(ConvertMovementKindRecord(old, image, length));
  // The length is an in-out argument: 60 goes in and the full record size of 140 comes back.
  EXPECT_EQ(length, 140);
  EXPECT_EQ(reinterpret_cast<TMovementKindRecord*>(image)->CisDrPoh.str(), " 3");
  old[0] = 1;
  EXPECT_FALSE(ConvertMovementKindRecord(old, image, length));
}

TEST_F(MovementKindsTest, EachTypeGetsItsDefaultAccessFlags) {
  // The flags in record order H_OBDOBI .. R_OJ2, then H_PREVOD and R_OJ2_X.
  auto flags = [](const TMovementKindRecord& r) {
    std::string s;
    for (int o = mkHObdobi; o <= mkROj2; ++o) s += char('0' + MovementKindFlag(r, TMovementKindFlag(o)));
    return s + char('0' + r.HPrevod) + char('0' + r.ROj2X);
  };
  EXPECT_EQ(flags(Kind("1", "a", 1)),
            "001011111100"
            "1100011110000000"
            "00");
  EXPECT_EQ(flags(Kind("2", "a", 2)),
            "001011100000"
            "1100010000111111"
            "01");
  EXPECT_EQ(flags(Kind("3", "a", 3)),
            "001011111100"
            "1100000010000000"
            "00");
  // Types 0 and 4 set only the shared flags and leave the rest as they were.
  for (uint8_t type : {uint8_t(0), uint8_t(4)}) {
    TMovementKindRecord r = Kind("9", "a", 2);
    // Filling Access with ones makes every flag that the call clears stand out as a 0 in the text.
    std::memset(r.Access, 1, sizeof r.Access);
    SetDefaultFieldAccess(r, type);
    EXPECT_EQ(flags(r),
              "001011111101"
              "1101111110111111"
              "01")
        << int(type);
  }
  // From issue to price change: quantity forbidden, supplier allowed.
  TMovementKindRecord r = Kind("4", "a", 2);
  // The stored type is not changed here, so the flags have to follow the argument.
  SetDefaultFieldAccess(r, 3);
  EXPECT_EQ(MovementKindFlag(r, mkRMnozS), 0);
  EXPECT_EQ(MovementKindFlag(r, mkHPartner), 1);
}

TEST_F(MovementKindsTest, OnlyTransferKindsKeepTheirWarehousesAndExport) {
  TMovementKindRecord r = Kind("20", "Prevod", 2);
  r.CisDrPohPr = "21";
  r.ExportPrev = 1;
  r.Sklady = "1..5";
  NormalizeMovementKindRecord(r);
  EXPECT_FALSE(IsTransferKind(r));
  EXPECT_EQ(r.Sklady.str(), std::string(35, ' '));
  // The export mark depends on the target kind, not on the transfer flag: with target 21 it stays
  // 1 even though the warehouses were blanked.
  EXPECT_EQ(r.ExportPrev, 1);
  // Setting this flag turns the kind into a transfer. An empty range then becomes "0..99999",
  // while a range already given, such as "1..5,9", is only padded.
  MovementKindFlag(r, mkRNSklad) = 1;
  r.Sklady = "";
  NormalizeMovementKindRecord(r);
  EXPECT_TRUE(IsTransferKind(r));
  EXPECT_EQ(r.Sklady.str(), Pad("0..99999", 35));
  r.Sklady = "1..5,9";
  NormalizeMovementKindRecord(r);
  EXPECT_EQ(r.Sklady.str(), Pad("1..5,9", 35));
  // Without a target kind there is nothing to export to, so the mark is cleared although the kind
  // is still a transfer.
  r.CisDrPohPr = "0";
  NormalizeMovementKindRecord(r);
  EXPECT_EQ(r.ExportPrev, 0);
}

// The access table of a kind: each flag a check box "[X]" or "[ ]" under
// its caption, the frames of both parts whole beside the boxes.
TEST_F(MovementKindsTest, TheAccessTableShowsEachBoxOnceInsideItsFrames) {
  // The editor works on the list's Record, so the kind is put there directly and need not be in
  // the file.
  MovementKindList().Record = Kind("10", "Prijem", 1);
  std::vector<std::string> rows;
  // The rows must be read while the table is on the screen. The call is therefore queued ahead of
  // the Esc that closes it, and both before the editor starts.
  Keys().Pause(1).Call([&] {
    for (int r : {7, 9, 13, 15}) rows.push_back(Row(r));
  });
  L(platform::kKeyEsc);
  EditFieldAccessTable();
  ASSERT_EQ(rows.size(), 4u);
  for (const std::string& row : rows) {
    EXPECT_EQ(row.find("[["), std::string::npos) << row;
    // Positions count bytes: the frame character takes three in UTF-8, so four bytes cover the
    // frame and the first bracket.
    EXPECT_EQ(row.substr(2, 4), "│[") << row;  // the frame, then the first box
  }
  EXPECT_EQ(rows[0].substr(2, 14), "│[ ]    [ ] ") << rows[0];  // Období, Uzávěrka
}

TEST_F(MovementKindsTest, LookupsAndTypeTexts) {
  AddTo(MovementKindList().File, Kind("1", "Příjem z výroby"_kam, 1));
  AddTo(MovementKindList().File, Kind("12", "Výdej"_kam, 2));
  TMovementKindRecord r{};
  EXPECT_TRUE(FindMovementKind("12", r));
  EXPECT_EQ(r.TypPohybu, 2);
  EXPECT_FALSE(FindMovementKind("13", r));
  // After a miss the record still carries the number that was searched for, so true or false must
  // be checked before its other fields are used.
  EXPECT_EQ(r.CisDrPoh.str(), "13");
  EXPECT_EQ(GetMovementKindName("1"), Pad("Příjem z výroby"_kam, 30));
  EXPECT_EQ(GetMovementKindName("44"), std::string(30, ' '));
  EXPECT_EQ(MovementKindList().Record.CisDrPoh.str(), "44");
  EXPECT_EQ(LookupMovementKindName("12"), Pad("Výdej"_kam, 30));
  // For a missing kind this lookup gives an empty text, where GetMovementKindName gives 30 blanks.
  EXPECT_EQ(LookupMovementKindName("44"), "");
  EXPECT_EQ(MovementTypeText(3), Pad("Změna ceny "_kam, 30));
  EXPECT_EQ(MovementTypeText(4), Pad("Zákaz změny stavu"_kam, 30));
  // Only types 1 to 4 have a text; the values on either side, 0 and 5, give blanks instead of
  // reading past the table.
  EXPECT_EQ(MovementTypeText(0), std::string(30, ' '));
  EXPECT_EQ(MovementTypeText(5), std::string(30, ' '));
  CloseMovementKinds();
  EXPECT_EQ(GetMovementKindName("1"), std::string(30, ' '));
  EXPECT_FALSE(FindMovementKind("1", r));
}

TEST_F(MovementKindsTest, SkDrpohDbfKeepsItsFieldOrderAndComesBack) {
  TMovementKindRecord t = Kind("20", "Převod"_kam, 2);
  MovementKindFlag(t, mkRNSklad) = 1;
  t.HPrevod = 1;
  t.CisDrPohPr = "21";
  t.NazDrPohPr = "Prijem prevodem";
  t.ExportPrev = 1;
  // The flag and the target are set before this call; in the other order the warehouses would be
  // blanked and the export mark lost.
  NormalizeMovementKindRecord(t);
  AddTo(MovementKindList().File, t);
  AddTo(MovementKindList().File, Kind("3", "Inventura", 4));
  ExportMovementKindDbf(MovementKindList().File);
  const std::string dump = DbfDump(dir / "SK_DRPOH.DBF");
  std::string fields;
  // Only an "F " at the start of a line is a field line; the same two characters could also occur
  // inside a value. From "F CISDRPOH N 2 0" the loop takes the text between the first and second
  // blank.
  for (size_t p = 0; (p = dump.find("F ", p)) != std::string::npos; p += 2)
    if (p == 0 || dump[p - 1] == '\n') fields += dump.substr(p + 2, dump.find(' ', p + 2) - p - 2) + ",";
  EXPECT_EQ(fields,
            "CISDRPOH,NAZDRPOH,TYPPOHYBU,H_OBDOBI,H_DATUZA,H_CISDRPOH,H_NAZDRPOH,H_PREVOD,H_DOKLAD,H_DATPOHYB,"
            "H_FAKTURA,H_PARTNER,H_DODAVKA,H_SUMCENA,H_SUMVEDLN,H_EV_DOKLA,R_SKLAD,R_SKLPOL,R_NAZEVPOL,R_NSKLAD,"
            "R_NSKLPOL,R_MNOZS,R_CENA,R_HODNOTA,R_VEDLNAKL,R_BLOKACE,R_ZAVSTRED,R_VYKON,R_ZAKAZKA,R_STROJ,R_POZEM,"
            "R_OJ2,R_OJ2_X,CISDRPOHPR,NAZDRPOHPR,EXPORTPREV,");
  EXPECT_THAT(dump, HasSubstr("F CISDRPOH N 2 0\nF NAZDRPOH C 30 0\nF TYPPOHYBU N 1 0\nF H_OBDOBI L 1 0\n"));
  EXPECT_THAT(dump, HasSubstr("R 1 CISDRPOH 20\nR 1 NAZDRPOH "));
  EXPECT_THAT(dump, HasSubstr("R 1 TYPPOHYBU 2\n"));
  EXPECT_THAT(dump, HasSubstr("R 1 H_PREVOD T\n"));
  EXPECT_THAT(dump, HasSubstr("R 1 R_NSKLAD T\n"));
  EXPECT_THAT(dump, HasSubstr("R 1 CISDRPOHPR 21\nR 1 NAZDRPOHPR Prijem prevodem\nR 1 EXPORTPREV T\n"));
  EXPECT_THAT(dump, HasSubstr("R 0 TYPPOHYBU 4\n"));
  // Type 4 sets only the shared flags, and Kind starts from a zeroed record, so this flag stays
  // off. Kind 3 is record 0 because the export follows the number order.
  EXPECT_THAT(dump, HasSubstr("R 0 R_CENA F\n"));
  // The warehouses are not exchanged: the imported transfer kind gets the whole range.
  const std::vector<TMovementKindRecord> before = InKeyOrder<TMovementKindRecord>(MovementKindList().File, 1);
  ExpectRoundTrip<TMovementKindRecord>(MovementKindList().File, ExportMovementKindDbf, ImportMovementKindDbf,
                                       OpenMovementKinds, CloseMovementKinds, dir / "SK_DRPOH");
  // The range was already filled in when the record was normalised with an empty Sklady, so the
  // import, which fills in the same value, can match it.
  EXPECT_EQ(before[1].Sklady.str(), Pad("0..99999", 35));

  // The stock exchange's numbering of the fields.
  EXPECT_EQ(MovementKindDbfFieldName(0), "CISDRPOH");
  // The numbering differs from the order in the file: H_PREVOD stands eighth in the DBF but has
  // number 34 here, so number 7 is H_DOKLAD.
  EXPECT_EQ(MovementKindDbfFieldName(7), "H_DOKLAD");
  EXPECT_EQ(MovementKindDbfFieldName(30), "R_OJ2");
  EXPECT_EQ(MovementKindDbfFieldName(31), "CISDRPOHPR");
  EXPECT_EQ(MovementKindDbfFieldName(34), "H_PREVOD");
  EXPECT_EQ(MovementKindDbfFieldName(35), "R_OJ2_X");
  EXPECT_EQ(MovementKindDbfFieldName(36), "");
}

}  // namespace
}  // namespace orb::codelists::test
