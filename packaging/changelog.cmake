# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Writes the Debian changelog of the native package from NEWS: one entry per release, newest
# first, with its items and its date. The newest entry must be this version on its release day.
#
#   cmake -DNEWS=NEWS -DOUTPUT=changelog -DPACKAGE=marovel -DVERSION=0.1
#         -DRELEASE_DATE=2026-12-13 -DMAINTAINER="Name <address>" -P changelog.cmake
foreach(v NEWS OUTPUT PACKAGE VERSION RELEASE_DATE MAINTAINER)
    if(NOT DEFINED ${v})
        message(FATAL_ERROR "changelog.cmake: ${v} is not set")
    endif()
endforeach()

# Empty lines carry nothing: items are told apart by their stars.
file(STRINGS "${NEWS}" lines ENCODING UTF-8)
set(text "")
set(entries 0)
macro(close_entry)
    if(entries GREATER 0)
        string(APPEND text "\n -- ${MAINTAINER}  ${stamp}\n")
    endif()
endmacro()
foreach(line IN LISTS lines)
    if(line MATCHES "^Marovel ([^ ]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
        set(version "${CMAKE_MATCH_1}")
        set(date "${CMAKE_MATCH_2}")
        if(entries EQUAL 0 AND NOT (version STREQUAL VERSION AND date STREQUAL RELEASE_DATE))
            message(FATAL_ERROR "${NEWS}: the newest entry is ${version} of ${date}, "
                                "not ${VERSION} of ${RELEASE_DATE}")
        endif()
        close_entry()
        execute_process(COMMAND date -u -R -d "${date}" OUTPUT_VARIABLE stamp
                        OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        if(entries GREATER 0)
            string(APPEND text "\n")
        endif()
        string(APPEND text "${PACKAGE} (${version}) unstable; urgency=medium\n\n")
        math(EXPR entries "${entries} + 1")
    elseif(line MATCHES "^=+$" OR line STREQUAL "")
    elseif(entries EQUAL 0)
        message(FATAL_ERROR "${NEWS}: \"${line}\" comes before the first release's heading")
    elseif(line MATCHES "^\\* (.*)$")
        string(APPEND text "  * ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^  +(.*)$")
        string(APPEND text "    ${CMAKE_MATCH_1}\n")
    else()
        message(FATAL_ERROR "${NEWS}: \"${line}\" is neither a heading, an item nor its "
                            "continuation")
    endif()
endforeach()
if(entries EQUAL 0)
    message(FATAL_ERROR "${NEWS} holds no release")
endif()
close_entry()
file(WRITE "${OUTPUT}" "${text}")
