/*
 * Describes bank statements and their lines to the general document exchange, then starts an
 * export or import with that description. The exchange works on raw record bytes and calls back
 * here for copying, line keys, ownership of lines and new numbers. The description takes its file
 * pointers from the bank context, so the tables have to be open before it is built.
 */
#include "bank/screens/bank_station_exchange.h"

#include "bank/core/bank_documents.h"
#include "bank/core/bank_exchange.h"
#include "codelists/core/code_list.h"
#include "common/number_text.h"
#include "exchange/screens/document_exchange_run.h"
#include "records/shell/folders.h"
#include "ledger/core/accounting_documents.h"

namespace orb::bank {

namespace {

// These casts check nothing: the bytes must hold a record of the type asked for.
TBankDocumentHeader& HeaderOf(uint8_t* r) { return *reinterpret_cast<TBankDocumentHeader*>(r); }
const TBankDocumentHeader& HeaderOf(const uint8_t* r) { return *reinterpret_cast<const TBankDocumentHeader*>(r); }
TBankDocumentLine& LineOf(uint8_t* r) { return *reinterpret_cast<TBankDocumentLine*>(r); }
const TBankDocumentLine& LineOf(const uint8_t* r) { return *reinterpret_cast<const TBankDocumentLine*>(r); }

// Adds a backslash only when the folder is not empty and lacks a closing separator: "C:\OUT" gives
// "C:\OUT\" and the name, an empty folder just the bare name.
std::string InExchangeFolder(uint8_t code) {
  std::string folder = shell::GetExportImportFolder();
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder + ledger::DocumentFileBareName(code);
}

}  // namespace

exchange::TDocumentExchangeKind BankExchangeKind() {
  TBankContext& c = GetBankContext();
  exchange::TDocumentExchangeKind k;
  k.command = 92;
  k.headers = c.HeaderFile;
  k.lines = c.LineFile;
  k.setupHeaders = [](recfile::PRecordFile& f) {
    SetupBankDocumentHeaderFile(f, InExchangeFolder(kBankHeaderFileCode));
  };
  k.setupLines = [](recfile::PRecordFile& f) { SetupBankDocumentLineFile(f, InExchangeFolder(kBankLineFileCode)); };
  k.deviceKind = kBankExchangeDeviceKind;
  k.copyDocument = [](uint8_t* h, int32_t number, exchange::TExchangeTables& x) {
    return AppendBankDocumentToExchange(HeaderOf(h), number, x.headers, x.lines);
  };
  k.lineCount = [](const uint8_t* h) { return int32_t(HeaderOf(h).POCETVET.Get()); };
  k.lineKey = [](const uint8_t* h, int32_t n) { return BankLineKey(HeaderOf(h).DOKLAD.view(), n); };
  k.setLineKey = [](uint8_t* l, std::string_view key) { LineOf(l).DOKLADPORADI = codelists::Pad(key, 9); };
  // The first six characters of the nine-character line key are the statement number, so a key
  // starting "   123" belongs to statement "   123".
  k.lineBelongs = [](const uint8_t* h, const uint8_t* l) {
    return codelists::Pad(LineOf(l).DOKLADPORADI.view(), 9).substr(0, 6) ==
           codelists::Pad(HeaderOf(h).DOKLAD.view(), 6);
  };
  // Right-aligned to six places, so "45" becomes "    45".
  k.setHeaderNumber = [](uint8_t* h, std::string_view number) {
    HeaderOf(h).DOKLAD = common::RightAlignNumber(number, 6);
  };
  // The stations share the unit's numbers: an imported statement takes the
  // next free one.
  k.renumber = true;
  k.headerKeyNo = 1;
  return k;
}

void ExportBankDocumentsToStation() { exchange::ExportDocuments(BankExchangeKind()); }

// Closes the tables only if this call opened them, so a caller that has them open keeps them. If
// opening fails, nothing is imported.
void ImportBankDocuments() {
  const bool opened = !BankDocumentFilesOpen();
  if (opened && !OpenBankDocumentFiles()) return;
  exchange::ImportDocuments(BankExchangeKind());
  if (opened) CloseBankDocumentFiles();
}

}  // namespace orb::bank
