// The fixed reports of the small assets over a three-card register (and a
// disposed card that never shows): the lines of the state report in its
// inventory-number and location-3 forms, the three forms of the movement
// report, the three forms of the posting report, the ledger, and a
// selection that nothing meets. Amounts are those of the pictures the
// default settings give ("##.###.###,##" and the like); the lines below
// each page header (five lines with the date, the time and the firm) are
// compared whole.
#include <string>
#include <vector>

#include "assets/core/asset_code_lists.h"
#include "base/kamenicky.h"
#include "codelists/core/dimension_texts.h"
#include "common/date_text.h"
#include "common/report_hooks.h"
#include "ledger/core/link_files.h"
#include "records/assets/asset_code_lists.h"
#include "recfile/rebuild.h"
#include "smallassets/core/small_asset_document_reports.h"
#include "smallassets/core/small_asset_state_report.h"
#include "smallassets_core_fixture.h"

namespace orb::smallassets::test {
namespace {

// Builds runs of blanks so that the expected lines show their column widths as numbers. The count
// must not be negative, since the cast to size_t would turn it into a huge length.
std::string B(int n) { return std::string(size_t(n), ' '); }
std::string R(char c, int n) { return std::string(size_t(n), c); }

// Base of the report tests. SetUp stores four cards and one named location, a test then runs one
// report, and Lines or Body reads the report file back as UTF-8 lines without page header or print
// codes. Derived fixtures call this SetUp first and add their own records, so changing a card here
// changes the sums expected in several tests.
class SmallAssetReportsTest : public SmallAssetProcessingTest {
 protected:
  // The base SetUp must come first: it opens the card file that AddCard writes to, and it sets the
  // view hook that is replaced below.
  void SetUp() override {
    SmallAssetProcessingTest::SetUp();
    // The page headers go out through the report output, as the program's
    // print module stores it.
    common::WriteReportLineHook.Set([](std::string_view t) { print::WriteReportLine(t); });
    common::WriteReportTitleLineHook.Set([](std::string_view t) { print::WriteReportTitleLine(t); });
    common::SetCondenseCodeHook.Set(print::SetCondenseCode);
    common::SetEmphasisHook.Set(print::SetEmphasis);
    common::WriteReportCode16Hook.Set(print::WriteReportCode16);
    common::WriteReportCode17Hook.Set(print::WriteReportCode17);
    // Replaces the hook of the base fixture, which keeps the bytes of each shown file in `shown`.
    // Here the names alone are collected, and Lines uses their count to check that the report was
    // offered to the viewer once.
    recfile::ViewReportHook.Set([this](std::string_view name) { viewed.emplace_back(name); });
    // The list of kinds is opened but left empty. Reports that look up a kind name therefore get
    // the "Bez druhu" text, until a test fills the list through AddSmallAssetKind.
    assets::OpenAssetList(assets::TAssetListId::Kinds);
    OpenLocation3();
    // Quantities 2, 4 and 1 add up to 7, and the totals 3000, 1002 and 99.90 to 4101.90, the grand
    // total of the unrestricted state reports below.
    AddCard(" 1", "1", "Stůl"_kam, "1", "    1", " 1", "  1", "     1", 2, 1500, common::DMYToDate(15, 1, 2024));
    AddCard(" 2", "2", "Židle"_kam, "2", "    1", " 1", "  2", "     2", 4, 250.5, common::DMYToDate(1, 2, 2024));
    // The date 0 means no date of inclusion, printed as ten blanks. This card also differs from
    // the first in cost centre and location 1 while sharing its kind and location 3, which the
    // grouping tests rely on.
    AddCard(" 1", "3", "Lampa", "1", "    2", " 2", "  1", "     1", 1, 99.9, 0);
    AddCard(" 1", "4", "Skříň"_kam, "1", "    1", " 1", "  1", "     1", 0, 10, 0);  // disposed
    // Only location 3 "1" gets a name. The chair stands in location "2", which has no record, so
    // its group line carries the text "Neumístěno".
    TLocationRecord l{};
    l.Code = "     1";
    l.Name = "Kancelář"_kam;
    ASSERT_TRUE(recfile::AddRecordWithKeys(SmallAssetLocations3().File, reinterpret_cast<uint8_t*>(&l)));
  }
  // Closes what this SetUp opened while the record engine still runs, because the base TearDown
  // ends the engine and removes the folder.
  void TearDown() override {
    CloseLocation3();
    assets::CloseAssetList(assets::TAssetListId::Kinds);
    common::ResetReportHooks();
    SmallAssetProcessingTest::TearDown();
  }

  // Stores a card straight into the open card file, without any movement document. The codes may
  // be given short, such as the inventory number "1", which the reports print right-aligned in
  // eight columns.
  static void AddCard(std::string_view kind, std::string_view inv, std::string_view name, std::string_view person,
                      std::string_view centre, std::string_view l1, std::string_view l2, std::string_view l3, double q,
                      double unit, int32_t date) {
    // The counter lives as long as the test program, so the internal numbers differ between cards
    // but do not start at 1 again in each test. No expected line of the state reports shows this
    // number.
    static int32_t number = 0;
    TSmallAssetCard c{};
    c.Version = kSmallAssetCardVersion;
    c.DMDRUH = kind;
    c.DMINVCIS = inv;
    c.DMNAZEV = name;
    c.DMODPMISTO = person;
    c.DMSTREDISK = centre;
    c.DMUMISTEN1 = l1;
    c.DMUMISTEN2 = l2;
    c.DMUMISTEN3 = l3;
    c.DMMNOZSTVI = q;
    c.DMJEDNCENA = unit;
    // The total is derived from quantity and unit price, so the two cannot disagree: 4 pieces at
    // 250.50 give 1002. The disposed card with quantity 0 gets the total 0 despite its unit price
    // of 10.
    c.DMCELKCENA = q * unit;
    c.DMDZARAZEN = date;
    c.DMINTCIS = ++number;
    // Every card gets this same value, the disposed one too. What sets that card apart is its zero
    // quantity and total, not its period.
    c.DMOBDOBIDO = kSmallAssetHeldPeriod;
    // Must run before the card is stored, so that the record and its keys hold the codes in their
    // normal form.
    NormaliseSmallAssetCard(c);
    // A failed ASSERT leaves this helper only, not the calling test, which goes on with the card
    // missing.
    ASSERT_TRUE(recfile::AddRecordWithKeys(SmallAssetCards().File, reinterpret_cast<uint8_t*>(&c)));
  }
  // Adds a kind with its state account and write-off account. The list of kinds has to be open, as
  // SetUp leaves it, because the record goes into the list's open file.
  static void AddSmallAssetKind(std::string_view code, std::string_view name, std::string_view state,
                                std::string_view writeOff) {
    assets::TSmallAssetKind k{};
    k.Code = code;
    k.Name = name;
    k.StateAccount = state;
    k.DepreciationAccount = writeOff;
    assets::NormalizeSmallAssetKind(k);
    ASSERT_TRUE(recfile::AddRecordWithKeys(assets::AssetList(assets::TAssetListId::Kinds).File,
                                           reinterpret_cast<uint8_t*>(&k)));
  }

  // The report's lines as UTF-8, the print tags taken out and the page
  // header (the first five lines) left out.
  std::vector<std::string> Lines(int code) const {
    // One run of a report must show one file. A test that runs a second report has to clear
    // `viewed` before it, or this check fails.
    EXPECT_EQ(viewed.size(), 1u);
    std::string bytes = Bytes(SmallAssetFileName(code));
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < bytes.size()) {
      size_t end = bytes.find("\r\n", at);
      // A last line without a line end is still taken: `end` becomes the size of the file, and the
      // step by two then ends the loop.
      if (end == std::string::npos) end = bytes.size();
      std::string line = bytes.substr(at, end - at);
      at = end + 2;
      // The print codes come out while the line is still in its stored bytes, and the text is
      // converted to UTF-8 afterwards.
      print::StripPrintCodes(line);
      lines.push_back(KamenickyToUtf8(line));
    }
    // A report shorter than the page header is returned as it is, so the size checks in the tests
    // fail there rather than an erase past the end.
    if (lines.size() >= 5) lines.erase(lines.begin(), lines.begin() + 5);
    return lines;
  }
  // The lines between the rule under the heading and the conditions.
  std::vector<std::string> Body(int code) const {
    std::vector<std::string> lines = Lines(code);
    std::vector<std::string> body;
    // Indexes 0 and 1 are the column heading and its rule. Reading stops at the first empty line,
    // so Body does not suit reports that put empty lines between their groups; those tests take
    // Lines and count positions themselves.
    for (size_t i = 2; i < lines.size() && lines[i] != ""; ++i) body.push_back(lines[i]);
    return body;
  }
  std::vector<std::string> viewed;
};

// The numbers block of a card: quantity, unit price, total, date of
// inclusion (10 blanks when missing).
std::string Numbers(const char* q, const char* unit, const char* total, const char* date) {
  // The arguments come already padded: 11 columns for the quantity, 13 for each amount and 10 for
  // the date. In these detail lines the quantity has a decimal point ("2.00") while the amounts
  // have a comma ("1.500,00").
  return std::string(" ") + q + " " + unit + " " + total + "  " + date;
}

// Type 0 lists the cards by inventory number without groups. The sum line puts its figures under
// their columns: the quantity ends at column 52 and the total at column 80, as in the card lines.
TEST_F(SmallAssetReportsTest, StateReportByInventoryNumber) {
  TStateReportConditions c = NewStateReportConditions();
  c.type = 0;
  RunSmallAssetStateReport(c);
  const std::vector<std::string> body = Body(8);
  const std::vector<std::string> expected = {
      " "
      "       1"
      "  "
      " 1"
      "  "
      "Stůl                     " +
          Numbers("       2.00", "     1.500,00", "     3.000,00", "15.01.2024") +
          "    "
          "     1"
          " "
          "    1"
          "    "
          " 1"
          "    "
          "  1"
          "  "
          "     1",
      " "
      "       2"
      "  "
      " 2"
      "  "
      "Židle                    " +
          Numbers("       4.00", "       250,50", "     1.002,00", "01.02.2024") +
          "    "
          "     2"
          " "
          "    1"
          "    "
          " 1"
          "    "
          "  2"
          "  "
          "     2",
      " "
      "       3"
      "  "
      " 1"
      "  "
      "Lampa                    " +
          Numbers("       1.00", "        99,90", "        99,90", "          ") +
          "    "
          "     1"
          " "
          "    2"
          "    "
          " 2"
          "    "
          "  1"
          "  "
          "     1",
      R('=', 130),
      "   Součet za sestavu" + B(19) + "         7,00" + B(15) + "     4.101,90",
  };
  EXPECT_EQ(body, expected);
  // The conditions follow: the ranges at their defaults.
  const std::vector<std::string> lines = Lines(8);
  // The conditions are found by counting from the end of the report, so these positions do not
  // move when the number of cards changes.
  ASSERT_GE(lines.size(), 11u);
  EXPECT_EQ(lines[lines.size() - 8], " Podmínky výpisu ");
  EXPECT_EQ(lines[lines.size() - 7], " Druh drob.majetku od : " + B(8) + " 0  do : 99");
  EXPECT_EQ(lines[lines.size() - 6], "  Inventární číslo od : " + B(2) + "       0  do : 99999999");
}

// Type 7 puts location 3 first and sums each location. Location "1" gives 1 + 2 = 3 pieces and
// 99.90 + 3000 = 3099.90, and location "2" gives the chair alone.
TEST_F(SmallAssetReportsTest, StateReportByLocation3GroupsTheCards) {
  TStateReportConditions c = NewStateReportConditions();
  c.type = 7;
  RunSmallAssetStateReport(c);
  // Puts the columns in the order of this form: location 3 leads, and the other places follow the
  // numbers. The name must be given padded to 25 columns.
  auto line = [](const char* l3, const char* inv, const char* kind, const char* name, const std::string& numbers,
                 const char* person, const char* centre, const char* l1, const char* l2) {
    return std::string(" ") + l3 + "  " + inv + " " + kind + " " + name + "  " + numbers + "    " + person + " " +
           centre + "    " + l1 + "    " + l2;
  };
  // In a group line the dash replaces the blanks of the padded fields, so the code "     1"
  // appears as "-----1" and the name is filled to 39 columns. Group sums have no thousands
  // separator ("3099,90"), while the grand total has one ("4.101,90").
  const std::vector<std::string> expected = {
      // Location 3 "1": the lamp before the table by name.
      line("     1", "       3", " 1", "Lampa                    ",
           Numbers("       1.00", "        99,90", "        99,90", "          "), "     1", "    2", " 2", "  1"),
      line("     1", "       1", " 1", "Stůl                     ",
           Numbers("       2.00", "     1.500,00", "     3.000,00", "15.01.2024"), "     1", "    1", " 1", "  1"),
      "-"
      "-----1"
      "-"
      "Kancelář-" +
          R('-', 30) +
          "-------- 3,00"
          " " +
          R('-', 14) +
          "----- 3099,90"
          " " +
          R('-', 41),
      line("     2", "       2", " 2", "Židle                    ",
           Numbers("       4.00", "       250,50", "     1.002,00", "01.02.2024"), "     2", "    1", " 1", "  2"),
      "-"
      "-----2"
      "-"
      "Neumístěno-" +
          R('-', 28) +
          "-------- 4,00"
          " " +
          R('-', 14) +
          "----- 1002,00"
          " " +
          R('-', 41),
      R('=', 130),
      "   Součet za sestavu" + B(27) + "         7,00" + B(15) + "     4.101,90",
  };
  EXPECT_EQ(Body(8), expected);
}

// The cards are of kinds 1 and 2, so a range starting at 50 selects nothing. The report still
// writes one group line, with dashes in place of code and name, and then the grand total.
TEST_F(SmallAssetReportsTest, EmptySelectionPrintsOneEmptyGroupAndZeroTotals) {
  TStateReportConditions c = NewStateReportConditions();
  c.type = 2;
  c.kind.from = "50";  // no kind from 50 on
  RunSmallAssetStateReport(c);
  const std::vector<std::string> lines = Lines(8);
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[2], "-" + R('-', 6) + "--" + R('-', 41) +
                          "-------- 0,00"
                          " " +
                          R('-', 14) +
                          "-------- 0,00"
                          " " +
                          R('-', 40));
  // The rule of this form is 132 columns wide, against 130 in the two forms above.
  EXPECT_EQ(lines[3], R('=', 132));
  EXPECT_EQ(lines[4], "   Součet za sestavu" + B(30) + "         0,00" + B(15) + "         0,00");
  EXPECT_EQ(lines[7], " Podmínky výpisu ");
  // The changed lower bound appears in the conditions, and the upper bound keeps its default of
  // 99.
  EXPECT_EQ(lines[8], " Druh drob.majetku od : " + B(8) + "50  do : 99");
  // The type chosen is kept for the next run.
  EXPECT_EQ(NewStateReportConditions().type, 2);
}

// The recapitulation by cost centre and kind: the kind " 1" stands in two
// cost centres one after the other, and gives a kind line in each.
TEST_F(SmallAssetReportsTest, RecapitulationEndsAKindWhereTheCostCentreChanges) {
  // The upper bound " 1" leaves out the chair, which is of kind 2. That leaves the table in cost
  // centre 1 (2 pieces, 3000) and the lamp in cost centre 2 (1 piece, 99.90).
  TStateReportConditions c = NewStateReportConditions();
  c.type = 8;
  c.kind.to = " 1";
  RunSmallAssetStateReport(c);
  // The caption is asked for at run time instead of being written out, and converted because Lines
  // returns UTF-8.
  const std::string caption = KamenickyToUtf8(codelists::GetDimensionCaption(3));
  auto kindLine = [](const char* q, const char* t) { return "   1     Bez druhu" + B(18) + q + B(6) + t; };
  auto centreLine = [&caption](const char* key, const char* q, const char* t) {
    return " Za " + caption + " : " + key + "  " + R('=', 13) + q + " =====" + t + " =";
  };
  const std::vector<std::string> expected = {
      kindLine("         2,00", "      3000,00"),
      centreLine("    1", "======== 2,00", "===== 3000,00"),
  };
  const std::vector<std::string> lines = Lines(8);
  ASSERT_GE(lines.size(), 9u);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.begin() + 4), expected);
  // An empty line parts the cost centres. Body would stop here and miss the second one.
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], kindLine("         1,00", "        99,90"));
  EXPECT_EQ(lines[6], centreLine("    2", "======== 1,00", "======= 99,90"));
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[8], R('=', 70));
  // The grand total joins both cost centres: 2 + 1 = 3 pieces and 3000 + 99.90 = 3099.90.
  EXPECT_EQ(lines[9], " Součet za sestavu" + B(18) + "         3,00" + B(6) + "     3.099,90");
}

// The ledger: the kinds' state accounts on the debit side, their write-off
// accounts on the credit side; a card of a kind missing from the list is
// left out instead of blanking the report.
TEST_F(SmallAssetReportsTest, LedgerListsTheKindsAccountsAndLeavesOutAnUnknownKind) {
  AddSmallAssetKind(" 1", "Nábytek"_kam, "028100", "088100");
  // This kind has the same account on both sides, so one ledger line must carry 1,002.00 as debit
  // and as credit.
  AddSmallAssetKind(" 2", "Sedačky", "028200", "028200");
  // Kind 9 is not in the list. Its 50.00 must appear neither in a line nor in the totals, which
  // stay at 4,101.90.
  AddCard(" 9", "5", "Stojan", "1", "    1", " 1", "  1", "     1", 1, 50, 0);
  TLedgerReportConditions c = NewLedgerReportConditions();
  RunSmallAssetLedgerReport(c);
  // The lines are ordered by account. Kind 1 gives 3000 + 99.90 = 3,099.90, debited to 028100 and
  // credited to 088100, so both sides end equal. This report writes a comma for thousands and a
  // point for decimals.
  const std::vector<std::string> expected = {
      "028100" + B(3) + B(35) + B(9) + "3,099.90" + B(13) + "0.00",
      "028200" + B(3) + B(35) + B(9) + "1,002.00" + B(9) + "1,002.00",
      "088100" + B(3) + B(35) + B(13) + "0.00" + B(9) + "3,099.90",
      R('-', 80),
      B(9) + "C e l k e m" + B(24) + B(9) + "4,101.90" + B(9) + "4,101.90",
      R('=', 80),
  };
  EXPECT_EQ(Body(9), expected);
}

// Adds two movement kinds and three documents: a receipt in 02-24, a receipt in 03-24 and a
// transfer in 03-24. AddKind names a kind "Druh " plus its two-character code, hence the two
// blanks in "Druh  1".
class SmallAssetMovementReportTest : public SmallAssetReportsTest {
 protected:
  void SetUp() override {
    SmallAssetReportsTest::SetUp();
    AddKind(" 1", smReceipt);
    AddKind(" 8", smTransfer);
    Add("02-24", " 1", "1", "1", "Stůl"_kam, 2, 1500, 1, 0);
    Add("03-24", " 1", "2", "2", "Židle"_kam, 4, 250.5, 2, 0);
    // Target and source are both card 2, so the transfer changes the place but keeps the card. The
    // receipts above pass 0 as their source card.
    Add("03-24", " 8", "3", "2", "Židle"_kam, 4, 250.5, 2, 2);
  }
  // Writes the movement directly to its file. ApplyNewMovement is not called, so the cards of the
  // base fixture keep their quantities.
  static void Add(std::string_view period, std::string_view dp, std::string_view doc, std::string_view inv,
                  std::string_view name, double q, double unit, int32_t card, int32_t oldCard) {
    TSmallAssetMovement m{};
    // The defaults go in first, so that the fields set below replace them and not the other way
    // round.
    NewSmallAssetMovementDefaults(m);
    m.POOBDOBI = period;
    m.PODDRPO = dp;
    m.PODOKLAD = doc;
    m.POFAKTURA = "101";
    // The movement carries its own kind. The chair is entered here as kind 1 although its card has
    // kind 2, and the transfer listing expects the " 1" of the movement.
    m.DMDRUH = " 1";
    m.DMINVCIS = inv;
    m.DMNAZEV = name;
    m.DMSTREDISK = "    1";
    m.DMODPOSOBA = "     1";
    m.DMUMISTEN1 = " 1";
    // A stock item given as "1" is expected in print as "1" followed by fourteen zeros, the same
    // fifteen characters that the former state gets written out below.
    m.DMUMISTEN2 = "  1";
    m.DMUMISTEN3 = "     1";
    m.DMSKLPOL = "1";
    m.DMMNOZSTVI = q;
    m.DMJEDNCENA = unit;
    m.DMCELKCENA = q * unit;
    m.TargetCard = card;
    m.SourceCard = oldCard;
    m.DMSDRUH = " 1";
    m.DMSINVCIS = common::RightAlignNumber(inv, 8);
    m.OldName = name;
    // The former cost centre is 2 and the new one is 1. This is the one place field in which the
    // two lines of the transfer differ.
    m.DMSSTREDIS = "    2";
    m.DMSODPOSOB = "     1";
    m.DMSUMISTEN1 = " 1";
    m.DMSUMISTEN2 = "  1";
    m.DMSUMISTEN3 = "     1";
    m.DMSSKLPOL = "100000000000000";
    NormaliseSmallAssetMovement(m);
    ASSERT_TRUE(recfile::AddRecordWithKeys(SmallAssetMovements().File, reinterpret_cast<uint8_t*>(&m)));
  }
  std::vector<std::string> Run(int8_t type) {
    TMovementReportConditions c = NewMovementReportConditions();
    c.type = type;
    // The range has to start early enough to take in the document of 02-24. The upper bound stays
    // at its default.
    c.period.from = "01-24";
    RunSmallAssetMovementReport(c);
    return Lines(11);
  }
};

TEST_F(SmallAssetMovementReportTest, CompleteListingKeepsAKindAcrossTwoPeriods) {
  const std::vector<std::string> lines = Run(0);
  auto detail = [](const char* doc, const char* dp, const char* inv, const char* name, const char* q, const char* u,
                   const char* t) {
    return std::string(" ") + doc + "  " + dp + "  " + "       101" + " " + inv + "  " + name + " " + "    1" + q +
           " " + u + " " + t;
  };
  // Names are padded to 30 columns counted in characters, although a letter such as "ů" takes two
  // bytes in UTF-8.
  const std::string stul = "Stůl" + B(26), zidle = "Židle" + B(25);
  ASSERT_GE(lines.size(), 13u);
  EXPECT_EQ(lines[2],
            detail("     1", " 1", "       1", stul.c_str(), "       2,00", "     1.500,00", "     3.000,00"));
  // The period line is written at the change of period, emphasised, with
  // "=" as its fill; an empty line follows.
  EXPECT_EQ(lines[3], "== Celkem za období : 02-24  " + R('=', 39) +
                          "======== 2,00"
                          " " +
                          "===== 1500,00"
                          " " +
                          "===== 3000,00");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5],
            detail("     2", " 1", "       2", zidle.c_str(), "       4,00", "       250,50", "     1.002,00"));
  // The kind " 1" ends at the next kind with the sums of both periods.
  EXPECT_EQ(lines[6], "-- Celkem za DP : 1- Druh  1 " + R('-', 39) +
                          "-------- 6,00"
                          " " +
                          "----- 1750,50"
                          " " +
                          "----- 4002,00");
  EXPECT_EQ(lines[7],
            detail("     3", " 8", "       2", zidle.c_str(), "       4,00", "       250,50", "     1.002,00"));
  EXPECT_EQ(lines[8], "-- Celkem za DP : 8- Druh  8 " + R('-', 39) +
                          "-------- 4,00"
                          " " +
                          "------ 250,50"
                          " " +
                          "----- 1002,00");
  // The period sum runs across the kinds: documents 2 and 3 give 8 pieces, 501 and 2004. At the
  // end of the report the kind line comes before the period line.
  EXPECT_EQ(lines[9], "== Celkem za období : 03-24  " + R('=', 39) +
                          "======== 8,00"
                          " " +
                          "====== 501,00"
                          " " +
                          "===== 2004,00");
  EXPECT_EQ(lines[10], "");
  EXPECT_EQ(lines[11], R('=', 110));
  EXPECT_EQ(lines[12], "   Součet za sestavu" + B(48) +
                           "        10,00"
                           " " +
                           "     2.001,00"
                           " " +
                           "     5.004,00");
}

TEST_F(SmallAssetMovementReportTest, SummaryByKindAndTransferListing) {
  {
    const std::vector<std::string> lines = Run(1);
    ASSERT_GE(lines.size(), 6u);
    // The summary gives each kind one line over both periods, with the same sums as the kind lines
    // of the complete listing.
    EXPECT_EQ(lines[2], "  1   Druh  1 " + B(23) +
                            "         6,00"
                            "  "
                            "      1750,50"
                            "    "
                            "      4002,00");
    EXPECT_EQ(lines[3], "  8   Druh  8 " + B(23) +
                            "         4,00"
                            "  "
                            "       250,50"
                            "    "
                            "      1002,00");
    EXPECT_EQ(lines[4], R('=', 85));
    EXPECT_EQ(lines[5], "   Součet za sestavu" + B(17) +
                            "        10,00"
                            "  "
                            "     2.001,00"
                            "    "
                            "     5.004,00");
  }
  // Needed because Lines expects one shown file, and the first run has already recorded its own.
  viewed.clear();
  const std::vector<std::string> lines = Run(2);
  ASSERT_GE(lines.size(), 12u);
  const std::string first = std::string("     3") + " " + " 8" + "   " + " 1" + "  " + "       2" + " " + "Židle" +
                            B(10) + " " + "    1" + " " + "     1" + "  " + " 1" + " " + "  1" + " " + "     1" + " " +
                            "100000000000000" + " " + "     2" + "        4,00" + "   " + "   250.50" + " " +
                            "     1002.00";
  // The transfer: an empty line, its line, and the former state marked "!"
  // as it stays on the same card.
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[8], first);
  EXPECT_EQ(lines[9], std::string("  původní   ") + " 1" + "  " + "       2" + " " + "Židle" + B(10) + " " + "    2" +
                          " " + "     1" + "  " + " 1" + " " + "  1" + " " + "     1" + " " + "100000000000000" + " " +
                          "     2" + "!" + "       4,00" + "   " + "   250.50" + " " + "     1002.00");
  // The line of the former state adds nothing to the sums: the kind still shows 4 pieces and 1002,
  // not twice that.
  EXPECT_EQ(lines[10], "-- Celkem za DP : 8- Druh  8 " + R('-', 61) +
                           "-------- 4,00"
                           " " +
                           "---- 250,50"
                           " " +
                           "---- 1002,00");
}

// The posting report over the period's small-asset linking file: by debit
// account with its details, by movement kind, and the account pairs.
class SmallAssetPostingReportTest : public SmallAssetReportsTest {
 protected:
  void SetUp() override {
    SmallAssetReportsTest::SetUp();
    AddKind(" 1", smReceipt);
    AddKind(" 8", smTransfer);
    // Creates the linking file for the small assets and leaves it open in `link` for the Add calls
    // that follow.
    ASSERT_TRUE(ledger::CreateAndOpenLinkFile(link, ledger::lfSmallAssets));
    Add(1, "022100", "321000", 3000, "     1", "       1");
    Add(1, "022100", "321000", 1002, "     2", "       2");
    Add(8, "022100", "388000", 500, "     3", "       2");
    Add(8, "501000", "022100", 100, "     4", "       3");
    // Closed before a report runs, so the test no longer holds the file open while the report
    // works on it.
    ledger::CloseLinkFile(link);
  }
  // Fills one posting by field numbers: 1 and 2 are the debit and credit accounts, 4 the document,
  // 10 the cost centre, 14 the inventory number and 17 the invoice.
  void Add(uint8_t kind, std::string_view md, std::string_view dal, double amount, std::string_view doc,
           std::string_view inv) {
    ledger::TLinkRecord r{};
    ledger::SetLinkRecordField(r, 1, md);
    ledger::SetLinkRecordField(r, 2, dal);
    ledger::SetLinkRecordField(r, 4, doc);
    ledger::SetLinkRecordField(r, 10, "    1");
    // The eight characters of the inventory number are followed by seven zeros, fifteen in all.
    // The detail line prints the first eight.
    ledger::SetLinkRecordField(r, 14, std::string(inv) + "0000000");
    ledger::SetLinkRecordField(r, 17, "101");
    r.POHYB = kind;
    r.DATUM = common::DMYToDate(20, 3, 2024);
    // Both sides get the same amount, so the two amount columns are equal in every line of the
    // report.
    r.MD = amount;
    r.DAL = amount;
    ledger::NormalizeLinkRecord(r);
    int32_t n = 0;
    (void)n;
    ASSERT_TRUE(recfile::AddRecordWithKeys(link, ledger::LinkBytes(r)));
  }
  std::vector<std::string> Run(int8_t type) {
    // Clearing here lets one test run several forms in turn, each with its own check for a single
    // shown file.
    viewed.clear();
    TPostingReportConditions c = NewPostingReportConditions();
    c.type = type;
    RunSmallAssetPostingReport(c);
    // The form with the account pairs goes to another report file (6) than the two detailed forms
    // (7).
    return Lines(type == 2 ? 6 : 7);
  }
  recfile::PRecordFile link = nullptr;
};

TEST_F(SmallAssetPostingReportTest, ThreeFormsOfTheLinkingFile) {
  {
    const std::vector<std::string> lines = Run(2);
    ASSERT_GE(lines.size(), 12u);
    // Two postings share this pair and merge into one line: 3000 + 1002 = 4002. With the 500 of
    // the next pair, the debit account comes to 4502.
    EXPECT_EQ(lines[2], " 022100 321000 " + B(33) +
                            "      4002,00"
                            " "
                            "      4002,00");
    EXPECT_EQ(lines[3], " 022100 388000 " + B(33) +
                            "       500,00"
                            " "
                            "       500,00");
    EXPECT_EQ(lines[4], "-022100  " + R('-', 39) +
                            "----- 4502,00"
                            " "
                            "----- 4502,00"
                            " ----");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[6], " 501000 022100 " + B(33) +
                            "       100,00"
                            " "
                            "       100,00");
    EXPECT_EQ(lines[7], "-501000  " + R('-', 39) +
                            "------ 100,00"
                            " "
                            "------ 100,00"
                            " ----");
    EXPECT_EQ(lines[9], R('=', 80));
    EXPECT_EQ(lines[10], B(48) +
                             "      4602,00"
                             " "
                             "      4602,00");
  }
  {
    const std::vector<std::string> lines = Run(1);
    ASSERT_GE(lines.size(), 10u);
    const std::string detail1 = std::string(" ") + " 1" + " " + "     1" + "  " + "       101" + "  " + "20.03.24" +
                                "  " + "       1" + "  " + "022100" + "  " + "321000" + "      3000,00" + " " +
                                "      3000,00" + "  " + "    1" + "  ";
    // Only the start of the line is compared, up to the cost centre; what follows is left open.
    EXPECT_EQ(lines[2].substr(0, detail1.size()), detail1);
    EXPECT_EQ(lines[4], "- 1- Druh  1 " + R('-', 45) +
                            "----- 4002,00"
                            " "
                            "----- 4002,00"
                            " " +
                            R('-', 25));
    EXPECT_EQ(lines[5], "");
    // Kind 8 joins postings of two debit accounts, 500 on 022100 and 100 on 501000, which gives
    // 600.
    EXPECT_EQ(lines[8], "- 8- Druh  8 " + R('-', 45) +
                            "------ 600,00"
                            " "
                            "------ 600,00"
                            " " +
                            R('-', 25));
  }
  const std::vector<std::string> lines = Run(0);
  ASSERT_GE(lines.size(), 12u);
  // Three detail lines come before this sum, since the form by debit account does not merge equal
  // pairs: 3000 + 1002 + 500 = 4502.
  EXPECT_EQ(lines[5], "--  " + R('-', 39) + " 022100 -------" +
                          "----- 4502,00"
                          " "
                          "----- 4502,00"
                          " " +
                          R('-', 25));
  EXPECT_EQ(lines[10], R('=', 110));
  // The grand total is the same in the forms by account and by pair: 4502 + 100 = 4602.
  EXPECT_EQ(lines[11], B(54) +
                           "      4602,00"
                           " "
                           "      4602,00");
}

}  // namespace
}  // namespace orb::smallassets::test
