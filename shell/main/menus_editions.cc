// The trees of the two one-module editions in pre-order, each complete from
// the bar to the last item of " Program "; every item keeps the command
// number of the same item in the full tree.
//
// The editions are put together from the full tree: an edition row made by
// Item takes the full tree's item of that number (text, submenu mark,
// composed text, frame title, hint) at the edition's own depth and row;
// Relabel does the same with another select character. Rows written out
// whole are the edition's own wording. Parts both editions share are written
// once; a row of them with command 0 takes the next of the edition's own
// numbers. Everything from " Nastavení " > "3. Uživatel" (755) to the end is
// the full tree's own tail.
#include <deque>
#include <initializer_list>
#include <span>
#include <string>

#include "base/kamenicky.h"
#include "shell/main/menu_tree.h"

namespace orb::shell {
namespace {

// The empty text is the signal for AssembleEdition to fetch the full tree's entry; of what is
// given here only depth, row and command survive, so the false for `sub` means nothing.
constexpr TMenuEntry Item(uint8_t depth, uint8_t row, uint16_t command) {
  return TMenuEntry{depth, row, command, false, {}, ckNone, 0, {}, {}};
}
// A text of exactly one character marks this kind of row. A row written out whole must therefore
// have at least two characters, or it would be taken for one of these.
constexpr TMenuEntry Relabel(uint8_t depth, uint8_t row, uint16_t command, std::string_view select) {
  return TMenuEntry{depth, row, command, false, select, ckNone, 0, {}, {}};
}

// Numbers do not rise through an edition as they do in the full tree: 221 stands before 195 here.
// The part ends with the open title 409, so the code lists have to follow it directly.
constexpr TMenuEntry kFixedAssetsHead[] = {
    {1, 16, 1, true, " Vstupy "_kam, ckNone, 0, {}, "Pořízení vstupních dat, ..."_kam},
    Item(2, 1, 191),
    Item(2, 2, 192),
    Item(2, 3, 193),
    Relabel(2, 5, 221, "4"),
    Item(3, 1, 222),
    Item(3, 2, 223),
    {1, 24, 288, true, " Výstupy "_kam, ckNone, 0, {}, "Zpracování, sestavy, uzávěrka, ..."_kam},
    Item(2, 1, 195),
    {2, 3, 196, true, "2. Daňové sestavy"_kam, ckNone, 0, {}, {}},
    Item(3, 1, 197),
    Item(3, 2, 198),
    Item(3, 3, 199),
    Item(3, 4, 200),
    {2, 4, 201, true, "3. Účetní sestavy"_kam, ckNone, 0, {}, {}},
    Item(3, 1, 202),
    Item(3, 2, 203),
    Item(3, 3, 204),
    Item(3, 4, 205),
    {2, 5, 206, true, "4. Sestavy zaúčtování"_kam, ckNone, 0, {}, {}},
    Item(3, 1, 207),
    Item(3, 2, 208),
    {2, 6, 209, true, "5. Ostatní sestavy"_kam, ckNone, 0, {}, {}},
    Item(3, 1, 210),
    Item(3, 2, 211),
    Item(3, 3, 212),
    Item(3, 5, 213),
    Item(3, 6, 214),
    Relabel(2, 8, 224, "6"),
    Item(3, 1, 225),
    Item(3, 2, 226),
    Item(3, 4, 227),
    Item(4, 1, 228),
    Item(4, 2, 229),
    Item(4, 4, 230),
    Relabel(2, 10, 215, "7"),
    Item(3, 1, 216),
    Item(3, 2, 217),
    Item(3, 3, 218),
    Item(3, 5, 219),
    {1, 33, 409, true, " Číselníky "_kam, ckNone, 0, {}, "Práce s číselníky dodavatelů atd."_kam},
};
// Ends with title 409 like the other head, so that kCodeLists can follow either of them.
constexpr TMenuEntry kSmallAssetsHead[] = {
    {1, 16, 1, true, " Vstupy "_kam, ckNone, 0, {}, "Pořízení vstupních dat, ..."_kam},
    {2, 1, 248, false, "1. Stav drobného majetku"_kam, ckNone, 0, {}, "Stav drobného majetku"_kam},
    {2, 2, 249, false, "2. Pohyb drobného majetku"_kam, ckNone, 0, {}, "Pohyb drobného majetku"_kam},
    {2, 3, 250, false, "3. Karty drobného majetku"_kam, ckNone, 0, {}, "Karty drobného majetku"_kam},
    Relabel(2, 5, 264, "4"),
    Item(3, 1, 265),
    Item(3, 2, 266),
    {3,
     3,
     267,
     false,
     "3. Formát TXT - starý DKP"_kam,
     ckNone,
     0,
     {},
     "Import do stavů z textového souboru ze starých DKP firmy VARNOL"_kam},
    {1, 24, 288, true, " Výstupy "_kam, ckNone, 0, {}, "Sestavy, uzávěrka"_kam},
    Relabel(2, 1, 251, "1"),
    Item(3, 1, 252),
    Item(3, 2, 253),
    Item(3, 3, 254),
    Item(3, 4, 255),
    Item(3, 5, 256),
    Item(3, 7, 257),
    Item(3, 8, 258),
    Item(2, 3, 268),
    Item(3, 1, 269),
    Item(3, 2, 270),
    Item(3, 4, 271),
    Item(4, 1, 272),
    Item(4, 2, 273),
    Item(4, 4, 274),
    Relabel(2, 5, 259, "3"),
    Item(3, 1, 260),
    Item(3, 2, 261),
    Item(3, 3, 262),
    {1, 33, 409, true, " Číselníky "_kam, ckNone, 0, {}, "Práce s číselníky fakturačními, účtovými, atd."_kam},
};
// Starts at depth 2 and so hangs below the title that ended the head. The plural's level is not
// the item's number: 437 is "6. " with level 5, which by default reads "6. Zakázky". The plural is
// added when the menu is built, so changed names need no new table.
constexpr TMenuEntry kCodeLists[] = {
    Item(2, 1, 410),
    Item(3, 1, 411),
    Relabel(3, 2, 413, "2"),
    Item(2, 2, 422),
    Item(3, 1, 423),
    Item(3, 2, 424),
    Item(3, 3, 425),
    Item(2, 3, 431),
    {3, 1, 432, false, "1. "_kam, ckPlural, 1, {}, {}},
    {3, 2, 433, false, "2. "_kam, ckPlural, 3, {}, {}},
    {3, 3, 434, false, "3. "_kam, ckPlural, 4, {}, {}},
    {3, 4, 435, false, "4. "_kam, ckPlural, 6, {}, {}},
    {3, 5, 436, false, "5. "_kam, ckPlural, 7, {}, {}},
    {3, 6, 437, false, "6. "_kam, ckPlural, 5, {}, {}},
    {3, 7, 438, false, "7. "_kam, ckPlural, 8, {}, {}},
    Item(3, 8, 439),
};
// Goes on in the same pull-down at row 4, after the three groups of kCodeLists on rows 1 to 3.
constexpr TMenuEntry kFixedAssetsCodeLists[] = {
    {2, 4, 231, true, "4. Majetku"_kam, ckNone, 0, "Číselníky majetku"_kam, {}},
    {3, 1, 232, false, "1. Klasifikace (SKP)"_kam, ckNone, 0, {}, {}},
    Item(3, 2, 233),
    Item(3, 3, 234),
    Item(3, 4, 235),
    Item(3, 5, 236),
    Item(3, 6, 237),
    Item(3, 7, 238),
    Item(3, 8, 239),
};
// Takes the same place, row 4 of the code lists, as its fixed-asset counterpart.
constexpr TMenuEntry kSmallAssetsCodeLists[] = {
    {2, 4, 275, true, "4. Drobného majetku"_kam, ckNone, 0, "Číselníky drobného majetku"_kam, {}},
    Item(3, 1, 276),
    Item(3, 2, 277),
    Item(3, 3, 278),
    Item(3, 4, 279),
    Item(3, 5, 280),
    Item(3, 6, 281),
    Item(3, 7, 282),
};
// Stops inside the submenu of 460, so an edition can add depth 3 rows of its own before the next
// part closes it. The four rows with command 0 use up the first four slots.
constexpr TMenuEntry kServiceStart[] = {
    Item(1, 44, 442),
    Item(2, 1, 443),
    Item(3, 1, 444),
    {4, 1, 0, false, "1. Pořízená data"_kam, ckNone, 0, {}, {}},
    {4, 2, 445, false, "2. Společné číselníky"_kam, ckNone, 0, {}, {}},
    Item(4, 3, 447),
    Item(3, 2, 452),
    {4, 1, 0, false, "1. Pořízená data"_kam, ckNone, 0, {}, {}},
    {4, 2, 453, false, "2. Společné číselníky"_kam, ckNone, 0, {}, {}},
    Item(4, 3, 455),
    {2, 2, 460, true, "2. Rekonstrukce dat"_kam, ckNone, 0, "Rekonstrukce"_kam, {}},
    {3, 1, 0, false, "1. Rekonstrukce stavu"_kam, ckNone, 0, {}, "Vytvoření indexového souboru"_kam},
    {3, 2, 0, false, "2. Rekonstrukce pohybu"_kam, ckNone, 0, {}, "Vytvoření indexového souboru"_kam},
};
// Rows 3 and 5 of the submenu left open by kServiceStart; it has to come right after that part.
// The small-assets edition has no such rows.
constexpr TMenuEntry kFixedAssetsRebuildRest[] = {
    Item(3, 3, 244),
    Item(3, 5, 245),
};
// Begins at depth 2 below title 442 and ends inside the settings menu, where the full tree's tail
// joins on. Its two rows with command 0 take the fifth and sixth slot. Order on the screen is free
// of the numbers: 620 stands before 619 in the screen settings below.
constexpr TMenuEntry kServiceAndSettings[] = {
    Item(2, 4, 471),
    Item(2, 5, 472),
    Relabel(2, 6, 479, "5"),
    {3, 1, 0, false, "1. Kontrola stavu a číselníků"_kam, ckNone, 0, {}, {}},
    Relabel(2, 7, 483, "6"),
    {2, 9, 484, true, "7. Instalace z disket"_kam, ckNone, 0, "Instalace"_kam, {}},
    {3, 1, 485, false, "1. Informace z diskety"_kam, ckNone, 0, {}, {}},
    Item(3, 2, 486),
    Relabel(2, 11, 487, "8"),
    {2, 13, 488, true, "A. Správa disku"_kam, ckNone, 0, {}, {}},
    {3, 1, 489, false, "1. Přesun souborů do archívu"_kam, ckNone, 0, {}, {}},
    {3, 2, 490, false, "2. Přesun souborů z archívu"_kam, ckNone, 0, {}, {}},
    Item(3, 3, 491),
    {2, 14, 492, true, "B. Správa systému"_kam, ckNone, 0, "Diagnostika"_kam, {}},
    Item(3, 1, 493),
    Item(3, 2, 494),
    Item(1, 52, 496),
    Item(2, 1, 497),
    Item(2, 2, 498),
    Item(3, 1, 499),
    Item(4, 1, 500),
    Item(5, 1, 501),
    Item(5, 2, 502),
    Item(5, 3, 503),
    {4, 2, 504, true, "2. Obrazovka"_kam, ckNone, 0, {}, {}},
    Item(5, 1, 505),
    Item(6, 1, 506),
    Item(6, 2, 507),
    Item(6, 3, 508),
    Item(5, 2, 512),
    Item(5, 4, 513),
    Item(5, 5, 514),
    Item(5, 6, 515),
    Item(5, 7, 516),
    Item(5, 8, 517),
    Item(5, 10, 518),
    Item(5, 11, 519),
    Item(5, 12, 520),
    Item(4, 3, 521),
    Item(5, 1, 522),
    Item(5, 2, 523),
    Item(5, 3, 524),
    Item(5, 5, 525),
    Item(4, 5, 526),
    {4,
     7,
     527,
     false,
     "5. Rezerva kapacity disku (v MB)"_kam,
     ckNone,
     0,
     {},
     "Jestliže uvedete nulu, volné místo nebude na disku nebude kontrolováno."_kam},
    Item(3, 2, 528),
    {4, 1, 0, false, "1. Nastavení"_kam, ckNone, 0, {}, {}},
    Relabel(4, 2, 614, "2"),
    Item(5, 1, 615),
    Relabel(6, 1, 620, "1"),
    Relabel(6, 2, 619, "2"),
    Relabel(6, 3, 621, "3"),
    Item(5, 2, 622),
    Item(5, 3, 623),
    Relabel(4, 3, 628, "3"),
    {4, 4, 687, true, "4. Sestavy"_kam, ckNone, 0, "Nastavení sestav"_kam, {}},
    {5,
     1,
     688,
     false,
     "1. Po ukončení programu sestavy"_kam,
     ckNone,
     0,
     {},
     "Vymazat sestavy po skončení práce s programem ?"_kam},
    {5, 2, 689, false, "2. Znak pro orámování záhlaví sestav"_kam, ckNone, 0, {}, {}},
    Item(5, 3, 690),
    Item(6, 1, 691),
    Item(6, 2, 692),
    Relabel(4, 6, 704, "5"),
    Relabel(4, 7, 705, "6"),
    Relabel(4, 8, 706, "7"),
    {3, 3, 709, true, "3. Organizační struktura"_kam, ckNone, 0, "Vstupy dokladu"_kam, {}},
    {4, 1, 710, false, "1. "_kam, ckPlural, 3, {}, {}},
    {4, 2, 711, false, "2. "_kam, ckPlural, 4, {}, {}},
    {4, 3, 712, false, "3. "_kam, ckPlural, 5, {}, {}},
    {4, 4, 713, false, "4. "_kam, ckPlural, 6, {}, {}},
    {4, 5, 714, false, "5. "_kam, ckPlural, 7, {}, {}},
    {4, 6, 715, false, "6. "_kam, ckPlural, 8, {}, {}},
    Item(4, 7, 716),
    Item(4, 8, 717),
    Item(4, 10, 718),
    Item(4, 11, 719),
    Item(3, 4, 720),
    Relabel(4, 1, 728, "1"),
    Relabel(3, 5, 737, "5"),
    Item(4, 1, 738),
    Item(4, 3, 739),
    Item(4, 4, 740),
    Item(4, 5, 741),
    Item(4, 6, 742),
    Item(4, 7, 743),
    Item(4, 8, 744),
    Item(4, 9, 745),
    Item(4, 10, 746),
    Item(4, 11, 747),
    Item(4, 12, 748),
    Item(4, 13, 749),
    Relabel(3, 7, 754, "6"),
};

// Used up in the order in which the rows with command 0 appear, not by any key: 449 and 457 go to
// the two "1. Pořízená data", 242 and 243 to the rebuilds, 240 to the check and 246 to "1.
// Nastavení". Adding or moving such a row means changing both lists alike.
constexpr uint16_t kFixedAssetsSlots[] = {449, 457, 242, 243, 240, 246};
constexpr uint16_t kSmallAssetsSlots[] = {450, 458, 285, 286, 283, 287};

// The tail is copied by position from this entry on, so an item added behind it in the full tree
// turns up in both editions without a change here.
constexpr uint16_t kCommonTailStart = 755;

// The pointer leads into the full tree's own vector. AssembleEdition uses it without a test for
// null, so every number in the tables and slots, and 755 too, must exist in the full tree.
const TMenuEntry* FindFullEntry(uint16_t command) {
  for (const TMenuEntry& e : FullMenuTree())
    if (e.command == command) return &e;
  return nullptr;
}

// Joins the parts in the order given, and that order is the menu's order: a part may rely on the
// submenu the one before it left open. There must be at least as many slots as rows with command
// 0.
std::vector<TMenuEntry> AssembleEdition(std::initializer_list<std::span<const TMenuEntry>> parts,
                                        std::span<const uint16_t> slots) {
  // The relabelled texts live as long as the trees.
  static std::deque<std::string> relabelled;
  std::vector<TMenuEntry> tree;
  size_t slot = 0;
  for (std::span<const TMenuEntry> part : parts) {
    // Taken by value, because the entry is changed on its way into the tree and the tables are
    // constant.
    for (TMenuEntry e : part) {
      // Comes before the lookup below, which needs the final number.
      if (e.command == 0) e.command = slots[slot++];
      // No text or a single character means the entry is fetched; longer texts pass through as
      // written.
      if (e.text.size() <= 1) {
        const TMenuEntry* f = FindFullEntry(e.command);
        const std::string_view select = e.text;
        // Starts from the whole full entry, so the submenu mark, the composing, the frame title
        // and the hint come along; only the place is the edition's own.
        TMenuEntry picked = *f;
        picked.depth = e.depth;
        picked.row = e.row;
        if (!select.empty()) {
          // The entry holds just a view of its text. A deque does not move its elements when it
          // grows at the end, so views handed out earlier stay good; the short strings of a
          // growing vector would not.
          relabelled.emplace_back(f->text);
          // Only the first character changes: with "4", a text "6. abc" becomes "4. abc".
          relabelled.back()[0] = select[0];
          picked.text = relabelled.back();
        }
        e = picked;
      }
      tree.push_back(e);
    }
  }
  const std::vector<TMenuEntry>& full = FullMenuTree();
  const TMenuEntry* start = FindFullEntry(kCommonTailStart);
  // Turns the pointer into an offset, which works only because FullMenuTree gives the same vector
  // on every call. The copied entries keep their depth and row.
  tree.insert(tree.end(), full.begin() + (start - full.data()), full.end());
  return tree;
}

}  // namespace

// Put together at the first call and kept from then on, so the reference stays valid and later
// builds of the menu reuse it.
const std::vector<TMenuEntry>& FixedAssetsEditionTree() {
  static const std::vector<TMenuEntry> tree =
      AssembleEdition({kFixedAssetsHead, kCodeLists, kFixedAssetsCodeLists, kServiceStart, kFixedAssetsRebuildRest,
                       kServiceAndSettings},
                      kFixedAssetsSlots);
  return tree;
}

const std::vector<TMenuEntry>& SmallAssetsEditionTree() {
  // Leaves out kFixedAssetsRebuildRest; that part has no row with command 0, so the slots fall on
  // the same rows in both editions.
  static const std::vector<TMenuEntry> tree = AssembleEdition(
      {kSmallAssetsHead, kCodeLists, kSmallAssetsCodeLists, kServiceStart, kServiceAndSettings}, kSmallAssetsSlots);
  return tree;
}

}  // namespace orb::shell
