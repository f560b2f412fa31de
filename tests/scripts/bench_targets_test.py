#!/usr/bin/env python3
"""The speed targets that the benchmarks' own headers state each have a row
in bench/targets.tsv with that limit, and every row names a benchmark that
exists and a case that it declares, so that scripts/bench.sh prints every
target a benchmark sets."""

import glob
import os
import re
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
BENCH = os.path.join(ROOT, "bench")

# A limit as the headers word it: "at most 11", "within 1.5 times",
# "within 3x", "no more than 2", "<= 1.3" (a percentage is a ratio of 1 + p).
_LIMIT = re.compile(r"(?:at most|within|no more than|\u2264|<=)\s+([0-9][0-9,]*(?:\.[0-9]+)?)\s*(%)?", re.I)


def header(path):
    """The comment lines that open a benchmark's source, as one text."""
    lines = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            stripped = line.strip()
            if path.endswith(".sh") and stripped.startswith("#!"):
                continue
            if stripped.startswith("//") or (path.endswith(".sh") and stripped.startswith("#")):
                lines.append(stripped.lstrip("/#").strip())
            elif stripped:
                break
    return " ".join(lines)


def rows():
    table = {}
    with open(os.path.join(BENCH, "targets.tsv"), encoding="utf-8") as f:
        for line in f:
            if not line.strip() or line.startswith("#"):
                continue
            cells = line.rstrip("\n").split("\t")
            table.setdefault(cells[0], []).append((cells[1], float(cells[4])))
    return table


def programs():
    found = {}
    for path in glob.glob(os.path.join(BENCH, "bench_*.cpp")):
        found[os.path.basename(path)[:-4]] = path
    for path in glob.glob(os.path.join(BENCH, "bench_*.sh")):
        found[os.path.basename(path)] = path
    return found


class BenchTargetsTest(unittest.TestCase):
    def test_every_limit_a_header_states_is_a_row_of_the_table(self):
        table = rows()
        for program, path in sorted(programs().items()):
            limits = [limit for _, limit in table.get(program, [])]
            for match in _LIMIT.finditer(header(path)):
                value = float(match.group(1).replace(",", ""))
                wanted = 1 + value / 100 if match.group(2) else value
                with self.subTest(program=program, stated=match.group(0)):
                    self.assertTrue(any(abs(limit - wanted) < 1e-9 or abs(limit - value) < 1e-9 for limit in limits),
                                    f"{program} states '{match.group(0)}' but bench/targets.tsv has no row with "
                                    f"that limit (its rows: {limits})")

    def test_every_row_names_a_benchmark_and_one_of_its_cases(self):
        found = programs()
        for program, cases in sorted(rows().items()):
            with self.subTest(program=program):
                self.assertIn(program, found, f"bench/targets.tsv names {program}, which bench/ does not hold")
                if program not in found or program.endswith(".sh"):
                    continue
                with open(found[program], encoding="utf-8") as f:
                    source = f.read()
                for case, _ in cases:
                    name = case.split("/")[0]
                    self.assertIn(name, source, f"{program} declares no case {name}")


if __name__ == "__main__":
    unittest.main()
