#!/usr/bin/perl
# Runs in the Wine guest: relays every connection to ADDRESS:PORT to the same
# port on 127.0.0.1, where gaugehost serve listens. The guest's user-mode
# network delivers the host's forwarded connections to the guest's own
# address, never to its loopback, and the server must not listen elsewhere.
# Prints one line once it listens.
#   forward-port.pl ADDRESS PORT
use strict;
use warnings;
use IO::Select;
use IO::Socket::INET;

@ARGV == 2 or die "usage: $0 ADDRESS PORT\n";
my ($address, $port) = @ARGV;
my $listener = IO::Socket::INET->new(LocalAddr => $address, LocalPort => $port, Proto => 'tcp',
    Listen => 16, ReuseAddr => 1) or die "forward-port: cannot listen on $address:$port: $@\n";
$| = 1;
print "forwarding $address:$port to 127.0.0.1:$port\n";
$SIG{CHLD} = 'IGNORE';

# Both ways until both have ended; an end on one side is passed on as an end
# of writing, so that a request still gets its answer.
sub relay {
    my ($client) = @_;
    my $server = IO::Socket::INET->new(PeerAddr => '127.0.0.1', PeerPort => $port, Proto => 'tcp') or return;
    my %other = ($client => $server, $server => $client);
    my $open = IO::Select->new($client, $server);
    while ($open->count) {
        for my $from ($open->can_read) {
            my $to = $other{$from};
            my $read = sysread($from, my $buffer, 65536);
            if (!$read) {
                $open->remove($from);
                shutdown($to, 1);
                next;
            }
            for (my $sent = 0; $sent < $read;) {
                my $written = syswrite($to, $buffer, $read - $sent, $sent);
                return unless defined $written;
                $sent += $written;
            }
        }
    }
}

while (1) {
    my $client = $listener->accept or next;
    my $child = fork;
    if (defined $child && $child == 0) {
        close $listener;
        # A peer gone mid-write ends only this connection.
        $SIG{PIPE} = 'IGNORE';
        relay($client);
        exit 0;
    }
    close $client;
}
