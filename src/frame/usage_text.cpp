// The usage text shown for a wrong command line.
#include "frame/usage_text.h"

#include <cstdio>
#include <string>

#include "platform/kit/key_source.h"

namespace {

// The error stream is unbuffered: the text is gathered and written in one
// call for each part around the key wait, not in one call a line.
std::string pending;

// Only gathers the text; nothing reaches the screen before flush_out.
void out(const char* text) {
  pending += text;
}

// Writes what has been gathered and empties the buffer, so that the second part does not repeat
// the first.
void flush_out() {
  std::fwrite(pending.data(), 1, pending.size(), stderr);
  std::fflush(stderr);
  pending.clear();
}

}  // namespace

// The text goes out in two parts with a key wait between them, so that the first can be read
// before the second scrolls it away. Each part needs its own flush_out call.
void write_usage() {
  out("TIDEPOOL <d:config file> <login name> <group> <access> <first name> <last name> \n");
  // These nine lines follow the order of the fields in ReaderConfig; a change to the configuration
  // file's layout has to be made here too.
  out("        config file: line 1: <d:system path>\n");
  out("                     line 2: <d:viewname>\n");
  out("                     line 3: <d:editname>\n");
  out("                     line 4: <swap viewer>\n");
  out("                     line 5: <d:uuencode name>\n");
  out("                     line 6: <d:uudecode name>\n");
  out("                     line 7: <max groups>\n");
  out("                     line 8: <max news / page>\n");
  out("                     line 9: <max news / grp>\n\n");
  out("          !!!!!  config file without spaces and empty lines !!!!!\n");
  out("           <d:system path>: drive, path of waffle system directory\n");
  out("           <d:viewname>   : drive, path and name of the view programm\n");
  out("           <d:editname>   : drive, path and name of the editor\n");
  out("           <swap viewer>  : 0 = don't swap program for viewer\n");
  out("                          : 1 = swap program for viewer\n");
  out("           <d:uuencode>   : drive, path and name of the uuencode\n");
  out("           <d:uudecode>   : drive, path and name of the uudecode\n\n");
  // No line end here, so the cursor stays behind the prompt during the wait.
  out("                          PRESS ANY KEY");
  // Must come before the key wait, or the user would face a wait with neither text nor prompt on
  // the screen.
  flush_out();
  kit::get_key();
  // The first line end finishes the prompt's line, the second leaves an empty line before the next
  // part.
  out("\n\n");
  out("           <login name>   : waffle login name of the user\n");
  out("           <first name>   : first name of the user\n");
  out("           <last name>    : last name of the user\n");
  // The limits named here and below are text only; nothing in this function enforces them.
  out("           <max groups>      : max groups that the program can have (<1000)\n");
  out("           <max news / page> : max news per page (<700)\n");
  out("           <max news / grp>  : max news per group (<16000)\n\n");
  out("If there is an directory 'OUT' in the user directory TIDEPOOL will write\n");
  out("a copy of all outgoing mails to this directory\n");
  // The percent signs appear as written because the text goes through fwrite and is never used as
  // a format string.
  out("Example with WAFFLE variable: tidepool tidepool.cfg %A %G %a %W\n");
  out("UUENCODE and UUDECODE must be version 5.10 or higher\n");
  out("The UUENCODE must support following switche: -h\n");
  out("The TIDEPOOL calls the UUENCODE with the following commandline:\n");
  out("                   UUENCODE -h xxx bin_name $$$\n");
  out("-h xxx  : leave xxx lines room in first file for comment\n");
  out("bin_name: is the name of the binaries\n");
  out("$$$     : is the uuencode file name. The output files must have\n");
  out("          following names $$$1.uue, $$$2.uue...\n\n");
  flush_out();
}
