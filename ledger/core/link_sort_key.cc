#include "ledger/core/link_sort_key.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "records/codelists/account_kinds.h"
#include "codelists/core/normalisers.h"
#include "recfile/key_encoders.h"
#include "common/number_text.h"

namespace orb::ledger {

namespace {

// A piece of a few bytes made in place, without a string of its own.
struct TShortPiece {
  char bytes[4];
  uint8_t length;
  operator std::string_view() const { return {bytes, length}; }
};

// A key under construction in a buffer of the key length: every piece
// joined is cut to the key length at once, so a long order loses its last
// pieces, never its first.
class TKey {
 public:
  explicit TKey(char* text) : text_(text) {}
  TKey& operator+=(std::string_view piece) {
    const size_t n = std::min(piece.size(), kLinkKeyLength - size_);
    std::memcpy(text_ + size_, piece.data(), n);
    size_ += n;
    return *this;
  }
  // A field of the record whole: a copy of a known length where it fits.
  template <size_t N>
  TKey& operator+=(const char (&field)[N]) {
    if (size_ + N > kLinkKeyLength) return *this += std::string_view(field, N);
    std::memcpy(text_ + size_, field, N);
    size_ += N;
    return *this;
  }
  // A short piece: its four bytes copied where they fit (only its length
  // counts, the bytes after it are written over or left out of the key).
  TKey& operator+=(const TShortPiece& piece) {
    if (size_ + sizeof piece.bytes > kLinkKeyLength) return *this += std::string_view(piece);
    std::memcpy(text_ + size_, piece.bytes, sizeof piece.bytes);
    size_ += piece.length;
    return *this;
  }
  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }

 private:
  char* text_;
  size_t size_ = 0;
};

bool NonEmpty(std::string_view text) { return !common::IsBlankOrZero(text); }

// Trimmed and padded on the left with "0" to the width.
std::string ZeroLeft(std::string_view text, size_t width) {
  std::string t = common::TrimText(text);
  if (t.size() < width) t.insert(0, width - t.size(), '0');
  return t;
}

// The revenue, cost and natural accounts have analytic levels.
bool ResultTest(std::string_view account) {
  return codelists::IsProfitLossAccount(account) || codelists::IsNaturalAccount(account);
}

// The source letter in capitals. No byte below 'a' is a small letter in any
// locale (the capitals, digits and signs among them), so toupper is asked
// only for the others.
char Upper(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 'a' ? c : char(std::toupper(u));
}
TShortPiece T(const TLinkRecord& r) { return {{Upper(r.TYP[0])}, 1}; }
// Within equal keys the credit-side records (MD zero) come first.
TShortPiece S(const TLinkRecord& r) { return {{r.MD.IsZero() ? '\0' : '\1'}, 1}; }

// The date as recfile::LongKey gives it.
TShortPiece Datum(const TLinkRecord& r) {
  const uint32_t u = uint32_t(int32_t(r.DATUM)) ^ 0x80000000u;
  return {{char(u >> 24), char(u >> 16), char(u >> 8), char(u)}, 4};
}
std::string Item(const TLinkRecord& r) { return codelists::TruncateStockItemNumber(FieldView(r.TECHNOL)); }

// The account test of a pass, remembered when it gives the place.
bool Is(std::string_view account, bool (*test)(std::string_view), TLinkKeyAccounts* accounts) {
  return accounts ? accounts->Test(account, test) : test(account);
}

// The account test of the levels: the result levels take the revenue, cost
// and natural accounts, the full key the overhead and work-in-progress ones.
bool LevelTakesAccount(std::string_view account, uint8_t type, TLinkKeyAccounts* accounts) {
  switch (LinkKeyAccountTest(type)) {
    case 1: return Is(account, ResultTest, accounts);
    case 2: return Is(account, codelists::IsOverheadAndWipAccount, accounts);
    default: return true;
  }
}

// The key of a month type, before the type byte, into k; false when the
// record has no place in that order.
bool Pieces(const TLinkRecord& r, uint8_t type, TKey& k, TLinkKeyAccounts* accounts) {
  auto is = [accounts](std::string_view account, bool (*test)(std::string_view)) {
    return Is(account, test, accounts);
  };
  const std::string_view a = FieldView(r.SUAU_R);
  const std::string_view stred = FieldView(r.STREDISKO), vykon = FieldView(r.VYKON), zakazka = FieldView(r.ZAKAZKA),
                         stroj = FieldView(r.STROJ), pozemek = FieldView(r.POZEMEK), oj2 = FieldView(r.OJ2),
                         doklad = FieldView(r.DOKLAD), faktura = FieldView(r.FAKTURA), suauS = FieldView(r.SUAU_S);
  if (!LevelTakesAccount(a, type, accounts)) return false;
  switch (type) {
    case 1: k += a; break;  // the account alone (LinkKeyIsTheAccounts)
    case 2:
      k += stred;
      k += a;
      break;
    case 3:
      k += stred;
      k += vykon;
      k += a;
      break;
    case 4:
      k += vykon;
      k += a;
      break;
    case 5:
      if (!NonEmpty(zakazka)) return false;
      k += zakazka;
      k += a;
      break;
    case 6:
      if (!NonEmpty(stroj)) return false;
      k += stroj;
      k += a;
      break;
    case 7:
      if (!NonEmpty(pozemek)) return false;
      k += pozemek;
      k += a;
      break;
    case 8:
      if (!NonEmpty(stroj)) return false;
      k += stred;
      k += stroj;
      k += a;
      break;
    case 9:
      if (!NonEmpty(stroj)) return false;
      k += stred;
      k += vykon;
      k += stroj;
      k += a;
      break;
    case 10:
      if (!NonEmpty(zakazka)) return false;
      k += stred;
      k += zakazka;
      k += a;
      break;
    case 11:
      if (!NonEmpty(zakazka)) return false;
      k += stred;
      k += vykon;
      k += zakazka;
      k += a;
      break;
    case 12:
      if (!NonEmpty(pozemek)) return false;
      k += stred;
      k += pozemek;
      k += a;
      break;
    case 13:
      if (!NonEmpty(pozemek)) return false;
      k += stred;
      k += pozemek;
      k += vykon;
      k += a;
      break;
    case 14:
      if (!NonEmpty(stred.substr(0, 2))) return false;
      k += stred.substr(0, 2);
      k += a;
      break;
    case 15:
      if (!NonEmpty(oj2)) return false;
      k += oj2;
      k += a;
      break;
    case 16:
      if (!NonEmpty(stred.substr(2, 1))) return false;
      k += stred.substr(2, 1);
      k += a;
      break;
    case 17:
      k += stred;
      k += vykon;
      k += zakazka;
      k += stroj;
      k += pozemek;
      k += oj2;
      k += a;
      break;
    case 20:
      if (!is(a, codelists::IsSaldokontoAccount)) return false;
      k += ZeroLeft(a, 6);
      k += ZeroLeft(faktura, 10);
      k += ZeroLeft(doklad, 6);
      k += T(r);
      k += S(r);
      k += recfile::LongKey(int32_t(r.RecordNo));
      break;
    case 21:
      k += Datum(r);
      k += r.DOKLAD;
      k += r.FAKTURA;
      k += r.SUAU_R;
      k += r.SUAU_S;
      k += T(r);
      k += S(r);
      break;
    case 22:
      k += r.SUAU_R;
      k += r.DOKLAD;
      k += r.FAKTURA;
      k += Datum(r);
      k += r.SUAU_S;
      k += r.STREDISKO;
      k += r.VYKON;
      k += r.STROJ;
      k += r.POZEMEK;
      k += r.ZAKAZKA;
      k += T(r);
      k += S(r);
      break;
    case 23: {
      if (!is(a, codelists::IsSalesAnalysisAccount) && a != "999998") return false;
      if (doklad == "  9205") return false;
      const std::string item = Item(r);
      if (!NonEmpty(item)) return false;
      k += item;
      k += recfile::WordKey(uint16_t(r.OBDOBI));
      k += doklad;
      k += faktura;
      k += a;
      k += S(r);
      break;
    }
    case 24:
      k += a;
      k += recfile::WordKey(uint16_t(uint16_t(r.OBDOBI) / 100 + 1900));
      k += doklad;
      k += faktura;
      k += Datum(r);
      k += suauS;
      k += stred;
      k += vykon;
      k += stroj;
      k += pozemek;
      k += zakazka;
      k += T(r);
      k += S(r);
      break;
    case 30:
      k += FieldView(r.SKLAD);
      k += GetLinkRecordSourceCode(r);
      k += doklad;
      k += faktura;
      k += Datum(r);
      k += Item(r);
      break;
    case 31:
      k += GetLinkRecordSourceCode(r);
      k += doklad;
      k += faktura;
      k += Datum(r);
      k += Item(r);
      break;
    case 32:
      k += a;
      k += suauS;
      break;
    case 33:
      k += a;
      k += FieldView(r.TECHNOL);
      break;
    case 34:
      k += FieldView(r.TECHNOL);
      k += a;
      break;
    default: return false;
  }
  return true;
}

// The key of Pieces with the type byte into `out`; its length, 0 when the
// record has no place in the order.
size_t PiecesKeyTo(char* out, const TLinkRecord& r, uint8_t monthType, TLinkKeyAccounts* accounts) {
  TKey k(out);
  if (!Pieces(r, monthType, k, accounts) || k.empty()) return 0;
  k += std::string_view(reinterpret_cast<const char*>(&monthType), 1);  // recfile::ByteKey
  return k.size();
}

// The keys of the journal's order (21) and the account cards' (22, and 24
// over several years) are fields of fixed widths that every record takes
// part with, so each key has the same length and each piece the same
// place: written there at once, as Pieces joins them and cuts them to the
// key length. A piece is put at `p`, which moves past it (a pointer kept
// by the caller, that the bytes written cannot change).
template <size_t N>
[[gnu::always_inline]] inline void Put(char*& p, const char (&field)[N]) {
  std::memcpy(p, field, N);
  p += N;
}
[[gnu::always_inline]] inline void Put(char*& p, const TShortPiece& piece) {
  std::memcpy(p, piece.bytes, piece.length);
  p += piece.length;
}

size_t JournalKeyTo(char* out, const TLinkRecord& r) {
  char* p = out;
  Put(p, Datum(r));
  Put(p, r.DOKLAD);
  Put(p, r.FAKTURA);
  Put(p, r.SUAU_R);
  Put(p, r.SUAU_S);
  Put(p, T(r));
  Put(p, S(r));
  static_assert(4 + 6 + 10 + 6 + 6 + 1 + 1 + 1 < kLinkKeyLength);
  *p++ = char(21);
  return size_t(p - out);
}

// The fields of the cards' orders after the account (and the year): the
// document, the invoice, the date, the counter-account and the dimensions
// up to the plot, 44 bytes.
[[gnu::always_inline]] inline void PutCardFields(char*& p, const TLinkRecord& r) {
  Put(p, r.DOKLAD);
  Put(p, r.FAKTURA);
  Put(p, Datum(r));
  Put(p, r.SUAU_S);
  Put(p, r.STREDISKO);
  Put(p, r.VYKON);
  Put(p, r.STROJ);
  Put(p, r.POZEMEK);
}
constexpr size_t kCardFieldsLength = 6 + 10 + 4 + 6 + 5 + 4 + 4 + 5;

// The account, those fields, the order and the source letter: the
// credit-side byte and the type byte fall beyond the key length.
size_t CardKeyTo(char* out, const TLinkRecord& r) {
  char* p = out;
  Put(p, r.SUAU_R);
  PutCardFields(p, r);
  Put(p, r.ZAKAZKA);
  static_assert(6 + kCardFieldsLength + 4 + 1 == kLinkKeyLength);
  Put(p, T(r));
  return size_t(p - out);
}

// The account, the year and those fields: the key length cuts the order
// after its third byte.
size_t YearsCardKeyTo(char* out, const TLinkRecord& r) {
  char* p = out;
  Put(p, r.SUAU_R);
  const uint16_t year = uint16_t(uint16_t(r.OBDOBI) / 100 + 1900);
  *p++ = char(year >> 8);  // recfile::WordKey
  *p++ = char(year);
  PutCardFields(p, r);
  static_assert(6 + 2 + kCardFieldsLength + 3 == kLinkKeyLength);
  std::memcpy(p, r.ZAKAZKA, 3);
  return size_t(p + 3 - out);
}

// The key into `out` (room for kLinkKeyLength bytes); its length, 0 when
// the record has no place in the order.
size_t KeyTo(char* out, const TLinkRecord& r, uint8_t monthType, TLinkKeyAccounts* accounts) {
  switch (monthType) {
    case 1: {
      // As Pieces and the type byte put it (LinkKeyIsTheAccounts).
      static_assert(kAccountKeyLength <= kLinkKeyLength);
      const uint64_t word = AccountKeyWord(r, monthType);
      std::memcpy(out, &word, kAccountKeyLength);
      return kAccountKeyLength;
    }
    case 21: return JournalKeyTo(out, r);
    case 22: return CardKeyTo(out, r);
    case 24: return YearsCardKeyTo(out, r);
    default: return PiecesKeyTo(out, r, monthType, accounts);
  }
}

// The key into `out`, whose buffer serves key after key; empty when the
// record has no place in the order.
void KeyInto(std::string& out, const TLinkRecord& r, uint8_t monthType, TLinkKeyAccounts* accounts) {
  char text[kLinkKeyLength];
  out.assign(text, KeyTo(text, r, monthType, accounts));
}

}  // namespace

std::string LinkSortKey(const TLinkRecord& r, uint8_t monthType) {
  std::string key;
  KeyInto(key, r, monthType, nullptr);
  return key;
}

std::string LinkSortKey(const TLinkRecord& r, uint8_t monthType, TLinkKeyAccounts& accounts) {
  std::string key;
  KeyInto(key, r, monthType, &accounts);
  return key;
}

void LinkSortKeyInto(std::string& out, const TLinkRecord& r, uint8_t monthType, TLinkKeyAccounts* accounts) {
  KeyInto(out, r, monthType, accounts);
}

size_t LinkSortKeyTo(char* out, const TLinkRecord& r, uint8_t monthType, TLinkKeyAccounts* accounts) {
  return KeyTo(out, r, monthType, accounts);
}

std::string LinkSortKeyByPieces(const TLinkRecord& r, uint8_t monthType) {
  char text[kLinkKeyLength];
  return std::string(text, PiecesKeyTo(text, r, monthType, nullptr));
}

int LinkKeyAccountTest(uint8_t monthType) {
  if (monthType >= 2 && monthType <= 16) return 1;
  return monthType == 17 ? 2 : 0;
}

bool LinkKeyTakesAccount(std::string_view account, uint8_t monthType, TLinkKeyAccounts* accounts) {
  return LevelTakesAccount(account, monthType, accounts);
}

void BuildLinkSortKey(std::string& result, const uint8_t* record, int /*keyNumber*/) {
  KeyInto(result, AsLinkRecord(record), CurrentMonthType(), nullptr);
}

}  // namespace orb::ledger
