#!/bin/sh
# The help of each of gaugehost's commands, as a section of its manual page
# for help2man's --include: the text as the program prints it, set as is.
# Usage: command-help-h2m.sh GAUGEHOST >OUT.h2m
set -eu
gaugehost=$1
echo '[COMMANDS]'
for command in run check serve panel; do
    echo '.SS "gaugehost '"$command"'"'
    echo '.nf'
    # roff reads a backslash as an escape and a line's leading dot or quote as a request.
    "$gaugehost" "$command" --help | sed -e 's/\\/\\e/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"
    echo '.fi'
done
