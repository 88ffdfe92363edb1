#!/usr/bin/env bash
# Installs the build into a temporary prefix, then moves the installed tree to another folder,
# and runs the installed programs from each: their texts are German in a German locale
# (--help of both programs; the picker's form, buttons and menu bar on a terminal, when tmux is
# there), nothing is read from the prefix the build was configured for (a catalog planted
# there, in a mount namespace of the test's own, is never seen), and no path of the build or
# source tree, nor of the configured prefix's catalogs or forms, is in an installed program or
# library.
#   relocate_test.sh BUILD_DIR SOURCE_DIR LOCPATH
set -euo pipefail
build=$1 src=$2 locpath=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The first line of a program's --help in German (the test build's locales), all of it read:
# a pipe closed early would fail the program's writes.
help_line() {
  local out
  out=$(LC_ALL=de_DE.UTF-8 LANGUAGE= LOCPATH=$locpath "$1" --help)
  echo "${out%%$'\n'*}"
}
speaks_german() {
  local root=$1 prog line want
  for prog in daypick daypick-demo; do
    case $prog in
      daypick) want="ein Datum in einem Kalenderfenster wählen und ausgeben" ;;
      daypick-demo) want="das Daypick-Demonstrationsformular in einem Fenster zeigen" ;;
    esac
    line=$(help_line "$root/bin/$prog")
    echo "$root/bin/$prog --help: $line"
    [[ $line == "$want" ]] || fail "$prog installed in $root: --help begins '$line', not '$want'"
  done
}

cmake --install "$build" --prefix "$tmp/first" >/dev/null
# Where this install put the catalogs and the forms, relative to its prefix.
mo=$(cd "$tmp/first" && find . -path '*/de/LC_MESSAGES/daypick.mo' | sed 's|^\./||')
forms=$(cd "$tmp/first" && find . -path '*/daypick/forms/DAYPICK.so' | sed 's|^\./||')
[[ -n $mo && -n $forms ]] || fail "the install has no German daypick.mo or no DAYPICK.so"
localedir=${mo%/de/LC_MESSAGES/daypick.mo}
formdir=${forms%/DAYPICK.so}
speaks_german "$tmp/first"

mv "$tmp/first" "$tmp/moved"
[[ ! -e $tmp/first ]]
speaks_german "$tmp/moved"
# The forms' and the desktop's catalogs too: the picker on a terminal, from the moved tree.
rc=0
DISPLAY= WAYLAND_DISPLAY= "$src/tests/e2e_terminal_language.sh" "$tmp/moved/bin/daypick" "$locpath" \
  >"$tmp/terminal.log" 2>&1 || rc=$?
if ((rc == 77)); then
  echo "the picker on a terminal: skipped ($(tail -n1 "$tmp/terminal.log"))"
elif ((rc != 0)); then
  cat "$tmp/terminal.log"; fail "the moved tree's picker on a terminal is not in the user's language"
else
  echo "the moved tree's picker on a terminal: German, French and Spanish"
fi

# A catalog planted under the configured prefix, where the build's defaults would have put it,
# seen by a private mount namespace only (a tmpfs over that prefix): the installed programs
# never read it.
configured=$(sed -n 's/^CMAKE_INSTALL_PREFIX:[A-Z]*=//p' "$build/CMakeCache.txt")
[[ $configured == /* ]] || fail "no CMAKE_INSTALL_PREFIX in $build/CMakeCache.txt"
mkdir -p "$tmp/plant"
cat >"$tmp/plant/de.po" <<'PO'
msgid ""
msgstr "Content-Type: text/plain; charset=UTF-8\n"

msgid "choose a date in a calendar window and print it"
msgstr "PLANTED: read from the configured prefix"
PO
msgfmt -o "$tmp/plant/daypick.mo" "$tmp/plant/de.po"
planted() {
  mount -t tmpfs planted "$configured" &&
    mkdir -p "$configured/$localedir/de/LC_MESSAGES" &&
    cp "$tmp/plant/daypick.mo" "$configured/$localedir/de/LC_MESSAGES/daypick.mo" &&
    help_line "$tmp/moved/bin/daypick"
}
if [[ ! -d $configured ]]; then
  echo "the planted catalog: skipped ($configured does not exist to be mounted over)"
elif ! unshare -rm true 2>/dev/null; then
  echo "the planted catalog: skipped (no mount namespace: unshare -rm fails)"
else
  export -f planted help_line
  export configured localedir tmp locpath
  line=$(unshare -rm bash -c planted) || fail "could not plant a catalog in $configured"
  echo "with a catalog planted in $configured/$localedir: $line"
  [[ $line == "ein Datum in einem Kalenderfenster wählen und ausgeben" ]] \
    || fail "the moved tree read the catalog planted in $configured/$localedir: '$line'"
fi

# No installed program or library names the build tree, the source tree or the configured
# prefix's catalogs and forms (their debug information, which names the sources, left out).
n=0
while read -r elf; do
  objcopy --strip-debug "$elf" "$tmp/stripped"
  found=$(strings -a "$tmp/stripped" | grep -F -e "$build" -e "$src" -e "$configured/$localedir" \
    -e "$configured/$formdir" || true)
  [[ -z $found ]] || fail "${elf#"$tmp/moved/"} holds: $found"
  n=$((n + 1))
done < <(find "$tmp/moved" -type f \( -name '*.so*' -o -path '*/bin/*' \))
((n >= 8)) || fail "only $n programs and libraries installed"
echo "no build, source or configured path in the $n installed programs and libraries"
echo "relocation test passed"
