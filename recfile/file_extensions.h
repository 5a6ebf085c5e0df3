// The extensions of a table's three files: the data file, the index file
// and the dialog (change-marking) file, DAT, IX and DIA unless a caller
// switches them for the set-up and the opening of one table (the station
// file names its files 00D, 00I and 00A). An engine file keeps the name it
// was opened with, so the switch matters only while files are named.
#pragma once
#include <string>
#include <string_view>

namespace orb::recfile {

struct TFileExtensions {
  std::string data = "DAT";
  std::string index = "IX";
  std::string dialog = "DIA";
};
// The extensions in force.
const TFileExtensions& FileExtensions();
// The extension in force for one of the usual ones ("DAT", "IX", "DIA");
// any other extension is given back as it is.
std::string ExtensionInForce(std::string_view usual);

// Switches the extensions for its lifetime and puts the previous ones back.
class TFileExtensionsScope {
 public:
  explicit TFileExtensionsScope(TFileExtensions extensions);
  ~TFileExtensionsScope();
  TFileExtensionsScope(const TFileExtensionsScope&) = delete;
  TFileExtensionsScope& operator=(const TFileExtensionsScope&) = delete;

 private:
  TFileExtensions saved_;
};

}  // namespace orb::recfile
