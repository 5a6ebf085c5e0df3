/*
 * Decides whether an action on a locked document may go on, reads and writes small text files,
 * prints a document footer and picks a penalty rate. Settings come from the shared
 * SmallDialogSources, asked anew at each use, and messages go out through the program hooks. A
 * footer goes from its kind to a file name, then to the file's lines or a built-in default that is
 * also written to disk, and from there line by line to the report.
 */
#include "common/document_services.h"

#include <cstring>
#include <string>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/real48.h"
#include "common/enum_names.h"
#include "common/period_checks.h"
#include "common/report_hooks.h"
#include "platform/file.h"

namespace orb::common {

namespace {

std::string Trim(std::string_view s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

bool DefaultReportFileError(std::string_view description, std::string_view path, int io) {
  if (io == 0) return false;
  WarningHook(std::string(description) + "~" + std::string(path) + "~" + std::string("Chyba "_kam) +
              std::to_string(io));
  return true;
}

}  // namespace

// The lines are added after those already in the vector, which is not cleared.
bool ReadTextFileLines(const std::string& name, std::vector<std::string>& lines) {
  platform::TFileHandle h = platform::InvalidFileHandle;
  if (platform::OpenFile(name, true, true, h) != platform::deNone) return false;
  uint64_t size = 0;
  platform::GetFileSize(h, size);
  std::string data(size_t(size), '\0');
  size_t done = 0;
  platform::ReadAt(h, 0, data.data(), data.size(), done);
  platform::CloseFile(h);
  // After a short read the rest of the buffer is still zero bytes, which must not end up in the
  // lines.
  data.resize(done);
  std::string line;
  bool any = false;
  for (char c : data) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
      any = false;
    } else if (c != '\r') {
      line += c;
      any = true;
    }
  }
  // A last line without a line feed still counts: a, CR LF, b gives two lines, while a closing CR
  // LF adds no empty third one.
  if (any) lines.push_back(line);
  return true;
}

bool WriteTextFileLines(const std::string& name, const std::vector<std::string>& lines) {
  platform::TFileHandle h = platform::InvalidFileHandle;
  if (platform::CreateFile(name, h) != platform::deNone) return false;
  std::string data;
  for (const auto& l : lines) data += l + "\r\n";
  size_t done = 0;
  platform::TDosError e = platform::WriteAt(h, 0, data.data(), data.size(), done);
  platform::CloseFile(h);
  return e == platform::deNone && done == data.size();
}

TSmallDialogSources::TSmallDialogSources() : reportFileError(DefaultReportFileError) {}

TSmallDialogSources& SmallDialogSources() {
  static TSmallDialogSources s;
  return s;
}

void ResetSmallDialogSources() {
  TSmallDialogSources& s = SmallDialogSources();
  s.markImportExport.Reset();
  s.formsFolder.Reset();
  s.defaultPenaltyRate.Reset();
  s.printInterrupted.Reset();
  s.reportFileError.Reset();
  s.customerDisplayPort.Reset();
}

bool CheckDocumentLock(std::string_view number, uint8_t flags) {
  // Flags whose marking is switched off are dropped first, so they neither block nor appear in the
  // reason; if none is left, the document is free.
  if (!SmallDialogSources().markImportExport()) flags &= uint8_t(~(dlImport | dlExport));
  if (!PeriodCheckHooks().InsOznacVetyUcetUza()) flags &= uint8_t(~dlAccountingClosing);
  if (!PeriodCheckHooks().InsOznacVetyDphUza()) flags &= uint8_t(~dlVatClosing);
  std::string reason = std::string("\x01Uzamčeno:\x01"_kam);
  if (flags & dlVatClosing) reason += std::string(" uzávěrkou DPH,"_kam);
  if (flags & dlAccountingClosing) reason += std::string(" účetní uzávěrkou,"_kam);
  if (flags & dlImport) reason += " importem,";
  if (flags & dlExport) reason += " exportem,";
  // A closing, or user level 0, makes the lock final. With only import or export left, level 3
  // passes without a message and other levels are asked: with all markings on, flags 4 at level 1
  // gives the question, flags 5 the refusal.
  bool hard = (flags & (dlVatClosing | dlAccountingClosing)) != 0;
  if (flags == 0) return true;
  const int level = CurrentUserLevel();
  if (level == 0) hard = true;
  if (level == 3 && !hard) return true;
  // Each reason ends in a comma; the last comma becomes the full stop.
  if (!reason.empty() && reason.back() == ',') reason.back() = '.';
  const std::string message =
      BoxedLineHook("Doklad [" + Trim(number.substr(0, 10)) + std::string("] je uzamčen."_kam)) + reason;
  if (hard) {
    WarningHook(message);
    return false;
  }
  return WarningQuestionHook(message + "~\x02" + std::string("Pokračovat v akci?"_kam) + "\x02");
}

void ReportFileOpenError(std::string_view fileName) {
  SmallDialogSources().reportFileError("Chyba při otevření souboru"_kam, fileName, 2);
}

bool CheckPathExists(std::string_view path) {
  platform::TDosError e = platform::deNone;
  if (platform::FileExists(path, e)) return true;
  ReportFileOpenError(path);
  return false;
}

double PenaltyRateOfDocument(const uint8_t* header) {
  TReal48 r;
  // The bytes are copied because offset 530 need not be aligned; the header must hold at least 536
  // bytes.
  std::memcpy(&r, header + 530, 6);
  const double v = r.ToDouble();
  return v != 0 ? v : SmallDialogSources().defaultPenaltyRate();
}

namespace {
void FooterKind(int kind, std::string& code, std::string& title) {
  switch (kind) {
    case 0:
      code = "DOFA";
      title = std::string("přijatých faktur"_kam);
      break;
    case 1:
      code = "FAKT";
      title = std::string("vystavených faktur"_kam);
      break;
    case 2:
      code = "BANK";
      title = "banky";
      break;
    default:
      code = "XXXX";
      title = "XXXX";
      break;
  }
}
}  // namespace

std::string DocumentFooterFileName(int kind) {
  std::string code, title;
  FooterKind(kind, code, title);
  std::string folder = SmallDialogSources().formsFolder();
  // Folder C:\FORMS and kind 1 give C:\FORMS\!PA_FAKT.F01; an empty folder gets no separator, so
  // the name stays relative.
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder + "!PA_" + code + ".F01";
}

void PrintDocumentFooter(int kind) {
  std::string code, title;
  FooterKind(kind, code, title);
  const std::string name = DocumentFooterFileName(kind);
  std::vector<std::string> lines;
  if (!ReadTextFileLines(name, lines)) {
    const std::string rule = ";" + std::string(75, char(196));
    lines = {std::string("01. Pata dokladů ["_kam) + title + "] ...",
             std::string(";[Konec] odstranění středníku na začátku řádku způsobí zákaz výpisu paty."_kam),
             rule,
             "",
             "",
             std::string("                   Podpisové záznamy osob zodpovědných za :"_kam),
             "",
             std::string("             účetní případ                          zaúčtování"_kam),
             "",
             "",
             "",
             "  ....................................  ....................................",
             "",
             rule,
             "[Konec]",
             std::string("; program čte řádky pouze po znak středník, který označuje komentář"_kam),
             std::string("; až po příkaz [Konec]"_kam)};
    // The default lines are printed from memory below, even if they could not be stored.
    WriteTextFileLines(name, lines);
  }
  for (size_t i = 1; i < lines.size(); ++i) {
    if (SmallDialogSources().printInterrupted()) break;
    std::string l = lines[i];
    const size_t semi = l.find(';');
    if (semi != std::string::npos) {
      // A line that starts with a semicolon vanishes, while a line empty in the file prints as a
      // blank line.
      l.resize(semi);
      if (l.empty()) continue;
    }
    if (l.find("[Konec]") != std::string::npos) break;
    WriteReportLineHook(l);
  }
}

}  // namespace orb::common
