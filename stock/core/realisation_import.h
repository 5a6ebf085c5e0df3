// Order realisations returned as exchange files: the received orders that
// another station or program delivered come back as OBJEDN_H.DBF and
// OBJEDN_R.DBF in the import folder; they are read into a temporary order
// pair in the orders folder, paired with the stored orders, every line
// checked against the stored order and the stock, and the orders that pass
// are realised with the imported quantities. Orders that fail go back as
// exchange files into the rejected folder and block the next import until
// they are removed. Beside it the two corrections of stored orders: zeroing
// the delivered quantities and closing the remaining ones.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "records/invoices/document_line.h"
#include "recfile/record_file.h"
#include "trade/core/document_header.h"
#include "stock/core/order_realisation.h"

namespace orb::trade {

// The folders, each from the program directory with a trailing backslash.
std::string RealisationImportFolder();
std::string RealisationRejectedFolder();
// "OBJEDN_H.DBF" and "OBJEDN_R.DBF".
std::string RealisationHeaderDbfName();
std::string RealisationLineDbfName();

// The state of one import run.
struct TRealisationImport {
  recfile::PRecordFile Headers = nullptr;
  recfile::PRecordFile Lines = nullptr;
  bool RunRejected = false;
  bool OrderRejected = false;
};
TRealisationImport& RealisationImport();

// Before anything changes: the rejected files of an earlier run, or no
// import file, end the run with their message (false).
bool RealisationImportFilesReady();
// After the target was chosen: the temporary pair opened (what was left of
// an earlier one deleted), the protocol's heading, the files imported and
// the imported orders paired with the stored ones of `orders`, which are
// marked in the list's selection. False when the import failed (the
// temporary pair is closed again).
bool PrepareRealisationImport(recfile::TRecordFile* orders);
// One marked order in place of the realisation screen: the imported lines
// compared with the stored ones (storedLines, lines 1 .. 99 as stored) and
// the stock; on success the deliveries of `lines` are the imported
// quantities (a line missing from the import delivers 0) and POLE1 ..
// POLE6 of the imported header go into `order`. True: realise; false: the
// order is skipped (rejected or missing).
bool ApplyImportedRealisation(TTradeDocumentHeader& order, const invoices::TDocumentLine* storedLines,
                              invoices::TDocumentLine* lines, TRealisationWork& work);
// After the realisation: the import files deleted, the rejected orders
// exported into the rejected folder, the temporary pair closed; a protocol
// of a run with a rejection gets "!" as its first byte.
void FinishRealisationImport(recfile::TRecordFile* orders, const std::string& protocolFile);

// The page header of the realisation protocol.
void RealisationProtocolHeader();

// The corrections over one order of the current pair (the copy of its
// header): every line's delivered and cancelled quantities cleared; or the
// remaining quantities of the stock lines cancelled, the order marked as
// delivered today and, with InsEvidObjedNaSklKarte, the card's ordered
// quantity lowered by what was newly cancelled. True in every case.
bool ZeroDeliveredQuantities(recfile::TRecordFile* orders, uint8_t* record);
bool CloseRemainingQuantities(recfile::TRecordFile* orders, uint8_t* record);

}  // namespace orb::trade
