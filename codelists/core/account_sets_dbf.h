// The account sets in dBASE form, MNOZ_UCT.DBF: the set number (CISUCKONT,
// N 5), its name (NAZUCKONT) and the four definition parts (DATUCKONT1 ...
// DATUCKONT4), each C 50.
#pragma once
#include "recfile/record_file.h"

namespace orb::codelists {

void ImportAccountSetDbf(recfile::TRecordFile* table);
void ExportAccountSetDbf(recfile::TRecordFile* table);

}  // namespace orb::codelists
