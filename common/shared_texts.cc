/*
 * Keeps the program's numbered texts in one table built at compile time and hands them out as
 * views. Numbers 1 to 26 are the lines of two emblems; the rest come from a sparse list of number
 * and text pairs, which BuildTable merges with the emblems. SharedText and EmblemLine read the
 * table and answer an empty view outside their range. Beside it stand the version text, from which
 * the version number is computed, and one changeable state object, whose selection captions
 * InitSelectionCaptions copies from the table.
 */
#include "common/shared_texts.h"

#include <array>
#include <utility>

#include "base/kamenicky.h"

namespace orb::common {
namespace {

// The two emblems: lines 1..13 and 14..26.
constexpr std::array<std::string_view, 26> kEmblem = {
    "╔════════════════════════════════════════════════════════════════╗"_kam,  // 1
    "║                                                                ║"_kam,  // 2
    "║         \x01"
    "\x01"
    "\x01"
    "   \x01"
    "\x01"
    "\x01"
    "\x01"
    "   \x01"
    "\x01"
    "\x01"
    "\x01"
    "    \x01"
    "\x01"
    "\x01"
    "   \x01"
    "   \x01"
    "  \x01"
    "\x01"
    "\x01"
    "\x01"
    "\x01"
    "  \x01"
    "   \x01"
    "         ║"_kam,  // 3
    "║        \x01"
    " \x02"
    "\x02"
    "\x01"
    "  \x01"
    "\x02"
    "\x02"
    "\x02"
    "\x01"
    "  \x01"
    "\x02"
    "\x02"
    "\x02"
    "\x01"
    "  \x01"
    " \x02"
    "\x02"
    "\x01"
    "  \x01"
    "\x01"
    "  \x01"
    "\x02"
    " \x01"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "  \x01"
    " \x01"
    " \x02"
    "        ║"_kam,  // 4
    "║        \x01"
    "\x02"
    "  \x01"
    "\x02"
    " \x01"
    "\x01"
    "\x01"
    "\x01"
    " \x02"
    " \x01"
    "\x01"
    "\x01"
    "\x01"
    " \x02"
    " \x01"
    "\x01"
    "\x01"
    "\x01"
    "\x01"
    "\x02"
    " \x01"
    "\x02"
    "\x01"
    " \x01"
    "\x02"
    " \x01"
    "\x01"
    "\x01"
    "\x01"
    "     \x01"
    " \x02"
    "         ║"_kam,  // 5
    "║        \x01"
    "\x02"
    "  \x01"
    "\x02"
    " \x01"
    "\x02"
    "\x02"
    "\x01"
    "\x02"
    "  \x01"
    "\x02"
    "\x02"
    "\x02"
    "\x01"
    "  \x01"
    "\x02"
    "\x02"
    "\x02"
    "\x01"
    "\x02"
    " \x01"
    "\x02"
    " \x01"
    "\x01"
    "\x02"
    " \x01"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "   \x01"
    " \x01"
    "          ║"_kam,  // 6
    "║         \x01"
    "\x01"
    "\x01"
    " \x02"
    " \x01"
    "\x02"
    "  \x01"
    "  \x01"
    "\x01"
    "\x01"
    "\x01"
    " \x02"
    " \x01"
    "\x02"
    "  \x01"
    "\x02"
    " \x01"
    "\x02"
    "  \x01"
    "\x02"
    " \x01"
    "\x01"
    "\x01"
    "\x01"
    "\x01"
    "  \x01"
    " \x02"
    " \x01"
    "         ║"_kam,  // 7
    "║          \x02"
    "\x02"
    "\x02"
    "   \x02"
    "   \x02"
    "  \x02"
    "\x02"
    "\x02"
    "\x02"
    "   \x02"
    "   \x02"
    "  \x02"
    "   \x02"
    "  \x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "  \x02"
    "   \x02"
    "        ║"_kam,                                                           // 8
    "║                                                                ║"_kam,  // 9
    "╚════════════════════════════════════════════════════════════════╝"_kam,  // 10
    "                                                                  "_kam,  // 11
    "                                                                  "_kam,  // 12
    "                                                                  "_kam,  // 13
    "                                                                  "_kam,  // 14
    "┌────────────────────────────────────────────────────────────────┐"_kam,  // 15
    "│                                                                │"_kam,  // 16
    "│        ▄▀▀▀▄  \x01"
    "▀▀▀▄  \x01"
    "▀▀▀▄  ▄▀▀▀▄  \x01"
    "▄  \x01"
    "  \x01"
    "▀▀▀▀  ▀▄ ▄▀         │"_kam,  // 17
    "│        \x01"
    "   \x01"
    "  \x01"
    "▀▀\x01"
    "   \x01"
    "▀▀▀▄  \x01"
    "▀▀▀\x01"
    "  \x01"
    " ▀▄\x01"
    "  \x01"
    "▀▀▀    ▄▀▄          │"_kam,                                               // 18
    "│         ▀▀▀   ▀   ▀  ▀▀▀▀   ▀   ▀  ▀   ▀  ▀▀▀▀▀  ▀   ▀         │"_kam,  // 19
    "│                                                                │"_kam,  // 20
    "│    ▐\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "\x02"
    "▌    │"_kam,                                                              // 21
    "│                                                                │"_kam,  // 22
    "│                                                                │"_kam,  // 23
    "└────────────────────────────────────────────────────────────────┘"_kam,  // 24
    "                                                                  "_kam,  // 25
    "                                                                  "_kam,  // 26
};

// The number is the index the text gets in the finished table, so the list may have gaps and needs
// no particular order.
struct TNumberedText {
  int number;
  std::string_view text;
};

// Numbers start at 27 because 1 to 26 belong to the emblems. Blanks inside the quotes are part of
// the texts: they make 201 to 204 equally long, 17 characters each, so that their colons line up,
// and the double blank in 196 does the same for 196 and 197. Text 186 is split after \x01 because
// the D that follows is a hexadecimal digit and would otherwise be read as part of the escape.
constexpr TNumberedText kTexts[] = {
    {27, " ÚČETNÍ A OBCHODNÍ SYSTÉM "_kam},
    {40, "Číslo faktury nesmí být nulové ! "_kam},
    {41, "SuAu dodavatele nesmí být nulový !"_kam},
    {42, "Variabilní symbol nesmí být nulový !"_kam},
    {43, "Konstantní symbol nesmí být nulový !"_kam},
    {44, "Částka na faktuře nesmí být nulová !"_kam},
    {46, "Datum splatnosti nesmi byt nulové !"_kam},
    {50, " Výběr : "_kam},
    {51, " faktur"_kam},
    {52, "Upozornění : Údaje z tohoto příkazu k úhradě byly již zahrnuty do souboru"_kam},
    {53, "určeného pro přenos dat do banky. Tento příkaz slouží pouze jako kopie."_kam},
    {54, "Soubor nenalezen"_kam},
    {62, "Export dat"_kam},
    {71, "Export faktur"_kam},
    {77, "Kopírování bylo ukončeno, vyjměte disketu z mechaniky "_kam},
    {95, "Formátováním budou na disketě zrušena data, chcete pokračovat ?"_kam},
    {107, " Hotovo ! "_kam},
    {113, "vyřazení faktur z evidence "_kam},
    {114, "Vyberte kritérium pro třídění faktur, potvrzení klávesou ENTER"_kam},
    {118, " Variabilní symbol "_kam},
    {119, " Text"_kam},
    {120, " Dodavatel"_kam},
    {122, " Splatnost"_kam},
    {123, " Celková částka"_kam},
    {124, "Výběr faktury pro úhradu je možný pouze pro převodní příkaz ! "_kam},
    {125, "Výběr faktur pro tisk příkazu k úhradě "_kam},
    {126, "Zrušení příznaku příkaz k úhradě "_kam},
    {127, "Vynulovat datum tisku příkazu k úhradě, pro vybrané faktury ? "_kam},
    {129, "Ruším výběr u všech položek seznamu"_kam},
    {131, "Hledám vyhovující fakturu"_kam},
    {132, "Akce byla přerušena uživatelem"_kam},
    {134, "U této faktury byl proveden tisk příkazu"_kam},
    {135, "Chcete ji znovu vybrat pro tisk ?"_kam},
    {147, "Analytický účet dodavatele"_kam},
    {152, "Číslo"_kam},
    {165, " Probíhá tisk "_kam},
    {167, " Připravte si tiskárnu a papír "_kam},
    {168, "Provést tisk příkazů k úhradě ?"_kam},
    {170, " Přijatá faktura"_kam},
    {171, "pořízení"_kam},
    {172, "oprava"_kam},
    {174, "Chcete provést převedení vybraných záznamů z evidence do archívu ?"_kam},
    {184, "  Chybí ÚČET ! "_kam},
    {186,
     "Záznam nelze uložit. ~\x01"
     "Doklad nemá vyplněn žádný řádek."_kam},
    {190, "Částka není správně zaúčtována"_kam},
    {191, "Uložit doklad na disk?"_kam},
    {192, "Chcete opravdu ukončit účtování tržeb?"_kam},
    {196, "Uzavírané  období : "_kam},
    {197, "Zahajované období : "_kam},
    {198, "Provést uzavření účetního období ? "_kam},
    {200, " Vyhledej faktury "_kam},
    {201, "Uzávěrka číslo : "_kam},
    {202, "          Fáze : "_kam},
    {203, "   Číslo dávky : "_kam},
    {204, "Období [MM-RR] : "_kam},
    {205, "Spustit nulování příznaku uzávěrky ? "_kam},
    {206, "Číslo rušené uzávěrky : "_kam},
    {209, "Ukládám doklad na disk "_kam},
    {218, "Skladová položka - technologie"_kam},
    {219, "Jakost"_kam},
    {220, "Odbytová cesta"_kam},
    {221, "Kusy"_kam},
    {222, "Množství"_kam},
    {223, " Účet tržeb "_kam},
    {224, "Částka pro zaúčtování, klávesou [+] se doplní zbytek Kč pro doúčtování"_kam},
    {225, "Zaúčtování tržeb"_kam},
    {226, "Faktura "_kam},
    {227, "VarSymb "_kam},
    {228, " Doklad "_kam},
    {229, " Částka "_kam},
    {230, " Haléře "_kam},
    {231, "Ha-SuAu "_kam},
    {232, "Text faktury"_kam},
    {233, "SuAuA"_kam},
    {235, "Datum splatnosti"_kam},
    {236, "Základ daně"_kam},
    {237, "        daň"_kam},
    {238, "  účet daně"_kam},
    {239, "Číslo faktury"_kam},
    {240, "Variabilní symbol"_kam},
    {241, "Číslo účetního dokladu pro zaúčtování tržeb"_kam},
    {242, "Text popisující fakturované zboží nebo služby"_kam},
    {243, "Datum splatnosti faktury"_kam},
    {244, "SuAu odběratele"_kam},
    {245, "Název odběratele"_kam},
    {246, "Datum vystavení faktury"_kam},
    {247, "Faktura celkem Kč "_kam},
    {248, "Haléřové vyrovnání za fakturu"_kam},
    {270, " D o d a v a t e l "_kam},
    {271, " O d b ě r a t e l "_kam},
    {275, "Částka daně je nulová ! "_kam},
    {276, "Částka daně je nulová ! "_kam},
    {277, "Součet údajů DPH je jiný než fakturovaná částka !"_kam},
    {278, "Uložit doklad na disk ? "_kam},
    {279, "- <F9> dnešní datum "_kam},
    {280, "Číslo faktury pro párování do saldokonta"_kam},
    {281, "Numerický kód banky"_kam},
    {282, "Typ faktury - výběr hodnot mezerníkem "_kam},
    {283, "Identifikační číslo organizace"_kam},
    {284, "Účet dodavatele u banky"_kam},
    {285, "Název firmy dodavatele"_kam},
    {286, "Variabilní symbol - číslo faktury dodavatele"_kam},
    {287, "Číslo účtu, ze kterého se má provést úhrada faktury"_kam},
    {288, "[P]-převodním příkazem  [H]-platba v hotovosti  [I]-inkaso  [D]-dobropis"_kam},
    {289, "Konstantní symbol"_kam},
    {291, "Kurz cizí měny"_kam},
    {295, "Specifický symbol"_kam},
    {296, "Číslo objednávky"_kam},
    {297, "Daňové identifikační číslo dodavatele"_kam},
};

// The array has one slot more than there are numbers, so a number is used as an index without
// subtracting one; slot 0 stays empty. Numbers without a text keep the empty view they start with.
constexpr std::array<std::string_view, kSharedTextCount + 1> BuildTable() {
  std::array<std::string_view, kSharedTextCount + 1> t{};
  // Emblem indexes start at 0 and text numbers at 1: kEmblem[0] becomes text 1, and kEmblem[13],
  // the first line of the second emblem, becomes text 14.
  for (size_t i = 0; i < kEmblem.size(); ++i) t[i + 1] = kEmblem[i];
  // Runs after the emblems, so an entry numbered 1 to 26 would replace an emblem line, and of two
  // entries with the same number the later one wins without a message.
  for (const auto& e : kTexts) t[e.number] = e.text;
  return t;
}

// Being constexpr, the table is ready before any code runs, and a number in kTexts beyond
// kSharedTextCount stops the compilation instead of writing past the array. The views in it point
// to static text, so what the functions below return from it stays valid for the whole run.
constexpr auto kTable = BuildTable();

// The only changeable data here. There is a single instance without a lock, shared by all who call
// SharedTextsState.
TSharedTextsState g_state;

}  // namespace

// An empty answer has two causes that the caller cannot tell apart: the number is out of range, or
// it is a gap in the list, such as 28.
std::string_view SharedText(int number) {
  if (number < 1 || number > kSharedTextCount) return {};
  return kTable[number];
}

std::string_view EmblemLine(int form, int line) {
  if (form < 1 || form > 2 || line < 1 || line > kEmblemLineCount) return {};
  return kTable[(form - 1) * kEmblemLineCount + line];
}

// This caption has no number in the table and cannot be reached through SharedText.
std::string_view SortKeyCaption() { return " Klíč třídění "_kam; }

// ProgramVersionNumber is computed from these digits, so the count of decimals matters: "17.00"
// gives 17000, but "17.0" would give 1700.
std::string_view ProgramVersionText() { return "17.00"; }

// Joins the digits of the version text and appends a zero. For "17.00" n grows through 1, 17, 170
// and 1700, and the result is 17000.
uint16_t ProgramVersionNumber() {
  uint32_t n = 0;
  for (char c : ProgramVersionText())
    if (c >= '0' && c <= '9') n = n * 10 + uint32_t(c - '0');
  // The product is formed in 32 bits and cut to 16 only here, so the result is right up to 65535:
  // "65.53" still fits as 65530, while "65.54" would wrap to 4.
  return uint16_t(n * 10);
}

// Gives the object itself, so a change made through the reference is seen by every other user;
// keep it as a reference, as a copy would no longer follow.
TSharedTextsState& SharedTextsState() { return g_state; }

// Assigns fresh values to the same object, so references obtained earlier stay valid and see the
// initial state. The selection captions are reset as well and need InitSelectionCaptions again.
void ResetSharedTextsState() { g_state = TSharedTextsState{}; }

// Until this has run, the two captions hold whatever the state was initialised with. They are own
// copies, so changing them later leaves the table as it is.
void InitSelectionCaptions() {
  // Each caption is limited to ten characters. The present texts, 9 and 7 characters long, pass
  // uncut, but a longer text put in their place would lose its end. An empty text is no problem,
  // as substr from position 0 then gives an empty view.
  g_state.selectionCaptionBefore = std::string(SharedText(50).substr(0, 10));
  g_state.selectionCaptionAfter = std::string(SharedText(51).substr(0, 10));
}

}  // namespace orb::common
