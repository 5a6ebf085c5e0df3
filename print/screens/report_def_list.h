// The list of report definitions and their dialogs: the definitions of one
// source are chosen, created, copied, deleted and printed there; the export
// and import lists (codes 100 and 101) move marked definitions between the
// program folder's GENER_S and a folder's GENER_SX.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "print/core/report_def.h"

namespace orb::print {

// A column catalogue that the export and import lists can add definitions
// for (the modules register theirs; a test build registers a test one):
// its code, name and the registration of its columns into slots 1..N.
struct TReportCatalogue {
  uint8_t code = 0;
  std::string name;
  std::function<void()> registerColumns;
};
void RegisterReportCatalogue(TReportCatalogue catalogue);
const std::vector<TReportCatalogue>& ReportCatalogues();
void ClearReportCatalogues();

// The list: true when the user chose a definition to print (normal mode);
// it is then CurrentDefinition.
bool ReportDefinitionList(std::string_view title, uint8_t code, std::string_view exchangeFolder);
// The definition dialog: a new definition (isNew) or the stored one d;
// true when it was stored.
bool EditReportDefinition(recfile::TRecordFile* file, TReportDefinition& d, bool isNew);
// One column list of d edited in the two pick windows; true when stored.
bool SelectReportColumns(TReportDefinition& d, TReportList list);
void EditReportOptions(TReportDefinition& d);
// The lines of the "Vzor" panel drawn with the definition's characters.
std::vector<std::string> OptionsSampleLines(const TReportDefinition& d);

// Settings commands 691 and 692: the exchange folder is asked for, then the
// export or import list opens.
void ExportReportDefinitions(std::string& exchangeFolder);
void ImportReportDefinitions(std::string& exchangeFolder);
// The transfer behind F6 of the two lists: from GENER_S to folder's
// GENER_SX (export, the exchange file made anew) or back (import). Answers
// the number moved; -1 after a failure.
int ExchangeReportDefinitions(std::string_view programFolder, std::string_view exchangeFolder, bool exporting);

}  // namespace orb::print
