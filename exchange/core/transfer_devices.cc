#include "exchange/core/transfer_devices.h"

#include <algorithm>
#include <cstdio>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/dates.h"
#include "common/document_services.h"
#include "common/ini_file.h"
#include "common/number_text.h"
#include "exchange/core/disk_copies.h"
#include "exchange/core/file_utils.h"
#include "platform/system_info.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"

namespace orb::exchange {
namespace {

std::string Cut(std::string_view s, size_t n) { return std::string(s.substr(0, n)); }

std::string PositionSection(const TTransferDeviceList& list) { return shell::FileNamePart(list.fileName); }

std::string AdresarIniName() { return shell::GetIniFolder() + "\\ADRESAR.INI"; }

std::string MachineName() { return Cut(platform::GetComputerNameText(), 16); }

std::string PadTo(std::string s, size_t n) {
  if (s.size() < n) s.append(n - s.size(), ' ');
  return s;
}

// The folder a kind's data go to below a medium's mount point.
std::string KindSuffix(int kind) {
  switch (kind) {
    case 1: return "/!ORB/ZAL";
    case 2: return "/COM";
    case 11: return "/!ORB/INS";
    default: return "/EXP_IMP";
  }
}

}  // namespace

int TransferFormNumber(int kind) {
  if (kind < 1 || kind > 19) return 0;
  return shell::InstallationRecord().InsFrmExtDrive[kind - 1];
}

void SetTransferFormNumber(int kind, int number) {
  if (kind < 1 || kind > 19) return;
  shell::InstallationRecord().InsFrmExtDrive[kind - 1] = uint8_t(number);
}

std::string TransferDeviceFileName(int formNumber) {
  char name[16];
  std::snprintf(name, sizeof name, "DRIVE_EX.F%02d", formNumber % 100);
  return shell::GetFormsFolder() + "\\" + name;
}

void ParseTransferDevices(const std::vector<std::string>& lines, TTransferDeviceList& list) {
  list.entries.clear();
  list.longestCaption = list.longestPath = 0;
  bool started = false;
  for (const std::string& line : lines) {
    if (!started) {
      started = line.find("[Zacatek]") != std::string::npos;
      continue;
    }
    if (line.find("[Konec]") != std::string::npos || int(list.entries.size()) >= kMaxTransferDevices) break;
    std::vector<std::string> fields;
    size_t at = 0;
    while (at <= line.size()) {
      const size_t semi = std::min(line.size(), line.find(';', at));
      const std::string f = line.substr(at, semi - at);
      if (!common::TrimText(f).empty()) fields.push_back(f);
      at = semi + 1;
    }
    TTransferDevice d;
    d.heading = line.find("@NADPIS") != std::string::npos;
    if (!fields.empty()) d.caption = Cut(fields[0], 60);
    if (fields.size() > 1 && !d.heading) d.path = Cut(common::TrimText(fields[1]), 79);
    if (!d.heading && !d.path.empty()) d.removable = IsOnRemovableMedium(d.path);
    list.longestCaption = std::max(list.longestCaption, int(d.caption.size()));
    list.longestPath = std::max(list.longestPath, int(d.path.size()));
    list.entries.push_back(d);
  }
}

bool LoadTransferDevices(int kind, bool rebuild, TTransferDeviceList& list) {
  const int form = TransferFormNumber(kind);
  if (form < 1 || form > 19) {
    WarningHook("Načti předpis - hodnota mimo rozsah"_kam);
    return false;
  }
  list.fileName = TransferDeviceFileName(form);
  if ((rebuild || !shell::FileExists(list.fileName)) && !BuildTransferDeviceFile(kind, list.fileName)) return false;
  std::vector<std::string> lines;
  if (!common::ReadTextFileLines(shell::NativePath(list.fileName), lines)) {
    ReportFileError("Prohlídka systému"_kam, list.fileName, 2);
    return false;
  }
  ParseTransferDevices(lines, list);
  return true;
}

bool BuildTransferDeviceFile(int kind, const std::string& fileName) {
  const std::string_view title = "Prohlídka systému"_kam;
  const int16_t saved = MessageGlobals.MessageBoxHeightStep;
  MessageGlobals.MessageBoxHeightStep = 2;
  const bool go = QuestionHook(
      BoxedLineHook(title) + std::string("Program provede vytvoření definice zařízení pro přenos dat. ~~"_kam) +
      std::string("\x01Jestliže používáte speciální mechaniku (USB, ZIP), vložte do ní paměťové médium.\x01~~"_kam) +
      std::string("\x03Můžeme pokračovat ?"_kam));
  MessageGlobals.MessageBoxHeightStep = saved;
  if (!go) return false;
  TWaitBox box("Probíhá prohlídka zařízení..."_kam);
  const common::TClockReading now = common::SystemClockHook();
  char date[16];
  std::snprintf(date, sizeof date, "%02d.%02d.%04d", now.day, now.month, now.year);
  const std::string rule(78, '\xCD');
  std::vector<std::string> lines{
      rule, PadTo(std::string("Soubor pro definici výběru adresářů programu ORBANEX"_kam), 68) + date, rule,
      "[Zacatek]", std::string("    Zařízení                   ;Adresář                ; @NADPIS"_kam)};
  const std::string machine = MachineName();
  int n = 0;
  auto add = [&](std::string_view caption, std::string_view shown, std::string_view path) {
    char number[16];  // room for any int
    std::snprintf(number, sizeof number, "%2d. ", ++n);
    lines.push_back(number + PadTo(std::string(caption), 20) + "[" + std::string(shown) + "] " + machine + "  ; " +
                    std::string(path) + ";");
  };
  for (char letter : {'A', 'B'}) {
    const std::string folder = TransferDriveFolder(letter);
    if (!folder.empty()) add("Disketová mechanika"_kam, std::string(1, letter) + ":", folder);
  }
  for (const TMountedMedium& m : ListMountedMedia()) {
    const std::string& mp = m.mountPoint;
    if (mp == "/" || mp.rfind("/boot", 0) == 0) continue;
    const std::string path = mp + KindSuffix(kind);
    if (m.network) add("Síťový disk"_kam, mp, path);
    else if (m.optical) add("Mechanika CD ROM", mp, path);
    else if (m.removable) add("Výměnný disk"_kam, mp, path);
    else add(DriveKindText(6), mp, path);
  }
  lines.push_back("[Konec]");
  const std::string native = shell::NativePath(fileName);
  shell::CreateDirectoryPath(shell::GetFormsFolder());
  const bool ok = common::WriteTextFileLines(native, lines);
  box.Close();
  if (!ok) ReportFileError(title, fileName, 5);
  return ok;
}

int ReadTransferPosition(const TTransferDeviceList& list) {
  common::TIniFile ini;
  common::LoadIniFile(ini, AdresarIniName());
  const int row = std::atoi(common::ReadIniValue(ini, PositionSection(list), "Pozice", "1").c_str());
  return row >= 1 && row <= int(list.entries.size()) ? row : 1;
}

void WriteTransferPosition(const TTransferDeviceList& list, int row) {
  common::TIniFile ini;
  common::LoadIniFile(ini, AdresarIniName());
  common::WriteIniValue(ini, PositionSection(list), "Pozice", std::to_string(row));
  common::SaveIniFile(ini);
}

}  // namespace orb::exchange
