// The machines list (dimension level 6), the first member of the code-list
// family: a record file STROJE (STROJE + the year's two digits while yearly
// company code lists apply) with the number as its first index and the
// name's collation key as its second, browsed, edited, printed and
// exchanged as STROJ.DBF through the shared services, and the validation
// routine that entry screens of every module attach to a machine field.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "base/pstring.h"
#include "recfile/record_file.h"
#include "records/codelists/machines.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::codelists {

struct TMachineListState {
  recfile::PRecordFile File = nullptr;
  TMachineRecord Record{};  // the browse's and the form's record; the lookups' target
  TMachineRecord Saved{};   // the image before editing; the second search record
  int32_t MarkCount = 0;
};
TMachineListState& MachineList();

void SetupMachineFile(recfile::PRecordFile& file);

// Opens the list (run-time error 501 when it cannot); a yearly list offers
// the previous year's records when its file is empty.
void OpenMachineList();
void CloseMachineList();
bool IsMachineListOpen();
// The name (20 characters; blanks when missing or the list is closed). The
// lookup leaves the found record, or the cleared one, in the list's buffer.
std::string GetMachineName(std::string_view number);

void ClearMachineRecord();
void SetMachineLookupKey(std::string_view value, uint8_t* record);
std::string MachineLookupKeyText(const uint8_t* record);

std::string FormatMachineListLine(const TMachineRecord& r, int order);
std::string MachineListHeaderText(int order);
void ToggleMachineOrder(recfile::TRecordFile* file);

// A dimension caption framed as " caption " and centred between asterisks
// in width (cut when longer).
std::string StarCaption(int level, size_t width);
// The print header the dimension lists share: the page header with the
// title, then the captions of the list's level, the cost centre and the
// performance; and the cost-centre and performance columns of a line (each
// code with its name, while that dimension is switched on and the code
// exists).
void PrintDimensionListHeader(std::string_view title, int level);
std::string LinkedNamesColumns(std::string_view centre, std::string_view performance);

// The list print's header and line (the record in the list's buffer).
void PrintMachineListHeader();
bool PrintMachineListLine(recfile::TRecordFile* file, const uint8_t* record);

// STROJ.DBF: CISSTROJ N4, NAZSTROJ C20, CISSTRED N5, CISVYKON N4.
std::string MachineDbfFieldName(int n);
void DefineMachineDbfFields(exchange::TDbfFile& dbf);
void ReadMachineFromDbf(exchange::TDbfFile& dbf, uint8_t* record);
void WriteMachineToDbf(exchange::TDbfFile& dbf, const uint8_t* record);
void ImportMachineDbf(recfile::TRecordFile* file);
void ExportMachineDbf(recfile::TRecordFile* file);

}  // namespace orb::codelists
