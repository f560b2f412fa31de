#!/usr/bin/env python3
"""scripts/bench.sh running a program of a build folder: from a fresh copy
of the program's file beside it, which is gone once the run ends, with the
program's figures in the report; the helpers of the build replaced by fresh
copies of themselves first."""

import json
import os
import stat
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
BENCH = os.path.join(ROOT, "scripts", "bench.sh")

# A stand-in for a benchmark program: it notes the file it runs from and
# writes one case whose counter meets the row of bench/targets.tsv below.
PROGRAM = """#!/bin/sh
echo "$0" >> "{seen}"
for a in "$@"; do
  case $a in --benchmark_out=*) out=${{a#--benchmark_out=}} ;; esac
done
cat > "$out" <<'JSON'
{{"benchmarks": [{{"name": "{case}", "run_name": "{case}", "run_type": "iteration", "repetitions": 1,
  "repetition_index": 0, "threads": 1, "iterations": 1, "real_time": 1, "cpu_time": 1, "time_unit": "ms",
  "{figure}": {value}}}]}}
JSON
"""


def first_row(program):
    with open(os.path.join(ROOT, "bench", "targets.tsv")) as f:
        for line in f:
            cells = line.rstrip("\n").split("\t")
            if cells[0] == program and cells[1] != "-" and "/" not in cells[2] and cells[3] in ("<=", "<"):
                return cells
    raise AssertionError(f"{program} has no plain row")


class BenchRunTest(unittest.TestCase):
    def test_a_program_runs_from_a_fresh_copy_beside_it_that_is_gone_after(self):
        program = "bench_solids"
        _, case, figure, _, limit, label = first_row(program)[:6]
        with tempfile.TemporaryDirectory() as tree:
            os.mkdir(os.path.join(tree, "bench"))
            seen = os.path.join(tree, "seen")
            path = os.path.join(tree, "bench", program)
            with open(path, "w") as f:
                f.write(PROGRAM.format(seen=seen, case=case, figure=figure, value=float(limit) / 2))
            os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
            # A helper the program would start, where the build puts it.
            os.makedirs(os.path.join(tree, "src", "app"))
            helper = os.path.join(tree, "src", "app", "kestro-xlate")
            with open(helper, "w") as f:
                f.write("#!/bin/sh\nexit 0\n")
            os.chmod(helper, 0o755)
            helper_before = os.stat(helper)
            run = subprocess.run(["bash", BENCH, "-b", tree, "-r", "1", "-f", f"^{program}$"],
                                 capture_output=True, text=True, timeout=120)
            self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
            with open(seen) as f:
                ran = f.read().split()
            self.assertEqual(len(ran), 1)
            self.assertEqual(os.path.dirname(ran[0]), os.path.join(tree, "bench"))
            self.assertNotEqual(os.path.basename(ran[0]), program)
            self.assertEqual(sorted(os.listdir(os.path.join(tree, "bench"))), [program])
            # The helper is a fresh copy of itself, in its place.
            helper_after = os.stat(helper)
            self.assertNotEqual(helper_after.st_ino, helper_before.st_ino)
            self.assertEqual(helper_after.st_mode, helper_before.st_mode)
            with open(helper) as f:
                self.assertEqual(f.read(), "#!/bin/sh\nexit 0\n")
            self.assertEqual(os.listdir(os.path.join(tree, "src", "app")), ["kestro-xlate"])
            row = [l for l in run.stdout.splitlines() if l.startswith(label)]
            self.assertEqual(len(row), 1, run.stdout)
            self.assertTrue(row[0].rstrip().endswith(" met"), row[0])


if __name__ == "__main__":
    sys.exit(unittest.main())
