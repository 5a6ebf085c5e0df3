/*
 * Checks the numbered texts, stored in the Kamenický encoding, against UTF-8 copies, with
 * KamenickyToUtf8 as the bridge. The rows of kExpected serve twice: they give the wanted contents,
 * and they list which numbers from 28 on may hold a text at all. Numbers 1 to 26 are the emblem
 * lines and 27 is the subtitle, and these have tests of their own. The remaining tests tie the
 * named accessors, the captions and the markup byte back to the same table.
 */
#include "common/shared_texts.h"

#include <gtest/gtest.h>

#include <set>

#include "base/kamenicky.h"

namespace orb::common {
namespace {

// One row pairs the number handed to SharedText with the text wanted after conversion. A text
// added to the table from number 28 on needs a row here too, or the check for empty numbers fails.
// Row 186 is written as two literals because a \x escape takes in every hex digit that follows:
// joined up, the D of "Doklad" would become part of the escape.
struct TExpectedText {
  int number;
  const char* utf8;
};

// Every text the modules fetch by number, written in UTF-8 here so that the
// table's compile-time Kamenický literals are checked by the run-time
// conversion; blanks and misspellings are the system's own.
const TExpectedText kExpected[] = {
    {40, "Číslo faktury nesmí být nulové ! "},
    {41, "SuAu dodavatele nesmí být nulový !"},
    {42, "Variabilní symbol nesmí být nulový !"},
    {43, "Konstantní symbol nesmí být nulový !"},
    {44, "Částka na faktuře nesmí být nulová !"},
    {46, "Datum splatnosti nesmi byt nulové !"},
    {50, " Výběr : "},
    {51, " faktur"},
    {52, "Upozornění : Údaje z tohoto příkazu k úhradě byly již zahrnuty do souboru"},
    {53, "určeného pro přenos dat do banky. Tento příkaz slouží pouze jako kopie."},
    {54, "Soubor nenalezen"},
    {62, "Export dat"},
    {71, "Export faktur"},
    {77, "Kopírování bylo ukončeno, vyjměte disketu z mechaniky "},
    {95, "Formátováním budou na disketě zrušena data, chcete pokračovat ?"},
    {107, " Hotovo ! "},
    {113, "vyřazení faktur z evidence "},
    {114, "Vyberte kritérium pro třídění faktur, potvrzení klávesou ENTER"},
    {118, " Variabilní symbol "},
    {119, " Text"},
    {120, " Dodavatel"},
    {122, " Splatnost"},
    {123, " Celková částka"},
    {124, "Výběr faktury pro úhradu je možný pouze pro převodní příkaz ! "},
    {125, "Výběr faktur pro tisk příkazu k úhradě "},
    {126, "Zrušení příznaku příkaz k úhradě "},
    {127, "Vynulovat datum tisku příkazu k úhradě, pro vybrané faktury ? "},
    {129, "Ruším výběr u všech položek seznamu"},
    {131, "Hledám vyhovující fakturu"},
    {132, "Akce byla přerušena uživatelem"},
    {134, "U této faktury byl proveden tisk příkazu"},
    {135, "Chcete ji znovu vybrat pro tisk ?"},
    {147, "Analytický účet dodavatele"},
    {152, "Číslo"},
    {165, " Probíhá tisk "},
    {167, " Připravte si tiskárnu a papír "},
    {168, "Provést tisk příkazů k úhradě ?"},
    {170, " Přijatá faktura"},
    {171, "pořízení"},
    {172, "oprava"},
    {174, "Chcete provést převedení vybraných záznamů z evidence do archívu ?"},
    {184, "  Chybí ÚČET ! "},
    {186,
     "Záznam nelze uložit. ~\x01"
     "Doklad nemá vyplněn žádný řádek."},
    {190, "Částka není správně zaúčtována"},
    {191, "Uložit doklad na disk?"},
    {192, "Chcete opravdu ukončit účtování tržeb?"},
    {196, "Uzavírané  období : "},
    {197, "Zahajované období : "},
    {198, "Provést uzavření účetního období ? "},
    {200, " Vyhledej faktury "},
    {201, "Uzávěrka číslo : "},
    {202, "          Fáze : "},
    {203, "   Číslo dávky : "},
    {204, "Období [MM-RR] : "},
    {205, "Spustit nulování příznaku uzávěrky ? "},
    {206, "Číslo rušené uzávěrky : "},
    {209, "Ukládám doklad na disk "},
    {218, "Skladová položka - technologie"},
    {219, "Jakost"},
    {220, "Odbytová cesta"},
    {221, "Kusy"},
    {222, "Množství"},
    {223, " Účet tržeb "},
    {224, "Částka pro zaúčtování, klávesou [+] se doplní zbytek Kč pro doúčtování"},
    {225, "Zaúčtování tržeb"},
    {226, "Faktura "},
    {227, "VarSymb "},
    {228, " Doklad "},
    {229, " Částka "},
    {230, " Haléře "},
    {231, "Ha-SuAu "},
    {232, "Text faktury"},
    {233, "SuAuA"},
    {235, "Datum splatnosti"},
    {236, "Základ daně"},
    {237, "        daň"},
    {238, "  účet daně"},
    {239, "Číslo faktury"},
    {240, "Variabilní symbol"},
    {241, "Číslo účetního dokladu pro zaúčtování tržeb"},
    {242, "Text popisující fakturované zboží nebo služby"},
    {243, "Datum splatnosti faktury"},
    {244, "SuAu odběratele"},
    {245, "Název odběratele"},
    {246, "Datum vystavení faktury"},
    {247, "Faktura celkem Kč "},
    {248, "Haléřové vyrovnání za fakturu"},
    {270, " D o d a v a t e l "},
    {271, " O d b ě r a t e l "},
    {275, "Částka daně je nulová ! "},
    {276, "Částka daně je nulová ! "},
    {277, "Součet údajů DPH je jiný než fakturovaná částka !"},
    {278, "Uložit doklad na disk ? "},
    {279, "- <F9> dnešní datum "},
    {280, "Číslo faktury pro párování do saldokonta"},
    {281, "Numerický kód banky"},
    {282, "Typ faktury - výběr hodnot mezerníkem "},
    {283, "Identifikační číslo organizace"},
    {284, "Účet dodavatele u banky"},
    {285, "Název firmy dodavatele"},
    {286, "Variabilní symbol - číslo faktury dodavatele"},
    {287, "Číslo účtu, ze kterého se má provést úhrada faktury"},
    {288, "[P]-převodním příkazem  [H]-platba v hotovosti  [I]-inkaso  [D]-dobropis"},
    {289, "Konstantní symbol"},
    {291, "Kurz cizí měny"},
    {295, "Specifický symbol"},
    {296, "Číslo objednávky"},
    {297, "Daňové identifikační číslo dodavatele"},
};

TEST(SharedTexts, EveryNumberedTextIsExact) {
  std::set<int> numbered;
  for (const auto& e : kExpected) {
    numbered.insert(e.number);
    // The conversion comes before the comparison because accented letters have different bytes in
    // the two encodings. The number is printed on failure to identify the row.
    EXPECT_EQ(KamenickyToUtf8(SharedText(e.number)), e.utf8) << e.number;
  }
  // Between the subtitle and the end of the table only the listed numbers
  // hold a text.
  for (int n = 28; n <= kSharedTextCount; ++n)
    if (!numbered.count(n)) {
      // For example 44 and 46 have rows but 45 has none, so 45 must give the empty text. This
      // catches a text that has slipped to a neighbouring number.
      EXPECT_EQ(SharedText(n), "") << n;
    }
}

TEST(SharedTexts, NumbersWithoutTextGiveTheEmptyText) {
  // -1 and 0 lie below the first text, 34 and 55 are gaps inside the numbering, and 301 and 1000
  // lie beyond the last listed number, 297. A number without a text is answered, not treated as an
  // error.
  for (int n : {-1, 0, 34, 55, 301, 1000}) EXPECT_EQ(SharedText(n), "") << n;
}

TEST(SharedTexts, MessageMarkupByteSplitsText186) {
  std::string_view t = SharedText(186);
  size_t p = t.find('\x01');
  // Must stop the test here: with npos, p + 1 wraps round to 0 and both substr calls below would
  // return the whole text.
  ASSERT_NE(p, std::string_view::npos);
  EXPECT_EQ(KamenickyToUtf8(t.substr(0, p)), "Záznam nelze uložit. ~");
  EXPECT_EQ(KamenickyToUtf8(t.substr(p + 1)), "Doklad nemá vyplněn žádný řádek.");
  EXPECT_EQ(SharedText186(), t);
}

TEST(SharedTexts, EmblemLinesAreFullWidthAndUseTheEmblemCharacters) {
  bool colour1 = false, colour2 = false;
  for (int n = 1; n <= 26; ++n) {
    std::string_view line = SharedText(n);
    // Stops at the first line of the wrong width. Together with the blank lines checked below, it
    // ties kEmblemWidth to 66.
    ASSERT_EQ(line.size(), size_t(kEmblemWidth)) << n;
    // The unsigned type matters: where plain char is signed, bytes from 0x80 up would be negative
    // and fail the range tests for box characters and half blocks.
    for (unsigned char c : line) {
      bool box = c >= 0xB3 && c <= 0xDA;   // single and double box drawing
      bool half = c >= 0xDC && c <= 0xDF;  // half blocks 220..223
      EXPECT_TRUE(c == ' ' || c == 1 || c == 2 || box || half) << n << ": " << int(c);
      colour1 |= c == 1;
      colour2 |= c == 2;
    }
  }
  EXPECT_TRUE(colour1 && colour2);
  for (int n = 11; n <= 14; ++n) EXPECT_EQ(SharedText(n), std::string(66, ' ')) << n;
  EXPECT_EQ(EmblemLine(1, 1), SharedText(1));
  EXPECT_EQ(EmblemLine(2, 13), SharedText(26));
  EXPECT_EQ(EmblemLine(3, 1), "");
}

TEST(SharedTexts, SubtitleIsCapitalsBetweenBlanks) {
  std::string s = KamenickyToUtf8(SharedText(27));
  // Guards the front, back and index accesses that follow, which need a string that is not empty.
  ASSERT_GE(s.size(), 3u);
  EXPECT_EQ(s.front(), ' ');
  EXPECT_EQ(s.back(), ' ');
  EXPECT_NE(s[1], ' ');
  // Converting back must give the stored bytes again, so no character of the subtitle is lost on
  // the way to UTF-8.
  EXPECT_EQ(Utf8ToKamenicky(s), SharedText(27));
}

TEST(SharedTexts, VersionCaptionAndSelectionCaptions) {
  EXPECT_EQ(ProgramVersionText(), "17.00");
  // The version exists as a text and as a number, and the two have to be changed together.
  EXPECT_EQ(ProgramVersionNumber(), 17000);
  EXPECT_EQ(KamenickyToUtf8(SortKeyCaption()), " Klíč třídění ");
  // Clears the captions first, so that what is read below was put there by InitSelectionCaptions.
  ResetSharedTextsState();
  InitSelectionCaptions();
  EXPECT_EQ(KamenickyToUtf8(SharedTextsState().selectionCaptionBefore), " Výběr : ");
  // Compared without conversion because the text is plain ASCII, which has the same bytes in both
  // encodings.
  EXPECT_EQ(SharedTextsState().selectionCaptionAfter, " faktur");
}

TEST(SharedTexts, AccessorsGiveTheirNumbers) {
  // Comparing with SharedText is enough here, as the contents of 62 and 209 are checked through
  // kExpected.
  EXPECT_EQ(SharedText62(), SharedText(62));
  EXPECT_EQ(KamenickyToUtf8(SharedText129()), "Ruším výběr u všech položek seznamu");
  EXPECT_EQ(KamenickyToUtf8(SharedText131()), "Hledám vyhovující fakturu");
  EXPECT_EQ(KamenickyToUtf8(SharedText132()), "Akce byla přerušena uživatelem");
  EXPECT_EQ(SharedText209(), SharedText(209));
}

}  // namespace
}  // namespace orb::common
