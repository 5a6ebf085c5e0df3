// The customer catalogue of the report generator: the stored slot order,
// the answers of each kind of column, the reset and normalised condition
// bounds that accept every customer, and one golden report over three
// customers grouped by their ABC class, printed to the list file.
#include "partners/core/customer_columns.h"

#include <sys/stat.h>

#include <fstream>

#include "base/kamenicky.h"
#include "platform/file.h"
#include "base/tool_run.h"
#include "partners_fixture.h"
#include "print/core/header_form.h"
#include "print/core/report_cond.h"
#include "print/core/report_def.h"
#include "print/core/report_gen.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "recfile/key_encoders.h"
#include "records/shell/folders.h"
#include "common/dates.h"
#include "common/codepage.h"
#include "common/enum_names.h"
#include "print/report_folders.h"

namespace orb::partners::test {
namespace {

using print::CallColumn;

// Calls the customer report columns by slot number and request and checks the text, sort key,
// condition answer or sum fill that comes back. CallColumn is given no record, so the tests first
// write a customer into the file's record buffer, which Buffer() hands out. SetUp opens the file,
// allocates the work area, registers the columns and opens the condition bounds; TearDown gives
// these back. The last test leaves the buffer aside: it adds customers to the file itself, sorts
// and prints them, and compares the written list byte for byte.
class CustomerColumnsTest : public TPartnersTest {
 protected:
  // The base fixture is set up first and torn down last, so everything opened here lives inside
  // it. The generator is reset before the customer columns are registered, and the job is filled
  // before the work memory and accumulators are allocated.
  void SetUp() override {
    TPartnersTest::SetUp();
    print::ResetReportOutput();
    print::ResetViewer();
    ::orb::print::testing::UseReportFolders(dir.path());
    // Replaces the viewer's display step, so a finished report only leaves its name in viewed. The
    // lambda holds this and must not outlive the fixture, which is why TearDown resets it.
    print::ViewerScreen().Show.Set([this](std::string_view name) { viewed = std::string(name); });
    OpenCustomerFile();
    AllocateCustomerWorkArea();
    print::ResetReportGenerator();
    RegisterCustomerColumns();
    FillCustomerReportJob();
    print::GeneratorAllocateWork();
    print::AllocateAccumulators();
    // Besides opening the bounds this leaves maximum values in the record buffer, so a test that
    // needs a real customer must assign the whole buffer afterwards.
    ResetCustomerConditions();
  }
  // Report resources go before the customer work area, and the viewer hook is dropped while the
  // fixture it points to still exists.
  void TearDown() override {
    print::EraseSortFile();
    print::DisposeConditionsScreen();
    print::GeneratorFreeWork();
    print::FreeReportGenerator();
    print::ResetReportGenHooks();
    print::ViewerScreen().Show.Reset();
    ::orb::print::testing::ResetReportFolders();
    FreeCustomerWorkArea();
    print::ResetReportOutput();
    TPartnersTest::TearDown();
  }
  // Returns a reference, not a copy: a change made through it is what the next CallColumn sees,
  // with no write to the file.
  TCustomerRecord& Buffer() { return CustomerFile().Record; }
  std::string viewed;
};

// Stored definitions name columns by slot: every slot keeps its column.
TEST_F(CustomerColumnsTest, EverySlotKeepsItsColumn) {
  // The position in this array is the contract: entry 0 belongs to slot 1 and entry 76 to slot 77.
  // Moving or inserting a column in the middle would make stored definitions print a different
  // column.
  const char* descriptions[kCustomerColumnCount] = {"Číslo odběratele ",
                                                    "Název odběratele 1",
                                                    "Název odběratele 2",
                                                    "Ulice odběratele ",
                                                    "Obec odběratele ",
                                                    "IČ",
                                                    "SuAu",
                                                    "PSČ",
                                                    "Kód banky",
                                                    "Účet banky",
                                                    "Smluvní počet dnů splatnosti",
                                                    "Smluvní penále",
                                                    "Číslo formuláře pro tisk FA ",
                                                    "Přirážka-sleva v % odběratele",
                                                    "Daňové identifikační číslo ",
                                                    "Kód území odběratele - OBLAST",
                                                    "Konečný příjemce faktury 1",
                                                    "Konečný příjemce faktury 2",
                                                    "Příjemce faktury 1",
                                                    "Příjemce faktury  2",
                                                    "Jméno statutárního zástupce",
                                                    "Telef. statutárního zástupce",
                                                    "Jméno obchodního zástupce",
                                                    "Telef. obchodního zástupce",
                                                    "Telefax",
                                                    "Skupina odběratele",
                                                    "Typ odběratele",
                                                    "Číslo ceníku zásob",
                                                    "Počet položek v součtu",
                                                    "Pomocné pole 1",
                                                    "Pomocné pole 2",
                                                    "Pomocné pole 3",
                                                    "Pomocné pole 4",
                                                    "Pomocné pole 5",
                                                    "Pomocné pole 6",
                                                    "EMail",
                                                    "WWW stránky",
                                                    "Číslo dealera",
                                                    "Kód země",
                                                    "Typ subjektu pro DPH",
                                                    "Popis subjektu pro DPH",
                                                    "Trasa",
                                                    "Forma úhrady - kód",
                                                    "Forma úhrady - text",
                                                    "Druh subjektu",
                                                    "Datum založení karty odběratele",
                                                    "Datum zrušení karty odběratele",
                                                    "A-Třída odběratele z analýzy",
                                                    "A-Počátek sledovaného období",
                                                    "A-Konec sledovaného období",
                                                    "A-Počet dnů sledovaného období",
                                                    "A-Plnění v skladových cenách",
                                                    "A-Plnění s nulovou sklad.cenou",
                                                    "A-Plnění v prodejních cenách",
                                                    "A-Hodnota obchodní marže",
                                                    "A-Hodnota obchodní marže v [%]",
                                                    "A-Podíl[%] z celkového obratu",
                                                    "A-Fakturovaná hodnota vč.DPH",
                                                    "A-Uhrazená hodnota vč.DPH",
                                                    "A-Zbývá k úhradě vč.DPH",
                                                    "A-Datum první dodávky",
                                                    "A-Datum poslední dodávky",
                                                    "A-Průměrná splatnost",
                                                    "A-Úvěr z úhrad po splatnosti",
                                                    "Max. hodnota neuhrazených FA",
                                                    "A-Počet obchodních případů-FA",
                                                    "A-Průměrná hodnota případu-FA",
                                                    "Vlastní výběr 0",
                                                    "Vlastní výběr 1",
                                                    "Vlastní výběr 2",
                                                    "Vlastní výběr 3",
                                                    "Vlastní výběr 4",
                                                    "Vlastní výběr 5",
                                                    "Vlastní výběr 6",
                                                    "Vlastní výběr 7",
                                                    "Vlastní výběr 8",
                                                    "Vlastní výběr 9"};
  for (int slot = 1; slot <= kCustomerColumnCount; ++slot) {
    // Columns answer in the Kamenický code page while the literals here are UTF-8, so the answer
    // is converted before comparing. The other tests go the opposite way and convert their
    // literals with _kam.
    EXPECT_EQ(KamenickyToUtf8(CallColumn(uint8_t(slot), print::crDescription)), descriptions[slot - 1]) << slot;
    // After registration the map is the identity: slots count from 1, the array from 0.
    EXPECT_EQ(CustomerWorkArea()->SlotMap[slot - 1], slot);
  }
  // Slot 78 is one past the last column; an unknown slot has to answer with an empty text.
  EXPECT_EQ(CallColumn(78, print::crHeading), "");
}

TEST_F(CustomerColumnsTest, ColumnsAnswerByTheirKind) {
  print::ReportGen().CurrentDefinition = print::NewReportDefinition(kCustomerReportCode, 1);
  TCustomerRecord& r = Buffer();
  // Overwrites the whole record, so none of the maxima left by SetUp remain in the fields that are
  // not set below.
  r = Customer("42", "Novák"_kam);
  r.Formular = 7;
  r.Skupina = 1234;
  r.Typ = 0;
  r.Trasa = 15;
  r.FormaUhr = 4;
  r.DatumOtev = common::DMYToDate(5, 3, 2024);
  r.Abc = 'B';
  r.ADnyCelkm = 365;
  r.AFaktura = 1000.0;
  r.AUhrada = 250.0;
  r.APocetFa = 3;
  r.Vyber[2] = 1;
  r.SmlSplat = 14.5;
  // Expected answers are compared byte for byte. A printed text includes one trailing separator
  // blank, so the six-place number 42 becomes seven characters, while its sort key has no
  // separator. Numeric columns sort by encoded keys instead of their printed text. Slot 44 prints
  // the payment form as text but sorts by its code, 4. Own selection n sits in slot 68 + n, so
  // Vyber[2] is answered by slot 70.
  struct Case {
    int slot;
    uint8_t request;
    std::string expected;
  } cases[] = {
      {1, print::crHeading, std::string("ČÍSLO  "_kam)},
      {1, print::crText, "    42 "},
      {1, print::crSortKey, "    42"},
      {1, print::crAccumulate, "A"},
      {2, print::crText, std::string(Pad("Novák"_kam, 25)) + " "},
      {11, print::crText, "  14.50 "},  // "####.##"
      {11, print::crSortKey, recfile::RealKey(14.5)},
      {11, print::crAccumulate, "N"},
      {13, print::crText, "  7 "},
      {13, print::crSortKey, recfile::WordKey(7)},
      {26, print::crText, " 1234 "},
      {40, print::crText, "0 "},
      {40, print::crSortKey, recfile::ByteKey(0)},
      {41, print::crText, std::string(common::VatPayerKindName(0)) + " "},
      {41, print::crTestCondition, "A"},
      {42, print::crText, "   15 "},
      {44, print::crSortKey, recfile::ByteKey(4)},
      {46, print::crText, "05.03.2024 "},
      {46, print::crSortKey, recfile::LongKey(common::DMYToDate(5, 3, 2024))},
      {47, print::crText, "  .  .     "},  // no date: a blank date
      {47, print::crSortKey, recfile::LongKey(0)},
      {48, print::crText, "B "},
      {48, print::crSortKey, "B"},
      {51, print::crText, "   365 "},
      {51, print::crAccumulate, "A"},
      {58, print::crText, "       1.000,-- "},
      {60, print::crText, "         750,-- "},  // still to pay: invoiced less paid
      {60, print::crSortKey, NumberSortKey(750, 15, 2)},
      {66, print::crText, "        3 "},
      {68, print::crText, "N "},
      {70, print::crText, "A "},
      {70, print::crHeading, "2 "},
      {29, print::crHeading, std::string("POČET "_kam)},
      {29, print::crSortKey, "X"},
      {29, print::crTestCondition, "A"},
  };
  // Both the slot and the request go into the failure message, since many rows share a slot.
  for (const Case& c : cases)
    EXPECT_EQ(CallColumn(uint8_t(c.slot), c.request), c.expected) << c.slot << "/" << int(c.request);
  // The still-to-pay column sorts the larger amounts first.
  const std::string key750 = CallColumn(60, print::crSortKey);
  // With nothing paid the open amount rises from 750 to 1000, so the new key must compare below
  // the one kept for 750.
  r.AUhrada = 0.0;
  EXPECT_LT(CallColumn(60, print::crSortKey), key750);
  // Sum-line fills of columns that are not the current level.
  print::ReportGen().CurrentSumLevel = 0;
  // The fill character is asked from the generator, so only the lengths are fixed here.
  const char fill = print::GetColumnFillChar();
  // The fill covers the column's width together with its separator: 25 + 1 for the name, 3 + 1 for
  // the form number, 10 + 1 for a date.
  EXPECT_EQ(CallColumn(2, print::crSumText), std::string(26, fill));
  EXPECT_EQ(CallColumn(13, print::crSumText), std::string(4, fill));
  EXPECT_EQ(CallColumn(46, print::crSumText), std::string(11, fill));
  // The class column is the exception: it fills one character and keeps its blank, which gives the
  // gap after the eight equals signs in the golden total line.
  EXPECT_EQ(CallColumn(48, print::crSumText), std::string(1, fill) + " ");
  EXPECT_EQ(CallColumn(51, print::crSumText), std::string(7, fill));
  EXPECT_EQ(CallColumn(68, print::crSumText), std::string(2, fill));
}

TEST_F(CustomerColumnsTest, ResetBoundsAreTheExtremesAndAcceptEveryCustomer) {
  // These are the bounds as ResetCustomerConditions left them in SetUp, before any normalising.
  const TCustomerWorkArea& a = *CustomerWorkArea();
  EXPECT_EQ(a.Lower.CislOdbe.str(), "0");
  EXPECT_EQ(a.Upper.CislOdbe.str(), "999999");
  // An upper text bound is a run of byte 254 over the full field width, 25 for the name and 40 for
  // the e-mail; the lower one is the empty text, which sorts before everything else.
  EXPECT_EQ(a.Upper.NazOdbe1.str(), std::string(25, char(254)));
  EXPECT_EQ(a.Upper.Email.str(), std::string(40, char(254)));
  EXPECT_EQ(a.Lower.NazOdbe1.str(), "");
  EXPECT_EQ(+a.Upper.DatumOtev, 876581);
  // Ties the bare day number above to a calendar date, so a change in the date base shows up here.
  EXPECT_EQ(common::DMYToDate(31, 12, 3999), 876581);
  EXPECT_EQ(a.Upper.AFaktura.ToDouble(), 999999999);
  EXPECT_EQ(+a.Upper.APocetFa, 999999999);
  EXPECT_EQ(+a.Upper.ADnyCelkm, 999999999);
  // These limits are the largest values of a 16-bit and an 8-bit number, so no stored group, route
  // or form number can lie above them.
  EXPECT_EQ(+a.Upper.Skupina, 65535);
  EXPECT_EQ(+a.Upper.Trasa, 65535);
  EXPECT_EQ(+a.Upper.Formular, 255);
  EXPECT_EQ(a.Upper.Zeme.str(), std::string(2, char(254)));
  EXPECT_EQ(a.Lower.Abc, ' ');
  EXPECT_EQ(a.Upper.Abc, 'Z');
  EXPECT_EQ(+a.Upper.Vyber[0], 1);
  // The open amount is calculated as invoiced less paid and has no field of its own in the record,
  // so its limit stands beside Lower and Upper.
  EXPECT_EQ(a.StillToPayTo.ToDouble(), 999999999);
  // The record buffer holds the maxima as well.
  EXPECT_EQ(Buffer().CislOdbe.str(), "999999");
  // After normalising, a customer with high characters everywhere passes
  // every condition of the columns that filter nothing when not edited.
  NormaliseCustomerConditions();
  TCustomerRecord& r = Buffer();
  // The number equals the upper bound exactly, as do the group, form, date, class and invoiced
  // amount below, so the limits must be inclusive.
  r = Customer("999999", "Žluťoučký kůň"_kam);
  r.Adresa1 = "Ž";
  r.IcoOdber = "99999999";
  r.DicOdber = "SK9999999999";
  r.Psc = "99999";
  r.UcetBa = "9999999999";
  r.KodBanky = "9999";
  r.SuAuOdbe = "999999";
  r.Zeme = "AT";
  r.CisDruhX = "ZZZ";
  r.Email = "žofie@example.cz"_kam;
  r.Formular = 255;
  r.Skupina = 65535;
  r.DatumOtev = 876581;
  r.Abc = 'Z';
  r.AFaktura = 999999999.0;
  r.APocetFa = 5;
  // Normalising a second time, now with this customer in the buffer, must not narrow the bounds.
  NormaliseCustomerConditions();
  // Stops at 67 because the own selections from slot 68 on do filter with an unedited check box.
  for (int slot = 1; slot <= 67; ++slot) EXPECT_EQ(CallColumn(uint8_t(slot), print::crTestCondition), "A") << slot;
  // Own selections: an empty check box keeps only customers without the flag.
  EXPECT_EQ(CallColumn(68, print::crTestCondition), "A");
  // The box is still empty while the customer now has the flag, so the same column turns from
  // accepting to rejecting.
  r.Vyber[0] = 1;
  EXPECT_EQ(CallColumn(68, print::crTestCondition), "N");
  // The state of the check box is kept in the lower bound; once it is ticked, the flagged customer
  // passes.
  CustomerWorkArea()->Lower.Vyber[0] = 1;
  EXPECT_EQ(CallColumn(68, print::crTestCondition), "A");
  // Byte order on the plain text columns, a shorter prefix first.
  CustomerWorkArea()->Lower.NazOdbe2 = "AB";
  CustomerWorkArea()->Upper.NazOdbe2 = "AC";
  // Both ends belong to the range AB to AC. A is a prefix of AB and so falls below it, ABZZ lies
  // between the two, and ACA extends AC and so falls above it.
  for (auto [value, pass] : std::vector<std::pair<std::string, std::string>>{
           {"AB", "A"}, {"A", "N"}, {"ABZZ", "A"}, {"AC", "A"}, {"ACA", "N"}}) {
    r.NazOdbe2 = value;
    EXPECT_EQ(CallColumn(3, print::crTestCondition), pass) << value;
  }
}

// The e-mail field holds 40 characters but a group key only 35, so addresses that differ from the
// 36th character on fall into one group.
TEST_F(CustomerColumnsTest, EmailGroupsKeepTheFirst35Characters) {
  print::TReportDefinition d = print::NewReportDefinition(kCustomerReportCode, 1);
  d.Lists[print::rlContents][0] = 1;
  // The counts are set once the lists are filled and before the definition is copied into the
  // generator; entries added to d later would not reach the copy.
  print::SetReportListCounts(d);
  print::ReportGen().CurrentDefinition = d;
  // No print loop runs here, so the record counter is moved by hand before each group step.
  print::ReportJob().RecordsDone = 1;
  Buffer() = Customer("1", "A");
  Buffer().Email = std::string(35, 'x') + "one";
  CallColumn(36, print::crGroupStep);
  print::ReportJob().RecordsDone = 2;
  Buffer().Email = std::string(35, 'x') + "two";
  CallColumn(36, print::crGroupStep);
  // The first step opens the group and the second finds the same 35 characters, so two records are
  // counted, one of them beyond the first. Comparing whole addresses would have started a new
  // group.
  const TCustomerGroupTotals& g = CustomerGroupTotals(36);
  EXPECT_EQ(g.GroupKey.str(), std::string(35, 'x'));
  EXPECT_EQ(+g.RecordCount, 2);
  EXPECT_EQ(+g.FurtherCount, 1);
}

// Three customers by ABC class: class A with two customers has its
// subtotal, the single-customer class B has none, and the total follows.
TEST_F(CustomerColumnsTest, TheGoldenReportGoesToTheListFile) {
  const std::string stem = shell::GetListFolder() + "ODBERATE";
  EXPECT_EQ(CustomerReportFileName(), stem + shell::GetPeriodListExt());
  EXPECT_EQ(shell::GetPeriodListExt().substr(0, 2), ".L");
  EXPECT_EQ(shell::GetPeriodListExt().size(), 4u);
  EXPECT_EQ(print::ReportJob().OutputFileName, CustomerReportFileName());
  EXPECT_EQ(print::ReportJob().AccumulatorSize, 217);
  EXPECT_EQ(print::ReportJob().AccessActionNumber, 412);

  // The rows are added in the order 3, 1, 2, so the printed order 1, 2, 3 can only come from the
  // sort.
  struct Row {
    const char* number;
    char abc;
    double invoiced, paid;
  } rows[] = {{"3", 'B', 200.10, 100.05}, {"1", 'A', 1000.50, 250.25}, {"2", 'A', 499.50, 0}};
  for (const Row& row : rows) {
    // These customers go into the file and not just the buffer, because sorting works on the
    // stored records.
    TCustomerRecord c = Customer(row.number, "X");
    c.Abc = row.abc;
    c.AFaktura = row.invoiced;
    c.AUhrada = row.paid;
    AddTo(CustomerFile().File, c);
  }
  ::mkdir(platform::NativeFileName(shell::GetListFolder()).c_str(), 0777);
  // A small report form: the lines up to the first exclamation mark are the page header, those up
  // to the second the footer. @ST becomes the page number, three places wide, so the header prints
  // as HLAVICKA followed by a right-aligned 1.
  std::ofstream(dir / "SESTAVA.F01", std::ios::binary) << "Test\r\nHLAVICKA @ST\r\n!\r\nPATA\r\n!\r\n";
  ASSERT_TRUE(print::ReadReportFormPath(dir / "SESTAVA.F01"));
  print::ReportHeaderVariables("", "", "", "", "", "");
  print::TReportDefinition d = print::NewReportDefinition(kCustomerReportCode, 1);
  // The columns print in this order: number, class, invoiced amount, amount still to pay.
  const uint8_t contents[] = {1, 48, 58, 60};
  for (size_t i = 0; i < std::size(contents); ++i) d.Lists[print::rlContents][i] = contents[i];
  // Class comes first and number second, which keeps the two class A customers together and in
  // number order.
  d.Lists[print::rlSortKey][0] = 48;
  d.Lists[print::rlSortKey][1] = 1;
  d.Lists[print::rlRunningSums][0] = 48;
  // Suppresses the subtotal of a group with a single customer; with it on, class B would get a
  // line of its own after customer 3.
  d.Options.SingleSubtotal = 0;
  print::SetReportListCounts(d);
  print::ReportGen().CurrentDefinition = d;
  // Opens the limits through the job's own procedure, so all three customers pass the conditions.
  print::ReportJob().SetExtremeLimitsProc();
  // Gives back the accumulators allocated in SetUp before the real run starts.
  print::FreeAccumulators();
  // Printing relies on the sorted data, so a failed sort ends the test here.
  ASSERT_TRUE(print::SortReportData());
  print::PrintReportData();
  // The name arrives through the hook set in SetUp, which shows that printing ended by opening the
  // list it had written.
  EXPECT_EQ(viewed, CustomerReportFileName());
  // Class A adds up to 1000.50 + 499.50 = 1500 invoiced and 750.25 + 499.50 = 1249.75 open.
  // Customer 3 brings the totals to 1700.10 and 1349.80. An amount without decimals prints two
  // dashes in their place, hence 1.500,--. Subtotals are filled with dashes and the total with
  // equals signs, and only the subtotal names its class, as A#.
  const std::string expected =
      std::string("^18HLAVICKA   1\r\n") + "^28" + std::string("ČÍSLO  T CELKOVÁ HODNOTA CELKEM ZBÝVÁ UH "_kam) +
      "^29\r\n" + "     1 A        1.000,50          750,25 \r\n" + "     2 A          499,50          499,50 \r\n" +
      "^28-------A#------ 1.500,-- ------ 1.249,75 ^29\r\n" + "     3 B          200,10          100,05 \r\n" +
      "^28======== ====== 1.700,10 ====== 1.349,80 ^29\r\n" + "PATA\r\n^19";
  EXPECT_EQ(orb::testing::ReadWholeFile(platform::NativeFileName(CustomerReportFileName())), expected);
}

}  // namespace
}  // namespace orb::partners::test
