#include "stock/screens/stock_print.h"

#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "print/core/form_interp.h"
#include "print/core/print_choice.h"
#include "print/screens/print_choice_screen.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "records/shell/folders.h"
#include "records/stock/movement_records.h"
#include "partners/core/customers.h"
#include "stock/core/movement_dbf.h"
#include "stock/reports/print_variables.h"
#include "stock/reports/sales_report.h"
#include "common/period_checks.h"
#include "ui/entry/period_checks.h"

namespace orb::stock {

namespace {

// The form interpreter's requests in the callbacks' terms: "NULUJ" before
// each copy of a document starts the running sums again.
class TStockDocumentPrint : public print::IPrintModule {
 public:
  explicit TStockDocumentPrint(recfile::TRecordFile* headers) : headers_(headers) {}
  bool Field(std::string_view name, int32_t item, std::string_view picture, std::string& value) override {
    if (name == "NULUJ") {
      ResolveStockDocumentVariable(name, -2, picture, value);
      return true;
    }
    if (name.empty() || name[0] != '@') {
      value.clear();
      return false;
    }
    return ResolveStockDocumentVariable(name, item, picture, value);
  }
  bool Document(int32_t record, std::string&, int32_t& items) override {
    return ReadStockDocumentForPrint(record, items);
  }
  std::vector<print::TMarkedRecord> MarkedRecords() override {
    TStockMovementHeader buffer{};
    return print::SelectedRecordsOf(headers_, reinterpret_cast<uint8_t*>(&buffer));
  }

 private:
  recfile::TRecordFile* headers_;
};

class TStockCardPrint : public print::IPrintModule {
 public:
  explicit TStockCardPrint(recfile::TRecordFile* items) : items_(items) {}
  bool Field(std::string_view name, int32_t item, std::string_view picture, std::string& value) override {
    if (!name.empty() && (name[0] == '\x01' || name == "NULUJ"))
      return ResolveStockCardVariable(name, -1, picture, value);
    if (!name.empty() && name[0] == '\x02') {
      // Before each card line: the movement-kind filter may leave it out.
      ResolveStockCardVariable("@FDP", item, picture, value);
      if (value != "\x03") value.clear();
      return true;
    }
    if (name.empty() || name[0] != '@') {
      value.clear();
      return false;
    }
    return ResolveStockCardVariable(name, item, picture, value);
  }
  bool Document(int32_t record, std::string&, int32_t& lines) override { return ReadStockCardForPrint(record, lines); }
  std::vector<print::TMarkedRecord> MarkedRecords() override {
    TStockItem buffer{};
    return print::SelectedRecordsOf(items_, reinterpret_cast<uint8_t*>(&buffer));
  }

 private:
  recfile::TRecordFile* items_;
};

// The form's print type: the DBF export of the documents with the items and
// partners they name for outside statistics (7), the report
// generator over the movements (4, 5; the generator's catalogues run it by
// the form's name) and the program's sales report by the identifier (6).
class TStockDocumentRoutes : public print::IPrintRoutes {
 public:
  bool DbfExport(bool forReportGenerator) override {
    if (!forReportGenerator) return false;
    ExportStockStatisticsDbf();
    return true;
  }
  bool ServesReportGenerator(print::TOutputKind kind) override {
    return kind == print::okGenHeaders || kind == print::okGenLines;
  }
  bool ProgramReport(std::string_view name) override {
    const int variant = StockSalesReportVariant(name);
    if (variant < 0) {
      WarningHook(BoxedLineHook(name) + std::string("Neznámý identifikátor."_kam));
      return true;
    }
    if (!ui::AskMonthRange("Prodej zásob"_kam)) return true;
    const common::TPeriodCheckState& st = common::PeriodCheckState();
    WriteStockSalesReport(uint8_t(variant), st.Mesic_Od, st.Mesic_Do);
    return true;
  }
};

// A card form of another print type: the report generator (4, 5; the
// catalogues run it by the form's name); any other the chooser's warning.
class TStockCardRoutes : public print::IPrintRoutes {
 public:
  bool ServesReportGenerator(print::TOutputKind kind) override {
    return kind == print::okGenHeaders || kind == print::okGenLines;
  }
};

// Marks the current record when none is marked; true when it did.
bool MarkCurrent(recfile::TRecordFile* file) {
  if (recfile::SelectedRecordCount(recfile::SelectionState.Selection) != 0 || file->CurrentRecord <= 0) return false;
  recfile::ToggleRecordMark(file, file->CurrentRecord, recfile::SelectionState.Selection);
  return true;
}
void UnmarkCurrent(recfile::TRecordFile* file, int32_t current, bool marked) {
  if (marked && recfile::IsRecordMarked(recfile::SelectionState.Selection, current))
    recfile::ToggleRecordMark(file, current, recfile::SelectionState.Selection);
  file->CurrentRecord = current;
}

}  // namespace

void PrintStockDocuments(recfile::TRecordFile* headers) {
  if (headers == nullptr) return;
  const int32_t current = headers->CurrentRecord;
  const bool marked = MarkCurrent(headers);
  ResetStockPrintState();
  TStockDocumentPrint module(headers);
  const print::TRightsCommandScope rights(kMovementDocumentsCommand);
  print::MarkAndPrintRecords(true, shell::GetFormsFolder() + "SK_POHYB",
                             shell::GetListFolder() + "SK_POHYB" + shell::GetPeriodListExt(), module, true);
  UnmarkCurrent(headers, current, marked);
  if (!print::PrintChoice().ChosenFormName.empty()) {
    TStockDocumentRoutes routes;
    print::RouteChosenOutput(routes);
  }
}

std::unique_ptr<print::IPrintModule> MakeStockCardPrint(recfile::TRecordFile* items) {
  return std::make_unique<TStockCardPrint>(items);
}

void PrintStockCards(recfile::TRecordFile* items) {
  if (items == nullptr) return;
  // The partner texts of the card lines read the customers.
  const bool customers = !partners::IsCustomerFileOpen() && partners::OpenCustomerFile();
  const int32_t current = items->CurrentRecord;
  const bool marked = MarkCurrent(items);
  ResetStockPrintState();
  TStockCardPrint module(items);
  print::MarkAndPrintRecords(true, shell::GetFormsFolder() + "SK_KARTY",
                             shell::GetListFolder() + "SK_KARTY" + shell::GetPeriodListExt(), module, true);
  UnmarkCurrent(items, current, marked);
  StockPrintState().KindFilter.clear();
  if (!print::PrintChoice().ChosenFormName.empty()) {
    TStockCardRoutes routes;
    print::RouteChosenOutput(routes);
  }
  if (customers) partners::CloseCustomerFile();
}

}  // namespace orb::stock
