// The start-up of the service tools: the dispatcher's entries of the
// system information (495), the optional menu (483), the file lists (377,
// 386, 833; the legislation 822 and the documentation 824), the disk speed
// test (493), and the screen's picture stored in the desk functions' hook.
#pragma once

namespace orb::service {

void InitServiceModule();
// Registers InitServiceModule with the program's start-up (modules stage).
void RegisterServiceModule();

}  // namespace orb::service
