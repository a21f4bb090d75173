#!/usr/bin/python3
"""Runs the Linux quorvan-cli and the Windows one (under Wine) on the same
inputs and compares standard output, standard error and exit status byte for
byte. The data folder's own path is the one thing allowed to differ (Linux
writes /tmp/x/QuorvanData/UnitData/..., Windows Z:\\tmp\\x\\QuorvanData\\UnitData\\...):
it is replaced by a placeholder in both, nothing else is touched.

usage: compare_cli.py LINUX_CLI WINDOWS_CLI_EXE SHIPPED_DATA_FOLDER [LOCPATH]
The Wine environment (WINEPREFIX and the rest) comes from the caller.
"""
import os
import shutil
import subprocess
import sys
import tempfile

WINE = shutil.which("wine64") or shutil.which("wine") or "/usr/lib/wine/wine64"


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


# A small data folder with faults of every kind that `check` reports.
FIXTURE = {
    "Quorvan.txt": b"; options\r\nAutoCalc = Y\r\nColour = blue\r\nFormat = X\r\n",
    "Dimens.txt": b"!Length\r\nVolume\r\n!Temperature\r\nFuel economy, Fuel.txt\r\n!--- Fuel, money ---\r\n",
    "DecDigit.txt": b"2\r\n19\r\nabc\r\n!3\r\n",
    "TotDigit.txt": b"1\r\n!4\r\n",
    "Aliases.txt": b"feet = foot\r\nbad line\r\nx = parsec\r\nq = metre, Nowhere\r\n",
    "UnitData/Length.txt": b"; length\r\n<metre, 1\r\nyard\r\nfoot, 0\r\ninch, 0.0254\r\nmile, 1, x\r\n"
    b"chain, 1, 0, 0\r\nrod, 1, 0, 1, 5\r\nmetre, 1\r\n<>furlong, 1\r\n<league, 1\r\n"
    b"--- Economy (distance per fuel, power -1) ---\r\n",
    "UnitData/Temperature.txt": b"<Kelvin, 1\r\n-40 degrees, 1\r\n>Celsius, 1, -27315E-2\r\n"
    b"Fahrenheit, 18E-1, -45967E-2\r\n",
    "UnitData/Fuel.txt": b"<Litres per 100 km, 1\r\n>Miles per gallon (US), 2352145833333333333333E-19, 0, -1\r\n",
}

# (arguments, standard input, LC_ALL); SHIPPED and FIXTURE stand for --data and the folder.
CASES = [
    (["SHIPPED", "convert", "12", "in", "cm"], b"", "C.UTF-8"),
    (["SHIPPED", "convert", "60", "mph", "km/h"], b"", "C.UTF-8"),
    (["SHIPPED", "convert", "100", "degF", "degC"], b"", "C.UTF-8"),
    (["SHIPPED", "convert", "10", "L/100km", "mpg"], b"", "C.UTF-8"),
    (["SHIPPED", "convert", "1", "eV", "J"], b"", "C.UTF-8"),
    (["SHIPPED", "convert", "1", "acre", "m2"], b"", "C.UTF-8"),
    (["SHIPPED", "convert", "1", "cup", "ml"], b"", "C.UTF-8"),
    (["SHIPPED", "convert", "1", "kwh", "J", "--format", "scientific", "--digits", "4"], b"", "C.UTF-8"),
    (["SHIPPED", "convert", "1234567.891", "m", "km", "--format", "grouped", "--decimals", "3"], b"", "C.UTF-8"),
    (["SHIPPED", "convert", "1", "foot", "inch", "--format=fixed"], b"", "C.UTF-8"),
    (["SHIPPED", "convert", "1E-4000", "km", "m", "--dimension", "Length"], b"", "C.UTF-8"),
    (["SHIPPED", "convert", "1E4930", "km", "m", "--dimension", "Length"], b"", "C.UTF-8"),
    (["SHIPPED", "convert", "0", "L/100km", "mpg"], b"", "C.UTF-8"),
    (["SHIPPED", "convert", "abc", "m", "ft"], b"", "C.UTF-8"),
    (["SHIPPED", "convert", "1", "parsec", "nothing"], b"", "C.UTF-8"),
    (["SHIPPED", "convert", "2,5", "km", "m", "--dimension", "Length"], b"", "de_DE.UTF-8"),
    (["SHIPPED", "convert", "1234567,5", "m", "m", "--format", "grouped", "--decimals", "1"], b"", "de_DE.UTF-8"),
    (["SHIPPED", "convert", "-", "km", "m", "--dimension", "Length"],
     b"1\r\n2.5\r\n\r\n  -  \r\nabc\r\n1E4930\r\n -3 \r\n0.000000000000000000000000000001\r\n1,5", "C.UTF-8"),
    (["SHIPPED", "convert", "-", "Celsius", "Fahrenheit", "--format", "fixed", "--decimals", "2"],
     b"-40\r\n37\r\n100\r\n-273.15\r\n", "C.UTF-8"),
    (["SHIPPED", "convert", "-", "km", "m", "--dimension", "Length"], b"2,5\r\n1.5x\r\n-0,001\r\n", "de_DE.UTF-8"),
    (["SHIPPED", "list"], b"", "C.UTF-8"),
    (["SHIPPED", "list", "Temperature"], b"", "C.UTF-8"),
    (["SHIPPED", "check"], b"", "C.UTF-8"),
    (["FIXTURE", "check"], b"", "C.UTF-8"),
    (["FIXTURE", "--locale", "C", "check"], b"", "de_DE.UTF-8"),
    (["FIXTURE", "list", "Length"], b"", "C.UTF-8"),
    (["FIXTURE", "convert", "3", "feet", "inch"], b"", "C.UTF-8"),
    (["--version"], b"", "C.UTF-8"),
    (["--frobnicate"], b"", "C.UTF-8"),
    ([], b"", "C.UTF-8"),
]


def run(command, data_args, args, stdin, lc_all, locpath):
    env = dict(os.environ, LC_ALL=lc_all)
    if locpath:
        env["LOCPATH"] = locpath
    result = subprocess.run(command + data_args + args, input=stdin, env=env, capture_output=True, timeout=300)
    return result.returncode, result.stdout, result.stderr


def main():
    linux_cli, windows_cli, shipped = sys.argv[1:4]
    locpath = sys.argv[4] if len(sys.argv) > 4 else ""
    failures = 0
    with tempfile.TemporaryDirectory(prefix="quorvan-compare-") as tmp:
        fixture = os.path.join(tmp, "QuorvanData")
        for name, content in FIXTURE.items():
            path = os.path.join(fixture, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(content)
        folders = {"SHIPPED": os.path.abspath(shipped), "FIXTURE": fixture}
        for args, stdin, lc_all in CASES:
            data_args_linux, data_args_windows, prefixes = [], [], []
            if args and args[0] in folders:
                folder = folders[args[0]]
                args = args[1:]
                data_args_linux = ["--data", folder]
                data_args_windows = ["--data", windows_path(folder)]
                # The longer one first, so the plain prefix does not eat its start.
                prefixes = [(folder + "/UnitData/", windows_path(folder) + "\\UnitData\\", "<DATA>/UnitData/"),
                            (folder + "/", windows_path(folder) + "\\", "<DATA>/"),
                            (folder, windows_path(folder), "<DATA>")]
            linux = run([linux_cli], data_args_linux, args, stdin, lc_all, locpath)
            windows = run([WINE, windows_cli], data_args_windows, args, stdin, lc_all, "")
            linux_out, linux_err = linux[1], linux[2]
            windows_out, windows_err = windows[1], windows[2]
            for lin, win, placeholder in prefixes:
                linux_out = linux_out.replace(lin.encode(), placeholder.encode())
                linux_err = linux_err.replace(lin.encode(), placeholder.encode())
                windows_out = windows_out.replace(win.encode(), placeholder.encode())
                windows_err = windows_err.replace(win.encode(), placeholder.encode())
            same = (linux[0], linux_out, linux_err) == (windows[0], windows_out, windows_err)
            label = " ".join(args) + (" <stdin>" if stdin else "") + " [" + lc_all + "]"
            if same:
                print("same: " + label)
            else:
                failures += 1
                print("DIFFERENT: " + label)
                print("  Linux:   status %d\n    out %r\n    err %r" % (linux[0], linux_out, linux_err))
                print("  Windows: status %d\n    out %r\n    err %r" % (windows[0], windows_out, windows_err))
    print("%d of %d cases differ" % (failures, len(CASES)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
