#pragma once
// A table for the spreadsheets schools use, opened by a double click (LibreOffice Calc, Excel with
// Russian settings): UTF-8 after a byte-order mark, ";" between fields, each line ended by CR LF,
// a field quoted as RFC 4180 quotes it when it holds ";", a quote, a line end or blanks at an end.
// Fields come from pupils' files, so one that a spreadsheet would take as a formula (=, +, -, @ at
// its start) gets an apostrophe before it and is shown as the text it is.

#include <string>
#include <string_view>
#include <vector>

namespace kit::session {

// What the file starts with.
inline constexpr std::string_view kCsvStart = "\xEF\xBB\xBF";

// One line of the table, its end included.
std::string CsvRow(const std::vector<std::string>& fields);

}  // namespace kit::session
