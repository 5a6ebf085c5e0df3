/*
 * Reads a posting form line by line and turns it into records: the globals go to a compiled file,
 * the inputs and outputs to two definition files. LoadPostingForm resets the work area, sets the
 * defaults and passes each known statement to AssignFormVariable, which resolves references,
 * checks the value and stores it in the open definition. A definition is written only when a later
 * section keyword closes it. The work area carries the state between these steps: current section,
 * counters, line number and ErrorFlag, which once set keeps further definitions from being
 * written.
 */
#include "closing/core/posting_form_loader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/kamenicky.h"
#include "platform/file.h"
#include "print/core/variables_text_io.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "common/number_text.h"
#include "common/document_services.h"

namespace orb::closing {
namespace {

std::string S(std::string_view kam) { return std::string(kam); }

// Whatever a line holds beyond this many characters is cut off before it is split.
constexpr size_t kMaxLine = 255;

bool IsBlank(std::string_view t) { return common::TrimText(t).empty(); }

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

std::string PadRight(std::string_view t, size_t width) {
  std::string s(t.substr(0, width));
  s.resize(width, ' ');
  return s;
}

// A zero byte in the record reads as '0', so no zero byte gets into a posting type.
char PlaceOfEntryCode() {
  const char c = shell::InstallationRecord().PlaceOfEntryCode;
  return c == '\0' ? '0' : c;
}

std::string DefaultType(char last) { return std::string("G") + PlaceOfEntryCode() + last; }

// The byte image a variable's target names.
uint8_t* TargetBytes(TPostingWorkArea& w, TFormTarget t) {
  switch (t) {
    case ftGlobals: return RecordBytes(w.Globals);
    case ftLoad: return RecordBytes(w.Load);
    case ftInput: return RecordBytes(w.Input);
    case ftOutput: return RecordBytes(w.Output);
    default: return nullptr;
  }
}

// A length-prefixed text of the given capacity at offset.
void StoreText(uint8_t* base, size_t offset, size_t capacity, std::string_view value) {
  // A longer value is cut to the capacity. The whole field is cleared first, so nothing of a
  // longer earlier text remains behind the new one; capacity + 1 bytes are written from offset.
  const size_t n = std::min(value.size(), capacity);
  base[offset] = uint8_t(n);
  std::memset(base + offset + 1, 0, capacity);
  std::memcpy(base + offset + 1, value.data(), n);
}
std::string ReadText(const uint8_t* base, size_t offset, size_t capacity) {
  const size_t n = std::min<size_t>(base[offset], capacity);
  return std::string(reinterpret_cast<const char*>(base + offset + 1), n);
}

// A G1 variable that a value may name after "@".
bool MayBeReferenced(std::string_view name) {
  // The names allowed here are length-prefixed texts except GKOEF, and SubstituteReference reads
  // them as such; a variable of another layout would need its own branch there.
  if (name == "GTEXT" || name == "GDOKLAD" || name == "GITYP" || name == "GOTYP" || name == "GKOEF") return true;
  for (int k = 1; k <= 10; ++k)
    if (name == "GP" + std::to_string(k)) return true;
  return false;
}

// Replaces a reference by the value it names; an empty answer on success,
// else the message.
std::string SubstituteReference(TPostingWorkArea& w, std::string& value) {
  const size_t at = value.find('@');
  size_t end = at + 1;
  while (end < value.size() && (std::isalnum(static_cast<unsigned char>(value[end])) != 0 || value[end] == '_')) ++end;
  const std::string name = value.substr(at + 1, end - at - 1);
  std::string upper = name;
  for (char& c : upper) c = Upper(c);
  const TFormVariable* v = FindFormVariable(upper);
  // The reference has to open the value, so "a @GTEXT" is refused. When accepted, the whole value
  // is replaced, together with any text after the name.
  if (at != 0 || v == nullptr || !v->tableG1 || !MayBeReferenced(upper))
    return S("Odkaz na neznámou proměnnou ["_kam) + upper + "]";
  std::string current;
  if (upper == "GKOEF") {
    char b[40];
    std::snprintf(b, sizeof b, "%10.5f", double(w.Load.GKOEF));
    current = b;
  } else {
    current = ReadText(TargetBytes(w, v->target), v->offset, v->capacity);
  }
  if (IsBlank(current)) return S("Odkaz na nenaplněnou proměnou ["_kam) + name + "]";
  value = current;
  return {};
}

// Runs when the form chooses POUZE_VSTUP and overwrites what was assigned before: document number,
// types, GIMINUSN and the methods. A form's own values for these hold only when they come after
// the mode line, and a later VSTUP_VYSTUP does not bring the earlier ones back.
void SetInputOnlyDefaults(TPostingWorkArea& w) {
  w.Load.GDOKLAD = "  9411";
  w.Load.GITYP = DefaultType('I');
  w.Load.GOTYP = DefaultType('O');
  w.Load.GIMINUSN = swOff;
  static constexpr std::string_view kMethods[6] = {"ZuMdDal", "ZuDalMd", "ZuMdDal", "ZuMdDal", "ZuMd", "ZuDal"};
  for (int k = 0; k < kFormMethods; ++k) w.Globals.GM[size_t(k)] = k < 6 ? kMethods[k] : std::string_view("");
}

// Checks the value by its kind and, when store is set, keeps it; the
// message of a refused value, else empty.
std::string CheckAndStore(TPostingWorkArea& w, const TFormVariable& v, std::string_view value, bool store) {
  uint8_t* base = TargetBytes(w, v.target);
  std::string message;
  uint8_t code = 0;
  switch (v.kind) {
    case vkSwitch:
    case vkFormMode:
    case vkInputMode:
    case vkSide:
      message = CheckWordValue(v.kind, value, code);
      if (!message.empty() || !store) return message;
      // A switch of the global block is 1/0; of a definition (and its
      // default) 1 on, 2 off, so that 0 still means "not given".
      if (v.kind == vkSwitch && v.target != ftGlobals) code = code == 1 ? swOn : swOff;
      base[v.offset] = code;
      if (v.kind == vkFormMode && code == fmInputOnly) SetInputOnlyDefaults(w);
      return {};
    case vkDocument: {
      std::string out;
      message = CheckDocumentValue(value, out);
      if (message.empty() && store) StoreText(base, v.offset, v.capacity, out);
      return message;
    }
    case vkAccount: message = CheckAccountValue(value); break;
    case vkCoefficient: {
      double c = 0;
      message = CheckCoefficientValue(value, c);
      if (message.empty() && store) {
        // The coefficient is copied as the raw bytes of a TReal48, since the field is reached by
        // offset and not by type.
        const TReal48 r(c);
        std::memcpy(base + v.offset, &r, sizeof r);
      }
      return message;
    }
    case vkSet: message = CheckSetValue(value); break;
    case vkText: message = CheckTextValue(value); break;
    case vkMethod: message = CheckMethodValue(value); break;
    case vkCondition:
      if (IsBlank(value)) message = S("Chybí výraz ..."_kam);
      break;
    case vkType: {
      message = CheckTypeValue(value);
      if (!message.empty() || !store) return message;
      // The letters are merged into the type already there. A definition without its own type
      // starts from the form's: with GITYP "G0I", ITYP = X stores "G0X". A change of GITYP
      // therefore has to come before the ITYP that builds on it.
      std::string type = ReadText(base, v.offset, v.capacity);
      if (type.empty())
        type = v.target == ftInput ? w.Load.GITYP.str() : v.target == ftOutput ? w.Load.GOTYP.str() : type;
      StoreText(base, v.offset, v.capacity, MergePostingType(type, value));
      return {};
    }
    case vkDetail:
      message = CheckDetailValue(value, code);
      if (message.empty() && store) base[v.offset] = code;
      return message;
    // A number can name only a method that already has a text. The defaults fill the first six, so
    // GIMETN = 7 needs an earlier GM7.
    case vkMethodNumber: {
      long n = 0;
      if (!ParseWholeNumber(value, n) || n < 1 || n > kFormMethods)
        return S("Metoda mimo povolený rozsah <1.."_kam) + std::to_string(kFormMethods) + ">";
      if (w.Globals.GM[size_t(n - 1)].empty()) return S("Metoda není ještě definována ..."_kam);
      if (store) base[v.offset] = uint8_t(n);
      return {};
    }
    default: return {};
  }
  if (message.empty() && store) StoreText(base, v.offset, v.capacity, value);
  return message;
}

bool AnyGiven(const TFormSet* sets) {
  for (int d = 0; d < kFormDimensions; ++d)
    if (!sets[d].empty()) return true;
  return false;
}

// Blank X and B texts take the defaults of table G2.
void TakeGroupDefaults(TFormSets7& x, const TFormSets7& gx, TFormSets6& b, const TFormSets6& gb, TStr<128>& condition,
                       const TStr<128>& gCondition) {
  // The texts are filled one by one, so a definition can give one dimension and inherit the
  // others.
  for (size_t d = 0; d < kFormDimensions; ++d) {
    if (IsBlank(x[d])) x[d] = gx[d];
    if (IsBlank(b[d])) b[d] = gb[d];
  }
  if (IsBlank(condition)) condition = gCondition;
}

// Text, document number and type of a definition from the form's defaults.
template <class TText, class TDoc, class TType>
void TakeTextDefaults(TText& text, TDoc& document, TType& type, const TPostingLoadGlobals& g, const TStr<3>& gType) {
  text = PadRight(IsBlank(text) ? g.GTEXT.view() : text.view(), 50);
  document = common::RightAlignNumber(IsBlank(document) ? g.GDOKLAD.view() : document.view(), 6);
  if (IsBlank(type)) type = gType;
}

// A file that was not opened or a failed write sets ErrorFlag without a message of its own.
bool AddDefinition(TPostingWorkArea& w, recfile::TRecordFile* file, const uint8_t* record) {
  int32_t number = 0;
  if (file == nullptr || !recfile::AddRecordOnly(file, record, number)) {
    w.ErrorFlag = true;
    return false;
  }
  return true;
}

// Completes the open input and writes it. A stored 0 or a blank text means "not given", which is
// why the defaults are filled in before the mode and the accounts are judged.
void FinishInput(TPostingWorkArea& w) {
  TInputDefinition& d = w.Input;
  TPostingLoadGlobals& g = w.Load;
  // The group defaults must be in place before the flags below are set, or an input that relies on
  // GISTREDB and GIPODMB alone would count as not blocked.
  TakeGroupDefaults(d.X, g.GIX, d.B, g.GIB, d.IPODMB, g.GIPODMB);
  d.KeyZeroing = AnyGiven(d.X.data()) ? 1 : 0;
  d.Blocking = AnyGiven(d.B.data()) && !IsBlank(d.IPODMB) ? 1 : 0;
  d.Reversal = AnyGiven(d.S.data()) && !IsBlank(d.IPODMS) ? 1 : 0;
  if (double(d.One) == 0) d.One = TReal48(1.0);
  if (IsBlank(d.IPODM)) d.IPODM = "1";
  TakeTextDefaults(d.ITEXT, d.IDOKLAD, d.ITYP, g, g.GITYP);
  if (d.IMETN == 0) d.IMETN = w.Globals.GIMETN;
  if (d.IMETZ == 0) d.IMETZ = w.Globals.GIMETZ;
  // SetFormDefaults gives these two no value; the first finished input fills them in for those
  // that follow.
  if (g.GITYPZPRAC == 0) g.GITYPZPRAC = imNormal;
  if (g.GIUCTOVAT == 0) g.GIUCTOVAT = sdCredit;
  if (d.ITYPZPRAC == 0) d.ITYPZPRAC = g.GITYPZPRAC;
  if (d.IUCTOVAT == 0) d.IUCTOVAT = g.GIUCTOVAT;
  if (d.IMINUSN == 0) d.IMINUSN = g.GIMINUSN;
  if (d.IOTOCSTRANU == 0) d.IOTOCSTRANU = g.GIOTOCSTRANU;
  bool store = true;
  // A normal input needs two valid accounts and reports only the first bad one; a one-sided input
  // needs only ISUAUR not to be blank; a closing input is not checked here. The reported line is
  // that of the keyword that closed the section.
  if (d.ITYPZPRAC == imNormal) {
    std::string m = CheckAccountValue(d.ISUAUR);
    if (!m.empty()) {
      ReportFormError(w, "iSuAuR", d.ISUAUR, m);
      store = false;
    } else if (m = CheckAccountValue(d.ISUAUS); !m.empty()) {
      ReportFormError(w, "iSuAuS", d.ISUAUS, m);
      store = false;
    }
  } else if (d.ITYPZPRAC == imOneSided && IsBlank(d.ISUAUR)) {
    ReportFormError(w, "iSuAuR", d.ISUAUR, "Chybí účet pro jednostranný zápis"_kam);
    store = false;
  }
  if (store) AddDefinition(w, w.InputFile, RecordBytes(d));
  // Cleared even when the input was refused, so the next one starts without leftovers.
  d = TInputDefinition{};
}

void FinishOutput(TPostingWorkArea& w) {
  TOutputDefinition& o = w.Output;
  const TPostingLoadGlobals& g = w.Load;
  // InputSections counts the VSTUP keywords so far, so an output belongs to the last input before
  // it: outputs after the second VSTUP get 2.
  o.InputOrdinal = w.InputSections;
  if (double(o.OKOEF) == 0) o.OKOEF = TReal48(1.0);
  TakeTextDefaults(o.OTEXT, o.ODOKLAD, o.OTYP, g, g.GOTYP);
  if (o.OMETN == 0) o.OMETN = w.Globals.GOMETN;
  if (o.OMETZ == 0) o.OMETZ = w.Globals.GOMETZ;
  TakeGroupDefaults(o.X, g.GOX, o.B, g.GOB, o.OPODMB, g.GOPODMB);
  o.KeyZeroing = AnyGiven(o.X.data()) ? 1 : 0;
  o.Blocking = AnyGiven(o.B.data()) && !IsBlank(o.OPODMB) ? 1 : 0;
  AddDefinition(w, w.OutputFile, RecordBytes(o));
  o = TOutputDefinition{};
}

// The open definition is written before Section changes, as Section tells whether it is an input
// or an output. The last definition of a form is written only by a closing KONEC. After an error
// the keywords are still counted, but no definition is written any more. VSTUP, VYSTUP, VYSTUP,
// KONEC gives one input and two outputs, both with ordinal 1.
void EnterSection(TPostingWorkArea& w, uint8_t keyword) {
  const bool closes = keyword == fsVstup || keyword == fsVystup || keyword == fsKonec;
  if (!w.ErrorFlag && closes) {
    if (w.Section == fsVstup) FinishInput(w);
    else if (w.Section == fsVystup) FinishOutput(w);
  }
  w.Section = keyword;
  ++w.SectionKeywords;
  if (keyword == fsVstup) ++w.InputSections;
  if (keyword == fsVystup) ++w.OutputSections;
}

uint8_t SectionOfClass(TFormClass c) {
  switch (c) {
    case fcGlobal: return fsZacatek;
    case fcInput: return fsVstup;
    case fcOutput: return fsVystup;
    default: return fsNone;
  }
}

void ReportFileError(std::string_view name, int ioResult) {
  common::SmallDialogSources().reportFileError("Automatické účtování"_kam, name, ioResult);
}

}  // namespace

// Opens, appends and closes for a single line, creating the file when it cannot be opened. With an
// empty name nothing is written; failures are ignored.
void WriteProtocolLine(const TPostingProtocol& protocol, std::string_view line) {
  if (protocol.Name.empty()) return;
  platform::TFileHandle h = platform::InvalidFileHandle;
  if (platform::OpenFile(protocol.Name, false, false, h) != 0 && platform::CreateFile(protocol.Name, h) != 0) return;
  uint64_t size = 0;
  platform::GetFileSize(h, size);
  const std::string text = std::string(line) + "\r\n";
  size_t done = 0;
  platform::WriteAt(h, size, text.data(), text.size(), done);
  platform::CloseFile(h);
}

bool PostingProtocolOn() { return shell::InstallationRecord().InsAV_Prot != 0; }

// Everything in the work area except these four fields starts anew, counters and open definitions
// included. A new field that has to outlive a load must be copied here too.
void ResetFormPart(TPostingWorkArea& w) {
  TPostingWorkArea fresh;
  fresh.Mode = w.Mode;
  fresh.ErrorFlag = w.ErrorFlag;
  fresh.Protocol = w.Protocol;
  fresh.LoadedForms = w.LoadedForms;
  w = fresh;
}

std::string CompiledFormFileName(int n) { return shell::GetTempFolder() + "U____A__.X" + common::IntToText2ZeroPad(n); }

namespace {
void SetupDefinitionFile(recfile::PRecordFile& file, std::string name, uint16_t length) {
  recfile::InitRecordFile(file);
  file->Description = std::string("Číselník rozpouštění nákladů"_kam);
  file->Name = std::move(name);
  file->CurrentKey = 1;
  file->IndexCount = 0;
  file->RecordLength = length;
}

}  // namespace

// The form number is narrowed to 8 bits for the file name, so it must stay below 256.
void SetupInputDefinitionFile(recfile::PRecordFile& file, int n) {
  SetupDefinitionFile(file, shell::GetAnalysisFileNameI(uint8_t(n)), kInputDefinitionLength);
}
void SetupOutputDefinitionFile(recfile::PRecordFile& file, int n) {
  SetupDefinitionFile(file, shell::GetAnalysisFileNameO(uint8_t(n)), kOutputDefinitionLength);
}

// Either both files end up open or neither: when the outputs cannot be opened, the inputs are
// closed again without erasing.
bool OpenDefinitionFiles(recfile::PRecordFile& inputs, recfile::PRecordFile& outputs, int n, bool create) {
  SetupInputDefinitionFile(inputs, n);
  if (!OpenPostingWorkFile(inputs, create)) return false;
  SetupOutputDefinitionFile(outputs, n);
  if (OpenPostingWorkFile(outputs, create)) return true;
  ClosePostingWorkFile(inputs, false);
  return false;
}

void CloseDefinitionFiles(recfile::PRecordFile& inputs, recfile::PRecordFile& outputs, bool erase) {
  ClosePostingWorkFile(inputs, erase);
  ClosePostingWorkFile(outputs, erase);
}

// The file is a raw image of TPostingFormGlobals, so one that is too short for the current layout
// fails. On failure globals may be partly overwritten.
bool ReadFormGlobals(int n, TPostingFormGlobals& globals) {
  platform::TFileHandle h = platform::InvalidFileHandle;
  if (platform::OpenFile(CompiledFormFileName(n), true, true, h) != 0) return false;
  size_t done = 0;
  const bool ok = platform::ReadAt(h, 0, RecordBytes(globals), sizeof globals, done) == 0 && done == sizeof globals;
  platform::CloseFile(h);
  return ok;
}

// Has to run before the lines of the form are applied, so that the form overrides it. The method
// numbers count from 1: GIMETN = 1 names GM[0], "BrMdDal", and GIMETZ = 2 names GM[1], "BrDalMd".
void SetFormDefaults(TPostingWorkArea& w) {
  TPostingFormGlobals& g = w.Globals;
  g.GPOPIS = 1;
  static constexpr std::string_view kMethods[6] = {"BrMdDal", "BrDalMd", "BrMdDal", "BrMdDal", "ZuMd", "ZuDal"};
  for (size_t k = 0; k < 6; ++k) g.GM[k] = kMethods[k];
  g.GIMETN = 1;
  g.GIMETZ = 2;
  g.GOMETN = 3;
  g.GOMETZ = 4;
  static constexpr std::string_view kFixed[5] = {"611111", "611110", "611120", "121100", "121200"};
  for (size_t k = 0; k < 5; ++k) g.FixedAccounts[k] = kFixed[k];
  TPostingLoadGlobals& l = w.Load;
  l.GKOEF = TReal48(1.0);
  l.GTEXT = PadRight("Automatické účtování"_kam, 50);
  l.GDOKLAD = "  9415";
  l.GITYP = DefaultType('I');
  l.GOTYP = DefaultType('O');
  // Given as swOn and swOff, since a 0 would read as "not given" in FinishInput.
  l.GIMINUSN = swOn;
  l.GIOTOCSTRANU = swOff;
}

void ReportFormError(TPostingWorkArea& w, std::string_view variable, std::string_view value, std::string_view message) {
  const TPostingProtocol& p = w.Protocol;
  WriteProtocolLine(p, "Soubor    : " + w.FormPath);
  WriteProtocolLine(p, S("Řádek --- : "_kam) + std::to_string(w.LineNumber));
  if (!variable.empty()) WriteProtocolLine(p, S("Proměnná  : "_kam) + std::string(variable));
  WriteProtocolLine(p, "Hodnota   : " + std::string(value));
  WriteProtocolLine(p, "Chyba *** : " + std::string(message));
  WriteProtocolLine(p, "");
  // Set even when the protocol has no name; from here on EnterSection writes no more definitions.
  w.ErrorFlag = true;
}

bool AssignFormVariable(TPostingWorkArea& w, std::string_view value, std::string_view identifier,
                        const TFormVariable& variable) {
  w.LastClass = variable.cls;
  if (variable.cls == fcSection) {
    EnterSection(w, variable.section);
    return true;
  }
  std::string v(value);
  // v is captured by reference: after a substitution the message shows the value the reference
  // stood for.
  auto refuse = [&](std::string_view message) {
    ReportFormError(w, identifier, v, message);
    return false;
  };
  if (v.empty()) return refuse("Proměnná nemá přiřazenu žádnou hodnotu"_kam);
  // References are resolved first, so the length and kind checks see the text that would be
  // stored.
  if (v.find('@') != std::string::npos)
    if (const std::string m = SubstituteReference(w, v); !m.empty()) return refuse(m);
  if (const std::string m = CheckValueLength(v); !m.empty()) return refuse(m);
  // Before the first section and after KONEC a value is checked but not kept.
  const bool inSection = w.Section >= fsZacatek && w.Section <= fsVystup;
  if (inSection && w.Section != SectionOfClass(variable.cls)) return refuse("Proměnná není v sekci povolena"_kam);
  if (const std::string m = CheckAndStore(w, variable, v, inSection); !m.empty()) return refuse(m);
  return true;
}

void LoadPostingForm(int n, std::string_view fileName, TPostingWorkArea& w) {
  const std::string name(fileName.substr(0, 12));
  ResetFormPart(w);
  w.FormPath = shell::GetFormsFolder() + name;
  w.GlobalFileName = CompiledFormFileName(n);
  platform::TFileHandle global = platform::InvalidFileHandle;
  if (const int e = platform::CreateFile(w.GlobalFileName, global); e != 0) {
    ReportFileError(w.GlobalFileName, e);
    return;
  }
  SetFormDefaults(w);
  std::vector<std::string> lines;
  if (const int e = print::ReadTextFileLines(w.FormPath, lines); e != 0) {
    ReportFileError(w.FormPath, e);
    platform::CloseFile(global);
    return;
  }
  if (OpenDefinitionFiles(w.InputFile, w.OutputFile, n, true)) {
    std::string identifier, value;
    for (const std::string& line : lines) {
      // Blank and free lines count too, so the number matches the line in the form text.
      ++w.LineNumber;
      if (!SplitFormLine(std::string_view(line).substr(0, kMaxLine), identifier, value) || identifier.empty()) continue;
      const TFormVariable* v = FindFormVariable(identifier);
      // An unknown name is reported but reading goes on, so a single load can list several errors
      // of a form.
      if (v == nullptr) ReportFormError(w, identifier, value, "Neznámý identifikátor proměnné"_kam);
      else AssignFormVariable(w, value, identifier, *v);
    }
    CloseDefinitionFiles(w.InputFile, w.OutputFile, false);
  }
  // The globals are written even after errors in the form, so callers have to look at ErrorFlag.
  // The load-time defaults are not written; finished definitions have already taken them over.
  size_t done = 0;
  if (const int e = platform::WriteAt(global, 0, RecordBytes(w.Globals), sizeof w.Globals, done); e != 0)
    ReportFileError(w.GlobalFileName, e);
  platform::CloseFile(global);
  w.LoadedLine = S(" - načtení formuláře : "_kam) + w.FormPath;
  if (!w.ErrorFlag) WriteProtocolLine(w.Protocol, w.LoadedLine);
}

}  // namespace orb::closing
