/*
 * Switches a rect between its authored placement and the one in the public fields. OnCreated
 * stores the authored values and applies the right placement at once; OnTick then calls Apply,
 * which writes only on a change of orientation.
 */
#include "device/LandscapeRect.h"

#include "platform/core/Log.h"
#include "platform/data/FieldCodec.h"
#include "platform/engine/Engine.h"
#include "platform/screen/Screen.h"
#include "platform/ui/RectTransform.h"

namespace curbside {

void LandscapeRect::Describe(FieldTable<LandscapeRect>& t) {
  t.Field("AnchorMin", &LandscapeRect::AnchorMin)
      .Field("AnchorMax", &LandscapeRect::AnchorMax)
      .Field("Pivot", &LandscapeRect::Pivot)
      .Field("AnchoredPosition", &LandscapeRect::AnchoredPosition)
      .Field("SizeDelta", &LandscapeRect::SizeDelta);
}

LandscapeRect::Placement LandscapeRect::Read(const RectTransform& rect) {
  return {rect.AnchorMin, rect.AnchorMax, rect.Pivot, rect.AnchoredPosition, rect.SizeDelta};
}

void LandscapeRect::Write(RectTransform& rect, const Placement& placement) {
  rect.AnchorMin = placement.anchorMin;
  rect.AnchorMax = placement.anchorMax;
  rect.Pivot = placement.pivot;
  rect.AnchoredPosition = placement.anchoredPosition;
  rect.SizeDelta = placement.sizeDelta;
}

void LandscapeRect::OnCreated() {
  RectTransform* rect = gameObject().GetComponent<RectTransform>();
  if (!rect) {
    Debug::LogError("LandscapeRect: no RectTransform on " + gameObject().Name(), this);
    return;
  }
  // Must come before Apply, which on a wide screen overwrites the rect and with it the values to
  // return to.
  _upright = Read(*rect);
  Apply();
}

void LandscapeRect::OnTick() { Apply(); }

void LandscapeRect::Apply() {
  RectTransform* rect = gameObject().GetComponent<RectTransform>();
  if (!rect) return;
  const Screen& screen = engine().screen();
  const int wide = screen.Width() > screen.Height() ? 1 : 0;
  // The initial -1 matches neither orientation, so the first call gets through. A square screen
  // counts as upright.
  if (wide == _wide) return;
  _wide = wide;
  // Field values changed while the screen stays wide show only after the next turn to landscape.
  Write(*rect, wide ? Placement{AnchorMin, AnchorMax, Pivot, AnchoredPosition, SizeDelta} : _upright);
}

}  // namespace curbside
