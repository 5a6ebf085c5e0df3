// The monthly transfer of received invoices into the month's linking file:
// a pair per cost posting line with the supplier's account credited (the
// records compared byte for byte with the pair table), the foreign amounts
// of an invoice in a currency adding up to its foreign total, a withdrawn
// currency treated as home currency, the protocol lines of an invoice
// without lines, without a supplier account and with a missing line, the
// reverse-charge memo pair on the account of the VAT setting of the period,
// the processed marks of a run without errors, Escape; and the look-ups the
// other sources make of a received invoice.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/program_hooks.h"
#include "closing/transfer_fixture.h"
#include "invoices/core/received_invoice.h"
#include "invoices/core/received_transfer.h"
#include "invoices/core/vat_settings.h"
#include "base/progress.h"
#include "ui/entry/progress.h"

namespace orb::invoices {
namespace {

using closing::test::FieldText;
using closing::test::SetField;
using ledger::TLinkRecord;
using ::testing::ElementsAre;

const int32_t kIssued = common::DMYToDate(4, 3, 2024);
const int32_t kPosted = common::DMYToDate(6, 3, 2024);
const int32_t kDue = common::DMYToDate(18, 3, 2024);

class TReceivedTransferTest : public closing::test::TTransferTest {
 protected:
  void SetUp() override {
    TTransferTest::SetUp();
    // Suppliers' accounts: account set 24.
    common::StringCacheState.loading = true;
    common::StoreCachedString(24, "321???");
    common::StringCacheState.loading = false;
    OpenReceivedInvoiceFiles(dir.path() + "/DOFAKTUH", dir.path() + "/DOFAKTUR");
  }
  void TearDown() override {
    CloseReceivedInvoiceFiles();
    CloseVatSettingsFile();
    ResetVatSettings();
    TTransferTest::TearDown();
  }
  static TReceivedInvoiceHeader Invoice(std::string_view number, std::string_view supplier) {
    TReceivedInvoiceHeader h{};
    h.CISLOFA = common::RightAlignNumber(number, 10);
    h.DOKLA141 = "9" + std::string(number);
    h.VARSYMB = "77" + std::string(number);
    h.OBDOBI = "03-24";
    h.SUAUDODA = supplier;
    h.ICO = "12345678";
    h.NAZEDODA = "Dodavatel s.r.o.";
    h.TEXTFAKT = Utf8ToKamenicky("Materiál");
    h.DENVYSTA = kIssued;
    h.DATLIKVI = kPosted;
    h.DENSPLAT = kDue;
    h.VERZE = 1;
    NormalizeReceivedInvoiceHeader(h);
    return h;
  }
  // The header with the line count, and its lines of the given accounts and
  // amounts (line i of `skip` is left out).
  void Store(TReceivedInvoiceHeader h, const std::vector<std::pair<std::string, double>>& lines, int skip = 0) {
    h.VETYB141 = uint8_t(lines.size());
    ASSERT_TRUE(recfile::AddRecordWithKeys(ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&h)));
    for (size_t i = 0; i < lines.size(); ++i) {
      if (int(i) + 1 == skip) continue;
      TReceivedInvoiceLine l{};
      l.CISRADKU = ReceivedInvoiceLineKey(h.CISLOFA.view(), int(i) + 1);
      l.SUAUB = lines[i].first;
      l.KCS = lines[i].second;
      if (i == 0) {
        l.ZAVSTRED = "10";
        l.OJ2 = "5";
        l.RCISLOFA = "55";
      }
      NormalizeReceivedInvoiceLine(l);
      ASSERT_TRUE(recfile::AddRecordWithKeys(ReceivedInvoiceFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
    }
  }
  TReceivedInvoiceHeader Stored(std::string_view number) {
    TReceivedInvoiceHeader h{};
    h.CISLOFA = common::RightAlignNumber(number, 10);
    EXPECT_TRUE(recfile::ReadRecordByMainKey(ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&h)));
    return h;
  }
};

// A line's record before mirroring as the pair table describes it.
struct TWant {
  std::string typ, r, s, doklad, faktura, vs;
  double md, dal;
  std::string ico;
  std::string cmKod = "";
  double cmKurz = 0, cmMd = 0, cmDal = 0;
  bool dims = false;
};

TLinkRecord Expected(const TWant& w) {
  TLinkRecord r;
  ledger::ClearLinkRecord(r);
  r.OBDOBI = uint16_t(common::PeriodNumber("03-24"));
  SetField(r.TYP, w.typ);
  SetField(r.SUAU_R, w.r);
  SetField(r.SUAU_S, w.s);
  SetField(r.DOKLAD, w.doklad);
  SetField(r.FAKTURA, w.faktura);
  SetField(r.VARSYMBOL, w.vs);
  SetField(r.TEXT, Utf8ToKamenicky("Materiál, Dodavatel s.r.o."));
  SetField(r.SKLAD, "    0");
  if (w.dims) {
    SetField(r.STREDISKO, "   10");
    SetField(r.OJ2, "     5");
  }
  r.DATUM = kPosted;
  r.DATUM_VYST = kIssued;
  r.DENSPLAT = common::DayNumberToShortDate(kDue);
  r.MD = w.md;
  r.DAL = w.dal;
  r.ICO = w.ico;
  if (!w.cmKod.empty()) {
    r.CM_KOD = w.cmKod;
    r.CM_KURZ = w.cmKurz;
    r.CM_MADATI = w.cmMd;
    r.CM_DAL = w.cmDal;
  }
  ledger::NormalizeLinkRecord(r);
  return r;
}

std::string Image(const TLinkRecord& r) { return std::string(reinterpret_cast<const char*>(&r), sizeof r); }

TEST_F(TReceivedTransferTest, InvoicesOfThePeriodGivePairsAsThePairTableSays) {
  // 1001: two lines; the first with its dimensions and its own invoice
  // reference, which the mirror carries.
  Store(Invoice("1001", "321000"), {{"518000", 1000}, {"343021", 210}});
  // 1002: 100 EUR at 25.125 cancelling invoice 900 in three equal lines
  // whose rounded foreign amounts (33.33 each) leave 0.01 for the last.
  TReceivedInvoiceHeader eur = Invoice("1002", "321000");
  eur.KODMENY = "EUR";
  eur.KURZ = 25.125;
  eur.HODMENY = 100.0;
  eur.STORNOFA = common::RightAlignNumber("900", 10);
  Store(eur, {{"504000", 837.5}, {"504000", 837.5}, {"504000", 837.5}});
  // 1003: another period, not looked at.
  TReceivedInvoiceHeader other = Invoice("1003", "321000");
  other.OBDOBI = "02-24";
  Store(other, {{"518000", 50}});
  // 1004: a withdrawn currency counts as home currency.
  TReceivedInvoiceHeader dem = Invoice("1004", "325000");
  dem.KODMENY = "DEM";
  dem.KURZ = 12.5;
  dem.HODMENY = 8.0;
  Store(dem, {{"518000", 100}});

  // The IČ follows the account silently: no warning for the cost accounts.
  int warnings = 0;
  WarningHook.Set([&](std::string_view) { ++warnings; });
  EXPECT_TRUE(TransferReceivedInvoices());
  WarningHook.Reset();
  EXPECT_EQ(warnings, 0);
  EXPECT_FALSE(closing::ProcessingRun().ProcessingErrors);
  const std::string ico = "12345678", none = "00000000";
  // The records before mirroring; each mirror has the accounts, the amounts
  // and the foreign amounts swapped, "-" in TYP and the IČ of its own first
  // account.
  const std::vector<TWant> want = {
      {"DA+", "321000", "518000", "91001", "1001", "771001", 0, 1000, ico, "", 0, 0, 0, true},
      {"DA+", "321000", "343021", "91001", "1001", "771001", 0, 210, ico},
      {"DA+", "321000", "504000", "91002", "900", "771002", 0, 837.5, ico, "EUR", 25.125, 0, 33.33, true},
      {"DA+", "321000", "504000", "91002", "900", "771002", 0, 837.5, ico, "EUR", 25.125, 0, 33.33},
      {"DA+", "321000", "504000", "91002", "900", "771002", 0, 837.5, ico, "EUR", 25.125, 0, 33.34},
      {"DA+", "325000", "518000", "91004", "1004", "771004", 0, 100, none, "", 0, 0, 0, true},
  };
  const std::vector<TLinkRecord> got = LinkRecords();
  ASSERT_EQ(got.size(), 2 * want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("pair " + std::to_string(i + 1));
    const TLinkRecord a = Expected(want[i]);
    EXPECT_EQ(Image(got[2 * i]), Image(a));
    TWant mw = want[i];
    std::swap(mw.r, mw.s);
    std::swap(mw.md, mw.dal);
    std::swap(mw.cmMd, mw.cmDal);
    mw.typ = "DA-";
    mw.ico = none;  // the cost accounts are not suppliers'
    if (mw.dims) mw.faktura = "55";
    TLinkRecord m = Expected(mw);
    EXPECT_EQ(Image(got[2 * i + 1]), Image(m));
  }
  EXPECT_THAT(Protocol(), ElementsAre("", "^28[Přijaté faktury]^29", " = celkem zpracováno : 3 záznamů ..."));
}

TEST_F(TReceivedTransferTest, ProblemsAreProtocolLinesAndTheMarksStopAtTheFirst) {
  shell::InstallationRecord().InsUlozPriznakZprac = 1;
  common::SetWorkingDate(common::DMYToDate(2, 4, 2024));
  Store(Invoice("2001", "321000"), {{"518000", 100}});
  Store(Invoice("2002", "321000"), {});                                   // no lines
  Store(Invoice("2003", ""), {{"518000", 40}});                           // no supplier account
  Store(Invoice("2004", "321000"), {{"518000", 70}, {"518000", 30}}, 2);  // line 2 missing
  EXPECT_TRUE(TransferReceivedInvoices());
  EXPECT_TRUE(closing::ProcessingRun().ProcessingErrors);
  EXPECT_THAT(Protocol(), ElementsAre("", "^28[Přijaté faktury]^29", " - faktura : 2002 není zaúčtována !",
                                      " - faktura : 2003,  chybí SuAu !", " - faktura : 2004 chybí řádek : 2",
                                      " = celkem zpracováno : 4 záznamů ..."));
  // 2001, 2003 (with a blank supplier account) and line 1 of 2004.
  const std::vector<TLinkRecord> got = LinkRecords();
  ASSERT_EQ(got.size(), 6u);
  EXPECT_EQ(FieldText(got[2].SUAU_R), "000000");
  EXPECT_DOUBLE_EQ(double(got[2].DAL), 40.0);
  EXPECT_EQ(Stored("2001").CISUZ141, 255);
  EXPECT_EQ(int32_t(Stored("2001").DATUZ141), common::DMYToDate(2, 4, 2024));
  for (const char* n : {"2002", "2003", "2004"}) EXPECT_EQ(Stored(n).CISUZ141, 0) << n;
}

TEST_F(TReceivedTransferTest, ReverseChargeMemoPairOnTheAccountOfThePeriodsVatSetting) {
  // The VAT setting of 2024 with the accounts of the tax the buyer declares.
  OpenVatSettingsFile();
  TVatSettingsRecord s{};
  s.Country = "CZ";
  s.ValidFrom = common::DMYToDate(1, 1, 2024);
  s.ReducedRate = 12.0;
  s.BasicRate = 21.0;
  s.BuyerReduced = "343412";
  s.BuyerBasic = "343421";
  ASSERT_TRUE(recfile::AddRecordWithKeys(VatSettings().File, reinterpret_cast<uint8_t*>(&s)));
  CloseVatSettingsFile();
  closing::TransferHooks.ReverseChargeVatAccounts.Set(PeriodReverseChargeAccounts);
  TReceivedInvoiceHeader h = Invoice("3001", "321000");
  h.PRIZNATDPH = 1;
  h.ZDPH_ZS_1 = 1000.0;
  h.HDPH_ZS_1 = 210.0;
  Store(h, {{"518000", 1000}});
  EXPECT_TRUE(TransferReceivedInvoices());
  const std::vector<TLinkRecord> got = LinkRecords();
  ASSERT_EQ(got.size(), 4u);  // the line's pair, the basic-rate memo pair
  const TLinkRecord& memo = got[2];
  EXPECT_EQ(FieldText(memo.TYP), "DA+");
  EXPECT_EQ(FieldText(memo.SUAU_R) + "/" + FieldText(memo.SUAU_S), "343421/343421");
  EXPECT_EQ(common::TrimText(FieldText(memo.DOKLAD)) + " " + common::TrimText(FieldText(memo.FAKTURA)) + " " +
                common::TrimText(FieldText(memo.VARSYMBOL)),
            "93001 3001 773001");
  EXPECT_EQ(FieldText(memo.TEXT), "DPH-povinnost přiznat daň na vstupu - zaúčtováno p");
  EXPECT_DOUBLE_EQ(double(memo.MD), 210.0);
  EXPECT_DOUBLE_EQ(double(memo.DAL), 0.0);
  EXPECT_EQ(int32_t(memo.DATUM), kPosted);
  EXPECT_EQ(int32_t(memo.DATUM_VYST), kIssued);
  EXPECT_EQ(FieldText(got[3].TYP), "DA-");
  EXPECT_DOUBLE_EQ(double(got[3].DAL), 210.0);
}

TEST_F(TReceivedTransferTest, EscapeStopsTheSource) {
  Store(Invoice("4001", "321000"), {{"518000", 100}});
  progress::Interrupted() = true;
  EXPECT_FALSE(TransferReceivedInvoices());
  ui::ResetProgressState();
  EXPECT_TRUE(LinkRecords().empty());
}

TEST_F(TReceivedTransferTest, LookUpsOfTheOtherSources) {
  TReceivedInvoiceHeader h = Invoice("5001", "321000");
  h.KODMENY = "DEM";
  h.OBDOBI = "12-01";
  Store(h, {{"518000", 100}});
  Store(Invoice("5002", "321000"), {{"518000", 100}});
  std::string currency, period;
  EXPECT_TRUE(FindReceivedInvoiceCurrency("5001", currency, period));
  EXPECT_EQ(currency, "DEM");
  EXPECT_EQ(period, "12-01");
  EXPECT_FALSE(FindReceivedInvoiceCurrency("5999", currency, period));
  EXPECT_EQ(ReceivedInvoiceHeaderCount(), 2u);
  InstallReceivedTransfer();
}

}  // namespace
}  // namespace orb::invoices
