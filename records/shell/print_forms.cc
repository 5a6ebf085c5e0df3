/*
 * Builds the default form files in memory and writes them to the forms folder. Template makes one
 * file from a kind and a code, Add does so for a list of kinds, and DefaultPrintForms joins the
 * results with two mask files for each entry of kGroupCodes. WriteDefaultPrintForms then creates
 * the files in that same order. Texts with accented letters pass through _kam; the pure ASCII ones
 * are plain literals.
 */
#include "records/shell/print_forms.h"

#include "base/kamenicky.h"
#include "platform/file.h"
#include "records/shell/folders.h"

namespace orb::shell {
namespace {

std::string K(std::string_view kam) { return std::string(kam); }

enum TTemplate { tStandard, tOwnForms, tDbfExport, tHeads, tLines };

std::vector<std::string> Body(std::string title, std::string_view section, std::string comment) {
  return {std::move(title),
          K("; První řádek formuláře začíná znakem <%>. To znamená, že se provede"_kam),
          K("; akce definovaná v následující sekci ..."_kam),
          "",
          std::string(section),
          std::move(comment),
          "",
          "[Konec]"};
}

// "FAKT" with tStandard gives PRN-FAKT.F_0, with tOwnForms PRN-FAKT.U_0; the extension alone tells
// the files of one code apart.
TDefaultFormFile Template(TTemplate t, std::string_view code) {
  const std::string stem = "PRN-" + std::string(code);
  switch (t) {
    case tStandard:
      return {stem + ".F_0", Body(K("%00. Standardní tisk ..."_kam), "[_STD_TISK]",
                                  K("; Standardní tisk - podle nastaveného formuláře [PRN_????.F??]."_kam))};
    case tOwnForms:
      return {stem + ".U_0", Body(K("%00. Standardní tisk - vlastní formuláře (*.U?\?)"_kam), "[_STU_TISK]",
                                  K("; Standardní tisk - podle vlastního formuláře [PRN_????.U??]."_kam))};
    case tDbfExport:
      return {stem + ".F_1",
              Body("%31. Export do DBF souboru pro GS_EXT ...", "[_EXP_DBF]", "; Export do DBF souboru.")};
    case tHeads:
      return {stem + ".F_2", Body(K("%41. Generátor sestav - hlavičky ..."_kam), "[_GSH_TISK]",
                                  K("; Generátor sestav - hlavičky."_kam))};
    case tLines:
      return {stem + ".F_3",
              Body(K("%42. Generátor sestav - řádky ..."_kam), "[_GSR_TISK]", K("; Generátor sestav - řádky."_kam))};
  }
  return {};
}

void Add(std::vector<TDefaultFormFile>& out, std::string_view code, std::initializer_list<TTemplate> kinds) {
  for (TTemplate t : kinds) out.push_back(Template(t, code));
}

// Complete file stems, used as they stand: unlike the codes given to Add they carry their own
// prefix, so "PRN-FAKT", "PRN^FAKT" and "PRN&FAKT" are separate entries.
constexpr std::string_view kGroupCodes[] = {
    "PRN!FAKT", "PRN-DOFA", "PRN-PDOK", "PRN-UDOK", "PRN-PDPH", "SCR_PDPH", "SCR^PDPH", "PRN-OBJE", "PRN-OBJV",
    "PRN-DODL", "PRN-FAKT", "PRN-PENA", "PRN-KALK", "PRN-PROD", "PRN-NBKY", "PRN-UPOM", "PRN^OBJE", "PRN^OBJV",
    "PRN^DODL", "PRN^FAKT", "PRN^KALK", "PRN^PROD", "PRN^NBKY", "PRN&OBJE", "PRN&OBJV", "PRN&DODL", "PRN&FAKT",
    "PRN&KALK", "PRN&PROD", "PRN&NBKY", "SCR_FAKT", "SCR_KALK", "SCR_DODL", "SCR_NBKY", "SCR_PROD", "SCR_OBJE",
    "SCR_OBJV", "SK_POHYB", "SK_KARTY", "SCR_ZASK", "SCR_ZAOK", "AKCE_ORB", "PRN-BANK"};

}  // namespace

std::vector<TDefaultFormFile> DefaultPrintForms() {
  std::vector<TDefaultFormFile> f;
  Add(f, "FAKT", {tStandard, tDbfExport, tHeads, tLines});
  Add(f, "PENA", {tStandard, tDbfExport});
  for (std::string_view code : {"DODL", "OBJE", "OBJV", "KALK"}) Add(f, code, {tStandard, tDbfExport, tHeads, tLines});
  Add(f, "PROD", {tDbfExport, tHeads, tLines});
  Add(f, "NBKY", {tStandard, tDbfExport, tHeads, tLines});
  // The export pair of stock movements.
  f.push_back(
      {"SK_POHYB.F_1", Body("%51. Export do DBF souboru pro GS_EXT ...", "[_EXP_DBF]", "; Export do DBF souboru.")});
  // The name is written out in full because Template would put "PRN-" before the code.
  f.push_back({"SK_POHYB.F_2", Body(K("%41. Generátor sestav ..."_kam), "[_GSH_TISK]", K("; Generátor sestav."_kam))});
  for (std::string_view code : {"FAKT", "PENA", "DODL", "OBJE", "OBJV", "KALK", "NBKY"}) Add(f, code, {tOwnForms});
  for (std::string_view code : kGroupCodes) {
    const std::string c(code);
    f.push_back(
        {c + ".FMU",
         {std::string{char(16), char(254)} + K(". Vlastní formuláře ..."_kam) + char(25), "@MASKA=" + c + ".U??;"}});
    f.push_back({c + ".UMF",
                 {std::string{char(254), char(17)} + K(". Distribuční formuláře ..."_kam) + char(24),
                  "@MASKA=" + c + ".F??;"}});
  }
  Add(f, "BANK", {tStandard, tDbfExport, tHeads, tLines});
  return f;
}

void WriteDefaultPrintForms(const std::function<void(std::string_view)>& protocolLine) {
  const std::string folder = GetFormsFolder();
  for (const TDefaultFormFile& file : DefaultPrintForms()) {
    // The line goes out before the file is created, so a name in the protocol does not prove that
    // the file was written.
    if (protocolLine) protocolLine("FRM: " + file.name);
    std::string text;
    for (const std::string& line : file.lines) text += line + "\r\n";
    platform::TFileHandle h = platform::InvalidFileHandle;
    // A file that cannot be created is skipped and the rest are still tried. The name is appended
    // to the folder as it is, so the folder must end with its separator.
    if (platform::CreateFile(folder + file.name, h) != platform::deNone) continue;
    size_t done = 0;
    platform::WriteAt(h, 0, text.data(), text.size(), done);
    platform::CloseFile(h);
  }
}

}  // namespace orb::shell
