// The transfer of the accounting and cash documents: each line's pair of
// linking records with its texts, numbers and dimensions, the payments'
// exchange-rate differences and the documents' processed marks.
#include "closing/core/document_transfer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/currencies.h"
#include "ledger/core/accounting_documents.h"
#include "ledger/core/document_currency.h"
#include "ledger/core/link_files.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_file.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/currency.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/number_text_words.h"
#include "common/periods.h"
#include "base/progress.h"
#include "closing/core/transfer_parts.h"

namespace orb::closing {
namespace {

using ledger::TLinkRecord;
using transfer::Put;
using transfer::Round2;
using transfer::TypeOf;
using transfer::WalkHeaders;

// The installation's source letters ("Identifikace").
char AccountingLetter() { return shell::InstallationRecord().DocKindLetters[3]; }
char CashLetter() { return shell::InstallationRecord().DocKindLetters[4]; }
char ReceivedInvoiceLetter() { return shell::InstallationRecord().DocKindLetters[0]; }

const std::string& DocumentsTitle() {
  static const std::string t("[Účetní doklady]"_kam);
  return t;
}

void DocumentError(const ledger::TAccountingDocumentHeader& h, std::string_view what) {
  print::WriteReportLine(DocumentsTitle() + " doklad : " + h.DOKLAD.str() + std::string(what));
  ProcessingRun().ProcessingErrors = true;
}

// The number of the accounting period, worked out again only when the
// period's text changed since the last document.
uint16_t CurrentPeriodNumber() {
  static std::string period;
  static uint16_t number = 0;
  const std::string& now = common::PeriodSettings.ucetniObdobi;
  if (period.empty() || period != now) {
    period = now;
    number = uint16_t(common::PeriodNumber(now));
  }
  return number;
}

// A cleared record in stored form: the record every document's base starts
// from (NormalizeLinkRecord gives it the currency code "CZK").
const TLinkRecord& StoredClearedRecord() {
  static const TLinkRecord cleared = [] {
    TLinkRecord r;
    ledger::ClearLinkRecord(r);
    ledger::NormalizeLinkRecord(r);
    return r;
  }();
  return cleared;
}

// Whether the controlling account is a cash one, each account's answer kept
// for the transfer: the set of cash accounts stays the same meanwhile. A set
// whose matching may warn is asked every time, as the warning is shown each
// time.
class TCashAccounts {
 public:
  bool Of(const TStr<6>& account) {
    // The account's length byte and six bytes as they lie, as one key: the
    // same key, the same account (bytes past the length give other keys of
    // the same account).
    static_assert(sizeof account == 7);
    uint64_t key = 0;
    std::memcpy(&key, &account, sizeof account);
    if (!slots_.empty())
      for (size_t i = Start(key);; i = (i + 1) & (slots_.size() - 1)) {
        const uint64_t s = slots_[i];
        if (s == 0) break;
        if ((s & kKey) == key) return (s & kCash) != 0;
      }
    return Ask(account, key);
  }

 private:
  // The answers in a table of open addressing, at most half full: each slot
  // 0 (free) or the key (its low seven bytes) with the answer and the used
  // mark above.
  static constexpr uint64_t kUsed = uint64_t(1) << 63, kCash = uint64_t(1) << 62, kKey = (uint64_t(1) << 56) - 1;

  size_t Start(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ULL) >> 32) & (slots_.size() - 1); }

  // The answer of an account not kept (or of every account when the set
  // may warn).
  [[gnu::noinline]] bool Ask(const TStr<6>& account, uint64_t key) {
    if (!checked_) {
      checked_ = true;
      cached_ = !codelists::AccountSetMayWarn(codelists::GetAccountSetText(15));
    }
    if (!cached_) return codelists::IsCashAccount(account.view());
    if (count_ >= 65536) {
      slots_.clear();
      count_ = 0;
    }
    if (2 * (count_ + 1) > slots_.size()) {
      std::vector<uint64_t> old(std::max<size_t>(slots_.size() * 2, 4096), 0);
      old.swap(slots_);
      for (const uint64_t s : old)
        if (s != 0) Put(s);
    }
    const bool cash = codelists::IsCashAccount(account.view());
    Put(key | kUsed | (cash ? kCash : 0));
    ++count_;
    return cash;
  }
  void Put(uint64_t s) {
    size_t i = Start(s & kKey);
    while (slots_[i] != 0) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = s;
  }

  bool checked_ = false, cached_ = false;
  std::vector<uint64_t> slots_;
  size_t count_ = 0;
};

// The fields every pair of the document shares, in stored form: the
// document's numbers right-aligned as NormalizeLinkDocumentFields leaves
// them, the rest of the record cleared.
TLinkRecord DocumentBase(const ledger::TAccountingDocumentHeader& h, bool cash) {
  TLinkRecord r = StoredClearedRecord();
  r.OBDOBI = CurrentPeriodNumber();
  r.TYP[0] = cash ? CashLetter() : AccountingLetter();
  r.TYP[1] = shell::InstallationRecord().PlaceOfEntryCode;
  r.TYP[2] = '+';
  ledger::PutLinkNumber(r.DOKLAD, h.DOKLAD.view());
  Put(r.SUAU_R, h.SUAUR.view());
  ledger::PutLinkNumber(r.FAKTURA, h.CISLOFA.view());
  ledger::CompleteLinkInvoiceNumbers(r);
  ledger::PutLinkNumber(r.VARSYMBOL, h.VARSYMBOL.view());
  r.DATUM = h.DATVYST;
  r.DATUM_VYST = h.DATVYST;
  r.DENSPLAT = common::DayNumberToShortDate(h.DATSPLAT);
  return r;
}

// Whether two texts of a record are byte for byte the same, their length
// bytes and the bytes past the length too: the same bytes, the same text.
template <size_t N>
bool SameBytes(const TStr<N>& a, const TStr<N>& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// PutLinkNumber of a text: one of the field's width in stored form already
// (as a stored header's numbers come) is copied as it is, as PutLinkNumber
// copies it.
template <size_t N>
void PutNumber(char (&field)[N], const TStr<N>& text) {
  if (text.len == N && text.s[N - 1] != ' ' && common::IsRightAlignedNumberOrZeroOf<N>(text.s)) {
    std::memcpy(field, text.s, N);
    return;
  }
  ledger::PutLinkNumber(field, text.view());
}

// DocumentBase of each document, made from that of the document before: a
// field whose header text (or date) is that document's keeps the stored
// form it was given, the others are put again as DocumentBase puts them.
// Documents mostly share the invoice number (none) and the due date.
class TDocumentBases {
 public:
  const TLinkRecord& Of(const ledger::TAccountingDocumentHeader& h, bool cash) {
    if (!made_) {
      made_ = true;
      base_ = DocumentBase(h, cash);
      Keep(h);
      return base_;
    }
    TLinkRecord& r = base_;
    r.OBDOBI = CurrentPeriodNumber();
    const shell::TInstallationRecord& ins = shell::InstallationRecord();
    r.TYP[0] = cash ? ins.DocKindLetters[4] : ins.DocKindLetters[3];
    r.TYP[1] = ins.PlaceOfEntryCode;
    if (!SameBytes(h.DOKLAD, doklad_)) PutNumber(r.DOKLAD, h.DOKLAD);
    Put(r.SUAU_R, h.SUAUR.view());
    if (!SameBytes(h.CISLOFA, invoice_)) {
      // The short form starts from the cleared record's, as DocumentBase's.
      std::memcpy(r.InvoiceShort, StoredClearedRecord().InvoiceShort, sizeof r.InvoiceShort);
      ledger::PutLinkNumber(r.FAKTURA, h.CISLOFA.view());
      ledger::CompleteLinkInvoiceNumbers(r);
    }
    if (!SameBytes(h.VARSYMBOL, symbol_)) PutNumber(r.VARSYMBOL, h.VARSYMBOL);
    r.DATUM = h.DATVYST;
    r.DATUM_VYST = h.DATVYST;
    if (int32_t(h.DATSPLAT) != due_) r.DENSPLAT = common::DayNumberToShortDate(h.DATSPLAT);
    Keep(h);
    return r;
  }

 private:
  void Keep(const ledger::TAccountingDocumentHeader& h) {
    doklad_ = h.DOKLAD;
    invoice_ = h.CISLOFA;
    symbol_ = h.VARSYMBOL;
    due_ = h.DATSPLAT;
  }

  bool made_ = false;
  TLinkRecord base_;
  decltype(ledger::TAccountingDocumentHeader::DOKLAD) doklad_;
  decltype(ledger::TAccountingDocumentHeader::CISLOFA) invoice_;
  decltype(ledger::TAccountingDocumentHeader::VARSYMBOL) symbol_;
  int32_t due_ = 0;
};

std::string LineText(const ledger::TAccountingDocumentHeader& h, const ledger::TAccountingDocumentLine* l) {
  std::string_view first = l ? common::TrimmedView(l->TEXTRADKU.view()) : std::string_view();
  if (first.empty()) first = common::TrimmedView(h.TEXTPLATBY.view());
  const std::string_view name = common::TrimmedView(h.JMENO.view()), address = common::TrimmedView(h.ADRESA.view());
  std::string text;
  text.reserve(first.size() + name.size() + address.size() + 3);
  text.append(first).append(", ").append(name).append(" ").append(address);
  return text;
}

// The line texts' shared part, kept from document to document while the
// header's name, address and payment text stay as they were: the payment
// text trimmed (its place in the field), the tail after the line's own part
// (a comma, the name and the address, cut to the field and blank-filled), and
// the TEXT of the last line put, for the line's own text it was made of.
class TLineTexts {
 public:
  void Take(const ledger::TAccountingDocumentHeader& h) {
    static_assert(offsetof(ledger::TAccountingDocumentHeader, ADRESA) ==
                  offsetof(ledger::TAccountingDocumentHeader, JMENO) + sizeof h.JMENO);
    const char* names = reinterpret_cast<const char*>(&h.JMENO);
    if (known_ && std::memcmp(names, names_, sizeof names_) == 0 &&
        std::memcmp(&h.TEXTPLATBY, &payment_, sizeof payment_) == 0)
      return;
    known_ = true;
    std::memcpy(names_, names, sizeof names_);
    std::memcpy(&payment_, &h.TEXTPLATBY, sizeof payment_);
    const std::string_view payment = common::TrimmedView(h.TEXTPLATBY.view());
    paymentAt_ = payment.empty() ? 0 : size_t(payment.data() - h.TEXTPLATBY.s);
    paymentSize_ = payment.size();
    const std::string_view name = common::TrimmedView(h.JMENO.view()), address = common::TrimmedView(h.ADRESA.view());
    std::memset(tail_, ' ', sizeof tail_);
    size_t at = 0;
    for (const std::string_view piece : {std::string_view(", "), name, std::string_view(" "), address}) {
      const size_t n = std::min(piece.size(), sizeof tail_ - at);
      std::memcpy(tail_ + at, piece.data(), n);
      at += n;
    }
    hasLast_ = false;
  }

  // LineText put into TEXT, in stored form: the line's text (its own or the
  // payment's of h, the header taken last) and the tail, cut to the field. A
  // line whose own text is that of the line before takes that line's TEXT
  // again.
  void Put(TLinkRecord& r, const ledger::TAccountingDocumentHeader& h, const ledger::TAccountingDocumentLine& l) {
    static_assert(sizeof l.TEXTRADKU == 36);
    if (hasLast_ && std::memcmp(&l.TEXTRADKU, &lastLine_, sizeof l.TEXTRADKU) == 0) {
      std::memcpy(r.TEXT, last_, sizeof r.TEXT);
      return;
    }
    std::string_view first = common::TrimmedView(l.TEXTRADKU.view());
    if (first.empty()) first = std::string_view(h.TEXTPLATBY.s + paymentAt_, paymentSize_);
    const size_t n = std::min(first.size(), sizeof r.TEXT);
    std::memcpy(r.TEXT, first.data(), n);
    std::memcpy(r.TEXT + n, tail_, sizeof r.TEXT - n);
    ledger::BlankLinkTextFromZero(r);
    hasLast_ = true;
    std::memcpy(&lastLine_, &l.TEXTRADKU, sizeof l.TEXTRADKU);
    std::memcpy(last_, r.TEXT, sizeof r.TEXT);
  }

 private:
  bool known_ = false, hasLast_ = false;
  char names_[sizeof(ledger::TAccountingDocumentHeader::JMENO) + sizeof(ledger::TAccountingDocumentHeader::ADRESA)];
  decltype(ledger::TAccountingDocumentHeader::TEXTPLATBY) payment_;
  size_t paymentAt_ = 0, paymentSize_ = 0;
  char tail_[sizeof(TLinkRecord::TEXT)];
  decltype(ledger::TAccountingDocumentLine::TEXTRADKU) lastLine_;
  char last_[sizeof(TLinkRecord::TEXT)];
};

// A number field of the lines put in stored form (PutLinkNumber), the forms
// of the last texts kept by the text: a line's dimensions come from few
// values.
template <size_t N>
class TLineNumberField {
 public:
  template <size_t M>
  void Put(char (&field)[N], const TStr<M>& text) {
    static_assert(M <= 6 && sizeof text == M + 1);
    // The text's length byte and its M bytes as they lie, as one key: the
    // same key, the same text (bytes past the length give other keys of the
    // same text, each with its own entry). The top byte stays 0.
    uint64_t key = 0;
    std::memcpy(&key, &text, M + 1);
    // The high half folded in first: the texts differ in their last bytes.
    TEntry& e = entries_[((key ^ key >> 32) * 0x9E3779B97F4A7C15ULL) >> 58];
    if (e.Key != key) {
      e.Key = key;
      ledger::PutLinkNumber(e.Put, text.view());
    }
    std::memcpy(field, e.Put, N);
  }

 private:
  struct TEntry {
    uint64_t Key = ~uint64_t(0);  // no text's (a key's top byte is 0)
    char Put[N];
  };
  TEntry entries_[64];
};

// The five dimension fields of a line put in stored form, kept as a whole
// by the line's bytes they are made of: ZAKAZKA to ZAVSTRED lie one after
// the other in the line, as ZAKAZKA to STREDISKO do in the record, and a
// line's dimensions come in few combinations. The same bytes, the same
// fields; others are put field by field.
class TLineNumberFields {
  using TLine = ledger::TAccountingDocumentLine;
  static constexpr size_t kFrom = offsetof(TLine, ZAKAZKA), kTo = offsetof(TLinkRecord, ZAKAZKA);
  static constexpr size_t kBytes = offsetof(TLine, ZAVSTRED) + sizeof(TLine::ZAVSTRED) - kFrom;
  static constexpr size_t kPut = offsetof(TLinkRecord, STREDISKO) + sizeof(TLinkRecord::STREDISKO) - kTo;
  static_assert(offsetof(TLine, STROJ) == offsetof(TLine, ZAKAZKA) + sizeof(TLine::ZAKAZKA) &&
                offsetof(TLine, VYKON) == offsetof(TLine, STROJ) + sizeof(TLine::STROJ) &&
                offsetof(TLine, POZEMSTAJ) == offsetof(TLine, VYKON) + sizeof(TLine::VYKON) &&
                offsetof(TLine, ZAVSTRED) == offsetof(TLine, POZEMSTAJ) + sizeof(TLine::POZEMSTAJ));
  static_assert(offsetof(TLinkRecord, STROJ) == kTo + 4 && offsetof(TLinkRecord, VYKON) == kTo + 8 &&
                offsetof(TLinkRecord, POZEMEK) == kTo + 12 && offsetof(TLinkRecord, STREDISKO) == kTo + 17);
  static_assert(kBytes == 27 && kPut == 22);

 public:
  void Put(TLinkRecord& r, const TLine& l) {
    // The 27 bytes as four words, the last one overlapping the third.
    const char* from = reinterpret_cast<const char*>(&l) + kFrom;
    uint64_t w[4];
    std::memcpy(&w[0], from, 8);
    std::memcpy(&w[1], from + 8, 8);
    std::memcpy(&w[2], from + 16, 8);
    std::memcpy(&w[3], from + kBytes - 8, 8);
    const uint64_t mixed = (w[0] ^ std::rotl(w[1], 21) ^ std::rotl(w[2], 42) ^ w[3] >> 40) * 0x9E3779B97F4A7C15ULL;
    TEntry& e = entries_[mixed >> 56];
    char* to = reinterpret_cast<char*>(&r) + kTo;
    if (e.Known && e.Bytes[0] == w[0] && e.Bytes[1] == w[1] && e.Bytes[2] == w[2] && e.Bytes[3] == w[3]) {
      std::memcpy(to, e.Put, kPut);
      return;
    }
    Centre.Put(r.STREDISKO, l.ZAVSTRED);
    Performance.Put(r.VYKON, l.VYKON);
    Machine.Put(r.STROJ, l.STROJ);
    Plot.Put(r.POZEMEK, l.POZEMSTAJ);
    Order.Put(r.ZAKAZKA, l.ZAKAZKA);
    e.Known = true;
    std::memcpy(e.Bytes, w, sizeof w);
    std::memcpy(e.Put, to, kPut);
  }

 private:
  struct TEntry {
    uint64_t Bytes[4];
    char Put[kPut];
    bool Known = false;
  };
  TEntry entries_[256];
  TLineNumberField<5> Centre, Plot;
  TLineNumberField<4> Performance, Machine, Order;
};

// What the pairs of a document's lines share, made once for the document:
// the linking files' state, the base (in stored form), the sides the
// amounts go to and whether the lines carry foreign amounts.
struct TDocumentLines {
  TDocumentLines(const ledger::TAccountingDocumentHeader& h, const TLinkRecord& base, TLineTexts& texts,
                 TLineNumberFields& numbers)
      : Files(ledger::LinkFiles()),
        Base(base),
        Texts(texts),
        Numbers(numbers),
        OnDebit(!h.KC_MADATI.IsZero()),
        OnCredit(!h.KC_DAL.IsZero()) {
    texts.Take(h);
    if (ledger::GetDocumentForeignAmount(h) != 0) {
      const double rate = h.KURZMENY3;
      Foreign = rate != 0 && rate != 1;
    }
  }
  ledger::TLinkFilesState& Files;
  const TLinkRecord& Base;
  TLineTexts& Texts;
  TLineNumberFields& Numbers;
  bool OnDebit, OnCredit, Foreign = false;
};

// The text right-aligned in the field after trimming, the fill in front; a
// longer text keeps its last characters.
template <size_t N>
void PutRightAligned(char (&field)[N], std::string_view text, char fill) {
  const std::string_view t = common::TrimmedView(text);
  if (t.empty()) {  // no item, as most lines have
    std::memset(field, fill, N);
    return;
  }
  if (t.size() >= N) {
    std::memcpy(field, t.data() + (t.size() - N), N);
    return;
  }
  std::memset(field, fill, N - t.size());
  std::memcpy(field + (N - t.size()), t.data(), t.size());
}

// The number of a short text, bytes of 32 or less around it; 0 when
// anything else in it is not a digit.
uint8_t NumberOfText(std::string_view text) {
  size_t a = 0, b = text.size();
  while (a < b && static_cast<uint8_t>(text[a]) <= 32) ++a;
  while (b > a && static_cast<uint8_t>(text[b - 1]) <= 32) --b;
  int v = 0;
  for (size_t i = a; i < b; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
  }
  return uint8_t(v);
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// NumberOfText, a digit alone or after a blank (as the stored fields come)
// told at once.
inline uint8_t NumberOf(std::string_view text) {
  if (text.size() == 1 && IsDigit(text[0])) return uint8_t(text[0] - '0');
  if (text.size() == 2 && text[0] == ' ' && IsDigit(text[1])) return uint8_t(text[1] - '0');
  return NumberOfText(text);
}

// Whether the line's own invoice names none: blank or zero once trimmed.
bool NamesNoInvoice(std::string_view invoice) {
  // Blanks and zeros alone are so trimmed too; ten of them (the zero number
  // as stored, "         0") told at once: a byte with 16 set is ' ' or '0'.
  if (invoice.size() == 10) {
    uint64_t a;
    uint16_t b;
    std::memcpy(&a, invoice.data(), 8);
    std::memcpy(&b, invoice.data() + 8, 2);
    if ((a | 0x1010101010101010ULL) == 0x3030303030303030ULL && (b | 0x1010) == 0x3030) return true;
  }
  if (std::all_of(invoice.begin(), invoice.end(), [](char c) { return c == ' ' || c == '0'; })) return true;
  return common::IsBlankOrZero(common::TrimmedView(invoice));
}

// RoundToHundredthsIfOn of a line's amount, an amount of 0.5 up to 2^32 the
// rounding leaves as it is (as stored amounts come) told at once. Such an
// amount is m x 2^-s, s = 168 - e of 8 to 40. When 100 m lies within 49 of
// q x 2^s, q the whole number nearest 100 m / 2^s, the rounding's four
// decimals lie within 19 of 100 q and give it q; it then finds the amount
// within 0.49 of its last place from q / 100, and keeps it. Every other
// amount goes through the rounding.
inline void RoundAmount(TReal48& x) {
  if (!common::AmountSettings.normalizaceDat) return;
  const unsigned e = x.b[0];
  if (e >= 128 && e <= 160) {
    uint64_t bytes = 0;
    std::memcpy(&bytes, x.b.data(), 6);
    const uint64_t m = (bytes >> 8 & 0x7FFFFFFFFFULL) | uint64_t(1) << 39;
    // The binade's lowest mantissa is left to the rounding, as it leaves it.
    if (m != uint64_t(1) << 39) {
      const int s = 168 - int(e);
      const uint64_t y = m * 100;
      const uint64_t q = (y + (uint64_t(1) << (s - 1))) >> s;
      const int64_t d = int64_t(y) - int64_t(q << s);
      if (d >= -49 && d <= 49) return;
    }
  }
  common::RoundToHundredths(x);
}

}  // namespace

void RoundLineAmount(TReal48& x) { RoundAmount(x); }

namespace {

// The pair of a line, built in stored form from the document's shared part.
void WriteLinePair(const ledger::TAccountingDocumentHeader& h, TDocumentLines& d,
                   const ledger::TAccountingDocumentLine& l) {
  ledger::TLinkFilesState& s = d.Files;
  TLinkRecord& r = s.Record;
  r = d.Base;  // OJ2 and SKLAD keep the base's zero texts
  Put(r.SUAU_S, l.SUAUS.view());
  d.Numbers.Put(r, l);
  PutRightAligned(r.TECHNOL, l.SKLPOLOZKA.view(), '0');
  r.QualityClass = NumberOf(l.JAKOST.view());
  r.SalesChannel = NumberOf(l.ODBYTCESTA.view());
  d.Texts.Put(r, h, l);
  r.KUSY = l.KUSY;
  r.MNOZSTVI = l.MNOZSTVI;
  // The amount goes to its side as the double it reads as would, and is
  // rounded once for both sides.
  const TReal48 amount = l.CASTKA.RoundTripped();
  TReal48 rounded = amount;
  RoundAmount(rounded);
  r.MD = d.OnDebit ? rounded : TReal48{};
  r.DAL = d.OnCredit ? rounded : TReal48{};
  if (d.Foreign) {
    r.CM_KURZ = h.KURZMENY3.RoundTripped();
    std::string code = h.KODMENY.str();
    ConvertInvoiceCurrency(code, h.CISLOFA.view(), h.DRUHFAKTURY);
    r.CM_KOD = code;
    ledger::NormalizeLinkCurrencyCode(r.CM_KOD);
    // Each line carries its own amount in the document currency; the lines
    // add up to the header's MENAMD or MENADAL. The side is the unrounded
    // amount's.
    const TReal48 foreign = amount.IsZero() ? TReal48{} : l.HODNMENY.RoundTripped();
    r.CM_MADATI = d.OnDebit ? foreign : TReal48{};
    r.CM_DAL = d.OnCredit ? foreign : TReal48{};
  }
  ledger::AppendStoredLinkRecord(s.File, r);
  // A line's own invoice, when it names one ("0" names none), replaces the
  // document's in the mirror; a zero would leave the number to its six-digit
  // tail.
  if (NamesNoInvoice(l.RCISLOFA.view())) {
    ledger::SwapStoredLinkRecordSides(r);
    ledger::AppendStoredLinkRecord(s.File, r);
    return;
  }
  ledger::SwapLinkRecordSides(r);
  Put(r.FAKTURA, l.RCISLOFA.view());
  ledger::AppendLinkRecord(s.File, r);
}

// A pair on the given accounts with the document's fields and the text of
// its lines.
void WriteDocumentPair(const TLinkRecord& base, std::string_view r, std::string_view s, double md, double dal,
                       std::string_view text) {
  ledger::TLinkFilesState& st = ledger::LinkFiles();
  st.Record = base;
  Put(st.Record.SUAU_R, r);
  Put(st.Record.SUAU_S, s);
  st.Record.MD = md;
  st.Record.DAL = dal;
  Put(st.Record.TEXT, text);
  ledger::AppendLinkRecordPair(st.File, st.Record);
}

void WriteDocumentReverseCharge(const ledger::TAccountingDocumentHeader& h) {
  TLinkRecord base = DocumentBase(h, codelists::IsCashAccount(h.SUAUR.view()));
  Put(base.TYP, TypeOf(ReceivedInvoiceLetter()));
  WriteReverseChargePairs(base, h.DPH_5, h.DPH_23);
}

// Stamps the header processed and writes it back; false when that failed.
bool MarkProcessed(recfile::TRecordFile* file, const ledger::TAccountingDocumentHeader& h, int32_t number) {
  if (!shell::InstallationRecord().InsUlozPriznakZprac || ProcessingRun().ProcessingErrors) return true;
  ledger::TAccountingDocumentHeader stamped = h;
  stamped.CISUZA = 255;
  stamped.DATUZA = common::WorkingDate();
  ledger::NormalizeDocumentHeader(stamped);
  if (recfile::UpdateRecord(file, reinterpret_cast<const uint8_t*>(&h), ledger::Bytes(stamped), number)) return true;
  recfile::ResetEngineStatus();
  return false;
}

// The documents' lines as a walk over the headers in record order wants
// them: the import writes each document's lines one after the other, in
// the order of the headers, so the line asked for is mostly in the slot
// after the last one read, and is taken from there (the line file read a
// run of slots at a time) when that slot holds its key; the line index,
// which allows no equal keys, would find that record. Any other line is
// found through the index.
class TLineReader {
 public:
  explicit TLineReader(recfile::TRecordFile* file) : file_(file), reader_(file) {}

  // Read of a number of eight characters, the line in the slot after the
  // last one read (as the lines mostly come) taken at once when its
  // RADEKCISLO is the number itself, as Read takes it.
  const ledger::TAccountingDocumentLine* ReadEight(const char* number) {
    static_assert(sizeof(ledger::TAccountingDocumentLine::RADEKCISLO) == 9);
    const std::string_view text(number, 8);
    recfile::ResetEngineStatus();
    if (file_->KeyBuilder != ledger::BuildDocumentLineKey || next_ <= 0 || !InFile(next_)) return Read(text);
    const uint8_t* bytes = reader_.View(next_);
    if (bytes != nullptr) {
      const auto* slot = reinterpret_cast<const ledger::TAccountingDocumentLine*>(bytes);
      uint32_t link;
      std::memcpy(&link, bytes, sizeof link);
      if (link == 0 && slot->RADEKCISLO.len == 8 && std::memcmp(slot->RADEKCISLO.s, number, 8) == 0) {
        ++next_;
        return slot;
      }
    }
    if (const auto* slot = Next(text, true, bytes)) return slot;
    return Found(text);
  }

  // The line of the key text (RADEKCISLO); nullptr when there is none. The
  // line stays until the next read.
  const ledger::TAccountingDocumentLine* Read(std::string_view number) {
    recfile::ResetEngineStatus();
    // The line file's own key is the number's eight characters, never empty:
    // it is built only for a slot of another number, and the record asked
    // for only then.
    const bool ownKey = file_->KeyBuilder == ledger::BuildDocumentLineKey && number.size() == 8;
    if (!ownKey) recfile::BuildKeyString(key_, file_->KeyBuilder, Ask(number), 1);
    if ((ownKey || (!key_.empty() && recfile::EngineStatus().ok)) && next_ > 0 && InFile(next_))
      if (const auto* slot = Next(number, ownKey, reader_.View(next_))) return slot;
    return Found(number);
  }

 private:
  // The record asked for: all zero but its RADEKCISLO, as the key is built
  // of it and the index read fills it.
  const uint8_t* Ask(std::string_view number) {
    if (askFilled_) ask_ = ledger::TAccountingDocumentLine{};
    askFilled_ = false;
    ask_.RADEKCISLO = number;
    return ledger::Bytes(ask_);
  }

  // The line of the slot after the last one read (its bytes as the run
  // reader gives them) when it holds the key of the number; nullptr when
  // not.
  const ledger::TAccountingDocumentLine* Next(std::string_view number, bool ownKey, const uint8_t* bytes) {
    const auto* slot = reinterpret_cast<const ledger::TAccountingDocumentLine*>(bytes);
    if (slot != nullptr && !recfile::IsPointerSet(slot)) {
      // The key is made of the line number alone: the same number, the
      // same key (the number as RADEKCISLO holds it).
      const std::string_view a = slot->RADEKCISLO.view(), b = number.substr(0, sizeof slot->RADEKCISLO.s);
      const bool same = a.size() == b.size() && (a.size() == 8 ? std::memcmp(a.data(), b.data(), 8) == 0 : a == b);
      if (!same) {
        if (ownKey) recfile::BuildKeyString(key_, file_->KeyBuilder, Ask(number), 1);
        recfile::BuildKeyString(slotKey_, file_->KeyBuilder, reinterpret_cast<const uint8_t*>(slot), 1);
      }
      if (same || slotKey_ == key_) {
        ++next_;
        return slot;
      }
    }
    recfile::ResetEngineStatus();
    return nullptr;
  }

  // The line found through the index.
  const ledger::TAccountingDocumentLine* Found(std::string_view number) {
    Ask(number);
    int32_t found = 0;
    askFilled_ = true;
    if (!recfile::ReadRecordByMainKeyRef(file_, ledger::Bytes(ask_), found)) return nullptr;
    next_ = found + 1;
    return &ask_;
  }

  // Whether the slot lies inside the file; its size is asked again only
  // past the size last known (the lines are read, not added, meanwhile).
  bool InFile(int32_t slot) { return slot < size_ || slot < (size_ = recfile::FileSizeInRecords(file_)); }

  recfile::TRecordFile* file_;
  recfile::TRecordRunReader reader_;
  int32_t next_ = 1, size_ = 0;
  std::string key_, slotKey_;
  ledger::TAccountingDocumentLine ask_{};
  bool askFilled_ = false;
};

// DocumentPaymentDifference with the shared work area (nullptr when it is
// not allocated) already found.
TExchangeDifference PaymentDifference(ledger::TDocumentWorkArea* area, const ledger::TAccountingDocumentHeader& h,
                                      const ledger::TAccountingDocumentLine& first) {
  // The exchange record takes the payment's side from the shared work
  // area's header while that is allocated, as the editor has it: the
  // document under transfer goes there first.
  if (area != nullptr) area->Header = h;
  // Without both rates (as most documents come) the exchange record stays
  // cleared: no difference.
  if (h.KURZMENY1.IsZero() || h.KURZMENY2.IsZero()) return {};
  ledger::TExchangeDifferenceRecord r;
  ledger::BuildDocumentExchangeRecord(r, h, first);
  TExchangeDifference d;
  if (r.DifferenceKind == 1 || r.DifferenceKind == 2) {
    d.Kind = r.DifferenceKind == 1 ? dkGain : dkLoss;
    d.Side = r.Side == 1 ? psCredit : psDebit;
    d.Amount = double(r.Difference);
  }
  return d;
}

// One document; false when its processed mark could not be written.
// What the transfer keeps from document to document.
struct TDocumentRun {
  explicit TDocumentRun(recfile::TRecordFile* lineFile) : Lines(lineFile) {}
  TLineReader Lines;
  TCashAccounts Cash;
  TLineTexts Texts;
  TLineNumberFields Numbers;
  TDocumentBases Bases;
};

bool TransferDocument(ledger::TDocumentWorkArea& w, TDocumentRun& run, const ledger::TAccountingDocumentHeader& h,
                      int32_t number) {
  if (h.POCETRADKU == 0) {
    DocumentError(h, ", chybí řádky zúčtování dokladu"_kam);
    return MarkProcessed(w.HeaderFile, h, number);
  }
  double lineTotal = 0;
  // What every line's pair shares, made once.
  TDocumentLines shared(h, run.Bases.Of(h, run.Cash.Of(h.SUAUR)), run.Texts, run.Numbers);
  TLineReader& lines = run.Lines;
  const TLinkRecord& documentBase = shared.Base;
  // DocumentLineKey's number part, the same for each line: a number
  // right-aligned in the six characters already is its own.
  const bool aligned = h.CISLOVETY.len == 6 && common::IsRightAlignedNumberOrZeroOf<6>(h.CISLOVETY.s);
  const std::string keyPrefix = aligned ? std::string() : common::RightAlignNumber(h.CISLOVETY.view(), 6);
  const bool six = aligned || keyPrefix.size() == 6;
  // The first line's text as TEXT holds it (the document pair's text).
  char firstText[sizeof(TLinkRecord::TEXT)];
  bool first = true;
  // The key of a line below 100: the number part, then IntToText2's two
  // characters.
  char key[8];
  if (aligned) std::memcpy(key, h.CISLOVETY.s, 6);
  else if (six) std::memcpy(key, keyPrefix.data(), 6);
  for (int i = 1; i <= h.POCETRADKU; ++i) {
    const ledger::TAccountingDocumentLine* found;
    if (i >= 100 || !six) {
      found = lines.Read((aligned ? h.CISLOVETY.str() : keyPrefix) + common::IntToText2(i));
    } else {
      key[6] = i < 10 ? ' ' : char('0' + i / 10);
      key[7] = char('0' + i % 10);
      found = lines.ReadEight(key);
    }
    if (found == nullptr) {
      recfile::ResetEngineStatus();
      DocumentError(h, std::string(", chybí řádek : "_kam) + std::to_string(i));
      continue;
    }
    const ledger::TAccountingDocumentLine& l = *found;
    lineTotal += double(l.CASTKA);
    WriteLinePair(h, shared, l);
    StepSourceProgress();
    if (first) {
      first = false;
      std::memcpy(firstText, shared.Files.Record.TEXT, sizeof firstText);
      // The base of the difference's pairs only for a document that has one.
      const TExchangeDifference difference = PaymentDifference(&w, h, l);
      if (difference.Kind != dkNone && difference.Amount != 0) {
        TLinkRecord base = documentBase;
        PutLinkDimensions(base, h.KRSTRED.view(), h.KRVYKON.view(), h.KRSTROJ.view(), h.KRPOZEMSTA.view(),
                          h.KRZAKAZKA.view());
        Put(base.OJ2, h.KROJ2.view());
        WriteExchangeDifference(difference, base, l.SUAUS.view(), h.KRSUAUZISK.view(), h.KRSUAUZTRA.view());
      }
    }
  }
  // Lines that add up give no difference to round.
  const double total = double(h.KC_MADATI) + double(h.KC_DAL) - lineTotal;
  const double difference = total == 0 ? 0 : Round2(total);
  if (difference != 0) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%12.3f", difference);
    DocumentError(h, std::string(", chyba zaúčtování : "_kam) + buf);
  }
  if (h.CIZIMENA && double(h.KURZMENY3) != 1) {
    const std::string text = first ? LineText(h, nullptr) : std::string(firstText, sizeof firstText);
    WriteDocumentPair(documentBase, h.CISUCETX1.view(), h.CISUCETX2.view(), h.MENAMD, h.MENADAL, text);
  }
  if (h.PRIZNATDPH) WriteDocumentReverseCharge(h);
  return MarkProcessed(w.HeaderFile, h, number);
}

}  // namespace

TExchangeDifference DocumentPaymentDifference(const ledger::TAccountingDocumentHeader& h,
                                              const ledger::TAccountingDocumentLine& first) {
  return PaymentDifference(ledger::IsDocumentWorkAreaAllocated() ? &ledger::DocumentWorkArea() : nullptr, h, first);
}

bool TransferAccountingDocuments() {
  BeginSourceSection(DocumentsTitle());
  ResetListedPairHeading();
  ledger::TDocumentWorkArea& w = ledger::DocumentWorkArea();
  int32_t count = 0;
  TDocumentRun run(w.LineFile);
  // The headers read a run of slots at a time and each taken where the run
  // holds it: the transfer writes no header but the one it is given, and
  // reads none meanwhile. A file open as the header file has records of the
  // header's length; any other is read into a header of its own.
  if (w.HeaderFile == nullptr || w.HeaderFile->RecordLength != sizeof(ledger::TAccountingDocumentHeader)) {
    ledger::TAccountingDocumentHeader h{};
    const bool ok = WalkSourceHeaders(
        w.HeaderFile, ledger::Bytes(h), nullptr, [&](int32_t n) { return TransferDocument(w, run, h, n); }, count,
        true);
    EndSourceSection(count);
    return ok;
  }
  std::optional<recfile::TRecordRunReader> runs;
  const bool ok = WalkHeaders(
      w.HeaderFile,
      [&] {
        runs.emplace(w.HeaderFile);
        return [&](int32_t n) { return runs->View(n); };
      },
      nullptr,
      [&](const uint8_t* record, int32_t n) { return TransferDocument(w, run, ledger::AsDocumentHeader(record), n); },
      count);
  EndSourceSection(count);
  return ok;
}

}  // namespace orb::closing
