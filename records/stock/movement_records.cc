/*
 * Brings stock movement headers and lines into their stored form, derives their index keys,
 * converts records of older lengths and opens and closes the files holding them. The Init
 * functions hand the key builders, key descriptions and converters to the record-file engine as
 * callbacks. Normalising matters to the keys, since these join fields as they are stored and rely
 * on their full width. The yearly files and the transfer stack share one pair of file variables,
 * so one set has to be closed before the other is opened into them.
 */
#include "records/stock/movement_records.h"

#include <algorithm>
#include <cstring>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "records/codelists/code_list.h"
#include "records/codelists/normalisers.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/stock/item_numbers.h"

namespace orb::stock {

namespace {

// Right-aligned in the field's width, "0" when blank or zero.
template <size_t N>
void Code(TStr<N>& field) {
  // A blank field and one holding only zeros are both replaced by "0" before aligning, so they end
  // up with the same stored text and the same key part.
  field = common::RightAlignNumberOrZero(common::IsBlankOrZero(field.view()) ? std::string_view("0") : field.view(),
                                         int(N));
}
template <size_t N>
void PadField(TStr<N>& field) {
  field = codelists::Pad(field.view(), N);
}
std::string RightAligned(std::string_view text, int width) { return common::RightAlignNumber(text, width); }
// In the table of Origin these are FAKT, DODL, PROD and iDBF. Only documents of these origins
// enter header key 8 and line key 3, which look records up by their external document.
bool ExternalOrigin(uint8_t origin) { return origin == 1 || origin == 2 || origin == 3 || origin == 7; }

}  // namespace

// Changes the record in place. Fields that are parts of keys are brought to their full width here,
// so a record has to pass through this before its keys are built.
void NormalizeMovementHeader(TStockMovementHeader& h) {
  if (h.DATPORIZ == 0) h.DATPORIZ = h.DATPOHYB;
  PadField(h.OBDOBI);
  Code(h.CISDRPOH);
  Code(h.DOKLAD);
  // The invoice number in its long and short forms, completed from each other.
  if (common::TrimText(h.FAKTURA.view()).empty()) {
    // Only the short form may be filled: "123456" becomes "    123456" in FAKTURA. When both are
    // blank, both forms become a right-aligned "0".
    std::string shortForm = RightAligned(h.FAKTURA6.view(), 6);
    if (common::TrimText(shortForm).empty()) shortForm = "     0";
    h.FAKTURA6 = shortForm;
    h.FAKTURA = RightAligned(shortForm, 10);
  } else {
    const std::string longForm = RightAligned(h.FAKTURA.view(), 10);
    h.FAKTURA = longForm;
    // The long form wins when both are filled, and the short one keeps its last six characters:
    // "1234567890" gives "567890".
    h.FAKTURA6 = RightAligned(longForm.substr(4, 6), 6);
  }
  Code(h.PARTNER);
  PadField(h.DODAVKA);
  Code(h.K_DOKLADU);
  Code(h.CISDRPOHPR);
  Code(h.DOKLADPREV);
  Code(h.EV_DOKLAD);
  Code(h.PAROVACI);
  if (h.DATPORIZ == 0) h.DATPORIZ = h.DATPOHYB;
  Code(h.DOKLADROZP);
}

void NormalizeMovementLine(TStockMovementLine& l) {
  l.ICO = codelists::NormalizeCompanyId(l.ICO.view());
  // The bar code is only padded to 13 here; unlike in NormalizeEan13, the check digit is not
  // computed again.
  l.EAN13 = common::ZeroPadNumber(common::TrimText(l.EAN13.view()), 13);
  Code(l.CISPARTNER);
  Code(l.SKLAD);
  Code(l.NSKLAD);
  // The test keeps a blank item number as it is; NormalizeStockItemNumber would turn it into a "0"
  // completed with the fill character. The length and fill come from the current installation
  // record, so those settings must be in place before lines are normalised.
  if (!common::IsBlankOrZero(l.SKLPOL.view())) l.SKLPOL = NormalizeStockItemNumber(l.SKLPOL.view());
  if (!common::IsBlankOrZero(l.NSKLPOL.view())) l.NSKLPOL = NormalizeStockItemNumber(l.NSKLPOL.view());
  PadField(l.CISVETY);
  Code(l.CISDRPOH);
  Code(l.CISZAVSTRE);
  Code(l.CISVYKON);
  Code(l.CISPOZEM);
  Code(l.CISZAKAZ);
  Code(l.CISSTROJ);
  Code(l.OJ2);
  Code(l.DOKLAD);
  // The external line reference in its 12- and 8-character forms.
  if (common::IsBlankOrZero(l.RAD_EXTDOK.view())) {
    // The first six characters are the document, the last two its line. "123456 1" becomes "
    // 123456 1", the document right-aligned in 10.
    std::string old = l.RAD_EXTDOK8.str();
    old.resize(8, ' ');
    l.RAD_EXTDOK = RightAligned(old.substr(0, 6), 10) + old.substr(6, 2);
  } else {
    std::string key = l.RAD_EXTDOK.str();
    key.resize(12, ' ');
    // The reverse of the step above: the first four characters are dropped, so a document longer
    // than six characters keeps only its last six in the short form.
    l.RAD_EXTDOK8 = key.substr(4, 6) + key.substr(10, 2);
  }
  PadField(l.RAD_EXTDOK);
  Code(l.MATSKUP);
}

// An empty result leaves the record out of that index, which is how keys 2 to 4, 8 and 9 cover
// only some of the documents. The parts are joined without separators, so a field shorter than its
// width would shift all that follow it. DOKLAD at the end orders documents that share the leading
// value.
void BuildMovementHeaderKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TStockMovementHeader& h = MovementHeaderOf(record);
  result.clear();
  switch (keyNumber) {
    case 1: result = h.DOKLAD.str(); return;
    case 2:
    case 3:
    case 4:
      // Key 2 holds the receipts (type 1), key 3 the issues (2) and key 4 the value changes (3). A
      // document of type 4 is in none of them.
      if (h.TYPPOHYBU == keyNumber - 1) result = h.DOKLAD.str();
      return;
    case 5: result = common::PeriodCodeText(h.OBDOBI.view()) + h.DOKLAD.str(); return;
    case 6: result = h.CISDRPOH.str() + h.DOKLAD.str(); return;
    case 7: result = h.FAKTURA.str() + h.DOKLAD.str(); return;
    case 8:
      if (ExternalOrigin(h.TYP_EXTDOK) && !common::IsBlankOrZero(h.FAKTURA.view()))
        result = h.FAKTURA.str() + char(h.TYP_EXTDOK);
      return;
    case 9:
      // The entry exists only while the document is unprocessed, so once ZPRACOVANO is set the
      // builder gives no key 9 for it.
      if (h.ZPRACOVANO == 0) result = "!" + h.DOKLAD.str();
      return;
    case 10: result = h.EV_DOKLAD.str() + h.DOKLAD.str(); return;
    case 11: result = h.DODAVKA.str() + h.DOKLAD.str(); return;
    case 12: result = h.PAROVACI.str() + h.DOKLAD.str(); return;
    default: return;
  }
}

void DescribeMovementHeaderKeys(recfile::TKeyDescriptors& keys) {
  keys = {};
  static constexpr uint8_t kLength[13] = {0, 6, 6, 6, 6, 8, 8, 16, 12, 10, 12, 21, 12};
  for (int k = 1; k <= kMovementHeaderKeyCount; ++k) {
    // Marks the keys that the builder fills for every record. It must agree with
    // BuildMovementHeaderKey: a key given a condition there has to be taken out here.
    const bool complete = k == 1 || (k >= 5 && k <= 7) || k >= 10;
    keys[size_t(k)] = {kLength[k], 0, uint8_t(complete ? 1 : 0), 0};
  }
}

void BuildMovementLineKey(std::string& result, const uint8_t* record, int keyNumber) {
  const TStockMovementLine& l = MovementLineOf(record);
  result.clear();
  switch (keyNumber) {
    case 1: result = l.CISVETY.str(); return;
    case 2:
      // Orders the applied lines of one item in one store by their update order. A line with
      // PORADIAKT 0 has not been applied and stays out.
      if (l.PORADIAKT != 0) result = l.SKLAD.str() + l.SKLPOL.str() + recfile::LongKey(l.PORADIAKT);
      return;
    case 3:
      if (ExternalOrigin(l.TYP_EXTDOK) && !common::IsBlankOrZero(l.RAD_EXTDOK.view()))
        result = char(l.TYP_EXTDOK) + l.RAD_EXTDOK.str();
      return;
    case 5:
      if (l.ZPRACOVANO == 0) result = "!" + l.CISVETY.str();
      return;
    case 6:
      if (!common::IsBlankOrZero(l.ICO.view())) result = l.ICO.str() + l.SKLPOL.str() + recfile::LongKey(l.DATPOHYB);
      return;
    case 7:
      if (!common::IsBlankOrZero(l.CISPARTNER.view()))
        result = recfile::ByteKey(l.TYPPARTNER) + l.CISPARTNER.str() + l.SKLPOL.str() + recfile::LongKey(l.DATPOHYB);
      return;
    default: return;  // key 4 is a work key no record fills
  }
}

void DescribeMovementLineKeys(recfile::TKeyDescriptors& keys) {
  // Slot 0 stays empty, as keys are numbered from 1. Only key 1 is marked as filled for every
  // line; key 2, for example, is 5 + 15 + 4 = 24 bytes long.
  keys = {};
  keys[1] = {8, 0, 1, 0};
  keys[2] = {24, 0, 0, 0};
  keys[3] = {14, 0, 0, 0};
  keys[4] = {50, 0, 0, 0};
  keys[5] = {9, 0, 0, 0};
  keys[6] = {27, 1, 0, 0};
  keys[7] = {26, 1, 0, 0};
}

std::string MovementHeaderKeyCaption(int keyNumber) {
  switch (keyNumber) {
    case 1:
    case 2:
    case 3:
    case 4: return std::string("Číslo dokladu"_kam);
    case 5: return std::string("Období + doklad"_kam);
    case 6: return "Pohyb + doklad";
    case 7: return "Faktura + doklad";
    case 8: return std::string("Externí doklad + faktura"_kam);
    case 9: return std::string("Číslo dokladu + zpracováno"_kam);
    case 10: return std::string("Evidenční doklad"_kam);
    case 11: return std::string("Dodávka"_kam);
    case 12: return std::string("Převdodní doklad"_kam);
    default: return {};
  }
}

std::string MovementLineKeyCaption(int keyNumber) {
  switch (keyNumber) {
    case 1:
    case 5: return std::string("Číslo dokladu + pořadové číslo řádku"_kam);
    case 2: return std::string("Skladová položka + pořadí aktualizace"_kam);
    case 3: return std::string("Odkaz na příslušný řádek externího dokladu"_kam);
    case 4: return std::string("Dočasný klíč"_kam);
    case 6: return std::string("Původ prodeje - IČ partnera"_kam);
    case 7: return std::string("Typ partnera, číslo partnera, položka datum"_kam);
    default: return {};
  }
}

bool ConvertMovementHeader(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (recfile::IsPointerSet(oldImage)) return false;  // a deleted record
  // Zeroing first leaves the fields beyond the end of a shorter old record at 0; an image longer
  // than the present layout is cut.
  std::memset(newImage, 0, kMovementHeaderLength);
  std::memcpy(newImage, oldImage, std::min<size_t>(length, kMovementHeaderLength));
  TStockMovementHeader& h = MovementHeaderOf(newImage);
  if (h.STANICE == 0 && h.OLDSTANICE != 0) {
    h.STANICE = h.OLDSTANICE;
    h.OLDSTANICE = 0;
  }
  NormalizeMovementHeader(h);
  // On entry length is the size of the old image, which the copy above needs, so it may be
  // overwritten only afterwards.
  length = kMovementHeaderLength;
  return true;
}

bool ConvertMovementLine(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  // Byte 4 is the length byte of CISVETY. The length test stands before it so that a record too
  // short to hold that byte is rejected without reading it.
  if (recfile::IsPointerSet(oldImage) || length < 5 || oldImage[4] != 8) return false;
  std::memset(newImage, 0, kMovementLineLength);
  std::memcpy(newImage, oldImage, std::min<size_t>(length, kMovementLineLength));
  TStockMovementLine& l = MovementLineOf(newImage);
  if (l.STANICE == 0) {
    // In the present layout both bytes lie in reserved areas. The first nonzero one is taken as
    // the station and then cleared, so the reserved area does not keep a second copy.
    for (size_t at : {size_t(199), size_t(233)}) {
      if (newImage[at] == 0) continue;
      l.STANICE = newImage[at];
      newImage[at] = 0;
      break;
    }
  }
  NormalizeMovementLine(l);
  length = kMovementLineLength;
  return true;
}

// "123456" with 7 gives "123456 7", with 12 "12345612". The text should be exactly six characters:
// a longer one pushes the number past the final cut, a shorter one moves it to the left.
std::string AppendTwoDigitNumber(std::string_view text, uint8_t number) {
  std::string r(text.substr(0, std::min<size_t>(text.size(), 8)));
  r += number < 10 ? " " + std::to_string(number) : std::to_string(number);
  return r.substr(0, 8);
}

namespace {

struct TOrigin {
  const char* code;
  char letter;
  const char* text;
};
const TOrigin& Origin(uint8_t origin) {
  static const TOrigin kOrigins[11] = {
      {"ZASO", '\xFA', "ruční pořízení dat"},
      {"FAKT", 'F', "vystavené faktury"},
      {"DODL", 'D', "dodacího listu"},
      {"PROD", 'P', "prodejního dokladu"},
      {"OBJE", 'O', "vystavené faktury PO"},
      {"IMPO", 'I', "importované převodky"},
      {"EXTD", 'E', "externího dokladu"},
      {"iDBF", 'B', "věty DBF souboru"},
      {"KALV", 'V', "kalkulace-výroba"},
      {"KALS", 'S', "kalkulace-spotřeba"},
      {"ZASO", '\xFA', ""},
  };
  // Entry 10 is the catch-all for larger values, so a new origin has to be inserted before it and
  // the limit raised with the array size.
  return kOrigins[std::min<int>(origin, 10)];
}

}  // namespace

std::string MovementOriginCode(uint8_t origin) { return Origin(origin).code; }
char MovementOriginLetter(uint8_t origin) { return Origin(origin).letter; }
// The table holds its texts in UTF-8, so they are converted here at each call, unlike the _kam
// literals used elsewhere.
std::string MovementOriginText(uint8_t origin) { return Utf8ToKamenicky(Origin(origin).text); }

// ---- The files ---------------------------------------------------------------------

void InitMovementHeaderFile(recfile::PRecordFile& file, std::string_view name) {
  // Must come first, as the assignments below write through the control record it sets up.
  recfile::InitRecordFile(file);
  file->Description = std::string("Pohyb zásob - hlavičky dokladů"_kam);
  file->Name = std::string(name);
  file->CurrentKey = 1;
  file->IndexCount = kMovementHeaderKeyCount;
  file->RecordLength = kMovementHeaderLength;
  file->KeyBuilder = BuildMovementHeaderKey;
  file->DescribeKeys = DescribeMovementHeaderKeys;
  file->ConvertRecord = ConvertMovementHeader;
  file->AccessArea = kMovementDocumentsCommand;
  file->KeepPlace = 1;
}

void InitMovementLineFile(recfile::PRecordFile& file, std::string_view name) {
  recfile::InitRecordFile(file);
  file->Description = std::string("Pohyb zásob - řádky dokladů"_kam);
  file->Name = std::string(name);
  file->CurrentKey = 1;
  file->IndexCount = kMovementLineKeyCount;
  file->RecordLength = kMovementLineLength;
  file->KeyBuilder = BuildMovementLineKey;
  file->DescribeKeys = DescribeMovementLineKeys;
  file->ConvertRecord = ConvertMovementLine;
}

TMovementFileState& MovementHeaders() {
  static TMovementFileState s;
  return s;
}
TMovementFileState& MovementLines() {
  static TMovementFileState s;
  return s;
}

namespace {

// The folder list is set between init and open, because init prepares the control record and the
// open has to find the list already there. There is no result to test: when the open fails, the
// program is ended through Halt.
void OpenFile(recfile::PRecordFile& file, void (*init)(recfile::PRecordFile&, std::string_view), uint8_t code,
              bool archive) {
  init(file, shell::GetFileName(code));
  if (archive) file->DirectoryList = shell::GetArchiveFolder();
  if (!recfile::OpenRecordFile(file)) Halt(501);
}
void OpenInto(TMovementFileState& s, void (*init)(recfile::PRecordFile&, std::string_view), uint8_t code,
              bool archive) {
  OpenFile(s.File, init, code, archive);
}

// A close that fails leaves the control record allocated.
void CloseFile(recfile::PRecordFile& file) {
  if (file == nullptr) return;
  // A file that is already closed skips the close and is only disposed of.
  if (!recfile::IsRecordFileClosed(file) && !recfile::CloseRecordFile(file)) return;
  recfile::DisposeRecordFile(file);
}
void CloseOf(TMovementFileState& s) { CloseFile(s.File); }

}  // namespace

void OpenMovementHeaders() { OpenInto(MovementHeaders(), InitMovementHeaderFile, kMovementHeaderFileCode, true); }
void OpenMovementLines() { OpenInto(MovementLines(), InitMovementLineFile, kMovementLineFileCode, true); }
// Uses the same record layouts, keys and converters as the yearly file; only the file code
// differs, and no archive folder is set. MovementHeaders() then refers to the transfer stack until
// it is closed.
void OpenTransferHeaders() { OpenInto(MovementHeaders(), InitMovementHeaderFile, kTransferHeaderFileCode, false); }
void OpenTransferLines() { OpenInto(MovementLines(), InitMovementLineFile, kTransferLineFileCode, false); }
void CloseMovementHeaders() { CloseOf(MovementHeaders()); }
void CloseMovementLines() { CloseOf(MovementLines()); }

// True only when both files are open, whichever of the two sets they belong to.
bool MovementFilesOpen() {
  for (const TMovementFileState* s : {&MovementHeaders(), &MovementLines()})
    if (s->File == nullptr || recfile::IsRecordFileClosed(s->File)) return false;
  return true;
}

void OpenTransferDocumentFiles(recfile::PRecordFile& headers, recfile::PRecordFile& lines) {
  OpenFile(headers, InitMovementHeaderFile, kTransferHeaderFileCode, false);
  OpenFile(lines, InitMovementLineFile, kTransferLineFileCode, false);
}

void CloseTransferDocumentFiles(recfile::PRecordFile& headers, recfile::PRecordFile& lines) {
  CloseFile(lines);
  CloseFile(headers);
}

// Only forgets the pointers, with neither a close nor a dispose, so files still open have to go
// through CloseMovementHeaders and CloseMovementLines first.
void ResetMovementFiles() {
  MovementHeaders().File = nullptr;
  MovementLines().File = nullptr;
}

}  // namespace orb::stock
