#!/usr/bin/env python3
"""Writes the seed corpora of fuzz_number, fuzz_format, fuzz_calc and fuzz_cli,
and the shipped files for fuzz_lines and fuzz_readers, under fuzz/corpus/, from the shipped data folder and the tests' fixtures.
The seeds are kept in the repository; run this again after the data folder
changes (it rewrites only its own files, named seed-*)."""
import os
import sys
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
DATA = os.path.join(ROOT, "dist", "QuorvanData")


def x87(value=None, raw=None):
    """Ten bytes of an 80-bit value: a Fraction rounded to nearest (ties to
    even), or raw=(sign, exponent field, significand) for any pattern."""
    if raw is not None:
        sign, exp, sig = raw
    elif value == 0:
        sign, exp, sig = 0, 0, 0
    else:
        v = Fraction(value)
        sign = 1 if v < 0 else 0
        v = abs(v)
        e = v.numerator.bit_length() - v.denominator.bit_length()
        while Fraction(2) ** e > v:
            e -= 1
        while Fraction(2) ** (e + 1) <= v:
            e += 1
        scaled = v / Fraction(2) ** (e - 63)
        sig = scaled.numerator // scaled.denominator
        rest = scaled - sig
        if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and sig & 1):
            sig += 1
        if sig == 1 << 64:
            sig >>= 1
            e += 1
        exp = e + 16383
    return sig.to_bytes(8, "little") + ((sign << 15) | exp).to_bytes(2, "little")


VALUES = [
    x87(Fraction(12345, 10)), x87(Fraction(12345, 10 ** 9)), x87(10 ** 25), x87(-3), x87(0),
    x87(Fraction(1, 3)), x87(Fraction(2, 3)), x87(Fraction(1005, 1000)), x87(Fraction(5, 2)),
    x87(10 ** 17), x87(10 ** 18), x87(Fraction(1, 10 ** 4)), x87(Fraction(-5, 1000)),
    x87(123456789012345678901), x87(1234567),
    x87(raw=(0, 0x7ffe, (1 << 64) - 1)),            # largest value
    x87(raw=(0, 1, 1 << 63)),                        # smallest normal
    x87(raw=(0, 0, 1)),                              # smallest denormal
    x87(raw=(1, 0, 0)),                              # negative zero
    x87(raw=(0, 0, (1 << 63) | 42)),                 # pseudo-denormal
    x87(raw=(0, 0x3fff, 1 << 62)),                   # unnormal
    x87(raw=(0, 0x7fff, 1 << 63)),                   # infinity
    x87(raw=(1, 0x7fff, 3 << 62)),                   # quiet NaN
    x87(raw=(0, 0x7fff, 0)),                         # pseudo-infinity
]

NUMBER_TEXTS = [
    "  12.5  ", "+3", "-0.25e-3", "1e5", "5.", ".5", ".", "-.e", "1E", "2e+", "", " ", "-", "E5",
    "1,5", "1 000", "1,000", "0x10", "1.2.3", "\t1", "1\t", "1E500", "1E5000", "1E4999", "1E-4999",
    "-0", "0003", "1e0000000000005", "1.18973149535723176502E4932", "1.18973149535723177E+4932",
    "3.64519953188247460253E-4951", "3.36210314311209350626E-4932",
    "1" * 40, "0." + "0" * 60 + "1", "9" * 4940 + "E-4935",
]


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "seed-" + name), "wb") as f:
        f.write(data)


def data_file(rel):
    with open(os.path.join(DATA, rel), "rb") as f:
        return f.read()


def unit_coefficients():
    """Coefficient texts of the shipped unit files."""
    texts = set()
    folder = os.path.join(DATA, "UnitData")
    for name in sorted(os.listdir(folder)):
        for line in data_file(os.path.join("UnitData", name)).splitlines():
            line = line.split(b";")[0].strip()
            fields = [f.strip() for f in line.split(b",")]
            if len(fields) > 1 and fields[0] and not fields[0].startswith(b"-"):
                texts.update(f for f in fields[1:] if f)
    return sorted(texts)


def main():
    # fuzz_number: separators byte, ten value bytes, the text.
    texts = [t.encode() for t in NUMBER_TEXTS] + unit_coefficients()[:60]
    for i, t in enumerate(texts):
        write("fuzz_number", "%03d" % i, bytes([i % 3]) + VALUES[i % len(VALUES)] + t)
    write("fuzz_number", "comma", bytes([1]) + VALUES[0] + b"1,5")

    # fuzz_format: ten value bytes, precision, digits, separators.
    for i, v in enumerate(VALUES):
        for j, (p, d) in enumerate([(18, 18), (4, 1), (18, 2), (18, 0), (0x80, 0x7f)]):
            write("fuzz_format", "%02d-%d" % (i, j), v + bytes([p, d, (i + j) % 3]))

    # fuzz_calc: mode, separators, fields split at 0x01.
    calc = [
        (0, ["", "100", "Celsius", "1", "-27315E-2", "1", "Fahrenheit", "18E-1", "-45967E-2", "1"]),
        (1, ["4", "1234.5", "metre", "1", "0", "1", "foot", "3280839895013123359580E-21", "0", "1"]),
        (2, ["2", "-0.005", "a", "1", "0", "1", "b", "1", "0", "1"]),
        (3, ["2", "1234567", "a", "1", "0", "1", "b", "1", "0", "1"]),
        (0, ["", "0", "Litres per 100 km", "1", "0", "1", "mpg", "2352145833333333333333E-19", "0", "-1"]),
        (0, ["", "1E4000", "a", "1E4000", "0", "1", "b", "1E-4000", "0", "2"]),
        (2, ["x", "1", "a", "1", "0", "1", "b", "1", "0", "1"]),
        (0, ["", "1", "----", "", "", "", "b", "1", "0", "1"]),
        (0, ["", "1,5", "a", "1", "0", "1", "b", "1", "0", "1"]),
        (0, ["", "-1", "a", "1", "0", "05E-1", "b", "1", "0", "1"]),
        (2, ["18", "1E17", "a", "1", "0", "1", "b", "3", "0", "1"]),
    ]
    for i, (mode, fields) in enumerate(calc):
        write("fuzz_calc", "%02d" % i, bytes([mode, 0]) + b"\x01".join(f.encode() for f in fields))

    # fuzz_cli: flags, then records split at 0x1E: arguments (split at 0x1F)
    # and the files Quorvan.txt, Dimens.txt, DecDigit.txt, TotDigit.txt,
    # UnitData/A.txt, B.txt, C.txt.
    shipped = [data_file("Quorvan.txt"), data_file("Dimens.txt").replace(b"!Length", b"!Length, A.txt")
               .replace(b"\nTemperature\n", b"\nTemperature, B.txt\n").replace(b"\r\nTemperature\r\n", b"\r\nTemperature, B.txt\r\n"),
               data_file("DecDigit.txt"), data_file("TotDigit.txt"),
               data_file("UnitData/Length.txt"), data_file("UnitData/Temperature.txt"),
               data_file("UnitData/FuelEconomy.txt")]
    small = [b"AutoCalc = Y\r\nAutoFocus = Y\r\nFormat = A ; auto\r\nFileViewer =\r\n",
             b"!Length, A.txt\r\nTemperature, B.txt\r\n----\r\nFuel economy, C.txt\r\nMissing\r\n",
             b"0\r\n!2\r\n4\r\n18\r\n", b"2\r\n!4\r\n18\r\n",
             b"---- SI\r\n<metre, 1\r\nkilometre, 1E-3\r\n>foot, 3280839895013123359580E-21\r\n",
             b"<Kelvin, 1\r\n>Celsius, 1, -27315E-2\r\nFahrenheit, 18E-1, -45967E-2\r\n",
             b"<Litres per 100 km, 1\r\n>Miles per gallon (US), 2352145833333333333333E-19, 0, -1\r\n"]
    bad = [b"; options\r\nAutoCalc = Y\r\nColour = blue\r\nFormat = X\r\n",
           b"!Length, A.txt\r\nVolume\r\n!Temperature, B.txt\r\n",
           b"2\r\n19\r\nabc\r\n!3\r\n", b"1\r\n!4\r\n",
           b"; length\r\n<metre, 1\r\nyard\r\nfoot, 0\r\ninch, 0.0254\r\nmile, 1, x\r\nchain, 1, 0, 0\r\n"
           b"rod, 1, 0, 1, 5\r\nmetre, 1\r\n<>furlong, 1\r\n<league, 1\r\n",
           b"<Kelvin, 1\r\n>Celsius, 1, -27315E-2\r\n"]
    commands = [["check"], ["list"], ["list", "Length"], ["convert", "100", "metre", "foot"],
                ["convert", "1", "Kelvin", "Celsius", "--format", "fixed", "--decimals", "3"],
                ["--locale", "C", "convert", "-40", "Celsius", "Fahrenheit", "--format=scientific", "--digits=4"],
                ["convert", "0", "Litres", "Miles"], ["convert", "1", "m", "f", "--dimension", "length"],
                ["--help"], ["-V"], ["convert", "1", "--", "-x", "y"], ["list", "Nope"]]
    for i, args in enumerate(commands):
        for name, files in (("shipped", shipped), ("small", small), ("bad", bad)):
            records = [b"\x1f".join(a.encode() for a in args)] + files
            write("fuzz_cli", "%02d-%s" % (i, name), bytes([i % 4]) + b"\x1e".join(records))

    # The line and reader targets: every shipped data file as it is (the
    # readers' first byte picks the separators).
    for rel in ["Quorvan.txt", "Dimens.txt", "DecDigit.txt", "TotDigit.txt"] + \
            ["UnitData/" + n for n in sorted(os.listdir(os.path.join(DATA, "UnitData")))]:
        name = rel.replace("/", "-")
        write("fuzz_lines", name, data_file(rel))
        write("fuzz_readers", name, b"\x00" + data_file(rel))
    return 0


if __name__ == "__main__":
    sys.exit(main())
