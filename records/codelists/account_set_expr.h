// The small language of account-set expressions: comma lists of prefixes
// and masks ("343,345", "6??9"), ranges ("5..6"), exclusions ("-599"), and
// for statement forms side letters ("311A") and method numbers ("$2").
//
// Two readings of a value: the account reading compares an account with an
// item as a prefix (ranges are filled with "0" and "9" to six characters);
// the code reading compares right-aligned codes as numbers. An empty
// expression matches nothing in the account reading and every code in the
// code reading. Also the syntax check entry fields run before they accept
// an expression, and the parser of lists of small number ranges.
//
// Pure text functions; only an account item too long for a range shows a
// warning through the message hook.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace orb::codelists {

// Token kinds of the syntax check, in this order.
enum trmType : uint8_t { trmNone, trmNumber, trmPoint, trmMinus, trmSpace, trmChar, trmDolar, trmQuest };

// Result codes of MatchesSetCondition.
enum : uint8_t {
  scOk = 0,
  scBadCharacter = 1,  // not allowed, or allowed with no place in the grammar
  scBadRange = 2,      // upper bound not above the lower; bad or too high "$" number
  scOutOfBounds = 3,   // a number outside the minimum and maximum
  scMisplaced = 4,     // "-" inside an item, ".." without a number before it, ...
  scTooLong = 5,       // 250 characters or more
};

// Side kinds of an account item.
enum : uint8_t { akPlain = 0, akDebit = 1, akCredit = 2, akMethod = 3 };

// A "," in front and behind unless there is one already.
void NormalizeAccountSetText(std::string& text);

// One item in the account reading. exclusion: 1 for a "-" item; kind:
// akPlain, akDebit ("A"), akCredit ("P"), akMethod ("$" number in number).
bool MatchAccountItem(std::string_view account, std::string_view item, uint8_t& exclusion, uint8_t& kind,
                      uint8_t& number);
// A whole expression in the account reading; side letters and "$" numbers
// are recognised and ignored.
bool AccountMatchesSet(std::string_view account, std::string_view setText);
// Whether AccountMatchesSet may warn of the expression (a range item too long
// for one): where it cannot, its answer for an account is the same each time.
bool AccountSetMayWarn(std::string_view setText);
// A code (at most 20 characters) in the code reading.
bool AccountInSetExpression(std::string_view code, std::string_view expression);

// The syntax check. The length of maximum is the comparison width; extra
// holds the characters allowed beyond blank, ",", "-", "." and the digits
// ("?" for masks, "$", "A" and "P" for statement forms); zeroFill selects
// the account reading. On an error errorPosition is the 1-based position of
// the offending character or of the first character of the offending
// number, errorLength that number's length (1 for a single character).
uint8_t MatchesSetCondition(std::string& text, std::string_view minimum, std::string_view maximum, int methodLimit,
                            int& errorPosition, int& errorLength, std::string_view extra, bool zeroFill);

// The set check behind code-set entry fields, with the digit count of the
// field's codes: an empty text becomes "0.." and that many nines; a wrong
// one gives false and the message "Chyba v zadání množiny" with the
// expression, its wrong part between two mark-up bytes 3.
bool CheckSetText(std::string& text, int digits, std::string& message);
// The account-reading check of an account-set definition: accounts 0 ...
// 999999 with "?" masks; an empty text passes. The message as above.
bool CheckAccountSetText(std::string_view text, std::string& message);
// "Chyba v zadání množiny" with the expression, length characters from the
// 1-based position put between two mark-up bytes 3.
std::string SetErrorMessage(std::string_view text, int position, int length);

// Lists of small numbers ("1..3,-5,0x1F"): each item's bounds as bytes.
// Bounds above 255 (or below 0) do not convert.
bool ParseNumberRange(std::string_view item, uint8_t& low, uint8_t& high, uint8_t& exclusion);
using TNumberRangeProc = std::function<void(int a, int b, uint8_t low, uint8_t high, uint8_t exclusion)>;
// Calls proc for every item; the first item that does not convert stops the
// walk with false. An empty text succeeds without a call.
bool ForEachNumberRange(int a, int b, std::string_view text, const TNumberRangeProc& proc);

}  // namespace orb::codelists
