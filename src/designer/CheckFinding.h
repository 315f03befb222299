#pragma once
#include <string>

namespace curbside {

// One fault `check` reports, as a compiler does: "FILE:ROW:COL: error: TEXT", "FILE:ROW: error:
// TEXT" for a whole row, "FILE: error: TEXT" where no cell is meant; "warning:" for a level that
// loads but cannot play as meant. Rows and columns count from 1 as the file reads (the board's
// rows and columns; the line and column of the text for JSON that does not parse).
struct CheckFinding {
  std::string file;
  int row = 0;     // 0: none
  int column = 0;  // 0: none
  bool warning = false;
  std::string text;

  std::string Line() const;

  // A loader's message ("FILE: row R, column C: TEXT" and its shorter forms) as a finding.
  // `file` is the file the message is about when it names one (the caller knows which files it
  // read), else `fallbackFile`.
  static CheckFinding FromLoaderMessage(const std::string& message, const std::string& fallbackFile);
};

}  // namespace curbside
