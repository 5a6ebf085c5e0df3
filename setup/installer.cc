/*
 * Carries out the installation from switches to closing message. InstallMain parses the switches,
 * settles the folders and runs one of two sequences, ReadSetupInf over the list file or
 * RunInteractiveSequence over the selection. Both put an archive path and a target folder into the
 * state and call ExtractArchive, which opens the matching archives and lets the LZH hooks report
 * each member to LzhErrorText. The state, the mask list and the list of written members are static
 * and shared by these functions, so one run goes at a time, and a second one needs
 * ResetInstallState first. TInstallEnd, thrown while unpacking, skips the rest of the run.
 */
#include "setup/installer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "exchange/core/disk_copies.h"
#include "exchange/core/file_utils.h"
#include "exchange/core/lzh_archive.h"
#include "platform/file.h"

namespace orb::setup {

namespace {

TInstallState& State() {
  static TInstallState s;
  return s;
}

// Filled by PrepareExtraction, used by ExtractArchive and freed by InstallMain on both its normal
// and its thrown way out.
exchange::TLzhMaskList& Masks() {
  static exchange::TLzhMaskList m;
  return m;
}

// The members written from the archive being unpacked.
std::vector<std::string>& WrittenMembers() {
  static std::vector<std::string> w;
  return w;
}

// An empty folder stays empty; with a slash added it would mean the root.
std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

void Warn(std::string_view text) { WarningHook(text); }
void Report(std::string_view text) { ReportHook(text); }
bool Ask(std::string_view text) { return QuestionHook(text); }
std::string Boxed(std::string_view text) { return BoxedLineHook(text); }

// The folder is made when missing; a file or a link at its place stays and
// the extraction then tells its status.
void MakeFolder(const std::string& folder) {
  if (folder.empty()) return;
  std::error_code ec;
  // The error code form does not throw; the failure shows later, when members cannot be written.
  std::filesystem::create_directories(platform::NativeFileName(folder), ec);
}

// The programs of a program archive may be run.
void MakeExecutable(const std::string& dosPath) {
  const std::string path = platform::NativeFileName(dosPath);
  // The file is opened once and both checked and changed through the descriptor, so the two steps
  // concern the same file. O_NOFOLLOW makes the open fail on a symbolic link. The mode keeps its
  // other bits: 0644 becomes 0755.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
    (void)::fchmod(fd, (st.st_mode & 07777) | S_IXUSR | S_IXGRP | S_IXOTH);
  ::close(fd);
}

// Methods other than 0, 1 and 5 print nothing here, and LzhErrorText leaves out the {OK} for the
// same ones. The name is cut after the last separator or drive colon.
void ConsoleMemberStart(char method, const std::string& path) {
  const char* verb = method == '0' ? "Extracting" : (method == '1' || method == '5') ? "   Melting" : nullptr;
  if (!verb) return;
  const size_t slash = path.find_last_of("\\/:");
  ConsoleWrite(std::string(verb) + ": " + (slash == std::string::npos ? path : path.substr(slash + 1)) + "  ");
}

}  // namespace

TInstallState& InstallState() { return State(); }
// Assigns into the existing object, so references from InstallState stay valid. The mask list and
// ConsoleOutput are left as they are.
void ResetInstallState() {
  State() = TInstallState{};
  WrittenMembers().clear();
}

std::function<void(std::string_view text)> ConsoleOutput;

// A set ConsoleOutput gets the Kamenický text unchanged; the conversion to UTF-8 is for standard
// output alone. The flush shows pieces without a line end, such as "Melting: name", while the
// member is still being unpacked.
void ConsoleWrite(std::string_view text) {
  if (ConsoleOutput) {
    ConsoleOutput(text);
    return;
  }
  std::fputs(KamenickyToUtf8(text).c_str(), stdout);
  std::fflush(stdout);
}

void PrepareExtraction() {
  // Every member is unpacked. The one mask "*.*" would stop at the 8.3
  // names of DOS; an empty list selects every member whatever its name.
  exchange::InitLzhMaskList(Masks());
  State().searchPattern.clear();
}

// Only a member with reduced status 0 is recorded as written and answered with true. The recorded
// paths are the ones MakeExecutable gets later.
bool LzhErrorText(uint16_t method, const std::string& path, uint16_t status) {
  switch (ReducedStatus(status)) {
    case 0:
      if (method == '0' || method == '1' || method == '5') ConsoleWrite(" {OK}");
      ConsoleWrite("\n");
      WrittenMembers().push_back(path);
      return true;
    case 9960: Warn("Neznámá kompresní metoda"_kam); break;
    case 9963: Warn("Nelze vytvořit výstupní soubor"_kam); break;
    case 9962:
      Warn("Chyba při čtení dat z diskety (CRC)"_kam);
      exchange::SetLzhStatus(9962);
      break;
    default: break;
  }
  ConsoleWrite("\n");
  return false;
}

// Works on the archive path and target folder of the state. "/media/orb/ORB_32.ZIP" is split into
// folder "/media/orb/" and stem "ORB_32", cut at the first dot, and the search is for
// "ORB_32.LZH". The result true also covers an archive passed over; false stops the calling
// sequence.
bool ExtractArchive() {
  TInstallState& s = State();
  s.targetFolder = WithSlash(s.targetFolder).substr(0, kMaxTarget);
  const std::string path = s.archivePath;
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (const size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  s.searchPattern = folder + name + ".LZH";

  // Whole archives come first; the split form with extension #01 is looked for when there is none.
  std::vector<std::string> found = MatchingArchives(folder, name, "LZH");
  std::string joined;
  if (found.empty()) {
    const std::vector<std::string> parts = MatchingArchives(folder, name, "#01");
    if (parts.empty()) {
      if (!s.listMode) {
        // An archive the source does not carry (a build or a tool that has
        // no Linux form) is passed over and named at the end.
        s.skipped.push_back(name + ".LZH");
        return true;
      }
      // In list mode a missing archive is the user's decision: yes treats the line as done, no
      // marks the run as aborted.
      if (Ask(Boxed("Soubor nebyl nalezen"_kam) + WithSlash(folder) + name + ".LZH" +
              std::string("~~\x03Pokračovat v instalaci?\x03"_kam)))
        return true;
      s.aborted = true;
      return false;
    }
    // The first part of an archive split over several media: the parts are
    // joined into the installation folder first.
    const std::string stem = parts.front().substr(0, parts.front().rfind('.'));
    std::string source = folder + stem + ".LZH";
    MakeFolder(s.installFolder);
    joined = WithSlash(s.installFolder) + stem + ".LZH";
    exchange::DiskAlreadyAskedFor() = false;
    if (!exchange::RestoreFileAcrossDisks(source, joined, "Kopírování souboru"_kam)) return false;
    found = {joined};
  }

  const bool programs = IsProgramArchive(name);
  for (const std::string& file : found) {
    const std::string archive = joined.empty() ? folder + file : joined;
    // The state now names the real file, as ArchiveStatusText quotes it. The path asked for is
    // lost, so the sequences set it anew for the next archive.
    s.archivePath = archive;
    exchange::OpenLzhArchive(archive);
    // An archive that cannot be opened ends the whole run with code 1. It is closed before the
    // throw, since nothing further up does it.
    if (const uint16_t open = exchange::LzhStatus(); open != 0) {
      if (open == exchange::kLzhNoHeader)
        Warn(archive + std::string(" není soubor typu LZH "_kam));
      else
        ConsoleWrite(std::string("Nelze otevřít soubor "_kam) + archive + "\n");
      exchange::CloseLzhArchive();
      throw TInstallEnd{1};
    }
    exchange::SetLzhOption(exchange::kLzhKeepDirectories);
    exchange::SetLzhMemberStartHook(ConsoleOutput ? exchange::TLzhMemberStartHook(ConsoleMemberStart)
                                                  : exchange::TLzhMemberStartHook(exchange::ShowLzhMemberStart));
    exchange::SetLzhMemberEndHook([](const exchange::TLzhHeader& h, const std::string& p, uint16_t st) {
      return LzhErrorText(uint16_t(h.MethodCharacter()), p, st);
    });
    exchange::SetLzhProgressHook(exchange::ShowLzhProgress);
    if (ConsoleOutput) exchange::SetLzhProgressHook([](uint32_t, uint32_t) { ConsoleWrite("."); return true; });
    exchange::SetLzhScanHook([](const std::string& n) { ConsoleWrite("Searching " + n + "\n"); });
    // Existing files are replaced without a question. A program is taken
    // away first: one that is running (the installer itself, a station's
    // orb_32) cannot be written, and it keeps its old file while it runs.
    exchange::SetLzhOverwriteHook([programs](const exchange::TLzhHeader&, const std::string& out) {
      std::string path;
      if (programs && platform::ResolveDosName(out, path) == platform::deNone) (void)::unlink(path.c_str());
      return true;
    });
    MakeFolder(s.targetFolder);
    exchange::SetLzhOutputFolder(s.targetFolder);
    // Emptied for each archive, so that the permission step below touches members of this one
    // only.
    WrittenMembers().clear();
    exchange::ExtractLzhMembers(Masks());
    const uint16_t status = exchange::LzhStatus();
    if (ReducedStatus(status) == 8) {
      exchange::CloseLzhArchive();
      ConsoleWrite("Nedostatek volné paměti ...\n"_kam);
      throw TInstallEnd{0};
    }
    // Done before the status is judged, so programs written ahead of an error can be run too.
    if (programs)
      for (const std::string& m : WrittenMembers()) MakeExecutable(m);
    if (const std::string text = ArchiveStatusText(s, status); !text.empty()) Warn(text);
    exchange::CloseLzhArchive();
    // The message and the decision are separate: a status can be reported above and the loop still
    // go on.
    if (!StatusGoesOn(status)) {
      s.aborted = true;
      return false;
    }
  }
  return true;
}

void ReadSetupInf() {
  TInstallState& s = State();
  const std::string path = s.sourceFolder + "SETUP.INF";
  platform::TFileHandle handle{};
  std::string text;
  platform::TDosError err = platform::OpenFile(path, true, true, handle);
  if (err == platform::deNone) {
    uint64_t size = 0;
    err = platform::GetFileSize(handle, size);
    if (err == platform::deNone) {
      // At most 1 MiB is read, and the text is then cut to the bytes that really arrived.
      text.resize(size_t(std::min<uint64_t>(size, 1 << 20)));
      size_t done = 0;
      err = platform::ReadAt(handle, 0, text.data(), text.size(), done);
      text.resize(done);
    }
    platform::CloseFile(handle);
  }
  // The handle is closed by now, whichever call failed. The list of lines stays empty, by which
  // InstallMain knows to leave out its closing warning.
  if (exchange::ReportFileError("Informace pro instalaci"_kam, path, int(err))) {
    s.aborted = true;
    return;
  }
  s.setupLines = SetupInfLines(text);
  for (const std::string& line : s.setupLines) {
    // An empty line ends the list, also one emptied when its { comment was cut off.
    if (line.empty()) break;
    const std::vector<std::string> words = SetupLineWords(line);
    // Words count from 1: archive, then target. A line with one word keeps the target folder of
    // the line before.
    for (size_t i = 0; i < words.size(); ++i) ApplySetupInfWord(s, words[i], int(i) + 1);
    if (!ExtractArchive()) {
      s.aborted = true;
      return;
    }
  }
  if (!s.aborted) s.success = true;
}

bool RunInteractiveSequence() {
  TInstallState& s = State();
  // The folders of a unit stand ready, also those no archive fills (the
  // lists the program writes, the assets' code lists without an archive).
  for (const std::string* f : {&s.programFolder, &s.dataFolder, &s.formsFolder, &s.printerFolder, &s.listFolder,
                               &s.docFolder, &s.assetsFolder})
    MakeFolder(*f);
  for (const TSequenceItem& item : InteractiveSequence()) {
    // Selection -1 marks an archive without a check box, such as VAR or HELP, which is unpacked in
    // any case.
    if (item.selection >= 0 && !s.selected[size_t(item.selection)]) continue;
    s.targetFolder = TargetFolderOf(s, item.target);
    s.archivePath = (s.sourceFolder + std::string(item.stem)).substr(0, kMaxArchivePath);
    if (!ExtractArchive()) return false;
  }
  std::string text = Boxed("Instalace byla úspěšně dokončena."_kam);
  if (!s.skipped.empty()) {
    text += "Vynechány archivy, které zdroj neobsahuje :~"_kam;
    for (size_t i = 0; i < s.skipped.size(); ++i) text += (i ? ", " : "") + s.skipped[i];
  }
  Report(text);
  s.success = true;
  return true;
}

int InstallMain(const std::vector<std::string>& params, std::string_view ownFolder,
                const std::function<bool()>& editChoices) {
  TInstallState& s = State();
  try {
    std::string offending;
    // The cases fall through on purpose: too many parameters print the error line and the usage,
    // an explicit /? the usage alone, and all three return 1.
    switch (ParseSetupSwitches(params, s, offending)) {
      case srOk: break;
      case srTooMany: offending = "Chyba instalace. "; [[fallthrough]];
      case srUnknown: ConsoleWrite(offending + " Neznamy parametr ...\n"); [[fallthrough]];
      case srUsage:
        for (const std::string& line : SetupUsageLines()) ConsoleWrite(line + "\n");
        return 1;
    }
    if (!s.listMode) {
      s.sourceFolder = CleanFolder(ownFolder);
      s.sourceDrive = 'C';
    }
    // Must come before PrepareInstallChoices, which builds on the program folder. With
    // /PROGRAM=/srv/orb alone the data folder becomes /srv/orb/ too.
    if (s.programFolder.empty()) s.programFolder = DefaultProgramFolder();
    if (s.dataFolder.empty()) s.dataFolder = s.programFolder;
    PrepareInstallChoices(s);
    for (const std::string* f : {&s.programFolder, &s.dataFolder})
      if (RefusedFolder(*f)) {
        Warn(std::string("Adresář ["_kam) + *f + std::string("] nelze pro instalaci použít."_kam));
        return 1;
      }
    // Leaving the screen ends with 0 and no message. Without an editor the prepared choices are
    // used as they stand.
    if (!s.listMode && editChoices && !editChoices()) return 0;
    PrepareExtraction();
    if (s.listMode) {
      ReadSetupInf();
    } else {
      RunInteractiveSequence();
    }
    exchange::FreeLzhMaskList(Masks());
    // The interactive sequence has shown its own closing report, so a text is needed here for list
    // mode only.
    if (s.success) {
      if (s.listMode) {
        if (s.programArchive)
          Report(Boxed("Hotovo, reinstalace ukončena"_kam) + std::string("\x02Znovu spusťte program ORBANEX.\x02"_kam));
        else
          Report(Boxed("Hotovo") + std::string("Instalace byla úspěšně provedena. "_kam));
      }
      return 0;
    }
    // Left out when the list file gave no lines, as ReadSetupInf has already reported that error.
    if (!s.setupLines.empty() || !s.listMode) Warn("Instalace nebyla úspěšně dokončena !"_kam);
    return 1;
  } catch (const TInstallEnd& end) {
    exchange::FreeLzhMaskList(Masks());
    return end.code;
  }
}

}  // namespace orb::setup
