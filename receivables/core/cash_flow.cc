/*
 * Fills the cash-flow work file of one action code. RunCashFlowAction recreates the file, then
 * CollectCashFlow opens one month after another, and the bank and cash passes turn document lines
 * into bank lines in w.Scratch. BookCashFlowLine picks a matcher by the kind of that line, and the
 * matcher splits the payment into rows. Cash sales are read once at the end for the whole range
 * and go straight to the trade-document booking. All steps share one TCashFlowWork: Scratch must
 * be filled before a matcher runs, and w.Row is cleared, filled and added for one row at a time.
 */
#include "receivables/core/cash_flow.h"

#include <algorithm>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/code_list.h"
#include "codelists/core/normalisers.h"
#include "records/invoices/document_line.h"
#include "invoices/core/document_reversal.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices/core/received_invoice.h"
#include "ledger/core/accounting_documents.h"
#include "platform/file.h"
#include "records/bank/bank_documents.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "base/progress.h"
#include "common/group_totals.h"

namespace orb::receivables {

namespace {

using codelists::Cut;
using codelists::Pad;

std::string K(std::string_view text) { return std::string(text); }

bool Filled(std::string_view s) { return !common::IsBlankOrZero(common::TrimText(s)); }

// The first four bytes of a record image are zero while the record is in use; another value there
// marks a deleted slot, which the walks and the conversion skip.
bool Live(const uint8_t* image) { return image[0] == 0 && image[1] == 0 && image[2] == 0 && image[3] == 0; }

std::string RightAligned(std::string_view text, int width) {
  return common::RightAlignNumber(common::TrimText(text), width);
}

// A record file of the month that exists: opening a missing one would
// create it in the accounting unit.
bool DataFileExists(const std::string& name) {
  platform::TDosError err{};
  return platform::FileExists(name + ".DAT", err);
}

void WriteProtocol(TCashFlowWork& w, const std::string& line) {
  w.ProtocolWritten = true;
  if (w.Protocol == nullptr) return;
  *w.Protocol << line << "\r\n";
  // A failed write leaves the stream in its error state, in which later output would be dropped;
  // clearing it after the warning lets the next line be tried afresh.
  if (!*w.Protocol) {
    WarningHook(BoxedLineHook(K("Výstup sestav"_kam)) + K("Chyba zápisu do protokolu."_kam));
    w.Protocol->clear();
  }
}

void ClearRow(TCashFlowWork& w) { w.Row = TCashFlowRecord{}; }

// A line that its header counts but the line file does not hold.
void ReportMissingLine(recfile::TRecordFile* file, const std::string& key) {
  recfile::ResetEngineStatus();
  WriteProgramLogLine(K("Záznam nebyl nalezen ! "_kam) + (file != nullptr ? file->Description : std::string()) + " : " +
                      key);
}

// Sets one of the two amounts and adds the row. The other amount keeps what the row holds, so
// ClearRow has to run before the fields are filled, or an earlier amount would be booked again.
void Book(TCashFlowWork& w, double amount, bool expense) {
  if (expense) w.Row.Expense = amount;
  else w.Row.Receipt = amount;
  AddCashFlowRecord(w);
}

// Lines 1 to count of an invoice: the full mode books each at its amount,
// the short mode one line with the sum of the lines in the account set
// (with the SuAu and text of the last line read), nothing when it is zero.
template <typename TLine, typename TRead, typename TInSet, typename TBookLine>
void BookLinesByMode(const TCashFlowWork& w, int count, TRead read, TInSet inSet, TBookLine book) {
  // read fetches line n, inSet decides whether the short mode counts it, and book gets the
  // unscaled amount and does the split by payment itself. A line that cannot be read is passed
  // over without a protocol entry, so the short sum lacks it.
  double sum = 0;
  TLine last{};
  for (int n = 1; n <= count; ++n) {
    TLine l{};
    if (!read(n, l)) {
      recfile::ResetEngineStatus();
      continue;
    }
    if (w.Mode == 1) {
      book(l, l.KCS.ToDouble());
      continue;
    }
    // Taken before the set test, so the short row may carry the account of a line that was not
    // summed: 100 in the set followed by 21 outside it gives one row of 100 with the account of
    // the second line.
    last = l;
    if (inSet(l)) sum += l.KCS.ToDouble();
  }
  if (w.Mode == 0 && sum != 0) book(last, sum);
}

// ---- Received invoices ----

void BookReceivedLine(TCashFlowWork& w, const invoices::TReceivedInvoiceHeader& h,
                      const invoices::TReceivedInvoiceLine& l, double lineAmount) {
  const TCashFlowBankLine& b = w.Scratch.Line;
  ClearRow(w);
  const double total = h.FAKTKCS.ToDouble();
  // The line gets its part of the payment in the ratio of payment to invoice total. Outgoing
  // amounts are negative, hence the sign: -605 paid on a total of 1210 gives a line of 1000 an
  // expense of 500. A zero total would divide by zero, so the line is then booked in full.
  const double share = total == 0 ? lineAmount : -b.Amount / total * lineAmount;
  w.Row.SuAu = l.SUAUB;
  w.Row.PaymentDate = b.Date;
  w.Row.Document = Cut(w.Scratch.Document, 6);
  w.Row.Invoice = Filled(l.RCISLOFA.view()) ? l.RCISLOFA : h.CISLOFA;
  w.Row.HeaderText = h.TEXTFAKT;
  w.Row.LineText = Cut(l.TEXTRADKU.view(), 20);
  w.Row.PaymentText = Cut(b.Text, 20);
  Book(w, share, true);
}

void MatchReceivedInvoicePayment(TCashFlowWork& w) {
  const TCashFlowBankLine& b = w.Scratch.Line;
  invoices::TReceivedInvoiceFiles& files = invoices::ReceivedInvoiceFiles();
  invoices::TReceivedInvoiceHeader h{};
  h.CISLOFA = Cut(b.Reference, 10);
  invoices::NormalizeReceivedInvoiceHeader(h);
  if (files.Header == nullptr || !recfile::ReadRecordByKey(files.Header, reinterpret_cast<uint8_t*>(&h), 1)) {
    recfile::ResetEngineStatus();
    WriteProtocol(w, K("--- Přijatá faktura   : "_kam) + b.Reference + "      nenalezena, doklad banky : " + b.Key);
    return;
  }
  // With a count of zero the invoice is only noted in the protocol: the loop over its lines has
  // nothing to run through and no row arises from the payment.
  const int count = invoices::ReceivedInvoiceLineCount(h);
  if (count == 0)
    WriteProtocol(w,
                  K("--- Přijatá faktura   : "_kam) + b.Reference + K(" není zaúčtována, doklad banky : "_kam) + b.Key);
  BookLinesByMode<invoices::TReceivedInvoiceLine>(
      w, count,
      [&](int n, invoices::TReceivedInvoiceLine& l) {
        l.CISRADKU = invoices::ReceivedInvoiceLineKey(h.CISLOFA.view(), n);
        return files.Lines != nullptr && recfile::ReadRecordByKey(files.Lines, reinterpret_cast<uint8_t*>(&l), 1);
      },
      [](const invoices::TReceivedInvoiceLine& l) { return codelists::IsCostAccount(l.SUAUB.view()); },
      [&](const invoices::TReceivedInvoiceLine& l, double amount) { BookReceivedLine(w, h, l, amount); });
}

// ---- Issued invoices and cash sales ----

void BookIssuedLine(TCashFlowWork& w, invoices::TOpenTradeDocument& doc, const invoices::TDocumentLine& l,
                    double lineAmount) {
  const TCashFlowBankLine& b = w.Scratch.Line;
  trade::TTradeDocumentHeader& h = doc.H();
  ClearRow(w);
  const double total = h.FAKTUKCS.ToDouble();
  // Same ratio as for received invoices but without the change of sign, as incoming money is
  // positive: 605 received on a total of 1210 books 105 for a line of 210. Cash sales come here
  // with a total of zero and so at full amounts.
  const double share = total == 0 ? lineAmount : b.Amount / total * lineAmount;
  w.Row.SuAu = l.SUAU;
  w.Row.PaymentDate = b.Date;
  // CashSaleDocument is filled only while a cash sale is being booked; for bank and cash lines it
  // is empty and the document in the scratch area is used.
  w.Row.Document = Cut(w.CashSaleDocument.empty() ? w.Scratch.Document : w.CashSaleDocument, 6);
  w.Row.Invoice = h.CISLOFA;
  w.Row.HeaderText = h.TEXTFAKT;
  w.Row.LineText = Cut(l.TEXRADKU.view(), 20);
  w.Row.PaymentText = Cut(b.Text, 20);
  w.Row.Area = Cut(h.OBLAST.view(), 5);
  w.Row.Dealer = Cut(h.CISDEALER.view(), 6);
  w.Row.Partner = h.CISLODBE;
  Book(w, share, false);
}

// The lines of the trade document read into doc (its header already there)
// from the line file, booked by the mode.
void BookTradeDocumentLines(TCashFlowWork& w, invoices::TOpenTradeDocument& doc, recfile::TRecordFile* lines) {
  trade::TTradeDocumentHeader& h = doc.H();
  const int count = std::min<int>(h.POCRADK, invoices::kMaxDocumentLines);
  BookLinesByMode<invoices::TDocumentLine>(
      w, count,
      [&](int n, invoices::TDocumentLine& l) {
        l.CISRADKU = common::MakeCodeWithSuffix(common::TrimText(h.CISLOFA.view()), n);
        return lines != nullptr && recfile::ReadRecordByKey(lines, reinterpret_cast<uint8_t*>(&l), 1);
      },
      [](const invoices::TDocumentLine& l) { return codelists::IsRevenueAccount(l.SUAU.view()); },
      [&](const invoices::TDocumentLine& l, double amount) { BookIssuedLine(w, doc, l, amount); });
  if (w.Mode == 0) return;
  // The VAT of both rates and the rounding as lines of their own.
  invoices::TDocumentLine extra{};
  // These lines are built from the header rather than read, yet pass through BookIssuedLine like
  // the others, so a part payment covers VAT and rounding in the same ratio as the stored lines. A
  // zero field adds no row.
  if (!h.DPH_05PR.IsZero()) {
    invoices::AddVatLine(doc, 0, extra);
    BookIssuedLine(w, doc, extra, extra.KCS.ToDouble());
  }
  if (!h.DPH_23PR.IsZero()) {
    invoices::AddVatLine(doc, 1, extra);
    BookIssuedLine(w, doc, extra, extra.KCS.ToDouble());
  }
  if (!h.ROZDILFAKT.IsZero()) {
    invoices::AddRoundingLine(doc, extra);
    BookIssuedLine(w, doc, extra, extra.KCS.ToDouble());
  }
}

void MatchIssuedInvoicePayment(TCashFlowWork& w) {
  const TCashFlowBankLine& b = w.Scratch.Line;
  recfile::TRecordFile* headers = IssuedInvoiceBooks().Header();
  auto doc = std::make_unique<invoices::TOpenTradeDocument>();
  doc->H().CISLOFA = RightAligned(b.Reference, 10);
  if (headers == nullptr || !recfile::ReadRecordByKey(headers, doc->Header.data(), 1)) {
    recfile::ResetEngineStatus();
    WriteProtocol(w, K("*** Vystavená faktura : "_kam) + b.Reference + "      nenalezena , doklad banky : " + b.Key);
    return;
  }
  // Only a note for the protocol; the lines are booked all the same.
  if (doc->H().LIKVI143 == 0)
    WriteProtocol(
        w, K("--- Vystavená faktura : "_kam) + b.Reference + K(" není zaúčtována , doklad banky : "_kam) + b.Key);
  BookTradeDocumentLines(w, *doc, IssuedInvoiceBooks().Lines());
}

// ---- Accounting documents ----

void MatchAccountingDocumentPayment(TCashFlowWork& w) {
  const TCashFlowBankLine& b = w.Scratch.Line;
  ledger::TDocumentWorkArea& d = ledger::DocumentWorkArea();
  ledger::TAccountingDocumentHeader h{};
  // The document number is taken from the fifth character on, six characters long: ABCD001234
  // looks for 001234. A reference of four characters or fewer gives a blank number.
  h.CISLOVETY = RightAligned(b.Reference.size() > 4 ? b.Reference.substr(4, 6) : std::string(), 6);
  // Key 3 is searched with CISLOVETY alone filled in; the lines are then read by key 1, built from
  // the number in the header just found.
  if (!recfile::ReadRecordByKey(d.HeaderFile, ledger::Bytes(h), 3)) {
    recfile::ResetEngineStatus();
    WriteProtocol(w, K("=== Účetní doklad     : "_kam) + b.Reference + " nenalezen , doklad banky : " + b.Key);
    return;
  }
  for (int n = 1; n <= int(h.POCETRADKU); ++n) {
    ledger::TAccountingDocumentLine l{};
    l.RADEKCISLO = ledger::DocumentLineKey(h.CISLOVETY.view(), n);
    if (!recfile::ReadRecordByKey(d.LineFile, ledger::Bytes(l), 1)) {
      ReportMissingLine(d.LineFile, l.RADEKCISLO.str());
      continue;
    }
    // The short mode drops lines outside revenue and cost here but does not add the rest up; each
    // remaining line is a row of its own.
    if (w.Mode == 0 && !codelists::IsRevenueAccount(l.SUAUS.view()) && !codelists::IsCostAccount(l.SUAUS.view()))
      continue;
    ClearRow(w);
    w.Row.SuAu = l.SUAUS;
    w.Row.PaymentDate = b.Date;
    w.Row.Document = Cut(w.Scratch.Document, 6);
    w.Row.Invoice = h.CISLOFA;
    w.Row.HeaderText = Cut(h.TEXTPLATBY.view(), 20);
    w.Row.LineText = Cut(l.TEXTRADKU.view(), 20);
    w.Row.PaymentText = Cut(b.Text, 20);
    // Lines are booked at their full amounts, not in proportion to the payment. The header decides
    // the direction for all of them: a zero KC_MADATI makes them expenses.
    Book(w, l.CASTKA.ToDouble(), h.KC_MADATI.IsZero());
  }
}

void BookDirectRow(TCashFlowWork& w) {
  const TCashFlowBankLine& b = w.Scratch.Line;
  ClearRow(w);
  const bool debit = b.Side == 1;
  w.Row.SuAu = Cut(b.SuAu, 6);
  w.Row.PaymentDate = b.Date;
  w.Row.Document = Cut(w.Scratch.Document, 6);
  w.Row.Invoice = Cut(b.Reference, 10);
  w.Row.HeaderText = Cut(w.Scratch.Text1, 20);
  w.Row.LineText = Cut(w.Scratch.Text2, 20);
  w.Row.PaymentText = Cut(b.Text, 20);
  // An outgoing amount is negative in the bank line but positive in the row: a debit of -250
  // becomes an expense of 250, a credit of 250 a receipt of 250.
  Book(w, debit ? -b.Amount : b.Amount, debit);
}

// ---- The passes ----

template <typename TVisit>
void WalkSlots(recfile::TRecordFile* file, uint8_t* buffer, TCashFlowWork& w, TVisit visit) {
  // Slots are visited by number, from 1 to slots - 1. The visitor gets no argument: it reads the
  // header from the buffer it shares with this loop, whose content is replaced at the next slot.
  const int32_t slots = recfile::FileSizeInRecords(file);
  for (int32_t n = 1; n < slots; ++n) {
    progress::Show(uint32_t(n), uint32_t(std::max(slots - 1, 1)));
    w.Interrupted = progress::Interrupted();
    if (!recfile::ReadRecordAt(file, buffer, n)) {
      recfile::ResetEngineStatus();
      continue;
    }
    if (Live(buffer)) visit();
  }
}

void BankPass(TCashFlowWork& w, recfile::TRecordFile* headers, recfile::TRecordFile* lines) {
  progress::Open("Banka");
  bank::TBankDocumentHeader h{};
  WalkSlots(headers, reinterpret_cast<uint8_t*>(&h), w, [&] {
    if (!codelists::IsBankAccount(h.SUAU.view())) return;
    for (int n = 1; n <= int(h.POCETVET.Get()); ++n) {
      w.Scratch = TCashFlowScratch{};
      bank::TBankDocumentLine l{};
      l.DOKLADPORADI = bank::BankLineKey(h.DOKLAD.view(), n);
      if (!recfile::ReadRecordByKey(lines, reinterpret_cast<uint8_t*>(&l), 1)) {
        ReportMissingLine(lines, l.DOKLADPORADI.str());
        continue;
      }
      TCashFlowScratch& s = w.Scratch;
      s.Document = h.DOKLAD.str();
      s.Date = h.DATZUST.Get();
      s.LineCount = h.POCETVET.Get();
      s.SuAu = h.SUAU.str();
      s.Text1 = h.NAZEVUCTU.str();
      s.Text2 = h.NAZEVBANKY.str();
      // The values are given by position, in the order of the fields of TCashFlowBankLine. Four
      // texts stand next to each other, so a swapped pair would compile and book the wrong field.
      s.Line = TCashFlowBankLine{l.DOKLADPORADI.str(), l.DRUHUHRADY,        l.FAKTURA.str(),
                                 l.VARSYMBOL.str(),    l.TEXTUHR.str(),     l.SUAU.str(),
                                 l.DATUHRADY.Get(),    l.CASTKA.ToDouble(), l.STRANA};
      s.Copied = true;
      BookCashFlowLine(w);
    }
  });
  progress::Close();
}

void CashPass(TCashFlowWork& w) {
  progress::Open("Pokladna");
  ledger::TDocumentWorkArea& d = ledger::DocumentWorkArea();
  ledger::TAccountingDocumentHeader h{};
  // Matching an accounting document reads the same header file by key while this walk is under
  // way. The walk is not upset by it, as it asks for slots by number and both keep their records
  // in buffers of their own.
  WalkSlots(d.HeaderFile, ledger::Bytes(h), w, [&] {
    if (!codelists::IsCashAccount(h.SUAUR.view())) return;
    for (int n = 1; n <= int(h.POCETRADKU); ++n) {
      ledger::TAccountingDocumentLine l{};
      l.RADEKCISLO = ledger::DocumentLineKey(h.CISLOVETY.view(), n);
      if (!recfile::ReadRecordByKey(d.LineFile, ledger::Bytes(l), 1)) {
        ReportMissingLine(d.LineFile, l.RADEKCISLO.str());
        continue;
      }
      w.Scratch = TCashFlowScratch{};
      TCashFlowScratch& s = w.Scratch;
      s.Document = h.DOKLAD.str();
      s.Date = h.DATVYST.Get();
      s.LineCount = h.POCETRADKU;
      s.SuAu = h.SUAUR.str();
      s.Text2 = h.TEXTPLATBY.str();
      TCashFlowBankLine& b = s.Line;
      b.Key = bank::BankLineKey(h.DOKLAD.view(), n);
      b.Kind = h.DRUHFAKTURY;
      b.Reference = h.CISLOFA.str();
      b.VarSymbol = h.VARSYMBOL.str();
      b.Text = Cut(h.TEXTPLATBY.view(), 20);
      // A line that names its own invoice or document is matched to it.
      if (Filled(l.RCISLOFA.view())) {
        b.Kind = l.RDRUHFAKTURY;
        b.Reference = l.RCISLOFA.str();
        b.VarSymbol = l.RVARSYMBOL.str();
      }
      b.SuAu = l.SUAUS.str();
      b.Date = h.DATVYST.Get();
      // The direction comes from the header: with KC_MADATI zero a plain line of 300 becomes -300
      // on side 1 and ends as an expense, otherwise it stays 300 on side 0 and ends as a receipt.
      if (h.KC_MADATI.IsZero()) {
        b.Amount = -l.CASTKA.ToDouble();
        b.Side = 1;
      } else {
        b.Amount = l.CASTKA.ToDouble();
        b.Side = 0;
      }
      s.Copied = true;
      BookCashFlowLine(w);
    }
  });
  progress::Close();
}

void CashSalePass(TCashFlowWork& w) {
  std::string period = common::PeriodSettings.ucetniObdobi;
  common::SetPeriodMonth(w.FirstMonth, period);
  w.FirstPeriod = common::PeriodNumber(period);
  common::SetPeriodMonth(w.LastMonth, period);
  w.LastPeriod = common::PeriodNumber(period);
  TTradeDocumentBooks& books = CashSaleBooks();
  if (!books.Open()) return;
  progress::Open(K("Prodejky"_kam));
  recfile::TRecordFile* headers = books.Header();
  auto doc = std::make_unique<invoices::TOpenTradeDocument>();
  WalkSlots(headers, doc->Header.data(), w, [&] {
    trade::TTradeDocumentHeader& h = doc->H();
    const int16_t number = common::PeriodNumber(h.OBDOBI.view());
    if (number < w.FirstPeriod || number > w.LastPeriod) return;
    // The total set to zero books the lines at their full amounts.
    h.FAKTUKCS = 0.0;
    w.Scratch = TCashFlowScratch{};
    w.Scratch.Line.Text = K("Prodejka "_kam) + h.OBDOBI.str();
    w.Scratch.Line.Date = h.DENODESL;
    w.CashSaleDocument = Filled(h.DOKLA143.view()) ? h.DOKLA143.str() : common::TrimText(h.CISLOFA.view());
    // A longer number keeps its last six characters, the width of the document field: 20240017
    // becomes 240017.
    if (w.CashSaleDocument.size() > 6) w.CashSaleDocument.erase(0, w.CashSaleDocument.size() - 6);
    BookTradeDocumentLines(w, *doc, books.Lines());
    // Left filled, it would replace the bank document's number in issued-invoice rows booked later
    // with the same work area.
    w.CashSaleDocument.clear();
  });
  progress::Close();
  books.Close();
}

}  // namespace

TTradeDocumentBooks& CashSaleBooks() {
  static trade::TTradeDocumentFilePair files;
  static TTradeDocumentBooks books{files, trade::kFileProdejH, trade::kFileProdejR};
  return books;
}

void NormalizeCashFlowRecord(TCashFlowRecord& r) {
  r.Period = common::NormalizeEmptyPeriod(r.Period.view());
  r.Area = Pad(r.Area.view(), 5);
  r.SuAu = codelists::NormalizeAccount(r.SuAu.view());
  r.Ico = codelists::NormalizeCompanyId(r.Ico.view());
  r.Document = RightAligned(r.Document.view(), 6);
  r.Dealer = common::RightAlignNumberOrZero(common::TrimText(r.Dealer.view()), 6);
  r.Partner = common::RightAlignNumberOrZero(common::TrimText(r.Partner.view()), 6);
  r.Invoice = RightAligned(r.Invoice.view(), 10);
  for (TStr<20>* t : {&r.HeaderText, &r.LineText, &r.PaymentText}) *t = Pad(t->view(), 20);
}

bool ConvertCashFlowRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!Live(oldImage)) return false;
  // A shorter old record leaves its new tail at zero, a longer one loses what goes beyond the new
  // length. length comes in as the old size and goes out as the new one.
  std::memset(newImage, 0, kCashFlowRecordLength);
  std::memcpy(newImage, oldImage, std::min<size_t>(length, kCashFlowRecordLength));
  length = kCashFlowRecordLength;
  NormalizeCashFlowRecord(*reinterpret_cast<TCashFlowRecord*>(newImage));
  return true;
}

std::string CashFlowFileName(uint8_t code) { return shell::GetCashSaleFileName(code); }

void SetupCashFlowFile(recfile::PRecordFile& file, uint8_t code) {
  recfile::InitRecordFile(file);
  file->Description = K("Peněžní tok"_kam);
  file->Name = CashFlowFileName(code);
  file->CurrentKey = 1;
  file->IndexCount = 0;
  file->RecordLength = kCashFlowRecordLength;
  file->ConvertRecord = ConvertCashFlowRecord;
}

bool IsFullCashFlowCode(uint8_t code) { return code == 30 || code == 32 || code == 34; }

void AddCashFlowRecord(TCashFlowWork& w) {
  w.Row.Period = Cut(common::PeriodSettings.ucetniObdobi, 5);
  NormalizeCashFlowRecord(w.Row);
  int32_t number = 0;
  if (w.File == nullptr || !recfile::AddRecordOnly(w.File, reinterpret_cast<const uint8_t*>(&w.Row), number))
    recfile::ResetEngineStatus();
}

void BookCashFlowLine(TCashFlowWork& w) {
  switch (w.Scratch.Line.Kind) {
    case 1: MatchReceivedInvoicePayment(w); break;
    case 2: MatchIssuedInvoicePayment(w); break;
    case 3: MatchAccountingDocumentPayment(w); break;
    case 0:
    case 4: BookDirectRow(w); break;
    default: break;
  }
}

void CollectCashFlow(TCashFlowWork& w) {
  const std::string kept = common::PeriodSettings.ucetniObdobi;
  for (int month = w.FirstMonth; month <= w.LastMonth && month >= 1; ++month) {
    std::string period = kept;
    common::SetPeriodMonth(month, period);
    shell::TPeriodScope scope(period);
    // File names are asked for only inside the scope, since they depend on the period it sets.
    const std::string bankHeader = shell::GetFileName(bank::kBankHeaderFileCode);
    const std::string bankLines = shell::GetFileName(bank::kBankLineFileCode);
    if (!DataFileExists(bankHeader) || !DataFileExists(shell::GetFileName(ledger::kDocumentHeaderFileCode))) continue;
    recfile::PRecordFile headers = nullptr, lines = nullptr;
    bank::SetupBankDocumentHeaderFile(headers, bankHeader);
    bank::SetupBankDocumentLineFile(lines, bankLines);
    // Both passes and the matcher work on the one shared document work area. When it is already in
    // use, the month is skipped rather than taking the files from its holder.
    if (recfile::OpenRecordFile(headers) && recfile::OpenRecordFile(lines) && !ledger::IsDocumentWorkAreaAllocated()) {
      if (ledger::OpenAccountingDocumentFiles() == 0) {
        BankPass(w, headers, lines);
        CashPass(w);
      }
      ledger::CloseAccountingDocumentFiles();
    }
    recfile::ResetEngineStatus();
    // A file may be set up but never opened, for instance the lines after the headers failed to
    // open; it is then only disposed of.
    for (recfile::PRecordFile* f : {&headers, &lines}) {
      if (*f == nullptr) continue;
      if (!recfile::IsRecordFileClosed(*f)) recfile::CloseRecordFile(*f);
      recfile::DisposeRecordFile(*f);
    }
  }
  // Months 0 (the actions without a range) open no month's files and
  // collect no cash sale either.
  if (w.FirstMonth >= 1) {
    // The sales pass covers the whole range by itself. Run inside the month loop, a year's
    // collection would book a sale up to twelve times.
    std::string period = kept;
    common::SetPeriodMonth(w.LastMonth, period);
    shell::TPeriodScope scope(period);
    CashSalePass(w);
  }
  recfile::ResetEngineStatus();
}

void RunCashFlowAction(std::ostream& protocol, uint8_t code) {
  if (code < kFirstCashFlowCode || code > kLastCashFlowCode) return;
  TCashFlowWork w;
  w.Protocol = &protocol;
  w.Code = code;
  w.Mode = IsFullCashFlowCode(code) ? 1 : 0;
  if (code == 29 || code == 30) w.FirstMonth = w.LastMonth = uint8_t(common::MonthOfCurrentPeriod());
  else if (code == 31 || code == 32) {
    w.FirstMonth = 1;
    w.LastMonth = 12;
  } else {
    WarningHook(K("Není hotovo ..."_kam));
  }
  // Caches and files opened here are closed here; what the caller already had open is used and
  // stays open. The flags remember which is which.
  const bool cache = !common::StringCacheState.loaded;
  if (cache) common::OpenStringCache();
  const bool issued = IssuedInvoiceBooks().Header() == nullptr && IssuedInvoiceBooks().Open();
  const bool received = !invoices::AreReceivedInvoiceFilesOpen();
  if (received)
    invoices::OpenReceivedInvoiceFiles(shell::GetFileName(invoices::kReceivedInvoiceHeaderFileCode),
                                       shell::GetFileName(invoices::kReceivedInvoiceLineFileCode));
  SetupCashFlowFile(w.File, code);
  // The name comes from the setup just above. Removing the old file set first keeps the rows of an
  // earlier run out of the new collection.
  recfile::EraseRecordFileSet(w.File->Name);
  if (recfile::CreateAndOpenRecordFile(w.File)) {
    recfile::ResetEngineStatus();
    CollectCashFlow(w);
    recfile::CloseRecordFile(w.File);
  }
  recfile::DisposeRecordFile(w.File);
  if (cache) common::CloseStringCache();
  if (issued) IssuedInvoiceBooks().Close();
  if (received) invoices::CloseReceivedInvoiceFiles();
}

}  // namespace orb::receivables
