/*
 * Turns closing items into records of the output kind named in the settings. Open creates the
 * files and writes any header, Write hands an item to the writer for that kind, and Close adds the
 * ending and releases the files, so they have to be called in that order. Write does nothing
 * before Open or after a failure, because status_ keeps the error until the next Open. The text
 * and binary writers build digit strings with the helpers at the top and send them through
 * TextLine and Block, which share one file position; the dBASE writers fill named fields and
 * append records.
 */
#include "closing/core/external_accounting_output.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/kamenicky.h"
#include "closing/core/link_export_paths.h"
#include "exchange/core/dbf_file.h"
#include "platform/file.h"
#include "common/number_text.h"
#include "common/periods.h"

namespace orb::closing {

namespace {

// 21 words of two bytes. Three blocks make 126 bytes, and the two zero bytes that Block adds after
// the third bring the sector to 128.
constexpr size_t kBlockBytes = 42;

std::string Trim(std::string_view t) { return common::TrimText(t); }
std::string Zero(std::string_view t, int width) { return common::ZeroPadNumber(t, width); }
std::string Cut(std::string_view t, size_t n) { return std::string(t.substr(0, n)); }

// Makes no test for a missing date; the date text helpers below do that themselves before they
// call it.
void Dmy(common::TDayNumber d, int& day, int& month, int& year) {
  int16_t dd = 0, mm = 0, yy = 0;
  common::DateToDMY(d, dd, mm, yy);
  day = dd;
  month = mm;
  year = yy;
}
// Keeps the last two digits, so a full year can be passed as well: 2024 gives "24", 5 gives "05".
std::string Two(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v % 100);
  return b;
}
// "ddmm", "Ddmm" and "DdmmrR" (a missing date: "0").
std::string DateDdmm(common::TDayNumber d) {
  if (d <= 0) return "0";
  int day, month, year;
  Dmy(d, day, month, year);
  return Two(day) + Two(month);
}
// Drops the leading zero of the day but not of the month: 5 March gives "503" here and "0503" in
// DateDdmm.
std::string DateDdmmShort(common::TDayNumber d) {
  if (d <= 0) return "0";
  int day, month, year;
  Dmy(d, day, month, year);
  return std::to_string(day) + Two(month);
}
// 5 March 2024 gives "50324". The day may have one digit, so the parts can be told apart only from
// the right.
std::string DateDdmmrr(common::TDayNumber d) {
  if (d <= 0) return "0";
  int day, month, year;
  Dmy(d, day, month, year);
  return std::to_string(day) + Two(month) + Two(year);
}
// The year-first form of a dBASE date field: 5 March 2024 gives "20240305". A missing date is
// empty here, not "0" as in the other date helpers.
std::string DateDbf(common::TDayNumber d) {
  if (d <= 0) return {};
  int day, month, year;
  Dmy(d, day, month, year);
  char b[40];
  std::snprintf(b, sizeof b, "%04d%02d%02d", year, month, day);
  return b;
}
std::string Picture(double v, int width, int decimals) {
  char b[64];
  // The width is a minimum: 12.5 with 13 and 2 gives eight blanks and "12.50", while a longer
  // number is not cut and comes out wider than the field.
  std::snprintf(b, sizeof b, "%*.*f", width, decimals, v);
  return b;
}
std::string LeftBlanks(std::string_view t, size_t width) {
  // An overlong text keeps its first characters, a short one gets its blanks in front: "42" in
  // width 5 becomes three blanks and "42".
  std::string s(t.substr(0, width));
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}

// Characters 5 to 10 of the invoice number right-aligned into 6.
std::string InvoiceTail(std::string_view invoice) {
  // The number is brought to ten places first, so that position 4 means the same character
  // whatever the length of the stored number.
  const std::string ten = common::RightAlignNumber(invoice, 10);
  return common::RightAlignNumber(ten.substr(4, 6), 6);
}

// Fixed widths 4 + 4 + 3 give 11 digits, which fits both the 11-character cut of AnalyticText and
// the 12 digits of a binary slot. Changing a width shifts the parts a reader of the file has to
// separate.
std::string Analytic1(const TClosingItem& i) { return Zero(i.Order, 4) + Zero(i.Machine, 4) + Zero(i.Performance, 3); }
std::string Analytic2(const TClosingItem& i) { return Zero(i.Plot, 5) + Zero(i.CostCentre, 5); }
// The text file's form: the last 11 characters, no leading zeros.
std::string AnalyticText(const std::string& code) {
  // Order 12, machine 3 and performance 4 arrive as "00120003004" and leave as "120003004". A code
  // of nothing but zeros, or one that is blank after the zeros, becomes "0", so the field is never
  // empty.
  std::string t = code.size() > 11 ? code.substr(code.size() - 11) : code;
  const size_t nz = t.find_first_not_of('0');
  t = nz == std::string::npos ? "0" : t.substr(nz);
  return Trim(t).empty() ? "0" : Trim(t);
}

// Called by the text and binary writers; the dBASE writer for issued items puts out Quantity
// unconverted. With RecomputeQuantity on, 2500 becomes 2.5 for an item with the milk prefix and 25
// for the others.
double ConvertedQuantity(const TExternalOutputSettings& s, const TClosingItem& i) {
  if (!s.RecomputeQuantity) return i.Quantity;
  const std::string prefix = Trim(s.MilkPrefix);
  // The test for an empty prefix is needed because every string begins with the empty one, and all
  // items would then be divided by 1000.
  const bool milk = !prefix.empty() && Trim(i.StockItem).rfind(prefix, 0) == 0;
  return i.Quantity / (milk ? 1000.0 : 100.0);
}

// Rounds to the nearest whole number, halves away from zero: 2.5 gives "3".
std::string Whole(double v) { return std::to_string(std::llround(v)); }

// Issued line 2, field 5: quality, sales channel and the account run together.
std::string QualityChannelAccount(const TClosingItem& i) {
  // A "0" stands in for a missing channel only when a quality precedes it, so the channel keeps
  // its place. Quality 2, no channel and account 601100 give "20601100"; with neither quality nor
  // channel the account stands alone.
  std::string q = Trim(common::RightAlignNumber(i.Quality, 2));
  if (q == "0") q.clear();
  std::string c = Trim(i.SalesChannel);
  if (c == "0" || c.empty()) c = q.empty() ? "" : "0";
  return q + c + Trim(i.Account);
}

// Cuts from the right, so the leading digits remain: 12345 with a cut of 3 gives "123".
std::string Digits(int32_t v, size_t cut) { return std::to_string(v).substr(0, cut); }

}  // namespace

// Amounts go out as whole hundredths without a decimal point: 12.5 gives "1250", -3 gives "-300".
// Rounding comes before the zero test, so -0.001 gives "0".
std::string FormatAmountText(double amount) {
  const long long h = std::llround(amount * 100.0);
  if (h == 0) return "0";
  return std::to_string(h);
}

std::string TextFileName(const TExternalOutputSettings& s) {
  std::string name = Trim(s.TextTemplate);
  // Only a full 8.3 name takes the marks: a shorter one has no places for
  // them and is used as it is.
  if (name.rfind("UI", 0) != 0 || name.size() != 12 || name[8] != '.') return name;
  // Position 6 holds the mark of the closing: 'U' for a monthly one, otherwise the last digit of
  // the closing number, so closings 1 and 11 share a mark.
  if (s.Monthly) {
    name[6] = 'U';
  } else {
    name[6] = common::DigitChar(s.ClosingNumber % 10);
  }
  name[7] = 'M';
  // The three characters after the dot are the place, the year letter and the month of the period;
  // the month comes from the first two characters of "MM-RR".
  name[9] = s.Place;
  name[10] = common::PeriodYearLetter(s.Period);
  name[11] = common::DigitChar(std::atoi(s.Period.substr(0, 2).c_str()));
  return name;
}

std::string DbfOneFileName(std::string_view stem, const TExternalOutputSettings& s) {
  // The day comes from the working date but the month from the period, and the two may belong to
  // different months. Stem 3, day 2, month, place and suffix one each make the 8 characters of a
  // DOS name when the stem has 3.
  int day, month, year;
  Dmy(s.WorkingDate, day, month, year);
  return std::string(stem) + Two(day) + common::DigitChar(std::atoi(s.Period.substr(0, 2).c_str())) + s.Place +
         s.DbfSuffix + ".DBF";
}

void PutSlotWords(std::string_view text, uint16_t words[3]) {
  // Skips everything before the first digit 1 to 9, then takes digits up to the first other
  // character. "-12345" is padded to "000000012345" and gives the words 0, 1 and 2345, the last
  // with its high bit set.
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  while (i < text.size() && !(text[i] >= '1' && text[i] <= '9')) ++i;
  std::string digits;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) digits += text[i];
  // Values of more than 12 digits keep their last 12.
  if (digits.size() > 12) digits = digits.substr(digits.size() - 12);
  digits.insert(0, 12 - digits.size(), '0');
  for (int g = 0; g < 3; ++g) words[g] = uint16_t(std::atoi(digits.substr(size_t(g) * 4, 4).c_str()));
  // A word holds at most 9999, so bit 15 is free for the sign. Zero does not get it, and "-0"
  // gives the same words as "0".
  if (negative && digits != "000000000000") words[2] |= 0x8000;
}

// Defined here because the header only declares it. The constructor and destructor of
// TExternalOutput therefore have to stay below this definition, where unique_ptr can see the
// complete type.
struct TExternalOutput::TFiles {
  platform::TFileHandle handle = -1;
  uint64_t position = 0;
  std::string path;
  uint32_t blocks = 0;  // header and item blocks
  uint32_t slots = 0;   // every block written, fillers included
  std::unique_ptr<exchange::TDbfFile> dbf[3];
};

TExternalOutput::TExternalOutput(TExternalOutputSettings settings) : s_(std::move(settings)), f_(new TFiles) {}
TExternalOutput::~TExternalOutput() {
  // Covers an output that was opened but not closed. Close sets the handle to -1, which keeps it
  // from being closed twice.
  if (f_->handle != -1) platform::CloseFile(f_->handle);
}

std::string TExternalOutput::TextPath() const { return s_.Folder + "/" + TextFileName(s_); }

// Writes one line of eight comma-separated fields, each cut to 15 characters. Fields are not
// quoted, so a comma inside a value would shift the fields after it.
bool TExternalOutput::TextLine(const std::string (&fields)[8]) {
  if (status_ != 0) return false;
  std::string line;
  for (int i = 0; i < 8; ++i) {
    if (i) line += ',';
    line += Cut(fields[i], 15);
  }
  line += "\r\n";
  size_t done = 0;
  const platform::TDosError e = platform::WriteAt(f_->handle, f_->position, line.data(), line.size(), done);
  // A short write without an error code is treated as a full disk. The position moves on only
  // after a complete write.
  if (e != platform::deNone || done != line.size()) {
    status_ = e != platform::deNone ? e : platform::deDiskFull;
    ReportFileError("Uzávěrka"_kam, f_->path, status_);
    return false;
  }
  f_->position += line.size();
  return true;
}

void TExternalOutput::Block(const uint16_t (&words)[21], bool counted) {
  if (status_ != 0) return;
  // Two bytes longer than a block and filled with zeros, so the closing word of a sector is
  // already there when the length below includes it.
  uint8_t bytes[kBlockBytes + 2] = {};
  for (int i = 0; i < 21; ++i) {
    // Low byte first, whatever the byte order of the machine.
    bytes[2 * i] = uint8_t(words[i] & 0xFF);
    bytes[2 * i + 1] = uint8_t(words[i] >> 8);
  }
  // slots decides where sectors end and so counts fillers too; blocks is the number that Close
  // puts into the header.
  ++f_->slots;
  if (counted) ++f_->blocks;
  // The word 0 after every third block ends the sector.
  const size_t length = f_->slots % 3 == 0 ? kBlockBytes + 2 : kBlockBytes;
  size_t done = 0;
  const platform::TDosError e = platform::WriteAt(f_->handle, f_->position, bytes, length, done);
  // The failure is only recorded in status_; unlike TextLine, no message is shown from here. Later
  // calls return at once.
  if (e != platform::deNone || done != length) {
    status_ = e != platform::deNone ? e : platform::deDiskFull;
    return;
  }
  f_->position += length;
}

// Clears the status of an earlier run and prepares the files for the kind. False means that
// nothing may be written, and WriteStatus then holds the reason.
bool TExternalOutput::Open() {
  status_ = 0;
  switch (s_.Kind) {
    case eoText:
    case eoBinary: {
      f_->path = s_.Kind == eoText ? TextPath() : s_.Folder + "/" + Trim(s_.BinaryName);
      const platform::TDosError e = platform::CreateFile(f_->path, f_->handle);
      if (e != platform::deNone) {
        ReportFileError("Uzávěrka"_kam, f_->path, e);
        status_ = e;
        return false;
      }
      f_->position = 0;
      f_->blocks = f_->slots = 0;
      // Set before the header is written, so that Close still closes the handle when the header
      // fails.
      open_ = true;
      if (s_.Kind == eoText) {
        // Phase 1 keeps the base type 841, phase 2 makes it 842; the item lines shift their types
        // in the same way.
        const std::string h[8] = {std::to_string(kFileHeader + s_.Phase - 1),
                                  Digits(s_.IdPodniku, 3),
                                  std::to_string(s_.Batch),
                                  DateDdmmrr(s_.WorkingDate),
                                  Digits(s_.IdOkresu, 3),
                                  "0",
                                  "0",
                                  "0"};
        return TextLine(h);
      }
      int day, month, year;
      Dmy(s_.WorkingDate, day, month, year);
      // The period is read as "MM-RR": "03-24" gives 3 and 24, stored below as 324. A period
      // shorter than three characters would make substr throw.
      const int pm = std::atoi(s_.Period.substr(0, 2).c_str()), py = std::atoi(s_.Period.substr(3, 2).c_str());
      uint16_t w[21] = {};
      w[1] = uint16_t(s_.Batch);
      w[3] = uint16_t(s_.IdOkresu);
      w[4] = uint16_t(s_.IdPodniku);
      w[5] = uint16_t(pm * 100 + py);
      // The block count while the header stands alone. Close overwrites this word, bytes 14 and 15
      // of the file, with the final count.
      w[7] = 1;
      w[8] = w[9] = uint16_t(day * 100 + month);
      w[14] = uint16_t(s_.Phase - 1);
      w[15] = 4;
      w[16] = 8000;
      Block(w);
      return status_ == 0;
    }
    case eoDbf1: {
      // The index is used again in WriteDbf1: 0 for received items, 1 for issued items, 2 for bank
      // items.
      static const char* kStems[3] = {"UC1", "UC3", "UC7"};
      for (int n = 0; n < 3; ++n) {
        auto dbf = std::make_unique<exchange::TDbfFile>(s_.Folder + "/" + DbfOneFileName(kStems[n], s_));
        // The first two tables have the same shape with the account columns exchanged: the
        // partner's account stands third and the line's account after ODBC, so SUAUDAL and SUAUMD
        // trade places.
        if (n < 2) {
          dbf->DbfAddField("DOKLAD", 'C', 6, 0);
          dbf->DbfAddField("DATUM", 'D', 8, 0);
          dbf->DbfAddField(n == 0 ? "SUAUDAL" : "SUAUMD", 'C', 6, 0);
          dbf->DbfAddField(n == 0 ? "DODAV" : "ODBER", 'C', 11, 0);
          dbf->DbfAddField("FAKT", 'C', 6, 0);
          dbf->DbfAddField("DATSPL", 'D', 8, 0);
          dbf->DbfAddField("POZST", 'C', 5, 0);
          dbf->DbfAddField("ZAKAZ", 'C', 4, 0);
          dbf->DbfAddField("STROJ", 'C', 4, 0);
          dbf->DbfAddField("VYKONB", 'C', 3, 0);
          dbf->DbfAddField("ZASTRB", 'C', 5, 0);
          dbf->DbfAddField("SKLP", 'C', 15, 0);
          dbf->DbfAddField("JAKOST", 'C', 2, 0);
          dbf->DbfAddField("ODBC", 'C', 2, 0);
          dbf->DbfAddField(n == 0 ? "SUAUMD" : "SUAUDAL", 'C', 6, 0);
          dbf->DbfAddField("KUSY", 'N', 5, 0);
          dbf->DbfAddField("MNOZ", 'N', 9, 2);
          dbf->DbfAddField("KCS", 'N', 13, 2);
        } else {
          dbf->DbfAddField("DOKLAD", 'C', 6, 0);
          dbf->DbfAddField("DATUM", 'D', 8, 0);
          dbf->DbfAddField("SUAUA", 'C', 6, 0);
          dbf->DbfAddField("ZNAKUC", 'C', 1, 0);
          dbf->DbfAddField("SUAUB", 'C', 6, 0);
          dbf->DbfAddField("DODODB", 'C', 11, 0);
          dbf->DbfAddField("FAKT", 'C', 6, 0);
          dbf->DbfAddField("DATZAP", 'D', 8, 0);
          dbf->DbfAddField("KCS", 'N', 13, 2);
        }
        dbf->DbfCreate();
        if (const int32_t e = dbf->DbfTakeError(); e != 0) {
          ReportFileError("Uzávěrka"_kam, DbfOneFileName(kStems[n], s_), e);
          status_ = e;
          // Tables already created are finished here, because Close does nothing while open_ is
          // false.
          for (auto& d : f_->dbf)
            if (d) d->DbfDone();
          return false;
        }
        f_->dbf[n] = std::move(dbf);
      }
      open_ = true;
      return true;
    }
    case eoDbf2: {
      auto dbf = std::make_unique<exchange::TDbfFile>(s_.Folder + "/UCE_DOKL.DBF");
      dbf->DbfAddField("CIS_DOKL", 'N', 6, 0);
      dbf->DbfAddField("SU", 'N', 3, 0);
      dbf->DbfAddField("AU", 'N', 2, 0);
      dbf->DbfAddField("TEXT", 'C', 15, 0);
      dbf->DbfAddField("MES", 'N', 2, 0);
      dbf->DbfAddField("DEN", 'N', 2, 0);
      dbf->DbfAddField("DOD_L_FAKT", 'N', 5, 0);
      dbf->DbfAddField("STR_DOD_OD", 'N', 5, 0);
      dbf->DbfAddField("PROV_JEDN", 'N', 4, 0);
      dbf->DbfAddField("ZAKAZKA", 'N', 6, 0);
      dbf->DbfAddField("HODNOTA", 'N', 12, 2);
      dbf->DbfAddField("KOD_STR", 'N', 1, 0);
      dbf->DbfCreate();
      if (const int32_t e = dbf->DbfTakeError(); e != 0) {
        ReportFileError("Uzávěrka"_kam, "UCE_DOKL.DBF", e);
        status_ = e;
        return false;
      }
      f_->dbf[0] = std::move(dbf);
      open_ = true;
      return true;
    }
    default:
      open_ = true;  // nothing to write: counts as opened
      return true;
  }
}

// An item offered after a failure is dropped without a message, so the caller has to look at
// WriteStatus.
void TExternalOutput::Write(const TClosingItem& item) {
  if (!open_ || status_ != 0) return;
  switch (s_.Kind) {
    case eoText: WriteText(item); break;
    case eoBinary: WriteBinary(item); break;
    case eoDbf1: WriteDbf1(item); break;
    case eoDbf2: WriteDbf2(item); break;
    default: break;
  }
}

// Writes two lines per item: the first carries the partner's account with the negated amount, the
// second the line's account with the amount, so the pair adds up to zero. A template beginning
// with "UI" chooses a different arrangement of the first line.
void TExternalOutput::WriteText(const TClosingItem& i) {
  const bool ui = Trim(s_.TextTemplate).rfind("UI", 0) == 0;
  const std::string firstType = std::to_string(i.Type + s_.Phase - 1), podnik = Digits(s_.IdPodniku, 3);
  std::string first = "1";
  if (i.Type != kBankItem && ui && s_.WorkplaceSwitch) {
    char b[16];
    // Seven characters: workplace 1234 gives "1001234", an item without a workplace "1000000". The
    // remainder keeps longer numbers within six digits.
    std::snprintf(b, sizeof b, "1%06d", i.HasWorkplace ? int(i.Workplace % 1000000) : 0);
    first = b;
  }
  if (i.Type == kBankItem) {
    // Side 1 turns the sign: an amount of 100 goes out as 10000 on the first line and -10000 on
    // the second.
    const double amount = i.Side == 1 ? -i.Amount : i.Amount;
    const std::string l1[8] = {firstType,
                               podnik,
                               Trim(i.Document),
                               DateDdmmShort(i.IssueDate),
                               Trim(i.PartnerAccount),
                               i.Side == 1 ? "1" : "3",
                               "0",
                               FormatAmountText(-amount)};
    if (!TextLine(l1)) return;
    const std::string l2[8] = {
        "1", "0", "0", Trim(i.Account), Trim(i.Invoice), DateDdmmrr(i.PaymentDate), "0", FormatAmountText(amount)};
    TextLine(l2);
    return;
  }
  const bool issued = i.Type == kIssuedItem;
  // The one-digit day is used for issued items under a "UI" template; the others keep four digits.
  const std::string date = issued && ui ? DateDdmmShort(i.IssueDate) : DateDdmm(i.IssueDate);
  // Without "UI" the account and the date share field 4, as "3211000503" for account 321100 and 5
  // March, and field 5 is "0". With "UI" they stand apart in fields 4 and 5.
  const std::string l1[8] = {firstType,
                             podnik,
                             Trim(i.Document),
                             ui ? date : Trim(i.PartnerAccount) + date,
                             ui ? Trim(i.PartnerAccount) : "0",
                             Trim(i.Invoice),
                             DateDdmmrr(i.DueDate),
                             FormatAmountText(-i.Amount)};
  // Leaves the second line out when the first has failed.
  if (!TextLine(l1)) return;
  if (issued) {
    const std::string stock = Trim(i.StockItem);
    const std::string l2[8] = {first,
                               AnalyticText(Analytic1(i)),
                               AnalyticText(Analytic2(i)),
                               stock.empty() ? "0" : stock,
                               QualityChannelAccount(i),
                               Whole(i.Pieces),
                               FormatAmountText(ConvertedQuantity(s_, i)),
                               FormatAmountText(i.Amount)};
    TextLine(l2);
  } else {
    const std::string l2[8] = {first, AnalyticText(Analytic1(i)), AnalyticText(Analytic2(i)), "0", Trim(i.Account), "0",
                               "0",   FormatAmountText(i.Amount)};
    TextLine(l2);
  }
}

// Two blocks per item, the partner's side in a and the line's side in b. Slots that are not filled
// stay zero.
void TExternalOutput::WriteBinary(const TClosingItem& i) {
  uint16_t a[21] = {}, b[21] = {};
  // Slot n takes words 3n to 3n + 2, so the seven slots 0 to 6 fill the 21 words. Slot 0 of the
  // first block is not used, as its words are set directly below.
  const auto slot = [](uint16_t(&w)[21], int n, std::string_view text) { PutSlotWords(text, w + 3 * n); };
  a[0] = 1000;
  a[1] = 1;
  a[2] = uint16_t(i.Type + s_.Phase - 1);
  if (i.Type == kBankItem) {
    const double amount = i.Side == 1 ? -i.Amount : i.Amount;
    slot(a, 1, Trim(i.Document));
    slot(a, 2, DateDdmm(i.IssueDate));
    slot(a, 3, Trim(i.PartnerAccount));
    slot(a, 4, i.Side == 1 ? "1" : "3");
    slot(a, 6, FormatAmountText(-amount));
    slot(b, 2, Trim(i.Account));
    slot(b, 3, InvoiceTail(i.Invoice));
    slot(b, 4, DateDdmmrr(i.PaymentDate));
    slot(b, 6, FormatAmountText(amount));
  } else {
    const bool issued = i.Type == kIssuedItem;
    slot(a, 1, Trim(i.Document));
    // Six digits of account and four of date stay within the 12 digits of a slot; a longer text
    // would lose its leading digits.
    slot(a, 2, Trim(i.PartnerAccount) + DateDdmm(i.IssueDate));
    slot(a, 4, issued ? Trim(i.Invoice) : InvoiceTail(i.Invoice));
    slot(a, 5, DateDdmmrr(i.DueDate));
    slot(a, 6, FormatAmountText(-i.Amount));
    slot(b, 0, Analytic1(i));
    slot(b, 1, Analytic2(i));
    slot(b, 3, Trim(i.Account));
    if (issued) {
      const std::string stock = Trim(i.StockItem).substr(0, 11);
      slot(b, 2, stock.empty() ? "0" : stock);
      slot(b, 4, Whole(i.Pieces));
      slot(b, 5, FormatAmountText(ConvertedQuantity(s_, i)));
    }
    slot(b, 6, FormatAmountText(i.Amount));
  }
  // Added after the slots are filled, because slot 0 overwrites this word. The 11 digits of
  // Analytic1 are padded to 12, so the word holds at most 999: order 1234 gives 0123 and then
  // 2123. A bank item gives 2000.
  b[0] = uint16_t(b[0] + 2000);
  Block(a);
  Block(b);
}

void TExternalOutput::WriteDbf1(const TClosingItem& i) {
  if (i.Type == kBankItem) {
    exchange::TDbfFile& d = *f_->dbf[2];
    const double amount = i.Side == 1 ? -i.Amount : i.Amount;
    d.DbfSetFieldText("DOKLAD", Zero(i.Document, 6));
    d.DbfSetFieldText("DATUM", DateDbf(i.IssueDate));
    d.DbfSetFieldText("SUAUA", Trim(i.PartnerAccount));
    d.DbfSetFieldText("ZNAKUC", i.Side == 1 ? "1" : "3");
    d.DbfSetFieldText("SUAUB", Trim(i.Account));
    d.DbfSetFieldText("DODODB", "00000000000");
    d.DbfSetFieldText("FAKT", Zero(InvoiceTail(i.Invoice), 6));
    d.DbfSetFieldText("DATZAP", DateDbf(i.PaymentDate));
    d.DbfSetFieldText("KCS", Picture(amount, 13, 2));
    d.DbfAppendRecord();
    status_ = d.DbfTakeError();
    return;
  }
  const bool issued = i.Type == kIssuedItem;
  exchange::TDbfFile& d = *f_->dbf[issued ? 1 : 0];
  d.DbfSetFieldText("DOKLAD", Zero(i.Document, 6));
  d.DbfSetFieldText("DATUM", DateDbf(i.IssueDate));
  // The partner's account goes to the debit column for issued items and to the credit column for
  // received ones; the line's account takes the other column.
  d.DbfSetFieldText(issued ? "SUAUMD" : "SUAUDAL", Trim(i.PartnerAccount));
  d.DbfSetFieldText(issued ? "ODBER" : "DODAV", "00000000000");
  d.DbfSetFieldText("FAKT", Zero(InvoiceTail(i.Invoice), 6));
  d.DbfSetFieldText("DATSPL", DateDbf(i.DueDate));
  d.DbfSetFieldText("POZST", Zero(i.Plot, 5));
  d.DbfSetFieldText("ZAKAZ", Zero(i.Order, 4));
  d.DbfSetFieldText("STROJ", Zero(i.Machine, 4));
  d.DbfSetFieldText("VYKONB", Zero(i.Performance, 3));
  d.DbfSetFieldText("ZASTRB", Zero(i.CostCentre, 5));
  d.DbfSetFieldText(issued ? "SUAUDAL" : "SUAUMD", Trim(i.Account));
  if (issued) {
    std::string stock = Trim(i.StockItem).substr(0, 15);
    // Padded on the right, unlike the other codes: "123" becomes "123" and twelve zeros.
    stock.append(15 - stock.size(), '0');
    d.DbfSetFieldText("SKLP", stock);
    d.DbfSetFieldText("JAKOST", Zero(i.Quality, 2));
    d.DbfSetFieldText("ODBC", "0" + Trim(i.SalesChannel).substr(0, 1));
    d.DbfSetFieldText("KUSY", Zero(Whole(i.Pieces), 5));
    d.DbfSetFieldText("MNOZ", Picture(i.Quantity, 9, 2));
  } else {
    // Received items have no stock data, so these columns get zeros in their full width rather
    // than blanks.
    d.DbfSetFieldText("SKLP", "000000000000000");
    d.DbfSetFieldText("JAKOST", "00");
    d.DbfSetFieldText("ODBC", "00");
    d.DbfSetFieldText("KUSY", "00000");
    d.DbfSetFieldText("MNOZ", "000000.00");
  }
  d.DbfSetFieldText("KCS", Picture(i.Amount, 13, 2));
  d.DbfAppendRecord();
  status_ = d.DbfTakeError();
}

// Writes two records per item, one for the line's account and one for the partner's, with the same
// amount and opposite values 1 and 2 in KOD_STR.
void TExternalOutput::WriteDbf2(const TClosingItem& i) {
  exchange::TDbfFile& d = *f_->dbf[0];
  int day = 0, month = 0, year = 0;
  Dmy(i.IssueDate, day, month, year);
  const std::string tail = InvoiceTail(i.Invoice);
  const bool bank = i.Type == kBankItem;
  // Issued invoices carry the line's amount, as the other items do.
  const double amount = bank && i.Side == 1 ? -i.Amount : i.Amount;
  const auto record = [&](std::string_view account, std::string_view text, int side) {
    const std::string acc = Zero(Trim(account), 6);
    d.DbfSetFieldText("CIS_DOKL", LeftBlanks(Trim(i.Document), 6));
    // The account is split into its first three and next two digits: 321100 gives SU "321" and AU
    // "10". The sixth digit does not go out.
    d.DbfSetFieldText("SU", LeftBlanks(acc.substr(0, 3), 3));
    d.DbfSetFieldText("AU", LeftBlanks(acc.substr(3, 2), 2));
    d.DbfSetFieldText("TEXT", Cut(text, 15));
    d.DbfSetFieldText("MES", LeftBlanks(Two(month), 2));
    d.DbfSetFieldText("DEN", LeftBlanks(Two(day), 2));
    // The column has five places, so the first of the six characters of the tail is dropped.
    d.DbfSetFieldText("DOD_L_FAKT", LeftBlanks(tail.substr(1, 5), 5));
    d.DbfSetFieldText("STR_DOD_OD", bank ? "    0" : LeftBlanks(Trim(i.CostCentre), 5));
    d.DbfSetFieldText("PROV_JEDN", bank ? "   0" : LeftBlanks(Trim(i.Performance), 4));
    d.DbfSetFieldText("ZAKAZKA", bank ? "     0" : LeftBlanks(Trim(i.Order), 6));
    d.DbfSetFieldText("HODNOTA", Picture(amount, 12, 2));
    d.DbfSetFieldText("KOD_STR", std::to_string(side));
    d.DbfAppendRecord();
    if (status_ == 0) status_ = d.DbfTakeError();
  };
  switch (i.Type) {
    case kReceivedItem:
      record(i.Account, "Přij.fa,náklady,"_kam, 1);
      // Skipped when the first record failed; an item can then be left with one of its two
      // records.
      if (status_ == 0) record(i.PartnerAccount, "Přij.fa,dodavatel,"_kam, 2);
      break;
    case kIssuedItem:
      record(i.Account, "Vyst.fa,tržby"_kam, 2);
      if (status_ == 0) record(i.PartnerAccount, "Vyst.fa,odběratel,"_kam, 1);
      break;
    default:
      record(i.PartnerAccount, "Banka", i.Side == 1 ? 2 : 1);
      if (status_ == 0) record(i.Account, "Banka", i.Side == 1 ? 1 : 2);
      break;
  }
}

// The result for the text and dBASE kinds speaks of the closing alone; failures of earlier writes
// are found in WriteStatus. For the binary kind it includes them. A second call returns true and
// does nothing.
bool TExternalOutput::Close() {
  if (!open_) return true;
  open_ = false;
  bool ok = true;
  switch (s_.Kind) {
    case eoText: {
      // The DOS end-of-file character, written after the last line.
      const char end = 26;
      size_t done = 0;
      const platform::TDosError e = platform::WriteAt(f_->handle, f_->position, &end, 1, done);
      if (e != platform::deNone) {
        ReportFileError("Uzávěrka"_kam, f_->path, e);
        ok = false;
      }
      ok = platform::CloseFile(f_->handle) == platform::deNone && ok;
      f_->handle = -1;
      break;
    }
    case eoBinary: {
      // Fillers complete the last sector and are not counted. A header and two items make 5
      // blocks, so one filler follows and the count stays 5. A failed write sets status_, which
      // also ends the loop.
      const uint16_t empty[21] = {};
      while (status_ == 0 && f_->slots % 3 != 0) Block(empty, false);
      if (status_ == 0) {
        // Goes over word 7 of the header, low byte first. It is written last because the count is
        // not known earlier, and only when all blocks went out.
        const uint8_t count[2] = {uint8_t(f_->blocks & 0xFF), uint8_t(f_->blocks >> 8)};
        size_t done = 0;
        const platform::TDosError e = platform::WriteAt(f_->handle, 14, count, 2, done);
        if (e != platform::deNone) status_ = e;
      }
      ok = platform::CloseFile(f_->handle) == platform::deNone && status_ == 0;
      f_->handle = -1;
      break;
    }
    case eoDbf1:
    case eoDbf2:
      for (auto& d : f_->dbf)
        if (d) {
          // Each table is closed before its error is asked for, and a failure in one does not keep
          // the others from being closed.
          d->DbfClose();
          if (d->DbfTakeError() != 0) ok = false;
          d.reset();
        }
      break;
    default: break;
  }
  return ok;
}

}  // namespace orb::closing
