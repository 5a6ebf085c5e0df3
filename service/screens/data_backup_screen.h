// The data backup and restore of the service menu: a group's files packed by
// the outside archiver of the settings into the group's folder and copied to
// the transfer device or diskettes, and back; the complete group through the
// batch files ALL_ARC1.BAT and ALL_ARC2.BAT, which the user may adapt.
#pragma once

namespace orb::service {

// Backs up one group (0 to 6); true when the archive was made.
bool DataBackup(int group);
// Restores one group (0 to 6); true when the archive was unpacked.
bool DataRestore(int group);
// The window "Nastavení režimu komprimace dat" (settings command 628); true
// when confirmed, the installation files then saved.
bool EditCompressionSettings();
// Formats a diskette in the transfer diskette drive by the system's FORMAT
// program with the answer file F.INP; true when the drive then has a size.
bool FormatDiskette();
// The backup offered at the end of the program: group 0, and groups 4 and 5
// when the installation asks for them.
bool BackupAtExit();
// The files a running session keeps open, closed and opened again around an
// outside program.
void CloseSessionFiles();
void OpenSessionFiles();

// The dispatcher's entries DataBackup and DataRestore and the backup at the
// end of the program.
void InstallDataBackup();

}  // namespace orb::service
