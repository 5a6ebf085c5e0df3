/*
 * Brings linking files from configured folders or diskettes into the period's data folder, led by
 * an editable text prescription. ReadImportPrescription turns its lines into masks and judges each
 * from what lies at the source and in the period folder. ImportSelectedFiles then walks the
 * selected lines of that state, asks for diskettes, has CopyLinkFiles do the copying and writes a
 * protocol. Since the masks are user text, the folder is confined by ResolveDrivePath and the name
 * checked by IsLinkingFileName, both on reading and again on copying.
 */
#include "closing/core/link_import.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/core/link_export_paths.h"
#include "exchange/core/disk_copies.h"
#include "exchange/core/file_utils.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "recfile/rebuild.h"
#include "records/shell/install_record.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"

namespace orb::closing {

namespace {

namespace fs = std::filesystem;

// The selected and imported marks also stand in the legend that WriteDefaultPrescription writes; a
// prescription file already on disk keeps the marks it was written with.
constexpr char kSelectedMark = '\x10', kSelectedEnd = '\x11', kImportedMark = char(251);

std::string Repeat(std::string_view piece, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += piece;
  return out;
}

// The DOS mask split into its folder and file-name part.
void SplitMask(std::string_view mask, std::string& folder, std::string& name) {
  const size_t at = mask.find_last_of("\\/");
  folder = at == std::string::npos ? std::string() : std::string(mask.substr(0, at + 1));
  name = std::string(at == std::string::npos ? mask : mask.substr(at + 1));
}

struct TFound {
  std::string name, path;
  int64_t time = 0;
};

// Seconds of the file clock, whose epoch need not be that of calendar time: use the value only to
// compare two files, never as a date.
int64_t TimeOf(const fs::path& p) {
  std::error_code ec;
  const auto t = fs::last_write_time(p, ec);
  return ec ? 0 : int64_t(std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count());
}

// The regular files of the Linux folder whose names fit the mask, by name.
std::vector<TFound> Matches(const std::string& folder, std::string_view mask) {
  std::vector<TFound> out;
  std::error_code ec;
  // The error-code forms make a missing or unreadable folder an empty result instead of an
  // exception.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code linkEc;
    // A link may lead out of the drive's folder: it is never copied.
    if (it->is_symlink(linkEc)) {
      // Reported only when the name fits the mask, so unrelated links in the folder raise no
      // message.
      if (shell::MaskMatches(mask, name)) platform::SymbolicLinkRefusedHook(it->path().string());
      continue;
    }
    if (!it->is_regular_file(ec)) continue;
    if (shell::MaskMatches(mask, name)) out.push_back({name, it->path().string(), TimeOf(it->path())});
  }
  // Directory order is unspecified; sorting makes the first match, whose time the prescription
  // reader uses, the same on every run.
  std::sort(out.begin(), out.end(), [](const TFound& a, const TFound& b) { return a.name < b.name; });
  return out;
}

// The own linking format: "S" first and "_" third ("SP_A0324.DAT").
bool IsOwnLinkingFile(std::string_view name) {
  return name.size() >= 3 && (name[0] == 'S' || name[0] == 's') && name[2] == '_';
}

// What a mask finds on a medium: the matching files, and an own linking file
// that the export spread over several diskettes. Such a medium holds only a
// part ("SP_A0324.001") beside its SAVEINFO, which names the whole file; the
// whole name stands for it so that the restore can join the parts.
std::vector<TFound> Candidates(const std::string& folder, std::string_view mask) {
  std::vector<TFound> out = Matches(folder, mask);
  exchange::TSaveInfo info;
  std::error_code ec;
  bool anyInfo = false;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end && !anyInfo; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    // "SAVEINFO.001" has 12 characters, matches in the first nine and does not end in "000", so it
    // counts; "SAVEINFO.000" does not.
    anyInfo = n.size() == 12 && common::KamUpCaseText(n.substr(0, 9)) == "SAVEINFO." && n.substr(9) != "000";
  }
  if (!anyInfo || !exchange::ReadSaveInfo(folder + "/" + "SAVEINFO", info, "Spojovací soubor ORBANEX"_kam)) return out;
  // The name comes from the content of the medium, not from a directory entry, so it must pass the
  // own-format test, the permitted masks and the mask of the line.
  if (!IsOwnLinkingFile(info.fileName) || !IsLinkingFileName(info.fileName) || !shell::MaskMatches(mask, info.fileName))
    return out;
  for (const TFound& f : out)
    if (common::KamUpCaseText(f.name) == info.fileName) return out;
  // This path may name a file that does not exist, and the time is 0. Users of the list must not
  // assume the file can be opened; CopyLinkFiles tests for it before comparing and deleting.
  out.push_back({info.fileName, folder + "/" + info.fileName, 0});
  return out;
}

// The source folder of a mask as a Linux path; false when the mask leads
// out of its drive's folder.
bool SourceFolder(std::string_view mask, std::string& native, std::string& name, char& drive) {
  // Only the folder is resolved. The name may hold wildcards and is returned even when the folder
  // is refused.
  std::string folder;
  SplitMask(mask, folder, name);
  return ResolveDrivePath(folder, native, drive);
}

bool SameBytes(const std::string& a, const std::string& b) {
  // A file that cannot be opened counts as different, so a moving import then keeps its source.
  // The four-iterator comparison also fails on unequal lengths.
  std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
  if (!x || !y) return false;
  return std::equal(std::istreambuf_iterator<char>(x), std::istreambuf_iterator<char>(),
                    std::istreambuf_iterator<char>(y), std::istreambuf_iterator<char>());
}

// The header routine is passed as a callback without arguments, so the period reaches it through
// this variable, which must be set before the report is opened.
std::string g_headerPeriod;
void ImportProtocolHeader() {
  common::PrintPageHeaderMedium("Import spojovacích souborů"_kam,
                                std::string("Protokol zpracování za období "_kam) + g_headerPeriod, "");
}

// Fields count from 1 and are returned untrimmed: field 2 of "a; b;c" is " b". A line with too few
// semicolons gives an empty text.
std::string Word(std::string_view line, int n) {
  size_t start = 0;
  for (int i = 1; i < n; ++i) {
    const size_t at = line.find(';', start);
    if (at == std::string_view::npos) return {};
    start = at + 1;
  }
  const size_t end = line.find(';', start);
  return std::string(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

}  // namespace

// With period "03/24", "SP_?mmrr.DAT" becomes "SP_?0324.DAT"; "rm" becomes the year letter and the
// month's digit character. Only lower-case placeholders are replaced, anywhere in the path,
// folders included. A period shorter than five characters gives "00" for the year.
std::string ExpandImportMask(std::string_view mask, std::string_view period, char drive) {
  std::string out(mask);
  const std::string mm(period.substr(0, 2)), rr(period.size() >= 5 ? period.substr(3, 2) : "00");
  const int month = std::atoi(mm.c_str());
  const std::string rm = std::string(1, common::PeriodYearLetter(period)) + common::DigitChar(month);
  for (const auto& [what, with] : {std::pair<std::string, std::string>{"mm", mm}, {"rr", rr}, {"rm", rm}}) {
    // The search goes on behind the inserted text, so a replacement is not searched for the same
    // placeholder again.
    for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + with.size()))
      out.replace(at, what.size(), with);
  }
  return WithDrive(out, drive);
}

// Called with real file names and also with the masks of the prescription, so a line asking for
// anything else is refused before its folder is listed.
bool IsLinkingFileName(std::string_view nameOrMask) {
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  const auto orDefault = [](std::string_view mask, const char* standard) {
    // A blank installation setting means the standard mask, not a mask that fits nothing.
    const std::string t = common::TrimText(mask);
    return t.empty() ? std::string(standard) : t;
  };
  const std::string masks[] = {"S?_?????.DAT", "S?_?????.DBF", orDefault(ins.MaskaAgro.view(), "B???????.*"),
                               orDefault(ins.MaskaDaxo.view(), "*.C??"),
                               orDefault(ins.MaskaDbfCom.view(), "UC??????.DBF")};
  return std::any_of(std::begin(masks), std::end(masks),
                     [&](const std::string& m) { return shell::MaskMatches(m, nameOrMask); });
}

// The text must stay readable for ReadImportPrescription: caption first, mask second, semicolons
// between, the list between the two bracketed markers. The "rm" in the masks is left unexpanded,
// so one file serves every period.
bool WriteDefaultPrescription(const std::string& fileName, std::string_view title) {
  const std::string rule = std::string("───────────────────────────────;──────────────────────────;   @NADPIS"_kam);
  const std::string lines[] = {
      Repeat("═"_kam, 78),
      std::string("Soubor pro import externích spojovacích souborů do účetnictví programu ORBANEX"_kam),
      std::string("Platí od 10.4.1996 pro verze 7.04 a vyšší."_kam),
      Repeat("═"_kam, 78),
      "[Zacatek]",
      std::string("        * Subsystém *          ;       * Soubory *        ;   @NADPIS"_kam),
      rule,
      " 1. Mzdy;                        DAXO\\COM\\M??????0.Crm;",
      std::string(" 2. Zásoby;                      DAXO\\COM\\SKH????0.Crm;"_kam),
      std::string(" 3. Zásoby jiného počítače;      A:\\SKH???20.Crm;"_kam),
      " 4. Majetek;                     DAXO\\COM\\E??????0.Crm;",
      std::string(" 5. Zvířata;                     DAXO\\COM\\Z??????0.Crm;"_kam),
      rule,
      std::string(" <") + kSelectedMark +
          std::string("> vybráno pro import        ; Import spustíte klávesou ;   @NADPIS"_kam),
      " <!> soubor nebyl nalezen      ;         <ENTER>.         ;   @NADPIS",
      std::string(" <") + kImportedMark +
          std::string("> import byl už proveden    ;                          ;   @NADPIS"_kam),
      "[Konec]"};
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  // Through the file layer: a link at the name (also one leading nowhere)
  // is refused, never written through.
  const platform::TDosError e = platform::ReplaceFileContents(fileName, text);
  if (e != platform::deNone) {
    ReportFileError(title, fileName, e);
    return false;
  }
  return true;
}

bool ReadImportPrescription(TImportState& s, std::string_view period) {
  s.Lines.clear();
  s.LongestCaption = s.LongestMask = 0;
  std::string prescription = common::TrimText(shell::InstallationRecord().InsFrmExtSpoj.view());
  if (prescription.empty()) prescription = "EXT_SPOJ.F01";
  // Only the file-name part of the setting counts; the prescription is looked for in the forms
  // folder whatever folder the setting names.
  const std::string name = shell::GetFormsFolder() + "\\" + shell::FileNamePart(prescription);
  if (!shell::FileExists(name)) {
    // On first use the default is written and then read like any other prescription.
    if (!shell::CreateDirectoryPath(shell::GetFormsFolder()) || !WriteDefaultPrescription(name, s.Title)) return false;
  }
  std::ifstream in(shell::NativePath(name), std::ios::binary);
  if (!in) {
    // The stream gives no DOS error code, so access denied is reported for any reason the file did
    // not open.
    ReportFileError(s.Title, name, platform::deAccessDenied);
    return false;
  }
  const std::string periodFolder = shell::NativePath(shell::GetPeriodDataFolder());
  bool started = false;
  for (std::string line; std::getline(in, line);) {
    // getline removes only the line feed; a carriage return left behind would end up in the last
    // field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Tested before the start marker, so an end marker ends the reading wherever it stands.
    if (line.find("[Konec]") != std::string::npos) break;
    if (!started) {
      started = line.find("[Zacatek]") != std::string::npos;
      continue;
    }
    if (s.Lines.size() >= kMaxImportLines) break;
    TImportLine l;
    l.Caption = Word(line, 1).substr(0, 60);
    // Both flags are searched for in the whole line, so their field does not matter. A move line
    // has its source deleted once the copy compares equal.
    l.Heading = line.find("@NADPIS") != std::string::npos;
    l.Move = line.find("@VYMAZ") != std::string::npos;
    if (l.Heading) {
      l.Mask = Word(line, 2).substr(0, 79);
    } else {
      l.Mask = ExpandImportMask(common::TrimText(Word(line, 2)), period, TransferDrives().CurrentDrive).substr(0, 79);
      std::string folder, fileName;
      char drive = 0;
      const bool inside = SourceFolder(l.Mask, folder, fileName, drive);
      l.Removable = IsRemovableDrive(drive);
      l.Refused = !inside || !IsLinkingFileName(fileName);
      // Diskette drives are not searched here, as the right disk may not be inserted yet; Found
      // stays false for them until the import asks.
      if (!l.Refused && !l.Removable) {
        const std::vector<TFound> found = Matches(folder, fileName);
        if (!found.empty()) {
          l.Found = true;
          l.SourceTime = found.front().time;
        }
      }
      if (!l.Refused) {
        // The same mask is applied to the period folder, so one fitting file there is enough to
        // mark the line as imported.
        const std::vector<TFound> there = Matches(periodFolder, fileName);
        if (!there.empty()) {
          l.Imported = true;
          if (l.Found) l.TargetTime = there.front().time;
        }
      }
      // Preselects what is new. A fixed-drive file of time 200 is selected over an imported one of
      // time 100, but not over one of time 200. A diskette line cannot be compared, so it is
      // selected only while nothing fitting has been imported.
      l.Selected =
          !l.Refused && (l.Found ? (!l.Imported || l.SourceTime > l.TargetTime) : (!l.Imported && l.Removable));
      // A diskette line that is not refused stays available even though no file was seen.
      l.Disabled = l.Refused || (!l.Removable && !l.Found);
    }
    s.LongestCaption = std::max(s.LongestCaption, l.Caption.size());
    s.LongestMask = std::max(s.LongestMask, l.Mask.size());
    s.Lines.push_back(std::move(l));
  }
  return true;
}

std::string ImportLineText(const TImportState& s, const TImportLine& l) {
  if (l.Heading) return l.Caption;
  std::string t(1, l.Selected ? kSelectedMark : ' ');
  t += l.Caption + " ";
  // The imported mark wins over "!", so a line whose source has since gone still shows as
  // imported.
  t += l.Imported ? kImportedMark : (!l.Removable && !l.Found) ? '!' : ' ';
  // One less than the longest caption, because the end mark follows. With a longest caption of 40,
  // a caption of 20 makes 23 characters, gets 16 blanks and ends at 40. Captions close to the
  // longest get no blanks and run past it.
  const size_t width = s.LongestCaption > 0 ? s.LongestCaption - 1 : 0;
  if (t.size() < width) t.append(width - t.size(), ' ');
  t += l.Selected ? kSelectedEnd : ' ';
  return t;
}

bool CopyLinkFiles(std::string_view sourceMask, const std::string& targetFolder, bool move) {
  std::string folder, mask;
  char drive = 0;
  if (!SourceFolder(sourceMask, folder, mask, drive)) return false;
  // A diskette drive is the one the import resolved: the restore asks for the
  // further diskettes of a split file in the same folder.
  const bool removable = IsRemovableDrive(drive);
  // Taken before the hook is replaced; asking the hook from inside the new function would call
  // that function again.
  const auto otherDrives = exchange::TransferDriveFolderHook.Get();
  THookScope<std::string(char)> drives(exchange::TransferDriveFolderHook,
                                       [&](char letter) { return letter == drive ? folder : otherDrives(letter); });
  // One file that arrived makes the result true; a file that fails is skipped and the others still
  // go on.
  bool any = false;
  for (const TFound& f : Candidates(folder, mask)) {
    // Only linking files reach the period folder, whatever the mask found.
    if (!IsLinkingFileName(f.name)) continue;
    const std::string target = targetFolder + "/" + f.name;
    if (IsOwnLinkingFile(f.name)) {
      // The own format may span diskettes: joined back from its parts (a
      // plain file without SAVEINFO is copied as it is).
      std::string source = removable ? std::string(1, drive) + ":\\" + f.name : f.path;
      exchange::DiskAlreadyAskedFor() = false;  // the first diskette is in the drive
      if (!exchange::RestoreFileAcrossDisks(source, target, "Spojovací soubor ORBANEX"_kam)) continue;
      any = true;
      // Only a whole file on this medium goes; parts on several diskettes stay.
      if (std::error_code ec; move && fs::exists(f.path, ec) && SameBytes(f.path, target)) platform::DeleteFile(f.path);
      continue;
    }
    if (!CopyFileChecked(f.path, target, "Import spojovacích souborů"_kam)) continue;
    any = true;
    // The source goes only when its copy reads back equal, and only the
    // very file that was copied.
    if (move && SameBytes(f.path, target)) platform::DeleteFile(f.path);
  }
  return any;
}

void ImportSelectedFiles(TImportState& s, std::string_view period) {
  shell::CreateDirectoryPath(shell::GetListFolder());
  print::ReportOutput().ReportFileName = shell::GetListFolder() + "\\" + shell::GetFileName(20);
  g_headerPeriod = std::string(period);
  // A true result ends the import before any file is copied, so nothing is imported without its
  // protocol.
  if (print::OpenReportOutput(ImportProtocolHeader)) return;
  ImportProtocolHeader();
  const std::string targetDos = shell::GetPeriodDataFolder();
  shell::CreateDirectoryPath(targetDos);
  const std::string target = shell::NativePath(targetDos);
  for (TImportLine& l : s.Lines) {
    if (!l.Selected || l.Heading) continue;
    print::WriteReportLine(std::string("Popis souboru  : "_kam) + common::TrimText(l.Caption));
    print::WriteReportLine(std::string("Název souboru  : "_kam) + l.Mask);
    print::WriteReportLine(std::string("Cílový adresář : "_kam) + targetDos);
    print::WriteReportText(std::string("Výsledek akce  : "_kam));
    std::string folder, mask;
    char drive = 0;
    // Resolved again, since the files may have changed after the prescription was read.
    const bool inside = SourceFolder(l.Mask, folder, mask, drive);
    bool interrupted = false, found = inside && !Candidates(folder, mask).empty();
    if (inside && l.Removable) {
      const std::string head = BoxedLineHook(l.Caption.substr(0, 43)) + "\x01" + s.Title + "\x01.~";
      // Asked even when a fitting file is already in the drive, so the user confirms the disk for
      // each diskette line.
      if (!QuestionHook(head + std::string("Do mechaniky vložte disketu se spojovacím souborem. "_kam) + "\x03" +
                        std::string(" Je disketa vložena ?"_kam) + "\x03")) {
        interrupted = true;
      }
      // The condition lists the medium anew after each answer and stores the result in found.
      // Interrupted is tested first, so a refusal ends the loop without another look at the drive.
      while (!interrupted && !(found = !Candidates(folder, mask).empty())) {
        if (!QuestionHook(head + std::string("Soubor nebyl nalezen. "_kam) + "\x02" + l.Mask + "\x02~" +
                          std::string("Do mechaniky vložte jinou disketu. "_kam) + "\x03" +
                          std::string(" Je disketa vložena ?"_kam) + "\x03"))
          interrupted = true;
      }
    }
    if (interrupted) {
      print::WriteReportLine("Kopírování souborů přerušeno uživatelem ... "_kam);
      // Leaves the whole run, not just this line: later lines stay selected, files already copied
      // remain, and the protocol is still closed and shown.
      break;
    }
    if (!found || l.Refused) {
      print::WriteReportLine("Soubor nenalezen ..."_kam);
    } else if (CopyLinkFiles(l.Mask, target, l.Move)) {
      // Kept in the caller's state, so the list shows the new mark and a second run skips the line
      // without reading the prescription again.
      l.Imported = true;
      l.Selected = false;
      print::WriteReportLine("Import proveden ..."_kam);
    } else {
      // No file arrived: the result stays blank, and the line keeps its selection for another try.
      print::WriteReportLine("");
    }
    print::WriteReportLine("");
  }
  // The report is closed before the viewer is given its name.
  print::CloseReportOutput();
  recfile::ViewReportHook(print::ReportOutput().ReportFileName);
}

}  // namespace orb::closing
