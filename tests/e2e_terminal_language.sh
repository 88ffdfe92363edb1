#!/usr/bin/env bash
# The picker on a terminal (tmux, 80 x 24) in the user's language: for each of German,
# French, Spanish, Japanese and Hebrew (locales of the test build, LOCPATH) the caption's
# month, the weekday headers from the locale's first day (--first-weekday locale: Monday,
# Sunday in Japanese and Hebrew), the translated buttons, prompt and banner
# drawn in UTF-8 under the menu bar's translated titles; Alt and the File menu's letter in the
# language (a Hebrew one too) opens that menu; the language's Cancel letter ends it with exit 1,
# and OK prints the date in the language's short date pattern.
#   e2e_terminal_language.sh DAYPICK LOCPATH
set -euo pipefail
daypick=$1
export LOCPATH=$2
source "$(dirname "$0")/tmux.sh"
shows() { screen | grep -q -F -- "$1"; }

# locale | caption | headers | OK | Cancel | Cancel's key | prompt | OK's key | menu bar | printed
# | File's key | its first item
cases=(
  "de_DE.UTF-8|Dezember 1994|Mo  Di  Mi  Do  Fr  Sa  So|OK|Abbrechen|M-a|Datum wählen|M-o|Datei  Bearbeiten|26.12.1994|M-t|Beenden"
  "fr_FR.UTF-8|décembre 1994|Lu  Ma  Me  Je  Ve  Sa  Di|OK|Annuler|M-a|Choisissez une date|M-o|Fichier  Édition|26/12/1994|M-f|Quitter"
  "es_ES.UTF-8|diciembre de 1994|L   M   X   J   V   S   D|Aceptar|Cancelar|M-c|Seleccione una fecha|M-a|Archivo  Edición|26/12/1994|M-r|Salir"
  "ja_JP.UTF-8|1994年12月|日  月  火  水  木  金  土|OK|取消(C)|M-c|日付を選択してください|M-o|ファイル(F)  編集(E)|1994/12/26|M-f|終了(X)"
  "he_IL.UTF-8|דצמבר 1994|ש   ו   ה   ד   ג   ב   א|אישור|ביטול|M-ב|נא לבחור תאריך|M-א|עריכה  קובץ|26/12/1994|M-ק|יציאה"
)
for c in "${cases[@]}"; do
  IFS='|' read -r loc caption headers ok cancel key prompt okkey menubar printed filekey exit <<<"$c"
  for end in cancel ok; do
    rm -f "$work/rc" "$work/out"
    tmux -S "$sock" kill-server 2>/dev/null || true
    wait_for 5 "the last tmux server to go" eval '! tmux -S "$sock" has-session 2>/dev/null'
    tmux -S "$sock" new-session -d -x 80 -y 24 \
      "env LC_ALL=$loc LOCPATH=$LOCPATH $daypick --ui terminal --date 1994-12-25 --first-weekday locale >$work/out 2>$work/err; echo \$? >$work/rc; sleep 600"
    wait_for 10 "the $loc picker" shows "$caption"
    for text in "$headers" "$ok" "$cancel" "$prompt" "$menubar"; do
      shows "$text" || fail "$loc: '$text' is not on the screen"
    done
    if [[ $end == cancel ]]; then
      ! shows "$exit" || fail "$loc: '$exit' is on the screen before its menu opened"
      tmux -S "$sock" send-keys "$filekey"
      wait_for 10 "the $loc File menu" shows "$exit"
      tmux -S "$sock" send-keys Escape
      wait_for 10 "the $loc File menu to close" eval '! shows "$exit"'
      tmux -S "$sock" send-keys "$key"
      wait_for 10 "daypick to end" test -s "$work/rc"
      [[ $(cat "$work/rc") == 1 && ! -s $work/out ]] || fail "$loc: Cancel's key: exit $(cat "$work/rc")"
    else
      # The next day lies to the right, or in a right-to-left language to the left.
      next=Right
      [[ $loc == he_* ]] && next=Left
      tmux -S "$sock" send-keys "$next"
      sleep 0.1
      tmux -S "$sock" send-keys "$okkey"
      wait_for 10 "daypick to end" test -s "$work/rc"
      [[ $(cat "$work/rc") == 0 && $(cat "$work/out") == "$printed" ]] ||
        fail "$loc: OK: exit $(cat "$work/rc"), output '$(cat "$work/out")'"
    fi
    echo "ok: $loc, $end"
  done
done
echo "terminal language test passed"
