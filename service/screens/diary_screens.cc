/*
 * Puts the diary of planned actions on the screen: the lists of actions and action kinds with
 * their edit dialogs, the reminder of current actions, and a calendar whose days open into a daily
 * schedule. The dialogs work on form buffers shared by the whole unit; Load functions fill a
 * buffer from a record, Store functions write it back, and the shared records of Diary() and
 * ActionKinds() stand between the buffers and the files. The lists pass these functions to
 * codelists::BrowseCodeList as callbacks, while the calendar reaches the same action dialog
 * through EditAction. Files opened for a screen are closed after it, but those already open stay
 * open.
 */
#include "service/screens/diary_screens.h"

#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/stock_list_screens.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "partners/screens/small_lists.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/codelists/code_list.h"
#include "records/shell/install_record.h"
#include "shell/main/main_loop.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_editor.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/tunes.h"
#include "ui/kit/key_tables.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"

namespace orb::service {

namespace {

using codelists::Cut;
using codelists::Pad;

// The record layer takes records as plain bytes, and these casts are the crossing in both
// directions. The size is not checked, so a pointer given to DiaryOf or KindOf must lead to a
// whole record of that very type.
uint8_t* Raw(TDiaryRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
uint8_t* Raw(TActionKindRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TDiaryRecord& DiaryOf(const uint8_t* p) { return *reinterpret_cast<const TDiaryRecord*>(p); }
const TActionKindRecord& KindOf(const uint8_t* p) { return *reinterpret_cast<const TActionKindRecord*>(p); }

// The timed check stays away while one of the diary's screens runs.
class TDiaryBusy {
 public:
  // Keeps the earlier value instead of assuming false, so the guards can nest: RemindDiaryActions
  // holds one while BrowseDiary creates another, the inner one puts back true, and only the outer
  // one lets the check run again.
  TDiaryBusy() : saved_(shell::DiaryCheckSuppressed()) { shell::DiaryCheckSuppressed() = true; }
  ~TDiaryBusy() { shell::DiaryCheckSuppressed() = saved_; }
  TDiaryBusy(const TDiaryBusy&) = delete;
  TDiaryBusy& operator=(const TDiaryBusy&) = delete;

 private:
  bool saved_;
};

// Day 0 means no date. It becomes blanks of the picture's width, so the columns after it in the
// list rows stay in place.
std::string DateText(int32_t day) {
  if (day == 0) return std::string(common::ShortDatePicture().size(), ' ');
  return common::DateToText(common::ShortDatePicture(), day);
}

// Time 0 counts as not entered and gives a placeholder of five characters, as wide as "hh:mm",
// which keeps the columns aligned.
std::string TimeText(int32_t time) {
  if (time == 0) return std::string("\xFA\xFA \xFA\xFA");
  return common::TimeToText("hh:mm", time);
}

// ---- Action kinds ---------------------------------------------------------

struct TKindForm {
  // What the fields of the kind dialog edit. workerName is only shown: it is looked up from the
  // worker's number and never stored in the record.
  std::string code, name, worker, workerName;
  int32_t days = 0, time = 0;
};
// At namespace scope because the form stays attached to the table after OpenKindForm returns, and
// its fields go on using these strings and numbers.
TKindForm gKind;

void LoadKindForm(const TActionKindRecord& r) {
  gKind.code = r.Kod.str();
  gKind.name = r.Nazev.str();
  gKind.worker = r.Pracovnik.str();
  gKind.workerName = partners::GetWorkerName(r.Pracovnik.view());
  gKind.days = r.AvizoDny;
  gKind.time = r.AvizoCas;
}

// The inverse of LoadKindForm, without the looked-up worker's name. The texts are cut to the
// lengths of the record's fields, and the normalising comes last so that it works on the new
// values.
void StoreKindForm(TActionKindRecord& r) {
  r.Kod = Cut(gKind.code, 3);
  r.Nazev = Cut(gKind.name, 40);
  r.Pracovnik = Cut(gKind.worker, 6);
  r.AvizoDny = gKind.days;
  r.AvizoCas = gKind.time;
  NormaliseActionKindRecord(r);
}

void PrepareKindForm(void*, uint8_t* record) { LoadKindForm(KindOf(record)); }

// Edited as a dialog over the list: the list shows no form below it.
void OpenKindForm(recfile::TRecordFile* table, bool belowList) {
  // A form already attached to the table is kept, so a repeated call neither builds a second
  // screen nor reloads the buffer over what the user has typed.
  if (belowList || table->Form != nullptr) return;
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(table, 16, 9, 66, 16, " Druh akce "_kam, ui::ColorSets().DialogColors, 1);
  // Must be known before the fields are set up: the code of an existing kind is locked, since
  // diary records refer to a kind by this code.
  const bool existing = table->UpdateMode != 0;
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, " Druh akce  : "_kam, 1, 1, "!!!", 1, 15, 3, 0, nullptr, gKind.code);
  ui::SetDefaultRequired(false);
  if (existing) ui::SetFieldProtection(*s, 0, true);
  ui::AddStringField(*s, " Název akce : "_kam, 2, 1, std::string(40, 'X'), 2, 15, 32, 0, nullptr, gKind.name);
  ui::AddStringField(*s, " Zodpovídá  : "_kam, 3, 1, "999999", 3, 15, 6, 0, partners::PickWorker, gKind.worker);
  ui::AddStringField(*s, "", 3, 22, std::string(20, 'X'), 3, 22, 20, 0, nullptr, gKind.workerName);
  // Fields are numbered from 0 in the order they are added: code 0, name 1, worker 2, worker's
  // name 3. A field inserted above shifts this number.
  ui::SetFieldProtection(*s, 3, true);
  ui::AddLongIntField(*s, " Avízovat   : [    ] dnů a"_kam, 4, 1, "9999", 4, 16, 0, 0, 9999, gKind.days);
  ui::AddTimeField(*s, " hodin dopředu "_kam, 4, 34, "hh:mm", 4, 28, 0, 0, 0, gKind.time);
  // After a field the buffer goes into the record, is normalised there and is loaded back. The
  // screen thus shows the values as they will be saved, and the worker's name follows a changed
  // number.
  s->postEdit = [](ui::TEntryScreen& sc) {
    codelists::CompleteListField(sc, [] {
      TActionKindRecord& r = ActionKinds().Record;
      StoreKindForm(r);
      LoadKindForm(r);
    });
  };
  table->Form = s;
  // The buffer may still hold the values of an earlier form, so it is filled from the current
  // record before the fields are drawn from it.
  LoadKindForm(ActionKinds().Record);
  ui::DrawEntryScreen(*s);
}

// The leading column follows the sort order: name first in order 2, code first otherwise. The
// headings in BrowseActionKinds are laid out for these two shapes.
std::string KindRow(const TActionKindRecord& r, int order) {
  return order == 2 ? " " + r.Nazev.str() + " " + r.Kod.str() : " " + r.Kod.str() + " " + r.Nazev.str();
}

// Set through the search window and read later by the searchKey callback, so they have to outlive
// both calls.
std::string gSearchKindCode, gSearchKindName;

// The check of a kind code typed into the diary's form.
bool PickActionKind(ui::TEntryField& field, uint8_t& code, std::string& message) {
  codelists::TListLookup l;
  l.file = ActionKinds().File;
  l.record = Raw(ActionKinds().Record);
  // The key is prepared in the shared kinds record, whose former contents are lost, and then
  // copied to the caller's buffer. The copy is skipped when the caller passed the shared record
  // itself, as memcpy must not get overlapping areas.
  l.setKey = [](std::string_view value, uint8_t* record) {
    NewActionKindRecord();
    ActionKinds().Record.Kod = Cut(value, 3);
    NormaliseActionKindRecord(ActionKinds().Record);
    if (record != Raw(ActionKinds().Record)) std::memcpy(record, Raw(ActionKinds().Record), sizeof(TActionKindRecord));
  };
  l.keyText = [](const uint8_t* record) { return KindOf(record).Kod.str(); };
  l.browse = BrowseActionKinds;
  l.edit = [](recfile::TRecordFile* file, bool separate, bool existing) {
    return ui::EditRecordForm(file, separate, existing, NewActionKindRecord, OpenKindForm, Raw(ActionKinds().Saved),
                              Raw(ActionKinds().Record));
  };
  // Without the kinds file there is nothing to check against, so whatever code was typed is
  // accepted.
  if (!IsActionKindsFileOpen()) return true;
  return codelists::ValidateListCode(field, code, message, l);
}

// ---- The diary's form -----------------------------------------------------

struct TDiaryForm {
  // Moments are kept as a day number and a time side by side, with 0 for not entered. The pairs
  // odlozDny/odlozCas and avizoDny/avizoCas are spans instead, a number of days and hours.
  // kindName and workerName are looked up for display only.
  std::string doklad, kind, kindName, popis, poznamka, worker, workerName;
  int32_t termin = 0, terminCas = 0, odlozDny = 0, odlozCas = 0, novy = 0, novyCas = 0, avizoDny = 0, avizoCas = 0,
          avizoOd = 0, avizoOdCas = 0, splneno = 0, splnenoCas = 0, evid = 0, evidCas = 0;
};
// Shared by the list, the calendar's edit dialog and the recalculation after a field. It holds one
// action at a time, so it must be loaded again whenever the record changes.
TDiaryForm gForm;

// Field numbers of the form, in the order they are added.
enum : int {
  // The hints, the protected fields and AfterDiaryField go by these numbers, so a field added to
  // or moved in OpenDiaryForm needs the same change here. dfNotes holds no value; it is the action
  // field that opens the notes.
  dfDoklad,
  dfKind,
  dfKindName,
  dfPopis,
  dfTermin,
  dfTerminCas,
  dfOdlozDny,
  dfOdlozCas,
  dfNovy,
  dfNovyCas,
  dfAvizoDny,
  dfAvizoCas,
  dfAvizoOd,
  dfAvizoOdCas,
  dfSplneno,
  dfSplnenoCas,
  dfPoznamka,
  dfWorker,
  dfWorkerName,
  dfEvid,
  dfEvidCas,
  dfNotes
};

// The long notes in Poznamky are not copied: they are edited directly in the record.
void LoadDiaryForm(const TDiaryRecord& r) {
  gForm.doklad = r.Doklad.str();
  gForm.kind = r.DruhAkce.str();
  // A blank code gives an empty name without a lookup in the kinds file.
  gForm.kindName = common::TrimText(r.DruhAkce.view()).empty() ? std::string() : GetActionKindName(r.DruhAkce.view());
  gForm.popis = r.Popis.str();
  gForm.poznamka = r.Poznamka.str();
  gForm.worker = r.Pracovnik.str();
  gForm.workerName = partners::GetWorkerName(r.Pracovnik.view());
  gForm.termin = r.TerminDatum, gForm.terminCas = r.TerminCas;
  gForm.odlozDny = r.OdlozitDny, gForm.odlozCas = r.OdlozitCas;
  gForm.novy = r.NovyDatum, gForm.novyCas = r.NovyCas;
  gForm.avizoDny = r.AvizoDny, gForm.avizoCas = r.AvizoCas;
  gForm.avizoOd = r.AvizoOdDatum, gForm.avizoOdCas = r.AvizoOdCas;
  gForm.splneno = r.SplnenoDatum, gForm.splnenoCas = r.SplnenoCas;
  gForm.evid = r.EvidDatum, gForm.evidCas = r.EvidCas;
}

// Writes back the edited values but neither the two looked-up names nor the long notes. As
// Poznamky is left alone, storing the form after a field does not undo notes already edited in the
// record.
void StoreDiaryForm(TDiaryRecord& r) {
  r.Doklad = Cut(gForm.doklad, 10);
  r.DruhAkce = Cut(gForm.kind, 3);
  r.Popis = Cut(gForm.popis, 40);
  r.Poznamka = Cut(gForm.poznamka, 40);
  r.Pracovnik = Cut(gForm.worker, 6);
  r.TerminDatum = gForm.termin, r.TerminCas = gForm.terminCas;
  r.OdlozitDny = gForm.odlozDny, r.OdlozitCas = gForm.odlozCas;
  r.NovyDatum = gForm.novy, r.NovyCas = gForm.novyCas;
  r.AvizoDny = gForm.avizoDny, r.AvizoCas = gForm.avizoCas;
  r.AvizoOdDatum = gForm.avizoOd, r.AvizoOdCas = gForm.avizoOdCas;
  r.SplnenoDatum = gForm.splneno, r.SplnenoCas = gForm.splnenoCas;
  r.EvidDatum = gForm.evid, r.EvidCas = gForm.evidCas;
  NormaliseDiaryRecord(r);
}

// Fields without a case, such as the document number and the protected names, give an empty hint.
std::string_view DiaryFieldHint(int n) {
  switch (n) {
    case dfKind: return "Druh akce"_kam;
    case dfPopis: return "Popis akce"_kam;
    case dfTermin: return "Požadovaný termín splnění akce"_kam;
    case dfTerminCas:
    case dfSplnenoCas: return "Čas splnění akce"_kam;
    case dfOdlozDny: return "Počet dnů, o které bude termín akce odložen"_kam;
    case dfOdlozCas: return "Počet hodin, o které bude termín akce odložen"_kam;
    case dfNovy: return "Upravené datum splnění akce"_kam;
    case dfNovyCas: return "Upravený čas splnění akce"_kam;
    case dfAvizoDny: return "Počet dnů, o které bude akce oznamována dopředu"_kam;
    case dfAvizoCas: return "Počet hodin, o které bude akce oznamována dopředu"_kam;
    case dfSplneno: return "Datum splnění akce"_kam;
    case dfPoznamka: return "Poznámka k akci"_kam;
    case dfWorker: return "Číslo pracovníka, zodpovědného za splnění akce"_kam;
    case dfEvid: return "Datum evidence"_kam;
    case dfEvidCas: return "Čas evidence"_kam;
    default: return std::string_view();
  }
}

// The recalculation after a field: the kind's defaults, the moments, the
// worker's name.
void AfterDiaryField(ui::TEntryScreen& sc) {
  // When no field is current, -1 matches none of the df numbers, so the form is just stored,
  // normalised and loaded back.
  const int changed = sc.current != nullptr ? sc.current->number : -1;
  const uint8_t command = ui::LastEntryCommand();
  codelists::CompleteListField(sc, [changed] {
    TDiaryRecord& r = Diary().Record;
    // Taken before the store, to tell a changed kind from a field that was merely passed through.
    // Without it the kind's defaults would be applied again on each pass and could replace values
    // the user has since typed.
    const TDiaryRecord before = r;
    StoreDiaryForm(r);
    if (changed == dfKind && r.DruhAkce.view() != before.DruhAkce.view() && IsActionKindsFileOpen()) {
      TActionKindRecord k{};
      k.Kod = r.DruhAkce;
      // A code not found in the kinds file is no error here: the action keeps its values and the
      // status left by the failed read is cleared.
      if (recfile::ReadRecordByKey(ActionKinds().File, Raw(k), 1)) ApplyActionKind(r, k);
      else recfile::ResetEngineStatus();
    } else if (changed == dfTermin || changed == dfTerminCas || changed == dfOdlozDny || changed == dfOdlozCas ||
               changed == dfAvizoDny || changed == dfAvizoCas) {
      // The required moment, the postponement and the notice are the inputs of the derived dates,
      // so a change in any of these six fields recalculates them.
      ComputeDiaryDates(r);
    } else if (changed == dfNovy && r.NovyDatum == 0) {
      // Emptying the new date asks for it to be calculated again. Typing another date there starts
      // no calculation, which lets the user set the new moment by hand; a later change of one of
      // the six input fields recalculates all the same.
      ComputeDiaryDates(r);
    }
    // Brings the applied defaults, the calculated dates and the names back into the buffer;
    // without it the next store would overwrite them with the old form values.
    LoadDiaryForm(r);
  });
  // Passing the notes field opens the notes, except when the user is cancelling or leaving the
  // form without storing.
  if (changed == dfNotes && command != ui::ecCancel && command != ui::ecLeaveNoStore) {
    ui::TWindow* w =
        ui::MakeWindow(15, 6, 65, 19, true, true, true, ui::ColorSets().DialogColors[0],
                       ui::ColorSets().DialogColors[1], ui::ColorSets().DialogColors[2], " Poznámky k akci "_kam);
    if (w != nullptr && ui::DisplayWindow(w)) {
      TDiaryRecord& r = Diary().Record;
      // The memo is edited in place in the shared record, within the size of its array, and so is
      // saved together with the record rather than through gForm.
      ui::EditMemo(r.Poznamky, sizeof r.Poznamky, 16, 7, 64, 18, ui::ColorSets().DialogColors[0]);
      ui::EraseTopWindow();
    }
    ui::DisposeWindow(w);
    // The notes window covered part of the form, so the form is drawn again once the window is
    // gone.
    ui::DrawEntryScreen(sc);
  }
}

void PrepareDiaryForm(void*, uint8_t* record) { LoadDiaryForm(DiaryOf(record)); }

// Edited as a dialog over the list: the list shows no form below it.
void OpenDiaryForm(recfile::TRecordFile* table, bool belowList) {
  // The same rule as for the kinds: an attached form is not built again. What depends on
  // UpdateMode, such as the lock on the document number, therefore stays as it was when the form
  // was built.
  if (belowList || table->Form != nullptr) return;
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, 6, 4, 76, 21, " Akce ", ui::ColorSets().DialogColors, 1);
  const bool existing = table->UpdateMode != 0;
  const std::string date = common::ShortDatePicture();
  ui::SetDefaultRequired(false);
  ui::AddStringField(*s, " Doklad ····· : "_kam, 1, 1, "9999999999", 1, 17, 10, 0, nullptr, gForm.doklad);
  if (existing) ui::SetFieldProtection(*s, dfDoklad, true);
  // PickActionKind checks the code; its name in the next field is refilled by AfterDiaryField,
  // which is why that field can be protected.
  ui::AddStringField(*s, " Druh akce ·· : "_kam, 2, 1, "!!!", 2, 17, 3, 0, PickActionKind, gForm.kind);
  ui::AddStringField(*s, "", 2, 21, std::string(40, 'X'), 2, 21, 40, 0, nullptr, gForm.kindName);
  ui::SetFieldProtection(*s, dfKindName, true);
  ui::AddStringField(*s, " Popis akce · : "_kam, 3, 1, std::string(40, 'X'), 3, 17, 40, 0, nullptr, gForm.popis);
  ui::AddDateField(*s, " Termín ····· : "_kam, 5, 1, date, 5, 17, 0, 0, common::DateUpperLimit(), gForm.termin);
  ui::AddTimeField(*s, " v ", 5, 26, "hh:mm", 5, 29, 0, 0, 0, gForm.terminCas);
  ui::AddLongIntField(*s, " Odložit o ·· : "_kam, 6, 1, "9999", 6, 17, 0, 0, 9999, gForm.odlozDny);
  ui::AddTimeField(*s, " dnů  a "_kam, 6, 21, "hh:mm", 6, 29, 0, 0, 0, gForm.odlozCas);
  ui::AddDateField(*s, " Nový termín  : "_kam, 7, 1, date, 7, 17, 0, 0, common::DateUpperLimit(), gForm.novy);
  ui::AddTimeField(*s, " v ", 7, 26, "hh:mm", 7, 29, 0, 0, 0, gForm.novyCas);
  ui::AddLongIntField(*s, " Avízovat o · : "_kam, 8, 1, "9999", 8, 17, 0, 0, 9999, gForm.avizoDny);
  ui::AddTimeField(*s, " dnů  a "_kam, 8, 21, "hh:mm", 8, 29, 0, 0, 0, gForm.avizoCas);
  ui::AddDateField(*s, " Avízo od ··· : "_kam, 9, 1, date, 9, 17, 0, 0, common::DateUpperLimit(), gForm.avizoOd);
  ui::AddTimeField(*s, " v ", 9, 26, "hh:mm", 9, 29, 0, 0, 0, gForm.avizoOdCas);
  ui::AddDateField(*s, " Splněno ···· : "_kam, 10, 1, date, 10, 17, 0, 0, common::DateUpperLimit(), gForm.splneno);
  ui::AddTimeField(*s, " v ", 10, 26, "hh:mm", 10, 29, 0, 0, 0, gForm.splnenoCas);
  ui::AddStringField(*s, " Poznámka ··· : "_kam, 12, 1, std::string(40, 'X'), 12, 17, 40, 0, nullptr, gForm.poznamka);
  ui::AddStringField(*s, " Zodpovídá ·· : "_kam, 13, 1, "999999", 13, 17, 6, 0, partners::PickWorker, gForm.worker);
  ui::AddStringField(*s, "", 13, 24, std::string(20, 'X'), 13, 24, 20, 0, nullptr, gForm.workerName);
  ui::SetFieldProtection(*s, dfWorkerName, true);
  ui::AddDateField(*s, " Evidováno ·· : "_kam, 14, 1, date, 14, 17, 0, 0, common::DateUpperLimit(), gForm.evid);
  ui::AddTimeField(*s, " v ", 14, 26, "hh:mm", 14, 29, 0, 0, 0, gForm.evidCas);
  ui::AddActionField(*s, " Poznámky ··· : [ ]"_kam, 15, 1, "X", 15, 1, 19, 0);
  // Runs before a field is edited and shows its hint; with no current field there is nothing to
  // show.
  s->preEdit = [](ui::TEntryScreen& sc) {
    if (sc.current != nullptr) codelists::ShowListFieldHint(sc, DiaryFieldHint(sc.current->number));
  };
  s->postEdit = AfterDiaryField;
  table->Form = s;
  LoadDiaryForm(Diary().Record);
  ui::DrawEntryScreen(*s);
}

// ---- The diary list -------------------------------------------------------

int32_t gSearchDate = 0;
// Only the value that fits the current key is asked for and used: the text for key 2, the number
// for key 6, the date for the others.
std::string gSearchText, gSearchNumber;

// The current key of the list: 1 .. 6.
int DiaryKey(const recfile::TRecordFile* table) {
  // Gives 1, the order by required date, for a missing table or a key out of range. A CurrentKey
  // of 0 thus yields 1, while 5 yields 5.
  return table != nullptr && table->CurrentKey >= 1 && table->CurrentKey <= kDiaryKeyCount ? table->CurrentKey : 1;
}

// Rewinds the key of open actions and tries to step to one entry; a single hit is enough. The call
// moves the position in that key, so it must not be made in the middle of a walk over it. The
// status is cleared because running out of entries is an expected answer.
bool HasOpenActions(recfile::TRecordFile* file) {
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return false;
  std::string key;
  int32_t number = 0;
  recfile::ClearKeyPosition(file, kDiaryOpenActionsKey);
  const bool any = recfile::NextKeyEntry(file, key, number, kDiaryOpenActionsKey);
  recfile::ResetEngineStatus();
  return any;
}

}  // namespace

// The row starts with what the key sorts by, so the order can be seen: description for key 2, new
// date for 3, notice date for 4 and 5, document for 6, required date otherwise. The description is
// cut to 33 characters. DiaryListHeader has to keep the same cases and widths.
std::string DiaryListRow(const TDiaryRecord& r, int key) {
  const std::string desc = Cut(r.Popis.view(), 33), done = DateText(r.SplnenoDatum);
  switch (key) {
    case 2: return " " + desc + " " + DateText(r.NovyDatum) + " " + TimeText(r.NovyCas) + " " + done;
    case 3: return " " + DateText(r.NovyDatum) + " " + TimeText(r.NovyCas) + " " + desc + " " + done;
    case 4:
    case 5: return " " + DateText(r.AvizoOdDatum) + " " + TimeText(r.AvizoOdCas) + " " + desc + " " + done;
    case 6:
      return " " + r.Doklad.str() + " " + DateText(r.TerminDatum) + " " + TimeText(r.TerminCas) + " " + desc + " " +
             done;
    default: return " " + DateText(r.TerminDatum) + " " + TimeText(r.TerminCas) + " " + desc + " " + done;
  }
}

// The blanks inside these texts place each title over its column in DiaryListRow, so a changed
// width there needs a change here.
std::string DiaryListHeader(int key) {
  switch (key) {
    case 2: return std::string(" AKCE                                TERMÍN  ČAS  SPLNĚNO "_kam);
    case 3: return std::string(" N.TERMÍN  ČAS  AKCE                              SPLNĚNO "_kam);
    case 4:
    case 5: return std::string("    AVÍZO  ČAS  AKCE                              SPLNĚNO "_kam);
    case 6: return std::string("    DOKLAD    TERMÍN  ČAS  AKCE                              SPLNĚNO "_kam);
    default: return std::string("   TERMÍN  ČAS  AKCE                              SPLNĚNO "_kam);
  }
}

// Each pair is a menu text and the key it stands for. The digit in the text is just the place in
// the menu: item 2 selects key 3 and item 4 selects key 2.
std::vector<std::pair<std::string, int>> DiarySortItems(recfile::TRecordFile* file) {
  std::vector<std::pair<std::string, int>> items = {{std::string("1. Termín splnění akce  "_kam), 1},
                                                    {std::string("2. Nový termín splnění"_kam), 3},
                                                    {std::string("3. Avízo dne"_kam), 4},
                                                    {std::string("4. Popis akce"), 2},
                                                    {std::string("5. Doklad <> 0"), 6}};
  // Offered only when the key has at least one entry, so this menu does not lead into an empty
  // list.
  if (HasOpenActions(file)) items.push_back({std::string("6. Nesplněné akce"_kam), 5});
  return items;
}

// Serves the diary screen, the reminder and selection alike. The callbacks work on the shared
// state of Diary() rather than on local variables. With the file closed it returns true at once,
// without showing anything.
bool BrowseDiary(recfile::TRecordFile* file, bool selectMode) {
  TServiceFileState<TDiaryRecord>& s = Diary();
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return true;
  TDiaryBusy busy;
  // The callbacks stay set on the file after the list ends. They capture nothing, so they remain
  // valid.
  file->PrepareForm = PrepareDiaryForm;
  file->ListPageHeader = [] { common::PrintPageHeader("Akce", "", "", 80); };
  file->ListPrintRecord = [](recfile::TRecordFile* table, const uint8_t* record) {
    const TDiaryRecord& r = DiaryOf(record);
    common::WriteReportLine(DiaryListRow(r, DiaryKey(table)));
    std::string notes;
    // The notes end at a zero byte, at character 26 (the old end-of-text mark) or at the end of
    // the array, so a full array without a terminator is not overrun. Carriage returns are dropped
    // and line feeds become blanks: "a\r\nb" prints as "a b".
    for (size_t i = 0; i < sizeof r.Poznamky && r.Poznamky[i] != 0 && r.Poznamky[i] != 26; ++i)
      if (r.Poznamky[i] != '\r') notes += r.Poznamky[i] == '\n' ? ' ' : r.Poznamky[i];
    common::WriteReportLine(std::string(" ──> Poznámka : "_kam) + common::TrimText(notes));
    return true;
  };
  // Counted from the present selection, not set to zero, because RemindDiaryActions marks the
  // current actions before it opens the list.
  s.MarkCount = recfile::SelectedRecordCount(recfile::SelectionState.Selection);
  codelists::TListBrowse b;
  b.form = OpenDiaryForm;
  b.left = 10, b.top = 3, b.right = 79, b.bottom = 12;
  b.rowText = [](const uint8_t* r, int order) { return DiaryListRow(DiaryOf(r), order); };
  b.heading = [](int order) { return DiaryListHeader(order); };
  // Reads the record under the bar and reloads the form buffer from it, so the form does not show
  // the previous action.
  b.currentRecord = [](int32_t number) {
    codelists::ReadListRecordForForm(Diary().File, Raw(Diary().Record), number,
                                     [](ui::TEntryScreen&) { LoadDiaryForm(Diary().Record); });
  };
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
    // Cleared at each opening, so that a value from an earlier search under another key cannot get
    // into the new one.
    gSearchDate = 0;
    gSearchText.clear();
    gSearchNumber.clear();
    const int key = DiaryKey(table);
    if (key == 2)
      ui::AddStringField(screen, "Popis akce : "_kam, 2, 3, std::string(40, 'X'), 2, 16, 40, 0, nullptr, gSearchText);
    else if (key == 6)
      ui::AddStringField(screen, " Doklad  : ", 2, 3, "9999999999", 2, 14, 10, 0, nullptr, gSearchNumber);
    else
      ui::AddDateField(screen, "Datum akce : ", 2, 3, common::ShortDatePicture(), 2, 16, 0, 0, common::DateUpperLimit(),
                       gSearchDate);
  };
  b.searchKey = [](std::string& key, int, recfile::TRecordFile* table) {
    const int k = DiaryKey(table);
    // A search by the start of the description. The text is cut to 10 characters and turned into a
    // sort key, of which only the typed length is kept: "Audit" leaves 5 characters, without the
    // padding that would spoil the match. For a longer text the whole key of the first 10
    // characters is used.
    if (k == 2)
      key = common::MakeSortKey(Cut(Pad(gSearchText, 40), 10)).substr(0, common::TrimText(gSearchText).size());
    else if (k == 6) key = common::RightAlignNumber(gSearchNumber, 10);
    else key = recfile::LongKey(gSearchDate) + recfile::LongKey(0);
  };
  b.newRecord = NewDiaryRecord;
  b.sort = [](recfile::TRecordFile* table) {
    // The menu counts rows, not keys, so the row of the present key is looked up first: with
    // CurrentKey 3 the bar starts on row 2. Since the items are built anew each time, the last row
    // may be absent.
    const auto items = DiarySortItems(table);
    std::vector<std::string> texts;
    int current = 1;
    for (size_t i = 0; i < items.size(); ++i) {
      texts.push_back(items[i].first);
      if (items[i].second == table->CurrentKey) current = int(i + 1);
    }
    const int chosen = codelists::ChooseFromMenu(25, 8, " Klíč třídění "_kam, texts, current);
    // 0 means the menu was left without a choice; the order then stays as it was.
    if (chosen == 0) return;
    table->CurrentKey = uint16_t(items[size_t(chosen - 1)].second);
    // The old key text belongs to the old order. It is rebuilt from the current record under the
    // new key, so the list can go on from the same action.
    BuildDiaryKey(table->CurrentKeyText, Raw(Diary().Record), table->CurrentKey);
  };
  b.markCount = &s.MarkCount;
  b.frameText = DiarySelectionText;
  return codelists::BrowseCodeList(file, selectMode, b, Raw(s.Saved), Raw(s.Record));
}

// Built like BrowseDiary, but with just two orders, 1 by code and 2 by name. It is also the browse
// callback of PickActionKind, so it may run on top of an open action form.
bool BrowseActionKinds(recfile::TRecordFile* file, bool selectMode) {
  TServiceFileState<TActionKindRecord>& s = ActionKinds();
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return true;
  TDiaryBusy busy;
  file->PrepareForm = PrepareKindForm;
  file->ListPageHeader = [] { common::PrintPageHeader("Druh akce", "", "", 70); };
  file->ListPrintRecord = [](recfile::TRecordFile* table, const uint8_t* record) {
    common::WriteReportLine(KindRow(KindOf(record), codelists::ListOrder(table)));
    return true;
  };
  // The kinds start with no marks counted, unlike the diary, which takes over the selection it
  // finds.
  s.MarkCount = 0;
  codelists::TListBrowse b;
  b.form = OpenKindForm;
  b.left = 16, b.top = 4, b.right = 64, b.bottom = 18;
  b.rowText = [](const uint8_t* r, int order) { return KindRow(KindOf(r), order == 2 ? 2 : 1); };
  b.heading = [](int order) {
    return order == 2 ? std::string(" NÁZEV AKCE                               KÓD"_kam)
                      : std::string(" KÓD NÁZEV AKCE"_kam);
  };
  b.currentRecord = [](int32_t number) {
    codelists::ReadListRecordForForm(ActionKinds().File, Raw(ActionKinds().Record), number,
                                     [](ui::TEntryScreen&) { LoadKindForm(ActionKinds().Record); });
  };
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
    gSearchKindCode.clear();
    gSearchKindName.clear();
    if (codelists::ListOrder(table) == 1)
      ui::AddStringField(screen, "Druh akce : ", 2, 3, "!!!", 2, 15, 3, 0, nullptr, gSearchKindCode);
    else
      ui::AddStringField(screen, "Název akce : "_kam, 2, 3, std::string(40, 'X'), 2, 16, 40, 0, nullptr,
                         gSearchKindName);
  };
  b.searchKey = [](std::string& key, int, recfile::TRecordFile* table) {
    // Both texts go into an empty record, as the key builder takes from it the one its order
    // needs; the other is blank because searchForm cleared it. By name the key is cut to the typed
    // length, so the start of a name is enough. The minimum keeps resize from lengthening the key
    // with zero bytes.
    TActionKindRecord r{};
    r.Kod = Cut(gSearchKindCode, 3);
    r.Nazev = Cut(gSearchKindName, 40);
    BuildActionKindKey(key, Raw(r), codelists::ListOrder(table));
    if (codelists::ListOrder(table) == 2) key.resize(std::min(key.size(), common::TrimText(gSearchKindName).size()));
  };
  b.newRecord = NewActionKindRecord;
  b.sort = [](recfile::TRecordFile* table) { codelists::ToggleListOrder(table, Raw(ActionKinds().Record)); };
  b.markCount = &s.MarkCount;
  b.frameText = DiarySelectionText;
  return codelists::BrowseCodeList(file, selectMode, b, Raw(s.Saved), Raw(s.Record));
}

namespace {

// The files a diary screen needs, opened for it and closed after it when
// they were not open before.
class TDiaryFiles {
 public:
  // The workers and kinds are needed by each diary screen for their names and checks; the diary
  // itself is opened only on request, as RemindDiaryActions looks after that file on its own. Each
  // flag notes a file opened here, and only those are closed by the destructor.
  explicit TDiaryFiles(bool diary) {
    if (!partners::IsWorkerFileOpen()) {
      partners::OpenWorkerFile();
      workers_ = true;
    }
    if (!IsActionKindsFileOpen()) {
      OpenActionKindsFile();
      kinds_ = true;
    }
    if (diary && !IsDiaryFileOpen()) {
      OpenDiaryFile();
      diary_ = true;
    }
  }
  // Closes in the reverse order of opening, leaving alone what the caller or the program had open
  // before.
  ~TDiaryFiles() {
    if (diary_) CloseDiaryFile();
    if (kinds_) CloseActionKindsFile();
    if (workers_) partners::CloseWorkerFile();
  }
  TDiaryFiles(const TDiaryFiles&) = delete;
  TDiaryFiles& operator=(const TDiaryFiles&) = delete;

 private:
  bool workers_ = false, kinds_ = false, diary_ = false;
};

}  // namespace

void ShowDiary() {
  // Has to be a named object: its destructor closes the files, so it must live until the list has
  // ended.
  TDiaryFiles files(true);
  BrowseDiary(Diary().File, false);
}

// Mode 0 is the reminder at the start and mode 2 the timed check; both ask before they show the
// diary and stay silent when nothing is current. Mode 1 goes straight to the list and reports when
// there is nothing to show. Modes 0 and 1 show just the found actions, mode 2 the whole diary
// placed at the first of them.
void RemindDiaryActions(int mode) {
  // Covers the question as well as the list, so that no timed check starts while a reminder is
  // still waiting for its answer.
  TDiaryBusy busy;
  bool opened = false;
  if (!IsDiaryFileOpen()) {
    OpenDiaryFile();
    opened = true;
  }
  recfile::TRecordFile* f = Diary().File;
  // Modes 0 and 1 use marks to pick out the found actions, so they start from an empty selection
  // and empty it again at the end. Mode 2 makes no marks and leaves the user's own in place.
  if (mode != 2) recfile::ResetSelection(recfile::SelectionState.Selection, f);
  const common::TTimeOfDay now = common::CurrentTime();
  const std::vector<int32_t> found = FindCurrentActions(common::WorkingDate(), mode, now);
  if (!found.empty()) {
    const bool yes = mode == 1 || QuestionHook(BoxedLineHook("Diář - plánování akcí"_kam) +
                                               std::string("Podle diáře Vás mám upozornit na aktuální akce. "_kam) +
                                               std::string("\x01Máte zájem si prohlédnout Váš diář ?\x01"_kam));
    if (yes) {
      // The diary is already open at this point, and its closing is decided by the variable
      // opened, so only the workers and kinds are handled here.
      TDiaryFiles files(false);
      if (mode != 2) {
        for (int32_t n : found) recfile::ToggleRecordMark(f, n, recfile::SelectionState.Selection);
        // The list starts filtered to the marked actions, as its filter key
        // F2 would filter it, and shows their marks.
        ui::TBrowseLoopState& loop = ui::BrowseLoopState;
        // The loop state is shared by the lists, so both settings are kept and put back after this
        // one; otherwise later lists would start filtered too.
        const bool keptStart = loop.BrowseStartStandard, keptMarks = loop.BrowseMarksAllowedInSelect;
        loop.BrowseStartStandard = false;
        loop.BrowseMarksAllowedInSelect = true;
        ui::UseMarkedRecordsBrowseFilter(codelists::MarkedRecordsRowFilter());
        BrowseDiary(f, true);
        ui::UseStandardBrowseFilter();
        loop.BrowseStartStandard = keptStart;
        loop.BrowseMarksAllowedInSelect = keptMarks;
      } else {
        // The key and its text are the position of the shared file. They are kept and put back
        // afterwards, so the timed check does not change the order or place of the next list.
        const uint16_t key = f->CurrentKey;
        const std::string keyText = f->CurrentKeyText;
        f->CurrentKey = 4;
        TDiaryRecord r{};
        // The key text must belong to key 4, the notice order, so it is built from the first found
        // action; the list then opens at it.
        if (recfile::ReadRecordAt(f, Raw(r), found.front())) BuildDiaryKey(f->CurrentKeyText, Raw(r), 4);
        BrowseDiary(f, false);
        f->CurrentKey = key;
        f->CurrentKeyText = keyText;
      }
    }
  } else if (mode == 1) {
    WarningHook(BoxedLineHook("Diář"_kam) + std::string("Žádná z akcí není aktuální."_kam));
  }
  if (mode != 2) recfile::ResetSelection(recfile::SelectionState.Selection, f);
  // Closes the diary only if this call opened it. When StartDiary has opened it for the timed
  // check, it stays open.
  if (opened) CloseDiaryFile();
}

void StartDiary() {
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  // Opened here and left open on purpose, as TimedDiaryCheck works only with an open diary.
  // Because this comes before the reminder, the reminder finds the file open and does not close
  // it.
  if (ins.AutOznamAkceMenu) OpenDiaryFile();
  if (ins.AutOznamAkce) RemindDiaryActions(0);
  // The start tune of the program (the tone queue plays it when tunes are on).
  if (ui::TuneSettings().SoundsOn) ui::PlayStartTune();
}

void TimedDiaryCheck() {
  // Needs both the setting and the open file, and does not open the diary by itself.
  if (!shell::InstallationRecord().AutOznamAkceMenu || !IsDiaryFileOpen()) return;
  RemindDiaryActions(2);
}

// ---- The planning calendar -----------------------------------------------

namespace {

// Commands added to the pick list's own, bound to F3, F4, F8 and Tab in ShowPlanningCalendar. The
// calendar and the daily schedule share them, and the numbers must differ from the ui::pk commands
// they are tested beside.
constexpr uint8_t kNewCommand = 40, kEditCommand = 41, kDeleteCommand = 42, kTabCommand = 43;

std::string LongDate(int32_t day) { return common::DateToText("dd.mm.rrrr", day); }

// The names start with Sunday at index 0, matching DayOfWeek. A result outside 0 to 6 gives blanks
// of the same width instead of reading past the table.
std::string WeekdayShort(int32_t day) {
  static constexpr std::string_view names[] = {"Ne", "Po", "Út"_kam, "St", "Čt"_kam, "Pá"_kam, "So"};
  const int d = common::DayOfWeek(day);
  return d >= 0 && d < 7 ? std::string(names[d]) : std::string("  ");
}

// The names are padded to seven characters, so the title of the schedule keeps its width from day
// to day.
std::string WeekdayLong(int32_t day) {
  static constexpr std::string_view names[] = {"neděle "_kam, "pondělí"_kam, "úterý  "_kam, "středa "_kam,
                                               "čtvrtek"_kam, "pátek  "_kam, "sobota "};
  const int d = common::DayOfWeek(day);
  return d >= 0 && d < 7 ? std::string(names[d]) : std::string(7, ' ');
}

// The first action whose required date is the day: its description.
std::string FirstActionOf(int32_t day) {
  // Asks for the day's actions anew for each calendar line it serves, so a change made in the
  // schedule is seen on return. An empty day gives 40 blanks, the same width as a padded
  // description.
  const std::vector<TDiaryRecord> actions = CollectDayActions(day);
  return actions.empty() ? std::string(40, ' ') : Pad(actions.front().Popis.view(), 40);
}

// For an existing action the caller must first put the record into Diary().Record and Saved and
// set CurrentRecord and UpdateMode, as ShowDailySchedule does. The day is used only for a new
// action.
void EditAction(bool existing, int32_t day) {
  recfile::TRecordFile* f = Diary().File;
  ui::EditRecordForm(
      f, true, existing,
      [day] {
        NewDiaryRecord();
        // Set after NewDiaryRecord has started the record, and before the calculation, which
        // derives the other dates from it.
        Diary().Record.TerminDatum = day;
        ComputeDiaryDates(Diary().Record);
      },
      OpenDiaryForm, Raw(Diary().Saved), Raw(Diary().Record));
  // The form must go after each edit: OpenDiaryForm keeps an attached one, so a new action would
  // otherwise get the form of an existing one, with its document number locked.
  ui::DisposeRecordForm(f);
}

// The entry form of an action as it stands, read-only, in the panel beside
// the daily schedule: the fields in the form's order, the description and
// the short note on lines of their own, then the first lines of the notes
// (wrapped to 42 characters) under the heading " Poznámka ".
constexpr size_t kPanelWidth = 42, kPanelRows = 19;

// Builds at most kPanelRows lines. The labels repeat those of the form, so the panel looks like
// the dialog that F4 opens.
std::vector<std::string> DiaryPanelLines(const TDiaryRecord& r) {
  auto moment = [](int32_t day, int32_t time) { return DateText(day) + " v " + TimeText(time); };
  // The number is set right in 4 places: 7 becomes three blanks and "7", while a longer number is
  // left whole. The comparison comes before the subtraction because the sizes are unsigned and
  // would wrap.
  auto days = [](int32_t n, int32_t time) {
    const std::string d = std::to_string(n);
    return std::string(d.size() < 4 ? 4 - d.size() : 0, ' ') + d + std::string(" dnů a "_kam) + TimeText(time);
  };
  std::vector<std::string> lines = {
      std::string(" Doklad ····· : "_kam) + r.Doklad.str(),
      std::string(" Druh akce ·· : "_kam) + r.DruhAkce.str() + " " + Cut(GetActionKindName(r.DruhAkce.view()), 22),
      std::string(" Popis akce · :"_kam),
      " " + Cut(r.Popis.view(), 40),
      std::string(" Termín ····· : "_kam) + moment(r.TerminDatum, r.TerminCas),
      std::string(" Odložit o ·· : "_kam) + days(r.OdlozitDny, r.OdlozitCas),
      std::string(" Nový termín  : "_kam) + moment(r.NovyDatum, r.NovyCas),
      std::string(" Avízovat o · : "_kam) + days(r.AvizoDny, r.AvizoCas),
      std::string(" Avízo od ··· : "_kam) + moment(r.AvizoOdDatum, r.AvizoOdCas),
      std::string(" Splněno ···· : "_kam) + moment(r.SplnenoDatum, r.SplnenoCas),
      std::string(" Poznámka ··· :"_kam),
      " " + Cut(r.Poznamka.view(), 40),
      std::string(" Zodpovídá ·· : "_kam) + r.Pracovnik.str() + " " +
          Cut(partners::GetWorkerName(r.Pracovnik.view()), 19),
      std::string(" Evidováno ·· : "_kam) + moment(r.EvidDatum, r.EvidCas),
  };
  const std::string heading(" Poznámka "_kam);
  // Centres the heading between rules: its 10 characters leave (42 - 10) / 2 = 16 on the left. The
  // right side is calculated from the remainder, so the line fills the width even with a heading
  // of odd length.
  const size_t side = (kPanelWidth - heading.size()) / 2;
  lines.push_back(std::string(side, char(196)) + heading + std::string(kPanelWidth - side - heading.size(), char(196)));
  // The notes get the rows left over: 14 lines of fields and the heading make 15, so 19 - 15 = 4
  // remain. The fixed lines must never exceed kPanelRows, or this unsigned difference would wrap.
  for (const std::string& note : DiaryNoteLines(r, kPanelWidth, kPanelRows - lines.size())) lines.push_back(note);
  return lines;
}

// Writes all 19 rows padded to the full width, so a shorter text, or null for the line without an
// action, wipes what was there. The area is made current first, because WriteInWindow counts from
// the current window and the pick list has its own.
void DrawDiaryPanel(const ui::TWindowArea& area, const TDiaryRecord* r) {
  ui::SetCurrentWindow(area);
  const uint8_t attr = ui::ColorSets().DialogColors[0];
  const std::vector<std::string> lines = r != nullptr ? DiaryPanelLines(*r) : std::vector<std::string>();
  for (size_t row = 0; row < kPanelRows; ++row)
    ui::WriteInWindow(1, int(row + 1),
                      common::ScreenCodePage(Pad(row < lines.size() ? lines[row] : std::string(), kPanelWidth)), attr);
}

void ShowDailySchedule(int32_t day) {
  recfile::TRecordFile* f = Diary().File;
  const ui::TColorSets& colors = ui::ColorSets();
  ui::TWindow* panel = ui::MakeWindow(1, 3, 44, 23, true, true, true, colors.DialogColors[0], colors.DialogColors[1],
                                      colors.DialogColors[2], " Akce ");
  if (panel == nullptr || !ui::DisplayWindow(panel)) {
    ui::DisposeWindow(panel);
    return;
  }
  // Noted while the panel is still the current window; the pick list opened later takes that
  // place.
  const ui::TWindowArea panelArea = ui::CurrentWindow();
  // Closes the panel on each way out of the loop below. As it erases the top window, whatever is
  // opened over the panel must be closed before the function returns.
  struct TPanelScope {
    ui::TWindow*& w;
    ~TPanelScope() {
      ui::EraseTopWindow();
      ui::DisposeWindow(w);
    }
  } scope{panel};
  int choice = 1;
  for (;;) {
    // Read again on each turn, so that additions, edits and deletions, also those from other
    // stations, appear in the list.
    std::vector<TDiaryRecord> actions = CollectDayActions(day);
    ui::TPickList p;
    p.left = 45, p.top = 3, p.right = 80, p.bottom = 23;
    p.title = " " + WeekdayLong(day) + " " + LongDate(day) + " ";
    p.colors = colors.PickColors;
    p.items = int(actions.size()) + 1;
    // The list may have become shorter since the last turn. A choice of 5 with only 3 lines left
    // moves to 3, the line for a new record.
    p.choice = std::min(choice, p.items);
    p.line = [&actions](int i) {
      ui::TPickItem it;
      if (size_t(i) <= actions.size()) {
        const TDiaryRecord& r = actions[size_t(i - 1)];
        it.text = " " + TimeText(r.NovyCas) + " " + std::string(1, DiaryStateMark(r)) + " " + Cut(r.Popis.view(), 26);
      } else {
        it.text = actions.empty() ? std::string(" Žádný záznam ..."_kam) : std::string(" Nový záznam ..."_kam);
      }
      return it;
    };
    // The highlighted action's form in the panel and the keys it offers.
    p.moved = [&actions, &panelArea](int i) {
      const bool onAction = size_t(i) <= actions.size();
      DrawDiaryPanel(panelArea, onAction ? &actions[size_t(i - 1)] : nullptr);
      ui::ShowKeyHints(onAction ? std::string("\x01"
                                              "F3\x02-Nový \x01"
                                              "F4,Enter\x02-Oprava \x01"
                                              "F8\x02-Zruš "
                                              "\x01"
                                              "ESC,Tab\x02-Zpět kalendáře"_kam)
                                : std::string("\x01"
                                              "F3,Enter\x02-Nový \x01"
                                              "ESC,Tab\x02-Zpět kalendáře"_kam));
    };
    if (!ui::RunPickList(p)) return;
    choice = p.choice;
    const bool onAction = size_t(p.choice) <= actions.size();
    if (p.command == ui::pkQuit || p.command == kTabCommand) return;
    // F3 adds from any line, Enter only from the last one. The commands left after this need an
    // action, so they are passed over on the last line.
    if (p.command == kNewCommand || (p.command == ui::pkSelect && !onAction)) {
      EditAction(false, day);
      continue;
    }
    if (!onAction) continue;
    TDiaryRecord& chosen = actions[size_t(p.choice - 1)];
    // The search gets a copy, so that chosen stays exactly as it was shown; the delete below
    // compares it with the file.
    TDiaryRecord key = chosen;
    int32_t number = 0;
    // The list holds copies without record numbers, so the action is found again by its key. If it
    // has gone meanwhile, the status is cleared and the next turn shows the list without it.
    if (!recfile::FindRecordByKey(f, Raw(key), number, 1) || !recfile::ReadRecordAt(f, Raw(Diary().Record), number)) {
      recfile::ResetEngineStatus();
      continue;
    }
    // The record layer refuses a change or a delete of an action another
    // station changed meanwhile; the list is read again from the file.
    f->CurrentRecord = number;
    if (p.command == kEditCommand || p.command == ui::pkSelect) {
      // Saved keeps the state before the edit, and UpdateMode 1 makes OpenDiaryForm build the form
      // for an existing record. Both must be set before EditAction is called.
      Diary().Saved = Diary().Record;
      f->UpdateMode = 1;
      EditAction(true, day);
    } else if (p.command == kDeleteCommand) {
      // Compared with the copy the user saw, not with the record just read, so an action changed
      // since the list was built is not deleted.
      if (recfile::CheckRecordUnchanged(f, Raw(chosen), 1)) recfile::DeleteRecordWithKeys(f, Raw(chosen), number);
      recfile::ResetEngineStatus();
    }
  }
}

}  // namespace

void ShowPlanningCalendar() {
  TDiaryBusy busy;
  TDiaryFiles files(true);
  // The key bindings added below go into the table shared by all pick lists, so its state is kept
  // here and put back at the end; otherwise other lists would answer to F3, F4, F8 and Tab too.
  const ui::TPickListComponent saved = ui::SavePickListComponent();
  ui::TKeyTable& keys = ui::PickListKeyTable();
  ui::BindCommandKey(keys, keys.bytes.size(), kNewCommand, 1, platform::KeyF(3), 0);
  ui::BindCommandKey(keys, keys.bytes.size(), kEditCommand, 1, platform::KeyF(4), 0);
  ui::BindCommandKey(keys, keys.bytes.size(), kDeleteCommand, 1, platform::KeyF(8), 0);
  ui::BindCommandKey(keys, keys.bytes.size(), kTabCommand, 1, 0x0F09, 0);
  const int32_t today = common::TodayDate();
  const int32_t first = common::DateLowerLimit();
  // The calendar ends 3650 days, about ten years, after today, or at the latest allowed date if
  // that comes sooner.
  const int32_t last = std::min<int32_t>(common::DateUpperLimit(), today + 3650);
  int choice = today - first + 1, firstRow = choice;
  // The right window, where each day's schedule opens.
  const ui::TColorSets& colors = ui::ColorSets();
  ui::TWindow* right = ui::MakeWindow(45, 3, 80, 23, true, true, true, colors.PickColors[0], colors.PickColors[1],
                                      colors.PickColors[2], std::string("\x10    Denní rozvrh    \x11"_kam));
  if (right != nullptr && !ui::DisplayWindow(right)) ui::DisposeWindow(right);
  for (;;) {
    ui::TPickList p;
    p.left = 1, p.top = 3, p.right = 44, p.bottom = 23;
    p.title = " Plánovací kalendář "_kam;
    p.colors = ui::ColorSets().PickColors;
    p.items = last - first + 1;
    p.choice = choice;
    p.firstRow = firstRow;
    p.line = [first, today](int i) {
      const int32_t day = first + i - 1;
      ui::TPickItem it;
      const bool isToday = day == today;
      // Today's line gets a mark before the date, a dash and a closing mark; other days have
      // blanks in the same places, which keeps the columns level.
      it.text = std::string(1, isToday ? char(16) : ' ') + LongDate(day) + std::string(1, isToday ? char(45) : ' ') +
                WeekdayShort(day) + std::string(1, isToday ? char(17) : ' ') + Cut(FirstActionOf(day), 25);
      const int wd = common::DayOfWeek(day);
      // Sundays (0) and Saturdays (6) are set apart from the working days by the alternate look.
      it.alternate = wd == 0 || wd == 6;
      return it;
    };
    ui::ShowKeyHints(
        "\x01"
        "Enter,Tabelátor\x02-Denní záznamy \x01"
        "ESC\x02-Zpět"_kam);
    if (!ui::RunPickList(p)) break;
    // Both are carried into the next turn, so the calendar returns from a day's schedule to the
    // same line at the same height.
    choice = p.choice;
    firstRow = p.firstRow;
    if (p.command == ui::pkQuit) break;
    // F3 and F4 do no more here than Enter: they open the day. F8 is left out, so it just brings
    // the calendar up again.
    if (p.command == ui::pkSelect || p.command == kTabCommand || p.command == kNewCommand || p.command == kEditCommand)
      ShowDailySchedule(first + p.choice - 1);
  }
  if (right != nullptr) {
    ui::EraseTopWindow();
    ui::DisposeWindow(right);
  }
  // Only after the loop, as the schedules opened from it use the same bindings.
  ui::RestorePickListComponent(saved);
  ui::ShowKeyHints("");
}

}  // namespace orb::service
