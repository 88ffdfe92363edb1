#!/usr/bin/env bash
# Installs the build into a temporary prefix, builds a consumer against it with CMake and with
# pkg-config, and runs both: they must find the form modules on the installed form path.
set -euo pipefail
build=$1
src=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
test -f "$tmp/prefix/lib/daypick/forms/DAYPICK.so" -o -f "$tmp"/prefix/lib*/daypick/forms/DAYPICK.so
cmake -S "$src/consumer" -B "$tmp/consumer" -DCMAKE_PREFIX_PATH="$tmp/prefix" >/dev/null
cmake --build "$tmp/consumer" >/dev/null
out=$("$tmp/consumer/consumer")
echo "cmake consumer: $out"
[[ $out == 2001-02-28 ]]
libdir=$(dirname "$(find "$tmp/prefix" -name daypick.pc | head -1)")
export PKG_CONFIG_PATH=$libdir
g++ $(pkg-config --cflags daypick) "$src/consumer/main.cpp" -o "$tmp/pc-consumer" \
    $(pkg-config --libs daypick) -Wl,-rpath,"$(pkg-config --variable=libdir daypick)"
out=$("$tmp/pc-consumer")
echo "pkg-config consumer: $out"
[[ $out == 2001-02-28 ]]
# The manual pages and the completions, where man and the shells look for them.
for f in share/man/man1/daypick.1 share/man/man1/daypick-demo.1 \
    share/bash-completion/completions/daypick share/zsh/vendor-completions/_daypick; do
  [[ -s $tmp/prefix/$f ]] || { echo "not installed: $f"; exit 1; }
done
grep -q '^\.TH daypick 1 ' "$tmp/prefix/share/man/man1/daypick.1"
bash -c "source '$tmp/prefix/share/bash-completion/completions/daypick'; complete -p daypick" | grep -q _daypick
head -n1 "$tmp/prefix/share/zsh/vendor-completions/_daypick" | grep -qx '#compdef daypick'
echo "manual pages and completions installed"
echo "install test passed"
