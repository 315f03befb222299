/*
 * Turns script text into a list of actions, one line at a time. ParseScript strips the comment,
 * takes the first word and hands the rest of the line to ParseLine, which fills in the action and
 * returns a problem text, empty when all is well. Number reading is strict, so a typing slip is
 * reported and not half read. A bad line does not stop the parse, so one run reports the problems
 * of the whole script.
 */
#include "app/Script.h"

#include <cmath>
#include <sstream>

#include "platform/core/TextFile.h"

namespace curbside {

namespace {

// Reads one whitespace-separated token, which must be a finite number to its last character: "1.5"
// passes, while "1.5s", "nan" and "1e999" fail. A failed call may still have changed `out`.
bool ReadNumber(std::istringstream& in, double& out) {
  std::string token;
  if (!(in >> token)) return false;
  char* end = nullptr;
  out = std::strtod(token.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);
}

// Goes through double, so "3.0" and "1e3" count as whole numbers and "2.5" does not. The 1e9 limit
// keeps the cast within a 32-bit int. `out` is written only on success.
bool ReadInt(std::istringstream& in, int& out) {
  double v = 0;
  if (!ReadNumber(in, v) || v != std::floor(v) || std::fabs(v) > 1e9) return false;
  out = static_cast<int>(v);
  return true;
}

bool NothingLeft(std::istringstream& in) {
  std::string rest;
  return !(in >> rest);
}

// Returns an empty string when the line is fine, else the problem.
std::string ParseLine(const std::string& word, std::istringstream& in, ScriptAction& a) {
  using K = ScriptAction::Kind;
  if (word == "wait") {
    a.kind = K::Wait;
    if (!ReadNumber(in, a.number) || a.number < 0) return "wait needs a number of seconds >= 0";
  } else if (word == "frames") {
    a.kind = K::Frames;
    int n = 0;
    if (!ReadInt(in, n) || n < 0) return "frames needs a whole number from 0 to 1000000000";
    a.number = n;
  } else if (word == "press") {
    a.kind = K::Press;
    // Reads a single word, so an operation cannot contain spaces; the same holds for the
    // screenshot's file name.
    if (!(in >> a.text)) return "press needs a button operation";
  } else if (word == "tap") {
    a.kind = K::Tap;
    if (!ReadInt(in, a.x) || !ReadInt(in, a.y)) return "tap needs a grid cell X Y (whole numbers)";
  } else if (word == "tap-screen") {
    a.kind = K::TapScreen;
    double px = 0, py = 0;
    if (!ReadNumber(in, px) || !ReadNumber(in, py)) return "tap-screen needs pixel coordinates PX PY";
    a.px = static_cast<float>(px);
    a.py = static_cast<float>(py);
  } else if (word == "key") {
    a.kind = K::Key;
    if (!(in >> a.text) || a.text != "escape") return "key supports: escape";
  } else if (word == "screenshot") {
    a.kind = K::Screenshot;
    if (!(in >> a.text)) return "screenshot needs a file name";
  } else if (word == "settle") {
    a.kind = K::Settle;
  } else if (word == "rotate") {
    a.kind = K::Rotate;
  } else if (word == "quit") {
    a.kind = K::Quit;
  } else {
    return "unknown action '" + word + "'";
  }
  // Catches extra arguments: "tap 3 4 5" parses its cell and then fails on the 5.
  return NothingLeft(in) ? std::string() : "unexpected text after '" + word + "'";
}

}  // namespace

bool ParseScript(const std::string& text, const std::string& file, std::vector<ScriptAction>& out,
                 DataErrors& errors) {
  std::istringstream lines(text);
  std::string line;
  bool ok = true;
  for (int number = 1; std::getline(lines, line); ++number) {
    // There is no quoting: a '#' cuts the line wherever it stands, even inside a file name.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    std::string word;
    // Blank and comment-only lines give no action but are still counted, so reported numbers match
    // the file. A '\r' left by Windows line ends is whitespace to >> and does no harm.
    if (!(in >> word)) continue;
    ScriptAction action;
    action.line = number;
    std::string problem = ParseLine(word, in, action);
    if (!problem.empty()) {
      errors.Add(file + ":" + std::to_string(number) + ": " + problem);
      ok = false;
      // The good lines around a bad one still reach `out`, so a caller must look at the result
      // before using the list.
      continue;
    }
    out.push_back(action);
  }
  return ok;
}

bool LoadScriptFile(const std::string& file, std::vector<ScriptAction>& out, DataErrors& errors) {
  TextFileRead read = ReadTextFile(file);
  // An unreadable file leaves `out` untouched and reports the reader's own reason.
  if (!read.text) {
    errors.Add(file + ": cannot open script: " + read.problem);
    return false;
  }
  return ParseScript(*read.text, file, out, errors);
}

}  // namespace curbside
