# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every library has an include root of its own in the build tree, holding a link to its folder
# and nothing else: "history/store.h" is found by the history's own sources and by the targets
# that link the history, and by no other. An include of a library a target does not link (a
# floor above its own, or the window from the simulator) is then not found, and the build stops
# there, before any test runs. tests/layers.sh still checks the whole tree, for what links
# cannot tell: the system headers each floor does without, and the files of a folder that a
# library of the same link shares (machine/play beside machine/).

# marovel_folder_root(VARIABLE NAME FOLDER...): makes the root NAME holding the FOLDERs
# (sim/stats ...) under their paths from the top of the tree, and sets VARIABLE to it.
function(marovel_folder_root variable name)
    set(root ${PROJECT_BINARY_DIR}/include-roots/${name})
    foreach(folder IN LISTS ARGN)
        set(link ${root}/${folder})
        get_filename_component(parent ${link} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        # Made anew at every configure, so a link left by another tree never stands in.
        file(REMOVE ${link})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
    endforeach()
    set(${variable} ${root} PARENT_SCOPE)
endfunction()

# marovel_include_root(TARGET FOLDER...): TARGET's headers are its FOLDERs, included by their
# path from the top of the tree, for TARGET and whoever links it.
function(marovel_include_root target)
    marovel_folder_root(root ${target} ${ARGN})
    # The headers are named in the programs' debugging information and __FILE__ as they stand
    # in the tree (./history/x.h), not by the root they were found through, as the sources are.
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
        target_compile_options(${target} INTERFACE -ffile-prefix-map=${root}=.)
    else()
        target_include_directories(${target} PUBLIC ${root})
        target_compile_options(${target} PUBLIC -ffile-prefix-map=${root}=.)
    endif()
endfunction()
