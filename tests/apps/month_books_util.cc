/*
 * Adds one month's source documents to the modules' record files and drives the month's processing
 * over them. StartVatPayerMonth sets the period and the posting switches; each Store function then
 * opens its module's files, adds normalised records and closes them again. ProcessMonth runs the
 * command with keys queued on the headless console. The invoice and the bank line carry the same
 * number, variable symbol and amount of 1210.00, so a change to one must be made in the other.
 */
#include "apps/month_books_util.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "bank/core/bank_documents.h"
#include "bank/screens/bank_module.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "invoices/core/received_invoice.h"
#include "ledger/core/accounting_documents.h"
#include "platform/keys.h"
#include "records/receivables/saldo_files.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "shell/main/dispatcher.h"
#include "records/shell/folders.h"
#include "records/shell/file_names.h"
#include "common/dates.h"
#include "common/periods.h"

namespace orb::testing {

void StartVatPayerMonth() {
  shell::TInstallationRecord& ins = shell::InstallationRecord();
  // The period is held in three places, here and in the installation record below, and they must
  // agree.
  common::PeriodSettings.ucetniObdobi = shell::Naming().UcetniObdobi = "03-24";
  ins.UcetniObdobi = "03-24";
  ins.PlatceSpotDane = 1;
  ins.UctovatDofa = ins.UctovatBanka = ins.UctovatUcetDokl = 1;
  ins.InsHlavKniha = 1;
  ins.InsSaldo = 1;
  recfile::PRecordFile opening = nullptr;
  // Nothing is added between this opening and the closing, so the opening state gets no entries
  // from here.
  ASSERT_TRUE(receivables::OpenSaldoFileIn(opening, shell::GetPeriodSaldoCopyName(), false));
  receivables::CloseSaldoFileIn(opening, false);
}

void ProcessMonth(platform::THeadlessConsole& con, int& runsFinished) {
  // The earlier hook is kept so that the new one can pass each text on to it, and so that it can
  // be put back at the end.
  const auto shown = StatusLineHook.Get();
  StatusLineHook.Set([&, shown](std::string_view t) {
    shown(t);
    // The status line arrives in Kamenicky, so it is converted before the comparison, which needs
    // the whole text including the final space.
    if (KamenickyToUtf8(t) != "Stiskněte jakoukoliv klávesu ... ") return;
    ++runsFinished;
    // The closing keys are queued only at the final prompt; a run that never gets there leaves
    // runsFinished as it was.
    con.Key(' ').Key(platform::kKeyEsc);
  });
  con.Key(platform::kKeyEnter);
  shell::CommandDispatcher(314);
  // Left in place, the hook would be wrapped by the next call, and a second run would raise the
  // count from 1 to 3 instead of 2.
  StatusLineHook.Set(shown);
}

int32_t MarchDay(int d) { return common::DMYToDate(int16_t(d), 3, 2024); }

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
  // The total equals base plus VAT, 1000.00 + 210.00, and also the sum of the two lines below.
  h.FAKTKCS = 1210.0;
  h.TYPFAKT = 1;
  h.NAROKDPH = 0;
  h.ZDPH_ZS_1 = 1000.0;
  h.HDPH_ZS_1 = 210.0;
  h.DENVYSTA = h.DATUSKUT = MarchDay(4);
  h.DATLIKVI = MarchDay(5);
  h.DENSPLAT = MarchDay(18);
  h.VERZE = 1;
  h.VETYB141 = 2;
  NormalizeReceivedInvoiceHeader(h);
  ASSERT_TRUE(recfile::AddRecordWithKeys(ReceivedInvoiceFiles().Header, reinterpret_cast<uint8_t*>(&h)));
  const std::pair<const char*, double> lines[] = {{"501000", 1000.0}, {"343000", 210.0}};
  for (int i = 0; i < 2; ++i) {
    TReceivedInvoiceLine l{};
    // The key is built from the header's number after normalisation, with lines counted from 1.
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
  h.DATZUST = MarchDay(20);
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
  // Negative because money leaves the account: the month's test expects 1210.00 on the MD side of
  // 321000 and on the DAL side of 221000.
  l.CASTKA = -1210.0;
  l.FAKTURA = "2024001";
  l.VARSYMBOL = "2024001";
  l.TEXTUHR = "Úhrada faktury"_kam;
  l.DATUHRADY = MarchDay(20);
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
  // The header amount stands on the document's own account and the lines add up to it: 500 + 105 =
  // 605 and 3000 = 3000.
  const TDoc docs[] = {{"1", "701", "211000", 0, 605, {{"501000", 500}, {"343000", 105}}},
                       {"2", "702", "221000", 3000, 0, {{"602000", 3000}}}};
  for (const TDoc& d : docs) {
    TAccountingDocumentHeader h{};
    h.CISLOVETY = d.internal;
    h.DOKLAD = d.number;
    h.SUAUR = d.account;
    h.KC_MADATI = d.md;
    h.KC_DAL = d.dal;
    h.DATVYST = MarchDay(15);
    h.TEXTPLATBY = "Doklad"_kam;
    // The amount picks out the cash document, the one with VAT fields, so changing 605 in the
    // table means changing it here too.
    if (d.dal == 605) {
      h.DATUSKUTZP = MarchDay(15);
      h.ZDPH_ZS_1 = 500.0;
      h.HDPH_ZS_1 = 105.0;
    }
    h.POCETRADKU = uint8_t(d.lines.size());
    NormalizeDocumentHeader(h);
    ASSERT_TRUE(recfile::AddRecordWithKeys(DocumentWorkArea().HeaderFile, Bytes(h)));
    for (size_t i = 0; i < d.lines.size(); ++i) {
      TAccountingDocumentLine l{};
      // Lines hang on the internal number, "1" or "2", not on the document number 701 or 702.
      l.RADEKCISLO = DocumentLineKey(h.CISLOVETY.view(), int(i) + 1);
      l.SUAUS = d.lines[i].first;
      l.CASTKA = d.lines[i].second;
      NormalizeDocumentLine(l);
      ASSERT_TRUE(recfile::AddRecordWithKeys(DocumentWorkArea().LineFile, Bytes(l)));
    }
  }
  CloseAccountingDocumentFiles();
}

// The hooks keep a reference to messages, so it must outlive their last call. Calling this twice
// would wrap them twice and record each text twice.
void RecordMessages(std::string& messages) {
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
      // The earlier hook's answer is returned unchanged, so recording does not alter the course of
      // the run.
      return shown(t);
    });
  }
}

}  // namespace orb::testing
