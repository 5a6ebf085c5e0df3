/*
 * Shows the register of small-asset cards with the movement documents of the current card in a
 * window below, and prints the cards through a form pattern. Moving in the list reads a card into
 * the shared buffer, from which the window's lines are filled. A separate command lets the user
 * browse those documents. Printing reads card after card into the same buffer, and the variables
 * of the pattern are answered from it and from the movement buffer. Card and documents are tied by
 * a key of inventory number, internal number and document number.
 */
#include "smallassets/screens/small_asset_card_view.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "assets/core/asset_code_lists.h"
#include "base/hooks.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/cost_centres.h"
#include "codelists/screens/code_list_browse.h"
#include "common/amount_pictures.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "partners/screens/small_lists.h"
#include "platform/console.h"
#include "print/core/form_interp.h"
#include "print/core/print_choice.h"
#include "print/screens/print_choice_screen.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/marks.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/folders.h"
#include "smallassets/core/small_asset_files.h"
#include "smallassets/core/small_asset_movements.h"
#include "smallassets/core/small_asset_report_pattern.h"
#include "smallassets/core/small_asset_tables.h"
#include "smallassets/screens/card_register_screens.h"
#include "smallassets/screens/location3_screens.h"
#include "ui/entry/entry_draw.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/lists/browse_loop.h"
#include "ui/lists/record_form.h"
#include "ui/tools/notes.h"

namespace orb::smallassets {

namespace {

TSmallAssetCard& Card() { return SmallAssetCards().Record; }

// Frames the name of a key with bytes 1 and 2, the marks by which the hint line tells the key from
// its description.
std::string Key(std::string_view key, std::string_view text) {
  return "\x01" + std::string(key) + "\x02" + std::string(text);
}

// The key of a card's documents in the movement file's fourth index.
std::string CardKey(const TSmallAssetCard& c) { return FitText(c.DMINVCIS.view(), 8) + recfile::LongKey(c.DMINTCIS); }

// ---- The documents window ------------------------------------------------------------

std::string gLines[61];  // the heading and the document lines of the window

// On a 25-row screen with the top at 13 this gives 7 document lines, on 50 rows 32. The upper
// limit of 59 keeps the line numbers inside gLines, and at least one line remains on a low screen.
int WindowRows(int top) { return std::clamp(platform::ScreenRows() - top - 5, 1, 59); }

// Brings a line to 78 characters, or to the screen width less 2 on a wider screen: 130 at 132
// columns. Blanks to the full width wipe what a longer line left behind.
std::string Widened(std::string line) {
  line = FitText(line, 78);
  if (platform::ScreenColumns() > 80) line.resize(size_t(platform::ScreenColumns() - 2), ' ');
  return line;
}

// The card's documents in key 4 order, from its first one on; a document
// of another card, or none, leaves its line blank.
void LoadDocumentLines(const TSmallAssetCard& card, int rows) {
  gLines[0] = Widened(CardMovementHeading());
  TSmallAssetTable<TSmallAssetMovement>& moves = SmallAssetMovements();
  const std::string prefix = CardKey(card);
  // Document number 0 puts the search at or before the card's first document.
  std::string key = prefix + recfile::LongKey(0);
  int32_t number = 0;
  // With the movement file closed nothing is found, and only the heading is filled.
  bool found = moves.IsOpen() && recfile::SearchKeyAtLeast(moves.File, key, number, 4);
  for (int n = 1; n <= rows; ++n) {
    TSmallAssetMovement m{};
    // The first 12 characters, 8 of the inventory number and 4 of the internal number, must be the
    // card's. Keys come in order, so once another card is reached the remaining lines stay blank.
    const bool ours = found && key.compare(0, 12, prefix) == 0 &&
                      recfile::ReadRecordAt(moves.File, reinterpret_cast<uint8_t*>(&m), number);
    gLines[n] = Widened(ours ? SmallAssetMovementLineText(m) : std::string());
    if (found) found = recfile::NextKeyEntry(moves.File, key, number, 4);
  }
  // Running past the last key is expected here and must not remain as an error for the next file
  // operation.
  recfile::ResetEngineStatus();
}

void OpenDocumentsWindow(recfile::TRecordFile* table, bool) {
  if (table->Form != nullptr) return;
  const int top = 13, rows = WindowRows(top);
  ui::TEntryScreen* s = ui::OpenRecordFormScreen(table, 1, top, platform::ScreenColumns(), platform::ScreenRows() - 2,
                                                 " Doklady pohybů "_kam, ui::ColorSets().FormColors, 1);
  // The program ends here if the window cannot be opened, as the code below needs it.
  if (s == nullptr) Halt(8);
  // Has to agree with the width made by Widened.
  const int width = std::max(78, platform::ScreenColumns() - 2);
  // One field for the heading and one for each document line, each bound to its element of gLines.
  // LoadDocumentLines can thus change the contents without building the window again. All are
  // protected, as the window only shows.
  for (int n = 0; n <= rows; ++n) {
    ui::AddStringField(*s, "", n + 1, 1, std::string(size_t(width), 'X'), n + 1, 1, width, 0, nullptr, gLines[n]);
    ui::SetFieldProtection(*s, n, true);
  }
  table->Form = s;
  LoadDocumentLines(Card(), rows);
  ui::DrawEntryScreen(*s);
}

// F6: the card's documents browsed in the window, F6 or Esc back; only the
// documents of the card's inventory number pass.
void CardMovementBrowser() {
  const std::string prefix = CardKey(Card());
  codelists::TListBrowse b;
  b.left = 1, b.top = 13, b.right = uint8_t(platform::ScreenColumns()), b.bottom = uint8_t(platform::ScreenRows() - 2);
  b.rowText = [](const uint8_t* r, int) {
    return SmallAssetMovementLineText(*reinterpret_cast<const TSmallAssetMovement*>(r));
  };
  b.heading = [](int) { return CardMovementHeading(); };
  // Limits the browse to document numbers 1 to 9999 under the card's key, so the cursor cannot
  // leave the card.
  codelists::BrowseRecordsOfPrefix(SmallAssetMovements().File, 4, prefix + recfile::LongKey(1),
                                   prefix + recfile::LongKey(9999), FitText(Card().DMINVCIS.view(), 8), b,
                                   "Doklady pohybů"_kam, Key("F6", "-Karty "_kam) + Key("ESC", "-Únik "_kam));
}

// False means that the command has been dealt with here, and it is cleared so that the browse does
// not carry it out as well. True leaves it to the browse.
bool CardViewCommand(recfile::TRecordFile* table) {
  switch (table->BrowseCommand) {
    case 38:
      CardMovementBrowser();
      table->BrowseCommand = 0;
      return false;
    case 41:
      PrintSmallAssetCards();
      table->BrowseCommand = 0;
      return false;
    // These commands are swallowed without effect in this view.
    case 32:
    case 35:
    case 36:
    case 37:
    case 40: table->BrowseCommand = 0; return false;
    default: return true;
  }
}

// ---- The card print ---------------------------------------------------------------------

std::string ByTextPicture(std::string_view picture, std::string_view text) {
  // Without a picture the text is passed on unchanged.
  return picture.empty() ? std::string(text) : common::FormatByTextPicture(picture, text);
}
std::string ByNumberPicture(std::string_view picture, double value) {
  return common::FormatRealByPicture(picture, "###.###.###,##", value);
}
// Without a picture the short date form is used. A zero date gives blanks as wide as the picture,
// which keeps the columns in line and also counts as a found value in
// ResolveSmallAssetCardVariable.
std::string ByDatePicture(std::string_view picture, int32_t date) {
  const std::string p = picture.empty() ? common::ShortDatePicture() : std::string(picture);
  return date == 0 ? std::string(p.size(), ' ') : common::DateToText(p, date);
}
std::string First20(std::string_view text) { return std::string(text.substr(0, std::min<size_t>(20, text.size()))); }

// The position of the variable in a list ("@NAME " in its text), -1 when
// it is not there.
int VariableIndex(std::string_view list, std::string_view name) {
  // The blank after the name prevents a match with a longer one: @TYP does not match @TYPNAZEV.
  const std::string probe = std::string(name) + " ";
  const size_t at = list.find(probe);
  if (at == std::string_view::npos || (at > 0 && list[at - 1] != ' ')) return -1;
  // The number of blanks before the name is its position. In the card list, four blanks stand
  // before @UMIS2, so the answer is 4.
  return int(std::count(list.begin(), list.begin() + long(at), ' '));
}

// The case numbers are the positions in the list of names, so both must be changed together. An
// unknown name gives an empty text, and the next list is tried.
std::string CardVariable(std::string_view name, std::string_view picture) {
  const TSmallAssetCard& c = Card();
  switch (
      VariableIndex("@INVCIS @TYP @NAZEV @UMIS1 @UMIS2 @UMIS3 @SKLPOL @OSOBA @ZASTRED @MNOZ @JEDNCENA @CELKCENA "
                    "@DPORIZ @DZMENA @DVYRAZ ",
                    name)) {
    case 0: return ByTextPicture(picture, c.DMINVCIS.view());
    case 1: return ByTextPicture(picture, c.DMDRUH.view());
    case 2: return ByTextPicture(picture, c.DMNAZEV.view());
    case 3: return ByTextPicture(picture, c.DMUMISTEN1.view());
    case 4: return ByTextPicture(picture, c.DMUMISTEN2.view());
    case 5: return ByTextPicture(picture, c.DMUMISTEN3.view());
    case 6: return ByTextPicture(picture, c.DMSKLPOL.view());
    case 7: return ByTextPicture(picture, c.DMODPMISTO.view());
    case 8: return ByTextPicture(picture, c.DMSTREDISK.view());
    case 9: return ByNumberPicture(picture, double(c.DMMNOZSTVI));
    case 10: return ByNumberPicture(picture, double(c.DMJEDNCENA));
    case 11: return ByNumberPicture(picture, double(c.DMCELKCENA));
    case 12: return ByDatePicture(picture, c.DMDZARAZEN);
    case 13: return ByDatePicture(picture, c.DMDZMENY);
    case 14: return ByDatePicture(picture, c.DMDVYRAZEN);
    default: return {};
  }
}

// Reads the movement buffer, which ResolveSmallAssetCardVariable fills for the line asked for.
// Kind, document and invoice number are returned as stored and take no notice of the picture.
std::string MovementVariable(std::string_view name, std::string_view picture) {
  const TSmallAssetMovement& m = SmallAssetMovements().Record;
  switch (VariableIndex("@OBDO @X @POHNAZ @DOKLA @DATPOH @CISFA ", name)) {
    case 0: return ByTextPicture(picture, m.POOBDOBI.view());
    case 1: return m.PODDRPO.str();
    case 2: return ByTextPicture(picture, First20(SmallAssetMovementKindName(m.PODDRPO.view())));
    case 3: return m.PODOKLAD.str();
    case 4: return ByDatePicture(picture, m.DMDZARAZEN);
    case 5: return m.POFAKTURA.str();
    default: return {};
  }
}

// Turns the codes on the card into names from their code lists. The name is cut to 20 characters
// before the picture is applied.
std::string NameVariable(std::string_view name, std::string_view picture) {
  const TSmallAssetCard& c = Card();
  std::string text;
  switch (VariableIndex("@TYPNAZEV @OSOBANAZEV @UMIS1NAZEV @UMIS2NAZEV @UMIS3NAZEV @STRENAZEV ", name)) {
    case 0: text = assets::SmallAssetKindName(c.DMDRUH.view()); break;
    case 1: text = partners::GetWorkerName(c.DMODPMISTO.view()); break;
    case 2: text = assets::Location1Name(c.DMUMISTEN1.view()); break;
    case 3: text = assets::Location2Name(c.DMUMISTEN2.view()); break;
    case 4: text = Location3Name(c.DMUMISTEN3.view()); break;
    case 5: text = codelists::GetCostCentreName(c.DMSTREDISK.view()); break;
    default: return {};
  }
  return ByTextPicture(picture, First20(text));
}

// The card's note up to its end (the first byte 26), at most 255
// characters: the filler after a shorter note is not printed.
std::string NoteVariable(std::string_view name) {
  if (VariableIndex("@DMPOZN ", name) != 0) return {};
  ui::TNotesState& notes = ui::NotesState();
  if (notes.file == nullptr || recfile::IsRecordFileClosed(notes.file)) return {};
  // The note is loaded by inventory number into the shared notes state, from which NoteText then
  // takes it, so this call has to come first.
  ui::LoadRecordNote(notes.file, Card().DMINVCIS.view());
  std::string text = ui::NoteText();
  if (text.size() > 255) text.resize(255);
  return text;
}

// Connects the general form printing to the cards: it supplies the records to print, the number of
// lines of each, and the values of the variables.
class TSmallAssetCardPrint : public print::IPrintModule {
 public:
  bool Field(std::string_view name, int32_t item, std::string_view picture, std::string& value) override {
    // Only names beginning with @ are variables of the card. Of the others, NULUJ alone is
    // accepted, with an empty value.
    if (name.empty() || name[0] != '@') {
      value.clear();
      return name == "NULUJ";
    }
    return ResolveSmallAssetCardVariable(name, picture, item, value);
  }
  // Leaves the card in the shared buffer, where the variables of this document look for it. The
  // line count comes from the card's own document counter. A card that cannot be read is refused
  // with false and the error cleared.
  bool Document(int32_t record, std::string&, int32_t& lines) override {
    lines = 0;
    if (!recfile::ReadRecordAt(SmallAssetCards().File, SmallAssetCards().Bytes(), record)) {
      recfile::ResetEngineStatus();
      return false;
    }
    lines = Card().DMPOCETDOK;
    return true;
  }
  std::vector<print::TMarkedRecord> MarkedRecords() override {
    // A buffer of its own keeps the card shown on the screen from being overwritten while the
    // marks are collected.
    TSmallAssetCard buffer{};
    return print::SelectedRecordsOf(SmallAssetCards().File, reinterpret_cast<uint8_t*>(&buffer));
  }
};

}  // namespace

std::string CardMovementHeading() {
  return std::string(" OBDOBÍ DOKLAD DATUM      DP NÁZEV POHYBU     MNOŽSTVÍ CENA/JEDN.  CELKEM CENA"_kam);
}

// The columns must keep the widths of CardMovementHeading. For that reason a missing date is
// replaced by blanks of the same length as the date picture.
std::string SmallAssetMovementLineText(const TSmallAssetMovement& m) {
  const std::string kindName = SmallAssetMovementKindName(m.PODDRPO.view());
  return common::PeriodWithCentury(m.POOBDOBI.view()) + " " + FitText(m.PODOKLAD.view(), 6) + " " +
         (m.PODATUMPO == 0 ? std::string(common::LongDatePicture().size(), ' ')
                           : common::DateToText(common::LongDatePicture(), m.PODATUMPO)) +
         " " + FitText(m.PODDRPO.view(), 2) + " " + FitText(kindName, 13) + " " +
         common::FormatNumberPicture(common::NumberPicture(11, common::AmountPictureSettings.pocetMistMnozstvi),
                                     double(m.DMMNOZSTVI)) +
         " " + common::FormatNumberPicture(AmountPictureOfWidth(10), double(m.DMJEDNCENA)) + " " +
         common::FormatNumberPicture(AmountPictureOfWidth(12), double(m.DMCELKCENA));
}

bool ResolveSmallAssetCardVariable(std::string_view name, std::string_view picture, int32_t line, std::string& value) {
  value.clear();
  if (name.size() > 20) name = name.substr(0, 20);
  if (line != 0 && line != -1) {
    TSmallAssetTable<TSmallAssetMovement>& moves = SmallAssetMovements();
    int32_t number = 0;
    const bool read = moves.IsOpen() &&
                      recfile::FindKeyExact(moves.File, CardKey(Card()) + recfile::LongKey(line), number, 4) &&
                      recfile::ReadRecordAt(moves.File, moves.Bytes(), number);
    if (!read) {
      recfile::ResetEngineStatus();
      return false;
    }
  }
  // The first list with a non-empty value wins. The lists share no names, so an empty card field
  // passes through them all and still ends as an empty value with the answer true, just as an
  // unknown name does.
  for (auto list : {CardVariable, MovementVariable, NameVariable}) {
    value = list(name, picture);
    if (!value.empty()) return true;
  }
  value = NoteVariable(name);
  return true;
}

// Lets a print that works on marked cards also serve the current card. Marks made by the user are
// used as they are and kept.
void WithCurrentCardMarked(const std::function<void()>& print) {
  recfile::TRecordFile* cards = SmallAssetCards().File;
  if (cards == nullptr) return;
  recfile::PRecordFile& selection = recfile::SelectionState.Selection;
  // A mark is set only if there is none yet and the list stands on a card; only that mark is
  // removed after the print.
  const bool markedHere = recfile::SelectedRecordCount(selection) == 0 && cards->CurrentRecord > 0;
  if (markedHere) recfile::ToggleRecordMark(cards, cards->CurrentRecord, selection);
  print();
  if (markedHere) recfile::ResetSelection(selection, cards);
}

void PrintSmallAssetCards() {
  WithCurrentCardMarked([] {
    TSmallAssetCardPrint module;
    print::MarkAndPrintRecords(true, shell::GetFormsFolder() + "DM_KARTY",
                               shell::GetListFolder() + "DM_KARTY" + shell::GetPeriodListExt(), module, true);
  });
}

// Returns 1 when the list is left or the card file is not there, otherwise 0. The rows argument is
// the bottom row of the list, at least 3, while the documents window always begins at row 13.
int SmallAssetCardView(bool selectMode, int rows) {
  recfile::TRecordFile* file = SmallAssetCards().File;
  if (file == nullptr) return 1;
  file->PrepareForm = [](void*, uint8_t*) { LoadDocumentLines(Card(), WindowRows(13)); };
  // Both hooks apply only during this view and are put back by their scope objects on return.
  THookScope<bool(recfile::TRecordFile*)> commandHook(ui::BrowseCommandHook, CardViewCommand);
  THookScope<void(recfile::TRecordFile*, bool)> hintHook(ui::BrowseHintHook, [](recfile::TRecordFile*, bool) {
    ui::ShowKeyHints(Key("F2", "-Filtr ") + Key("F6", "-Řádky "_kam) + Key("F7", "-Třídění "_kam) +
                     Key("F9", "-Tisk ") + Key("ESC", "-Únik"_kam));
  });
  codelists::TListBrowse b;
  // Takes over the settings of the card register first; the lines below then replace the form, the
  // position and the reading of the current card.
  UseSmallAssetCardRegister(b);
  b.form = OpenDocumentsWindow;
  b.left = 1, b.top = 2, b.right = uint8_t(platform::ScreenColumns()), b.bottom = uint8_t(std::max(rows, 3));
  b.currentRecord = [](int32_t number) {
    codelists::ReadListRecordForForm(SmallAssetCards().File, SmallAssetCards().Bytes(), number, [](ui::TEntryScreen&) {
      // The saved image must follow the buffer with each card read, and the window is refilled
      // because the documents belong to the card.
      SmallAssetCards().Saved = Card();
      LoadDocumentLines(Card(), WindowRows(13));
    });
  };
  // The title is changed on the shared table, so the former one is kept and put back after the
  // browse.
  const std::string description = file->Description;
  file->Description = std::string("  Karta drobného majetku  "_kam);
  const bool left =
      codelists::BrowseCodeList(file, selectMode, b, SmallAssetCards().SavedBytes(), SmallAssetCards().Bytes());
  file->Description = description;
  // Removes the preparation that fills this window's lines, since the same table is used by other
  // lists.
  file->PrepareForm = nullptr;
  return left ? 1 : 0;
}

}  // namespace orb::smallassets
