// The movement kinds (MA_DRPO) and the asset posting rules (MA_UCTO or
// MA_UC<yy>) while they are open: their open and close, the look-ups the
// movement documents and the postings call, the reset of the kinds' access
// flags, the matching of the rules, the default account of a card and the
// rules' dBASE exchange file MA_CUCTO.DBF.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "recfile/record_file.h"
#include "records/assets/asset_movements.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::assets {

// ---- Movement kinds ----

// The buffers zeroed, the table set up and opened; a table that cannot be
// opened ends the program with exit code 1.
void OpenAssetMovementKinds();
void CloseAssetMovementKinds();
bool AssetMovementKindsOpen();
recfile::TRecordFile* AssetMovementKindFile();
// The current buffer (the target of every look-up).
TAssetMovementKind& AssetMovementKindRecord();
// The kind of a code (at most two characters, right-aligned) read by key 1
// into the current buffer; false when it is missing.
bool ReadAssetMovementKind(std::string_view code);
// Its name (35 blanks when missing) and its type (0 when missing).
std::string AssetMovementKindName(std::string_view code);
uint8_t AssetMovementKindType(std::string_view code);
// The number of a kind code (blanks around it allowed); 0 when it is empty
// or not numeric.
int AssetMovementKindValue(std::string_view code);
// A new kind in the current buffer: version 6, the next free number, posted
// as that number.
void NewAssetMovementKind();
// The access flags of the marked kinds (or of the current one when none is
// marked) set anew from their types, each record rewritten.
void ResetKindFieldAccess(recfile::TRecordFile* file);

// ---- Posting rules ----

// The buffers zeroed, the rules set up and opened (the year before offered
// for a new year's empty file); a file that cannot be opened ends the
// program with exit code 1.
void OpenAssetPostingRules();
void CloseAssetPostingRules();
bool AssetPostingRulesOpen();
recfile::TRecordFile* AssetPostingRuleFile();
TAssetPostingRule& AssetPostingRuleRecord();
// A new rule: empty, asset types 0 to 1, posting type 0, order 1.
void NewAssetPostingRule(TAssetPostingRule& r);
// Whether the search text (any case) occurs in the rule's kind number,
// either asset type, either SKP code in the picture "99-99-99", either
// account or its posting type's name; the signs and the order are not
// searched.
bool AssetPostingRuleHasText(const TAssetPostingRule& r, std::string_view search);

// Every rule of the kind whose asset-type and SKP ranges take the asset type
// and the SKP code (padded on the right with "0" to six), in key-1 order;
// true when at least one matched.
bool ForEachMatchingPostingRule(std::string_view kind, uint8_t assetType, std::string_view skp,
                                const std::function<void(const TAssetPostingRule&)>& proc);
// The default account of a card by the first rule of kind "10" (letter
// "P"), "30" ("Z") or "90" (any other letter): "P" and "Z" take the debit
// account, "O" the credit account, "D" the debit one; without the main flag
// "P" and "O" end in "9" and "D" has "9" as its fourth digit. "000000"
// when no rule matches (or the rules are not open).
std::string FindPostingRuleAccount(std::string_view skp, uint8_t assetType, bool mainAccount, char letter);

// The check before a rule is saved: the message and the number of the field
// it names (0 the kind, 3 SKP from, 4 SKP to); empty when the rule stands.
std::string ValidateAssetPostingRule(const TAssetPostingRule& r, int& field);

// MA_CUCTO.DBF: CISMDRPO C2, CISSKPOD C6, CISSKPDO C6, ZNMD C1, SUAUMD C6,
// ZNDAL C1, SUAUDAL C6, TYPUCTOVAN, PORADI, TYPMAOD, TYPMADO N3.
void DefinePostingRuleDbfFields(exchange::TDbfFile& dbf);
void WritePostingRuleToDbf(exchange::TDbfFile& dbf, const uint8_t* record);
// "+" gives 0, "-" 1, any other sign text leaves the sign as it is.
void ReadPostingRuleFromDbf(exchange::TDbfFile& dbf, uint8_t* record);
void ExportPostingRulesDbf(recfile::TRecordFile* file);
void ImportPostingRulesDbf(recfile::TRecordFile* file);

}  // namespace orb::assets
