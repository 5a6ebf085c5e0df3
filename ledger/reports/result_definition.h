// The definitions of the yearly result statements (the record and its file
// are in records/ledger/result_definition.h): the texts of the output kinds,
// the file under the unit's name and the defaults that follow from other
// fields. The settings dialog, the list "Seznam výsledovek" and the export
// parameters are in result_definition_screen.h.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/pstring.h"
#include "records/ledger/result_definition.h"
#include "recfile/record_file.h"

namespace orb::ledger {

// The list window shows at most this many stored definitions at once.
inline constexpr int kStoredListMaxRows = 18;

// The texts of the output kinds 1..10, their period menus, the comparisons
// and the text sizes (empty outside their ranges).
std::string OutputKindText(int kind);
std::string OutputKindMenuText(int kind);
std::string ComparisonText(int comparison);
std::string TextSizeText(int size);
// The caption VyNazMesNN of a month (the month's name by default), trimmed.
std::string YearMonthCaption(int month);
// Whether the output kind allows a comparison (3, 6..10).
bool KindAllowsComparison(int kind);

std::string StatementDefinitionsName();
bool OpenStatementDefinitions(recfile::PRecordFile& file);

// The texts that follow from the others: the kind text, and for blank
// fields heading 1..3, the name, the export folder, file name and extension.
void RefreshDefinitionDefaults(TStatementDefinition& d);
// Replaces the first "@OBDOBI" and "@POROVNEJ" of each heading.
void FillHeadingPlaceholders(TStatementDefinition& d);
// The period prefix of the kind ("", "1/2-", ..., "MM-" for kind 10).
std::string KindPeriodPrefix(const TStatementDefinition& d);

// The height of the stored-list window for a number of definitions.
int StoredListWindowHeight(int count);

}  // namespace orb::ledger
