/*
 * Lets the user edit the asset module's unit and period settings through a copy, so that a
 * cancelled dialog leaves the settings as they were. AssetSettingsDialog fills a TDialogBuffer
 * from the settings in memory, binds the screen fields to its members and runs the dialog; on
 * acceptance the buffer goes back into the settings, which are then written out. While the dialog
 * runs, the screen's hooks look up the hint and the lock of the current field by its number, and
 * the toggle callbacks change the bound bytes directly. Periods are numbers in the settings and
 * text in the buffer.
 */
#include "assets/screens/asset_settings_dialog.h"

#include <memory>
#include <string>

#include "assets/core/asset_config.h"
#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "common/date_text.h"
#include "common/number_text.h"
#include "common/periods.h"
#include "records/shell/install_record.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_screen.h"
#include "ui/entry/period_checks.h"
#include "ui/kit/colors.h"
#include "ui/kit/kit_window.h"

namespace orb::assets {

namespace {

// The numbers follow the order in which AssetSettingsDialog adds the fields to the screen. The
// hint, the lock and the prompt colour are looked up by the number of the current field, so a
// field inserted here but not at the same place there would shift all three. The fiscal-year
// fields must stay one unbroken run, because AssetSettingsFieldLocked tests them as a range.
enum : int {
  fInterval = 0,
  fCheckPrice,
  fPlanned,
  fSuppress,
  fClosingAccess,
  fSuccessor,
  fLiquidation,
  fLiquidationDate,
  fSalePercent,
  fMinTangible,
  fMinIntangible,
  fAssetPeriod,
  fFiscalYear,
  fFiscalFirst,
  fFiscalLast,
  fCalendarFirst,
  fCalendarLast,
  fFieldCount
};

// The dialog's copy of the settings.
struct TDialogBuffer {
  // interval is handed to IntervalText as an untyped address and cast there to uint8_t*, so the
  // compiler would not notice a change of its type.
  uint8_t interval = 0, checkPrice = 0, planned = 0, suppress = 0, closingAccess = 0, liquidation = 0, fiscal = 0;
  int32_t successorDate = 0, liquidationDate = 0;
  TReal48 salePercent, minTangible, minIntangible;
  std::string assetPeriod, fiscalFirst, fiscalLast, calendarFirst, calendarLast;
};

// The text form of a stored period for editing; NumberOf is the way back.
std::string PeriodOf(int number) { return common::PeriodNumberToText(number); }

// Empty text, "00-00" and a lone "-" all mean no period and give 0 without asking PeriodNumber.
// Any other text is converted and cut to the 16 bits the settings hold.
uint16_t NumberOf(const std::string& text) {
  const std::string t = common::TrimText(text);
  if (t.empty() || t == "00-00" || t == "-") return 0;
  return uint16_t(common::PeriodNumber(t));
}

// Step 0 only asks for the text; any other step flips the byte, whatever its direction. Each
// stored value but 0 counts as set, so a stored 5 flips to 0 and then to 1.
void YesNoText(void* variable, int, int step, std::string& text) {
  uint8_t& v = *static_cast<uint8_t*>(variable);
  if (step != 0) v = v == 0 ? 1 : 0;
  text = AssetYesNoText(v);
}

void IntervalText(void* variable, int, int step, std::string& text) {
  uint8_t& v = *static_cast<uint8_t*>(variable);
  // 3 wraps to 0 and 0 to 3; a stored value out of the range comes back
  // to the nearest end.
  if (step != 0) {
    // Counted in int so that a stored 255 stepped up becomes 256 and is clamped to 3, where a byte
    // would have wrapped to 0. A stored 7 ends at 3 in both directions, as 8 and 6 are both above
    // the range.
    int next = v;
    if (step > 0) next = v == 3 ? 0 : v + 1;
    else next = v == 0 ? 3 : v - 1;
    v = uint8_t(next > 3 ? 3 : next < 0 ? 0 : next);
  }
  // With step 0 the value is named but not corrected, so merely showing an interval out of the
  // range does not change it.
  text.clear();
  DepreciationIntervalName(v, text);
}

// An empty period is no period ("00-00"); any other goes through the
// period check that accepts "00-00".
bool ValidatePeriodOrNone(ui::TEntryField& f, uint8_t& code, std::string& message) {
  // Blanks count as zeros: " 3-98" becomes "03-98", and a field left as "  -  " becomes "00-00",
  // which is then taken as no period.
  std::string t = f.text;
  for (char& c : t)
    if (c == ' ') c = '0';
  f.text = t;
  if (t == "00-00" || common::TrimText(t) == "-") {
    f.text = "00-00";
    return true;
  }
  return ui::ValidatePeriodOrZero(f, code, message);
}

// Called from preEdit, so the frames and the version are drawn again on entry to a field. The
// frame corners are counted from the window's own position and move with it.
void DrawFrames(const ui::TEntryScreen& s) {
  const ui::TDialogColors& c = ui::ColorSets().DialogColors;
  ui::DrawFrame(s.windowLeft + 2, s.windowTop + 1, s.windowLeft + 37, s.windowTop + 13, ui::kSingleFrame, c[0], c[0],
                " Přepínače "_kam);
  ui::DrawFrame(s.windowLeft + 39, s.windowTop + 1, s.windowLeft + 74, s.windowTop + 6, ui::kSingleFrame, c[0], c[0],
                " Hodnoty ");
  ui::DrawFrame(s.windowLeft + 39, s.windowTop + 7, s.windowLeft + 74, s.windowTop + 13, ui::kSingleFrame, c[0], c[0],
                "");
  ui::WriteInWindow(60, 16, "Majetek", c[0]);
  // The version is shown less 1000: a Version of 1012 appears as 12.
  ui::WriteInWindow(68, 16, std::to_string(int(AssetPeriodSettings().Version) - 1000), c[0]);
}

}  // namespace

// preEdit also asks with -1 when no field is current; the empty answer then clears the message
// line.
std::string_view AssetSettingsFieldHint(int field) {
  switch (field) {
    case fInterval: return "Interval odpisování - měsíční, čtvrtletní, pololetní, roční."_kam;
    case fCheckPrice: return "Kontrolovat pořizovací cenu ?"_kam;
    case fPlanned: return "Režim rovnoměrně rozložených odpisů do období."_kam;
    case fSuppress: return "Pokud [Ano], tak se účetní odpisy budou rovnat daňovým odpisům."_kam;
    case fClosingAccess: return "Povolení přístupu k uzávěrce v majetku"_kam;
    case fSuccessor: return "Datum převodu všech karet majetku do nástupnické organizace"_kam;
    case fLiquidation: return "Podnik je v likvidaci";
    case fLiquidationDate: return "Datum likvidace podniku";
    case fSalePercent: return "Procento daňového odpisu při prodeji majetku."_kam;
    case fMinTangible: return "Minimální pořizovací cena pro zařazení do dlouhodobého hmotného majetku."_kam;
    case fMinIntangible: return "Minimální pořizovací cena pro zařazení do dlouhodobého nehmotného majetku."_kam;
    case fAssetPeriod: return "Aktuální období"_kam;
    case fFiscalYear: return "Hospodářský rok ano/ne"_kam;
    case fFiscalFirst: return "První období při přechodu na hospodářský rok"_kam;
    case fFiscalLast: return "Poslední období při přechodu na hospodářský rok"_kam;
    case fCalendarFirst: return "První období při přechodu na kalendářní rok"_kam;
    case fCalendarLast: return "Poslední období při přechodu na kalendářní rok"_kam;
    default: return {};
  }
}

bool AssetSettingsFieldLocked(int field, int userLevel) {
  // The fiscal-year fields are shown only.
  if (field >= fFiscalYear && field <= fCalendarLast) return true;
  // The range test above comes first, so no level opens the fiscal-year fields. From level 2 up
  // the rest can be changed; below it the fields listed here are locked, while others, such as
  // fCheckPrice, stay open even at level 0.
  if (userLevel >= 2) return false;
  switch (field) {
    case fInterval:
    case fSuccessor:
    case fLiquidation:
    case fLiquidationDate:
    case fSalePercent:
    case fAssetPeriod: return true;
    default: return false;
  }
}

// Works on the settings as they stand in memory and does not read them itself; FixedAssetsCommand
// reads them just before it calls this. A cancel returns before the first assignment to the
// settings.
bool AssetSettingsDialog() {
  TAssetUnitSettings& unit = AssetUnitSettings();
  TAssetPeriodSettings& period = AssetPeriodSettings();
  // The screen fields keep references and addresses into this buffer, so it has to live, unmoved,
  // until RunDialog has returned and the values are copied back.
  auto buffer = std::make_unique<TDialogBuffer>();
  TDialogBuffer& b = *buffer;
  b.interval = period.DepreciationInterval;
  b.checkPrice = period.CheckAcquisitionPrice;
  b.planned = period.PlannedDepreciationMode;
  b.suppress = period.SuppressAccountingDepreciation;
  b.closingAccess = unit.ClosingAccessAllowed;
  b.liquidation = period.InLiquidation;
  b.fiscal = period.FiscalYear;
  b.successorDate = period.SuccessorTransferDate;
  b.liquidationDate = period.LiquidationDate;
  b.salePercent = period.SaleTaxDepreciationPercent;
  b.minTangible = period.MinPriceTangible;
  b.minIntangible = period.MinPriceIntangible;
  b.assetPeriod = PeriodOf(unit.AssetPeriod);
  b.fiscalFirst = PeriodOf(period.FiscalTransitionFirstPeriod);
  b.fiscalLast = PeriodOf(period.FiscalTransitionLastPeriod);
  b.calendarFirst = PeriodOf(period.CalendarYearFirstPeriod);
  b.calendarLast = PeriodOf(period.CalendarYearLastPeriod);
  const int level = shell::InstallationRecord().UserLevel;

  ui::TButtonBar bar;
  ui::ButtonsOkSettingsBack(bar);
  // The buffer is captured by reference, as the fields write into it; the level goes by value into
  // this lambda and on into preEdit, which is kept in the screen and runs after setup has ended.
  auto setup = [&b, level](ui::TEntryScreen& s, void*, int& column, int& row) {
    auto yesNo = [&s](std::string_view prompt, int r, int c, int fr, int fc, uint8_t& v) {
      ui::AddCustomField(s, prompt, r, c, "XXX", fr, fc, 0, 1, YesNoText, &v);
    };
    // From here on the order of the Add calls has to match the field enum.
    ui::AddCustomField(s, ".Interval odpisů      [          ]"_kam, 2, 3, "XXXXXXXXXX", 2, 26, 0, 1, IntervalText,
                       &b.interval);
    yesNo(".Kontrola pořizovací ceny    [   ]"_kam, 3, 3, 3, 33, b.checkPrice);
    yesNo(".Režim plánovaných odpisů    [   ]"_kam, 4, 3, 4, 33, b.planned);
    yesNo(".Potlačit účetní odpisy      [   ]"_kam, 5, 3, 5, 33, b.suppress);
    yesNo(" Povolit přístup k uzávěrce  [   ]"_kam, 6, 3, 6, 33, b.closingAccess);
    const std::string date = common::ShortDatePicture();
    ui::AddDateField(s, ".Nástupnická organizace [        ]"_kam, 7, 3, date, 7, 28, 0, 0, 0x7FFFFFFF, b.successorDate);
    yesNo(".Podnik je v likvidaci       [   ]", 8, 3, 8, 33, b.liquidation);
    ui::AddDateField(s, ".Datum likvidace        [        ]", 9, 3, date, 9, 28, 0, 0, 0x7FFFFFFF, b.liquidationDate);
    ui::AddRealField(s, ".Odpis při prodeji       "_kam, 2, 40, "###.## %", 2, 65, 0, 0, 0, 2, b.salePercent);
    ui::AddRealField(s, ".Minimální cena HIM      "_kam, 3, 40, "######.##", 3, 62, 0, 0, 0, 2, b.minTangible);
    ui::AddRealField(s, ".Minimální cena NHIM     "_kam, 4, 40, "######.##", 4, 62, 0, 0, 0, 2, b.minIntangible);
    // The only period field with a check, because the four transition periods below are locked at
    // every level and their text cannot be changed by the user.
    ui::AddStringField(s, " Aktuální období          "_kam, 5, 40, "99-99", 5, 66, 5, 0, ValidatePeriodOrNone,
                       b.assetPeriod);
    yesNo(".Hospodářský rok             [   ]"_kam, 8, 40, 8, 70, b.fiscal);
    ui::AddStringField(s, ".První obd.přechodu na HR "_kam, 9, 40, "99-99", 9, 69, 5, 0, nullptr, b.fiscalFirst);
    ui::AddStringField(s, ".Poslední obd.přechodu na HR "_kam, 10, 40, "99-99", 10, 69, 5, 0, nullptr, b.fiscalLast);
    ui::AddStringField(s, ".První obd.přechodu na KR "_kam, 11, 40, "99-99", 11, 69, 5, 0, nullptr, b.calendarFirst);
    ui::AddStringField(s, ".Poslední obd.přechodu na KR "_kam, 12, 40, "99-99", 12, 69, 5, 0, nullptr, b.calendarLast);
    // Runs on entry to a field and sets what postEdit takes back. Without a current field the
    // number is -1, which matches no lock case and is kept from SetPromptAttr by the range test.
    s.preEdit = [level](ui::TEntryScreen& sc) {
      const int n = sc.current != nullptr ? sc.current->number : -1;
      DrawFrames(sc);
      // A locked field is shown and left; only the moving keys work in it.
      sc.readOnly = AssetSettingsFieldLocked(n, level) ? 1 : 0;
      if (n >= 0 && n < fFieldCount) ui::SetPromptAttr(sc, n, sc.editColor);
      MessageLineHook(std::string(AssetSettingsFieldHint(n)));
    };
    // Gives the prompt its normal colour again and lifts the lock, so that neither carries over to
    // whatever is edited next.
    s.postEdit = [](ui::TEntryScreen& sc) {
      const int n = sc.current != nullptr ? sc.current->number : -1;
      if (n >= 0 && n < fFieldCount) ui::SetPromptAttr(sc, n, sc.promptColor);
      sc.readOnly = 0;
    };
    column = 25;
    row = 18;
  };
  const bool accepted = ui::RunDialog(nullptr, setup, bar, 77, 21, "Majetek - nastavení provozu"_kam);
  // Cleared before the result is looked at, so the last field's hint disappears after a cancel as
  // well.
  MessageLineHook("");
  if (!accepted) return false;
  // All fields are written back, the locked ones with the values they came in with.
  period.DepreciationInterval = b.interval;
  period.CheckAcquisitionPrice = b.checkPrice;
  period.PlannedDepreciationMode = b.planned;
  period.SuppressAccountingDepreciation = b.suppress;
  unit.ClosingAccessAllowed = b.closingAccess;
  period.InLiquidation = b.liquidation;
  period.FiscalYear = b.fiscal;
  period.SuccessorTransferDate = b.successorDate;
  period.LiquidationDate = b.liquidationDate;
  period.SaleTaxDepreciationPercent = b.salePercent;
  period.MinPriceTangible = b.minTangible;
  period.MinPriceIntangible = b.minIntangible;
  unit.AssetPeriod = NumberOf(b.assetPeriod);
  // The transition periods cannot be edited, yet they too pass through text and back. PeriodOf and
  // NumberOf must therefore stay exact opposites, or confirming the dialog would alter periods
  // nobody touched.
  period.FiscalTransitionFirstPeriod = NumberOf(b.fiscalFirst);
  period.FiscalTransitionLastPeriod = NumberOf(b.fiscalLast);
  period.CalendarYearFirstPeriod = NumberOf(b.calendarFirst);
  period.CalendarYearLastPeriod = NumberOf(b.calendarLast);
  // Takes no arguments and so has to come after the last assignment to the settings above.
  WriteAssetConfiguration();
  shell::SaveInstallationFiles();
  return true;
}

}  // namespace orb::assets
