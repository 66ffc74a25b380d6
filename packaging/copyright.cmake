# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# REUSE-IgnoreStart (the lines below read the tags; they are not this file's)
#
# Writes the package's machine-readable copyright file (Debian's copyright format 1.0) from the
# facts the tree keeps for REUSE: the header and the paragraphs of .reuse/dep5, the SPDX lines
# of the files that are not under the project's licence, and the licences in LICENSES/.
#
#   cmake -DSOURCE_DIR=. -DOUTPUT=copyright -P copyright.cmake
foreach(v SOURCE_DIR OUTPUT)
    if(NOT DEFINED ${v})
        message(FATAL_ERROR "copyright.cmake: ${v} is not set")
    endif()
endforeach()

# Every file carries these lines unless it says otherwise.
set(project_copyright "2026 Marovel developers")
set(project_license "GPL-3.0-or-later")
# Files under another licence than the project's (their SPDX lines say which).
set(other_files packaging/marovel.metainfo.xml.in)

# .reuse/dep5 is itself in the copyright format: its first paragraph is the header, the others
# name the files that cannot carry a comment.
file(READ "${SOURCE_DIR}/.reuse/dep5" dep5)
string(REGEX REPLACE "\n\n+" "\n\n" dep5 "${dep5}")
string(FIND "${dep5}" "\n\n" end_of_header)
string(SUBSTRING "${dep5}" 0 ${end_of_header} header)
math(EXPR rest_begin "${end_of_header} + 2")
string(SUBSTRING "${dep5}" ${rest_begin} -1 paragraphs)
string(STRIP "${paragraphs}" paragraphs)

set(text "${header}\n\nFiles: *\nCopyright: ${project_copyright}\nLicense: ${project_license}\n")
string(APPEND text "\n${paragraphs}\n")

set(licenses ${project_license})
foreach(path IN LISTS other_files)
    file(STRINGS "${SOURCE_DIR}/${path}" owners REGEX "SPDX-FileCopyrightText: ")
    file(STRINGS "${SOURCE_DIR}/${path}" license REGEX "SPDX-License-Identifier: ")
    list(TRANSFORM owners REPLACE ".*SPDX-FileCopyrightText: ([^>]*[^ >-]).*" "\\1")
    string(REGEX REPLACE ".*SPDX-License-Identifier: ([A-Za-z0-9.+-]+).*" "\\1" license
                         "${license}")
    if(NOT owners OR NOT license)
        message(FATAL_ERROR "${path} has no SPDX lines")
    endif()
    list(JOIN owners "\n " owners)
    string(APPEND text "\nFiles: ${path}\nCopyright: ${owners}\nLicense: ${license}\n")
    list(APPEND licenses ${license})
endforeach()
list(REMOVE_DUPLICATES licenses)

foreach(license IN LISTS licenses)
    if(NOT EXISTS "${SOURCE_DIR}/LICENSES/${license}.txt")
        message(FATAL_ERROR "LICENSES/${license}.txt is missing")
    endif()
    if(license STREQUAL "GPL-3.0-or-later")
        set(body
" This program is free software: you can redistribute it and/or modify it
 under the terms of the GNU General Public License as published by the Free
 Software Foundation, either version 3 of the License, or (at your option)
 any later version.
 .
 This program is distributed in the hope that it will be useful, but WITHOUT
 ANY WARRANTY; without even the implied warranty of MERCHANTABILITY or
 FITNESS FOR A PARTICULAR PURPOSE. See the GNU General Public License for
 more details.
 .
 On Debian systems, the complete text of the GNU General Public License
 version 3 can be found in \"/usr/share/common-licenses/GPL-3\".")
    elseif(license STREQUAL "CC0-1.0")
        set(body
" To the extent possible under law, the authors have dedicated all copyright
 and related and neighboring rights to this file to the public domain
 worldwide. This file is distributed without any warranty.
 .
 On Debian systems, the complete text of the Creative Commons CC0 1.0
 Universal licence can be found in \"/usr/share/common-licenses/CC0-1.0\".")
    else()
        message(FATAL_ERROR "copyright.cmake does not know the licence ${license}")
    endif()
    string(APPEND text "\nLicense: ${license}\n${body}\n")
endforeach()
file(WRITE "${OUTPUT}" "${text}")
# REUSE-IgnoreEnd
