/*
 * Exports one of four linking files (accounting, stock, fixed assets, small assets) in its own
 * format, as DAXO record files or as dBASE. ExportLinkFiles splits a variant number into source
 * and form and then either hands the work to the dBASE exporter or prepares a file and copies it
 * to the target folder. For DAXO, ConvertLinkFileToDaxo reads the sorted linking file, turns each
 * record into a fixed-size byte record and writes work files in the temp folder, which are copied
 * under exchange names. The place code of the installation record goes into most of the names. The
 * dBASE path works through callbacks that name the file, define its fields and fill each record.
 */
#include "closing/core/link_export.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "closing/core/link_export_paths.h"
#include "records/codelists/account_kinds.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/disk_copies.h"
#include "exchange/core/dbf_file.h"
#include "ledger/core/link_files.h"
#include "platform/file.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/amounts.h"
#include "common/date_text.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "base/progress.h"

namespace orb::closing {

namespace {

constexpr std::string_view kTitle = "Export spojovacích souborů ORBANEX"_kam;

// Linking record fields are fixed-width character arrays without a terminator, so all N characters
// are taken, padding included; callers that need the bare text trim it themselves.
template <size_t N>
std::string Field(const char (&f)[N]) {
  return std::string(f, N);
}

// A length-prefixed string of width n at offset.
void PutString(TDaxoRecord& out, size_t offset, size_t width, std::string_view text) {
  // The field takes width + 1 bytes, the length first: width 6 at offset 12 fills 12 to 18, and
  // the next field starts at 19. Longer text is cut at the right. Bytes behind shorter text keep
  // their old content, so the record must be zeroed beforehand.
  const size_t n = std::min(width, text.size());
  out[offset] = uint8_t(n);
  std::memcpy(out.data() + offset + 1, text.data(), n);
}
// Copied bytewise because the offsets used, such as 79 and 101, are not aligned for a double.
void PutDouble(TDaxoRecord& out, size_t offset, double v) { std::memcpy(out.data() + offset, &v, 8); }
void PutWord(TDaxoRecord& out, size_t offset, uint16_t v) {
  out[offset] = uint8_t(v & 0xFF);
  out[offset + 1] = uint8_t(v >> 8);
}
std::string Zero(std::string_view text, int width) { return common::ZeroPadNumber(text, width); }

// Offsets 5 to 43 (the dimensions and the document) and 63, 79 shared by
// both conversions; false for a performance of 1000 or more.
bool PutCommon(const ledger::TLinkRecord& r, TDaxoRecord& out) {
  // The centre is split into its first two and next three characters: "12345" gives "12" at offset
  // 5 and "345" at offset 8.
  const std::string centre = Field(r.STREDISKO);
  // The target field holds three digits, so 1234 would be cut to "123" and posted to another
  // performance; 999 still passes. The test stands before the first write, and the caller must
  // drop the record when it fails.
  if (common::TextToLongInt(common::TrimText(Field(r.VYKON))) >= 1000) return false;
  PutString(out, 5, 2, Zero(centre.substr(0, 2), 2));
  PutString(out, 8, 3, Zero(centre.substr(2, 3), 3));
  PutString(out, 12, 6, Zero(Field(r.OJ2), 6));
  PutString(out, 19, 3, Zero(Field(r.VYKON), 3));
  PutString(out, 23, 8, Zero(Field(r.ZAKAZKA), 8));
  PutString(out, 32, 4, Zero(Field(r.STROJ), 4));
  PutString(out, 37, 5, Zero(Field(r.POZEMEK), 5));
  PutString(out, 43, 6, Zero(Field(r.DOKLAD), 6));
  PutString(out, 63, 15, Zero(Field(r.TECHNOL), 15));
  PutDouble(out, 79, r.MNOZSTVI.ToDouble());
  return true;
}

// A zero place code becomes 'A', because the character is built into file names, where a zero byte
// cannot stand.
char Place() {
  const char c = shell::InstallationRecord().PlaceOfEntryCode;
  return c ? c : 'A';
}

// The information record of the record-file format at the file's start.
bool WriteInfoRecord(platform::TFileHandle h, int32_t count) {
  uint8_t info[kDaxoRecordSize] = {};
  // Five 32-bit numbers, written low byte first whatever the machine's byte order; the third is
  // the number of data records and the fourth the record size. The rest of the record stays zero.
  const int32_t values[5] = {-1, 0, count, int32_t(kDaxoRecordSize), 1};
  for (int i = 0; i < 5; ++i)
    for (int b = 0; b < 4; ++b) info[i * 4 + b] = uint8_t(uint32_t(values[i]) >> (8 * b));
  size_t done = 0;
  return platform::WriteAt(h, 0, info, sizeof info, done) == platform::deNone && done == sizeof info;
}

// One DAXO work file being written. The order is Create, Write for each record, then Finish, which
// must also run after a failure because it closes the handle and decides whether the file stays.
struct TDaxoOutput {
  std::string path;
  platform::TFileHandle handle = -1;
  int32_t count = 0;
  bool Create() {
    const platform::TDosError e = platform::CreateFile(path, handle);
    if (e != platform::deNone) {
      ReportFileError("Konverze dat"_kam, path, e);
      return false;
    }
    // Record 0 is reserved with zeros here, since the count that belongs in it is known only when
    // Finish writes the information record.
    const uint8_t empty[kDaxoRecordSize] = {};
    size_t done = 0;
    if (platform::WriteAt(handle, 0, empty, sizeof empty, done) != platform::deNone) {
      ReportFileError("Konverze dat"_kam, path, platform::deDiskFull);
      return false;
    }
    return true;
  }
  // Data records start behind record 0: with count 0 the record goes to offset kDaxoRecordSize,
  // with count 1 to twice that. The count rises only after a full write, so it never includes a
  // failed record. A short write without an error code is reported as a full disk.
  bool Write(const TDaxoRecord& r) {
    size_t done = 0;
    const platform::TDosError e =
        platform::WriteAt(handle, uint64_t(count + 1) * kDaxoRecordSize, r.data(), r.size(), done);
    if (e != platform::deNone || done != r.size()) {
      ReportFileError("Konverze dat"_kam, path, e != platform::deNone ? e : platform::deDiskFull);
      return false;
    }
    ++count;
    return true;
  }
  // Information record, close; the file erased when the conversion failed
  // (and, when eraseEmpty, when it holds nothing).
  void Finish(bool ok, bool eraseEmpty) {
    // A file whose Create was never called still has handle -1 and is left alone, so nothing is
    // deleted at its path.
    if (handle == -1) return;
    if (ok) ok = WriteInfoRecord(handle, count);
    platform::CloseFile(handle);
    handle = -1;
    if (!ok || (eraseEmpty && count == 0)) platform::DeleteFile(path);
  }
};

// Names the document and performance of the record at which the conversion stops, so that the
// posting can be found and corrected before a new export.
void RefusedPerformance(const ledger::TLinkRecord& r) {
  WarningHook(BoxedLineHook(kTitle) + std::string("Doklad: "_kam) + "\x01" + common::TrimText(Field(r.DOKLAD)) +
              "\x01~" + std::string("Výkon:  "_kam) + "\x01" + common::TrimText(Field(r.VYKON)) + "\x01~" +
              std::string("Výkon je mimo povolený rozsah: "_kam) +
              "\x02"
              "1..999"
              "\x02");
}

// A day number of zero or below means no date and gives empty text for the dBASE field.
std::string DateText(common::TDayNumber d) { return d > 0 ? common::DateToText("RRRRmmdd", d) : std::string(); }

// The width is a minimum: 12.5 with 2 decimals and width 13 gives eight blanks and "12.50", while
// a number that needs more characters gives a longer text.
std::string Amount(double v, int decimals, int width) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, v);
  return buf;
}

// The name hook stays set after the export. The place is captured by value, so the hook does not
// depend on this call's local variables.
void RunDbfExport(recfile::TRecordFile* file, int keyNo, std::string_view pattern) {
  const char place = Place();
  exchange::DbfFileNameHook.Set([place](std::string_view name) { return LinkDbfName(name, place); });
  exchange::ExportToDbf(file, keyNo, pattern, "účtu"_kam, "000000", DefineLinkDbfFields, WriteLinkDbfRecord);
}

}  // namespace

// The default writes a line to the program log and answers with the export and import folder, so
// an export to a device still gets a target folder.
THook<std::string()> TransferDevicePathHook(
    [] {
      WriteProgramLogLine("Volba zařízení pro přenos dat neprovedena, použit adresář exportu a importu"_kam);
      return shell::NativePath(shell::GetExportImportFolder());
    },
    TStandIn{"TransferDevicePathHook", "servicetools"});

// The table is indexed by the source number, so its order must match the order of the sources, as
// must the prefixes in OwnExchangeName. A source above 3 gives lfNoFile.
uint8_t LinkKindOfSource(uint8_t source) {
  static constexpr uint8_t kKinds[4] = {ledger::lfPeriod, ledger::lfStock, ledger::lfFixedAssets,
                                        ledger::lfSmallAssets};
  return source < 4 ? kKinds[source] : uint8_t(ledger::lfNoFile);
}

std::string LinkExportTargetFolder() {
  if (shell::InstallationRecord().InsExtDrive) return TransferDevicePathHook();
  char drive = shell::InstallationRecord().CopyDataDrive;
  // Only the capitals A and B are accepted from the installation record; any other value, a zero
  // byte included, falls back to A. An unresolved drive gives an empty path, on which
  // ExportLinkFiles stops.
  if (drive != 'A' && drive != 'B') drive = 'A';
  std::string native;
  char letter = 0;
  if (!ResolveDrivePath(std::string(1, drive) + ":\\", native, letter)) return {};
  return native;
}

// The first four characters are replaced by a two-letter prefix, "_" and the place, so the length
// stays the same: for source 0 and place A, "ABCD0324.DAT" becomes "SP_A0324.DAT". Names under
// four characters and unknown sources come back unchanged.
std::string OwnExchangeName(uint8_t source, std::string_view dataFileName, char place) {
  static constexpr const char* kPrefix[4] = {"SP", "SZ", "SM", "SD"};
  std::string name(dataFileName);
  if (name.size() < 4 || source > 3) return name;
  return std::string(kPrefix[source]) + "_" + place + name.substr(4);
}

// Accounting and stock share the stem "F0000000", so in the temp folder one conversion takes the
// place of the other; only the exchange names tell them apart.
std::string DaxoWorkName(uint8_t source) {
  const char* stem = source == lxsFixedAssets ? "EC000010" : source == lxsSmallAssets ? "EC000020" : "F0000000";
  return stem + shell::GetPeriodCheckExt();
}

// With place A, accounting gives "F0A00000" and stock "FZA00000", each with the period's
// extension. The two asset sources keep their work names, without a place.
std::string DaxoExchangeName(uint8_t source, char place) {
  std::string name = DaxoWorkName(source);
  if (source == lxsStock) name[1] = 'Z';
  if (source <= lxsStock) name[2] = place;
  return name;
}

std::string DaxoQuantityWorkName(char place) {
  std::string name = DaxoWorkName(lxsAccounting);
  name[0] = 'T';
  name[1] = place;
  return name;
}

// Only the first letter differs from the main file's exchange name: "FZA00000" becomes "TZA00000",
// so the two files of one export can be paired by name.
std::string DaxoQuantityExchangeName(uint8_t source, char place) {
  std::string name = DaxoExchangeName(source, place);
  name[0] = 'T';
  return name;
}

bool LinkToDaxoRecord(const ledger::TLinkRecord& r, TDaxoRecord& out) {
  out.fill(0);
  const double md = r.MD.ToDouble(), dal = r.DAL.ToDouble();
  // The kind byte tells the side of the amount at offset 101: 0 for MD, 1 for DAL. MD 0 and DAL
  // 250 give kind 1 and 250; with both zero the record is still written, as kind 1 with amount 0.
  const uint8_t kind = md != 0.0 ? 0 : 1;
  out[4] = kind;
  if (!PutCommon(r, out)) return false;
  PutString(out, 50, 10, Zero(Field(r.FAKTURA), 10));
  const char type = char(common::KamUpCase(r.TYP[0]));
  // Records of type D or O, in either letter case, carry DENSPLAT in the date field, all others
  // DATUM. DENSPLAT is stored as a short date and is brought to a day number so that both take the
  // same way into the record.
  const common::TDayNumber date = (type == 'D' || type == 'O')
                                      ? common::ShortDateToDayNumber(common::TShortDate(r.DENSPLAT))
                                      : common::TDayNumber(r.DATUM);
  PutWord(out, 61, common::DayNumberToShortDate(date));
  PutString(out, 87, 6, Zero(Field(r.SUAU_R), 6));
  PutString(out, 94, 6, Zero(Field(r.SUAU_S), 6));
  PutDouble(out, 101, kind == 0 ? md : dal);
  return true;
}

// Uses the same layout as LinkToDaxoRecord, but with 128 in the kind byte, the pieces in place of
// FAKTURA at offset 50 and codes in place of the two accounts. The date is DATUM for every record
// type.
bool LinkToDaxoQuantityRecord(const ledger::TLinkRecord& r, TDaxoRecord& out) {
  out.fill(0);
  out[4] = 128;
  if (!PutCommon(r, out)) return false;
  PutWord(out, 61, common::DayNumberToShortDate(r.DATUM));
  const double md = r.MD.ToDouble();
  PutDouble(out, 101, common::IsZeroAmount(md) ? r.DAL.ToDouble() : md);
  // Pieces are rounded to a whole number, halves away from zero: 2.5 gives "0000000003".
  PutString(out, 50, 10, Zero(std::to_string(std::llround(r.KUSY.ToDouble())), 10));
  std::string account = "000000", counter = "000000";
  // Either the movement or the quality class with the sales channel is coded, never both. Movement
  // 7 gives account "000007" and counter "000000"; without a movement, class 3 and channel 12 give
  // account "000000" and counter "031200".
  if (r.POHYB != 0) {
    account = "0000" + Zero(std::to_string(r.POHYB), 2);
  } else {
    counter = Zero(std::to_string(r.QualityClass), 2) + Zero(std::to_string(r.SalesChannel), 2) + "00";
  }
  PutString(out, 87, 6, account);
  PutString(out, 94, 6, counter);
  return true;
}

bool ConvertLinkFileToDaxo(const std::string& workPath, const std::string& quantityPath, uint8_t kind,
                           bool& quantityWritten) {
  quantityWritten = false;
  ledger::SetCurrentMonthType(22);
  recfile::PRecordFile file = nullptr;
  if (!ledger::OpenLinkFile(file, kind)) return false;
  if (!ledger::SortLinkFile(file)) {
    ledger::CloseLinkFile(file);
    return false;
  }
  const bool withQuantity = kind == ledger::lfPeriod || kind == ledger::lfStock;
  TDaxoOutput main{workPath}, quantity{quantityPath};
  // The quantity file is created only once the main file exists, and only for accounting and
  // stock. After a failure the loop is skipped, but the Finish calls below still run.
  bool ok = main.Create() && (!withQuantity || quantity.Create());
  if (ok) {
    progress::Open("EXTERNÍ SPOJOVACÍ SOUBORY"_kam);
    progress::SetLine2(std::string(" Externí data ORBANEX ["_kam) + shell::FileNamePart(workPath) + "]");
    progress::SetLine3(common::PeriodSettings.ucetniObdobi);
    const int32_t size = recfile::FileSizeInRecords(file);
    uint32_t step = 0;
    // Numbering starts at 1 and the size counts record 0 as well, so the last record is size - 1.
    // Records that do not read or have their pointer set are passed over without a message.
    for (int32_t n = 1; ok && n < size; ++n) {
      progress::Step(step, uint32_t(size));
      ledger::TLinkRecord r;
      if (!recfile::ReadRecordAt(file, ledger::LinkBytes(r), n) || recfile::IsPointerSet(&r)) continue;
      TDaxoRecord out;
      if (!LinkToDaxoRecord(r, out)) {
        RefusedPerformance(r);
        ok = false;
        break;
      }
      ok = main.Write(out);
      // The quantity record is an addition to the main record, written only when SUAU_R is a sales
      // analysis account. The buffer is reused, which works because the conversion zeroes it
      // first.
      if (ok && withQuantity && codelists::IsSalesAnalysisAccount(Field(r.SUAU_R))) {
        if (!LinkToDaxoQuantityRecord(r, out)) {
          RefusedPerformance(r);
          ok = false;
          break;
        }
        ok = quantity.Write(out);
      }
    }
    progress::Close();
  }
  main.Finish(ok, false);
  if (withQuantity) {
    // After success the quantity file stays even when empty. After a failure it is erased if
    // empty, but closed with a valid information record if it already holds records. The caller is
    // told of it only when the whole conversion succeeded and at least one record was written.
    quantity.Finish(ok || quantity.count > 0, !ok);
    quantityWritten = ok && quantity.count > 0;
  }
  ledger::CloseLinkFile(file);
  return ok;
}

// Fills in the first "mm", "rr" and "x" of the pattern, in lower case only: for March 2024 and
// place A, "SP_xmmrr.DBF" becomes "SP_A0324.DBF". Marks that are absent are skipped.
std::string LinkDbfName(std::string_view pattern, char place) {
  std::string name(pattern);
  const auto replace = [&name](std::string_view what, const std::string& with) {
    const size_t at = name.find(what);
    if (at != std::string::npos) name.replace(at, what.size(), with);
  };
  // Month and two-digit year of the period, also where the data files
  // are kept per year (their suffix is then the four-digit year).
  replace("mm", common::IntToText2ZeroPad(shell::PeriodMonth()));
  replace("rr", common::IntToText2ZeroPad(shell::PeriodYear4() % 100));
  replace("x", std::string(1, place));
  return name;
}

// WriteLinkDbfRecord addresses these fields by name, so a field renamed, added or removed here
// needs the same change there. The lengths and decimals of the amounts must also agree with its
// Amount calls.
void DefineLinkDbfFields(exchange::TDbfFile& dbf) {
  static const struct {
    const char* name;
    char type;
    uint8_t length, decimals;
  } kFields[] = {{"OBDOBI", 'C', 5, 0},    {"SUAU_R", 'C', 6, 0}, {"SUAU_S", 'C', 6, 0},     {"MD", 'N', 13, 2},
                 {"DAL", 'N', 13, 2},      {"CM_KOD", 'C', 3, 0}, {"CM_KURZ", 'N', 13, 8},   {"CM_MADATI", 'N', 13, 2},
                 {"CM_DAL", 'N', 13, 2},   {"DOKLAD", 'N', 6, 0}, {"FAKTURA", 'N', 10, 0},   {"VARSYMBOL", 'N', 10, 0},
                 {"ICO", 'C', 8, 0},       {"DATUM", 'D', 8, 0},  {"DATUM_VYST", 'D', 8, 0}, {"DENSPLAT", 'D', 8, 0},
                 {"ZAKAZKA", 'N', 4, 0},   {"STROJ", 'N', 4, 0},  {"VYKON", 'N', 4, 0},      {"POZEMEK", 'N', 5, 0},
                 {"STREDISKO", 'N', 5, 0}, {"OJ2", 'N', 6, 0},    {"KUSY", 'N', 13, 2},      {"MNOZSTVI", 'N', 13, 2},
                 {"TYP", 'C', 3, 0},       {"SKLAD", 'N', 5, 0},  {"POHYB", 'N', 2, 0},      {"TECHNOL", 'C', 15, 0},
                 {"TEXT", 'C', 50, 0}};
  for (const auto& f : kFields) dbf.DbfAddField(f.name, f.type, f.length, f.decimals);
}

void WriteLinkDbfRecord(exchange::TDbfFile& dbf, const uint8_t* record) {
  const ledger::TLinkRecord& r = ledger::AsLinkRecord(record);
  // OBDOBI is the period with year and month exchanged: "RR-MM".
  const std::string period = common::PeriodNumberToText(r.OBDOBI);
  // "03-24" becomes "24-03", which sorts by year first; a text of any other length is written as
  // it is.
  dbf.DbfSetFieldText("OBDOBI", period.size() == 5 ? period.substr(3, 2) + "-" + period.substr(0, 2) : period);
  dbf.DbfSetFieldText("SUAU_R", Field(r.SUAU_R));
  dbf.DbfSetFieldText("SUAU_S", Field(r.SUAU_S));
  dbf.DbfSetFieldText("MD", Amount(r.MD.ToDouble(), 2, 13));
  dbf.DbfSetFieldText("DAL", Amount(r.DAL.ToDouble(), 2, 13));
  dbf.DbfSetFieldText("CM_KOD", r.CM_KOD.view());
  dbf.DbfSetFieldText("CM_KURZ", Amount(r.CM_KURZ.ToDouble(), 8, 13));
  dbf.DbfSetFieldText("CM_MADATI", Amount(r.CM_MADATI.ToDouble(), 2, 13));
  dbf.DbfSetFieldText("CM_DAL", Amount(r.CM_DAL.ToDouble(), 2, 13));
  dbf.DbfSetFieldText("DOKLAD", Field(r.DOKLAD));
  dbf.DbfSetFieldText("FAKTURA", Field(r.FAKTURA));
  dbf.DbfSetFieldText("VARSYMBOL", Field(r.VARSYMBOL));
  dbf.DbfSetFieldText("ICO", r.ICO.view());
  dbf.DbfSetFieldText("DATUM", DateText(r.DATUM));
  dbf.DbfSetFieldText("DATUM_VYST", DateText(r.DATUM_VYST));
  dbf.DbfSetFieldText("DENSPLAT", DateText(common::ShortDateToDayNumber(common::TShortDate(r.DENSPLAT))));
  dbf.DbfSetFieldText("ZAKAZKA", Field(r.ZAKAZKA));
  dbf.DbfSetFieldText("STROJ", Field(r.STROJ));
  dbf.DbfSetFieldText("VYKON", Field(r.VYKON));
  dbf.DbfSetFieldText("POZEMEK", Field(r.POZEMEK));
  dbf.DbfSetFieldText("STREDISKO", Field(r.STREDISKO));
  dbf.DbfSetFieldText("OJ2", Field(r.OJ2));
  dbf.DbfSetFieldText("KUSY", Amount(r.KUSY.ToDouble(), 2, 13));
  dbf.DbfSetFieldText("MNOZSTVI", Amount(r.MNOZSTVI.ToDouble(), 2, 13));
  dbf.DbfSetFieldText("TYP", Field(r.TYP));
  dbf.DbfSetFieldText("SKLAD", Field(r.SKLAD));
  dbf.DbfSetFieldText("POHYB", ledger::GetLinkRecordSourceCode(r));
  dbf.DbfSetFieldText("TECHNOL", Field(r.TECHNOL));
  dbf.DbfSetFieldText("TEXT", Field(r.TEXT));
}

void ExportLinkFileDbf(uint8_t kind) {
  ledger::SetCurrentMonthType(22);
  recfile::PRecordFile file = nullptr;
  if (!ledger::OpenLinkFile(file, kind)) return;
  if (ledger::SortLinkFile(file)) RunDbfExport(file, 1, kind == ledger::lfStock ? "SZ_xmmrr.DBF" : "SP_xmmrr.DBF");
  ledger::CloseLinkFile(file);
}

// Works on the linking file that is already open and leaves it open for its owner. It is not
// sorted here, hence key 0 instead of the key 1 used after SortLinkFile. LinkDbfName leaves the
// "#" of the pattern in place.
void ExportOpenLinkFileDbf() {
  recfile::TRecordFile* file = ledger::LinkFiles().File;
  if (file == nullptr) return;
  ledger::SetCurrentMonthType(22);
  RunDbfExport(file, 0, "S#_xmmrr.DBF");
}

bool ExportLinkFiles(int variant) {
  if (variant < 0 || variant > 11) return false;
  // The variant is source * 3 + form: 7 means source 2 and form 1. The range test above keeps the
  // source within 0 to 3.
  const uint8_t source = uint8_t(variant / 3), form = uint8_t(variant % 3);
  const uint8_t kind = LinkKindOfSource(source);
  // The dBASE form leaves before a target folder is resolved, as the exchange module writes the
  // file itself; the result is read from its status.
  if (form == lxDbf) {
    ExportLinkFileDbf(kind);
    return exchange::DbfExchangeStatus() == exchange::kExchangeDone;
  }
  const std::string folder = LinkExportTargetFolder();
  if (folder.empty()) return false;
  if (!shell::CreateDirectoryPath(folder)) return false;
  const char place = Place();
  std::string from, targetName, salesPart;
  if (form == lxOwn) {
    const std::string data = ledger::LinkFilePath(kind);
    if (data.empty()) return false;
    from = shell::NativePath(data + ".DAT");
    targetName = OwnExchangeName(source, shell::FileNamePart(data) + ".DAT", place);
  } else {
    const std::string temp = shell::NativePath(shell::GetTempFolder());
    if (!shell::CreateDirectoryPath(shell::GetTempFolder())) return false;
    from = temp + "/" + DaxoWorkName(source);
    const std::string quantityWork = temp + "/" + DaxoQuantityWorkName(place);
    targetName = DaxoExchangeName(source, place);
    bool quantityWritten = false;
    if (!ConvertLinkFileToDaxo(from, quantityWork, kind, quantityWritten)) {
      WarningHook(BoxedLineHook(kTitle) + std::string("Chyba při exportu."_kam));
      return false;
    }
    if (quantityWritten) {
      const std::string name = DaxoQuantityExchangeName(source, place);
      // A failed copy of the quantity file only leaves its line out of the closing report; the
      // main file is still copied and alone decides the return value.
      if (CopyFileChecked(quantityWork, folder + "/" + name, kTitle))
        salesPart = "\x03" + std::string("Prodej : "_kam) + "\x03\x01" + name + "\x01~~";
    }
  }
  bool copied = false;
  // This also catches a DAXO work file that Finish deleted because its information record could
  // not be written, which ConvertLinkFileToDaxo does not show in its result.
  if (!shell::FileExists(from)) {
    ReportFileError(kTitle, from, platform::deFileNotFound);
  } else {
    // A device from the definitions takes a plain copy; the diskette drive's
    // folder may hold a removable medium too small for the file: the copy
    // is then spread over several.
    copied = shell::InstallationRecord().InsExtDrive
                 ? CopyFileChecked(from, folder + "/" + targetName, kTitle)
                 : exchange::CopyFileAcrossDisks(from, folder + "/" + targetName, kTitle);
  }
  if (copied) {
    if (shell::InstallationRecord().InsExtDrive) {
      ReportHook(BoxedLineHook(kTitle) + "\x03" + std::string("Soubor : "_kam) + "\x03\x01" + targetName + "\x01~~" +
                 salesPart + std::string("Hotovo, akce proběhla bez chyby."_kam));
    } else {
      exchange::PromptRemoveDisk(kTitle, shell::InstallationRecord().CopyDataDrive);
    }
  }
  // The accounting and stock work file goes whether the copy worked or not.
  if (form == lxDaxo && source <= lxsStock) platform::DeleteFile(from);
  return copied;
}

}  // namespace orb::closing
