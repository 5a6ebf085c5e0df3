// The Intrastat code lists: the Intrastat units of measure (CIS_MERJ, a
// three-letter code and a description) and the regions (CIS_NUTS, a
// two-digit code and a name). Their content comes from the text files
// CIS_MERJ.TXT and CIS_NUTS.TXT, loaded by each list's F12 procedure or,
// unattended, by the on-line update of the code lists.
#pragma once
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "base/pstring.h"
#include "common/codepage.h"
#include "recfile/record_file.h"
#include "records/codelists/intrastat_lists.h"
#include "ui/entry/entry_screen.h"

namespace orb::codelists {

// The state of one of the two lists. The buffers are as long as the
// longer record.
struct TIntrastatListState {
  recfile::PRecordFile File = nullptr;
  uint8_t Record[kIntrastatUnitRecordLength]{};
  uint8_t Saved[kIntrastatUnitRecordLength]{};
  int32_t MarkCount = 0;
};
TIntrastatListState& IntrastatUnitList();
TIntrastatListState& RegionList();
TIntrastatUnitRecord& IntrastatUnitRecord();
TRegionRecord& RegionRecord();

void NormalizeIntrastatUnitRecord(TIntrastatUnitRecord& r);
void NormalizeRegionRecord(TRegionRecord& r);
void SetupIntrastatUnitFile(recfile::PRecordFile& file);
void SetupRegionFile(recfile::PRecordFile& file);

// Open (run-time error 501 when the file cannot be opened) and close.
void OpenIntrastatUnits();
void CloseIntrastatUnits();
bool IsIntrastatUnitListOpen();
void OpenRegionList();
void CloseRegionList();
bool IsRegionListOpen();

// The name (50 / 40 characters); "???" padded when the code is missing or
// the list is closed.
std::string GetIntrastatUnitName(std::string_view code);
std::string GetRegionName(std::string_view code);

// New records: code "ZZZ" / "00", update mode 0.
void ClearIntrastatUnitRecord();
void ClearRegionRecord();

std::string FormatIntrastatUnitRow(const TIntrastatUnitRecord& r, int order);
std::string IntrastatUnitHeading(int order);
std::string FormatRegionRow(const TRegionRecord& r, int order);
std::string RegionHeading(int order);

bool BrowseIntrastatUnits(recfile::TRecordFile* file, bool selectMode);
bool BrowseRegionList(recfile::TRecordFile* file, bool selectMode);
uint8_t EditIntrastatUnitRecord(recfile::TRecordFile* file, bool separateWindow, bool existing);
uint8_t EditRegionRecord(recfile::TRecordFile* file, bool separateWindow, bool existing);
// Field checks; a closed list is opened for the check and closed again.
bool ValidateIntrastatUnitCode(ui::TEntryField& field, uint8_t& code, std::string& message);
bool ValidateRegionCode(ui::TEntryField& field, uint8_t& code, std::string& message);

// The text imports (the lists' F12 procedures). The counts of the last run.
struct TCodeListImportCounts {
  int32_t added = 0, replaced = 0, skipped = 0;
};
TCodeListImportCounts& LastCodeListImportCounts();
void ImportIntrastatUnitsTxt(recfile::TRecordFile* file);
void ImportRegionsTxt(recfile::TRecordFile* file);
// The words of a line split at "|": runs count as one separator and a
// leading one is skipped.
std::string CodeListWord(std::string_view line, int n);

// The text file of an import opened for reading: unattended from the
// work-file folder in the Windows code page, otherwise from the folder, with
// the range, the name and the code page the exchange window chose. False when
// the window was left, or after the file-error box ("Výstup sestav").
bool OpenCodeListTextFile(recfile::TRecordFile* file, std::string_view textFile, std::string_view picture,
                          std::string& from, std::string& to, std::ifstream& in, common::TCodePage& codePage);

// The on-line update's imports: each list opened, imported unattended from
// the work-file folder and closed again.
void ImportIntrastatCodeListsUnattended();

// Menu commands 942 (regions) and 943 (Intrastat units): the browse.
void RunRegionListCommand();
void RunIntrastatUnitListCommand();

}  // namespace orb::codelists
