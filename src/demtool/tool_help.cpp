// The text of korvane-dem --help: the commands, the text form in short and
// the exit statuses.
#include "demtool/tool_help.h"

namespace korvane {

// Holds the whole help as one raw string, printed exactly as laid out here: backslashes such as
// those in \xNN stay literal, and line breaks and indentation are part of the text. The first
// closing parenthesis directly followed by a double quote ends the literal, so the wording must
// not contain that pair. The text starts right after the opening parenthesis, which avoids a blank
// first line, and ends with a newline. Its exit statuses and text form version are typed by hand,
// so a change to ToolSuccess, ToolBadInput, ToolBadUsage, the diff and check statuses or
// TextVersion has to be repeated here.
const char* const DemToolHelp = R"(Usage: korvane-dem COMMAND [ARGUMENT] [-o OUTPUT] [OPTIONS]
The demo files (.dem) of the KORVANE editor as text, and back.

Commands:
  info FILE             what the editor's loader makes of FILE: frames, comments,
                        key codes, modes, save marks, ranges of the values, the
                        loader's messages and where and why it refuses the file
  dump FILE [-o TEXT]   the text form of FILE, to TEXT or to standard output
  build TEXT [-o FILE]  the bytes of a text form, to FILE; without -o to
                        standard output, but only when that is not a terminal
  plot FILE [-o SVG] [--title TEXT] [--width PX]
                        a picture of FILE as SVG: the ground track from above
                        with comments, commands and mode records, and
                        altitude, pitch, bank and heading over time
  export FILE [-o OUT] [--modes] [--signed-angles] [--format FORMAT] [--all]
                        a table of FILE's frames as CSV, with --modes also
                        one row per mode record, with --signed-angles pitch
                        and bank from -180 to 180 instead of 0 to 360; with
                        --format srt or vtt its comments as subtitles, each
                        from its frame's time to the next one's (commands
                        and #N marks only with --all)
  edit IN.DEM -o OUT.DEM [STEP...] [SAVE OPTION...]
                        the editor's load, steps and save without a screen:
                        --import LIST, --comment N=TEXT, --keys-of N=CODES,
                        --clear-keys, --mark, --unmark, --translate,
                        --captions FILE, --steps FILE, in the order given;
                        --keys FILE, --no-modes, --centre, --startup,
                        --seed N, --force
  check IN.DEM [--keys FILE]
                        the commands written as comments checked before they
                        run: in frame order each command a translation would
                        carry out, with what it does, and each problem, with
                        its frame and what to do; the MACRO list is
                        KORVANE.KEY beside IN.DEM, or FILE
  splice FIRST SECOND -o OUT.DEM [--mode-only] [--force]
                        the splicing utility: a .MOD or .DEM, then a .DEM
  diff A.DEM B.DEM [--tolerance VALUE] [--stat]
                        the differences of two demos frame by frame, one a
                        line, and their sum; --stat only their counts
  COMMAND --help        the options of one command, with an example
  --help, -h            this help
  --version             the version of the program and of the text form

FILE and TEXT are paths of files, FIFOs or devices; "-" is standard input.
A stream (a pipe, a FIFO, a device) is read by info, plot, export, check,
edit and diff up to the loader's reach of 4 MiB, and they say so when it goes
on; dump reads it to its end. For every command that writes, an output named
with -o is written beside its target and renamed over it when complete, so a
failed run leaves an existing file as it was; through a link, the file it
points to is replaced and the link stays. A device or a FIFO is written
directly, and "-o -" is standard output. edit and splice replace an existing
file only with --force, and no command writes over its own input. build of
the dump of a file gives the file back byte for byte, whatever it holds.

A comment given with --comment is read in the locale's encoding (UTF-8 in
the C locale) and stored in code page 437, as the editor stores typed text;
a character the set lacks, or a control code, is refused. Texts written
(dump, export, diff) are in UTF-8. To see demo changes in git diff:
"*.dem diff=korvane" (and *.DEM) in .gitattributes and git config
diff.korvane.textconv "korvane-dem dump".

Text form, version 1 (docs/dem-text-format.md). One record per line; blank
lines and everything from a "#" outside quotes are ignored.
  korvane-dem text 1            the header, the first line that is not a comment
  frame MARKER SECOND X Y Z PITCH BANK HEADING [: ITEM ...]
                                a frame record: the marker and second byte
                                (0-255), three signed 32-bit values, the three
                                angle words (0-65535); after ":" the variable
                                part, items in file order:
      N                         a key code, 0-255
      "TEXT"                    a comment: the bytes 132, TEXT, 0
      unclosed "TEXT"           a comment without its 0: 132, TEXT
                                (in TEXT: \" \\ and \xNN; other bytes printable ASCII)
  mode HH HH ...                bytes of a mode record, in hexadecimal
  skip HH ...                   bytes the loader passes over
  short HH ...                  a last frame that the file cuts inside its state block
  rest HH ...                   bytes from where the load stops or is refused
build writes the bytes of every line in order; the keyword of a hexadecimal
line says what the loader makes of the bytes and is not checked.

Exit status: 0 success; 1 bad input (a file that cannot be read, a text with
an error, an output that cannot be written, running out of memory; edit,
splice and build then write nothing; for info, plot and export a demo that
the editor refuses, whose frames before the load stops are still written);
2 bad usage. check: 0 no problem found, 1 a problem found (a refused demo
among them), 2 a usage or file error. diff: 0 the demos are the same, 1 they
differ, 2 trouble.
)";

}  // namespace korvane
