/*
 * Carries stock files and transfer documents between stations as an archive on a diskette or
 * another device. An export packs its files with an external archiver and copies the archive to
 * the medium; an import fetches it, unpacks and checks it, and only then changes the live files.
 * Every run works in a temporary folder of its own, whose destructor cleans up on the early
 * returns too. The installation record supplies the archiver, its commands and the drive, and
 * keeps the drive last used. The transfer export shares its progress with a record callback
 * through a pointer that is set only during the walk.
 */
#include "stock/screens/station_exchange_screen.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "codelists/core/warehouses.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "runs/closing_marks.h"
#include "exchange/core/archive_members.h"
#include "exchange/core/disk_copies.h"
#include "exchange/core/file_utils.h"
#include "exchange/screens/file_tools.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/program_log.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"
#include "shell/main/dispatcher.h"
#include "stock/core/movement_documents.h"
#include "stock/core/station_exchange.h"
#include "ui/kit/programs.h"

namespace orb::stock {

namespace fs = std::filesystem;

namespace {

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }

std::string Framed(std::string_view title) { return BoxedLineHook(title); }

std::string WithBackslash(std::string folder) {
  // An empty name stays empty, since callers read that as "no medium". A name already ending in
  // either kind of slash is left alone.
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

std::string Native(std::string_view dos) { return platform::NativeFileName(dos); }

// The transfer diskette drive of the settings (A or B).
char TransferDrive() { return Ins().CopyDataDrive == 'B' ? 'B' : 'A'; }
void RememberTransferDrive(std::string_view name) {
  // Zero means that the name lies on no transfer drive, and the remembered one is then kept.
  const char drive = exchange::TransferDriveOf(name);
  if (drive != 0) Ins().CopyDataDrive = drive;
}

// The exchange medium: with the device definitions the device of the kind
// (12 stock, 13 transfers), else the transfer diskette drive after the
// question. Empty when the user declined.
std::string ExchangeMedium(std::string_view title, int kind, bool ask) {
  // With device definitions the diskette question is skipped, and an empty device goes back to the
  // caller as a refusal.
  if (Ins().InsExtDrive != 0) {
    const std::string device = exchange::TransferDevicePath(title, kind);
    return device.empty() ? device : WithBackslash(device);
  }
  // Exports ask before anything is packed; imports pass ask as false and get the root of the
  // drive, such as "A:\", at once.
  if (ask && !QuestionHook(Framed(title) + std::string("Do mechaniky [\x01") + TransferDrive() + ":\x01] " +
                           std::string("vložte disketu"_kam) + " " + std::string("a uzavřete dvířka."_kam) + "~\x03" +
                           std::string("Pokračovat v akci ?"_kam)))
    return {};
  return std::string(1, TransferDrive()) + ":\\";
}

// The Linux folder of a medium's folder name ("A:\" lies on its drive).
std::string MediumFolder(std::string_view medium) {
  // A name on a transfer drive is mapped to the folder of that drive; any other is translated as
  // an ordinary file name.
  return exchange::TransferDriveOf(medium) != 0 ? exchange::MediumPath(medium) : Native(medium);
}

void ReportDone(std::string_view title, std::string_view destination) {
  // A device gets a message naming the written file, a diskette the prompt to take it out.
  if (Ins().InsExtDrive != 0)
    ReportHook(Framed(title) + std::string("Soubor : \x01") + std::string(destination) + "\x01~~" +
               std::string("Hotovo, akce proběhla bez chyby."_kam));
  else exchange::PromptRemoveDisk(title, TransferDrive());
}

void NoArchiveWarning(std::string_view title) {
  MessageGlobals.MessageBoxHeightStep = 2;
  WarningHook(Framed(title) + std::string("V průběhu vytváření záložního souboru došlo k chybě. ~Soubor se zálohou "
                                          "dat nebyl vytvořen. ~~\x01V případě poruchy počítače nebudete mít k "
                                          "dispozici záložní data.\x01"_kam));
}

// A name the program hands the archiver: no folder part, no option.
bool IsPlainFileName(std::string_view name) {
  // A leading dash would reach the archiver as an option, and a slash, backslash or colon could
  // lead out of the folder. "X.DAT" passes, while "C:X.DAT", "..\X.DAT" and "-X" do not.
  return !name.empty() && name[0] != '-' && name.find_first_of("/\\:") == std::string_view::npos && name != "." &&
         name != "..";
}

// Runs the archiver with the words of its command and the rest in the
// folder (a Linux path); the program's folder is entered again after it,
// and when that fails the program stops. False after a message when the
// archiver could not run or ended with an error.
bool RunArchiver(std::string_view title, const std::string& program, std::string_view command,
                 const std::vector<std::string>& rest, const std::string& folder) {
  // Only the command text is split into words. The entries of rest stay whole arguments, so a
  // space in a path does not break it apart.
  std::vector<std::string> argv{program};
  for (std::string& w : ui::SplitCommandWords(command)) argv.push_back(std::move(w));
  argv.insert(argv.end(), rest.begin(), rest.end());
  std::error_code ec;
  // The current folder belongs to the whole process, so it is noted before the change and entered
  // again on both outcomes of the archiver.
  const std::string kept = fs::current_path(ec).string();
  if (::chdir(folder.c_str()) != 0) {
    exchange::ReportFileError(title, folder, 3);
    return false;
  }
  const uint16_t started = ui::RunProgram(argv);
  // Read right after the run, because the exit code is shared state that another started program
  // would replace.
  const int code = ui::ProgramsState.LastExitCode;
  // The return comes before the error is looked at, so messages and the log are written from the
  // program's own folder.
  if (::chdir(kept.c_str()) != 0) {
    exchange::ReportFileError(title, kept, 3);
    Halt(1);  // the program cannot go on outside its working folder
  }
  if (started != 0 || code != 0) {
    // A failure to start takes precedence in the message, as a program that never ran has no exit
    // code of its own.
    WarningHook(Framed(title) + std::string("Archivační program ["_kam) + program +
                std::string("] skončil s chybou ["_kam) + std::to_string(started != 0 ? started : code) + "]");
    WriteProgramLogLine(std::string(title) + std::string(": archivační program skončil s chybou "_kam) +
                        std::to_string(started != 0 ? started : code));
    return false;
  }
  return true;
}

// A fresh folder inside the exchange folder for one run: what the run
// unpacks and makes goes there, and its clean-up deletes exactly those
// names and the folder.
class TRunFolder {
 public:
  bool Make(std::string_view title) {
    const std::string exchangeFolder = shell::GetExportImportFolder();
    std::error_code ec;
    // An error here is not reported separately; without the folder the mkdtemp below fails and
    // gives the message.
    fs::create_directories(Native(exchangeFolder), ec);
    std::string pattern = (fs::path(Native(exchangeFolder)) / "ZASOBYXXXXXX").string();
    // mkdtemp replaces the six X characters in place and creates the folder under a name not yet
    // in use, so two runs do not share one.
    if (::mkdtemp(pattern.data()) == nullptr) {
      exchange::ReportFileError(title, exchangeFolder, 5);
      return false;
    }
    // Set only on success; with the name still empty the destructor has nothing to do.
    native_ = pattern;
    return true;
  }
  const std::string& Folder() const { return native_; }
  std::string Path(std::string_view name) const { return (fs::path(native_) / std::string(name)).string(); }
  // Names may be registered before the file exists, and more than once: the set drops repeats and
  // the clean-up skips what is not there.
  void Made(std::string_view name) { names_.insert(std::string(name)); }
  ~TRunFolder() {
    if (native_.empty()) return;
    exchange::TWaitBox wait("Výmaz dočasných souborů"_kam);
    std::error_code ec;
    for (const std::string& name : names_) {
      const fs::path p = fs::path(native_) / name;
      // symlink_status does not follow links, so a link is removed itself and its target stays.
      // Folders are not removed in this loop.
      if (fs::is_symlink(fs::symlink_status(p, ec)) || fs::is_regular_file(fs::symlink_status(p, ec)))
        fs::remove(p, ec);
    }
    // fs::remove takes only an empty folder. A file nobody registered with Made therefore keeps
    // the folder in place, and the log names it.
    if (!fs::remove(native_, ec))
      WriteProgramLogLine(std::string("Zásoby - pracovní adresář nebyl smazán: "_kam) + native_);
  }

 private:
  std::string native_;
  std::set<std::string> names_;
};

// Unpacks the package in the run's folder after its members were read: a
// member with a folder part, an absolute name or ".." refuses the package.
// The archiver unpacks into a fresh folder of its own; only the members the
// package lists are taken from it, under their listed names, and only when
// every one came out as listed (its size and check sum), else nothing is.
bool UnpackPackage(std::string_view title, const std::string& program, TRunFolder& folder, std::string_view archive) {
  std::vector<exchange::TArchiveMember> members;
  exchange::TArchiveKind kind;
  // Shared by the two refusals, a package that cannot be listed or has a bad name and one that
  // unpacked differently; it returns false so that callers can return it directly.
  const auto unreadable = [&] {
    WarningHook(Framed(title) + "\x01" + std::string(archive) + "\x01~" +
                std::string("Balík nelze přečíst nebo obsahuje nepřípustné názvy souborů."_kam));
    return false;
  };
  // The names are judged from the listing alone, before the archiver writes anything to disk.
  if (!exchange::ListArchiveEntries(folder.Path(archive), members, kind) ||
      !std::all_of(members.begin(), members.end(),
                   [](const exchange::TArchiveMember& m) { return IsPlainFileName(m.name); }))
    return unreadable();
  std::string fresh = folder.Path("UNPACKXXXXXX");
  if (::mkdtemp(fresh.data()) == nullptr) {
    exchange::ReportFileError(title, fresh, 5);
    return false;
  }
  std::error_code ec;
  // The archive is given with its full path, because the archiver runs inside the fresh folder.
  const bool ran = RunArchiver(title, program, Ins().ComDeArc.view(), {folder.Path(archive), "*.*"}, fresh);
  std::vector<exchange::TUnpackedMember> unpacked;
  const bool matches = ran && exchange::MatchUnpackedMembers(fresh, members, kind, unpacked);
  bool ok = matches;
  // Without a match the loop walks an empty list, so nothing is taken over.
  for (const exchange::TUnpackedMember& u : matches ? unpacked : decltype(unpacked){}) {
    // Registered before the copy, so a partly written file is cleaned up as well.
    folder.Made(u.name);
    if (platform::CopyFile(u.path, folder.Path(u.name), false) != platform::deNone) ok = false;
  }
  // Must go before the run ends, since the run's folder can be removed only when it is empty.
  fs::remove_all(fresh, ec);
  // When the archiver itself failed, RunArchiver has already shown its message, so only a mismatch
  // warns here.
  if (ran && !matches) return unreadable();
  if (!ok) return false;
  // The callers have registered the archive's name; the clean-up passes over it once the file is
  // gone.
  exchange::EraseFile(folder.Path(archive));
  return true;
}

std::string Year() { return StockExchangeYear(); }

}  // namespace

std::string FindArchiver() { return exchange::FindProgramOnPath(common::TrimText(Ins().ProgAr.view())); }

// ---- Stock of the year ---------------------------------------------------------

void ExportStockToDiskette() {
  const std::string program = FindArchiver();
  // The archiver is looked for before the medium, so nobody is asked for a disk when packing is
  // impossible.
  if (program.empty()) return;
  const std::string title = std::string("Export zásob"_kam);
  const std::string medium = ExchangeMedium(title, 12, true);
  if (medium.empty()) return;
  // Comes after the medium is settled, so a declined question leaves the flag as it was.
  closing::ClearExportFlag(true);
  TRunFolder run;
  if (!run.Make(title)) return;
  const std::string working = shell::GetWorkingFolder();
  const std::string info = StockInfoFileName();
  // Written among the stock files because the archiver runs in the working folder and takes its
  // members by plain names. It is erased again at the end.
  WriteStockInfoFile(working + info);
  // The archive comes first in the list and with its full path, which keeps it out of the working
  // folder.
  std::vector<std::string> names{run.Path(StockArchiveName())};
  run.Made(StockArchiveName());
  for (const std::string& n : FilesMatching(working, StockFilesMask()))
    if (IsPlainFileName(n)) names.push_back(n);
  names.push_back(info);
  RunArchiver(title, program, Ins().ComAr.view(), names, Native(working));
  const std::string archive = run.Path(StockArchiveName());
  std::error_code ec;
  // The export goes on by whether the archive exists, not by the result of the archiver.
  if (!fs::is_regular_file(archive, ec)) {
    NoArchiveWarning(title);
  } else {
    const std::string destination = medium + StockArchiveName();
    // The flag is shared between transfers and is reset so that an earlier one does not count for
    // this copy.
    exchange::DiskAlreadyAskedFor() = false;
    if (exchange::CopyFileAcrossDisks(archive, destination, title)) {
      RememberTransferDrive(destination);
      ReportDone(title, destination);
    }
  }
  exchange::EraseFile(working + info);
}

void ImportStockFromStation() {
  const std::string program = FindArchiver();
  if (program.empty()) return;
  const std::string title = std::string("Import zásob"_kam);
  const std::string medium = ExchangeMedium(title, 12, false);
  if (medium.empty()) return;
  std::string source = medium + StockArchiveName();
  TRunFolder run;
  if (!run.Make(title)) return;
  run.Made(StockArchiveName());
  exchange::DiskAlreadyAskedFor() = false;
  if (!exchange::RestoreFileAcrossDisks(source, run.Path(StockArchiveName()), title)) return;
  // Done only after the restore succeeded, so a failed attempt does not change the remembered
  // drive.
  RememberTransferDrive(source);
  if (!UnpackPackage(title, program, run, StockArchiveName())) return;
  // The info file is checked before any local stock file is read or copied.
  if (!CheckStockInfoFile(run.Path(StockInfoFileName()))) return;
  // The station: from the name of its item file.
  const std::vector<std::string> stationFiles = FilesMatching(run.Folder(), "S??MAT" + Year() + ".DAT");
  if (stationFiles.empty()) {
    exchange::ReportFileError(title, "S??MAT" + Year() + ".DAT", 2);
    return;
  }
  // The first matching item file decides the station; 0 means that its name gives no number, and
  // the import stops with the live files unchanged.
  const uint8_t station = StationOfStockFileName(stationFiles.front());
  if (station == 0) {
    WarningHook(Framed(title) + "\x01" + stationFiles.front() + "\x01~" +
                std::string("Z názvu souboru nelze určit číslo stanice."_kam));
    return;
  }
  // Copies of the local stock files; the live ones stay untouched until the
  // merge into the copies has succeeded.
  const std::string working = shell::GetWorkingFolder();
  const std::vector<std::string> local = FilesMatching(working, StockFilesMask());
  for (const std::string& n : local) {
    // Registered before copying, so an interrupted import leaves no local copies behind in the
    // run's folder.
    run.Made(n);
    if (!exchange::CopyFileTo(working + n, run.Path(n), false)) return;
  }
  // The merge works on the run's folder alone; when it fails, the return skips the copying back.
  if (!MergeStationIntoCopies(run.Folder(), station)) return;
  // The merged files, also those the merge made where the unit had none.
  const std::vector<std::string> merged = FilesMatching(run.Folder(), StockFilesMask());
  // All names are registered before the first copy back, so files created by the merge are cleaned
  // up even when a later copy fails.
  for (const std::string& n : merged) run.Made(n);
  for (const std::string& n : merged)
    if (!exchange::CopyFileTo(run.Path(n), working + n, false)) return;
  ReportDone(title, source);
}

// ---- Transfer documents ----------------------------------------------------------

namespace {

// The documents the transfer export walks: the marked ones of the list, or
// the current one.
struct TTransferExportRun {
  const TTransferPackage* package = nullptr;
  // Record numbers of the documents taken into the package, kept for stamping once the archive has
  // reached the medium.
  std::vector<int32_t> copied;
  std::string failed;
  bool stopped = false;
};
// The record callback has no parameter for its own data, so the export passes it here. It is null
// outside the walk.
TTransferExportRun* gExport = nullptr;

// Copies one document into the package. The first one refused ends the walk with its number kept
// for the message, while those copied before it still go out.
bool CopySelected(recfile::TRecordFile* table, uint8_t* record) {
  TStockMovementHeader& h = MovementHeaderOf(record);
  if (!CopyTransferDocument(h, MovementLines().File, StockItems().File, *gExport->package)) {
    // The failed copy may leave an engine status behind, which would disturb the work that
    // follows.
    recfile::ResetEngineStatus();
    gExport->failed = h.DOKLAD.str();
    gExport->stopped = true;
    return false;
  }
  gExport->copied.push_back(table->CurrentRecord);
  return true;
}

}  // namespace

void ExportStockTransfers() {
  recfile::TRecordFile* stack = MovementHeaders().File;
  // Headers, lines and items are needed together; with one of them not open the command ends
  // without a message.
  if (stack == nullptr || MovementLines().File == nullptr || StockItems().File == nullptr) return;
  const std::string program = FindArchiver();
  if (program.empty()) return;
  const std::string title = std::string("Export převodek"_kam);
  const std::string medium = ExchangeMedium(title, 13, true);
  if (medium.empty()) return;
  TRunFolder run;
  if (!run.Make(title)) return;
  const std::string info = StockInfoFileName();
  run.Made(info);
  run.Made(TransferArchiveName());
  WriteStockInfoFile(run.Path(info));
  TTransferPackage package;
  OpenTransferPackage(package, run.Folder(), true);
  // Registers six names, three stems with two extensions each and the year between, so the package
  // files are removed with the run.
  for (const char* stem : {"SK$MAT", "SK$POH", "SK$POR"})
    for (const char* ext : {".DAT", ".IX"}) run.Made(stem + Year() + ext);
  TTransferExportRun exportRun;
  // Both objects are locals of this function, so the pointers hold only until it returns.
  exportRun.package = &package;
  gExport = &exportRun;
  TStockMovementHeader buffer{};
  recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", stack, reinterpret_cast<uint8_t*>(&buffer),
                                 CopySelected);
  // Cleared right after the walk, as it points to a local.
  gExport = nullptr;
  recfile::ResetEngineStatus();
  // The package files must be closed before the archiver reads them, or their last changes could
  // be missing from the archive.
  CloseTransferPackage(package);
  if (exportRun.stopped)
    WarningHook(
        Framed(title) + std::string("Doklad [\x01"_kam) + exportRun.failed +
        std::string("\x01] nelze zařadit do balíku převodek.~Export pokračuje doklady zařazenými před ním."_kam));
  // With no document copied there is nothing to pack, and neither the medium nor the records are
  // changed.
  if (exportRun.copied.empty()) return;
  // A plain archive name is enough here, because the archiver runs in the run's own folder.
  std::vector<std::string> names{TransferArchiveName()};
  for (const std::string& n : FilesMatching(run.Folder(), TransferFilesMask()))
    if (IsPlainFileName(n)) names.push_back(n);
  RunArchiver(title, program, Ins().ComAr.view(), names, run.Folder());
  std::error_code ec;
  if (!fs::is_regular_file(run.Path(TransferArchiveName()), ec)) {
    NoArchiveWarning(title);
    return;
  }
  const std::string destination = medium + TransferArchiveName();
  exchange::DiskAlreadyAskedFor() = false;
  // A failed copy returns before the stamping, so documents that never reached the medium do not
  // look exported.
  if (!exchange::CopyFileAcrossDisks(run.Path(TransferArchiveName()), destination, title)) return;
  RememberTransferDrive(destination);
  // Only the documents that went into the package are stamped.
  const int32_t today = common::WorkingDate();
  for (int32_t n : exportRun.copied) {
    TStockMovementHeader h{};
    // The walk's buffer has been reused for each document, so the header is read again by its
    // number before it is stamped; one that cannot be read is left out.
    if (recfile::ReadRecordAt(stack, reinterpret_cast<uint8_t*>(&h), n)) StampExportDate(stack, h, n, today);
  }
  recfile::ResetEngineStatus();
  // The markers of earlier imports on the medium no longer apply.
  const std::string mediumFolder = MediumFolder(medium);
  for (const std::string& n : FilesMatching(mediumFolder, "*.IMP")) fs::remove(fs::path(mediumFolder) / n, ec);
  ReportDone(title, destination);
}

void ImportStockTransfers() {
  // Asked before the archiver and the medium, since without a permitted warehouse no document
  // could be taken in.
  if (!codelists::AnyImportWarehouse()) {
    WarningHook(Framed("Číselník skladů"_kam) +
                std::string("Ani jeden sklad v číselníku nemá povolen import dat). "_kam) +
                std::string("Pro sklady, u kterých budete chtít, "_kam) +
                std::string("na tomto počítači, importovat převodky, nastavte <"_kam) + "\x01" +
                std::string("Import dat"_kam) + "\xFF:\xFF" + "A\x01>");
    return;
  }
  if (MovementHeaders().File == nullptr || MovementLines().File == nullptr || StockItems().File == nullptr) return;
  const std::string program = FindArchiver();
  if (program.empty()) return;
  const std::string title = std::string("Import převodek"_kam);
  const std::string medium = ExchangeMedium(title, 13, false);
  if (medium.empty()) return;
  TRunFolder run;
  if (!run.Make(title)) return;
  run.Made(TransferArchiveName());
  std::string source = medium + TransferArchiveName();
  exchange::DiskAlreadyAskedFor() = false;
  if (!exchange::RestoreFileAcrossDisks(source, run.Path(TransferArchiveName()), title)) return;
  RememberTransferDrive(source);
  // The markers the medium carries, to ask before importing again.
  const std::string mediumFolder = MediumFolder(medium);
  std::error_code ec;
  for (const std::string& n : FilesMatching(mediumFolder, "*.IMP")) {
    // The markers are brought into the run's folder, where the question about a repeated import
    // looks for them.
    run.Made(n);
    exchange::CopyFileTo((fs::path(mediumFolder) / n).string(), run.Path(n), false);
  }
  // Declining here leaves the package packed and the stock files untouched.
  if (!ConfirmRepeatedTransferImport(run.Folder())) return;
  if (!UnpackPackage(title, program, run, TransferArchiveName())) return;
  if (!CheckStockInfoFile(run.Path(StockInfoFileName()))) return;
  TTransferPackage package;
  OpenTransferPackage(package, run.Folder(), false);
  progress::Open("Aktualizace pohybů"_kam);
  ApplyImportedTransfers(package, MovementHeaders().File, MovementLines().File, StockItems().File);
  progress::Close();
  // The package is finished with first, then the changes to the live stock files are flushed.
  CloseTransferPackage(package);
  FlushStockFiles();
  // Success is judged by whether some warehouse took in documents, not by the package having been
  // read.
  if (codelists::AnyImportedWarehouse()) {
    WriteImportMarkers(mediumFolder, common::WorkingDate());
    // Cleared after the markers are written, so a later import in the same run of the program does
    // not count these warehouses again.
    codelists::ClearImportedWarehouses();
    ReportDone(title, source);
  } else {
    // Nothing fitted a permitted warehouse, so no marker is written to the medium.
    WarningHook(Framed(title) +
                std::string("I když některé ze skladů ve Vašem číselníku mají povolení k importu, nebyl v importovaném "
                            "souboru nalezen ani jeden doklad, s číslem skladu, který by bylo možno importovat."_kam));
  }
}

void RegisterStationExchangeEntries() {
  shell::RegisterModuleEntry("ExportStockToDiskette", [](const shell::TCommandCall&) { ExportStockToDiskette(); });
  shell::RegisterModuleEntry("ImportStockFromStation", [](const shell::TCommandCall&) { ImportStockFromStation(); });
  // Despite its name, this entry starts the import of transfer documents; the text is the key it
  // is registered under.
  shell::RegisterModuleEntry("StoreListImportPermission", [](const shell::TCommandCall&) { ImportStockTransfers(); });
}

}  // namespace orb::stock
