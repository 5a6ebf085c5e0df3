/*
 * Turns the lines of a bank's transaction file into a stack of fixed-length text records, and
 * reads, parses and marks those records again. The two Write functions collect a line's variables
 * through TLine, which follows the import form, and AddRecord appends the finished record to the
 * conversion's Output. The Parse functions cut the same columns back out, so the concatenation
 * order there and the column numbers here must change together. The first three characters tell a
 * record's kind, and marking overwrites just the first of them. Counters and the ImportError flag
 * are shared through TStackConversion.
 */
#include "bank/screens/import_stack.h"

#include <cstdlib>
#include <fstream>

#include "records/bank/account_number.h"
#include "bank/core/bank_settings.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/normalisers.h"
#include "platform/file.h"
#include "records/shell/install_record.h"
#include "records/shell/paths.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/document_services.h"

namespace orb::bank {

namespace {

std::string Title() { return std::string("Import bankovních transakcí"_kam); }

std::string Last(std::string_view s, size_t n) { return std::string(s.size() > n ? s.substr(s.size() - n) : s); }

// The last n characters of the trimmed text, 0-padded on the left.
std::string ZeroPadded(std::string_view s, size_t n) {
  // Last leaves at most n characters, so the unsigned subtraction below cannot wrap. "42" in 4
  // gives "0042", and "1234567" in 6 gives "234567".
  const std::string t = Last(common::TrimText(s), n);
  return std::string(n - t.size(), '0') + t;
}

// Unlike ZeroPadded it keeps the beginning of a long text and does not trim.
std::string BlankPadded(std::string_view s, size_t n) {
  std::string t(s.substr(0, n));
  return t + std::string(n - t.size(), ' ');
}

// Columns count from 1, as in the record layout. A field past the end comes back empty and one cut
// by the end comes back shorter, so callers must not rely on the width.
std::string Field(std::string_view record, size_t from, size_t width) {
  if (from - 1 >= record.size()) return "";
  return std::string(record.substr(from - 1, width));
}

common::TDayNumber FieldDate(std::string_view record, size_t from) {
  return common::TextToDate("ddmmrr", Field(record, from, 6));
}

// The sign stands in the column right after the digits: an amount of 14 from column 46 has it in
// column 60. A missing sign counts as plus.
double FieldAmount(std::string_view record, size_t from, size_t width) {
  const std::string sign = Field(record, from + width, 1);
  return StackAmountToReal(Field(record, from, width), sign.empty() ? '+' : sign[0]);
}

// One line of the bank's file with the form section it is read by. It holds a reference and a
// view, so it must not outlive the call that builds it.
struct TLine {
  TStackConversion& c;
  std::string_view line;
  int section;
  std::string Get(std::string_view name) const {
    return GetImportVariable(line, name, section, *c.Table, *c.Parameters);
  }
  // A date variable read by its row's picture, written "ddmmrr" (blanks for
  // a date the file leaves out: blank or zeros). A date that cannot be read,
  // or a blank one where the value is required, is refused with the line
  // number.
  bool Date(std::string_view name, std::string& out, bool required = false) const {
    // A variable without a row in the form, or a row without a picture, is read as "ddmmrr".
    const TImportRowDefinition* row = FindImportRow(*c.Table, section, name);
    const std::string picture = row != nullptr && !row->Picture.empty() ? row->Picture : std::string("ddmmrr");
    const std::string value = Get(name);
    const common::TDayNumber day = common::TextToDate(picture, value);
    out = common::DateToText("ddmmrr", day);
    // "00.00.0000" counts as left out, while "99.99.9999" has other digits and is refused if it
    // gives no day.
    const bool omitted = value.find_first_not_of(" 0./-") == std::string::npos;  // blank, zeros, separators
    // Day 0 means no date. A required one is refused as blank only if the form has a row for it; a
    // form that does not supply the variable passes with blanks.
    if (day != 0 || (omitted && !(required && row != nullptr))) return true;
    Refuse("Chybné datum <"_kam, name, value);
    return false;
  }
  // Only shows the warning. The caller has to return false for the line to be dropped.
  void Refuse(std::string_view what, std::string_view name, std::string_view value) const {
    WarningHook(BoxedLineHook(Title()) + std::string(what) + std::string(name) + "=" + std::string(value) +
                std::string("> na řádku "_kam) + std::to_string(c.LineNumber) + std::string(" souboru"_kam) + "\n" +
                c.FileName);
  }
  // An own or counter account: its last 16 characters, converted from the
  // internal order when the form says so, 0-padded.
  std::string Account(std::string value) const {
    // Padding to 16 comes before the conversion, because InternalToStandardAccount goes by digit
    // position. The converted text can hold a dash, at most 5 + 1 + 10 characters, which still
    // fits the 16.
    value = Last(common::TrimText(value), 16);
    if (c.Parameters->AccountFormat == 0) value = InternalToStandardAccount(ZeroPadded(value, 16));
    return ZeroPadded(value, 16);
  }
  // An amount variable; one the form reads from the file must be there (a
  // blank one is refused, never taken as zero).
  bool Amount(std::string_view name, size_t width, std::string& out) const {
    // A variable the form does not define is empty and gives zeros; the same emptiness with a row
    // in the form is an error.
    const std::string value = Get(name);
    const bool blank = common::TrimText(value).empty() && FindImportRow(*c.Table, section, name) != nullptr;
    if (!blank && StackAmountText(value, width, out)) return true;
    Refuse("Chybná částka <"_kam, name, value);
    return false;
  }
  // The sign variable, or "-" when the amount text holds one.
  std::string Sign(std::string_view name, std::string_view amount) const {
    // StackAmountText drops the sign from the digits, so a minus inside the amount text has to be
    // picked up here.
    const std::string v = Get(name);
    if (!v.empty()) return v.substr(0, 1);
    return Get(amount).find('-') != std::string::npos ? "-" : "+";
  }
  std::string First(std::string_view name, char empty) const {
    const std::string v = Get(name);
    return std::string(1, v.empty() ? empty : v[0]);
  }
  // The bank code: the last 4 characters, 0-padded, checked against the
  // account's; the account's when empty.
  std::string BankCode() const {
    const std::string v = Get("@KODPK");
    if (v.empty()) return ZeroPadded(c.BankCode, 4);
    const std::string code = ZeroPadded(v, 4);
    // The warning appears only while ImportError is not yet set, so a whole file with a wrong code
    // does not repeat it for each record. The file's own code is still returned, and the account
    // is looked up under it.
    if (code != ZeroPadded(c.BankCode, 4) && !c.Work->ImportError) {
      c.Work->ImportError = true;
      WarningHook(BoxedLineHook(std::string("Import bankovních transakcí - chybný kód banky"_kam)) +
                  std::string("V souboru   : <"_kam) + code + ">\n" + std::string("V číselníku : <"_kam) +
                  ZeroPadded(c.BankCode, 4) + ">\n" + std::string("Ve formuláři: <"_kam) + c.FormName + ">\n" +
                  std::string("Upravte řádek : <@KODPK> na <@KODPJ>"_kam));
    }
    return code;
  }
};

bool MatchPostingCodeSet(std::string_view value, std::string_view code) {
  return value == code || codelists::AccountInSetExpression(value, code);
}

// The bank's posting code as "1", "2", "4" or "5".
std::string PostingCode(const TLine& l) {
  // Without a code the amount decides: a minus gives "1", debit, and anything else "2", credit.
  // Otherwise the form's four sets are tried in order, and where they overlap the first match
  // wins.
  const std::string v = l.Get("@KODUCTO");
  const TBankImportParameters& p = *l.c.Parameters;
  if (v.empty()) return l.Get("@POLKC").find('-') != std::string::npos ? "1" : "2";
  for (auto [code, result] : {std::pair{&p.DebitCode, "1"}, std::pair{&p.CreditCode, "2"},
                              std::pair{&p.StornoDebitCode, "4"}, std::pair{&p.StornoCreditCode, "5"}})
    if (MatchPostingCodeSet(v, *code)) return result;
  WarningHook(BoxedLineHook(Title()) + std::string("Neznámý kód účtování  : <"_kam) + v + ">\n" +
              std::string("Definováno formulářem : <"_kam) + p.DebitCode + "," + p.CreditCode + "," +
              p.StornoDebitCode + "," + p.StornoCreditCode + ">\n" + std::string("Upravte řádek pro <@KODUCTO>"_kam));
  // The error is flagged for the whole import, yet one character is still returned, since the
  // record's later columns depend on it.
  l.c.Work->ImportError = true;
  return "2";
}

// The record finished: "!" in 200, its account looked up, the CR LF, into
// the output.
void AddRecord(TStackConversion& c, std::string record, std::string_view bankCode) {
  // Cut or filled to 199 so that the "!" always lands in the last column, where
  // ClassifyStackRecord expects it.
  record = BlankPadded(record, kStackRecordLength - 1) + "!";
  TBankAccountRecord account{};
  // Offset 3 is column 4, the account in both kinds of record.
  if (!FindBankAccount(bankCode, record.substr(3, 16), account)) {
    ++c.Unknown;
    // An unknown account is counted either way. With the filter on, the record is also marked,
    // "075" becoming "*75", so it classifies as a different kind.
    if (CurrentBankSettings().ImportFiltr) record[0] = '*';
  }
  c.Output += record + "\r\n";
  ++c.Written;
}

}  // namespace

// The kind is the place in the table plus one: "074" gives 1, "*75" gives 4 and "!75" gives 6. The
// order must therefore agree with the kind constants. A record of another length or without the
// closing "!" is srOther.
uint8_t ClassifyStackRecord(std::string_view text) {
  if (text.size() != kStackRecordLength || text.back() != '!') return srOther;
  const std::string_view head = text.substr(0, 3);
  static constexpr std::string_view kHeads[] = {"074", "075", "*74", "*75", "!74", "!75"};
  for (size_t i = 0; i < 6; ++i)
    if (head == kHeads[i]) return uint8_t(i + 1);
  return srOther;
}

std::string StackRecordToText(std::string_view buffer) { return BlankPadded(buffer, kStackRecordLength); }

// With InsBankaTxtStrany set, the sign tells an entry from its storno; without it, the sign
// follows the direction of the money. Code 4, a debit storno, is minus in the first case and plus
// in the second. Other codes give 0, which ParseStackItemRecord reads as plus.
char ItemAmountSign(uint8_t code) {
  if (shell::InstallationRecord().InsBankaTxtStrany) {
    if (code == 1 || code == 2) return '+';
    if (code == 4 || code == 5) return '-';
    return 0;
  }
  if (code == 1 || code == 5) return '-';
  if (code == 2 || code == 4) return '+';
  return 0;
}

// Each entry of kPlace is the 1-based place its input digit moves to; places 1 to 6 form the
// prefix and 7 to 16 the number. "5000000000000019" sends the 5 to place 16 and 1 and 9 to places
// 5 and 6, giving "19-0000000005". A shorter input leaves zeros in the places not reached.
std::string InternalToStandardAccount(std::string_view internal) {
  static constexpr int kPlace[16] = {16, 14, 15, 12, 7, 8, 9, 10, 11, 13, 1, 2, 3, 4, 5, 6};
  std::string digits(16, '0');
  for (size_t i = 0; i < 16 && i < internal.size(); ++i) digits[size_t(kPlace[i] - 1)] = internal[i];
  std::string prefix = digits.substr(0, 6);
  const std::string number = digits.substr(6);
  // An all-zero prefix has no other digit to stop at, so it is erased whole.
  prefix.erase(0, prefix.find_first_not_of('0') == std::string::npos ? prefix.size() : prefix.find_first_not_of('0'));
  // A prefix of six significant digits leaves no room for the dash: the
  // sixteen digits stand as they are, as the account normaliser keeps them.
  if (prefix.size() == 6) return prefix + number;
  // Behind a prefix the number keeps its ten digits; alone it loses its leading zeros, and all
  // zeros become "0".
  if (!prefix.empty()) return prefix + "-" + number;
  const size_t lead = number.find_first_not_of('0');
  return lead == std::string::npos ? "0" : number.substr(lead);
}

// Points and commas are dropped, not interpreted, so the last two digits are the hundredths:
// "1.234,56" in 14 gives "00000000123456". A blank text gives zeros. On false the result is left
// untouched.
bool StackAmountText(std::string_view text, size_t width, std::string& result) {
  std::string s;
  bool plus = false, minus = false;
  // A sign stands before or after the number, never inside it.
  const std::string trimmed = common::TrimText(text);
  for (size_t i = 0; i < trimmed.size(); ++i) {
    const char ch = trimmed[i];
    if (ch == '.' || ch == ',') continue;
    // A sign elsewhere falls through into the digits and fails the check below: "12-" passes,
    // "1-2" does not.
    const bool edge = i == 0 || i + 1 == trimmed.size();
    if (ch == '+' && !plus && edge) {
      plus = true;
      continue;
    }
    if (ch == '-' && !minus && edge) {
      minus = true;
      continue;
    }
    s += ch;
  }
  // Trimmed again because a sign may have been set apart by blanks, as in "- 12". A blank between
  // digits remains and is refused.
  s = common::TrimText(s);
  for (char ch : s)
    if (ch < '0' || ch > '9') return false;
  result = ZeroPadded(s, width);
  return true;
}

// Fourteen digits still fit a double exactly, so the only rounding comes from the division by 100.
// "00000000123456" with '-' gives -1234.56. Characters that are not digits are skipped.
double StackAmountToReal(std::string_view digits, char sign) {
  std::string d = Last(common::TrimText(digits), 14);
  double value = 0;
  for (char ch : d)
    if (ch >= '0' && ch <= '9') value = value * 10 + (ch - '0');
  value /= 100;
  return sign == '-' ? -value : value;
}

bool WriteStackHeaderRecord(TStackConversion& c, std::string_view line, int section) {
  const TLine l{c, line, section};
  std::string old, now, debit, credit, oldDate, statementDate;
  // All checks come before the record is built, so a refused line adds nothing to the output. The
  // chain stops at the first failure, and the user gets one warning per line.
  if (!l.Amount("@STZUST", 14, old) || !l.Amount("@NOZUST", 14, now) || !l.Amount("@OBRDEB", 14, debit) ||
      !l.Amount("@OBRKRE", 14, credit) || !l.Date("@DZUST", oldDate) || !l.Date("@DVYST", statementDate, true))
    return false;
  const std::string name = l.Get("@NUCPK");
  const std::string bankCode = l.BankCode();
  std::string r = "074" + l.Account(l.Get("@CUPK")) + BlankPadded(Last(name, 20), 20) + oldDate + old +
                  l.Sign("@ZNSTZUST", "@STZUST") + now + l.Sign("@ZNNOZUST", "@NOZUST") + debit +
                  l.Sign("@ZNOBRDEB", "@OBRDEB") + credit + l.Sign("@ZNOBRKRE", "@OBRKRE") +
                  ZeroPadded(l.Get("@PORCIS"), 3) + statementDate + bankCode;
  AddRecord(c, r, bankCode);
  return true;
}

// Same course as the header record: check first, then concatenate in column order and hand over to
// AddRecord.
bool WriteStackItemRecord(TStackConversion& c, std::string_view line, int section) {
  const TLine l{c, line, section};
  // The zeros stay when ImportDatumHlava is set; the due date is then not read from the line, and
  // the parser also ignores it.
  std::string amount, valueDate, dueDate = "000000";
  if (!l.Amount("@POLKC", 12, amount) || !l.Date("@VALUTA", valueDate) ||
      (!CurrentBankSettings().ImportDatumHlava && !l.Date("@DSPL", dueDate)))
    return false;
  // The counter account comes whole or, failing that, as prefix and number joined.
  std::string counter = l.Get("@CUPJ");
  if (counter.empty()) counter = l.Get("@PUCPJ") + l.Get("@CUCPJ");
  std::string text = l.Get("@DUDAJ");
  // Leading digits and blanks are cut off: "0123 Platba" leaves "Platba". If nothing else remains,
  // the alternative text is used.
  const size_t start = text.find_first_not_of(" 0123456789");
  text = start == std::string::npos ? l.Get("@XDUDAJ") : text.substr(start);
  const std::string operation = l.Get("@DRUHDATO");
  const std::string bankCode = l.BankCode();
  // Amounts here are 12 wide, not 14 as in the header. The counter bank code fills columns 72 to
  // 77, and the parser takes the last four from 74.
  std::string r = "075" + l.Account(l.Get("@CUPK")) + l.Account(counter) + ZeroPadded(l.Get("@DOKLAD"), 13) + amount +
                  PostingCode(l) + ZeroPadded(l.Get("@VSPK"), 10) + ZeroPadded(l.Get("@KODPJ"), 6) +
                  ZeroPadded(l.Get("@KSPK"), 4) + ZeroPadded(l.Get("@SSPK"), 10) + valueDate + BlankPadded(text, 20) +
                  l.First("@KODZMENY", '0') + l.First("@DRUHDATR", '1') + l.First("@DRUHDATM", '5') +
                  (!operation.empty() && operation == c.Parameters->CollectionCode ? "02" : "01") + dueDate + bankCode;
  AddRecord(c, r, bankCode);
  return true;
}

// Nothing is rejected here: the caller has to look at Kind. A short record yields empty texts and
// zero amounts.
TStackHeader ParseStackHeaderRecord(std::string_view r) {
  TStackHeader h;
  h.Kind = ClassifyStackRecord(r);
  h.Account = Field(r, 4, 16);
  h.AccountName = Field(r, 20, 20);
  h.OldBalanceDate = FieldDate(r, 40);
  h.OldBalance = FieldAmount(r, 46, 14);
  h.NewBalance = FieldAmount(r, 61, 14);
  h.DebitTurnover = FieldAmount(r, 76, 14);
  h.CreditTurnover = FieldAmount(r, 91, 14);
  h.StatementNumber = int16_t(std::atoi(Field(r, 106, 3).c_str()));
  h.StatementDate = FieldDate(r, 109);
  h.BankCode = Field(r, 115, 4);
  return h;
}

// Reads the columns WriteStackItemRecord fills, except the value date in 92 and the character in
// 118.
TStackItem ParseStackItemRecord(std::string_view r) {
  TStackItem i;
  i.Kind = ClassifyStackRecord(r);
  i.Account = Field(r, 4, 16);
  i.BankCode = Field(r, 129, 4);
  i.CounterAccount = Field(r, 20, 16);
  i.CounterBankCode = Field(r, 74, 4);
  i.Transaction = Field(r, 36, 13);
  const std::string code = Field(r, 61, 1);
  // A missing or non-digit code becomes 0, for which ItemAmountSign has no sign, so the amount
  // stays positive.
  i.PostingCode = code.empty() || code[0] < '0' || code[0] > '9' ? 0 : uint8_t(code[0] - '0');
  const char sign = ItemAmountSign(i.PostingCode);
  i.Amount = StackAmountToReal(Field(r, 49, 12), sign == 0 ? '+' : sign);
  i.VariableSymbol = Field(r, 62, 10);
  i.ConstantSymbol = Field(r, 78, 4);
  i.SpecificSymbol = Field(r, 82, 10);
  i.Text = Field(r, 98, 20);
  const std::string kinds = Field(r, 119, 2);
  i.DataKind1 = kinds.size() > 0 ? kinds[0] : 0;
  i.DataKind2 = kinds.size() > 1 ? kinds[1] : 0;
  i.Operation = uint8_t(std::atoi(Field(r, 121, 2).c_str()));
  i.DueDate = CurrentBankSettings().ImportDatumHlava ? 0 : FieldDate(r, 123);
  return i;
}

// Only tries whether the file can be read; the stream closes on return, and Open is a flag rather
// than a held handle. A stack already open is left as it is, whatever name is passed.
bool OpenStackFile(TImportStackFile& stack, std::string_view name) {
  if (stack.Open) return true;
  std::ifstream in(shell::NativePath(name), std::ios::binary);
  stack.Name = std::string(name);
  stack.Open = bool(in);
  return stack.Open;
}

void CloseStackFile(TImportStackFile& stack) { stack.Open = false; }

// Element n - 1 of the result is record n for MarkStackRange. False after a read error can still
// leave the records read so far in the vector.
bool ReadStackRecords(std::string_view name, std::vector<std::string>& records) {
  records.clear();
  std::ifstream in(shell::NativePath(name), std::ios::binary);
  if (!in) return false;
  std::string buffer(kStackRecordBytes, '\0');
  while (in.read(buffer.data(), std::streamsize(kStackRecordBytes)) || in.gcount() > 0) {
    const size_t n = size_t(in.gcount());
    // Cuts off the CR LF. A last record without one comes as a shorter block and is still kept.
    records.push_back(buffer.substr(0, std::min(n, kStackRecordLength)));
    if (n < kStackRecordBytes) break;
  }
  return !in.bad();
}

// Record numbers start at 1, and a smaller first is raised to it. The mark replaces the first
// character, so '!' turns "075" into "!75" and '0' turns it back.
bool MarkStackRange(std::string_view name, int32_t first, int32_t last, char mark) {
  // Through the file layer: a link at the stack's name is never written.
  platform::TFileHandle f = platform::InvalidFileHandle;
  uint64_t size = 0;
  bool ok = platform::OpenFile(name, false, true, f) == platform::deNone &&
            platform::GetFileSize(f, size) == platform::deNone;
  for (int32_t n = std::max(first, 1); ok && n <= last; ++n) {
    const uint64_t at = uint64_t(kStackRecordBytes) * uint64_t(n - 1);
    // A range reaching past the end of the file just stops there and counts as success.
    if (at >= size) break;
    size_t done = 0;
    // The first failed write ends the loop; records marked before it keep their mark.
    ok = platform::WriteAt(f, at, &mark, 1, done) == platform::deNone && done == 1;
  }
  // A failed close also counts as a failure, since the marks may not have been stored.
  if (f != platform::InvalidFileHandle && platform::CloseFile(f) != platform::deNone) ok = false;
  if (!ok) ReportStackFileError(name);
  return ok;
}

void ReportStackFileError(std::string_view name) {
  const std::string title = std::string("Bankovní operace"_kam);
  // The plain warning is used only when the file-error service reports that it did not handle the
  // case.
  if (!common::SmallDialogSources().reportFileError(title, name, 2))
    WarningHook(BoxedLineHook(title) + std::string("Chyba souboru "_kam) + std::string(name));
}

// Both sides go through the same normalisers, so the zero padding of the stack's columns does not
// have to be removed first.
bool SameStackAccount(std::string_view bankCode1, std::string_view account1, std::string_view bankCode2,
                      std::string_view account2) {
  return codelists::NormalizeBankCode(common::TrimText(bankCode1)) ==
             codelists::NormalizeBankCode(common::TrimText(bankCode2)) &&
         NormalizeBankAccountNumber(account1) == NormalizeBankAccountNumber(account2);
}

// The reason is passed without its full stop, which is added here.
void ShowCannotImport(std::string_view reason, std::string_view account, std::string_view bankCode) {
  WarningHook(BoxedLineHook(Title()) + std::string("Účet : <"_kam) + common::TrimText(account) + "/" +
              common::TrimText(bankCode) + ">\n" + std::string(reason) + ".\n" + std::string("Nelze importovat."_kam));
}

}  // namespace orb::bank
