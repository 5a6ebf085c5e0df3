// Services the start-up and the exit call in subsystems that store their own
// routines here when they are built (from their module initialisation,
// see AddModuleInit in shell/startup/startup.h). Each default is an honest stand-in:
// it does the least the caller needs, creates no file that belongs to the
// other subsystem, and writes to the program log what it did not do
// (docs/stand-ins.md lists them).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "base/hooks.h"

namespace orb::shell {

// Installation and user records (load with defaults and validation; save).
// The loader calls SetInstallationLoaded(true) once the record is in memory.
extern THook<void()> LoadInstallationFilesHook;
extern THook<void()> SaveInstallationFilesHook;
extern THook<void()> ApplyInstallationRecordHook;
// Small-assets configuration file, created when missing.
extern THook<void()> SmallAssetsConfigCheckHook;
// Desktop themes of F_DESK.INI: read at start, written back at a normal end.
extern THook<void()> LoadDesktopThemesHook;
extern THook<void()> SaveDesktopThemesHook;
// The per-command access-rights table (highest command number 838).
extern THook<void(uint16_t highestCommand)> CreateAccessRightsTableHook;
extern THook<void()> FreeAccessRightsTableHook;
// The record-file engine (recfile/): start for the network kind (the record
// layer's RecordLayer.NetworkKind and InitNetworkOrHalt), ending the program
// with 503 after the "Síťové prostředí" report when the kind cannot be
// started (Novell in this build); flush every file block; end.
extern THook<void(uint8_t networkKind)> InitNetworkOrHaltHook;
extern THook<void()> EngineFlushAllHook;
extern THook<void()> EngineDoneHook;
// The user-environment file with its disk check (recfile
// OpenStationDiskFile); the global register.
extern THook<void()> OpenStationDiskFileHook;
extern THook<void()> LoadGlobalRegisterSettingsHook;
// The station file of a network.
extern THook<void()> InitStationFileHook;
extern THook<bool()> LoginStationHook;
extern THook<bool()> StationFileOpenHook;
extern THook<void()> LogoutStationHook;
extern THook<void()> CloseStationFileHook;
// Removes this station's in-use marks at exit (network, protection on).
extern THook<void()> ClearInUseMarksHook;
// Files that stay open while the user works: the history of actions, the
// selection file (recfile OpenSelectionFile); the exit closes the selection
// and the user-environment files when they are open.
extern THook<void()> OpenUserMenuFileHook;
extern THook<void()> OpenSelectionFileHook;
extern THook<void()> CloseSessionFilesHook;
// User login (false ends the program with 504); the diary at start.
extern THook<bool()> UserLoginHook;
extern THook<void()> StartDiaryHook;
// Shows a desk text file under a title (the station's messages at start).
extern THook<void(const std::string& fileName, std::string_view title)> OpenDeskTextFileHook;
// The main loop; in batch mode it runs the action file and leaves its result
// in the batch result code (SetBatchResultCode).
extern THook<void()> MainLoopHook;
// The setting "delete list files at exit" of the installation record.
extern THook<bool()> DeleteListFilesAtExitHook;
// The text of a DOS or run-time error number, with a final "."
// (recfile::DosErrorText).
extern THook<std::string(int code)> DosErrorTextHook;

// Writes one line "<service>: neprovedeno ..." to the program log: the
// stand-in's own report of what it did not do.
void LogStandIn(std::string_view service);

// Puts every service hook back to its stand-in.
void ResetServices();

}  // namespace orb::shell
