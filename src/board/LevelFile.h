#pragma once
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/ItemTypesEnum.h"
#include "board/LevelCell.h"
#include "platform/data/DataErrors.h"

namespace curbside {

class LevelHandler;

// A level file read and checked: its name, the level handler's fields, the board as cells and
// the optional tutorial (format in levels/README.md). Faults are reported as
// "FILE: row R, column C: ...", "FILE: handler: unknown key 'K'" and the like, rows and columns
// counted from 1 as the file reads. Reading never throws.
class LevelFile {
 public:
  struct TutorialStep {
    std::string hint;
    bool colorRequired = false;
    ItemTypesEnum color = ItemTypesEnum::Color1_Pink;
  };

  static constexpr std::int32_t kMinItemTypes = 3;  // the bus choice needs three colours
  static constexpr std::int32_t kMaxItemTypes = kColorCount;
  // [Units: grid cells] the largest board the game loads, supply rows included: 64 x 100 loads
  // in about 1.5 s and 210 MB; 100 x 200 took 9 s and 590 MB.
  static constexpr int kMaxColumns = 64;
  static constexpr int kMaxRows = 100;
  // [Units: grid cells] the most a phone shows; a larger board plays, partly off the screen.
  static constexpr int kShownColumns = 12;
  static constexpr int kShownRows = 20;
  // [Units: bytes of UTF-8] the name is copied into every object name and log line of the level.
  static constexpr std::size_t kMaxNameBytes = 100;

  // Reads a level from its JSON; `file` names it in the errors. False, with every fault found
  // added to `errors`, when the level is unusable; `out` is then unspecified.
  static bool Parse(const nlohmann::json& data, const std::string& file, LevelFile& out, DataErrors& errors);
  // ReadJsonFile, then Parse (bad JSON is reported with its line and column).
  static bool Read(const std::filesystem::path& file, LevelFile& out, DataErrors& errors);

  const std::string& Name() const { return name_; }
  const std::string& File() const { return file_; }
  // The level handler's fields as written in the file (every key checked against its fields).
  const nlohmann::json& Handler() const { return handler_; }
  std::int32_t ItemTypes() const { return itemTypes_; }

  // [Units: grid cells] columns and rows of the board, supply rows included.
  int Width() const { return rows_.empty() ? 0 : static_cast<int>(rows_.front().size()); }
  int Height() const { return static_cast<int>(rows_.size()); }
  // The cell at grid (x, y): y = 0 is the last row string. [Limit: 0 <= x < Width, 0 <= y < Height]
  const LevelCell& At(int x, int y) const {
    return rows_[static_cast<std::size_t>(Height() - 1 - y)][static_cast<std::size_t>(x)];
  }

  bool HasTutorial() const { return hasTutorial_; }
  const std::vector<TutorialStep>& TutorialSteps() const { return tutorial_; }

 private:
  bool ParseTop(const nlohmann::json& data, DataErrors& errors);
  bool ParseName(const nlohmann::json* name, DataErrors& errors);
  bool ParseHandler(const nlohmann::json& handler, DataErrors& errors);
  bool CheckHandlerColors(const std::vector<ItemTypesEnum>& busList, const std::vector<ItemTypesEnum>& preStacks,
                          DataErrors& errors) const;
  bool ParseRows(const nlohmann::json& rows, DataErrors& errors);
  // False when a token is unknown (each reported); the row is kept with a hole in its place.
  bool ParseRow(const std::string& row, int rowNumber, DataErrors& errors);
  bool CheckBoardSize(std::size_t rows, std::size_t columns, DataErrors& errors) const;
  bool ParseTutorial(const nlohmann::json& tutorial, DataErrors& errors);
  bool ParseStep(const nlohmann::json& step, int stepNumber, DataErrors& errors);
  // The error prefix "FILE: " + what.
  std::string At(const std::string& what) const { return file_ + ": " + what; }
  bool InPlay(ItemTypesEnum color) const { return static_cast<std::int32_t>(color) < itemTypes_; }
  std::string OutsideItemTypes(ItemTypesEnum color) const;

  std::string file_;
  std::string name_;
  nlohmann::json handler_ = nlohmann::json::object();
  std::int32_t itemTypes_ = 0;
  std::vector<std::vector<LevelCell>> rows_;  // as written: back row first
  bool hasTutorial_ = false;
  std::vector<TutorialStep> tutorial_;
};

}  // namespace curbside
