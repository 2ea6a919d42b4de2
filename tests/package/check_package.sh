#!/usr/bin/env bash
# Builds the .deb with CPack, checks that it holds exactly the files in FILES (the version
# number written as VERSION) and depends on the libraries it links, then unpacks it with
# dpkg-deb -x into a scratch root and runs the game from another folder, as an installed game
# with no source tree to lean on: --version, validate, the autopilot through level 1, and (where
# xvfb-run is) a window on its own window module.
#   check_package.sh BUILD_DIR WORK_DIR FILES
set -euo pipefail
build=$1 work=$2 files=$3
rm -rf "$work"
mkdir -p "$work/out" "$work/root" "$work/elsewhere" "$work/home"
fail() { echo "package: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack failed"; }
deb=$(ls "$work"/out/kerbside_*.deb)
version=$(dpkg-deb -f "$deb" Version)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes, Installed-Size $(dpkg-deb -f "$deb" Installed-Size) KiB"

# The file list: content files are many and come and go with the generators, so content is
# checked by its folders and a few files the game cannot start without.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | grep -v '^$' |
  grep -v '^/usr/share/kerbside/[^/]*/.' | sort >"$work/have.txt"
sed "s/VERSION/$version/g" "$files" | grep -v '^#' | grep -v '^$' | sort >"$work/want.txt"
if ! diff -u "$work/want.txt" "$work/have.txt"; then fail "the file list differs from $(basename "$files") (- expected, + in the package)"; fi

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libbullet libsqlite3 libc6 fonts-dejavu-core libgl1; do
  [[ "$depends" == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/kerbside.desktop" || fail "the desktop entry does not validate"

# From another folder, with nothing pointing at the source tree.
cd "$work/elsewhere"
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" KERBSIDE_HEADLESS=1
unset KERBSIDE_CONTENT KERBSIDE_PREFS XDG_CONFIG_HOME XDG_PICTURES_DIR
game="$work/root/usr/bin/kerbside"
out=$("$game" --version) || fail "--version failed"
[[ "$out" == "kerbside $version (commit "*")" ]] || fail "--version printed: $out"
"$game" validate >"$work/validate.log" || { cat "$work/validate.log"; fail "validate failed"; }
"$game" play --headless --level 1 --bus 1 --autopilot --json >"$work/level1.json" 2>"$work/level1.log" ||
  { tail -20 "$work/level1.log"; fail "the autopilot run of level 1 failed"; }
grep -q '"outcome": *"complete"' "$work/level1.json" || { cat "$work/level1.json"; fail "level 1 not completed"; }
# In a window, with the package's own window module.
if command -v xvfb-run >/dev/null; then
  env -u KERBSIDE_HEADLESS LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" \
    "$game" play --verbose --mute --screenshot "$work/menu.png" --after 2 >"$work/window.log" 2>&1 ||
    { tail -20 "$work/window.log"; fail "the window run failed"; }
  grep -q "window: module $work/root/usr/lib/kerbside/libkerbside_window.so" "$work/window.log" ||
    { grep "window" "$work/window.log"; fail "the window module was not the package's"; }
  [ -s "$work/menu.png" ] || fail "no screenshot from the window run"
fi
# The content it read was the package's own: spoiling that copy must make validate fail.
echo '{' >"$work/root/usr/share/kerbside/scenes/Menupage.json"
if "$game" validate >/dev/null 2>&1; then fail "validate passed on spoiled content: the package's content was not the one read"; fi
echo "package: installed game ran from $work/elsewhere"
