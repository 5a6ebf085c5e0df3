/*
 * Prints the documents of a trade list, or a single document through a named form. The list's
 * module code picks a form identifier and a kind of print, and the menu then sends the job to the
 * standard print, to a form of the form interpreter or to the DBF export. The interpreter works on
 * marks, so a lone current document is marked for the run and unmarked afterwards. When a form was
 * chosen, TTradePrintRoutes then serves the output it calls for over the same pair of files.
 */
#include "trade/screens/document_print_screen.h"

#include <string>

#include "common/number_text.h"
#include "print/core/print_choice.h"
#include "print/screens/print_choice_screen.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "trade/core/document_files.h"
#include "trade/core/document_dbf.h"
#include "trade/books/print_sections.h"
#include "trade/books/print_variables.h"
#include "trade/books/sales_document_print.h"

namespace orb::trade {

namespace {

// Answers the router for one header/line pair. Kind 3 is refused on every route, so the router
// learns from false that nothing was printed or exported.
class TTradePrintRoutes : public print::IPrintRoutes {
 public:
  TTradePrintRoutes(recfile::TRecordFile* header, recfile::TRecordFile* lines, int kind, uint8_t code)
      : header_(header), lines_(lines), kind_(kind), code_(code) {}
  bool StandardPrint(bool ownForm) override {
    if (kind_ == 3) return false;
    PrintSalesDocument(kind_, header_, lines_);
    // Set after the print: the letter is shared state, and LoadDocumentPrintSettings builds its
    // default form name from it, so 'F' leads to the extension F01.
    if (ownForm) print::PrintChoice().FormVariantLetter = 'F';
    return true;
  }
  bool DbfExport(bool forReportGenerator) override {
    if (kind_ == 3) return false;
    // This export gets only the module code, the other one the open pair and the kind.
    if (forReportGenerator) ExportDocumentsWithMasterDataDbf(code_);
    else ExportDocumentsDbf(header_, lines_, uint8_t(kind_));
    return true;
  }
  bool ServesReportGenerator(print::TOutputKind) override { return kind_ != 3; }

 private:
  recfile::TRecordFile* header_;
  recfile::TRecordFile* lines_;
  int kind_;
  uint8_t code_;
};

}  // namespace

bool TradeListPrintForm(uint8_t code, std::string_view& formId, int& kind) {
  // Ranges include both ends: code 12 lies in 11 to 14 and gives PRN-DODL with kind 5. A code in
  // no range, such as 5, answers false and leaves formId and kind as they were.
  struct {
    uint8_t from, to;
    std::string_view id;
    int kind;
  } static const kForms[] = {{0, 0, "PRN-FAKT", 0},   {3, 3, "PRN-FAKT", 0},   {7, 7, "PRN-PENA", 1},
                             {11, 14, "PRN-DODL", 5}, {15, 18, "PRN-OBJE", 6}, {19, 22, "PRN-OBJV", 7},
                             {24, 26, "PRN-PROD", 8}, {28, 28, "PRN-NBKY", 9}, {29, 29, "PRN-KALK", 10}};
  for (const auto& f : kForms)
    if (code >= f.from && code <= f.to) {
      formId = f.id;
      kind = f.kind;
      return true;
    }
  return false;
}

void PrintTradeDocumentsByForm(recfile::TRecordFile* header, recfile::TRecordFile* lines, std::string_view formId,
                               int kind, uint8_t code) {
  if (header == nullptr) return;
  FreePrintSection();
  // Taken before the temporary mark below is set, because the count would no longer tell whether
  // the user had marked anything.
  const bool noneMarked = recfile::SelectedRecordCount(recfile::SelectionState.Selection) == 0;
  const int32_t current = header->CurrentRecord;
  if (noneMarked) {
    if (current <= 0) return;
    recfile::ToggleRecordMark(header, current, recfile::SelectionState.Selection);
  }
  {
    TTradeDocumentPrint module(header, lines);
    // The invoices reach the delivery notes invoiced into them.
    recfile::PRecordFile notes = nullptr, noteLines = nullptr;
    // Code 3 shares the form of code 0 but gets no second pair.
    if (code == 0) {
      OpenTradeDocumentFiles(notes, noteLines, shell::GetFileName(kFileDodlistH), shell::GetFileName(kFileDodlistR));
      module.SetSecondPair(notes, noteLines);
    }
    print::MarkAndPrintRecords(true, shell::GetFormsFolder() + std::string(formId),
                               shell::GetListFolder() + std::string(formId) + shell::GetPeriodListExt(), module, true);
    if (notes != nullptr) CloseTradeDocumentFiles(notes, noteLines);
  }
  // The mark is a toggle: without the check, a mark already cleared during the print would be set
  // again.
  if (noneMarked && recfile::IsRecordMarked(recfile::SelectionState.Selection, current))
    recfile::ToggleRecordMark(header, current, recfile::SelectionState.Selection);
  header->CurrentRecord = current;
  recfile::ResetEngineStatus();
  if (!print::PrintChoice().ChosenFormName.empty()) {
    TTradePrintRoutes routes(header, lines, kind, code);
    print::RouteChosenOutput(routes);
  }
}

void PrintTradeDocumentsFromList(recfile::TRecordFile* header, recfile::TRecordFile* lines, uint8_t code) {
  std::string_view formId;
  int kind = 0;
  if (header == nullptr || !TradeListPrintForm(code, formId, kind)) return;
  // Lives to the end of the function and so spans the menu and the chosen output.
  const print::TRightsCommandScope rights(header->AccessArea);
  PrintModuleCode() = code;
  switch (print::PrintOutputMenu()) {
    case 0: PrintSalesDocument(kind, header, lines); break;
    case 1: PrintTradeDocumentsByForm(header, lines, formId, kind, code); break;
    case 3: ExportDocumentsWithMasterDataDbf(code); break;
    default: break;
  }
}

void PrintTradeDocumentByFormName(recfile::TRecordFile* header, recfile::TRecordFile* lines,
                                  std::string_view formName) {
  if (header == nullptr || header->CurrentRecord <= 0 || formName.empty()) return;
  FreePrintSection();
  const std::string name = common::TrimText(formName);
  // A name such as PRN-PROD.F01 gives the stem PRN-PROD; without a full stop the whole name is the
  // stem.
  const std::string stem = name.substr(0, name.find('.'));
  TTradeDocumentPrint module(header, lines);
  print::PrintDocumentsWithForm(false, shell::GetFormsFolder() + name,
                                shell::GetListFolder() + stem + shell::GetPeriodListExt(), module, true,
                                header->CurrentRecord);
}

void InstallTradeDocumentPrint() {
  SalesPrintQuestionHook.Set([] { return print::ConfirmPrintDialog(); });
}

}  // namespace orb::trade
