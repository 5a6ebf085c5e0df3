/*
 * Prints the marked bank statements by connecting the bank's data to the general form printing.
 * The print module supplies the records and the values of the form's variables; once a form has
 * been chosen, the routes supply the posting protocol or the DBF export. The command prepares the
 * selection, the rights and the section hook, prints, routes the output and finally removes a mark
 * it made itself.
 */
#include "bank/screens/posting_protocol_screen.h"

#include "bank/screens/bank_module.h"

#include <string>
#include <vector>

#include "bank/core/bank_documents.h"
#include "bank/core/bank_exchange.h"
#include "bank/core/posting_protocol.h"
#include "print/core/form_interp.h"
#include "print/core/print_choice.h"
#include "print/screens/print_choice_screen.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "common/document_services.h"

namespace orb::bank {

namespace {

class TBankPrintModule : public print::IPrintModule {
 public:
  bool Field(std::string_view name, int32_t item, std::string_view picture, std::string& value) override {
    // Only names beginning with '@' are bank variables; for others false says that no value was
    // supplied. The item goes on as the line number, where 0 and -1 mean the header.
    if (name.empty() || name[0] != '@') return false;
    value = BankPrintVariable(name, picture, item);
    return true;
  }
  bool Document(int32_t record, std::string&, int32_t& items) override { return StartBankPrintDocument(record, items); }
  std::vector<print::TMarkedRecord> MarkedRecords() override {
    std::vector<print::TMarkedRecord> out;
    for (int32_t n : BankStatementsToPrint()) out.push_back({n, 0});
    return out;
  }
};

class TBankPrintRoutes : public print::IPrintRoutes {
 public:
  // With an own form the protocol is left out, yet the request still counts as served.
  bool StandardPrint(bool ownForm) override {
    if (!ownForm) PrintStatementPosting();
    return true;
  }
  bool DbfExport(bool forReportGenerator) override {
    if (!forReportGenerator) return false;
    ExportBankDocumentsDbf();
    return true;
  }
  bool ServesReportGenerator(print::TOutputKind) override { return true; }
};

}  // namespace

void PrintBankDocuments() {
  TBankContext& c = GetBankContext();
  recfile::PRecordFile& selection = recfile::SelectionState.Selection;
  // With nothing marked, the current statement is marked just for this print. The flag remembers
  // that, so the reset at the end does not run over marks the user made.
  const bool markedHere =
      selection != nullptr && recfile::SelectedRecordCount(selection) == 0 && c.HeaderFile->CurrentRecord > 0;
  if (markedHere) recfile::ToggleRecordMark(c.HeaderFile, c.HeaderFile->CurrentRecord, selection);
  const std::string form = shell::GetFormsFolder() + "PRN-BANK";
  const std::string output = shell::GetListFolder() + "PRN-BANK" + shell::GetPeriodListExt();
  TBankPrintModule module;
  // The chooser guards the forms by the right to the module's own command:
  // the bank and cash documents (88), or their export mode (91).
  const print::TRightsCommandScope rights(BankModuleMode() == 2 ? 91 : 88);
  THookScope<void(uint8_t)> sections(BankPrintSectionHook, [](uint8_t kind) {
    kind == 2 ? print::ReadFirstFormSection() : print::ReadSecondFormSection();
  });
  print::MarkAndPrintRecords(true, form, output, module, true);
  // An empty name means that no form was chosen, so there is no output to route.
  if (!print::PrintChoice().ChosenFormName.empty()) {
    TBankPrintRoutes routes;
    print::RouteChosenOutput(routes);
  }
  if (markedHere) recfile::ResetSelection(selection, c.HeaderFile);
  EndBankDocumentsPrint();
}

}  // namespace orb::bank
