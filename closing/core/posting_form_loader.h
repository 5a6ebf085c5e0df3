// The loader of posting forms: reads the text of form n statement by
// statement, checks each against the variable tables and leaves three work
// files behind: the global block (temporary folder, "U____A__.X" + n), the
// input definitions ("\A" + n + "I" + period suffix) and the output
// definitions ("\A" + n + "O" + suffix) in the period data folder.
//
// A faulty statement is written to the automatic-posting protocol as an
// error block and marks the whole loading faulty; the loading goes on so
// that one run lists every fault of every form.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "closing/core/posting_form_language.h"
#include "records/closing/posting_form_records.h"
#include "recfile/record_file.h"

namespace orb::closing {

// The automatic-posting protocol: a text file to which lines are appended
// (Kamenický, each ended by CR LF). An empty name writes nothing.
struct TPostingProtocol {
  std::string Name;
};
void WriteProtocolLine(const TPostingProtocol& protocol, std::string_view line);
// The protocol switch of the installation (InsAV_Prot): the lines the
// processing writes only "with the protocol on".
bool PostingProtocolOn();

// The loading of all forms of one run.
struct TPostingWorkArea {
  uint8_t Mode = 0;        // 1: summary lines also go to the print report
  bool ErrorFlag = false;  // any faulty statement; never cleared in the run
  TPostingProtocol Protocol;
  int LoadedForms = 0;  // forms loaded without fault

  // What belongs to one form (zeroed for each).
  recfile::PRecordFile InputFile = nullptr;
  TInputDefinition Input{};
  recfile::PRecordFile OutputFile = nullptr;
  TOutputDefinition Output{};
  TPostingFormGlobals Globals{};
  TPostingLoadGlobals Load{};
  std::string GlobalFileName;
  int SectionKeywords = 0;
  int InputSections = 0;
  int OutputSections = 0;
  uint8_t Section = fsNone;
  TFormClass LastClass = fcNone;
  std::string FormPath;  // forms folder + name
  int32_t LineNumber = 0;
  std::string LoadedLine;  // " - načtení formuláře : " + path
};
// Clears the part of the work area that belongs to one form.
void ResetFormPart(TPostingWorkArea& w);

// The global-block file of form n: temporary folder + "U____A__.X" + n in
// two digits.
std::string CompiledFormFileName(int n);
// The definition files of form n as record files without keys.
void SetupInputDefinitionFile(recfile::PRecordFile& file, int n);
void SetupOutputDefinitionFile(recfile::PRecordFile& file, int n);
// Opens both (created empty with create); false (both closed) on failure.
bool OpenDefinitionFiles(recfile::PRecordFile& inputs, recfile::PRecordFile& outputs, int n, bool create);
// Closes both; with erase their files are deleted as well.
void CloseDefinitionFiles(recfile::PRecordFile& inputs, recfile::PRecordFile& outputs, bool erase);
// Reads the global block of form n; false when it cannot be read.
bool ReadFormGlobals(int n, TPostingFormGlobals& globals);

// The defaults of a form before its first statement.
void SetFormDefaults(TPostingWorkArea& w);

// Loads form n (forms folder + fileName): its three files are written, its
// faults reported; a form whose text cannot be read writes no definitions.
void LoadPostingForm(int n, std::string_view fileName, TPostingWorkArea& w);

// Checks and stores one statement of the current line; false when it was
// refused (the error block is written).
bool AssignFormVariable(TPostingWorkArea& w, std::string_view value, std::string_view identifier,
                        const TFormVariable& variable);

// The error block of a refused statement; the error flag is set.
void ReportFormError(TPostingWorkArea& w, std::string_view variable, std::string_view value, std::string_view message);

}  // namespace orb::closing
