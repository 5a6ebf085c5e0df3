#include "trade/core/document_file_check.h"

#include <functional>
#include <string_view>
#include <vector>

#include "base/kamenicky.h"
#include "base/program_hooks.h"
#include "base/progress.h"
#include "codelists/core/payment_forms.h"
#include "codelists/core/text_lines.h"
#include "common/number_text.h"
#include "common/page_header.h"
#include "records/invoices/document_line.h"
#include "invoices/core/received_invoice.h"
#include "platform/file.h"
#include "print/core/report_output.h"
#include "recfile/engine_status.h"
#include "recfile/error_texts.h"
#include "recfile/header_check.h"
#include "recfile/open_close.h"
#include "recfile/rebuild.h"
#include "recfile/record_ops.h"
#include "records/shell/file_names.h"
#include "records/shell/folders.h"
#include "trade/core/document_files.h"
#include "trade/core/document_store.h"
#include "trade/core/record_helpers.h"

namespace orb::trade {

namespace {

std::string K(std::string_view kam) { return std::string(kam); }
std::string Num(long v) { return std::to_string(v); }

// The program-wide network mode is off for the run: the files are rebuilt
// and replaced by this station alone, and the new line file is a local one.
class TNetworkOff {
 public:
  TNetworkOff() : kind_(recfile::RecordLayer.NetworkKind), switch_(recfile::RecordLayer.NetworkModeSwitch) {
    recfile::RecordLayer.NetworkKind = 0;
    recfile::RecordLayer.NetworkModeSwitch = 0;
  }
  ~TNetworkOff() {
    recfile::RecordLayer.NetworkKind = kind_;
    recfile::RecordLayer.NetworkModeSwitch = switch_;
  }

 private:
  uint8_t kind_, switch_;
};

void ProtocolPageHeader() { common::PrintPageHeaderNarrow("PROTOKOL Z KONTROLY DAT"_kam, "", ""); }

// The orders of a document's lines found through the line key, 1 ... 99.
struct TFoundLines {
  int Count = 0;
  int Highest = 0;
  std::vector<int> Missing;  // orders below the highest one that are not there
};

// One run over a pair: the protocol, the new line file and its taking the
// place of the line file.
class TPairCheck {
 public:
  TPairCheck(recfile::TRecordFile* lines, uint8_t protocolCode, bool unattended)
      : lines_(lines), unattended_(unattended), protocol_(shell::GetListFolder() + shell::GetFileName(protocolCode)) {}
  ~TPairCheck() {
    if (temp_ != nullptr) {
      if (!recfile::IsRecordFileClosed(temp_)) recfile::CloseRecordFile(temp_);
      recfile::EraseRecordFileSet(temp_->Name);
      recfile::DisposeRecordFile(temp_);
    }
    recfile::ResetEngineStatus();
  }

  // Rebuilds each file (exclusive access, data check, new index); false
  // when one could not be rebuilt (the engine or the access test said why).
  static bool Rebuild(std::initializer_list<recfile::TRecordFile*> files) {
    for (recfile::TRecordFile* f : files)
      if (f != nullptr && !recfile::RebuildOpenTable(f)) return false;
    return true;
  }

  // The protocol output and the empty new line file set up by `init`.
  bool Begin(const std::function<void(recfile::PRecordFile&, std::string_view)>& init, std::string_view title) {
    print::ReportOutput().ReportFileName = protocol_;
    print::ReportOutput().AppendOutput = false;
    if (print::OpenReportOutput(ProtocolPageHeader)) return false;
    protocolOpen_ = true;
    const std::string name = RepairLineFileName(lines_->Name);
    recfile::EraseRecordFileSet(name);
    init(temp_, name);
    if (!recfile::CreateAndOpenRecordFile(temp_)) {
      Failure(K("Nový soubor řádků "_kam) + name + K(" nelze vytvořit, kontrola nebyla provedena."_kam));
      recfile::ResetEngineStatus();
      ok_ = false;
      return false;
    }
    oldLineCount_ = recfile::UsedRecordCount(lines_);
    progress::Open(title);
    progressOpen_ = true;
    return true;
  }

  void Write(std::string_view text) {
    if (protocolOpen_) print::WriteReportLine(text);
  }
  // A file that could not be written or replaced: a batch run shows
  // nothing, so the program log gets it too.
  void Failure(std::string_view text) {
    Write(text);
    if (unattended_) WriteProgramLogLine(text);
    ok_ = false;
  }
  void Fail() { ok_ = false; }

  // Lines 1 ... 99 of the document found through key 1 of the line file,
  // each copied into the new line file (after `prepare`).
  TFoundLines CopyLines(const std::function<std::string(int)>& keyOf, const std::function<void(uint8_t*)>& prepare) {
    TFoundLines found;
    std::vector<uint8_t> record(lines_->RecordLength);
    for (int n = 1; n <= invoices::kMaxDocumentLines; ++n) {
      int32_t number = 0;
      if (!recfile::FindKeyExact(lines_, keyOf(n), number, 1) ||
          !recfile::ReadRecordAt(lines_, record.data(), number)) {
        recfile::ResetEngineStatus();
        found.Missing.push_back(n);
        continue;
      }
      if (prepare) prepare(record.data());
      if (!recfile::AddRecordWithKeys(temp_, record.data())) {
        Failure(K("Řádek ["_kam) + Num(n) + K("] dokladu nelze zapsat do nového souboru řádků: "_kam) +
                recfile::EngineErrorText(recfile::EngineStatus().error));
        recfile::ResetEngineStatus();
        ok_ = false;
      }
      ++found.Count;
      found.Highest = n;
    }
    std::erase_if(found.Missing, [&](int n) { return n > found.Highest; });
    total_ += found.Count;
    return found;
  }

  // The missing orders of a document whose count is now its highest order:
  // they are named at every run until the document is corrected.
  void WriteGaps(std::string_view number, const TFoundLines& found) {
    if (found.Missing.empty()) return;
    std::string orders;
    for (int n : found.Missing) orders += (orders.empty() ? "" : ", ") + Num(n);
    Write(K("Ve faktuře ["_kam) + std::string(number) + K("] chybí řádky ["_kam) + orders +
          K("]: řádky zůstávají pod svými čísly, každá další kontrola je ohlásí, dokud doklad neopravíte."_kam));
    ok_ = false;
  }

  // Rewrites a corrected header over its image as read; a refusal (the
  // record changed meanwhile, a file error) goes to the protocol.
  void UpdateHeader(recfile::TRecordFile* header, const uint8_t* old, const uint8_t* now, int32_t slot,
                    std::string_view number) {
    if (recfile::UpdateRecord(header, old, now, slot)) return;
    Failure(K("Hlavičku faktury ["_kam) + std::string(number) + K("] nelze opravit: "_kam) +
            recfile::EngineErrorText(recfile::EngineStatus().error));
    recfile::ResetEngineStatus();
    ok_ = false;
  }

  // Progress of slot i of the slots; false when the user stops the run.
  bool Step(int32_t i, int32_t slots) {
    progress::Show(uint32_t(i), uint32_t(slots > 1 ? slots - 1 : 1));
    progress::SetLine3("[" + Num(oldLineCount_) + "/" + Num(total_) + "]");
    if (!progress::Interrupted()) return true;
    interrupted_ = true;
    return false;
  }

  // The new line file takes the line file's place, when it is complete.
  void Replace() {
    const int32_t copied = recfile::UsedRecordCount(temp_);
    recfile::CloseRecordFile(temp_);
    recfile::ResetEngineStatus();
    if (interrupted_) {
      Failure(K("Kontrola byla přerušena, soubor řádků zůstává beze změny."_kam));
      ok_ = false;
      return;
    }
    if (copied != total_) {
      Failure(K("Nový soubor řádků obsahuje ["_kam) + Num(copied) + K("] vět místo ["_kam) + Num(total_) +
              K("], soubor řádků zůstává beze změny."_kam));
      ok_ = false;
      return;
    }
    recfile::PRecordFile lines = lines_;
    recfile::CloseRecordFile(lines);
    recfile::ResetEngineStatus();
    if (!SwapFiles()) ok_ = false;
    recfile::OpenRecordFile(lines);
    recfile::ResetEngineStatus();
    const int32_t now = recfile::UsedRecordCount(lines_);
    if (now != total_) {
      Failure(K("Soubor řádků obsahuje ["_kam) + Num(now) + K("] vět, doklady uvádějí ["_kam) + Num(total_) + "].");
      ok_ = false;
    }
  }

  // Closes the protocol and the progress window; unattended nothing is
  // shown, else the result or the protocol.
  bool End() {
    if (progressOpen_) progress::Close();
    if (protocolOpen_) print::CloseReportOutput();
    if (!unattended_ && protocolOpen_) {
      if (ok_) ReportHook("Soubory jsou v pořádku."_kam);
      else recfile::ViewReportHook(protocol_);
    }
    return ok_;
  }

 private:
  // The line file's data and index files step aside under a backup name,
  // the new files take their names, and only then are the backups deleted;
  // a failure puts the old files back and is reported.
  bool SwapFiles() {
    const std::string live[2] = {recfile::RebuildFileName(lines_, "DAT"), recfile::RebuildFileName(lines_, "IX")};
    const std::string made[2] = {recfile::RebuildFileName(temp_, "DAT"), recfile::RebuildFileName(temp_, "IX")};
    const std::string kept[2] = {live[0] + "~", live[1] + "~"};
    int aside = 0;
    auto restore = [&](int movedIn) {
      for (int k = 0; k < movedIn; ++k) platform::RenameFile(live[k], made[k]);
      for (int k = 0; k < aside; ++k)
        if (platform::RenameFile(kept[k], live[k]) != platform::deNone)
          Failure(K("Původní soubor "_kam) + live[k] + K(" zůstal uložen jako "_kam) + kept[k] + ".");
    };
    for (; aside < 2; ++aside) {
      platform::DeleteFile(kept[aside]);
      if (platform::RenameFile(live[aside], kept[aside]) != platform::deNone) {
        Failure(K("Soubor "_kam) + live[aside] + K(" nelze přejmenovat, soubor řádků zůstává beze změny."_kam));
        restore(0);
        return false;
      }
    }
    for (int k = 0; k < 2; ++k) {
      if (platform::RenameFile(made[k], live[k]) != platform::deNone) {
        Failure(K("Soubor "_kam) + made[k] + K(" nelze přejmenovat na "_kam) + live[k] +
                K(", soubor řádků zůstává beze změny."_kam));
        restore(k);
        return false;
      }
    }
    for (const std::string& k : kept) platform::DeleteFile(k);
    // The change-marking file belonged to the old files.
    platform::DeleteFile(recfile::RebuildFileName(lines_, "DIA"));
    platform::DeleteFile(recfile::RebuildFileName(temp_, "DIA"));
    return true;
  }

  recfile::TRecordFile* lines_;
  recfile::PRecordFile temp_ = nullptr;
  bool unattended_;
  std::string protocol_;
  bool protocolOpen_ = false, progressOpen_ = false, interrupted_ = false, ok_ = true;
  int32_t total_ = 0, oldLineCount_ = 0;
};

// The text lines stored for a document and block: the entries of the
// text-line key of the document and block from line 1 on.
uint16_t CountTextLines(recfile::TRecordFile* text, std::string_view number, int block) {
  std::string key;
  codelists::TextLineKeyOf(key, number, block, 1);
  const std::string prefix = key.substr(0, key.size() >= 2 ? key.size() - 2 : 0);
  uint16_t count = 0;
  int32_t n = 0;
  if (recfile::SearchKeyAtLeast(text, key, n, 1)) {
    while (key.compare(0, prefix.size(), prefix) == 0) {
      ++count;
      if (!recfile::NextKeyEntry(text, key, n, 1)) break;
    }
  }
  recfile::ResetEngineStatus();
  return count;
}

bool Confirmed(bool unattended) { return unattended || QuestionHook("Provést kontrolu datových souborů?"_kam); }

}  // namespace

std::string RepairLineFileName(std::string_view lineName) {
  const std::string repair = shell::GetFileName(kRepairLineFileCode);
  const size_t slash = lineName.find_last_of("\\/:");
  if (slash == std::string_view::npos) return repair;
  const size_t own = repair.find_last_of("\\/:");
  return std::string(lineName.substr(0, slash + 1)) + (own == std::string::npos ? repair : repair.substr(own + 1));
}

bool CheckTradeDocumentFiles(bool unattended) {
  TTradeDocumentFilePair& pair = CurrentTradeFiles();
  recfile::TRecordFile* header = pair.Header;
  if (header == nullptr || pair.Lines == nullptr || !Confirmed(unattended)) return false;
  TNetworkOff local;
  if (!TPairCheck::Rebuild({header, header->TextLines, pair.Lines})) return false;
  if (!unattended && codelists::ReportEmptyFile(header)) return false;
  TPairCheck run(pair.Lines, kTradeCheckProtocolCode, unattended);
  if (!run.Begin([](recfile::PRecordFile& f, std::string_view name) { invoices::InitIssuedInvoiceLineFile(f, name); },
                 "Provádím kontrolu souboru faktur"_kam))
    return run.End();
  recfile::TRecordFile* text = header->TextLines;
  if (text != nullptr) codelists::SetTextLineKind(1);
  const int32_t slots = recfile::FileSizeInRecords(header);
  TTradeDocumentHeader h{};
  for (int32_t i = 1; i < slots; ++i) {
    if (!recfile::ReadRecordAt(header, HeaderBytes(h), i)) {
      recfile::ResetEngineStatus();
      if (!run.Step(i, slots)) break;
      continue;
    }
    if (recfile::IsPointerSet(&h)) {
      if (!run.Step(i, slots)) break;
      continue;
    }
    const TTradeDocumentHeader old = h;
    const std::string number = h.CISLOFA.str();
    const std::string shown = common::TrimText(number);
    bool changed = false;
    const TFoundLines found = run.CopyLines([&](int n) { return TradeDocumentLineKey(number, n); }, nullptr);
    if (h.POCRADK == 0) {
      run.Write(K("Nulový počet vět ve faktuře ["_kam) + shown + "]");
      run.Fail();
    }
    // The count becomes the highest order found: a reader of lines 1 to
    // POCRADK then reaches every line, and a gap is named below.
    const int count = found.Highest;
    if (h.POCRADK != count) {
      changed = true;
      h.POCRADK = uint8_t(count);
      run.Fail();
      if (count > 0) {
        run.Write(K("Oprava počtu řádků ve faktuře ["_kam) + shown + "] na [" + Num(count) + K("] řádků"_kam));
      } else {
        run.Write(K("U faktury ["_kam) + shown + K("] je nulový počet řádku - proveďte opravu."_kam));
        h.FAKTUKCS = 0.0;
        h.TEXTFAKT = " Opravit fakturu   ";
      }
    }
    run.WriteGaps(shown, found);
    if (text != nullptr) {
      for (int k = 1; k <= 15; ++k) {
        const uint16_t lines = CountTextLines(text, number, k);
        if (lines == h.POCRADTX[k - 1]) continue;
        h.POCRADTX[k - 1] = lines;
        changed = true;
      }
    }
    if (changed) {
      NormalizeTradeDocumentHeader(h);
      run.UpdateHeader(header, HeaderBytes(old), HeaderBytes(h), i, shown);
    }
    if (!run.Step(i, slots)) break;
  }
  run.Replace();
  return run.End();
}

bool CheckReceivedInvoiceFiles(bool unattended) {
  invoices::TReceivedInvoiceFiles& pair = invoices::ReceivedInvoiceFiles();
  recfile::TRecordFile* header = pair.Header;
  if (header == nullptr || pair.Lines == nullptr || !Confirmed(unattended)) return false;
  TNetworkOff local;
  if (!TPairCheck::Rebuild({header, pair.Lines})) return false;
  if (!unattended && codelists::ReportEmptyFile(header)) return false;
  TPairCheck run(pair.Lines, kReceivedCheckProtocolCode, unattended);
  if (!run.Begin([](recfile::PRecordFile& f, std::string_view name) { invoices::InitReceivedInvoiceLineFile(f, name); },
                 " Provádím kontrolu souboru faktur "_kam))
    return run.End();
  const int32_t slots = recfile::FileSizeInRecords(header);
  invoices::TReceivedInvoiceHeader h{};
  auto* bytes = reinterpret_cast<uint8_t*>(&h);
  for (int32_t i = 1; i < slots; ++i) {
    if (!recfile::ReadRecordAt(header, bytes, i) || recfile::IsPointerSet(&h)) {
      recfile::ResetEngineStatus();
      if (!run.Step(i, slots)) break;
      continue;
    }
    const invoices::TReceivedInvoiceHeader old = h;
    const std::string number = h.CISLOFA.str();
    const TFoundLines found = run.CopyLines(
        [&](int n) { return invoices::ReceivedInvoiceLineKey(number, n); },
        [](uint8_t* line) {
          invoices::NormalizeReceivedInvoiceLine(*reinterpret_cast<invoices::TReceivedInvoiceLine*>(line));
        });
    if (h.VETYB141 != found.Highest) {
      h.VETYB141 = uint8_t(found.Highest);
      h.DATLIKVI = 0;
      run.Fail();
      run.Write(K("U faktury  ["_kam) + number + K("] si doplnte likvidaci nakladu"_kam));
      invoices::NormalizeReceivedInvoiceHeader(h);
      run.UpdateHeader(header, reinterpret_cast<const uint8_t*>(&old), bytes, i, number);
    }
    run.WriteGaps(common::TrimText(number), found);
    if (!run.Step(i, slots)) break;
  }
  run.Replace();
  return run.End();
}

}  // namespace orb::trade
