/*
 * Handles the records of two generations of VAT return: cell names to cell numbers, index keys,
 * padding of texts, conversion of stored rows, and opening and closing of the files. The shared
 * logic sits in templates and in helpers that take function pointers; the public functions bind it
 * to one record type. Setup gives the engine a key builder, key descriptors and a converter, which
 * have to agree on key numbers and lengths. The file variables live in one static object, and the
 * test for a closed period leaves a file open or closed as it found it.
 */
#include "records/vat/vat_return.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "common/codepage.h"
#include "common/periods.h"
#include "recfile/error_report.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/install_record.h"

namespace orb::vat {

// A cell's number is its position here plus one ("R201A" is 1, "R202A" is 3), so inserting or
// moving a name renumbers the cells after it.
const char* const kPdphCellNames[kPdphCells] = {
    "R201A", "R201B", "R202A", "R202B", "R203A", "R203B", "R204B", "R210B", "R301B", "R302A", "R302B", "R303A",
    "R303B", "R304A", "R304B", "R305A", "R305B", "R310B", "R321B", "R322A", "R322B", "R323A", "R323B", "R324A",
    "R324B", "R325A", "R325B", "R331B", "R332A", "R332B", "R333A", "R333B", "R334A", "R334B", "R335A", "R335B",
    "R340B", "R360A", "R360B", "R400A", "R410A", "R411A", "R420A", "R430A", "R444A", "R444C", "R445A", "R445C",
    "R450B", "R451A", "R451C", "R534A", "R534C", "R535A", "R535C", "R651B", "R652C", "R753C", "R754B", "R780C"};

// Numbered by position too, "R210B" = 1 to "R815C" = 95. The VAT report rows keep their amounts
// under these same numbers, so the order here also fixes what a stored report row means.
const char* const kDph2CellNames[kDph2Cells] = {
    "R210B", "R210C", "R215B", "R215C", "R220B", "R220C", "R225B", "R225C", "R230B", "R230C", "R235B", "R235C",
    "R240B", "R240C", "R245B", "R245C", "R250B", "R250C", "R255B", "R255C", "R260B", "R260C", "R265B", "R265C",
    "R270B", "R270C", "R275B", "R275C", "R310A", "R310B", "R310C", "R315A", "R315B", "R315C", "R320A", "R320B",
    "R320C", "R325A", "R325B", "R325C", "R330A", "R330B", "R330C", "R335A", "R335B", "R335C", "R340A", "R340B",
    "R340C", "R345A", "R345B", "R345C", "R350A", "R350B", "R350C", "R355A", "R355B", "R355C", "R360A", "R360B",
    "R360C", "R365A", "R365B", "R365C", "R370B", "R370C", "R380C", "R390B", "R410C", "R420C", "R425C", "R430C",
    "R440C", "R500X", "R510X", "R510C", "R520C", "R530C", "R540C", "R550B", "R550C", "R560B", "R560C", "R570C",
    "R580C", "R600C", "R710C", "R730C", "R750B", "R753C", "R754B", "R780C", "R810X", "R810C", "R815C"};

namespace {

bool IsOpen(const recfile::TRecordFile* file) { return file != nullptr && file->Magic == recfile::RecordFileOpenMagic; }

// The numbers of a table of cell names (1 for the first, 0 for a name not
// in it), looked up by name: the return's processing asks for a cell by
// name for every amount of every document it adds. A name of a row and a
// column ("R310A") is found by its place in a table of every such name,
// any other by a hash.
class TCellNumbers {
 public:
  // The map keeps views of the names, not copies, so the table passed in has to outlive this
  // object. The direct table starts as zeros, which is the answer for a name that is not a cell.
  template <size_t N>
  explicit TCellNumbers(const char* const (&names)[N]) : direct_(kRows * kColumns, 0) {
    numbers_.reserve(N);
    for (size_t i = 0; i < N; ++i) {
      const std::string_view name(names[i]);
      if (!numbers_.emplace(name, int(i) + 1).second) continue;  // the first of a name holds
      if (const int at = Place(name); at >= 0) direct_[size_t(at)] = int16_t(i + 1);
    }
  }
  int Of(std::string_view name) const {
    // A name of the row-and-column shape is settled here even when it is no cell (0); the hash is
    // asked only about other shapes.
    if (const int at = Place(name); at >= 0) return direct_[size_t(at)];
    const auto it = numbers_.find(name);
    return it == numbers_.end() ? 0 : it->second;
  }
  // The cell of a row 0 ... 999 and a column 'A' ... 'Z' (of the name "R",
  // the row in three digits and the column); 0 for any other.
  int At(int row, char column) const {
    // Without the column test a character past 'Z' would land on a cell of a following row.
    if (row < 0 || row >= kRows || column < 'A' || column > 'Z') return 0;
    return direct_[size_t(row * kColumns + (column - 'A'))];
  }

 private:
  static constexpr int kRows = 1000, kColumns = 26;
  // "R", three digits and a capital letter: the place of the name in the
  // direct table; else -1.
  static int Place(std::string_view name) {
    // "R310C" gives 310 * 26 + 2 = 8062. The largest place is 999 * 26 + 25 = 25999, the last
    // element of the direct table.
    if (name.size() != 5 || name[0] != 'R' || name[4] < 'A' || name[4] > 'Z') return -1;
    int row = 0;
    for (size_t i = 1; i < 4; ++i) {
      if (name[i] < '0' || name[i] > '9') return -1;
      row = row * 10 + (name[i] - '0');
    }
    return row * kColumns + (name[4] - 'A');
  }

  std::vector<int16_t> direct_;
  std::unordered_map<std::string_view, int> numbers_;
};

// A text field padded on the right with blanks to its full width.
template <size_t N>
void Pad(TStr<N>& s) {
  std::string t = s.str();
  t.resize(N, ' ');
  s = t;
}

template <typename R>
std::string Key1Of(const R& r) {
  return VatReturnKey1(r.ROK, r.MESIC, r.TYP, r.PORADI);
}

// Padding to 40 first makes the key the same whether or not the record was normalised, and matches
// the length 40 in the key descriptors.
template <typename R>
std::string NoteKey(const R& r) {
  std::string note = r.POZN.str();
  note.resize(40, ' ');
  return common::MakeSortKey(note);
}

// Turns a stored row of another length into an R. A row whose link field is set is refused with
// false and newImage is left untouched.
template <typename R, void (*Normalize)(R&)>
bool Convert(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  if (recfile::IsPointerSet(oldImage)) return false;
  // Zeroing comes before the copy so that fields a shorter old row lacks read as zero; a longer
  // one is cut at the size of R.
  std::memset(newImage, 0, sizeof(R));
  std::memcpy(newImage, oldImage, std::min<size_t>(length, sizeof(R)));
  Normalize(*reinterpret_cast<R*>(newImage));
  // On entry length is that of the old row, which the copy above needs; only then does it become
  // the new one.
  length = uint16_t(sizeof(R));
  return true;
}

// The key count passed in has to match the keys that both the builder and the descriptors handle.
void Setup(recfile::PRecordFile& file, uint8_t code, int keys, uint16_t length, recfile::TKeyBuilderProc builder,
           recfile::TDescribeKeysProc describe, recfile::TConvertRecordProc convert) {
  recfile::InitRecordFile(file);
  file->Description = std::string("Přiznání k DPH"_kam);
  file->Name = shell::GetFileName(code);
  file->CurrentKey = 1;
  file->IndexCount = uint8_t(keys);
  file->RecordLength = length;
  file->KeyBuilder = builder;
  file->DescribeKeys = describe;
  file->ConvertRecord = convert;
}

// Calling it for an open file does nothing, so callers need not check first. A file that can't be
// opened ends the program with 503.
void Open(recfile::PRecordFile& file, void (*setup)(recfile::PRecordFile&)) {
  if (file != nullptr && IsOpen(file)) return;
  setup(file);
  if (!recfile::OpenRecordFile(file)) Halt(503);
}

// The descriptor is disposed of even when the file was never opened; closing has to come first, as
// it still uses the descriptor.
void Close(recfile::PRecordFile& file) {
  if (file == nullptr) return;
  if (IsOpen(file)) recfile::CloseRecordFile(file);
  recfile::DisposeRecordFile(file);
}

// The regular return of a period, looked up by key 1 in a file opened for
// the test when it was not open.
template <typename R>
bool IsClosed(std::string_view period, recfile::PRecordFile& file, void (*open)(), void (*close)()) {
  // The file parameter is a reference to the very variable that open() fills and close() releases,
  // so the read below sees the newly opened file. One that was already open stays open for its
  // user.
  const bool wasOpen = file != nullptr && IsOpen(file);
  if (!wasOpen) open();
  R r{};
  r.ROK = uint16_t(common::YearOfPeriod(period));
  const int month = common::PeriodMonth(period);
  // For a quarterly payer MESIC holds the quarter: month 5 gives (5 + 2) / 3 = 2, month 12 gives
  // 4.
  r.MESIC = uint8_t(shell::InstallationRecord().CtvrtletniZO != 0 ? (month + 2) / 3 : month);
  // Type 0 with order 1 is the first regular return; corrective and supplementary returns don't
  // count for this test.
  r.TYP = 0;
  r.PORADI = 1;
  const bool found = recfile::ReadRecordByMainKey(file, reinterpret_cast<uint8_t*>(&r));
  // A missing return is an ordinary answer here, so the engine's error is cleared before it can
  // affect later calls.
  if (!found) recfile::ResetEngineStatus();
  if (!wasOpen) close();
  // The record is a local copy, still readable after the close. The period counts as closed when
  // DAT_ZPRAC is set and DAT_STORNO is zero.
  return found && int32_t(r.DAT_ZPRAC) != 0 && int32_t(r.DAT_STORNO) == 0;
}

// Built on the first call, then shared by the lookup by name and the one by row and column.
const TCellNumbers& Dph2Numbers() {
  static const TCellNumbers numbers(kDph2CellNames);
  return numbers;
}

}  // namespace

// Gives 0 for an unknown name, so test the result before using it as a position.
int PdphCellNumber(std::string_view name) {
  static const TCellNumbers numbers(kPdphCellNames);
  return numbers.Of(name);
}

int Dph2CellNumber(std::string_view name) { return Dph2Numbers().Of(name); }
int Dph2CellAt(int row, char column) { return Dph2Numbers().At(row, column); }

std::string VatReturnKey1(int year, uint8_t period, uint8_t type, uint8_t order) {
  // Year 4, flag 1, period 2, type 1 and order 2 digits: 2009, period 5, type 0, order 1 gives
  // "2009005001". The flag is '1' for period 0, which sorts that return after the numbered periods
  // of its year. The remainders keep the later parts at their widths.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d%c%02u%u%02u", year, period == 0 ? '1' : '0', unsigned(period) % 100,
                unsigned(type) % 10, unsigned(order) % 100);
  return buffer;
}

void VatReturnPdphKey(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& r = *reinterpret_cast<const TVatReturnPdph*>(record);
  // Clearing first means an unknown key number yields an empty key rather than what the string
  // held before.
  result.clear();
  if (keyNumber == 1) result = Key1Of(r);
  else if (keyNumber == 2) result = NoteKey(r);
}

void VatReturnDph2Key(std::string& result, const uint8_t* record, int keyNumber) {
  const auto& r = *reinterpret_cast<const TVatReturnDph2*>(record);
  result.clear();
  if (keyNumber == 1) result = Key1Of(r);
  else if (keyNumber == 2) result = NoteKey(r);
  else if (keyNumber == 3) result = recfile::LongKey(int32_t(r.DAT_ZPRAC)) + recfile::LongKey(int32_t(r.CAS_ZPRAC));
}

// The first number of each entry is the key's length, here the 10 characters of VatReturnKey1 and
// the 40 of the note.
void DescribeVatReturnPdphKeys(recfile::TKeyDescriptors& keys) {
  keys[1] = {10, 0, 1, 0};
  keys[2] = {40, 1, 1, 0};
}

void DescribeVatReturnDph2Keys(recfile::TKeyDescriptors& keys) {
  keys[1] = {10, 0, 1, 0};
  keys[2] = {40, 1, 1, 0};
  // Length 8 covers the two long keys, date and time, joined by VatReturnDph2Key.
  keys[3] = {8, 1, 1, 0};
}

namespace {

// The texts both generations have.
template <typename R>
void PadShared(R& r) {
  Pad(r.POZN);
  Pad(r.DIC);
  Pad(r.FINURAD);
  Pad(r.OBCHJMENO1);
  Pad(r.OBCHJMENO2);
  Pad(r.OBCHJMENO3);
  Pad(r.PRIJMENI);
  Pad(r.JMENO);
  Pad(r.TITUL);
  Pad(r.HLCINNOST1);
  Pad(r.HLCINNOST2);
  Pad(r.PPRIJMENI);
  Pad(r.PJMENO);
  Pad(r.PPOSTAVENI);
}

}  // namespace

void NormalizeVatReturnPdph(TVatReturnPdph& r) {
  PadShared(r);
  Pad(r.ADRESA);
}

void NormalizeVatReturnDph2(TVatReturnDph2& r) {
  PadShared(r);
  // These three can share a loop because they have the same field type; the others are padded one
  // by one.
  for (auto* t : {&r.DICZASTUP, &r.XTELEFON, &r.HTELEFON}) Pad(*t);
  Pad(r.XOBEC);
  Pad(r.XPSC);
  Pad(r.XULICE);
  Pad(r.XFAX);
  Pad(r.XOKRES);
  Pad(r.XSTAT);
  Pad(r.HSESTAVIL);
}

// The argument is the type digit that also goes into key 1; a value above 2 gives "?".
std::string VatReturnTypeName(uint8_t type) {
  switch (type) {
    case 0: return std::string("řádné"_kam);
    case 1: return std::string("opravné"_kam);
    case 2: return std::string("dodatečné"_kam);
    default: return "?";
  }
}

bool ConvertVatReturnPdph(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  return Convert<TVatReturnPdph, NormalizeVatReturnPdph>(oldImage, newImage, length);
}

bool ConvertVatReturnDph2(const uint8_t* oldImage, uint8_t* newImage, uint16_t& length) {
  return Convert<TVatReturnDph2, NormalizeVatReturnDph2>(oldImage, newImage, length);
}

// One set of file variables for the whole program, so opening or closing a file here affects
// everyone who uses it.
TVatReturnFiles& VatReturnFiles() {
  static TVatReturnFiles files;
  return files;
}

void SetupVatReturnFilePdph(recfile::PRecordFile& file) {
  Setup(file, kPdphFileCode, 2, kVatReturnPdphLength, VatReturnPdphKey, DescribeVatReturnPdphKeys,
        ConvertVatReturnPdph);
}

// Three keys against two for the older layout: the third is the one by processing date and time.
void SetupVatReturnFileDph2(recfile::PRecordFile& file) {
  Setup(file, kDph2FileCode, 3, kVatReturnDph2Length, VatReturnDph2Key, DescribeVatReturnDph2Keys,
        ConvertVatReturnDph2);
}

void OpenVatReturnFilePdph() { Open(VatReturnFiles().Pdph, SetupVatReturnFilePdph); }
void OpenVatReturnFileDph2() { Open(VatReturnFiles().Dph2, SetupVatReturnFileDph2); }
void CloseVatReturnFilePdph() { Close(VatReturnFiles().Pdph); }
void CloseVatReturnFileDph2() { Close(VatReturnFiles().Dph2); }

// The open and close functions passed have to work on the same file variable that is passed with
// them.
bool IsVatReturnClosedPdph(std::string_view period) {
  return IsClosed<TVatReturnPdph>(period, VatReturnFiles().Pdph, OpenVatReturnFilePdph, CloseVatReturnFilePdph);
}

bool IsVatReturnClosedDph2(std::string_view period) {
  return IsClosed<TVatReturnDph2>(period, VatReturnFiles().Dph2, OpenVatReturnFileDph2, CloseVatReturnFileDph2);
}

}  // namespace orb::vat
