#include "recfile/containers/key_runs.h"

#include "recfile/containers/copy_bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace orb::recfile {
namespace {

using TPairs = std::vector<std::pair<std::string, int32_t>>;

// The pairs through the runs, added by Add or written in place (then with
// a record without key, which adds nothing, before each pair).
TPairs Through(const TPairs& in, size_t batch, bool written = false) {
  TPairs out;
  TKeyRuns runs(
      [&](const std::string& k, int32_t r) {
        out.emplace_back(k, r);
        return true;
      },
      batch);
  for (const auto& [k, r] : in) {
    if (!written) {
      EXPECT_TRUE(runs.Add(k, r));
      continue;
    }
    EXPECT_TRUE(runs.AddWritten(20, -1, [](char* to) {
      std::memset(to, 'X', 20);
      return TKeyRuns::kNoKey;
    }));
    EXPECT_TRUE(runs.AddWritten(k.size() + 3, r, [&k](char* to) {
      std::memcpy(to, k.data(), k.size());
      std::memset(to + k.size(), 'Y', 3);
      return k.size();
    }));
  }
  EXPECT_TRUE(runs.Finish());
  return out;
}

// Keys of every length (the empty one, bytes above 0x7F that a signed
// compare would put first, one key on many records), in one batch, in
// runs of one pair, and in runs that do not divide the count: always the
// order of one sort of all pairs.
TEST(KeyRuns, HandsEveryPairOnInTheOrderOfOneSort) {
  std::mt19937 rng(7);
  TPairs in;
  for (int32_t i = 1; i <= 2000; ++i) {
    std::string key(size_t(rng() % 12), '\0');
    for (char& c : key) c = char(rng() % 4 == 0 ? 0xC8 + rng() % 3 : 'A' + rng() % 3);
    in.emplace_back(i % 7 == 0 ? std::string("SAME") : key, int32_t(rng() % 100000));
  }
  TPairs sorted = in;
  std::sort(sorted.begin(), sorted.end());
  for (size_t batch : {size_t(100000), size_t(7), size_t(333), size_t(1999)})
    for (bool written : {false, true}) EXPECT_EQ(Through(in, batch, written), sorted) << "batch " << batch;
  EXPECT_TRUE(Through({}, 10).empty());
}

// Keys of at most 8 bytes on records in ascending order (as a table filled
// in one pass gives them), a key and its continuation by a zero byte, bytes
// above 0x7F, many records of one key: the order of one sort too; and with
// one record out of order among them.
TEST(KeyRuns, ShortKeysOfAscendingRecordsComeInTheOrderOfOneSort) {
  std::mt19937 rng(11);
  TPairs ascending;
  for (int32_t i = 1; i <= 3000; ++i) {
    std::string key(size_t(rng() % 9), '\0');
    for (char& c : key) c = char(rng() % 5 == 0 ? 0 : rng() % 4 == 0 ? 0xC8 + rng() % 3 : 'A' + rng() % 2);
    ascending.emplace_back(i % 5 == 0 ? std::string("SAME\0") : i % 5 == 1 ? std::string("SAME") : key, i * 3);
  }
  TPairs unordered = ascending;
  std::swap(unordered[1500].second, unordered[1501].second);
  for (const TPairs& in : {ascending, unordered}) {
    TPairs sorted = in;
    std::sort(sorted.begin(), sorted.end());
    for (size_t batch : {size_t(100000), size_t(1), size_t(256), size_t(1001)})
      EXPECT_EQ(Through(in, batch), sorted) << "batch " << batch;
  }
}

// Pairs that come in their order (long keys whose first 8 bytes agree, a
// key before its continuation, one key on ascending records, bytes above
// 0x7F), and the same with one pair out of place, where a key's tail, an
// equal key's record or the last pair breaks the order: the order of one
// sort, in every batch size.
TEST(KeyRuns, PairsInTheirOrderAndOnePairOutOfIt) {
  TPairs ordered;
  for (int32_t i = 0; i < 600; ++i) {
    std::string key = "ACCOUNT-" + std::string(1, char('A' + i / 100)) + std::to_string(1000 + i % 100);
    if (i % 50 == 0) key = "ACCOUNT-\xC8" + std::to_string(i);
    ordered.emplace_back(key, 10 + i % 3);
  }
  std::sort(ordered.begin(), ordered.end());
  ordered.insert(ordered.begin(), {{"", 1}, {"A", 1}, {std::string("A\0", 2), 1}, {"AB", 2}, {"AB", 5}});
  TPairs tail = ordered, record = ordered, last = ordered;
  std::swap(tail[300].first, tail[301].first);
  record[3].second = 9;  // "AB" on 9, then on 2 and 5
  last.back().first = "ACCOUNT";
  for (const TPairs& in : {ordered, tail, record, last}) {
    TPairs sorted = in;
    std::sort(sorted.begin(), sorted.end());
    for (size_t batch : {size_t(1), size_t(2), size_t(7), size_t(301), size_t(100000)})
      EXPECT_EQ(Through(in, batch), sorted) << "batch " << batch;
  }
  EXPECT_EQ(Through(ordered, 64), ordered);
}

// Keys that all begin with the same bytes, more than 8 of them (as keys
// led by a code and an account do): the empty rest, a rest and its
// continuation by a zero byte, rests up to 8 bytes and longer ones, bytes
// above 0x7F, records ascending and not, a prefix of 300 bytes: the order
// of one sort.
TEST(KeyRuns, KeysOfACommonBeginningComeInTheOrderOfOneSort) {
  std::mt19937 rng(23);
  for (const std::string& prefix : {std::string("221000-0012"), std::string(300, 'P')}) {
    for (size_t longest : {size_t(8), size_t(14), size_t(16), size_t(21)}) {
      TPairs ascending;
      for (int32_t i = 1; i <= 1500; ++i) {
        std::string rest(size_t(rng() % (longest + 1)), '\0');
        for (char& c : rest) c = char(rng() % 5 == 0 ? 0 : rng() % 4 == 0 ? 0xC8 + rng() % 3 : 'A' + rng() % 2);
        ascending.emplace_back(prefix + (i % 9 == 0 ? std::string() : i % 9 == 1 ? std::string(1, '\0') : rest), i);
      }
      TPairs unordered = ascending;
      std::shuffle(unordered.begin(), unordered.end(), rng);
      for (const TPairs& in : {ascending, unordered}) {
        TPairs sorted = in;
        std::sort(sorted.begin(), sorted.end());
        for (size_t batch : {size_t(100000), size_t(37), size_t(700)})
          EXPECT_EQ(Through(in, batch), sorted) << prefix.size() << " " << longest << " batch " << batch;
      }
    }
  }
}

// Batches of many shapes, each through one batch in memory, through runs
// of a few pairs and of one pair, against a stable sort of the pairs on
// (key bytes unsigned, record): every pair comes with its payload in that
// order.
TEST(KeyRuns, BatchesOfEveryShapeComeInTheOrderOfAStableSort) {
  struct TPair {
    std::string key;
    int32_t record;
    std::string payload;
    bool operator==(const TPair&) const = default;
  };
  std::mt19937 rng(31);
  auto bytes = [&](size_t n, const std::string& alphabet) {
    std::string s(n, '\0');
    for (char& c : s) c = alphabet[rng() % alphabet.size()];
    return s;
  };
  const std::string wide = std::string(
                        "\0\x01"
                        "AB\x7F\x80\xC8\xFF",
                        8),
                    narrow("AB");
  // Each case a key for the i-th pair of n.
  struct TCase {
    const char* name;
    std::function<std::string(int32_t i)> key;
  };
  const std::string prefix55 = bytes(40, wide), three = bytes(3, wide);
  std::vector<std::string> tails;
  for (int i = 0; i < 20; ++i) tails.push_back(bytes(1 + rng() % 12, narrow));
  const std::vector<TCase> cases = {
      {"random lengths", [&](int32_t) { return bytes(rng() % 21, wide); }},
      {"all equal", [&](int32_t) { return std::string("SAME"); }},
      {"empty keys", [&](int32_t) { return std::string(); }},
      {"1-byte keys", [&](int32_t) { return bytes(1, wide); }},
      {"prefixes of one key",
       [&](int32_t) { return std::string("AB\0\0CD\0\0EF\0\0GH\0\0IJ", 18).substr(0, rng() % 19); }},
      {"8 bytes", [&](int32_t) { return bytes(8, narrow); }},
      {"9 bytes", [&](int32_t) { return bytes(9, narrow); }},
      {"16 bytes", [&](int32_t) { return bytes(16, narrow); }},
      {"8 or 9 or 16 or 17 bytes",
       [&](int32_t) {
         return bytes(std::vector<size_t>{8, 9, 16, 17}[rng() % 4], narrow);
       }},
      {"55 bytes, 40 alike", [&](int32_t) { return prefix55 + bytes(15, wide); }},
      {"55 bytes, two beginnings",
       [&](int32_t i) { return (i % 2 ? prefix55 : bytes(40, narrow)) + bytes(15, narrow); }},
      {"300 bytes apart in the last", [&](int32_t) { return std::string(299, 'P') + bytes(1, wide); }},
      {"a common beginning, rests up to 20", [&](int32_t) { return "221000-0012" + bytes(rng() % 21, wide); }},
      {"few keys, many records", [&](int32_t) { return std::to_string(500000 + rng() % 40) + '\x01'; }},
      {"few long keys", [&](int32_t) { return prefix55 + std::string(15, char('A' + rng() % 30)); }},
      {"few keys, one the other's beginning",
       [&](int32_t) { return std::string("AB\0\0\0\0\0\0\0\0\0X", 12).substr(0, rng() % 13); }},
      {"few keys alike in 8 bytes",
       [&](int32_t) { return std::string(8, "PQ"[rng() % 2]) + tails[rng() % tails.size()]; }},
      {"one distinct key in 8 pairs", [&](int32_t) { return three + std::to_string(rng() % 150); }},
      {"a few more", [&](int32_t) { return three + std::to_string(rng() % 151); }},
      {"numbers in order", [&](int32_t i) { return std::to_string(100000 + i); }},
      // Long groups of one head, some in their order already (an account's
      // records in the order of their documents), some not.
      {"long groups of one head, in order or not",
       [&](int32_t i) {
         const int group = int(rng() % 3);
         return std::string(8, char('K' + group)) +
                (group == 2 ? bytes(rng() % 9, wide) : std::to_string(1000000 + i) + bytes(group, narrow));
       }},
      // Digits and blanks about a byte alike in all: the heads differ in a
      // few bits of each byte.
      {"digits and blanks", [&](int32_t) { return bytes(5, " 0123456789") + '\x15' + bytes(7, " 0123456789"); }},
      // Pairs that come in stretches of one head (the lines of a document
      // in an order of documents).
      {"stretches of one head, longer keys",
       [&](int32_t i) {
         return "202403" + std::to_string(10 + i / 5 * 7919 % 20) + std::to_string(100000 + i / 5 * 31 % 997) +
                bytes(rng() % 10, wide);
       }},
      {"stretches of one head, lengths within 8",
       [&](int32_t i) { return char('a' + i / 28 % 26) + std::string(size_t(i / 4 % 7), '\0'); }},
      {"stretches of one head, longer keys of two lengths",
       [&](int32_t i) { return std::string(9, char('A' + i / 6 % 9)) + bytes(i % 2 * 4, wide); }},
  };
  enum TRecords { kAscending, kDescending, kShuffled };
  for (const TCase& c : cases) {
    for (TRecords records : {kAscending, kDescending, kShuffled}) {
      const int32_t n = 1200;
      std::vector<TPair> in;
      for (int32_t i = 0; i < n; ++i) {
        const int32_t record = records == kDescending ? 2 * n - 2 * i : i * 2 - 400;
        in.push_back({c.key(i), record, bytes(rng() % 4, narrow)});
      }
      if (records == kShuffled) {
        std::vector<int32_t> numbers;
        for (const TPair& p : in) numbers.push_back(p.record);
        std::shuffle(numbers.begin(), numbers.end(), rng);
        for (size_t i = 0; i < in.size(); ++i) in[i].record = numbers[i];
      }
      std::vector<TPair> sorted = in;
      std::stable_sort(sorted.begin(), sorted.end(), [](const TPair& a, const TPair& b) {
        return a.key != b.key ? a.key < b.key : a.record < b.record;
      });
      for (size_t batch : {size_t(100000), size_t(1100), size_t(33)}) {
        std::vector<TPair> out;
        TKeyRuns runs(
            [&](std::string_view k, int32_t r, std::string_view payload) {
              out.push_back({std::string(k), r, std::string(payload)});
              return true;
            },
            batch);
        for (const TPair& p : in) ASSERT_TRUE(runs.Add(p.key, p.record, p.payload));
        ASSERT_TRUE(runs.Finish());
        EXPECT_TRUE(out == sorted) << c.name << ", records " << int(records) << ", batch " << batch;
      }
    }
  }
}

// A pair's own bytes come with it, through the runs too, added whole or
// written in place (a key shorter than its room, with a record without key
// between, which adds nothing).
TEST(KeyRuns, EachPairKeepsItsPayload) {
  for (bool written : {false, true}) {
    for (size_t batch : {size_t(1000), size_t(3)}) {
      std::vector<std::pair<int32_t, std::string>> out;
      TKeyRuns runs(
          [&](std::string_view, int32_t r, std::string_view payload) {
            out.emplace_back(r, std::string(payload));
            return true;
          },
          batch);
      for (int32_t i = 20; i > 0; --i) {
        const std::string key(1, char('A' + i % 4)), payload = std::string(size_t(i), char(i));
        if (!written) {
          runs.Add(key, i, payload);
          continue;
        }
        const auto none = [](char*) {};
        EXPECT_TRUE(runs.AddWritten(
            8, -1,
            [](char* to) {
              std::memset(to, 'X', 8);
              return TKeyRuns::kNoKey;
            },
            5, none));
        EXPECT_TRUE(runs.AddWritten(
            8, i,
            [&](char* to) {
              std::memset(to, 'Z', 8);
              to[0] = key[0];
              return size_t(1);
            },
            payload.size(), [&](char* to) { std::memcpy(to, payload.data(), payload.size()); }));
      }
      ASSERT_TRUE(runs.Finish());
      ASSERT_EQ(out.size(), 20u);
      for (const auto& [r, payload] : out) EXPECT_EQ(payload, std::string(size_t(r), char(r))) << "record " << r;
      EXPECT_EQ(out.front().first, 4) << "key A, the lowest record";
    }
  }
}

// Runs of several megabytes, each read back in many blocks while the runs
// beside it are read, and a sort buffer that serves batch after batch:
// every pair comes with its own payload, in the order of a stable sort,
// whether the runs are batches of their own (keys at random), one run the
// batches lengthen (keys in order), or runs of descending blocks; the
// payloads' odd lengths put the runs' and blocks' ends anywhere.
TEST(KeyRuns, LongRunsKeepEveryPairAndPayloadInOrder) {
  const auto payloadOf = [](int32_t record) {
    std::string p(size_t(37 + record % 211), '\0');
    for (size_t i = 0; i < p.size(); ++i) p[i] = char((uint32_t(record) * 2654435761u + i * 40503u) >> 13);
    return p;
  };
  enum TOrder { kRandom, kAscending, kDescendingBlocks };
  for (const TOrder order : {kRandom, kAscending, kDescendingBlocks}) {
    SCOPED_TRACE(int(order));
    constexpr int32_t kPairs = 120000;
    std::mt19937 random(17);
    std::vector<std::pair<std::string, int32_t>> in;
    for (int32_t r = 0; r < kPairs; ++r) {
      uint32_t k = order == kRandom      ? uint32_t(random() % 50000u)
                   : order == kAscending ? uint32_t(r)
                                         : uint32_t((kPairs - r) / 9000 * 9000 + r % 9000);
      char key[16];
      std::snprintf(key, sizeof key, "K%09u", k);
      in.emplace_back(key, r);
    }
    std::vector<std::pair<std::string, int32_t>> want = in;
    std::stable_sort(want.begin(), want.end());
    size_t seen = 0;
    bool inOrder = true, payloadsKept = true;
    TKeyRuns runs(
        [&](std::string_view key, int32_t record, std::string_view payload) {
          if (seen >= want.size() || want[seen].first != key || want[seen].second != record) inOrder = false;
          if (payload != payloadOf(record)) payloadsKept = false;
          ++seen;
          return true;
        },
        size_t(13001));
    for (const auto& [k, r] : in) ASSERT_TRUE(runs.Add(k, r, payloadOf(r)));
    ASSERT_TRUE(runs.Finish());
    EXPECT_EQ(seen, want.size());
    EXPECT_TRUE(inOrder);
    EXPECT_TRUE(payloadsKept);
  }
}

// The small copy gives the n bytes, at every length and every offset of
// its words, and writes no byte beside them.
TEST(CopyBytes, EveryLengthCopiesItsBytesAndNoOther) {
  std::string from(160, '\0');
  for (size_t i = 0; i < from.size(); ++i) from[i] = char(i * 7 + 1);
  for (size_t n = 0; n <= 130; ++n) {
    for (size_t at : {size_t(0), size_t(1), size_t(5)}) {
      std::string to(160, '#');
      CopyBytes(to.data() + at, from.data() + at, n);
      const std::string want = std::string(at, '#') + from.substr(at, n) + std::string(160 - at - n, '#');
      EXPECT_EQ(to, want) << "n " << n << ", at " << at;
    }
  }
}

// A refusal stops the walk and is answered by Finish.
TEST(KeyRuns, StopsWhereTheCallbackRefuses) {
  for (size_t batch : {size_t(1000), size_t(4)}) {
    int taken = 0;
    TKeyRuns runs([&](const std::string&, int32_t) { return ++taken < 5; }, batch);
    for (int32_t i = 0; i < 20; ++i) runs.Add(std::to_string(100 + i), i);
    EXPECT_FALSE(runs.Finish());
    EXPECT_EQ(taken, 5);
  }
}

}  // namespace
}  // namespace orb::recfile
