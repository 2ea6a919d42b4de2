#!/usr/bin/env python3
"""Changes a run record the way a forger would and writes its checksum anew, so that only
playing the run again can tell: forge_record.py IN OUT HOW, HOW one of
  flip-input   one bit of the first steering (or throttle) value strictly between 0 and 1
  build        the build line names another build
  no-hashes    every world hash left out"""
import sys

FNV_OFFSET, FNV_PRIME = 1469598103934665603, 1099511628211


def fnv(data):
    h = FNV_OFFSET
    for b in data:
        h = ((h ^ b) * FNV_PRIME) & 0xFFFFFFFFFFFFFFFF
    return h


def flip_one_bit(hex_float):
    """The lowest bit of a float's 23-bit fraction, written as the recorder writes hex floats:
    0x1p-1 (0.5) becomes 0x1.000002p-1."""
    sign = "-" if hex_float.startswith("-") else ""
    mant, exp = hex_float.lstrip("-").split("p")
    whole, _, frac = mant.partition(".")
    frac = (frac + "000000")[:6]
    last = int(frac[5], 16) ^ 2
    return f"{sign}{whole}.{frac[:5]}{last:x}p{exp}"


def inside(hex_float):
    v = abs(float.fromhex(hex_float))
    return 0 < v < 1


def main():
    src, dst, how = sys.argv[1:4]
    lines = open(src, encoding="utf-8").read().split("\n")
    assert lines[-1] == "" and lines[-2].startswith("end "), "not a whole record"
    body = lines[:-2]
    if how == "flip-input":
        for i, line in enumerate(body):
            w = line.split(" ")
            # The throttle or the wheel, where one bit more stays within its range.
            k = next((k for k in (4, 2) if w[0] == "input" and inside(w[k])), None)
            if k is not None:
                w[k] = flip_one_bit(w[k])
                body[i] = " ".join(w)
                break
        else:
            sys.exit("no pedal or steering input to change")
    elif how == "build":
        body = [("build someone-elses-build" if l.startswith("build ") else l) for l in body]
    elif how == "no-hashes":
        body = [l for l in body if not l.startswith("hash ")]
    else:
        sys.exit("unknown change " + how)
    text = "\n".join(body) + "\n"
    text += "end %016x\n" % fnv(text.encode("utf-8"))
    open(dst, "w", encoding="utf-8").write(text)


main()
