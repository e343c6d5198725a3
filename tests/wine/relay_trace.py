"""Reads the calls a program made from Wine's relay trace.

Wine, run with WINEDEBUG=+relay and the registry value RelayInclude naming
a few functions, writes one line for each call of those functions:

    0024:Call user32.ShowWindow(0002005e,00000006) ret=0040292c

that is the calling thread, the module and function, the arguments as
32-bit hexadecimal words and the address the call returns to.  Only calls
whose return address lies in the program's own image and that run on its
thread are the program's: the platform's calls among its own modules, and
those of the driver's probe library loaded into the program, fall outside.
"""

import re
from typing import NamedTuple

CALL_LINE = re.compile(
    r"^(?P<thread>[0-9a-f]+):Call (?P<module>[\w.]+)\.(?P<function>\w+)"
    r"\((?P<args>[^)]*)\) ret=(?P<ret>[0-9a-f]+)$")

# Beep lives in kernelbase in this Wine; kernel32's export forwards to it,
# and the trace names the module the program imported it from (KERNEL32).
# Both names mean the same call.
MODULE_ALIASES = {"kernelbase": "kernel32"}


class Call(NamedTuple):
    function: str          # "user32.ShowWindow", module in lower case
    args: tuple            # the argument words as unsigned integers
    thread: int
    ret: int

    def __str__(self):
        return "%s(%s)" % (self.function, ", ".join(str(a) for a in self.args))


def parse_line(line):
    """The Call of one trace line, or None when the line is no call."""
    match = CALL_LINE.match(line.rstrip("\n"))
    if not match:
        return None
    module = match["module"].lower()
    module = MODULE_ALIASES.get(module, module)
    args = tuple(int(a, 16) for a in match["args"].split(",")) if match["args"] else ()
    return Call("%s.%s" % (module, match["function"]), args,
                int(match["thread"], 16), int(match["ret"], 16))


def program_calls(path, thread, image_start, image_end):
    """The program's own calls, in order, from the trace file at path."""
    calls = []
    with open(path, errors="replace") as trace:
        for line in trace:
            call = parse_line(line)
            if (call and call.thread == thread
                    and image_start <= call.ret < image_end):
                calls.append(call)
    return calls
