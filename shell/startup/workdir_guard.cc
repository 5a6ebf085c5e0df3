/*
 * Keeps copies of the program from working in one folder in ways that conflict, by means of marker
 * files held open in the session folder. OpenProgramSession clears leftovers, looks for markers
 * that forbid the start and then takes this copy's run marker; on refusal it shows the reason and
 * waits for a key. SetWorkMarker and ClearRestoreMarker do the same for a backup or restore, with
 * a second marker. Both pass through TakeMarker and ReleaseMarker, and one static TGuardState
 * holds the open files and the last result.
 */
#include "shell/startup/workdir_guard.h"

#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "records/shell/command_line.h"
#include "records/shell/file_names.h"
#include "records/shell/paths.h"
#include "records/shell/plain_console.h"

namespace orb::shell {
namespace {

// run is this copy's session marker and work the one for a backup or restore; they are separate
// because both can be held at once. The open handle is what claims the marker, so these objects
// must live as long as the claim.
struct TGuardState {
  recfile::TEngineFile run;
  bool sessionOpen = false;
  recfile::TEngineFile work;
  bool workMarker = false;
  uint16_t lastState = 0;
  std::string lastFile;
};
TGuardState& State() {
  static TGuardState s;
  return s;
}

// The regular files of a folder (names as the folder gives them).
std::vector<std::string> FilesOf(const std::string& folder) {
  std::vector<std::string> names;
  std::string native = NativePath(folder);
  DIR* d = opendir(native.c_str());
  if (!d) return names;
  while (dirent* e = readdir(d)) {
    struct stat st;
    std::string path = native + "/" + e->d_name;
    // lstat doesn't follow links, so a symbolic link is neither deleted as a marker nor counted as
    // one.
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.emplace_back(e->d_name);
  }
  closedir(d);
  return names;
}

// Deletes every file of the session folder; the file layer refuses to delete
// a file that an open holds, so the markers of running copies stay.
void DeleteStaleMarkers(const std::string& folder) {
  // The name is appended directly, so folder must end with its separator.
  for (const std::string& n : FilesOf(folder)) platform::DeleteFile(folder + n);
}

// except must be in capitals, since the names found are upper-cased before the comparison.
bool OtherFileRemains(const std::string& folder, std::string_view except) {
  for (const std::string& n : FilesOf(folder))
    if (UpperAscii(n) != except) return true;
  return false;
}

std::string StripMarkup(std::string_view text) {
  std::string out;
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 1 && b <= 5) continue;
    out += c;
  }
  return out;
}

}  // namespace

// Returns 0 with the file left open in f, or the engine's error code. It opens without sharing and
// creates the file only when it was not found; any other error, such as a marker held by another
// copy, is handed back.
uint16_t TakeMarker(const std::string& name, recfile::TEngineFile& f) {
  recfile::AssignEngineFile(f, name);
  recfile::ResetEngineStatus();
  recfile::OpenEngineFile(f, /*shared=*/false, /*readOnly=*/false);
  if (!recfile::EngineStatus().ok && recfile::EngineStatus().error == kErrFileNotFound) {
    recfile::ResetEngineStatus();
    recfile::CreateEngineFile(f);
  }
  uint16_t error = recfile::EngineStatus().ok ? 0 : uint16_t(recfile::EngineStatus().error);
  // The code is saved first, then the status is cleared so that a refused marker doesn't look like
  // a failure to the next engine call.
  recfile::ResetEngineStatus();
  return error;
}

void ReleaseMarker(recfile::TEngineFile& f) {
  // Nothing is held, so a release without a take, or a second one, has no effect.
  if (f.handle < 0) return;
  recfile::CloseEngineFile(f);
  // Another copy may take the name between the close and the erase; the
  // erase is then refused and its marker stays.
  recfile::EraseEngineFile(f);
  recfile::ResetEngineStatus();
}

THook<bool()> WorkingFolderHoldsUnitHook([] {
  // A unit whose user file a running restore has not brought back yet still
  // has its session folder, where the guard tells why the start stops.
  return FileExists(GetFileName(7)) || FolderExists(ExpandPath("\\!_PROVOZ\\"));
});

std::string SessionFolder() { return ExpandPath("\\!_PROVOZ\\") + "\\"; }

std::string SessionStateMessage(uint16_t state) {
  switch (state) {
    case ssBackupRunning:
      return std::string(
          "Pokus o prihlásení uzivatele k databázi v prubehu \x01zálohy\x01 dat.~~\x02V pracovním adresári "
          "probíhá záloha porízen∞ch dat."_kam);
    case ssRestoreRunning:
      return std::string(
          "Pokus o prihláseni uzivatele k databazi v prubehu \x01obnovy\x01 dat za zalohy.~~\x02V pracovním "
          "adresári probíhá obnova porízen∞ch dat."_kam);
    case ssUnnumberedAmongStations:
      return std::string(
          "Pokus o prihláseni \x01nesítového\x01 uzivatele do \x01sitového\x01 prostredi.~~\x02Program byl "
          "spusten ve sdílenem adresári bez císla stanice."_kam);
    case ssStationMeetsUnnumbered:
      return std::string(
          "Pokus o prihláseni \x01sítového\x01 uzivatele do \x01nesitového\x01 prostredi.~~\x02Program byl "
          "spusten ve nesdilenem adresári s císlem stanice."_kam);
    // Engine error codes from TakeMarker also end up here; the refusal screen then has no
    // explanation, only the file and the number.
    default: return {};
  }
}

bool OpenProgramSession() {
  TGuardState& g = State();
  std::string folder = ExpandPath("\\!_PROVOZ\\");
  if (!CreateDirectoryPath(folder)) Halt(503);
  folder += "\\";
  // Must come before the checks: once the deletable files are gone, those that remain are taken as
  // signs of a running copy or of work in progress.
  DeleteStaleMarkers(folder);

  uint16_t state = ssAccepted;
  std::string shown;
  // Backup and restore are tested first, because their markers would otherwise count as other
  // files below and an unnumbered copy would get the wrong message. ORB_00.TMP itself is let
  // through for an unnumbered copy; a second such copy is stopped by TakeMarker.
  if (FileExists(folder + "ZALOHA.TMP")) {
    state = ssBackupRunning;
    shown = folder + "ZALOHA.TMP";
  } else if (FileExists(folder + "OBNOVA.TMP")) {
    state = ssRestoreRunning;
    shown = folder + "OBNOVA.TMP";
  } else if (StationNumber() != 0 && FileExists(folder + "ORB_00.TMP")) {
    state = ssStationMeetsUnnumbered;
    shown = folder + "ORB_00.TMP";
  } else if (StationNumber() == 0 && OtherFileRemains(folder, "ORB_00.TMP")) {
    state = ssUnnumberedAmongStations;
    shown = folder + "*.*";
  }
  if (state == ssAccepted) {
    // g.run is used again for the new marker, so an earlier one must be closed first or its handle
    // would be lost.
    ReleaseMarker(g.run);
    shown = folder + "ORB_" + StationSuffix() + ".TMP";
    // The engine's code serves directly as the state, so ssAccepted has to equal the 0 that
    // TakeMarker returns on success.
    state = TakeMarker(shown, g.run);
  }
  g.lastState = state;
  g.lastFile = shown;
  if (state != ssAccepted) {
    ShowSessionRefusal(SessionStateMessage(state));
    const auto& params = ProcessParameters();
    PlainWriteLn(pcLightGrey, "Program : " + (params.empty() ? std::string() : params[0]));
    PlainLineEnd();
    PlainWriteLn(pcYellow, "Soubor  : " + platform::ShownPath(shown));
    PlainLineEnd();
    PlainWriteLn(pcCyan, "Chyba   : [" + std::to_string(state) + "]");
    PlainLineEnd();
    PlainWrite(pcLightGrey, "Stisknete libovolnou klavesu ...\a");
    PlainReadKey();
    PlainLineEnd();
  }
  g.sessionOpen = state == ssAccepted;
  return g.sessionOpen;
}

void ShowSessionRefusal(std::string_view message) {
  PlainClear();
  PlainWriteLn(pcWhite, " Start programu Orbanex ");
  PlainLineEnd();
  std::string text = StripMarkup(message);
  std::string line;
  for (char c : text) {
    // Each "~" ends a line, so "~~" leaves an empty line between two paragraphs. Text after the
    // last one is written once the loop is done.
    if (c == '~' || c == '\n') {
      PlainWriteLn(pcLightGrey, line);
      line.clear();
    } else {
      line += static_cast<unsigned char>(c) == 254 ? ' ' : c;
    }
  }
  if (!line.empty()) PlainWriteLn(pcLightGrey, line);
  PlainLineEnd();
  PlainWriteLn(pcWhite, std::string("PS: v nouzi je mozno adresár "_kam) +
                            platform::ShownPath(ExpandPath("\\!_PROVOZ\\")) + " vymazat rucne. :=)");
  PlainLineEnd();
}

// Gives up the run marker, not the one of a backup. LastSessionState and LastSessionFile keep the
// result of the last opening.
void ClearBackupMarker() {
  TGuardState& g = State();
  ReleaseMarker(g.run);
  g.sessionOpen = false;
}

// Kind 0 marks a backup, any other value a restore. A work marker held earlier is released first,
// so there is one at a time; while it is held, OpenProgramSession refuses new sessions in this
// folder.
bool SetWorkMarker(uint8_t kind) {
  TGuardState& g = State();
  ReleaseMarker(g.work);
  std::string name = ExpandPath("\\!_PROVOZ\\") + "\\" + (kind == 0 ? "ZALOHA.TMP" : "OBNOVA.TMP");
  g.workMarker = TakeMarker(name, g.work) == 0;
  return g.workMarker;
}

void ClearRestoreMarker() {
  TGuardState& g = State();
  ReleaseMarker(g.work);
  g.workMarker = false;
}

uint16_t LastSessionState() { return State().lastState; }
const std::string& LastSessionFile() { return State().lastFile; }
bool SessionOpen() { return State().sessionOpen; }
bool WorkMarkerHeld() { return State().workMarker; }

void ResetWorkdirGuard() {
  TGuardState& g = State();
  // Closed without erasing: a test plays a copy that ended without its exit.
  if (g.run.handle >= 0) recfile::CloseEngineFile(g.run);
  if (g.work.handle >= 0) recfile::CloseEngineFile(g.work);
  recfile::ResetEngineStatus();
  // Overwrites the file objects too, which is why open handles are closed beforehand.
  g = TGuardState{};
}

}  // namespace orb::shell
