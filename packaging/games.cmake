# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Run by CPack on the staged tree of the Debian package, before it is packed:
# - the programs move from the install's bin folder to /usr/games, where Debian puts games, and
#   the desktop entry starts them from there (a home install keeps them in bin/, on its PATH);
# - /usr/share/doc/marovel holds Debian's copyright file and the changelog made from NEWS, in
#   place of NEWS itself;
# - every time in the package is the last commit's (SOURCE_DATE_EPOCH, unless the caller set
#   it), or the release day's outside a git clone, so one commit always gives the same bytes.
set(stage "${CPACK_TEMPORARY_DIRECTORY}")
# What is made here is 0755 a folder and 0644 a file whatever the umask of the one who packs.
# (Copied with file(COPY): file(INSTALL) would put them under DESTDIR, which CPack sets to this
# very tree.)
set(folder_permissions OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                       WORLD_EXECUTE)
# Where the install put the programs: bin/, or games/ already (CMAKE_INSTALL_BINDIR=games).
set(bin "${stage}/${CPACK_MAROVEL_BINDIR}")
if(NOT IS_DIRECTORY "${bin}")
    message(FATAL_ERROR "games.cmake: no ${CPACK_MAROVEL_BINDIR} in the staged tree ${stage}")
endif()
if(NOT bin STREQUAL "${stage}/usr/games")
    file(MAKE_DIRECTORY "${stage}/usr/games")
    file(CHMOD "${stage}/usr/games" PERMISSIONS ${folder_permissions})
    file(GLOB programs "${bin}/*")
    foreach(program IN LISTS programs)
        get_filename_component(name "${program}" NAME)
        file(RENAME "${program}" "${stage}/usr/games/${name}")
    endforeach()
    file(REMOVE_RECURSE "${bin}")
endif()

set(doc "${stage}/usr/share/doc/marovel")
file(REMOVE "${doc}/NEWS")
file(MAKE_DIRECTORY "${doc}")
file(CHMOD "${doc}" PERMISSIONS ${folder_permissions})
file(COPY ${CPACK_MAROVEL_DOCS} DESTINATION "${doc}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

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
