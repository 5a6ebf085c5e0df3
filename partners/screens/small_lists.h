// Three small code lists of the partners: the workers (PRAC: number and
// name), the postal codes (PSC: code and town) and the plants (ZAVODY: the
// first level of the analytic dimensions, number and name). Each has its
// record and two keys, a list with a card and a print, the dBASE exchange
// (PRACOVNI.DBF, PSC.DBF, ZAVOD.DBF) and a lookup; the workers and the
// postal codes also an entry-field check other modules take by address.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "records/partners/list_state.h"
#include "recfile/record_file.h"
#include "records/partners/small_lists.h"
#include "ui/entry/entry_screen.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::partners {

TListState<TWorkerRecord>& WorkerList();
TListState<TPostalCodeRecord>& PostalCodeList();
TListState<TPlantRecord>& PlantList();

void NormalizeWorkerRecord(TWorkerRecord& r);
void NormalizePostalCodeRecord(TPostalCodeRecord& r);
void NormalizePlantRecord(TPlantRecord& r);

void BuildWorkerKey(std::string& result, const uint8_t* record, int keyNumber);
void BuildPostalCodeKey(std::string& result, const uint8_t* record, int keyNumber);
void BuildPlantKey(std::string& result, const uint8_t* record, int keyNumber);
void DescribeWorkerKeys(recfile::TKeyDescriptors& keys);
void DescribePostalCodeKeys(recfile::TKeyDescriptors& keys);
void DescribePlantKeys(recfile::TKeyDescriptors& keys);

bool ConvertWorkerRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
// Also drops a record whose postal code is not five characters long.
bool ConvertPostalCodeRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);
bool ConvertPlantRecord(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length);

void SetupWorkerFile(recfile::PRecordFile& file);
void SetupPostalCodeFile(recfile::PRecordFile& file);
void SetupPlantFile(recfile::PRecordFile& file);

// A failed open ends the program with 501. The plants of a yearly unit
// offer the previous year's records when the year's file is empty.
void OpenWorkerFile();
void OpenPostalCodeFile();
void OpenPlantFile();
void CloseWorkerFile();
void ClosePostalCodeFile();
void ClosePlantFile();
bool IsWorkerFileOpen();
bool IsPostalCodeFileOpen();
bool IsPlantFileOpen();

// New records: all zero, the number "0", the update mode off (postal codes
// normalised: "00000"). A new plant while the list is closed: 502.
void NewWorkerRecord();
void NewPostalCodeRecord();
void NewPlantRecord();

std::string GetWorkerName(std::string_view number);  // 20
std::string GetPlantName(std::string_view number);   // 30

// Rows and headings of the lists by order (1 or 2).
std::string WorkerListRow(const TWorkerRecord& r, int order);
std::string PostalCodeListRow(const TPostalCodeRecord& r, int order);
std::string PlantListRow(const TPlantRecord& r, int order);
std::string WorkerListHeader(int order);
std::string PostalCodeListHeader(int order);
std::string PlantListHeader(int order);
// "123 45": the code with a blank after its third digit.
std::string SpacedPostalCode(std::string_view code);

void PrintWorkerHeader();
bool PrintWorkerLine(recfile::TRecordFile* file, const uint8_t* record);
void PrintPostalCodeHeader();
bool PrintPostalCodeLine(recfile::TRecordFile* file, const uint8_t* record);
void PrintPlantHeader();
bool PrintPlantLine(recfile::TRecordFile* file, const uint8_t* record);

// The dBASE exchange: both fields written as text, both read back.
void ExportWorkerDbf(recfile::TRecordFile* file);
void ImportWorkerDbf(recfile::TRecordFile* file);
void ExportPostalCodeDbf(recfile::TRecordFile* file);
void ImportPostalCodeDbf(recfile::TRecordFile* file);
void ExportPlantDbf(recfile::TRecordFile* file);
void ImportPlantDbf(recfile::TRecordFile* file);

// The lists and cards on screen.
bool BrowseWorkers(recfile::TRecordFile* file, bool selectMode);
bool BrowsePostalCodes(recfile::TRecordFile* file, bool selectMode);
bool BrowsePlants(recfile::TRecordFile* file, bool selectMode);
uint8_t EditWorkerRecord(recfile::TRecordFile* file, bool separateWindow, bool existing);
uint8_t EditPostalCodeRecord(recfile::TRecordFile* file, bool separateWindow, bool existing);

// Entry-field checks: a worker number by key 1 (the list opened and closed
// when it is not open); a postal code by key 1 when the installation's
// PovinyPSC is on (any value passes when it is off), after which the
// postal-code buffer holds the found record.
bool PickWorker(ui::TEntryField& field, uint8_t& code, std::string& message);
bool PickPostalCode(ui::TEntryField& field, uint8_t& code, std::string& message);

}  // namespace orb::partners
