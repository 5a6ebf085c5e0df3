/*
 * Checks the texts for coded fields, the stepping through allowed codes, the sums and overdue days
 * worked out from a received-invoice record, and some program-wide settings. Names come back in
 * the Kamenický code page, so accented ones are converted to UTF-8 before they are compared. Hooks
 * stand in for what the rest of the program would answer, such as the accounting mode or the
 * screen size. Hooks and allowed sets are global, hence the resets on both sides of each test.
 */
#include "common/enum_names.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "base/kamenicky.h"
#include "base/real48.h"
#include "common/shell_values.h"

namespace orb::common {
namespace {

class EnumNames : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEnumNamesState();
    ResetShellValueHooks();
  }
  void TearDown() override {
    ResetEnumNamesState();
    ResetShellValueHooks();
  }
};

TEST_F(EnumNames, NamesOfEveryValue) {
  struct Case {
    int value;
    const char* taxBase;
    const char* payer;
    const char* document;
    char letter;
  };
  // Known names are padded to one width per column: 8, 17 and 16 characters. An unknown tax base
  // gives eight question marks, an unknown payer or document an empty text, and an unknown letter
  // '?'. Document kind 100 stands apart from the run 0 to 8 but has both a name and a letter.
  const Case cases[] = {
      {0, "bez daně", "tuzemský plátce  ", "běžný doklad    ", ' '},
      {1, "  s daní", "tuzemský neplátce", "zjednodušený    ", 'Z'},
      {2, "????????", "tuzems.celní úřad", "daňový dobropis ", 'D'},
      {3, "????????", "EU osoba registr ", "daňový vrubopis ", 'V'},
      {4, "????????", "EU osoba neregist", "oprava základu  ", 'O'},
      {5, "????????", "zahr. os. povinná", "doklad o použití", 'P'},
      {6, "????????", "zahr. os. ostatní", "opravný daňový  ", 'X'},
      {7, "????????", "", "vrácená daň     ", 'R'},
      {8, "????????", "", "úprava odpočtu  ", 'U'},
      {9, "????????", "", "", '?'},
      {100, "????????", "", "není daň. doklad", 'N'},
      {255, "????????", "", "", '?'},
  };
  for (const auto& c : cases) {
    uint8_t v = uint8_t(c.value);
    EXPECT_EQ(KamenickyToUtf8(TaxBaseName(v)), c.taxBase) << c.value;
    EXPECT_EQ(KamenickyToUtf8(VatPayerKindName(v)), c.payer) << c.value;
    EXPECT_EQ(KamenickyToUtf8(TaxDocumentKindName(v)), c.document) << c.value;
    EXPECT_EQ(TaxDocumentKindLetter(v), c.letter) << c.value;
  }
  EXPECT_EQ(KamenickyToUtf8(UserLevelName(0)), "začátečník");
  EXPECT_EQ(KamenickyToUtf8(UserLevelName(1)), "pokročilý");
  EXPECT_EQ(UserLevelName(2), "dealer");
  EXPECT_EQ(UserLevelName(3), "expert");
  EXPECT_EQ(UserLevelName(4), "");
}

TEST_F(EnumNames, PrinterOutputNameFollowsTheWindowsPrinterSetting) {
  // Printer 2 alone is a Windows printer here, which changes its prefix from LPT to WIN; the
  // number stays.
  WindowsPrinterHook.Set([](int printer) { return printer == 2; });
  EXPECT_EQ(PrinterOutputName(0), "");
  EXPECT_EQ(PrinterOutputName(1), "LPT1");
  EXPECT_EQ(PrinterOutputName(2), "WIN2");
  EXPECT_EQ(PrinterOutputName(3), "LPT3");
  EXPECT_EQ(PrinterOutputName(4), "SOUBOR");
  EXPECT_EQ(PrinterOutputName(5), "");
  WindowsPrinterHook.Reset();
  EXPECT_EQ(PrinterOutputName(2), "LPT2");
}

TEST_F(EnumNames, CyclingWalksTheAllowedKindsOnly) {
  struct Case {
    int start;
    int direction;
    int expected;
  };
  AllowDomesticVatPayerKinds();  // 0, 1, 2, 6
  // Only +1 and -1 count as steps, so the 5 in the last row leaves the code where it was.
  const Case domestic[] = {
      {3, +1, 1},             // 3 is not offered: the first kind, then one step
      {0, -1, 6},             // wraps from the first to the last
      {6, +1, 0},             // and from the last to the first
      {2, +1, 6}, {3, 0, 0},  // no move, but the field takes an allowed kind
      {1, 5, 1},
  };
  for (const auto& c : domestic) {
    uint8_t v = uint8_t(c.start);
    std::string_view name = CycleVatPayerKind(v, c.direction);
    EXPECT_EQ(v, c.expected) << c.start << " " << c.direction;
    // The name returned belongs to the code after the step, not to the one before it.
    EXPECT_EQ(name, VatPayerKindName(v));
  }
  AllowStandardVatPayerKinds();
  uint8_t v = 6;
  CycleVatPayerKind(v, +1);
  EXPECT_EQ(v, 0);
  v = 3;
  CycleVatPayerKind(v, +1);
  EXPECT_EQ(v, 4);
  AllowAllVatPayerKinds();  // still only 0 to 6 are offered
  v = 6;
  CycleVatPayerKind(v, +1);
  EXPECT_EQ(v, 0);

  auto& docs = EnumNamesState().AllowedTaxDocumentKinds;
  uint8_t d = 5;
  // With an empty set there is nothing to step to: the code is kept and its own name returned.
  EXPECT_EQ(CycleTaxDocumentKind(d, +1), TaxDocumentKindName(5));  // nothing allowed yet
  EXPECT_EQ(d, 5);
  docs.set(0);
  docs.set(2);
  docs.set(8);
  docs.set(100);  // above 8: never offered
  d = 8;
  EXPECT_EQ(KamenickyToUtf8(CycleTaxDocumentKind(d, +1)), "běžný doklad    ");
  EXPECT_EQ(d, 0);
  d = 0;
  CycleTaxDocumentKind(d, -1);
  EXPECT_EQ(d, 8);
  d = 100;
  CycleTaxDocumentKind(d, +1);
  // 100 is in the set but not offered, so the walk starts from the first kind, 0, and one step
  // leads to 2.
  EXPECT_EQ(d, 2);
}

// A received-invoice header with the fields read here.
struct THeader {
  // Starts zeroed, and six zero bytes are the real 0, so fields a test does not set count as
  // nothing.
  std::array<uint8_t, kReceivedInvoiceHeaderSize> b{};
  void Real(size_t offset, double v) {
    TReal48 r(v);
    std::memcpy(b.data() + offset, r.b.data(), 6);
  }
  // Stores the lowest byte first; the cast to unsigned keeps the shift plain for negative values.
  void Long(size_t offset, int32_t v) {
    for (int i = 0; i < 4; ++i) b[offset + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
  }
};

TEST_F(EnumNames, ReceivedInvoiceAmountsFollowTheMikrosaldoSetting) {
  using namespace received_invoice;
  THeader h;
  h.Real(kInvoiced, 1000);
  h.Real(kFurtherAmount, 21);
  h.Real(kPaid, 400);
  h.Real(kMsInvoiced, 1100);
  h.Real(kMsPaid, 1100);
  h.Real(kVat1, 150);
  h.Real(kVat2, 300);
  struct Case {
    bool mikrosaldo;
    double invoiced, paid, remaining;
    bool vatCovered;
  };
  // With the setting off, 1000 + 21 = 1021 is invoiced, 400 paid and 621 left, and 400 does not
  // reach the VAT of 150 + 300 = 450. With it on, the Ms fields count: 1100 against 1100 leaves 0,
  // and the VAT is covered.
  for (const Case& c : {Case{false, 1021, 400, 621, false}, Case{true, 1100, 1100, 0, true}}) {
    InsMSaldoHook.Set([&] { return c.mikrosaldo; });
    EXPECT_DOUBLE_EQ(ReceivedInvoiceInvoiced(h.b.data()), c.invoiced);
    EXPECT_DOUBLE_EQ(ReceivedInvoicePaid(h.b.data()), c.paid);
    EXPECT_DOUBLE_EQ(ReceivedInvoiceRemaining(h.b.data()), c.remaining);
    EXPECT_EQ(ReceivedInvoiceVatCovered(h.b.data()), c.vatCovered);
    EXPECT_DOUBLE_EQ(ReceivedInvoicePaidAdjusted(h.b.data()), 1000);
  }
  // Paid exactly the VAT, with negative amounts of a credit note.
  InsMSaldoHook.Reset();
  h.Real(kPaid, -450);
  h.Real(kVat1, -150);
  EXPECT_TRUE(ReceivedInvoiceVatCovered(h.b.data()));
}

TEST_F(EnumNames, OverdueDaysCountToTheWorkingDateOnlyWhileUnpaid) {
  using namespace received_invoice;
  const TDayNumber due = DMYToDate(10, 3, 2024);
  THeader h;
  h.Real(kInvoiced, 500);
  h.Real(kPaid, 500);
  h.Long(kDueDate, due);
  h.Long(kPaymentDate, due + 5);
  SetWorkingDate(DMYToDate(1, 6, 2024));
  EXPECT_EQ(ReceivedInvoiceOverdueDays(h.b.data()), 5);  // fully paid 5 days late
  h.Real(kPaid, 100);
  // 100 of 500 is paid, so the payment date no longer counts and the days run to the working date:
  // 83 from 10 March to 1 June.
  EXPECT_EQ(ReceivedInvoiceOverdueDays(h.b.data()), DMYToDate(1, 6, 2024) - due);
  SetWorkingDate(DMYToDate(1, 3, 2024));
  // Days before the due date come out negative and are not cut to 0.
  EXPECT_EQ(ReceivedInvoiceOverdueDays(h.b.data()), -9);
  InitDates();
}

TEST_F(EnumNames, ProgramWideAccessors) {
  EXPECT_TRUE(IsDoubleEntry());
  AccountingModeFlagHook.Set([] { return true; });
  // The answer is the opposite of the flag: a set flag means no double entry.
  EXPECT_FALSE(IsDoubleEntry());

  EXPECT_FALSE(AnyDimensionInUse());
  // One dimension in use is enough for a yes.
  DimensionSwitchHook.Set([](int d) { return d == 5; });
  EXPECT_TRUE(AnyDimensionInUse());

  EXPECT_EQ(CurrentUserLevel(), 0);
  LoggedInUserHook.Set([] { return TLoggedInUserView{true, "NOVAK", 3}; });
  EXPECT_EQ(CurrentUserLevel(), 3);

  for (char in : {'A', 'B', 'C', 'a', ' ', '\0'}) {
    char d = in;
    NormalizeTransferDrive(d);
    // Whatever is not a capital 'B' becomes 'A', even 'C', a blank or a zero character.
    EXPECT_EQ(d, in == 'B' ? 'B' : 'A') << int(in);
  }
}

TEST_F(EnumNames, FitWindowToScreen) {
  struct Case {
    TWindowRect in, out;
    int columns, rows;
  };
  // The width becomes the whole screen. A bottom on or below the last row becomes half the rows:
  // 25 / 2 = 12, for 50 as well as for 25. Rows 10 to 12 are replaced by 2 to 5, and so is a
  // window whose halved bottom, 60 / 2 = 30, lies above its top of 40.
  const Case cases[] = {
      {{1, 3, 40, 50}, {1, 3, 80, 12}, 80, 25}, {{1, 10, 80, 12}, {1, 2, 80, 5}, 80, 25},
      {{5, 3, 40, 25}, {1, 3, 94, 12}, 94, 25},  // a bottom on the last row is halved too
      {{5, 3, 40, 24}, {1, 3, 80, 24}, 80, 25}, {{1, 40, 80, 60}, {1, 2, 80, 5}, 80, 60},  // halved above the top
  };
  for (const auto& c : cases) {
    // The hook refers to the case of this pass, so it is set anew for each one.
    ScreenSizeHook.Set([&] { return TScreenSize{c.columns, c.rows}; });
    TWindowRect w = c.in;
    FitWindowToScreen(w);
    EXPECT_EQ(w.left, c.out.left);
    EXPECT_EQ(w.top, c.out.top);
    EXPECT_EQ(w.right, c.out.right);
    EXPECT_EQ(w.bottom, c.out.bottom) << int(c.in.top) << "," << int(c.in.bottom);
  }
}

}  // namespace
}  // namespace orb::common
