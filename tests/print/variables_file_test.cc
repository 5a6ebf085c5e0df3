/*
 * Checks the variable record and the two files that hold it, one with the user's changes and one
 * with distributed definitions. Tests store records built by the fixture, then read them back by
 * key, look up their values, format them for print forms, or pass them through INI and DBF files
 * into the other file. Lookups differ in which file they search, and exchange depends on a shared
 * code page that has to match on both sides. Messages are gathered by the fixture, so tests
 * compare them as Kamenicky text instead of showing them.
 */
#include "print/core/variables_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/halt.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/level_names.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/exchange_util.h"
#include "print/variables_fixture.h"
#include "print/core/variables_text_io.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/global_settings.h"
#include "common/currency.h"

namespace orb::print {
namespace {

using namespace orb::exchange::testing;
using namespace orb::print::testing;

class VariablesFileTest : public VariablesFixture {};

// Fixes the stored layout: record length, key lengths and field sizes describe data already on
// disk, so a change to the structure that alters them would no longer fit existing files without
// conversion.
TEST_F(VariablesFileTest, RecordAndKeys) {
  EXPECT_EQ(sizeof(TVariableRecord), 373u);
  recfile::TRecordFile* f = User();
  EXPECT_EQ(f->RecordLength, 373);
  EXPECT_EQ(recfile::StoredKeyCount(f), 3);
  EXPECT_EQ(recfile::KeyLength(f, 1), 20);
  EXPECT_EQ(recfile::KeyLength(f, 2), 30);
  EXPECT_EQ(recfile::KeyLength(f, 3), 30);
  // Only the name key is unique, so a name identifies one variable, while many variables may share
  // a description or a value.
  EXPECT_FALSE(recfile::KeyAllowsDuplicates(f, 1));
  EXPECT_TRUE(recfile::KeyAllowsDuplicates(f, 2));
  EXPECT_TRUE(recfile::KeyAllowsDuplicates(f, 3));
  EXPECT_EQ(f->Description, std::string("Opravy proměnných"_kam));
  EXPECT_EQ(Distribution()->Description, std::string("Distribuční proměnné"_kam));

  TVariableRecord r = Var("abc", vtTEXT, "Popis", "Hodnota");
  std::string key;
  VariableKeyBuilder(key, reinterpret_cast<const uint8_t*>(&r), 1);
  // Key 1 is the name in upper case, padded to 20 characters: 3 letters and 17 blanks. Keys 2 and
  // 3 take the first 30 characters of POPIS and HODNOTA as sort keys, so texts that differ only
  // later sort as equal.
  EXPECT_EQ(key, "ABC" + std::string(17, ' '));
  VariableKeyBuilder(key, reinterpret_cast<const uint8_t*>(&r), 2);
  EXPECT_EQ(key, common::MakeSortKey("Popis" + std::string(25, ' ')));
  VariableKeyBuilder(key, reinterpret_cast<const uint8_t*>(&r), 3);
  EXPECT_EQ(key, common::MakeSortKey("Hodnota" + std::string(23, ' ')));
  // The fields themselves keep the case as typed and are filled with blanks to full size; only the
  // key is in upper case.
  EXPECT_EQ(r.ShortKey.view(), "abc       ");
  EXPECT_EQ(r.POPIS.size(), 80u);
  EXPECT_EQ(r.HODNOTA.size(), 250u);

  // An empty KLIC takes the short key.
  TVariableRecord shortOnly{};
  shortOnly.ShortKey = "KRATKY";
  NormaliseVariableRecord(shortOnly);
  EXPECT_EQ(shortOnly.KLIC.view(), "KRATKY" + std::string(14, ' '));

  // The key is compared without regard to case.
  ASSERT_TRUE(StoreVariable(f, r));
  TVariableRecord back{};
  EXPECT_TRUE(ReadVariable(f, "@&ABC", back));
  // Compares raw bytes, including the blank padding. It holds because the record was already in
  // normalised form before it was stored, so storing changed nothing.
  EXPECT_EQ(std::memcmp(&back, &r, sizeof r), 0);
}

// The position in the list is the type number kept in the record. Type names must match exactly:
// lower case and plain digits give -1, and a number outside 0 to 10 gets a fallback name and
// caption instead of an error.
TEST_F(VariablesFileTest, TypeNamesAndCaptions) {
  const char* names[] = {"SLOVO", "TEXT",  "MEMO",   "VYBER_TEXT", "VYBER_PORADI", "ANO_NE",
                         "DATUM", "CISLO", "RCISLO", "CAS",        "TABULKA"};
  for (int i = 0; i <= 10; ++i) {
    EXPECT_EQ(VariableTypeName(i), names[i]);
    EXPECT_EQ(VariableTypeFromName(names[i]), i);
  }
  EXPECT_EQ(VariableTypeName(11), "UNDEF");
  EXPECT_EQ(VariableTypeFromName("cislo"), -1);
  EXPECT_EQ(VariableTypeFromName("7"), -1);
  EXPECT_EQ(VariableTypeCaption(3), std::string("Výběr z možností"_kam));
  EXPECT_EQ(VariableTypeCaption(10), std::string("Tabulka hodnot"_kam));
  EXPECT_EQ(VariableTypeCaption(200), std::string("Nedefinováno"_kam));
}

// The user file is asked first and the distribution file only if the name is missing there. Blanks
// at the end of the value are dropped, and an unknown or blank name gives an empty text.
TEST_F(VariablesFileTest, LookupsPreferTheUserFile) {
  ASSERT_TRUE(StoreVariable(User(), Var("FIRMA", vtTEXT, "", "Uživatel s.r.o.  "_kam)));
  ASSERT_TRUE(StoreVariable(Distribution(), Var("FIRMA", vtTEXT, "", "Distribuce")));
  ASSERT_TRUE(StoreVariable(Distribution(), Var("JEN_DIST", vtTEXT, "", "D")));
  EXPECT_EQ(LookupVariableValue("firma"), std::string("Uživatel s.r.o."_kam));
  EXPECT_EQ(LookupVariableValue("&JEN_DIST"), "D");
  EXPECT_EQ(LookupVariableValue("@&JEN_DIST"), "D");
  EXPECT_EQ(LookupVariableValue("NIC"), "");
  EXPECT_EQ(LookupVariableValue("   "), "");
  EXPECT_EQ(StripVariablePrefix("@&X"), "X");
  // At most one @ and then at most one & are removed, in that order. In "&@X" the & goes first and
  // the @ behind it stays; in "@@X" just the first @ goes.
  EXPECT_EQ(StripVariablePrefix("&@X"), "@X");
  EXPECT_EQ(StripVariablePrefix("@@X"), "@X");
}

TEST_F(VariablesFileTest, DefaultVariableTextOfPrintForms) {
  ASSERT_TRUE(StoreVariable(User(), Var("LOGO", vtMEMO, "Logo firmy", "LOGO.TXT   = obrázek v záhlaví"_kam)));
  ASSERT_TRUE(StoreVariable(User(), Var("BEZ", vtTEXT, "Bez rovnítka"_kam, "  celý text  "_kam)));
  ASSERT_TRUE(StoreVariable(Distribution(), Var("DIST", vtTEXT, "", "jen v distribuci")));
  std::string out;
  // Selector 0 gives the value up to the equals sign, without the blanks before it; selector 1
  // gives the description. A value without the sign is returned whole, trimmed.
  VariableLookupHook(out, "@&LOGO", 0);
  EXPECT_EQ(out, "LOGO.TXT");
  VariableLookupHook(out, "LOGO", 1);
  EXPECT_EQ(out, "Logo firmy");
  VariableLookupHook(out, "BEZ", 0);
  EXPECT_EQ(out, std::string("celý text"_kam));
  // Unlike LookupVariableValue, a miss here puts a message into the printed text, quoting the name
  // with its prefix as it was given. A blank name gives an empty text and no message.
  VariableLookupHook(out, "@&DIST", 0);  // only the user file is searched
  EXPECT_EQ(out, std::string("[!] {@&DIST} není definováno ..."_kam));
  VariableLookupHook(out, "  ", 0);
  EXPECT_EQ(out, "");
  // With the files closed the hook still returns normally and reports the state in its output
  // text.
  CloseVariablesFiles();
  VariableLookupHook(out, "LOGO", 0);
  EXPECT_EQ(out, std::string("[!] Soubor proměnných není otevřen ..."_kam));
}

// Alignment 0 pads on the left, 1 centres and 2 pads on the right; other numbers trim without
// padding. Centring "ab" in 5 leaves three blanks, of which one goes in front and two behind. Text
// longer than the width keeps its beginning, and width 0 means neither cutting nor padding.
TEST_F(VariablesFileTest, SetVariableValueCutsAndAligns) {
  struct {
    const char* text;
    uint8_t width, alignment;
    const char* out;
  } cases[] = {
      {"ab", 5, 0, "   ab"}, {"abcdefgh", 5, 0, "abcde"}, {"ab", 5, 1, " ab  "},       {"abc", 6, 1, " abc  "},
      {"ab", 5, 2, "ab   "}, {"  ab ", 5, 3, "ab"},       {"abcdefgh", 5, 3, "abcde"}, {"ab", 5, 7, "ab"},
      {" ab ", 0, 0, "ab"},  {"", 3, 0, "   "},
  };
  for (const auto& c : cases) {
    std::string out;
    SetVariableValue(out, "JMENO", c.text, c.width, c.alignment);
    EXPECT_EQ(out, c.out) << c.text << " " << int(c.width) << " " << int(c.alignment);
  }
}

TEST_F(VariablesFileTest, ForeignLanguageTextsAreTranslatedAndAdded) {
  // The language is taken into account when the files are opened, so they are closed before the
  // mode is switched on. In this mode Distribution() is the file of texts for the chosen language,
  // as its description shows below.
  CloseVariablesFiles();
  shell::Naming().ForeignLanguageMode = true;
  shell::Naming().ForeignLanguageCode = 1;
  // A text missing in the language's file is added with the default; a
  // stored one is taken without its quotes.
  std::string out;
  SetVariableValue(out, "Rozvaha", "Rozvaha", 0, 0);
  EXPECT_EQ(out, "Rozvaha");
  EXPECT_FALSE(VariablesFilesOpen());  // opened and closed again
  OpenVariablesFiles();
  EXPECT_EQ(Distribution()->Description,
            std::string("Definice textů "_kam) + std::string(common::DocumentLanguageName(1)));
  TVariableRecord r{};
  ASSERT_TRUE(ReadVariable(Distribution(), "ROZVAHA", r));
  EXPECT_EQ(common::TrimText(r.POPIS.view()), "Rozvaha");
  // The quotes are stripped before alignment, so "Bilanz" has six characters and gets four blanks
  // to reach width 10.
  r.HODNOTA = "'Bilanz'";
  ASSERT_TRUE(StoreVariable(Distribution(), r));
  SetVariableValue(out, "Rozvaha", "Rozvaha", 10, 2);
  EXPECT_EQ(out, "Bilanz    ");
  // The register's "Cizí texty. Nahradit neznámý výraz slovníku otazníky?"
  // on: a new definition gets "???".
  shell::GlobalSettings().Values["FGlobal/SlovnikOtazniky"] = "1";
  EXPECT_EQ(TranslateText("Vysledovka", "Výsledovka"_kam), "???");
  shell::GlobalSettings().Values["FGlobal/SlovnikOtazniky"] = "0";
  // Uses a new name because the call above has already added Vysledovka; a stored entry would be
  // returned instead of the default.
  EXPECT_EQ(TranslateText("Vysledovka2", "Výsledovka"_kam), "Výsledovka"_kam);
  CloseVariablesFiles();
}

TEST_F(VariablesFileTest, PjVariableNames) {
  // Stands in for the source of dimension names. Level 4 shows that the first letter is raised to
  // upper case, and level 99 that any other level goes the same way.
  THookScope<std::string(int)> names(
      common::DimensionTextHook, [](int level) { return level == 4 ? std::string("výkon"_kam) : std::string("x"); });
  EXPECT_EQ(PjVariableName(4), std::string("Výkon"_kam));
  EXPECT_EQ(PjVariableName(99), "X");
}

TEST_F(VariablesFileTest, IniExportThenImportGivesTheSameRecords) {
  // The set mixes types, separators, accents, equals signs inside values, empty texts, and records
  // with and without a width, since each of these could get lost on the way through a text file.
  const std::vector<TVariableRecord> records = {
      Var("FIRMA", vtTEXT, "Název firmy"_kam, "Účetní kancelář Žluťoučký kůň"_kam, 40),
      Var("DATUM_UZ", vtDATUM, "Datum uzávěrky"_kam, "31.12.2026"),
      Var("ZPUSOB", vtVYBER_TEXT, "Způsob:hotově,převodem;dobírkou"_kam, "převodem"_kam),
      Var("LOGO", vtMEMO, "Logo:Upravit logo", "LOGO.TXT=obrázek"_kam),
      Var("CENIK", vtTABULKA, "Ceník:Upravit"_kam, "CENIK.TAB=POLOZKA,CENA"),
      Var("CENA", vtRCISLO, "Cena", "", 12),
      Var("A", vtSLOVO, "", ""),
  };
  for (const TVariableRecord& r : records) ASSERT_TRUE(StoreVariable(User(), r));
  const std::string path = dir.path() + "/EXPORT.INI";
  ASSERT_TRUE(WriteVariablesIni(User(), path, "", "", common::cpWindows));

  // The file as written: one section per variable in key order, in the
  // Windows code page.
  const std::string text = ReadWholeFile(path);
  // A comes first although it was stored last, because sections follow the name key and not the
  // order of storing.
  EXPECT_EQ(text.substr(0, 8), "[A]\r\nTYP");
  // The literal is split after \xE8 because the letter e that follows is a hexadecimal digit and
  // would be read as part of the escape.
  EXPECT_NE(text.find("[FIRMA]\r\nTYP=TEXT\r\nDELKA=40\r\nPOPIS=N\xE1zev firmy\r\n"
                      "HODNOTA=\xDA\xE8"
                      "etn\xED kancel\xE1\xF8 \x8Elu\x9Dou\xE8k\xFD k\xF9\xF2\r\n\r\n"),
            std::string::npos)
      << text;

  // Into the distribution file, read back in the same code page.
  exchange::ExchangeCodePage() = common::cpWindows;
  // The import below gets an empty name and folder and asks for them, so the dialog's answers are
  // prepared first. The other tests pass false with a name and folder instead.
  DbfDialogAnswers(dir.path() + "/", "EXPORT.INI");
  ASSERT_TRUE(ImportVariablesIni(false, Distribution(), true, "", "", 0, 0)) << LastWarning();
  for (const TVariableRecord& r : records) {
    TVariableRecord back{};
    ASSERT_TRUE(ReadVariable(Distribution(), r.KLIC.view(), back)) << r.KLIC.str();
    EXPECT_EQ(std::memcmp(&back, &r, sizeof r), 0)
        << r.KLIC.str() << KamenickyToUtf8(back.POPIS.view()) << "|" << KamenickyToUtf8(back.HODNOTA.view()) << "|"
        << int(back.TYP) << " " << VariableWidth(back);
  }
  // The distribution file was empty before, so an equal count shows that the import added nothing
  // besides the seven records.
  EXPECT_EQ(recfile::UsedRecordCount(Distribution()), int32_t(records.size()));

  // A key range limits the export.
  ASSERT_TRUE(WriteVariablesIni(User(), path, "CENA", "DATUM_UZ", common::cpKamenicky));
  std::vector<std::string> lines;
  ASSERT_EQ(ReadTextFileLines(path, lines), 0);
  std::vector<std::string> sections;
  for (const std::string& l : lines)
    if (!l.empty() && l[0] == '[') sections.push_back(l);
  EXPECT_EQ(sections, (std::vector<std::string>{"[CENA]", "[CENIK]", "[DATUM_UZ]"}));
}

TEST_F(VariablesFileTest, IniImportCases) {
  struct TCase {
    const char* name;
    std::string ini;
    bool ok;
    std::vector<std::string> errorParts;  // in the warning
  };
  const TCase cases[] = {
      {"number type",
       "[X]\nTYP=7\n",
       false,
       {"Neznámá hodnota", "TYP",
        "Řádek : \x01"
        "2\x01"}},
      {"lower-case type", "[X]\nTYP=cislo\n", false, {"Neznámá hodnota"}},
      {"unknown key",
       "; komentář\n\n[X]\nPOPIS=a\nBARVA=modrá\n",
       false,
       {"Neznámá proměnná", "BARVA",
        "Řádek : \x01"
        "5\x01"}},
      {"21-character name",
       "[ABCDEFGHIJKLMNOPQRSTU]\nTYP=TEXT\n",
       false,
       {"Překročení délky klíče [\x03"
        "ABCDEFGHIJKLMNOPQRSTU\x03]",
        "délka: \x03"
        "21\x03, maximum: 20 znaků",
        "Import ukončen."}},
      {"20-character name", "[ABCDEFGHIJKLMNOPQRST]\nTYP=TEXT\n", true, {}},
      {"number type accepted", "[X]\nTYP=CISLO\nDELKA=400\n", true, {}},
  };
  int n = 0;
  for (const TCase& c : cases) {
    // A separate file for each case lets the warning be checked for the right name. Warnings are
    // cleared as well, since the test expects exactly one per failing case.
    const std::string name = "CASE" + std::to_string(++n) + ".INI";
    WriteWholeFile(dir.path() + "/" + name, std::string(Kam(c.ini)));
    warnings.clear();
    EXPECT_EQ(ImportVariablesIni(false, User(), false, name, dir.path() + "/", 0, 0), c.ok) << c.name;
    if (c.ok) {
      EXPECT_TRUE(warnings.empty()) << c.name;
    } else {
      ASSERT_EQ(warnings.size(), 1u) << c.name;
      EXPECT_NE(warnings[0].find(std::string("Soubor: ") + name), std::string::npos) << warnings[0];
      for (const std::string& part : c.errorParts)
        EXPECT_NE(warnings[0].find(Kam(part)), std::string::npos) << c.name << ": " << part << " in " << warnings[0];
    }
  }
  TVariableRecord r{};
  // The cases share one user file, so X now holds what the last case stored. Its DELKA=400 was
  // accepted without a warning but cut to 250, the size of HODNOTA.
  ASSERT_TRUE(ReadVariable(User(), "X", r));
  EXPECT_EQ(r.TYP, vtCISLO);
  EXPECT_EQ(VariableWidth(r), 250);
  EXPECT_TRUE(ReadVariable(User(), "ABCDEFGHIJKLMNOPQRST", r));
}

TEST_F(VariablesFileTest, IniSectionsKeysAndKeptValues) {
  ASSERT_TRUE(StoreVariable(User(), Var("STARA", vtSLOVO, "starý popis"_kam, "stará hodnota"_kam, 5)));
  // Covers a section that appears twice, one without keys, and one naming a variable that is
  // already stored. The two [abc] parts add up to a single variable, and [PRAZDNA] creates none.
  const std::string ini =
      "[abc]\n"
      "HODNOTA=pokračuje\n"
      "[abc]\n"
      "POPIS=první\n"
      "[PRAZDNA]\n"
      "; žádný klíč: nezapíše se\n"
      "[stara]\n"
      "TYP=TEXT\n"
      "DELKA=30\n"
      "POPIS=nový popis\n"
      "HODNOTA=nová hodnota\n";
  WriteWholeFile(dir.path() + "/V.INI", std::string(Kam(ini)));
  // The first argument keeps stored values: STARA takes the new type, width and description but
  // not the new HODNOTA. ABC had no stored value, so the one in the file is used.
  ASSERT_TRUE(ImportVariablesIni(true, User(), false, "V.INI", dir.path() + "/", 0, 0)) << LastWarning();
  TVariableRecord r{};
  ASSERT_TRUE(ReadVariable(User(), "ABC", r));  // lower case in the file, found in upper case
  EXPECT_EQ(common::TrimText(r.KLIC.view()), "abc");
  EXPECT_EQ(common::TrimText(r.POPIS.view()), Kam("první"));
  EXPECT_EQ(common::TrimText(r.HODNOTA.view()), Kam("pokračuje"));
  EXPECT_FALSE(ReadVariable(User(), "PRAZDNA", r));
  ASSERT_TRUE(ReadVariable(User(), "STARA", r));
  EXPECT_EQ(r.TYP, vtTEXT);
  EXPECT_EQ(VariableWidth(r), 30);
  EXPECT_EQ(common::TrimText(r.POPIS.view()), Kam("nový popis"));
  EXPECT_EQ(common::TrimText(r.HODNOTA.view()), Kam("stará hodnota"));  // kept
  // Two records remain: abc, stored once despite its two sections, and STARA, updated in place
  // although the file writes its name in lower case.
  EXPECT_EQ(recfile::UsedRecordCount(User()), 2);

  // Without keep values the value is replaced; a line range limits the read.
  ASSERT_TRUE(ImportVariablesIni(false, User(), false, "V.INI", dir.path() + "/", 7, 11));
  ASSERT_TRUE(ReadVariable(User(), "STARA", r));
  EXPECT_EQ(common::TrimText(r.HODNOTA.view()), Kam("nová hodnota"));
  // A range of one line is a range: only that line is read.
  WriteWholeFile(dir.path() + "/R.INI", "KLIC=1\n[JEDNA]\nTYP=TEXT\nNEZNAMY=1\n");
  EXPECT_TRUE(ImportVariablesIni(false, User(), false, "R.INI", dir.path() + "/", 2, 2));
  EXPECT_FALSE(ReadVariable(User(), "JEDNA", r));
  EXPECT_TRUE(ImportVariablesIni(false, User(), false, "R.INI", dir.path() + "/", 2, 3));
  EXPECT_TRUE(ReadVariable(User(), "JEDNA", r));

  // A missing file is reported as a file error.
  EXPECT_FALSE(ImportVariablesIni(false, User(), false, "NENI.INI", dir.path() + "/", 0, 0));
  ASSERT_FALSE(fileErrors.empty());
  EXPECT_EQ(fileErrors.back().first, Kam("Výstup sestav"));
}

TEST_F(VariablesFileTest, DbfExportReadsBackInDbfread) {
  ASSERT_TRUE(StoreVariable(User(), Var("FIRMA", vtTEXT, "Název firmy"_kam, "Žluťoučký kůň"_kam)));
  ASSERT_TRUE(StoreVariable(User(), Var("ADRESA", vtTEXT, "Adresa", std::string(250, 'x'))));
  // Must agree with the cp1250 passed to the reading script, and it stays in force for the import
  // further down.
  exchange::ExchangeCodePage() = common::cpWindows;
  // Procedure49 of the record file writes the DBF export and Procedure48 reads one in. Neither is
  // given a path: the user file goes to DEFINUSR.DBF and the distribution file reads DEFINFRM.DBF.
  User()->Procedure49(User());
  ASSERT_EQ(exchange::DbfExchangeStatus(), exchange::kExchangeDone) << LastWarning();
  const std::string file = dir.path() + "/DEFINUSR.DBF";
  // A separate reader checks the file, so an error made alike in export and import cannot cancel
  // itself out. HODNOTA appears there as the field TEXT, and ADRESA is record 0 because records
  // follow the name key.
  const std::string out = RunOracle("dbfread_dump.py", {file, "cp1250"});
  EXPECT_NE(out.find("F KLIC C 20 0\nF POPIS C 80 0\nF TEXT C 250 0\n"), std::string::npos) << out;
  EXPECT_NE(out.find("R 0 KLIC ADRESA\nR 0 POPIS Adresa\nR 0 TEXT " + std::string(250, 'x') + "\n"), std::string::npos)
      << out;
  EXPECT_NE(out.find("R 1 KLIC FIRMA\nR 1 POPIS Název firmy\nR 1 TEXT Žluťoučký kůň\n"), std::string::npos) << out;

  // Imported into the distribution file: the same keys and texts.
  std::filesystem::copy_file(file, dir.path() + "/DEFINFRM.DBF");
  Distribution()->Procedure48(Distribution());
  TVariableRecord r{};
  ASSERT_TRUE(ReadVariable(Distribution(), "FIRMA", r)) << LastWarning();
  EXPECT_EQ(common::TrimText(r.HODNOTA.view()), Kam("Žluťoučký kůň"));
  ASSERT_TRUE(ReadVariable(Distribution(), "ADRESA", r));
  EXPECT_EQ(r.HODNOTA.view(), std::string(250, 'x'));
}

TEST_F(VariablesFileTest, RecordConversionDropsDeletedRecords) {
  TVariableRecord r = Var("K", vtTEXT, "P", "H");
  std::vector<uint8_t> old(400, 0);
  std::memcpy(old.data(), &r, sizeof r);
  // Filled with a value other than zero so that a byte the conversion fails to write shows up in
  // the comparison.
  std::vector<uint8_t> converted(373, 0xEE);
  // Passed by reference: it brings in the old record's length and comes back as the new one, here
  // 400 to 373. The 27 bytes beyond the new record are dropped.
  uint16_t length = 400;
  ASSERT_TRUE(ConvertVariableRecord(old.data(), converted.data(), length));
  EXPECT_EQ(length, 373);
  EXPECT_EQ(std::memcmp(converted.data(), &r, sizeof r), 0);
  // A nonzero first byte marks the record as deleted, and false tells the caller to leave it out.
  old[0] = 1;
  EXPECT_FALSE(ConvertVariableRecord(old.data(), converted.data(), length));
  // A shorter old record: the rest is zero, then normalised.
  length = 100;
  // The vector holds exactly 100 bytes, so the conversion may read no further than the length it
  // is given. Its first byte is set back to 0 below because old still carries the deletion mark.
  std::vector<uint8_t> shortOld(old.begin(), old.begin() + 100);
  shortOld[0] = 0;
  ASSERT_TRUE(ConvertVariableRecord(shortOld.data(), converted.data(), length));
  const TVariableRecord& c = *reinterpret_cast<const TVariableRecord*>(converted.data());
  EXPECT_EQ(common::TrimText(c.KLIC.view()), "K");  // from the short key
  // HODNOTA lay beyond the copied part and was all zeros, so its full size shows that normalising
  // ran after the copy and padded the field.
  EXPECT_EQ(c.HODNOTA.size(), 250u);
}

}  // namespace
}  // namespace orb::print
