#!/usr/bin/env bash
# Builds the Debian package from a build folder with cpack into a temporary folder and checks
# it: its control fields (dependencies read from the binaries), the programs, libraries, form
# modules, headers, CMake package and pkg-config file at their places, every file that the
# install rules install (man pages and completions among them), no path of the build machine
# left in it, and, when lintian is installed, no error, warning or information of lintian's.
# Exits 77 (skipped) when dpkg-deb or dpkg-shlibdeps is missing.
# Unpacked into a fresh root, its programs speak German in a German locale (LOCPATH: the
# test build's locales).
# Usage: package_test.sh BUILD_DIR SOURCE_DIR VERSION LOCPATH
set -euo pipefail
build=$1 src=$2 version=$3 locpath=$4
for tool in dpkg-deb dpkg-shlibdeps cpack; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (package dpkg-dev)"; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$tmp/out" >"$tmp/cpack.log" 2>&1) || { cat "$tmp/cpack.log"; fail "cpack"; }
debs=("$tmp"/out/daypick_"$version"_*.deb)
[[ -f ${debs[0]} ]] || fail "no daypick_${version}_*.deb in $(ls "$tmp/out")"
deb=${debs[0]}
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# Control fields: the dependencies come from the ELF files (libc, SDL2, SDL2_ttf) plus the fonts.
[[ $(dpkg-deb -f "$deb" Package) == daypick ]] || fail "Package field"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "Version field"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for dep in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 fonts-liberation2; do
  [[ ", $depends," == *", $dep"[\ ,]* ]] || fail "Depends lacks $dep"
done
# The faces for other scripts are recommended, not needed.
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Recommends: $recommends"
for rec in fonts-ipafont-gothic fonts-dejavu-core; do
  [[ ", $recommends," == *", $rec"[\ ,]* ]] || fail "Recommends lacks $rec"
  [[ ", $depends," != *", $rec"[\ ,]* ]] || fail "Depends has $rec, which is only recommended"
done

# The contents: paths without the leading "./", directories with their trailing slash.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' | sort >"$tmp/contents"
has() { grep -qxF "$1" "$tmp/contents" || fail "the package lacks $1"; }
has_match() { grep -qx "$1" "$tmp/contents" || fail "the package has nothing like $1"; }
lacks() { ! grep -qxF "$1" "$tmp/contents" || fail "the package has $1"; }
for prog in daypick daypick-demo; do has "usr/bin/$prog"; done
# The libraries in the build's library folder (the multiarch one by default, on Debian).
libdir=usr/$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
[[ $libdir != usr/ ]] || fail "no CMAKE_INSTALL_LIBDIR in $build/CMakeCache.txt"
for lib in libdaypick-host libdaypick-paint libdaypick; do
  has_match "$libdir/$lib\.so\.[0-9][0-9.]*"
done
# Development links for what a program builds against; the painter has no headers.
has "$libdir/libdaypick.so"
has "$libdir/libdaypick-host.so"
lacks "$libdir/libdaypick-paint.so"
# The backend modules in the package's own folder, where no loader looks.
for module in libdaypick-window.so libdaypick-terminal.so; do
  has "$libdir/daypick/$module"
  lacks "$libdir/$module"
done
for f in DAYPICK.so DAYPICK.json DaypickDemo.so DaypickDemo.json \
         bmpMthBack.bmp bmpMthFwd.bmp bmpYrBack.bmp bmpYrFwd.bmp; do
  has "$libdir/daypick/forms/$f"
done
has usr/include/daypick/daypick.h
has usr/include/daypick/host/host.h
has "$libdir/cmake/daypick/daypickConfig.cmake"
has "$libdir/cmake/daypick/daypickConfigVersion.cmake"
has "$libdir/cmake/daypick/daypickTargets.cmake"
has "$libdir/pkgconfig/daypick.pc"
has usr/share/doc/daypick/copyright
has usr/share/doc/daypick/changelog.gz
# The completions where the shells look under /usr, lintian's overrides where lintian does.
has usr/share/bash-completion/completions/daypick
has usr/share/zsh/vendor-completions/_daypick
has usr/share/fish/vendor_completions.d/daypick.fish
has usr/share/lintian/overrides/daypick
# The copyright names the code of others compiled into the programs and the host library.
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/daypick/copyright >"$tmp/copyright"
for licence in 'Files: CLI11' 'License: BSD-3-clause' 'University of Cincinnati' \
    'Files: nlohmann-json' 'Niels Lohmann' 'License: Expat'; do
  grep -qF "$licence" "$tmp/copyright" || fail "the copyright lacks '$licence'"
done
# The changelog's newest entry is this version.
logged=$(dpkg-parsechangelog -l "$src/cmake/debian/changelog" -S Version)
[[ $logged == "$version" ]] || fail "cmake/debian/changelog's newest entry is $logged, not $version"

# Every file the install rules put under the prefix /usr is in the package.
DESTDIR=$tmp/root cmake --install "$build" --prefix /usr >/dev/null
(cd "$tmp/root" && find . ! -type d | sed 's|^\./||' | sort) >"$tmp/installed"
missing=$(comm -23 "$tmp/installed" "$tmp/contents")
[[ -z $missing ]] || fail "installed but not packaged: $missing"
# Manual pages are in section 1, each one written in the source tree is packaged.
man=$(grep -E '^usr/share/man/.*[^/]$' "$tmp/contents" || true)
while read -r page; do
  [[ -z $page ]] && continue
  [[ $page =~ ^usr/share/man/man1/[^/]+\.1(\.gz)?$ ]] || fail "manual page not in man1: $page"
done <<<"$man"
while read -r page; do
  [[ -z $page ]] && continue
  name=$(basename "$page")
  grep -qxE "usr/share/man/man1/${name//./\\.}(\.gz)?" "$tmp/contents" || fail "$name is not packaged"
done < <(cd "$src" && git ls-files '*.1' 2>/dev/null || true)
echo "manual pages: ${man:-none}"
echo "completions: $(grep -E '^usr/share/(bash-completion|zsh|fish)/.*[^/]$' "$tmp/contents" | tr '\n' ' ' || true)"

# Nothing in it points back at the build machine: no build or source path in a text file, no
# run path of the build tree in a program or library.
dpkg-deb -x "$deb" "$tmp/x"
leaks=$(grep -rlF -e "$build" -e "$src" "$tmp/x" --include='*.pc' --include='*.cmake' || true)
[[ -z $leaks ]] || fail "build paths in: $leaks"
while read -r elf; do
  runpath=$(readelf -d "$elf" | grep -E 'RPATH|RUNPATH' || true)
  [[ $runpath != *"$build"* ]] || fail "$elf keeps the build tree's run path: $runpath"
  found=$(strings -a "$elf" | grep -F -e "$build" -e "$src" || true)
  [[ -z $found ]] || fail "${elf#"$tmp/x/"} holds the build machine's paths: $found"
done < <(find "$tmp/x/usr" -type f \( -name '*.so*' -o -path '*/bin/*' \))
# The unpacked tree, in a folder of its own, speaks the user's language: the programs find the
# catalogs beside their libraries, not where the build was configured to install.
for prog in daypick daypick-demo; do
  case $prog in
    daypick) want="ein Datum in einem Kalenderfenster wählen und ausgeben" ;;
    daypick-demo) want="das Daypick-Demonstrationsformular in einem Fenster zeigen" ;;
  esac
  help=$(LC_ALL=de_DE.UTF-8 LANGUAGE= LOCPATH=$locpath "$tmp/x/usr/bin/$prog" --help)
  line=${help%%$'\n'*}
  echo "unpacked usr/bin/$prog --help: $line"
  [[ $line == "$want" ]] || fail "the unpacked $prog --help begins '$line', not '$want'"
done
# The package as a distribution would take it: lintian's errors, warnings and informations
# are failures (its overrides, in cmake/debian/lintian-overrides, say which rules do not fit
# one package and why), but for no-symbols-control-file: the libraries' dependency rule is
# their shlibs file, as for most C++ libraries, whose symbols files name each mangled symbol
# and differ between architectures.
if command -v lintian >/dev/null; then
  # Exit 0 or 1 is a verdict (1: errors); anything else is lintian failing to run.
  lrc=0
  lintian --display-info "$deb" >"$tmp/lintian.log" 2>&1 || lrc=$?
  ((lrc <= 1)) || { cat "$tmp/lintian.log"; fail "lintian did not run (exit $lrc)"; }
  issues=$(grep -E '^[EWI]: ' "$tmp/lintian.log" | grep -v ': no-symbols-control-file ' || true)
  [[ -z $issues ]] || { cat "$tmp/lintian.log"; fail "lintian: $(wc -l <<<"$issues") error(s), warning(s) or information(s)"; }
  echo "lintian: no errors, warnings or informations (but no-symbols-control-file)"
else
  echo "lintian not installed: its checks skipped"
fi
echo "package test passed"
