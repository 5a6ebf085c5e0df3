// The web-shop export of the shop menu (command 958): ESHOP.SQL written and
// posted to the shop's receiving script, in a window " WEB obchod " that
// shows the address, the transfer clock while the upload runs and the
// outcome; the server's answer ESHOP.LOG is shown when the upload failed.
#pragma once

namespace orb::internet {

void ExportToWebShop();

// The transfer clock of the upload window: "[mm:ss]" on the window's last
// row and one ">" a second at the cursor, driven by the client's request
// ticks while a request waits.
void StartTransferClock();
void StopTransferClock();
void TransferClockTick();

}  // namespace orb::internet
