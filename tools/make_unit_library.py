#!/usr/bin/env python3
"""Generates Quorvan's shipped unit library from exact definitions.

    python3 tools/make_unit_library.py          (re)writes the files
    python3 tools/make_unit_library.py --check  only compares them

writes dist/QuorvanData/Dimens.txt, dist/QuorvanData/UnitData/*.txt,
dist/QuorvanData/UnitInfo.txt, dist/QuorvanData/ReadMe.txt (from
tools/ReadMe.template.txt), dist/QuorvanData/Aliases.txt (from tools/aliases.py) and tests/data_library/reference.txt (the GNU units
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

from unitlib import DefinitionError  # noqa: E402
import writers  # noqa: E402
from aliases import ALIASES  # noqa: E402

try:
    from library import GROUPS, DEFAULT_DIMENSION  # noqa: E402
except DefinitionError as error:
    sys.exit(f"make_unit_library.py: {error}")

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
        "the document it comes from (the key in brackets, explained below).",
        "",
        "Every definition is exact unless it says 'measured', 'by convention' or",
        "gives a value 'with ...'; the factors in the unit files carry 21",
        "significant digits of the exact value (all digits when fewer suffice).",
        "Measured values are the current CODATA (2022) and IAU ones.",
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
    all_names = {}
    for d in dims:
        for u in d.units():
            all_names.setdefault(u.name, set()).add(d.title)
    for alias, unit, dim in ALIASES:
        if unit not in all_names or (dim and dim not in all_names[unit]):
            sys.exit(f"make_unit_library.py: alias '{alias}' names no unit '{unit}'" + (f" in {dim}" if dim else ""))
    writers.write_lines(os.path.join(DATA, "Aliases.txt"), writers.aliases_lines(ALIASES))
    ref = os.path.join(ROOT, "tests", "data_library", "reference.txt")
    writers.write_lines(ref, writers.reference_lines(dims), newline="\n")

    if "--check" in sys.argv[1:]:
        return check_outputs(dims)
    for path, data in writers.OUTPUT.items():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    print(f"{len(dims)} dimensions, {unit_count} units")
    return 0


def check_outputs(dims):
    """Whether the shipped files are exactly what the definitions give, so a
    hand edit of a shipped file is not lost at the next regeneration and the
    test's reference mapping is never stale."""
    stale = []
    for path, data in writers.OUTPUT.items():
        try:
            with open(path, "rb") as f:
                same = f.read() == data
        except OSError:
            same = False
        if not same:
            stale.append(os.path.relpath(path, ROOT))
    generated = {os.path.join(DATA, "UnitData", d.file) for d in dims}
    for name in os.listdir(os.path.join(DATA, "UnitData")):
        if os.path.join(DATA, "UnitData", name) not in generated:
            stale.append(f"{os.path.join('dist', 'QuorvanData', 'UnitData', name)} (not generated)")
    for path in stale:
        print(f"differs from tools/make_unit_library.py: {path}")
    if stale:
        print("Change the definitions in tools/library.py and run python3 tools/make_unit_library.py.")
        return 1
    print("shipped unit library matches its definitions")
    return 0


if __name__ == "__main__":
    sys.exit(main())
