#pragma once
#include <algorithm>
#include <array>
#include <cmath>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace curbside::testing {

// How far apart two colours look, for people with and without a colour-vision deficiency.
// Colours are the values the renderer puts on screen (material colours reach the window
// unconverted), so they are read as sRGB. A deficiency is simulated with the full-severity
// matrices of Machado, Oliveira and Fernandes (2009) on linear RGB; the difference is CIEDE2000
// in CIELAB under D65.
enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
inline constexpr std::array<Vision, 4> kAllVisions{Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                                                   Vision::Tritanopia};

inline const char* NameOf(Vision v) {
  switch (v) {
    case Vision::Normal: return "normal vision";
    case Vision::Protanopia: return "protanopia";
    case Vision::Deuteranopia: return "deuteranopia";
    case Vision::Tritanopia: return "tritanopia";
  }
  return "?";
}

inline float SrgbToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// Rows as written in the paper; glm's constructor takes columns, hence the transpose.
inline glm::mat3 DeficiencyMatrix(Vision v) {
  auto rows = [](glm::vec3 a, glm::vec3 b, glm::vec3 c) { return glm::transpose(glm::mat3(a, b, c)); };
  switch (v) {
    case Vision::Protanopia:
      return rows({0.152286f, 1.052583f, -0.204868f}, {0.114503f, 0.786281f, 0.099216f},
                  {-0.003882f, -0.048116f, 1.051998f});
    case Vision::Deuteranopia:
      return rows({0.367322f, 0.860646f, -0.227968f}, {0.280085f, 0.672501f, 0.047413f},
                  {-0.011820f, 0.042940f, 0.968881f});
    case Vision::Tritanopia:
      return rows({1.255528f, -0.076749f, -0.178779f}, {-0.078411f, 0.930809f, 0.147602f},
                  {0.004733f, 0.691367f, 0.303900f});
    case Vision::Normal: break;
  }
  return glm::mat3(1.0f);
}

// CIELAB (L*, a*, b*) of a linear RGB colour, clamped to the displayable range first.
inline glm::vec3 LinearToLab(glm::vec3 rgb) {
  rgb = glm::clamp(rgb, glm::vec3(0.0f), glm::vec3(1.0f));
  const glm::vec3 xyz(0.4124564f * rgb.r + 0.3575761f * rgb.g + 0.1804375f * rgb.b,
                      0.2126729f * rgb.r + 0.7151522f * rgb.g + 0.0721750f * rgb.b,
                      0.0193339f * rgb.r + 0.1191920f * rgb.g + 0.9503041f * rgb.b);
  const glm::vec3 white(0.95047f, 1.0f, 1.08883f);
  auto f = [](float t) { return t > 216.0f / 24389.0f ? std::cbrt(t) : (24389.0f / 27.0f * t + 16.0f) / 116.0f; };
  const float fx = f(xyz.x / white.x), fy = f(xyz.y / white.y), fz = f(xyz.z / white.z);
  return {116.0f * fy - 16.0f, 500.0f * (fx - fy), 200.0f * (fy - fz)};
}

// The Lab colour an sRGB colour looks like with that vision.
inline glm::vec3 SeenAs(glm::vec3 srgb, Vision v) {
  const glm::vec3 linear(SrgbToLinear(srgb.r), SrgbToLinear(srgb.g), SrgbToLinear(srgb.b));
  return LinearToLab(DeficiencyMatrix(v) * linear);
}

// CIEDE2000 colour difference of two Lab colours (kL = kC = kH = 1). About 1 is just noticeable;
// colours the eye must tell apart at a glance want well over 10.
inline double Ciede2000(glm::vec3 lab1, glm::vec3 lab2) {
  const double pi = 3.14159265358979323846;
  auto deg = [&](double r) { return r * 180.0 / pi; };
  auto rad = [&](double d) { return d * pi / 180.0; };
  const double L1 = lab1.x, a1 = lab1.y, b1 = lab1.z, L2 = lab2.x, a2 = lab2.y, b2 = lab2.z;
  const double cBar = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2.0;
  const double c7 = std::pow(cBar, 7.0);
  const double g = 0.5 * (1.0 - std::sqrt(c7 / (c7 + std::pow(25.0, 7.0))));
  const double a1p = (1.0 + g) * a1, a2p = (1.0 + g) * a2;
  const double c1p = std::hypot(a1p, b1), c2p = std::hypot(a2p, b2);
  auto hue = [&](double b, double ap) {
    if (b == 0.0 && ap == 0.0) return 0.0;
    const double h = deg(std::atan2(b, ap));
    return h < 0.0 ? h + 360.0 : h;
  };
  const double h1p = hue(b1, a1p), h2p = hue(b2, a2p);
  const double dL = L2 - L1, dC = c2p - c1p;
  double dh = 0.0;
  if (c1p * c2p != 0.0) {
    dh = h2p - h1p;
    if (dh > 180.0) dh -= 360.0;
    if (dh < -180.0) dh += 360.0;
  }
  const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(rad(dh / 2.0));
  const double lBar = (L1 + L2) / 2.0, cBarP = (c1p + c2p) / 2.0;
  double hBar = h1p + h2p;
  if (c1p * c2p != 0.0) {
    if (std::abs(h1p - h2p) <= 180.0) hBar = (h1p + h2p) / 2.0;
    else if (h1p + h2p < 360.0) hBar = (h1p + h2p + 360.0) / 2.0;
    else hBar = (h1p + h2p - 360.0) / 2.0;
  }
  const double t = 1.0 - 0.17 * std::cos(rad(hBar - 30.0)) + 0.24 * std::cos(rad(2.0 * hBar)) +
                   0.32 * std::cos(rad(3.0 * hBar + 6.0)) - 0.20 * std::cos(rad(4.0 * hBar - 63.0));
  const double dTheta = 30.0 * std::exp(-std::pow((hBar - 275.0) / 25.0, 2.0));
  const double cBarP7 = std::pow(cBarP, 7.0);
  const double rC = 2.0 * std::sqrt(cBarP7 / (cBarP7 + std::pow(25.0, 7.0)));
  const double sL = 1.0 + 0.015 * (lBar - 50.0) * (lBar - 50.0) / std::sqrt(20.0 + (lBar - 50.0) * (lBar - 50.0));
  const double sC = 1.0 + 0.045 * cBarP, sH = 1.0 + 0.015 * cBarP * t;
  const double rT = -std::sin(rad(2.0 * dTheta)) * rC;
  return std::sqrt((dL / sL) * (dL / sL) + (dC / sC) * (dC / sC) + (dH / sH) * (dH / sH) + rT * (dC / sC) * (dH / sH));
}

// How different two sRGB colours look to someone with that vision.
inline double LookDifference(glm::vec3 a, glm::vec3 b, Vision v) { return Ciede2000(SeenAs(a, v), SeenAs(b, v)); }

}  // namespace curbside::testing
