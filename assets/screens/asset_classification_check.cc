// The check of a product classification code: a code of the list, or one
// picked from the codes it begins, or a new one entered.
#include "assets/screens/asset_code_list_screens.h"

#include <array>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/screens/stock_list_screens.h"
#include "common/number_text.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "ui/lists/browse_access.h"
#include "records/shell/install_record.h"
#include "assets/screens/asset_code_list_form.h"

namespace orb::assets {

using codelists::Cut;
using namespace code_list_form;

namespace {

constexpr uint8_t kNewRecordCommand = 39;
constexpr uint8_t kPickListCommand = 41;
constexpr uint8_t kContinueSearchCommand = 34;

std::string& SkpPrefix() {
  static std::string prefix;
  return prefix;
}

bool SkpPrefixTest(const uint8_t* record) {
  const auto& c = *reinterpret_cast<const TProductClassification*>(record);
  return c.Type == 0 && c.Skp.view().substr(0, SkpPrefix().size()) == SkpPrefix();
}

// The items whose SKP begins with the prefix, in select mode; the SKP of
// the chosen one, or nothing when the list was left.
bool PickByPrefix(std::string_view prefix, std::string& chosen) {
  TAssetListState& s = L(Id::Classification);
  SkpPrefix() = std::string(prefix.substr(0, std::min<size_t>(prefix.size(), 6)));
  const recfile::TRecordTestProc keptTest = s.File->MarkTest;
  const uint8_t keptOnly = s.File->SelectionOnly;
  s.File->MarkTest = SkpPrefixTest;
  s.File->SelectionOnly = 1;
  // F2 would drop the prefix filter and offer the sections and the other
  // items: the browse's continue-search command does nothing here.
  const auto outer = ui::BrowseCommandHook.Get();
  ui::BrowseCommandHook.Set([outer](recfile::TRecordFile* table) {
    if (table->BrowseCommand == kContinueSearchCommand) {
      table->BrowseCommand = 0;
      return false;
    }
    return outer(table);
  });
  const bool left = BrowseAssetList(Id::Classification, true);
  ui::BrowseCommandHook.Set(outer);
  s.File->MarkTest = keptTest;
  s.File->SelectionOnly = keptOnly;
  if (left) return false;
  chosen = common::TrimText(s.As<TProductClassification>().Skp.view());
  return true;
}

bool EnterNewClassification(std::string_view skp) {
  TAssetListState& s = L(Id::Classification);
  if (common::BrowserAccessLevel(s.File) == common::kAccessReadOnly) {
    common::ReportNoAccessToFile(s.File);
    return false;
  }
  NewRecord(Id::Classification);
  s.As<TProductClassification>().Skp = SkpNormalForm(skp);
  LoadTexts(Id::Classification);
  return ui::EditRecordForm(
             s.File, true, false, [] {}, FormProcOf(Id::Classification), s.Saved.data(), s.Current()) == 0;
}

}  // namespace

bool ValidateSkpCode(ui::TEntryField& field, uint8_t& code, std::string& message) {
  // A refused code has been spoken of by the boxes of the check itself (the
  // access refused, the code not found, the list or the new record's form
  // left): the entry screen refuses it without a box of its own.
  code = 10;
  (void)message;
  TAssetListState& s = L(Id::Classification);
  if (!IsAssetListOpen(Id::Classification)) return true;
  if (common::BrowserAccessLevel(s.File) == common::kAccessDenied) {
    common::ReportAccessDenied();
    return false;
  }
  std::string text;
  for (char ch : field.text)
    if (ch != '-') text += ch;
  const uint8_t command = ui::LastEntryCommand();
  const uint8_t level = shell::InstallationRecord().UserLevel;
  const bool zeros = text.find('0') != std::string::npos && text.find_first_not_of("0 ") == std::string::npos;
  if (zeros && command != kPickListCommand && command != kNewRecordCommand && (level == 2 || level == 3)) return true;
  const std::string trimmed = common::TrimText(text.substr(0, std::min<size_t>(text.size(), 6)));
  std::string result = trimmed;
  bool accepted = false;
  if (recfile::UsedRecordCount(s.File) == 0) {
    if (common::BrowserAccessLevel(s.File) == common::kAccessReadOnly) common::ReportNoAccessToFile(s.File);
    else if (ui::AskNewRecords(s.File)) accepted = EnterNewClassification(trimmed);
  } else if (trimmed.empty() || command == kPickListCommand) {
    accepted = PickByPrefix(trimmed, result);
  } else if (command == kNewRecordCommand) {
    // The new-record key opens the form for the code typed, however short.
    accepted = EnterNewClassification(trimmed);
  } else if (trimmed.size() < 6) {
    accepted = PickByPrefix(trimmed, result);
  } else {
    // Key 1 is the SKP with the CZ-CC and the OS: the SKP is looked up as
    // the key's beginning, so whatever CZ-CC and OS an earlier record left
    // in the buffer do not decide; the buffer then holds the record found.
    const std::string skp = SkpNormalForm(trimmed);
    std::string key = skp;
    int32_t number = 0;
    accepted = recfile::SearchKeyAtLeast(s.File, key, number, 1) && key.compare(0, skp.size(), skp) == 0 &&
               recfile::ReadRecordAt(s.File, s.Current(), number);
    if (!accepted) {
      recfile::ResetEngineStatus();
      std::string question = BoxedLineHook(s.File->Description);
      question += std::string("Údaj : [\x01"_kam) + trimmed + "\x01]";
      question += std::string("~Hodnota vstupního údaje nebyla nalezena ! "_kam);
      question +=
          "~\x03"
          "Chcete se podívat do seznamu ?\x03"_kam;
      if (QuestionHook(question)) accepted = PickByPrefix(trimmed, result);
    }
  }
  if (accepted) field.text = SkpNormalForm(result);
  return accepted;
}

}  // namespace orb::assets
