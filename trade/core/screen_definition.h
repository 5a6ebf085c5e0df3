// The screen definition of a trade-document kind: a text file the user may
// edit (SCR_FAKT.F01, SCR_DODL.F01, ...) that paints the entry screen (the
// header part and the template of one document line), marks with "@NAME"
// where each field goes, and carries a few parameters (the allowed stock
// movement kinds, the default store and quantity of a line) and the edit
// locks of line fields. The reader fills the one definition the entry
// screen is built from; the painted text lives only while the screen is
// being built.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orb::trade {

inline constexpr int kScreenTextRows = 255;
inline constexpr int kScreenTextRowBytes = 81;  // a length byte of 80, then 80 characters
inline constexpr int kScreenTextColumns = 80;
// Rows taken from a file; the rest of the file is ignored.
inline constexpr int kScreenDefinitionFileRows = 50;
// The longest line read from a file; the rest of a longer line is dropped.
inline constexpr int kScreenDefinitionLineLength = 255;

// The sections of a definition file.
enum SekceType : uint8_t {
  sceHlava = 0,
  sceParametry = 1,
  sceZakazEditace = 2,
  sceRadky = 3,
  sceKonec = 4,
};

// The painted screen: 255 rows, each a length byte (80) and 80 characters,
// searched for markers as one byte string.
struct TScreenText {
  std::array<uint8_t, kScreenTextRows * kScreenTextRowBytes> Bytes{};
  TScreenText() { Clear(); }
  // Every row blank.
  void Clear();
  // The 80 characters of row 1 ... 255.
  std::string_view Row(int row) const;
  void SetRow(int row, std::string_view text);
};

struct TTradeScreenDefinition {
  // The painted screen; exists only while the entry screen is built.
  std::unique_ptr<TScreenText> Text;
  uint8_t RowCount = 0;  // rows taken from the file, 0 ... 50
  // POVOLENEPOHYBY: movement-kind codes in set notation ("1..3,611"); none
  // when the file gives none. Kept until the document editor is left.
  std::optional<std::string> AllowedMovementKinds;
  std::string DefaultStore;       // SKLAD, right-aligned in 5; empty when absent
  double DefaultQuantity = 0;     // MNOZSTVI; 0 when absent or not a number
  bool LockLineText = false;      // @TEXTFA in ZAKAZEDITACE
  bool LockPriceWithVat = false;  // @CNASDPH
  bool LockPrice = false;         // @CENA
  bool LockUnit = false;          // @MJ
  // Successful marker searches, and the last name searched (8 characters).
  int FoundCount = 0;
  std::string LastSearchedName;
};
TTradeScreenDefinition& TradeScreenDefinition();

// The painted screen allocated blank / freed.
void AllocateScreenText();
void FreeScreenText();
// What the definition keeps beyond the build (the allowed movement kinds),
// released when the document editor is left; a second call does nothing.
void ReleaseScreenDefinition();

// Reads the file into the definition: the defaults and locks reset first,
// then the painted rows into the screen text (which must exist) in file
// order. False when there is no screen text or the file cannot be opened
// (nothing is reported then); unknown sections and keys are reported and
// skipped. rowsPlusOne is the row count plus one.
bool ReadScreenDefinition(std::string_view fileName, int& rowsPlusOne);

// The first "@" + name (cut to 20) in the screen text: row = position div 81
// + 1, column = position mod 81. A find is counted; the name is kept.
bool FindScreenVariable(std::string_view name, int& row, int& column);

// What a painted row draws: the characters to write with their column
// (1 ... 80) and colour class. "@" with the upper-case letters and "_" after
// it and every blank are left out.
enum TScreenCellClass : uint8_t { sccBox, sccBracket, sccText };
struct TScreenCell {
  int Column = 0;
  uint8_t Char = 0;
  TScreenCellClass Class = sccText;
};
std::vector<TScreenCell> ScreenDefinitionRowCells(std::string_view row);

// The names of the kinds' definition files as a new installation has them,
// and a definition that serves every kind (header, customer, dates, terms
// and a line of two rows), as Kamenický file bytes; written where a kind's
// file is missing (the demo unit).
const std::vector<std::string_view>& DefaultTradeScreenDefinitionNames();
std::string DefaultTradeScreenDefinition(std::string_view title);
// Writes the default definition under every name missing in the folder;
// the names written.
std::vector<std::string> WriteDefaultTradeScreenDefinitions(std::string_view folder);

}  // namespace orb::trade
