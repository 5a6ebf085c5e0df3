/*
 * Checks that question hooks answer from a script and end the program when none is set, that a
 * scoped hook is undone, and that message text becomes plain UTF-8. The hooks, script and recorded
 * questions are global, so the fixture resets them before and after each test.
 */
#include "base/program_hooks.h"

#include <gtest/gtest.h>

#include "base/halt.h"
#include "base/kamenicky.h"

namespace orb {
namespace {

class ProgramHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    // The unscripted-question test catches ProgramHalt, so a halt has to arrive as an exception.
    SetHaltThrows(true);
    ResetProgramHooks();
  }
  void TearDown() override { ResetProgramHooks(); }
};

TEST_F(ProgramHooks, ScriptedAnswersAreTakenInOrderAndQuestionsRecorded) {
  ScriptAnswers({true, false});
  EXPECT_TRUE(QuestionHook("Uložit?"_kam));
  EXPECT_FALSE(WarningQuestionHook("Smazat?"_kam));
  EXPECT_EQ(PendingAnswers(), 0u);
  ASSERT_EQ(AskedQuestions().size(), 2u);
  EXPECT_EQ(AskedQuestions()[1], "Smazat?"_kam);
}

TEST_F(ProgramHooks, UnscriptedQuestionEndsTheProgramInsteadOfGuessing) {
  try {
    QuestionHook("Přepsat soubor?"_kam);
    FAIL() << "an unscripted question must not be answered";
  } catch (const ProgramHalt& h) {
    EXPECT_EQ(h.code, kUnansweredQuestionHalt);
  }
}

TEST_F(ProgramHooks, ScopedHookComesBackToTheDefault) {
  std::vector<std::string> shown;
  {
    THookScope<void(std::string_view)> scope(WarningHook, [&](std::string_view t) { shown.emplace_back(t); });
    WarningHook("A"_kam);
  }
  // Checked after the inner block because the default comes back when the scope object is
  // destroyed.
  EXPECT_TRUE(WarningHook.IsDefault());
  EXPECT_EQ(shown, std::vector<std::string>{"A"});
}

TEST_F(ProgramHooks, PlainTextDropsMarkUpAndBreaksLines) {
  struct Case {
    std::string kam;
    char lineBreak;
    std::string utf8;
  };
  // In the first case both \x01 marks vanish and "~" becomes a newline; in the second \xFE becomes
  // a space. Its literal is split before "c", which would otherwise be read as another hex digit
  // of the escape.
  const Case cases[] = {
      {std::string("Soubor : \x01") + std::string("ČÍSLO"_kam) + "\x01~konec", '~', "Soubor : ČÍSLO\nkonec"},
      {"a\nb\xFE"
       "c",
       '~', "a\nb c"},
      // With the break character switched to 11, a "~" of a file name stays.
      {"C:\\DATA~1\x0B"
       "x",
       '\x0B', "C:\\DATA~1\nx"},
  };
  for (const auto& c : cases) {
    // PlainMessageText takes the break character from this global, not from an argument, so it is
    // set before each call.
    MessageGlobals.MessageLineBreak = c.lineBreak;
    EXPECT_EQ(PlainMessageText(c.kam), c.utf8);
  }
}

TEST_F(ProgramHooks, HeadlessFormattersAndShellDefaults) {
  EXPECT_EQ(BoxedLineHook("Faktury"_kam), "Faktury~");
  EXPECT_EQ(BoxedLineHook(""), "");
  EXPECT_FALSE(MessageTitleHook());
  EXPECT_EQ(OperatorNameHook(), "Anonym");
}

}  // namespace
}  // namespace orb
