// The prose of gaugehost's help, apart from the options' own lines.
#pragma once

namespace gaugehost {

// The shorthand in its last sentence but one is not known to the parser: InParserTerms puts the
// run command in front before parsing. The array is inline constexpr, so every source that
// includes this header shares one definition.
inline constexpr char ProgramDescription[] =
    "Loads a gauge module, runs one of its gauges as the simulator's panel system would,\n"
    "prints the key events it sends and what the panel shows, and can draw it; or checks\n"
    "that a module, or an aircraft's whole panel, is sound. A bare 'gaugehost FILE.gau ...'\n"
    "is 'gaugehost run FILE.gau ...'.\n"
    "The Linux gaugehost stands in for one system function (USER32's wsprintfA); a module\n"
    "that imports others (a C runtime's, say) runs with the same command line in\n"
    "gaugehost.exe under Wine, unless --no-wine.";

// A raw string: quotes and brackets stand as they are, line breaks are printed as typed, and only
// the closing bracket followed by help and a quote ends it. The text starts right after the
// opening bracket, or the help would begin with an empty line. By the steps it gives, --update 3
// with two clicks makes 3 + 2 = 5 updates. The sample colour has its bytes in the Windows order
// 0x00BBGGRR: no blue, full green and full red make yellow.
inline constexpr char RunFooter[] = R"help(Steps, in this order: load the module, install and initialize the gauge, set
the variables, run the updates (each an update of the gauge, then the host's
refresh of every element: variables bound, text and icon callbacks called),
then each click in the order given, each followed by one more update and
refresh so that the picture shows what the click did.

Output: one line for every key event the gauge sends, in order, e.g.
  key event 0x1022D value 0
With --sim or --model, each followed by what the model did with it, e.g.
  key event 0x10157 value 0: var 107 275 -> 276
A TABLE has one row per key event: EVENT VARIABLE and set VALUE, toggle, or
step AMOUNT [wrap MIN MAX | limit MIN MAX]; '#' starts a comment. The
built-in one is what 'gaugehost --print-model' prints.
With --log, each step starts with a line "# STEP", followed by the service
calls it made, e.g. "LookupVar(var 118) = 0.78" (the variable and the value
the host gave it) or "BeginElementChange(child 13, text)" (the root's 13th
child), then its key events. --state then prints one line per element in
tree order, e.g.
  child 1: static image at 456,7, bitmap 4720, lit
  child 13: text at 50,11, text "0.78", colour 0x0000FFFF (yellow)

Exit status: 0 done; 1 the file is not a usable gauge module, the gauge is
unknown, the module faulted, crashed the process it runs in or did not
return within --timeout, or the picture could not be written; 2 bad
arguments.)help";

// Scripts are written from this text, so a changed path or field name in the JSON API has to be
// changed here too; the raw string lets the request bodies appear with their quotes as a script
// sends them. PORT is the number given with --port, or the free one picked when that is 0. The
// part on --edit, --variant and --no-watch repeats rules of options declared in CommandLine, and
// nothing keeps the two in step but the maintainer.
inline constexpr char ServeFooter[] = R"help(Loads the gauge, installs and initializes it, and serves a page at
http://127.0.0.1:PORT/ that shows it live: the picture, redrawn about 18
times a second while the page is open; a click on it is a click on the
gauge; every variable it reads, editable; the key events it sends and what
the simulator model made of each; its elements. The page's JSON API serves
scripts too: GET /api/state, POST /api/click {"x": X, "y": Y},
POST /api/set {"id": ID, "value": V}, GET /api/picture.png.

The module runs in a process of its own. When it crashes that process, or
a frame, click or setting does not return within --timeout, the page and
the terminal say so, and the page offers to load the module again
(POST /api/reload {}, which also starts a live module afresh).

Given an aircraft's PANEL.CFG, or a folder as 'gaugehost panel' takes one
(--variant included), it shows a window of the panel as 'gaugehost
panel' draws it, every gauge it places live, with a picker for the panel's
windows (POST /api/window {"number": N}); a click goes to the gauge drawn on
top there. A gauge that cannot be shown, or faults, is a box with its name;
the page lists why.

When the module, or the PANEL.CFG, a background or a module it places,
changes on disk, it is loaded again in a new process and the page says why;
edits not saved (--edit) are kept aside for the page to apply to the new
file or discard. --no-watch turns that off.

It listens on 127.0.0.1 only and refuses requests whose Host or Origin is
not that address. Ctrl-C stops it.

Exit status: 0 stopped by Ctrl-C; 1 the file is not a usable gauge module,
the panel.cfg or its window cannot be had, or the port is taken; 2 bad
arguments.)help";

// This one has to be a raw string: in an ordinary literal the \xNN near the end would be read as
// an escape and would not compile. Of the bad arguments listed last, the --only of the wrong kind
// is refused in AssignCheckFile. That function does not look for a panel in the folder or for the
// variant, because check keeps the path as given in order to read every variant.
inline constexpr char CheckFooter[] =
    R"help(On a module: loads it, checks its records before any of its code runs, then
drives every gauge through its routines, callbacks and handlers with
adversarial values, one line per check (passed, failed or skipped) and "N
passed, N failed" last. Each check runs in a process of its own: one whose
module crashes that process, or does not return within --timeout, fails,
and the others still run.

On a panel (a PANEL.CFG, its Panel folder, or an aircraft's folder with every
variant's panel, or only --variant's): the panel's checks over everything the
simulator reads, its lines, keys and numbers, its windows' bitmaps, each
gauge's module and place, and each module's own checks as above. One line a
finding, FAILED or warning (where the simulator still loads the panel), with
its check, file, line and key, then "N passed, M failed, K warned"; --json
prints the checks and findings as one document instead.

'gaugehost --list-checks' names every check of both.

Everything a line quotes from a file, a module or the command line is
escaped: a control byte, or a byte that is no UTF-8, as \xNN.

Exit status: 0 no check failed; 1 a check failed, or the module or the
panel.cfg cannot be read; 2 bad arguments: among them a folder that holds
no panel, a --variant the aircraft.cfg does not name, an --only that is no
check of a module or of a panel as given.)help";

// The folder rules of the first paragraph are applied by FindPanelFile while the command line is
// read. Three levels up works out as follows: from S/Aircraft/Plane/Panel the steps lead to Plane,
// Aircraft and S, so modules come from S/Gauges. All gauges share one set of variables, so a click
// on one can change what another shows, which is why every gauge is updated after it: four gauges
// with --update 2 and one click get three updates each, twelve in all. Status 0 does not mean that
// every gauge was drawn; a script has to read stderr for that.
inline constexpr char PanelFooter[] = R"help(A folder stands for the panel in it: a Panel folder for its panel.cfg, an
aircraft's folder for its Panel folder's; where the aircraft.cfg's variants
name panel folders of their own (panel=xxx for Panel.xxx), Panel opens (else
the first named), the others are listed on stderr, and --variant xxx opens
Panel.xxx.

Reads the panel.cfg, loads every gauge the window places (modules from the
simulator's Gauges folder, three levels up from the panel's folder, unless
--gauges names another), each in its own instance of its module, all on one
set of simulator variables, and installs and initializes them. Then the steps
of 'gaugehost run', on every gauge: the variables, the updates, each click in
window pixels to the gauge drawn on top there (the last listed where two
overlap), followed by one more update of every gauge. With --sim or --model
the model answers every gauge's key events.

The picture is the window at one pixel per design unit: size_mm units across,
the background scaled to it, each gauge at X,Y and scaled to its W[,H].

Output: key events under their gauge's name, e.g.
  gauge02: key event 0x1010F value 0
A line of the panel.cfg that cannot be read, and a gauge that cannot be shown
(module missing or not of this format, no such gauge, a fault), are said on
stderr; the gauge is drawn as an outlined box with its name. --state lists
every gauge with its place and size, then its elements as 'run --state' does.

Exit status: 0 done, gauges not shown included; 1 the panel.cfg or its window
cannot be had or the picture could not be written; 2 bad arguments.)help";

} // namespace gaugehost
