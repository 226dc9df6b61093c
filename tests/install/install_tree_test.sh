#!/usr/bin/env bash
# install_tree_test.sh BUILD_DIR SOURCE_DIR CLI_GOLDEN
# Installs the build into a temporary root and checks what a desktop, a software centre, `man` and
# bash read from it, then runs the installed programs there and from a moved copy.
set -uo pipefail
build=$1 source=$2 golden=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

root=$tmp/root
DESTDIR=$root cmake --install "$build" --prefix /usr >"$tmp/install.log" 2>&1 || {
  cat "$tmp/install.log"; echo "FAIL: cmake --install"; exit 1; }
usr=$root/usr
id=org.pinvara.Pinvara

for file in bin/pinvara bin/pinvara-tool bin/pinvara-window share/pinvara/english.xml share/pinvara/romana.xml \
    share/pinvara/main.dat share/pinvara/ico/pinvara.svg share/applications/$id.desktop \
    share/metainfo/$id.metainfo.xml share/mime/packages/pinvara.xml share/man/man1/pinvara.1.gz \
    share/bash-completion/completions/pinvara share/icons/hicolor/scalable/apps/$id.svg \
    share/icons/hicolor/48x48/apps/$id.png share/icons/hicolor/256x256/apps/$id.png \
    share/icons/hicolor/scalable/mimetypes/application-x-pinvara-holidays.svg \
    share/icons/hicolor/scalable/mimetypes/application-x-pinvara-database.svg share/doc/pinvara/copyright; do
  [ -s "$usr/$file" ] || fail "not installed: $file"
done
# The program folder holds what the program reads, none of the build's own files.
leftovers=$(find "$usr/share/pinvara" \( -name CMakeFiles -o -name '*.cmake' -o -name Makefile -o -name '*.ninja' \) -print)
[ -z "$leftovers" ] || fail "build files in the program folder: $leftovers"
file "$usr/share/icons/hicolor/48x48/apps/$id.png" 2>/dev/null | grep -q '48 x 48' ||
  fail "the 48 px icon is not 48 x 48 pixels"

# The validators say nothing about a good file.
out=$(desktop-file-validate "$usr/share/applications/$id.desktop" 2>&1)
[ -z "$out" ] || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net --no-color "$usr/share/metainfo/$id.metainfo.xml" 2>&1)
status=$?
if [ $status -ne 0 ] || grep -qE '^(E|W): ' <<<"$out"; then fail "appstreamcli validate: $out"; fi

# The manual page renders without a warning and names every option of the usage text.
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$usr/share/man/man1/pinvara.1.gz" 2>"$tmp/man.err")
[ $? -eq 0 ] || fail "man -l failed"
[ -s "$tmp/man.err" ] && fail "man -l warns: $(cat "$tmp/man.err")"
for page_of in pinvara-tool pinvara-window; do
  [ "$(zcat "$usr/share/man/man1/$page_of.1.gz")" = ".so man1/pinvara.1" ] || fail "$page_of.1 does not lead to pinvara.1"
done
options=$(sed -n '/<k>cli_usage<\/k>/,/<\/t>/p' "$source/assets/lang/english.xml" | grep -oE -- '--[a-z][a-z-]+' | sort -u)
[ -n "$options" ] || fail "no options found in the usage text"
completion=$usr/share/bash-completion/completions/pinvara
for option in $options; do
  grep -qF -- "$option" <<<"$page" || fail "the manual page lacks $option"
  grep -qE -- "(^|[ \"])$option( |\"|$)" "$completion" || fail "the completion lacks $option"
done

# Completion as bash gives it: options, the export formats, the parts of --what.
complete_words() {
  bash --norc -c 'shopt -s extglob; source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1));
    _pinvara; printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$@"
}
[ "$(complete_words pinvara --ag)" = "--agenda" ] || fail "completion of --ag: $(complete_words pinvara --ag)"
[ "$(complete_words pinvara --export-contacts y)" = "yahoo-csv" ] || fail "completion of an export format"
[ "$(complete_words pinvara --export-ics a.ics --what events,bi)" = "events,birthdays" ] ||
  fail "completion of --what: $(complete_words pinvara --export-ics a.ics --what events,bi)"

# The file types: shared-mime-info reads the package and knows both endings.
cp -r "$usr/share/mime" "$tmp/mime"
XDG_DATA_DIRS=$tmp update-mime-database "$tmp/mime" >"$tmp/mime.log" 2>&1 || fail "update-mime-database: $(cat "$tmp/mime.log")"
[ -s "$tmp/mime.log" ] && fail "update-mime-database warns: $(cat "$tmp/mime.log")"
grep -q 'application/x-pinvara-holidays:\*\.pvh' "$tmp/mime/globs" || fail "*.pvh is not known"
grep -q 'application/x-pinvara-database:\*\.pvd' "$tmp/mime/globs" || fail "*.pvd is not known"

# The programs find their program folder beside themselves, not through the build's.
unset PINVARA_PROGRAM_DIR
help_of() { "$1/bin/pinvara" --help 2>&1; }
out=$(help_of "$usr") || fail "pinvara --help exits with $?"
grep -q '^Usage:' <<<"$out" && grep -qF -- '--agenda' <<<"$out" || fail "pinvara --help: $out"
user=$tmp/user
mkdir -p "$user"
cp "$usr/share/pinvara/main.dat" "$user/main.pva"
out=$("$usr/bin/pinvara" --agenda --user-dir "$user" 2>&1) || fail "pinvara --agenda exits with $?: $out"
[ -z "$out" ] || fail "pinvara --agenda on an empty database printed: $out"

# Moved elsewhere (a folder with a space, as an unpacked archive may be) the tree still works...
moved="$tmp/un packed"
cp -a "$usr" "$moved"
out=$(help_of "$moved") && grep -q '^Usage:' <<<"$out" || fail "the moved tree: $out"
# ...and without its program folder the texts are missing: the folder found is its own.
rm -rf "$moved/share/pinvara"
out=$(help_of "$moved")
grep -q '^Usage:' <<<"$out" && fail "the moved tree found texts without its program folder"

# The agenda of the golden fixture through the installed programs, the database template included.
PINVARA_PROGRAM_DIR=$usr/share/pinvara "$golden" "$usr/bin/pinvara" "$source/tests/cli/fixture.sql" \
  "$source/tests/cli/expected/agenda_2007-12-28.txt" -- --agenda --date 2007-12-28 ||
  fail "the installed agenda differs from the expected one"

[ $failures -eq 0 ] && echo "install tree: all checks passed"
exit $((failures > 0))
