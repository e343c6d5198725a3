#!/usr/bin/python3
"""The native program's own options, answered before any window opens (so
no display is given here): --version and --help on stdout with status 0,
an unknown option as one line on stderr with status 2.

    test_command_line.py WHEEZLE VERSION
"""
import os
import subprocess
import sys
import unittest

program = None
version = None


def run(*arguments):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    return subprocess.run([program, *arguments], env=env, capture_output=True, text=True, timeout=30)


class Options(unittest.TestCase):
    def test_version(self):
        result = run("--version")
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "wheezle %s\n" % version, ""))

    def test_help_names_the_options_and_the_environment(self):
        result = run("--help")
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertTrue(result.stdout.startswith("Usage: wheezle"), result.stdout)
        for name in ("--help", "--version", "WHEEZLE_SCALE", "WHEEZLE_HOST_INFO",
                     "SDL_VIDEODRIVER", "PULSE_SERVER", "SDL_AUDIODRIVER"):
            self.assertIn(name, result.stdout)

    def test_the_first_option_decides(self):
        cases = [
            (["--bogus"], 2, "", "unknown option --bogus"),
            (["--versions"], 2, "", "unknown option --versions"),
            (["--", "--version"], 2, "", "unknown option --"),
            (["note", "--version"], 0, "wheezle %s\n" % version, None),
            (["--help", "--bogus"], 0, None, None),
            (["--bogus", "--help"], 2, "", "unknown option --bogus"),
        ]
        for arguments, status, stdout, stderr in cases:
            with self.subTest(arguments=arguments):
                result = run(*arguments)
                self.assertEqual(result.returncode, status)
                if stdout is not None:
                    self.assertEqual(result.stdout, stdout)
                if stderr is not None:
                    self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                    self.assertIn(stderr, result.stderr)

    def test_other_arguments_still_start_the_program(self):
        # Without a display the program gets as far as the host: status 1
        # and the reason, not a complaint about the argument.
        result = run("-x", "file.txt")
        self.assertEqual(result.returncode, 1)
        self.assertIn("cannot open a window", result.stderr)
        self.assertNotIn("unknown option", result.stderr)


if __name__ == "__main__":
    program, version = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
