// The number of a numbered table as an entry field edits it: the check of a
// typed number (not empty, not taken, in its series) and the pick list of
// the free numbers of a series. The numbers, free ranges and passes that
// draw nothing are common/table_passes.h.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "common/table_passes.h"
#include "recfile/record_file.h"

namespace orb::ui {
using namespace orb::common;

struct TTablePassesState {
  bool SeriesAskNew = false;       // CheckNumberInSeries offers a new series
  bool SeriesFromPrevious = true;  // a free range starts after the previous number
};
extern TTablePassesState TablePasses;
void ResetTablePasses();

// An entry field's validation: an empty or zero number is refused
// ("Údaj nesmí být prázdný nebo nulový.", LastEntryCommand := 0); nothing
// after Esc (64) or leave (66).
void CheckNumberNotEmpty(std::string_view text);

// The number of a record being saved: a blank or taken number offers the
// free numbers; false refuses (LastEntryCommand := 0).
bool CheckNewRecordNumber(recfile::TRecordFile* table, const uint8_t* record, const uint8_t* before, int index,
                          std::string& text);
// Moves a requested number to the first free number at or after it.
void CheckNumberInSeries(int index, std::string& text, void* unused, recfile::TRecordFile* table);
// The pick list "Volná čísla" of the free ranges; the text receives the
// first number of the chosen range, or is empty.
void FreeNumbersInSeries(std::string& text, recfile::TRecordFile* table, int index);

}  // namespace orb::ui
