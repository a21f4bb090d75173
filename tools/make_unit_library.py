#!/usr/bin/env python3
"""Generates Quorvan's shipped unit library from exact definitions.

    python3 tools/make_unit_library.py

writes dist/QuorvanData/Dimens.txt, dist/QuorvanData/UnitData/*.txt,
dist/QuorvanData/UnitInfo.txt, dist/QuorvanData/ReadMe.txt (from
tools/ReadMe.template.txt) and tests/data_library/reference.txt (the GNU units
expression of every unit, which the data_library test checks against).

Every definition is an exact rational (fractions.Fraction) taken from the
defining documents named in unitlib.SOURCES; measured constants are marked as
such and carry the tolerance the test allows them against GNU units. The text
files stay the product users edit: this script is only how the shipped copy is
derived and re-derived when a definition changes.
"""
import os
import sys
import textwrap

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from unitlib import F, PI, Dimension, decimal_text, number_text  # noqa: E402
import writers  # noqa: E402
from library import GROUPS, DEFAULT_DIMENSION  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "dist", "QuorvanData")


def main():
    dims = [d for _, ds in GROUPS for d in ds]
    seen = set()
    for d in dims:
        assert d.file not in seen, d.file
        seen.add(d.file)
        names = [e.name for e in d.entries]
        dup = {n for n in names if names.count(n) > 1}
        assert not dup, (d.title, dup)
        assert any(u.A == 1 and u.B == 0 and u.C == 1 for u in d.units()), d.title
    for d in dims:
        writers.write_lines(os.path.join(DATA, "UnitData", d.file), writers.unit_file_lines(d))
    writers.write_lines(os.path.join(DATA, "Dimens.txt"), writers.dimens_lines(GROUPS, DEFAULT_DIMENSION))
    unit_count = sum(len(d.units()) for d in dims)
    intro = [
        "Quorvan unit information",
        "",
        f"{len(dims)} dimensions, {unit_count} units. For each dimension: its unit file, its",
        "base unit (the unit with factor 1) and, for each unit, its definition and",
        "the document it comes from. Definitions marked 'exactly' are exact by",
        "definition; the factors in the unit files carry 21 significant digits of",
        "them (all digits when fewer suffice). Units resting on measured constants",
        "say so; their values are the current CODATA or IAU ones.",
    ]
    writers.write_lines(os.path.join(DATA, "UnitInfo.txt"), writers.unit_info_lines(GROUPS, intro))
    template = os.path.join(ROOT, "tools", "ReadMe.template.txt")
    if os.path.exists(template):
        with open(template, encoding="utf-8") as f:
            text = f.read()
        listing = []
        for label, ds in GROUPS:
            listing += textwrap.wrap(f"{label}: " + ", ".join(d.title for d in ds), 76,
                                     initial_indent="  ", subsequent_indent="      ")
        text = text.replace("@DIMENSIONS@", "\n".join(listing))
        text = text.replace("@COUNTS@", f"{len(dims)} dimensions and {unit_count} units")
        writers.write_lines(os.path.join(DATA, "ReadMe.txt"), text.split("\n"))
    ref = os.path.join(ROOT, "tests", "data_library", "reference.txt")
    os.makedirs(os.path.dirname(ref), exist_ok=True)
    with open(ref, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(writers.reference_lines(dims)) + "\n")
    print(f"{len(dims)} dimensions, {unit_count} units")


if __name__ == "__main__":
    main()
