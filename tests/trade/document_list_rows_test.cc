// The lines of the trade-document lists: the status, lead and flag
// characters and the cells of the columns, the layouts by kind and key, the
// number heading by the width setting, the Ctrl-key hints, the frame texts
// of the pick mode, the search key of the unpaid orders, and the F-key hint
// line of the issued invoices as the list writes it.
#include <gtest/gtest.h>

#include <functional>

#include "base/kamenicky.h"
#include "common/amount_pictures.h"
#include "common/shell_values.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "trade/core/document_list_rows.h"
#include "trade/screens/document_lists.h"
#include "trade_fixture.h"
#include "ui/kit/hint_lines.h"

namespace orb::trade::test {
namespace {

// Compares the strings the trade lists write with literal bytes, for headers built by Invoice with
// a few fields changed. Row cells, headings, Ctrl hints and frame texts are checked as returned
// values, and only the hint line test calls OpenPair and reads the drawn screen row. Expected
// texts with Czech letters go through K, because those results are one-byte Kamenický text while
// this source is UTF-8. Amount settings, shell settings, the saldo hook and the list state are
// shared by the whole process, so a test that changes them puts them back at its end.
std::string K(std::string_view utf8) { return Utf8ToKamenicky(utf8); }

// One change to a fresh header and the piece of row text it must produce; no case sees the changes
// of another.
struct TCellCase {
  const char* name;
  std::function<void(TTradeDocumentHeader&)> set;
  std::function<std::string(const TTradeDocumentHeader&)> part;
  std::string expected;  // Kamenický bytes
};

TEST_F(TTradeTest, CellsOfTheInvoiceList) {
  const TTradeListContext c{0, dkFaktura, 1, dvLinesText};
  auto status = [](const TTradeDocumentHeader& h) { return std::string(1, RowStatusChar(h)); };
  auto lead = [c](const TTradeDocumentHeader& h) { return std::string(1, LeadChar(h, c, true)); };
  // Characters five and six of the flags text; the VAT closing case below looks at the one before
  // them, index 3.
  auto flags56 = [](const TTradeDocumentHeader& h) { return PaymentFlagsText(h).substr(4, 2); };
  auto cell = [c](uint8_t column) {
    // Both values are captured by copy, because the returned function is stored in the table and
    // runs after cell has returned.
    return [c, column](const TTradeDocumentHeader& h) { return ListColumnCell(column, h, c); };
  };
  // Cases that set two fields fix which test wins: type 2 with the stock flag gives "n" and not
  // "z", a paid document in a 00 period gets the paid mark, and the year 1992 hides a posting that
  // would otherwise read "L3".
  const TCellCase cases[] = {
      {"document type 2", [](auto& h) { h.TYPFAKT = 2; }, status, "n"},
      {"stock invoice", [](auto& h) { h.SKLADOVAFA = 1; }, status, "z"},
      {"type 2 before the stock flag", [](auto& h) { h.TYPFAKT = 2, h.SKLADOVAFA = 1; }, status, "n"},
      {"a 00 period", [](auto& h) { h.OBDOBI = "00-05"; }, status, "\xFE"},
      {"a copy", [](auto& h) { h.AKTZALOHA = 1; }, status, "*"},
      {"a predecessor", [](auto& h) { h.ODKAZFA = "2024001"; }, status, "+"},
      {"an ordinary invoice", [](auto&) {}, status, " "},
      {"unpaid in a 00 period", [](auto& h) { h.OBDOBI = "00-05"; }, lead, "\xFE"},
      {"paid in a 00 period: the paid test first", [](auto& h) { h.OBDOBI = "00-05", h.UHRADKCS = 100.0; }, lead,
       "\xFF"},
      {"paid", [](auto& h) { h.UHRADKCS = 100.0; }, lead, "\xFF"},
      {"posted, closing 3", [](auto& h) { h.LIKVI143 = 1, h.CISUZ143 = 3; }, flags56, "L3"},
      {"closing 255", [](auto& h) { h.CISUZ143 = 255; }, flags56, "\xFA\xFB"},
      {"no closing", [](auto&) {}, flags56, "\xFA\xFA"},
      {"1992 whatever its posting", [](auto& h) { h.ROK = 1992, h.LIKVI143 = 1, h.CISUZ143 = 3; }, flags56, "\xFE\xFE"},
      {"VAT closing", [](auto& h) { h.UZAV_DPH = 1; }, [](auto& h) { return PaymentFlagsText(h).substr(3, 1); },
       "\x7F"},
      {"paid in cash", [](auto& h) { h.FORMAUHR = 4; }, cell(6), K("Hotově")},
      {"due 15.03.", [](auto&) {}, cell(6), "15-03 "},
      {"due 15.03., printed", [](auto& h) { h.DENTISKU = D(2, 3, 2024); }, cell(6), "15-03\xFB"},
      {"production 1234 thousandths", [](auto& h) { h.POZADAVEK = 1234; }, cell(21), "     1.23"},
      {"exported in the export list", [](auto& h) { h.DENXPORT = D(4, 3, 2024); },
       [](auto& h) {
         return ListColumnCell(8, h, TTradeListContext{4, dkFaktura, 1, 0});
       },
       "x03-24"},
      {"not printed", [](auto&) {}, cell(20), "\xFA"},
  };
  for (const TCellCase& t : cases) {
    // The amount is 100 with nothing paid, so a case that sets UHRADKCS to 100.0 makes the
    // document fully paid. The due date of 15.03. also comes from here.
    TTradeDocumentHeader h = Invoice("2024001", 100, 0);
    // Set before the case runs, so that the 1992 case can overwrite it.
    h.ROK = 2024;
    t.set(h);
    EXPECT_EQ(t.part(h), t.expected) << t.name;
  }
}

TEST_F(TTradeTest, LayoutsByKindAndKey) {
  using V = std::vector<uint8_t>;
  // Comparing vectors checks the order too: column 7 stands before column 6 here.
  EXPECT_EQ(ListLayout(dkFaktura, 1), (V{1, 2, 3, 4, 5, 7, 6, 8, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(ListLayout(dkDodaciList, 16), (V{32, 1, 2, 3, 4, 5, 16, 20, 8, 7}));
  EXPECT_EQ(ListLayout(dkKalkulace, 3), (V{4, 1, 22, 21, 23, 24, 25, 26, 27, 28}));
  // The layout of key 3 with column 3 put in front of it.
  EXPECT_EQ(ListLayout(dkKalkulace, 19), (V{3, 4, 1, 22, 21, 23, 24, 25, 26, 27, 28}));
  EXPECT_EQ(ListLayout(dkProdejka, 6), (V{6, 1, 2, 3, 4, 5, 7, 8, 10, 11, 12, 13, 14, 15}));
  // Key 17 has no layout: the line is its lead character and the currency
  // mark only.
  EXPECT_TRUE(ListLayout(dkFaktura, 17).empty());
  const TTradeDocumentHeader h = Invoice("2024001", 100, 0);
  EXPECT_EQ(ListLayoutRow(h, TTradeListContext{0, dkFaktura, 17, 0}, false), "    ");
  // Every cell is as wide as its heading less the blank after it.
  for (int key : {1, 2, 3, 7, 14, 16, 20, 22})
    for (uint8_t column : ListLayout(dkFaktura, key))
      EXPECT_EQ(ListColumnCell(column, h, TTradeListContext{}).size() + 1, ListColumnHeading(column, dkFaktura).size())
          << int(column);
}

TEST_F(TTradeTest, NumberHeadingFollowsTheWidthSetting) {
  // With width 10 the number heading takes 12 characters and the symbol heading 11, the closing
  // blank included; with width 6 they take 8 and 7, and the symbol's title gets shorter to fit.
  common::AmountPictureSettings.delkaFaVs = 10;
  EXPECT_EQ(ListColumnHeading(1, dkFaktura), "    FAKTURA ");
  EXPECT_EQ(ListColumnHeading(2, dkFaktura), "VAR.SYMBOL ");
  common::AmountPictureSettings.delkaFaVs = 6;
  EXPECT_EQ(ListColumnHeading(1, dkFaktura), "FAKTURA ");
  EXPECT_EQ(ListColumnHeading(1, dkDodaciList), K("DODACÍ  "));
  EXPECT_EQ(ListColumnHeading(2, dkFaktura), "VAR.S. ");
  common::ResetAmountPictureSettings();
}

TEST_F(TTradeTest, CtrlHintsOfTheKinds) {
  for (TTradeDocumentKind kind : {dkDodaciList, dkProdejka}) {
    const std::string hints = TradeListCtrlHints(kind, true, true);
    // The literal is split after \x01 because a hex escape takes in every hex digit that follows:
    // written in one piece, the F and the 5 would become part of the escape.
    EXPECT_EQ(hints.find("\x01"
                         "F5"),
              std::string::npos)
        << int(kind);
    EXPECT_EQ(hints.find("\x01"
                         "F6"),
              std::string::npos)
        << int(kind);
    // Position 0 means that this hint opens the line, not merely that it occurs.
    EXPECT_EQ(hints.find("\x01"
                         "F2\x01-Odpis "),
              0u)
        << int(kind);
  }
  EXPECT_EQ(TradeListCtrlHints(dkFaktura, false, true), K("\x01"
                                                          "F3\x01-Form \x01"
                                                          "F5\x01-Připom \x01"
                                                          "F6\x01-Hist \x01"
                                                          "F7\x01-Pohled \x01"
                                                          "ENTER\x01-Imp "
                                                          "\x01<+>\x01-Výběr \x01P\x01-Poznámky "));
  // Only received orders offer the import of a realisation.
  EXPECT_NE(TradeListCtrlHints(dkPrijataObjednavka, false, false).find("Import realizace"), std::string::npos);
  EXPECT_EQ(TradeListCtrlHints(dkVystavenaObjednavka, false, false).find("Import realizace"), std::string::npos);
}

TEST_F(TTradeTest, PickFrameShowsTheOpenAmountOrTheCurrencyTotal) {
  TTradeDocumentHeader h = Invoice("2024001", 1000, 400);
  // 1000 invoiced less 400 paid leaves 600 open.
  EXPECT_EQ(PickFrameAmountText(h), "[" + common::TrimText(common::FormatAmountForPrint(600)) + "]");
  h.KODMENY = "EUR";
  h.KURZ = 24.2;
  h.FAKTUKCS = 2420.0;
  // 2420 at a rate of 24.2 is 100 in the currency; the 400 already paid is not taken off.
  EXPECT_EQ(PickFrameAmountText(h), "[" + common::TrimText(common::FormatAmountForPrint(100)) + " EUR]");
  // A rate of 1 drops the currency text although KODMENY still says EUR.
  h.KURZ = 1.0;
  EXPECT_EQ(PickFrameAmountText(h).find("EUR"), std::string::npos);
  // The reminder note: bracketed until the invoice is paid, bare and
  // emphasised once it is paid and the note not settled.
  h.PRIPOMINKA = "Vratit obaly";
  // Starts as true so that the false expected below proves the call writes the flag.
  bool emphasised = true;
  EXPECT_EQ(ReminderNoteFrameText(h, emphasised), "[Vratit obaly]");
  EXPECT_FALSE(emphasised);
  // Equals FAKTUKCS as set above, so the invoice now counts as paid.
  h.UHRADKCS = 2420.0;
  EXPECT_EQ(ReminderNoteFrameText(h, emphasised), "Vratit obaly");
  EXPECT_TRUE(emphasised);
  h.SPLNENO = D(1, 4, 2024);
  EXPECT_EQ(ReminderNoteFrameText(h, emphasised), "[Vratit obaly]");
}

TEST_F(TTradeTest, SearchOfTheUnpaidOrderFallsAmongTheUnpaid) {
  TTradeDocumentHeader h{};
  SetTradeSearchValue(h, 11, "2024001", 0, 0);
  const std::string key = TradeSearchKey(h, 11);
  TTradeDocumentHeader unpaid = Invoice("2024001", 50, 0);
  // The search header holds just the number typed in, yet its key must equal that of an invoice
  // with 50 still to pay, or the search would land elsewhere in the index.
  EXPECT_EQ(key, Key(unpaid, 11));
  // Two empty keys would also compare equal.
  EXPECT_FALSE(key.empty());
  EXPECT_EQ(TradeSearchField(7, dkFaktura).Width, 40);
  EXPECT_EQ(TradeSearchField(17, dkFaktura).Width, 0);
}

TEST_F(TTradeTest, HintLineOfTheIssuedInvoices) {
  recfile::TRecordFile* f = OpenPair();
  ASSERT_TRUE(recfile::AddRecordWithKeys(f, HeaderBytes(Invoice("2024001", 100, 0))));
  TradeListState().ModuleCode = 0;
  // Each call draws the hints again and then reads the screen row, so a changed setting shows at
  // once.
  auto shown = [&] {
    ShowTradeListHints(f);
    return Row(24);
  };
  EXPECT_NE(shown().find("F2-Filtr F3-Nový F4-Oprav F5-Kopie F6-Úhrada F7-Třídění F8-Zruš F9-Tisk"), std::string::npos)
      << shown();
  shell::GlobalSettings().ZakazatKlavesuUhrad_F6 = true;
  EXPECT_NE(shown().find("F5-Kopie F7-Třídění"), std::string::npos) << shown();
  // Put back before the hook is set, so that the next check shows the hook alone removing F6.
  shell::GlobalSettings().ZakazatKlavesuUhrad_F6 = false;
  common::InsMSaldoHook.Set([] { return true; });
  EXPECT_NE(shown().find("F5-Kopie F7-Třídění"), std::string::npos) << shown();
  common::InsMSaldoHook.Reset();
  TradeListState() = TTradeListState{};
}

}  // namespace
}  // namespace orb::trade::test
