/*
 * Browses and edits the micro saldo records and offers their sorting, search, printing, DBF
 * exchange and zeroing. BrowseMicroSaldo hangs callbacks on the open table and gives control to
 * the browse loop, which calls back for rows, forms, search keys and new records. Edited values
 * travel from the record to gState.form by LoadForm and back by StoreForm, and BeforeSave checks
 * them. The callbacks share the record buffer and gState, so one browse runs at a time. The file
 * must be open beforehand; BrowseMicroSaldoCommand sees to that and to the chart of accounts.
 */
#include "ledger/screens/micro_saldo_browse.h"

#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "ledger/core/ledger_saldo_services.h"
#include "ledger/core/micro_saldo_dbf_exchange.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "records/shell/folders.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "common/shell_values.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_menu.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"

namespace orb::ledger {

// BrowseInvoiceMicroSaldo sets this for the time of its browse. NewRecord calls it to prefill a
// record, and PrepareForm locks the account and invoice fields as long as it is set.
std::function<void(TMicroSaldoRecord&)> MicroSaldoNewEntryHook;

void ResetMicroSaldoNewEntryHook() { MicroSaldoNewEntryHook = nullptr; }

namespace {

constexpr std::string_view kAmountPicture = "###,###,###.##";

std::string Amount(double x) { return common::FormatNumberPicture(kAmountPicture, x); }
std::string Date(int32_t d) { return common::DateToText(common::ShortDatePicture(), d); }
char TypeShown(char t) { return t == 0 ? '.' : t; }

std::string Tail(const TMicroSaldoRecord& r) {
  return " " + Amount(double(r.MD)) + " " + Amount(double(r.DAL)) + " " + r.TEXT.str();
}

// Matches the widths of Tail: with the 14-character amount picture, MD ends at column 14 and DAL
// at 29, and one blank brings the text to column 31. The heading's 12 characters are padded to 49.
std::string Titles() {
  std::string text("TEXT OPERACE");
  text.resize(49, ' ');
  return std::string("            MD            DAL ") + text;
}

}  // namespace

// The order decides which columns come first, and they must stay in step with
// MicroSaldoColumnHeader. Order 1 and unknown orders use the default line; order 5 shows neither
// document nor type.
std::string MicroSaldoListLine(const TMicroSaldoRecord& r, int order) {
  const std::string inv = r.FAKTURA.str(), suau = r.SuAu.str(), doc = r.DOKLAD.str();
  const std::string type(1, TypeShown(r.TYP));
  switch (order) {
    case 2:
      return " " + r.ICO.str() + " " + suau + " " + inv + " " + Date(r.DATUM.Get()) + " " + doc + " " + type + Tail(r);
    case 3: {
      std::string line = common::FormatNumberPicture("######", double(r.RADEK.Get()));
      return " " + type + std::to_string(r.ZDROJ.Get()) + " " + r.KLIC.str() + " " + line + " " + r.OBDOBI.str() + " " +
             doc + " " + type + Tail(r);
    }
    case 4: return " " + doc + " " + type + " " + inv + " " + suau + " " + Date(r.DATUM.Get()) + Tail(r);
    case 5: return "  " + r.OBDOBI.str() + " " + inv + " " + suau + " " + Date(r.DATUM.Get()) + Tail(r);
    default: return " " + inv + " " + suau + " " + Date(r.DATUM.Get()) + " " + doc + " " + type + Tail(r);
  }
}

std::string MicroSaldoColumnHeader(int order) {
  const std::string ico("      IČ "_kam), account("  ÚČET "_kam), invoice("   FAKTURA "), date("   DATUM "),
      document("DOKLAD T "), period("OBDOBI ");
  switch (order) {
    case 2: return " " + ico + account + invoice + date + document + Titles();
    case 3:
      return " " + std::string("TZ ") + std::string("ODESÍLATEL "_kam) + std::string("ŘÁDEK "_kam) + period + document +
             Titles();
    case 4: return " " + document + invoice + account + date + Titles();
    case 5: return " " + period + invoice + account + date + Titles();
    default: return " " + invoice + account + date + document + Titles();
  }
}

// Items 1 to 4 are the key numbers themselves; anything else, such as the 0 of a menu left without
// a choice, gives 0 for no change.
int MicroSaldoSortKeyOfItem(int item) { return item >= 1 && item <= 4 ? item : 0; }

// Returns the number of the form field to correct, or -1 when the record may be saved. The numbers
// follow the order in which BuildForm adds the fields: 0 is the account, 3 the invoice. The
// account is tested first, so with both blank only that message appears.
int CheckMicroSaldoEntry(const TMicroSaldoRecord& r, std::string& message) {
  if (common::IsBlankOrZero(common::TrimText(r.SuAu.view()))) {
    message = "Účet nesmí být nulový"_kam;
    return 0;
  }
  if (common::IsBlankOrZero(common::TrimText(r.FAKTURA.view()))) {
    message = "Faktura nesmí být nulová"_kam;
    return 3;
  }
  message.clear();
  return -1;
}

// ---- The browse ----

namespace {

// The form's fields edit these members in place, so they live in the global gState and outlast the
// call that builds the form.
struct TForm {
  std::string suau, accountName, period, invoice, document, text;
  int32_t date = 0;
  uint8_t kind = 0;
  char type = 'X';
  TReal48 md, dal;
};

struct TBrowseState {
  TForm form;
  struct {
    std::string invoice, ico, document;
  } search;
};
TBrowseState gState;

TMicroSaldoRecord& Current() { return *MicroSaldo().Record; }
int Order(const recfile::TRecordFile* t) { return t != nullptr ? t->CurrentKey : 1; }

void LoadForm(const TMicroSaldoRecord& r) {
  TForm& f = gState.form;
  f.suau = r.SuAu.str();
  f.accountName = common::TrimText(codelists::GetAccountName(r.SuAu.view()));
  f.period = r.OBDOBI.str();
  f.invoice = common::TrimText(r.FAKTURA.view());
  f.document = common::TrimText(r.DOKLAD.view());
  f.text = common::TrimText(r.TEXT.view());
  f.date = r.DATUM.Get();
  f.kind = uint8_t(r.DRUH.Get());
  f.type = r.TYP;
  f.md = r.MD;
  f.dal = r.DAL;
}

// ICO, ZDROJ, KLIC and RADEK are not on the form and are not assigned here. The normalising comes
// last so that it works on the new values.
void StoreForm(TMicroSaldoRecord& r) {
  const TForm& f = gState.form;
  r.SuAu.Assign(f.suau);
  r.OBDOBI.Assign(f.period);
  r.FAKTURA.Assign(f.invoice);
  r.DOKLAD.Assign(f.document);
  r.TEXT.Assign(f.text);
  r.DATUM = f.date;
  r.DRUH = f.kind;
  r.TYP = f.type;
  r.MD = f.md;
  r.DAL = f.dal;
  NormalizeMicroSaldoRecord(r);
}

// Indexed by field number, so the order must follow BuildForm. Entry 1 belongs to the protected
// account name and is empty.
constexpr std::string_view kHints[11] = {
    " Číslo účtu"_kam,
    "",
    "Období"_kam,
    " Číslo faktury"_kam,
    " Číslo dokladu"_kam,
    "Datum splatnosti - úhrady"_kam,
    "Text zápisu"_kam,
    "Druh záznamu"_kam,
    "Typ (označení původu dokladu) ..."_kam,
    "Má dáti"_kam,
    "Dal",
};

void PreEdit(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  const int n = s.current->number;
  MessageLineHook(n >= 0 && n < 11 ? std::string(kHints[n]) : std::string());
}

void PostEdit(ui::TEntryScreen& s) {
  const uint8_t cmd = ui::LastEntryCommand();
  if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore || s.current == nullptr) return;
  // The trip through the record and back shows the values as the normalised record holds them and
  // looks up the name of a changed account.
  StoreForm(Current());
  LoadForm(Current());
  ui::DrawEntryScreen(s);
}

bool BeforeSave(recfile::TRecordFile* table) {
  TMicroSaldoRecord& r = Current();
  StoreForm(r);
  std::string message;
  const int field = CheckMicroSaldoEntry(r, message);
  if (field >= 0) {
    WarningHook(message);
    table->FormCurrentField = int16_t(field);
    return false;
  }
  return true;
}

void PrepareForm(void* screen, uint8_t* image) {
  LoadForm(*reinterpret_cast<TMicroSaldoRecord*>(image));
  if (screen == nullptr) return;
  auto& s = *static_cast<ui::TEntryScreen*>(screen);
  const bool hooked = static_cast<bool>(MicroSaldoNewEntryHook);
  // While the new-entry hook is set, account and invoice come from the invoice browse and must not
  // be changed. Field 1 is locked in both cases because its text is derived from the account.
  ui::SetFieldProtection(s, 0, hooked);
  ui::SetFieldProtection(s, 1, true);
  ui::SetFieldProtection(s, 3, hooked);
  ui::DrawEntryScreen(s);
}

// A kind that has a name passes at once; any other opens a menu of kinds 0 to 3, and leaving it
// without a choice keeps the field invalid.
bool ValidateKind(ui::TEntryField&, uint8_t&, std::string&) {
  const uint8_t k = gState.form.kind;
  if (!MicroSaldoKindName(k).empty()) return true;
  ui::TMenu m;
  ui::InitMenu(m, 40, 8, false, true);
  m.root.title = std::string(" Typ dokladu ");
  m.colors = ui::ColorSets().MenuColors;
  // Menu codes are the kind plus 1, since 0 means that nothing was chosen: picking <2> returns 3
  // and is stored as 2.
  for (int i = 0; i <= 3; ++i)
    ui::AddMenuItem(m, " <" + std::to_string(i) + "> " + MicroSaldoKindName(i) + " ", i + 1, 1, uint32_t(i + 1));
  uint8_t exitCommand = 0;
  const uint32_t chosen = ui::RunMenu(m, exitCommand);
  if (chosen == 0) return false;
  gState.form.kind = uint8_t(chosen - 1);
  return true;
}

bool ValidateType(ui::TEntryField&, uint8_t&, std::string&) { return PickSaldoSourceKind(gState.form.type); }

void BuildForm(recfile::TRecordFile* table, bool create) {
  if (create || table->Form != nullptr) return;
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(table, 10, 6, 70, 14, " Záznam mikrosalda "_kam, ui::ColorSets().DialogColors, 1);
  TForm& f = gState.form;
  ui::SetDefaultRequired(true);
  // The order of the Add calls gives the field numbers, from 0 for the account to 10 for Dal. The
  // validators set below, the hints, the protection and CheckMicroSaldoEntry rely on them, so a
  // field inserted in between shifts them.
  ui::AddStringField(*s, " SuAu    : ", 1, 2, "999999", 1, 13, 6, 0, codelists::ValidateAccountCode, f.suau);
  ui::SetDefaultRequired(false);
  ui::AddStringField(*s, "", 1, 22, std::string(60, 'X'), 1, 22, 52, 0, nullptr, f.accountName);
  ui::SetDefaultRequired(true);
  ui::AddStringField(*s, " Období  : "_kam, 2, 2, "99-99", 2, 13, 5, 0, nullptr, f.period);
  ui::AddStringField(*s, " Faktura : ", 3, 2, "9999999999", 3, 13, 10, 0, nullptr, f.invoice);
  ui::AddStringField(*s, " Doklad  : ", 4, 2, "999999", 4, 13, 6, 0, nullptr, f.document);
  ui::AddDateField(*s, " Datum   : ", 5, 2, common::LongDatePicture(), 5, 13, 0, 1, 0x7fffffff, f.date);
  ui::AddStringField(*s, " Popis   : ", 6, 2, std::string(50, 'X'), 6, 13, 44, 0, nullptr, f.text);
  ui::SetDefaultRequired(false);
  ui::AddByteField(*s, " Druh : ", 2, 27, "9", 2, 35, 0, 0, 9, f.kind);
  ui::AddCharField(*s, " Typ  : ", 3, 27, "A", 3, 35, 0, ' ', char(255), f.type);
  ui::AddRealField(*s, " Md   : ", 4, 27, kAmountPicture, 4, 35, 0, -1e12, 1e12, 2, f.md);
  ui::AddRealField(*s, " Dal  : ", 5, 27, kAmountPicture, 5, 35, 0, -1e12, 1e12, 2, f.dal);
  ui::SetFieldValidateProc(*s, 7, ValidateKind);
  ui::SetFieldValidateProc(*s, 8, ValidateType);
  s->preEdit = PreEdit;
  s->postEdit = PostEdit;
  table->Form = s;
  PrepareForm(s, MicroSaldoBytes(Current()));
}

void NewRecord() {
  // Defaults first, then the hook, so that the invoice browse can overwrite them.
  InitMicroSaldoRecord(Current());
  if (MicroSaldoNewEntryHook) MicroSaldoNewEntryHook(Current());
  if (MicroSaldo().File != nullptr) MicroSaldo().File->UpdateMode = 0;
}

void PageHeader() {
  common::PrintPageHeaderWide("Mikrosaldo", shell::Naming().UcetniObdobi, "");
  common::SetEmphasis(true);
  common::WriteReportLine(MicroSaldoColumnHeader(Order(MicroSaldo().File)));
  common::SetEmphasis(false);
}

bool PrintRecord(recfile::TRecordFile* t, const uint8_t* image) {
  common::WriteReportLine(MicroSaldoListLine(AsMicroSaldoRecord(image), Order(t)));
  return true;
}

void SortMenu(recfile::TRecordFile* table) {
  ui::TMenu m;
  ui::InitMenu(m, 24, 8, false, true);
  m.root.title = std::string(" Třídění "_kam);
  m.colors = ui::ColorSets().MenuColors;
  // Only the invoice order while the browse is limited to one invoice.
  // (An unlimited browse runs from the empty key to the key "\xFF".)
  const bool limited = !table->LowKey.empty() || (!table->HighKey.empty() && table->HighKey != "\xFF");
  ui::AddMenuItem(m, "1. Faktura ", 1, 1, 1);
  // A limited range is made of invoice-key text, which would not fit the values of another key.
  ui::AddMenuItem(m, "2. IČ "_kam, 2, 1, 2).enabled = !limited;
  ui::AddMenuItem(m, "3. Odesílatel zprávy "_kam, 3, 1, 3).enabled = !limited;
  ui::AddMenuItem(m, "4. Doklad ", 4, 1, 4).enabled = !limited;
  ui::SetMenuPosition(m, uint32_t(table->CurrentKey >= 1 && table->CurrentKey <= 4 ? table->CurrentKey : 1));
  uint8_t exitCommand = 0;
  const int key = MicroSaldoSortKeyOfItem(int(ui::RunMenu(m, exitCommand)));
  if (key == 0) return;
  table->CurrentKey = uint16_t(key);
  // The key text is rebuilt from the current record in the new order, so that the browse can stay
  // at the same record.
  table->CurrentKeyText = MicroSaldoKey(Current(), key);
}

void SearchForm(ui::TEntryScreen& s, recfile::TRecordFile* table, bool) {
  // The previous search is wiped, because SearchKey uses all three texts whichever field was
  // shown. Orders 3 and 5 offer no field.
  gState.search = {};
  auto& v = gState.search;
  switch (Order(table)) {
    case 1: ui::AddStringField(s, "Faktura : ", 2, 4, "9999999999", 2, 14, 10, 0, nullptr, v.invoice); break;
    case 2: ui::AddStringField(s, "IČ : "_kam, 2, 4, "99999999", 2, 14, 8, 0, nullptr, v.ico); break;
    case 4: ui::AddStringField(s, "Doklad : ", 2, 4, "999999", 2, 14, 6, 0, nullptr, v.document); break;
    default: break;
  }
}

void SearchKey(std::string& key, int, recfile::TRecordFile* table) {
  // The shared record serves as a scratch area and its former content is lost. Clearing it keeps
  // old values out of the key, and the typed text is normalised before the key is built, as
  // StoreForm does before a save.
  TMicroSaldoRecord& r = Current();
  ClearMicroSaldoRecord(r);
  r.FAKTURA.Assign(gState.search.invoice);
  r.ICO.Assign(gState.search.ico);
  r.DOKLAD.Assign(gState.search.document);
  NormalizeMicroSaldoRecord(r);
  BuildMicroSaldoKey(key, MicroSaldoBytes(r), Order(table));
}

void ShowCurrent(int32_t number) {
  TMicroSaldoState& s = MicroSaldo();
  if (number <= 0 || s.File == nullptr) return;
  s.File->CurrentRecord = number;
  // Reading for display can change the engine status, so the status from before is put back at the
  // end.
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  // A period not exactly 5 characters long, the length of "99-99", is replaced by a blank one and
  // the type by a space. Only the record in memory changes.
  if (recfile::ReadRecordAt(s.File, MicroSaldoBytes(*s.Record), number) && s.Record->OBDOBI.len != 5) {
    s.Record->OBDOBI.Assign("  -  ");
    s.Record->TYP = ' ';
  }
  recfile::EngineStatus() = kept;
}

}  // namespace

void RunMicroSaldoZeroing() {
  if (MicroSaldo().File == nullptr) return;
  const std::string text = BoxedLineHook("Mikrosaldo") +
                           std::string("Program vymaže všechny záznamy, které mají v položce <"_kam) + "\x04" + "Typ" +
                           "\x04" + "> " + std::string("jiný znak, než <"_kam) + "\x01" + "X" + "\x01" +
                           std::string("> (počáteční stav - zákaz nulování). ~"_kam) + "~" + "\x03" +
                           std::string("Pokračovat v akci ?"_kam) + "\x03";
  if (!QuestionHook(text)) return;
  // The number removed is the difference of two counts: 120 before and 85 after report 35. An
  // aborted run reports nothing.
  const int32_t before = MicroSaldoRecordCount();
  bool abort = false;
  ZeroMicroSaldo(abort);
  if (abort) return;
  const int32_t removed = before - MicroSaldoRecordCount();
  ReportHook(BoxedLineHook("Mikrosaldo") + std::string("~Hotovo, zrušeno celkem ["_kam) + "\x03" +
             std::to_string(removed) + "\x03" + std::string("] záznamů ..."_kam));
}

void BrowseInvoiceMicroSaldo(std::string_view invoice, std::string_view suAu,
                             const std::function<void(TMicroSaldoRecord& r)>& newEntry) {
  recfile::TRecordFile* file = MicroSaldo().File;
  if (!common::InsMSaldoHook() || file == nullptr) return;
  const std::string prefix = MicroSaldoInvoiceKeyPrefix(invoice, suAu);
  const uint16_t keptKey = file->CurrentKey;
  file->CurrentKey = 1;
  file->CurrentKeyText = prefix;
  // The range runs from the prefix to the prefix followed by 0xFF, which takes in the keys that
  // begin with it. The prefix is an invoice-order key, so key 1 must be current.
  ui::SetBrowseKeyRange(file, prefix, prefix + std::string(1, char(0xFF)));
  MicroSaldoNewEntryHook = [newEntry](TMicroSaldoRecord& r) {
    newEntry(r);
    if (MicroSaldo().File != nullptr) MicroSaldo().File->CurrentKey = 1;
  };
  BrowseMicroSaldo(false);
  // A hook left set would prefill records and lock fields in the next plain browse.
  ResetMicroSaldoNewEntryHook();
  // Range and key are touched only while the file still carries its open mark.
  if (file->Magic == recfile::RecordFileOpenMagic) {
    ui::ClearBrowseKeyRange(file);
    file->CurrentKey = keptKey;
  }
  recfile::ResetEngineStatus();
}

bool BrowseMicroSaldo(bool selectMode) {
  TMicroSaldoState& s = MicroSaldo();
  recfile::TRecordFile* t = s.File;
  if (t == nullptr || !s.Record || !s.Old) return true;
  // Assignment empties the state in place, so a form bound to its members stays valid.
  gState = TBrowseState{};
  t->ListPageHeader = PageHeader;
  t->ListPrintRecord = PrintRecord;
  t->PrepareForm = PrepareForm;
  t->Colours = ui::ColorSets().BrowseColors;
  t->Procedure48 = ImportMicroSaldoDbf;
  t->Procedure49 = ExportMicroSaldoDbf;
  t->Procedure50 = [](recfile::TRecordFile*) { RunMicroSaldoZeroing(); };
  t->Caption50 = std::string("Nulování mikrosalda"_kam);
  // This hook is global, not part of the table, so it is reset after the loop; otherwise saves in
  // other browses would run this check.
  ui::BeforeSaveHook.Set(BeforeSave);
  const bool result = ui::BrowseLoop(
      t, selectMode, BuildForm, 2, 2, 79, 16, " Mikrosaldo ",
      [t](ui::TBrowseRow& row, int, uint8_t* buffer, uint16_t) {
        const std::string text =
            row.record != -1 ? MicroSaldoListLine(AsMicroSaldoRecord(buffer), Order(t)) : std::string();
        ui::FormatBrowseRowText(row, text, recfile::SelectionState.Selection);
      },
      [t](ui::TBrowseRow& row, int index, int rowNumber, int firstRow, bool isCurrent, int16_t& offset) {
        ui::DrawBrowseRow(t, MicroSaldoColumnHeader(Order(t)), row, index, rowNumber, firstRow, isCurrent, offset);
      },
      ShowCurrent, nullptr, SearchForm, SearchKey, nullptr, NewRecord, SortMenu, MicroSaldoBytes(*s.Old),
      MicroSaldoBytes(*s.Record));
  MessageLineHook("");
  ui::BeforeSaveHook.Reset();
  if (t->Magic == recfile::RecordFileOpenMagic) {
    t->PrepareForm = nullptr;
    t->Procedure48 = t->Procedure49 = t->Procedure50 = nullptr;
    t->Caption50.clear();
  }
  return result;
}

void BrowseMicroSaldoCommand(bool openingState) {
  if (!common::InsMSaldoHook()) return;
  // The command closes only a file it opened: with one already open, openingState has no effect
  // and the file stays open afterwards.
  const bool opened = MicroSaldo().File == nullptr;
  if (opened) {
    if (openingState) OpenMicroSaldoOpeningFile();
    else OpenMicroSaldoFile();
  }
  codelists::OpenChartOfAccounts();
  BrowseMicroSaldo(false);
  codelists::CloseChartOfAccounts();
  if (opened) CloseMicroSaldoFile();
}

bool EditMicroSaldoSettings() {
  bool check = shell::InstallationRecord().KontrolaMSaldo != 0;
  auto setup = [&check](ui::TEntryScreen& s, void*, int& column, int& row) {
    column = 3;
    row = 2;
    ui::AddCheckBoxField(s, "Kontrola seznamů faktur (summa Md, Dal)"_kam, column, row, check);
    row += 2;
  };
  ui::TButtonBar bar;
  ui::ButtonsOkSettingsBack(bar);
  if (!ui::RunDialog(nullptr, setup, bar, 50, 8, "Nastavení mikrosalda"_kam)) return false;
  shell::InstallationRecord().KontrolaMSaldo = check ? 1 : 0;
  return true;
}

void InitMicroSaldoUnit() {
  // Both sets use the same MicroSaldo state, so they share the close function and the table
  // getter. The comma expression reports true whatever happens in the opener, and BrowseMicroSaldo
  // returns early when the file is null.
  shell::RegisterFileSet(
      "MS", [](const shell::TFileSetRef&) { return OpenMicroSaldoFile(), true; },
      [](const shell::TFileSetRef&) { CloseMicroSaldoFile(); });
  shell::RegisterFileSet(
      "MSO", [](const shell::TFileSetRef&) { return OpenMicroSaldoOpeningFile(), true; },
      [](const shell::TFileSetRef&) { CloseMicroSaldoFile(); });
  shell::RegisterFileSetTable("MS", [] { return MicroSaldo().File; });
  shell::RegisterFileSetTable("MSO", [] { return MicroSaldo().File; });
  shell::RegisterModuleEntry("BrowseMicroSaldo", [](const shell::TCommandCall&) {
    if (common::InsMSaldoHook()) BrowseMicroSaldo(false);
  });
  shell::RegisterModuleEntry("EditMicroSaldoSettings", [](const shell::TCommandCall&) { EditMicroSaldoSettings(); });
}

}  // namespace orb::ledger
