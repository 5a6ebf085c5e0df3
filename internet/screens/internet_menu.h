// The internet-services menu (command 837) and its two dialogs: the VAT
// number (DIČ) and the company number (IČ) to look up, each prefilled with
// the accounting unit's own.
#pragma once
#include <string>
#include <string_view>

#include "ui/kit/kit_window.h"

namespace orb::internet {

void ShowInternetServicesMenu();
// The DIČ dialog " DIČ " (picture "AA9999999999"); true unless left with
// "Zpět" or Esc.
bool EditVatIdDialog(std::string& taxId);
// An empty taxId asks for it, prefilled with the unit's DIČ (12).
void CheckVatIdWithDialog(std::string_view taxId);
// The IČ dialog " IČ " (picture "99999999").
bool EditFirmIdDialog(std::string& firmId);
void LookUpFirmByIdWithDialog(std::string_view firmId);

// An elapsed-time display in a window: "[mm:ss]" at column 1 of clockRow
// and a row of ">" growing by one a second from markColumn of markRow.
struct TElapsedDisplay {
  bool running = false;
  uint64_t startMs = 0;
  int32_t shown = -1;
  ui::TWindowArea box;
  int clockRow = 4, markColumn = 4, markRow = 3;
};
// Starts d in the current window.
void StartElapsed(TElapsedDisplay& d, int clockRow, int markColumn, int markRow);
// Brings d up to the time that has passed (nothing while it is not running).
void TickElapsed(TElapsedDisplay& d);

// The elapsed-time display of a service's wait box: "[mm:ss]" on its fourth
// row and a row of ">" growing by one a second from column 4 of its third.
void StartElapsedTimeDisplay();
void StopElapsedTimeDisplay();
void ElapsedTimeTick();
// The program's web pages in the system's browser (xdg-open); false when
// it cannot be started.
bool OpenWebPageInBrowser(std::string_view address);

}  // namespace orb::internet
