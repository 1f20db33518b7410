#!/usr/bin/env python3
"""Writes the program's event sounds as WAV files (16-bit PCM, mono,
22,050 Hz): notify.wav, the alert of documents received from another
installation, two soft rising tones of 0.18 s each."""
import math
import struct
import wave

RATE = 22050


def tone(frequency, seconds, volume=0.35):
    n = int(RATE * seconds)
    samples = []
    for i in range(n):
        # A quick rise and a gentle fall, so that no click is heard.
        envelope = min(1.0, i / (RATE * 0.01)) * math.exp(-3.0 * i / n)
        samples.append(volume * envelope * math.sin(2 * math.pi * frequency * i / RATE))
    return samples


def write(path, samples):
    with wave.open(path, 'wb') as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(b''.join(struct.pack('<h', int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


write('notify.wav', tone(880, 0.18) + tone(1175, 0.18))
