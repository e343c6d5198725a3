#!/usr/bin/python3
"""The program finds the sound server where any of its clients would.

usage: server_addresses.py WHEEZLE SCREENSHOT_DIR TONE_SAMPLES SERVER

SERVER is pulseaudio or pipewire (tests/desktop/sound_servers.py).  The
server also listens on a TCP port of loopback; the program is told where
it is in one of the ways a user tells any client, and a note must be
heard whole:

  over tcp: PULSE_SERVER lists a socket that leads nowhere first, then
  "tcp:127.0.0.1:PORT".

  client.conf: PULSE_SERVER unset; the client configuration the user
  names (PULSE_CLIENTCONFIG) says default-server = the server's socket.
"""
import os
import socket as sockets
import sys

from tests.sound import notes
from tests.sound.notes import check, frequency

KEY = 106


def free_port():
    with sockets.socket(sockets.AF_INET, sockets.SOCK_STREAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def heard_when_told(d, Server, name, tell):
    """Starts the server, tells the program where it is with the
    environment tell(server, socket) gives, and plays a note."""
    with notes.playing(d, Server, name, tell) as (server, keyboard):
        line = notes.press(d, keyboard, KEY)[0]
        print("%s: %s" % (name, line))
        notes.expect_heard(line, name)
        notes.expect_whole(notes.wait_notes(server, 1), [frequency(KEY)], name)


def over_tcp(d, Server):
    def tell(server, socket):
        port = free_port()
        check(server.pactl("load-module", "module-native-protocol-tcp", "port=%d" % port, "listen=127.0.0.1",
                           "auth-anonymous=1") is not None, "the server would not listen on TCP port %d" % port)
        nowhere = os.path.join(d.tmp, "nowhere.socket")
        return {"PULSE_SERVER": "unix:%s tcp:127.0.0.1:%d" % (nowhere, port)}
    heard_when_told(d, Server, "over-tcp", tell)


def client_conf(d, Server):
    def tell(server, socket):
        conf = os.path.join(d.tmp, "client.conf")
        with open(conf, "w") as f:
            f.write("default-server = unix:%s\nautospawn = no\n" % socket)
        return {"PULSE_SERVER": None, "PULSE_CLIENTCONFIG": conf}
    heard_when_told(d, Server, "client-conf", tell)


CASES = {"over-tcp": over_tcp, "client-conf": client_conf}

if __name__ == "__main__":
    sys.exit(notes.run_cases(CASES, __doc__.splitlines()[2].split(": ", 1)[1]))
