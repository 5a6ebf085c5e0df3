// The invoicing price list: stored records and keys, the conversion of old
// records, the four prices against Python's decimal arithmetic, the VAT-rate
// change over the file, CENIK.DBF as python3-dbfread reads it, and the item
// form on the headless screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "base/kamenicky.h"
#include "base/tool_run.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/orders.h"
#include "partners/screens/packaging.h"
#include "partners/screens/partners_init.h"
#include "print/core/report_gen.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "partners/core/price_corrections.h"
#include "partners/core/price_list.h"
#include "partners/screens/price_list_screens.h"
#include "partners_fixture.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"
#include "common/number_text.h"

namespace orb::partners::test {
namespace {

using platform::KeyF;
using platform::kKeyEsc;

// The tests build items in memory with Item, add them to the file behind the global PriceList(),
// run the price-list code and read the result back in key order, from the work record or from the
// captured screen. Dialogs and messages are answered or recorded by hooks whose lambdas refer to
// local vectors, so a test resets them before those vectors go out of scope. Form tests queue
// their keys before the call that reads them. SetUp and TearDown close the files and reset the
// price-list hooks, because that state is global and would carry over into the next test.
class PriceListTest : public TPartnersTest {
 protected:
  void SetUp() override {
    TPartnersTest::SetUp();
    ClosePrices();
    ResetPriceListHooks();
  }
  // GoogleTest runs this even after a failed ASSERT has left the body early, so a file the test
  // still had open is closed before the base fixture tears down.
  void TearDown() override {
    ClosePrices();
    ResetPriceListHooks();
    TPartnersTest::TearDown();
  }
  // Runs in SetUp before the fixture has opened anything and in TearDown after tests that never
  // open some of these files, so the three close functions have to accept a file that is not open.
  // The order list is not among them; a test that opens it closes it itself.
  static void ClosePrices() {
    ClosePriceListFile();
    ClosePriceCorrectionFile();
    ClosePackagingFiles();
  }
};

// Starts from a zeroed record, so fields without a parameter are zero until
// NormalizePriceListRecord gives them their stored form: "7" becomes "     7". Text assigned to
// the returned record afterwards is raw again and needs another normalization before it is
// compared with stored text.
TPriceListRecord Item(std::string_view number, std::string_view name, double base, double percent, double amount,
                      double rate) {
  TPriceListRecord r{};
  r.CisCenik = number;
  r.NazCenik = name;
  r.JednCena = base;
  r.OdbytovaPr = percent;
  r.KcPrirazky = amount;
  r.ProcentoDa = rate;
  NormalizePriceListRecord(r);
  return r;
}

TEST_F(PriceListTest, StoredFormKeysAndConversion) {
  TPriceListRecord r = Item("7", "Šroub"_kam, 1, 0, 0, 21);
  r.CelniSazeb = "1234-56-78";
  r.UcetTrzeb = "604";
  r.SklPolozka = "  ";
  NormalizePriceListRecord(r);
  EXPECT_EQ(r.CisCenik.str(), "     7");
  EXPECT_EQ(r.NazCenik.str(), Pad("Šroub"_kam, 35));
  // The hyphens are dropped and the eight digits left over are filled with zeros on the left to
  // ten.
  EXPECT_EQ(r.CelniSazeb.str(), "0012345678");
  // An account is filled on the right, "604" to "604000", unlike the numbers, which are aligned to
  // the right with blanks.
  EXPECT_EQ(r.UcetTrzeb.str(), "604000");
  // Dimension codes that were never set are stored as a right-aligned 0, not as blanks, and the
  // widths differ: four, five and six characters.
  EXPECT_EQ(r.CisZakaz.str(), "   0");
  EXPECT_EQ(r.CisPozem.str(), "    0");
  EXPECT_EQ(r.CisOj2.str(), "     0");
  std::string key;
  BuildPriceListKey(key, RecordBytes(r), 1);
  EXPECT_EQ(key, "     7");
  BuildPriceListKey(key, RecordBytes(r), 3);
  EXPECT_EQ(key, "");  // no stock item: no key 3
  // A stock number of "0" counts as no item, just like blanks, so both give an empty key and stay
  // out of index 3.
  r.SklPolozka = "0";
  BuildPriceListKey(key, RecordBytes(r), 3);
  EXPECT_EQ(key, "");
  r.SklPolozka = "4711";
  BuildPriceListKey(key, RecordBytes(r), 3);
  EXPECT_EQ(key, "4711");

  // A record of an older length: zeros in the new fields, the sum discount
  // true only for the byte 1.
  for (const auto& [flag, want] : std::vector<std::pair<uint8_t, uint8_t>>{{1, 1}, {2, 0}, {0, 0}}) {
    TPriceListRecord old = Item("8", "Stary", 5, 0, 0, 19);
    old.SouctovaSl = flag;
    old.SpotrebniD = 3;  // beyond the old length
    uint8_t image[kPriceListRecordLength] = {};
    // The length goes in as the size of the old record and comes out as the full one. With 230 the
    // conversion has to ignore the 3 in SpotrebniD, although the source buffer does hold it.
    uint16_t length = 230;
    ASSERT_TRUE(ConvertPriceListRecord(RecordBytes(old), image, length));
    EXPECT_EQ(length, kPriceListRecordLength);
    const auto& got = *reinterpret_cast<const TPriceListRecord*>(image);
    EXPECT_EQ(got.SouctovaSl, want) << int(flag);
    EXPECT_EQ(got.SpotrebniD.ToDouble(), 0);
    EXPECT_EQ(got.CisCenik.str(), "     8");
  }
  TPriceListRecord deleted{};
  // A non-zero link marks a deleted record. The conversion returns false for it even though the
  // length is already the current one.
  deleted.Link[0] = 1;
  uint8_t image[kPriceListRecordLength];
  uint16_t length = kPriceListRecordLength;
  EXPECT_FALSE(ConvertPriceListRecord(RecordBytes(deleted), image, length));

  // A walk over key 3 visits only the linked items.
  OpenPriceListFile();
  TPriceListRecord linked = Item("1", "A", 1, 0, 0, 21), plain = Item("2", "B", 1, 0, 0, 21);
  linked.SklPolozka = "99";
  AddTo(PriceList().File, linked);
  AddTo(PriceList().File, plain);
  const auto byStock = InKeyOrder<TPriceListRecord>(PriceList().File, 3);
  ASSERT_EQ(byStock.size(), 1u);
  EXPECT_EQ(byStock[0].CisCenik.str(), "     1");
  // With 1 and 2 taken the proposal is 3. In the test of command 418 a list holding only 5 leads
  // to 6, so the proposal follows the highest number and does not fill the first gap.
  NewPriceListRecord();
  EXPECT_EQ(PriceList().Record.CisCenik.str(), "     3");
  EXPECT_EQ(PriceList().Record.UcetTrzeb.str(), "000000");
}

// Base, surcharge %, surcharge Kč, VAT rate: the four prices as Python's
// decimal gives them, rounded half up to hundredths (the selling price is
// rounded before the VAT is taken from it).
TEST_F(PriceListTest, PricesAgreeWithDecimalArithmetic) {
  // For the first row the selling price is 100 * 1.10 + 5 = 115.00, the surcharge 15.00, the price
  // with VAT 139.15 and the VAT 24.15. The row with 7.77 shows the order of rounding: 8.73625
  // becomes 8.74 and then 9.79 with VAT, while the unrounded value would give 9.78. Rows such as
  // 0.01 with 50 % (0.015) end in an exact decimal tie that a double cannot hold exactly.
  const std::vector<std::vector<std::string>> cases = {
      {"100", "10", "5", "21"},         {"0.5", "0", "0", "21"},   {"12.35", "-15", "0.1", "15"},
      {"1999.99", "0.5", "0", "10"},    {"0.01", "50", "0", "21"}, {"250", "-100", "3.335", "21"},
      {"7.77", "12.5", "-0.005", "12"}, {"-40", "10", "0", "21"},  {"123456.78", "33.3333", "0.01", "21"},
  };
  // The numbers reach Python as text, so Decimal takes them exactly. The four results are printed
  // in the order in which the loop below reads them: selling price, surcharge, price with VAT,
  // VAT.
  std::string script =
      "import sys\nfrom decimal import Decimal as D, ROUND_HALF_UP\n"
      "r = lambda x: x.quantize(D('0.01'), rounding=ROUND_HALF_UP)\n"
      "for line in sys.stdin:\n"
      "    b, p, k, v = map(D, line.split())\n"
      "    s = r(b * (1 + p / 100) + k)\n"
      "    print(s, r(b * p / 100 + k), r(s * (1 + v / 100)), r(s * v / 100))\n";
  std::string input;
  for (const auto& c : cases) input += c[0] + " " + c[1] + " " + c[2] + " " + c[3] + "\n";
  const orb::testing::TToolResult py = orb::testing::RunTool({"/usr/bin/python3", "-c", script}, input);
  // A missing interpreter fails the test instead of letting it pass with nothing compared.
  ASSERT_TRUE(py.started);
  ASSERT_EQ(py.status, 0) << py.err;
  std::istringstream want(py.out);
  // The output carries no row labels, so this loop has to run over the cases in the same order as
  // the one that wrote the input.
  for (const auto& c : cases) {
    const TPriceListRecord r = Item("1", "X", std::stod(c[0]), std::stod(c[1]), std::stod(c[2]), std::stod(c[3]));
    std::string sell, total, withVat, vat;
    want >> sell >> total >> withVat >> vat;
    // Both sides are compared as text with two decimals, which leaves the binary form of the
    // doubles out of the comparison.
    const auto text = [](double x) { return common::TrimText(common::RealToDecimalText(x, 1, 2)); };
    EXPECT_EQ(text(PriceListSellingPrice(r)), sell) << c[0] << " " << c[1] << " " << c[2];
    EXPECT_EQ(text(PriceListTotalSurcharge(r)), total) << c[0];
    EXPECT_EQ(text(PriceListPriceWithVat(r)), withVat) << c[0];
    EXPECT_EQ(text(PriceListVatAmount(r)), vat) << c[0];
  }
}

TEST_F(PriceListTest, VatRateChangeTouchesOnlyItemsOfTheOldRate) {
  OpenPriceListFile();
  AddTo(PriceList().File, Item("1", "A", 1, 0, 0, 22));
  AddTo(PriceList().File, Item("2", "B", 1, 0, 0, 21));
  AddTo(PriceList().File, Item("3", "C", 1, 0, 0, 22.001));  // the same rate to the hundredth
  AddTo(PriceList().File, Item("4", "D", 1, 0, 0, 22));
  TPriceListRecord gone = Item("4", "D", 1, 0, 0, 22);
  // Item 4 has the old rate but is deleted before the change. The three records counted below show
  // that the run does not bring it back.
  ASSERT_TRUE(recfile::DeleteRecordByKey(PriceList().File, RecordBytes(gone), 1));
  // Takes the place of the dialog: it fills both rates through the references and returns true to
  // accept them.
  AskVatRateChange.Set([](double& oldRate, double& newRate) {
    oldRate = 22;
    newRate = 19;
    return true;
  });
  std::vector<std::string> reports;
  ReportHook.Set([&](std::string_view t) { reports.emplace_back(t); });
  ChangePriceListVatRates(PriceList().File);
  ReportHook.Reset();
  const auto got = InKeyOrder<TPriceListRecord>(PriceList().File, 1);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].ProcentoDa.ToDouble(), 19);
  EXPECT_EQ(got[1].ProcentoDa.ToDouble(), 21);
  EXPECT_EQ(got[2].ProcentoDa.ToDouble(), 19);
  EXPECT_THAT(reports, ::testing::ElementsAre(std::string("Oprava DPH - hotovo"_kam)));
  // The stand-in of the dialog changes nothing and says so.
  AskVatRateChange.Reset();
  std::vector<std::string> warnings;
  WarningHook.Set([&](std::string_view t) { warnings.emplace_back(t); });
  ChangePriceListVatRates(PriceList().File);
  WarningHook.Reset();
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_EQ(InKeyOrder<TPriceListRecord>(PriceList().File, 1)[1].ProcentoDa.ToDouble(), 21);
}

TEST_F(PriceListTest, CenikDbfIsReadByDbfreadAndComesBack) {
  OpenPriceListFile();
  TPriceListRecord r = Item("12", "Vrtačka"_kam, 1234.5, 10, 2.25, 21);
  r.SklPolozka = "555";
  r.CelniSazeb = "8467211000";
  r.Jednotka = "ks";
  r.Specifikac = "Příklepová"_kam;
  r.CisStred = "30";
  r.UcetTrzeb = "604100";
  r.NakupniCen = 900;
  r.SouctovaSl = 1;
  r.SpotrebniD = 1.125;
  r.PriznakPln = 3;
  r.ProcentoDa = 0;
  // The fields set since Item are still raw, so the record is normalized again before it is stored
  // and exported.
  NormalizePriceListRecord(r);
  AddTo(PriceList().File, r);
  // Set before the export. The expected lines with Vrtačka and Příklepová show that the accented
  // text survives the change from Kamenický coding to the code page of the DBF.
  exchange::ExchangeCodePage() = common::cpWindows;
  ExportPriceListDbf(PriceList().File);
  const std::string dump = DbfDump(dir / "CENIK.DBF");
  // One unbroken string, so a field that is moved, renamed or resized fails here. PROCENTODA has
  // two digits and no decimals, so a fractional VAT rate cannot be carried by this file, while
  // SPOTREBNID keeps three decimals for values like 1.125.
  EXPECT_THAT(dump, HasSubstr("F CISCENIK N 6 0\nF NAZCENIK C 35 0\nF SKLPOLOZKA C 15 0\nF CELNISAZEB C 10 0\n"
                              "F JEDNOTKA C 4 0\nF JEDNCENA N 13 2\nF ODBYTOVAPR N 13 2\nF PROCENTODA N 2 0\n"
                              "F SPECIFIKAC C 76 0\nF CISSTRED N 5 0\nF CISVYKON N 4 0\nF CISZAKAZ N 4 0\n"
                              "F CISSTROJ N 4 0\nF CISPOZEM N 5 0\nF CISOJ2 N 6 0\nF JAKOST N 2 0\n"
                              "F ODBYTCESTA N 1 0\nF UCETTRZEB C 6 0\nF KCPRIRAZKY N 13 2\nF NAKUPNICEN N 13 2\n"
                              "F SOUCTOVASL L 1 0\nF ZAKAZSLEVY L 1 0\nF SPOTREBNID N 13 3\nF PRIZNAKPLN N 3 0\n"));
  for (const char* line :
       {"R 0 CISCENIK 12\n", "R 0 NAZCENIK Vrtačka\n", "R 0 SKLPOLOZKA 555\n", "R 0 CELNISAZEB 8467211000\n",
        "R 0 JEDNCENA 1234.5\n", "R 0 ODBYTOVAPR 10.0\n", "R 0 PROCENTODA 0\n", "R 0 SPECIFIKAC Příklepová\n",
        "R 0 CISSTRED 30\n", "R 0 UCETTRZEB 604100\n", "R 0 KCPRIRAZKY 2.25\n", "R 0 NAKUPNICEN 900.0\n",
        "R 0 SOUCTOVASL T\n", "R 0 ZAKAZSLEVY F\n", "R 0 SPOTREBNID 1.125\n", "R 0 PRIZNAKPLN 3\n"})
    EXPECT_THAT(dump, HasSubstr(line));
  codelists::test::ExpectRoundTrip<TPriceListRecord>(PriceList().File, ExportPriceListDbf, ImportPriceListDbf,
                                                     OpenPriceListFile, ClosePriceListFile,
                                                     shell::GetFileName(kPriceListFileCode));
  // Values outside a byte stop at the nearest limit. A plain cast would wrap them, 300 to 44 and
  // -4 to 252.
  EXPECT_EQ(ClampToByte(300), 255);
  EXPECT_EQ(ClampToByte(-4), 0);
  EXPECT_EQ(ClampToByte(7), 7);
}

TEST_F(PriceListTest, FormHidesTheFieldsOfTheRecord) {
  struct TCase {
    double rate;
    uint8_t sumDiscount;
    bool zeroType, prices;
  };
  // The two flags are independent: the type of zero VAT is visible only at rate 0, and the prices
  // only without the sum discount. The four rows cover all combinations.
  for (const TCase& c :
       {TCase{0, 0, true, true}, TCase{21, 0, false, true}, TCase{0, 1, true, false}, TCase{15, 1, false, false}}) {
    TPriceListRecord r = Item("1", "X", 1, 0, 0, c.rate);
    r.SouctovaSl = c.sumDiscount;
    const TPriceListVisibility v = PriceListFieldVisibility(r);
    EXPECT_EQ(v.zeroVatType, c.zeroType) << c.rate;
    EXPECT_EQ(v.prices, c.prices) << c.rate;
  }
  // On screen: the list, the item form beside it, its price lines.
  OpenPriceListFile();
  TPriceListRecord shown = Item("5", "Matice", 100, 10, 5, 21);
  shown.CelniSazeb = "8501102000";
  AddTo(PriceList().File, shown);
  std::vector<std::string> screens;
  std::vector<int> priceLineColours;
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    screens.push_back(Screen());
    // Finds the price lines by their characters: a bracket in column 33 with either the C of
    // "Cena" in column 40 or the dash in column 45. The second line has only the dash. The vector
    // is not cleared between calls, so the two colours expected below cover the whole browse.
    for (int row = 1; row <= 25; ++row)
      if (platform::GetCell(33, row).ch == '[' &&
          (platform::GetCell(40, row).ch == 'C' || platform::GetCell(45, row).ch == '-'))
        priceLineColours.push_back(platform::GetCell(45, row).attr);
    return true;
  });
  L(kKeyEsc);
  BrowsePriceList(PriceList().File, false);
  EXPECT_THAT(priceLineColours, ::testing::ElementsAre(0x70, 0x70));
  // Released before the ASSERT, which may leave the body, because the lambda refers to the local
  // vectors.
  ui::BrowseCommandHook.Reset();
  ASSERT_FALSE(screens.empty());
  EXPECT_THAT(screens[0], HasSubstr(" Ceník fakturace "));
  EXPECT_THAT(screens[0], HasSubstr(" Matice                    5 "));
  EXPECT_THAT(screens[0], HasSubstr("Cena -  bez DPH :         115.00 Kč"));
  EXPECT_THAT(screens[0], HasSubstr("-    s DPH :         139.15 Kč"));
  EXPECT_THAT(screens[0], HasSubstr("Celní sazebník : [8501-10-2000]"));
  EXPECT_THAT(screens[0], HasSubstr(" Název  [Matice "));
  std::string rule;
  // The line character takes several bytes in UTF-8, so the rule is appended piece by piece; the
  // count constructor of std::string repeats single chars only.
  for (int i = 0; i < 47; ++i) rule += "─";
  EXPECT_THAT(screens[0], HasSubstr("║" + rule + "║"));
  EXPECT_THAT(screens[0], HasSubstr("║─────── Součtová sleva : [N]─ Zákaz slevy :[N]─║"));
}

TEST_F(PriceListTest, AnOrderBringsItsCostCentreAndPerformance) {
  codelists::OpenOrderList();
  codelists::TOrderRecord o{};
  o.CisZakaz = "12";
  o.NazZakaz = "Stavba";
  o.CisStred = "30";
  o.CisVykon = "7";
  // Order and price-list item are both normalized, so the "12" typed into each has the same padded
  // form when the order is looked up.
  codelists::NormalizeOrderRecord(o);
  AddTo(codelists::OrderList().File, o);
  TPriceListRecord r = Item("1", "X", 1, 0, 0, 21);
  r.CisZakaz = "12";
  NormalizePriceListRecord(r);
  // 15 is the form's field number of the order, the same numbering as in the lock test below.
  TakeLinkedDimensions(r, 15);
  EXPECT_EQ(r.CisStred.str(), "   30");
  EXPECT_EQ(r.CisVykon.str(), "   7");
  // A missing order leaves them unchanged.
  r.CisZakaz = "  13";
  // Padded by hand because the record is not normalized again. The cost centre is changed to 40
  // first, so a stale 30 from the earlier lookup cannot be mistaken for an unchanged value.
  r.CisStred = "   40";
  TakeLinkedDimensions(r, 15);
  EXPECT_EQ(r.CisStred.str(), "   40");
  EXPECT_EQ(r.CisVykon.str(), "   7");
  codelists::CloseOrderList();
}

// Leaving the order, plot or machine field protects the other dimension
// fields in use while it holds a code and releases them at "0"; the
// installation's switches turn the links off.
TEST_F(PriceListTest, AFilledOrderPlotOrMachineLocksTheOtherDimensions) {
  auto& texts = codelists::GetDimensionTexts();
  // The texts and the installation record are global, so copies are kept and put back at the end.
  // The checks in between are EXPECTs, which do not leave the body, so the restore is reached.
  const auto keptTexts = texts;
  for (auto& d : texts) d.Used = 1;
  texts[7].Used = 0;  // plots not in use
  shell::TInstallationRecord& ir = shell::InstallationRecord();
  const shell::TInstallationRecord keptIr = ir;
  ir.ZakazKontrolyUctovani = 0;
  ir.ZakazVazbyMeziCisel = 0;
  TPriceListRecord r = Item("1", "X", 1, 0, 0, 21);
  struct TCase {
    int field;
    std::string_view order, plot, machine;
    std::array<int, 5> change;  // fields 15 .. 19
  };
  // Entry i of change belongs to field 15 + i: 1 protects it, 0 releases it, -1 leaves it alone.
  // Leaving the order field with "12" gives -1 for itself, -1 for the unused plots and 1 for the
  // other three. Field 18 is not a linking field, so the last row changes nothing although all
  // three codes are filled.
  for (const TCase& c : {
           TCase{15, "12", "0", "0", {-1, -1, 1, 1, 1}},
           TCase{15, "0", "0", "0", {-1, -1, 0, 0, 0}},
           TCase{16, "0", "3", "0", {1, -1, 1, 1, 1}},
           TCase{17, "0", "0", "0", {0, -1, -1, 0, 0}},
           TCase{18, "12", "3", "4", {-1, -1, -1, -1, -1}},
       }) {
    r.CisZakaz = c.order;
    r.CisPozem = c.plot;
    r.CisStroj = c.machine;
    NormalizePriceListRecord(r);
    const TLinkedDimensionLocks locks = LinkedDimensionLocks(r, c.field);
    EXPECT_THAT(locks.change, ::testing::ElementsAreArray(c.change)) << c.field << " " << c.order;
  }
  // With this order and both switches at 0 the result would hold locks, so a row of -1 below can
  // only come from the switch.
  r.CisZakaz = "12";
  NormalizePriceListRecord(r);
  // Each switch is set alone and cleared before the next, which shows that either one is enough to
  // turn the links off.
  for (uint8_t shell::TInstallationRecord::*off :
       {&shell::TInstallationRecord::ZakazKontrolyUctovani, &shell::TInstallationRecord::ZakazVazbyMeziCisel}) {
    ir.*off = 1;
    EXPECT_THAT(LinkedDimensionLocks(r, 15).change, ::testing::Each(-1));
    ir.*off = 0;
  }
  ir = keptIr;
  texts = keptTexts;
}

// The number of a new item: zero is refused while the list is empty, a
// taken number is refused with the offer of the free numbers, and the
// cursor stays in the field; a free number is kept.
TEST_F(PriceListTest, ANewItemNeedsAFreeNonZeroNumber) {
  std::vector<std::string> warnings, questions;
  WarningHook.Set([&](std::string_view t) { warnings.emplace_back(t); });
  // The offer of the free numbers is declined; leaving the form is not.
  QuestionHook.Set([&](std::string_view t) {
    // Any other question is answered yes, so Esc can leave the form; only the question about a
    // taken number is recorded and declined.
    if (t.find("Záznam s tímto číslem"_kam) == std::string_view::npos) return true;
    questions.emplace_back(t);
    return false;
  });
  OpenPriceListFile();
  Keys().Type("0").Key(platform::kKeyEnter).Key(kKeyEsc);
  EditPriceListRecord(PriceList().File, true, false);
  EXPECT_THAT(warnings, ::testing::Contains(HasSubstr(std::string("Údaj nesmí být prázdný nebo nulový."_kam))));
  AddTo(PriceList().File, Item("5", "Matice", 1, 0, 0, 21));
  Keys().Type("5").Key(platform::kKeyEnter).Key(kKeyEsc);
  EditPriceListRecord(PriceList().File, true, false);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_THAT(questions[0], HasSubstr(std::string("Záznam s tímto číslem už v souboru existuje"_kam)));
  // The refused number stays in the shared work record, which the test reads after the form has
  // returned.
  EXPECT_EQ(PriceList().Record.CisCenik.str(), "     5");
  Keys().Type("8").Key(platform::kKeyEnter).Key(kKeyEsc);
  EditPriceListRecord(PriceList().File, true, false);
  // The count has not grown, so 8 was accepted without the question.
  EXPECT_EQ(questions.size(), 1u);
  EXPECT_EQ(PriceList().Record.CisCenik.str(), "     8");
  WarningHook.Reset();
  QuestionHook.Reset();
}

// Each field entered puts its hint on the message line.
TEST_F(PriceListTest, FieldsShowTheirHints) {
  std::vector<std::string> hints;
  MessageLineHook.Set([&](std::string_view t) { hints.emplace_back(t); });
  QuestionHook.Set([](std::string_view) { return true; });
  OpenPriceListFile();
  // The Enters pass the number and the unit, "A" goes into the name, and the four that follow pass
  // the description, both discount flags and the unit price. The form then stands in the surcharge
  // field, whose hint is the last one expected.
  Keys().Key(platform::kKeyEnter).Key(platform::kKeyEnter).Type("A").Key(platform::kKeyEnter);
  for (int i = 0; i < 4; ++i) Keys().Key(platform::kKeyEnter);
  Keys().Key(kKeyEsc);
  EditPriceListRecord(PriceList().File, true, false);
  MessageLineHook.Reset();
  QuestionHook.Reset();
  for (const char* hint :
       {"Číslo položky ceníku fakturace", "Měrná jednotka", "Název položky ceníku fakturace",
        "Přesný popis zboží nebo služeb", "Součtová sleva", "Zákaz slevy", "Cena za jednotku", "Prirážka k ceně [v %]"})
    EXPECT_THAT(hints, ::testing::Contains(Utf8ToKamenicky(hint))) << hint;
}

// Command 418 from the dispatcher: the list, a new item typed into the form
// and saved, the print reaching the report generator with the list's title.
TEST_F(PriceListTest, Command418KeepsANewItemAndPrintsThroughTheGenerator) {
  shell::ClearModuleEntries();
  shell::ResetFileSets();
  // The chart of accounts is not looked at on this path.
  for (const char* tag : {"CA", "SA"})
    shell::RegisterFileSet(
        tag, [](const shell::TFileSetRef&) { return true; }, [](const shell::TFileSetRef&) {});
  // Called after the module entries and file sets have been emptied, so that command 418 runs with
  // what this test has set up.
  InitPartners();
  std::vector<std::string> titles;
  // Records the title and returns false, so no report definition is chosen.
  print::ReportGenHooks().DefinitionList.Set([&](std::string_view title) {
    titles.emplace_back(title);
    return false;
  });
  OpenPriceListFile();
  AddTo(PriceList().File, Item("5", "Šroub"_kam, 2, 0, 0, 21));
  // Closed again because the command opens the file for itself; the check after the dispatcher
  // shows that it also closes it.
  ClosePriceListFile();
  L(KeyF(3));
  Keys().Key(platform::kKeyEnter);                 // the proposed number
  Keys().Type("ks").Key(platform::kKeyEnter);      // unit
  Keys().Type("Matice").Key(platform::kKeyEnter);  // name
  Keys().Key(platform::kKeyEnter);                 // description
  Keys().Key(platform::kKeyEnter).Key(platform::kKeyEnter);
  // Base 100, surcharge 10 % and 5 Kč, VAT 21 % give 115.00 and, with VAT, the 139.15 checked at
  // the end.
  Keys().Type("100").Key(platform::kKeyEnter);
  Keys().Type("10").Key(platform::kKeyEnter);
  Keys().Type("5").Key(platform::kKeyEnter);
  Keys().Type("21").Key(platform::kKeyEnter);
  Keys().Key(KeyF(2));
  Keys().Key(kKeyEsc);  // the next new item, left unchanged
  L(KeyF(9));
  L(kKeyEsc);
  EXPECT_FALSE(shell::CommandDispatcher(418));
  // The title hook refers to a local vector and must not outlive it.
  print::ResetReportGenHooks();
  EXPECT_FALSE(IsPriceListFileOpen());
  OpenPriceListFile();
  const auto items = InKeyOrder<TPriceListRecord>(PriceList().File, 1);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].CisCenik.str(), "     6");
  EXPECT_EQ(items[1].NazCenik.str(), Pad("Matice", 35));
  EXPECT_EQ(items[1].Jednotka.str(), "ks  ");
  EXPECT_EQ(PriceListPriceWithVat(items[1]), 139.15);
  EXPECT_THAT(titles, ::testing::ElementsAre(std::string(" Ceník fakturace "_kam)));
}

// Marking a record of the list shows the count on its frame in brackets.
TEST_F(PriceListTest, MarkingShowsTheCountInBrackets) {
  OpenPriceListFile();
  std::vector<std::pair<std::string, bool>> shown;
  codelists::BrowseFrameInfoHook.Set(
      [&](recfile::TRecordFile*, const std::string& text, bool flag) { shown.emplace_back(text, flag); });
  // Only an address is needed to make the file look as if it were being browsed. The pointer is
  // set back to null before this local goes away and before TearDown closes the file.
  int window = 0;
  PriceList().File->BrowseWindow = &window;  // a list on the screen
  // True adds a mark and false takes one away, so the count runs 1, 2, 1. The flag passed to the
  // frame hook is true in all three calls, so it does not tell marking from unmarking.
  PriceList().File->AfterMark(true);
  PriceList().File->AfterMark(true);
  PriceList().File->AfterMark(false);
  PriceList().File->BrowseWindow = nullptr;
  codelists::BrowseFrameInfoHook.Reset();
  EXPECT_THAT(shown, ::testing::ElementsAre(std::pair{std::string("[1]"), true}, std::pair{std::string("[2]"), true},
                                            std::pair{std::string("[1]"), true}));
}

}  // namespace
}  // namespace orb::partners::test
