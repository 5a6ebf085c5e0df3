#include "ui/lists/record_form.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/stand_ins.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "recfile/record_ops.h"
#include "common/record_access.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browse_loop.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/status_line.h"

namespace orb::ui {
using namespace orb::common;

using recfile::TRecordFile;

TRecordFormState RecordFormState;
THook<bool(TRecordFile*)> AfterSaveHook{[](TRecordFile*) { return true; }};
THook<bool(TRecordFile*)> BeforeSaveHook{[](TRecordFile*) { return true; }};
THook<void(TRecordFile*)> PrintRecordFormHook{
    [](TRecordFile*) {
      WriteProgramLogLine("Tisk formuláře - neprovedeno: tato část programu zatím není k dispozici"_kam);
    },
    TStandIn{"PrintRecordFormHook", "print"}};
THook<bool()> CopyConfirmationHook{[] { return false; }};

TEntryScreen* OpenRecordFormScreen(TRecordFile* table, int left, int top, int right, int bottom, std::string_view title,
                                   const TDialogColors& colours, int wrapMode, bool reportErrors,
                                   const TFormWindowColors* windowColours) {
  const TFormWindowColors wc =
      windowColours != nullptr ? *windowColours : TFormWindowColors{colours[0], colours[1], colours[2]};
  TWindow* w = MakeWindow(left, top, right, bottom, true, true, true, wc.base, wc.frame, wc.title, title);
  if (w == nullptr || !DisplayWindow(w)) {
    DisposeWindow(w);
    OutOfMemoryHalt();
  }
  table->FormWindow = w;
  auto* s = new TEntryScreen;
  InitEntryScreen(*s);
  ApplyEntryColors(*s, colours);
  const TWindowArea a = w->Inner();
  SetEntryWindow(*s, a.left, a.top, a.right, a.bottom, 0, wc.base, colours[1]);
  if (wrapMode != kEntryOwnWrap) SetWrapMode(*s, uint8_t(wrapMode));
  if (reportErrors)
    s->errorProc = [](TEntryScreen& sc, uint8_t code, std::string_view m) { EntryErrorHook(sc, code, m); };
  return s;
}

void ResetRecordForm() {
  RecordFormState = TRecordFormState{};
  AfterSaveHook.Reset();
  BeforeSaveHook.Reset();
  PrintRecordFormHook.Reset();
  CopyConfirmationHook.Reset();
}

namespace {

bool Exists(const TRecordFile* t) { return recfile::IsRecordFileAllocated(t); }

constexpr std::string_view kHintNormal =
    "\x01"
    "F2\x02-Ulož \x01"
    "Ctrl+F2\x02-Ulož bez nulování \x01"
    "F9\x02-Tisk formuláře \x01"
    "ESC\x02-Únik"_kam;
constexpr std::string_view kHintDialog =
    "\x01"
    "F2\x02-Ulož \x01"
    "ESC\x02-Únik bez uložení"_kam;

// The bottom rows of the screen, saved while the form runs.
struct TSavedRows {
  platform::TScreenBuffer cells;
  int top = 0;
  void Save(int n) {
    const int rows = platform::ScreenRows();
    top = rows - n + 1;
    if (top < 1) top = 1;
    platform::SaveRect(1, top, platform::ScreenColumns(), rows, cells);
  }
  void Restore() const { platform::RestoreRect(1, top, cells); }
};

TWindow* AsWindow(void* w) { return static_cast<TWindow*>(w); }

void MakeCurrent(void* w) {
  TWindow* win = AsWindow(w);
  if (win != nullptr) SetCurrentWindow(win->Inner());
}

}  // namespace

void DisposeRecordForm(TRecordFile* table) {
  if (!Exists(table) || table->Form == nullptr) return;
  TEntryScreen* s = RecordFormScreen(table);
  DisposeEntryScreen(*s);
  delete s;
  table->Form = nullptr;
}

void CloseRecordFormWindow(TRecordFile* table) {
  if (!Exists(table) || table->FormWindow == nullptr) return;
  TWindow* w = AsWindow(table->FormWindow);
  DisposeWindow(w);
  table->FormWindow = nullptr;
}

bool ConfirmDiscardRecordEdit(TRecordFile* table) {
  return QuestionHook(BoxedLineHook(Exists(table) ? table->Description : std::string()) +
                      std::string("Chcete opravdu ukončit pořízení záznamu bez uložení na disk?"_kam));
}

bool ConfirmRecordCopy(TRecordFile* table) {
  if (!CopyConfirmationHook()) return true;
  return QuestionHook(BoxedLineHook(Exists(table) ? table->Description : std::string()) +
                      std::string("Chcete skutečně vytvořit kopii záznamu ?"_kam));
}

void PrintRecordForm(TRecordFile* table) { PrintRecordFormHook(table); }

uint8_t EditRecordForm(TRecordFile* table, bool dialog, bool existing, const TNewRecordProc& newRecord,
                       const TFormProc& formProc, uint8_t* saved, uint8_t* record) {
  platform::SetFlushTypeAhead(true);
  if (!Exists(table) || saved == nullptr || record == nullptr) return 0;
  const uint8_t remembered = LastEntryCommand();
  uint8_t commandOut = remembered;
  TSavedRows rows;
  rows.Save(3);
  StatusLineHook("");

  table->UpdateMode = existing ? 1 : 0;
  const bool keepValues = !existing && !RecordFormState.ClearNewRecord;
  if (!existing && RecordFormState.ClearNewRecord && newRecord) newRecord();
  std::memcpy(saved, record, table->RecordLength);

  bool leave = false;
  if (dialog) {
    leave = true;
    if (formProc) formProc(table, false);
    if (TEntryScreen* s = RecordFormScreen(table)) {
      SetWrapMode(*s, 1);
      MakeCurrent(table->FormWindow);
      DrawEntryScreen(*s);
    }
  }
  TEntryScreen* form = RecordFormScreen(table);
  // A form below the list, taller than its window, grows it upwards (at
  // most up to row 3), the list giving up those rows at its bottom. A form
  // window laid over the list (a card) keeps its size and scrolls.
  int grown = 0;
  if (!dialog) {
    TWindow* fw = AsWindow(table->FormWindow);
    TWindow* lw = AsWindow(table->BrowseWindow);
    if (form != nullptr && fw != nullptr && lw != nullptr && fw->left == lw->left && fw->top > lw->bottom) {
      int lastRow = 0;
      for (TEntryField* f = form->first; f != nullptr; f = f->next)
        lastRow = std::max<int>(lastRow, std::max<int>(f->fieldRow, f->promptRow));
      const TWindowArea in = fw->Inner();
      const int missing = lastRow - (in.bottom - in.top + 1);
      const int grow = missing > 0 ? fw->top - std::max(3, fw->top - missing) : 0;
      if (grow > 0 && lw->bottom - lw->top - 1 > grow &&
          MoveListFormBoundary(table, lw->bottom - grow, fw->top - grow)) {
        grown = grow;
        RedrawBrowseRows(table);  // the list's window was made anew, empty
      }
    }
    MakeCurrent(table->FormWindow);
  }
  if (table->PrepareForm != nullptr) table->PrepareForm(form, record);

  uint8_t result = 0;
  int start = 0;
  if (form != nullptr) {
    for (;;) {
      ShowKeyHints(dialog ? kHintDialog : kHintNormal);
      LastEntryCommand() = 0;
      uint8_t exit = EditEntryScreen(*form, start, FormReadOnly(table));
      table->FormExit = exit;
      start = form->currentNumber;
      if (dialog && exit != ecCancel) {
        // Every exit but Esc saves; a refused save keeps the form and its edit.
        leave = true;
        exit = 0;
        table->FormExit = 0;
        table->FormCurrentField = int16_t(start);
        if (SaveRecordAllowed(table) && BeforeSaveHook(table) && recfile::StoreEditedRecord(table, saved, record)) {
          result = 0;
          commandOut = kFormSaved;
          AfterSaveHook(table);  // the dialog leaves after its save whatever the hook answers
        } else {
          leave = false;
          LastEntryCommand() = 0;
          start = table->FormCurrentField;
        }
      }
      if (exit == ecCancel || exit == ecDone) {
        leave = true;
        result = 1;
        if (form->leftWithTypedChange || !recfile::RecordImagesEqual(record, saved, table->RecordLength))
          leave = ConfirmDiscardRecordEdit(table);
      } else if (exit == ecLeaveNoStore) {
        result = 1;
        break;
      } else if (exit == 38 || exit == 48) {
        const bool allowed = SaveRecordAllowed(table);
        table->FormCurrentField = int16_t(start);
        if (allowed && !BeforeSaveHook(table)) {
          LastEntryCommand() = 0;
          start = table->FormCurrentField;
        } else if (allowed) {
          recfile::MarkInUseTableChangedHook(table);
          if (recfile::StoreEditedRecord(table, saved, record)) {
            commandOut = kFormSaved;
            if (RecordFormState.LookupInProgress) ForcedFieldFlags() = effChanged;
            result = 0;
            if (!AfterSaveHook(table) || keepValues) break;
            RecordFormState.ClearNewRecord = exit != 48;
            if ((dialog || existing) && newRecord) newRecord();
            if (!existing && !dialog) {
              platform::SetFlushTypeAhead(false);
              platform::StuffKey(platform::KeyF(3));
            }
            leave = true;
          } else {
            LastEntryCommand() = 0;
            start = table->FormCurrentField;
          }
        }
      } else if (exit == 45) {
        PrintRecordForm(table);
      }
      if (leave) break;
    }
  }

  ShowKeyHints("");
  if (dialog) {
    CloseRecordFormWindow(table);
    DisposeRecordForm(table);
  } else if (grown > 0) {
    TWindow* fw = AsWindow(table->FormWindow);
    TWindow* lw = AsWindow(table->BrowseWindow);
    if (fw != nullptr && lw != nullptr) MoveListFormBoundary(table, lw->bottom + grown, fw->top + grown);
    MakeCurrent(table->FormWindow);
  } else {
    MakeCurrent(table->BrowseWindow);
  }
  rows.Restore();
  LastEntryCommand() = commandOut;
  return result;
}

}  // namespace orb::ui
