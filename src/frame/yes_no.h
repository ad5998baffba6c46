// Reading the answer of a yes/no box.
#pragma once

// Text and border attribute of the question and message boxes.
constexpr unsigned char kBoxAttr = 0x70;
// The widest inside that leaves room for the border on 80 columns.
constexpr int kMaxBoxWidth = 78;

// Reads keys until the low byte of one is y, Y, n or N; 1 yes, 0 no. Every
// other key is ignored.
int read_yes_no();
