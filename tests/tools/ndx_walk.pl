#!/usr/bin/perl
# Reads an NDX index with XBase::Index so that the table builder's output is
# checked by a reader that is not ours.
#   ndx_walk.pl walk FILE   one line per entry in index order: record, tab, key
#   ndx_walk.pl seek FILE   for each key on standard input (one a line) the
#                           entry a fetch returns after positioning, or END
# Keys are printed without their trailing blanks.
use strict;
use warnings;
use XBase::Index;

my ($mode, $file) = @ARGV;
die "usage: ndx_walk.pl walk|seek FILE\n" unless defined $file;
my $index = XBase::Index->new($file) or die "ndx_walk.pl: cannot open $file\n";
binmode STDIN;
binmode STDOUT;

sub show {
  my ($key, $recno) = @_;
  if (!defined $recno) {
    print "END\n";
    return;
  }
  $key =~ s/ +$//;
  print "$recno\t$key\n";
}

if ($mode eq 'walk') {
  $index->prepare_select;
  while (my ($key, $recno) = $index->fetch) {
    show($key, $recno);
  }
} elsif ($mode eq 'seek') {
  while (my $line = <STDIN>) {
    chomp $line;
    $index->prepare_select_eq($line);
    show($index->fetch);
  }
} else {
  die "ndx_walk.pl: unknown mode $mode\n";
}
