// The key of a linking file's one index. It is not fixed: the current month
// type says which posting or report the file is about to serve (accounts for
// the general ledger, an analytic level of the result statements, saldokonto,
// journal, account-card, sales-analysis and stock orders), and the key of a
// record that does not take part in that order comes out empty, which keeps
// the record out of the index.
#pragma once
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "records/ledger/link_record.h"

namespace orb::ledger {

inline constexpr size_t kLinkKeyLength = 55;

// The key of a record under a month type, at most 55 characters.
std::string LinkSortKey(const TLinkRecord& r, uint8_t monthType);

// The account tests of one month type's keys (whether the account takes
// part in that order), remembered by account over a pass that builds the
// keys of many records: the account sets do not change meanwhile, and a
// test reads its set's text each time. Accounts of six digits are
// remembered (one byte for each such account), any other is tested.
class TLinkKeyAccounts {
 public:
  template <typename TTest>
  bool Test(std::string_view account, TTest&& test) {
    const int32_t n = Number(account);
    if (n < 0) return test(account);
    if (known_.empty()) known_.assign(1000000, 0);
    uint8_t& k = known_[size_t(n)];  // 0 not yet tested, 1 no, 2 yes
    if (k == 0) k = test(account) ? 2 : 1;
    return k == 2;
  }

 private:
  static int32_t Number(std::string_view account) {
    if (account.size() != 6) return -1;
    int32_t n = 0;
    for (const char c : account) {
      if (c < '0' || c > '9') return -1;
      n = n * 10 + (c - '0');
    }
    return n;
  }
  std::vector<uint8_t> known_;
};
// LinkSortKey with the account tests taken from `accounts`, which serves one
// month type only.
std::string LinkSortKey(const TLinkRecord& r, uint8_t monthType, TLinkKeyAccounts& accounts);
// The same key into `out`, whose buffer a pass over many records reuses
// (the account tests from `accounts` where given).
void LinkSortKeyInto(std::string& out, const TLinkRecord& r, uint8_t monthType, TLinkKeyAccounts* accounts = nullptr);
// The same key written to `out`, which has room for kLinkKeyLength bytes;
// its length (0 for an empty key).
size_t LinkSortKeyTo(char* out, const TLinkRecord& r, uint8_t monthType, TLinkKeyAccounts* accounts = nullptr);
// The key as the general builder joins it piece by piece, for the types
// whose keys are otherwise written at their fixed places (1, 21, 22, 24)
// too: the same key, which checks those layouts.
std::string LinkSortKeyByPieces(const TLinkRecord& r, uint8_t monthType);
// Whether the key of every record under the month type is its account's
// (the same for all records of one account, empty for none): level 1.
inline bool LinkKeyIsTheAccounts(uint8_t monthType) { return monthType == 1; }
// That key: the account's six bytes and the type byte, every account taking
// part; as the bytes of a word, the first of them the word's lowest.
inline constexpr size_t kAccountKeyLength = 7;
inline uint64_t AccountKeyWord(const TLinkRecord& r, uint8_t monthType) {
  static_assert(sizeof r.SUAU_R + 1 == kAccountKeyLength && std::endian::native == std::endian::little);
  uint64_t word = 0;
  std::memcpy(&word, r.SUAU_R, sizeof r.SUAU_R);
  return word | uint64_t(monthType) << (8 * sizeof r.SUAU_R);
}
// Which account test decides under the month type whether an account takes
// part (LinkKeyTakesAccount): types of one answer give any account the
// same answer; 0 for the types whose every account takes part.
int LinkKeyAccountTest(uint8_t monthType);
// False when no record of the account has a key under the month type: the
// account test of the levels 2 to 17 (true for the other types, whose
// records are tested whole).
bool LinkKeyTakesAccount(std::string_view account, uint8_t monthType, TLinkKeyAccounts* accounts = nullptr);
// The record file's key procedure: LinkSortKey under the current month type.
void BuildLinkSortKey(std::string& result, const uint8_t* record, int keyNumber);

}  // namespace orb::ledger
