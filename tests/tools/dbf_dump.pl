#!/usr/bin/perl
# Reads a dBASE table with Perl's XBase so that the INN table sync is checked
# by a reader that is not ours.
#   dbf_dump.pl FILE FIELD...   one line per live record: the fields joined
#                               by "|", trailing blanks removed
use strict;
use warnings;
use XBase;

my ($file, @fields) = @ARGV;
die "usage: dbf_dump.pl FILE FIELD...\n" unless @fields;
my $table = XBase->new($file) or die "dbf_dump.pl: cannot open $file: " . XBase->errstr . "\n";
binmode STDOUT;
for my $i (0 .. $table->last_record) {
  my ($deleted, @values) = $table->get_record($i, @fields);
  next if $deleted;
  print join('|', map { my $v = defined $_ ? $_ : ''; $v =~ s/ +$//; $v } @values), "\n";
}
