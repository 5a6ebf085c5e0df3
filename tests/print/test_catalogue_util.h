// A small column catalogue over a record file of groups and amounts, for the
// report-generator tests and the end-to-end check: column 1 "Group" (text,
// sort key, running sum), column 2 "Amount" (numeric), column 3 "Name"
// (text condition through TextInRange).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/real48.h"
#include "print/core/report_gen.h"
#include "recfile/record_file.h"

namespace orb::print::testing {

inline constexpr uint8_t kTestSourceCode = 5;

#pragma pack(push, 1)
struct TTestRecord {
  uint8_t Link[4];
  char Group[3];  // 4: blank-padded
  int32_t Cents;  // 7
  char Name[10];  // 11: blank-padded
};
#pragma pack(pop)
static_assert(sizeof(TTestRecord) == 21);

struct TTestData {
  std::string group, name;
  int32_t cents = 0;
};

// The catalogue's state: its file, its record buffer and its condition
// values.
struct TTestCatalogue {
  recfile::PRecordFile file = nullptr;
  TTestRecord record{};
  std::string nameFrom, nameTo;
  TReal48 amountFrom, amountTo;
};
TTestCatalogue& TestCatalogue();

// Creates the record file (folder + "DATA") with the records, opens it.
bool CreateTestData(const std::string& folder, const std::vector<TTestData>& rows);
void CloseTestData();
// Registers the columns in slots 1..3 and fills the job (after
// ResetReportGenerator).
void RegisterTestColumns();
void FillTestJob(const std::string& outputFile);
// A definition over the catalogue: contents 1, 2; sort key 1; running sum 1;
// conditions as given.
TReportDefinition TestDefinition(std::vector<uint8_t> conditions = {});
std::string ui_trim(std::string s);

}  // namespace orb::print::testing
