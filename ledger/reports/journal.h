// The accounting journal ("ÚČETNÍ DENÍK"): the bookings of the month's or
// the year's linking file in the journal order (date, document, invoice,
// account, counter-account, type), one line of 80 characters each, for the
// accounts of the cards' and journal's account set, with the MD and DAL
// totals and the count of the file's records at the end.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "records/ledger/link_record.h"
#include "recfile/record_file.h"

namespace orb::ledger {

class TLinkKeyWalk;
struct TLinkReads;

// The journal line of a booking (80 characters).
std::string FormatJournalLine(const TLinkRecord& r);
// The same line after the text's.
void AppendJournalLine(std::string& line, const TLinkRecord& r);
// The page header of the journal (the command of menu items 315 and 349 is
// in ledger_report_commands.h).
void JournalPageHeader();
// The body over the open linking file in the journal order: walked by
// `walk` (prepared), or without one by its index, sorted in that order.
void PrintAccountingJournalBody(recfile::TRecordFile* linkFile, TLinkKeyWalk* walk = nullptr);
// The stretches of a booking the body reads (all its walk needs to carry).
TLinkReads AccountingJournalReads();

}  // namespace orb::ledger
