#include "trade/books/editor_section_forms.h"

#include "platform/file.h"
#include "print/core/form_interp.h"
#include "print/core/print_choice.h"
#include "print/core/viewer.h"
#include "records/shell/folders.h"
#include "records/shell/paths.h"
#include "trade/core/document_store.h"
#include "trade/books/print_sections.h"
#include "trade/books/print_variables.h"

namespace orb::trade {

namespace {

// The form sees the special sections alone: a TYPVYPISU line that names one
// opens it over the edited document; every variable is the section's.
class TEditorSectionPrint : public print::IPrintModule {
 public:
  bool Field(std::string_view name, int32_t item, std::string_view picture, std::string& value) override {
    value.clear();
    if (name.empty() || name[0] != '@') return false;
    return ResolveSectionVariable(name, item, picture, value);
  }
  bool Document(int32_t, std::string& auxName, int32_t& items) override {
    items = 0;
    const std::string name = auxName;
    auxName.clear();
    if (SectionKindOfName(name) == pskNone || SectionKindOfName(name) == pskOther) return true;
    opened_ = OpenPrintSection(name, items) || opened_;
    return true;
  }
  bool Opened() const { return opened_; }

 private:
  bool opened_ = false;
};

// Runs the form over the document into the output; false when it could not
// be run. The viewer shows the output only when the form opened a section.
bool RunSectionForm(std::string& formName, const invoices::TOpenTradeDocument& document,
                    recfile::TRecordFile* headerFile, const std::string& output, bool view) {
  const std::string file = formName + "." + print::PrintChoice().FormVariantLetter + "01";
  const std::string path = shell::GetFormsFolder() + file;
  if (formName.empty() || !shell::FileExists(path)) {
    formName.clear();
    return false;
  }
  FreePrintSection();
  TTradePrintData& d = TradePrintData();
  const TTradePrintData kept = d;
  d = TTradePrintData{};
  d.Header = HeaderOf(document.Header.data());
  // A document not saved yet counts its lines up to the last one filled.
  uint8_t count = 0;
  for (int n = invoices::kMaxDocumentLines; n >= 1 && count == 0; --n)
    if (!LineIsEmpty(document.Lines[size_t(n - 1)])) count = uint8_t(n);
  d.Header.POCRADK = count;
  d.OldHeader = d.Header;
  d.HeaderFile = headerFile;
  d.Loaded = &document;
  TEditorSectionPrint module;
  print::TFormList forms{{file}};
  const uint8_t copies = print::PrintCopies();
  print::PrintCopies() = 1;
  print::PrintWithForm(false, path, forms, output, module, true, 1, false);
  print::PrintCopies() = copies;
  const bool ran = shell::FileExists(output) && print::CurrentPrintForm().kind == print::okForm;
  const bool opened = module.Opened();
  // The section's block puts the edited document's header back.
  FreePrintSection();
  d = kept;
  if (!ran) {
    formName.clear();
    return false;
  }
  if (view && opened) print::ViewReport(output);
  return true;
}

}  // namespace

std::string EditorSectionFormName(std::string_view printFormName, char mark) {
  if (printFormName.size() < 5) return "";
  std::string name(printFormName);
  name[4] = mark;
  return name;
}

bool RunEditorSectionForm(std::string& formName, const invoices::TOpenTradeDocument& document,
                          recfile::TRecordFile* headerFile) {
  return RunSectionForm(formName, document, headerFile, shell::GetTextsWorkFileName(1), false);
}

bool ViewEditorSectionForm(std::string& formName, const invoices::TOpenTradeDocument& document,
                           recfile::TRecordFile* headerFile) {
  const std::string output = shell::GetListFolder() + formName + shell::GetPeriodListExt();
  return RunSectionForm(formName, document, headerFile, output, true);
}

}  // namespace orb::trade
