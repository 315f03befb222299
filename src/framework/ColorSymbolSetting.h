#pragma once

namespace curbside {

// Whether a symbol per colour is drawn on the passengers and on the bus sign, for players who
// tell colours apart poorly. Kept in the settings store as the integer "ColorSymbols" (1 on,
// 0 or absent off), beside the GeneralSettings record rather than in it, so that record keeps its
// stored form. Read afresh whenever the store has changed; Set saves at once.
class ColorSymbolSetting {
 public:
  static constexpr const char* Key = "ColorSymbols";

  static bool On();
  static void Set(bool on);
};

}  // namespace curbside
