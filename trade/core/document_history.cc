/*
 * Turns the saving of a trade document into history lines, each a bar-separated text that starts
 * with the current user's name. The caller's event chooses between a line for a new document and a
 * set of lines for a changed one, which come from comparing the current header with the old one.
 * History switches, selected beforehand, decide which of these lines reach the file.
 */
#include "trade/core/document_history.h"

#include <cmath>
#include <string>

#include "codelists/core/text_lines.h"
#include "records/shell/login_values.h"
#include "common/number_text.h"

namespace orb::trade {

namespace {

std::string Trim(std::string_view t) { return common::TrimText(t); }
std::string Amount(double v, const char* picture) { return Trim(common::FormatRealByPicture(picture, picture, v)); }

void Write(recfile::TRecordFile* file, const TTradeDocumentHeader& h, uint8_t event, uint8_t field,
           const std::string& text) {
  codelists::THistoryEntry e;
  e.Number = int32_t(shell::LoginValues().CurrentUserCode);
  e.Small1 = event;
  e.Small2 = field;
  // The text is cut to 124 characters, so a long name or address can cost the line its last parts
  // and the closing bar.
  e.Text = text.substr(0, 124);
  codelists::WriteHistoryEntry(file, e, h.CISLOFA.view());
}

std::string User() { return Trim(shell::LoginValues().CurrentUserName); }

void WriteEvent(recfile::TRecordFile* file, const TTradeDocumentHeader& h, uint8_t event) {
  const std::string text = "|" + User() + "|" + Amount(h.FAKTUKCS, "#########.##") + "|" + Trim(h.TEXTFAKT.view()) +
                           "|" + Trim(h.NAZODBE1.view()) + "|" + Trim(h.ADRESA1.view()) + "|" + h.PSCPRIJ.str() + "|" +
                           Trim(h.ADRESA2.view()) + "|";
  Write(file, h, event, 0, text);
}

void WriteChange(recfile::TRecordFile* file, const TTradeDocumentHeader& h, uint8_t field, const std::string& oldValue,
                 const std::string& newValue) {
  // Event 3 is also the code of the general change line; the field number, 0 there and 6 to 12
  // here, tells the two apart.
  Write(file, h, 3, field, "|" + User() + "|" + oldValue + "|" + newValue + "|");
}

}  // namespace

void WriteDocumentHistory(recfile::TRecordFile* file, const TTradeDocumentHeader& h, const TTradeDocumentHeader& old,
                          bool suppress, uint16_t event) {
  using codelists::HistoryFlag;
  // Switch 0 governs the whole history: while it is off, the other switches have no effect.
  if (!HistoryFlag(0) || suppress || file == nullptr) return;
  if (event == kHistoryNewDocument) {
    if (HistoryFlag(2)) WriteEvent(file, h, 2);
    return;
  }
  if (event != kHistoryChangedDocument) return;
  if (HistoryFlag(3)) WriteEvent(file, h, 3);
  // The limit lies just under 0.01, so a change from 100.00 to 100.01 is recorded while
  // floating-point noise is not.
  if (HistoryFlag(6) && std::fabs(double(h.FAKTUKCS) - double(old.FAKTUKCS)) > 0.0095)
    WriteChange(file, h, 6, Amount(old.FAKTUKCS, "#########.##"), Amount(h.FAKTUKCS, "#########.##"));
  if (HistoryFlag(7) && std::fabs(double(h.PRIRAZKA) - double(old.PRIRAZKA)) > 0.0095)
    WriteChange(file, h, 7, Amount(old.PRIRAZKA, "####.##"), Amount(h.PRIRAZKA, "####.##"));
  const struct {
    int flag;
    std::string_view now, was;
  } texts[] = {{8, h.NAZODBE1.view(), old.NAZODBE1.view()},
               {9, h.NAZODBE2.view(), old.NAZODBE2.view()},
               {10, h.NAZODBE3.view(), old.NAZODBE3.view()},
               {11, h.ADRESA1.view(), old.ADRESA1.view()},
               {12, h.ADRESA2.view(), old.ADRESA2.view()}};
  // The switch number is also stored as the field number, so the two must stay equal.
  for (const auto& t : texts)
    if (HistoryFlag(t.flag) && t.now != t.was) WriteChange(file, h, uint8_t(t.flag), Trim(t.was), Trim(t.now));
}

}  // namespace orb::trade
