#pragma once
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

// Overrides the sizes a layout group sees for its element (negative: not set), or takes the
// element out of layout altogether.
class LayoutElement : public UIBehaviour, public ILayoutElement {
 public:
  float minWidth = -1;
  float minHeight = -1;
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;
  int layoutPriority = 1;
  bool ignoreLayout = false;

  float GetMinWidth() const override { return minWidth; }
  float GetPreferredWidth() const override { return preferredWidth; }
  float GetFlexibleWidth() const override { return flexibleWidth; }
  float GetMinHeight() const override { return minHeight; }
  float GetPreferredHeight() const override { return preferredHeight; }
  float GetFlexibleHeight() const override { return flexibleHeight; }
  int GetLayoutPriority() const override { return layoutPriority; }
  bool IgnoresLayout() const override { return ignoreLayout; }

  void Awake() override { RequireRectTransform(); }
};

}  // namespace engine::ui
