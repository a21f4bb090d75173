"""Writes the library files: CR LF line ends, UTF-8 without a byte-order mark."""
import os
import textwrap

from unitlib import SOURCES, Separator, Unit, number_text


# Every file the generator makes, by path, as bytes. main() either writes them
# or (with --check) compares them with the files on disk.
OUTPUT = {}


def file_bytes(lines, newline="\r\n"):
    data = "".join(line.rstrip() + newline for line in lines).encode("utf-8")
    assert not data.startswith(b"\xef\xbb\xbf")
    return data


def write_lines(path, lines, newline="\r\n"):
    OUTPUT[path] = file_bytes(lines, newline)


def unit_file_lines(dim):
    out = [
        f"; Quorvan unit file: {dim.title}",
        f"; Base unit: {dim.base_desc}. Every unit below is defined against it;",
        f";   q is the quantity expressed in the base unit.",
        "; Columns: name, factor A [, offset B [, power C]]",
        ";   value in this unit = A x q^C + B   (missing offset = 0, missing power = 1)",
    ]
    if dim.about:
        out += [f"; {line}" for line in dim.about]
    out += [
        "; Marks: '<' before a name = default From unit, '>' = default To unit.",
        "; A name beginning with '-' is a separator line that only groups the list.",
        "; Numbers carry no decimal separator (3048E-4 means 0.3048), so the file",
        "; reads the same whatever your regional decimal separator is.",
        "; Everything after ';' is a comment.",
        "",
    ]
    rows = []
    for e in dim.entries:
        if isinstance(e, Separator):
            rows.append((e.name, None))
            continue
        fields = [e.mark + e.name, number_text(e.A)]
        if e.C != 1:
            fields += [number_text(e.B), str(e.C)]
        elif e.B != 0:
            fields += [number_text(e.B)]
        comment = e.define
        if e.note:
            comment += f" ({e.note})"
        rows.append((", ".join(fields), comment))
    width = max(len(r[0]) for r in rows if r[1] is not None)
    for text, comment in rows:
        if comment is None:
            if out[-1] != "":
                out.append("")
            out.append(text)
        else:
            out.append(f"{text.ljust(width)}  ; {comment}")
    return out


def dimens_lines(groups, default_title):
    out = [
        "; Quorvan dimension list",
        "; One line per dimension: name [, unit file in the UnitData folder]",
        ";   Without a file name the file is the name followed by .txt.",
        "; '!' before a name marks the dimension chosen at start-up.",
        "; A name beginning with '-' is a separator line that only groups the list.",
        "; A third field 'apart' is for quorvan-cli (the window ignores it): it",
        ";   reads a word in that dimension only when no other dimension reads it,",
        ";   or when the dimension is chosen with --dimension.",
        "; Everything after ';' is a comment.",
        "",
    ]
    for label, dims in groups:
        out.append(f"--- {label} ---")
        for d in dims:
            mark = "!" if d.title == default_title else ""
            if d.apart:
                out.append(f"{mark}{d.title}, {d.file}, apart")
            elif d.file == d.title + ".txt":
                out.append(f"{mark}{d.title}")
            else:
                out.append(f"{mark}{d.title}, {d.file}")
    return out


def unit_info_lines(groups, intro):
    out = list(intro)
    out += ["", "Sources (the key in brackets after each definition):"]
    for key, text in SOURCES.items():
        out += textwrap.wrap(f"[{key}] {text}", 78, initial_indent="  ", subsequent_indent="        ")
    for label, dims in groups:
        out += ["", "=" * 78, label.upper(), "=" * 78]
        for d in dims:
            out += ["", f"{d.title}  (file UnitData/{d.file})", "-" * 78,
                    f"Base unit: {d.base_desc}"]
            if d.about:
                out += d.about
            for e in d.entries:
                if isinstance(e, Separator):
                    out += ["", f"  {e.name.strip('- ')}:"]
                    continue
                text = f"{e.name}: {e.define}" + (f" ({e.note})" if e.note else "") + f" [{e.source}]"
                out += textwrap.wrap(text, 78, initial_indent="    ", subsequent_indent="        ")
    return out


def reference_lines(dims):
    out = [
        "# GNU units expressions for every shipped unit, written by",
        "# tools/make_unit_library.py. Read by the data_library test.",
        "# '@ <unit file> <TAB> <base unit expression>' opens a dimension;",
        "# '<unit name> <TAB> <expression> [<TAB> <relative tolerance> <TAB> <why>]'",
        "#   where {x} in the expression stands for the value, and an expression",
        "#   without {x} is read as '({x}) (expression)'.",
    ]
    for d in dims:
        out.append(f"@ {d.file}\t{d.base_gnu}")
        for u in d.units():
            row = f"{u.name}\t{u.gnu}"
            if u.tol is not None:
                row += f"\t{u.tol[0]}\t{u.tol[1]}"
            out.append(row)
    return out


def aliases_lines(aliases):
    out = [
        "; Quorvan aliases: other spellings of unit names, for quorvan-cli",
        "; (the window does not read this file).",
        "; One alias a line:  alias = unit name [, dimension]",
        ";   The unit name is best the full name as the unit file writes it.",
        ";   With a dimension the alias counts only there; without one it counts",
        ";   in every dimension that has a unit of that name.",
        "; An alias matches with its case, as symbols do (mW is not MW); blanks",
        "; inside it do not count. It finds its unit at the same step as the",
        "; symbols and never hides one: an alias that is also a symbol of another",
        "; unit gives both readings. Give one alias to several units to have",
        "; quorvan-cli list them all instead of choosing. An alias for one of",
        "; several units of a name (gallon = Gallon (US)) is a default, which",
        "; quorvan-cli names on standard error. A plural of an alias reads as the",
        "; alias does (\"gallons\"); regular plurals, ASCII powers (\"m2\") and \"u\"",
        "; for micro need no line.",
        "; quorvan-cli check reports lines that name no unit or several.",
        "; Everything after ';' is a comment.",
        "",
    ]
    width = max(len(a) for a, _, _ in aliases)
    for alias, unit, dim in aliases:
        out.append(f"{alias.ljust(width)} = {unit}" + (f", {dim}" if dim else ""))
    return out
