#!/bin/sh
# gaugehost's --help and --version as help2man reads them: the program's
# usage lines spelt "Usage:" and "or:", which help2man makes the synopsis.
# The program is $GAUGEHOST; help2man gives the arguments.
set -eu
"$GAUGEHOST" "$@" | sed -e 's/^usage: /Usage: /' -e 's/^       gaugehost /  or:  gaugehost /'
