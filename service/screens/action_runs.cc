#include "service/screens/action_runs.h"

#include <chrono>
#include <map>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "closing/core/link_export.h"
#include "common/number_text.h"
#include "exchange/core/dbf_exchange.h"
#include "exchange/core/dbf_file.h"
#include "exchange/core/user_dbf.h"
#include "ledger/core/ledger_dbf_exchange.h"
#include "ledger/screens/yearly_ledger_commands.h"
#include "platform/file.h"
#include "print/core/viewer.h"
#include "print/screens/print_choice_screen.h"
#include "records/shell/folders.h"
#include "records/shell/user_record.h"
#include "service/core/action_files.h"
#include "service/core/data_backup.h"
#include "shell/main/command_files.h"
#include "shell/main/dispatcher.h"
#include "shell/main/main_loop.h"
#include "shell/startup/startup.h"
#include "records/shell/command_line.h"
#include "records/shell/services.h"
#include "shell/users/station_file.h"
#include "ui/kit/programs.h"

namespace orb::service {

namespace {

// Operations the modules offer as routines rather than dispatcher entries.
const std::map<std::string, std::function<void(const std::string& args)>>& OwnOperations() {
  static const std::map<std::string, std::function<void(const std::string&)>> ops = {
      {"ExportAnnualLedgerDbf", [](const std::string&) { ledger::ExportAnnualLedgerDbf(); }},
      {"ExportGeneralLedgerDbf", [](const std::string&) { ledger::ExportGeneralLedgerDbf(); }},
      {"ExportLinkFileDbf", [](const std::string& a) { closing::ExportLinkFileDbf(uint8_t(a == "6" ? 6 : 0)); }},
  };
  return ops;
}

int RunOperation(const TActionOperation& op) {
  shell::TFileSetList sets = shell::ParseFileSets(op.files);
  const auto own = OwnOperations().find(op.entry);
  if (own == OwnOperations().end() && !shell::ModuleEntryRegistered(op.entry)) return 1;
  if (shell::FirstUnavailableFileSet(sets) != nullptr) return 2;
  if (own != OwnOperations().end()) {
    if (!shell::OpenFileSets(sets)) return 2;
    own->second(op.args);
    shell::CloseFileSets(sets);
    return 0;
  }
  // The entry reports its own failures (into the protocol or its box).
  shell::RunCommandStep(0, op.entry, op.args, op.files, 18);
  return 0;
}

bool WithFiles(std::string_view files, const std::function<void()>& work) {
  shell::TFileSetList sets = shell::ParseFileSets(files);
  if (shell::FirstUnavailableFileSet(sets) != nullptr || !shell::OpenFileSets(sets)) return false;
  work();
  shell::CloseFileSets(sets);
  return true;
}

// AKCE.BAT: its command lines run word by word, each exit code protocolled.
void RunBatchLines(const std::string& batch) {
  for (const std::vector<std::string>& argv : BatchCommands(ReadBatchLines(batch))) {
    const uint16_t started = ui::RunProgram(argv);
    const int code = started != 0 ? started : ui::ProgramsState.LastExitCode;
    WriteProtocolLine(code != 0, argv[0] + std::string(" : návratový kód "_kam) + std::to_string(code));
  }
}

void SaveUserRecordForBatch() {
  const exchange::TBatchDbfParams* p = exchange::DbfExchange().BatchDbfParams;
  if (p == nullptr) return;
  std::string folder = p->Folder;
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  exchange::WriteUserRecordDbf(folder, p->FileName.empty() ? std::string(exchange::kUserDbfName) : p->FileName,
                               BatchActions().specialDbfExport, exchange::ExchangeCodePage());
}

std::string FormsFolder() {
  std::string f = shell::GetFormsFolder();
  if (!f.empty() && f.back() != '\\') f += '\\';
  return f;
}

}  // namespace

void RepeatActionFile(const std::string& name, bool& result) {
  TBatchActionState& b = BatchActions();
  if (b.repeatSeconds == 0) return;
  using clock = std::chrono::steady_clock;
  auto start = clock::now();
  bool open = false;
  progress::Interrupted() = false;
  while (!progress::Interrupted()) {
    if (!open) {
      progress::Open("Opakování akce"_kam);
      progress::SetLine2(std::string("Doba opakování akce : "_kam) + std::to_string(b.repeatSeconds) + " [sek].");
      open = true;
    }
    const int32_t elapsed = int32_t(std::chrono::duration_cast<std::chrono::seconds>(clock::now() - start).count());
    if (elapsed > b.repeatSeconds) {
      progress::Close();
      open = false;
      const bool ok = ProcessActionFile(FormsFolder() + name, 0);
      b.viewProtocol = false;
      if (!ok) {
        result = false;
        break;
      }
      start = clock::now();
    } else {
      progress::SetLine3(std::string("Akce bude provedena za : "_kam) + std::to_string(b.repeatSeconds - elapsed) +
                         " [sek].");
      progress::Show(uint32_t(elapsed), uint32_t(b.repeatSeconds));
    }
  }
  if (open) progress::Close();
  b.repeatSeconds = 0;
  if (b.protocolOpen) {
    CloseActionProtocol();
    print::ViewReport(b.lastProtocolPath);
  }
}

bool RunActionFile(std::string_view stem) {
  std::string s = common::TrimText(stem).substr(0, 8);
  for (char& c : s) c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
  TBatchActionState& b = BatchActions();
  b.repeatSeconds = 0;
  std::string name;
  if (!print::PickFormForBatch(FormsFolder() + s + ".F??", name)) return false;
  const std::string file = name.substr(name.find_last_of("\\/:") + 1);
  bool result = ProcessActionFile(FormsFolder() + file, 0);
  if (b.viewProtocol) {
    b.viewProtocol = false;
    print::ViewReport(b.lastProtocolPath);
  }
  RepeatActionFile(file, result);
  b.exchangeFolder.clear();
  b.repeatSeconds = 0;
  return result;
}

int RunCommandLineActionFile(const std::string& file) {
  BatchActions().batchErrorCode = 0;
  ProcessActionFile(file, 1);
  return BatchActions().batchErrorCode;
}

void InstallActionRuns() {
  RunActionOperationHook.Set(RunOperation);
  WithActionFilesHook.Set(WithFiles);
  NotifyStationsHook.Set([](std::string_view text) { shell::NotifyStations(text); });
  WaitForOtherStationsHook.Set([] { shell::WaitForOtherStations(); });
  RunActionBatchFileHook.Set(RunBatchLines);
  shell::SaveUserRecordDbfHook.Set(SaveUserRecordForBatch);
  shell::BatchActionRunHook.Set(RunCommandLineActionFile);
  // Without a screen the shell's plain main loop stands: a batch run goes
  // through the action file there too (the command line is read later, so
  // the mode is asked when the loop runs).
  auto plain = shell::MainLoopHook.Get();
  shell::MainLoopHook.Set([plain] {
    if (shell::StartOptions().BatchMode)
      shell::SetBatchResultCode(RunCommandLineActionFile(shell::StartOptions().BatchActionFile));
    else if (plain)
      plain();
  });
  shell::RegisterModuleEntry("RunActionFile", [](const shell::TCommandCall& call) {
    const std::string stem = call.args.empty() ? std::string("AKCE_ORB") : std::string(call.args);
    while (RunActionFile(stem)) {
    }
  });
}

}  // namespace orb::service
