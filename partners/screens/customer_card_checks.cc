// The customer card's options and field sets, and the checks it runs before
// a customer is saved: the required fields, the VAT number, a duplicate
// company number and its change in the issued invoices.
#include "partners/screens/customer_card.h"

#include <array>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/payment_forms.h"
#include "common/currency.h"
#include "common/number_text.h"

namespace orb::partners {

// Function-local static: the options object is created on the first call and returned by
// reference. A caller that writes through the reference changes what the checks below read, so
// there is one set of options for the whole program.
TCustomerCardOptions& CustomerCardOptions() {
  static TCustomerCardOptions o;
  return o;
}

// Same pattern as the options. CheckCustomerCardRecord reads the set `required` from here, which
// holds field tags, the same numbers that CustomerFieldDescription turns into texts.
TCustomerCardSets& CustomerCardSets() {
  static TCustomerCardSets s;
  return s;
}

// Works on the text as the form shows it, so a formatted zero counts as empty: "0.00 %" and "  .
// ." are both empty, while "10" is not because of the 1. A zero-length text is empty too. As a
// result a required number field cannot be satisfied by entering zero.
bool IsEmptyDisplayedText(std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '%' && c != '.' && c != '0') return false;
  return true;
}

// Fills the DIČ from the IČ, but never overwrites: the DIČ must still be blank or zero and the IČ
// must hold something.
void CopyIcoToDic(TCustomerRecord& r, uint8_t command, bool changed) {
  // Command 38 or an unchanged field leaves the record alone, before either number is looked at.
  if (command == 38 || !changed) return;
  if (!common::IsBlankOrZero(r.DicOdber.view()) || common::IsBlankOrZero(r.IcoOdber.view())) return;
  r.DicOdber = r.IcoOdber.view();
}

// Returns an empty text when the trimmed tax number has no country prefix, so callers must be
// ready for "no country". Trimming comes first because the prefix is looked for in the trimmed
// text.
std::string CountryOfVatId(std::string_view dic) {
  const std::string trimmed = common::TrimText(dic);
  if (!codelists::HasCountryPrefix(trimmed)) return "";
  return common::IntrastatCountryCode(codelists::CountryPrefixOfTaxId(trimmed));
}

// Both conditions are needed: outside EU mode the country stays editable even when the DIČ carries
// a prefix.
bool IsCountryLocked(const TCustomerRecord& r) {
  return CustomerCardOptions().euMode && codelists::HasCountryPrefix(common::TrimText(r.DicOdber.view()));
}

// The default body only logs that the invoices were not changed and returns 0, so a customer can
// still be saved while invoicing is not connected. A function set here must return the number of
// invoices it changed, because the caller writes that number to the log.
THook<int32_t(std::string_view, std::string_view)> IssuedInvoicesIcoHook{
    [](std::string_view, std::string_view) {
      WriteProgramLogLine("Nové IČ odběratele nebylo doplněno do vystavených faktur: fakturace není k dispozici."_kam);
      return int32_t(0);
    },
    TStandIn{"IssuedInvoicesIcoHook", "trade-documents"}};

// Takes the new IČ first and the customer number second; both are text, so swapped arguments would
// still compile. The log line is written even when the count is 0.
void SetIssuedInvoicesCompanyId(std::string_view ico, std::string_view customerNumber) {
  const int32_t changed = IssuedInvoicesIcoHook(ico, customerNumber);
  WriteProgramLogLine(std::string("Změna IČ odběratele "_kam) + common::TrimText(customerNumber) +
                      std::string(" ve vystavených fakturách: "_kam) + std::to_string(changed));
}

// True means the save may go on. That covers an unchanged or blank IČ, a closed customer file, no
// match, and a match the user agreed to keep.
bool CheckDuplicateIco(const TCustomerRecord& r, const TCustomerRecord& old, bool existing) {
  // Without this test an existing customer saved with the same IČ would find its own record and be
  // reported as a duplicate.
  if (existing && r.IcoOdber == old.IcoOdber) return true;
  if (common::IsBlankOrZero(r.IcoOdber.view()) || !IsCustomerFileOpen()) return true;
  TCustomerRecord probe{};
  probe.IcoOdber = r.IcoOdber.view();
  // The probe holds nothing but the IČ and is normalised, so that its key is built from the same
  // form of the number as a normalised customer record.
  NormalizeCustomerRecord(probe);
  // The search changes the engine status, and a miss is the normal outcome here. The status is put
  // back so that the caller's later status checks do not see this lookup.
  const recfile::TEngineStatus kept = recfile::EngineStatus();
  // Key 2 is the IČ order, the same number the register uses for it.
  const bool found = recfile::ReadRecordByKey(CustomerFile().File, RecordBytes(probe), 2);
  recfile::EngineStatus() = kept;
  if (!found) return true;
  return WarningQuestionHook(BoxedLineHook(std::string("Duplicitní < IČ: "_kam) + r.IcoOdber.str() + "> ") +
                             std::string("Odběratel se stejným údajem už v souboru existuje."_kam) + "~" +
                             std::string("Chcete přesto údaj použít?"_kam));
}

// Stops at the first failed check and returns its code with the tag of the field to correct. When
// everything passes, the untouched default result goes back. The order matters: the question about
// issued invoices comes last.
TCustomerCardCheckResult CheckCustomerCardRecord(const TCustomerRecord& r, const TCustomerRecord& old, bool existing,
                                                 const std::function<bool(int tag, std::string& text)>& displayed) {
  TCustomerCardCheckResult result;
  // Going up through the tags means the lowest empty required field is reported, one per call. If
  // tags 2 and 8 are both required and empty, the first call returns 2, and 8 comes up only once 2
  // is filled.
  for (int tag = 0; tag <= 96; ++tag) {
    if (CustomerCardSets().required.count(tag) == 0) continue;
    std::string text;
    // When `displayed` returns false for a tag, that field is skipped even if it is required,
    // because the user would have no place to fill it in.
    if (!displayed(tag, text) || !IsEmptyDisplayedText(text)) continue;
    WarningHook(BoxedLineHook("Povinné vyplnění pole"_kam) + CustomerFieldDescription(tag));
    return {ccRequired, tag};
  }
  // The tax number is demanded just for the values 0 and 3 of Typ; other customers may be saved
  // without it. The returned tag 3 is the DIČ field.
  if (CustomerCardOptions().requireVatId && common::IsBlankOrZero(r.DicOdber.view()) && (r.Typ == 0 || r.Typ == 3)) {
    WarningHook(BoxedLineHook("Plátce DPH"_kam) + std::string("Chybí daňové identifikační číslo."_kam));
    return {ccVatId, 3};
  }
  // Reached with false only when the user declined to use the duplicate number; tag 2 is the IČ
  // field.
  if (!CheckDuplicateIco(r, old, existing)) return {ccDuplicate, 2};
  // A new customer has no old IČ to replace, so the question is asked only for an existing one
  // whose number differs.
  if (CustomerCardOptions().offerIcoChange && existing && !(r.IcoOdber == old.IcoOdber)) {
    const std::string question = BoxedLineHook("Změna údaje <IČ>"_kam) + "[\x01" + old.IcoOdber.str() +
                                 "\x01] \x02-->\x02 [\x01" + r.IcoOdber.str() + "\x01]~" +
                                 std::string("Chcete abych doplnil nové <IČ> do všech vystavených faktur ?"_kam);
    // The invoices are changed right here, before the caller gets its result. A check that can
    // refuse the save must therefore stand above this block, or invoices could carry a number that
    // the customer record never received. Answering no still lets the customer be saved.
    if (WarningQuestionHook(question)) SetIssuedInvoicesCompanyId(r.IcoOdber.view(), r.CislOdbe.view());
  }
  return result;
}

std::string CustomerFieldDescription(int tag) {
  // The position in the table is the tag, so slot 0 is an empty filler and an entry inserted in
  // the middle would shift the description of every later field. Tag 2, for example, gives the
  // text of the IČ.
  static const std::string_view kTexts[96] = {
      "",
      "Číslo odběratele"_kam,
      "Identifikační číslo odběratele"_kam,
      "Daňové identifikační číslo"_kam,
      "Kód země"_kam,
      "Typ subjektu pro účely DPH - mezerníkem"_kam,
      "SuAu odběratele"_kam,
      "SuAu pro zálohy"_kam,
      "Název odběratele 1"_kam,
      "Typ odběratele, výběr pro fakturaci dodacích listů"_kam,
      "Název odběratele 2"_kam,
      "Adresa odběratele"_kam,
      "Obec odběratele"_kam,
      "Příjemce - název 3"_kam,
      "Příjemce - adresa, ulice "_kam,
      "Příjemce - název 1"_kam,
      "Příjemce - název 2"_kam,
      "PSČ"_kam,
      "Bankovní účet"_kam,
      "Počet dnů splatnosti"_kam,
      "Smluvní úrok z prodlení"_kam,
      "Číslo formuláře opro tisk"_kam,
      "Kód banky"_kam,
      "Korekce ceny [+]přirážka [-]sleva"_kam,
      "Oblast",
      "Statutární zástupce - jméno"_kam,
      "Statutární zástupce - telefon"_kam,
      "Obchodní zástupce - jméno"_kam,
      "Obchodní zástupce - telefon"_kam,
      "Fax",
      "Číslo ceníku ve skladové kartě. <0>..základní cena"_kam,
      "Skupina odběratelů - pouze pro tisk"_kam,
      "Zákaz slevy"_kam,
      "Název odběratele 3"_kam,
      "Varování"_kam,
      "Poznámka"_kam,
      "Pole1",
      "Pole2",
      "Pole3",
      "Pole4",
      "Pole5",
      "Pole6",
      "Příjemce - obec"_kam,
      "Příjemce - PSČ"_kam,
      "EMailová adresa"_kam,
      "www stránky"_kam,
      "CENA = cenová skupina odběratele <--> cenová skupina skladové položky"_kam,
      "Sklad",
      "Druh pohybu",
      "Dealer",
      "Trasa",
      "Forma úhrady - mezerníkem"_kam,
      "Kód měny"_kam,
      "Finanční úřad"_kam,
      "Další údaje"_kam,
      "Druh subjektu pro analýzu"_kam,
      "Datum založení karty odběratele do evidence"_kam,
      "Datum uzav²ení karty odběratele"_kam,
      "ABC-Třída odběratele pro analýzu"_kam,
      "ABC-Počátek sledovaného období"_kam,
      "ABC-Konec sledovaného období"_kam,
      "ABC-Počet dnů sledovaného období"_kam,
      "ABC-Hodnota plnění v nákupních cenách bez DPH"_kam,
      "ABC-Hodnota plnění v prodejních cenách bez DPH"_kam,
      "ABC-Hodnota plnění s nulovou nákupní cenou"_kam,
      "ABC-Hodnota obchodní marže"_kam,
      "ABC-Absolutní hodnota obchodní marže v procentech"_kam,
      "Podíl[%] z celkového prodeje za období"_kam,
      "ABC-Fakturovaná hodnota včetně DPH"_kam,
      "ABC-Uhrazená hodnota faktur včetně DPH"_kam,
      "ABC-Zbývá k úhradě vč.DPH"_kam,
      "Datum první dodávky"_kam,
      "Datum poslední dodávky"_kam,
      "Průměrná splatnost"_kam,
      "Úvěr z úhrad po splatnosti"_kam,
      "Maximální povolená hodnota neuhrazených faktur"_kam,
      "Vlastní výběr 0"_kam,
      "Vlastní výběr 1"_kam,
      "Vlastní výběr 2"_kam,
      "Vlastní výběr 3"_kam,
      "Vlastní výběr 4"_kam,
      "Vlastní výběr 5"_kam,
      "Vlastní výběr 6"_kam,
      "Vlastní výběr 7"_kam,
      "Vlastní výběr 8"_kam,
      "Vlastní výběr 9"_kam,
      "A-Počet všech obchodních případů-FA"_kam,
      "A-Průměrná hodnota jednoho případu-FA"_kam,
      "Hlídat limit úvěru"_kam,
      "Odběratel vyřazen z evidence"_kam,
      "Odběratel vyřazen z analýzy"_kam,
      "Zákaz obchodování"_kam,
      "ABC-Hodnota vystavených dodacích listů "_kam,
      "ABC-Hodnota z fakturovaných DL"_kam,
      "ABC-Hodnota nefakturovaných DL"_kam};
  // Tag 95 lies past the last text in the table and is answered separately.
  if (tag == 95) return std::string("ABC-Počet nefakturovaných DL"_kam);
  // Keeps the index inside the filled part of the table; other tags get an empty text instead of a
  // read outside it.
  if (tag < 1 || tag > 94) return "";
  return std::string(kTexts[tag]);
}

}  // namespace orb::partners
