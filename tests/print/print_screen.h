// The headless console of the print screens' tests: keys scripted into it,
// the entry screens, dialogs and windows at their start around each test.
#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "base/kamenicky.h"
#include "platform/console.h"
#include "platform/console_glyphs.h"
#include "platform/key_count.h"
#include "platform/keys.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/field_pictures.h"
#include "ui/kit/kit_snapshot.h"
#include "ui/kit/kit_window.h"

namespace orb::print::testing {

// Runs opened() as each dialog opens (at the first key it reads from the
// console); the entry screens read their keys through it from now on.
inline void OnEachDialog(std::function<void()> opened) {
  auto last = std::make_shared<uint32_t>(0);
  ui::SetEntryKeyReader([opened = std::move(opened), last] {
    if (platform::KeysReadCount() != *last) opened();
    const uint16_t key = platform::ReadKeyWord();
    *last = platform::KeysReadCount();
    return key;
  });
}

class TPrintScreen {
 public:
  TPrintScreen() {
    Reset();
    ui::InitPictureCharSets();
    ui::BindEntryScreenKeys();
  }
  ~TPrintScreen() { Reset(); }
  TPrintScreen(const TPrintScreen&) = delete;
  TPrintScreen& operator=(const TPrintScreen&) = delete;

  platform::THeadlessConsole& Keys() { return screen_.console; }
  void Press(std::initializer_list<uint16_t> keys) { screen_.console.Keys(keys); }
  // A name typed into a dialog's field and the dialog accepted.
  void TypeAndAccept(const std::string& text) { screen_.console.Type(text).Key(platform::kKeyCtrlEnter); }
  size_t Pending() const { return screen_.console.Pending(); }
  // Row r (1-based) of the screen as UTF-8.
  static std::string Row(int r) {
    return platform::CellBytesToUtf8(platform::gsKamenicky, platform::ReadScreenText(1, r, platform::ScreenColumns()));
  }
  static std::string Text() {
    std::string all;
    for (int r = 1; r <= platform::ScreenRows(); ++r) all += Row(r) + "\n";
    return all;
  }
  // "original>proposed" of the dialog " Jméno souboru " on the screen (the
  // text after the labels "Původní : " and "Nové : ").
  static std::string FileNameDialog() {
    std::string original, proposed;
    for (int r = 1; r <= platform::ScreenRows(); ++r) {
      const std::string row = Row(r);
      for (auto [label, name] :
           {std::pair<std::string, std::string*>{"Původní : ", &original}, {"Nové : ", &proposed}}) {
        const size_t at = row.find(label);
        if (at == std::string::npos) continue;
        std::string value = row.substr(at + label.size(), 12);
        value.erase(value.find_last_not_of(' ') + 1);
        *name = value;
      }
    }
    return original + ">" + proposed;
  }

 private:
  static void Reset() {
    ui::ResetWindows();
    ui::ResetEntryState();
    ui::ResetDialogState();
  }
  ui::testing::THeadlessScreen screen_;
};

}  // namespace orb::print::testing
