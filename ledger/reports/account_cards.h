// The account cards ("KARTY ÚČTŮ"): the bookings of a linking file for the
// accounts of the cards' account set, account by account in the
// account-card order, each with its date, document, invoice, counter-
// account, amounts, type and either its dimensions or the text of the case;
// a subtotal per account (and per year in the multi-year cards), an
// optional foreign-currency line and a total. The card line and its column
// heading serve the itemised general ledger too.
//
// The total and the item count of the cards count the bookings that pass
// the account set and the dimension conditions, as the journal does.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "records/ledger/link_record.h"
#include "ledger/reports/report_conditions.h"
#include "recfile/record_file.h"

namespace orb::ledger {

class TLinkKeyWalk;
struct TLinkReads;

// The kind of linking file the current report reads (0 month, 6 year,
// 10 saldokonto corrections, 11 several years).
uint8_t& ReportLinkFileKind();

// The card column heading of the current report kind.
std::string AccountCardHeading();
// The whole heading line of the cards (at most 132).
std::string FormatLedgerReportHeader();
// What a card line is written by, found once for a report run (the settings
// do not change while it runs): the description as the booking's text or
// with the dimensions, the kind of the linking file, whether a booking in a
// foreign currency gets its second line, and the fields of the dimension
// levels the structure uses, in their order on the line.
struct TCardLineForm {
  bool textForm = false, allYears = false, foreignLine = false;
  uint8_t dimensionCount = 0;
  TLinkStretch dimensions[6] = {};
  // The text of the period and that of the day of the line written last,
  // kept for the next lines (a month's cards are of one period): the same
  // number gives the same text while a report runs.
  struct TKeptText {
    bool known = false;
    uint8_t length = 0;
    int32_t number = 0;
    char text[16];
  };
  mutable TKeptText period, day;
};
TCardLineForm CardLineForm(bool textForm);

// The card line of a booking (and its foreign-currency line) as text lines.
std::string FormatAccountCardText(const TLinkRecord& record, bool textForm);
std::string FormatAccountCardText(const TLinkRecord& record, const TCardLineForm& form);
// The same text after the line's.
void AppendAccountCardText(std::string& line, const TLinkRecord& record, bool textForm);
std::string FormatForeignCurrencyText(const TLinkRecord& record);
// Writes the card line (and the foreign-currency line when it is due).
void FormatAccountCardLine(const TLinkRecord& record, bool textForm);
void FormatAccountCardLine(const TLinkRecord& record, const TCardLineForm& form);

// The running sum of the cards with an amount added, rounded to hundredths
// when the rounding is on (RoundToHundredthsIfOn).
double CardsRoundedSum(double sum, double amount);

// Whether a booking passes the dimension conditions.
bool BookingPassesKeyConditions(const TLinkRecord& record, const TKeyRange& from, const TKeyRange& to,
                                const TKeyFlags& flags, const TKeyConditionSets& sets);

// The page header of the cards (the command of menu items 316 (kind 0), 350
// (6), 385 (11) and the follow step of 312 is in ledger_report_commands.h).
void CardsPageHeader();
// While it lives, the cards' page headers take the texts made when it was
// made: their settings stay as they are while the cards are written.
struct TCardsHeaderTexts;
class TCardsHeaderScope {
 public:
  TCardsHeaderScope();
  ~TCardsHeaderScope();
  TCardsHeaderScope(const TCardsHeaderScope&) = delete;
  TCardsHeaderScope& operator=(const TCardsHeaderScope&) = delete;

 private:
  std::unique_ptr<const TCardsHeaderTexts> texts_;
  const TCardsHeaderTexts* was_;
};
// The body over the open linking file in the card order: walked by `walk`
// (prepared), or without one by its index, sorted in that order.
void PrintAccountCardsBody(recfile::TRecordFile* linkFile, const TKeyRange& from, const TKeyRange& to,
                           const TKeyFlags& flags, const TKeyConditionSets& sets, TLinkKeyWalk* walk = nullptr);
// The stretches of a booking a card line reads with its foreign-currency
// line (all a walk for the lines needs to carry): with `dimensions` also
// the dimension fields 6 to 11, which the cards' body reads (the line in
// its form with dimensions, the key conditions); the itemised general
// ledger prints the line in its text form, without them.
TLinkReads AccountCardReads(bool dimensions);

}  // namespace orb::ledger
