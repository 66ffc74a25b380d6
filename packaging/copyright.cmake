# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# REUSE-IgnoreStart (the lines below read the tags; they are not this file's)
#
# Writes the package's machine-readable copyright file (Debian's copyright format 1.0) from the
# facts the tree keeps for REUSE: the package and the annotations of REUSE.toml (the comment
# above each is its paragraph's Comment), the SPDX lines of the files that are not under the
# project's licence, and the licences in LICENSES/. With -DDEP5=ON, only the header and the
# annotations' paragraphs: the .reuse/dep5 that a reuse older than REUSE.toml reads.
#
#   cmake -DSOURCE_DIR=. -DOUTPUT=copyright [-DDEP5=ON] -P copyright.cmake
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

# REUSE.toml, as this tree writes it: one key a line, each annotation's paths in one list.
# Its `**` (any depth) is the copyright format's `*`; a `*` of ours never stands before a `/`.
set(toml "${SOURCE_DIR}/REUSE.toml")
file(STRINGS "${toml}" lines ENCODING UTF-8)
set(comment "")
set(paragraphs "")
set(paragraph "")
macro(close_paragraph)
    if(paragraph)
        if(NOT files OR NOT owner OR NOT license)
            message(FATAL_ERROR "${toml}: an annotation lacks its path, copyright or licence")
        endif()
        string(APPEND paragraphs "\nFiles: ${files}\nCopyright: ${owner}\nLicense: ${license}\n")
        if(paragraph_comment)
            string(APPEND paragraphs "Comment: ${paragraph_comment}\n")
        endif()
    endif()
endmacro()
foreach(line IN LISTS lines)
    if(line MATCHES "^# SPDX-")
    elseif(line MATCHES "^# ?(.*)$")
        if(comment)
            string(APPEND comment "\n ")
        endif()
        string(APPEND comment "${CMAKE_MATCH_1}")
    elseif(line STREQUAL "[[annotations]]")
        close_paragraph()
        set(paragraph ON)
        set(paragraph_comment "${comment}")
        set(comment "")
        set(files "")
        set(owner "")
        set(license "")
    elseif(line MATCHES "^path = (.*)$")
        string(REGEX MATCHALL "\"[^\"]*\"" paths "${CMAKE_MATCH_1}")
        list(TRANSFORM paths REPLACE "^\"(.*)\"$" "\\1")
        list(TRANSFORM paths REPLACE "\\*\\*" "*")
        list(JOIN paths " " files)
    elseif(line MATCHES "^SPDX-FileCopyrightText = \"(.*)\"$")
        set(owner "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^SPDX-License-Identifier = \"(.*)\"$")
        set(license "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^SPDX-PackageName = \"(.*)\"$")
        set(package_name "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^SPDX-PackageSupplier = \"(.*)\"$")
        set(package_contact "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^SPDX-PackageDownloadLocation = \"(.*)\"$")
        set(package_source "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^(version|precedence) = ")
        set(comment "")
    elseif(NOT line STREQUAL "")
        message(FATAL_ERROR "${toml}: copyright.cmake does not read \"${line}\"")
    endif()
endforeach()
close_paragraph()
foreach(v package_name package_contact package_source)
    if(NOT DEFINED ${v})
        message(FATAL_ERROR "${toml}: the package's ${v} is missing")
    endif()
endforeach()

set(header "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${package_name}
Upstream-Contact: ${package_contact}
Source: ${package_source}
")
if(DEP5)
    file(WRITE "${OUTPUT}" "${header}${paragraphs}")
    return()
endif()
set(text "${header}\nFiles: *\nCopyright: ${project_copyright}\nLicense: ${project_license}\n")
string(APPEND text "${paragraphs}")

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
