#!/usr/bin/env bash
# The picker on a terminal whose locale is not UTF-8 (de_DE, ISO-8859-1): the German texts
# reach the terminal in that character set, ä as the one byte 0xE4, not as a '?' or a UTF-8
# sequence; é typed as its one byte 0xE9 into the date field is read and drawn back as that
# byte; Escape still ends it with exit 1.
#   e2e_terminal_codeset.sh DAYPICK LOCPATH
set -euo pipefail
daypick=$1
export LOCPATH=$2
source "$(dirname "$0")/tmux.sh"
raw=$work/raw
has() { LC_ALL=C grep -q -a "$1" "$raw"; }

# The picker starts once the pane's bytes are copied, so that none of them is missed.
tmux -S "$sock" new-session -d -x 80 -y 24 \
  "while [ ! -e $work/go ]; do sleep 0.05; done; env LC_ALL=de_DE.ISO-8859-1 $daypick --ui terminal --date 1994-12-25 >$work/out 2>$work/err; echo \$? >$work/rc; sleep 600"
tmux -S "$sock" pipe-pane -o "cat >> $raw"
touch "$work/go"
wait_for 10 "the German picker" has 'Dezember 1994'
wait_for 2 "the German prompt" has 'Datum w'
has 'Datum w?hlen' && fail "a '?' in place of ä"
has $'[\xc2-\xf4][\x80-\xbf]' && fail "UTF-8 bytes on an ISO-8859-1 terminal"
has $'Datum w\xe4hlen' || fail "no ä as 0xE4 in the prompt"
has $'\xe9' && fail "an é on the screen before one is typed"
tmux -S "$sock" send-keys M-d
tmux -S "$sock" send-keys -H e9
wait_for 5 "the typed é drawn back" has $'\xe9'
tmux -S "$sock" send-keys Escape
wait_for 10 "daypick to end" test -s "$work/rc"
[[ $(cat "$work/rc") == 1 && ! -s $work/out ]] || fail "Escape: exit $(cat "$work/rc")"
echo "terminal codeset test passed"
