# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Run by CPack on the staged tree of the Debian package, before it is packed:
# - the programs move from /usr/bin to /usr/games, where Debian puts games, and the desktop
#   entry starts them from there (a home install keeps them in bin/, on the user's PATH);
# - every time in the package is the last commit's (SOURCE_DATE_EPOCH, unless the caller set
#   it), or the release day's outside a git clone, so one commit always gives the same bytes.
set(stage "${CPACK_TEMPORARY_DIRECTORY}")
if(NOT IS_DIRECTORY "${stage}/usr/bin")
    message(FATAL_ERROR "games.cmake: no usr/bin in the staged tree ${stage}")
endif()
file(MAKE_DIRECTORY "${stage}/usr/games")
file(GLOB programs "${stage}/usr/bin/*")
foreach(program IN LISTS programs)
    get_filename_component(name "${program}" NAME)
    file(RENAME "${program}" "${stage}/usr/games/${name}")
endforeach()
file(REMOVE_RECURSE "${stage}/usr/bin")

file(GLOB entries "${stage}/usr/share/applications/*.desktop")
foreach(entry IN LISTS entries)
    file(READ "${entry}" text)
    string(REGEX REPLACE "\nExec=([^/\n])" "\nExec=/usr/games/\\1" text "${text}")
    file(WRITE "${entry}" "${text}")
endforeach()

if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C "${CPACK_MAROVEL_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE status ERROR_QUIET)
    if(NOT status EQUAL 0 OR NOT epoch MATCHES "^[0-9]+$")
        execute_process(COMMAND date -u -d "${CPACK_MAROVEL_RELEASE_DATE}" +%s
                        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
# The times of the files themselves, clamped as dpkg does.
execute_process(COMMAND find "${stage}" -newermt "@$ENV{SOURCE_DATE_EPOCH}"
                        -exec touch --no-dereference --date=@$ENV{SOURCE_DATE_EPOCH} {} +
                COMMAND_ERROR_IS_FATAL ANY)
