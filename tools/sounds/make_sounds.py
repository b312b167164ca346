#!/usr/bin/env python3
"""Synthesizes the car's sounds into assets/sounds (44.1 kHz, 16-bit mono WAV).

Loops are made periodic by construction, so they join without a click: every tone has a whole
number of cycles in the loop, every modulation a whole number of periods, and noise is filtered
circularly (the filters run twice round the loop and the second lap is kept, so the filter state at
the start is the state at the end). One-shots fade in over a couple of milliseconds and die away.

Run from anywhere: python3 tools/sounds/make_sounds.py [output folder [name ... | -name ...]]
The random generator has a fixed seed: the same files come out every time.
"""
import array
import math
import os
import random
import sys
import wave

RATE = 44100
TWO_PI = 2.0 * math.pi
rng = random.Random(20261230)


# ---- building blocks -------------------------------------------------------------------------------


def samples(seconds):
    return int(round(seconds * RATE))


def white(n):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


class Biquad:
    """Second-order filter (RBJ cookbook): 'low', 'high' or 'band' (constant peak gain)."""

    def __init__(self, kind, freq, q):
        w = TWO_PI * freq / RATE
        cw, sw = math.cos(w), math.sin(w)
        alpha = sw / (2.0 * q)
        if kind == "low":
            b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
        elif kind == "high":
            b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
        else:
            b0, b1, b2 = alpha, 0.0, -alpha
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
        self.b = (b0 / a0, b1 / a0, b2 / a0)
        self.a = (a1 / a0, a2 / a0)

    def run(self, x, circular):
        b0, b1, b2 = self.b
        a1, a2 = self.a
        x1 = x2 = y1 = y2 = 0.0
        laps = 2 if circular else 1
        out = [0.0] * len(x)
        for lap in range(laps):
            for i, v in enumerate(x):
                y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
                x2, x1, y2, y1 = x1, v, y1, y
                if lap == laps - 1:
                    out[i] = y
        return out


def filt(x, kind, freq, q=0.707, circular=True):
    return Biquad(kind, freq, q).run(x, circular)


def mix(*tracks):
    n = len(tracks[0][1])
    return [sum(g * t[i] for g, t in tracks) for i in range(n)]


def normalize(x, peak=0.8):
    m = max(abs(v) for v in x) or 1.0
    return [v * peak / m for v in x]


def periodic_lfo(n, cycles, depth, phase=0.0):
    """1 +- depth, a whole number of cycles over n samples."""
    return [1.0 + depth * math.sin(TWO_PI * cycles * i / n + phase) for i in range(n)]


def tone(n, hz, amp=1.0, phase=0.0):
    return [amp * math.sin(TWO_PI * hz * i / RATE + phase) for i in range(n)]


def envelope(n, attack, decay):
    """Fast rise over `attack` s, exponential fall with time constant `decay` s, silent at the end."""
    a = max(1, samples(attack))
    out = []
    for i in range(n):
        rise = min(1.0, i / a)
        fall = math.exp(-(i / RATE) / decay)
        tail = min(1.0, (n - 1 - i) / (0.01 * RATE))  # the last 10 ms close to exact silence
        out.append(rise * fall * tail)
    return out


def write(folder, name, x):
    path = os.path.join(folder, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        pcm = array.array("h", [max(-32767, min(32767, int(round(v * 32767)))) for v in x])
        if sys.byteorder == "big":
            pcm.byteswap()  # WAV samples are little-endian
        w.writeframes(pcm.tobytes())
    return path


# ---- loops -----------------------------------------------------------------------------------------


def engine_loop():
    # 1.5 s; the firing note 132 Hz (198 cycles) is the engine at about 4000 rpm, pitch 1. The
    # vehicle audio plays it from 0.25 (idle, a 33 Hz burble) to 1.5 (the red line).
    seconds = 1.5
    n = samples(seconds)
    f = 132.0
    # Firing pulses: a rich stack of harmonics, odd ones strong, plus the half-order rumble of an
    # uneven engine. Every frequency has a whole number of cycles in the loop.
    parts = [(0.5, 0.55), (1, 1.0), (2, 0.55), (3, 0.45), (4, 0.28), (5, 0.22), (6, 0.14), (7, 0.12),
             (8, 0.07), (9, 0.06), (11, 0.04), (13, 0.03)]
    x = [0.0] * n
    for h, a in parts:
        ph = rng.uniform(0, TWO_PI)
        for i in range(n):
            x[i] += a * math.sin(TWO_PI * f * h * i / RATE + ph)
    # Combustion texture: noise bursts on every firing, band-limited.
    grit = filt(white(n), "band", 900, 0.8)
    for i in range(n):
        firing = 0.5 + 0.5 * math.cos(TWO_PI * f * i / RATE)
        x[i] += 0.6 * grit[i] * firing ** 4
    x = [math.tanh(1.6 * v) for v in normalize(x, 1.0)]
    return normalize(x, 0.8)


def turbo_loop():
    n = samples(1.0)
    x = [0.0] * n
    # A whistle at 2200 Hz with a slow 3 Hz wobble of its phase, plus an airy hiss.
    for i in range(n):
        t = i / RATE
        x[i] = math.sin(TWO_PI * 2200 * t + 0.8 * math.sin(TWO_PI * 3 * t)) + 0.3 * math.sin(TWO_PI * 4400 * t)
    hiss = filt(white(n), "band", 3500, 1.2)
    return normalize(mix((0.7, x), (0.6, hiss)), 0.7)


def transmission_loop():
    n = samples(1.0)
    x = [0.0] * n
    # Gear mesh whine: 620 Hz and its second order, slightly beating.
    for i in range(n):
        t = i / RATE
        x[i] = (math.sin(TWO_PI * 620 * t) + 0.5 * math.sin(TWO_PI * 1240 * t) + 0.3 * math.sin(TWO_PI * 623 * t))
    rough = filt(white(n), "band", 1200, 2.0)
    return normalize(mix((1.0, x), (0.3, rough)), 0.7)


def skid_loop():
    n = samples(1.0)
    # Rubber squeal: a narrow noise band around 1 kHz that the tread makes waver, plus its overtone.
    squeal = filt(filt(white(n), "band", 1000, 12), "band", 1000, 12)
    over = filt(white(n), "band", 2100, 10)
    wob = periodic_lfo(n, 7, 0.35)
    x = [(squeal[i] + 0.4 * over[i]) * wob[i] for i in range(n)]
    return normalize(x, 0.8)


def offroad_loop():
    n = samples(1.5)
    # Gravel and grass: low rumble with scattered pebble ticks.
    rumble = filt(filt(white(n), "low", 180), "low", 180)
    ticks = [0.0] * n
    for _ in range(140):
        at = rng.randrange(n)
        amp = rng.uniform(0.3, 1.0)
        for k in range(220):
            ticks[(at + k) % n] += amp * math.exp(-k / 40.0) * rng.uniform(-1, 1)
    ticks = filt(ticks, "band", 2500, 0.9)
    return normalize(mix((1.0, normalize(rumble, 1.0)), (0.5, normalize(ticks, 1.0))), 0.8)


def scrape_hard_loop():
    n = samples(1.0)
    # Metal on concrete: bright noise with a few ringing resonances.
    base = filt(white(n), "high", 1500)
    rings = mix((1.0, filt(white(n), "band", 2900, 25)), (0.8, filt(white(n), "band", 4700, 30)),
                (0.6, filt(white(n), "band", 1800, 20)))
    jitter = periodic_lfo(n, 11, 0.3)
    rings = normalize(rings, 1.0)
    x = [(0.6 * base[i] + 0.7 * rings[i]) * jitter[i] for i in range(n)]
    return normalize(x, 0.8)


def scrape_soft_loop():
    n = samples(1.0)
    # Plastic and rubber rubbing: a dull, breathy noise.
    x = filt(filt(white(n), "band", 500, 0.8), "low", 1200)
    wob = periodic_lfo(n, 5, 0.25)
    return normalize([x[i] * wob[i] for i in range(n)], 0.8)


def wind_loop():
    n = samples(2.0)
    # Air rushing past: low-mid noise with a slow swell and a faint whistle band.
    body = filt(filt(white(n), "low", 700), "high", 80)
    whistle = filt(white(n), "band", 1600, 6)
    swell = periodic_lfo(n, 1, 0.3)
    swell2 = periodic_lfo(n, 3, 0.15, 1.0)
    body = normalize(body, 1.0)
    whistle = normalize(whistle, 1.0)
    x = [(body[i] + 0.25 * whistle[i]) * swell[i] * swell2[i] for i in range(n)]
    return normalize(x, 0.7)


# ---- one-shots -------------------------------------------------------------------------------------


def blowoff_shot():
    n = samples(0.7)
    # The dump valve's "pssh": a noise band sweeping down, loud at once and fading.
    src = white(n)
    x = [0.0] * n
    state = [0.0] * 4
    for i in range(n):
        t = i / RATE
        fc = 4200 * math.exp(-t * 2.2) + 600
        w = TWO_PI * fc / RATE
        alpha = math.sin(w) / (2 * 2.0)
        cw = math.cos(w)
        a0 = 1 + alpha
        b0, b2 = alpha / a0, -alpha / a0
        a1, a2 = -2 * cw / a0, (1 - alpha) / a0
        x1, x2, y1, y2 = state
        y = b0 * src[i] + b2 * x2 - a1 * y1 - a2 * y2
        state = [src[i], x1, y, y1]
        x[i] = y
    env = envelope(n, 0.004, 0.22)
    return normalize([x[i] * env[i] for i in range(n)], 0.8)


def scratch_shot():
    n = samples(0.35)
    x = filt(white(n), "band", 3800, 3, circular=False)
    grain = [1.0 if rng.random() < 0.35 else 0.3 for _ in range(n // 200 + 1)]
    env = envelope(n, 0.003, 0.09)
    return normalize([x[i] * env[i] * grain[i // 200] for i in range(n)], 0.8)


def bump_shot():
    n = samples(0.3)
    x = [0.0] * n
    # A suspension thump: a low tone falling in pitch, with a little knock on top.
    phase = 0.0
    for i in range(n):
        t = i / RATE
        phase += TWO_PI * (55 + 45 * math.exp(-t * 25)) / RATE
        x[i] = math.sin(phase)
    knock = filt(white(n), "low", 900, circular=False)
    env = envelope(n, 0.002, 0.07)
    kenv = envelope(n, 0.001, 0.015)
    return normalize([x[i] * env[i] + 0.5 * knock[i] * kenv[i] for i in range(n)], 0.85)


def impact_hard_shot():
    n = samples(0.9)
    # Crash into something hard: a sharp crack, then the body panel ringing.
    crack = filt(white(n), "high", 800, circular=False)
    ring = [0.0] * n
    for hz, a, d in ((187, 1.0, 0.25), (433, 0.7, 0.18), (1021, 0.5, 0.12), (2310, 0.35, 0.08)):
        ph = rng.uniform(0, TWO_PI)
        for i in range(n):
            ring[i] += a * math.sin(TWO_PI * hz * i / RATE + ph) * math.exp(-(i / RATE) / d)
    cenv = envelope(n, 0.001, 0.03)
    tail = envelope(n, 0.002, 0.3)
    thud = [math.sin(TWO_PI * 70 * i / RATE) for i in range(n)]
    tenv = envelope(n, 0.002, 0.08)
    return normalize([crack[i] * cenv[i] + 0.6 * ring[i] * tail[i] + 0.8 * thud[i] * tenv[i] for i in range(n)], 0.9)


def impact_soft_shot():
    n = samples(0.55)
    # Into something soft (a hedge, a stack of tyres): a dull thud with a rustle.
    thud = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / RATE
        phase += TWO_PI * (48 + 30 * math.exp(-t * 18)) / RATE
        thud[i] = math.sin(phase)
    rustle = filt(filt(white(n), "low", 1400, circular=False), "high", 200, circular=False)
    env = envelope(n, 0.004, 0.09)
    renv = envelope(n, 0.01, 0.15)
    return normalize([thud[i] * env[i] + 0.35 * rustle[i] * renv[i] for i in range(n)], 0.85)


# ---- car gadgets, UI and music ---------------------------------------------------------------------
# These have their own random generators, so adding or changing one leaves the car sounds above (which
# share `rng`) exactly as they were.


def smooth_gate(n, attack, release):
    """0 -> 1 over `attack` s and back to 0 over the last `release` s, raised-cosine edges."""
    a, r = max(1, samples(attack)), max(1, samples(release))
    out = [1.0] * n  # only the two edges are worked out: long notes are mostly the flat middle
    for i in range(min(a, n)):
        out[i] = 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(max(0, n - r), n):
        out[i] = min(out[i], 0.5 - 0.5 * math.cos(math.pi * (n - 1 - i) / r))
    return out


def horn_shot():
    # Two horns a major third apart (about 410 and 512 Hz, slightly detuned against each other, as on
    # real cars), each a soft-clipped, nearly square wave with a brassy edge from the diaphragm's
    # resonance around 2.4 kHz; a quick swell at the press and a short fade at the release.
    n = samples(0.6)
    x = [0.0] * n
    for hz, amp in ((409.0, 1.0), (512.5, 0.85)):
        for i in range(n):
            ph = TWO_PI * hz * i / RATE
            x[i] += amp * (math.tanh(3.2 * math.sin(ph)) + 0.22 * math.sin(2 * ph + 0.6))
    edge = filt(x, "band", 2400, 1.4, circular=False)
    body = filt(x, "low", 3800, circular=False)
    gate = smooth_gate(n, 0.018, 0.07)
    y = [(0.85 * body[i] + 0.6 * edge[i]) * gate[i] for i in range(n)]
    y[0] = y[-1] = 0.0
    return normalize(y, 0.85)


def click_burst(n, at, modes, decay, amp, noise_rng):
    """A relay's or a switch's click added into x at sample `at`: a few damped resonances and a
    breath of noise, all starting from zero."""
    x = [0.0] * n
    length = min(n - at, samples(decay * 8))
    for hz, a, d in modes:
        for k in range(length):
            t = k / RATE
            x[at + k] += amp * a * math.sin(TWO_PI * hz * t) * math.exp(-t / d)
    crackle = filt([noise_rng.uniform(-1, 1) for _ in range(length)], "high", 2500, circular=False)
    for k in range(length):
        t = k / RATE
        x[at + k] += amp * 0.35 * crackle[k] * math.exp(-t / (decay * 0.4)) * min(1.0, k / 3.0)
    return x


def indicator_tick_loop():
    # The indicator relay for one blink: it closes ("tick") as the lamp comes on at 0 and opens, more
    # softly and lower ("tock"), as it goes out at 0.4 s. 0.8 s, the lamps' on-off period; both
    # clicks have died away long before the loop point, so it joins without a seam.
    r = random.Random(7311)
    n = samples(0.8)
    tick = click_burst(n, 0, ((3100, 1.0, 0.004), (1350, 0.7, 0.007), (5200, 0.3, 0.002)), 0.006, 1.0, r)
    tock = click_burst(n, samples(0.4), ((2300, 1.0, 0.004), (950, 0.8, 0.008), (4100, 0.2, 0.002)), 0.007,
                       0.55, r)
    x = [tick[i] + tock[i] for i in range(n)]
    x[0] = 0.0
    fade = samples(0.01)
    for i in range(fade):  # the last 10 ms to exact silence, as the first sample is
        x[n - 1 - i] *= i / fade
    return normalize(x, 0.7)


def ui_click_shot():
    # A soft tap for buttons: a short rounded blip falling from 1.9 to 1.2 kHz over a muted thump.
    n = samples(0.06)
    x = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / RATE
        phase += TWO_PI * (1200 + 700 * math.exp(-t / 0.008)) / RATE
        thump = 0.6 * math.sin(TWO_PI * 180 * t) * math.exp(-t / 0.009)
        x[i] = math.sin(phase) * math.exp(-t / 0.011) + thump
    gate = smooth_gate(n, 0.0015, 0.01)
    y = [x[i] * gate[i] for i in range(n)]
    y[0] = y[-1] = 0.0
    return normalize(y, 0.6)


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def chime(notes, step, ring, amp=1.0):
    """Bell-like notes (MIDI numbers) one after another, `step` s apart, each ringing for `ring` s."""
    n = samples(step * (len(notes) - 1) + ring)
    x = [0.0] * n
    for k, note in enumerate(notes):
        hz = midi_hz(note)
        start = samples(step * k)
        for i in range(n - start):
            t = i / RATE
            env = min(1.0, t / 0.004) * math.exp(-t / (ring / 4))
            x[start + i] += amp * env * (math.sin(TWO_PI * hz * t) + 0.3 * math.sin(TWO_PI * 2 * hz * t)
                                         + 0.12 * math.sin(TWO_PI * 3 * hz * t))
    gate = smooth_gate(n, 0.002, 0.02)
    return [x[i] * gate[i] for i in range(n)]


def park_success_shot():
    # Parked: a bright rising major arpeggio, C E G C.
    return normalize(chime([72, 76, 79, 84], 0.09, 0.7), 0.7)


def park_fail_shot():
    # Failed: two low falling notes with a soft buzz, not harsh.
    n = samples(0.75)
    x = [0.0] * n
    for k, (hz, at) in enumerate(((330.0, 0.0), (247.0, 0.22))):
        start = samples(at)
        for i in range(n - start):
            t = i / RATE
            env = min(1.0, t / 0.006) * math.exp(-t / 0.16)
            saw = sum(math.sin(TWO_PI * hz * h * t) / h for h in range(1, 6))
            x[start + i] += env * saw
    gate = smooth_gate(n, 0.002, 0.03)
    return normalize([x[i] * gate[i] for i in range(n)], 0.6)


def bay_tick_shot():
    # In the bay: a soft, short wooden tick.
    return normalize(chime([91], 0.0, 0.08, 1.0), 0.6)


def sensor_beep_shot():
    # The parking sensor: a 2 kHz beep of a whole number of cycles, so it also loops as a steady tone.
    n = samples(0.07)
    gate = smooth_gate(n, 0.003, 0.003)
    x = [math.sin(TWO_PI * 2000.0 * i / RATE) * gate[i] for i in range(n)]
    return normalize(x, 0.6)


def coin_shot():
    # One coin counted: a tiny high double ping.
    return normalize(chime([96, 100], 0.03, 0.09), 0.6)


def add_circular(buf, start, tone_samples):
    """Adds a note into the loop, wrapping its tail round to the start so the loop stays seamless."""
    n = len(buf)
    # Slices of the note that land end to end in the loop (list operations rather than a loop over
    # samples: the music is most of the generator's time).
    k = 0
    while k < len(tone_samples):
        at = (start + k) % n
        m = min(len(tone_samples) - k, n - at)
        buf[at:at + m] = [a + b for a, b in zip(buf[at:at + m], tone_samples[k:k + m])]
        k += m


def music_loop():
    # A calm loop for the menus: 100 beats a minute, 8 bars of 4/4 (19.2 s), Cmaj7 - Am7 - Fmaj7 - G6,
    # two bars each. Soft detuned pads, a round bass and a plucked arpeggio with a gentle echo. Every
    # note is written into the loop circularly (a tail that runs past the end comes in again at the
    # start) and the echo and the filter run round the loop too, so the end flows into the beginning.
    r = random.Random(4410)
    sin, exp = math.sin, math.exp
    beat = 0.6
    n = samples(32 * beat)
    chords = [  # (bass, pad voicing, arpeggio tones), MIDI notes
        (48, (55, 60, 64, 71), (72, 76, 79, 83, 84)),
        (45, (57, 60, 64, 67), (69, 72, 76, 79, 81)),
        (41, (53, 57, 60, 64), (69, 72, 76, 77, 81)),
        (43, (55, 59, 62, 64), (67, 71, 74, 76, 79)),
    ]
    pad = [0.0] * n
    bass = [0.0] * n
    arp = [0.0] * n
    chord_len = samples(8 * beat)
    # What every bass note and every arpeggio note share, worked out once: their envelopes, and the
    # partials of each arpeggio pitch (the music is most of this program's time).
    bass_len = samples(1.25)
    bass_env = [min(1.0, k / samples(0.012)) * exp(-k / RATE / 0.55) for k in range(bass_len)]
    bass_fade = smooth_gate(bass_len, 0.001, 0.15)
    arp_len = samples(1.1)
    arp_fade = smooth_gate(arp_len, 0.004, 0.2)
    arp_e1, arp_e2, arp_e3 = ([exp(-(k / RATE) / d) for k in range(arp_len)] for d in (0.42, 0.12, 0.05))
    partials = {}

    def arp_partials(midi):
        if midi not in partials:
            w = TWO_PI * midi_hz(midi) / RATE
            partials[midi] = ([sin(w * k) for k in range(arp_len)], [sin(2 * w * k) for k in range(arp_len)],
                              [sin(3 * w * k) for k in range(arp_len)])
        return partials[midi]

    for c, (root, voicing, tones) in enumerate(chords):
        start = c * chord_len
        # Pads swell in over a second and fade out over 1.4 s into the next chord.
        length = chord_len + samples(1.4)
        gate = smooth_gate(length, 1.0, 1.4)
        for note in voicing:
            # Two detuned voices and the octave, each from a random phase, in one pass over the note.
            f = midi_hz(note)
            (p1, w1, a1), (p2, w2, a2), (p3, w3, a3) = [
                (r.uniform(0, TWO_PI), TWO_PI * f * detune / RATE, amp)
                for detune, amp in ((0.9985, 0.5), (1.0015, 0.5), (2.0, 0.12))]
            add_circular(pad, start, [
                (0.0 + a1 * sin(w1 * k + p1) + a2 * sin(w2 * k + p2) + a3 * sin(w3 * k + p3)) * g
                for k, g in enumerate(gate)])
        # Bass: the root on beats 1 and 3 of each bar, round and soft (the same note four times).
        w = TWO_PI * midi_hz(root) / RATE
        bass_note = [(sin(w * k) + 0.3 * sin(2 * w * k)) * bass_env[k] * bass_fade[k] for k in range(bass_len)]
        for half in range(4):
            add_circular(bass, start + samples(2 * half * beat), bass_note)
        # Arpeggio: eighth notes over the chord's tones, a rest here and there to breathe.
        patterns = ((0, 2, 1, 3, None, 2, 1, None), (0, 2, 3, 4, 3, 2, None, 1))
        for bar in range(2):
            for step, idx in enumerate(patterns[bar]):
                if idx is None:
                    continue
                at = start + samples((bar * 8 + step) * beat / 2)
                vel = 0.8 + 0.2 * r.random()
                # Three partials, each dying away at its own rate.
                p1, p2, p3 = arp_partials(tones[idx])
                note = [vel * (a * e1 + 0.22 * b * e2 + 0.08 * c * e3) * fd
                        for a, b, c, e1, e2, e3, fd in zip(p1, p2, p3, arp_e1, arp_e2, arp_e3, arp_fade)]
                add_circular(arp, at, note)
    # A dotted-eighth echo on the arpeggio, round the loop: repeat until the wrapped echoes settle.
    delay, feedback = samples(0.45), 0.32
    echo = list(arp)
    for _ in range(6):
        echo = [arp[i] + feedback * echo[i - delay] for i in range(n)]
    pad = normalize(pad, 1.0)
    bass = normalize(bass, 1.0)
    echo = normalize(echo, 1.0)
    x = [0.45 * pad[i] + 0.4 * bass[i] + 0.42 * echo[i] for i in range(n)]
    x = filt(x, "low", 5500)
    return normalize(x, 0.6)


# ---- exhausts --------------------------------------------------------------------------------------
# The garage sells twenty exhausts (tools/car/garage_items.py draws them); each one gives the engine
# its own voice, played instead of engine_loop (which stays the stock exhaust's). Each loop is 1 s
# at pitch 1, the same engine speed as engine_loop, and is built from what an exhaust is:
#   - the engine's firing pulses: `hz` pulses a second in a pattern of `cyl` cylinders, their
#     strengths uneven by up to `lope` (a lumpy firing order burbles at the pattern's rate);
#   - every pulse rings the pipe: a decaying tone at the pipe's resonance `res` (Hz) that dies away
#     over `ring` ms (a big can booms low and long, a small tip barks short and high);
#   - `rasp`: combustion noise riding on each pulse, band-limited around three times `res`;
#   - the muffler: a low-pass at `cutoff` (Hz) on the whole sound (side pipes barely have one);
#   - the outlets: one copy of the sound per pipe, each delayed by its extra pipe length `pipes`
#     (ms), so twins and quads colour the note with the comb of their delays;
#   - `drive`: how hard the sound is pushed into saturation (a harder, raspier edge).
# Every pulse train has whole cycles in the loop (hz is a multiple of cyl) and every filter and
# delay runs circularly, so each loop joins without a click.
EXHAUSTS = [
    # cyl, hz, res, ring, rasp, cutoff, drive, pipes (ms), lope       garage item
    (4, 132, 420, 3.0, 0.25, 2200, 1.6, (0,), 0.10),  # 1 chrome can
    (4, 140, 520, 2.5, 0.30, 2800, 1.8, (0, 0.45), 0.12),  # 2 twin chrome
    (6, 174, 380, 3.5, 0.20, 2000, 1.5, (0, 1.1), 0.08),  # 3 one each side
    (4, 120, 260, 6.0, 0.15, 1400, 2.2, (0,), 0.18),  # 4 big black can: boomy
    (6, 180, 600, 2.2, 0.35, 3200, 1.7, (0,), 0.06),  # 5 centre pipe
    (4, 128, 480, 3.2, 0.45, 2500, 2.0, (0,), 0.20),  # 6 oval tip
    (8, 200, 330, 4.0, 0.25, 1700, 2.4, (0, 0.9), 0.35),  # 7 black ovals both sides: V8 burble
    (4, 148, 700, 1.8, 0.50, 3600, 1.9, (0, 0.3), 0.10),  # 8 twin square
    (6, 186, 450, 3.0, 0.30, 2600, 1.8, (0, 0.35, 1.0, 1.4), 0.10),  # 9 quad chrome
    (6, 192, 900, 1.6, 0.55, 4500, 2.1, (0, 0.3, 0.8, 1.2), 0.05),  # 10 quad titanium: thin and high
    (4, 136, 560, 2.8, 0.35, 3000, 1.6, (0, 0.6), 0.14),  # 11 centre twin
    (8, 216, 500, 2.0, 0.70, 5000, 2.6, (0, 0.2), 0.30),  # 12 side pipes: open and loud
    (8, 208, 300, 3.6, 0.60, 3800, 3.0, (0, 0.25), 0.40),  # 13 black side pipes
    (6, 168, 280, 5.0, 0.15, 1600, 2.0, (0, 1.3), 0.12),  # 14 big cans both sides
    (8, 224, 640, 2.4, 0.40, 3000, 2.3, (0, 0.4, 1.1, 1.5), 0.25),  # 15 quad black squares
    (4, 116, 220, 7.0, 0.20, 1200, 2.6, (0,), 0.25),  # 16 bronze cannon: the deepest
    (6, 162, 760, 2.0, 0.45, 3800, 1.8, (0,), 0.08),  # 17 centre square
    (4, 152, 820, 1.8, 0.50, 4200, 2.0, (0, 1.0), 0.12),  # 18 blue squares both sides
    (8, 184, 420, 3.2, 0.30, 2400, 2.2, (0, 0.5, 0.9, 1.6), 0.30),  # 19 quad ovals
    (8, 232, 360, 2.6, 0.80, 4600, 2.8, (0, 0.3), 0.45),  # 20 bronze side ovals: the wildest
]


def delayed(x, ms):
    """x played `ms` later, wrapping round the loop."""
    d = samples(ms / 1000.0) % len(x)
    return x[-d:] + x[:-d] if d else list(x)


def exhaust_loop(number):
    cyl, hz, res, ring, rasp, cutoff, drive, pipes, lope = EXHAUSTS[number - 1]
    r = random.Random(7000 + number)  # a generator of its own: any exhaust can be made alone
    n = samples(1.0)
    # The firing order: how strongly each cylinder's pulse comes out, the same every engine cycle.
    strength = [1.0 - lope * r.random() for _ in range(cyl)]
    # One pulse: the pipe ringing at its resonance with a thump of the pulse itself under it, over
    # two firing periods at most (the next pulses overlap its tail).
    length = min(samples(5 * ring / 1000.0), 2 * n // hz)
    pulse = [math.exp(-j / (ring / 1000.0 * RATE)) *
             (math.sin(TWO_PI * res * j / RATE) + 0.8 * math.sin(TWO_PI * 0.5 * hz * j / RATE))
             for j in range(length)]
    attack = samples(0.0004)
    for j in range(min(attack, length)):
        pulse[j] *= j / attack
    x = [0.0] * n
    gate = [0.0] * n  # where the pulses are: the combustion noise rides on them
    for k in range(hz):
        start = k * n // hz
        a = strength[k % cyl]
        for j, v in enumerate(pulse):
            i = (start + j) % n
            x[i] += a * v
            gate[i] += a * math.exp(-j / (0.5 * ring / 1000.0 * RATE))
    noise = filt([r.uniform(-1.0, 1.0) for _ in range(n)], "band", min(3 * res, 6000), 0.9)
    x = normalize(x, 1.0)
    x = [x[i] + rasp * 1.5 * noise[i] * gate[i] for i in range(n)]
    # The muffler, then the outlets.
    x = filt(filt(x, "low", cutoff), "low", cutoff)
    outlets = [delayed(x, ms) for ms in pipes]
    x = [sum(o[i] for o in outlets) for i in range(n)]
    x = [math.tanh(drive * v) for v in normalize(x, 1.0)]
    return normalize(x, 0.8)


def exhaust_name(number):
    return "exhaust_%02d" % number


LOOPS = {
    "engine_loop": engine_loop,
    "turbo_loop": turbo_loop,
    "transmission_loop": transmission_loop,
    "skid_loop": skid_loop,
    "offroad_loop": offroad_loop,
    "scrape_hard_loop": scrape_hard_loop,
    "scrape_soft_loop": scrape_soft_loop,
    "wind_loop": wind_loop,
    "indicator_tick": indicator_tick_loop,
    "music_loop": music_loop,
}
LOOPS.update({exhaust_name(k): (lambda k=k: exhaust_loop(k)) for k in range(1, len(EXHAUSTS) + 1)})
SHOTS = {
    "turbo_blowoff": blowoff_shot,
    "scratch": scratch_shot,
    "wheel_bump": bump_shot,
    "impact_hard": impact_hard_shot,
    "impact_soft": impact_soft_shot,
    "horn": horn_shot,
    "ui_click": ui_click_shot,
    "park_success": park_success_shot,
    "park_fail": park_fail_shot,
    "bay_tick": bay_tick_shot,
    "sensor_beep": sensor_beep_shot,
    "coin": coin_shot,
}


# The sounds with random generators of their own (or none): any one of them can be made alone. The
# others share `rng` and come out the same only when made together, in order.
OWN_RANDOM = {"indicator_tick", "music_loop", "horn", "ui_click"}
OWN_RANDOM |= {exhaust_name(k) for k in range(1, len(EXHAUSTS) + 1)}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets", "sounds")
    # Optional names after the folder: write only those (the tests make the music in a process of
    # its own, beside the rest); "-name" writes all but that one.
    every = list(LOOPS.items()) + list(SHOTS.items())
    names = [n for n, _ in every]
    picks = sys.argv[2:]
    unknown = [p for p in picks if p.lstrip("-") not in names]
    if unknown:
        sys.exit("make_sounds: unknown sound %s" % ", ".join(unknown))
    skip = {p[1:] for p in picks if p.startswith("-")}
    only = {p for p in picks if not p.startswith("-")}
    wanted = {n for n in names if (not only or n in only) and n not in skip}
    shared = any(n not in OWN_RANDOM for n in wanted)
    os.makedirs(folder, exist_ok=True)
    for name, make in every:
        if name not in wanted and (name in OWN_RANDOM or not shared):
            continue
        x = make()  # made even when not wanted while a later wanted sound shares its random numbers
        if name in wanted:
            path = write(folder, name, x)
            print(os.path.relpath(path), os.path.getsize(path), "bytes")


if __name__ == "__main__":
    main()
