"""The native program's own options, answered before any window opens (so
no display is given here): --version and --help on stdout with status 0,
an unknown option as one line on stderr with status 2.
"""
import os
import subprocess

import pytest


@pytest.fixture
def run(wheezle):
    def run(*arguments):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        return subprocess.run([wheezle, *arguments], env=env, capture_output=True, text=True, timeout=30)
    return run


def test_version(run, project_version):
    result = run("--version")
    assert (result.returncode, result.stdout, result.stderr) == (0, "wheezle %s\n" % project_version, "")


def test_help_names_the_options_and_the_environment(run):
    result = run("--help")
    assert (result.returncode, result.stderr) == (0, "")
    assert result.stdout.startswith("Usage: wheezle"), result.stdout
    for name in ("--help", "--version", "WHEEZLE_SCALE", "WHEEZLE_HOST_INFO",
                 "SDL_VIDEODRIVER", "PULSE_SERVER", "SDL_AUDIODRIVER"):
        assert name in result.stdout


FIRST_OPTION_CASES = [  # arguments, status, stdout (%s the version), what stderr's one line says
    (["--bogus"], 2, "", "unknown option --bogus"),
    (["--versions"], 2, "", "unknown option --versions"),
    (["--", "--version"], 2, "", "unknown option --"),
    (["note", "--version"], 0, "wheezle %s\n", None),
    (["--help", "--bogus"], 0, None, None),
    (["--bogus", "--help"], 2, "", "unknown option --bogus"),
]


@pytest.mark.parametrize("arguments, status, stdout, stderr", FIRST_OPTION_CASES,
                         ids=[" ".join(case[0]) for case in FIRST_OPTION_CASES])
def test_the_first_option_decides(run, project_version, arguments, status, stdout, stderr):
    result = run(*arguments)
    assert result.returncode == status
    if stdout is not None:
        assert result.stdout == (stdout % project_version if "%s" in stdout else stdout)
    if stderr is not None:
        assert len(result.stderr.splitlines()) == 1, result.stderr
        assert stderr in result.stderr


def test_other_arguments_still_start_the_program(run):
    # Without a display the program gets as far as the host: status 1
    # and the reason, not a complaint about the argument.
    result = run("-x", "file.txt")
    assert result.returncode == 1
    assert "cannot open a window" in result.stderr
    assert "unknown option" not in result.stderr
