/*
 * Pins the wording of the error texts, number by number, in the bytes users get. Two tables hold
 * the expected texts in UTF-8, one for engine numbers and one for DOS and run-time codes, and Kam
 * converts them before the comparison. Each table serves twice: one test checks that its numbers
 * give their texts, another sweeps a whole range and checks that numbers outside the table give
 * the fallback. The fallbacks differ: an unknown engine number gives an empty text, an unknown DOS
 * code a general message.
 */
#include "recfile/error_texts.h"

#include <gtest/gtest.h>

#include <set>

#include "base/kamenicky.h"

namespace orb::recfile {
namespace {

// One expected text. Numbers that share a wording have a row each, as 10001 to 10009 do, because
// the sweeps below take the set of known numbers from these rows.
struct TTextCase {
  int number;
  // Kept in UTF-8 so that the tables stay readable; it has to pass through Kam before it is
  // compared with a text of the library.
  const char* utf8;
};

// Every text of the engine and record-layer errors, as the users see them.
const TTextCase kEngineCases[] = {
    {8000, "Zničena úvodní věta souboru"},
    {8100, "Příliš mnoho pokusů o přístup datovému souboru"},
    {8101, "Nezdařený pokus o modifikaci záznamu"},
    {8102, "Nezdařený pokus o zrušení záznamu"},
    {8103, "Soubor nemá očekávanou délku záznamu"},
    {8108, "Zoufalý nedostatek volné paměti"},
    {8109, "Soubor je již otevřen"},
    {8200, "Chyba při obnovení dat"},
    {9900, "Adresář neexistuje"},
    {9901, "Příliš mnoho současně otevřených souborů"},
    {9902, "Aktívní adresář je plný, nedostatek místa na disku"},
    {9903, "Soubor nebyl nalezen"},
    {9904, "Neplatný komunikační kanál"},
    {9905, "Příliš dlouhý záznam pro zápis"},
    {9906, "Příliš dlouhý záznam pro čtení"},
    {9908, "Zakázaný přístup"},
    {10000, "Stránka paměti je menší než MaxHeight"},
    {10001, "Chyba čtení při SAVE-MODE"},
    {10002, "Chyba čtení při SAVE-MODE"},
    {10003, "Chyba čtení při SAVE-MODE"},
    {10004, "Chyba čtení při SAVE-MODE"},
    {10005, "Chyba čtení při SAVE-MODE"},
    {10006, "Chyba čtení při SAVE-MODE"},
    {10007, "Chyba čtení při SAVE-MODE"},
    {10008, "Chyba čtení při SAVE-MODE"},
    {10009, "Chyba čtení při SAVE-MODE"},
    {10010, "Chyba v indexovém souboru"},
    {10011, "Indexový soubor nelze otevřít"},
    {10020, "Chybná délka záznamu"},
    {10030, "Nedostatek volné paměti"},
    {10040, "Nedostatek volné paměti"},
    {10050, "Specifikovaný klíč neexistuje"},
    {10055, "Klíč je přílíš dlouhý"},
    {10125, "Klíč je přílíš dlouhý"},
    {10060, "Příliš mnoho klíčů nebo chyba při čtení z disku"},
    {10065, "Pokus o zápis do souboru, otevřeného pouze pro čtení"},
    {10070, "Pokus o čtení záznamu mimo soubor"},
    {10075, "Chyba při zápisu na disk"},
    {10080, "Blok souboru není otevřen"},
    {10090, "Nedostatek paměti pro další soubor"},
    {10100, "Nedostatek paměti pro další soubor"},
    {10356, "Nedostatek paměti pro další soubor"},
    {10110, "Zařízení není připraveno"},
    {10120, "Hlavička indexového souboru je poškozena"},
    {10121, "Délka klíče je menší než požadovaná"},
    {10122, "Délka stránky je přílíš malá"},
    {10130, "Zakázaný přístup k informačnímu záznamu"},
    {10135, "Zakázaný přístup k informačnímu záznamu"},
    {10140, "Přístup zakázán."},
    {10150, "Malý počet ovladačů souboru sítě"},
    {10160, "Souboru nebyl korektně uzavřen"},
    {10164, "Klíč s tímto číslem není definován"},
    {10170, "Poškozená informační věta, blok souboru není konzistentní"},
    {10190, "Operační systém musí být verze DOS 3.30 a vyšší"},
    {10191, "Nedostatek paměti pro vytvoření tabulky ovladačů souborů"},
    {10192, "Nelze inicializovat tabulku ovladačů DOS"},
    {10200, "Klíč nebyl nalezen"},
    {10205, "Datová záznam je uzamčen"},
    {10215, "Oprava dat přerušena, soubor není konzistentní"},
    {10220, "Klíč pro zrušení nebyl nalezen"},
    {10230, "Klíč už v souboru existuje, nelze uložit duplicicní"},
    {10240, "Větší klíč nenalezen"},
    {10250, "Větší klíč nenalezen"},
    {10245, "Menší klíč nenalezen"},
    {10260, "Menší klíč nenalezen"},
    {10255, "Sekvenční přístup nebyl nastaven"},
    {10265, "Sekvenční přístup nebyl nastaven"},
    {10270, "Hledaný klíč a záznam nebyl nalezen"},
    {10280, "Inexový soubor je prázdný"},
    {10285, "Inexový soubor je prázdný"},
    {10306, "Příliš mnoho pracovních stanic"},
    {10310, "Neúspěšná inicializace sítě. ~Požadované prostředí nebylo zjištěno"},
    {10315, "Chyba při ukončení práce v síti"},
    {10322, "Soubor nelze uzavřít, obsahuje uzamčené záznamy"},
    {10323, "Soubor nelze uzavřít, obsahuje uzamčené záznamy"},
    {10330, "Neúpěšný pokus o uzamčení souboru"},
    {10332, "Neúpěšný pokus o čtení uzamčeného souboru"},
    {10335, "Neúpěšný pokus o uzamčení záznamu"},
    {10337, "Nedostatek paměti pro uzamčení záznamu"},
    {10340, "Neúpěšný pokus o odemknutí souboru"},
    {10341, "Neúpěšný pokus o odemknutí souboru"},
    {10342, "Neúpěšný pokus o odemknutí souboru"},
    {10345, "Neúpěšný pokus o odemknutí záznamu"},
    {10355, "Zakázaný přístup k souboru v síťovém prostředí"},
    {10399, "Zakázaný přístup k souboru v síťovém prostředí"},
    {10360, "Soubor není ve výhradním použití"},
    {10390, "Neznámá chyba, klíč nenalezen"},
    {10397, "Soubor je otevřen pouze pro čtení"},
    {10398, "Soubor musí být uzamčen"},
    {10410, "Datový soubor nebyl nalezen"},
    {10411, "Nedostatek paměti pro pracovní záznam"},
    {10412, "Záznam je větší než 64K"},
    {10415, "Příliš mnoho záznamů"},
    {10420, "Vadná relativní pozice"},
    {10425, "Vadná relativní pozice"},
    {10430, "Soubor nelze rekonstruovat, je otevřen pouze pro čtení"},
    {10435, "Stránka EMS paměti je větší než 16K"},
    {10440, "Dialog soubor nelze otevřít v režimu pouze pro čtení"},
    {10445, "Chybný ovladač souboru"},
    {10446, "Rekuzívní volání B-Tree"},
    {10447, "Pokus o zrušení"},
    {10450, "Pokus o novou inicializaci B-Tree"},
    {10455, "B-Tree není inicializován"},
    {10460, "Rekonstrukce dat byla předčasně ukončena"},
    {10465, "Rekonstrukce dat nebyla dokončena, našel jsem soubor *.SAV"},
    {10470, "Chyba při vytváření klíče"},
    {10475, "Chyba při rekonstrukci, změna struktury dat"},
    {10480, "Soubor nelze otevřít v síťovém prostředí"},
};

// Every text of the DOS and run-time errors, before the final ".".
const TTextCase kDosCases[] = {
    {0, "Nedošlo k chybě"},
    {1, "Neplatné číslo funkce"},
    {2, "Soubor nebyl nalezen"},
    {3, "Neplatný adresář"},
    {4, "Příliš mnoho otevřených souborů"},
    {5, "Přístup zakázán"},
    {6, "Neplatné číslo komunikačního kanálu souboru"},
    {8, "Nedostatek volné paměti"},
    {10, "Chyba systémového prostředí"},
    {11, "Nepřípustný formát"},
    {12, "Chybný přístup k souboru"},
    {16, "Pokus o vymazání aktuálního adresáře"},
    {17, "Přejmenování souboru. Nové jméno souboru patří jiné mechanice"},
    {18, "Žádné další soubory"},
    {100, "Chyba čtení z disku (čtení mimo soubor)"},
    {101, "Chyba při zápisu na disk (plný disk)"},
    {102, "Soubor není přiřazen"},
    {103, "Soubor není otevřen"},
    {104, "Soubor není otevřen pro vstup dat"},
    {105, "Soubor není otevřen pro výstup"},
    {106, "Číselná hodnota čtená z textového souboru nemá požadovaný formát"},
    {111, "Jméno souboru nebo cesty je příliš dlouhé"},
    {150, "Disketa je chráněna proti zápisu"},
    {151, "Bad drive request struct length"},
    {152, "Zařízení není připraveno nebo nebyla vložena disketa"},
    {154, "Chyba dat - kontrolní součet (CRC)"},
    {156, "Chyba vystavení disku"},
    {157, "Neznámý typ média"},
    {158, "Sektor nebyl nalezen, chyba čtení disku"},
    {159, "Tiskárně chybí papír"},
    {160, "Chyba při zápisu na zařízení"},
    {161, "Chyba při čtení ze zařízení"},
    {162, "Disketa není formátována"},
    {200, "Nedovolené dělení nulou"},
    {201, "Překročení povoleného rozsahu"},
    {202, "Přetečení zásobníku"},
    {203, "Přetečení volné paměti - haldy"},
    {204, "Ukazatel nenese adresu"},
    {205, "Přetečení při operaci s pohyblivou řádovou čárkou"},
    {206, "Podtečení při operaci s pohyblivou řádovou čárkou"},
    {207, "Překročení rozsahu realného čísla"},
    {208, "Správce překryvného souboru není instalován"},
    {209, "Chyba při čtení z překryvného souboru"},
    {210, "Object not initialized"},
    {211, "Call to abstract method"},
    {212, "Stream registration error"},
    {213, "Collection index out of range"},
    {214, "Collection overflow error"},
    {215, "Přeplnění při aritmetické operaci"},
    {216, "Pokus o přístup do oblasti chráněné paměti"},
    {217, "Ukazatel mimo haldu"},
    {255, "Ukonceni programu: Ctrl_C, Ctrl_Break"},
    {500, "Ukončení programu stiskem <Alt_X>"},
    {501, "Zakázaný přístup k souboru, který je nezbytný pro další funkci programu"},
    {502, "Ukazatel na proměnnou nemá přiřazenu volnou paměť"},
    {503, "Přístup odmítnut"},
    {504, "Neplatné vstupní heslo"},
    {600, "Ukončení programu"},
    {601, "Chybný parametr příkazového řádku"},
    {602, "Chybné číslo stanice"},
    {603, "Pracovní adresář nesmí byt kořenový"},
    {604, "Instalace programu"},
    {700, "Formulář nelze otevřít"},
};

// Converts an expected text and makes sure the conversion lost nothing. Without the check, a
// character missing from the code page could turn up as the same substitute on both sides, and the
// comparison would pass on a damaged text.
std::string Kam(const char* utf8) {
  std::string k = Utf8ToKamenicky(utf8);
  // A question mark in the result counts as a lost character, so a text that really contains one
  // cannot be added to the tables without changing this check. EXPECT is used since ASSERT cannot
  // stand in a function that returns a value.
  EXPECT_EQ(k.find('?'), std::string::npos) << "not a Kamenický text: " << utf8;
  return k;
}

// The comparison is exact, so a single changed letter, blank or full stop fails. The number is
// printed with a failure because several rows share a text, such as 10240 and 10250, and the text
// alone would not tell which one broke.
TEST(ErrorTexts, EveryEngineTextComesOutByteForByte) {
  for (const auto& c : kEngineCases) EXPECT_EQ(EngineErrorText(c.number), Kam(c.utf8)) << c.number;
}

// Sweeps everything from -1 to 11000 that has no row, including gaps inside a run: 9907 must be
// empty although 9906 and 9908 have texts. Number 0 is empty here as well, whereas DosErrorText
// has a text for it. A number that gains a text in the library needs a row in the table, or this
// test fails.
TEST(ErrorTexts, EngineNumbersWithoutATextGiveTheEmptyText) {
  std::set<int> known;
  for (const auto& c : kEngineCases) known.insert(c.number);
  for (int n = -1; n <= 11000; ++n) {
    // 9500 to 9899 are left out because a text is built there from the number instead of being
    // looked up; DosErrorsCarriedInEngineNumbers samples that range.
    if (known.count(n) || (n >= 9500 && n <= 9899)) continue;
    // ASSERT ends the sweep at the first wrong number, so a fallback that changed does not print
    // thousands of failures.
    ASSERT_EQ(EngineErrorText(n), "") << n;
  }
  // Both numbers already lie inside the sweep; naming them keeps them checked even if its limits
  // change, and fails if either is given a row and a text.
  EXPECT_EQ(EngineErrorText(10180), "");
  EXPECT_EQ(EngineErrorText(10210), "");
}

// The DOS code is the number less 9500, so 9503 shows <3>. The samples include both ends: 9500
// gives <0> and 9899 gives <399>, while 9900 is an ordinary table row again. Only the code is
// shown, not the wording DosErrorText has for it, and the text is plain ASCII, so no conversion is
// needed.
TEST(ErrorTexts, DosErrorsCarriedInEngineNumbers) {
  EXPECT_EQ(EngineErrorText(9503), "DOS chyba <3>");
  EXPECT_EQ(EngineErrorText(9500), "DOS chyba <0>");
  EXPECT_EQ(EngineErrorText(9899), "DOS chyba <399>");
}

TEST(ErrorTexts, EveryDosTextComesOutByteForByteWithAFinalDot) {
  // The rows are stored without the closing full stop and it is added here; a row that already
  // ended in one would expect two.
  for (const auto& c : kDosCases) EXPECT_EQ(DosErrorText(c.number), Kam(c.utf8) + ".") << c.number;
  // Written out whole, stop included, so that one expectation does not depend on how the loop
  // above puts the text together.
  EXPECT_EQ(DosErrorText(2), Kam("Soubor nebyl nalezen."));
  // Code 15 has no row in the table, which makes this its only check.
  EXPECT_EQ(DosErrorText(15), Kam("Neplatné označení disku."));
}

TEST(ErrorTexts, DosCodesWithoutATextGiveUnknownError) {
  // Code 15 has a text but no row, so it is entered by hand; otherwise the sweep would expect the
  // unknown-error text for it.
  std::set<int> known = {15};
  for (const auto& c : kDosCases) known.insert(c.number);
  // The upper limit lies well past 700, the highest code in the table, and -1 covers a negative
  // code. Gaps between rows are swept too, such as 9 and 153.
  for (int n = -1; n <= 1000; ++n) {
    if (known.count(n)) continue;
    // Unlike an engine number without a text, an unknown code still gives a full sentence, so a
    // caller always has something to show for it.
    ASSERT_EQ(DosErrorText(n), Kam("Neznámá chyba.")) << n;
  }
  // A gap between the known codes 6 and 8, stated outright in addition to the sweep.
  EXPECT_EQ(DosErrorText(7), Kam("Neznámá chyba."));
}

}  // namespace
}  // namespace orb::recfile
