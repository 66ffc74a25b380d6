#!/bin/sh
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The simulator's libraries depend one way only: cli -> output -> run -> stats -> machine. A
# file includes headers of its own library and of those below it, never of one above; the
# figures need neither the history nor a file, a thread or the command line.
# usage: layers.sh SIM_SOURCE_DIR
sim=$1
status=0
# library: the sim/ folders and other headers it may include
check() {
    lib=$1
    allowed=$2
    for file in "$sim/$lib"/*.h "$sim/$lib"/*.cpp; do
        [ -e "$file" ] || continue
        grep -o '#include *[<"][^">]*[">]' "$file" | sed 's/#include *[<"]//; s/[">]$//' |
            while read -r header; do
                case $header in
                    sim/*)
                        folder=$(echo "$header" | cut -d/ -f2)
                        case " $allowed " in
                            *" sim/$folder "*) ;;
                            *) echo "$file includes $header, above sim/$lib"; exit 1 ;;
                        esac ;;
                    history/*|CLI/*|openssl/*|nlohmann/*|thread|mutex|fstream|filesystem|QtCore/*|Q*)
                        case " $allowed " in
                            *" $(echo "$header" | cut -d/ -f1) "*) ;;
                            *) echo "$file includes $header, which sim/$lib does without"; exit 1 ;;
                        esac ;;
                esac
            done || status=1
    done
}
check stats "sim/stats"
check run "sim/stats sim/run nlohmann openssl thread mutex filesystem fstream"
check output "sim/stats sim/run sim/output history nlohmann mutex filesystem fstream"
check cli "sim/stats sim/run sim/output sim/cli history CLI nlohmann thread filesystem fstream"
# main.cpp: anything of the simulator.
exit $status
