/*
 * Shows stock movement documents, or in mode 1 the transfer stack, as a sorted list with a pane of
 * the current document's lines below it. StockMovementDocumentsBrowser hangs its own handlers on
 * the record file and the browse hooks, runs the list and puts the file's handlers back. The list
 * asks for rows, headings and search keys by the current key number, so the row, heading, search
 * form and search key functions must agree on what each key means. The header under the cursor
 * lives in the shared MovementDocument(), which the cursor, the sort menu and the editor commands
 * all use. Commands reach the code through a handler that first asks the outer one and then
 * carries out its own numbers. File calls that may fail are followed by a reset of the engine
 * status, so that an old error is not taken for a new one.
 */
#include "stock/screens/movement_browser.h"
#include "stock/screens/stock_reports_screen.h"

#include "stock/core/movement_dbf.h"
#include "stock/screens/station_exchange_screen.h"
#include "stock/screens/stock_print.h"
#include "stock/screens/stock_report_hooks.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/code_list.h"
#include "codelists/core/movement_kinds.h"
#include "codelists/screens/code_list_browse.h"
#include "common/amount_pictures.h"
#include "common/count_text.h"
#include "common/date_text.h"
#include "common/enum_names.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/period_checks.h"
#include "common/record_access.h"
#include "ledger/screens/document_fields.h"
#include "platform/console.h"
#include "recfile/engine_status.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "records/shell/install_record.h"
#include "shell/main/desk_functions.h"
#include "stock/core/movement_documents.h"
#include "stock/core/movement_engine.h"
#include "stock/screens/movement_editor.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_window.h"
#include "ui/kit/window_followers.h"
#include "ui/lists/browse_commands.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/table_passes.h"

namespace orb::stock {

namespace {

// Last screen row of the list. The lines pane starts one row lower, at 15, so a change here moves
// both windows.
constexpr int kListBottom = 14;
uint8_t gMode = 0;

// Cuts or pads to exactly n bytes. The columns line up because the texts use one byte per
// character; UTF-8 text passed here would shift the rest of the row.
std::string Cell(std::string_view s, size_t n) {
  std::string r(s.substr(0, std::min(s.size(), n)));
  r.resize(n, ' ');
  return r;
}
// Date 0 means not set and gives eight blanks, as wide as dd.mm.rr, so the columns after it stay
// in place.
std::string Date(int32_t d) { return d == 0 ? std::string(8, ' ') : common::DateToText("dd.mm.rr", d); }
std::string Money(std::string_view picture, double v) { return common::FormatNumberPicture(picture, v); }

// With the kinds list closed the name is 25 blanks, and the row keeps its width.
std::string KindName(std::string_view kind) {
  return Cell(codelists::IsMovementKindListOpen() ? codelists::LookupMovementKindName(kind) : std::string(), 25);
}

// The invoice of mode 0 or the target store of mode 1 (with the export mark).
std::string InvoiceOrStore(const TStockMovementHeader& h, uint8_t mode) {
  // Both modes fill 11 columns, ten for the value and one for a blank or the export mark, to match
  // the 11 characters of InvoiceOrStoreHeading.
  if (mode == 0) return Cell(h.FAKTURA.view(), 10) + " ";
  return Money("##########", double(h.SKLAD)) + (h.DATUMEXPOR > 0 ? "\xFB" : " ");
}

std::string InvoiceOrStoreHeading(uint8_t mode) {
  return mode == 0 ? std::string("   FAKTURA ") : std::string("     SKLAD ");
}

// The station is compared first, so a document of another station shows \xFF even when it is not
// processed yet. The "!" therefore speaks just of this station's own documents.
std::string Mark(const TStockMovementHeader& h) {
  if (h.STANICE != shell::InstallationRecord().InsStanice) return "\xFF";
  return h.ZPRACOVANO ? " " : "!";
}

void DrawLinesPane(const TStockMovementHeader& h);

}  // namespace

// The fields that lead the sort key are moved to the front of the row, and the later steps leave
// out what already stands there: the period for key 5, the invoice or store for keys 7 and 8. Keys
// 1 to 4 and 9 share the default layout. A change of order or width here needs the same change in
// MovementDocumentHeading.
std::string MovementDocumentRow(const TStockMovementHeader& h, int key, uint8_t mode) {
  const std::string doklad = Cell(h.DOKLAD.view(), 6), kind = Cell(h.CISDRPOH.view(), 2);
  const std::string period = "[" + Cell(h.OBDOBI.view(), 5) + "]";
  std::string lead;
  switch (key) {
    case 5: lead = period + " " + doklad + " " + kind; break;
    case 6: lead = kind + " " + doklad; break;
    case 7:
    case 8: lead = InvoiceOrStore(h, mode) + doklad + " " + kind; break;
    case 10: lead = Cell(h.EV_DOKLAD.view(), 6) + " " + doklad + " " + kind; break;
    case 11: lead = Cell(h.DODAVKA.view(), 15) + " " + doklad + " " + kind; break;
    case 12: lead = Cell(h.PAROVACI.view(), 6) + " " + doklad + " " + kind; break;
    default: lead = doklad + " " + kind; break;
  }
  // The mark takes the first column in each layout, which is why the headings begin with a blank.
  std::string row = Mark(h) + lead + " " + KindName(h.CISDRPOH.view()) + " " + MovementOriginLetter(h.TYP_EXTDOK) +
                    " " + Date(h.DATPOHYB) + " ";
  if (key != 7 && key != 8) row += InvoiceOrStore(h, mode);
  row += Money("###,###,###.##", double(h.SUMCENA)) + " ";
  if (key != 5) row += period + " ";
  row += Date(h.DATUZA) + " " + Date(h.DATUMEXPOR) + " " + Date(h.DATPORIZ) + " " + std::to_string(h.STANICE);
  return row;
}

std::string MovementDocumentHeading(int key, uint8_t mode) {
  const std::string names = std::string("NÁZEV POHYBU              T    DATUM "_kam);
  const std::string tail = std::string("UZÁVĚRKA "_kam) + "  EXPORT " + std::string("POŘÍZENO "_kam) + " S ";
  const std::string store = InvoiceOrStoreHeading(mode);
  const std::string amount = std::string("        ČÁSTKA "_kam);
  const std::string period = std::string(" OBDOBÍ "_kam);
  switch (key) {
    // Dropping the first blank of the period heading keeps the columns in step: two blanks and the
    // seven characters of "OBDOBÍ " make 9, and the row has the mark, seven characters of
    // "[99-99]" and a blank, also 9.
    case 5: return "  " + period.substr(1) + "DOKLAD DP " + names + store + amount + tail;
    case 6: return " DP DOKLAD " + names + store + amount + period + tail;
    case 7: return " " + store + "DOKLAD " + "DP " + names + amount + period + tail;
    case 8:
      return std::string(
          " EXT.DOKLAD DOKLAD DP NÁZEV POHYBU              T    DATUM         ČÁSTKA  OBDOBÍ UZÁVĚRKA "
          "  EXPORT POŘÍZENO  S "_kam);
    case 10: return " EV.DOK DOKLAD DP " + names + store + amount + period + tail;
    case 11: return std::string(" DODÁVKA         DOKLAD DP "_kam) + names + store + amount + period + tail;
    case 12: return std::string(" PŘEVOD DOKLAD DP "_kam) + names + store + amount + period + tail;
    default: return " DOKLAD DP " + names + store + amount + period + tail;
  }
}

// \x01 stands before a key name and \x02 after it. The literals are split after \x01 because F and
// the digits are hexadecimal: written together, "\x01F6" would be read as one long escape.
std::string MovementDocumentsKeyBar(uint8_t mode) {
  if (mode == 1)
    return std::string(
        "\x01"
        "F6\x02-Export \x01"
        "F7\x02-Třídění \x01"
        "F8\x02-Zruš \x01"
        "F9\x02-Tisk \x01"
        "F10\x02-Výpis \x01"
        "F11\x02-Karty \x01<+,-> Výběr "_kam);
  return std::string(
      "\x01"
      "F3\x02-Nový \x01"
      "F4\x02-Oprav \x01"
      "F5\x02-Faktura \x01"
      "F6\x02-VN \x01"
      "F7\x02-Třídění \x01"
      "F8\x02-Zruš \x01"
      "F9\x02-Tisk \x01"
      "F10\x02-Výpis "_kam);
}

// The last column is the line's value with its side costs added, HODNOTA plus VEDLNAKL, so it can
// differ from price times quantity. The "!" before the item marks a line not processed yet.
std::string MovementDocumentLineRow(const TStockMovementLine& l, std::string_view itemName, uint8_t number) {
  char n[4];
  // The remainder keeps the number to two digits, which fit the four-byte buffer with its closing
  // zero; 100 would show as 0.
  std::snprintf(n, sizeof n, "%2u", unsigned(number % 100));
  return std::string("\xB3") + n + " " + Cell(l.SKLAD.view(), 5) + " " + (l.ZPRACOVANO ? " " : "!") +
         Cell(l.SKLPOL.view(), 15) + " " + Cell(itemName, 15) + " " + common::FormatQuantity(double(l.MNOZS)) +
         Money("#########,##", double(l.CENA)) + Money("#########,##", double(l.HODNOTA) + double(l.VEDLNAKL)) + "\xB3";
}

void CheckMovementDocumentsKey(recfile::TRecordFile* headers, const TStockMovementHeader& h) {
  const int key = headers->CurrentKey;
  // These keys cover just a part of the documents, such as receipts or unfinished ones, so they
  // can be empty while the file is not. For other keys, and for these when they have entries, key
  // and key text stay as the caller set them.
  if (key != 2 && key != 3 && key != 4 && key != 8 && key != 9) return;
  if (recfile::KeyCount(headers, key) > 0) return;
  recfile::ResetEngineStatus();
  headers->CurrentKey = 1;
  // The key text must belong to the key now set; text left from key 8, for example, would send the
  // list to a wrong place in key 1.
  BuildMovementHeaderKey(headers->CurrentKeyText, reinterpret_cast<const uint8_t*>(&h), 1);
  ReportHook(BoxedLineHook("Změna klíče třídění ..."_kam) +
             std::string("V souboru nejsou žádné doklady podle vybraného klíče. "_kam) +
             std::string("\x01~Bude nastaveno třídění podle čísla dokladu. "_kam));
}

namespace {

// Draws the frame, a heading row and as many lines as fit. On a 25-row screen top is 15 and bottom
// 23, so rows 17 to 22 show six lines; further lines of the document are not drawn. With fewer
// than 20 screen rows there is no room for a line and nothing is drawn.
void DrawLinesPane(const TStockMovementHeader& h) {
  const int rows = platform::ScreenRows();
  const int top = kListBottom + 1, bottom = rows - 2;
  if (bottom - top < 3) return;
  const uint8_t attr = ui::ColorSets().DocFormColors[0];
  ui::DrawFrame(1, top, 80, bottom, ui::kSingleFrame, attr, attr, " Řádky dokladu "_kam);
  ledger::WriteScreenText(
      1, top + 1,
      "\xB3" +
          Cell("│ Ř SKLAD  POLOŽKA         NÁZEV               MNOŽSTVÍ        CENA     HODNOTA "_kam.substr(1), 78) +
          "\xB3",
      attr);
  int row = top + 2;
  for (int i = 1; i <= h.POCETPOLOZ && row < bottom; ++i, ++row) {
    TStockMovementLine l{};
    l.CISVETY = AppendTwoDigitNumber(h.DOKLAD.view(), uint8_t(i));
    int32_t n = 0;
    std::string text;
    // A line that is not found or cannot be read still takes its row, with a message, so a gap in
    // the numbering is visible and the following lines keep their numbers.
    if (recfile::FindKeyExact(MovementLines().File, l.CISVETY.view(), n, 1) &&
        recfile::ReadRecordAt(MovementLines().File, reinterpret_cast<uint8_t*>(&l), n)) {
      TStockItem item{};
      int32_t itemNumber = 0;
      std::string name = std::string("! Chybí karta !"_kam);
      // The message about a missing card stays in the name column also when the item file is not
      // open.
      if (StockItems().File != nullptr && FindStockItemOfLine(StockItems().File, item, l, itemNumber))
        name = common::TrimText(item.NAZEVPOL.view());
      text = MovementDocumentLineRow(l, name, uint8_t(i));
    } else {
      char t[4];
      std::snprintf(t, sizeof t, "%2d", i);
      text = "\xB3" + std::string(t) + std::string(" Chybí řádek dokladu !"_kam);
      text.resize(79, ' ');
      text += "\xB3";
    }
    // A missing line or item leaves an error in the engine status; it is cleared here so that it
    // does not carry over to the next line or to the list.
    recfile::ResetEngineStatus();
    ledger::WriteScreenText(1, row, text, attr);
  }
  // Blank rows wipe what a longer document shown before has left in the pane.
  for (; row < bottom; ++row) ledger::WriteScreenText(1, row, "\xB3" + std::string(78, ' ') + "\xB3", attr);
}

// The list calls this for the record under the cursor. It loads the shared header, keeps a second
// copy in OldHeader as the state before changes, and draws the lines. With no record or a failed
// read it leaves before OldHeader and the pane are touched.
void ReadCurrentDocument(int32_t record) {
  TMovementDocument& d = MovementDocument();
  if (record <= 0 || !recfile::ReadRecordAt(MovementHeaders().File, reinterpret_cast<uint8_t*>(&d.Header), record)) {
    recfile::ResetEngineStatus();
    return;
  }
  d.OldHeader = d.Header;
  DrawLinesPane(d.Header);
  // A new screen size (with a form over the list, too) draws the lines of
  // this document again at that size.
  ui::SetWindowPane(static_cast<ui::TWindow*>(MovementHeaders().File->BrowseWindow),
                    [header = d.Header] { DrawLinesPane(header); });
}

void ChooseOrder(recfile::TRecordFile* file) {
  // Key numbers by menu position; the order must match the texts below. From the ninth item on the
  // two differ: the tenth, "A. Převodní doklad", gives key 12 and the last one key 9.
  static const int keys[12] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 11, 9};
  const std::vector<std::string> items = {"1. Doklad",
                                          std::string("2. Doklad {pouze příjem}"_kam),
                                          std::string("3. Doklad {pouze výdej}"_kam),
                                          std::string("4. Doklad {pouze změna ceny} "_kam),
                                          std::string("5. Období + doklad"_kam),
                                          "6. Druh pohybu + doklad",
                                          "7. Faktura + doklad",
                                          std::string("8. Externí doklad"_kam),
                                          std::string("9. Evidenční doklad"_kam),
                                          std::string("A. Převodní doklad"_kam),
                                          std::string("B. Číslo dodávky"_kam),
                                          std::string("X. Rozpracované doklady"_kam)};
  // When the current key is not in the table, the menu opens on its first item.
  int current = 1;
  for (int i = 0; i < 12; ++i)
    if (keys[i] == file->CurrentKey) current = i + 1;
  const int chosen = codelists::ChooseFromMenu(40, 4, std::string(" Třídění "_kam), items, current);
  if (chosen < 1) return;
  TMovementDocument& d = MovementDocument();
  file->CurrentKey = uint8_t(keys[chosen - 1]);
  // The key text is made from the document under the cursor, so the list stays on it in the new
  // order. The check comes after that, since it may replace both key and text when the chosen
  // index is empty.
  BuildMovementHeaderKey(file->CurrentKeyText, reinterpret_cast<const uint8_t*>(&d.Header), file->CurrentKey);
  CheckMovementDocumentsKey(file, d.Header);
}

// The search dialog over a zeroed header image, by the current key; the
// list goes to the first entry not less than the key made of it.
struct TDocumentSearch {
  std::string first, second;
};
// Kept outside the functions because the form writes the typed texts here and BuildSearchKey reads
// them later. first holds the leading field of the key, second the document number.
TDocumentSearch gSearch;

// Clearing the texts at each opening also matters for orders that show one field: the other would
// otherwise still hold the text of an earlier search and get into the key.
void BuildSearchForm(ui::TEntryScreen& s, recfile::TRecordFile* file, bool) {
  gSearch = TDocumentSearch{};
  const int key = file->CurrentKey;
  auto doklad = [&s](int row, int column) {
    ui::AddStringField(s, "Doklad : ", row, 3, "999999", row, column, 6, 0, nullptr, gSearch.second);
  };
  switch (key) {
    case 5:
      ui::AddStringField(s, "Období : "_kam, 2, 3, "99-99", 2, 12, 5, 0, nullptr, gSearch.first);
      doklad(3, 12);
      break;
    case 6:
      ui::AddStringField(s, "Pohyb : ", 2, 3, "99", 2, 12, 2, 0, nullptr, gSearch.first);
      doklad(3, 12);
      break;
    case 7:
      ui::AddStringField(s, "Faktura : ", 2, 3, std::string(10, '9'), 2, 13, 10, 0, nullptr, gSearch.first);
      doklad(3, 13);
      break;
    case 8:
      ui::AddStringField(s, "Faktura : ", 2, 3, std::string(10, '9'), 2, 13, 10, 0, nullptr, gSearch.first);
      break;
    case 10:
      ui::AddStringField(s, "Evidenční doklad : "_kam, 2, 3, "999999", 2, 22, 6, 0, nullptr, gSearch.first);
      break;
    case 11:
      ui::AddStringField(s, "Číslo dodávky : "_kam, 2, 3, std::string(15, 'X'), 2, 19, 15, 0, nullptr, gSearch.first);
      break;
    case 12:
      ui::AddStringField(s, "Převodní doklad : "_kam, 2, 3, "999999", 2, 21, 6, 0, nullptr, gSearch.first);
      break;
    default: doklad(2, 12); break;
  }
}

// The width has to fit the fields that BuildSearchForm places for the same key: for key 11 the
// field starts in column 19 and takes 15, so it ends in column 33 of 34.
uint8_t SearchWidth(int key) {
  switch (key) {
    case 5: return 37;
    case 7: return 45;
    case 6:
    case 8:
    case 10:
    case 11:
    case 12: return 34;
    default: return 25;
  }
}

// Fills a zeroed header with the typed values and lets the same builder make the key as for stored
// documents, so both have one form.
void BuildSearchKey(std::string& key, int, recfile::TRecordFile* file) {
  TStockMovementHeader h{};
  const int order = file->CurrentKey;
  h.DOKLAD = gSearch.second;
  switch (order) {
    case 2:
    case 3:
    // Keys 2, 3 and 4 belong to movement types 1, 2 and 3, so the type follows from the order and
    // the user is not asked for it.
    case 4: h.TYPPOHYBU = uint8_t(order - 1); break;
    case 5: h.OBDOBI = gSearch.first; break;
    case 6: h.CISDRPOH = gSearch.first; break;
    // The typed invoice number is aligned to the right in ten places: "123" gets seven places in
    // front of it. Unaligned text would sort elsewhere in the index.
    case 7: h.FAKTURA = common::RightAlignNumber(gSearch.first, 10); break;
    case 8:
      h.FAKTURA = common::RightAlignNumber(gSearch.first, 10);
      h.TYP_EXTDOK = 1;
      break;
    case 10: h.EV_DOKLAD = gSearch.first; break;
    case 11: h.DODAVKA = gSearch.first; break;
    case 12: h.PAROVACI = gSearch.first; break;
    default: break;
  }
  // Must come before the key is built, because the key is made from the header's fields as they
  // stand at that moment.
  NormalizeMovementHeader(h);
  BuildMovementHeaderKey(key, reinterpret_cast<const uint8_t*>(&h), order);
}

void EditNewDocument(recfile::TRecordFile* file) {
  if (!common::NewRecordAllowed(file)) return;
  // The check answers true when the period is closed (and refused).
  if (common::CheckPeriodOpen(shell::Naming().UcetniObdobi)) return;
  // The shared document still holds the one under the cursor, so it is reset before the editor
  // opens for a new one.
  ResetMovementDocument();
  StockMovementEditor(false);
}

// Reads the record again, so the editor starts from what is stored now and not from what the list
// read earlier. When the record is in use elsewhere, the command ends without opening the editor.
void EditCurrentDocument(recfile::TRecordFile* file) {
  TMovementDocument& d = MovementDocument();
  if (file->CurrentRecord <= 0 ||
      !recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&d.Header), file->CurrentRecord)) {
    recfile::ResetEngineStatus();
    return;
  }
  if (recfile::RecordLayer.RecordInUseChecks && recfile::CheckRecordInUseHook(file)) return;
  // The mark and its release are a pair around the editor; a return added between them would leave
  // the record marked as in use.
  ui::MarkRecordInUseHook(file);
  StockMovementEditor(true);
  ui::ReleaseRecordInUseHook(file);
}

// F5: the correction dialog " Oprava " of the document's number, paired
// document (users of levels 2 and 3), invoice and date, for the marked
// documents or the current one.
bool CorrectDocument(recfile::TRecordFile* file, uint8_t* record) {
  // The dialog changes h while stored stays as read, because the correction needs both the old and
  // the new header. The function answers true after a cancelled dialog too.
  const TStockMovementHeader stored = MovementHeaderOf(record);
  TStockMovementHeader h = stored;
  const bool advanced = common::CurrentUserLevel() >= 2;
  auto setup = [advanced, file, stored](ui::TEntryScreen& s, void* data, int&, int& row) {
    auto& v = *static_cast<TStockMovementHeader*>(data);
    row = 2;
    ledger::AddStoredText(
        s, "       Doklad : ", row, 3, "999999", row, 19, 6, 0,
        [file, stored](ui::TEntryField& f, uint8_t&, std::string&) {
          // The check gets the stored header with the typed number put in, aligned to six places,
          // and looks at key 1, the document number.
          TStockMovementHeader probe = stored;
          probe.DOKLAD = common::RightAlignNumber(common::TrimText(f.text), 6);
          std::string text = probe.DOKLAD.str();
          return ui::CheckNewRecordNumber(file, reinterpret_cast<const uint8_t*>(&probe),
                                          reinterpret_cast<const uint8_t*>(&stored), 1, text);
        },
        v.DOKLAD);
    ++row;
    if (advanced) {
      ledger::AddStoredText(s, std::string(" Přev. doklad : "_kam), row, 3, "999999", row, 19, 6, 0, nullptr,
                            v.DOKLADPREV);
      ++row;
    }
    ledger::AddStoredText(s, "Číslo faktury : "_kam, row, 3, std::string(10, '9'), row, 19, 10, 0, nullptr, v.FAKTURA);
    ++row;
    // The date field is created over a local number and at once pointed to the header's packed
    // date with its own conversion. Both lines work on s.last, so they must directly follow
    // AddDateField; the local is gone when the setup returns.
    int32_t placeholder = 0;
    ui::AddDateField(s, " Datum pohybu : ", row, 3, common::LongDatePicture(), row, 19, 0, 0, 0, placeholder);
    s.last->convert = ConvertPackedDate;
    s.last->variable = &v.DATPOHYB;
  };
  ui::TButtonBar bar;
  ui::ButtonsOkBack(bar);
  file->UpdateMode = 1;
  const bool confirmed = ui::RunDialog(&h, setup, bar, 44, advanced ? 8 : 7, " Oprava "_kam);
  // Put back before the answer is looked at, so that a cancelled dialog does not leave the file in
  // update mode.
  file->UpdateMode = 0;
  if (confirmed) CorrectDocumentHeader(stored, h);
  recfile::ResetEngineStatus();
  return true;
}

// F5 of the transfer stack: the export date (and, for users of level 2,
// the paired document) written back over the record.
bool CorrectExportDate(recfile::TRecordFile* file, uint8_t* record) {
  TStockMovementHeader h = MovementHeaderOf(record);
  // The number is taken before the dialog opens, and the write below goes to that record.
  const int32_t number = file->CurrentRecord;
  const bool dealer = common::CurrentUserLevel() == 2;
  auto setup = [dealer](ui::TEntryScreen& s, void* data, int&, int& row) {
    auto& v = *static_cast<TStockMovementHeader*>(data);
    row = 2;
    int32_t placeholder = 0;
    ui::AddDateField(s, "Datum exportu : ", row, 3, common::LongDatePicture(), row, 20, 0, 0, 0, placeholder);
    s.last->convert = ConvertPackedDate;
    s.last->variable = &v.DATUMEXPOR;
    if (dealer) {
      ++row;
      ledger::AddStoredText(s, std::string(" Přev. doklad : "_kam), row, 3, "999999", row, 20, 6, 0, nullptr,
                            v.DOKLADPREV);
    }
  };
  ui::TButtonBar bar;
  ui::ButtonsOkBack(bar);
  if (ui::RunDialog(&h, setup, bar, 44, dealer ? 7 : 6, " Oprava "_kam)) {
    // The whole header is written back, so the paired number is aligned to six places and the
    // header normalized first, also for users who were not shown that field.
    h.DOKLADPREV = common::RightAlignNumber(common::TrimText(h.DOKLADPREV.view()), 6);
    NormalizeMovementHeader(h);
    recfile::WriteRecordAt(file, reinterpret_cast<const uint8_t*>(&h), number);
  }
  recfile::ResetEngineStatus();
  return true;
}

void CorrectDocuments(recfile::TRecordFile* file, uint8_t mode) {
  if (mode == 0 && !common::NewRecordAllowed(file)) return;
  // Both corrections have the same signature, so the one chosen by the mode can serve the marked
  // documents and the single current one alike.
  const auto correct = mode == 0 ? CorrectDocument : CorrectExportDate;
  TStockMovementHeader buffer{};
  // Marked documents take precedence: when there are some, the one under the cursor is corrected
  // just if it is marked itself. Each document gets its own dialog.
  if (recfile::SelectedRecordCount(recfile::SelectionState.Selection) > 0) {
    recfile::ForEachSelectedRecord(recfile::SelectionState.Selection, "", file, reinterpret_cast<uint8_t*>(&buffer),
                                   correct);
  } else if (file->CurrentRecord > 0 &&
             recfile::ReadRecordAt(file, reinterpret_cast<uint8_t*>(&buffer), file->CurrentRecord)) {
    correct(file, reinterpret_cast<uint8_t*>(&buffer));
  }
  recfile::ResetEngineStatus();
}

// The list's F2 filter: the document holds the text filter's text in one
// of its numbers, its period, kind, partner or delivery.
bool HeaderHasBrowseText(const uint8_t* record) {
  const TStockMovementHeader h = MovementHeaderOf(record);
  return codelists::TextsHaveBrowseText({h.OBDOBI.view(), h.CISDRPOH.view(), h.DOKLAD.view(), h.PARTNER.view(),
                                         h.DODAVKA.view(), h.K_DOKLADU.view(), h.CISDRPOHPR.view(), h.DOKLADPREV.view(),
                                         h.EV_DOKLAD.view(), h.FAKTURA.view(), h.PAROVACI.view(), h.DOKLADROZP.view()});
}

// The count of marked documents, shown on the list's frame after every mark.
recfile::TRecordFile* gMarkedIn = nullptr;
// The list reads this count through b.markCount, and it has to live outside the functions because
// the mark handler is told only whether a mark was set or removed.
int32_t gMarked = 0;
void CountDocumentMark(bool marked) {
  // The count does not go below zero, even when more marks are removed than were counted.
  gMarked = std::max<int32_t>(0, gMarked + (marked ? 1 : -1));
  codelists::ShowBrowseFrameInfo(gMarkedIn, common::BracketedCountText(gMarked), gMarked > 0);
}
void ClearDocumentMarks() {
  gMarked = 0;
  codelists::ShowBrowseFrameInfo(gMarkedIn, common::BracketedCountText(0), false);
}

bool DeleteTest(const uint8_t* record) { return CheckDocumentDeletable(MovementHeaderOf(record)); }
bool DeleteDocument(recfile::TRecordFile* table, uint8_t* record, int32_t number) {
  return DeleteMovementDocument(table, record, number);
}

}  // namespace

void StockMovementDocumentsBrowser(recfile::TRecordFile* headers, uint8_t mode) {
  if (headers == nullptr) return;
  gMode = mode;
  const uint8_t station = shell::InstallationRecord().InsStanice;
  std::string title =
      mode == 0 ? std::string(" Doklady pohybu zásob "_kam) : std::string(" Doklady převodu zásob "_kam);
  if (station != 0) title += Cell("- stanice [" + std::to_string(station) + "] ", 20);
  headers->Description = common::TrimText(title);
  // An empty file: mode 0 enters the first document at once; the transfer
  // stack says why it is empty and ends.
  if (!recfile::HasRecords(headers)) {
    if (mode == 1) {
      ReportHook(BoxedLineHook("Prázdný soubor dat"_kam) +
                 std::string("V zásobníku převodek nejsou žádné doklady. "_kam) +
                 std::string("Tyto doklady vznikají druhem pohybu - převod na jiný počítač."_kam));
      return;
    }
    // The user can leave the editor without storing anything, so the file is tested again and an
    // empty one does not open the list.
    EditNewDocument(headers);
    if (!recfile::HasRecords(headers)) return;
  }
  // The record file outlives this browse, so its five handlers are kept here and put back at the
  // end. A return added in between would leave this list's handlers on the file.
  const auto keptDeleteTest = headers->CanDelete;
  const auto keptDeleteMethod = headers->DeleteMethod;
  const auto keptFilter = headers->MarkTest;
  const auto keptAfterMark = headers->AfterMark;
  const auto keptRefresh = headers->Refresh;
  // The transfer stack lets each of its records through the delete test, while movement documents
  // must pass CheckDocumentDeletable. The plus turns the lambda into a plain function pointer.
  headers->CanDelete = mode == 0 ? DeleteTest : +[](const uint8_t*) { return true; };
  headers->DeleteMethod = DeleteDocument;
  headers->MarkTest = HeaderHasBrowseText;
  headers->AfterMark = CountDocumentMark;
  headers->Refresh = ClearDocumentMarks;
  gMarkedIn = headers;
  gMarked = 0;
  // The key may be left from earlier use and its index may have become empty since, for example
  // that of the unfinished documents, so it is checked before the list opens.
  CheckMovementDocumentsKey(headers, MovementDocument().Header);
  codelists::TListBrowse b;
  b.left = 1, b.top = 2, b.right = 80, b.bottom = kListBottom;
  b.rowText = [mode](const uint8_t* r, int order) { return MovementDocumentRow(MovementHeaderOf(r), order, mode); };
  b.heading = [mode](int order) { return MovementDocumentHeading(order, mode); };
  b.currentRecord = ReadCurrentDocument;
  b.sort = ChooseOrder;
  b.searchForm = BuildSearchForm;
  b.searchKey = BuildSearchKey;
  b.markCount = &gMarked;
  b.frameText = common::BracketedCountText;
  const auto outer = ui::BrowseCommandHook.Get();
  // The outer handler goes first, and its false means the command is already settled. Here true
  // leaves the command to the list, while false with the command set to 0 says it has been carried
  // out.
  THookScope<bool(recfile::TRecordFile*)> commands(ui::BrowseCommandHook, [outer, mode](recfile::TRecordFile* f) {
    if (!outer(f)) return false;
    switch (f->BrowseCommand) {
      // Only sets the width for the current key; the answer true lets the list open the search
      // dialog itself.
      case 1: ui::SearchDialogWidth = SearchWidth(f->CurrentKey); return true;
      case 35:
        // In mode 1 this command and the next do nothing but still count as carried out, so the
        // editor does not open over the transfer stack.
        if (mode == 0) EditNewDocument(f);
        break;
      case 36:
        if (mode == 0) EditCurrentDocument(f);
        break;
      case 37: CorrectDocuments(f, mode); break;
      case 38:
        // One command with two meanings, as the key bars say: F6 is the export in mode 1 and the
        // side costs in mode 0.
        if (mode == 1) ExportStockTransfers();
        else DistributeInvoicedSideCostsCommand();
        break;
      case 41: PrintStockDocuments(f); break;
      // F10: the report generator over the movements.
      case 32: StockMovementReportHook(); break;
      case 52: ExportStockDocumentsDbf(); break;
      case 53: ImportStockMovementsAsNew(); break;
      default: return true;
    }
    f->BrowseCommand = 0;
    return false;
  });
  ui::BrowseMenuKeyHook.Set([](recfile::TRecordFile*) { return true; });
  // The list's own keys, and with Ctrl held the exchange in dBASE form.
  ui::BrowseHintHook.Set([mode](recfile::TRecordFile* f, bool) {
    if (recfile::HasRecords(f)) ui::ShowKeyHints(MovementDocumentsKeyBar(mode));
  });
  THookScope<std::string()> ctrlHints(shell::ScreenCtrlHintsHook, [] {
    return std::string(
        "\x01"
        "F5"
        "\x02"
        "-Export_DBF "
        "\x01"
        "F6"
        "\x02"
        "-Import_DBF ");
  });
  TStockMovementHeader saved{};
  // The list reads its records straight into the shared header, so the handlers above find the
  // current document there without passing it on.
  codelists::BrowseCodeList(headers, false, b, reinterpret_cast<uint8_t*>(&saved),
                            reinterpret_cast<uint8_t*>(&MovementDocument().Header));
  headers->CanDelete = keptDeleteTest;
  headers->DeleteMethod = keptDeleteMethod;
  headers->MarkTest = keptFilter;
  headers->AfterMark = keptAfterMark;
  headers->Refresh = keptRefresh;
  // Cleared after the file has its former handlers back, since CountDocumentMark and
  // ClearDocumentMarks draw on the list this points to.
  gMarkedIn = nullptr;
  gMarked = 0;
}

}  // namespace orb::stock
