/*
 * Validates period fields of the form MM-RR and runs the small dialogs that ask for periods, month
 * ranges and the time data. The named validators differ in the switches they turn on in
 * PeriodCheckState before handing the field to ValidatePeriodField, which normalises the text, may
 * open the picker and words a refusal. In the dialogs a setup function binds entry fields to a
 * record or to the shared state, and RunDialog reports whether the user confirmed. Scope objects
 * put back the settings changed meanwhile, while ChoosePeriodEntries restores its key bindings by
 * hand at its end.
 */
#include "ui/entry/period_checks.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "platform/file.h"
#include "platform/keys.h"
#include "ui/kit/colors.h"
#include "common/date_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_loop.h"
#include "ui/entry/period_choice.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/key_tables.h"
#include "ui/kit/kit_pick.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "ui/entry/pickers.h"

namespace orb::ui {
using namespace orb::common;

namespace {

// Sets switches for one validation and puts back the previous values.
class TSwitchScope {
 public:
  // A false argument leaves the switch as it stands instead of clearing it, so a switch turned on
  // outside stays in force. ValidatePeriod, which passes false four times, therefore still follows
  // the switches set by its surroundings.
  TSwitchScope(bool acc, bool vat, bool blank, bool zero) : saved_(PeriodCheckState()) {
    if (acc) PeriodCheckState().CheckAccountingClosing = true;
    if (vat) PeriodCheckState().CheckVatClosing = true;
    if (blank) PeriodCheckState().AllowBlankPeriod = true;
    if (zero) PeriodCheckState().AllowZeroMonth = true;
  }
  // Just the four switches go back, not the whole saved record: other members of the state, such
  // as MonthChoices or UzavreneObdobi, keep what was written to them during the scope.
  ~TSwitchScope() {
    PeriodCheckState().CheckAccountingClosing = saved_.CheckAccountingClosing;
    PeriodCheckState().CheckVatClosing = saved_.CheckVatClosing;
    PeriodCheckState().AllowBlankPeriod = saved_.AllowBlankPeriod;
    PeriodCheckState().AllowZeroMonth = saved_.AllowZeroMonth;
  }

 private:
  TPeriodCheckState saved_;
};

// Turns PeriodSettings.closingMonths on for the enclosing block. It must be a named local, since a
// temporary would put the old value back at the end of its own statement.
class TClosingMonths {
 public:
  TClosingMonths() : saved_(PeriodSettings.closingMonths) { PeriodSettings.closingMonths = true; }
  ~TClosingMonths() { PeriodSettings.closingMonths = saved_; }

 private:
  bool saved_;
};

// Starts a dialog with DialogStartField at 0 and gives the former value back on leaving, whether
// the dialog was confirmed or not.
class TStartField {
 public:
  TStartField() : saved_(DialogState().DialogStartField) { DialogState().DialogStartField = 0; }
  ~TStartField() { DialogState().DialogStartField = saved_; }

 private:
  int16_t saved_;
};

std::string CurrentPeriod() { return PeriodSettings.ucetniObdobi; }

}  // namespace

THook<int16_t()> PeriodPickerHook{[] { return PickPeriod(); }};

void ResetPeriodChecks() {
  ResetPeriodCheckHooks();
  PeriodPickerHook.Reset();
}

// The order matters: fill blanks, accept a zero month, pick a period for a field without one, then
// check month and closings. Code 10 goes with an accepted blank or zero period and with a
// cancelled picker, code 4 with an ordinary period and a refusal with a message.
bool ValidatePeriodField(TEntryField& field, uint8_t& code, std::string& message) {
  code = 4;
  std::string& buffer = EntryState().messageBuffer;
  std::string p = PaddedPeriodText(field.text);
  // Captures p by reference, so the field receives the text as last changed, on a refusal too. The
  // shared message buffer is copied out on every return.
  auto done = [&](bool ok) {
    StoreFieldText(field, p);
    message = buffer;
    return ok;
  };
  if (PeriodCheckState().AllowBlankPeriod) {
    // Position 2 is the dash and is left alone; a wholly blank field becomes "00-00".
    for (int i : {0, 1, 3, 4})
      if (p[size_t(i)] == ' ') p[size_t(i)] = '0';
  }
  // The year is dropped with the zero month: "00-24" is stored as "00-00" and accepted before any
  // check of the year or the closings.
  if (PeriodCheckState().AllowZeroMonth && p[0] == '0' && (p[1] == ' ' || p[1] == '0')) {
    p = "00-00";
    code = 10;
    return done(true);
  }
  if (PeriodNumber(p) == 0) {
    if (PeriodCheckState().AllowBlankPeriod) {
      code = 10;
      return done(true);
    }
    // The files are open just while the picker runs and are closed before its result is tested, so
    // a cancelled choice leaves nothing open.
    OpenVatClosingFiles();
    const int16_t picked = PeriodPickerHook();
    CloseVatClosingFiles();
    if (picked == 0) {
      code = 10;
      return done(false);
    }
    // A picked period goes through the same checks below as a typed one, so picking cannot bypass
    // a closing that the switches ask for.
    p = PeriodNumberToText(picked);
  }
  switch (CompletePeriodYear(p)) {
    case 0: return done(true);
    case 1:
      // Byte 1 switches the colour on and, repeated, off again. The "1" stands in a literal of its
      // own because "\x011" would be read as one hexadecimal escape and swallow the digit.
      buffer = std::string("Měsíc [\x01"_kam) + p.substr(0, 2) + "\x01]" + std::string(" je mimo povolený rozsah"_kam) +
               " [\x01" + "1" + ".." + std::to_string(LastMonthNumber()) + "\x01].~";
      break;
    case 3: buffer = ClosedPeriodMessage(0, p, true); break;
    case 4: buffer = ClosedPeriodMessage(1, p, true); break;
  }
  // Marked texts hold at most 255 bytes, the limit of the message box.
  if (buffer.size() > 255) buffer.resize(255);
  code = 4;
  return done(false);
}

bool ValidatePeriod(TEntryField& f, uint8_t& c, std::string& m) {
  TSwitchScope s(false, false, false, false);
  return ValidatePeriodField(f, c, m);
}
bool ValidatePeriodNotClosed(TEntryField& f, uint8_t& c, std::string& m) {
  TSwitchScope s(true, true, false, false);
  return ValidatePeriodField(f, c, m);
}
bool ValidatePeriodNotClosedAcc(TEntryField& f, uint8_t& c, std::string& m) {
  TSwitchScope s(true, false, false, false);
  return ValidatePeriodField(f, c, m);
}
// A blank field is turned into "00-00" first; when PeriodNumber gives 0 for the text it is
// accepted as it is, and the picker does not open.
bool ValidatePeriodOrBlank(TEntryField& f, uint8_t& c, std::string& m) {
  TSwitchScope s(false, false, true, false);
  return ValidatePeriodField(f, c, m);
}
bool ValidatePeriodOrZero(TEntryField& f, uint8_t& c, std::string& m) {
  TSwitchScope s(false, false, false, true);
  return ValidatePeriodField(f, c, m);
}
bool ValidatePeriodOrZeroNotClosedAcc(TEntryField& f, uint8_t& c, std::string& m) {
  TSwitchScope s(true, false, false, true);
  return ValidatePeriodField(f, c, m);
}
bool ValidatePeriodOrZeroNotClosed(TEntryField& f, uint8_t& c, std::string& m) {
  TSwitchScope s(true, true, false, true);
  return ValidatePeriodField(f, c, m);
}

// Dialogs -----------------------------------------------------------------------

namespace {

struct TPeriodPair {
  TFieldValidateProc validate;
  std::string first, second;
  bool range = false;
  std::string caption;
  int width = 42;
};

// Keeps the pair within one year and in order by changing the second period, never the first
// except for padding. For "05-24" and "03-25" the second becomes "03-24" and then "05-24". The
// years must be made equal first, because the months are compared alone; as two-digit texts they
// compare like numbers.
void AdjustRangePair(TPeriodPair& r) {
  r.first = PaddedPeriodText(r.first);
  r.second = PaddedPeriodText(r.second);
  if (r.first.substr(3, 2) != r.second.substr(3, 2)) r.second.replace(3, 2, r.first.substr(3, 2));
  if (r.first.substr(0, 2) > r.second.substr(0, 2)) r.second.replace(0, 2, r.first.substr(0, 2));
}

}  // namespace

bool AskPeriodDialog(std::string& first, std::string& second, TFieldValidateProc validate, std::string_view title) {
  TPeriodPair r;
  // Measured before the "!" is removed, so the mark counts: a title of 35 bytes gives a width of
  // 48.
  r.width = title.size() < 30 ? 42 : int(title.size()) + 13;
  std::string t(title);
  if (!t.empty() && t[0] == '!') {
    r.range = true;
    t.erase(0, 1);
  }
  r.first = first;
  r.second = second;
  r.validate = std::move(validate);
  r.caption = t.substr(0, 40);
  // Captures nothing and gets the pair through data. The fields are bound to members of r, which
  // must therefore outlive RunDialog.
  auto setup = [](TEntryScreen& s, void* data, int& column, int& row) {
    TPeriodPair& d = *static_cast<TPeriodPair*>(data);
    std::string caption = d.caption.empty() ? std::string("[MM-RR]") : d.caption + " ";
    const int a = int(caption.size());
    // Centres the caption and the five-column field together. Without a title the caption is
    // "[MM-RR]", 7 columns, and with width 42 it starts at (42 - 7 - 5) / 2 + 1 = 16, the field at
    // 23.
    const int b = (d.width - a - 5) / 2 + 1;
    AddStringField(s, caption, 2, b, "99-99", 2, a + b, 5, 0, d.validate, d.first);
    if (d.range) {
      AddStringField(s, " až "_kam, 2, a + b + 5, "99-99", 2, a + b + 9, 5, 0, d.validate, d.second);
      // Corrects the pair after editing and redraws, so that the user sees the changed second
      // period before confirming.
      s.postEdit = [&d](TEntryScreen& sc) {
        AdjustRangePair(d);
        DrawEntryScreen(sc);
      };
    }
    column = 5;
    row = 3;
  };
  TButtonBar bar;
  ButtonsOkSettingsBack(bar);
  TStartField start;
  // The caller's strings are written after a confirmation alone; on a cancel they keep their old
  // values.
  bool ok = RunDialog(&r, setup, bar, r.range ? r.width + 10 : r.width, 6, "Účetní období"_kam);
  if (!ok) return false;
  first = r.first;
  second = r.second;
  return true;
}

// The second period is a local copy that is dropped, so the title must not begin with "!" here.
bool AskPeriodWithCheck(std::string& p, std::string_view title) {
  std::string second = p;
  return AskPeriodDialog(p, second, ValidatePeriod, title);
}

bool AskPeriodNotClosed(std::string& p, std::string_view title) {
  std::string second = p;
  return AskPeriodDialog(p, second, ValidatePeriodNotClosed, title);
}

namespace {
struct TTimeData {
  std::string period;
  int32_t workingDate = 0, systemDate = 0, time = 0;
  bool edit[4] = {};
};
}  // namespace

// The dialog works on a copy in d, and nothing is stored unless it is confirmed. The fields not
// open to editing are still shown, but protected.
void AskTimeData(bool editPeriod, bool editWorkingDate, bool editSystemDate, bool editSystemTime) {
  TPeriodCheckHooks& h = PeriodCheckHooks();
  const bool admin = h.UserIsAdministrator();
  TTimeData d;
  d.time = CurrentTime();
  d.workingDate = WorkingDate();
  d.systemDate = TodayDate();
  d.period = CurrentPeriod();
  d.edit[0] = editPeriod;
  d.edit[1] = editWorkingDate;
  // The administrator right is folded into the flags here, so the same flag governs both the
  // field's protection and the later call that sets the system clock.
  d.edit[2] = editSystemDate && admin;
  d.edit[3] = editSystemTime && admin;
  TClosingMonths closing;
  TStartField start;
  auto setup = [](TEntryScreen& s, void* data, int& column, int& row) {
    TTimeData& t = *static_cast<TTimeData*>(data);
    // The numbers are taken from s.last right after each field is added. The fields must stay the
    // first four and in this order, since preEdit tells them apart by the numbers 0 to 3.
    int numbers[4];
    AddStringField(s, "Účetní období : "_kam, 2, 10, "99-99", 2, 26, 5, 0, ValidatePeriod, t.period);
    numbers[0] = s.last->number;
    AddDateField(s, "Účetní datum : "_kam, 3, 11, LongDatePicture(), 3, 26, 0, DateLowerLimit(), DateUpperLimit(),
                 t.workingDate);
    numbers[1] = s.last->number;
    AddDateField(s, "Systémové datum : "_kam, 5, 8, LongDatePicture(), 5, 26, 0, 0, 0, t.systemDate);
    numbers[2] = s.last->number;
    AddTimeField(s, "Systémový čas : "_kam, 6, 10, "hh:mm:ss", 6, 26, 0, 0, 0, t.time);
    numbers[3] = s.last->number;
    for (int i = 0; i < 4; ++i) {
      SetFieldProtection(s, numbers[i], !t.edit[i]);
    }
    // The message line follows the focus: the format of the field about to
    // be edited, nothing on the buttons (whose tags are their commands, so
    // the fields are told apart by their numbers, the first four of the screen).
    s.preEdit = [](TEntryScreen& sc) {
      switch (sc.current ? sc.current->number : -1) {
        case 0: MessageLineHook("Účetní období ve formátu  [MM-RR] "_kam); break;
        case 1: MessageLineHook(std::string("Účetní datum ve formátu ["_kam) + ShortDatePicture() + "]"); break;
        case 2: MessageLineHook(std::string("Systémové datum ve formátu ["_kam) + ShortDatePicture() + "]"); break;
        case 3: MessageLineHook("Systémový čas ve formátu [hh:mm:ss]"_kam); break;
        default: MessageLineHook(""); break;
      }
    };
    s.postEdit = [&t](TEntryScreen& sc) {
      // Clearing the command cancels the user's request to finish, so the dialog goes on until the
      // date is corrected. Command 64 is let through without the warning.
      if (t.workingDate == 0 && LastEntryCommand() != 64) {
        WarningHook(BoxedLineHook("Účetní datum nesmí být nulové"_kam) + std::string("Opravte vstupní údaj"_kam));
        LastEntryCommand() = 0;
      }
      DrawEntryScreen(sc);
    };
    column = 5;
    row = 7;
  };
  TButtonBar bar;
  ButtonsOkSettingsBack(bar);
  if (!RunDialog(&d, setup, bar, 42, 10, "Časové údaje"_kam)) return;
  if (d.workingDate == 0) return;  // never stored: the check above keeps the dialog open
  PeriodSettings.ucetniObdobi = PaddedPeriodText(d.period);
  // The check gets a copy, so nothing it does to its argument reaches the stored period. Any
  // non-zero result, a month out of range as well as a closing, sets UzavreneObdobi.
  std::string p = PeriodSettings.ucetniObdobi;
  PeriodCheckState().UzavreneObdobi = CompletePeriodYear(p) != 0;
  h.StoreTimeData(d.workingDate, d.time);
  auto refused = [](std::string_view what) {
    WarningHook(BoxedLineHook(what) +
                std::string("Systém změnu nepovolil (program nemá oprávnění měnit systémové hodiny).~"
                            "Účetní datum zůstává nastaveno."_kam));
  };
  // The flag is tested first, so the system clock is not touched without permission. A refusal is
  // reported and the remaining steps still run.
  if (d.edit[3] && !h.SetSystemTime(d.time)) refused("Systémový čas"_kam);
  if (editWorkingDate) SetWorkingDate(d.workingDate);
  if (d.edit[2] && !h.SetSystemDate(d.systemDate)) refused("Systémové datum"_kam);
}

bool AskMonthRange(std::string_view title) {
  ShowKeyHints("");
  auto setup = [](TEntryScreen& s, void*, int& column, int& row) {
    // The fields work directly on the shared state, not on a copy, and the corrections in preEdit
    // stay there even when the dialog returns false.
    TPeriodCheckState& st = PeriodCheckState();
    const std::string year = PeriodYearText(CurrentPeriod());
    AddByteField(s, "Od : [xx-" + year + "]", 2, 10, "99", 2, 16, 5, 0, 255, st.Mesic_Od);
    AddByteField(s, "Do : [xx-" + year + "]", 3, 10, "99", 3, 16, 5, 0, 255, st.Mesic_Do);
    s.preEdit = [](TEntryScreen& sc) {
      TPeriodCheckState& v = PeriodCheckState();
      // The limits are repaired before they are compared: 20 to 3 becomes 1 to 3, while 5 to 3
      // becomes 5 to 5. A zero upper month means 14.
      if (v.Mesic_Do == 0 || v.Mesic_Do > 14) v.Mesic_Do = 14;
      if (v.Mesic_Od == 0 || v.Mesic_Od > 14) v.Mesic_Od = 1;
      if (v.Mesic_Do < v.Mesic_Od) v.Mesic_Do = v.Mesic_Od;
      MessageLineHook("");
      DrawEntryScreen(sc);
    };
    column = 3;
    row = 5;
  };
  TButtonBar bar;
  ButtonsOkSettingsBack(bar);
  return RunDialog(nullptr, setup, bar, 37, 8, title.substr(0, 35));
}

bool EditPeriodRange(std::string_view title, TPeriodRange& range, uint8_t kind) {
  ShowKeyHints("");
  // The caller's former range is discarded at once, so after a cancel it holds the defaults or
  // what was typed, not the old values. A kind other than 0, 1 or 2 starts from an empty range.
  range = TPeriodRange{};
  range.kind = kind;
  const std::string cur = CurrentPeriod();
  if (kind == 0) {
    range.first = range.last = cur;
  } else if (kind == 1) {
    range.first = FiscalYearFirstPeriod(cur);
    range.last = FiscalYearLastMonth(cur);
  } else if (kind == 2) {
    range.first = FiscalYearFirstPeriod(cur);
    range.last = FiscalYearClosingPeriod(cur);
  }
  NormalizePeriodRange(range);
  TClosingMonths closing;
  auto setup = [](TEntryScreen& s, void* data, int& column, int& row) {
    TPeriodRange& r = *static_cast<TPeriodRange*>(data);
    AddStringField(s, "Účetní období od :"_kam, 2, 2, "99-99", 2, 19, 5, 0, ValidatePeriod, r.first);
    AddStringField(s, "              do :", 3, 2, "99-99", 3, 19, 5, 0, ValidatePeriod, r.last);
    s.preEdit = [&r](TEntryScreen& sc) {
      NormalizePeriodRange(r);
      MessageLineHook("");
      DrawEntryScreen(sc);
    };
    column = 3;
    row = 5;
  };
  TButtonBar bar;
  ButtonsOkSettingsBack(bar);
  return RunDialog(&range, setup, bar, 37, 8, title.substr(0, 35));
}

bool ChooseMonths() {
  OpenVatClosingFiles();
  // The months stand at indices 1 to 14, slot 0 is not used here; the entries passed on count from
  // 0, hence the shift by one.
  std::array<TMonthChoice, 15>& m = PeriodCheckState().MonthChoices;
  const std::string cur = CurrentPeriod();
  const std::string yy = cur.size() >= 5 ? cur.substr(3, 2) : std::string("00");
  std::vector<TPeriodChoiceEntry> entries(14);
  for (int i = 1; i <= 14; ++i) {
    TPeriodChoiceEntry& e = entries[size_t(i - 1)];
    // Adding 100 and dropping the first digit pads to two places: 7 gives 107, then "07".
    e.period = std::to_string(100 + i).substr(1) + "-" + yy;
    e.selected = m[size_t(i)].selected;
    e.locked = m[size_t(i)].locked;
    e.keptOutOfAll = m[size_t(i)].keptOutOfAll;
  }
  const bool result = ChoosePeriodEntries(entries);
  // The marks are copied back after Esc too, including the one set on the current period; the
  // result tells whether they were confirmed.
  for (int i = 1; i <= 14; ++i) m[size_t(i)].selected = entries[size_t(i - 1)].selected;
  CloseVatClosingFiles();
  return result;
}

bool ChoosePeriodEntries(std::vector<TPeriodChoiceEntry>& m) {
  const int count = int(m.size());
  if (count == 0) return false;
  const std::string cur = CurrentPeriod();
  int current = 0;
  // Month and year must both match, as the entries may span two years. Without a match current
  // stays 0 and the cursor starts on the first entry.
  for (int i = 1; i <= count; ++i)
    if (PeriodMonth(m[size_t(i - 1)].period) == PeriodMonth(cur) &&
        PeriodYearText(m[size_t(i - 1)].period) == PeriodYearText(cur))
      current = i;
  if (current) m[size_t(current - 1)].selected = 1;
  // The literals are split after "\x01" where an E follows, because E is a hexadecimal digit and
  // would be taken into the escape.
  ShowKeyHints(
      "\x01"
      "Enter\x02-Hotovo \x01Ins, Mezerník\x02-Výběr období \x01<+>\x02-Všechno \x01<->\x02-Nic \x01"
      "ESC\x02-Zpět"_kam);
  // The list's own keys for the time of the choice.
  TKeyTable& t = PickListKeyTable();
  struct TSaved {
    uint16_t key;
    uint8_t command;
  };
  // Looks up what the four keys did before. A key with a low byte is one byte in the table, any
  // other is 0 followed by its high byte; command 0 records that no full match was found.
  TSaved saved[] = {{'+', 0}, {'-', 0}, {platform::kKeyIns, 0}, {' ', 0}};
  for (TSaved& s : saved) {
    uint8_t bytes[2];
    int n = 0;
    if (s.key & 0xFF) bytes[n++] = uint8_t(s.key);
    else {
      bytes[n++] = 0;
      bytes[n++] = uint8_t(s.key >> 8);
    }
    size_t pos = 0;
    if (MatchKeySequence(t, bytes, n, s.command, pos) != 2) s.command = 0;
  }
  // The numbers 30 to 33 are the case labels of the loop below. The key table is shared, so the
  // old commands must be bound again before the function returns.
  BindCommandKey(t, t.bytes.size(), 30, 1, '+', 0);
  BindCommandKey(t, t.bytes.size(), 31, 1, '-', 0);
  BindCommandKey(t, t.bytes.size(), 32, 1, platform::kKeyIns, 0);
  BindCommandKey(t, t.bytes.size(), 33, 1, ' ', 0);

  TPickList p;
  p.left = 33;
  p.top = 4;
  p.right = 45;
  p.bottom = 19;
  p.title = std::string(" Období "_kam);
  p.colors = ColorSets().PickColors;
  p.items = count;
  p.columns = 1;
  p.choice = current ? current : 1;
  // The list stands also when every month is locked (no period holds the
  // data asked for): the user sees it and leaves it; a locked month still
  // cannot be taken.
  bool anyFree = false;
  for (const auto& e : m) anyFree = anyFree || e.locked == 0;
  // Reads the marks from m each time a row is asked for, so a toggle shows when the list runs
  // again.
  p.line = [&m, anyFree](int i) {
    const TPeriodChoiceEntry& e = m[size_t(i - 1)];
    TPickItem it;
    const bool sel = e.selected != 0;
    std::string mm = std::to_string(100 + PeriodMonth(e.period)).substr(1);
    it.text = std::string(sel ? "\x10" : " ") + " " + mm + "-" + PeriodYearText(e.period) + " " +
              std::string(sel ? "√"_kam : " ");
    it.selectable = e.locked == 0 || !anyFree;
    return it;
  };
  bool result = false;
  for (;;) {
    if (!RunPickList(p)) break;
    bool endLoop = false;
    switch (p.command) {
      case 30:
        for (auto& e : m)
          if (!e.locked && !e.keptOutOfAll) e.selected = 1;
        break;
      case 31:
        for (auto& e : m) e.selected = 0;
        break;
      case 32:
      case 33:
        if (!m[size_t(p.choice - 1)].locked) m[size_t(p.choice - 1)].selected ^= 1;
        // Moves to the next entry and wraps round: with 14 entries, 13 leads to 14 and 14 to 1.
        p.choice = p.choice % count + 1;
        break;
      // Enter with nothing selected is ignored and the list opens again, so a true result means at
      // least one selected entry.
      case pkSelect: {
        bool any = false;
        for (const auto& e : m) any = any || e.selected;
        if (any) {
          result = true;
          endLoop = true;
        }
        break;
      }
      default:
        endLoop = true;  // Esc
        break;
    }
    if (endLoop) break;
  }
  // Every way out of the loop passes here; a return placed between the binding and this line would
  // leave the keys changed for other lists.
  for (const TSaved& s : saved) BindCommandKey(t, t.bytes.size(), s.command, 1, s.key, 0);
  return result;
}

}  // namespace orb::ui
