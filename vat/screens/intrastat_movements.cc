/*
 * Keeps the Intrastat movement file of one direction and provides its list, printout, search and
 * entry form. Opening sets the current direction first, because the file name, the title and the
 * access command follow from it. The browser reads a row into the shared Record, LoadForm copies
 * it into form strings, and ApplyGoodsRules adjusts the fields that depend on the goods code.
 * After an edit the data goes the other way through StoreForm, is normalized and is loaded into
 * the form again. Record, the form and the marking totals are shared state, so one movement file
 * is handled at a time.
 */
#include "vat/screens/intrastat_movements.h"

#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "codelists/core/code_list.h"
#include "codelists/screens/code_list_browse.h"
#include "codelists/screens/intrastat_lists.h"
#include "codelists/screens/stock_list_screens.h"
#include "common/num_picture.h"
#include "common/page_header.h"
#include "common/report_hooks.h"
#include "partners/core/countries.h"
#include "partners/screens/countries_list.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/codelists/code_list.h"
#include "ui/entry/entry_draw.h"
#include "ui/kit/colors.h"
#include "ui/lists/browser_rows.h"
#include "ui/lists/record_form.h"
#include "vat/core/intrastat_settings.h"
#include "vat/screens/intrastat_code_lists.h"

namespace orb::vat {

using codelists::Cut;
using codelists::Pad;

namespace {

// Ends the program both for a direction that is neither receipts nor dispatches and for a file
// that cannot be opened.
constexpr int kOpenFailedHalt = 501;
constexpr std::string_view kAmountPicture = "####,###,###.##";
constexpr std::string_view kFramePicture = "###,###,###.##";

uint8_t* Raw(TIntrastatMovement& m) { return reinterpret_cast<uint8_t*>(&m); }
// Casts const away, so a write through the result changes the caller's bytes. BuildKey works on a
// copy for that reason, while Convert normalizes its output in place on purpose.
TIntrastatMovement& Of(const uint8_t* r) { return *reinterpret_cast<TIntrastatMovement*>(const_cast<uint8_t*>(r)); }

void BuildKey(std::string& result, const uint8_t* record, int keyNumber) {
  TIntrastatMovement m = Of(record);
  NormalizeIntrastatMovement(m);
  result = BuildIntrastatMovementKey(m, keyNumber);
}
// Describes the two keys, 24 and 30 long; SetupIntrastatMovementFile must declare the same number
// in keyCount.
void DescribeKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {24, 1, 1, 0};
  keys[2] = {30, 1, 1, 0};
}
// Relies on Record holding the row being marked or unmarked, since the value is taken from there.
// Marking 1500.00 and 200.00 gives 2 and 1700.00; unmarking the second returns to 1 and 1500.00.
// The frame is redrawn only while a browse window exists.
void OnMarked(bool marked) {
  TIntrastatMovementFile& s = IntrastatMovementFile();
  s.MarkCount += marked ? 1 : -1;
  s.MarkedValue += (marked ? 1 : -1) * double(s.Record.FAKTHODN);
  if (s.File != nullptr && s.File->BrowseWindow != nullptr)
    ui::DrawBrowseFrameInfo(s.File, IntrastatMovementFrameText(s.MarkCount, s.MarkedValue), s.MarkCount > 0);
}
void OnSelectionReset() {
  IntrastatMovementFile().MarkCount = 0;
  IntrastatMovementFile().MarkedValue = 0;
}
// Turns a stored record of another length into the current layout. If the copy fails, the new
// image is not normalized and the failure is passed on.
bool Convert(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (!codelists::CopyListRecord(oldImage, newImage, length, kIntrastatMovementRecordLength)) return false;
  NormalizeIntrastatMovement(Of(newImage));
  return true;
}
void PrintHeader() {
  common::PrintPageHeader("Pohyb zboží"_kam, "", "", 80);
  common::WriteReportTitleLine(IntrastatMovementHeading(codelists::ListOrder(IntrastatMovementFile().File)));
}
// Uses the same row text and order as the list on screen, so a printout matches what the user
// sees.
bool PrintLine(recfile::TRecordFile* file, const uint8_t* record) {
  common::WriteReportLine(IntrastatMovementRow(Of(record), codelists::ListOrder(file)));
  return true;
}

// ---- The entry screen -----------------------------------------------------------

struct TMovementForm {
  std::string goods, goodsText, unit, unitName, description, dispatch, origin, region;
  std::string transaction, transactionName, terms, termsName, transport, transportName;
  std::string additional, additionalText, movement, movementName;
  TReal48 value{}, mass{}, quantity{};
};
// The entry fields are bound to gForm's strings, which therefore live outside OpenForm and are
// changed in place. gSearch is separate, so typing a search does not overwrite the record being
// shown.
TMovementForm gForm, gSearch;
// The numbers the fields got (-1: not on the screen).
struct TFieldNumbers {
  int goods = -1, quantity = -1, additional = -1;
} gNumbers;

// Copies the record into the form and looks up the names. The additional code's text is not set
// here but in ApplyGoodsRules, so callers run that right afterwards.
void LoadForm(const TIntrastatMovement& m) {
  gForm.goods = m.KODZBOZI.str();
  gForm.unit = m.DMJ.str();
  gForm.description = m.POPIS.str();
  gForm.dispatch = m.STATODESL.str();
  gForm.origin = m.STATPUVURC.str();
  gForm.region = m.KRAJ.str();
  gForm.value = m.FAKTHODN;
  gForm.mass = m.HMOTNOST;
  gForm.quantity = m.MNOZDMJ;
  gForm.transaction = m.TRANSAKCE.str();
  gForm.terms = m.DODPODM.str();
  gForm.transport = m.DRUHDOPR.str();
  gForm.additional = m.STATZNAK.str();
  gForm.movement = m.ZVLPOHYB.str();
  // With the list closed the previous text stays; the form then has no field for it either.
  if (IsIntrastatListOpen(ilGoodsCodes)) gForm.goodsText = GetGoodsCodeText(gForm.goods);
  if (codelists::IsIntrastatUnitListOpen()) gForm.unitName = codelists::GetIntrastatUnitName(gForm.unit);
  gForm.transactionName = GetTransactionName(gForm.transaction);
  gForm.termsName = GetDeliveryTermsName(gForm.terms);
  gForm.transportName = GetTransportKindName(gForm.transport);
  gForm.movementName = GetMovementCodeName(gForm.movement);
}

void StoreForm(TIntrastatMovement& m) {
  m.KODZBOZI = gForm.goods;
  m.DMJ = gForm.unit;
  m.POPIS = gForm.description;
  m.STATODESL = gForm.dispatch;
  m.STATPUVURC = gForm.origin;
  m.KRAJ = gForm.region;
  m.FAKTHODN = gForm.value;
  m.HMOTNOST = gForm.mass;
  m.MNOZDMJ = gForm.quantity;
  m.TRANSAKCE = gForm.transaction;
  m.DODPODM = gForm.terms;
  m.DRUHDOPR = gForm.transport;
  m.STATZNAK = gForm.additional;
  m.ZVLPOHYB = gForm.movement;
  // Normalizing can change what was typed, which is why AfterField loads the form again after
  // storing.
  NormalizeIntrastatMovement(m);
}

// The additional-code rule and the supplementary-unit rule over the record;
// goodsChanged: the quantity goes to zero with a unit "ZZZ".
void ApplyGoodsRules(ui::TEntryScreen* s, TIntrastatMovement& m, bool goodsChanged) {
  // Decides whether the goods code is subdivided further. If so, the additional code field is open
  // for input; if not, the code is forced to "00" and the field is protected.
  const bool additional = HasAdditionalGoodsCodes(m.KODZBOZI.view());
  if (additional) {
    // Tells the additional code list which goods code it is working for. The else branch clears it
    // so that an earlier goods code does not linger.
    CurrentAdditionalGoodsCode() = m.KODZBOZI.str();
    gForm.additionalText = GetAdditionalGoodsCodeText(m.KODZBOZI.view(), m.STATZNAK.view());
  } else {
    m.STATZNAK = "00";
    CurrentAdditionalGoodsCode().clear();
    gForm.additionalText = NoAdditionalCodeText();
  }
  const bool noUnit = m.DMJ.view() == "ZZZ";
  // Only a change of goods clears the quantity. A stored record with unit "ZZZ" and quantity 12
  // keeps the 12 when it is merely displayed, because its callers pass false.
  if (noUnit && goodsChanged) m.MNOZDMJ = 0.0;
  // The rules may have changed the record after LoadForm ran, so these two values are copied to
  // the form once more.
  gForm.additional = m.STATZNAK.str();
  gForm.quantity = m.MNOZDMJ;
  // Without a screen only the data is adjusted, as PrepareForm needs it.
  if (s == nullptr) return;
  if (gNumbers.additional >= 0) ui::SetFieldProtection(*s, gNumbers.additional, !additional);
  if (gNumbers.quantity >= 0) ui::SetFieldProtection(*s, gNumbers.quantity, noUnit);
}

// Runs after a field is left: the form goes into the record, a new goods code brings its unit, and
// the result goes back to the form. The order matters, as LoadForm would otherwise overwrite the
// user's input with the old record.
void AfterField(ui::TEntryScreen& sc) {
  TIntrastatMovement& m = IntrastatMovementFile().Record;
  const int changed = sc.current != nullptr ? sc.current->number : -1;
  codelists::CompleteListField(sc, [&sc, &m, changed] {
    StoreForm(m);
    const bool goodsChanged = changed == gNumbers.goods;
    if (goodsChanged && IsIntrastatListOpen(ilGoodsCodes)) {
      // Called for its side effect, not its text: it leaves the goods code's record in
      // GoodsCodeBuffer. The comparison on the next line makes sure the buffer really holds this
      // code, padded to 8 characters, so an unknown code leaves the unit alone.
      GetGoodsCodeText(m.KODZBOZI.view());
      if (GoodsCodeBuffer().KOD.view() == Pad(m.KODZBOZI.view(), 8)) m.DMJ = GoodsCodeBuffer().DMJ.view();
    }
    if (changed == gNumbers.additional) CurrentAdditionalGoodsCode() = m.KODZBOZI.str();
    LoadForm(m);
    ApplyGoodsRules(&sc, m, goodsChanged);
  });
}

void PrepareForm(void*, uint8_t* record) {
  TIntrastatMovement& m = Of(record);
  LoadForm(m);
  ApplyGoodsRules(nullptr, m, false);
}

void OpenForm(recfile::TRecordFile* table, bool) {
  // The form is built once per file and then reused; a second call must not add the fields again.
  if (table->Form != nullptr) return;
  ui::TEntryScreen* s =
      ui::OpenRecordFormScreen(table, 1, 9, 80, 23, " Pohyb zboží "_kam, ui::ColorSets().DialogColors, 1);
  // Set ahead of the fields so that it applies to them as they are added.
  ui::SetDefaultRequired(false);
  AddIntrastatMovementFields(*s);
  s->preEdit = [](ui::TEntryScreen& sc) {
    if (sc.current == nullptr) return;
    // The numbers count the protected texts too: with the goods and unit lists open, the goods
    // code is 0 and its text 1, the unit 2 and its name 3, the description 4.
    const int n = sc.current->number;
    const std::string_view hint = n == 0   ? "Kód zboží (číselný, 8 znaků)"_kam
                                  : n == 2 ? "Kód doplňkové měrné jednotky (písmena)"_kam
                                  : n == 4 ? "Popis zboží"_kam
                                           : std::string_view();
    codelists::ShowListFieldHint(sc, hint, false);
  };
  s->postEdit = AfterField;
  table->Form = s;
  TIntrastatMovement& m = IntrastatMovementFile().Record;
  LoadForm(m);
  ApplyGoodsRules(s, m, false);
  ui::DrawEntryScreen(*s);
}

// Starts a new record with an all-zero goods code and "ZZZ", the code the rules treat as having no
// supplementary unit. The form is emptied as well, so nothing of the row shown before carries
// over.
void ClearRecord() {
  TIntrastatMovementFile& s = IntrastatMovementFile();
  s.Record = TIntrastatMovement{};
  s.Record.KODZBOZI = "00000000";
  s.Record.DMJ = "ZZZ";
  gForm = TMovementForm{};
  CurrentAdditionalGoodsCode().clear();
  if (s.File != nullptr) s.File->UpdateMode = 0;
}

}  // namespace

TIntrastatMovementFile& IntrastatMovementFile() {
  static TIntrastatMovementFile f;
  return f;
}

void SetupIntrastatMovementFile(recfile::PRecordFile& file) {
  // The direction comes from the shared switches, so they must be set before this is called, as
  // OpenIntrastatMovementFile does.
  const uint8_t direction = IntrastatSwitches().currentDirection;
  if (direction != idReceipts && direction != idDispatches) Halt(kOpenFailedHalt);
  codelists::TCodeListSetup c;
  c.title = std::string(direction == idReceipts ? "Intrastat přijetí"_kam : "Intrastat odeslání"_kam);
  c.fileName = IntrastatMovementFileName(direction);
  c.initialOrder = 1;
  c.keyCount = 2;
  c.recordLength = kIntrastatMovementRecordLength;
  c.keyBuilder = BuildKey;
  c.describeKeys = DescribeKeys;
  c.markCounter = OnMarked;
  c.markCounterReset = OnSelectionReset;
  c.printHeader = PrintHeader;
  c.printLine = PrintLine;
  c.convert = Convert;
  // The same numbers as the menu's commands for receipts and dispatches, so the list and the menu
  // depend on the same access rights.
  c.accessCommand = direction == idReceipts ? 936 : 937;
  codelists::SetupCodeListFile(file, c);
}

void OpenIntrastatMovementFile(uint8_t direction) {
  TIntrastatMovementFile& s = IntrastatMovementFile();
  IntrastatSwitches().currentDirection = direction;
  // A file left from an earlier opening is disposed of first, since its setup may belong to the
  // other direction.
  if (s.File != nullptr) recfile::DisposeRecordFile(s.File);
  s.Record = TIntrastatMovement{};
  s.Saved = TIntrastatMovement{};
  SetupIntrastatMovementFile(s.File);
  if (!recfile::OpenRecordFile(s.File)) Halt(kOpenFailedHalt);
}

void CloseIntrastatMovementFile() {
  TIntrastatMovementFile& s = IntrastatMovementFile();
  // Reset even when no file is open. From here on SetupIntrastatMovementFile would halt until a
  // direction is set again.
  IntrastatSwitches().currentDirection = idNone;
  s.Record = TIntrastatMovement{};
  s.Saved = TIntrastatMovement{};
  if (s.File == nullptr) return;
  if (!recfile::IsRecordFileClosed(s.File)) recfile::CloseRecordFile(s.File);
  recfile::DisposeRecordFile(s.File);
}

// The description is cut and padded to exactly 60 characters, which keeps the goods code in one
// column when it follows in order 2.
std::string IntrastatMovementRow(const TIntrastatMovement& m, int order) {
  const std::string text = Pad(Cut(m.POPIS.view(), 60), 60);
  return order == 2 ? " " + text + " " + m.KODZBOZI.str() : " " + m.KODZBOZI.str() + " " + text;
}
std::string IntrastatMovementHeading(int order) {
  return order == 2 ? Pad(" POPIS", 60) + std::string(" KÓD       "_kam)
                    : std::string(" KÓD      "_kam) + Pad("POPIS", 60);
}
std::string IntrastatMovementFrameText(int32_t count, double value) {
  return std::string(" Vybráno : "_kam) + Pad(std::to_string(count), 4) +
         common::FormatNumberPicture(kFramePicture, value);
}

bool BrowseIntrastatMovements(recfile::TRecordFile* file, bool selectMode) {
  TIntrastatMovementFile& s = IntrastatMovementFile();
  // A missing or unopened file is not treated as a failure: nothing is shown and the result is
  // true.
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return true;
  file->PrepareForm = PrepareForm;
  gForm = TMovementForm{};
  // The totals belong to one browse. Without this reset the marks of the previous list would be
  // counted in.
  s.MarkCount = 0;
  s.MarkedValue = 0;
  codelists::TListBrowse b;
  b.form = OpenForm;
  // The list above, the entry screen of its twelve rows below it.
  b.left = 1, b.top = 2, b.right = 80, b.bottom = 8;
  b.rowText = [](const uint8_t* r, int order) { return IntrastatMovementRow(Of(r), order == 2 ? 2 : 1); };
  b.heading = [](int order) { return IntrastatMovementHeading(order == 2 ? 2 : 1); };
  // Reads the row into Record and then refreshes form and protection from it, so a row with
  // subdivided goods opens the additional code field and the next one may close it.
  b.currentRecord = [](int32_t number) {
    TIntrastatMovementFile& st = IntrastatMovementFile();
    codelists::ReadListRecordForForm(st.File, Raw(st.Record), number, [](ui::TEntryScreen& sc) {
      TIntrastatMovement& m = IntrastatMovementFile().Record;
      LoadForm(m);
      ApplyGoodsRules(&sc, m, false);
    });
  };
  b.searchForm = [](ui::TEntryScreen& screen, recfile::TRecordFile* table, bool) {
    TIntrastatMovementFile& st = IntrastatMovementFile();
    // Clears both records, so the key built from them later contains only what the user types
    // here.
    st.Record = TIntrastatMovement{};
    st.Saved = TIntrastatMovement{};
    gSearch = TMovementForm{};
    // The search asks for the field the list is sorted by: the goods code in order 1, otherwise
    // the description, which takes 60 characters in a 50 column window.
    if (codelists::ListOrder(table) == 1)
      ui::AddStringField(screen, "    Kód zboží : "_kam, 2, 3, "99999999", 2, 19, 8, 0, nullptr, gSearch.goods);
    else
      ui::AddStringField(screen, " Popis zboží : "_kam, 2, 3, std::string(60, 'X'), 2, 18, 50, 0, nullptr,
                         gSearch.description);
  };
  b.searchKey = [](std::string& key, int which, recfile::TRecordFile* table) {
    TIntrastatMovementFile& st = IntrastatMovementFile();
    st.Record.KODZBOZI = gSearch.goods;
    st.Record.POPIS = gSearch.description;
    NormalizeIntrastatMovement(st.Record);
    NormalizeIntrastatMovement(st.Saved);
    // which 0 builds the key from the typed values; any other value uses Saved, which the search
    // form emptied.
    key = BuildIntrastatMovementKey(which == 0 ? st.Record : st.Saved, codelists::ListOrder(table));
  };
  b.newRecord = ClearRecord;
  b.sort = [](recfile::TRecordFile* table) {
    codelists::ChooseListOrder(table, Raw(IntrastatMovementFile().Record),
                               {std::string("1. Kód zboží   "_kam), std::string("2. Popis zboží  "_kam)});
  };
  // The browser gets the address of the shared counter, which stays valid because the movement
  // file object is static.
  b.markCount = &s.MarkCount;
  b.frameText = [](int32_t count) { return IntrastatMovementFrameText(count, IntrastatMovementFile().MarkedValue); };
  return codelists::BrowseCodeList(file, selectMode, b, Raw(s.Saved), Raw(s.Record));
}

// Adds fields for the lists that are open and keeps n equal to the number the next field will get.
// With all lists open the quantity becomes 10 and the additional code 17; without countries and
// regions they are 7 and 14. A new field must advance n at the same place, or the protection in
// ApplyGoodsRules hits the wrong field.
void AddIntrastatMovementFields(ui::TEntryScreen& s) {
  const bool receipts = IntrastatSwitches().currentDirection != idDispatches;
  const bool goodsOpen = IsIntrastatListOpen(ilGoodsCodes), unitsOpen = codelists::IsIntrastatUnitListOpen();
  const bool countriesOpen = partners::IsCountryFileOpen(), regionsOpen = codelists::IsRegionListOpen();
  int n = 0;
  gNumbers = TFieldNumbers{};
  // Adds a display-only field and protects it under its own number, advancing n itself. Callers
  // must not count it again.
  auto shown = [&](ui::TEntryScreen& sc, std::string_view picture, int row, int column, int width,
                   std::string& variable) {
    ui::AddStringField(sc, "", row, column, picture, row, column, width, 0, nullptr, variable);
    ui::SetFieldProtection(sc, n++, true);
  };
  gNumbers.goods = n++;
  ui::AddStringField(s, "Kód  : "_kam, 1, 1, "99999999", 1, 8, 8, 0, PickGoodsCode, gForm.goods);
  if (goodsOpen) shown(s, std::string(80, 'X'), 1, 17, 61, gForm.goodsText);
  ui::AddStringField(s, "DMJ  : ", 2, 1, "!!!", 2, 8, 3, 0, codelists::ValidateIntrastatUnitCode, gForm.unit);
  ++n;
  if (unitsOpen) shown(s, std::string(50, 'X'), 2, 12, 50, gForm.unitName);
  ui::AddStringField(s, "Popis: ", 3, 1, std::string(60, 'X'), 3, 8, 60, 0, nullptr, gForm.description);
  ++n;
  if (countriesOpen) {
    ui::AddStringField(s, "Stát odeslání:"_kam, 4, 1, "!!", 4, 16, 2, 0, partners::PickCountry, gForm.dispatch);
    // One field with two meanings, chosen by direction like the region below: origin for receipts,
    // destination for dispatches.
    ui::AddStringField(s, receipts ? "Stát původu:"_kam : "Stát určení:"_kam, 4, 20, "!!", 4, 33, 2, 0,
                       partners::PickCountry, gForm.origin);
    n += 2;
  }
  if (regionsOpen) {
    ui::AddStringField(s, receipts ? "Kraj určení:"_kam : "Kraj původu:"_kam, 4, 37, "99", 4, 50, 2, 0,
                       codelists::ValidateRegionCode, gForm.region);
    ++n;
  }
  ui::AddRealField(s, "Fakturovaná hodnota :"_kam, 6, 1, kAmountPicture, 6, 23, 0, -1e12, 1e12, 2, gForm.value);
  ui::AddRealField(s, "Vlastní hmotnost kg :"_kam, 6, 40, kAmountPicture, 6, 62, 0, -1e12, 1e12, 2, gForm.mass);
  n += 2;
  gNumbers.quantity = n++;
  ui::AddRealField(s, "Množství v dopl. MJ :"_kam, 7, 1, kAmountPicture, 7, 23, 0, -1e12, 1e12, 2, gForm.quantity);
  struct TCoded {
    std::string_view prompt, picture;
    int row;
    std::string* code;
    std::string* name;
    TIntrastatList list;
    bool (*check)(ui::TEntryField&, uint8_t&, std::string&);
    int nameWidth, nameLength;
  };
  // The coded fields share one layout: code at column 20, name at column 24. nameWidth is the
  // visible part and nameLength the full text, so an additional code text of 110 characters shows
  // 55 at a time.
  const TCoded coded[] = {
      {"Transakce : ", "99", 8, &gForm.transaction, &gForm.transactionName, ilTransactions, ValidateTransactionCode, 50,
       60},
      {"Dodací podmínky  : "_kam, "!!!", 9, &gForm.terms, &gForm.termsName, ilDeliveryTerms, ValidateDeliveryTermsCode,
       50, 50},
      {"Druh dopravy     : ", "9", 10, &gForm.transport, &gForm.transportName, ilTransportKinds,
       ValidateTransportKindCode, 40, 40},
      {"Statistický znak : "_kam, "99", 11, &gForm.additional, &gForm.additionalText, ilAdditionalGoodsCodes,
       ValidateAdditionalGoodsCode, 55, 110},
      {"Zvláštní pohyb   : "_kam, "!!", 12, &gForm.movement, &gForm.movementName, ilMovementCodes, ValidateMovementCode,
       40, 40},
  };
  for (const TCoded& c : coded) {
    // Taken before the field is added, while n is still its number; the name that may follow gets
    // the next one.
    if (c.list == ilAdditionalGoodsCodes) gNumbers.additional = n;
    ui::AddStringField(s, c.prompt, c.row, 1, c.picture, c.row, 20, int(c.picture.size()), 0, c.check, *c.code);
    ++n;
    if (IsIntrastatListOpen(c.list)) shown(s, std::string(size_t(c.nameLength), 'X'), c.row, 24, c.nameWidth, *c.name);
  }
}

std::string NoAdditionalCodeText() { return std::string("Zboží není dále rozlišováno přídavným kódem..."_kam); }

}  // namespace orb::vat
