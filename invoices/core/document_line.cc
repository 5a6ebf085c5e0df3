/*
 * Fills the control record of an issued-invoice line file: its name, archive folder, record length
 * and key count, and the callbacks that build and describe its keys and convert its records.
 */
#include "invoices/core/document_line.h"

#include <string>

#include "base/kamenicky.h"
#include "records/shell/folders.h"

namespace orb::invoices {

void InitIssuedInvoiceLineFile(recfile::PRecordFile& file, std::string_view fileName) {
  recfile::InitRecordFile(file);
  file->Name = std::string(fileName);
  file->Description = std::string("Řádky vystavených faktur"_kam);
  file->DirectoryList = shell::GetArchiveFolder();
  // The key count, record length and callbacks describe one record layout and must change
  // together.
  file->IndexCount = kDocumentLineKeyCount;
  file->RecordLength = kDocumentLineLength;
  file->KeyBuilder = BuildDocumentLineKey;
  file->DescribeKeys = DescribeDocumentLineKeys;
  file->ConvertRecord = ConvertDocumentLineRecord;
}

}  // namespace orb::invoices
