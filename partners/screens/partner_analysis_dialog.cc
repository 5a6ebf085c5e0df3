// The settings dialog of the partner analysis: the period, the interest
// rate, the switches, the ABC limits with the results of the last division,
// and the document sources with their record counts.
#include <array>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "partners/screens/partner_analysis_dialog.h"
#include "platform/console.h"
#include "common/amount_pictures.h"
#include "common/date_text.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/entry/entry_screen.h"

namespace orb::partners {

namespace {

// The dialog's variables: the settings and the forms the fields edit.
struct TDialogData {
  // Borrowed from the caller and set before RunDialog starts. Form and Check dereference it
  // without a null test.
  TPartnerAnalysisSettings* s = nullptr;
  // Copies of the period that the two date fields edit. They reach the settings through
  // ToSettings.
  int32_t from = 0, to = 0;
  // The real-number fields edit TReal48 variables while the settings hold other number types, so
  // the rate, limits, shares and sums live here as converted copies.
  TReal48 rate;
  TReal48 limits[3];
  // Indexed in the record's class order A, B, C, X, Z, as are shares and sums. Form translates
  // from the screen order.
  int32_t counts[5] = {};
  TReal48 shares[5];
  TReal48 sums[5];
  int32_t recordCounts[kAnalysisSources] = {};
  // Filled by CheckPartnerAnalysisForm through Check and shown as the total.
  int32_t recordsToProcess = 0;
};

// Copies back just the period, the rate and the three limits. The class results go one way, from
// the settings to the screen, and the check boxes and the division basis need no copy because
// their fields are bound to the settings themselves.
void ToSettings(TDialogData& d) {
  TPartnerAnalysisSettings& s = *d.s;
  s.from = d.from;
  s.to = d.to;
  s.interestRate = d.rate.ToDouble();
  for (int i = 0; i < 3; ++i) s.classLimit[i] = d.limits[i].ToDouble();
}

// The counterpart of ToSettings, which also loads the five class results. Running it overwrites
// from, to, rate and limits, so edits still held in those fields must have gone through ToSettings
// first.
void FromSettings(TDialogData& d) {
  const TPartnerAnalysisSettings& s = *d.s;
  d.from = s.from;
  d.to = s.to;
  d.rate = TReal48(s.interestRate);
  for (int i = 0; i < 3; ++i) d.limits[i] = TReal48(s.classLimit[i]);
  for (int i = 0; i < 5; ++i) {
    d.counts[i] = int32_t(s.classCount[i]);
    d.shares[i] = TReal48(s.classShare[i]);
    d.sums[i] = TReal48(s.classSum[i]);
  }
}

// The typed values go to the settings first, the check then works on the settings, and the copy
// back puts whatever the check changed into the fields. Without the first step the last one would
// wipe out the user's entry.
void Check(TDialogData& d) {
  ToSettings(d);
  CheckPartnerAnalysisForm(*d.s, d.recordCounts, d.recordsToProcess);
  FromSettings(d);
}

// Protects the field added last, so it has to follow the Add call of its field directly.
void ReadOnly(ui::TEntryScreen& s) { ui::SetFieldProtection(s, s.last->number, true); }

// Callback of RunDialog that builds the fields. Their variables are members of d and of the
// settings, so both must outlive the dialog.
void Form(ui::TEntryScreen& screen, void* data, int& column, int& row) {
  TDialogData& d = *static_cast<TDialogData*>(data);
  TPartnerAnalysisSettings& s = *d.s;
  WaitBoxHook("Zjišťuji počet záznamů"_kam);
  TPartnerAnalysisSource& source = PartnerAnalysisSourceHook();
  // The counts are taken once, when the form is built, with the wait box on screen. Later checks
  // reuse the stored numbers.
  for (int i = 0; i < kAnalysisSources; ++i) d.recordCounts[i] = source.RecordCount(TAnalysisSourceKind(i));
  CloseWindowHook();
  const std::string date = common::LongDatePicture();
  ui::AddDateField(screen, "Za období od "_kam, 2, 3, date, 2, 16, 0, 0, 0x7FFFFFFF, d.from);
  ui::AddDateField(screen, "do", 2, 27, date, 2, 30, 0, 0, 0x7FFFFFFF, d.to);
  ui::AddRealField(screen, "Úrok z úhrad po splatnosti : "_kam, 4, 3, "##.##[%]", 4, 32, 0, 0, 99.99, 2, d.rate);
  column = 3;
  row = 6;
  ui::AddCheckBoxField(screen, "Obnovit zrušené odběratele (z dokladů do číselníku)"_kam, column, row,
                       s.restoreCustomers);
  row = 8;
  ui::AddCheckBoxField(screen, "Rozdělení do tříd podle podílu na : "_kam, column, row, s.abcDivision);
  ui::AddCustomField(
      screen, "", 8, 43, "XXXXXX", 8, 43, 0, 1,
      [](void* variable, int, int step, std::string& text) {
        uint8_t& basis = *static_cast<uint8_t*>(variable);
        // Step 0 asks just for the text. Another step switches the basis: 0 becomes 1, and a
        // nonzero value becomes 0.
        if (step != 0) basis = basis == 0 ? 1 : 0;
        text = basis == 0 ? std::string("obratu") : std::string("marži "_kam);
      },
      &s.basis);
  // The table heading and the row captions are the prompts of the row's
  // fields (the heading that of class A's limit).
  const std::string_view heading = "│  Třída  Podíl%        Počet   Celk%           Obrat"_kam;
  const std::string_view classPrompts[5] = {"├─ A:"_kam, "├─ B:"_kam, "├─ C:"_kam, "├─ Z: [záporný podíl]"_kam,
                                            "└─ X: [bez pohybu]"_kam};
  // Rows 10..14 show classes A, B, C, Z, X; the record keeps A, B, C, X, Z.
  const int classOf[5] = {0, 1, 2, 4, 3};
  for (int r = 0; r < 5; ++r) {
    // The limits are indexed by the screen row r, the results by k. Row r = 3 (class Z) reads
    // index 4 and r = 4 (class X) reads index 3, while for A, B and C both indexes agree.
    const int k = classOf[r];
    // Classes Z and X have no limit to enter, and limits has three elements, so r must stay below
    // 3 here.
    if (r < 3)
      ui::AddRealField(screen, r == 0 ? heading : std::string_view(), 9, 4, "9999.99%", 10 + r, 12, 0, 0, 9999.99, 4,
                       d.limits[r]);
    ui::AddLongIntField(screen, classPrompts[r], 10 + r, 4, "999999", 10 + r, 27, 0, 0, 999999, d.counts[k]);
    ReadOnly(screen);
    ui::AddRealField(screen, "", 10 + r, 34, "999.99%", 10 + r, 34, 0, 0, 999.99, 2, d.shares[k]);
    ReadOnly(screen);
    // The range reaches below zero, so a negative class sum can be shown.
    ui::AddRealField(screen, "", 10 + r, 42, common::AmountEntryPicture(), 10 + r, 42, 0, -1e12, 1e12, 2, d.sums[k]);
    ReadOnly(screen);
  }
  const std::string_view sourcePrompts[kAnalysisSources] = {"Vystavené faktury ."_kam, "Archív faktur ........."_kam,
                                                            "Dodací listy ......"_kam, "Archív dodacích listů ."_kam,
                                                            "Prodejky .........."_kam, "Archív prodejek ......."_kam};
  for (int i = 0; i < kAnalysisSources; ++i) {
    // Sources come in pairs, the current documents at an even index and their archive at the next
    // odd one. Index 3 is an archive: its check box goes to column 36, its row is 16 + 3 / 2 = 17
    // and its count stands at column 64.
    const bool archive = i % 2 == 1;
    int c = archive ? 36 : 3;
    int r = 16 + i / 2;
    ui::AddCheckBoxField(screen, sourcePrompts[i], c, r, s.sources[i]);
    ui::AddLongIntField(screen, "", 16 + i / 2, archive ? 64 : 27, "######", 16 + i / 2, archive ? 64 : 27, 0, 0,
                        0x7FFFFFFF, d.recordCounts[i]);
    ReadOnly(screen);
  }
  ui::AddLongIntField(screen, "Celkem :", 20, 53, "######", 20, 62, 0, 0, 0x7FFFFFFF, d.recordsToProcess);
  ReadOnly(screen);
  // The buttons on row 19, their shadow left of the total.
  column = 3;
  row = 18;
  // Runs once before the user touches a field, so the first picture already shows checked values
  // and the total.
  Check(d);
  // The lambda keeps a reference to d, which lives in PartnerAnalysisDialog until RunDialog has
  // returned. The whole screen is redrawn because a check after one field can change the values of
  // others.
  ui::SetPostEditProc(screen, [&d](ui::TEntryScreen& sc) {
    Check(d);
    ui::DrawEntryScreen(sc);
  });
}

}  // namespace

// The settings of the caller are worked on directly: they are reset at the start and written by
// each check. After a false result they may therefore differ from what was passed in, but they
// have not been saved here.
bool PartnerAnalysisDialog(TPartnerAnalysisSettings& s) {
  ResetPartnerAnalysis(s);
  TDialogData d;
  d.s = &s;
  // Must follow the reset, so that the fields start from the reset settings.
  FromSettings(d);
  ui::TButtonBar bar;
  int count = 0;
  ui::ClearButtonBar(bar, count);
  ui::AddButton(bar, count, "Zpracování"_kam, 1);
  ui::AddButton(bar, count, "Podmínky"_kam, 2);
  ui::AddButton(bar, count, "Zpět"_kam, 3);
  if (!ui::RunDialog(&d, Form, bar, 70, 22, "Analýza dat obchodních partnerů"_kam)) return false;
  // Brings the last field values into the settings before they are saved.
  ToSettings(d);
  SavePartnerAnalysisSettings(s);
  return true;
}

// The analysis reaches its screen through these stored functions, so they have to be in place
// before an analysis is started on the screen.
void StorePartnerAnalysisScreen() {
  TPartnerAnalysisScreen& w = PartnerAnalysisScreen();
  w.Dialog = PartnerAnalysisDialog;
  w.WaitForKey = [] { platform::ReadKeyWord(); };
}

}  // namespace orb::partners
