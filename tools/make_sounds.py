#!/usr/bin/env python3
"""Makes the vehicles' and the game's sound effects under content/audio/ as 16-bit mono WAVs,
synthesised from sines, shaped noise and envelopes with a seeded noise source, so a re-run writes
the same bytes. Engine clips loop seamlessly (a whole number of firing cycles); the game raises
their pitch with speed. The build does not run this; the clips are committed.
Re-run after changing a recipe: python3 tools/make_sounds.py [OUT]"""
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "content", "audio")
RATE = 22050

# Every clip this script owns; the test compares just these with their committed copies.
CLIPS = ["engine_bus", "engine_car", "horn", "brake_hiss", "door_open", "door_close", "indicator_tick",
         "crash", "hit", "penalty", "star_pickup", "boarding", "siren_police"]


class Noise:
    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF or 1

    def next(self):
        # xorshift32, -1..1
        s = self.s
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.s = s
        return (s / 0xFFFFFFFF) * 2 - 1


def lowpass(samples, cutoff):
    a = 1 - math.exp(-2 * math.pi * cutoff / RATE)
    y, out = 0.0, []
    for x in samples:
        y += a * (x - y)
        out.append(y)
    return out


def envelope(n, attack, release):
    a, r = int(attack * RATE), int(release * RATE)
    env = []
    for i in range(n):
        e = 1.0
        if a and i < a:
            e = i / a
        if r and i >= n - r:
            e = min(e, (n - i) / r)
        env.append(e)
    return env


def write(name, samples, gain=0.8):
    peak = max(1e-9, max(abs(s) for s in samples))
    data = b"".join(struct.pack("<h", int(round(max(-1, min(1, s / peak * gain)) * 32767))) for s in samples)
    with open(os.path.join(OUT, name + ".wav"), "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
                struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16) + b"data" + struct.pack("<I", len(data)) + data)


def engine(seed, firing_hz, cycles, harmonics, rumble):
    """A diesel or petrol idle: a pulse train at the firing rate with a few harmonics and a
    noisy rumble, `cycles` firings long, so the clip's ends meet."""
    n = int(round(cycles * RATE / firing_hz))
    noise = Noise(seed)
    rough = lowpass([noise.next() for _ in range(n)], 300)
    out = []
    for i in range(n):
        t = i / n * cycles  # in firings
        s = 0.0
        for k, amp in enumerate(harmonics, start=1):
            s += amp * math.sin(2 * math.pi * k * t)
        pulse = math.exp(-((t % 1.0) * 7))
        out.append(s * 0.6 + pulse * 0.5 + rough[i] * rumble)
    # Fade the noise's seam: blend the last 5 % into the first.
    m = n // 20
    for i in range(m):
        w = i / m
        out[n - m + i] = out[n - m + i] * (1 - w) + out[i] * w
    return out


def tone(freqs, seconds, attack=0.01, release=0.05):
    n = int(seconds * RATE)
    env = envelope(n, attack, release)
    out = []
    for i in range(n):
        t = i / RATE
        out.append(env[i] * sum(math.sin(2 * math.pi * f * t) + 0.3 * math.sin(4 * math.pi * f * t) for f in freqs))
    return out


def siren(low, high, seconds):
    """One rise and fall, `seconds` long, the phase carried so the loop has no click."""
    n = int(seconds * RATE)
    phase, out = 0.0, []
    for i in range(n):
        f = low + (high - low) * 0.5 * (1 - math.cos(2 * math.pi * i / n))
        phase += 2 * math.pi * f / RATE
        out.append(math.sin(phase) + 0.25 * math.sin(3 * phase))
    return out


def hiss(seed, seconds, cutoff, attack, release):
    n = int(seconds * RATE)
    noise = Noise(seed)
    raw = [noise.next() for _ in range(n)]
    # Hiss is high noise: the raw noise less its low part.
    low = lowpass(raw, cutoff)
    env = envelope(n, attack, release)
    return [(raw[i] - low[i]) * env[i] for i in range(n)]


def thump(seed, seconds, body_hz, crunch):
    n = int(seconds * RATE)
    noise = Noise(seed)
    grit = lowpass([noise.next() for _ in range(n)], 2500)
    out = []
    for i in range(n):
        t = i / RATE
        decay = math.exp(-t * 9)
        out.append(decay * (math.sin(2 * math.pi * body_hz * t * (1 - 0.4 * t)) + crunch * grit[i] * math.exp(-t * 5)))
    return out


def clunk(seed, seconds, slide):
    """A door: pneumatic hiss with a latch knock at the start (opening) or end (closing)."""
    h = hiss(seed, seconds, 1200, 0.02, 0.2)
    k = thump(seed + 1, 0.25, 120, 0.6)
    at = 0 if slide == "open" else len(h) - len(k)
    for i, s in enumerate(k):
        h[at + i] = h[at + i] * 0.5 + s
    return h


def chime(notes, step):
    out = []
    for f in notes:
        out += tone([f], step, 0.005, step * 0.6)
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    write("engine_bus", engine(101, 30, 30, [1.0, 0.55, 0.3, 0.15], 0.35), 0.7)
    write("engine_car", engine(202, 55, 55, [1.0, 0.35, 0.2], 0.2), 0.6)
    write("horn", tone([311, 392], 0.8, 0.02, 0.08), 0.8)
    write("brake_hiss", hiss(303, 0.9, 1500, 0.01, 0.6), 0.6)
    write("door_open", clunk(404, 0.9, "open"), 0.7)
    write("door_close", clunk(505, 0.9, "close"), 0.7)
    write("indicator_tick", thump(606, 0.05, 1800, 0.2), 0.5)
    write("crash", thump(707, 0.9, 70, 1.5), 0.9)
    write("hit", thump(808, 0.35, 110, 0.8), 0.8)
    write("penalty", chime([392, 311, 233], 0.18), 0.7)
    write("star_pickup", chime([784, 988, 1319], 0.09), 0.6)
    write("boarding", chime([659, 880], 0.14), 0.5)
    write("siren_police", siren(650, 950, 1.2), 0.5)


if __name__ == "__main__":
    main()
