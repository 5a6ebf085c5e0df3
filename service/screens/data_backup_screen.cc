/*
 * Packs groups of data files into archives, brings them back, and lets the user change the
 * archiver's settings or format a diskette. A backup writes a batch file of archiver commands,
 * runs its lines in the group's folder and copies the archive to the transfer medium. A restore
 * copies the archive back, lists it, unpacks it into a temporary folder, compares the two and only
 * then copies files into the group's folder. Both close the session files before the external
 * program runs and reopen them afterwards, which ties CloseSessionFiles and OpenSessionFiles
 * together through shared flags. Program names and commands come from the installation record.
 */
#include "service/screens/data_backup_screen.h"

#include "service/core/diary.h"
#include "service/core/user_menu.h"

#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <string>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/enum_names.h"
#include "common/number_text.h"
#include "exchange/core/disk_copies.h"
#include "exchange/core/file_utils.h"
#include "exchange/screens/file_tools.h"
#include "platform/file.h"
#include "recfile/file_block.h"
#include "recfile/marks.h"
#include "recfile/user_env.h"
#include "records/shell/command_line.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "records/shell/services.h"
#include "service/core/data_backup.h"
#include "shell/install/install_wiring.h"
#include "shell/main/dispatcher.h"
#include "shell/main/main_loop.h"
#include "shell/settings/settings_commands.h"
#include "ui/entry/dialogs.h"
#include "shell/startup/workdir_guard.h"
#include "ui/kit/programs.h"

namespace orb::service {

namespace fs = std::filesystem;

namespace {

std::string Framed(std::string_view title) { return BoxedLineHook(title); }

std::string Cut(std::string s, size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

// Drops one closing backslash, as folder calls want the bare name. A lone "\" is kept, because
// without it the root would become an empty name.
std::string NoSlash(std::string f) {
  if (f.size() > 1 && f.back() == '\\') f.pop_back();
  return f;
}

std::string Native(const std::string& dos) { return platform::NativeFileName(dos); }

// The masks are separate words and one match is enough; an empty mask text matches nothing.
bool MatchesGroupMask(const std::string& name, const std::string& masks) {
  for (const std::string& mask : ui::SplitCommandWords(masks))
    if (NameMatchesDosMask(name, mask)) return true;
  return false;
}

// Only an exact 'B' selects the second drive; a blank or any other setting falls back to 'A'.
char TransferDrive() { return shell::InstallationRecord().CopyDataDrive == 'B' ? 'B' : 'A'; }

std::string DrivePrompt() { return std::string("Do mechaniky [\x01") + TransferDrive() + ":\x01]"; }

// The folder the archive goes to or comes from: the chosen transfer device,
// or the transfer diskette drive's folder; empty when none.
std::string TargetFolder(std::string_view title) {
  // An empty path is passed on unchanged, since callers read it as "no device" and a separator
  // would hide that.
  std::string f = exchange::TransferDevicePath(title, 1);
  if (!f.empty() && f.back() != '\\' && f.back() != '/') f += '\\';
  return f;
}

// Runs one command's words; false after a message when it could not start
// or ended with an error.
bool RunWords(const std::vector<std::string>& argv, std::string_view title) {
  // An empty command counts as done, so it does not stop the batch it stands in.
  if (argv.empty()) return true;
  const uint16_t started = ui::RunProgram(argv);
  const int code = ui::ProgramsState.LastExitCode;
  // Both values must be zero: the first tells whether the program started, the second how it
  // ended. The message shows the start error when there is one, otherwise the exit code.
  if (started == 0 && code == 0) return true;
  std::string line;
  for (const std::string& w : argv) line += (line.empty() ? "" : " ") + w;
  WarningHook(Framed(title) + std::string("Externí program vrátil chybu"_kam) + "~" + common::TrimText(line) +
              "~~\x03[" + std::to_string(started != 0 ? started : code) + "]");
  return false;
}

// The runnable lines of a batch file, their masks expanded in the folder.
void RunBatchFile(const std::string& batch, const std::string& nativeFolder, bool recursive, std::string_view title) {
  // The first command that fails ends the batch, because later lines may build on what it should
  // have produced. The masks are expanded here since no command interpreter does it.
  for (const std::vector<std::string>& words : BatchCommands(ReadBatchLines(batch)))
    if (!RunWords(ExpandCommandWords(words, nativeFolder, recursive), title)) break;
}

std::string WorkingDateText() { return common::DateToText("dd.mm.rrrr", common::WorkingDate()); }

// The program file's folder, upper-cased, for the complete backup's check.
std::string ProgramFolder() {
  // The link names the running program itself, however it was started. If it cannot be read the
  // result is empty, and DataBackup then refuses the complete backup.
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code ec;
  // Compares the folders themselves and not their spelling, so a path through a symbolic link
  // counts as the same folder. An empty name or one that does not exist gives false.
  return !a.empty() && !b.empty() && fs::equivalent(a, b, ec);
}

// Enters the group's folder when it is not the current one; false after the
// file-error box.
bool EnterFolder(const std::string& folder, std::string& kept, bool& changed, std::string_view title) {
  // Set at once, so that a failure leaves the caller with nothing to undo. Only a real change of
  // folder makes it true, and only then does the caller have to go back to the kept one.
  changed = false;
  std::error_code ec;
  kept = fs::current_path(ec).string();
  const std::string native = Native(NoSlash(folder));
  if (SameFolder(native, kept)) return true;
  if (::chdir(native.c_str()) != 0) {
    exchange::ReportFileError(title, NoSlash(folder), 3);
    return false;
  }
  changed = true;
  return true;
}

}  // namespace

namespace {
// What CloseSessionFiles closed, for OpenSessionFiles.
bool selectionClosed = false, stationDiskClosed = false, userMenuClosed = false, diaryClosed = false;
}  // namespace

// Notes for each file whether it was open, then closes it. A second call before OpenSessionFiles
// would overwrite the notes with false, and the files would stay closed.
void CloseSessionFiles() {
  selectionClosed = recfile::SelectionState.SelectionOpen;
  if (selectionClosed) recfile::CloseSelectionFile();
  stationDiskClosed = recfile::UserEnvState.UserEnvironmentOpen;
  if (stationDiskClosed) recfile::CloseStationDiskFile();
  userMenuClosed = IsUserMenuFileOpen();
  if (userMenuClosed) CloseUserMenuFile();
  diaryClosed = IsDiaryFileOpen();
  if (diaryClosed) CloseDiaryFile();
}

// Opens only what the last CloseSessionFiles closed, so a file the user did not have open stays
// closed.
void OpenSessionFiles() {
  if (selectionClosed) recfile::OpenSelectionFile();
  if (stationDiskClosed) recfile::OpenStationDiskFile();
  if (userMenuClosed) OpenUserMenuFile();
  if (diaryClosed) OpenDiaryFile();
  // With the notes cleared, a further call does nothing instead of opening the files twice.
  selectionClosed = stationDiskClosed = userMenuClosed = diaryClosed = false;
}

bool DataBackup(int group) {
  // Also catches the -1 that the command entries pass for an argument they cannot read.
  if (group < 0 || group >= kBackupGroupCount) return false;
  // Buffered changes must reach the disk first, since the archiver is a separate program and sees
  // only what the files hold.
  recfile::EngineFlushAll();
  const TBackupGroupInfo info = BackupGroupInfo(group);
  const std::string title = Cut(std::string("Zálohování dat - "_kam) + info.description, 50);
  const bool complete = group == kCompleteBackupGroup;
  std::error_code ec;
  if (complete) {
    const std::string here = fs::current_path(ec).string();
    const std::string program = ProgramFolder();
    if (program.empty() || SameFolder(program, here)) {
      MessageGlobals.MessageBoxHeightStep = 1;
      WarningHook(Framed(title) +
                  std::string("Program nesmí být umístěn ve stejném adresáři jako data programu.~~\x02"_kam) + here);
      return false;
    }
  }
  std::string target;
  // With transfer devices the target is chosen from them; otherwise the user is asked for a
  // diskette and may still go on without one, ending with a copy on the hard disk only.
  if (shell::InstallationRecord().InsExtDrive) {
    target = TargetFolder(title);
    if (target.empty()) return false;
  } else {
    MessageGlobals.MessageBoxHeightStep = 1;
    if (!QuestionHook(Framed(title) + DrivePrompt() + " " + std::string("vložte disketu"_kam) + " " +
                      std::string("a uzavřete dvířka."_kam) + " " +
                      std::string("Pokud nebude disketa vložena bude provedena záloha dat pouze na■pevném disku."_kam) +
                      "~~\x03" + std::string("Pokračovat v akci ?"_kam)))
      return false;
    // The diskette drive by its letter: the copies across disks find its
    // folder (and say when it has none).
    target = std::string(1, TransferDrive()) + ":\\";
  }
  const std::string archive = BackupArchiveFileName(info);
  const std::string program = exchange::FindProgramOnPath(common::TrimText(shell::InstallationRecord().ProgAr.view()));
  if (program.empty()) return false;
  // Tested while the session files are still open and the folder is unchanged, so this return and
  // those before it need no clean-up.
  if (!exchange::FileMaskHasMatch(info.folder + "*.*")) {
    MessageGlobals.MessageBoxHeightStep = 2;
    WarningHook(Framed(info.description) + "\x01" + info.folder + "*.*" + "\x01~~" +
                std::string("Žádné soubory k archivaci■!~Adresář, který má být zálohován je prázdný nebo neexistuje.~~"
                            "\x02"
                            "Archivace dat přerušena.\x02~"_kam));
    return false;
  }
  // The order is program, switches, archive, files to pack. Only the group backup uses this line;
  // the complete backup builds its own from the program name.
  const std::string command = common::TrimText(shell::InstallationRecord().ProgAr.view()) + " " +
                              common::TrimText(shell::InstallationRecord().ComAr.view()) + " " + archive + " " +
                              info.mask;
  // From this point a return has to be preceded by OpenSessionFiles, as in the failure branch
  // below.
  shell::CloseSessionFilesHook();
  std::string kept;
  bool changed = false;
  if (!EnterFolder(info.folder, kept, changed, title)) {
    OpenSessionFiles();
    return false;
  }
  // Read after the change of folder, so the masks of the batch lines are expanded among the
  // group's files.
  const std::string nativeFolder = fs::current_path(ec).string();
  if (complete) {
    // A batch file that already exists is run as it stands and only a missing one is written,
    // unlike the group backup, which writes its file anew each time.
    const std::string batch = WriteCompleteBackupBatch();
    if (!fs::exists(Native(batch), ec) &&
        !WriteBatchLines(batch, CompleteBackupBatchLines(common::TrimText(shell::InstallationRecord().ProgAr.view()),
                                                         WorkingDateText())))
      exchange::ReportFileError(title, batch, 5);
    // The archiver packs the station file too: the station leaves the
    // shared list of stations while it runs and logs in again afterwards.
    if (shell::StationFileOpenHook()) {
      // Logging out comes before closing, while the station file can still be reached.
      shell::LogoutStationHook();
      shell::CloseStationFileHook();
    }
    shell::ClearBackupMarker();
    RunBatchFile(batch, nativeFolder, true, title);
    shell::OpenProgramSession();
    const shell::TStartOptions& o = shell::StartOptions();
    // Only these two network kinds log the station in again. If that fails the program ends,
    // because it would otherwise work on without being in the shared list.
    if (o.NetworkKind == shell::nkNovell || o.NetworkKind == shell::nkMsNet) {
      WaitBoxHook("Přihlášení do seznamu uživatelů"_kam);
      shell::InitStationFileHook();
      const bool logged = shell::LoginStationHook();
      CloseWindowHook();
      if (!logged) Halt(503);
    }
  } else {
    if (group == 0) shell::SetWorkMarker(0);
    const std::string batch = WriteGroupBackupBatch(group);
    if (!WriteBatchLines(batch, GroupBackupBatchLines(group, command, WorkingDateText())))
      exchange::ReportFileError(title, batch, 5);
    RunBatchFile(batch, nativeFolder, false, title);
    if (group == 0) shell::ClearRestoreMarker();
  }
  // The complete backup has a fixed archive name, while a group's name is derived from its
  // settings.
  const std::string made = info.folder + (complete ? std::string("ORB_ALL.LZH") : archive);
  bool ok = false;
  if (fs::exists(Native(made), ec)) {
    // The result stands for the archive on the hard disk. When only the copy to the medium fails
    // it stays true, and the user gets a different message.
    ok = true;
    exchange::DiskAlreadyAskedFor() = false;
    const std::string to = target + (complete ? std::string("ORB_ALL.LZH") : archive);
    if (exchange::CopyFileAcrossDisks(made, to, title)) {
      MessageGlobals.MessageBoxHeightStep = 2;
      ReportHook(Framed(title) +
                 std::string("Vytvořené záložní kopie pečlivě uschovejte a zajistěte je proti ztrátě nebo zcizení. "
                             "Zálohování provádějte vždy, když provedete změnu v datových souborech. "_kam));
    } else {
      MessageGlobals.MessageBoxHeightStep = 1;
      ReportHook(Framed(title) + std::string("Protože nelze provést zálohu na disketu, byla provedena pouze záloha dat "
                                             "na■pevném disku. V■případě poruchy disku je však tato záloha "
                                             "nedostupná. "_kam));
    }
  } else {
    MessageGlobals.MessageBoxHeightStep = 2;
    WarningHook(Framed(title) + std::string("V průběhu vytváření záložního souboru došlo k chybě. ~Soubor se zálohou "
                                            "dat nebyl vytvořen. ~~\x01V případě poruchy počítače nebudete mít k "
                                            "dispozici záložní data.\x01"_kam));
  }
  // The old folder is restored before the session files are opened, so they are opened from the
  // same place as before.
  if (changed && ::chdir(kept.c_str()) != 0) exchange::ReportFileError(title, kept, 3);
  if (group == 0) {
    const std::string batch = WriteGroupBackupBatch(0);
    // Keeps the batch file of group 0 in the backup folder as well, under a fixed name, replacing
    // the copy of the previous backup.
    if (fs::exists(Native(batch), ec)) exchange::CopyFileTo(batch, shell::GetBackupFolder() + "ZALOHA0.BAT", true);
  }
  OpenSessionFiles();
  return ok;
}

// Returns true only when every file taken from the archive was copied. Up to the unpacking a
// refusal or an error leaves the current data files as they are; at most the archive in the
// group's folder has been replaced.
bool DataRestore(int group) {
  if (group < 0 || group >= kBackupGroupCount) return false;
  const TBackupGroupInfo info = BackupGroupInfo(group);
  const std::string title = Cut(std::string("Obnovení dat - "_kam) + info.description, 50);
  const bool complete = group == kCompleteBackupGroup;
  // Level 0 gets this extra warning; the question that follows is put to every user.
  if (common::CurrentUserLevel() == 0)
    WarningHook(Framed(title) + std::string("Touto akcí přepíšete všechna aktuální data. "_kam) +
                std::string("\x01Soubory na disku budou nahrazeny záložními kopiemi."_kam));
  if (!WarningQuestionHook(Framed(title) +
                           std::string("Skutečně si přejete přepsat aktuální data záložní kopií ?"_kam)))
    return false;
  const bool devices = shell::InstallationRecord().InsExtDrive != 0;
  if (!devices) {
    MessageGlobals.MessageBoxHeightStep = 1;
    if (!QuestionHook(
            Framed(title) + DrivePrompt() + " " + std::string("vložte disketu"_kam) + " " +
            std::string("a uzavřete dvířka."_kam) + " " +
            std::string("Pokud nebude disketa vložena bude provedeno obnovení dat ze zálohy na■pevném disku."_kam) +
            "\x03~~" + std::string("Pokračovat v akci ?"_kam)))
      return false;
  }
  const std::string archive = complete ? std::string("ORB_ALL.LZH") : BackupArchiveFileName(info);
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  std::string unpacker = common::TrimText(ins.ProgDeArc.view());
  // Without an unpacking program of its own the installation uses the packing program for both
  // directions.
  if (unpacker.empty()) unpacker = common::TrimText(ins.ProgAr.view());
  if (exchange::FindProgramOnPath(unpacker).empty()) return false;
  std::string source = devices ? TargetFolder(title) : std::string(1, TransferDrive()) + ":\\";
  if (devices && source.empty()) return false;
  if (!source.empty() && source.back() != '\\' && source.back() != '/') source += '\\';
  source += archive;
  exchange::DiskAlreadyAskedFor() = false;
  std::error_code ec;
  // The archive is copied into the group's folder first, so that folder has to exist. The working
  // folder is left out as the program already runs on it.
  if (NoSlash(info.folder) != NoSlash(shell::GetWorkingFolder()) && !shell::CreateDirectoryPath(NoSlash(info.folder)))
    return false;
  const std::string local = info.folder + archive;
  bool fromDisk = false;
  // On success the archive from the medium lies under the local name, so everything below reads
  // that one file, whichever way it came. If the copy fails, an older local archive can be used
  // with the user's consent.
  if (!exchange::RestoreFileAcrossDisks(source, local, title)) {
    if (!QuestionHook(Framed(title) +
                      std::string("Nelze provést obnovení dat z diskety■!~\x01"
                                  "Chcete alespoň provést obnovení ze zálohy dat na■pevném disku ?"_kam)))
      return false;
    if (!fs::exists(Native(local), ec)) {
      WarningHook(Framed(title) + "\x01" + local + "\x01 " +
                  std::string("~Soubor zálohy dat nebyl na pevném disku nalezen."_kam));
      return false;
    }
    // Changes only the wording of the closing message.
    fromDisk = true;
  }
  // A foreign archive is listed before anything of it is unpacked; it is
  // unpacked into a fresh folder and only then moved into place.
  std::vector<exchange::TArchiveMember> members;
  exchange::TArchiveKind kind;
  const auto unreadable = [&] {
    WarningHook(Framed(title) + "\x01" + local + "\x01~" +
                std::string("Soubor zálohy dat nelze přečíst nebo obsahuje nepřípustné názvy souborů."_kam));
  };
  // Runs before the temporary folder is made and the session files are closed, so a refusal here
  // has nothing to undo.
  if (!exchange::ListArchiveEntries(Native(local), members, kind)) {
    unreadable();
    return false;
  }
  std::string fresh = (fs::temp_directory_path(ec) / "orb_restore_XXXXXX").string();
  // The call replaces the six X characters in place, so afterwards the string holds the name of a
  // new folder that belongs to this restore alone.
  if (::mkdtemp(fresh.data()) == nullptr) {
    exchange::ReportFileError(title, fresh, 5);
    return false;
  }
  std::vector<std::string> argv{unpacker};
  for (std::string& w : ui::SplitCommandWords(UnpackCommandWords(ins.ComDeArc.view()))) argv.push_back(std::move(w));
  // The name must be absolute, because the archiver runs inside the temporary folder, where a
  // relative one would point elsewhere.
  argv.push_back(fs::absolute(Native(local), ec).string());
  shell::CloseSessionFilesHook();
  const std::string kept = fs::current_path(ec).string();
  bool ok = false;
  // A failure here does not return: ok stays false, and the code below still removes the folder
  // and reopens the session files.
  if (::chdir(fresh.c_str()) != 0) {
    exchange::ReportFileError(title, fresh, 3);
  } else {
    ok = RunWords(argv, title);
    // Going back comes before any result is looked at, since the names used later count on the old
    // folder.
    if (::chdir(kept.c_str()) != 0) {
      exchange::ReportFileError(title, kept, 3);
      Halt(1);  // the program cannot go on outside its working folder
    }
  }
  bool settingsReplaced = false;
  if (ok) {
    // What the archiver wrote is taken only as far as the archive lists it
    // and only when every member came out as listed; the group's masks
    // choose what of it is taken.
    std::vector<exchange::TUnpackedMember> unpacked;
    // The list made before the unpacking is the measure. If the comparison fails, nothing is
    // copied, because the loop below then runs over an empty list.
    ok = exchange::MatchUnpackedMembers(fresh, members, kind, unpacked);
    std::vector<std::pair<fs::path, fs::path>> take;  // the unpacked file, its name in the group's folder
    for (const exchange::TUnpackedMember& u : unpacked) {
      const fs::path rel(u.name);
      // The masks are held against the bare file name, while the relative path with its subfolders
      // is kept for the target. A complete restore takes every member.
      if (complete || MatchesGroupMask(rel.filename().string(), info.mask)) take.emplace_back(u.path, rel);
    }
    if (!ok) unreadable();
    // Everything taken goes into the group's folder, replacing what is there.
    const fs::path into = Native(NoSlash(info.folder));
    for (const auto& [from, rel] : ok ? take : decltype(take){}) {
      // Members may lie in subfolders that the target does not have yet.
      fs::create_directories((into / rel).parent_path(), ec);
      // One failed copy makes the whole result false, but the loop goes on so that the remaining
      // files are still brought back.
      if (platform::CopyFile(from.string(), (into / rel).string(), false) != platform::deNone) ok = false;
      // A test for the beginning of the name: rfind from position 0 can match only there, so
      // whatever follows "ORB.$" does not matter.
      if (common::TrimText(rel.filename().string()).rfind("ORB.$", 0) == 0) settingsReplaced = true;
    }
  }
  // Done after success and failure alike, so no unpacked data stays behind in the temporary
  // folder.
  fs::remove_all(fresh, ec);
  // The installation and user records are read again when the restore
  // brought them back.
  if ((group == 0 || complete) && settingsReplaced) shell::LoadInstallationFiles();
  OpenSessionFiles();
  if (!ok) return false;
  MessageGlobals.MessageBoxHeightStep = 1;
  ReportHook(Framed(title) + std::string(fromDisk ? "Bylo provedeno obnovení dat ze zálohy na pevném disku."_kam
                                                  : "Bylo provedeno obnovení dat ze záložní(ch) disket(y)."_kam));
  return true;
}

// The dialog works on copies in e, and the record is touched only after it was confirmed, so
// leaving the dialog changes nothing.
bool EditCompressionSettings() {
  shell::TInstallationRecord& r = shell::InstallationRecord();
  struct TEdit {
    std::string names[6], masks[6], ext, program, unpacker, pack, unpack;
  } e;
  for (int g = 0; g < 6; ++g) {
    e.names[g] = r.FNameArc[g].str();
    e.masks[g] = r.SelectArc[g].str();
  }
  e.ext = r.ExtArc.str();
  e.program = r.ProgAr.str();
  e.unpacker = r.ProgDeArc.str();
  e.pack = r.ComAr.str();
  e.unpack = r.ComDeArc.str();
  static constexpr std::string_view kRows[6] = {"Pořízená data ......... :"_kam,   "Účetní data ........... :"_kam,
                                                "Formuláře ............. :"_kam,   "Archív datových souborů :"_kam,
                                                "Stav a pohyb majetku .... :"_kam, "Stav a pohyb DKP .... :"_kam};
  std::string heading = std::string("Typ souboru               Název     Maska pro výběr souborů"_kam);
  ui::TButtonBar bar;
  ui::ButtonsOkSettingsBack(bar);
  auto setup = [&](ui::TEntryScreen& sc, void*, int& column, int& row) {
    // The heading is put in as a protected field of its own length, so it is shown in the form but
    // cannot be edited.
    ui::AddStringField(sc, "", 2, 3, std::string(heading.size(), 'X'), 2, 3, int(heading.size()), 0, nullptr, heading);
    ui::SetFieldProtection(sc, sc.last->number, true);
    // Groups 0 to 5 take rows 3 to 8, with the name in column 30 and the masks in column 40. The
    // complete backup has no row, as its archive name is fixed.
    for (int g = 0; g < 6; ++g) {
      const int r0 = 3 + g;
      ui::AddStringField(sc, kRows[g], r0, 3, std::string(8, 'X'), r0, 30, 8, 0, nullptr, e.names[g]);
      ui::AddStringField(sc, "", r0, 40, std::string(34, 'X'), r0, 40, 34, 0, nullptr, e.masks[g]);
    }
    const struct {
      std::string_view prompt;
      int width;
      std::string* value;
    } rest[5] = {{"Extenze souboru archívu :"_kam, 3, &e.ext},
                 {"Komprimační program ... :"_kam, 12, &e.program},
                 {"Dekoprimační program .. :"_kam, 12, &e.unpacker},
                 {"Příkaz pro komprimaci . :"_kam, 20, &e.pack},
                 {"Příkaz pro dekomprimaci :"_kam, 20, &e.unpack}};
    // Starts at row 10, leaving row 9 blank: the five values fill rows 10 to 14 and the buttons
    // stand in row 16.
    for (int i = 0; i < 5; ++i)
      ui::AddStringField(sc, rest[i].prompt, 10 + i, 3, std::string(size_t(rest[i].width), 'X'), 10 + i, 30,
                         rest[i].width, 0, nullptr, *rest[i].value);
    column = 3;
    row = 16;
  };
  MessageLineHook("V názvu souboru nahrazuje <rr> - rok, <mm> - měsíc z účetního období"_kam);
  const bool ok = ui::RunDialog(nullptr, setup, bar, 78, 19, "Nastavení režimu komprimace dat"_kam);
  // The hint is removed on both ways out, before the answer is looked at.
  MessageLineHook("");
  if (!ok) return false;
  for (int g = 0; g < 6; ++g) {
    r.FNameArc[g] = e.names[g];
    r.SelectArc[g] = e.masks[g];
  }
  r.ExtArc = e.ext;
  r.ProgAr = e.program;
  r.ProgDeArc = e.unpacker;
  r.ComAr = e.pack;
  r.ComDeArc = e.unpack;
  // The assignments above change the record in memory only; this call stores it.
  shell::SaveInstallationFiles();
  return true;
}

bool FormatDiskette() {
  const char drive = TransferDrive();
  const std::string title = std::string("Formátování diskety"_kam);
  if (!QuestionHook(Framed(title) + "Do mechaniky [\x01" + drive + "\x01] " + std::string("vložte disketu"_kam) +
                    "~\x01" + std::string("Formátováním budou na disketě zrušena data, chcete pokračovat ?"_kam)))
    return false;
  const std::string answers = "F.INP";
  // The system's formatting program reads its answers from the file; no
  // command interpreter stands between, so the file is handed as its input.
  if (WriteBatchLines(answers, FormatAnswerLines())) {
    std::vector<std::string> argv{"FORMAT", std::string(1, drive) + ":", "/U"};
    // Must be cleared again after the run, or the next program started would read its input from
    // this file, which is erased below.
    ui::ProgramsState.InputFile = platform::NativeFileName(answers);
    RunWords(argv, title);
    ui::ProgramsState.InputFile.clear();
    exchange::EraseFile(answers);
  }
  const exchange::TMediumSpace space = exchange::MediumSpaceHook(exchange::MediumPath(std::string(1, drive) + ":\\"));
  const std::string head = Framed(std::string("Formátování diskety "_kam) + drive + ": ");
  if (space.total > 0)
    ReportHook(head + "Hotovo. " + std::string("Disketa má kapacitu [\x02"_kam) + std::to_string(space.total) +
               "\x02] byte. " + std::string("~\x01Vyjměte disketu z mechaniky"_kam) + ".");
  else
    WarningHook(head + std::string("Formátování předčasně ukončeno chybou. "_kam) +
                std::string("~\x01Vyjměte disketu z mechaniky"_kam) + ".");
  return space.total > 0;
}

// Group 0 is always backed up, groups 4 and 5 only if their folders hold files, which spares the
// user the warning about an empty folder. True means that at least one archive was made.
bool BackupAtExit() {
  bool made = DataBackup(0);
  for (int g : {4, 5})
    if (exchange::FileMaskHasMatch(BackupGroupInfo(g).folder + "*.*")) made = DataBackup(g) || made;
  return made;
}

void InstallDataBackup() {
  auto group = [](const shell::TCommandCall& call) {
    const std::string a = common::TrimText(call.args);
    // Only a single digit from 0 to 6 is a group, so "3" gives 3, while "", "7" and "12" give -1,
    // which both operations refuse.
    return a.size() == 1 && a[0] >= '0' && a[0] <= '6' ? a[0] - '0' : -1;
  };
  shell::RegisterModuleEntry("DataBackup", [group](const shell::TCommandCall& call) { DataBackup(group(call)); });
  shell::RegisterModuleEntry("DataRestore", [group](const shell::TCommandCall& call) { DataRestore(group(call)); });
  shell::RegisterModuleEntry("FormatDiskette", [](const shell::TCommandCall&) { FormatDiskette(); });
  shell::DataBackupHook.Set(BackupAtExit);
  auto previous = shell::SettingsDialogHook.Get();
  shell::SettingsDialogHook.Set([previous](uint16_t command) {
    // Takes over this one settings command and passes the others to the handler that was installed
    // before; without one the answer is false.
    if (command == 628) return EditCompressionSettings();
    return previous ? previous(command) : false;
  });
  // DataBackup and DataRestore close the files through this hook but reopen them directly, so the
  // hook has to lead to the function that sets the flags.
  shell::CloseSessionFilesHook.Set(CloseSessionFiles);
}

}  // namespace orb::service
