/*
 * Writes small form files and loads them as entry screens. The loader reads the file section by
 * section, draws its text and asks the fixture's procedures to resolve names and to place a field
 * for each variable. It also fills the variable sets and reports faults through the warning hook.
 * The later tests call the line drawing directly and run a whole form, from picking the file to
 * editing it with queued keys.
 */
#include "ui/entry/user_forms.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "ui/entry/entry_fixture.h"

namespace orb::ui {
namespace {

using platform::KeyF;

// A module with the variables CENA (1), NAZEV (2), POZN (3) and the label
// FIRMA.
class UserFormsTest : public testing::EntryTest {
 protected:
  // The base fixture goes first so that its own set-up cannot undo the hook and procedures
  // installed here.
  void SetUp() override {
    EntryTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("forms_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    WarningHook.Set([this](std::string_view t) { warnings.push_back(PlainMessageText(t)); });
    procs.fillVariables = [](TStringHashTable& t) {
      HashTableAdd(t, "CENA", 1);
      HashTableAdd(t, "NAZEV", 2);
      HashTableAdd(t, "POZN", 3);
    };
    procs.fillLabels = [](TStringHashTable& t) { HashTableAdd(t, "FIRMA", 1); };
    procs.labelText = [this](std::string& text, int) { text = label; };
    // Notes where the loader wants the field and then adds an 8-character field tied to the
    // variable's slot in values. The slot must exist, so variable numbers have to stay below 8.
    procs.addField = [this](TEntryScreen& s, int& row, int& column, int v) {
      placed.push_back({v, row, column});
      AddStringField(s, "", row, column, std::string(8, 'X'), row, column, 8, 0, nullptr, values[size_t(v)]);
    };
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
    EntryTest::TearDown();
  }
  void Write(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream f(dir_ / name, std::ios::binary);
    for (const auto& l : lines) f << l << "\r\n";
  }
  // Passes the fixture's own sets and form number, so a test can inspect them after loading. With
  // report false a missing file stays silent.
  bool Load(TEntryScreen& s, const std::string& name, bool report = true) {
    return LoadUserEntryForm(0, name, report, 0, dir_.string(), formNumber, s, readOnly, required, forbidden, used,
                             procs);
  }
  struct TPlaced {
    int variable, row, column;
    bool operator==(const TPlaced&) const = default;
  };
  std::filesystem::path dir_;
  std::vector<std::string> warnings;
  TUserFormProcs procs;
  std::vector<TPlaced> placed;
  // Indexed by variable number, so slot 0 is unused. The fields write into these strings, which
  // therefore have to outlive the screen.
  std::array<std::string, 8> values;
  std::string label = "ACME s.r.o.";
  uint16_t formNumber = 0;
  // Indexed by variable number from 1, whereas fields on the screen are numbered from 0 in the
  // order they were placed.
  TVariableSet readOnly, required, forbidden, used;
};

TEST_F(UserFormsTest, PrgFormSelectsABuiltInForm) {
  Write("A.FRM", {"titul", "@PRGFORM 2", "[FORMULAR_H]", "@CENA"});
  TEntryScreen s;
  Init(s);
  // False means that no user form was drawn. The caller finds the built-in form in formNumber, and
  // the drawing that follows the command is ignored.
  EXPECT_FALSE(Load(s, "A.FRM"));
  EXPECT_EQ(formNumber, 2);
  EXPECT_TRUE(warnings.empty());
  EXPECT_TRUE(placed.empty());
  DisposeEntryScreen(s);
}

TEST_F(UserFormsTest, DrawingPlacesFieldsAndLabels) {
  Write("B.FRM",
        {"titul", "[ZAKAZEDITACE]", "@POZN", "[POVINNEVYPLNENIPOLE]", "@NAZEV", "[FORMULAR_H]", "Cena: @CENA",
         "@FIRMA konec", "Nazev @NAZEV  Pozn @POZN ; komentar", "@CENA @NIC", "[PORADIPOLOZEK]", "@POZN @CENA @NAZEV"});
  TEntryScreen s;
  Init(s);
  ASSERT_TRUE(Load(s, "B.FRM"));
  // Columns count from 1. "Cena: " fills six, so CENA starts at 7; in the third row "Nazev @NAZEV
  // Pozn " fills 19, so POZN starts at 20. The second row holds a label and places no field.
  EXPECT_EQ(placed, (std::vector<TPlaced>{{1, 1, 7}, {2, 3, 7}, {3, 3, 20}}));
  EXPECT_TRUE(readOnly.test(3));
  EXPECT_TRUE(required.test(2));
  EXPECT_EQ(used.count(), 3u);
  // Field 2 is POZN, the third one placed; it is highlighted because it is read-only.
  EXPECT_NE(FieldByNumber(s, 2)->flags & effHighlighted, 0);
  // Both come from the row "@CENA @NIC": CENA already has a field and NIC is unknown. That row is
  // the tenth of the file and the ninth after the title, which is the number reported.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("Proměnná už byla ve formuláři použita"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("Proměnná : @CENA"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("Řádek    : 9"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("Neznámá proměnná"), std::string::npos) << warnings[1];
  EXPECT_NE(warnings[1].find("Sloupec  : 7"), std::string::npos) << warnings[1];
  // The order ring: POZN -> CENA -> NAZEV -> POZN.
  EXPECT_EQ(UserFormOrder(), (std::vector<uint8_t>{2, 0, 1}));
  // Field numbers are 0 for CENA, 1 for NAZEV and 2 for POZN, so 2, 0, 1 and back to 2 is the ring
  // above.
  EXPECT_EQ(FieldByNumber(s, 2)->explicitNext, 0);
  EXPECT_EQ(FieldByNumber(s, 0)->explicitNext, 1);
  EXPECT_EQ(FieldByNumber(s, 1)->explicitNext, 2);
  // The drawing is in the virtual screen: text before the field, the label
  // in place of its identifier, the identifier blanked.
  ASSERT_GE(s.virtualScreen.rows, 4);
  auto text = [&](int row, int from, int count) {
    std::string t;
    for (int c = from; c < from + count; ++c) t += char(s.virtualScreen.At(c, row).ch);
    return t;
  };
  EXPECT_EQ(text(1, 1, 6), "Cena: ");
  // The 11-character label starts in column 1 and covers "@FIRMA kone", so the "c" in column 12 is
  // all that remains of the row.
  EXPECT_EQ(text(2, 1, 12), "ACME s.r.o.c");  // a longer label covers what follows
  EXPECT_EQ(text(4, 7, 4), "@NIC");
  // The unknown identifier stays in the drawing, in a colour of its own.
  EXPECT_EQ(s.virtualScreen.At(7, 4).attr, 0x4E);
  DisposeEntryScreen(s);
}

TEST_F(UserFormsTest, AllItemsReadOnlyOnlyAffectsLaterFields) {
  // The drawing is split in two with the read-only section between. CENA is placed before the rule
  // is read and stays editable, NAZEV comes after it.
  Write("C.FRM", {"t", "[FORMULAR_H]", "@CENA", "[ZAKAZEDITACE]", "@VSECHNY_POLOZKY", "[FORMULAR_H]", "@NAZEV"});
  TEntryScreen s;
  Init(s);
  ASSERT_TRUE(Load(s, "C.FRM"));
  EXPECT_FALSE(readOnly.test(1));
  EXPECT_TRUE(readOnly.test(2));
  EXPECT_EQ(FieldByNumber(s, 0)->flags & effHighlighted, 0);
  EXPECT_NE(FieldByNumber(s, 1)->flags & effHighlighted, 0);
  DisposeEntryScreen(s);
}

TEST_F(UserFormsTest, UnknownSectionStopsAndEmptyFormFallsBack) {
  Write("D.FRM", {"t", "[FORMULAR_H]", "@CENA", "[NECO]", "@NAZEV"});
  TEntryScreen s;
  Init(s);
  // Reading stops at [NECO], so NAZEV is not placed, yet the result is true because the form
  // already has a field.
  EXPECT_TRUE(Load(s, "D.FRM"));
  EXPECT_EQ(placed.size(), 1u);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Proměnná : NECO"), std::string::npos) << warnings[0];
  DisposeEntryScreen(s);

  warnings.clear();
  Write("E.FRM", {"t", "; jen komentar", "; dalsi"});
  TEntryScreen e;
  Init(e);
  // Without a drawing section no field is placed, so the caller is told to fall back to the
  // program's own form.
  EXPECT_FALSE(Load(e, "E.FRM"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Chyba v definici formuláře"), std::string::npos);
  EXPECT_NE(warnings[0].find("Bude nastaven formulář definovaný programem."), std::string::npos);
  DisposeEntryScreen(e);

  warnings.clear();
  TEntryScreen m;
  Init(m);
  EXPECT_FALSE(Load(m, "NENI.FRM", false));
  EXPECT_TRUE(warnings.empty());
  EXPECT_FALSE(Load(m, "NENI.FRM", true));
  EXPECT_EQ(warnings.size(), 2u);  // the file error and the missing-form notice
  DisposeEntryScreen(m);
}

TEST_F(UserFormsTest, ForbiddenVariableGetsNoField) {
  forbidden.set(1);
  Write("F.FRM", {"t", "[FORMULAR_H]", "@CENA @NAZEV"});
  TEntryScreen s;
  Init(s);
  EXPECT_TRUE(Load(s, "F.FRM"));
  // The forbidden identifier still takes up its space: "@CENA " fills six columns and NAZEV stays
  // in column 7.
  EXPECT_EQ(placed, (std::vector<TPlaced>{{2, 1, 7}}));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("Použití proměnné je zakázáno"), std::string::npos);
  DisposeEntryScreen(s);
}

TEST_F(UserFormsTest, DoubleLinesDrawAsSingleLinesInTheirColour) {
  TFormDrawColors c;
  // Code page characters, one per cell: the double corner 0xC9 is drawn as the single corner 218
  // but keeps the double-line colour. Counting spaces, "[" falls in column 7, "x" in 8 and the
  // block in 11.
  DrawFormLine(std::string("\xC9\xCD\xBB \xB3 [x] \xDB"), 2, c);
  EXPECT_EQ(platform::GetCell(1, 2).ch, 218);
  EXPECT_EQ(platform::GetCell(1, 2).attr, c.doubleLine);
  EXPECT_EQ(platform::GetCell(2, 2).ch, 196);
  EXPECT_EQ(platform::GetCell(3, 2).ch, 191);
  EXPECT_EQ(platform::GetCell(5, 2).attr, c.frame);
  EXPECT_EQ(platform::GetCell(7, 2).attr, c.brackets);
  EXPECT_EQ(platform::GetCell(8, 2).attr, c.text);
  EXPECT_EQ(platform::GetCell(11, 2).attr, c.block);
  // The marks ^B and ^C take no cell, so "b", "c" and "d" land in columns 2, 3 and 4.
  DrawFormLine("a^Bbc^Cd", 3, c);
  EXPECT_EQ(platform::GetCell(2, 3).ch, 'b');
  EXPECT_EQ(platform::GetCell(2, 3).attr, c.markup[1]);
  EXPECT_EQ(platform::GetCell(3, 3).attr, c.markup[1]);
  EXPECT_EQ(platform::GetCell(4, 3).ch, 'd');
  EXPECT_EQ(platform::GetCell(4, 3).attr, c.text);
}

TEST_F(UserFormsTest, EditWithUserFormRunsTheChosenForm) {
  Write("G.FRM", {"t", "[FORMULAR_H]", "Cena: @CENA"});
  std::string name;
  std::vector<std::string> masks;
  PickFormHook.Set([&](std::string_view mask, std::string& chosen) {
    masks.emplace_back(mask);
    chosen = "G.FRM";
    return true;
  });
  // Keys are queued before the call, because it runs the whole dialog and returns when the form is
  // left. F2 ends it with true, Esc further down with false.
  Keys().Type("12").Key(KeyF(2));
  TVariableSet usedSet;
  EXPECT_TRUE(EditWithUserForm(name, "*.FRM", dir_.string(), nullptr, nullptr, usedSet, forbidden, procs));
  EXPECT_EQ(name, "G.FRM");
  ASSERT_EQ(masks.size(), 1u);
  EXPECT_EQ(masks[0], dir_.string() + "\\*.FRM");  // an empty name takes the default mask
  EXPECT_EQ(values[1].substr(0, 2), "12");
  Keys().Key(platform::kKeyEsc);
  EXPECT_FALSE(EditWithUserForm(name, "*.FRM", dir_.string(), nullptr, nullptr, usedSet, forbidden, procs));
  PickFormHook.Reset();
  EXPECT_EQ(WindowCount(), 0);
}

// The "Opravit" button stands two rows above the box's bottom edge, its
// shadow on the row between.
TEST_F(UserFormsTest, RepairButtonStandsTwoRowsAboveTheBottomWithItsShadow) {
  Write("G.FRM", {"t", "[FORMULAR_H]", "Cena: @CENA", "Nazev: @NAZEV"});
  std::string name;
  PickFormHook.Set([](std::string_view, std::string& chosen) {
    chosen = "G.FRM";
    return true;
  });
  std::vector<std::string> rows;
  // Keeps the first picture and ignores later calls, so rows holds one screen, with screen row r
  // at index r - 1.
  auto capture = [&](TEntryScreen&) {
    if (!rows.empty()) return;
    for (int r = 1; r <= platform::ScreenRows(); ++r)
      rows.push_back(platform::ReadScreenText(1, r, platform::ScreenColumns()));
  };
  Keys().Type("1").Key(platform::kKeyEnter).Key(KeyF(2));
  TVariableSet usedSet;
  EXPECT_TRUE(EditWithUserForm(name, "*.FRM", dir_.string(), nullptr, capture, usedSet, forbidden, procs));
  PickFormHook.Reset();
  ASSERT_FALSE(rows.empty());
  int button = -1;
  size_t at = std::string::npos;
  for (int r = 0; r < int(rows.size()); ++r)
    if ((at = rows[size_t(r)].find("Opravit")) != std::string::npos) {
      button = r;
      break;
    }
  ASSERT_GE(button, 0);
  // Ensures that the shadow row and the frame row exist before they are read.
  ASSERT_LT(button + 2, int(rows.size()));
  // The shadow below the button's text, then the bottom frame.
  EXPECT_EQ(uint8_t(rows[size_t(button + 1)][at + 1]), 0xDF) << rows[size_t(button + 1)];
  const uint8_t frame = uint8_t(rows[size_t(button + 2)][at]);
  // The bottom edge may be a single (0xC4) or a double (0xCD) horizontal line.
  EXPECT_TRUE(frame == 0xC4 || frame == 0xCD) << rows[size_t(button + 2)];
}

}  // namespace
}  // namespace orb::ui
