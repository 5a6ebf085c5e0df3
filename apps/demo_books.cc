#include "apps/demo_books.h"

#include "base/program_hooks.h"
#include "partners/core/countries.h"

#include <filesystem>
#include <iterator>
#include <string_view>
#include <vector>

#include "bank/core/bank_accounts.h"
#include "base/kamenicky.h"
#include "codelists/core/chart_of_accounts.h"
#include "codelists/core/currencies.h"
#include "invoices/core/vat_settings.h"
#include "platform/file.h"
#include "recfile/engine_status.h"
#include "recfile/key_encoders.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "records/shell/install_record.h"
#include "shell/install/install_wiring.h"
#include "records/shell/command_line.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "common/dates.h"
#include "trade/core/screen_definition.h"
#include "vat/core/vat_return_default_forms.h"

namespace orb::apps {

namespace {

uint8_t* Bytes(void* p) { return static_cast<uint8_t*>(p); }

struct TDemoAccount {
  std::string_view account, name;
};

// The VAT rates of the home country from 2008 on (reduced, basic), each in
// force from the first day of its year. The rates in force post on accounts
// of their own (3430.. domestic, 3431.. imports, 3434.. declared by the
// buyer, the rate in the last two digits), which the demo chart holds; the
// older rows keep the accounts of the 2005 setting.
struct TDemoVatRates {
  int year;
  double reduced, basic;
  bool ownAccounts;
};
constexpr TDemoVatRates kVatRates[] = {
    {2008, 9, 19, false}, {2010, 10, 20, false}, {2012, 14, 20, false}, {2013, 15, 21, false}, {2024, 12, 21, true},
};

// The VAT accounts of the rates in force, in the chart.
constexpr TDemoAccount kVatAccounts[] = {
    {"343012", "Daň z přidané hodnoty - 12 % - běžný měsíc"_kam},
    {"343021", "Daň z přidané hodnoty - 21 % - běžný měsíc"_kam},
    {"343112", "Daň z přidané hodnoty - 12 % - z dovozu - běžný měsíc"_kam},
    {"343121", "Daň z přidané hodnoty - 21 % - z dovozu - běžný měsíc"_kam},
    {"343412", "Daň z přidané hodnoty - 12 % - přiznaná na vstupu - běžný měsíc"_kam},
    {"343421", "Daň z přidané hodnoty - 21 % - přiznaná na vstupu - běžný měsíc"_kam},
};

// The accounts of a row with accounts of its own: each of the three kinds
// for the reduced and the basic rate; output as input, as the program's own
// rows keep them.
void SetOwnVatAccounts(invoices::TVatSettingsRecord& r, int reduced, int basic) {
  auto account = [](const char* kind, int rate) {
    std::string a = kind;
    if (rate < 10) a += '0';
    return a + std::to_string(rate);
  };
  r.InputReduced = r.OutputReduced = account("3430", reduced);
  r.InputBasic = r.OutputBasic = account("3430", basic);
  r.ImportReduced = account("3431", reduced);
  r.ImportBasic = account("3431", basic);
  r.BuyerReduced = account("3434", reduced);
  r.BuyerBasic = account("3434", basic);
}

}  // namespace

void WriteDemoChartOfAccounts() {
  static const TDemoAccount accounts[] = {
      {"211000", "Pokladna"_kam},
      {"221000", "Bankovní účty"_kam},
      {"311000", "Odběratelé"_kam},
      {"321000", "Dodavatelé"_kam},
      {"343000", "Daň z přidané hodnoty"_kam},
      {"411000", "Základní kapitál"_kam},
      {"501000", "Spotřeba materiálu"_kam},
      {"504000", "Prodané zboží"_kam},
      {"518000", "Ostatní služby"_kam},
      {"521000", "Mzdové náklady"_kam},
      {"602000", "Tržby z prodeje služeb"_kam},
      {"604000", "Tržby za zboží"_kam},
  };
  std::vector<TDemoAccount> all(std::begin(accounts), std::end(accounts));
  all.insert(all.end(), std::begin(kVatAccounts), std::end(kVatAccounts));
  codelists::OpenChartOfAccounts();
  codelists::TChartState& chart = codelists::Chart();
  for (const TDemoAccount& a : all) {
    codelists::TAccountRecord r{};
    r.SuAu = a.account;
    r.Name = a.name;
    codelists::NormalizeAccountRecord(r);
    codelists::TAccountRecord probe = r;
    if (recfile::ReadRecordByMainKey(chart.File, Bytes(&probe))) continue;
    recfile::ResetEngineStatus();
    recfile::AddRecordWithKeys(chart.File, Bytes(&r));
  }
  codelists::CloseChartOfAccounts();
}

void WriteDemoVatRates() {
  // The first open writes the program's own table (up to 2005); the later
  // rates follow it with the accounts of its last setting.
  invoices::OpenVatSettingsFile();
  invoices::TVatSettingsState& s = invoices::VatSettings();
  const std::string home = invoices::HomeCountryCode();
  int32_t number = 0;
  if (recfile::FindKeyExact(s.File, home + recfile::LongKey(common::DMYToDate(1, 1, 2005)), number, 1) &&
      recfile::ReadRecordAt(s.File, Bytes(s.Work), number)) {
    const invoices::TVatSettingsRecord last = *s.Work;
    for (const TDemoVatRates& v : kVatRates) {
      invoices::TVatSettingsRecord r = last;
      r.ValidFrom = common::DMYToDate(1, 1, int16_t(v.year));
      r.ReducedRate = v.reduced;
      r.BasicRate = v.basic;
      if (v.ownAccounts) SetOwnVatAccounts(r, int(v.reduced), int(v.basic));
      int32_t there = 0;
      if (recfile::FindKeyExact(s.File, home + recfile::LongKey(r.ValidFrom), there, 1)) continue;
      recfile::ResetEngineStatus();
      recfile::AddRecordWithKeys(s.File, Bytes(&r));
    }
  }
  recfile::ResetEngineStatus();
  invoices::CloseVatSettingsFile();
}

// The country list with the countries of the European Union, as the
// program offers to fill it on its first use.
void WriteDemoCountries() {
  THookScope<bool(std::string_view)> yes(WarningQuestionHook, [](std::string_view) { return true; });
  partners::OpenCountryFile();
  partners::CloseCountryFile();
}

void WriteDemoCurrencies() {
  codelists::OpenCurrencies();
  codelists::TCurrencyListState& s = codelists::CurrencyList();
  codelists::TCurrencyRecord r{};
  r.Kod = "CZK";
  r.CiselnyKod = "203";
  r.Nazev = "Česká koruna"_kam;
  r.Mnozstvi = 1.0;
  codelists::NormalizeCurrencyRecord(r);
  *s.Record = r;
  if (!recfile::ReadRecordByMainKey(s.File, Bytes(s.Record))) {
    recfile::ResetEngineStatus();
    recfile::AddRecordWithKeys(s.File, Bytes(&r));
  }
  recfile::ResetEngineStatus();
  codelists::CloseCurrencies();
}

void WriteDemoVatPayer(int station) {
  shell::TStartOptions& o = shell::StartOptions();
  if (station > 0) {
    const std::string n = std::to_string(station);
    o.StationSuffix = n.size() == 1 ? "0" + n : n;
    o.StationNumber = uint8_t(station);
  }
  if (shell::FileExists(shell::GetFileName(6))) return;
  shell::LoadInstallationFiles(false);
  shell::InstallationRecord().PlatceSpotDane = 1;
  shell::SaveInstallationRecord();
}

void WriteDemoBankAccount() {
  bank::OpenBankAccountFile();
  bank::TBankAccountFileState& s = bank::BankAccounts();
  if (recfile::KeyCount(s.File, 1) == 0) {
    recfile::ResetEngineStatus();
    bank::InitNewBankAccountRecord();
    bank::TBankAccountRecord& a = s.Record;
    a.KodBanky = "0100";
    a.CisloUctu = "19-2000145399";
    a.NazevUctu = "Běžný účet"_kam;
    a.NazevBanky = "Banka"_kam;
    a.SuAu = "221000";
    bank::NormalizeBankAccountRecord(a);
    recfile::AddRecordWithKeys(s.File, Bytes(&a));
  }
  recfile::ResetEngineStatus();
  bank::CloseBankAccountFile();
}

constexpr std::string_view kDemoReportRule =
    "--------------------------------------------------------------------------------";

struct TDemoForm {
  const char* name;
  std::vector<std::string_view> lines;
};

// Forms of the forms folder that the unit does not hold yet.
void WriteDemoForms(const std::vector<TDemoForm>& forms) {
  const std::string folder = shell::NativePath(shell::GetFormsFolder());
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  for (const TDemoForm& f : forms) {
    const std::string path = folder + "/" + f.name;
    if (std::filesystem::exists(path, ec)) continue;
    std::string bytes;
    for (std::string_view l : f.lines) bytes.append(l).append("\r\n");
    platform::ReplaceFileContents(path, bytes);
  }
}

void WriteDemoPaymentOrderForms() {
  WriteDemoForms({
      {"PRIKAZ.F01",
       {"Příkaz k úhradě - jednorázový"_kam, "PŘÍKAZ K ÚHRADĚ                     @BANKA"_kam,
        "                                    @POBOCKA"_kam, "Z účtu   : @UCETVRUB       Splatnost : @SPLAT"_kam,
        "Na účet  : @UCET           Částka    : @KCS"_kam, "KS : @KS   VS : @VARS     SS : @SPECIF"_kam,
        "Faktura  : @CISFA"_kam, "", "V @OBEC                    dne @DNE"_kam, "'###,###,###.##'", "'0'",
        "'dd.mm.rrrr'", "'dd.mm.rrrr'"}},
      {"HRPRIKAZ.F01",
       {"Příkaz k úhradě - hromadný"_kam, "HROMADNÝ PŘÍKAZ K ÚHRADĚ            @BANKA"_kam,
        "Z účtu   : @UCETVRUB       Splatnost : @SPLAT"_kam, "Celkem   : @SUMKCS"_kam, "",
        "Na účet                Částka           KS    VS         SS"_kam, "!",
        "@UCET          @KCS           @KS  @VARS      @SPECIF", "", "Celkem : @CELKEM"_kam,
        "V @OBEC                    dne @DNE"_kam, "'###,###,###.##'", "'0'", "'dd.mm.rrrr'", "'dd.mm.rrrr'"}},
  });
}

// The page frame of the report generator's reports (form 1): the title,
// the firm, the date and the page number on top, the author at the foot.
void WriteDemoReportForm() {
  WriteDemoForms({
      {"SESTAVA.F01",
       {"Hlavička sestav generátoru"_kam, "@UZIVATEL                      Strana : @ST"_kam,
        "@NADPIS", "Datum : @DATUM    @CAS"_kam, std::string_view(kDemoReportRule), "!",
        std::string_view(kDemoReportRule), "@VERZE         @AUTOR", "!"}},
  });
}

void WriteDemoVatReturnForms() {
  const std::string folder = shell::GetFormsFolder();
  std::error_code ec;
  std::filesystem::create_directories(shell::NativePath(folder), ec);
  vat::WriteDefaultVatReturnForms(folder);
}

// The fixed-layout form of the standard print of issued invoices
// (InsFrmTiskFak): the firm and the customer, one line a slot, the totals
// below the last line, the VAT summary at the foot and the carried sums of
// an invoice over several pages.
void WriteDemoTradePrintForms() {
  WriteDemoForms({
      {"PRN_FAKT.F01",
       {"Faktura - standardní tisk"_kam,
        "@NAZDODA1                                          @TEXFAK",
        "@NAZDODAX                                          Číslo  : @CISFA"_kam,
        "@PSCD @OBECDODA                                    Strana : @STRANA z @LISTU"_kam,
        "IČ : @ICODODAV     DIČ : @DICDODAV"_kam,
        "                                                   Odběratel : @NAZEVOD1"_kam,
        "Vystaveno : @DATVYSTA                               @ADRESA01"_kam,
        "Splatnost : @DATSPLAT                               @PSCP @ADRESA02"_kam,
        "Úhrada    : @FORMAUHR                               IČ : @ICOODB"_kam,
        "---------------------------------------------------------------------------------------------",
        " Pol.        Text                                    Množství MJ             Cena         Celkem"_kam,
        "!",
        " @CPOL       @TEXTFA                             @MNOZS     @MJ  @CENA          @CELK",
        "!",
        "---------------------------------------------------------------------------------------------",
        "Základ snížené sazby  @DPHZA          DPH @SS @DPHXA"_kam,
        "Základ základní sazby @DPHZB          DPH @HS @DPHXB"_kam,
        "!",
        "---------------------------------------------------------------------------------------------",
        "Celkem bez DPH  : @CBEZDANE"_kam,
        "Celkem k úhradě : @FACELKEM"_kam,
        "Slovy : @SLOVY",
        "!",
        "Převod ze strany @ZES        @ZESKCS"_kam,
        "---------------------------------------------------------------------------------------------",
        "!",
        "Převod na stranu @NAS        @NASKCS"_kam,
        "!",
        "; parametry",
        "'dd.mm.rrrr'",
        "'######,###'",
        "'###.###.###,##'",
        "'###.###.###,##'",
        "'Převodem'"_kam,
        "'Složenkou'"_kam,
        "'Inkasem'",
        "'Dobropis'",
        "'V hotovosti'",
        "'Na dobírku'"_kam}},
  });
}

void WriteDemoTradeScreenDefinitions() {
  const std::string folder = shell::GetFormsFolder();
  std::error_code ec;
  std::filesystem::create_directories(shell::NativePath(folder), ec);
  trade::WriteDefaultTradeScreenDefinitions(folder);
}

bool WriteDemoBooks(int station, bool newUnit, std::string* why) {
  if (recfile::EngineInit(0, 16) < 8) {
    if (why) *why = "the record-file engine did not start";
    return false;
  }
  common::SetWorkingDate(common::TodayDate());
  WriteDemoVatPayer(station);
  if (newUnit) {
    WriteDemoChartOfAccounts();
    WriteDemoCurrencies();
    WriteDemoCountries();
    WriteDemoVatRates();
    WriteDemoBankAccount();
    WriteDemoPaymentOrderForms();
    WriteDemoReportForm();
    WriteDemoVatReturnForms();
    WriteDemoTradeScreenDefinitions();
    WriteDemoTradePrintForms();
  }
  recfile::EngineDone();
  return true;
}

}  // namespace orb::apps
