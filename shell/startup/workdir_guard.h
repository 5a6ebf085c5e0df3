// The working-folder guard. Copies of the program working on one folder
// (stations with their numbers, or one copy without a station number) and a
// running data backup or restore keep apart through marker files in the
// session folder "\!_PROVOZ\" under the working folder:
//   ZALOHA.TMP  a data backup runs;   OBNOVA.TMP  a data restore runs;
//   ORB_nn.TMP  the run marker of the copy with station number nn
//               (ORB_00.TMP: the copy without a station number).
// A marker is held while its holder keeps it open with exclusive access (the
// share mode of the file layer, platform/file.h): nobody else can open it and
// nobody can delete it, even another open inside the same process. A marker
// that can be deleted belongs to nobody: the start deletes it, which is the
// whole recovery after a crashed copy.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"
#include "recfile/engine_file.h"

namespace orb::shell {

// Session states shown to the user (any other value is the error number of
// opening or creating the run marker).
enum TSessionState : uint16_t {
  ssAccepted = 0,
  ssBackupRunning = 1,
  ssRestoreRunning = 2,
  ssUnnumberedAmongStations = 3,
  ssStationMeetsUnnumbered = 5,
};

// The engine's error number for a file that does not exist.
inline constexpr uint16_t kErrFileNotFound = 9903;

// The session folder with a trailing backslash.
std::string SessionFolder();

// Whether the working folder holds an accounting unit: its user file
// (GetFileName(7)) or its session folder is there. The start-up asks before
// the session folder is made, so that a folder without a unit gets nothing
// of the program's. Tests store their own answer.
extern THook<bool()> WorkingFolderHoldsUnitHook;

// Decides and takes the session (the run marker). Shows the refusal and
// returns false when refused; ends the program with 503 when the session
// folder cannot be created.
bool OpenProgramSession();
// Gives up the session: closes and erases the run marker.
void ClearBackupMarker();
// Kind 0 holds ZALOHA.TMP, kind 1 OBNOVA.TMP.
bool SetWorkMarker(uint8_t kind);
void ClearRestoreMarker();
// The refusal screen with the state's message.
void ShowSessionRefusal(std::string_view message);

// The state and the file shown by the last OpenProgramSession.
uint16_t LastSessionState();
const std::string& LastSessionFile();
bool SessionOpen();
bool WorkMarkerHeld();

// The message of a state (empty for engine error numbers).
std::string SessionStateMessage(uint16_t state);

// Takes a marker: opens it with exclusive access, or creates it when it does
// not exist. Returns 0, or the engine's error number of the open or create.
uint16_t TakeMarker(const std::string& name, recfile::TEngineFile& f);
// Closes a held marker and erases its file.
void ReleaseMarker(recfile::TEngineFile& f);

void ResetWorkdirGuard();  // closes what is held (tests)

}  // namespace orb::shell
