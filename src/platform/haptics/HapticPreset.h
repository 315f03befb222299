#pragma once
#include <array>
#include <string_view>

namespace curbside {

// The haptics library's preset patterns.
enum class HapticPreset { Selection, LightImpact, HeavyImpact, Success, Failure };

inline constexpr std::array<HapticPreset, 5> kAllHapticPresets = {
    HapticPreset::Selection, HapticPreset::LightImpact, HapticPreset::HeavyImpact, HapticPreset::Success,
    HapticPreset::Failure};

// "Selection", "LightImpact", ...: the enumerator's own name.
std::string_view HapticPresetName(HapticPreset preset);

}  // namespace curbside
