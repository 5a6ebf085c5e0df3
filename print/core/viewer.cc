// The viewer without its window: settings, hooks, ports, the viewed file's
// lines, the output file of printer 4 and the DBF export of the lines.
#include "print/core/viewer.h"

#include <sys/stat.h>

#include <algorithm>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/codepage.h"
#include "common/document_services.h"
#include "exchange/core/dbf_file.h"
#include "platform/file.h"
#include "recfile/rebuild.h"
#include "recfile/record_file.h"
#include "print/core/print_form.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"

namespace orb::print {

namespace {

std::unique_ptr<TViewerState> g_viewer;
TViewerSettings g_settings;
TPrintPorts g_ports;

constexpr std::string_view kViewerTitle = "Prohlížeč textových souborů"_kam;
// The key Esc (platform/keys.h): without the screens the viewer leaves at once.
constexpr uint16_t kEscKey = 0x011B;

std::string CleanName(std::string_view name) {
  std::string out;
  for (char c : name) {
    // A doubled backslash becomes one, except at the very start, where the size test lets the
    // second one through, so a name beginning with two backslashes keeps both.
    if (c == '\\' && !out.empty() && out.back() == '\\' && out.size() > 1) continue;
    out += c;
  }
  return out.substr(0, 255);
}

std::string ShortName(std::string_view name) {
  const size_t slash = name.find_last_of("\\/");
  std::string s(slash == std::string_view::npos ? name : name.substr(slash + 1));
  return s.substr(0, 12);
}

std::string FolderWithSlash(std::string f) {
  if (!f.empty() && f.back() != '\\' && f.back() != '/') f += '\\';
  return f;
}

}  // namespace

std::string TrimSpaces(std::string_view s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  const size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

int32_t TViewerState::LastTopLine() const {
  return lineCount > windowRows ? lineCount - windowRows + 1 : std::max<int32_t>(lineCount, 1);
}

// Show asks ViewReportHook for its default at the time of the call, not when this object is built.
TViewerScreen::TViewerScreen()
    : Show([](std::string_view fileName) { recfile::ViewReportHook.Default()(fileName); }),
      PrintRange([](int32_t&, int32_t&, int32_t, uint8_t) { return false; }),
      ViewerKey([] { return kEscKey; }) {}

TViewerScreen& ViewerScreen() {
  static TViewerScreen s;
  return s;
}

TViewerHooks::TViewerHooks()
    : PrintRange(ViewerScreen().PrintRange, TStandIn{"ViewerHooks.PrintRange", "trade-documents"}),
      ViewerKey(ViewerScreen().ViewerKey, TStandIn{"ViewerHooks.ViewerKey", "shell"}) {}

std::string PrintOutputFolder() {
  const TFormOutputSettings& fo = FormOutputSettings();
  // The form's own folder counts only while a form is printing and only when it is not empty;
  // PrintPort follows the same rule.
  return fo.printing && !fo.outputFolder.empty() ? fo.outputFolder : shell::GetOutputFolder();
}

std::string PrintPort() {
  const TFormOutputSettings& fo = FormOutputSettings();
  return fo.printing && !fo.portText.empty() ? fo.portText : shell::InstallationRecord().InsOutFName.str();
}

TViewerHooks& ViewerHooks() {
  static TViewerHooks h;
  return h;
}

TViewerSettings& ViewerSettings() { return g_settings; }
TPrintPorts& PrintPorts() { return g_ports; }
TViewerState* Viewer() { return g_viewer.get(); }

TViewerState& OpenViewerState() {
  // A state that is already open is destroyed here, so pointers from Viewer() and references from
  // an earlier call must not be used afterwards.
  g_viewer = std::make_unique<TViewerState>();
  return *g_viewer;
}

void CloseViewerState() { g_viewer.reset(); }

void ResetViewer() {
  g_viewer.reset();
  g_settings = TViewerSettings{};
  g_ports = TPrintPorts{};
  // Builds the hooks anew from what ViewerScreen() holds now; ViewerScreen() itself is not reset.
  ViewerHooks() = TViewerHooks{};
}

void ViewReport(std::string_view fileName) { ViewerScreen().Show(fileName); }

std::string ViewerLine(int32_t n) {
  const TViewerState* v = g_viewer.get();
  // No open viewer and a number outside 1..lineCount both give an empty text, which the caller
  // cannot tell from a blank line.
  if (!v || n < 1 || n > v->lineCount) return {};
  const size_t start = v->lineStarts[size_t(n - 1)];
  // The search stops at CR or LF, so neither becomes part of the line; a last line without a line
  // end runs to the end of the text.
  size_t end = v->text.find_first_of("\r\n", start);
  if (end == std::string::npos) end = v->text.size();
  return v->text.substr(start, std::min<size_t>(end - start, 255));
}

bool LoadViewerFile(std::string_view fileName) {
  // An open state is used again, so window size and search text survive a load, while names,
  // position, lines and text are set afresh. After a failure the state stays open with loadError
  // set and no lines.
  if (!g_viewer) g_viewer = std::make_unique<TViewerState>();
  TViewerState& v = *g_viewer;
  v.fileName = CleanName(fileName);
  v.shortName = ShortName(v.fileName);
  v.firstLine = v.firstColumn = 1;
  v.lineCount = 0;
  v.lineStarts.clear();
  v.text.clear();
  v.loadError = false;
  platform::TFileHandle h = -1;
  platform::TDosError e = platform::OpenFile(v.fileName, true, true, h);
  if (e != 0) {
    common::SmallDialogSources().reportFileError(kViewerTitle, v.fileName, e);
    v.loadError = true;
    return false;
  }
  uint64_t size = 0;
  if (platform::GetFileSize(h, size) != 0) {
    WarningHook(std::string("Chyba při čtení souboru"_kam));
    v.fileSize = -1;
    v.loadError = true;
    platform::CloseFile(h);
    return false;
  }
  v.fileSize = int64_t(size);
  v.text.resize(size);
  size_t done = 0;
  e = platform::ReadAt(h, 0, v.text.data(), v.text.size(), done);
  platform::CloseFile(h);
  // A read that ends early without an error code is a failure too and is reported as 30, since the
  // lines would be incomplete.
  if (e != 0 || done != size) {
    common::SmallDialogSources().reportFileError(kViewerTitle, v.fileName, e ? e : 30);
    v.loadError = true;
    return false;
  }
  // The work file: the byte position where each line begins.
  v.workFile = shell::GetViewerWorkFileName();
  recfile::ProgressHooks.Open(v.fileName);
  recfile::ProgressHooks.SetLine(2, "Načítám textový soubor"_kam);
  size_t pos = 0;
  // The first entry is 0 and every line then adds its end, which is the start of the next one.
  // "ab", LF, "cd" gives 0, 3, 5 and a lineCount of 2, so the vector holds one entry more than
  // there are lines; an empty file gives just 0 and no lines.
  v.lineStarts.push_back(0);
  while (pos < v.text.size() && v.lineCount < 2000000000) {
    size_t nl = v.text.find('\n', pos);
    size_t next = nl == std::string::npos ? v.text.size() : nl + 1;
    v.bytesRead += int64_t(next - pos);
    pos = next;
    v.lineStarts.push_back(uint32_t(pos));
    ++v.lineCount;
    recfile::ProgressHooks.Step();
  }
  recfile::ProgressHooks.Close();
  std::string work;
  // Each position takes four bytes, lowest first, whatever the machine's byte order: 259 is stored
  // as 3, 1, 0, 0.
  for (uint32_t s : v.lineStarts)
    for (int i = 0; i < 4; ++i) work += char((s >> (8 * i)) & 0xFF);
  platform::TFileHandle w = -1;
  // ViewerLine takes its positions from lineStarts in memory, so loading still succeeds when the
  // work file cannot be created.
  if (platform::CreateFile(v.workFile, w) == 0) {
    size_t wd = 0;
    platform::WriteAt(w, 0, work.data(), work.size(), wd);
    platform::CommitFile(w);
    platform::CloseFile(w);
  }
  // Has to follow the counting loop, because it is worked out from lineCount.
  v.lastTopLine = v.LastTopLine();
  v.marks = {};
  v.busy = false;
  return true;
}

std::string HtmlEscape(std::string_view text) {
  std::string out;
  // Double quotes are replaced as well, so the result also fits into a double-quoted attribute.
  // Text that is already escaped is escaped again: "&lt;" becomes "&amp;lt;".
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else if (c == '"') out += "&quot;";
    else out += c;
  }
  return out;
}

// The name is checked before the folder is put in front of it. The path is already filled when the
// link test runs, so a caller may use it only when the answer is true; the reason is filled only
// when it is false.
bool ResolveOutputFile(std::string_view folder, std::string_view port, std::string_view viewedFile, std::string& path,
                       std::string& why) {
  std::string name = TrimSpaces(port);
  const std::string viewed = shell::FileNamePart(viewedFile);
  // An empty port text takes the name of the viewed file, which then passes the same checks as a
  // typed one.
  if (name.empty()) name = viewed;
  // Two dots are refused anywhere in the name, so "A..B" fails as well as "..".
  if (name.find_first_of("\\/:") != std::string::npos || name == "." || name == ".." ||
      name.find("..") != std::string::npos) {
    why = std::string("Název výstupního souboru musí ležet ve výstupním adresáři: "_kam) + name;
    return false;
  }
  const size_t dot = name.rfind('.');
  // With "SALES.LST" in the viewer, "*.TXT" gives "SALES.TXT" and a bare "*" gives "SALES".
  if (name.substr(0, dot) == "*") {
    const size_t vdot = viewed.rfind('.');
    name = viewed.substr(0, vdot) + (dot == std::string::npos ? std::string() : name.substr(dot));
  }
  path = FolderWithSlash(std::string(folder)) + name;
  // A link may not lead out of the output folder.
  struct stat st {};
  // lstat looks at the link itself, where stat would follow it. A file that does not exist yet
  // makes lstat fail and is accepted; a link is refused wherever it points.
  if (::lstat(platform::NativeFileName(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    why = std::string("Výstupní soubor je odkaz mimo výstupní adresář: "_kam) + name;
    return false;
  }
  return true;
}

void ExportViewerDbf() {
  TViewerState* v = Viewer();
  TViewerSettings& s = ViewerSettings();
  if (!v || !s.DbfExportDefinition) return;
  std::string port = TrimSpaces(PrintPort());
  const size_t dot = port.rfind('.');
  // The extension is exchanged before the name is resolved, so a port text of "*.TXT" becomes
  // "*.DBF" and takes the viewed file's name.
  port = (dot == std::string::npos ? port : port.substr(0, dot)) + ".DBF";
  std::string name, why;
  if (!ResolveOutputFile(PrintOutputFolder(), port, v->fileName, name, why)) {
    WarningHook(std::string("Export DBF~") + why);
    return;
  }
  common::TCodePage cp = common::CodePageSettings().printer;
  // The reference is about to point at the local cp, so the old one is kept and must be put back
  // before this function ends; the return above comes before the change.
  common::TCodePage* saved = exchange::DbfCodePageState().reference;
  exchange::SetDbfCodePageReference(&cp);
  auto engineError = [](int32_t e, const exchange::TDbfFile& dbf) {
    WarningHook(std::string("Export DBF") + std::to_string(e) + " : " + dbf.ErrorDetail());
  };
  bool ok = true;
  {
    // The inner block ends the life of the DBF object before the old code page reference is put
    // back.
    exchange::TDbfFile dbf(name);
    for (const TDbfExportField& fd : s.DbfExportDefinition->fields)
      dbf.DbfAddField(fd.name, fd.type, fd.width, fd.decimals);
    dbf.DbfCreate();
    if (int32_t e = dbf.DbfTakeError(); e != 0) {
      engineError(e, dbf);
      ok = false;
    }
    // The first error clears ok and ends the loop, so one failed export gives one message and not
    // one for each line.
    for (int32_t n = 1; ok && n <= v->lineCount; ++n) {
      // The columns count the printed text: a doubled data caret is one.
      std::string line = ViewerLine(n);
      // The search goes on behind the caret that is kept, so "^^^^" becomes "^^" and not a single
      // caret.
      for (size_t c = line.find("^^"); c != std::string::npos; c = line.find("^^", c + 1)) line.erase(c, 1);
      for (const TDbfExportField& fd : s.DbfExportDefinition->fields) {
        // Columns count from 1 and smaller values are taken as 1: column 11 starts at index 10. A
        // line that ends before the column gives an empty field, because substr would throw beyond
        // the end.
        const size_t start = size_t(std::max(fd.startColumn, 1) - 1);
        dbf.DbfSetFieldText(fd.name, start < line.size() ? line.substr(start, fd.width) : std::string());
      }
      dbf.DbfAppendRecord();
      if (int32_t e = dbf.DbfTakeError(); e != 0) {
        engineError(e, dbf);
        ok = false;
      }
    }
    // Called after a failure too; an error from closing is shown only when no earlier one was.
    dbf.DbfDone();
    if (int32_t e = dbf.DbfTakeError(); ok && e != 0) {
      engineError(e, dbf);
      ok = false;
    }
  }
  exchange::SetDbfCodePageReference(saved);
  if (ok && s.ShowOutputMessages)
    ReportHook(std::string("Export~Výstup uložen do souboru :~\x01"_kam) + platform::ShownPath(name));
}

}  // namespace orb::print
