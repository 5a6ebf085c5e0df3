// Installing a new version from an installation diskette (commands 485 and
// 486): this build, like the 32-bit one, carries no installation from a
// diskette; both commands give the notice of an action reserved for later
// versions and change nothing.
#pragma once

namespace orb::shell {

// showInformation: 485 (show SETUP.TXT), else 486 (install).
void InstallNewVersion(bool showInformation);
// Registers "InstallNewVersion" with the dispatcher.
void RegisterNewVersion();

}  // namespace orb::shell
