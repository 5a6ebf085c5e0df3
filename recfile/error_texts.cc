/*
 * Maps error numbers to Czech message texts through two constant tables, one for the engine and
 * the record layer and one for DOS and run-time codes. Both public functions search their table
 * with Lookup and return a string of their own, but they treat a missing number differently:
 * EngineErrorText gives back the empty text, while DosErrorText puts a general one in its place
 * and ends its result with a full stop. The number 9500 + c links the two ranges: EngineErrorText
 * names only the code c, and a caller that wants its wording subtracts 9500 and asks DosErrorText.
 * Nothing here changes after start-up, so the calls need no order.
 */
#include "recfile/error_texts.h"

#include <string_view>

#include "base/kamenicky.h"

namespace orb::recfile {
namespace {

// One row of a table: a range of numbers that share a text. Both ends belong to the range, so a
// row for a single number has from equal to to, while 10001 to 10009 need just one row.
struct TErrorText {
  int from;
  int to;
  // Points at constant characters that last as long as the program, so a view returned by Lookup
  // stays valid. A "~" inside, as in the row of 10310, is the line break of the message boxes and
  // is passed on unchanged.
  std::string_view text;
};

// 10180 and 10210 have no text on purpose: they give the empty text like
// any number missing here.
constexpr TErrorText kEngineTexts[] = {
    {8000, 8000, "Zničena úvodní věta souboru"_kam},
    {8100, 8100, "Příliš mnoho pokusů o přístup datovému souboru"_kam},
    {8101, 8101, "Nezdařený pokus o modifikaci záznamu"_kam},
    {8102, 8102, "Nezdařený pokus o zrušení záznamu"_kam},
    {8103, 8103, "Soubor nemá očekávanou délku záznamu"_kam},
    {8108, 8108, "Zoufalý nedostatek volné paměti"_kam},
    {8109, 8109, "Soubor je již otevřen"_kam},
    {8200, 8200, "Chyba při obnovení dat"_kam},
    {9900, 9900, "Adresář neexistuje"_kam},
    {9901, 9901, "Příliš mnoho současně otevřených souborů"_kam},
    {9902, 9902, "Aktívní adresář je plný, nedostatek místa na disku"_kam},
    {9903, 9903, "Soubor nebyl nalezen"_kam},
    {9904, 9904, "Neplatný komunikační kanál"_kam},
    {9905, 9905, "Příliš dlouhý záznam pro zápis"_kam},
    {9906, 9906, "Příliš dlouhý záznam pro čtení"_kam},
    {9908, 9908, "Zakázaný přístup"_kam},
    {10000, 10000, "Stránka paměti je menší než MaxHeight"_kam},
    {10001, 10009, "Chyba čtení při SAVE-MODE"_kam},
    {10010, 10010, "Chyba v indexovém souboru"_kam},
    {10011, 10011, "Indexový soubor nelze otevřít"_kam},
    {10020, 10020, "Chybná délka záznamu"_kam},
    {10030, 10030, "Nedostatek volné paměti"_kam},
    {10040, 10040, "Nedostatek volné paměti"_kam},
    {10050, 10050, "Specifikovaný klíč neexistuje"_kam},
    {10055, 10055, "Klíč je přílíš dlouhý"_kam},
    {10125, 10125, "Klíč je přílíš dlouhý"_kam},
    {10060, 10060, "Příliš mnoho klíčů nebo chyba při čtení z disku"_kam},
    {10065, 10065, "Pokus o zápis do souboru, otevřeného pouze pro čtení"_kam},
    {10070, 10070, "Pokus o čtení záznamu mimo soubor"_kam},
    {10075, 10075, "Chyba při zápisu na disk"_kam},
    {10080, 10080, "Blok souboru není otevřen"_kam},
    {10090, 10090, "Nedostatek paměti pro další soubor"_kam},
    {10100, 10100, "Nedostatek paměti pro další soubor"_kam},
    {10356, 10356, "Nedostatek paměti pro další soubor"_kam},
    {10110, 10110, "Zařízení není připraveno"_kam},
    {10120, 10120, "Hlavička indexového souboru je poškozena"_kam},
    {10121, 10121, "Délka klíče je menší než požadovaná"_kam},
    {10122, 10122, "Délka stránky je přílíš malá"_kam},
    {10130, 10130, "Zakázaný přístup k informačnímu záznamu"_kam},
    {10135, 10135, "Zakázaný přístup k informačnímu záznamu"_kam},
    {10140, 10140, "Přístup zakázán."_kam},
    {10150, 10150, "Malý počet ovladačů souboru sítě"_kam},
    {10160, 10160, "Souboru nebyl korektně uzavřen"_kam},
    {10164, 10164, "Klíč s tímto číslem není definován"_kam},
    {10170, 10170, "Poškozená informační věta, blok souboru není konzistentní"_kam},
    {10190, 10190, "Operační systém musí být verze DOS 3.30 a vyšší"_kam},
    {10191, 10191, "Nedostatek paměti pro vytvoření tabulky ovladačů souborů"_kam},
    {10192, 10192, "Nelze inicializovat tabulku ovladačů DOS"_kam},
    {10200, 10200, "Klíč nebyl nalezen"_kam},
    {10205, 10205, "Datová záznam je uzamčen"_kam},
    {10215, 10215, "Oprava dat přerušena, soubor není konzistentní"_kam},
    {10220, 10220, "Klíč pro zrušení nebyl nalezen"_kam},
    {10230, 10230, "Klíč už v souboru existuje, nelze uložit duplicicní"_kam},
    {10240, 10240, "Větší klíč nenalezen"_kam},
    {10250, 10250, "Větší klíč nenalezen"_kam},
    {10245, 10245, "Menší klíč nenalezen"_kam},
    {10260, 10260, "Menší klíč nenalezen"_kam},
    {10255, 10255, "Sekvenční přístup nebyl nastaven"_kam},
    {10265, 10265, "Sekvenční přístup nebyl nastaven"_kam},
    {10270, 10270, "Hledaný klíč a záznam nebyl nalezen"_kam},
    {10280, 10280, "Inexový soubor je prázdný"_kam},
    {10285, 10285, "Inexový soubor je prázdný"_kam},
    {10306, 10306, "Příliš mnoho pracovních stanic"_kam},
    {10310, 10310, "Neúspěšná inicializace sítě. ~Požadované prostředí nebylo zjištěno"_kam},
    {10315, 10315, "Chyba při ukončení práce v síti"_kam},
    {10322, 10322, "Soubor nelze uzavřít, obsahuje uzamčené záznamy"_kam},
    {10323, 10323, "Soubor nelze uzavřít, obsahuje uzamčené záznamy"_kam},
    {10330, 10330, "Neúpěšný pokus o uzamčení souboru"_kam},
    {10332, 10332, "Neúpěšný pokus o čtení uzamčeného souboru"_kam},
    {10335, 10335, "Neúpěšný pokus o uzamčení záznamu"_kam},
    {10337, 10337, "Nedostatek paměti pro uzamčení záznamu"_kam},
    {10340, 10342, "Neúpěšný pokus o odemknutí souboru"_kam},
    {10345, 10345, "Neúpěšný pokus o odemknutí záznamu"_kam},
    {10355, 10355, "Zakázaný přístup k souboru v síťovém prostředí"_kam},
    {10399, 10399, "Zakázaný přístup k souboru v síťovém prostředí"_kam},
    {10360, 10360, "Soubor není ve výhradním použití"_kam},
    {10390, 10390, "Neznámá chyba, klíč nenalezen"_kam},
    {10397, 10397, "Soubor je otevřen pouze pro čtení"_kam},
    {10398, 10398, "Soubor musí být uzamčen"_kam},
    {10410, 10410, "Datový soubor nebyl nalezen"_kam},
    {10411, 10411, "Nedostatek paměti pro pracovní záznam"_kam},
    {10412, 10412, "Záznam je větší než 64K"_kam},
    {10415, 10415, "Příliš mnoho záznamů"_kam},
    {10420, 10420, "Vadná relativní pozice"_kam},
    {10425, 10425, "Vadná relativní pozice"_kam},
    {10430, 10430, "Soubor nelze rekonstruovat, je otevřen pouze pro čtení"_kam},
    {10435, 10435, "Stránka EMS paměti je větší než 16K"_kam},
    {10440, 10440, "Dialog soubor nelze otevřít v režimu pouze pro čtení"_kam},
    {10445, 10445, "Chybný ovladač souboru"_kam},
    {10446, 10446, "Rekuzívní volání B-Tree"_kam},
    {10447, 10447, "Pokus o zrušení"_kam},
    {10450, 10450, "Pokus o novou inicializaci B-Tree"_kam},
    {10455, 10455, "B-Tree není inicializován"_kam},
    {10460, 10460, "Rekonstrukce dat byla předčasně ukončena"_kam},
    {10465, 10465, "Rekonstrukce dat nebyla dokončena, našel jsem soubor *.SAV"_kam},
    {10470, 10470, "Chyba při vytváření klíče"_kam},
    {10475, 10475, "Chyba při rekonstrukci, změna struktury dat"_kam},
    {10480, 10480, "Soubor nelze otevřít v síťovém prostředí"_kam},
};

// Keyed by the plain code, without the 9500 that the engine's numbers add. The engine's range 9500
// to 9899 can reach only codes 0 to 399 here; the rows from 500 on serve callers that pass such a
// code to DosErrorText directly. Codes left out, such as 7 or 9, get the general text, so a new
// row is needed only where a code deserves its own wording.
constexpr TErrorText kDosTexts[] = {
    {0, 0, "Nedošlo k chybě"_kam},
    {1, 1, "Neplatné číslo funkce"_kam},
    {2, 2, "Soubor nebyl nalezen"_kam},
    {3, 3, "Neplatný adresář"_kam},
    {4, 4, "Příliš mnoho otevřených souborů"_kam},
    {5, 5, "Přístup zakázán"_kam},
    {6, 6, "Neplatné číslo komunikačního kanálu souboru"_kam},
    {8, 8, "Nedostatek volné paměti"_kam},
    {10, 10, "Chyba systémového prostředí"_kam},
    {11, 11, "Nepřípustný formát"_kam},
    {12, 12, "Chybný přístup k souboru"_kam},
    {15, 15, "Neplatné označení disku"_kam},
    {16, 16, "Pokus o vymazání aktuálního adresáře"_kam},
    {17, 17, "Přejmenování souboru. Nové jméno souboru patří jiné mechanice"_kam},
    {18, 18, "Žádné další soubory"_kam},
    {100, 100, "Chyba čtení z disku (čtení mimo soubor)"_kam},
    {101, 101, "Chyba při zápisu na disk (plný disk)"_kam},
    {102, 102, "Soubor není přiřazen"_kam},
    {103, 103, "Soubor není otevřen"_kam},
    {104, 104, "Soubor není otevřen pro vstup dat"_kam},
    {105, 105, "Soubor není otevřen pro výstup"_kam},
    {106, 106, "Číselná hodnota čtená z textového souboru nemá požadovaný formát"_kam},
    {111, 111, "Jméno souboru nebo cesty je příliš dlouhé"_kam},
    {150, 150, "Disketa je chráněna proti zápisu"_kam},
    {151, 151, "Bad drive request struct length"_kam},
    {152, 152, "Zařízení není připraveno nebo nebyla vložena disketa"_kam},
    {154, 154, "Chyba dat - kontrolní součet (CRC)"_kam},
    {156, 156, "Chyba vystavení disku"_kam},
    {157, 157, "Neznámý typ média"_kam},
    {158, 158, "Sektor nebyl nalezen, chyba čtení disku"_kam},
    {159, 159, "Tiskárně chybí papír"_kam},
    {160, 160, "Chyba při zápisu na zařízení"_kam},
    {161, 161, "Chyba při čtení ze zařízení"_kam},
    {162, 162, "Disketa není formátována"_kam},
    {200, 200, "Nedovolené dělení nulou"_kam},
    {201, 201, "Překročení povoleného rozsahu"_kam},
    {202, 202, "Přetečení zásobníku"_kam},
    {203, 203, "Přetečení volné paměti - haldy"_kam},
    {204, 204, "Ukazatel nenese adresu"_kam},
    {205, 205, "Přetečení při operaci s pohyblivou řádovou čárkou"_kam},
    {206, 206, "Podtečení při operaci s pohyblivou řádovou čárkou"_kam},
    {207, 207, "Překročení rozsahu realného čísla"_kam},
    {208, 208, "Správce překryvného souboru není instalován"_kam},
    {209, 209, "Chyba při čtení z překryvného souboru"_kam},
    {210, 210, "Object not initialized"_kam},
    {211, 211, "Call to abstract method"_kam},
    {212, 212, "Stream registration error"_kam},
    {213, 213, "Collection index out of range"_kam},
    {214, 214, "Collection overflow error"_kam},
    {215, 215, "Přeplnění při aritmetické operaci"_kam},
    {216, 216, "Pokus o přístup do oblasti chráněné paměti"_kam},
    {217, 217, "Ukazatel mimo haldu"_kam},
    {255, 255, "Ukonceni programu: Ctrl_C, Ctrl_Break"_kam},
    {500, 500, "Ukončení programu stiskem <Alt_X>"_kam},
    {501, 501, "Zakázaný přístup k souboru, který je nezbytný pro další funkci programu"_kam},
    {502, 502, "Ukazatel na proměnnou nemá přiřazenu volnou paměť"_kam},
    {503, 503, "Přístup odmítnut"_kam},
    {504, 504, "Neplatné vstupní heslo"_kam},
    {600, 600, "Ukončení programu"_kam},
    {601, 601, "Chybný parametr příkazového řádku"_kam},
    {602, 602, "Chybné číslo stanice"_kam},
    {603, 603, "Pracovní adresář nesmí byt kořenový"_kam},
    {604, 604, "Instalace programu"_kam},
    {700, 700, "Formulář nelze otevřít"_kam},
};

// Limit in bytes of the text alone; the full stop is added after the cut, so a result of
// DosErrorText has at most 81 bytes.
constexpr size_t kDosTextMax = 80;

// Takes the table as an array reference, so its length comes from the type and a row can be added
// without keeping a count. The result is a view into the table and nothing is copied.
template <size_t N>
std::string_view Lookup(const TErrorText (&table)[N], int number) {
  // The rows are tried from the top and the first range that holds the number wins. The engine
  // table is not sorted (10125 stands before 10060, 10250 before 10245), so a binary search would
  // miss rows. If ranges ever overlapped, the earlier row would hide the later one.
  for (const auto& e : table)
    if (number >= e.from && number <= e.to) return e.text;
  // The empty view is the only sign of "not found", so a row with an empty text would look the
  // same as no row. Negative numbers end here too, since no range starts below 0.
  return {};
}

}  // namespace

// Adds no full stop and no number of its own; EngineErrorLineFor puts the number in front.
std::string EngineErrorText(int number) {
  // Tested before the table, which has no rows for this range. The result carries the bare code:
  // 9505 gives "DOS chyba <5>", and the limits 9500 and 9899 give <0> and <399>. 9900 is past the
  // range and is looked up, giving "Adresář neexistuje".
  if (number >= 9500 && number <= 9899) return "DOS chyba <" + std::to_string(number - 9500) + ">";
  // For a number without a row, such as 10180, this is an empty string, and a line built by
  // EngineErrorLineFor then ends after the dash. Callers that need to tell an unknown number can
  // test for empty.
  return std::string(Lookup(kEngineTexts, number));
}

// Expects the code itself: 5 gives "Přístup zakázán.", and 0 has a row too, giving "Nedošlo k
// chybě.". An engine number such as 9505 matches no row, so the caller has to subtract 9500 first,
// as ReportRecordFileError does.
std::string DosErrorText(int number) {
  std::string_view text = Lookup(kDosTexts, number);
  // Must come before the full stop is added, because afterwards the result is never empty and a
  // missing code could no longer be told apart.
  if (text.empty()) text = "Neznámá chyba"_kam;
  // Copies into a string because the full stop cannot be appended to a view of constant text. A
  // text shorter than the limit is taken whole, as substr stops at its end.
  std::string out(text.substr(0, kDosTextMax));
  out += '.';
  return out;
}

}  // namespace orb::recfile
