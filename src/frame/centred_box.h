// The centred box window of the message and question boxes: text and border
// in attribute 0x70 with the double-line border, shown at once.
#pragma once

#include "platform/kit/window.h"

// Text and border attribute of the question and message boxes.
constexpr unsigned char kBoxAttr = 0x70;
// The widest inside that the centring keeps on the 80 columns: left edge 1,
// right edge 79.
constexpr int kMaxBoxWidth = 77;

class CentredBox {
 public:
  // Rows top to bottom; the inside is `length` wide, at least `minimum` and at
  // most kMaxBoxWidth, and the box is centred with the remainder dropped.
  CentredBox(int top, int bottom, int length, int minimum);
  int width() const { return width_; }
  kit::Window& window() { return window_; }

 private:
  static int clamp_width(int length, int minimum);

  int width_;
  kit::Window window_;
};
