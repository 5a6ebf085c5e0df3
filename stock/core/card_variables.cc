/*
 * Ties the numbers of the stock card variables to their names, their descriptions and the bytes of
 * TStockItem that hold them. Two hash tables can be filled from the names, so that a name leads to
 * a number; the other functions start from the number. The group correction builds on this: for a
 * number that is both placed and copyable, the place gives offset and size, the bytes go from a
 * pattern record to the target, and the target is normalised once at the end. The number is the
 * common key, so it has to mean the same in each table and set.
 */
#include "stock/core/card_variables.h"

#include <cstring>

#include "base/kamenicky.h"
#include "common/currency.h"

namespace orb::stock {

namespace {

// One row of the name table. A view owns nothing, so the text behind both members has to live as
// long as the table; StockCardFieldVariableName hands the name view straight out.
struct TVariable {
  std::string_view name;
  std::string_view description;  // empty: "Neznámá položka!"
};

// The index is the number itself, so entry 0 is needed to keep number 1 at index 1. A row put in
// or taken out in the middle would shift every later number against kPlaces, CopyableFields and
// the forbidden set. Too few rows still compile and leave empty views at the end, so the remark
// with the number on each row is what to check against. Texts with [x] are given out as they
// stand; StockCardVariableDescription puts nothing in the place of x.
const TVariable kFieldVariables[kStockCardFieldCount + 1] = {
    {"", ""},                                                     // 0: no variable
    {"SKLD", "Číslo skladu"_kam},                                 // 1
    {"NAZSKLD", "Název skladu"_kam},                              // 2
    {"SKLADNIK", "Jméno skladníka"_kam},                          // 3
    {"M", "Materiálová skupina"_kam},                             // 4
    {"MTEXT", ""},                                                // 5
    {"SKLPOL", "Číslo skladové položky"_kam},                     // 6
    {"J", "Číslo hlavní měrné jednotky"_kam},                     // 7
    {"M1", ""},                                                   // 8
    {"M2", ""},                                                   // 9
    {"M3", ""},                                                   // 10
    {"JTEXT", ""},                                                // 11
    {"JTEX2", ""},                                                // 12
    {"JTEX3", ""},                                                // 13
    {"NAZPOL", "Název skladové položky"_kam},                     // 14
    {"PMNOZ", "Množství na počátku účetního období"_kam},         // 15
    {"PCENA", "Průměrná cena na počátku účetního období"_kam},    // 16
    {"PHODN", "Hodnota položky na počátku účetního období"_kam},  // 17
    {"AMNOZ", "Aktuální stav množství"_kam},                      // 18
    {"ACENA", "Aktuální stav průměrná cena "_kam},                // 19
    {"AHODN", "Aktuální hodnota položky"_kam},                    // 20
    {"ZAKCENA", "Prodej - základní prodejní cena"_kam},           // 21
    {"PRIRC", "Prodej - přirážka v [%] k základní ceně"_kam},     // 22
    {"PRIRK", ""},                                                // 23: built with the currency prefix
    {"PRODCENA", "Prodejní cena za MJ "_kam},                     // 24
    {"MARZE", ""},                                                // 25
    {"CNASDPH", "Prodejní cena za MJ včetně DPH"_kam},            // 26
    {"C", "Rozšíření prodejních cen"_kam},                        // 27
    {"UCTO", "Prodej - číslo předpisu zaúčtování tržeb"_kam},     // 28
    {"D1", "Sazba DPH(1) - bez montáže"_kam},                     // 29
    {"DX", ""},                                                   // 30
    {"DY", ""},                                                   // 31
    {"TYPNULDPH", "Příznak plnění pro nulové DPH"_kam},           // 32
    {"D2", "Sazba DPH(2) - včetně montáže"_kam},                  // 33
    {"MINIMUM", "Minimální zásoba"_kam},                          // 34
    {"MAXIMUM", "Maximální zásoba"_kam},                          // 35
    {"OBJ_P", "Jaké množství máme ještě dodat : celkem zbývá dodat z přijatých objednávek"_kam},     // 36
    {"OBJ_V", "Jaké množství máme ještě dostat : celkem zbývá dodat z vystavených objednávek"_kam},  // 37
    {"REZERVACE", "Rezervace materiálu pro prodej"_kam},                                             // 38
    {"BALENI", "Počet hlavních měrných jednotek v jednotce obalu"_kam},                              // 39
    {"INVCIS", "Inventární číslo"_kam},                                                              // 40
    {"UMIST", "Kód umístění materiálu"_kam},                                                         // 41
    {"INDEX", "Index - vlastní označení materiálu"_kam},                                             // 42
    {"ZIVOTNOST", "Počet dnů minimální trvanlivosti produktu"_kam},                                  // 43
    {"EXPIRACE", "Datum minimální trvanlivosti - expirace"_kam},                                     // 44
    {"SARZE", "Označení výrobní dávky - číslo šarže"_kam},                                           // 45
    {"K", "Označení kraje puvodu"_kam},                                                              // 46
    {"SPD", "Sazba spotřební daně na MJ"_kam},                                                       // 47
    {"KALK", "Číslo kalkulace pro porovnání spotřeby"_kam},                                          // 48
    {"ZS", "Zákaz výpočtu slevy"_kam},                                                               // 49
    {"CHA", "Chyba aktualizace"_kam},                                                                // 50
    {"POZNAMKA", "Poznámka k materiálu"_kam},                                                        // 51
    {"SKUP", "Skupina skladových položek"_kam},                                                      // 52
    {"BN", "Blokování rozpouštění vedlejších nákladů"_kam},                                          // 53
    {"POHD", "Datum posledního pohybu"_kam},                                                         // 54
    {"POHP", "Poslední doklad pohybu"_kam},                                                          // 55
    {"SAZEB", "Položka celního sazebníku"_kam},                                                      // 56
    {"CAROVYKOD", "Čárový kód"_kam},                                                                 // 57
    {"HMOTN_MJ", "Hmotnost hlavní měrné jednotky skladové položky"_kam},                             // 58
    {"OBJEM_MJ", "Objem hlavní měrné jednotky skladové položky"_kam},                                // 59
    {"DZ", "Druh zásob"_kam},                                                                        // 60
    {"KAT", "Kategorie zboží pro WebShop"_kam},                                                      // 61
    {"ICO", "IČ dodavatele"_kam},                                                                    // 62
    {"W", "WEB: odeslat položku na WebShop"_kam},                                                    // 63
    {"WMNOZS", "WEB: množství zboží"_kam},                                                           // 64
    {"WMODEL", "WEB: model"_kam},                                                                    // 65
    {"OBRAJMENO", "WEB: jméno souboru s uloženým obrázkem položky"_kam},                             // 66
    {"WCENA", "WEB: cena za položku"_kam},                                                           // 67
    {"DATPORIZ", "WEB: datum přidání nové položky"_kam},                                             // 68
    {"CASPORIZ", "WEB: čas přidání nové položky"_kam},                                               // 69
    {"DATOPRAV", "WEB: datum poslední změny položky"_kam},                                           // 70
    {"CASOPRAV", "WEB: čas poslední změny položky"_kam},                                             // 71
    {"DATDOST", "WEB: datum dostupnosti položky, od kdy ..."_kam},                                   // 72
    {"CASDOST", "WEB: čas dostupnosti položky, od kdy ..."_kam},                                     // 73
    {"WHMOT", "WEB: hmotnost zboží"_kam},                                                            // 74
    {"X", "WEB: pozastavení prodeje [Ano-Ne] - mezerníkem"_kam},                                     // 75
    {"TS", "WEB: typ sazby DPH"_kam},                                                                // 76
    {"IDV", "WEB: ID-výrobce zboží"_kam},                                                            // 77
    {"TR", "WEB: Objednáno celkem"_kam},                                                             // 78
    {"WID", "WEB: ID položky, přidělované automaticky"_kam},                                         // 79
    {"IDK", "WEB: ID-kategorie zboží"_kam},                                                          // 80
    {"POPISZBO1", "WEB: Popis zboží 1"_kam},                                                         // 81
    {"POPISZBO2", "WEB: Popis zboží 2"_kam},                                                         // 82
    {"POPISZBO3", "WEB: Popis zboží 3"_kam},                                                         // 83
    {"POPIS1", ""},                                                                                  // 84
    {"POPIS2", ""},                                                                                  // 85
    {"POPIS3", ""},                                                                                  // 86
    {"PZPO", "WEB: počet zobrazení, kliknutí na položku "_kam},                                      // 87
    {"T", "Třída zásob"_kam},                                                                        // 88
    {"DATUMOD", "Počátek sledovaného období"_kam},                                                   // 89
    {"DNYS", "Počet dnů sledovaného období"_kam},                                                    // 90
    {"A", "Položka je zahrnuta do ABC analýzy"_kam},                                                 // 91
    {"S", "Mrtvá položka: zákaz objednávání"_kam},                                                   // 92
    {"P", "Privátní položka: nezveřejnňovat do nabídek"_kam},                                        // 93
    {"DCY", "Délka cyklu objednávky"_kam},                                                           // 94
    {"DATUMOBJE", "Datum objednávky"_kam},                                                           // 95
    {"POPTAVKA", "Předpokládaná poptávka"_kam},                                                      // 96
    {"POJISTZAS", "Pojistná zásoba"_kam},                                                            // 97
    {"OBJEDNAT", "Objednat u dodavatele - množství"_kam},                                            // 98
    {"OBJEDNATH", "Objednat u dodavatele - hodnota"_kam},                                            // 99
    {"OBJEDNBA", "Objednat: počet balení = (množství[Mj]/balení)"_kam},                              // 100
    {"OBJEDNBAH", "Objednat: hodnota = počet balení * cena balení"_kam},                             // 101
    {"OBJEDNMJZ", "Objednat: množství [Mj] zaokrouhlené na celá balení nahoru"_kam},                 // 102
    {"OBJEM_OZ", "Objednat: objem zaokrouhlený na celá balení nahoru"_kam},                          // 103
    {"HMOTN_OZ", "Objednat: hmotnost zaokrouhlená na celá balení nahoru"_kam},                       // 104
    {"OBJEM_CE", "Objem skladové položky (množství[Mj]*měrný objem)"_kam},                           // 105
    {"HMOTN_CE", "Hmotnost skladové položky (množství[Mj]*měrný hmotnost)"_kam},                     // 106
    {"DATUMOBJX", "Konec platnosti objednávky"_kam},                                                 // 107
    {"DATUMDO", "Konec sledovaného období"_kam},                                                     // 108
    {"OBJ_PRPRO", "Objednat: Dny = Objednat/průměrný prodej"_kam},                                   // 109
    {"OBJ_DNYZA", "Objednat: Celkem dny = Stav+Objednat/průměrný prodej"_kam},                       // 110
    {"B", "Číslo měrné jednotky obalu"_kam},                                                         // 111
    {"XNAZMJBAL", "Název měrné jednotky obalu"_kam},                                                 // 112
    {"XNAZMJBA2", ""},                                                                               // 113
    {"XNAZMJBA3", ""},                                                                               // 114
    {"B1", ""},                                                                                      // 115
    {"B2", ""},                                                                                      // 116
    {"B3", ""},                                                                                      // 117
    {"L", "Vedlejší měrná jednotka je násobkem hlavní MJ"_kam},                                      // 118
    {"POMOCMNOZS", "Pomocné množství"_kam},                                                          // 119
    {"XHODNVYB", "Kalkulovaná hodnota bez DPH za vybrané položky"_kam},                              // 120
    {"XHODNVYBD", "Kalkulovaná hodnota s DPH za vybrané položky"_kam},                               // 121
    {"D", "Číslo vedlejší měrné jednotky"_kam},                                                      // 122
    {"XNAZVMJ", "Název vedlejší měrné jednotky"_kam},                                                // 123
    {"XNAZVM2", ""},                                                                                 // 124
    {"XNAZVM3", ""},                                                                                 // 125
    {"V1", "Název vedlejší měrné jednotky"_kam},                                                     // 126
    {"V2", "Název vedlejší měrné jednotky"_kam},                                                     // 127
    {"V3", "Název vedlejší měrné jednotky"_kam},                                                     // 128
    {"VMJKOEF", "Koeficient přepočtu mezi hlavní a vedlejší měrnou jednotkou"_kam},                  // 129
    {"POCMNOZSP", "Stav na začátku roku - množství příjem"_kam},                                     // 130
    {"POCMNOZSV", "Stav na začátku roku - množství výdej"_kam},                                      // 131
    {"AKTUMNOZSP", "Aktuální stav - množství příjem"_kam},                                           // 132
    {"AKTUMNOZSV", "Aktuální stav - množství výdej"_kam},                                            // 133
    {"POPISPOLOZ", "Popis skladové položky"_kam},                                                    // 134
    {"XHODPOCMNP", "Hodnota v nákupních cenách na začátku roku - příjem"_kam},                       // 135
    {"XHODPOCMNV", "Hodnota v nákupních cenách na začátku roku - výdej"_kam},                        // 136
    {"XHODAKTMNP", "Hodnota v nákupních cenách celkem - příjem"_kam},                                // 137
    {"XHODAKTMNV", "Hodnota v nákupních cenách celkem - výdej"_kam},                                 // 138
    {"XVMJPOCMNP", "Množství ve vedledlejších MJ na začátku roku - příjem"_kam},                     // 139
    {"XVMJPOCMNV", "Množství ve vedledlejších MJ na začátku roku - výdej"_kam},                      // 140
    {"XVMJAKTMNP", "Množství ve vedledlejších MJ celkem - příjem"_kam},                              // 141
    {"XVMJAKTMNV", "Množství ve vedledlejších MJ celkem - výdej"_kam},                               // 142
    {"XBALPOCMNP", "Množství v balení na začátku roku - příjem"_kam},                                // 143
    {"XBALPOCMNV", "Množství v balení na začátku roku - výdej"_kam},                                 // 144
    {"XBALAKTMNP", "Množství v balení celkem - příjem"_kam},                                         // 145
    {"XBALAKTMNV", "Množství v balení celkem - výdej"_kam},                                          // 146
    {"XAMNOZVMJ", "Aktuální množství ve vedlejších měrných jednotkách"_kam},                         // 147
    {"XAMNOZBAL", "Aktuální množství v jednotkách balení"_kam},                                      // 148
    {"XMNOZHMJ", "Kalkulované množství - hlavní měrná jednotka"_kam},                                // 149
    {"XMNOZVMJ", "Kalkulované množství - vedlejší měrná jednotka"_kam},                              // 150
    {"XMNOZBAL", "Kalkulované množství - v jednotkách balení"_kam},                                  // 151
    {"XHMOTHMJ", "Kalkulovaná hmotnost - hlavní měrná jednotka"_kam},                                // 152
    {"XOBJEHMJ", "Kalkulovaný objem    - hlavní měrná jednotka"_kam},                                // 153
    {"XHODNHMJ", "Kalkulovaná hodnota  - hlavní měrná jednotka - bez DPH"_kam},                      // 154
    {"XHODNHMJD", "Kalkulovaná hodnota  - hlavní měrná jednotka - s DPH"_kam},                       // 155
    {"N", "Zákaz napočítání do celkového množství za doklad"_kam},                                   // 156
    {"Z", "Zákaz počítání prodejní ceny z ceny nákupní"_kam},                                        // 157
    {"PS1", "Procento slevy nebo přirážky pro [x] cenu"_kam},                                        // 158
    {"PS2", "Procento slevy nebo přirážky pro [x] cenu"_kam},                                        // 159
    {"PS3", "Procento slevy nebo přirážky pro [x] cenu"_kam},                                        // 160
    {"PS4", "Procento slevy nebo přirážky pro [x] cenu"_kam},                                        // 161
    {"PS5", "Procento slevy nebo přirážky pro [x] cenu"_kam},                                        // 162
    {"PS6", "Procento slevy nebo přirážky pro [x] cenu"_kam},                                        // 163
    {"PS7", "Procento slevy nebo přirážky pro [x] cenu"_kam},                                        // 164
    {"PS8", "Procento slevy nebo přirážky pro [x] cenu"_kam},                                        // 165
    {"PS9", "Procento slevy nebo přirážky pro [x] cenu"_kam},                                        // 166
    {"PSA", "Procento slevy nebo přirážky pro [x] cenu"_kam},                                        // 167
    {"CE1", "Hodnota ceny [x]"_kam},                                                                 // 168
    {"CE2", "Hodnota ceny [x]"_kam},                                                                 // 169
    {"CE3", "Hodnota ceny [x]"_kam},                                                                 // 170
    {"CE4", "Hodnota ceny [x]"_kam},                                                                 // 171
    {"CE5", "Hodnota ceny [x]"_kam},                                                                 // 172
    {"CE6", "Hodnota ceny [x]"_kam},                                                                 // 173
    {"CE7", "Hodnota ceny [x]"_kam},                                                                 // 174
    {"CE8", "Hodnota ceny [x]"_kam},                                                                 // 175
    {"CE9", "Hodnota ceny [x]"_kam},                                                                 // 176
    {"CEA", "Hodnota ceny [x]"_kam},                                                                 // 177
    {"MA1", "Marže pro cenu [x], vztažená k průměrné nákupní ceně (Cena/Mj)"_kam},                   // 178
    {"MA2", "Marže pro cenu [x], vztažená k průměrné nákupní ceně (Cena/Mj)"_kam},                   // 179
    {"MA3", "Marže pro cenu [x], vztažená k průměrné nákupní ceně (Cena/Mj)"_kam},                   // 180
    {"MA4", "Marže pro cenu [x], vztažená k průměrné nákupní ceně (Cena/Mj)"_kam},                   // 181
    {"MA5", "Marže pro cenu [x], vztažená k průměrné nákupní ceně (Cena/Mj)"_kam},                   // 182
    {"MA6", "Marže pro cenu [x], vztažená k průměrné nákupní ceně (Cena/Mj)"_kam},                   // 183
    {"MA7", "Marže pro cenu [x], vztažená k průměrné nákupní ceně (Cena/Mj)"_kam},                   // 184
    {"MA8", "Marže pro cenu [x], vztažená k průměrné nákupní ceně (Cena/Mj)"_kam},                   // 185
    {"MA9", "Marže pro cenu [x], vztažená k průměrné nákupní ceně (Cena/Mj)"_kam},                   // 186
    {"MAA", "Marže pro cenu [x], vztažená k průměrné nákupní ceně (Cena/Mj)"_kam},                   // 187
    {"ZA", "Zakáz přepočtu cen [x] při změně prodejní ceny"_kam},                                    // 188
    {"A_PRUZASM", "Průměrná zásoba - množství"_kam},                                                 // 189
    {"A_PRUZASH", "Průměrná zásoba - hodnota"_kam},                                                  // 190
    {"A_PRUPRIM", "Průměrný přírůstek - množství"_kam},                                              // 191
    {"A_PRUPRIH", "Průměrný přírůstek - hodnota"_kam},                                               // 192
    {"A_CELPRIM", "Celkový přírůstek - množství"_kam},                                               // 193
    {"A_CELPRIH", "Celkový přírůstek - hodnota"_kam},                                                // 194
    {"A_PRUVYDM", "Průměrný úbytek - množství"_kam},                                                 // 195
    {"A_PRUVYDH", "Průměrný úbytek - hodnota"_kam},                                                  // 196
    {"A_CELVYDM", "Celkový úbytek - množství"_kam},                                                  // 197
    {"A_CELVYDH", "Celkový úbytek - hodnota"_kam},                                                   // 198
    {"A_POCOBRA", "Počet obrátek - množství"_kam},                                                   // 199
    {"A_POCOBRH", "Počet obrátek - hodnota"_kam},                                                    // 200
    {"A_DOBAOBR", "Doba obratu pro množství"_kam},                                                   // 201
    {"A_DOBAOBH", "Doba obratu - hodnota"_kam},                                                      // 202
    {"A_ZASPROH", "Zásoba / úbytek (průměr)"_kam},                                                   // 203
    {"A_PROZASH", "Úbytek / zásoba (průměr)"_kam},                                                   // 204
    {"A_NAKPROD", "Přírůstek / úbytek"_kam},                                                         // 205
    {"A_PRMARZE", "Procento marže"_kam},                                                             // 206
    {"A_PRMARZH", "Hodnota marže"_kam},                                                              // 207
    {"A_POCDNUA", "Počet dnů : zásoba / průmerný úbytek"_kam},                                       // 208
    {"A_P", "Celkem dokladů - přírůstek"_kam},                                                       // 209
    {"A_V", "Celkem dokladů - úbytek"_kam},                                                          // 210
    {"A_PRUCENA", "Průměrná cena"_kam},                                                              // 211
    {"A_PODPROD", "Podíl na celkovém prodeji za všechny položky"_kam},                               // 212
    {"O", "ABC: položku nezahrnovat do analýzy"_kam},                                                // 213
    {"A_PMNOZ", "ABC: počáteční stav období - množství"_kam},                                        // 214
    {"A_PCENA", "ABC: počáteční stav období - cena"_kam},                                            // 215
    {"A_PHODN", "ABC: počáteční stav období - hodnota"_kam},                                         // 216
    {"A_AMNOZ", "ABC: konečný stav období - množství"_kam},                                          // 217
    {"A_ACENA", "ABC: konečný stav období - cena průměrná"_kam},                                     // 218
    {"A_AHODN", "ABC: konečný stav období - hodnota"_kam},                                           // 219
    {"PLU", "Kód položky pro externí pokladní systém"_kam},                                          // 220
    {"CS", "Cenová skupina zásob"_kam},                                                              // 221
    {"STOMNOZPO", "Storno množství (nedodáno) přijatých objednávek"_kam},                            // 222
    {"STOHODNPO", "Storno hodnota (nedodáno) přijatých objednávek"_kam},                             // 223
    {"STOMNOZVO", "Storno množství (nedodáno) vystavených objednávek"_kam},                          // 224
    {"STOHODNVO", "Storno hodnota (nedodáno) vystavených objednávek"_kam},                           // 225
    {"MARZEH", "Průměrná marže - hodnota"_kam},                                                      // 226
    {"ZE", "Kód země původu - číslice"_kam},                                                         // 227
    {"G", "Kód země původu - písmena"_kam},                                                          // 228
    {"UPOZORNENI", "Upozornění na souvislost s jinými položkami při prodeji"_kam},                   // 229
    {"SUMPRODEH", "Prodej za období v prodejních cenách celkem"_kam},                                // 230
    {"SUMNAKUPH", "Prodej za období v nákupních cenách celkem"_kam},                                 // 231
};

// Numbered from 0, unlike the field variables: T_PRIRUS is 0 and Y is 5. These have no row in
// kPlaces, so a number from here must not be passed to the field functions, where 1 means SKLD and
// not T_UBYTEK.
const std::string_view kTextVariables[kStockCardTextCount] = {"T_PRIRUS", "T_UBYTEK", "T_DATZPR",
                                                              "T_DAT_OD", "T_DAT_DO", "Y"};

// Shared by both registrations; the name function and the range carry the difference in numbering.
// Both ends of the range are included, and each name is stored with its number as the value. A
// false return can leave the table initialised and partly filled: in a range starting at 1, a
// failure at number 10 comes after nine names were added, and nothing is taken back here.
bool Register(common::TStringHashTable& table, uint16_t buckets, int first, int last, std::string_view (*name)(int)) {
  // Initialising comes before the first add and its failure ends the work, so no name is added to
  // a table that was not set up.
  if (common::HashTableInit(table, buckets, 0, 1) != common::htOk) return false;
  for (int n = first; n <= last; ++n)
    if (common::HashTableAdd(table, name(n), uint32_t(n)) != common::htOk) return false;
  return true;
}

// Makes a row of kPlaces for a text. Offset and size come from the record declaration itself, so a
// moved or resized member is followed at the next compilation without editing the rows. The size
// is that of the whole member, not of the text it holds at the moment.
#define TEXT(n, f)                                                                    \
  {                                                                                   \
    n, { sfText, uint16_t(offsetof(TStockItem, f)), uint16_t(sizeof(TStockItem::f)) } \
  }
// The kind is given by hand and nothing here compares it with the type of the member, so a wrong
// kind still compiles. The copying goes by offset and size, so such a mistake would show only
// where the kind is read.
#define FIELD(n, k, f)                                                           \
  {                                                                              \
    n, { k, uint16_t(offsetof(TStockItem, f)), uint16_t(sizeof(TStockItem::f)) } \
  }
// One element of the array CENA. The level counts from 0 and equals the number less 168:
// PRICE(168, 0) is CE1 at the start of the array, and PRICE(177, 9) is CEA, nine element sizes
// further. The size is that of one TReal48 and not of the array, otherwise one price would take
// its neighbours along.
#define PRICE(n, level)                                                                                        \
  {                                                                                                            \
    n, { sfReal, uint16_t(offsetof(TStockItem, CENA) + (level) * sizeof(TReal48)), uint16_t(sizeof(TReal48)) } \
  }

// Pairs a number with its place. The number is stored in the row because kPlaces has gaps and
// cannot be indexed by it.
struct TPlaceEntry {
  int number;
  TStockCardFieldPlace place;
};
// Numbers without a row, for example 2, 25 and 158, have a name but no place in the record. Two
// numbers can share a member: 29 and 30 both lead to SAZBADPH, 31 and 33 both to SAZBA2DPH. A
// number may stand here once only, since the search takes the first match and would not reach a
// second row. Offsets are cast to 16 bits, so a member starting at 65536 or later would get a
// wrong place.
const TPlaceEntry kPlaces[] = {
    TEXT(1, SKLAD),
    TEXT(4, MATSKUP),
    TEXT(6, SKLPOL),
    TEXT(7, CISMERJED),
    TEXT(14, NAZEVPOL),
    FIELD(15, sfReal, POCMNOZS),
    FIELD(16, sfReal, POCCENA),
    FIELD(17, sfReal, POCHODNOTA),
    FIELD(18, sfReal, AKTUMNOZS),
    FIELD(19, sfReal, AKTUCENA),
    FIELD(20, sfReal, AKTUHODNOT),
    FIELD(21, sfReal, JEDNCENA),
    FIELD(22, sfReal, ODBYTOVAPR),
    FIELD(23, sfReal, KCPRIRAZKY),
    FIELD(24, sfReal, UPRJEDCENA),
    FIELD(26, sfReal, CENA_S_DPH),
    TEXT(28, UCTSKUP),
    FIELD(29, sfReal, SAZBADPH),
    FIELD(30, sfReal, SAZBADPH),
    FIELD(31, sfReal, SAZBA2DPH),
    FIELD(32, sfByte, PRIZNAKPLN),
    FIELD(33, sfReal, SAZBA2DPH),
    FIELD(34, sfReal, MINIMUM),
    FIELD(35, sfReal, MAXIMUM),
    FIELD(36, sfReal, OBJE_ODBER),
    FIELD(37, sfReal, OBJE_DODAV),
    FIELD(38, sfReal, REZERVACE),
    FIELD(39, sfReal, KUSUNABALI),
    TEXT(40, INVENTCISL),
    TEXT(41, UMISTENI),
    TEXT(42, INDEX),
    FIELD(43, sfLong, ZIVOTNOST),
    FIELD(44, sfDate, EXPIRACE),
    TEXT(45, SARZE),
    TEXT(46, KRAJ),
    FIELD(47, sfReal, SAZBASPD),
    FIELD(48, sfLong, CISKALK),
    FIELD(49, sfFlag, ZAKAZSLEVY),
    FIELD(50, sfFlag, CHYBAAKTU),
    TEXT(51, POZNAMKA),
    FIELD(52, sfLong, SKUPINA),
    FIELD(53, sfFlag, BLOKACEVN),
    FIELD(54, sfDate, DATPOSLPOH),
    FIELD(55, sfLong, POCETDOKL),
    TEXT(56, CELNISAZEB),
    TEXT(57, EAN13),
    FIELD(58, sfReal, HMOTNOSTMJ),
    FIELD(59, sfReal, OBJEMMJ),
    TEXT(60, CISDRUHX),
    TEXT(61, W_CISDRUHX),
    TEXT(62, ICO),
    FIELD(63, sfFlag, W_SHOPXPOL),
    FIELD(64, sfReal, W_MNOZSPOL),
    TEXT(65, W_MODELPOL),
    TEXT(66, W_OBRAZPOL),
    FIELD(67, sfReal, W_CENA_POL),
    FIELD(68, sfDate, W_DATNPPOL),
    FIELD(69, sfTime, W_CASNPPOL),
    FIELD(70, sfDate, W_DATOPPOL),
    FIELD(71, sfTime, W_CASOPPOL),
    FIELD(72, sfDate, W_DATDSPOL),
    FIELD(73, sfTime, W_CASDSPOL),
    FIELD(74, sfReal, W_HMOTNPOL),
    FIELD(75, sfFlag, W_ZAKAZPOL),
    FIELD(76, sfLong, W_DPHSAPOL),
    FIELD(77, sfLong, W_VYROBCEI),
    FIELD(78, sfReal, W_ObjedPol),
    FIELD(79, sfLong, W_IDENTPOL),
    FIELD(80, sfLong, W_IDENTKAT),
    TEXT(81, W_POPISPO1),
    TEXT(82, W_POPISPO2),
    TEXT(83, W_POPISPO3),
    FIELD(87, sfLong, W_ZOBRAPOL),
    FIELD(88, sfChar, TRIDA),
    FIELD(89, sfDate, DATUMOD),
    FIELD(90, sfLong, CELKEMDNU),
    FIELD(91, sfFlag, ABC_OK),
    FIELD(92, sfFlag, STOP),
    FIELD(93, sfFlag, PRIVAT),
    FIELD(94, sfWord, DELKACYKLU),
    FIELD(95, sfDate, DATUMOBJED),
    TEXT(111, CISMJBAL),
    FIELD(118, sfFlag, VMJNASOHMJ),
    FIELD(119, sfReal, POMOCMNOZS),
    TEXT(122, CISVMJ),
    FIELD(129, sfReal, VMJKOEF),
    FIELD(130, sfReal, POCMNOZSP),
    FIELD(131, sfReal, POCMNOZSV),
    FIELD(132, sfReal, AKTUMNOZSP),
    FIELD(133, sfReal, AKTUMNOZSV),
    TEXT(134, POPISPOLOZ),
    FIELD(156, sfFlag, NESOUCTMNO),
    FIELD(157, sfFlag, NEPOCITPCN),
    PRICE(168, 0),
    PRICE(169, 1),
    PRICE(170, 2),
    PRICE(171, 3),
    PRICE(172, 4),
    PRICE(173, 5),
    PRICE(174, 6),
    PRICE(175, 7),
    PRICE(176, 8),
    PRICE(177, 9),
    FIELD(188, sfFlag, ZAKAZPREPC),
    FIELD(212, sfReal, PODILPROD),
    FIELD(213, sfFlag, A_STOP),
    FIELD(214, sfReal, A_PMNOZ),
    FIELD(215, sfReal, A_PCENA),
    FIELD(216, sfReal, A_PHODN),
    FIELD(217, sfReal, A_AMNOZ),
    FIELD(218, sfReal, A_ACENA),
    FIELD(219, sfReal, A_AHODN),
    TEXT(220, KOD_PLU),
    FIELD(221, sfByte, CENSKUPZAS),
    FIELD(222, sfReal, STORMNOZPO),
    FIELD(223, sfReal, STORHODNPO),
    FIELD(224, sfReal, STORMNOZVO),
    FIELD(225, sfReal, STORHODNVO),
    TEXT(227, KOD_ZEME),
    TEXT(228, KOD_ZEME_P),
    TEXT(229, UPOZORNENI),
    FIELD(230, sfReal, SUMPRODEH),
    FIELD(231, sfReal, SUMNAKUPH),
};
#undef TEXT
#undef FIELD
#undef PRICE

// The numbers whose record field the group correction copies.
TStockCardFieldSet CopyableFields() {
  // A number belongs here only with a row in kPlaces; otherwise CopyStockItemField leaves it alone
  // while ApplyStockGroupCorrection still reports it as copied. The numbers set below all have
  // one. The reverse does not hold: 30 and 31, the prices 168 to 177 and the numbers 214 to 219
  // have a place and are still left out.
  TStockCardFieldSet s;
  // The single numbers; the longer runs follow in the loops. 77 falls between the run 63 to 76 and
  // the single 78 and is not copied, and neither are 79 and 80.
  for (int n : {1,  4,  6,  7,  14, 26, 28,  29,  32,  33,  60,  61,  62,  78,  81,  82, 83,
                88, 91, 92, 93, 94, 95, 118, 156, 157, 188, 212, 213, 221, 227, 228, 229})
    s.set(size_t(n));
  // The run stops at 24 because 25 has no place in the record; 26 is set singly above. 23 is
  // included: its description is built at run time, but it has a member of its own, KCPRIRAZKY.
  for (int n = 15; n <= 24; ++n) s.set(size_t(n));
  // Together with the singles 32, 33 and 60 to 62 and the next run, this makes 32 to 76 copyable
  // without a gap.
  for (int n = 34; n <= 59; ++n) s.set(size_t(n));
  for (int n = 63; n <= 76; ++n) s.set(size_t(n));
  // These four are copyable here and also stand in the forbidden set, so it is not the copying
  // that holds them back but the choice of what may be placed.
  for (int n = 130; n <= 133; ++n) s.set(size_t(n));
  return s;
}

}  // namespace

// Gives an empty view for 0, a negative number and one above kStockCardFieldCount. The count
// itself is still valid, as the table has one entry more than the count. The view points to the
// text behind the table, so the caller has nothing to free.
std::string_view StockCardFieldVariableName(int number) {
  if (number < 1 || number > kStockCardFieldCount) return {};
  return kFieldVariables[number].name;
}

// Here the count itself is already out of range, because the numbering starts at 0: 5 gives Y and
// 6 gives an empty view.
std::string_view StockCardTextVariableName(int number) {
  if (number < 0 || number >= kStockCardTextCount) return {};
  return kTextVariables[number];
}

// Stores numbers from 1 up, so 0 is not a value of this table. The bucket count is one above the
// number of names. The table is initialised within the call, so the caller does not do it, and
// after a false return it may hold only a part of the names.
bool RegisterStockCardFieldVariables(common::TStringHashTable& table) {
  return Register(table, kStockCardFieldCount + 1, 1, kStockCardFieldCount, StockCardFieldVariableName);
}

// Here 0 is a real value, that of T_PRIRUS, so a lookup has to tell a miss by something other than
// a zero number. The last number is the count less one, which gives 0 to 5 for the six names.
bool RegisterStockCardTextVariables(common::TStringHashTable& table) {
  return Register(table, kStockCardTextCount, 0, kStockCardTextCount - 1, StockCardTextVariableName);
}

// Returns the text by value, because the one for 23 is put together at each call. Number 0,
// numbers out of range and named variables with an empty description, such as 5 or 25, all give
// the same unknown-item text, so that text does not prove that a number has no name.
std::string StockCardVariableDescription(int number) {
  // Asked before the table, where the description of 23 is empty and would give the unknown-item
  // text. The currency prefix is fetched at each call, so the text follows what CurrencyPrefix
  // returns at that time; with a prefix of Kc it has [Kc] in the middle.
  if (number == 23)
    return std::string("Prodej - přirážka v ["_kam) + common::CurrencyPrefix() + std::string("] k základní ceně"_kam);
  // The range tests have to stand before the index into the table; the short circuit keeps a
  // number such as -1 from reading outside it.
  if (number < 1 || number > kStockCardFieldCount || kFieldVariables[number].description.empty())
    return std::string("Neznámá položka!"_kam);
  return std::string(kFieldVariables[number].description);
}

// The search is linear and does not need the rows sorted. Number 30 returns the same place as 29,
// so reading or writing through either reaches the same bytes. A caller should test the kind for
// sfNone before it uses offset and size, as CopyStockItemField does.
TStockCardFieldPlace StockCardRecordField(int number) {
  for (const TPlaceEntry& e : kPlaces)
    if (e.number == number) return e.place;
  // Without a row a default-made place goes back. This happens for 2 and just as well for -1 or
  // 500, so no range test is needed before the search.
  return {};
}

bool IsCopyableStockCardField(int number) {
  // Built at the first call and kept for the rest of the run, since the set does not depend on
  // anything that changes.
  static const TStockCardFieldSet kCopyable = CopyableFields();
  // The range is tested first, because a negative number turned into size_t becomes huge and must
  // not reach the set. 0 passes the range but is not in the set, so it gives false as well.
  return number >= 0 && number < 256 && kCopyable.test(size_t(number));
}

// Copies the raw bytes of one member, at the same offset in both records, without converting or
// checking them. Members that depend on the copied one stay as they were;
// ApplyStockGroupCorrection calls NormalizeStockItemRecord after its copies, and a direct caller
// gets no such step. Source and target must be two different records, as memcpy does not allow
// overlapping areas. A number that is not copyable is passed over in silence.
void CopyStockItemField(int number, const TStockItem& source, TStockItem& target) {
  if (!IsCopyableStockCardField(number)) return;
  const TStockCardFieldPlace p = StockCardRecordField(number);
  // The present copyable numbers all have a row in kPlaces. The test covers a number that is later
  // added to CopyableFields alone, for which there would be no bytes to copy.
  if (p.kind == sfNone) return;
  // The offset counts bytes, so both records are addressed as bytes first; added to a TStockItem
  // pointer it would step by whole records. For a text the full member is copied, including
  // whatever stands behind the end of the text.
  std::memcpy(reinterpret_cast<uint8_t*>(&target) + p.offset, reinterpret_cast<const uint8_t*>(&source) + p.offset,
              p.size);
}

// Carries the placed and copyable fields of the pattern over to one card. With 4 and 30 placed, 4
// copies MATSKUP, 30 is passed over and the result is true; with 30 alone the target stays
// untouched and the result is false. True means that something was copied, not that a value
// changed. The forbidden set is not consulted here: a placed 1 or 6 overwrites SKLAD or SKLPOL of
// the target, so the caller has to keep such numbers out.
bool ApplyStockGroupCorrection(const TStockItem& pattern, const TStockCardFieldSet& placed, TStockItem& target) {
  bool copied = false;
  // 0 and 232 are walked through, but neither is copyable. No two copyable numbers share a member,
  // so the order of the copies does not matter.
  for (int n = 0; n <= 232; ++n) {
    if (!placed.test(size_t(n)) || !IsCopyableStockCardField(n)) continue;
    CopyStockItemField(n, pattern, target);
    copied = true;
  }
  // Done once after all the copies, so that the record is put in order as a whole and not between
  // two fields that belong together. It is skipped when nothing was copied, so a card that is not
  // affected keeps its exact bytes.
  if (copied) NormalizeStockItemRecord(target);
  return copied;
}

// Replaces whatever the set held before. The result is not the complement of the copyable numbers:
// 1, 6, 23 and 24 are in both sets, while 25 and 30 are in neither. A number missing here can
// therefore still have no effect in ApplyStockGroupCorrection.
void SetGroupCorrectionForbiddenFields(TStockCardFieldSet& set) {
  set.reset();
  // 22 is left out between the run 15 to 21 and the singles 23 and 24, so it stays open to a
  // correction, which copies ODBYTOVAPR. 7 and 14 stay open in the same way, next to the run 8 to
  // 13.
  for (int n : {0, 1, 2, 3, 5, 6, 23, 24, 26, 54, 55, 232}) set.set(size_t(n));
  // Both ends belong to a run. 188 stands free between 158 to 187 and 189 to 212, and it is
  // copyable. 212 is copyable too but falls inside the last run, while 213 just behind it is free.
  const int ranges[][2] = {{8, 13}, {15, 21}, {130, 133}, {158, 187}, {189, 212}};
  for (const auto& r : ranges)
    for (int n = r[0]; n <= r[1]; ++n) set.set(size_t(n));
}

}  // namespace orb::stock
