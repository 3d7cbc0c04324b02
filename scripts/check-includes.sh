#!/usr/bin/env bash
# Checks that every #include "…" of the game's sources points the way the layers allow:
#
#   engine       → nothing of the game
#   board        → engine
#   progression  → board, engine (lives, daily rewards, the lucky spin: rules over the wall clock)
#   services     → engine, server (the embedded backend)
#   ads          → services, engine
#   sim          → ads, services, engine (the interfaces it stands in behind)
#   meta/audio   → board, services, engine
#   meta/ui      → meta/audio, board, services, ads, engine
#   meta/<scene> (play, map, tutorial, …) → meta/ui, meta/audio, progression, board, services,
#                ads, engine; never another scene's folder
#   server       → engine
#   app          → anything; nothing includes app, and only app includes sim
#   tools        → anything but app and sim
#
# Each area may include itself. Prints every include that breaks a rule and exits 1 if any
# does. Takes a moment: CI runs it before building. Checks the tree it lies in, or ROOT.
#
#   bash scripts/check-includes.sh [ROOT]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' src server tools 2>/dev/null |
  awk '
    # The area of a source file or an include path: its first folder, or meta/<folder>.
    function area(path,   parts, n) {
        n = split(path, parts, "/")
        if (parts[1] == "src") { path = substr(path, 5); n = split(path, parts, "/") }
        if (parts[1] == "meta" && n > 2) return "meta/" parts[2]
        return parts[1]
    }
    function allowed(from, to,   may) {
        if (from == to || from == "app") return 1
        if (to == "app" || to == "sim") return 0
        if (from == "tools") return 1
        may = from in rules ? rules[from] : (from ~ /^meta\// ? rules["meta/scene"] : "")
        return index(" " may " ", " " to " ") > 0
    }
    BEGIN {
        rules["engine"] = ""
        rules["board"] = "engine"
        rules["progression"] = "board engine"
        rules["services"] = "engine server"
        rules["ads"] = "services engine"
        rules["sim"] = "ads services engine"
        rules["meta/audio"] = "board services engine"
        rules["meta/ui"] = "meta/audio board services ads engine"
        rules["meta/scene"] = "meta/ui meta/audio progression board services ads engine"
        rules["server"] = "engine"
        split("engine board progression services ads sim app meta server", names, " ")
        for (n in names) known[names[n]]
    }
    {
        file = $0; sub(/:.*/, "", file)
        line = $0; sub(/^[^:]*:/, "", line); number = line; sub(/:.*/, "", number)
        included = line; sub(/^[^"]*"/, "", included); sub(/".*/, "", included)
        split(included, first, "/")
        if (!(first[1] in known) || index(included, "/") == 0) next  # beside the file, or a library
        from = area(file); to = area(included)
        if (from != "app" && from != "tools" && from !~ /^meta\// && !(from in rules)) {
            printf "%s: the folder %s has no rule here: add one\n", file, from
            broken++
            next
        }
        if (!allowed(from, to)) {
            printf "%s:%s: %s may not include %s (\"%s\")\n", file, number, from, to, included
            broken++
        }
    }
    END {
        if (broken) { printf "%d include(s) against the layers\n", broken; exit 1 }
    }'
