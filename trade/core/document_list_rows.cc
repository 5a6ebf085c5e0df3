/*
 * Builds the text rows of the trade-document lists, their headings, key hints and search input.
 * The document kind and the sort key select a sequence of column numbers, and headings and cells
 * are both produced from that sequence and from one table of widths, which keeps them aligned. A
 * row gets a leading status character before its columns and the times, successor and operator
 * after them. For a search, the entered value is put into a header, from which the key text is
 * then built. The rest maps module codes to titles and rights numbers.
 */
#include "trade/core/document_list_rows.h"

#include <algorithm>
#include <cmath>

#include "base/kamenicky.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "codelists/core/payment_forms.h"
#include "common/shell_values.h"
#include "ledger/core/micro_saldo.h"
#include "records/ledger/micro_saldo.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/login_values.h"
#include "trade/core/record_helpers.h"

namespace orb::trade {

namespace {

// These are single-byte codes above ASCII, so each fills one screen position. The kPrinted
// character is also used in PaymentFlagsText for CISUZ143 = 255, not just for a print date.
constexpr char kDot = char(250), kPrinted = char(251), kSquare = char(254), kPaidLead = char(255);

std::string Fit(std::string_view text, int width) {
  // The result has exactly the given width: with width 4, "AB" gains two spaces on the right and
  // "ABCDE" loses its E. The fixed columns rely on this.
  std::string s(text.substr(0, std::min<size_t>(text.size(), size_t(width))));
  s.resize(size_t(width), ' ');
  return s;
}

std::string FitLeft(std::string_view text, int width) {
  const std::string s(text.substr(0, std::min<size_t>(text.size(), size_t(width))));
  return std::string(size_t(width) - s.size(), ' ') + s;
}

// The configured length is forced into 1 to 10, so a setting of 0 still gives a column one digit
// wide, and 10 is the widest number the headings are written for.
int NumberWidth() { return std::clamp<int>(common::AmountPictureSettings.delkaFaVs, 1, 10); }

std::string Amount(double v) { return common::FormatAmountForPrint(v); }

std::string Date(std::string_view picture, int32_t d) {
  // A zero date becomes blanks as long as the picture, so that whatever follows it in the row
  // keeps its place.
  if (d == 0) return std::string(picture.size(), ' ');
  return common::DateToText(picture, d);
}

bool PeriodIsZeroMonth(const TTradeDocumentHeader& h) { return h.OBDOBI.view().substr(0, 2) == "00"; }

std::string PaymentFormText(uint8_t form) {
  // Each text has six letters, the width of column 6, since DueCell shows it in place of the due
  // date. Other codes give an empty text, which makes DueCell fall back to the date.
  switch (form) {
    case 2: return "Inkaso";
    case 3: return "Dobrop";
    case 4: return std::string("Hotově"_kam);
    case 5: return std::string("Dobírk"_kam);
    case 6: return "SrZeMz";
    default: return {};
  }
}

}  // namespace

std::vector<uint8_t> ListLayout(TTradeDocumentKind kind, int key) {
  using V = std::vector<uint8_t>;
  // This is the default column order, used for invoices and, under most of the special sort keys,
  // for the other kinds as well.
  const V invoiceRows = {1, 2, 3, 4, 5, 7, 6, 8, 10, 11, 12, 13, 14, 15};
  auto byKind = [&]() -> V {
    switch (kind) {
      case dkDodaciList: return {1, 2, 3, 4, 5, 16, 20, 8, 7};
      case dkPrijataObjednavka:
      case dkVystavenaObjednavka: return {1, 8, 3, 4, 5, 16, 20};
      case dkProdejka: return {1, 3, 4, 5, 8, 20, 30, 22};
      case dkNabidka:
      case dkKalkulace: return {1, 3, 4, 22, 21, 23, 24, 25, 26, 27, 28};
      default: return invoiceRows;
    }
  };
  // The invoice layout with the key's column first, that column taken out of
  // the rest.
  auto first = [&](uint8_t column, const V& rest) {
    // For column 6 the order 1, 2, 3, 4, 5, 7, 6, 8, 10 and so on becomes 6, 1, 2, 3, 4, 5, 7, 8,
    // 10 and so on, so the sorted value leads the row and is not shown twice.
    V v{column};
    for (uint8_t c : rest)
      if (c != column) v.push_back(c);
    return v;
  };
  const V costing = {1, 22, 21, 23, 24, 25, 26, 27, 28};
  switch (key) {
    case 1:
    case 11:
    case 18:
    case 21: return byKind();
    case 16: {
      // Under this key the kind's own layout is kept whole and only preceded by column 32, which
      // no kind's layout contains.
      V v{32};
      const V rest = byKind();
      v.insert(v.end(), rest.begin(), rest.end());
      return v;
    }
    case 2: return first(2, invoiceRows);
    case 3:
      if (kind == dkKalkulace) return first(4, costing);
      return first(4, invoiceRows);
    // Column 19 stands in for column 3 here, so the list shows the customer's number but not the
    // name.
    case 4: return {19, 1, 2, 4, 5, 7, 6, 8, 10, 11, 12, 13, 14, 15};
    case 5:
    case 19:
      if (kind == dkKalkulace) return {3, 4, 1, 22, 21, 23, 24, 25, 26, 27, 28};
      return first(3, invoiceRows);
    case 6: return first(6, invoiceRows);
    case 7: return first(5, invoiceRows);
    case 8: return first(8, invoiceRows);
    case 9: return {9, 1, 2, 3, 4, 5, 7, 6, 10, 11, 12, 13, 14, 15};
    case 10:
    case 13: return {17, 1, 2, 3, 4, 5, 7, 6, 10, 11, 12, 13, 14, 15};
    case 12: return {18, 1, 3, 4, 5, 7, 6, 8, 10, 11, 12, 13, 14, 15};
    case 14: return {29, 1, 2, 3, 4, 5, 7, 20};
    case 15: return {31, 1, 2, 3, 4, 5, 7, 20};
    case 20: return {33, 1, 2, 3, 4, 5, 7, 6, 8, 10, 11, 12, 13, 14, 15};
    case 22: return {34, 1, 3, 4, 5, 7, 6, 8, 10, 11, 12, 13, 14, 15};
    // An unknown key gives no columns; the row then consists of its lead character, the currency
    // mark and the fixed tail.
    default: return {};
  }
}

// Widths exclude the space between columns. A new column needs an entry here as well as in the
// heading and the cell, because the default width of 0 cuts its content away completely.
int ListColumnWidth(uint8_t column) {
  switch (column) {
    // One position more than the number is needed for the character from RowStatusChar that stands
    // before it.
    case 1: return 1 + NumberWidth();
    case 2: return NumberWidth();
    case 3: return 16;
    case 4: return 14;
    case 5:
    case 10:
    case 22: return 15;
    case 6:
    case 7:
    case 8:
    case 9:
    case 18:
    case 19: return 6;
    case 11:
    case 12: return 5;
    case 13:
    case 14:
    case 17:
    case 33: return 8;
    case 15:
    case 31:
    case 34: return 10;
    case 16:
    case 21: return 9;
    case 20: return 1;
    case 29: return 18;
    case 30: return 20;
    case 32: return 2;
    default: return column >= 23 && column <= 28 ? 15 : 0;
  }
}

std::string ListColumnHeading(uint8_t column, TTradeDocumentKind kind) {
  // The heading includes the separating space, which ListLayoutRow adds itself for cells but not
  // for headings.
  const int width = ListColumnWidth(column) + 1;
  std::string t;
  switch (column) {
    case 1: {
      switch (kind) {
        case dkDodaciList: t = std::string("DODACÍ LIST"_kam); break;
        case dkProdejka: t = "     DOKLAD"; break;
        case dkNabidka: t = std::string("    NABÍDKA"_kam); break;
        case dkKalkulace: t = std::string("    VÝROBEK"_kam); break;
        case dkPrijataObjednavka:
        case dkVystavenaObjednavka: t = std::string(" OBJEDNÁVKA"_kam); break;
        default: t = "    FAKTURA"; break;
      }
      const int w = NumberWidth();
      // A narrower number column gets the caption trimmed, cut and moved to the right: with a
      // number width of 5, "    FAKTURA" becomes "FAKTUR", six characters for the status character
      // and five digits.
      if (w < 10) t = FitLeft(common::TrimText(t).substr(0, size_t(w + 1)), w + 1);
      break;
    }
    case 2: {
      static const char* kVs[] = {"VAR.S. ", "VAR.SY. ", "VAR.SYM. ", "VAR.SYMB. ", "VAR.SYMBOL "};
      const int w = NumberWidth();
      // The captions are indexed from width 6, so width 8 takes kVs[2], "VAR.SYM. ". Below 6 the
      // heading stays blank, and the range test also guards the array index.
      t = w >= 6 && w <= 10 ? kVs[w - 6] : "";
      break;
    }
    case 3: t = kind == dkKalkulace ? "POPIS            " : std::string("ODBĚRATEL        "_kam); break;
    case 4:
      switch (kind) {
        case dkFaktura: t = "POPIS FAKTURY "; break;
        case dkProdejka: t = "TEXT PRODEJKY "; break;
        case dkNabidka: t = std::string("POPIS NABÍDKY "_kam); break;
        case dkKalkulace: t = std::string("NÁZEV VÝROBKU "_kam); break;
        default: t = "POPIS         "; break;
      }
      break;
    case 5: t = kind == dkKalkulace ? std::string("   CENA VÝROBKU "_kam) : "         CELKEM "; break;
    case 6: t = "SPLAT  "; break;
    case 7: t = "Uh Li  "; break;
    case 8: t = std::string("OBDOBÍ "_kam); break;
    case 9: t = "DOKLAD "; break;
    case 10: t = "       UHRAZENO "; break;
    case 11: t = "  DNE "; break;
    case 12: t = std::string("PŘEKR "_kam); break;
    case 13: t = std::string("UPOMÍNKA "_kam); break;
    case 14: t = "DAT.PENA "; break;
    case 15: t = "PENAL.FAKT "; break;
    case 16: t = "REALIZACE "; break;
    case 17: t = std::string("IČ       "_kam); break;
    case 18: t = "  SuAu "; break;
    case 19: t = std::string("ODBĚRA "_kam); break;
    case 20: t = "T "; break;
    case 21: t = "  VYROBIT "; break;
    case 22: t = " CELKEM BEZ DPH "; break;
    case 29: t = std::string("OBJEDNÁVKA jejich  "_kam); break;
    case 30: t = "VYSTAVIL(a)          "; break;
    case 31: t = std::string("OBJEDNÁVKA "_kam); break;
    case 32: t = "DP "; break;
    case 33: t = "VYSTAVEN "; break;
    case 34: t = " F-POTOMEK "; break;
    default:
      if (column >= 23 && column <= 28) t = "POLE " + std::to_string(column - 22) + "          ";
      break;
  }
  return Fit(t, width);
}

char RowStatusChar(const TTradeDocumentHeader& h) {
  // The first condition that holds decides, so the order is the priority: a document of type 2
  // shows 'n' even if SKLADOVAFA is set, and '+' appears only when none of the earlier marks
  // applies.
  if (h.TYPFAKT == 2) return 'n';
  if (h.SKLADOVAFA != 0) return 'z';
  if (PeriodIsZeroMonth(h)) return kSquare;
  if (h.AKTZALOHA != 0) return '*';
  return common::IsBlankOrZero(h.ODKAZFA.view()) ? ' ' : '+';
}

std::string PaymentFlagsText(const TTradeDocumentHeader& h) {
  // The fixed positions written below count on a two-character difference tag: it fills positions
  // 0 and 1, the dots stand at 3 and 4, and position 5 is the last of the column.
  std::string s = common::DifferenceTag(InvoicedAmount(h), InvoicePaidAmount(h)) + " " + kDot + kDot + " ";
  s.resize(6, ' ');
  if (h.UZAV_DPH != 0) s[3] = char(127);
  if (h.CISUZ143 == 0) s[5] = kDot;
  else if (h.CISUZ143 == 255) s[5] = kPrinted;
  else s[5] = char('0' + h.CISUZ143 % 10);
  if (h.LIKVI143 != 0) s[4] = 'L';
  // This test must come last, because for years before 1993 it replaces both marks set above.
  if (h.ROK < 1993) s[4] = s[5] = kSquare;
  return s;
}

std::string DueCell(const TTradeDocumentHeader& h) {
  const std::string form = PaymentFormText(h.FORMAUHR);
  if (!form.empty()) return form;
  std::string s = Fit(Date("DD-mm ", h.DENSPLAT), 6);
  // The date picture ends in a space, and that sixth position carries the print mark. A row
  // showing a payment form has returned earlier and so shows no print mark.
  if (h.DENTISKU != 0) s[5] = kPrinted;
  return s;
}

char ListMarkChar(uint8_t code) {
  // The argument is the module code of the list, not a property of the document. Codes not named
  // here, such as 0, give a blank, so there a set DENXPORT leaves no mark in column 8.
  switch (code) {
    case 4:
    case 14:
    case 18:
    case 22:
    case 26: return 'x';
    case 11:
    case 15:
    case 19:
    case 23: return '*';
    default: return ' ';
  }
}

std::string ListColumnCell(uint8_t column, const TTradeDocumentHeader& h, const TTradeListContext& c) {
  const int width = ListColumnWidth(column);
  std::string t;
  switch (column) {
    case 1: t = std::string(1, RowStatusChar(h)) + common::ShortVariableSymbol(h.CISLOFA.view()); break;
    case 2: t = common::ShortVariableSymbol(h.VARSYMB.view()); break;
    case 3: t = std::string(h.NAZODBE1.view()); break;
    // The text is held to 13 characters so that the 14th position of the column stays free for the
    // text-lines marker.
    case 4: t = Fit(h.TEXTFAKT.view(), 13) + TextLinesMarker(h); break;
    case 5: t = Amount(h.FAKTUKCS.ToDouble()); break;
    case 6: t = DueCell(h); break;
    case 7: t = PaymentFlagsText(h); break;
    case 8: t = std::string(1, h.DENXPORT != 0 ? ListMarkChar(c.ModuleCode) : ' ') + h.OBDOBI.str(); break;
    case 9: t = h.DOKLA143.str(); break;
    case 10: t = Amount(InvoicePaidAmount(h)); break;
    case 11: t = Date("DD.mm", h.DATUHRAD); break;
    case 12: t = InvoiceOverdueDaysText(h, common::WorkingDate()); break;
    case 13: t = Date("DD.mm.rr", h.DATUPOMI); break;
    case 14: t = Date("DD.mm.rr", h.DENPENAL); break;
    case 15: t = h.CISPENFA.str(); break;
    case 16: t = " " + Date("DD.mm.rr", h.DENXPORT); break;
    case 17: t = h.ICOODBER.str(); break;
    case 18: t = h.SUAUODBE.str(); break;
    case 19: t = h.CISLODBE.str(); break;
    case 20: t = std::string(1, h.DENTISKU != 0 ? kPrinted : kDot); break;
    // POZADAVEK is kept in thousandths: 12500 is shown as 12.50.
    case 21: t = common::FormatRealByPicture("######.##", "######.##", double(h.POZADAVEK) / 1000.0); break;
    case 22: t = Amount(h.SUMATRZEB.ToDouble()); break;
    case 29: t = h.CISOBJ.str(); break;
    case 30: t = h.VYSTAVIL.str(); break;
    case 31: t = h.CISOBJEDNA.str(); break;
    case 32: t = h.DRUHPOHYBU.str(); break;
    case 33: t = Date("DD.mm.rr", h.DENODESL); break;
    case 34: t = h.CISPOTOMKA.str(); break;
    default: {
      const TStr<25>* fields[] = {&h.POLE1, &h.POLE2, &h.POLE3, &h.POLE4, &h.POLE5, &h.POLE6};
      // Columns 23 to 28 map to POLE1 to POLE6, so column 25 reads index 2, POLE3. The range test
      // keeps the index inside the array.
      if (column >= 23 && column <= 28) t = fields[column - 23]->str();
      break;
    }
  }
  // Every cell passes through this cut or fill, so an overlong field cannot push the following
  // columns out of line.
  return Fit(t, width);
}

// Both the row and the heading ask this, so the operator part of the two is formatted by the same
// choice.
bool DocumentPasswordsOn() { return shell::LoginValues().CurrentUserCode != 0; }

bool MicroSaldoCheck(const TTradeDocumentHeader& h, uint8_t view) {
  // True means only that no difference was found: it is also returned when the check is switched
  // off, the view is another one or the file is not open. A caller must not take it as proof that
  // the sums were compared.
  if (!common::InsMSaldoHook() || shell::InstallationRecord().KontrolaMSaldo == 0 || view != dvMicroSaldo) return true;
  recfile::TRecordFile* file = ledger::MicroSaldo().File;
  if (file == nullptr) return true;
  const ledger::TMicroSaldoSums s = ledger::SumMicroSaldoForInvoice(0, h.CISLOFA.view(), h.SUAUODBE.view(), file);
  // The paid amount is the same one in both comparisons: the invoice's
  // paid amount as the mikrosaldo keeps it.
  const double invoiced = InvoicedAmount(h), paid = InvoicePaidAmount(h);
  // This starts from FAKTUKCS itself, not from the invoiced amount above. With FAKTUKCS 1000 and
  // 400 paid, debit less credit must also come to 600.
  const double remaining = h.FAKTUKCS.ToDouble() - paid;
  return common::AmountsEqual(s.Debit, invoiced) && common::AmountsEqual(s.Credit, paid) &&
         common::AmountsEqual(s.Debit - s.Credit, remaining);
}

char LeadChar(const TTradeDocumentHeader& h, const TTradeListContext& c, bool microSaldoOk) {
  if (c.Kind != dkFaktura) return ' ';
  // A mikrosaldo difference is tested before payment, so a fully paid invoice with differing sums
  // still shows '!' and the paid mark cannot hide it.
  if (!microSaldoOk) return '!';
  if (common::IsZeroAmount(InvoiceRemainingAmount(h))) return kPaidLead;
  if (PeriodIsZeroMonth(h)) return kSquare;
  return ' ';
}

std::string ListLayoutRow(const TTradeDocumentHeader& h, const TTradeListContext& c, bool heading) {
  std::string s;
  if (heading) s += ' ';
  else s += LeadChar(h, c, MicroSaldoCheck(h, c.View));
  for (uint8_t column : ListLayout(c.Kind, c.Key))
    s += heading ? ListColumnHeading(column, c.Kind) : ListColumnCell(column, h, c) + " ";
  // The heading follows the global setting, while each row follows its own document, so the mark
  // can differ between them.
  const bool currency = heading ? shell::GlobalSettings().MetodaVypoctuFaktury_CM == 1 : h.VYPOCET_CM != 0;
  s += ' ';
  s += currency ? char(16) : ' ';
  s += ' ';
  return s;
}

std::string TradeListRow(const TTradeDocumentHeader& h, const TTradeListContext& c) {
  std::string s = ListLayoutRow(h, c, false);
  const std::string date = common::ShortDatePicture();
  // A time of zero or less is taken as not recorded and gives five blanks, the same width as
  // "hh:mm".
  auto time = [](int32_t t) { return t <= 0 ? std::string(5, ' ') : Fit(common::TimeToText("hh:mm", t), 5); };
  // The successor kind is fitted to 16 characters, the length of "POTOMEK >>>>>>>>" in the
  // heading; change the two together.
  s += Date(date, h.DATVZNIKU) + " " + time(h.CASVZNIKU) + " " + Date(date, h.DATOPRAVY) + " " + time(h.CASOPRAVY) +
       " " + Fit(common::TrimText(SuccessorKindName(h.TYPPOTOMKA)), 16) + " " + h.CISPOTOMKA.str() + " " +
       codelists::FormatStationAndPassword(h.PUVOD, h.OPERATOR, DocumentPasswordsOn());
  return s;
}

std::string TradeListHeading(const TTradeListContext& c) {
  // The empty header only satisfies the parameter: with heading set, ListLayoutRow reads nothing
  // from it.
  TTradeDocumentHeader none{};
  return ListLayoutRow(none, c, true) + std::string("POŘÍZENO ČAS   OPRAVENO ČAS   POTOMEK >>>>>>>> ČÍSLO "_kam) +
         codelists::StationAndPasswordHeader(DocumentPasswordsOn());
}

namespace {
// One item of a Ctrl-key hint line: the key marked, then its text.
std::string HintItem(std::string_view key, std::string_view text) {
  return "\x01" + std::string(key) + "\x01" + std::string(text);
}
}  // namespace

std::string TradeListCtrlHints(TTradeDocumentKind kind, bool stockLinked, bool automaticImport) {
  const auto item = HintItem;
  std::string s;
  // The write-off needs both a stock link and one of these four kinds; orders and offers do not
  // get the hint even with a link.
  if (stockLinked && (kind == dkFaktura || kind == dkDodaciList || kind == dkProdejka || kind == dkKalkulace))
    s += item("F2", "-Odpis ");
  s += item("F3", "-Form ");
  if (kind == dkFaktura) {
    s += item("F5", "-Připom "_kam);
  } else if (kind == dkPrijataObjednavka) {
    s += item("F5", "-Přehled realizace "_kam) + item("F6", "-Import realizace ");
  } else if (kind == dkVystavenaObjednavka) {
    // Only received orders import a realisation; the issued orders' list
    // offers the overview alone.
    s += item("F5", "-Přehled realizace "_kam);
  } else if (kind == dkKalkulace) {
    s += item("F5", "-Nulování výroby "_kam) + item("F6", "-Naplnění výroby "_kam);
  }
  // F6 has a different meaning for each kind, and the kinds are kept apart by these conditions, so
  // a line never offers the key twice.
  if (kind == dkFaktura) s += item("F6", "-Hist ") + item("F7", "-Pohled ");
  if (kind == dkFaktura && automaticImport) s += item("ENTER", "-Imp ");
  if (kind == dkFaktura || kind == dkDodaciList || kind == dkProdejka) s += item("<+>", "-Výběr "_kam);
  s += item("P", "-Poznámky "_kam);
  return s;
}

std::string TradeEditorCtrlHints(TTradeDocumentKind kind, bool writtenOff) {
  const auto item = HintItem;
  std::string s = item("F3", "-Vlož řádek "_kam);
  // Once the document is written off, the hint for doing it again is left out.
  if (!writtenOff) s += item("F2", "-Odpis ");
  s += item("F4", "-Vlož text "_kam) + item("F5", "-Přehled "_kam);
  if (kind == dkVystavenaObjednavka) s += item("F6", "-Objednat ");
  s += item("F7", "-Třídit "_kam);
  return s;
}

std::string PickFrameAmountText(const TTradeDocumentHeader& h) {
  const double rate = h.KURZ.ToDouble();
  std::string s;
  // A foreign amount needs a currency code and a rate other than 0 and 1; the test for 0 also
  // prevents a division by zero. FAKTUKCS 2500 at rate 25 gives 100 in that currency. Otherwise
  // the remaining amount is shown.
  if (!common::TrimText(h.KODMENY.view()).empty() && rate != 0 && rate != 1)
    s = "[" + common::TrimText(Amount(h.FAKTUKCS.ToDouble() / rate)) + " " + common::TrimText(h.KODMENY.view()) + "]";
  else s = "[" + common::TrimText(Amount(InvoiceRemainingAmount(h))) + "]";
  return s.substr(0, 39);
}

std::string ReminderNoteFrameText(const TTradeDocumentHeader& h, bool& emphasised) {
  emphasised = false;
  const std::string note = common::TrimText(h.PRIPOMINKA.view());
  if (note.empty()) return {};
  const bool fullyPaid = common::IsZeroAmount(InvoiceRemainingAmount(h));
  // Brackets mark the ordinary note. It is emphasised, and loses them, only when the invoice is
  // fully paid while SPLNENO is still 0, the case in which the reminder is left over.
  if (h.SPLNENO != 0 || !fullyPaid) return "[" + note + "]";
  emphasised = true;
  return note;
}

std::string UnpaidKeyCounterText(int32_t entries) { return " N : " + std::to_string(entries) + " "; }

TTradeSearchField TradeSearchField(int key, TTradeDocumentKind kind) {
  (void)kind;
  const std::string date = common::LongDatePicture();
  switch (key) {
    case 1:
    case 11:
    case 18:
    case 21: {
      const std::string caption = DocumentNumberCaption() + " : ";
      // The caption varies in length, so the last value is derived from it: a caption of 16
      // characters gives 34. The other keys have fixed captions and fixed values.
      return {caption, "9999999999", int(caption.size()) + 18};
    }
    case 2: return {std::string("Variabilní symbol : "_kam), "9999999999", 33};
    case 3: return {"Text :", std::string(20, 'X'), 32};
    case 4: return {std::string("Odběratel :"_kam), "999999", 28};
    case 5:
    case 19: return {std::string("Název odběratele : "_kam), std::string(25, 'X'), 50};
    case 6: return {"Datum splatnosti : ", date, 35};
    case 7: return {std::string("Celková částka : "_kam), common::AmountEntryPicture(), 40};
    case 8: return {std::string("Období : "_kam), "99-99", 28};
    case 9: return {"Doklad : ", "999999", 28};
    case 10:
    case 13: return {std::string("IČ :"_kam), "99999999", 30};
    case 12: return {"SuAu :", "999999", 25};
    case 14: return {std::string("Jejich objednávka : "_kam), std::string(18, 'X'), 50};
    case 15: return {std::string("Naše objednávka : "_kam), "9999999999", 35};
    case 16: return {"Druh pohybu : ", "99", 25};
    case 20: return {std::string("Datum vystavení : "_kam), date, 35};
    // Keys without a case, such as 22, get an empty search field; SetTradeSearchValue ignores the
    // same keys, so the two switches must be extended together.
    default: return {};
  }
}

std::string TradeSearchKey(TTradeDocumentHeader& h, int key) {
  // Keys 11 and 13 list only unpaid documents, so the header is made to look unpaid, with 1
  // invoiced and nothing paid, before its key is built. This overwrites the caller's amounts; h
  // should be a header kept for searching, not one to be stored.
  if (key == 11 || key == 13) {
    h.FAKTUKCS = 1.0;
    h.UHRADKCS = 0.0;
    h.SUM_UHRADA = 0.0;
  }
  // The sought value must already be in h, and normalizing has to precede the key building so that
  // the key is formed from the normalized fields.
  NormalizeTradeDocumentHeader(h);
  std::string k;
  TradeDocumentHeaderKey(k, HeaderBytes(h), key);
  return k.substr(0, std::min<size_t>(k.size(), 68));
}

void SetTradeSearchValue(TTradeDocumentHeader& h, int key, std::string_view text, int32_t date, double amount) {
  // The key decides which of text, date and amount is used; the other two are ignored.
  switch (key) {
    case 1:
    case 11:
    case 18:
    // Document numbers are right-aligned to ten places, so a short entry such as 123 lines up with
    // the end of the field. The remaining text keys take the entry as it is.
    case 21: h.CISLOFA = common::RightAlignNumber(text, 10); break;
    case 2: h.VARSYMB = common::RightAlignNumber(text, 10); break;
    case 3: h.TEXTFAKT = text; break;
    case 4: h.CISLODBE = text; break;
    case 5:
    case 19: h.NAZODBE1 = text; break;
    case 6: h.DENSPLAT = date; break;
    case 7: h.FAKTUKCS = amount; break;
    case 8: h.OBDOBI = text; break;
    case 9: h.DOKLA143 = text; break;
    case 10:
    case 13: h.ICOODBER = text; break;
    case 12: h.SUAUODBE = text; break;
    case 14: h.CISOBJ = text; break;
    case 15: h.CISOBJEDNA = text; break;
    case 16: h.DRUHPOHYBU = text; break;
    case 20: h.DENODESL = date; break;
    default: break;
  }
}

std::string TradeModuleTitle(uint8_t code) {
  // Several codes share a title, for example 11 and 14, so a title does not identify its module.
  // Code 27 and those above 29 give an empty text.
  switch (code) {
    case 0: return std::string("Vystavené faktury"_kam);
    case 1: return std::string("Úhrady dobropisů vystavených faktur"_kam);
    case 2: return std::string("Převod vystavených faktur do archívu"_kam);
    case 3: return std::string("Archív vystavených faktur"_kam);
    case 4: return std::string("Export vystavených faktur"_kam);
    case 5: return std::string("Zaúčtování vystavených faktur"_kam);
    case 6: return std::string("Inventarizace pohledávek vystavených faktur"_kam);
    case 7: return std::string("Penalizace vystavených faktur"_kam);
    case 8: return std::string("Upomínky z vystavených faktur"_kam);
    case 9: return std::string("Kniha vystavených faktur"_kam);
    case 10: return std::string("Úhrady vystavených faktur"_kam);
    case 11:
    case 14: return std::string("Dodací listy"_kam);
    case 12: return std::string("Převod dodacích listů do archívu"_kam);
    case 13: return std::string("Archív dodacích listů"_kam);
    case 15:
    case 18: return std::string("Přijaté objednávky"_kam);
    case 16: return std::string("Převod přijatých objednávek do archívu"_kam);
    case 17: return std::string("Archív přijatých objednávek"_kam);
    case 19:
    case 22: return std::string("Vystavené objednávky"_kam);
    case 20: return std::string("Převod vystavených objednávek do archívu"_kam);
    case 21: return std::string("Archív vystavených objednávek"_kam);
    case 23:
    case 24:
    case 26: return std::string("Prodej zboží v hotovosti"_kam);
    case 25: return std::string("Archív prodejních dokladů"_kam);
    case 28: return std::string("Nabídka sortimentu zboží"_kam);
    case 29: return std::string("Kalkulace ceny"_kam);
    default: return {};
  }
}

uint16_t TradeModuleRightsCommand(uint8_t code) {
  // The module code is the index: code 5 gives 70 and code 29 gives 25. Codes 10 and 27 hold 0,
  // the same result as a code outside the table. When the table grows, its size and the bound in
  // the return must change together.
  static const uint16_t kRights[30] = {58, 69, 75, 76, 79, 70, 72, 73, 71,  62,  0,   49,  51, 52, 54,
                                       29, 31, 32, 34, 39, 41, 42, 44, 180, 180, 180, 180, 0,  26, 25};
  return code < 30 ? kRights[code] : 0;
}

}  // namespace orb::trade
