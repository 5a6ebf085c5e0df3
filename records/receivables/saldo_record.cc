#include "records/receivables/saldo_record.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/kamenicky.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "recfile/key_encoders.h"
#include "recfile/record_file.h"
#include "records/codelists/account_kinds.h"
#include "records/codelists/normalisers.h"

namespace orb::receivables {
namespace {

struct TSourceKind {
  char letter;
  std::string_view name;
  uint8_t weight;
};

// In the order of the type pick list (item 1 first).
constexpr std::array<TSourceKind, 14> kSourceKinds{{
    {'M', "mzdy"_kam, 11},
    {'S', "zásoby"_kam, 12},
    {'E', "majetek"_kam, 13},
    {'Z', "zvířata"_kam, 14},
    {'D', "přijaté FA"_kam, 15},
    {'O', "vystavené FA"_kam, 16},
    {'B', "banka"_kam, 17},
    {'P', "pokladna"_kam, 18},
    {'U', "účetní doklady"_kam, 19},
    {'X', "počáteční stav"_kam, 20},
    {'G', "generováno programem"_kam, 10},
    {'K', "kurzové rozdíly v průběhu roku"_kam, 0},
    {'R', "kurzové rozdíly - rozvahový den"_kam, 99},
    {'Q', "jiný zdroj"_kam, 8},
}};

const TSourceKind* FindKind(char letter) {
  for (const TSourceKind& k : kSourceKinds)
    if (k.letter == letter) return &k;
  return nullptr;
}

}  // namespace

std::string SaldoSourceKindName(char letter) {
  const TSourceKind* k = FindKind(letter);
  return k ? std::string(k->name) : std::string();
}

bool IsSaldoSourceKind(char letter) { return FindKind(letter) != nullptr; }

char SaldoSourceKindOfMenuItem(int item) {
  return item >= 1 && item <= int(kSourceKinds.size()) ? kSourceKinds[size_t(item - 1)].letter : ' ';
}

uint8_t SaldoTypeSortWeight(char letter) {
  const TSourceKind* k = FindKind(letter);
  return k ? k->weight : 1;
}

void ClearSaldoRecord(TSaldoRecord& r) { std::memset(SaldoBytes(r), 0, sizeof r); }

void RepairSaldoPeriod(TSaldoRecord& r) {
  if (r.OBDOBI.len == 5) return;
  r.OBDOBI.Assign("  -  ");
  r.TYP = ' ';
}

bool IsDebitZero(const TSaldoRecord& r) { return common::IsZeroAmount(r.MD); }

void AddRoundedAmount(TReal48& sum, double add) {
  double x = double(sum) + add;
  common::RoundToHundredthsIfOn(x);
  sum = x;
}

void DescribeSaldoKeys(recfile::TKeyDescriptors& keys) {
  constexpr uint8_t lengths[kSaldoKeyCount + 1] = {0, 27, 30, 10, 34, 18, 25, 29, 30};
  for (int i = 1; i <= kSaldoKeyCount; ++i) {
    keys[size_t(i)].length = lengths[i];
    keys[size_t(i)].duplicates = 1;
    keys[size_t(i)].complete = i == 2 ? 1 : 0;
  }
}

namespace {

// A string field with its length byte at the full width, blank-padded.
template <size_t N>
void SetFull(TStr<N>& field, std::string_view text) {
  std::string t(text.substr(0, std::min(text.size(), N)));
  t.resize(N, ' ');
  field.Assign(t);
}

// The whole width of a field, as keys take it.
template <size_t N>
std::string_view Full(const TStr<N>& field) {
  return {field.s, N};
}

// A numeric text right-aligned in its width; "0" when blank or zero.
std::string AlignedNumber(std::string_view text, int width) {
  return common::RightAlignNumber(common::IsBlankOrZero(common::TrimText(text)) ? std::string_view("0") : text, width);
}

void ZeroForeignData(TSaldoRecord& r) {
  std::memset(reinterpret_cast<uint8_t*>(&r) + offsetof(TSaldoRecord, CM_MADATI), 0,
              offsetof(TSaldoRecord, EntryCount) - offsetof(TSaldoRecord, CM_MADATI));
}

}  // namespace

void NormalizeSaldoRecord(TSaldoRecord& r) {
  const std::string currency = common::TrimText(r.CM_KOD.view());
  if (currency.empty() || currency == kHomeCurrency) {
    r.CM_KOD.Assign(kHomeCurrency);
    ZeroForeignData(r);
  }
  common::RoundToHundredths(r.CM_MADATI);
  common::RoundToHundredths(r.CM_DAL);
  if (!IsSaldoSourceKind(r.TYP)) r.TYP = 'Q';

  // The two invoice numbers agree: the long one is the source unless it is
  // empty (an older record keeps only the short one).
  const std::string invoice = common::TrimText(r.FAKT.view());
  if (invoice.empty()) {
    const std::string shortForm = AlignedNumber(r.InvoiceShort.view(), 6);
    r.FAKT.Assign(AlignedNumber(shortForm, 10));
    r.InvoiceShort.Assign(shortForm);
  } else {
    const std::string full = AlignedNumber(invoice, 10);
    r.FAKT.Assign(full);
    r.InvoiceShort.Assign(AlignedNumber(std::string_view(full).substr(4), 6));
  }

  r.VARSYMBOL.Assign(AlignedNumber(r.VARSYMBOL.view(), 10));
  r.DOKLAD.Assign(AlignedNumber(r.DOKLAD.view(), 6));
  SetFull(r.TEXT, common::TrimText(r.TEXT.view()));
  r.ICO.Assign(codelists::NormalizeCompanyId(r.ICO.view()));
  SetFull(r.SuAu, codelists::NormalizeAccount(r.SuAu.view()));
  common::RoundToHundredths(r.MD);
  common::RoundToHundredths(r.DAL);
  if (int32_t(r.DATUM_EVID) == 0) r.DATUM_EVID = int32_t(r.DATUM);
  SetFull(r.OBDOBI, r.OBDOBI.view());
  SetFull(r.CM_KOD, r.CM_KOD.view());
}

bool ConvertOldSaldoRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (recfile::IsPointerSet(oldImage)) return false;
  std::memset(newImage, 0, kSaldoRecordLength);
  std::memcpy(newImage, oldImage, std::min<size_t>(length, kSaldoRecordLength));
  TSaldoRecord& r = *reinterpret_cast<TSaldoRecord*>(newImage);
  if (length < kSaldoLengthWithInvoice) std::memset(newImage + offsetof(TSaldoRecord, FAKT), 0, sizeof r.FAKT);
  NormalizeSaldoRecord(r);
  length = kSaldoRecordLength;
  return true;
}

namespace {

// A key of a saldo entry put together in place: the longest (index 4: IČ,
// account, invoice, document and date) takes 34 characters.
class TSaldoKeyText {
 public:
  TSaldoKeyText& Add(std::string_view text) {
    std::memcpy(b_ + n_, text.data(), text.size());
    n_ += text.size();
    return *this;
  }
  TSaldoKeyText& Add(char c) {
    b_[n_++] = c;
    return *this;
  }
  // A number as its four key bytes (recfile::LongKey).
  TSaldoKeyText& AddLong(int32_t value) {
    const uint32_t u = uint32_t(value) ^ 0x80000000u;
    return Add(char(u >> 24)).Add(char(u >> 16)).Add(char(u >> 8)).Add(char(u));
  }
  // A period as its two key bytes (common::PeriodCodeText).
  TSaldoKeyText& AddPeriod(std::string_view period) {
    const auto n = uint16_t(common::PeriodNumber(period));
    return Add(char(n >> 8)).Add(char(n & 0xFF));
  }
  void CopyTo(std::string& k) const { k.assign(b_, std::min(n_, size_t(recfile::kMaxKeyText))); }

 private:
  char b_[48];
  size_t n_ = 0;
};

// The key of index `keyNumber` built into `k`. A walk builds every index's
// key of each record it reads, so this makes no text of its own.
void MakeSaldoKey(std::string& k, const TSaldoRecord& r, int keyNumber) {
  const std::string_view suau = Full(r.SuAu), invoice = Full(r.FAKT), document = Full(r.DOKLAD);
  TSaldoKeyText t;
  switch (keyNumber) {
    case 1:
      t.Add(suau).Add(invoice).Add(document).AddLong(int32_t(r.DATUM)).Add(char(SaldoTypeSortWeight(r.TYP)));
      break;
    case 2: t.Add(invoice).Add(suau).AddLong(int32_t(r.DATUM_EVID)).AddLong(int32_t(r.DATUM)).Add(document); break;
    case 3:
      if (codelists::IsReceivableAdjustmentAccount(r.SuAu.view())) t.Add(invoice);
      break;
    case 4: t.Add(Full(r.ICO)).Add(suau).Add(invoice).Add(document).AddLong(int32_t(r.DATUM)); break;
    case 5:
      if (r.TYP == 'R') t.AddPeriod(Full(r.OBDOBI)).Add(invoice).Add(suau);
      break;
    case 6: t.Add(suau).Add(invoice).Add(document).Add(r.TYP).AddPeriod(Full(r.OBDOBI)); break;
    case 7: t.Add(Full(r.CM_KOD)).Add(suau).Add(invoice).Add(document).AddLong(int32_t(r.DATUM)); break;
    default: break;  // key 8 is kept by hand
  }
  t.CopyTo(k);
}

}  // namespace

std::string SaldoKey(const TSaldoRecord& r, int keyNumber) {
  std::string k;
  MakeSaldoKey(k, r, keyNumber);
  return k;
}

void BuildSaldoKey(std::string& result, const uint8_t* record, int keyNumber) {
  MakeSaldoKey(result, AsSaldoRecord(record), keyNumber);
}

}  // namespace orb::receivables
