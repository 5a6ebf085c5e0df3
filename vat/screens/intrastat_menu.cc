/*
 * Runs the Intrastat menu, the dialogs for default values, run directions and single invoices, and
 * the unattended import of the code lists. A chosen command passes an access check and then opens
 * the lists or files it needs, runs its screen and closes them again. The invoice dialogs turn
 * header fields into a working block, edit the block, and write it back only on confirmation. Both
 * dialogs over direction data share one field builder and refresh the code names after edits. The
 * current direction lives in the shared Intrastat switches, so code that changes it for a dialog
 * saves the old value first and restores it afterwards.
 */
#include "vat/screens/intrastat_menu.h"

#include <algorithm>
#include <string>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "codelists/currencies/exchange_rates_screen.h"
#include "codelists/screens/intrastat_lists.h"
#include "codelists/screens/set_fields.h"
#include "common/number_text.h"
#include "common/record_access.h"
#include "partners/core/countries.h"
#include "partners/screens/countries_list.h"
#include "platform/console.h"
#include "records/codelists/code_list.h"
#include "records/shell/folders.h"
#include "shell/main/dispatcher.h"
#include "shell/users/access_rights.h"
#include "invoices/screens/received_invoice_form.h"
#include "trade/core/editor_hooks.h"
#include "trade/screens/document_entry_screen.h"
#include "ui/entry/dialogs.h"
#include "ui/entry/entry_draw.h"
#include "ui/kit/colors.h"
#include "ui/kit/hint_lines.h"
#include "ui/kit/kit_menu.h"
#include "vat/core/intrastat_online.h"
#include "vat/screens/intrastat_code_lists.h"
#include "vat/screens/intrastat_movements.h"
#include "vat/screens/intrastat_runs.h"

namespace orb::vat {

using codelists::Cut;

namespace {

// The menu's commands.
enum : uint32_t {
  // These values reach beyond the menu: the chosen one is also the number passed to
  // GetAccessRight, kRegions and kUnits go on to the shell's dispatcher, and the movement file
  // names 936 and 937 as its access commands. Renumbering one means changing those places too.
  kProcessing = 933,
  kIdesExport = 934,
  kData = 935,
  kReceiptsData = 936,
  kDispatchesData = 937,
  kLists = 938,
  kOnlineImport = 939,
  kGoodsCodes = 940,
  kCountries = 941,
  kRegions = 942,
  kUnits = 943,
  kTransactions = 944,
  kDeliveryTerms = 945,
  kTransportKinds = 946,
  kAdditionalCodes = 947,
  kMovementCodes = 948,
  kExchangeRates = 949,
  kProtocols = 950,
  kSettings = 951,
};
constexpr int kIntrastatRateList = 7;

// The direction fields of the settings form and of the document form.
struct TDirectionForm {
  // Borrowed, never freed here. It is dereferenced without a check, and the fields are bound to
  // its strings, so it has to outlive the dialog.
  TIntrastatDirectionData* block = nullptr;
  uint8_t direction = idReceipts;
  bool settingsForm = false;
  // The tick box variable of the direction. It is dereferenced only when settingsForm is set,
  // which is why the document form can pass nullptr.
  bool* keep = nullptr;
};

// Adds a pair of fields: the code the user types and, 23 columns right of the prompt's start, the
// protected name belonging to it. The code starts right behind the prompt, so "Transakce        :"
// with its 18 characters at column 3 puts the code at 21 and the name at 26.
void AddCodeWithName(ui::TEntryScreen& s, std::string_view prompt, int column, int row, std::string_view picture,
                     ui::TFieldValidateProc check, std::string& code, std::string& name, int nameWidth) {
  const int at = column + int(prompt.size());
  ui::AddStringField(s, prompt, row, column, picture, row, at, int(picture.size()), 0, std::move(check), code);
  // The name may be longer than its window: a transaction name holds 60 characters, but 40 are
  // shown at a time.
  ui::AddStringField(s, "", row, column + 23, std::string(size_t(nameWidth), 'X'), row, column + 23,
                     std::min(nameWidth, 40), 0, nullptr, name);
  // The last field added is the name, so this has to stay directly behind its AddStringField call.
  ui::SetFieldProtection(s, int(s.fieldCount) - 1, true);
}

// Adds one direction's fields from row downwards and leaves row on the first free line, so the
// caller can stack another block below. The settings form takes 7 rows: started at row 2 it ends
// with row at 9. The document form takes 8 rows for receipts and 7 for dispatches.
void AddDirectionFields(ui::TEntryScreen& s, const TDirectionForm& f, int column, int& row) {
  TIntrastatDirectionData& b = *f.block;
  const bool receipts = f.direction == idReceipts;
  if (f.settingsForm) {
    // The tick box gets copies of the position, so whatever the call does to them, row moves only
    // by the increment below.
    int boxColumn = column;
    int boxRow = row;
    ui::AddCheckBoxField(s, receipts ? "Přijetí"_kam : "Odeslání"_kam, boxColumn, boxRow, *f.keep);
    ++row;
    // The prompt runs on past the 40 columns of the field.
    const std::string prompt =
        std::string("Druhy pohybu     :"_kam) + std::string(41, ' ') + std::string("  <─ ze zásob"_kam);
    // The field covers 40 columns from column + 19. With column 3 that is 22 to 61, and the 18 +
    // 41 characters ahead of the arrow text make it start at 62, just behind the field.
    ui::AddStringField(s, prompt, row, column, std::string(40, '7'), row, column + 19, 40, 0,
                       codelists::ValidateSetExpressionField(2), b.stockMovementKinds);
    ++row;
  }
  AddCodeWithName(s, receipts ? "Kraj určení      :"_kam : "Kraj původu      :"_kam, column, row, "99",
                  codelists::ValidateRegionCode, b.region, b.regionName, 40);
  ++row;
  // Countries belong to a single document and have no default to edit, so the settings form leaves
  // them out.
  if (!f.settingsForm) {
    AddCodeWithName(s, receipts ? "Stát dodavatele  :"_kam : "Stát odběratele  :"_kam, column, row, "!!",
                    partners::PickCountry, b.partnerCountry, b.partnerCountryName, 30);
    ++row;
    // A dispatch has no separate country of sending; FillIntrastatDirectionNames makes the same
    // distinction when it looks up the names.
    if (receipts) {
      AddCodeWithName(s, "Stát odeslání    :"_kam, column, row, "!!", partners::PickCountry, b.dispatchCountry,
                      b.dispatchCountryName, 30);
      ++row;
    }
    // originCountry has two meanings: the country of origin for receipts and the country of
    // destination for dispatches.
    AddCodeWithName(s, receipts ? "Stát původu      :"_kam : "Stát určení      :"_kam, column, row, "!!",
                    partners::PickCountry, b.originCountry, b.originCountryName, 30);
    ++row;
  }
  AddCodeWithName(s, "Transakce        :", column, row, "99", ValidateTransactionCode, b.transaction, b.transactionName,
                  60);
  ++row;
  AddCodeWithName(s, "Dodací podmínky  :"_kam, column, row, "!!!", ValidateDeliveryTermsCode, b.deliveryTerms,
                  b.deliveryTermsName, 50);
  ++row;
  AddCodeWithName(s, "Druh dopravy     : ", column, row, "9", ValidateTransportKindCode, b.transportKind,
                  b.transportKindName, 40);
  ++row;
  AddCodeWithName(s, "Zvláštní pohyb   : "_kam, column, row, "!!", ValidateMovementCode, b.movementCode,
                  b.movementCodeName, 40);
  ++row;
}

// An edited code changes the name held in another field's variable, so the whole form is redrawn
// rather than the current field alone.
void RedrawAll(ui::TEntryScreen& s) {
  for (int n = 0; n < int(s.fieldCount); ++n) ui::RedrawField(s, n);
}

// The form of a direction's field: right-aligned numbers for the region and
// the transaction, blanks padded otherwise.
std::string FieldForm(std::string_view value, size_t width, bool number) {
  // Trimming comes first so that values differing only in padding end up in the same form and
  // compare equal in Stored.
  const std::string cut = Cut(common::TrimText(value), width);
  return number ? common::RightAlignNumber(cut, int(width)) : codelists::Pad(cut, width);
}
// The value written back: its zero form when it equals the default.
std::string Stored(std::string_view value, std::string_view def, std::string_view zero, bool number) {
  // The width of the zero form is also the width of the field. With zero "0" and default "3", an
  // entered "3" is stored as "0" and an entered "1" stays "1"; for delivery terms "EXW" against
  // the default "EXW" gives "000".
  const size_t width = zero.size();
  const std::string v = FieldForm(value, width, number);
  return v == FieldForm(def, width, number) ? std::string(zero) : v;
}
// The reading side of Stored: a zero field shows the default, and any other value passes
// unchanged.
std::string OrDefault(std::string_view value, std::string_view def) {
  return IsIntrastatZero(value) ? std::string(def) : std::string(value);
}

// The per-invoice dialog around the header's fields: the lists opened
// without the countries (the invoice's editor has them open), the settings
// loaded, and everything closed again.
template <typename Fill, typename Back>
bool EditInvoiceData(uint8_t direction, Fill fill, Back back) {
  // Kept for the end, since the invoice editor around this dialog may be working under another
  // direction. EditIntrastatDocumentData has no direction parameter and reads the switch, so the
  // switch must be set before that call.
  const uint8_t savedDirection = IntrastatSwitches().currentDirection;
  IntrastatSwitches().currentDirection = direction;
  OpenIntrastatCodeLists(false);
  AllocIntrastatSettings();
  LoadIntrastatSettings();
  // def refers into the settings block, so it is valid only between LoadIntrastatSettings and
  // FreeIntrastatSettings. Both fill and back need it.
  const TIntrastatDirectionData& def = IntrastatSettingsBlock()->Of(direction);
  TIntrastatDirectionData block;
  fill(block, def);
  const bool ok = EditIntrastatDocumentData(block);
  // Must run before the settings are freed, because back compares the edited values with def. On
  // cancel it is skipped and the header keeps its values.
  if (ok) back(block, def);
  FreeIntrastatSettings();
  CloseIntrastatCodeLists(false);
  IntrastatSwitches().currentDirection = savedDirection;
  return ok;
}

// Fills the five fields that both invoice kinds treat alike. The countries are left to the
// callers, whose rules for them differ by direction.
void FillCommon(TIntrastatDirectionData& b, const TIntrastatDirectionData& def, std::string_view region,
                std::string_view transaction, std::string_view terms, std::string_view transport,
                std::string_view movement) {
  b.region = OrDefault(region, def.region);
  b.transaction = OrDefault(transaction, def.transaction);
  b.deliveryTerms = OrDefault(terms, def.deliveryTerms);
  b.transportKind = OrDefault(transport, def.transportKind);
  b.movementCode = OrDefault(movement, def.movementCode);
}
// Writes back the two numeric codes, each with its own zero form: "00" for the region, " 0" for
// the transaction. Both arguments share the type H, so the two header fields must be of the same
// type or the call does not compile.
template <typename H>
void BackCommon(const TIntrastatDirectionData& b, const TIntrastatDirectionData& def, H& region, H& transaction) {
  region = Stored(b.region, def.region, "00", true);
  transaction = Stored(b.transaction, def.transaction, " 0", true);
}

// The lists are opened before the browse starts because the entry screen checks which lists are
// open when it decides on its fields and names. Closing the movement file also resets the current
// direction to idNone.
void RunMovements(uint8_t direction) {
  OpenIntrastatCodeLists(true);
  OpenIntrastatMovementFile(direction);
  BrowseIntrastatMovements(IntrastatMovementFile().File, false);
  CloseIntrastatMovementFile();
  CloseIntrastatCodeLists(true);
}

void BuildMenu(ui::TMenu& m) {
  ui::InitMenu(m, 20, 6, false, true);
  m.root.title = " Intrastat ";
  m.root.helpRow = platform::ScreenRows() - 1;
  ui::TMenuColors c = ui::ColorSets().MenuColors;
  // An all-zero colour set counts as not configured and is replaced by a standard one.
  if (std::all_of(c.begin(), c.end(), [](uint8_t b) { return b == 0; })) ui::FillMenuColors(2, c);
  m.colors = c;
  // Numbers the main items in the order they are added, 1 for processing up to 6 for the settings.
  // Inserting an item renumbers those behind it, while submenu texts carry their own numbers.
  int counter = 0;
  auto main = [&](std::string_view text, int row, uint32_t command) -> ui::TMenuItem& {
    return ui::AddMenuItem(m, std::to_string(++counter) + std::string(text), row, 1, command);
  };
  auto sub = [&](std::string_view text, int row, uint32_t command) -> ui::TMenuItem& {
    return ui::AddMenuItem(m, text, row, 1, command);
  };
  main(". Zpracování"_kam, 1, kProcessing);
  main(". Data", 2, kData);
  // Items added from here to CloseSubMenu go into the submenu of the item added just before, so
  // kData has to come directly ahead of this call.
  ui::OpenSubMenu(m, 25, 8, 0, " Data ");
  sub("1. Přijetí"_kam, 1, kReceiptsData);
  sub("2. Odeslání"_kam, 2, kDispatchesData);
  ui::CloseSubMenu(m);
  main(". Export pro IDES (CSV)", 3, kIdesExport);
  main(". Číselníky    "_kam, 5, kLists);
  ui::OpenSubMenu(m, 25, 9, 0, " Číselníky "_kam);
  sub("0. Import číselníků z INTERNETU"_kam, 1, kOnlineImport);
  sub("1. Kódy zboží               {1}"_kam, 3, kGoodsCodes);
  sub("2. Kódy zemí              {2,3}"_kam, 4, kCountries);
  sub("3. Kódy krajů               {4}"_kam, 5, kRegions);
  sub("4. Kódy měrných jednotek    {8}"_kam, 6, kUnits);
  sub("5. Kódy transakcí           {9}"_kam, 7, kTransactions);
  sub("6. Kódy dodacích podmínek ■{10}"_kam, 8, kDeliveryTerms);
  sub("7. Kódy druhu dopravy     ■{11}"_kam, 9, kTransportKinds);
  sub("8. Kódy zboží přídavné     {12}"_kam, 10, kAdditionalCodes);
  sub("9. Kódy pohybů             {13}"_kam, 11, kMovementCodes);
  sub("A. Kurzový lístek              "_kam, 13, kExchangeRates);
  ui::CloseSubMenu(m);
  main(". Protokoly ", 6, kProtocols);
  main(". Nastavení "_kam, 8, kSettings);
}

// Runs a command that has already passed the access check. Each branch closes what it opened
// before returning to the menu. kData and kLists only head submenus and have no branch of their
// own.
void RunMenuCommand(uint32_t command) {
  switch (command) {
    case kProcessing:
      OpenIntrastatCodeLists(true);
      RunIntrastatProcessing();
      CloseIntrastatCodeLists(true);
      break;
    case kIdesExport: RunIdesExport(); break;
    case kReceiptsData: RunMovements(idReceipts); break;
    case kDispatchesData: RunMovements(idDispatches); break;
    case kOnlineImport: UpdateIntrastatCodeListsOnline(); break;
    case kGoodsCodes: RunIntrastatListCommand(ilGoodsCodes); break;
    case kCountries:
      partners::OpenCountryFile();
      partners::BrowseCountries(partners::CountryFile().File, false);
      partners::CloseCountryFile();
      break;
    case kRegions:
    // These two lists have no screen call here; the shell's dispatcher runs them under the same
    // numbers, 942 and 943, which fit into 16 bits.
    case kUnits: shell::CommandDispatcher(uint16_t(command)); break;
    case kTransactions: RunIntrastatListCommand(ilTransactions); break;
    case kDeliveryTerms: RunIntrastatListCommand(ilDeliveryTerms); break;
    case kTransportKinds: RunIntrastatListCommand(ilTransportKinds); break;
    case kAdditionalCodes: RunIntrastatListCommand(ilAdditionalGoodsCodes); break;
    case kMovementCodes: RunIntrastatListCommand(ilMovementCodes); break;
    case kExchangeRates: codelists::RunExchangeRateList(kIntrastatRateList); break;
    case kProtocols: ShowIntrastatProtocols(); break;
    case kSettings:
      OpenIntrastatCodeLists(true);
      EditIntrastatSettings();
      CloseIntrastatCodeLists(true);
      break;
    default: break;
  }
}

}  // namespace

// Builds the menu once and loops until it is left with mkQuit. The same menu object is used on
// every pass, so the position set after a command carries over to the next RunMenu.
void IntrastatMenu() {
  ui::TMenu m;
  BuildMenu(m);
  for (;;) {
    // Written again on each pass, since the command that just ran may have put its own hints on
    // the bottom line.
    ui::WriteHintLine(
        "\x01"
        "Enter\x02-Potvrzení \x01"
        "ESC\x02-Únik beze změny"_kam,
        platform::ScreenRows(), ui::ColorSets().HintColors);
    uint8_t exitCommand = 0;
    const uint32_t chosen = ui::RunMenu(m, exitCommand);
    if (exitCommand == ui::mkQuit) return;
    if (chosen == 0) continue;
    // The right is checked before anything is opened, so a refusal needs no cleanup and simply
    // returns to the menu.
    if (shell::GetAccessRight(int32_t(chosen)) == shell::atDenied) {
      common::ReportAccessDenied();
      continue;
    }
    RunMenuCommand(chosen);
    ui::SetMenuPosition(m, chosen);
  }
}

// Each call needs a matching CloseIntrastatCodeLists with the same withCountries value. Passing
// false leaves the country file to a caller that already has it open.
void OpenIntrastatCodeLists(bool withCountries) {
  WaitBoxHook("Otevírám číselníky pro Intrastat"_kam);
  codelists::OpenIntrastatUnits();
  OpenIntrastatList(ilGoodsCodes);
  if (withCountries) partners::OpenCountryFile();
  codelists::OpenRegionList();
  OpenIntrastatList(ilTransactions);
  OpenIntrastatList(ilMovementCodes);
  OpenIntrastatList(ilAdditionalGoodsCodes);
  OpenIntrastatList(ilTransportKinds);
  OpenIntrastatList(ilDeliveryTerms);
  CloseWindowHook();
}

void CloseIntrastatCodeLists(bool withCountries) {
  WaitBoxHook("Uzavírám číselníky pro Intrastat"_kam);
  codelists::CloseIntrastatUnits();
  CloseIntrastatList(ilGoodsCodes);
  if (withCountries) partners::CloseCountryFile();
  codelists::CloseRegionList();
  CloseIntrastatList(ilTransactions);
  CloseIntrastatList(ilMovementCodes);
  CloseIntrastatList(ilAdditionalGoodsCodes);
  CloseIntrastatList(ilTransportKinds);
  CloseIntrastatList(ilDeliveryTerms);
  CloseWindowHook();
}

void FillIntrastatDirectionNames(TIntrastatDirectionData& b, uint8_t direction) {
  if (partners::IsCountryFileOpen()) {
    b.partnerCountryName = Cut(partners::GetCountryName(b.partnerCountry), 30);
    // The name is filled for receipts only, as the dispatch form has no field showing it.
    if (direction == idReceipts) b.dispatchCountryName = Cut(partners::GetCountryName(b.dispatchCountry), 30);
    b.originCountryName = Cut(partners::GetCountryName(b.originCountry), 30);
  }
  if (codelists::IsRegionListOpen()) b.regionName = codelists::GetRegionName(b.region);
  if (IsIntrastatListOpen(ilTransactions)) b.transactionName = GetTransactionName(b.transaction);
  if (IsIntrastatListOpen(ilDeliveryTerms)) b.deliveryTermsName = GetDeliveryTermsName(b.deliveryTerms);
  if (IsIntrastatListOpen(ilTransportKinds)) b.transportKindName = GetTransportKindName(b.transportKind);
  if (IsIntrastatListOpen(ilMovementCodes)) b.movementCodeName = GetMovementCodeName(b.movementCode);
}

void EditIntrastatSettings() {
  // Remembers whether the settings block was missing on entry. Only then is it freed at the end; a
  // block that already existed belongs to the caller and must survive.
  const bool allocated = IntrastatSettingsBlock() == nullptr;
  AllocIntrastatSettings();
  const uint8_t savedDirection = IntrastatSwitches().currentDirection;
  LoadIntrastatSettings();
  TIntrastatSettings& st = *IntrastatSettingsBlock();
  auto fillAll = [&st] {
    FillIntrastatDirectionNames(st.receipts, idReceipts);
    FillIntrastatDirectionNames(st.dispatches, idDispatches);
  };
  // The names are looked up before the dialog opens so that the first drawing already shows them.
  fillAll();
  auto setup = [&](ui::TEntryScreen& s, void*, int& column, int& row) {
    row = 2;
    // The switch follows the direction whose fields are being added. It is left at dispatches when
    // setup returns, and the saved value is put back after the dialog.
    IntrastatSwitches().currentDirection = idReceipts;
    AddDirectionFields(s, {&st.receipts, idReceipts, true, &IntrastatSwitches().keepReceipts}, 3, row);
    ++row;
    IntrastatSwitches().currentDirection = idDispatches;
    AddDirectionFields(s, {&st.dispatches, idDispatches, true, &IntrastatSwitches().keepDispatches}, 3, row);
    ++row;
    column = 3;
    ui::AddCheckBoxField(s, "Údaje původu zboží podle skladové karty (stát, kraj)"_kam, column, row,
                         st.originFromStockCard);
    ui::AddCheckBoxField(s, "Přijetí - kontrola skladové karty (stát původu)"_kam, column, row, st.originCheck);
    // The handler runs after setup has returned, so it takes its own copy of fillAll. That copy
    // still refers to the settings block, which stays allocated until the dialog is over.
    s.postEdit = [fillAll](ui::TEntryScreen& sc) {
      fillAll();
      RedrawAll(sc);
    };
  };
  ui::TButtonBar bar;
  ui::ButtonsOkSettingsBack(bar);
  if (ui::RunDialog(nullptr, setup, bar, 76, 25, "Nastavení a výchozí hodnoty pro IntraStat"_kam))
    SaveIntrastatSettings();
  IntrastatSwitches().currentDirection = savedDirection;
  if (allocated) FreeIntrastatSettings();
}

// The tick boxes work directly on the shared switches. If neither direction is ticked, a message
// appears and the dialog opens again with the other ticks as they were left. The switches are
// saved only on the way to returning true.
bool ChooseIntrastatDirections(std::string_view action) {
  LoadIntrastatDirectionSwitches();
  TIntrastatSwitches& sw = IntrastatSwitches();
  for (;;) {
    auto setup = [&sw](ui::TEntryScreen& s, void*, int& column, int& row) {
      column = 3;
      row = 2;
      ui::AddCheckBoxField(s, "Přijetí zboží"_kam, column, row, sw.keepReceipts);
      ui::AddCheckBoxField(s, "Odeslání zboží"_kam, column, row, sw.keepDispatches);
      ++row;
      ui::AddCheckBoxField(s, "Protokol zpracování"_kam, column, row, sw.protocol);
    };
    ui::TButtonBar bar;
    ui::ButtonsOkBack(bar);
    if (!ui::RunDialog(nullptr, setup, bar, 36, 10, "IntraStat " + Cut(action, 20))) return false;
    if (sw.keepReceipts || sw.keepDispatches) {
      SaveIntrastatDirectionSwitches();
      return true;
    }
    ReportHook(BoxedLineHook("Intrastat") + std::string("Vyberte typ zpracování."_kam));
  }
}

bool EditIntrastatDocumentData(TIntrastatDirectionData& block) {
  // Any value other than idDispatches, idNone included, is treated as receipts.
  const uint8_t direction = IntrastatSwitches().currentDirection == idDispatches ? idDispatches : idReceipts;
  FillIntrastatDirectionNames(block, direction);
  auto setup = [&](ui::TEntryScreen& s, void*, int&, int& row) {
    row = 2;
    AddDirectionFields(s, {&block, direction, false, nullptr}, 3, row);
    // block is captured by reference, so names and codes change in the caller's object. direction
    // is captured by value and stays fixed for the whole dialog.
    s.postEdit = [&block, direction](ui::TEntryScreen& sc) {
      FillIntrastatDirectionNames(block, direction);
      RedrawAll(sc);
    };
  };
  ui::TButtonBar bar;
  ui::ButtonsOkSettingsBack(bar);
  return ui::RunDialog(nullptr, setup, bar, 70, 14, "Údaje pro IntraStat"_kam);
}

// With partner country "DE", dispatch country "00" and origin "CN", the block gets "DE" for
// dispatch and keeps "CN" for origin. The partner's country therefore has to be read first.
TIntrastatDirectionData ReceivedInvoiceIntrastatBlock(const invoices::TReceivedInvoiceHeader& h,
                                                      const TIntrastatDirectionData& def) {
  TIntrastatDirectionData b;
  b.partnerCountry = h.H_KOD_ZEME.str();
  b.dispatchCountry = OrDefault(h.STAT_ODESL.view(), b.partnerCountry);
  b.originCountry = OrDefault(h.STAT_PUVOD.view(), b.partnerCountry);
  FillCommon(b, def, h.KRAJ_URCEN.view(), h.TRANSAKCE.view(), h.DODACIPODM.view(), h.DRUHDOPRAV.view(),
             h.ZVLAPOHYB.view());
  return b;
}

// The destination country travels in originCountry, falling back to the partner's country.
// dispatchCountry stays empty, since the form for dispatches does not show it.
TIntrastatDirectionData IssuedInvoiceIntrastatBlock(const trade::TTradeDocumentHeader& h,
                                                    const TIntrastatDirectionData& def) {
  TIntrastatDirectionData b;
  b.partnerCountry = h.ZEME_KOD.str();
  b.originCountry = OrDefault(h.STAT_URCEN.view(), b.partnerCountry);
  FillCommon(b, def, h.KRAJ_PUVOD.view(), h.TRANSAKCE.view(), h.DODACIPODM.view(), h.DRUHDOPRAV.view(),
             h.ZVLAPOHYB.view());
  return b;
}

bool EditReceivedInvoiceIntrastatData(invoices::TReceivedInvoiceHeader& h) {
  return EditInvoiceData(
      idReceipts,
      [&h](TIntrastatDirectionData& b, const TIntrastatDirectionData& def) {
        b = ReceivedInvoiceIntrastatBlock(h, def);
      },
      [&h](const TIntrastatDirectionData& b, const TIntrastatDirectionData& def) {
        // The partner's country is written as entered, without a zero form, because the other
        // countries fall back to it.
        h.H_KOD_ZEME = b.partnerCountry;
        h.STAT_ODESL = Stored(b.dispatchCountry, def.dispatchCountry, "00", false);
        h.STAT_PUVOD = Stored(b.originCountry, def.originCountry, "00", false);
        BackCommon(b, def, h.KRAJ_URCEN, h.TRANSAKCE);
        h.DODACIPODM = Stored(b.deliveryTerms, def.deliveryTerms, "000", false);
        h.DRUHDOPRAV = Stored(b.transportKind, def.transportKind, "0", false);
        h.ZVLAPOHYB = Stored(b.movementCode, def.movementCode, "00", false);
      });
}

bool EditIssuedInvoiceIntrastatData(trade::TTradeDocumentHeader& h) {
  return EditInvoiceData(
      idDispatches,
      [&h](TIntrastatDirectionData& b, const TIntrastatDirectionData& def) { b = IssuedInvoiceIntrastatBlock(h, def); },
      [&h](const TIntrastatDirectionData& b, const TIntrastatDirectionData& def) {
        h.ZEME_KOD = b.partnerCountry;
        // Takes the destination country back out of originCountry, the counterpart of
        // IssuedInvoiceIntrastatBlock.
        h.STAT_URCEN = Stored(b.originCountry, def.originCountry, "00", false);
        BackCommon(b, def, h.KRAJ_PUVOD, h.TRANSAKCE);
        h.DODACIPODM = Stored(b.deliveryTerms, def.deliveryTerms, "000", false);
        h.DRUHDOPRAV = Stored(b.transportKind, def.transportKind, "0", false);
        h.ZVLAPOHYB = Stored(b.movementCode, def.movementCode, "00", false);
      });
}

void ShowIntrastatProtocols() {
  const std::string mask = shell::GetIntrastatYearFolder() + "LST\\I_??????.LST";
  // The decorator is a global of the file list, so it is set just for this call and cleared below;
  // otherwise later file lists would mark their rows as Intrastat protocols.
  shell::FileListRowDecorator = shell::MarkIntrastatProtocolRow;
  shell::RunCommandStep(kProtocols, "ShowFileList", mask + "|" + std::string("Protokoly - Intrastat"_kam) + "|8", "",
                        18);
  shell::FileListRowDecorator = nullptr;
}

// Opens, imports and closes one list at a time, with the global unattended flag set throughout. No
// list should be open through the same handles when this starts, as each step opens and closes the
// list itself.
void ImportIntrastatCodeListsUnattended() {
  codelists::UnattendedCodeListImport = true;
  auto run = [](TIntrastatList l) {
    OpenIntrastatList(l);
    ImportIntrastatListTxt(l, IntrastatCodeList(l).File);
    CloseIntrastatList(l);
  };
  run(ilGoodsCodes);
  {
    // The countries of the European Union are filled in without the
    // question the list asks otherwise.
    THookScope<bool(std::string_view)> yes(WarningQuestionHook, [](std::string_view) { return true; });
    partners::OpenCountryFile();
    partners::ImportCountriesTxt(partners::CountryFile().File);
    partners::FillEuCountries(partners::CountryFile().File);
    partners::CloseCountryFile();
  }
  codelists::OpenRegionList();
  codelists::ImportRegionsTxt(codelists::RegionList().File);
  codelists::CloseRegionList();
  run(ilTransactions);
  run(ilMovementCodes);
  run(ilAdditionalGoodsCodes);
  codelists::OpenIntrastatUnits();
  codelists::ImportIntrastatUnitsTxt(codelists::IntrastatUnitList().File);
  codelists::CloseIntrastatUnits();
  run(ilTransportKinds);
  run(ilDeliveryTerms);
  codelists::UnattendedCodeListImport = false;
}

// Connects the module to the shell, the received invoices and the trade documents. It has to run
// before they use the menu entry or the hooks. The document hook needs no answer, so its wrapper
// drops the result of the edit.
void InitIntrastatUnit() {
  shell::RegisterModuleEntry("IntrastatMenu", [](const shell::TCommandCall&) { IntrastatMenu(); });
  invoices::ReceivedInvoiceIntrastatHook.Set(EditReceivedInvoiceIntrastatData);
  trade::IssuedInvoiceIntrastatHook.Set(EditIssuedInvoiceIntrastatData);
  trade::IntrastatDocumentHook.Set([](trade::TTradeDocumentHeader& h) { EditIssuedInvoiceIntrastatData(h); });
}

}  // namespace orb::vat
