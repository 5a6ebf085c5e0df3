/*
 * Reads the text file that describes an entry screen and tells where its field markers stand. One
 * global definition is shared: AllocateScreenText provides blank rows, ReadScreenDefinition fills
 * them along with the parameters and locks, and FindScreenVariable then searches them.
 * ScreenDefinitionRowCells works only on the row it is given and yields the characters to draw.
 * FreeScreenText drops the painted rows while the parameters stay. The last functions produce a
 * default definition in the same format for names that have no file yet.
 */
#include "trade/core/screen_definition.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/amounts.h"
#include "common/number_text.h"
#include "platform/file.h"

namespace orb::trade {

namespace {

TTradeScreenDefinition gDefinition;

// One line of at most kScreenDefinitionLineLength characters; the rest of a
// longer line is read and dropped, so a file of any line length is read in
// bounded memory. False at the end of the file.
bool ReadBoundedLine(std::istream& in, std::string& line) {
  line.clear();
  int c = in.get();
  // The end of the file counts only when nothing was read before it, so a last line without a line
  // end is still returned.
  if (c == EOF) return false;
  while (c != EOF && c != '\n') {
    if (line.size() < size_t(kScreenDefinitionLineLength)) line.push_back(char(c));
    c = in.get();
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

// Only text is folded to upper case, so name has to be passed in upper case. Whatever follows the
// prefix is ignored, including the closing bracket of a section header.
bool PrefixIs(std::string_view text, std::string_view name) {
  if (text.size() < name.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (common::KamUpCase(text[i]) != name[i]) return false;
  return true;
}

std::string Upper(std::string_view s) { return common::KamUpCaseText(s); }

std::string FileNameOnly(std::string_view path) {
  const size_t cut = path.find_last_of("\\/:");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// "Neznámý identifikátor": the file, the section when one is named, the
// offending text.
void ReportUnknown(std::string_view fileName, std::string_view section, std::string_view what) {
  std::string text = BoxedLineHook("Neznámý identifikátor"_kam);
  text += "Soubor : ";
  text += '\x01';
  text += FileNameOnly(fileName);
  text += "\x01~~";
  if (!section.empty()) {
    text += "Sekce  : \x01[\x02";
    text += section;
    text += "\x02]\x01~~";
  }
  text += "Údaj   : "_kam;
  text += '\x01';
  text += what;
  text += "\x01~";
  WarningHook(text);
}

}  // namespace

void TScreenText::Clear() {
  for (int r = 0; r < kScreenTextRows; ++r) {
    uint8_t* p = Bytes.data() + r * kScreenTextRowBytes;
    p[0] = kScreenTextColumns;
    std::memset(p + 1, ' ', kScreenTextColumns);
  }
}

// Row n starts at byte (n - 1) * 81 and its text one byte later. The view points into Bytes, so it
// must not outlive this object; a row out of range gives an empty view.
std::string_view TScreenText::Row(int row) const {
  if (row < 1 || row > kScreenTextRows) return {};
  return {reinterpret_cast<const char*>(Bytes.data()) + (row - 1) * kScreenTextRowBytes + 1,
          size_t(kScreenTextColumns)};
}

void TScreenText::SetRow(int row, std::string_view text) {
  if (row < 1 || row > kScreenTextRows) return;
  uint8_t* p = Bytes.data() + (row - 1) * kScreenTextRowBytes;
  p[0] = kScreenTextColumns;
  // Blanking first keeps the tail of a longer earlier text from showing behind a shorter one.
  std::memset(p + 1, ' ', kScreenTextColumns);
  std::memcpy(p + 1, text.data(), std::min(text.size(), size_t(kScreenTextColumns)));
}

TTradeScreenDefinition& TradeScreenDefinition() { return gDefinition; }

// An existing screen text is blanked in place, so pointers to it stay valid.
void AllocateScreenText() {
  if (gDefinition.Text) gDefinition.Text->Clear();
  else gDefinition.Text = std::make_unique<TScreenText>();
}

void FreeScreenText() { gDefinition.Text.reset(); }

void ReleaseScreenDefinition() { gDefinition.AllowedMovementKinds.reset(); }

// Only the row count is reset here, not the painted rows. Call AllocateScreenText before each
// read; otherwise rows of a longer earlier file remain, and FindScreenVariable, which searches all
// 255 rows, still finds their markers.
bool ReadScreenDefinition(std::string_view fileName, int& rowsPlusOne) {
  TTradeScreenDefinition& d = gDefinition;
  d.DefaultStore.clear();
  d.DefaultQuantity = 0;
  d.LockLineText = d.LockPriceWithVat = d.LockPrice = d.LockUnit = false;
  d.AllowedMovementKinds.reset();
  d.RowCount = 0;
  // Set before the first early return, so a failed read reports zero rows.
  rowsPlusOne = 1;
  if (!d.Text) return false;
  std::string path;
  if (platform::ResolveDosName(fileName, path) != platform::deNone) return false;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in.good()) return false;

  std::string line;
  ReadBoundedLine(in, line);  // the first line is never interpreted
  // Rows standing before the first section header are painted as header rows.
  SekceType section = sceHlava;
  // Reaching 50 painted rows ends the whole read, so parameters and locks take effect only when
  // they stand before the fiftieth row.
  while (d.RowCount < kScreenDefinitionFileRows && ReadBoundedLine(in, line)) {
    // An empty line paints nothing; a blank row on the screen needs at least one space in the
    // file.
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '!') {
      // After a "!" line without "=", a section header resumes the reading, while a painted or key
      // line ends it in the sceKonec case below.
      section = sceKonec;
      if (line.find('=', 1) != std::string::npos) break;  // "!STARTPOLE=n" ends at once
      continue;
    }
    if (line[0] == '[') {
      const std::string_view name = std::string_view(line).substr(1);
      // An unknown name leaves the section as it was, so the lines under it are still read as part
      // of the previous one.
      if (PrefixIs(name, "FORMULAR_H")) section = sceHlava;
      else if (PrefixIs(name, "KONEC")) section = sceKonec;
      else if (PrefixIs(name, "PARAMETRY")) section = sceParametry;
      else if (PrefixIs(name, "FORMULAR_R")) section = sceRadky;
      else if (PrefixIs(name, "ZAKAZEDITACE")) section = sceZakazEditace;
      else ReportUnknown(fileName, "", line);
      continue;
    }
    std::string key, value;
    switch (section) {
      case sceHlava:
      case sceRadky:
        // Header rows and line rows share one numbering, so a row number alone does not tell which
        // section the row came from.
        d.RowCount = uint8_t(d.RowCount + 1);
        d.Text->SetRow(d.RowCount, line);
        break;
      case sceParametry: {
        common::SplitKeyValue(line, key, value);
        const std::string k = Upper(key);
        // The empty branch keeps STARTPOLE from being reported as unknown.
        if (k == "STARTPOLE") {
        } else if (k == "POVOLENEPOHYBY") {
          d.AllowedMovementKinds = value;
        } else if (k == "SKLAD") {
          d.DefaultStore = common::RightAlignNumber(value, 5);
        } else if (k == "MNOZSTVI") {
          size_t i = 0;
          while (i < value.size() && value[i] == ' ') ++i;
          d.DefaultQuantity = common::DecimalTextToReal(std::string_view(value).substr(i));
        } else {
          ReportUnknown(fileName, "Parametry", key);
        }
        break;
      }
      case sceZakazEditace: {
        common::SplitKeyValue(line, key, value);
        // The value plays no part: naming a field is enough to lock it.
        const std::string k = Upper(common::TrimText(key));
        if (k == "@TEXTFA") d.LockLineText = true;
        else if (k == "@CNASDPH") d.LockPriceWithVat = true;
        else if (k == "@CENA") d.LockPrice = true;
        else if (k == "@MJ") d.LockUnit = true;
        else ReportUnknown(fileName, "ZakazEditace", key);
        break;
      }
      case sceKonec: rowsPlusOne = d.RowCount + 1; return true;
    }
  }
  rowsPlusOne = d.RowCount + 1;
  return true;
}

bool FindScreenVariable(std::string_view name, int& row, int& column) {
  TTradeScreenDefinition& d = gDefinition;
  row = column = 0;
  const std::string_view cut = name.substr(0, 20);
  d.LastSearchedName = std::string(cut.substr(0, 8));
  if (!d.Text) return false;
  // The search compares leading characters only, so the name TEXT would also stop at "@TEXTFA" if
  // that stands first.
  const std::string marker = "@" + std::string(cut);
  const std::string_view all(reinterpret_cast<const char*>(d.Text->Bytes.data()), d.Text->Bytes.size());
  const size_t at = all.find(marker);
  if (at == std::string_view::npos) return false;
  row = int(at / kScreenTextRowBytes) + 1;
  // Byte 0 of each row is its length byte, so the remainder is already the column counted from 1:
  // offset 85 gives row 2, column 4.
  column = int(at % kScreenTextRowBytes);
  ++d.FoundCount;
  return true;
}

std::vector<TScreenCell> ScreenDefinitionRowCells(std::string_view row) {
  std::vector<TScreenCell> cells;
  const size_t n = std::min(row.size(), size_t(kScreenTextColumns));
  for (size_t i = 0; i < n; ++i) {
    // The unsigned type matters: in a signed char the box characters 179 to 218 would be negative
    // and miss the range test below.
    const uint8_t c = uint8_t(row[i]);
    // A digit or "%" ends the marker and is drawn as text: of "@OD1" only the "1" is left, in
    // column 4.
    if (c == '@') {
      while (i + 1 < n && ((row[i + 1] >= 'A' && row[i + 1] <= 'Z') || row[i + 1] == '_')) ++i;
      continue;
    }
    if (c == ' ') continue;
    TScreenCellClass cls = sccText;
    if (c >= 179 && c <= 218) cls = sccBox;
    else if (c == '[' || c == ']') cls = sccBracket;
    cells.push_back({int(i) + 1, c, cls});
  }
  return cells;
}

const std::vector<std::string_view>& DefaultTradeScreenDefinitionNames() {
  static const std::vector<std::string_view> kNames = {"SCR_FAKT.F01", "SCR_PENA.F01", "SCR_OBJE.F01", "SCR_OBJV.F01",
                                                       "SCR_DODL.F01", "SCR_PROD.F01", "SCR_NBKY.F01", "SCR_KALK.F01"};
  return kNames;
}

std::string DefaultTradeScreenDefinition(std::string_view title) {
  static constexpr std::string_view kRows[] = {
      "╔═ Doklad @CISFA     ══ VS @VARS       ══ Období @OBDO ════════════════════════╗"_kam,
      "║ Odběratel @CODBE   IČ @ICOODB    DIČ @DICODBER         SuAu @SUAU            ║"_kam,
      "║ @NAZEVOD1                  @ADRESA01                  PSČ @PSCP              ║"_kam,
      "║ @NAZEVOD2                  @ADRESA02                                         ║"_kam,
      "║ Vystaveno @DATVYSTA  Splatno @DATSPLAT  Plnění @DATUSKUT                     ║"_kam,
      "║ Úhrada @FORMAUHR       Měna @KM Kurz @KURZ        Vývoz @X Ceny @PLATPOD     ║"_kam,
      "║ Účet @UCETDODA        /@KOD  Text @FAKTURA_TEXT        Stř. @STRED           ║"_kam,
      "╟─ Položka ─ Sklad ─ Skl. položka ─── Text ──────────────────────────── MJ ────╢"_kam,
  };
  static constexpr std::string_view kLine[] = {
      "║ @CPOL      @SKLAD @SKLPOL         @TEXTFA                             @MJ    ║"_kam,
      "║  Množství  @MNOZS         Cena @CENA        DPH @D%   Hodnota @CELK          ║"_kam,
  };
  // The title takes up the first line, which the reader skips. Read back, the eight header rows
  // and two line rows give RowCount 10 and rowsPlusOne 11.
  std::string text(title);
  text += "\r\n[FORMULAR_H]\r\n";
  for (std::string_view r : kRows) text.append(r).append("\r\n");
  text += "[FORMULAR_R]\r\n";
  for (std::string_view r : kLine) text.append(r).append("\r\n");
  return text;
}

std::vector<std::string> WriteDefaultTradeScreenDefinitions(std::string_view folder) {
  std::vector<std::string> written;
  std::string base(folder);
  if (!base.empty() && base.back() != '\\' && base.back() != '/') base += '\\';
  for (std::string_view name : DefaultTradeScreenDefinitionNames()) {
    const std::string path = base + std::string(name);
    std::string resolved;
    std::error_code error;
    // A file that exists is left alone, so a definition edited by the user is not replaced.
    if (platform::ResolveDosName(path, resolved) == platform::deNone && std::filesystem::exists(resolved, error))
      continue;
    // A failed write does not stop the loop; the name is just absent from the result.
    if (platform::ReplaceFileContents(path, DefaultTradeScreenDefinition("Obrazovka dokladu " + std::string(name))) ==
        platform::deNone)
      written.push_back(std::string(name));
  }
  return written;
}

}  // namespace orb::trade
