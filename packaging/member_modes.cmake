# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Run by CPack on the Debian package once it is packed. CPack gives the package's three members
# (debian-binary, control.tar.gz, data.tar.gz) the modes its files had on disk, which the umask of
# the one who packs decides; dpkg-deb writes them 0644 always, and so do we, so that one commit
# gives the same bytes under any umask. Each member's header is 60 bytes with the mode in octal
# at byte 40, and members are padded to an even length.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    execute_process(
        COMMAND perl -e [[
            open(my $f, '+<:raw', $ARGV[0]) or die "$ARGV[0]: $!\n";
            my ($magic, $header, $at) = ('', '', 8);
            read($f, $magic, 8) == 8 && $magic eq "!<arch>\n" or die "$ARGV[0]: not an ar archive\n";
            while (read($f, $header, 60) == 60) {
                substr($header, 58, 2) eq "`\n" or die "$ARGV[0]: a damaged member header\n";
                seek($f, $at + 40, 0);
                print $f sprintf('%-8s', '100644');
                my $size = substr($header, 48, 10) + 0;
                $at += 60 + $size + ($size % 2);
                seek($f, $at, 0);
            }
            close($f) or die "$ARGV[0]: $!\n";
        ]] "${package}"
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
