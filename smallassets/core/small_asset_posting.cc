/*
 * Turns the current period's small-asset movement documents into link records appended to the file
 * in ledger::LinkFiles(). A run either copies the saved records of a closed period or opens the
 * register's files and walks the documents, joining each with its card and its posting rules. The
 * run with its own protocol puts a newly made file into that shared variable and restores the
 * earlier one afterwards. A problem with one document does not stop the run; it sets the shared
 * processing-error switch, from which the results are read, so the order of clearing, saving and
 * merging that switch matters.
 */
#include "smallassets/core/small_asset_posting.h"

#include <cmath>
#include <vector>

#include "assets/core/asset_code_lists.h"
#include "base/kamenicky.h"
#include "base/progress.h"
#include "closing/core/document_transfer.h"
#include "common/amount_pictures.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "ledger/core/link_fields.h"
#include "ledger/core/link_files.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "common/table_passes.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/assets/asset_code_lists.h"
#include "records/shell/folders.h"
#include "smallassets/core/small_asset_config.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets/core/small_asset_movements.h"
#include "smallassets/core/small_asset_posting_rules.h"
#include "smallassets/core/small_asset_tables.h"

namespace orb::smallassets {

namespace {

std::string S(std::string_view t) { return std::string(t); }

bool& ErrorSwitch() { return closing::ProcessingRun().ProcessingErrors; }

std::string Trim(std::string_view t) { return common::TrimText(t); }

// The inventory number of 8 characters with its leading blanks as zeros.
std::string InventoryDigits(std::string_view inventory) {
  // Right-aligned to eight characters first, so "1234" becomes "    1234" and then "00001234". A
  // blank inside the number would become a zero too.
  std::string k = common::RightAlignNumber(inventory, 8);
  for (char& c : k)
    if (c == ' ') c = '0';
  return k;
}

// Setting the switch here means that whatever is written to the protocol also makes the run count
// as failed. The empty line at the end separates the blocks.
void ProtocolBlock(std::initializer_list<std::string> lines) {
  ErrorSwitch() = true;
  print::WriteReportLine("[Zaúčtování pohybů drobného majetku]"_kam);
  for (const std::string& l : lines) print::WriteReportLine(l);
  print::WriteReportLine("");
}

// The current period's documents stand in key 2 under its two-byte code.
bool InCurrentPeriod(const std::string& key, const std::string& code) { return key.compare(0, 2, code) == 0; }

}  // namespace

bool& SmallAssetLinkCopyStopped() {
  static bool stopped = false;
  return stopped;
}

// Tells whether the account is usable: true for an ordinary account or a resolved placeholder,
// false when "999999" has to stay. The lookup leaves its record in the list's state, and the
// checks below compare the answer with that record.
bool ResolveKindAccount(std::string_view kind, std::string& account) {
  if (account != "999999") return true;
  const std::string found = assets::SmallAssetKindAccount(kind, 'S');
  if (Trim(found).empty()) return false;
  // A kind the list does not know answers "000000" while its record holds
  // no such account: the placeholder then stays, as for a kind without an
  // account, so the posting never goes to an empty account.
  const assets::TAssetListState& s = assets::AssetList(assets::TAssetListId::Kinds);
  // The buffer must hold a whole kind record before it is viewed as one; a shorter one counts as
  // an unknown kind.
  if (s.Record.size() < sizeof(assets::TSmallAssetKind)) return false;
  const auto& k = *reinterpret_cast<const assets::TSmallAssetKind*>(s.Record.data());
  if (k.StateAccount.str() != found) return false;
  account = found;
  return true;
}

bool BuildSmallAssetLinkRecord(const TSmallAssetPostingRule& rule, const TSmallAssetMovement& m,
                               const TSmallAssetCard& card, ledger::TLinkRecord& r) {
  ledger::ClearLinkRecord(r);
  if (rule.Amount == paNone) return false;
  std::string md = rule.AccountMD.str(), dal = rule.AccountDAL.str();
  // Both sides use the card's kind, so when the MD placeholder cannot be resolved a DAL
  // placeholder could not be either, and skipping the second call loses nothing. An MD account
  // that is no placeholder answers true, so DAL is still tried.
  if (ResolveKindAccount(card.DMDRUH.view(), md)) ResolveKindAccount(card.DMDRUH.view(), dal);
  ledger::ClearLinkRecord(r);
  ledger::SetLinkRecordField(r, 1, md);
  ledger::SetLinkRecordField(r, 2, dal);
  ledger::SetLinkRecordField(r, 3, "NM+");
  ledger::SetLinkRecordField(r, 4, "  9103");
  ledger::SetLinkRecordField(r, 5, common::NormalizeCodeTail6(m.POFAKTURA.view()));
  ledger::SetLinkRecordField(r, 6, "0000");
  ledger::SetLinkRecordField(r, 7, "0000");
  ledger::SetLinkRecordField(r, 8, "000");
  ledger::SetLinkRecordField(r, 9, "00000");
  ledger::SetLinkRecordField(r, 10, m.DMSTREDISK.view());
  ledger::SetLinkRecordField(r, 11, "000000");
  ledger::SetLinkRecordField(r, 12, m.DMSTREDISK.view());
  r.POHYB = uint8_t(std::lround(common::NumberTextValue(m.PODDRPO.view())) & 0xFF);
  // Eight digits of the inventory number and seven zeros give 15 characters, for example
  // "000012340000000" for inventory number 1234.
  ledger::SetLinkRecordField(r, 14, InventoryDigits(m.DMINVCIS.view()) + "0000000");
  ledger::SetLinkRecordField(r, 15,
                             Trim(SmallAssetMovementKindName(m.PODDRPO.view())) + ", " + Trim(card.DMINVCIS.view()) +
                                 ", " + Trim(card.DMNAZEV.view()));
  ledger::SetLinkRecordField(r, 17, m.POFAKTURA.view());
  r.DATUM = m.DMDZMENY;
  r.OBDOBI = uint16_t(common::PeriodNumber(shell::Naming().UcetniObdobi));
  r.DENSPLAT = uint16_t(common::DayNumberToShortDate(m.DMDZMENY));
  // With a new total of 1500 and an earlier one of 1200, paTotalChange gives 300 and paTotal gives
  // 1500. A cancelled receipt or issue turns the sign, so 300 becomes -300. Any other rule amount
  // leaves zero, and the record is then not posted.
  double amount = 0;
  if (rule.Amount == paTotalChange) amount = m.DMCELKCENA.ToDouble() - m.DMSCELKCEN.ToDouble();
  else if (rule.Amount == paTotal) amount = m.DMCELKCENA.ToDouble();
  if (m.POTYPPOHYB == smCancelledReceipt || m.POTYPPOHYB == smCancelledIssue) amount = -amount;
  r.MD = amount;
  r.DAL = 0.0;
  // The test reads the stored field back, so what decides is the amount the record really carries.
  return r.MD.ToDouble() != 0;
}

void PostSmallAssetMovement(int32_t number) {
  TSmallAssetTable<TSmallAssetMovement>& mv = SmallAssetMovements();
  if (!recfile::ReadRecordAt(mv.File, mv.Bytes(), number)) {
    recfile::ResetEngineStatus();
    ProtocolBlock({S("  Nelze načíst doklad pohybu : "_kam) + std::to_string(number)});
    return;
  }
  // Document and card are copied out of the shared table records, so later reads into those tables
  // cannot change them while the rules are being applied.
  const TSmallAssetMovement m = mv.Record;
  if (!FindTargetCard(m)) {
    ProtocolBlock({S("  V matričním souboru chybí karta drobného majetku : "_kam) + m.DMINVCIS.str(),
                   S("  Opravte doklad v pohybu drobného majetku číslo   : "_kam) + m.PODOKLAD.str()});
    return;
  }
  const TSmallAssetCard card = SmallAssetCards().Record;
  const std::string postAs = LoadPostingMovementKind(m);
  // Matched means that a rule exists for the two kinds, not that something was posted. A rule with
  // no amount skips only itself, and the protocol then reports no missing rule.
  const bool matched = ForEachMatchingPostingRule(postAs, m.DMDRUH.view(), [&](const TSmallAssetPostingRule& rule) {
    ledger::TLinkRecord& r = ledger::LinkFiles().Record;
    if (!BuildSmallAssetLinkRecord(rule, m, card, r)) return;
    if (!ledger::AppendLinkRecordPair(ledger::LinkFiles().File, r)) {
      recfile::ResetEngineStatus();
      ErrorSwitch() = true;
    }
  });
  if (!matched) {
    ProtocolBlock({S("  Druh pohybu : "_kam) + m.PODDRPO.str(), S("  Druh drobného majetku : "_kam) + m.DMDRUH.str(),
                   S("V číselníku zaúčtování pohybu drobného majetku chybí účetní předpis."_kam)});
  }
}

void PostSmallAssetMovements() {
  recfile::TRecordFile* file = SmallAssetMovements().File;
  if (file == nullptr) return;
  const std::string code = common::PeriodCodeText(shell::Naming().UcetniObdobi);
  // Key 2 holds the period code and a document number of six characters; blanks sort before
  // digits, so these two keys enclose the period. The positions found serve only the progress
  // total: 5 to 9 gives 5 documents, and a reversed range gives 0.
  std::string low = code + "     0", high = code + "999999";
  progress::Open("Zaúčtování pohybů drobného majetku"_kam);
  int32_t lowPos = 0, highPos = 0, scale = 1;
  recfile::KeyRangePositions(file, lowPos, highPos, scale, low, high, 2);
  recfile::ResetEngineStatus();
  const uint32_t total = highPos >= lowPos ? uint32_t(highPos - lowPos + 1) : 0;
  // The numbers first: posting reads other files and the document file by
  // number only, but the walk must not depend on that.
  std::vector<int32_t> numbers;
  std::string key = low;
  int32_t number = 0;
  for (bool found = recfile::SearchKeyAtLeast(file, key, number, 2); found && InCurrentPeriod(key, code);
       found = recfile::NextKeyEntry(file, key, number, 2))
    numbers.push_back(number);
  // The walk ends on a failed search or step when no further key exists; that status is cleared so
  // that the posting does not start with it.
  recfile::ResetEngineStatus();
  uint32_t done = 0;
  for (int32_t n : numbers) {
    progress::Show(++done, total);
    PostSmallAssetMovement(n);
  }
  recfile::ResetEngineStatus();
  progress::Close();
}

void CopySmallAssetLinkFile(recfile::TRecordFile* source, recfile::TRecordFile* target) {
  // Once a copy was interrupted the switch keeps later copies from starting, until a caller clears
  // it through the reference. Records appended before the interruption stay in the target.
  if (SmallAssetLinkCopyStopped() || source == nullptr || target == nullptr) return;
  ledger::TLinkRecord r{};
  const int32_t n = recfile::FileSizeInRecords(source);
  for (int32_t i = 1; i < n; ++i) {
    if (progress::AskInterruptOnKey()) {
      SmallAssetLinkCopyStopped() = true;
      return;
    }
    if (!recfile::ReadRecordAt(source, ledger::LinkBytes(r), i)) {
      recfile::ResetEngineStatus();
      continue;
    }
    if (recfile::IsPointerSet(ledger::LinkBytes(r))) continue;
    if (!ledger::AppendLinkRecord(target, r)) {
      recfile::ResetEngineStatus();
      ErrorSwitch() = true;
    }
  }
}

bool SmallAssetsPostingRun(bool useSavedFile) {
  if (useSavedFile && SmallAssetPeriodClosed()) {
    // A closed period's postings are the ones saved at its processing; a
    // period without them gets no empty file.
    const std::string name = ledger::LinkFilePath(ledger::lfSmallAssets);
    platform::TDosError e{};
    recfile::PRecordFile saved = nullptr;
    if (!name.empty() && platform::FileExists(name + ".DAT", e) && ledger::OpenLinkFile(saved, ledger::lfSmallAssets)) {
      CopySmallAssetLinkFile(saved, ledger::LinkFiles().File);
      ledger::CloseLinkFile(saved);
    }
    // The switch is not cleared on this path, so an error set earlier in the same processing also
    // makes the answer false.
    return !ErrorSwitch();
  }
  bool ok = true;
  if (OpenSmallAssetCards(false, false, true)) {
    // The switch is put aside and cleared so that the answer covers this run alone, then merged
    // back. After an earlier error and a run without problems the function answers true while the
    // switch ends up set again.
    const bool errorsBefore = ErrorSwitch();
    ErrorSwitch() = false;
    OpenSmallAssetPostingRules();
    OpenSmallAssetMovements();
    OpenSmallAssetMovementKinds();
    assets::OpenAssetList(assets::TAssetListId::Kinds);
    PostSmallAssetMovements();
    WriteSmallAssetUpdateFlag();
    assets::CloseAssetList(assets::TAssetListId::Kinds);
    CloseSmallAssetMovementKinds();
    CloseSmallAssetMovements();
    CloseSmallAssetPostingRules();
    CloseSmallAssetCards();
    ok = !ErrorSwitch();
    ErrorSwitch() = ErrorSwitch() || errorsBefore;
  }
  return ok;
}

bool PostSmallAssetsWithProtocol(bool ownProtocol) {
  // Set in advance and cleared only once the linking file has been made, so a failed creation
  // counts as an error and the protocol is shown.
  ErrorSwitch() = true;
  std::string protocol;
  if (ownProtocol) {
    print::ResetReportOutput();
    print::ReportOutput().ReportFileName = shell::GetErrorProtocolName();
    // A true answer means that the output could not be opened; the function then leaves before any
    // linking file is touched.
    if (print::OpenReportOutput(ledger::PrintProcessingProtocolHeader)) return false;
    protocol = print::ReportOutput().ReportFileName;
  }
  // The period's postings are made anew each time, so a repeated run does
  // not add its records a second time.
  recfile::PRecordFile file = nullptr;
  bool made = false;
  if (ledger::CreateAndOpenLinkFile(file, ledger::lfSmallAssets)) {
    made = true;
    ErrorSwitch() = false;
    ledger::TLinkFilesState& links = ledger::LinkFiles();
    // The posting writes to whatever file the shared variable holds, so the caller's file and
    // month type are kept here and put back after the new file is closed. Leaving out the
    // restoring would send later records to a closed file.
    recfile::PRecordFile kept = links.File;
    const uint8_t keptType = ledger::CurrentMonthType();
    links.File = file;
    ledger::SetCurrentMonthType(30);
    SmallAssetsPostingRun(false);
    ledger::CloseLinkFile(links.File);
    links.File = kept;
    ledger::SetCurrentMonthType(keptType);
  }
  if (ownProtocol) {
    // The output is closed before the protocol is shown or deleted, so the viewer gets the
    // complete text and the file is no longer in use.
    print::CloseReportOutput();
    if (ErrorSwitch()) recfile::ViewReportHook(protocol);
    else platform::DeleteFile(protocol);
  }
  return made && !ErrorSwitch();
}

bool PostSmallAssetsInMonthlyRun() {
  LoadSmallAssetConfig();
  // The linking file must already be open: this step appends to it and neither opens nor closes
  // it.
  SmallAssetsPostingRun(true);
  return true;
}

}  // namespace orb::smallassets
