/*
 * Builds the texts of the received invoices' list: rows and headings whose column order follows
 * the current key, and a detail pane with either the posting lines or the payment history. The
 * menus store the chosen key in the table's CurrentKey and the chosen view in its PlaceWord, and
 * the other methods read them from there or take the key as a parameter. A search takes two calls
 * over one set of static values: ReceivedInvoiceSearchField clears them and binds the entry field,
 * then ReceivedInvoiceSearchKey turns the entry into a key.
 */
#include "invoices/screens/received_browse.h"

#include "invoices/core/received_invoice_payment.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <cstring>

#include "base/kamenicky.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/core/dimension_texts.h"
#include "codelists/core/payment_forms.h"
#include "records/shell/install_record.h"
#include "records/shell/login_values.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/currency.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/shared_texts.h"
#include "common/shell_values.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/period_checks.h"
#include "ui/lists/browse_commands.h"

namespace orb::invoices {

namespace {

using codelists::Cut;
using codelists::Pad;

const uint8_t* Bytes(const TReceivedInvoiceHeader& h) { return reinterpret_cast<const uint8_t*>(&h); }

// An empty date gives five blanks, the width of "dd-mm", so that the columns after it do not
// shift.
std::string ShortDate(int32_t date) { return date == 0 ? std::string(5, ' ') : common::DateToText("dd-mm", date); }
std::string LongDate(int32_t date) {
  return date == 0 ? std::string(common::LongDatePicture().size(), ' ')
                   : common::DateToText(common::LongDatePicture(), date);
}
std::string Amount(double v) { return common::FormatAmountForPrint(v); }

// The administrator's session does not show the paying account; document
// passwords are on while a user with a code is logged in.
bool AdministratorSession() { return shell::LoginValues().IsAdministrator; }
bool DocumentPasswordsOn() { return shell::LoginValues().CurrentUserCode != 0; }

// The payment-form column: the form's word, or the due date with the mark
// of a printed payment order.
std::string FormColumn(const TReceivedInvoiceHeader& h) {
  // Each branch returns seven characters. The due date takes five and two blanks follow; the mark
  // replaces the first of them, at index 5.
  const char form = h.FORMAUHR.size() > 0 ? h.FORMAUHR.view()[0] : ' ';
  if (form == 'H') return std::string("Hotově "_kam);
  if (form == 'I') return "Inkaso ";
  if (form == 'D') return "Dobrop ";
  std::string t = ShortDate(h.DENSPLAT) + "  ";
  if (h.DATPRIKA != 0) t[5] = char(0xFB);  // "√"
  return t;
}

// Gives six characters: the difference tag in two, then one each for UZAV_DPH, DATLIKVI, CISUZ141
// and the export. The resize holds the tag to two characters whatever its length.
std::string StatusColumn(const TReceivedInvoiceHeader& h, bool exportMode) {
  std::string t = common::DifferenceTag(ReceivedInvoicePrescribedAmount(h), ReceivedInvoicePaidAmount(h));
  t.resize(2, ' ');
  t += h.UZAV_DPH != 0 ? char(127) : ' ';
  t += h.DATLIKVI != 0 ? 'L' : char(0xFA);  // "·"
  // One place is left for the number, so just its last digit shows: 12 appears as "2". The values
  // 0 and 255 have marks of their own.
  if (h.CISUZ141 == 0) t += char(0xFA);
  else if (h.CISUZ141 == 255) t += char(0xFB);
  else t += char('0' + h.CISUZ141 % 10);
  t += exportMode && h.DATEXPRT != 0 ? 'x' : ' ';
  return t;
}

}  // namespace

// The column that the key sorts by moves to the front and the others keep their order; key 3, for
// example, sorts by the invoice text and starts with column 4. Keys 5 and 6 start with the full
// due date and drop column 6, which would mostly repeat it. Keys 9, 10 and 11 bring in an extra
// column and drop column 11 in return. Key 12 sorts by invoice number like key 1 and uses the
// default order.
std::vector<int> ReceivedInvoiceColumnOrder(uint16_t key) {
  switch (key) {
    case 2: return {2, 1, 3, 4, 5, 6, 7, 8, 9, 15, 10, 11};
    case 3: return {4, 1, 2, 3, 5, 6, 7, 8, 9, 15, 10, 11};
    case 4: return {3, 1, 2, 4, 5, 6, 7, 8, 9, 15, 10, 11};
    case 5:
    case 6: return {15, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11};
    case 7: return {5, 1, 2, 3, 4, 6, 7, 8, 9, 15, 10, 11};
    case 8: return {8, 1, 2, 3, 4, 5, 6, 7, 9, 15, 10, 11};
    case 9: return {12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 10};
    case 10:
    case 11: return {13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 10};
    case 13: return {14, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 10, 11};
    default: return {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 10, 11};
  }
}

// The column numbers are those of ReceivedInvoiceColumnOrder, and an unknown number gives an empty
// text. Text fields are padded to fixed widths, so a column takes the same room in each row
// wherever the key places it.
std::string ReceivedInvoiceColumnText(const TReceivedInvoiceHeader& h, int column, bool exportMode) {
  switch (column) {
    case 1: return Pad(h.CISLOFA.view(), 10) + " ";
    case 2: return Pad(h.VARSYMB.view(), 10) + " ";
    case 3: return Pad(Cut(h.NAZEDODA.view(), 13), 13) + " ";
    case 4: return Pad(Cut(h.TEXTFAKT.view(), 13), 13) + " ";
    case 5: return Amount(double(h.FAKTKCS)) + " ";
    case 6: return FormColumn(h);
    case 7: return StatusColumn(h, exportMode) + " ";
    case 8: return " " + Pad(h.OBDOBI.view(), 5) + " " + " ";
    case 9: return Amount(ReceivedInvoicePaidAmount(h)) + " " + ShortDate(h.DATUHRAD) + " ";
    case 10: return Pad(h.UCTBANKY.view(), 16) + "/" + Pad(h.KODBANKY.view(), 4) + " ";
    case 11:
      if (AdministratorSession()) return {};
      return Pad(h.UCETVRUB.view(), 16) + "/" + Pad(h.KODVRUB.view(), 4) + " ";
    case 12: return Pad(h.DOKLA141.view(), 6) + " ";
    case 13: return Pad(h.ICO.view(), 8) + " ";
    case 14: return Pad(h.SUAUDODA.view(), 6) + " ";
    case 15: return LongDate(h.DENSPLAT) + (h.DATPRIKA != 0 ? char(0xFB) : ' ') + " ";
    default: return {};
  }
}

std::string ReceivedInvoiceColumnHeading(int column) {
  static const std::string_view kHeadings[16] = {
      "",
      "   FAKTURA",
      "  VAR.SYMB",
      "DODAVATEL    ",
      "TEXT FAKTURY ",
      "         ČÁSTKA"_kam,
      "FORMA ",
      "Uh Li",
      "OBDOBÍ"_kam,
      "        ÚHRADA    DNE"_kam,
      "VE PROSPĚCH ÚČTU/ KÓD"_kam,
      "    NA VRUB ÚČTU/ KÓD"_kam,
      "DOKLAD",
      "      IČ"_kam,
      "  SUAU",
      " SPLATNOST",
  };
  // The range is tested first because the number indexes the table directly; entry 0 is a filler.
  // Column 11 loses its heading under the same condition under which its text is empty, so both
  // vanish together.
  if (column < 1 || column > 15 || (column == 11 && AdministratorSession())) return {};
  return std::string(kHeadings[column]) + " ";
}

// The failed check is tested first, so an invoice with a zero balance still shows "!" when its
// entries disagree with it.
char ReceivedInvoiceStatusChar(const TReceivedInvoiceHeader& h, bool microSaldoCheck) {
  if (microSaldoCheck && ReceivedInvoiceMicroSaldoCheckFails(h)) return '!';
  return common::IsZeroAmount(ReceivedInvoiceBalance(h)) ? char(255) : ' ';
}

std::string ReceivedInvoiceRowText(const TReceivedInvoiceHeader& h, uint16_t key, bool exportMode,
                                   bool microSaldoCheck) {
  std::string t(1, ReceivedInvoiceStatusChar(h, microSaldoCheck));
  // The heading runs through the same column order, so a change there moves the texts and their
  // headings together.
  for (int c : ReceivedInvoiceColumnOrder(key)) t += ReceivedInvoiceColumnText(h, c, exportMode);
  return t + " " + codelists::FormatStationAndPassword(h.PUVOD, h.OPERATOR, DocumentPasswordsOn());
}

std::string ReceivedInvoiceHeaderText(uint16_t key) {
  // This blank stands over the status character that opens each row.
  std::string t = " ";
  for (int c : ReceivedInvoiceColumnOrder(key)) t += ReceivedInvoiceColumnHeading(c);
  return t + " " + codelists::StationAndPasswordHeader(DocumentPasswordsOn());
}

// Of the three orders that the sort menu names as unpaid, the two by number and by IČ get the
// counter; key 6, by due date, gets an empty text.
std::string ReceivedInvoiceUnpaidCounterText(uint16_t key, int32_t entries) {
  if (key != 11 && key != 12) return {};
  return " N : " + std::to_string(entries) + " ";
}

std::string ReceivedInvoiceCurrencyFrameText(const TReceivedInvoiceHeader& h) {
  // The currency test works on a copy, so it cannot alter the code in the header, which is const
  // here.
  TStr<3> code = h.KODMENY;
  if (!common::IsForeignCurrency(code)) return {};
  return "[" + common::TrimText(Amount(double(h.HODMENY))) + " " + h.KODMENY.str() + "]";
}

// The place in the menu and the key number differ: the second item stands for key 12. A choice
// must therefore be translated through this table, and a new item needs its key beside it.
const std::vector<TReceivedSortItem>& ReceivedInvoiceSortItems() {
  static const std::vector<TReceivedSortItem> items = {
      {std::string("1. Číslo faktury"_kam), 1},
      {std::string("2. Číslo faktury - neuhrazeno "_kam), 12},
      {std::string("3. Variabilní symbol "_kam), 2},
      {"4. Text", 3},
      {"5. Dodavatel", 4},
      {std::string("6. IČ dodavatele"_kam), 10},
      {std::string("7. IČ dodavatele - neuhrazeno"_kam), 11},
      {"8. Splatnost", 5},
      {"9. Splatnost - neuhrazeno", 6},
      {std::string("A. Celková částka"_kam), 7},
      {std::string("B. Období + faktura"_kam), 8},
      {"C. Doklad", 9},
      {"D. SuAu + faktura", 13},
  };
  return items;
}

void ChooseReceivedInvoiceSortOrder(recfile::TRecordFile* table) {
  if (table == nullptr) return;
  const auto& items = ReceivedInvoiceSortItems();
  std::vector<std::string> texts;
  // The first item is preselected when the table's key is not in the list.
  int current = 1;
  for (size_t i = 0; i < items.size(); ++i) {
    texts.push_back(Pad(items[i].text, 30));
    if (items[i].key == table->CurrentKey) current = int(i) + 1;
  }
  const std::vector<std::string> hints(items.size(), std::string(common::SharedText(114)));
  const int chosen = codelists::ChooseFromMenu(40, 4, " Klíč třídění "_kam, texts, current, hints);
  if (chosen < 1) return;
  // Items count from 1, so choice 2 reads items[1] and sets key 12. The key must be set before the
  // text is built, because the text is made for that key from the invoice in the header buffer;
  // the old text belongs to the former order.
  table->CurrentKey = items[size_t(chosen - 1)].key;
  BuildReceivedInvoiceKey(table->CurrentKeyText, Bytes(ReceivedInvoiceHeaderBuffer()), table->CurrentKey);
}

namespace {

const std::string& Bar() {
  static const std::string bar("█"_kam);
  return bar;
}
const std::string& Sep() {
  static const std::string sep("│"_kam);
  return sep;
}

// Rows 1 to 6 of the pane: the document, the supplier and the payment state.
std::vector<std::string> DetailHead(const TReceivedInvoiceHeader& h) {
  const std::string& bar = Bar();
  const std::string& sep = Sep();
  auto account = [](std::string_view a, std::string_view code) { return std::string(a) + "/" + std::string(code); };
  return {
      " Doklad : " + h.DOKLA141.str() + std::string("    Měna : "_kam) + h.KODMENY.str() + std::string(7, ' ') +
          std::string(" Ve prospěch účtu : "_kam) + account(h.UCTBANKY.view(), h.KODBANKY.view()),
      bar + "   Dodavatel " + sep + " " + h.NAZEDODA.str() + std::string(" Na vrub účtu : "_kam) +
          account(h.UCETVRUB.view(), h.KODVRUB.view()) + " " + bar,
      bar + std::string("       Jméno "_kam) + sep + " " + h.NAZEDOD2.str() +
          std::string("     Příkaz k úhradě :     "_kam) + LongDate(h.DATPRIKA) + " " + bar,
      bar + "      Adresa " + sep + " " + h.ADRESA1.str() + std::string("     Datum úhrady    :     "_kam) +
          LongDate(h.DATUHRAD) + " " + bar,
      bar + std::string(" PSČ - "_kam) + h.PSC.str() + " " + sep + " " + h.ADRESA2.str() +
          std::string("    Předpis celkem  :"_kam) + Amount(ReceivedInvoicePrescribedAmount(h)) + " " + bar,
      bar + " SuAu " + h.SUAUDODA.str() + " " + sep + " " + h.TEXTFAKT.str() +
          std::string("    Úhrada celkem   :"_kam) + Amount(ReceivedInvoicePaidAmount(h)) + " " + bar,
  };
}

// The pane's rows: as many as asked, each cut or padded to the width.
std::vector<std::string> FitRows(std::vector<std::string> out, int rows, int width) {
  // Surplus rows are dropped and missing ones added empty, to be padded in the loop. Both sizes
  // are cast to size_t, so neither may be negative. Widths count bytes, which fits the one-byte
  // characters of these texts.
  out.resize(size_t(rows));
  for (std::string& t : out) {
    if (int(t.size()) > width) t.resize(size_t(width));
    else t.resize(size_t(width), ' ');
  }
  return out;
}

}  // namespace

std::vector<std::string> ReceivedInvoiceDetailLines(const TReceivedInvoiceHeader& h,
                                                    const std::vector<TReceivedInvoiceLine>& lines, int rows,
                                                    int width) {
  const std::string& bar = Bar();
  const std::string& sep = Sep();
  std::vector<std::string> out = DetailHead(h);
  std::string heading = std::string("  Řádek"_kam) + sep + " ";
  // Levels 3 to 7 are the five dimension columns between the line number and SUAU. The last level
  // gets no separator here, since the text appended after the loop begins with one.
  for (int level = 3; level <= 7; ++level)
    heading += codelists::GetDimensionShortHeading(level) + (level < 7 ? " " + sep + " " : std::string());
  out.push_back(heading + " " + sep + " SUAU " + sep + std::string("        Náklady "_kam));
  // The lines, at most 99; beyond the last one empty rows with the column
  // separators.
  auto row = [&](const std::string& number, const TReceivedInvoiceLine& l, const std::string& amount) {
    return bar + "   " + number + " " + sep + "     " + Pad(l.ZAVSTRED.view(), 5) + " " + sep + "  " +
           Pad(l.VYKON.view(), 4) + " " + sep + "    " + Pad(l.ZAKAZKA.view(), 4) + " " + sep + "  " +
           Pad(l.STROJ.view(), 4) + " " + sep + "   " + Pad(l.POZSTAJ.view(), 5) + " " + sep + Pad(l.SUAUB.view(), 6) +
           sep + amount + " " + bar;
  };
  // The header's line count is limited by the lines really passed in, so a shorter vector is not
  // read past its end.
  const int count = std::min(ReceivedInvoiceLineCount(h), int(lines.size()));
  // Six head rows and one heading are already in place, so 12 rows leave room for five lines. With
  // 7 rows or fewer the loop adds nothing and FitRows cuts the rest.
  for (int n = 1; int(out.size()) < rows; ++n) {
    if (n <= count && n <= kMaxReceivedInvoiceLines) {
      const TReceivedInvoiceLine& l = lines[size_t(n - 1)];
      char number[4];
      std::snprintf(number, sizeof number, "%2d", n);
      out.push_back(row(number, l, Amount(double(l.KCS))));
    } else {
      // A zero is formatted just to learn the width of an amount; the same number of blanks then
      // keeps the right edge of an empty row in line.
      const std::string amount = Amount(0.0);
      out.push_back(row("  ", TReceivedInvoiceLine{}, std::string(amount.size(), ' ')));
    }
  }
  return FitRows(std::move(out), rows, width);
}

std::vector<std::string> ReceivedInvoiceHistoryLines(const TReceivedInvoiceHeader& h,
                                                     const std::vector<ledger::TMicroSaldoRecord>& entries, int rows,
                                                     int width) {
  const std::string& bar = Bar();
  const std::string& sep = Sep();
  std::vector<std::string> out = DetailHead(h);
  out.push_back("     Datum" + sep + "Doklad" + sep + "T" + sep + std::string("Období"_kam) + sep +
                std::string("     Předpis"_kam) + sep + std::string("      Úhrada"_kam) + sep +
                std::string("   Zbývá :"_kam) + Amount(ReceivedInvoiceBalance(h)));
  // A received invoice is prescribed on the credit side and paid on the
  // debit side.
  auto money = [](const TReal48& v) { return common::FormatNumberPicture("#########.##", double(v)); };
  for (const ledger::TMicroSaldoRecord& e : entries) {
    // Entries are taken from the front of the vector until the pane is full: with 12 rows the
    // first five appear and later ones are left out. Unused rows are filled by FitRows.
    if (int(out.size()) >= rows) break;
    const int32_t date = e.DATUM.Get();
    const std::string shown = date == 0 ? std::string(common::ShortDatePicture().size(), ' ')
                                        : common::DateToText(common::ShortDatePicture(), date);
    // A TYP of zero is shown as a blank, since a NUL character would otherwise land in the row.
    out.push_back(bar + " " + shown + sep + Pad(e.DOKLAD.view(), 6) + sep + std::string(1, e.TYP == 0 ? ' ' : e.TYP) +
                  sep + " " + Pad(e.OBDOBI.view(), 5) + sep + money(e.DAL) + sep + money(e.MD) + sep +
                  Pad(Cut(e.TEXT.view(), 26), 26) + bar);
  }
  return FitRows(std::move(out), rows, width);
}

// A null table and a PlaceWord other than rvHistory both read as the view of lines, so callers
// need not check either.
uint8_t ReceivedInvoiceView(const recfile::TRecordFile* table) {
  return table != nullptr && table->PlaceWord == rvHistory ? rvHistory : rvLines;
}

void ChooseReceivedInvoiceView(recfile::TRecordFile* table) {
  if (table == nullptr) return;
  const std::vector<std::string> items = {std::string("1. Řádky - zaúčtování "_kam),
                                          std::string("2. Historie faktury - mikrosaldo"_kam)};
  const int chosen = codelists::ChooseFromMenu(40, 6, " Pohled ", items, ReceivedInvoiceView(table) + 1);
  if (chosen < 1) return;
  // Menu items count from 1 and views from 0, so the first item stores 0 and the second 1. The
  // order of the items must keep matching rvLines and rvHistory.
  table->PlaceWord = uint16_t(chosen - 1);
}

// The check depends on three things at once: the hook, the history view of this table and the
// installation switch. In the view of lines it is off whatever the switch says.
bool ReceivedInvoiceMicroSaldoCheckOn(const recfile::TRecordFile* table) {
  return common::InsMSaldoHook() && ReceivedInvoiceView(table) == rvHistory &&
         shell::InstallationRecord().KontrolaMSaldo != 0;
}

bool ReceivedInvoiceMicroSaldoCheckFails(const TReceivedInvoiceHeader& h) {
  TMicroSaldoTotals totals;
  // An invoice for which no totals can be summed counts as passing, not as failing.
  if (!SumMicroSaldoForInvoice(h.CISLOFA.view(), h.SUAUDODA.view(), totals)) return false;
  // The two amounts are compared one by one, because equal errors on both sides would cancel out
  // in the balance: 100 less 50 and 90 less 40 both leave 50. The small tolerance absorbs rounding
  // of the real numbers, while a difference of 0.01 still fails.
  return std::fabs(totals.Prescribed - ReceivedInvoicePrescribedAmount(h)) > 0.00001 ||
         std::fabs(totals.Paid - ReceivedInvoicePaidAmount(h)) > 0.00001;
}

// ---- Search ----

namespace {
// The entry fields are bound to these by reference and are used after ReceivedInvoiceSearchField
// has returned, so they cannot be its locals. There is one set, hence one search at a time.
TReceivedInvoiceHeader gSearch{};
std::string gSearchText;
int32_t gSearchDate = 0;
}  // namespace

void PrepareReceivedInvoiceSearchImage(TReceivedInvoiceHeader& h, uint16_t key) {
  // These are the keys that the sort menu names as unpaid. An empty image would have 0 prescribed
  // and 0 paid, which is no debt, so it gets 1 against 0 to look like an unpaid invoice.
  if (key == 6 || key == 11 || key == 12) {
    h.FAKTKCS = 1.0;
    h.SUMPREDPIS = 1.0;
    h.UHRADKCS = 0.0;
    h.SUM_UHRADA = 0.0;
  }
  // Normalising comes last, so that the typed values take the same form as in a normalised header
  // before a key is built from them.
  NormalizeReceivedInvoiceHeader(h);
}

void ReceivedInvoiceSearchField(ui::TEntryScreen& s, recfile::TRecordFile* table, bool) {
  const uint16_t key = table != nullptr ? table->CurrentKey : 1;
  // All three values are cleared, so that nothing typed in an earlier search under another key
  // gets into the new one.
  gSearch = TReceivedInvoiceHeader{};
  gSearchText.clear();
  gSearchDate = 0;
  // The entry starts right after its prompt: "IČ : " has five characters, so the field stands at
  // column 3 + 5 = 8. The dialog width is set along with it, to suit the prompt and the field.
  auto text = [&](std::string_view prompt, std::string_view picture, int width, int dialogWidth) {
    ui::SearchDialogWidth = uint8_t(dialogWidth);
    ui::AddStringField(s, prompt, 2, 3, picture, 2, 3 + int(prompt.size()), width, 0, nullptr, gSearchText);
  };
  switch (key) {
    case 2: text("Variabilní symbol : "_kam, "9999999999", 10, 36); break;
    case 3: text("Text faktury : ", std::string(20, 'X'), 20, 40); break;
    case 4: text("Název dodavatele : "_kam, std::string(25, 'X'), 25, 50); break;
    case 5:
    case 6: {
      const std::string_view prompt = "Datum splatnosti : ";
      ui::SearchDialogWidth = 40;
      ui::AddDateField(s, prompt, 2, 3, common::LongDatePicture(), 2, 3 + int(prompt.size()), 0, 0, 0x7FFFFFFF,
                       gSearchDate);
      break;
    }
    case 7: {
      const std::string_view prompt = "Fakturovaná částka : "_kam;
      ui::SearchDialogWidth = 40;
      // The amount is bound straight to the search image, unlike the texts and the date, so
      // ReceivedInvoiceSearchKey has nothing to copy for key 7.
      ui::AddRealField(s, prompt, 2, 3, "##,###,###.##", 2, 3 + int(prompt.size()), 0, -1e10, 1e10, 2, gSearch.FAKTKCS);
      break;
    }
    case 8:
      ui::SearchDialogWidth = 25;
      ui::AddStringField(s, "Období : "_kam, 2, 3, "99-99", 2, 12, 5, 0, ui::ValidatePeriodField, gSearchText);
      break;
    case 9: text("Doklad : ", "999999", 6, 25); break;
    case 10:
    case 11: text("IČ : "_kam, "99999999", 8, 28); break;
    case 13: text("Suau : ", "999999", 6, 25); break;
    default: text("Číslo faktury : "_kam, "9999999999", 10, 32); break;
  }
}

// Must follow ReceivedInvoiceSearchField with the same current key, since the key decides which
// header field receives the typed text. Texts are cut to the length of their field.
void ReceivedInvoiceSearchKey(std::string& key, int, recfile::TRecordFile* table) {
  const uint16_t k = table != nullptr ? table->CurrentKey : 1;
  TReceivedInvoiceHeader& h = gSearch;
  switch (k) {
    case 2: h.VARSYMB = Cut(gSearchText, 10); break;
    case 3: h.TEXTFAKT = Cut(gSearchText, 20); break;
    case 4: h.NAZEDODA = Cut(gSearchText, 25); break;
    case 5:
    case 6:
      h.DENSPLAT = gSearchDate;
      h.CISLOFA = std::string(10, ' ');
      break;
    case 7: break;
    case 8: h.OBDOBI = Cut(gSearchText, 5); break;
    case 9: h.DOKLA141 = Cut(gSearchText, 6); break;
    case 10:
    case 11: h.ICO = Cut(gSearchText, 8); break;
    case 13: h.SUAUDODA = Cut(gSearchText, 6); break;
    // Keys 1 and 12 both end here, as does a null table, which is treated as key 1.
    default: h.CISLOFA = Cut(gSearchText, 10); break;
  }
  PrepareReceivedInvoiceSearchImage(h, k);
  // The number is blanked again because normalising may have rewritten it. Blanks sort below
  // digits, so the key stands ahead of the numbered invoices that share the due date, and the
  // search can begin at the first of them.
  if (k == 5 || k == 6) h.CISLOFA = std::string(10, ' ');
  BuildReceivedInvoiceKey(key, Bytes(h), k);
}

}  // namespace orb::invoices
