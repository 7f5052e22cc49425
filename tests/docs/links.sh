#!/bin/sh
# Every relative link of the README and the doc/ pages names a file of the
# tree, and a "#part" of a page names one of that page's headings (as the
# headings' anchors are made: lower case, punctuation dropped, spaces to "-").
# Links to other sites are not followed. Exits non-zero on a broken link.
set -u
root=${1:?usage: links.sh <source tree>}
cd "$root" || exit 2
broken=0
anchors() {
    grep '^#' "$1" | sed 's/^#* *//' | tr 'A-Z' 'a-z' | sed 's/[^a-z0-9 _-]//g; s/ /-/g'
}
for page in README.md doc/*.md; do
    folder=$(dirname "$page")
    for link in $(grep -o '\]([^)]*)' "$page" | sed 's/^](//; s/)$//; s/ .*//'); do
        case $link in
        http://* | https://* | mailto:*) continue ;;
        esac
        file=${link%%#*}
        part=
        case $link in *'#'*) part=${link#*#} ;; esac
        target=$page
        [ -n "$file" ] && target=$folder/$file
        if [ ! -e "$target" ]; then
            echo "$page: $link: no file $target"
            broken=1
        elif [ -n "$part" ] && ! anchors "$target" | grep -qx -- "$part"; then
            echo "$page: $link: no heading \"$part\" in $target"
            broken=1
        fi
    done
done
[ "$broken" = 0 ] && echo "every relative link resolves"
exit $broken
