#!/usr/bin/env bash
# Installs a build into a staging directory (DESTDIR) and checks the installed tree:
#   install_test.sh BUILD_DIR VERSION APP_ID CMAKE PROGRAM...
# PROGRAM... are the programs the build installs: quendrel-roll, and quendrel when the
# window is built; the window's desktop files are expected with it, and only with it.
# Exit 77 (skipped) when a validator is not installed; scripts/install-deps.sh installs them.
set -euo pipefail

build=$1 version=$2 app_id=$3 cmake=$4
shift 4
programs=("$@")
window=false
for program in "${programs[@]}"; do
  [ "$program" = quendrel ] && window=true
done
tools=(gzip)
if $window; then tools+=(desktop-file-validate appstreamcli); fi
for tool in "${tools[@]}"; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

DESTDIR=$stage "$cmake" --install "$build" --prefix /usr >/dev/null
root=$stage/usr

# Every file in its place, and nothing else.
expected=(share/doc/quendrel/changelog.gz share/doc/quendrel/copyright
  share/doc/quendrel/house-tables.md share/doc/quendrel/examples/valmarch.tables)
for program in "${programs[@]}"; do
  expected+=(
    "bin/$program"
    "share/bash-completion/completions/$program"
    "share/man/man6/$program.6.gz"
  )
done
if $window; then
  expected+=(share/applications/quendrel.desktop)
  for size in 16 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/quendrel.png")
  done
  expected+=(
    share/icons/hicolor/scalable/apps/quendrel.svg
    "share/metainfo/$app_id.metainfo.xml"
    share/pixmaps/quendrel.xpm
  )
fi
installed=$(cd "$stage" && find . ! -type d | sed 's|^\./usr/||; s|^\./|/|' | LC_ALL=C sort)
wanted=$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)
if [ "$installed" != "$wanted" ]; then
  fail "the installed tree differs from the expected one (< installed, > expected):"
  diff <(echo "$installed") <(echo "$wanted") || true
fi

# Folders and files as a package has them.
while IFS= read -r path; do
  mode=$(stat -c %a "$path")
  case $path in
    */bin/*) want=755 ;;
    *) if [ -d "$path" ]; then want=755; else want=644; fi ;;
  esac
  [ "$mode" = "$want" ] || fail "${path#"$stage"} has mode $mode, not $want"
done < <(find "$root" -mindepth 1)

# Each program runs from where it is installed, and tells this version.
for program in "${programs[@]}"; do
  [ "$("$root/bin/$program" --version)" = "$program $version" ] ||
    fail "$program --version does not tell $version"
done

# The package's own documents.
grep -q '^License: GPL-3.0-or-later' "$root/share/doc/quendrel/copyright" ||
  fail "the copyright file does not name GPL-3.0-or-later"
zcat "$root/share/doc/quendrel/changelog.gz" | head -n 1 | grep -q "^quendrel ($version)" ||
  fail "the changelog does not open with $version"

# The window's desktop files.
if $window; then
  # The desktop entry: valid, and it starts an installed program with an installed icon.
  desktop=$root/share/applications/quendrel.desktop
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects quendrel.desktop"
  exec_line=$(sed -n 's/^Exec=//p' "$desktop")
  [ -x "$root/bin/${exec_line%% *}" ] || fail "Exec=$exec_line is not an installed program"
  [ "$(sed -n 's/^Icon=//p' "$desktop")" = quendrel ] ||
    fail "Icon= is not the installed quendrel"

  # The metainfo: valid, its release is this version, its licence the LICENSE's.
  metainfo=$root/share/metainfo/$app_id.metainfo.xml
  # Checked with the network allowed: an address it names must lead somewhere.
  appstreamcli validate --explain "$metainfo" || fail "appstreamcli rejects the metainfo"
  appstreamcli validate-tree --no-net "$stage" || fail "appstreamcli rejects the installed tree"
  newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
  [ "$newest" = "$version" ] || fail "the metainfo's newest release is $newest, not $version"
  grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    fail "the metainfo does not name GPL-3.0-or-later"
  grep -q '<launchable type="desktop-id">quendrel.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not launch quendrel.desktop"
  # A software centre shows the age rating: every encounter theme rated, not left blank.
  for attribute in violence-fantasy violence-slavery drugs-alcohol drugs-narcotics \
    sex-prostitution; do
    grep -q "<content_attribute id=\"$attribute\">" "$metainfo" ||
      fail "the metainfo's content rating leaves out $attribute"
  done

  # Each hicolor PNG is as big as its folder says (the size stands in the PNG's header).
  for size in 16 24 32 48 64 128 256; do
    png=$root/share/icons/hicolor/${size}x${size}/apps/quendrel.png
    read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
      awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$width x $height" = "$size x $size" ] || fail "the ${size}x${size} icon is $width x $height"
  done
  grep -q '^"32 32 [0-9]* 1",' "$root/share/pixmaps/quendrel.xpm" || fail "the XPM is not 32 x 32"
fi

# The man pages: section 6, this version, and every option --help lists.
for program in "${programs[@]}"; do
  page=$root/share/man/man6/$program.6.gz
  text=$(zcat "$page")
  head=$(grep -m1 '^\.TH' <<<"$text")
  [[ $head == *" 6 "*"$version"* ]] || fail "$program.6: .TH is '$head'"
  options=$("$root/bin/$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
  for option in $options; do
    grep -qF -- "${option//-/\\-}" <<<"$text" || fail "$program.6 does not describe $option"
  done
  if command -v man >/dev/null; then
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null || true)
    [ -z "$warnings" ] || fail "$program.6 renders with warnings: $warnings"
  fi
done

# The completion: the options, and the values of the options that take names.
complete_line() {  # the words of a command line, the last one being completed
  bash -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    "$(complete -p "$1" | sed "s/.*-F \([^ ]*\) .*/\1/")"
    echo "${COMPREPLY[*]}"' _ "$root/share/bash-completion/completions/$1" "$@"
}
check_completion() {  # expected, then the command line
  local expected=$1
  shift
  local got
  got=$(complete_line "$@")
  [ "$got" = "$expected" ] || fail "completing '$*' gives '$got', not '$expected'"
}
check_completion "town poor merchant wealthy" quendrel-roll --setting ""
check_completion "merchant" quendrel-roll --setting m
check_completion "lesser" quendrel-roll --street l
check_completion "day" quendrel-roll --count 3 --light d
check_completion "" quendrel-roll --seed ""
check_completion "--setting --street --seed" quendrel-roll --s
if $window; then check_completion "--seed --log --resume --read-only --tables --page-url --help --version" quendrel ""; fi
# Every option quendrel-roll --help lists is offered.
all_roll=$(complete_line quendrel-roll --)
for option in $("$root/bin/quendrel-roll" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  [[ " $all_roll " == *" $option "* ]] || fail "the completion does not offer $option"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures checks failed"
  exit 1
fi
echo "the staged tree is complete and valid"
