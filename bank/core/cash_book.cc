/*
 * Prints the cash report in one pass over the accounting documents read by key 4. PrintCashBook
 * opens the output and the files, lets the hook fill in the conditions and hands a TCashBook to
 * RunCashBook, which loads the opening states and sends each chosen document to PrintDocument,
 * where days are opened and closed. Documents of the account outside the chosen numbers or dates
 * still move the running balance, though they are not printed. The page header reaches the run
 * through gBook, which must point to it while the output is open.
 */
#include "bank/core/cash_book.h"

#include <algorithm>
#include <cmath>

#include "base/kamenicky.h"
#include "base/progress.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/code_list.h"
#include "ledger/core/account_links.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/ledger_balances.h"
#include "records/ledger/general_ledger.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"

namespace orb::bank {

namespace {

using ledger::TAccountingDocumentHeader;

constexpr size_t kWidth = 132;
const std::string kHome = "CZK";

using codelists::Pad;

double RoundIfOn(double x) {
  common::RoundToHundredthsIfOn(x);
  return x;
}

std::string Amount(double v) { return common::FormatAmountForPrint(v); }

// The state of one run.
struct TCashBook {
  TCashBookConditions c;
  // The run sums start at the ledger's opening state and take in every document of the account;
  // the total and day sums take in printed documents only. The cur sums are the same in the desk's
  // currency.
  double runMd = 0, runDal = 0, totalIn = 0, totalOut = 0, dayIn = 0, dayOut = 0;
  double curRunMd = 0, curRunDal = 0, curTotalIn = 0, curTotalOut = 0, curDayIn = 0, curDayOut = 0;
  bool currencyDesk = false;
  // Counts documents that fit the number range but not the dates; those outside the number range
  // are not counted.
  int32_t leftOut = 0;
  std::string currency;
  // Holds a date only once printed is above zero.
  int32_t dayDate = 0;
  int32_t printed = 0;
};

// income, expense, label, fill: see the report's layout.
void SumLine(double income, double expense, std::string_view label, char fill) {
  print::WriteReportText(std::string(66, fill));
  print::WriteReportTextEmphasized(Amount(income));
  print::WriteReportText(Amount(expense));
  const std::string tail = " " + std::string(label);
  print::WriteReportTextEmphasized(tail);
  // The indent of 66 and two amounts counted as 15 each leave 36 characters: the tail " CZK" takes
  // 4 and the fill 32. The subtraction is unsigned, so a label may have at most 35 characters.
  print::WriteReportLine(std::string(kWidth - 66 - 30 - tail.size(), fill));
}

void DaySums(const TCashBook& b) {
  // Both kinds of desk take two lines here; without a second currency the other one is empty.
  if (b.currencyDesk) {
    SumLine(b.curDayIn, b.curDayOut, b.currency, '\xC4');
    SumLine(b.dayIn, b.dayOut, kHome, ' ');
  } else {
    SumLine(b.dayIn, b.dayOut, kHome, '\xC4');
    print::WriteReportLine("");
  }
}

std::string ColumnHeading(bool currencyDesk) {
  std::string h = std::string(
      "     DATUM DOKLAD EVI.DOKLAD    FAKTURA TEXT DOKLADU                       PŘÍJEM"
      "           VÝDEJ        ZŮSTATEK"_kam);
  if (currencyDesk) h += std::string(" MĚNA        KURZ"_kam);
  return h;
}

// The run sums already include h when this is called, so its amounts are taken back out: with 1000
// at the start and a first income of 200 the balance is 1200, and 1200 - 200 prints 1000.
void DayHeader(const TCashBook& b, const TAccountingDocumentHeader& h) {
  std::string line = std::string("Počáteční stav : "_kam);
  if (b.currencyDesk)
    line += Amount(b.curRunMd - b.curRunDal - double(h.MENAMD) + double(h.MENADAL)) + " " + h.KODMENY.str() + " ";
  line += Amount(b.runMd - b.runDal - double(h.KC_MADATI) + double(h.KC_DAL)) + " " + kHome;
  print::WriteReportLine(line);
  print::WriteReportLine(std::string(kWidth, '\xCD'));
  print::WriteReportLineEmphasized(ColumnHeading(b.currencyDesk));
}

std::string Cut(std::string s) {
  if (s.size() > kWidth) s.resize(kWidth);
  return s;
}

void PrintDocument(TCashBook& b, const TAccountingDocumentHeader& h) {
  const bool foreign = b.currencyDesk && h.KODMENY.str() != kHome;
  // The first printed document gives the currency label for all the sums.
  if (b.printed == 0) b.currency = h.KODMENY.str();
  b.totalIn += double(h.KC_MADATI), b.totalOut += double(h.KC_DAL);
  const double curIn = foreign ? double(h.MENAMD) : 0, curOut = foreign ? double(h.MENADAL) : 0;
  if (foreign) b.curTotalIn += curIn, b.curTotalOut += curOut;
  // A day lasts as long as the date equals that of the document printed before, so the key has to
  // deliver the documents of one day together.
  if (b.printed > 0 && h.DATVYST.Get() == b.dayDate) {
    b.dayIn += double(h.KC_MADATI), b.dayOut += double(h.KC_DAL);
    b.curDayIn += curIn, b.curDayOut += curOut;
  } else {
    // The finished day is summed before its figures are replaced below. The new day then starts
    // with this document's amounts, not with zero, since the branch above is not run for it.
    if (b.printed > 0) DaySums(b);
    DayHeader(b, h);
    b.dayDate = h.DATVYST.Get();
    b.dayIn = h.KC_MADATI, b.dayOut = h.KC_DAL, b.curDayIn = curIn, b.curDayOut = curOut;
  }
  // With a date of ten characters the front is 66 wide (10+1+6+1+10+1+10+1+25+1), which is the
  // indent of the second line and of SumLine; changing a column here means changing those too.
  const std::string front = common::DateToText(common::LongDatePicture(), h.DATVYST.Get()) + " " +
                            Pad(h.DOKLAD.view(), 6) + " " + Pad(h.EVIDOKLAD.view(), 10) + " " +
                            Pad(h.CISLOFA.view(), 10) + " " + Pad(h.TEXTPLATBY.view(), 25) + " ";
  if (b.currencyDesk) {
    print::WriteReportLine(Cut(front + Amount(curIn) + Amount(curOut) + Amount(b.curRunMd - b.curRunDal) + "  " +
                               h.KODMENY.str() + " " +
                               common::FormatRealByPicture("##.########", "##.########", h.KURZMENY3)));
    print::WriteReportLine(
        Cut(std::string(66, ' ') + Amount(h.KC_MADATI) + Amount(h.KC_DAL) + Amount(b.runMd - b.runDal) + "  " + kHome));
  } else {
    print::WriteReportLine(Cut(front + Amount(h.KC_MADATI) + Amount(h.KC_DAL) + Amount(b.runMd - b.runDal) + " " +
                               h.JMENO.str().substr(0, std::min<size_t>(h.JMENO.str().size(), 18))));
  }
  ++b.printed;
}

// The page header callback takes no arguments, so the current run is lent to it here; null prints
// no header.
TCashBook* gBook = nullptr;
void CashBookPageHeader() {
  if (gBook == nullptr) return;
  common::PrintPageHeaderWide(std::string("*** POKLADNÍ DENÍK *** ["_kam) + gBook->c.account + "]",
                              std::string("Období ["_kam) + common::PeriodSettings.ucetniObdobi + "]", "");
}

// The opening state of an account from its ledger record: false when the
// ledger has none.
bool OpeningState(std::string_view account, double& md, double& dal) {
  // A missing account leaves md and dal untouched.
  if (!ledger::FindLedgerAccount(account)) return false;
  const ledger::TLedgerRecord& r = ledger::GeneralLedger().Record;
  md = RoundIfOn(double(r.PS_MADATI) + double(r.PSR_MADATI));
  dal = RoundIfOn(double(r.PS_DAL) + double(r.PSR_DAL));
  return true;
}

// The target account of the cash account's link (whatever its type);
// empty when it has none.
std::string LinkedAccount(std::string_view account) {
  // Closed link files give the same answer as an account without a link, so PrintCashBook opens
  // them before the run.
  if (!ledger::AccountLinksOpen()) return {};
  ledger::TAccountLink l{};
  l.SUAU = account;
  const bool found = recfile::ReadRecordByKey(ledger::GetAccountLinks().File, reinterpret_cast<uint8_t*>(&l), 1);
  // Finding no link is an ordinary outcome, so its status must not stay behind for the next file
  // operation.
  recfile::ResetEngineStatus();
  return found ? l.SUAU1.str() : std::string();
}

// Keeps the account of the last confirmed run for as long as the program runs, to be offered next
// time; empty at first.
std::string& LastAccount() {
  static std::string account;
  return account;
}

// The run over the open document files; false when stopped or refused.
bool RunCashBook(TCashBook& b) {
  const std::string linked = LinkedAccount(b.c.account);
  b.currencyDesk = !linked.empty();
  std::string missing;
  if (!ledger::OpenGeneralLedger()) return false;
  // Both accounts are looked up before the run is refused, so that one warning can name both.
  if (b.currencyDesk && !OpeningState(linked, b.curRunMd, b.curRunDal)) missing = linked;
  if (!OpeningState(b.c.account, b.runMd, b.runDal)) missing += (missing.empty() ? "" : ", ") + b.c.account;
  ledger::CloseGeneralLedger();
  if (!missing.empty()) {
    WarningHook(BoxedLineHook("Pokladní deník"_kam) + std::string("Pro účet ["_kam) + missing +
                std::string("] doplňte počáteční stav."_kam));
    return false;
  }
  ledger::TDocumentWorkArea& w = ledger::DocumentWorkArea();
  progress::Open("Tisk pokladního deníku"_kam);
  progress::Interrupted() = false;
  // A negative count would turn into a huge total in the unsigned type, hence the floor of zero.
  const uint32_t total = uint32_t(std::max<int32_t>(recfile::UsedRecordCount(w.HeaderFile), 0));
  uint32_t done = 0;
  bool stopped = false;
  TAccountingDocumentHeader h{};
  std::string key;
  int32_t number = 0;
  if (recfile::ClearKeyPosition(w.HeaderFile, 4))
    while (recfile::ReadNextByKey(w.HeaderFile, reinterpret_cast<uint8_t*>(&h), 4, number, key)) {
      progress::Step(done, total);
      if (progress::Interrupted() || progress::AskInterruptOnKey()) {
        stopped = true;
        break;
      }
      if (h.SUAUR.str() != b.c.account) continue;
      // Has to stay above the number and date tests, or the balance would miss earlier documents,
      // and before PrintDocument, as DayHeader takes these amounts back out.
      b.runMd = RoundIfOn(b.runMd + double(h.KC_MADATI));
      b.runDal = RoundIfOn(b.runDal + double(h.KC_DAL));
      // Documents at rate 1, within a tiny tolerance for binary storage, do not move the currency
      // balance.
      if (std::fabs(double(h.KURZMENY3) - 1.0) > 1e-9) {
        b.curRunMd += double(h.MENAMD);
        b.curRunDal += double(h.MENADAL);
      }
      const std::string doc = common::RightAlignNumber(h.DOKLAD.view(), 6);
      // This compares texts, which follows the order of the numbers only because both sides are
      // right-aligned to 6; unaligned, "9" would come after "100".
      if (doc < b.c.numberFrom || doc > b.c.numberTo) continue;
      if (h.DATVYST.Get() < b.c.from || h.DATVYST.Get() > b.c.to) {
        ++b.leftOut;
        continue;
      }
      PrintDocument(b, h);
    }
  recfile::ResetEngineStatus();
  progress::Close();
  // Leaves without totals, as the caller deletes the list of a stopped run.
  if (stopped) return false;
  // PrintDocument closes a day only when another begins, so the last one is closed here.
  if (b.printed > 0) DaySums(b);
  if (b.currencyDesk) {
    SumLine(b.curTotalIn, b.curTotalOut, b.currency, '\xCD');
    SumLine(b.totalIn, b.totalOut, kHome, ' ');
  } else {
    SumLine(b.totalIn, b.totalOut, kHome, '\xCD');
  }
  if (b.printed == 0) print::PrintEmptyReportNote();
  return true;
}

}  // namespace

// Stored by the bank's start-up with the condition dialog; until then
// nothing is asked and nothing printed.
THook<bool(TCashBookConditions&)> CashBookConditionsHook{[](TCashBookConditions&) { return false; }};

void PrintCashBook() {
  const std::string name = shell::GetListFolder() + shell::GetFileName(25);
  print::ReportOutput().ReportFileName = name;
  TCashBook b;
  b.c.account = LastAccount();
  const std::string period = common::PeriodSettings.ucetniObdobi;
  b.c.from = common::TextToDate("DD-MM-RR", "01-" + period);
  // The last day of the period is the day before the next one begins: for April, 1 May less one
  // gives 30 April. If that date cannot be made, the range shrinks to the first day.
  const int32_t next = common::TextToDate("DD-MM-RR", "01-" + common::NextPeriod(period, 12));
  b.c.to = next > 0 ? next - 1 : b.c.from;
  // Set before the output is opened, since the callback is handed over there; every way out clears
  // it, because b lives only in this call.
  gBook = &b;
  if (print::OpenReportOutput(CashBookPageHeader)) {
    gBook = nullptr;
    return;
  }
  WaitBoxHook("Otevírám soubory"_kam);
  const bool opened = ledger::OpenAccountingDocumentFiles() == 0;
  CloseWindowHook();
  if (!opened) {
    ledger::CloseAccountingDocumentFiles();
    WarningHook(std::string("Nelze otevřít soubor dokladů"_kam));
    print::CloseReportOutput();
    platform::DeleteFile(name);
    gBook = nullptr;
    return;
  }
  // True when the links were not open yet, so they are closed below only if this call opened them.
  const bool links = !ledger::AccountLinksOpen();
  if (links) ledger::OpenAccountLinks();
  bool shown = false;
  if (CashBookConditionsHook(b.c)) {
    // RunCashBook compares the account with the documents as exact text, so it is brought to six
    // characters first.
    b.c.account = codelists::Pad(common::TrimText(b.c.account), 6);
    LastAccount() = b.c.account;
    b.c.numberFrom = common::RightAlignNumber(b.c.numberFrom, 6);
    b.c.numberTo = common::RightAlignNumber(b.c.numberTo, 6);
    shown = RunCashBook(b);
  }
  ledger::CloseAccountingDocumentFiles();
  if (links) ledger::CloseAccountLinks();
  print::CloseReportOutput();
  gBook = nullptr;
  // Reached when the conditions were cancelled or the run was refused or stopped; the output is
  // already closed, so the partial list can be deleted.
  if (!shown) {
    platform::DeleteFile(name);
    return;
  }
  if (b.c.to > b.c.from && b.leftOut > 0)
    WarningHook(BoxedLineHook("Pokladní deník"_kam) +
                std::string("Při zpracování pokladního deníku byly nalezeny doklady (celkem "_kam) +
                std::to_string(b.leftOut) +
                std::string("), které mají datum vystavení mimo zadaný rozsah a nebyly do deníku zahrnuty."_kam));
  recfile::ViewReportHook(name);
}

}  // namespace orb::bank
