/*
 * Spells the whole part of an amount by cutting it into groups of three digits, from milliards
 * down to units. Each group other than zero is spelled by one routine out of hundreds, tens and
 * units words, and then gets its group word in the form its number calls for. The grammatical
 * gender is passed down with each group, since only 1 and 2 change with it. The functions share no
 * state, and out-of-range input gives an empty text.
 */
#include "common/amount_words.h"

#include <cmath>

#include "base/kamenicky.h"

namespace orb::common {

// Covers 1 to 19 because the teens are single words. The first three table entries are empty: 0 is
// refused by the range test, while 1 and 2 depend on the gender and are answered before the table
// is read.
std::string UnitsWord(int n, int gender) {
  static constexpr std::string_view kWords[20] = {"",
                                                  "",
                                                  "",
                                                  "tři"_kam,
                                                  "čtyři"_kam,
                                                  "pět"_kam,
                                                  "šest"_kam,
                                                  "sedm",
                                                  "osm",
                                                  "devět"_kam,
                                                  "deset",
                                                  "jedenáct"_kam,
                                                  "dvanáct"_kam,
                                                  "třináct"_kam,
                                                  "čtrnáct"_kam,
                                                  "patnáct"_kam,
                                                  "šestnáct"_kam,
                                                  "sedmnáct"_kam,
                                                  "osmnáct"_kam,
                                                  "devatenáct"_kam};
  if (n < 1 || n > 19) return std::string();
  if (n == 1) {
    switch (gender) {
      case 1: return "jedno";
      case 2:
      case 3: return "jeden";
      default: return "jedna";
    }
  }
  if (n == 2) return gender == 2 || gender == 3 ? std::string("dva") : std::string("dvě"_kam);
  return std::string(kWords[n]);
}

std::string TensWord(int digit) {
  static constexpr std::string_view kWords[10] = {"",
                                                  "",
                                                  "dvacet",
                                                  "třicet"_kam,
                                                  "čtyřicet"_kam,
                                                  "padesát"_kam,
                                                  "šedesát"_kam,
                                                  "sedmdesát"_kam,
                                                  "osmdesát"_kam,
                                                  "devadesát"_kam};
  // A tens digit of 1 has no word here, as UnitsWord spells 10 to 19 whole.
  if (digit < 2 || digit > 9) return std::string();
  return std::string(kWords[digit]);
}

namespace {

// "sto", "stě" (dvěstě), "sta" (třista, čtyřista), "set".
std::string HundredsWord(int h) {
  // Only the ending; the digit's own word comes from UnitsWord in front of it, so 1 gives
  // "jednosto" in all.
  if (h == 1) return "sto";
  if (h == 2) return std::string("stě"_kam);
  if (h == 3 || h == 4) return "sta";
  if (h >= 5 && h <= 9) return "set";
  return std::string();
}

// The word of a group: one form for 1, one for 2 to 4, one for the rest.
std::string GroupWord(int n, std::string_view one, std::string_view few, std::string_view many) {
  // The whole group number decides, not its last digit: 22 takes the form for many, as 5 does.
  if (n == 0) return std::string();
  if (n == 1) return std::string(one);
  if (n >= 2 && n <= 4) return std::string(few);
  return std::string(many);
}

}  // namespace

std::string GroupInWords(int n, int gender) {
  if (n < 0 || n > 999) return std::string();
  int h = n / 100;
  int t = (n % 100) / 10;
  // Below 20 the last two digits stay together: 115 gives h 1, t 1, r 15, and the t of 1 is
  // skipped. 342 gives 3, 4 and 2.
  int r = (n % 100) < 20 ? n % 100 : n % 10;
  return UnitsWord(h, 1) + HundredsWord(h) + (t >= 2 ? TensWord(t) : std::string()) + UnitsWord(r, gender);
}

std::string AmountInWords(double amount) {
  if (!std::isfinite(amount)) return std::string();
  bool negative = amount < 0;
  double whole = std::trunc(std::fabs(amount));
  // The upper bound keeps the milliards at 999 or less, the most GroupInWords spells, and the cast
  // below in range. An amount such as -0.5 ends here too, without a "mínus".
  if (whole == 0 || whole >= 1e12) return std::string();  // no words for nothing, nor past the milliards
  auto all = static_cast<int64_t>(whole);
  // For 2001250 the groups are 0, 2, 1 and 250, which give "dvamiliony", "jedentisíc" and
  // "dvěstěpadesát"; a zero group adds neither number nor group word.
  int g = int(all / 1000000000);
  int m = int(all / 1000000 % 1000);
  int k = int(all / 1000 % 1000);
  int u = int(all % 1000);
  std::string r = negative ? std::string("mínus "_kam) : std::string();
  if (g) r += GroupInWords(g, 4) + GroupWord(g, "miliarda", "miliardy", "miliard");
  if (m) r += GroupInWords(m, 3) + GroupWord(m, "milion", "miliony", "milionů"_kam);
  if (k) r += GroupInWords(k, 2) + GroupWord(k, "tisíc"_kam, "tisíce"_kam, "tisíc"_kam);
  if (u) r += GroupInWords(u, 0);
  if (r.size() > 255) r.resize(255);
  return r;
}

}  // namespace orb::common
