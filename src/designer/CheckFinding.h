#pragma once
#include <string>

namespace curbside {

// One fault `check` reports, as a compiler does: "FILE:ROW:COL: error: TEXT", "FILE:ROW: error:
// TEXT" for a whole row, "FILE: error: TEXT" where no cell is meant; "warning:" for a level that
// loads but cannot play as meant. ROW and COL are always the board's: the row string and the
// cell token, counted from 1 as the file reads. A place in the text (JSON that does not parse)
// is written out in the message instead: "FILE: error: not valid JSON at line 2, column 15".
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
