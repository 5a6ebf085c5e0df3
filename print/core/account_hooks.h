// What the statement and form engine asks of the account sets: the account
// reading of set expressions, the item matcher with its side letters and
// method numbers, the syntax check of set conditions and the asset and
// liability kinds of an account. The code lists store their routines here
// at start-up; until then nothing matches and every condition is refused.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"

namespace orb::print {

struct TAccountSetServices {
  // (account of 6, set text) -> the account lies in the set.
  THook<bool(std::string_view account, std::string_view setText)> AccountMatchesSet{
      [](std::string_view, std::string_view) { return false; }};
  // (account, item, var exclusion, var kind, var method number) -> match.
  THook<bool(std::string_view account, std::string_view item, uint8_t& exclusion, uint8_t& kind, uint8_t& method)>
      MatchAccountItem{[](std::string_view, std::string_view, uint8_t& exclusion, uint8_t& kind, uint8_t& method) {
        exclusion = kind = method = 0;
        return false;
      }};
  // (text, minimum, maximum, method limit, var error position, var error
  // length, extra characters, zero fill) -> 0 when well formed.
  THook<uint8_t(std::string& text, std::string_view minimum, std::string_view maximum, int methodLimit,
                int& errorPosition, int& errorLength, std::string_view extra, bool zeroFill)>
      MatchesSetCondition{[](std::string&, std::string_view, std::string_view, int, int& position, int& length,
                             std::string_view, bool) -> uint8_t {
        position = 0;
        length = 1;
        return 1;
      }};
  THook<bool(std::string_view account)> IsAssetAccount{[](std::string_view) { return false; }};
  THook<bool(std::string_view account)> IsLiabilityAccount{[](std::string_view) { return false; }};
};
extern TAccountSetServices AccountSetServices;
void ResetAccountSetServices();

}  // namespace orb::print
