/*
 * Completes the opening-state entries of the saldokonto with the text, dates, symbols, currency
 * and rate of their invoices, and logs what changed. The command asks, opens the protocol output
 * and calls FillSaldoFromInvoices, which provides the books, currency list and correction linking
 * file that the record walk relies on. The walk edits a copy of each slot, compares it with the
 * unedited image and, when they differ, writes the protocol, passes the correction on and updates
 * the file, in that order. A skipped record loses its edits because they exist just in the copy.
 */
#include "receivables/core/saldo_fill.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/currencies.h"
#include "receivables/core/saldo_corrections.h"
#include "records/receivables/saldo_files.h"
#include "receivables/core/saldo_processing.h"
#include "ledger/core/link_files.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "print/core/report_output.h"
#include "recfile/rebuild.h"
#include "records/shell/global_settings.h"
#include "receivables/core/invoice_books.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/currency.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/report_hooks.h"
#include "base/progress.h"

namespace orb::receivables {

namespace {

// Also used for the rate in the change protocol, so rates appear there with four decimals, while
// EntryLine prints them with eight.
constexpr std::string_view kAmount4 = "##########.####";
constexpr std::string_view kRulePicture = "##.########";

// Byte 0xC4 is the horizontal box line in the DOS code pages, Kamenický included.
std::string Rule80() {
  std::string s;
  for (int i = 0; i < 80; ++i) s += char(0xC4);
  return s;
}

std::string Flag(uint8_t b) { return b != 0 ? "1" : "0"; }
std::string Date(int32_t d) { return common::DateToText("dd.mm.rrrr", d); }
std::string Amount4(double x) { return common::FormatNumberPicture(kAmount4, x); }

// A blank or zero currency code is the home currency.
bool IsHome(const TSaldoRecord& r) { return !common::IsForeignCurrencyCode(r.CM_KOD.view()); }
// The limit is half a hundredth, meant for money. Rates and coefficients are passed in multiplied
// by 1e8, which lowers their limit to 5e-11: a rate of 0.004 would count as zero unscaled, but
// becomes 400000 and is kept.
bool IsZero(double x) { return std::fabs(x) < 0.005; }

// The old rate and currency come as separate arguments because r has usually been edited by now;
// its own fields fill the new-rate columns. When called before an edit, both halves show the same
// values.
void EntryLine(const TSaldoRecord& r, double oldRate, const std::string& oldCurrency) {
  common::WriteReportLine(std::string(1, r.TYP) + " " + r.FAKT.str() + " " + r.SuAu.str() + " " + r.DOKLAD.str() + " " +
                          common::DateToText(common::LongDatePicture(), r.DATUM.Get()) + "   " + r.OBDOBI.str() + " " +
                          common::FormatNumberPicture(kRulePicture, oldRate) + " " + oldCurrency + "  " +
                          common::FormatNumberPicture(kRulePicture, double(r.CM_KURZ)) + " " + r.CM_KOD.str() + "  ");
}

// The exchange difference of a payment: K, else Q, of the same account,
// invoice, document and period (key 6).
bool FindExchangeDifference(recfile::TRecordFile* f, const TSaldoRecord& payment, TSaldoRecord& found) {
  // The order decides: a K entry hides a Q entry with otherwise the same key.
  for (char type : {'K', 'Q'}) {
    TSaldoRecord probe = payment;
    probe.TYP = type;
    const std::string key = SaldoKey(probe, 6);
    int32_t n = 0;
    // The engine status is put back after each probe, so an entry that is not found here does not
    // look like a failed file operation to the code that follows.
    const recfile::TEngineStatus kept = recfile::EngineStatus();
    const bool hit = recfile::FindKeyExact(f, key, n, 6) && recfile::ReadRecordAt(f, SaldoBytes(found), n);
    recfile::EngineStatus() = kept;
    if (hit) return true;
  }
  return false;
}

}  // namespace

// Values are compared as printed text, so a rate going from 25.12341 to 25.12342 gives no line
// here, although the caller's byte comparison still counts it as a change and updates the record.
void WriteSaldoChangeProtocol(const TSaldoRecord& o, const TSaldoRecord& n) {
  auto line = [](std::string_view label, const std::string& a, const std::string& b) {
    if (a == b) return;
    std::string l(label);
    common::WriteReportLine("         --- " + l + std::string("= původní ["_kam) + a + "]");
    common::WriteReportLine(std::string("         ***                 = nový    ["_kam) + b + "]");
  };
  line("Počáteční stav  "_kam, Flag(o.Prenos), Flag(n.Prenos));
  line("SuAu            ", o.SuAu.str(), n.SuAu.str());
  line("Období          "_kam, o.OBDOBI.str(), n.OBDOBI.str());
  line("Kód             "_kam, std::string(1, o.TYP), std::string(1, n.TYP));
  line("Doklad          ", o.DOKLAD.str(), n.DOKLAD.str());
  line("Datum spl. uhr. ", Date(o.DATUM.Get()), Date(n.DATUM.Get()));
  line("MD              ", Amount4(double(o.MD)), Amount4(double(n.MD)));
  line("DAL             ", Amount4(double(o.DAL)), Amount4(double(n.DAL)));
  line("Text            ", o.TEXT.str(), n.TEXT.str());
  line("IČ              "_kam, o.ICO.str(), n.ICO.str());
  line("Var. symbol     ", o.VARSYMBOL.str(), n.VARSYMBOL.str());
  line("Faktura         ", o.FAKT.str(), n.FAKT.str());
  line("Oprava salda    ", Flag(o.Correction), Flag(n.Correction));
  line("Datum vyst. uct.", Date(o.DATUM_EVID.Get()), Date(n.DATUM_EVID.Get()));
  line("Kód měny        "_kam, o.CM_KOD.str(), n.CM_KOD.str());
  line("MD cizí měna    "_kam, Amount4(double(o.CM_MADATI)), Amount4(double(n.CM_MADATI)));
  line("DAL cizí měna   "_kam, Amount4(double(o.CM_DAL)), Amount4(double(n.CM_DAL)));
  line("Kurz měny       "_kam, Amount4(double(o.CM_KURZ)), Amount4(double(n.CM_KURZ)));
  line("Cizí měna       "_kam, Flag(o.CM_ZDOKL), Flag(n.CM_ZDOKL));
}

// For D and O entries the symbol and both dates are replaced whenever the invoice is found, the
// company number just when the invoice has one. An invoice that is not found leaves these fields
// as they were. Other types receive a text and nothing else.
void FillSaldoRecordFromInvoice(TSaldoRecord& r) {
  std::string found;
  if (r.TYP == 'D' || r.TYP == 'O') {
    if (const auto inv = FindSaldoInvoice(r.TYP, r.FAKT.view())) {
      found = inv->Text;
      r.VARSYMBOL.Assign(inv->VarSymbol);
      if (!common::TrimText(inv->CompanyId).empty()) r.ICO.Assign(inv->CompanyId);
      r.DATUM = inv->DueDate;
      r.DATUM_EVID = inv->OtherDate;
      const std::string currency = common::TrimText(inv->Currency);
      if (common::IsForeignCurrencyCode(currency) && !IsZero(inv->Rate * 1e8) && IsHome(r) &&
          IsZero(double(r.CM_KURZ) * 1e8)) {
        // Currency and rate are taken together, and just when the entry has neither; a currency or
        // rate already entered is thus never mixed with the other half from the invoice.
        r.CM_KURZ = inv->Rate;
        r.CM_KOD.Assign(currency);
      }
    }
  } else {
    // The fill names the balance-day differences in full; the other kinds
    // take the names of the type list.
    found = r.TYP == 'R' ? std::string("kurzové rozdíly k rozvahovému dni"_kam) : SaldoSourceKindName(r.TYP);
    // Last resort for a type without a name in the list: the name of the account.
    if (found.empty()) found = common::TrimText(codelists::GetAccountName(r.SuAu.view()));
  }
  // A text already present is kept; a new one is cut to 50 characters.
  if (common::TrimText(r.TEXT.view()).empty())
    r.TEXT.Assign(std::string_view(found).substr(0, std::min<size_t>(50, found.size())));
}

// Returns false without an open file or when a read or update fails. Records updated before the
// failure stay updated, as nothing is rolled back.
bool FillSaldoRecordsFromInvoices() {
  recfile::TRecordFile* f = SaldoFiles().File;
  if (f == nullptr) return false;
  // Every record slot after the information record, in slot order (an
  // update moves no record, so the walk sees every entry once).
  const int32_t slots = recfile::FileSizeInRecords(f);
  // Slot 0 is the information record, so one slot means no entries, which counts as success.
  if (slots <= 1) return true;
  OpenSaldoProgress("Doplnění údajů z knihy faktur"_kam);
  common::WriteReportLine("");
  common::WriteReportLine("*** [Doplnění údajů z faktur do saldokonta] ***"_kam);
  common::WriteReportLine("T    FAKTURA   SUAU DOKLAD      DATUM  OBDOBÍ        KURZ MĚNA   NOVÝ KURZ MĚNA "_kam);
  common::WriteReportLine(Rule80());
  bool ok = true;
  uint32_t counter = 0;
  for (int32_t number = 1; number < slots; ++number) {
    progress::Step(counter, uint32_t(slots - 1));
    TSaldoRecord r;
    if (!recfile::ReadRecordAt(f, SaldoBytes(r), number)) {
      ok = false;
      break;
    }
    // A nonzero link in the first four bytes marks a slot that holds no live entry.
    const bool live = r.Link[0] == 0 && r.Link[1] == 0 && r.Link[2] == 0 && r.Link[3] == 0;
    // Entries outside the opening state and entries with no amount on either side are left alone;
    // the latter would give no home amount to derive a foreign one from.
    if (!live || r.Prenos == 0 || (IsZero(double(r.MD)) && IsZero(double(r.DAL)))) continue;
    const TSaldoRecord unedited = r;
    const std::string oldCurrency = r.CM_KOD.str();
    const double oldRate = double(r.CM_KURZ);
    const bool foreignAccount = codelists::AccountInKindSet(r.SuAu.view(), 32);
    if (r.TYP == 'D' || r.TYP == 'O') {
      FillSaldoRecordFromInvoice(r);
    } else if (r.TYP == 'B' || r.TYP == 'P') {
      // Payments are completed just when the setting allows it, the account is kept in foreign
      // currency and the entry has neither currency nor rate.
      if (shell::GlobalSwitch("Ucetnictvi", "Saldo_Doplnit_CM_BankaPokladna") && foreignAccount && IsHome(r) &&
          IsZero(oldRate * 1e8)) {
        if (const auto inv = FindPaymentInvoice(r)) {
          // The invoice rate is the divisor below, so a payment whose invoice has no rate is left
          // untouched.
          if (IsZero(inv->Rate * 1e8)) continue;
          TSaldoRecord diff;
          if (!FindExchangeDifference(f, r, diff)) {
            EntryLine(r, oldRate, oldCurrency);
            common::WriteReportLine("[!] - chybí kurzové rozdíly ..."_kam);
            common::WriteReportLine("");
            common::WriteReportLine("=== úhrada k faktuře v cizí měně"_kam);
            continue;
          }
          r.CM_KOD.Assign(inv->Currency);
          // The payment together with its exchange difference equals the home value at the invoice
          // rate, which gives the foreign amount. With DAL 2600, a difference of MD 100 and an
          // invoice rate of 25: |100 - 2600| / 25 = 100, and the payment's own rate becomes 2600 /
          // 100 = 26.
          const double foreign =
              std::fabs((double(diff.MD) + double(r.MD)) - (double(diff.DAL) + double(r.DAL))) / inv->Rate;
          if (!IsZero(foreign)) r.CM_KURZ = std::fabs(double(r.MD) - double(r.DAL)) / foreign;
        }
      }
    } else {
      // The remaining types, among them the K, Q and R differences, are not completed by this
      // walk.
      continue;
    }
    // The currency of a foreign-currency account; a currency that was
    // replaced (the legacy currencies of the euro) is converted.
    if (foreignAccount && !IsHome(r)) {
      if (!IsZero(double(r.CM_KURZ) * 1e8)) {
        double coefficient = 0;
        std::string target;
        const codelists::TConversionResult conversion =
            codelists::ConvertCurrencyCode(r.CM_KOD.view(), coefficient, target, CurrentPeriod());
        // The comparison relies on the order of the enumeration: results from crMissingCurrency on
        // are failures. The entry is reported and skipped, and the invoice data already filled
        // into the copy is dropped with it.
        if (conversion >= codelists::crMissingCurrency) {
          EntryLine(r, oldRate, oldCurrency);
          common::WriteReportLine(std::string("[!] - měna ["_kam) + r.CM_KOD.str() +
                                  "] : " + codelists::CurrencyConversionText(conversion));
          continue;
        }
        // The coefficient is a divisor below, so a zero one counts as no conversion.
        const bool converted = conversion == codelists::crConverted && !IsZero(coefficient * 1e8);
        if (converted) r.CM_KOD.Assign(target);
        // One side is handled: MD when it has an amount, otherwise DAL. The foreign amount goes to
        // the matching field.
        const bool mdSide = !IsZero(double(r.MD));
        const double home = mdSide ? double(r.MD) : double(r.DAL);
        TReal48& foreignField = mdSide ? r.CM_MADATI : r.CM_DAL;
        // An entry that came without a rate gets its foreign amount from the home amount, for
        // example 2600 / 26 = 100. An entry that already had a rate keeps its stored foreign
        // amount.
        double foreign = IsZero(oldRate * 1e8) ? home / double(r.CM_KURZ) : double(foreignField);
        if (converted) {
          foreign /= coefficient;
          // With the setting on, the rate follows the converted amount so that rate times foreign
          // amount still gives the home amount: foreign 200 with coefficient 2 becomes 100, and
          // home 2600 then gives the rate 26.
          if (shell::GlobalSwitch("Ucetnictvi", "Saldo_UpresnitKurzMeny") && !IsZero(foreign * 1e8))
            r.CM_KURZ = home / foreign;
        }
        foreignField = foreign;
      }
    } else {
      // Reached for home-currency entries and for accounts not kept in foreign currency. On the
      // latter it also undoes a currency and rate just copied from the invoice.
      r.CM_KOD.Assign(kHomeCurrency);
      r.CM_KURZ = 0.0;
      r.CM_MADATI = 0.0;
      r.CM_DAL = 0.0;
    }
    NormalizeSaldoRecord(r);
    // The first four bytes, the link, are left out. The comparison follows the normalisation, so a
    // change made there counts too.
    if (std::memcmp(SaldoBytes(r) + 4, SaldoBytes(unedited) + 4, kSaldoRecordLength - 4) == 0) continue;
    EntryLine(r, oldRate, oldCurrency);
    WriteSaldoChangeProtocol(unedited, r);
    TransferSaldoCorrection(unedited, r, 1);
    // Set after the comparison; set earlier, the flag alone would make an otherwise unchanged
    // entry look edited.
    r.Corrected = 1;
    if (!recfile::UpdateRecord(f, SaldoBytes(unedited), SaldoBytes(r), number)) {
      ok = false;
      break;
    }
  }
  // Also reached after a failed read or update, so the protocol is finished, the file flushed and
  // the progress display closed in both cases.
  common::WriteReportLine(Rule80());
  common::WriteReportLine("");
  recfile::FlushRecordFile(f);
  progress::Close();
  return ok;
}

// What was already open stays open: the currency list and the linking file are closed here just
// when this call opened them, so it can run inside a larger action.
bool FillSaldoFromInvoices() {
  const TReceivedInvoiceBooks books;
  const bool opened = !codelists::IsCurrencyListOpen();
  if (opened) codelists::OpenCurrencies();
  // Every change is recorded as a correction: the period's correction
  // linking file is opened for the run when no linking file is open (the
  // monthly data's list, the batch actions).
  ledger::TLinkFilesState& links = ledger::LinkFiles();
  const bool ownLinks = links.File == nullptr;
  if (ownLinks) {
    // The month type is set before the linking file is opened or, if that fails, created.
    ledger::SetCurrentMonthType(kSaldoMonthType);
    if (!ledger::OpenLinkFile(links.File, ledger::lfSaldoCorrections))
      ledger::CreateAndOpenLinkFile(links.File, ledger::lfSaldoCorrections);
  }
  const bool ok = FillSaldoRecordsFromInvoices();
  if (ownLinks && links.File != nullptr) ledger::CloseLinkFile(links.File);
  if (opened) codelists::CloseCurrencies();
  return ok;
}

std::string SaldoFillProtocolName() { return shell::GetListFolder() + "_SALDO" + shell::GetPeriodListExt(); }

void FillSaldoFromInvoicesCommand() {
  const std::string head = BoxedLineHook("Saldokonto") + std::string("Doplnění údajů z knihy faktur"_kam) + "~";
  if (!QuestionHook(head + "\x01" + std::string("Pokračovat v akci ?"_kam) + "\x01")) return;
  const std::string protocol = SaldoFillProtocolName();
  print::TReportOutputState& out = print::ReportOutput();
  out.ReportFileName = protocol;
  // A repeated run for the same period replaces the earlier protocol.
  out.AppendOutput = false;
  // A true result means the output could not be opened; nothing has been changed at this point.
  if (print::OpenReportOutput(print::EmptyProcedure)) return;
  const bool finished = FillSaldoFromInvoices();
  // After a failure the closing message is left out, but the protocol is still closed and shown,
  // with the entries handled up to then.
  if (finished) ReportHook(head + "Hotovo.");
  print::CloseReportOutput();
  recfile::ViewReportHook(protocol);
}

}  // namespace orb::receivables
