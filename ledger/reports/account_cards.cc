#include "ledger/reports/account_cards.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/kamenicky.h"
#include "base/progress.h"
#include "records/codelists/account_kinds.h"
#include "records/codelists/account_set_expr.h"
#include "codelists/core/dimension_texts.h"
#include "ledger/core/ledger_posting.h"
#include "ledger/core/ledger_report_run.h"
#include "ledger/core/link_fields.h"
#include "ledger/core/link_files.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "records/shell/install_record.h"
#include "common/amount_pictures.h"
#include "common/amounts.h"
#include "common/currency.h"
#include "common/date_text.h"
#include "common/num_picture.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "common/periods.h"
#include "common/group_totals.h"

namespace orb::ledger {

namespace {

shell::TInstallationRecord& Ins() { return shell::InstallationRecord(); }

std::string Field(const TLinkRecord& r, int n) { return GetLinkRecordField(r, n); }

double Rounded(double x) {
  common::RoundToHundredthsIfOn(x);
  return x;
}

// A running sum of the cards, rounded to hundredths where the setting asks
// for it.
[[gnu::always_inline]] inline double RoundedSum(double sum, double amount) { return Rounded(sum + amount); }

// A subtotal of the cards: the code it belongs to (the head of the
// bookings' key, at most 8 bytes) and its sums.
struct TCardSubtotal {
  char code[8] = {};
  size_t length = 0;
  int32_t count = 0;
  double md = 0, dal = 0;
  std::string Code() const { return std::string(code, length); }
  bool Is(std::string_view c) const {
    if (c.size() != length) return false;
    if (length == 6) return std::memcmp(c.data(), code, 6) == 0;  // an account, the most
    return length == 0 || std::memcmp(c.data(), code, length) == 0;
  }
  void Start(std::string_view c, double m, double d) {
    length = std::min(c.size(), sizeof code);
    if (length != 0) std::memcpy(code, c.data(), length);
    count = 1;
    md = m;
    dal = d;
  }
};

struct TCardsRun {
  int32_t passed = 0, printedGroups = 0;
  double md = 0, dal = 0;
  TBookingGroup group;
  TCardSubtotal account, year;
};

void PrintSubtotalLine(std::string_view label, const TCardSubtotal& s) {
  const size_t width = AccountCardHeading().size();
  std::string text = common::TrimText(label.substr(0, width - 1)) + " ";
  if (text.size() < width) text.resize(width, '-');
  text += PadLeft(" " + common::TrimText(FormatPrintedAmount(s.md)), 16, '-') + " " +
          PadLeft(" " + common::TrimText(FormatPrintedAmount(s.dal)), 15, '-') + " " + std::string(48, '-');
  print::WriteReportLineEmphasized(text);
  print::WriteReportLine("");
}

std::string ChartName(std::string_view account) {
  std::string name;
  return ReadChartAccountName(account, name) ? name : std::string();
}

// One subtotal level: a new code prints the finished subtotal (when it
// counts a booking) and starts the next from the booking (of the amounts
// md and dal).
template <typename TPrint>
void StepSubtotal(TCardSubtotal& s, std::string_view code, double md, double dal, TPrint&& print) {
  if (!s.Is(code)) {
    if (s.count >= 1) print(s);
    s.Start(code, md, dal);
  } else {
    s.md = RoundedSum(s.md, md);
    s.dal = RoundedSum(s.dal, dal);
    ++s.count;
  }
}

void SubtotalStep(TCardsRun& run, bool allYears, std::string_view key, double md, double dal) {
  if (allYears)
    StepSubtotal(run.year, key.substr(0, 8), md, dal, [](const TCardSubtotal& s) {
      const std::string code = s.Code(), account = code.substr(0, 6);
      const int year = code.size() >= 8 ? recfile::WordFromKey(code.substr(6, 2)) : 0;
      PrintSubtotalLine("[" + account + "_" + std::to_string(year) + "] " + ChartName(account).substr(0, 40), s);
    });
  StepSubtotal(run.account, key.substr(0, 6), md, dal, [](const TCardSubtotal& s) {
    const std::string code = s.Code();
    PrintSubtotalLine("[" + code + "] " + ChartName(code), s);
  });
}

int PartValue(std::string_view text) { return int(common::TextToLongInt(common::TrimText(text))); }

}  // namespace

double CardsRoundedSum(double sum, double amount) { return RoundedSum(sum, amount); }

uint8_t& ReportLinkFileKind() {
  static uint8_t kind = lfPeriod;
  return kind;
}

std::string AccountCardHeading() {
  if (ReportLinkFileKind() == lfAllYears) return std::string(" SUAU   OBDOBÍ  DOKLAD    FAKTURA DATUM    SUAU-s"_kam);
  return std::string(" SUAU   DOKLAD    FAKTURA DATUM    OBDOBÍ  SUAU-s"_kam);
}

std::string FormatLedgerReportHeader() {
  const std::string typ(" Typ Popis účetního případu                        "_kam);
  std::string h = AccountCardHeading() + "              MD             DAL";
  if (Ins().InsTextUK) {
    h += typ;
  } else {
    h += " TYP " + codelists::BuildDimensionShortHeader();
    if (h.size() < 132) {
      h += typ.substr(4);
      if (h.size() > 131) h.resize(131);
    }
  }
  if (h.size() > 132) h.resize(132);
  return h;
}

TCardLineForm CardLineForm(bool textForm) {
  TCardLineForm form;
  form.textForm = textForm;
  form.allYears = ReportLinkFileKind() == lfAllYears;
  form.foreignLine = CardForeignCurrencyLine() != 0;
  if (textForm) return form;
  // The fields of the dimension levels 3 .. 8.
  static const int kFields[] = {10, 8, 6, 7, 9, 11};
  const TLinkRecord probe{};
  for (int level = 3; level <= 8; ++level)
    if (codelists::IsDimensionUsed(level)) {
      const std::string_view field = LinkRecordFieldView(probe, kFields[level - 3]);
      const auto at = size_t(field.data() - reinterpret_cast<const char*>(&probe));
      form.dimensions[form.dimensionCount++] = LinkStretch(at, at + field.size());
    }
  return form;
}

namespace {

// A card line is put together in a buffer with room for each of its pieces
// whole (a date's or a period's text taken up to the line's room) and then
// cut to the room of a TLineText: the bytes a TLineText filled piece by
// piece would have kept.
constexpr size_t kCardLineRoom = TLineText::kRoom;
constexpr size_t kCardLineBuffer = 2 * kCardLineRoom + 256;

template <size_t N>
[[gnu::always_inline]] inline void Put(char*& p, const char (&field)[N]) {
  std::memcpy(p, field, N);
  p += N;
}
// A text of 4 to 16 bytes (a date's, a period's) is copied as two stretches
// of 4 or 8 bytes from its ends, which overlap in its middle.
[[gnu::always_inline]] inline void Put(char*& p, std::string_view text) {
  const size_t n = std::min(text.size(), kCardLineRoom);
  const char* const s = text.data();
  if (n >= 8 && n <= 16) {
    std::memcpy(p, s, 8);
    std::memcpy(p + n - 8, s + n - 8, 8);
  } else if (n >= 4 && n < 8) {
    std::memcpy(p, s, 4);
    std::memcpy(p + n - 4, s + n - 4, 4);
  } else if (n != 0) {
    std::memcpy(p, s, n);
  }
  p += n;
}

// The text of the number by `text`, kept in `kept` for the next line where
// it fits there.
template <typename TText>
[[gnu::always_inline]] inline std::string_view KeptText(TCardLineForm::TKeptText& kept, int32_t number, TText&& text) {
  if (kept.known && kept.number == number) return {kept.text, kept.length};
  const std::string_view t = text(number);
  if (t.size() > sizeof kept.text) {
    kept.known = false;
    return t;
  }
  std::memcpy(kept.text, t.data(), t.size());
  kept.length = uint8_t(t.size());
  kept.number = number;
  kept.known = true;
  return {kept.text, kept.length};
}

// The card line into `out` (room for kCardLineBuffer bytes) with the
// booking's amounts md and dal; its length.
size_t PutCardLine(char* out, const TLinkRecord& r, const TCardLineForm& form, double md, double dal) {
  char* p = out;
  *p++ = r.CorrectionKind == 1 ? '\xFE' : r.CorrectionKind == 2 ? '*' : ' ';
  Put(p, r.SUAU_R);
  *p++ = ' ';
  const std::string_view period = KeptText(form.period, r.OBDOBI.Get(), [](int32_t n) { return BookingPeriodText(n); });
  const std::string_view date = KeptText(form.day, r.DATUM.Get(), [](int32_t n) { return BookingDateText(n); });
  if (form.allYears) {
    Put(p, period);
    *p++ = ' ';
  }
  Put(p, r.DOKLAD);
  *p++ = ' ';
  Put(p, r.FAKTURA);
  *p++ = ' ';
  Put(p, date);
  if (!form.allYears) {
    *p++ = ' ';
    Put(p, period);
  }
  *p++ = ' ';
  Put(p, r.SUAU_S);
  *p++ = ' ';
  common::FormatAmountForPrintTo(p, md);
  p += common::kAmountPrintWidth;
  *p++ = ' ';
  common::FormatAmountForPrintTo(p, dal);
  p += common::kAmountPrintWidth;
  *p++ = ' ';
  Put(p, r.TYP);
  *p++ = ' ';
  // The description: the text, or the dimensions the structure uses and
  // as much of the text as fits in 43.
  if (form.textForm) {
    std::memcpy(p, r.TEXT, 44);
    p += 44;
  } else {
    // Every dimension field lies 8 bytes or more before the record's end:
    // 8 bytes are copied and the pointer moves by the field's width.
    static_assert(offsetof(TLinkRecord, OJ2) + 8 <= sizeof(TLinkRecord));
    const char* const bytes = reinterpret_cast<const char*>(&r);
    const char* const start = p;
    for (uint8_t i = 0; i < form.dimensionCount; ++i) {
      *p++ = ' ';
      std::memcpy(p, bytes + form.dimensions[i].at, 8);
      p += form.dimensions[i].length;
    }
    if (const auto used = size_t(p - start); used < 43) {
      *p++ = ' ';
      std::memcpy(p, r.TEXT, 43);
      p += 43 - used;
    }
  }
  return std::min(size_t(p - out), kCardLineRoom);
}

}  // namespace

void AppendAccountCardText(std::string& line, const TLinkRecord& r, bool textForm) {
  char text[kCardLineBuffer];
  line.append(text, PutCardLine(text, r, CardLineForm(textForm), r.MD.ToDouble(), r.DAL.ToDouble()));
}

std::string FormatAccountCardText(const TLinkRecord& r, bool textForm) {
  return FormatAccountCardText(r, CardLineForm(textForm));
}

std::string FormatAccountCardText(const TLinkRecord& r, const TCardLineForm& form) {
  char text[kCardLineBuffer];
  return std::string(text, PutCardLine(text, r, form, r.MD.ToDouble(), r.DAL.ToDouble()));
}

std::string FormatForeignCurrencyText(const TLinkRecord& r) {
  TStr<3> code = r.CM_KOD;
  if (!CardForeignCurrencyLine() || !common::IsForeignCurrency(code)) return {};
  const std::string c = code.str();
  return " ******" + std::string(15, ' ') + "(" + c + ") " +
         "Kurz: " + common::FormatNumberPicture("##.########", r.CM_KURZ.ToDouble()) + std::string(5, ' ') +
         FormatPrintedAmount(r.CM_MADATI.ToDouble()) + " " + FormatPrintedAmount(r.CM_DAL.ToDouble()) + " " + c;
}

namespace {

// The date and the period, the amounts, the accounts with the type and the
// document (and the dimensions), the text, the invoice, and the foreign
// currency with the correction kind after it.
template <size_t kAccountsEnd>
constexpr TLinkStretch kCardReads[] = {LinkStretch(offsetof(TLinkRecord, DATUM), offsetof(TLinkRecord, DENSPLAT)),
                                       LinkStretch(offsetof(TLinkRecord, MD), offsetof(TLinkRecord, KUSY)),
                                       LinkStretch(offsetof(TLinkRecord, SUAU_R), kAccountsEnd),
                                       LinkStretch(offsetof(TLinkRecord, TEXT), offsetof(TLinkRecord, VARSYMBOL)),
                                       LinkStretch(offsetof(TLinkRecord, FAKTURA), offsetof(TLinkRecord, QualityClass)),
                                       LinkStretch(offsetof(TLinkRecord, CM_KOD), offsetof(TLinkRecord, RecordNo))};

}  // namespace

TLinkReads AccountCardReads(bool dimensions) {
  return dimensions ? LinkReadsOf<kCardReads<offsetof(TLinkRecord, SKLAD)>>()
                    : LinkReadsOf<kCardReads<offsetof(TLinkRecord, InvoiceShort)>>();
}

namespace {

// The card line with the booking's amounts read before, and its
// foreign-currency line when that is due.
void WriteCardLine(const TLinkRecord& record, const TCardLineForm& form, double md, double dal) {
  char text[kCardLineBuffer];
  print::WriteReportLine(std::string_view(text, PutCardLine(text, record, form, md, dal)));
  if (!form.foreignLine) return;
  const std::string foreign = FormatForeignCurrencyText(record);
  if (!foreign.empty()) print::WriteReportLine(foreign);
}

}  // namespace

void FormatAccountCardLine(const TLinkRecord& record, const TCardLineForm& form) {
  WriteCardLine(record, form, record.MD.ToDouble(), record.DAL.ToDouble());
}

void FormatAccountCardLine(const TLinkRecord& record, bool textForm) {
  FormatAccountCardLine(record, CardLineForm(textForm));
}

bool BookingPassesKeyConditions(const TLinkRecord& r, const TKeyRange& from, const TKeyRange& to,
                                const TKeyFlags& flags, const TKeyConditionSets& sets) {
  if (!Ins().InsPodminkyKarty) return true;
  const std::string centre = Field(r, 10);
  const std::string parts[kKeyPartCount] = {centre.substr(0, 2), centre.substr(2, 1), centre,      Field(r, 8),
                                            Field(r, 6),         Field(r, 7),         Field(r, 9), Field(r, 11)};
  const bool setMode = Ins().InsPodmVyslMnoziny != 0;
  for (int i = 0; i < kKeyPartCount; ++i) {
    if (!flags[size_t(i)]) continue;
    if (setMode) {
      const std::string& set = sets.part[size_t(i)];
      if (!common::TrimText(set).empty() && !codelists::AccountInSetExpression(parts[i], set)) return false;
    } else {
      const int v = PartValue(parts[i]);
      if (v < PartValue(from.part[size_t(i)]) || v > PartValue(to.part[size_t(i)])) return false;
    }
  }
  return true;
}

void PrintAccountCardsBody(recfile::TRecordFile* linkFile, const TKeyRange& from, const TKeyRange& to,
                           const TKeyFlags& flags, const TKeyConditionSets& sets, TLinkKeyWalk* walk) {
  TCardsRun run;
  run.group.rounded = true;
  const TCardsHeaderScope header;
  TReportProgress progress(" Vytvoření sestavy karty účtů "_kam, "", "");
  // The item count of the total line is that of the whole linking file, the
  // bookings the filters left out included.
  const int32_t items = std::max(recfile::UsedRecordCount(linkFile), 0);
  progress.total = uint32_t(items);
  const std::string accounts = Ins().UctyKartyADenik.str();
  const bool summing = Ins().InsSouctovatKarty != 0;
  const bool textForm = Ins().InsTextUK != 0;
  const bool conditions = Ins().InsPodminkyKarty != 0;  // BookingPassesKeyConditions passes all without
  const TCardLineForm form = CardLineForm(textForm);
  TReportAccountTests tests(accounts);
  // The answers of the tests for the account of the bookings met last: in
  // the card order an account's bookings follow each other.
  struct {
    char account[sizeof(TLinkRecord::SUAU_R)];
    bool known = false, inSet = false;
    int8_t natural = -1;  // not asked yet
  } last;
  auto emit = [&run, &form](const TLinkRecord& b) {
    FormatAccountCardLine(b, form);
    ++run.printedGroups;
  };
  TLinkRecord& b = LinkFiles().Record;
  ClearLinkRecord(b);
  const auto visit = [&](std::string_view key) {
    if (ProcessingStopped()) return false;
    progress.Step();
    const std::string_view account = FieldView(b.SUAU_R);
    if (!last.known || std::memcmp(last.account, b.SUAU_R, sizeof last.account) != 0) {
      std::memcpy(last.account, b.SUAU_R, sizeof last.account);
      last.known = true;
      last.inSet = tests.InSet(account);
      last.natural = -1;
    }
    if (last.inSet && (!conditions || BookingPassesKeyConditions(b, from, to, flags, sets))) {
      ++run.passed;
      const double md = b.MD.ToDouble(), dal = b.DAL.ToDouble();
      if (summing) {
        run.group.Add(b, key, emit);
        SubtotalStep(run, form.allYears, key, md, dal);
      } else {
        SubtotalStep(run, form.allYears, key, md, dal);
        WriteCardLine(b, form, md, dal);
      }
      if (last.natural < 0) last.natural = tests.Natural(account) ? 1 : 0;
      if (last.natural == 0) {
        run.md = RoundedSum(run.md, md);
        run.dal = RoundedSum(run.dal, dal);
      }
    }
    if (progress::Interrupted()) ProcessingStopped() = true;
    return !ProcessingStopped();
  };
  if (walk != nullptr) walk->Walk(b, visit);
  else ForEachByKey(linkFile, 1, LinkBytes(b), [&](const std::string& key) { return visit(key); });
  ClearLinkRecord(b);
  if (summing) run.group.Add(b, {}, emit);
  SubtotalStep(run, form.allYears, {}, 0, 0);

  if (run.passed == 0) {
    print::PrintEmptyReportNote();
    return;
  }
  if (Ins().InsKarty_Total) {
    print::WriteReportLine(std::string(132, '\xCD'));
    print::WriteReportLineEmphasized(std::string("Celkem za výpis"_kam) + std::string(35, ' ') +
                                     FormatPrintedAmount(run.md) + " " + FormatPrintedAmount(run.dal));
    print::WriteReportLine(std::string("Celkový počet položek : "_kam) + std::to_string(items));
  }
  print::WriteReportLine("");
  if (summing && Ins().InsKarty_Total) {
    const double compression = (1.0 - double(run.printedGroups) / double(run.passed)) * 100.0;
    print::WriteReportLine(std::string("Výpis proveden součtováním položek, stupeň komprese : "_kam) +
                           common::FormatNumberPicture("###,##", compression) + "%");
  }
}

// The texts of the cards' page header, made of settings that stay as they
// are while the cards are written.
struct TCardsHeaderTexts {
  std::string caption, period, accounts, heading;
};

namespace {

TCardsHeaderTexts CardsHeaderTexts() {
  const uint8_t kind = ReportLinkFileKind();
  const std::string caption = kind == lfSaldoCorrections ? std::string("OPRAVY SALDOKONTA")
                              : kind == lfAllYears       ? std::string("VYPIS ZA VICE LET")
                                                         : ReportFiscalYearCaption();
  return {caption.substr(0, 50), std::string("*** KARTY ÚČTŮ - období ["_kam) + FormatPeriodLabel(kind) + "] ***",
          std::string("za účty ["_kam) + common::TrimText(Ins().UctyKartyADenik.view()) + "]",
          FormatLedgerReportHeader()};
}

// The texts made once for the cards being written (PrintAccountCardsBody).
const TCardsHeaderTexts* gCardsHeader = nullptr;

}  // namespace

TCardsHeaderScope::TCardsHeaderScope() : texts_(new TCardsHeaderTexts(CardsHeaderTexts())), was_(gCardsHeader) {
  gCardsHeader = texts_.get();
}

TCardsHeaderScope::~TCardsHeaderScope() { gCardsHeader = was_; }

void CardsPageHeader() {
  const auto print = [](const TCardsHeaderTexts& t) {
    common::PrintPageHeaderWide(t.caption, t.period, t.accounts);
    print::WriteReportTitleLine(t.heading);
  };
  if (gCardsHeader != nullptr) print(*gCardsHeader);
  else print(CardsHeaderTexts());
}

}  // namespace orb::ledger
