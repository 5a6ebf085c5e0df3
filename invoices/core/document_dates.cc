/*
 * Compares a document's dates with each other and with its accounting period, and names the
 * document files by kind. DocumentDatesQuestion only builds the texts, and CheckDocumentDates puts
 * them to the user, so the rules can be evaluated without a dialog. Periods are compared as text
 * in the form "mm-yy", which MonthYear produces from a date.
 */
#include "invoices/core/document_dates.h"

#include <array>
#include <cstdio>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/date_text.h"

namespace orb::invoices {

namespace {

std::string TwoDigits(int v) {
  char b[8];
  // The remainder shortens a year to its last two digits, 2024 to "24", and leaves a month as it
  // is.
  std::snprintf(b, sizeof b, "%02d", v % 100);
  return b;
}
std::string LongDate(common::TDayNumber date) {
  int16_t d = 0, m = 0, y = 0;
  common::DateToDMY(date, d, m, y);
  char b[24];
  std::snprintf(b, sizeof b, "%02d.%02d.%04d", d, m, y);
  return b;
}
std::string MonthYear(common::TDayNumber date) {
  int16_t d = 0, m = 0, y = 0;
  common::DateToDMY(date, d, m, y);
  return TwoDigits(m) + "-" + TwoDigits(y);
}
std::string OkLine() {
  return std::string(
      "~\x02"
      "Je to v pořádku ?\x02"_kam);
}

}  // namespace

TDocumentDatesQuestion DocumentDatesQuestion(std::string_view period, common::TDayNumber issueDate,
                                             common::TDayNumber supplyDate, bool checkSupplyDate, int kind) {
  TDocumentDatesQuestion q;
  std::string supply = LongDate(supplyDate), issue = LongDate(issueDate);
  // This heading is left open on purpose of the branches below: a period mismatch appends the date
  // and the closing bracket, while the other cases replace the whole text.
  q.heading = std::string("Období : ["_kam) + std::string(period) + "]  Datum : [";
  // Kinds 0 and 1 are judged by the supply date, and only on request; kinds 2 and 3 further down
  // by the issue date, whatever checkSupplyDate says. Other kinds raise no question.
  if (checkSupplyDate && kind < 2) {
    // The first case that applies wins, so an issue date before the supply date is reported even
    // when the period is also zero or does not match.
    if (issueDate < supplyDate) {
      q.heading = std::string("Datum vystavení: "_kam) + issue + ", DUZP: " + supply;
      q.question = std::string("Datum vystavení dokladu je menší než d"_kam) +
                   std::string("atum uskutečnění zdanitelného plnění"_kam) + OkLine();
    } else if (period.substr(0, 2) == "00") {
      q.heading = std::string("Neúčetní doklad"_kam);
      q.question = std::string(
                       "Faktura s \x02nulovým obdobím\x02 nepůjde do účetnictví ani do evidence daně z "
                       "přidané hodnoty."_kam) +
                   OkLine();
    } else if (MonthYear(supplyDate) != period) {
      // A supply date of 02.04.2024 gives "04-24", which in period "03-24" leads here.
      q.heading += supply + "]";
      q.question = std::string("Datum uskutečnění zdanitelného plnění je mimo účetní období !"_kam) + OkLine();
    }
  }
  if ((kind == 2 || kind == 3) && MonthYear(issueDate) != period) {
    q.heading += issue + "]";
    q.question = std::string("Datum vystavení dokladu je mimo účetní období !"_kam) + OkLine();
  }
  return q;
}

bool CheckDocumentDates(std::string_view period, common::TDayNumber issueDate, common::TDayNumber supplyDate,
                        bool checkSupplyDate, int kind) {
  TDocumentDatesQuestion q = DocumentDatesQuestion(period, issueDate, supplyDate, checkSupplyDate, kind);
  // The empty question, not the heading, marks dates in order, since the heading is filled in
  // either case.
  if (q.question.empty()) return true;
  return WarningQuestionHook(q.heading + "~" + q.question);
}

std::string DocumentKindTitle(int kind) {
  static const std::array<std::string_view, 7> kTitles = {
      "Vystavené faktury"_kam, "Přijaté objednávky"_kam, "Vystavené objednávky"_kam,
      "Dodací listy"_kam,      "Prodejní doklady"_kam,   "Nabídky"_kam,
      "Kalkulace"_kam};
  // The kind is the index into the table, so the order of the titles must follow the kind numbers.
  if (kind < 0 || kind >= int(kTitles.size())) return {};
  return std::string(kTitles[size_t(kind)]);
}

void GetDocumentKindTitle(recfile::TRecordFile* headerFile, int kind, recfile::TRecordFile* lineFile) {
  std::string title = DocumentKindTitle(kind);
  // An unknown kind or an unallocated header file changes nothing, not even the line file's
  // description.
  if (title.empty() || !recfile::IsRecordFileAllocated(headerFile)) return;
  headerFile->Description = title;
  if (recfile::IsRecordFileAllocated(lineFile)) lineFile->Description = title + std::string(" - řádky"_kam);
}

}  // namespace orb::invoices
