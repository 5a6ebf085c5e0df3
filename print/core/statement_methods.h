// The methods of a statement (how one ledger record of an account becomes
// an amount), the methods file, the ledger levels of multi-key statements
// and the account items of statement cells with their active/passive
// blocks.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orb::print {

inline constexpr int kStatementMethodCount = 20;
using TMethodTable = std::array<std::string, kStatementMethodCount>;  // methods 1..20 at 0..19

void DefaultStatementMethods(TMethodTable& methods);
void DefaultCalculationMethods(TMethodTable& methods);
// The comment of a built-in method (1..20) in a new methods file.
std::string MethodComment(bool calculation, int number);
// The lines of a new methods file (Kamenický), in order.
std::vector<std::string> DefaultMethodsFileLines(bool calculation);
// Reads the methods file (a full path), creating it with the default lines
// when it is missing or unreadable, and writes it back. A missing key takes
// the built-in method of the kind.
void LoadStatementMethods(const std::string& path, TMethodTable& methods);
void LoadCalculationMethods(const std::string& path, TMethodTable& methods);
// The methods of a form of the kind: the built-in ones or the file named by
// @METODY in the forms folder (empty name: built-in; kind 4: all empty).
void MethodsForStatement(uint8_t kind, std::string_view methodsFile, TMethodTable& methods);
// The protocol lines of the methods ("METODY", one per method, an empty line).
std::vector<std::string> MethodsProtocolLines(const TMethodTable& methods);

// The key-part length of a ledger level (@CISLO_SOUBORU).
int LevelKeyLength(int level);
// The key part of a ledger key at the level: its first characters, blanks
// turned into "0" for the composite levels 3 and 8..13.
std::string LevelKeyPart(int level, std::string_view key);

// The check of the key-condition field at the level: a set condition with
// values from 0 to as many 9s as the level's key length. On refusal message
// holds "Chyba v zadání výrazu".
bool ValidateKeyCondition(std::string_view text, int level, std::string& message);

// The items of an account text: "," at both ends, split, blanks trimmed,
// empty items dropped, a trailing "$" dropped.
std::vector<std::string> SplitAccountText(std::string_view text);
// The method an account text chooses for all its items ("$" and digits at
// its start): -1 when it has none, 0 for "$" without digits (the column's
// formula), else the number. rest receives the text after it.
int LeadingMethod(std::string_view text, std::string* rest = nullptr);

// An active/passive item block of one cell: one entry per item of its text.
struct TActivePassiveItem {
  std::string item;
  uint8_t kind = 0;  // 0 plain, 1 "A" (debit balance), 2 "P" (credit balance)
  double amount = 0;
  bool subtract = false;
};
inline constexpr int kMaxActivePassiveItems = 40;
bool HasActivePassiveItems(std::string_view text);
// The block of a cell text; false (and no block) beyond 40 items, with the
// count of items in count.
bool BuildActivePassiveBlock(std::string_view text, std::vector<TActivePassiveItem>& block, int& count);
// The cell value from its block: plain items that are not zero, "A" and
// "P" items only when above zero; subtract items subtracted.
double ResolveActivePassiveBlock(const std::vector<TActivePassiveItem>& block);
// Adds an account's amount to the first item of the block that matches it;
// false when none does.
bool AddToActivePassiveBlock(std::vector<TActivePassiveItem>& block, std::string_view account, double amount);

}  // namespace orb::print
