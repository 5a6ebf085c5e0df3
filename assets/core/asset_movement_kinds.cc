/*
 * Reads and matches the records of two asset lists, the movement kinds and the posting rules, and
 * exchanges the rules with a dBASE file. Each list has one file and one current record in shared
 * list state, so a later look-up replaces what an earlier one left there. Rules are found by one
 * walk over key 1, which serves both the caller's procedure and the default account of a card.
 * Failed reads and finished walks reset the engine status, so that a mere miss does not linger as
 * an error.
 */
#include "assets/core/asset_movement_kinds.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "assets/core/asset_code_lists.h"
#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "common/table_passes.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/assets/asset_code_lists.h"
#include "records/codelists/code_list.h"

namespace orb::assets {

using codelists::Cut;
using codelists::Pad;

namespace {

constexpr TAssetListId kKinds = TAssetListId::MovementKinds;
constexpr TAssetListId kRules = TAssetListId::PostingRules;

// Stored numbers and searched codes both pass through this form; a code in another form would miss
// its key.
std::string KindCode(std::string_view code) { return common::RightAlignNumber(Cut(code, 2), 2); }

}  // namespace

// ---- Movement kinds ----

void OpenAssetMovementKinds() { OpenAssetList(kKinds); }
void CloseAssetMovementKinds() { CloseAssetList(kKinds); }
bool AssetMovementKindsOpen() { return IsAssetListOpen(kKinds); }
recfile::TRecordFile* AssetMovementKindFile() { return AssetList(kKinds).File; }
// The typed view lies over the list's shared buffer, so a reference kept across another look-up
// shows the newer record.
TAssetMovementKind& AssetMovementKindRecord() { return AssetList(kKinds).As<TAssetMovementKind>(); }

bool ReadAssetMovementKind(std::string_view code) {
  // With the table closed the answer is a miss and the buffer keeps its former contents; a miss in
  // an open table clears it.
  if (!AssetMovementKindsOpen()) return false;
  TAssetListState& s = AssetList(kKinds);
  std::fill(s.Record.begin(), s.Record.end(), 0);
  // The read takes its key from the record buffer, so the number is put into an otherwise empty
  // record first.
  s.As<TAssetMovementKind>().Number = KindCode(code);
  if (recfile::ReadRecordByMainKey(s.File, s.Current())) return true;
  recfile::ResetEngineStatus();
  // Without this the searched number would stay in the buffer and look like a kind that was found.
  std::fill(s.Record.begin(), s.Record.end(), 0);
  return false;
}

std::string AssetMovementKindName(std::string_view code) {
  // Found or not, the result is 35 characters wide, so list columns stay aligned. The look-up also
  // replaces the current kind.
  if (!ReadAssetMovementKind(code)) return std::string(35, ' ');
  return Pad(AssetMovementKindRecord().Name.view(), 35);
}

uint8_t AssetMovementKindType(std::string_view code) {
  // A missing kind and a kind whose type is 0 give the same answer; a caller that must tell them
  // apart uses ReadAssetMovementKind.
  return ReadAssetMovementKind(code) ? AssetMovementKindRecord().Type : 0;
}

void NewAssetMovementKind() {
  TAssetListState& s = AssetList(kKinds);
  std::fill(s.Record.begin(), s.Record.end(), 0);
  TAssetMovementKind& k = AssetMovementKindRecord();
  k.Version = kMovementKindVersion;
  // Stays "1" when the table is closed, since there is then no file to look for a free number in.
  // The new kind is only prepared in the buffer, not written.
  std::string next = "1";
  if (AssetMovementKindsOpen()) common::NextFreeNumberText(next, s.File);
  k.Number = KindCode(next);
  // Posted as itself until the user names another kind.
  k.PostAs = k.Number;
}

void ResetKindFieldAccess(recfile::TRecordFile* file) {
  // A buffer of its own keeps this pass from using the shared current kind as its work area.
  std::vector<uint8_t> buffer(kMovementKindLength, 0);
  recfile::ForEachSelectedRecord(
      recfile::SelectionState.Selection, " Oprava ", file, buffer.data(), [](recfile::TRecordFile* t, uint8_t* record) {
        // The change is made in a copy because UpdateRecord is given both the record as it was
        // read and the new one.
        TAssetMovementKind k;
        std::memcpy(&k, record, sizeof k);
        SetDefaultFieldAccess(k);
        return recfile::UpdateRecord(t, record, reinterpret_cast<uint8_t*>(&k), t->CurrentRecord);
      });
}

// ---- Posting rules ----

void OpenAssetPostingRules() { OpenAssetList(kRules); }
void CloseAssetPostingRules() { CloseAssetList(kRules); }
bool AssetPostingRulesOpen() { return IsAssetListOpen(kRules); }
recfile::TRecordFile* AssetPostingRuleFile() { return AssetList(kRules).File; }
TAssetPostingRule& AssetPostingRuleRecord() { return AssetList(kRules).As<TAssetPostingRule>(); }

void NewAssetPostingRule(TAssetPostingRule& r) {
  r = TAssetPostingRule{};
  r.Version = kPostingRuleVersion;
  // Asset types 0 and 1 are taken by a new rule; a card of type 2 does not match until the upper
  // bound is raised.
  r.TYPMAOD = 0;
  r.TYPMADO = 1;
  r.TYPUCTOVAN = 0;
  r.PORADI = 1;
}

namespace {

// Walks key 1 of the kind and hands each entry whose ranges take the type
// digit and the SKP text to the procedure (with the entry's record number);
// the procedure answers whether to go on.
bool WalkMatchingRules(std::string_view kind, uint8_t assetType, std::string_view skp,
                       const std::function<bool(int32_t number)>& proc) {
  // With the rules closed the procedure is not called and nothing matches, so callers need no test
  // of their own.
  if (!AssetPostingRulesOpen()) return false;
  recfile::TRecordFile* file = AssetPostingRuleFile();
  const std::string kindText = Pad(KindCode(kind), 2);
  const std::string type(1, char('0' + assetType % 10));
  // A key holds the kind (2 characters), type from and to (1 each), SKP from and to (6 each) and
  // one more character. Zeros and blanks make the lowest key of the kind, so the search lands on
  // its first rule.
  std::string key = kindText + "00" + std::string(12, ' ') + " ";
  int32_t number = 0;
  bool matched = false;
  bool found = recfile::SearchKeyAtLeast(file, key, number, 1);
  // Entries are sorted by kind first, so the first entry of another kind ends the walk.
  while (found && key.substr(0, 2) == kindText) {
    const std::string from = key.substr(4, 6), to = key.substr(10, 6);
    // Both ends of each range belong to it, and texts of equal width compare like numbers. A rule
    // for types 0 to 1 and SKP 291000 to 299999 takes type 1 with 295100. An entry that fails does
    // not end the walk, as a later one of the kind may still fit.
    if (key.substr(2, 1) <= type && key.substr(3, 1) >= type && from <= skp && to >= skp) {
      // Set before the call, so the result is true even when the procedure stops the walk or could
      // not read the rule.
      matched = true;
      if (!proc(number)) break;
    }
    found = recfile::NextKeyEntry(file, key, number, 1);
  }
  // Running past the last entry is a normal end, so whatever status the search left is cleared for
  // the next engine call.
  recfile::ResetEngineStatus();
  return matched;
}

}  // namespace

bool ForEachMatchingPostingRule(std::string_view kind, uint8_t assetType, std::string_view skp,
                                const std::function<void(const TAssetPostingRule&)>& proc) {
  // Key texts have six characters, so a short code must be filled before it is compared: "2951"
  // becomes "295100".
  const std::string code = common::ZeroFillRight(common::TrimText(skp), 6);
  recfile::TRecordFile* file = AssetPostingRuleFile();
  return WalkMatchingRules(kind, assetType, code, [&](int32_t number) {
    TAssetPostingRule r{};
    if (!recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&r), number)) {
      recfile::ResetEngineStatus();
      return true;  // a rule that cannot be read is skipped
    }
    // The file's position and the shared record are both set before the procedure runs, so it can
    // treat the rule as the current one.
    file->CurrentRecord = number;
    AssetPostingRuleRecord() = r;
    proc(r);
    return true;
  });
}

bool AssetPostingRuleHasText(const TAssetPostingRule& r, std::string_view search) {
  const std::string typeFrom(1, char('0' + r.TYPMAOD % 10)), typeTo(1, char('0' + r.TYPMADO % 10));
  // The codes are searched in their dashed form, so "29-51" finds 295100, while a run of digits
  // longer than a pair does not match the code itself.
  const std::string skpFrom = FormatSkpCode(r.CISSKPOD.view()), skpTo = FormatSkpCode(r.CISSKPDO.view());
  const std::string type = PostingTypeName(r.TYPUCTOVAN);
  return codelists::TextsHaveText(
      {r.CISMDRPO.view(), typeFrom, typeTo, skpFrom, skpTo, r.SUAUMD.view(), r.SUAUDAL.view(), type}, search);
}

std::string FindPostingRuleAccount(std::string_view skp, uint8_t assetType, bool mainAccount, char letter) {
  const char* kind = letter == 'P' ? "10" : letter == 'Z' ? "30" : "90";
  recfile::TRecordFile* file = AssetPostingRuleFile();
  std::string account;
  // The SKP is compared as given, without the zero filling of ForEachMatchingPostingRule, so the
  // caller must pass all six digits. "2951" sorts before "295100" and would miss a rule that
  // starts there.
  WalkMatchingRules(kind, assetType, skp, [&](int32_t number) {
    TAssetPostingRule r{};
    if (!recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&r), number)) {
      recfile::ResetEngineStatus();
      return true;
    }
    // Padding to six characters makes the positions written below exist. Without the main flag,
    // 042000 becomes 042009 for "P" and 042900 for "D".
    account = Pad((letter == 'O' ? r.SUAUDAL : r.SUAUMD).view(), 6);
    if (!mainAccount && (letter == 'P' || letter == 'O')) account[5] = '9';
    if (!mainAccount && letter == 'D') account[3] = '9';
    // The first rule that can be read decides; an unreadable one above lets the walk go on.
    return false;
  });
  return account.empty() ? std::string("000000") : account;
}

// The field number is set only together with a message; for a rule that stands, the caller's value
// is left as it was.
std::string ValidateAssetPostingRule(const TAssetPostingRule& r, int& field) {
  if (common::IsBlankOrZero(r.CISMDRPO.view())) {
    field = 0;
    return std::string("Druh pohybu nesmí být nulový."_kam);
  }
  if (common::IsBlankOrZero(r.CISSKPDO.view())) {
    field = 4;
    return std::string("Standardní klasifikace produktu [Do] nesmí být nulová."_kam);
  }
  // Equal bounds pass and make a rule for a single code. A blank lower bound passes too, because
  // blanks sort before digits.
  if (Pad(r.CISSKPOD.view(), 6) > Pad(r.CISSKPDO.view(), 6)) {
    field = 3;
    return std::string("SKP [Od] je větší než  SKP [Do]."_kam);
  }
  return {};
}

namespace {
// Names and members are paired by index, so the two arrays must be changed together and in the
// same order. Defining, writing and reading the dBASE fields all rely on them.
constexpr const char* kNumberFields[4] = {"TYPUCTOVAN", "PORADI", "TYPMAOD", "TYPMADO"};
constexpr uint8_t TAssetPostingRule::*kNumbers[4] = {&TAssetPostingRule::TYPUCTOVAN, &TAssetPostingRule::PORADI,
                                                     &TAssetPostingRule::TYPMAOD, &TAssetPostingRule::TYPMADO};
const char* SignText(uint8_t sign) { return sign == 1 ? "-" : "+"; }
void ReadSign(const std::string& text, uint8_t& sign) {
  if (text == "+") sign = 0;
  else if (text == "-") sign = 1;
}
}  // namespace

void DefinePostingRuleDbfFields(exchange::TDbfFile& dbf) {
  dbf.DbfAddField("CISMDRPO", 'C', 2, 0);
  dbf.DbfAddField("CISSKPOD", 'C', 6, 0);
  dbf.DbfAddField("CISSKPDO", 'C', 6, 0);
  dbf.DbfAddField("ZNMD", 'C', 1, 0);
  dbf.DbfAddField("SUAUMD", 'C', 6, 0);
  dbf.DbfAddField("ZNDAL", 'C', 1, 0);
  dbf.DbfAddField("SUAUDAL", 'C', 6, 0);
  for (const char* name : kNumberFields) dbf.DbfAddField(name, 'N', 3, 0);
}

void WritePostingRuleToDbf(exchange::TDbfFile& dbf, const uint8_t* record) {
  const auto& r = *reinterpret_cast<const TAssetPostingRule*>(record);
  dbf.DbfSetFieldText("CISMDRPO", r.CISMDRPO.view());
  dbf.DbfSetFieldText("CISSKPOD", r.CISSKPOD.view());
  dbf.DbfSetFieldText("CISSKPDO", r.CISSKPDO.view());
  dbf.DbfSetFieldText("ZNMD", SignText(r.ZNMD));
  dbf.DbfSetFieldText("SUAUMD", r.SUAUMD.view());
  dbf.DbfSetFieldText("ZNDAL", SignText(r.ZNDAL));
  dbf.DbfSetFieldText("SUAUDAL", r.SUAUDAL.view());
  // A byte is at most 255, so three digits always fit the field width of 3.
  for (int i = 0; i < 4; ++i)
    dbf.DbfSetFieldText(kNumberFields[i], common::RealToDecimalText(double(r.*kNumbers[i]), 3, 0));
}

void ReadPostingRuleFromDbf(exchange::TDbfFile& dbf, uint8_t* record) {
  auto& r = *reinterpret_cast<TAssetPostingRule*>(record);
  r.Version = kPostingRuleVersion;
  r.CISMDRPO = Cut(dbf.DbfGetFieldText("CISMDRPO"), 2);
  r.CISSKPOD = Cut(dbf.DbfGetFieldText("CISSKPOD"), 6);
  r.CISSKPDO = Cut(dbf.DbfGetFieldText("CISSKPDO"), 6);
  ReadSign(common::TrimText(dbf.DbfGetFieldText("ZNMD")), r.ZNMD);
  r.SUAUMD = Cut(dbf.DbfGetFieldText("SUAUMD"), 6);
  ReadSign(common::TrimText(dbf.DbfGetFieldText("ZNDAL")), r.ZNDAL);
  r.SUAUDAL = Cut(dbf.DbfGetFieldText("SUAUDAL"), 6);
  for (int i = 0; i < 4; ++i) {
    std::string digits;
    for (char c : dbf.DbfGetFieldText(kNumberFields[i]))
      if (c != ' ') digits += c;
    // A blank field leaves no digits and is read as 0.
    r.*kNumbers[i] = uint8_t(std::atoi(digits.c_str()));
  }
  // Comes last because it works on the whole rule, after each field from the file has been stored.
  NormalizeAssetPostingRule(r);
}

void ExportPostingRulesDbf(recfile::TRecordFile* file) {
  exchange::ExportToDbf(file, 1, "MA_CUCTO.DBF", "druhu pohybu", "00", DefinePostingRuleDbfFields,
                        WritePostingRuleToDbf);
}

void ImportPostingRulesDbf(recfile::TRecordFile* file) {
  exchange::ImportFromDbf(file, 1, "MA_CUCTO.DBF", "druhu pohybu", "00", ReadPostingRuleFromDbf,
                          DefinePostingRuleDbfFields);
}

int AssetMovementKindValue(std::string_view code) {
  const std::string t = common::TrimText(code);
  if (t.empty()) return 0;
  int v = 0;
  for (char c : t) {
    // One character that is not a digit voids the whole code: "1A" gives 0, not 1, while "30"
    // gives 3 and then 3 * 10 + 0 = 30. The sum has no bound of its own, so it relies on short
    // codes.
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
  }
  return v;
}

}  // namespace orb::assets
