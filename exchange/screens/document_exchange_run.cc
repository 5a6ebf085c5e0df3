/*
 * Moves selected documents between stations as an archive of exchange tables plus a cover file
 * that identifies the batch. Export copies the documents into fresh tables, packs them and sends
 * archive and cover to a transfer drive or device; import fetches and unpacks them, reads them in
 * two passes and notes the import in the cover; browsing lists the headers alone. TRunTables owns
 * the exchange tables of a run, and their files are deleted before and after it. The tables must
 * be closed before their files are packed or deleted.
 */
#include "exchange/screens/document_exchange_run.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "exchange/core/archive_members.h"
#include "exchange/core/disk_copies.h"
#include "exchange/core/file_utils.h"
#include "exchange/screens/file_tools.h"
#include "platform/console.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_pick.h"
#include "ui/kit/programs.h"

namespace orb::exchange {

namespace fs = std::filesystem;

namespace {

std::string Boxed(std::string_view title) { return BoxedLineHook(title); }

std::string WithSeparator(std::string f) {
  if (!f.empty() && f.back() != '\\' && f.back() != '/') f += '\\';
  return f;
}

std::string Native(std::string_view dos) { return platform::NativeFileName(dos); }

// Changes plain ASCII letters only; accented bytes stay as they are.
std::string Upper(std::string s) {
  for (char& c : s) c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
  return s;
}

// A name on a transfer drive ("A:\X") as the file layer reaches it: under
// the drive's folder.
std::string OnMedium(const std::string& name) { return TransferDriveOf(name) != 0 ? MediumPath(name) : name; }

// Whatever the installation record holds besides 'B' means drive A.
char TransferDrive() { return shell::InstallationRecord().CopyDataDrive == 'B' ? 'B' : 'A'; }
bool ThroughDevices() { return shell::InstallationRecord().InsExtDrive != 0; }

std::string Cut(std::string s, size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}

// The exchange tables of a run, set up by the kind and closed and disposed
// at the end.
struct TRunTables {
  TExchangeTables x;
  // Held by reference, so the kind must outlive the tables; BrowseExchangeDiskette declares its
  // changed copy first for this reason.
  const TDocumentExchangeKind& kind;
  explicit TRunTables(const TDocumentExchangeKind& k) : kind(k) {
    kind.setupHeaders(x.headers);
    // Lines and texts are optional. A table that is not set up stays null, and the loops below
    // skip it.
    if (kind.setupLines) kind.setupLines(x.lines);
    if (kind.setupTexts && kind.headers->TextLines != nullptr) kind.setupTexts(x.texts);
  }
  ~TRunTables() {
    // Disposal comes after closing, which also covers the early returns of the callers.
    Close();
    for (recfile::PRecordFile* t : {&x.headers, &x.lines, &x.texts})
      if (*t != nullptr) recfile::DisposeRecordFile(*t);
  }
  void Close() {
    // Tables already closed or never opened are passed over, so Close may be called repeatedly and
    // after a partly failed Open.
    for (recfile::PRecordFile* t : {&x.headers, &x.lines, &x.texts})
      if (*t != nullptr && !recfile::IsRecordFileClosed(*t)) recfile::CloseRecordFile(*t);
    recfile::ResetEngineStatus();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (recfile::TRecordFile* t : {x.headers, x.lines, x.texts})
      if (t != nullptr) names.push_back(t->Name);
    return names;
  }
  void DeleteFiles() const {
    // The mask takes every extension of the table's name, so leftovers of an earlier run cannot
    // mix with the new data.
    for (const std::string& n : Names()) DeleteFilesByMask(n + ".*");
  }
  bool Open(bool create) {
    for (recfile::PRecordFile* t : {&x.headers, &x.lines, &x.texts}) {
      if (*t == nullptr) continue;
      // Stops at the first failure and leaves the earlier tables open; the caller's Close or the
      // destructor closes them.
      if (!(create ? recfile::CreateAndOpenRecordFile(*t) : recfile::OpenRecordFile(*t))) return false;
    }
    return true;
  }
};

std::string Title(std::string_view head, uint32_t code, std::string_view description) {
  return std::string(head) + "#" + std::to_string(code) + " " + Cut(std::string(description), 40);
}

// Runs the archiver's words in a folder; false after the warning when it
// could not start or ended with an error.
bool RunArchiver(const std::vector<std::string>& argv, const std::string& nativeFolder, std::string_view title) {
  std::error_code ec;
  // The current folder belongs to the whole process, so it is remembered here and restored
  // whatever the archiver answers. Paths in argv must be absolute or relative to nativeFolder,
  // because they are resolved after the change.
  const std::string kept = fs::current_path(ec).string();
  if (::chdir(nativeFolder.c_str()) != 0) {
    ReportFileError(title, nativeFolder, 3);
    return false;
  }
  const uint16_t started = ui::RunProgram(argv);
  const int code = ui::ProgramsState.LastExitCode;
  if (::chdir(kept.c_str()) != 0) ReportFileError(title, kept, 3);
  if (started == 0 && code == 0) return true;
  std::string line;
  for (const std::string& w : argv) line += (line.empty() ? "" : " ") + w;
  // The bracketed number is the start error when the program did not start, otherwise its exit
  // code.
  WarningHook(Boxed(title) + std::string("Externí program vrátil chybu"_kam) + "~" + line + "~~\x03[" +
              std::to_string(started != 0 ? started : code) + "]");
  return false;
}

void ArchiveNotMade(std::string_view) {
  MessageGlobals.MessageBoxHeightStep = 2;
  WarningHook(Boxed("Export souboru") +
              std::string("V průběhu vytváření záložního souboru došlo k chybě. ~Soubor se zálohou dat nebyl "
                          "vytvořen. ~~"_kam) +
              HighlightedLineHook("V případě poruchy počítače nebudete mít k dispozici záložní data."_kam));
}

// The selected documents' copy: ForEachSelectedRecord takes a plain
// procedure, so the run's kind and tables wait here.
struct TCopyRun {
  const TDocumentExchangeKind* kind = nullptr;
  TExchangeTables* x = nullptr;
  int32_t copied = 0;
  // Each copied document's working header as it was before its export
  // stamp, by record number.
  std::vector<std::pair<int32_t, std::vector<uint8_t>>> unstamped;
};
// Valid during the ForEachSelectedRecord call of ExportDocuments, which fills it beforehand and
// empties it afterwards.
TCopyRun copyRun;

bool CopyOneSelected(recfile::TRecordFile* table, uint8_t* record) {
  // The snapshot has to precede copyDocument, which stamps the header in the same buffer. It is
  // kept only when the copy succeeds, so unstamped and copied grow together.
  std::vector<uint8_t> before(record, record + table->RecordLength);
  if (!copyRun.kind->copyDocument(record, table->CurrentRecord, *copyRun.x)) return false;
  copyRun.unstamped.emplace_back(table->CurrentRecord, std::move(before));
  ++copyRun.copied;
  return true;
}

// An export that did not reach its target takes the export stamps of its
// documents back: they are offered for the next export again.
void TakeBackExportStamps(recfile::TRecordFile* table, const TCopyRun& run) {
  std::vector<uint8_t> now(table->RecordLength);
  for (const auto& [number, before] : run.unstamped)
    if (recfile::ReadRecordAt(table, now.data(), number))
      recfile::UpdateRecord(table, now.data(), before.data(), number);
  recfile::ResetEngineStatus();
}

// Where the cover file and the archive lie: the import folder of a batch
// run, the chosen device's folder, or the transfer drive's root; empty
// after Esc.
std::string SourceFolder(const TDocumentExchangeKind& kind, std::string_view title) {
  // WithSeparator leaves an empty string empty, so an abandoned device choice is still
  // recognisable to the callers.
  if (DocumentExchange().automatic) return WithSeparator(DocumentExchange().importFolder);
  if (ThroughDevices()) return WithSeparator(TransferDevicePath(title, kind.deviceKind));
  return std::string(1, TransferDrive()) + ":\\";
}

std::string ShownPlace(const std::string& folder) {
  const char drive = TransferDriveOf(folder);
  return drive != 0 ? std::string("[") + drive + ":]" : folder;
}

// Fetches the archive into the exchange folder and unpacks the exchange
// tables' files there. The archive's member names are read first: one
// that would land outside its folder refuses the archive; it is unpacked
// into a fresh folder of its own and only the files of the exchange tables
// are taken from it.
bool FetchAndUnpack(std::string archiveSource, const std::string& localArchive, const TRunTables& tables,
                    std::string_view title, std::string& usedSource) {
  // Starts a new round of disk prompts for this archive.
  DiskAlreadyAskedFor() = false;
  if (!RestoreFileAcrossDisks(archiveSource, localArchive, title)) return false;
  // Handed back so that the caller can tell which drive the archive was read from; the browser
  // shows that letter in its title.
  usedSource = archiveSource;
  std::vector<TArchiveMember> members;
  TArchiveKind archiveKind;
  const auto unreadable = [&] {
    WarningHook(Boxed(title) + "\x01" + localArchive + "\x01~" +
                std::string("Soubor zálohy dat nelze přečíst nebo obsahuje nepřípustné názvy souborů."_kam));
  };
  if (!ListArchiveEntries(Native(localArchive), members, archiveKind)) {
    unreadable();
    return false;
  }
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  std::string unpacker = common::TrimText(ins.ProgDeArc.view());
  // One archiver may serve both directions: without an unpacking program of its own, the packing
  // program is used.
  if (unpacker.empty()) unpacker = common::TrimText(ins.ProgAr.view());
  const std::string program = FindProgramOnPath(unpacker);
  if (program.empty()) return false;
  std::error_code ec;
  // mkdtemp replaces the six X characters in place and creates the folder for this user alone, so
  // the string must be writable and holds the real name afterwards.
  std::string fresh = (fs::temp_directory_path(ec) / "orb_exchange_XXXXXX").string();
  if (::mkdtemp(fresh.data()) == nullptr) {
    ReportFileError(title, fresh, 5);
    return false;
  }
  std::vector<std::string> argv{program};
  for (std::string& w : ui::SplitCommandWords(ins.ComDeArc.view()))
    if (w.empty() || w[0] != '/') argv.push_back(std::move(w));  // DOS switches the archivers here do not know
  // Just the program is in the list, so no usable command word was configured, and the plain
  // extract command is supplied.
  if (argv.size() == 1) argv.push_back("e");
  // Added after the switch filter, which would otherwise drop an absolute path for its leading
  // slash. It must be absolute because the archiver runs inside the fresh folder.
  argv.push_back(fs::absolute(Native(localArchive), ec).string());
  bool ok = RunArchiver(argv, fresh, title);
  // Only members the archive lists, each as listed, and of them only the
  // exchange tables' files are taken; one damaged member refuses the whole
  // archive.
  std::vector<TUnpackedMember> unpacked;
  if (ok && !MatchUnpackedMembers(fresh, members, archiveKind, unpacked)) {
    unreadable();
    ok = false;
  }
  if (ok) {
    std::vector<std::string> wanted;
    // Builds the accepted names in upper case: a table DOKL allows DOKL.DAT, DOKL.IX and DOKL.DIA.
    for (const std::string& n : tables.Names()) {
      const std::string stem = Upper(FileStem(n));
      for (const char* ext : {".DAT", ".IX", ".DIA"}) wanted.push_back(stem + ext);
    }
    const std::string into = Native(WithSeparator(shell::GetExportImportFolder()));
    for (const TUnpackedMember& u : unpacked) {
      const std::string name = Upper(u.name);
      // Other members are skipped without an error. The result can therefore be true with no table
      // file copied, which is why ImportDocuments tests for the header file itself.
      if (std::find(wanted.begin(), wanted.end(), name) == wanted.end()) continue;
      if (platform::CopyFile(u.path, (fs::path(into) / name).string(), false) != platform::deNone) ok = false;
    }
  }
  // Runs after success and failure alike. The local archive is left to the callers, and both
  // delete it straight after this function.
  fs::remove_all(fresh, ec);
  return ok;
}

void ShowProtocol() {
  const std::vector<std::string>& lines = DocumentExchange().protocol;
  if (lines.empty()) return;
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  // The viewer takes a file, so the protocol lines are written out first; it opens when the write
  // reported no error.
  const std::string name = WithSeparator(shell::GetExportImportFolder()) + "IMPORT.PRO";
  // Shown in the report viewer.
  if (platform::ReplaceFileContents(name, text) == 0) recfile::ViewReportHook(name);
}

}  // namespace

void DeleteExchangeFiles(const TDocumentExchangeKind& kind) {
  // Setting up the tables without opening them is enough to learn their names.
  TRunTables t(kind);
  t.DeleteFiles();
}

bool ExportDocuments(const TDocumentExchangeKind& kind) {
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  // The archiver, the table links and the selection are checked before old exchange files are
  // deleted or a document is stamped.
  const std::string program = FindProgramOnPath(common::TrimText(ins.ProgAr.view()));
  if (program.empty()) return false;
  if (!recfile::CheckRecordFilesLinked(kind.lines, kind.headers)) return false;
  if (recfile::SelectedRecordCount(recfile::SelectionState.Selection) == 0) {
    std::string text;
    recfile::NoRecordSelectedText(text);
    WarningHook(text);
    return false;
  }
  TRunTables tables(kind);
  // Clears leftovers before the tables are created under the same names.
  tables.DeleteFiles();
  const std::string stem = FileStem(tables.x.headers->Name);
  const std::string coverName = stem + ".IDF";
  const std::string archiveName = stem + "." + common::TrimText(ins.ExtArc.view());
  const uint32_t code = DisketteCode(stem);
  const std::string title = Title("Export ", code, kind.headers->Description);
  // The station keeps its last export in the working folder.
  const std::string localCover = shell::GetWorkingFolder() + coverName;
  const std::string localArchive = shell::GetWorkingFolder() + archiveName;
  std::string target;
  if (ThroughDevices()) {
    target = WithSeparator(TransferDevicePath(title, kind.deviceKind));
    // An empty target means the device choice was abandoned; nothing has been stamped yet.
    if (target.empty()) return false;
  } else {
    target = std::string(1, TransferDrive()) + ":\\";
    if (!PromptInsertDisk(title, 0, target)) return false;
  }
  platform::TDosError err = 0;
  // A cover on the target marks an export that is still there. Stopping here, ahead of the
  // copying, keeps it from being overwritten and leaves the documents unstamped.
  if (platform::FileExists(OnMedium(target + coverName), err)) {
    WarningHook(Boxed("Export souboru") + coverName + "~" + std::string("Cílový soubor už existuje."_kam) + "~~" +
                std::string("Export byl zastaven."_kam));
    return false;
  }
  bool ok = tables.Open(true);
  if (ok) {
    copyRun = TCopyRun{};
    copyRun.kind = &kind;
    copyRun.x = &tables.x;
    std::vector<uint8_t> buffer(kind.headers->RecordLength);
    // The loop's answer alone is not enough: the number copied must also equal the number
    // selected. With 5 selected and 4 copied the export fails and the stamps are taken back.
    ok = recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, title, kind.headers, buffer.data(),
                                        CopyOneSelected) &&
         copyRun.copied == recfile::SelectedRecordCount(recfile::SelectionState.Selection);
  }
  const int32_t copied = copyRun.copied;
  // The snapshots move into a local variable, because they are needed until the files have reached
  // the target, while the shared run state is cleared at once.
  const TCopyRun run = std::move(copyRun);
  copyRun = TCopyRun{};
  // Closing precedes packing, so that the archiver reads finished files.
  tables.Close();
  if (ok) {
    TWaitBox wait("Zápis průvodky dokladů"_kam);
    const std::string folder = TableFolder(kind.headers->Name);
    // The source folder and its disk serial let the importing side notice when a batch returns to
    // the place it came from.
    const TExchangeCover cover = MakeExportCover(folder, FolderDiskSerial(folder), kind.headers->Description, copied);
    int dosError = 0;
    if (!WriteExchangeCover(localCover, cover, dosError)) {
      ReportFileError(title, localCover, dosError);
      ok = false;
    }
  }
  if (ok) {
    std::vector<std::string> argv{program};
    for (std::string& w : ui::SplitCommandWords(ins.ComAr.view())) argv.push_back(std::move(w));
    std::error_code ec;
    // Absolute, because RunArchiver changes to the exchange folder before starting the program.
    argv.push_back(fs::absolute(Native(localArchive), ec).string());
    // The exchange tables' files by their bare names: the archive holds no
    // folders.
    std::string exchangeFolder;
    for (const std::string& n : tables.Names()) {
      // The archiver gets a single working folder, so the exchange tables of a kind have to lie
      // together; the last table's folder is the one used.
      exchangeFolder = Native(TableFolder(n));
      for (const char* ext : {".DAT", ".IX"}) {
        const fs::path f = fs::path(Native(n + ext));
        if (fs::is_regular_file(f, ec)) argv.push_back(f.filename().string());
      }
    }
    // Success is judged below by the archive's presence, so the archive of the previous export has
    // to go first or it would be taken for the new one.
    platform::DeleteFile(localArchive);
    RunArchiver(argv, exchangeFolder, title);
    if (!platform::FileExists(localArchive, err)) {
      ArchiveNotMade(title);
      ok = false;
    }
  }
  if (ok) {
    DiskAlreadyAskedFor() = false;
    const bool copiedOut = ThroughDevices() ? CopyFileTo(localArchive, target + archiveName, false)
                                            : CopyFileAcrossDisks(localArchive, target + archiveName, title);
    // The cover follows the archive and is skipped when the archive copy failed. Its presence on
    // the target therefore tells that the archive was copied before it, and a batch import waits
    // for exactly that file.
    if (!copiedOut || !CopyFileTo(localCover, target + coverName, false)) {
      ArchiveNotMade(title);
      ok = false;
    }
  }
  if (ok) {
    if (ThroughDevices()) ReportHook(Boxed("Export souboru") + "Hotovo.~" + target);
    else
      ReportHook(Boxed("Export souboru") + "[" + std::string(1, TransferDrive()) + ":]~" +
                 std::string("Disketu označte kódem ["_kam) + "#" + std::to_string(code) +
                 std::string("], který slouží k identifikaci diskety při importu dat."_kam));
  }
  // Covers each failure since the tables were opened. If no document had been copied, the list is
  // empty and nothing changes.
  if (!ok) TakeBackExportStamps(kind.headers, run);
  // The archive and cover in the working folder are separate files and stay after the exchange
  // tables are gone.
  tables.DeleteFiles();
  return ok;
}

bool ImportDocuments(const TDocumentExchangeKind& kind) {
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  if (FindProgramOnPath(common::TrimText(ins.ProgAr.view())).empty()) return false;
  if (!recfile::CheckRecordFilesLinked(kind.lines, kind.headers)) return false;
  TRunTables tables(kind);
  tables.DeleteFiles();
  const std::string stem = FileStem(tables.x.headers->Name);
  const std::string coverName = stem + ".IDF";
  const std::string archiveName = stem + "." + common::TrimText(ins.ExtArc.view());
  const std::string title = Title("Import ", DisketteCode(stem), kind.headers->Description);
  const bool automatic = DocumentExchange().automatic;
  const std::string source = SourceFolder(kind, title);
  platform::TDosError err = 0;
  if (source.empty()) return false;
  // A batch run without a cover in its folder ends quietly, with no prompt and no message.
  if (automatic && !platform::FileExists(OnMedium(source + coverName), err)) return false;
  if (!automatic && !PrepareTargetDisk(source + coverName, false, title, 0)) return false;
  TExchangeCover cover{};
  {
    TWaitBox wait("... Načítám obsah průvodky dokladů ..."_kam);
    int dosError = 0;
    if (!ReadExchangeCover(OnMedium(source + coverName), cover, dosError)) {
      wait.Close();
      ReportFileError(title, source + coverName, dosError);
      return false;
    }
  }
  shell::TUserRecord user{};
  // The exporter's user record lies in the cover as raw bytes and is copied into a typed record
  // for the check, which runs before the archive is fetched.
  std::memcpy(&user, cover.UserRecord, sizeof user);
  if (!shell::CheckUserFileIntegrity(source + coverName, user)) return false;
  const std::string targetFolder = TableFolder(kind.headers->Name);
  const uint32_t targetSerial = FolderDiskSerial(targetFolder);
  if (!automatic) {
    // With renumbering a repeated import adds the documents a second time; without it, duplicate
    // numbers are refused. The closing question warns accordingly.
    const std::string tail =
        std::string(kind.renumber ? "Hrozí nebezpečí, že budete mít v souboru importované doklady dvakrát. "_kam
                                  : "Program nepovolí v cílovém souboru duplicitní čísla záznamů. "_kam) +
        "~~" + std::string("Pokračovat v importu■?"_kam);
    bool go = false;
    // Folder and disk serial are compared together. A match with the batch's origin is tested
    // first, then a match with its last recorded import, and otherwise the plain question shows
    // the export date and document count. ImportFolder is filled in after an import further below,
    // so it is empty for a new batch.
    if (SameFolderOnSameDisk(cover.SourceFolder.view(), cover.SourceSerial, targetFolder, targetSerial))
      go = WarningQuestionHook(
          Boxed(title) + std::string("Data nemají být běžně importována na stejný disk a do stejného adresáře"_kam) +
          std::string(" odkud pocházejí. "_kam) + tail);
    else if (!cover.ImportFolder.empty() &&
             SameFolderOnSameDisk(cover.ImportFolder.view(), cover.ImportSerial, targetFolder, targetSerial))
      go = WarningQuestionHook(Boxed(title) +
                               std::string("Soubory na disketě už byly na tento disk importovány. "_kam) + tail);
    else
      go =
          QuestionHook(Boxed(cover.Description.view()) + std::string("Datum exportu : ["_kam) +
                       common::DateToText("dd.mm.rrrr", cover.ExportDate) + "]~" +
                       std::string("Počet dokladů : ["_kam) + std::to_string(cover.DocumentCount.Get()) + "]~~" + tail);
    if (!go) return false;
  }
  const std::string localArchive = WithSeparator(shell::GetExportImportFolder()) + archiveName;
  std::string usedSource;
  bool ok = FetchAndUnpack(source + archiveName, localArchive, tables, title, usedSource);
  // The tables' files have been taken out by now, or the fetch failed; either way the local copy
  // is not needed.
  platform::DeleteFile(localArchive);
  if (ok) {
    platform::TDosError e = 0;
    // The existence test comes first, because unpacking also succeeds when the archive held none
    // of the expected files.
    if (!platform::FileExists(tables.x.headers->Name + ".DAT", e) || !tables.Open(false)) {
      WarningHook(Boxed(title) + std::string("Soubory nelze otevřít !"_kam) + "~~" +
                  std::string("Import dat bude předčasně ukončen."_kam));
      ok = false;
    }
  }
  if (ok) {
    recfile::ProgressHooks.Open("Kontrolní čtení dokladů"_kam);
    // The same routine runs twice, first with true as the checking pass and then with false as the
    // import. The second pass starts only when the first accepted the batch, so a rejected batch
    // stops before the import.
    ok = ReadCheckDocuments(kind, tables.x, true);
    recfile::ProgressHooks.Close();
  }
  if (ok) {
    recfile::ProgressHooks.Open("Import dokladů"_kam);
    ok = ReadCheckDocuments(kind, tables.x, false);
    recfile::ProgressHooks.Close();
  }
  {
    TWaitBox wait("Uzavírám datové soubory"_kam);
    // The exchange tables are closed on failure too, so that their files can be deleted below.
    tables.Close();
  }
  if (ok && !automatic) {
    {
      TWaitBox wait("Do průvodky zapisuji údaje o importu"_kam);
      // These fields feed the question about a repeated import the next time this cover is read. A
      // failed write is reported, but the documents are already in, so the result stays true.
      cover.ImportFolder = targetFolder;
      cover.ImportSerial = targetSerial;
      cover.ImportDate = common::WorkingDate();
      int dosError = 0;
      if (!WriteExchangeCover(OnMedium(source + coverName), cover, dosError))
        ReportFileError(title, source + coverName, dosError);
    }
    ReportHook(Boxed(title) + "Hotovo.~" + ShownPlace(source));
    ShowProtocol();
  }
  tables.DeleteFiles();
  if (automatic) {
    platform::DeleteFile(OnMedium(source + archiveName));
    platform::DeleteFile(OnMedium(source + coverName));
  }
  return ok;
}

void BrowseExchangeDiskette(const TDocumentExchangeKind& kind) {
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  // Without the setups for lines and texts, TRunTables creates just the header table, and
  // FetchAndUnpack then takes only that table's files from the archive.
  TDocumentExchangeKind headersOnly = kind;
  headersOnly.setupLines = nullptr;
  headersOnly.setupTexts = nullptr;
  TRunTables tables(headersOnly);
  tables.DeleteFiles();
  const std::string stem = FileStem(tables.x.headers->Name);
  const std::string coverName = stem + ".IDF";
  const std::string archiveName = stem + "." + common::TrimText(ins.ExtArc.view());
  const std::string title = std::string("Prohlížení diskety -> "_kam) + kind.headers->Description;
  const std::string source = SourceFolder(kind, title);
  if (source.empty()) return;
  if (!PrepareTargetDisk(source + coverName, false, title, 0)) return;
  const std::string localArchive = WithSeparator(shell::GetExportImportFolder()) + archiveName;
  std::string usedSource;
  const bool fetched = FetchAndUnpack(source + archiveName, localArchive, tables, title, usedSource);
  platform::DeleteFile(localArchive);
  if (fetched) {
    bool open = false;
    {
      TWaitBox wait("Otevírám datové soubory"_kam);
      open = tables.Open(false);
    }
    if (open) {
      const int32_t count = recfile::UsedRecordCount(tables.x.headers);
      std::vector<std::string> rows{kind.rowHeading};
      std::vector<uint8_t> header(kind.headers->RecordLength);
      // Records are numbered from 1. One that cannot be read gets no row, so the list may be
      // shorter than the count in the title.
      for (int32_t r = 1; r <= count; ++r)
        if (recfile::ReadRecordAt(tables.x.headers, header.data(), r)) rows.push_back(kind.rowText(header.data()));
      recfile::ResetEngineStatus();
      const char drive = TransferDriveOf(usedSource);
      ui::TPickList p;
      const int cols = platform::ScreenColumns(), screenRows = platform::ScreenRows();
      p.left = 1;
      p.right = cols;
      p.top = 2;
      // The window grows with the list up to the row above the screen's last: 10 documents and the
      // heading make 11 rows and bottom 14, while on 25 rows it stops at 24.
      p.bottom = std::min(screenRows - 1, int(rows.size()) + 3);
      p.title = " " + kind.headers->Description + " mechanika [" +
                std::string(1, drive != 0 ? drive : TransferDrive()) + ":] [" + std::to_string(count) + "] ";
      p.colors = ui::ColorSets().PickColors;
      p.items = int(rows.size());
      p.line = [&](int i) {
        ui::TPickItem item;
        item.text = rows[size_t(i - 1)];
        // Items count from 1 and the first is the heading, which cannot be chosen unless it is the
        // only row; the list then still has a selectable item.
        item.selectable = i > 1 || rows.size() == 1;
        return item;
      };
      p.choice = rows.size() > 1 ? 2 : 1;
      ui::RunPickList(p);
    }
    TWaitBox wait("Uzavírám datové soubory"_kam);
    tables.Close();
  }
  tables.DeleteFiles();
}

}  // namespace orb::exchange
