// The print conditions' screen of the report generator: the entry screen the
// adders of print/core/report_cond.h fill, its last values in
// GS_<key>.T<station>, the printed list of conditions GS_<station>.TMP and
// the conditions step before the first pass.
#pragma once
#include "print/core/report_cond.h"

namespace orb::ui {
struct TEntryScreen;
}

namespace orb::print {

// The conditions screen being built (made when the first adder runs).
ui::TEntryScreen& ConditionsScreen();
void DisposeConditionsScreenWindow();

void SaveConditionValues();
void LoadConditionValues();
void WriteConditionsList();

// Header form, variables, heading preview, the marked-records question or
// the conditions screen; false when nothing is to be printed.
bool PrepareReportPrint();

// Stores the screen into ConditionsScreenHooks (the report generator's
// start-up; a test that builds conditions on the screen calls it).
void StoreConditionsScreen();

}  // namespace orb::print
