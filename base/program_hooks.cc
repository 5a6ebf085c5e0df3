/*
 * Defines the message hooks with their headless defaults and the question script behind two of
 * them. Output defaults pass their text through PlainMessageText to standard error, while both
 * question hooks share one queue, so answers are used up in the order the questions come,
 * whichever hook asks. Tests queue answers first and reset everything afterwards, since the script
 * and the message variables outlive a single action.
 */
#include "base/program_hooks.h"

#include <cstdio>

#include "base/halt.h"
#include "base/kamenicky.h"

namespace orb {
namespace {

struct TQuestionScript {
  std::deque<bool> answers;
  std::vector<std::string> asked;
};

TQuestionScript& Script() {
  static TQuestionScript s;
  return s;
}

void WriteToStderr(const char* kind, std::string_view text) {
  std::string line = PlainMessageText(text);
  std::fprintf(stderr, "[%s] %s\n", kind, line.c_str());
  std::fflush(stderr);
}

bool ScriptedAnswer(std::string_view text) {
  auto& s = Script();
  // Recorded before the queue is tested, so AskedQuestions also shows the question that ended the
  // run.
  s.asked.emplace_back(text);
  if (s.answers.empty()) {
    WriteToStderr("question without a scripted answer", text);
    // Halt does not return, so front() below is never reached with an empty queue.
    Halt(kUnansweredQuestionHalt);
  }
  bool answer = s.answers.front();
  s.answers.pop_front();
  return answer;
}

// Uses the break character in force at the call: "Ano" gives "Ano~" by default, and empty text
// stays empty without a break.
std::string TextAndLineBreak(std::string_view text) {
  if (text.empty()) return {};
  std::string out(text);
  out += MessageGlobals.MessageLineBreak;
  return out;
}

}  // namespace

TTextHook WarningHook([](std::string_view t) { WriteToStderr("warning", t); });
TTextHook ReportHook([](std::string_view t) { WriteToStderr("report", t); });
TQuestionHook QuestionHook(ScriptedAnswer);
TQuestionHook WarningQuestionHook(ScriptedAnswer);
TTextHook WaitBoxHook([](std::string_view) {});
THook<void()> CloseWindowHook([] {});
TFormatHook BoxedLineHook(TextAndLineBreak);
TFormatHook HighlightedLineHook(TextAndLineBreak);
TTextHook StatusLineHook([](std::string_view) {});
TTextHook MessageLineHook([](std::string_view) {});
TTextHook BottomLineHook([](std::string_view) {});
THook<bool()> MessageTitleHook([] { return false; });
THook<std::string()> OperatorNameHook([] { return std::string("Anonym"); });
TTextHook ProgramLogHook([](std::string_view t) { WriteToStderr("log", t); });

TMessageGlobals MessageGlobals;

void ScriptAnswers(std::initializer_list<bool> answers) {
  // Appended behind answers still waiting; earlier ones are not replaced.
  for (bool a : answers) Script().answers.push_back(a);
}

size_t PendingAnswers() { return Script().answers.size(); }

const std::vector<std::string>& AskedQuestions() { return Script().asked; }

void ResetProgramHooks() {
  WarningHook.Reset();
  ReportHook.Reset();
  QuestionHook.Reset();
  WarningQuestionHook.Reset();
  WaitBoxHook.Reset();
  CloseWindowHook.Reset();
  BoxedLineHook.Reset();
  HighlightedLineHook.Reset();
  StatusLineHook.Reset();
  MessageLineHook.Reset();
  BottomLineHook.Reset();
  MessageTitleHook.Reset();
  OperatorNameHook.Reset();
  ProgramLogHook.Reset();
  MessageGlobals = TMessageGlobals{};
  Script() = TQuestionScript{};
}

std::string PlainMessageText(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (char c : text) {
    auto b = static_cast<unsigned char>(c);
    if (b >= 1 && b <= 5) continue;
    // With MessageLineBreak set to 11, byte 11 breaks the line and "~" stays an ordinary
    // character.
    if (c == '\n' || c == MessageGlobals.MessageLineBreak) {
      plain += '\n';
    } else if (b == 254) {
      plain += ' ';
    } else {
      plain += c;
    }
  }
  // Converted last, because the mark-up is defined on Kamenický bytes; byte 254 left in would come
  // out as U+25A0, a black square.
  return KamenickyToUtf8(plain);
}

}  // namespace orb
