"""The program finds the sound server where any of its clients would.

Each runs on the sound server that --sound-server names: pulseaudio or pipewire
(tests/desktop/sound_servers.py).  The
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

from tests.sound import notes
from tests.sound.notes import frequency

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


def test_over_tcp(desktop, server_class):
    def tell(server, socket):
        port = free_port()
        assert (server.pactl("load-module", "module-native-protocol-tcp", "port=%d" % port, "listen=127.0.0.1",
                             "auth-anonymous=1") is not None), "the server would not listen on TCP port %d" % port
        nowhere = os.path.join(desktop.tmp, "nowhere.socket")
        return {"PULSE_SERVER": "unix:%s tcp:127.0.0.1:%d" % (nowhere, port)}
    heard_when_told(desktop, server_class, "over-tcp", tell)


def test_client_conf(desktop, server_class):
    def tell(server, socket):
        conf = os.path.join(desktop.tmp, "client.conf")
        with open(conf, "w") as f:
            f.write("default-server = unix:%s\nautospawn = no\n" % socket)
        return {"PULSE_SERVER": None, "PULSE_CLIENTCONFIG": conf}
    heard_when_told(desktop, server_class, "client-conf", tell)

