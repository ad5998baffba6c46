// Reading the reader's nine-line configuration file and checking its
// capacities.
#pragma once

#include <functional>
#include <string>

#include "frame/reader_config.h"

// Reads at most size - 1 characters of the next line into buf, the line feed
// kept, NUL added (as fgets does); false at the end of the data.
using LineReader = std::function<bool(char* buf, int size)>;

// Fills `config` from the nine lines (COMSPEC aside). 0, or -2 with the
// message to write on the standard error stream (without its line ends).
int parse_config(const LineReader& readLine, ReaderConfig& config, std::string& message);

// Opens the file named on the command line and parses it; "!!! CONFIG FILE
// NOT FOUND !!!" when it cannot be opened.
int read_config_file(const std::string& path, ReaderConfig& config, std::string& message);

// A capacity below 1 is refused with its line's message (standard error).
int check_config_values(const ReaderConfig& config, std::string& message);

// The four capacity checks in order; the message goes to the standard output
// stream. 0, or -2.
int check_capacities(const ReaderConfig& config, std::string& message);
