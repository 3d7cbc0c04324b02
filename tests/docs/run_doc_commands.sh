#!/usr/bin/env bash
# Runs every command of a document's runnable blocks (fenced code blocks marked `sh test`), so
# the documents cannot drift from the programs.
#   run_doc_commands.sh DOCUMENT SOURCE_DIR BUILD_DIR
# Each block runs on its own under `bash -eu` (no pipefail: `prog | head` is fine, as in a
# reader's shell), in a scratch folder that links to
# every top-level entry of SOURCE_DIR (so `assets/…` reads the tree, and a file a block writes
# lands in the scratch folder), with the build's programs first on PATH and a throw-away HOME
# (so the game's data folder is a fresh one); `build/dev/` in a block stands for BUILD_DIR.
# A failing block fails the test, naming its line.
set -euo pipefail
document=$1 source_dir=$2 build_dir=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

path=""
for program in pemmora pemmora-server pemmora-levels artgen sdl-baseline; do
    found=$(find "$build_dir" -name "$program" -type f -perm -u+x -not -path '*/CMakeFiles/*' | head -n 1)
    [ -n "$found" ] && path="$path$(dirname "$found"):"
done

# Splits the document into blocks: block N goes to $scratch/N.sh, its first line to lines[N].
# A block inside a list item is indented: its lines lose the fence's indentation.
awk -v dir="$scratch" '
    /^[[:space:]]*```/ {
        if (inside) { inside = 0; close(file); next }
        info = $0; sub(/^[[:space:]]*```/, "", info)
        if (info ~ /^sh[[:space:]]+test[[:space:]]*$/) {
            inside = 1; n++; indent = match($0, /[^ ]/) - 1
            file = dir "/" n ".sh"; print NR + 1 > (dir "/" n ".line"); printf "" > file
        }
        next
    }
    inside {
        line = $0
        for (k = 0; k < indent && substr(line, 1, 1) == " "; k++) line = substr(line, 2)
        print line >> file
    }
' "$document"

blocks=0 failed=0
for script in "$scratch"/*.sh; do
    [ -e "$script" ] || break
    number=$(basename "$script" .sh)
    line=$(cat "$scratch/$number.line")
    blocks=$((blocks + 1))
    sed "s#build/dev/#$build_dir/#g" "$script" >"$scratch/run.sh"
    work="$scratch/work$number"
    mkdir -p "$work/.home"
    for entry in "$source_dir"/*; do
        [ "$(basename "$entry")" = build ] || ln -s "$entry" "$work/"
    done
    if ! (cd "$work" && HOME="$work/.home" XDG_DATA_HOME="$work/.home/.local/share" PATH="$path$PATH" \
        bash -eu "$scratch/run.sh") >"$scratch/out" 2>&1; then
        failed=$((failed + 1))
        echo "$document:$line: this block failed:"
        sed 's/^/    /' "$script"
        echo "  its output:"
        tail -n 40 "$scratch/out" | sed 's/^/    /'
    fi
done
if [ "$blocks" -eq 0 ]; then
    echo "$document has no block marked 'sh test'"
    exit 1
fi
echo "$document: $blocks runnable blocks, $failed failed"
[ "$failed" -eq 0 ]
