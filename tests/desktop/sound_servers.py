"""Sound servers of a test's own, each on a socket path the test chooses.

    server = PulseAudio(tmp, socket, "first")     # or PipeWire(...)
    server.record()                               # its recorders run
    server.notes()                                # [(recorder, samples)]
    server.kill()                                 # at once, as a crash
    fake = FakeServer(socket, "garbage")          # a server gone wrong
    fake.close()

PulseAudio is one `pulseaudio` process with a null sink "nul"; PipeWire is
a private session bus, `pipewire`, `wireplumber` and `pipewire-pulse`
with the same null sink made through its pulse server.  Both record the
sink's monitor with `parec`; PipeWire also with its own `pw-record`.

A long latency: PulseAudio's sink is then a pipe sink whose FIFO the test
drains at the pace of a sound card (the FIFO holds about 1.4 s), and what
the test reads from it is what was heard; PipeWire's graph is made to run
at 16 kHz in periods of 8192 frames, so that every sink lags about half a
second and a stream drains only a period or two after its last sample.

FakeServer listens on a unix socket itself.  Some kinds take the
connection and never speak the protocol; the others relay to a real
PulseAudio of their own and then go wrong.  The relay needs to know the
frames of the native protocol: each is a 20-byte header of five
big-endian words (length of the body, channel, two words of offset,
flags); channel 0xFFFFFFFF carries commands, whose body is tagged values
('L' and a 32-bit word, 'U' and a 64-bit time in microseconds, ...), the
command's number first, then its tag.

Every process here is ended by its pid, also when a test fails.
"""
import fcntl
import os
import random
import signal
import socket as sockets
import struct
import subprocess
import threading
import time

import numpy as np

from tests.desktop.xdesktop import check, wait_for

RATE = 48000
# A graph this slow in periods of 8192 frames lags within what the program
# takes a sink's latency to be at most (2 s past a note).
LAGGING_RATE = 16000
RECORDER_LATENCY_MS = 20

# The native protocol's numbers that the fakes need.
COMMAND_CHANNEL = 0xFFFFFFFF
COMMAND_REPLY = 2
COMMAND_CREATE_PLAYBACK_STREAM = 3
COMMAND_GET_PLAYBACK_LATENCY = 14
COMMAND_SUBSCRIBE_EVENT = 66
HEADER = struct.Struct(">IIIII")


class Recorder:
    """A recording process writing a file; samples() reads what it has."""

    def __init__(self, name, command, path, env, header, output=None):
        """path: the file it records into; output: where its stdout goes
        when that is not the recording."""
        self.name = name
        self.path = path
        self.header = header
        with open(output or path, "wb") as out:
            self.proc = subprocess.Popen(command, env=env, stdout=out, stderr=subprocess.DEVNULL)
        wait_for(lambda: os.path.exists(path), "%s to open its file" % name)

    def samples(self):
        with open(self.path, "rb") as f:
            data = f.read()
        start = 0
        if self.header:  # a WAV file still being written: its samples follow the data chunk's header
            at = data.find(b"data")
            if at < 0:
                return np.zeros(0)
            start = at + 8
        body = data[start:]
        return np.frombuffer(body[: len(body) // 2 * 2], dtype="<i2").astype(np.float64)

    def running(self):
        return len(self.samples()) > RATE // 5

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


class PacedReader:
    """Drains a pipe sink's FIFO at 48000 frames a second, as a sound card
    would; what it read is what was heard, kept in memory."""

    # F_SETPIPE_SZ (linux/fcntl.h): a pipe of this many bytes holds ~1.4 s.
    SET_PIPE_SIZE = 1031
    PIPE_BYTES = 131072

    def __init__(self, path):
        self.name = "paced FIFO"
        os.mkfifo(path)
        self.fd = os.open(path, os.O_RDWR | os.O_NONBLOCK)
        fcntl.fcntl(self.fd, self.SET_PIPE_SIZE, self.PIPE_BYTES)
        self.data = bytearray()
        self.lock = threading.Lock()
        self.running_flag = True
        self.thread = threading.Thread(target=self._drain, daemon=True)
        self.thread.start()

    def _drain(self):
        started = time.monotonic()
        taken = 0
        while self.running_flag:
            due = int((time.monotonic() - started) * RATE) * 2 - taken
            if due >= 2:
                try:
                    chunk = os.read(self.fd, due - due % 2)
                except BlockingIOError:
                    chunk = b""
                # A card plays silence when nothing came: the clock goes on.
                chunk += bytes(due - due % 2 - len(chunk))
                taken += len(chunk)
                with self.lock:
                    self.data += chunk
            time.sleep(0.002)

    def samples(self):
        with self.lock:
            raw = bytes(self.data)
        return np.frombuffer(raw, dtype="<i2").astype(np.float64)

    def running(self):
        return True

    def stop(self):
        self.running_flag = False
        self.thread.join(timeout=2)
        os.close(self.fd)


class Server:
    """What PulseAudio and PipeWire share: a private runtime directory,
    the socket, the recorders, pactl, ending everything by pid."""

    kind = None

    def __init__(self, tmp, socket, name):
        self.tmp = tmp
        self.socket = socket
        self.name = name
        self.runtime = os.path.join(tmp, "%s-%s" % (self.kind, name))
        os.makedirs(self.runtime, mode=0o700)
        self.env = dict(os.environ, HOME=self.runtime, XDG_RUNTIME_DIR=self.runtime,
                        XDG_CONFIG_HOME=os.path.join(self.runtime, "config"),
                        PULSE_RUNTIME_PATH=os.path.join(self.runtime, "pulse"), PULSE_SERVER="unix:" + socket)
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.procs = []      # the server's own processes, in start order
        self.recorders = []
        self.heard = None    # a PacedReader: what a long-latency sink played

    def spawn(self, command, log):
        proc = subprocess.Popen(command, env=self.env, stdout=subprocess.DEVNULL,
                                stderr=open(os.path.join(self.runtime, log), "wb"))
        self.procs.append(proc)
        return proc

    @property
    def client_env(self):
        """What a program's environment needs to play to this server."""
        return {"PULSE_SERVER": "unix:" + self.socket, "SDL_AUDIODRIVER": "pulseaudio"}

    def pactl(self, *args):
        result = subprocess.run(["pactl"] + list(args), env=self.env, capture_output=True, text=True, timeout=20)
        return result.stdout if result.returncode == 0 else None

    def streams(self):
        """The playback streams open on the server, one line each."""
        listed = self.pactl("list", "short", "sink-inputs")
        check(listed is not None, "pactl could not list the %s server's streams" % self.kind)
        return [line for line in listed.splitlines() if line.strip()]

    def playing(self):
        """Whether a program has a stream open on the server."""
        return bool(self.streams())

    def wait_ready(self):
        def answering():
            for proc in self.procs:
                check(proc.poll() is None, "%s %s exited at start: %s" % (self.kind, proc.args[0], self.log()))
            return self.pactl("info") is not None
        wait_for(answering, "the %s server to answer" % self.kind)

    def log(self):
        text = []
        for name in sorted(os.listdir(self.runtime)):
            if name.endswith(".log"):
                with open(os.path.join(self.runtime, name), "rb") as f:
                    text.append("%s: %s" % (name, f.read()[-2000:].decode(errors="replace")))
        return "\n".join(text)

    def parec(self, monitor="nul.monitor", rate=RATE):
        # No sink here rewinds, so the recorder may keep a buffer that rides
        # out a busy machine.
        return Recorder("parec", ["parec", "-d", monitor, "--raw", "--format=s16le", "--rate=%d" % rate,
                                  "--channels=1", "--latency-msec=%d" % RECORDER_LATENCY_MS],
                        os.path.join(self.runtime, "parec.raw"), self.env, header=False)

    def record(self):
        """Starts the recorders; returns once each has recorded a while."""
        self.recorders = self.make_recorders()
        if self.heard:
            # A pipe sink renders only while a stream plays: its monitor has
            # nothing to give until then, but the recorder is connected.
            wait_for(lambda: len((self.pactl("list", "short", "source-outputs") or "").splitlines())
                     >= len(self.recorders), "the recorders to connect to %s" % self.kind)
            return self
        for recorder in self.recorders:
            wait_for(recorder.running, "%s to record on %s" % (recorder.name, self.kind))
        return self

    def recordings(self):
        """[(recorder name, samples)] of every recording of this server."""
        found = [(r.name, r.samples()) for r in self.recorders]
        if self.heard:
            found.append((self.heard.name, self.heard.samples()))
        return found

    def pids(self):
        return [proc.pid for proc in self.procs if proc.poll() is None]

    def stop_signal(self, signum):
        """SIGSTOP or SIGCONT to the process that holds the pulse socket."""
        self.pulse_process().send_signal(signum)

    def kill(self):
        """Ends the server at once, as a crash would, and its recorders."""
        for recorder in self.recorders:
            recorder.stop()
        for proc in reversed(self.procs):
            if proc.poll() is None:
                proc.send_signal(signal.SIGCONT)
                proc.kill()
                proc.wait()
        if self.heard:
            self.heard.stop()
            self.heard = None


class PulseAudio(Server):
    kind = "pulseaudio"

    def __init__(self, tmp, socket, name, long_latency=False, shared_memory=True, rewinds=False):
        super().__init__(tmp, socket, name)
        # Without rewinds: when a stream starts, a sink that rewinds its mix to
        # take the new samples in at once cannot take back from the monitor's
        # recorder what it had handed over already, and the recording would
        # lack up to the recorder's latency of a start that was played whole.
        # A sink that rewinds starts a new stream as soon as a sound card's
        # does, which is what the latency benchmarks measure.
        sink = "module-null-sink sink_name=nul rate=48000 channels=1" + ("" if rewinds else " norewinds=1")
        if long_latency:
            fifo = os.path.join(self.runtime, "sink.fifo")
            self.heard = PacedReader(fifo)
            sink = "module-pipe-sink sink_name=nul file=%s format=s16le rate=48000 channels=1" % fifo
        command = ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                   "--log-target=stderr", "--log-level=error",
                   "-L", "module-native-protocol-unix socket=%s auth-anonymous=1" % socket, "-L", sink]
        if not shared_memory:
            command.append("--disable-shm=yes")  # a relay passes bytes only, no descriptors
        try:
            self.spawn(command, "pulseaudio.log")
            self.wait_ready()
        except BaseException:
            self.kill()
            raise

    def pulse_process(self):
        return self.procs[0]

    def make_recorders(self):
        return [self.parec()]


class PipeWire(Server):
    kind = "pipewire"

    def __init__(self, tmp, socket, name, long_latency=False):
        super().__init__(tmp, socket, name)
        self.rate = LAGGING_RATE if long_latency else RATE
        fragments = os.path.join(self.env["XDG_CONFIG_HOME"], "pipewire", "pipewire-pulse.conf.d")
        os.makedirs(fragments)
        with open(os.path.join(fragments, "socket.conf"), "w") as f:
            f.write('pulse.properties = {\n    server.address = [ "unix:%s" ]\n}\n' % socket)
        bus = os.path.join(self.runtime, "bus")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + bus
        try:
            self.spawn(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + bus],
                       "dbus.log")
            wait_for(lambda: os.path.exists(bus), "the session bus")
            self.spawn(["pipewire"], "pipewire.log")
            wait_for(lambda: os.path.exists(os.path.join(self.runtime, "pipewire-0")), "PipeWire's socket")
            self.spawn(["wireplumber"], "wireplumber.log")
            self.pulse = self.spawn(["pipewire-pulse"], "pipewire-pulse.log")
            self.wait_ready()
            check(self.pactl("load-module", "module-null-sink", "sink_name=nul", "rate=48000", "channels=1"),
                  "PipeWire did not make the null sink")
            wait_for(lambda: "nul" in (self.pactl("list", "short", "sinks") or ""), "the null sink")
            check(self.pactl("set-default-sink", "nul") is not None, "PipeWire did not take the default sink")
            if long_latency:
                for key, value in (("clock.allowed-rates", "[ %d 48000 ]" % LAGGING_RATE),
                                   ("clock.force-rate", str(LAGGING_RATE)),
                                   ("clock.force-quantum", "8192")):
                    subprocess.run(["pw-metadata", "-n", "settings", "0", key, value], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=20)
        except BaseException:
            self.kill()
            raise

    def pulse_process(self):
        return self.pulse

    def make_recorders(self):
        recording = os.path.join(self.runtime, "pw-record.wav")
        pw_record = Recorder("pw-record",
                             ["pw-record", "--target", "nul", "-P", "{ stream.capture.sink = true }",
                              "--rate", str(self.rate), "--channels", "1", "--format", "s16",
                              "--latency", "%dms" % RECORDER_LATENCY_MS,
                              recording],
                             recording, self.env, header=True, output=os.path.join(self.runtime, "pw-record.log"))
        return [self.parec(rate=self.rate), pw_record]


SERVERS = {"pulseaudio": PulseAudio, "pipewire": PipeWire}


def socket_free(path):
    """Removes a socket file that nothing listens on any more (a killed
    server's), so that the next server can bind the same path."""
    if not os.path.exists(path):
        return
    probe = sockets.socket(sockets.AF_UNIX, sockets.SOCK_STREAM)
    try:
        probe.connect(path)
    except OSError:
        os.unlink(path)
    finally:
        probe.close()


# ---- servers gone wrong ----

def frame(body, channel=COMMAND_CHANNEL):
    return HEADER.pack(len(body), channel, 0, 0, 0) + body


def command(number, tag, *words):
    body = b"L" + struct.pack(">I", number) + b"L" + struct.pack(">I", tag)
    for word in words:
        body += b"L" + struct.pack(">I", word)
    return frame(body)


def command_of(body):
    """(command, tag) of a command body, or None."""
    if len(body) < 10 or body[0:1] != b"L" or body[5:6] != b"L":
        return None
    return struct.unpack(">I", body[1:5])[0], struct.unpack(">I", body[6:10])[0]


# An hour: no sink lags so, and a client that waited for it would hang.
ABSURD_LATENCY_USEC = 3600 * 1000000


class FakeServer:
    """A server on a unix socket that goes wrong in one way (KINDS)."""

    KINDS = ("closes", "garbage", "silent", "trickle", "flood", "endless-frame", "notices", "latency")
    RELAYS = ("trickle", "flood", "endless-frame", "notices", "latency")

    def __init__(self, tmp, socket, kind):
        check(kind in self.KINDS, "no such fake server: " + kind)
        self.kind = kind
        self.socket = socket
        self.backend = None
        if kind in self.RELAYS:
            self.backend = PulseAudio(tmp, os.path.join(tmp, "behind-%s.socket" % kind), "behind-" + kind,
                                      shared_memory=False)
        self.open = True
        self.connections = []
        self.lock = threading.Lock()
        self.bytes_sent = 0
        self.listener = sockets.socket(sockets.AF_UNIX, sockets.SOCK_STREAM)
        self.listener.bind(socket)
        self.listener.listen(8)
        self.thread = threading.Thread(target=self._accept, daemon=True)
        self.thread.start()

    def _accept(self):
        while self.open:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            with self.lock:
                self.connections.append(client)
            threading.Thread(target=self._serve, args=(client,), daemon=True).start()

    def _serve(self, client):
        try:
            if self.kind == "closes":
                client.close()
            elif self.kind in ("garbage", "silent"):
                self._answer_without_protocol(client)
            else:
                self._relay(client)
        except OSError:
            pass  # the program hung up: what a server sees every day

    def _answer_without_protocol(self, client):
        noise = random.Random(self.kind)
        while self.open:
            got = client.recv(65536)
            if not got:
                return
            if self.kind == "garbage":
                self._send(client, bytes(noise.getrandbits(8) for _ in range(max(len(got), 64))))

    def _send(self, client, data, lock=None):
        if lock:
            with lock:
                client.sendall(data)
        else:
            client.sendall(data)
        self.bytes_sent += len(data)

    def _relay(self, client):
        server = sockets.socket(sockets.AF_UNIX, sockets.SOCK_STREAM)
        server.connect(self.backend.socket)
        with self.lock:
            self.connections.append(server)
        tags = {"latency": set(), "stream": set()}  # of the program's requests
        writing = threading.Lock()  # one frame at a time to the program
        stream_made = threading.Event()
        threading.Thread(target=self._from_client, args=(client, server, tags), daemon=True).start()
        if self.kind == "notices":
            threading.Thread(target=self._notices, args=(client, writing, stream_made), daemon=True).start()
        while self.open:
            got = read_frame(server)
            if got is None:
                break
            head, body, what = got
            reply_to = what[1] if what and what[0] == COMMAND_REPLY else None
            if self.kind == "latency" and reply_to in tags["latency"]:
                body = absurd_latency(body)
            self._pass_on(client, head + body, writing)
            if reply_to in tags["stream"]:
                if self.kind in ("flood", "endless-frame"):
                    self._flood(client, writing)
                    return
                stream_made.set()

    def _from_client(self, client, server, tags):
        """Passes the program's frames on, noting the tags of the requests
        whose replies the fakes act on."""
        while self.open:
            got = read_frame(client)
            if got is None:
                break
            head, body, what = got
            if what and what[0] == COMMAND_GET_PLAYBACK_LATENCY:
                tags["latency"].add(what[1])
            if what and what[0] == COMMAND_CREATE_PLAYBACK_STREAM:
                tags["stream"].add(what[1])
            server.sendall(head + body)
        server.close()

    def _pass_on(self, client, data, writing):
        if self.kind == "trickle":
            for i in range(len(data)):
                self._send(client, data[i:i + 1], writing)
                time.sleep(0.002)
        else:
            self._send(client, data, writing)

    def _flood(self, client, writing):
        """Bytes without end once the stream is made: well-formed frames'
        worth of noise, or one frame whose body never ends."""
        noise = bytes(random.Random(self.kind).getrandbits(8) for _ in range(65536))
        if self.kind == "endless-frame":
            self._send(client, HEADER.pack(0xFFFFFFF0, 0, 0, 0, 0), writing)
        while self.open:
            self._send(client, noise, writing)

    def _notices(self, client, writing, stream_made):
        """Well-formed notices without end, between the real server's frames."""
        stream_made.wait()
        notice = command(COMMAND_SUBSCRIBE_EVENT, COMMAND_CHANNEL, 0x0002, 0) * 256
        try:
            while self.open:
                self._send(client, notice, writing)
        except OSError:
            pass  # the program hung up on the noise, as it should

    def close(self):
        """Goes away: the socket closed and its file removed (once: a good
        server may have the path by the next call)."""
        if not self.open:
            return
        self.open = False
        try:
            self.listener.shutdown(sockets.SHUT_RDWR)
        except OSError:
            pass
        self.listener.close()
        with self.lock:
            for connection in self.connections:
                try:
                    connection.shutdown(sockets.SHUT_RDWR)
                except OSError:
                    pass
                connection.close()
        self.thread.join(timeout=5)
        if os.path.exists(self.socket):
            os.unlink(self.socket)
        if self.backend:
            self.backend.kill()


def read_frame(connection):
    """(header, body, (command, tag) or None) of the next frame, or None
    once the connection ends."""
    head = read_exactly(connection, HEADER.size)
    if head is None:
        return None
    length, channel = HEADER.unpack(head)[:2]
    body = read_exactly(connection, length)
    if body is None:
        return None
    return head, body, command_of(body) if channel == COMMAND_CHANNEL else None


def read_exactly(connection, count):
    data = b""
    while len(data) < count:
        try:
            chunk = connection.recv(count - len(data))
        except OSError:
            return None
        if not chunk:
            return None
        data += chunk
    return data


def absurd_latency(body):
    """A latency reply with its sink latency (the first value after the
    command and tag, a 'U') made an hour."""
    if len(body) >= 19 and body[10:11] == b"U":
        return body[:11] + struct.pack(">Q", ABSURD_LATENCY_USEC) + body[19:]
    return body


def resident_kib(pid):
    """VmRSS of a process, in KiB."""
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    check(False, "no VmRSS for process %d" % pid)
