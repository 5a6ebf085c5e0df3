/*
 * Decides whether a customer may be supplied, and shows the warnings that explain a refusal. The
 * trade ban looks at two flags of the customer record alone. The credit check first gathers the
 * customer's unpaid invoices into a TUnpaidInvoiceScan, walking an index of the issued-invoice
 * header file, and then tests the credit limit before the overdue threshold. OverIssuedInvoices
 * supplies the right header file both to that scan and to the list offered afterwards, so the two
 * work on the same data. The totals of the latest check stay in one shared variable.
 */
#include "trade/core/customer_checks.h"

#include <cmath>
#include <filesystem>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/amount_pictures.h"
#include "common/currency.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "partners/core/customers.h"
#include "exchange/core/file_utils.h"
#include "platform/file.h"
#include "recfile/engine_file.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/install_record.h"
#include "trade/core/document_files.h"
#include "trade/core/record_helpers.h"

namespace orb::trade {

namespace {

// The keys of this index begin with the IČ in eight characters, so the entries of one customer
// stand together and can be read in one run.
constexpr int kUnpaidByIcoKey = 13;
constexpr uint8_t kIssuedInvoices = 0, kDeliveryNotes = 11, kReceivedOrders = 15;

// LastUnpaidInvoiceScan hands out a reference to this variable, so the next credit check changes
// what an earlier caller still holds.
TUnpaidInvoiceScan gLastScan;

std::string Amount(double v) { return common::TrimText(common::FormatNumberPicture("####,###,###.##", v)); }
std::string Name(const partners::TCustomerRecord& c) { return common::TrimText(c.NazOdbe1.view()); }
std::string Mark() { return " " + common::CurrencyPrefix() + "."; }

// Sums the unpaid invoices of the IČ over the header file.
void ScanUnpaidInvoices(recfile::TRecordFile* file, std::string_view ico, TUnpaidInvoiceScan& scan) {
  if (file == nullptr) return;
  // Ten zero bytes after the IČ sort before any other ending, so the search for a key at least
  // this large lands on the customer's first entry.
  std::string key = std::string(ico) + std::string(10, '\0');
  int32_t number = 0;
  bool found = recfile::SearchKeyAtLeast(file, key, number, kUnpaidByIcoKey);
  const int32_t today = common::WorkingDate();
  TTradeDocumentHeader h{};
  while (found && SameCustomerId(key, ico)) {
    // A header that cannot be read is left out of the sums, but the walk goes on with the next
    // key.
    if (recfile::ReadRecordAt(file, HeaderBytes(h), number)) AddUnpaidInvoice(scan, h, today);
    found = recfile::NextKeyEntry(file, key, number, kUnpaidByIcoKey);
  }
  recfile::ResetEngineStatus();
}

// Runs `work` over the issued-invoice header file: the current one for
// issued invoices; for the other kinds FAKTURYH is opened and stands in for
// the current header file for the time of the work (the list of unpaid
// invoices reads the current file), which then comes back. False when it
// cannot be opened (the open has reported why).
template <typename F>
bool OverIssuedInvoices(uint8_t moduleCode, F work) {
  TTradeDocumentFilePair& pair = CurrentTradeFiles();
  if (moduleCode == kIssuedInvoices) {
    work(pair.Header);
    return true;
  }
  // A missing invoice file holds no invoices (nothing is opened or made);
  // one that cannot be read is reported and stops the work, where the
  // record engine would end the program.
  const std::string name = shell::GetFileName(kFileFakturyH);
  std::string dataName, indexName;
  recfile::FileBlockPartNames(name, dataName, indexName);
  const std::string data = recfile::MakeFileName(dataName, "DAT");
  const std::string path = platform::NativeFileName(data);
  std::error_code missing;
  // The work is not called here, yet the answer is true: the scan keeps its zero totals and the
  // customer counts as having no debts.
  if (!std::filesystem::exists(path, missing)) return true;
  platform::TDosError error =
      std::filesystem::is_regular_file(path, missing) ? platform::deNone : platform::deAccessDenied;
  if (error == platform::deNone) {
    platform::TFileHandle handle = platform::InvalidFileHandle;
    error = platform::OpenFile(data, true, true, handle);
    if (error == platform::deNone) platform::CloseFile(handle);
  }
  if (error != platform::deNone) {
    exchange::ReportFileError("Vystavené faktury"_kam, data, error);
    return false;
  }
  recfile::PRecordFile invoices = nullptr;
  InitTradeDocumentHeaderFile(invoices, name);
  if (!recfile::OpenRecordFile(invoices)) {
    recfile::DisposeRecordFile(invoices);
    recfile::ResetEngineStatus();
    return false;
  }
  recfile::TRecordFile* current = pair.Header;
  pair.Header = invoices;
  work(invoices);
  // The former header file goes back before the other one is closed, so the pair is not left
  // pointing at a disposed file.
  pair.Header = current;
  recfile::CloseRecordFile(invoices);
  recfile::DisposeRecordFile(invoices);
  return true;
}

// The question whether to see the list of the unpaid invoices.
void OfferUnpaidList(uint8_t moduleCode, std::string_view ico, bool warning, const std::string& question) {
  // The answer decides only whether the list is shown. The credit check returns true after this
  // question either way.
  if (!(warning ? WarningQuestionHook(question) : QuestionHook(question))) return;
  OverIssuedInvoices(moduleCode, [&](recfile::TRecordFile*) { ShowCustomerUnpaidInvoicesHook(ico); });
}

}  // namespace

THook<void(std::string_view ico)> ShowCustomerUnpaidInvoicesHook{[](std::string_view) {}};

// A text shorter than eight characters matches nothing, so the caller has to pad the IČ first.
bool SameCustomerId(std::string_view key, std::string_view ico) {
  return key.size() >= 8 && ico.size() >= 8 && key.substr(0, 8) == ico.substr(0, 8);
}

void AddUnpaidInvoice(TUnpaidInvoiceScan& scan, const TTradeDocumentHeader& h, int32_t today) {
  const double remaining = InvoiceRemainingAmount(h);
  if (remaining <= 0) return;
  ++scan.Count;
  scan.Unpaid += remaining;
  // The overdue total is a part of the unpaid one, not an addition to it: 1000 not yet due and 500
  // past due give Unpaid 1500 and Overdue 500.
  if (InvoiceOverdueDays(h, today) > 0) scan.Overdue += remaining;
}

bool CheckCustomerTradeBan(const partners::TCustomerRecord& c) {
  std::string reason;
  if (c.StopObch != 0) reason = "Zákaz obchodování"_kam;
  // When both flags are set, this later reason replaces the trade ban in the warning.
  if (c.StopEvid != 0) reason = "Odběratel vyřazen z evidence"_kam;
  if (reason.empty()) return false;
  WarningHook(BoxedLineHook("Zákaz poskytování plnění"_kam) + std::string("Odběratel   : "_kam) + "\x01" + Name(c) +
              "\x01~~" + std::string("Typ omezení : "_kam) + "\x02" + reason + "\x01~~\x03" +
              std::string("Tomuto odběrateli nelze poskytovat plnění."_kam) + "\x03");
  return true;
}

const TUnpaidInvoiceScan& LastUnpaidInvoiceScan() { return gLastScan; }

bool CheckCustomerCreditLimit(const partners::TCustomerRecord& c, uint8_t moduleCode, double documentTotal) {
  if (moduleCode != kIssuedInvoices && moduleCode != kDeliveryNotes && moduleCode != kReceivedOrders) return false;
  // Cleared before the IČ is tested, so a customer without one does not show the totals of the
  // previous customer. The other module codes have already left and keep the old totals.
  gLastScan = {};
  // Without an IČ there is no key to search by, so the check ends with a warning and does not hold
  // the document.
  if (common::IsBlankOrZero(c.IcoOdber.view())) {
    partners::WarnZeroIcoWithCreditLimit(c);
    return false;
  }
  std::string ico = c.IcoOdber.str();
  ico.resize(8, ' ');
  TUnpaidInvoiceScan scan;
  scan.ThisDocument = documentTotal;
  WaitBoxHook("Hledám neuhrazené faktury ..."_kam);
  const bool scanned =
      OverIssuedInvoices(moduleCode, [&](recfile::TRecordFile* file) { ScanUnpaidInvoices(file, ico, scan); });
  CloseWindowHook();
  gLastScan = scan;
  // Debts that could not be summed count as a reason to stop. The stored scan then holds just this
  // document's total.
  if (!scanned) return true;

  const double limit = c.LimitFaktu.ToDouble();
  // Amounts have two decimals, so anything nearer to zero than half a hundredth is taken as zero:
  // 0.004 is, 0.01 is not.
  const bool limitZero = std::fabs(limit) < 0.005;
  // With a limit of 10000 and 8000 unpaid, a document of 2500 makes 10500 and is stopped as 500
  // over; one of 2000 reaches the limit exactly and passes. A zero limit stops every document.
  // With LimitOn at 0 neither test applies and the overdue threshold alone decides.
  if (c.LimitOn != 0 && (scan.Unpaid + scan.ThisDocument > limit || limitZero)) {
    if (limitZero) {
      WarningHook(BoxedLineHook("Zákaz poskytování plnění"_kam) + std::string("Odběratel     : "_kam) + "\x01" +
                  Name(c) + "\x01~~" + std::string("Limit úvěru   : "_kam) + "\x02" + Amount(limit) + "\x02" + Mark() +
                  "~~\x03" + std::string("Nelze poskytovat plnění na fakturu nebo dodací list."_kam) + "\x03");
    } else {
      WarningHook(BoxedLineHook("Překročení limitu"_kam) + std::string("Odběratel    : "_kam) + "\x01" + Name(c) +
                  "\x01~" + std::string("Limit úvěru  : "_kam) + "\x02" + Amount(limit) + "\x02" + Mark() + "~~" +
                  std::string("Neuhrazeno   : "_kam) + "\x02" + std::to_string(scan.Count) + "\x02" +
                  std::string(" faktur(y).~") + std::string("Dluží celkem : "_kam) + "\x02" + Amount(scan.Unpaid) +
                  "\x02" + Mark() + "~~" + std::string("Tento doklad : ") + "\x02" + Amount(scan.ThisDocument) +
                  "\x02" + Mark() + "~~" + std::string("Nad limit    : ") + "\x03" +
                  Amount(scan.Unpaid + scan.ThisDocument - limit) + "\x03" + Mark());
      // This document alone can exceed the limit, and then there is no unpaid invoice to list.
      if (scan.Count > 0)
        OfferUnpaidList(
            moduleCode, ico, false,
            BoxedLineHook("Zákaz prodeje na úvěr"_kam) + std::string("~Chcete vidět seznam neuhrazených faktur?"_kam));
    }
    return true;
  }
  const double threshold = shell::InstallationRecord().OverdueTotal.ToDouble();
  // A threshold of 0 turns this test off, and overdue debts equal to the threshold still pass.
  if (threshold > 0 && scan.Overdue > threshold) {
    OfferUnpaidList(moduleCode, ico, true,
                    BoxedLineHook("! Varování !"_kam) + std::string("Odběratel     : "_kam) + "\x01" + Name(c) +
                        "\x01~~" + std::string("Dluží celkem  : "_kam) + "\x02" + Amount(scan.Unpaid) + "\x02" +
                        Mark() + "~" + std::string("Po splatnosti : ") + "\x02" + Amount(scan.Overdue) + "\x02" +
                        Mark() + "~~" + std::string("Neuhrazeno    : ") + "\x03" + std::to_string(scan.Count) + "\x03" +
                        std::string(" faktur(y).") + std::string("~~Chcete vidět seznam neuhrazených faktur?"_kam));
    return true;
  }
  return false;
}

}  // namespace orb::trade
