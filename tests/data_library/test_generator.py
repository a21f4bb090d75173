"""The unit-library generator refuses a name the program would show cut short:
a comma ends every field of a data-file line and a semicolon starts a comment."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "tools")
sys.path.insert(0, TOOLS)

from unitlib import DefinitionError, Dimension  # noqa: E402


def dimension(title="Length", file="Length.txt"):
    return Dimension(title, file, "metre (m)", "m", "m")


class RefusesCutNames(unittest.TestCase):
    CASES = [
        # what is defined, the name, what the program would read
        ("separator", "Economy (distance per fuel, power -1)", "Economy (distance per fuel"),
        ("separator", "Imperial; US", "Imperial"),
        ("unit", "Miles per gallon, US", "Miles per gallon"),
        ("unit", "Inch\t(in)", "Inch"),
        ("dimension", "Fuel, economy", "Fuel"),
        ("file", "Fuel,economy.txt", "Fuel"),
    ]

    def define(self, kind, name):
        d = dimension()
        if kind == "separator":
            d.sep(name)
        elif kind == "unit":
            d.lin(name, 1, "m")
        elif kind == "dimension":
            dimension(title=name)
        else:
            dimension(file=name)

    def test_each_builder_names_the_definition_and_the_cut(self):
        for kind, name, shown in self.CASES:
            with self.subTest(kind=kind, name=name):
                with self.assertRaises(DefinitionError) as caught:
                    self.define(kind, name)
                message = str(caught.exception)
                self.assertIn(f"{os.path.basename(__file__)}:", message.split(" ")[0])
                self.assertIn(repr(name), message)
                self.assertIn(f"would read it as {shown!r}", message)

    def test_names_without_a_cutting_character_are_taken(self):
        d = dimension()
        d.sep("Economy (distance per fuel) with power -1")
        d.lin("Miles per gallon (US mpg)", 1, "m")
        self.assertEqual([e.name for e in d.entries],
                         ["--- Economy (distance per fuel) with power -1 ---", "Miles per gallon (US mpg)"])


class GeneratorStops(unittest.TestCase):
    def test_a_comma_in_the_definitions_stops_it_with_file_and_line(self):
        with tempfile.TemporaryDirectory() as root:
            tools = os.path.join(root, "tools")
            shutil.copytree(TOOLS, tools, ignore=shutil.ignore_patterns("__pycache__"))
            library = os.path.join(tools, "library.py")
            with open(library, encoding="utf-8") as f:
                lines = f.read().split("\n")
            at = next(i for i, line in enumerate(lines) if line.startswith('L.sep('))
            lines.insert(at + 1, 'L.sep("Imperial, US")')
            with open(library, "w", encoding="utf-8") as f:
                f.write("\n".join(lines))
            run = subprocess.run([sys.executable, "-B", os.path.join(tools, "make_unit_library.py")],
                                 cwd=root, capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertEqual(run.stdout, "")
            self.assertEqual(run.stderr.strip(),
                             f"make_unit_library.py: {os.path.join('tools', 'library.py')}:{at + 2}: separator label "
                             "'Imperial, US' holds the field separator ','; the program would read it as 'Imperial'")
            self.assertFalse(os.path.exists(os.path.join(root, "dist")), "nothing is written")


if __name__ == "__main__":
    unittest.main()
