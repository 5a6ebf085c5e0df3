/*
 * Checks a code typed in a form against its code list and, when it is not found, lets the user
 * pick a record or enter a new one. LookupCodeValue serves an entry field and LookupCodeValueAlt
 * an item reached through callbacks; both decide whether a lookup is needed and then hand over to
 * TLookupRun. The code travels through the caller's record buffer: textToRecord puts it there, the
 * key is made from it, and recordToText brings the chosen code back. The last entry command is
 * read at the start and written back at the end, so a lookup can change how the form goes on.
 */
#include "ui/lists/code_lookup.h"

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "ui/lists/browse_access.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/field_pictures.h"
#include "ui/entry/message_boxes.h"
#include "common/number_text.h"
#include "ui/lists/record_form.h"

namespace orb::ui {
using namespace orb::common;

using recfile::TRecordFile;

TCodeLookupState CodeLookup;
THook<uint8_t(std::string_view)> ListOrNewCodeHook{[](std::string_view text) { return AskListOrNew(text); }};

void ResetCodeLookup() {
  CodeLookup = TCodeLookupState{};
  ListOrNewCodeHook.Reset();
}

// An empty text is not all nines, so an empty field cannot pass as the accepted "999" kind of
// code.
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
  text +=
      "~\x03"
      "Chcete se podívat do seznamu ?\x03"_kam;
  return QuestionHook(text);
}

// The answer is read in TLookupRun::Run: 3 opens the list, 4 enters a new record, and any other
// value leaves the code not found.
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
  // Positions past the end of the mask are kept. With a mask of yes, yes, no, yes the text "12-3"
  // becomes "123".
  for (size_t i = 0; i < f.text.size(); ++i)
    if (i >= mask.size() || mask[i]) r += f.text[i];
  return r;
}

}  // namespace

namespace {

// The lookup shared by both forms. text is the field's value (in and out,
// in its normal form); fromRecord is set when text was made from a record
// of the code list that the record buffer holds.
struct TLookupRun {
  TRecordFile* list;
  uint8_t* record;
  // The procedures are held by reference, so they must outlive the run; both callers use the run
  // within the block that creates it.
  const TCodeToRecordProc& textToRecord;
  const TRecordToCodeProc& recordToText;
  const TCodePickProc& pick;
  const TCodeNewRecordProc& newRecord;
  int keyNumber;
  std::string caption;
  uint8_t level;
  bool fromRecord = false;

  bool PickFromList(std::string& text) {
    // pick is called in select mode and follows BrowseLoop's convention: false means a record was
    // chosen and its image is in the record buffer. Without a choice the text stays as it was.
    if (pick && !pick(list, true)) {
      if (recordToText) recordToText(text, record);
      fromRecord = true;
      return true;
    }
    return false;
  }
  bool EnterNew(std::string& text) {
    if (textToRecord) textToRecord(text, record);
    RecordFormState.ClearNewRecord = false;  // the new record keeps the typed code
    const uint8_t r = newRecord ? newRecord(list, true, false) : 1;
    // Put back before the result is tested, so a cancelled entry does not leave the flag off for
    // later new records. A result of 0 means the record was entered; a missing procedure counts as
    // 1, a failure.
    RecordFormState.ClearNewRecord = true;
    if (r != 0) return false;
    if (recordToText) recordToText(text, record);
    fromRecord = true;
    return true;
  }
  // Steps after the no-lookup test: the result, and the command to return.
  bool Run(std::string& text, bool empty, uint8_t command, uint8_t& commandOut) {
    bool result = false;
    // The code in its normal form (case, leading zeros).
    if (textToRecord) textToRecord(text, record);
    if (recordToText) recordToText(text, record);
    if (recfile::HasRecords(list)) {
      // An empty code or command 41 goes straight to the list. A pick goes on as ecEnter, and
      // leaving the list without one turns the command into ecRestore.
      if (empty || command == 41) {
        commandOut = ecEnter;
        result = PickFromList(text);
        if (!result) commandOut = ecRestore;
      } else if (command == 39) {
        commandOut = ecEnter;
        if (level == kAccessReadOnly) ReportNoAccessToFile(list);
        else result = EnterNew(text);
      } else {
        if (textToRecord) textToRecord(text, record);
        if (recfile::ReadRecordByKey(list, record, keyNumber)) {
          result = true;
          fromRecord = true;
        } else {
          recfile::ResetEngineStatus();
          // The failed read may have touched the buffer, so the code is put in again; answer 3
          // below builds its search key from this record.
          if (textToRecord) textToRecord(text, record);
          if (level == kAccessReadOnly) {
            if (AskCodeNotFound(caption, text)) result = PickFromList(text);
          } else {
            switch (AskListOrNewCode(caption, text)) {
              case 3: {
                // The list opens at the code typed.
                recfile::BuildKeyString(list->CurrentKeyText, list->KeyBuilder, record, keyNumber);
                int32_t n = 0;
                const bool found = recfile::SearchKeyAtLeast(list, list->CurrentKeyText, n, keyNumber);
                // When the search finds no place, CurrentRecord stays untouched and KeepCurrent is
                // 0, so the list is not told to open at a stale record.
                if (found) list->CurrentRecord = n;
                else recfile::ResetEngineStatus();
                list->KeepCurrent = found ? 1 : 0;
                result = PickFromList(text);
                break;
              }
              case 4: result = EnterNew(text); break;
              default: break;
            }
          }
        }
      }
    } else if (level == kAccessReadOnly) {
      // With no records there is nothing to pick, so a read-only user only gets the message and
      // others are offered a new record. The entry command passes through unchanged here.
      ReportNoAccessToFile(list);
    } else if (AskNewRecords(list)) {
      result = EnterNew(text);
    }
    return result;
  }
};

}  // namespace

bool LookupCodeValue(TRecordFile* list, uint8_t* record, const TCodeToRecordProc& textToRecord,
                     const TRecordToCodeProc& recordToText, const TCodePickProc& pick,
                     const TCodeNewRecordProc& newRecord, TEntryField& field, uint8_t& errorCode,
                     std::string& /*message*/) {
  // Set before anything is checked and left at 10 on success too, so only the return value tells
  // whether the code was accepted.
  errorCode = 10;
  const uint8_t command = LastEntryCommand();
  uint8_t commandOut = command;
  if (!recfile::IsRecordFileAllocated(list) || record == nullptr) return false;
  const uint8_t level = BrowserAccessLevel(list);
  if (level == kAccessDenied) {
    ReportNoAccessToFile(list);
    return false;
  }
  const bool changed = (field.flags & effValueDiffers) != 0;
  // Saved rather than simply cleared at the end, because the form for a new record can run a
  // lookup of its own and the outer one must still count as in progress.
  const bool oldLookup = RecordFormState.LookupInProgress;
  RecordFormState.LookupInProgress = true;

  std::string text = TrimText(InputText(field));
  const bool empty = text.empty();
  const bool noLookup = IsBlankOrZero(text) || !changed || (CodeLookup.AcceptAllNines && IsAllNines(text));
  bool result = false;
  // An unchanged, zero or accepted all-nines code passes without reading the list. An empty one
  // does not: it goes on to Run, which opens the list. Commands 39 and 41 force the lookup for any
  // value.
  if (noLookup && command != 39 && command != 41 && !empty) {
    result = true;
  } else {
    TLookupRun run{list,
                   record,
                   textToRecord,
                   recordToText,
                   pick,
                   newRecord,
                   CodeLookup.LookupKeyNumber,
                   BoxedLineHook(list->Description),
                   level};
    result = run.Run(text, empty, command, commandOut);
  }
  // Written back even when the lookup failed, so the field then shows the code in its normal form.
  field.text = text;
  if (field.convert != nullptr) field.convert(field, true);
  RecordFormState.LookupInProgress = oldLookup;
  LastEntryCommand() = commandOut;
  return result;
}

bool LookupCodeValueAlt(void* item, void* itemData, TRecordFile* list, const TCodeToRecordProc& textToRecord,
                        const TRecordToItemProc& recordToItem, const TCodePickProc& pick, int keyNumber,
                        const TCodeNewRecordProc& newRecord, const TCodeFieldProc& fieldProc, uint8_t* record) {
  const uint8_t command = LastEntryCommand();
  // Leaving the form must not be held up by a wrong code, so these commands pass before the list
  // is even looked at.
  if (command == ecCancel || command == ecLeaveNoStore) return true;
  uint8_t commandOut = command;
  if (!recfile::IsRecordFileAllocated(list) || record == nullptr || !fieldProc) return false;
  const uint8_t level = BrowserAccessLevel(list);
  if (level == kAccessDenied) {
    ReportNoAccessToFile(list);
    return false;
  }
  const bool oldLookup = RecordFormState.LookupInProgress;
  RecordFormState.LookupInProgress = true;
  std::string probe, text, caption;
  fieldProc(probe, 0, item);
  // The answers to 0 and 1 are flags given as text: any text at 0 means the item is empty, any
  // text at 1 that no lookup is needed. 2 gives the value and 3 the caption.
  const bool empty = !probe.empty();
  // Cleared so that an answer to 0 is not taken for one to 1 when the procedure writes nothing.
  probe.clear();
  fieldProc(probe, 1, item);
  const bool noLookup = !probe.empty();
  fieldProc(text, 2, item);
  text = TrimText(text);
  fieldProc(caption, 3, item);
  // The caption heads the question on a line of its own, as a code list's
  // description does in the entry field's lookup.
  caption = BoxedLineHook(caption);
  bool result = false;
  if (noLookup && command != 39 && command != 41 && !empty) {
    result = true;
  } else {
    // The item's text goes through the record: its record-to-text form is
    // the item's own writer.
    TRecordToCodeProc toText = [&](std::string& t, const uint8_t* r) {
      // The item is written first and its text read back from it. Run calls this while normalising
      // the code, so the item can change even when the lookup then fails.
      if (recordToItem) recordToItem(item, itemData, r);
      t.clear();
      fieldProc(t, 2, item);
      t = TrimText(t);
    };
    TLookupRun run{list, record, textToRecord, toText, pick, newRecord, keyNumber, caption, level};
    result = run.Run(text, empty, command, commandOut);
  }
  RecordFormState.LookupInProgress = oldLookup;
  // Written last, so a command left by a list or form opened during the lookup does not reach the
  // caller.
  LastEntryCommand() = commandOut;
  return result;
}

}  // namespace orb::ui
