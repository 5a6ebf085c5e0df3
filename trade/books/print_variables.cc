/*
 * Turns the variable names of a print form into text for the current trade document.
 * ReadTradeDocumentForForm loads a header into the shared TradePrintData and selects the VAT
 * rates; ResolveTradeDocumentVariable then reads the wanted line into the same data and passes the
 * name to TradeDocumentValue, which tries its lookup stages in turn. While a special section is
 * open, names go to ResolveSectionVariable instead, and that calls back into TradeDocumentValue.
 * TTradeDocumentPrint wraps this for the print engine and owns the span in which the file pointers
 * are valid. As the state is shared, one document prints at a time.
 */
#include "trade/books/print_variables.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "bank/core/bank_accounts.h"
#include "base/kamenicky.h"
#include "codelists/core/cost_centres.h"
#include "codelists/core/machines.h"
#include "codelists/core/performances.h"
#include "codelists/core/plots.h"
#include "codelists/core/orders.h"
#include "codelists/core/payment_forms.h"
#include "codelists/core/text_lines.h"
#include "codelists/core/units.h"
#include "codelists/core/warehouses.h"
#include "codelists/core/movement_kinds.h"
#include "common/amount_pictures.h"
#include "common/amount_words.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "invoices/core/invoice_arithmetic.h"
#include "invoices/core/vat_settings.h"
#include "invoices/core/zero_vat.h"
#include "partners/core/countries.h"
#include "partners/core/customers.h"
#include "partners/core/price_corrections.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "records/shell/user_record.h"
#include "trade/core/computed_values.h"
#include "trade/core/document_store.h"
#include "trade/books/print_sections.h"

namespace orb::trade {

namespace {

constexpr std::string_view kAmount = "###.###.###,&&";
constexpr std::string_view kAmount13 = "##.###.###,&&";

// Names of the firm texts and references, and of the IBAN, titles and
// stock-item values: a special section does not consult them.
const std::set<std::string_view>& OutsideSectionNames() {
  static const std::set<std::string_view> names{
      "MISTO",     "SPIS",      "EMAILDOD",  "EMAILDODA", "WWWDODA", "TXTPOLE1", "TXTPOLE2", "TXTPOLE3",
      "TXTDATA1",  "TXTDATA2",  "TXTDATA3",  "UVYSTAVIL", "TELDODA", "FAXDODA",  "DOKZAS",   "CINABIDKY",
      "CIOBJEDNA", "CIDODLIST", "CIPOTOMKA", "IBAN",      "SWIFT",   "TEXFAK",   "TEXDOK",   "ZIVOT",
      "EXPIR",     "SARZE",     "VMJ",       "BMJ",       "ZMJ"};
  return names;
}

// Resizing works both ways: a shorter text is filled with blanks and a longer one is cut to n.
std::string Pad(std::string t, size_t n) {
  t.resize(n, ' ');
  return t;
}
std::string Cut(std::string_view t, size_t n) { return std::string(t.substr(0, std::min(n, t.size()))); }
std::string Trim(std::string_view t) { return common::TrimText(t); }
std::string Amount(double v, std::string_view picture, std::string_view def = kAmount) {
  return common::FormatNumberPicture(picture.empty() ? def : picture, v);
}
std::string Quantity(double v, std::string_view picture, int width) {
  // The default picture may be a temporary text that lives only to the end of this statement, so
  // the view on it must not be kept in a variable.
  return common::FormatNumberPicture(picture.empty() ? std::string_view(common::QuantityPrintPicture(width)) : picture,
                                     v);
}
std::string DateText(int32_t date, std::string_view picture) {
  const TTradePrintData& d = TradePrintData();
  // The variable's own picture wins, then the date picture set for the whole print, then the short
  // default one.
  const std::string p = !picture.empty()         ? std::string(picture)
                        : !d.DatePicture.empty() ? d.DatePicture
                                                 : common::ShortDatePicture();
  // A zero date prints as blanks of the picture's length, which keeps the columns of the form in
  // place.
  return date == 0 ? std::string(p.size(), ' ') : common::DateToText(p, date);
}
// A postal code left empty is stored as zeros: it prints as 5 blanks;
// another one is laid into the form's picture.
std::string PostalCode(std::string_view code, std::string_view picture) {
  return common::IsBlankOrZero(code) ? std::string(5, ' ') : TextByPicture(code, picture);
}
// A period beginning with "00" marks an advance invoice; the document titles and the date of
// DATUSKUT depend on it.
bool PeriodIsAdvance(const TTradeDocumentHeader& h) { return h.OBDOBI.view().substr(0, 2) == "00"; }

// The firm's bank account of the document in the bank-account register.
bool DocumentBankAccount(const TTradeDocumentHeader& h, bank::TBankAccountRecord& r) {
  // The register is closed again only if it was opened here, so a caller that already has it open
  // keeps it open.
  const bool opened = !bank::IsBankAccountFileOpen();
  if (opened) bank::OpenBankAccountFile();
  const bool found = bank::FindBankAccount(h.KODBANKY.view(), h.UCTBANKY.view(), r);
  recfile::ResetEngineStatus();
  if (opened) bank::CloseBankAccountFile();
  return found;
}

// The customer of the document into the customer file's buffer.
bool DocumentCustomer(const TTradeDocumentHeader& h, partners::TCustomerRecord& r) {
  if (!partners::IsCustomerFileOpen()) return false;
  // The name returned is not needed: the call is made because it leaves the customer's record in
  // the buffer copied on the next line.
  partners::GetCustomerName(h.CISLODBE.view());
  r = partners::CustomerFile().Record;
  recfile::ResetEngineStatus();
  // The numbers are compared because the buffer may hold another customer when the lookup finds
  // nothing. A document without a customer number never matches.
  return !Trim(h.CISLODBE.view()).empty() && Trim(r.CislOdbe.view()) == Trim(h.CISLODBE.view());
}

struct TLineSums {
  double all = 0, withReference = 0, noItem = 0, withItem = 0, quantity = 0, weight = 0, volume = 0;
};
TLineSums SumLines() {
  TLineSums s;
  for (const TDocumentLine& l : PrintedDocumentLines()) {
    const double kcs = double(l.KCS);
    const bool reference = !common::IsBlankOrZero(l.RCISLOFA.view());
    // Only a negative line that names another invoice is a deduction. An advance of -300 with a
    // reference beside goods for 1000 gives withReference -300 and all 1000; a positive line with
    // a reference stays in all.
    if (reference && kcs < 0) s.withReference += kcs;
    else s.all += kcs;
    // This second split covers every line, deductions included, so noItem + withItem equals all +
    // withReference.
    if (common::IsBlankOrZero(l.SKLPOLOZ.view())) s.noItem += kcs;
    else s.withItem += kcs;
    // NESOUCTMNO keeps a line out of the quantity total only; its weight and volume are still
    // added.
    if (l.NESOUCTMNO == 0) s.quantity += double(l.FAKTMNOZ);
    s.weight += LineWeightTotal(l);
    s.volume += LineVolumeTotal(l);
  }
  return s;
}

}  // namespace

TTradePrintData& TradePrintData() {
  // One instance serves the whole program. The references handed out stay valid after
  // ResetTradePrintData, which assigns fresh values into the same object.
  static TTradePrintData data;
  return data;
}
void ResetTradePrintData() { TradePrintData() = TTradePrintData{}; }

// Returns copies of the lines, from the loaded document if there is one and otherwise from the
// line file. The file is read again at each call, so a caller that needs several sums should take
// them from one result.
std::vector<TDocumentLine> PrintedDocumentLines() {
  const TTradePrintData& d = TradePrintData();
  std::vector<TDocumentLine> out;
  // The header's count is capped at 99, the same limit that ResolveTradeDocumentVariable sets for
  // a line number.
  const int count = std::min<int>(d.Header.POCRADK, 99);
  if (d.Loaded != nullptr) {
    for (int n = 1; n <= count; ++n) out.push_back(d.Loaded->Lines[size_t(n - 1)]);
    return out;
  }
  if (d.LineFile == nullptr) return out;
  for (int n = 1; n <= count; ++n) {
    TDocumentLine l{};
    l.CISRADKU = TradeDocumentLineKey(d.Header.CISLOFA.view(), n);
    const bool found = recfile::ReadRecordByMainKey(d.LineFile, reinterpret_cast<uint8_t*>(&l));
    recfile::ResetEngineStatus();
    if (!found) break;
    out.push_back(l);
  }
  return out;
}

std::string FirmEuVatNumber() {
  return codelists::TaxIdInCountryForm(invoices::HomeCountryCode(), shell::UserRecord().Dic.str());
}

// Words are numbered from 1 and empty ones are not counted, so in "A,,B" word 2 is "B". A number
// past the last word gives an empty text, which callers take as the sign to use their default.
std::string PictureWord(std::string_view picture, int n) {
  int seen = 0;
  size_t from = 0;
  // The end position itself is allowed so that a last word without a comma after it is handled;
  // the step past it then ends the loop.
  while (from <= picture.size()) {
    size_t comma = picture.find(',', from);
    if (comma == std::string_view::npos) comma = picture.size();
    const std::string_view word = picture.substr(from, comma - from);
    if (!word.empty() && ++seen == n) return std::string(word);
    from = comma + 1;
  }
  return {};
}

std::string PaymentFormText(uint8_t form, std::string_view picture) {
  // The order is that of the form codes 0 to 6; a code above that gives blanks unless the picture
  // supplies a word.
  static constexpr std::string_view kTexts[] = {"Převodem"_kam,       "Inkasní příkaz"_kam, "Složenkou"_kam,
                                                "Dobropis"_kam,       "V hotovosti"_kam,    "Na dobírku"_kam,
                                                "Srážkou ze mzdy"_kam};
  std::string text = form < 7 ? std::string(kTexts[form]) : std::string();
  // Only a picture with a comma is a list of replacement texts. With "Bank,Order" form 1 prints
  // "Order", while form 2 has no word there and keeps its default text.
  if (picture.find(',') != std::string_view::npos) {
    const std::string word = PictureWord(picture, form + 1);
    if (!word.empty()) text = word;
  }
  return Pad(text, 15);
}

// Lays a text into a picture. The sign '@' sets the trimmed value to the right with zeros before
// it, '&' sets it to the left with blanks after it. With "@XXXX" and "123" the picture becomes
// "XXXXX" and "00123" is laid into it; with "&XXXX" it is "123" and two blanks.
std::string TextByPicture(std::string_view value, std::string_view picture) {
  if (picture.empty()) return std::string(value);
  // Only the first sign is acted on. A picture with neither sign takes the value exactly as given,
  // untrimmed.
  const size_t at = picture.find_first_of("@&");
  if (at == std::string_view::npos) return common::FormatByTextPicture(picture, value);
  std::string p(picture);
  const bool right = p[at] == '@';
  // The sign counts as the character that follows it.
  if (at + 1 < p.size()) p[at] = p[at + 1];
  else p.erase(at, 1);
  const std::string t = Trim(value);
  // Both fillings run to the length of the whole picture. A longer value is cut here when set to
  // the left, but passed on complete when set to the right.
  std::string laid = right ? std::string(p.size() > t.size() ? p.size() - t.size() : 0, '0') + t : Pad(t, p.size());
  return common::FormatByTextPicture(p, laid);
}

namespace {

// The lookup of one document value, in stages by what the name reads; each stage
// answers the names it knows and returns false for the others.
struct TDocumentValueLookup {
  std::string_view name, picture;
  // The references point into the shared print data and to the caller's text, so a lookup object
  // is meant for a single name and must not outlive that call.
  const TTradePrintData& d;
  const TTradeDocumentHeader& h;
  const TDocumentLine& l;
  // The document's total, taken from FAKTUKCS. A negative total turns the title of TEXFAK into a
  // credit note, unless the invoice is an advance.
  double total;
  std::string& value;

  bool is(std::initializer_list<std::string_view> names) const {
    return std::find(names.begin(), names.end(), name) != names.end();
  }
  std::string T(std::string_view text) const { return TextByPicture(text, picture); }
  bool FirmAndBank();
  bool CustomerAndDelivery();
  bool DocumentData();
  bool Totals();
  bool LineValues();
  bool StockItem();
};

// The firm's own data and the bank account of the document.
bool TDocumentValueLookup::FirmAndBank() {
  const shell::TUserRecord& u = shell::UserRecord();
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  const shell::TFirmRegisterTexts& firm = shell::GlobalSettings().Firm;
  // A branch that matches sets the value, and the closing else returns false with the value
  // untouched. The later stages rely on that, so a new branch must not write before it knows the
  // name.
  if (is({"ICODODAV", "ICODOD"})) value = T(u.Ico.view());
  else if (name == "DICDODAV") value = T(FirmEuVatNumber());
  else if (name == "NAZDODA1") value = T(u.Nazev1.view());
  else if (name == "NAZDODA2") value = T(u.Nazev2.view());
  else if (name == "NAZDODAX") value = T(u.Adresa.view());
  else if (name == "OBECDODA") value = T(u.Obec.view());
  else if (name == "PSCD") value = PostalCode(u.Psc.view(), picture);
  else if (name == "TELDODA") value = T(u.Telefon.view());
  else if (name == "FAXDODA") value = T(u.Fax.view());
  else if (name == "MISTO") value = T(firm.Misto);
  else if (name == "SPIS") value = T(firm.Spis);
  else if (is({"EMAILDOD", "EMAILDODA"})) value = T(firm.EMail);
  else if (name == "WWWDODA") value = T(firm.WWW);
  else if (name.size() == 8 && name.substr(0, 7) == "TXTPOLE" && name[7] >= '1' && name[7] <= '3')
    value = T(firm.TxtPole[size_t(name[7] - '1')]);
  else if (name.size() == 8 && name.substr(0, 7) == "TXTDATA" && name[7] >= '1' && name[7] <= '3')
    value = T(firm.TxtData[size_t(name[7] - '1')]);
  else if (name == "UVYSTAVIL") value = T(ins.UpominkuVystavil.view());
  else if (is({"KOD", "KODA"})) value = T(h.KODBANKY.view());
  else if (name == "UCETDODA") value = T(h.UCTBANKY.view());
  else if (name == "UCETA") value = T(Trim(h.UCTBANKY.view()));
  else if (name == "UCETKODBA") value = T(Trim(h.UCTBANKY.view()) + "/" + h.KODBANKY.str());
  else if (is({"PENUSTAV", "PU", "IBAN", "SWIFT"})) {
    // The four names share one register lookup. When the account is not found each gives blanks of
    // a fixed width: 20, 30, 24 or 11.
    bank::TBankAccountRecord r{};
    const bool found = DocumentBankAccount(h, r);
    if (name == "PENUSTAV") value = found ? Pad(Cut(r.NazevUctu.view(), 20), 20) : std::string(20, ' ');
    else if (name == "PU") value = found ? r.NazevUctu.str() : std::string(30, ' ');
    else if (name == "IBAN")
      value = !found ? std::string(24, ' ')
                     : TextByPicture(Pad(Cut(r.Iban.view(), 24), 24),
                                     picture.empty() ? "XXXX XXXX XXXX XXXX XXXX XXXX" : picture);
    else
      value = !found ? std::string(11, ' ')
                     : TextByPicture(Pad(r.Bic.str(), 11), picture.empty() ? "XXXX XX XX XXX" : picture);
  } else return false;
  return true;
}

// The customer, the delivery address and the customer card.
bool TDocumentValueLookup::CustomerAndDelivery() {
  auto customer = [this](partners::TCustomerRecord& r) { return DocumentCustomer(h, r); };
  if (name == "CODBE") value = T(h.CISLODBE.view());
  else if (name == "ICOODB") value = T(h.ICOODBER.view());
  else if (name == "SUAUR") value = T(h.SUAUODBE.view());
  else if (name == "DICODBER") value = T(h.DICODBER.view());
  else if (name == "XDIC") {
    const std::string dic = Trim(h.DICODBER.view());
    // Drops a leading "SK" and nothing else: "SK1234567890" prints as "1234567890", while a number
    // with another prefix is unchanged.
    value = T(dic.substr(0, 2) == "SK" ? dic.substr(2) : dic);
  } else if (name == "NAZEVOD1") value = T(h.NAZODBE1.view());
  else if (name == "NAZEVOD2") value = T(h.NAZODBE2.view());
  else if (name == "NAZEVOD3") value = T(h.NAZODBE3.view());
  else if (name == "ADRESA01") value = T(h.ADRESA1.view());
  else if (name == "ADRESA02") value = T(h.ADRESA2.view());
  else if (name == "PSCP") value = PostalCode(h.PSCPRIJ.view(), picture);
  else if (name == "PRIJEMC1") value = T(h.PRIJEMC1.view());
  else if (name == "PRIJEMC2") value = T(h.PRIJEMC2.view());
  else if (name == "KONPRIJ1") value = T(h.KONPRIJ1.view());
  else if (name == "KONPRIJ2") value = T(h.KONPRIJ2.view());
  else if (name == "OBECKPRIJ") value = T(h.OBECKPRIJ.view());
  else if (name == "PSCK") value = PostalCode(h.PSCK.view(), picture);
  else if (name == "ZPUSDOPR") value = T(h.ZPUSDOPR.view());
  else if (name == "JEDVYSKL") value = T(h.JEDVYSKL.view());
  else if (name == "ZEME") {
    const std::string country = partners::GetCountryName(h.ZEME_KOD.view());
    // A code without a country name prints as 30 blanks and bypasses the picture.
    value = Trim(country).empty() ? std::string(30, ' ') : T(country);
  } else if (name == "KZ") value = T(h.ZEME_KOD.view());
  else if (is({"EMAILOD", "EMAILODB", "WWWODB", "SZAST", "OZAST", "STELEFON", "OTELEFON", "FAX", "UCETB", "KODB",
               "UCETKODBB", "POZNAODBE", "VAROVODBE"})) {
    // These values are not kept in the document; they come from the customer card as it stands at
    // the time of printing. The address values above come from the header and do not change with
    // the card.
    partners::TCustomerRecord r{};
    const bool found = customer(r);
    if (!found) {
      // Without a customer card, or with the customer file closed, a short run of blanks is
      // printed in place of the value and the name still counts as answered.
      const size_t blanks = is({"EMAILOD", "EMAILODB"})      ? 9
                            : name == "WWWODB"               ? 7
                            : is({"POZNAODBE", "VAROVODBE"}) ? 10
                                                             : 2;
      value = std::string(blanks, ' ');
    } else if (is({"EMAILOD", "EMAILODB"})) value = T(r.Email.view());
    else if (name == "WWWODB") value = T(r.Www.view());
    else if (name == "SZAST") value = T(r.SZastupce.view());
    else if (name == "OZAST") value = T(r.OZastupce.view());
    else if (name == "STELEFON") value = T(r.STelefon.view());
    else if (name == "OTELEFON") value = T(r.OTelefon.view());
    else if (name == "FAX") value = T(r.Fax.view());
    else if (name == "UCETB") value = T(r.UcetBa.view());
    else if (name == "KODB") value = T(r.KodBanky.view());
    else if (name == "UCETKODBB") value = T(Trim(r.UcetBa.view()) + "/" + r.KodBanky.str());
    else if (name == "POZNAODBE") value = T(r.Poznamka.view());
    else value = T(r.Varovani.view());
  } else return false;
  return true;
}

// The document's numbers, texts, dates and payment.
bool TDocumentValueLookup::DocumentData() {
  if (name == "CISFA") value = T(Trim(h.CISLOFA.view()));
  else if (name == "CISFANUL") value = common::ZeroPadNumber(Trim(h.CISLOFA.view()), 10);
  else if (name == "DOKLAD") value = T(d.FixedLayout ? Trim(h.CISLOFA.view()) : h.DOKLA143.str());
  else if (name == "VARS") value = T(Trim(h.VARSYMB.view()));
  else if (name == "KSM") value = T(h.KONSTSYM.view());
  else if (name == "DRUHDODA") value = T(h.DRUHDODA.view());
  else if (name == "CISOBJED") value = T(h.CISOBJ.view());
  else if (name == "TEXTFAKT") value = T(h.TEXTFAKT.view());
  else if (name == "VYSTAVIL") value = T(h.VYSTAVIL.view());
  else if (name == "OBD") value = T(h.OBDOBI.view());
  else if (name == "OBLA") value = T(h.OBLAST.view());
  else if (name == "DEALER") value = T(h.CISDEALER.view());
  else if (name.size() == 5 && name.substr(0, 4) == "POLE" && name[4] >= '1' && name[4] <= '6') {
    // The table replaces six branches: the digit of the name, checked to be 1 to 6 just above,
    // picks the field.
    const TStr<25>* fields[] = {&h.POLE1, &h.POLE2, &h.POLE3, &h.POLE4, &h.POLE5, &h.POLE6};
    value = T(fields[name[4] - '1']->view());
  } else if (name == "DUVOD") value = T(h.DUVODZKR.view());
  else if (name == "DOKZAS") value = T(h.DOKLAD_ZAS.view());
  else if (name == "CINABIDKY") value = T(h.CISNABIDKY.view());
  else if (name == "CIOBJEDNA") value = T(h.CISOBJEDNA.view());
  else if (name == "CIDODLIST") value = T(h.CISDODLIST.view());
  else if (name == "CIPOTOMKA") value = T(h.CISPOTOMKA.view());
  else if (name == "KONTAKT") value = T(h.KONTAKT.view());
  else if (name == "Y") value = T(h.DRUHPOHYBU.view());
  else if (name == "DPTEXT") value = T(codelists::GetMovementKindName(h.DRUHPOHYBU.view()));
  else if (name == "CSKL") value = T(h.SKLADPREVO.view());
  else if (name == "CSKLTEXT") value = T(codelists::GetWarehouseName(h.SKLADPREVO.view()));
  else if (name == "DSP") value = common::FormatIntegerPicture(picture.empty() ? "####" : picture, h.SMLUVSPLAT);
  else if (name == "PP") value = Amount(double(h.PENALEPR), picture, "##.##%");
  else if (name == "TO") value = common::FormatIntegerPicture(picture.empty() ? "###" : picture, h.TYPODBER);
  else if (name == "SO") value = common::FormatIntegerPicture(picture.empty() ? "###" : picture, h.KODMISTA);
  else if (name == "VYROB") value = Amount(ProductionDemand(h), picture, "######.&&");
  else if (name == "FORMAUHR") {
    // A fixed layout brings its own payment texts in PaymentTexts; other forms may give them as a
    // word list in the picture.
    if (d.FixedLayout) {
      // The form's parameters 5 to 10 hold the texts of forms 0, 2, 1, 3, 4, 5.
      static constexpr int kParameterOfForm[] = {0, 2, 1, 3, 4, 5};
      value = h.FORMAUHR < 6 ? (size_t(kParameterOfForm[h.FORMAUHR]) < d.PaymentTexts.size()
                                    ? d.PaymentTexts[size_t(kParameterOfForm[h.FORMAUHR])]
                                    : std::string())
                             : std::string("Srážkou ze mzdy"_kam);
      value = Pad(value, 15);
    } else {
      value = PaymentFormText(h.FORMAUHR, picture);
    }
  } else if (name == "TEXDOK") {
    const bool advance = PeriodIsAdvance(h);
    // The picture may hold two titles, the first for a tax document and the second for an advance.
    // A missing word falls back to the text below.
    const std::string word = PictureWord(picture, advance ? 2 : 1);
    value = !word.empty() ? word
            : advance     ? std::string("DPH-Nedaňový doklad"_kam)
                          : std::string("DPH - daňový doklad"_kam);
  } else if (name == "TEXFAK") {
    // An advance is never a credit note, even with a negative total. The picture's words are
    // therefore chosen as 1 for an invoice, 2 for an advance and 3 for a credit note.
    const bool advance = PeriodIsAdvance(h), credit = !advance && total < 0;
    const std::string word = PictureWord(picture, advance ? 2 : credit ? 3 : 1);
    value = !word.empty() ? word
            : advance     ? std::string("ZÁLOHOVÁ FAKTURA"_kam)
            : credit      ? std::string("        DOBROPIS")
                          : std::string("         FAKTURA");
  } else if (name == "MU") value = "CZK";
  else if (name == "KM") value = Trim(h.KODMENY.view()).empty() ? std::string("CZK") : T(h.KODMENY.view());
  else if (name == "KURZ") value = Amount(double(h.KURZ), picture, "##.########");
  else if (name == "EKOEF") value = Amount(double(h.KOEFEURO), picture, "####.######");
  else if (name == "DATVYSTA") value = DateText(h.DENODESL, picture);
  else if (name == "DATSPLAT") value = DateText(h.DENSPLAT, picture);
  else if (name == "DATMENY") value = DateText(h.DENPOVIN, picture);
  else if (name == "DATUSKUT") {
    // An advance has no such date and prints blanks. Otherwise DATUSKUT2 is used when it is filled
    // and DENPOVIN when it is not.
    const int32_t date = PeriodIsAdvance(h) ? 0 : h.DATUSKUT2 > 0 ? int32_t(h.DATUSKUT2) : int32_t(h.DENPOVIN);
    value = DateText(date, picture);
  } else if (name == "TODAY") value = DateText(common::WorkingDate(), picture);
  else if (name == "RABAT") value = Amount(double(h.PRIRAZKA), picture, "####,##%");
  else if (name == "SS") value = Amount(invoices::GetReducedVatRate(), picture, "##%");
  else if (name == "HS") value = Amount(invoices::GetBasicVatRate(), picture, "##%");
  else return false;
  return true;
}

// The document's totals, its VAT and its payments.
bool TDocumentValueLookup::Totals() {
  // Most totals are read from the header as stored. VRACENO is held at zero or above: 500 paid on
  // a total of 480 gives 20, and 400 paid gives 0. CCASTKA drops the decimals without rounding, so
  // 99.90 gives 99, and H supplies the hundredths separately.
  if (is({"FACELKEM", "DOPLATEK"})) value = Amount(total, picture);
  else if (name == "CBEZDANE") value = Amount(double(h.SUMATRZEB), picture);
  else if (name == "DPHZ0") value = Amount(double(h.ZAKL00PR), picture, kAmount13);
  else if (name == "DPHZA") value = Amount(double(h.ZAKL05PR), picture, kAmount13);
  else if (name == "DPHZB") value = Amount(double(h.ZAKL23PR), picture, kAmount13);
  else if (name == "DPHXA") value = Amount(double(h.DPH_05PR), picture, kAmount13);
  else if (name == "DPHXB") value = Amount(double(h.DPH_23PR), picture, kAmount13);
  else if (is({"SUMADANE", "DPHCELKEM"})) value = Amount(double(h.DPH_05PR) + double(h.DPH_23PR), picture);
  else if (name == "HALERE") value = Amount(double(h.ROZDILFAKT), picture, kAmount13);
  else if (is({"CENACELKEM", "CENACELKUM", "ZALOHA", "NEGZALOHA", "CENASDPH", "SUMNS", "SUMSK", "SUMFM", "SUMFH",
               "SUMFO"})) {
    // The lines may have to be read from the file for these sums, so SumLines runs only for the
    // names that need it.
    const TLineSums s = SumLines();
    // CENACELKEM leaves out the deducted advances, which ZALOHA prints with their minus sign and
    // NEGZALOHA with the sign turned. CENASDPH adds the header's VAT and rounding to the same sum.
    if (is({"CENACELKEM", "CENACELKUM"})) value = Amount(s.all, picture);
    else if (name == "ZALOHA") value = Amount(s.withReference, picture);
    else if (name == "NEGZALOHA") value = Amount(-s.withReference, picture);
    else if (name == "CENASDPH")
      value = Amount(s.all + double(h.DPH_05PR) + double(h.DPH_23PR) + double(h.ROZDILFAKT), picture);
    else if (name == "SUMNS") value = Amount(s.noItem, picture, kAmount13);
    else if (name == "SUMSK") value = Amount(s.withItem, picture, kAmount13);
    else if (name == "SUMFM") value = Quantity(s.quantity, picture, 8);
    else if (name == "SUMFH") value = Amount(s.weight, picture, "######.###");
    else value = Amount(s.volume, picture, "######.###");
  } else if (name == "UHRADA") value = Amount(InvoicePaidAmount(h), picture, kAmount13);
  else if (name == "ZBYTEK") value = Amount(InvoiceRemainingAmount(h), picture, kAmount13);
  else if (name == "MINUSFA") value = Amount(-InvoiceRemainingAmount(h), picture, "#######.##");
  else if (name == "PLACENO") value = Amount(double(h.PLACENO), picture, kAmount13);
  else if (name == "VRACENO") value = Amount(std::max(0.0, double(h.PLACENO) - total), picture, kAmount13);
  else if (name == "EHODNOTA") value = Amount(double(h.HODNEURO), picture);
  else if (name == "CESPD") value = Amount(double(h.SPOTRDAN_H), picture, kAmount13);
  else if (name == "SLOVY") value = T(common::AmountInWords(total));
  else if (name == "CCASTKA") value = Amount(std::trunc(total), picture, "*#########");
  else if (name == "H") value = invoices::FormatHundredthsPart(total);
  else if (name == "CMXSUM") value = Amount(SalesCurrencyAmountA(h), picture, kAmount13);
  else if (name == "CMXSUMXD") value = Amount(SalesCurrencyAmountB(h), picture, kAmount13);
  else if (name == "XHODNOTA") value = Amount(InvoiceTotalInCurrency(h), picture, kAmount13);
  else if (name == "XZBYVAUH") value = Amount(InvoiceRemainingInCurrency(h), picture, kAmount13);
  else return false;
  return true;
}

// The values of the current line.
bool TDocumentValueLookup::LineValues() {
  // All names here read the line in the print data, so the caller must have put the wanted one
  // there first. The bare codes such as ZAK, STJ and STR ignore the picture and print at their
  // stored width, while the names looked up from them do follow it.
  if (name == "CPOL") value = T(l.CISLOPOL.view());
  else if (name == "SKLPOL") value = T(NormalizeStockItemNumber(l.SKLPOLOZ.view()));
  else if (name == "SKLD") value = T(l.SKLAD.view());
  else if (name == "CESAZ") value = T(l.JKPOV.view());
  else if (name == "G") value = T(l.KOD_ZEMEP.view());
  else if (name == "TEXTFA") value = T(l.TEXRADKU.view());
  else if (name == "ZKRTEXTFA") value = T(Cut(l.TEXRADKU.view(), 20));
  else if (name == "DOPLTEXT") value = T(l.DOPLUDAJ.view());
  else if (name == "MJ") value = T(l.JEDNOTKA.view());
  else if (name == "KUSY") value = Amount(double(l.KUSY), picture, "#####,&&");
  else if (name == "MNOZS") value = Quantity(double(l.FAKTMNOZ), picture, 8);
  else if (name == "UMNOZS") value = Quantity(double(l.MNOZSTVI), picture, 8);
  else if (name == "DMNOZS") value = Quantity(double(l.POZADMNO), picture, 13);
  else if (name == "RMNOZS") value = Quantity(double(l.REZERVACE), picture, 13);
  else if (name == "ZBYVA") {
    // What is still to be delivered. With 10 ordered, 6 invoiced and 1 cancelled it is 3; a fixed
    // layout ignores the cancelled quantity and shows 4.
    const double cancelled = d.FixedLayout ? 0.0 : double(l.STORNO_MNO);
    value = Quantity(double(l.POZADMNO) - double(l.FAKTMNOZ) - cancelled, picture, 13);
  } else if (name == "CENA") value = Amount(double(l.UPRJCENA), picture, kAmount13);
  else if (name == "NAKCENA") value = Amount(double(l.NAKUPCEN), picture, kAmount13);
  else if (name == "CELK") value = Amount(double(l.KCS), picture, kAmount13);
  else if (name == "KCSDPH") value = Amount(double(l.KCSDANE), picture, kAmount13);
  else if (name == "CENADPH")
    value = Amount(d.FixedLayout ? double(l.HODN_S_DPH) : LineTotalWithVat(l), picture, kAmount13);
  else if (name == "CSDPHMJ") value = Amount(double(l.JEDCENADPH), picture, kAmount13);
  else if (name == "D%")
    value = common::FormatNumberPicture(picture.empty() ? "##" : picture, double(l.PROCDANE)) + "%";
  else if (name == "TXTNULDPH") {
    // PRIZNAK counts from 0 and the words from 1, hence the added one. A picture without a comma
    // is not a list, and the standard text is used.
    const std::string word = picture.find(',') != std::string_view::npos ? PictureWord(picture, l.PRIZNAK + 1) : "";
    value = !word.empty() ? word : invoices::GetZeroVatReasonText(l.PRIZNAK, double(l.PROCDANE));
  } else if (name == "ZAKCENA") value = Amount(double(l.JEDNCENA), picture, kAmount13);
  else if (name == "ZD")
    value = Amount(double(l.JEDNCENA) + invoices::ComputeVatAmount(double(l.JEDNCENA), double(l.PROCDANE)), picture,
                   kAmount13);
  else if (name == "PRIRAZKA") value = Amount(double(l.OPRIRAZKA), picture, "####,##%");
  else if (name == "SPRI") {
    const double own = double(l.OPRIRAZKA);
    // A line without its own percentage shows the one of the document header; PRIRAZKA above shows
    // only the line's own.
    value = Amount(common::IsZeroReal(own) ? double(h.PRIRAZKA) : own, picture, "###.##%");
  } else if (name == "HODNPRIR") value = Amount(double(l.KCPRIRAZKY), picture, kAmount13);
  else if (name == "SASPD") value = Amount(double(l.SPOTRDAN), picture, "####.###,&&&");
  else if (name == "HOSPD") value = Amount(double(l.SPOTRDAN_R), picture, kAmount13);
  else if (name == "SUAUS") value = T(l.SUAU.view());
  else if (name == "PENFA") value = T(Trim(l.PENALIFA.view()));
  else if (name == "RCISLOFA") value = T(l.RCISLOFA.view());
  else if (name == "CAROVYKOD") value = T(l.EAN13.view());
  else if (name == "ZAK") value = l.ZAKAZKA.str();
  else if (name == "STJ") value = l.STROJ.str();
  else if (name == "VYK") value = l.VYKON.str();
  else if (name == "POZ") value = l.POZSTAJ.str();
  else if (name == "STR") value = l.ZAVSTRED.str();
  else if (name == "J") value = l.JAKOST.str();
  else if (name == "O") value = l.ODBCESTA.str();
  else if (name == "TZA") value = T(codelists::GetOrderName(l.ZAKAZKA.view()));
  else if (name == "TZP") value = T(codelists::GetOrderDescription(l.ZAKAZKA.view()));
  else if (name == "TSJ") value = T(codelists::GetMachineName(l.STROJ.view()));
  else if (name == "TVY") value = T(codelists::GetPerformanceName(l.VYKON.view()));
  else if (name == "TPOZ") value = T(codelists::GetPlotName(l.POZSTAJ.view()));
  else if (name == "TSTR") value = T(codelists::GetCostCentreName(l.ZAVSTRED.view()));
  else if (name == "ASKLPOL")
    value = T(partners::GetPriceCorrectionText20(h.CISLODBE.view(), l.SKLAD.view(), l.SKLPOLOZ.view()));
  else if (name == "ATEXTFA")
    value = T(partners::GetPriceCorrectionText35(h.CISLODBE.view(), l.SKLAD.view(), l.SKLPOLOZ.view()));
  else if (name == "CMXCENA") value = Amount(LineSalePriceInCurrency(h, l), picture, kAmount13);
  else if (name == "CMXHODN") value = Amount(SalesCurrencyAmountC(h, l), picture, kAmount13);
  else if (name == "HMARZER") value = Amount(LineMarginPerUnit(l), picture, "#.###.###,&&");
  else if (name == "PMARZER") value = Amount(LineMarginPercent(l), picture, "####,##%");
  else if (name == "CMARZER") value = Amount(LineMarginTotal(l), picture, kAmount13);
  // The margins of a control listing: 0 outside its section.
  else if (name == "CMARZEH") value = Amount(0, picture, kAmount13);
  else if (name == "PMARZEH") value = Amount(0, picture, "####,##%");
  else if (name == "CELFH") value = Amount(LineWeightTotal(l), picture, "######.###");
  else if (name == "CELFO") value = Amount(LineVolumeTotal(l), picture, "######.###");
  else return false;
  return true;
}

// Stock-item values: one blank without the item.
bool TDocumentValueLookup::StockItem() {
  if (is({"ZIVOT", "EXPIR", "SARZE", "VMJ", "BMJ", "ZMJ"})) {
    // The item is looked up again for each of these names, but not for other names, which leave
    // this stage at the test above.
    TStockItem s{};
    if (!LookUpLineStockItem(l, s)) value = " ";
    else if (name == "ZIVOT") value = common::FormatIntegerPicture(picture.empty() ? "######" : picture, s.ZIVOTNOST);
    else if (name == "EXPIR") value = DateText(s.EXPIRACE, picture.empty() ? common::LongDatePicture() : picture);
    else if (name == "SARZE") value = T(s.SARZE.view());
    else if (name == "VMJ") value = T(codelists::GetUnitName(s.CISVMJ.view()));
    else if (name == "BMJ") value = T(codelists::GetUnitName(s.CISMJBAL.view()));
    else value = T(codelists::GetUnitName(s.CISMERJED.view()));
  } else {
    return false;
  }
  return true;
}

}  // namespace

// Looks up one value without reading a document: header and line are taken from the print data as
// they stand. False means that no stage knows the name, and the value is then empty.
bool TradeDocumentValue(std::string_view name, std::string_view picture, bool inSection, std::string& value) {
  value.clear();
  // Within a section these names are refused before any stage sees them, although the stages could
  // answer them.
  if (inSection && OutsideSectionNames().count(name) > 0) return false;
  const TTradePrintData& d = TradePrintData();
  // The values are given in the order in which the struct declares its members; moving a member
  // means changing this line as well.
  TDocumentValueLookup lookup{name, picture, d, d.Header, d.Line, double(d.Header.FAKTUKCS), value};
  // The stages stop at the first one that answers. A name added to two stages would always be
  // served by the earlier one.
  return lookup.FirmAndBank() || lookup.CustomerAndDelivery() || lookup.DocumentData() || lookup.Totals() ||
         lookup.LineValues() || lookup.StockItem();
}

// The line number sets the mode: -1 asks for a value of the document, 1 to 99 reads that line
// first, and 0 answers from the line that was read last.
bool ResolveTradeDocumentVariable(std::string_view name, int32_t line, std::string_view picture, std::string& value) {
  value.clear();
  // An open section takes over every name, DATUM_TISKU included, so no print date is stored while
  // one is open.
  if (PrintSectionKind() != pskNone) return ResolveSectionVariable(name, line, picture, value);
  // The cut to 20 characters is made before the '@' is taken off, so the sign uses up one of them.
  std::string upper(name.substr(0, 20));
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  const std::string_view bare =
      upper.empty() || upper[0] != '@' ? std::string_view(upper) : std::string_view(upper).substr(1);
  TTradePrintData& d = TradePrintData();
  if (line == -1) {
    if (bare != "DATUM_TISKU") return TradeDocumentValue(bare, picture, false, value);
    // DATUM_TISKU is an action and not a value: it stamps the working date into the document's
    // record and returns an empty text.
    d.Header.DENTISKU = common::WorkingDate();
    NormalizeTradeDocumentHeader(d.Header);
    // The update needs the record as last read and as it is now, and the record number, all of
    // which ReadTradeDocumentForForm has set. Without a file or a number only the header in memory
    // is stamped, and the answer is still true.
    if (d.HeaderFile != nullptr && d.Record > 0 &&
        recfile::UpdateRecord(d.HeaderFile, HeaderBytes(d.OldHeader), HeaderBytes(d.Header), d.Record)) {
      // The old copy follows the stored record so that a second stamp in the same print starts
      // from what is now in the file.
      d.OldHeader = d.Header;
      recfile::FlushRecordFile(d.HeaderFile);
    }
    recfile::ResetEngineStatus();
    return true;
  }
  if (line >= 1) {
    if (line > 99 || d.LineFile == nullptr) return false;
    // The line is read into a local record and copied only when found, so a missing line leaves
    // the previous one in the print data.
    TDocumentLine l{};
    l.CISRADKU = TradeDocumentLineKey(d.Header.CISLOFA.view(), line);
    const bool found = recfile::ReadRecordByMainKey(d.LineFile, reinterpret_cast<uint8_t*>(&l));
    recfile::ResetEngineStatus();
    if (!found) return false;
    d.Line = l;
  }
  return TradeDocumentValue(bare, picture, false, value);
}

// Loads the document of a record and returns the number of items to print, or -1 when there is
// nothing to print. The name works both ways: on entry it may name a special section; for a plain
// document it comes back as the work file with the text lines, or empty when there are none.
int32_t ReadTradeDocumentForForm(int32_t record, std::string& sectionName) {
  TTradePrintData& d = TradePrintData();
  // A name that is not a known section is treated as none, and the document prints in the ordinary
  // way.
  const bool section = !sectionName.empty() && SectionKindOfName(sectionName) != pskOther;
  // A section lists the document of the record: its header is read first
  // (the section's own reads leave the current header as it was).
  if (section && PrintSectionKind() != pskNone) FreePrintSection();
  if (d.HeaderFile == nullptr || !recfile::ReadRecordAt(d.HeaderFile, HeaderBytes(d.Header), record)) {
    recfile::ResetEngineStatus();
    // With a section the failed read is not final: the section is built from the header that is in
    // the print data.
    if (!section) return -1;
  }
  if (section) {
    // The rates must fit the document's date before any value is worked out, so they are selected
    // before the section is built. DENPOVIN decides, and DENODESL when it is zero.
    invoices::SelectVatRatesForDate(d.Header.DENPOVIN != 0 ? d.Header.DENPOVIN : d.Header.DENODESL);
    int32_t items = 0;
    if (!OpenPrintSection(sectionName, items)) return -1;
    return items;
  }
  const uint16_t texts = d.Header.POCRADTX[0];
  // The document's text lines are written to a work file under its number, and the name of that
  // file is handed back so that the caller can print them.
  codelists::ExportTextLinesToWorkFile(d.HeaderFile->TextLines, 1, d.Header.CISLOFA.view(), texts);
  sectionName = texts > 0 ? shell::GetTextsWorkFileName(1) : std::string();
  d.HeaderFile->CurrentRecord = record;
  d.Record = record;
  // The record number and this copy are what DATUM_TISKU later needs to write the print date back
  // into the right record.
  d.OldHeader = d.Header;
  invoices::SelectVatRatesForDate(d.Header.DENPOVIN != 0 ? d.Header.DENPOVIN : d.Header.DENODESL);
  return d.Header.POCRADK;
}

TTradeDocumentPrint::TTradeDocumentPrint(recfile::TRecordFile* header, recfile::TRecordFile* lines) {
  // The shared data is cleared first, so nothing of an earlier print shows through. Creating a
  // second object while one is in use would wipe the state of the first.
  ResetTradePrintData();
  TradePrintData().HeaderFile = header;
  TradePrintData().LineFile = lines;
}

TTradeDocumentPrint::~TTradeDocumentPrint() {
  // The section must go first. Freeing it can put the module's file back into HeaderFile, which
  // would undo the clearing if the order were reversed.
  FreePrintSection();
  TradePrintData().HeaderFile = nullptr;
  TradePrintData().LineFile = nullptr;
}

bool TTradeDocumentPrint::Field(std::string_view name, int32_t item, std::string_view picture, std::string& value) {
  value.clear();
  // Only names beginning with '@' belong to the document; false leaves the others to the caller.
  if (name.empty() || name[0] != '@') return false;
  return ResolveTradeDocumentVariable(name, item, picture, value);
}

bool TTradeDocumentPrint::Document(int32_t record, std::string& auxName, int32_t& items) {
  items = ReadTradeDocumentForForm(record, auxName);
  return items >= 0;
}

void TTradeDocumentPrint::SetSecondPair(recfile::TRecordFile* header, recfile::TRecordFile* lines) {
  // The pointers are only kept here: this class neither opens nor closes the second pair, so the
  // files must stay open while the summary runs.
  secondHeader_ = header;
  secondLines_ = lines;
}

// One step of a summary over the second pair of files. Mode 0 saves the current headers and starts
// afresh, 1 puts them back, 2 exchanges the two pairs and 3 gives the next record with the saved
// document's number. Mode 3 walks the file now in HeaderFile, so it reaches the second pair only
// after a call with mode 2.
bool TTradeDocumentPrint::Summary(int mode, int32_t& record) {
  TTradePrintData& d = TradePrintData();
  switch (mode) {
    case 0:
      saved_[0] = d.Header;
      saved_[1] = d.OldHeader;
      stepping_ = false;
      // The position in key 22 is cleared so that the first step does not go on from where an
      // earlier summary stopped.
      if (secondHeader_ != nullptr) recfile::ClearKeyPosition(secondHeader_, 22);
      return true;
    case 1:
      d.Header = saved_[0];
      d.OldHeader = saved_[1];
      return true;
    case 2:
      // The same call swaps the pairs back, so the calls with mode 2 have to come in twos; after
      // an odd number the print would go on reading the second pair.
      std::swap(d.HeaderFile, secondHeader_);
      std::swap(d.LineFile, secondLines_);
      return true;
    case 3: {
      recfile::TRecordFile* f = d.HeaderFile;
      if (f == nullptr) return false;
      // The number is taken from the saved header because the current one may change as the found
      // records are read between the steps.
      const std::string number = saved_[0].CISLOFA.str();
      bool found;
      if (!stepping_) {
        // The zero bytes after the number place the search before the first entry that begins with
        // it.
        key_ = number + std::string(10, '\0');
        found = recfile::SearchKeyAtLeast(f, key_, record, 22);
      } else {
        found = recfile::NextKeyEntry(f, key_, record, 22);
      }
      recfile::ResetEngineStatus();
      // Stepping goes on while the key still begins with the number. At the first other key the
      // answer is false and the next call would search from the start again.
      stepping_ = found && key_.compare(0, number.size(), number) == 0;
      if (!stepping_) recfile::ClearKeyPosition(f, 22);
      return stepping_;
    }
    default: return false;
  }
}

std::vector<print::TMarkedRecord> TTradeDocumentPrint::MarkedRecords() {
  std::vector<print::TMarkedRecord> out;
  recfile::TRecordFile* header = TradePrintData().HeaderFile;
  // An empty list tells the caller that nothing is marked, or that there is no file to read from.
  if (header == nullptr || recfile::SelectedRecordCount(recfile::SelectionState.Selection) == 0) return out;
  // The documents' form numbers group them only for a form that prints
  // each group through its own form; a plain form prints them all.
  if (print::CurrentPrintForm().kind == print::okGroupForms) groupedByForm_ = true;
  // The routine passed below captures nothing, so it reaches the list and the flag through these
  // statics. For that reason the method must not be entered again while a pass is running.
  static std::vector<print::TMarkedRecord>* gOut = nullptr;
  static bool gGrouped = false;
  gOut = &out;
  gGrouped = groupedByForm_;
  TTradeDocumentHeader buffer{};
  recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", header, HeaderBytes(buffer),
                                 [](recfile::TRecordFile* t, uint8_t* r) {
                                   // With grouping each record carries its own form number;
                                   // without it all carry 0 and so count as one group.
                                   gOut->push_back({t->CurrentRecord, gGrouped ? HeaderOf(r).FORMULAR : 0});
                                   return true;
                                 });
  recfile::ResetEngineStatus();
  // The list is local to this call, so the static pointer is cleared before it could outlive it.
  gOut = nullptr;
  return out;
}

}  // namespace orb::trade
