// The trade documents' files below every module: the document kinds and the
// data-file codes of their header and line files, the header's normal form
// and stored amounts, its 22 keys, the conversion of headers written with an
// older length, the change test, and the plain set-up, opening and closing
// of a file pair (header, lines and the attached text-line file) with the
// current and the second pair, and the reads of one issued invoice. What a
// browse or a whole-document delete adds to a header file (colours, the
// mark totals, the delete of lines, movements and links) is the trade
// documents' own: trade/core/document_files.h.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "records/trade/document_header.h"

namespace orb::trade {

// ---- Kinds and file codes ----

// The document kind, derived from the module code of the current command.
enum TTradeDocumentKind : uint8_t {
  dkFaktura = 0,
  dkPrijataObjednavka = 1,
  dkVystavenaObjednavka = 2,
  dkDodaciList = 3,
  dkProdejka = 4,
  dkNabidka = 5,
  dkKalkulace = 6,
};
TTradeDocumentKind DocumentKindOfModule(uint8_t moduleCode);
uint8_t& CurrentTradeModuleCode();
TTradeDocumentKind CurrentDocumentKind();

// Data-file-name codes of the header and line files of every kind.
enum : uint8_t {
  kFileFaktArchiveH = 55,
  kFileFaktArchiveR = 56,
  kFileFakturyH = 69,
  kFileFakturyR = 70,
  kFileObjednH = 71,
  kFileObjednR = 72,
  kFileObjedvH = 73,
  kFileObjedvR = 74,
  kFileProdejH = 75,
  kFileProdejR = 76,
  kFileNabidkH = 77,
  kFileNabidkR = 78,
  kFileKalkulH = 79,
  kFileKalkulR = 80,
  kFilePenaleH = 81,
  kFilePenaleR = 82,
  kFileDodlistH = 83,
  kFileDodlistR = 84,
};

// ---- The stored form of a header ----

// Stock-item numbers. The mask, item length, fill character and side are
// the stock settings of the installation record (records/stock); the switch
// that stock records are kept is set by the stock module when it starts.
// Without stock records the numbers are zero-filled to 15.
struct TStockItemNumberSettings {
  bool StockKept = false;
};
TStockItemNumberSettings& StockItemNumberSettings();
std::string NormalizeStockItemNumber(std::string_view text);
std::string ZeroFillStockItemNumber(std::string_view text);
std::string FormatStockItemNumberByMask(std::string_view text);

// The payment form a new document of a kind starts with: the one of the
// kind's last new document (0, the transfer order, until one was saved;
// the invoice kinds share one).
uint8_t GetDefaultPaymentForm(uint8_t kind);
void SetDefaultPaymentForm(uint8_t kind, uint8_t value);

// The period "MM-RR" of a date.
std::string FormatPeriodMMRR(int32_t date);
// The invoice's amounts: what is invoiced, paid and still to be paid; the
// mikrosaldo switch of the installation decides which fields are read.
double InvoicedAmount(const TTradeDocumentHeader& h);
double InvoicePaidAmount(const TTradeDocumentHeader& h);
double InvoiceRemainingAmount(const TTradeDocumentHeader& h);
// The days past the due date: while something is to be paid up to the
// given working date (today's in the program), else up to the last
// payment.
int32_t InvoiceOverdueDays(const TTradeDocumentHeader& h, int32_t today);
int32_t InvoiceOverdueDays(const TTradeDocumentHeader& h);
// The paid amount as the mikrosaldo's sums leave it: the total less the
// prescribed plus the paid sums.
double InvoiceBalanceAfterPayments(const TTradeDocumentHeader& h);
// The normal form, applied before every write.
void NormalizeTradeDocumentHeader(TTradeDocumentHeader& h);

// The field forms the normal forms of headers and lines share.
namespace fieldform {
double Round2(double x);
inline bool MoneyZero(double x) { return std::fabs(x) <= 0.0095; }
inline bool RateZero(double x) { return std::fabs(x) < 0.00001; }
bool Mikrosaldo();
std::string Padded(std::string_view text, size_t width);
std::string RightAligned(std::string_view text, int width);
bool BlankOrZero(std::string_view text);
std::string Trimmed(std::string_view text);
void CompleteNumberPair(std::string& longForm, std::string& shortForm);
template <size_t N>
void Pad(TStr<N>& f, size_t width = N) {
  f = Padded(f.view(), width);
}
template <size_t N>
void RightAlign(TStr<N>& f, int width = int(N)) {
  f = RightAligned(f.view(), width);
}
// A blank-or-zero value becomes "0" first, then the value is right-aligned.
template <size_t N>
void ZeroIfBlankRightAlign(TStr<N>& f, int width = int(N)) {
  if (BlankOrZero(f.view())) f = "0";
  RightAlign(f, width);
}
template <size_t N>
void TrimPad(TStr<N>& f, size_t width = N) {
  f = Padded(Trimmed(f.view()), width);
}
template <size_t L, size_t S6>
void CompletePair(TStr<L>& longForm, TStr<S6>& shortForm) {
  std::string a = longForm.str(), b = shortForm.str();
  CompleteNumberPair(a, b);
  longForm = a;
  shortForm = b;
}
}  // namespace fieldform

// ---- Keys, conversion, change test ----

// Key n (1 ... 22) of a header image; any other number gives an empty key.
void TradeDocumentHeaderKey(std::string& result, const uint8_t* record, int keyNumber);
void TradeDocumentHeaderKeyDescriptors(recfile::TKeyDescriptors& keys);

// Brings a header written with an older length to 1307 bytes; false for a
// deleted old record.
bool ConvertTradeDocumentHeader(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
// The foreign-currency amounts of a header from its home ones at KURZ (1
// when KURZ is zero); nothing for a document computed in the currency.
void FillCurrencyAmountsFromHome(TTradeDocumentHeader& h);
// Set by the conversion of a header shorter than 1096 bytes: the documents'
// older per-document text files still have to be taken over.
bool& TextFilesToConvert();

// The change test of the header file: the locks of a document (VAT
// closing 1, accounting closing 2, import 4, export 8), 0 for a document
// older than 1993.
uint8_t TradeDocumentLockReasons(const TTradeDocumentHeader& h);
bool TradeDocumentChangeAllowed(const uint8_t* record);

// ---- The file pairs ----

// The attached text-line file of a header file: its name with the last
// character replaced by "T".
std::string TextLineFileName(std::string_view headerName);

// The header file's control record: name (at most 79 characters), keys,
// conversion, change test; no browse procedures.
void SetUpTradeDocumentHeaderFile(recfile::PRecordFile& file, std::string_view name);
// Opens the header file, its line file (linked to it as its master) and
// the attached text-line file, set up as above; a file that cannot be
// opened ends the program with run-time error 501 after its open has
// reported why. The older text files of converted headers are taken over.
void OpenTradeDocumentRecordFiles(recfile::PRecordFile& header, recfile::PRecordFile& lines,
                                  std::string_view headerName, std::string_view lineName);
void CloseTradeDocumentFiles(recfile::PRecordFile& header, recfile::PRecordFile& lines);

// The current and the second pair.
struct TTradeDocumentFilePair {
  recfile::PRecordFile Header = nullptr;
  recfile::PRecordFile Lines = nullptr;
};
TTradeDocumentFilePair& CurrentTradeFiles();
TTradeDocumentFilePair& SecondTradeFiles();
void CloseIssuedInvoiceFiles();
void CloseSecondIssuedInvoiceFiles();
void SwapTradeDocumentFilePairs();

// Whether the header file of the pair is the issued-invoice file of the
// working folder (the pair may hold another kind: orders, delivery notes).
bool HoldsIssuedInvoices(const TTradeDocumentFilePair& pair);

// Takes the free text of older documents over from their own text files
// into the attached text-line file.
void ConvertTradeDocumentTextFile(recfile::TRecordFile* header);

// ---- Reads of issued invoices ----

// The issued-invoice pair of the period open for as long as the object
// lives (left as it is when a pair is open already). Open() is false when the
// unit has no issued invoices: nothing is created then, and the program log
// says so once per program run.
class TIssuedInvoicePair {
 public:
  TIssuedInvoicePair();
  ~TIssuedInvoicePair();
  TIssuedInvoicePair(const TIssuedInvoicePair&) = delete;
  TIssuedInvoicePair& operator=(const TIssuedInvoicePair&) = delete;
  bool Open() const { return open_; }

 private:
  bool opened_ = false;
  bool open_ = false;
};
// The missing-file line is written once per program run; tests start anew.
void ResetIssuedInvoiceFileNotice();
// The issued invoice of a number (right-aligned in 10) in the open pair.
std::optional<TTradeDocumentHeader> ReadIssuedInvoice(std::string_view number);

// The open item's text of an issued invoice (the DAXO import): the
// customer's name, street, town and the invoice's text (trimmed, ", "
// between, at most 50 characters) when the invoice of that number belongs
// to the account; empty otherwise or without issued invoices.
std::string IssuedInvoiceText(std::string_view account, std::string_view invoice);

// The header of that number (already in its stored form, right-aligned in
// 10) by key 1 in the issued invoices of the working folder, made the
// current pair for the read as TIssuedInvoiceRecordsScope does; false when
// there is none.
bool ReadIssuedInvoiceHeader(std::string_view number10, TTradeDocumentHeader& h);

// Makes the issued invoices the current pair for one action, set up as
// above: a current pair of another kind is put aside and the issued
// invoices opened in its place; at the end they are closed and the pair put
// aside comes back.
class TIssuedInvoiceRecordsScope {
 public:
  TIssuedInvoiceRecordsScope();
  ~TIssuedInvoiceRecordsScope();
  TIssuedInvoiceRecordsScope(const TIssuedInvoiceRecordsScope&) = delete;
  TIssuedInvoiceRecordsScope& operator=(const TIssuedInvoiceRecordsScope&) = delete;
  // Whether the scope opened the issued invoices (they were not current).
  bool Opened() const { return opened_; }

 private:
  bool opened_ = false;
  TTradeDocumentFilePair saved_;
};

// The settled mark of an advance invoice in the header file of the current
// pair: set (the invoice of period "00-00" whose total is the amount takes
// the date as its second supply date, the current period and the mark) or
// cleared (date, period "00-00", mark). True when the header was rewritten;
// `old` and `now` then hold it before and after.
bool ChangeIssuedInvoiceSettledMark(double amount, std::string_view number, int32_t date, bool set,
                                    TTradeDocumentHeader& old, TTradeDocumentHeader& now);

// ---- Issued invoices in the header file of the current pair ----
// (nothing is found and nothing written while no pair is open)

bool IssuedInvoiceFilesOpen();
// Every header whose variable symbol (key 2) starts with the prefix; all of
// them are read first, then visited.
void ForEachIssuedInvoiceWithVariableSymbol(std::string_view prefix,
                                            const std::function<void(const TTradeDocumentHeaderImage&)>& visit);
// The invoice of a number (cut to 10, right-aligned) and its record number.
bool FindIssuedInvoice(std::string_view number, TTradeDocumentHeaderImage& image, int32_t& record);
// Brings a changed header to its normal form and writes it with its keys.
bool UpdateIssuedInvoice(const TTradeDocumentHeaderImage& old, TTradeDocumentHeaderImage& now, int32_t record);
// The invoice of a number and the customer's account (key 12).
bool FindIssuedInvoiceByAccount(std::string_view number, std::string_view account, TTradeDocumentHeader& h,
                                int32_t& record);
// Writes the header when it differs from the old one.
void UpdateIssuedInvoiceWhenChanged(const TTradeDocumentHeader& old, const TTradeDocumentHeader& h, int32_t record);
// The exchange difference (SUMKROZDIL, rounded to hundredths) of the
// invoice of that number and account; false when there is none.
bool SetIssuedInvoiceAmount(std::string_view invoiceNumber, std::string_view account, double amount);

}  // namespace orb::trade
