#!/bin/sh
# Checks what Quorvan installs, from a built folder (default build/test, the
# test command's Release build): a DESTDIR install and its layout, the
# validators of the desktop entry, the AppStream metadata and the man pages,
# the installed quorvan-cli converting with the shipped data, then the .deb
# (cpack in the same folder, no other build): lintian without errors, and the
# unpacked package's window started under Xvfb with a fresh HOME, creating the
# user's data folder and saving a new default there.
# Usage: sh scripts/test-install.sh [BUILD_DIR [STAGE]]
# Without STAGE every stage runs, in order. With one (layout, validators, cli,
# package, window) only that one runs, as ctest runs them in a Release build
# (tests/install): the window stage needs the package that the package stage
# leaves in BUILD_DIR, and exits 77 (skipped) when its tools are missing.
set -eu
cd "$(dirname "$0")/.."
build="${1:-build/test}"
only="${2:-}"
case "$only" in
  "" | layout | validators | cli | package | window) ;;
  *) echo "unknown stage '$only'"; exit 2 ;;
esac
source_dir="$(pwd)"
app_id=example.quorvan.Quorvan
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok   $*"; }
runs() { [ -z "$only" ] || [ "$only" = "$1" ]; }

# A stage run alone (by ctest) whose tools are missing is skipped, as the
# other tests that need outside tools are; the whole run takes them as given
# (the test command installs them first).
if [ -n "$only" ]; then
  case "$only" in
    validators) tools="desktop-file-validate appstreamcli groff" ;;
    package) tools="cpack lintian dpkg-deb" ;;
    window) tools="dpkg-deb" ;;
    *) tools="" ;;
  esac
  for tool in $tools; do
    command -v "$tool" >/dev/null || { echo "SKIPPED: $tool is missing (scripts/install-deps.sh installs it)"; exit 77; }
  done
fi

version="$(sed -n 's/^project(Quorvan VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
[ -n "$version" ] || { echo "no project version in CMakeLists.txt"; exit 1; }

# Every stage but the window's reads the DESTDIR install.
root="$work/destdir"
if [ "$only" != window ]; then
  echo "== Install into a temporary DESTDIR"
  DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
fi
expected="usr/bin/quorvan
usr/bin/quorvan-cli
usr/share/applications/$app_id.desktop
usr/share/bash-completion/completions/quorvan-cli
usr/share/doc/quorvan/changelog.gz
usr/share/doc/quorvan/copyright
usr/share/icons/hicolor/scalable/apps/$app_id.svg
usr/share/man/man1/quorvan-cli.1.gz
usr/share/man/man1/quorvan.1.gz
usr/share/metainfo/$app_id.metainfo.xml"
for size in 16 22 24 32 48 64 128 256; do
  expected="$expected
usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"
done
(cd dist && find QuorvanData -type f) | sed 's|^|usr/share/quorvan/|' > "$work/data-files"
printf '%s\n' "$expected" | cat - "$work/data-files" | sort > "$work/expected"

if runs layout; then
  (cd "$root" && find . -type f | sed 's|^\./||' | sort) > "$work/installed"
  if diff -u "$work/expected" "$work/installed" > "$work/layout.diff"; then
    ok "layout: exactly the expected files"
  else
    fail "layout differs (- expected, + installed):"; cat "$work/layout.diff"
  fi
  if diff -r dist/QuorvanData "$root/usr/share/quorvan/QuorvanData" >/dev/null; then
    ok "the shipped data folder is installed as it is in dist/"
  else
    fail "the installed data folder differs from dist/QuorvanData"
  fi
  for size in 16 22 24 32 48 64 128 256; do
    png="$root/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"
    # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
    dims="$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')"
    [ "$dims" = "${size}x$size" ] || fail "the ${size}x$size icon is $dims"
  done
  ok "icon renderings have their sizes"
fi

if runs validators; then
  echo "== Validators"
  if desktop-file-validate "$root/usr/share/applications/$app_id.desktop"; then ok "desktop-file-validate"; else fail "desktop-file-validate"; fi
  if appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" >"$work/as.log" 2>&1; then
    ok "appstreamcli validate --no-net"
  else
    fail "appstreamcli validate --no-net"; cat "$work/as.log"
  fi
  grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$app_id.metainfo.xml" \
    || fail "the metadata's release is not $version"
  for page in quorvan quorvan-cli; do
    gzip -dc "$root/usr/share/man/man1/$page.1.gz" > "$work/$page.1"
    warnings="$(LC_ALL=C.UTF-8 groff -man -ww -z "$work/$page.1" 2>&1)"
    if [ -z "$warnings" ]; then ok "groff: no warnings in $page(1)"; else fail "groff warnings in $page(1):"; echo "$warnings"; fi
    grep -q "\"Quorvan $version\"" "$work/$page.1" || fail "$page(1) does not carry version $version"
  done
fi

if runs cli; then
  echo "== The installed quorvan-cli"
  cli="$root/usr/bin/quorvan-cli"
  shipped="$root/usr/share/quorvan/QuorvanData"
  got="$("$cli" --version)"
  [ "$got" = "quorvan-cli (Quorvan) $version" ] && ok "--version: $got" || fail "--version says '$got'"
  got="$(LC_ALL=C.UTF-8 "$cli" --data "$shipped" convert 1 m ft)"
  [ "$got" = "3.28083989501312336" ] && ok "convert 1 m ft with the shipped data: $got" || fail "convert 1 m ft gave '$got'"
  got="$(LC_ALL=C.UTF-8 "$cli" --data "$shipped" convert 100 °F °C)"
  [ "$got" = "37.7777777777777778" ] && ok "convert 100 °F °C with the shipped data: $got" || fail "convert 100 °F °C gave '$got'"
  # Without --data the installed CLI makes and reads the user's own folder.
  clihome="$work/cli-home"
  got="$(HOME="$clihome" XDG_DATA_HOME="$clihome/share" LC_ALL=C.UTF-8 "$cli" convert 1 m ft)"
  [ "$got" = "3.28083989501312336" ] && [ -f "$clihome/share/quorvan/QuorvanData/Dimens.txt" ] \
    && ok "convert 1 m ft in the user's folder made from the shipped copy: $got" \
    || fail "convert 1 m ft without --data gave '$got' (user folder: $(ls "$clihome/share/quorvan" 2>&1))"
  if LC_ALL=C.UTF-8 "$cli" --data "$shipped" check >"$work/check.log" 2>&1; then ok "check: the installed data folder is clean"; else fail "check:"; cat "$work/check.log"; fi
fi

deb="$build/quorvan_${version}_amd64.deb"
if runs package; then
  echo "== The Debian package"
  rm -f "$deb"
  (cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; fail "cpack -G DEB"; }
  if [ -f "$deb" ]; then
    ok "built $(basename "$deb")"
    # Running as root only costs lintian a warning of its own.
    lintian "$deb" >"$work/lintian.log" 2>&1 || true
    grep -v '^running with root privileges' "$work/lintian.log" | grep -v '^I: ' || true
    if grep -q '^E: ' "$work/lintian.log"; then fail "lintian reports errors"; else ok "lintian: no errors"; fi
    unpacked="$work/deb"
    dpkg-deb -x "$deb" "$unpacked"
    (cd "$unpacked" && find . -type f | sed 's|^\./||' | sort) > "$work/packaged"
    if diff -u "$work/expected" "$work/packaged" > "$work/deb.diff"; then ok "the package holds exactly the installed layout"
    else fail "the package's files differ (- expected, + packaged):"; cat "$work/deb.diff"; fi
    depends="$(dpkg-deb -f "$deb" Depends)"
    echo "$depends" | grep -q libqt6widgets6 && ok "Depends from dpkg-shlibdeps: $depends" || fail "Depends lacks Qt: $depends"
  fi
fi

if runs window && [ -f "$deb" ]; then
  echo "== The unpacked package's window with a fresh HOME"
  unpacked="$work/deb"
  [ -d "$unpacked" ] || dpkg-deb -x "$deb" "$unpacked"
  home="$work/home"
  mkdir -p "$home"
  user="$home/.local/share/quorvan/QuorvanData"
  # No folder lies beside the installed program: the window makes the user's
  # own from the shipped copy.
  status=0
  HOME="$home" XDG_DATA_HOME="$home/.local/share" sh tests/install/run_window.sh "$unpacked/usr/bin/quorvan" \
    "$user" || status=$?
  if [ "$status" -eq 77 ]; then
    echo "SKIPPED: the window stage (its tools are missing; scripts/install-deps.sh installs them)"
    [ -z "$only" ] || exit 77
  elif [ "$status" -ne 0 ]; then
    fail "the installed window"
  else
    ok "the window started with no error box, made $user and saved another default dimension there"
    # The user's folder is the shipped copy but for the saved default.
    if diff -r -x Dimens.txt "$unpacked/usr/share/quorvan/QuorvanData" "$user" >"$work/user.diff"; then
      ok "the user's folder was made from the shipped copy"
    else
      fail "the user's folder differs from the shipped copy:"; cat "$work/user.diff"
    fi
    got="$(HOME="$home" XDG_DATA_HOME="$home/.local/share" "$unpacked/usr/bin/quorvan-cli" data-folder)"
    [ "$got" = "$user" ] || [ "$got" = "$user/" ] && ok "the installed quorvan-cli reads the same folder" \
      || fail "the installed quorvan-cli reads '$got'"
  fi
  if diff -r "$source_dir/dist/QuorvanData" "$unpacked/usr/share/quorvan/QuorvanData" >/dev/null; then
    ok "the shipped copy is byte-identical after Save"
  else
    fail "the shipped copy changed"
  fi
elif [ "$only" = window ]; then
  fail "no package $deb to start the window from (the package stage makes it)"
fi

if [ "$failures" -ne 0 ]; then echo "$failures install checks failed"; exit 1; fi
echo "All install checks passed"
