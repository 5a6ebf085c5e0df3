/*
 * Matches accounts and codes against comma-separated set expressions and checks the syntax of such
 * texts. In the account reading an expression is parsed once into items, kept in a cache under its
 * text, and each item is compared with the first six characters of the account. The code reading
 * splits its expression on every call and compares values padded to 20 characters. The syntax
 * check is a separate scanner that reports the place of the first error; the matchers do not run
 * it, so they must cope with unchecked text.
 */
#include "records/codelists/account_set_expr.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/number_text.h"

namespace orb::codelists {

namespace {

// The items of an expression between its commas, empty ones left out.
std::vector<std::string> SplitItems(std::string_view text) {
  // For "1,,2" the positions run 0, 2, 3 and then 5, past the end: the empty piece at 2 is
  // dropped. An item of blanks is not empty and stays in the list.
  std::vector<std::string> items;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find(',', at);
    if (end == std::string_view::npos) end = text.size();
    if (end > at) items.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return items;
}

std::string PadLeft(std::string s, size_t width, char c) {
  if (s.size() < width) s.insert(0, width - s.size(), c);
  return s;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits only, at least one; the value in v.
bool ParseDecimal(std::string_view s, long& v) {
  // Nine digits at most keep the value within a 32-bit long. On false v may be untouched or hold a
  // partial value.
  if (s.empty() || s.size() > 9) return false;
  v = 0;
  for (char c : s) {
    if (!IsDigit(c)) return false;
    v = v * 10 + (c - '0');
  }
  return true;
}

}  // namespace

// The front comma goes in first, so back() has a character to read even for an empty text, which
// becomes a single ",".
void NormalizeAccountSetText(std::string& text) {
  if (text.empty() || text.front() != ',') text.insert(0, 1, ',');
  if (text.back() != ',') text.push_back(',');
}

namespace {

// One item of an expression as read once: its side kind and "$" number, the
// exclusion mark, and either the bounds of a range or the pattern ("?" any
// character). faulty: a range too long, which is reported where it is matched.
struct TParsedAccountItem {
  uint8_t exclusion = 0, kind = akPlain, number = 0;
  bool range = false, faulty = false;
  // A range fills lower and upper, any other item pattern. A faulty range leaves the bounds empty
  // and keeps its original text in pattern for the warning.
  std::string lower, upper, pattern;
};

// The side letter or "$" part comes off the end first, then the "-" off the front, and the rest is
// a range or pattern: "-311A" gives akDebit, exclusion 1 and pattern "311". An item such as "$2"
// leaves an empty pattern, which fits every account.
TParsedAccountItem ParseAccountItem(std::string_view item) {
  TParsedAccountItem r;
  const std::string_view given = item.substr(0, std::min<size_t>(16, item.size()));
  std::string s = common::TrimText(given);
  const char last = s.empty() ? '\0' : common::KamUpCase(s.back());
  if (last == 'A' || last == 'P') {
    r.kind = last == 'A' ? akDebit : akCredit;
    s.pop_back();
  } else if (const size_t dollar = s.find('$'); dollar != std::string::npos) {
    long v = 0;
    r.number = ParseDecimal(common::TrimText(std::string_view(s).substr(dollar + 1)), v) ? uint8_t(v) : 0;
    s.erase(dollar);
    r.kind = akMethod;
  }
  if (!s.empty() && s.front() == '-') {
    s.erase(0, 1);
    r.exclusion = 1;
  }
  const size_t dots = s.find("..");
  if (dots != std::string::npos && dots > 0) {
    r.range = true;
    // Two bounds of six characters and the dots make 14. A lower bound longer than six would also
    // overrun the six-character text it is written into below.
    if (dots > 6 || s.size() > 14) {
      r.faulty = true;
      r.pattern = std::string(given);
      return r;
    }
    // The fill makes both bounds cover whole prefixes: "5..6" becomes 500000 to 699999. With no
    // upper bound, "5.." runs to 999999.
    r.lower = "000000", r.upper = "999999";
    r.lower.replace(0, dots, s.substr(0, dots));
    // An upper bound longer than an account keeps its first six characters.
    const std::string high = s.substr(dots + 2, 6);
    r.upper.replace(0, high.size(), high);
    return r;
  }
  r.pattern = std::move(s);
  return r;
}

bool ParsedItemMatches(std::string_view account, const TParsedAccountItem& it) {
  const std::string_view acc = account.substr(0, std::min<size_t>(6, account.size()));
  if (it.faulty) {
    WarningHook(BoxedLineHook("Chyba v zadání výrazu"_kam) + it.pattern);
    return false;
  }
  // This is a text comparison against six-character bounds, so a short account is not filled up:
  // "500" sorts below "500000" and lies outside "5..6".
  if (it.range) return it.lower <= acc && acc <= it.upper;
  // Only the common length is compared, so the prefix rule works both ways: "343" fits 343100, and
  // the short account "34" fits "343".
  const size_t n = std::min(it.pattern.size(), acc.size());
  for (size_t i = 0; i < n; ++i)
    if (it.pattern[i] != '?' && it.pattern[i] != acc[i]) return false;
  return true;
}

// An expression read into its items, kept for the next account: the kind
// sets are asked for every posting of a run.
struct TParsedAccountSet {
  // Without a "-" in the text the first hit decides. With one, the walk must go on, because a
  // later exclusion overrides an earlier hit.
  bool anyExclusion = false;
  std::vector<TParsedAccountItem> items;
};

// The transparent hash, together with std::equal_to<>, lets the cache be searched with a
// string_view without building a string for each lookup.
struct TTextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// The text itself is the key, so an edited definition gets its own entry and nothing has to be
// invalidated. The reference holds only until a later call clears the full cache, so callers use
// it at once and do not store it.
const TParsedAccountSet& ParsedAccountSet(std::string_view setText) {
  static std::unordered_map<std::string, TParsedAccountSet, TTextHash, std::equal_to<>> cache;
  if (auto it = cache.find(setText); it != cache.end()) return it->second;
  if (cache.size() >= 256) cache.clear();
  TParsedAccountSet set;
  std::string text(setText);
  set.anyExclusion = text.find('-') != std::string::npos;
  NormalizeAccountSetText(text);
  for (const std::string& item : SplitItems(text)) set.items.push_back(ParseAccountItem(item));
  return cache.emplace(std::string(setText), std::move(set)).first->second;
}

}  // namespace

// The exclusion is reported, not applied: "-599" against 599100 returns true with exclusion 1.
// number is written only for a "$" item; otherwise the caller's value stays.
bool MatchAccountItem(std::string_view account, std::string_view item, uint8_t& exclusion, uint8_t& kind,
                      uint8_t& number) {
  const TParsedAccountItem it = ParseAccountItem(item);
  kind = it.kind;
  exclusion = it.exclusion;
  if (it.kind == akMethod) number = it.number;
  return ParsedItemMatches(account, it);
}

// With "5,-599" the account 518000 is in and 599100 is out, in whichever order the items stand. A
// set of exclusions alone matches nothing, since only a plain hit sets matched.
bool AccountMatchesSet(std::string_view account, std::string_view setText) {
  const TParsedAccountSet& set = ParsedAccountSet(setText);
  bool matched = false;
  for (const TParsedAccountItem& item : set.items) {
    if (!ParsedItemMatches(account, item)) continue;
    if (!set.anyExclusion) return true;
    if (item.exclusion) return false;
    matched = true;
  }
  return matched;
}

bool AccountSetMayWarn(std::string_view setText) {
  const TParsedAccountSet& set = ParsedAccountSet(setText);
  return std::any_of(set.items.begin(), set.items.end(), [](const TParsedAccountItem& it) { return it.faulty; });
}

bool AccountInSetExpression(std::string_view code, std::string_view expression) {
  if (common::TrimText(expression).empty()) return true;
  // Zeros on the left give equal lengths, so comparing digits as text orders them as numbers: 7
  // lies within "5..12", which unpadded text would deny.
  const std::string value = PadLeft(common::TrimText(code.substr(0, std::min<size_t>(20, code.size()))), 20, '0');
  bool matched = false;
  for (const std::string& raw : SplitItems(expression)) {
    std::string item;
    for (char c : std::string_view(raw).substr(0, 50))
      if (c != ' ') item += c;
    if (item.empty()) continue;
    const bool exclusion = item.front() == '-';
    if (exclusion) item.erase(0, 1);
    bool hit;
    if (item.find('?') != std::string::npos) {
      item = PadLeft(item, 20, '0');
      hit = true;
      for (size_t i = 0; i < item.size() && i < value.size(); ++i)
        if (item[i] != '?' && item[i] != value[i]) hit = false;
    } else {
      const size_t dots = item.find("..");
      std::string lower = item, upper = item;
      if (dots != std::string::npos && dots > 0) {
        lower = item.substr(0, dots);
        upper = item.substr(dots + 2);
      }
      lower = PadLeft(lower, 20, '0');
      upper = PadLeft(upper, 20, '0');
      hit = lower <= value && value <= upper;
    }
    if (!hit) continue;
    if (exclusion) return false;
    matched = true;
  }
  return matched;
}

// The outer loop takes one item a turn, the inner one a token, with state holding the last token
// seen to decide what may follow. The first call of fail ends both loops, so only the first error
// is reported.
uint8_t MatchesSetCondition(std::string& text, std::string_view minimum, std::string_view maximum, int methodLimit,
                            int& errorPosition, int& errorLength, std::string_view extra, bool zeroFill) {
  errorPosition = 0;
  errorLength = 1;
  if (text.empty()) return scOk;
  if (text.size() >= 250) return scTooLong;
  const std::string high(maximum.substr(0, std::min<size_t>(20, maximum.size())));
  std::string low(minimum.substr(0, std::min<size_t>(20, minimum.size())));
  const size_t width = high.size();
  // Brings a number to the width of maximum so that text comparison is enough. With zeroFill "311"
  // becomes "311000"; otherwise blanks go in front, and as a blank sorts before "0", the order is
  // numeric.
  auto widen = [&](std::string s) {
    if (s.size() < width) {
      if (zeroFill) s.append(width - s.size(), '0');
      else s.insert(0, width - s.size(), ' ');
    }
    return s;
  };
  low = widen(low);

  // The text with its terminating character 0; positions count from 1.
  const std::string t = " " + text + std::string(1, '\0');
  // The terminating 0 counts as allowed, so a look at the next character succeeds at the end of
  // the text.
  auto allowed = [&](char c) {
    return c == '\0' || c == ' ' || c == ',' || c == '-' || c == '.' || IsDigit(c) ||
           extra.find(c) != std::string_view::npos;
  };
  size_t pos = 0;
  uint8_t state = trmNone;
  bool rangeOpen = false;
  std::string rangeLow;
  uint8_t result = scOk;
  auto fail = [&](uint8_t code, size_t at, size_t length) {
    result = code;
    errorPosition = int(at);
    errorLength = int(length);
  };
  auto skipBlanks = [&] {
    while (t[pos] == ' ') ++pos;
  };
  // Reads a number from pos; afterDollar: a method number.
  auto readNumber = [&](bool afterDollar) {
    const size_t start = pos;
    std::string number;
    // A "?" belongs to the number only where the caller allows masks.
    const bool masks = extra.find('?') != std::string_view::npos;
    while (number.size() < 20 && (IsDigit(t[pos]) || (masks && t[pos] == '?'))) {
      number += t[pos] == '?' ? '9' : t[pos];
      ++pos;
    }
    if (afterDollar) {
      long v = 0;
      if (!ParseDecimal(number, v) || v > methodLimit) fail(scBadRange, start, number.size());
      return;
    }
    // A number longer than the comparison width lies outside the maximum.
    if (number.size() > width) {
      fail(scOutOfBounds, start, number.size());
      return;
    }
    const std::string value = widen(number);
    if (value < low || value > high) {
      fail(scOutOfBounds, start, number.size());
      return;
    }
    if (rangeOpen) {
      // Equal bounds are refused after widening, so with zeroFill "5..500" fails: both sides are
      // 500000.
      if (value <= rangeLow) fail(scBadRange, start, number.size());
    } else {
      rangeLow = value;
    }
  };

  // A sign or letter in its place with an allowed character after it: the
  // position moves past it and the state follows.
  auto advance = [&](bool inPlace, uint8_t next) {
    if (!inPlace) {
      fail(scMisplaced, pos, 1);
    } else if (!allowed(t[pos + 1])) {
      fail(scBadCharacter, pos + 1, 1);
    } else {
      ++pos;
      state = next;
      return true;
    }
    return false;
  };

  bool textEnded = false;
  while (!textEnded && result == scOk) {
    // The start of an item.
    ++pos;
    skipBlanks();
    state = trmNone;
    rangeOpen = false;
    bool itemEnded = false;
    while (!itemEnded && result == scOk) {
      const char c = t[pos];
      if (!allowed(c)) {
        fail(scBadCharacter, pos, 1);
      } else if (c == '$') {
        const bool first = pos == 1;
        if (advance(state == trmNumber || first, trmDolar)) {
          readNumber(true);
          // A leading "$" with its number applies to the whole expression.
          if (first && result == scOk) {
            skipBlanks();
            // Back to the start state, so that a "-" or a number can follow as at the start of an
            // item.
            state = trmNone;
          }
        }
      } else if (c == 'A' || c == 'P') {
        advance(state == trmNumber, trmChar);
      } else if (c == ' ') {
        // A blank closes the number before it: "31 1" is refused at the last digit, while "31 ,1"
        // passes.
        state = trmSpace;
        skipBlanks();
      } else if (IsDigit(c) || c == '?') {
        if (state == trmSpace) {
          fail(scMisplaced, pos, 1);
        } else {
          readNumber(false);
          state = trmNumber;
        }
      } else if (c == '.') {
        // rangeOpen stays set until the next item, so a second ".." as in "1..2..3" is refused.
        if (state != trmNumber || rangeOpen) {
          fail(scMisplaced, pos, 1);
        } else if (!allowed(t[pos + 1])) {
          fail(scBadCharacter, pos + 1, 1);
        } else if (t[pos + 1] != '.') {
          fail(scMisplaced, pos + 1, 1);
        } else if (!allowed(t[pos + 2])) {
          fail(scBadCharacter, pos + 2, 1);
        } else {
          pos += 2;
          rangeOpen = true;
          state = trmPoint;
        }
      } else if (c == '-') {
        advance(state == trmNone, trmMinus);
      } else if (c == ',') {
        itemEnded = true;
      } else if (c == '\0') {
        // The end is accepted in any state, so an item may stop after "..".
        itemEnded = textEnded = true;
      } else {
        fail(scBadCharacter, pos, 1);
      }
    }
  }
  return result;
}

// Both ends are clamped to the text: "31x1" with position 3 and length 1 has its "x" enclosed, and
// a position past the end puts both marks last.
std::string SetErrorMessage(std::string_view text, int position, int length) {
  const size_t from = std::min(size_t(std::max(position, 1) - 1), text.size());
  const size_t to = std::min(from + size_t(std::max(length, 0)), text.size());
  return std::string("Chyba v zadání množiny~~"_kam) + '\x01' + std::string(text.substr(0, from)) + '\x03' +
         std::string(text.substr(from, to - from)) + '\x03' + std::string(text.substr(to));
}

bool CheckSetText(std::string& text, int digits, std::string& message) {
  const std::string maximum(size_t(digits > 0 ? digits : 6), '9');
  std::string t = common::TrimText(text);
  // Only an empty text is rewritten for the caller; otherwise the check runs on the trimmed copy,
  // and error positions refer to that copy.
  if (t.empty()) {
    text = "0.." + maximum;
    return true;
  }
  int position = 0, length = 1;
  if (MatchesSetCondition(t, "0", maximum, 0, position, length, "?", false) == scOk) return true;
  message = SetErrorMessage(t, position, length);
  return false;
}

bool CheckAccountSetText(std::string_view text, std::string& message) {
  std::string t = common::TrimText(text);
  int position = 0, length = 1;
  if (MatchesSetCondition(t, "0", "999999", 0, position, length, "?", true) == scOk) return true;
  message = SetErrorMessage(t, position, length);
  return false;
}

// A single value serves as both bounds, and "1FH" converts to 31. The order of the bounds is not
// checked, and low may already be written when high fails, so the results count only on true.
bool ParseNumberRange(std::string_view item, uint8_t& low, uint8_t& high, uint8_t& exclusion) {
  std::string s = common::TrimText(item);
  exclusion = 0;
  if (!s.empty() && s.front() == '-') {
    exclusion = 1;
    s.erase(0, 1);
  }
  std::string from = s, to = s;
  if (const size_t dots = s.find(".."); dots != std::string::npos && dots > 0) {
    from = s.substr(0, dots);
    to = s.substr(dots + 2);
  }
  // A bound of at most three characters: decimal, or hexadecimal with a
  // trailing "H" or a leading "0x"; only byte values convert.
  auto convert = [](std::string b, uint8_t& v) {
    b = common::TrimText(std::string_view(b).substr(0, std::min<size_t>(3, b.size())));
    int base = 10;
    if (!b.empty() && (b.back() == 'H' || b.back() == 'h')) {
      b.pop_back();
      base = 16;
    } else if (b.size() > 2 && b[0] == '0' && (b[1] == 'x' || b[1] == 'X')) {
      b.erase(0, 2);
      base = 16;
    }
    if (b.empty()) return false;
    long n = 0;
    for (char c : b) {
      int d = IsDigit(c)                             ? c - '0'
              : (base == 16 && c >= 'A' && c <= 'F') ? c - 'A' + 10
              : (base == 16 && c >= 'a' && c <= 'f') ? c - 'a' + 10
                                                     : -1;
      if (d < 0) return false;
      n = n * base + d;
    }
    if (n > 255) return false;
    v = uint8_t(n);
    return true;
  };
  return convert(from, low) && convert(to, high);
}

// Items are converted as the walk goes, so for "1,x,3" proc has already run for 1 when false is
// returned. Exclusions are only passed on; proc must apply them.
bool ForEachNumberRange(int a, int b, std::string_view text, const TNumberRangeProc& proc) {
  std::string t = common::KamUpCaseText(common::TrimText(text));
  if (t.empty()) return true;
  NormalizeAccountSetText(t);
  for (const std::string& item : SplitItems(t)) {
    uint8_t low = 0, high = 0, exclusion = 0;
    if (!ParseNumberRange(item, low, high, exclusion)) return false;
    proc(a, b, low, high, exclusion);
  }
  return true;
}

}  // namespace orb::codelists
