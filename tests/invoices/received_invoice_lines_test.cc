// The lines of received invoices: generation from a kind, the remainder and
// the posting checks, saving renumbered, deleting, and the save of a whole
// invoice in both modes.
#include "invoices/core/received_invoice_lines.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "codelists/screens/account_services.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/account_sets.h"
#include "codelists/core/machines.h"
#include "codelists/core/orders.h"
#include "codelists/core/plots.h"
#include "invoices/screens/received_invoice_form.h"
#include "common/group_totals.h"
#include "invoices/received_fixture.h"
#include "platform/keys.h"
#include "invoices/screens/received_invoice_posting.h"
#include "invoices/core/received_invoice_save.h"

namespace orb::invoices::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class TReceivedLinesTest : public TReceivedTest {
 protected:
  TReceivedInvoiceLines& A() { return *ReceivedInvoiceLineArray(); }
  static TReceivedInvoiceKind PerCentKind(std::initializer_list<double> shares) {
    TReceivedInvoiceKind k;
    InitReceivedInvoiceKind(k);
    int i = 0;
    for (double s : shares) {
      k.Rows[i].Value = s;
      k.Rows[i].DebitAccount = i == 0 ? "518" : "501";
      k.Rows[i].CostCentre = "10";
      ++i;
    }
    NormalizeReceivedInvoiceKind(k);
    return k;
  }
};

TEST_F(TReceivedLinesTest, GenerationPutsVatFirstAndPostsTheWholeRemainder) {
  AllocateReceivedInvoiceLines();
  TReceivedInvoiceHeader h = Invoice("1", 1260.0 + 1000.0);
  h.CAST1DPH = 50.0;
  h.HDPH_ZS_1 = 210.0;
  GenerateReceivedInvoiceLines(A(), h, PerCentKind({33.33, 33.33, 33.34}));
  const auto& s = A().Slots;
  EXPECT_EQ(s[0].SUAUB.str(), "343005");
  EXPECT_EQ(Cents(s[0].KCS), Cents(50.0));
  EXPECT_EQ(s[1].SUAUB.str(), "343019");
  EXPECT_EQ(Cents(s[1].KCS), Cents(210.0));
  // 2000 split by 33.33 / 33.33 / 33.34: the last line takes the rounding.
  EXPECT_EQ(Cents(s[2].KCS), Cents(666.6));
  EXPECT_EQ(Cents(s[3].KCS), Cents(666.6));
  EXPECT_EQ(Cents(s[4].KCS), Cents(666.8));
  EXPECT_EQ(s[2].SUAUB.str(), "518000");
  EXPECT_EQ(s[3].ZAVSTRED.str(), "   10");
  EXPECT_FALSE(IsLineInUse(s[5]));
  EXPECT_DOUBLE_EQ(InvoiceCostRemainder(A(), h), 0.0);

  // Rows that leave cents: 100.01 by thirds still adds up.
  ClearReceivedInvoiceLines(A());
  h = Invoice("2", 100.01);
  GenerateReceivedInvoiceLines(A(), h, PerCentKind({33.33, 33.33, 33.34}));
  EXPECT_DOUBLE_EQ(InvoiceCostRemainder(A(), h), 0.0);
  // Line 1 with an amount: nothing is generated again; a recipient who
  // declares the VAT gets no VAT lines.
  GenerateReceivedInvoiceLines(A(), h, PerCentKind({100}));
  EXPECT_EQ(Cents(A().Slots[0].KCS), Cents(33.33));
  ClearReceivedInvoiceLines(A());
  h = Invoice("3", 1000.0);
  h.PRIZNATDPH = 1;
  h.HDPH_ZS_1 = 190.0;
  GenerateReceivedInvoiceLines(A(), h, PerCentKind({100}));
  EXPECT_EQ(A().Slots[0].SUAUB.str(), "518000");
  EXPECT_EQ(Cents(A().Slots[0].KCS), Cents(810.0));
}

TEST_F(TReceivedLinesTest, CostLineChecks) {
  AllocateReceivedInvoiceLines();
  shell::InstallationRecord().PovinyStred = 1;
  // The default account sets: class 5 is a profit-and-loss class.
  codelists::ResetAccountSets();
  common::ResetStringCache();
  codelists::InitAccountSetServices();
  struct Case {
    const char* what;
    const char* account;
    const char* centre;
    bool declared;
    double amount;
    int line, column;
    const char* message;
  };
  const Case cases[] = {
      {"no account", "", "10", false, 100, 1, pcAccount, "Chybí ÚČET !"},
      {"vat account declared", "343019", "10", true, 100, 1, pcAccount, "Nesmíte účtovat DPH"},
      {"cost without centre", "518000", "", false, 100, 1, pcCentre, "Chybí"},
      {"remainder", "518000", "10", false, 90, 0, pcAmount, "Částka není správně zaúčtována"},
      {"balance sheet without centre", "321000", "", false, 100, -1, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearReceivedInvoiceLines(A());
    TReceivedInvoiceHeader h = Invoice("1", 100.0);
    h.PRIZNATDPH = c.declared ? 1 : 0;
    TReceivedInvoiceLine& l = A().Slots[0];
    l.SUAUB = c.account;
    l.ZAVSTRED = c.centre;
    l.KCS = c.amount;
    const TCostLinesCheck r = CheckInvoiceCostLinesOf(A(), h);
    EXPECT_EQ(r.ok, c.line < 0);
    if (c.line < 0) continue;
    EXPECT_EQ(r.line, c.line);
    EXPECT_EQ(r.column, c.column);
    EXPECT_THAT(KamenickyToUtf8(r.message), HasSubstr(c.message));
  }
  codelists::CloseAccountSets();
  codelists::ResetAccountSets();
  common::ResetStringCache();
  common::ResetAccountSetHooks();
}

TEST_F(TReceivedLinesTest, SavingRenumbersAndDeletingAsksForMissingLines) {
  OpenTables();
  TReceivedInvoiceHeader h = Invoice("123", 300.0);
  h.DOKLA141 = "55";
  A().Slots[1].KCS = 100.0;
  A().Slots[1].SUAUB = "518";
  A().Slots[4].KCS = 200.0;
  A().Slots[4].SUAUB = "501";
  const TReceivedInvoiceHeader before = h;
  ASSERT_TRUE(SaveReceivedInvoice(A(), h, before, ReceivedInvoiceFiles().Lines, ReceivedInvoiceFiles().Header));
  TReceivedInvoiceHeader stored;
  ASSERT_TRUE(ReadStored("123", stored));
  EXPECT_EQ(stored.VETYB141, 2);
  EXPECT_EQ(int32_t(stored.DATLIKVI), D(20, 3, 2006));
  std::vector<TReceivedInvoiceLine> lines = StoredLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].CISRADKU.str(), "       123 1");
  EXPECT_EQ(lines[0].SUAUB.str(), "518000");
  EXPECT_EQ(lines[1].CISRADKU.str(), "       123 2");
  EXPECT_EQ(Cents(lines[1].KCS), Cents(200.0));

  // Without line amounts: no lines, no posting document, no posting date.
  ClearReceivedInvoiceLines(A());
  TReceivedInvoiceHeader bare = Invoice("124", 50.0);
  bare.DOKLA141 = "56";
  bare.DATLIKVI = D(1, 3, 2006);
  ASSERT_TRUE(SaveReceivedInvoice(A(), bare, bare, ReceivedInvoiceFiles().Lines, ReceivedInvoiceFiles().Header));
  ASSERT_TRUE(ReadStored("124", stored));
  EXPECT_EQ(stored.VETYB141, 0);
  EXPECT_EQ(stored.DOKLA141.str(), "     0");
  EXPECT_EQ(int32_t(stored.DATLIKVI), 0);

  // Line 2 of invoice 123 goes missing: the delete asks, "Ne" keeps the
  // header, "Ano" deletes the rest.
  TReceivedInvoiceLine probe{};
  probe.CISRADKU = ReceivedInvoiceLineKey("123", 2);
  ASSERT_TRUE(recfile::DeleteRecordByKey(ReceivedInvoiceFiles().Lines, reinterpret_cast<uint8_t*>(&probe), 1));
  ASSERT_TRUE(ReadStored("123", stored));
  warningAnswers = {false};
  EXPECT_FALSE(DeleteReceivedInvoice(ReceivedInvoiceFiles().Header, Bytes(stored), 0));
  ASSERT_EQ(warningQuestions.size(), 1u);
  EXPECT_THAT(warningQuestions[0], HasSubstr("Zrušení řádku faktury"));
  EXPECT_THAT(warningQuestions[0], HasSubstr("Řádek číslo [2] nebyl nalezen."));
  EXPECT_TRUE(ReadStored("123", stored));
  // Line 1 went with the refused delete; now both are missing.
  warningAnswers = {true, true};
  EXPECT_TRUE(DeleteReceivedInvoice(ReceivedInvoiceFiles().Header, Bytes(stored), 0));
  EXPECT_FALSE(ReadStored("123", stored));
  EXPECT_TRUE(StoredLines().empty());
}

TEST_F(TReceivedLinesTest, RepairReplacesTheInvoiceAndWarnsOfAChangedSuAuWhenPaid) {
  OpenTables();
  for (const double paid : {0.0, 40.0}) {
    SCOPED_TRACE(paid);
    TReceivedInvoiceHeader h = Invoice("9", 100.0);
    h.UHRADKCS = paid;
    A().Slots[0].KCS = 100.0;
    A().Slots[0].SUAUB = "518";
    ReceivedInvoiceFiles().Header->UpdateMode = 0;
    ASSERT_TRUE(SaveReceivedInvoice(A(), h, h, ReceivedInvoiceFiles().Lines, ReceivedInvoiceFiles().Header));
    TReceivedInvoiceHeader before;
    ASSERT_TRUE(ReadStored("9", before));
    TReceivedInvoiceHeader repaired = before;
    repaired.SUAUDODA = "325";
    A().Slots[0].KCS = 60.0;
    A().Slots[1].KCS = 40.0;
    A().Slots[1].SUAUB = "501";
    warnings.clear();
    ReceivedInvoiceFiles().Header->UpdateMode = 1;
    ASSERT_TRUE(
        SaveReceivedInvoice(A(), repaired, before, ReceivedInvoiceFiles().Lines, ReceivedInvoiceFiles().Header));
    TReceivedInvoiceHeader stored;
    ASSERT_TRUE(ReadStored("9", stored));
    EXPECT_EQ(stored.SUAUDODA.str(), "325000");
    EXPECT_EQ(stored.VETYB141, 2);
    EXPECT_EQ(StoredLines().size(), 2u);
    if (paid == 0) {
      EXPECT_TRUE(warnings.empty());
    } else {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_THAT(warnings[0], HasSubstr("Změna Suau dodavatele"));
    }
    ClearReceivedInvoiceLines(A());
    warningAnswers = {true};
    ASSERT_TRUE(DeleteReceivedInvoice(ReceivedInvoiceFiles().Header, Bytes(stored), 0));
  }
}

TEST_F(TReceivedLinesTest, AFailedAddOfARepairPutsTheStoredInvoiceBack) {
  OpenTables();
  TReceivedInvoiceHeader h = Invoice("9", 100.0);
  A().Slots[0].KCS = 100.0;
  A().Slots[0].SUAUB = "518";
  ASSERT_TRUE(SaveReceivedInvoice(A(), h, h, ReceivedInvoiceFiles().Lines, ReceivedInvoiceFiles().Header));
  // Another invoice holds the number the repair moves to: the add of the
  // repaired header fails on key 1.
  TReceivedInvoiceHeader other = Invoice("10", 5.0);
  ClearReceivedInvoiceLines(A());
  ASSERT_TRUE(SaveReceivedInvoice(A(), other, other, ReceivedInvoiceFiles().Lines, ReceivedInvoiceFiles().Header));
  TReceivedInvoiceHeader before;
  ASSERT_TRUE(ReadStored("9", before));
  TReceivedInvoiceHeader repaired = before;
  repaired.CISLOFA = "10";
  A().Slots[0].KCS = 100.0;
  A().Slots[0].SUAUB = "501";
  ReceivedInvoiceFiles().Header->UpdateMode = 1;
  EXPECT_FALSE(SaveReceivedInvoice(A(), repaired, before, ReceivedInvoiceFiles().Lines, ReceivedInvoiceFiles().Header));
  recfile::ResetEngineStatus();
  TReceivedInvoiceHeader stored;
  ASSERT_TRUE(ReadStored("9", stored));
  EXPECT_EQ(stored.VETYB141, 1);
  const std::vector<TReceivedInvoiceLine> lines = StoredLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].CISRADKU.str(), "         9 1");
  EXPECT_EQ(lines[0].SUAUB.str(), "518000");
  ASSERT_TRUE(ReadStored("10", stored));
  EXPECT_EQ(Cents(stored.FAKTKCS), Cents(5.0));
}

// The posting of a stored invoice as the module's step does it: a new
// posting takes its document number from the series, the keypad's "+" puts
// the remainder into a line, F2 saves the invoice with its lines.
TEST_F(TReceivedLinesTest, PostingAStoredInvoiceOnTheScreen) {
  using namespace platform;
  OpenTables();
  AddChartAccounts({{"518100", "Sluzby"}});
  WriteReceivedInvoiceSeries({"", "7", "", 0});
  TReceivedInvoiceHeader h = Invoice("12", 250.0);
  ClearReceivedInvoiceLines(A());
  ASSERT_TRUE(SaveReceivedInvoice(A(), h, h, ReceivedInvoiceFiles().Lines, ReceivedInvoiceFiles().Header));
  TReceivedInvoiceHeader stored;
  ASSERT_TRUE(ReadStored("12", stored));
  // Through the document number, the date and the SuAu to line 1 (its
  // dimension columns are off): the account, typed full, moves on past the
  // saldokonto invoice to the amount, which the keypad's "+" fills.
  Keys().Key(kKeyEnter).Key(kKeyEnter).Key(kKeyEnter);
  Keys().Type("518100");
  Keys().Key(kKeyGreyPlus);
  Keys().Key(KeyF(2));
  ASSERT_TRUE(PostMarkedInvoiceCosts(stored)) << Screen();
  ASSERT_TRUE(ReadStored("12", stored));
  EXPECT_EQ(stored.VETYB141, 1);
  EXPECT_EQ(stored.DOKLA141.str(), "     8");
  const std::vector<TReceivedInvoiceLine> lines = StoredLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].SUAUB.str(), "518100");
  EXPECT_EQ(Cents(lines[0].KCS), 25000);
  EXPECT_EQ(ReadReceivedInvoiceSeries().LastPosting, "8");
}

// The posting of a marked invoice without lines makes them from the
// invoice's own kind when the header is left: the VAT lines, then the kind's
// allocation rows (codes and account) with their shares of what the VAT
// leaves. Amounts by Python's decimal, half up: 1206.47 - 159.10 - 10.00 =
// 1037.37; 60 % of it 622.42, 40 % 414.95.
TEST_F(TReceivedLinesTest, PostingAMarkedInvoiceGeneratesTheRowsOfItsOwnKind) {
  using namespace platform;
  OpenTables();
  AddChartAccounts({{"518100", "Sluzby"}, {"501100", "Material"}});
  WriteReceivedInvoiceSeries({"", "7", "", 0});
  TReceivedInvoiceKind kind = PerCentKind({60, 40});
  kind.Code = "5";
  kind.Name = "Sluzby a material";
  kind.Rows[0].DebitAccount = "518100";
  kind.Rows[1].DebitAccount = "501100";
  kind.Rows[1].CostCentre = "20";
  kind.Rows[1].Order = "7";
  NormalizeReceivedInvoiceKind(kind);
  // The kinds file holds the kind and is closed again: the posting opens it.
  OpenReceivedInvoiceKindFile();
  ASSERT_TRUE(recfile::AddRecordWithKeys(ReceivedInvoiceKindFile().File, reinterpret_cast<const uint8_t*>(&kind)));
  CloseReceivedInvoiceKindFile();
  TReceivedInvoiceHeader h = Invoice("14", 1206.47);
  h.DRUHFAKT = "5";
  h.ZAKL1DPH = 200.0;
  h.CAST1DPH = 10.0;
  h.ZAKL2DPH = 837.37;
  h.CAST2DPH = 159.10;
  ClearReceivedInvoiceLines(A());
  ASSERT_TRUE(SaveReceivedInvoice(A(), h, h, ReceivedInvoiceFiles().Lines, ReceivedInvoiceFiles().Header));
  TReceivedInvoiceHeader stored;
  ASSERT_TRUE(ReadStored("14", stored));
  // The document number left: the lines are made; F2 saves them.
  Keys().Key(kKeyEnter);
  Keys().Key(KeyF(2));
  ASSERT_TRUE(PostMarkedInvoiceCosts(stored)) << Screen();
  EXPECT_FALSE(ReceivedInvoiceKindFile().File != nullptr &&
               ReceivedInvoiceKindFile().File->Magic == recfile::RecordFileOpenMagic)
      << "the posting closes the kinds file it opened";
  struct TLine {
    std::string account, centre, order;
    long long cents;
    bool operator==(const TLine&) const = default;
  };
  std::vector<TLine> got;
  for (const TReceivedInvoiceLine& l : StoredLines())
    got.push_back(
        {l.SUAUB.str(), common::TrimText(l.ZAVSTRED.view()), common::TrimText(l.ZAKAZKA.view()), Cents(l.KCS)});
  const std::vector<TLine> want = {{"343005", "0", "0", 1000},
                                   {"343019", "0", "0", 15910},
                                   {"518100", "10", "0", 62242},
                                   {"501100", "20", "7", 41495}};
  EXPECT_TRUE(got == want) << [&] {
    std::string t;
    for (const TLine& l : got) t += l.account + " " + l.centre + " " + l.order + " " + std::to_string(l.cents) + "\n";
    return t;
  }();
  ASSERT_TRUE(ReadStored("14", stored));
  EXPECT_EQ(stored.VETYB141, 4);
}

// A plot, order or machine code of a line brings its cost centre (over the
// line's) and its performance (only into an empty one) from its register,
// opened for the look-up; a level not in use or the dimensions not kept
// bring nothing.
TEST_F(TReceivedLinesTest, DimensionCodesBringTheirCostCentreAndPerformance) {
  shell::TInstallationRecord& ir = shell::InstallationRecord();
  ir.PovinyPozem = ir.PovinyZakaz = ir.PovinyStroj = ir.PovinyStred = ir.PovinyVykon = 1;
  codelists::OpenPlotList();
  codelists::TPlotRecord p{};
  p.CisPozem = "3", p.CisStred = "500", p.Vykon[0] = "6";
  codelists::NormalizePlotRecord(p);
  ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::PlotList().File, reinterpret_cast<uint8_t*>(&p)));
  codelists::ClosePlotList();
  codelists::OpenOrderList();
  codelists::TOrderRecord o{};
  o.CisZakaz = "12", o.CisStred = "300", o.CisVykon = "7";
  codelists::NormalizeOrderRecord(o);
  ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::OrderList().File, reinterpret_cast<uint8_t*>(&o)));
  codelists::CloseOrderList();
  codelists::OpenMachineList();
  codelists::TMachineRecord m{};
  m.CisStroj = "5", m.CisStred = "400", m.CisVykon = "8";
  codelists::NormalizeMachineRecord(m);
  ASSERT_TRUE(recfile::AddRecordWithKeys(codelists::MachineList().File, reinterpret_cast<uint8_t*>(&m)));
  codelists::CloseMachineList();
  struct Case {
    int column;
    const char *code, *performance;  // typed, and the performance already there
    uint8_t* off;                    // a setting switched off for the case
    const char *wantCentre, *wantPerformance;
  } cases[] = {{pcPlot, "3", "", nullptr, "500", "6"},
               {pcOrder, "12", "", nullptr, "300", "7"},
               {pcOrder, "12", "9", nullptr, "300", "9"},
               {pcMachine, "5", "", nullptr, "400", "8"},
               {pcMachine, "6", "", nullptr, "10", ""},
               {pcMachine, "5", "", &ir.PovinyStroj, "10", ""},
               {pcOrder, "12", "", &ir.PovinyStred, "10", "7"},
               {pcOrder, "12", "", &ir.PovinyVykon, "300", ""},
               {pcPlot, "3", "", &ir.ZakazKontrolyUctovani, "10", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + " " + c.code);
    if (c.off != nullptr) *c.off = c.off == &ir.ZakazKontrolyUctovani ? 1 : 0;
    TReceivedInvoiceLine l{};
    MakeFreshLine(l);
    l.ZAVSTRED = "10";
    l.VYKON = c.performance;
    if (c.column == pcPlot) l.POZSTAJ = c.code;
    if (c.column == pcOrder) l.ZAKAZKA = c.code;
    if (c.column == pcMachine) l.STROJ = c.code;
    ApplyCostLineDimensionDefaults(l, c.column);
    EXPECT_EQ(common::TrimText(l.ZAVSTRED.view()), c.wantCentre);
    EXPECT_EQ(
        common::IsBlankOrZero(common::TrimText(l.VYKON.view())) ? std::string() : common::TrimText(l.VYKON.view()),
        c.wantPerformance);
    if (c.off != nullptr) *c.off = c.off == &ir.ZakazKontrolyUctovani ? 0 : 1;
  }
  EXPECT_FALSE(codelists::IsPlotListOpen());
}

// F6 and F11 of the posting screen open the Intrastat data and the VAT
// classification of the invoice.
TEST_F(TReceivedLinesTest, PostingKeysOpenTheIntrastatDataAndTheVatClassification) {
  using namespace platform;
  OpenTables();
  TReceivedInvoiceHeader h = Invoice("12", 250.0);
  ClearReceivedInvoiceLines(A());
  ASSERT_TRUE(SaveReceivedInvoice(A(), h, h, ReceivedInvoiceFiles().Lines, ReceivedInvoiceFiles().Header));
  TReceivedInvoiceHeader stored;
  ASSERT_TRUE(ReadStored("12", stored));
  int intrastat = 0;
  ReceivedInvoiceIntrastatHook.Set([&](TReceivedInvoiceHeader& x) {
    EXPECT_EQ(x.CISLOFA.str(), "        12");
    ++intrastat;
    return false;
  });
  bool classification = false;
  MessageLineHook.Set([&](std::string_view) {
    if (Screen().find("Přijatá plnění") != std::string::npos) classification = true;
  });
  Keys().Key(KeyF(6)).Key(KeyF(11)).Key(kKeyEsc).Key(kKeyEsc);
  EXPECT_FALSE(PostMarkedInvoiceCosts(stored));
  MessageLineHook.Reset();
  ReceivedInvoiceIntrastatHook.Reset();
  EXPECT_EQ(intrastat, 1);
  EXPECT_TRUE(classification);
}

// The header rows and the column heading stay in place while the lines
// scroll below them; "+" typed on an amount fills the remainder.
TEST_F(TReceivedLinesTest, TheLinesScrollBelowAFixedHeader) {
  using namespace platform;
  OpenTables();
  AddChartAccounts({{"518100", "Sluzby"}});
  WriteReceivedInvoiceSeries({"", "7", "", 0});
  TReceivedInvoiceHeader h = Invoice("12", 250.0);
  ClearReceivedInvoiceLines(A());
  ASSERT_TRUE(SaveReceivedInvoice(A(), h, h, ReceivedInvoiceFiles().Lines, ReceivedInvoiceFiles().Header));
  TReceivedInvoiceHeader stored;
  ASSERT_TRUE(ReadStored("12", stored));
  std::string atAmount, down;
  MessageLineHook.Set([&](std::string_view hint) {
    if (hint.find("Částka pro zaúčtování"_kam) != std::string_view::npos)
      (atAmount.empty() ? atAmount : down) = Screen();
  });
  Keys().Key(kKeyEnter).Key(kKeyEnter).Key(kKeyEnter);
  Keys().Type("518100");  // to the amount of line 1
  Keys().Type("+");
  // Down the amount column to line 30, far below the window's last row.
  for (int i = 0; i < 29; ++i) Keys().Key(kKeyDown);
  Keys().Key(KeyF(2));
  ASSERT_TRUE(PostMarkedInvoiceCosts(stored)) << Screen();
  MessageLineHook.Reset();
  EXPECT_THAT(atAmount, HasSubstr("│  Faktura :         12  Var.sym :   2006001   Doklad :      8"));
  EXPECT_THAT(atAmount, HasSubstr("250.00  │")) << "the remainder before the fill";
  EXPECT_THAT(atAmount, HasSubstr("│0     0    0    0     0    518100 0                    0.00"));
  // The last view of the amount column: line 30 at the bottom, the header
  // and the heading over it, line 1 scrolled away.
  const std::vector<std::string> rows = [&] {
    std::vector<std::string> r;
    size_t from = 0;
    for (size_t to; (to = down.find('\n', from)) != std::string::npos; from = to + 1)
      r.push_back(down.substr(from, to - from));
    return r;
  }();
  ASSERT_GE(rows.size(), 23u);
  EXPECT_THAT(rows[2], HasSubstr("│  Faktura :         12  Var.sym :   2006001   Doklad :      8"));
  EXPECT_THAT(rows[3], HasSubstr("│    Text FA :"));
  EXPECT_THAT(rows[4], HasSubstr("│       SuAu : 321000"));
  EXPECT_THAT(rows[5], HasSubstr("│POZEM ZAKZ STRJ STŘED VÝKN    SUAU    FAKTURA             MD Text účtu"));
  EXPECT_THAT(down, Not(HasSubstr("518100 0"))) << down;
  EXPECT_THAT(rows[5], Not(HasSubstr("0.00")));
  const std::vector<TReceivedInvoiceLine> lines = StoredLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Cents(lines[0].KCS), 25000);
}

// The lines the posting generates from the header (the VAT of the invoice
// first) are drawn as soon as they are made, with the names of their
// accounts; an account typed on the next line goes into that line and leaves
// the VAT line as it is.
TEST_F(TReceivedLinesTest, GeneratedLinesAreDrawnWithTheirAccountNames) {
  using namespace platform;
  OpenTables();
  AddChartAccounts({{"343019", "DPH vstup 19"}, {"518100", "Sluzby"}});
  WriteReceivedInvoiceSeries({"", "7", "", 0});
  TReceivedInvoiceHeader h = Invoice("12", 1190.0);
  h.ZAKL2DPH = 1000.0;
  h.CAST2DPH = 190.0;
  ClearReceivedInvoiceLines(A());
  ASSERT_TRUE(SaveReceivedInvoice(A(), h, h, ReceivedInvoiceFiles().Lines, ReceivedInvoiceFiles().Header));
  TReceivedInvoiceHeader stored;
  ASSERT_TRUE(ReadStored("12", stored));
  std::vector<std::string> atAmount;
  MessageLineHook.Set([&](std::string_view hint) {
    if (hint.find("Částka pro zaúčtování"_kam) != std::string_view::npos) atAmount.push_back(Screen());
  });
  Keys().Key(kKeyPgDn);      // from the document number to the lines: line 1's amount
  Keys().Key(kKeyDown);      // line 2
  Keys().Key(kKeyShiftTab);  // its account
  Keys().Type("518100");
  Keys().Key(kKeyGreyPlus);
  Keys().Key(KeyF(2));
  ASSERT_TRUE(PostMarkedInvoiceCosts(stored)) << Screen();
  MessageLineHook.Reset();
  ASSERT_GE(atAmount.size(), 3u);
  const std::string vatLine = "│0     0    0    0     0    343019 0                  190.00 DPH vstup 19";
  EXPECT_THAT(atAmount[0], HasSubstr(vatLine)) << atAmount[0];
  EXPECT_THAT(atAmount[0], HasSubstr("1,000.00  │")) << "the remainder after the VAT line";
  EXPECT_THAT(atAmount.back(), HasSubstr(vatLine)) << atAmount.back();
  EXPECT_THAT(atAmount.back(), HasSubstr("│0     0    0    0     0    518100 0                1,000.00 Sluzby"))
      << atAmount.back();
  const std::vector<TReceivedInvoiceLine> lines = StoredLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].SUAUB.str(), "343019");
  EXPECT_EQ(Cents(lines[0].KCS), 19000);
  EXPECT_EQ(lines[1].SUAUB.str(), "518100");
  EXPECT_EQ(Cents(lines[1].KCS), 100000);
  codelists::CloseChartOfAccounts();
}

}  // namespace
}  // namespace orb::invoices::test
