#include "trade/screens/document_editor.h"

#include <cmath>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/movement_kinds.h"
#include "codelists/core/units.h"
#include "codelists/core/warehouses.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/period_checks.h"
#include "common/periods.h"
#include "common/record_access.h"
#include "invoices/core/document_currency.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices/core/vat_settings.h"
#include "invoices/core/zero_vat.h"
#include "partners/core/customers.h"
#include "partners/core/price_list.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "shell/main/command_files.h"
#include "shell/users/station_file.h"
#include "trade/core/order_filling.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/editor_hooks.h"
#include "trade/core/header_rules.h"
#include "trade/core/line_rules.h"
#include "trade/core/record_helpers.h"
#include "trade/core/revenue_posting_checks.h"
#include "trade/core/stock_services.h"
#include "trade/screens/document_entry_screen.h"
#include "trade/screens/document_print_settings.h"
#include "trade/screens/document_setup.h"
#include "trade/screens/price_screen.h"
#include "ui/entry/entry_loop.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/record_form.h"
#include "ui/lists/table_passes.h"

namespace orb::trade {

namespace {

using invoices::TDocumentLine;

enum : uint8_t {
  kCmdSave = 38, kCmdText = 40, kCmdF6 = 42, kCmdSaveAndPrint = 45, kCmdSaveStock = 48, kCmdSort = 49,
  kCmdF11 = 52, kCmdCtrlF6 = 53, kCmdEsc = 64, kCmdMouseLeave = 66,
};

TTradeDocumentHeader& H() { return TradeStoreImages().Current; }
TDocumentLine* Lines() { return TradeDocumentLineBuffer().Lines.get(); }

// The document with its lines as the invoice arithmetic takes it.
invoices::TOpenTradeDocument OpenDocument(uint8_t moduleCode) {
  invoices::TOpenTradeDocument doc;
  std::memcpy(doc.Header.data(), HeaderBytes(H()), sizeof(TTradeDocumentHeader));
  if (Lines() != nullptr) std::copy(Lines(), Lines() + invoices::kMaxDocumentLines, doc.Lines.begin());
  doc.ModuleCode = moduleCode;
  return doc;
}
void TakeBack(const invoices::TOpenTradeDocument& doc) {
  std::memcpy(HeaderBytes(H()), doc.Header.data(), sizeof(TTradeDocumentHeader));
  if (Lines() != nullptr) std::copy(doc.Lines.begin(), doc.Lines.end(), Lines());
}


// The definition's start field is not kept by its reader: the entry
// starts on the first field.
int StartField() { return 0; }

// A new document of the kind: the base defaults, the series, the lines.
void PrepareNewDocument(recfile::TRecordFile* file, uint8_t moduleCode) {
  invoices::TOpenTradeDocument doc;
  invoices::InitNewDocumentHeader(doc, int(CurrentDocumentKind()));
  TakeBack(doc);
  TTradeDocumentHeader& h = H();
  InitTradeDocumentHeader(file, uint8_t(CurrentDocumentKind()), h);
  NormalizeTradeDocumentHeader(h);
  invoices::SelectVatRatesForDocument(h.DENPOVIN, h.DENODESL);
  ResetTradeDocumentLines(h);
  (void)moduleCode;
}

}  // namespace

void TEditorFiles::Open() {
  if ((Warehouses = !codelists::IsWarehouseListOpen())) codelists::OpenWarehouses();
  if ((MovementKinds = !codelists::IsMovementKindListOpen())) codelists::OpenMovementKinds();
  if ((Units = !codelists::IsUnitListOpen())) codelists::OpenUnitList();
  if ((Customers = !partners::IsCustomerFileOpen())) partners::OpenCustomerFile();
  if (StockItemNumberSettings().StockKept && !StockServices().FilesOpen()) {
    StockSets = shell::ParseFileSets("ST,MH,ML,SR,SG");
    shell::DropUnregisteredFileSets(StockSets, {"ST", "MH", "ML", "SR", "SG"});
    if (!shell::OpenFileSets(StockSets)) StockSets.sets.clear();
  }
}
void TEditorFiles::Close() {
  if (!StockSets.sets.empty()) shell::CloseFileSets(StockSets);
  StockSets.sets.clear();
  if (Customers) partners::CloseCustomerFile();
  if (Units) codelists::CloseUnitList();
  if (MovementKinds) codelists::CloseMovementKinds();
  if (Warehouses) codelists::CloseWarehouses();
  Warehouses = MovementKinds = Units = Customers = false;
}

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
  if (field >= 0 && field < s.fieldCount) s.current = ui::FieldByNumber(s, field);
}

bool SaveDocumentFromEditor(ui::TEntryScreen& s, uint8_t& exit, bool newDocument) {
  TTradeStoreImages& images = TradeStoreImages();
  TTradeDocumentHeader& h = images.Current;
  recfile::TRecordFile* file = CurrentTradeFiles().Header;
  const uint8_t moduleCode = TradeEntryState().ModuleCode;
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  NormalizeTradeDocumentHeader(h);
  // The number: filled and free (the old copy's own number stays free).
  std::string number = h.CISLOFA.str();
  ui::LastEntryCommand() = exit;
  ui::CheckNumberNotEmpty(number);
  if (ui::LastEntryCommand() == 0) return false;
  if (file != nullptr && !ui::CheckNewRecordNumber(file, HeaderBytes(h), HeaderBytes(images.Old), 1, number))
    return false;
  if (!number.empty()) h.CISLOFA = number;
  int line = 0, status = 0;
  if (!FindIncompleteLine(line, status)) {
    const std::string n = std::to_string(line);
    WarningHook(BoxedLineHook(std::string("Chyba na řádku číslo : ["_kam) + n + "]") +
                LineMissingText(Lines()[line - 1]) + "~~\x01" + std::string("Jestliže chcete ["_kam) + "\x02" + n +
                "\x02" + std::string("]. řádek zrušit, "_kam) +
                std::string("musíte vymazat text řádku, množství I cenu.~~"_kam) + "\x02" +
                std::string("Zrušení řádku je možné pomocí klávesy"_kam) + "\x01 \x02[\x03" "F8\x03]");
    MoveCursorToLineError(s, line, status);
    return false;
  }
  if (LastCompleteLine() == 0) {
    WarningHook(BoxedLineHook(DocumentKindTitle()) + std::string("Záznam nelze uložit. ~"_kam) + "\x01" +
                std::string("Doklad nemá vyplněn žádný řádek."_kam));
    return false;
  }
  uint8_t result = 0, failing = 0;
  if (!TestTradeDocumentStore(exit == kCmdSaveStock, result, failing, true)) {
    MoveCursorToLineError(s, failing, result);
    return false;
  }
  invoices::TOpenTradeDocument doc = OpenDocument(moduleCode);
  if (ins.AutUctovatVystFakt != 0 || h.LIKVI143 != 0) {
    int field = 0, badLine = 0;
    if (!CheckIssuedInvoiceBeforePosting(doc, field, false, badLine, !newDocument)) {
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
  if (common::TrimText(h.TEXTFAKT.view()).empty() && Lines() != nullptr)
    h.TEXTFAKT = Lines()[0].TEXRADKU.view().substr(0, 20);
  StatusLineHook(std::string(exit == kCmdSaveStock ? "Uložení dokladu, automatický odpis položky ze stavu zásob ..."_kam
                                                   : "Ukládám doklad na disk ..."_kam));
  doc = OpenDocument(moduleCode);
  if (h.VYPOCET_CM == 0) invoices::RecalculateDocumentVat(doc);
  TakeBack(doc);
  if (file != nullptr) file->UpdateMode = newDocument ? 0 : 1;
  const bool stored = SaveTradeDocument(newDocument ? 1 : 2, exit == kCmdSaveStock);
  StatusLineHook("");
  if (!stored) return false;
  if (file != nullptr) recfile::FlushRecordFile(file);
  if (CurrentTradeFiles().Lines != nullptr) recfile::FlushRecordFile(CurrentTradeFiles().Lines);
  RememberDocumentDefaults(file, uint8_t(CurrentDocumentKind()), h, newDocument);
  return true;
}

bool TradeDocumentEditor(uint8_t moduleCode, uint8_t mode) {
  TTradeEntryState& st = TradeEntryState();
  recfile::TRecordFile* file = CurrentTradeFiles().Header;
  TTradeStoreImages& images = TradeStoreImages();
  const uint8_t savedModule = CurrentTradeModuleCode();
  CurrentTradeModuleCode() = moduleCode;
  const auto leave = [&](bool result) {
    CurrentTradeModuleCode() = savedModule;
    return result;
  };
  if (mode != temNew) {
    if (file == nullptr || file->CurrentRecord <= 0 ||
        !recfile::ReadRecordAt(file, HeaderBytes(images.Current), file->CurrentRecord)) {
      recfile::ResetEngineStatus();
      return leave(false);
    }
    if (mode == temEdit && images.Current.TYPFAKT == 2) {
      WarningHook(std::string("Tento doklad není vystavená faktura!"_kam));
      return leave(false);
    }
    if (mode == temEdit && images.Current.ROK < 1993) {
      WarningHook(std::string("Faktura obsahuje staré DPH, rok 1992!"_kam));
      return leave(false);
    }
  }
  const int32_t sourceRecord = file != nullptr ? file->CurrentRecord : 0;
  st.ModuleCode = moduleCode;
  st.NewDocument = mode != temEdit;
  st.Customer = {};
  TEditorFiles files;
  files.Open();
  if (!PrepareTradeDocumentScreen(TradeScreenDefinitionPath(moduleCode))) {
    files.Close();
    return leave(false);
  }
  TTradeDocumentHeader& h = images.Current;
  if (mode == temNew) {
    if (file != nullptr) file->UpdateMode = 0;
    PrepareNewDocument(file, moduleCode);
  } else {
    if (!LoadTradeDocumentLines(CurrentTradeFiles().Lines, h)) {
      FreeTradeDocumentScreen();
      files.Close();
      return leave(false);
    }
    invoices::SelectVatRatesForDocument(h.DENPOVIN, h.DENODESL);
    if (mode == temEdit) {
      if (file != nullptr) file->UpdateMode = 1;
      h.DENTISKU = 0;
      const double before = h.FAKTUKCS;
      invoices::TOpenTradeDocument doc = OpenDocument(moduleCode);
      invoices::RecalculateDocumentVat(doc);
      TakeBack(doc);
      if (std::fabs(double(h.KURZ)) < 0.00001 && std::fabs(before - double(h.FAKTUKCS)) >= 0.005) {
        const auto amount = [](double v) {
          return common::TrimText(common::FormatRealByPicture("##,###,###.##", "##,###,###.##", v));
        };
        WarningHook(BoxedLineHook("Změna hodnoty dokladu"_kam) + std::string("Původní hodnota : ["_kam) +
                    amount(before) + "]~" + std::string("Nová hodnota    : ["_kam) + amount(h.FAKTUKCS) + "]~" +
                    std::string("Rozdíl          : ["_kam) + amount(before - double(h.FAKTUKCS)) + "]~" +
                    std::string("~Doklad má v době opravy jiné nastavení pro výpočet ceny než v době pořízení."_kam));
      }
    } else {
      if (file != nullptr) file->UpdateMode = 0;
      for (int i = 0; i < invoices::kMaxDocumentLines; ++i) {
        Lines()[i].POZADMNO = 0.0;
        Lines()[i].STORNO_MNO = 0.0;
      }
      h.DATUSKUT2 = 0;
      h.AKTZALOHA = 0;
      const std::string source = h.OBDOBI.view().substr(0, 2) == "00" ? h.CISLOFA.str() : std::string();
      const int32_t today = common::WorkingDate();
      const int16_t days = partners::GetCustomerDueDays(h.CISLODBE.view());
      NewTradeDocumentFromSource(h, h.CISLOFA.view(), today, common::IncDate(today, days, 0, 0));
      InitTradeDocumentHeader(file, uint8_t(CurrentDocumentKind()), h);
      if (!source.empty()) h.ODKAZFA = source;
      h.VYPOCET_CM = shell::GlobalSwitch("VystaveneFaktury", "MetodaVypoctuFaktury_CM") ? 1 : 0;
      invoices::SelectVatRatesForDocument(h.DENPOVIN, h.DENODESL);
      invoices::TOpenTradeDocument doc = OpenDocument(moduleCode);
      invoices::RecalculateDocumentVat(doc);
      TakeBack(doc);
    }
  }
  images.Old = h;
  images.OldHeaderRecord = mode == temEdit ? sourceRecord : 0;
  st.RememberedIssueDate = h.DENODESL;
  st.CurrentLine = 1;
  invoices::SelectZeroVatTexts();
  ui::TEntryScreen* s = st.Screen.get();
  bool saved = false, done = false;
  int start = StartField();
  while (!done && s != nullptr) {
    RecomputeDocumentDisplay(*s);
    uint8_t cmd = ui::EditEntryScreen(*s, start, false);
    if (s->current != nullptr) start = s->current->number;
    switch (cmd) {
      case kCmdSave:
      case kCmdSaveStock:
      case kCmdSaveAndPrint: {
        const bool isNew = mode != temEdit;
        uint8_t exit = cmd == kCmdSaveAndPrint ? uint8_t(kCmdSave) : cmd;
        if (!common::SaveRecordAllowed(file) || !AllLineVatRatesAllowed() ||
            !CheckDocumentPeriod(moduleCode, h.OBDOBI.view()) || !SaveDocumentFromEditor(*s, exit, isNew)) {
          if (s->current != nullptr) start = s->current->number;
          break;
        }
        saved = true;
        if (cmd == kCmdSaveAndPrint) {
          images.Old = h;
          double received = h.PLACENO;
          const bool cashSale = CurrentDocumentKind() == 4;
          if (SaveAndPrintDialog(cashSale, DocumentPrintFormName(moduleCode), h.FAKTUKCS, received)) {
            const TDocumentPrintSettings& p = DocumentPrintSettings();
            PrintTradeDocumentByFormNameHook(p.FormFile, p.Preview);
            if (cashSale && p.ShowChangeAgain) CashChangeDisplay(h.CISLOFA.view(), h.FAKTUKCS, received);
          }
        }
        recfile::MarkInUseTableChangedHook(file);
        st.CurrentLine = 1;
        if (mode == temNew) {
          PrepareNewDocument(file, moduleCode);
          images.Old = h;
          images.OldHeaderRecord = 0;
          start = StartField();
        } else {
          done = true;
        }
        break;
      }
      case kCmdF6:
        if (s->current != nullptr && s->current->number <= st.LastHeaderField) IntrastatDocumentHook(h);
        break;
      case kCmdSort:
        SortTradeDocumentLines(Lines());
        break;
      case kCmdCtrlF6:
        // An issued order takes the items its supplier's cards propose.
        if (moduleCode == 19 && Lines() != nullptr && FillOrderFromStock(h.ICOODBER.view(), h, Lines())) {
          invoices::SelectVatRatesForDocument(h.DENPOVIN, h.DENODESL);
          invoices::TOpenTradeDocument doc = OpenDocument(moduleCode);
          invoices::RecalculateDocumentVat(doc);
          TakeBack(doc);
        }
        break;
      case kCmdF11:
        if (s->current != nullptr && s->current->number > st.LastHeaderField) {
          invoices::TOpenTradeDocument doc = OpenDocument(moduleCode);
          int line = st.CurrentLine;
          AskInvoiceLineNumber(doc, line);
          TakeBack(doc);
        }
        break;
      case kCmdEsc:
        if (file == nullptr || std::memcmp(HeaderBytes(h), HeaderBytes(images.Old), sizeof h) == 0 ||
            ui::ConfirmDiscardRecordEdit(file))
          done = true;
        break;
      case kCmdMouseLeave: done = true; break;
      default:
        if (cmd == 0 && s->current == nullptr) done = true;
        break;
    }
  }
  FreeTradeDocumentScreen();
  files.Close();
  return leave(saved);
}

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
