/*
 * Decides whether a period may be written into: its text is completed, its month checked, and the
 * closings of accounting and VAT are asked about it. CompletePeriodYear returns a status without
 * showing anything, while the CheckPeriodOpen family shows a warning or a question through
 * CheckClosed. What belongs to other modules comes in through PeriodCheckHooks, and the switches
 * that select the checks lie in the shared g_state. The accounting test works by putting the
 * period into PeriodSettings for a moment, so that setting is shared state here as well.
 */
#include "common/period_checks.h"

#include <cctype>
#include <filesystem>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "platform/file.h"

namespace orb::common {

namespace {

TPeriodCheckState g_state;

// Matches without regard to case, going back to the last "*" on a mismatch and letting it take one
// character more. For "*B" and "ABB" the star first takes "A", the mask ends too early at the
// second "B", so the star takes "AB" and the match succeeds. "?" stands for exactly one character.
bool MatchMask(std::string_view mask, std::string_view name) {
  size_t m = 0, n = 0, star = std::string_view::npos, back = 0;
  // toupper is defined for unsigned char values and EOF, so letters above 7Fh must be cast before
  // the call.
  auto eq = [](char a, char b) { return std::toupper(uint8_t(a)) == std::toupper(uint8_t(b)); };
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || eq(mask[m], name[n]))) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      back = n;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      n = ++back;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

bool DefaultFileMaskHasMatch(std::string_view mask) {
  if (mask.empty()) return false;
  size_t cut = mask.find_last_of("\\/");
  // The folder part keeps its separator, so that a mask in the root still names the root; a mask
  // without a folder searches the current one.
  std::string folder = cut == std::string_view::npos ? std::string(".") : std::string(mask.substr(0, cut + 1));
  std::string_view pattern = cut == std::string_view::npos ? mask : mask.substr(cut + 1);
  if (pattern.empty()) return false;
  std::string path;
  if (platform::ResolveDosName(folder, path) != platform::deNone) return false;
  std::error_code ec;
  // With ec given, a folder that cannot be opened yields an empty iteration, and the answer is
  // false.
  for (const auto& e : std::filesystem::directory_iterator(path.empty() ? "." : path, ec)) {
    if (!e.is_regular_file(ec)) continue;
    if (MatchMask(pattern, e.path().filename().string())) return true;
  }
  return false;
}

// Anything but a digit counts as 0 in its place: " 5" is 5, "5 " is 50.
int TwoDigitValue(char a, char b) {
  auto d = [](char c) { return (c >= '0' && c <= '9') ? c - '0' : 0; };
  return d(a) * 10 + d(b);
}

std::string CurrentPeriod() { return PeriodSettings.ucetniObdobi; }

}  // namespace

// A period is "MM-RR": the separator is always there.
std::string PaddedPeriodText(std::string p) {
  p.resize(5, ' ');
  p[2] = '-';
  return p;
}

// The switch is read again in CloseVatClosingFiles, so it must not change between the two calls,
// or the opens and closes would not pair.
void OpenVatClosingFiles() {
  if (PeriodCheckHooks().InsOznacVetyDphUza()) {
    PeriodCheckHooks().VatClosingOpenA();
    PeriodCheckHooks().VatClosingOpenB();
  }
}
void CloseVatClosingFiles() {
  if (PeriodCheckHooks().InsOznacVetyDphUza()) {
    PeriodCheckHooks().VatClosingCloseA();
    PeriodCheckHooks().VatClosingCloseB();
  }
}

// The default matcher is local to this file, so this hook gets its default here and not in the
// class.
TPeriodCheckHooks::TPeriodCheckHooks()
    : FileMaskHasMatch(DefaultFileMaskHasMatch, TStandIn{"PeriodCheckHooks().FileMaskHasMatch", "servicetools"}) {}

TPeriodCheckHooks& PeriodCheckHooks() {
  static TPeriodCheckHooks hooks;
  return hooks;
}

TPeriodCheckState& PeriodCheckState() { return g_state; }

// Each hook is reset by name: one added to TPeriodCheckHooks must be added here too, or it keeps
// its installed function after a reset.
void ResetPeriodCheckHooks() {
  g_state = TPeriodCheckState{};
  TPeriodCheckHooks& h = PeriodCheckHooks();
  for (auto* hook : {&h.InsOznacVetyUcetUza, &h.InsOznacVetyDphUza, &h.UserIsAdministrator}) hook->Reset();
  h.AccountingClosingMarkerName.Reset();
  h.VatClosingTestA.Reset();
  h.VatClosingTestB.Reset();
  for (auto* hook : {&h.VatClosingOpenA, &h.VatClosingCloseA, &h.VatClosingOpenB, &h.VatClosingCloseB}) hook->Reset();
  h.FileMaskHasMatch.Reset();
  h.SetSystemTime.Reset();
  h.SetSystemDate.Reset();
  h.StoreTimeData.Reset();
}

uint8_t CompletePeriodYear(std::string& p) {
  // The caller's text is rewritten even when the period is then refused.
  p = PaddedPeriodText(p);
  const int last = LastMonthNumber();
  const int month = TwoDigitValue(p[0], p[1]);
  if (p[3] == ' ' && p[4] == ' ' && month > 0) {
    // Adding 100 keeps the leading zero: 2004 gives 104, whose last two digits are "04", so "05-
    // " becomes "05-04".
    std::string y = std::to_string(WorkingYear() % 100 + 100).substr(1);
    p[3] = y[0];
    p[4] = y[1];
  }
  if (p[3] == ' ') p[3] = '0';
  if (p[4] == ' ') p[4] = '0';
  // The month is tested before the closings, so they are asked only about a month in range, or
  // month 0 when blank periods are allowed.
  if (month > last || (!g_state.AllowBlankPeriod && month < 1)) return 1;
  TPeriodCheckHooks& h = PeriodCheckHooks();
  // The switches stand before the test, which saves the file search when either is off. A period
  // closed by both closings answers 3.
  if (h.InsOznacVetyUcetUza() && g_state.CheckAccountingClosing && IsClosedByAccounting(p)) return 3;
  if (h.InsOznacVetyDphUza() && g_state.CheckVatClosing && IsClosedByVat(p)) return 4;
  return 0;
}

bool IsClosedByAccounting(std::string_view p) {
  const std::string saved = PeriodSettings.ucetniObdobi;
  // The marker name hook takes no argument, so the period asked about stands in as the current one
  // while it runs and is put back before the files are searched.
  PeriodSettings.ucetniObdobi = std::string(p);
  const std::string name = PeriodCheckHooks().AccountingClosingMarkerName();
  PeriodSettings.ucetniObdobi = saved;
  return PeriodCheckHooks().FileMaskHasMatch(name);
}

bool IsClosedByVat(std::string_view p) {
  return PeriodCheckHooks().VatClosingTestA(p) || PeriodCheckHooks().VatClosingTestB(p);
}

std::string ClosedPeriodMessage(int kind, std::string_view p, bool isProtected) {
  std::string t = BoxedLineHook(kind == 0 ? "Účetní uzávěrka"_kam : "Uzávěrka DPH"_kam);
  t += std::string("Období [\x03"_kam) + PeriodWithCentury(p) + std::string("\x03] je již uzavřeno."_kam) + "~~";
  if (isProtected) {
    t += std::string("\x01Použijte jiné období.\x01"_kam);
  } else {
    t += std::string(
        "Ochrana dat je vypnuta.~\x01Zasahujete do uzavřeného období.\x01~\x02Opravdu chcete pokračovat?\x02"_kam);
  }
  // The text is held to 255 bytes; an overlong one loses its end.
  if (t.size() > 255) t.resize(255);
  return t;
}

namespace {
// True means refused. An open period passes without a box, a protected one is refused after a
// warning, and otherwise the user's Yes lets it through.
bool CheckClosed(int kind, std::string_view p, bool closed, bool isProtected) {
  if (!closed) return false;
  if (isProtected) {
    WarningHook(ClosedPeriodMessage(kind, p, true));
    return true;
  }
  MessageGlobals.MessageBoxHeightStep = 1;
  return !QuestionHook(ClosedPeriodMessage(kind, p, false));
}
}  // namespace

// The closing is looked up even when protection is off, because the switch here only chooses
// between refusing and asking.
bool CheckPeriodOpen(std::string_view p) {
  return CheckClosed(0, p, IsClosedByAccounting(p), PeriodCheckHooks().InsOznacVetyUcetUza());
}

bool CheckPeriodOpenAtSave(std::string_view p, bool closedAtStart) {
  const bool isProtected = PeriodCheckHooks().InsOznacVetyUcetUza();
  // Returns before the marker is searched, so an already known closing is not asked about twice.
  if (!isProtected && closedAtStart) return false;
  return CheckClosed(0, p, IsClosedByAccounting(p), isProtected);
}

bool CheckPeriodOpenVat(std::string_view p) {
  return CheckClosed(1, p, IsClosedByVat(p), PeriodCheckHooks().InsOznacVetyDphUza());
}

void ResetDataProtectionState() {
  // Both flags are cleared first, so without protection they stay false even for a closed period.
  g_state.CurrentPeriodClosedByAccounting = false;
  g_state.CurrentPeriodClosedByVat = false;
  if (PeriodCheckHooks().InsOznacVetyUcetUza())
    g_state.CurrentPeriodClosedByAccounting = IsClosedByAccounting(CurrentPeriod());
  if (PeriodCheckHooks().InsOznacVetyDphUza()) g_state.CurrentPeriodClosedByVat = IsClosedByVat(CurrentPeriod());
}

// The number is turned into text with its year filled in, so just the month or a closing can fail:
// 10405 is tested as "05-04". The answer depends on the switches in PeriodCheckState.
bool IsPeriodNumberUsable(int16_t n) {
  std::string p = PeriodNumberToText(n);
  return CompletePeriodYear(p) == 0;
}

int16_t CurrentPeriodNumber() { return PeriodNumber(CurrentPeriod()); }

// Limits are compared as numbers, since "12-03" would sort after "01-04" as text. A first period
// outside the limits falls back to the year's first, a last one beyond the end to the closing
// period. A last period before the first is raised to it: 05-04 to 02-04 becomes 05-04 to 05-04.
void NormalizePeriodRange(TPeriodRange& r) {
  const std::string cur = CurrentPeriod();
  const std::string F = FiscalYearFirstPeriod(cur), L = FiscalYearClosingPeriod(cur);
  const int16_t f = PeriodNumber(F), l = PeriodNumber(L);
  if (IsBlankOrZero(r.first)) r.first = F;
  if (IsBlankOrZero(r.last)) r.last = L;
  const int16_t a = PeriodNumber(r.first);
  if (a < f || a == 0 || a > l) r.first = F;
  const int16_t b = PeriodNumber(r.last);
  if (b > l || b == 0) r.last = L;
  if (PeriodNumber(r.last) < PeriodNumber(r.first)) r.last = r.first;
}

}  // namespace orb::common
