// The screens of the cost centres: the browse, the entry form, the check of
// a cost-centre field, the limit of the performance browse to a centre and
// the linked cost-centre and performance fields the OJ2 and orders forms
// share.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "codelists/core/cost_centres.h"
#include "recfile/record_file.h"
#include "ui/entry/entry_screen.h"

namespace orb::codelists {

// The cost-centre and performance fields with their names (rows 2 and 3,
// the codes at column 15, the names at column 23) that the OJ2 and orders
// forms share; the hint of fields 2 .. 5 (the performance field limits its
// pick list to the centre typed); after the performance field the limit is
// removed again.
struct TLinkedDimensionFields {
  std::string centre, centreName, performance, performanceName;
};
void AddLinkedDimensionFields(ui::TEntryScreen& s, TLinkedDimensionFields& f, int centreNameWidth);
std::string LinkedDimensionFieldHint(int field, std::string_view centre);
void LeaveLinkedDimensionField(int field);
void SetCostCentreBrowseFilter(std::string_view code);
void ClearCostCentreBrowseFilter();
bool BrowseCostCentres(recfile::TRecordFile* file, bool selectMode);
uint8_t EditCostCentreRecord(recfile::TRecordFile* file, bool separateWindow, bool existing);
bool ValidateCostCentreCode(ui::TEntryField& field, uint8_t& code, std::string& message);
// Menu command 433 (the shared code lists are open around it).
void RunCostCentreListCommand();

}  // namespace orb::codelists
