// The menu command "Registr WINDOWS" (command 495): the registry settings of
// the station for work on a shared network folder (internet/core/
// network_registry.h), their protocol SETNET.LST shown in the viewer, and the
// offer to end the program and restart the system.
#pragma once

namespace orb::internet {

void ShowRegistrySettings();

// The system's restart after the changes: false when it was not restarted.
// Here it never is: the stations' file sharing reads none of the values, so
// they need no restart to take effect, and the program does not restart the
// computer it runs on.
bool RestartWindows();

}  // namespace orb::internet
