/*
 * Holds the bounds of the installation record's settings in one table keyed by byte offset and
 * forces a record into them. Validation walks the table over the raw bytes of the record, corrects
 * in place each element that is out of bounds and writes one program-log line per correction. The
 * lookups answer from the same table, so a bound changed there takes effect both in the validation
 * and for callers asking for it. The table is constant and the only state touched is the record
 * passed in, or the shared one when none is passed. Offsets must match the stored layout of
 * TInstallationRecord exactly, since nothing here uses its member names.
 */
#include "records/shell/install_vars.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/kamenicky.h"
#include "base/le.h"
#include "base/program_hooks.h"
#include "base/real48.h"
#include "records/shell/install_record.h"

namespace orb::shell {
namespace {

// name, kind, offset, min, max, elements, stride
constexpr TInstallVariable kVariables[] = {
    {"DobaCekaniMonitor", ikWord, 3, 1, 9999, 1, 0},
    {"InsMinMarze", ikReal, 5, -500, 500, 1, 0},
    {"InsTypMarze", ikByte, 12, 1, 2, 1, 0},
    {"InsTypCeny", ikByte, 13, 1, 2, 1, 0},
    {"InsPathIni", ikString, 17, 0, 25, 1, 0},
    {"InsNrOfReadsEachWrite", ikWord, 44, 1, 10, 1, 0},
    {"OdUctu", ikString, 46, 0, 6, 1, 0},
    {"DoUctu", ikString, 53, 0, 6, 1, 0},
    {"SuAuR_UD", ikString, 60, 0, 6, 1, 0},
    {"PosledniDoklad_UD", ikString, 67, 0, 6, 1, 0},
    {"LptDefSoubor", ikString, 264, 0, 8, 4, 11},
    {"LptVystKod", ikByte, 273, 0, 4, 4, 11},
    {"LptReakce", ikByte, 274, 0, 50, 4, 11},
    {"SelFileFrm", ikString, 308, 0, 12, 1, 0},
    {"KodBanky", ikString, 322, 0, 4, 1, 0},
    {"VykonPenale", ikString, 337, 0, 4, 1, 0},
    {"StrediskoPenale", ikString, 342, 0, 5, 1, 0},
    {"Uzaverka", ikByte, 356, 0, 10, 1, 0},
    {"Tridit", ikByte, 359, 0, 2, 1, 0},
    {"PocetDniSplatnostiFakt", ikByte, 361, 0, 255, 1, 0},
    {"PocetDniSplatnostiDofa", ikByte, 362, 0, 255, 1, 0},
    {"PocetRadkuDokladuUhrady", ikByte, 365, 1, 100, 1, 0},
    {"VystupniSoubor", ikByte, 366, 1, 6, 1, 0},
    {"FormatDatumu", ikByte, 368, 1, 3, 1, 0},
    {"FormatCasu", ikByte, 369, 1, 3, 1, 0},
    {"VystupSestavy", ikByte, 370, 1, 4, 1, 0},
    {"VyskaT", ikWord, 373, 100, 5000, 1, 0},
    {"DelkaT", ikWord, 375, 1, 3000, 1, 0},
    {"UcetniObdobi", ikString, 379, 0, 5, 1, 0},
    {"UctyHlavniKniha", ikString, 396, 0, 60, 1, 0},
    {"UctyKartyADenik", ikString, 457, 0, 60, 1, 0},
    {"FnDelimit", ikString, 522, 0, 12, 1, 0},
    {"FnBinarni", ikString, 535, 0, 12, 1, 0},
    {"KeyRSZ", ikWord, 592, 0, 50, 1, 0},
    {"KeySLD", ikWord, 594, 0, 50, 1, 0},
    {"PenUstav", ikString, 600, 0, 20, 1, 0},
    {"UcetDoda", ikString, 621, 0, 16, 1, 0},
    {"MinDoklad141", ikString, 638, 0, 6, 1, 0},
    {"MaxDoklad141", ikString, 645, 0, 6, 1, 0},
    {"ZpusobDopr", ikString, 652, 0, 25, 1, 0},
    {"JednotkaVyskl", ikString, 678, 0, 25, 1, 0},
    {"DruhDoda", ikString, 704, 0, 6, 1, 0},
    {"DuvodZkrSplat", ikString, 711, 0, 17, 1, 0},
    {"KonstSymb", ikString, 729, 0, 4, 1, 0},
    {"SuAuPenale", ikString, 734, 0, 6, 1, 0},
    {"InsFormaUhrFaktury", ikByte, 741, 0, 6, 1, 0},
    {"InsPlatebPodm", ikByte, 742, 0, 1, 1, 0},
    {"Vystavil", ikString, 745, 0, 20, 1, 0},
    {"Doklad141Dofa", ikString, 767, 0, 6, 1, 0},
    {"CisUctuVrub", ikString, 784, 0, 16, 1, 0},
    {"KodBankyVrub", ikString, 801, 0, 4, 1, 0},
    {"CisUctuVrubUH", ikString, 806, 0, 16, 1, 0},
    {"KodBankyVrubUH", ikString, 823, 0, 4, 1, 0},
    {"MinDoklad143", ikString, 828, 0, 6, 1, 0},
    {"MaxDoklad143", ikString, 835, 0, 6, 1, 0},
    {"PocDnuSplatPenalFak", ikByte, 850, 0, 255, 1, 0},
    {"PocetKopiiFaktury", ikByte, 851, 1, 99, 1, 0},
    {"ZaokrouhleniPP ", ikByte, 855, 0, 3, 1, 0},
    {"OdpZaUcetnic", ikString, 856, 0, 24, 1, 0},
    {"OdpZaZaverku", ikString, 881, 0, 24, 1, 0},
    {"Telefon", ikString, 906, 0, 14, 1, 0},
    {"InsPohyb", ikString, 1015, 0, 20, 1, 0},
    {"InsSA_IcoOd", ikString, 1036, 0, 8, 1, 0},
    {"InsSA_IcoDo", ikString, 1045, 0, 8, 1, 0},
    {"UpominkuVystavil", ikString, 1067, 0, 20, 1, 0},
    {"SklPolMleko", ikString, 1089, 0, 11, 1, 0},
    {"InsTypTisku", ikByte, 1101, 0, 3, 1, 0},
    {"InsFrmTisku", ikString, 1102, 0, 12, 1, 0},
    {"Mesic_Od", ikByte, 1118, 1, 14, 1, 0},
    {"Mesic_Do", ikByte, 1119, 1, 14, 1, 0},
    {"PohybPrijem", ikString, 1120, 0, 2, 1, 0},
    {"InsPathSmeti", ikString, 1134, 0, 25, 1, 0},
    {"InsFrmExtDrive ", ikByte, 1160, 1, 26, 19, 1},
    {"PenaleStredDF", ikString, 1181, 0, 5, 1, 0},
    {"PenaleVykonDF", ikString, 1187, 0, 4, 1, 0},
    {"PenaleUcetDF", ikString, 1192, 0, 6, 1, 0},
    {"OdCeniku", ikString, 1213, 0, 6, 1, 0},
    {"DoCeniku", ikString, 1220, 0, 6, 1, 0},
    {"Adresar_Eximpo", ikString, 1227, 0, 32, 1, 0},
    {"PathExImpoSestav", ikString, 1260, 0, 30, 1, 0},
    {"PathExterniEditor", ikString, 1291, 0, 30, 1, 0},
    {"ZavStred", ikString, 1322, 0, 5, 1, 0},
    {"SuAuKurzovniZisk", ikString, 1329, 0, 6, 1, 0},
    {"SuAuKurzovniZtrata", ikString, 1336, 0, 6, 1, 0},
    {"StartDoklad", ikString, 1343, 0, 6, 1, 0},
    {"AttrProZhasnuti", ikByte, 1359, 0, 255, 1, 0},
    {"UcDPH_Tuz5in", ikString, 1362, 0, 6, 1, 0},
    {"SuAuDphTuz23in", ikString, 1369, 0, 6, 1, 0},
    {"SuAuDphZah5in", ikString, 1376, 0, 6, 1, 0},
    {"SuAuDphZah23in", ikString, 1383, 0, 6, 1, 0},
    {"TypOdberateleOd", ikByte, 1432, 0, 99, 1, 0},
    {"aDP_Fakt", ikString, 1434, 0, 2, 1, 0},
    {"aDP_Dodl", ikString, 1437, 0, 2, 1, 0},
    {"SuAuZaokrVynosy", ikString, 1440, 0, 6, 1, 0},
    {"SuAuZaokrNaklady", ikString, 1447, 0, 6, 1, 0},
    {"StredZaokr", ikString, 1454, 0, 5, 1, 0},
    {"VykonZaokr", ikString, 1460, 0, 4, 1, 0},
    {"TypOdberateleDo", ikByte, 1465, 0, 99, 1, 0},
    {"InsDphVyvoz", ikByte, 1466, 0, 13, 1, 0},
    {"aDP_Prod", ikString, 1467, 0, 2, 1, 0},
    {"aDP_Obje", ikString, 1470, 0, 2, 1, 0},
    {"SuAuDphTuz5out", ikString, 1474, 0, 6, 1, 0},
    {"SuAuDphTuz23out", ikString, 1481, 0, 6, 1, 0},
    {"ZaokrouhleniHS", ikByte, 1489, 0, 3, 1, 0},
    {"gKalkPole", ikByte, 1499, 0, 255, 1, 0},
    {"InsFakturaRVN", ikString, 1508, 0, 10, 1, 0},
    {"ObdobiFakt_Od", ikString, 1519, 0, 5, 1, 0},
    {"ObdobiFakt_Do", ikString, 1525, 0, 5, 1, 0},
    {"SaldoDruh_Vy", ikByte, 1533, 0, 2, 1, 0},
    {"PoslUzaObdobi", ikString, 1545, 0, 5, 1, 0},
    {"KurzVykon", ikString, 1551, 0, 4, 1, 0},
    {"KurzStred", ikString, 1556, 0, 5, 1, 0},
    {"PrikazDoklad", ikString, 1570, 0, 6, 1, 0},
    {"CrtVystKod ", ikByte, 1578, 0, 4, 1, 0},
    {"SuAuR_UD_P", ikString, 1596, 0, 6, 1, 0},
    {"PosledniDoklad_UD_P", ikString, 1603, 0, 6, 1, 0},
    {"TrideniPrikazu ", ikByte, 1611, 0, 2, 1, 0},
    {"DelkaStranyTisku", ikByte, 1612, 10, 240, 1, 0},
    {"InsKeyb_WordType", ikByte, 1633, 0, 3, 1, 0},
    {"XLenSklPol", ikByte, 1663, 6, 15, 1, 0},
    {"MaskaSklPol", ikString, 1664, 0, 20, 1, 0},
    {"LenMaskSklPol", ikByte, 1690, 6, 30, 1, 0},
    {"PocetMistMnozstvi", ikByte, 1695, 1, 4, 1, 0},
    {"InsStanice", ikByte, 1702, 0, 255, 1, 0},
    {"PosledniDoklad_ZA", ikString, 1703, 0, 6, 1, 0},
    {"PosledniEvDoklad_ZA", ikString, 1710, 0, 6, 1, 0},
    {"InsSuAuUkonceniZakaz", ikString, 1727, 0, 6, 1, 0},
    {"InsFormaUhrObjednavky", ikByte, 1740, 0, 6, 1, 0},
    {"InsFormaUhrDodListy", ikByte, 1741, 0, 6, 1, 0},
    {"InsFormaUhrProdejna", ikByte, 1742, 0, 6, 1, 0},
    {"InsFormaUhrNabidka", ikByte, 1743, 0, 6, 1, 0},
    {"InsFormaUhrKalkulace", ikByte, 1744, 0, 6, 1, 0},
    {"KeyRVY", ikWord, 1746, 0, 1000, 1, 0},
    {"VyberFakt_Od10", ikString, 1750, 0, 10, 1, 0},
    {"VyberFakt_Do10", ikString, 1761, 0, 10, 1, 0},
    {"InsFrmPorizeniFakt", ikString, 1774, 0, 12, 1, 0},
    {"InsFrmTiskFak", ikString, 1787, 0, 12, 1, 0},
    {"InsFrmPorizeniUpom", ikString, 1800, 0, 12, 1, 0},
    {"InsFrmTiskUpom", ikString, 1813, 0, 12, 1, 0},
    {"InsFrmPorizeniPena", ikString, 1826, 0, 12, 1, 0},
    {"InsFrmTiskPena", ikString, 1839, 0, 12, 1, 0},
    {"InsFrmPorizeniNabidka", ikString, 1852, 0, 12, 1, 0},
    {"InsFrmTiskNabidka", ikString, 1865, 0, 12, 1, 0},
    {"InsFrmPorizeniProdejna", ikString, 1878, 0, 12, 1, 0},
    {"InsFrmTiskProdejn", ikString, 1891, 0, 12, 1, 0},
    {"InsFrmPorizeniPrijateObjed", ikString, 1904, 0, 12, 1, 0},
    {"InsFrmTiskPrijateObje", ikString, 1917, 0, 12, 1, 0},
    {"InsFrmPorizeniVystaveneObjed", ikString, 1930, 0, 12, 1, 0},
    {"InsFrmTiskVystaveneObjed", ikString, 1943, 0, 12, 1, 0},
    {"InsFrmPorizeniDodList", ikString, 1956, 0, 12, 1, 0},
    {"InsFrmTiskDodList", ikString, 1969, 0, 12, 1, 0},
    {"InsFrmPorizeniKalkulace", ikString, 1982, 0, 12, 1, 0},
    {"InsFrmTiskKalkulace", ikString, 1995, 0, 12, 1, 0},
    {"InsHelpChoice", ikWord, 2008, 0, 2000, 1, 0},
    {"ZpozdeniVypisu", ikByte, 2011, 0, 100, 1, 0},
    {"PohybVydej", ikString, 2012, 0, 2, 1, 0},
    {"InsVyrobKonst", ikByte, 2142, 0, 3, 1, 0},
    {"InsUcetZiskuAZtrat", ikString, 2143, 0, 6, 1, 0},
    {"InsKonecUcRozvazny", ikString, 2150, 0, 6, 1, 0},
    {"InsPocatUcRozvazny", ikString, 2157, 0, 6, 1, 0},
    {"InsUcHospodaVysled", ikString, 2164, 0, 6, 1, 0},
    {"InsDokladPro13Mesc", ikString, 2171, 0, 6, 1, 0},
    {"InsDokladPro14Mesc", ikString, 2178, 0, 6, 1, 0},
    {"InsExterniStmivacFN", ikString, 2187, 0, 20, 1, 0},
    {"InsCilRealizaceObj", ikByte, 2208, 0, 5, 1, 0},
    {"InsLastMenuCommand", ikByte, 2210, 0, 27, 1, 0},
    {"ExtArc", ikString, 2213, 0, 3, 1, 0},
    {"ProgAr", ikString, 2217, 0, 12, 1, 0},
    {"ProgDeArc", ikString, 2230, 0, 12, 1, 0},
    {"ComAr", ikString, 2243, 0, 20, 1, 0},
    {"ComDeArc", ikString, 2264, 0, 20, 1, 0},
    {"FNameArc", ikString, 2285, 0, 8, 7, 9},
    {"SelectArc", ikString, 2348, 0, 34, 7, 35},
    {"InsAktualniPoziceMenu", ikWord, 2657, 0, 838, 1, 0},
    {"ChoiceVykaz", ikWord, 2669, 1, 100, 1, 0},
    {"PickVykaz", ikWord, 2671, 1, 100, 1, 0},
    {"dbx_AddDbf ", ikByte, 2673, 0, 3, 1, 0},
    {"InsDelayTime", ikWord, 2679, 0, 1000, 1, 0},
    {"InsMinuleObdobi", ikString, 2681, 0, 5, 1, 0},
    {"InsDoklSumSaldo", ikString, 2692, 0, 6, 1, 0},
    {"InsSP_Produkce", ikString, 2702, 0, 2, 1, 0},
    {"InsSP_Spotreba", ikString, 2705, 0, 2, 1, 0},
    {"InsSP_SkladSurovin", ikString, 2708, 0, 5, 1, 0},
    {"InsSP_ObdobiOD", ikString, 2714, 0, 5, 1, 0},
    {"InsSP_ObdobiDO", ikString, 2720, 0, 5, 1, 0},
    {"InsDnk_DpOd", ikString, 2732, 0, 2, 1, 0},
    {"InsDnk_DpDo", ikString, 2735, 0, 2, 1, 0},
    {"InsDnk_SkladOD", ikString, 2738, 0, 5, 1, 0},
    {"InsDnk_SkladDO", ikString, 2744, 0, 5, 1, 0},
    {"InsPathLst", ikString, 2760, 0, 25, 1, 0},
    {"InsPathTmp", ikString, 2786, 0, 25, 1, 0},
    {"InsIcoOd", ikString, 2813, 0, 8, 1, 0},
    {"InsIcoDo", ikString, 2822, 0, 8, 1, 0},
    {"InsSelZnak", ikWord, 2851, 0, 100, 1, 0},
    {"SuAuKurzovniPrevod", ikString, 2853, 0, 6, 1, 0},
    {"InsPathDoc", ikString, 2870, 0, 25, 1, 0},
    {"InsPathLeg", ikString, 2896, 0, 25, 1, 0},
    {"InsPathFrm", ikString, 2922, 0, 25, 1, 0},
    {"InsPathDfp", ikString, 2948, 0, 25, 1, 0},
    {"InsPathPrn", ikString, 2974, 0, 25, 1, 0},
    {"SetupPrnName", ikString, 3000, 0, 24, 4, 25},
    {"InsOutFName", ikString, 3100, 0, 12, 1, 0},
    {"InsPathArchiv", ikString, 3113, 0, 25, 1, 0},
    {"", ikByte, 3147, 10, 35, 1, 0},
    {"InsPathEI_", ikString, 3148, 0, 25, 1, 0},
    {"TimeAlarm", ikWord, 3177, 1, 2000, 1, 0},
    {"MaskaDbfCom", ikString, 3182, 0, 12, 1, 0},
    {"MaskaAgro", ikString, 3195, 0, 12, 1, 0},
    {"MaskaDaxo", ikString, 3208, 0, 12, 1, 0},
    {"InsFrmExtSpoj", ikString, 3226, 0, 12, 1, 0},
    {"InsFaktDL", ikByte, 3245, 0, 1, 1, 0},
    {"InsUctyJU", ikString, 3249, 0, 24, 1, 0},
    {"UctySaldo", ikString, 3280, 0, 60, 1, 0},
    {"InsObd_Od", ikString, 3341, 0, 5, 1, 0},
    {"InsObd_Do", ikString, 3347, 0, 5, 1, 0},
    {"InsIsamLockTimeOut", ikWord, 3355, 10, 1536, 1, 0},
    {"InsIsamLockTimeOut", ikWord, 3357, 2, 8, 1, 0},
    {"InsIsamLockTimeOut", ikWord, 3359, 10, 256, 1, 0},
    {"ZpozdeniMakro", ikWord, 3363, 0, 999, 1, 0},
    {"InsTypRadkuProhlZasob", ikByte, 3372, 1, 2, 1, 0},
    {"InsVideoMode ", ikByte, 3379, 1, 13, 1, 0},
    {"InsDrPohRVN", ikString, 3380, 0, 2, 1, 0},
    {"InsTypRamecku", ikByte, 3393, 0, 6, 1, 0},
    {"InsFonty ", ikByte, 3397, 0, 2, 1, 0},
    {"KurzZakazka", ikString, 3398, 0, 4, 1, 0},
    {"KurzStroj", ikString, 3403, 0, 4, 1, 0},
    {"KurzPozemStaj", ikString, 3408, 0, 5, 1, 0},
    {"KurzOJ2", ikString, 3414, 0, 6, 1, 0},
    {"InsTypMasky ", ikByte, 3422, 0, 3, 1, 0},
    {"idPrikaz", ikByte, 3423, 0, 255, 1, 0},
    {"InsFrmSpecKontr", ikString, 3446, 0, 12, 1, 0},
    {"InsFrmSpecKontrUsr", ikString, 3459, 0, 12, 1, 0},
    {"StartFaktura", ikString, 3494, 0, 10, 1, 0},
    {"KeyPLN", ikWord, 3505, 0, 100, 1, 0},
    {"RokPLN", ikWord, 3507, 1990, 2050, 1, 0},
    {"InsVyslRok ", ikBool, 0, 0, 1, 1, 0},
    {"CtvrtletniZO", ikBool, 1, 0, 1, 1, 0},
    {"ZhasinatMonitor", ikBool, 2, 0, 1, 1, 0},
    {"InsTestMinMarze", ikBool, 11, 0, 1, 1, 0},
    {"InsOpakujSklad", ikBool, 14, 0, 1, 1, 0},
    {"InsUpravitUcetBa", ikBool, 15, 0, 1, 1, 0},
    {"InsCopyStred", ikBool, 16, 0, 1, 1, 0},
    {"InsVyslSkStred", ikBool, 43, 0, 1, 1, 0},
    {"VypisPodleFaktury ", ikBool, 321, 0, 1, 1, 0},
    {"CisFaDoLikvidace", ikBool, 335, 0, 1, 1, 0},
    {"NecistitCenik", ikBool, 336, 0, 1, 1, 0},
    {"SignalizaceAnoNe", ikBool, 357, 0, 1, 1, 0},
    {"PovolEditUzivatele", ikBool, 358, 0, 1, 1, 0},
    {"TrideniDo1000KcsProUhradu", ikBool, 360, 0, 1, 1, 0},
    {"VypisVolnouPamet", ikBool, 371, 0, 1, 1, 0},
    {"Zvuk", ikBool, 372, 0, 1, 1, 0},
    {"InsNoControlVS", ikBool, 589, 0, 1, 1, 0},
    {"InsNoveZaokrouhleni", ikBool, 590, 0, 1, 1, 0},
    {"PosunNazvuHK", ikBool, 591, 0, 1, 1, 0},
    {"KusyZvirat", ikBool, 743, 0, 1, 1, 0},
    {"UctovatDofa", ikBool, 921, 0, 1, 1, 0},
    {"UctovatOdFa", ikBool, 922, 0, 1, 1, 0},
    {"UctovatBanka", ikBool, 923, 0, 1, 1, 0},
    {"UctovatUcetDokl", ikBool, 924, 0, 1, 1, 0},
    {"ZakazKontrolyUctovani", ikBool, 927, 0, 1, 1, 0},
    {"InsOpakovatPJ", ikBool, 1012, 0, 1, 1, 0},
    {"OutPrgOn", ikBool, 1013, 0, 1, 1, 0},
    {"KontrolaMSaldo", ikBool, 1014, 0, 1, 1, 0},
    {"PrecislovatFakt", ikBool, 1060, 0, 1, 1, 0},
    {"PrepocitatMnozstvi", ikBool, 1088, 0, 1, 1, 0},
    {"InsUkazTisk", ikBool, 1115, 0, 1, 1, 0},
    {"InsSaldoPodleICO", ikBool, 1116, 0, 1, 1, 0},
    {"InsAnalStornoObj", ikBool, 1117, 0, 1, 1, 0},
    {"InsFiltrSklad", ikBool, 1123, 0, 1, 1, 0},
    {"InsOpakujRVN", ikBool, 1124, 0, 1, 1, 0},
    {"Soukr", ikBool, 1133, 0, 1, 1, 0},
    {"InsExtDrive", ikBool, 1179, 0, 1, 1, 0},
    {"InsExtDriveFMode", ikBool, 1180, 0, 1, 1, 0},
    {"RozdilneCislovaniFF ", ikBool, 1211, 0, 1, 1, 0},
    {"ZarovnatUcetZPravaMezerami", ikBool, 1212, 0, 1, 1, 0},
    {"AutUctovatVystFakt", ikBool, 1328, 0, 1, 1, 0},
    {"UctovatSklady", ikBool, 1351, 0, 1, 1, 0},
    {"UctovatMajetek", ikBool, 1361, 0, 1, 1, 0},
    {"InsSumSA_X", ikBool, 1426, 0, 1, 1, 0},
    {"InsSumSA_XX", ikBool, 1427, 0, 1, 1, 0},
    {"InsSumSA_XXX", ikBool, 1428, 0, 1, 1, 0},
    {"InsSumSA_SuAu", ikBool, 1429, 0, 1, 1, 0},
    {"InsSumSA_SuAuFa", ikBool, 1430, 0, 1, 1, 0},
    {"InsSumSA_Total", ikBool, 1431, 0, 1, 1, 0},
    {"ObnovitDokladZas", ikBool, 1433, 0, 1, 1, 0},
    {"UctovatPenale", ikBool, 1473, 0, 1, 1, 0},
    {"AutOznamAkce", ikBool, 1488, 0, 1, 1, 0},
    {"PlatceSpotDane", ikBool, 1490, 0, 1, 1, 0},
    {"InsTestRVN", ikBool, 1506, 0, 1, 1, 0},
    {"InsVstupRVN", ikBool, 1507, 0, 1, 1, 0},
    {"VysledekHK", ikBool, 1531, 0, 1, 1, 0},
    {"InsHK_XXXXXX", ikBool, 1532, 0, 1, 1, 0},
    {"SuNovaStranka", ikBool, 1537, 0, 1, 1, 0},
    {"InsHlavKniha", ikBool, 1562, 0, 1, 1, 0},
    {"InsVyslStred", ikBool, 1563, 0, 1, 1, 0},
    {"InsVyslStrVyk", ikBool, 1564, 0, 1, 1, 0},
    {"InsVyslVykon", ikBool, 1565, 0, 1, 1, 0},
    {"InsVyslZakaz", ikBool, 1566, 0, 1, 1, 0},
    {"InsVyslStroj", ikBool, 1567, 0, 1, 1, 0},
    {"InsVyslPozem", ikBool, 1568, 0, 1, 1, 0},
    {"InsSaldo", ikBool, 1569, 0, 1, 1, 0},
    {"PrecislovatDofa", ikBool, 1579, 0, 1, 1, 0},
    {"PovinyVykon", ikBool, 1580, 0, 1, 1, 0},
    {"PovinyStred", ikBool, 1581, 0, 1, 1, 0},
    {"PovinyZakaz", ikBool, 1582, 0, 1, 1, 0},
    {"PovinyStroj", ikBool, 1583, 0, 1, 1, 0},
    {"PovinyPozem", ikBool, 1584, 0, 1, 1, 0},
    {"PovinyOdCes", ikBool, 1585, 0, 1, 1, 0},
    {"PovinyJaTri", ikBool, 1586, 0, 1, 1, 0},
    {"PovinyOJ2", ikBool, 1587, 0, 1, 1, 0},
    {"PovinyPSC", ikBool, 1588, 0, 1, 1, 0},
    {"PovinySlevy", ikBool, 1589, 0, 1, 1, 0},
    {"PovinyObaly", ikBool, 1590, 0, 1, 1, 0},
    {"PovinyNabidka", ikBool, 1591, 0, 1, 1, 0},
    {"PovinyKalkulace", ikBool, 1592, 0, 1, 1, 0},
    {"PovinyObjedna", ikBool, 1593, 0, 1, 1, 0},
    {"PovinyDodList", ikBool, 1594, 0, 1, 1, 0},
    {"InsVyslZavod", ikBool, 1595, 0, 1, 1, 0},
    {"UpravaVystFaktur01", ikBool, 1610, 0, 1, 1, 0},
    {"AutUpravCeny", ikBool, 1660, 0, 1, 1, 0},
    {"DoplnitZPrava", ikBool, 1661, 0, 1, 1, 0},
    {"PocatecniStav", ikBool, 1685, 0, 1, 1, 0},
    {"DodacimListem", ikBool, 1686, 0, 1, 1, 0},
    {"VystavenouFakturou", ikBool, 1687, 0, 1, 1, 0},
    {"PokladnimDokladem", ikBool, 1688, 0, 1, 1, 0},
    {"PrijatouObjednavkou", ikBool, 1689, 0, 1, 1, 0},
    {"InsVyslStrZakaz", ikBool, 1696, 0, 1, 1, 0},
    {"InsVyslStrVykonZakaz", ikBool, 1697, 0, 1, 1, 0},
    {"InsVyslStrStroj", ikBool, 1698, 0, 1, 1, 0},
    {"InsVyslStrVykonStroj", ikBool, 1699, 0, 1, 1, 0},
    {"InsVyslStrPozem", ikBool, 1700, 0, 1, 1, 0},
    {"InsVyslStrPozemVykon", ikBool, 1701, 0, 1, 1, 0},
    {"InsTestMaxMarze", ikBool, 1723, 0, 1, 1, 0},
    {"InsTestMatZas", ikBool, 1724, 0, 1, 1, 0},
    {"InsTestMatZas_Prev", ikBool, 1725, 0, 1, 1, 0},
    {"InsUzaverZakaz", ikBool, 1726, 0, 1, 1, 0},
    {"InsPodmVyslMnoziny", ikBool, 1734, 0, 1, 1, 0},
    {"InsTestPohZas", ikBool, 1735, 0, 1, 1, 0},
    {"InsTestPohZas_Prev", ikBool, 1736, 0, 1, 1, 0},
    {"InsTestPorZas", ikBool, 1737, 0, 1, 1, 0},
    {"InsTestDtmZasHR", ikBool, 1739, 0, 1, 1, 0},
    {"InsExpDatProGrafy", ikBool, 1745, 0, 1, 1, 0},
    {"InsVypisCZK", ikBool, 1748, 0, 1, 1, 0},
    {"InsSaCM", ikBool, 1749, 0, 1, 1, 0},
    {"ZakazSignalizace", ikBool, 2010, 0, 1, 1, 0},
    {"InsSlevaPC_OK", ikBool, 2021, 0, 1, 1, 0},
    {"InsZakazHelpProAlt", ikBool, 2185, 0, 1, 1, 0},
    {"InsExterniStmivacOK", ikBool, 2186, 0, 1, 1, 0},
    {"InsVypisDoklad", ikBool, 2211, 0, 1, 1, 0},
    {"InsSouctovaSleva", ikBool, 2212, 0, 1, 1, 0},
    {"RGB_Saved", ikBool, 2644, 0, 1, 1, 0},
    {"InsSumSA_Line", ikBool, 2659, 0, 1, 1, 0},
    {"InsKarty_Total", ikBool, 2660, 0, 1, 1, 0},
    {"dbx_Message", ikBool, 2674, 0, 1, 1, 0},
    {"dbx_MakePath", ikBool, 2675, 0, 1, 1, 0},
    {"InsTextUK", ikBool, 2676, 0, 1, 1, 0},
    {"InsTextHK", ikBool, 2677, 0, 1, 1, 0},
    {"InsMSaldo", ikBool, 2678, 0, 1, 1, 0},
    {"InsAllScreen", ikBool, 2688, 0, 1, 1, 0},
    {"InsEvidObjedNaSklKarte", ikBool, 2689, 0, 1, 1, 0},
    {"InsInpSumSaldo", ikBool, 2690, 0, 1, 1, 0},
    {"InsOutSumSaldo", ikBool, 2691, 0, 1, 1, 0},
    {"InsKlavQWERTZ", ikBool, 2699, 0, 1, 1, 0},
    {"InsSouctovatDenik", ikBool, 2700, 0, 1, 1, 0},
    {"InsSouctovatKarty", ikBool, 2701, 0, 1, 1, 0},
    {"InsHK_Texty", ikBool, 2726, 0, 1, 1, 0},
    {"InsSumHK_XXX", ikBool, 2727, 0, 1, 1, 0},
    {"InsSumHK_XX", ikBool, 2728, 0, 1, 1, 0},
    {"InsSumHK_X", ikBool, 2729, 0, 1, 1, 0},
    {"InsDnk_SortSkl", ikBool, 2730, 0, 1, 1, 0},
    {"InsDnk_SumDokl", ikBool, 2731, 0, 1, 1, 0},
    {"InsAutZapisNabidky", ikBool, 2750, 0, 1, 1, 0},
    {"InsPodminkyKarty", ikBool, 2751, 0, 1, 1, 0},
    {"InsUlozPriznakZprac", ikBool, 2752, 0, 1, 1, 0},
    {"DanOJsouUctO", ikBool, 2753, 0, 1, 1, 0},
    {"InsMazatSestavy", ikBool, 2812, 0, 1, 1, 0},
    {"InsZapocetNula", ikBool, 2843, 0, 1, 1, 0},
    {"InsSortZFCastka", ikBool, 2844, 0, 1, 1, 0},
    {"InsKontrUctDPH", ikBool, 2850, 0, 1, 1, 0},
    {"DvaRadkyKnihyDF", ikBool, 2866, 0, 1, 1, 0},
    {"DvaRadkyKnihyOF", ikBool, 2867, 0, 1, 1, 0},
    {"UdRadkyBezVS", ikBool, 2868, 0, 1, 1, 0},
    {"InsKalkulZ", ikBool, 2869, 0, 1, 1, 0},
    {"InsOznacVetyUcetUza", ikBool, 3174, 0, 1, 1, 0},
    {"InsOznacVetyDphUza", ikBool, 3175, 0, 1, 1, 0},
    {"AutOznamAkceMenu", ikBool, 3176, 0, 1, 1, 0},
    {"UzavreneObdobi", ikBool, 3179, 0, 1, 1, 0},
    {"SumBankaStrana", ikBool, 3180, 0, 1, 1, 0},
    {"ZakazVazbyMeziCisel", ikBool, 3181, 0, 1, 1, 0},
    {"DatSplPodleHotov", ikBool, 3224, 0, 1, 1, 0},
    {"ImportFileMode", ikBool, 3225, 0, 1, 1, 0},
    {"OdpisProdejnou", ikBool, 3239, 0, 1, 1, 0},
    {"OdpisObjednavkou", ikBool, 3240, 0, 1, 1, 0},
    {"SlevaCilovyDoklad", ikBool, 3241, 0, 1, 1, 0},
    {"BlokovaniPristupu", ikBool, 3242, 0, 1, 1, 0},
    {"ZakazOpravyDZ", ikBool, 3243, 0, 1, 1, 0},
    {"InsVyslOJ2", ikBool, 3244, 0, 1, 1, 0},
    {"InsLogIn", ikBool, 3246, 0, 1, 1, 0},
    {"InsSelPenal", ikBool, 3353, 0, 1, 1, 0},
    {"KontrolaObdobiFA", ikBool, 3354, 0, 1, 1, 0},
    {"InsReal_PuvodniCisObjed", ikBool, 3361, 0, 1, 1, 0},
    {"InsBerVypocitCenu", ikBool, 3362, 0, 1, 1, 0},
    {"InsZakazDuplDoklPokl", ikBool, 3371, 0, 1, 1, 0},
    {"InsEvidencniFaktury", ikBool, 3373, 0, 1, 1, 0},
    {"InsUseSpecChar", ikBool, 3374, 0, 1, 1, 0},
    {"InsOpravImpBanky", ikBool, 3375, 0, 1, 1, 0},
    {"InsReklama", ikBool, 3376, 0, 1, 1, 0},
    {"InsEraseEmptyFile", ikBool, 3377, 0, 1, 1, 0},
    {"InsTriditKarty", ikBool, 3383, 0, 1, 1, 0},
    {"InsSumObratyCM", ikBool, 3390, 0, 1, 1, 0},
    {"InsKontrBankyDatumObdobi", ikBool, 3391, 0, 1, 1, 0},
    {"InsBankaTxtStrany", ikBool, 3392, 0, 1, 1, 0},
    {"InsExplode", ikBool, 3396, 0, 1, 1, 0},
    {"InsEditacePrikazu", ikBool, 3421, 0, 1, 1, 0},
    {"PrikazNovyDoklad", ikBool, 3424, 0, 1, 1, 0},
    {"InsKomplKlic", ikBool, 3433, 0, 1, 1, 0},
    {"InsSpOtevren", ikBool, 3434, 0, 1, 1, 0},
    {"InsLeveOknoDir", ikBool, 3435, 0, 1, 1, 0},
    {"InsSpecKontrOn", ikBool, 3436, 0, 1, 1, 0},
    {"InsHlidatNeuhrFA", ikBool, 3439, 0, 1, 1, 0},
    {"MaPlanOdpisy", ikBool, 3444, 0, 1, 1, 0},
    {"InsAV_Prot", ikBool, 3478, 0, 1, 1, 0},
    {"InsPrepEuroKoef", ikBool, 3485, 0, 1, 1, 0},
    {"InsRozbor0DPH", ikBool, 3488, 0, 1, 1, 0},
    {"InsNovyVypocetCiziMeny", ikBool, 3493, 0, 1, 1, 0},
    {"InsPlanStred", ikBool, 3515, 0, 1, 1, 0},
    {"InsPlanVykon", ikBool, 3516, 0, 1, 1, 0},
    {"InsPlanZakaz", ikBool, 3517, 0, 1, 1, 0},
    {"InsPlanStroj", ikBool, 3518, 0, 1, 1, 0},
    {"InsPlanPozem", ikBool, 3519, 0, 1, 1, 0},
    {"InsPlanOJ2", ikBool, 3520, 0, 1, 1, 0},
    {"JU_Sum3", ikBool, 3521, 0, 1, 1, 0},
    {"JU_Sum2", ikBool, 3522, 0, 1, 1, 0},
    {"JU_Sum1", ikBool, 3523, 0, 1, 1, 0},
    {"JU_Special", ikBool, 3524, 0, 1, 1, 0},
    {"InsVypisTypuDPH", ikBool, 3525, 0, 1, 1, 0},
    {"PriDph_BeznyDD", ikBool, 3526, 0, 1, 1, 0},
    {"PriDph_ZjednDD", ikBool, 3527, 0, 1, 1, 0},
    {"PriDph_DDobrop", ikBool, 3528, 0, 1, 1, 0},
    {"PriDph_DVrubop", ikBool, 3529, 0, 1, 1, 0},
    {"PriDph_OprZakl", ikBool, 3530, 0, 1, 1, 0},
    {"PriDph_Pouziti", ikBool, 3531, 0, 1, 1, 0},
    {"PriDph_Opravny", ikBool, 3532, 0, 1, 1, 0},
    {"PriDph_Vracene", ikBool, 3533, 0, 1, 1, 0},
    {"PriDph_Neni_DD", ikBool, 3534, 0, 1, 1, 0},
    {"PriDph_UprOdpo", ikBool, 3535, 0, 1, 1, 0},
    {"UskDph_BeznyDD", ikBool, 3536, 0, 1, 1, 0},
    {"UskDph_ZjednDD", ikBool, 3537, 0, 1, 1, 0},
    {"UskDph_DDobrop", ikBool, 3538, 0, 1, 1, 0},
    {"UskDph_DVrubop", ikBool, 3539, 0, 1, 1, 0},
    {"UskDph_OprZakl", ikBool, 3540, 0, 1, 1, 0},
    {"UskDph_Pouziti", ikBool, 3541, 0, 1, 1, 0},
    {"UskDph_Opravny", ikBool, 3542, 0, 1, 1, 0},
    {"UskDph_Vracene", ikBool, 3543, 0, 1, 1, 0},
    {"UskDph_Neni_DD", ikBool, 3544, 0, 1, 1, 0},
    {"UskDph_UprOdpo", ikBool, 3545, 0, 1, 1, 0},
    {"FrmBankyOK", ikBool, 3546, 0, 1, 1, 0},
    {"UctovatDKP", ikBool, 3553, 0, 1, 1, 0},
};

// Cuts the name to 20 characters for the log: "InsFrmPorizeniVystaveneObjed" is shown as
// "InsFrmPorizeniVystav". Shorter names come back whole, including the trailing space some table
// names carry ("InsVyslRok "). The names are plain ASCII, so cutting by bytes cannot split a
// character.
std::string DisplayName(const TInstallVariable& v) { return std::string(v.name).substr(0, 20); }

// Prints whole numbers only: bytes, words, text lengths and their bounds, which a double holds
// exactly. A fraction would be rounded away, so reals go through Real10.
std::string Decimal(double v) {
  char b[32];
  // The widest value passed here is a 16-bit word, five digits, so 32 bytes leave ample room;
  // snprintf ends the text with a zero in any case.
  std::snprintf(b, sizeof b, "%.0f", v);
  return b;
}

// Right-aligns to at least ten characters with four decimals, so 500 becomes "  500.0000" and -500
// becomes " -500.0000". The padding spaces are part of the log line.
std::string Real10(double v) {
  char b[64];
  // Ten is a minimum width, not a limit. A damaged six-byte real can reach about 1.7e38, which
  // prints as 39 digits plus the decimals and perhaps a sign, and that still fits into 64 bytes.
  std::snprintf(b, sizeof b, "%10.4f", v);
  return b;
}

}  // namespace

// The span refers to the constant table itself, so it and pointers to its entries stay valid for
// the whole run. Non-switch entries come first and the switches (ikBool) after them, each group in
// rising offset; the table as a whole is therefore not sorted by offset and cannot be searched by
// bisection.
std::span<const TInstallVariable> InstallVariables() { return kVariables; }

// Finds the entry whose bytes contain the offset, not just the one that starts there: offsets 3
// and 4 both give the word DobaCekaniMonitor. The search goes by offset because names are not
// unique; InsIsamLockTimeOut stands for three words (3355, 3357, 3359) with different bounds. The
// entries do not overlap, so at most one can match and the order of the table does not affect the
// answer. A new entry must keep to that, or the earlier one would hide it.
const TInstallVariable* FindInstallVariable(uint16_t offset) {
  for (const TInstallVariable& v : kVariables) {
    // Bytes taken by one element. A text needs its maximum length plus the length byte in front:
    // OdUctu with maximum 6 takes 46 to 52, and DoUctu starts at 53. For texts the max column thus
    // also fixes the storage size, so raising it without moving the following fields would make
    // two entries claim the same bytes.
    size_t width = v.kind == ikString ? size_t(v.max) + 1 : v.kind == ikWord ? 2 : v.kind == ikReal ? 6 : 1;
    for (int i = 0; i < v.count; ++i) {
      // Arrays are stepped by stride, which may be larger than the element because fields of one
      // slot are interleaved. The printer slots are 11 bytes apart: name at 264, LptVystKod at
      // 273, LptReakce at 274, and the next name at 275. Offset 284 is therefore 273 + 1 * 11, the
      // second element of LptVystKod. Single settings have count 1 and stride 0, which is harmless
      // as i stays 0.
      size_t at = v.offset + size_t(i) * v.stride;
      if (offset >= at && offset < at + width) return &v;
    }
  }
  // Reached for bytes that have no entry, such as the format number at 925 or the side-balance
  // switch at 976. Those bytes are not checked by the validation either.
  return nullptr;
}

// Gives the bounds in the unit of the entry's kind: the value for numbers, 0 and 1 for switches,
// and for texts the permitted length rather than anything about the content. Offset 322 (KodBanky)
// gives 0 and 4, meaning up to four characters. For an array every element has the same bounds.
bool InstallVariableBounds(uint16_t offset, double& min, double& max) {
  const TInstallVariable* v = FindInstallVariable(offset);
  // On false min and max are left as the caller had them, so the result must be tested before they
  // are used.
  if (!v) return false;
  min = v->min;
  max = v->max;
  return true;
}

// Builds the log text for one correction from the entry and the value found before it. For a text,
// oldValue is the wrong length byte, not the content. The line carries no element number, so a bad
// value in the third printer slot reads the same as one in the first.
std::string InstallVariableLogLine(const TInstallVariable& v, double oldValue) {
  // Literals with Czech letters pass through _kam so that the line is in Kamenický like the
  // record's own texts. The remaining pieces are ASCII, which has the same codes there, and can be
  // joined without conversion.
  const std::string head("[!]-Instal: Proměnná "_kam);
  const std::string name = DisplayName(v);
  switch (v.kind) {
    // No bounds are printed for a switch; the number after the arrow is the bad value itself, for
    // example "BOOL [Zvuk] mimo rozsah => 7".
    case ikBool: return head + "BOOL [" + name + "] mimo rozsah => " + Decimal(oldValue);
    case ikByte:
    case ikWord:
      // Here the bad value stands inside the brackets and the permitted range follows the arrow:
      // Uzaverka holding 200 gives "BYTE [Uzaverka = 200] mimo rozsah => 0 .. 10".
      return head + (v.kind == ikByte ? "BYTE [" : "WORD [") + name + " = " + Decimal(oldValue) + "] mimo rozsah => " +
             Decimal(v.min) + " .. " + Decimal(v.max);
    case ikReal:
      // Unlike the byte and word form, the range is in brackets directly after the arrow, and the
      // padding of Real10 shows: 612.5 in InsMinMarze gives "[InsMinMarze =   612.5000] mimo
      // rozsah =>[ -500.0000 ..   500.0000]".
      return head + "REAL [" + name + " = " + Real10(oldValue) + "] mimo rozsah =>" + "[" + Real10(v.min) + " .. " +
             Real10(v.max) + "]";
    case ikString:
      // The permitted length comes first and the one found second: KodBanky with length byte 200
      // ends in "4OK <> 200!".
      return head + "STRING [" + name + "] " + std::string("má chybnou délku: "_kam) + Decimal(v.max) + "OK <> " +
             Decimal(oldValue) + "!";
  }
  // Only a kind matching none of the cases gets here; the line then consists of the common
  // beginning alone. A new kind needs its own case above, in the validation and in the width rule
  // of FindInstallVariable.
  return head;
}

// Brings every listed setting into its bounds and logs each change. Entries are checked one by
// one, with no comparison between related settings: Mesic_Od may stay above Mesic_Do. All
// corrected values satisfy the same tests, so a second pass over the record changes and logs
// nothing. Zero is no exception: where the minimum is higher, it is corrected too, so RokPLN 0
// becomes 1990. Defaults other than the bound must therefore be filled in before this runs.
void ValidateInstallVariables(TInstallationRecord& rec) {
  // Reading the record through a byte pointer is allowed by the language for any object, but it
  // works only while the structure is laid out without padding, exactly as in the file. A member
  // inserted or resized shifts the ones behind it, and the table would then correct the wrong
  // bytes.
  uint8_t* bytes = reinterpret_cast<uint8_t*>(&rec);
  for (const TInstallVariable& v : kVariables) {
    for (int i = 0; i < v.count; ++i) {
      // Same address rule as in FindInstallVariable: the three archive fields starting at 2285,
      // 2294 and 2303 are elements 0, 1 and 2 of FNameArc with stride 9.
      uint8_t* p = bytes + v.offset + size_t(i) * v.stride;
      switch (v.kind) {
        case ikBool:
          // A switch may hold only 0 or 1. Any other value becomes 1, not 0, which agrees with
          // readers that test for non-zero, such as UnitIsVatPayer: a stored 255 counted as on and
          // stays on. The limit is fixed here, so the min and max of ikBool entries serve only the
          // lookups.
          if (*p >= 2) {
            // The line must be written before the assignment, because it reads the bad value from
            // the same byte. The same holds for the text case below.
            WriteProgramLogLine(InstallVariableLogLine(v, *p));
            *p = 1;
          }
          break;
        case ikByte:
        case ikWord: {
          // Both widths are widened to double so one comparison serves them. Words may lie at odd
          // offsets (3, 373), where a uint16_t pointer would be misaligned, so they are read and
          // written with the little-endian helpers.
          const double old = v.kind == ikByte ? *p : GetLE16(p);
          double fixed = old;
          // The value moves to the nearer bound, not to a default: DelkaStranyTisku (10 to 240)
          // turns 250 into 240 and 0 into 10. Entries with the full range 0 to 255 can never fail
          // this test; they are in the table for the lookups.
          if (old > v.max) fixed = v.max;
          else if (old < v.min) fixed = v.min;
          // Comparing doubles for equality is exact here, since fixed is either an untouched copy
          // of old or a bound that differs from it. The break leaves the switch only, so the loop
          // goes on with the next element.
          if (fixed == old) break;
          WriteProgramLogLine(InstallVariableLogLine(v, old));
          // The casts lose nothing as long as the bounds fit the field: those of byte entries must
          // lie within 0 to 255 and those of word entries within 0 to 65535. A larger bound would
          // wrap when stored.
          if (v.kind == ikByte) *p = uint8_t(fixed);
          else PutLE16(p, uint16_t(fixed));
          break;
        }
        case ikReal: {
          // The six bytes are copied into a TReal48 because they are a Pascal real, which no C++
          // type can read in place. InsMinMarze is the only setting of this kind in the table.
          TReal48 r;
          std::memcpy(r.b.data(), p, 6);
          const double old = r.ToDouble();
          double fixed = old;
          if (old > v.max) fixed = v.max;
          else if (old < v.min) fixed = v.min;
          // A value within bounds is not written back, so its six bytes remain exactly as stored
          // and do not go through a conversion to double and back.
          if (fixed == old) break;
          WriteProgramLogLine(InstallVariableLogLine(v, old));
          // The present bounds, -500 and 500, are exact in the six-byte format, so the stored
          // value equals the bound and passes the next validation. A bound with an endless binary
          // fraction, such as 0.1, could be rounded to just outside the range and be corrected
          // again at every pass.
          r = TReal48::FromDouble(fixed);
          std::memcpy(p, r.b.data(), 6);
          break;
        }
        case ikString:
          // Only the length byte is tested; the characters are not looked at and the min column is
          // not used, being 0 for all texts. An excessive length would make a reader run on into
          // the following settings: KodBanky occupies 322 to 326, and a length of 200 would reach
          // offset 522.
          if (*p > v.max) {
            // Shortening the length is the whole repair: the characters up to the maximum are kept
            // and nothing is cleared. The characters take one byte each, so the cut falls between
            // two of them. The largest text maximum is 60, which fits the length byte.
            WriteProgramLogLine(InstallVariableLogLine(v, *p));
            *p = uint8_t(v.max);
          }
          break;
      }
    }
  }
}

// Corrects the shared record in place, so modules reading InstallationRecord() see the new values
// at once. Copies made earlier by PublishInstallationSettings are not refreshed here and need
// another call of it.
void ValidateInstallVariables() { ValidateInstallVariables(InstallationRecord()); }

}  // namespace orb::shell
