// The file and folder picker: one scrolling list of the current folder's
// sub-folders and files, the transfer drives and mounted media, and the
// command rows (refresh the device list, change the filter). A full file
// name typed as the mask is settled without the list.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orb::exchange {

// Row kinds, also the sort key.
enum TPickerRowKind : uint8_t {
  prSeparator0 = 0,
  prCurrentFolder = 1,
  prSeparator2 = 2,
  prFolder = 3,
  prParent = 4,
  prFile = 5,
  prSeparator6 = 6,
  prDevice = 7,
  prSeparator8 = 8,
  prRefreshDevices = 9,
  prChangeFilter = 10,
};

struct TPickerRow {
  bool mark = false;  // the row of the initial name
  uint8_t kind = prFile;
  std::string name;  // file or folder name; a device's shown name
  int64_t size = 0;
  int64_t mtime = 0;  // seconds since the epoch
  std::string path;   // a device row's folder
  int deviceClass = 0;
};

// The list for a folder and a name mask (the picker's own rows included),
// sorted; the initial name's row marked (without regard to case).
std::vector<TPickerRow> BuildPickerRows(const std::string& folder, const std::string& namePart, bool folderMode,
                                        bool withFolders, std::string_view initialName);
// The text of a row as the list shows it.
std::string PickerRowText(const TPickerRow& row);

// The folder-only mode of the callers that choose a folder.
bool& PickerFolderMode();

// Runs the picker. mask: a folder, a mask or a full file name. Result 0 with
// chosenName (empty after Esc); 1 the typed path does not exist; 2 a bare
// folder with nothing in it was typed; 3 the typed file does not exist (its
// full name is still given); 4 the list could not be shown.
int PickFileDialog(std::string_view mask, uint8_t attributes, std::string& chosenName, std::string_view initialName);
// The full-screen wrapper: false when nothing was chosen. Outside the
// folder mode the folders are listed with the files, so the user can walk.
bool PickFile(std::string_view mask, std::string& name, std::string_view initialName = "");

}  // namespace orb::exchange
