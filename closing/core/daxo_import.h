// Import of the DAXO ledger file: the matrix file "UA000010.M" + the year
// and month letters of a month, 92-byte records of the outside program
// family, fills the current period's saldokonto (from its open items) and
// general ledger (turnovers by analytic view). The whole file is read and
// checked before anything is touched; the ledger is built into a work file
// set that takes the period ledger's place at the end, and the saldokonto
// entries go to the saldokonto module in one piece.
//
// The command exists only where the installation has it switched on (the
// register switch "ImportDaxoMatrix" of section "FGlobal", off by default);
// otherwise it answers that the service belongs to the 16-bit build.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/hooks.h"

namespace orb::closing {

inline constexpr size_t kDaxoMatrixRecordLength = 92;

struct TDaxoMatrixRecord {
  uint8_t Kind = 0;
  double YearMd = 0, YearDal = 0, MonthMd = 0, MonthDal = 0, OpenMd = 0, OpenDal = 0;
  uint16_t FirstDate = 0, SecondDate = 0;  // kind 1; 0 and 65535 none
  std::string Key;                         // the unpacked key text
  // Key positions 1-based, both included (blanks beyond the key).
  std::string KeyPart(int from, int to) const;
};

// The 4-bit codes of a packed key as text: " ()+-.0123456789".
std::string UnpackDaxoKey(const uint8_t* packed, size_t available);
// False for a record that does not read (its key's length overruns the
// record, an amount is no number).
bool DecodeDaxoRecord(const uint8_t* record, TDaxoMatrixRecord& out);

// One open item of a kind-1 record as the saldokonto takes it: a
// customer's item takes the text of its issued invoice
// (records/trade/document_files.h), a supplier's that of its received
// invoice (records/invoices/received_invoice_files.h).
struct TDaxoOpenItem {
  std::string Account, Invoice, Document, Text;
  char Type = 'X';  // "O" customers, "D" suppliers, "X" other
  int32_t Date = 0, EvidenceDate = 0;
  double Md = 0, Dal = 0;
};
TDaxoOpenItem DaxoOpenItem(const TDaxoMatrixRecord& r);

struct TDaxoImportHooks {
  // The saldokonto of the current period replaced by the entries; false
  // when that failed.
  THook<bool(const std::vector<TDaxoOpenItem>& items)> ReplaceSaldo;
  TDaxoImportHooks();
};
extern TDaxoImportHooks DaxoImportHooks;
void ResetDaxoImportHooks();

// The folder and file name of the import: the exchange dialog over the
// proposed ones; only they are used. An emptied folder is the working
// folder.
bool AskDaxoFile(std::string& folder, std::string& fileName);
// Whether the installation has the import.
bool DaxoImportAvailable();
// "UA000010.M" + year letter + month letter of the current period.
std::string DaxoMatrixFileName();

// The file (a Linux path) into the current period; false when it does not
// read (nothing touched then) or a file could not be written.
bool ImportDaxoLedgerFile(const std::string& path);
// Command 686.
void ImportDaxoLedgerFiles();

}  // namespace orb::closing
