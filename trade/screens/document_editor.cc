/*
 * Runs the full-screen entry of one trade document, from loading or preparing it through checking
 * and storing to the optional print. The header and its last stored form live in the shared
 * TradeStoreImages (Current and Old) and the lines in TradeDocumentLineBuffer, so the functions
 * here work on the same data without passing it around. Where the invoice arithmetic is needed,
 * OpenDocument copies that state into a value and TakeBack writes the result over it again.
 * TradeDocumentEditor opens the code lists and the screen, loads the document, then loops: the
 * entry screen returns a command, which either saves or is handled by OtherEditorCommand. Old must
 * equal Current when the loop starts, because leaving, storing and logging all compare against it.
 */
#include "trade/screens/document_editor.h"

#include <cmath>
#include <cstring>

#include "records/stock/stock_files.h"
#include "bank/core/bank_accounts.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/currencies.h"
#include "codelists/core/exchange_rates.h"
#include "codelists/core/movement_kinds.h"
#include "codelists/core/text_lines.h"
#include "codelists/core/units.h"
#include "codelists/core/warehouses.h"
#include "codelists/currencies/exchange_rates_screen.h"
#include "common/dates.h"
#include "common/document_services.h"
#include "common/number_text.h"
#include "common/period_checks.h"
#include "common/periods.h"
#include "common/record_access.h"
#include "invoices/core/document_currency.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices/core/vat_settings.h"
#include "invoices/core/zero_vat.h"
#include "invoices/screens/document_dates_screen.h"
#include "partners/core/customers.h"
#include "partners/core/price_list.h"
#include "partners/screens/packaging.h"
#include "platform/file.h"
#include "platform/console.h"
#include "print/screens/form_chooser.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "shell/main/command_files.h"
#include "shell/main/desk_functions.h"
#include "shell/main/macros.h"
#include "shell/users/station_file.h"
#include "trade/core/order_filling.h"
#include "trade/core/document_files.h"
#include "trade/core/document_history.h"
#include "trade/core/document_actions.h"
#include "trade/core/document_list_rows.h"
#include "trade/core/document_store.h"
#include "trade/core/editor_hooks.h"
#include "trade/books/editor_section_forms.h"
#include "trade/core/header_rules.h"
#include "trade/core/line_rules.h"
#include "trade/core/record_helpers.h"
#include "trade/books/revenue_posting_checks.h"
#include "trade/core/stock_services.h"
#include "trade/screens/document_entry_screen.h"
#include "trade/screens/document_print_settings.h"
#include "trade/screens/document_setup.h"
#include "trade/screens/price_screen.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/small_dialogs.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/record_form.h"
#include "ui/lists/table_passes.h"

namespace orb::trade {

namespace {

using invoices::TDocumentLine;

// Commands that EditEntryScreen hands back to the loop in TradeDocumentEditor. The three save
// commands go to SaveFromEditorCommand, the others to OtherEditorCommand; a value without a case
// there just reopens the entry.
enum : uint8_t {
  kCmdRates = 37,
  kCmdSave = 38,
  kCmdText = 40,
  kCmdF6 = 42,
  kCmdPackagingKinds = 43,
  kCmdSaveAndPrint = 45,
  kCmdMacro = 47,
  kCmdSaveStock = 48,
  kCmdSort = 49,
  kCmdFormIntoText = 50,
  kCmdFormToViewer = 51,
  kCmdF11 = 52,
  kCmdCtrlF6 = 53,
  kCmdDone = 63,
  kCmdEsc = 64,
  kCmdMouseLeave = 66,
};

// A reference into the shared store images, so a change made through it is seen at once by the
// screen, the checks and the store.
TTradeDocumentHeader& H() { return TradeStoreImages().Current; }
// May be null while no line buffer is allocated; a caller that can run then has to test it.
TDocumentLine* Lines() { return TradeDocumentLineBuffer().Lines.get(); }

// The document with its lines as the invoice arithmetic takes it.
invoices::TOpenTradeDocument OpenDocument(uint8_t moduleCode) {
  // The result is a detached copy: the arithmetic may change it freely, and nothing reaches the
  // edited document until TakeBack is called with it. Without a line buffer the lines keep their
  // default values.
  invoices::TOpenTradeDocument doc;
  std::memcpy(doc.Header.data(), HeaderBytes(H()), sizeof(TTradeDocumentHeader));
  if (Lines() != nullptr) std::copy(Lines(), Lines() + invoices::kMaxDocumentLines, doc.Lines.begin());
  doc.ModuleCode = moduleCode;
  return doc;
}
// Overwrites the whole header and all lines, not just what was computed. Anything written to H()
// or Lines() after the matching OpenDocument is lost, so take the copy after the last direct
// change.
void TakeBack(const invoices::TOpenTradeDocument& doc) {
  std::memcpy(HeaderBytes(H()), doc.Header.data(), sizeof(TTradeDocumentHeader));
  if (Lines() != nullptr) std::copy(doc.Lines.begin(), doc.Lines.end(), Lines());
}

// The definition's start field is not kept by its reader: the entry
// starts on the first field.
int StartField() { return 0; }

// The document's additional text lives in texts work file 1 while the
// document is edited: loaded from its stored text lines, edited with F4,
// stored again after each save.
std::string TextsWorkFile() { return shell::GetTextsWorkFileName(1); }
// A file without text lines still gets its work file deleted, otherwise the text of the document
// edited before would appear in this one.
void LoadDocumentTexts(const TTradeDocumentHeader& h) {
  recfile::TRecordFile* file = CurrentTradeFiles().Header;
  if (file == nullptr || file->TextLines == nullptr) {
    platform::DeleteFile(TextsWorkFile());
    return;
  }
  codelists::ExportTextLinesToWorkFile(file->TextLines, 1, h.CISLOFA.view(), h.POCRADTX[0]);
  recfile::ResetEngineStatus();
}

// A new document of the kind: the base defaults, the series, the lines and
// no additional text (the previous document's text is not carried over).
void PrepareNewDocument(recfile::TRecordFile* file) {
  // The order matters: TakeBack replaces the complete header and lines, so it has to come before
  // InitTradeDocumentHeader, which fills the header in place. The VAT rates are selected last
  // among the header steps because they depend on the dates set by then.
  invoices::TOpenTradeDocument doc;
  invoices::InitNewDocumentHeader(doc, int(CurrentDocumentKind()));
  TakeBack(doc);
  TTradeDocumentHeader& h = H();
  InitTradeDocumentHeader(file, uint8_t(CurrentDocumentKind()), h);
  NormalizeTradeDocumentHeader(h);
  invoices::SelectVatRatesForDocument(h.DENPOVIN, h.DENODESL);
  ResetTradeDocumentLines(h);
  platform::DeleteFile(TextsWorkFile());
}

// After a store: the header read again by its number, the work file's
// text stored as its text lines, and the header rewritten when that or its
// normal form changed it.
void StoreDocumentTexts(recfile::TRecordFile* file) {
  // Runs after a successful store, since the text lines are filed under the document number and
  // that must be final. A header that cannot be found or read back ends it quietly with the engine
  // status reset; the document itself stays stored.
  TTradeStoreImages& images = TradeStoreImages();
  TTradeDocumentHeader& h = images.Current;
  int32_t number = 0;
  if (file == nullptr || !recfile::FindRecordByKey(file, HeaderBytes(h), number, 1) ||
      !recfile::ReadRecordAt(file, HeaderBytes(h), number)) {
    recfile::ResetEngineStatus();
    return;
  }
  file->CurrentRecord = number;
  // Old becomes the header exactly as it is on disk, which is what the comparison and the rewrite
  // below need as the previous state.
  images.Old = h;
  if (file->TextLines != nullptr && shell::FileExists(TextsWorkFile())) {
    // The header takes the new line count only when LoadTextLines returns 0; after a failure it
    // keeps the count it was stored with.
    uint16_t count = h.POCRADTX[0];
    if (codelists::LoadTextLines(file->TextLines, 1, h.CISLOFA.view(), count) == 0) h.POCRADTX[0] = count;
  }
  NormalizeTradeDocumentHeader(h);
  // An unchanged header is not written again, and Old follows Current only when the rewrite
  // succeeded.
  if (std::memcmp(HeaderBytes(h), HeaderBytes(images.Old), sizeof h) != 0 &&
      RewriteTradeDocumentHeader(file, images.Old, h, number))
    images.Old = h;
  recfile::FlushRecordFile(file);
  recfile::ResetEngineStatus();
}

// F4 (and Ctrl+F4 after its form): the additional text in the text editor.
void EditDocumentText() {
  shell::EditTextFileInWindow(TextsWorkFile(), std::string("Doplňující text"_kam), 1, 2, 80,
                              platform::ScreenRows() - 2);
}

bool PackagingInUse() { return shell::InstallationRecord().PovinyObaly != 0; }

// F6 on a line: the packages of the line's item.
void PackageLine(int line) {
  TDocumentLine* lines = Lines();
  if (lines == nullptr || line < 1 || line > invoices::kMaxDocumentLines) return;
  if (EditLinePackaging(lines[line - 1])) RecomputeTradeDocumentLine(lines[line - 1]);
}

// F10: the exchange rates of the list set for issued documents.
void BrowseDocumentExchangeRates() {
  const uint8_t list = shell::GlobalSettings().TypKurzu[codelists::rdIssuedInvoices];
  if (!codelists::IsRateListOpen(list)) {
    codelists::RunExchangeRateList(list);
    return;
  }
  // Remembers whether the currency list was opened here, so that a list the caller already had
  // open stays open afterwards.
  const bool currencies = !codelists::IsCurrencyListOpen();
  if (currencies) codelists::OpenCurrencies();
  codelists::BrowseExchangeRates(codelists::ExchangeRates().Files[list], false);
  if (currencies) codelists::CloseCurrencies();
}

// The customer display after a save: "Celkem:" and the total.
void ShowTotalOnCustomerDisplay(double total) {
  if (common::SmallDialogSources().customerDisplayPort() == nullptr) return;
  // Label and amount each fill 20 characters, the label padded on the right and the amount on the
  // left. An amount text of 11 characters, with its " Kc", gets 9 spaces in front.
  std::string label = "Celkem:";
  label.resize(20, ' ');
  std::string amount = common::TrimText(common::FormatRealByPicture("##,###,###.##", "##,###,###.##", total)) + " Kc";
  if (amount.size() < 20) amount.insert(0, 20 - amount.size(), ' ');
  ui::DisplayText(label + amount);
  platform::Delay(100);
}
void GreetOnCustomerDisplay() {
  if (common::SmallDialogSources().customerDisplayPort() == nullptr) return;
  ui::DisplayGreeting();
  platform::Delay(100);
}

// A check or a store that failed stops a macro being played back.
void StopMacroReplay() {
  // A macro being recorded goes on; playback is broken off because its remaining keys would be
  // typed into a document that was not saved as the macro expects.
  if (shell::MacroBusy() && !shell::IsMacroRecording()) shell::BreakMacroReplay();
}

// A new invoice, payment order or delivery note whose bank account is not
// in the list of bank accounts: warned, and the entry starts on the account.
bool BankAccountUnknown(uint8_t moduleCode) {
  // True means that the user has been warned and the entry should start on the account. Other
  // modules and a blank or zero account answer false, so a document without an account raises no
  // warning.
  if (moduleCode != 0 && moduleCode != 1 && moduleCode != 11) return false;
  const TTradeDocumentHeader& h = H();
  if (common::IsBlankOrZero(h.UCTBANKY.view())) return false;
  const bool opened = !bank::IsBankAccountFileOpen();
  if (opened) bank::OpenBankAccountFile();
  bank::TBankAccountRecord found{};
  const bool known = bank::FindBankAccount(h.KODBANKY.view(), h.UCTBANKY.view(), found);
  if (opened) bank::CloseBankAccountFile();
  if (known) return false;
  WarningHook(BoxedLineHook("Penněžní ústav"_kam) + std::string("Účet banky : "_kam) +
              common::TrimText(h.UCTBANKY.view()) + "/" + common::TrimText(h.KODBANKY.view()) +
              std::string(" není v číselníku"_kam));
  return true;
}

}  // namespace

// Each flag records that this call opened the list, so Close leaves alone whatever was open before
// the editor. Packaging is opened only when the installation uses it, the stock files only when
// stock is kept.
void TEditorFiles::Open() {
  if ((Warehouses = !codelists::IsWarehouseListOpen())) codelists::OpenWarehouses();
  if ((MovementKinds = !codelists::IsMovementKindListOpen())) codelists::OpenMovementKinds();
  if ((Units = !codelists::IsUnitListOpen())) codelists::OpenUnitList();
  if ((Customers = !partners::IsCustomerFileOpen())) partners::OpenCustomerFile();
  if ((Packaging = PackagingInUse() && !partners::IsPackagingFileOpen())) partners::OpenPackagingFiles();
  if (StockItemNumberSettings().StockKept && !stock::StockFilesOpen()) {
    // File sets that are not registered are dropped before opening. When the opening fails the
    // list is emptied, so Close does not try to close them, and the editor goes on without them.
    StockSets = shell::ParseFileSets("ST,MH,ML,SR,SG");
    shell::DropUnregisteredFileSets(StockSets, {"ST", "MH", "ML", "SR", "SG"});
    if (!shell::OpenFileSets(StockSets)) StockSets.sets.clear();
  }
}
// Closes in the reverse order of Open and clears the flags and sets, so a second call does
// nothing.
void TEditorFiles::Close() {
  if (!StockSets.sets.empty()) shell::CloseFileSets(StockSets);
  StockSets.sets.clear();
  if (Packaging) partners::ClosePackagingFiles();
  if (Customers) partners::CloseCustomerFile();
  if (Units) codelists::CloseUnitList();
  if (MovementKinds) codelists::CloseMovementKinds();
  if (Warehouses) codelists::CloseWarehouses();
  Warehouses = MovementKinds = Units = Customers = Packaging = false;
}

// The name serves both the print dialog after a save and, through EditorSectionFormName, the
// auxiliary forms that write or view text. A module without a form of its own gets an empty name.
std::string DocumentPrintFormName(uint8_t moduleCode) {
  switch (moduleCode) {
    case 0:
    case 1:
    case 3:
    case 27: return "PRN-FAKT";
    case 7: return "PRN-PENA";
    case 11: return "PRN-DODL";
    case 15: return "PRN-OBJE";
    case 19: return "PRN-OBJV";
    case 23: return "PRN-PROD";
    case 28: return "PRN-NBKY";
    case 29: return "PRN-KALK";
    default: return "";
  }
}

// Goes through the whole line array, unfilled lines included, and stops with the message of the
// first refused rate.
bool AllLineVatRatesAllowed() {
  const TDocumentLine* lines = Lines();
  if (lines == nullptr) return true;
  for (int i = 0; i < invoices::kMaxDocumentLines; ++i) {
    std::string message;
    if (!partners::CheckVatRateAllowed(double(lines[i].PROCDANE), message)) {
      WarningHook(message);
      return false;
    }
  }
  return true;
}

// Only modules 0 and 23 are checked; the others pass with any period. The VAT check runs only when
// the first check has accepted the period.
bool CheckDocumentPeriod(uint8_t moduleCode, std::string_view period) {
  if (moduleCode != 0 && moduleCode != 23) return true;
  // Both checks answer true when the period is refused.
  return !common::CheckPeriodOpen(period) && !common::CheckPeriodOpenVat(period);
}

void MoveCursorToLineError(ui::TEntryScreen& s, int line, int status) {
  const TTradeEntryState& st = TradeEntryState();
  int field = -1;
  if (line > 0) {
    uint8_t variable = kNotOnScreen;
    switch (status) {
      case 5: variable = tvTextFa; break;
      case 4: variable = tvCena; break;
      case 3: variable = tvMnozS; break;
      case 2: variable = tvSklPol; break;
      default: break;
    }
    const uint8_t column = variable == kNotOnScreen ? kNotOnScreen : st.Map.Field[variable];
    field = LineFieldNumber(line, column == kNotOnScreen ? 0 : column);
  } else if (status == 1 && st.Map.Field[tvObdo] != kNotOnScreen) {
    field = st.Map.Field[tvObdo];
  }
  // When nothing matched, field is still -1 and the cursor stays where the user left it.
  if (field >= 0 && field < s.fieldCount) s.current = ui::FieldByNumber(s, field);
}

// The question is the last condition, so it appears only when the document is not in write-off
// mode already, the setting permits it, the module writes off stock and the document really moves
// some.
bool AskLateStockWriteOff(uint8_t moduleCode, bool writeOffMode) {
  if (writeOffMode || !shell::GlobalSwitch("Zasoby_AutOdpis", "DodatecnyOdpis") || !StockWriteOffApplies(moduleCode) ||
      !DocumentMovesStock(H()))
    return false;
  return QuestionHook(BoxedLineHook("Oprava dokladu"_kam) + std::string("V dokladu jsou skladové položky."_kam) +
                      std::string("~~Odpis ze stavu je povolen."_kam) + "~~\x01" +
                      std::string("Chcete odepsat skladové položky ze stavu zásob ?"_kam) + "\x02");
}

// H() is the stored state and before the one it replaced. The caller has to copy before ahead of
// the store, as the shared Old image may change during it.
void WriteEditorDocumentLog(recfile::TRecordFile* file, const TTradeDocumentHeader& before, bool newDocument) {
  if (file == nullptr || file->TextLines == nullptr) return;
  codelists::SelectHistoryFlags(int(CurrentDocumentKind()));
  WriteDocumentHistory(file->TextLines, H(), before, false,
                       newDocument ? kHistoryNewDocument : kHistoryChangedDocument);
}

// Runs the checks first and stores only when all pass; false leaves the user in the editor with
// the document unsaved. exit goes in as the save command and may come back as kCmdSaveStock when
// the user agrees to a late write-off.
bool SaveDocumentFromEditor(ui::TEntryScreen& s, uint8_t& exit, bool newDocument) {
  TTradeStoreImages& images = TradeStoreImages();
  TTradeDocumentHeader& h = images.Current;
  recfile::TRecordFile* file = CurrentTradeFiles().Header;
  const uint8_t moduleCode = TradeEntryState().ModuleCode;
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  NormalizeTradeDocumentHeader(h);
  // A correction keeps the stock mark it was stored with.
  const bool writeOffMode = (newDocument ? h.SKLADOVAFA : images.Old.SKLADOVAFA) != 0;
  // The number: filled and free (the old copy's own number stays free).
  std::string number = h.CISLOFA.str();
  // CheckNumberNotEmpty answers through LastEntryCommand: it is loaded with the non-zero command
  // beforehand, and 0 afterwards means that the number was refused.
  ui::LastEntryCommand() = exit;
  ui::CheckNumberNotEmpty(number);
  if (ui::LastEntryCommand() == 0) return false;
  if (file != nullptr && !ui::CheckNewRecordNumber(file, HeaderBytes(h), HeaderBytes(images.Old), 1, number))
    return false;
  // The checks worked on the local number, so it is put back into the header; an empty one does
  // not erase what is there.
  if (!number.empty()) h.CISLOFA = number;
  // FindIncompleteLine answers true when no line is half filled. Otherwise line counts from 1 and
  // status tells which value is lacking, used for both the message and the cursor.
  int line = 0, status = 0;
  if (!FindIncompleteLine(line, status)) {
    const std::string n = std::to_string(line);
    WarningHook(BoxedLineHook(std::string("Chyba na řádku číslo : ["_kam) + n + "]") +
                LineMissingText(Lines()[line - 1]) + "~~\x01" + std::string("Jestliže chcete ["_kam) + "\x02" + n +
                "\x02" + std::string("]. řádek zrušit, "_kam) +
                std::string("musíte vymazat text řádku, množství I cenu.~~"_kam) + "\x02" +
                std::string("Zrušení řádku je možné pomocí klávesy"_kam) +
                "\x01 \x02[\x03"
                "F8\x03]");
    MoveCursorToLineError(s, line, status);
    return false;
  }
  // Half-filled lines were refused above, so 0 here means that the document has no filled line at
  // all.
  if (LastCompleteLine() == 0) {
    WarningHook(BoxedLineHook(DocumentKindTitle()) + std::string("Záznam nelze uložit. ~"_kam) + "\x01" +
                std::string("Doklad nemá vyplněn žádný řádek."_kam));
    return false;
  }
  // Offered on a plain save of an existing document. A yes changes the command, and from here on
  // both the test and the store include the stock movements.
  if (!newDocument && exit != kCmdSaveStock && AskLateStockWriteOff(moduleCode, writeOffMode)) exit = kCmdSaveStock;
  uint8_t result = 0, failing = 0;
  // A trial of the store before anything is written, so a stock problem is reported with its line
  // while the document can still be corrected.
  if (!TestTradeDocumentStore(exit == kCmdSaveStock, result, failing, true)) {
    MoveCursorToLineError(s, failing, result);
    return false;
  }
  invoices::TOpenTradeDocument doc = OpenDocument(moduleCode);
  // Posting rules are checked when the installation posts issued invoices automatically or when
  // LIKVI143 is set in the document.
  if (ins.AutUctovatVystFakt != 0 || h.LIKVI143 != 0) {
    int field = 0, badLine = 0;
    if (!CheckIssuedInvoiceBeforePosting(doc, field, false, badLine, !newDocument)) {
      // The faulty line is opened for correction in the copy, and TakeBack brings the result into
      // the document. The save still ends with false, so the user has to give the command again
      // and all checks run on the corrected line.
      if (badLine > 0) {
        TradeEntryState().CurrentLine = uint8_t(badLine);
        AskInvoiceLineNumber(doc, badLine);
        TakeBack(doc);
      }
      return false;
    }
  }
  if (!CheckIssuedInvoiceDates(doc, moduleCode)) return false;
  if (ins.DatSplPodleHotov != 0 && h.FORMAUHR == 4) h.DENSPLAT = h.DENODESL;
  // A document without a text takes at most the first 20 characters of the text on its first line.
  if (common::TrimText(h.TEXTFAKT.view()).empty() && Lines() != nullptr)
    h.TEXTFAKT = Lines()[0].TEXRADKU.view().substr(0, 20);
  StatusLineHook(std::string(writeOffMode ? "Uložení dokladu, automatický odpis položky ze stavu zásob ..."_kam
                                          : "Ukládám doklad na disk ..."_kam));
  // The copy has to be taken again: DENSPLAT and TEXTFAKT may have been set since the first one,
  // and TakeBack with the older copy would undo them.
  doc = OpenDocument(moduleCode);
  // With VYPOCET_CM set, the amounts are stored as they stand, without this last recalculation.
  if (h.VYPOCET_CM == 0) invoices::RecalculateDocumentVat(doc);
  TakeBack(doc);
  if (file != nullptr) file->UpdateMode = newDocument ? 0 : 1;
  // Copied before the store because the log compares the document with its state before the save.
  const TTradeDocumentHeader before = images.Old;
  const bool stored = SaveTradeDocument(newDocument ? 1 : 2, exit == kCmdSaveStock);
  StatusLineHook("");
  if (!stored) return false;
  WriteEditorDocumentLog(file, before, newDocument);
  if (file != nullptr) recfile::FlushRecordFile(file);
  if (CurrentTradeFiles().Lines != nullptr) recfile::FlushRecordFile(CurrentTradeFiles().Lines);
  // Reached only after a successful store, so a refused document does not influence the defaults
  // of the next one.
  RememberDocumentDefaults(file, uint8_t(CurrentDocumentKind()), h, newDocument);
  return true;
}

namespace {

// The document to edit or copy read from the current record; false when it
// cannot be read or is not one to edit.
bool ReadDocumentToEdit(recfile::TRecordFile* file, uint8_t mode) {
  // Reads straight into the shared Current image, so its previous content is gone even when the
  // document is then refused.
  TTradeStoreImages& images = TradeStoreImages();
  if (file == nullptr || file->CurrentRecord <= 0 ||
      !recfile::ReadRecordAt(file, HeaderBytes(images.Current), file->CurrentRecord)) {
    recfile::ResetEngineStatus();
    return false;
  }
  // Both refusals apply to editing only. A document of TYPFAKT 2, or with ROK below 1993, can
  // still be the source of a copy.
  if (mode == temEdit && images.Current.TYPFAKT == 2) {
    WarningHook(std::string("Tento doklad není vystavená faktura!"_kam));
    return false;
  }
  if (mode == temEdit && images.Current.ROK < 1993) {
    WarningHook(std::string("Faktura obsahuje staré DPH, rok 1992!"_kam));
    return false;
  }
  return true;
}

// The kind's entry screen, or a variant of it in the forms folder; false
// (with the message shown) when there is neither.
bool EditorScreenDefinition(uint8_t moduleCode, recfile::TRecordFile* file, std::string& definition) {
  definition = TradeScreenDefinitionPath(moduleCode);
  if (!shell::FileExists(definition)) {
    const std::string folder = shell::GetFormsFolder();
    // The variant search takes the name without the folder, which is put back in front of the
    // result. The min keeps substr within the string when the folder is longer than the definition
    // path.
    std::string name = definition.substr(std::min(folder.size(), definition.size()));
    if (!shell::FindFormFileVariant(name)) {
      common::SmallDialogSources().reportFileError(file != nullptr ? file->Description : std::string(), definition, 2);
      print::ShowMissingFormMessage();
      return false;
    }
    definition = folder + name;
  }
  return true;
}

// A document opened to edit: its values recomputed, the change of its total
// shown where the computation changed since it was made.
void RecalculateEditedDocument(recfile::TRecordFile* file, uint8_t moduleCode, TTradeDocumentHeader& h) {
  // Runs before TradeDocumentEditor sets Old from the header, so neither the cleared DENTISKU nor
  // the recomputed amounts count as a change by the user when leaving.
  if (file != nullptr) file->UpdateMode = 1;
  h.DENTISKU = 0;
  const double before = h.FAKTUKCS;
  invoices::TOpenTradeDocument doc = OpenDocument(moduleCode);
  invoices::RecalculateDocumentVat(doc);
  TakeBack(doc);
  // Warns only when KURZ is practically zero and the total moved by at least 0.005. From 1000.00
  // to 1000.01 is reported, a rounding remainder of 0.004 is not. The difference is old minus new,
  // so 1000 becoming 1010 shows -10.
  if (std::fabs(double(h.KURZ)) < 0.00001 && std::fabs(before - double(h.FAKTUKCS)) >= 0.005) {
    const auto amount = [](double v) {
      return common::TrimText(common::FormatRealByPicture("##,###,###.##", "##,###,###.##", v));
    };
    WarningHook(BoxedLineHook("Změna hodnoty dokladu"_kam) + std::string("Původní hodnota : ["_kam) + amount(before) +
                "]~" + std::string("Nová hodnota    : ["_kam) + amount(h.FAKTUKCS) + "]~" +
                std::string("Rozdíl          : ["_kam) + amount(before - double(h.FAKTUKCS)) + "]~" +
                std::string("~Doklad má v době opravy jiné nastavení pro výpočet ceny než v době pořízení."_kam));
  }
}

// A copied document: a new one made from the source, its quantities and
// dates those of a new document.
void NewDocumentFromCopied(recfile::TRecordFile* file, uint8_t moduleCode, TTradeDocumentHeader& h) {
  // The source's header and lines must already be loaded, as the lines are changed here without a
  // test for null.
  if (file != nullptr) file->UpdateMode = 0;
  for (int i = 0; i < invoices::kMaxDocumentLines; ++i) {
    Lines()[i].POZADMNO = 0.0;
    Lines()[i].STORNO_MNO = 0.0;
  }
  h.DATUSKUT2 = 0;
  h.AKTZALOHA = 0;
  // The source number has to be kept now, because the steps below give the header its new number.
  // It ends up in ODKAZFA only when the source's OBDOBI begins with "00".
  const std::string source = h.OBDOBI.view().substr(0, 2) == "00" ? h.CISLOFA.str() : std::string();
  const int32_t today = common::WorkingDate();
  // The customer's due days give the second date: with 14 days it lies 14 days after the working
  // date.
  const int16_t days = partners::GetCustomerDueDays(h.CISLODBE.view());
  NewTradeDocumentFromSource(h, h.CISLOFA.view(), today, common::IncDate(today, days, 0, 0));
  InitTradeDocumentHeader(file, uint8_t(CurrentDocumentKind()), h);
  if (!source.empty()) h.ODKAZFA = source;
  // The setting in force now replaces the value copied from the source; it also decides whether
  // SaveDocumentFromEditor recalculates the document.
  h.VYPOCET_CM = shell::GlobalSwitch("VystaveneFaktury", "MetodaVypoctuFaktury_CM") ? 1 : 0;
  // The dates have just changed, so the rates must be selected again before the amounts are
  // computed with them.
  invoices::SelectVatRatesForDocument(h.DENPOVIN, h.DENODESL);
  invoices::TOpenTradeDocument doc = OpenDocument(moduleCode);
  invoices::RecalculateDocumentVat(doc);
  TakeBack(doc);
}

// The document the editor opens on: a new one, or the current one with its
// texts and lines; false when its lines cannot be read.
bool LoadEditedDocument(recfile::TRecordFile* file, uint8_t moduleCode, uint8_t mode, TTradeDocumentHeader& h) {
  // A new document needs nothing from the file, so this branch cannot fail.
  if (mode == temNew) {
    if (file != nullptr) file->UpdateMode = 0;
    PrepareNewDocument(file);
    return true;
  }
  // Texts and lines are looked up by the number in the header, so they are loaded while it is
  // still the source's. A copy therefore starts with the additional text of its source.
  LoadDocumentTexts(h);
  if (!LoadTradeDocumentLines(CurrentTradeFiles().Lines, h)) return false;
  invoices::SelectVatRatesForDocument(h.DENPOVIN, h.DENODESL);
  if (mode == temEdit) RecalculateEditedDocument(file, moduleCode, h);
  else NewDocumentFromCopied(file, moduleCode, h);
  return true;
}

// The print asked for with the save: the amount received of a cash sale
// kept with it, the form printed, the change shown again.
void PrintSavedDocument(uint8_t moduleCode, recfile::TRecordFile* file) {
  TTradeStoreImages& images = TradeStoreImages();
  TTradeDocumentHeader& h = images.Current;
  // Old is set to the stored header so that the comparison below finds just what the print dialog
  // changed.
  images.Old = h;
  double received = h.PLACENO;
  const bool cashSale = CurrentDocumentKind() == 4;
  // When the dialog is declined nothing is printed, but the document remains saved.
  if (SaveAndPrintDialog(cashSale, DocumentPrintFormName(moduleCode), h.FAKTUKCS, received)) {
    // The amount the customer handed over stays with the sale.
    if (cashSale) h.PLACENO = received;
    NormalizeTradeDocumentHeader(h);
    // Rewrites the record that StoreDocumentTexts left as current, so that function must have run
    // before. A header that did not change is not written.
    if (file != nullptr && file->CurrentRecord > 0 &&
        std::memcmp(HeaderBytes(h), HeaderBytes(images.Old), sizeof h) != 0 &&
        RewriteTradeDocumentHeader(file, images.Old, h, file->CurrentRecord)) {
      images.Old = h;
      recfile::FlushRecordFile(file);
    }
    recfile::ResetEngineStatus();
    const TDocumentPrintSettings& p = DocumentPrintSettings();
    PrintTradeDocumentByFormNameHook(p.FormFile, p.Preview);
    if (cashSale && p.ShowChangeAgain) CashChangeDisplay(h.CISLOFA.view(), h.FAKTUKCS, received);
  }
}

// A save command: true when the document was saved (a new one then gives
// way to the next new one, an edited one ends the editor).
bool SaveFromEditorCommand(ui::TEntryScreen& s, uint8_t cmd, uint8_t moduleCode, uint8_t mode,
                           recfile::TRecordFile* file, int& start, bool& done) {
  TTradeEntryState& st = TradeEntryState();
  TTradeStoreImages& images = TradeStoreImages();
  TTradeDocumentHeader& h = images.Current;
  const bool isNew = mode != temEdit;
  // exit is kept apart from cmd: save and print stores like a plain save, SaveDocumentFromEditor
  // may turn exit into a stock save, and cmd still tells afterwards that a print was asked for.
  uint8_t exit = cmd == kCmdSaveAndPrint ? uint8_t(kCmdSave) : cmd;
  // The tests run from left to right and stop at the first refusal, so the store is tried only
  // when the others have passed.
  if (!common::SaveRecordAllowed(file) || !AllLineVatRatesAllowed() ||
      !CheckDocumentPeriod(moduleCode, h.OBDOBI.view()) || !SaveDocumentFromEditor(s, exit, isNew)) {
    StopMacroReplay();
    // A failed check may have moved the cursor to the faulty field; the next entry starts there.
    if (s.current != nullptr) start = s.current->number;
    return false;
  }
  // Must come before PrepareNewDocument, which deletes the work file holding the text just edited.
  StoreDocumentTexts(file);
  ShowTotalOnCustomerDisplay(double(h.FAKTUKCS));
  if (cmd == kCmdSaveAndPrint) PrintSavedDocument(moduleCode, file);
  recfile::MarkInUseTableChangedHook(file);
  st.CurrentLine = 1;
  // Only temNew goes on with another new document. A copy was stored as new too, but it ends the
  // editor like an edited one.
  if (mode == temNew) {
    PrepareNewDocument(file);
    // Old equal to Current lets the user leave the untouched next document without a question.
    images.Old = h;
    images.OldHeaderRecord = 0;
    start = StartField();
  } else {
    done = true;
  }
  return true;
}

// The editor's other commands; true when the command ends the editor.
bool OtherEditorCommand(ui::TEntryScreen& s, uint8_t cmd, uint8_t moduleCode, recfile::TRecordFile* file) {
  TTradeEntryState& st = TradeEntryState();
  TTradeStoreImages& images = TradeStoreImages();
  TTradeDocumentHeader& h = images.Current;
  // Header fields are numbered before the line fields, so a number above LastHeaderField means
  // that the cursor is on a line. F6 and F11 act differently by this.
  const auto onLine = [&] { return s.current != nullptr && s.current->number > st.LastHeaderField; };
  switch (cmd) {
    case kCmdFormIntoText: {
      // The auxiliary form writes the text first; the editor opens on it
      // only when the form ran.
      std::string form = EditorSectionFormName(DocumentPrintFormName(moduleCode), '^');
      const invoices::TOpenTradeDocument doc = OpenDocument(moduleCode);
      if (RunEditorSectionForm(form, doc, file)) EditDocumentText();
      break;
    }
    case kCmdText: EditDocumentText(); break;
    case kCmdFormToViewer: {
      std::string form = EditorSectionFormName(DocumentPrintFormName(moduleCode), '&');
      // The viewer gets a copy that is not taken back, so the form cannot change the edited
      // document.
      const invoices::TOpenTradeDocument doc = OpenDocument(moduleCode);
      ViewEditorSectionForm(form, doc, file);
      break;
    }
    case kCmdF6:
      // On the header F6 opens the Intrastat data; on a line it edits the packages, if the
      // installation uses packaging.
      if (!onLine()) IntrastatDocumentHook(h);
      else if (PackagingInUse()) PackageLine(st.CurrentLine);
      break;
    case kCmdPackagingKinds:
      if (PackagingInUse()) partners::BrowsePackagingTypes(partners::Packaging().File, false);
      break;
    case kCmdRates: BrowseDocumentExchangeRates(); break;
    case kCmdMacro: shell::PlayMacro(); break;
    case kCmdSort: SortTradeDocumentLines(Lines()); break;
    case kCmdCtrlF6:
      // An issued order takes the items its supplier's cards propose.
      if (moduleCode == 19 && Lines() != nullptr && FillOrderFromStock(h.ICOODBER.view(), h, Lines())) {
        // The filling may have changed header and lines, so rates and amounts are computed anew.
        invoices::SelectVatRatesForDocument(h.DENPOVIN, h.DENODESL);
        invoices::TOpenTradeDocument doc = OpenDocument(moduleCode);
        invoices::RecalculateDocumentVat(doc);
        TakeBack(doc);
      }
      break;
    case kCmdF11:
      if (onLine()) {
        invoices::TOpenTradeDocument doc = OpenDocument(moduleCode);
        int line = st.CurrentLine;
        AskInvoiceLineNumber(doc, line);
        TakeBack(doc);
      } else {
        invoices::AskTaxableSupplyDate(h);
      }
      break;
    case kCmdDone:
    case kCmdEsc:
      // Leaves without a question when the header is byte for byte the Old one and no typed change
      // is pending; otherwise the user has to confirm. Without a file there is nothing to ask
      // about.
      if (file == nullptr ||
          (std::memcmp(HeaderBytes(h), HeaderBytes(images.Old), sizeof h) == 0 && !s.leftWithTypedChange) ||
          ui::ConfirmDiscardRecordEdit(file))
        return true;
      break;
    case kCmdMouseLeave: return true;
    default:
      // No command and no current field: the screen has nothing to enter, and without this exit
      // the loop would keep reopening it.
      if (cmd == 0 && s.current == nullptr) return true;
      break;
  }
  return false;
}

}  // namespace

// Returns true when at least one document was saved. The in-use mark is the caller's matter, as in
// EditSelectedDocument.
bool TradeDocumentEditor(uint8_t moduleCode, uint8_t mode) {
  TTradeEntryState& st = TradeEntryState();
  recfile::TRecordFile* file = CurrentTradeFiles().Header;
  TTradeStoreImages& images = TradeStoreImages();
  const uint8_t savedModule = CurrentTradeModuleCode();
  CurrentTradeModuleCode() = moduleCode;
  // Every return after this point has to go through leave, or the module code of this editor would
  // stay set for the caller.
  const auto leave = [&](bool result) {
    CurrentTradeModuleCode() = savedModule;
    return result;
  };
  if (mode != temNew && !ReadDocumentToEdit(file, mode)) return leave(false);
  // Kept now because the current record may move during the work. Only an edited document uses it;
  // for new and copied ones the old record is 0.
  const int32_t sourceRecord = file != nullptr ? file->CurrentRecord : 0;
  st.ModuleCode = moduleCode;
  st.NewDocument = mode != temEdit;
  st.Customer = {};
  std::string definition;
  if (!EditorScreenDefinition(moduleCode, file, definition)) return leave(false);
  TEditorFiles files;
  files.Open();
  if (!PrepareTradeDocumentScreen(definition)) {
    files.Close();
    return leave(false);
  }
  TTradeDocumentHeader& h = images.Current;
  // From here a failure has to free both the screen and the files opened above.
  if (!LoadEditedDocument(file, moduleCode, mode, h)) {
    FreeTradeDocumentScreen();
    files.Close();
    return leave(false);
  }
  // Taken after loading and recomputing, so it is the base for deciding whether the user changed
  // anything.
  images.Old = h;
  images.OldHeaderRecord = mode == temEdit ? sourceRecord : 0;
  st.RememberedIssueDate = h.DENODESL;
  st.CurrentLine = 1;
  invoices::SelectZeroVatTexts();
  ui::TEntryScreen* s = st.Screen.get();
  bool saved = false, done = false;
  int start = StartField();
  if (mode == temNew && BankAccountUnknown(moduleCode) && st.Map.Field[tvUcetDoda] != kNotOnScreen)
    start = st.Map.Field[tvUcetDoda];
  // While the editor runs, Ctrl shows its own keys.
  const auto keptHints = shell::ScreenCtrlHintsHook.Get();
  // The hints are worked out at each call, so they follow the document currently being edited; the
  // previous ones are put back after the loop.
  shell::ScreenCtrlHintsHook.Set([] { return TradeEditorCtrlHints(CurrentDocumentKind(), H().SKLADOVAFA != 0); });
  while (!done && s != nullptr) {
    // Repeated before each entry because the last command may have changed the header, the lines
    // or the whole document.
    RecomputeDocumentDisplay(*s);
    uint8_t cmd = ui::EditEntryScreen(*s, start, false);
    if (s->current != nullptr) start = s->current->number;
    if (cmd == kCmdSave || cmd == kCmdSaveStock || cmd == kCmdSaveAndPrint) {
      // saved is never reset: after storing one new document, leaving the next one with Esc still
      // returns true.
      if (SaveFromEditorCommand(*s, cmd, moduleCode, mode, file, start, done)) saved = true;
    } else if (OtherEditorCommand(*s, cmd, moduleCode, file)) {
      done = true;
    }
    GreetOnCustomerDisplay();
  }
  shell::ScreenCtrlHintsHook.Set(keptHints);
  FreeTradeDocumentScreen();
  files.Close();
  return leave(saved);
}

// False when the record is in use elsewhere or nothing was saved. The file has to be the header
// file of CurrentTradeFiles, because the editor reads the document from there at its
// CurrentRecord.
bool EditSelectedDocument(recfile::TRecordFile* file, int32_t record, uint8_t moduleCode) {
  if (file == nullptr) return false;
  file->CurrentRecord = record;
  if (recfile::CheckRecordInUseHook(file)) return false;
  ui::MarkRecordInUseHook(file);
  // The mark is released on every way out of the editor.
  struct TRelease {
    recfile::TRecordFile* f;
    ~TRelease() { ui::ReleaseRecordInUseHook(f); }
  } release{file};
  return TradeDocumentEditor(moduleCode, temEdit);
}

}  // namespace orb::trade
