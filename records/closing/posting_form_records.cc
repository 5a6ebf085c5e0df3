/*
 * Reads a base item's analytic dimensions by number and brackets the life of a work file, from
 * optional creation and opening to closing or erasing.
 */
#include "records/closing/posting_form_records.h"

#include "recfile/open_close.h"

namespace orb::closing {

std::string BaseItemDimension(const TBaseItem& item, int dimension) {
  switch (dimension) {
    // Chosen by name because TBaseItem stores Stroj before Zakaz, the reverse of TFormDimension.
    case fdStred: return item.Stred.str();
    case fdVykon: return item.Vykon.str();
    case fdZakaz: return item.Zakaz.str();
    case fdStroj: return item.Stroj.str();
    case fdPozem: return item.Pozem.str();
    case fdOj2: return item.Oj2.str();
    default: return {};
  }
}

bool OpenPostingWorkFile(recfile::PRecordFile& file, bool create) {
  bool ok = !file->Name.empty();
  if (ok && create) ok = recfile::CreateRecordFile(file);
  if (ok) ok = recfile::OpenRecordFile(file);
  // An empty name also ends here, with nothing created or opened.
  if (!ok) recfile::DisposeRecordFile(file);
  return ok;
}

void ClosePostingWorkFile(recfile::PRecordFile& file, bool erase) {
  if (file == nullptr) return;
  if (erase) {
    recfile::CloseAndEraseRecordFile(file);
    return;
  }
  // A file already closed still has its control record freed.
  if (!recfile::IsRecordFileClosed(file)) recfile::CloseRecordFile(file);
  recfile::DisposeRecordFile(file);
}

}  // namespace orb::closing
