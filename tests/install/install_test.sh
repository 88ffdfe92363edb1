#!/usr/bin/env bash
# Installs the build into a temporary prefix, builds a consumer against it with CMake and with
# pkg-config, and runs both: they must find the form modules on the installed form path.
# The second argument is the shared libraries' ABI number, which their SONAMEs carry, the
# third the product version, whose major number the CMake package holds a request to.
set -euo pipefail
build=$1
abi=$2
version=$3
src=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
# The form modules in the library folder, whatever its depth (lib, lib/x86_64-linux-gnu).
[[ -n $(find "$tmp/prefix" -path '*/lib*/daypick/forms/DAYPICK.so') ]]
cmake -S "$src/consumer" -B "$tmp/consumer" -DCMAKE_PREFIX_PATH="$tmp/prefix" >/dev/null
cmake --build "$tmp/consumer" >/dev/null
out=$("$tmp/consumer/consumer")
echo "cmake consumer: $out"
[[ $out == 2001-02-28 ]]
# A form module of an outside project, built with the package's daypick_add_form: it opens
# from its build's form folder, and from the installed form path once installed beside ours.
cmake -S "$src/form" -B "$tmp/form" -DCMAKE_PREFIX_PATH="$tmp/prefix" \
  -DCMAKE_INSTALL_PREFIX="$tmp/prefix" >/dev/null
cmake --build "$tmp/form" >/dev/null
formdir=$(dirname "$(find "$tmp/prefix" -path '*/lib*/daypick/forms/DAYPICK.so')")
opens_greeting() {
  local out
  out=$("$tmp/form/opener" "$1")
  [[ $out == "Greeting from outside|hello from outside" ]] \
    || { echo "the outside form from $1: '$out'"; exit 1; }
}
opens_greeting "$tmp/form/forms"
[[ ! -e $formdir/Greeting.so ]]
cmake --install "$tmp/form" >/dev/null
[[ -f $formdir/Greeting.so && -f $formdir/Greeting.json ]]
opens_greeting "$formdir"
echo "outside form: built with daypick_add_form, opened from its build and from $formdir"
# Outside the tree a form ships its JSON: a compiled layout is refused at configure time.
mkdir -p "$tmp/compiled"
sed 's/FILES Greeting.json)/FILES Greeting.json LAYOUT Greeting.json)/' "$src/form/CMakeLists.txt" \
  >"$tmp/compiled/CMakeLists.txt"
grep -q 'LAYOUT Greeting.json' "$tmp/compiled/CMakeLists.txt"
cp "$src/form/greeting.cpp" "$src/form/opener.cpp" "$src/form/Greeting.json" "$tmp/compiled/"
if cmake -S "$tmp/compiled" -B "$tmp/compiled/build" -DCMAKE_PREFIX_PATH="$tmp/prefix" \
    >"$tmp/compiled.log" 2>&1 || ! grep -q 'ships its JSON layout' "$tmp/compiled.log"; then
  cat "$tmp/compiled.log"; echo "daypick_add_form's LAYOUT outside the tree: not refused"; exit 1
fi
# find_package with a version: the same major number and no newer minor one is taken.
IFS=. read -r major minor _ <<<"$version"
while read -r asked taken; do
  mkdir -p "$tmp/asks/$asked"
  printf 'cmake_minimum_required(VERSION 3.25)\nproject(asks LANGUAGES CXX)\nfind_package(daypick %s CONFIG REQUIRED)\n' \
    "$asked" >"$tmp/asks/$asked/CMakeLists.txt"
  got=yes
  cmake -S "$tmp/asks/$asked" -B "$tmp/asks/$asked/build" -DCMAKE_PREFIX_PATH="$tmp/prefix" \
    >"$tmp/asks/$asked.log" 2>&1 || got=no
  [[ $got == "$taken" ]] || { cat "$tmp/asks/$asked.log"; echo "find_package(daypick $asked): taken $got"; exit 1; }
done <<ASKS
$major.0 yes
$major.$minor yes
$version yes
1.2 no
$((major - 1)).0 no
$major.$((minor + 1)) no
$((major + 1)).0 no
ASKS
echo "find_package(daypick): $major.0 to $version taken; 1.2, $((major - 1)).0, $major.$((minor + 1)), $((major + 1)).0 refused"
libdir=$(dirname "$(find "$tmp/prefix" -name daypick.pc | head -1)")
export PKG_CONFIG_PATH=$libdir
# The pkg-config line of docs/api.md, as written there.
g++ -std=c++20 $(pkg-config --cflags daypick) "$src/consumer/main.cpp" -o "$tmp/pc-consumer" \
    $(pkg-config --libs daypick) -Wl,-rpath,"$(pkg-config --variable=libdir daypick)"
out=$("$tmp/pc-consumer")
echo "pkg-config consumer: $out"
[[ $out == 2001-02-28 ]]
# The README's own example, as written there: its C++ program and its CMake lines.
readme=$src/../../README.md
section() { awk -v lang="$1" '/^## From C\+\+/{on=1;next} on&&/^## /{exit} on&&$0=="```"lang{b=1;next} b&&/^```/{exit} b' "$readme"; }
mkdir -p "$tmp/readme"
section cpp >"$tmp/readme/app.cpp"
{ echo 'cmake_minimum_required(VERSION 3.25)'; echo 'project(app LANGUAGES CXX)'
  echo 'add_executable(app app.cpp)'; section cmake; } >"$tmp/readme/CMakeLists.txt"
grep -q pickDate "$tmp/readme/app.cpp" && grep -q target_link_libraries "$tmp/readme/CMakeLists.txt"
cmake -S "$tmp/readme" -B "$tmp/readme/build" -DCMAKE_PREFIX_PATH="$tmp/prefix" >/dev/null
cmake --build "$tmp/readme/build" >/dev/null
echo "README example: built with CMake"
# The C++ examples of docs/api.md, as written there, each built with its pkg-config line.
mkdir -p "$tmp/api"
awk -v dir="$tmp/api" '/^```cpp$/{n++; on=1; next} on&&/^```/{on=0} on{print > (dir "/example" n ".cpp")}' \
  "$src/../../docs/api.md"
n=0
for f in "$tmp"/api/example*.cpp; do
  g++ -std=c++20 $(pkg-config --cflags daypick) "$f" -o "${f%.cpp}" \
      $(pkg-config --libs daypick) -Wl,-rpath,"$(pkg-config --variable=libdir daypick)"
  n=$((n + 1))
done
[[ $n -ge 2 ]] || { echo "docs/api.md: $n C++ examples"; exit 1; }
echo "docs/api.md examples: $n built with pkg-config"

# Only the public headers are installed, under include/daypick/.
inc=$(pkg-config --variable=includedir daypick)
test -f "$inc/daypick/daypick.h" && test -f "$inc/daypick/host/host.h"
if find "$inc" -name 'window*.h' -o -name 'x11*.h' -o -name 'painter*.h' -o -name 'script*.h' | grep -q .; then
  echo "internal headers installed:"; find "$inc" -name '*.h'; exit 1
fi
# What a form author and a backend author need is there; the host's parts stay private.
for h in form.h form_services.h host_view.h backend.h changes.h event_wait.h overlay.h; do
  test -f "$inc/daypick/host/$h" || { echo "public header not installed: $h"; exit 1; }
done
for h in routing focus pointer form_set screen field_editor modules menu_bar message_boxes \
    form_link layout_binary module_file; do
  if find "$inc" -name "$h.h" | grep -q .; then echo "a private header installed: $h.h"; exit 1; fi
done
# Each installed header compiles alone, as the first include of a C++20 program.
n=0
while IFS= read -r h; do
  rel=${h#"$inc"/}
  printf '#include <%s>\n' "$rel" | g++ -std=c++20 -fsyntax-only -Wall -Wextra -I"$inc" -x c++ - \
    || { echo "installed header does not compile alone: $rel"; exit 1; }
  n=$((n + 1))
done < <(find "$inc/daypick" -name '*.h' | sort)
echo "installed headers compiling alone: $n"
if find "$inc" -path '*/parts/*' -o -path '*/internal/*' | grep -q .; then
  echo "private headers installed:"; find "$inc" -path '*/parts/*' -o -path '*/internal/*'; exit 1
fi
# All of them together in one program, as a form or a backend written outside the tree may
# include them, built and linked against the installed libraries: no two of them clash.
find "$inc/daypick" -name '*.h' | sort | sed "s|^$inc/|#include <|; s|$|>|" >"$tmp/all.cpp"
echo 'int main() { return 0; }' >>"$tmp/all.cpp"
g++ -std=c++20 -Wall -Wextra -I"$inc" "$tmp/all.cpp" -o "$tmp/all" \
  $(pkg-config --libs daypick) -Wl,-rpath,"$(pkg-config --variable=libdir daypick)"
"$tmp/all"
# Only the API is exported from libdaypick; the host's and the painter's libraries export
# their own namespace only.
lib=$(pkg-config --variable=libdir daypick)
# The painter has no development link (no headers, no target); the backend modules are in
# the library folder's daypick/, where no loader looks.
for so in libdaypick-paint.so libdaypick-window.so libdaypick-terminal.so; do
  [[ ! -e $lib/$so ]] || { echo "$so in $lib"; exit 1; }
done
# Each shared library names the ABI number in its SONAME, and the development links lead to
# the files of that name.
for name in libdaypick libdaypick-host libdaypick-paint; do
  soname=$(readelf -d "$lib/$name.so.$abi" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  [[ $soname == "$name.so.$abi" ]] || { echo "$name.so.$abi: SONAME '$soname'"; exit 1; }
done
for name in libdaypick libdaypick-host; do
  [[ $(readlink -f "$lib/$name.so") == $(readlink -f "$lib/$name.so.$abi") ]] \
    || { echo "$name.so does not lead to $name.so.$abi"; exit 1; }
done
echo "SONAMEs: libdaypick.so.$abi, libdaypick-host.so.$abi, libdaypick-paint.so.$abi"
for so in libdaypick.so libdaypick-host.so libdaypick-paint.so.$abi daypick/libdaypick-window.so \
    daypick/libdaypick-terminal.so; do
  echo "exported from $so: $(nm -D --defined-only "$lib/$so" | wc -l)"
done
extra=$(nm -D --defined-only -C "$lib/libdaypick.so" | awk '$2 ~ /^[TWDBRV]$/' | cut -d' ' -f3- \
  | grep -v -e '^daypick::pick(' -e '^daypick::pickDate(' -e '^daypick::pickOn(' \
            -e '^daypick::windowModule(' -e '^daypick::terminalModule(' \
            -e '^daypick::terminalEmergencyRestore(' -e '^daypick::desktopPrefersDark(' || true)
[[ -z $extra ]] || { echo "libdaypick exports more than its API:"; echo "$extra"; exit 1; }
if nm -D --defined-only -C "$lib/libdaypick-host.so" "$lib/libdaypick-paint.so.$abi" | grep -q ' nlohmann::'; then
  echo "the host exports nlohmann-json's instantiations"; exit 1
fi
# The host exports what its installed headers declare and nothing else: every symbol is of a
# name of daypick::host that an installed header of the host names, none is of a class or a
# function that only its private headers (host/parts/, host/internal/) declare.
nm -D --defined-only -C "$lib/libdaypick-host.so" | awk '$2 ~ /^[TWDBRVu]$/' | cut -d' ' -f3- \
  | sed -E 's/^((non-)?virtual thunk to |typeinfo (name )?for |vtable for |VTT for |guard variable for )//' \
  >"$tmp/host-exports"
outside=$(grep -v '^daypick::host::' "$tmp/host-exports" || true)
[[ -z $outside ]] || { echo "the host exports names outside daypick::host:"; echo "$outside" | head; exit 1; }
while read -r name; do
  grep -qw -- "$name" "$inc"/daypick/host/*.h \
    || { echo "the host exports daypick::host::$name, which no installed header names"; exit 1; }
done < <(sed -E 's/^daypick::host::([A-Za-z_0-9]+).*/\1/' "$tmp/host-exports" | sort -u)
root=$src/../..
private=$(cat "$root"/host/parts/*.h "$root"/host/internal/*.h | sed -nE \
  -e 's/^(class|struct) ([A-Za-z_][A-Za-z_0-9]*)( final)?( : [^;]*)? \{.*/\2/p' \
  -e '/^(namespace|using|template|enum|extern|inline|class|struct|#|\/\/|}|\))/d' \
  -e 's/^[A-Za-z].*[ *&]([a-z][A-Za-z_0-9]*)\(.*/\1/p' | sort -u)
(($(wc -w <<<"$private") >= 10)) || { echo "private names of the host: only '$private'"; exit 1; }
leaked=$(grep -E "^daypick::host::($(paste -sd'|' <<<"$private"))(\$|::|[[(<])" "$tmp/host-exports" || true)
[[ -z $leaked ]] || { echo "the host exports its private parts:"; echo "$leaked" | head -20
  echo "($(wc -l <<<"$leaked") symbols)"; exit 1; }
echo "host exports: $(wc -l <"$tmp/host-exports") symbols, none of $(wc -w <<<"$private") private names"
# daypick.pc names the prefix the install went to, in plain paths (no "lib/../include"),
# whatever the library folder's depth.
prefix=$(cd "$tmp/prefix" && pwd)
[[ $(pkg-config --variable=prefix daypick) == "$prefix" ]] \
  || { echo "daypick.pc: prefix $(pkg-config --variable=prefix daypick), not $prefix"; exit 1; }
cflags=$(pkg-config --cflags daypick)
[[ ${cflags% } == "-I$prefix/include" ]] || { echo "pkg-config --cflags daypick: $cflags"; exit 1; }
[[ $(cd "$lib" && pwd) == "$lib" && $lib == "$prefix"/lib* ]] \
  || { echo "daypick.pc: libdir $lib"; exit 1; }
# The same file written for the other shapes of prefix and library folder.
while IFS='|' read -r given libdir want_prefix want_libdir want_includedir; do
  cmake -DPREFIX="$given" -DLIBDIR="$libdir" -DINCLUDEDIR=include -DFORMDIR="$libdir/daypick/forms" \
    -DVERSION=0 -DLIBS=-ldaypick -DOUT="$tmp/pc/daypick.pc" -P "$src/../../cmake/DaypickPkgConfig.cmake"
  got=$(for v in prefix libdir includedir; do
    PKG_CONFIG_PATH=$tmp/pc pkg-config --variable=$v daypick; done | paste -sd'|')
  [[ $got == "$want_prefix|$want_libdir|$want_includedir" ]] \
    || { echo "daypick.pc for $given and $libdir: $got"; exit 1; }
done <<'PC'
/usr|lib/x86_64-linux-gnu|/usr|/usr/lib/x86_64-linux-gnu|/usr/include
/usr/local/|lib/|/usr/local|/usr/local/lib|/usr/local/include
/opt/x/../daypick|./lib64|/opt/daypick|/opt/daypick/lib64|/opt/daypick/include
/|lib||/lib|/include
/usr|/opt/lib|/usr|/opt/lib|/usr/include
PC

# The manual pages and the completions, where man and the shells look for them under a prefix
# other than /usr (zsh: site-functions; vendor-completions is on its path under /usr only).
for f in share/man/man1/daypick.1.gz share/man/man1/daypick-demo.1.gz \
    share/bash-completion/completions/daypick share/zsh/site-functions/_daypick \
    share/fish/vendor_completions.d/daypick.fish; do
  [[ -s $tmp/prefix/$f ]] || { echo "not installed: $f"; exit 1; }
done
[[ ! -e $tmp/prefix/share/zsh/vendor-completions ]] || { echo "zsh's vendor-completions under $tmp/prefix"; exit 1; }
zcat "$tmp/prefix/share/man/man1/daypick.1.gz" | grep -q '^\.TH daypick 1 '
bash -c "source '$tmp/prefix/share/bash-completion/completions/daypick'; complete -p daypick" | grep -q _daypick
head -n1 "$tmp/prefix/share/zsh/site-functions/_daypick" | grep -qx '#compdef daypick'
# lintian's overrides belong to the package, not to an install.
[[ ! -e $tmp/prefix/share/lintian ]] || { echo "lintian overrides installed: $(find "$tmp/prefix/share/lintian")"; exit 1; }
echo "manual pages and completions installed"
echo "install test passed"
