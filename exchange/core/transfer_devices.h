// Transfer devices: the list of folders a transfer of data (backups, linking
// files, payment orders, installation, exchange between stations) may use,
// read from the definition file DRIVE_EX.Fnn of the forms folder (nn the
// form number the installation keeps for the transfer kind), and the row
// last chosen in it, kept in ADRESAR.INI of the INI folder (section = the
// definition file's name, key "Pozice").
//
// Definition file (plain text, Kamenický): lines before "[Zacatek]" are
// comments; each following line is one entry until "[Konec]" or the 50th:
// the caption is its first ";"-separated field, the path its second (empty
// fields are skipped); a line holding "@NADPIS" is a heading.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orb::exchange {

inline constexpr int kMaxTransferDevices = 50;

struct TTransferDevice {
  std::string caption;  // at most 60
  std::string path;     // at most 79, trimmed
  bool heading = false;
  bool removable = false;
};

struct TTransferDeviceList {
  std::vector<TTransferDevice> entries;
  int longestCaption = 0, longestPath = 0;
  std::string fileName;  // the definition file (program name)
};

// The form number of a transfer kind (1..19), 0 when the kind has none.
int TransferFormNumber(int kind);
void SetTransferFormNumber(int kind, int number);
// "<forms folder>\DRIVE_EX.Fnn".
std::string TransferDeviceFileName(int formNumber);
// Parses the lines of a definition file.
void ParseTransferDevices(const std::vector<std::string>& lines, TTransferDeviceList& list);
// Reads the kind's definition file; the warning "Načti předpis - hodnota
// mimo rozsah" for a form number outside 1..19 (false). A missing file is
// built first (rebuild: always). False when there is no file.
bool LoadTransferDevices(int kind, bool rebuild, TTransferDeviceList& list);
// Writes the definition file from the transfer drives and the mounted media
// (after the question "Prohlídka systému"); true when it was written.
bool BuildTransferDeviceFile(int kind, const std::string& fileName);

// The remembered row (1 when none or beyond the list) and its storing.
int ReadTransferPosition(const TTransferDeviceList& list);
void WriteTransferPosition(const TTransferDeviceList& list, int row);

}  // namespace orb::exchange
