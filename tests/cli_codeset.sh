#!/usr/bin/env bash
# The command line in a locale whose codeset is not UTF-8 (de_DE, ISO-8859-1): --help and a
# usage error come out in that codeset, ü as the one byte 0xFC, no UTF-8 sequence left.
#   cli_codeset.sh DAYPICK LOCPATH
set -euo pipefail
daypick=$1
export LOCPATH=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

LC_ALL=de_DE.ISO-8859-1 "$daypick" --help >"$work/help" || fail "--help failed"
LC_ALL=de_DE.ISO-8859-1 "$daypick" --no-such-option 2>"$work/usage" && fail "a bad option passed"
for f in help usage; do
  LC_ALL=C grep -q $'[\xc2-\xf4][\x80-\xbf]' "$work/$f" && fail "$f: UTF-8 bytes in ISO-8859-1 output"
done
LC_ALL=C grep -q $'\xfc' "$work/help" || fail "help: no ü as 0xFC"
iconv -f ISO-8859-1 -t UTF-8 "$work/help" >"$work/help.utf8"
grep -q "^ein Datum in einem Kalenderfenster wählen und ausgeben$" "$work/help.utf8" ||
  fail "help: the German first line is not there"
grep -q -- "--first-weekday" "$work/help.utf8" || fail "help: the options are not there"
iconv -f ISO-8859-1 -t UTF-8 "$work/usage" | grep -q "nicht erwartet" ||
  fail "usage: the German error is not there"
echo "ok: --help and a usage error in ISO-8859-1"
