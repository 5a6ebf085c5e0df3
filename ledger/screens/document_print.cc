/*
 * Supplies the values printed on the forms of accounting and cash documents, and starts those
 * prints from the list. PrintListDocuments makes sure a document is marked and hands a
 * TDocumentPrintModule to the print run; the module gives the marked record numbers, reads a
 * document and answers for its fields by their "@" names. The values come from the shared
 * DocumentWorkArea and the rates in PrintRates, so ReadDocumentForPrint has to load a document
 * before its fields are asked for. A field asked for with a line number also replaces the work
 * area's Line, which later requests without a number then use.
 */
#include "ledger/screens/document_print.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "base/kamenicky.h"
#include "codelists/core/chart_of_accounts.h"
#include "ledger/core/accounting_documents_services.h"
#include "ledger/core/document_currency.h"
#include "ledger/documents/document_vat.h"
#include "print/screens/print_choice_screen.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "records/shell/folders.h"
#include "common/amount_words.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"

namespace orb::ledger {

namespace {

constexpr std::string_view kAmountPicture = "###.###.###,##";
constexpr std::string_view kRatePicture = "##%";
constexpr std::string_view kExchangeRatePicture = "##.########";

// The rates selected for the document being printed.
TVatRateSelection& PrintRates() {
  static TVatRateSelection r;
  return r;
}
// Replaces the one shared selection, so @SS and @HS print the rates of the last date given here.
void SelectRates(int32_t date) { PrintRates() = SelectDocumentVatRates(date); }

// An empty picture means the stored text is printed unchanged, its blanks included.
std::string Text(std::string_view picture, std::string_view stored) {
  return picture.empty() ? std::string(stored) : common::FormatByTextPicture(picture, stored);
}
std::string Amount(std::string_view picture, std::string_view fallback, double v) {
  return common::FormatRealByPicture(picture, fallback, v);
}
std::string Date(std::string_view picture, int32_t date) {
  return common::DateToTextDefault(picture, common::ShortDatePicture(), date);
}
// Pads on the right to at least n characters but never cuts: "123" with n 6 becomes "123" and
// three blanks, while a text of eight characters stays whole.
std::string Padded(std::string_view t, size_t n) {
  std::string s = common::TrimText(t);
  if (s.size() < n) s.resize(n, ' ');
  return s;
}

// A setting that is missing or blank counts as yes, the same as "1"; any other text leaves group 0
// out of the VAT sums.
bool GroupZeroAdded() {
  const std::string v = common::TrimText(shell::GlobalText("DPH", "PridatDphBezOdpoctu"));
  return v.empty() || v == "1";
}

// The item of a comma list picture (0 first, 1 second); empty when missing.
std::string PictureItem(std::string_view picture, int index) {
  // Steps over index commas, then takes the text up to the next comma or the end. From "In,Out"
  // index 0 gives "In" and index 1 gives "Out"; from "In" alone index 1 gives an empty text.
  size_t start = 0;
  for (int i = 0; i < index; ++i) {
    const size_t c = picture.find(',', start);
    if (c == std::string_view::npos) return {};
    start = c + 1;
  }
  const size_t end = picture.find(',', start);
  return std::string(picture.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

const TAccountingDocumentHeader& Header() { return DocumentWorkArea().Header; }
const TAccountingDocumentLine& Line() { return DocumentWorkArea().Line; }

// CollectMarked is a plain function without a context argument, so the vector it fills is passed
// through this pointer. MarkedRecords sets it just for the walk and clears it afterwards, because
// it points at a local vector.
std::vector<int32_t>* gMarked = nullptr;
bool CollectMarked(recfile::TRecordFile* table, uint8_t*) {
  if (gMarked != nullptr) gMarked->push_back(table->CurrentRecord);
  return true;
}

}  // namespace

// The DAL amount wins whenever it is not zero; KC_MADATI is used only in its absence.
double DocumentPrintAmount(const TAccountingDocumentHeader& h) {
  double a = common::IsZeroAmount(h.KC_DAL) ? double(h.KC_MADATI) : double(h.KC_DAL);
  // The whole part (@CASTKA) and the hundredths (@H) are printed separately from this value, so it
  // must be rounded first. 12.999 becomes 13.00 and prints as 13 and "00"; unrounded, the
  // truncated whole part would be 12 beside the same "00".
  common::RoundToHundredths(a);
  return a;
}

// The side is chosen by the foreign amounts themselves, not by the KC ones, and the result is not
// rounded here.
double DocumentPrintForeignAmount(const TAccountingDocumentHeader& h) {
  return common::IsZeroAmount(h.MENADAL) ? double(h.MENAMD) : double(h.MENADAL);
}

std::string HundredthsText(double amount) {
  // Works on the absolute value in whole hundredths, so the remainder cannot be negative; the sign
  // is put back below. -12.05 gives 1205, then 5, and the text "-05".
  const long cents = std::lround(std::fabs(amount) * 100.0) % 100;
  char t[4];
  std::snprintf(t, sizeof t, "%02ld", cents);
  return (amount < 0 ? "-" : "") + std::string(t);
}

// Turns the document's exchange difference into one or two postings for the @KR variables. The
// result is cleared first, so a missing first line or a difference of kind 0 leaves it empty.
void BuildExchangePrintPostings(TExchangePrintPostings& p, const TAccountingDocumentHeader& h) {
  p = TExchangePrintPostings{};
  TDocumentWorkArea& w = DocumentWorkArea();
  // The first line is read into a local record, not into the work area's Line, because the form
  // may be in the middle of printing another line when it asks for these values.
  TAccountingDocumentLine first{};
  first.RADEKCISLO = DocumentLineKey(h.CISLOVETY.view(), 1);
  recfile::ResetEngineStatus();
  const bool found = w.LineFile != nullptr && recfile::ReadRecordByMainKey(w.LineFile, Bytes(first));
  // A missing line is an ordinary outcome here, so the engine status is cleared before the result
  // is looked at and no error is left for later reads.
  recfile::ResetEngineStatus();
  if (!found) return;
  TExchangeDifferenceRecord r{};
  BuildDocumentExchangeRecord(r, h, first);
  if (r.DifferenceKind == 0) return;
  const double d = double(r.Difference);
  const std::string l = first.SUAUS.str();
  const std::string c = shell::InstallationRecord().SuAuKurzovniPrevod.str();
  const std::string gain = h.KRSUAUZISK.str(), loss = h.KRSUAUZTRA.str();
  const bool gainKind = r.DifferenceKind == 1;
  // Two of the four cases post straight between the line's account and the gain or loss account.
  // The other two go through the transfer account c with a second posting of the opposite sign, so
  // that c nets to zero.
  if (r.Side == 1) {
    if (gainKind) {
      p.amount1 = d, p.md1 = l, p.dal1 = gain;
    } else {
      // For a difference of 50 this gives 50 with loss on MD and c on DAL, then -50 with l on MD
      // and c on DAL: c ends at 0, loss at 50 and l at -50 on MD.
      p.amount1 = d, p.md1 = loss, p.dal1 = c;
      p.amount2 = -d, p.md2 = l, p.dal2 = c;
    }
  } else {
    if (gainKind) {
      // The mirror of the case above: c stands on MD in both postings and cancels out, leaving d
      // on the DAL side of gain and -d on the DAL side of l.
      p.amount1 = d, p.md1 = c, p.dal1 = gain;
      p.amount2 = -d, p.md2 = c, p.dal2 = l;
    } else {
      p.amount1 = d, p.md1 = loss, p.dal1 = l;
    }
  }
}

// Loads the header into the shared work area, where the variable functions look for it. On failure
// it returns false with lineCount unset and the rates of the earlier selection still in place.
bool ReadDocumentForPrint(int32_t record, int32_t& lineCount) {
  TDocumentWorkArea& w = DocumentWorkArea();
  recfile::ResetEngineStatus();
  if (!recfile::ReadRecordAt(w.HeaderFile, Bytes(w.Header), record)) {
    recfile::ResetEngineStatus();
    return false;
  }
  // The rates follow the document's own DATUSKUTZP, so an older document prints with the rates of
  // its time; the working date stands in only when that date is 0.
  SelectRates(w.Header.DATUSKUTZP != 0 ? int32_t(w.Header.DATUSKUTZP) : int32_t(common::WorkingDate()));
  lineCount = w.Header.POCETRADKU;
  return true;
}

// Finds one variable's value for the form. False means only that the requested line could not be
// read; an unknown name or an empty field still returns true, with value empty.
bool GetDocumentPrintVariable(std::string_view name, int16_t line, std::string_view picture, std::string& value) {
  name = name.substr(0, std::min<size_t>(name.size(), 20));
  value.clear();
  // 0 and -1 ask for no particular line and leave the work area's Line as it is. Any other number
  // is read from the file by the key built from the loaded header, anew for each field, so the
  // header must already be that of the printed document.
  if (line != 0 && line != -1) {
    TDocumentWorkArea& w = DocumentWorkArea();
    w.Line = TAccountingDocumentLine{};
    w.Line.RADEKCISLO = DocumentLineKey(w.Header.CISLOVETY.view(), line);
    recfile::ResetEngineStatus();
    const bool found = recfile::ReadRecordByMainKey(w.LineFile, Bytes(w.Line));
    recfile::ResetEngineStatus();
    if (!found) return false;
  }
  // Tries the three groups in turn until one gives a text. A known name with an empty value also
  // returns false and goes on to the next group, which does no harm because no name occurs in two
  // groups. A new variable must keep to that.
  if (!UnitAndTypePrintVariable(name, picture, value) && !DocumentHeaderPrintVariable(name, picture, value))
    DocumentLinePrintVariable(name, picture, value);
  return true;
}

bool UnitAndTypePrintVariable(std::string_view name, std::string_view picture, std::string& value) {
  const shell::TUserRecord& u = shell::UserRecord();
  const TAccountingDocumentHeader& h = Header();
  // A nonzero KC_MADATI makes the document an income one. For @TYPDOKL and @TOKPENEZ the picture
  // is then not a format but a pair of texts: "In,Out" prints "In" for income and "Out" otherwise.
  const bool income = !common::IsZeroAmount(h.KC_MADATI);
  auto amount = [&](const TReal48& v) { return Amount(picture, kAmountPicture, double(v)); };
  if (name == "@ICOUZIV") value = u.Ico.str();
  else if (name == "@DICUZIV") value = u.Dic.str();
  else if (name == "@NAZUZIV1") value = u.Nazev1.str();
  else if (name == "@NAZUZIV2") value = u.Nazev2.str();
  else if (name == "@PSCO") value = u.Psc.str();
  else if (name == "@OBECUZIV") value = u.Obec.str();
  else if (name == "@TYPDOKL")
    value = !picture.empty() ? PictureItem(picture, income ? 0 : 1)
            : income         ? std::string("Příjmový"_kam)
                             : std::string("Výdajový"_kam);
  else if (name == "@TOKPENEZ")
    value = !picture.empty() ? PictureItem(picture, income ? 0 : 1)
            : income         ? std::string(" Přijato od"_kam)
                             : std::string("Vydáno komu"_kam);
  else if (name == "@DPHZA1") value = amount(h.ZDPH_SS_1);
  else if (name == "@DPHZB1") value = amount(h.ZDPH_ZS_1);
  else if (name == "@DPHXA1") value = amount(h.HDPH_SS_1);
  else if (name == "@DPHXB1") value = amount(h.HDPH_ZS_1);
  else if (name == "@DPHZA0") value = amount(h.ZDPH_SS_0);
  else if (name == "@DPHZB0") value = amount(h.ZDPH_ZS_0);
  else if (name == "@DPHXA0") value = amount(h.HDPH_SS_0);
  else if (name == "@DPHXB0") value = amount(h.HDPH_ZS_0);
  else if (name == "@DPHZAK") value = amount(h.ZAKL_DPH_5);
  else if (name == "@DPHZBK") value = amount(h.ZAKL_DPH_2);
  else if (name == "@DPHXAK") value = amount(h.DPH_5);
  else if (name == "@DPHXBK") value = amount(h.DPH_23);
  else return false;
  return !value.empty();
}

bool DocumentHeaderPrintVariable(std::string_view name, std::string_view picture, std::string& value) {
  const TAccountingDocumentHeader& h = Header();
  // Used as a factor, so group 0 enters the four sums below either whole or not at all. With bases
  // of 100 in group 0, 200 in ZAKL_DPH_5 and 300 in ZDPH_SS_1, za is 600 when the group is added
  // and 500 when it is not. @CELKZAK and @CELKDPH are built from the same sums and follow the
  // setting too.
  const double g0 = GroupZeroAdded() ? 1.0 : 0.0;
  auto amount = [&](double v) { return Amount(picture, kAmountPicture, v); };
  auto text = [&](std::string_view v) { return Text(picture, v); };
  const double za = g0 * double(h.ZDPH_SS_0) + double(h.ZAKL_DPH_5) + double(h.ZDPH_SS_1);
  const double zb = g0 * double(h.ZDPH_ZS_0) + double(h.ZAKL_DPH_2) + double(h.ZDPH_ZS_1);
  const double xa = g0 * double(h.HDPH_SS_0) + double(h.DPH_5) + double(h.HDPH_SS_1);
  const double xb = g0 * double(h.HDPH_ZS_0) + double(h.DPH_23) + double(h.HDPH_ZS_1);
  // The document numbers and symbols below are padded to a fixed width and ignore the picture,
  // while the texts, dates and amounts apply it.
  if (name == "@OBDOBI") value = text(h.UCETOBDOBI.view());
  else if (name == "@DOKLAD") value = Padded(h.DOKLAD.view(), 6);
  else if (name == "@EVIDOKLAD") value = Padded(h.EVIDOKLAD.view(), 10);
  else if (name == "@VARSYMB") value = Padded(h.VARSYMBOL.view(), 10);
  else if (name == "@CISFAKT") value = Padded(h.CISLOFA.view(), 10);
  else if (name == "@DATVYST") value = Date(picture, h.DATVYST);
  else if (name == "@DATUSKZP") value = Date(picture, h.DATUSKUTZP);
  else if (name == "@DATSPLAT") value = Date(picture, h.DATSPLAT);
  else if (name == "@TEXTDOKL") value = text(h.TEXTPLATBY.view());
  else if (name == "@SUAUR") value = h.SUAUR.str();
  else if (name == "@TEXTSUAUR") value = text(h.TEXTSUAUR.view());
  else if (name == "@KCMD") value = amount(double(h.KC_MADATI));
  else if (name == "@KCDAL") value = amount(double(h.KC_DAL));
  else if (name == "@JMENO") value = text(h.JMENO.view());
  else if (name == "@ADRESA") value = text(h.ADRESA.view());
  else if (name == "@FINURAD") value = text(h.FINURAD.view());
  else if (name == "@ICO") value = text(h.ICO.view());
  else if (name == "@DIC") value = text(h.DIC.view());
  else if (name == "@DODAVA") value = text(h.SUBJEKT.view());
  else if (name == "@DPHZ0") value = amount(double(h.ZAKL_DPH_0));
  else if (name == "@DPHZA") value = amount(za);
  else if (name == "@DPHZB") value = amount(zb);
  else if (name == "@DPHXA") value = amount(xa);
  else if (name == "@DPHXB") value = amount(xb);
  else if (name == "@CELKZAK") value = amount(double(h.ZAKL_DPH_0) + za + zb);
  else if (name == "@CELKDPH") value = amount(xa + xb);
  else if (name == "@SS") value = Amount(picture, kRatePicture, PrintRates().reduced);
  else if (name == "@HS") value = Amount(picture, kRatePicture, PrintRates().basic);
  else if (name == "@HLA") value = text(!common::IsZeroAmount(h.KC_DAL) ? "    Dal" : std::string_view("Má dáti"_kam));
  else if (name == "@RAD")
    value = text(!common::IsZeroAmount(h.KC_MADATI) ? "    Dal" : std::string_view("Má dáti"_kam));
  else if (name == "@RVARSYMB") value = text(Line().RVARSYMBOL.view());
  else if (name == "@RCISFAKT") value = text(Line().RCISLOFA.view());
  else return false;
  return !value.empty();
}

// Mixes values of the whole document, such as the amount in figures and words, with those of the
// work area's current Line. The line values are therefore right only after the wanted line has
// been read into it.
bool DocumentLinePrintVariable(std::string_view name, std::string_view picture, std::string& value) {
  const TAccountingDocumentHeader& h = Header();
  const TAccountingDocumentLine& l = Line();
  // For a document in the home currency the foreign amounts are printed as a formatted 0 and the
  // accounts @UCETX1 and @UCETX2 as a padded "0", so these fields are not left blank.
  const bool foreign = IsForeignCurrencyDocument(h);
  const double a = DocumentPrintAmount(h);
  auto amount = [&](double v) { return Amount(picture, kAmountPicture, v); };
  auto text = [&](std::string_view v) { return Text(picture, v); };
  // The name is cut to n characters before the picture is applied, so the picture never sees the
  // part beyond the limit.
  auto accountName = [&](size_t n) {
    std::string t = codelists::GetAccountName(l.SUAUS.view());
    return text(t.substr(0, std::min(t.size(), n)));
  };
  // Only the whole units are printed here; @H adds the rest. 1210.50 is split into 1210 and "50".
  if (name == "@CASTKA") value = Amount(picture, "*#########", std::trunc(a));
  else if (name == "@SLOVY") value = common::AmountInWords(a);
  else if (name == "@H") value = HundredthsText(a);
  else if (name == "@CCASTKA") value = amount(a);
  else if (name == "@ZAK") value = l.ZAKAZKA.str();
  else if (name == "@STJ") value = l.STROJ.str();
  else if (name == "@VYK") value = l.VYKON.str();
  else if (name == "@POZ") value = l.POZEMSTAJ.str();
  else if (name == "@STR") value = l.ZAVSTRED.str();
  else if (name == "@SKLPOL") value = l.SKLPOLOZKA.str();
  else if (name == "@J") value = l.JAKOST.str();
  else if (name == "@O") value = l.ODBYTCESTA.str();
  else if (name == "@SUAUS") value = l.SUAUS.str();
  else if (name == "@KUSY") value = amount(double(l.KUSY));
  else if (name == "@MNOZS") value = amount(double(l.MNOZSTVI));
  else if (name == "@CASTKAS") value = amount(double(l.CASTKA));
  else if (name == "@OJ") value = l.OJ2.str();
  else if (name == "@UCETX1") value = foreign ? h.CISUCETX1.str() : std::string("     0");
  else if (name == "@UCETX2") value = foreign ? h.CISUCETX2.str() : std::string("     0");
  else if (name == "@MENA") value = h.KODMENY.str();
  else if (name == "@KURZ") value = Amount(picture, kExchangeRatePicture, double(h.KURZMENY3));
  else if (name == "@MENAR") value = amount(foreign ? DocumentPrintForeignAmount(h) : 0.0);
  else if (name == "@MENAS") value = amount(foreign ? double(l.HODNMENY) : 0.0);
  else if (name == "@KURZX") value = Amount(picture, kExchangeRatePicture, double(h.KURZMENY1));
  else if (name == "@MENAX") value = amount(foreign ? double(h.HODNMENY1) : 0.0);
  else if (name == "@UZISK") value = h.KRSUAUZISK.str();
  else if (name == "@UZTRA") value = h.KRSUAUZTRA.str();
  else if (name == "@KSTR") value = h.KRSTRED.str();
  else if (name == "@KVY") value = h.KRVYKON.str();
  else if (name == "@KRHOD1" || name == "@KRMD1" || name == "@KRDAL1" || name == "@KRHOD2" || name == "@KRMD2" ||
           name == "@KRDAL2") {
    TExchangePrintPostings p;
    BuildExchangePrintPostings(p, h);
    if (name == "@KRHOD1") value = amount(p.amount1);
    else if (name == "@KRMD1") value = p.md1;
    else if (name == "@KRDAL1") value = p.dal1;
    else if (name == "@KRHOD2") value = std::fabs(p.amount2) < 0.00001 ? std::string() : amount(p.amount2);
    else if (name == "@KRMD2") value = p.md2;
    else value = p.dal2;
  } else if (name == "@RTXT") value = text(l.TEXTRADKU.view());
  else if (name == "@RST20") value = accountName(20);
  else if (name == "@RST30") value = accountName(30);
  else if (name == "@RST40") value = accountName(40);
  else return false;
  return !value.empty();
}

bool TDocumentPrintModule::Field(std::string_view name, int32_t item, std::string_view picture, std::string& value) {
  return GetDocumentPrintVariable(name, int16_t(item), picture, value);
}

bool TDocumentPrintModule::Document(int32_t record, std::string&, int32_t& items) {
  return ReadDocumentForPrint(record, items);
}

// Lists the record numbers of the marked documents; with no selection or no marks the list is
// empty.
std::vector<print::TMarkedRecord> TDocumentPrintModule::MarkedRecords() {
  std::vector<int32_t> numbers;
  recfile::TRecordFile* selection = recfile::SelectionState.Selection;
  TDocumentWorkArea& w = DocumentWorkArea();
  if (selection != nullptr && recfile::SelectedRecordCount(selection) > 0) {
    // The walk gets a header buffer of its own, so that collecting the marks does not overwrite
    // the header in the work area.
    TAccountingDocumentHeader buffer{};
    gMarked = &numbers;
    recfile::ForEachSelectedRecord(selection, "", w.HeaderFile, Bytes(buffer), CollectMarked);
    gMarked = nullptr;
  }
  std::vector<print::TMarkedRecord> out;
  for (int32_t n : numbers) out.push_back({n, 0});
  return out;
}

// Prints the marked documents, or the current one when none is marked. The form name is cut to 8
// characters and serves both the form and the output file.
void PrintListDocuments(recfile::TRecordFile* file, std::string_view formName) {
  const std::string name(formName.substr(0, std::min<size_t>(formName.size(), 8)));
  // A reference to the shared pointer, not a copy, so marking and resetting below act on the
  // selection that MarkedRecords reads.
  recfile::PRecordFile& selection = recfile::SelectionState.Selection;
  // Remembers that the mark is only a temporary one for this print. Marks made by the user are
  // printed as they stand and are not reset at the end.
  const bool markedHere = selection != nullptr && recfile::SelectedRecordCount(selection) == 0;
  if (markedHere) recfile::ToggleRecordMark(file, file->CurrentRecord, selection);
  const std::string form = shell::GetFormsFolder() + name;
  const std::string output = shell::GetListFolder() + name + shell::GetPeriodListExt();
  TDocumentPrintModule module;
  // Has to stay alive across the print call: the rights command taken from the file's AccessArea
  // is tied to this object's scope.
  const print::TRightsCommandScope rights(file->AccessArea);
  print::MarkAndPrintRecords(true, form, output, module, true);
  // Reading the documents left the rates of the last one in PrintRates; the working date's are
  // selected in their place.
  SelectRates(common::WorkingDate());
  if (markedHere) recfile::ResetSelection(selection, file);
}

// The two prints share all their steps and variables and differ only in the form.
void PrintAccountingDocument(recfile::TRecordFile* file) { PrintListDocuments(file, "PRN-UDOK"); }
void PrintCashDocument(recfile::TRecordFile* file) { PrintListDocuments(file, "PRN-PDOK"); }

}  // namespace orb::ledger
