/*
 * Runs the automatic posting step of the monthly closing: it finds the form files effective for
 * the accounting period, loads them as forms numbered from 1, and posts each against its base item
 * file. RunAutomaticPostingStep drives the run: LoadPostingForms picks and loads the forms, then
 * ProcessPostingForm filters and recapitulates the inputs of one form at a time. Messages go to
 * one protocol file, whose first line has a fixed layout because the duration is later written
 * into it in place. Errors travel through AutomaticPostingFlags and ProcessingRun.
 */
#include "closing/core/automatic_posting.h"

#include <algorithm>
#include <cctype>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "closing/core/base_item_file.h"
#include "closing/core/document_transfer.h"
#include "closing/core/monthly_processing.h"
#include "closing/core/posting_bases.h"
#include "closing/core/posting_conditions.h"
#include "closing/core/posting_distribution.h"
#include "records/ledger/general_ledger.h"
#include "ledger/core/ledger_posting.h"
#include "ledger/core/link_files.h"
#include "platform/file.h"
#include "print/core/form_file_names.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "common/document_services.h"

namespace orb::closing {
namespace {

std::string S(std::string_view kam) { return std::string(kam); }

std::string Upper(std::string s) {
  // Only the letters a to z change; accented bytes of the code page pass through untouched.
  for (char& ch : s)
    if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
  return s;
}

// "U" + YYYY + "A" + MM + ".F::": the colons sort after every form number.
std::string FormBound(std::string_view period) {
  // For "03-2024" the bound is "U2024A03.F::", so "U2024A03.F07" lies below it and "U2024A04.F01"
  // above.
  const std::string full = common::PeriodWithCentury(period);  // "MM-YYYY"
  return "U" + full.substr(3, 4) + "A" + full.substr(0, 2) + ".F::";
}

// Reads the two digits after the dot and one letter: "U2024A03.F07" gives 7. A name that is too
// short or has no digits there gives 100, which MarkEffectiveForms can never select because its
// comparison starts at 100.
int FormNumber(const std::string& name) {
  const size_t dot = name.find('.');
  if (dot == std::string::npos || name.size() < dot + 4) return 100;
  const std::string digits = name.substr(dot + 2, 2);
  if (!std::isdigit(static_cast<unsigned char>(digits[0])) || !std::isdigit(static_cast<unsigned char>(digits[1])))
    return 100;
  return std::stoi(digits);
}

std::string PeriodText() { return common::PeriodWithCentury(common::PeriodSettings.ucetniObdobi); }

}  // namespace

// One set of flags is shared by the whole process; RunAutomaticPostingStep resets it at the start
// of a run.
TAutomaticPostingFlags& AutomaticPostingFlags() {
  static TAutomaticPostingFlags flags;
  return flags;
}

// Selects, for each form number, the newest form not later than the period. The list must already
// be sorted by SortKey, because the backward walk relies on meeting higher numbers first and,
// within a number, later periods first. For 03-2024 with F01 of 01, 02 and 04-2024, the one of 04
// is beyond the bound, 02 is selected, and 01 is left out since 1 is no longer below smallest.
void MarkEffectiveForms(std::vector<TFoundForm>& forms, std::string_view period) {
  const std::string bound = FormBound(period);
  int smallest = 100;
  for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
    it->Selected = false;
    if (it->Name > bound) continue;
    const int n = FormNumber(it->Name);
    if (n < smallest) {
      it->Selected = true;
      smallest = n;
    }
  }
}

std::vector<TFoundForm> FindPostingForms() {
  WaitBoxHook(S("Hledám formuláře"_kam));
  std::vector<TFoundForm> forms;
  for (const std::string& found : print::MatchingFormFileNames(shell::GetFormsFolder(), "U????A??.F??")) {
    TFoundForm f;
    // The comparison with the upper-case bound and the sort both work on bytes, so names need one
    // case.
    f.Name = Upper(found);
    const size_t dot = f.Name.find('.');
    // Puts the number before the period: "U2024A03.F07" becomes "F07U2024A03".
    f.SortKey = f.Name.substr(dot + 1) + f.Name.substr(0, dot);
    forms.push_back(f);
  }
  std::stable_sort(forms.begin(), forms.end(),
                   [](const TFoundForm& a, const TFoundForm& b) { return a.SortKey < b.SortKey; });
  MarkEffectiveForms(forms, common::PeriodSettings.ucetniObdobi);
  progress::Close();
  return forms;
}

// Returns the number of loaded forms, or 0 when no form was found or ErrorFlag is set at the end,
// so that one faulty form keeps the whole step from posting. Mode 1 also writes to the printed
// report.
int LoadPostingForms(uint8_t mode) {
  TPostingWorkArea w;
  w.Mode = mode;
  w.Protocol.Name = AutomaticPostingProtocolName();
  // The protocol has to start empty so that the next line written is its head.
  platform::DeleteFile(w.Protocol.Name);
  const uint32_t now = RunClockSeconds();
  // The time must begin at offset 35, where RunAutomaticPostingStep overwrites it: 25 characters
  // of title and separator, 7 of "MM-YYYY" and 3 of the second separator. Any change of wording
  // here moves it.
  WriteProtocolLine(w.Protocol, S("* Automatické účtování │ "_kam) + PeriodText() + S(" │ "_kam) + FormatStepTime(now));
  WriteProtocolLine(w.Protocol, std::string(80, char(0xCD)));
  WriteProtocolLine(
      w.Protocol, S("Datum zpracování : "_kam) + common::DateToText(common::LongDatePicture(), common::WorkingDate()));
  WriteProtocolLine(w.Protocol, std::string(80, char(0xC4)));
  WriteProtocolLine(w.Protocol, "^18");
  const std::vector<TFoundForm> forms = FindPostingForms();
  int result = 0;
  if (forms.empty()) {
    if (mode == 1) WriteProtocolLine(w.Protocol, S(" - pro zpracovávané období nebyl nalezen žádný formulář ..."_kam));
  } else {
    if (mode == 1) {
      print::WriteReportLine("");
      print::WriteReportLineEmphasized(S("[Automatické účtování]"_kam));
    }
    int n = 0;
    for (const TFoundForm& f : forms) {
      if (!f.Selected) {
        WriteProtocolLine(w.Protocol, S(" - formulář zastaven : "_kam) + shell::GetFormsFolder() + f.Name + " *** [!]");
        continue;
      }
      // The number counts selected forms only, so stopped forms leave no gap and the posting loop
      // can run from 1 to the returned count.
      LoadPostingForm(++n, f.Name, w);
      if (!w.ErrorFlag) ++w.LoadedForms;
    }
    std::string last;
    if (w.ErrorFlag) {
      last = S(" - ukončeno chybou zpracování, podrobnosti v protokolu ..."_kam);
    } else {
      result = w.LoadedForms;
      WriteProtocolLine(w.Protocol, S("Zpracování formulářů proběhlo bez chyby ..."_kam));
      last = S(" - načtení formulářů ..."_kam);
    }
    if (mode == 1) print::WriteReportLine(last);
  }
  if (!PostingProtocolOn()) {
    WriteProtocolLine(w.Protocol, "");
    WriteProtocolLine(w.Protocol, S(" *** [V nastavení účetnictví je vytváření protokolů vypnuto] ***"_kam));
    WriteProtocolLine(w.Protocol, "");
  }
  if (w.ErrorFlag) {
    // A faulty form posts nothing: the run shows it as an error.
    ProcessingRun().ProcessingErrors = true;
    print::ViewReport(w.Protocol.Name);
    return 0;
  }
  return result;
}

std::string InputLabel(const TFormContext& c, int input) {
  return " [" + std::to_string(c.Form) + "." + std::to_string(input) + "]";
}
std::string OutputLabel(const TFormContext& c, int input, int output) {
  return " [" + std::to_string(c.Form) + "." + std::to_string(input) + "." + std::to_string(output) + "]";
}

// Unlike the detail lines, the box is written even when protocols are switched off, so error
// messages still appear.
void WriteProtocolBox(const TPostingProtocol& protocol, std::string_view text) {
  // The single-line frame in the code page of the protocol: ┌ └ ┐ ┘ ─ │.
  constexpr char f[6] = {char(0xDA), char(0xC0), char(0xBF), char(0xD9), char(0xC4), char(0xB3)};
  // Two spaces on either side of the text account for the 4: a text of 10 needs 14 dashes between
  // the corners.
  const std::string across(text.size() + 4, f[4]);
  WriteProtocolLine(protocol, "^28" + std::string(1, f[0]) + across + std::string(1, f[2]) + "^29");
  WriteProtocolLine(protocol,
                    "^28" + std::string(1, f[5]) + "  " + std::string(text) + "  " + std::string(1, f[5]) + "^29");
  WriteProtocolLine(protocol, "^28" + std::string(1, f[1]) + across + std::string(1, f[3]) + "^29");
}

void WriteProtocolField(const TPostingProtocol& protocol, std::string_view label, std::string_view value) {
  if (!PostingProtocolOn() || value.empty()) return;
  WriteProtocolLine(protocol, std::string(label) + ": [" + std::string(value) + "]");
}

void WriteProtocolRule(const TPostingProtocol& protocol) {
  if (PostingProtocolOn()) WriteProtocolLine(protocol, std::string(40, char(0xC4)));
}

void WriteDetailLine(const TPostingProtocol& protocol, std::string_view line) {
  if (PostingProtocolOn()) WriteProtocolLine(protocol, line);
}

namespace {
// A form that ends at once (the outputs cannot be linked to the inputs, a
// definition cannot be read or written back) ends with an error.
bool FormEndsAtOnce() {
  // The flag is set here because these exits skip the closing part of ProcessPostingForm that
  // would otherwise set it.
  AutomaticPostingFlags().PostingError = true;
  return false;
}
}  // namespace

// Returns true for a form barred from processing, which counts as no error. A failed filter or
// recapitulation lets the remaining inputs run and gives false at the end; only linking, reading
// or writing failures stop the form at once.
bool ProcessPostingForm(TFormContext& c) {
  const TPostingProtocol& p = c.Protocol;
  if (c.Globals.GSTOPZPRAC != 0) {
    WriteProtocolBox(p, S(" - formulář ["_kam) + std::to_string(c.Form) + S("] má nastaven zákaz zpracování ..."_kam));
    WriteProtocolLine(p, "");
    return true;
  }
  const bool inputOutput = c.Globals.GTYPZPRAC == fmInputOutput;
  // Linking comes before any definition is read, since the output loop relies on FirstOutput and
  // LastOutput.
  if (inputOutput && !LinkOutputsToInputs(c.Inputs, c.Outputs)) return FormEndsAtOnce();
  bool failed = false;
  // Record 0 is not a definition here: a file of 4 records gives inputs 1 to 3.
  const int32_t inputs = recfile::FileSizeInRecords(c.Inputs) - 1;
  for (int32_t s = 1; s <= inputs; ++s) {
    TInputDefinition d{};
    if (!recfile::ReadRecordAt(c.Inputs, RecordBytes(d), s)) return FormEndsAtOnce();
    // The keys are emptied before each input, so entries filtered for the previous one do not
    // carry over.
    for (int k = 1; k <= kBaseItemKeys; ++k) recfile::ClearIndex(c.Items, k);
    const std::string label = "[" + std::to_string(s) + "]";
    if (d.ITYPZPRAC == imClosing) {
      RunClosingInput(c, d, s);
      continue;
    }
    bool ok = FilterInputBase(c, d, s, 1);
    // The definition is saved after the first pass even if that pass failed; this method does not
    // write it again.
    if (!recfile::WriteRecordAt(c.Inputs, RecordBytes(d), s)) return FormEndsAtOnce();
    if (ok && d.ITYPZPRAC == imNormal) ok = FilterInputBase(c, d, s, 2);
    if (!ok) {
      WriteProtocolBox(p, S("Nelze zpracovat vstupní filtr === "_kam) + label);
      failed = true;
      continue;
    }
    if (inputOutput) {
      for (int32_t j = d.FirstOutput; j <= d.LastOutput; ++j) {
        TOutputDefinition o{};
        if (!recfile::ReadRecordAt(c.Outputs, RecordBytes(o), j)) return FormEndsAtOnce();
        // Each output follows the same pattern, with its record saved between the two passes. A
        // failed output marks the form as failed, yet the other outputs and the recapitulation of
        // the input still run.
        bool outOk = FilterOutputBase(c, d, o, s, j, 1);
        if (!recfile::WriteRecordAt(c.Outputs, RecordBytes(o), j)) return FormEndsAtOnce();
        if (outOk) outOk = FilterOutputBase(c, d, o, s, j, 2);
        if (!outOk) {
          WriteProtocolBox(p, S("Nelze zpracovat výstupní filtr === "_kam) + label);
          failed = true;
        }
      }
    }
    if (!RecapitulateInput(c, d, s)) {
      WriteProtocolBox(p, S("Nelze zaúčtovat vstupní filtr === "_kam) + label);
      ProcessingRun().ProcessingErrors = true;
      failed = true;
    }
  }
  if (PostingProtocolOn()) {
    WriteProtocolLine(p, "");
    WriteProtocolBox(p, S("Výsledek zpracování formuláře === ["_kam) + std::to_string(c.Form) + "]");
  }
  if (failed) {
    AutomaticPostingFlags().PostingError = true;
    WriteDetailLine(p, S("  - ukončeno chybou zpracování [!]"_kam));
  } else {
    WriteDetailLine(p, S("  - při rozpuštění nákladů bylo vytvořeno <"_kam) +
                           std::to_string(c.InputRecords + c.OutputRecords) + S("> vět."_kam));
  }
  WriteDetailLine(p, "");
  return !failed;
}

void RunAutomaticPostingStep() {
  AutomaticPostingFlags() = TAutomaticPostingFlags{};
  const int forms = LoadPostingForms(1);
  // Leaving here is harmless to the ledger state, because the month type and the link file have
  // not been touched yet.
  if (forms <= 0) return;
  const uint32_t start = RunClockSeconds();
  recfile::TRecordFile* link = ledger::LinkFiles().File;
  // Type 17 stays in force until the end of the step, which sets type 1 and sorts the link file
  // again. Nothing between the two may return early.
  ledger::SetCurrentMonthType(17);
  if (ledger::SortLinkFile(link)) ledger::PostMonthlyTurnovers(link);
  // The protocol's duration counts from here, past the full-key posting.
  const uint32_t posted = RunClockSeconds();
  TPostingProtocol protocol{AutomaticPostingProtocolName()};
  for (int n = 1; n <= forms; ++n) {
    TFormContext c;
    c.Protocol = protocol;
    c.Form = n;
    recfile::PRecordFile items = nullptr, inputs = nullptr, outputs = nullptr;
    if (OpenBaseItemFile(items, n, true)) {
      if (OpenDefinitionFiles(inputs, outputs, n, false)) {
        c.Items = items;
        c.Inputs = inputs;
        c.Outputs = outputs;
        if (ReadFormGlobals(n, c.Globals)) ProcessPostingForm(c);
        else common::SmallDialogSources().reportFileError(S("Automatické účtování"_kam), CompiledFormFileName(n), 2);
        CloseDefinitionFiles(inputs, outputs, true);
      }
      CloseBaseItemFile(items);
    }
    // The compiled form is deleted whether or not it could be processed, and only after its files
    // are closed.
    platform::DeleteFile(CompiledFormFileName(n));
  }
  // The step's duration over characters 36 to 43 of the protocol's head.
  const std::string name = AutomaticPostingProtocolName();
  const std::string duration = FormatStepTime(RunClockSeconds() - posted);
  platform::TFileHandle h = platform::InvalidFileHandle;
  if (platform::OpenFile(name, false, false, h) == 0) {
    size_t done = 0;
    // Offset 35 counts from zero. The write replaces the start time in the head without changing
    // the length of the file; if the file cannot be opened, the start time stays.
    platform::WriteAt(h, 35, duration.data(), duration.size(), done);
    platform::CloseFile(h);
  }
  ledger::ZeroMonthlyTurnovers();
  ledger::SetCurrentMonthType(1);
  ledger::SortLinkFile(link);
  // This time counts from start and therefore includes the turnover posting, unlike the duration
  // in the protocol.
  ShowMonthlyStepTime(S("Automatické účtování "_kam), start);
}

}  // namespace orb::closing
