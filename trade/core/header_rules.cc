/*
 * Works out what a trade document's header may hold: which fields are locked, when payment is due,
 * which customer data and VAT treatment it takes, and whether its stock movement kind is
 * acceptable. The functions work on the header and records passed in and read the installation
 * settings; nothing is stored here. Customer data flows from the copying of the record through the
 * VAT rules down to the lines, with VYVOZ and TYP_SUBJ in the header carrying the decision. The
 * movement checks return message text, and an empty string means the check passed. The last
 * functions build the key hints, field descriptions and totals line of the editor.
 */
#include "trade/core/header_rules.h"

#include <algorithm>
#include <cmath>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/movement_kinds.h"
#include "common/amount_pictures.h"
#include "common/dates.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "invoices/core/vat_settings.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"

namespace orb::trade {

namespace {

using invoices::TDocumentLine;

// The order matters, because a partly locked document uses only the front of this list. A field to
// be locked only under the full lock must go after tvObdo, the tenth entry.
constexpr uint8_t kFullyLockedHeader[] = {
    tvIcoDodav, tvDicDodav, tvNazDoda1, tvNazDoda2, tvPscD, tvObecDoda, tvPenUstav, tvKod,      tvUcetDoda, tvObdo,
    tvCisFa,    tvVars,     tvDoklad,   tvKurz,     tvX,    tvSuau,     tvSp,       tvFormaUhr, tvDatUskut};
// The first ten of the list above: what a partly locked document keeps.
constexpr size_t kPartlyLockedHeaderCount = 10;
// Ordered like the header list: CENA and CELK stand last, so the shorter count leaves exactly
// these two open under a partial lock.
constexpr uint8_t kFullyLockedLine[] = {tvCpol,     tvSklad, tvSklPol, tvPrir,   tvL,     tvCesaz, tvDph,
                                        tvPrizPlne, tvKusy,  tvPMnozS, tvRMnozS, tvMnozS, tvCena,  tvCelk};
// Without CENA and CELK.
constexpr size_t kPartlyLockedLineCount = 12;

// Only the first count entries are searched. The count is capped at the array size, so one that is
// too large cannot read past the end.
template <size_t N>
bool Contains(const uint8_t (&list)[N], size_t count, uint8_t v) {
  return std::find(list, list + std::min(count, N), v) != list + std::min(count, N);
}

template <size_t N>
bool Blank(const TStr<N>& s) {
  return common::TrimText(s.view()).empty();
}

std::string Amount(double v) { return common::FormatNumberPicture("####,###,###.##", v); }

}  // namespace

// The full lock is tested first and therefore wins when the conditions of both locks hold.
TTradeDocumentLock TradeDocumentLock(const TTradeDocumentHeader& h) {
  const auto& ins = shell::InstallationRecord();
  // CISUZ143 or UZAV_DPH alone is enough. An export date locks only together with user level 0 and
  // the protection switch, so a user of another level can still change an exported document.
  if (h.CISUZ143 > 0 || h.UZAV_DPH != 0 || (h.DENXPORT > 0 && ins.UserLevel == 0 && ins.ProtectDataByExport != 0))
    return tdlFully;
  if (h.SKLADOVAFA != 0 && ins.ZakazOpravyDZ != 0) return tdlPartly;
  return tdlNone;
}

// Field codes below tvCaroVyKod are looked up in the header list, the rest in the line list. The
// split relies on the numeric order of the codes, so a new header field code must stay below
// tvCaroVyKod.
bool LockedFieldOfDocument(TTradeDocumentLock lock, uint8_t v) {
  if (lock == tdlNone) return false;
  const bool full = lock == tdlFully;
  if (v < tvCaroVyKod)
    return Contains(kFullyLockedHeader, full ? std::size(kFullyLockedHeader) : kPartlyLockedHeaderCount, v);
  return Contains(kFullyLockedLine, full ? std::size(kFullyLockedLine) : kPartlyLockedLineCount, v);
}

// Both the installation switch and payment form 4 are needed; the due date functions and the
// customer takeover ask here so that they agree.
bool DueOnIssueDate(const TTradeDocumentHeader& h) {
  return shell::InstallationRecord().DatSplPodleHotov != 0 && h.FORMAUHR == 4;
}

// The caller keeps remembered between calls: it holds the issue date from which the due date was
// last counted.
void DueDateAfterIssueDate(TTradeDocumentHeader& h, double customerContractDays, int32_t& remembered) {
  if (DueOnIssueDate(h)) {
    h.DENSPLAT = h.DENODESL;
    return;
  }
  // With an unchanged issue date the due date is left alone, so one altered since the last count
  // is not overwritten.
  if (h.DENODESL == remembered) return;
  // The customer's days only choose the source, after their fraction is cut off: 0.9 counts as 0
  // and takes the installation default, while 14 takes the days already in the header's
  // SMLUVSPLAT.
  const int32_t days = std::trunc(customerContractDays) == 0
                           ? int32_t(shell::InstallationRecord().PocetDniSplatnostiFakt)
                           : h.SMLUVSPLAT;
  h.DENSPLAT = h.DENODESL + days;
  remembered = h.DENODESL;
}

// Counts afresh on each call, without the remembered date, and takes SMLUVSPLAT even when it is 0;
// the due date then equals the issue date.
void DueDateAfterContractDays(TTradeDocumentHeader& h) {
  h.DENSPLAT = DueOnIssueDate(h) ? h.DENODESL : h.DENODESL + h.SMLUVSPLAT;
}

// Without VYVOZ the code passes unchanged. For subject type 3 in EU mode 8 to 10 are kept and
// others become 8, so 1 gives 8 and 9 stays 9. Otherwise 4 to 6 are kept, and 9 would give the
// installation's InsDphVyvoz.
uint8_t MapSupplyCode(const TTradeDocumentHeader& h, uint8_t code, bool euMode) {
  if (h.VYVOZ == 0) return code;
  if (euMode && h.TYP_SUBJ == 3) return code >= 8 && code <= 10 ? code : uint8_t(8);
  return code >= 4 && code <= 6 ? code : shell::InstallationRecord().InsDphVyvoz;
}

// Does nothing when VYVOZ is 0, so rates zeroed by an earlier call are not brought back here. A
// null lines pointer is accepted, for a caller that has only the header.
void ApplyNoVatToLines(const TTradeDocumentHeader& h, TDocumentLine* lines, bool euMode) {
  if (h.VYVOZ == 0 || lines == nullptr) return;
  // Runs over the whole buffer, unused slots included, so lines must point to kMaxDocumentLines
  // entries.
  for (int i = 0; i < invoices::kMaxDocumentLines; ++i) {
    TDocumentLine& l = lines[i];
    l.PROCDANE = 0.0;
    if (euMode && h.TYP_SUBJ == 3) {
      if (l.PRIZNAK < 8) l.PRIZNAK = 8;
    } else if (l.PRIZNAK < 4 || l.PRIZNAK > 6) {
      l.PRIZNAK = shell::InstallationRecord().InsDphVyvoz;
    }
  }
}

void TakeCustomerVatData(TTradeDocumentHeader& h, const partners::TCustomerRecord& c, TDocumentLine* lines,
                         bool euMode) {
  // Without a customer number in the header or a name in the record the header stays as it is, so
  // an unfilled customer record cannot wipe its VAT data.
  if (common::IsBlankOrZero(h.CISLODBE.view()) || Blank(c.NazOdbe1)) return;
  // A period starting with "00" takes the account from the global settings in place of the
  // customer's. It must therefore run after the customer's own account has been copied.
  if (h.OBDOBI.view().substr(0, 2) == "00") h.SUAUODBE = shell::GlobalSettings().SuAuZalohaPrijataBrutto;
  h.DICODBER = c.DicOdber.view();
  if (euMode) {
    h.ZEME_KOD = c.Zeme.view();
    h.TYP_SUBJ = c.Typ;
    // Types 3 and 6 turn VYVOZ on and PLATPODM off; 4 and lower do the reverse. Type 5 and those
    // above 6 leave both flags as they were.
    if (c.Typ == 3 || c.Typ == 6) {
      h.PLATPODM = 0;
      h.VYVOZ = 1;
    } else if (c.Typ <= 4) {
      h.PLATPODM = 1;
      h.VYVOZ = 0;
    }
  } else {
    h.TYP_SUBJ = 0;
    h.ZEME_KOD = "0 ";
    const std::string prefix = common::TrimText(c.FinUrad.view());
    const std::string dic = h.DICODBER.str();
    const std::string home = invoices::HomeCountryCode();
    // The country code at the front gives way to the prefix from FinUrad: with home code CZ and
    // prefix 123, CZ456 becomes 123-456. With another country code or no prefix the number stays
    // as copied.
    if (!prefix.empty() && dic.size() >= 2 && dic.substr(0, 2) == home.substr(0, 2))
      h.DICODBER = prefix + "-" + dic.substr(2);
  }
  // Comes last because it reads the VYVOZ and TYP_SUBJ settled above.
  ApplyNoVatToLines(h, lines, euMode);
}

// Overwrites most customer fields of the header, even with blanks from the record. CISLODBE is not
// taken from the record: the caller must set it first, since the VAT step checks it. The issue
// date must be set too, as the due date is counted from it.
void TakeCustomerIntoHeader(TTradeDocumentHeader& h, const partners::TCustomerRecord& c, TDocumentLine* lines,
                            bool euMode) {
  TStr<25>* pole[6] = {&h.POLE1, &h.POLE2, &h.POLE3, &h.POLE4, &h.POLE5, &h.POLE6};
  // An empty customer field keeps the text the document already has.
  for (int i = 0; i < 6; ++i)
    if (!c.Pole[i].empty()) *pole[i] = c.Pole[i].view();
  h.OBECKPRIJ = c.ObecKPrij.view();
  h.PSCK = c.PscK.view();
  h.NAZODBE1 = c.NazOdbe1.view();
  h.NAZODBE2 = c.NazOdbe2.view();
  h.NAZODBE3 = c.NazOdbe3.view();
  h.ADRESA1 = c.Adresa1.view();
  h.ADRESA2 = c.Adresa2.view();
  h.PSCPRIJ = c.Psc.view();
  h.PRIJEMC1 = c.Prijemc1.view();
  h.PRIJEMC2 = c.Prijemc2.view();
  h.KONPRIJ1 = c.KonPrij1.view();
  h.KONPRIJ2 = c.KonPrij2.view();
  h.SUAUODBE = c.SuAuOdbe.view();
  h.KODMISTA = c.Skupina;
  h.TYPODBER = c.TypOdber;
  h.DICODBER = c.DicOdber.view();
  h.FORMULAR = c.Formular;
  h.CISLCENIKU = c.CislCeniku;
  h.OBLAST = c.Oblast.view();
  h.ICOODBER = c.IcoOdber.view();
  h.PRIRAZKA = c.Prirazka;
  h.PENALEPR = c.Penale;
  h.CENSKUPODB = c.CenSkupOdb;
  h.CISDEALER = c.Dealer.view();
  h.TRASA = c.Trasa;
  h.FORMAUHR = c.FormaUhr;

  // Has to follow the plain copies: it may replace the SUAUODBE and DICODBER just taken from the
  // record.
  TakeCustomerVatData(h, c, lines, euMode);
  if (!Blank(c.KodMeny)) h.KODMENY = c.KodMeny.view();
  h.KODB_ODB = c.KodBanky.view();
  h.UCTB_ODB = c.UcetBa.view();

  // Relies on FORMAUHR having been copied from the customer above; tested earlier, it would use
  // the document's previous payment form.
  if (DueOnIssueDate(h)) {
    h.DENSPLAT = h.DENODESL;
  } else {
    const int32_t days = int32_t(std::trunc(c.SmlSplat.ToDouble()));
    // A customer with no whole contract days leaves both SMLUVSPLAT and the due date of the
    // document unchanged.
    if (days != 0) {
      h.SMLUVSPLAT = days;
      h.DENSPLAT = h.DENODESL + days;
    }
  }
  h.CISLODBE = common::RightAlignNumber(h.CISLODBE.view(), 6);
  // A customer without a movement kind or store of its own keeps them as
  // "0": the document's own kind (the default issue kind) stays then.
  if (!common::IsBlankOrZero(c.DpOdb.view())) h.DRUHPOHYBU = c.DpOdb.view();
  if (!common::IsBlankOrZero(c.SkladOdb.view())) h.SKLADPREVO = c.SkladOdb.view();
}

// Tag 9 is the account number and tag 10 the bank code. A blank field requests the pick whatever
// the exit code; a filled one skips it for the three listed exit codes, which differ between the
// two fields.
bool BankAccountPickRequested(uint16_t tag, const TTradeDocumentHeader& h, uint8_t exit) {
  if (tag == 9) return Blank(h.UCTBANKY) || (exit != 7 && exit != 19 && exit != 25);
  if (tag == 10) return Blank(h.KODBANKY) || (exit != 6 && exit != 20 && exit != 26);
  return false;
}

// Module codes 0, 11 and 23 each have their own installation switch; other modules get false.
bool StockWriteOffApplies(uint8_t moduleCode) {
  const auto& ins = shell::InstallationRecord();
  switch (moduleCode) {
    case 0: return ins.VystavenouFakturou != 0;
    case 11: return ins.DodacimListem != 0;
    case 23: return ins.OdpisProdejnou != 0;
    default: return false;
  }
}

// False covers three cases alike: the list is not open, the header has no kind, or the kind is not
// found. Use kind only after a true answer.
bool HeaderMovementKind(const TTradeDocumentHeader& h, codelists::TMovementKindRecord& kind) {
  if (!codelists::IsMovementKindListOpen() || Blank(h.DRUHPOHYBU)) return false;
  return codelists::FindMovementKind(h.DRUHPOHYBU.view(), kind);
}

// Only transfer kinds need a target store; for other kinds a blank or zero store passes.
std::string TransferTargetMissing(const TTradeDocumentHeader& h, const codelists::TMovementKindRecord& kind) {
  // An empty target store is "    0" once the header is normalised.
  if (!codelists::IsTransferKind(kind) || !common::IsBlankOrZero(h.SKLADPREVO.view())) return "";
  return BoxedLineHook("DP [" + h.DRUHPOHYBU.str() + "]-" + common::TrimText(kind.NazDrPoh.view())) +
         std::string("Cílový sklad převodu nesmí být nulový."_kam);
}

std::string TransferTargetRefused(const TTradeDocumentHeader& h, const codelists::TMovementKindRecord& kind) {
  const std::string stores = common::TrimText(kind.Sklady.view());
  // A kind that names no stores sets no limit on the target.
  if (kind.HPrevod == 0 || stores.empty()) return "";
  if (codelists::AccountInSetExpression(common::TrimText(h.SKLADPREVO.view()), stores)) return "";
  return BoxedLineHook("Cílový sklad není pro tento pohyb povolen"_kam) +
         std::string("\x01Převod povolen na sklady : [\x02"_kam) + stores + "\x02]\x01";
}

// Only the first 96 characters of the list count, and a blank list allows all kinds. The list is a
// set expression, tested by the same routine as the stores of a transfer.
std::string MovementKindNotAllowed(const TTradeDocumentHeader& h, std::string_view allowedKinds) {
  const std::string allowed = common::TrimText(allowedKinds.substr(0, 96));
  if (allowed.empty()) return "";
  if (codelists::AccountInSetExpression(common::TrimText(h.DRUHPOHYBU.view()), allowed)) return "";
  return BoxedLineHook(std::string("Zakázaný druh pohybu : "_kam) + h.DRUHPOHYBU.str()) +
         std::string(
             "\x01"
             "Druh pohybu musí být v rozsahu : [\x02"_kam) +
         allowed + "\x02]\x01";
}

// Type 2, an issue, is the one type that passes; the others get a message naming the required and
// the used type.
std::string MovementKindNotAnIssue(const codelists::TMovementKindRecord& kind) {
  if (kind.TypPohybu == 2) return "";
  static constexpr std::string_view kTypes[] = {"", "Příjem"_kam, "Výdej"_kam, "Změna ceny "_kam,
                                                "Zákaz změny stavu"_kam};
  // The type code indexes the table, so a code past its end, such as 7, gives an empty name
  // instead of reading outside it.
  const std::string_view type = kind.TypPohybu < std::size(kTypes) ? kTypes[kind.TypPohybu] : std::string_view();
  return BoxedLineHook("[" + kind.CisDrPoh.str() + "]-" + common::TrimText(kind.NazDrPoh.view())) +
         std::string("Požadovaný typ pohybu: <\x02Výdej\x02>~"_kam) + std::string("Použitý typ pohybu   : <\x01"_kam) +
         std::string(type) + "\x01>~\x03" + std::string("Vyberte jiný druh pohybu."_kam);
}

// Both numbers below are derived from CISLOFA, so it must be final before they are called; the
// earlier content of the target field is lost.
void DeriveVariableSymbol(TTradeDocumentHeader& h) { h.VARSYMB = common::RightAlignNumber(h.CISLOFA.view(), 10); }
void DeriveDocumentNumber(TTradeDocumentHeader& h) { h.DOKLA143 = common::NormalizeCodeTail6(h.CISLOFA.view()); }

// F6 is offered with the switch of the user record on, or in the year of
// the EU entry.
bool IntrastatKeyHint() { return common::IsEuEntryYearPeriod(); }

// Builds the key hints for a field tag; the F6 part is an empty string when intrastat is false, so
// it drops out of each combination. Tag 22 with intrastat on gives F10, F6, F11 in that order.
std::string FieldHintKeys(uint16_t tag, bool intrastat) {
  auto key = [](std::string_view name, std::string_view meaning) {
    return "\x01" + std::string(name) + "\x02-" + std::string(meaning) + " ";
  };
  const std::string f6 = intrastat ? key("F6", "Intras") : std::string();
  const std::string f11 = key("F11", "Detail");
  // Must come before the range tests: 37 and 38 lie within 26 to 86 and would otherwise get hints.
  if (tag == 37 || tag == 38 || tag == 98) return "";
  if (tag == 1) return f11 + f6;
  if (tag >= 21 && tag <= 24) return key("F10", "Kurz") + f6 + f11;
  if ((tag >= 2 && tag <= 20) || (tag >= 26 && tag <= 86)) return f6 + f11;
  if (tag >= 87 && tag <= 89) return key("F9", "Konec") + f11;
  if ((tag >= 90 && tag <= 93) || tag == 99 || tag == 100 || tag == 106)
    return key("F8", "Zruš"_kam) + key("F9", "Konec") + f11;
  if ((tag >= 94 && tag <= 97) || (tag >= 101 && tag <= 105)) return f11;
  if (tag >= 107 && tag <= 112) return key("F8", "Zruš"_kam) + f11;
  return "";
}

// The tag is the index into the table, so the empty texts keep the places of tags without a
// description and must not be removed.
std::string FieldHintDescription(uint16_t tag) {
  static constexpr std::string_view kTexts[] = {
      "",
      "IČ dodavatele"_kam,
      "DIČ dodavatele"_kam,
      "Název firmy"_kam,
      "Název firmy"_kam,
      "Ulice dodavatele"_kam,
      "PSČ obce dodavatele"_kam,
      "Název obce"_kam,
      "Název  peněžního ústavu"_kam,
      "Číslo účtu u banky"_kam,
      "Kód banky"_kam,
      "Číslo faktury pro saldokonto"_kam,
      "Číslo skladu kalkulace"_kam,
      "Číslo skladové položky kalkulace"_kam,
      "Celková cena"_kam,
      "Plánová cena má přednost před cenou kalkulovanou"_kam,
      "Variabilní symbol - pro úhradu"_kam,
      "Číslo dokladu"_kam,
      "Číslo dokladu pohybu zásob"_kam,
      "Typ dokladu DPH - výběr mezerníkem"_kam,
      "Účetní období"_kam,
      "Kód cizí měny"_kam,
      "Datum plnění"_kam,
      "Vývoz [A]-Ano (bez daně), [N]-Ne (s daní)"_kam,
      "Kurz cizí měny"_kam,
      "",
      "Přepočítací koeficient : Cizí měna / EURo"_kam,
      "",
      "Výpočet hodnoty - výběr mezerníkem"_kam,
      "Druh dodávky"_kam,
      "Konstantní symbol"_kam,
      "Typ DPH - výběr mezerníkem"_kam,
      "Číslo předka (faktura)"_kam,
      "Číslo objednávky"_kam,
      "Číslo nabídky"_kam,
      "Číslo objednávky"_kam,
      "Číslo dod. listu"_kam,
      "",
      "",
      "Text faktury"_kam,
      "Kontaktní osoba + telefon"_kam,
      "Číslo odběratele"_kam,
      "Skupina odběratele"_kam,
      "Smluvní splatnost"_kam,
      "Typ odběratele"_kam,
      "Oblast sídla odběratele"_kam,
      "IČ odběratele"_kam,
      "DIČ-Daňové identifikační číslo"_kam,
      "Název odběratele 1"_kam,
      "Název odběratele 2"_kam,
      "Název odběratele 3"_kam,
      "Obec"_kam,
      "PSČ pošty odběratele"_kam,
      "Obec pošty"_kam,
      "SuAu odběratele"_kam,
      "Číslo storno faktury"_kam,
      "Úrok z prodlení v [%]"_kam,
      "Číslo formuláře pro tisk"_kam,
      "Číslo ceníku odběratele"_kam,
      "Korekce ceny všech položek"_kam,
      "Kód země odběratele"_kam,
      "Typ subjektu odběratele - výběr mezerníkem"_kam,
      "Příjemce - 1 část"_kam,
      "Příjemce - 2 část"_kam,
      "Konečný příjemce - 1 část"_kam,
      "Konečný příjemce - 2 část"_kam,
      "Konečný příjemce - obec"_kam,
      "Konečný příjemce - PSČ"_kam,
      "Způsob dopravy"_kam,
      "Středisko vystavení faktury"_kam,
      "Dealer"_kam,
      "Číslo trasy"_kam,
      "Jednotka vyskladnění"_kam,
      "Fakturoval(a)"_kam,
      "Datum uskutečnění zd. plnění"_kam,
      "Datum vystavení"_kam,
      "Datum splatnosti"_kam,
      "Forma úhrady - výběr mezerníkem"_kam,
      "Důvod zkrácení splatnosti"_kam,
      "Univerzální pole 1"_kam,
      "Univerzální pole 2"_kam,
      "Univerzální pole 3"_kam,
      "Univerzální pole 4"_kam,
      "Univerzální pole 5"_kam,
      "Univerzální pole 6"_kam,
      "Druh pohybu zásob"_kam,
      "Číslo cílového skladu (pouze pro převody)"_kam,
      "Čárový kód"_kam,
      "Cena za jednotku s DPH"_kam,
      "Hodnota položky včetně DPH"_kam,
      "Číslo položky z ceníku"_kam,
      "Číslo skladu"_kam,
      "Skladová položka"_kam,
      "Země původu"_kam,
      "Korekce ceny za řádek"_kam,
      "Detail řádku dokladu - MEZERNÍK"_kam,
      "Položka celního sazebníku"_kam,
      "Sazba DPH"_kam,
      "",
      "Text řádku"_kam,
      "Kusy"_kam,
      "Zákaz součtování do celkového množství za doklad"_kam,
      "Vedlejší měrná jednotka"_kam,
      "Množství vedlejší měrné jednotky"_kam,
      "Koeficient vedlejší měrné jednotky"_kam,
      "HMJ = VMJ <X> Koef nebo HMJ = VMJ </> Koef [mezerník]"_kam,
      "Množství"_kam,
      "Dodáno"_kam,
      "Rezervace"_kam,
      "Měrná jednotka"_kam,
      "Cena za jednotku"_kam,
      "Hodnota"_kam,
      "Doplňující text"_kam,
  };
  // Catches an added or dropped text, but not two swapped ones; tags run from 0 to 112, and a
  // higher tag gets an empty string.
  static_assert(std::size(kTexts) == 113);
  return tag < std::size(kTexts) ? std::string(kTexts[tag]) : std::string();
}

// The VAT shown is the sum of the two rate amounts, while the total comes from FAKTUKCS as it
// stands and is not added up here. The header totals must be up to date before the call.
std::string DocumentTotalsLine(const TTradeDocumentHeader& h) {
  return std::string("╚══════"_kam) + "\x02" + " Hodnota" + " " + Amount(h.SUMATRZEB.ToDouble()) + " " + "\x02" +
         std::string("══"_kam) + "\x01" + " DPH" + " " + Amount(h.DPH_05PR.ToDouble() + h.DPH_23PR.ToDouble()) + " " +
         "\x01" + std::string("══"_kam) + "\x03" + " Celkem" + " " + Amount(h.FAKTUKCS.ToDouble()) + " " + "\x03" +
         std::string("═╝"_kam);
}

}  // namespace orb::trade
