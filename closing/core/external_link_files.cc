// The external linking files of the period folder: finding them, the four
// readers and the protocol lines of the monthly run's step "external data".
#include "closing/core/external_link_files.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/kamenicky.h"
#include "base/progress.h"
#include "base/program_hooks.h"
#include "closing/core/document_transfer.h"
#include "closing/core/link_export_paths.h"
#include "closing/core/monthly_processing.h"
#include "exchange/core/dbf_file.h"
#include "ledger/core/link_files.h"
#include "platform/dos_error.h"
#include "print/core/report_output.h"
#include "records/shell/install_record.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::closing {

namespace {

namespace fs = std::filesystem;

constexpr size_t kOwnRecordLength = ledger::kLinkRecordLength;
constexpr size_t kDaxoRecordLength = 109;
// Fields take up the first 88 bytes of a record; ReadAgroFile looks at no others.
constexpr size_t kAgroRecordLength = 90;

template <size_t N>
void Put(char (&field)[N], std::string_view text) {
  // The field is filled with blanks first, so a short text is padded on the right and nothing
  // remains of an earlier value. Text beyond N is cut, and no terminating zero is written.
  std::memset(field, ' ', N);
  std::memcpy(field, text.data(), std::min(N, text.size()));
}

// Trims first, so blanks around a foreign value do not count towards the width.
std::string Right(std::string_view text, int width) { return common::RightAlignNumber(common::TrimText(text), width); }
// Right-aligned, "0" in the last place when it comes out all blanks.
std::string RightOrZero(std::string_view text, int width) {
  std::string t = Right(text, width);
  // A blank value in width 5 becomes four blanks and "0".
  if (common::TrimText(t).empty()) t = std::string(size_t(width - 1), ' ') + "0";
  return t;
}

// Empty text is not a number here, whereas IsBlank accepts it. Callers use this before stoi, which
// would throw on text without digits.
bool IsDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}
bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}
// Rejects NaN and infinity, which raw bytes of a foreign record can contain, and sizes from 1e13
// up.
bool SaneAmount(double x) { return std::isfinite(x) && std::fabs(x) < 1e13; }

// Whether a record may be appended: an account of digits, a counter-account
// of digits or blanks, a date that is a day number, amounts that are numbers.
bool RecordReads(const ledger::TLinkRecord& r) {
  // The fields have no terminating zero, hence the explicit length. All six places of the account
  // must be digits, so "3211" padded with blanks is refused.
  const std::string_view account(r.SUAU_R, 6), counter(r.SUAU_S, 6);
  if (!IsDigits(account) || !(IsDigits(counter) || IsBlank(counter))) return false;
  const int32_t date = r.DATUM;
  // Zero is let through and stands for a missing date.
  if (date < 0 || date > 10'000'000) return false;
  for (double x : {r.MD.ToDouble(), r.DAL.ToDouble(), r.KUSY.ToDouble(), r.MNOZSTVI.ToDouble()})
    if (!SaneAmount(x)) return false;
  return true;
}

int16_t CurrentPeriodNumber() { return common::PeriodNumber(common::PeriodSettings.ucetniObdobi); }

// Counts a left-out record and keeps a note with its number and reason; ImportExternalLinkFiles
// prints the notes below the line of the file.
void Skipped(TExternalFileSums& sums, std::string_view name, int32_t record, std::string_view why) {
  ++sums.skipped;
  sums.notes.push_back(std::string("      [!] věta ["_kam) + std::to_string(record) + std::string("] souboru ["_kam) +
                       std::string(name) + std::string("] vynechána : "_kam) + std::string(why));
}

// Appends a filled record; false (and skipped) when it does not read.
void Append(ledger::TLinkRecord& r, TExternalFileSums& sums, std::string_view name, int32_t record) {
  // The check comes before the write, so an unreadable record does not get into the linking file.
  // Counts and sums change only after the append has succeeded.
  if (!RecordReads(r)) {
    Skipped(sums, name, record, "chybný účet, datum nebo částka"_kam);
    return;
  }
  if (!ledger::AppendLinkRecord(ledger::LinkFiles().File, r)) {
    Skipped(sums, name, record, "zápis do spojovacího souboru selhal"_kam);
    return;
  }
  ++sums.appended;
  // Records on accounts beginning with 999 are appended but stay out of both sums, and so do not
  // affect the balance test in ImportExternalLinkFiles.
  if (std::string_view(r.SUAU_R, 3) != "999") {
    sums.md += r.MD.ToDouble();
    sums.dal += r.DAL.ToDouble();
  }
}

std::string ReadWholeFile(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  // ok tells a file that cannot be opened from one that is empty; both return an empty string.
  ok = bool(in);
  return ok ? std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) : std::string();
}

// Put together byte by byte because the pointer may not be aligned. Each byte is widened to
// unsigned before the shift, so a high top byte does not run into the sign of an int.
int32_t Le32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
double LeDouble(const uint8_t* p) {
  double d;
  // Copied because the doubles lie at odd offsets such as 79 and 101. The bytes are taken in the
  // order of the machine, which has to be little-endian.
  std::memcpy(&d, p, 8);
  return d;
}
// A length-prefixed string of a foreign record, its length clamped to the
// field.
std::string PString(const uint8_t* p, size_t width) {
  // A damaged length byte, say 200 in a field of 6, gives 6 characters and does not reach into the
  // next field.
  const size_t n = std::min<size_t>(p[0], width);
  return std::string(reinterpret_cast<const char*>(p + 1), n);
}

// The slots of a record file read as they lie (the file is not opened
// through the engine, so nothing is ever written to it): its record length
// checked, slot 0 the information record.
bool ReadSlots(const TExternalFile& f, size_t recordLength, std::string& bytes, int32_t& slots,
               TExternalFileSums& sums) {
  bool ok = false;
  bytes = ReadWholeFile(f.path, ok);
  if (!ok) {
    WarningHook(std::string(" Nelze otevřít soubor ["_kam) + f.name + "]");
    return false;
  }
  // The size is tested first so that the four bytes at offset 12 exist. They must equal the
  // expected record length, otherwise every slot after the first would be read from the wrong
  // place.
  if (bytes.size() < recordLength || bytes.size() < 21 ||
      Le32(reinterpret_cast<const uint8_t*>(bytes.data()) + 12) != int32_t(recordLength)) {
    sums.notes.push_back(std::string("      [!] soubor ["_kam) + f.name +
                         std::string("] nemá očekávanou délku věty, nepřevzat"_kam));
    return false;
  }
  // Slot 0 is included, so callers start at 1: 1090 bytes with a length of 109 give 10 slots and
  // the records 1 to 9. An incomplete slot at the end is not counted.
  slots = int32_t(bytes.size() / recordLength);
  return true;
}

// The bracket is left open; the caller adds the file name and closes it.
std::string_view ProgressText(uint8_t kind) {
  switch (kind) {
    case efAgro: return " Externí data AGRO ["_kam;
    case efDaxo: return " Externí data DAXO ["_kam;
    case efOwnData: return " Externí data ORBANEX ["_kam;
    default: return " Externí data  DBF ["_kam;
  }
}

// A date "RRRRmmdd" as a day number (0 when blank or not a date).
int32_t DbfDate(std::string_view text) {
  const std::string t = common::TrimText(text);
  // The length and digit tests keep stoi from throwing. "20240305" is taken apart into 2024, 3 and
  // 5.
  if (t.size() != 8 || !IsDigits(t)) return 0;
  const int year = std::stoi(t.substr(0, 4)), month = std::stoi(t.substr(4, 2)), day = std::stoi(t.substr(6, 2));
  if (month < 1 || month > 12 || day < 1 || day > 31) return 0;
  return common::DMYToDate(int16_t(day), int16_t(month), int16_t(year));
}

double DbfNumber(std::string_view text, bool& ok) {
  // ok is only ever lowered, so a caller can read a whole record and test once at the end. An
  // empty field counts as 0 and leaves ok alone. The value of an unreadable field is returned too
  // and must not be used without the test.
  bool one = true;
  const std::string t = common::TrimText(text);
  const double x = t.empty() ? 0.0 : common::DecimalTextToReal(t, &one);
  ok = ok && one && SaneAmount(x);
  return x;
}

}  // namespace

// Tells ReadDaxoFile how to read a file: 0 takes the kind from each record, 1 treats all records
// as quantity records, 2 means that no mask fits. The name is compared up to its first dot in
// upper case, so "ST000010.C05" gives 1.
int DaxoFileClass(std::string_view fileName) {
  const std::string base = shell::UpperAscii(fileName.substr(0, fileName.find('.')));
  static const struct {
    const char* mask;
    int reading;
  } kClasses[] = {{"E??????0", 0}, {"M???????", 0}, {"SK?????0", 0}, {"ST?????0", 1},
                  {"Z?????10", 0}, {"Z?????20", 1}, {"F???????", 0}};
  for (const auto& c : kClasses)
    if (shell::MaskMatches(c.mask, base)) return c.reading;
  return 2;
}

std::vector<TExternalFile> FindExternalLinkFiles() {
  const shell::TInstallationRecord& ins = shell::InstallationRecord();
  // For a period whose month lies outside 1 to 12 only the first mask is searched, and the other
  // four kinds are left alone.
  const bool ordinary = common::MonthOfCurrentPeriod() >= 1 && common::MonthOfCurrentPeriod() <= 12;
  std::vector<std::pair<std::string, uint8_t>> masks = {{"S?_?????.DAT", efOwnData}};
  if (ordinary) {
    // A blank mask in the installation record means the standard one, not that the kind is
    // switched off.
    const auto orDefault = [](std::string_view mask, const char* standard) {
      const std::string t = common::TrimText(mask);
      return t.empty() ? std::string(standard) : t;
    };
    masks.push_back({orDefault(ins.MaskaAgro.view(), "B???????.*"), efAgro});
    masks.push_back({orDefault(ins.MaskaDaxo.view(), "*.C??"), efDaxo});
    masks.push_back({orDefault(ins.MaskaDbfCom.view(), "UC??????.DBF"), efDbfCom});
    masks.push_back({"S?_?????.DBF", efOwnDbf});
  }
  std::vector<TExternalFile> found;
  const std::string folder = shell::NativePath(shell::GetPeriodDataFolder());
  // With an error code the directory functions do not throw; a folder that cannot be read ends the
  // loop and simply gives no files.
  std::error_code ec;
  for (const auto& [mask, kind] : masks) {
    WaitBoxHook(std::string("Hledám soubory : "_kam) + mask);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const std::string name = it->path().filename().string();
      // The program's own linking, ledger and saldokonto files are never
      // taken in as outside postings.
      const std::string upper = shell::UpperAscii(name);
      if (upper.rfind("SPOJ", 0) == 0 || upper.rfind("KNIH", 0) == 0 || upper.rfind("SALD", 0) == 0) continue;
      if (!shell::MaskMatches(mask, name)) continue;
      // A name that fits several masks is taken once, under the mask that stands first in the
      // list. Without this its postings would be appended twice.
      if (std::any_of(found.begin(), found.end(), [&](const TExternalFile& f) { return f.name == name; })) continue;
      found.push_back({name, it->path().string(), kind});
    }
    CloseWindowHook();
  }
  // Directory order is not defined, so sorting by kind and then by name gives the same order of
  // appending and reporting on each run.
  std::sort(found.begin(), found.end(), [](const TExternalFile& a, const TExternalFile& b) {
    return a.kind != b.kind ? a.kind < b.kind : a.name < b.name;
  });
  return found;
}

bool ReadOwnLinkFile(const TExternalFile& f, TExternalFileSums& sums) {
  std::string bytes;
  int32_t slots = 0;
  // The pointers below lead into bytes, which has to live as long as the loop.
  if (!ReadSlots(f, kOwnRecordLength, bytes, slots, sums)) return false;
  for (int32_t n = 1; n < slots; ++n) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data()) + size_t(n) * kOwnRecordLength;
    // A slot whose first four bytes are not zero is passed over, without a note and without being
    // counted as skipped.
    if (Le32(p) != 0) continue;
    ledger::TLinkRecord r;
    // The record is taken over as it lies, without converting fields, so the file must have the
    // same layout as TLinkRecord. Append still checks the account, date and amounts.
    std::memcpy(&r, p, kOwnRecordLength);
    Append(r, sums, f.name, n);
  }
  return true;
}

// Reads a dBASE file in one of two layouts: with ownLayout the columns are named like the fields
// of the linking record, otherwise the shorter foreign set is used and the missing fields get
// fixed values.
bool ReadExternalDbf(const TExternalFile& f, bool ownLayout, TExternalFileSums& sums) {
  exchange::TDbfFile dbf(f.path);
  dbf.DbfOpen();
  if (int32_t e = dbf.DbfTakeError(); e != 0) {
    WarningHook(exchange::DbfErrorText(e));
    return false;
  }
  int32_t record = 0;
  while (!dbf.DbfAtEnd()) {
    dbf.DbfReadNext();
    // Counted before the tests below, so the number in a note is the position in the file, deleted
    // records included.
    ++record;
    if (int32_t e = dbf.DbfTakeError(); e != 0) {
      WarningHook(exchange::DbfErrorText(e));
      // Records appended before the error stay in the linking file, and the function still returns
      // true after closing the table.
      break;
    }
    // dBASE marks a deleted record with an asterisk in its first byte.
    if (!dbf.RecordBuffer().empty() && dbf.RecordBuffer()[0] == '*') continue;
    const auto text = [&dbf](std::string_view name) { return dbf.DbfGetFieldText(name); };
    ledger::TLinkRecord r;
    ledger::ClearLinkRecord(r);
    bool ok = true;
    if (ownLayout) {
      // OBDOBI is "RR-MM": year and month exchanged.
      const std::string period = common::TrimText(text("OBDOBI"));
      // "24-03" is turned into "03-24" before it is converted. A value that does not have five
      // characters gives the current period.
      r.OBDOBI = uint16_t(period.size() == 5 ? common::PeriodNumber(period.substr(3, 2) + "-" + period.substr(0, 2))
                                             : CurrentPeriodNumber());
      Put(r.SUAU_R, text("SUAU_R"));
      Put(r.SUAU_S, text("SUAU_S"));
      r.MD = DbfNumber(text("MD"), ok);
      r.DAL = DbfNumber(text("DAL"), ok);
      r.CM_KOD = common::TrimText(text("CM_KOD")).substr(0, 3);
      r.CM_KURZ = DbfNumber(text("CM_KURZ"), ok);
      r.CM_MADATI = DbfNumber(text("CM_MADATI"), ok);
      r.CM_DAL = DbfNumber(text("CM_DAL"), ok);
      Put(r.DOKLAD, text("DOKLAD"));
      Put(r.FAKTURA, text("FAKTURA"));
      Put(r.VARSYMBOL, text("VARSYMBOL"));
      r.ICO = common::TrimText(text("ICO")).substr(0, 8);
      r.DATUM = DbfDate(text("DATUM"));
      r.DATUM_VYST = DbfDate(text("DATUM_VYST"));
      const int32_t due = DbfDate(text("DENSPLAT"));
      // The due date is kept in the 16-bit short form, so the day number is converted; 0 stays 0
      // for a missing date.
      r.DENSPLAT = due != 0 ? uint16_t(common::DayNumberToShortDate(due)) : uint16_t(0);
      Put(r.ZAKAZKA, text("ZAKAZKA"));
      Put(r.STROJ, text("STROJ"));
      Put(r.VYKON, text("VYKON"));
      Put(r.POZEMEK, text("POZEMEK"));
      Put(r.STREDISKO, text("STREDISKO"));
      Put(r.OJ2, text("OJ2"));
      r.KUSY = DbfNumber(text("KUSY"), ok);
      r.MNOZSTVI = DbfNumber(text("MNOZSTVI"), ok);
      Put(r.TYP, text("TYP"));
      Put(r.SKLAD, text("SKLAD"));
      // The field holds one byte: 300 is stored as 255, and a negative number or text without
      // digits as 0.
      r.POHYB = uint8_t(std::clamp(std::atoi(common::TrimText(text("POHYB")).c_str()), 0, 255));
      Put(r.TECHNOL, text("TECHNOL"));
      Put(r.TEXT, text("TEXT"));
    } else {
      const auto code = [&](std::string_view name, int width) { return RightOrZero(text(name), width); };
      Put(r.VYKON, code("VYKON", 4));
      Put(r.STREDISKO, code("ZASTR", 5));
      Put(r.ZAKAZKA, code("ZAKAZ", 4));
      Put(r.STROJ, code("STROJ", 4));
      Put(r.POZEMEK, code("POZST", 5));
      Put(r.DOKLAD, code("DOKLAD", 6));
      Put(r.FAKTURA, code("FAKT", 10));
      Put(r.TECHNOL, text("TECHN"));
      Put(r.SUAU_R, text("SUAUR"));
      Put(r.SUAU_S, text("SUAUS"));
      // This layout has a single date column, which serves as both the date and the due date.
      r.DATUM = DbfDate(text("DATSPL"));
      r.DENSPLAT = r.DATUM != 0 ? uint16_t(common::DayNumberToShortDate(r.DATUM)) : uint16_t(0);
      r.MD = DbfNumber(text("KCSMD"), ok);
      r.DAL = DbfNumber(text("KCSDAL"), ok);
      r.MNOZSTVI = DbfNumber(text("MNOZ"), ok);
      r.KUSY = 0.0;
      Put(r.OJ2, "     0");
      Put(r.SKLAD, "    0");
      r.POHYB = 0;
      Put(r.TYP, "DB+");
      r.OBDOBI = uint16_t(CurrentPeriodNumber());
    }
    // One unreadable number leaves out the whole record, as a record with a zero in its place
    // would post a wrong amount.
    if (!ok) {
      Skipped(sums, f.name, record, "číslo nelze přečíst"_kam);
      continue;
    }
    Append(r, sums, f.name, record);
  }
  dbf.DbfDone();
  return true;
}

bool ReadAgroFile(const TExternalFile& f, TExternalFileSums& sums) {
  bool opened = false;
  const std::string bytes = ReadWholeFile(f.path, opened);
  if (!opened) {
    WarningHook(std::string(" Nelze otevřít soubor ["_kam) + f.name + "] ");
    return false;
  }
  const int32_t records = int32_t(bytes.size() / kAgroRecordLength);
  // Starts at 1, so the first 90 bytes are not taken as a posting.
  for (int32_t n = 1; n < records; ++n) {
    const std::string_view line(bytes.data() + size_t(n) * kAgroRecordLength, 88);
    // Both bounds are zero-based and inclusive: at(0, 4) is five characters.
    const auto at = [&line](size_t from, size_t to) { return line.substr(from, to - from + 1); };
    ledger::TLinkRecord r;
    ledger::ClearLinkRecord(r);
    Put(r.STREDISKO, Right(at(0, 4), 5));
    // The accounts are copied as they stand, without trimming or alignment, so a blank within the
    // main account makes Append refuse the record.
    Put(r.SUAU_R, at(5, 10));
    Put(r.SUAU_S, at(11, 16));
    Put(r.VYKON, Right(at(17, 19), 4));
    Put(r.STROJ, Right(at(20, 23), 4));
    Put(r.ZAKAZKA, Right(at(24, 27), 4));
    Put(r.FAKTURA, Right(at(28, 33), 10));
    const std::string date(at(34, 39));
    // A date that is not six digits, or has an impossible month or day, does not drop the record;
    // both date fields stay as ClearLinkRecord left them.
    if (IsDigits(date)) {
      const int day = std::stoi(date.substr(0, 2)), month = std::stoi(date.substr(2, 2)),
                yy = std::stoi(date.substr(4, 2));
      if (month >= 1 && month <= 12 && day >= 1 && day <= 31) {
        // Two-digit years below 50 belong to the 2000s: "050324" is 5 March 2024, while 50 gives
        // 1950.
        r.DATUM = common::DMYToDate(int16_t(day), int16_t(month), int16_t(yy < 50 ? 2000 + yy : 1900 + yy));
        r.DENSPLAT = uint16_t(common::DayNumberToShortDate(r.DATUM));
      }
    }
    Put(r.DOKLAD, Right(at(40, 45), 6));
    Put(r.POZEMEK, Right(at(46, 50), 5));
    bool mdOk = true, dalOk = true;
    // Two amounts of 13 characters each, debit and then credit. The characters 51 to 61 between
    // the plot and the amounts are not read.
    const std::string md = common::TrimText(at(62, 74)), dal = common::TrimText(at(75, 87));
    const double mdValue = md.empty() ? 0.0 : common::DecimalTextToReal(md, &mdOk);
    const double dalValue = dal.empty() ? 0.0 : common::DecimalTextToReal(dal, &dalOk);
    if (!mdOk || !dalOk) {
      // The record is left out rather than posted with an amount that did
      // not read.
      sums.notes.push_back(std::string("      Chyba v zadání čísla, věta : ["_kam) + std::to_string(n) +
                           std::string("], soubor : ["_kam) + f.name + "]");
      ++sums.skipped;
      continue;
    }
    r.MD = mdValue;
    r.DAL = dalValue;
    Put(r.TYP, "AGR");
    Put(r.OJ2, "     0");
    Put(r.SKLAD, "    0");
    r.POHYB = 0;
    r.OBDOBI = uint16_t(CurrentPeriodNumber());
    Append(r, sums, f.name, n);
  }
  return true;
}

bool ReadDaxoFile(const TExternalFile& f, TExternalFileSums& sums) {
  // Decided from the name before the file is opened, because the name determines how the records
  // are to be read.
  const int reading = DaxoFileClass(f.name);
  if (reading == 2) {
    WarningHook(BoxedLineHook("Neznámý spojovací soubor"_kam) + "\x02" + f.name + "\x02~" +
                std::string("~Soubor nevyhovuje žádné vstupní masce : ~"_kam) +
                "\x01"
                "E??????0.*, M???????.*, SK?????0.*, ~ST?????0.*, Z?????10.*, Z?????20.*"
                "\x01");
    return false;
  }
  std::string bytes;
  int32_t slots = 0;
  if (!ReadSlots(f, kDaxoRecordLength, bytes, slots, sums)) return false;
  const char place = shell::InstallationRecord().PlaceOfEntryCode;
  for (int32_t n = 1; n < slots; ++n) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data()) + size_t(n) * kDaxoRecordLength;
    if (Le32(p) != 0) continue;
    // In a file of reading 1 the byte at offset 4 is not looked at. Otherwise 0 is a debit
    // posting, 1 a credit posting and 128 a quantity record.
    const uint8_t kind = reading == 1 ? 128 : p[4];
    if (kind != 0 && kind != 1 && kind != 128) {
      Skipped(sums, f.name, n, "neznámý druh věty"_kam);
      continue;
    }
    // Offsets count from the start of the slot. A string takes one byte more than its width for
    // the length: the six characters at 87 fill bytes 87 to 93, and the next string starts at 94.
    // The amount at 101 ends the 109 bytes.
    const double amount = LeDouble(p + 101), quantity = LeDouble(p + 79);
    if (!SaneAmount(amount) || !SaneAmount(quantity)) {
      Skipped(sums, f.name, n, "částku nelze přečíst"_kam);
      continue;
    }
    ledger::TLinkRecord r;
    ledger::ClearLinkRecord(r);
    // Three characters: the first letter of the file name, the place of entry or '0' when none is
    // set, and the sign. A file starting with M, place A and kind 1 give "MA-".
    const char typ[3] = {char(common::KamUpCase(f.name.empty() ? ' ' : f.name[0])), place ? place : '0',
                         kind == 1 ? '-' : '+'};
    Put(r.TYP, std::string_view(typ, 3));
    // Both fields change their meaning with the kind: in a quantity record the account carries the
    // movement from its fifth character on, and the invoice field carries the pieces.
    const std::string account = PString(p + 87, 6), invoice = PString(p + 50, 10);
    if (kind == 128) {
      // "112145" gives movement 45. The size test keeps a short account from being cut past its
      // end, and text that is not all digits gives 0.
      const std::string movement = account.size() > 4 ? common::TrimText(account.substr(4)) : std::string();
      r.POHYB = uint8_t(std::clamp(IsDigits(movement) ? std::atoi(movement.c_str()) : 0, 0, 255));
      // Quantity records get this fixed account instead of their own, which holds the movement.
      Put(r.SUAU_R, "999998");
      Put(r.SUAU_S, "000000");
      r.MD = std::round(amount * 100) / 100;
      r.DAL = 0.0;
      bool ok = true;
      const std::string pieces = common::TrimText(invoice);
      r.KUSY = pieces.empty() ? 0.0 : common::DecimalTextToReal(pieces, &ok);
      if (!ok) {
        Skipped(sums, f.name, n, "číslo nelze přečíst"_kam);
        continue;
      }
    } else {
      Put(r.SUAU_R, account);
      Put(r.SUAU_S, PString(p + 94, 6));
      // The amount goes to one side only, rounded to hundredths so that leftovers of binary
      // fractions do not build up in the sums.
      r.MD = kind == 0 ? std::round(amount * 100) / 100 : 0.0;
      r.DAL = kind == 1 ? std::round(amount * 100) / 100 : 0.0;
      r.POHYB = 0;
      Put(r.FAKTURA, RightOrZero(invoice, 10));
    }
    Put(r.STREDISKO, Right(PString(p + 5, 2) + PString(p + 8, 3), 5));
    Put(r.OJ2, RightOrZero(PString(p + 12, 6), 6));
    Put(r.DOKLAD, RightOrZero(PString(p + 43, 6), 6));
    Put(r.VYKON, RightOrZero(PString(p + 19, 3), 4));
    std::string order = PString(p + 23, 8);
    // Filled up to eight places on the left, so that the cut below keeps the last four characters:
    // "12345678" gives "5678" and "123" gives " 123".
    if (order.size() < 8) order.insert(0, 8 - order.size(), ' ');
    Put(r.ZAKAZKA, RightOrZero(order.substr(4), 4));
    Put(r.STROJ, RightOrZero(PString(p + 32, 4), 4));
    Put(r.POZEMEK, RightOrZero(PString(p + 37, 5), 5));
    Put(r.SKLAD, "    0");
    Put(r.TECHNOL, PString(p + 63, 15));
    r.OBDOBI = uint16_t(CurrentPeriodNumber());
    // The file already holds the short date, so it is copied as it is and only DATUM needs
    // converting to a day number.
    r.DENSPLAT = Le16(p + 61);
    r.DATUM = common::ShortDateToDayNumber(common::TShortDate(Le16(p + 61)));
    r.MNOZSTVI = quantity;
    if (kind == 128) {
      // Quantity records carry no money: they are appended but not summed.
      if (!RecordReads(r)) {
        Skipped(sums, f.name, n, "chybný účet, datum nebo částka"_kam);
        continue;
      }
      if (ledger::AppendLinkRecord(ledger::LinkFiles().File, r)) ++sums.appended;
      continue;
    }
    Append(r, sums, f.name, n);
  }
  return true;
}

// Finds the files, reads them one after another into the linking file and prints a line with the
// sums for each. It returns true on all paths; problems show in the report and in
// ProcessingErrors.
bool ImportExternalLinkFiles() {
  // A period folder that cannot be entered is a file error of the step; the
  // run goes on without outside postings.
  if (!shell::FolderExists(shell::GetPeriodDataFolder())) {
    ReportFileError(" Externí data "_kam, shell::GetPeriodDataFolder(), platform::dePathNotFound);
    return true;
  }
  const std::vector<TExternalFile> files = FindExternalLinkFiles();
  print::WriteReportLine("");
  print::WriteReportLineEmphasized("[Spojovací soubory]"_kam);
  if (files.empty()) {
    print::WriteReportLine(" = nenalezeny ..."_kam);
    return true;
  }
  print::WriteReportLine("");
  print::WriteReportLine("   [Název       ]             ΣMD            ΣDAL          Rozdíl"_kam);
  std::string rule = "   ";
  for (int i = 0; i < 62; ++i) rule += "─"_kam;
  print::WriteReportLine(rule);
  for (const TExternalFile& f : files) {
    // Fresh for each file, so sums and notes do not carry over from one line of the report to the
    // next.
    TExternalFileSums sums;
    std::string head = "   [" + f.name + "]";
    if (head.size() < 15) head.append(15 - head.size(), ' ');
    print::WriteReportText(head);
    progress::Open("EXTERNÍ SPOJOVACÍ SOUBORY"_kam);
    progress::SetLine2(std::string(ProgressText(f.kind)) + f.name + "]");
    progress::SetLine3(common::PeriodSettings.ucetniObdobi);
    // A reader that gives up leaves the sums as they are, zero if nothing was appended, and the
    // file still gets its line.
    switch (f.kind) {
      case efOwnData: ReadOwnLinkFile(f, sums); break;
      case efOwnDbf: ReadExternalDbf(f, true, sums); break;
      case efAgro: ReadAgroFile(f, sums); break;
      case efDaxo: ReadDaxoFile(f, sums); break;
      default: ReadExternalDbf(f, false, sums); break;
    }
    progress::Close();
    const double difference = sums.md - sums.dal;
    std::string line = " " + common::FormatAmountForPrint(sums.md) + " " + common::FormatAmountForPrint(sums.dal) +
                       " " + common::FormatAmountForPrint(difference);
    // A file whose sides do not balance is marked, and the run counts it as
    // an error.
    if (std::fabs(difference) >= 0.005) {
      line += " [!]";
      ProcessingRun().ProcessingErrors = true;
    }
    print::WriteReportLine(line);
    for (const std::string& note : sums.notes) print::WriteReportLine(note);
  }
  std::string end = "   ";
  for (int i = 0; i < 62; ++i) end += "═"_kam;
  print::WriteReportLine(end);
  return true;
}

}  // namespace orb::closing
