/*
 * Moves the "Banka" settings between the global register's file, the map of texts held in memory
 * and the typed fields of the global settings. CurrentBankSettings reads memory alone, while
 * StoreBankSettings writes each key to the file and the map and then sets the typed fields. The
 * foreign-value option goes its own way through the installation record: it is read into the work
 * copy, but StoreBankSettings leaves it to SetForeignValueFromInvoice.
 */
#include "bank/core/bank_settings.h"

#include "base/kamenicky.h"
#include "codelists/core/global_register.h"
#include "records/codelists/normalisers.h"
#include "recfile/record_file.h"
#include "records/shell/global_settings.h"
#include "records/shell/install_record.h"
#include "common/amounts.h"
#include "common/number_text.h"

namespace orb::bank {

namespace {

constexpr std::string_view kSection = "Banka";

std::string Flag(bool on) { return on ? "1" : "0"; }

// The map is keyed by section and key together, as in "Banka/ImportFiltr"; an earlier value is
// replaced.
void Remember(std::string_view key, const std::string& value) {
  shell::GlobalSettings().Values[std::string(kSection) + "/" + std::string(key)] = value;
}

}  // namespace

bool ForeignValueFromInvoice() { return shell::InstallationRecord().ForeignValueFromInvoice != 0; }
void SetForeignValueFromInvoice(bool on) { shell::InstallationRecord().ForeignValueFromInvoice = on ? 1 : 0; }

std::string BankSettingsAccount(std::string_view account) {
  return common::IsBlankOrZero(account) ? std::string(6, ' ') : codelists::NormalizeAccount(account);
}

TBankSettingsWork CurrentBankSettings() {
  const shell::TGlobalSettings& g = shell::GlobalSettings();
  TBankSettingsWork w;
  w.ImportSuAu = g.ImportSuAu;
  w.ImportSuAuX = g.ImportSuAuX;
  w.ImportFakt = g.ImportFakt;
  w.ToleranceUhradBanka = g.ToleranceUhradBanka;
  w.ImportNahled = shell::GlobalSwitch(kSection, "ImportNahled");
  w.ImportZaloha = shell::GlobalSwitch(kSection, "ImportZaloha");
  w.ImportFiltr = shell::GlobalSwitch(kSection, "ImportFiltr");
  w.ImportDatumHlava = shell::GlobalSwitch(kSection, "ImportDatumHlava");
  w.ForeignValueFromInvoice = ForeignValueFromInvoice();
  return w;
}

void StoreBankSettings(const TBankSettingsWork& w) {
  // Noted before the register is opened, so that the end closes it only if this call opened it and
  // a caller's open register stays open.
  const bool wasOpen =
      codelists::GlobalRegister().File != nullptr && !recfile::IsRecordFileClosed(codelists::GlobalRegister().File);
  codelists::OpenGlobalRegister();
  recfile::PRecordFile& file = codelists::GlobalRegister().File;
  const std::string tolerance = common::TrimText(common::RealToDecimalText(w.ToleranceUhradBanka, 0, 2));
  const std::pair<std::string_view, std::string> values[] = {
      {"ImportSuAu", w.ImportSuAu},
      {"ImportSuAuX", w.ImportSuAuX},
      {"ImportFakt", w.ImportFakt},
      {"ImportFiltr", Flag(w.ImportFiltr)},
      {"ImportZaloha", Flag(w.ImportZaloha)},
      {"ImportNahled", Flag(w.ImportNahled)},
      {"ImportDatumHlava", Flag(w.ImportDatumHlava)},
      {"ToleranceUhradBanka", tolerance},
  };
  for (const auto& [key, value] : values) {
    codelists::WriteGlobalRegisterValue(file, kSection, key, value);
    Remember(key, value);
  }
  if (!wasOpen) codelists::CloseGlobalRegister();
  shell::TGlobalSettings& g = shell::GlobalSettings();
  g.ImportSuAu = w.ImportSuAu;
  g.ImportSuAuX = w.ImportSuAuX;
  // Memory holds the number right-aligned to 10, while the register got it as it stands in w; a
  // blank one becomes an empty string, not ten aligned characters.
  g.ImportFakt = common::TrimText(w.ImportFakt).empty() ? std::string() : common::RightAlignNumber(w.ImportFakt, 10);
  g.ToleranceUhradBanka = w.ToleranceUhradBanka;
}

}  // namespace orb::bank
