// The automatic posting step of the monthly run: the posting forms in force
// for the period are found and all loaded first; only when none is faulty
// are they processed one by one. Each input of a form builds its bases from
// the level-17 ledger records, distributes and posts them into the month's
// linking file and at once into the ledger, or closes balances into the
// opening-state file of the next fiscal year. The step keeps its own
// protocol, list folder + "_P000001" + the period's list extension.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "closing/core/posting_form_loader.h"
#include "records/closing/posting_form_records.h"
#include "recfile/record_file.h"

namespace orb::closing {

// The flags of the step besides the run's ProcessingErrors.
struct TAutomaticPostingFlags {
  bool PostingError = false;        // a form ended with an error, a large penny remainder, an unbalanced input
  bool ClosingFileCreated = false;  // the first closing input created next year's opening-state file
};
TAutomaticPostingFlags& AutomaticPostingFlags();

// One form file found in the forms folder.
struct TFoundForm {
  bool Selected = false;
  std::string Name;     // upper-cased
  std::string SortKey;  // extension, then the name without it
};
// Marks the file of each form number in force for the period "MM-YY": the
// latest year and month not after it. The list must be sorted by SortKey.
void MarkEffectiveForms(std::vector<TFoundForm>& forms, std::string_view period);
// The files "U????A??.F??" of the forms folder, sorted and marked for the
// current period.
std::vector<TFoundForm> FindPostingForms();

// Finds and loads every form in force; the number loaded, 0 when none was
// found or any form is faulty. Mode 1 writes the summary to the print report.
int LoadPostingForms(uint8_t mode);

// What the processing of one form works with.
struct TFormContext {
  TPostingProtocol Protocol;
  TPostingFormGlobals Globals{};
  int Form = 0;
  recfile::TRecordFile* Items = nullptr;
  recfile::TRecordFile* Inputs = nullptr;
  recfile::TRecordFile* Outputs = nullptr;
  int InputRecords = 0;  // linking records written for the form
  int OutputRecords = 0;
};
// " [" + form + "." + input + "]" and " [" + form + "." + input + "." + output + "]".
std::string InputLabel(const TFormContext& c, int input);
std::string OutputLabel(const TFormContext& c, int input, int output);
// The framed box of the protocol (three lines between "^28" and "^29").
void WriteProtocolBox(const TPostingProtocol& protocol, std::string_view text);
// "label: [value]" with the protocol on and a value given.
void WriteProtocolField(const TPostingProtocol& protocol, std::string_view label, std::string_view value);
void WriteProtocolRule(const TPostingProtocol& protocol);
// A protocol line written only with the protocol on.
void WriteDetailLine(const TPostingProtocol& protocol, std::string_view line);

// Processes form n of the context; true on success.
bool ProcessPostingForm(TFormContext& c);

// The closing of balances by one input into next year's opening-state file.
bool RunClosingInput(TFormContext& c, const TInputDefinition& input, int inputNumber);
// Moves a dimension value from the range the F set begins with to the one
// the U set begins with (d - f + u), right-aligned in width; unchanged when
// any of the numbers is 0 or the result is not above 0.
void ShiftDimensionValue(std::string& value, size_t width, std::string_view fSet, std::string_view uSet);

// The whole step as the monthly run performs it, with the ledger open and
// the month's linking file in ledger::LinkFiles().File.
void RunAutomaticPostingStep();

}  // namespace orb::closing
