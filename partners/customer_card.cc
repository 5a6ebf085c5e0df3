// The customer card on screen and the checks it runs before a customer is
// saved.
#include "partners/customer_card.h"

#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/chart_of_accounts.h"
#include "codelists/code_list.h"
#include "codelists/currencies.h"
#include "codelists/payment_forms.h"
#include "partners/countries.h"
#include "partners/customer_register.h"
#include "partners/small_lists.h"
#include "recfile/engine_status.h"
#include "recfile/record_ops.h"
#include "ui/common/currency.h"
#include "ui/common/number_text.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/kit/colors.h"
#include "ui/lists/record_form.h"

namespace orb::partners {

namespace {
using codelists::Cut;
}  // namespace

// The options are read at the moment of each check, so a change takes effect on a card that is
// already open.
TCustomerCardOptions& CustomerCardOptions() {
  static TCustomerCardOptions o;
  return o;
}

// BuildCustomerCard assigns both sets anew, so entries added before a card is built are lost.
TCustomerCardSets& CustomerCardSets() {
  static TCustomerCardSets s;
  return s;
}

// Numeric pictures leave zeros, points and percent signs on screen, so these count as nothing
// entered: "0.000%" and "" are empty, "10.5" is not. A required number therefore has to differ
// from zero.
bool IsEmptyDisplayedText(std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '%' && c != '.' && c != '0') return false;
  return true;
}

// Fills in a DIČ that is still blank or zero and leaves an entered one alone. With IČ "12345678"
// just typed and no DIČ, the DIČ becomes "12345678"; leaving the field with command 38, or without
// a change, copies nothing.
void CopyIcoToDic(TCustomerRecord& r, uint8_t command, bool changed) {
  if (command == 38 || !changed) return;
  if (!ui::IsBlankOrZero(r.DicOdber.view()) || ui::IsBlankOrZero(r.IcoOdber.view())) return;
  r.DicOdber = r.IcoOdber.view();
}

// An empty result means that the number carries no country prefix; CardPostEdit then keeps the
// country already on the card.
std::string CountryOfVatId(std::string_view dic) {
  const std::string trimmed = ui::TrimText(dic);
  if (!codelists::HasCountryPrefix(trimmed)) return "";
  return ui::IntrastatCountryCode(codelists::CountryPrefixOfTaxId(trimmed));
}

// With a prefix in the DIČ the country follows from it, so the field is locked to keep the two
// from contradicting each other. Without a prefix the user chooses the country.
bool IsCountryLocked(const TCustomerRecord& r) {
  return CustomerCardOptions().euMode && codelists::HasCountryPrefix(ui::TrimText(r.DicOdber.view()));
}

// Until invoicing installs its own procedure, the default writes a log line and reports 0 changed
// invoices, so callers need no test for a missing module.
THook<int32_t(std::string_view, std::string_view)> IssuedInvoicesIcoHook{[](std::string_view, std::string_view) {
  WriteProgramLogLine(
      "Nové IČ odběratele nebylo doplněno do vystavených faktur: fakturace není k dispozici."_kam);
  return int32_t(0);
}};

// The count is logged even when it is 0, so the log shows that the change was asked for.
void SetIssuedInvoicesCompanyId(std::string_view ico, std::string_view customerNumber) {
  const int32_t changed = IssuedInvoicesIcoHook(ico, customerNumber);
  WriteProgramLogLine(std::string("Změna IČ odběratele "_kam) + ui::TrimText(customerNumber) +
                      std::string(" ve vystavených fakturách: "_kam) + std::to_string(changed));
}

// True means that the card may go on: the IČ is unchanged, blank, unique, or the user accepted the
// duplicate. An existing customer with an unchanged IČ is let through first, because the search
// would find that customer's own record.
bool CheckDuplicateIco(const TCustomerRecord& r, const TCustomerRecord& old, bool existing) {
  if (existing && r.IcoOdber == old.IcoOdber) return true;
  if (ui::IsBlankOrZero(r.IcoOdber.view()) || !IsCustomerFileOpen()) return true;
  // The search runs on a local record, so the customer being edited in the current buffer is not
  // overwritten. It is normalised because the index holds the IČ in its normalised form.
  TCustomerRecord probe{};
  probe.IcoOdber = r.IcoOdber.view();
  NormalizeCustomerRecord(probe);
  // The search sets the engine status, and a miss is an ordinary result here; the earlier status
  // is put back so that the caller does not take the miss for its own failure.
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  const bool found = recfile::ReadRecordByKey(CustomerFile().File, RecordBytes(probe), 2);
  recfile::EngineStatus() = kept;
  if (!found) return true;
  return WarningQuestionHook(BoxedLineHook(std::string("Duplicitní < IČ: "_kam) + r.IcoOdber.str() + "> ") +
                             std::string("Odběratel se stejným údajem už v souboru existuje."_kam) + "~" +
                             std::string("Chcete přesto údaj použít?"_kam));
}

// Stops at the first failure and returns its kind with the tag of the field, so that the card can
// move the cursor there. The checks that only inspect the record come before those that ask the
// user, who is not questioned about a record that would be refused anyway.
TCustomerCardCheckResult CheckCustomerCardRecord(const TCustomerRecord& r, const TCustomerRecord& old, bool existing,
                                                 const std::function<bool(int tag, std::string& text)>& displayed) {
  TCustomerCardCheckResult result;
  for (int tag = 0; tag <= 96; ++tag) {
    if (CustomerCardSets().required.count(tag) == 0) continue;
    std::string text;
    // A required field that is not on the card has no displayed text and is passed over; otherwise
    // the user could not satisfy the check.
    if (!displayed(tag, text) || !IsEmptyDisplayedText(text)) continue;
    WarningHook(BoxedLineHook("Povinné vyplnění pole"_kam) + CustomerFieldDescription(tag));
    return {ccRequired, tag};
  }
  // Only types 0 and 3 need a DIČ here; the other types pass without one.
  if (CustomerCardOptions().requireVatId && ui::IsBlankOrZero(r.DicOdber.view()) && (r.Typ == 0 || r.Typ == 3)) {
    WarningHook(BoxedLineHook("Plátce DPH"_kam) + std::string("Chybí daňové identifikační číslo."_kam));
    return {ccVatId, 3};
  }
  if (!CheckDuplicateIco(r, old, existing)) return {ccDuplicate, 2};
  // Reached only after all refusals are past, because a yes rewrites the IČ in the issued invoices
  // at once, while the customer record is not saved here. The answer does not change the result.
  if (CustomerCardOptions().offerIcoChange && existing && !(r.IcoOdber == old.IcoOdber)) {
    const std::string question = BoxedLineHook("Změna údaje <IČ>"_kam) + "[\x01" + old.IcoOdber.str() +
                                 "\x01] \x02-->\x02 [\x01" + r.IcoOdber.str() + "\x01]~" +
                                 std::string("Chcete abych doplnil nové <IČ> do všech vystavených faktur ?"_kam);
    if (WarningQuestionHook(question)) SetIssuedInvoicesCompanyId(r.IcoOdber.view(), r.CislOdbe.view());
  }
  return result;
}

std::string CustomerFieldDescription(int tag) {
  // A text's position is its tag, the same number that the card's fields and the required and
  // read-only sets use. Inserting or removing a text shifts all the later ones to wrong fields.
  static const std::string_view kTexts[96] = {
      "", "Číslo odběratele"_kam, "Identifikační číslo odběratele"_kam, "Daňové identifikační číslo"_kam, "Kód země"_kam,
      "Typ subjektu pro účely DPH - mezerníkem"_kam, "SuAu odběratele"_kam, "SuAu pro zálohy"_kam, "Název odběratele 1"_kam,
      "Typ odběratele, výběr pro fakturaci dodacích listů"_kam, "Název odběratele 2"_kam, "Adresa odběratele"_kam,
      "Obec odběratele"_kam, "Příjemce - název 3"_kam, "Příjemce - adresa, ulice "_kam, "Příjemce - název 1"_kam,
      "Příjemce - název 2"_kam, "PSČ"_kam, "Bankovní účet"_kam, "Počet dnů splatnosti"_kam, "Smluvní úrok z prodlení"_kam,
      "Číslo formuláře pro tisk"_kam, "Kód banky"_kam, "Korekce ceny [+]přirážka [-]sleva"_kam, "Oblast",
      "Statutární zástupce - jméno"_kam, "Statutární zástupce - telefon"_kam, "Obchodní zástupce - jméno"_kam,
      "Obchodní zástupce - telefon"_kam, "Fax", "Číslo ceníku ve skladové kartě. <0>..základní cena"_kam,
      "Skupina odběratelů - pouze pro tisk"_kam, "Zákaz slevy"_kam, "Název odběratele 3"_kam, "Varování"_kam, "Poznámka"_kam, "Pole1",
      "Pole2", "Pole3", "Pole4", "Pole5", "Pole6", "Příjemce - obec"_kam, "Příjemce - PSČ"_kam, "EMailová adresa"_kam,
      "www stránky"_kam, "CENA = cenová skupina odběratele <--> cenová skupina skladové položky"_kam, "Sklad",
      "Druh pohybu", "Dealer", "Trasa", "Forma úhrady - mezerníkem"_kam, "Kód měny"_kam, "Finanční úřad"_kam, "Další údaje"_kam,
      "Druh subjektu pro analýzu"_kam, "Datum založení karty odběratele do evidence"_kam,
      "Datum uzavření karty odběratele"_kam, "ABC-Třída odběratele pro analýzu"_kam, "ABC-Počátek sledovaného období"_kam,
      "ABC-Konec sledovaného období"_kam, "ABC-Počet dnů sledovaného období"_kam,
      "ABC-Hodnota plnění v nákupních cenách bez DPH"_kam, "ABC-Hodnota plnění v prodejních cenách bez DPH"_kam,
      "ABC-Hodnota plnění s nulovou nákupní cenou"_kam, "ABC-Hodnota obchodní marže"_kam,
      "ABC-Absolutní hodnota obchodní marže v procentech"_kam, "Podíl[%] z celkového prodeje za období"_kam,
      "ABC-Fakturovaná hodnota včetně DPH"_kam, "ABC-Uhrazená hodnota faktur včetně DPH"_kam, "ABC-Zbývá k úhradě vč.DPH"_kam,
      "Datum první dodávky"_kam, "Datum poslední dodávky"_kam, "Průměrná splatnost"_kam, "Úvěr z úhrad po splatnosti"_kam,
      "Maximální povolená hodnota neuhrazených faktur"_kam, "Vlastní výběr 0"_kam, "Vlastní výběr 1"_kam, "Vlastní výběr 2"_kam,
      "Vlastní výběr 3"_kam, "Vlastní výběr 4"_kam, "Vlastní výběr 5"_kam, "Vlastní výběr 6"_kam, "Vlastní výběr 7"_kam,
      "Vlastní výběr 8"_kam, "Vlastní výběr 9"_kam, "A-Počet všech obchodních případů-FA"_kam,
      "A-Průměrná hodnota jednoho případu-FA"_kam, "Hlídat limit úvěru"_kam, "Odběratel vyřazen z evidence"_kam,
      "Odběratel vyřazen z analýzy"_kam, "Zákaz obchodování"_kam, "ABC-Hodnota vystavených dodacích listů "_kam,
      "ABC-Hodnota z fakturovaných DL"_kam, "ABC-Hodnota nefakturovaných DL"_kam};
  // The table's last text stands at 94, so tag 95 is answered here; other tags outside the table
  // give an empty text.
  if (tag == 95) return std::string("ABC-Počet nefakturovaných DL"_kam);
  if (tag < 1 || tag > 94) return "";
  return std::string(kTexts[tag]);
}

// This only informs and returns nothing, so it does not stop a save. It stays silent when the
// credit limit is not watched or the IČ is filled in.
void WarnZeroIcoWithCreditLimit(const TCustomerRecord& r) {
  if (r.LimitOn == 0 || !ui::IsBlankOrZero(r.IcoOdber.view())) return;
  WarningHook(BoxedLineHook("! Varování !"_kam) + std::string("Odběratel : "_kam) + "\x01" +
              ui::TrimText(r.NazOdbe1.view()) + "\x01~~" + std::string("Má nulové <"_kam) + "\x02" + std::string("IČ"_kam) + "\x02" +
              std::string("> a současně je u něj nastaveno hlídání úvěrového limitu."_kam) + "~~" +
              std::string("Pro vyhledání neuhrazených faktur musí být <"_kam) + "\x02" + std::string("IČ"_kam) + "\x02" +
              std::string("> nenulové."_kam));
}

namespace {

// The card's variables: the texts of the stored strings and the words.
struct TCardValues {
  // Indexed directly by tag, 0 to 96; a higher tag has to be tested before it is used here. Tags
  // of numeric fields leave their string empty.
  std::string s[97];
  uint16_t skupina = 0, trasa = 0;
  bool zakazSlevy = false;
};
// The card's string fields are built on these strings, so there can be one open card at a time,
// and edits reach the record only through StoreValues.
TCardValues gCard;

// Tag -> the record's string field and its width.
struct TStringPlace {
  int tag;
  uint16_t offset, width;
};
// The first byte of a string field is its length, so the width is one less than the size.
#define PLACE(tag, field) {tag, uint16_t(offsetof(TCustomerRecord, field)), uint16_t(sizeof(TCustomerRecord::field) - 1)}
// Byte and real fields are missing here because the card edits them directly in the record. The
// six Pole texts, tags 36 to 41, form an array and are moved by a loop in LoadValues and
// StoreValues.
const TStringPlace kStrings[] = {
    PLACE(1, CislOdbe),   PLACE(2, IcoOdber),   PLACE(3, DicOdber),   PLACE(4, Zeme),      PLACE(6, SuAuOdbe),
    PLACE(7, SuAuZalo),   PLACE(8, NazOdbe1),   PLACE(10, NazOdbe2),  PLACE(11, Adresa1),  PLACE(12, Adresa2),
    PLACE(13, KonPrij1),  PLACE(14, KonPrij2),  PLACE(15, Prijemc1),  PLACE(16, Prijemc2), PLACE(17, Psc),
    PLACE(18, UcetBa),    PLACE(22, KodBanky),  PLACE(24, Oblast),    PLACE(25, SZastupce), PLACE(26, STelefon),
    PLACE(27, OZastupce), PLACE(28, OTelefon),  PLACE(29, Fax),       PLACE(33, NazOdbe3), PLACE(34, Varovani),
    PLACE(35, Poznamka),  PLACE(42, ObecKPrij), PLACE(43, PscK),      PLACE(44, Email),    PLACE(45, Www),
    PLACE(47, SkladOdb),  PLACE(48, DpOdb),     PLACE(49, Dealer),    PLACE(52, KodMeny),  PLACE(53, FinUrad)};
#undef PLACE

// A string field of the record by its place (length byte first).
std::string ReadPlace(const TCustomerRecord& r, const TStringPlace& p) {
  // The length is limited to the width, so a damaged length byte cannot read beyond the field.
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&r) + p.offset;
  return std::string(reinterpret_cast<const char*>(b + 1), std::min<size_t>(b[0], p.width));
}
void WritePlace(TCustomerRecord& r, const TStringPlace& p, std::string_view v) {
  // The field is cleared first, so no rest of a longer old text stays behind: "Brno" over
  // "Olomouc" leaves "Brno" and zeros. The value must not point into the field itself, as it would
  // be cleared before the copy.
  uint8_t* b = reinterpret_cast<uint8_t*>(&r) + p.offset;
  const size_t n = std::min<size_t>(v.size(), p.width);
  std::memset(b, 0, size_t(p.width) + 1);
  b[0] = uint8_t(n);
  std::memcpy(b + 1, v.data(), n);
}

void LoadValues(const TCustomerRecord& r) {
  for (const TStringPlace& p : kStrings) gCard.s[p.tag] = ReadPlace(r, p);
  for (int i = 0; i < 6; ++i) gCard.s[36 + i] = r.Pole[i].str();
  gCard.skupina = r.Skupina;
  gCard.trasa = r.Trasa;
  gCard.zakazSlevy = r.ZakazSlevy != 0;
}

// The normalisation at the end may change the record, for instance by padding a text, so it can
// then differ from the card's strings. CardPostEdit therefore loads the values back before it
// draws.
void StoreValues(TCustomerRecord& r) {
  for (const TStringPlace& p : kStrings) WritePlace(r, p, gCard.s[p.tag]);
  for (int i = 0; i < 6; ++i) r.Pole[i] = Cut(gCard.s[36 + i], 25);
  r.Skupina = gCard.skupina;
  r.Trasa = gCard.trasa;
  r.ZakazSlevy = gCard.zakazSlevy ? 1 : 0;
  NormalizeCustomerRecord(r);
}

// Loads from the record it is handed, which need not be the current buffer.
void PrepareCardForm(void*, uint8_t* record) { LoadValues(*reinterpret_cast<TCustomerRecord*>(record)); }

// Returns nullptr when the card has no such field, as for tags that only appear in the
// descriptions; each caller has to test for it.
ui::TEntryField* FieldOfTag(ui::TEntryScreen& s, int tag) {
  for (ui::TEntryField* f = s.first; f != nullptr; f = f->next)
    if (f->tag == tag) return f;
  return nullptr;
}

// Marks the field added last, so it has to be called directly after the Add call, before another
// field follows.
void Tag(ui::TEntryScreen& s, int tag) {
  if (s.last != nullptr) s.last->tag = uint16_t(tag);
}

// False says that the field is not on the card. An empty field text falls back on the stored
// string; for a numeric field that string is empty too, so the text stays empty.
bool DisplayedText(ui::TEntryScreen& s, int tag, std::string& text) {
  ui::TEntryField* f = FieldOfTag(s, tag);
  if (f == nullptr) return false;
  text = f->text;
  if (text.empty() && tag < 97) text = gCard.s[tag];
  return true;
}

void CardPreEdit(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  const int tag = s.current->tag;
  MessageLineHook(CustomerFieldDescription(tag));
  if (tag == 6) codelists::SetAccountBrowseFilter(23, "SuAu - odběratelé"_kam);
  // Decided anew each time a field is entered, because typing a DIČ with a country prefix locks
  // the country field while the card is open. Tag 70 stays protected whatever the set contains.
  const bool readOnly = tag == 70 || CustomerCardSets().readOnly.count(tag) > 0 ||
                        (tag == 4 && IsCountryLocked(CustomerFile().Record));
  ui::ChangeFieldProtection(s, s.current->number, readOnly);
}

// Runs when a field is left: stores the card's texts, applies what follows from the changed field,
// loads the result back and draws it. Commands 38 and 48 then set off the check of the whole card.
// Cancelling returns before anything is stored.
void CardPostEdit(ui::TEntryScreen& s) {
  if (s.current == nullptr) return;
  TCustomerFileState& file = CustomerFile();
  const int tag = s.current->tag;
  const uint8_t command = ui::LastEntryCommand();
  const std::string before = tag < 97 ? gCard.s[tag] : std::string();
  if (command == ui::ecCancel || command == ui::ecLeaveNoStore) return;
  // Copied before StoreValues overwrites the record, since only the difference between the two
  // shows whether the IČ or the DIČ was changed by this edit.
  TCustomerRecord previous = file.Record;
  StoreValues(file.Record);
  switch (tag) {
    case 2:
      CopyIcoToDic(file.Record, command, !(previous.IcoOdber == file.Record.IcoOdber));
      // The duplicate test compares with the saved record, not with the text before this edit. A
      // refusal sets the command to 0, so the check of the whole card below does not start.
      if (!CheckDuplicateIco(file.Record, file.Saved, file.File != nullptr && file.File->UpdateMode != 0))
        ui::LastEntryCommand() = 0;
      break;
    case 3:
      // The country is rewritten only when the DIČ really changed and has a prefix; otherwise the
      // entered country stays.
      if (CustomerCardOptions().euMode && !(previous.DicOdber == file.Record.DicOdber)) {
        const std::string country = CountryOfVatId(file.Record.DicOdber.view());
        if (!country.empty()) file.Record.Zeme = country;
      }
      break;
    case 6: codelists::ClearAccountBrowseFilter(); break;
    default: break;
  }
  // Normalisation, the copied DIČ and the derived country changed the record behind the card's
  // strings; without loading them back, the next StoreValues would write the old texts over these
  // changes.
  LoadValues(file.Record);
  ui::DrawEntryScreen(s);
  // Read again instead of using the earlier copy, because a refused IČ may have set the command to
  // 0 meanwhile.
  const uint8_t now = ui::LastEntryCommand();
  if (now == 38 || now == 48) {
    const bool existing = file.File != nullptr && file.File->UpdateMode != 0;
    const TCustomerCardCheckResult r = CheckCustomerCardRecord(
        file.Record, file.Saved, existing, [&s](int t, std::string& text) { return DisplayedText(s, t, text); });
    if (r.check != ccOk) {
      // Withdraws the command and moves the cursor to the failing field. Pointer and number are
      // set together, as the screen keeps both; a field not on the card leaves the cursor where it
      // is.
      ui::LastEntryCommand() = 0;
      if (ui::TEntryField* f = FieldOfTag(s, r.tag)) {
        s.current = f;
        s.currentNumber = f->number;
      }
    }
  }
}

// Binds the string field to the card string of its tag and marks it at once, so text and tag
// cannot drift apart.
void Str(ui::TEntryScreen& s, int tag, std::string_view prompt, int pr, int pc, std::string picture, int fr, int fc,
         int width, uint16_t help, ui::TFieldValidateProc check = nullptr) {
  ui::AddStringField(s, prompt, pr, pc, picture, fr, fc, width, help, std::move(check), gCard.s[tag]);
  Tag(s, tag);
}

// Fields are linked in the order of the calls here, and each numeric field needs its Tag call
// right behind it. Without the tag, its description, its protection and the required check would
// miss it.
void BuildFixedCard(ui::TEntryScreen& s) {
  // Numeric fields edit this record directly, so it has to stay the current buffer as long as the
  // card is open.
  TCustomerRecord& r = CustomerFile().Record;
  const std::string x20(20, 'X'), x25(25, 'X'), x80(80, 'X'), x40(40, 'X');
  Str(s, 1, " Číslo : "_kam, 1, 1, "999999", 1, 11, 6, 425);
  Str(s, 2, "    IČ : "_kam, 2, 1, std::string(8, '9'), 2, 11, 8, 426);
  Str(s, 3, "   DIČ : "_kam, 3, 1, std::string(16, '!'), 3, 11, 16, 426);
  Str(s, 4, "Země :"_kam, 4, 3, "!!", 4, 11, 2, 0, PickCountry);
  ui::AddByteField(s, "", 4, 15, "9", 4, 16, 0, 0, 6, r.Typ);
  Tag(s, 5);
  // Fields from here to the first name line are required. They are the same eleven tags as the
  // required set in BuildCustomerCard, so a field moved across either switch needs that set
  // changed too.
  ui::SetDefaultRequired(true);
  Str(s, 6, " SuAu : ", 1, 19, "999999", 1, 28, 6, 427, codelists::ValidateAccountCode);
  Str(s, 7, " Za : ", 2, 21, "999999", 2, 28, 6, 427, codelists::ValidateAccountCode);
  ui::AddByteField(s, "Ceník : [  ]"_kam, 1, 36, "99", 1, 45, 0, 0, 10, r.CislCeniku);
  Tag(s, 30);
  ui::AddByteField(s, "CSkup : [X]"_kam, 2, 36, "9", 2, 45, 0, 0, 9, r.CenSkupOdb);
  Tag(s, 46);
  ui::AddYesNoField(s, "Zákaz slevy : "_kam, 3, 30, "!", 3, 45, 0, gCard.zakazSlevy);
  Tag(s, 32);
  ui::AddByteField(s, "Úhrada:"_kam, 4, 36, "9", 4, 43, 0, 0, 6, r.FormaUhr);
  Tag(s, 51);
  ui::AddRealField(s, "   Penále : "_kam, 1, 48, "#.###%", 1, 61, 230, 0, 9.999, 3, r.Penale);
  Tag(s, 20);
  ui::AddRealField(s, "Splatnost : [   ] dnů "_kam, 2, 48, "###", 2, 61, 230, 0, 999, 0, r.SmlSplat);
  Tag(s, 19);
  // The only number here that may be negative: a plus is a surcharge and a minus a discount, from
  // -999.999 to 999.999.
  ui::AddRealField(s, "  Korekce : "_kam, 3, 48, "###.###%", 3, 61, 230, -999.999, 999.999, 3, r.Prirazka);
  Tag(s, 23);
  Str(s, 52, "Měna"_kam, 4, 61, "!AA", 4, 66, 3, 0, codelists::ValidateCurrencyCode);
  Str(s, 8, " Název1: "_kam, 6, 1, x25, 6, 11, 25, 429);
  ui::SetDefaultRequired(false);
  Str(s, 10, " Název2: "_kam, 7, 1, x25, 7, 11, 25, 430);
  Str(s, 33, " Název3: "_kam, 8, 1, x25, 8, 11, 25, 430);
  Str(s, 11, " Ulice : ", 9, 1, x25, 9, 11, 25, 431);
  Str(s, 17, "", 10, 3, "99999", 10, 3, 5, 428, PickPostalCode);
  Str(s, 12, "", 10, 1, x25, 10, 11, 25, 432);
  Str(s, 15, " Název1: "_kam, 6, 39, x20, 6, 49, 20, 433);
  Str(s, 16, " Název2: "_kam, 7, 39, x20, 7, 49, 20, 434);
  Str(s, 13, " Název3: "_kam, 8, 39, x20, 8, 49, 20, 435);
  Str(s, 14, " Ulice : ", 9, 39, x20, 9, 49, 20, 436);
  Str(s, 43, "", 10, 41, "99999", 10, 41, 5, 428, PickPostalCode);
  Str(s, 42, "", 10, 49, x25, 10, 49, 20, 0);
  Str(s, 25, " Jméno : "_kam, 12, 1, x25, 12, 11, 25, 433);
  Str(s, 26, " Telefon ", 13, 1, std::string(15, 'X'), 13, 11, 15, 433);
  Str(s, 27, " Jméno : "_kam, 15, 1, x25, 15, 11, 25, 433);
  Str(s, 28, " Telefon ", 16, 1, std::string(15, 'X'), 16, 11, 15, 433);
  // The prompt also draws the slash before the bank code, which is the separate field at column
  // 64.
  Str(s, 18, " Č.úč.                  /"_kam, 12, 38, std::string(16, '#'), 12, 45, 16, 426);
  Str(s, 22, "", 12, 38, "9999", 12, 64, 4, 426);
  Str(s, 29, " FAX : ", 13, 38, std::string(15, 'X'), 13, 45, 15, 426);
  ui::AddByteField(s, " Formulář [  ] "_kam, 15, 38, "99", 15, 49, 230, 0, 99, r.Formular);
  Tag(s, 21);
  ui::AddByteField(s, " Typ odb. [  ] "_kam, 16, 38, "99", 16, 49, 230, 0, 99, r.TypOdber);
  Tag(s, 9);
  // Group and route go through the card's words and reach the record in StoreValues, unlike the
  // byte fields beside them.
  ui::AddWordField(s, " Skupina ", 15, 53, "999", 15, 63, 230, 0, 999, gCard.skupina);
  Tag(s, 31);
  Str(s, 24, "  Oblast ", 16, 53, "XXXXX", 16, 63, 5, 426);
  Str(s, 35, "Poznámka"_kam, 18, 1, x80, 18, 11, 58, 0);
  Str(s, 34, "Varování"_kam, 19, 1, x80, 19, 11, 58, 0);
  Str(s, 44, " EMail : ", 20, 1, x40, 20, 11, 40, 0);
  Str(s, 45, " WWW   : ", 21, 1, x40, 21, 11, 40, 0);
  Str(s, 49, "Dealer : ", 20, 53, "999999", 20, 63, 6, 0, PickWorker);
  // The route is a word: values above 65535 are refused on entry.
  ui::AddWordField(s, "Trasa  : ", 21, 53, "99999", 21, 64, 0, 0, 65535, gCard.trasa);
  Tag(s, 50);
  Str(s, 47, " Sklad : ", 22, 1, "99999", 22, 11, 5, 0);
  Str(s, 48, " Druh pohybu : ", 22, 18, "99", 22, 32, 2, 0);
  Str(s, 53, " Fin. úřad "_kam, 22, 36, "999", 22, 48, 3, 0);
}

void BuildCustomerCard(recfile::TRecordFile* table, int x1, int y1, int x2, int y2,
                       const ui::TDialogColors& colours) {
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, x1, y1, x2, y2, std::string(" Odběratel "_kam), colours, 1);
  ui::SetFieldDelimiters(*s, '[', ']', colours[11], colours[12]);
  // Fields that the user may look at but not edit; the loop adds tags 58 to 73, the analysis
  // figures from the ABC class to the average payment time.
  CustomerCardSets().readOnly = {0, 86, 87, 96};
  for (int t = 58; t <= 73; ++t) CustomerCardSets().readOnly.insert(t);
  CustomerCardSets().required = {6, 7, 8, 19, 20, 23, 30, 32, 46, 51, 52};
  BuildFixedCard(*s);
  s->preEdit = CardPreEdit;
  s->postEdit = CardPostEdit;
  table->Form = s;
  // The strings still hold the customer shown before, so they are loaded before the first drawing.
  LoadValues(CustomerFile().Record);
  ui::DrawEntryScreen(*s);
}

}  // namespace

// Needed after the current record was changed outside the card. It refreshes the strings but draws
// nothing.
void LoadCustomerCard(ui::TEntryScreen&) { LoadValues(CustomerFile().Record); }

// An existing form is kept, so a repeated call does no harm and the fields are not built twice.
// The create flag selects the colours alone; position and fields are the same.
void OpenCustomerCard(recfile::TRecordFile* table, bool create) {
  if (table == nullptr || table->Form != nullptr) return;
  table->PrepareForm = PrepareCardForm;
  if (create) BuildCustomerCard(table, 5, 5, 76, 22, ui::ColorSets().FormColors);
  else BuildCustomerCard(table, 5, 5, 76, 22, ui::ColorSets().DialogColors);
}

void ChooseCustomerCardForm(recfile::TRecordFile*) {
  ReportHook(std::string("Uživatelské formuláře karty odběratele nejsou k dispozici, karta má pevné rozložení."_kam));
}

// Only reports to the user; no customer record is changed.
void RunCustomerBulkChange(recfile::TRecordFile*) {
  ReportHook(std::string("Hromadná oprava potřebuje formulář SCR_ODBO, uživatelské formuláře nejsou k dispozici."_kam));
}

}  // namespace orb::partners
