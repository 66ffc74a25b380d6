#!/usr/bin/perl
# SPDX-FileCopyrightText: 2026 Marovel developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# help2man runs this in place of a program (named by MAROVEL_MAN_PROGRAM), so that the manual
# page is made from the program's own --help without mangling it:
#   --version  the program's own;
#   --help     the program's own, in the GNU layout help2man reads: CLI11's "Excludes:" and
#              "Needs:" move after the option's text, "-h,--help" gets its space, the value
#              list of an option goes (its text names the values), the footer of examples goes
#              (the page has an EXAMPLES section); the "Keys:" block goes too, for
#   --keys FILE  writes the "Keys:" block of --help as the page's KEYS section into FILE, an
#              include file of help2man, so that the page and --help list the same keys.
# And once help2man is done:
#   --tidy PAGE  starts the text of every tagged paragraph on a line of its own, so that a short
#              option such as --json does not run into its text.
use strict;
use warnings;

if (($ARGV[0] // '') eq '--tidy') {
    my $page = $ARGV[1] or die "usage: help-for-man.pl --tidy PAGE\n";
    local $/;
    open(my $f, '<', $page) or die "help-for-man: $page: $!\n";
    my $text = <$f>;
    close($f);
    $text =~ s/^(\.TP\n[^\n]*\n)(?!\.br\n)/$1.br\n/mg;
    open($f, '>', $page) or die "help-for-man: $page: $!\n";
    print $f $text;
    close($f) or die "help-for-man: $page: $!\n";
    exit 0;
}

my $program = $ENV{MAROVEL_MAN_PROGRAM}
  or die "help-for-man: MAROVEL_MAN_PROGRAM is not set\n";
my $mode = shift // '';
if ($mode eq '--version') {
    exec $program, '--version' or die "help-for-man: cannot run $program: $!\n";
}
die "usage: help-for-man.pl --help|--version|--keys\n"
  unless $mode eq '--help' || $mode eq '--keys';

open(my $in, '-|', $program, '--help') or die "help-for-man: cannot run $program: $!\n";
my @lines = <$in>;
close($in) or die "help-for-man: $program --help failed\n";
chomp @lines;

# The Keys block: from "Keys:" to the next empty line.
my (@keys, @rest);
my $inKeys = 0;
for (@lines) {
    if (/^Keys:$/) { $inKeys = 1; next }
    $inKeys = 0 if $inKeys && /^$/;
    if   ($inKeys) { push @keys, $_ }
    else           { push @rest, $_ }
}

sub roff {
    my ($text) = @_;
    $text =~ s/\\/\\\\/g;
    $text =~ s/-/\\-/g;
    $text =~ s/^([.'])/\\&$1/;
    return $text;
}

if ($mode eq '--keys') {
    my $file = shift or die "usage: help-for-man.pl --keys FILE\n";
    die "help-for-man: $program --help has no Keys: block\n" unless @keys;
    my $text = "[KEYS]\n";
    for (@keys) {
        if (/^  (\S(?:.*?\S)?)\s{2,}(\S.*)$/) {
            $text .= ".TP\n.B " . roff($1) . "\n" . roff($2) . "\n";
        } elsif (/^\s+(\S.*)$/) {
            $text .= roff($1) . "\n";
        } else {
            $text .= ".PP\n" . roff($_) . "\n";
        }
    }
    open(my $out, '>', $file) or die "help-for-man: $file: $!\n";
    print $out $text;
    close($out) or die "help-for-man: $file: $!\n";
    exit 0;
}

my $name = $program =~ s{.*/}{}r;
my $pending = '';
my @out;
for (@rest) {
    next if /^(Example|Shards): /;
    next if !@out && /^\Q$name\E: /;    # CLI11's first line repeats the description
    s/^  -h,--help\b/  -h, --help/;
    s/^(  -\S+ [A-Z]\S*):\{[^}]*\}/$1/;
    if (/^  (-\S+(?: [A-Z]\S*)?) (Excludes|Needs): (-\S+)(?: (\S.*))?$/) {
        my $note = $2 eq 'Excludes' ? "(not with $3)" : "(with $3)";
        if (defined $4) {
            $_ = sprintf("  %-26s  %s %s", $1, $4, $note);
        } else {
            $_       = "  $1";
            $pending = $note;
        }
    } elsif ($pending && /^\s{6,}\S/) {
        $_ .= " $pending";
        $pending = '';
    }
    push @out, $_;
}
print map { "$_\n" } @out;
