// The record form: one record of a table edited in the table's entry screen
// (TRecordFile::Form, a TEntryScreen made with new) shown in the form window
// (TRecordFile::FormWindow, a TWindow of the screen kit) below the list. It
// keeps the record as it was in the saved copy, asks before an edit is
// dropped, saves through StoreEditedRecord and, after a new record was
// saved, starts the next new record at once (the list receives F3).
//
// Commands of the form: 38 F2 save, 48 Ctrl+F2 save without clearing,
// 45 F9 print the form, 63 done, 64 Esc, 66 leave.
#pragma once
#include <cstdint>
#include <functional>

#include "base/hooks.h"
#include "recfile/record_file.h"
#include "ui/kit/colors.h"
#include "ui/entry/entry_screen.h"

namespace orb::ui {

// () : fills the record buffer for a new record.
using TNewRecordProc = std::function<void()>;
// (table, create): builds the table's form window and entry screen.
using TFormProc = std::function<void(recfile::TRecordFile* table, bool create)>;

inline constexpr uint8_t kFormSaved = 56;  // LastEntryCommand after a save

struct TRecordFormState {
  bool ClearNewRecord = true;  // a new record starts from the new-record procedure
  // A code lookup runs the form: a record saved meanwhile makes the field
  // that started the lookup count as changed when its edit ends
  // (ForcedFieldFlags 80h), so that the form it stands in takes the code's
  // record anew even when the code itself stayed.
  bool LookupInProgress = false;
};
extern TRecordFormState RecordFormState;
// (table) -> false ends the form after a save.
extern THook<bool(recfile::TRecordFile* table)> AfterSaveHook;
// (table) -> false refuses the save before it is written: the form stays
// open on the field in table->FormCurrentField (the module reports why).
extern THook<bool(recfile::TRecordFile* table)> BeforeSaveHook;
// F9 in the form: the printing subsystem stores the print of the form into
// the table's list file and the viewer (print/screens/record_form_print.h);
// the default only logs that the form was not printed.
extern THook<void(recfile::TRecordFile* table)> PrintRecordFormHook;
void ResetRecordForm();

// The table's entry screen, nil when it has none.
inline TEntryScreen* RecordFormScreen(recfile::TRecordFile* table) {
  return table != nullptr ? static_cast<TEntryScreen*>(table->Form) : nullptr;
}
// The form window of a table and its entry screen, as the lists build them:
// a framed, shadowed window saved under (its base, frame and title colours
// the first three of colours unless windowColours gives them), shown and
// kept in table->FormWindow; a new entry screen in colours over the
// window's inner area (drawn in the window's base colour), with the wrap
// mode between fields (kEntryOwnWrap leaves the screen's own) and, when
// reportErrors, entry errors shown through EntryErrorHook. The entry screen
// is returned for the fields; the caller keeps it in table->Form. Without
// memory for the window the program halts.
inline constexpr int kEntryOwnWrap = -1;
struct TFormWindowColors {
  uint8_t base = 0, frame = 0, title = 0;
};
TEntryScreen* OpenRecordFormScreen(recfile::TRecordFile* table, int left, int top, int right, int bottom,
                                   std::string_view title, const TDialogColors& colours, int wrapMode,
                                   bool reportErrors = true, const TFormWindowColors* windowColours = nullptr);
// Disposes of the table's entry screen and closes its form window.
void DisposeRecordForm(recfile::TRecordFile* table);
void CloseRecordFormWindow(recfile::TRecordFile* table);

// 0: left after saving (or without a cancel); 1: cancelled. A save the
// rights or the record layer refuse keeps the form open with the edit, in
// dialog mode too.
uint8_t EditRecordForm(recfile::TRecordFile* table, bool dialog, bool existing, const TNewRecordProc& newRecord,
                       const TFormProc& formProc, uint8_t* saved, uint8_t* record);
bool ConfirmDiscardRecordEdit(recfile::TRecordFile* table);
// The station's copy-confirmation setting (HlidatKopiePro_<station>), read
// through CopyConfirmationHook (default off).
extern THook<bool()> CopyConfirmationHook;
bool ConfirmRecordCopy(recfile::TRecordFile* table);
void PrintRecordForm(recfile::TRecordFile* table);

}  // namespace orb::ui
