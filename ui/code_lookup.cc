/*
 * Checks a code typed into an entry field against a code list and, when it is missing, lets the
 * user pick from the list or add a record. LookupCodeValue runs the whole course; the caller's
 * callbacks carry the code between text and record and open the list or the new-record form.
 * CodeLookup holds the shared options, and RecordFormState tells the forms that a lookup is under
 * way.
 */
#include "ui/code_lookup.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "ui/browse_access.h"
#include "ui/entry_loop.h"
#include "ui/field_pictures.h"
#include "ui/message_boxes.h"
#include "ui/number_text.h"
#include "ui/record_form.h"

namespace orb::ui {

using recfile::TRecordFile;

TCodeLookupState CodeLookup;
THook<uint8_t(std::string_view)> ListOrNewCodeHook{[](std::string_view text) { return AskListOrNew(text); }};

void ResetCodeLookup() {
  CodeLookup = TCodeLookupState{};
  ListOrNewCodeHook.Reset();
}

// An empty text is not all nines, so a blank field does not pass as the accepted filler value.
bool IsAllNines(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c != '9') return false;
  return true;
}

bool AskCodeNotFound(std::string_view caption, std::string_view value) {
  std::string text(caption);
  text += std::string("Údaj : [\x01"_kam) + TrimText(value) + "\x01]";
  text += std::string("~Hodnota vstupního údaje nebyla nalezena ! "_kam);
  text += "~\x03" "Chcete se podívat do seznamu ?\x03";
  return QuestionHook(text);
}

// Asks through the replaceable hook; LookupCodeValue acts on answer 3 (list) and 4 (new record)
// and takes any other as a refusal.
uint8_t AskListOrNewCode(std::string_view caption, std::string_view value) {
  std::string text(caption);
  text += std::string("Údaj : ["_kam) + TrimText(value) + "]";
  text += std::string("~~\x02Uvedený údaj nebyl v číselníku nalezen !"_kam);
  return ListOrNewCodeHook(text);
}

namespace {

// The field's text without the literals of its picture.
std::string InputText(const TEntryField& f) {
  if (f.picture.empty()) return f.text;
  const std::vector<bool> mask = PictureInputMask(f.picture);
  std::string r;
  // Characters beyond the end of the mask are kept. If the mask marks the dash of "12-34" as a
  // literal, the result is "1234".
  for (size_t i = 0; i < f.text.size(); ++i)
    if (i >= mask.size() || mask[i]) r += f.text[i];
  return r;
}

}  // namespace

bool LookupCodeValue(TRecordFile* list, uint8_t* record, const TCodeToRecordProc& textToRecord,
                     const TRecordToCodeProc& recordToText, const TCodePickProc& pick,
                     const TCodeNewRecordProc& newRecord, TEntryField& field, uint8_t& errorCode,
                     std::string& /*message*/) {
  // The error code is set before any test and stays at 10 even on success, so the return value
  // alone tells whether the code was accepted.
  errorCode = 10;
  bool result = false;
  const uint8_t command = LastEntryCommand();
  uint8_t commandOut = command;
  if (!recfile::IsRecordFileAllocated(list) || record == nullptr) return false;
  const uint8_t level = BrowserAccessLevel(list);
  if (level == kAccessDenied) {
    ReportNoAccessToFile(list);
    return false;
  }
  const bool changed = (field.flags & effValueDiffers) != 0;
  const bool oldLookup = RecordFormState.LookupInProgress;
  // Set only after the early returns, because it is restored at one place at the end; a return
  // added in between would leave it on. The saved value lets lookups nest.
  RecordFormState.LookupInProgress = true;

  std::string text = TrimText(InputText(field));
  const bool empty = text.empty();
  // A blank or zero value, an unchanged one, or all nines where the option allows them needs no
  // search in the list.
  const bool noLookup = IsBlankOrZero(text) || !changed || (CodeLookup.AcceptAllNines && IsAllNines(text));
  const std::string caption = BoxedLineHook(list->Description);

  auto pickFromList = [&] {
    // A pick that returns false means a record was chosen; true, or no pick routine, leaves the
    // text as it was.
    if (pick && !pick(list, true)) {
      if (recordToText) recordToText(text, record);
      return true;
    }
    return false;
  };
  auto enterNew = [&] {
    if (textToRecord) textToRecord(text, record);
    RecordFormState.ClearNewRecord = false;  // the new record keeps the typed code
    // The routine reports success with 0, so a missing one counts as 1 and ends as a failure.
    const uint8_t r = newRecord ? newRecord(list, true, false) : 1;
    RecordFormState.ClearNewRecord = true;
    if (r != 0) return false;
    if (recordToText) recordToText(text, record);
    return true;
  };

  // Commands 39 and 41 ask for a new record and for the list, so they go on even with a value that
  // would be accepted as it stands. An empty field goes on too and is offered the list.
  if (noLookup && command != 39 && command != 41 && !empty) {
    result = true;
  } else {
    // The code in its normal form (case, leading zeros).
    if (textToRecord) textToRecord(text, record);
    if (recordToText) recordToText(text, record);
    if (recfile::HasRecords(list)) {
      if (empty || command == 41) {
        commandOut = ecEnter;
        result = pickFromList();
        // Leaving the list without a choice hands back ecRestore instead of ecEnter.
        if (!result) commandOut = ecRestore;
      } else if (command == 39) {
        commandOut = ecEnter;
        if (level == kAccessReadOnly) ReportNoAccessToFile(list);
        else result = enterNew();
      } else {
        if (textToRecord) textToRecord(text, record);
        if (recfile::ReadRecordByKey(list, record, CodeLookup.LookupKeyNumber)) {
          result = true;
        } else {
          recfile::ResetEngineStatus();
          if (textToRecord) textToRecord(text, record);
          if (level == kAccessReadOnly) {
            if (AskCodeNotFound(caption, text)) result = pickFromList();
          } else {
            switch (AskListOrNewCode(caption, text)) {
              case 3: {
                // The list opens at the nearest code not below the typed one: with 100 and 110
                // present, 105 leads to 110. Beyond the last code nothing is found, and
                // KeepCurrent stays 0.
                recfile::BuildKeyString(list->CurrentKeyText, list->KeyBuilder, record, CodeLookup.LookupKeyNumber);
                int32_t n = 0;
                const bool found = recfile::SearchKeyAtLeast(list, list->CurrentKeyText, n, CodeLookup.LookupKeyNumber);
                if (found) list->CurrentRecord = n;
                else recfile::ResetEngineStatus();
                list->KeepCurrent = found ? 1 : 0;
                result = pickFromList();
                break;
              }
              case 4:
                result = enterNew();
                break;
              default:
                break;
            }
          }
        }
      }
    } else if (level == kAccessReadOnly) {
      ReportNoAccessToFile(list);
    } else if (AskNewRecords(list)) {
      result = enterNew();
    }
  }

  // The field takes the text even after a failed lookup, by then normalised or replaced by the
  // chosen code, and convert has to run after that to work from the new text.
  field.text = text;
  if (field.convert != nullptr) field.convert(field, true);
  RecordFormState.LookupInProgress = oldLookup;
  LastEntryCommand() = commandOut;
  return result;
}

}  // namespace orb::ui
