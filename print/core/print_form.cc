/*
 * Turns the text of a print form into a TPrintFormState and spreads its settings over the output,
 * viewer and exchange structures. LoadPrintForm reads the file and ReadPrintForm runs a
 * TFormReader over it: a line in brackets selects a section, and the lines after it go to that
 * section's parser or into the stored lines. A section that names another kind of output sets
 * CurrentPrintForm().kind and, except for EXP_DBF, ends the reading. FieldPicture and FillFields
 * work on lines already read. Kind, output settings and exchange block live outside the state and
 * outlast a single read; ResetPrintFormFiles clears them.
 */
#include "print/core/print_form.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <memory>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "print/core/viewer.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "common/codepage.h"
#include "common/number_text.h"
#include "common/paths.h"
#include "common/typed_file_names.h"
#include "common/document_services.h"

namespace orb::print {

namespace {

TCurrentPrintForm g_current;
std::string g_programReport;
TFormOutputSettings g_output;
std::unique_ptr<TExchangeParameterBlock> g_exchange;

std::string Upper(std::string_view s) { return common::KamUpCaseText(s); }

// The lines of a text (CR LF or LF; a Ctrl-Z ends it; each cut at 255).
std::vector<std::string> SplitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\x1A') break;
    if (c == '\n') {
      lines.push_back(line.substr(0, 255));
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line.substr(0, 255));
  return lines;
}

// The values of TFormSection whose lines go into st_.lines; a new section that keeps its lines
// must be added here, or ContentLine drops them.
bool IsStoredSection(int s) { return (s >= 1 && s <= 5) || (s >= 7 && s <= 13) || (s >= 15 && s <= 20) || s == 29; }

bool IsNumber(std::string_view t) {
  if (t.empty()) return false;
  for (char c : t)
    if (c < '0' || c > '9') return false;
  // Nine digits at most keep the value within 32 bits, so the atol calls behind this test cannot
  // overflow.
  return t.size() <= 9;
}

uint8_t CodePageOfName(std::string_view v, bool& ok) {
  ok = true;
  if (v == "ASC") return common::cpAscii;
  if (v == "KAM") return common::cpKamenicky;
  if (v == "LAT") return common::cpLatin2;
  if (v == "WIN") return common::cpWindows;
  ok = false;
  return 0;
}

std::string WithSlash(std::string f) {
  if (!f.empty() && f.back() != '/' && f.back() != '\\') f += '/';
  return f;
}

std::string FolderOf(std::string_view fileName) {
  const size_t p = fileName.find_last_of("\\/");
  // The slash stays in the result. A bare file name gives an empty folder, which
  // ResolveInsideFolder refuses as a base.
  return p == std::string_view::npos ? std::string() : std::string(fileName.substr(0, p + 1));
}

// Trimmed, cut at ";", split and unquoted.
bool PrepareParameterLine(std::string_view line, std::string& key, std::string& value) {
  std::string t = common::TrimText(line);
  const size_t semi = t.find(';');
  if (semi != std::string::npos) t = common::TrimText(t.substr(0, semi));
  if (t.empty()) return false;
  common::SplitKeyValue(t, key, value);
  key = Upper(key).substr(0, 20);
  common::StripQuotes(value);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  return true;
}

// Reads a form in a single pass into the caller's state, which must outlive the reader. The line
// methods answer lrGo to go on, lrStop to end with what was read so far, and lrError after a
// message; Read turns the last into false and the others into true.
class TFormReader {
 public:
  TFormReader(TPrintFormState& st) : st_(st) {}
  bool Read(std::string_view text);

 private:
  enum TLineResult { lrGo, lrStop, lrError };
  TLineResult SectionLine(const std::string& line, std::vector<std::string>& rest, size_t& next);
  TLineResult ContentLine(const std::string& line);
  TLineResult PrinterLine(const std::string& line);
  TLineResult ExportLine(const std::string& line);
  void DbfLine(const std::string& line);
  TLineResult Include(const std::string& line);
  void StartSection(TFormSection s) {
    section_ = s;
    // A section that comes twice starts over: its range then covers the later lines, while the
    // earlier ones stay in st_.lines without a range. This keeps a range unbroken, because lines
    // of another section cannot fall inside it.
    if (IsStoredSection(s)) st_.first[s] = st_.last[s] = 0;
  }
  TLineResult Fail(const std::string& line) {
    // The message takes its line number from lineCounter, which stays on the #INCLUDE line while
    // an included file is worked through.
    ReportFormLineError(st_, line);
    st_.unusable = true;
    return lrError;
  }

  TPrintFormState& st_;
  TFormSection section_ = fsNone;
};

TFormReader::TLineResult TFormReader::Include(const std::string& line) {
  std::string rest = line.substr(8);
  size_t i = 0;
  while (i < rest.size() && (rest[i] == ' ' || rest[i] == '=')) ++i;
  rest = rest.substr(i);
  const size_t semi = rest.find(';');
  if (semi != std::string::npos) rest.resize(semi);
  const std::string name = common::TrimText(rest);
  std::string path;
  std::vector<std::string> lines;
  // The included file must lie under the form's own folder. If the name is refused, path is empty
  // and the message shows the name as written.
  if (!ResolveInsideFolder(FolderOf(st_.formFileName), name, false, path) || !ReadTextLines(path, lines)) {
    if (!common::SmallDialogSources().reportFileError("Formuláře"_kam, path.empty() ? name : path, 2))
      WarningHook(std::string("Formuláře~"_kam) + name);
    st_.unusable = true;
    return lrError;
  }
  // Included lines go straight to ContentLine and so belong to the section now open: a line in
  // brackets opens no section here and a nested #INCLUDE is not followed. The first line counts
  // too, unlike the first line of the form itself.
  for (const std::string& l : lines) {
    if (l.empty() || l[0] == ';') continue;
    const TLineResult r = ContentLine(l);
    if (r != lrGo) return r;
  }
  return lrGo;
}

TFormReader::TLineResult TFormReader::PrinterLine(const std::string& line) {
  std::string key, value;
  if (!PrepareParameterLine(line, key, value)) return lrGo;
  static constexpr std::string_view kKeys =
      "ZAKAZ_STRANKOVANI PRUBEZNY_TISK LPT  DELKA_STRANKY  PEVNA_DELKA_STRANKY STOP_TEXT PRIMY_VYSTUP ZARIZENI "
      "VYSTUPKOD NAZEVSOUB ADRESAR DEFINSOUB POPISSOUB EXPROGRAM SOUBOR_POZADI VYCHOZI_NASTAVENI TXT_RADKY "
      "XNAZEVSOUB XADRESAR XSABLONA  ";
  // A key found in this list without a branch below, such as ZARIZENI, is accepted and changes
  // nothing; a key not found fails the form.
  if (kKeys.find(key) == std::string_view::npos) return Fail(line);
  TReportOutputState& out = ReportOutput();
  TViewerSettings& vs = ViewerSettings();
  TFormOutputSettings& fo = g_output;
  if (key == "ZAKAZ_STRANKOVANI") {
    out.PageBreaksOff = true;
    st_.pagingOff = true;
  } else if (key == "PRUBEZNY_TISK") {
    st_.continuous = true;
  } else if (key == "LPT") {
    if (value != "1" && value != "2" && value != "3") return Fail(line);
    st_.lpt = uint8_t(value[0] - '0');
  } else if (key == "DELKA_STRANKY") {
    if (!IsNumber(value) || std::atol(value.c_str()) < 2 || std::atol(value.c_str()) > 65535) return Fail(line);
    out.PageLength = uint16_t(std::atol(value.c_str()));
  } else if (key == "PEVNA_DELKA_STRANKY") {
    st_.fixedPage = true;
  } else if (key == "STOP_TEXT") {
    st_.noAuxText = true;
  } else if (key == "PRIMY_VYSTUP") {
    vs.DirectOutput = true;
    vs.WindowsPrinterOutput = false;
  } else if (key == "VYSTUPKOD") {
    bool ok = false;
    const uint8_t cp = CodePageOfName(Upper(value), ok);
    if (!ok) return Fail(line);
    common::CodePageSettings().printer = cp;
  } else if (key == "NAZEVSOUB") {
    // The print goes to a file of the output folder (never a device or a
    // path a form chooses).
    if (!common::IsPlainFileName(value)) return Fail(line);
    fo.portText = value;
    out.PrinterNumber = 4;
  } else if (key == "ADRESAR") {
    std::string path;
    if (!ResolveInsideFolder(shell::GetOutputFolder(), value, true, path)) return Fail(line);
    fo.outputFolder = path;
  } else if (key == "DEFINSOUB") {
    if (!common::IsPlainFileName(value)) return Fail(line);
    out.PrinterDefFileName = WithSlash(shell::GetPrinterDefFolder()) + value;
  } else if (key == "POPISSOUB") {
    fo.printerName = value.substr(0, 24);
  } else if (key == "EXPROGRAM") {
    // Only the administrator's own output program may be switched on here.
    const std::string admin = common::TrimText(shell::GlobalSettings().ExtPrgSestav);
    // The comparison ignores case, and it is the administrator's spelling that is stored. An empty
    // setting allows no program; a refused one is logged and the form is read on.
    if (!admin.empty() && Upper(admin) == Upper(value)) {
      vs.OutputProgramName = admin;
      vs.RunOutputProgram = true;
    } else {
      WriteProgramLogLine(std::string("Formulář "_kam) + st_.formFileName +
                          std::string(": EXPROGRAM není povolen správcem - neproveden: "_kam) + value);
    }
  } else if (key == "SOUBOR_POZADI") {
    st_.background = value.substr(0, 12);
  } else if (key == "VYCHOZI_NASTAVENI") {
    fo.directDefaults = true;
    vs.DirectPrintRequest = 1;
  } else if (key == "TXT_RADKY") {
    if (IsNumber(value) && std::atol(value.c_str()) >= 2) fo.textLines = uint16_t(std::atol(value.c_str()));
  } else if (key == "XNAZEVSOUB") {
    if (!common::IsPlainFileName(value)) return Fail(line);
    // The data file's path is built from two keys in either order, and each replaces its own half.
    // With the output folder OUT, XNAZEVSOUB A.TXT gives OUT/A.TXT and XADRESAR SUB then makes it
    // OUT/SUB/A.TXT; the other way round, OUT/SUB/ is completed by the name.
    const std::string folder =
        fo.templateData.empty() ? WithSlash(shell::GetOutputFolder()) : FolderOf(fo.templateData);
    fo.templateData = folder + value;
    st_.insertMode = true;
  } else if (key == "XADRESAR") {
    std::string path;
    if (!ResolveInsideFolder(shell::GetOutputFolder(), value, true, path)) return Fail(line);
    const size_t p = fo.templateData.find_last_of("\\/");
    const std::string name = p == std::string::npos ? std::string() : fo.templateData.substr(p + 1);
    fo.templateData = WithSlash(path) + name;
    st_.insertMode = true;
  } else if (key == "XSABLONA") {
    std::string path;
    if (!ResolveInsideFolder(shell::GetFormsFolder(), value, false, path)) return Fail(line);
    fo.templatePath = path;
    st_.insertMode = true;
  }
  return lrGo;
}

TFormReader::TLineResult TFormReader::ExportLine(const std::string& line) {
  std::string key, value;
  if (!PrepareParameterLine(line, key, value)) return lrGo;
  value = Upper(value);
  if (!g_exchange) g_exchange = std::make_unique<TExchangeParameterBlock>();
  TExchangeParameterBlock& b = *g_exchange;
  if (key == "KODSOUBORU") {
    bool ok = false;
    b.codePage = CodePageOfName(value, ok);
    if (!ok) return Fail(line);
  } else if (key == "PODATHLASENI") {
    b.reportWhenDone = value == "ANO" || value == "1";
  } else if (key == "JMENOSOUBORU" || key == "JMENOSOUBORUH" || key == "JMENOSOUBORUR" || key == "JMENOSOUBORUT") {
    if (!value.empty() && !common::IsPlainFileName(value)) return Fail(line);
    // JMENOSOUBORU and JMENOSOUBORUH both name the header file; if both are given, the later one
    // counts.
    std::string& t = key == "JMENOSOUBORUR" ? b.linesFile : key == "JMENOSOUBORUT" ? b.textsFile : b.headerFile;
    t = value.substr(0, 12);
  } else if (key == "ADRESARSOUBORU") {
    std::string path;
    if (!ResolveInsideFolder(shell::GetOutputFolder(), value, true, path)) return Fail(line);
    b.folder = path;
  } else if (key == "HODNOTAOD") {
    b.valueFrom = value.substr(0, 16);
  } else if (key == "HODNOTADO") {
    b.valueTo = value.substr(0, 16);
  } else {
    return Fail(line);
  }
  return lrGo;
}

// Takes one field as name, type, width, decimals and start column: "#CENA,N,12,2,30" gives CENA of
// type N, 12 wide with 2 decimals from column 30. Pieces after the fifth are ignored, as are lines
// without the leading #. A line with fewer than five pieces warns and is left out, but does not
// stop the form.
void TFormReader::DbfLine(const std::string& line) {
  if (line.empty() || line[0] != '#') return;
  std::vector<std::string> pieces;
  std::string rest = line.substr(1);
  size_t p = 0;
  while (true) {
    const size_t c = rest.find(',', p);
    pieces.push_back(
        common::TrimText(rest.substr(p, c == std::string::npos ? std::string::npos : c - p)).substr(0, 10));
    if (c == std::string::npos) break;
    p = c + 1;
  }
  if (pieces.size() < 5) {
    WarningHook(std::string("Export DBF~Chyba v definici pole."_kam));
    return;
  }
  auto num = [](const std::string& t) { return IsNumber(t) ? int(std::atol(t.c_str())) : 0; };
  TDbfExportField f;
  f.name = Upper(pieces[0]);
  f.type = pieces[1].empty() ? 'C' : pieces[1][0];
  // Capped before the cast, as a larger number would wrap in 8 bits: 300 becomes 255 and not 44.
  // Text that is no number counts as 0.
  f.width = uint8_t(std::min(num(pieces[2]), 255));
  f.decimals = uint8_t(std::min(num(pieces[3]), 255));
  f.startColumn = num(pieces[4]);
  TViewerSettings& vs = ViewerSettings();
  if (!vs.DbfExportDefinition) vs.DbfExportDefinition = std::make_unique<TDbfExportDefinition>();
  vs.DbfExportDefinition->fields.push_back(f);
}

TFormReader::TLineResult TFormReader::ContentLine(const std::string& line) {
  switch (section_) {
    case fsNone: return lrGo;
    case fsTiskarna: return PrinterLine(line);
    case fsExpDbf: return ExportLine(line);
    case fsDbf: DbfLine(line); return lrGo;
    case fsKonec: return lrStop;
    default: break;
  }
  if (!IsStoredSection(section_)) return lrGo;
  // At the limit the reading stops, but the form is not refused: stoppedBig marks it and Read
  // still answers true.
  if (st_.lines.size() >= size_t(kMaxFormLines)) {
    WarningHook("Velky formular...");
    st_.stoppedBig = true;
    return lrStop;
  }
  st_.lines.push_back(line.substr(0, 255));
  const int32_t n = int32_t(st_.lines.size());
  // first and last are 1-based numbers in st_.lines, with 0 for a section without lines. If 7
  // lines are stored already, a section of two lines gets 8 and 9.
  if (st_.first[section_] == 0) st_.first[section_] = n;
  st_.last[section_] = n;
  return lrGo;
}

TFormReader::TLineResult TFormReader::SectionLine(const std::string& line, std::vector<std::string>& rest,
                                                  size_t& next) {
  const size_t close = line.find(']');
  if (close == std::string::npos || close < 1 || close > 19) return Fail(line);
  const std::string key = Upper(line.substr(1, close - 1));
  const TFormSection s = FormSectionOfKey(key);
  if (s == fsNone) return Fail(line);
  // Looks at the line after the header without moving on; that is enough because both users stop
  // the reading. At the end of the text it gives an empty string.
  auto nextLine = [&] {
    std::string t = next < rest.size() ? rest[next] : std::string();
    return common::TrimText(t);
  };
  switch (s) {
    case fsKonec: return lrStop;
    case fsExpDbfGs: CurrentPrintForm().kind = okDbfForGs; return lrStop;
    case fsGshTisk: CurrentPrintForm().kind = okGenHeaders; return lrStop;
    case fsGsrTisk: CurrentPrintForm().kind = okGenLines; return lrStop;
    case fsStdTisk: CurrentPrintForm().kind = okStandard; return lrStop;
    case fsStuTisk: CurrentPrintForm().kind = okStandardOwn; return lrStop;
    case fsPrgTisk:
      CurrentPrintForm().kind = okProgram;
      g_programReport = nextLine().substr(0, 40);
      return lrStop;
    case fsVolTisk:
      CurrentPrintForm().kind = okGroupForms;
      st_.groupFormName = nextLine().substr(0, 12);
      return lrStop;
    // This kind reads on, unlike the others above, because its parameters stand in the lines of
    // the section.
    case fsExpDbf:
      CurrentPrintForm().kind = okDbf;
      if (!g_exchange) g_exchange = std::make_unique<TExchangeParameterBlock>();
      break;
    default: break;
  }
  StartSection(s);
  return lrGo;
}

bool TFormReader::Read(std::string_view text) {
  std::vector<std::string> all = SplitTextLines(text);
  // These fields start afresh with a read; the rest of the state, unusable among them, keeps what
  // the caller passed in.
  st_.groupFormName.clear();
  st_.background.clear();
  st_.insertMode = false;
  st_.lines.clear();
  st_.first.fill(0);
  st_.last.fill(0);
  const size_t count = std::min(all.size(), size_t(kMaxFormLines));
  // The first line of the form is passed over whatever it holds. lineCounter is i + 1, the number
  // of the line in the file counted from 1.
  for (size_t i = 1; i < count; ++i) {
    const std::string& line = all[i];
    st_.lineCounter = int32_t(i + 1);
    TLineResult r = lrGo;
    if (line.size() >= 8 && Upper(line.substr(0, 8)) == "#INCLUDE") {
      r = Include(line);
    } else if (!line.empty() && line[0] == ';') {
      continue;
    } else if (!line.empty() && line[0] == '[') {
      size_t next = i + 1;
      r = SectionLine(line, all, next);
    } else {
      r = ContentLine(line);
    }
    if (r == lrError) return false;
    if (r == lrStop) break;
  }
  return true;
}

}  // namespace

TCurrentPrintForm& CurrentPrintForm() { return g_current; }
std::string& ProgramReportName() { return g_programReport; }
TFormOutputSettings& FormOutputSettings() { return g_output; }
TExchangeParameterBlock* ExchangeParameterBlock() { return g_exchange.get(); }
THook<bool(std::string_view, std::string_view, std::string&)> FormVariableHook{
    [](std::string_view, std::string_view, std::string&) { return false; }};

void ResetPrintFormFiles() {
  g_current = {};
  g_programReport.clear();
  g_output = {};
  g_exchange.reset();
  FormVariableHook.Reset();
}

// The key comes without brackets and in upper case, since the comparison is exact. _PATA and
// _POHYBLIVAPATA share one section, so the later of the two replaces the earlier.
TFormSection FormSectionOfKey(std::string_view key) {
  static const std::pair<std::string_view, TFormSection> kTable[] = {
      {"UVODNILIST", fsUvodniList},
      {"ZAHLAVI", fsZahlavi},
      {"RADEK", fsRadek},
      {"POKRACOVANI", fsPokracovani},
      {"PATA", fsPata},
      {"TISKARNA", fsTiskarna},
      {"DALSIZAHLAVI", fsDalsiZahlavi},
      {"_ZAHLAVI", fsSumZahlavi},
      {"_PATA", fsSumPata},
      {"_POHYBLIVAPATA", fsSumPata},
      {"_HLAVA", fsSumHlava},
      {"_RADEK", fsSumRadek},
      {"TEXT1", fsText1},
      {"TEXT2", fsText2},
      {"DBF", fsDbf},
      {"POHYBLIVAPATA", fsPohyblivaPata},
      {"FORMATVYPISU", fsFormatVypisu},
      {"AKCE", fsAkce},
      {"TYPVYPISU", fsTypVypisu},
      {"ZAHLAVISOUBORU", fsZahlaviSouboru},
      {"PATASOUBORU", fsPataSouboru},
      {"EXP_DBF", fsExpDbf},
      {"_EXP_DBF", fsExpDbfGs},
      {"_PRG_TISK", fsPrgTisk},
      {"_GSH_TISK", fsGshTisk},
      {"_GSR_TISK", fsGsrTisk},
      {"_STD_TISK", fsStdTisk},
      {"_STU_TISK", fsStuTisk},
      {"_VOL_TISK", fsVolTisk},
      {"PARAMETRY", fsParametry},
      {"KONEC", fsKonec},
  };
  for (const auto& [k, s] : kTable)
    if (k == key) return s;
  return fsNone;
}

namespace {

// The whole file; the DOS error of the open or the read (0 when read).
platform::TDosError ReadWholeText(std::string_view fileName, std::string& text) {
  platform::TFileHandle h = platform::InvalidFileHandle;
  platform::TDosError e = platform::OpenFile(fileName, true, true, h);
  if (e != platform::deNone) return e;
  uint64_t size = 0;
  platform::GetFileSize(h, size);
  text.assign(size_t(size), '\0');
  size_t done = 0;
  e = platform::ReadAt(h, 0, text.data(), text.size(), done);
  platform::CloseFile(h);
  // Cut to the bytes really read, so a short read leaves no zero bytes at the end. The error is
  // handed back after the handle is closed, so a failed read does not leak it.
  text.resize(done);
  return e;
}

}  // namespace

bool ReadTextLines(std::string_view fileName, std::vector<std::string>& lines) {
  std::string text;
  if (ReadWholeText(fileName, text) != platform::deNone) return false;
  lines = SplitTextLines(text);
  return true;
}

bool ReadPrintForm(TPrintFormState& st, std::string_view text) {
  TFormReader reader(st);
  const bool ok = reader.Read(text) && !st.unusable;
  TFormOutputSettings& fo = g_output;
  // Passed to the viewer after the reader has finished, because the template and its data file
  // come from keys that may stand in any order.
  if (!fo.templatePath.empty()) {
    TViewerSettings& vs = ViewerSettings();
    vs.TemplateOutput = true;
    vs.TemplatePath = fo.templatePath;
    vs.TemplateDataPath = fo.templateData;
  }
  return ok;
}

bool LoadPrintForm(TPrintFormState& st, std::string_view fileName) {
  // Set before the reading: #INCLUDE finds its folder through this name, and error messages show
  // it.
  st.formFileName = std::string(fileName);
  std::string text;
  const platform::TDosError e = ReadWholeText(fileName, text);
  if (e != platform::deNone) {
    if (!common::SmallDialogSources().reportFileError("Formuláře"_kam, fileName, int(e)))
      WarningHook(std::string("Formuláře~"_kam) + std::string(fileName));
    return false;
  }
  WaitBoxHook("Načítám formulář dokladu"_kam);
  const bool ok = ReadPrintForm(st, text);
  CloseWindowHook();
  return ok;
}

// Joins value to base and answers false, with path empty, for a value it refuses. Backslashes
// become slashes: base OUT and value A\B give OUT/A/B. The base itself is not tested for links,
// and a missing component is no error when createFolder is false, so the caller learns of it on
// opening the file.
bool ResolveInsideFolder(std::string_view base, std::string_view value, bool createFolder, std::string& path) {
  path.clear();
  std::string v = common::TrimText(value);
  for (char& c : v)
    if (c == '\\') c = '/';
  if (v.empty() || base.empty()) return false;
  if (v[0] == '/' || (v.size() >= 2 && v[1] == ':')) return false;
  // No "." or ".." component.
  size_t p = 0;
  while (p <= v.size()) {
    const size_t e = v.find('/', p);
    const std::string part = v.substr(p, e == std::string::npos ? std::string::npos : e - p);
    // Whole components are compared: A/../B is refused, while a name such as A..B passes.
    if (part == ".." || part == ".") return false;
    if (e == std::string::npos) break;
    p = e + 1;
  }
  while (!v.empty() && v.back() == '/') v.pop_back();
  std::string b(base);
  for (char& c : b)
    if (c == '\\') c = '/';
  b = WithSlash(b);
  // No link on the way: each component is checked before it is used.
  std::string at = b;
  p = 0;
  while (p < v.size()) {
    const size_t e = v.find('/', p);
    at += v.substr(p, e == std::string::npos ? std::string::npos : e - p);
    struct stat s {};
    const std::string native = platform::NativeFileName(at);
    // lstat looks at the link itself, where stat would follow it to its target. Missing folders
    // are made one by one, so that a step is tested before the next is built on it; the last one
    // is made after the loop.
    if (::lstat(native.c_str(), &s) == 0) {
      if (S_ISLNK(s.st_mode)) return false;
    } else if (createFolder && e != std::string::npos) {
      if (!common::CreateDirectoryPath(at)) return false;
    }
    if (e == std::string::npos) break;
    at += '/';
    p = e + 1;
  }
  if (createFolder && !common::DirectoryExists(at) && !common::CreateDirectoryPath(at)) return false;
  path = at;
  return true;
}

// Answers the text between the first two quotes of the first FORMATVYPISU line that contains the
// field's name and a quote. The name is matched anywhere in the line, so @CENA also fits a line
// for @CENA2. Without a closing quote the rest of the line is taken, and without a match the
// result is empty.
std::string FieldPicture(const TPrintFormState& st, std::string_view field) {
  const int n = st.SectionLines(fsFormatVypisu);
  for (int i = 0; i < n; ++i) {
    const std::string& l = st.Line(fsFormatVypisu, i);
    if (l.find(field) == std::string::npos) continue;
    const size_t a = l.find('\'');
    if (a == std::string::npos) continue;
    const size_t b = l.find('\'', a + 1);
    return l.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
  }
  return {};
}

// pos must point at the @. In "Kc @CENA1;" with pos 3 the name is @CENA1 and the answer 9. The
// name is cut at 20 characters with its @, yet the answer is the end of the whole run, so the
// caller blanks all of it. As @ is a field character too, @A@B is one name.
size_t CollectField(const std::string& line, size_t pos, std::string& name) {
  size_t e = pos + 1;
  auto fieldChar = [](char c) {
    return c == '%' || c == '&' || c == '@' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
  };
  while (e < line.size() && fieldChar(line[e])) ++e;
  name = line.substr(pos, std::min<size_t>(e - pos, 20));
  return e;
}

std::string FillFields(const std::string& source, bool insertMode,
                       const std::function<bool(const std::string& name, std::string& value)>& lookup) {
  std::string line = source;
  size_t at;
  while ((at = line.find('@')) != std::string::npos) {
    std::string name;
    const size_t end = CollectField(line, at, name);
    // Blanked before the lookup: a name without a value then leaves spaces, and the loop cannot
    // meet the same marker again.
    for (size_t i = at; i < end; ++i) line[i] = ' ';
    std::string value;
    if (!lookup(name, value)) continue;
    const size_t inner = value.find('@');
    if (inner != std::string::npos) value[inner] = '\0';
    const bool insert = insertMode || (end < line.size() && (line[end] == '"' || line[end] == '<'));
    // The form's own text keeps its printer tags; a value is data and
    // prints as it stands (its carets doubled). It covers as many columns
    // as it shows.
    if (insert) {
      // Inserting moves the text behind the marker, while overwriting keeps its columns: "@CENA
      // Kc" with the value 12 becomes "12 Kc" here and "12    Kc" below.
      line.erase(at, end - at);
      line.insert(at, EscapeReportData(common::TrimText(value)));
    } else {
      const size_t shown = value.size();
      // shown is the value's width before its carets are doubled, so it replaces just the columns
      // it will fill in print. The line is lengthened first to give a value near its end room.
      if (line.size() < at + shown) line.resize(at + shown, ' ');
      line.replace(at, shown, EscapeReportData(value));
    }
    if (line.size() > 255) line.resize(255);
  }
  for (char& c : line)
    if (c == '\0') c = '@';
  return line;
}

void ReportFormLineError(const TPrintFormState& st, std::string_view line) {
  WarningHook(std::string("Chyba v zadání formuláře~\x01Soubor \x01[\x02"_kam) + st.formFileName + "\x02] ~" +
              std::string("\x01Řádek  \x01[\x02"_kam) + std::to_string(st.lineCounter) + "\x02] ~" +
              std::string("\x01Výraz  \x01[\x03"_kam) + std::string(line.substr(0, 40)) + "\x03]~");
}

}  // namespace orb::print
