#!/usr/bin/env bash
# Installs the built game into a fresh prefix, moves the prefix (an install must not depend on
# where it was made), and checks what a desktop and a player meet there.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$tmp/first" >/dev/null
mv "$tmp/first" "$tmp/prefix"
p=$tmp/prefix
for f in bin/mulloop share/mulloop/assets/Blueprints/worldPackInfo.json \
         share/applications/org.mulloop.Mulloop.desktop share/metainfo/org.mulloop.Mulloop.metainfo.xml \
         share/icons/hicolor/scalable/apps/org.mulloop.Mulloop.svg share/icons/hicolor/256x256/apps/org.mulloop.Mulloop.png; do
  [ -e "$p/$f" ] || fail "$f was not installed"
done

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
"$p/bin/mulloop" --version | grep -qx "assets: $p/share/mulloop/assets" ||
  fail "the installed game does not read its installed assets: $("$p/bin/mulloop" --version | tail -1)"
out=$("$p/bin/mulloop" --check-levels) || fail "installed levels do not pass the checker: $out"
out=$("$p/bin/mulloop" --headless --frames 120 --data-dir "$tmp/data" 2>&1) || fail "the installed game failed: $out"
[ -z "$out" ] || fail "the installed game printed: $out"

grep -qx 'Exec=mulloop' "$p/share/applications/org.mulloop.Mulloop.desktop" || fail "desktop entry does not start mulloop"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$p/share/applications/org.mulloop.Mulloop.desktop" || fail "desktop entry is not valid"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$p/share/metainfo/org.mulloop.Mulloop.metainfo.xml" >/dev/null ||
    fail "metainfo is not valid: $(appstreamcli validate --no-net "$p/share/metainfo/org.mulloop.Mulloop.metainfo.xml")"
fi
echo "installed game runs from $p"
