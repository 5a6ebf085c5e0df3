/*
 * Builds partner address texts, brings the partner data of document lines into agreement with
 * their headers, and raises the open-file limit of the process. The three services do not depend
 * on one another. The two that read records expect files opened elsewhere and do without them when
 * they are not there. Both reset the engine status after their reads, so that a missed lookup does
 * not carry over into later file operations.
 */
#include "trade/core/small_services.h"

#include <sys/resource.h>

#include <algorithm>

#include "base/kamenicky.h"
#include "base/progress.h"
#include "common/number_text.h"
#include "records/invoices/document_line.h"
#include "partners/core/customers.h"
#include "partners/core/suppliers.h"
#include "recfile/engine_status.h"
#include "recfile/open_close.h"
#include "recfile/record_ops.h"
#include "trade/core/document_files.h"
#include "trade/core/record_helpers.h"

namespace orb::trade {

namespace {

std::string Trim(std::string_view t) { return common::TrimText(t); }

// The caller fills the number into r first; the lookup by key 1 takes it from there and puts the
// found record in its place.
template <typename R>
bool ReadPartner(recfile::TRecordFile* file, R& r) {
  if (file == nullptr || file->Magic != recfile::RecordFileOpenMagic) return false;
  const bool found = recfile::ReadRecordByKey(file, reinterpret_cast<uint8_t*>(&r), 1);
  recfile::ResetEngineStatus();
  return found;
}

}  // namespace

std::string PartnerAddressLine(int kind, std::string_view number) {
  std::string s;
  const std::string key = common::RightAlignNumber(number, 6);
  if (kind == 1) {
    partners::TSupplierRecord r{};
    r.CisDoda = key;
    // Empty parts keep their separators: a supplier without a second name gives "Firma, , Ulice 1,
    // Město".
    if (ReadPartner(partners::SupplierFile().File, r))
      s = Trim(r.NazDoda1.view()) + ", " + Trim(r.NazDoda2.view()) + ", " + Trim(r.Adresa1.view()) + ", " +
          Trim(r.Adresa2.view());
  } else if (kind == 2) {
    partners::TCustomerRecord r{};
    r.CislOdbe = key;
    if (ReadPartner(partners::CustomerFile().File, r))
      s = Trim(r.NazOdbe1.view()) + ", " + Trim(r.Adresa1.view()) + ", " + Trim(r.Adresa2.view());
  }
  // When no partner was found s is still empty here and becomes 80 blanks.
  s.resize(80, ' ');
  return s;
}

// The walk goes over the lines, not the headers. The report function must be callable, since it is
// called without a test at the first difference.
void CorrectCustomerIdNumbers(const std::function<void(std::string_view line)>& report) {
  recfile::TRecordFile* header = CurrentTradeFiles().Header;
  recfile::TRecordFile* lines = CurrentTradeFiles().Lines;
  if (header == nullptr || lines == nullptr || recfile::KeyCount(lines, 1) <= 0) return;
  if (!recfile::ClearKeyPosition(lines, 1)) {
    recfile::ResetEngineStatus();
    return;
  }
  progress::Open(std::string("Oprava IČ + odběratele : "_kam) + header->Name);
  const uint32_t total = uint32_t(recfile::KeyCount(lines, 1));
  uint32_t counter = 0;
  invoices::TDocumentLine l{};
  std::string key;
  int32_t number = 0;
  while (recfile::ReadNextByKey(lines, reinterpret_cast<uint8_t*>(&l), 1, number, key)) {
    progress::Step(counter, total);
    TTradeDocumentHeader h{};
    // The first ten characters of the line's number are the document number that finds the header.
    // A line without a header is skipped unchanged.
    h.CISLOFA = l.CISRADKU.view().substr(0, std::min<size_t>(l.CISRADKU.size(), 10));
    if (!recfile::ReadRecordByKey(header, HeaderBytes(h), 1)) {
      recfile::ResetEngineStatus();
      continue;
    }
    // The untouched copy is needed twice: to decide whether anything has to be written, and as the
    // old image for the update.
    const invoices::TDocumentLine old = l;
    if (l.ICO.view() != h.ICOODBER.view()) {
      report(std::string("Oprava IČ : "_kam) + l.ICO.str() + " => " + h.ICOODBER.str());
      l.ICO = h.ICOODBER;
    }
    if (l.CISPARTNER.view() != h.CISLODBE.view()) {
      report(std::string("Oprava ČP : "_kam) + "  " + l.CISPARTNER.str() + " =>   " + h.CISLODBE.str());
      l.CISPARTNER = h.CISLODBE;
    }
    if (!recfile::RecordImagesEqual(reinterpret_cast<const uint8_t*>(&old), reinterpret_cast<const uint8_t*>(&l),
                                    sizeof l))
      recfile::UpdateRecord(lines, reinterpret_cast<const uint8_t*>(&old), reinterpret_cast<const uint8_t*>(&l),
                            number);
    recfile::ResetEngineStatus();
  }
  recfile::ResetEngineStatus();
  progress::Close();
}

// Gives -1 when the limit cannot be read, and the unchanged soft limit when raising it fails.
long RaiseFileHandleLimit() {
  rlimit r{};
  if (getrlimit(RLIMIT_NOFILE, &r) != 0) return -1;
  const rlim_t wanted = 255;
  if (r.rlim_cur == RLIM_INFINITY || r.rlim_cur >= wanted) return long(r.rlim_cur);
  // With a soft limit of 100, a hard limit of 200 gives 200 and an unlimited one 255; a soft limit
  // of 1024 has already been returned above.
  const rlim_t target = r.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, r.rlim_max);
  if (target > r.rlim_cur) {
    rlimit raised = r;
    raised.rlim_cur = target;
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) return long(target);
  }
  return long(r.rlim_cur);
}

}  // namespace orb::trade
