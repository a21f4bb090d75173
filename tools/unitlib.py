"""Framework of the unit-library generator: exact numbers, dimensions, writers.

Every quantity is a fractions.Fraction. A unit is stored by its coefficients
(factor A, offset B, power C) against its dimension's base quantity q:
value in the unit = A * q^C + B.
"""
import os
import sys
from fractions import Fraction as F

# Pi to 60 places: far beyond the 21 digits written, so factors that involve
# pi (degree, parsec, rad/s...) are still correct to the last digit shown.
PI = F("3.141592653589793238462643383279502884197169399375105820974944592")

DIGITS = 21  # significant digits written; enough for a 64-bit significand

SOURCES = {
    "SI": "SI Brochure, 9th edition (BIPM 2019)",
    "SI-acc": "SI Brochure 2019, Table 8 (non-SI units accepted for use with the SI)",
    "YP": "international yard and pound agreement (1959): 1 yd = 0.9144 m, 1 lb = 0.45359237 kg",
    "NIST": "NIST SP 811 (2008), Appendix B",
    "H44": "NIST Handbook 44 (2024), Appendix C",
    "UK": "UK Weights and Measures Act 1985",
    "CODATA": "CODATA 2022 recommended values (measured)",
    "IAU": "IAU 2012 Resolution B2 and IAU 2015 Resolution B2",
    "IAU-nom": "IAU 2015 Resolution B3 nominal values with CODATA 2022 G (measured)",
    "IEC": "IEC 80000-13 (binary prefixes) and SI prefixes",
    "ISO": "ISO 80000 (quantities and units)",
    "CGPM": "CGPM resolution (historic metric unit)",
    "CSS": "CSS Values and Units (W3C): 1 in = 96 px = 72 pt",
    "TeX": "TeX (Knuth): 1 in = 72.27 pt",
    "DIN": "DIN 16507 (1954), typographic measures: 1 Didot point = 0.376065 mm",
    "trad": "traditional definition, stated exactly in modern units",
    "US-FDA": "US food labelling rule 21 CFR 101.9",
    "astro": "astronomical convention (IAU/Julian year)",
    "count": "ordinary counting (exact)",
}


class DefinitionError(ValueError):
    """A definition the program would not read as written."""


def _definition_site():
    """FILE:LINE of the definition being made: the innermost caller outside
    this file, so the error points into library.py."""
    frame = sys._getframe(1)
    here = os.path.abspath(__file__)
    while frame and os.path.abspath(frame.f_code.co_filename) == here:
        frame = frame.f_back
    if frame is None:
        return "?"
    return f"{os.path.relpath(frame.f_code.co_filename)}:{frame.f_lineno}"


# A comma ends every field of a data-file line, names included, and a semicolon
# starts a comment: the program would show such a name cut short.
CUTTING = {",": "the field separator ','", ";": "the comment mark ';'", "\t": "a tab"}


def check_name(what, name):
    """Refuses a name the readers would not show whole."""
    for ch, why in CUTTING.items():
        if ch in name:
            shown = name[:name.index(ch)].rstrip()
            raise DefinitionError(f"{_definition_site()}: {what} {name!r} holds {why}; "
                                  f"the program would read it as {shown!r}")


def is_terminating(x):
    d = x.denominator
    for p in (2, 5):
        while d % p == 0:
            d //= p
    return d == 1


def number_text(x):
    """The shipped text of a number: an integer mantissa with an E exponent,
    never a decimal separator; 21 significant digits, or all of them when the
    exact decimal expansion is shorter."""
    x = F(x)
    if x == 0:
        return "0"
    sign = "-" if x < 0 else ""
    x = abs(x)
    e = len(str(x.numerator)) - len(str(x.denominator))
    while F(10) ** e > x:
        e -= 1
    while F(10) ** (e + 1) <= x:
        e += 1
    shift = DIGITS - 1 - e
    scaled = x * F(10) ** shift
    m = round(scaled)  # nearest, ties to even
    exp = -shift
    if m == 10 ** DIGITS:
        m //= 10
        exp += 1
    while m % 10 == 0:
        m //= 10
        exp += 1
    ms = str(m)
    if exp == 0:
        return sign + ms
    if exp > 0 and len(ms) + exp <= 7:
        return sign + ms + "0" * exp
    return f"{sign}{ms}E{exp}"


def decimal_text(x, digits=15):
    """A readable decimal for comments: exact when the expansion ends within
    `digits` significant digits, otherwise rounded and marked with '...'."""
    x = F(x)
    if x == 0:
        return "0"
    sign = "-" if x < 0 else ""
    x = abs(x)
    if x < F(1, 10**5) or x >= 10**7:
        return sign + scientific_text(x, digits)
    e = 0
    while F(10) ** e > x:
        e -= 1
    while F(10) ** (e + 1) <= x:
        e += 1
    shift = digits - 1 - e
    scaled = x * F(10) ** shift
    exact = scaled.denominator == 1
    m = round(scaled)
    s = str(m)
    # place the point
    if shift > 0:
        if len(s) <= shift:
            s = "0" * (shift - len(s) + 1) + s
        s = s[:-shift] + "." + s[-shift:]
        if exact:
            s = s.rstrip("0").rstrip(".")
    else:
        s = s + "0" * (-shift)
    if not exact:
        s += "..."
    return sign + s


def scientific_text(x, digits=15):
    """x as d.dddE±n for comments on very small or large values."""
    e = 0
    while F(10) ** e > x:
        e -= 1
    while F(10) ** (e + 1) <= x:
        e += 1
    t = decimal_text(x / F(10) ** e, digits)
    return f"{t}E{e}"


class Unit:
    def __init__(self, name, A, B, C, gnu, define, source, mark="", tol=None, note=None):
        check_name("unit name", name)
        if not name or name[0] in "-<>!" or name != name.strip():
            raise DefinitionError(f"{_definition_site()}: unit name {name!r} is empty, has outer blanks "
                                  "or begins with a mark ('-', '<', '>' or '!')")
        self.name, self.A, self.B, self.C = name, F(A), F(B), C
        self.gnu, self.define, self.source = gnu, define, source
        self.mark, self.tol, self.note = mark, tol, note


class Separator:
    def __init__(self, label):
        check_name("separator label", label)
        self.name = f"--- {label} ---"


class Dimension:
    """One dimension and its unit file. base_si: the size of the base unit in
    the SI unit of this kind of quantity (1 when the base unit is the SI one)."""

    def __init__(self, title, file, base_desc, base_sym, base_gnu, base_si=1, about=None, apart=False):
        check_name("dimension title", title)
        check_name("unit file name", file)
        self.title, self.file = title, file
        self.base_desc, self.base_sym, self.base_gnu = base_desc, base_sym, base_gnu
        self.base_si = F(base_si)
        self.about = about
        # Kept out of quorvan-cli's guessing (the mark "apart" in Dimens.txt):
        # its units read only words that no other dimension reads.
        self.apart = apart
        self.entries = []
        self.extra_header = []

    def sep(self, label):
        self.entries.append(Separator(label))

    def lin(self, name, si, gnu, define=None, source="SI", mark="", tol=None, note=None):
        """A linear unit: 1 unit = si in the SI unit of the quantity."""
        si = F(si)
        A = self.base_si / si
        if define is None:
            define = f"1 {symbol_of(name)} = {decimal_text(si / self.base_si)} {self.base_sym}"
        self.entries.append(Unit(name, A, 0, 1, gnu, define, source, mark, tol, note))

    def coef(self, name, A, B, C, gnu, define, source, mark="", tol=None, note=None):
        """A unit given by its coefficients directly (offsets, powers)."""
        self.entries.append(Unit(name, A, B, C, gnu, define, source, mark, tol, note))

    def units(self):
        return [u for u in self.entries if isinstance(u, Unit)]


def symbol_of(name):
    if name.endswith(")") and "(" in name:
        return name[name.rindex("(") + 1:-1]
    return name.lower()


# The SI prefixes people meet, with the symbols used in the names.
PREFIX = {
    "quetta": ("Q", 30), "ronna": ("R", 27), "yotta": ("Y", 24), "zetta": ("Z", 21),
    "exa": ("E", 18), "peta": ("P", 15), "tera": ("T", 12), "giga": ("G", 9),
    "mega": ("M", 6), "kilo": ("k", 3), "hecto": ("h", 2), "deca": ("da", 1),
    "deci": ("d", -1), "centi": ("c", -2), "milli": ("m", -3), "micro": ("µ", -6),
    "nano": ("n", -9), "pico": ("p", -12), "femto": ("f", -15), "atto": ("a", -18),
    "zepto": ("z", -21), "yocto": ("y", -24), "ronto": ("r", -27), "quecto": ("q", -30),
}
GNU_PREFIX = {"micro": "micro", "deca": "deca"}


def prefixed(dim, word, sym, gnu, prefixes, si=1, source="SI", marks=None, gnu_prefix_style="word"):
    """Adds the prefixed forms of a unit that are really used, in the given
    order ("" stands for the unprefixed unit)."""
    marks = marks or {}
    for p in prefixes:
        if p == "":
            name = f"{word[0].upper()}{word[1:]} ({sym})"
            dim.lin(name, si, gnu, source=source, mark=marks.get(p, ""))
            continue
        psym, e = PREFIX[p]
        pw = f"{p}{word}"
        name = f"{pw[0].upper()}{pw[1:]} ({psym}{sym})"
        g = f"{p}{gnu}" if gnu_prefix_style == "word" else f"{p}({gnu})"
        dim.lin(name, F(si) * F(10) ** e, g, source=source, mark=marks.get(p, ""))
