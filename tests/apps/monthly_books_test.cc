// The month's books of a fresh unit through the real program, headless:
// the program's start-up with every module of orb_32, a VAT payer in period
// 03-24 with an empty saldokonto opening state; a received invoice of
// 1 210.00 (base 1 000.00 at the basic rate, VAT 210.00), the bank
// statement that pays it, a cash document with VAT and an accounting
// document, each stored in its module's files; then command 314 through the
// dispatcher. The month's linking file holds the postings of the four
// sources, the general ledger their month turnovers (written down from the
// pair tables: each line's amount on the line's account and on the
// document's account on the other side), and the saldokonto the invoice
// with its payment, settled. A second run gives the same ledger.
#include <gmock/gmock.h>

#include <map>
#include <set>

#include "apps/program_fixture.h"
#include "bank/bank_documents.h"
#include "bank/bank_module.h"
#include "invoices/received_invoice.h"
#include "ledger/accounting_documents.h"
#include "ledger/ledger_balances.h"
#include "records/ledger/general_ledger.h"
#include "ledger/link_files.h"
#include "records/ledger/link_record.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "receivables/saldo_files.h"
#include "receivables/saldo_record.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "shell/install/install_record.h"
#include "shell/main/dispatcher.h"
#include "shell/main/menu_tree.h"
#include "shell/startup/file_names.h"
#include "shell/startup/folders.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb {
namespace {

using ::testing::ElementsAre;

int32_t D(int d) { return common::DMYToDate(int16_t(d), 3, 2024); }

// The live records of an open record file in record order.
template <typename R>
std::vector<R> LiveRecords(recfile::TRecordFile* f) {
  std::vector<R> out;
  for (int32_t n = 1; f != nullptr && n < recfile::FileSizeInRecords(f); ++n) {
    R r{};
    if (recfile::ReadRecordAt(f, reinterpret_cast<uint8_t*>(&r), n) && !recfile::IsPointerSet(&r)) out.push_back(r);
  }
  recfile::ResetEngineStatus();
  return out;
}

long long Cents(double x) { return std::llround(x * 100); }


// The received invoice 2024001 of supplier account 321000: cost posting
// document 501 with the base on 501000 and the VAT on 343000.
void StoreReceivedInvoice() {
  using namespace invoices;
  OpenReceivedInvoiceFiles(shell::GetFileName(kReceivedInvoiceHeaderFileCode),
                           shell::GetFileName(kReceivedInvoiceLineFileCode));
  TReceivedInvoiceHeader h{};
  h.CISLOFA = "2024001";
  h.OBDOBI = "03-24";
  h.DOKLA141 = "501";
  h.VARSYMB = "2024001";
  h.SUAUDODA = "321000";
  h.ICO = "12345678";
  h.NAZEDODA = "Dodavatel s.r.o.";
  h.TEXTFAKT = "Materiál"_kam;
  h.FAKTKCS = 1210.0;
  h.TYPFAKT = 1;
  h.NAROKDPH = 0;
  h.ZDPH_ZS_1 = 1000.0;
  h.HDPH_ZS_1 = 210.0;
  h.DENVYSTA = h.DATUSKUT = D(4);
  h.DATLIKVI = D(5);
  h.DENSPLAT = D(18);
  h.VERZE = 1;
  h.VETYB141 = 2;
  NormalizeReceivedInvoiceHeader(h);
  ASSERT_TRUE(recfile::AddRecordWithKeys(ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&h)));
  const std::pair<const char*, double> lines[] = {{"501000", 1000.0}, {"343000", 210.0}};
  for (int i = 0; i < 2; ++i) {
    TReceivedInvoiceLine l{};
    l.CISRADKU = ReceivedInvoiceLineKey(h.CISLOFA.view(), i + 1);
    l.SUAUB = lines[i].first;
    l.KCS = lines[i].second;
    NormalizeReceivedInvoiceLine(l);
    ASSERT_TRUE(recfile::AddRecordWithKeys(ReceivedInvoiceFiles().Lines, reinterpret_cast<uint8_t*>(&l)));
  }
  CloseReceivedInvoiceFiles();
}

// Statement 601 of bank account 221000: the invoice paid out on 20.3.
void StoreBankStatement() {
  using namespace bank;
  ASSERT_TRUE(OpenBankDocumentFiles());
  TBankDocumentHeader h{};
  h.DOKLAD = "601";
  h.DATZUST = D(20);
  h.SUAU = "221000";
  h.NAZEVUCTU = "Běžný účet"_kam;
  h.KODMENY = "CZK";
  h.KURZMENY = 1.0;
  h.OBDOBI = "03-24";
  h.POCETVET = 1;
  NormalizeBankDocumentHeader(h);
  ASSERT_TRUE(recfile::AddRecordWithKeys(GetBankContext().HeaderFile, reinterpret_cast<uint8_t*>(&h)));
  TBankDocumentLine l{};
  l.DOKLADPORADI = BankLineKey(h.DOKLAD.view(), 1);
  l.DRUHUHRADY = 1;
  l.SUAU = "321000";
  l.STRANA = 1;
  l.CASTKA = -1210.0;
  l.FAKTURA = "2024001";
  l.VARSYMBOL = "2024001";
  l.TEXTUHR = "Úhrada faktury"_kam;
  l.DATUHRADY = D(20);
  l.TYPDAT = 1;
  NormalizeBankDocumentLine(l);
  ASSERT_TRUE(recfile::AddRecordWithKeys(GetBankContext().LineFile, reinterpret_cast<uint8_t*>(&l)));
  CloseBankDocumentFiles();
}

// A cash document paying out 605.00 (500.00 and its VAT 105.00) and an
// accounting document of 3 000.00 received on the bank account.
void StoreDocuments() {
  using namespace ledger;
  ASSERT_EQ(OpenAccountingDocumentFiles(), 0);
  struct TDoc {
    const char *internal, *number, *account;
    double md, dal;
    std::vector<std::pair<const char*, double>> lines;
  };
  const TDoc docs[] = {{"1", "701", "211000", 0, 605, {{"501000", 500}, {"343000", 105}}},
                       {"2", "702", "221000", 3000, 0, {{"602000", 3000}}}};
  for (const TDoc& d : docs) {
    TAccountingDocumentHeader h{};
    h.CISLOVETY = d.internal;
    h.DOKLAD = d.number;
    h.SUAUR = d.account;
    h.KC_MADATI = d.md;
    h.KC_DAL = d.dal;
    h.DATVYST = D(15);
    h.TEXTPLATBY = "Doklad"_kam;
    if (d.dal == 605) {
      h.DATUSKUTZP = D(15);
      h.ZDPH_ZS_1 = 500.0;
      h.HDPH_ZS_1 = 105.0;
    }
    h.POCETRADKU = uint8_t(d.lines.size());
    NormalizeDocumentHeader(h);
    ASSERT_TRUE(recfile::AddRecordWithKeys(DocumentWorkArea().HeaderFile, Bytes(h)));
    for (size_t i = 0; i < d.lines.size(); ++i) {
      TAccountingDocumentLine l{};
      l.RADEKCISLO = DocumentLineKey(h.CISLOVETY.view(), int(i) + 1);
      l.SUAUS = d.lines[i].first;
      l.CASTKA = d.lines[i].second;
      NormalizeDocumentLine(l);
      ASSERT_TRUE(recfile::AddRecordWithKeys(DocumentWorkArea().LineFile, Bytes(l)));
    }
  }
  CloseAccountingDocumentFiles();
}

// Account → month turnovers "MD/DAL" in hundredths, level 1 of the ledger.
std::map<std::string, std::string> MonthTurnovers() {
  std::map<std::string, std::string> out;
  EXPECT_TRUE(ledger::OpenGeneralLedger());
  for (const ledger::TLedgerRecord& r : LiveRecords<ledger::TLedgerRecord>(ledger::GeneralLedger().File)) {
    if (r.TYPMATSOUB != 1 || (double(r.MO_MADATI) == 0 && double(r.MO_DAL) == 0)) continue;
    out[common::TrimText(r.PS_UCET.view())] =
        std::to_string(Cents(r.MO_MADATI)) + "/" + std::to_string(Cents(r.MO_DAL));
  }
  ledger::CloseGeneralLedger();
  return out;
}

class MonthlyBooksTest : public testing::TProgramTest {
 protected:
  // The main menu that each command's end built again, which the main loop
  // (not run here) frees.
  void TearDown() override {
    shell::ResetMenuTree();
    TProgramTest::TearDown();
  }
};

TEST_F(MonthlyBooksTest, TheMonthsRunPostsEverySourceIntoTheGeneralLedger) {
  bool ran = false;
  std::set<char> sources;
  std::map<std::string, std::string> first, second;
  std::vector<std::string> invoiceEntries;
  long long invoiceBalance = -1;
  std::string messages;
  int runsFinished = 0;
  bool errorMark = true;
  const int code = Run([&] {
    ran = true;
    shell::TInstallationRecord& ins = shell::InstallationRecord();
    common::PeriodSettings.ucetniObdobi = shell::Naming().UcetniObdobi = "03-24";
    ins.UcetniObdobi = "03-24";
    ins.PlatceSpotDane = 1;
    ins.UctovatDofa = ins.UctovatBanka = ins.UctovatUcetDokl = 1;
    ins.InsHlavKniha = 1;
    ins.InsSaldo = 1;
    // The saldokonto's opening state of the unit's first period: empty.
    recfile::PRecordFile opening = nullptr;
    ASSERT_TRUE(receivables::OpenSaldoFileIn(opening, shell::GetPeriodSaldoCopyName(), false));
    receivables::CloseSaldoFileIn(opening, false);
    StoreReceivedInvoice();
    StoreBankStatement();
    StoreDocuments();
    // The boxes and questions of the run, shown on a failure.
    for (TTextHook* h : {&WarningHook, &ReportHook}) {
      const auto shown = h->Get();
      h->Set([&messages, shown](std::string_view t) {
        messages += "\n[box] " + KamenickyToUtf8(t);
        shown(t);
      });
    }
    for (TQuestionHook* h : {&QuestionHook, &WarningQuestionHook}) {
      const auto shown = h->Get();
      h->Set([&messages, shown](std::string_view t) {
        messages += "\n[question] " + KamenickyToUtf8(t);
        return shown(t);
      });
    }

    // Command 314: the current period is the first choice; the finished run
    // waits for a key, then the overview ends with Esc.
    auto process = [&] {
      const auto shown = StatusLineHook.Get();
      StatusLineHook.Set([&, shown](std::string_view t) {
        shown(t);
        if (KamenickyToUtf8(t) != "Stiskněte jakoukoliv klávesu ... ") return;
        ++runsFinished;
        con.Key(' ').Key(platform::kKeyEsc);
      });
      con.Key(platform::kKeyEnter);
      shell::CommandDispatcher(314);
      StatusLineHook.Set(shown);
    };
    process();
    first = MonthTurnovers();
    platform::TDosError e{};
    errorMark = platform::FileExists(shell::GetPeriodErrorsName(), e);

    // The month's linking file: the type letters of its postings.
    recfile::PRecordFile link = nullptr;
    ASSERT_TRUE(ledger::OpenLinkFile(link, ledger::lfPeriod));
    for (const ledger::TLinkRecord& r : LiveRecords<ledger::TLinkRecord>(link)) sources.insert(r.TYP[0]);
    ledger::CloseLinkFile(link);

    // The saldokonto of the period: the invoice's entries on 321000.
    ASSERT_TRUE(receivables::OpenSaldo());
    invoiceBalance = 0;
    for (const receivables::TSaldoRecord& s :
         LiveRecords<receivables::TSaldoRecord>(receivables::SaldoFiles().File)) {
      if (common::TrimText(s.SuAu.view()) != "321000" || common::TrimText(s.FAKT.view()) != "2024001") continue;
      invoiceEntries.push_back(std::string(1, s.TYP) + " " + std::to_string(Cents(s.MD)) + "/" +
                               std::to_string(Cents(s.DAL)));
      invoiceBalance += Cents(s.MD) - Cents(s.DAL);
    }
    receivables::CloseSaldo();

    process();
    second = MonthTurnovers();
  });
  EXPECT_EQ(code, 0) << messages;
  ASSERT_TRUE(ran);
  EXPECT_EQ(runsFinished, 2) << messages;
  EXPECT_FALSE(errorMark) << "the run found errors";
  // The letters of a fresh installation: D received invoices, B bank,
  // P cash, U accounting documents.
  EXPECT_THAT(sources, ElementsAre('B', 'D', 'P', 'U'));
  const std::map<std::string, std::string> want = {
      {"211000", "0/60500"},          // cash paid out
      {"221000", "300000/121000"},    // the accounting document in, the invoice paid out
      {"321000", "121000/121000"},    // the invoice and its payment
      {"343000", "31500/0"},          // VAT of the invoice and of the cash document
      {"501000", "150000/0"},         // the invoice's base and the cash document's purchase
      {"602000", "0/300000"},         // the accounting document's revenue
  };
  EXPECT_EQ(first, want);
  EXPECT_EQ(second, want);
  // The invoice's charge (its lines together) and its payment, settled.
  EXPECT_THAT(invoiceEntries, ::testing::UnorderedElementsAre("D 0/121000", "B 121000/0"));
  EXPECT_EQ(invoiceBalance, 0);
}

}  // namespace
}  // namespace orb
