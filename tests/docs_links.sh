#!/usr/bin/env bash
# The links of README.md and docs/*.md lead somewhere: each relative link names a file of the
# tree, and a link to a heading (file.md#heading, or #heading in the same page) names a heading
# that page has, by its anchor as the page is shown (lower case, spaces as '-', punctuation
# dropped). Links to the web are not followed.
set -euo pipefail
src=$1
fail=0
# The anchors of a page's headings, one a line.
anchors() {
  awk '/^```/{code=!code; next} !code && /^#+ /' "$1" | sed -E 's/^#+ //' |
    tr '[:upper:]' '[:lower:]' | sed -E 's/[^a-z0-9 _-]//g; s/ /-/g'
}
n=0
for page in "$src/README.md" "$src"/docs/*.md; do
  dir=$(dirname "$page")
  name=${page#"$src"/}
  while IFS= read -r link; do
    n=$((n + 1))
    file=${link%%#*}
    anchor=
    [[ $link == *"#"* ]] && anchor=${link#*#}
    target=$page
    if [[ -n $file ]]; then
      target=$dir/$file
      [[ -e $target ]] || { echo "FAIL: $name: $link: no file $file"; fail=1; continue; }
    fi
    if [[ -n $anchor ]] && ! anchors "$target" | grep -qxF "$anchor"; then
      echo "FAIL: $name: $link: no heading #$anchor in ${target#"$src"/}"
      fail=1
    fi
  done < <(awk '/^```/{code=!code; next} !code' "$page" | grep -oE '\]\([^)]+\)' |
    sed -E 's/^\]\((.*)\)$/\1/' | grep -vE '^[a-z]+:' || true)
done
((fail == 0)) || exit 1
echo "links checked: $n"
