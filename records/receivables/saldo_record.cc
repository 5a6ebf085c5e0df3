#include "records/receivables/saldo_record.h"

#include <array>
#include <cstring>

#include "base/kamenicky.h"
#include "recfile/record_file.h"
#include "common/amounts.h"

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

}  // namespace orb::receivables
