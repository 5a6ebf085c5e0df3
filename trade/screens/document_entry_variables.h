// The variables of the trade documents' screen definitions: what each
// named field of a definition edits in the header, the lines or the entry
// state, how it is checked and when it is offered; the field added for one
// (document_entry_variables.cc).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "records/invoices/document_line.h"
#include "records/trade/document_header.h"
#include "trade/screens/document_entry_screen.h"
#include "ui/entry/entry_screen.h"

namespace orb::trade::entry_vars {

using invoices::TDocumentLine;

// ---- the variables of the header ----

enum TVarKind : uint8_t { vkText, vkDate, vkReal, vkByte, vkWord, vkLong, vkYesNo, vkChoice, vkStockItem, vkButton };
enum TVarCheck : uint8_t {
  chNone,
  chWarehouse,
  chCurrency,
  chAccount,
  chCostCentre,
  chMovementKind,
  chPostCode,
  chCountry,
  chWorker,
  chCustomer,
  chConstantSymbol,
  chPeriod,
  chPriceListItem,
  chStockItem,
  chBarcode,
};
enum TVarCondition : uint8_t { vcAlways, vcStores, vcStockItems, vcMovementKinds, vcStockKept, vcPieces, vcNotSkup };
enum TChoiceKind : uint8_t { ckNumber, ckPriceMode, ckVatType, ckSuccessor, ckPaymentForm };

struct TVariable {
  std::string_view Name;
  uint8_t Id;
  uint16_t Tag;
  TVarKind Kind;
  std::string_view Picture;
  uint8_t Width;
  int16_t Offset;  // in the header or the line; -1 a value of the editor state
  uint8_t Size;    // text capacity; choice: the value count
  TVarCheck Check = chNone;
  TVarCondition Condition = vcAlways;
  bool Protected = false;
  TChoiceKind Choice = ckNumber;
};

#define HO(f) int16_t(offsetof(TTradeDocumentHeader, f))
#define LO(f) int16_t(offsetof(TDocumentLine, f))

inline constexpr std::string_view kAmount = "###,###,###.##";

// In search order.
inline constexpr TVariable kHeaderVariables[] = {
    {"ICODODAV", tvIcoDodav, 1, vkText, "99999999", 8, -1, 8, chNone, vcAlways, true},
    {"DICDODAV", tvDicDodav, 2, vkText, "!!!!!!!!!!!!!!!!", 16, -2, 16},
    {"NAZDODA1", tvNazDoda1, 3, vkText, "", 30, -3, 30, chNone, vcAlways, true},
    {"NAZDODAX", tvNazDoda1, 4, vkText, "", 30, -4, 30, chNone, vcAlways, true},
    {"NAZDODA2", tvNazDoda2, 5, vkText, "", 30, -5, 30, chNone, vcAlways, true},
    {"PSCD", tvPscD, 6, vkText, "99999", 5, -6, 5, chNone, vcAlways, true},
    {"OBECDODA", tvObecDoda, 7, vkText, "", 20, -7, 20, chNone, vcAlways, true},
    {"PENUSTAV", tvPenUstav, 8, vkText, "", 30, -8, 30, chNone, vcAlways, true},
    {"UCETDODA", tvUcetDoda, 9, vkText, "################", 16, HO(UCTBANKY), 16},
    {"KOD", tvKod, 10, vkText, "9999", 4, HO(KODBANKY), 4},
    {"CISPREDKA", tvCisPredka, 32, vkText, "", 10, HO(ODKAZFA), 10},
    {"CISFA", tvCisFa, 11, vkText, "9999999999", 10, HO(CISLOFA), 10},
    {"HSKL", tvHSkl, 12, vkText, "99999", 5, HO(SKLADPREVO), 5, chWarehouse, vcStores},
    {"HSKLP", tvHSklP, 13, vkStockItem, "", 15, HO(SKLPOLKALK), 15, chStockItem, vcStockItems},
    {"PCENA", tvPCena, 15, vkReal, kAmount, 0, HO(PEVNACENA), 0},
    {"KCENA", tvKCena, 14, vkReal, kAmount, 0, HO(SUMATRZEB), 0},
    {"VARS", tvVars, 16, vkText, "9999999999", 10, HO(VARSYMB), 10},
    {"DOKLAD", tvDoklad, 17, vkText, "999999", 6, HO(DOKLA143), 6},
    {"DOKZAS", tvDokZas, 18, vkText, "999999", 6, HO(DOKLAD_ZAS), 6},
    {"TYPDOKLDPH", tvTypDoklDph, 19, vkChoice, "", 16, HO(TYPDOKLDPH), 10},
    {"OBDO", tvObdo, 20, vkText, "99-99", 5, HO(OBDOBI), 5, chPeriod},
    {"DATMENY", tvDatMeny, 22, vkDate, "", 0, HO(DENPOVIN), 0},
    {"KM", tvKm, 21, vkText, "!AA", 3, HO(KODMENY), 3, chCurrency},
    {"KURZ", tvKurz, 24, vkReal, "99.99999999", 0, HO(KURZ), 0},
    {"X", tvX, 23, vkYesNo, "!", 0, HO(VYVOZ), 0},
    {"EKOEF", tvEkoef, 26, vkReal, "9999.999999", 0, HO(KOEFEURO), 0, chNone, vcAlways, true},
    {"PLATPOD", tvPlatPod, 28, vkChoice, "", 8, HO(PLATPODM), 2, chNone, vcAlways, false, ckPriceMode},
    {"DRUHDODA", tvDruhDoda, 29, vkText, "999999", 6, HO(DRUHDODA), 6},
    {"KSM", tvKsm, 30, vkText, "9999", 4, HO(KONSTSYM), 4, chConstantSymbol},
    {"TYPDPH", tvTypDph, 31, vkChoice, "", 15, HO(TYP_DPH), 2, chNone, vcAlways, false, ckVatType},
    {"CISOBJED", tvCisObjed, 33, vkText, "", 18, HO(CISOBJ), 18},
    {"CINABIDKY", tvCiNabidky, 34, vkText, "9999999999", 10, HO(CISNABIDKY), 10},
    {"CIOBJEDNA", tvCiObjedna, 35, vkText, "9999999999", 10, HO(CISOBJEDNA), 10},
    {"CIDODLIST", tvCiDodList, 36, vkText, "9999999999", 10, HO(CISDODLIST), 10},
    {"CIPOTOMKA", tvCiPotomka, 37, vkText, "9999999999", 10, HO(CISPOTOMKA), 10},
    {"TYPOTOMKA", tvTypPotomka, 38, vkChoice, "", 11, HO(TYPPOTOMKA), 6, chNone, vcAlways, false, ckSuccessor},
    {"FAKTURA_TEXT", tvFakturaText, 39, vkText, "", 20, HO(TEXTFAKT), 20},
    {"CODBE", tvCodbe, 41, vkText, "999999", 6, HO(CISLODBE), 6, chCustomer},
    {"SKUP", tvSkup, 42, vkWord, "99999", 0, HO(KODMISTA), 0},
    {"SO", tvSkup, 42, vkWord, "99999", 0, HO(KODMISTA), 0, chNone, vcNotSkup},
    {"TO", tvTo, 44, vkByte, "39", 0, HO(TYPODBER), 99},
    {"OBLA", tvObla, 45, vkText, "", 5, HO(OBLAST), 5},
    {"ICOODB", tvIcoOdb, 46, vkText, "99999999", 8, HO(ICOODBER), 8},
    {"DICODBER", tvDicOdber, 47, vkText, "!!!!!!!!!!!!!!!!", 16, HO(DICODBER), 16},
    {"NAZEVOD1", tvNazevOd1, 48, vkText, "", 25, HO(NAZODBE1), 25},
    {"NAZEVOD2", tvNazevOd2, 49, vkText, "", 25, HO(NAZODBE2), 25},
    {"NAZEVOD3", tvNazevOd3, 50, vkText, "", 25, HO(NAZODBE3), 25},
    {"ADRESA01", tvAdresa01, 51, vkText, "", 25, HO(ADRESA1), 25},
    {"PSCP", tvPscP, 52, vkText, "99999", 5, HO(PSCPRIJ), 5, chPostCode},
    {"ADRESA02", tvAdresa02, 53, vkText, "", 25, HO(ADRESA2), 25},
    {"KONTAKT", tvKontakt, 40, vkText, "", 30, HO(KONTAKT), 30},
    {"SUAU", tvSuau, 54, vkText, "999999", 6, HO(SUAUODBE), 6, chAccount},
    {"STORNOFA", tvStornoFa, 55, vkText, "9999999999", 10, HO(STORNOFA), 10},
    {"DSP", tvDsp, 43, vkLong, "9999", 0, HO(SMLUVSPLAT), 0},
    {"PENALE", tvPenale, 56, vkReal, "99.999 %", 0, HO(PENALEPR), 99},
    {"FRM", tvFrm, 57, vkByte, "39", 0, HO(FORMULAR), 99},
    {"SKCEN", tvSkCen, 58, vkByte, "39", 0, HO(CISLCENIKU), 99},
    {"SP", tvSp, 59, vkReal, "###.## %", 0, HO(PRIRAZKA), 0},
    {"ZO", tvZo, 60, vkText, "!!", 2, HO(ZEME_KOD), 2, chCountry},
    {"TYPSUBJEKTU", tvTypSubjektu, 61, vkChoice, "", 18, HO(TYP_SUBJ), 8},
    {"PRIJEMC1", tvPrijemc1, 62, vkText, "", 20, HO(PRIJEMC1), 20},
    {"PRIJEMC2", tvPrijemc2, 63, vkText, "", 20, HO(PRIJEMC2), 20},
    {"KONPRIJ1", tvKonPrij1, 64, vkText, "", 20, HO(KONPRIJ1), 20},
    {"KONPRIJ2", tvKonPrij2, 65, vkText, "", 20, HO(KONPRIJ2), 20},
    {"PSCK", tvPscK, 67, vkText, "99999", 5, HO(PSCK), 5, chPostCode},
    {"OBECKPRIJ", tvObecKPrij, 66, vkText, "", 25, HO(OBECKPRIJ), 25},
    {"ZPUSDOPR", tvZpusDopr, 68, vkText, "", 25, HO(ZPUSDOPR), 25},
    {"STRED", tvStred, 69, vkText, "99999", 5, HO(STRED), 5, chCostCentre},
    {"DEALER", tvDealer, 70, vkText, "999999", 6, HO(CISDEALER), 6, chWorker},
    {"TRASA", tvTrasa, 71, vkWord, "99999", 0, HO(TRASA), 0},
    {"JEDVYSKL", tvJedVyskl, 72, vkText, "", 25, HO(JEDVYSKL), 25},
    {"VYSTAVIL", tvVystavil, 73, vkText, "", 20, HO(VYSTAVIL), 20},
    {"DATUSKUT", tvDatUskut, 74, vkDate, "", 0, HO(DENPOVIN), 0},
    {"DATVYSTA", tvDatVysta, 75, vkDate, "", 0, HO(DENODESL), 0},
    {"DATSPLAT", tvDatSplat, 76, vkDate, "", 0, HO(DENSPLAT), 0},
    {"FORMAUHR", tvFormaUhr, 77, vkChoice, "", 15, HO(FORMAUHR), 7, chNone, vcAlways, false, ckPaymentForm},
    {"DUVODZKR", tvDuvodZkr, 78, vkText, "", 17, HO(DUVODZKR), 17},
    {"POLE1", tvPole1, 79, vkText, "", 25, HO(POLE1), 25},
    {"POLE2", uint8_t(tvPole1 + 1), 80, vkText, "", 25, HO(POLE2), 25},
    {"POLE3", uint8_t(tvPole1 + 2), 81, vkText, "", 25, HO(POLE3), 25},
    {"POLE4", uint8_t(tvPole1 + 3), 82, vkText, "", 25, HO(POLE4), 25},
    {"POLE5", uint8_t(tvPole1 + 4), 83, vkText, "", 25, HO(POLE5), 25},
    {"POLE6", uint8_t(tvPole1 + 5), 84, vkText, "", 25, HO(POLE6), 25},
    {"Y", tvY, 85, vkText, "99", 2, HO(DRUHPOHYBU), 2, chMovementKind, vcMovementKinds},
    {"SKLD", tvSkld, 86, vkText, "99999", 5, HO(SKLADPREVO), 5, chWarehouse, vcStores},
};

// In the order the fields of a line are added (the cursor's order).
inline constexpr TVariable kLineVariables[] = {
    {"CPOL", tvCpol, 90, vkText, "999999", 6, LO(CISLOPOL), 6, chPriceListItem},
    {"SKLAD", tvSklad, 91, vkText, "99999", 5, LO(SKLAD), 5, chWarehouse, vcStockKept},
    {"CAROVYKOD", tvCaroVyKod, 87, vkText, "9999999999999", 13, LO(EAN13), 13, chBarcode, vcStockKept},
    {"SKLPOL", tvSklPol, 92, vkStockItem, "", 15, LO(SKLPOLOZ), 15, chStockItem, vcStockKept},
    {"PRIR", tvPrir, 94, vkReal, "###.##%", 0, LO(OPRIRAZKA), 0},
    {"L", tvL, 95, vkButton, "D", 1, -1, 0},
    {"CESAZ", tvCesaz, 96, vkText, "999999999999", 12, LO(JKPOV), 12},
    {"G", tvG, 93, vkText, "!!", 2, LO(KOD_ZEMEP), 2, chCountry},
    {"D%", tvDph, 97, vkReal, "##%", 0, LO(PROCDANE), 0, chNone, vcAlways, true},
    {"PRIZPLNE", tvPrizPlne, 98, vkChoice, "", 20, LO(PRIZNAK), 14, chNone, vcAlways, true},
    {"TEXTFA", tvTextFa, 99, vkText, "", 35, LO(TEXRADKU), 35},
    {"KUSY", tvKusy, 100, vkReal, "#########", 0, LO(KUSY), 0, chNone, vcPieces},
    {"MNOZVMJ", tvMnozVmj, 103, vkReal, "", 0, LO(VMJMNOZS), 0},
    {"VMJ", tvVmj, 102, vkText, "", 4, LO(VMJTEXT), 4},
    {"VX", tvVx, 105, vkChoice, "XXX", 3, LO(VMJNASOHMJ), 2},
    {"KOEFVMJ", tvKoefVmj, 104, vkReal, "#####.###", 0, LO(VMJKOEF), 0},
    {"ZS", tvZs, 101, vkChoice, "XXX", 3, LO(NESOUCTMNO), 2},
    {"MNOZS", tvMnozS, 106, vkReal, "", 0, LO(FAKTMNOZ), 0},
    {"PMNOZS", tvPMnozS, 107, vkReal, "", 0, LO(POZADMNO), 0},
    {"RMNOZS", tvRMnozS, 108, vkReal, "", 0, LO(REZERVACE), 0},
    {"MJ", tvMj, 109, vkText, "", 4, LO(JEDNOTKA), 4},
    {"CENA", tvCena, 110, vkReal, "", 0, LO(UPRJCENA), 0},
    {"CELK", tvCelk, 111, vkReal, "########.##", 0, LO(KCS), 0, chNone, vcAlways, true},
    {"CNASDPH", tvCnasDph, 88, vkReal, "########.##", 0, LO(JEDCENADPH), 0},
    {"CLKSDPH", tvClksDph, 89, vkReal, "########.##", 0, LO(HODN_S_DPH), 0, chNone, vcAlways, true},
    {"DOPLTEXT", tvDoplText, 112, vkText, "", 76, LO(DOPLUDAJ), 76},
};
// The order in which line columns are numbered.
inline constexpr uint8_t kLineSearchOrder[] = {
    tvCpol,     tvSklad,  tvCaroVyKod, tvSklPol, tvPrir,    tvL,       tvCesaz,   tvG,       tvDph,
    tvPrizPlne, tvTextFa, tvKusy,      tvVmj,    tvMnozVmj, tvKoefVmj, tvVx,      tvZs,      tvMnozS,
    tvPMnozS,   tvRMnozS, tvMj,        tvCena,   tvCelk,    tvCnasDph, tvClksDph, tvDoplText};

#undef HO
#undef LO

// Whether a variable's condition holds (skupFound: the customer's group was found).
bool ConditionHolds(TVarCondition c, bool skupFound);
// Adds the field of a variable at (row, column) bound to the record at base.
void AddVariableField(ui::TEntryScreen& s, const TVariable& v, std::string_view prompt, int promptColumn, int row,
                      int column, uint8_t* base, uint16_t help);

}  // namespace orb::trade::entry_vars
