/*
 * Finds the variables a print form refers to and turns their definitions into field texts, choices
 * and editable tables. A name that is not found triggers imports from the form's own section and
 * from INI files of the forms folder, one source after another, with a new lookup after each step.
 * The step counters and the list of form variables live in one shared state, so what one lookup
 * has tried affects the next until that state is reset. The later functions read a variable's
 * description and value texts, where ":" starts the choices and "=" separates a file name from its
 * columns.
 */
#include "print/core/variables_definition.h"

#include "base/kamenicky.h"
#include "base/le.h"
#include "base/program_hooks.h"
#include "platform/file.h"
#include "print/core/expr_evaluator.h"
#include "print/core/statement_errors.h"
#include "print/core/variables_text_io.h"
#include "records/shell/folders.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/document_services.h"

namespace orb::print {
namespace {

// The words of a list separated by ",", ";" or "|" (none in a blank text).
std::vector<std::string> ListWords(std::string_view text) {
  if (common::TrimText(text).empty()) return {};
  return SplitAtAny(text, ",;|");
}

// The file part of a name (after the last folder separator).
std::string FilePart(std::string_view name) {
  const size_t slash = name.find_last_of("\\/:");
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

// A folder in the name is dropped, so SUB\A.INI is looked for as A.INI in the forms folder.
std::string FormsFolderFile(std::string_view name) {
  return JoinFolderAndName(shell::GetFormsFolder(), FilePart(name));
}

bool FileThere(const std::string& path) {
  platform::TDosError e = platform::deNone;
  return platform::FileExists(path, e);
}

// Imports a file of the forms folder into one of the variables files.
void ImportFormsFolderFile(recfile::TRecordFile* file, std::string_view name, bool keepValues) {
  ImportVariablesIni(keepValues, file, false, FilePart(name), shell::GetFormsFolder(), 0, 0);
}

// The form's own definition section, into the user file.
void ImportDefinitionSection() {
  const TDefinitionVariablesState& st = DefinitionVariables();
  ImportVariablesIni(false, VariablesFiles().UserVariablesFile, false, st.FormFileName, shell::GetFormsFolder(),
                     st.DefinitionFirstLine, st.DefinitionLastLine);
}

// The counter stops at 255 instead of wrapping to 0, which would start the import steps over.
uint8_t NextStep(uint8_t& counter) {
  if (counter < 255) ++counter;
  return counter;
}

}  // namespace

TDefinitionVariablesState& DefinitionVariables() {
  static TDefinitionVariablesState s;
  return s;
}

// The step counters go back too, so the sources can be tried again. The variables list is
// replaced, so references into it must not be used afterwards.
void ResetDefinitionVariables() { DefinitionVariables() = TDefinitionVariablesState{}; }

TDefinitionSources::TDefinitionSources()
    : EditTextFile([](const std::string&, std::string_view, const std::string&) {}) {}

TDefinitionSources& DefinitionSources() {
  static TDefinitionSources s;
  return s;
}

void ResetDefinitionSources() {
  TDefinitionSources& s = DefinitionSources();
  s.EditTextFile.Reset();
}

// The file is looked for first, so the user is not asked about one that is not there.
bool AskImportVariables(std::string_view name, std::string_view fileName) {
  if (!FileThere(FormsFolderFile(fileName))) return false;
  return QuestionHook(HighlightedLineHook(name) + std::string("Proměnná nenalezena, zkusit import ze souboru "_kam) +
                      std::string(fileName) + "?");
}

// Looks the name up, takes the next import step on a miss and looks again; an empty value counts
// as a miss. The counter is shared by all names: if one name is found after step 2, the next
// missing one begins at step 3. A source that is absent or declined ends this lookup with an empty
// text.
std::string DefinitionVariableValue(std::string_view name) {
  TDefinitionVariablesState& st = DefinitionVariables();
  recfile::TRecordFile* distribution = VariablesFiles().DistributionVariablesFile;
  for (;;) {
    std::string value = LookupVariableValue(name);
    if (!value.empty()) return value;
    switch (NextStep(st.DefinitionImportStep)) {
      case 1:
        if (!st.HasDefinitionSection()) return {};
        ImportDefinitionSection();
        break;
      case 2:
        if (!AskImportVariables(name, "DEFINFRM.INI")) return {};
        ImportFormsFolderFile(distribution, "DEFINFRM.INI", true);
        break;
      case 3:
        if (st.DefinFrmName.empty() || !AskImportVariables(name, st.DefinFrmName)) return {};
        ImportFormsFolderFile(distribution, st.DefinFrmName, true);
        break;
      default: return {};
    }
  }
}

// The search restarts at the beginning after each replacement, because a value may itself contain
// "&" names. Only reaching the expansion limit returns false; an unknown name is reported and the
// work goes on, so one pass can report several.
bool SubstituteDefinitionVariables(std::string& text, int row, int column, int textOffset, bool lineMode) {
  int expansions = 0;
  for (size_t amp = text.find('&'); amp != std::string::npos; amp = text.find('&')) {
    if (++expansions > kMaxSubstitutions) {
      // A value that refers to itself (directly or through others) would be
      // expanded without end.
      if (lineMode)
        ReportLineError(ExpressionErrorText(kExprSyntax), StatementProtocol().lineText, textOffset + int(amp) + 1, 1);
      else ReportCellError(kExprSyntax, text, row, column);
      return false;
    }
    // Only a blank or the end of the text closes a name, so "&A*2" asks for "A*2". The lookup uses
    // at most 20 characters, but the whole word is replaced.
    size_t end = text.find(' ', amp + 1);
    if (end == std::string::npos) end = text.size();
    const std::string name = text.substr(amp + 1, std::min<size_t>(end - amp - 1, 20));
    const std::string value = DefinitionVariableValue(name);
    if (value.empty()) {
      if (lineMode) {
        NoteFirstErrorPosition(textOffset + int(amp) + 2);
        ReportLineError(ExpressionErrorText(kExprUnknownIdentifier), StatementProtocol().lineText,
                        textOffset + int(amp) + 2, int(name.size()));
      } else {
        ReportCellError(kExprUnknownIdentifier, text, row, column);
      }
    }
    // An unknown name is replaced by nothing. Left in place, its "&" would be found again until
    // the limit is reached.
    text.replace(amp, end - amp, value);
  }
  return true;
}

// Works like the lookup of definition values but with its own step counter, and a declined or
// missing file does not end it: the loop tries the record again and moves to the next source. It
// fails when step 3 has no file name or the steps are used up.
bool FindUserVariable(TFormVariable& variable) {
  TDefinitionVariablesState& st = DefinitionVariables();
  recfile::TRecordFile* user = VariablesFiles().UserVariablesFile;
  // The key is copied out first, because the same record is handed to ReadVariable to be filled.
  const std::string name = common::TrimText(variable.Variable.KLIC.view());
  for (;;) {
    if (ReadVariable(user, name, variable.Variable)) return true;
    switch (NextStep(st.UserImportStep)) {
      case 1:
        if (st.HasDefinitionSection()) ImportDefinitionSection();
        break;
      case 2:
        if (AskImportVariables(name, "DEFINUSR.INI")) ImportFormsFolderFile(user, "DEFINUSR.INI", false);
        break;
      case 3:
        if (st.DefinUsrName.empty()) return false;
        if (AskImportVariables(name, st.DefinUsrName)) ImportFormsFolderFile(user, st.DefinUsrName, false);
        break;
      default: return false;
    }
  }
}

std::string FormVariableFileName(const TVariableRecord& variable) {
  const std::string value = common::TrimText(variable.HODNOTA.view());
  // The file name is the part before "=", or the whole value without one: "STAV.DAT = A,B" gives
  // "STAV.DAT". A name without a dot is refused with a warning, and callers take the empty result
  // as no file.
  std::string name = common::TrimText(value.substr(0, value.find('=')));
  if (name.find('.') != std::string::npos) return name;
  WarningHook(HighlightedLineHook("Soubor proměnných"_kam) + std::string("Proměnná : [\x01"_kam) +
              common::TrimText(variable.KLIC.view()) + "\x01]\n\n" +
              std::string("\x03Není definováno jméno souboru.\x03"_kam) + "\n\n\x04????????.???\x04 = " + value);
  return {};
}

namespace {
bool FindFormVariable(std::string_view name, int position, TFormVariable& v) {
  v.Variable = MakeVariableRecord(name);
  if (FindUserVariable(v)) return true;
  NoteFirstErrorPosition(position);
  ReportLineError("Neznámý vlastní idetinfikátor"_kam, StatementProtocol().lineText, position, int(name.size()) + 2);
  return false;
}
}  // namespace

// The lookup is the same as for adding, so it can ask the user and import files; only the found
// variable is dropped.
bool CheckFormVariable(std::string_view name, int position) {
  TFormVariable v{};
  return FindFormVariable(name, position, v);
}

bool AddFormVariable(std::string_view name, int position) {
  TDefinitionVariablesState& st = DefinitionVariables();
  // A full list refuses without a message, before any lookup. The same limit keeps the later
  // push_back within the reserved room.
  if (st.FormVariables.size() >= size_t(kMaxFormVariables)) return false;
  TFormVariable v{};
  if (!FindFormVariable(name, position, v)) return false;
  // Room for all of them at once: the fields of a form keep references to
  // the variables, so the list never moves them.
  if (st.FormVariables.capacity() < size_t(kMaxFormVariables)) st.FormVariables.reserve(size_t(kMaxFormVariables));
  st.FormVariables.push_back(v);
  return true;
}

std::vector<std::string> VariableChoices(const TVariableRecord& variable) {
  const std::string_view popis = variable.POPIS.view();
  const size_t colon = popis.find(':');
  if (colon == std::string_view::npos) return {};
  std::vector<std::string> words = ListWords(TrimTrailing(popis.substr(colon + 1)));
  return words;
}

std::string ChoiceFieldText(const TVariableRecord& variable, int32_t index) {
  if (variable.POPIS.view().find(':') == std::string_view::npos) return std::string("!V popisu chybí <:>!"_kam);
  const std::vector<std::string> choices = VariableChoices(variable);
  if (choices.size() < 2) return std::string("!V popisu chybí <,>!"_kam);
  // An index out of range shows the nearest choice: 7 of 3 choices shows the third.
  if (index < 1) index = 1;
  if (index > int32_t(choices.size())) index = int32_t(choices.size());
  int32_t width = VariableWidth(variable);
  if (width <= 0) width = 50;
  std::string word = common::TrimText(choices[size_t(index) - 1]);
  if (word.size() > size_t(width)) word.resize(size_t(width));
  return "[" + word + "]";
}

// A text choice is matched by its trimmed word, the first of equal words winning and 1 standing
// for no match; other types hold the number itself.
int32_t InitialChoice(const TVariableRecord& variable, std::string_view value) {
  const std::vector<std::string> choices = VariableChoices(variable);
  const int32_t n = int32_t(choices.size());
  int32_t index = 1;
  if (variable.TYP == vtVYBER_TEXT) {
    const std::string wanted = common::TrimText(value);
    for (int32_t i = 0; i < n; ++i)
      if (common::TrimText(choices[size_t(i)]) == wanted) {
        index = i + 1;
        break;
      }
  } else {
    index = common::TextToLongInt(value);
  }
  // The upper bound comes first, so an empty list, which pulls the index to 0, still ends at 1.
  if (index > n) index = n;
  if (index < 1) index = 1;
  return index;
}

// Wraps at both ends: with 3 choices, forward from 3 gives 1 and back from 1 gives 3. The index is
// expected within 1 to count.
int32_t StepChoice(int32_t index, int count, bool forward) {
  if (count < 1) return 1;
  if (forward) return index >= count ? 1 : index + 1;
  return index <= 1 ? count : index - 1;
}

int32_t ColumnWidth(const TVariableRecord& column) {
  const int32_t width = VariableWidth(column);
  // A width set in the variable wins. The defaults for date and time, 10 and 8, fit the patterns
  // "dd.mm.rrrr" and "hh:mm:ss" used for the column texts.
  if (width != 0) return width;
  switch (column.TYP) {
    case vtDATUM:
    case vtCISLO:
    case vtVYBER_TEXT: return 10;
    case vtVYBER_PORADI: return 20;
    case vtANO_NE: return 3;
    case vtRCISLO: return 15;
    case vtCAS: return 8;
    default: return 30;
  }
}

// Without a ":" the whole description is the title, and the caption is empty.
std::string PopisTitle(const TVariableRecord& variable) {
  const std::string_view popis = variable.POPIS.view();
  return common::TrimText(popis.substr(0, popis.find(':')));
}

std::string PopisCaption(const TVariableRecord& variable) {
  const std::string_view popis = variable.POPIS.view();
  const size_t colon = popis.find(':');
  return colon == std::string_view::npos ? std::string() : common::TrimText(popis.substr(colon + 1));
}

std::vector<std::string> SplitTableRow(std::string_view row) { return SplitAtAny(row, "|"); }

// A value containing "|" is refused, since it would read back as two columns. The row is built
// aside and stays unchanged on refusal.
bool JoinTableRow(const std::vector<std::string>& values, std::string& row) {
  std::string joined;
  for (size_t i = 0; i < values.size(); ++i) {
    if (values[i].find('|') != std::string::npos) return false;
    if (i > 0) joined += '|';
    joined += values[i];
  }
  row = joined;
  return true;
}

std::string ColumnValueText(const TFormVariable& column) {
  const TVariableRecord& v = column.Variable;
  const int32_t index = GetLEI32(column.Index);
  const int32_t whole = GetLEI32(column.Whole);
  switch (v.TYP) {
    case vtVYBER_TEXT: {
      const std::vector<std::string> choices = VariableChoices(v);
      // A stored index may lie outside the choices, for example 0, and then gives an empty text.
      if (index < 1 || index > int32_t(choices.size())) return {};
      return common::TrimText(choices[size_t(index) - 1]);
    }
    case vtVYBER_PORADI:
    case vtANO_NE: return std::to_string(index);
    case vtDATUM: return common::DateToTextDefault("dd.mm.rrrr", "dd.mm.rrrr", whole);
    case vtCISLO: return std::to_string(whole);
    case vtRCISLO: return common::RealToDecimalText(column.Real.ToDouble(), ColumnWidth(v), 2);
    case vtCAS: return common::TimeToText("hh:mm:ss", whole);
    default: return column.Text.str();
  }
}

// False means only that no file name is defined. A missing or unreadable file still returns true,
// with columns and header but no rows.
bool LoadTableVariable(const TVariableRecord& variable, TTableEdit& table) {
  table = TTableEdit{};
  table.FileName = FormVariableFileName(variable);
  if (table.FileName.empty()) return false;
  table.Title = PopisTitle(variable);
  const std::string value = common::TrimText(variable.HODNOTA.view());
  const size_t equals = value.find('=');
  const std::string list = equals == std::string::npos ? std::string() : common::TrimText(value.substr(equals + 1));
  std::vector<std::string> words = ListWords(list);
  if (words.size() > size_t(kMaxTableColumns)) words.resize(size_t(kMaxTableColumns));
  for (size_t i = 0; i < words.size(); ++i) {
    TFormVariable column{};
    const std::string name = common::TrimText(words[i]);
    column.Variable = MakeVariableRecord(name);
    if (!FindUserVariable(column)) {
      WarningHook(HighlightedLineHook(name) + std::string("Neznámý vlastní idetinfikátor ..."_kam));
      // An unknown column stays in the table under a fresh record, so the columns after it keep
      // their places in the rows.
      column.Variable = MakeVariableRecord(name);
    }
    if (VariableWidth(column.Variable) == 0) SetVariableWidth(column.Variable, ColumnWidth(column.Variable));
    if (i > 0) table.Header += '|';
    table.Header += common::TrimText(column.Variable.POPIS.view());
    table.Columns.push_back(column);
  }
  const std::string path = JoinFolderAndName(shell::GetUserFormsFolder(), table.FileName);
  std::vector<std::string> lines;
  const int e = ReadTextFileLines(path, lines);
  if (e == platform::deFileNotFound) return true;  // a new table
  if (e != 0) {
    common::SmallDialogSources().reportFileError(table.Title, path, e);
    return true;
  }
  // The first line is the stored header. It is skipped because the header was just built from the
  // column descriptions, and saving writes that one back.
  for (size_t i = 1; i < lines.size(); ++i) table.Rows.push_back(lines[i]);
  return true;
}

bool SaveTableVariable(const TTableEdit& table) {
  std::vector<std::string> lines{table.Header};
  lines.insert(lines.end(), table.Rows.begin(), table.Rows.end());
  const std::string path = JoinFolderAndName(shell::GetUserFormsFolder(), table.FileName);
  if (const int e = WriteTextFileLines(path, lines); e != 0) {
    common::SmallDialogSources().reportFileError("Výstup sestav"_kam, path, e);
    return false;
  }
  return true;
}

// The editor gets the file's path in the user's folder and, as its last argument, the path of the
// same name in the forms folder.
void EditMemoVariable(const TVariableRecord& variable) {
  const std::string file = FormVariableFileName(variable);
  if (file.empty()) return;
  DefinitionSources().EditTextFile(JoinFolderAndName(shell::GetUserFormsFolder(), file), PopisTitle(variable),
                                   FormsFolderFile(file));
}

}  // namespace orb::print
