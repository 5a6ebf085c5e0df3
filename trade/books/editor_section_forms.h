// The two auxiliary forms of the document editor: the kind's form name with
// its fifth character "^" is written into texts work file 1 (the
// document's additional text), with "&" into the list folder and shown in
// the viewer when it opened a section. Both forms see only the special
// sections (trade/core/print_sections.h) over the document being edited,
// so outside a section they print no document data.
#pragma once
#include <string>
#include <string_view>

#include "invoices/core/invoice_arithmetic.h"
#include "recfile/record_file.h"

namespace orb::trade {

// The form name of an auxiliary form: the fifth character of the kind's
// print form name replaced by the mark; empty for a shorter name.
std::string EditorSectionFormName(std::string_view printFormName, char mark);

// The "^" form run into texts work file 1 over the document (its header and
// its lines in memory). False, with formName cleared, when the form file is
// missing or the run failed.
bool RunEditorSectionForm(std::string& formName, const invoices::TOpenTradeDocument& document,
                          recfile::TRecordFile* headerFile);
// The "&" form run into the list folder and shown when it opened a section.
// False, with formName cleared, when the run failed.
bool ViewEditorSectionForm(std::string& formName, const invoices::TOpenTradeDocument& document,
                           recfile::TRecordFile* headerFile);

}  // namespace orb::trade
