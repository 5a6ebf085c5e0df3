// The annual depreciation archive while it is open (MA_ARC<yy>, one of the
// asset lists): its open and close, and its dBASE exchange file ArchMaj.DBF.
#pragma once
#include <cstdint>

#include "recfile/record_file.h"
#include "records/assets/annual_depreciation.h"

namespace orb::exchange {
class TDbfFile;
}

namespace orb::assets {

// The buffers zeroed, the file set up and opened (a missing one created);
// a file that cannot be opened ends the program with exit code 501.
void OpenAnnualDepreciation();
void CloseAnnualDepreciation();
bool AnnualDepreciationOpen();
recfile::TRecordFile* AnnualDepreciationFile();
// The record buffer (the target of every read) and the search buffer.
TAnnualDepreciation& AnnualDepreciationRecord();
TAnnualDepreciation& AnnualDepreciationSearch();

// ArchMaj.DBF: INVCIS C8, ROKODP C4, TYPUO C1, TYPDO C1, ROKYUO C2, ROKYDO
// C2, then CUCENA, CDCENA, UOKPR, DOKPR, UOOPR, DOOPR N13.2.
void DefineAnnualDepreciationDbfFields(exchange::TDbfFile& dbf);
void WriteAnnualDepreciationToDbf(exchange::TDbfFile& dbf, const uint8_t* record);
void ReadAnnualDepreciationFromDbf(exchange::TDbfFile& dbf, uint8_t* record);
// The browse's exchange (key 1, caption "majetku", picture "00000000").
void ExportAnnualDepreciationDbf(recfile::TRecordFile* file);
void ImportAnnualDepreciationDbf(recfile::TRecordFile* file);

}  // namespace orb::assets
