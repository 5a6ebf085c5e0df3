/*
 * Turns every character that is not a digit in the stored account numbers into "0" and tells the
 * user how many changes were made. One run goes through the sources in a fixed sequence, opening
 * and closing each in turn, and passes a single running count by reference down to the record
 * callbacks. A callback's result tells the table pass whether its record changed. Lines that hang
 * on a header are reached by keys built from that header, while the accounting documents' lines
 * are walked as a file of their own.
 */
#include "ledger/core/account_repair.h"

#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/tax_records.h"
#include "records/shell/install_record.h"
#include "common/number_text.h"
#include "common/table_passes.h"

namespace orb::ledger {

namespace {

using namespace taxsrc;

// The lines of a header: count at an offset (a byte or a 16-bit number),
// the key of line i built from the header.
struct TLineWalk {
  size_t countOffset;
  bool wordCount;
  // Offset of the length byte, not of the first character, since the repair rewrites both.
  size_t accountOffset;
  std::string (*key)(const uint8_t* header, int i);
};

std::string InvoiceLineKey(const uint8_t* header, size_t numberOffset, int i) {
  return common::MakeCodeWithSuffix(common::TrimText(ImageText(header, numberOffset, 10)), i);
}

// A single file or a header file: every live record's account repaired and
// counted; a header's lines after it, each changed one written and counted.
void RepairFile(recfile::TRecordFile* header, size_t accountOffset, recfile::TRecordFile* lines, const TLineWalk* walk,
                int32_t& count) {
  // A source without a file adds nothing to the count.
  if (header == nullptr) return;
  bool stop = false;
  common::ProcessAllRecords(header, nullptr, stop, [&](uint8_t* record, void*) {
    const bool changed = RepairAccountNumber(record + accountOffset);
    if (changed) ++count;
    if (lines != nullptr && walk != nullptr) {
      // The width matters: a one-byte count ends at 255 lines, the bank's 16-bit count does not.
      const int n = walk->wordCount ? int(GetLE16(record + walk->countOffset)) : int(record[walk->countOffset]);
      std::vector<uint8_t> line(lines->RecordLength);
      common::ProcessRecordsByKeys(
          lines, nullptr, line.data(), nullptr,
          [&](uint8_t* l, void*) {
            if (!RepairAccountNumber(l + walk->accountOffset)) return false;
            ++count;
            return true;
          },
          [n](void*) { return int32_t(n); }, [&](int32_t i, void*) { return walk->key(record, int(i)); });
    }
    // Speaks for the header's own account only; changed lines have already been reported by the
    // inner pass.
    return changed;
  });
}

void RepairSource(uint8_t kind, size_t accountOffset, const TLineWalk* walk, int32_t& count) {
  TTaxSourceFiles files;
  // A source that does not open is passed over and the run goes on with the next one.
  if (!OpenTaxRecordSource(kind, files)) return;
  RepairFile(files.header, accountOffset, files.lines, walk, count);
  CloseTaxRecordSource(kind);
}

const TLineWalk kReceivedLines{kRecvLines, false, kRecvLineAccount,
                               [](const uint8_t* h, int i) { return InvoiceLineKey(h, kRecvNumber, i); }};
const TLineWalk kIssuedLines{kTradeLines, false, kTradeLineAccount,
                             [](const uint8_t* h, int i) { return InvoiceLineKey(h, kTradeNumber, i); }};
const TLineWalk kBankLines{38, true, kBankLineAccount, [](const uint8_t* h, int i) {
                             return ImageText(h, 4, 6) + common::RightAlignNumber(std::to_string(i), 3);
                           }};

}  // namespace

bool RepairAccountNumber(uint8_t* field) {
  // Set before the loop so that bytes past a shorter old length belong to the account too: "311"
  // followed by three blanks becomes "311000", as does "311.00". A changed length alone does not
  // make the result true.
  field[0] = 6;
  bool replaced = false;
  for (int i = 1; i <= 6; ++i) {
    if (field[i] >= '0' && field[i] <= '9') continue;
    field[i] = '0';
    replaced = true;
  }
  return replaced;
}

int32_t RepairJournalAccounts() {
  int32_t count = 0;
  RepairSource(tsReceivedInvoices, kRecvSupplier, &kReceivedLines, count);
  RepairSource(tsReceivedArchive, kRecvSupplier, &kReceivedLines, count);
  RepairSource(tsIssuedInvoices, kTradeCustomer, &kIssuedLines, count);
  RepairSource(tsIssuedArchive, kTradeCustomer, &kIssuedLines, count);
  if (OpenAccountingDocumentFiles() == 0) {
    TDocumentWorkArea& w = DocumentWorkArea();
    RepairFile(w.HeaderFile, offsetof(TAccountingDocumentHeader, SUAUR), nullptr, nullptr, count);
    RepairFile(w.LineFile, offsetof(TAccountingDocumentLine, SUAUS), nullptr, nullptr, count);
    CloseAccountingDocumentFiles();
  } else if (IsDocumentWorkAreaAllocated()) {
    // A failed open leaves the work area allocated; without this close the next open of the
    // documents would halt with error 502.
    CloseAccountingDocumentFiles();
  }
  RepairSource(tsBankDocuments, kBankHeaderAccount, &kBankLines, count);
  RepairSource(tsSuppliers, kSupplierAccount, nullptr, count);
  RepairSource(tsCustomers, kCustomerAccount, nullptr, count);
  RepairSource(tsBankAccounts, kBankAccountAccount, nullptr, count);
  // A chart that was already open belongs to someone else and stays open; only one opened here is
  // closed again.
  const bool chartOpen = codelists::IsChartOpen();
  if (!chartOpen) codelists::OpenChartOfAccounts();
  RepairFile(codelists::Chart().File, offsetof(codelists::TAccountRecord, SuAu), nullptr, nullptr, count);
  if (!chartOpen) codelists::CloseChartOfAccounts();
  shell::TInstallationRecord& r = shell::InstallationRecord();
  // Settings are repaired in place in the installation record, each replaced one adding one to the
  // same count.
  for (TStr<6>* a : {&r.OdUctu, &r.DoUctu, &r.SuAuR_UD, &r.SuAuPenale, &r.SuAuKurzovniZisk, &r.SuAuKurzovniZtrata,
                     &r.UcDPH_Tuz5in, &r.SuAuDphTuz23in, &r.SuAuDphZah5in, &r.SuAuDphZah23in, &r.SuAuZaokrVynosy,
                     &r.SuAuZaokrNaklady, &r.SuAuDphTuz5out, &r.SuAuDphTuz23out, &r.SuAuR_UD_P})
    if (RepairAccountNumber(*a)) ++count;
  return count;
}

void RenumberJournalAccounts() {
  const int32_t count = RepairJournalAccounts();
  if (count > 0)
    ReportHook(BoxedLineHook("Hotovo") + std::string("Oprava čísel účtů byla provedena pro "_kam) +
               std::to_string(count) + std::string(" vět"_kam));
  else ReportHook(BoxedLineHook("Konec") + std::string("Nebyl nalezen žádný účet pro opravu"_kam));
}

}  // namespace orb::ledger
