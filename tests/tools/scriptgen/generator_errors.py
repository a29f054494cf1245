#!/usr/bin/env python3
"""The class generator refuses a bad table row with a message naming the
row, and writes nothing then; a good table writes its classes."""

import os
import subprocess
import sys
import tempfile

GENERATOR = sys.argv[1]

GOOD = "scene 5\nactor 7\n    attribute \"Hit?\" _CanHit boolean true\n"

CASES = [
    ("an unknown base", "widget 5\n", "bad.classes:1: unknown base widget"),
    ("a class declared twice", "scene 5\nscene 6 5\n", "bad.classes:2: class scripts.SceneEvents_5 is declared twice"),
    ("a field used twice in a class", "actor 7\n    attribute \"A\" _A boolean\n    attribute \"B\" _A number\n",
     "bad.classes:3: field _A is used twice in one class"),
    ("an unknown attribute kind", "actor 7\n    attribute \"A\" _A colour\n", "bad.classes:2: unknown attribute kind colour"),
    ("a default of the wrong kind", "actor 7\n    attribute \"A\" _A boolean 3\n", "bad.classes:2: a boolean default"),
    ("a list default that is not texts", "actor 7\n    attribute \"A\" _A list [1, 2]\n",
     "bad.classes:2: a list default is [] or a list of texts"),
    ("hand-written code without its file", "actor 7\n    init own\n", "bad.classes:1: hand-written handlers need their code file"),
    ("a line before any row", "    attribute \"A\" _A boolean\n", "bad.classes:1: an indented line before any row"),
    ("a static block without its arity", "scene 8\n    static reload\n    code x.cpp\n", "bad.classes:2: static Name arity"),
    ("a static block of a shared row", "scene 8 9\n    static reload 1\n    shape Both\n    code x.cpp\n",
     "bad.classes:1: static blocks belong to a row of one class"),
]


def run(tables, out):
    return subprocess.run([sys.executable, GENERATOR, "--tables", tables, "--out", out], capture_output=True, text=True)


def main():
    failures = 0
    for label, text, message in CASES:
        with tempfile.TemporaryDirectory() as tmp:
            tables, out = os.path.join(tmp, "tables"), os.path.join(tmp, "out")
            os.makedirs(tables)
            with open(os.path.join(tables, "good.classes"), "w") as f:
                f.write(GOOD)
            with open(os.path.join(tables, "bad.classes"), "w") as f:
                f.write(text)
            result = run(tables, out)
            written = os.path.exists(out)
            if result.returncode == 0 or message not in result.stderr or written:
                failures += 1
                print("FAIL %s: exit %d, wrote %s, said %r" % (label, result.returncode, written, result.stderr))
    with tempfile.TemporaryDirectory() as tmp:
        tables, out = os.path.join(tmp, "tables"), os.path.join(tmp, "out")
        os.makedirs(tables)
        with open(os.path.join(tables, "good.classes"), "w") as f:
            f.write(GOOD)
        result = run(tables, out)
        made = sorted(os.listdir(os.path.join(out, "scripts", "generated"))) if result.returncode == 0 else []
        if made != ["classes.json", "good-00.cpp"]:
            failures += 1
            print("FAIL a good table: exit %d, made %s, said %r" % (result.returncode, made, result.stderr))
    passed = len(CASES) + 1 - failures
    print("%d passed, %d failed" % (passed, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
