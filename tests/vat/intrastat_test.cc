// Intrastat: the goods-movement record and its keys, the text imports of the
// code lists (with iconv as the oracle of the files' code pages), the goods
// codes' lookup and rows, the settings in the global register, the dialogs
// of a run and of one invoice, the protocols' list and the on-line item.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/core/global_register.h"
#include "codelists/core/material_groups.h"
#include "codelists/screens/intrastat_lists.h"
#include "common/codepage.h"
#include "common/num_picture.h"
#include "exchange/core/dbf_file.h"
#include "exchange/core/dbf_settings.h"
#include "invoices/screens/received_invoice_form.h"
#include "platform/keys.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "trade/screens/document_entry_screen.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_screen.h"
#include "ui/lists/browse_loop.h"
#include "vat/core/intrastat_import.h"
#include "vat/core/intrastat_online.h"
#include "vat/screens/intrastat_code_lists.h"
#include "vat/screens/intrastat_menu.h"
#include "vat/screens/intrastat_movements.h"
#include "codelists/dimension_lists_fixture.h"
#include "vat/vat_fixture.h"

namespace orb::vat::test {
namespace {

using codelists::Pad;
using codelists::test::AddTo;
using codelists::test::InKeyOrder;
using codelists::test::Typed;
using ::testing::HasSubstr;
using ::testing::Not;
using namespace platform;

// The bytes iconv makes of a UTF-8 text in another code page.
std::string Iconv(const std::string& utf8, const char* codePage) {
  // A file of this process alone: the tests run side by side.
  static int calls = 0;
  // The counter keeps successive calls within one process apart, as the process id does for
  // parallel processes.
  const std::string in =
      ::testing::TempDir() + "/intrastat_iconv_" + std::to_string(getpid()) + "_" + std::to_string(++calls) + ".txt";
  // The unnamed stream is destroyed at the end of the statement, so the text is flushed and closed
  // before iconv opens the file.
  std::ofstream(in, std::ios::binary) << utf8;
  const std::string command = std::string("iconv -f UTF-8 -t ") + codePage + " " + in;
  FILE* p = popen(command.c_str(), "r");
  std::string out;
  char buffer[512];
  // Appending by length keeps zero bytes in the output; a null pipe ends the loop before fread is
  // reached, and the failure is reported just below.
  for (size_t n; p != nullptr && (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  // pclose returns the exit status of the command, so a character that the target code page cannot
  // hold fails the test too. ADD_FAILURE does not leave the function: the input file is still
  // removed and whatever was read is returned.
  if (p == nullptr || pclose(p) != 0) ADD_FAILURE() << "iconv failed: " << command;
  std::filesystem::remove(in);
  return out;
}

// Fixture of the Intrastat tests. Messages that would go to the user are caught by hooks and kept
// as UTF-8 for the expectations, while lists, register, settings and switches are global state
// that TearDown puts back, so that one test cannot influence the next.
class IntrastatTest : public TVatTest {
 protected:
  void SetUp() override {
    TVatTest::SetUp();
    // The program's texts arrive in the Kamenicky code; converting them here lets a test compare
    // them with ordinary UTF-8 literals.
    WarningHook.Set([this](std::string_view t) { warnings.push_back(KamenickyToUtf8(t)); });
    // The exchange window confirmed with the files in Latin 2.
    exchange::DbfExchangeDialogHook.Set([](exchange::TDbfExchangeSettings&) {
      // The hook plays the user's part: it chooses the code page the import will read with, and
      // its true result stands for confirming the window.
      exchange::ExchangeCodePage() = common::cpLatin2;
      return true;
    });
    ReportHook.Set([this](std::string_view t) { reports.push_back(KamenickyToUtf8(t)); });
  }
  // Runs whether or not the test closed its own files, so the close calls here also meet lists
  // that are already closed or were never opened. The hooks set in SetUp capture this fixture and
  // have to be reset before it is destroyed.
  void TearDown() override {
    for (int l = 0; l < ilListCount; ++l) CloseIntrastatList(TIntrastatList(l));
    CloseIntrastatMovementFile();
    codelists::CloseIntrastatUnits();
    codelists::CloseRegionList();
    codelists::CloseGlobalRegister();
    codelists::UnattendedCodeListImport = false;
    FreeIntrastatSettings();
    ResetIntrastatSwitches();
    CurrentAdditionalGoodsCode().clear();
    exchange::ExchangeCodePage() = common::cpLatin2;
    // The dialog tests set 0 or 1 to start on a particular field; a value left behind would move
    // the cursor in a later test's dialog and misdirect its scripted keys.
    ui::DialogState().DialogStartField = -1;
    exchange::DbfExchangeDialogHook.Reset();
    WarningHook.Reset();
    ReportHook.Reset();
    // The unattended import test leaves its hook set, with a lambda that refers to a local vector,
    // so it is cleared here.
    ProgramLogHook.Reset();
    TVatTest::TearDown();
  }
  // Binary mode keeps the bytes exactly as converted, line ends included. An existing file of the
  // same name is truncated, which the replacement test relies on when it writes CIS_DODP.TXT a
  // second time.
  static void WriteText(const std::string& folder, const std::string& name, const std::string& bytes) {
    const std::string native = shell::NativePath(folder);
    std::filesystem::create_directories(native);
    std::ofstream(native + "/" + name, std::ios::binary) << bytes;
  }
  // Reads the records through key 1, so results come in code order whatever order the list is
  // currently browsed in. The list must be open, and R must be the record type belonging to it.
  template <typename R>
  static std::vector<R> All(TIntrastatList l) {
    return InKeyOrder<R>(IntrastatCodeList(l).File, 1);
  }
  // Leaves the register open after reading. It is called repeatedly in a loop, so it depends on
  // OpenGlobalRegister accepting a register that is already open.
  static std::string Register(std::string_view key) {
    codelists::OpenGlobalRegister();
    return codelists::WriteGlobalRegisterEntry(codelists::GlobalRegister().File, 1, kIntrastatSection, key, "?", "");
  }
  // Unlike Register, closes the register again after the write.
  static void SetRegister(std::string_view key, std::string_view value) {
    codelists::OpenGlobalRegister();
    codelists::WriteGlobalRegisterValue(codelists::GlobalRegister().File, kIntrastatSection, key, value);
    codelists::CloseGlobalRegister();
  }
  std::vector<std::string> warnings, reports;
};

// Key fields must have one fixed form before a key is built, since the same code written as "5" or
// "05" would otherwise give two different keys. The test normalises first and builds the keys
// afterwards.
TEST_F(IntrastatTest, AMovementIsNormalisedAndKeyedByItsDeclarationFields) {
  TIntrastatMovement m{};
  m.KODZBOZI = "84713000";
  m.STATODESL = "DE";
  m.STATPUVURC = "CN";
  m.KRAJ = "05";
  m.TRANSAKCE = "1";
  m.DODPODM = "EXW";
  m.DRUHDOPR = "3";
  m.STATZNAK = "0";
  m.ZVLPOHYB = "ST";
  m.POPIS = "Notebook \"Lehky\" 15\"";
  m.FAKTURA = "123";
  m.DOKLAD = "77";
  NormalizeIntrastatMovement(m);
  // Region and transaction are right-aligned with a blank, so "05" loses its zero and "1" becomes
  // " 1"; the statistical sign is filled with a zero instead, so "0" becomes "00".
  EXPECT_EQ(m.KRAJ.str(), " 5");
  EXPECT_EQ(m.TRANSAKCE.str(), " 1");
  EXPECT_EQ(m.STATZNAK.str(), "00");
  // A quotation mark is replaced by one blank, not removed, which is why two blanks stand on
  // either side of Lehky.
  EXPECT_EQ(m.POPIS.str(), Pad("Notebook  Lehky  15 ", 60));
  // Invoice and document numbers are right-aligned to widths of 10 and 6, so as text they sort
  // like numbers.
  EXPECT_EQ(m.FAKTURA.str(), "       123");
  EXPECT_EQ(m.DOKLAD.str(), "    77");
  // Key 1 joins the fixed-width fields without separators: 84713000, DE, CN, " 5", " 1", EXW, 3,
  // 00, ST. A field of the wrong width would shift everything after it.
  EXPECT_EQ(BuildIntrastatMovementKey(m, 1), "84713000DECN 5 1EXW300ST");
  // Key 2 is the sort key of the leading part of the normalised description, shorter than the 60
  // characters stored.
  EXPECT_EQ(BuildIntrastatMovementKey(m, 2), common::MakeSortKey("Notebook  Lehky  15           "));
  // A key number without a definition yields an empty string.
  EXPECT_EQ(BuildIntrastatMovementKey(m, 3), "");
  SetPeriod("03-05");
  // The period "03-05" is month and year: the year picks the folder INT_2005 and both parts go
  // into the file name as 0305. The letter before them separates receipts (P) from dispatches (O),
  // so the two directions do not share a file.
  EXPECT_THAT(IntrastatMovementFileName(idReceipts), ::testing::EndsWith("!_INTRAS\\INT_2005\\INTP0305"));
  EXPECT_THAT(IntrastatMovementFileName(idDispatches), ::testing::EndsWith("!_INTRAS\\INT_2005\\INTO0305"));
}

// The caller states how many fields it wants. Missing ones come back empty, surplus ones are
// dropped, and a trailing carriage return is cut off. The line is limited to 255 characters as a
// whole: "AB|" takes 3, so 252 of the 300 x's remain.
TEST_F(IntrastatTest, ImportLinesRefuseAnEmptyFieldBeforeAFilledOneAndStopAt255) {
  struct {
    std::string line;
    size_t count;
    std::vector<std::string> fields;
    bool shifted;
  } cases[] = {
      {"ABC|Nový název\r", 2, {"ABC", "Nový název"}, false},
      {"|Nový název", 2, {"", "Nový název"}, true},
      {"84713000||Počítače", 3, {"84713000", "", "Počítače"}, true},
      {"LTR|", 2, {"LTR", ""}, false},
      {"LTR", 2, {"LTR", ""}, false},
      {"84713000|KUS|text|navic", 3, {"84713000", "KUS", "text"}, false},
      {"AB|" + std::string(300, 'x'), 2, {"AB", std::string(252, 'x')}, false},
  };
  for (const auto& c : cases) {
    const TIntrastatImportLine got = SplitIntrastatImportLine(c.line, c.count);
    EXPECT_EQ(got.fields, c.fields) << c.line;
    // shifted means an empty field with a filled one after it. "|Nový název" is shifted, because
    // its text may belong to another column; "LTR|" is not, because nothing follows the empty
    // field and the code is still usable.
    EXPECT_EQ(got.shifted, c.shifted) << c.line;
  }
}

// Each list imported from the Intrastat folder in Latin 2 (CP852, the exchange's
// default code page): what the file adds, what it leaves out, and a second
// import that changes nothing.
TEST_F(IntrastatTest, EachListImportsItsTextFile) {
  struct {
    TIntrastatList list;
    const char* file;
    // Kept in UTF-8 and converted by iconv, so the expected bytes do not come from the program's
    // own conversion tables.
    std::string utf8;
    // Key 1 of each stored record with its row under order 1, in key order.
    std::vector<std::pair<std::string, std::string>> rows;
    // Skipped counts lines whose code has a form the list does not take, such as "ab" or
    // "A1234567"; refused counts lines with an empty field before a filled one. The goods codes
    // show both: of four lines, two are added, A1234567 is skipped and the one with no unit is
    // refused.
    int added, skipped, refused;
  } cases[] = {
      {ilGoodsCodes,
       "CIS_KN8.TXT",
       "84713000|KUS|Počítače přenosné\n84713000||Počítače\nA1234567|KUS|mimo rozsah\n123|ZZZ|Krátký kód\n",
       {{"123     ",
         "\xFF"
         "123      " +
             Pad("Krátký kód"_kam, 65)},
        {"84713000", " 84713000 " + Pad("Počítače přenosné"_kam, 65)}},
       2,
       1,
       1},
      {ilDeliveryTerms,
       "CIS_DODP.TXT",
       "ABC|Nový název\n|Bez kódu\nEXW|Ze závodu\nab|malá\n",
       {{"ABC", " ABC  " + Pad("Nový název"_kam, 50)}, {"EXW", " EXW  " + Pad("Ze závodu"_kam, 50)}},
       2,
       1,
       1},
      {ilTransportKinds,
       "CIS_DR~1.TXT",
       "3|Silniční doprava\nX|písmeno\n",
       {{"3", "   3 " + Pad("Silniční doprava"_kam, 40)}},
       1,
       1,
       0},
      {ilAdditionalGoodsCodes,
       "CIS_ST~1.TXT",
       "84713000|5|Přenosné do 10 kg\n84713000||bez třídy\n",
       {{"8471300005", " 84713000 05 " + Pad("Přenosné do 10 kg"_kam, 65)}},
       1,
       0,
       1},
      {ilMovementCodes,
       "CIS_KO~1.TXT",
       "st|Zvláštní\nST|Standardní pohyb\n",
       {{"ST", " ST  " + Pad("Standardní pohyb"_kam, 40)}},
       1,
       1,
       0},
      {ilTransactions,
       "CIS_TR~1.TXT",
       "1|Koupě nebo prodej\n11|Přímý nákup\n",
       {{" 1", "  1  " + Pad("Koupě nebo prodej"_kam, 53)}, {"11", " 11  " + Pad("Přímý nákup"_kam, 53)}},
       2,
       0,
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The vector belongs to the fixture and would otherwise carry the warnings of the previous
    // list into the count checked below.
    warnings.clear();
    WriteText(shell::GetIntrastatFolder(), c.file, Iconv(c.utf8, "CP852"));
    OpenIntrastatList(c.list);
    TIntrastatCodeList& l = IntrastatCodeList(c.list);
    ImportIntrastatListTxt(c.list, l.File);
    EXPECT_EQ(LastIntrastatImportCounts().added, c.added);
    EXPECT_EQ(LastIntrastatImportCounts().skipped, c.skipped);
    EXPECT_EQ(LastIntrastatImportCounts().refused, c.refused);
    // Only refused lines call for a warning. The transport kinds skip the line with X and refuse
    // none, so they must stay silent.
    EXPECT_EQ(warnings.size(), c.refused > 0 ? 1u : 0u);
    if (c.refused > 0 && !warnings.empty()) {
      EXPECT_THAT(warnings[0], HasSubstr("řádky s prázdným polem"));
    }
    // Reads raw bytes because the record type differs from list to list; the buffer must be at
    // least as long as the longest of them. Clearing the key position makes a walk start at the
    // first record, so the lambda can be called again after the second import.
    auto rowsNow = [&] {
      std::vector<std::pair<std::string, std::string>> got;
      recfile::ClearKeyPosition(l.File, 1);
      uint8_t r[128];
      int32_t n = 0;
      std::string key;
      while (recfile::ReadNextByKey(l.File, r, 1, n, key)) got.push_back({key, IntrastatListRow(c.list, r, 1)});
      // The loop ends with a read that finds no further record, and the engine's status is reset
      // so that this does not carry over into the next operation.
      recfile::ResetEngineStatus();
      return got;
    };
    EXPECT_EQ(rowsNow(), c.rows);
    ImportIntrastatListTxt(c.list, l.File);
    // The counts describe the latest import alone. For the goods codes the figure falls from 2 to
    // 0, because both codes are now found by their keys.
    EXPECT_EQ(LastIntrastatImportCounts().added, 0);
    EXPECT_EQ(rowsNow(), c.rows);
    CloseIntrastatList(c.list);
  }
}

// The import merges and does not mirror the file: the second file holds just ABC, whose name is
// replaced, while DDP from the first file remains.
TEST_F(IntrastatTest, AKnownCodeGetsTheNewNameAndCodesMissingFromTheFileStay) {
  OpenIntrastatList(ilDeliveryTerms);
  recfile::TRecordFile* f = IntrastatCodeList(ilDeliveryTerms).File;
  WriteText(shell::GetIntrastatFolder(), "CIS_DODP.TXT", "ABC|Stary\nDDP|Dodano clo placeno\n");
  ImportIntrastatListTxt(ilDeliveryTerms, f);
  WriteText(shell::GetIntrastatFolder(), "CIS_DODP.TXT", Iconv("ABC|Nový název\n", "CP852"));
  ImportIntrastatListTxt(ilDeliveryTerms, f);
  EXPECT_EQ(LastIntrastatImportCounts().replaced, 1);
  const auto got = All<TDeliveryTermsRecord>(ilDeliveryTerms);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].NAZEV.str(), Pad("Nový název"_kam, 50));
  EXPECT_EQ(got[1].NAZEV.str(), Pad("Dodano clo placeno", 50));
  EXPECT_EQ(GetDeliveryTermsName("ABC"), Pad("Nový název"_kam, 50));
  // An unknown code gives question marks padded to the width of a name, so the result fits the
  // same column as a real one.
  EXPECT_EQ(GetDeliveryTermsName("XYZ"), Pad("???", 50));
  CloseIntrastatList(ilDeliveryTerms);
  // The lookup does not open the list itself: the code that was found a moment ago is unknown once
  // the list is closed.
  EXPECT_EQ(GetDeliveryTermsName("ABC"), Pad("???", 50));
}

// This path differs from the dialog import in three ways: the files are read from the temporary
// folder, under long names such as CIS_DRUDO.TXT, and in CP1250 without asking for a code page.
TEST_F(IntrastatTest, TheUnattendedImportTakesEveryListFromTheWorkFolderInWindows1250) {
  exchange::DbfExchangeDialogHook.Set([](exchange::TDbfExchangeSettings&) {
    ADD_FAILURE() << "no dialog in the unattended mode";
    return false;
  });
  std::vector<std::string> logged;
  // With nobody at the screen the counts go to the program log, so they are collected from there.
  ProgramLogHook.Set([&](std::string_view t) { logged.push_back(KamenickyToUtf8(t)); });
  const std::string temp = shell::GetTempFolder();
  WriteText(temp, "CIS_KN8.TXT", Iconv("84713000|KUS|Počítače přenosné\n", "CP1250"));
  WriteText(temp, "CIS_TRANS.TXT", Iconv("1|Koupě\n", "CP1250"));
  WriteText(temp, "CIS_KODPOHYBU.TXT", Iconv("ST|Běžný\n", "CP1250"));
  WriteText(temp, "CIS_STATZNAK.TXT", Iconv("84713000|05|Těžké\n", "CP1250"));
  WriteText(temp, "CIS_DRUDO.TXT", Iconv("3|Silniční\n", "CP1250"));
  WriteText(temp, "CIS_DODP.TXT", Iconv("EXW|Ze závodu\n|chybný\n", "CP1250"));
  WriteText(temp, "CIS_NUTS.TXT", Iconv("19|Zlínský\n", "CP1250"));
  WriteText(temp, "CIS_MERJ.TXT", Iconv("KUS|kus\n", "CP1250"));
  ImportIntrastatCodeListsUnattended();
  exchange::DbfExchangeDialogHook.Reset();
  EXPECT_FALSE(codelists::UnattendedCodeListImport);
  // The import leaves the lists closed, so the lookups below need them opened first.
  for (int l = 0; l < ilListCount; ++l) EXPECT_FALSE(IsIntrastatListOpen(TIntrastatList(l)));
  OpenIntrastatList(ilGoodsCodes);
  OpenIntrastatList(ilTransactions);
  OpenIntrastatList(ilAdditionalGoodsCodes);
  OpenIntrastatList(ilDeliveryTerms);
  EXPECT_EQ(GetGoodsCodeText("84713000"), Pad("Počítače přenosné"_kam, 80));
  // The lookup above leaves the record it found in the shared buffer, from which the unit is read.
  // Another goods code lookup in between would overwrite it.
  EXPECT_EQ(GoodsCodeBuffer().DMJ.str(), "KUS");
  EXPECT_EQ(GetTransactionName(" 1"), Pad("Koupě"_kam, 60));
  // The class is normalised before the search: "5" finds the record stored as "05".
  EXPECT_EQ(GetAdditionalGoodsCodeText("84713000", "5"), Pad("Těžké"_kam, 110));
  EXPECT_EQ(GetDeliveryTermsName("EXW"), Pad("Ze závodu"_kam, 50));
  EXPECT_THAT(logged, ::testing::Contains("CIS_KN8.TXT: přidáno 1, přepsáno 0, vynecháno 0"));
  // The line without a code counts as left out here, so the log's last figure covers refused lines
  // as well as skipped ones.
  EXPECT_THAT(logged, ::testing::Contains("CIS_DODP.TXT: přidáno 1, přepsáno 0, vynecháno 1"));
  EXPECT_THAT(logged, ::testing::Contains("CIS_NUTS.TXT: přidáno 1, přepsáno 0, vynecháno 0"));
}

TEST_F(IntrastatTest, AGoodsCodeFieldPadsWithZerosAndANewCodeHasNoUnit) {
  OpenIntrastatList(ilGoodsCodes);
  TGoodsCodeRecord g{};
  g.KOD = "00000123";
  g.POPIS = "Kratky";
  g.DMJ = "KUS";
  // The function takes raw bytes and relies on the list argument to know the layout, so the record
  // type passed in must match that list.
  NormalizeIntrastatListRecord(ilGoodsCodes, reinterpret_cast<uint8_t*>(&g));
  AddTo(IntrastatCodeList(ilGoodsCodes).File, g);
  CloseIntrastatList(ilGoodsCodes);
  ui::TEntryField field = Typed("123");
  uint8_t code = 0;
  std::string message;
  // The check completes a short entry with leading zeros, turning "123" into "00000123", and
  // writes the full code back into the field.
  EXPECT_TRUE(PickGoodsCode(field, code, message)) << message;
  EXPECT_EQ(common::TrimText(field.text), "00000123");
  // The list was closed before the check, which opens what it needs and closes it again, the list
  // of units included.
  EXPECT_FALSE(IsIntrastatListOpen(ilGoodsCodes));
  EXPECT_FALSE(codelists::IsIntrastatUnitListOpen());
  // A new record: "00000000" without a supplementary unit, marked 255 in its row.
  TGoodsCodeRecord fresh{};
  fresh.KOD = "00000000";
  fresh.DMJ = "ZZZ";
  NormalizeIntrastatListRecord(ilGoodsCodes, reinterpret_cast<uint8_t*>(&fresh));
  EXPECT_EQ(IntrastatListRow(ilGoodsCodes, reinterpret_cast<uint8_t*>(&fresh), 1),
            "\xFF"
            "00000000 " +
                Pad("", 65));
  // Order 2 puts the text before the code, but the mark for a missing unit stays in the first
  // column.
  EXPECT_EQ(IntrastatListRow(ilGoodsCodes, reinterpret_cast<uint8_t*>(&fresh), 2), "\xFF" + Pad("", 65) + " 00000000");
  EXPECT_EQ(IntrastatListHeading(ilGoodsCodes, 1), std::string(" KÓD      "_kam) + Pad("POPIS", 65));
  EXPECT_EQ(IntrastatListHeading(ilGoodsCodes, 2), Pad(" POPIS", 65) + std::string(" KÓD       "_kam));
  // Czech uses different plural forms for 1, 3 and 5; the blank after the shortest keeps the frame
  // text equally wide.
  for (auto [count, text] :
       {std::pair{1, " Vybráno : 1    věta"}, {3, " Vybráno : 3    věty"}, {5, " Vybráno : 5    vět "}})
    EXPECT_EQ(KamenickyToUtf8(codelists::MaterialGroupMarkFrameText(count)), text);
}

// Both goods codes get the same class 05, so a match on the class alone could not tell the two
// records apart.
TEST_F(IntrastatTest, AnAdditionalCodeChecksUnderTheCurrentGoodsCode) {
  OpenIntrastatList(ilAdditionalGoodsCodes);
  for (const char* line : {"84713000", "84714100"}) {
    TAdditionalGoodsCodeRecord r{};
    r.KOD = line;
    r.TRIDA = "5";
    r.POPIS = "trida pet";
    NormalizeIntrastatListRecord(ilAdditionalGoodsCodes, reinterpret_cast<uint8_t*>(&r));
    AddTo(IntrastatCodeList(ilAdditionalGoodsCodes).File, r);
  }
  EXPECT_TRUE(HasAdditionalGoodsCodes("84713000"));
  EXPECT_FALSE(HasAdditionalGoodsCodes("84713001"));
  // The goods code has to match as a whole; the first four digits of existing codes are not
  // enough.
  EXPECT_FALSE(HasAdditionalGoodsCodes("8471"));
  // The field holds just the class. The goods code it belongs to is passed through this shared
  // value, which must be set before the check runs.
  CurrentAdditionalGoodsCode() = "84714100";
  ui::TEntryField field = Typed("05");
  uint8_t code = 0;
  std::string message;
  EXPECT_TRUE(ValidateAdditionalGoodsCode(field, code, message)) << message;
  EXPECT_EQ(GetAdditionalGoodsCodeText("84714100", "05"), Pad("trida pet", 110));
  EXPECT_EQ(GetAdditionalGoodsCodeText("84714100", "06"), Pad("???", 110));
}

// The pick list of a check shows the codes of the current goods code only,
// though the list itself is kept in the order of its texts.
TEST_F(IntrastatTest, ThePickListOfAnAdditionalCodeShowsTheCurrentGoodsCodeOnly) {
  OpenIntrastatList(ilAdditionalGoodsCodes);
  recfile::TRecordFile* file = IntrastatCodeList(ilAdditionalGoodsCodes).File;
  // Precondition of the test: under the order of texts the records of different goods codes are
  // mixed, so a plain range of keys in this order could not pick out one goods code.
  ASSERT_EQ(file->CurrentKey, 2);
  for (auto [goods, text] : {std::pair{"84713000", "notebooky"}, {"84714100", "stolni pocitace"}}) {
    TAdditionalGoodsCodeRecord r{};
    r.KOD = goods;
    r.TRIDA = "5";
    r.POPIS = text;
    NormalizeIntrastatListRecord(ilAdditionalGoodsCodes, reinterpret_cast<uint8_t*>(&r));
    AddTo(file, r);
  }
  CurrentAdditionalGoodsCode() = "84714100";
  std::string shown;
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    shown = Screen();
    return true;
  });
  // Queued before the check, because the pick list runs inside it and needs a command that ends
  // it.
  L(platform::kKeyEsc);
  ui::TEntryField field = Typed("07");
  ui::LastEntryCommand() = 41;  // the pick list asked for
  uint8_t code = 0;
  std::string message;
  ValidateAdditionalGoodsCode(field, code, message);
  ui::BrowseCommandHook.Reset();
  // This also proves that the pick list was drawn at all; with an empty capture the next
  // expectation would pass without meaning anything.
  EXPECT_THAT(shown, HasSubstr("stolni pocitace"));
  EXPECT_THAT(shown, Not(HasSubstr("notebooky")));
  // The list is in its original order after the pick list, so the screen that opened it can go on
  // browsing.
  EXPECT_EQ(file->CurrentKey, 2);
}

TEST_F(IntrastatTest, AFreshRegisterGetsTheSixteenKeysWithTheirDefaults) {
  AllocIntrastatSettings();
  // Loading also stores the default of a key missing from the register, which is what the loop
  // over the expected pairs reads back.
  LoadIntrastatSettings();
  const TIntrastatSettings& s = *IntrastatSettingsBlock();
  const std::pair<const char*, const char*> expected[] = {
      {"IntrastatPuvodPodleSklPol", "0"},
      {"IntrastatStatPuvoduKontrola", "1"},
      {"IntrastatPrijeti", "1"},
      {"IntrastatOdeslani", "1"},
      {"Prijeti_Kraj", ""},
      {"Odeslani_Kraj", ""},
      {"Prijeti_Transakce", "1"},
      {"Odeslani_Transakce", "1"},
      {"Odeslani_DodaciPodminky", "XXX"},
      {"Prijeti_DodaciPodminky", "XXX"},
      {"Odeslani_DruhDopravy", "0"},
      {"Prijeti_DruhDopravy", "0"},
      {"Odeslani_ZvlastniPohyb", "ST"},
      {"Prijeti_ZvlastniPohyb", "ST"},
      {"Prijeti_DruhPohybZas", "10,17"},
      {"Odeslani_DruhPohybZas", "50"},
  };
  for (auto [key, value] : expected) EXPECT_EQ(Register(key), value) << key;
  EXPECT_FALSE(s.originFromStockCard);
  EXPECT_TRUE(s.originCheck);
  // The two switches for the directions are kept apart from the settings block, although the same
  // load fills both.
  EXPECT_TRUE(IntrastatSwitches().keepReceipts && IntrastatSwitches().keepDispatches);
  EXPECT_EQ(s.receipts.stockMovementKinds, "10,17");
  EXPECT_EQ(s.dispatches.stockMovementKinds, "50");
  EXPECT_EQ(s.dispatches.deliveryTerms, "XXX");
  EXPECT_EQ(s.receipts.movementCode, "ST");
  EXPECT_EQ(s.receipts.region, "");
  codelists::CloseGlobalRegister();
  // Anything but "1" is off.
  SetRegister("IntrastatPrijeti", "A");
  // An empty value counts as present: the check is switched off and does not fall back to its
  // default "1".
  SetRegister("IntrastatStatPuvoduKontrola", "");
  LoadIntrastatSettings();
  EXPECT_FALSE(IntrastatSwitches().keepReceipts);
  EXPECT_FALSE(IntrastatSettingsBlock()->originCheck);
  // The save writes booleans back as "0" / "1".
  SaveIntrastatSettings();
  // The value is normalised by the round trip: "A" was loaded as off and is saved as "0".
  EXPECT_EQ(Register("IntrastatPrijeti"), "0");
}

TEST_F(IntrastatTest, TheRunDialogStaysUntilADirectionIsTicked) {
  // "Přijetí zboží", "Odeslání zboží", "Protokol zpracování", OK, Zpět.
  ui::DialogState().DialogStartField = 0;
  // Both directions start ticked by default, so one space on each clears it, and confirming is
  // then refused.
  Keys().Key(kKeySpace).Key(kKeyDown).Key(kKeySpace).Key(KeyF(2));  // both off, then OK
  // After the refusal the cursor is back on the first field, so one step down reaches the
  // dispatches.
  Keys().Key(kKeyDown).Key(kKeySpace).Key(KeyF(2));                 // the second one on again
  EXPECT_TRUE(ChooseIntrastatDirections("zpracování dat"_kam)) << Screen();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_THAT(reports[0], HasSubstr("Vyberte typ zpracování."));
  EXPECT_FALSE(IntrastatSwitches().keepReceipts);
  EXPECT_TRUE(IntrastatSwitches().keepDispatches);
  // The choice is stored in the register as well as in the switches, so it becomes the default of
  // the next run.
  EXPECT_EQ(Register("IntrastatPrijeti"), "0");
  EXPECT_EQ(Register("IntrastatOdeslani"), "1");
  Keys().Key(kKeyEsc);
  EXPECT_FALSE(ChooseIntrastatDirections("export dat"));
}

// The movement kinds of the settings form are a set of two-digit codes: a
// three-digit code in it is refused while the field is left, and the
// dialog saves nothing until the set is mended.
TEST_F(IntrastatTest, TheMovementKindsOfTheSettingsAreASetOfTwoDigitCodes) {
  std::vector<std::string> errors;
  ui::EntryErrorHook.Set([&](ui::TEntryScreen&, uint8_t, std::string_view t) { errors.push_back(KamenickyToUtf8(t)); });
  ui::DialogState().DialogStartField = 1;
  // The field starts as "10,17" and becomes "10,17,123", whose last member is too long.
  Keys().Key(kKeyEnd).Type(",123").Key(kKeyEnter);  // refused: the cursor stays
  // Four backspaces take off exactly ",123"; the text typed next gives "10,17,12", the value
  // expected in the register.
  Keys().Key(kKeyEnd).Key(kKeyBackspace).Key(kKeyBackspace).Key(kKeyBackspace).Key(kKeyBackspace);
  Keys().Type(",12").Key(KeyF(2));  // mended and saved
  EditIntrastatSettings();
  ui::EntryErrorHook.Reset();
  // If the cursor had left the field despite the error, the script would have gone elsewhere; an
  // empty queue shows that the dialog consumed the keys as planned.
  EXPECT_EQ(Keys().Pending(), 0u) << Screen();
  ASSERT_EQ(errors.size(), 1u) << Screen();
  EXPECT_THAT(errors[0], HasSubstr("Chyba v zadání množiny"));
  EXPECT_THAT(errors[0], HasSubstr("123"));
  EXPECT_EQ(Register("Prijeti_DruhPohybZas"), "10,17,12");
}

// A zero form in a stored field means "use the default". The screen shows the default, but saving
// it unchanged writes the zero form back, so the invoice is not tied to today's setting.
TEST_F(IntrastatTest, AnInvoiceWithZeroFieldsShowsTheDefaultsAndKeepsTheirZeroForms) {
  trade::TTradeDocumentHeader h{};
  h.ZEME_KOD = "DE";
  TIntrastatDirectionData def;
  def.region = "";
  def.transaction = "1";
  def.deliveryTerms = "XXX";
  def.transportKind = "0";
  def.movementCode = "ST";
  const TIntrastatDirectionData shown = IssuedInvoiceIntrastatBlock(h, def);
  EXPECT_EQ(shown.partnerCountry, "DE");
  // The invoice has no country of origin yet, so the partner's country is offered for it.
  EXPECT_EQ(shown.originCountry, "DE");
  EXPECT_EQ(shown.transaction, "1");
  EXPECT_EQ(shown.deliveryTerms, "XXX");
  EXPECT_EQ(shown.movementCode, "ST");
  Keys().Key(KeyF(2));
  ASSERT_TRUE(EditIssuedInvoiceIntrastatData(h)) << Screen();
  // The zero form depends on the width and alignment of the field: "00" for the region, " 0" for
  // the transaction, "000" for the delivery terms. The default "XXX" was shown, yet it is not what
  // is stored.
  EXPECT_EQ(h.KRAJ_PUVOD.str(), "00");
  EXPECT_EQ(h.TRANSAKCE.str(), " 0");
  EXPECT_EQ(h.DODACIPODM.str(), "000");
  EXPECT_EQ(h.DRUHDOPRAV.str(), "0");
  EXPECT_EQ(h.ZVLAPOHYB.str(), "00");
  EXPECT_EQ(h.STAT_URCEN.str(), "DE");
  EXPECT_EQ(h.ZEME_KOD.str(), "DE");
  // The editor cleans up after itself: the lists it used are closed and the settings block is
  // freed again.
  EXPECT_FALSE(IsIntrastatListOpen(ilTransactions));
  EXPECT_EQ(IntrastatSettingsBlock(), nullptr);
  // A later default reaches every field still in its zero form.
  def.transaction = "2";
  def.movementCode = "XX";
  const TIntrastatDirectionData later = IssuedInvoiceIntrastatBlock(h, def);
  EXPECT_EQ(later.transaction, "2");
  EXPECT_EQ(later.movementCode, "XX");
  EXPECT_EQ(later.originCountry, "DE");
  // Received invoices: the supplier's country as dispatch and origin country.
  invoices::TReceivedInvoiceHeader r{};
  r.H_KOD_ZEME = "AT";
  Keys().Key(KeyF(2));
  // Runs with the register's defaults like the issued invoice, and the same zero forms result; the
  // difference lies in the countries, which are both filled from the supplier's.
  ASSERT_TRUE(EditReceivedInvoiceIntrastatData(r)) << Screen();
  EXPECT_EQ(r.STAT_ODESL.str(), "AT");
  EXPECT_EQ(r.STAT_PUVOD.str(), "AT");
  EXPECT_EQ(r.KRAJ_URCEN.str(), "00");
  EXPECT_EQ(r.TRANSAKCE.str(), " 0");
  EXPECT_EQ(r.DODACIPODM.str(), "000");
}

// The entry screen of a movement: a goods code without a supplementary unit
// ("ZZZ") zeroes the quantity, one without additional codes stores "00".
TEST_F(IntrastatTest, AGoodsCodeChosenInTheMovementFormBringsItsUnitAndAdditionalCodeRules) {
  OpenIntrastatCodeLists(false);
  TGoodsCodeRecord g{};
  g.KOD = "84713000";
  g.POPIS = "Pocitace prenosne";
  g.DMJ = "ZZZ";
  NormalizeIntrastatListRecord(ilGoodsCodes, reinterpret_cast<uint8_t*>(&g));
  AddTo(IntrastatCodeList(ilGoodsCodes).File, g);
  OpenIntrastatMovementFile(idReceipts);
  TIntrastatMovement m{};
  m.KODZBOZI = "11111111";
  m.DMJ = "KUS";
  m.STATZNAK = "07";
  // A quantity and a sign that do not fit the new goods code, so the test can see both being
  // cleared when the code changes.
  m.MNOZDMJ = 5.0;
  m.FAKTHODN = 1234.5;
  m.POPIS = "Stroj";
  NormalizeIntrastatMovement(m);
  AddTo(IntrastatMovementFile().File, m);
  std::vector<std::string> screens;
  ui::BrowseCommandHook.Set([&](recfile::TRecordFile*) {
    screens.push_back(Screen());
    return true;
  });
  // The commands of the list and the keys of the form are scripted separately: F4 opens the
  // record, the form takes the code and F2, and Esc then leaves the list.
  L(KeyF(4));
  Keys().Type("84713000").Key(KeyF(2));
  L(kKeyEsc);
  BrowseIntrastatMovements(IntrastatMovementFile().File, false);
  ui::BrowseCommandHook.Reset();
  const auto got = InKeyOrder<TIntrastatMovement>(IntrastatMovementFile().File, 1);
  // A single record shows that the edit replaced the movement, although the goods code is part of
  // key 1.
  ASSERT_EQ(got.size(), 1u) << (screens.empty() ? Screen() : screens.back());
  EXPECT_EQ(got[0].KODZBOZI.str(), "84713000");
  EXPECT_EQ(got[0].DMJ.str(), "ZZZ");
  EXPECT_EQ(double(got[0].MNOZDMJ), 0.0);
  EXPECT_EQ(got[0].STATZNAK.str(), "00");
  // Changing the goods code must leave the invoiced amount alone.
  EXPECT_EQ(double(got[0].FAKTHODN), 1234.5);
  ASSERT_FALSE(screens.empty());
  // The last screen was caught after the edit and the first before it, so the two ends of the
  // vector show different states.
  EXPECT_THAT(screens.back(), HasSubstr("Statistický znak : 00  Zboží není dále rozlišováno přídavným kódem..."));
  EXPECT_THAT(screens.back(), HasSubstr("Množství v dopl. MJ :            0.00"));
  EXPECT_THAT(screens.front(), HasSubstr(" Intrastat přijetí "));
  CloseIntrastatMovementFile();
  CloseIntrastatCodeLists(false);
  EXPECT_EQ(IntrastatSwitches().currentDirection, idNone);
  EXPECT_EQ(KamenickyToUtf8(IntrastatMovementFrameText(2, 1234.5)),
            " Vybráno : 2   " + KamenickyToUtf8(common::FormatNumberPicture("###,###,###.##", 1234.5)));
}

TEST_F(IntrastatTest, TheProtocolsListMarksAPeriodWithErrors) {
  std::vector<std::string> rows;
  std::string mask;
  // Takes the place of the file list: it records the mask it is given and runs the row decorator
  // as the list would, which works only while the decorator is installed.
  shell::RegisterModuleEntry("ShowFileList", [&](const shell::TCommandCall& call) {
    mask = std::string(call.args);
    ASSERT_TRUE(shell::FileListRowDecorator);
    // Descriptions of two processing protocols, 03-05 and 04-05, as the list
    // reads them from the protocols' first lines, and of another list.
    const std::string kind("  zpracování 01.06.2005 10:00:00"_kam);
    for (std::string row :
         {"Intrastat 2005-03" + kind, "Intrastat 2005-04" + kind, std::string("Intrastat 2005-03 export IDES")}) {
      shell::FileListRowDecorator(row);
      rows.push_back(KamenickyToUtf8(row));
    }
  });
  std::filesystem::create_directories(shell::NativePath(shell::GetIntrastatYearFolder() + "LST"));
  SetPeriod("03-05");
  // Creates an empty file. Its existence alone marks the period 03-05 as having errors; for 04-05
  // there is none.
  std::ofstream(shell::NativePath(shell::GetIntrastatErrorListName()));
  // A current period different from those of the rows, so that the check further down can show it
  // is unchanged after the files of other periods were looked up.
  SetPeriod("06-05");
  ShowIntrastatProtocols();
  EXPECT_THAT(mask, ::testing::StartsWith(shell::GetIntrastatYearFolder() + "LST\\I_??????.LST|"));
  ASSERT_EQ(rows.size(), 3u);
  // Both marks are seven characters wide, which keeps the rows aligned.
  EXPECT_THAT(rows[0], ::testing::EndsWith(" Chyby "));
  EXPECT_THAT(rows[1], ::testing::EndsWith(" [OK]  "));
  // The row of an export is left as it is, although its period has an error list.
  EXPECT_EQ(rows[2], "Intrastat 2005-03 export IDES");
  EXPECT_EQ(common::PeriodSettings.ucetniObdobi, "06-05");
  // The decorator is removed once the list is done, so that other file lists are not marked.
  EXPECT_FALSE(shell::FileListRowDecorator);
}

TEST_F(IntrastatTest, TheModuleServesCommand408AndTheF6OfBothInvoiceEditors) {
  EXPECT_TRUE(shell::ModuleEntryRegistered("IntrastatMenu"));
  // target gives null unless the hook holds exactly this function pointer type, so installing a
  // lambda that calls the same function would fail the test.
  auto* received = invoices::ReceivedInvoiceIntrastatHook.Get().target<bool (*)(invoices::TReceivedInvoiceHeader&)>();
  ASSERT_NE(received, nullptr);
  EXPECT_EQ(*received, &EditReceivedInvoiceIntrastatData);
  auto* issued = trade::IssuedInvoiceIntrastatHook.Get().target<bool (*)(trade::TTradeDocumentHeader&)>();
  ASSERT_NE(issued, nullptr);
  EXPECT_EQ(*issued, &EditIssuedInvoiceIntrastatData);
}

TEST_F(IntrastatTest, TheOnlineItemGivesTheNoticeOfTheBuildWithoutInternet) {
  UpdateIntrastatCodeListsOnline();
  // The item ends in a single warning that holds the whole notice, so the three texts are looked
  // for in the same message.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], HasSubstr("Aktualizace číselníků: Internet"));
  EXPECT_THAT(warnings[0], HasSubstr("Import číselníků Intrastatu je dostupný pouze v 32bitové verzi."));
  EXPECT_THAT(warnings[0], HasSubstr("Informujte se u svého dealera."));
}

}  // namespace
}  // namespace orb::vat::test
