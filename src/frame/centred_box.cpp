// The centred box window of the message and question boxes.
#include "frame/centred_box.h"

int CentredBox::clamp_width(int length, int minimum) {
  int width = length < minimum ? minimum : length;
  return width > kMaxBoxWidth ? kMaxBoxWidth : width;
}

CentredBox::CentredBox(int top, int bottom, int length, int minimum)
    : width_(clamp_width(length, minimum)),
      window_(top, (80 - width_) / 2, bottom, (80 - width_) / 2 + width_ + 1) {
  window_.set_text_attr(kBoxAttr);
  window_.set_border(kit::kDoubleBorder, kBoxAttr);
  window_.show();
}
