// Reading the answer of a yes/no box.
#pragma once

// Text and border attribute of the question and message boxes.
constexpr unsigned char kBoxAttr = 0x70;
// The widest inside that the centring keeps on the 80 columns: left edge 1,
// right edge 79.
constexpr int kMaxBoxWidth = 77;

// Reads keys until the low byte of one is y, Y, n or N; 1 yes, 0 no. Every
// other key is ignored.
int read_yes_no();
