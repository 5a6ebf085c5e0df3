/*
 * Runs the list and entry form for opening balances of one ledger level, either in full or in the
 * narrow cash layout. The two entry routines set the cash flag and level 1, open the ledger and
 * pass its file to the browse, which installs the callbacks and restores the file's description
 * afterwards. Key fields travel from the shared record into the form variables and back through a
 * normalising store, while amount fields work on the record itself. The current level ties
 * everything together: it selects the file key, the open form fields and the accepted accounts, so
 * the sort menu has to change them in step.
 */
#include "ledger/screens/opening_states.h"

#include <cstring>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_kinds.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/screens/chart_of_accounts_screen.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/cost_centres_screen.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/screens/machines_screen.h"
#include "codelists/screens/oj2_units_screen.h"
#include "codelists/screens/orders_screen.h"
#include "codelists/screens/performances_screen.h"
#include "codelists/screens/plots_screen.h"
#include "ledger/core/ledger_balances.h"
#include "ledger/reports/ledger_dbf.h"
#include "ledger/reports/ledger_dbf_exchange.h"
#include "ledger/core/ledger_report_run.h"
#include "records/ledger/link_record.h"
#include "ledger/core/matrix_files.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/lists/browse_access.h"
#include "common/group_totals.h"
#include "ui/lists/record_form.h"

namespace orb::ledger {

namespace {

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }

// The stored parts in the order of the form's dimension fields.
enum TFormPart { fpCentre, fpPerformance, fpMachine, fpOrder, fpPlot, fpOj2 };

// The parts a level keeps, in the order its list row shows them.
std::vector<TFormPart> RowParts(int level) {
  // Level 1 and unknown levels fall to the empty list, so their rows start with the account. The
  // order counts: level 13 shows the plot before the performance. LedgerLevelKeepsField reads this
  // same table, so a part added here also becomes editable in the form.
  switch (level) {
    case 2:
    case 14:
    case 16: return {fpCentre};
    case 3: return {fpCentre, fpPerformance};
    case 4: return {fpPerformance};
    case 5: return {fpOrder};
    case 6: return {fpMachine};
    case 7: return {fpPlot};
    case 8: return {fpCentre, fpMachine};
    case 9: return {fpCentre, fpPerformance, fpMachine};
    case 10: return {fpCentre, fpOrder};
    case 11: return {fpCentre, fpPerformance, fpOrder};
    case 12: return {fpCentre, fpPlot};
    case 13: return {fpCentre, fpPlot, fpPerformance};
    case 15: return {fpOj2};
    case 17: return {fpCentre, fpPerformance, fpOrder, fpMachine, fpPlot, fpOj2};
    default: return {};
  }
}

std::string PartText(const TLedgerRecord& r, TFormPart p) {
  switch (p) {
    case fpCentre: return r.XZAVSTRED.str();
    case fpPerformance: return r.XVYKON.str();
    case fpMachine: return r.XSTROJ.str();
    case fpOrder: return r.XZAKAZ.str();
    case fpPlot: return r.XPOZEM.str();
    case fpOj2: return r.XOJ2.str();
  }
  // Reached only for a value outside the enum, since LoadForm casts plain integers to TFormPart.
  return {};
}

// The form's variables and field numbers.
struct TLedgerForm {
  // Text the entry fields work on. LoadForm fills it from the record and StoreForm writes it back,
  // except the name, which is for display only.
  std::string account, name;
  std::string parts[6];
  // Field numbers as the entry screen assigned them. A part number of 0 means the form has no such
  // field, as in the cash layout.
  int accountField = 0, partFields[6] = {};
};
TLedgerForm gForm;

TLedgerRecord& Current() { return GeneralLedger().Record; }

// Serves as the file's PrepareForm hook and is also called directly after a store or a move in the
// list. Only the key texts and the account name are copied; the amounts need no copy because their
// fields are bound to the record. An account missing from the chart clears the name, so that of
// the previous account doesn't linger.
void LoadForm(void*, uint8_t* record) {
  const TLedgerRecord& r = AsLedgerRecord(record);
  gForm.account = r.PS_UCET.str();
  std::string name;
  gForm.name = ReadChartAccountName(gForm.account, name) ? name : std::string();
  for (int p = 0; p < 6; ++p) gForm.parts[p] = PartText(r, TFormPart(p));
}

void StoreForm(TLedgerRecord& r) {
  // Trimmed and filled exactly as in ValidateLedgerAccount, so the account that was checked is the
  // one that gets stored.
  r.PS_UCET = common::ZeroFillRight(common::TrimText(gForm.account), 6).substr(0, 6);
  r.XZAVSTRED = gForm.parts[fpCentre];
  r.XVYKON = gForm.parts[fpPerformance];
  r.XSTROJ = gForm.parts[fpMachine];
  r.XZAKAZ = gForm.parts[fpOrder];
  r.XPOZEM = gForm.parts[fpPlot];
  r.XOJ2 = gForm.parts[fpOj2];
  // Has to follow the assignments above, as it works on the finished key. It may change what was
  // typed, which is why postEdit loads the form again after storing.
  NormalizeLedgerKey(r);
}

// Opens just the parts the current level keeps. At level 8, for example, the centre and the
// machine can be edited and the other four parts are protected; at level 1 all six are. Must run
// again whenever the level changes while the form exists.
void ProtectLedgerKeyFields(ui::TEntryScreen& s) {
  if (OpeningStates().CashMode) return;
  const int level = CurrentMonthType();
  for (int p = 0; p < 6; ++p)
    if (gForm.partFields[p] > 0) ui::SetFieldProtection(s, gForm.partFields[p], !LedgerLevelKeepsField(level, p));
  // Movement between fields depends on which of them are protected, so it is computed after the
  // last change.
  ui::ComputeNavigation(s);
}

// Debit and credit alternate in the order of the amount rows of the full form. The cash form has
// only the third and fourth of these, which preEdit reaches by adding 2.
const std::string_view kAmountHints[] = {
    " Počáteční stav na počátku roku [Kč - má dáti]"_kam,
    " Počáteční stav na počátku roku [Kč - dal]"_kam,
    " Počáteční stav - běžný měsíc [Kč - má dáti]"_kam,
    " Počáteční stav - běžný měsíc [Kč - dal]"_kam,
    " Měsíční obraty  [Kč - má dáti]"_kam,
    " Měsíční obraty  [Kč - dal]"_kam,
    " Celkové obraty od počátku roku  [Kč - má dáti]"_kam,
    " Celkové obraty od počátku roku  [Kč - dal]"_kam,
};

// The chart of accounts is asked first and its refusal keeps its own code and message. Only an
// account accepted there is tested against the current level.
bool ValidateLedgerAccount(ui::TEntryField& field, uint8_t& code, std::string& message) {
  if (!codelists::ValidateAccountCode(field, code, message)) return false;
  const std::string account = common::ZeroFillRight(common::TrimText(field.text), 6).substr(0, 6);
  if (LedgerLevelTakesAccount(CurrentMonthType(), account)) return true;
  code = 4;
  message = HighlightedLineHook(account) + std::string("Účet musí být výsledkový nebo naturální "_kam);
  return false;
}

// Builds the screen once per file: with a form already attached, or with create set, it does
// nothing. The cash mode is read here, so it must be set before the browse starts.
void BuildForm(recfile::TRecordFile* table, bool create) {
  if (create || table->Form != nullptr) return;
  const bool cash = OpeningStates().CashMode;
  ui::TEntryScreen* s =
      cash ? ui::OpenRecordFormScreen(table, 16, 14, 63, 18, " Počáteční stav účtu "_kam, ui::ColorSets().FormColors, 1)
           : ui::OpenRecordFormScreen(table, 6, 13, 73, 22, " Počáteční stav účtu "_kam, ui::ColorSets().FormColors, 1);
  TLedgerRecord& r = Current();
  // Cleared before any field is added, because the fields are tied to these strings and the
  // numbers are recorded anew. It also leaves all part numbers at 0 for the cash form.
  gForm = TLedgerForm{};
  ui::AddStringField(*s, "  SuAu : ", 1, 2, "999999", 1, 12, 6, 210, ValidateLedgerAccount, gForm.account);
  gForm.accountField = s->last->number;
  const std::string heading =
      cash ? std::string() : "  " + std::string(25, '\xCD') + std::string(" ┌────── MD ────┐   ┌───── DAL ────┐"_kam);
  // The prompt of the name field doubles as the heading above the amount columns. The field is
  // protected, since the name follows from the account.
  ui::AddStringField(*s, heading, 4, 2, std::string(50, 'X'), 1, 21, 50, 0, nullptr, gForm.name);
  ui::SetFieldProtection(*s, s->last->number, true);
  const std::string amount = "###,###,###.##";
  if (cash) {
    ui::AddRealField(*s, " Počáteční stav ..... MD  "_kam, 2, 2, amount, 2, 28, 0, -1e11, 1e11, 2, r.PS_MADATI);
    ui::AddRealField(*s, " Počáteční stav ..... DAL "_kam, 3, 2, amount, 3, 28, 0, -1e11, 1e11, 2, r.PS_DAL);
  } else {
    struct TPartField {
      TFormPart part;
      // Here level is an index into the dimension texts, not a ledger level: the centre has 3
      // although the ledger level of the centre alone is 2.
      int level, captionWidth, captionColumn, fieldColumn, width;
      uint16_t help;
      ui::TFieldValidateProc validate;
    };
    // Listed in the order of TFormPart. OJ2 must stay last, because preEdit takes the field after
    // it as the first amount.
    const TPartField fields[] = {
        {fpCentre, 3, 9, 4, 7, 5, 213, codelists::ValidateCostCentreCode},
        {fpPerformance, 4, 5, 17, 17, 4, 214, codelists::ValidateLinkedPerformanceCode},
        {fpMachine, 6, 5, 26, 26, 4, 212, codelists::ValidateMachineCode},
        {fpOrder, 5, 7, 33, 35, 4, 211, codelists::ValidateOrderCode},
        {fpPlot, 7, 7, 46, 47, 5, 210, codelists::ValidatePlotCode},
        {fpOj2, 8, 6, 59, 58, 6, 0, codelists::ValidateOj2Code},
    };
    for (const TPartField& f : fields) {
      ui::AddStringField(*s, codelists::GetDimensionColumn(f.level, f.captionWidth), 2, f.captionColumn,
                         std::string(size_t(f.width), '9'), 3, f.fieldColumn, f.width, f.help, f.validate,
                         gForm.parts[f.part]);
      gForm.partFields[f.part] = s->last->number;
    }
    struct TAmountRow {
      std::string_view prompt;
      TReal48 *md, *dal;
    };
    // The rows must keep the order of kAmountHints, which is matched by position only.
    const TAmountRow rows[] = {
        {"  Počát.stav na zač. roku . "_kam, &r.PSR_MADATI, &r.PSR_DAL},
        {"  Počáteční stav v měsíci . "_kam, &r.PS_MADATI, &r.PS_DAL},
        {"  Měsíční obraty .......... "_kam, &r.MO_MADATI, &r.MO_DAL},
        {"  Celkové obraty .......... "_kam, &r.CO_MADATI, &r.CO_DAL},
    };
    int row = 5;
    for (const TAmountRow& a : rows) {
      ui::AddRealField(*s, a.prompt, row, 2, amount, row, 31, 0, -1e11, 1e11, 2, *a.md);
      ui::AddRealField(*s, "", row, 50, amount, row, 50, 0, -1e11, 1e11, 2, *a.dal);
      ++row;
    }
  }
  s->preEdit = [](ui::TEntryScreen& sc) {
    if (sc.current == nullptr) return;
    const int n = sc.current->number;
    std::string hint;
    if (n == gForm.accountField) hint = std::string(" Číslo účtu "_kam);
    for (int p = 0; p < 6; ++p)
      if (n == gForm.partFields[p] && n > 0) {
        // The same text indexes as in the field table above, again in the order of TFormPart.
        static const int kLevels[] = {3, 4, 6, 5, 7, 8};
        hint = " " + codelists::CapitalizeFirst(codelists::GetDimensionCaption(kLevels[p]));
      }
    // With fields numbered from 1, the account and name take 1 and 2. The cash amounts therefore
    // start at 3; in the full form the parts take 3 to 8 and the amounts start at 9. Field 11
    // there gives a = 2, the month's opening debit, and cash field 3 gives a = 0, shifted to the
    // same hint.
    const int firstAmount = OpeningStates().CashMode ? 3 : gForm.partFields[fpOj2] + 1;
    const int a = n - firstAmount;
    if (a >= 0 && a < 8) hint = std::string(kAmountHints[OpeningStates().CashMode ? a + 2 : a]);
    MessageLineHook(hint);
  };
  s->postEdit = [](ui::TEntryScreen& sc) {
    const uint8_t cmd = ui::LastEntryCommand();
    // Leaving without storing must not carry the typed key into the record.
    if (cmd == ui::ecCancel || cmd == ui::ecLeaveNoStore) return;
    StoreForm(Current());
    LoadForm(nullptr, LedgerBytes(Current()));
    ui::DrawEntryScreen(sc);
  };
  table->Form = s;
  LoadForm(nullptr, LedgerBytes(r));
  ProtectLedgerKeyFields(*s);
}

// Follows the list's cursor: reads the record at the new position, refreshes the form variables
// and takes a copy into Previous, which the browse receives along with Record.
void ShowCurrent(int32_t number) {
  TGeneralLedgerUnit& u = GeneralLedger();
  if (number <= 0 || u.File == nullptr) return;
  u.File->CurrentRecord = number;
  // The read sets the engine status, so the value from before is put back and the caller doesn't
  // see the outcome of this extra read.
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  if (recfile::ReadRecordAt(u.File, LedgerBytes(u.Record), number)) LoadForm(nullptr, LedgerBytes(u.Record));
  u.Previous = u.Record;
  recfile::EngineStatus() = kept;
}

void ListHeader() {
  common::PrintPageHeaderWide("", "POČÁTEČNÍ STAVY ÚČTŮ"_kam, "");
  print::WriteReportTitleLine(LedgerStateListHeading());
}

bool ListLine(recfile::TRecordFile*, const uint8_t* record) {
  print::WriteReportLine(FormatLedgerStateRow(AsLedgerRecord(record)));
  return true;
}

// Keeps the count shown in the frame in step with marking. It stops at zero, since Refresh may
// reset it while records are still being unmarked.
void AfterMark(bool marked) {
  int32_t& n = OpeningStates().MarkCount;
  n += marked ? 1 : -1;
  if (n < 0) n = 0;
}

void InstallListFunctions(recfile::TRecordFile* file) {
  file->ListPageHeader = ListHeader;
  file->ListPrintRecord = ListLine;
  file->AfterMark = AfterMark;
  file->Refresh = [] { OpeningStates().MarkCount = 0; };
  file->Procedure48 = ImportLedgerDbf;
  file->Procedure49 = ExportLedgerDbf;
  file->Procedure50 = [](recfile::TRecordFile* f) { CreateLedgerOpeningState(f); };
  file->Caption50 = std::string("Počáteční stav MS-HK ."_kam);
  file->Procedure51 = [](recfile::TRecordFile* f) { CreateCompleteKeyOpeningState(f); };
  file->Caption51 = std::string("Počáteční stav MS-KK ."_kam);
}

// One line of the sort menu. A null enabled pointer means the item is open in every installation;
// otherwise the named installation flag must be nonzero.
struct TLevelItem {
  const char* letter;
  int column;  // of the dimension texts; 0 for the ledger itself, -1 the complete key
  int level;
  uint8_t shell::TInstallationRecord::*enabled;
};
// Menu position, text column and level are three separate numberings: item 8 takes its text from
// column 9 and selects level 6.
const TLevelItem kLevelItems[] = {
    {"1", 0, 1, nullptr},
    {"2", 1, 14, nullptr},
    {"3", 2, 16, &shell::TInstallationRecord::InsVyslStred},
    {"4", 3, 2, &shell::TInstallationRecord::InsVyslStred},
    {"5", 5, 3, &shell::TInstallationRecord::InsVyslStrVyk},
    {"6", 4, 4, &shell::TInstallationRecord::InsVyslVykon},
    {"7", 6, 5, &shell::TInstallationRecord::InsVyslZakaz},
    {"8", 9, 6, &shell::TInstallationRecord::InsVyslStroj},
    {"9", 12, 7, &shell::TInstallationRecord::InsVyslPozem},
    {"A", 10, 8, &shell::TInstallationRecord::InsVyslStrStroj},
    {"B", 11, 9, &shell::TInstallationRecord::InsVyslStrVykonStroj},
    {"C", 7, 10, &shell::TInstallationRecord::InsVyslStrZakaz},
    {"D", 8, 11, &shell::TInstallationRecord::InsVyslStrVykonZakaz},
    {"E", 13, 12, &shell::TInstallationRecord::InsVyslStrPozem},
    {"F", 14, 13, &shell::TInstallationRecord::InsVyslStrPozemVykon},
    {"G", 15, 15, &shell::TInstallationRecord::InsVyslOJ2},
    {"H", -1, 17, &shell::TInstallationRecord::InsKomplKlic},
};

}  // namespace

TOpeningStatesState& OpeningStates() {
  static TOpeningStatesState state;
  return state;
}

void ResetOpeningStates() { OpeningStates() = TOpeningStatesState{}; }

bool LedgerLevelKeepsField(int level, int field) {
  for (TFormPart p : RowParts(level))
    if (p == field) return true;
  return false;
}

bool LedgerLevelTakesAccount(int level, std::string_view account) {
  return level == 1 || codelists::IsProfitLossAccount(account) || codelists::IsNaturalAccount(account);
}

std::string FormatLedgerStateRow(const TLedgerRecord& r) {
  // The level comes from the record itself, while the printed heading uses the current level.
  const int level = r.TYPMATSOUB;
  std::string row;
  for (TFormPart p : RowParts(level)) {
    std::string t = PartText(r, p);
    // Levels 14 and 16 keep the centre but show only a piece of it: from centre 12345, level 14
    // shows 12 and level 16 shows 3. The min keeps substr from throwing on a centre shorter than
    // two characters.
    if (level == 14) t = t.substr(0, 2);
    if (level == 16) t = t.substr(std::min<size_t>(2, t.size()), 1);
    row += (row.empty() ? "" : " ") + t;
  }
  std::string name;
  // A missing account keeps the columns: blanks in the name's width.
  name = ReadChartAccountName(r.PS_UCET.view(), name) ? PadRight(name, 15) : std::string(15, ' ');
  row += " " + r.PS_UCET.str() + " " + name;
  // The month's opening state comes before the year's, matching the list heading; the entry form
  // has them the other way round.
  for (const TReal48* x :
       {&r.PS_MADATI, &r.PS_DAL, &r.PSR_MADATI, &r.PSR_DAL, &r.MO_MADATI, &r.MO_DAL, &r.CO_MADATI, &r.CO_DAL})
    row += " " + common::FormatNumberPicture("#########.##", x->ToDouble());
  return row;
}

std::string LedgerStateListHeading() {
  const int column = MonthTypeToColumn(CurrentMonthType());
  const std::string head = column > 0 ? codelists::GetDimensionComboShortHeading(column) : std::string();
  return head + std::string(
                    " ÚČET   NÁZEV ÚČTU         psM - MD    psM - DAL     psR - MD    psR - DAL      MO - MD   "
                    "  MO - DAL      CO - MD     C0 - DAL"_kam);
}

std::string LedgerSelectionText(int32_t count) {
  const std::string number = PadRight(std::to_string(count), 4);
  // Czech plural endings: 1 věta, 2 to 4 věty, otherwise vět. The blank in the last case keeps the
  // text equally wide, so a shorter ending leaves no letter behind in the frame.
  const char* ending = count == 1 ? "a" : (count >= 2 && count <= 4) ? "y" : " ";
  return std::string(" Vybráno : "_kam) + number + std::string(" vět"_kam) + ending;
}

bool ChooseLedgerLevel(recfile::TRecordFile* file) {
  std::vector<std::string> items;
  int current = 1;
  for (size_t i = 0; i < std::size(kLevelItems); ++i) {
    const TLevelItem& it = kLevelItems[i];
    std::string text = std::string(it.letter) + ". ";
    if (it.column == 0) text += "Hlavní kniha "_kam;
    else if (it.column < 0) text += "Kompletní kalkulační klíč       "_kam;
    else text += codelists::CapitalizeFirst(codelists::GetDimensionText(it.column));
    items.push_back(text);
    // Preselects the item of the current level; item 1 stays selected if no item matches.
    if (it.level == CurrentMonthType()) current = int(i) + 1;
  }
  const int choice = codelists::ChooseFromMenu(18, 10, " Klíč třídění : SuAu + "_kam, items, current);
  if (choice <= 0) return false;
  const TLevelItem& it = kLevelItems[size_t(choice - 1)];
  if (it.enabled != nullptr && Ins().*it.enabled == 0) return false;  // a disabled item changes nothing
  // The level is set first because ProtectLedgerKeyFields reads it. The key number equals the
  // level, and the key text is rebuilt from the current record in the form of the new key, so
  // number and text must change together.
  SetCurrentMonthType(uint8_t(it.level));
  file->CurrentKey = uint16_t(it.level);
  file->CurrentKeyText = BuildLedgerKey(Current(), it.level);
  if (file->Form != nullptr) ProtectLedgerKeyFields(*static_cast<ui::TEntryScreen*>(file->Form));
  return true;
}

// A null file counts as done and returns true. The level and the cash mode must be set by the
// caller beforehand.
bool BrowseLedgerInitialState(recfile::TRecordFile* file, bool selectMode) {
  if (file == nullptr) return true;
  file->CurrentKey = CurrentMonthType();
  file->PrepareForm = LoadForm;
  InstallListFunctions(file);
  OpeningStates().MarkCount = 0;
  const std::string description = file->Description;
  file->Description = std::string("Počáteční stav - běžný měsíc"_kam);
  codelists::TListBrowse b;
  b.form = BuildForm;
  // Each list window ends just above its form: the cash form starts at row 14, the full one at row
  // 13.
  if (OpeningStates().CashMode) b.left = 16, b.top = 7, b.right = 63, b.bottom = 13;
  else b.left = 6, b.top = 2, b.right = 73, b.bottom = 12;
  b.rowText = [](const uint8_t* r, int) { return FormatLedgerStateRow(AsLedgerRecord(r)); };
  b.heading = [](int) { return LedgerStateListHeading(); };
  b.currentRecord = ShowCurrent;
  b.newRecord = ResetLedgerRecord;
  b.sort = [](recfile::TRecordFile* f) { ChooseLedgerLevel(f); };
  b.markCount = &OpeningStates().MarkCount;
  b.frameText = LedgerSelectionText;
  TGeneralLedgerUnit& u = GeneralLedger();
  const bool result = codelists::BrowseCodeList(file, selectMode, b, LedgerBytes(u.Previous), LedgerBytes(u.Record));
  // The description is restored only while the magic still marks the file as open, as it may have
  // been closed during the browse.
  if (file->Magic == recfile::RecordFileOpenMagic) file->Description = description;
  return result;
}

// A failed open returns before anything needs undoing. Otherwise the string cache is closed before
// the ledger, in reverse order of opening.
void EditLedgerInitialState() {
  OpeningStates().CashMode = false;
  if (!OpenGeneralLedger()) return;
  common::OpenStringCache();
  SetCurrentMonthType(1);
  ResetLedgerRecord();
  BrowseLedgerInitialState(GeneralLedger().File, false);
  common::CloseStringCache();
  CloseGeneralLedger();
  ui::BrowseAccessState.KeepFilterWhenEmpty = false;
}

void EditCashInitialState() {
  // An empty filter result stays, and the list goes on to offer a new record.
  const bool keptFilter = ui::BrowseAccessState.KeepFilterWhenEmpty;
  // The former setting is kept aside and restored at the end, also when the ledger can't be
  // opened.
  ui::BrowseAccessState.KeepFilterWhenEmpty = true;
  SetCurrentMonthType(1);
  OpeningStates().CashMode = true;
  if (OpenGeneralLedger()) {
    common::OpenStringCache();
    ResetLedgerRecord();
    // The chart of accounts is narrowed to cash accounts only outside the tax records mode. The
    // same flag guards the clearing, so no filter is removed that wasn't set here.
    const bool doubleEntry = !shell::Naming().TaxRecordsMode;
    if (doubleEntry) codelists::SetAccountBrowseFilter(15, "SuAu - pokladna");
    BrowseLedgerInitialState(GeneralLedger().File, false);
    if (doubleEntry) codelists::ClearAccountBrowseFilter();
    common::CloseStringCache();
    CloseGeneralLedger();
  }
  // Stands outside the condition so that a failed open doesn't leave the cash layout switched on
  // for a later browse.
  OpeningStates().CashMode = false;
  ui::BrowseAccessState.KeepFilterWhenEmpty = keptFilter;
}

}  // namespace orb::ledger
