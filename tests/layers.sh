#!/bin/sh
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Dependencies run downwards only. The floors, lowest first:
#   io/                whole-file writes and the wall clock, under the history, the window and
#                      the simulator; the rules and the machine need neither
#   rules/             the machine's rules and their theory: plain C++, nothing of the program
#   machine/           the machine, playing its rules
#   history/           the game history over SQLite
#   view/, desktop/    the window (Qt); app/ its main
#   sim/               the simulator: cli -> output -> run -> stats, each above the next
# A file includes headers of its own floor and of those below it, never of one above or beside
# it: the window and the simulator both stand on rules/ and neither includes the other. The
# rules, the machine, the history and the simulator include no Qt header, and the simulator's
# figures need neither the history nor a file, a thread or the command line.
# usage: layers.sh SOURCE_DIR
src=$1
status=0
# check FOLDER "FOLDERS IT MAY INCLUDE" "SYSTEM HEADERS IT MAY INCLUDE" (any: every one)
# Within sim/ the folders are its libraries (sim/stats ...); a header without a folder is one of
# the including file's own folder.
check() {
    dir=$1
    allowed=$2
    system=$3
    for file in "$src/$dir"/*.h "$src/$dir"/*.cpp; do
        [ -e "$file" ] || continue
        grep -o '#include *[<"][^">]*[">]' "$file" | sed 's/#include *[<"]//; s/[">]$//' |
            while read -r header; do
                top=$(echo "$header" | cut -d/ -f1)
                case $top in
                    sim) floor=sim/$(echo "$header" | cut -d/ -f2) ;;
                    io|rules|machine|history|view|desktop|app|tests|bench) floor=$top ;;
                    history/*|CLI|openssl|nlohmann|thread|mutex|fstream|filesystem|QtCore|Q*)
                        floor="<$top>" ;;
                    *) continue ;;
                esac
                case $floor in
                    "<"*)
                        [ "$system" = any ] && continue
                        case " $system " in
                            *" $top "*) ;;
                            *) echo "$file includes $header, which $dir does without"; exit 1 ;;
                        esac ;;
                    *)
                        case " $allowed " in
                            *" $floor "*) ;;
                            *) echo "$file includes $header: $floor is not below $dir"; exit 1 ;;
                        esac ;;
                esac
            done || status=1
    done
}
check io "io" "thread mutex fstream filesystem"
# The chance band keeps the laws it has worked out, for the counter's worker and the window alike.
check rules "rules" "mutex"
check machine "machine rules" ""
check machine/play "machine rules" ""
check history "history machine rules io" "nlohmann openssl thread mutex fstream filesystem"
for dir in view view/counter; do
    check $dir "view history machine rules io" any
done
check desktop "desktop" any
check app "app view desktop history machine rules io" any
check sim/stats "sim/stats machine rules" ""
check sim/run "sim/stats sim/run machine rules io" "nlohmann openssl thread mutex filesystem fstream"
check sim/output "sim/stats sim/run sim/output history machine rules io" "nlohmann mutex filesystem fstream"
check sim/cli "sim/stats sim/run sim/output sim/cli history machine rules io" "CLI nlohmann thread filesystem fstream"
# sim/main.cpp: anything of the simulator, nothing of the window.
check sim "sim/stats sim/run sim/output sim/cli history machine rules io" "CLI nlohmann thread filesystem fstream"
exit $status
