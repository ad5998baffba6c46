// Reading the answer of a yes/no box.
#pragma once

// Reads keys until the low byte of one is y, Y, n or N; 1 yes, 0 no. Every
// other key is ignored.
int read_yes_no();
