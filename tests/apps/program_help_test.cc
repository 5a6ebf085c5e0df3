// The program's help file as orb_demo ships it: read back by the help
// viewer, every command of the main menu has its topic under its number,
// named as its item, with the text of its command from the help texts the
// program carries; a pull-down's topic refers to its items and each item's
// topic back to its pull-down, and the topic list holds the menu in order.
// The reader of the help texts: shared blocks, topics sharing one text,
// wrapping to the help window and the faults of a source.
#include "apps/program_help.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "base/kamenicky.h"
#include "base/le.h"
#include "shell/main/menu_tree.h"
#include "ui/tools/help_viewer.h"

namespace orb::apps {
namespace {

namespace fs = std::filesystem;

class ProgramHelpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("orb_help_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ASSERT_TRUE(WriteProgramHelpFile(dir.string()));
    ASSERT_EQ(ui::OpenHelpFile((dir / "ORB.HLP").string(), 1, 2, 24, 1, ui::THelpColors{}, help), 0);
  }
  void TearDown() override {
    ui::CloseHelpFile(help);
    fs::remove_all(dir);
  }
  // The text of a topic as the viewer decompresses it, up to its end byte.
  std::string Text(uint16_t topic) {
    if (!ui::LoadHelpTopic(*help, topic)) return {};
    const auto end = std::find(help->topic.begin(), help->topic.end(), 0);
    return std::string(help->topic.begin(), end);
  }
  // The targets of a topic's cross references.
  std::set<uint16_t> Targets(uint16_t topic) {
    std::set<uint16_t> out;
    if (!ui::LoadHelpTopic(*help, topic)) return out;
    ui::PaginateHelpTopic(*help);
    for (const ui::THelpLink& l : help->links) out.insert(l.target);
    return out;
  }
  fs::path dir;
  ui::THelpFile* help = nullptr;
};

TEST_F(ProgramHelpTest, EveryMenuCommandHasItsTopic) {
  const std::vector<shell::TMenuEntry>& tree = shell::FullMenuTree();
  std::set<uint16_t> commands;
  for (const shell::TMenuEntry& e : tree) {
    commands.insert(e.command);
    SCOPED_TRACE(e.command);
    EXPECT_FALSE(Text(e.command).empty());
  }
  EXPECT_EQ(ui::HelpTopicCount(*help), *commands.rbegin());
  // A number no item has, has no topic.
  for (uint16_t n = 1; n <= *commands.rbegin(); ++n)
    if (!commands.count(n)) {
      EXPECT_TRUE(Text(n).empty()) << n;
    }
  // The names are the items' names; the text says where the item stands.
  const struct {
    uint16_t command;
    std::string_view name, place;
  } cases[] = {
      {1, " Vstupy ", "\x02Vstupy\x02"},
      {3, " Pořizování a oprava "_kam, "\x02Vstupy » Přijaté faktury » Pořizování a oprava\x02"_kam},
      {12, " Příkazy k úhradě "_kam, "Provedení tisku PŘÍKAZ K ÚHRADĚ"_kam},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(ui::TopicName(help, c.command), c.name);
    EXPECT_NE(Text(c.command).find(c.place), std::string::npos) << Text(c.command);
  }
}

TEST_F(ProgramHelpTest, EveryMenuCommandHasTheTextOfItsCommand) {
  const THelpTexts texts = ReadHelpTexts(ProgramHelpSource());
  EXPECT_THAT(texts.problems, ::testing::IsEmpty());
  std::set<uint16_t> commands;
  for (const shell::TMenuEntry& e : shell::FullMenuTree()) {
    commands.insert(e.command);
    SCOPED_TRACE(e.command);
    const auto it = texts.lines.find(e.command);
    ASSERT_NE(it, texts.lines.end()) << "no help text";
    // Some words beyond the menu's own: more than the item's name.
    size_t letters = 0;
    for (const std::string& l : it->second) letters += l.size();
    EXPECT_GE(letters, 20u);
    // The topic as the viewer reads it holds the text after its path.
    EXPECT_NE(Text(e.command).find(it->second.front()), std::string::npos);
  }
  // The one-module editions name commands of the full tree only.
  for (const auto* edition : {&shell::FixedAssetsEditionTree(), &shell::SmallAssetsEditionTree()})
    for (const shell::TMenuEntry& e : *edition) EXPECT_TRUE(commands.count(e.command)) << e.command;
  // No text for a number the menus do not have.
  for (const auto& [n, lines] : texts.lines) EXPECT_TRUE(commands.count(n)) << n;
  // Every line fits the text columns of the help window.
  for (const auto& [n, lines] : texts.lines)
    for (const std::string& l : lines) EXPECT_LE(l.size(), 74u) << n << ": " << KamenickyToUtf8(l);
  // A few texts as written, in the file's code page.
  EXPECT_NE(Text(3).find("F3 nová"_kam), std::string::npos) << Text(3);
  EXPECT_NE(Text(830).find("Ukončí práci s programem"_kam), std::string::npos);
  // A shared block: the keys of a list in the customers' topic.
  EXPECT_NE(Text(412).find("F7 třídění"_kam), std::string::npos);
}

TEST(ProgramHelpTexts, ReadsBlocksSharedTextsAndWrapsLongParagraphs) {
  const THelpTexts t = ReadHelpTexts(
      "# a comment\n"
      "=keys\n"
      "Esc návrat.\n"
      "@5 7\n"
      "Jedna.\n"
      "\n"
      "\n"
      "- " +
      std::string(40, 'a') + " " + std::string(40, 'b') +
      "\n"
      "+keys\n"
      "\n"
      "@9\n"
      "Devět.\r\n");
  EXPECT_THAT(t.problems, ::testing::IsEmpty());
  const std::vector<std::string> five = {"Jedna.", "", "- " + std::string(40, 'a'), "  " + std::string(40, 'b'),
                                         std::string("Esc návrat."_kam)};
  ASSERT_EQ(t.lines.size(), 3u);
  EXPECT_EQ(t.lines.at(5), five);
  EXPECT_EQ(t.lines.at(7), five);
  EXPECT_EQ(t.lines.at(9), std::vector<std::string>{std::string("Devět."_kam)});
}

TEST(ProgramHelpTexts, NamesTheFaultsOfTheSource) {
  const struct {
    std::string source;
    std::string_view problem;
  } cases[] = {
      {"@4\nA.\n@4\nB.\n", "topic given twice: 4"},
      {"@4\n+nothing\n", "unknown shared block: nothing"},
      {"text before a topic\n", "text outside a topic"},
      {"@x\n", "not a topic number"},
      {"@4\n€ euro\n", "a character outside the code page"},
      {"@4\n" + std::string(90, 'x') + "\n", "no blank to break at"},
  };
  for (const auto& c : cases) {
    const THelpTexts t = ReadHelpTexts(c.source);
    ASSERT_EQ(t.problems.size(), 1u) << c.source;
    EXPECT_THAT(t.problems[0], ::testing::HasSubstr(std::string(c.problem))) << c.source;
  }
}

TEST_F(ProgramHelpTest, PullDownsAndItemsReferToEachOther) {
  // "1. Přijaté faktury" (2): its six items; "1. Pořizování a oprava" (3)
  // back to it.
  EXPECT_EQ(Targets(2), (std::set<uint16_t>{1, 3, 4, 12, 13, 14, 17}));
  EXPECT_EQ(Targets(3), (std::set<uint16_t>{2}));
  // The topic list: every item in the order of the menu.
  ASSERT_EQ(GetLE16(help->header.listCount), shell::FullMenuTree().size());
}

// A pull-down lists its items as the menu shows them: "5. Výsledovky" (318)
// names the analytic levels its builder puts after the numbers, and its
// level pull-downs by their items' texts, not by their frame titles.
TEST_F(ProgramHelpTest, APullDownListsItsItemsAsTheMenuShowsThem) {
  const std::string text = Text(318);
  const std::string_view items[] = {"1. Podnik"_kam,        "2. Závod"_kam,           "3. Skupina středisek"_kam,
                                    "4. Středisko"_kam,     "5. Výkon"_kam,           "6. Zakázka"_kam,
                                    "7. Stroj"_kam,         "8. Pozemek"_kam,         "9. OJ2"_kam,
                                    "A. Definovatelné"_kam, "B. Nastavení výpisu"_kam};
  size_t at = 0;
  for (std::string_view item : items) {
    const size_t found = text.find("\x05 " + std::string(item) + " \x05", at);
    ASSERT_NE(found, std::string::npos) << KamenickyToUtf8(std::string(item)) << "\n" << KamenickyToUtf8(text);
    at = found;
  }
  EXPECT_EQ(text.find("\x05 Výsledovky \x05"_kam), std::string::npos) << KamenickyToUtf8(text);
  // A level item's own topic is named by its level.
  EXPECT_EQ(ui::TopicName(help, 319), " Podnik ");
}

}  // namespace
}  // namespace orb::apps
