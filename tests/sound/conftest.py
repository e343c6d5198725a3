"""The sound tests hold what they record against the samples the program
synthesizes, which notes.py gets from the tool --tone-samples names."""
import pytest

from tests.sound import notes


@pytest.fixture(autouse=True)
def synthesized_samples(tone_samples):
    notes.TONE_SAMPLES = tone_samples
