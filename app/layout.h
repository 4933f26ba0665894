// The main window's layout rule, kept free of Qt so it can be tested on its own.
#pragma once

#include <algorithm>

namespace quendrel {

struct Size {
  int width = 0;
  int height = 0;
  friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// The window's outer sizes count a frame 8 px wide and 28 px high in all. The frame a
// Linux desktop really draws is its own business and known only once the window is up,
// so the window maps its client area to the outer size by these figures.
inline constexpr int kFrameWidth = 8;
inline constexpr int kFrameHeight = 28;

constexpr Size OuterSize(Size client) {
  return {client.width + kFrameWidth, client.height + kFrameHeight};
}
constexpr Size ClientSize(Size outer) {
  return {std::max(outer.width - kFrameWidth, 0), std::max(outer.height - kFrameHeight, 0)};
}

// Where RichEdit1 goes for a window of the given outer size: left 0, top 104, the outer
// width less 8 and the outer height less 132. A window too small for that gets an empty
// output area, never a negative one.
constexpr Rect OutputArea(Size outer) {
  return {0, 104, std::max(outer.width - 8, 0), std::max(outer.height - 132, 0)};
}

// Where a window whose frame would be `wanted` goes on a screen whose free area is
// `available`: where it wants when that fits; otherwise moved in, and shrunk only as far
// as the area is smaller than the window.
constexpr Rect FitOnScreen(Rect wanted, Rect available) {
  const int width = std::min(wanted.width, available.width);
  const int height = std::min(wanted.height, available.height);
  return {std::clamp(wanted.left, available.left, available.left + available.width - width),
          std::clamp(wanted.top, available.top, available.top + available.height - height), width,
          height};
}

}  // namespace quendrel
