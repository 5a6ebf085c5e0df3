/*
 * Lets the user pick a message register, browse it and edit, search, sort, print, export, import
 * and renumber its messages. ShowMessageRegister opens one register at a time, and BrowseMessages
 * hangs the callbacks on its record file and on the list. Most of these callbacks capture nothing,
 * so they meet through MessageRegister().Record and the file-level variables. The entry form works
 * on gForm, which LoadForm fills from the record and StoreForm writes back; the two text blocks
 * bypass gForm and are edited in the record itself.
 */
#include "service/screens/message_register_screen.h"

#include <algorithm>
#include <cstring>

#include "base/hooks.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/stock_list_screens.h"
#include "common/codepage.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/report_hooks.h"
#include "exchange/core/dbf_settings.h"
#include "exchange/core/file_utils.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "recfile/error_texts.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/codelists/code_list.h"
#include "records/shell/folders.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_editor.h"
#include "ui/kit/kit_window.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/record_form.h"

namespace orb::service {

namespace {

using codelists::Cut;
using codelists::Pad;

// The record layer takes plain bytes; Raw and Of convert between that view and the typed record
// without copying, so a change through either is a change of the same record.
uint8_t* Raw(TMessageRecord& r) { return reinterpret_cast<uint8_t*>(&r); }
const TMessageRecord& Of(const uint8_t* p) { return *reinterpret_cast<const TMessageRecord*>(p); }

// A missing file or a key outside 1 to 11 counts as key 1, the order by message number, so the
// search callbacks have an order to work with in each case.
int Key(const recfile::TRecordFile* f) {
  return f != nullptr && f->CurrentKey >= 1 && f->CurrentKey <= 11 ? f->CurrentKey : 1;
}

// Day 0 means no date and gives eight spaces, as wide as "dd.mm.rr", so the list columns stay in
// line.
std::string Date8(int32_t day) { return day == 0 ? std::string(8, ' ') : common::DateToText("dd.mm.rr", day); }

struct TMessageForm {
  std::string number, order, dealer, dealerName, name, statement, writer, writerName, keyword;
  uint8_t priority = 3, module = 0, type = 0;
  TReal48 version{};
  bool network = false;
  int32_t entered = 0, exported = 0, done = 0;
};
// One copy serves the whole file: the form's fields are built on its members, and the module and
// type fields keep raw pointers into it. It therefore has to outlive each entry screen.
TMessageForm gForm;

// Called whenever another record becomes current and after each StoreForm in the form, so the
// fields show what the record really holds after cutting and normalising.
void LoadForm(const TMessageRecord& r) {
  gForm.number = r.Cislo.str();
  gForm.order = r.Poradi.str();
  gForm.priority = r.Priorita;
  gForm.module = r.Modul;
  gForm.version = r.Verze;
  gForm.network = r.Sit != 0;
  gForm.entered = r.DatPorizeni;
  gForm.exported = r.DatExportu;
  gForm.type = r.TypZpravy;
  gForm.dealer = r.CisDealer.str();
  gForm.dealerName = r.NazDealer.str();
  gForm.name = r.Nazev.str();
  gForm.statement = r.Vyjadreni.str();
  gForm.writer = r.CZpracoval.str();
  gForm.writerName = r.NZpracoval.str();
  gForm.done = r.DatHotovo;
  gForm.keyword = r.Klic.str();
}

// Texts are cut to the lengths of the record's fields, the same lengths as the masks in OpenForm.
// The export date is left out on purpose of the form: its field is protected, and the record keeps
// its own value. Call LoadForm afterwards where the form stays on screen, since
// NormaliseMessageRecord works on the record and not on gForm.
void StoreForm(TMessageRecord& r) {
  r.Cislo = Cut(gForm.number, 6);
  r.Poradi = Cut(gForm.order, 6);
  r.Priorita = gForm.priority;
  // The remainder keeps the code within 0 to 9, so 12 would be stored as 2; the type below is held
  // to 0 to 4 in the same way.
  r.Modul = uint8_t(gForm.module % 10);
  r.Verze = gForm.version;
  r.Sit = gForm.network ? 1 : 0;
  r.DatPorizeni = gForm.entered;
  r.TypZpravy = uint8_t(gForm.type % 5);
  r.CisDealer = Cut(gForm.dealer, 6);
  r.NazDealer = Cut(gForm.dealerName, 25);
  r.Nazev = Cut(gForm.name, 61);
  r.Vyjadreni = Cut(gForm.statement, 76);
  r.CZpracoval = Cut(gForm.writer, 6);
  r.NZpracoval = Cut(gForm.writerName, 25);
  r.DatHotovo = gForm.done;
  r.Klic = Cut(gForm.keyword, 64);
  NormaliseMessageRecord(r);
}

// The text editor of the message text and the supplement: at most 12
// lines of the given width in the area; F8 clears the text and opens the
// editor again, Esc returns. The status line names the keys and shows the
// cursor's line and column and how much of the block the text takes.
constexpr uint8_t kClearTextCommand = 40;

// The block must be at least 1000 bytes long, because that much is read from it and overwritten.
// There is no way out that drops the changes: each command that ends the editor, apart from F8,
// stores the text as it stands. After F8 the old text is already gone from the block, so Esc does
// not bring it back.
void EditTextBlock(char* block, int left, int top, int right, int bottom, size_t width) {
  ui::TKeyTable keys = ui::MemoKeyTable();
  ui::BindCommandKey(keys, keys.bytes.size(), kClearTextCommand, 1, platform::KeyF(8), 0);
  for (;;) {
    // The editor is built anew on each round and takes its text from the block, which is how F8
    // comes to show an empty one.
    ui::TTextEditor editor(999);
    editor.maxLines = size_t(kMessageTextLines);
    editor.maxLineLength = width;
    editor.wrapColumn = width;
    editor.keys = &keys;
    editor.SetText(std::string_view(block, 1000));
    editor.afterDraw = [](const ui::TTextEditor& e) {
      // The editor counts lines and columns from 0, the user from 1. The share is a whole-number
      // percentage of 999 characters: 500 characters give 50000 / 999 = 50%.
      ui::ShowKeyHints(std::string("\x01"
                                   "ESC\x02-Návrat \x01"
                                   "F8\x02-Zrušit text "_kam) +
                       " [" + std::to_string(e.curLine + 1) + ":" + std::to_string(e.curCol + 1) + "] (" +
                       std::to_string(e.TextSize() * 100 / 999) + "%)");
    };
    uint8_t command;
    // The save-as command has no meaning for a block in a record, so the same editor is simply
    // entered again with its text kept.
    while ((command = editor.Edit(left, top, right, bottom, ui::ColorSets().DialogColors[0], platform::ReadKeyWord)) ==
           ui::meSaveAs) {}
    // The whole block is filled with the end mark first, and at most 999 characters are then
    // copied over it. So at least the last byte remains an end mark, and nothing of a longer
    // earlier text is left behind a shorter new one.
    std::memset(block, kTextBlockEnd, 1000);
    if (command == kClearTextCommand) continue;
    const std::string text = editor.Text();
    std::memcpy(block, text.data(), std::min<size_t>(text.size(), 999));
    break;
  }
  ui::ShowKeyHints("");
}

// The supplement in its window " Doplnění zprávy ".
void EditBlock(char* block, std::string_view title) {
  ui::TWindow* w = ui::MakeWindow(4, 6, 78, 21, true, true, true, ui::ColorSets().DialogColors[0],
                                  ui::ColorSets().DialogColors[1], ui::ColorSets().DialogColors[2], title);
  if (w != nullptr && ui::DisplayWindow(w)) {
    // The area from column 5 to 77 is 73 columns wide, one more than the line length of 72.
    EditTextBlock(block, 5, 7, 77, 20, 72);
    ui::EraseTopWindow();
  }
  ui::DisposeWindow(w);
}

// The form's middle area, between the name with the text's button and the
// statement: the message text is shown and edited there, the line width of
// the form less 4.
constexpr int kTextFirstRow = 5, kTextLastRow = 13, kTextColumn = 3;

// With windowLeft 2 and windowRight 79 this gives 78 - 4 = 74 characters. Drawing and editing both
// use it, so lines wrapped in the editor fit the drawn area.
int FormTextWidth(const ui::TEntryScreen& sc) { return sc.windowRight - sc.windowLeft + 1 - 4; }

// Rows 5 to 13 show the first nine lines; the editor accepts kMessageTextLines, and what lies
// below the ninth is seen only by scrolling there. Each row is padded to the full width, so a
// shorter text wipes out the one drawn before it.
void DrawFormText(const ui::TEntryScreen& sc, const char* block) {
  const std::vector<std::string> lines = TextBlockLines(block);
  const uint8_t attr = ui::ColorSets().DialogColors[0];
  for (int row = kTextFirstRow; row <= kTextLastRow; ++row) {
    const size_t i = size_t(row - kTextFirstRow);
    platform::FastWrite(sc.windowLeft + kTextColumn, sc.windowTop + row,
                        common::ScreenCodePage(Pad(i < lines.size() ? lines[i] : "", size_t(FormTextWidth(sc)))), attr);
  }
}

void EditFormText(const ui::TEntryScreen& sc, char* block) {
  const int left = sc.windowLeft + kTextColumn, top = sc.windowTop + kTextFirstRow;
  EditTextBlock(block, left, top, left + FormTextWidth(sc) - 1, sc.windowTop + kTextLastRow, size_t(FormTextWidth(sc)));
}

// The values are field numbers and must follow the order in which OpenForm adds the fields, from 0
// for the message number to 18 for the keyword. A field put in at one place only would shift the
// hints, the protected field, the two text buttons and the field chosen in BeforeSave.
enum : int {
  mfNumber,
  mfOrder,
  mfPriority,
  mfEntered,
  mfModule,
  mfVersion,
  mfNetwork,
  mfExported,
  mfType,
  mfDealer,
  mfDealerName,
  mfName,
  mfText,
  mfStatement,
  mfSupplement,
  mfWriter,
  mfWriterName,
  mfDone,
  mfKeyword
};

// The program code and the message type are chosen by stepping: the space
// (or "+") takes the next value, "-" the one before, round the codes 0..9
// and the types 0..4; the field shows the value's name.
void StepCode(void* variable, int step, int count, std::string& text, std::string (*name)(uint8_t)) {
  // The variable must be a uint8_t. A value outside the range starts again at 0, and step 0 only
  // fetches the name. Adding count before the remainder keeps a step back from going negative: for
  // 10 codes, 0 and step -1 give (0 + 10 - 1) % 10 = 9.
  uint8_t& v = *static_cast<uint8_t*>(variable);
  if (v >= count) v = 0;
  if (step != 0) v = uint8_t((v + count + step) % count);
  text = name(v);
}

// The keyword field has no hint of its own and falls to the default, an empty text.
std::string_view FieldHint(int n) {
  switch (n) {
    case mfNumber: return "Číslo zprávy, číslo dokladu"_kam;
    case mfOrder: return "Pořadí řešení. Číslo 999999 znamená, že nezáleží na pořadí nebo je vyřešeno"_kam;
    case mfPriority: return "Priorita [1..5]";
    case mfEntered: return "Datum pořízení zprávy"_kam;
    case mfModule: return "Typ modulu";
    case mfVersion: return "Číslo verze programu"_kam;
    case mfNetwork: return "Instalace na síti"_kam;
    case mfExported: return "Datum odeslání, exportu ..."_kam;
    case mfType: return "Typ zprávy, změna mezerníkem"_kam;
    case mfDealer: return "Číslo dealera, zákazník vyplní nulu"_kam;
    case mfDealerName: return "Jméno dealera"_kam;
    case mfName: return "Určení místa chyby v programu nebo námětu k řešení"_kam;
    case mfText: return "Popis chyby nebo námětu k řešení"_kam;
    case mfStatement: return "Vyjádření tvůrců programu"_kam;
    case mfSupplement: return "Doplnění zprávy"_kam;
    case mfWriter:
    case mfWriterName: return "Vyjádření zpracoval"_kam;
    case mfDone: return "Datum opravy chyby nebo dokončení úpravy programu"_kam;
    default: return std::string_view();
  }
}

// Edited as a dialog over the list: the list shows no form below it.
void OpenForm(recfile::TRecordFile* table, bool belowList) {
  // A form already hanging on the table is kept, so the fields are built once and later records
  // only reload gForm.
  if (belowList || table->Form != nullptr) return;
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, 2, 3, 79, 22, " Zpráva "_kam, ui::ColorSets().DialogColors, 1);
  const std::string date = "dd.mm.rr";
  // This default holds for the fields added after it, so it is switched off again once the number
  // and the order are in; the other fields may stay empty here, and BeforeSave makes its own
  // checks.
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, " Číslo : "_kam, 1, 1, "999999", 1, 10, 6, 0, nullptr, gForm.number);
  ui::AddStringField(*s, " Pořadí : "_kam, 1, 18, "999999", 1, 28, 6, 0, nullptr, gForm.order);
  ui::SetDefaultRequired(false);
  ui::AddByteField(*s, " Priorita : ", 1, 36, "9", 1, 48, 0, 1, 5, gForm.priority);
  ui::AddDateField(*s, " Datum pořízení : "_kam, 1, 51, date, 1, 69, 0, 0, common::DateUpperLimit(), gForm.entered);
  ui::AddCustomField(
      *s, " Modul : ", 2, 1, std::string(15, 'X'), 2, 10, 0, 1,
      [](void* v, int, int step, std::string& t) { StepCode(v, step, 10, t, ProgramCodeName); }, &gForm.module);
  ui::AddRealField(*s, " Verze ", 2, 28, "##.##", 2, 35, 0, 0, 99.99, 2, gForm.version);
  ui::AddYesNoField(*s, " Síť : "_kam, 2, 41, "!", 2, 48, 0, gForm.network);
  ui::AddDateField(*s, " Datum exportu  : ", 2, 51, date, 2, 69, 0, 0, common::DateUpperLimit(), gForm.exported);
  // The export date is for reading only; StoreForm relies on this and does not write it back.
  ui::SetFieldProtection(*s, mfExported, true);
  ui::AddCustomField(
      *s, " Typ zprávy   : "_kam, 3, 1, std::string(6, 'X'), 3, 17, 0, 1,
      [](void* v, int, int step, std::string& t) { StepCode(v, step, 5, t, MessageTypeName); }, &gForm.type);
  ui::AddStringField(*s, " Dealer : ", 3, 28, "999999", 3, 38, 6, 0, nullptr, gForm.dealer);
  ui::AddStringField(*s, "", 3, 45, std::string(25, 'X'), 3, 45, 25, 0, nullptr, gForm.dealerName);
  // The mask has the full 61 characters of the record's field, while 56 columns are shown. The
  // statement (76 in 60) and the keyword (64 in 60) are built alike.
  ui::AddStringField(*s, " Název zprávy : "_kam, 4, 1, std::string(61, 'X'), 4, 17, 56, 0, nullptr, gForm.name);
  // This field and the "[ ]" beside the statement carry no value; they are buttons whose work is
  // done in postEdit, by field number.
  ui::AddActionField(*s, "[ ]", 4, 74, "X", 4, 74, 3, 0);
  ui::AddStringField(*s, " Vyjádření : "_kam, 14, 1, std::string(76, 'X'), 14, 14, 60, 0, nullptr, gForm.statement);
  ui::AddActionField(*s, "[ ]", 14, 75, "X", 14, 75, 3, 0);
  ui::AddStringField(*s, " Zpracoval : ", 15, 1, "999999", 15, 14, 6, 0, nullptr, gForm.writer);
  ui::AddStringField(*s, "", 15, 21, std::string(25, 'X'), 15, 21, 25, 0, nullptr, gForm.writerName);
  ui::AddDateField(*s, " Hotovo dne : ", 16, 1, date, 16, 15, 0, 0, common::DateUpperLimit(), gForm.done);
  ui::AddStringField(*s, " Klíč      : "_kam, 17, 1, std::string(64, 'X'), 17, 14, 60, 0, nullptr, gForm.keyword);
  // The text is drawn again before each field: the form's window is shown
  // (and drawn whole) only after it is built.
  s->preEdit = [](ui::TEntryScreen& sc) {
    if (sc.current != nullptr) codelists::ShowListFieldHint(sc, FieldHint(sc.current->number));
    DrawFormText(sc, MessageRegister().Record.Text);
  };
  s->postEdit = [](ui::TEntryScreen& sc) {
    // The field and the command are noted before CompleteListField runs, so the tests below refer
    // to the edit that has just ended.
    const int changed = sc.current != nullptr ? sc.current->number : -1;
    const uint8_t command = ui::LastEntryCommand();
    // The record is stored and loaded back at once, so cut or normalised values appear in the form
    // right after the field is left.
    codelists::CompleteListField(sc, [] {
      TMessageRecord& r = MessageRegister().Record;
      StoreForm(r);
      LoadForm(r);
    });
    // Leaving the form must not open an editor, even when the cursor stands on one of the two
    // buttons.
    if (command == ui::ecCancel || command == ui::ecLeaveNoStore) return;
    if (changed == mfText) EditFormText(sc, MessageRegister().Record.Text);
    if (changed == mfSupplement) EditBlock(MessageRegister().Record.Doplneni, " Doplnění zprávy "_kam);
    // The editors draw over the form, so it is drawn whole again, and the text after it.
    if (changed == mfText || changed == mfSupplement) ui::DrawEntryScreen(sc);
    DrawFormText(sc, MessageRegister().Record.Text);
  };
  table->Form = s;
  LoadForm(MessageRegister().Record);
  ui::DrawEntryScreen(*s);
}

// The checks before a message is written; a new one becomes the template.
bool BeforeSave(recfile::TRecordFile* table) {
  // Returning false refuses the save. The form is stored into the record first, since the checks
  // read the record and not gForm.
  TMessageRecord& r = MessageRegister().Record;
  StoreForm(r);
  const std::string refusal = MessageSaveRefusal(r);
  if (!refusal.empty()) {
    WarningHook(BoxedLineHook(refusal) + std::string("Údaj nesmí být nulový."_kam));
    // The cursor is sent to the first field found empty, in the order version, entry date,
    // dealer's name; if none of these is, the message name is taken as the cause.
    const int field = r.Verze.ToDouble() == 0                        ? mfVersion
                      : r.DatPorizeni == 0                           ? mfEntered
                      : common::TrimText(r.NazDealer.view()).empty() ? mfDealerName
                                                                     : mfName;
    table->FormCurrentField = uint16_t(field);
    return false;
  }
  // Both blocks are tidied before the template is written, so the template takes them over in the
  // same state as the saved message.
  ClearBehindBlockEnd(r.Text);
  ClearBehindBlockEnd(r.Doplneni);
  if (table->UpdateMode == 0) WriteMessageTemplate(r);
  return true;
}

void ExportDbf(recfile::TRecordFile* table) {
  std::string from, to, fileName = "ZPRAVY.DBF", lines, folder;
  exchange::TImportMode mode = exchange::imUpdate;
  if (!exchange::EditDbfExchangeSettings(MessageRegister().Name, "dealera", from, to, "999999", fileName, lines, folder,
                                         mode, true, false))
    return;
  // The file name is appended directly, so a folder given here has to end with its separator, as
  // the working folder does.
  const std::string path = (folder.empty() ? shell::GetWorkingFolderBackslash() : folder) + fileName;
  std::vector<int32_t> marked;
  // Marked messages are collected by walking key 1, so their record numbers come in the order of
  // message numbers whatever order the list is showing. With nothing marked the list stays empty
  // and goes to the export like that.
  if (recfile::SelectedRecordCount(recfile::SelectionState.Selection) > 0) {
    std::string key;
    int32_t number = 0;
    recfile::ClearKeyPosition(table, 1);
    while (recfile::NextKeyEntry(table, key, number, 1))
      if (recfile::IsRecordMarked(recfile::SelectionState.Selection, number)) marked.push_back(number);
    // The walk ends with a step that finds no further entry; the engine status it leaves is
    // cleared before the export.
    recfile::ResetEngineStatus();
  }
  int32_t count = 0, error = 0;
  // The warning needs both a false result and an error code; in other cases the number of records
  // is reported.
  if (!ExportMessagesToDbf(path, from, to, marked, count, error) && error != 0)
    WarningHook(BoxedLineHook(fileName) + recfile::DosErrorText(error));
  else
    ReportHook(BoxedLineHook("Export souboru") + path + "~" + std::string("Počet vět : "_kam) + std::to_string(count));
}

void ImportDbf(recfile::TRecordFile*) {
  std::string from, to, fileName = "ZPRAVY.DBF", lines, folder;
  exchange::TImportMode mode = exchange::imUpdate;
  if (!exchange::EditDbfExchangeSettings(MessageRegister().Name, "dealera", from, to, "999999", fileName, lines, folder,
                                         mode, false, false))
    return;
  const std::string path = (folder.empty() ? shell::GetWorkingFolderBackslash() : folder) + fileName;
  int32_t count = 0, error = 0;
  if (!ImportMessagesFromDbf(path, from, to, count, error) && error != 0)
    WarningHook(BoxedLineHook(fileName) + recfile::DosErrorText(error));
  else
    ReportHook(BoxedLineHook("Import souboru") + path + "~" + std::string("Počet vět : "_kam) + std::to_string(count));
}

// The question announces two changes: the order becomes an unbroken series, and messages with a
// completion date get all nines. Nothing is touched unless it is answered with yes.
void Renumber(recfile::TRecordFile*) {
  if (!QuestionHook(
          std::string("Program upraví pořadí řešení tak, aby tvořilo souvislou (nepřerušovanou) číselnou řadu. "_kam) +
          std::string(
              "\x01U všech uzavřených zpráv (hotovo dne je větší jak nula) doplní do pořadí samé devítky. \x01"_kam) +
          std::string("\x02Pokračovat ?\x02"_kam)))
    return;
  RenumberMessageOrder();
}

void EditSupplement(recfile::TRecordFile* table) {
  TMessageRecord& r = MessageRegister().Record;
  int32_t number = table->CurrentRecord;
  // The record is read afresh from the file, so the edit starts from the stored state; an empty
  // list or a failed read ends here without a window.
  if (number <= 0 || !recfile::ReadRecordAt(table, Raw(r), number)) return;
  // The copy has to be taken after the read and before the edit, because UpdateRecord is given
  // both the old and the new bytes.
  const TMessageRecord old = r;
  EditBlock(r.Doplneni, " Doplnění zprávy "_kam);
  ClearBehindBlockEnd(r.Doplneni);
  recfile::UpdateRecord(table, reinterpret_cast<const uint8_t*>(&old), Raw(r), number);
}

// The form area under the list: the current message's text, and on its
// frame the key hint F11 while the message has a supplement.
constexpr int kTextTop = 13, kTextBottom = 23, kHintColumn = 62;
// BrowseMessages creates the pane and the callback for the current record draws into it; without a
// pane the drawing is skipped.
ui::TWindow* gTextPane = nullptr;

void DrawMessageText(const TMessageRecord& r) {
  if (gTextPane == nullptr) return;
  const ui::TWindowArea kept = ui::CurrentWindow();
  const uint8_t attr = ui::ColorSets().DialogColors[0];
  ui::SetCurrentWindow(gTextPane->Inner());
  const std::vector<std::string> lines = TextBlockLines(r.Text);
  for (int row = 1; row <= kTextBottom - kTextTop - 1; ++row)
    ui::WriteInWindow(1, row,
                      common::ScreenCodePage(Pad(size_t(row) <= lines.size() ? lines[size_t(row - 1)] : "", 78)), attr);
  ui::SetCurrentWindow(kept);
  const std::string hint("F11-Vyjádření"_kam);
  bool supplement = false;
  // The supplement counts as present when at least one of its lines holds more than blanks.
  for (const std::string& line : TextBlockLines(r.Doplneni)) supplement = supplement || !common::TrimText(line).empty();
  // Without a supplement the hint's place is filled with the frame's own character. It is as long
  // as the hint with its two spaces, 13 + 2 = 15 characters, so an earlier hint disappears
  // entirely.
  const std::string frame(hint.size() + 2, char(gTextPane->frame.c[4]));
  platform::FastWrite(kHintColumn, kTextBottom, common::ScreenCodePage(supplement ? " " + hint + " " : frame),
                      gTextPane->frameAttr);
}

// The search form fills these and searchKey reads them later, so they cannot be locals of either
// callback.
std::string gSearchNumber, gSearchName;
int gPrintStyle = 0;
// Keeps the list's print command so that it can be put back after it has been taken out for a
// print.
recfile::TPlainProc PrintWithStyle = nullptr;

}  // namespace

// The leading columns follow the sort key, and dealer, entry date and type close the row. In order
// 1 a six-character number makes the head 1 + 6 + 1 + 30 + 1 = 39 characters. Order 8 starts with
// the dealer and therefore returns its own row. A change of widths must be made in
// MessageListHeader too.
std::string MessageListRow(const TMessageRecord& r, int key) {
  const std::string name = Pad(Cut(r.Nazev.view(), 30), 30), number = r.Cislo.str(), order = r.Poradi.str();
  const std::string prio(1, char('0' + r.Priorita % 10));
  std::string head;
  switch (key) {
    case 2:
    case 3: head = " " + order + " " + name + " "; break;
    case 4: head = " " + Date8(r.DatHotovo) + " " + order + " " + name + " "; break;
    case 5: head = " " + name + " " + number + " "; break;
    case 6: head = " " + prio + " " + order + " " + name + " "; break;
    case 7: head = " " + prio + " " + name + " " + number + " "; break;
    case 8:
      return Pad(Cut(r.NazDealer.view(), 17), 17) + " " + name + " " + number + " " + Date8(r.DatPorizeni) + " " +
             MessageTypeName(r.TypZpravy);
    case 9: head = " " + Date8(r.DatPorizeni) + " " + name + " " + number + " "; break;
    case 10: head = " " + Date8(r.DatHotovo) + " " + name + " " + number + " "; break;
    case 11: head = " " + Pad(Cut(r.Klic.view(), 10), 10) + " " + name + " " + number + " "; break;
    default: head = " " + number + " " + name + " "; break;
  }
  return head + Pad(Cut(r.NazDealer.view(), 17), 17) + " " + Date8(r.DatPorizeni) + " " + MessageTypeName(r.TypZpravy);
}

// The headings are indexed by key - 1, so the key must be at least 1. The empty eighth entry only
// holds the place, as order 8 returns its own heading before the table is used.
std::string MessageListHeader(int key) {
  static constexpr std::string_view heads[] = {
      "  ČÍSLO NÁZEV ZPRÁVY                   "_kam,           " POŘADÍ NÁZEV ZPRÁVY                   "_kam,
      " POŘADÍ NÁZEV ZPRÁVY                   "_kam,           "   HOTOVO POŘADÍ NÁZEV ZPRÁVY                   "_kam,
      " NÁZEV ZPRÁVY                    ČÍSLO "_kam,           " P POŘADÍ NÁZEV ZPRÁVY                   "_kam,
      " P NÁZEV ZPRÁVY                    ČÍSLO "_kam,         ""_kam,
      " POŘÍZENO NÁZEV ZPRÁVY                    ČÍSLO "_kam,  "   HOTOVO NÁZEV ZPRÁVY                    ČÍSLO "_kam,
      " KLÍČ       NÁZEV ZPRÁVY                    ČÍSLO "_kam};
  const std::string tail = Pad("JMÉNO"_kam, 18) + std::string("POŘÍZENO TYP    "_kam);
  if (key == 8) return Pad("JMÉNO"_kam, 18) + std::string("NÁZEV ZPRÁVY                    ČÍSLO POŘÍZENO TYP    "_kam);
  return std::string(heads[(key - 1) % 11]) + tail;
}

bool BrowseMessages(recfile::TRecordFile* file) {
  TMessageRegisterState& s = MessageRegister();
  // A file that is missing or not open is not browsed, and the answer is true.
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return true;
  file->PrepareForm = [](void*, uint8_t* record) { LoadForm(Of(record)); };
  file->ListPageHeader = [] {};
  file->ListPrintRecord = [](recfile::TRecordFile*, const uint8_t* record) {
    for (const std::string& line : MessagePrintLines(Of(record), gPrintStyle)) common::WriteReportLine(line);
    return true;
  };
  // The print asks its style first; Esc prints nothing.
  file->PrintCommand = [] {
    recfile::TRecordFile* table = MessageRegister().File;
    const int style = codelists::ChooseFromMenu(
        25, 8, " Styl výpisu "_kam, {std::string("1. Změnová dokumentace"_kam), std::string("2. Zpráva"_kam)}, 1);
    // The menu gives 0 for Esc, otherwise 1 or 2, which becomes style 0 or 1 for
    // MessagePrintLines.
    if (style == 0 || table == nullptr) return;
    gPrintStyle = style - 1;
    // The command is taken off the table while PrintBrowseList runs and put back afterwards, so
    // the list asks for the style again at the next print.
    table->PrintCommand = nullptr;
    ui::PrintBrowseList(table, Raw(MessageRegister().Record), true);
    table->PrintCommand = PrintWithStyle;
  };
  PrintWithStyle = file->PrintCommand;
  file->Procedure48 = ImportDbf;
  file->Procedure49 = ExportDbf;
  file->Procedure38 = Renumber;
  file->Caption38 = std::string("Přečíslování pořadí"_kam);
  file->Procedure50 = EditSupplement;
  file->Caption50 = std::string("Vyjádření"_kam);
  // The save check is set for the time of this browse through a scope object, which has to live
  // until BrowseCodeList has returned.
  THookScope<bool(recfile::TRecordFile*)> save(ui::BeforeSaveHook, BeforeSave);
  s.MarkCount = 0;
  codelists::TListBrowse b;
  b.form = OpenForm;
  b.left = 1, b.top = 2, b.right = 80, b.bottom = 12;
  b.rowText = [](const uint8_t* r, int order) { return MessageListRow(Of(r), order); };
  b.heading = [](int order) { return MessageListHeader(order); };
  b.currentRecord = [](int32_t number) {
    codelists::ReadListRecordForForm(MessageRegister().File, Raw(MessageRegister().Record), number,
                                     [](ui::TEntryScreen&) { LoadForm(MessageRegister().Record); });
    // In an empty list there is no current record, and a blank message clears the pane and its F11
    // hint.
    DrawMessageText(number > 0 ? MessageRegister().Record : TMessageRecord{});
  };
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
    gSearchNumber.clear();
    gSearchName.clear();
    // Only order 5 is searched by name; each other order offers the number, and those besides 1
    // also get the warning.
    if (Key(table) == 5)
      ui::AddStringField(screen, "Název zprávy : "_kam, 2, 3, std::string(61, 'X'), 2, 18, 50, 0, nullptr, gSearchName);
    else ui::AddStringField(screen, "Číslo zprávy : "_kam, 2, 3, "999999", 2, 18, 6, 0, nullptr, gSearchNumber);
    if (Key(table) != 1 && Key(table) != 5)
      WarningHook(std::string("Hledání je možné pouze podle čísla nebo názvu zprávy"_kam));
  };
  b.searchKey = [](std::string& key, int, recfile::TRecordFile* table) {
    if (Key(table) == 5) {
      // The sort key is shortened to the length of the trimmed input, so the beginning of a name
      // is enough: for "Tisk" only the first four characters of the key are searched.
      key = common::MakeSortKey(Cut(gSearchName, 32)).substr(0, common::TrimText(gSearchName).size());
    } else {
      key = common::RightAlignNumber(gSearchNumber, 6);
    }
  };
  b.newRecord = NewMessageRecord;
  b.sort = [](recfile::TRecordFile* table) {
    const std::vector<std::string> items = {std::string("1. Číslo zprávy"_kam),
                                            std::string("2. Pořadí řešení"_kam),
                                            std::string("3. Pořadí řešení (bez vyřešených)"_kam),
                                            std::string("4. Hotovo dne + pořadí řešení"_kam),
                                            std::string("5. Název zprávy"_kam),
                                            std::string("6. Priorita + pořadí řešení"_kam),
                                            std::string("7. Priorita + název zprávy"_kam),
                                            std::string("8. Jméno dealera + název zprávy"_kam),
                                            std::string("9. Datum pořízení + název zprávy"_kam),
                                            std::string("A. Hotovo dne + název zprávy"_kam),
                                            std::string("B. Klíč"_kam)};
    const int chosen = codelists::ChooseFromMenu(20, 5, " Klíč třídění : "_kam, items, Key(table));
    if (chosen == 0) return;
    // The menu position is the key number itself, with A as 10 and B as 11, so the items must stay
    // in the order of the keys.
    table->CurrentKey = uint16_t(chosen);
    // The key text still belongs to the old order, so it is built again from the current message
    // for the new one.
    BuildMessageKey(table->CurrentKeyText, Raw(MessageRegister().Record), table->CurrentKey);
  };
  b.markCount = &s.MarkCount;
  const ui::TDialogColors& c = ui::ColorSets().DialogColors;
  // The pane takes rows 13 to 23, right under the list in rows 2 to 12, and is shown before the
  // browse so that the first record can be drawn into it.
  gTextPane = ui::MakeWindow(1, kTextTop, 80, kTextBottom, true, true, true, c[0], c[1], c[2], " Text zprávy "_kam);
  if (gTextPane != nullptr && !ui::DisplayWindow(gTextPane)) ui::DisposeWindow(gTextPane);
  const bool result = codelists::BrowseCodeList(file, false, b, Raw(s.Saved), Raw(s.Record));
  if (gTextPane != nullptr) {
    // This erases whatever window is on top, so the browse must have closed its own windows by
    // now.
    ui::EraseTopWindow();
    ui::DisposeWindow(gTextPane);
  }
  return result;
}

void ShowMessageRegister() {
  const std::string definitions = MessageDefinitionFileName();
  const std::vector<TMessageRegisterName> registers = ReadMessageDefinitions(definitions);
  // An empty result is treated as a damaged definition file. It is erased only after a yes, and no
  // menu is opened in this call whichever way the question is answered.
  if (registers.empty()) {
    if (QuestionHook(BoxedLineHook(definitions) + std::string("Soubor má pravděpodobně porušenou strukturu. ~"_kam) +
                     std::string("\x01Mám jej zrušit a naplnit standardním nastavením ?\x01"_kam))) {
      exchange::EraseFile(definitions);
      platform::StuffKey(0x1C0D);
    }
    return;
  }
  std::vector<std::string> items;
  for (size_t i = 0; i < registers.size(); ++i) items.push_back(std::to_string(i + 1) + ". " + registers[i].name);
  int current = 1;
  for (;;) {
    const int chosen = codelists::ChooseFromMenu(25, 6, " Evidence zpráv "_kam, items, current);
    if (chosen == 0) break;
    // The last choice is remembered, so the menu comes back on the register just left.
    current = chosen;
    const TMessageRegisterName& r = registers[size_t(chosen - 1)];
    // Each open is paired with a close before the menu returns. BrowseMessages itself checks
    // whether the file is open, so the result needs no test here.
    OpenMessageRegister(r.path, r.name);
    BrowseMessages(MessageRegister().File);
    CloseMessageRegister();
  }
}

}  // namespace orb::service
