// Print jobs on CUPS: what kind of queue a destination is, the text a
// queue that renders its jobs is given, and the end of a job as the
// spooler tells it.
//
// lp only says that the spooler took a file. Whether it printed is known
// later: the job ends completed, cancelled, aborted or stopped, and a
// queue that renders text counts the pages it made. The job's state is
// read with the IPP operation Get-Job-Attributes, spoken over the same
// connection lp uses (CUPS_SERVER, the client.conf ServerName, the local
// socket, else localhost:631), and the wait for it is bounded.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace orb::shell {

// IPP job states.
enum TIppJobState : int {
  jsPending = 3,
  jsHeld = 4,
  jsProcessing = 5,
  jsStopped = 6,
  jsCanceled = 7,
  jsAborted = 8,
  jsCompleted = 9,
};

// What the spooler says of one job (UTF-8 texts); state 0: not read.
struct TCupsJobStatus {
  int state = 0;
  int pages = -1;       // job-impressions-completed; -1 when not given
  std::string reasons;  // job-state-reasons, comma-separated
  std::string message;  // job-printer-state-message
};

// The attributes of a destination or a job, read over IPP; false when the
// spooler could not be reached or refused the request.
bool CupsPrinterMakeAndModel(std::string_view queue, std::string& makeAndModel);
bool CupsJobStatus(int jobId, TCupsJobStatus& status);

// The destination a job for `queue` (UTF-8) goes to: the queue itself, or
// the spooler's default destination when it is empty; empty when there is
// none or the spooler cannot be reached.
std::string CupsDestination(std::string_view queue);

// A queue without a driver ("Local Raw Printer") passes a job to the
// device unchanged: only there do a printer definition's control codes
// reach a printer that understands them. False also when the spooler does
// not know the queue.
bool IsRawCupsQueue(std::string_view queue);

// A report in the program's code page as the text a rendering queue
// prints: control bytes taken out (tab, line ends and form feeds kept),
// the characters in UTF-8.
std::string CupsTextJob(std::string_view kam);

// The job number of lp's answer "request id is QUEUE-12 (1 file(s))"; the
// id "QUEUE-12" into `id`. 0 when the answer names none.
int ParseLpRequestId(std::string_view lpOutput, std::string& id);

struct TCupsPrintResult {
  enum TOutcome { coRefused, coPrinted, coFailed, coWaiting };
  TOutcome outcome = coRefused;
  int lpStatus = 0;  // lp's end code; -1 when it could not be started
  std::string id;    // the job's id ("QUEUE-12"); empty when refused
  std::string said;  // Kamenický: lp's first line, or what the spooler said of the job
};

// The outcome of a job from its last status: ended completed (and, where
// pages count, with a page) is printed; cancelled, aborted, stopped, or a
// rendered job of no page, failed; anything else (or no status) waiting.
TCupsPrintResult::TOutcome CupsJobOutcome(const TCupsJobStatus& s, bool pagesCount);
// The spooler's words for a status (Kamenický): the state, its message, its reasons.
std::string CupsJobStatusText(const TCupsJobStatus& s);

// Runs lp (argv, its output into the file `scratch`, removed afterwards)
// and follows the job it queued until it ends, at most `waitMs`
// milliseconds. On a queue that renders its jobs (any but a raw one) a
// completed job of no page did not print.
TCupsPrintResult PrintOnCups(const std::vector<std::string>& lpArgv, const std::string& scratch, int waitMs = 5000);

// The Kamenický text telling the user of a job that failed or still waits:
// a message with its mark-up, or (oneLine) a plain line.
std::string CupsProblemText(const TCupsPrintResult& r, bool oneLine = false);

}  // namespace orb::shell
