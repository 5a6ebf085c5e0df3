// The yearly check of the issued invoices at the rates 5 and 19 of 2005: a
// table of one-invoice cases with the protocol lines each gives and the VAT
// it stores, the question, and the clean run that deletes the protocol and
// sets the installation's mark.
#include "trade/books/invoice_year_check.h"

#include "base/progress.h"

#include "invoices/core/vat_settings.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "service_fixture.h"

namespace orb::trade::test {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Each test stores invoices through Store into the open header and line pair, runs the check, then
// reads what it left in the stored header, in Findings and in the texts the base fixture collects.
// The only VAT rates on file are 5 and 19, so a line at any other rate, such as 15, counts as
// wrong.
class InvoiceYearCheck : public TTradeServiceTest {
 protected:
  void SetUp() override {
    TTradeServiceTest::SetUp();
    invoices::ResetVatSettings();
    // DPH_NAST with the rates 5 and 19 from 1 May 2004.
    recfile::PRecordFile f = nullptr;
    invoices::InitVatSettingsFile(f);
    ASSERT_TRUE(recfile::OpenRecordFile(f));
    invoices::TVatSettingsRecord s{};
    s.Country = "CZ";
    s.ValidFrom = D(1, 5, 2004);
    s.ReducedRate = 5;
    s.BasicRate = 19;
    s.RoundingOn = 1;
    s.RoundingDirection = 1;
    ASSERT_TRUE(recfile::AddRecordWithKeys(f, reinterpret_cast<const uint8_t*>(&s)));
    recfile::CloseRecordFile(f);
    recfile::DisposeRecordFile(f);
    // The period decides which year is checked: 03-05 gives the year 05, so an invoice of 12-04
    // lies outside it.
    common::PeriodSettings.ucetniObdobi = "03-05";
    header = OpenPair();
    lines = CurrentTradeFiles().Lines;
  }
  void TearDown() override {
    invoices::ResetVatSettings();
    // The current setting is state outside the fixture, so it is emptied here and the rates of
    // 2005 do not reach the next test.
    invoices::CurrentVatSetting() = invoices::TCurrentVatSetting{};
    TTradeServiceTest::TearDown();
  }
  // Invoice 17 of 10 March 2005 in period 03-05.
  static TTradeDocumentHeader Invoice05(double total) {
    TTradeDocumentHeader h = Invoice("        17", total, 0);
    h.OBDOBI = "03-05";
    h.DENODESL = h.DENPOVIN = D(10, 3, 2005);
    h.DENSPLAT = D(24, 3, 2005);
    // Normalized once period and dates are in. Amounts and line counts that a test sets afterwards
    // are stored exactly as given.
    NormalizeTradeDocumentHeader(h);
    return h;
  }
  // Needs header and lines to point to the open pair. A failed ASSERT leaves only this helper, and
  // the calling test runs on.
  void Store(const TTradeDocumentHeader& h, std::initializer_list<TDocumentLine> documentLines) {
    ASSERT_TRUE(recfile::AddRecordWithKeys(header, HeaderBytes(h)));
    for (const TDocumentLine& l : documentLines) ASSERT_TRUE(AddLine(lines, l));
  }
  // The protocol's lines below its page header.
  std::vector<std::string> Findings() const {
    // Only lines beginning with one of the two prefixes are kept, from the protocol shown last; a
    // new kind of finding needs its prefix here or the tests will not see it. Empty when no
    // protocol was shown.
    std::vector<std::string> out;
    if (viewed.empty()) return out;
    for (const std::string& l : ReportLines(viewed.back()))
      if (l.rfind("Faktura :", 0) == 0 || l.rfind("Chybí", 0) == 0) out.push_back(l);
    return out;
  }

  // Both pointers belong to the pair now open. After CloseIssuedInvoiceFiles they have to be taken
  // again from the newly opened pair.
  recfile::TRecordFile* header = nullptr;
  recfile::TRecordFile* lines = nullptr;
};

struct TYearCase {
  const char* name;
  uint8_t type;          // TYPFAKT
  uint8_t count;         // POCRADK
  double total;          // FAKTUKCS
  double base5, vat5;    // stored ZAKL05PR, DPH_05PR
  // The fields named 23PR hold the basic rate, which is 19 here.
  double base19, vat19;  // stored ZAKL23PR, DPH_23PR
  std::vector<TDocumentLine> lines;
  std::vector<std::string> findings;
  double storedVat5, storedVat19;
};

// The expected differences fit the total less the line prices less the VAT: 120 - 100 - 19 = 1.00,
// and 115 - 100 - 0 = 15.00 for the line at 15 %. For type 2 the line counts for nothing and its
// rate is not reported, hence 119 - 19 = 100.00. The case with a missing line balances at 119, so
// the gap is its only finding.
TEST_F(InvoiceYearCheck, EachCaseGivesItsProtocolLinesAndStoresOnlyTheCompletedVat) {
  const std::string n = "        17";
  const auto L = [&](int order, double price, double rate) { return DocumentLine(n, order, 1, price, rate); };
  // Golden texts of the protocol; the differences by the picture
  // "########.##" (Python: "%11.2f").
  const std::vector<TYearCase> cases = {
      {"a base at the reduced rate without VAT",
       0,
       1,
       105.00,
       100,
       0,
       0,
       0,
       {L(1, 100, 5)},
       {"Faktura :         17oprava DPH "},
       5.00,
       0},
      {"a line at 15 % adds to no base",
       0,
       1,
       115.00,
       0,
       0,
       0,
       0,
       {L(1, 100, 15)},
       {"Faktura :         17, řádek 1, chybná sazba DPH 15%",
        "Faktura :         17, rozdíl mezi řádky a hlavičkou :       15.00"},
       0,
       0},
      {"a difference of 0.60 is silent", 0, 1, 119.60, 0, 0, 100, 19, {L(1, 100, 19)}, {}, 0, 19.00},
      {"a difference of 1.00 is reported",
       0,
       1,
       120.00,
       0,
       0,
       100,
       19,
       {L(1, 100, 19)},
       {"Faktura :         17, rozdíl mezi řádky a hlavičkou :        1.00"},
       0,
       19.00},
      {"a difference of -1.00 is reported",
       0,
       1,
       118.00,
       0,
       0,
       100,
       19,
       {L(1, 100, 19)},
       {"Faktura :         17, rozdíl mezi řádky a hlavičkou :       -1.00"},
       0,
       19.00},
      {"a missing line",
       0,
       2,
       119.00,
       0,
       0,
       100,
       19,
       {L(1, 100, 19)},
       {"Chybí řádek číslo [2], vystavené faktury  [        17] "},
       0,
       19.00},
      {"a document of type 2 keeps its bases",
       2,
       1,
       119.00,
       0,
       0,
       100,
       19,
       {L(1, 100, 15)},
       {"Faktura :         17, rozdíl mezi řádky a hlavičkou :      100.00"},
       0,
       19.00},
  };
  for (const TYearCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case reuses the number 17, so the files are closed, deleted and created anew;
    // otherwise the invoice of the case before would still be there.
    CloseIssuedInvoiceFiles();
    for (const char* f : {"FAKTURYH.DAT", "FAKTURYH.IX", "FAKTURYR.DAT", "FAKTURYR.IX", "FAKTURYT.DAT", "FAKTURYT.IX"})
      platform::DeleteFile(dir.path() + "/" + f);
    header = OpenPair();
    lines = CurrentTradeFiles().Lines;
    // Findings reads the last protocol shown and exactly one warning is expected, so leftovers of
    // the previous case would falsify both.
    viewed.clear();
    warnings.clear();
    TTradeDocumentHeader h = Invoice05(c.total);
    h.TYPFAKT = c.type;
    h.POCRADK = c.count;
    h.ZAKL05PR = c.base5;
    h.DPH_05PR = c.vat5;
    h.ZAKL23PR = c.base19;
    h.DPH_23PR = c.vat19;
    h.SUMATRZEB = c.base5 + c.base19;
    // The lines of a case are in a vector, which does not convert to the initializer list Store
    // takes, so they are added separately.
    Store(h, {});
    for (const TDocumentLine& l : c.lines) ASSERT_TRUE(AddLine(lines, l));

    const bool clean = CheckInvoicesOfYear();
    // A completed VAT alone already makes the run not clean, as in the first case, where 100 at 5
    // % gets its 5.00.
    EXPECT_EQ(clean, c.findings.empty());
    EXPECT_THAT(Findings(), ElementsAreArray(c.findings));
    if (!c.findings.empty()) {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_THAT(warnings[0], HasSubstr("Opravte nesprávně zaúčtované faktury !"));
    }
    const TTradeDocumentHeader stored = Stored(header, "17");
    EXPECT_DOUBLE_EQ(double(stored.DPH_05PR), c.storedVat5);
    EXPECT_DOUBLE_EQ(double(stored.DPH_23PR), c.storedVat19);
    // Nothing but the completed VAT is written.
    EXPECT_DOUBLE_EQ(double(stored.SUMATRZEB), c.base5 + c.base19);
    // A reported difference goes to the protocol only; the header's own difference field stays at
    // zero even in the case of 1.00.
    EXPECT_DOUBLE_EQ(double(stored.ROZDILFAKT), 0.0);
  }
}

TEST_F(InvoiceYearCheck, TheQuestionNamesTheYearAndNoEndsTheRun) {
  TTradeDocumentHeader h = Invoice05(105);
  h.POCRADK = 1;
  h.ZAKL05PR = 100;
  Store(h, {DocumentLine("        17", 1, 1, 100, 5)});
  answer = false;
  EXPECT_FALSE(CheckInvoicesOfYear());
  ASSERT_EQ(warningQuestions.size(), 1u);
  // The question arrives in the Kamenicky encoding and is converted before it is compared with the
  // UTF-8 literals.
  const std::string q = KamenickyToUtf8(warningQuestions[0]);
  EXPECT_THAT(q, HasSubstr("Tato akce provede kontrolu a případnou opravu faktur za rok 05. ~"));
  EXPECT_THAT(q, HasSubstr("Pokračovat  ve zpracování ?"));
  // A run answered with yes would have stored 5.00 for this base of 100.
  EXPECT_DOUBLE_EQ(double(Stored(header, "17").DPH_05PR), 0.0);
  EXPECT_TRUE(viewed.empty());
}

TEST_F(InvoiceYearCheck, InvoicesOfOtherYearsAreNotReadAndACleanRunDeletesTheProtocol) {
  // A year-04 invoice with everything wrong, and a year-05 one in order.
  TTradeDocumentHeader old = Invoice("         9", 500, 0);
  old.OBDOBI = "12-04";
  old.DENODESL = old.DENPOVIN = D(15, 12, 2004);
  // Three lines announced and none stored, besides a base without VAT: reading this invoice would
  // add findings and spoil the clean result.
  old.POCRADK = 3;
  old.ZAKL05PR = 100;
  NormalizeTradeDocumentHeader(old);
  Store(old, {});
  TTradeDocumentHeader h = Invoice05(119);
  h.POCRADK = 1;
  h.ZAKL23PR = 100;
  h.DPH_23PR = 19;
  Store(h, {DocumentLine("        17", 1, 1, 100, 19)});
  // Cleared first, so that the 1 expected below can come only from this run.
  shell::InstallationRecord().UpravaVystFaktur01 = 0;
  // A protocol left by an earlier run.
  ASSERT_EQ(platform::ReplaceFileContents(shell::GetErrorProtocolName(), "old\r\n"), platform::deNone);

  EXPECT_TRUE(CheckInvoicesOfYear());
  EXPECT_TRUE(viewed.empty());
  EXPECT_THAT(reports, ::testing::ElementsAre("Kontrola faktur byla provedena bez závad"));
  EXPECT_FALSE(Exists(shell::GetErrorProtocolName()));
  EXPECT_EQ(shell::InstallationRecord().UpravaVystFaktur01, 1);
  EXPECT_DOUBLE_EQ(double(Stored(header, "9").DPH_05PR), 0.0);
}

TEST_F(InvoiceYearCheck, TheDeliveryNotesAreCheckedInTheirOwnPair) {
  // From here on the fixture's header and lines are stale, so the test goes through
  // CurrentTradeFiles.
  CloseIssuedInvoiceFiles();
  OpenIssuedInvoiceFiles(shell::GetFileName(kFileDodlistH), shell::GetFileName(kFileDodlistR));
  TTradeDocumentHeader h = Invoice05(105);
  h.POCRADK = 2;
  h.ZAKL05PR = 100;
  ASSERT_TRUE(recfile::AddRecordWithKeys(CurrentTradeFiles().Header, HeaderBytes(h)));
  ASSERT_TRUE(AddLine(CurrentTradeFiles().Lines, DocumentLine("        17", 1, 1, 100, 5)));
  // The check opens the delivery notes itself and must leave no pair open, which the null header
  // after the run confirms.
  CloseIssuedInvoiceFiles();

  EXPECT_FALSE(CheckDeliveryNotesOfYear());
  EXPECT_EQ(CurrentTradeFiles().Header, nullptr);
  EXPECT_THAT(Findings(), ElementsAreArray({"Faktura :         17oprava DPH ",
                                            "Chybí řádek číslo [2], vystavené faktury  [        17] "}));
  OpenIssuedInvoiceFiles(shell::GetFileName(kFileDodlistH), shell::GetFileName(kFileDodlistR));
  EXPECT_DOUBLE_EQ(double(Stored(CurrentTradeFiles().Header, "17").DPH_05PR), 5.00);
}

// Two stations in a network: the other station changes the invoice after
// this one read it, so the completed VAT is not written over the change and
// the protocol says so.
class InvoiceYearCheckInNetwork : public InvoiceYearCheck {
 protected:
  // Set in the constructor because the base SetUp runs after it and has to find the network kind
  // already chosen.
  InvoiceYearCheckInNetwork() { networkKind = recfile::nkDosRegions; }
  void SetUp() override {
    InvoiceYearCheck::SetUp();
    // The base SetUp opened the pair before the network switch was on, so it is closed and opened
    // again under the switch.
    CloseIssuedInvoiceFiles();
    recfile::RecordLayer.NetworkModeSwitch = 1;
    header = OpenPair();
    lines = CurrentTradeFiles().Lines;
  }
  void TearDown() override {
    // The hook's lambda refers to locals of the test body, which are gone by now, so it is removed
    // before the base teardown runs anything further.
    progress::Hooks().Show.Reset();
    InvoiceYearCheck::TearDown();
  }
};

TEST_F(InvoiceYearCheckInNetwork, ACompletedVatIsNotWrittenOverAnotherStationsChange) {
  TTradeDocumentHeader h = Invoice05(105);
  h.POCRADK = 1;
  h.ZAKL05PR = 100;
  Store(h, {DocumentLine("        17", 1, 1, 100, 5)});
  // Written out so that the other station finds the invoice in the file.
  ASSERT_TRUE(recfile::FlushRecordFile(header));
  int32_t number = 0;
  ASSERT_TRUE(recfile::FindKeyExact(header, Key(h, 1), number, 1));
  int changed = -1;
  // The progress step after this station read the invoice: the other
  // station raises the total.
  progress::Hooks().Show.Set([&](uint32_t, uint32_t) {
    // -1 means not yet tried; later progress steps then leave the invoice alone once the change
    // has returned 0.
    if (changed < 0) changed = OtherStationSetsTotal(h, number, 300.0);
  });

  EXPECT_FALSE(CheckInvoicesOfYear());
  // Still -1 if no progress step came, in which case the checks below would prove nothing about
  // the conflict.
  ASSERT_EQ(changed, 0) << "the other station's change";
  const std::vector<std::string> found = Findings();
  ASSERT_GE(found.size(), 2u);
  // The completion is noted before the write is tried, so its line stands even though the write is
  // then refused.
  EXPECT_EQ(found[0], "Faktura :         17oprava DPH ");
  EXPECT_THAT(found[1], HasSubstr("Faktura :         17, doplněné DPH nelze zapsat: "));
  const TTradeDocumentHeader stored = Stored(header, "17");
  EXPECT_DOUBLE_EQ(double(stored.FAKTUKCS), 300.0);
  EXPECT_DOUBLE_EQ(double(stored.DPH_05PR), 0.0);
}

}  // namespace
}  // namespace orb::trade::test
