#!/usr/bin/env bash
# End to end: the status line on a terminal (tmux) shows a long help text whole. The date
# field's help, in English and in German, French and Spanish (locales of the test build,
# LOCPATH), at 80, 60 and 40 columns: its words on as many rows as it takes at the foot of the
# screen, all below the form's frame; on a screen too low for the form and every row, the form
# moves up under the menu bar, and the last row that fits ends with an ellipsis.
#   e2e_terminal_status.sh DAYPICK LOCPATH
set -euo pipefail
daypick=$1
export LOCPATH=$2
source "$(dirname "$0")/tmux.sh"

# The date field's help by language.
declare -A helps=(
  [C]="Enter a new date.  Use F2 or double click to mouse to edit date."
  [de]="Neues Datum eingeben.  Mit F2 oder Doppelklick im Feld bearbeiten.  Das Datum wird als Tag.Monat.Jahr geschrieben, zum Beispiel 25.12.1994."
  [fr]="Saisissez une nouvelle date.  F2 ou double-clic pour la modifier.  La date s'écrit jour/mois/année, par exemple 25/12/1994."
  [es]="Introduzca una fecha nueva.  Pulse F2 o haga doble clic para editarla.  La fecha se escribe día/mes/año, por ejemplo 25/12/1994."
)

# Blanks squeezed: the rows drop the blanks where they break.
squeeze() { tr -s ' ' <<<"$1" | sed 's/^ //; s/ $//'; }
# The frame's corners: the Unicode box's in UTF-8, the terminal's line drawing's (as tmux
# gives it back) in C.
top_re='┌|^ *lq+ '
bottom_re='└|^ *mq+j'
# The rows below the form's frame, the blank ones before the status line left out.
status_rows() { screen | awk -v re="$bottom_re" 'seen && (rows || NF) { print; rows++ } $0 ~ re { seen = 1 }'; }

# locale | Alt key to the date field | columns | rows | status rows | the form frame's top row (0:
# the menu bar's) | whole (the help's text all there) or cut (the last row cut)
cases=(
  "C|M-a|80|24|1|2|whole"
  "C|M-a|40|24|2|2|whole"
  "de_DE.UTF-8|M-d|80|24|2|2|whole"
  "de_DE.UTF-8|M-d|60|24|3|2|whole"
  "de_DE.UTF-8|M-d|40|24|4|2|whole"
  "fr_FR.UTF-8|M-d|40|24|4|2|whole"
  "es_ES.UTF-8|M-f|40|24|4|2|whole"
  "de_DE.UTF-8|M-d|40|20|4|1|whole"
  "de_DE.UTF-8|M-d|40|18|2|1|cut"
)
for c in "${cases[@]}"; do
  IFS='|' read -r loc key cols lines want top how <<<"$c"
  what="$loc at $cols x $lines"
  help=${helps[${loc%%_*}]}
  tmux -S "$sock" kill-server 2>/dev/null || true
  wait_for 5 "the last tmux server to go" eval '! tmux -S "$sock" has-session 2>/dev/null'
  tmux -S "$sock" new-session -d -x "$cols" -y "$lines" \
    "env LC_ALL=$loc DAYPICK_TODAY=2026-12-25 $daypick --ui terminal --date 1994-12-25; sleep 600"
  wait_for 10 "the picker, $what" eval 'screen | grep -q "Daypick 1.03 (dp)"'
  tmux -S "$sock" send-keys "$key"
  wait_for 5 "the date field's help, $what" eval 'status_rows | grep -q -F -- "${help%% *}"'
  rows=$(status_rows)
  n=$(grep -c '' <<<"$rows")
  [[ $n == "$want" ]] || fail "$what: $n status rows, expected $want"
  [[ $(screen | tail -n "$n") == "$rows" ]] || fail "$what: the status rows are not at the foot"
  joined=$(squeeze "$(tr '\n' ' ' <<<"$rows")")
  if [[ $how == whole ]]; then
    [[ $joined == "$(squeeze "$help")" ]] || fail "$what: the status line reads '$joined'"
  else
    [[ $joined == *… && "$(squeeze "$help")" == "${joined%…} "* ]] ||
      fail "$what: the status line reads '$joined', not the help's first words and an ellipsis"
  fi
  # The form's frame whole above it: its top where it belongs, its bottom line before the
  # status rows.
  frame_top=$(screen | awk -v re="$top_re" '$0 ~ re { print NR - 1; exit }')
  [[ $frame_top == "$top" ]] || fail "$what: the form's frame starts on row $frame_top"
  bottom=$(screen | awk -v re="$bottom_re" '$0 ~ re { print NR; exit }')
  ((bottom + n <= lines)) || fail "$what: the frame's bottom on row $bottom under $n status rows"
  echo "ok: $what: the help on $n rows, the frame from row $frame_top ($how)"
done
echo "terminal status line test passed"
