#!/usr/bin/env bash
# The shell completions the programs write of themselves, driven as the shells drive them:
# bash's function called with COMP_WORDS and COMP_CWORD set, its COMPREPLY read back; fish's
# `complete -C` on a command line; zsh's file read by zsh. Each row is a command line (the last
# word is the one being completed) and what must be offered: words that must all be there,
# "!" words that must not, or "(none)" for no offer at all. Rows for fish and zsh are skipped
# when the shell is not installed (packages fish, zsh).
#   completions_check.sh DOCS_DIR   (the folder of daypick.bash, daypick.fish, _daypick)
set -euo pipefail
docs=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
mkdir -p "$work/forms" "$work/marks dir"
touch "$work/holidays.txt" "$work/marks dir/days.txt"
cd "$work"

# Checks the offers in $got (one a line) against the expected words of a row.
expect() {
  local line=$1 want=$2
  if [[ $want == "(none)" ]]; then
    [[ -z $got ]] || fail "'$line' offers: $(paste -sd' ' <<<"$got")"
    return
  fi
  local w
  # "\ " is a blank inside a word.
  for w in ${want//\\ /$'\1'}; do
    w=${w//$'\1'/ }
    if [[ $w == !* ]]; then
      ! grep -qxF -- "${w#!}" <<<"$got" || fail "'$line' offers ${w#!}: $(paste -sd' ' <<<"$got")"
    else
      grep -qxF -- "$w" <<<"$got" || fail "'$line' does not offer $w: $(paste -sd' ' <<<"$got")"
    fi
  done
}

rows=$(cat <<'ROWS'
daypick --first-weekday |sunday monday saturday locale !--date
daypick --first-weekday=mo|monday !sunday
daypick --first-weekday=|sunday saturday locale !--ui
daypick --ui |window terminal !--keys
daypick --theme |light dark auto !--ui !window
daypick --theme=d|dark !light
daypick --keys c|common !default
daypick --scale |1 2 3 4 !0 !--ui
daypick --form-path |forms/ marks\ dir/ !holidays.txt !--ui
daypick --form-path f|forms/ !holidays.txt
daypick --marks |holidays.txt forms/ !--ui
daypick --marks=ho|holidays.txt
daypick --details |holidays.txt forms/ !--ui
daypick --date |(none)
daypick --prompt |(none)
daypick --date 12/25/1994 --ti|--title --timeout !12/25/1994
daypick --modal --|--ui --first-weekday --form-path --modal !holidays.txt !sunday
daypick --show|--show-weeks !--date
daypick --show-weeks --|--date --first-weekday !sunday !monday
daypick -|--ui --help !holidays.txt
daypick --ext|!--extra-button
daypick-demo --ui |window terminal
daypick-demo --theme |light dark auto !--trace
daypick-demo --form-path |forms/ !holidays.txt
daypick-demo --screenshot |holidays.txt
daypick-demo --first-frame-exit --|--ui --trace
ROWS
)

# bash: the completion as bash-completion loads it, for each row.
n=0
while IFS='|' read -r line want; do
  read -ra words <<<"$line"
  [[ $line == *' ' ]] && words+=("")
  # bash splits "--option=value" at the '=' into three words.
  if [[ ${words[-1]} == *=* ]]; then
    last=${words[-1]}
    unset 'words[-1]'
    words+=("${last%%=*}" "=")
    [[ -n ${last#*=} ]] && words+=("${last#*=}")
  fi
  prog=${words[0]}
  got=$(bash -c '
    source "$1/$2.bash"
    complete -p "$2" | grep -q -- "-F _${2//-/_} $2\$" || { echo "no completion for $2" >&2; exit 1; }
    shift 2
    COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=()
    "_${COMP_WORDS[0]//-/_}"
    # A folder is offered as bash shows it: with its slash.
    for w in "${COMPREPLY[@]}"; do [[ -d $w ]] && echo "$w/" || echo "$w"; done
  ' - "$docs" "$prog" "${words[@]}") || fail "bash: '$line'"
  expect "$line" "$want"
  n=$((n + 1))
done <<<"$rows"
echo "bash: $n command lines"

# fish: `complete -C` prints each offer and a tab and its description.
if command -v fish >/dev/null; then
  n=0
  while IFS='|' read -r line want; do
    # fish takes "--option=" with the value after it and offers "--option=value".
    got=$(fish --no-config -c 'source $argv[1]; source $argv[2]; complete -C $argv[3]' \
      "$docs/daypick.fish" "$docs/daypick-demo.fish" "$line" | cut -f1 | sed -E 's/^--[a-z-]+=//') \
      || fail "fish: '$line'"
    got=$(sed 's/\\ / /g' <<<"$got")
    expect "$line" "$want"
    n=$((n + 1))
  done <<<"$rows"
  echo "fish: $n command lines"
else
  echo "fish not installed: its rows skipped"
fi

# zsh: the files are read without a fault, and name their program on the first line.
if command -v zsh >/dev/null; then
  for prog in daypick daypick-demo; do
    zsh -n "$docs/_$prog" || fail "zsh cannot read _$prog"
    [[ $(head -n1 "$docs/_$prog") == "#compdef $prog" ]] || fail "_$prog: $(head -n1 "$docs/_$prog")"
  done
  echo "zsh: read"
else
  echo "zsh not installed: its files not read"
fi
echo "completions offer what each option takes"
