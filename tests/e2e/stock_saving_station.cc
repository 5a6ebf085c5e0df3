// stock_saving_station: a station of a network unit that saves stock
// receipts of item 1 of warehouse 1 one after another through the movement
// editor's own routines: each line stored as the editor's Enter on a line
// stores it (the stock files locked, the header, the line and the card
// written), then the document saved as its F2 saves it. It runs the
// program's start-up headless as station /L<n>, so two of them share the
// unit's files as two stations do.
//   stock_saving_station <unit folder> <station> <documents, 0 until stopped>
// After each saved document it appends "saved <n>" to .saving<station> in
// the unit (unbuffered, so a kill loses no line written); a failed save
// appends "failed <n> <what>", a document typed again under the next
// number "retried <n>". It stops after the given number of documents
// or once the file .stop<station> is in the unit, and then appends
// "done <saved> <failed>".
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/program_hooks.h"
#include "e2e/headless_program.h"
#include "codelists/core/movement_kinds.h"
#include "records/stock/movement_records.h"
#include "records/stock/stock_item.h"
#include "stock/core/movement_documents.h"
#include "stock/core/movement_engine.h"
#include "stock/core/posting_rules.h"

namespace {

int report = -1;
std::string lastMessage;

void Report(const std::string& line) {
  const std::string text = line + "\n";
  if (write(report, text.data(), text.size()) != ssize_t(text.size())) std::perror("stock_saving_station");
}

// One receipt line of item 1 stored as the editor stores it.
bool StoreLine(orb::stock::TMovementDocument& d, double quantity, double value) {
  using namespace orb::stock;
  NewMovementLine(d, true);
  d.Line.SKLAD = "1";
  d.Line.SKLPOL = "1";
  d.Line.MNOZS = quantity;
  d.Line.HODNOTA = value;
  d.Line.CENA = value / quantity;
  NormalizeMovementLine(d.Line);
  d.Work.EditingLine = false;
  orb::recfile::TRecordFile *h = MovementHeaders().File, *l = MovementLines().File, *i = StockItems().File;
  if (!LockStockFiles(h, l, i)) return false;
  const bool stored = SaveMovementLine(d);
  UnlockStockFiles(h, l, i);
  return stored;
}

enum TOutcome { Saved, NumberRefused, Failed };

// A new receipt (kind 10) as the editor starts one, two lines, saved. Its
// first line is refused when the other station took the document's number
// between the number's test and the header's store (nothing of it is then
// stored): the operator leaves the document and types it again under the
// next number, as the caller does.
TOutcome SaveReceipt(int station, int n) {
  using namespace orb::stock;
  ResetMovementDocument();
  TMovementDocument& d = MovementDocument();
  NewMovementLine(d, true);
  NewMovementHeader(d, true);
  AssignStockDocumentNumber(d.Header);
  d.Header.CISDRPOH = "10";
  NormalizeMovementHeader(d.Header);
  if (!ReadDocumentKind(d)) {
    lastMessage = "kind 10 not read";
    return Failed;
  }
  // The kind's update type, as the editor takes it with the kind.
  d.Header.TYPPOHYBU = d.Kind.TypPohybu;
  d.OldHeader = TStockMovementHeader{};
  d.OldLine = TStockMovementLine{};
  d.Work = TStockDocumentWork{};
  // Quantities 1..7 and values in cents, different per station.
  const double q1 = 1 + n % 7, q2 = 1 + (n + 3) % 5;
  if (!StoreLine(d, q1, q1 * (1.25 + station))) return d.Header.POCETPOLOZ == 0 ? NumberRefused : Failed;
  if (!StoreLine(d, q2, q2 * 0.37 + station)) return Failed;
  RecountDocumentTotals(d);
  return SaveMovementDocument(d) ? Saved : Failed;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace orb;
  if (argc != 4) {
    std::fprintf(stderr, "usage: stock_saving_station <unit folder> <station> <documents>\n");
    return 2;
  }
  const std::string unit = argv[1];
  const int station = std::atoi(argv[2]);
  const int documents = std::atoi(argv[3]);
  const std::string stop = unit + "/.stop" + std::to_string(station);
  report = open((unit + "/.saving" + std::to_string(station)).c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (report < 0) {
    std::perror("stock_saving_station");
    return 1;
  }
  int saved = 0, failed = 0;
  const int code =
      testing::RunProgramHeadlessInUnit(argv[1],
                                        [&] {
                                          // A box would wait for a key no one presses: its text is kept for
                                          // the report. A lock held too long is waited for again.
                                          auto keep = [](std::string_view t) {
                                            lastMessage = std::string(t);
                                            std::fprintf(stderr, "box: %s\n", lastMessage.c_str());
                                          };
                                          WarningHook.Set(keep);
                                          ReportHook.Set(keep);
                                          // A question is answered yes; its text goes to the error output
                                          // too, so that a station that ends tells what it was asked.
                                          QuestionHook.Set([](std::string_view t) {
                                            std::fprintf(stderr, "question: %s\n", std::string(t).c_str());
                                            return true;
                                          });
                                          WarningQuestionHook.Set([](std::string_view) { return false; });
                                          codelists::OpenMovementKinds();
                                          stock::OpenStockPostingRules();
                                          stock::OpenStockItemFile();
                                          stock::OpenMovementHeaders();
                                          stock::OpenMovementLines();
                                          for (int n = 1; documents == 0 || n <= documents; ++n) {
                                            if (std::filesystem::exists(stop)) break;
                                            lastMessage.clear();
                                            TOutcome outcome = SaveReceipt(station, n);
                                            for (int again = 0; outcome == NumberRefused && again < 3; ++again) {
                                              Report("retried " + std::to_string(n));
                                              outcome = SaveReceipt(station, n);
                                            }
                                            if (outcome == Saved) {
                                              ++saved;
                                              Report("saved " + std::to_string(saved));
                                            } else {
                                              ++failed;
                                              Report("failed " + std::to_string(n) + " " + lastMessage);
                                            }
                                          }
                                          stock::CloseMovementLines();
                                          stock::CloseMovementHeaders();
                                          stock::CloseStockItemFile();
                                          stock::CloseStockPostingRules();
                                          codelists::CloseMovementKinds();
                                        },
                                        {"/L" + std::to_string(station)});
  Report("done " + std::to_string(saved) + " " + std::to_string(failed));
  close(report);
  if (code != 0) std::fprintf(stderr, "stock_saving_station: the program ended with %d\n", code);
  return code;
}
